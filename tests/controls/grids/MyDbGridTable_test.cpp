#include "../foundation/TableLayerTestSupport.h"

#include "controls/runtime/FormRuntime.h"
#include "controls/grids/MyDbGrid.h"
#include "platform/db/DataSource.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>

using namespace talvex;

namespace {

class MyDbGridTable : public tabletest::TableLayerTest {};

void TypeText(QWidget* w, const QString& text)
{
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
    }
}

} // namespace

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
    auto* layout = new QVBoxLayout(&form);
    auto* grid = new TMyDbGrid(&form);
    layout->addWidget(grid);
    grid->BeginUpdate();
    grid->SetDataSource(&source);
    grid->SetColumns({"CODIGO", "NOMBRE"});
    grid->SetIndexList({"COD;código", "NOM;nombre"});
    grid->SetIndexNo(1);
    grid->EndUpdate();
    grid->ActiveOn();
    form.show();
    QApplication::setActiveWindow(&form);
    grid->setFocus();

    TypeText(grid, QStringLiteral("peñ"));
    EXPECT_EQ(t->FieldByName("CODIGO")->AsString().trimmed(), "P02");
    EXPECT_EQ(grid->SearchText(), QStringLiteral("PEÑ"));
    TypeText(grid, "q");
    EXPECT_EQ(grid->SearchText(), QStringLiteral("PEÑ"));
    QTest::keyClick(grid, Qt::Key_Home);
    TypeText(grid, QStringLiteral("á"));
    EXPECT_EQ(t->FieldByName("CODIGO")->AsString().trimmed(), "P03");

    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(t->RecordCount(), 3);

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
    add(*t, "PERFIL", QStringLiteral("Perfil"));
    add(*t, "PERA", QStringLiteral("Pera"));
    add(*t, "PER", QStringLiteral("Per"));
    add(*t, "PEZ", QStringLiteral("Pez"));
    db::TDataSource source(t.get());

    TForm form;
    auto* layout = new QVBoxLayout(&form);
    auto* grid = new TMyDbGrid(&form);
    layout->addWidget(grid);
    grid->BeginUpdate();
    grid->SetDataSource(&source);
    grid->SetColumns({"CODIGO", "NOMBRE"});
    grid->SetIndexList({"COD;código"});
    grid->SetSearchPad(10);
    grid->EndUpdate();
    grid->ActiveOn();
    form.show();
    QApplication::setActiveWindow(&form);
    grid->setFocus();

    TypeText(grid, QStringLiteral("per"));
    EXPECT_EQ(t->FieldByName("CODIGO")->AsString().trimmed(), "PER");
    TypeText(grid, QStringLiteral("f"));
    EXPECT_EQ(t->FieldByName("CODIGO")->AsString().trimmed(), "PERFIL");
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
