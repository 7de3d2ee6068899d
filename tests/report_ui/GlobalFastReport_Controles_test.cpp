// The printer list and the destination controls: shown, read back, checked
// and enabled by destination.
#include "ControlsTestSupport.h"
#include "DestinoTestForm.h"

#include "controls/dialogs/DlgWorking.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"
#include "platform/base/Exceptions.h"
#include "report_ui/GlobalFastReport.h"

#include <QApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace GlobalFastReport;
using talvex::Datos::dic_BN;
using talvex::Datos::dic_Color;
using talvex::Datos::dic_Gris;
using talvex::Datos::dic_Unknow;

namespace {

// The system's printers as the test says, loaded into the list.
class Impresoras {
public:
    // Puts this object's answer in place of the system's for its lifetime. The source captures
    // this, so the object must outlive any load made through it and must not be copied.
    explicit Impresoras(TFR_ImpresorasSistema sistema)
    {
        FAnterior = FR_SetFuenteImpresoras([this] {
            ++Consultas;
            // The wait window is up while the system is asked.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<talvex::TDlgWorking_Form*>(w); f && f->isVisible())
                    Espera = f->Label_Title->text();
            return Sistema;
        });
        Sistema = std::move(sistema);
        // This load is the first query, so Consultas is 1 and Espera is filled as soon as the
        // object exists.
        FR_CargarImpresoras();
    }
    // Hands the previous source back, so one test's printers do not answer for the next. The
    // destructor does not load the list again; a test that needs a known list creates its own
    // Impresoras.
    ~Impresoras() { FR_SetFuenteImpresoras(FAnterior); }
    TFR_ImpresorasSistema Sistema;
    int Consultas = 0;
    QString Espera;

private:
    TFR_FuenteImpresoras FAnterior;
};

// The position of each text is the value of its TFR_Destino: 0 is the screen, 1 the printer, 5 the
// text file. The tests below use row numbers and enum values interchangeably, so both must change
// together.
const QStringList kDestinos = {"Pantalla",          "Impresora",          "Fichero Acrobat .PDF",
                               "Fichero imágen .JPG", "Fichero imágen .PNG", "Fichero texto .TXT",
                               "Fichero Word .DOC",   "Fichero hoja de cálculo .XLSX"};

QStringList items(const QComboBox* c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

// Wraps the calls under test, because they take the same controls in different orders.
// FR_Parametros_AControl wants LabCopias before LabImpresora and FR_Parametros_ControlEnable the
// reverse; both are QLabel pointers, so a swap would still compile.
struct Form : reportdemo::DestinoTestForm {
    Form()
    {
        // The form has to be visible: copies and duplex are read as 0 and false from hidden
        // controls, which would spoil the round trips.
        show();
        QApplication::processEvents();
    }
    void AControl(const TFR_Parametros& p)
    {
        FR_Parametros_AControl(p, EdDestino, EdImpresora, LabCopias, LabImpresora, EdDuplex, EdCopias, EdColor);
    }
    TFR_Parametros DeControl()
    {
        TFR_Parametros p;
        // Values put in beforehand to show that the read replaces them: if it left the copies
        // alone, 55 would come back.
        p.Color = dic_Color;
        p.Copias = 55;
        FR_Parametros_DeControl(p, EdDestino, EdImpresora, EdColor, EdCopias, EdDuplex);
        return p;
    }
    // The control that took the focus when the check refused; null when it passed.
    QWidget* Check()
    {
        // A refusal arrives as EAbort once the focus has been moved; any other exception goes on
        // and fails the test.
        try {
            FR_Parametros_ControlCheck(EdDestino, EdImpresora, EdColor, EdCopias);
        } catch (const talvex::EAbort&) {
            // focusWidget gives the child last focused within this form, even if its window is not
            // the active one. The form itself stands in when there is none, so a refusal is never
            // mistaken for the null of a pass.
            return focusWidget() ? focusWidget() : reinterpret_cast<QWidget*>(this);
        }
        return nullptr;
    }
    void Enable()
    {
        FR_Parametros_ControlEnable(EdDestino, EdImpresora, EdColor, EdCopias, EdDuplex, LabImpresora, LabCopias);
    }
    std::vector<QWidget*> DelImpresora() const { return {LabImpresora, EdImpresora, LabCopias, EdCopias, EdDuplex}; }
};

// Fills a whole record from the destination alone. The defaults are no saved printer, no copies,
// one side and grey, so a case spells out just what matters to it.
TFR_Parametros parametros(TFR_Destino d, const char* impresora = "", int copias = 0, bool duplex = false,
                          talvex::Datos::TDatosImpreso_Color color = dic_Gris)
{
    TFR_Parametros p;
    p.Destino = d;
    p.Impresora = QString::fromUtf8(impresora);
    p.Copias = copias;
    p.Duplex = duplex;
    p.Color = color;
    return p;
}

TEST(FR_Impresoras, TheListComesFromTheSystemWithTheDefaultCurrent)
{
    // The default is the third entry, neither the first nor the last, so taking either end of the
    // list by mistake would show.
    Impresoras sistema({{"Laser planta", "", "Tickets", "Oficina"}, "Tickets"});
    EXPECT_EQ(sistema.Espera, "Obteniendo lista de impresoras");
    // The nameless printer stays in this list; it is left out only when the combo is filled.
    EXPECT_EQ(FR_Impresoras(), (QStringList{"Laser planta", "", "Tickets", "Oficina"}));
    EXPECT_EQ(FR_ImpresoraActual(), "Tickets");
    EXPECT_TRUE(FR_SeleccionarImpresora("Oficina"));
    EXPECT_EQ(FR_ImpresoraActual(), "Oficina");
    // Names are exact; an unknown one keeps the current printer.
    EXPECT_FALSE(FR_SeleccionarImpresora("oficina"));
    // Refused although the list does hold an entry with an empty name.
    EXPECT_FALSE(FR_SeleccionarImpresora(""));
    EXPECT_EQ(FR_ImpresoraActual(), "Oficina");
    // Each refill asks the system again and makes its default current.
    sistema.Sistema = {{"Laser planta", "Oficina"}, "Laser planta"};
    FR_CargarImpresoras();
    // One query from the constructor and one from the refill above; selecting a printer and
    // reading the list ask nothing.
    EXPECT_EQ(sistema.Consultas, 2);
    EXPECT_EQ(FR_ImpresoraActual(), "Laser planta");
}

TEST(FR_Impresoras, NoPrinterNoCurrentAndNoDefaultTheFirst)
{
    {
        Impresoras ninguna({{}, {}});
        EXPECT_EQ(FR_ImpresoraActual(), "");
        EXPECT_TRUE(FR_Impresoras().isEmpty());
    }
    {
        // A default the list does not hold (just removed) counts as none.
        Impresoras sinDefecto({{"", "Laser planta", "Oficina"}, "Borrada"});
        // The first entry has no name and is passed over, so the first usable one is the second in
        // the list.
        EXPECT_EQ(FR_ImpresoraActual(), "Laser planta");
    }
}

TEST(FR_Controles, ShowingPutsTheEightDestinationsTheColoursAndThePrinters)
{
    Impresoras sistema({{"Laser planta", "", "Tickets", "Oficina"}, "Tickets"});
    Form f;
    f.AControl(parametros(FR_Destino_FicheroTexto, "Oficina", 1234, true, dic_BN));
    EXPECT_EQ(items(f.EdDestino), kDestinos);
    // Row 5 is FR_Destino_FicheroTexto, as in kDestinos.
    EXPECT_EQ(f.EdDestino->currentIndex(), 5);
    EXPECT_EQ(items(f.EdColor), (QStringList{"B/N", "Gris", "Color"}));
    EXPECT_EQ(f.EdColor->currentIndex(), 0);
    // The printers without the nameless one, in the system's order.
    EXPECT_EQ(items(f.EdImpresora), (QStringList{"Laser planta", "Tickets", "Oficina"}));
    EXPECT_EQ(f.EdImpresora->currentText(), "Oficina");
    // Copies are shown with a dot for the thousands, so reading them back has to remove it.
    EXPECT_EQ(f.EdCopias->text(), "1.234");
    EXPECT_TRUE(f.EdDuplex->isChecked());

    // Showing again replaces the items instead of adding to them.
    f.AControl(parametros(FR_Destino_Impresora, "", 0, false, dic_Unknow));
    EXPECT_EQ(items(f.EdDestino), kDestinos);
    EXPECT_EQ(f.EdImpresora->count(), 3);
    EXPECT_EQ(f.EdColor->count(), 3);
    // dic_Unknow has no row of its own and shows as no selection.
    EXPECT_EQ(f.EdColor->currentIndex(), -1);
    // Zero copies shows as an empty field, not as "0".
    EXPECT_EQ(f.EdCopias->text(), "");
}

TEST(FR_Controles, TheSavedPrinterElseTheCurrentElseNone)
{
    // In the second case the default is Oficina, at row 1, so that falling back to the first
    // printer instead of the current one would give 0 and fail. With no printers at all the combo
    // is left at -1.
    const struct {
        const char* guardada;
        QStringList sistema;
        const char* porDefecto;
        int indice;
    } casos[] = {
        {"Oficina", {"Laser planta", "Oficina"}, "Laser planta", 1},
        {"Retirada", {"Laser planta", "Oficina"}, "Oficina", 1},
        {"", {"Laser planta", "Oficina"}, "Laser planta", 0},
        {"Retirada", {}, "", -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guardada);
        Impresoras sistema({c.sistema, c.porDefecto});
        Form f;
        f.AControl(parametros(FR_Destino_Impresora, c.guardada));
        EXPECT_EQ(f.EdImpresora->currentIndex(), c.indice);
    }
}

TEST(FR_Controles, ThePrinterCopiesAndDuplexAreEnabledOnlyForThePrinter)
{
    Impresoras sistema({{"Laser planta"}, "Laser planta"});
    // The expected colours come from the application palette, so the test does not depend on the
    // style in use.
    const QPalette pal = QApplication::palette();
    for (int d = 0; d < kFR_Destinos; ++d) {
        SCOPED_TRACE(d);
        Form f;
        f.AControl(parametros(TFR_Destino(d)));
        const bool impresora = d == FR_Destino_Impresora;
        for (QWidget* w : f.DelImpresora())
            EXPECT_EQ(w->isEnabled(), impresora) << w->objectName().toStdString();
        // A disabled field takes the button colour as its background; the colour combo keeps the
        // normal one because colour applies to all destinations.
        const QColor esperado = pal.color(impresora ? QPalette::Base : QPalette::Button);
        EXPECT_EQ(f.EdImpresora->palette().color(QPalette::Base), esperado);
        EXPECT_EQ(f.EdCopias->palette().color(QPalette::Base), esperado);
        EXPECT_TRUE(f.EdColor->isEnabled());
        EXPECT_EQ(f.EdColor->palette().color(QPalette::Base), pal.color(QPalette::Base));
    }
}

TEST(FR_Controles, TheDuplexBoxIsSetWithoutItsClickHandler)
{
    Impresoras sistema({{"Laser planta"}, "Laser planta"});
    Form f;
    // The box starts unchecked, so setting it to true is a real change and would emit toggled once
    // if the signals were not held back.
    QSignalSpy toggled(f.EdDuplex, &QCheckBox::toggled);
    f.AControl(parametros(FR_Destino_Impresora, "", 0, true));
    EXPECT_TRUE(f.EdDuplex->isChecked());
    EXPECT_EQ(toggled.count(), 0);
}

TEST(FR_Controles, WhatIsShownReadsBackTheSame)
{
    Impresoras sistema({{"Laser planta", "Oficina"}, "Laser planta"});
    // The last two cases are not for the printer, yet printer, copies and duplex must still come
    // back: disabled controls are read like enabled ones. In the last, 5 copies and duplex survive
    // although the destination is the screen.
    const TFR_Parametros casos[] = {
        parametros(FR_Destino_Impresora, "Oficina", 2, true, dic_Color),
        parametros(FR_Destino_Impresora, "Laser planta", 999, false, dic_BN),
        parametros(FR_Destino_FicheroExcel, "Oficina", 0, false, dic_Gris),
        parametros(FR_Destino_Pantalla, "Laser planta", 5, true, dic_Gris),
    };
    for (const TFR_Parametros& p : casos) {
        SCOPED_TRACE(int(p.Destino));
        Form f;
        f.AControl(p);
        const TFR_Parametros r = f.DeControl();
        EXPECT_EQ(r.Destino, p.Destino);
        EXPECT_EQ(r.Impresora, p.Impresora);
        EXPECT_EQ(r.Color, p.Color);
        EXPECT_EQ(r.Copias, p.Copias);
        EXPECT_EQ(r.Duplex, p.Duplex);
    }
}

TEST(FR_Controles, TheProgramsOwnComboAndCheckBoxWorkAlike)
{
    Impresoras sistema({{"Laser planta", "Oficina"}, "Laser planta"});
    QWidget w;
    auto* destino = new talvex::TMyComboBox(&w);
    auto* impresora = new talvex::TMyComboBox(&w);
    auto* color = new talvex::TMyComboBox(&w);
    auto* duplex = new talvex::TMyCheckBox(&w);
    auto* copias = new QLineEdit(&w);
    w.show();
    // The two nulls are the labels, which the function accepts as absent.
    FR_Parametros_AControl(parametros(FR_Destino_Impresora, "Oficina", 4, true, dic_Color), destino, impresora,
                           nullptr, nullptr, duplex, copias, color);
    EXPECT_EQ(items(destino), kDestinos);
    EXPECT_EQ(items(color), (QStringList{"B/N", "Gris", "Color"}));
    EXPECT_TRUE(duplex->Checked());
    TFR_Parametros p;
    FR_Parametros_DeControl(p, destino, impresora, color, copias, duplex);
    EXPECT_EQ(p.Destino, FR_Destino_Impresora);
    EXPECT_EQ(p.Impresora, "Oficina");
    EXPECT_EQ(p.Color, dic_Color);
    EXPECT_EQ(p.Copias, 4);
    EXPECT_TRUE(p.Duplex);
}

TEST(FR_Controles, CopiesAreReadWithoutBlanksAndDots)
{
    Impresoras sistema({{"Laser planta"}, "Laser planta"});
    // Blanks and dots are removed before the conversion, so " 1 2 " reads as 12 and "1.000" as
    // 1000. Text that is no number gives 0, and so does 99999999999, which is beyond the
    // 2147483647 an int can hold. A minus sign is kept here; refusing -3 is left to the check.
    const std::pair<const char*, int> casos[] = {
        {"", 0}, {"7", 7}, {"1.000", 1000}, {"abc", 0}, {" 1 2 ", 12}, {"-3", -3}, {"99999999999", 0},
    };
    for (const auto& [texto, copias] : casos) {
        SCOPED_TRACE(texto);
        Form f;
        f.AControl(parametros(FR_Destino_Impresora));
        // Set after AControl, which writes the copies field itself and would overwrite the text.
        f.EdCopias->setText(QString::fromUtf8(texto));
        EXPECT_EQ(f.DeControl().Copias, copias);
    }
}

TEST(FR_Controles, ReadingBackClearsFirstAndReadsOnlyWhatIsGiven)
{
    Impresoras sistema({{"Laser planta"}, "Laser planta"});
    Form f;
    f.AControl(parametros(FR_Destino_Impresora, "Laser planta", 3, true, dic_Color));
    // Each field starts with something other than its cleared value, so whatever the read failed
    // to clear would be seen below.
    TFR_Parametros p = parametros(FR_Destino_FicheroPDF, "Otra", 9, true, dic_Color);

    // No destination combo: the cleared record.
    FR_Parametros_DeControl(p, nullptr, f.EdImpresora, f.EdColor, f.EdCopias, f.EdDuplex);
    // The other four controls hold values at this point, but without a destination none of them is
    // read.
    EXPECT_EQ(p.Destino, FR_Destino_Pantalla);
    EXPECT_EQ(p.Impresora, "");
    EXPECT_EQ(p.Color, dic_Unknow);
    EXPECT_EQ(p.Copias, 0);
    EXPECT_FALSE(p.Duplex);

    // No printer combo: neither copies nor duplex.
    FR_Parametros_DeControl(p, f.EdDestino, nullptr, f.EdColor, f.EdCopias, f.EdDuplex);
    EXPECT_EQ(p.Destino, FR_Destino_Impresora);
    EXPECT_EQ(p.Color, dic_Color);
    // The field shows 3 and the box is checked, yet both are skipped, as copies and duplex count
    // only along with a printer.
    EXPECT_EQ(p.Copias, 0);
    EXPECT_FALSE(p.Duplex);

    // Hidden copies and duplex read as 0 and false; no selection as nothing.
    f.EdCopias->hide();
    f.EdDuplex->hide();
    f.EdImpresora->setCurrentIndex(-1);
    f.EdColor->setCurrentIndex(-1);
    f.EdDestino->setCurrentIndex(-1);
    p = f.DeControl();
    // No row selected reads as the screen, the same destination the cleared record has.
    EXPECT_EQ(p.Destino, FR_Destino_Pantalla);
    EXPECT_EQ(p.Impresora, "");
    EXPECT_EQ(p.Color, dic_Unknow);
    EXPECT_EQ(p.Copias, 0);
    EXPECT_FALSE(p.Duplex);
}

TEST(FR_Controles, TheCheckStopsAtTheFirstWrongControl)
{
    Impresoras sistema({{"Laser planta"}, "Laser planta"});
    struct Caso {
        const char* nombre;
        TFR_Destino destino;
        // Spoils the form after it has been filled with valid values, so the fault is the only
        // difference from the first case.
        std::function<void(Form&)> cambia;
        const char* foco;   // the control that takes the focus; empty: passes
    };
    // Cases with two faults fix the order of the check. Without destination and colour the
    // destination is reported; without printer, or without colour, and with "abc" as copies, the
    // copies come last. An empty copies field passes and 999 is accepted, while "1.000" reads as
    // 1000 and is refused.
    const Caso casos[] = {
        {"todo bien", FR_Destino_Impresora, [](Form&) {}, ""},
        {"copias vacías", FR_Destino_Impresora, [](Form& f) { f.EdCopias->setText(""); }, ""},
        {"999", FR_Destino_Impresora, [](Form& f) { f.EdCopias->setText("999"); }, ""},
        {"sin destino", FR_Destino_Impresora,
         [](Form& f) {
             f.EdDestino->setCurrentIndex(-1);
             f.EdColor->setCurrentIndex(-1);
         },
         "EdDestino"},
        {"sin impresora", FR_Destino_Impresora,
         [](Form& f) {
             f.EdImpresora->setCurrentIndex(-1);
             f.EdCopias->setText("abc");
         },
         "EdImpresora"},
        {"sin color", FR_Destino_Impresora,
         [](Form& f) {
             f.EdColor->setCurrentIndex(-1);
             f.EdCopias->setText("abc");
         },
         "EdColor"},
        {"mil con punto", FR_Destino_Impresora, [](Form& f) { f.EdCopias->setText("1.000"); }, "EdCopias"},
        {"letras", FR_Destino_Impresora, [](Form& f) { f.EdCopias->setText("abc"); }, "EdCopias"},
        {"negativas", FR_Destino_Impresora, [](Form& f) { f.EdCopias->setText("-1"); }, "EdCopias"},
        // Not for the printer: the printer and the copies are not looked at.
        {"pantalla", FR_Destino_Pantalla,
         [](Form& f) {
             f.EdImpresora->setCurrentIndex(-1);
             f.EdCopias->setText("abc");
         },
         ""},
        {"pdf sin color", FR_Destino_FicheroPDF,
         [](Form& f) {
             // The missing printer is ignored for a file, so the colour is what gets reported.
             f.EdImpresora->setCurrentIndex(-1);
             f.EdColor->setCurrentIndex(-1);
         },
         "EdColor"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Form f;
        f.AControl(parametros(c.destino, "Laser planta", 1));
        // Starts from a known place: if the check refused without moving the focus, the cases that
        // expect another control would find EdDestino and fail.
        f.EdDestino->setFocus();
        c.cambia(f);
        QWidget* foco = f.Check();
        // A pass gives a null pointer and so an empty name, which equals the empty foco of the
        // table.
        EXPECT_EQ(foco ? foco->objectName() : QString(), QString::fromUtf8(c.foco));
    }
}

TEST(FR_Controles, SwitchingTheDestinationEnablesThePrinterControls)
{
    Impresoras sistema({{"Laser planta"}, "Laser planta"});
    Form f;
    f.AControl(parametros(FR_Destino_Impresora, "Laser planta", 2));
    const QPalette pal = QApplication::palette();
    // Goes to the printer twice, so the controls must come back after being disabled; -1 is no
    // selection and counts as not the printer.
    for (int d : {0, 1, 4, 1, -1}) {
        SCOPED_TRACE(d);
        f.EdDestino->setCurrentIndex(d);
        // The form connects nothing to the combo, so the change of row has no effect on the other
        // controls until this call.
        f.Enable();
        for (QWidget* w : f.DelImpresora())
            EXPECT_EQ(w->isEnabled(), d == 1) << w->objectName().toStdString();
        EXPECT_EQ(f.EdCopias->palette().color(QPalette::Base), pal.color(d == 1 ? QPalette::Base : QPalette::Button));
        EXPECT_TRUE(f.EdColor->isEnabled());
    }
    // On the screen a printer left unselected is no longer checked.
    f.EdDestino->setCurrentIndex(0);
    f.Enable();
    f.EdImpresora->setCurrentIndex(-1);
    // Passes because the colour is still selected: grey, the default of parametros.
    EXPECT_EQ(f.Check(), nullptr);
    // Null controls are skipped.
    EXPECT_NO_THROW(FR_Parametros_ControlEnable(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_NO_THROW(FR_Parametros_ControlCheck(nullptr, nullptr, nullptr, nullptr));
    EXPECT_NO_THROW(FR_Parametros_AControl(TFR_Parametros{}, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr));
}

} // namespace
