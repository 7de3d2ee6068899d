#include "journal/Diario_Instala.h"

#include "journal/dialogs/DiarioPresupuestos_Edit_CostesEImportes.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_Linea_Descripcion.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_Porcentajes.h"
#include "structure_editor/DiarioPresupuestos_Edit_LineaEstructura_Diario.h"

namespace talvex::Diario {

namespace {

class DialogosDiario : public DiarioPresupuestos_Edit_LineaEstructura::TDialogosDiario {
public:
    // The concept line editor is installed here once it exists.
    bool LineaConceptoVisible(Datos::TDatosDiarioLinOEstructura, General::TRecordEditMode) override { return false; }
    bool Descripcion(Datos::TDatosDiarioLinOEstructura DiarioLOE, bool Editable) override
    {
        return DiarioPresupuestos_Edit_Linea_Descripcion::Abrir(DiarioLOE, Editable);
    }
    bool DescuentoPorcentajes(Datos::TDatosDiarioCabLinOCliente Que, bool Editable, const QString& CampoFoco) override
    {
        return DiarioPresupuestos_Edit_DescuentoPorcentajes::Abrir(Que, Editable, CampoFoco);
    }
    void CostesEImportes(Datos::TDatosDiario Diario) override
    {
        DiarioPresupuestos_Edit_Linea_CostesEImportes::Abrir(Diario);
    }
};

} // namespace

void InstalaDialogos()
{
    DiarioPresupuestos_Edit_LineaEstructura::SetDialogosDiario(std::make_shared<DialogosDiario>());
}

} // namespace talvex::Diario
