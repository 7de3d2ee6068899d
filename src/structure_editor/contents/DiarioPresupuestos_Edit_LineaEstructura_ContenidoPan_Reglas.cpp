/*
 * Holds the decisions behind the fill editor, apart from its widgets, and writes the chosen fill
 * back to the structure. ParametrosDe takes a snapshot of an element's fill; that snapshot, passed
 * back as Old, is what Identico compares the other fills with, both to propose a scope in
 * CualesInicial and to pick the targets in Aplica. Old must therefore keep the opening values and
 * not follow later edits. The small predicates on the fill kind drive what is shown, what counts
 * as manual and which fills get beads.
 */
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Reglas.h"

#include "store/Global_Lookups.h"
#include "structure/Estructura.h"
#include "structure_editor/contents/EstructuraEditor_Cuales.h"

namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan {

using namespace Datos;

TDatosEstructura_PanelTipo PanelTipoDe(TDatosEstructura_ElementoTipo Tipo)
{
    switch (Tipo) {
    case deetVidrio:
        return deptVidrio;
    case deetPanel:
        return deptPanel;
    case deetLamas:
        return deptLamas;
    case deetVidrioFrailero:
        return deptVidrioFrailero;
    default:
        return deptUnknow;
    }
}

bool Admite(General::TRecordEditMode Modo, const TEstructura* Estructura, int E)
{
    // The null test comes before Elementos() is reached, so a missing structure is refused without
    // being dereferenced.
    if (Modo == General::rem_Add || !Estructura || !Estructura->Elementos().EnUso(E))
        return false;
    // Edit mode also opens on an element that has no fill yet; Aplica then adds one.
    return Modo != General::rem_Show || Estructura->Paneles().HayAlgo(E);
}

TParametros ParametrosDe(const TEstructura& Estructura, int E)
{
    TParametros p;
    // A fill may be missing, so the result of Items is tested: without one, just the kind is
    // derived from the element type and the other values keep their defaults.
    if (const TEstructuraPanel* f = Estructura.Paneles().Items(Estructura.Paneles().IndexOf(E))) {
        p.PanelTipo = f->PanelTipo;
        p.Horizontal = f->Horizontal;
        p.Codigo = f->Codigo;
        p.CodigoBarrotillo = f->CodigoBarrotillo;
        p.BarrotillosHor = f->BarrotillosHor;
        p.BarrotillosVer = f->BarrotillosVer;
        p.CodigoFrailero = f->CodigoFrailero;
    } else if (const TEstructuraElemento* el = Estructura.Elementos().EnUso(E)) {
        p.PanelTipo = PanelTipoDe(el->Tipo);
    }
    return p;
}

bool Identico(const TEstructura& Estructura, int I, const TParametros& Old)
{
    const TEstructuraPanel* f = Estructura.Paneles().Items(Estructura.Paneles().IndexOf(I));
    // An empty opening code matches nothing, not even the element itself, so blank fills are never
    // grouped as identical. Cuales is left out because it is a scope and not part of the fill.
    return f && !Old.Codigo.isEmpty() && f->PanelTipo == Old.PanelTipo && f->Horizontal == Old.Horizontal &&
           f->Codigo == Old.Codigo && f->CodigoBarrotillo == Old.CodigoBarrotillo &&
           f->BarrotillosHor == Old.BarrotillosHor && f->BarrotillosVer == Old.BarrotillosVer &&
           f->CodigoFrailero == Old.CodigoFrailero;
}

int CualesInicial(const TEstructura& Estructura, int E, const TParametros& Old)
{
    const TEstructuraElemento* el = Estructura.Elementos().EnUso(E);
    if (!el)
        return 0;
    // Element E is left out of both counts. With three other elements of its type, two of them
    // identical, otros is 3 and identicos 2, which is the "some" case.
    int otros = 0, identicos = 0;
    for (int i = 0; i < Estructura.Elementos().Count(); ++i) {
        const TEstructuraElemento* o = Estructura.Elementos().EnUso(i);
        if (i == E || !o || o->Tipo != el->Tipo)
            continue;
        ++otros;
        identicos += Identico(Estructura, i, Old) ? 1 : 0;
    }
    return EstructuraEditor::CualesInicial(otros, identicos);
}

TVisibilidad Visibilidad(TDatosEstructura_PanelTipo Tipo)
{
    // A plain panel matches none of the three tests and shows no optional field; glass with an
    // inner shutter matches all three.
    TVisibilidad v;
    v.Horizontal = Tipo == deptLamas || Tipo == deptVidrioFrailero;
    v.Barrotillo = Tipo == deptVidrio || Tipo == deptVidrioFrailero;
    v.Frailero = Tipo == deptVidrioFrailero;
    return v;
}

bool EsManual(TDatosEstructura_PanelTipo Tipo)
{
    return Tipo == deptVidrio || Tipo == deptVidrioFrailero;
}

bool LlevaJunquillos(TDatosEstructura_PanelTipo Tipo)
{
    return Tipo == deptVidrio || Tipo == deptPanel || Tipo == deptVidrioFrailero;
}

bool BarrotillosValido(const EstructuraEditor::TCampo& Campo)
{
    // MotivoBarrotillos uses the same limits; change both together, or a count could be refused
    // without a reason.
    return EstructuraEditor::EnteroValido(Campo, true, 0, 99);
}

QString MotivoBarrotillos(const EstructuraEditor::TCampo& Campo)
{
    return EstructuraEditor::MotivoEntero(Campo, true, 0, 99);
}

QString MotivoCompruebaBarrotillos(const QString& Refusado)
{
    // Any name other than the code edit gets the message about the count, so call this only after
    // CompruebaBarrotillos has refused.
    return Refusado == QLatin1String("EdCodigoBarrotillo") ? QStringLiteral("Indique el barrotillo de las barras.")
                                                           : QStringLiteral("Indique cuántas barras lleva el barrotillo.");
}

QString CompruebaBarrotillos(bool Visible, const QString& CodigoBarrotillo, const EstructuraEditor::TCampo& Hor,
                             const EstructuraEditor::TCampo& Ver)
{
    if (!Visible)
        return {};
    // A code made only of spaces counts as no code. One nonzero count is enough: a code with 0 and
    // 2 passes, a code with 0 and 0 sends the focus to EdBarrotillosHor.
    const bool hayCodigo = !CodigoBarrotillo.trimmed().isEmpty();
    const bool hayBarras = EstructuraEditor::ValorEntero(Hor) != 0 || EstructuraEditor::ValorEntero(Ver) != 0;
    if (hayCodigo && !hayBarras)
        return QStringLiteral("EdBarrotillosHor");
    if (!hayCodigo && hayBarras)
        return QStringLiteral("EdCodigoBarrotillo");
    return {};
}

void Aplica(TEstructura& Estructura, int E, const TParametros& Old, const TParametros& Nuevo)
{
    const TEstructuraElemento* el = Estructura.Elementos().EnUso(E);
    if (!el)
        return;
    const TDatosEstructura_ElementoTipo tipo = el->Tipo;
    // One name read per code, however many fills and beads take it.
    Global::TCacheConsultas cache;
    Estructura.ClearCalcs();
    const bool manual = EsManual(Nuevo.PanelTipo);
    TEstructuraPaneles& paneles = Estructura.Paneles();
    for (int i = 0; i < Estructura.Elementos().Count(); ++i) {
        const TEstructuraElemento* o = Estructura.Elementos().EnUso(i);
        if (!o || o->Tipo != tipo)
            continue;
        // E is written whatever the scope, even when its opening code was blank and Identico would
        // reject it. The others are compared before their own write, so each is judged on the fill
        // it still had.
        if (!(i == E || Nuevo.Cuales == 2 || (Nuevo.Cuales == 1 && Identico(Estructura, i, Old))))
            continue;
        const int ind = paneles.IndexOf(i);
        // With scope 2 the loop can reach elements that have no fill yet, so each one is either
        // added or modified.
        if (ind < 0)
            paneles.Add(i, Nuevo.PanelTipo, Nuevo.Codigo, Nuevo.CodigoBarrotillo, Nuevo.CodigoFrailero, manual,
                        Nuevo.Horizontal, Nuevo.BarrotillosHor, Nuevo.BarrotillosVer, true);
        else
            paneles.Modifica(ind, Nuevo.PanelTipo, Nuevo.Codigo, Nuevo.CodigoBarrotillo, Nuevo.CodigoFrailero,
                             manual, Nuevo.Horizontal, Nuevo.BarrotillosHor, Nuevo.BarrotillosVer, true);
        if (LlevaJunquillos(Nuevo.PanelTipo))
            Estructura.ActualizaJunquillosPanel(i);
    }
}

} // namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan
