/*
 * Declares the control as a thin shell around one TGraphicObjectsDisplay, which holds the zoom,
 * centre, colours and selection that the properties read and write. Pointer actions leave through
 * virtual dispatchers, whose base versions call the matching std::function if one is assigned.
 * Positions exist in an integer and a float form, and WorldInteger decides which of the two is
 * used and reported.
 */
#pragma once
// A control that shows a display list and lets the user work on it: zoom with
// the wheel and the zoom buttons, scroll, pick regions (mode 1) and drag
// sizers (mode 2).  Descendants react by overriding the Do… dispatchers.
#include "graphics/GraphicObjects.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>

class QScrollBar;
class QTimer;

namespace GraphicObjects {

// bvNone takes no space. bvRaised and bvSpace are drawn alike, light at the top left; bvLowered
// swaps the two colours.
enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum class TBorderStyle { bsNone, bsSingle };

// Picture of a zoom button by its resource name
// ("TGRAPHICOBJECTSCTRL_BUTTON_ZOOM_IN_E" …); null for an unknown name.
QPixmap ZoomButtonPicture(const QString& name);

class TGraphicObjectsCtrl : public QWidget {
    Q_OBJECT
public:
    explicit TGraphicObjectsCtrl(QWidget* parent = nullptr);
    ~TGraphicObjectsCtrl() override;

    void Init();
    void Invalidate();
    void VisualChange();

    // Changes made directly on the display go unnoticed by the control; call Invalidate afterwards
    // to have them drawn.
    TGraphicObjectsDisplay& Display() { return *FDisplay; }

    TBevelCut Bevel() const { return FBevel; }
    void setBevel(TBevelCut v);
    int BevelWidth() const { return FBevelWidth; }
    void setBevelWidth(int v);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void setBorderStyle(TBorderStyle v);
    bool ScrollBars() const { return FScrollBars; }
    void setScrollBars(bool v);
    int Mode() const { return FMode; }
    // Values other than 1 and 2 turn picking off; zooming, scrolling and world position reports
    // still work.
    void setMode(int v);
    bool SelOnMove() const { return FSelOnMove; }
    void setSelOnMove(bool v);
    bool SelNone() const { return FSelNone; }
    void setSelNone(bool v);
    bool WorldInteger() const { return FDisplay->WorldInteger; }
    // Switching the kind of world also runs Init, so the display has to be filled again if Init
    // empties it.
    void setWorldInteger(bool v);
    float Zoom() const { return FDisplay->Zoom; }
    void setZoom(float v);
    int ZoomCenterX() const { return FDisplay->ZoomCenterX; }
    void setZoomCenterX(int v);
    int ZoomCenterY() const { return FDisplay->ZoomCenterY; }
    void setZoomCenterY(int v);
    float ZoomCenterXF() const { return FDisplay->ZoomCenterXf; }
    void setZoomCenterXF(float v);
    float ZoomCenterYF() const { return FDisplay->ZoomCenterYf; }
    void setZoomCenterYF(float v);
    quint32 Color() const { return FDisplay->Color; }
    void setColor(quint32 v);
    quint32 ColorBrushSel() const { return FDisplay->ColorBrushSel; }
    void setColorBrushSel(quint32 v);
    quint32 ColorPenSel() const { return FDisplay->ColorPenSel; }
    void setColorPenSel(quint32 v);
    quint32 ColorPenSizer() const { return FDisplay->ColorPenSizer; }
    void setColorPenSizer(quint32 v);
    int RegionSel() const { return FDisplay->RegionSel; }
    void setRegionSel(int v);

    // Events, fired by the dispatchers when assigned.
    std::function<void(TGraphicObjectsCtrl*, int, int)> OnWorldMove;
    std::function<void(TGraphicObjectsCtrl*, float, float)> OnWorldMoveF;
    // Fired only with setSelOnMove(true) in mode 1, when the pointer changes the selected region;
    // the id may be -1.
    std::function<void(TGraphicObjectsCtrl*, int)> OnRegionMove;
    std::function<void(TGraphicObjectsCtrl*, int)> OnRegionClick;
    // Carries the sizer's id and its new position, already held between the sizer's min and max.
    // The sizer itself is not moved by the control, so the handler has to apply the position.
    std::function<void(TGraphicObjectsCtrl*, int, int)> OnSizerSized;
    std::function<void(TGraphicObjectsCtrl*, int, float)> OnSizerSizedF;
    std::function<void(TGraphicObjectsCtrl*, int)> OnSizerClick;

    // Layout rectangles (for tests and descendants).
    QRect RectInner() const { return FRectInner; }
    // Mouse positions become bitmap pixels by subtracting this rectangle's left and top.
    QRect RectBitmap() const { return FRectBitmap; }
    QRect RectZoom() const { return FRectZoom; }
    QRect RectZoomIn() const { return FRectZoomIn; }
    QRect RectZoomOut() const { return FRectZoomOut; }
    // The three flags are worked out while painting, so they lag behind a change until the next
    // paint.
    bool ZoomEnabled() const { return FZoomEnabled; }
    bool ZoomInEnabled() const { return FZoomInEnabled; }
    bool ZoomOutEnabled() const { return FZoomOutEnabled; }
    bool BitmapOk() const { return FBitmapOk; }
    QScrollBar* ScrollBarV() const { return FScrollBarV; }
    QScrollBar* ScrollBarH() const { return FScrollBarH; }

    // The zoom step rule: wheel (delta in 1/120 notches) or button (±1).
    static float WheelZoom(float zoom, int delta);
    static float ButtonZoom(float zoom, int direction);
    // Both ends are excluded: exactly 0.1 or 10 is refused.
    static bool ZoomInLimits(float zoom) { return zoom > 0.1f && zoom < 10.0f; }

protected:
    // An override that does not call the base version keeps the assigned event from firing.
    virtual void DoWorldMove(int X, int Y);
    virtual void DoWorldMoveF(float X, float Y);
    virtual void DoRegionMove(int RegionId);
    virtual void DoRegionClick(int RegionId);
    virtual void DoSizerSized(int SizerId, int NewPos);
    virtual void DoSizerSizedF(int SizerId, float NewPos);
    virtual void DoSizerClick(int SizerId);

    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void Layout();
    void ClearSelection();
    void DropSizer();
    void StopZooming();
    void BitmapReady();
    void UpdateZoomButtons();
    void UpdateScrollBars();
    void ZoomTick();
    void StartZooming(int direction);
    void OnScroll(bool vertical, int action);
    double DragPosition(const TGORecObjSizer& z, double worldX, double worldY) const;
    void ExtentsCenter(double& cx, double& cy) const;

    // Created in the constructor and never replaced, so references from Display() hold for the
    // life of the control.
    std::unique_ptr<TGraphicObjectsDisplay> FDisplay;
    TBevelCut FBevel = TBevelCut::bvLowered;
    int FBevelWidth = 1;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
    bool FScrollBars = false;
    QRect FRectInner, FRectBitmap, FRectZoom, FRectZoomIn, FRectZoomOut;
    // The timer and both bars are children of the control, and Qt deletes them; these pointers do
    // not own them.
    QTimer* FTimer = nullptr;
    QScrollBar* FScrollBarV = nullptr;
    QScrollBar* FScrollBarH = nullptr;
    QPixmap FBmpZoomD, FBmpZoomE, FBmpZoomInD, FBmpZoomInE, FBmpZoomOutD, FBmpZoomOutE;
    // Null means the layout changed and a new size is needed; FBitmapOk tells whether the content
    // is current.
    QImage FBitmap;
    bool FBitmapOk = false;
    // Direction of the running button zoom: +1 in, -1 out, 0 when idle.
    int FZooming = 0;
    bool FZoomEnabled = false, FZoomInEnabled = false, FZoomOutEnabled = false;
    int FMode = 0;
    bool FSelOnMove = false;
    // Lets a click or move over empty space clear the selected region.
    bool FSelNone = true;
    // Distance from the sizer to the point where it was grabbed, in world units; the float twin
    // serves the float world.
    int FSizingDif = 0;
    float FSizingDifF = 0;
    // The integer world's span in double: it may not fit in 32 bits.
    double FScrollX = 0, FScrollW = 1, FScrollY = 0, FScrollH = 1;
    // Start and length of the scrollable world. The lengths start at 1 and are replaced by
    // UpdateScrollBars.
    float FScrollXf = 0, FScrollWf = 1, FScrollYf = 0, FScrollHf = 1;
    // Set while the control itself moves the bars, so OnScroll can tell this from the user's
    // scrolling.
    bool FUpdatingBars = false;
};

} // namespace GraphicObjects
