#pragma once
// Accessory rules of the profiles: which accessory goes with a profile in a
// use, in what quantity and under which conditions. Set sorted by profile,
// use, sub-use, kind, extended kind, accessory and line (blob PERFI_ACCE);
// the view holds the rules of the profile being edited. The view's tree is
// built on top of these data operations.
#include "catalogue/perfiles/Datos_Perfil_Comun.h"
#include "foundation/enums/Enums_Accessories.h"
#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Profiles.h"

#include <functional>

namespace db {
class TField;
}

namespace talvex {

struct TDatos_Perfil_Accesorios_Item {
    QString Perfil{};
    Datos::TDatosPerfil_Utilizacion Utilizacion = Datos::dpuUnknow;
    QString Subutilizacion{};
    Datos::TDatosPerfilAccesorio_Tipo Tipo = Datos::dpatUnknow;
    QString TipoExtendido{};
    QString Accesorio{};
    QString AccesorioNombre{};
    Datos::TDatosArticulo_Estado AccesorioEstado = Datos::daeUnknow;
    int Linea = 0;
    int Unidades = 0;
    double Factor = 0;
    int UnidadesMinimas = 0;
    int SiMedidaDe = 0;
    int SiMedidaA = 0;
    Datos::TDatosPerfilAccesorio_SiEmparejado SiEmparejado = Datos::dpaseUnknow;
    Datos::TDatosPerfilAccesorio_SiMecanismo SiMecanismo = Datos::dpasmUnknow;
    Datos::TDatosPerfilAccesorio_SiCanal16 SiCanal16 = Datos::dpascUnknow;
    Datos::TDatosPerfilAccesorio_SiApertura SiApertura = Datos::dpasaUnknow;
    Datos::TDatosPerfilAccesorio_SiLado SiLado = Datos::dpaslUnknow;
    Datos::TDatosPerfilAccesorio_SiXUnidades SiXUnidades = Datos::dpasxUnknow;
    Datos::TDatosPerfilAccesorio_SiTipoCierre SiTipoCierre = Datos::dpastUnknow;
    Datos::TDatosPerfilAccesorio_SiSellado SiSellado = Datos::dpassUnknow;
    Datos::TDatosPerfilAccesorio_SiJuntaCentral SiJuntaCentral = Datos::dpasjUnknow;
    Datos::TDatosPerfilAccesorio_SiCalidad SiCalidad = Datos::dpasdUnknow;
    Datos::TDatosPerfilAccesorio_SiMicroventilacion SiMicroventilacion = Datos::dpasvUnknow;
};
using PDatos_Perfil_Accesorios_Item = const TDatos_Perfil_Accesorios_Item*;

namespace ReglasAccesorios {
constexpr const char* kFirma = "TALVEX-DatosPerfilAccesorios";
// The one rule of the set, the view and the reader (Perfil is checked by the
// set and the reader; the view supplies its own).
bool Valido(const TDatos_Perfil_Accesorios_Item& Item, QString* Motivo = nullptr);
QString Describe(const TDatos_Perfil_Accesorios_Item& Item);
// Three-way comparison by key (profile first).
int Compara(const TDatos_Perfil_Accesorios_Item& A, const TDatos_Perfil_Accesorios_Item& B);
// The line as stored: codes trimmed, the extended kind only for its kind.
void Normaliza(TDatos_Perfil_Accesorios_Item& Item);
// True when A and B, as stored, belong to one group (use, sub-use, kind,
// extended kind and accessory; the line number aside).
bool MismoGrupo(TDatos_Perfil_Accesorios_Item A, TDatos_Perfil_Accesorios_Item B);
} // namespace ReglasAccesorios

class TDatos_Perfiles_Accesorios {
public:
    using Item = TDatos_Perfil_Accesorios_Item;

    void Clear() { F.Clear(); }
    int ItemsCount() const { return F.Count(); }
    const Item* Items(int I) const { return F.Get(I); }
    const Item* GetItem(int I) const { return F.Get(I); }

    // Adds the line or replaces the quantities and conditions of the line with
    // the same key; a Linea of -1 takes the group's next free number. Returns
    // the index, -1 (nothing changed) when a value is invalid.
    int UpdateItem(Item V, QString* Motivo = nullptr);
    int IndexOfItem(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion,
                    const QString& Subutilizacion, Datos::TDatosPerfilAccesorio_Tipo Tipo,
                    const QString& TipoExtendido, const QString& Accesorio, int Linea) const;
    int IndexOfFirstItem(const QString& Perfil) const;
    int FirstNewItemLine(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion,
                         const QString& Subutilizacion, Datos::TDatosPerfilAccesorio_Tipo Tipo,
                         const QString& TipoExtendido, const QString& Accesorio) const;
    bool DeleteItems(const QString& Perfil);
    bool RenameItems(const QString& Perfil, const QString& PerfilNuevo, bool ErrorIfFoundNew);
    bool CopyItems(const QString& Perfil, const QString& PerfilNuevo, bool ErrorIfFoundNew);
    // Gives one line another accessory code: it moves to that code's group
    // with the group's next free number, keeping its quantities and
    // conditions.  Returns its index; -1 with nothing changed when a code is
    // blank, the line does not exist or the moved line would not be valid.
    int RenameItem(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion,
                   Datos::TDatosPerfilAccesorio_Tipo Tipo, const QString& TipoExtendido, const QString& Accesorio,
                   int Linea, const QString& NewAccesorio);

    void LoadFromField(db::TField* Field);
    void SaveToField(db::TField* Field) const;
    bool LoadFromBytes(const QByteArray& Bytes);
    QByteArray SaveToBytes() const;

    const DatosPerfilComun::TConjunto<Item>& Conjunto() const { return F; }
    DatosPerfilComun::TConjunto<Item>& Conjunto() { return F; }

private:
    DatosPerfilComun::TConjunto<Item> F;
};

class TDatos_Perfil_Accesorios : public DatosPerfilComun::TVistaConArbol<TDatos_Perfil_Accesorios_Item> {
public:
    using Item = TDatos_Perfil_Accesorios_Item;

    // As the set's, for the view's profile; a new line takes the name and
    // state of its accessory (Accesorio_ANombre, Accesorio_AEstado).
    int UpdateItem(Item V);
    int IndexOfItem(Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion,
                    Datos::TDatosPerfilAccesorio_Tipo Tipo, const QString& TipoExtendido, const QString& Accesorio,
                    int Linea) const;
    int IndexOfFirstItem(Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion) const;
    int FirstNewItemLine(Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion,
                         Datos::TDatosPerfilAccesorio_Tipo Tipo, const QString& TipoExtendido,
                         const QString& Accesorio) const;
    bool DeleteItem(Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion,
                    Datos::TDatosPerfilAccesorio_Tipo Tipo, const QString& TipoExtendido, const QString& Accesorio,
                    int Linea);
    bool DeleteItems(Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion);
    QString Accesorio_ANombre(const QString& Accesorio) const;
    Datos::TDatosArticulo_Estado Accesorio_AEstado(const QString& Accesorio) const;

    bool LoadFromFullset(const TDatos_Perfiles_Accesorios* Fullset);
    bool SaveToFullset(TDatos_Perfiles_Accesorios* Fullset, QString* Error = nullptr) const;
    QString Rechazo() const;
};

} // namespace talvex
