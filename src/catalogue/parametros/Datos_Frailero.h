#pragma once
// TDatos_Frailero: the parameters of an inner-shutter set: the profiles of its
// leaf (horizontal and vertical members) and of its infill, with their size
// differences, cuts and finish kinds, and its accessories. Stored in the blob
// PARAMETROS of FRAILERO as the binary record "TALVEX-Frailero", version 1.
#include "foundation/enums/Enums_Profiles.h"

#include <QString>

#include <vector>

namespace db {
class TField;
}

namespace talvex {

class TFileBinary;

struct TDatos_Frailero_Accesorio {
    QString Codigo;
    int Cantidad = 0; // 16 bits in the blob
    double Factor = 0;
    bool Horizontal = false;
};
using PDatos_Frailero_Accesorio = TDatos_Frailero_Accesorio*;

class TDatos_Frailero {
public:
    TDatos_Frailero();
    ~TDatos_Frailero();
    TDatos_Frailero(const TDatos_Frailero&) = delete;
    TDatos_Frailero& operator=(const TDatos_Frailero&) = delete;

    // Codes empty, sizes 0, cuts dpc0, finish kinds dptaNormal, no accessories.
    void Clear();
    // Clears, then reads the blob; False (set cleared) unless it was read whole.
    bool LoadFrom_BlobField(db::TField* Field);
    // False when nothing was stored: not a byte blob, the record not in edit
    // state, or a set the reader would refuse (see PuedeGuardarse).
    bool SaveTo_BlobField(db::TField* Field) const;
    // Empty when the set can be stored and read back; otherwise why not.
    QString PuedeGuardarse() const;

    const std::vector<TDatos_Frailero_Accesorio>& Accesorios() const { return FAccesorios; }
    int Accesorios_Count() const { return int(FAccesorios.size()); }
    void Accesorios_Clear() { FAccesorios.clear(); }
    PDatos_Frailero_Accesorio Accesorios_Get(int Item);
    // Inserted after the entries whose code is not greater; nothing checked.
    int Accesorios_Add(const QString& Codigo, int Cantidad, double Factor, bool Horizontal);
    // -1 out of range; the same code keeps its place, another moves it.
    int Accesorios_Edit(int Item, const QString& Codigo, int Cantidad, double Factor, bool Horizontal);
    bool Accesorios_Delete(int Item);

    QString Perfil_HojaHor_Cod;
    double Perfil_HojaHor_Dif = 0;
    Datos::TDatosPerfil_Corte Perfil_HojaHor_Cor = Datos::dpc0;
    Datos::TDatosPerfil_TipoAcabado Perfil_HojaHor_Aca = Datos::dptaNormal;
    QString Perfil_HojaVer_Cod;
    double Perfil_HojaVer_Dif = 0;
    Datos::TDatosPerfil_Corte Perfil_HojaVer_Cor = Datos::dpc0;
    Datos::TDatosPerfil_TipoAcabado Perfil_HojaVer_Aca = Datos::dptaNormal;
    QString Perfil_Fraile_Cod;
    double Perfil_Fraile_DifH = 0;
    double Perfil_Fraile_DifV = 0;
    double Perfil_Fraile_Anc = 0;
    Datos::TDatosPerfil_Corte Perfil_Fraile_Cor = Datos::dpc0;
    Datos::TDatosPerfil_TipoAcabado Perfil_Fraile_Aca = Datos::dptaNormal;

private:
    void leeBlob(TFileBinary& Blob);
    void escribeBlob(TFileBinary& Blob) const;

    std::vector<TDatos_Frailero_Accesorio> FAccesorios;
};

} // namespace talvex
