#include "journal/Diario_Instala.h"

#include "journal/dialogs/DiarioPresupuestos_Edit_Linea_Descripcion.h"
#include "structure_editor/DiarioPresupuestos_Edit_LineaEstructura_Diario.h"

namespace talvex::Diario {

namespace {

class DialogosDiario : public DiarioPresupuestos_Edit_LineaEstructura::TDialogosDiario {
public:
    // The concept line, discount and breakdown dialogs are installed here
    // once they exist.
    bool LineaConceptoVisible(Datos::TDatosDiarioLinOEstructura, General::TRecordEditMode) override { return false; }
    bool Descripcion(Datos::TDatosDiarioLinOEstructura DiarioLOE, bool Editable) override
    {
        return DiarioPresupuestos_Edit_Linea_Descripcion::Abrir(DiarioLOE, Editable);
    }
    bool DescuentoPorcentajes(Datos::TDatosDiarioCabLinOCliente, bool, const QString&) override { return false; }
    void CostesEImportes(Datos::TDatosDiario) override {}
};

} // namespace

void InstalaDialogos()
{
    DiarioPresupuestos_Edit_LineaEstructura::SetDialogosDiario(std::make_shared<DialogosDiario>());
}

} // namespace talvex::Diario
