#pragma once
// TListBoxExt: a list box with a read-only state, items disabled one by one
// (never selected), and optional multi-line items.
#include <QListWidget>
#include <QVector>

namespace talvex {

class TListBoxExt : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)
public:
    explicit TListBoxExt(QWidget* parent = nullptr);

    bool ReadOnly() const { return FReadonly; }
    void SetReadOnly(bool value);
    bool Multiline() const { return FMultiLine; }
    void SetMultiline(bool value);
    bool CanFocus() const;

    // False outside 0..count-1; writes outside are ignored.  New items are enabled.
    bool ItemsEnabled(int index);
    void SetItemsEnabled(int index, bool enabled);

    int ItemIndex() const { return currentRow(); }
    // A disabled item passes the selection to the first enabled item after
    // it, else the last enabled one before it, else none.
    void SetItemIndex(int index);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void SyncFlags();

    bool FReadonly = false;
    QVector<bool> FItemsEnabled;
    bool FMultiLine = false;
};

} // namespace talvex
