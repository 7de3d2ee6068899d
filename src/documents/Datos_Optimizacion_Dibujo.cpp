// The drawing of one optimised bar: monochrome, one pixel per 3 mm, the bar
// in the lowest 66-pixel band, the origin lines of its pieces above it.
#include "documents/Datos_Optimizacion.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>

namespace talvex {

namespace {

constexpr int kDibBanda = 66;      // height of the bar band, pixels
constexpr int kDibMmPorPixel = 3;
constexpr int kDibAlturaLetra = 50; // character cell height, pixels

// Arial with a character cell (ascent + descent) of kDibAlturaLetra pixels.
QFont dibFuente()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(kDibAlturaLetra);
    const int alto = QFontMetrics(f).height();
    if (alto > 0 && alto != kDibAlturaLetra)
        f.setPixelSize(std::max(1, kDibAlturaLetra * kDibAlturaLetra / alto));
    return f;
}

QString dibEtiqueta(const TDatos_Optimizacion_Corte& c)
{
    QString t = c.LineaOrigen.trimmed();
    if (t.startsWith(u'#'))
        t = QStringLiteral("#") + t.mid(1).trimmed();
    const QString ref = c.ReferenciaOrigen.trimmed();
    if (!ref.isEmpty())
        t += QStringLiteral("(") + ref + QStringLiteral(")");
    return t;
}

} // namespace

void TDatos_Optimizacion::DisplayBarraToBitmap(int Barra, QImage& Bitmap) const
{
    Bitmap = QImage();
    const TDatos_Optimizacion_Barra* b = Barras_Get(Barra);
    if (!b)
        return;
    bool etiquetas = false;
    for (const TDatos_Optimizacion_Barra& o : FBarras)
        for (const TDatos_Optimizacion_Corte& c : o.Cortes)
            etiquetas = etiquetas || !c.LineaOrigen.isEmpty();
    const int alto = etiquetas ? 2 * kDibBanda + 1 : kDibBanda;
    // A length set in memory past the longest bar still draws no wider.
    const int ancho = std::min(b->Medida, kMedidaMaxima) / kDibMmPorPixel;
    if (ancho <= 0)
        return;

    QImage lienzo(ancho, alto, QImage::Format_RGB32);
    lienzo.fill(Qt::white);
    {
        QPainter p(&lienzo);
        const int base = alto - 1;         // band height 0, the bottom row
        const int techo = alto - kDibBanda; // band height 65
        auto y = [&](int h) { return base - h; };
        p.setFont(dibFuente());
        p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawRect(QRect(QPoint(0, techo), QPoint(ancho - 1, base)));
        p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));

        auto corte = [&](Datos::TDatosPerfil_Corte tipo, int xa, bool izquierda) {
            switch (tipo) {
            case Datos::dpc0:
            case Datos::dpc90:
            case Datos::dpc9090: p.drawLine(xa, y(0), xa, y(65)); break;
            case Datos::dpc45:
                if (izquierda)
                    p.drawLine(xa, y(0), xa + 65, y(65));
                else
                    p.drawLine(xa, y(0), xa - 65, y(65));
                break;
            case Datos::dpc135:
                if (izquierda)
                    p.drawLine(xa + 65, y(0), xa, y(65));
                else
                    p.drawLine(xa - 67, y(0), xa, y(65));
                break;
            default: break;
            }
        };

        int x = b->MedidaDescCab / kDibMmPorPixel;
        const int kerf = b->MedidaDescCor / kDibMmPorPixel;
        for (const TDatos_Optimizacion_Corte& c : b->Cortes) {
            const QString etiqueta = etiquetas ? dibEtiqueta(c) : QString();
            for (int n = 0; n < c.Cantidad && x < ancho; ++n) {
                const int w = c.Medida / kDibMmPorPixel;
                corte(c.CorteD, x, true);
                corte(c.CorteI, x + w - 1, false);
                p.drawText(QRect(x, techo, w, kDibBanda), Qt::AlignCenter, QString::number(c.Medida));
                if (etiquetas && !etiqueta.isEmpty()) {
                    const QRect zona(x, 0, w, techo);
                    QRect caja = p.fontMetrics().boundingRect(zona, Qt::AlignCenter, etiqueta);
                    p.fillRect(caja, Qt::white);
                    p.drawText(zona, Qt::AlignCenter, etiqueta);
                }
                x += w + kerf;
                if (w + kerf <= 0)
                    break; // pieces that take no width are drawn once
            }
        }
    }
    Bitmap = lienzo.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

} // namespace talvex
