/*
 * Finds the box elements that a change of box code should reach and writes the code to them.
 * CualesInicial and Aplica walk the elements with the same tests, in use and of a box type, and
 * both compare against the old code through mismaCaja. That keeps the scope proposed on opening in
 * line with the elements written on saving.
 */
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj_Reglas.h"

#include "store/Global_Lookups.h"
#include "structure/Estructura.h"
#include "structure_editor/contents/EstructuraEditor_Cuales.h"

namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj {

using namespace Datos;

namespace {
bool mismaCaja(const TEstructura& Estructura, int I, const QString& Old)
{
    const TEstructuraCajon* c = Estructura.Cajones().Items(Estructura.Cajones().IndexOf(I));
    // An empty Old is ruled out first, or elements with a blank code would count as holding the
    // same box.
    return c && !Old.isEmpty() && c->Codigo == Old;
}
} // namespace

bool EsCajon(TDatosEstructura_ElementoTipo Tipo)
{
    return Tipo == deetModulosCajon || Tipo == deetCajon;
}

bool Admite(General::TRecordEditMode Modo, const TEstructura* Estructura, int E)
{
    if (Modo == General::rem_Add || !Estructura || !Estructura->Elementos().EnUso(E))
        return false;
    // Edit mode accepts an element without a box, since Aplica adds the record it lacks.
    return Modo != General::rem_Show || Estructura->Cajones().HayAlgo(E);
}

QString CodigoDe(const TEstructura& Estructura, int E)
{
    const TEstructuraCajon* c = Estructura.Cajones().Items(Estructura.Cajones().IndexOf(E));
    return c ? c->Codigo : QString();
}

int CualesInicial(const TEstructura& Estructura, int E, const QString& Old)
{
    int otros = 0, identicos = 0;
    for (int i = 0; i < Estructura.Elementos().Count(); ++i) {
        const TEstructuraElemento* o = Estructura.Elementos().EnUso(i);
        if (i == E || !o || !EsCajon(o->Tipo))
            continue;
        ++otros;
        identicos += mismaCaja(Estructura, i, Old) ? 1 : 0;
    }
    // With three others, three matches give 2, one gives 1 and none gives 0.
    return EstructuraEditor::CualesInicial(otros, identicos);
}

void Aplica(TEstructura& Estructura, int E, const QString& Old, const TParametros& Nuevo)
{
    // One name read per code, however many fills and beads take it.
    Global::TCacheConsultas cache;
    Estructura.ClearCalcs();
    TEstructuraCajones& cajones = Estructura.Cajones();
    for (int i = 0; i < Estructura.Elementos().Count(); ++i) {
        const TEstructuraElemento* o = Estructura.Elementos().EnUso(i);
        if (!o || !EsCajon(o->Tipo))
            continue;
        // Old is a fixed value and is not read again from E, so overwriting E early in the loop
        // does not change which later elements match. E itself also has to pass the type test
        // above.
        if (!(i == E || Nuevo.Cuales == 2 || (Nuevo.Cuales == 1 && mismaCaja(Estructura, i, Old))))
            continue;
        const int ind = cajones.IndexOf(i);
        if (ind < 0)
            cajones.Add(i, Nuevo.Codigo, true);
        else
            cajones.Modifica(ind, Nuevo.Codigo, true);
    }
}

} // namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj
