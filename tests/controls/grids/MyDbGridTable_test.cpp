/*
 * Drives a grid with key and mouse events over a table in the fixture's folder, then reads the
 * outcome from the table's current record, the grid's search text and the model's rows. Each test
 * creates and fills the table, wraps it in a source and gets an active, focused grid from
 * gridEnForm. Table, source and form are declared in that order, so the form and its grid are
 * destroyed before what they point at. Two tests change the same table from a child process, and
 * wait for its end before they touch the grid.
 */
#include "../foundation/TableLayerTestSupport.h"
#include "TestChildProcess.h"

#include "controls/runtime/FormRuntime.h"
#include "controls/grids/MyDbGrid.h"
#include "platform/db/DataSetTableModel.h"
#include "platform/db/DataSource.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace talvex;

namespace {

class MyDbGridTable : public tabletest::TableLayerTest {};

// The event goes straight to the widget and is handled before sendEvent returns, so a check may
// follow at once. The key code is the upper-case letter and the text is the letter as typed: "ñ"
// is sent as key 0xD1, which is Qt::Key_Ntilde, with the text "ñ".
void TypeText(QWidget* w, const QString& text)
{
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
    }
}

// A grid of the code and the name on source, in form, shown and focused;
// set (when given) adjusts it before it is active.
TMyDbGrid* gridEnForm(TForm& form, db::TDataSource& source, const QStringList& indices,
                      const std::function<void(TMyDbGrid*)>& set = {})
{
    // The form owns the layout and the grid, so the pointer returned is good only while the form
    // lives.
    auto* layout = new QVBoxLayout(&form);
    auto* grid = new TMyDbGrid(&form);
    layout->addWidget(grid);
    grid->BeginUpdate();
    grid->SetDataSource(&source);
    grid->SetColumns({"CODIGO", "NOMBRE"});
    grid->SetIndexList(indices);
    // An empty std::function tests false; calling it would throw std::bad_function_call.
    if (set)
        set(grid);
    grid->EndUpdate();
    grid->ActiveOn();
    form.show();
    // A widget gets the keyboard focus only in the active window, hence this order.
    QApplication::setActiveWindow(&form);
    grid->setFocus();
    return grid;
}

} // namespace

// One grid goes through search, deletion and filter in turn, so each step starts from the record
// and the rows the previous one left.
TEST_F(MyDbGridTable, SearchesDeletesAndFiltersARealTable)
{
    createArticulo();
    auto t = articulo();
    t->Abre();
    add(*t, "P01", QStringLiteral("Perfil"));
    add(*t, "P02", QStringLiteral("Peña"));
    add(*t, "P03", QStringLiteral("Ángulo"));
    add(*t, "P04", QStringLiteral("Zócalo"));
    db::TDataSource source(t.get());

    TForm form;
    // An entry holds the index name, a semicolon and the words for the user. Number 1 is the
    // second entry, so the letters typed below are sought among the names.
    auto* grid = gridEnForm(form, source, {"COD;código", "NOM;nombre"}, [](TMyDbGrid* g) {
        g->SetIndexNo(1);
    });

    TypeText(grid, QStringLiteral("peñ"));
    EXPECT_EQ(t->FieldByName("CODIGO")->AsString().trimmed(), "P02");
    EXPECT_EQ(grid->SearchText(), QStringLiteral("PEÑ"));
    // No name begins with "PEÑQ", so the letter is dropped and the text stays at three letters.
    TypeText(grid, "q");
    EXPECT_EQ(grid->SearchText(), QStringLiteral("PEÑ"));
    // Home empties the search. Without it "á" would be added to "PEÑ", match nothing and leave the
    // table on P02 instead of P03.
    QTest::keyClick(grid, Qt::Key_Home);
    TypeText(grid, QStringLiteral("á"));
    EXPECT_EQ(t->FieldByName("CODIGO")->AsString().trimmed(), "P03");

    // No OnButton handler is set here, so the key's default action runs and deletes P03: four
    // records become three.
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(t->RecordCount(), 3);

    // The filter works on the order in force, so the code order has to be chosen before a code is
    // given. "P04" leaves one record, and switching the grid off brings back all three.
    grid->SetIndexNo(0);
    grid->SetFilter("P04");
    EXPECT_EQ(t->RecordCount(), 1);
    grid->ActiveOff();
    EXPECT_EQ(t->RecordCount(), 3);
}

// A typed blank fills the search to the code's width, so that a short code
// is told from the longer codes it begins.
TEST_F(MyDbGridTable, ABlankPadsTheSearchToTheCodeWidth)
{
    createArticulo();
    auto t = articulo();
    t->Abre();
    // In code order these run PER, PERA, PERFIL, PEZ: the shortest is the beginning of the next
    // two, which is what makes it hard to reach by prefix alone.
    add(*t, "PERFIL", QStringLiteral("Perfil"));
    add(*t, "PERA", QStringLiteral("Pera"));
    add(*t, "PER", QStringLiteral("Per"));
    add(*t, "PEZ", QStringLiteral("Pez"));
    db::TDataSource source(t.get());

    TForm form;
    auto* grid = gridEnForm(form, source, {"COD;código"}, [](TMyDbGrid* g) {
        g->SetSearchPad(10);
    });

    TypeText(grid, QStringLiteral("per"));
    EXPECT_EQ(t->FieldByName("CODIGO")->AsString().trimmed(), "PER");
    TypeText(grid, QStringLiteral("f"));
    EXPECT_EQ(t->FieldByName("CODIGO")->AsString().trimmed(), "PERFIL");
    // Backspace takes the text from "PERF" back to "PER", and the blank then fills it to ten
    // characters: three letters and seven blanks.
    QTest::keyClick(grid, Qt::Key_Backspace);
    TypeText(grid, QStringLiteral(" "));
    EXPECT_EQ(grid->SearchText(), QStringLiteral("PER       "));
    EXPECT_EQ(t->FieldByName("CODIGO")->AsString().trimmed(), "PER");
    // Past the width nothing more is found: the text stays as it was.
    TypeText(grid, QStringLiteral("x"));
    EXPECT_EQ(grid->SearchText(), QStringLiteral("PER       "));
    EXPECT_EQ(t->FieldByName("CODIGO")->AsString().trimmed(), "PER");

    // Without a pad a blank is searched as typed: "PE " begins no code.
    QTest::keyClick(grid, Qt::Key_Home);
    grid->SetSearchPad(0);
    TypeText(grid, QStringLiteral("pe "));
    EXPECT_EQ(grid->SearchText(), QStringLiteral("PE"));
    grid->ActiveOff();
}

// Another workstation adds a record between two rows and deletes one shown:
// the keys reach what the table's own navigation reaches, and the record
// that went is no row one lands on.
TEST_F(MyDbGridTable, KeysFollowWhatAnotherWorkstationChanged)
{
    createArticulo();
    auto t = articulo();
    t->Abre();
    for (const char* c : {"A01", "A02", "B01", "C01"})
        add(*t, c, QString::fromLatin1(c));
    db::TDataSource source(t.get());

    TForm form;
    auto* grid = gridEnForm(form, source, {"COD;código"});
    // The steps below are counted from A01, so the table is put there first.
    t->First();
    // One helper reads the table's current record and the other the rows the model holds, so a
    // difference between the two shows up. Both give std::string, which gtest prints readably.
    auto codigo = [&] { return t->FieldByName("CODIGO")->AsString().trimmed().toStdString(); };
    auto filas = [&] {
        QStringList shown;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            shown << grid->model()->index(r, 0).data().toString().trimmed();
        return shown.join(',').toStdString();
    };
    ASSERT_EQ(filas(), "A01,A02,B01,C01");

    // The other workstation: its own open of the folder's table.
    const QString folder = dir.path();
    talvex_test::ChildProcess otro([&](const talvex_test::ChildProcess::Channel& ch) {
        GeneralApollo::TApolloTable2 t2(QStringLiteral("Articulos"));
        t2.SetDatabaseName(folder);
        t2.SetTableName(QStringLiteral("ARTICULO"));
        t2.SetDefsCampos(tabletest::defsArticulo());
        t2.SetDefsTags(tabletest::tagsArticulo());
        db::TApolloTable aux(QStringLiteral("ArticulosAUX"));
        t2.SetTablaAux(&aux);
        t2.Abre();
        // "A015" sorts after "A01", which it extends, and before "A02", as the third characters
        // differ.
        add(t2, "A015", QStringLiteral("Medio"));
        t2.SetIndexName("COD");
        // Delete acts on the current record, so B01 must be found first. A failed search ends the
        // child with 1, and the parent's check on its exit code stops the test.
        if (!GeneralApollo::Apollo_Busca(&t2, "COD", "B01"))
            return 1;
        t2.Delete();
        t2.Cierra();
        ch.send('.');
        return 0;
    });
    // The child sends its mark only after closing its table, so both changes are complete before
    // the first key is pressed.
    ASSERT_EQ(otro.receive(), '.');
    ASSERT_EQ(otro.wait(), 0);

    struct Paso {
        Qt::Key tecla;
        const char* llega;
    };
    // From A01, Down meets the new A015, then A02, and passes the deleted B01 to C01. The fourth
    // Down stays on C01, the last record, and three times Up goes back the same way to A01.
    const Paso pasos[] = {{Qt::Key_Down, "A015"}, {Qt::Key_Down, "A02"}, {Qt::Key_Down, "C01"},
                          {Qt::Key_Down, "C01"},  {Qt::Key_Up, "A02"},   {Qt::Key_Up, "A015"},
                          {Qt::Key_Up, "A01"}};
    for (const Paso& p : pasos) {
        QTest::keyClick(grid, p.tecla);
        EXPECT_EQ(codigo(), p.llega) << filas();
        // After each key the view's current row, the model's row and the table's record must be
        // the same one; any of them could lag behind when the rows are read again.
        EXPECT_EQ(grid->currentIndex().row(), grid->Model()->CurrentRow());
        EXPECT_EQ(grid->currentIndex().data().toString().trimmed().toStdString(), p.llega);
    }
    EXPECT_EQ(filas(), "A01,A015,A02,C01");
    EXPECT_TRUE(reporter->messages.isEmpty()) << reporter->messages.join('|').toStdString();
    grid->ActiveOff();
}

// A row whose record another workstation deleted: a click on it lands on no
// blank record and says nothing; the rows are read again without it.
TEST_F(MyDbGridTable, ARowAnotherWorkstationDeletedIsNoPlaceToLand)
{
    createArticulo();
    auto t = articulo();
    t->Abre();
    for (const char* c : {"A01", "A02", "B01", "C01"})
        add(*t, c, QString::fromLatin1(c));
    db::TDataSource source(t.get());

    TForm form;
    auto* grid = gridEnForm(form, source, {"COD;código"});
    t->First();

    const QString folder = dir.path();
    talvex_test::ChildProcess otro([&](const talvex_test::ChildProcess::Channel& ch) {
        GeneralApollo::TApolloTable2 t2(QStringLiteral("Articulos"));
        t2.SetDatabaseName(folder);
        t2.SetTableName(QStringLiteral("ARTICULO"));
        t2.SetDefsCampos(tabletest::defsArticulo());
        t2.SetDefsTags(tabletest::tagsArticulo());
        db::TApolloTable aux(QStringLiteral("ArticulosAUX"));
        t2.SetTablaAux(&aux);
        t2.Abre();
        t2.SetIndexName("COD");
        if (!GeneralApollo::Apollo_Busca(&t2, "COD", "B01"))
            return 1;
        t2.Delete();
        t2.Cierra();
        ch.send('.');
        return 0;
    });
    ASSERT_EQ(otro.receive(), '.');
    ASSERT_EQ(otro.wait(), 0);

    // The model has not read the table again, so row 2, counted from zero, still shows B01 and has
    // a place to click on.
    const QRect r = grid->visualRect(grid->model()->index(2, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    // The table was on A01 before the click and must still be there.
    EXPECT_EQ(t->FieldByName("CODIGO")->AsString().trimmed().toStdString(), "A01");
    QStringList shown;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        shown << grid->model()->index(row, 0).data().toString().trimmed();
    EXPECT_EQ(shown.join(',').toStdString(), "A01,A02,C01");
    EXPECT_EQ(grid->currentIndex().data().toString().trimmed().toStdString(), "A01");
    EXPECT_TRUE(reporter->messages.isEmpty()) << reporter->messages.join('|').toStdString();
    grid->ActiveOff();
}

// The dataset's, its fields' and its source's handlers come back after the
// form's handler, whether it ends or fails; a closed table is open while the
// handler runs and closed again after it.
TEST_F(MyDbGridTable, HandlersComeBackAfterTheFormsHandler)
{
    createArticulo();
    auto t = articulo();
    t->Abre();
    for (const char* c : {"A01", "A02"})
        add(*t, c, QString::fromLatin1(c));
    db::TDataSource source(t.get());

    TForm form;
    auto* grid = gridEnForm(form, source, {"COD;código", "NOM;nombre"});

    int calc = 0, scroll = 0, change = 0, state = 0, texto = 0;
    t->SetOnCalcFields([&](db::TDataSet*) { ++calc; });
    t->SetAfterScroll([&](db::TDataSet*) { ++scroll; });
    t->FieldByName("NOMBRE")->SetOnGetText([&](db::TField*, QString& s, bool) { ++texto; s = QStringLiteral("x"); });
    source.SetOnDataChange([&](db::TDataSource*, db::TField*) { ++change; });
    source.SetOnStateChange([&](db::TDataSource*) { ++state; });
    bool abiertaEnElManejador = false;
    struct Caso {
        Qt::Key tecla;
        bool falla;
        bool cerrada;
    };
    // Delete and F2 are each tried with a handler that ends and with one that throws; in the last
    // case the table is closed as well.
    for (const Caso c : {Caso{Qt::Key_Delete, false, false}, Caso{Qt::Key_Delete, true, false},
                         Caso{Qt::Key_F2, false, false}, Caso{Qt::Key_F2, true, true}}) {
        if (c.cerrada)
            t->Cierra();
        else
            t->First();
        // The handler refers to this pass's case, so it is set again on each pass.
        grid->SetOnButton([&](TMyDbGrid*, TMyDbGrid_Button, bool& defProc) {
            abiertaEnElManejador = t->Active();
            // The handler takes away all five handlers, so the checks after the key pass only if
            // the grid has put them back.
            t->SetOnCalcFields(nullptr);
            t->SetAfterScroll(nullptr);
            t->FieldByName("NOMBRE")->SetOnGetText(nullptr);
            source.SetOnDataChange(nullptr);
            source.SetOnStateChange(nullptr);
            // This comes before the throw, so the default deletion is refused in both Delete
            // cases.
            defProc = false;
            if (c.falla)
                throw EMessageAbort("fallo");
        });
        // The exception must not come out of this call, or the checks below would not run.
        QTest::keyClick(grid, c.tecla);
        const std::string caso = std::to_string(int(c.tecla)) + (c.falla ? " falla" : "") + (c.cerrada ? " cerrada" : "");
        EXPECT_TRUE(abiertaEnElManejador) << caso;
        EXPECT_EQ(t->Active(), !c.cerrada) << caso;
        EXPECT_TRUE(bool(t->OnCalcFields())) << caso;
        EXPECT_TRUE(bool(t->AfterScroll())) << caso;
        EXPECT_TRUE(bool(t->FieldByName("NOMBRE")->OnGetText())) << caso;
        EXPECT_TRUE(bool(source.OnDataChange())) << caso;
        EXPECT_TRUE(bool(source.OnStateChange())) << caso;
    }
    // The last case leaves the table closed. Two records prove that neither Delete went through.
    t->Abre();
    EXPECT_EQ(t->RecordCount(), 2);
    grid->ActiveOff();
}
