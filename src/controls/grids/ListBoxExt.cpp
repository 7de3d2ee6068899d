/*
 * A list widget that can refuse input as a whole and disable single items. The enabled flags live
 * in a vector beside the items, and the methods that use them first call SyncFlags to match it to
 * the current count. Input is stopped in the two event entry points, before the base class sees
 * it.
 */
#include "controls/grids/ListBoxExt.h"

#include "platform/base/Guard.h"

#include <QEvent>

namespace talvex {

namespace {

// The events a read-only list swallows; others, such as painting and resizing, still go through.
bool isInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}

} // namespace

TListBoxExt::TListBoxExt(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

void TListBoxExt::SetReadOnly(bool value)
{
    if (value == FReadonly)
        return;
    FReadonly = value;
    setFocusPolicy(value ? Qt::NoFocus : Qt::StrongFocus);
}

void TListBoxExt::SetMultiline(bool value)
{
    if (value == FMultiLine)
        return;
    FMultiLine = value;
    setWordWrap(value);
    // Wrapped items differ in height, so the view may no longer take one item's size for all.
    setUniformItemSizes(!value);
    doItemsLayout();
}

bool TListBoxExt::CanFocus() const { return !FReadonly && isEnabled() && isVisible(); }

// Brings the vector to the item count. With 3 flags and 5 items, flags 3 and 4 are added and set
// to true, since resize leaves new ones false.
void TListBoxExt::SyncFlags()
{
    const int n = count();
    const int old = FItemsEnabled.size();
    FItemsEnabled.resize(n);
    for (int i = old; i < n; ++i)
        FItemsEnabled[i] = true;
}

bool TListBoxExt::ItemsEnabled(int index)
{
    SyncFlags();
    return index >= 0 && index < FItemsEnabled.size() && FItemsEnabled[index];
}

void TListBoxExt::SetItemsEnabled(int index, bool enabled)
{
    SyncFlags();
    if (index < 0 || index >= FItemsEnabled.size())
        return;
    FItemsEnabled[index] = enabled;
    if (QListWidgetItem* it = item(index)) {
        Qt::ItemFlags flags = it->flags();
        // The item's own flag follows the vector, so the widget itself also treats it as disabled.
        it->setFlags(enabled ? flags | Qt::ItemIsEnabled : flags & ~Qt::ItemIsEnabled);
    }
}

void TListBoxExt::SetItemIndex(int index)
{
    SyncFlags();
    const int n = FItemsEnabled.size();
    if (index < 0 || index >= n)
        index = -1;
    // With only item 0 enabled, asking for 1 finds nothing after it and ends on 0.
    if (index >= 0 && !FItemsEnabled[index]) {
        int found = -1;
        for (int i = index + 1; i < n && found < 0; ++i)
            if (FItemsEnabled[i])
                found = i;
        for (int i = index - 1; i >= 0 && found < 0; --i)
            if (FItemsEnabled[i])
                found = i;
        index = found;
    }
    if (index != currentRow()) {
        if (index < 0) {
            clearSelection();
            setCurrentRow(-1);
        } else {
            setCurrentRow(index);
        }
    }
}

bool TListBoxExt::event(QEvent* event)
{
    if (FReadonly && isInputEvent(event->type())) {
        // Accepted so that it does not travel on to the parent widget.
        event->accept();
        return true;
    }
    bool result = false;
    Guard::run([&] { result = QListWidget::event(event); });
    return result;
}

// Mouse and wheel events of an item view arrive through its viewport, so event() alone would not
// stop them.
bool TListBoxExt::viewportEvent(QEvent* event)
{
    if (FReadonly && isInputEvent(event->type())) {
        event->accept();
        return true;
    }
    bool result = false;
    Guard::run([&] { result = QListWidget::viewportEvent(event); });
    return result;
}

} // namespace talvex
