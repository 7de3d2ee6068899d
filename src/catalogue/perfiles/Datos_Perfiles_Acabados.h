#pragma once
// Finishes of the profiles: the finishes each profile is sold in, with its
// unit cost in each. Set sorted by profile and finish (blob PERFI_ACAB); the
// view holds the finishes of the profile being edited.
#include "catalogue/perfiles/Datos_Perfil_Comun.h"

namespace db {
class TField;
}

namespace talvex {

struct TDatos_Perfil_Acabados_Item {
    QString Perfil;
    QString Acabado;
    double Coste = 0;
};
using PDatos_Perfil_Acabados_Item = const TDatos_Perfil_Acabados_Item*;

namespace ReglasAcabados {
constexpr const char* kFirma = "TALVEX-DatosPerfilAcabados";
bool Valido(const TDatos_Perfil_Acabados_Item& Item, QString* Motivo = nullptr);
QString Describe(const TDatos_Perfil_Acabados_Item& Item);
} // namespace ReglasAcabados

class TDatos_Perfiles_Acabados {
public:
    using Item = TDatos_Perfil_Acabados_Item;

    void Clear() { F.Clear(); }
    int ItemsCount() const { return F.Count(); }
    const Item* Items(int I) const { return F.Get(I); }
    const Item* GetItem(int I) const { return F.Get(I); }

    int ItemAdd(const QString& Perfil, const QString& Acabado, double Coste);
    int ItemIndex(const QString& Perfil, const QString& Acabado) const;
    int ItemIndexFirst(const QString& Perfil) const;
    int ItemsCountOf(const QString& Perfil) const;
    bool ItemsDelete(const QString& Perfil);
    bool ItemsRename(const QString& Perfil, const QString& PerfilNuevo, bool ErrorIfFoundNew);
    bool ItemsCopy(const QString& Perfil, const QString& PerfilNuevo, bool ErrorIfFoundNew);

    void LoadFromField(db::TField* Field);
    void SaveToField(db::TField* Field) const;
    bool LoadFromBytes(const QByteArray& Bytes);
    QByteArray SaveToBytes() const;

    const DatosPerfilComun::TConjunto<Item>& Conjunto() const { return F; }
    DatosPerfilComun::TConjunto<Item>& Conjunto() { return F; }

private:
    DatosPerfilComun::TConjunto<Item> F;
};

class TDatos_Perfil_Acabados : public DatosPerfilComun::TVista<TDatos_Perfil_Acabados_Item> {
public:
    using Item = TDatos_Perfil_Acabados_Item;

    void Clear() { FItems.clear(); }
    // -1 when the code is blank, the cost outside 0 … 999.999 or the finish
    // already in the view.
    int ItemAdd(const QString& Acabado, double Coste);
    bool ItemEdit(int Item, double Coste);
    bool ItemDelete(int Item);
    int ItemIndex(const QString& Acabado) const;

    bool LoadFromFullset(const TDatos_Perfiles_Acabados* Fullset);
    bool SaveToFullset(TDatos_Perfiles_Acabados* Fullset, QString* Error = nullptr) const;
    QString Rechazo() const;
};

} // namespace talvex
