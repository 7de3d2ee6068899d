/*
 * Connects the line editors to the journal dialogs they open. InstalaDialogos registers one
 * DialogosDiario object with the structure line editor, and its overrides forward to the Abrir of
 * each dialog. The concept line goes through the free LineaConceptoVisible, which also sets the
 * three callbacks of that form, so both routes open it with the same dialogs behind its buttons.
 */
#include "journal/Diario_Instala.h"

#include "journal/dialogs/DiarioPresupuestos_Edit_CostesEImportes.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_Linea_Descripcion.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_Porcentajes.h"
#include "journal/editor/DiarioPresupuestos_Edit_LineaConceptoVisible.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Diario.h"

namespace talvex::Diario {

namespace {

class DialogosDiario : public DiarioPresupuestos_Edit_LineaEstructura::TDialogosDiario {
public:
    // The structure catalogue has no concept lines.
    bool LineaConceptoVisible(Datos::TDatosDiarioLinOEstructura DiarioLOE, General::TRecordEditMode EditMode) override
    {
        // The cast below goes by number, so both enumerations must give the journals from
        // Presupuestos to Facturas the same values.
        if (DiarioLOE < Datos::ddloe_Presupuestos || DiarioLOE > Datos::ddloe_Facturas)
            return false;
        // The qualified name reaches the free function; the bare name would find this member
        // first.
        return Diario::LineaConceptoVisible(Datos::TDatosDiario(int(DiarioLOE)), EditMode);
    }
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

bool LineaConceptoVisible(Datos::TDatosDiario Diario, General::TRecordEditMode EditMode)
{
    return DiarioPresupuestos_Edit_LineaConceptoVisible::Abrir(
        Diario, EditMode, [](TDiarioPresupuestos_Edit_LineaConceptoVisible_Form& f) {
            // The callbacks capture nothing: the journal comes in as a parameter each time.
            f.OnDescripcion = [](Datos::TDatosDiario d, bool Editable) {
                return DiarioPresupuestos_Edit_Linea_Descripcion::Abrir(Datos::TDatosDiarioLinOEstructura(int(d)),
                                                                        Editable);
            };
            // The line kinds follow the header kinds in the enumeration.
            f.OnDescuentoPorcentajes = [](Datos::TDatosDiario d, bool Editable, const QString& CampoFoco) {
                // A journal numbered 1 gives the value right after ddcloc_Facturas_Cab, one
                // numbered 2 the next. A kind inserted between the two groups would shift all the
                // results.
                return DiarioPresupuestos_Edit_DescuentoPorcentajes::Abrir(
                    Datos::TDatosDiarioCabLinOCliente(int(Datos::ddcloc_Facturas_Cab) + int(d)), Editable, CampoFoco);
            };
            f.OnCostesEImportes = [](Datos::TDatosDiario d) { DiarioPresupuestos_Edit_Linea_CostesEImportes::Abrir(d); };
        });
}

void InstalaDialogos()
{
    // DialogosDiario adds no fields of its own, so a single shared instance serves each call.
    DiarioPresupuestos_Edit_LineaEstructura::SetDialogosDiario(std::make_shared<DialogosDiario>());
}

} // namespace talvex::Diario
