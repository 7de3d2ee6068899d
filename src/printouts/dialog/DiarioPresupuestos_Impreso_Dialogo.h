#pragma once
// The print dialog of a journal's current document (F4 of the browser):
// the printouts that suit the journal, each on its panel with its options,
// one destination for all, and on OK the ticked printouts one after the
// other in a fixed order.  The choices are kept per journal, the
// destination for all, until the program ends.
#include "controls/runtime/FormRuntime.h"
#include "printouts/dialog/DiarioPresupuestos_Impreso_Dialogo_Reglas.h"

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace db {
class TApolloTable;
}

namespace talvex {
class TMyButton;
class TMyCheckBox;
class TMyComboBox;
class TMyPanel;

class TDiarioPresupuestos_Impreso_Form : public TForm {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Impreso_Form(QWidget* parent = nullptr);
    ~TDiarioPresupuestos_Impreso_Form() override;

    void Form_OnShow() override;
    void Form_OnHide() override;
    bool Form_OnCloseQuery(int modalResult) override;
    // A click on a printout's tick box or on one of its option boxes.
    void EdSi_OnClick(DiarioPresupuestos_Impreso::TImpreso Impreso, bool EsSi);
    // A double click on a tick box: that printout alone.
    void EdSi_OnDblClick(DiarioPresupuestos_Impreso::TImpreso Impreso);
    // An options button.
    void Button_OnClick(DiarioPresupuestos_Impreso::TImpreso Impreso);
    void EdDestino_OnClick();

    Datos::TDatosDiario FDiario = Datos::dd_Unknow;
    db::TApolloTable* FTablaCab = nullptr;   // the journal's main header table
    DiarioPresupuestos_Impreso::TParametrosImpresos FParametros;
    GlobalFastReport::TFR_Parametros FParametros_FR;

    TMyPanel* Panel_Destino = nullptr;
    QLabel *LabDestino = nullptr, *LabColor = nullptr, *LabCopias = nullptr, *LabImpresora = nullptr;
    TMyComboBox *EdDestino = nullptr, *EdColor = nullptr, *EdImpresora = nullptr;
    QLineEdit* EdCopias = nullptr;
    TMyCheckBox* EdDuplex = nullptr;
    TMyButton *Button_Print = nullptr, *Button_Exit = nullptr;

    // A printout's panel and its controls (the boxes it has not are null).
    struct TPanel {
        QFrame* Panel = nullptr;
        TMyCheckBox* EdSi = nullptr;
        std::array<TMyCheckBox*, DiarioPresupuestos_Impreso::kNumCasillas> Casillas{};
        TMyButton* Button_Opciones = nullptr;
        QPlainTextEdit* EdResumen = nullptr;
    };
    std::array<TPanel, DiarioPresupuestos_Impreso::kNumImpresos> Paneles;

    // The panels, boxes and bold captions after the records.
    void RefrescaPaneles();
    // The option summaries after the records.
    void RefrescaResumenes();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void creaPanel(DiarioPresupuestos_Impreso::TImpreso I, QWidget* padre);
    void hints();
    TMyCheckBox* FSoltarTrasDobleClic = nullptr;
};

namespace DiarioPresupuestos_Impreso {

// The dialog on the journal's current document.  False when it does not
// open (no right 9, a quote, order or delivery note not calculated) or is
// cancelled; otherwise whether any printout printed.
bool Abrir(Datos::TDatosDiario Diario);

} // namespace DiarioPresupuestos_Impreso

} // namespace talvex
