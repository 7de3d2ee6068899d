#pragma once
// The primary and secondary profile content editors ("Editar contenido de
// perfil primario" / "… secundario"): the profile of one side, its use,
// finish and the cuts at its two ends. Both share the layout, the field
// steps, the position check and the cut selector; the primary one also
// offers the scope of Save.
#include "controls/runtime/FormRuntime.h"
#include "foundation/general/General_Types.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Cortes.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Reglas.h"
#include "structure_editor/contents/EstructuraEditor_Pasos.h"

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QWidget;

namespace talvex {

class TEstructura;
class TMyButton;
class TMyComboBox;

namespace EstructuraEditor {
class TBotonesCuales;
}

class TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Form : public TForm {
    Q_OBJECT
public:
    TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Form(bool Secundario, QWidget* parent);
    ~TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Form() override;

    void Form_OnShow() override;
    void Form_OnHide() override;
    bool Form_OnCloseQuery(int ModalResult) override;

    TMyComboBox* EdUtilizacion = nullptr;
    QLineEdit* EdPerfil = nullptr;
    QLabel* PanPerfil = nullptr;
    QLineEdit* EdSubutilizacion = nullptr;
    QLabel* PanSubutilizacion = nullptr;
    TMyComboBox* EdTipoAcabado = nullptr;
    QWidget* PanelCortes = nullptr;
    std::array<TMyButton*, DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer::kBotones> Button_Corte{};
    QLabel* LabCortesI = nullptr;
    QLabel* LabCortesD = nullptr;
    std::array<QLabel*, 4> ImgCortes{};   // top-left, top-right, bottom-left, bottom-right
    TMyButton* Button_Save = nullptr;
    TMyButton* Button_Exit = nullptr;

    General::TRecordEditMode FEditMode = General::rem_Show;
    TEstructura* FEstructura = nullptr;
    int FE = 0, FZ = 0, FS = 0;
    int FS_Simple = -1;
    DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer::TPerfil FParametros;
    DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer::TSelector FSelector;

    // The use chosen in the combo (dpuUnknow when none).
    Datos::TDatosPerfil_Utilizacion Utilizacion() const;
    // The field steps.
    void EdPerfil_OnExit();
    void EdSubutilizacion_OnExit();
    void Button_Corte_OnClick(int Boton);
    // The allowed cuts from the texts now in the edits; Recalcula also
    // proposes both cuts again.
    void RefrescaCortes(bool Recalcula);

protected:
    // The values shown on opening, and whether the fields can be written.
    virtual DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer::TPerfil Iniciales() = 0;
    virtual bool Escribible() const = 0;
    virtual QString Caption() const = 0;
    QWidget* FFilaCuales = nullptr;   // where the primary editor puts its scope row

private:
    void MuestraNombres();
    void ActualizaDeUtilizacion();
    Datos::TDatosPerfil_Utilizacion_Cortes Regla() const;
    void RefrescaSelector();

    bool FSecundario;
    EstructuraEditor::TPasosCampo FPasos;
};

class TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1_Form
    : public TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Form {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1_Form(QWidget* parent = nullptr);
    ~TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1_Form() override;
    void Form_OnShow() override;
    void Form_OnHide() override;

    std::unique_ptr<EstructuraEditor::TBotonesCuales> FCuales;
    EstructuraEditor::TCuales Cuales = EstructuraEditor::cuEste;
    DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer::TPerfil FOld;

protected:
    DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer::TPerfil Iniciales() override;
    bool Escribible() const override { return FEditMode == General::rem_Edit; }
    QString Caption() const override;
};

class TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer2_Form
    : public TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Form {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer2_Form(QWidget* parent = nullptr);
    int FN = 0;

protected:
    DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer::TPerfil Iniciales() override;
    bool Escribible() const override { return FEditMode != General::rem_Show; }
    QString Caption() const override;
};

namespace DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1 {
// Shows or edits the primary profile of (E, Z, S); True when Save wrote it.
// An error while writing puts the structure back as it was and is shown.
bool Abrir(General::TRecordEditMode EditMode, TEstructura* Estructura, int E, int Z, int S);
} // namespace DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1

namespace DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer2 {
// Shows, edits or adds secondary profile N of (E, Z, S); True when Save
// wrote it.
bool Abrir(General::TRecordEditMode EditMode, TEstructura* Estructura, int E, int Z, int S, int N);
} // namespace DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer2

} // namespace talvex
