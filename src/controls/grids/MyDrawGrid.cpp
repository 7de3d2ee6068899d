#include "controls/grids/MyDrawGrid.h"

#include "controls/runtime/FormRuntime.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"

#include <QAbstractTableModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace talvex {

class TMyDrawGrid::Model : public QAbstractTableModel {
public:
    explicit Model(TMyDrawGrid* grid) : FGrid(grid) {}
    int rowCount(const QModelIndex& parent) const override
    {
        // No lines still shows one empty row under the titles.
        return parent.isValid() ? 0 : std::max(FGrid->FLinesCount, 1);
    }
    int columnCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : int(FGrid->FColumnsVisible.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const int column = FGrid->ColumnsVisible_Get(index.column());
        if (column < 0 || index.row() >= FGrid->FLinesCount)
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return FGrid->CellText(index.row(), column);
        case Qt::EditRole: {
            QString text = FGrid->CellText(index.row(), column);
            if (FGrid->FOnCellEditGet)
                FGrid->FOnCellEditGet(FGrid, index.row(), column, text);
            return text;
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(FGrid->FColumns[column].Alignment | Qt::AlignVCenter);
        case Qt::FontRole:
            if (!FGrid->FColumns[column].FontName.isEmpty()) {
                QFont f = FGrid->font();
                f.setFamilies({FGrid->FColumns[column].FontName});
                return f;
            }
            return {};
        case Qt::BackgroundRole:
            if (FGrid->LinesSelected_Get(index.row()))
                return FGrid->palette().color(QPalette::AlternateBase).darker(110);
            return {};
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        const int column = FGrid->ColumnsVisible_Get(section);
        return column < 0 ? QVariant() : QVariant(FGrid->FColumns[column].Text);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const int column = FGrid->ColumnsVisible_Get(index.column());
        const bool inline_ = FGrid->FEditMode == dgeemEditInline || FGrid->FEditMode == dgeemEditInlineAndFull;
        if (inline_ && column >= 0 && !FGrid->FColumns[column].ReadOnly && index.row() < FGrid->FLinesCount)
            fl |= Qt::ItemIsEditable;
        return fl;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
            return false;
        const int column = FGrid->ColumnsVisible_Get(index.column());
        bool ok = true;
        try {
            if (FGrid->FOnCellEditSet)
                FGrid->FOnCellEditSet(FGrid, index.row(), column, value.toString());
        } catch (...) {
            // A refused text is dropped; the cell becomes current again.
            ok = false;
            QMetaObject::invokeMethod(FGrid, [g = FGrid, index] { g->setCurrentIndex(index); }, Qt::QueuedConnection);
        }
        emit dataChanged(index, index);
        return ok;
    }
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    TMyDrawGrid* FGrid;
};

class TMyDrawGrid::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TMyDrawGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        bool drawed = false;
        const int column = FGrid->ColumnsVisible_Get(index.column());
        if (FGrid->FOnCellDraw && column >= 0 && index.row() < FGrid->FLinesCount) {
            painter->save();
            Guard::run([&] {
                FGrid->FOnCellDraw(FGrid, index.row(), column, index.data().toString(),
                                   option.state & QStyle::State_Selected, *painter, option.rect,
                                   FGrid->FColumns[column].Alignment, drawed);
            });
            painter->restore();
        }
        if (!drawed)
            QStyledItemDelegate::paint(painter, option, index);
    }

private:
    TMyDrawGrid* FGrid;
};

TMyDrawGrid::TMyDrawGrid(QWidget* parent) : QTableView(parent), FModel(std::make_unique<Model>(this))
{
    Columns_AddOne(QStringLiteral("Columna ejemplo 1"), 20, Qt::AlignLeft, QString(), true, true);
    Columns_AddOne(QStringLiteral("Columna ejemplo 2"), 20, Qt::AlignLeft, QString(), true, true);
    setModel(FModel.get());
    setItemDelegate(new Delegate(this));
    verticalHeader()->setVisible(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::StrongFocus);
    UpdateAll();
    UpdateStyle();
}

TMyDrawGrid::~TMyDrawGrid()
{
    FOnOperation = nullptr;
    FOnCellDraw = nullptr;
    FOnCellGet = nullptr;
    FOnCellEditGet = nullptr;
    FOnCellEditSet = nullptr;
    FOnLineSelect = nullptr;
    setModel(nullptr);
}

// --- Columns ------------------------------------------------------------

void TMyDrawGrid::Columns_Clear()
{
    FColumns.clear();
    FColumnsVisible.clear();
}

void TMyDrawGrid::Columns_AddOne(const QString& text, int width, Qt::Alignment alignment, const QString& fontName,
                                 bool visible, bool readOnly)
{
    FColumns.push_back({text, width, alignment, fontName, visible, readOnly});
}

void TMyDrawGrid::Columns_SetAll(const TMyDrawGrid_Columns& value) { FColumns = value; }

void TMyDrawGrid::Columns_SetAll(const QStringList& value, bool visibleIfUnknown)
{
    const QString routine = QStringLiteral("TMyDrawGrid.Columns_SetAll");
    TMyDrawGrid_Columns columns;
    for (int i = 0; i < value.size(); ++i) {
        QStringList parts = value[i].split(QLatin1Char(';'));
        while (parts.size() < 6)
            parts.append(QString());
        TMyDrawGrid_Column c;
        c.Text = parts[0];
        bool ok = false;
        c.Width = parts[1].trimmed().toInt(&ok);
        if (!ok)
            throw EMessageAbort(QStringLiteral("'%1' is not a valid integer value").arg(parts[1]));
        if (c.Width <= 0)
            throw EParamError(routine, QStringLiteral("Width[%1]=%2").arg(i).arg(c.Width));
        const QString align = parts[2].trimmed().toUpper();
        if (align == QLatin1String("LEFT") || align == QLatin1String("TALEFTJUSTIFY"))
            c.Alignment = Qt::AlignLeft;
        else if (align == QLatin1String("RIGHT") || align == QLatin1String("TARIGHTJUSTIFY"))
            c.Alignment = Qt::AlignRight;
        else if (align == QLatin1String("CENTER") || align == QLatin1String("TACENTER"))
            c.Alignment = Qt::AlignHCenter;
        else
            throw EParamError(routine, QStringLiteral("Alignment[%1]=\"%2\"").arg(i).arg(parts[2]));
        c.FontName = parts[3].trimmed();
        const QString visible = parts[4].trimmed().toUpper();
        if (visible == QLatin1String("TRUE") || visible == QLatin1String("FALSE"))
            c.Visible = visible == QLatin1String("TRUE");
        else if (visible == QLatin1String("?"))
            c.Visible = visibleIfUnknown;
        else
            throw EParamError(routine, QStringLiteral("Visible[%1]=\"%2\"").arg(i).arg(parts[4]));
        const QString readOnly = parts[5].trimmed().toUpper();
        if (readOnly != QLatin1String("TRUE") && readOnly != QLatin1String("FALSE"))
            throw EParamError(routine, QStringLiteral("ReadOnly[%1]=\"%2\"").arg(i).arg(parts[5]));
        c.ReadOnly = readOnly == QLatin1String("TRUE");
        columns.push_back(c);
    }
    FColumns = std::move(columns);
}

const TMyDrawGrid_Column* TMyDrawGrid::Columns_Get(int index) const
{
    return index >= 0 && index < Columns_Count() ? &FColumns[index] : nullptr;
}

int TMyDrawGrid::ColumnsVisible_Get(int index) const
{
    return index >= 0 && index < ColumnsVisible_Count() ? FColumnsVisible[index] : -1;
}

void TMyDrawGrid::UpdateAll()
{
    FColumnsVisible.clear();
    for (int i = 0; i < Columns_Count(); ++i)
        if (FColumns[i].Visible)
            FColumnsVisible.push_back(i);
    FModel->Reset();
    // A column is its width in characters, and never narrower than its caption.
    const int charWidth = fontMetrics().averageCharWidth();
    QFont headerFont = horizontalHeader()->font();
    headerFont.setBold(true); // a caption is bold while its row is selected
    const QFontMetrics header(headerFont);
    for (int k = 0; k < ColumnsVisible_Count(); ++k) {
        const TMyDrawGrid_Column& c = FColumns[FColumnsVisible[k]];
        setColumnWidth(k, std::max(c.Width * charWidth + 6, header.horizontalAdvance(c.Text) + 10));
    }
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (FLinesCount == 0)
        FLineSelected = -1;
    else if (FLineSelected >= FLinesCount)
        FLineSelected = FLinesCount - 1;
    if (FLineSelected >= 0)
        setCurrentIndex(FModel->index(FLineSelected, 0));
}

void TMyDrawGrid::UpdateStyle()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QGuiApplication::palette().color(QPalette::Base));
    setPalette(pal);
    setFrameShape(QFrame::NoFrame);
}

void TMyDrawGrid::SetEditMode(TMyDrawGrid_EditMode value)
{
    FEditMode = value;
    setFocusPolicy(Qt::StrongFocus);
    UpdateStyle();
    viewport()->update();
}

void TMyDrawGrid::OperationsOks_Set(TMyDrawGrid_Operation op, bool value)
{
    if (value)
        FOperationsOk |= 1u << op;
    else
        FOperationsOk &= ~(1u << op);
}

QString TMyDrawGrid::CellText(int line, int column) const
{
    QString text;
    if (FOnCellGet)
        FOnCellGet(const_cast<TMyDrawGrid*>(this), line, column, text);
    return text;
}

// --- Selection ----------------------------------------------------------

void TMyDrawGrid::SetLineSelected(int line)
{
    if (FIn_LineSelected_Set)
        return;
    FIn_LineSelected_Set = true;
    FLineSelected = FLinesCount == 0 ? -1 : std::clamp(line, 0, FLinesCount - 1);
    if (FLineSelected >= 0) {
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        setCurrentIndex(FModel->index(FLineSelected, column));
    }
    FIn_LineSelected_Set = false;
    if (FOnLineSelect)
        Guard::run([&] { FOnLineSelect(this, FLineSelected); });
}

void TMyDrawGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (FIn_LineSelected_Set || !current.isValid() || current.row() == previous.row())
        return;
    SetLineSelected(current.row());
}

bool TMyDrawGrid::LinesSelected_Get(int line) const
{
    return FEditMode == dgeemSelectVarious && line >= 0 && line < FLinesCount
           && std::find(FLinesSelected.begin(), FLinesSelected.end(), line) != FLinesSelected.end();
}

void TMyDrawGrid::LinesSelected_Set(int line, bool selected)
{
    if (FEditMode != dgeemSelectVarious || line < 0 || line >= FLinesCount)
        return;
    const auto it = std::find(FLinesSelected.begin(), FLinesSelected.end(), line);
    if (selected && it == FLinesSelected.end())
        FLinesSelected.push_back(line);
    else if (!selected && it != FLinesSelected.end())
        FLinesSelected.erase(it);
    viewport()->update();
}

void TMyDrawGrid::Mark()
{
    if (FEditMode != dgeemSelectVarious || FLineSelected < 0)
        return;
    LinesSelected_Set(FLineSelected, !LinesSelected_Get(FLineSelected));
    if (FOnLineSelect)
        Guard::run([&] { FOnLineSelect(this, FLineSelected); });
    if (FLineSelected < FLinesCount - 1)
        SetLineSelected(FLineSelected + 1);
}

// --- Operations ---------------------------------------------------------

void TMyDrawGrid::RunOperation(TMyDrawGrid_Operation op)
{
    if (!OperationsOks_Get(op) || Editing())
        return;
    const bool hasLine = FLineSelected >= 0 && FLineSelected < FLinesCount;
    switch (op) {
    case dgeoShow:
        if (!hasLine)
            return;
        break;
    case dgeoEdit:
        if (!hasLine || FEditMode != dgeemEditFull)
            return;
        break;
    case dgeoDelete:
        if (!hasLine || (FEditMode != dgeemEditFull && FEditMode != dgeemEditInlineAndFull))
            return;
        break;
    case dgeoAdd:
        if (FEditMode != dgeemEditFull && FEditMode != dgeemEditInlineAndFull)
            return;
        break;
    default:
        break;
    }
    if (FOnOperation) {
        try {
            FOnOperation(this, op, FLineSelected);
        } catch (...) {
            // The owner's error is dropped; the grid stays usable.
        }
    }
}

void TMyDrawGrid::StartInlineEdit()
{
    if (FLineSelected < 0)
        return;
    for (int k = 0; k < ColumnsVisible_Count(); ++k)
        if (!FColumns[FColumnsVisible[k]].ReadOnly) {
            const QModelIndex index = FModel->index(FLineSelected, k);
            setCurrentIndex(index);
            edit(index);
            return;
        }
}

void TMyDrawGrid::Ok()
{
    if (FEditMode == dgeemSelectOne && FLineSelected < 0 && !FCanOkWithoutSelect)
        return;
    if (FEditMode == dgeemSelectVarious && FLinesSelected.empty() && !FCanOkWithoutSelect)
        return;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* form = qobject_cast<TForm*>(w)) {
            form->SetModalResult(mrOk);
            return;
        }
}

bool TMyDrawGrid::Seek(const QString& text)
{
    for (int line = 0; line < FLinesCount; ++line)
        if (CellText(line, FSeekColumn).startsWith(text, Qt::CaseInsensitive)) {
            FSeekText = text;
            SetLineSelected(line);
            return true;
        }
    return false;
}

// What Enter or a double click does to a row: edit it, or show it where
// editing is not offered.
TMyDrawGrid_Operation TMyDrawGrid::RowOperation() const
{
    return OperationsOks_Get(dgeoEdit) || !OperationsOks_Get(dgeoShow) ? dgeoEdit : dgeoShow;
}

void TMyDrawGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (Editing())
        return;
    Guard::run([&] {
        switch (FEditMode) {
        case dgeemEditFull: RunOperation(RowOperation()); break;
        case dgeemEditInline:
        case dgeemEditInlineAndFull: StartInlineEdit(); break;
        case dgeemShow: RunOperation(dgeoShow); break;
        default: Ok(); break;
        }
    });
}

void TMyDrawGrid::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    bool handled = true;
    Guard::run([&] {
        if (mods & (Qt::ControlModifier | Qt::AltModifier)) {
            handled = key != Qt::Key_Delete ? false : true;   // Ctrl+Supr never deletes
            return;
        }
        if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
            RunOperation(TMyDrawGrid_Operation(dgeoUserF1 + (key - Qt::Key_F1)));
            return;
        }
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            FSeekText.clear();
            if (FEditMode == dgeemEditInline || FEditMode == dgeemEditInlineAndFull)
                StartInlineEdit();
            else if (FEditMode == dgeemEditFull)
                RunOperation(RowOperation());
            else
                Ok();
            return;
        case Qt::Key_Insert:
            FSeekText.clear();
            RunOperation(dgeoAdd);
            return;
        case Qt::Key_Delete:
            FSeekText.clear();
            RunOperation(dgeoDelete);
            return;
        case Qt::Key_Backspace:
            FSeekText.chop(1);
            return;
        default:
            break;
        }
        const QString text = event->text();
        if (text.size() != 1 || text[0] < QLatin1Char(' ')) {
            FSeekText.clear();
            handled = false;
            return;
        }
        if (FSeekText.isEmpty() && text == QLatin1String(" ")) {
            if (FSelectWithSpace && FEditMode == dgeemSelectVarious)
                Mark();
            else
                RunOperation(dgeoShow);
            return;
        }
        if (FSeekText.isEmpty() && text == QLatin1String("*") && !FSelectWithSpace) {
            Mark();
            return;
        }
        Seek(FSeekText + text);
    });
    if (handled)
        event->accept();
    else
        QTableView::keyPressEvent(event);
}

} // namespace talvex
