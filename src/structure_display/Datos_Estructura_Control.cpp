// Pictures of a structure: the 1-bit BMP preview of a blob field, the vector
// picture and the bitmap of the printouts.
#include "structure_display/Datos_Estructura_Control.h"

#include "structure_display/EstructuraADisplay.h"

#include "graphics/GraphicObjects.h"
#include "platform/db/Field.h"
#include "store/Datos_Configuracion.h"

#include <QColor>
#include <QImage>
#include <QPicture>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace talvex::Datos_Estructura_Control {

using GraphicObjects::TGraphicObjectsDisplay;

namespace {

constexpr float kGrosorDefecto = 4.0f;

int acota(int lado) { return std::clamp(lado, 0, kMaxLadoImagen); }

// The display list of a printed drawing; the builder is gone once it is made.
void construye(TGraphicObjectsDisplay& d, const TEstructura* Estructura, bool Color, int NivelCotas,
               float PenWidth)
{
    TEstructuraADisplay(Estructura, d, Color ? Datos::demgImprimir : Datos::demgImprimirBN, Datos::demcPerfiles1,
                        NivelCotas);
    d.PenWidth = PenWidth == 0 || !std::isfinite(PenWidth) ? kGrosorDefecto : PenWidth;
}

// The drawing's own size in pixels, scaled down to fit the largest side
// allowed; 0 × 0 for an empty drawing.
void tamanyoDibujo(const TGraphicObjectsDisplay& d, int& w, int& h)
{
    w = h = 0;
    if (!d.ExtentsInited())
        return;
    d.GetExtentsSize(w, h);
    if (w > kMaxLadoImagen || h > kMaxLadoImagen) {
        const double k = std::min(double(kMaxLadoImagen) / w, double(kMaxLadoImagen) / h);
        w = std::clamp(int(std::floor(w * k)), 1, kMaxLadoImagen);
        h = std::clamp(int(std::floor(h * k)), 1, kMaxLadoImagen);
    }
}

// Renders the list into a 32-bit image; without objects only the background.
QImage pinta(TGraphicObjectsDisplay& d, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    if (d.ExtentsInited())
        d.DisplayToBitmap(img);
    else
        img.fill(QColor::fromRgba(GraphicObjects::ColorToARGB(d.Color)));
    return img;
}

// 1 bit per pixel: white where the grey level is 128 or more. The drawing
// was rendered without antialiasing, so a black-and-white one stays exact.
QImage aMonocromo(const QImage& img)
{
    const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    QImage mono(rgb.size(), QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(0);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = mono.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            if (qGray(in[x]) >= 128)
                out[x >> 3] |= uchar(0x80 >> (x & 7));
    }
    return mono;
}

void pon16(QByteArray& b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void pon32(QByteArray& b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }

} // namespace

QByteArray BitmapToBmp1(const QImage& Bitmap)
{
    const QImage mono = Bitmap.format() == QImage::Format_Mono && Bitmap.colorCount() == 2 &&
                                Bitmap.color(0) == qRgb(0, 0, 0) && Bitmap.color(1) == qRgb(255, 255, 255)
                            ? Bitmap
                            : aMonocromo(Bitmap);
    const int w = mono.width(), h = mono.height();
    const int fila = ((w + 31) / 32) * 4;
    const int cabeceras = 14 + 40 + 2 * 4;
    QByteArray b(cabeceras + fila * h, '\0');
    b[0] = 'B';
    b[1] = 'M';
    pon32(b, 2, quint32(b.size()));
    pon32(b, 10, quint32(cabeceras));
    pon32(b, 14, 40);
    pon32(b, 18, quint32(w));
    pon32(b, 22, quint32(h));   // positive: rows bottom-up
    pon16(b, 26, 1);            // planes
    pon16(b, 28, 1);            // bits per pixel
    pon32(b, 30, 0);            // no compression
    pon32(b, 34, quint32(fila * h));
    pon32(b, 46, 2);            // colours used
    // Colour table (blue, green, red, 0): black, white.
    pon32(b, 58, 0x00FFFFFF);
    const int bytesFila = (w + 7) / 8;
    for (int y = 0; y < h; ++y)
        std::copy_n(mono.constScanLine(h - 1 - y), bytesFila, b.data() + cabeceras + y * fila);
    return b;
}

void EstructuraToBitmap(const TEstructura* Estructura, QImage& Bitmap, bool Color, int NivelCotas, float PenWidth,
                        int Width, int Height)
{
    TGraphicObjectsDisplay d;
    construye(d, Estructura, Color, NivelCotas, PenWidth);
    int w = acota(Width), h = acota(Height);
    if (w == 0 || h == 0)
        tamanyoDibujo(d, w, h);
    if (w == 0 || h == 0) {
        Bitmap = QImage();
        return;
    }
    QImage img = pinta(d, w, h);
    Bitmap = Color ? std::move(img) : aMonocromo(img);
}

void EstructuraToMetafile(const TEstructura* Estructura, QPicture& Metafile, bool Color, int NivelCotas,
                          float PenWidth)
{
    TGraphicObjectsDisplay d;
    construye(d, Estructura, Color, NivelCotas, PenWidth);
    int w = acota(Metafile.boundingRect().width()), h = acota(Metafile.boundingRect().height());
    if (w == 0 || h == 0)
        tamanyoDibujo(d, w, h);
    QPicture picture;
    picture.setBoundingRect(QRect(0, 0, w, h));
    if (d.ExtentsInited() && w > 0 && h > 0)
        d.DisplayToMetafile(picture);
    Metafile = picture;
}

QByteArray EstructuraToBmp(const TEstructura* Estructura, int Width, int Height)
{
    const Datos_Configuracion::TDatos_Configuracion* cfg = Datos_Configuracion::Configuracion.get();
    if (Width == 0 && cfg)
        Width = cfg->Previsual_Estructura_W;
    if (Height == 0 && cfg)
        Height = cfg->Previsual_Estructura_H;
    QImage img;
    EstructuraToBitmap(Estructura, img, false, 0, 1.0f, Width, Height);
    return img.isNull() ? QByteArray() : BitmapToBmp1(img);
}

void EstructuraToField(const TEstructura* Estructura, db::TField* Field, int Width, int Height)
{
    // The whole picture first: a failure while drawing leaves the field as it was.
    const QByteArray bmp = EstructuraToBmp(Estructura, Width, Height);
    if (Field)
        Field->SetAsBytes(bmp);
}

} // namespace talvex::Datos_Estructura_Control
