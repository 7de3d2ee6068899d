/*
 * Keeps a rendered bitmap of the display list and turns mouse, wheel and scroll bar input into
 * changes of the display's zoom, centre and selection. The handlers change FDisplay and call
 * Invalidate, which only marks the bitmap stale; the next paintEvent renders it through
 * BitmapReady and then brings the zoom buttons and scroll bars into line. Wheel and press
 * handling, hit tests included, do nothing until a first paint has made FBitmap. Property setters
 * go through VisualChange, which also ends a running zoom and a sizer drag, whereas the wheel, the
 * zoom timer and the scroll bars call Invalidate alone and so leave these going.
 */
#include "controls/drawing/GraphicObjectsCtrl.h"

#include "platform/base/Guard.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace GraphicObjects {

namespace {

constexpr quint32 kBtnFace = 0xFF00000F;   // system colour: button face
// Both bars use positions 0 to kRange whatever the size of the world. UpdateScrollBars scales
// world to bar by it and OnScroll scales back, so the two must stay exact inverses.
constexpr int kRange = 30000;               // scroll range


QColor sysColor(QPalette::ColorRole role, const QWidget* w) { return w->palette().color(role); }

} // namespace

// Draws the picture instead of loading it. The name is read in three parts: the fixed prefix, the
// kind (ZOOM_, IN_ or OUT_) and the state suffix; a mismatch in any of them gives a null pixmap.
QPixmap ZoomButtonPicture(const QString& name)
{
    static const QString prefix = QStringLiteral("TGRAPHICOBJECTSCTRL_BUTTON_ZOOM_");
    if (!name.startsWith(prefix))
        return {};
    const QString rest = name.mid(prefix.size());
    int sign;
    if (rest.startsWith(QLatin1String("ZOOM_")))
        sign = 0;
    else if (rest.startsWith(QLatin1String("IN_")))
        sign = 1;
    else if (rest.startsWith(QLatin1String("OUT_")))
        sign = -1;
    else
        return {};
    // The kind and the suffix may share an underscore: "IN_E" starts with "IN_" and also ends with
    // "_E". A name ending in neither _E nor _D is refused.
    const bool enabled = rest.endsWith(QLatin1String("_E"));
    if (!enabled && !rest.endsWith(QLatin1String("_D")))
        return {};

    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor lens = enabled ? QColor(30, 90, 200) : QColor(150, 150, 150);
    const QColor handle = enabled ? QColor(20, 50, 120) : QColor(110, 110, 110);
    const QColor mark = enabled ? QColor(210, 30, 30) : QColor(90, 90, 90);
    // The handle goes first so that the filled lens, drawn next, covers its inner end.
    p.setPen(QPen(handle, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
    p.setPen(QPen(lens, 2.2));
    p.setBrush(enabled ? QColor(220, 235, 255) : QColor(235, 235, 235));
    p.drawEllipse(QPointF(9.5, 9.5), 6.5, 6.5);
    // The plain zoom button has no mark, OUT gets the horizontal bar, and IN adds the vertical one
    // to make a plus.
    if (sign != 0) {
        p.setPen(QPen(mark, 2.2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(6, 9.5), QPointF(13, 9.5));
        if (sign > 0)
            p.drawLine(QPointF(9.5, 6), QPointF(9.5, 13));
    }
    return pm;
}

TGraphicObjectsCtrl::TGraphicObjectsCtrl(QWidget* parent)
    : QWidget(parent), FDisplay(std::make_unique<TGraphicObjectsDisplay>())
{
    // Without tracking, Qt sends move events only while a button is held, and the hover cursor,
    // selection on move and world position reports would stop working.
    setMouseTracking(true);
    // Qt no longer clears the background before a paint, so paintEvent has to cover the control's
    // own area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(150, 100);
    FTimer = new QTimer(this);
    FTimer->setInterval(250);
    connect(FTimer, &QTimer::timeout, this, [this] { talvex::Guard::run([this] { ZoomTick(); }); });
    FDisplay->Color = kBtnFace;
    FDisplay->ColorBrushSel = 0;
    FDisplay->ColorPenSel = 0;
    FDisplay->ColorPenSizer = 0xFF000000;
    FScrollBarV = new QScrollBar(Qt::Vertical, this);
    FScrollBarH = new QScrollBar(Qt::Horizontal, this);
    FScrollBarV->setObjectName(QStringLiteral("ScrollBarV"));
    FScrollBarH->setObjectName(QStringLiteral("ScrollBarH"));
    // Child widgets are shown together with their parent unless hidden explicitly; the bars must
    // stay away until setScrollBars(true).
    FScrollBarV->hide();
    FScrollBarH->hide();
    // Arrow, page and wheel steps of a bar arrive as actionTriggered and thumb drags as
    // sliderMoved. One user action may raise both; the second call computes the same centre again,
    // so it does no harm.
    connect(FScrollBarV, &QScrollBar::actionTriggered, this,
            [this](int a) { talvex::Guard::run([&] { OnScroll(true, a); }); });
    connect(FScrollBarH, &QScrollBar::actionTriggered, this,
            [this](int a) { talvex::Guard::run([&] { OnScroll(false, a); }); });
    connect(FScrollBarV, &QScrollBar::sliderMoved, this,
            [this](int) { talvex::Guard::run([&] { OnScroll(true, QAbstractSlider::SliderMove); }); });
    connect(FScrollBarH, &QScrollBar::sliderMoved, this,
            [this](int) { talvex::Guard::run([&] { OnScroll(false, QAbstractSlider::SliderMove); }); });
    // Needs both scroll bars to exist, since it sets their geometry. It is called here because Qt
    // holds back the resize event of a widget that is not yet shown.
    Layout();
}

// The timer is a child object, deleted by the QWidget base after the members, FDisplay included,
// are gone. Stopping it first rules out a tick in between.
TGraphicObjectsCtrl::~TGraphicObjectsCtrl()
{
    FTimer->stop();
}

// Drops the rendered bitmap and any zoom or drag in progress, then resets the display. It requests
// no repaint; setWorldInteger gets one from the VisualChange that follows.
void TGraphicObjectsCtrl::Init()
{
    FTimer->stop();
    FBitmap = QImage();
    FBitmapOk = false;
    FZooming = 0;
    FSizingDif = 0;
    FSizingDifF = 0;
    FDisplay->Init();
}

// Marks the content stale but keeps the bitmap's memory, which still has the right size. Several
// calls before the next paint cost one rendering.
void TGraphicObjectsCtrl::Invalidate()
{
    FBitmapOk = false;
    update();
}

void TGraphicObjectsCtrl::StopZooming()
{
    FZooming = 0;
    FTimer->stop();
}

void TGraphicObjectsCtrl::DropSizer() { FDisplay->SizerSel = -1; }

void TGraphicObjectsCtrl::ClearSelection()
{
    FDisplay->RegionSel = -1;
    FDisplay->SizerSel = -1;
}

// The common end of the property setters. Because it stops the zoom timer and drops the dragged
// sizer, code that runs during a zoom or a drag must call Invalidate instead.
void TGraphicObjectsCtrl::VisualChange()
{
    StopZooming();
    DropSizer();
    Invalidate();
}

// --- Properties -------------------------------------------------------------------

void TGraphicObjectsCtrl::setBevel(TBevelCut v)
{
    if (v == FBevel)
        return;
    FBevel = v;
    // Layout moves the rectangles and discards the bitmap but asks for no repaint; VisualChange
    // does that.
    Layout();
    VisualChange();
}

void TGraphicObjectsCtrl::setBevelWidth(int v)
{
    v = std::max(1, v);
    if (v == FBevelWidth)
        return;
    FBevelWidth = v;
    Layout();
    VisualChange();
}

void TGraphicObjectsCtrl::setBorderStyle(TBorderStyle v)
{
    if (v == FBorderStyle)
        return;
    FBorderStyle = v;
    VisualChange();
}

void TGraphicObjectsCtrl::setScrollBars(bool v)
{
    if (v == FScrollBars)
        return;
    FScrollBars = v;
    // The six button pictures are held only while the bars are on, and are released when they are
    // switched off.
    if (v) {
        FBmpZoomD = ZoomButtonPicture(QStringLiteral("TGRAPHICOBJECTSCTRL_BUTTON_ZOOM_ZOOM_D"));
        FBmpZoomE = ZoomButtonPicture(QStringLiteral("TGRAPHICOBJECTSCTRL_BUTTON_ZOOM_ZOOM_E"));
        FBmpZoomInD = ZoomButtonPicture(QStringLiteral("TGRAPHICOBJECTSCTRL_BUTTON_ZOOM_IN_D"));
        FBmpZoomInE = ZoomButtonPicture(QStringLiteral("TGRAPHICOBJECTSCTRL_BUTTON_ZOOM_IN_E"));
        FBmpZoomOutD = ZoomButtonPicture(QStringLiteral("TGRAPHICOBJECTSCTRL_BUTTON_ZOOM_OUT_D"));
        FBmpZoomOutE = ZoomButtonPicture(QStringLiteral("TGRAPHICOBJECTSCTRL_BUTTON_ZOOM_OUT_E"));
    } else {
        FBmpZoomD = FBmpZoomE = FBmpZoomInD = FBmpZoomInE = FBmpZoomOutD = FBmpZoomOutE = QPixmap();
    }
    FScrollBarV->setVisible(v);
    FScrollBarH->setVisible(v);
    Layout();
    VisualChange();
}

void TGraphicObjectsCtrl::setMode(int v)
{
    if (v == FMode)
        return;
    FMode = v;
    // A selection made under the old mode must not carry over, so both the region and the sizer go
    // back to -1, which means none.
    ClearSelection();
    VisualChange();
}

void TGraphicObjectsCtrl::setSelOnMove(bool v)
{
    if (v == FSelOnMove)
        return;
    FSelOnMove = v;
    ClearSelection();
    VisualChange();
}

void TGraphicObjectsCtrl::setSelNone(bool v)
{
    if (v == FSelNone)
        return;
    FSelNone = v;
    ClearSelection();
    VisualChange();
}

void TGraphicObjectsCtrl::setWorldInteger(bool v)
{
    if (v == FDisplay->WorldInteger)
        return;
    // The flag is written after Init, so nothing Init does to the display can overwrite the new
    // value.
    Init();
    FDisplay->WorldInteger = v;
    VisualChange();
}

void TGraphicObjectsCtrl::setZoom(float v)
{
    if (v == FDisplay->Zoom)
        return;
    // The value is stored as given. The limits of ZoomInLimits are applied by the wheel and the
    // zoom timer before they write Zoom themselves.
    FDisplay->Zoom = v;
    DropSizer();
    VisualChange();
}

void TGraphicObjectsCtrl::setZoomCenterX(int v)
{
    if (v == FDisplay->ZoomCenterX)
        return;
    FDisplay->ZoomCenterX = v;
    VisualChange();
}

void TGraphicObjectsCtrl::setZoomCenterY(int v)
{
    if (v == FDisplay->ZoomCenterY)
        return;
    FDisplay->ZoomCenterY = v;
    VisualChange();
}

void TGraphicObjectsCtrl::setZoomCenterXF(float v)
{
    if (v == FDisplay->ZoomCenterXf)
        return;
    FDisplay->ZoomCenterXf = v;
    VisualChange();
}

void TGraphicObjectsCtrl::setZoomCenterYF(float v)
{
    if (v == FDisplay->ZoomCenterYf)
        return;
    FDisplay->ZoomCenterYf = v;
    VisualChange();
}

void TGraphicObjectsCtrl::setColor(quint32 v)
{
    if (v == FDisplay->Color)
        return;
    FDisplay->Color = v;
    VisualChange();
}

void TGraphicObjectsCtrl::setColorBrushSel(quint32 v)
{
    if (v == FDisplay->ColorBrushSel)
        return;
    FDisplay->ColorBrushSel = v;
    VisualChange();
}

void TGraphicObjectsCtrl::setColorPenSel(quint32 v)
{
    if (v == FDisplay->ColorPenSel)
        return;
    FDisplay->ColorPenSel = v;
    VisualChange();
}

void TGraphicObjectsCtrl::setColorPenSizer(quint32 v)
{
    if (v == FDisplay->ColorPenSizer)
        return;
    FDisplay->ColorPenSizer = v;
    VisualChange();
}

void TGraphicObjectsCtrl::setRegionSel(int v)
{
    if (v == FDisplay->RegionSel)
        return;
    // Selecting from code repaints and ends a sizer drag but fires neither OnRegionClick nor
    // OnRegionMove; those come from the mouse handlers.
    FDisplay->RegionSel = v;
    VisualChange();
}

// --- Dispatchers ------------------------------------------------------------------

void TGraphicObjectsCtrl::DoWorldMove(int X, int Y)
{
    if (OnWorldMove)
        OnWorldMove(this, X, Y);
}

void TGraphicObjectsCtrl::DoWorldMoveF(float X, float Y)
{
    if (OnWorldMoveF)
        OnWorldMoveF(this, X, Y);
}

void TGraphicObjectsCtrl::DoRegionMove(int RegionId)
{
    if (OnRegionMove)
        OnRegionMove(this, RegionId);
}

void TGraphicObjectsCtrl::DoRegionClick(int RegionId)
{
    if (OnRegionClick)
        OnRegionClick(this, RegionId);
}

void TGraphicObjectsCtrl::DoSizerSized(int SizerId, int NewPos)
{
    if (OnSizerSized)
        OnSizerSized(this, SizerId, NewPos);
}

void TGraphicObjectsCtrl::DoSizerSizedF(int SizerId, float NewPos)
{
    if (OnSizerSizedF)
        OnSizerSizedF(this, SizerId, NewPos);
}

void TGraphicObjectsCtrl::DoSizerClick(int SizerId)
{
    if (OnSizerClick)
        OnSizerClick(this, SizerId);
}

// --- Layout and painting -------------------------------------------------------------

void TGraphicObjectsCtrl::Layout()
{
    const int cx = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int cy = cx;
    // Rectangles as left, top, right, bottom with exclusive right and bottom.
    int l = 0, t = 0, r = width(), b = height();
    if (FBevel != TBevelCut::bvNone) {
        l += FBevelWidth, t += FBevelWidth, r -= FBevelWidth, b -= FBevelWidth;
    }
    // QRect built from two points includes both of them, hence the -1 on the exclusive right and
    // bottom.
    FRectInner = QRect(QPoint(l, t), QPoint(r - 1, b - 1));
    int br = r, bb = b;
    if (FScrollBars) {
        br = r - (cx + 1);
        bb = b - (cy + 1);
        FRectZoom = QRect(QPoint(r - cx, b - cy), QPoint(r - 1, b - 1));
        FRectZoomIn = QRect(QPoint(br + 1, bb - cy), QPoint(br + cx, bb - 1));
        FRectZoomOut = QRect(QPoint(br - cx, bb + 1), QPoint(br - 1, bb + cy));
    } else {
        FRectZoom = FRectZoomIn = FRectZoomOut = QRect();
    }
    FRectBitmap = QRect(QPoint(l, t), QPoint(br - 1, bb - 1));
    // The vertical bar ends one pixel above the zoom-in button: 82 - 1 - 16 - 1 = 64 high in the
    // example. A control too small for this gets length 0 instead of a negative one.
    FScrollBarV->setGeometry(br + 1, t, cx, std::max(0, bb - t - cy - 1));
    FScrollBarH->setGeometry(l, bb + 1, std::max(0, br - l - cx - 1), cy);
    // A null bitmap, not just a stale one, makes BitmapReady allocate it again at the new size.
    FBitmap = QImage();
    FBitmapOk = false;
}

void TGraphicObjectsCtrl::resizeEvent(QResizeEvent*)
{
    Layout();
}

// Tells two cases apart: a null bitmap has to be allocated, and a stale one only drawn again. If
// DisplayToBitmap throws, FBitmapOk stays false and the buttons and bars keep their last state.
void TGraphicObjectsCtrl::BitmapReady()
{
    const bool outOfDate = FBitmap.isNull() || !FBitmapOk;
    if (FBitmap.isNull()) {
        // An image of zero width or height would be null, so each side is at least one pixel.
        FBitmap = QImage(std::max(1, FRectBitmap.width()), std::max(1, FRectBitmap.height()),
                         QImage::Format_ARGB32_Premultiplied);
    }
    if (!FBitmapOk) {
        FDisplay->DisplayToBitmap(FBitmap);
        FBitmapOk = true;
    }
    // Buttons and bars depend on zoom, centre and bitmap size, so they are brought up to date only
    // after a new rendering. This precedes the drawing of the buttons in paintEvent, which reads
    // the enabled flags.
    if (outOfDate) {
        UpdateZoomButtons();
        UpdateScrollBars();
    }
}

void TGraphicObjectsCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (FBevel != TBevelCut::bvNone) {
        const QColor shadow = sysColor(QPalette::Dark, this);
        const QColor light = sysColor(QPalette::Light, this);
        const bool lowered = FBevel == TBevelCut::bvLowered;
        const QColor tl = lowered ? shadow : light, br = lowered ? light : shadow;
        // One ring per pixel of bevel width, from the outside in. The bottom and right lines are
        // drawn last, so the bottom-left and top-right corners take their colour.
        for (int i = 0; i < FBevelWidth; ++i) {
            const QRect r = rect().adjusted(i, i, -i - 1, -i - 1);
            p.setPen(tl);
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(br);
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
        }
    }
    try {
        BitmapReady();
        p.drawImage(FRectBitmap.topLeft(), FBitmap);
    } catch (...) {
        // A drawing that cannot be rendered shows a white area.
        FBitmapOk = false;
        p.fillRect(FRectBitmap, Qt::white);
    }
    if (FScrollBars) {
        const QColor face = sysColor(QPalette::Button, this);
        p.setPen(sysColor(QPalette::Dark, this));
        const QRect& bm = FRectBitmap;
        const int ir = FRectInner.right(), ib = FRectInner.bottom();
        // Button sizes are read back from the rectangles, so the separating lines follow whatever
        // bar extent Layout used.
        const int cy = FRectZoomIn.height();
        const int cx = FRectZoomOut.width();
        p.drawLine(bm.left(), bm.bottom() + 1, ir, bm.bottom() + 1);
        p.drawLine(bm.right() + 1, bm.top(), bm.right() + 1, ib);
        p.drawLine(bm.right() + 1, bm.bottom() + 1 - cy - 1, ir, bm.bottom() + 1 - cy - 1);
        p.drawLine(bm.right() + 1 - cx - 1, bm.bottom() + 2, bm.right() + 1 - cx - 1, ib);
        p.fillRect(FRectZoom, face);
        p.fillRect(FRectZoomIn, face);
        p.fillRect(FRectZoomOut, face);
        p.drawPixmap(FRectZoom, FZoomEnabled ? FBmpZoomE : FBmpZoomD);
        p.drawPixmap(FRectZoomIn, FZoomInEnabled ? FBmpZoomInE : FBmpZoomInD);
        p.drawPixmap(FRectZoomOut, FZoomOutEnabled ? FBmpZoomOutE : FBmpZoomOutD);
    }
}

// --- Zoom ------------------------------------------------------------------------

float TGraphicObjectsCtrl::WheelZoom(float zoom, int delta)
{
    float step = 0.1f * float(delta) / 120.0f;
    if (zoom > 1)
        step *= 4;
    return zoom + step;
}

// One step is 0.1 up to and including zoom 1 and 0.2 above it: 1.0 goes to 1.1, which then goes to
// 1.3. The result is not limited here; callers check it.
float TGraphicObjectsCtrl::ButtonZoom(float zoom, int direction)
{
    float step = 0.1f * float(direction);
    if (zoom > 1)
        step *= 2;
    return zoom + step;
}

void TGraphicObjectsCtrl::ExtentsCenter(double& cx, double& cy) const
{
    const TGraphicObjectsDisplay& d = *FDisplay;
    if (d.WorldInteger) {
        // Computed in double because the distance between two 32-bit extents may not fit in an
        // int. Extents 10 and 30 give 20 / 2 + 10 = 20.
        cx = RoundHalfEven((double(d.ExtentsXMax()) - d.ExtentsXMin()) / 2 + d.ExtentsXMin());
        cy = RoundHalfEven((double(d.ExtentsYMax()) - d.ExtentsYMin()) / 2 + d.ExtentsYMin());
    } else {
        cx = d.ExtentsXMinF() + (d.ExtentsXMaxF() - d.ExtentsXMinF()) / 2;
        cy = d.ExtentsYMinF() + (d.ExtentsYMaxF() - d.ExtentsYMinF()) / 2;
    }
}

void TGraphicObjectsCtrl::UpdateZoomButtons()
{
    double cx, cy;
    ExtentsCenter(cx, cy);
    const TGraphicObjectsDisplay& d = *FDisplay;
    // Exact comparison works here because the zoom button stores the result of ExtentsCenter
    // through the same casts, so after a reset the button turns itself off.
    const bool centred = d.WorldInteger
                             ? (d.ZoomCenterX == int(cx) && d.ZoomCenterY == int(cy))
                             : (d.ZoomCenterXf == float(cx) && d.ZoomCenterYf == float(cy));
    FZoomEnabled = !(d.Zoom == 1.0f && centred);
    // Enabled only if one more step would stay in range: at 9.7 the next value is 9.9, while at
    // 9.9 it would be about 10.1.
    FZoomInEnabled = ButtonZoom(d.Zoom, +1) < 10.0f;
    FZoomOutEnabled = ButtonZoom(d.Zoom, -1) > 0.1f;
}

// Takes the first step at once and leaves the repeats to the timer. The direction and the running
// timer must be in place before ZoomTick, which returns on direction 0 and stops the timer when
// the limit is reached.
void TGraphicObjectsCtrl::StartZooming(int direction)
{
    FZooming = direction;
    FTimer->setInterval(250);
    FTimer->start();
    ZoomTick();
}

void TGraphicObjectsCtrl::ZoomTick()
{
    if (FZooming == 0)
        return;
    FTimer->setInterval(50);
    const float z = ButtonZoom(FDisplay->Zoom, FZooming);
    if (ZoomInLimits(z)) {
        // Written directly, because setZoom would call VisualChange and stop the very timer that
        // drives this repeat.
        FDisplay->Zoom = z;
        Invalidate();
    } else {
        StopZooming();
    }
}

void TGraphicObjectsCtrl::wheelEvent(QWheelEvent* e)
{
    // Accepted even when nothing zooms, so the wheel does not go on to scroll a parent.
    e->accept();
    talvex::Guard::run([&] {
        const float z = WheelZoom(FDisplay->Zoom, e->angleDelta().y());
        if (FBitmap.isNull() || !FDisplay->HasGraphics() || !ZoomInLimits(z))
            return;
        const QPoint pos = e->position().toPoint();
        if (!FRectBitmap.contains(pos))
            return;
        const int fx = pos.x() - FRectBitmap.left(), fy = pos.y() - FRectBitmap.top();
        TGraphicObjectsDisplay& d = *FDisplay;
        if (d.WorldInteger) {
            // Keeps the world point under the cursor in place. It is computed once with the
            // current zoom and once with the new one, and the centre moves by the difference: if
            // the point reads 100 before and 90 after, the centre shifts by +10. The new zoom is
            // stored only after both conversions.
            int x1, y1, x2, y2;
            d.FinalToWorld(fx, fy, x1, y1);
            d.FinalToWorldParams(fx, fy, x2, y2, z, d.ZoomCenterX, d.ZoomCenterY);
            d.ZoomCenterX += x1 - x2;
            d.ZoomCenterY += y1 - y2;
        } else {
            float x1, y1, x2, y2;
            d.FinalToWorld(fx, fy, x1, y1);
            d.FinalToWorldParams(fx, fy, x2, y2, z, d.ZoomCenterXf, d.ZoomCenterYf);
            d.ZoomCenterXf += x1 - x2;
            d.ZoomCenterYf += y1 - y2;
        }
        d.Zoom = z;
        Invalidate();
    });
}

// --- Mouse -----------------------------------------------------------------------

double TGraphicObjectsCtrl::DragPosition(const TGORecObjSizer& z, double worldX,
                                         double worldY) const
{
    // A vertical sizer moves sideways, so its position is an x value; a horizontal one uses y.
    // With a grab offset of 3, a pointer at 150 gives 147, and a max of 140 then holds it at 140.
    const double along = z.Vertical ? worldX : worldY;
    const double dif = FDisplay->WorldInteger ? double(FSizingDif) : double(FSizingDifF);
    double pos = along - dif;
    if (pos < z.min)
        pos = z.min;
    if (pos > z.max)
        pos = z.max;
    return pos;
}

void TGraphicObjectsCtrl::mousePressEvent(QMouseEvent* e)
{
    talvex::Guard::run([&] {
        // Only a plain left press counts: no other button may be down and no Shift, Ctrl or Alt
        // held.
        if (e->button() != Qt::LeftButton || e->buttons() != Qt::LeftButton ||
            (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
            return;
        if (FBitmap.isNull() || !FDisplay->HasGraphics())
            return;
        TGraphicObjectsDisplay& d = *FDisplay;
        const QPoint pos = e->position().toPoint();
        if (FRectBitmap.contains(pos)) {
            const int fx = pos.x() - FRectBitmap.left(), fy = pos.y() - FRectBitmap.top();
            if (FMode == 1) {
                const int region = d.FinalToRegionId(fx, fy);
                // Region -1 is the empty space between regions. A click there clears the selection
                // and is reported with -1 if FSelNone allows it; otherwise the old selection
                // stays.
                if (region != -1 || FSelNone) {
                    if (region != d.RegionSel) {
                        d.RegionSel = region;
                        Invalidate();
                    }
                    // Fired even if the region was already selected, and after RegionSel is set,
                    // so a handler sees the new selection.
                    DoRegionClick(region);
                }
            } else if (FMode == 2) {
                const int ind = d.FinalToSizerInd(fx, fy);
                PGORecObjSizer z = d.GetSizer(ind);
                if (d.SizerSel == -1 && z) {
                    if (d.WorldInteger) {
                        int wx, wy;
                        d.FinalToWorld(fx, fy, wx, wy);
                        // The distance from the sizer to the grab point keeps the sizer from
                        // jumping to the pointer. It must be set before DragPosition, which
                        // subtracts it: grabbing a sizer at 100 from 103 stores 3 and starts at
                        // 100.
                        FSizingDif = z->Vertical ? wx - int(z->x) : wy - int(z->y);
                        d.SizerSel = ind;
                        d.SizerPos = int(DragPosition(*z, wx, wy));
                    } else {
                        float wx, wy;
                        d.FinalToWorld(fx, fy, wx, wy);
                        FSizingDifF = z->Vertical ? wx - float(z->x) : wy - float(z->y);
                        d.SizerSel = ind;
                        d.SizerPosF = float(DragPosition(*z, wx, wy));
                    }
                } else {
                    // A press beside all sizers, or while one still counts as dragged, ends the
                    // drag without an event.
                    d.SizerSel = -1;
                }
                Invalidate();
            }
            return;
        }
        if (FScrollBars) {
            if (FRectZoomIn.contains(pos) && FZoomInEnabled) {
                StartZooming(+1);
            } else if (FRectZoomOut.contains(pos) && FZoomOutEnabled) {
                StartZooming(-1);
            } else if (FRectZoom.contains(pos) && FZoomEnabled) {
                double cx, cy;
                ExtentsCenter(cx, cy);
                // The centre and the zoom go through the setters, which skip values already in
                // place.
                if (d.WorldInteger) {
                    setZoomCenterX(int(cx));
                    setZoomCenterY(int(cy));
                } else {
                    setZoomCenterXF(float(cx));
                    setZoomCenterYF(float(cy));
                }
                setZoom(1.0f);
            }
        }
    });
}

void TGraphicObjectsCtrl::mouseMoveEvent(QMouseEvent* e)
{
    talvex::Guard::run([&] {
        Qt::CursorShape cursor = Qt::ArrowCursor;
        const QPoint pos = e->position().toPoint();
        TGraphicObjectsDisplay& d = *FDisplay;
        if (!FBitmap.isNull() && d.HasGraphics() && FRectBitmap.contains(pos)) {
            const int fx = pos.x() - FRectBitmap.left(), fy = pos.y() - FRectBitmap.top();
            int wx = 0, wy = 0;
            float wxf = 0, wyf = 0;
            if (d.WorldInteger)
                d.FinalToWorld(fx, fy, wx, wy);
            else
                d.FinalToWorld(fx, fy, wxf, wyf);
            if (FMode == 1) {
                const int region = d.FinalToRegionId(fx, fy);
                if (region != -1)
                    cursor = Qt::PointingHandCursor;
                // Unlike a click, a move reports a region only when it differs from the selected
                // one, so resting the pointer in a region raises no stream of events.
                if (FSelOnMove && region != d.RegionSel && (region != -1 || FSelNone)) {
                    d.RegionSel = region;
                    Invalidate();
                    DoRegionMove(region);
                }
            } else if (FMode == 2) {
                const bool dragging = d.SizerSel != -1;
                // During a drag the grabbed sizer stays in charge even when the pointer passes
                // over another one.
                PGORecObjSizer z = d.GetSizer(dragging ? d.SizerSel : d.FinalToSizerInd(fx, fy));
                if (z) {
                    cursor = z->Vertical ? Qt::SplitHCursor : Qt::SplitVCursor;
                    if (dragging) {
                        if (d.WorldInteger)
                            d.SizerPos = int(DragPosition(*z, wx, wy));
                        else
                            d.SizerPosF = float(DragPosition(*z, wxf, wyf));
                        Invalidate();
                    }
                }
            }
            // Reported in every mode, after selection and drag are up to date. Outside the bitmap
            // nothing is reported and a drag keeps its last position.
            if (d.WorldInteger)
                DoWorldMove(wx, wy);
            else
                DoWorldMoveF(wxf, wyf);
        }
        setCursor(cursor);
    });
}

void TGraphicObjectsCtrl::mouseReleaseEvent(QMouseEvent* e)
{
    talvex::Guard::run([&] {
        // Comes before the sizer test so that letting go of a zoom button ends the repeat.
        StopZooming();
        TGraphicObjectsDisplay& d = *FDisplay;
        if (d.SizerSel == -1)
            return;
        const QPoint pos = e->position().toPoint();
        PGORecObjSizer z = d.GetSizer(d.SizerSel);
        // The index is kept aside because the drag is closed before any event fires; handlers then
        // find no sizer selected.
        const int dragged = d.SizerSel;
        d.SizerSel = -1;
        Invalidate();
        // Releasing outside the bitmap cancels the drag: the sizer is redrawn without one and no
        // event is sent.
        if (!z || !FRectBitmap.contains(pos) || !d.HasGraphics())
            return;
        const int fx = pos.x() - FRectBitmap.left(), fy = pos.y() - FRectBitmap.top();
        const int id = z->SizerId;
        // Letting go over the sizer's own place is a click, even if it was moved away and back in
        // between. Anywhere else reports the new, limited position.
        if (d.FinalToSizerInd(fx, fy) == dragged) {
            DoSizerClick(id);
        } else if (d.WorldInteger) {
            int wx, wy;
            d.FinalToWorld(fx, fy, wx, wy);
            DoSizerSized(id, int(DragPosition(*z, wx, wy)));
        } else {
            float wx, wy;
            d.FinalToWorld(fx, fy, wx, wy);
            DoSizerSizedF(id, float(DragPosition(*z, wx, wy)));
        }
    });
}

// --- Scroll bars -------------------------------------------------------------------

void TGraphicObjectsCtrl::UpdateScrollBars()
{
    TGraphicObjectsDisplay& d = *FDisplay;
    if (!d.HasGraphics())
        return;
    const int bw = FBitmap.width(), bh = FBitmap.height();
    double centerX, centerY, spanX, spanW, spanY, spanH, dx, dy, X0, Y0, X1, Y1;
    if (d.WorldInteger) {
        int x0, y0, x1, y1;
        d.FinalToWorld(0, 0, x0, y0);
        d.FinalToWorld(bw - 1, bh - 1, x1, y1);
        dx = double(d.ExtentsXMax()) - d.ExtentsXMin();
        dy = double(d.ExtentsYMax()) - d.ExtentsYMin();
        FScrollX = std::min(d.ExtentsXMin() - dx, double(x0));
        FScrollW = std::max(d.ExtentsXMax() + dx, double(x1)) - FScrollX;
        // World y grows upwards while pixel rows grow downwards, so row 0 gives the largest y (y0)
        // and the last row the smallest (y1).
        FScrollY = std::min(d.ExtentsYMin() - dy, double(y1));
        FScrollH = std::max(d.ExtentsYMax() + dy, double(y0)) - FScrollY;
        spanX = FScrollX, spanW = FScrollW, spanY = FScrollY, spanH = FScrollH;
        centerX = d.ZoomCenterX, centerY = d.ZoomCenterY;
        X0 = x0, Y0 = y0, X1 = x1, Y1 = y1;
    } else {
        float x0, y0, x1, y1;
        d.FinalToWorld(0, 0, x0, y0);
        d.FinalToWorld(bw - 1, bh - 1, x1, y1);
        dx = double(d.ExtentsXMaxF()) - d.ExtentsXMinF();
        dy = double(d.ExtentsYMaxF()) - d.ExtentsYMinF();
        FScrollXf = std::min(float(d.ExtentsXMinF() - dx), x0);
        FScrollWf = std::max(float(d.ExtentsXMaxF() + dx), x1) - FScrollXf;
        FScrollYf = std::min(float(d.ExtentsYMinF() - dy), y1);
        FScrollHf = std::max(float(d.ExtentsYMaxF() + dy), y0) - FScrollYf;
        spanX = FScrollXf, spanW = FScrollWf, spanY = FScrollYf, spanH = FScrollHf;
        centerX = d.ZoomCenterXf, centerY = d.ZoomCenterYf;
        X0 = x0, Y0 = y0, X1 = x1, Y1 = y1;
    }
    // The spans are divisors below; without a positive one the bars stay as they are.
    if (spanW <= 0 || spanH <= 0)
        return;
    auto apply = [&](QScrollBar* bar, int position, int page, int large, int small) {
        position = std::clamp(position, 0, kRange);
        if (bar->value() == position && bar->maximum() == kRange + page &&
            bar->pageStep() == large && bar->singleStep() == small)
            return;
        // Makes OnScroll ignore signals raised by these setters, which would otherwise move the
        // centre and ask for another rendering from within a paint.
        FUpdatingBars = true;
        bar->hide();
        bar->setRange(0, kRange + page);
        bar->setPageStep(std::max(1, large));
        bar->setSingleStep(std::max(1, small));
        bar->setValue(position);
        bar->setVisible(FScrollBars);
        FUpdatingBars = false;
    };
    // In the example above, centre 50 gives (50 + 100) * 30000 / 300 = 15000. A page step is half
    // the visible width (5000) and a single step a twentieth (500).
    apply(FScrollBarH, RoundHalfEven((centerX - spanX) * kRange / spanW), RoundHalfEven(dx * kRange / spanW),
          RoundHalfEven((X1 - X0) / 2 * kRange / spanW), RoundHalfEven((X1 - X0) / 20 * kRange / spanW));
    // Turned round, because the top of the bar is position 0 but the top of the world is the
    // largest y.
    apply(FScrollBarV, kRange - RoundHalfEven((centerY - spanY) * kRange / spanH),
          RoundHalfEven(dy * kRange / spanH), RoundHalfEven((Y0 - Y1) / 2 * kRange / spanH),
          RoundHalfEven((Y0 - Y1) / 20 * kRange / spanH));
}

void TGraphicObjectsCtrl::OnScroll(bool vertical, int action)
{
    if (FUpdatingBars || action == QAbstractSlider::SliderNoAction)
        return;
    QScrollBar* bar = vertical ? FScrollBarV : FScrollBarH;
    // The slider position is used because actionTriggered comes before the bar's value is updated.
    // The bar's maximum lies above kRange, so the surplus is cut off.
    const int position = std::clamp(bar->sliderPosition(), 0, kRange);
    TGraphicObjectsDisplay& d = *FDisplay;
    if (d.WorldInteger) {
        if (vertical)
            d.ZoomCenterY = RoundHalfEven(double(kRange - position) * FScrollH / kRange + FScrollY);
        else
            d.ZoomCenterX = RoundHalfEven(double(position) * FScrollW / kRange + FScrollX);
    } else {
        if (vertical)
            d.ZoomCenterYf = float(double(kRange - position) * FScrollHf / kRange + FScrollYf);
        else
            d.ZoomCenterXf = float(double(position) * FScrollWf / kRange + FScrollXf);
    }
    Invalidate();
}

} // namespace GraphicObjects
