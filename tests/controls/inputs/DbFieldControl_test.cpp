/*
 * Types into an edit and a memo bound to a one-record data set, and checks the text shown, the
 * data set's state and the stored fields. SetUp posts the record, binds both controls through one
 * data source and waits for the window to be active, because keys and focus depend on it. Each
 * test then types through typeInto and posts at the end to see what really reached the record.
 */
#include "ControlsTestSupport.h"

#include "controls/inputs/MyDbEdit.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace talvex;

namespace {

// One record ("Ana", "Primera") shown by an edit and a memo in an active window.
class EditAndMemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fields must be defined before CreateDataSet builds the set from them.
        cds.FieldDefs().Add("NOM", db::ftString, 10);
        cds.FieldDefs().Add("NOTAS", db::ftMemo, 0);
        cds.CreateDataSet();
        cds.Append();
        cds.FieldByName("NOM")->SetAsString("Ana");
        cds.FieldByName("NOTAS")->SetAsString("Primera");
        cds.Post();
        auto* layout = new QVBoxLayout(&window);
        edit = new TMyDbEdit(&window);
        memo = new TDBMemo(&window);
        layout->addWidget(edit);
        layout->addWidget(memo);
        edit->SetDataField("NOM");
        edit->SetDataSource(&source);
        memo->SetDataField("NOTAS");
        memo->SetDataSource(&source);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void typeInto(QWidget* control, const char* keys)
    {
        control->setFocus();
        QApplication::processEvents();
        // Typed keys are meant to follow the existing text, so the memo's cursor goes to the end
        // first.
        if (control == memo)
            memo->moveCursor(QTextCursor::End);
        QTest::keyClicks(control, keys);
    }

    db::TClientDataSet cds{"Notas"};
    db::TDataSource source{&cds};
    // Declared last of the three objects, so it is destroyed first, taking the bound controls with
    // it while source and data set still exist.
    QWidget window;
    TMyDbEdit* edit = nullptr;
    TDBMemo* memo = nullptr;
};

} // namespace

TEST_F(EditAndMemo, EscapeDropsWhatWasTyped)
{
    typeInto(edit, "bel");
    EXPECT_EQ(edit->text(), "Anabel");
    // The first key alone put the record in edit state.
    EXPECT_EQ(cds.State(), db::dsEdit);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), "Ana");

    typeInto(memo, " nota");
    EXPECT_EQ(memo->toPlainText(), "Primera nota");
    QTest::keyClick(memo, Qt::Key_Escape);
    EXPECT_EQ(memo->toPlainText(), "Primera");

    cds.Post();
    EXPECT_EQ(cds.FieldByName("NOM")->AsString(), "Ana");
    EXPECT_EQ(cds.FieldByName("NOTAS")->AsString(), "Primera");
}

TEST_F(EditAndMemo, ARefusedFirstChangeShowsTheFieldAgain)
{
    source.SetAutoEdit(false);   // typing cannot put the record in edit state
    typeInto(edit, "x");
    EXPECT_EQ(edit->text(), "Ana");
    typeInto(memo, "x");
    EXPECT_EQ(memo->toPlainText(), "Primera");
    EXPECT_EQ(cds.State(), db::dsBrowse);

    // Once the record is in edit state the same keys go into the field.
    cds.Edit();
    typeInto(memo, "y");
    EXPECT_EQ(memo->toPlainText(), "Primeray");
    cds.Post();
    EXPECT_EQ(cds.FieldByName("NOTAS")->AsString(), "Primeray");
}
