#pragma once
// TDatos_Lamas: the parameters of a slat set: the slats' pitch, the limits of
// the opening's height, five profiles (slat, upper and lower compensators,
// compensator housing, side support) with finish kind, cuts and the amount
// added to the opening's size, and the accessories. Stored in the blob
// PARAMETROS of LAMAS as the binary record "TALVEX-Lamas", version 1, whose
// whole numbers are 16 bits (Posicion 8 bits).
#include "foundation/enums/Enums_Profiles.h"

#include <QString>

#include <vector>

namespace db {
class TField;
}

namespace talvex {

class TFileBinary;

struct TDatos_Lamas_Accesorio {
    QString Codigo;
    int Posicion = 0; // 0 "Lama", 1 "Horizontal", 2 "Vertical"
    int De = 0;       // De = A = 0: always
    int A = 0;
    int Cantidad = 0;
    double Factor = 0;
};
using PDatos_Lamas_Accesorio = TDatos_Lamas_Accesorio*;

class TDatos_Lamas {
public:
    TDatos_Lamas();
    ~TDatos_Lamas();
    TDatos_Lamas(const TDatos_Lamas&) = delete;
    TDatos_Lamas& operator=(const TDatos_Lamas&) = delete;

    // Sizes 0, codes empty, finish kinds dptaNormal, cuts dpc0, no accessories.
    void Clear();
    // Clears, then reads the blob; False (set cleared) unless it was read whole.
    bool LoadFrom_BlobField(db::TField* Field);
    // False when nothing was stored: not a byte blob, the record not in edit
    // state, or a value that does not fit its 16 (8) bits (see PuedeGuardarse).
    bool SaveTo_BlobField(db::TField* Field) const;
    // Empty when the set can be stored as it is; otherwise why not.
    QString PuedeGuardarse() const;

    const std::vector<TDatos_Lamas_Accesorio>& Accesorios() const { return FAccesorios; }
    int Accesorios_Count() const { return int(FAccesorios.size()); }
    void Accesorios_Clear() { FAccesorios.clear(); }
    PDatos_Lamas_Accesorio Accesorios_Get(int Item);
    // Inserted after the entries whose code is not greater; nothing checked.
    int Accesorios_Add(const QString& Codigo, int Posicion, int De, int A, int Cantidad, double Factor);
    // -1 out of range; the same code keeps its place, another moves it.
    int Accesorios_Edit(int Item, const QString& Codigo, int Posicion, int De, int A, int Cantidad, double Factor);
    bool Accesorios_Delete(int Item);

    int LamasDistancia = 0;
    int LamasDistanciaInicial = 0;
    int HuecoMinimo = 0;
    int HuecoMaximo = 0;
#define TALVEX_LAMAS_PERFIL(P)                                                                                    \
    QString Perfil_##P##_Codigo;                                                                                  \
    Datos::TDatosPerfil_TipoAcabado Perfil_##P##_Acabado = Datos::dptaNormal;                                     \
    Datos::TDatosPerfil_Corte Perfil_##P##_Cortes = Datos::dpc0;                                                  \
    int Perfil_##P##_MedidaDif = 0;
    TALVEX_LAMAS_PERFIL(Lama)
    TALVEX_LAMAS_PERFIL(CompensadorInf)
    TALVEX_LAMAS_PERFIL(CompensadorSup)
    TALVEX_LAMAS_PERFIL(SoporteCompensador)
    TALVEX_LAMAS_PERFIL(SoporteLamas)
#undef TALVEX_LAMAS_PERFIL
    int Perfil_SoporteLamas_TrozosDistancia = 0;
    int Perfil_SoporteLamas_TrozosMedidaCorte = 0;

private:
    void leeBlob(TFileBinary& Blob);
    void escribeBlob(TFileBinary& Blob) const;

    std::vector<TDatos_Lamas_Accesorio> FAccesorios;
};

} // namespace talvex
