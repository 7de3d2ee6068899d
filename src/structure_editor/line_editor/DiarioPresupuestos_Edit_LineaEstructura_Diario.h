#pragma once
// The journal's dialogs the structure line editor opens on the line it is
// editing. The journal library implements them and installs the hook at
// start-up; until then each entry does nothing and answers False.
#include "foundation/enums/Enums_Documents.h"
#include "foundation/general/General_Types.h"

#include <QString>
#include <memory>

namespace talvex::DiarioPresupuestos_Edit_LineaEstructura {

class TDialogosDiario {
public:
    virtual ~TDialogosDiario() = default;
    // The visible-concept line editor on the current line of the journal.
    virtual bool LineaConceptoVisible(Datos::TDatosDiarioLinOEstructura DiarioLOE,
                                      General::TRecordEditMode EditMode) = 0;
    // The description texts of the current line or catalogue record.
    virtual bool Descripcion(Datos::TDatosDiarioLinOEstructura DiarioLOE, bool Editable) = 0;
    // The per-category discount percentages of the current record; True when
    // values were changed.
    virtual bool DescuentoPorcentajes(Datos::TDatosDiarioCabLinOCliente Que, bool Editable,
                                      const QString& CampoFoco) = 0;
    // The cost and amount breakdown of the current line.
    virtual void CostesEImportes(Datos::TDatosDiario Diario) = 0;
};

// Installs the journal's dialogs (nullptr uninstalls); returns the previous ones.
std::shared_ptr<TDialogosDiario> SetDialogosDiario(std::shared_ptr<TDialogosDiario> Dialogos);
// The calls; without an installed hook they open nothing (False).
bool Diario_LineaConceptoVisible(Datos::TDatosDiarioLinOEstructura DiarioLOE, General::TRecordEditMode EditMode);
bool Diario_Descripcion(Datos::TDatosDiarioLinOEstructura DiarioLOE, bool Editable);
bool Diario_DescuentoPorcentajes(Datos::TDatosDiarioCabLinOCliente Que, bool Editable, const QString& CampoFoco);
void Diario_CostesEImportes(Datos::TDatosDiario Diario);

} // namespace talvex::DiarioPresupuestos_Edit_LineaEstructura
