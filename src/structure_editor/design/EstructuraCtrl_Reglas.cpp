/*
 * Holds the decisions of the structure design control, kept free of widgets and of state between
 * calls. One group maps a graphic mode to what the mouse and the record editors do. The other
 * places separators: LimitesCota gives the outer span, CotasAdmitidas narrows such a span by trial
 * moves on copies, and ValorAbsDevuelto and PosicionArrastre turn an edited or dragged value into
 * the position to use.
 */
#include "structure_editor/design/EstructuraCtrl_Reglas.h"

#include "structure/Estructura.h"
#include "structure_display/EstructuraADisplay.h"
#include "structure_editor/contents/EstructuraEditor_Campos.h"

#include <algorithm>
#include <cmath>

namespace talvex::EstructuraCtrl {

using namespace Datos;

int ModoBase(TDatosEstructura_ModoGrafico Modo)
{
    // A mode not listed falls to 1, so a new enumerator gets regions unless it is added here.
    switch (Modo) {
    case demgDisModCotas:
        return 2;
    case demgDisMostrar:
    case demgDisVerCotas:
    case demgImprimir:
    case demgImprimirBN:
        return 0;
    default:
        return 1;
    }
}

bool EsModoInsertar(TDatosEstructura_ModoGrafico Modo)
{
    // Range test on the enumerators' order: the insert modes must stay contiguous between these
    // two.
    return Modo >= demgDisInsRelleno && Modo <= demgDisInsSeparadorH;
}

bool EsModoContenidos(TDatosEstructura_ModoGrafico Modo)
{
    return Modo >= demgConMostrar && Modo <= demgConInsertar;
}

bool ContenidoPermiteInsertar(TDatosEstructura_ModoContenidos Contenido)
{
    return Contenido == demcPerfiles2 || Contenido == demcAccesorios;
}

TDatosEstructura_ModoGrafico ModoGraficoAjustado(TDatosEstructura_ModoGrafico Modo,
                                                 TDatosEstructura_ModoContenidos Contenido)
{
    if (Modo == demgConInsertar && !ContenidoPermiteInsertar(Contenido))
        return demgConModificar;
    return Modo;
}

General::TRecordEditMode ModoRegistro(TDatosEstructura_ModoGrafico Modo)
{
    if (Modo == demgConModificar)
        return General::rem_Edit;
    if (Modo == demgConInsertar)
        return General::rem_Add;
    return General::rem_Show;
}

void LimitesCota(const TEstructura& Estructura, int E, int S, int& Min, int& Max)
{
    // A missing element or one without zones leaves 0 and 0, an empty span that CotasAdmitidas
    // answers with unknown.
    Min = Max = 0;
    const TEstructuraElemento* el = Estructura.Elementos().Items(E);
    if (!el || el->ZonasCount <= 0)
        return;
    const int ultima = el->ZonasCount - 1;
    if (S == kLadoSeparadorV) {
        Min = EstructuraEditor::RedondeaEntero(Estructura.GetCotaAbsLado(E, 0, 1));
        Max = EstructuraEditor::RedondeaEntero(Estructura.GetCotaAbsLado(E, ultima, 3));
    } else {
        Min = EstructuraEditor::RedondeaEntero(Estructura.GetCotaAbsLado(E, 0, 4));
        Max = EstructuraEditor::RedondeaEntero(Estructura.GetCotaAbsLado(E, ultima, 2));
    }
}

DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota::TAdmitidas CotasAdmitidas(const TEstructura& Estructura, int E,
                                                                                int Z, int Min, int Max)
{
    const int ind = Estructura.Cotas().IndexOf(E, Z);
    if (ind < 0 || Min >= Max)
        return {};
    const TEstructuraCota& c = *Estructura.Cotas().Items(ind);
    const auto toma = [&](int Posicion) {
        // A fresh copy for each trial, since SetCota changes the structure it is called on; any
        // state but eeeRechazada counts as taken.
        TEstructura prueba = Estructura;
        return prueba.SetCota(E, Z, false, Posicion, 0, 0, c.Descripcion).Estado != eeeRechazada;
    };
    const int ultima = Estructura.Elementos().Items(E)->ZonasCount - 1;
    const bool hor = Estructura.Elementos().Items(E)->ZonasHor;
    const double ahora = Estructura.GetCotaAbsLado(E, Z, hor ? 3 : 2);
    // Rounding can push the present position just outside the span, hence the clamp; p is the
    // known good point both searches start from.
    const int p = std::clamp(EstructuraEditor::RedondeaEntero(ahora), Min, Max);
    if (ultima < 1 || !toma(p))
        return {};
    // The first position taken from p down, the last from p up.
    int bajo = Min, alto = p;
    // Bisection with bajo refused and alto taken. With Min 0, p 500 and 300 the first taken, 250
    // is refused, 375 is taken, and it ends at 299 and 300.
    if (!toma(bajo)) {
        while (alto - bajo > 1) {
            const int m = bajo + (alto - bajo) / 2;
            (toma(m) ? alto : bajo) = m;
        }
        bajo = alto;
    }
    int desde = bajo;
    bajo = p;
    alto = Max;
    // The mirror search: here bajo is taken and alto refused, so the answer is bajo.
    if (!toma(alto)) {
        while (alto - bajo > 1) {
            const int m = bajo + (alto - bajo) / 2;
            (toma(m) ? bajo : alto) = m;
        }
        alto = bajo;
    }
    return {true, desde, alto};
}

double ValorAbsDevuelto(const TEstructuraCota& Cota, bool EsRelativa, int ValorAbs, int ValorRel1, int ValorRel2)
{
    // Switching between absolute and relative counts as a change, even at the same position.
    if (EsRelativa != Cota.EsRelativa)
        return ValorAbs;
    if (EsRelativa)
        return ValorRel1 == Cota.ValorRel1 && ValorRel2 == Cota.ValorRel2 ? Cota.ValorAbs : ValorAbs;
    return EstructuraEditor::EnteroConservado(ValorAbs, Cota.ValorAbs);
}

int PosicionArrastre(double Valor, double Min, double Max)
{
    const int v = EstructuraEditor::RedondeaEntero(Valor);
    // Bounds may be fractional, so they round inwards: with Min 100.4, a Valor of 100.2 rounds to
    // 100 and lands on 101.
    if (v < Min)
        return int(std::ceil(Min));
    if (v > Max)
        return int(std::floor(Max));
    return v;
}

} // namespace talvex::EstructuraCtrl
