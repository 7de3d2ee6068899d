#pragma once
// The glass families (VIDRIOSFAM, the glass rights 83-88): the browse
// "Familias de vidrios" with copy (F3), change of code (F4) and bulk changes
// (F5), and a delete of its own that leaves the family's glasses with the
// values it gave them.
#include "foundation/general/General_Types.h"
#include "masters_common/Fichero.h"

namespace talvex {

class TMaestro;

const TMaestro& Maestro_VidriosFam();

class TFichero_VidriosFam_Form : public TFichero_Form {
    Q_OBJECT
public:
    TFichero_VidriosFam_Form(const TMaestro& Maestro, QWidget* parent = nullptr);
    void Grid_OnButton(int Boton, bool& DefProc) override;
};

namespace Fichero_VidriosFam {
// tem_SelectOne (right 83, silent) and tem_Edit; in tem_SelectOne with OK
// the families' twin stands on the chosen family.
bool Abrir(General::TTableEditMode Modo);
} // namespace Fichero_VidriosFam

} // namespace talvex
