#pragma once
// TMyDbComboBox: a drop-down list bound to a field; the field stores a value
// and the list shows the item at the same position.  It only reacts while
// the record is being edited.
#include "controls/inputs/DbFieldControl.h"
#include "foundation/enums/Enums_Common.h"

#include <QComboBox>
#include <QStringList>

namespace talvex {

// The enumeration fillers give it the ordinals as stored values.
class TMyDbComboBox : public QComboBox, public Datos::ComboTarget, public TDbFieldControl {
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)
public:
    explicit TMyDbComboBox(QWidget* parent = nullptr);
    ~TMyDbComboBox() override;

    bool ReadOnly() const;
    void SetReadOnly(bool value);
    bool SaveOnChange() const { return FSaveOnChange; }
    void SetSaveOnChange(bool value) { FSaveOnChange = value; }
    const QStringList& Values() const { return FValues; }
    void SetValues(const QStringList& values);
    void SetItems(const QStringList& items);
    bool CanFocus() const;

    // Shows the item of the field's value (none when the value is no value).
    void DataChange();
    // Writes the value of the selected item into the field (empty when none).
    void UpdateData();

    bool HasStoredValues() const override { return true; }
    void ClearItems() override;
    void AddItem(const QString& text) override;
    int ItemCount() const override { return count(); }
    void ClearValues() override;
    void AddValue(const QString& value) override;
    void SetDropDownCount(int count) override { setMaxVisibleItems(count > 0 ? count : 8); }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showPopup() override;

private:
    bool Accepting() const;
    void SelectionMade(int index);

    QStringList FValues;
    bool FSaveOnChange = false;
    bool FSetting = false;
};

} // namespace talvex
