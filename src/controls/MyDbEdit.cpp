/*
 * Two text boxes, one single-line and one multi-line, each bound to a field through a data link.
 * Typing first asks the link for edit mode and then marks the text as pending; the exit check has
 * the link write it, which calls UpdateData, while Escape drops it. DataChange works the other way
 * and shows the field's value, except over pending text in the focused box. FSetting marks text
 * put in by the code, and FStarting holds DataChange back while edit mode is being entered.
 */
#include "controls/MyDbEdit.h"

#include "controls/General_Focus.h"
#include "platform/base/Guard.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>

namespace talvex {

void DbControl_SetReadOnlyLook(QWidget* control, bool readOnly)
{
    // Starting from the control's own palette keeps its other colours. The background comes from
    // the application palette, so switching back to writable finds the normal colour again.
    QPalette pal = control->palette();
    pal.setColor(QPalette::Base, QApplication::palette().color(readOnly ? QPalette::Button : QPalette::Base));
    control->setPalette(pal);
}

namespace {

// Longest text the field stores; 0 when it has no limit.
int FieldMaxLength(const db::TField* field)
{
    return field && field->DataType() == db::ftString && field->Size() > 0 ? field->Size() : 0;
}

} // namespace

// --- TMyDbEdit ----------------------------------------------------------

TMyDbEdit::TMyDbEdit(QWidget* parent) : QLineEdit(parent), FDataLink(std::make_unique<db::TFieldDataLink>())
{
    FDataLink->SetOnDataChange([this] { DataChange(); });
    FDataLink->SetOnEditingChange([this] { DataChange(); });
    FDataLink->SetOnActiveChange([this] { DataChange(); });
    FDataLink->SetOnUpdateData([this] { UpdateData(); });
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        Guard::run([&] {
            if (FSetting)
                return;
            if (Upper() && typed != typed.toUpper()) {
                // setText moves the cursor to the end, so the position is restored. Typing b
                // between A and C gives AbC with the cursor at 2; it becomes ABC with the cursor
                // still at 2.
                const int pos = cursorPosition();
                FSetting = true;
                setText(typed.toUpper());
                setCursorPosition(pos);
                FSetting = false;
            }
            // Entering edit mode can fire the editing callback, which runs DataChange. The text is
            // not marked as modified yet, so without the flag the field's old value would replace
            // what was just typed.
            FStarting = true;
            const bool editing = FDataLink->Edit();
            FStarting = false;
            if (!editing) {
                // Edit mode was refused: the field's text comes back and the typing is lost.
                DataChange();
                return;
            }
            FDataLink->Modified();
        });
    });
    General::Control_SetExitCheck(this, [this] {
        if (FDataLink->IsModified())
            FDataLink->UpdateRecord();
    });
    UpdateLook();
}

TMyDbEdit::~TMyDbEdit()
{
    // The exit check and the callbacks all capture this, so they are removed before the source is
    // detached.
    General::Control_SetExitCheck(this, nullptr);
    FDataLink->SetOnDataChange(nullptr);
    FDataLink->SetOnEditingChange(nullptr);
    FDataLink->SetOnActiveChange(nullptr);
    FDataLink->SetOnUpdateData(nullptr);
    FDataLink->SetDataSource(nullptr);
}

db::TDataSource* TMyDbEdit::DataSource() const { return FDataLink->DataSource(); }
void TMyDbEdit::SetDataSource(db::TDataSource* source) { FDataLink->SetDataSource(source); DataChange(); }
QString TMyDbEdit::DataField() const { return FDataLink->FieldName(); }
void TMyDbEdit::SetDataField(const QString& name) { FDataLink->SetFieldName(name); DataChange(); }
db::TField* TMyDbEdit::Field() const { return FDataLink->Field(); }
bool TMyDbEdit::ReadOnly() const { return FDataLink->ReadOnly(); }

void TMyDbEdit::SetReadOnly(bool value)
{
    FDataLink->SetReadOnly(value);
    UpdateLook();
}

bool TMyDbEdit::Upper() const
{
    const db::TField* f = Field();
    // Either the box's own flag or a field mask starting with > turns typing into capitals.
    return FUpperCase || (f && f->EditMask().startsWith(QLatin1Char('>')));
}

void TMyDbEdit::UpdateLook()
{
    const db::TField* f = Field();
    // A field that cannot be modified locks the box even if the link itself is writable.
    // DataChange repeats this test, since the answer may change with the field or its state.
    const bool readOnly = ReadOnly() || (f && !f->CanModify());
    setReadOnly(readOnly);
    DbControl_SetReadOnlyLook(this, readOnly);
}

void TMyDbEdit::DataChange()
{
    // Pending text wins only while the box has the focus; without it, the field's value is shown
    // again.
    if (FStarting || (FDataLink->IsModified() && hasFocus()))
        return;
    db::TField* f = Field();
    const int max = FieldMaxLength(f);
    // Set before the text, because setText cuts to the current limit: a limit of 10 left by an
    // earlier field would shorten a longer value. 32767 is QLineEdit's own default.
    setMaxLength(max > 0 ? max : 32767);
    FSetting = true;
    // Entry text while the user may type into it, display text otherwise.
    setText(!f ? QString() : hasFocus() && FDataLink->CanModify() ? f->Text() : f->DisplayText());
    FSetting = false;
    UpdateLook();
}

void TMyDbEdit::UpdateData()
{
    if (db::TField* f = Field())
        f->SetText(text());
}

void TMyDbEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // The base class has run and the focus has changed, so DataChange now picks the entry text;
    // focusOutEvent swaps the display text back in the same way. Pending text is left alone in
    // both.
    if (!FDataLink->IsModified())
        DataChange();
}

void TMyDbEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!FDataLink->IsModified())
        DataChange();
}

void TMyDbEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && FDataLink->IsModified()) {
        // Accepting the key keeps it from the parent widgets, so this Escape only gives up the
        // pending text; with nothing pending it takes the normal route.
        FDataLink->Reset();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// --- TDBMemo ------------------------------------------------------------

TDBMemo::TDBMemo(QWidget* parent) : QPlainTextEdit(parent), FDataLink(std::make_unique<db::TFieldDataLink>())
{
    FDataLink->SetOnDataChange([this] { DataChange(); });
    FDataLink->SetOnActiveChange([this] { DataChange(); });
    // A change of edit state refreshes only the background here; the text stays as it is.
    FDataLink->SetOnEditingChange([this] { DbControl_SetReadOnlyLook(this, isReadOnly()); });
    FDataLink->SetOnUpdateData([this] { UpdateData(); });
    // Unlike textEdited, textChanged also fires when the code sets the text, so Changed depends on
    // FSetting to tell the two apart.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { Guard::run([&] { Changed(); }); });
    General::Control_SetExitCheck(this, [this] {
        if (FDataLink->IsModified())
            FDataLink->UpdateRecord();
    });
    DbControl_SetReadOnlyLook(this, false);
}

TDBMemo::~TDBMemo()
{
    General::Control_SetExitCheck(this, nullptr);
    FDataLink->SetOnDataChange(nullptr);
    FDataLink->SetOnActiveChange(nullptr);
    FDataLink->SetOnEditingChange(nullptr);
    FDataLink->SetOnUpdateData(nullptr);
    FDataLink->SetDataSource(nullptr);
}

db::TDataSource* TDBMemo::DataSource() const { return FDataLink->DataSource(); }
void TDBMemo::SetDataSource(db::TDataSource* source) { FDataLink->SetDataSource(source); DataChange(); }
QString TDBMemo::DataField() const { return FDataLink->FieldName(); }
void TDBMemo::SetDataField(const QString& name) { FDataLink->SetFieldName(name); DataChange(); }
db::TField* TDBMemo::Field() const { return FDataLink->Field(); }
bool TDBMemo::ReadOnly() const { return FDataLink->ReadOnly(); }

void TDBMemo::SetReadOnly(bool value)
{
    FDataLink->SetReadOnly(value);
    setReadOnly(value);
    DbControl_SetReadOnlyLook(this, value);
}

void TDBMemo::DataChange()
{
    if (FStarting || (FDataLink->IsModified() && hasFocus()))
        return;
    // Without the flag, showing a value would count as typing and put the record into edit mode.
    FSetting = true;
    const db::TField* f = Field();
    setPlainText(f ? f->AsString() : QString());
    FSetting = false;
}

void TDBMemo::UpdateData()
{
    if (db::TField* f = Field())
        f->SetAsString(toPlainText());
}

void TDBMemo::Changed()
{
    if (FSetting)
        return;
    // As in the line edit, keeps DataChange from overwriting the new text while edit mode starts.
    FStarting = true;
    const bool editing = FDataLink->Edit();
    FStarting = false;
    if (!editing) {
        DataChange();
        return;
    }
    // QPlainTextEdit has no length limit of its own, so the excess is cut after the change, from
    // the end of the text. With a limit of 5, typing x before abcde leaves xabcd. Zero or less
    // means no limit.
    if (FMaxLength > 0 && toPlainText().size() > FMaxLength) {
        FSetting = true;
        QTextCursor c = textCursor();
        const int pos = c.position();
        setPlainText(toPlainText().left(FMaxLength));
        c = textCursor();
        // setPlainText sends the cursor to the start, so it is put back, at most at the new end:
        // with a limit of 5, position 8 becomes 5.
        c.setPosition(std::min(pos, FMaxLength));
        setTextCursor(c);
        FSetting = false;
    }
    FDataLink->Modified();
}

void TDBMemo::insertFromMimeData(const QMimeData* source)
{
    // Pasted and dropped content both arrive here; a read-only link ignores them.
    if (!ReadOnly())
        QPlainTextEdit::insertFromMimeData(source);
}

void TDBMemo::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && FDataLink->IsModified()) {
        FDataLink->Reset();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace talvex
