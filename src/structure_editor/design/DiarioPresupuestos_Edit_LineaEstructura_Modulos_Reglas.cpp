/*
 * Carries the module layout from a structure to the dialog and back, keeping no state between
 * calls. ParametrosDe reads the structure and Pantalla turns the values into field texts with
 * their visibility. On the way back Rechazo checks the fields, Lee turns them into numbers, Cambio
 * works out the final floors, ConservaMedidas restores unrounded measures and Aplica writes the
 * result. Lee and Cambio do not check ranges, so Rechazo has to pass first.
 */
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_Modulos_Reglas.h"

#include "foundation/general/General_NumberText.h"
#include "structure/Estructura.h"
#include "structure/Estructura_Blob.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_Modulos {

using EstructuraEditor::RedondeaEntero;
using EstructuraEditor::TCampo;

TParametros ParametrosDe(const TEstructura& E)
{
    TParametros p;
    p.Count = E.ModulosCount();
    p.PrecercoHay = E.ModulosPrecercoHay();
    p.PrecercoAbajo = E.ModulosPrecercoAbajo();
    p.TapajuntasHay = E.ModulosTapajuntasHay();
    p.TapajuntasAbajo = E.ModulosTapajuntasAbajo();
    p.CajonHay = E.ModulosCajonHay();
    for (int k = 0; k < kModulosMax; ++k) {
        // All ten columns get values, so raising the count in the dialog uncovers filled fields. A
        // null module takes the same defaults as a column beyond the count.
        if (const TEstructuraModulo* m = k < p.Count ? E.Modulos(k) : nullptr) {
            p.Ancho[size_t(k)] = RedondeaEntero(m->Ancho);
            p.Alto[size_t(k)] = RedondeaEntero(m->Alto);
            p.Suelo[size_t(k)] = RedondeaEntero(m->Suelo);
        } else {
            p.Ancho[size_t(k)] = 1000;
            p.Alto[size_t(k)] = RedondeaEntero(E.Alto());
            p.Suelo[size_t(k)] = 0;
        }
        // Divisor k stands between columns k and k + 1. With 3 modules, 0 and 1 come from the
        // structure, 2 is False and 3 to 8 are True.
        if (k < kModulosMax - 1)
            p.Divisor[size_t(k)] = k < p.Count - 1 ? E.ModulosDivisoresHay(k) : k >= p.Count;
    }
    return p;
}

// Column 0 stays visible even for n = 0, so a bad count never empties the dialog. With n = 3 and
// no box, columns and floors 0 to 2 and divisors 0 and 1 show; a box hides every floor.
TVisibilidad Visibilidad(int n, bool PrecercoHay, bool TapajuntasHay, bool CajonHay)
{
    TVisibilidad v;
    v.PrecercoAbajo = PrecercoHay;
    v.TapajuntasHay = v.CajonHay = n > 1;
    v.TapajuntasAbajo = n > 1 && TapajuntasHay;
    v.LabDivisor = n > 1;
    v.LabSuelo = n > 1 && !CajonHay;
    v.Columna[0] = true;
    v.Suelo[0] = v.LabSuelo;
    for (int k = 1; k < kModulosMax; ++k) {
        v.Columna[size_t(k)] = k < n;
        v.Suelo[size_t(k)] = k < n && !CajonHay;
        v.Divisor[size_t(k - 1)] = k < n;
    }
    return v;
}

TPantalla Pantalla(const TParametros& P)
{
    TPantalla s;
    const TVisibilidad v = Visibilidad(P.Count, P.PrecercoHay, P.TapajuntasHay, P.CajonHay);
    s.Count = {QString::number(P.Count), true};
    s.PrecercoHay = P.PrecercoHay;
    // A hidden check is forced to False here, while a hidden edit keeps its text and is only
    // marked as not visible.
    s.PrecercoAbajo = P.PrecercoAbajo && v.PrecercoAbajo;
    s.TapajuntasHay = P.TapajuntasHay && v.TapajuntasHay;
    s.TapajuntasAbajo = P.TapajuntasAbajo && v.TapajuntasAbajo;
    s.CajonHay = P.CajonHay && v.CajonHay;
    for (int k = 0; k < kModulosMax; ++k) {
        s.Ancho[size_t(k)] = {QString::number(P.Ancho[size_t(k)]), v.Columna[size_t(k)]};
        s.Alto[size_t(k)] = {QString::number(P.Alto[size_t(k)]), v.Columna[size_t(k)]};
        s.Suelo[size_t(k)] = {QString::number(P.Suelo[size_t(k)]), v.Suelo[size_t(k)]};
    }
    for (int k = 0; k < kModulosMax - 1; ++k)
        s.Divisor[size_t(k)] = P.Divisor[size_t(k)] && v.Divisor[size_t(k)];
    return s;
}

QString Comprueba(const TPantalla& P)
{
    return Rechazo(P).Control;
}

// Stops at the first refusal: the count, then width, height, floor and running total column by
// column, and last the floors against the tallest module.
EstructuraEditor::TRechazo Rechazo(const TPantalla& P)
{
    if (QString m = EstructuraEditor::MotivoEntero(P.Count, false, 1, kModulosMax); !m.isEmpty())
        return {QStringLiteral("EdCount"), m};
    // Each measure, and the row's whole width, as far as the stored structure holds.
    constexpr int kMax = EstructuraBlob::kMedidaMaxima;
    long long ancho = 0;
    for (int k = 0; k < kModulosMax; ++k) {
        if (QString m = EstructuraEditor::MotivoEntero(P.Ancho[size_t(k)], false, 1, kMax); !m.isEmpty())
            return {QStringLiteral("EdAncho%1").arg(k), m};
        if (QString m = EstructuraEditor::MotivoEntero(P.Alto[size_t(k)], false, 1, kMax); !m.isEmpty())
            return {QStringLiteral("EdAlto%1").arg(k), m};
        if (QString m = EstructuraEditor::MotivoEntero(P.Suelo[size_t(k)], true, 0, kMax); !m.isEmpty())
            return {QStringLiteral("EdSuelo%1").arg(k), m};
        // The column that takes the total past the limit is the one named: 20000 and 13000 make
        // 33000, over 32767, so EdAncho1 is refused.
        ancho += EstructuraEditor::ValorEntero(P.Ancho[size_t(k)]);
        if (ancho > kMax)
            return {QStringLiteral("EdAncho%1").arg(k),
                    QStringLiteral("Los módulos suman %1 de ancho: no pueden pasar de %2.")
                        .arg(General::Int_ToStrGrouped(ancho), General::Int_ToStrGrouped(kMax))};
    }
    // The tallest height must be known before any floor is judged, hence two loops. With heights
    // 2000 and 1200, the second module may have floor 800 but not 900, and the tallest one passes
    // only with floor 0.
    long long h = 0;
    for (int k = 0; k < kModulosMax; ++k)
        h = std::max(h, EstructuraEditor::ValorEntero(P.Alto[size_t(k)]));
    for (int k = 0; k < kModulosMax; ++k) {
        const TCampo& suelo = P.Suelo[size_t(k)];
        if (suelo.Visible &&
            EstructuraEditor::ValorEntero(suelo) + EstructuraEditor::ValorEntero(P.Alto[size_t(k)]) > h)
            return {QStringLiteral("EdSuelo%1").arg(k),
                    QStringLiteral("El módulo sube por encima del más alto: su distancia al suelo más su alto "
                                   "pasan de %1.")
                        .arg(General::Int_ToStrGrouped(h))};
    }
    return {};
}

// The int casts rely on Rechazo having limited the values. Checks and divisors are copied without
// looking at visibility, so P must already hold False for the hidden ones.
TParametros Lee(const TPantalla& P)
{
    TParametros r;
    r.Count = int(EstructuraEditor::ValorEntero(P.Count));
    r.PrecercoHay = P.PrecercoHay;
    r.PrecercoAbajo = P.PrecercoAbajo;
    r.TapajuntasHay = P.TapajuntasHay;
    r.TapajuntasAbajo = P.TapajuntasAbajo;
    r.CajonHay = P.CajonHay;
    for (int k = 0; k < kModulosMax; ++k) {
        r.Ancho[size_t(k)] = int(EstructuraEditor::ValorEntero(P.Ancho[size_t(k)]));
        r.Alto[size_t(k)] = int(EstructuraEditor::ValorEntero(P.Alto[size_t(k)]));
        r.Suelo[size_t(k)] = int(EstructuraEditor::ValorEntero(P.Suelo[size_t(k)]));
    }
    r.Divisor = P.Divisor;
    return r;
}

TCambio Cambio(const TParametros& P)
{
    TCambio c;
    // The clamp keeps the indexes below inside the ten-element arrays; a count of 0 gives empty
    // lists.
    const int n = std::clamp(P.Count, 0, kModulosMax);
    c.Count = n;
    c.CajonHay = P.CajonHay;
    c.TapajuntasHay = P.TapajuntasHay;
    c.TapajuntasAbajo = P.TapajuntasAbajo;
    c.PrecercoHay = P.PrecercoHay;
    c.PrecercoAbajo = P.PrecercoAbajo;
    int m = 0, l = INT_MAX;
    for (int k = 0; k < n; ++k) {
        const int suelo = P.CajonHay ? 0 : P.Suelo[size_t(k)];
        m = std::max(m, P.Alto[size_t(k)] + suelo);
        l = std::min(l, P.Suelo[size_t(k)]);
    }
    // Also clears the INT_MAX start value when there are no modules.
    if (P.CajonHay || n == 0)
        l = 0;
    for (int k = 0; k < n; ++k) {
        TEstructuraModulo mod;
        mod.Ancho = P.Ancho[size_t(k)];
        mod.Alto = P.Alto[size_t(k)];
        // With a box the tops are aligned: heights 2000 and 1200 get floors 0 and 800. Without
        // one, floors 100 and 300 become 0 and 200.
        mod.Suelo = P.CajonHay ? m - P.Alto[size_t(k)] : P.Suelo[size_t(k)] - l;
        c.Modulos.push_back(mod);
    }
    for (int k = 0; k + 1 < n; ++k)
        c.DivisoresHay.push_back(P.Divisor[size_t(k)]);
    return c;
}

// Has to run before Aplica, while the structure still holds the old measures. Modules are matched
// by position: a stored 1200.4 shown as 1200 stays 1200.4 if 1200 comes back, and 1250 replaces
// it. The floor compared is the one Cambio worked out, not the one typed.
void ConservaMedidas(TCambio& C, const TEstructura& Estructura)
{
    for (int k = 0; k < int(C.Modulos.size()) && k < Estructura.ModulosCount(); ++k) {
        const TEstructuraModulo* antes = Estructura.Modulos(k);
        if (!antes)
            continue;
        TEstructuraModulo& m = C.Modulos[size_t(k)];
        m.Ancho = EstructuraEditor::EnteroConservado(std::llround(m.Ancho), antes->Ancho);
        m.Alto = EstructuraEditor::EnteroConservado(std::llround(m.Alto), antes->Alto);
        m.Suelo = EstructuraEditor::EnteroConservado(std::llround(m.Suelo), antes->Suelo);
    }
}

void Aplica(TEstructura& Estructura, const TCambio& C)
{
    Estructura.ChangeModulos(C.Count, C.DivisoresHay, C.CajonHay, C.TapajuntasHay, C.TapajuntasAbajo,
                             C.PrecercoHay, C.PrecercoAbajo, C.Modulos);
}

} // namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_Modulos
