#pragma once
// Drawings of profile sections and accessories: the start of the drawing
// library and its callbacks, the placed-drawing records and their rotations,
// the drawing surface (drawings and marked points in one world, rendered
// into a picture) and the control that shows a surface.
#include <QColor>
#include "graphics/Opendwgd.h"
#include "foundation/enums/DwgRotation.h"
#include "foundation/general/General_Types.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace db {
class TField;
}

namespace DwgDraw {

using talvex::TDwgRotation;
using talvex::drNormal;
using talvex::drNormal90;
using talvex::drNormal180;
using talvex::drNormal270;
using talvex::drInvert;
using talvex::drInvert90;
using talvex::drInvert180;
using talvex::drInvert270;
using General::TExtents;
using General::TPointDouble;

// Framework colours (0x00BBGGRR; a set top byte names a system colour).
using TColor = std::uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clWindow = 0xFF000005;
// A framework colour as an opaque Qt colour.
QColor DwgQColor(TColor c);

struct TDwgRotated {
    TDwgRotation Rotation = drNormal;
    double w = 0;
    double h = 0;
};

struct TDwg {
    QString FileName;
    Opendwgd::TAdHandle Handle = nullptr;
    bool Fills = true;
    bool Monochrome = false;
    TColor MonoColor = 0;
    TExtents OriginalExtents;
    TDwgRotated Rotated;
    TExtents VirtualExtents;
};
using PDwg = TDwg*;

// A picture placed as a drawing is (the stored picture of a section standing
// for a drawing that cannot be read): the picture covers the original extents
// of size w × h (h × w for the 90 and 270 degree turns of Rotated), turned as
// a drawing is and laid on VirtualExtents.  Monochrome: its dark pixels in
// MonoColor, the rest left out.
struct TDwgPicture {
    QImage Image;
    TDwgRotated Rotated;
    TExtents VirtualExtents;
};

// A rectangle with exclusive right and bottom edges.
struct TRectI {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
};

// ---- The library ----

// Starts the library once per run; raises the start failure (talvex::EMessageAbort)
// the first time; after a failed start later calls return at once.
void DwgLibraryStart();
// True when the library is started and may be called.
bool DwgLibraryStarted();
// Program end: closes level 2 and level 3 and unloads the library; a later
// start begins a fresh run (tests).
void DwgLibraryFinish();
// The four candidates for the library's data file, in search order.
QStringList DwgDataFileCandidates();

std::int16_t OnAd2CriticalError(std::int16_t code);
void OnAd2Warning(std::int16_t code);
void OnAd2ExamineShapeFile(const char* requested, char* result, int resultSize);
void OnAd3BadXref(const char* name);

class TDwgsSurface;
// The current drawing: set around every library call on a drawing.
struct TDwgCurrent {
    TDwgsSurface* surface = nullptr;
    int index = 0;
};
TDwgCurrent& DwgCurrent();

// The text shown when a drawing is a DWG file.
QString DwgFormatMessage();

// Colour of a library colour index 1..255 as 0xRRGGBB.
std::uint32_t DwgPaletteRgb(int index);

// ---- Rotations ----
void DwgCalcRotated(TDwgRotation rotation, const TExtents& originalExtents, TDwgRotated& rotated,
                    TExtents& virtualExtents);
void DwgAddRotation(TDwgRotation rotation, const TExtents& originalExtents, TDwgRotated& rotated,
                    TExtents& virtualExtents);
void DwgRotatePoint(TDwgRotation rotation, TPointDouble& point, double w, double h);
void DwgComposeRotation(TDwgRotation rotation, TDwgRotated& rotated);
bool PointInRect(int x, int y, const TRectI& rect);

// Converts a drawing file into a monochrome BMP picture; False (and no
// picture file) when the drawing cannot be read or the picture not written.
bool DwgToBitmapFile(const QString& fileName, const QString& bmpFileName, int width, int height);

// ---- The surface ----
class TDwgsSurface {
public:
    TDwgsSurface(); // starts the library (a first failed start raises)
    ~TDwgsSurface();
    TDwgsSurface(const TDwgsSurface&) = delete;
    TDwgsSurface& operator=(const TDwgsSurface&) = delete;

    PDwg Dwgs(int ind);
    TPointDouble* Points(int ind);
    int DwgsCount() const { return static_cast<int>(FDwgs.size()); }
    int PointsCount() const { return static_cast<int>(FPoints.size()); }

    void DwgsAdd(const QString& fileName);
    void DwgsAddParams(const QString& fileName, const TExtents& originalExtents, const TDwgRotated& rotated,
                       const TExtents& virtualExtents, bool fills, bool monochrome, TColor monoColor);
    void DwgsSetParams(int ind, const TExtents& originalExtents, const TDwgRotated& rotated,
                       const TExtents& virtualExtents, bool fills, bool monochrome, TColor monoColor);
    void DwgsCheckParams(int decs);
    // A copy of another surface's drawing sharing its handle; the copies'
    // handles must be released before this surface is freed.
    void DwgsAppendCopy(const TDwg& dwg) { FDwgs.push_back(dwg); }
    void DwgsReleaseHandles();
    void DwgsDelete(int ind);
    void DwgsClear();
    int PicturesCount() const { return static_cast<int>(FPictures.size()); }
    TDwgPicture* Pictures(int ind);
    // Nothing for an empty picture.
    void PicturesAdd(const QImage& image, const TDwgRotated& rotated, const TExtents& virtualExtents,
                     bool monochrome = false, TColor monoColor = clBlack);
    void PicturesDelete(int ind);
    void PicturesClear();
    void PointsAdd(const TPointDouble& point) { FPoints.push_back(point); }
    void PointsDelete(int ind);
    void PointsClear();

    void CalcWorld();
    // A new picture of the canvas size with the surface drawn; nullptr on failure
    // (reported through the exception reporter).
    std::unique_ptr<QImage> CreateBitmap();
    // Draws into Canvas (a picture in a paintable format); nothing without one.
    void Display();
    bool WorldToPixel(const TPointDouble& world, QPoint& pixel) const;
    bool PixelToWorld(const QPoint& pixel, TPointDouble& world) const;
    bool PixelToPoint(const QPoint& pixel, TPointDouble& point) const;

    QImage* Canvas() const { return FCanvas; }
    void SetCanvas(QImage* canvas) { FCanvas = canvas; }
    int CanvasWidth() const { return FCanvasWidth; }
    void SetCanvasWidth(int v) { FCanvasWidth = v; }
    int CanvasHeight() const { return FCanvasHeight; }
    void SetCanvasHeight(int v) { FCanvasHeight = v; }
    const TExtents& World() const { return FWorld; }
    void SetWorld(const TExtents& w) { FWorld = w; }
    bool Axis() const { return FAxis; }
    void SetAxis(bool v) { FAxis = v; }
    bool Monochrome() const { return FMonochrome; }
    void SetMonochrome(bool v) { FMonochrome = v; }
    TColor ColorBack() const { return FColorBack; }
    void SetColorBack(TColor v) { FColorBack = v; }
    TColor ColorDraw() const { return FColorDraw; }
    void SetColorDraw(TColor v) { FColorDraw = v; }
    TColor ColorAxis() const { return FColorAxis; }
    void SetColorAxis(TColor v) { FColorAxis = v; }
    TColor ColorPointLine() const { return FColorPointLine; }
    void SetColorPointLine(TColor v) { FColorPointLine = v; }
    TColor ColorPointFill() const { return FColorPointFill; }
    void SetColorPointFill(TColor v) { FColorPointFill = v; }
    bool IncludePoints() const { return FIncludePoints; }
    void SetIncludePoints(bool v) { FIncludePoints = v; }
    bool IncludeOthers() const { return FIncludeOthers; }
    void SetIncludeOthers(bool v) { FIncludeOthers = v; }
    double MarginPercent() const { return FMarginPercent; }
    void SetMarginPercent(double v) { FMarginPercent = v; }
    bool AdjustBitmap() const { return FAdjustBitmap; }
    void SetAdjustBitmap(bool v) { FAdjustBitmap = v; }

    // Drawing callbacks (through the current drawing).
    void CallbackPenColor(int index, int dwg);
    void CallbackMoveTo(double x, double y);
    void CallbackLineTo(double x, double y);
    void CallbackPaintPoly(int first, int last, const Opendwgd::TAdPoint* points);

private:
    bool DwgLoad(const QString& fileName);
    void DwgCalcExtents(int ind);
    void DrawDwg(int ind);
    void DrawPicture(int ind);

    std::vector<TDwg> FDwgs;
    std::vector<TDwgPicture> FPictures;
    std::vector<TPointDouble> FPoints;
    QImage* FCanvas = nullptr;
    QPainter* FPainter = nullptr; // only while Display runs
    QPointF FPenPos;
    int FCanvasWidth = 0;
    int FCanvasHeight = 0;
    TExtents FWorld;
    bool FAxis = false;
    bool FMonochrome = true;
    TColor FColorBack = clWhite;
    TColor FColorDraw = clBlack;
    TColor FColorAxis = clRed;
    TColor FColorPointLine = clRed;
    TColor FColorPointFill = clWhite;
    bool FIncludePoints = true;
    bool FIncludeOthers = true;
    double FMarginPercent = 0;
    bool FAdjustBitmap = false;
};

// ---- The control ----
enum TBorderStyle { bsNone, bsSingle };
using TClickPointEvent = std::function<void(QObject* sender, const TPointDouble& point)>;

class TDwgsControl : public QWidget {
public:
    explicit TDwgsControl(QWidget* parent = nullptr);
    ~TDwgsControl() override;

    TDwgsSurface* DwgsSurface() const { return FDwgsSurface.get(); }

    void Clear();
    void Redraw();
    void LoadFromFile(const QString& fichero);
    void LoadFromField(db::TField* field, const QString& carpetaTemporal);
    void PixelToWorld(const QPoint& pixel, TPointDouble& world) const;
    std::unique_ptr<QImage> SaveToBitmap(int width, int height);
    // Pictures with white transparent: an 8-bit indexed one (as a GIF holds)
    // and a 32-bit one (PNG).
    std::unique_ptr<QImage> SaveToGif(int width, int height);
    std::unique_ptr<QImage> SaveToPng(int width, int height);

    // The bitmap cache (nullptr until painted) and where it is shown.
    const QImage* Bitmap() const { return FBitmap.get(); }
    TRectI RectBitmap() const { return FRectBitmap; }

    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle v);
    int Margin() const { return FMargin; }
    void SetMargin(int v); // negative: silent abort, margin kept
    TColor Color() const { return FColor; }
    void SetColor(TColor v);

    bool Monochrome() const { return FDwgsSurface->Monochrome(); }
    void SetMonochrome(bool v);
    TColor ColorBack() const { return FDwgsSurface->ColorBack(); }
    void SetColorBack(TColor v);
    TColor ColorDraw() const { return FDwgsSurface->ColorDraw(); }
    void SetColorDraw(TColor v);
    TColor ColorAxis() const { return FDwgsSurface->ColorAxis(); }
    void SetColorAxis(TColor v);
    TColor ColorPointLine() const { return FDwgsSurface->ColorPointLine(); }
    void SetColorPointLine(TColor v);
    TColor ColorPointFill() const { return FDwgsSurface->ColorPointFill(); }
    void SetColorPointFill(TColor v);
    bool Axis() const { return FDwgsSurface->Axis(); }
    void SetAxis(bool v);
    bool IncludePoints() const { return FDwgsSurface->IncludePoints(); }
    void SetIncludePoints(bool v);
    bool IncludeOthers() const { return FDwgsSurface->IncludeOthers(); }
    void SetIncludeOthers(bool v);
    double MarginPercent() const { return FDwgsSurface->MarginPercent(); }
    void SetMarginPercent(double v);

    const TClickPointEvent& OnClickWorld() const { return FOnClickWorld; }
    void SetOnClickWorld(TClickPointEvent e) { FOnClickWorld = std::move(e); }
    const TClickPointEvent& OnClickPoint() const { return FOnClickPoint; }
    void SetOnClickPoint(TClickPointEvent e) { FOnClickPoint = std::move(e); }

    // Builds the bitmap cache when there is none (also done by painting).
    void MakeBitmap();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<QImage> ExportBitmap(int width, int height);
    void Click(const QPoint& pos);

    std::unique_ptr<TDwgsSurface> FDwgsSurface;
    std::unique_ptr<QImage> FBitmap;
    int FMargin = 0;
    TRectI FRectBitmap;
    TClickPointEvent FOnClickWorld;
    TClickPointEvent FOnClickPoint;
    TBorderStyle FBorderStyle = bsSingle;
    TColor FColor = clWindow;
};

} // namespace DwgDraw
