// Filter texts: the grammar, the checks by kind of value, format strings,
// the normalised form and the checks that stop the operation.
#include "store/Filtros.h"
#include "foundation/general/General_Dates.h"
#include "platform/base/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// The items column matters as much as the kind: both ftitVacio and ftitError expect an empty list,
// so a caller can tell "no filter" from "bad filter" only by the kind.
struct GrammarCase {
    const char* text;
    TFiltros_TextoItemsTipo kind;
    QStringList items;
};

TEST(FiltrosTextoItems, GrammarTable)
{
    // Only two dots together make a range, so "1.5..2.5" keeps its decimal points, and the first
    // pair found wins: "A...B" gives "A" and ".B". One trailing comma is forgiven ("A,"), but an
    // empty item anywhere else is an error. A line break inside a text counts as a space, which is
    // why "A1\r\nB7" is one item and not two.
    const GrammarCase cases[] = {
        {"", ftitVacio, {}},
        {"   ", ftitVacio, {}},
        {"\r\n \r\n", ftitVacio, {}},
        {"..", ftitError, {}},
        {" .. ", ftitError, {}},
        {"A ..", ftitRangoDe, {"A"}},
        {".. B", ftitRangoA, {"B"}},
        {"A1 .. C3", ftitRangoDeA, {"A1", "C3"}},
        {"A1..C3", ftitRangoDeA, {"A1", "C3"}},
        {"A, B", ftitVarios, {"A", "B"}},
        {"A,", ftitVarios, {"A"}},
        {"A", ftitVarios, {"A"}},
        {",A", ftitError, {}},
        {",", ftitError, {}},
        {"A,,B", ftitError, {}},
        {"A, ,B", ftitError, {}},
        {"A,B,,", ftitError, {}},
        {"A..B..C", ftitError, {}},
        {"A,B..C", ftitError, {}},
        {"A..B,C", ftitError, {}},
        {"1.5..2.5", ftitRangoDeA, {"1.5", "2.5"}},
        {"..5", ftitRangoA, {"5"}},
        {"5..", ftitRangoDe, {"5"}},
        {"AB 12, C", ftitVarios, {"AB 12", "C"}},
        {"A1\r\nB7", ftitVarios, {"A1 B7"}},
        {"A...B", ftitRangoDeA, {"A", ".B"}},
        {"\tA1 , B7\t", ftitVarios, {"A1", "B7"}},
        // Quotes, apostrophes, operators and parentheses are plain characters.
        {"O'NEIL, A\"B, X.AND.Y, P)Q", ftitVarios, {"O'NEIL", "A\"B", "X.AND.Y", "P)Q"}},
    };
    for (const GrammarCase& c : cases) {
        // The list starts with a leftover value, so the comparison below also proves that
        // TextoItems replaces what it is given, even when the text is empty or refused.
        QStringList items{"stale"};
        EXPECT_EQ(Filtros::TextoItems(QString::fromUtf8(c.text), items), c.kind) << c.text;
        EXPECT_EQ(items, c.items) << c.text;
    }
}

TEST(FiltrosItems, StringChecks)
{
    struct Case {
        const char* text;
        int padLen;
        TFiltros_TextoItemsTipo kind;
    };
    // A padLen of 0 sets no limit on length. Otherwise each item is measured, open range ends
    // included: "ABCDE.." fails with 4, while "..ABCDE" passes with 5. A range has to rise
    // strictly, so "B..B" is refused just like "C..B", and a repeated value in a list is refused
    // even when the two are not neighbours ("A, B, A").
    const Case cases[] = {
        {"B..B", 0, ftitError},      {"C..B", 0, ftitError},   {"B..C", 0, ftitRangoDeA},
        {"A, B, A", 0, ftitError},   {"A, B", 0, ftitVarios},  {"ABCDE", 4, ftitError},
        {"ABCD", 4, ftitVarios},     {"ABCDE..", 4, ftitError}, {"..ABCDE", 5, ftitRangoA},
        {"A ..", 0, ftitRangoDe},    {"", 3, ftitVacio},
    };
    for (const Case& c : cases) {
        TFiltros_Strings items{"stale"};
        const auto kind = Filtros::Items_String(QString::fromUtf8(c.text), items, c.padLen);
        EXPECT_EQ(kind, c.kind) << c.text;
        // On success only the kind is compared here; the content of the list is covered by the
        // grammar table.
        if (kind == ftitError) {
            EXPECT_TRUE(items.isEmpty()) << c.text;
        }
    }
}

TEST(FiltrosItems, DoubleChecks)
{
    struct Case {
        const char* text;
        double min, max;
        TFiltros_TextoItemsTipo kind;
        QVector<double> items;
    };
    // With min and max both 0 there are no bounds, so "-1e2, +3" gives -100 and 3. One nonzero
    // bound is enough to turn the check on: 7 with min 5 and max 0 is refused. Bounds are
    // inclusive, as "1..10" within 1 and 10 shows. Repeats are found by value and not by spelling,
    // so "2, 2.0" fails.
    const Case cases[] = {
        {"1.5..2.5", 0, 0, ftitRangoDeA, {1.5, 2.5}},
        {"2..2", 0, 0, ftitError, {}},
        {"3..2", 0, 0, ftitError, {}},
        {"2, 2.0", 0, 0, ftitError, {}},
        {"-1e2, +3", 0, 0, ftitVarios, {-100, 3}},
        {"abc", 0, 0, ftitError, {}},
        {"1 5", 0, 0, ftitError, {}},
        {"inf", 0, 0, ftitError, {}},
        {"nan", 0, 0, ftitError, {}},
        {"0", 1, 10, ftitError, {}},
        {"11", 1, 10, ftitError, {}},
        {"1..10", 1, 10, ftitRangoDeA, {1, 10}},
        {"7", 5, 0, ftitError, {}},
        {"..5", 0, 0, ftitRangoA, {5}},
    };
    for (const Case& c : cases) {
        // The braces make a list of one element, 99, not a list of 99 elements. It must be gone
        // after the call, whatever the result.
        TFiltros_Doubles items{99};
        EXPECT_EQ(Filtros::Items_Double(QString::fromUtf8(c.text), items, c.min, c.max), c.kind) << c.text;
        EXPECT_EQ(items, c.items) << c.text;
    }
}

TEST(FiltrosItems, DateChecks)
{
    const General::TDateTime jan1 = General::Date_Encode(2024, 1, 1);
    const General::TDateTime dec31 = General::Date_Encode(2024, 12, 31);
    // One list serves all the calls below, so each result has to replace the one before it. The
    // isEmpty check after the first refused range shows that the two dates read just before were
    // dropped.
    TFiltros_Dates items;
    EXPECT_EQ(Filtros::Items_Date("01/01/2024..31/12/2024", items), ftitRangoDeA);
    EXPECT_EQ(items, (TFiltros_Dates{jan1, dec31}));
    EXPECT_EQ(Filtros::Items_Date("01/01/2024..01/01/2024", items), ftitError);
    EXPECT_TRUE(items.isEmpty());
    EXPECT_EQ(Filtros::Items_Date("31/12/2024..01/01/2024", items), ftitError);
    EXPECT_EQ(Filtros::Items_Date("01/01/2024, 01/01/2024", items), ftitError);
    // The shape is right but February has no day 31, so the calendar is checked too. The next line
    // has a real date in an order of parts that is not accepted.
    EXPECT_EQ(Filtros::Items_Date("31/02/2024", items), ftitError);
    EXPECT_EQ(Filtros::Items_Date("2024-01-01", items), ftitError);
    EXPECT_EQ(Filtros::Items_Date(".. 31/12/2024", items), ftitRangoA);
    EXPECT_EQ(items, (TFiltros_Dates{dec31}));
}

TEST(FiltrosFormato, FormatStrings)
{
    TFiltros_FormatoItems items;
    ASSERT_TRUE(Filtros::Formato_Items(" C010.N002 ", items));
    // This has to be an ASSERT: with fewer than two groups the indexing below would run past the
    // end of the list.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].Tipo, ffitCaracter);
    EXPECT_EQ(items[0].PadLen, 10);
    EXPECT_EQ(items[0].Separador, ".");
    EXPECT_EQ(items[1].Tipo, ffitNumeroPadded);
    EXPECT_EQ(items[1].PadLen, 2);
    EXPECT_EQ(items[1].Separador, "");

    ASSERT_TRUE(Filtros::Formato_Items("Z999-C001;", items)); // the last group's extra character is ignored
    EXPECT_EQ(items[0].Tipo, ffitNumeroZeroed);
    EXPECT_EQ(items[0].PadLen, 999);
    EXPECT_EQ(items[1].Separador, "");

    // The widths must be three digits and above zero, which rules out "C01", "C010.N0" and "C000".
    // A comma or a space cannot separate groups. The list still holds the two groups of the good
    // format above on the first pass, so the isEmpty check shows that a refused format clears it.
    for (const char* bad : {"C010,N002", "X010", "C000", "C01", "C0A0.N002", "C010 N002", "", "C010.N0"}) {
        EXPECT_FALSE(Filtros::Formato_Items(bad, items)) << bad;
        EXPECT_TRUE(items.isEmpty()) << bad;
    }
}

TEST(FiltrosFormato, Splitting)
{
    TFiltros_FormatoItems f;
    ASSERT_TRUE(Filtros::Formato_Items("C010.N002", f));
    struct Case {
        const char* value;
        bool ok;
        QStringList parts;
    };
    // A value may stop before the format does: "2024/00017" gives one part and an empty value
    // gives none, both accepted. A separator with nothing after it adds no empty part. An empty
    // first part followed by another is refused, as in ".5". Spaces around each part are trimmed
    // before the checks, and widths are those of the format: "2024/000170" has 11 characters
    // against the 10 of C010.
    const Case cases[] = {
        {"2024/00017.2", true, {"2024/00017", "2"}},
        {"2024/00017", true, {"2024/00017"}},
        {" 2024/00017 . -2 ", true, {"2024/00017", "-2"}},
        {"2024/00017.", true, {"2024/00017"}},
        {"", true, {}},
        {"2024/00017.x", false, {}},
        {"2024/000170.1", false, {}},
        {"2024/00017.123", false, {}},
        {".5", false, {}},
        {"2024/00017.1.2", false, {}}, // the last part takes the rest: "1.2" is not whole
    };
    for (const Case& c : cases) {
        QStringList parts{"stale"};
        EXPECT_EQ(Filtros::Formato_Partes(c.value, f, parts), c.ok) << c.value;
        EXPECT_EQ(parts, c.parts) << c.value;
    }
    QStringList parts;
    // With no groups in the format there is nothing to check or split, so any value passes and
    // yields no parts.
    EXPECT_TRUE(Filtros::Formato_Partes("anything", {}, parts));
    EXPECT_TRUE(parts.isEmpty());
}

TEST(FiltrosItems, StringFormateadoChecks)
{
    TFiltros_Strings items;
    EXPECT_EQ(Filtros::Items_StringFormateado("2024/00017.2, 2024/00018", items, "C010.N002"), ftitVarios);
    EXPECT_EQ(items.size(), 2);
    EXPECT_EQ(Filtros::Items_StringFormateado("2024/00017.x", items, "C010.N002"), ftitError);
    EXPECT_TRUE(items.isEmpty());
    // "B" and "A" each fit the format; what fails is the order. The rules on ranges and repeats
    // hold on top of the format check.
    EXPECT_EQ(Filtros::Items_StringFormateado("B..A", items, "C010.N002"), ftitError);
    EXPECT_EQ(Filtros::Items_StringFormateado("A, A", items, "C010.N002"), ftitError);
    // An invalid or empty format accepts every value.
    EXPECT_EQ(Filtros::Items_StringFormateado("2024/000170.x", items, "C010,N002"), ftitVarios);
    EXPECT_EQ(Filtros::Items_StringFormateado("2024/000170.x", items, ""), ftitVarios);
}

// Why each kind refuses a text, and "" exactly when its check takes it: the
// reason names the first item that fails, else the order or the grammar.
TEST(FiltrosMotivos, EveryKindSaysWhy)
{
    // The reasons contain accents and angle quotes, so every literal goes through UTF-8 before it
    // is compared.
    const auto u = [](const char* t) { return QString::fromUtf8(t); };
    const QString gramatica = u("escriba un valor, varios separados por comas o un rango «desde .. hasta».");
    // A nullptr reason stands for the general grammar message, kept apart from "", which means
    // accepted. In the repeated date, "1/1/2024" and "01/01/2024" are the same day, so they clash
    // although the texts differ, and the reason quotes the second one as it was typed.
    const struct {
        const char* Texto;
        const char* Motivo;   // "" when taken
    } fechas[] = {
        {"01/01/2024 .. 31/12/2024", ""},
        {"", ""},
        {"31/02/2024", "«31/02/2024» no es una fecha (escriba una fecha como 31/12/2024)."},
        {"01/01/2024, HOY", "«HOY» no es una fecha (escriba una fecha como 31/12/2024)."},
        {"02/01/2024 .. 01/01/2024", "el rango «02/01/2024 .. 01/01/2024» tiene que ir de menor a mayor."},
        {"01/01/2024, 1/1/2024", "el valor «1/1/2024» está repetido."},
        {"01/01/2024 .. .. 02/01/2024", nullptr},
    };
    for (const auto& c : fechas) {
        SCOPED_TRACE(c.Texto);
        const QString motivo = Filtros::Motivo_Date(u(c.Texto));
        TFiltros_Dates items;
        // Ties the two functions together: if Motivo_Date and Items_Date ever disagreed, a text
        // could be refused without a reason, or accepted with one.
        EXPECT_EQ(motivo.isEmpty(), Filtros::Items_Date(u(c.Texto), items) != ftitError);
        EXPECT_EQ(motivo, c.Motivo ? u(c.Motivo) : gramatica);
    }
    const QString forma = u("hasta 10 caracteres, «.» y un número de hasta 2 cifras.");
    // Rows whose reason ends in "filtro: " are completed in the loop with the description of
    // C010.N002. The rows with another format spell out their own, and Z001 also checks the
    // singular "1 cifra".
    const struct {
        const char* Formato;
        const char* Texto;
        const char* Motivo;
    } formateados[] = {
        {"C010.N002", "P0001.2 .. P0003", ""},
        {"C010.N002", "P0001.X", "«P0001.X» no tiene la forma del filtro: "},
        {"C010.N002", "P0001.123", "«P0001.123» no tiene la forma del filtro: "},
        {"C010.N002", "ABCDEFGHIJK", "«ABCDEFGHIJK» no tiene la forma del filtro: "},
        {"C010.N002", "P2 .. P1", "el rango «P2 .. P1» tiene que ir de menor a mayor."},
        {"C010.N002", "P1, P1", "el valor «P1» está repetido."},
        {"C004", "ABCDE", "«ABCDE» no tiene la forma del filtro: hasta 4 caracteres."},
        {"Z001", "A", "«A» no tiene la forma del filtro: un número de hasta 1 cifra."},
    };
    for (const auto& c : formateados) {
        SCOPED_TRACE(c.Texto);
        const QString motivo = Filtros::Motivo_StringFormateado(u(c.Texto), u(c.Formato));
        TFiltros_Strings items;
        EXPECT_EQ(motivo.isEmpty(), Filtros::Items_StringFormateado(u(c.Texto), items, u(c.Formato)) != ftitError);
        QString esperado = u(c.Motivo);
        if (esperado.endsWith(u("filtro: ")))
            esperado += forma;
        EXPECT_EQ(motivo, esperado);
    }
    // The two kinds told before keep their reasons.
    EXPECT_EQ(Filtros::Motivo_String(u("ABCDE"), 4), u("«ABCDE» tiene más de 4 caracteres."));
    EXPECT_EQ(Filtros::Motivo_String(u("A, A"), 4), u("el valor «A» está repetido."));
    EXPECT_EQ(Filtros::Motivo_Double(u("5 .. 5"), 0, 0), u("el rango «5 .. 5» tiene que ir de menor a mayor."));
    EXPECT_EQ(Filtros::Motivo_Double(u("1000"), 0, 999.99), u("«1000» tiene que estar entre 0 y 999.99."));
    // The comma separates values, so "1,5" is the list 1 and 5 rather than one and a half, and
    // there is nothing to refuse.
    EXPECT_EQ(Filtros::Motivo_Double(u("1,5"), 0, 0), u(""));
}

TEST(FiltrosNormaliza, Forms)
{
    // The second argument chooses the compact form. With false, a comma gets a space after it and
    // the dots get one on each side, which leaves a trailing space when the range is open at the
    // end ("A1 .. ").
    EXPECT_EQ(Filtros::NormalizaTexto("A1,B7 ..C3", true), "A1,B7..C3");
    EXPECT_EQ(Filtros::NormalizaTexto("A1,B7 ..C3", false), "A1, B7 .. C3");
    EXPECT_EQ(Filtros::NormalizaTexto("  A1  ", true), "A1");
    EXPECT_EQ(Filtros::NormalizaTexto("A1 ..", false), "A1 .. ");
    EXPECT_EQ(Filtros::NormalizaTexto("", true), "");
    // Invalid texts are rebuilt too, unchecked; inner line breaks stay.
    EXPECT_EQ(Filtros::NormalizaTexto(",A ,, B", true), ",A,,B");
    EXPECT_EQ(Filtros::NormalizaTexto("A\r\nB , C", true), "A\r\nB,C");
}

TEST(FiltrosChecks, AbortWithOrWithoutMessage)
{
    TFiltros_Strings items{"stale"};
    try {
        Filtros::TextoItems_String("B..A", items, 0, "Filtro no válido");
        FAIL() << "no abort";
    } catch (const talvex::EMessageAbort& e) {
        EXPECT_EQ(e.message(), "Filtro no válido");
    }
    EXPECT_TRUE(items.isEmpty());
    // The handler for EMessageAbort stands before the one for EAbort so that an abort carrying a
    // message counts as a failure here. Reaching the empty EAbort handler is the pass.
    try {
        Filtros::TextoCheck_Double("x", 0, 0, QString());
        FAIL() << "no abort";
    } catch (const talvex::EMessageAbort&) {
        FAIL() << "a blank message must abort silently";
    } catch (const talvex::EAbort&) {
    }
    EXPECT_NO_THROW(Filtros::TextoCheck_Date("01/01/2024..", "m"));
    EXPECT_NO_THROW(Filtros::TextoCheck_StringFormateado("2024/00017.2", "C010.N002", "m"));
    EXPECT_THROW(Filtros::TextoCheck_StringFormateado("2024/00017.x", "C010.N002", "m"), talvex::EMessageAbort);
}

// Stands in for the widget layer: a "control" is a pointer to one of these.
struct FakeEdit {
    QString text;
    // When false the control can be neither read nor written.
    bool editBox = true;
    // When false the control cannot be read, but SetTexto ignores this flag.
    bool visible = true;
    // Counts the calls to SetFocus, so a test can tell a second focus from the first.
    int focused = 0;
};

// The QWidget pointers it receives are really addresses of FakeEdit objects. They are only cast
// back, never used as widgets, so no test needs a QApplication.
class FakeControls : public Filtros::ControlHooks {
public:
    bool GetTexto(QWidget* w, QString& t) override
    {
        auto* e = reinterpret_cast<FakeEdit*>(w);
        if (!e->editBox || !e->visible)
            return false;
        t = e->text;
        return true;
    }
    bool SetTexto(QWidget* w, const QString& t) override
    {
        auto* e = reinterpret_cast<FakeEdit*>(w);
        if (!e->editBox)
            return false;
        e->text = t;
        return true;
    }
    void SetFocus(QWidget* w) override { ++reinterpret_cast<FakeEdit*>(w)->focused; }
};

class FiltrosControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hooks are shared by all of Filtros, so they are installed before each test and
        // removed after it; otherwise a later test would find this fake still in place.
        Filtros::SetControlHooks(std::make_shared<FakeControls>());
    }
    void TearDown() override { Filtros::SetControlHooks(nullptr); }
    static QWidget* w(FakeEdit& e) { return reinterpret_cast<QWidget*>(&e); }
};

TEST_F(FiltrosControlTest, InvalidTextFocusesAndStops)
{
    FakeEdit ed{"C..B"};
    TFiltros_Strings items{"stale"};
    EXPECT_THROW(Filtros::ControlItems_String(w(ed), items, 0, "Mal"), talvex::EMessageAbort);
    EXPECT_EQ(ed.focused, 1);
    EXPECT_TRUE(items.isEmpty());
    // The text "C..B" is not numeric either, so the same control fails again. Without a message
    // the abort is silent, yet the focus still moves to the control.
    EXPECT_THROW(Filtros::ControlCheck_Double(w(ed), 0, 0, QString()), talvex::EAbort);
    EXPECT_EQ(ed.focused, 2);

    ed.text = "A1\r\nB7";
    Filtros::ControlItems_String(w(ed), items, 0, "Mal");
    EXPECT_EQ(items, QStringList{"A1 B7"});
    // The count stays at 2 because a valid text leaves the focus where it is.
    EXPECT_EQ(ed.focused, 2);
}

TEST_F(FiltrosControlTest, UnreadableControlChecksNothing)
{
    // The flags are editBox and then visible. Both controls hold a text that would be refused, so
    // the absence of an abort proves that it was not checked.
    FakeEdit hidden{"C..B", true, false};
    FakeEdit other{"C..B", false, true};
    TFiltros_Strings items{"stale"};
    EXPECT_NO_THROW(Filtros::ControlItems_String(w(hidden), items, 0, "Mal"));
    // Nothing was read, but the old content of the list is cleared all the same.
    EXPECT_TRUE(items.isEmpty());
    EXPECT_NO_THROW(Filtros::ControlCheck_Date(w(other), "Mal"));
    // FakeControls dereferences its pointer, so a null control has to be stopped before it reaches
    // the hooks.
    EXPECT_NO_THROW(Filtros::ControlCheck_String(nullptr, 0, "Mal"));
    EXPECT_EQ(hidden.focused + other.focused, 0);
    // Writing needs no visibility.
    EXPECT_TRUE(Filtros::Control_SetTexto(w(hidden), "X"));
    EXPECT_EQ(hidden.text, "X");
    EXPECT_FALSE(Filtros::Control_SetTexto(w(other), "X"));
}

} // namespace
