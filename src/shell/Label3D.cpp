/*
 * Paints a label's text several times at small offsets, for a raised or an outlined look. Pasadas
 * turns effect, depth and colours into an ordered list of passes, which paintEvent draws one over
 * the other. With no depth, or when disabled, the label is painted by QLabel itself.
 */
#include "shell/Label3D.h"

#include <QPainter>

namespace talvex {

// Red is the lowest byte: 0x0000FF gives red, 0xFF0000 blue.
QColor Label3D_ColorWin(unsigned int bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

TLabel3D::TLabel3D(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // Copied once here, so a later palette change does not reach these three colours.
    FColorTexto = palette().color(QPalette::ButtonText);
    FColorLuz = palette().color(QPalette::Light);
    FColorSombra = palette().color(QPalette::Dark);
}

void TLabel3D::SetProfundidad(int value)
{
    FProfundidad = value;
    updateGeometry();
    update();
}

void TLabel3D::SetEfecto(TLabel3dEfecto value)
{
    FEfecto = value;
    updateGeometry();
    update();
}

void TLabel3D::SetColorTexto(const QColor& value)
{
    FColorTexto = value;
    update();
}

void TLabel3D::SetColorLuz(const QColor& value)
{
    FColorLuz = value;
    update();
}

void TLabel3D::SetColorSombra(const QColor& value)
{
    FColorSombra = value;
    update();
}

QList<TLabel3D::TPasada> TLabel3D::Pasadas() const
{
    const int d = FProfundidad;
    QList<TPasada> p;
    if (d <= 0 || !isEnabled())
        return p;
    switch (FEfecto) {
    case l3dResaltadoProp:
        // Depth 3 puts the light at (1, -1) and the shadow at (-3, 3), as the halves round down.
        p = {{d / 2, -(d / 2), FColorLuz}, {-d, d, FColorSombra}};
        break;
    case l3dResaltadoNormal:
        p = {{d, -d, FColorLuz}, {-d, d, FColorSombra}};
        break;
    case l3dRodeado:
        // Fills a whole square of offsets: 9 passes at depth 1, 25 at depth 2.
        for (int x = -d; x <= d; ++x)
            for (int y = -d; y <= d; ++y)
                p.append({x, y, FColorLuz});
        break;
    default:
        break;
    }
    // Last, so that the text covers the other passes.
    p.append({0, 0, FColorTexto});
    return p;
}

QSize TLabel3D::sizeHint() const
{
    const int d = std::max(0, FProfundidad);
    return QLabel::sizeHint() + QSize(2 * d, 2 * d);
}

QSize TLabel3D::minimumSizeHint() const
{
    const int d = std::max(0, FProfundidad);
    return QLabel::minimumSizeHint() + QSize(2 * d, 2 * d);
}

void TLabel3D::paintEvent(QPaintEvent* event)
{
    if (FProfundidad <= 0 || !isEnabled()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    const int d = FProfundidad;
    // No pass moves further than d, so this inset keeps the shifted rectangles inside the
    // contents.
    const QRect r = contentsRect().adjusted(d, d, -d, -d);
    const int flags = int(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
    for (const TPasada& p : Pasadas()) {
        painter.setPen(p.Color);
        painter.drawText(r.translated(p.X, p.Y), flags, text());
    }
}

} // namespace talvex
