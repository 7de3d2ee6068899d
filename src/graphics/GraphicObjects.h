#pragma once
// Display list of drawing objects in world coordinates (y grows upwards),
// fitted to an output area, with zoom, hit regions and draggable sizers.
//
// A display is either an integer world or a float world; every add operation
// has one overload per kind and a display accepts only its own kind.
// Colours are ARGB (alpha in the top byte); 0 means "not drawn".
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QtGlobal>

#include <memory>
#include <vector>

class QImage;
class QPainter;
class QPicture;

namespace GraphicObjects {

enum TGOObj : quint8 {
    goObjLine, goObjLines2, goObjLines3, goObjLines4, goObjLines5, goObjRectangle, goObjCircle,
    goObjArc, goObjPolygon3, goObjPolygon4, goObjPolygon5, goObjPolygon6, goObjPathBegin,
    goObjPathSplit, goObjPathLine, goObjPathArc, goObjPathEnd, goObjSizer, goObjTextInRect,
    goObjTextAtPoint
};

enum TGOTextPosition : quint8 {
    goTextTopLeft, goTextTopCenter, goTextTopRight, goTextCenterLeft, goTextCenterCenter,
    goTextCenterRight, goTextBottomLeft, goTextBottomCenter, goTextBottomRight
};

enum TGODisplayToCase : quint8 { goDisplayNone, goDisplayBitmap, goDisplayMetafile, goDisplayCanvas };

// A framework colour (0x00BBGGRR, or a system colour with the top byte set)
// turned into an opaque ARGB value.
quint32 ColorToARGB(quint32 color);

// Nearest integer, halves to even.
int RoundHalfEven(double v);

// One sizer: a bar dragged along one axis.  (x, y) is the reference point of
// its centre line; min and max bound that line's position while dragging.
struct TGORecObjSizer {
    bool Vertical = false;
    int SizerId = 0;
    bool WorldInteger = true;
    double x = 0, y = 0, w = 0, h = 0, min = 0, max = 0;
};
using PGORecObjSizer = TGORecObjSizer*;

// One display-list entry.  Coordinates are held as doubles; in an integer
// world they are whole numbers, in a float world single-precision values.
struct TGORecObj {
    TGOObj ObjType = goObjLine;
    bool WorldInteger = true;
    bool Dashed = false;
    bool Vertical = false;
    TGOTextPosition Pos = goTextTopLeft;
    int n = 0;                 // points of a polyline (segments + 1) or polygon
    quint32 Pen = 0;           // outline, line or text colour
    quint32 Brush = 0;
    int RegionId = -1;
    int iText = -1;
    float Ini = 0, Dif = 0;    // arc start and sweep, degrees
    double x = 0, y = 0, w = 0, h = 0;   // boxes; text at point: anchor and em size in h
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double pts[12] = {};       // up to six points (x, y)
    TGORecObjSizer Sizer;
    int region = -1;           // index of the hit region, -1 none
};

class TGraphicObjectsDisplay {
public:
    TGraphicObjectsDisplay();
    ~TGraphicObjectsDisplay();
    TGraphicObjectsDisplay(const TGraphicObjectsDisplay&) = delete;
    TGraphicObjectsDisplay& operator=(const TGraphicObjectsDisplay&) = delete;

    void Init();

    // Adding.  Each throws the program's message abort when the overload does
    // not match the display's world kind; nothing is stored then.
    void AddObjLine(int x1, int y1, int x2, int y2, quint32 Pen, bool Dashed);
    void AddObjLine(float x1, float y1, float x2, float y2, quint32 Pen, bool Dashed);
    // Polylines of 2 to 5 segments: count + 1 points as x, y pairs.
    void AddObjLines(int segments, const int* xy, quint32 Pen, bool Dashed);
    void AddObjLines(int segments, const float* xy, quint32 Pen, bool Dashed);
    void AddObjLines2(int x1, int y1, int x2, int y2, int x3, int y3, quint32 Pen, bool Dashed);
    void AddObjLines2(float x1, float y1, float x2, float y2, float x3, float y3, quint32 Pen,
                      bool Dashed);
    void AddObjRectangle(int x1, int y1, int x2, int y2, quint32 Pen, quint32 Brush, bool Dashed,
                         int RegionId);
    void AddObjRectangle(float x1, float y1, float x2, float y2, quint32 Pen, quint32 Brush,
                         bool Dashed, int RegionId);
    void AddObjCircle(int xc, int yc, int rx, int ry, quint32 Pen, quint32 Brush, bool Dashed,
                      int RegionId);
    void AddObjCircle(float xc, float yc, float rx, float ry, quint32 Pen, quint32 Brush,
                      bool Dashed, int RegionId);
    void AddObjArc(int xc, int yc, int rx, int ry, float Ini, float Dif, quint32 Pen,
                   quint32 Brush, bool Dashed, int RegionId);
    void AddObjArc(float xc, float yc, float rx, float ry, float Ini, float Dif, quint32 Pen,
                   quint32 Brush, bool Dashed, int RegionId);
    // Polygons of 3 to 6 corners as x, y pairs.
    void AddObjPolygon(int corners, const int* xy, quint32 Pen, quint32 Brush, bool Dashed,
                       int RegionId);
    void AddObjPolygon(int corners, const float* xy, quint32 Pen, quint32 Brush, bool Dashed,
                       int RegionId);
    void AddObjPolygon3(int x1, int y1, int x2, int y2, int x3, int y3, quint32 Pen,
                        quint32 Brush, bool Dashed, int RegionId);
    void AddObjPolygon3(float x1, float y1, float x2, float y2, float x3, float y3, quint32 Pen,
                        quint32 Brush, bool Dashed, int RegionId);
    void AddObjPolygon4(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                        quint32 Pen, quint32 Brush, bool Dashed, int RegionId);
    void AddObjPolygon4(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                        float y4, quint32 Pen, quint32 Brush, bool Dashed, int RegionId);
    void AddObjPathBegin();
    void AddObjPathSplit();
    void AddObjPathLine(int x1, int y1, int x2, int y2);
    void AddObjPathLine(float x1, float y1, float x2, float y2);
    void AddObjPathArc(int xc, int yc, int rx, int ry, float Ini, float Dif);
    void AddObjPathArc(float xc, float yc, float rx, float ry, float Ini, float Dif);
    void AddObjPathEnd(quint32 Pen, quint32 Brush, bool Dashed, int RegionId);
    void AddObjSizer(bool Vertical, int x, int y, int w, int h, int min, int max, int SizerId);
    void AddObjSizer(bool Vertical, float x, float y, float w, float h, float min, float max,
                     int SizerId);
    void AddObjTextInRect(const QString& Text, int x1, int y1, int x2, int y2, bool Vertical,
                          quint32 ColorText);
    void AddObjTextInRect(const QString& Text, float x1, float y1, float x2, float y2,
                          bool Vertical, quint32 ColorText);
    void AddObjTextAtPoint(const QString& Text, int x, int y, int h, bool Vertical,
                           quint32 ColorText, TGOTextPosition Pos);
    void AddObjTextAtPoint(const QString& Text, float x, float y, float h, bool Vertical,
                           quint32 ColorText, TGOTextPosition Pos);

    // Measuring: the box of a text at em size h, in world units.
    void GetTextSize(const QString& Text, int h, bool Vertical, int& wt, int& ht) const;
    void GetTextSize(const QString& Text, float h, bool Vertical, float& wt, float& ht) const;
    // Pixel size for a target without a size of its own.
    void GetExtentsSize(int& w, int& h) const;

    // Rendering.  A null image is sized with GetExtentsSize.  The picture is
    // the vector target: it can be replayed at any resolution.
    void DisplayToBitmap(QImage& Bitmap);
    void DisplayToMetafile(QPicture& Metafile);
    void DisplayToCanvas(QPainter& Canvas, int x, int y, int w, int h);

    // Picking and conversions, in pixels of the last render target.
    int FinalToRegionId(int FinalX, int FinalY) const;
    int FinalToSizerInd(int FinalX, int FinalY) const;
    PGORecObjSizer GetSizer(int Ind);
    void FinalToWorld(int FinalX, int FinalY, int& WorldX, int& WorldY) const;
    void FinalToWorld(int FinalX, int FinalY, float& WorldX, float& WorldY) const;
    void FinalToWorldParams(int FinalX, int FinalY, int& WorldX, int& WorldY, float Zoom,
                            int ZoomCenterX, int ZoomCenterY);
    void FinalToWorldParams(int FinalX, int FinalY, float& WorldX, float& WorldY, float Zoom,
                            float ZoomCenterX, float ZoomCenterY);
    void WorldToFinal(int WorldX, int WorldY, int& FinalX, int& FinalY) const;
    void WorldToFinal(float WorldX, float WorldY, int& FinalX, int& FinalY) const;

    // True after a render, until Init: picking and conversions answer.
    bool HasGraphics() const { return FHasGraphics; }
    int ObjCount() const { return int(FDataObjs.size()); }
    const TGORecObj& Obj(int i) const { return FDataObjs[size_t(i)]; }
    const QString& Text(int i) const { return FDataTexts[size_t(i)]; }
    float DisplayScale() const { return FDisplayScale; }
    int DisplayW() const { return FDisplayW; }
    int DisplayH() const { return FDisplayH; }

    // Properties.
    bool ExtentsInited() const { return FExtentsInited; }
    int ExtentsXMin() const { return FExtentsXMin; }
    int ExtentsYMin() const { return FExtentsYMin; }
    int ExtentsXMax() const { return FExtentsXMax; }
    int ExtentsYMax() const { return FExtentsYMax; }
    float ExtentsXMinF() const { return FExtentsXMinF; }
    float ExtentsYMinF() const { return FExtentsYMinF; }
    float ExtentsXMaxF() const { return FExtentsXMaxF; }
    float ExtentsYMaxF() const { return FExtentsYMaxF; }

    bool WorldInteger = true;
    float Zoom = 1.0f;
    int ZoomCenterX = 0, ZoomCenterY = 0;
    float ZoomCenterXf = 0, ZoomCenterYf = 0;
    quint32 Color = 0x00FFFFFF;           // framework colour of the background
    quint32 ColorBrushSel = 0;
    quint32 ColorPenSel = 0;
    quint32 ColorPenSizer = 0xFF000000;
    float PenWidth = 1.0f;                // in output pixels
    int RegionSel = -1;
    int SizerSel = -1;
    int SizerPos = 0;
    float SizerPosF = 0;

private:
    void CheckWorld(bool integerPoint) const;
    void ExtentsAdd(double x, double y);
    void ExtentsAddArc(double xc, double yc, double rx, double ry, float ini, float dif);
    TGORecObj& NewObj(TGOObj kind);
    void AddRegion(TGORecObj& o, const QPainterPath& path);
    void AddLinesImpl(int segments, const double* xy, quint32 pen, bool dashed);
    void AddPolygonImpl(int corners, const double* xy, quint32 pen, quint32 brush, bool dashed,
                        int regionId);
    void AddRectImpl(double x1, double y1, double x2, double y2, quint32 pen, quint32 brush,
                     bool dashed, int regionId);
    void AddCircleImpl(double xc, double yc, double rx, double ry, quint32 pen, quint32 brush,
                       bool dashed, int regionId);
    void AddArcImpl(double xc, double yc, double rx, double ry, float ini, float dif, quint32 pen,
                    quint32 brush, bool dashed, int regionId);
    void AddPathLineImpl(double x1, double y1, double x2, double y2);
    void AddPathArcImpl(double xc, double yc, double rx, double ry, float ini, float dif);
    void AddSizerImpl(bool vertical, double x, double y, double w, double h, double min,
                      double max, int sizerId);
    void AddTextInRectImpl(const QString& text, double x1, double y1, double x2, double y2,
                           bool vertical, quint32 color);
    void AddTextAtPointImpl(const QString& text, double x, double y, double h, bool vertical,
                            quint32 color, TGOTextPosition pos, double wt, double ht);

    QTransform FitTransform(float zoom, double centerX, double centerY, float& scale) const;
    void InstallFit();
    void Render(QPainter& p, bool clear);
    QPointF FinalToWorldPoint(int FinalX, int FinalY) const;
    QPointF FinalToWorldExact(int FinalX, int FinalY) const;
    QPointF FinalToWorldParamsExact(int FinalX, int FinalY, float zoom, double centerX,
                                    double centerY);
    QPoint WorldToFinalPoint(double WorldX, double WorldY) const;

    std::vector<TGORecObj> FDataObjs;
    std::vector<QString> FDataTexts;
    std::vector<QPainterPath> FRegions;   // hit regions in world coordinates
    std::vector<QRectF> FRegionBounds;
    QPainterPath FPath;                   // path being assembled
    bool FPathNewFigure = true;
    bool FHasGraphics = false;
    QTransform FTransform;                // world → output pixels of the last render
    QTransform FInverse;
    int FDisplayX = 0, FDisplayY = 0, FDisplayW = 0, FDisplayH = 0;
    TGODisplayToCase FDisplayCase = goDisplayNone;
    float FDisplayScale = 1.0f;
    bool FExtentsInited = false;
    int FExtentsXMin = 0, FExtentsYMin = 0, FExtentsXMax = 0, FExtentsYMax = 0;
    float FExtentsXMinF = 0, FExtentsYMinF = 0, FExtentsXMaxF = 0, FExtentsYMaxF = 0;
};

// Point of an ellipse at an angle in degrees (rounded in the integer world).
void EllipsePoint(double xc, double yc, double rx, double ry, double angle, bool integerWorld,
                  double& px, double& py);

} // namespace GraphicObjects
