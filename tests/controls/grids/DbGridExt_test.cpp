// The older browse grid on an engine table: its scope, query, exact and
// nearest search, title, hints and the rule that leaves other datasets alone.
#include "../foundation/TableLayerTestSupport.h"

#include "controls/grids/DbGridExt.h"
#include "controls/runtime/FormRuntime.h"
#include "platform/base/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace talvex;

namespace {

void TypeText(QWidget* w, const QString& text)
{
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
    }
}

// ARTICULO with five records; tags COD (CODIGO) and NOM (UPPER(NOMBRE)).
class DbGridExtTable : public tabletest::TableLayerTest {
protected:
    void SetUp() override
    {
        TableLayerTest::SetUp();
        createArticulo();
        t = articulo();
        t->Abre();
        add(*t, "A01", QStringLiteral("Peña"), 1);
        add(*t, "A02", QStringLiteral("Perfil"), 5);
        add(*t, "B01", QStringLiteral("Ángulo"), 3);
        add(*t, "B02", QStringLiteral("Zócalo"), 7);
        add(*t, "B03", QStringLiteral("Pino"), 2);
        source = std::make_unique<db::TDataSource>(t.get());
        auto* layout = new QVBoxLayout(&form);
        grid = new TDbGridExt(&form);
        layout->addWidget(grid);
        grid->BeginUpdate();
        grid->SetDataSource(source.get());
        grid->SetColumns({"CODIGO", "NOMBRE"});
        grid->PonIndices({"COD;código", "NOM;nombre"});
        grid->EndUpdate();
    }
    void TearDown() override
    {
        grid->Desactiva();
        grid->SetDataSource(nullptr);
        source.reset();
        t.reset();
        TableLayerTest::TearDown();
    }
    void Show()
    {
        form.show();
        QApplication::setActiveWindow(&form);
        grid->setFocus();
    }
    QString Codigo() { return t->FieldByName("CODIGO")->AsString().trimmed(); }
    QStringList Codigos()
    {
        QStringList l;
        for (t->First(); !t->Eof(); t->Next())
            l << Codigo();
        return l;
    }

    std::unique_ptr<GeneralApollo::TApolloTable2> t;
    std::unique_ptr<db::TDataSource> source;
    TForm form;
    TDbGridExt* grid = nullptr;
};

} // namespace

// The filter is the table's scope on the current order, the query its filter
// expression; both are put back after the form's handler, and lifted by
// Desactiva, which keeps the record.
TEST_F(DbGridExtTable, ScopeAndQueryFollowTheGrid)
{
    grid->SetFiltro("B");
    grid->SetQuery("CANTIDAD > 2");
    grid->Activa(true);
    EXPECT_EQ(Codigos(), QStringList({"B01", "B02", "B03"}));
    grid->ActualizaQuery();
    EXPECT_EQ(Codigos(), QStringList({"B01", "B02"}));

    grid->SetOnBoton([&](TDbGridExt*, TDbGridExtIndBot, bool& defProc) {
        t->SetIndexName("NOM");
        t->SetScope(QString(), QString());
        t->SetQuery(QString());
        defProc = false;
    });
    Show();
    QTest::keyClick(grid, Qt::Key_F5);
    EXPECT_EQ(t->IndexName(), "COD");
    EXPECT_EQ(t->GetScope(0), "B");
    EXPECT_EQ(t->Query(), "CANTIDAD > 2");
    EXPECT_EQ(Codigos(), QStringList({"B01", "B02"}));

    t->Last();
    grid->Desactiva();
    EXPECT_EQ(Codigo(), "B02");
    EXPECT_TRUE(t->Query().isEmpty());
    EXPECT_EQ(Codigos(), QStringList({"A01", "A02", "B01", "B02", "B03"}));
}

// The key is the filter and the typed text as one.  The nearest seek always
// counts as found; the exact one drops a character that matches nothing and
// puts the order and the record back.
TEST_F(DbGridExtTable, ExactAndNearestSearch)
{
    grid->SetIndice(1);
    grid->Activa(true);
    Show();
    TypeText(grid, QStringLiteral("pi"));
    EXPECT_EQ(Codigo(), "B03");
    TypeText(grid, "x");
    EXPECT_EQ(grid->SearchText(), "PIX");   // nearest: always found
    EXPECT_EQ(Codigo(), "B02");             // on the next key, ZÓCALO

    QTest::keyClick(grid, Qt::Key_Home);
    grid->SetBusquedaExacta(true);
    TypeText(grid, QStringLiteral("peñ"));
    EXPECT_EQ(Codigo(), "A01");
    TypeText(grid, "x");
    EXPECT_EQ(grid->SearchText(), QStringLiteral("PEÑ"));
    EXPECT_EQ(Codigo(), "A01");
    EXPECT_EQ(t->IndexName(), "NOM");

    // With a filter the seek is for the filter followed by the text.
    QTest::keyClick(grid, Qt::Key_Home);
    grid->SetIndice(0);
    grid->SetFiltro("B");
    TypeText(grid, "03");
    EXPECT_EQ(Codigo(), "B03");
    EXPECT_EQ(grid->SearchText(), "03");
}

// The same grid on a dataset that is no engine table: typing finds nothing
// and the filter does nothing.
TEST(DbGridExt, LeavesOtherDatasetsAlone)
{
    db::TClientDataSet cds("Acabados");
    cds.FieldDefs().Add("COD", db::ftString, 3);
    cds.CreateDataSet();
    cds.AddIndex("COD", "COD");
    for (const char* cod : {"A1", "B1", "B2"}) {
        cds.Append();
        cds.FieldByName("COD")->SetAsString(cod);
        cds.Post();
    }
    cds.SetIndexName("COD");
    cds.First();
    db::TDataSource source(&cds);
    TForm form;
    auto* grid = new TDbGridExt(&form);
    (new QVBoxLayout(&form))->addWidget(grid);
    grid->SetDataSource(&source);
    grid->PonIndices({"COD;código"});
    grid->SetFiltro("B");
    grid->Activa(true);
    form.show();
    QApplication::setActiveWindow(&form);
    grid->setFocus();
    EXPECT_EQ(cds.RecordCount(), 3);
    TypeText(grid, "b");
    EXPECT_TRUE(grid->SearchText().isEmpty());
    EXPECT_EQ(cds.FieldByName("COD")->AsString(), "A1");
}

// The title puts a blank inside each bracket and keeps the texts as given;
// it goes to the title label, else the title panel, else the form's caption.
TEST(DbGridExt, TitleWithABlankInsideEachBracket)
{
    struct Case {
        const char* titulo;
        const char* modo1;
        const char* modo2;
        int indice;   // 0: the order has no description
        const char* expected;
    };
    const Case cases[] = {
        {"Acabados", "Selección", "", 2, "Acabados ( Selección : ordenado por nombre )"},
        {"Acabados", "", "", 1, "Acabados ( ordenado por código )"},
        {"Acabados", "Selección", "Uno", 2, "Acabados ( Selección : Uno : ordenado por nombre )"},
        {"Acabados", "  ", "Uno", 0, "Acabados ( Uno )"},
        {"Acabados ", " Sel ", "", 0, "Acabados  (  Sel  )"},
        {"Acabados", "", "", 0, "Acabados"},
    };
    for (const Case& c : cases) {
        TForm form;
        auto* grid = new TDbGridExt(&form);
        auto* panel = new QLabel(&form);
        grid->PonIndices({"SIN;", "COD;código", "NOM;nombre"});
        grid->SetIndice(c.indice);
        grid->SetTitulo(QString::fromUtf8(c.titulo));
        grid->SetModo1(QString::fromUtf8(c.modo1));
        grid->SetModo2(QString::fromUtf8(c.modo2));
        grid->SetPanTitulo(panel);
        grid->Activa(true);
        EXPECT_EQ(panel->text(), QString::fromUtf8(c.expected)) << c.expected;
    }
    TForm form;
    auto* grid = new TDbGridExt(&form);
    auto* label = new QLabel(&form);
    auto* panel = new QLabel(&form);
    grid->SetTitulo("Acabados");
    grid->Activa(true);
    EXPECT_EQ(form.windowTitle(), "Acabados");
    grid->SetLabTitulo(label);
    grid->SetPanTitulo(panel);
    grid->SetModo1("Uno");
    EXPECT_EQ(label->text(), "Acabados ( Uno )");
    EXPECT_TRUE(panel->text().isEmpty());
}

// Buttons get their hints when bound; Activa gives them again only when
// asked, so a hint the form changed stays after Activa(false).
TEST(DbGridExt, ActivaKeepsTheHintsUnlessAsked)
{
    for (const bool setHints : {false, true}) {
        TForm form;
        auto* grid = new TDbGridExt(&form);
        auto* add = new QToolButton(&form);
        grid->PonBtn(ibgAdd, add);
        EXPECT_EQ(add->toolTip(), QStringLiteral("Pulse para añadir un registro (<Ins>)"));
        add->setToolTip("Otro texto");
        grid->Activa(setHints);
        EXPECT_EQ(add->toolTip(), setHints ? QStringLiteral("Pulse para añadir un registro (<Ins>)") : "Otro texto");
    }
}

// Read-only: set by the form's mode for show and select, by Activa for show
// only; without a dataset no action is allowed.
TEST(DbGridExt, ModesReadOnlyAndTheDatasetRule)
{
    TForm form;
    auto* grid = new TDbGridExt(&form);
    grid->Activa(true);
    EXPECT_FALSE(grid->Allowed(mdgb_Exit));
    grid->SetModoFich(tmfSeleccionar);
    EXPECT_TRUE(grid->SoloLectura());
    grid->Desactiva();
    grid->Activa(true);
    EXPECT_FALSE(grid->SoloLectura());
    grid->SetModoFich(tmfMostrar);
    grid->Desactiva();
    grid->Activa(true);
    EXPECT_TRUE(grid->SoloLectura());
}

// A new order list falls back to the first entry when the current one is no
// entry of it, and the order and title are set again.
TEST_F(DbGridExtTable, NewOrderListFallsBackToTheFirstEntry)
{
    auto* title = new QLabel(&form);
    grid->SetLabTitulo(title);
    grid->SetTitulo("Artículos");
    grid->PonIndices({"COD;código", "NOM;nombre", "NOM;otro"});
    grid->Activa(true);
    grid->SetIndice(2);
    EXPECT_EQ(t->IndexName(), "NOM");
    grid->PonIndices({"COD;código", "NOM;nombre"});
    EXPECT_EQ(grid->Indice(), 0);
    EXPECT_EQ(t->IndexName(), "COD");
    EXPECT_EQ(title->text(), QStringLiteral("Artículos ( ordenado por código )"));
}

// The overflow of BeginUpdate names the grid's own class.
TEST(DbGridExt, UpdatesOverflowNamesTheOlderGrid)
{
    struct Probe : TDbGridExt {
        void Raise() const { RaiseUpdatesOverflow(); }
    } probe;
    try {
        probe.Raise();
        ADD_FAILURE();
    } catch (const EMessageAbort& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Error interno en \"TDbGridExt.BeginUpdate\""));
    }
}

// The table's calculated-fields handler and the source's data-change handler
// are put back after the form's handler, also when it fails; a failing
// handler does no default part and leaves the grid's order in place.
TEST_F(DbGridExtTable, HandlersComeBackAfterTheFormsHandler)
{
    int calc = 0, change = 0;
    t->SetOnCalcFields([&](db::TDataSet*) { ++calc; });
    source->SetOnDataChange([&](db::TDataSource*, db::TField*) { ++change; });
    for (const bool fails : {false, true}) {
        grid->SetOnBoton([&](TDbGridExt*, TDbGridExtIndBot, bool& defProc) {
            t->SetOnCalcFields(nullptr);
            source->SetOnDataChange(nullptr);
            t->SetIndexName("NOM");
            if (fails)
                throw EMessageAbort("fallo");
            defProc = false;
        });
        grid->SetAutoEdit(true);
        grid->Activa(true);
        Show();
        t->First();
        QTest::keyClick(grid, Qt::Key_Delete);
        EXPECT_EQ(t->RecordCount(), 5) << fails;
        EXPECT_TRUE(bool(t->OnCalcFields())) << fails;
        EXPECT_TRUE(bool(source->OnDataChange())) << fails;
        EXPECT_EQ(t->IndexName(), "COD") << fails;
    }
}
