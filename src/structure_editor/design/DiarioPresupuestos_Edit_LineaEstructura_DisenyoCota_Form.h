/*
 * Declares the dialog that edits one dimension; its widgets are filled from the F fields on show
 * and read back into them on hide after OK.
 */
#pragma once
// The dimension editor's form; the entry is in
// DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota.h.
#include "controls/runtime/FormRuntime.h"
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Reglas.h"

class QLabel;
class QLineEdit;

namespace talvex {

class TMyButton;
class TMyRadioButton;

class TDiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form : public TForm {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form(QWidget* parent = nullptr);
    ~TDiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form() override;

    void Form_OnShow() override;
    void Form_OnHide() override;
    bool Form_OnCloseQuery(int ModalResult) override;

    // Plain pointers set by the constructor; the edits, labels and radio buttons have Qt parents
    // inside the form, which delete them.
    TMyRadioButton* EdRelativa = nullptr;
    TMyRadioButton* EdAbsoluta = nullptr;
    QLineEdit* EdValorRel1 = nullptr;
    QLabel* LabFraccion = nullptr;
    QLabel* LabValorRel12 = nullptr;
    QLabel* LabValorAbs = nullptr;
    QLineEdit* EdValorRel2 = nullptr;
    QLineEdit* EdValorAbs = nullptr;
    QLineEdit* EdDescripcion = nullptr;
    TMyButton* Button_Save = nullptr;
    TMyButton* Button_Exit = nullptr;

    // Input and output of the dialog: set before ShowModal, and replaced on hide only when the
    // result is OK.
    bool FEsRelativa = false;
    int FValorAbs = 0;
    int FValorRel1 = 0;
    int FValorRel2 = 0;
    QString FDescripcion;
    // Ends of the span a fraction is measured on: 0/N would be FMin and N/N is FMax.
    int FMin = 0;
    int FMax = 0;
    DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota::TAdmitidas FAdmitidas;

private:
    void EdRelativaOAbsoluta_OnClick(TMyRadioButton* Sender);
    void visibilidad();
};

} // namespace talvex
