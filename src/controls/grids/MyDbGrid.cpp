#include "controls/grids/MyDbGrid.h"

#include "controls/runtime/FormRuntime.h"
#include "controls/runtime/General_Focus.h"
#include "controls/dialogs/General_Dialogs.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_Text.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetTableModel.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <climits>
#include <utility>

namespace talvex {

using namespace GeneralTable;

namespace {

constexpr const char* ButtonHints[MyDbGrid_ButtonCount] = {
    "Pulse para salir sin guardar los cambios (<Esc>)",
    "Pulse para salir aceptando y guardando los cambios (<Intro>)",
    "Pulse para ir al primer registro (<Inicio>)",
    "Pulse para retroceder un registro (<Flecha arriba>)",
    "Pulse para avanzar un registro (<Flecha abajo>)",
    "Pulse para ir al último registro (<Fin>)",
    "Seleciona/deseleciona el registro (<*>)",
    "Seleciona todos los registros (<+>)",
    "Seleciona ningún registro (<->)",
    "Termina de editar el registro sin guardar los datos (<Escape>)",
    "Termina de editar el registro guardando los datos (<Intro>)",
    "Pulse para ver este registro (<Espacio>)",
    "Pulse para modificar este registro (<Intro>)",
    "Pulse para añadir un registro (<Ins>)",
    "Pulse para suprimir este registro (<Supr>)",
    "Permite cambiar el orden de los registros (<F1>)",
    "", "", "", "", "", "", "", "", "", "", ""};

bool IsMove(TMyDbGrid_Button b) { return b >= mdgb_First && b <= mdgb_Last; }

QString Tag(const QString& entry)
{
    const qsizetype at = entry.indexOf(QLatin1Char(';'));
    return at < 0 ? QString() : entry.left(at).trimmed();
}

QString Description(const QString& entry)
{
    const qsizetype at = entry.indexOf(QLatin1Char(';'));
    return at < 0 ? QString() : entry.mid(at + 1).trimmed();
}

} // namespace

// Lets the form paint cells; the in-place editor selects all or puts the caret at the start.
class TMyDbGrid::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TMyDbGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        bool defaultDraw = true;
        if (FGrid->FOnDrawColumnCell) {
            painter->save();
            Guard::run([&] {
                FGrid->FOnDrawColumnCell(FGrid, *painter, option.rect, index.row(), index.column(),
                                         index.data().toString(), option.state & QStyle::State_Selected, defaultDraw);
            });
            painter->restore();
        }
        if (defaultDraw)
            QStyledItemDelegate::paint(painter, option, index);
    }
    // A value the dataset refuses (a field check) is remembered, so that the
    // grid keeps the editor open with the typed text.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const QByteArray property = editor->metaObject()->userProperty().name();
        if (!property.isEmpty() && !model->setData(index, editor->property(property.constData()), Qt::EditRole))
            FGrid->FRefused = true;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        QStyledItemDelegate::setEditorData(editor, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            if (FGrid->FSelAllInEnter)
                line->selectAll();
            else
                line->setCursorPosition(0);
        }
    }

private:
    TMyDbGrid* FGrid;
};

TMyDbGrid::TMyDbGrid(QWidget* parent) : QTableView(parent), FModel(std::make_unique<db::TDataSetTableModel>())
{
    FButtonsEnabled.fill(true);
    setModel(FModel.get());
    setItemDelegate(new Delegate(this));
    setFrameShape(QFrame::NoFrame);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    setTabKeyNavigation(false);
    ApplyBrowseOptions();
    connect(FModel.get(), &db::TDataSetTableModel::currentRowChanged, this, &TMyDbGrid::FollowDataSet);
    connect(FModel.get(), &QAbstractItemModel::modelReset, this,
            [this] { FollowDataSet(FModel->CurrentRow()); });
    // The model reads a window of the table: scrolled to its top, the rows
    // before it are read and the view stays on the rows it showed.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value != verticalScrollBar()->minimum() || FModel->AtStart())
            return;
        const int top = rowAt(0);
        const int added = FModel->FetchBackward();
        if (added > 0 && top >= 0)
            scrollTo(FModel->index(top + added, 0), QAbstractItemView::PositionAtTop);
    });
    UpdateStyle();
}

TMyDbGrid::~TMyDbGrid()
{
    for (QAbstractButton*& b : FButtons) {
        if (b)
            disconnect(b, nullptr, this, nullptr);
        b = nullptr;
    }
    FOnButton = nullptr;
    FStateControl = nullptr;
    FTitleControl = nullptr;
    Guard::run([this] { ActiveOff(); });
    FIndexList.clear();
    setModel(nullptr);
}

db::TDataSource* TMyDbGrid::DataSource() const { return FModel->DataSource(); }
void TMyDbGrid::SetDataSource(db::TDataSource* source) { FModel->SetDataSource(source); }
db::TDataSet* TMyDbGrid::DataSet() const { return DataSource() ? DataSource()->DataSet() : nullptr; }
void TMyDbGrid::SetColumns(const QStringList& fieldNames) { FModel->SetColumns(fieldNames); }
db::TField* TMyDbGrid::ColumnField(int column) const { return FModel->ColumnField(column); }

void TMyDbGrid::FollowDataSet(int row)
{
    if (row < 0)
        return;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    const QModelIndex target = FModel->index(row, column);
    if (target != currentIndex()) {
        QSignalBlocker block(selectionModel());
        setCurrentIndex(target);
        viewport()->update();
    }
}

void TMyDbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid() && current.row() != FModel->CurrentRow())
        FModel->SetCurrentRow(current.row());
    UpdateButtons();
}

void TMyDbGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // A refused value keeps its editor (and the focus) until it is mended or
    // the edit is cancelled.
    if (std::exchange(FRefused, false) && hint != QAbstractItemDelegate::RevertModelCache && editor) {
        editor->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Tab in the editor moves along the edited row only: past its last
    // editable column the view would step onto another row mid-edit.
    if (Editing() && (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)) {
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        const int step = hint == QAbstractItemDelegate::EditNextItem ? 1 : -1;
        for (int c = currentIndex().column() + step; c >= 0 && c < FModel->columnCount(); c += step)
            if (ColumnEditable(c)) {
                EnterColumn(c);
                return;
            }
        EnterColumn(currentIndex().column());
        return;
    }
    QTableView::closeEditor(editor, hint);
    // Esc in the in-place editor ends the record's edit as Esc in the grid does.
    if (hint == QAbstractItemDelegate::RevertModelCache && Editing() && !FClosingEditor)
        QMetaObject::invokeMethod(this, [this] { RunButton(mdgb_EditCancel); }, Qt::QueuedConnection);
}

// --- Life ---------------------------------------------------------------

void TMyDbGrid::ActiveOn(bool)
{
    if (FActive)
        return;
    FActive = true;
    setFocusPolicy(Qt::StrongFocus);
    ApplyBrowseOptions();
    FSearchText.clear();
    UpdateTitle();
    UpdateIndex();
    UpdateFilter();
    for (int b = 0; b < MyDbGrid_ButtonCount; ++b)
        if (FButtons[b] && !HintOf(TMyDbGrid_Button(b)).isEmpty())
            FButtons[b]->setToolTip(HintOf(TMyDbGrid_Button(b)));
    UpdateButtons();
    UpdateState();
    UpdateStyle();
}

void TMyDbGrid::ActiveOff()
{
    if (!FActive)
        return;
    FActive = false;
    // Dropping the key range keeps the record: a choice is read from it after the form closes.
    db::TDataSet* ds = DataSet();
    if (!ds || !ds->Active() || FIndexList.isEmpty() || Tabla_GetRango(ds).isEmpty())
        return;
    const bool valid = Tabla_EnRegistroValido(ds);
    const db::TBookmark mark = valid ? ds->GetBookmark() : db::TBookmark();
    Tabla_SetRango(ds, {});
    if (valid && ds->BookmarkValid(mark))
        ds->GotoBookmark(mark);
}

void TMyDbGrid::BeginUpdate()
{
    if (FUpdates == INT_MAX)
        throw EMessageAbort(QStringLiteral("Error interno en \"TMyDbGrid.BeginUpdate\""));
    ++FUpdates;
}

void TMyDbGrid::EndUpdate()
{
    if (FUpdates > 0)
        --FUpdates;
    if (FUpdates == 0) {
        UpdateTitle();
        UpdateState();
        UpdateButtons();
        UpdateIndex();
        UpdateFilter();
    }
}

// --- Properties ---------------------------------------------------------

void TMyDbGrid::SetIndexList(const QStringList& value)
{
    FIndexList = value;
    if (FIndexNo >= FIndexList.size())
        FIndexNo = 0;
}

QString TMyDbGrid::IndexTag() const { return FIndexNo < FIndexList.size() ? Tag(FIndexList[FIndexNo]) : QString(); }

QString TMyDbGrid::IndexDescription() const
{
    return FIndexNo < FIndexList.size() ? Description(FIndexList[FIndexNo]) : QString();
}

void TMyDbGrid::SetIndexNo(int value)
{
    if (value != 0 && (value < 1 || value >= FIndexList.size()))
        return;
    FIndexNo = value;
    UpdateIndex();
    UpdateFilter();
    UpdateTitle();
}

void TMyDbGrid::SetFilter(const QString& value)
{
    FFilter = value;
    UpdateFilter();
}

void TMyDbGrid::SetTableEditMode(TTableEditMode value)
{
    FTableEditMode = value;
    setFocusPolicy(Qt::StrongFocus);
    UpdateTitle();
    UpdateButtons();
    UpdateStyle();
}

void TMyDbGrid::SetTitle(const QString& value)
{
    FTitle = value.trimmed();
    UpdateTitle();
}

void TMyDbGrid::SetTitleMode1(const QString& value)
{
    FTitleMode1 = value.trimmed();
    UpdateTitle();
}

void TMyDbGrid::SetTitleMode2(const QString& value)
{
    FTitleMode2 = value.trimmed();
    UpdateTitle();
}

void TMyDbGrid::SetTitleControl(QLabel* label)
{
    FTitleControl = label;
    if (label) {
        label->setAutoFillBackground(false);
        connect(label, &QObject::destroyed, this, [this] { FTitleControl = nullptr; });
    }
    UpdateTitle();
}

void TMyDbGrid::SetStateControl(QLabel* label)
{
    FStateControl = label;
    if (label) {
        label->setAutoFillBackground(false);
        connect(label, &QObject::destroyed, this, [this] { FStateControl = nullptr; });
    }
}

void TMyDbGrid::SetAutoEdit(bool value)
{
    FAutoEdit = value;
    UpdateButtons();
}

void TMyDbGrid::SetIndicator(bool value)
{
    FIndicator = value;
    verticalHeader()->setVisible(value);
}

QString TMyDbGrid::ButtonHint(TMyDbGrid_Button button, bool selectWithSpace)
{
    if (button == mdgb_SelectUnselect && selectWithSpace)
        return QStringLiteral("Seleciona/deseleciona el registro (<Espacio>)");
    return QString::fromUtf8(ButtonHints[button]);
}

void TMyDbGrid::SetButton(TMyDbGrid_Button button, QAbstractButton* control)
{
    if (FButtons[button])
        disconnect(FButtons[button], nullptr, this, nullptr);
    FButtons[button] = control;
    if (!control)
        return;
    connect(control, &QAbstractButton::clicked, this, [this, button] { ButtonClicked(button); });
    connect(control, &QObject::destroyed, this, [this, button] { FButtons[button] = nullptr; });
    if (!HintOf(button).isEmpty())
        control->setToolTip(HintOf(button));
}

void TMyDbGrid::ButtonClicked(TMyDbGrid_Button button)
{
    // A grid its form has not switched on yet (it binds it once entered: a
    // new record's key is stored first) is entered as a click or Tab would
    // enter it, the focused control's check first; then the action runs.
    if (!FActive && isVisible() && window()->isVisible() && !hasFocus())
        if (!General::Control_TakeFocus(this))
            return;
    RunButton(button);
}

void TMyDbGrid::SetButtonsEnabled(TMyDbGrid_Button button, bool value)
{
    FButtonsEnabled[button] = value;
    UpdateButtons();
}

// --- Actions ------------------------------------------------------------

bool TMyDbGrid::Ready() const
{
    db::TDataSet* ds = DataSet();
    if (!ds)
        return true;
    return FActive && !FOnButtonDoing && !ds->ControlsDisabled();
}

bool TMyDbGrid::Editing() const { return FActive && FAutoEdit && DataSet() && FState != mdgs_Browsing; }

bool TMyDbGrid::Allowed(TMyDbGrid_Button b) const
{
    if (!FButtonsEnabled[b] || !Ready())
        return false;
    db::TDataSet* ds = DataSet();
    const bool valid = ds && Tabla_EnRegistroValido(ds);
    const bool editing = Editing();
    switch (b) {
    case mdgb_Ok:
        return !editing && FTableEditMode == tem_SelectOne && valid;
    case mdgb_First:
    case mdgb_Previous:
        return valid && !editing && !Tabla_Bof(ds);
    case mdgb_Next:
    case mdgb_Last:
        return valid && !editing && !Tabla_Eof(ds);
    case mdgb_EditCancel:
    case mdgb_EditOk:
        return editing;
    case mdgb_Show:
        return valid && !editing;
    case mdgb_Edit:
    case mdgb_Delete:
        return !editing && FTableEditMode == tem_Edit && valid;
    case mdgb_Add:
        return !editing && (FTableEditMode == tem_SelectOne || FTableEditMode == tem_Edit);
    case mdgb_Order:
        return !editing && FIndexList.size() > 1;
    default:
        return !editing;
    }
}

void TMyDbGrid::RunButton(TMyDbGrid_Button button)
{
    ClearSearch();
    if (!Allowed(button))
        return;
    bool defProc = true;
    Guard::run([&] {
        try {
            if (FOnButton && !IsMove(button)) {
                FOnButtonDoing = true;
                try {
                    FOnButton(this, button, defProc);
                } catch (...) {
                    FOnButtonDoing = false;
                    throw;
                }
                FOnButtonDoing = false;
                PutBackOrderAndRange();
            }
        } catch (...) {
            defProc = false;
            throw;
        }
        if (defProc)
            DefaultPart(button);
    });
    TakeFocus();
    UpdateButtons();
}

void TMyDbGrid::PutBackOrderAndRange()
{
    db::TDataSet* ds = DataSet();
    if (FIndexList.isEmpty() || !ds || !ds->Active())
        return;
    if (Tabla_GetIndexName(ds).compare(IndexTag(), Qt::CaseInsensitive) != 0)
        Tabla_SetIndexName(ds, IndexTag());
    const bool hasRange = !Tabla_GetRango(ds).isEmpty();
    if (FFilter.isEmpty() && hasRange)
        Tabla_SetRango(ds, {});
    else if (!FFilter.isEmpty() && !hasRange)
        Tabla_SetRango(ds, {FFilter});
}

void TMyDbGrid::DefaultPart(TMyDbGrid_Button button)
{
    db::TDataSet* ds = DataSet();
    switch (button) {
    case mdgb_Exit:
    case mdgb_Ok:
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* form = qobject_cast<TForm*>(w)) {
                form->SetModalResult(button == mdgb_Ok ? mrOk : mrCancel);
                break;
            }
        break;
    case mdgb_First: ds->First(); break;
    case mdgb_Previous: ds->Prior(); break;
    case mdgb_Next: ds->Next(); break;
    case mdgb_Last: ds->Last(); break;
    case mdgb_EditCancel: AutoEditOff(false); break;
    case mdgb_EditOk: {
        const bool again = FAutoEdit && FState == mdgs_Inserting;
        AutoEditOff(true);
        if (again)
            AutoEditOn(true);
        break;
    }
    case mdgb_Edit:
        if (FAutoEdit)
            AutoEditOn(false);
        break;
    case mdgb_Add:
        if (FAutoEdit)
            AutoEditOn(true);
        break;
    case mdgb_Delete:
        if (Tabla_EsBorrado(ds))
            Tabla_Recupera(ds);
        else
            Tabla_Borra(ds);
        break;
    case mdgb_Order: IndexSelect(); break;
    default: break;
    }
}

void TMyDbGrid::TakeFocus()
{
    // The in-place editor keeps the focus it was given.
    if (FActive && isVisible() && window()->isVisible() && !isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::OtherFocusReason);
}

bool TMyDbGrid::IndexSelect()
{
    if (FIndexList.size() <= 1)
        return false;
    QStringList options;
    for (const QString& entry : FIndexList)
        options << General::Str_Capitalize(Description(entry));
    int index = FIndexNo;
    if (!General::Dialog_SelectOption(QStringLiteral("Elija el nuevo orden"), options, index))
        return false;
    SetIndexNo(index);
    return true;
}

// --- Editing inside the grid ---------------------------------------------

bool TMyDbGrid::ColumnEditable(int column) const
{
    db::TField* f = ColumnField(column);
    return f && !f->ReadOnly() && !f->Calculated() && !f->IsBlob();
}

void TMyDbGrid::EnterColumn(int column)
{
    const QModelIndex index = FModel->index(FModel->CurrentRow(), column);
    setCurrentIndex(index);
    if (index.isValid())
        edit(index);
}

void TMyDbGrid::AutoEditOn(bool isInsert)
{
    db::TDataSet* ds = DataSet();
    if (FAutoEdit && ds && (isInsert ? FTableEditMode != tem_Show : FTableEditMode == tem_Edit)) {
        const int count = FModel->columnCount();
        const int from = FSelCell && currentIndex().isValid() ? currentIndex().column() : 0;
        int column = -1;
        for (int k = 0; k < count && column < 0; ++k)
            if (ColumnEditable((from + k) % count))
                column = (from + k) % count;
        if (column >= 0) {
            if (isInsert)
                ds->Append();
            else
                ds->Edit();
            ApplyEditOptions();
            StateFromDataSet();
            EnterColumn(column);
        }
    }
    StateFromDataSet();
    ClearSearch();
    UpdateButtons();
}

void TMyDbGrid::AutoEditOff(bool save)
{
    db::TDataSet* ds = DataSet();
    const auto after = [&] {
        StateFromDataSet();
        ClearSearch();
        UpdateButtons();
    };
    if (!FAutoEdit || FTableEditMode == tem_Show || FTableEditMode == tem_SelectMultiple || !ds) {
        after();
        return;
    }
    try {
        if (state() == EditingState && QApplication::focusWidget() && isAncestorOf(QApplication::focusWidget())) {
            QWidget* editor = QApplication::focusWidget();
            FRefused = false;
            if (save)
                commitData(editor);
            if (std::exchange(FRefused, false)) {
                // The check that refused has spoken; the row stays in edit.
                editor->setFocus(Qt::OtherFocusReason);
                throw talvex::EAbort();
            }
            FClosingEditor = true;
            closeEditor(editor, QAbstractItemDelegate::NoHint);
            FClosingEditor = false;
        }
        if (ds->State() == db::dsEdit || ds->State() == db::dsInsert) {
            if (save)
                ds->Post();
            else
                ds->Cancel();
        }
        ApplyBrowseOptions();
    } catch (...) {
        after();
        throw;
    }
    after();
}

void TMyDbGrid::StateFromDataSet()
{
    db::TDataSet* ds = DataSet();
    const db::TDataSetState s = ds ? ds->State() : db::dsInactive;
    FState = s == db::dsEdit ? mdgs_Editing : s == db::dsInsert ? mdgs_Inserting : mdgs_Browsing;
    UpdateState();
}

void TMyDbGrid::ApplyBrowseOptions()
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(FSelCell ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(true);
}

void TMyDbGrid::ApplyEditOptions()
{
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
}

// --- Search -------------------------------------------------------------

void TMyDbGrid::ClearSearch()
{
    if (FSearchText.isEmpty())
        return;
    FSearchText.clear();
    UpdateState();
}

bool TMyDbGrid::Search(const QString& text)
{
    bool found = text.isEmpty();
    db::TDataSet* ds = DataSet();
    if (!found && FActive && ds && ds->Active() && !IndexTag().isEmpty()) {
        ds->DisableControls();
        const QString oldIndex = Tabla_GetIndexName(ds);
        const db::TBookmark mark = ds->GetBookmark();
        try {
            // Upper case keeping accents and "ñ": the keys of the tables hold them.
            const QString key = General::Str_Upper(text);
            const QStringList values = FFilter.isEmpty() ? QStringList{key} : QStringList{FFilter, key};
            found = Tabla_BuscaCercano(ds, IndexTag(), values);
            if (!found) {
                Tabla_SetIndexName(ds, oldIndex);
                ds->GotoBookmark(mark);
            }
        } catch (...) {
            ds->EnableControls();
            throw;
        }
        ds->EnableControls();
    }
    if (found)
        FSearchText = text;
    UpdateState();
    return found;
}

// --- Updates ------------------------------------------------------------

void TMyDbGrid::UpdateButtons()
{
    if (!FActive || FUpdates)
        return;
    for (int b = 0; b < MyDbGrid_ButtonCount; ++b)
        if (FButtons[b])
            FButtons[b]->setEnabled(Allowed(TMyDbGrid_Button(b)));
}

void TMyDbGrid::UpdateIndex()
{
    if (!FActive || FUpdates || FIndexList.isEmpty() || !DataSet())
        return;
    Tabla_SetIndexName(DataSet(), IndexTag());
}

void TMyDbGrid::UpdateFilter()
{
    if (!FActive || FUpdates || FIndexList.isEmpty() || !DataSet())
        return;
    Tabla_SetRango(DataSet(), FFilter.isEmpty() ? QStringList() : QStringList{FFilter});
}

QString TMyDbGrid::TitleText() const
{
    QString text = FTitle;
    const QString description = IndexDescription();
    if (!FTitleMode1.isEmpty() || !FTitleMode2.isEmpty() || !description.isEmpty()) {
        QString inner = FTitleMode1;
        if (!FTitleMode2.isEmpty())
            inner += (FTitleMode1.isEmpty() ? QString() : QStringLiteral(" : ")) + FTitleMode2;
        if (!description.isEmpty())
            inner += (inner.isEmpty() ? QString() : QStringLiteral(" : ")) + QStringLiteral("ordenado por ") + description;
        text += QStringLiteral(" (") + inner + QLatin1Char(')');
    }
    return text;
}

void TMyDbGrid::UpdateTitle()
{
    if (!FActive || FUpdates)
        return;
    if (FTitleControl)
        FTitleControl->setText(TitleText());
    else if (!FTitle.isEmpty() && window() != this)
        window()->setWindowTitle(TitleText());
}

void TMyDbGrid::UpdateState()
{
    if (!FActive || FUpdates || !FStateControl || !DataSource())
        return;
    QFont font = FStateControl->font();
    QPalette pal = FStateControl->palette();
    if (FState == mdgs_Browsing) {
        FStateControl->setText(FSearchText.isEmpty() ? QString() : QStringLiteral("  Buscando: ") + FSearchText);
        FStateControl->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        pal.setColor(QPalette::WindowText, palette().color(QPalette::ButtonText));
        font.setBold(false);
        font.setItalic(false);
    } else {
        FSearchText.clear();
        FStateControl->setText(FState == mdgs_Inserting ? QStringLiteral("- AÑADIENDO -") : QStringLiteral("- MODIFICANDO -"));
        FStateControl->setAlignment(Qt::AlignCenter);
        pal.setColor(QPalette::WindowText, Qt::red);
        font.setBold(true);
        font.setItalic(true);
    }
    FStateControl->setPalette(pal);
    FStateControl->setFont(font);
}

void TMyDbGrid::UpdateStyle()
{
    const bool readOnly = FTableEditMode == tem_Show || FTableEditMode == tem_SelectMultiple;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, readOnly ? pal.color(QPalette::Button) : QGuiApplication::palette().color(QPalette::Base));
    setPalette(pal);
}

// --- Input --------------------------------------------------------------

bool TMyDbGrid::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        if (!Ready()) {
            e->accept();
            return true;
        }
        break;
    default:
        break;
    }
    bool result = false;
    Guard::run([&] { result = QTableView::event(e); });
    return result;
}

void TMyDbGrid::wheelEvent(QWheelEvent* e)
{
    if (Ready())
        QTableView::wheelEvent(e);
}

void TMyDbGrid::mousePressEvent(QMouseEvent* e)
{
    if (!Ready())
        return;
    ClearSearch();
    // While a record is edited a click stays on its row: on another row it
    // only opens the clicked column (when editable) on the edited one.
    if (Editing()) {
        const QModelIndex at = indexAt(e->position().toPoint());
        if (at.isValid() && at.row() != FModel->CurrentRow()) {
            if (e->button() == Qt::LeftButton && ColumnEditable(at.column()))
                EnterColumn(at.column());
            e->accept();
            return;
        }
    }
    QTableView::mousePressEvent(e);
}

void TMyDbGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (!Ready())
        return;
    if (Editing()) {
        QTableView::mouseDoubleClickEvent(e);
        return;
    }
    RunButton(FTableEditMode == tem_SelectOne ? mdgb_Ok : mdgb_Show);
}

void TMyDbGrid::keyPressEvent(QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = e->key();
    const bool editing = Editing();
    const auto swallow = [&] { e->accept(); };
    if (mods & Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_End: case Qt::Key_Home:
        case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Left: case Qt::Key_Right:
            if (editing)
                return swallow();
            ClearSearch();
            break;
        case Qt::Key_Delete:
            return swallow();
        default:
            break;
        }
        QTableView::keyPressEvent(e);
        return;
    }
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (editing && !(mods & Qt::AltModifier)) {
            const int step = (key == Qt::Key_Backtab || (mods & Qt::ShiftModifier)) ? -1 : 1;
            for (int c = currentIndex().column() + step; c >= 0 && c < FModel->columnCount(); c += step)
                if (ColumnEditable(c)) {
                    EnterColumn(c);
                    break;
                }
            return swallow();
        }
        QTableView::keyPressEvent(e);
        return;
    case Qt::Key_Escape:
        RunButton(editing ? mdgb_EditCancel : mdgb_Exit);
        return swallow();
    case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Up: case Qt::Key_Down:
        if (editing)
            return swallow();
        ClearSearch();
        QTableView::keyPressEvent(e);
        return;
    case Qt::Key_End: case Qt::Key_Home: case Qt::Key_Left: case Qt::Key_Right:
        if (editing) {
            if (currentIndex().isValid())
                edit(currentIndex());
            return swallow();
        }
        ClearSearch();
        if (key == Qt::Key_Home || key == Qt::Key_End) {
            RunButton(key == Qt::Key_Home ? mdgb_First : mdgb_Last);
            return swallow();
        }
        QTableView::keyPressEvent(e);
        return;
    case Qt::Key_Insert:
        if (!editing)
            RunButton(mdgb_Add);
        return swallow();
    case Qt::Key_F2:
        if (!editing)
            RunButton(mdgb_UserF2);
        return swallow();
    default:
        break;
    }
    if (mods == Qt::NoModifier || mods == Qt::ShiftModifier) {
        if (mods == Qt::NoModifier) {
            switch (key) {
            case Qt::Key_Backspace:
                if (!editing)
                    Search(FSearchText.left(FSearchText.size() - 1));
                return swallow();
            case Qt::Key_Delete:
                if (!editing)
                    RunButton(mdgb_Delete);
                return swallow();
            case Qt::Key_F1:
                if (!editing)
                    RunButton(mdgb_Order);
                return swallow();
            default:
                if (key >= Qt::Key_F3 && key <= Qt::Key_F12) {
                    if (!editing)
                        RunButton(TMyDbGrid_Button(mdgb_UserF3 + (key - Qt::Key_F3)));
                    return swallow();
                }
                break;
            }
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RunButton(editing ? mdgb_EditOk : FTableEditMode == tem_Edit ? mdgb_Edit : mdgb_Ok);
            return swallow();
        }
        const QString text = e->text();
        if (!editing && text.size() == 1 && text[0] >= QLatin1Char(' ')) {
            const QChar ch = text[0];
            if (FSearchText.isEmpty()) {
                if (ch == QLatin1Char(' ')) {
                    RunButton(FSelectWithSpace ? mdgb_SelectUnselect : mdgb_Show);
                    return swallow();
                }
                if (ch == QLatin1Char('*') && !FSelectWithSpace) {
                    RunButton(mdgb_SelectUnselect);
                    return swallow();
                }
                if (ch == QLatin1Char('+') || ch == QLatin1Char('-')) {
                    RunButton(ch == QLatin1Char('+') ? mdgb_SelectAll : mdgb_SelectNone);
                    return swallow();
                }
            }
            const QString typed = FSearchUpper ? QString(ch).toUpper() : QString(ch);
            if (typed == QLatin1String(" ") && FSearchPad > 0)
                Search(General::Str_PadRight(FSearchText, FSearchPad));
            else
                Search(FSearchText + typed);
            return swallow();
        }
    }
    QTableView::keyPressEvent(e);
}

} // namespace talvex
