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
    EstructuraCtrl::TEditoresContenido t = EstructuraCtrl::EditoresContenido();
    t.Perfiles1 = &DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1::Abrir;
    t.Perfiles2 = &DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer2::Abrir;
    EstructuraCtrl::SetEditoresContenido(std::move(t));
    DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan::Instala();
    DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj::Instala();
    DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc::Instala();
}

} // namespace talvex::EstructuraEditor
