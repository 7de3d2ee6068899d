/*
 * Checks controls bound to a field of an in-memory table. A change in the field shows in the
 * control at once, while a change by the user waits in the control until it is stored, by a post,
 * by leaving the control or by a direct call. Esc drops such a pending change by reading the field
 * again. The state of the dataset decides whether input is accepted, so the tests move it between
 * browsing and editing on purpose. The combo fillers and the capitals of the edit box are checked
 * as well.
 */
#include "ControlsTestSupport.h"

#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"
#include "controls/inputs/MyDbComboBox.h"
#include "controls/inputs/MyDbEdit.h"
#include "controls/inputs/MyButton.h"
#include "controls/runtime/FormRuntime.h"
#include "foundation/enums/Enums_Routines.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace talvex;

namespace {

// A table with one posted record: TIPO is 4, MARCA and ACTIVO are null. Tests declare it before
// the controls bound to it, so those controls are destroyed while the data source still exists.
struct Table {
    Table()
    {
        cds.FieldDefs().Add("TIPO", db::ftString, 5);
        cds.FieldDefs().Add("MARCA", db::ftString, 5);
        cds.FieldDefs().Add("ACTIVO", db::ftBoolean);
        cds.CreateDataSet();
        cds.Append();
        cds.FieldByName("TIPO")->SetAsString("4");
        cds.Post();
    }
    // The data source takes the address of the dataset, so the dataset is declared first. Both
    // exist before the constructor body adds the fields.
    db::TClientDataSet cds{"Tabla"};
    db::TDataSource source{&cds};
};

// Keys and focus need an active window. A failing ASSERT leaves only this helper, not the calling
// test.
void showActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

} // namespace

TEST(MyDbComboBox, ShowsTheItemOfTheStoredValueAndStoresTheChosenOne)
{
    Table t;
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* combo = new TMyDbComboBox(&window);
    layout->addWidget(combo);
    combo->SetItems({"Uno", "Dos", "Tres"});
    // Items and values pair up by position: a stored 2 shows Dos at index 1.
    combo->SetValues({"1", "2", "3"});
    combo->SetDataSource(&t.source);
    combo->SetDataField("TIPO");
    EXPECT_EQ(combo->currentIndex(), -1); // 4 is no value
    showActive(window);

    // Not editing: neither keys nor clicks change it.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::mouseClick(combo, Qt::LeftButton);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_FALSE(combo->view()->isVisible());

    t.cds.Edit();
    combo->setCurrentIndex(1);
    // Qt emits activated for a choice by the user and not for setCurrentIndex, so the signal is
    // sent by hand to mark the change as the user's.
    emit combo->activated(1);
    // Post collects the pending choice: index 1 is stored as 2.
    t.cds.Post();
    EXPECT_EQ(t.cds.FieldByName("TIPO")->AsString(), "2");

    t.cds.Edit();
    t.cds.FieldByName("TIPO")->SetAsString("3");
    // The field write moves the combo without any post. Cancel then brings back the stored 2,
    // which is index 1.
    EXPECT_EQ(combo->currentIndex(), 2);
    t.cds.Cancel();
    EXPECT_EQ(combo->currentIndex(), 1);
}

TEST(MyDbComboBox, EscDropsTheChangeAndSaveOnChangePostsAtOnce)
{
    Table t;
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* combo = new TMyDbComboBox(&window);
    layout->addWidget(combo);
    combo->SetItems({"Uno", "Dos"});
    combo->SetValues({"1", "2"});
    combo->SetDataSource(&t.source);
    combo->SetDataField("TIPO");
    showActive(window);
    t.cds.Edit();
    // Gives Esc a valid value to return to: the stored 1 is index 0.
    t.cds.FieldByName("TIPO")->SetAsString("1");
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), 1);
    QTest::keyClick(combo, Qt::Key_Escape);
    EXPECT_EQ(combo->currentIndex(), 0);

    combo->SetSaveOnChange(true);
    // The record is still being edited after Esc. This time the key press stores the value and
    // posts it, so the dataset is back in browse state with no further call.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(t.cds.State(), db::dsBrowse);
    EXPECT_EQ(t.cds.FieldByName("TIPO")->AsString(), "2");
}

// While its record is not edited the combo keeps no key but Tab; Esc and
// Enter reach the form's cancel and default buttons.  While it is edited a
// pending change is what Esc drops, and Enter still reaches the form.
TEST(MyDbComboBox, EscAndEnterReachTheFormWhileNotEditing)
{
    Table t;
    TForm form;
    auto* layout = new QHBoxLayout(&form);
    auto* combo = new TMyDbComboBox(&form);
    auto* ok = new TMyButton(&form);
    auto* cancel = new TMyButton(&form);
    // The casts give the braced list one common element type.
    for (QWidget* w : {static_cast<QWidget*>(combo), static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel)})
        layout->addWidget(w);
    ok->SetDefault(true);
    cancel->SetCancel(true);
    int oks = 0, cancels = 0;
    ok->SetOnClick([&] { ++oks; });
    cancel->SetOnClick([&] { ++cancels; });
    combo->SetItems({"Uno", "Dos"});
    combo->SetValues({"1", "2"});
    combo->SetDataSource(&t.source);
    combo->SetDataField("TIPO");
    showActive(form);
    // A button's click takes the focus: each key starts from the combo.
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        combo->setFocus();
        // If the combo refused the focus, the key would prove nothing about how it passes keys on.
        // The ASSERT returns from the lambda, not from the test.
        ASSERT_TRUE(combo->hasFocus());
        QTest::keyClick(combo, key, mods);
    };

    press(Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    press(Qt::Key_Return);
    EXPECT_EQ(oks, 1);
    // The keypad Enter has its own key code, distinct from Return, and must reach the default
    // button too.
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(oks, 2);
    press(Qt::Key_Down);   // other keys stay with it, doing nothing
    EXPECT_EQ(combo->currentIndex(), -1);
    // Three so far: one Esc and two Enter presses. The Down key has added nothing.
    EXPECT_EQ(oks + cancels, 3);

    t.cds.Edit();
    t.cds.FieldByName("TIPO")->SetAsString("1");
    press(Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), 1);
    press(Qt::Key_Escape);   // drops the change only
    EXPECT_EQ(combo->currentIndex(), 0);
    // The count has not moved since the first Esc, so the combo kept this one for itself.
    EXPECT_EQ(cancels, 1);
    press(Qt::Key_Return);
    EXPECT_EQ(oks, 3);
    t.cds.Cancel();
}

TEST(MyDBCheckBox, ReadsAndWritesTheTextsOfItsValues)
{
    Table t;
    TMyDBCheckBox box;
    // The texts are alternatives separated by semicolons. Reading accepts any one of them, while
    // writing uses the first.
    box.SetValueChecked("S;SI;1");
    box.SetValueUnchecked("N;NO");
    box.SetDataSource(&t.source);
    box.SetDataField("MARCA");
    EXPECT_FALSE(box.Checked()); // null
    struct Case {
        const char* text;
        bool checked;
    };
    // Case and trailing blanks do not matter, so s and Si with a blank count as checked. Whole
    // entries are compared: SIN begins with SI but matches nothing, and a text found in neither
    // list reads as unchecked.
    const Case cases[] = {{"s", true}, {"Si ", true}, {"1", true}, {"N", false}, {"SIN", false}};
    t.cds.Edit();
    for (const Case& c : cases) {
        t.cds.FieldByName("MARCA")->SetAsString(c.text);
        EXPECT_EQ(box.Checked(), c.checked) << c.text;
    }
    box.Toggle(); // N... -> checked
    // The box is not shown, so no focus change would write its state; the test stores it directly.
    box.StoreIntoField();
    EXPECT_EQ(t.cds.FieldByName("MARCA")->AsString(), "S");
    box.Toggle();
    box.StoreIntoField();
    EXPECT_EQ(t.cds.FieldByName("MARCA")->AsString(), "N");
}

TEST(MyDBCheckBox, BooleanFieldsEscAndRefusedEdits)
{
    Table t;
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* box = new TMyDBCheckBox(&window);
    layout->addWidget(box);
    box->SetDataSource(&t.source);
    box->SetDataField("ACTIVO");
    showActive(window);
    t.cds.Edit();
    t.cds.FieldByName("ACTIVO")->SetAsBoolean(true);
    EXPECT_TRUE(box->Checked());
    box->setFocus();
    // Space changes only the box. The field still holds true, and that is what Esc reads back.
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_FALSE(box->Checked());
    QTest::keyClick(box, Qt::Key_Escape); // the stored state comes back
    EXPECT_TRUE(box->Checked());
    t.cds.Post();

    box->SetDbReadOnly(true);
    // Toggle is refused while the box is read-only for the database, and it does not put the
    // dataset into edit state either.
    box->Toggle();
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(t.cds.State(), db::dsBrowse);
}

TEST(ComboTargets, EnumerationFillersFillBothComboKinds)
{
    TMyComboBox plain;
    plain.AddItemAndValue("viejo", "V");
    // Filling replaces the old item and skips the empty text, so four texts give three items. The
    // drop-down length is set to that same count.
    Datos::Combo_LlenaDeTextos(&plain, {"<Todos>", "Corredera", "", "Practicable"});
    EXPECT_EQ(plain.count(), 3);
    EXPECT_EQ(plain.itemText(2), "Practicable");
    EXPECT_EQ(plain.ItemIndex(), -1);
    plain.SetItemIndex(1);
    EXPECT_TRUE(plain.ValueSelected().isEmpty()); // filled items carry no values
    EXPECT_EQ(plain.maxVisibleItems(), 3);

    Table t;
    TMyDbComboBox db;
    db.SetDataSource(&t.source);
    db.SetDataField("TIPO");
    t.cds.Edit();
    t.cds.FieldByName("TIPO")->SetAsString("2");
    // An entry with an empty text is dropped together with its value 0. Otherwise the values would
    // shift against the items, and the stored 2 would no longer meet Dos.
    Datos::DbCombo_LlenaDeTextosYValores(&db, {"", "Uno", "Dos"}, {"0", "1", "2"});
    EXPECT_EQ(db.count(), 2);
    EXPECT_EQ(db.Values(), QStringList({"1", "2"}));
    EXPECT_EQ(db.currentIndex(), 1); // the stored 2 shows at once
    // A plain combo is no target for stored values, and the other way round.
    Datos::DbCombo_LlenaDeTextosYValores(&plain, {"x"}, {"1"});
    EXPECT_EQ(plain.count(), 3);
    // Each filler leaves the other kind of combo as it was, so the counts stay at 3 and 2.
    Datos::Combo_LlenaDeTextos(&db, {"x"});
    EXPECT_EQ(db.count(), 2);
}

TEST(MyDbEdit, TabbingInSelectsTheTextSoThatTypingReplacesIt)
{
    Table t;
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* antes = new QLineEdit(&window);
    auto* edit = new TMyDbEdit(&window);
    layout->addWidget(antes);
    layout->addWidget(edit);
    edit->SetDataSource(&t.source);
    edit->SetDataField("MARCA");
    t.cds.Edit();
    t.cds.FieldByName("MARCA")->SetAsString("00000");
    showActive(window);
    antes->setFocus();
    // The focus has to arrive by Tab, since that is the way of entering that selects the text.
    QTest::keyClick(antes, Qt::Key_Tab);
    ASSERT_TRUE(edit->hasFocus());
    // Five characters fill the field: without the selection "4" would be refused.
    QTest::keyClicks(edit, "4");
    EXPECT_EQ(edit->text(), "4");
    // Leaving the box writes its text to the field while the record is still being edited.
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(t.cds.FieldByName("MARCA")->AsString(), "4");
}

// A box in capitals turns each typed letter into one capital the table
// holds: ß stays one character, µ is not turned into the Greek capital.
TEST(MyDbEdit, CapitalsStayOneForOneInTheTablesCharacters)
{
    Table t;
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* edit = new TMyDbEdit(&window);
    layout->addWidget(edit);
    edit->SetUpperCase(true);
    edit->SetDataSource(&t.source);
    edit->SetDataField("MARCA");
    showActive(window);
    edit->setFocus();
    t.cds.Edit();
    for (const QString& k : {QStringLiteral("ß"), QStringLiteral("a"), QStringLiteral("µ"), QStringLiteral("ñ")}) {
        // The event has key code 0 and carries only its text, so the capitals must come from the
        // text and not from the key.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, k);
        QApplication::sendEvent(edit, &press);
    }
    EXPECT_EQ(edit->text(), QStringLiteral("ßAµÑ"));
    QTest::keyClick(edit, Qt::Key_Tab);
    // The four letters reach the field unchanged, so the value stored is the one that was shown.
    EXPECT_EQ(t.cds.FieldByName("MARCA")->AsString(), QStringLiteral("ßAµÑ"));
}
