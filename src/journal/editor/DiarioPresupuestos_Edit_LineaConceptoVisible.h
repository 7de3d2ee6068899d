#pragma once
// The visible-concept line editor: one concept line (TIPO 2) of a document
// of any journal, edited on the current record of the journal's line table
// through data-aware controls. Its rules are in
// DiarioPresupuestos_Edit_LineaConceptoVisible_Reglas.
#include "controls/runtime/FormRuntime.h"
#include "foundation/enums/Enums_Documents.h"
#include "foundation/general/General_Types.h"
#include "structure_editor/contents/EstructuraEditor_Pasos.h"

#include <QString>

#include <functional>
#include <memory>

class QGridLayout;
class QLabel;

namespace db {
class TApolloTable;
class TDataSet;
class TDataSource;
} // namespace db
namespace GeneralApollo {
class TApolloTable2;
}
namespace GeneralTable {
class TTablesSaved;
}

namespace talvex {
class TMyButton;
class TMyDbComboBox;
class TMyDbEdit;
class TDBMemo;

class TDiarioPresupuestos_Edit_LineaConceptoVisible_Form : public TForm {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Edit_LineaConceptoVisible_Form(QWidget* parent = nullptr);
    ~TDiarioPresupuestos_Edit_LineaConceptoVisible_Form() override;

    // Prepares the record and the form (before it is shown).
    void Prepara(Datos::TDatosDiario Diario, General::TRecordEditMode EditMode);
    bool Form_OnCloseQuery(int modalResult) override;
    void Form_OnDestroy();

    // The field steps (a refusal focuses the control and aborts silently).
    void ConcepCodi_OnExit();
    void ConcepReag_OnExit();
    void PtjDtoQueL_OnExit();
    void Tabla_BeforePost(db::TDataSet* Tabla);
    void ConmutaConcepFija();
    void ConmutaNoCalcular();
    void ConmutaFijado();
    void RefrescaEstados();
    void RefrescaCifras();

    // The line's breakdown and discount-percentage dialogs belong to the
    // document editor: whoever opens this form sets them (unset: their
    // buttons stay disabled). Descuentos gets the column to focus (empty:
    // none) and whether it may edit; True when values changed.
    std::function<bool(Datos::TDatosDiario Diario, bool Editable, const QString& CampoFoco)> OnDescuentoPorcentajes;
    std::function<void(Datos::TDatosDiario Diario)> OnCostesEImportes;
    std::function<bool(Datos::TDatosDiario Diario, bool Editable)> OnDescripcion;

    Datos::TDatosDiario FDiario = Datos::dd_Unknow;
    General::TRecordEditMode FEditMode = General::rem_Show;
    GeneralApollo::TApolloTable2* FTablaCab = nullptr;
    GeneralApollo::TApolloTable2* FTabla = nullptr;
    db::TApolloTable* FTabla_Aux = nullptr;
    db::TDataSource* FDatasource = nullptr;
    bool FValidar = false;
    QString FOld_ConcepCodi;

    TMyDbEdit *EdNumero = nullptr, *EdVersion = nullptr, *EdLinea = nullptr, *EdVieneDeNum = nullptr,
              *EdVieneDeVer = nullptr, *EdVieneDeLin = nullptr, *EdReferencia = nullptr, *EdConcepCodi = nullptr,
              *EdConcepReag = nullptr, *EdConcepCost = nullptr, *EdCantidad = nullptr,
              *EdPtjDtoUni1 = nullptr, *EdPtjDtoUni2 = nullptr, *EdTotImp = nullptr, *EdTotImpCDto = nullptr;
    TDBMemo* EdDescripcio = nullptr;
    TMyDbComboBox* EdPtjDtoQueL = nullptr;
    QLabel *LabNumero = nullptr, *LabCantidadSe = nullptr, *PanConcepReag = nullptr, *PanCantidadSe = nullptr,
           *PanCantidadPn = nullptr, *PanTotCosCon = nullptr, *PanTotCosPro = nullptr, *PanTotCos = nullptr,
           *PanSinCalculos = nullptr, *PanTotUni = nullptr, *PanTotDto = nullptr, *PanTotBenC = nullptr;
    TMyButton *Button_Save = nullptr, *Button_Exit = nullptr, *Button_Descripcio = nullptr,
              *Button_ConcepFija = nullptr, *Button_NoCalcular = nullptr, *Button_Fijado = nullptr,
              *Button_PtjDescuento = nullptr, *Button_Importes = nullptr;

private:
    void conceptoDelMaestro(bool Codigo);
    void nombreReagrupa();
    bool editando() const { return FEditMode != General::rem_Show; }

    std::unique_ptr<GeneralTable::TTablesSaved> FSaved;
    EstructuraEditor::TPasosCampo FPasos;
    QGridLayout* FCifras = nullptr;
    int FFilaImp = 0, FFilaImpCDto = 0;
    bool FCerrado = false;
};

namespace DiarioPresupuestos_Edit_LineaConceptoVisible {

// The entry the document editor uses; Preparar, when given, is called with
// the form before it is shown (to set its dialog entries). True when saved.
bool Abrir(Datos::TDatosDiario Diario, General::TRecordEditMode EditMode,
           const std::function<void(TDiarioPresupuestos_Edit_LineaConceptoVisible_Form&)>& Preparar = {});
// The same for the structure line editor's journal hook (journals 1..4;
// the structure catalogue has no concept lines: False).
bool AbrirLOE(Datos::TDatosDiarioLinOEstructura DiarioLOE, General::TRecordEditMode EditMode);

} // namespace DiarioPresupuestos_Edit_LineaConceptoVisible

} // namespace talvex
