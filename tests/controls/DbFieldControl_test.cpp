/*
 * Types into a line edit and a memo bound to one in-memory record and checks when the typed text
 * is kept or dropped. Each test builds the table, binds both editors through the same data source,
 * shows the window and sends real key presses. The expectations compare three things: the text on
 * screen, the state of the dataset and the field values after a post.
 */
#include "ControlsTestSupport.h"

#include "controls/MyDbEdit.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace talvex;

namespace {

// Holds one posted record, so a test starts with nothing pending. The source is declared after the
// dataset whose address it takes, and is therefore destroyed before it.
struct NotesTable {
    NotesTable()
    {
        cds.FieldDefs().Add("NOM", db::ftString, 10);
        cds.FieldDefs().Add("NOTAS", db::ftMemo, 0);
        cds.CreateDataSet();
        cds.Append();
        cds.FieldByName("NOM")->SetAsString("Ana");
        cds.FieldByName("NOTAS")->SetAsString("Primera");
        cds.Post();
    }
    db::TClientDataSet cds{"Notas"};
    db::TDataSource source{&cds};
};

// Focus and key events need an active window. The fatal assertion leaves only this helper, so a
// calling test still runs on after a failure.
void showBoundWindow(QWidget& w)
{
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

} // namespace

TEST(DbFieldControl, EscapeDropsWhatWasTypedInEditAndMemo)
{
    // Declared before the window, so the bound editors are destroyed while the source still
    // exists.
    NotesTable t;
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* edit = new TMyDbEdit(&w);
    auto* memo = new TDBMemo(&w);
    layout->addWidget(edit);
    layout->addWidget(memo);
    edit->SetDataField("NOM");
    edit->SetDataSource(&t.source);
    memo->SetDataField("NOTAS");
    memo->SetDataSource(&t.source);
    showBoundWindow(w);

    edit->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(edit, "bel");
    EXPECT_EQ(edit->text(), "Anabel");
    // Typing alone opened the record for editing; the test never calls Edit().
    EXPECT_EQ(t.cds.State(), db::dsEdit);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), "Ana");

    memo->setFocus();
    QApplication::processEvents();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, " nota");
    EXPECT_EQ(memo->toPlainText(), "Primera nota");
    QTest::keyClick(memo, Qt::Key_Escape);
    EXPECT_EQ(memo->toPlainText(), "Primera");

    // Posting after both Escapes shows that the dropped text does not reach the fields either.
    t.cds.Post();
    EXPECT_EQ(t.cds.FieldByName("NOM")->AsString(), "Ana");
    EXPECT_EQ(t.cds.FieldByName("NOTAS")->AsString(), "Primera");
}

TEST(DbFieldControl, ARefusedFirstChangeShowsTheFieldAgain)
{
    NotesTable t;
    t.source.SetAutoEdit(false);   // typing cannot put the record in edit state
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* edit = new TMyDbEdit(&w);
    auto* memo = new TDBMemo(&w);
    layout->addWidget(edit);
    layout->addWidget(memo);
    edit->SetDataField("NOM");
    edit->SetDataSource(&t.source);
    memo->SetDataField("NOTAS");
    memo->SetDataSource(&t.source);
    showBoundWindow(w);

    edit->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(edit, "x");
    EXPECT_EQ(edit->text(), "Ana");
    memo->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(memo, "x");
    EXPECT_EQ(memo->toPlainText(), "Primera");
    EXPECT_EQ(t.cds.State(), db::dsBrowse);

    // Once the record is in edit state the same keys change both.
    t.cds.Edit();
    // The memo still has the focus; the cursor goes to the end so that "y" turns "Primera" into
    // "Primeray".
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, "y");
    EXPECT_EQ(memo->toPlainText(), "Primeray");
    t.cds.Post();
    EXPECT_EQ(t.cds.FieldByName("NOTAS")->AsString(), "Primeray");
}
