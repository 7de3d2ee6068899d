#pragma once
// The fill editor ("Editar contenido de vidrio/panel/lama/frailero"): the
// glass, panel or slat set of a fill element, its glazing bars and inner
// shutter, written on Save to this fill, the identical ones or all of its type.
#include "controls/runtime/FormRuntime.h"
#include "foundation/general/General_Types.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Reglas.h"
#include "structure_editor/contents/EstructuraEditor_Cuales.h"
#include "structure_editor/contents/EstructuraEditor_Pasos.h"

#include <memory>

class QLabel;
class QLineEdit;

namespace talvex {

class TEstructura;
class TMyButton;
class TMyCheckBox;
class TMyComboBox;

class TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Form : public TForm {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Form(QWidget* parent = nullptr);
    ~TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Form() override;

    void Form_OnShow() override;
    void Form_OnHide() override;
    bool Form_OnCloseQuery(int ModalResult) override;

    QLabel* LabPanelTipo = nullptr;
    TMyComboBox* EdPanelTipo = nullptr;
    TMyCheckBox* EdHorizontal = nullptr;
    QLabel* LabCodigo = nullptr;
    QLineEdit* EdCodigo = nullptr;
    QLabel* PanCodigo = nullptr;
    QLabel* LabCodigoBarrotillo = nullptr;
    QLineEdit* EdCodigoBarrotillo = nullptr;
    QLabel* PanCodigoBarrotillo = nullptr;
    QLabel* LabBarrotillosHor = nullptr;
    QLineEdit* EdBarrotillosHor = nullptr;
    QLabel* LabBarrotillosVer = nullptr;
    QLineEdit* EdBarrotillosVer = nullptr;
    QLabel* LabCodigoFrailero = nullptr;
    QLineEdit* EdCodigoFrailero = nullptr;
    QLabel* PanCodigoFrailero = nullptr;
    std::unique_ptr<EstructuraEditor::TBotonesCuales> FCuales;
    TMyButton* Button_Save = nullptr;
    TMyButton* Button_Exit = nullptr;

    General::TRecordEditMode FEditMode = General::rem_Show;
    TEstructura* FEstructura = nullptr;
    int FE = -1;
    DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan::TParametros FParametros;
    // The values at opening; FOld.Cuales is unused.
    Datos::TDatosEstructura_ElementoTipo FOld_ElementoTipo = Datos::deetUnknow;
    DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan::TParametros FOld;

private:
    Datos::TDatosEstructura_PanelTipo tipoElegido() const;
    void muestraNombres();
    void EdCodigo_OnExit();
    void EdCodigoBarrotillo_OnExit();
    void EdCodigoFrailero_OnExit();
    EstructuraEditor::TPasosCampo FPasos;
};

namespace DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan {
// False at once when the rules refuse the element; True when the fill was saved.
bool Abrir(General::TRecordEditMode EditMode, TEstructura* Estructura, int E);
} // namespace DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan

} // namespace talvex
