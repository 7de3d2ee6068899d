#pragma once
// TDbFieldControl: what every control bound to one field shares.  It owns the
// field data link, answers for the source and the field, and takes the steps
// all of them take alike: the first change puts the record in edit state,
// Escape drops a pending change, leaving the control writes it.
#include <QString>
#include <functional>
#include <memory>

class QKeyEvent;
class QWidget;
namespace db {
class TDataSource;
class TField;
class TFieldDataLink;
} // namespace db

namespace talvex {

class TDbFieldControl {
public:
    TDbFieldControl(const TDbFieldControl&) = delete;
    TDbFieldControl& operator=(const TDbFieldControl&) = delete;

    db::TDataSource* DataSource() const;
    void SetDataSource(db::TDataSource* source);
    QString DataField() const;
    void SetDataField(const QString& name);
    db::TField* Field() const;
    // Writes a pending change now, as leaving the control does (a refused
    // value raises); for a form whose own exit step replaces that write.
    void UpdateRecord();

protected:
    // Link notices that show the field again besides a change of its data;
    // dcOnLink: also after the source or the field name is set.
    enum TDataChangeOn : unsigned { dcOnActive = 1, dcOnEditing = 2, dcOnLink = 4 };

    // dataChange shows the field in the control; updateData writes the
    // control's value into the field.
    TDbFieldControl(std::function<void()> dataChange, std::function<void()> updateData, unsigned dataChangeOn);
    ~TDbFieldControl();

    // For the user's first change: puts the record in edit state (Starting()
    // holds meanwhile); when refused the field is shown again and false
    // comes back.
    bool StartChange();
    bool Starting() const { return FStarting; }
    // The change is pending; with saveNow it is written and the record posted.
    void ChangeMade(bool saveNow);
    // Escape with no modifier while a change is pending drops it; true when
    // the key was used so.
    bool DropChangeOnEscape(QKeyEvent* event);
    // What leaving the control runs (removed with the link); without a check,
    // a pending change is written.
    void SetExitCheck(QWidget* control, std::function<void()> check = nullptr);

    std::unique_ptr<db::TFieldDataLink> FDataLink;

private:
    std::function<void()> FDataChange;
    bool FDataChangeOnLink = false;
    bool FStarting = false;
    QWidget* FExitControl = nullptr;
};

} // namespace talvex
