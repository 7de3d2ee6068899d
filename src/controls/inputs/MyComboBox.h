#pragma once
// TMyComboBox: a drop-down list whose items may carry hidden values, with a
// read-only state that refuses keyboard and mouse input.
#include "foundation/enums/Enums_Common.h"

#include <QComboBox>
#include <QStringList>

namespace talvex {

// The enumeration fillers fill it as a combo without stored values.
class TMyComboBox : public QComboBox, public Datos::ComboTarget {
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)
public:
    explicit TMyComboBox(QWidget* parent = nullptr);

    void ClearItemsAndValues();
    // Item trimmed; value trimmed and upper-cased (letters a to z only).
    void AddItemAndValue(const QString& item, const QString& value);
    const QStringList& Values() const { return FValues; }

    // The value of the selected item; empty when none or beyond the values.
    QString ValueSelected() const;
    // Selects the first item whose value equals the normalised text, else none.
    void SetValueSelected(const QString& value);

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    bool CanFocus() const;

    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index) { setCurrentIndex(index < -1 || index >= count() ? -1 : index); }
    // A disabled item is shown grey and cannot be chosen.
    void SetItemEnabled(int index, bool enabled);
    bool ItemEnabled(int index) const;

    // Height of one item (the box is six pixels higher), set by form scaling.
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int value);

    // Trims and upper-cases the letters a to z, as values are kept.
    static QString NormaliseValue(const QString& value);

    // Filling by the enumeration routines.
    bool HasStoredValues() const override { return false; }
    // The values go with the items they belong to.
    void ClearItems() override { ClearItemsAndValues(); }
    void AddItem(const QString& text) override;
    int ItemCount() const override { return count(); }
    void ClearValues() override { FValues.clear(); }
    void AddValue(const QString& value) override { FValues.append(NormaliseValue(value)); }
    void SetDropDownCount(int count) override { setMaxVisibleItems(count > 0 ? count : 8); }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showPopup() override;

private:
    bool FReadOnly = false;
    QStringList FValues;
    int FItemHeight = 0;
};

} // namespace talvex
