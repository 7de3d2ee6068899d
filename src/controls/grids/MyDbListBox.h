#pragma once
// TDBListBox: a list whose selected item is the value of a field.
#include "controls/inputs/DbFieldControl.h"

#include <QListWidget>

namespace talvex {

class TDBListBox : public QListWidget, public TDbFieldControl {
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)
public:
    explicit TDBListBox(QWidget* parent = nullptr);
    ~TDBListBox() override;
    bool ReadOnly() const;
    void SetReadOnly(bool value);
    void DataChange();
    void UpdateData();

private:
    bool FSetting = false;
};

} // namespace talvex
