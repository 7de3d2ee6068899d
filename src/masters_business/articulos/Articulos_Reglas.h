#pragma once
// The rules of the article masters without widgets: the protected catalogue
// accessories, and the charging parameters of a free material by its unit.
#include "foundation/general/General_Types.h"

#include <QString>

namespace talvex::Articulos {

// Accessories of this supplier are the catalogue's own: they are shown,
// copied, deleted and given a new code, never changed in the record form.
inline const QString kProveedorProtegido = QStringLiteral("000000001");
inline const QString kMensajeProtegido = QStringLiteral("No puede modificar un accesorio de KORVA");
// Whether the record entry refuses to open in Modo for an accessory of
// Proveedor (the field's text, blanks and all).
bool Accesorio_Protegido(General::TRecordEditMode Modo, const QString& Proveedor);

// The charging parameters of a free material (MEDBARRA, COSTEMMIN,
// COSTEMULX, COSTEMULY).
struct TParametros {
    bool MedBarra = false;
    bool CosteMMin = false;
    bool CosteMulX = false;
    bool CosteMulY = false;
    bool operator==(const TParametros&) const = default;
};
// Those that apply to a unit (TDatosAccesorio_Unidad): the bar length to
// metres; the minimum and the width step to metres and square metres; the
// height step to square metres.  The others are kept at 0.
TParametros MaterialLibre_Parametros(int Unidad);
// Those shown: the ones that apply, the three costs only with the right to
// see costs.
TParametros MaterialLibre_Visibles(int Unidad, bool Costes);

} // namespace talvex::Articulos
