// The edit controls filter texts are read from: classes, visibility, memo
// line breaks, and the focus turning tab pages.
#include "controls/inputs/Filtros_Controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

TEST(FiltrosControls, ReadsAndWritesEditBoxesOnly)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    auto* memo = new QPlainTextEdit(&window);
    auto* check = new QCheckBox(&window);
    auto* hidden = new QLineEdit(&window);
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(memo), static_cast<QWidget*>(check),
                       static_cast<QWidget*>(hidden)})
        layout->addWidget(w);
    hidden->hide();
    window.show();

    // Starts with a text so that the emptying done by a refused read can be seen.
    QString t = "stale";
    edit->setText("A1 ..");
    EXPECT_TRUE(FiltrosControls::GetTexto(edit, t));
    EXPECT_EQ(t, "A1 ..");
    memo->setPlainText("A1\nB7");
    EXPECT_TRUE(FiltrosControls::GetTexto(memo, t));
    // Memo lines are read with a carriage return and line feed between them, and SetTexto below
    // turns such a pair back into one line break.
    EXPECT_EQ(t, "A1\r\nB7");
    // A check box is no edit box: the call returns false and also empties the text passed in.
    EXPECT_FALSE(FiltrosControls::GetTexto(check, t));
    EXPECT_EQ(t, "");
    hidden->setText("X");
    EXPECT_FALSE(FiltrosControls::GetTexto(hidden, t));
    EXPECT_FALSE(FiltrosControls::GetTexto(nullptr, t));

    // Writing works on a hidden control, although reading from it is refused.
    EXPECT_TRUE(FiltrosControls::SetTexto(hidden, "B, C"));
    EXPECT_EQ(hidden->text(), "B, C");
    EXPECT_TRUE(FiltrosControls::SetTexto(memo, "A\r\nB"));
    EXPECT_EQ(memo->toPlainText(), "A\nB");
    EXPECT_FALSE(FiltrosControls::SetTexto(check, "A"));
    EXPECT_NO_THROW(FiltrosControls::SetFocus(hidden)); // a hidden control is left alone
}

TEST(FiltrosControls, FocusTurnsTabPages)
{
    QWidget window;
    auto* tabs = new QTabWidget(&window);
    (new QVBoxLayout(&window))->addWidget(tabs);
    auto* first = new QWidget;
    auto* second = new QWidget;
    tabs->addTab(first, "a");
    tabs->addTab(second, "b");
    // Sits on the second page, which is not showing while the first is current.
    auto* edit = new QLineEdit(second);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(tabs->currentIndex(), 0);

    QString t;
    EXPECT_TRUE(FiltrosControls::GetTexto(edit, t)); // a page not shown counts as visible
    // The page has to be turned first, since a widget on a page not shown cannot hold the focus.
    FiltrosControls::SetFocus(edit);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(edit->hasFocus());
}

} // namespace
