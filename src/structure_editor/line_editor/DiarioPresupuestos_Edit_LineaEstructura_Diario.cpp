/*
 * Forwards the line editor's dialog requests to one shared object that can be swapped at run time.
 * That object sits in a function-local static that starts null, so each forwarder tests it first
 * and the Boolean ones answer False without it.
 */
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Diario.h"

#include <utility>

namespace talvex::DiarioPresupuestos_Edit_LineaEstructura {

namespace {
std::shared_ptr<TDialogosDiario>& instalados()
{
    static std::shared_ptr<TDialogosDiario> d;
    return d;
}
} // namespace

std::shared_ptr<TDialogosDiario> SetDialogosDiario(std::shared_ptr<TDialogosDiario> Dialogos)
{
    // The old pointer is handed back rather than dropped, so a caller can reinstall the previous
    // dialogs later.
    return std::exchange(instalados(), std::move(Dialogos));
}

bool Diario_LineaConceptoVisible(Datos::TDatosDiarioLinOEstructura DiarioLOE, General::TRecordEditMode EditMode)
{
    return instalados() && instalados()->LineaConceptoVisible(DiarioLOE, EditMode);
}

bool Diario_Descripcion(Datos::TDatosDiarioLinOEstructura DiarioLOE, bool Editable)
{
    return instalados() && instalados()->Descripcion(DiarioLOE, Editable);
}

bool Diario_DescuentoPorcentajes(Datos::TDatosDiarioCabLinOCliente Que, bool Editable, const QString& CampoFoco)
{
    return instalados() && instalados()->DescuentoPorcentajes(Que, Editable, CampoFoco);
}

void Diario_CostesEImportes(Datos::TDatosDiario Diario)
{
    if (instalados())
        instalados()->CostesEImportes(Diario);
}

} // namespace talvex::DiarioPresupuestos_Edit_LineaEstructura
