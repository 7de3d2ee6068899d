#pragma once
// The renaming of catalogue codes inside a structure written before 2.55
// (unit Utilidad_Actualizar): slat fills, accessories and the accessory cut
// list, and the ranges of accessories.  The code tables follow the catalogue
// the program is delivered with; this program ships them empty (it has no
// such catalogue), and callers may pass their own.
#include <QString>

#include <vector>

namespace talvex {
class TEstructura;
}

namespace talvex::Utilidad_Actualizar {

struct TCodigoLama {
    QString Viejo;
    QString Nuevo;
};
struct TCodigoAccesorio {
    QString Viejo;
    QString Nuevo;
    QString Marca;   // a row applies only when its mark is not blank
};
struct TRangoAccesorio {
    QString Codigo;
    QString MedidaDe;   // whole millimetres, right-aligned in 4 characters
    QString MedidaA;
};

// The tables shipped with the program (empty).
const std::vector<TCodigoLama>& CodigosLamas();
const std::vector<TCodigoAccesorio>& CodigosAccesorios();
const std::vector<TRangoAccesorio>& RangosAccesorios();

// Slat fills take the new code of the first row whose old code matches
// (both trimmed).  True when a fill matched.
bool RenombrarCodigosLamas(TEstructura& Estructura, const std::vector<TCodigoLama>& Tabla = CodigosLamas());
// Nothing unless Aplicar.  Accessories, then the accessory cut list, take the
// new code of the first marked row of their code; then an accessory with a
// range takes the range of its (new) code's row when it differs.  True when
// any code or range was set.
bool RenombrarCodigosAccesorios(TEstructura& Estructura, bool Aplicar,
                                const std::vector<TCodigoAccesorio>& Codigos = CodigosAccesorios(),
                                const std::vector<TRangoAccesorio>& Rangos = RangosAccesorios());

// The glazing beads of an old TIPOJUN (structures before 2.49): the value of
// its single character by the rule of its version band, 0 outside 1..8.
int JunquillosDeTipoJun(const QString& TipoJun, bool Desde246);
// The sealing of an old USAGOMA: "G" rubber (1), anything else silicone (2).
int SelladoDeUsaGoma(const QString& UsaGoma);

} // namespace talvex::Utilidad_Actualizar
