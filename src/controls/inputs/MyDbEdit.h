#pragma once
// Data-aware edits bound to one field through a field data link:
// TMyDbEdit (one line) and TDBMemo (several lines).  They show the field's
// display text, switch to its entry text while focused, put the record in
// edit state on the first change, and write the text back when the focus
// leaves (a refused value keeps the focus) or the record is posted.
#include "controls/inputs/DbFieldControl.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace talvex {

class TMyDbEdit : public QLineEdit, public TDbFieldControl {
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)
public:
    explicit TMyDbEdit(QWidget* parent = nullptr);
    ~TMyDbEdit() override;
    bool ReadOnly() const;
    void SetReadOnly(bool value);
    // Typed letters become capitals (also when the field's mask starts with ">").
    bool UpperCase() const { return FUpperCase; }
    void SetUpperCase(bool value) { FUpperCase = value; }
    // Typed letters become small letters (also when the field's mask starts with "<").
    bool LowerCase() const { return FLowerCase; }
    void SetLowerCase(bool value) { FLowerCase = value; }
    void DataChange();
    void UpdateData();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void UpdateLook();
    bool Upper() const;
    bool Lower() const;
    bool FUpperCase = false;
    bool FLowerCase = false;
    bool FSetting = false;
};

class TDBMemo : public QPlainTextEdit, public TDbFieldControl {
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)
public:
    explicit TDBMemo(QWidget* parent = nullptr);
    ~TDBMemo() override;
    bool ReadOnly() const;
    void SetReadOnly(bool value);
    // Longest text accepted (0: no limit besides the field's).
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int value) { FMaxLength = value; }
    void DataChange();
    void UpdateData();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void Changed();
    int FMaxLength = 0;
    bool FSetting = false;
};

// Grey for read-only, window colour for writable: the look both use.
void DbControl_SetReadOnlyLook(QWidget* control, bool readOnly);

} // namespace talvex
