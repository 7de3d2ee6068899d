/*
 * Draws a report's prepared pages one under the other in a scrolling view, and wraps that view in
 * a modal form with a bar of tools. Pages are laid out in pixels from their size in units times
 * the zoom. Painting, hit tests and scrolling start from the same page tops, which relayout must
 * rebuild after a change of pages or zoom. The view signals a new page or zoom, and the form
 * answers by refreshing its boxes and buttons. The form's constructor builds and connects the
 * controls, Form_OnCreate hands over the pages and Form_OnShow makes the first fit.
 */
#include "report_ui/ReportPreview.h"

#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Focus.h"
#include "foundation/general/General_Typed.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "platform/base/Guard.h"
#include "report/PreparedPages.h"
#include "report/Report.h"
#include "report/ReportRender.h"
#include "controls/dialogs/General_Dialogs.h"
#include "report_ui/ReportPageSetup.h"
#include "report_ui/ReportPrint.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace GlobalFastReport {

namespace {

// Screen pixels that do not grow with the zoom: FitWidth takes two gaps off the width before
// dividing, and GoToPage leaves one above the page.
constexpr double kGap = 12;      // pixels around and between pages
// Bounds the memory held by page images; pageImage drops one before it adds another.
constexpr int kCachedPages = 12;
// Both limits are applied in applyZoom. They reach beyond kZoomSteps (25 to 400 %), so Ctrl and
// the wheel can go from 10 % to 800 %.
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 8;

} // namespace

// --- The page view ---------------------------------------------------------------

TReportPreview_View::TReportPreview_View(QWidget* parent) : QAbstractScrollArea(parent)
{
    // Without tracking, moves with no button held would not arrive, and hints and the hand cursor
    // depend on them.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    pal.setColor(QPalette::Base, QColor(128, 128, 128));
    viewport()->setPalette(pal);
    viewport()->setBackgroundRole(QPalette::Window);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
    setFocusPolicy(Qt::StrongFocus);
}

TReportPreview_View::~TReportPreview_View() = default;

// Marks and cached images are keyed by page index, so they would land on the wrong pages if kept.
// Setting FLastPage to -1 makes PageChanged go out even when the index is 0 before and after;
// without pages PageIndex is also 0.
void TReportPreview_View::SetPages(std::shared_ptr<const report::TPreparedPages> pages)
{
    FPages = std::move(pages);
    FMarkedPage = -1;
    FMarks.clear();
    FCache.clear();
    FRenderCount = 0;
    FLastPage = -1;
    relayout();
    viewport()->update();
    notifyPage();
}

// Zero while there are no pages, which keeps the loops below from reaching pageSize and FTops.
int TReportPreview_View::PageCount() const
{
    return FPages ? FPages->Count() : 0;
}

// Needs pages set and an index in range: neither is tested here.
QSizeF TReportPreview_View::pageSize(int index) const
{
    // The size alone: a packed page stays packed.
    return FPages->Size(index) * FZoom;
}

double TReportPreview_View::contentWidth() const
{
    double w = 0;
    for (int i = 0; i < PageCount(); ++i)
        w = std::max(w, pageSize(i).width());
    return w + 2 * kGap;
}

double TReportPreview_View::pageTop(int index) const
{
    return index >= 0 && std::size_t(index) < FTops.size() ? FTops[std::size_t(index)] : 0;
}

// Each top is the one before plus the page's height and a gap. Three pages 1000 units high at zoom
// 0.5 get tops 12, 524 and 1036, and y ends at 1548; in a viewport 300 pixels high the vertical
// range is then 0 to 1248.
void TReportPreview_View::relayout()
{
    FTops.clear();
    double y = kGap;
    for (int i = 0; i < PageCount(); ++i) {
        FTops.push_back(y);
        y += pageSize(i).height() + kGap;
    }
    // FTops is complete before the ranges are set: a shorter range can move the scroll value at
    // once, and scrollContentsBy then reads the tops through PageIndex.
    const QSize vp = viewport()->size();
    verticalScrollBar()->setPageStep(vp.height());
    horizontalScrollBar()->setPageStep(vp.width());
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(y)) - vp.height()));
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(contentWidth())) - vp.width()));
}

// An explicit zoom ends the fit to the width, so later resizes keep this zoom.
void TReportPreview_View::SetZoom(double zoom)
{
    applyZoom(zoom, false);
}

void TReportPreview_View::applyZoom(double zoom, bool fitWidth)
{
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    const bool fitChanged = FFitWidth != fitWidth;
    FFitWidth = fitWidth;
    // An unchanged zoom leaves the scroll position alone. A change of the fit flag is still
    // signalled, for instance when 100 % is chosen while the fit happens to give 100 %, so that
    // the combo can leave its width entry.
    if (std::abs(zoom - FZoom) < 1e-9) {
        if (fitChanged)
            emit ZoomChanged(FZoom);
        return;
    }
    // Read before FZoom and the tops change, as the scroll value has a meaning only against the
    // old tops. The page then returns to its top edge, and the place within it is not kept.
    const int page = PageIndex();
    FZoom = zoom;
    relayout();
    GoToPage(page);
    viewport()->update();
    emit ZoomChanged(FZoom);
}

// The widest page decides, so narrower ones fit too. With the scroll bar visible, a viewport of
// 1224 pixels leaves 1200 after the two gaps, and a page of 800 units gives zoom 1.5. Without a
// page of some width nothing changes, the fit flag included.
void TReportPreview_View::FitWidth()
{
    double widest = 0;
    for (int i = 0; i < PageCount(); ++i)
        widest = std::max(widest, FPages->Size(i).width());
    if (widest <= 0)
        return;
    // The vertical scroll bar is counted as present: pages usually need it.
    const double room = viewport()->width() - 2 * kGap -
                        (verticalScrollBar()->isVisible() ? 0 : verticalScrollBar()->sizeHint().width());
    // A very narrow viewport can make room negative; the lower limit then holds.
    applyZoom(std::max(kMinZoom, room / widest), true);
}

// The last page whose top is at or above a line just under the gap. GoToPage rounds its scroll
// value to a whole pixel, and the extra pixel here absorbs that: a top of 524.4 scrolls to 512,
// the line is at 525, and the page still counts as reached.
int TReportPreview_View::PageIndex() const
{
    const double y = verticalScrollBar()->value() + kGap + 1;
    int index = 0;
    for (int i = 0; i < PageCount(); ++i)
        if (FTops[std::size_t(i)] <= y)
            index = i;
    return index;
}

void TReportPreview_View::GoToPage(int index)
{
    if (PageCount() == 0)
        return;
    index = std::clamp(index, 0, PageCount() - 1);
    verticalScrollBar()->setValue(int(std::lround(pageTop(index) - kGap)));
    notifyPage();
}

// Called after every scroll and jump, but emits just when the index differs from the last one
// sent, so scrolling within a page does not keep refreshing the form.
void TReportPreview_View::notifyPage()
{
    const int page = PageIndex();
    if (page != FLastPage) {
        FLastPage = page;
        emit PageChanged(page);
    }
}

// The vertical scroll is added to reach layout coordinates, while the horizontal one is taken off
// the page's left edge. In a viewport of 1000 pixels, unscrolled, a page 800 wide starts at 100;
// at zoom 1.5 a point at x 340 is (340 - 100) / 1.5 = 160 units into it. The outputs are written
// only on success.
bool TReportPreview_View::PageAt(const QPoint& p, int& page, QPointF& unitsPoint) const
{
    const double y = p.y() + verticalScrollBar()->value();
    for (int i = 0; i < PageCount(); ++i) {
        const QSizeF size = pageSize(i);
        const double top = pageTop(i);
        if (y < top || y > top + size.height())
            continue;
        const double left = std::max(kGap, (viewport()->width() - size.width()) / 2) - horizontalScrollBar()->value();
        // Beside the page at this height: pages are stacked with gaps between them, so no other
        // page can hold the point.
        if (p.x() < left || p.x() > left + size.width())
            return false;
        page = i;
        unitsPoint = QPointF((p.x() - left) / FZoom, (y - top) / FZoom);
        return true;
    }
    return false;
}

// The inverse of PageAt, with the same left edge; a change to the centring must be made in both,
// and in ShowBox and paintEvent. The page must exist.
QPointF TReportPreview_View::ViewportPoint(int page, const QPointF& unitsPoint) const
{
    const QSizeF size = pageSize(page);
    const double left = std::max(kGap, (viewport()->width() - size.width()) / 2) - horizontalScrollBar()->value();
    const double top = pageTop(page) - verticalScrollBar()->value();
    return QPointF(left + unitsPoint.x() * FZoom, top + unitsPoint.y() * FZoom);
}

// One page carries marks at a time: a new call replaces the former boxes. With no boxes the page
// becomes -1, which matches no page in paintEvent.
void TReportPreview_View::SetMarks(int page, std::vector<QRectF> marks)
{
    FMarkedPage = marks.empty() ? -1 : page;
    FMarks = std::move(marks);
    viewport()->update();
}

void TReportPreview_View::ShowBox(int page, const QRectF& box)
{
    if (page < 0 || page >= PageCount())
        return;
    // The box a third down the view when it is not in it already, never
    // with the page before at the top.
    const double top = pageTop(page) + box.top() * FZoom;
    const double bottom = pageTop(page) + box.bottom() * FZoom;
    QScrollBar* v = verticalScrollBar();
    // With page top 12, zoom 1 and a viewport 600 high, a box at 900 has its top at 912 and
    // scrolls to 712. For a box at 50, 62 - 200 is negative and the page top less the gap, 0,
    // wins.
    if (top < v->value() || bottom > v->value() + viewport()->height())
        v->setValue(int(std::lround(std::max(pageTop(page) - kGap, top - viewport()->height() / 3.0))));
    const QSizeF size = pageSize(page);
    const double left = std::max(kGap, (viewport()->width() - size.width()) / 2);
    const double x1 = left + box.left() * FZoom;
    const double x2 = left + box.right() * FZoom;
    QScrollBar* h = horizontalScrollBar();
    // Sideways the view moves only if an edge of the box is outside; the box's left side then
    // comes to one gap from the view's edge, as far as the scroll range allows.
    if (x1 < h->value() || x2 > h->value() + viewport()->width())
        h->setValue(int(std::lround(x1 - kGap)));
    viewport()->update();
    notifyPage();
}

// The pointer belongs to the pages held by FPages, so it should be used at once and not stored.
// Null means no pages, a point off the pages or nothing hit.
const report::TPrimitive* TReportPreview_View::ItemAt(const QPoint& viewportPoint, bool clickCode) const
{
    int page = 0;
    QPointF at;
    if (!FPages || !PageAt(viewportPoint, page, at))
        return nullptr;
    return FPages->HitTest(page, at, clickCode);
}

// The reference points into FCache and is good only until the next call, which may drop or clear
// images. paintEvent uses each one before asking for another.
const QImage& TReportPreview_View::pageImage(int index)
{
    // Images are rendered for one zoom, so a change makes them all stale. FCacheZoom starts at 0,
    // which no clamped zoom equals.
    if (FCacheZoom != FZoom) {
        FCache.clear();
        FCacheZoom = FZoom;
    }
    auto it = FCache.find(index);
    if (it != FCache.end())
        return *it;
    if (FCache.size() >= kCachedPages) {
        // Drop the page farthest from this one.
        int far = FCache.begin().key();
        // Distance in pages decides, not age: with pages 0 to 11 held and 12 wanted, page 0 goes.
        // The neighbours, likely to be scrolled to next, stay.
        for (auto k = FCache.begin(); k != FCache.end(); ++k)
            if (std::abs(k.key() - index) > std::abs(far - index))
                far = k.key();
        FCache.remove(far);
    }
    // Rendered in device pixels to stay sharp on dense screens: zoom 1.5 at ratio 2 draws three
    // times the units per inch. Setting the ratio on the image then makes it take its logical size
    // when painted.
    const double ratio = devicePixelRatioF();
    report::TRenderer renderer;
    QImage image = renderer.RenderImage(FPages->Page(index), report::kUnitsPerInch * FZoom * ratio);
    image.setDevicePixelRatio(ratio);
    ++FRenderCount;
    return *FCache.insert(index, std::move(image));
}

void TReportPreview_View::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const double scrollY = verticalScrollBar()->value();
    const int height = viewport()->height();
    for (int i = 0; i < PageCount(); ++i) {
        const QSizeF size = pageSize(i);
        const double top = pageTop(i) - scrollY;
        // Skipped before pageImage is called, so pages out of view are neither rendered nor put in
        // the cache.
        if (top > height || top + size.height() < 0)
            continue;
        const double left = std::max(kGap, (viewport()->width() - size.width()) / 2) - horizontalScrollBar()->value();
        const QRectF r(left, top, size.width(), size.height());
        // The shadow goes first, as the page image has to cover all of it but the offset edge.
        p.fillRect(r.translated(3, 3), QColor(70, 70, 70));
        p.drawImage(r.topLeft(), pageImage(i));
        p.setPen(QColor(40, 40, 40));
        p.drawRect(r);
        if (i == FMarkedPage) {
            // A found text: a translucent yellow box over it, outlined.
            p.save();
            p.setPen(QPen(QColor(230, 140, 0), 1));
            p.setBrush(QColor(255, 230, 0, 110));
            for (const QRectF& m : FMarks)
                p.drawRect(QRectF(r.left() + m.left() * FZoom, r.top() + m.top() * FZoom, m.width() * FZoom,
                                  m.height() * FZoom)
                               .adjusted(-1, -1, 1, 1));
            // Drops the yellow brush: the loop sets the pen for each page but no brush, so the
            // frame of the next page would be filled with yellow.
            p.restore();
        }
    }
}

void TReportPreview_View::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // While fitted, a new width means a new zoom. The page is read first because the fit moves the
    // page tops. Otherwise the zoom stays and only the scroll ranges need to follow the new size.
    if (FFitWidth && PageCount() > 0) {
        const int page = PageIndex();
        FitWidth();
        GoToPage(page);
    } else {
        relayout();
    }
}

// Nothing is shifted on screen: painting reads the scroll bars, so a repaint is enough.
void TReportPreview_View::scrollContentsBy(int, int)
{
    viewport()->update();
    notifyPage();
}

void TReportPreview_View::mouseMoveEvent(QMouseEvent* event)
{
    // Two lookups, since the item with the hint and the one with the click code can be different
    // ones under the same point.
    const report::TPrimitive* hint = ItemAt(event->position().toPoint(), false);
    const report::TPrimitive* click = ItemAt(event->position().toPoint(), true);
    viewport()->setCursor(click ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (hint)
        QToolTip::showText(event->globalPosition().toPoint(), hint->Hint, viewport());
    else
        QToolTip::hideText();
    QAbstractScrollArea::mouseMoveEvent(event);
}

void TReportPreview_View::mousePressEvent(QMouseEvent* event)
{
    const report::TPrimitive* item = ItemAt(event->position().toPoint(), true);
    if (item && OnClickObject) {
        // A copy, so the code stays valid even if the handler replaces the pages that own the
        // item.
        const QString code = item->ClickCode;
        talvex::Guard::run([&] { OnClickObject(code); });
        event->accept();
        return;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void TReportPreview_View::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // One wheel notch is 120, and finer wheels give fractions of a step. Two notches multiply
        // the zoom by 1.1 squared, 1.21, and two back undo it unless a limit was reached.
        const double steps = event->angleDelta().y() / 120.0;
        SetZoom(FZoom * std::pow(1.1, steps));
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

// --- The form ---------------------------------------------------------------------

TReportPreview_Form::TReportPreview_Form(report::TReport& report, QWidget* parent)
    : TReportPreview_Form(report, TFR_Parametros{}, parent)
{
}

// The report is held by reference and must outlive the form, while the parameters are copied into
// FParametros.
TReportPreview_Form::TReportPreview_Form(report::TReport& report, const TFR_Parametros& P, QWidget* parent)
    : talvex::TForm(parent), FReport(report)
{
    FR_Parametros_Copia(FParametros, P);
    setObjectName(QStringLiteral("ReportPreview_Form"));
    setWindowTitle(report.Name().isEmpty() ? QStringLiteral("Vista previa")
                                           : QStringLiteral("Vista previa - ") + report.Name());
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel_Botones = new QWidget(this);
    Panel_Botones->setObjectName(QStringLiteral("Panel_Botones"));
    auto* row = new QHBoxLayout(Panel_Botones);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(4);
    auto tool = [&](const char* name, const char* glyph, const QString& hint) {
        auto* b = new QToolButton(Panel_Botones);
        b->setObjectName(QLatin1String(name));
        b->setAutoRaise(true);
        // A click leaves the keyboard focus where it was, in the pages or in a box.
        b->setFocusPolicy(Qt::NoFocus);
        General::MyStyle_LoadButton(b, QLatin1String(glyph), hint);
        row->addWidget(b);
        return b;
    };
    BtnImprimir = tool("BtnImprimir", "PRINT", QStringLiteral("Imprimir"));
    BtnPrepararPagina = tool("BtnPrepararPagina", "OPTIONS", QStringLiteral("Configurar página"));
    row->addSpacing(16);
    BtnAjustarAncho = tool("BtnAjustarAncho", "MODE", QStringLiteral("Ajustar al ancho de la página"));
    BtnZoomMenos = tool("BtnZoomMenos", "ZOOMOUT", QStringLiteral("Reducir"));
    CbZoom = new QComboBox(Panel_Botones);
    CbZoom->setObjectName(QStringLiteral("CbZoom"));
    CbZoom->setFocusPolicy(Qt::NoFocus);
    CbZoom->setEditable(false);
    CbZoom->setToolTip(QStringLiteral("Zoom"));
    // Data 0 stands for the fit to the width and cannot clash with a step, as the steps start at
    // 25. muestraZoom relies on this entry being row 0.
    CbZoom->addItem(QStringLiteral("Ancho de página"), 0);
    for (int z : kZoomSteps)
        CbZoom->addItem(QStringLiteral("%1 %").arg(z), z);
    row->addWidget(CbZoom);
    BtnZoomMas = tool("BtnZoomMas", "ZOOMIN", QStringLiteral("Ampliar"));
    row->addSpacing(16);
    BtnPrimera = tool("BtnPrimera", "FIRST", QStringLiteral("Primera página"));
    BtnAnterior = tool("BtnAnterior", "PREVIOUS", QStringLiteral("Página anterior"));
    EdPagina = new QLineEdit(Panel_Botones);
    EdPagina->setObjectName(QStringLiteral("EdPagina"));
    EdPagina->setAlignment(Qt::AlignRight);
    EdPagina->setToolTip(QStringLiteral("Página"));
    EdPagina->setAccessibleName(QStringLiteral("Página"));
    General::Control_SetExitCheck(EdPagina, [this] { Pagina_IrEscrita(); });
    EdPagina->setMaximumWidth(EdPagina->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    row->addWidget(EdPagina);
    LabPaginas = new QLabel(Panel_Botones);
    LabPaginas->setObjectName(QStringLiteral("LabPaginas"));
    row->addWidget(LabPaginas);
    BtnSiguiente = tool("BtnSiguiente", "NEXT", QStringLiteral("Página siguiente"));
    BtnUltima = tool("BtnUltima", "LAST", QStringLiteral("Última página"));
    row->addSpacing(16);
    BtnPantallaCompleta = tool("BtnPantallaCompleta", "MODEAREA", QStringLiteral("Pantalla completa"));
    BtnPantallaCompleta->setCheckable(true);
    row->addSpacing(16);
    EdBuscar = new QLineEdit(Panel_Botones);
    EdBuscar->setObjectName(QStringLiteral("EdBuscar"));
    EdBuscar->setPlaceholderText(QStringLiteral("Buscar"));
    EdBuscar->setToolTip(QStringLiteral("Texto a buscar (<Intro> o <F3>: siguiente)"));
    EdBuscar->setClearButtonEnabled(true);
    EdBuscar->setMaximumWidth(EdBuscar->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 16);
    row->addWidget(EdBuscar);
    BtnBuscar = tool("BtnBuscar", "FIND", QStringLiteral("Buscar"));
    row->addStretch(1);
    BtnCerrar = new talvex::TMyButton(Panel_Botones);
    BtnCerrar->setObjectName(QStringLiteral("BtnCerrar"));
    General::MyStyle_LoadButton_Exit(BtnCerrar, true);
    BtnCerrar->SetCancel(true);
    BtnCerrar->SetModalResult(talvex::mrCancel);
    row->addWidget(BtnCerrar);
    layout->addWidget(Panel_Botones);

    Paginas = new TReportPreview_View(this);
    Paginas->setObjectName(QStringLiteral("Paginas"));
    layout->addWidget(Paginas, 1);

    connect(BtnImprimir, &QToolButton::clicked, this, [this] { talvex::Guard::run([this] { Imprimir(); }); });
    connect(BtnPrepararPagina, &QToolButton::clicked, this,
            [this] { talvex::Guard::run([this] { PrepararPagina(); }); });
    auto buscar = [this] {
        talvex::Guard::run([this] {
            if (EdBuscar->text().isEmpty())
                EdBuscar->setFocus();
            else
                Buscar(EdBuscar->text());
        });
    };
    connect(BtnBuscar, &QToolButton::clicked, this, buscar);
    connect(EdBuscar, &QLineEdit::returnPressed, this, buscar);
    connect(BtnAjustarAncho, &QToolButton::clicked, this, [this] { talvex::Guard::run([this] { Zoom_AjustarAncho(); }); });
    connect(BtnZoomMas, &QToolButton::clicked, this, [this] { talvex::Guard::run([this] { Zoom_Aumentar(); }); });
    connect(BtnZoomMenos, &QToolButton::clicked, this, [this] { talvex::Guard::run([this] { Zoom_Reducir(); }); });
    // Sent for a choice by the user, not for setCurrentIndex, so showing a zoom in the combo does
    // not set it again.
    connect(CbZoom, &QComboBox::activated, this, [this](int i) {
        talvex::Guard::run([&] {
            const int z = CbZoom->itemData(i).toInt();
            if (z == 0)
                Zoom_AjustarAncho();
            else
                Paginas->SetZoom(z / 100.0);
        });
    });
    connect(BtnPrimera, &QToolButton::clicked, this, [this] { talvex::Guard::run([this] { Pagina_Ir(1); }); });
    // PageIndex counts from 0 and Pagina_Ir from 1, so the bare index names the page before: on
    // page 5 the index is 4. The next page is the index plus 2, here 6. GoToPage clamps both ends.
    connect(BtnAnterior, &QToolButton::clicked, this,
            [this] { talvex::Guard::run([this] { Pagina_Ir(Paginas->PageIndex()); }); });
    connect(BtnSiguiente, &QToolButton::clicked, this,
            [this] { talvex::Guard::run([this] { Pagina_Ir(Paginas->PageIndex() + 2); }); });
    connect(BtnUltima, &QToolButton::clicked, this,
            [this] { talvex::Guard::run([this] { Pagina_Ir(Paginas->PageCount()); }); });
    connect(EdPagina, &QLineEdit::returnPressed, this,
            [this] { talvex::Guard::run([this] { Pagina_IrEscrita(); }); });
    connect(BtnPantallaCompleta, &QToolButton::toggled, this,
            [this](bool on) { talvex::Guard::run([&] { PantallaCompleta(on); }); });
    connect(Paginas, &TReportPreview_View::PageChanged, this, [this](int i) { muestraPagina(i); });
    connect(Paginas, &TReportPreview_View::ZoomChanged, this, [this](double z) { muestraZoom(z); });
}

// Defined here, where QPageLayout is complete: the header only declares it, and the unique_ptr
// needs the full type to delete it.
TReportPreview_Form::~TReportPreview_Form() = default;

void TReportPreview_Form::Form_OnCreate()
{
    // The report's handler is looked up at each click, so one set or changed after the form is
    // created still counts.
    Paginas->OnClickObject = [this](const QString& code) {
        if (FReport.OnClickObject())
            FReport.OnClickObject()(code);
    };
    Paginas->SetPages(FReport.SharedPages());
    LabPaginas->setText(QStringLiteral("de %1").arg(Paginas->PageCount()));
    // Most of the screen, never more than it.
    const QRect area = General::Screen_WorkArea(this);
    // On a screen smaller than 480 by 360 the minimum shrinks to the work area. On one of 1920 by
    // 1040 the form opens at 1728 by 936, centred.
    setMinimumSize(std::min(480, area.width()), std::min(360, area.height()));
    const QSize size(area.width() * 9 / 10, area.height() * 9 / 10);
    resize(size);
    move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

// The fit measures the viewport, so it is made when the form is shown and not when the pages are
// set.
void TReportPreview_Form::Form_OnShow()
{
    Zoom_AjustarAncho();
    Pagina_Ir(1);
    muestraPagina(Paginas->PageIndex());
    Paginas->setFocus();
}

void TReportPreview_Form::Zoom_AjustarAncho()
{
    Paginas->FitWidth();
    // Needed besides the signal: FitWidth emits nothing when zoom and fit flag stay the same, yet
    // the combo must go back to its width entry.
    muestraZoom(Paginas->Zoom());
}

// Goes to the next step above the current zoom, which need not be a step itself: 110 % goes to 125
// %. The half per cent keeps a zoom of 99.7 %, shown as 100 %, from stepping to 100 %. Above 400 %
// nothing happens.
void TReportPreview_Form::Zoom_Aumentar()
{
    const double current = Paginas->Zoom() * 100;
    for (int z : kZoomSteps)
        if (z > current + 0.5) {
            Paginas->SetZoom(z / 100.0);
            return;
        }
}

// The mirror of Zoom_Aumentar, walking the steps from the largest down: 110 % goes to 100 %, and
// 600 % reached with the wheel goes to 400 %.
void TReportPreview_Form::Zoom_Reducir()
{
    const double current = Paginas->Zoom() * 100;
    for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
        if (*it < current - 0.5) {
            Paginas->SetZoom(*it / 100.0);
            return;
        }
}

void TReportPreview_Form::Pagina_Ir(int numero)
{
    Paginas->GoToPage(numero - 1);
    // PageChanged is not sent when the page stays the same, so the box is refreshed here to
    // replace whatever was typed in it.
    muestraPagina(Paginas->PageIndex());
}

// The page the box names, shown; a number that names none is refused,
// saying the pages there are (never another page shown beside it).  Blank,
// the box shows the page in view again.
void TReportPreview_Form::Pagina_IrEscrita()
{
    const QString texto = EdPagina->text().trimmed();
    const int paginas = Paginas->PageCount();
    if (texto.isEmpty() || paginas == 0) {
        muestraPagina(Paginas->PageIndex());
        return;
    }
    const QString etiqueta = EdPagina->accessibleName();
    long long numero = 0;
    General::Control_RefuseIf(EdPagina, !General::Str_ReadInteger(texto, numero),
                              General::Motivo_NoEsNumero(etiqueta, texto, true, 1, paginas, 0));
    // Tested while still a long long: 4294967297 narrowed to int first would become 1 and pass as
    // a page.
    General::Control_RefuseIf(EdPagina, numero < 1 || numero > paginas,
                              General::Motivo_FueraDeRango(etiqueta, 1, paginas, 0));
    Pagina_Ir(int(numero));
}

void TReportPreview_Form::PantallaCompleta(bool si)
{
    // Only the full screen bit changes, so a maximized window is maximized again on leaving.
    if (si)
        setWindowState(windowState() | Qt::WindowFullScreen);
    else
        setWindowState(windowState() & ~Qt::WindowFullScreen);
    if (BtnPantallaCompleta->isChecked() != si) {
        // setChecked would emit toggled and call this method again. The button differs only when
        // the call did not come from it.
        const QSignalBlocker block(BtnPantallaCompleta);
        BtnPantallaCompleta->setChecked(si);
    }
}

// FAjuste is null until a page setup has been accepted. The wait cursor is taken off before the
// error is shown, so that the message has a normal cursor.
bool TReportPreview_Form::Imprimir()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString mensaje;
    const bool impreso = FR_Imprimir(FReport.PreparedPages(), FParametros, FAjuste.get(), &mensaje);
    QApplication::restoreOverrideCursor();
    if (!impreso)
        General::Msg_Error(mensaje);
    return impreso;
}

bool TReportPreview_Form::Buscar(const QString& texto)
{
    if (texto.isEmpty())
        return false;
    // A new text is looked for from the top of the page in view.
    report::TFindPosition desde{Paginas->PageIndex(), 0, -1};
    // Continues after the last match only for exactly the same text and only if it was found.
    // After a failed search the same text starts again from the page in view.
    if (texto == FBuscado && FEncontrado.Found)
        desde = FEncontrado.At;
    FBuscado = texto;
    FEncontrado = report::FindText(FReport.PreparedPages(), texto, desde, false);
    if (!FEncontrado.Found) {
        // Removes the boxes of an earlier match, which would otherwise seem to belong to this
        // text.
        Paginas->SetMarks(-1, {});
        General::Msg_Info(QStringLiteral("No se encuentra el texto \"%1\".").arg(texto));
        return false;
    }
    // Starts as a null rectangle, which united ignores, so the result covers just the marks. A
    // match split into several boxes is thus scrolled to as a whole.
    QRectF caja;
    for (const QRectF& m : FEncontrado.Marks)
        caja = caja.united(m);
    Paginas->SetMarks(FEncontrado.At.Page, FEncontrado.Marks);
    Paginas->ShowBox(FEncontrado.At.Page, caja);
    muestraPagina(Paginas->PageIndex());
    return true;
}

bool TReportPreview_Form::PrepararPagina()
{
    // Worked on as a copy: when the dialog is cancelled FAjuste keeps its former value, or stays
    // null.
    QPageLayout layout;
    if (FAjuste) {
        layout = *FAjuste;
    } else if (Paginas->PageCount() > 0) {
        // At first the first page's paper, without margins: as the report is laid out.
        const QSizeF page = FReport.PreparedPages().Size(0);
        const bool apaisada = page.width() > page.height();
        // Paper sizes are given upright, short side first, and the orientation says whether the
        // page is turned. A page 297 mm wide and 210 mm high becomes 210 by 297, landscape. A
        // square page counts as portrait.
        const QSizeF mm(std::min(page.width(), page.height()) / report::kUnitsPerMm,
                        std::max(page.width(), page.height()) / report::kUnitsPerMm);
        // The fuzzy match lets sizes a little off through rounding still be taken as the standard
        // paper.
        layout = QPageLayout(QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                             apaisada ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                             QPageLayout::Millimeter);
    }
    if (!FR_PrepararPagina(layout))
        return false;
    FAjuste = std::make_unique<QPageLayout>(layout);
    return true;
}

// Takes the 0-based index and shows it from 1. Without pages the box is blank and, at index 0, all
// four buttons are disabled.
void TReportPreview_Form::muestraPagina(int index)
{
    const int count = Paginas->PageCount();
    EdPagina->setText(count > 0 ? QString::number(index + 1) : QString());
    BtnPrimera->setEnabled(index > 0);
    BtnAnterior->setEnabled(index > 0);
    BtnSiguiente->setEnabled(index + 1 < count);
    BtnUltima->setEnabled(index + 1 < count);
}

// The fit is tested first, so a fitted zoom of exactly 100 % still shows the width entry.
void TReportPreview_Form::muestraZoom(double zoom)
{
    const QSignalBlocker block(CbZoom);
    if (Paginas->FittingWidth()) {
        CbZoom->setCurrentIndex(0);
    } else {
        const int percent = int(std::lround(zoom * 100));
        const int i = CbZoom->findData(percent);
        if (i >= 0) {
            CbZoom->setCurrentIndex(i);
        } else {
            // A zoom that is no step, such as 110 % from the wheel, has no row; the combo selects
            // none and shows it as placeholder text.
            CbZoom->setCurrentIndex(-1);
            CbZoom->setPlaceholderText(QStringLiteral("%1 %").arg(percent));
        }
    }
    // The same half per cent as in Zoom_Aumentar and Zoom_Reducir, so a button is enabled exactly
    // when its method has a step to go to.
    BtnZoomMas->setEnabled(zoom * 100 < kZoomSteps[std::size(kZoomSteps) - 1] - 0.5);
    BtnZoomMenos->setEnabled(zoom * 100 > kZoomSteps[0] + 0.5);
}

void TReportPreview_Form::keyPressEvent(QKeyEvent* event)
{
    // While a box has the focus, Home, End, plus and minus are left to the base class, as they
    // belong to the typing. The page keys turn pages even then.
    const bool inEdit = EdPagina->hasFocus() || EdBuscar->hasFocus();
    if (event->matches(QKeySequence::Find)) {
        EdBuscar->setFocus();
        EdBuscar->selectAll();
        return;
    }
    // F3 is tested by itself too, so it works where the platform's find-next shortcut is another
    // key.
    if (event->matches(QKeySequence::FindNext) || event->key() == Qt::Key_F3) {
        talvex::Guard::run([this] { Buscar(EdBuscar->text()); });
        return;
    }
    if (event->matches(QKeySequence::Print)) {
        talvex::Guard::run([this] { Imprimir(); });
        return;
    }
    switch (event->key()) {
    case Qt::Key_PageDown:
        Pagina_Ir(Paginas->PageIndex() + 2);
        return;
    case Qt::Key_PageUp:
        Pagina_Ir(Paginas->PageIndex());
        return;
    case Qt::Key_Home:
        if (!inEdit) {
            Pagina_Ir(1);
            return;
        }
        break;
    case Qt::Key_End:
        if (!inEdit) {
            Pagina_Ir(Paginas->PageCount());
            return;
        }
        break;
    case Qt::Key_Plus:
        if (!inEdit) {
            Zoom_Aumentar();
            return;
        }
        break;
    case Qt::Key_Minus:
        if (!inEdit) {
            Zoom_Reducir();
            return;
        }
        break;
    default:
        break;
    }
    talvex::TForm::keyPressEvent(event);
}

void FR_Previsualizar(report::TReport& Report)
{
    TFR_Parametros p;
    FR_Parametros_Init(p);
    FR_Previsualizar(Report, p);
}

// The page setup and the last search live in the form, so each preview starts without them.
void FR_Previsualizar(report::TReport& Report, const TFR_Parametros& P)
{
    auto form = talvex::Form_Create<TReportPreview_Form>(Report, P);
    form->ShowModal();
}

} // namespace GlobalFastReport
