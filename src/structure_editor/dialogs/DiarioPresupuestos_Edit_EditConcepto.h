#pragma once
// The hidden concept dialog ("Editar concepto oculto"): shows, edits or adds
// one concept of a structure line's list, with the figures the line's
// calculation filled and the lock that keeps a typed regrouping and cost.
#include "controls/runtime/FormRuntime.h"
#include "foundation/general/General_Types.h"
#include "structure_editor/contents/EstructuraEditor_Pasos.h"

#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace talvex {

class TDatos_Conceptos;
class TMyButton;

struct TDiarioPresupuestos_Edit_EditConcepto_Parametros {
    int Linea = 0;
    QString Codigo, Descripcion;
    double Unidades = 0;
    bool CalcFijado = false;
    QString CalcReagrupa;
    double CalcCoste = 0;
};

class TDiarioPresupuestos_Edit_EditConcepto_Form : public TForm {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Edit_EditConcepto_Form(QWidget* parent = nullptr);
    ~TDiarioPresupuestos_Edit_EditConcepto_Form() override;

    void Form_OnShow() override;
    void Form_OnHide() override;
    bool Form_OnCloseQuery(int ModalResult) override;

    void EdCodigo_OnExit();
    void EdUnidades_OnExit();
    void EdCalcReagrupa_OnExit();
    void EdCalcCoste_OnExit();
    void Button_Fijado_OnClick();
    void ActualizaControles();

    General::TRecordEditMode FEditMode = General::rem_Show;
    TDatos_Conceptos* FConceptos = nullptr;
    int FItem = -1;
    bool FIncluirBeneficio = false;
    bool FMostrarCalculos = false;
    double FPtjBeneficio = 0;
    TDiarioPresupuestos_Edit_EditConcepto_Parametros FParametros;
    QString FOldCodigo;
    bool FCalcFijado = false;

    QLineEdit* EdLinea = nullptr;
    QLineEdit* EdCodigo = nullptr;
    QLineEdit* EdDescripcion = nullptr;
    QLineEdit* EdUnidades = nullptr;
    QGroupBox* PanelCalculos = nullptr;
    QLineEdit* EdCalcReagrupa = nullptr;
    QLabel* PanCalcReagrupa = nullptr;
    QLabel* LabCalcCoste = nullptr;
    QLineEdit* EdCalcCoste = nullptr;
    QLineEdit* EdCalcImporte = nullptr;
    TMyButton* Button_Fijado = nullptr;
    QLineEdit* EdCalcUnidades = nullptr;
    QLabel* LabCalcCosteOImporteTotal = nullptr;
    QLineEdit* EdCalcCosteOImporteTotal = nullptr;
    TMyButton* Button_Save = nullptr;
    TMyButton* Button_Exit = nullptr;

private:
    void muestraReagrupa();
    EstructuraEditor::TPasosCampo FPasos;
};

namespace DiarioPresupuestos_Edit_EditConcepto {
// Shows, edits or adds (Item ignored) a concept of Conceptos. True when the
// user saved in edit or add mode; Item then holds the item's index.
bool Abrir(General::TRecordEditMode Mode, TDatos_Conceptos* Conceptos, int& Item, bool MostrarCalculos,
           double PtjBeneficio, bool IncluirBeneficio);
} // namespace DiarioPresupuestos_Edit_EditConcepto

} // namespace talvex
