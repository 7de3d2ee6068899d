/*
 * Checks a combo box that keeps a list of stored values beside its visible items, and a list box
 * with an enabled flag per item. Selection in the combo goes through the value as well as the
 * index, so both lists must stay in step. The tests also cover how disabled items are passed over
 * and how read-only refuses keys, mouse and focus.
 */
#include "ControlsTestSupport.h"

#include "controls/grids/ListBoxExt.h"
#include "controls/inputs/MyComboBox.h"

#include <QHBoxLayout>
#include <gtest/gtest.h>

using namespace talvex;

TEST(MyComboBox, KeepsNormalisedValuesBesideItsItems)
{
    TMyComboBox combo;
    combo.AddItemAndValue("  Panel ", " pan ");
    combo.AddItemAndValue("Vidrio", "vid");
    // Item texts are only trimmed, but values are also put in capitals, and there ñ keeps its
    // case: ñu1 becomes ñU1.
    combo.AddItemAndValue("Ñandú", "ñu1");
    EXPECT_EQ(combo.itemText(0), "Panel");
    EXPECT_EQ(combo.Values(), QStringList({"PAN", "VID", "ñU1"}));
    // A plain QComboBox selects the first item added to an empty list; this one stays without a
    // selection.
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_TRUE(combo.ValueSelected().isEmpty());
    // The value searched for is normalised like the stored ones, so pan finds PAN. An unknown
    // value clears the selection instead of keeping the last one.
    combo.SetValueSelected("pan");
    EXPECT_EQ(combo.ItemIndex(), 0);
    EXPECT_EQ(combo.ValueSelected(), "PAN");
    combo.SetValueSelected("nada");
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_TRUE(combo.ValueSelected().isEmpty());

    // Items without values (as the enumeration fillers add them) read empty.
    combo.addItem("<Todos>");
    // Index 3 lies past the three values, and reading it must give an empty text, not fail.
    combo.SetItemIndex(3);
    EXPECT_TRUE(combo.ValueSelected().isEmpty());
    combo.ClearItemsAndValues();
    EXPECT_EQ(combo.count(), 0);
    EXPECT_TRUE(combo.Values().isEmpty());
}

TEST(MyComboBox, ReadOnlyRefusesKeysMouseAndFocus)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* combo = new TMyComboBox(&window);
    layout->addWidget(combo);
    combo->AddItemAndValue("Uno", "1");
    combo->AddItemAndValue("Dos", "2");
    combo->SetItemIndex(0);
    window.show();
    combo->SetReadOnly(true);
    EXPECT_FALSE(combo->CanFocus());
    EXPECT_EQ(combo->focusPolicy(), Qt::NoFocus);
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::mouseClick(combo, Qt::LeftButton);
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_FALSE(combo->view()->isVisible());
    combo->SetReadOnly(false);
    // The same key now moves the selection, so the refusal above was due to read-only.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->ItemIndex(), 1);
}

TEST(MyComboBox, DisabledItemsAreNotChosenByKeys)
{
    QWidget window;
    auto* combo = new TMyComboBox(&window);
    for (const char* item : {"A", "B", "C"})
        combo->AddItemAndValue(item, item);
    // Items are enabled when added, so the flag is changed once the item exists.
    combo->SetItemEnabled(1, false);
    EXPECT_FALSE(combo->ItemEnabled(1));
    EXPECT_TRUE(combo->ItemEnabled(2));
    window.show();
    combo->SetItemIndex(0);
    // Down from 0 passes over the disabled 1 and lands on 2.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->ItemIndex(), 2);
}

TEST(ListBoxExt, SelectingADisabledItemMovesToAnEnabledOne)
{
    struct Case {
        QVector<bool> enabled;
        int select;
        int expected;
    };
    // A disabled choice moves to the next enabled item after it, then to one before it, and to -1
    // if none is left. The first row has enabled items on both sides and picks 2, so forward has
    // priority. An index outside the list, such as 7, selects nothing.
    const Case cases[] = {
        {{true, false, true}, 1, 2},
        {{true, false, false}, 1, 0},
        {{false, false, false}, 1, -1},
        {{true, true, true}, 7, -1},
        {{true, true, true}, 2, 2},
    };
    for (const Case& c : cases) {
        TListBoxExt list;
        list.addItems({"A", "B", "C"});
        // The flags follow addItems because writes to an index without an item are ignored.
        for (int i = 0; i < c.enabled.size(); ++i)
            list.SetItemsEnabled(i, c.enabled[i]);
        list.SetItemIndex(c.select);
        EXPECT_EQ(list.ItemIndex(), c.expected);
    }
}

TEST(ListBoxExt, ItemFlagsFollowTheItemCount)
{
    TListBoxExt list;
    list.addItems({"A", "B"});
    EXPECT_TRUE(list.ItemsEnabled(1));
    // An index without an item reads as disabled, on either side of the range.
    EXPECT_FALSE(list.ItemsEnabled(2));
    EXPECT_FALSE(list.ItemsEnabled(-1));
    list.SetItemsEnabled(5, false); // ignored
    list.addItem("C");
    EXPECT_TRUE(list.ItemsEnabled(2));
}

TEST(ListBoxExt, ReadOnlyIgnoresInput)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* list = new TListBoxExt(&window);
    layout->addWidget(list);
    list->addItems({"A", "B", "C"});
    list->SetItemIndex(0);
    window.show();
    list->SetReadOnly(true);
    EXPECT_FALSE(list->CanFocus());
    QTest::keyClick(list, Qt::Key_Down);
    const QRect second = list->visualItemRect(list->item(2));
    // The click goes to the viewport, where an item view receives its mouse input and in whose
    // coordinates visualItemRect answers.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(list->ItemIndex(), 0);
}
