#pragma once
// The extra material dialog ("Editar material añadido"): shows, edits or
// adds one extra material of a structure line (free material, profile,
// accessory, glass, panel or shutter box), with the figures the line's
// calculation filled, read-only.
#include "controls/runtime/FormRuntime.h"
#include "foundation/enums/Enums_Accessories.h"
#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Profiles.h"
#include "foundation/general/General_Types.h"
#include "structure_editor/contents/EstructuraEditor_Pasos.h"

#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace talvex {

class TDatos_MaterialesExtra;
class TMyButton;
class TMyCheckBox;
class TMyComboBox;

struct TDiarioPresupuestos_Edit_EditMaterialExtra_Parametros {
    int Linea = 0;
    Datos::TDatosMaterialExtra_Tipo MaterialExtraTipo = Datos::dmetMaterialLibre;
    Datos::TDatosPerfil_TipoAcabado TipoAcabado = Datos::dptaNormal;
    bool Microventilacion = false;
    QString Codigo;
    int Unidades = 0;
    double Medida1 = 0, Medida2 = 0;
    QString CalcAcabado, CalcSubacabado, CalcReagrupa, CalcProveedor;
    double CalcMedida = 0;
    Datos::TDatosAccesorio_Unidad CalcUnidad = Datos::dauUnidades;
    double CalcCoste = 0, CalcDto1 = 0, CalcDto2 = 0, CalcCosteTot = 0;
};

class TDiarioPresupuestos_Edit_EditMaterialExtra_Form : public TForm {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Edit_EditMaterialExtra_Form(QWidget* parent = nullptr);
    ~TDiarioPresupuestos_Edit_EditMaterialExtra_Form() override;

    void Form_OnShow() override;
    void Form_OnHide() override;
    bool Form_OnCloseQuery(int ModalResult) override;

    void EdMaterialExtraTipo_OnChange();
    void EdCodigo_OnExit();
    void ActualizaControles();
    // The kind chosen in the combo (dmetUnknow when none).
    Datos::TDatosMaterialExtra_Tipo Tipo() const;

    General::TRecordEditMode FEditMode = General::rem_Show;
    TDatos_MaterialesExtra* FMateriales = nullptr;
    int FItem = -1;
    bool FIncluirBeneficio = false;
    double FPtjBeneficio = 0;
    bool FMostrarCalculos = false;
    TDiarioPresupuestos_Edit_EditMaterialExtra_Parametros FParametros;
    Datos::TDatosMaterialExtra_Tipo FLast_MaterialExtraTipo = Datos::dmetUnknow;

    QLineEdit* EdLinea = nullptr;
    TMyComboBox* EdMaterialExtraTipo = nullptr;
    QLabel* LabTipoAcabado = nullptr;
    TMyComboBox* EdTipoAcabado = nullptr;
    TMyCheckBox* EdMicroventilacion = nullptr;
    QLineEdit* EdCodigo = nullptr;
    QLabel* PanCodigo = nullptr;
    QLineEdit* EdUnidades = nullptr;
    QLineEdit* EdMedida1 = nullptr;
    QLabel* LabMedida2 = nullptr;
    QLineEdit* EdMedida2 = nullptr;
    QGroupBox* PanelCalculos = nullptr;
    QLineEdit* EdCalcAcabado = nullptr;
    QLabel* PanCalcAcabado = nullptr;
    QLineEdit* EdCalcSubacabado = nullptr;
    QLineEdit* EdCalcReagrupa = nullptr;
    QLabel* PanCalcReagrupa = nullptr;
    QLineEdit* EdCalcProveedor = nullptr;
    QLabel* PanCalcProveedor = nullptr;
    QLineEdit* EdCalcMedida = nullptr;
    TMyComboBox* EdCalcUnidad = nullptr;
    QLineEdit* EdCalcUnidades = nullptr;
    QLabel* LabCalcCoste = nullptr;
    QLineEdit* EdCalcCoste = nullptr;
    QLabel* LabCalcDto = nullptr;
    QLineEdit* EdCalcDto1 = nullptr;
    QLineEdit* EdCalcDto2 = nullptr;
    QLabel* LabCalcCosteTot = nullptr;
    QLineEdit* EdCalcCosteTot = nullptr;
    TMyButton* Button_Save = nullptr;
    TMyButton* Button_Exit = nullptr;

private:
    void muestraNombres();
    EstructuraEditor::TPasosCampo FPasos;
};

namespace DiarioPresupuestos_Edit_EditMaterialExtra {
// Shows, edits or adds (Item ignored) an extra material of Materiales. True
// when the user saved in edit or add mode; Item then holds its index.
bool Abrir(General::TRecordEditMode Mode, TDatos_MaterialesExtra* Materiales, int& Item, bool MostrarCalculos,
           double PtjBeneficio, bool IncluirBeneficio);
} // namespace DiarioPresupuestos_Edit_EditMaterialExtra

} // namespace talvex
