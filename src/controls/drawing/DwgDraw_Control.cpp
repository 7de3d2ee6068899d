/*
 * Shows drawings in a widget and turns them into pictures of a given size. The surface holds
 * drawings, points and settings; the widget keeps a ready-made bitmap of them, which Redraw drops
 * and the next paint makes again. Mouse positions go the other way, from widget pixels to bitmap
 * pixels counted from the bottom, then to a point or world coordinates. Exports draw on a separate
 * surface that borrows the drawing handles, so the screen's canvas and colours stay untouched.
 */
#include "controls/drawing/DwgDraw.h"

#include "graphics/GraphicObjects.h"
#include "foundation/general/General_Files.h"
#include "foundation/general/General_Paths.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

#include <QEvent>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>

#include <fcntl.h>
#include <unistd.h>

namespace DwgDraw {

namespace {


// Writes bytes into an existing file without following a link.
bool writeFile(const QString& name, const QByteArray& bytes)
{
    const QByteArray path = QFile::encodeName(name);
    // Without O_CREAT the open fails unless the file is already there, so the name must belong to
    // a file made beforehand.
    const int fd = ::open(path.constData(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    qsizetype done = 0;
    bool ok = true;
    // write may take only part of the bytes: of 10000, a first call taking 4096 leaves 5904 for
    // the next. A result of 0 counts as failure, or the loop could spin.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += n;
    }
    // close stands first so that the descriptor is given back even after a failed write.
    return ::close(fd) == 0 && ok;
}

// Only exact white goes clear, whatever its alpha: 0xFFFFFFFF becomes 0, while 0xFFFEFEFE stays.
std::unique_ptr<QImage> whiteTransparent(const QImage& image)
{
    auto out = std::make_unique<QImage>(image.convertToFormat(QImage::Format_ARGB32));
    for (int y = 0; y < out->height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out->scanLine(y));
        for (int x = 0; x < out->width(); ++x)
            if ((line[x] & 0x00FFFFFFu) == 0x00FFFFFFu)
                line[x] = 0;
    }
    return out;
}

} // namespace

TDwgsControl::TDwgsControl(QWidget* parent) : QWidget(parent)
{
    DwgLibraryStart();
    // Qt then skips clearing the background, so paintEvent has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(40, 30);
    FDwgsSurface = std::make_unique<TDwgsSurface>();
    FDwgsSurface->SetAdjustBitmap(true);
}

TDwgsControl::~TDwgsControl()
{
    FBitmap.reset();
    FDwgsSurface.reset();
}

void TDwgsControl::Clear()
{
    FDwgsSurface->DwgsClear();
    FDwgsSurface->PointsClear();
    Redraw();
}

void TDwgsControl::Redraw()
{
    FBitmap.reset();
    update();
}

void TDwgsControl::LoadFromFile(const QString& fichero)
{
    FDwgsSurface->DwgsClear();
    FDwgsSurface->PointsClear();
    FDwgsSurface->DwgsAdd(fichero);
    Redraw();
}

// The surface loads by file name, so the blob goes through a temporary file that is deleted on
// both ways out. The old drawing is dropped first: a null, empty or oversized field leaves the
// control blank.
void TDwgsControl::LoadFromField(db::TField* field, const QString& carpetaTemporal)
{
    FDwgsSurface->DwgsClear();
    FDwgsSurface->PointsClear();
    if (field && field->IsBlob() && field->DataSet() && field->DataSet()->Active() && field->BlobSize() > 0
        && General::Folder_Exists(carpetaTemporal)) {
        const QString temp =
            General::File_TempName(carpetaTemporal, QStringLiteral(".DWG"), QStringLiteral("TMP_"), true);
        if (!temp.isEmpty()) {
            try {
                const QByteArray bytes = field->AsBytes();
                if (bytes.size() <= Opendwgd::MaxFileBytes && writeFile(temp, bytes))
                    FDwgsSurface->DwgsAdd(temp);
            } catch (...) {
                General::File_Delete(temp);
                Redraw();
                throw;
            }
            General::File_Delete(temp);
        }
    }
    Redraw();
}

void TDwgsControl::PixelToWorld(const QPoint& pixel, TPointDouble& world) const
{
    world = TPointDouble{0, 0};
    if (!FBitmap || FRectBitmap.IsEmpty())
        return;
    // Positions in the margin are pulled to the nearest edge. With a rectangle from 10 to 190, y
    // 195 becomes 190 and then row 0, the bottom one for the surface.
    const int x = std::clamp(pixel.x(), FRectBitmap.Left, FRectBitmap.Right);
    const int y = std::clamp(pixel.y(), FRectBitmap.Top, FRectBitmap.Bottom);
    FDwgsSurface->PixelToWorld(QPoint(x - FRectBitmap.Left, FRectBitmap.Bottom - y), world);
}

std::unique_ptr<QImage> TDwgsControl::ExportBitmap(int width, int height)
{
    try {
        // release is declared after temp and so is destroyed before it, on a throw as well: the
        // handles are already null when temp's destructor runs DwgsClear, which would otherwise
        // close drawings still on screen.
        TDwgsSurface temp;
        // Copies share the drawing handles: only this control's surface closes them.
        struct Release {
            TDwgsSurface& s;
            ~Release() { s.DwgsReleaseHandles(); }
        } release{temp};
        for (int i = 0; i < FDwgsSurface->DwgsCount(); ++i)
            temp.DwgsAppendCopy(*FDwgsSurface->Dwgs(i));
        temp.SetCanvasWidth(width);
        temp.SetCanvasHeight(height);
        temp.SetAxis(false);
        temp.SetMonochrome(true);
        temp.SetColorBack(clWhite);
        temp.SetColorDraw(clBlack);
        temp.SetIncludePoints(false);
        temp.SetIncludeOthers(FDwgsSurface->IncludeOthers());
        temp.SetMarginPercent(0.5);
        // The canvas is trimmed to the drawing's proportions, so the picture may come out narrower
        // or lower than asked. CalcWorld goes before CreateBitmap, which reads the world for that.
        temp.SetAdjustBitmap(true);
        temp.CalcWorld();
        return temp.CreateBitmap();
    } catch (...) {
        return nullptr;
    }
}

std::unique_ptr<QImage> TDwgsControl::SaveToBitmap(int width, int height)
{
    return ExportBitmap(width, height);
}

std::unique_ptr<QImage> TDwgsControl::SaveToGif(int width, int height)
{
    try {
        std::unique_ptr<QImage> bitmap = SaveToBitmap(width, height);
        if (!bitmap)
            return nullptr;
        std::unique_ptr<QImage> argb = whiteTransparent(*bitmap);
        return std::make_unique<QImage>(argb->convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither));
    } catch (...) {
        return nullptr;
    }
}

std::unique_ptr<QImage> TDwgsControl::SaveToPng(int width, int height)
{
    try {
        std::unique_ptr<QImage> bitmap = SaveToBitmap(width, height);
        if (!bitmap)
            return nullptr;
        return whiteTransparent(*bitmap);
    } catch (...) {
        return nullptr;
    }
}

void TDwgsControl::SetBorderStyle(TBorderStyle v)
{
    if (v == FBorderStyle)
        return;
    FBorderStyle = v;
    Redraw();
}

void TDwgsControl::SetMargin(int v)
{
    if (v < 0)
        throw talvex::EAbort();
    FMargin = v;
    Redraw();
}

void TDwgsControl::SetColor(TColor v)
{
    // This colour is painted straight on the widget, around the bitmap, so the cached image stays
    // good and update is enough.
    FColor = v;
    update();
}

void TDwgsControl::SetMonochrome(bool v) { FDwgsSurface->SetMonochrome(v); Redraw(); }
void TDwgsControl::SetColorBack(TColor v) { FDwgsSurface->SetColorBack(v); Redraw(); }
void TDwgsControl::SetColorDraw(TColor v) { FDwgsSurface->SetColorDraw(v); Redraw(); }
void TDwgsControl::SetColorAxis(TColor v) { FDwgsSurface->SetColorAxis(v); Redraw(); }
void TDwgsControl::SetColorPointLine(TColor v) { FDwgsSurface->SetColorPointLine(v); Redraw(); }
void TDwgsControl::SetColorPointFill(TColor v) { FDwgsSurface->SetColorPointFill(v); Redraw(); }
void TDwgsControl::SetAxis(bool v) { FDwgsSurface->SetAxis(v); Redraw(); }
void TDwgsControl::SetIncludePoints(bool v) { FDwgsSurface->SetIncludePoints(v); Redraw(); }
void TDwgsControl::SetIncludeOthers(bool v) { FDwgsSurface->SetIncludeOthers(v); Redraw(); }
void TDwgsControl::SetMarginPercent(double v) { FDwgsSurface->SetMarginPercent(v); Redraw(); }

void TDwgsControl::MakeBitmap()
{
    if (FBitmap)
        return;
    try {
        TRectI r{0, 0, width(), height()};
        if (FMargin > 0) {
            r.Left += FMargin;
            r.Top += FMargin;
            r.Right -= FMargin;
            r.Bottom -= FMargin;
        }
        // Kept before anything that can throw, since paintEvent fills this rectangle when there is
        // no bitmap. Both ends count: a width of 200 with a margin of 10 gives 10 to 190, a canvas
        // of 181.
        FRectBitmap = r;
        FDwgsSurface->SetCanvasWidth(r.Right - r.Left + 1);
        FDwgsSurface->SetCanvasHeight(r.Bottom - r.Top + 1);
        // With this off, CalcWorld widens the world to the canvas's proportions instead of the
        // canvas shrinking, so the bitmap fills the rectangle.
        FDwgsSurface->SetAdjustBitmap(false);
        FDwgsSurface->CalcWorld();
        FBitmap = FDwgsSurface->CreateBitmap();
    } catch (...) {
        FBitmap.reset();
        talvex::Guard::reportCurrentException();
    }
}

void TDwgsControl::paintEvent(QPaintEvent*)
{
    talvex::Guard::run([&] {
        QPainter p(this);
        if (FMargin > 0)
            p.fillRect(rect(), DwgQColor(FColor));
        MakeBitmap();
        if (FBitmap)
            p.drawImage(QPoint(FRectBitmap.Left, FRectBitmap.Top), *FBitmap);
        else
            p.fillRect(QRect(QPoint(FRectBitmap.Left, FRectBitmap.Top), QPoint(FRectBitmap.Right, FRectBitmap.Bottom)),
                       DwgQColor(FDwgsSurface->ColorBack()));
    });
}

void TDwgsControl::Click(const QPoint& pos)
{
    // Between a Redraw and the next paint there is no bitmap, and clicks are dropped, as the last
    // world may not match what is loaded.
    if (!FBitmap || !FDwgsSurface || FRectBitmap.IsEmpty() || !PointInRect(pos.x(), pos.y(), FRectBitmap))
        return;
    const QPoint pixel(pos.x() - FRectBitmap.Left, FRectBitmap.Bottom - pos.y());
    TPointDouble point;
    // A hit on a point goes to FOnClickPoint alone; without that handler it falls through and
    // counts as a click on the world.
    if (FDwgsSurface->PixelToPoint(pixel, point) && FOnClickPoint) {
        FOnClickPoint(this, point);
        return;
    }
    TPointDouble world;
    FDwgsSurface->PixelToWorld(pixel, world);
    if (FOnClickWorld)
        FOnClickWorld(this, world);
}

void TDwgsControl::mousePressEvent(QMouseEvent* event)
{
    talvex::Guard::run([&] {
        // buttons includes the one just pressed, so equality means that no second button is down.
        if (event->button() != Qt::LeftButton || event->buttons() != Qt::LeftButton
            || event->modifiers() != Qt::NoModifier)
            return;
        Click(event->position().toPoint());
    });
}

void TDwgsControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Redraw();
}

void TDwgsControl::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        Redraw();
}

} // namespace DwgDraw
