#pragma once
// Junction points of the profiles: where, on a profile's section drawing,
// another part of a window meets it. Set sorted by the thirteen-part key
// (blob PERFI_PUNT, UTF-8); the view holds the points of the profile being
// edited. The view's tree and the matching points of other profiles are
// built on top of these data operations.
#include "catalogue/perfiles/Datos_Perfil_Comun.h"
#include "foundation/enums/Enums_Accessories.h"
#include "foundation/enums/Enums_Profiles.h"

#include <QStringList>

#include <functional>

namespace db {
class TField;
}

namespace talvex {

struct TDatos_Perfil_Puntos_Item {
    QString Perfil;
    Datos::TDatosPerfil_Utilizacion Utilizacion = Datos::dpuUnknow;
    QString Subutilizacion;
    Datos::TDatosPerfilPunto_Caso Caso = Datos::dptcUnknow;
    Datos::TDatosPerfil_Utilizacion OtroUtilizacion = Datos::dpuUnknow;
    bool OtroSubutilizacionSi = false;
    QString OtroSubutilizacionCual;
    Datos::TDatosPerfilPunto_SiCorte SiCorte = Datos::dptscUnknow;
    Datos::TDatosPerfilPunto_SiLado SiLado = Datos::dptslUnknow;
    double X = 0;
    double Y = 0;
    Datos::TDatosPerfilPunto_Recomendado Recomendado = Datos::dptrUnknow;
    Datos::TDatosPerfil_Giro GirarOtro = Datos::dpgUnknow;
    bool OtrosTodos = false;
    QStringList OtrosSeries;
    QStringList OtrosCodigos;
    bool Marked = false;
};
using PDatos_Perfil_Puntos_Item = const TDatos_Perfil_Puntos_Item*;

namespace ReglasPuntos {
constexpr const char* kFirma = "TALVEX-DatosPerfilPuntos";
// Coordinates of a point: one range for the set, the view and the reader.
constexpr double kCoordenadaMin = -9999.9;
constexpr double kCoordenadaMax = 9999.9;
bool Valido(const TDatos_Perfil_Puntos_Item& Item, QString* Motivo = nullptr);
QString Describe(const TDatos_Perfil_Puntos_Item& Item);
int Compara(const TDatos_Perfil_Puntos_Item& A, const TDatos_Perfil_Puntos_Item& B);
// Clears what the point's case does not keep and trims the codes.
void Normaliza(TDatos_Perfil_Puntos_Item& Item);
} // namespace ReglasPuntos

class TDatos_Perfiles_Puntos {
public:
    using Item = TDatos_Perfil_Puntos_Item;

    void Clear() { F.Clear(); }
    int ItemsCount() const { return F.Count(); }
    const Item* Items(int I) const { return F.Get(I); }
    const Item* GetItem(int I) const { return F.Get(I); }

    // Adds the point, or merges its others into the point with the same key.
    bool UpdateItem(Item V, QString* Motivo = nullptr);
    // Index of the point with the key of K (Perfil and the twelve other key parts).
    int IndexOfItem(Item K) const;
    bool DeleteItem(Item K);
    int IndexOfFirstItem(const QString& Perfil) const;
    bool DeleteItems(const QString& Perfil);
    bool RenameItems(const QString& Perfil, const QString& PerfilNuevo, bool ErrorIfFoundNew);
    bool CopyItems(const QString& Perfil, const QString& PerfilNuevo, bool ErrorIfFoundNew);

    // Old: the blob numbers the cases from dptcCorteParalelo on one lower.
    void LoadFromField(db::TField* Field, bool Old);
    void SaveToField(db::TField* Field) const;
    bool LoadFromBytes(const QByteArray& Bytes, bool Old = false);
    QByteArray SaveToBytes() const;

    const DatosPerfilComun::TConjunto<Item>& Conjunto() const { return F; }
    DatosPerfilComun::TConjunto<Item>& Conjunto() { return F; }

private:
    DatosPerfilComun::TConjunto<Item> F;
};

class TDatos_Perfil_Puntos : public DatosPerfilComun::TVistaConArbol<TDatos_Perfil_Puntos_Item> {
public:
    using Item = TDatos_Perfil_Puntos_Item;

    bool UpdateItem(Item V);
    // Key of K without its Perfil (the view's own).
    int IndexOfItem(Item K) const;
    bool DeleteItem(Item K);
    int IndexOfFirstItem(Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion) const;
    bool DeleteItems(Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion);
    // The contiguous run of one case group (use, sub-use, case and other use);
    // the paste replaces case groups with these.
    int IndexOfFirstItem(Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion,
                         Datos::TDatosPerfilPunto_Caso Caso, Datos::TDatosPerfil_Utilizacion OtroUtilizacion,
                         bool OtroSubutilizacionSi, const QString& OtroSubutilizacionCual) const;
    bool DeleteItems(Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion,
                     Datos::TDatosPerfilPunto_Caso Caso, Datos::TDatosPerfil_Utilizacion OtroUtilizacion,
                     bool OtroSubutilizacionSi, const QString& OtroSubutilizacionCual);

    bool LoadFromFullset(const TDatos_Perfiles_Puntos* Fullset);
    bool SaveToFullset(TDatos_Perfiles_Puntos* Fullset, QString* Error = nullptr) const;
    QString Rechazo() const;
};

} // namespace talvex
