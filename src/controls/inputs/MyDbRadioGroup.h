#pragma once
// TDBRadioGroup: a framed group of radio buttons bound to a field.  The
// field stores the value at the position of the checked button (Values, or
// the item captions when there are no values).
#include "controls/inputs/DbFieldControl.h"

#include <QGroupBox>
#include <QStringList>
#include <vector>

class QRadioButton;

namespace talvex {

class TDBRadioGroup : public QGroupBox, public TDbFieldControl {
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)
public:
    explicit TDBRadioGroup(QWidget* parent = nullptr);
    ~TDBRadioGroup() override;
    bool ReadOnly() const;
    void SetReadOnly(bool value);
    const QStringList& Items() const { return FItems; }
    void SetItems(const QStringList& items);
    const QStringList& Values() const { return FValues; }
    void SetValues(const QStringList& values);
    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton* Button(int index) const;
    void DataChange();
    void UpdateData();

private:
    void Clicked(int index);
    QString ValueAt(int index) const;
    QStringList FItems;
    QStringList FValues;
    std::vector<QRadioButton*> FButtons;
    bool FSetting = false;
};

} // namespace talvex
