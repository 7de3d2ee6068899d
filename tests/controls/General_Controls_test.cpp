/*
 * Tests the functions that check, fill, read, recolour and bind form controls, and the data-aware
 * widgets that sit on database fields, by driving real Qt windows. A typical test lays out
 * controls, shows them through ShowActive, then sets text or sends key and mouse events and looks
 * at the value, the focus or the exception that comes out. Refused input surfaces as EAbort and a
 * wrong call as EParamError, so the two are caught separately. The data-aware tests share one
 * in-memory table, Customers, and follow a change from the widget into the field and back.
 * Expected texts use Spanish formats: "." groups thousands, "," marks decimals, and dates run
 * day/month/year.
 */
#include "ControlsTestSupport.h"

#include "controls/inputs/DbRichEditExt.h"
#include "controls/General_Controls.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_Labels.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyDbEdit.h"
#include "controls/grids/MyDbGrid.h"
#include "controls/grids/MyDbListBox.h"
#include "controls/inputs/MyDbRadioGroup.h"
#include "controls/inputs/MyPanel.h"
#include "controls/inputs/MyRadioButton.h"
#include "graphics/RtfText.h"
#include "foundation/general/General_Dates.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Numbers.h"
#include "platform/base/Exceptions.h"
#include "platform/base/TypedText.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolTip>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

using namespace talvex;
using namespace General;

namespace {

// In-memory table with a single posted record, rebuilt for each test that needs it. The members
// are constructed before the constructor body runs, and source comes after cds because it takes
// its address; keep that order. Tests declare it before their window, so the widgets are destroyed
// while the table still exists.
struct Customers {
    Customers()
    {
        // The sizes and values are relied on below: NOM's 10 becomes the edit's maximum length,
        // and TIPO's "P" has to match one of the radio values and list items.
        cds.FieldDefs().Add("COD", db::ftString, 6);
        cds.FieldDefs().Add("NOM", db::ftString, 10);
        cds.FieldDefs().Add("TIPO", db::ftString, 1);
        cds.FieldDefs().Add("NOTAS", db::ftMemo);
        cds.CreateDataSet();
        cds.Append();
        cds.FieldByName("COD")->SetAsString("C1");
        cds.FieldByName("NOM")->SetAsString("Ana");
        cds.FieldByName("TIPO")->SetAsString("P");
        // Posting leaves the record current and the table browsing, which is why later tests can
        // take dsEdit as proof that a widget started the edit.
        cds.Post();
    }
    db::TClientDataSet cds{"Clientes"};
    db::TDataSource source{&cds};
};

// The checks act on controls that the user could reach, and focus needs an active window, so tests
// call this before expecting an abort or a focus change. Processing the events lets the show and
// activation take effect before the next line. Widgets added to the window afterwards need their
// own show().
void ShowActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
}

// Gives the message of the EParamError thrown by f, or an empty string if nothing is thrown, so a
// missing error fails the comparison with the expected text. Other exceptions, EAbort included,
// pass through and fail the test.
QString ParamErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EParamError& e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(General_Controls, ValidationAbortsOnlyReachableControls)
{
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* edit = new QLineEdit(&w);
    layout->addWidget(edit);
    ShowActive(w);
    struct Case {
        const char* text;
        bool allowBlank;
        long long min, max;
        bool aborts;
    };
    // A range of 0, 0 sets no limit: "1.234" and "-5" both pass with it. With 1 to 10, "11" is
    // refused and " 7 " passes, its spaces ignored. Blank text with allowBlank still aborts for 1
    // to 10, a range without zero, but passes for 0, 0.
    const Case cases[] = {{"", true, 1, 10, true},   {"", false, 0, 0, true},   {"", true, 0, 0, false},
                          {"1.234", false, 0, 0, false}, {"12a", false, 0, 0, true}, {"11", false, 1, 10, true},
                          {" 7 ", false, 1, 10, false}, {"-5", false, 0, 0, false}};
    for (const Case& c : cases) {
        edit->setText(c.text);
        bool aborted = false;
        try {
            ControlAbortSiNo_Integer(edit, c.allowBlank, c.min, c.max);
        } catch (const EAbort&) {
            aborted = true;
        }
        EXPECT_EQ(aborted, c.aborts) << c.text;
    }
    edit->setText("");
    EXPECT_THROW(ControlAbortSiNo_String(edit), EAbort);
    // The box is still empty, but a read-only box can't be corrected by the user, so neither the
    // blank check nor Control_AbortIf with a true condition stops on it.
    edit->setReadOnly(true);
    EXPECT_NO_THROW(ControlAbortSiNo_String(edit));
    EXPECT_NO_THROW(Control_AbortIf(edit, true));
    edit->setReadOnly(false);
    // With this mask an empty QLineEdit still returns its separators, "//", from text(). The date
    // check has to count that as blank: refused when blanks are not allowed, accepted when they
    // are.
    edit->setInputMask("99/99/9999");
    edit->setText("");
    EXPECT_THROW(ControlAbortSiNo_Date(edit, false), EAbort);
    EXPECT_NO_THROW(ControlAbortSiNo_Date(edit, true));
    // Allowing blanks does not let a wrong date through: February has no day 31. The 29th passes
    // below because 2024 is a leap year.
    edit->setText("31/02/2024");
    EXPECT_THROW(ControlAbortSiNo_Date(edit, true), EAbort);
    edit->setText("29/02/2024");
    EXPECT_NO_THROW(ControlAbortSiNo_Date(edit, false));

    // Stands for a control type the checks don't handle. It lives on the stack with w as parent,
    // so it must be declared after w: it is then destroyed first and leaves its parent before w
    // deletes its children.
    QSpinBox spin(&w);
    EXPECT_EQ(ParamErrorOf([&] { ControlAbortSiNo_String(&spin); }),
              QStringLiteral("Error en parámetros de \"ControlAbortSiNo_String\". Parámetros: control '' con tipo no soportado"));
    spin.setObjectName("spin");
    EXPECT_TRUE(ParamErrorOf([&] { Control_GetWritable(&spin); }).endsWith("control 'spin' con tipo no soportado"));
    EXPECT_TRUE(ParamErrorOf([&] { ControlAbortSiNo_String(nullptr); }).endsWith("control = <nil>"));
}

// The checks say why, naming the box by its label; numbers as the boxes
// show them ("1.234,5" is a number, "1.000" a thousand).
TEST(General_Controls, ChecksSayWhyNamingTheBox)
{
    QWidget w;
    auto* layout = new QFormLayout(&w);
    auto* coste = new QLineEdit(&w);
    // The three boxes get their names in different ways: the label of the form row, a buddy label
    // whose "&" is dropped, and, for a row without a label, the accessible name. Until that last
    // one is set the label is empty.
    coste->setObjectName("EdCoste");
    layout->addRow("Coste:", coste);
    auto* fecha = new QLineEdit(&w);
    fecha->setObjectName("EdFecha");
    auto* lab = new QLabel("&Fecha", &w);
    lab->setBuddy(fecha);
    layout->addRow(lab, fecha);
    auto* otro = new QLineEdit(&w);
    otro->setObjectName("EdOtro");
    layout->addRow(otro);
    ShowActive(w);
    EXPECT_EQ(Control_Label(coste), QStringLiteral("Coste"));
    EXPECT_EQ(Control_Label(fecha), QStringLiteral("Fecha"));
    EXPECT_EQ(Control_Label(otro), QString());
    otro->setAccessibleName("Descuento");
    EXPECT_EQ(Control_Label(otro), QStringLiteral("Descuento"));

    // Runs a check and tells three results apart: an empty string if it passes, the tooltip's text
    // if it aborts with a reason, and "<silent>" if it aborts with no tooltip on screen.
    const auto motivo = [&](const std::function<void()>& f) {
        QToolTip::hideText();
        try {
            f();
        } catch (const EAbort&) {
            return QToolTip::isVisible() ? QToolTip::text() : QStringLiteral("<silent>");
        }
        return QString();
    };
    // The upper limit is inclusive, as "999,999" passes against 999.999. "1.234,5" reads as
    // 1234.5, so it passes under 9999 and fails under 999.999. Text that is no number gets a
    // different message from a number out of range, and blank text a third one.
    const struct {
        const char* Texto;
        double Max;
        const char* Motivo;
    } casos[] = {
        {"1.234,5", 9999, ""},
        {"999,999", 999.999, ""},
        {"1.000", 999.999, "«Coste» tiene que estar entre 0 y 999,999."},
        {"1.234,5", 999.999, "«Coste» tiene que estar entre 0 y 999,999."},
        {"1,2,3", 999.999, "«Coste»: escriba un número entre 0 y 999,999 («1,2,3» no lo es)."},
        {"", 999.999, "«Coste» no puede quedar vacío."},
    };
    for (const auto& k : casos) {
        coste->setText(k.Texto);
        EXPECT_EQ(motivo([&] { ControlAbortSiNo_Double(coste, false, 0, k.Max); }), QString::fromUtf8(k.Motivo))
            << k.Texto;
    }
    fecha->setText("31/02/2024");
    EXPECT_EQ(motivo([&] { ControlAbortSiNo_Date(fecha, true); }),
              QStringLiteral("«Fecha»: escriba una fecha como 31/12/2024 («31/02/2024» no lo es)."));
    // A two-digit year is accepted as a complete date.
    fecha->setText("15/06/99");
    EXPECT_EQ(motivo([&] { ControlAbortSiNo_Date(fecha, false); }), QString());
    otro->setText("1,5");
    EXPECT_EQ(motivo([&] { ControlAbortSiNo_Integer(otro, false, 0, 10); }),
              QStringLiteral("«Descuento»: escriba un número entero entre 0 y 10 («1,5» no lo es)."));
    otro->setText("1.000");
    EXPECT_EQ(motivo([&] { ControlAbortSiNo_Integer(otro, false, 0, 10); }),
              QStringLiteral("«Descuento» tiene que estar entre 0 y 10."));

    // A value put into a box narrower than it is shown whole, never cut to
    // what fits, and its check refuses it.
    coste->setMaxLength(4);
    // The third argument is the value shown as blank and the fourth asks for thousands marks,
    // hence "10000" and not "10.000". QLineEdit cuts a text set on it to its maximum length, so
    // with a limit of 4 a plain setText would leave "1000", a wrong value that passes the check.
    ControlDeValor_Integer(coste, 10000, 0, false);
    EXPECT_EQ(coste->text(), QStringLiteral("10000"));
    EXPECT_EQ(motivo([&] { ControlAbortSiNo_Integer(coste, false, 0, 9999); }),
              QStringLiteral("«Coste» tiene que estar entre 0 y 9.999."));
    ControlDeValor_Double(coste, 2, 12345.5, 0);
    EXPECT_EQ(coste->text(), QStringLiteral("12.345,50"));
    ControlDeValor_String(coste, QStringLiteral("ABCDEF"));
    EXPECT_EQ(coste->text(), QStringLiteral("ABCDEF"));

    // A group of options with none chosen says so on its first one.
    auto* si = new QRadioButton("Sí", &w);
    auto* no = new QRadioButton("No", &w);
    layout->addRow(si);
    layout->addRow(no);
    si->show();
    no->show();
    EXPECT_EQ(motivo([&] { ControlesAbortSiNo_ItemIndex({si, no}); }), QStringLiteral("Elija una de las opciones."));
    EXPECT_TRUE(si->hasFocus());
}

// "." is a thousands mark only between groups of three digits: a grouped
// number is read whole, anything else refused naming the box and its range;
// a box takes the grouped text of every number of its range, and the
// keypad's decimal key types the decimal comma in it.
TEST(General_Controls, GroupedNumbersAreReadWholeOrRefused)
{
    TForm w;
    auto* layout = new QFormLayout(&w);
    auto* linea = new QLineEdit(&w);
    linea->setObjectName("EdALinea");
    // The limit of 4 holds "9999" but not "9.999". Control_SetRange comes after it and has to
    // widen the box, as the length check further down confirms; its last argument is the number of
    // decimals.
    linea->setMaxLength(4);
    Control_SetRange(linea, 0, 9999, 0);
    layout->addRow("A linea", linea);
    auto* pagado = new QLineEdit(&w);
    pagado->setObjectName("EdPagado");
    Control_SetRange(pagado, 0, 9999999.999, 3);
    layout->addRow("Pagado", pagado);
    auto* texto = new QLineEdit(&w);
    texto->setObjectName("EdTexto");
    layout->addRow("Texto", texto);
    ShowActive(w);

    const auto motivo = [&](const std::function<void()>& f) {
        QToolTip::hideText();
        try {
            f();
        } catch (const EAbort&) {
            return QToolTip::isVisible() ? QToolTip::text() : QStringLiteral("<silent>");
        }
        return QString();
    };
    // Typed as the user types it: "1.000" whole, not "1.00" read as 100.
    EXPECT_GE(linea->maxLength(), 5);
    linea->setFocus();
    QTest::keyClicks(linea, "1.000");
    EXPECT_EQ(linea->text(), QStringLiteral("1.000"));
    long long n = 0;
    ControlAValor_Integer(linea, n, -1);
    EXPECT_EQ(n, 1000);
    EXPECT_EQ(motivo([&] { ControlAbortSiNo_Integer(linea, true, 0, 9999); }), QString());
    // One digit too many is seen, and refused with the range.
    linea->clear();
    // Six characters have to fit here. If the box stopped at five, "10.00" would remain and the
    // message would say that it is not a number instead of giving the range.
    QTest::keyClicks(linea, "10.000");
    EXPECT_EQ(motivo([&] { ControlAbortSiNo_Integer(linea, true, 0, 9999); }),
              QStringLiteral("«A linea» tiene que estar entre 0 y 9.999."));

    // Leido is what ControlAValor_Double must return, and -1 is the default passed to it. "12.5"
    // and "1.00" have one and two digits after the point, so they are refused and read as -1,
    // while "12.500,75" has a full group and reads as 12500.75.
    const struct {
        const char* Texto;
        const char* Motivo;
        double Leido;
    } casos[] = {
        {"12.5", "«Pagado»: escriba un número entre 0 y 9.999.999,999 («12.5» no lo es).", -1},
        {"1.00", "«Pagado»: escriba un número entre 0 y 9.999.999,999 («1.00» no lo es).", -1},
        {"12.500,75", "", 12500.75},
        {"1.234.567,5", "", 1234567.5},
    };
    for (const auto& k : casos) {
        pagado->setText(k.Texto);
        EXPECT_EQ(motivo([&] { ControlAbortSiNo_Double(pagado, true, 0, 9999999.999); }), QString::fromUtf8(k.Motivo))
            << k.Texto;
        // Starts at a value different from the default, so a call that left v untouched would not
        // pass for one that returned -1.
        double v = 0;
        ControlAValor_Double(pagado, v, 3, -1);
        EXPECT_DOUBLE_EQ(v, k.Leido) << k.Texto;
    }

    // The keypad's decimal key: the decimal comma in a number box, its "."
    // in any other.
    pagado->clear();
    // Typing 12, the keypad's point and 5 gives "12,5" here because pagado was given a range.
    // texto has none, so the same key keeps its point there.
    pagado->setFocus();
    QTest::keyClicks(pagado, "12");
    QTest::keyClick(pagado, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(pagado, "5");
    EXPECT_EQ(pagado->text(), QStringLiteral("12,5"));
    texto->setFocus();
    QTest::keyClick(texto, Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(texto->text(), QStringLiteral("."));

    // A box checked against a range its limit cannot hold is the form's
    // fault, said as such.
    texto->clear();
    texto->setMaxLength(4);
    // "9.999" takes five characters and the box holds four, so the call fails even though the box
    // is blank and blanks are allowed. With 999 as the maximum the longest text has three
    // characters and the same box is accepted.
    EXPECT_THROW(ControlAbortSiNo_Integer(texto, true, 0, 9999), EParamError);
    EXPECT_NO_THROW(ControlAbortSiNo_Integer(texto, true, 0, 999));
}

TEST(General_Controls, ReadingAndShowingValues)
{
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* edit = new QLineEdit(&w);
    auto* combo = new QComboBox(&w);
    auto* check = new TMyCheckBox(&w);
    layout->addWidget(edit);
    layout->addWidget(combo);
    layout->addWidget(check);
    ShowActive(w);

    // In the reading functions the last argument is the default, returned when the text can't be
    // read; the Double version takes the number of decimals before it.
    long long i = 0;
    double d = 0;
    edit->setText("1.234");
    ControlAValor_Integer(edit, i, -1);
    EXPECT_EQ(i, 1234);
    edit->setText("1.234,5");
    ControlAValor_Double(edit, d, 2, -1);
    EXPECT_DOUBLE_EQ(d, 1234.5);
    // A "." that groups no three digits is no number: the default.
    edit->setText("1.5");
    ControlAValor_Double(edit, d, -1, -1);
    EXPECT_DOUBLE_EQ(d, -1);
    edit->setText("abc");
    ControlAValor_Double(edit, d, 2, -1);
    EXPECT_DOUBLE_EQ(d, -1);
    // A hidden box is not read: the result is the default 7, not the 99 it contains.
    edit->hide();
    edit->setText("99");
    ControlAValor_Integer(edit, i, 7);
    EXPECT_EQ(i, 7);
    edit->show();

    // Zero is given as the blank value, so 1234567 appears grouped while 0 leaves the box empty.
    // The Double version compares with a tolerance: 1e-12 is also shown as blank.
    ControlDeValor_Integer(edit, 1234567, 0, true);
    EXPECT_EQ(edit->text(), "1.234.567");
    ControlDeValor_Integer(edit, 0, 0, true);
    EXPECT_EQ(edit->text(), "");
    ControlDeValor_Double(edit, 2, 1234.5, 0);
    EXPECT_EQ(edit->text(), "1.234,50");
    ControlDeValor_Double(edit, 2, 1e-12, 0);
    EXPECT_EQ(edit->text(), "");
    // Trailing spaces are dropped when a string is shown.
    ControlDeValor_String(edit, "Hola   ");
    EXPECT_EQ(edit->text(), "Hola");
    ControlDeValor_Date(edit, Date_Encode(2024, 3, 5), 0);
    EXPECT_EQ(edit->text(), "05/03/2024");
    TDateTime date = 0;
    ControlAValor_Date(edit, date, -1);
    EXPECT_DOUBLE_EQ(date, Date_Encode(2024, 3, 5));
    // A two-digit year by the one century rule (the INI reader's): 1999.
    edit->setText("15/06/99");
    ControlAValor_Date(edit, date, -1);
    // The expected year is computed from the current date, not written as a constant, because the
    // century given to a two-digit year depends on when the test runs.
    EXPECT_DOUBLE_EQ(date, Str_ToDate(QStringLiteral("15/06/99"), false));
    EXPECT_EQ(Date_Year(date), TypedText::CenturyYear(99, QDate::currentDate().year()));

    combo->addItems({"a", "b", "c"});
    // An index past the end is brought back to the last item, 7 becoming 2 among three items, and
    // a negative one clears the selection. Reading it then gives -1, not the default 9, because
    // the combo itself can be read and simply has nothing chosen.
    ControlDeValor_ItemIndex(combo, 7);
    EXPECT_EQ(combo->currentIndex(), 2);
    ControlDeValor_ItemIndex(combo, -5);
    EXPECT_EQ(combo->currentIndex(), -1);
    int index = 0;
    ControlAValor_ItemIndex(combo, index, 9);
    EXPECT_EQ(index, -1);

    int clicks = 0;
    // Setting the value from code must not fire OnClick, or filling a form would run its handlers;
    // the real mouse click further down must fire it once.
    check->SetOnClick([&] { ++clicks; });
    ControlDeValor_Boolean(check, true);
    EXPECT_TRUE(check->Checked());
    EXPECT_EQ(clicks, 0);
    bool b = false;
    ControlAValor_Boolean(check, b);
    EXPECT_TRUE(b);
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

// A group of four options checks the last enabled one up to the index, else
// the last enabled one after it; a hidden option is not enabled.
// A figure is shown by the program's one rounding (ties to even, as
// Float_Round); read back untouched it is the value shown, not the text's
// rounding of it; a text changed is read at the decimals asked for.
TEST(General_Controls, AValueShownComesBackUnchanged)
{
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* edit = new QLineEdit(&w);
    layout->addWidget(edit);
    ShowActive(w);
    // 0.03125, 2.5 and -1.125 are exact in binary, so they are true ties and go to the even digit:
    // 0,0312, 2 and -1,12. 2.675 is stored slightly below the tie and gives 2,67. The last row is
    // close enough to zero to appear blank.
    const struct {
        double Valor;
        int Decimales;
        const char* Texto;
    } casos[] = {{0.03125, 4, "0,0312"}, {0.03135, 4, "0,0314"}, {12.5549, 2, "12,55"}, {12.555, 2, "12,55"},
                 {2.675, 2, "2,67"},    {123456789012.345, 2, "123.456.789.012,35"},  {2.5, 0, "2"},
                 {3.5, 0, "4"},         {1234.5, 2, "1.234,50"}, {-1.125, 2, "-1,12"}, {1e-13, 2, ""}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.Texto);
        ControlDeValor_Double(edit, k.Decimales, k.Valor, 0);
        EXPECT_EQ(edit->text(), QString::fromUtf8(k.Texto));
        // Shown as the program rounds it.
        if (*k.Texto) {
            EXPECT_EQ(edit->text(), Float_FormatNumber(Float_Round(k.Valor, k.Decimales), 18, k.Decimales, true));
        }
        double leido = -1;
        ControlAValor_Double(edit, leido, k.Decimales, -1);
        // Compared exactly, with no tolerance: 12.5549 appears as "12,55" and must come back as
        // 12.5549. The same goes for the blank row, which returns 1e-13 and not the default -1.
        // Opening and saving a form therefore does not alter a figure nobody touched.
        EXPECT_EQ(leido, k.Valor);
    }
    ControlDeValor_Double(edit, 4, 0.03125, 0);
    double leido = 0;
    // This text differs from the one shown, "0,0312", so the number is read afresh and rounded to
    // 4 decimals. Being a tie it gives 0.0312, although the value originally shown was also
    // 0.03125.
    edit->setText(QStringLiteral("0,03125"));
    ControlAValor_Double(edit, leido, 4, -1);
    EXPECT_DOUBLE_EQ(leido, 0.0312);
    edit->setText(QStringLiteral("0,0313"));
    ControlAValor_Double(edit, leido, 4, -1);
    EXPECT_DOUBLE_EQ(leido, 0.0313);
    // Typed back as it was shown, it is the value shown again.
    edit->setText(QStringLiteral("0,0312"));
    ControlAValor_Double(edit, leido, 4, -1);
    // The value shown has outlived two other texts, so it is matched by comparing the text and is
    // not lost at the first change.
    EXPECT_EQ(leido, 0.03125);
}

TEST(General_Controls, GroupOfOptionsChecksTheLastEnabled)
{
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    std::vector<QWidget*> options;
    for (int i = 0; i < 4; ++i) {
        options.push_back(new QRadioButton(QString::number(i), &w));
        layout->addWidget(options.back());
    }
    // Each digit in off and hidden is the position of an option, so "01" means the first two. In
    // the row with "01" off and index 1, nothing is enabled up to 1, and of 2 and 3 the last is
    // taken: 3.
    struct Case {
        const char* off;      // disabled options
        const char* hidden;   // hidden options
        int index;
        int checked;          // -1: none
    };
    const Case cases[] = {
        {"", "", 2, 2},
        {"2", "", 2, 1},      // the one before
        {"01", "", 1, 3},     // none up to 1: the last after it, not the first
        {"0", "", 0, 3},
        {"01", "23", 1, -1},
        {"", "2", 2, 1},      // hidden counts as not enabled
        {"0", "12", 1, 3},
        {"", "", 4, -1},      // outside the group
        {"", "", -1, -1},
    };
    // The window has to be on screen, since a child of a hidden window does not count as visible
    // even after setVisible(true).
    w.show();
    for (const Case& c : cases) {
        for (int i = 0; i < 4; ++i) {
            options[i]->setEnabled(!QByteArray(c.off).contains(char('0' + i)));
            options[i]->setVisible(!QByteArray(c.hidden).contains(char('0' + i)));
        }
        // The same buttons serve all the rows, so a row expecting -1 also requires the earlier
        // choice to be cleared. Qt refuses to uncheck the checked button of an auto-exclusive
        // group with setChecked(false), so this takes more than a plain loop.
        ControlesDeValor_ItemIndex(options, c.index);
        int checked = -1;
        for (int i = 0; i < 4; ++i)
            if (static_cast<QRadioButton*>(options[i])->isChecked()) {
                EXPECT_EQ(checked, -1) << "only one is checked";
                checked = i;
            }
        EXPECT_EQ(checked, c.checked) << c.off << "/" << c.hidden << " index " << c.index;
    }
}

TEST(General_Controls, FocusOfRadioGroupsAndNestedPages)
{
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* a = new QRadioButton("A", &w);
    auto* b = new QRadioButton("B", &w);
    auto* c = new QLineEdit(&w);
    for (QWidget* x : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(c)})
        layout->addWidget(x);
    auto* outer = new QTabWidget(&w);
    layout->addWidget(outer);
    outer->addTab(new QWidget, "1");
    outer->addTab(new QWidget, "2");
    auto* inner = new QTabWidget;
    outer->addTab(inner, "3");
    inner->addTab(new QWidget, "x");
    auto* page = new QWidget;
    auto* deep = new QLineEdit(page);
    inner->addTab(page, "y");
    ShowActive(w);

    b->setChecked(true);
    // The checked option wins over the first one in the list, so the focus enters the group where
    // the current choice is.
    EXPECT_EQ(Control_GetFirstFocusable({a, b, c}), b);
    // Auto-exclusion has to go first, or Qt would ignore setChecked(false) on the checked button.
    // With nothing checked, the first option gets the focus.
    b->setAutoExclusive(false);
    b->setChecked(false);
    EXPECT_EQ(Control_GetFirstFocusable({a, c}), a);
    EXPECT_EQ(ParamErrorOf([&] { ControlesAbortSiNo_ItemIndex({}); }),
              QStringLiteral("Error en parámetros de \"ControlesAbortSiNo_ItemIndex\". Parámetros: controles=[]"));

    ControlesDeValor_ItemIndex({a, b}, 1);
    int index = -1;
    ControlesAValor_ItemIndex({a, b}, index, -1);
    EXPECT_EQ(index, 1);
    // With b disabled, index 1 can't be checked and the last enabled option before it, 0, takes
    // its place.
    b->setEnabled(false);
    ControlesDeValor_ItemIndex({a, b}, 1);
    ControlesAValor_ItemIndex({a, b}, index, -1);
    EXPECT_EQ(index, 0);

    // A single space counts as blank. The box sits on a page that is not current in either tab
    // widget, yet it is still checked, unlike a box hidden by itself: the abort brings forward
    // page 2 of the outer one and page 1 of the inner one, then focuses the box.
    deep->setText(" ");
    EXPECT_THROW(ControlAbortSiNo_String(deep), EAbort);
    EXPECT_EQ(outer->currentIndex(), 2);
    EXPECT_EQ(inner->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), deep);
}

TEST(General_Controls, ReadOnlyColoursAndBinding)
{
    Customers t;
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* grid = new TMyDbGrid(&w);
    auto* edit = new TMyDbEdit(&w);
    edit->setObjectName("edNom");
    layout->addWidget(grid);
    layout->addWidget(edit);
    ShowActive(w);

    // Despite the function's name, true makes the control writable and false makes it read-only.
    // The first colour is for the read-only state and the second for the writable one. A read-only
    // grid can still take the focus.
    Control_SetReadOnly(grid, true, Qt::lightGray, Qt::white);
    EXPECT_EQ(grid->TableEditMode(), tem_Edit);
    EXPECT_TRUE(Control_GetWritable(grid));
    Control_SetReadOnly(grid, false, Qt::lightGray, Qt::white);
    EXPECT_EQ(grid->TableEditMode(), tem_Show);
    EXPECT_FALSE(Control_GetWritable(grid));
    EXPECT_TRUE(Control_GetFocusable(grid));

    Control_SetReadOnly(edit, false, Qt::lightGray, Qt::white);
    EXPECT_TRUE(edit->ReadOnly());
    EXPECT_FALSE(Control_GetWritable(edit));
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(Qt::lightGray));
    Control_SetReadOnly(edit, true, Qt::lightGray, Qt::white);
    EXPECT_TRUE(Control_GetWritable(edit));
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(Qt::white));

    // The third argument decides what happens when the field can't be bound: true raises an error,
    // false leaves the present binding as it is. DataField therefore has to be set before the
    // source, and it must exist in the source's table. A null source unbinds without error.
    EXPECT_TRUE(ParamErrorOf([&] { Control_SetDataSource(edit, &t.source, true); }).endsWith("control 'edNom' sin DataField."));
    edit->SetDataField("NOM");
    Control_SetDataSource(edit, &t.source, true);
    EXPECT_EQ(edit->DataSource(), &t.source);
    EXPECT_EQ(edit->text(), "Ana");
    db::TClientDataSet other("Otra");
    other.FieldDefs().Add("X", db::ftString, 3);
    other.CreateDataSet();
    db::TDataSource otherSource(&other);
    Control_SetDataSource(edit, &otherSource, false);
    EXPECT_EQ(edit->DataSource(), &t.source);   // keeps its binding
    EXPECT_TRUE(ParamErrorOf([&] { Control_SetDataSource(edit, &otherSource, true); })
                    .endsWith("control 'edNom' con DataField inexistente."));
    Control_SetDataSource(edit, nullptr, true);
    EXPECT_EQ(edit->DataSource(), nullptr);
    Control_SetDataSource(grid, &t.source, true);
    EXPECT_EQ(grid->DataSource(), &t.source);
}

// The colour reaches the screen: a plain QFrame fills its background, the
// program's panel (painting itself) takes it as its own colour.
TEST(General_Controls, ParentPanelColourShowsOnThePanel)
{
    QWidget w;
    auto* frame = new QFrame(&w);
    auto* panel = new TMyPanel(&w);
    // Without a gradient the panel is painted in one flat colour, so single pixels can be compared
    // with it.
    panel->SetGradientType(mpgtNone);
    for (QWidget* p : {static_cast<QWidget*>(frame), static_cast<QWidget*>(panel)}) {
        SCOPED_TRACE(p->metaObject()->className());
        auto* l = new QVBoxLayout(p);
        // The margin keeps the child off the corners: at 120 by 60, the pixels read are (0, 0) and
        // (119, 59), which belong to the parent. Using two colours in turn shows that the second
        // replaces the first.
        l->setContentsMargins(2, 2, 2, 2);
        auto* grid = new QLineEdit(p);
        l->addWidget(grid);
        p->resize(120, 60);
        for (const QColor c : {QColor(Qt::black), QColor(Qt::yellow)}) {
            Control_SetParentPanelColor(grid, c);
            EXPECT_EQ(p->palette().color(QPalette::Window), c);
            const QImage imagen = p->grab().toImage();
            EXPECT_EQ(imagen.pixelColor(0, 0), c);
            EXPECT_EQ(imagen.pixelColor(119, 59), c);
        }
    }
}

TEST(DataAwareControls, EditShowsEntersAndRefusesThroughTheField)
{
    Customers t;
    // The mask turns typed letters into capitals, so "xavier" reaches the validator as "XAVIER"
    // and its test for a capital "X" applies.
    t.cds.FieldByName("NOM")->SetEditMask(">");
    // Brackets appear only in the display text, which makes it visible whether the edit is showing
    // the field or letting the user enter it.
    t.cds.FieldByName("NOM")->SetOnGetText([](db::TField* f, QString& text, bool display) {
        text = display ? QStringLiteral("[") + f->AsString() + QStringLiteral("]") : f->AsString();
    });
    t.cds.FieldByName("NOM")->SetOnValidate([](db::TField* f) {
        if (f->AsString().startsWith(QLatin1Char('X')))
            throw EMessageAbort(QStringLiteral("Nombre no válido"));
    });
    test::DialogScope scope;
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* edit = new TMyDbEdit(&w);
    auto* other = new QLineEdit(&w);
    auto* radios = new TDBRadioGroup(&w);
    layout->addWidget(edit);
    layout->addWidget(other);
    layout->addWidget(radios);
    radios->SetItems({"Particular", "Empresa"});
    radios->SetValues({"P", "E"});
    radios->SetDataField("TIPO");
    radios->SetDataSource(&t.source);
    edit->SetDataField("NOM");
    edit->SetDataSource(&t.source);
    EXPECT_EQ(edit->text(), "[Ana]");   // display text
    EXPECT_EQ(edit->maxLength(), 10);
    ShowActive(w);
    EXPECT_EQ(radios->ItemIndex(), 0);

    edit->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(edit->text(), "Ana");     // entry text
    edit->selectAll();
    QTest::keyClicks(edit, "xavier");
    EXPECT_EQ(edit->text(), "XAVIER");
    EXPECT_EQ(t.cds.State(), db::dsEdit);
    // Leaving the box writes its text to the field, where OnValidate throws. The message is
    // reported once and the focus is kept, so the user can't move on with a refused name.
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), edit);   // refused: the focus stays
    EXPECT_EQ(scope.Reporter->messages, QStringList{"Nombre no válido"});
    edit->selectAll();
    QTest::keyClicks(edit, "luisa");
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), other);
    EXPECT_EQ(t.cds.FieldByName("NOM")->AsString(), "LUISA");
    EXPECT_EQ(edit->text(), "[LUISA]");

    // The dataset is still in edit from the typing, so the click changes TIPO and Post stores both
    // fields. The later change made directly on the field moves the group to "P", and Cancel takes
    // it back to "E".
    radios->Button(1)->click();
    t.cds.Post();
    EXPECT_EQ(t.cds.FieldByName("TIPO")->AsString(), "E");
    t.cds.Edit();
    t.cds.FieldByName("TIPO")->SetAsString("P");
    EXPECT_EQ(radios->ItemIndex(), 0);
    t.cds.Cancel();
    EXPECT_EQ(radios->ItemIndex(), 1);
}

TEST(DataAwareControls, RichEditorStoresRtfAndFollowsTheRules)
{
    Customers t;
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* rich = new TDbRichEditExt(&w);
    layout->addWidget(rich);
    rich->SetDataField("NOTAS");
    rich->SetDataSource(&t.source);
    ShowActive(w);

    // Browsing: only the always-on buttons, plus Print with AutoDisplay.
    EXPECT_TRUE(rich->ActionEnabled(rebPaste));
    EXPECT_TRUE(rich->ActionEnabled(rebPrint));
    EXPECT_FALSE(rich->ActionEnabled(rebFontBold));
    EXPECT_FALSE(rich->ActionEnabled(rebSave));   // CanSave off
    EXPECT_FALSE(rich->Button(rebFontBold)->isEnabled());
    EXPECT_EQ(rich->Button(rebInsPicture), nullptr);
    // RunAction applies the same rule as the buttons: a disabled action does nothing and returns
    // false.
    EXPECT_FALSE(rich->RunAction(rebFontBold));

    t.cds.Edit();
    EXPECT_TRUE(rich->ActionEnabled(rebFontBold));
    rich->Editor()->setFocus();
    QTest::keyClicks(rich->Editor(), "Nota ");
    QTest::keyClick(rich->Editor(), Qt::Key_N, Qt::ControlModifier);   // bold
    QTest::keyClicks(rich->Editor(), "importante");
    EXPECT_TRUE(rich->Button(rebFontBold)->isChecked());
    t.cds.Post();
    const QByteArray stored = t.cds.FieldByName("NOTAS")->AsString().toLatin1();
    ASSERT_TRUE(Rtf::IsRtf(stored));
    QTextDocument back;
    Rtf::Read(stored, back);
    EXPECT_EQ(back.toPlainText(), "Nota importante");
    QTextCursor c = back.find("importante");
    // A cursor reports the format of the character before it. At the start of the match that would
    // be the plain space, so it moves one character into the bold word.
    c.setPosition(c.selectionStart() + 1);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);

    rich->SetVisibleBtns(0);
    EXPECT_EQ(rich->Button(rebFontBold), nullptr);
    t.cds.Edit();
    // The picture group is skipped when the text is loaded, leaving just "Otra" in the editor.
    t.cds.FieldByName("NOTAS")->SetAsString("{\\rtf1 {\\pict 0102}Otra}");
    EXPECT_EQ(rich->Editor()->toPlainText(), "Otra");
    t.cds.Cancel();
}

TEST(DataAwareControls, RichEditorColourButtonFollowsTheText)
{
    Customers t;
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* rich = new TDbRichEditExt(&w);
    layout->addWidget(rich);
    rich->SetDataField("NOTAS");
    rich->SetDataSource(&t.source);
    ShowActive(w);
    t.cds.Edit();
    QTextEdit* ed = rich->Editor();
    ed->setPlainText("rojo normal");
    // Selects from one position to another, or just places the cursor when both are equal.
    // Positions 0 to 4 cover "rojo", and 8 falls inside "normal".
    auto moveTo = [&](int from, int to) {
        QTextCursor c = ed->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        ed->setTextCursor(c);
    };
    moveTo(0, 4);
    ASSERT_TRUE(rich->RunAction(rebFontColor, QColor(255, 0, 0)));
    auto checked = [&] {
        for (QAction* a : rich->Button(rebFontColor)->menu()->actions())
            if (a->isChecked())
                return a->text();
        return QString();
    };
    // Reads a pixel near the bottom of the 16 by 16 icon, where the button shows the current
    // colour.
    auto bar = [&] { return rich->Button(rebFontColor)->icon().pixmap(16, 16).toImage().pixelColor(8, 14); };

    moveTo(2, 2);
    EXPECT_EQ(checked(), "Rojo");
    EXPECT_EQ(bar(), QColor(255, 0, 0));
    // The cache key identifies the icon's contents, so an equal key after moving within the red
    // word means that the image was not built again.
    const qint64 shown = rich->Button(rebFontColor)->icon().cacheKey();
    moveTo(3, 3);   // the same colour: the image stays
    EXPECT_EQ(rich->Button(rebFontColor)->icon().cacheKey(), shown);
    moveTo(8, 8);
    EXPECT_EQ(checked(), "Por defecto");
    EXPECT_NE(bar(), QColor(255, 0, 0));
    t.cds.Cancel();
}

TEST(DataAwareControls, ListBoxAndMemoFollowTheirFields)
{
    Customers t;
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* list = new TDBListBox(&w);
    auto* memo = new TDBMemo(&w);
    layout->addWidget(list);
    layout->addWidget(memo);
    // The order matters: TIPO holds "P", so the list must start on row 1, and choosing row 0
    // writes "E".
    list->addItems({"E", "P"});
    list->SetDataField("TIPO");
    list->SetDataSource(&t.source);
    memo->SetDataField("NOTAS");
    memo->SetDataSource(&t.source);
    memo->SetMaxLength(8);
    ShowActive(w);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_NO_THROW(ControlAbortSiNo_ItemIndex(list));
    // Changing the row is enough to put the dataset into edit.
    list->setCurrentRow(0);
    EXPECT_EQ(t.cds.State(), db::dsEdit);
    EXPECT_EQ(list->currentRow(), 0);

    memo->setFocus();
    QTest::keyClicks(memo, "Notas largas");
    // Typing stops at the eighth character, counting the space: "Notas la".
    EXPECT_EQ(memo->toPlainText(), "Notas la");
    t.cds.Post();
    EXPECT_EQ(t.cds.FieldByName("TIPO")->AsString(), "E");
    EXPECT_EQ(t.cds.FieldByName("NOTAS")->AsString(), "Notas la");

    Control_SetReadOnly(memo, false, Qt::lightGray, Qt::white);
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_FALSE(Control_GetWritable(memo));
    Control_SetReadOnly(list, false, Qt::lightGray, Qt::white);
    // With the list read-only the new row is undone: the field still holds "E", so row 0 returns
    // and the dataset stays in browse.
    list->setCurrentRow(1);
    EXPECT_EQ(list->currentRow(), 0);   // read-only: the field's item again
    EXPECT_EQ(t.cds.State(), db::dsBrowse);
}

TEST(DataAwareControls, RichEditorLoadsAndSavesRtfFiles)
{
    using talvex::test::DialogScope;
    using talvex::test::Find;
    Customers t;
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* rich = new TDbRichEditExt(&w);
    layout->addWidget(rich);
    rich->SetDataField("NOTAS");
    rich->SetDataSource(&t.source);
    // Saving is off unless enabled, and rebSave would otherwise stay disabled.
    rich->SetCanSave(true);
    ShowActive(w);
    QTemporaryDir dir;
    rich->SetCarpetaUnica(dir.path());
    {
        // The inner block closes the file, and so flushes it to disk, before the editor loads it.
        // The escape \'f1 is the ñ of "mañana".
        QFile f(dir.filePath("NOTA.RTF"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1\\ansi Entrega en obra: ma\\'f1ana}");
    }

    // Load: the chosen file goes into the field as it is and the editor shows it.
    t.cds.Edit();
    {
        DialogScope scope;
        // The dialog is modal, so its handler has to be queued before RunAction opens it. Return
        // accepts the file already set by SetFichero.
        scope.Then([](TForm& f) { QTest::keyClick(&f, Qt::Key_Return); });
        rich->SetFichero(dir.filePath("NOTA.RTF"));
        EXPECT_TRUE(rich->RunAction(rebLoad));
    }
    EXPECT_EQ(t.cds.FieldByName("NOTAS")->AsString(), QStringLiteral("{\\rtf1\\ansi Entrega en obra: ma\\'f1ana}"));
    EXPECT_EQ(rich->Editor()->toPlainText(), QStringLiteral("Entrega en obra: mañana"));
    t.cds.Post();

    // Save with a fixed folder writes the field's stored bytes.
    {
        DialogScope scope;
        scope.Then([](TForm& f) {
            // The name is typed without an extension and the file is then expected as copia.rtf.
            Find<QLineEdit>(f, "Edit_File")->setText("copia");
            QTest::mouseClick(Find<TMyButton>(f, "Button_Guardar"), Qt::LeftButton);
        });
        rich->SetFichero(dir.filePath("copia.rtf"));
        EXPECT_TRUE(rich->RunAction(rebSave));
    }
    QFile saved(dir.filePath("copia.rtf"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Comparing the bytes with the loaded text shows that saving does not write a new RTF
    // generated from the editor, which could differ in its codes while reading the same.
    EXPECT_EQ(saved.readAll(), QByteArray("{\\rtf1\\ansi Entrega en obra: ma\\'f1ana}"));
}
