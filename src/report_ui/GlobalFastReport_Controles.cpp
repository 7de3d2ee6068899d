// The destination controls of the print dialogs and listings: TFR_Parametros
// shown in them, read back, checked and enabled by destination.
#include "report_ui/GlobalFastReport.h"

#include "controls/runtime/General_Labels.h"
#include "controls/General_Controls.h"
#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Routines.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <limits>

namespace GlobalFastReport {

namespace {

// Copies a printout takes at once.
constexpr int kCopiasMaximo = 999;

// The enumeration fillers over any combo: a TMyComboBox fills itself, a
// plain QComboBox through this.
class ComboPlano : public talvex::Datos::ComboTarget {
public:
    // The combo is borrowed, not owned; the adapter lives only for one fill.
    explicit ComboPlano(QComboBox* combo) : FCombo(combo) {}
    // A plain combo keeps no values beside its texts, which is why ClearValues and AddValue do
    // nothing.
    bool HasStoredValues() const override { return false; }
    void ClearItems() override { FCombo->clear(); }
    void AddItem(const QString& text) override { FCombo->addItem(text); }
    int ItemCount() const override { return FCombo->count(); }
    void ClearValues() override {}
    void AddValue(const QString&) override {}
    // A count of zero or less falls back to 8 visible rows.
    void SetDropDownCount(int count) override { FCombo->setMaxVisibleItems(count > 0 ? count : 8); }

private:
    QComboBox* FCombo;
};

// Calls fill with the combo itself when it is also a ComboTarget, else with a temporary ComboPlano
// around it. The cast is made at run time, so callers can pass either kind as a QComboBox.
template <class Fill>
void llenaCombo(QComboBox* combo, Fill fill)
{
    if (auto* target = dynamic_cast<talvex::Datos::ComboTarget*>(combo)) {
        fill(target);
    } else {
        ComboPlano plano(combo);
        fill(&plano);
    }
}

// Enabled controls take the window colour, disabled ones the button face.
void habilita(QWidget* control, bool enabled)
{
    if (!control)
        return;
    // The palette is read on each call, so the colours follow a change of the application palette
    // the next time a control is enabled or disabled.
    const QPalette pal = QApplication::palette();
    General::Control_SetEnabled(control, enabled, pal.color(QPalette::Button), pal.color(QPalette::Base));
}

// Takes an int so that a combo's currentIndex can be passed straight in; -1, no selection, counts
// as not the printer.
bool esImpresora(int destino)
{
    return destino == FR_Destino_Impresora;
}

} // namespace

void FR_Parametros_AControl(const TFR_Parametros& P, QComboBox* EdDestino, QComboBox* EdImpresora,
                            QLabel* LabCopias, QLabel* LabImpresora, QWidget* EdDuplex, QLineEdit* EdCopias,
                            QComboBox* EdColor)
{
    const bool impresora = esImpresora(P.Destino);
    if (EdDestino) {
        QStringList textos;
        // Items are added in enumeration order, so the item index is the TFR_Destino value.
        // FR_Parametros_DeControl and FR_Parametros_ControlEnable rely on this.
        for (int d = 0; d < kFR_Destinos; ++d)
            textos << FR_TextoDestino(TFR_Destino(d));
        llenaCombo(EdDestino, [&](talvex::Datos::ComboTarget* c) { talvex::Datos::Combo_LlenaDeTextos(c, textos); });
        General::ControlDeValor_ItemIndex(EdDestino, int(P.Destino));
    }
    if (EdImpresora) {
        habilita(EdImpresora, impresora);
        EdImpresora->clear();
        for (const QString& nombre : FR_Impresoras())
            if (!nombre.isEmpty())
                EdImpresora->addItem(nombre);
        // The match is on the whole name with its case. If neither P's printer nor the current one
        // is in the combo, i stays -1 and no printer is selected.
        int i = EdImpresora->findText(P.Impresora, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i < 0)
            i = EdImpresora->findText(FR_ImpresoraActual(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        EdImpresora->setCurrentIndex(i);
    }
    habilita(LabImpresora, impresora);
    if (EdColor) {
        llenaCombo(EdColor, [](talvex::Datos::ComboTarget* c) { talvex::Datos::DatosImpreso_Color_LlenaCombo(c, false); });
        // The list leaves out the unknown colour, so each item sits one below its enumeration
        // value; FR_Parametros_DeControl adds the one back.
        General::ControlDeValor_ItemIndex(EdColor, int(P.Color) - 1);
        habilita(EdColor, true);
    }
    if (EdCopias) {
        General::Control_SetRange(EdCopias, 0, kCopiasMaximo, 0);
        General::ControlDeValor_Integer(EdCopias, P.Copias, 0, true);
        habilita(EdCopias, impresora);
    }
    habilita(LabCopias, impresora);
    if (EdDuplex) {
        General::ControlDeValor_Boolean(EdDuplex, P.Duplex);
        habilita(EdDuplex, impresora);
    }
}

void FR_Parametros_DeControl(TFR_Parametros& P, QComboBox* EdDestino, QComboBox* EdImpresora, QComboBox* EdColor,
                             QLineEdit* EdCopias, QWidget* EdDuplex)
{
    // These values stay for whatever is not read below. The colour starts as dic_Unknow, not as
    // the dic_Gris a new TFR_Parametros has.
    P.Destino = FR_Destino_Pantalla;
    P.Impresora.clear();
    P.Color = talvex::Datos::dic_Unknow;
    P.Copias = 0;
    P.Duplex = false;
    if (!EdDestino)
        return;
    // With no item selected the index is -1 and the destination stays the screen.
    const int destino = EdDestino->currentIndex();
    if (destino >= 0 && destino < kFR_Destinos)
        P.Destino = TFR_Destino(destino);
    // Read whatever the destination is: a disabled printer combo still gives its selected name, so
    // P may hold a printer although the run goes to a file.
    if (EdImpresora) {
        P.Impresora = EdImpresora->currentIndex() >= 0 ? EdImpresora->currentText() : QString();
        if (EdCopias) {
            // Read into a wider type first, so that a figure such as 5000000000 can be tested
            // before it is narrowed; it fails the test and Copias stays 0.
            long long copias = 0;
            General::ControlAValor_Integer(EdCopias, copias, 0);
            // A count beyond a 32-bit integer is not a number of copies.
            if (copias >= std::numeric_limits<std::int32_t>::min() && copias <= std::numeric_limits<std::int32_t>::max())
                P.Copias = std::int32_t(copias);
        }
        if (EdDuplex)
            General::ControlAValor_Boolean(EdDuplex, P.Duplex);
    }
    if (EdColor) {
        // The second item, index 1, is value 2. No selection, -1, becomes 0, and the range test
        // keeps anything outside the enumeration from being cast.
        const int color = EdColor->currentIndex() + 1;
        if (color >= talvex::Datos::dic_Unknow && color <= talvex::Datos::dic_Color)
            P.Color = talvex::Datos::TDatosImpreso_Color(color);
    }
}

void FR_Parametros_ControlCheck(QComboBox* EdDestino, QComboBox* EdImpresora, QComboBox* EdColor,
                                QLineEdit* EdCopias)
{
    // The order of this list is the order in which faults are told: a failed check raises and
    // leaves the function, so the later controls are not looked at.
    for (QComboBox* combo : {EdDestino, EdImpresora, EdColor})
        if (combo)
            General::ControlAbortSiNo_ItemIndex(combo);
    // The limit of 999 is tested here; FR_Parametros_DeControl takes any count that fits 32 bits,
    // so this check belongs before the reading.
    if (EdCopias)
        General::ControlAbortSiNo_Integer(EdCopias, true, 0, kCopiasMaximo);
}

void FR_Parametros_ControlEnable(QComboBox* EdDestino, QComboBox* EdImpresora, QComboBox* EdColor,
                                 QLineEdit* EdCopias, QWidget* EdDuplex, QLabel* LabImpresora, QLabel* LabCopias)
{
    // Without a destination combo the printer controls are disabled, as for a destination other
    // than the printer.
    const bool impresora = EdDestino && esImpresora(EdDestino->currentIndex());
    // The list type is written out because the pointers are of different classes and no common
    // type could be deduced. Null entries are skipped by habilita.
    for (QWidget* control : std::initializer_list<QWidget*>{LabImpresora, EdImpresora, LabCopias, EdCopias, EdDuplex})
        habilita(control, impresora);
    habilita(EdColor, true);
}

} // namespace GlobalFastReport
