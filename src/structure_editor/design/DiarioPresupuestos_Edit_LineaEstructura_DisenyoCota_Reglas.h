#pragma once
// The dimension editor's rules: what its edits show on opening, what a
// switch between relative and absolute does, the checks of Save and the
// values it gives back. Pure functions over the edits' texts.
#include "structure_editor/contents/EstructuraEditor_Campos.h"

#include <QString>

namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota {

// One dimension as the caller passes it and gets it back.
struct TValores {
    bool EsRelativa = false;
    int ValorAbs = 0;
    int ValorRel1 = 0;
    int ValorRel2 = 0;
    QString Descripcion;
    friend bool operator==(const TValores&, const TValores&) = default;
};

// The dialog's edits: which radio button is checked and the four texts.
struct TPantalla {
    bool Relativa = false;
    QString ValorRel1, ValorRel2, ValorAbs, Descripcion;
    friend bool operator==(const TPantalla&, const TPantalla&) = default;
};

// The absolute box's label, which the fraction's refusal names too.
inline const QString kEtiquetaCota = QStringLiteral("Cota (mm.)");

// The positions the structure takes for the separator, Desde … Hasta within
// the span (its zones keep room for what they hold); unknown, the span.
struct TAdmitidas {
    bool Conocidas = false;
    int Desde = 0, Hasta = 0;
};

// Min + (Max − Min) × N / Frac, halves to even; 0 when Frac is 0.
int PosicionFraccion(int Min, int Max, long long N, long long Frac);

// The edits on opening: the fraction for a relative dimension (0 / 0
// otherwise), the absolute value, or for a relative one the position it
// stands for.
TPantalla Apertura(const TValores& Valores, int Min, int Max);
// The fraction and its "/" are shown for a relative dimension, the absolute
// edit for an absolute one.
inline bool FraccionVisible(const TPantalla& P) { return P.Relativa; }
inline bool AbsolutoVisible(const TPantalla& P) { return !P.Relativa; }
// After a click on either radio button (P.Relativa already the new state):
// turning absolute with a denominator above 1 puts the fraction's position
// into the absolute edit, so the separator stays where it was.
TPantalla Cambio(const TPantalla& P, int Min, int Max);
// Save's checks, in order: numerator 1 … 99, denominator 2 … 99, absolute
// value within Min … Max (0 … 32767, the measures the stored structure
// holds, when they are equal), numerator not
// above the denominator. Only shown edits are checked. The name of the first
// edit refused, empty when all pass.
QString Comprueba(const TPantalla& P, int Min, int Max);
// The same checks with the reason the dialog gives beside the refused edit.
// With the positions the structure takes known, the absolute value is
// checked against them, and the fraction's position too (the numerator is
// refused, naming the position and its range).
EstructuraEditor::TRechazo Rechazo(const TPantalla& P, int Min, int Max, const TAdmitidas& Admitidas = {});
// What Save gives back: the other mode's values are 0.
TValores Resultado(const TPantalla& P);

} // namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota
