#pragma once
// Basic data of the profiles: the copy, inside the profile model, of the
// descriptive fields of each profile row. The set holds one item per profile
// code (blob PERFI_BASI); the view holds the fields of the profile being
// edited.
#include "catalogue/perfiles/Datos_Perfil_Comun.h"
#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Profiles.h"

namespace db {
class TField;
class TDataSet;
}

namespace talvex {

struct TDatos_Perfil_Basicos_Item {
    QString Perfil;
    QString Nombre;
    QString CodigoNue;
    QString Serie;
    Datos::TDatosArticulo_Estado Estado = Datos::daeUnknow;
    bool Ok = false;
    QString Proveedor;
    double DibAncho = 0;
    double DibAlto = 0;
    QString Observac;
    QString Notas;
    Datos::TDatosPerfil_Material Material = Datos::dpmUnknow;
    QString Reagrupamiento;
    QString TablaJunquillos;
    int MedidaBarra = 0;
    int MedidaDescabezado = 0;
    int MedidaCorte = 0;
    double Peso = 0;
    QString Usuario;
};
using PDatos_Perfil_Basicos_Item = const TDatos_Perfil_Basicos_Item*;

namespace ReglasBasicos {
constexpr const char* kFirma = "TALVEX-DatosPerfilBasicos";
// The one rule of the set, the view and the reader. False with Motivo set
// (the Spanish reason) when the item cannot be held.
bool Valido(const TDatos_Perfil_Basicos_Item& Item, QString* Motivo = nullptr);
} // namespace ReglasBasicos

class TDatos_Perfiles_Basicos {
public:
    using Item = TDatos_Perfil_Basicos_Item;

    void Clear() { F.Clear(); }
    int ItemsCount() const { return F.Count(); }
    const Item* Items(int I) const { return F.Get(I); }
    const Item* GetItem(int I) const { return F.Get(I); }
    // For direct edits of fields that are not the key (the new code of a
    // renamed glazing-bead table); counts as a change of the set.
    Item* ItemForEdit(int I) { return F.Edit(I); }

    // Adds the profile or replaces the fields of the item with that code;
    // false, nothing changed, when a value is invalid.
    bool UpdateItem(const QString& Perfil, const QString& Nombre, const QString& CodigoNue,
                    const QString& Serie, Datos::TDatosArticulo_Estado Estado, bool Ok,
                    const QString& Proveedor, double DibAncho, double DibAlto, const QString& Observac,
                    const QString& Notas, Datos::TDatosPerfil_Material Material,
                    const QString& Reagrupamiento, const QString& TablaJunquillos, int MedidaBarra,
                    int MedidaDescabezado, int MedidaCorte, double Peso, const QString& Usuario);
    bool UpdateItem(Item Valores, QString* Motivo = nullptr);
    int IndexOfItem(const QString& Perfil) const;
    bool DeleteItem(const QString& Perfil);
    bool RenameItem(const QString& Perfil, const QString& PerfilNuevo, bool ErrorIfFoundNew);
    bool CopyItem(const QString& Perfil, const QString& PerfilNuevo, bool ErrorIfFoundNew);
    QString NameOf(const QString& Perfil) const;

    void LoadFromField(db::TField* Field);
    void SaveToField(db::TField* Field) const;
    // The blob's bytes: false (set empty) when they are rejected.
    bool LoadFromBytes(const QByteArray& Bytes);
    QByteArray SaveToBytes() const;

    // Rebuilds the set from the profiles table; refused and repeated rows go
    // to Errores.
    void ReloadFromTabla(db::TDataSet* TablaPerfiles, QStringList& Errores);

    DatosPerfilComun::TConjunto<Item>& Conjunto() { return F; }
    const DatosPerfilComun::TConjunto<Item>& Conjunto() const { return F; }

private:
    bool RenameOrCopy(const QString& Perfil, const QString& PerfilNuevo, bool ErrorIfFoundNew, bool Rename);
    DatosPerfilComun::TConjunto<Item> F;
};

// The fields of the profile being edited. The setters do not validate: the
// values are checked when the view is saved into the set.
class TDatos_Perfil_Basicos {
public:
    using Item = TDatos_Perfil_Basicos_Item;

    // Every field but Perfil to its empty value.
    void Clear();

    const QString& Perfil() const { return F.Perfil; }
    void SetPerfil(const QString& Value) { F.Perfil = DatosPerfilComun::Recorta(Value); }
    const QString& Nombre() const { return F.Nombre; }
    void SetNombre(const QString& V) { F.Nombre = DatosPerfilComun::Recorta(V); }
    const QString& CodigoNue() const { return F.CodigoNue; }
    void SetCodigoNue(const QString& V) { F.CodigoNue = DatosPerfilComun::Recorta(V); }
    const QString& Serie() const { return F.Serie; }
    void SetSerie(const QString& V) { F.Serie = DatosPerfilComun::Recorta(V); }
    Datos::TDatosArticulo_Estado Estado() const { return F.Estado; }
    void SetEstado(Datos::TDatosArticulo_Estado V) { F.Estado = V; }
    bool Ok() const { return F.Ok; }
    void SetOk(bool V) { F.Ok = V; }
    const QString& Proveedor() const { return F.Proveedor; }
    void SetProveedor(const QString& V) { F.Proveedor = DatosPerfilComun::Recorta(V); }
    double DibAncho() const { return F.DibAncho; }
    void SetDibAncho(double V) { F.DibAncho = V; }
    double DibAlto() const { return F.DibAlto; }
    void SetDibAlto(double V) { F.DibAlto = V; }
    const QString& Observac() const { return F.Observac; }
    void SetObservac(const QString& V) { F.Observac = DatosPerfilComun::Recorta(V); }
    const QString& Notas() const { return F.Notas; }
    void SetNotas(const QString& V) { F.Notas = DatosPerfilComun::Recorta(V); }
    Datos::TDatosPerfil_Material Material() const { return F.Material; }
    void SetMaterial(Datos::TDatosPerfil_Material V) { F.Material = V; }
    const QString& Reagrupamiento() const { return F.Reagrupamiento; }
    void SetReagrupamiento(const QString& V) { F.Reagrupamiento = DatosPerfilComun::Recorta(V); }
    const QString& TablaJunquillos() const { return F.TablaJunquillos; }
    void SetTablaJunquillos(const QString& V) { F.TablaJunquillos = DatosPerfilComun::Recorta(V); }
    int MedidaBarra() const { return F.MedidaBarra; }
    void SetMedidaBarra(int V) { F.MedidaBarra = V; }
    int MedidaDescabezado() const { return F.MedidaDescabezado; }
    void SetMedidaDescabezado(int V) { F.MedidaDescabezado = V; }
    int MedidaCorte() const { return F.MedidaCorte; }
    void SetMedidaCorte(int V) { F.MedidaCorte = V; }
    double Peso() const { return F.Peso; }
    void SetPeso(double V) { F.Peso = V; }
    const QString& Usuario() const { return F.Usuario; }
    void SetUsuario(const QString& V) { F.Usuario = V; }

    void SetValues(const QString& Nombre, const QString& CodigoNue, const QString& Serie,
                   Datos::TDatosArticulo_Estado Estado, bool Ok, const QString& Proveedor, double DibAncho,
                   double DibAlto, const QString& Observac, const QString& Notas,
                   Datos::TDatosPerfil_Material Material, const QString& Reagrupamiento,
                   const QString& TablaJunquillos, int MedidaBarra, int MedidaDescabezado, int MedidaCorte,
                   double Peso, const QString& Usuario);

    // The whole record, as it would go to the set.
    const Item& Valores() const { return F; }

    bool LoadFromFullset(const TDatos_Perfiles_Basicos* Fullset);
    // Replaces the profile's item in the set by the view's fields. Invalid
    // fields leave the set unchanged: false, with the reason in Error.
    bool SaveToFullset(TDatos_Perfiles_Basicos* Fullset, QString* Error = nullptr) const;
    // The reason the set would refuse the view; empty when it would not.
    QString Rechazo() const;

private:
    Item F;
};

} // namespace talvex
