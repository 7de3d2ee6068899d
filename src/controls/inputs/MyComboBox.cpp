/*
 * Extends a non-editable combo box with a hidden value behind each item and a read-only state that
 * blocks input. FValues runs parallel to the item list and is matched by index, so items and
 * values have to be added and cleared together. Values are normalised both when stored and when
 * searched, which makes the lookup ignore ASCII case and outer blanks. Read-only is enforced in
 * event() and again in the single handlers and showPopup.
 */
#include "controls/inputs/MyComboBox.h"

#include "platform/base/Guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QAbstractItemView>
#include <QStandardItemModel>

namespace talvex {

TMyComboBox::TMyComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setFocusPolicy(Qt::StrongFocus);
    setMaxVisibleItems(8);
    setCurrentIndex(-1);
}

QString TMyComboBox::NormaliseValue(const QString& value)
{
    QString text = value.trimmed();
    // Only a to z are raised, by subtracting 32 from the code (97 becomes 65); accented letters
    // stay as they are, so " abé " gives "ABé".
    for (QChar& c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return text;
}

void TMyComboBox::ClearItemsAndValues()
{
    clear();
    FValues.clear();
}

void TMyComboBox::AddItemAndValue(const QString& item, const QString& value)
{
    addItem(item.trimmed());
    FValues.append(NormaliseValue(value));
    // QComboBox selects the first item added to an empty list by itself; this restores "nothing
    // selected".
    if (count() == 1)
        setCurrentIndex(-1);
}

void TMyComboBox::AddItem(const QString& text)
{
    // No value is stored here, so plain items belong after the valued ones; placed before them,
    // they would shift the pairing by index.
    addItem(text);
    if (count() == 1)
        setCurrentIndex(-1);
}

QString TMyComboBox::ValueSelected() const
{
    const int index = currentIndex();
    // An item without a value gives the same empty string as no selection.
    if (index < 0 || index >= FValues.size())
        return {};
    return FValues.at(index);
}

void TMyComboBox::SetValueSelected(const QString& value)
{
    const QString wanted = NormaliseValue(value);
    const int limit = std::min<int>(FValues.size(), count());
    for (int i = 0; i < limit; ++i) {
        // With duplicate values the first match wins; an unknown value clears the selection.
        if (FValues.at(i) == wanted) {
            setCurrentIndex(i);
            return;
        }
    }
    setCurrentIndex(-1);
}

void TMyComboBox::SetReadOnly(bool value)
{
    if (value == FReadOnly)
        return;
    FReadOnly = value;
    QPalette pal = palette();
    // Base and Button get the same colour, so the field looks uniform in either state. Both come
    // from the application palette, which lets the editable look return later.
    pal.setColor(QPalette::Base, QApplication::palette().color(value ? QPalette::Button : QPalette::Base));
    pal.setColor(QPalette::Button, QApplication::palette().color(value ? QPalette::Button : QPalette::Base));
    setPalette(pal);
    setFocusPolicy(value ? Qt::NoFocus : Qt::StrongFocus);
    if (value && hasFocus())
        focusNextChild();
    update();
}

void TMyComboBox::SetItemHeight(int value)
{
    if (value <= 0 || value == FItemHeight)
        return;
    FItemHeight = value;
    // The closed box gets 6 pixels more than a row, so 20 gives 26; the popup rows are sized
    // through the style sheet.
    setMinimumHeight(value + 6);
    view()->setStyleSheet(QStringLiteral("QAbstractItemView::item { min-height: %1px; }").arg(value));
}

bool TMyComboBox::CanFocus() const { return !FReadOnly && isEnabled() && isVisible(); }

void TMyComboBox::SetItemEnabled(int index, bool enabled)
{
    // Items can be disabled only in a QStandardItemModel, the QComboBox default; with another
    // model the request is ignored and ItemEnabled answers false.
    auto* standard = qobject_cast<QStandardItemModel*>(model());
    if (!standard || index < 0 || index >= count())
        return;
    if (QStandardItem* item = standard->item(index))
        item->setEnabled(enabled);
}

bool TMyComboBox::ItemEnabled(int index) const
{
    auto* standard = qobject_cast<QStandardItemModel*>(model());
    if (!standard || index < 0 || index >= count())
        return false;
    const QStandardItem* item = standard->item(index);
    return item && item->isEnabled();
}

bool TMyComboBox::event(QEvent* event)
{
    if (FReadOnly) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Shortcut:
            // Accepting the event and returning true keeps it from passing on to the parent
            // widget.
            event->accept();
            return true;
        default:
            break;
        }
    }
    bool result = false;
    Guard::run([&] { result = QComboBox::event(event); });
    return result;
}

void TMyComboBox::keyPressEvent(QKeyEvent* event)
{
    if (FReadOnly)
        return;
    QComboBox::keyPressEvent(event);
}

void TMyComboBox::mousePressEvent(QMouseEvent* event)
{
    if (FReadOnly)
        return;
    QComboBox::mousePressEvent(event);
}

void TMyComboBox::wheelEvent(QWheelEvent* event)
{
    if (FReadOnly)
        return;
    QComboBox::wheelEvent(event);
}

void TMyComboBox::showPopup()
{
    // Code can call showPopup directly without any input event, so the filter in event() does not
    // cover it.
    if (FReadOnly)
        return;
    QComboBox::showPopup();
}

} // namespace talvex
