/*
 * Lets forms show, read, check and switch controls through one set of functions, whatever the
 * control's class. Routines that lock, colour or bind a control look its exact class name up in
 * one rule table; those that handle values accept a short list of names, and both throw
 * EParamError for a class left out. Reading a number or date gives a default when the text cannot
 * be read, so a typing error is noticed only if the matching check runs first.
 * ControlDeValor_Double leaves the figure and its text on the control as properties, from which
 * ControlAValor_Double returns an untouched figure unrounded.
 */
#include "controls/General_Controls.h"

#include "controls/grids/DbGridExt.h"
#include "controls/inputs/DbRichEditExt.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_Labels.h"
#include "controls/drawing/ImageExt.h"
#include "controls/grids/ListBoxExt.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"
#include "controls/inputs/MyDbComboBox.h"
#include "controls/inputs/MyDbEdit.h"
#include "controls/grids/MyDbGrid.h"
#include "controls/grids/MyDbListBox.h"
#include "controls/inputs/MyDbRadioGroup.h"
#include "controls/inputs/MyPanel.h"
#include "controls/grids/MyDrawGrid.h"
#include "controls/inputs/MyRadioButton.h"
#include "foundation/general/General_Dates.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Numbers.h"
#include "foundation/general/General_Typed.h"
#include "platform/base/Exceptions.h"
#include "platform/base/TypedText.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QRegularExpression>
#include <QScopeGuard>
#include <cmath>
#include <functional>

namespace General {

namespace {

// How Control_GetWritable decides once the control is visible and enabled: a fixed answer, the
// read-only state, or the edit mode of one of the two grid families.
enum class Writable : unsigned char { Never, Always, NotReadOnly, Grid, DrawGrid };
// None makes Control_SetDataSource refuse the control. Between a field and a grid that routine
// decides by casting the control, not by this value.
enum class Binding : unsigned char { None, Field, Grid };

// One row of the table for each class. The name is the full one given by Qt's meta object,
// namespace included, and base classes are not tried: a derived class with its own Q_OBJECT needs
// its own row.
struct ClassRule {
    const char* name;
    Writable writable;
    // When false, Control_SetColorByWritable leaves the control's palette as it is.
    bool colour;
    // When false, Control_UpdateTabStop leaves the control's focus policy as it is.
    bool tabStop;
    Binding binding;
};

// The closed list of control classes and what each routine does with them.
constexpr ClassRule Rules[] = {
    {"QPushButton", Writable::Never, false, true, Binding::None},
    {"QCheckBox", Writable::Always, false, true, Binding::None},
    {"QComboBox", Writable::Always, true, true, Binding::None},
    {"talvex::TMyDBCheckBox", Writable::NotReadOnly, false, false, Binding::Field},
    {"talvex::TMyDbComboBox", Writable::NotReadOnly, true, true, Binding::Field},
    {"talvex::TMyDbEdit", Writable::NotReadOnly, true, true, Binding::Field},
    {"talvex::TDBMemo", Writable::NotReadOnly, true, true, Binding::Field},
    {"talvex::TDBRadioGroup", Writable::NotReadOnly, true, true, Binding::Field},
    {"talvex::TDBListBox", Writable::NotReadOnly, true, true, Binding::Field},
    {"talvex::TDbImageExt", Writable::NotReadOnly, true, true, Binding::Field},
    {"talvex::TDbRichEditExt", Writable::NotReadOnly, true, true, Binding::Field},
    {"talvex::TMyDbGrid", Writable::Grid, true, true, Binding::Grid},
    {"talvex::TDbGridExt", Writable::Grid, true, true, Binding::Grid},
    {"talvex::TMyDrawGrid", Writable::DrawGrid, true, true, Binding::None},
    {"QLineEdit", Writable::NotReadOnly, true, true, Binding::None},
    {"QPlainTextEdit", Writable::NotReadOnly, true, true, Binding::None},
    {"QTextEdit", Writable::NotReadOnly, true, true, Binding::None},
    {"QListWidget", Writable::Always, true, true, Binding::None},
    {"talvex::TListBoxExt", Writable::NotReadOnly, true, true, Binding::None},
    {"talvex::TMyButton", Writable::NotReadOnly, false, true, Binding::None},
    {"talvex::TMyCheckBox", Writable::NotReadOnly, false, false, Binding::None},
    {"talvex::TMyComboBox", Writable::NotReadOnly, false, false, Binding::None},
    {"talvex::TMyRadioButton", Writable::NotReadOnly, false, false, Binding::None},
    {"QGroupBox", Writable::Never, true, true, Binding::None},
    {"talvex::TImageExt", Writable::Never, true, true, Binding::None},
    {"talvex::TMyPanel", Writable::Never, true, true, Binding::None},
    {"QFrame", Writable::Never, true, true, Binding::None},
    {"QRadioButton", Writable::Always, false, true, Binding::None},
    {"QTreeWidget", Writable::Never, true, true, Binding::None},
    {"QLabel", Writable::Never, false, false, Binding::None},
    {"talvex::TMyImage", Writable::Never, false, false, Binding::None},
    {"QToolButton", Writable::Never, false, false, Binding::None},
};

QString NameOf(const QWidget* control) { return control->objectName(); }

// Finds the row by comparing class names one by one. The reference points into the constant table,
// so callers may keep it. A null control or a class without a row throws, with the routine's name
// in the error, so a caller that gets a rule need not test for null again.
const ClassRule& RuleOf(const QWidget* control, const char* routine)
{
    if (!control)
        throw talvex::EParamError(QString::fromLatin1(routine), QStringLiteral("control = <nil>"));
    const char* cls = control->metaObject()->className();
    for (const ClassRule& r : Rules)
        if (qstrcmp(r.name, cls) == 0)
            return r;
    throw talvex::EParamError(QString::fromLatin1(routine),
                              QStringLiteral("control '") + NameOf(control) + QStringLiteral("' con tipo no soportado"));
}

const char* ClassOf(const QWidget* control) { return control->metaObject()->className(); }

// What ControlDeValor_Double showed in a control: the value and its text.
constexpr const char* kValorMostrado = "talvexValorMostrado";
constexpr const char* kTextoMostrado = "talvexTextoMostrado";

// Compares exact class names, unlike qobject_cast, which also accepts derived classes.
bool Is(const QWidget* control, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (qstrcmp(ClassOf(control), n) == 0)
            return true;
    return false;
}

// Entry test of the routines that handle values. It throws for null or for a class not in names,
// even when the control is hidden and the routine would then do nothing.
void Check(const QWidget* control, const char* routine, std::initializer_list<const char*> names)
{
    if (!control)
        throw talvex::EParamError(QString::fromLatin1(routine), QStringLiteral("control = <nil>"));
    if (!Is(control, names))
        throw talvex::EParamError(QString::fromLatin1(routine),
                                  QStringLiteral("control '") + NameOf(control) + QStringLiteral("' con tipo no soportado"));
}

// These macros expand to bare string literals so that a caller can add more inside the same
// braces, as in {TEXT_CLASSES, "QLabel"}.
#define TEXT_CLASSES "QLineEdit", "talvex::TMyDbEdit", "QPlainTextEdit", "talvex::TDBMemo"
// QLabel belongs here because a label shows a boolean as the words Si or No.
#define CHECK_CLASSES "QCheckBox", "talvex::TMyCheckBox", "talvex::TMyDBCheckBox", "QRadioButton", \
                      "talvex::TMyRadioButton", "QLabel"
#define ITEM_CLASSES "QComboBox", "talvex::TMyComboBox", "talvex::TMyDbComboBox", "talvex::TDBRadioGroup", \
                     "QListWidget", "talvex::TListBoxExt"

// Only the end is trimmed; leading blanks are part of the value.
QString TrimRight(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

// The casts go through the Qt base classes, so one branch serves a class and those derived from
// it. A control of another kind gives an empty string.
QString TextOf(const QWidget* control)
{
    if (auto* e = qobject_cast<const QLineEdit*>(control))
        return e->text();
    if (auto* m = qobject_cast<const QPlainTextEdit*>(control))
        return m->toPlainText();
    if (auto* l = qobject_cast<const QLabel*>(control))
        return l->text();
    return QString();
}

void SetTextOf(QWidget* control, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
        // With an input mask the trailing blanks stand for positions not yet filled, so the text
        // is left whole; without one they are dropped.
        const QString t = e->inputMask().isEmpty() ? TrimRight(text) : text;
        // Never cut: the box takes the value whole and its check refuses it.
        if (e->inputMask().isEmpty() && t.size() > e->maxLength())
            e->setMaxLength(int(t.size()));
        e->setText(t);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(control))
        m->setPlainText(TrimRight(text));
    else if (auto* l = qobject_cast<QLabel*>(control))
        l->setText(text);
}

// Removes blanks at any position, not just at the ends. An unfilled date mask "  /  /    " comes
// out as "//", which the date routines compare against.
QString NoBlanks(const QString& s, bool noDots)
{
    QString out;
    for (QChar c : s)
        if (!c.isSpace() && !(noDots && c == QLatin1Char('.')))
            out.append(c);
    return out;
}

// Typed numbers and dates are read by the one rule of every box.
bool ParseInt(const QString& text, long long& value)
{
    return Str_ReadInteger(text, value);
}

bool ParseDouble(const QString& text, double& value)
{
    return Str_ReadNumber(text, value);
}

// Zero doubles as the sign of failure, so a text that converts to the date value 0 counts as
// unreadable.
bool ParseDate(const QString& text, TDateTime& value)
{
    value = Str_ToDate(text, false);
    return value != 0;
}

// The decimals a limit is written with (up to 6).
int DecimalsOf(double x)
{
    int d = 0;
    // For 12.5, zero decimals changes the figure and one decimal does not, so the result is 1;
    // 0.125 gives 3. A figure that needs more than six stops at 6.
    while (d < 6 && Float_NotEqual(Float_Round(x, d), x))
        ++d;
    return d;
}

// A line edit checked against a range must take the grouped text of every
// number in it: a shorter one cuts what is typed ("1.000" into 4 characters
// left "1.00"), a fault of the form, not of the user.
void CheckBoxLength(const QWidget* control, const char* routine, double min, double max, int decimals)
{
    // Nothing to check when the control is no line edit, when a mask sets its length, or when min
    // equals max, which stands for no range.
    const auto* e = qobject_cast<const QLineEdit*>(control);
    if (!e || !e->inputMask().isEmpty() || !Float_NotEqual(min, max))
        return;
    const int largo = talvex::TypedText::GroupedLength(min, max, decimals);
    if (e->maxLength() < largo)
        throw talvex::EParamError(QString::fromLatin1(routine),
                                  QStringLiteral("control '%1' admite %2 caracteres y su rango pide %3")
                                      .arg(NameOf(control)).arg(e->maxLength()).arg(largo));
}

// Qt buttons and the program's own check controls have different bases, hence the two casts. A
// label counts as checked only when its text is exactly Si.
bool CheckedOf(const QWidget* control)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(control))
        return b->isChecked();
    if (auto* c = qobject_cast<const talvex::TMyCheckControl*>(control))
        return c->Checked();
    if (auto* l = qobject_cast<const QLabel*>(control))
        return l->text() == QLatin1String("Si");
    return false;
}

int ItemCount(const QWidget* control)
{
    if (auto* c = qobject_cast<const QComboBox*>(control))
        return c->count();
    if (auto* l = qobject_cast<const QListWidget*>(control))
        return l->count();
    if (auto* r = qobject_cast<const talvex::TDBRadioGroup*>(control))
        return int(r->Items().size());
    return 0;
}

// -1 means that nothing is selected, and is also the answer for a control of another kind.
int ItemIndexOf(const QWidget* control)
{
    if (auto* c = qobject_cast<const QComboBox*>(control))
        return c->currentIndex();
    if (auto* l = qobject_cast<const QListWidget*>(control))
        return l->currentRow();
    if (auto* r = qobject_cast<const talvex::TDBRadioGroup*>(control))
        return r->ItemIndex();
    return -1;
}

bool ReadOnlyOf(const QWidget* control) { return Control_GetReadOnly(control); }

} // namespace

// --- State --------------------------------------------------------------

void Control_CheckClass(const QWidget* control, const QString& routine, const QStringList& classes)
{
    if (!control)
        throw talvex::EParamError(routine, QStringLiteral("control = <nil>"));
    // Same test as Check, but with the list given by the caller; the names must carry their
    // namespace, as in talvex::TMyDbEdit.
    if (!classes.contains(QString::fromLatin1(ClassOf(control))))
        throw talvex::EParamError(routine, QStringLiteral("control '") + NameOf(control) + QStringLiteral("' con tipo no soportado"));
}

// The search starts at the control itself, so a form given here returns itself. A QDialog counts
// even when it is embedded in another window. A null control gives null.
QWidget* Control_GetParentForm(QWidget* control)
{
    for (QWidget* w = control; w; w = w->parentWidget())
        if (qobject_cast<QDialog*>(w) || w->isWindow())
            return w;
    return nullptr;
}

// A hidden control counts as disabled. Qt's isEnabled already takes the parents into account, so a
// control inside a disabled panel is disabled too.
bool Control_GetEnabled(const QWidget* control) { return Control_GetVisible(control) && control->isEnabled(); }

// Tells whether the user can change the value now. The class rule is looked up first, so an
// unlisted class throws even when disabled; then a hidden or disabled control is not writable,
// whatever its rule says.
bool Control_GetWritable(const QWidget* control)
{
    const ClassRule& r = RuleOf(control, "Control_GetWritable");
    if (!Control_GetEnabled(control))
        return false;
    switch (r.writable) {
    case Writable::Never: return false;
    case Writable::Always: return true;
    case Writable::NotReadOnly: return !ReadOnlyOf(control);
    case Writable::Grid: {
        // The cast is unchecked: a class given the Grid rule must derive from TMyDbGrid. Choosing
        // one row counts as writable, as full editing does.
        const TTableEditMode m = static_cast<const talvex::TMyDbGrid*>(control)->TableEditMode();
        return m == tem_SelectOne || m == tem_Edit;
    }
    case Writable::DrawGrid: {
        const auto m = static_cast<const talvex::TMyDrawGrid*>(control)->EditMode();
        return m != talvex::dgeemShow;
    }
    }
    return false;
}

// Returns the first control of the list that can take the focus, or null. When that is a radio
// button, the checked one of its run is preferred, as Tab would do: for {A, B checked, edit} the
// answer is B, and A if none is checked. Null entries are skipped.
QWidget* Control_GetFirstFocusable(const std::vector<QWidget*>& controls)
{
    for (size_t i = 0; i < controls.size(); ++i) {
        QWidget* c = controls[i];
        if (!c || !Control_GetFocusable(c))
            continue;
        const bool radio = qobject_cast<QRadioButton*>(c) || qobject_cast<talvex::TMyRadioButton*>(c);
        if (!radio)
            return c;
        // Starts at i again because the first button may be the checked one. Controls that cannot
        // take the focus are passed over whatever their class; the first focusable control that is
        // no radio button ends the run.
        for (size_t j = i; j < controls.size(); ++j) {
            QWidget* r = controls[j];
            if (!r || !Control_GetFocusable(r))
                continue;
            if (!qobject_cast<QRadioButton*>(r) && !qobject_cast<talvex::TMyRadioButton*>(r))
                break;
            if (CheckedOf(r))
                return r;
        }
        return c;
    }
    return nullptr;
}

// Picks the target with Control_GetFirstFocusable and leaves the move to the routine for a single
// control. A list with nothing to focus is an error, not a silent no.
void Control_SetFocus(const std::vector<QWidget*>& controls)
{
    QWidget* c = Control_GetFirstFocusable(controls);
    if (!c)
        throw talvex::EParamError(QStringLiteral("Control_SetFocus"), QStringLiteral("ningún control focusable"));
    Control_SetFocus(c);
}

void Control_SetVisible(QWidget* control, bool visible)
{
    if (!control)
        throw talvex::EParamError(QStringLiteral("Control_SetVisible"), QStringLiteral("control = <nil>"));
    // A page of a tab widget shows or hides its tab.
    QWidget* stack = control->parentWidget();
    // A page's parent is the stack inside the tab widget, so the tab widget is its grandparent.
    // indexOf makes sure that the control is a page and not some other widget at that depth.
    // Hiding the page alone would leave its tab in the bar.
    if (auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr; tabs && tabs->indexOf(control) >= 0) {
        tabs->setTabVisible(tabs->indexOf(control), visible);
        return;
    }
    control->setVisible(visible);
}

// Must run again after each change of state, since it works from the current one. StrongFocus
// accepts Tab and click; NoFocus takes both away.
void Control_UpdateTabStop(QWidget* control)
{
    const ClassRule& r = RuleOf(control, "Control_UpdateTabStop");
    if (r.tabStop)
        control->setFocusPolicy(Control_GetFocusable(control) ? Qt::StrongFocus : Qt::NoFocus);
}

void Control_SetColorByWritable(QWidget* control, const QColor& colorReadOnly, const QColor& colorWritable)
{
    const ClassRule& r = RuleOf(control, "Control_SetColorByWritable");
    if (!r.colour)
        return;
    // The colour follows the state at this moment, so callers switch the control first and colour
    // it afterwards.
    const QColor c = Control_GetWritable(control) ? colorWritable : colorReadOnly;
    if (auto* rich = qobject_cast<talvex::TDbRichEditExt*>(control)) {
        rich->SetColor(c);
        return;
    }
    QPalette pal = control->palette();
    // Qt paints entry fields with Base and panels with Window; setting both serves every class
    // marked for colour.
    pal.setColor(QPalette::Base, c);
    pal.setColor(QPalette::Window, c);
    control->setPalette(pal);
}

// Passing one colour twice makes the result independent of whether the control is writable.
void Control_SetColor(QWidget* control, const QColor& color) { Control_SetColorByWritable(control, color, color); }

void Control_SetEnabled(QWidget* control, bool enabled, const QColor& colorReadOnly, const QColor& colorWritable)
{
    // Called only for its test: an unlisted class throws before anything has been changed.
    RuleOf(control, "Control_SetEnabled");
    control->setEnabled(enabled);
    Control_UpdateTabStop(control);
    Control_SetColorByWritable(control, colorReadOnly, colorWritable);
}

// The flag says writable, the opposite of the name: true opens the control for editing and false
// locks it. After the switch, tab stop and colour are worked out again from the new state.
void Control_SetReadOnly(QWidget* control, bool writable, const QColor& colorReadOnly, const QColor& colorWritable)
{
    const ClassRule& r = RuleOf(control, "Control_SetReadOnly");
    // Tested before TMyDbGrid, whose branch would otherwise take this grid as well. The writable
    // flag has no effect on it.
    if (auto* old = qobject_cast<talvex::TDbGridExt*>(control)) {
        old->UpdateStyle();   // its form mode decides
    } else if (auto* g = qobject_cast<talvex::TMyDbGrid*>(control)) {
        g->SetTableEditMode(writable ? tem_Edit : tem_Show);
    } else if (auto* d = qobject_cast<talvex::TMyDrawGrid*>(control)) {
        d->SetEditMode(writable ? talvex::dgeemEditFull : talvex::dgeemShow);
    } else if (r.writable == Writable::NotReadOnly || qobject_cast<QTreeWidget*>(control)) {
        if (auto* b = qobject_cast<talvex::TMyDBCheckBox*>(control))
            b->SetDbReadOnly(!writable);
        // Sets the class's own readOnly property when it has one; otherwise Qt keeps the value as
        // a dynamic property, as for QTreeWidget, which stays not writable by its rule.
        control->setProperty("readOnly", !writable);
    } else {
        // Tab stop and colour are left as they were too.
        return;   // nothing to switch (buttons, labels, pictures …)
    }
    Control_UpdateTabStop(control);
    Control_SetColorByWritable(control, colorReadOnly, colorWritable);
}

// Binds a data control to a source, or unbinds it when source is null. All checks come before the
// binding, so a refused call leaves the control with the source it had. checkField decides whether
// a field that the data set lacks is an error or is quietly passed over.
void Control_SetDataSource(QWidget* control, db::TDataSource* source, bool checkField)
{
    const char* routine = "Control_SetDatasource";
    if (!control)
        throw talvex::EParamError(QString::fromLatin1(routine), QStringLiteral("control = <nil>"));
    if (source && !source->DataSet())
        throw talvex::EParamError(QString::fromLatin1(routine), QStringLiteral("control '") + NameOf(control)
                                                                     + QStringLiteral("' con Datasource.Dataset = <nil>"));
    const ClassRule& r = RuleOf(control, routine);
    if (r.binding == Binding::None)
        throw talvex::EParamError(QString::fromLatin1(routine),
                                  QStringLiteral("control '") + NameOf(control) + QStringLiteral("' con tipo no soportado"));
    // A grid has no DataField of its own to verify, so it is bound at once.
    if (auto* g = qobject_cast<talvex::TMyDbGrid*>(control)) {
        g->SetDataSource(source);
        return;
    }
    // Each field control: its DataField and how it takes a source.
    QString field;
    // Holds the binding back until the field has been checked. Each branch captures the control
    // with its own type.
    std::function<void()> bind;
    if (auto* c = qobject_cast<talvex::TMyDbEdit*>(control))
        field = c->DataField(), bind = [c, source] { c->SetDataSource(source); };
    else if (auto* c = qobject_cast<talvex::TDBMemo*>(control))
        field = c->DataField(), bind = [c, source] { c->SetDataSource(source); };
    else if (auto* c = qobject_cast<talvex::TDBRadioGroup*>(control))
        field = c->DataField(), bind = [c, source] { c->SetDataSource(source); };
    else if (auto* c = qobject_cast<talvex::TDBListBox*>(control))
        field = c->DataField(), bind = [c, source] { c->SetDataSource(source); };
    else if (auto* c = qobject_cast<talvex::TDbRichEditExt*>(control))
        field = c->DataField(), bind = [c, source] { c->SetDataSource(source); };
    else if (auto* c = qobject_cast<talvex::TMyDbComboBox*>(control))
        field = c->DataField(), bind = [c, source] { c->SetDataSource(source); };
    else if (auto* c = qobject_cast<talvex::TMyDBCheckBox*>(control))
        field = c->DataField(), bind = [c, source] { c->SetDataSource(source); };
    else if (auto* c = qobject_cast<talvex::TDbImageExt*>(control))
        field = c->DataField(), bind = [c, source] { c->setDataSource(source); };
    field = field.trimmed();
    // Unbinding skips the field checks, so a control without a DataField can still be released.
    if (source) {
        if (field.isEmpty())
            throw talvex::EParamError(QString::fromLatin1(routine),
                                      QStringLiteral("control '") + NameOf(control) + QStringLiteral("' sin DataField."));
        if (!source->DataSet()->FindField(field)) {
            if (checkField)
                throw talvex::EParamError(QString::fromLatin1(routine), QStringLiteral("control '") + NameOf(control)
                                                                             + QStringLiteral("' con DataField inexistente."));
            return;   // keeps its previous binding
        }
    }
    if (bind)
        bind();
}

// Colours the panel right around the control. A null control, or a parent that is neither a plain
// QFrame nor a TMyPanel, is ignored without an error.
void Control_SetParentPanelColor(QWidget* control, const QColor& color)
{
    QWidget* panel = control ? control->parentWidget() : nullptr;
    if (!panel || !(Is(panel, {"QFrame", "talvex::TMyPanel"})))
        return;
    // A QFrame does not fill its own background by default, so the palette colour would not show.
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, color);
    panel->setPalette(pal);
    // The program's panel paints itself in its own colour.
    if (auto* p = qobject_cast<talvex::TMyPanel*>(panel))
        p->SetColor(color);
    panel->repaint();
}

// --- Validation ---------------------------------------------------------

// The checks say why they refuse, naming the control by its label.
void ControlAbortSiNo_String(QWidget* control)
{
    Check(control, "ControlAbortSiNo_String", {TEXT_CLASSES});
    // Only a box that the user can reach is judged: a hidden or disabled one passes even when
    // empty. Text made of blanks counts as empty.
    if (Control_GetFocusable(control) && TrimRight(TextOf(control)).isEmpty())
        Control_Refuse(control, Motivo_Vacio(Control_Label(control)));
}

// Checks in turn for blank, for a readable number and for the range. Equal min and max switch the
// range off. An allowed blank enters the range test as 0, so it passes only if the range takes in
// 0.
void ControlAbortSiNo_Integer(QWidget* control, bool allowBlank, long long min, long long max)
{
    Check(control, "ControlAbortSiNo_Integer", {TEXT_CLASSES});
    if (!Control_GetFocusable(control))
        return;
    CheckBoxLength(control, "ControlAbortSiNo_Integer", double(min), double(max), 0);
    const QString text = NoBlanks(TextOf(control), false);
    long long value = 0;
    Control_RefuseIf(control, text.isEmpty() && !allowBlank, Motivo_Vacio(Control_Label(control)));
    // The test reads the text without blanks, but the message quotes it as typed. The limits are
    // named only when there is a range.
    Control_RefuseIf(control, !text.isEmpty() && !ParseInt(text, value),
                     min != max ? Motivo_NoEsNumero(Control_Label(control), TextOf(control), true, double(min),
                                                    double(max), 0)
                                : Motivo_NoEsNumero(Control_Label(control), TextOf(control), true));
    Control_RefuseIf(control, min != max && (value < min || value > max),
                     Motivo_FueraDeRango(Control_Label(control), double(min), double(max), 0));
}

void ControlAbortSiNo_Double(QWidget* control, bool allowBlank, double min, double max)
{
    Check(control, "ControlAbortSiNo_Double", {TEXT_CLASSES});
    if (!Control_GetFocusable(control))
        return;
    // The finer of the two limits sets the decimals: 0 and 99.5 need 0 and 1, so 1 is used both
    // for the box length and for the messages.
    const int decimales = std::max(DecimalsOf(min), DecimalsOf(max));
    CheckBoxLength(control, "ControlAbortSiNo_Double", min, max, decimales);
    const QString text = NoBlanks(TextOf(control), false);
    double value = 0;
    Control_RefuseIf(control, text.isEmpty() && !allowBlank, Motivo_Vacio(Control_Label(control)));
    Control_RefuseIf(control, !text.isEmpty() && !ParseDouble(text, value),
                     Float_NotEqual(min, max)
                         ? Motivo_NoEsNumero(Control_Label(control), TextOf(control), false, min, max, decimales)
                         : Motivo_NoEsNumero(Control_Label(control), TextOf(control), false));
    // Uses the tolerant comparisons of General_Numbers, so a binary rounding error does not push a
    // figure equal to a limit out of range.
    Control_RefuseIf(control, Float_NotEqual(min, max) && (Float_Less(value, min) || Float_Greater(value, max)),
                     Motivo_FueraDeRango(Control_Label(control), min, max, decimales));
    // Comes last, so that only a figure that has gone through the checks is rewritten in the box.
    ControlMuestraLoQueGuarda(control);
}

void ControlMuestraLoQueGuarda(QWidget* control)
{
    // More decimals than the box keeps (the range the form gave it): the box
    // shows the figure it keeps, before the user's eyes rather than at the
    // save (ControlAValor_Double reads it so).
    const QString text = NoBlanks(TextOf(control), false);
    TBoxRange rango;
    double value = 0, mostrado = 0;
    // Leaves the box alone when it is empty, unreadable or has no range, and also when its text is
    // still the one shown by the program: the figure behind that text may have more decimals and
    // must not be replaced by a rounded one.
    if (text.isEmpty() || !ParseDouble(text, value) || !Control_Range(control, rango)
        || ControlValorMostrado(control, mostrado))
        return;
    const double guardado = Float_Round(value, rango.Decimals);
    // With two decimals, a typed 1,239 is kept as 1.24 and the box changes to 1,24. NaN as blank
    // value makes a kept 0 appear as a number rather than as an empty box.
    if (Float_NotEqual(guardado, value))
        ControlDeValor_Double(control, rango.Decimals, guardado, std::nan(""));
}

void ControlAbortSiNo_Date(QWidget* control, bool allowBlank)
{
    Check(control, "ControlAbortSiNo_Date", {TEXT_CLASSES});
    if (!Control_GetFocusable(control))
        return;
    const QString text = NoBlanks(TextOf(control), false);
    // A masked box left unfilled still holds its separators, so "//" is blank as well.
    const bool blank = text.isEmpty() || text == QLatin1String("//");
    TDateTime value = 0;
    if (blank)
        Control_RefuseIf(control, !allowBlank, Motivo_Vacio(Control_Label(control)));
    else
        Control_RefuseIf(control, !ParseDate(text, value), Motivo_NoEsFecha(Control_Label(control), TextOf(control)));
}

void ControlAbortSiNo_ItemIndex(QWidget* control)
{
    Check(control, "ControlAbortSiNo_ItemIndex", {ITEM_CLASSES, "talvex::TDBListBox"});
    if (Control_GetFocusable(control) && ItemIndexOf(control) < 0)
        Control_Refuse(control, Motivo_Vacio(Control_Label(control)));
}

// Passes as soon as one enabled button is checked. A checked but disabled or hidden button does
// not count, and a group with no enabled button passes, since the user could not answer it.
void ControlesAbortSiNo_ItemIndex(const std::vector<QWidget*>& buttons)
{
    if (buttons.empty())
        throw talvex::EParamError(QStringLiteral("ControlesAbortSiNo_ItemIndex"), QStringLiteral("controles=[]"));
    QWidget* firstEnabled = nullptr;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i])
            throw talvex::EParamError(QStringLiteral("ControlesAbortSiNo_ItemIndex"),
                                      QStringLiteral("controles[%1]=nil").arg(i));
        Check(buttons[i], "ControlesAbortSiNo_ItemIndex", {"QRadioButton", "talvex::TMyRadioButton"});
        if (Control_GetEnabled(buttons[i])) {
            if (CheckedOf(buttons[i]))
                return;
            if (!firstEnabled)
                firstEnabled = buttons[i];
        }
    }
    // The refusal is tied to the first button that the user can reach.
    if (firstEnabled)
        Control_Refuse(firstEnabled, QStringLiteral("Elija una de las opciones."));
}

// --- Showing values -----------------------------------------------------

void ControlDeValor_String(QWidget* control, const QString& text)
{
    Check(control, "ControlDeValor_String", {TEXT_CLASSES, "QLabel"});
    SetTextOf(control, text);
}

void ControlDeValor_Integer(QWidget* control, long long value, long long blankValue, bool grouped)
{
    Check(control, "ControlDeValor_Integer", {TEXT_CLASSES, "QLabel"});
    // The blank value is tested before the format: with blankValue 0, a 0 leaves the box empty.
    SetTextOf(control, value == blankValue ? QString() : grouped ? Int_ToStrGrouped(value) : QString::number(value));
}

void ControlDeValor_Double(QWidget* control, int decimals, double value, double blankValue)
{
    Check(control, "ControlDeValor_Double", {TEXT_CLASSES, "QLabel"});
    // NaN needs its own test because it does not compare equal even to itself. With NaN as
    // blankValue only a NaN is blank and 0 is shown; with a number, a figure equal to it within
    // the tolerance is blank.
    const bool blank = (std::isnan(value) && std::isnan(blankValue))
                       || (!std::isnan(blankValue) && !Float_NotEqual(value, blankValue));
    // Negative decimals mean no fixed count: up to 15 significant digits, ungrouped and with a
    // decimal comma, so 2.5 becomes 2,5.
    QString text;
    if (blank)
        text.clear();
    else if (decimals < 0)
        text = QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    else
        text = Float_FormatNumber(value, kCifrasMostradas, decimals, true);
    SetTextOf(control, text);
    // The value behind the text: read back untouched, it is the value shown,
    // not the text's rounding of it.
    control->setProperty(kValorMostrado, value);
    // Read back from the control, not taken from the local text, because trimming or a mask may
    // have altered it; ControlValorMostrado compares with what the control really holds.
    control->setProperty(kTextoMostrado, TextOf(control));
}

void ControlDeValor_Date(QWidget* control, TDateTime value, TDateTime blankValue)
{
    Check(control, "ControlDeValor_Date", {TEXT_CLASSES, "QLabel"});
    if (!Float_NotEqual(value, blankValue)) {
        auto* e = qobject_cast<QLineEdit*>(control);
        // A masked box gets the empty shape of a date, with the separators in place; other
        // controls get an empty text.
        SetTextOf(control, e && !e->inputMask().isEmpty() ? QStringLiteral("  /  /    ") : QString());
        return;
    }
    SetTextOf(control, Date_ToQDate(value).toString(QStringLiteral("dd/MM/yyyy")));
}

void ControlDeValor_Boolean(QWidget* control, bool value)
{
    Check(control, "ControlDeValor_Boolean", {CHECK_CLASSES});
    if (auto* b = qobject_cast<QAbstractButton*>(control)) {
        // Showing a value is not a click by the user, so the button's signals are held back while
        // it changes.
        const QSignalBlocker block(b);
        b->setChecked(value);
    } else if (auto* c = qobject_cast<talvex::TMyCheckControl*>(control)) {
        // The click handler is detached for the change and put back.
        const auto vuelve = qScopeGuard([c, handler = c->OnClick()] { c->SetOnClick(handler); });
        // The guard above has already copied the handler; clearing it first would save an empty
        // one. The guard puts it back even if SetChecked throws.
        c->SetOnClick(nullptr);
        c->SetChecked(value);
    } else if (auto* l = qobject_cast<QLabel*>(control)) {
        l->setText(value ? QStringLiteral("Si") : QStringLiteral("No"));
    }
}

void ControlDeValor_ItemIndex(QWidget* control, int index)
{
    Check(control, "ControlDeValor_ItemIndex", {ITEM_CLASSES});
    // With 3 items an index of 7 becomes 2, and an empty list gives -1, no selection. Signals are
    // not blocked here, so a Qt combo or list whose index changes tells its listeners.
    index = std::clamp(index, -1, ItemCount(control) - 1);
    if (auto* c = qobject_cast<QComboBox*>(control))
        c->setCurrentIndex(index);
    else if (auto* l = qobject_cast<QListWidget*>(control))
        l->setCurrentRow(index);
    else if (auto* r = qobject_cast<talvex::TDBRadioGroup*>(control))
        r->SetItemIndex(index);
}

void ControlesDeValor_ItemIndex(const std::vector<QWidget*>& buttons, int index)
{
    // The last enabled button up to Index, else the last enabled one from
    // Index on; a hidden button is not enabled.
    const int high = int(buttons.size()) - 1;
    // Stays -1 when the index is out of range or no button is enabled, and the loop at the end
    // then unchecks them all.
    int chosen = -1;
    if (index >= 0 && index <= high) {
        // Walks down from the index. With five buttons and index 2 disabled, button 1 is taken if
        // enabled. If 0 to 2 are all disabled, the next loop walks down from 4, so 4 wins over 3.
        for (int i = index; i >= 0 && chosen < 0; --i)
            if (buttons[i] && Control_GetEnabled(buttons[i]))
                chosen = i;
        for (int i = high; i >= index && chosen < 0; --i)
            if (buttons[i] && Control_GetEnabled(buttons[i]))
                chosen = i;
    }
    for (int i = 0; i <= high; ++i)
        if (buttons[i]) {
            Check(buttons[i], "ControlesDeValor_ItemIndex", {"QRadioButton", "talvex::TMyRadioButton"});
            if (auto* b = qobject_cast<QAbstractButton*>(buttons[i])) {
                const bool exclusive = b->autoExclusive();
                // Qt does not let the checked button of an exclusive group be unchecked, so
                // exclusivity is lifted for the change and then put back as it was.
                b->setAutoExclusive(false);
                b->setChecked(i == chosen);
                b->setAutoExclusive(exclusive);
            } else {
                // The check above leaves only TMyRadioButton for this branch, which is what makes
                // the unchecked cast valid.
                static_cast<talvex::TMyCheckControl*>(buttons[i])->SetChecked(i == chosen);
            }
        }
}

// --- Reading values -----------------------------------------------------

void ControlAValor_String(QWidget* control, QString& text)
{
    Check(control, "ControlAValor_String", {TEXT_CLASSES, "QLabel"});
    // Cleared first, so a hidden control gives an empty string and not the caller's old text.
    text.clear();
    if (Control_GetVisible(control))
        text = TrimRight(TextOf(control));
}

void ControlAValor_Integer(QWidget* control, long long& value, long long defaultValue)
{
    Check(control, "ControlAValor_Integer", {TEXT_CLASSES, "QLabel"});
    // The default stays when the control is hidden or its text is no number; no error is reported.
    value = defaultValue;
    long long v = 0;
    if (Control_GetVisible(control) && ParseInt(NoBlanks(TextOf(control), false), v))
        value = v;
}

// Prefers the figure behind an untouched text to the text itself: 2.345678 shown as 2,35 reads
// back as 2.345678, while a different figure typed by the user is parsed and rounded to decimals.
// Negative decimals leave it unrounded.
void ControlAValor_Double(QWidget* control, double& value, int decimals, double defaultValue)
{
    Check(control, "ControlAValor_Double", {TEXT_CLASSES, "QLabel"});
    value = defaultValue;
    if (!Control_GetVisible(control))
        return;
    double v = 0;
    if (ControlValorMostrado(control, v)) {
        // A NaN was shown as the figure, so the caller gets the default instead.
        if (!std::isnan(v))
            value = v;
        return;
    }
    if (ParseDouble(NoBlanks(TextOf(control), false), v))
        value = decimals >= 0 ? Float_Round(v, decimals) : v;
}

// Tells whether the control still holds the text written by ControlDeValor_Double, and if so gives
// the figure behind it. Only the texts are compared, so typing the same text again counts as
// untouched. When it returns false, value is left alone.
bool ControlValorMostrado(const QWidget* control, double& value)
{
    const QVariant mostrado = control ? control->property(kValorMostrado) : QVariant();
    if (!mostrado.isValid() || control->property(kTextoMostrado).toString() != TextOf(control))
        return false;
    value = mostrado.toDouble();
    return true;
}

void ControlAValor_Date(QWidget* control, TDateTime& value, TDateTime defaultValue)
{
    Check(control, "ControlAValor_Date", {TEXT_CLASSES, "QLabel"});
    value = defaultValue;
    TDateTime v = 0;
    const QString text = NoBlanks(TextOf(control), false);
    // The default stays for a hidden control, an unfilled mask or a text that is no date.
    if (Control_GetVisible(control) && text != QLatin1String("//") && ParseDate(text, v))
        value = v;
}

void ControlAValor_Boolean(QWidget* control, bool& value)
{
    Check(control, "ControlAValor_Boolean", {CHECK_CLASSES});
    // A hidden control reads as false even when it is checked.
    value = Control_GetVisible(control) && CheckedOf(control);
}

void ControlAValor_ItemIndex(QWidget* control, int& index, int defaultValue)
{
    Check(control, "ControlAValor_ItemIndex", {ITEM_CLASSES});
    // The default is for a hidden control only; a visible one with nothing selected gives -1.
    index = Control_GetVisible(control) ? ItemIndexOf(control) : defaultValue;
}

// Gives the position of the first button that is visible and checked, or the default. Each button
// goes through ControlAValor_Boolean, so a hidden one is passed over and a null entry reached
// before the answer throws.
void ControlesAValor_ItemIndex(const std::vector<QWidget*>& buttons, int& index, int defaultValue)
{
    index = defaultValue;
    for (size_t i = 0; i < buttons.size(); ++i) {
        bool checked = false;
        ControlAValor_Boolean(buttons[i], checked);
        if (checked) {
            index = int(i);
            return;
        }
    }
}

} // namespace General
