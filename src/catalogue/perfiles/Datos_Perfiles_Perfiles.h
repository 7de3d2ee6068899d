#pragma once
// Related-profile rules: a profile used in a use brings another profile with
// it, under nine conditions. Set sorted by profile, use, sub-use, associated
// code, use and sub-use, and line (blob PERFI_PERF); the view holds the rules
// of the profile being edited. The view's tree is built on top of these data
// operations.
#include "catalogue/perfiles/Datos_Perfil_Comun.h"
#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Profiles.h"

#include <functional>

namespace db {
class TField;
}

namespace talvex {

struct TDatos_Perfil_Perfiles_Item {
    QString Perfil{};
    Datos::TDatosPerfil_Utilizacion Utilizacion = Datos::dpuUnknow;
    QString Subutilizacion{};
    QString PerfilAsociadoCod{};
    Datos::TDatosPerfil_Utilizacion PerfilAsociadoUti = Datos::dpuUnknow;
    QString PerfilAsociadoSub{};
    QString PerfilAsociadoNom{};
    Datos::TDatosArticulo_Estado PerfilAsociadoEst = Datos::daeUnknow;
    int Linea = 0;
    Datos::TDatosPerfilPerfil_CopiarCorte CorteIzq = Datos::dppccUnknow;
    Datos::TDatosPerfilPerfil_CopiarCorte CorteDer = Datos::dppccUnknow;
    Datos::TDatosPerfilPerfil_SiEmparejado SiEmparejado = Datos::dppseUnknow;
    Datos::TDatosPerfilPerfil_SiMecanismo SiMecanismo = Datos::dppsmUnknow;
    Datos::TDatosPerfilPerfil_SiApertura SiApertura = Datos::dppsaUnknow;
    Datos::TDatosPerfilPerfil_SiLado SiLado = Datos::dppslUnknow;
    Datos::TDatosPerfilPerfil_SiTipoCierre SiTipoCierre = Datos::dppstUnknow;
    Datos::TDatosPerfilPerfil_SiCalidad SiCalidad = Datos::dppsdUnknow;
    Datos::TDatosPerfilPerfil_SiCorte SiCorte = Datos::dppscUnknow;
};
using PDatos_Perfil_Perfiles_Item = const TDatos_Perfil_Perfiles_Item*;

namespace ReglasPerfiles {
constexpr const char* kFirma = "TALVEX-DatosPerfilPerfiles";
bool Valido(const TDatos_Perfil_Perfiles_Item& Item, QString* Motivo = nullptr);
QString Describe(const TDatos_Perfil_Perfiles_Item& Item);
int Compara(const TDatos_Perfil_Perfiles_Item& A, const TDatos_Perfil_Perfiles_Item& B);
} // namespace ReglasPerfiles

class TDatos_Perfiles_Perfiles {
public:
    using Item = TDatos_Perfil_Perfiles_Item;

    void Clear() { F.Clear(); }
    int ItemsCount() const { return F.Count(); }
    const Item* Items(int I) const { return F.Get(I); }
    const Item* GetItem(int I) const { return F.Get(I); }

    // Adds the rule, or replaces the nine conditions of the rule with the same
    // key; a Linea of -1 takes the group's next free number.
    bool UpdateItem(Item V, QString* Motivo = nullptr);
    int IndexOfItem(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion,
                    const QString& Subutilizacion, const QString& PerfilAsociadoCod,
                    Datos::TDatosPerfil_Utilizacion PerfilAsociadoUti, const QString& PerfilAsociadoSub,
                    int Linea) const;
    int IndexOfFirstItem(const QString& Perfil) const;
    int FirstNewItemLine(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion,
                         const QString& Subutilizacion, const QString& PerfilAsociadoCod,
                         Datos::TDatosPerfil_Utilizacion PerfilAsociadoUti, const QString& PerfilAsociadoSub) const;
    bool DeleteItems(const QString& Perfil);
    bool RenameItems(const QString& Perfil, const QString& PerfilNuevo, bool ErrorIfFoundNew);
    bool CopyItems(const QString& Perfil, const QString& PerfilNuevo, bool ErrorIfFoundNew);

    void LoadFromField(db::TField* Field);
    void SaveToField(db::TField* Field) const;
    bool LoadFromBytes(const QByteArray& Bytes);
    QByteArray SaveToBytes() const;

    const DatosPerfilComun::TConjunto<Item>& Conjunto() const { return F; }
    DatosPerfilComun::TConjunto<Item>& Conjunto() { return F; }

private:
    DatosPerfilComun::TConjunto<Item> F;
};

class TDatos_Perfil_Perfiles : public DatosPerfilComun::TVistaConArbol<TDatos_Perfil_Perfiles_Item> {
public:
    using Item = TDatos_Perfil_Perfiles_Item;

    // The index of the rule added or updated; -1 when invalid.
    int UpdateItem(Item V);
    int IndexOfItem(Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion,
                    const QString& PerfilAsociadoCod, Datos::TDatosPerfil_Utilizacion PerfilAsociadoUti,
                    const QString& PerfilAsociadoSub, int Linea) const;
    int IndexOfFirstItem(Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion) const;
    int FirstNewItemLine(Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion,
                         const QString& PerfilAsociadoCod, Datos::TDatosPerfil_Utilizacion PerfilAsociadoUti,
                         const QString& PerfilAsociadoSub) const;
    bool DeleteItem(Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion,
                    const QString& PerfilAsociadoCod, Datos::TDatosPerfil_Utilizacion PerfilAsociadoUti,
                    const QString& PerfilAsociadoSub, int Linea);
    bool DeleteItems(Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion);
    // Name and state of an associated profile: those of the view's first rule
    // with that code, else the profile queries'.
    QString PerfilAsociado_ANombre(const QString& PerfilAsociado) const;
    Datos::TDatosArticulo_Estado PerfilAsociado_AEstado(const QString& PerfilAsociado) const;

    bool LoadFromFullset(const TDatos_Perfiles_Perfiles* Fullset);
    bool SaveToFullset(TDatos_Perfiles_Perfiles* Fullset, QString* Error = nullptr) const;
    QString Rechazo() const;
};

} // namespace talvex
