/*
 * Decodes pictures from bytes, streams and blob fields, and paints them in three widgets. The
 * stream and field loaders end in Picture_LoadFromBytes, which stores its result through
 * TPicture::SetGraphic; that fires OnChange, the hook by which each widget learns that it must
 * repaint. Placement is worked out apart from painting, in Image_DestRect, and drawPicture scales
 * to the rectangle it is given. In the data-bound widget the same hook also marks the field as
 * modified, so FLoading has to be set while that widget itself fills or empties the picture.
 * UpdateData is the way back, from picture to field, when the data link asks for it.
 */
#include "controls/drawing/ImageExt.h"

#include "graphics/FastJpegDecoder.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyle>

namespace talvex {

namespace {

const QString kPictureError = QStringLiteral("! ERROR !");

QImage decodeOrRaise(const QByteArray& bytes, const char* format)
{
    // QImage reports a failed decode as a null image; it becomes an exception here, so the callers
    // go on with a usable image or not at all.
    QImage img = QImage::fromData(bytes, format);
    if (img.isNull())
        throw EMessageAbort(QStringLiteral("La imagen está dañada o no se puede leer"));
    return img;
}

} // namespace

// --- TPicture ------------------------------------------------------------------------

void TPicture::Changed()
{
    // Calling an empty std::function throws, and a picture that belongs to no control has no
    // handler.
    if (OnChange)
        OnChange();
}

void TPicture::Clear()
{
    FImage = QImage();
    FKind = gkNone;
    Changed();
}

void TPicture::Assign(const TPicture& other)
{
    // OnChange is not copied: each picture keeps its own listener, and the target's is the one
    // told.
    FImage = other.FImage;
    FKind = other.FKind;
    Changed();
}

void TPicture::SetGraphic(const QImage& image, TGraphicKind kind)
{
    FImage = image;
    // A null image forces gkNone whatever kind was passed, so Kind() and Empty() cannot disagree.
    FKind = image.isNull() ? gkNone : kind;
    Changed();
}

// --- Loading -------------------------------------------------------------------------

void Picture_LoadFromBytes(TPicture* Picture, const QByteArray& Bytes)
{
    if (!Picture)
        return;
    // This test also keeps the reads of bytes 0 and 1 below within the array.
    if (Bytes.size() < 3) {
        Picture->Clear();
        return;
    }
    const quint8 b0 = quint8(Bytes[0]), b1 = quint8(Bytes[1]);
    QImage image;
    TPicture::TGraphicKind kind = TPicture::gkBitmap;
    // Raised before Picture is touched, as are the decoding failures below, so the old graphic
    // survives an exception. A caller that wants an empty picture after a failure must clear it
    // itself, as TImageExt::LoadFromField does.
    if ((b0 == 0x01 && b1 == 0x00) || (b0 == 0xD7 && b1 == 0xCD)) {
        throw EMessageAbort(
            QStringLiteral("Las imágenes en formato de metarchivo (WMF/EMF) no se pueden mostrar"));
    } else if (b0 == 0x00 && b1 == 0x00) {
        image = decodeOrRaise(Bytes, "ICO");
        kind = TPicture::gkIcon;
    } else if (b0 == 0x42 && b1 == 0x4D) {
        image = decodeOrRaise(Bytes, "BMP");
    } else if (b0 == 0xFF && b1 == 0xD8) {
        // The program's decoder first; the general decoder for what it declines.
        image = FastJpegDecoder::JpegToBitmap(Bytes.constData(), quint32(Bytes.size()));
        if (image.isNull())
            image = decodeOrRaise(Bytes, "JPEG");
    } else if (b0 == 0x47 && b1 == 0x49) {
        image = decodeOrRaise(Bytes, "GIF");
        kind = TPicture::gkGif;
    } else if (b0 == 0x89 && b1 == 0x50) {
        image = decodeOrRaise(Bytes, "PNG");
        kind = TPicture::gkPng;
    } else {
        Picture->Clear();
        return;
    }
    // Graphics without transparency become bitmaps.
    if (kind != TPicture::gkBitmap && !image.hasAlphaChannel())
        kind = TPicture::gkBitmap;
    // Bitmaps are held in one pixel format, RGB32, which has no alpha. A BMP that decodes with an
    // alpha channel loses it here, since its kind is gkBitmap from the start.
    if (kind == TPicture::gkBitmap && image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    Picture->SetGraphic(image, kind);
}

void Picture_LoadFromStream(TPicture* Picture, QIODevice* Stream)
{
    if (!Picture)
        return;
    if (!Stream) {
        Picture->Clear();
        return;
    }
    // The stream is read from its beginning wherever it stood, and is rewound afterwards rather
    // than put back at its earlier position.
    Stream->seek(0);
    const QByteArray bytes = Stream->readAll();
    Stream->seek(0);
    Picture_LoadFromBytes(Picture, bytes);
}

void Picture_LoadFromField(TPicture* Picture, const db::TField* Field)
{
    if (!Picture)
        return;
    // Being a blob is not enough: the type must be ftBlob itself, so a blob field of another type
    // empties the picture instead of having its content tried as an image.
    if (Field && Field->IsBlob() && Field->DataType() == db::ftBlob && Field->BlobSize() != 0)
        Picture_LoadFromBytes(Picture, Field->AsBytes());
    else
        Picture->Clear();
}

QRect Image_DestRect(QSize Picture, QSize Avail, bool Stretch, bool Proportional, bool Center,
                     QPoint Origin)
{
    int w = Picture.width(), h = Picture.height();
    const int W = Avail.width(), H = Avail.height();
    // Proportional alone only shrinks: a picture that fits keeps its size. Stretch alone fills the
    // area and distorts; both together also enlarge, keeping the shape.
    if (Stretch || (Proportional && (w > W || h > H))) {
        if (Proportional && w > 0 && h > 0) {
            const double q = double(w) / double(h);
            // The longer side is fitted first, and the other side takes over if the result still
            // overflows. A 200 x 100 picture in 105 x 105 gives q = 2, w = 105 and h = int(52.5) =
            // 52. A 200 x 150 one in 100 x 50 first gets w = 100 and h of about 75, which is over
            // 50, so h = 50 and w = int(66.7) = 66.
            if (w > h) {
                w = W;
                h = int(W / q);
                if (h > H) {
                    h = H;
                    w = int(H * q);
                }
            } else {
                h = H;
                w = int(H * q);
                if (w > W) {
                    w = W;
                    h = int(W / q);
                }
            }
        } else {
            w = W;
            h = H;
        }
    }
    QRect r(Origin.x(), Origin.y(), w, h);
    // The offset is negative for an unscaled picture larger than the area, which shows its middle:
    // 205 pixels in 105 start at -50.
    if (Center)
        r.translate((W - w) / 2, (H - h) / 2);
    return r;
}

namespace {
// A picture shown at another size is resampled smoothly: the stored previews
// are one-bit drawings, whose thin lines a nearest-pixel reduction breaks up.
void drawPicture(QPainter& p, const TPicture& picture, const QRect& dest)
{
    if (picture.Empty() || dest.isEmpty())
        return;
    const QImage& imagen = picture.Graphic();
    // At equal size the pixels are drawn untouched, without the cost or blur of resampling.
    if (imagen.size() == dest.size()) {
        p.drawImage(dest.topLeft(), imagen);
        return;
    }
    // The proportions were settled in dest, so scaling must not keep the aspect again.
    // Premultiplied colours keep fully transparent pixels from tinting their neighbours when the
    // smoothing averages them. The scaled copy is not kept; it is made again at each paint.
    p.drawImage(dest.topLeft(), imagen.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                    .scaled(dest.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
} // namespace

// --- TMyImage --------------------------------------------------------------------------

TPictureControl::TPictureControl(QWidget* parent, bool center) : QWidget(parent), FCenter(center)
{
    resize(105, 105);
}

void TPictureControl::setStretch(bool v)
{
    FStretch = v;
    update();
}

void TPictureControl::setProportional(bool v)
{
    FProportional = v;
    update();
}

void TPictureControl::setCenter(bool v)
{
    FCenter = v;
    update();
}

QRect TPictureControl::DestRect() const
{
    // The frame is taken off both sides and the origin moved inside it: a 105 x 105 control with a
    // one-pixel frame leaves 103 x 103 starting at (1, 1).
    const int frame = FrameWidth();
    return Image_DestRect(QSize(FPicture.Width(), FPicture.Height()), size() - QSize(2 * frame, 2 * frame),
                          FStretch, FProportional, FCenter, QPoint(frame, frame));
}

TMyImage::TMyImage(QWidget* parent) : TPictureControl(parent, false)
{
    // Picture() hands out a modifiable picture, so this hook is what repaints the control when a
    // caller changes it directly.
    FPicture.OnChange = [this] { update(); };
}

void TMyImage::setBorderStyle(TImageBorderStyle v)
{
    if (v != FBorderStyle) {
        FBorderStyle = v;
        update();
    }
}

void TMyImage::setTransparent(bool v)
{
    FTransparent = v;
    update();
}

int TMyImage::FrameWidth() const { return FBorderStyle == TImageBorderStyle::bsSingle ? 1 : 0; }

void TMyImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (FBorderStyle == TImageBorderStyle::bsSingle) {
        p.setPen(palette().color(QPalette::WindowText));
        p.setBrush(Qt::NoBrush);
        // A one-pixel pen draws the right and bottom edges just outside the rectangle's size;
        // without the -1 they would fall beyond the widget and be clipped.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    drawPicture(p, FPicture, DestRect());
}

// --- TImageExt -------------------------------------------------------------------------

TImageExt::TImageExt(QWidget* parent) : TPictureControl(parent, false)
{
    // With this attribute Qt does not erase the background first, so paintEvent must fill the
    // whole widget before anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
    FPicture.OnChange = [this] { update(); };
}

void TImageExt::setPicture(const TPicture& picture)
{
    FPicture.Assign(picture);
    // Assign has already asked for a repaint, but update() only schedules it, so the paint finds
    // the flag reset.
    FPictureError = false;
    update();
}

void TImageExt::Clear()
{
    FPicture.Clear();
    FPictureError = false;
    update();
}

void TImageExt::LoadFromField(const db::TField* Field)
{
    FPictureError = false;
    // No failure leaves this method: it ends as an empty picture plus the flag that paintEvent and
    // PictureError() read.
    try {
        Picture_LoadFromField(&FPicture, Field);
    } catch (...) {
        FPicture.Clear();
        FPictureError = true;
    }
    update();
}

void TImageExt::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    if (FPictureError) {
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(rect(), Qt::AlignCenter, kPictureError);
        return;
    }
    drawPicture(p, FPicture, DestRect());
}

// --- TDbImageExt -----------------------------------------------------------------------

TDbImageExt::TDbImageExt(QWidget* parent)
    : TPictureControl(parent, true), FDataLink(std::make_unique<db::TFieldDataLink>())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // The picture reports changes to PictureChanged, and the link calls DataChange and UpdateData.
    // The three handlers capture this, so the destructor has to take them off.
    FPicture.OnChange = [this] { PictureChanged(); };
    FDataLink->SetOnDataChange([this] { DataChange(); });
    FDataLink->SetOnUpdateData([this] { UpdateData(); });
}

TDbImageExt::~TDbImageExt()
{
    // FDataLink is destroyed before FPicture, which belongs to the base class, and PictureChanged
    // uses the link. Detaching the handlers first keeps late notifications from reaching a
    // half-destroyed control.
    FPicture.OnChange = nullptr;
    FDataLink->SetOnDataChange(nullptr);
    FDataLink->SetOnUpdateData(nullptr);
}

db::TDataSource* TDbImageExt::DataSource() const { return FDataLink->DataSource(); }
void TDbImageExt::setDataSource(db::TDataSource* source) { FDataLink->SetDataSource(source); }
QString TDbImageExt::DataField() const { return FDataLink->FieldName(); }
void TDbImageExt::setDataField(const QString& name) { FDataLink->SetFieldName(name); }
bool TDbImageExt::ReadOnly() const { return FDataLink->ReadOnly(); }
void TDbImageExt::setReadOnly(bool v) { FDataLink->SetReadOnly(v); }
db::TField* TDbImageExt::Field() const { return FDataLink->Field(); }

void TDbImageExt::setAutoDisplay(bool v)
{
    // Turning it on loads the current picture at once; turning it off leaves a picture already
    // shown in place.
    if (v == FAutoDisplay)
        return;
    FAutoDisplay = v;
    if (v)
        LoadPicture();
}

void TDbImageExt::DataChange()
{
    // Clear() fires OnChange. Without FLoading, moving to another record would look like an edit
    // and mark the field as modified.
    FLoading = true;
    FPicture.Clear();
    FLoading = false;
    // Must be reset before LoadPicture, which returns early while it is set.
    FPictureLoaded = false;
    update();
    if (FAutoDisplay)
        LoadPicture();
}

void TDbImageExt::LoadPicture()
{
    FPictureError = false;
    db::TField* field = Field();
    // One load per record: DataChange opens the way for the next. A field that is no blob stays
    // "not loaded", so paintEvent goes on showing its label.
    if (FPictureLoaded || (field && !field->IsBlob()))
        return;
    FLoading = true;
    try {
        if (field && field->BlobSize() != 0)
            Picture_LoadFromField(&FPicture, field);
        else
            FPicture.Clear();
    } catch (...) {
        FPictureError = true;
    }
    FLoading = false;
    // Set after a failure and for an empty or absent field too, so the load is not tried again
    // until the data changes.
    FPictureLoaded = true;
    update();
}

void TDbImageExt::PictureChanged()
{
    if (FLoading)
        return;
    // Modified() is called only when a picture had already been taken up for this record; the
    // first change from outside just counts as the load.
    if (FPictureLoaded)
        FDataLink->Modified();
    FPictureLoaded = true;
    FPictureError = false;
    update();
}

void TDbImageExt::UpdateData()
{
    db::TField* field = Field();
    if (!field)
        return;
    try {
        if (FPicture.Empty()) {
            field->Clear();
            return;
        }
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        // Qt reads GIF but cannot write it, so a GIF is stored as PNG and comes back as gkPng on
        // the next load. Icons are stored as BMP, like plain bitmaps.
        const char* format = FPicture.Kind() == TPicture::gkPng   ? "PNG"
                             : FPicture.Kind() == TPicture::gkGif ? "PNG"
                                                                  : "BMP";
        // The exception serves as a jump to the handler below and does not leave the method.
        if (!FPicture.Graphic().save(&buf, format))
            throw EAbort();
        field->SetAsBytes(bytes);
    } catch (...) {
        // Saving never raises: the field is cleared instead.
        try {
            field->Clear();
        } catch (...) {
        }
    }
}

void TDbImageExt::LoadFromFile(const QString& fileName)
{
    db::TField* field = Field();
    // Edit() comes last, so the record is not put in edit mode for a field that cannot hold a
    // picture.
    if (!field || !field->IsBlob() || !FDataLink->Edit())
        return;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EMessageAbort(QStringLiteral("Imposible abrir el fichero ") + fileName);
    // The field itself is not written here: the new graphic fires PictureChanged, and UpdateData
    // encodes it later. A file that cannot be decoded raises and leaves the picture as it was; one
    // of unknown type empties it.
    Picture_LoadFromStream(&FPicture, &f);
}

void TDbImageExt::SaveToFile(const QString& fileName)
{
    db::TField* field = Field();
    if (!FPictureLoaded || !field || !field->IsBlob())
        return;
    // The file is written by the field from what it holds, not encoded from the picture on screen.
    field->SaveToFile(fileName);
}

void TDbImageExt::CopyToClipboard()
{
    if (FPicture.Empty())
        return;
    QApplication::clipboard()->setImage(FPicture.Graphic());
}

void TDbImageExt::CutToClipboard()
{
    // Edit() is asked before copying, so a refused cut leaves the clipboard alone as well.
    if (FPicture.Empty() || !FDataLink->Edit())
        return;
    CopyToClipboard();
    FPicture.Clear();
}

void TDbImageExt::PasteFromClipboard()
{
    if (!FDataLink->Edit())
        return;
    const QImage image = QApplication::clipboard()->image();
    if (image.isNull())
        return;
    // The same split as in Picture_LoadFromBytes: alpha makes it gkPng, which UpdateData can store
    // with its transparency, and the rest becomes an RGB32 bitmap.
    FPicture.SetGraphic(image.hasAlphaChannel() ? image : image.convertToFormat(QImage::Format_RGB32),
                        image.hasAlphaChannel() ? TPicture::gkPng : TPicture::gkBitmap);
}

void TDbImageExt::ClearPicture()
{
    if (!FPicture.Empty() && FDataLink->Edit())
        FPicture.Clear();
}

void TDbImageExt::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor back = palette().color(QPalette::Base);
    p.fillRect(rect(), back);
    p.setPen(palette().color(QPalette::Text));
    if (FPictureError) {
        p.drawText(rect(), Qt::AlignCenter, kPictureError);
        return;
    }
    // A loaded but empty picture leaves the background blank; the label in brackets stands for one
    // not loaded yet.
    if (FPictureLoaded) {
        drawPicture(p, FPicture, DestRect());
        return;
    }
    const db::TField* field = Field();
    const QString label = field ? field->DisplayLabel() : objectName();
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("(") + label + QStringLiteral(")"));
}

void TDbImageExt::keyPressEvent(QKeyEvent* e)
{
    Guard::run([&] {
        // Other modifiers are dropped. The keypad's Enter carries a keypad modifier, which would
        // otherwise make the test mods == 0 fail.
        const auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
        const int key = e->key();
        if (key == Qt::Key_Insert && mods == Qt::ShiftModifier)
            PasteFromClipboard();
        else if (key == Qt::Key_Insert && mods == Qt::ControlModifier)
            CopyToClipboard();
        else if (key == Qt::Key_Delete && mods == Qt::ShiftModifier)
            CutToClipboard();
        else if (key == Qt::Key_Delete && mods == Qt::ControlModifier)
            ClearPicture();
        else if (key == Qt::Key_C && mods == Qt::ControlModifier)
            CopyToClipboard();
        else if (key == Qt::Key_V && mods == Qt::ControlModifier)
            PasteFromClipboard();
        else if (key == Qt::Key_X && mods == Qt::ControlModifier)
            CutToClipboard();
        else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == 0)
            LoadPicture();
        else if (key == Qt::Key_Z && mods == Qt::ControlModifier)
            FDataLink->Reset();
        else if (key == Qt::Key_Escape && mods == 0)
            FDataLink->Reset();
        else
            QWidget::keyPressEvent(e);
    });
}

void TDbImageExt::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(e);
}

void TDbImageExt::mouseDoubleClickEvent(QMouseEvent*)
{
    Guard::run([&] { LoadPicture(); });
}

void TDbImageExt::focusOutEvent(QFocusEvent* e)
{
    Guard::run([&] {
        db::TDataSet* ds = FDataLink->DataSet();
        // Outside edit and insert there is nothing to write, so leaving the control does not touch
        // the record.
        if (ds && (ds->State() == db::dsEdit || ds->State() == db::dsInsert)) {
            try {
                FDataLink->UpdateRecord();
            } catch (...) {
                // The focus returns to this control before the error goes on, so the user stays at
                // the picture that could not be stored.
                setFocus();
                throw;
            }
        }
    });
    QWidget::focusOutEvent(e);
}

} // namespace talvex
