/*
 * Turns a dimension's numbers into edit texts and back, and decides whether the texts can be
 * accepted. Apertura makes the texts, Cambio adjusts them when the mode changes, Rechazo checks
 * them and Resultado converts them. Resultado refuses nothing, so it expects texts that Rechazo
 * has passed.
 */
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Reglas.h"

#include "structure_editor/contents/EstructuraEditor_Campos.h"

#include "foundation/formatos/FileBinary.h"
#include "foundation/general/General_NumberText.h"
#include "structure/Estructura_Blob.h"

#include <algorithm>
#include <limits>

namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota {

using EstructuraEditor::TCampo;

namespace {
// An edit's integer held to the int range (a typed value need not fit).
int entero(const QString& texto)
{
    // Text that gives no number counts as 0, and a number beyond int stops at the limit instead of
    // wrapping: 3000000000 becomes 2147483647.
    const long long v = EstructuraEditor::LeeEntero(texto).value_or(0);
    return int(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
} // namespace

int PosicionFraccion(int Min, int Max, long long N, long long Frac)
{
    // Apertura passes the caller's denominator unchecked, so 0 can arrive here and must not reach
    // the division.
    if (Frac == 0)
        return 0;
    // The span becomes long double before the product, so the multiplication is not done in
    // integers. With Min 100, Max 1100 and 1/4 the result is 100 + 1000 × 1 / 4 = 350.
    return EstructuraEditor::RedondeaEntero(Min + (long double)(Max - Min) * N / Frac);
}

TPantalla Apertura(const TValores& V, int Min, int Max)
{
    TPantalla p;
    p.Relativa = V.EsRelativa;
    p.ValorRel1 = QString::number(V.EsRelativa ? V.ValorRel1 : 0);
    p.ValorRel2 = QString::number(V.EsRelativa ? V.ValorRel2 : 0);
    // For a relative dimension V.ValorAbs is ignored and the position is worked out: 1/3 of a span
    // from 0 to 900 shows 300.
    p.ValorAbs = QString::number(V.EsRelativa ? PosicionFraccion(Min, Max, V.ValorRel1, V.ValorRel2) : V.ValorAbs);
    p.Descripcion = V.Descripcion;
    return p;
}

TPantalla Cambio(const TPantalla& P, int Min, int Max)
{
    TPantalla r = P;
    const long long frac = EstructuraEditor::LeeEntero(P.ValorRel2).value_or(0);
    // Apertura writes 0 as the denominator of an absolute dimension; without the test, a click on
    // Absoluta would replace its value with 0.
    if (!P.Relativa && frac > 1) {
        const long long n = EstructuraEditor::LeeEntero(P.ValorRel1).value_or(0);
        r.ValorAbs = QString::number(PosicionFraccion(Min, Max, n, frac));
    }
    return r;
}

QString Comprueba(const TPantalla& P, int Min, int Max)
{
    return Rechazo(P, Min, Max).Control;
}

EstructuraEditor::TRechazo Rechazo(const TPantalla& P, int Min, int Max, const TAdmitidas& Admitidas)
{
    const TCampo rel1{P.ValorRel1, FraccionVisible(P)};
    const TCampo rel2{P.ValorRel2, FraccionVisible(P)};
    const TCampo abs{P.ValorAbs, AbsolutoVisible(P)};
    // A span of no length bounds nothing but the measures the stored
    // structure holds.
    const bool admitidas = Admitidas.Conocidas && Min != Max;
    // Known positions take precedence over the span: with Min 0, Max 900 and positions 50 to 850,
    // the absolute value must lie in 50 to 850.
    const long long absMin = admitidas ? Admitidas.Desde : Min == Max ? std::min(Min, 0) : Min;
    const long long absMax = admitidas ? Admitidas.Hasta : Min == Max ? std::max(Max, EstructuraBlob::kMedidaMaxima) : Max;
    const struct {
        const char* Control;
        TCampo Campo;
        long long Min, Max;
    } enteros[] = {{"EdValorRel1", rel1, 1, 99}, {"EdValorRel2", rel2, 2, 99}, {"EdValorAbs", abs, absMin, absMax}};
    // The first refusal returns at once, so the order of the array is the order in which the user
    // is told. A hidden edit passes, as its TCampo says it is not shown.
    for (const auto& e : enteros)
        if (const QString m = EstructuraEditor::MotivoEntero(e.Campo, false, e.Min, e.Max); !m.isEmpty())
            return {QLatin1String(e.Control), m};
    // Both numbers have passed their ranges by now. Equal ones are accepted, so 2/2 stands for the
    // far end of the span, while 3/2 is refused.
    if (P.Relativa && EstructuraEditor::ValorEntero(rel1) > EstructuraEditor::ValorEntero(rel2))
        return {QStringLiteral("EdValorRel1"), QStringLiteral("La fracción no puede pasar de 1: el primer número "
                                                              "tiene que ser menor o igual que el segundo.")};
    // A fraction valid in itself can still fall outside the allowed positions: on a span of 0 to
    // 1000 with positions 200 to 800, 1/10 gives 100 and is refused.
    if (P.Relativa && admitidas) {
        const long long n = EstructuraEditor::ValorEntero(rel1), frac = EstructuraEditor::ValorEntero(rel2);
        const int posicion = PosicionFraccion(Min, Max, n, frac);
        if (posicion < Admitidas.Desde || posicion > Admitidas.Hasta)
            return {QStringLiteral("EdValorRel1"),
                    QStringLiteral("la fracción %1/%2 deja la «%3» en %4: tiene que estar entre %5 y %6.")
                        .arg(QString::number(n), QString::number(frac), kEtiquetaCota,
                             General::Int_ToStrGrouped(posicion), General::Int_ToStrGrouped(Admitidas.Desde),
                             General::Int_ToStrGrouped(Admitidas.Hasta))};
    }
    // The description goes to the structure's 8-bit record: a character it
    // cannot hold would come back as another one.
    if (const QString m = TFileBinary::Ansi8_Refusal(P.Descripcion); !m.isEmpty())
        return {QStringLiteral("EdDescripcion"), m};
    return {};
}

TValores Resultado(const TPantalla& P)
{
    TValores v;
    v.EsRelativa = P.Relativa;
    // Only the fields of the chosen mode are filled; the others keep the zeros TValores starts
    // with.
    if (P.Relativa) {
        v.ValorRel1 = entero(P.ValorRel1);
        v.ValorRel2 = entero(P.ValorRel2);
    } else {
        v.ValorAbs = entero(P.ValorAbs);
    }
    v.Descripcion = P.Descripcion;
    return v;
}

} // namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota
