#pragma once
// The box editor ("Editar contenido de cajón"): the shutter box of a box
// element, written on Save to this element, those that held the same box,
// or every box element.
#include "controls/runtime/FormRuntime.h"
#include "foundation/general/General_Types.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj_Reglas.h"
#include "structure_editor/contents/EstructuraEditor_Cuales.h"
#include "structure_editor/contents/EstructuraEditor_Pasos.h"

#include <memory>

class QLabel;
class QLineEdit;

namespace talvex {

class TEstructura;
class TMyButton;

class TDiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj_Form : public TForm {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj_Form(QWidget* parent = nullptr);
    ~TDiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj_Form() override;

    void Form_OnShow() override;
    void Form_OnHide() override;
    bool Form_OnCloseQuery(int ModalResult) override;

    QLabel* LabCodigo = nullptr;
    QLineEdit* EdCodigo = nullptr;
    QLabel* PanCodigo = nullptr;
    std::unique_ptr<EstructuraEditor::TBotonesCuales> FCuales;
    TMyButton* Button_Save = nullptr;
    TMyButton* Button_Exit = nullptr;

    General::TRecordEditMode FEditMode = General::rem_Show;
    TEstructura* FEstructura = nullptr;
    int FE = -1;
    DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj::TParametros FParametros;
    QString FOld_Codigo;

private:
    void EdCodigo_OnExit();
    void muestraNombre();
    EstructuraEditor::TPasosCampo FPasos;
};

namespace DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj {
// False at once when the rules refuse the element; True when the box was saved.
bool Abrir(General::TRecordEditMode EditMode, TEstructura* Estructura, int E);
} // namespace DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj

} // namespace talvex
