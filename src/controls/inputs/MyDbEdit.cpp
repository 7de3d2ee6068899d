/*
 * Connects a one-line and a multi-line edit to a database field. DataChange brings the field's
 * text into the control, typing calls StartChange and then marks the link as modified, and
 * UpdateData carries the text back. While the control has the focus and a modified text,
 * DataChange leaves it alone, so a refresh cannot wipe out what is being typed. FSetting marks
 * text set by the code rather than by the user. The line edit also adjusts letter case, swaps
 * entry and display text with the focus, and checks numbers before they reach the field.
 */
#include "controls/inputs/MyDbEdit.h"

#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_Labels.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/General_Typed.h"
#include "platform/base/Guard.h"
#include "platform/base/TypedText.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

#include <QApplication>

#include <algorithm>
#include <QKeyEvent>
#include <QMimeData>

namespace talvex {

void DbControl_SetReadOnlyLook(QWidget* control, bool readOnly)
{
    QPalette pal = control->palette();
    // The colour comes from the application's palette, not the control's, because the control's
    // own Base may already have been replaced by the grey one.
    pal.setColor(QPalette::Base, QApplication::palette().color(readOnly ? QPalette::Button : QPalette::Base));
    control->setPalette(pal);
}

namespace {

// A number typed into a box bound to a number column is checked here, beside
// the box and naming it, against the range the form gave the box, else the
// range the column holds: a text that is no number, a decimal where the box
// keeps none (the column would round it in silence) and a number outside the
// range (the column would refuse it naming itself, with its own range).  The
// field's handlers check the rest.
void checkTypedNumber(QWidget* box, const db::TField& field, const QString& text)
{
    const db::TFieldType type = field.DataType();
    const bool whole = type == db::ftSmallint || type == db::ftInteger || type == db::ftWord || type == db::ftLargeint;
    // Fields that are not numeric and blank texts skip the check, so a number can still be
    // cleared.
    if ((!whole && type != db::ftFloat) || text.trimmed().isEmpty())
        return;
    General::TBoxRange range;
    bool ranged = General::Control_Range(box, range);
    // A range given by the form comes first; the column's width and decimals serve only when there
    // is none. With neither, the text goes to the field unchecked.
    if (!ranged && field.Width() > 0) {
        range.Decimals = whole ? 0 : field.Decimals();
        talvex::TypedText::ColumnRange(field.Width(), range.Decimals, range.Min, range.Max);
        ranged = true;
    }
    if (!ranged)
        return;
    const QString label = General::Control_Label(box);
    double value = 0;
    long long entero = 0;
    // Zero decimals ask for a whole number, read as a 64-bit integer; other settings go through
    // ReadNumber.
    const bool number = range.Decimals == 0 ? talvex::TypedText::ReadInteger(text, entero)
                                            : talvex::TypedText::ReadNumber(text, value);
    if (!number)
        General::Control_Refuse(box, General::Motivo_NoEsNumero(label, text, range.Decimals == 0, range.Min, range.Max,
                                                                std::max(0, range.Decimals)));
    if (range.Decimals == 0)
        value = double(entero);
    // Both limits are allowed: with a range of 0 to 99, 99 passes and 100 is refused.
    if (value < range.Min || value > range.Max)
        General::Control_Refuse(box, General::Motivo_FueraDeRango(label, range.Min, range.Max, std::max(0, range.Decimals)));
}

// Longest text the field stores; 0 when it has no limit.
int FieldMaxLength(const db::TField* field)
{
    return field && field->DataType() == db::ftString && field->Size() > 0 ? field->Size() : 0;
}

} // namespace

// --- TMyDbEdit ----------------------------------------------------------

TMyDbEdit::TMyDbEdit(QWidget* parent)
    : QLineEdit(parent),
      TDbFieldControl([this] { DataChange(); }, [this] { UpdateData(); }, dcOnActive | dcOnEditing | dcOnLink)
{
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        Guard::run([&] {
            if (FSetting)
                return;
            // Capitals win when both cases apply.
            const QString cased = Upper() ? General::Str_Upper(typed) : Lower() ? General::Str_Lower(typed) : typed;
            if (cased != typed) {
                // setText sends the cursor to the end. After typing x between A and B, the cursor
                // belongs at 2, not at 3 behind the B.
                const int pos = cursorPosition();
                FSetting = true;
                setText(cased);
                setCursorPosition(pos);
                FSetting = false;
            }
            if (StartChange())
                FDataLink->Modified();
        });
    });
    SetExitCheck(this);
    UpdateLook();
}

TMyDbEdit::~TMyDbEdit() = default;

bool TMyDbEdit::ReadOnly() const { return FDataLink->ReadOnly(); }

void TMyDbEdit::SetReadOnly(bool value)
{
    FDataLink->SetReadOnly(value);
    UpdateLook();
}

bool TMyDbEdit::Upper() const
{
    const db::TField* f = Field();
    // Either the form's flag or the first character of the field's mask is enough; with no field
    // only the flag counts.
    return FUpperCase || (f && f->EditMask().startsWith(QLatin1Char('>')));
}

bool TMyDbEdit::Lower() const
{
    const db::TField* f = Field();
    return FLowerCase || (f && f->EditMask().startsWith(QLatin1Char('<')));
}

void TMyDbEdit::UpdateLook()
{
    const db::TField* f = Field();
    // A field that cannot be modified makes the box read-only even if the link is not.
    const bool readOnly = ReadOnly() || (f && !f->CanModify());
    setReadOnly(readOnly);
    DbControl_SetReadOnlyLook(this, readOnly);
}

void TMyDbEdit::DataChange()
{
    // Replacing the text here would lose what the user has typed but not yet written.
    if (Starting() || (FDataLink->IsModified() && hasFocus()))
        return;
    db::TField* f = Field();
    const int max = FieldMaxLength(f);
    // The limit is set before the text, since setText cuts to the limit in force and one left by a
    // shorter field would shorten the new value. 32767 is the line edit's own default.
    setMaxLength(max > 0 ? max : 32767);
    const db::TFieldType type = f ? f->DataType() : db::ftUnknown;
    General::Control_SetNumberBox(this, type == db::ftSmallint || type == db::ftInteger || type == db::ftWord
                                            || type == db::ftLargeint || type == db::ftFloat);
    FSetting = true;
    // Entry text while the user may type into it, display text otherwise.
    setText(!f ? QString() : hasFocus() && FDataLink->CanModify() ? f->Text() : f->DisplayText());
    FSetting = false;
    UpdateLook();
}

void TMyDbEdit::UpdateData()
{
    if (db::TField* f = Field()) {
        // The check returns no result, so a bad number is kept from SetText only by Control_Refuse
        // not returning.
        checkTypedNumber(this, *f, text());
        f->SetText(text());
    }
}

void TMyDbEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Entering swaps display text for entry text, unless a modified text is still pending, as
    // after a refused value.
    if (!FDataLink->IsModified()) {
        DataChange();
        // Entered from the keyboard, the whole text is selected (as the line
        // edit does), so typing replaces it; the new text dropped that.
        const Qt::FocusReason r = event->reason();
        if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason)
            selectAll();
    }
}

void TMyDbEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The focus is gone by now, so DataChange picks the display text. A text still marked as
    // modified stays for correction.
    if (!FDataLink->IsModified())
        DataChange();
}

void TMyDbEdit::keyPressEvent(QKeyEvent* event)
{
    if (!DropChangeOnEscape(event))
        QLineEdit::keyPressEvent(event);
}

// --- TDBMemo ------------------------------------------------------------

TDBMemo::TDBMemo(QWidget* parent)
    : QPlainTextEdit(parent), TDbFieldControl([this] { DataChange(); }, [this] { UpdateData(); }, dcOnActive | dcOnLink)
{
    // The background is refreshed whenever the editing state changes, following the widget's own
    // read-only flag.
    FDataLink->SetOnEditingChange([this] { DbControl_SetReadOnlyLook(this, isReadOnly()); });
    // Unlike textEdited on the line edit, textChanged also fires for setPlainText, so Changed
    // relies on FSetting to tell loading from typing.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { Guard::run([&] { Changed(); }); });
    SetExitCheck(this);
    DbControl_SetReadOnlyLook(this, false);
}

TDBMemo::~TDBMemo() = default;

bool TDBMemo::ReadOnly() const { return FDataLink->ReadOnly(); }

void TDBMemo::SetReadOnly(bool value)
{
    FDataLink->SetReadOnly(value);
    // The link and the widget each hold their own flag, and both are set so that they agree.
    setReadOnly(value);
    DbControl_SetReadOnlyLook(this, value);
}

void TDBMemo::DataChange()
{
    if (Starting() || (FDataLink->IsModified() && hasFocus()))
        return;
    FSetting = true;
    const db::TField* f = Field();
    // The memo loads AsString and writes SetAsString, so it has no separate display text and needs
    // no reload when the focus moves.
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
    if (FSetting || !StartChange())
        return;
    // The limit is applied after the change, which covers pasted text as well as typing. With a
    // limit of 10, a letter typed at position 4 of a full text makes 11; the last character is
    // dropped and the cursor returns to 5. It is capped at the limit because a long paste can
    // leave it beyond the cut text.
    if (FMaxLength > 0 && toPlainText().size() > FMaxLength) {
        FSetting = true;
        QTextCursor c = textCursor();
        const int pos = c.position();
        setPlainText(toPlainText().left(FMaxLength));
        c = textCursor();
        c.setPosition(std::min(pos, FMaxLength));
        setTextCursor(c);
        FSetting = false;
    }
    FDataLink->Modified();
}

void TDBMemo::insertFromMimeData(const QMimeData* source)
{
    // Pasted and dropped text both arrive here, so one test on the link covers them.
    if (!ReadOnly())
        QPlainTextEdit::insertFromMimeData(source);
}

void TDBMemo::keyPressEvent(QKeyEvent* event)
{
    if (!DropChangeOnEscape(event))
        QPlainTextEdit::keyPressEvent(event);
}

} // namespace talvex
