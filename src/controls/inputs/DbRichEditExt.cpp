/*
 * Joins a database field, a rich-text editor and a tool bar. Field text goes into the editor
 * through DataChange() and comes back through UpdateData(), while typing marks the data link as
 * modified. Buttons, combo boxes, menu entries and Ctrl keys lead to RunAction(), which asks
 * ActionEnabled() first and refreshes the bar with UpdateButtons() afterwards. Two flags stop
 * feedback: FSetting while the editor is filled from the field, and FUpdatingBtns while the bar is
 * brought in line with the cursor. Rebuild() remakes the bar from the visible-button mask, and
 * FActions holds null for a button that is not shown.
 */
#include "controls/inputs/DbRichEditExt.h"

#include "controls/dialogs/General_Dialogs.h"
#include "graphics/RtfText.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Cp1252.h"
#include "platform/base/Guard.h"
#include "platform/base/WholeFile.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvex {

namespace {

// One row per button. A shortcut of 0 means that no Ctrl key runs it; otherwise it is the
// upper-case letter, which equals the Qt key code and can be compared with key() directly.
struct BtnFacts {
    char shortcut;
    const char* hint;
};

// Indexed by the button enum, so the rows must stay in enum order, with empty rows holding the
// places of the separators and the picture button. The text before the bar character becomes the
// caption and tool tip, and the whole text the status tip.
constexpr BtnFacts Facts[DbRichEditExt_BtnCount] = {
    {0, "Visualizar|Activa/desactiva la visualización automática del texto"},
    {0, "Salir|Cierra la ventana"},
    {0, "Ayuda|Muestra una ayuda"},
    {0, "Nuevo|Vacia todo"},
    {'L', "Leer|Lee el contenido desde un fichero .RTF ( <Ctrl> L )"},
    {'G', "Guardar|Guarda el contenido en un fichero .RTF ( <Ctrl> G )"},
    {'P', "Imprimir|Imprime ( <Ctrl> P )"},
    {0, ""},
    {0, ""},
    {'Z', "Deshacer|Deshace la última operación ( <Ctrl> Z )"},
    {0, "Rehacer|Repite la última operación desecha"},
    {'X', "Cortar|Borra la selección y la copia al portapapeles ( <Ctrl> X )"},
    {'C', "Copiar|Copia la selección al portapapeles ( <Ctrl> C )"},
    {'V', "Pegar|Inserta el contenido del portapapeles ( <Ctrl> V )"},
    {0, ""},
    {'F', "Fuente|Cambia la fuente ( <Ctrl> F )"},
    {0, "Nombre fuente|Cambia el nombre de la fuente"},
    {0, "Tamaño fuente|Cambia el tamaño de la fuente"},
    {'N', "Negrita|Activa/desactiva la letra negrita ( <Ctrl> N )"},
    {'I', "Itálica|Activa/desactiva la letra itálica ( <Ctrl> I )"},
    {'S', "Subrayado|Activa/desactiva la letra subrayada ( <Ctrl> S )"},
    {0, "Subindice|Activa/desactiva la letra en subindice"},
    {0, "Superindice|Activa/desactiva la letra en superindice"},
    {0, "Color|Cambia el color de la fuente"},
    {0, "Resaltado|Cambia el resaltado de texto"},
    {0, ""},
    {0, "Alineado iqzuierda|Selecciona el alineado a la izquierda"},
    {0, "Centrado|Selecciona el centrado"},
    {0, "Alineado derecha|Selecciona el alineado a la derecha"},
    {0, "Alineado justificado|Justifica el texto hacia los dos margenes"},
    {0, ""},
    {0, "Punto|Activa/desactiva la numeración de parrafos"},
};

struct MenuColour {
    const char* name;
    QRgb bgr;   // stored as the program stores colours: 0x00BBGGRR
};
constexpr MenuColour MenuColours[] = {
    {"Negro", 0x000000}, {"Marron", 0x000080}, {"Verde oscuro", 0x008000}, {"Oliva", 0x008080},
    {"Azul oscuro", 0x800000}, {"Morado", 0x800080}, {"Azul verde oscuro", 0x808000}, {"Gris", 0x808080},
    {"Plateado", 0xC0C0C0}, {"Rojo", 0x0000FF}, {"Verde claro", 0x00FF00}, {"Amarillo", 0x00FFFF},
    {"Azul", 0xFF0000}, {"Rosa", 0xFF00FF}, {"Azul claro", 0xFFFF00}, {"Gris claro", 0xC0C0C0},
    {"Gris medio", 0x808080}, {"Blanco", 0xFFFFFF}};

// The lowest byte is red and the third is blue, the reverse of Qt's own QRgb: 0x000080 gives red
// 128, and 0x800000 gives blue 128.
QColor FromBgr(QRgb bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

bool IsSeparator(int b) { return b == rebSep1 || b == rebSep2 || b == rebSep3 || b == rebSep4; }

} // namespace

const std::array<int, 20>& TDbRichEditExt::FontSizes()
{
    static const std::array<int, 20> sizes{5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 32, 48, 64, 96};
    return sizes;
}

QString TDbRichEditExt::Hint(TDbRichEditExtBtn btn) { return QString::fromUtf8(Facts[btn].hint); }

// The two lambdas are how the data link reaches this control: one to show the field, the other to
// store the editor's text. The widgets must exist before SetColor() and Rebuild(), which use them
// without a null test.
TDbRichEditExt::TDbRichEditExt(QWidget* parent)
    : QWidget(parent), TDbFieldControl([this] { DataChange(); }, [this] { UpdateData(); }, dcOnActive | dcOnLink),
      FColor(palette().color(QPalette::Base))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FBar = new QToolBar(this);
    FBar->setFixedHeight(25);
    FBar->setIconSize(QSize(16, 16));
    FEditor = new QTextEdit(this);
    FEditor->setAcceptRichText(true);
    FEditor->setTabChangesFocus(false);
    // Lets eventFilter() see the Ctrl keys before QTextEdit handles them itself.
    FEditor->installEventFilter(this);
    layout->addWidget(FBar);
    layout->addWidget(FEditor, 1);
    resize(200, 125);
    SetColor(FColor);
    FDataLink->SetOnEditingChange([this] { UpdateButtons(); });
    // Text changes made by DataChange() arrive here too. FSetting filters them out, so that merely
    // showing a record does not mark it as modified.
    connect(FEditor, &QTextEdit::textChanged, this, [this] {
        Guard::run([&] {
            if (!FSetting && StartChange())
                FDataLink->Modified();
        });
    });
    connect(FEditor, &QTextEdit::cursorPositionChanged, this, [this] { UpdateButtons(); });
    connect(FEditor, &QTextEdit::selectionChanged, this, [this] { UpdateButtons(); });
    SetExitCheck(FEditor);
    // Focus given to the control goes on to the editor, where the typing happens.
    setFocusProxy(FEditor);
    Rebuild();
}

TDbRichEditExt::~TDbRichEditExt()
{
    // The editor is a child widget, deleted later by the QWidget base destructor, so the filter is
    // taken off while this object is still whole.
    FEditor->removeEventFilter(this);
}

bool TDbRichEditExt::ReadOnly() const { return FDataLink->ReadOnly(); }

// The link and the editor are both told. ActionEnabled() reads the flag from the editor, so the
// buttons are refreshed after it is set.
void TDbRichEditExt::SetReadOnly(bool value)
{
    FDataLink->SetReadOnly(value);
    FEditor->setReadOnly(value);
    UpdateButtons();
}

void TDbRichEditExt::SetAutoDisplay(bool value)
{
    FAutoDisplay = value;
    // Shows the field's text again or empties the editor, according to the new value. DataChange()
    // leaves the text alone while the user has pending changes and the editor has the focus.
    DataChange();
}

void TDbRichEditExt::SetCanSave(bool value)
{
    FCanSave = value;
    UpdateButtons();
}

void TDbRichEditExt::SetColor(const QColor& color)
{
    FColor = color;
    QPalette pal = FEditor->palette();
    pal.setColor(QPalette::Base, color);
    FEditor->setPalette(pal);
}

void TDbRichEditExt::SetVisibleBtns(TDbRichEditExtBtns value)
{
    if (value == FVisibleBtns)
        return;
    FVisibleBtns = value;
    Rebuild();
}

// Builds the bar from nothing. The old pointers are cleared first because UpdateButtons(),
// ShowFontColor() and RunAction() take a non-null pointer to mean that the button or combo box is
// on the present bar.
void TDbRichEditExt::Rebuild()
{
    FBar->clear();
    FActions.fill(nullptr);
    FFontName = nullptr;
    FFontSize = nullptr;
    auto* align = new QActionGroup(FBar);
    for (int b = 0; b < DbRichEditExt_BtnCount; ++b) {
        // Bit b of the mask stands for enum value b. The default 0xFFFFFF78 has the low byte 0111
        // 1000, so values 3 to 6 are shown and 0, 1, 2 and 7 are left out; the higher bits are all
        // set.
        if (!(FVisibleBtns & (1u << b)))
            continue;
        const auto btn = TDbRichEditExtBtn(b);
        const QString hint = Hint(btn);
        QAction* action = nullptr;
        if (IsSeparator(b)) {
            action = FBar->addSeparator();
        } else if (btn == rebFontName || btn == rebFontSize) {
            auto* combo = new QComboBox(FBar);
            // Picking a font or size by mouse must not take the focus from the editor.
            combo->setFocusPolicy(Qt::NoFocus);
            if (btn == rebFontName) {
                QStringList families = QFontDatabase::families();
                families.sort(Qt::CaseInsensitive);
                combo->addItems(families);
                combo->setFixedWidth(140);
                FFontName = combo;
            } else {
                for (int size : FontSizes())
                    combo->addItem(QString::number(size));
                combo->setFixedWidth(40);
                FFontSize = combo;
            }
            combo->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
            // The activated signal comes only from a choice by the user, not from the
            // setCurrentIndex() calls in UpdateButtons().
            connect(combo, &QComboBox::activated, this, [this, btn] { RunAction(btn); });
            action = FBar->addWidget(combo);
        } else {
            action = FBar->addAction(hint.section(QLatin1Char('|'), 0, 0));
            action->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
            action->setStatusTip(hint);
            const bool check = btn == rebAutoDisplay || (btn >= rebFontBold && btn <= rebFontSuperscript)
                               || btn == rebNumbering || (btn >= rebAlignLeft && btn <= rebAlignJustify);
            action->setCheckable(check);
            // The group is exclusive, so checking one alignment unchecks the others.
            if (btn >= rebAlignLeft && btn <= rebAlignJustify)
                align->addAction(action);
            if (btn == rebFontColor || btn == rebFontBackground) {
                // Radio entries, each with its colour (none: the default).
                auto* menu = new QMenu(this);
                auto* group = new QActionGroup(menu);
                // The entries' lambdas live as long as the menu, so they copy the button and
                // colour; only addEntry itself, used at once, captures by reference.
                auto addEntry = [&](const QString& name, const QColor& colour) {
                    QAction* item = menu->addAction(name);
                    item->setCheckable(true);
                    item->setData(colour);
                    group->addAction(item);
                    connect(item, &QAction::triggered, this, [this, btn, colour] { RunAction(btn, colour); });
                };
                // An invalid QColor marks the default entry. ShowFontColor() receives the same
                // value for text without a colour of its own, and so finds this entry by
                // comparison.
                addEntry(QStringLiteral("Por defecto"), QColor());
                for (const MenuColour& c : MenuColours)
                    addEntry(QString::fromUtf8(c.name), FromBgr(c.bgr));
                action->setMenu(menu);
            } else {
                connect(action, &QAction::triggered, this, [this, btn] { RunAction(btn); });
            }
        }
        FActions[b] = action;
    }
    // The new colour button has no picture yet, so the next ShowFontColor() must draw it even if
    // the colour has not changed.
    FColorShown = false;
    UpdateButtons();
}

// The colour button shows the colour of the text as a bar under its letter,
// and its menu checks the entry of that colour.
void TDbRichEditExt::ShowFontColor(const QColor& colour)
{
    QAction* action = FActions[rebFontColor];
    // Called on every cursor move, so an unchanged colour returns at once. FColorShown is needed
    // besides FOldColor because that starts invalid, which equals the default text colour: without
    // the flag the first picture would be skipped.
    if (!action || (FColorShown && colour == FOldColor))
        return;
    FColorShown = true;
    FOldColor = colour;
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    // The 16 by 16 picture is split in two: the letter takes the upper 12 rows and the colour bar
    // the lower 4.
    painter.drawText(QRect(0, 0, 16, 12), Qt::AlignCenter, QStringLiteral("A"));
    painter.fillRect(QRect(0, 12, 16, 4), colour.isValid() ? colour : palette().color(QPalette::WindowText));
    painter.end();
    action->setIcon(QIcon(image));
    if (QMenu* menu = action->menu())
        for (QAction* item : menu->actions())
            if (item->data().value<QColor>() == colour)
                item->setChecked(true);
}

// Works from four conditions: e, the dataset is in edit or insert and the editor is writable; a,
// the text is displayed; s, saving is allowed; l, something is selected. In a browsing dataset
// with a, s and l true, copy and save are enabled, while cut and bold are not, since they also
// need e.
bool TDbRichEditExt::ActionEnabled(TDbRichEditExtBtn btn) const
{
    // Without a data source, or with the control disabled, the answer is false even for the
    // buttons that are otherwise always enabled.
    if (!DataSource() || !isEnabled())
        return false;
    const db::TDataSet* ds = DataSource()->DataSet();
    const bool e = ds && (ds->State() == db::dsEdit || ds->State() == db::dsInsert) && !FEditor->isReadOnly();
    const bool a = FAutoDisplay;
    const bool s = FCanSave;
    const bool l = FEditor->textCursor().hasSelection();
    switch (btn) {
    // New and load need no displayed text, unlike the formatting buttons, which fall to the
    // default rule.
    case rebNew:
    case rebLoad: return e;
    case rebSave: return a && s;
    case rebPrint: return a;
    case rebCopy: return a && s && l;
    case rebCut: return a && e && s && l;
    case rebAutoDisplay: case rebExit: case rebHelp: case rebRedo: case rebPaste:
    case rebSep1: case rebSep2: case rebSep3: case rebSep4: return true;
    default: return a && e;
    }
}

// Brings the bar in line with the format at the text cursor. It runs on cursor and selection
// changes, on changes of the link's editing state and after each action, so it must not start
// actions itself: RunAction() refuses while FUpdatingBtns is set.
void TDbRichEditExt::UpdateButtons()
{
    FUpdatingBtns = true;
    const QTextCharFormat f = FEditor->textCursor().charFormat();
    // The alignment value can carry vertical flags too; only the horizontal part is compared
    // below.
    const Qt::Alignment al = FEditor->alignment() & Qt::AlignHorizontal_Mask;
    for (int b = 0; b < DbRichEditExt_BtnCount; ++b) {
        QAction* action = FActions[b];
        if (!action)
            continue;
        action->setEnabled(ActionEnabled(TDbRichEditExtBtn(b)));
        switch (b) {
        case rebAutoDisplay: action->setChecked(FAutoDisplay); break;
        // Bold is weight 700 in Qt, so a semi-bold 600 shows the button as up, and RunAction()
        // uses the same limit when it toggles.
        case rebFontBold: action->setChecked(f.fontWeight() >= QFont::Bold); break;
        case rebFontItalic: action->setChecked(f.fontItalic()); break;
        case rebFontUnderline: action->setChecked(f.fontUnderline()); break;
        case rebAlignLeft: action->setChecked(al == Qt::AlignLeft || al == Qt::AlignLeading); break;
        case rebAlignCenter: action->setChecked(al == Qt::AlignHCenter); break;
        case rebAlignRight: action->setChecked(al == Qt::AlignRight || al == Qt::AlignTrailing); break;
        case rebAlignJustify: action->setChecked(al == Qt::AlignJustify); break;
        case rebNumbering: action->setChecked(FEditor->textCursor().currentList() != nullptr); break;
        default: break;
        }
    }
    // A format without a foreground brush is passed as an invalid colour, meaning the default.
    ShowFontColor(f.foreground().style() != Qt::NoBrush ? f.foreground().color() : QColor());
    if (FFontName) {
        const QStringList families = f.fontFamilies().toStringList();
        // The format may name no family, in which case the editor's own font counts. A family that
        // is not in the list gives index -1, which leaves the combo box without a choice.
        FFontName->setCurrentIndex(FFontName->findText(families.isEmpty() ? FEditor->font().family() : families.first()));
    }
    if (FFontSize) {
        // A point size of 0 means that the format sets none. The size is rounded to match the
        // list: 10.5 becomes 11 and is found, while 13 is not in the list and clears the choice.
        const double size = f.fontPointSize() > 0 ? f.fontPointSize() : FEditor->font().pointSizeF();
        FFontSize->setCurrentIndex(FFontSize->findText(QString::number(qRound(size))));
    }
    FUpdatingBtns = false;
}

// Does nothing and returns false when the rule of the button does not hold or the bar is being
// refreshed. True means that the button has an action here, even when the user then cancels its
// dialog or question.
bool TDbRichEditExt::RunAction(TDbRichEditExtBtn btn, const QColor& color)
{
    if (FUpdatingBtns || !ActionEnabled(btn))
        return false;
    bool ran = true;
    Guard::run([&] {
        // Starts empty, and merging changes just the properties set in it, so making a selection
        // bold leaves its italics, colour and size as they were.
        QTextCharFormat fmt;
        switch (btn) {
        case rebAutoDisplay: SetAutoDisplay(!FAutoDisplay); break;
        case rebNew:
            if (General::Msg_Confirm(QStringLiteral("¿ Está seguro de vaciar el campo ?")))
                FEditor->clear();
            break;
        case rebUndo: FEditor->undo(); break;
        case rebRedo: FEditor->redo(); break;
        case rebCut: FEditor->cut(); break;
        case rebCopy: FEditor->copy(); break;
        case rebPaste: FEditor->paste(); break;
        case rebFontName:
            // An index of -1, left by UpdateButtons() for an unlisted font, would give an empty
            // family name.
            if (FFontName && FFontName->currentIndex() >= 0) {
                fmt.setFontFamilies({FFontName->currentText()});
                FEditor->mergeCurrentCharFormat(fmt);
            }
            break;
        case rebFontSize:
            if (FFontSize && FFontSize->currentIndex() >= 0) {
                fmt.setFontPointSize(FFontSize->currentText().toDouble());
                FEditor->mergeCurrentCharFormat(fmt);
            }
            break;
        case rebFontBold:
            // The format at the cursor decides the new weight for the whole selection, so a mixed
            // selection becomes uniform.
            fmt.setFontWeight(FEditor->textCursor().charFormat().fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
            FEditor->mergeCurrentCharFormat(fmt);
            break;
        case rebFontItalic:
            fmt.setFontItalic(!FEditor->textCursor().charFormat().fontItalic());
            FEditor->mergeCurrentCharFormat(fmt);
            break;
        case rebFontUnderline:
            fmt.setFontUnderline(!FEditor->textCursor().charFormat().fontUnderline());
            FEditor->mergeCurrentCharFormat(fmt);
            break;
        case rebFontColor:
            if (color.isValid())
                fmt.setForeground(color);
            else
                fmt.clearForeground();
            FEditor->mergeCurrentCharFormat(fmt);
            break;
        case rebFontBackground:
            if (color.isValid())
                fmt.setBackground(color);
            else
                fmt.clearBackground();
            FEditor->mergeCurrentCharFormat(fmt);
            break;
        case rebAlignLeft: FEditor->setAlignment(Qt::AlignLeft); break;
        case rebAlignCenter: FEditor->setAlignment(Qt::AlignHCenter); break;
        case rebAlignRight: FEditor->setAlignment(Qt::AlignRight); break;
        case rebAlignJustify: FEditor->setAlignment(Qt::AlignJustify); break;
        case rebNumbering: {
            QTextCursor c = FEditor->textCursor();
            if (QTextList* list = c.currentList()) {
                list->remove(c.block());
                // Leaving the list adds the list's indent to the paragraph, so the indent is set
                // back to 0. The format has to be read after remove(), because one read earlier
                // would still tie the paragraph to the list.
                QTextBlockFormat bf = c.blockFormat();
                bf.setIndent(0);
                c.setBlockFormat(bf);
            } else {
                c.createList(QTextListFormat::ListDisc);
            }
            break;
        }
        case rebLoad: LoadFile(); break;
        case rebSave: SaveFile(); break;
        case rebPrint: {
            QPrinter printer;
            QPrintDialog dialog(&printer, this);
            if (dialog.exec() == QDialog::Accepted) {
                printer.setDocName(QString());
                FEditor->print(&printer);
            }
            break;
        }
        case rebFont: {
            bool ok = false;
            const QFont font = QFontDialog::getFont(&ok, FEditor->currentFont(), this);
            if (ok) {
                fmt.setFont(font);
                FEditor->mergeCurrentCharFormat(fmt);
            }
            break;
        }
        default:
            ran = false;   // help, exit and pictures do nothing here
            break;
        }
    });
    // The action may have changed the format, the selection or the display mode, and a combo box
    // or checkable button may have changed its own look, so all are set again.
    UpdateButtons();
    if (isVisible() && parentWidget())
        FEditor->setFocus();
    return ran;
}

namespace {
// 16 MiB, or 16,777,216 bytes. LoadFile() accepts a file of exactly this size.
constexpr qint64 kMaxRtfFile = 16 * 1024 * 1024;
}

// The field and the file the user picks to load or save it; no field when
// the dataset is not open or the user gives up.
db::TField* TDbRichEditExt::PickFile(bool save, QString& fileName)
{
    db::TField* f = Field();
    db::TDataSet* ds = f ? f->DataSet() : nullptr;
    if (!ds || !ds->Active())
        return nullptr;
    QString folder = FCarpetaUnica.isEmpty() ? QDir::homePath() : FCarpetaUnica;
    fileName = FFichero;
    const bool anyFolder = FCarpetaUnica.isEmpty();
    const bool picked = save ? General::Dialog_FileSave(QStringLiteral(".RTF"), folder, fileName, anyFolder)
                             : General::Dialog_FileOpen(QStringLiteral(".RTF;.TXT"), folder, fileName, anyFolder);
    return picked ? f : nullptr;
}

// The chosen file goes into the memo field as it is; the editor shows it.
void TDbRichEditExt::LoadFile()
{
    QString fileName;
    db::TField* f = PickFile(false, fileName);
    if (!f)
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EMessageAbort(QStringLiteral("Imposible abrir el fichero ") + fileName);
    // Tested before reading, so that an oversized file is never brought into memory.
    if (file.size() > kMaxRtfFile)
        throw EMessageAbort(QStringLiteral("El fichero es demasiado grande: ") + fileName);
    const QByteArray bytes = file.readAll();
    // Comes after the file has been read, so a file that cannot be opened or is too large does not
    // put the record into editing. When editing is refused, the field keeps its value.
    if (!FDataLink->Edit())
        return;
    f->SetAsString(Cp1252::decode(bytes));
    FDataLink->Reset();
}

// Without a fixed folder the editor's text is saved as rich text; with one,
// the field's stored bytes are written.
void TDbRichEditExt::SaveFile()
{
    QString fileName;
    db::TField* f = PickFile(true, fileName);
    if (!f)
        return;
    // Field text is held as characters, decoded from Windows-1252 by LoadFile(); encoding it again
    // gives the bytes for the file, without passing through the editor.
    const QByteArray bytes = FCarpetaUnica.isEmpty() ? Rtf::Write(*FEditor->document())
                                                     : Cp1252::encode(f->AsString());
    // SaveWhole() returns the reason for a failure, and an empty string when there is none.
    if (const QString motivo = SaveWhole(fileName, bytes); !motivo.isEmpty())
        throw EMessageAbort(QStringLiteral("Imposible escribir en el fichero ") + fileName + QStringLiteral(" (") +
                            motivo + u')');
}

void TDbRichEditExt::DataChange()
{
    // Text being typed and not yet stored must not be replaced by the field's older value, so a
    // change notice is ignored while the link is modified and the editor has the focus.
    if (Starting() || (FDataLink->IsModified() && FEditor->hasFocus()))
        return;
    // Both clear() and Rtf::Read() change the document; the flag keeps the textChanged handler
    // from taking that for an edit by the user.
    FSetting = true;
    const db::TField* f = Field();
    if (!f || !FAutoDisplay)
        FEditor->clear();
    else
        Rtf::Read(Cp1252::encode(f->AsString()), *FEditor->document());
    FSetting = false;
    UpdateButtons();
}

// The way back from DataChange(): the whole document is written as RTF and stored as the field's
// text. Without a field nothing is stored.
void TDbRichEditExt::UpdateData()
{
    if (db::TField* f = Field())
        f->SetAsString(QString::fromLatin1(Rtf::Write(*FEditor->document())));
}

// Qt offers a key first as ShortcutOverride and, once that is accepted, as KeyPress. Accepting the
// first keeps a menu shortcut with the same key from taking it; the action runs on the second, so
// it runs once.
bool TDbRichEditExt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FEditor && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only Ctrl is tested, so Ctrl+Shift+L counts as Ctrl+L.
        if (key->modifiers() & Qt::ControlModifier) {
            for (int b = 0; b < DbRichEditExt_BtnCount; ++b)
                if (Facts[b].shortcut && key->key() == Facts[b].shortcut) {
                    if (event->type() == QEvent::KeyPress)
                        RunAction(TDbRichEditExtBtn(b));
                    event->accept();
                    // The key is consumed even if RunAction() refuses. Otherwise QTextEdit would
                    // do its own copy or cut, for example, when saving is not allowed.
                    return true;
                }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace talvex
