#pragma once
// Uses of the profiles: in which uses (and sub-uses) each profile may be
// placed, with the turn, finish kind, conditions and cut preference of each.
// Set sorted by profile, use, sub-use (blob PERFI_UTIL); the view holds the
// uses of the profile being edited.
#include "catalogue/perfiles/Datos_Perfil_Comun.h"
#include "foundation/enums/Enums_Profiles.h"

namespace db {
class TField;
}

namespace talvex {

struct TDatos_Perfil_Utilizaciones_Item {
    QString Perfil;
    Datos::TDatosPerfil_Utilizacion Utilizacion = Datos::dpuUnknow;
    QString Subutilizacion;
    Datos::TDatosPerfil_Giro Giro = Datos::dpgUnknow;
    Datos::TDatosPerfil_TipoAcabado TipoAcabado = Datos::dptaUnknow;
    Datos::TDatosPerfil_Utilizacion_SiApertura SiApertura = Datos::dpusaUnknow;
    Datos::TDatosPerfil_Utilizacion_SiLado SiLado = Datos::dpuslUnknow;
    Datos::TDatosPerfil_Utilizacion_Cortes Cortes = Datos::dpuc_Unknow;
};
using PDatos_Perfil_Utilizaciones_Item = const TDatos_Perfil_Utilizaciones_Item*;

namespace ReglasUtilizaciones {
constexpr const char* kFirma = "TALVEX-DatosPerfilUtilizaciones";
// The one rule of the set, the view and the reader.
bool Valido(const TDatos_Perfil_Utilizaciones_Item& Item, QString* Motivo = nullptr);
QString Describe(const TDatos_Perfil_Utilizaciones_Item& Item);
} // namespace ReglasUtilizaciones

class TDatos_Perfiles_Utilizaciones {
public:
    using Item = TDatos_Perfil_Utilizaciones_Item;

    void Clear() { F.Clear(); }
    int ItemsCount() const { return F.Count(); }
    const Item* Items(int I) const { return F.Get(I); }
    const Item* GetItem(int I) const { return F.Get(I); }

    // Inserts at the sorted place (no look for an equal key); -1 when invalid.
    int ItemAdd(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion,
                Datos::TDatosPerfil_Giro Giro, Datos::TDatosPerfil_TipoAcabado TipoAcabado,
                Datos::TDatosPerfil_Utilizacion_SiApertura SiApertura,
                Datos::TDatosPerfil_Utilizacion_SiLado SiLado, Datos::TDatosPerfil_Utilizacion_Cortes Cortes);
    int ItemAdd(Item V);
    int ItemIndex(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion,
                  const QString& Subutilizacion) const;
    int ItemIndexFirst(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion) const;
    int ItemIndexFirst(const QString& Perfil) const;
    bool ItemsDelete(const QString& Perfil);
    bool ItemsRename(const QString& Perfil, const QString& PerfilNuevo, bool ErrorIfFoundNew);
    bool ItemsCopy(const QString& Perfil, const QString& PerfilNuevo, bool ErrorIfFoundNew);

    // Old: the blob holds the cut codes of before dpuc_Preferible9090 and
    // dpuc_Solo9090 (the data upgrade reads older tables so).
    void LoadFromField(db::TField* Field, bool Old);
    void SaveToField(db::TField* Field) const;
    bool LoadFromBytes(const QByteArray& Bytes, bool Old = false);
    QByteArray SaveToBytes() const;

    const DatosPerfilComun::TConjunto<Item>& Conjunto() const { return F; }
    DatosPerfilComun::TConjunto<Item>& Conjunto() { return F; }

private:
    DatosPerfilComun::TConjunto<Item> F;
};

class TDatos_Perfil_Utilizaciones : public DatosPerfilComun::TVista<TDatos_Perfil_Utilizaciones_Item> {
public:
    using Item = TDatos_Perfil_Utilizaciones_Item;

    void Clear() { FItems.clear(); }
    // -1 when invalid or when the view already has that use and sub-use.
    int ItemAdd(Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion,
                Datos::TDatosPerfil_Giro Giro, Datos::TDatosPerfil_TipoAcabado TipoAcabado,
                Datos::TDatosPerfil_Utilizacion_SiApertura SiApertura,
                Datos::TDatosPerfil_Utilizacion_SiLado SiLado, Datos::TDatosPerfil_Utilizacion_Cortes Cortes);
    bool ItemEdit(int Item, Datos::TDatosPerfil_Giro Giro, Datos::TDatosPerfil_TipoAcabado TipoAcabado,
                  Datos::TDatosPerfil_Utilizacion_SiApertura SiApertura,
                  Datos::TDatosPerfil_Utilizacion_SiLado SiLado, Datos::TDatosPerfil_Utilizacion_Cortes Cortes);
    bool ItemDelete(int Item);
    int ItemIndex(Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion) const;
    int ItemIndexFirst(Datos::TDatosPerfil_Utilizacion Utilizacion) const;

    bool LoadFromFullset(const TDatos_Perfiles_Utilizaciones* Fullset);
    // All items or none: an item the set would refuse leaves the set
    // unchanged (false, the item and the reason in Error).
    bool SaveToFullset(TDatos_Perfiles_Utilizaciones* Fullset, QString* Error = nullptr) const;
    QString Rechazo() const;
};

namespace Datos_Perfil_Utilizaciones {
// The conditions of a use as one text (the profiles listing's column).
void Utilizacion_CondicionesTexto(Datos::TDatosPerfil_Utilizacion_SiApertura SiApertura,
                                  Datos::TDatosPerfil_Utilizacion_SiLado SiLado,
                                  Datos::TDatosPerfil_Utilizacion_Cortes Cortes, QString& Texto, bool Html);
}

} // namespace talvex
