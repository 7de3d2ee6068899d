/*
 * Joins two Qt views to models that decide what the user's actions mean. TPerfilesArbol passes
 * keys, double clicks and the current node to its model, and the model answers with signals that
 * select a node, recolour the view or close the form. FSiguiendo keeps the two directions apart,
 * so a selection the model asked for is not reported back to it. TPerfilesEncuentros treats only
 * plain Space and Esc itself and leaves the other keys to Qt.
 */
#include "masters_profiles/perfiles/Perfiles_Arbol.h"

#include "catalogue/perfiles/Datos_Perfil_Arbol.h"
#include "catalogue/perfiles/Datos_Perfil_Encuentros.h"
#include "controls/runtime/FormRuntime.h"
#include "platform/base/Guard.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <functional>

namespace talvex {

namespace {

// The selected node in the model's own colours.
class TDelegadoArbol : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        // The base class fills the option from the index, palette included, so the colours are
        // replaced only after it has run.
        QStyledItemDelegate::initStyleOption(o, i);
        if (o->state & QStyle::State_Selected) {
            o->palette.setColor(QPalette::Highlight, i.data(TArbolPerfilModelo::RolFondoSeleccion).value<QColor>());
            o->palette.setColor(QPalette::HighlightedText,
                                i.data(TArbolPerfilModelo::RolTextoSeleccion).value<QColor>());
        }
    }
};

// Esc in one of the form's lists: the form closes as cancelled.
void CierraForma(QWidget* Control)
{
    // Climbs from the control to the nearest enclosing TForm; with none above it, nothing happens.
    for (QWidget* w = Control->parentWidget(); w; w = w->parentWidget())
        if (auto* f = qobject_cast<TForm*>(w)) {
            f->SetModalResult(mrCancel);
            return;
        }
}

} // namespace

TPerfilesArbol::TPerfilesArbol(QWidget* parent) : QTreeView(parent)
{
    // A view does not own its delegate; having the tree as parent is what gets it deleted.
    setItemDelegate(new TDelegadoArbol(this));
    setHeaderHidden(true);
    // Qt then measures one row and uses its height for the rest, so rows of differing height would
    // be drawn wrongly.
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click is passed to the model, so it must not fold a group as well.
    setExpandsOnDoubleClick(false);
    setAllColumnsShowFocus(true);
    // Enter and Esc are the tree's (edit or show a line, close the form).
    FormRuntime::SetWantsDialogKeys(this, true);
}

TPerfilesArbol::~TPerfilesArbol() = default;

void TPerfilesArbol::SetModelo(TArbolPerfilModelo* Modelo)
{
    // The connections made below have this view as their receiver, so one call drops them;
    // otherwise the previous model would go on moving the selection and the colours.
    if (FModelo)
        disconnect(FModelo, nullptr, this, nullptr);
    FModelo = Modelo;
    setModel(Modelo);
    if (!Modelo)
        return;
    // Widths come from the model in characters: 10 with a "w" of 9 pixels gives a column of 90.
    const int w = fontMetrics().horizontalAdvance(QLatin1Char('w'));
    for (int c = 0; c < Modelo->columnCount(); ++c)
        setColumnWidth(c, Modelo->headerData(c, Qt::Horizontal, TArbolPerfilModelo::RolAnchoW).toInt() * w);
    connect(Modelo, &TArbolPerfilModelo::SeleccionPedida, this, [this](const QModelIndex& i) {
        // setCurrentIndex calls currentChanged before it returns, so the flag has to be up around
        // it.
        FSiguiendo = true;
        Despliega();
        setCurrentIndex(i);
        FSiguiendo = false;
    });
    connect(Modelo, &TArbolPerfilModelo::ColorCambiado, this, [this] { Colorea(); });
    connect(Modelo, &TArbolPerfilModelo::CierrePedido, this, [this] { CierraForma(this); });
    // A reset makes the view forget which nodes are expanded and spanned. These connections are
    // made after setModel, so the view has already dealt with the signal when Despliega runs.
    connect(Modelo, &QAbstractItemModel::modelReset, this, [this] { Despliega(); });
    connect(Modelo, &QAbstractItemModel::rowsInserted, this, [this] { Despliega(); });
    Despliega();
    Colorea();
}

void TPerfilesArbol::Despliega()
{
    expandAll();
    if (!FModelo)
        return;
    const std::function<void(const QModelIndex&)> recorre = [&](const QModelIndex& padre) {
        for (int r = 0; r < FModelo->rowCount(padre); ++r) {
            const QModelIndex i = FModelo->index(r, 0, padre);
            // The flag is tested rather than the number of children, so a group that is still
            // empty also runs across the line.
            const bool grupo = !(FModelo->flags(i) & Qt::ItemNeverHasChildren);
            setFirstColumnSpanned(r, padre, grupo);
            if (grupo)
                recorre(i);
        }
    };
    recorre({});
}

void TPerfilesArbol::Colorea()
{
    if (!FModelo)
        return;
    QPalette p = palette();
    p.setColor(QPalette::Base, FModelo->Color());
    setPalette(p);
}

void TPerfilesArbol::keyPressEvent(QKeyEvent* Evento)
{
    bool consumida = false;
    if (FModelo)
        Guard::run([&] { consumida = FModelo->Tecla(Evento->key(), Evento->modifiers()); });
    if (consumida)
        Evento->accept();
    else
        QTreeView::keyPressEvent(Evento);
}

void TPerfilesArbol::mouseDoubleClickEvent(QMouseEvent* Evento)
{
    QTreeView::mouseDoubleClickEvent(Evento);
    // A double click below the last row hits no node and must not act on the current one.
    if (FModelo && indexAt(Evento->position().toPoint()).isValid())
        Guard::run([&] { FModelo->DobleClic(); });
}

void TPerfilesArbol::currentChanged(const QModelIndex& Actual, const QModelIndex& Anterior)
{
    QTreeView::currentChanged(Actual, Anterior);
    // The current cell may be in any column, while the model is given the node by its first. An
    // invalid index stays invalid and is passed on too.
    if (FModelo && !FSiguiendo)
        Guard::run([&] { FModelo->SetSeleccion(Actual.siblingAtColumn(0)); });
}

TPerfilesEncuentros::TPerfilesEncuentros(QWidget* parent) : QListView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    FormRuntime::SetWantsDialogKeys(this, true);
}

void TPerfilesEncuentros::SetModelo(TDatos_Perfil_Encuentros* Modelo, std::function<bool()> SoloLectura)
{
    FModelo = Modelo;
    FSoloLectura = std::move(SoloLectura);
    setModel(Modelo);
}

void TPerfilesEncuentros::keyPressEvent(QKeyEvent* Evento)
{
    bool consumida = false;
    if (Evento->modifiers() == Qt::NoModifier) {
        if (Evento->key() == Qt::Key_Escape) {
            CierraForma(this);
            consumida = true;
        } else if (Evento->key() == Qt::Key_Space && FModelo) {
            // Without a callback the points count as read-only; the test also keeps an empty
            // std::function from being called, which would throw.
            const bool soloLectura = !FSoloLectura || FSoloLectura();
            Guard::run([&] { consumida = FModelo->AlternaCodigo(soloLectura); });
        }
    }
    if (consumida)
        Evento->accept();
    else
        QListView::keyPressEvent(Evento);
}

} // namespace talvex
