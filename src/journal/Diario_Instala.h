#pragma once
// The journal's dialogs that lower libraries open, installed at start-up:
// the structure line editor's hook (TDialogosDiario).
#include "foundation/enums/Enums_Documents.h"
#include "foundation/general/General_Types.h"

namespace talvex {
class TDiarioPresupuestos_Edit_LineaConceptoVisible_Form;
}

namespace talvex::Diario {

void InstalaDialogos();

// The visible-concept line editor with the document editor's line dialogs
// (description, discount percentages, breakdown); the document editor and
// the structure line editor's hook open it through here. True when saved.
bool LineaConceptoVisible(Datos::TDatosDiario Diario, General::TRecordEditMode EditMode);

} // namespace talvex::Diario
