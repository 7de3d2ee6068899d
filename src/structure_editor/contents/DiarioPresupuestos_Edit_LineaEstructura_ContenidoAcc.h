#pragma once
// The accessory editor ("Editar contenido de accesorio"): shows, edits or
// adds one accessory placed by hand on a side, with its quantity rule.
#include "controls/runtime/FormRuntime.h"
#include "foundation/general/General_Types.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc_Reglas.h"
#include "structure_editor/contents/EstructuraEditor_Pasos.h"

class QLabel;
class QLineEdit;

namespace talvex {

class TEstructura;
class TMyButton;
class TMyCheckBox;

class TDiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc_Form : public TForm {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc_Form(QWidget* parent = nullptr);
    ~TDiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc_Form() override;

    void Form_OnShow() override;
    void Form_OnHide() override;
    bool Form_OnCloseQuery(int ModalResult) override;

    QLabel* LabCodigo = nullptr;
    QLineEdit* EdCodigo = nullptr;
    QLabel* PanCodigo = nullptr;
    QLineEdit* EdCantidad = nullptr;
    QLineEdit* EdFactor = nullptr;
    QLineEdit* EdMedidaDe = nullptr;
    QLineEdit* EdMedidaA = nullptr;
    QLineEdit* EdUnidadesMinimas = nullptr;
    TMyCheckBox* EdMicroventilacion = nullptr;
    TMyButton* Button_Save = nullptr;
    TMyButton* Button_Exit = nullptr;

    General::TRecordEditMode FEditMode = General::rem_Show;
    TEstructura* FEstructura = nullptr;
    int FE = -1, FZ = 0, FS = 0, FN = 0;
    DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc::TParametros FParametros;

    // The edits as the rules read them.
    DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc::TPantalla Pantalla() const;

private:
    void EdCodigo_OnExit();
    void muestraNombre();
    EstructuraEditor::TPasosCampo FPasos;
};

namespace DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc {
// False at once when the rules refuse the accessory; True when it was saved.
bool Abrir(General::TRecordEditMode EditMode, TEstructura* Estructura, int E, int Z, int S, int N);
} // namespace DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc

} // namespace talvex
