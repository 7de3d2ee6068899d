/*
 * Lets the user tick several options in a two-column grid, marks on the left and texts on the
 * right. The form works on its own copy of the texts and flags: Load fills it, the buttons and
 * keys change the flags, and Repaint copies them to the mark column. Keys reach Grid_Key first
 * through the grid subclass, which sends them to a button or to the incremental search. The
 * caller's flags are overwritten only when the form closes with mrOk.
 */
#include "controls/dialogs/DlgSelectOptionsList.h"

#include "controls/runtime/General_FormScale.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyPanel.h"
#include "foundation/general/General_Text.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace talvex {
namespace {

// A table that offers each key press to the form first and falls back on the normal table
// handling, such as the arrow keys, when the form does not take it. FForm is not owned: it is the
// form that creates the grid and, as its parent, deletes it.
class OptionsGrid : public QTableWidget {
public:
    OptionsGrid(TDlgSelectOptionsList_Form* form, QWidget* parent) : QTableWidget(parent), FForm(form) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        bool handled = false;
        Guard::run([&] { handled = FForm->Grid_Key(event->key(), event->modifiers(), event->text()); });
        if (handled) {
            event->accept();
            return;
        }
        QTableWidget::keyPressEvent(event);
    }

private:
    TDlgSelectOptionsList_Form* FForm;
};

} // namespace

TDlgSelectOptionsList_Form::TDlgSelectOptionsList_Form(QWidget* parent) : TDlgBaseForm(parent)
{
    setObjectName(QStringLiteral("DlgSelectOptionsList_Form"));
    resize(900, 700);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* panel = new TMyPanel(this);
    panel->SetGradientType(mpgtHorizontalEndUp);
    panel->SetColorEnd(QColor(0xCA, 0xE8, 0xFF));
    Panel_Options = panel;
    Panel_Options->setObjectName(QStringLiteral("Panel_Options"));
    Panel_Options->setFixedHeight(56);
    auto* bar = new QHBoxLayout(Panel_Options);
    bar->setContentsMargins(4, 4, 4, 4);
    // Each entry holds the address of a button member, which the loop below fills. The members
    // have no value before that loop, so roles and click handlers are set after it.
    struct Spec {
        TMyButton** button;
        const char* name;
        const char* caption;
        const char* hint;
    };
    const Spec specs[] = {
        {&Button_Cancelar, "Button_Cancelar", "🚫 Cancelar", "Pulse par salir sin elegir nada (tecla <Escape>)"},
        {&Button_Aceptar, "Button_Aceptar", "✔  Aceptar", "Pulse par salir tomando la selección elegida (tecla <Intro>)"},
        {&Button_SelectUnselect, "Button_SelectUnselect", "☐ Sel./desel.",
         "Pulse par seleccionar/deseleccionar la linea actual (tecla <espacio>)"},
        {&Button_SelectAll, "Button_SelectAll", "☑ Sel. todo", "Pulse par seleccionar todas las lineas (tecla <+>)"},
        {&Button_SelectNone, "Button_SelectNone", "☒ Sel. nada", "Pulse par seleccionar ninguna linea (tecla <->)"},
    };
    for (const Spec& spec : specs) {
        auto* b = new TMyButton(Panel_Options);
        b->setObjectName(QString::fromLatin1(spec.name));
        // Captions and hints hold symbols and accents, hence UTF-8; the object names are plain
        // ASCII.
        b->SetCaption(QString::fromUtf8(spec.caption));
        b->setToolTip(QString::fromUtf8(spec.hint));
        b->setMinimumWidth(150);
        bar->addWidget(b);
        *spec.button = b;
    }
    bar->addStretch(1);
    Button_Cancelar->SetCancel(true);
    Button_Cancelar->SetModalResult(mrCancel);
    Button_Aceptar->SetDefault(true);
    Button_Aceptar->SetModalResult(mrOk);
    Button_SelectUnselect->SetOnClick([this] { SelectUnselect(); });
    Button_SelectAll->SetOnClick([this] { SelectAll(); });
    Button_SelectNone->SetOnClick([this] { SelectNone(); });
    layout->addWidget(Panel_Options);

    Grid = new OptionsGrid(this, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setColumnCount(2);
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setShowGrid(true);
    Grid->setGridStyle(Qt::SolidLine);
    Grid->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: #d0d0d0; }"));
    layout->addWidget(Grid, 1);
    // When the user moves to another cell the typed search text is dropped and the next letter
    // starts afresh. Moves made by the search itself set FGrid_Seeking and keep the text.
    connect(Grid, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) {
        if (!FGrid_Seeking)
            FGrid_SearchText.clear();
    });
    // A double click accepts the marks as they stand; it does not tick the row.
    connect(Grid, &QTableWidget::cellDoubleClicked, this,
            [this](int, int) { Guard::run([this] { SetModalResult(mrOk); }); });
}

// The depth of a row in the tree is its number of leading blanks; the row must be within FOptions.
int TDlgSelectOptionsList_Form::Level(int row) const { return General::Str_CountLeadingBlanks(FOptions.at(row)); }

// Expects one flag for each option, because the selection methods index both lists with the same
// row. DlgSelectOptionsList_Show checks this before calling.
void TDlgSelectOptionsList_Form::Load(const QString& title, const QStringList& options,
                                      const QVector<bool>& selected)
{
    FOptions = options;
    FOptionsSelected = selected;
    FGrid_SearchText.clear();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Seleccione las opciones") : title);
    Grid->setRowCount(int(options.size()));
    const int rowHeight = Grid->fontMetrics().height() + 6;
    Grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    QFont mono(QStringLiteral("Liberation Mono"));
    // pixelSize is -1 for a font sized in points, so 20 is used then.
    mono.setPixelSize(font().pixelSize() > 0 ? font().pixelSize() : 20);
    for (int row = 0; row < options.size(); ++row) {
        auto* mark = new QTableWidgetItem;
        mark->setTextAlignment(Qt::AlignCenter);
        // The table takes ownership of the items and deletes any it replaces.
        Grid->setItem(row, 0, mark);
        auto* text = new QTableWidgetItem(options.at(row));
        text->setFont(mono);
        text->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        Grid->setItem(row, 1, text);
    }
    const int col0 = Grid->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 8;
    Grid->setColumnWidth(0, col0);
    Grid->horizontalHeader()->setStretchLastSection(true);
    FGrid_Seeking = true;
    if (!options.isEmpty())
        Grid->setCurrentCell(0, 1);
    FGrid_Seeking = false;
    // The mark items were created without text, so the initial flags become visible only here.
    Repaint();
}

void TDlgSelectOptionsList_Form::Repaint()
{
    // value() gives false for a row without a flag, where operator[] would demand a valid index.
    for (int row = 0; row < FOptions.size(); ++row)
        if (QTableWidgetItem* mark = Grid->item(row, 0))
            mark->setText(FOptionsSelected.value(row) ? QStringLiteral("√") : QString());
    Grid->viewport()->update();
}

// Flips the current row and keeps the tree consistent. With levels 0, 1, 2, 1, ticking the third
// row also ticks the second and first; unticking the second also clears the third and stops at the
// fourth, which is its sibling.
void TDlgSelectOptionsList_Form::SelectUnselect()
{
    // Cleared explicitly, since on the last row the cursor does not move and no cell change would
    // do it.
    FGrid_SearchText.clear();
    const int row = Grid->currentRow();
    if (row < 0 || row >= FOptions.size())
        return;
    // Blank rows cannot be ticked, yet the cursor still moves past them.
    if (!FOptions.at(row).isEmpty()) {
        if (FOptionsSelected[row]) {
            FOptionsSelected[row] = false;
            const int level = Level(row);
            // The children are the rows right below with a greater level; the first row at the
            // same level or less ends the branch.
            for (int i = row + 1; i < FOptions.size() && Level(i) > level; ++i)
                FOptionsSelected[i] = false;
        } else {
            FOptionsSelected[row] = true;
            int smallest = Level(row);
            // Going up, only a row with a smaller level than any met so far is a parent. Siblings
            // and their children are passed over, and the walk ends once level 0 is reached.
            for (int i = row - 1; i >= 0 && smallest > 0; --i) {
                const int level = Level(i);
                if (level < smallest) {
                    FOptionsSelected[i] = true;
                    smallest = level;
                }
            }
        }
    }
    // Stepping down lets the user tick a run of rows by repeating the key; the last row stays
    // current.
    if (row < FOptions.size() - 1)
        Grid->setCurrentCell(row + 1, 1);
    Repaint();
}

void TDlgSelectOptionsList_Form::SelectAll()
{
    FGrid_SearchText.clear();
    // Blank rows are left unticked, as in SelectUnselect.
    for (int i = 0; i < FOptions.size(); ++i)
        if (!FOptions.at(i).isEmpty())
            FOptionsSelected[i] = true;
    Repaint();
}

void TDlgSelectOptionsList_Form::SelectNone()
{
    FGrid_SearchText.clear();
    FOptionsSelected.fill(false);
    Repaint();
}

// Extends the search by one character and jumps to the first option that begins with it. With
// "Casa", "Coche" and "Copa", typing c, o, p goes to rows 0, 1 and 2. A character that leads to no
// match is ignored: both the row and the text found so far stay.
void TDlgSelectOptionsList_Form::Grid_Search(QChar c)
{
    if (FOptions.size() < 2)
        return;
    const QString candidate = FGrid_SearchText + c;
    // Upper case keeping accents and "ñ": folded to 7 bits every accented
    // letter would match any other.
    const QString wanted = General::Str_Upper(candidate);
    // The scan restarts at the top each time, so the first match wins wherever the cursor is.
    for (int row = 0; row < FOptions.size(); ++row) {
        const QString& option = FOptions.at(row);
        if (option.size() >= candidate.size() && General::Str_Upper(option.left(candidate.size())) == wanted) {
            FGrid_Seeking = true;
            Grid->setCurrentCell(row, 1);
            FGrid_Seeking = false;
            FGrid_SearchText = candidate;
            return;
        }
    }
}

// Returns true when the key has been used up. Commands go through the buttons' Click, so keys and
// mouse share one path.
bool TDlgSelectOptionsList_Form::Grid_Key(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    // The keypad flag is masked out, so that a key of the numeric keypad still counts as
    // unmodified.
    const bool plain = (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (key == Qt::Key_Escape && plain) {
        Button_Cancelar->Click();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Button_Aceptar->Click();
        return true;
    }
    // Keys without a single character, such as the arrows, and Ctrl or Alt combinations are left
    // to the table.
    if (text.size() != 1 || (modifiers & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar c = text.at(0);
    // Blank, plus and minus are tested before the search, so they act as commands and never become
    // part of the search text.
    if (c == QLatin1Char(' ')) {
        Button_SelectUnselect->Click();
        return true;
    }
    if (c == QLatin1Char('+')) {
        Button_SelectAll->Click();
        return true;
    }
    if (c == QLatin1Char('-')) {
        Button_SelectNone->Click();
        return true;
    }
    // Control characters below 32, such as Tab (9) or Backspace (8), are not searched for and go
    // back to the table.
    if (c.unicode() >= 32) {
        Grid_Search(c);
        return true;
    }
    return false;
}

bool DlgSelectOptionsList_Show(const QString& title, const QStringList& options, QVector<bool>& optionsSelected)
{
    return Dlg_Run([&] {
        // No options means nothing to choose: the answer is false without opening a window, and
        // the lengths are not compared.
        if (options.isEmpty())
            return false;
        if (optionsSelected.size() != options.size())
            throw EParamError(QStringLiteral("DlgSelectOptionsList_Show"),
                              QStringLiteral("length(Options)=%1, length(OptionsSelected)=%2")
                                  .arg(options.size())
                                  .arg(optionsSelected.size()));
        auto form = Form_Create<TDlgSelectOptionsList_Form>(Dlg_Owner());
        form->Load(title, options, optionsSelected);
        General::Form_ScaleAndPlace(form.get(), 2, TDlgBaseForm::DesignWidth, TDlgBaseForm::DesignHeight);
        form->Grid->setFocus();
        if (form->ShowModal() != mrOk)
            return false;
        // Copied only after acceptance; on cancelling, the caller keeps its flags untouched.
        optionsSelected = form->OptionsSelected();
        return true;
    });
}

} // namespace talvex
