/*
 * Puts the opening functions of five content editors (two for profiles, one each for accessories,
 * panels and drawers) into the table the design control keeps, so that each kind of content is
 * reached through a function pointer.
 */
#include "structure_editor/contents/EstructuraEditor_Instala.h"

#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer.h"
#include "structure_editor/design/EstructuraCtrl_Editores.h"

#include <utility>

namespace talvex::EstructuraEditor {

void InstalaEditores()
{
    // Works on a local copy of the current table, so an entry not assigned below goes back as it
    // was read.
    EstructuraCtrl::TEditoresContenido t = EstructuraCtrl::EditoresContenido();
    t.Perfiles1 = &DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1::Abrir;
    t.Perfiles2 = &DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer2::Abrir;
    t.Accesorios = &DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc::Abrir;
    t.Paneles = &DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan::Abrir;
    t.Cajones = &DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj::Abrir;
    EstructuraCtrl::SetEditoresContenido(std::move(t));
}

} // namespace talvex::EstructuraEditor
