/*
 * Draws the program's logo and runs the start-up splash window. Shell_Logo paints the picture from
 * the requested size and keeps it in Qt's pixmap cache for other users too. Mostrar, Estado and
 * Ocultar share one window through ventana(): the first creates it, the second changes its status
 * line, the last deletes it, and calls out of turn do nothing. As loading may not return to the
 * event loop, the window is painted by force after each change.
 */
#include "shell/Dlg_Splash.h"

#include "controls/runtime/FormRuntime.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyPanel.h"
#include "platform/base/Guard.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QVBoxLayout>

namespace talvex {

namespace {

// A QPointer, because the window is a child of the main form when there is one and may be
// destroyed with it; the pointer then turns null instead of dangling.
QPointer<TDlg_Splash_Form>& ventana()
{
    static QPointer<TDlg_Splash_Form> v;
    return v;
}

} // namespace

QPixmap Shell_Logo(const QSize& size)
{
    // Drawn once a size: the splash, the main window's background on every
    // paint and the About box ask for it again and again.
    const QString clave = QStringLiteral("talvex-logo-%1x%2").arg(size.width()).arg(size.height());
    QPixmap pm;
    // The cache may drop entries at will; a miss only means drawing it again.
    if (QPixmapCache::find(clave, &pm))
        return pm;
    pm = QPixmap(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = size.width(), h = size.height();
    // A two-leaf window: frame, sashes and the glass in a light gradient.
    const QRect marco(w / 12, h / 10, w / 3, h * 8 / 10);
    // All measures are whole-number fractions of the size. At 460 x 160 the frame starts at (38,
    // 16), measures 153 x 128 and has a pen 3 wide; the lower bound of 2 keeps the line visible in
    // small logos.
    p.setPen(QPen(QColor(90, 98, 110), std::max(2, w / 120)));
    p.setBrush(QColor(200, 206, 214));
    p.drawRect(marco);
    for (int i = 0; i < 2; ++i) {
        // At 460 x 160 the leaves start at x = 45 and x = 121 and are 61 wide, which leaves 15
        // between them for the sashes.
        const QRect hoja(marco.left() + marco.width() * i / 2 + w / 60, marco.top() + h / 30,
                         marco.width() / 2 - w / 30, marco.height() - h / 15);
        QLinearGradient g(hoja.topLeft(), hoja.bottomRight());
        g.setColorAt(0, QColor(214, 236, 250));
        g.setColorAt(1, QColor(150, 190, 225));
        p.setBrush(g);
        p.drawRect(hoja);
    }
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    f.setPixelSize(std::max(10, h / 4));
    p.setFont(f);
    p.setPen(QColor(40, 70, 120));
    // The name sits at the bottom of the upper two thirds and the line below it at the top of the
    // last third, so they meet at h * 2 / 3 whatever the font sizes.
    const QRect texto(marco.right() + w / 20, 0, w - marco.right() - w / 20, h * 2 / 3);
    p.drawText(texto, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("TALVEX"));
    f.setBold(false);
    f.setPixelSize(std::max(8, h / 12));
    p.setFont(f);
    p.setPen(QColor(80, 90, 100));
    p.drawText(QRect(texto.left(), h * 2 / 3, texto.width(), h / 3), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Carpintería de aluminio y PVC"));
    // Painting must be finished before the pixmap is shared with the cache.
    p.end();
    QPixmapCache::insert(clave, pm);
    return pm;
}

TDlg_Splash_Form::TDlg_Splash_Form(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Dlg_Splash_Form"));
    // Closing only hides the window; Ocultar is what deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    PanelImagen = new TMyPanel(this);
    PanelImagen->setObjectName(QStringLiteral("PanelImagen"));
    PanelImagen->setFixedSize(480, 200);
    General::MyStyle_LoadPanel(PanelImagen);
    auto* imagen = new QLabel(PanelImagen);
    imagen->setObjectName(QStringLiteral("Imagen"));
    imagen->setPixmap(Shell_Logo(QSize(460, 180)));
    imagen->setGeometry(10, 10, 460, 180);
    layout->addWidget(PanelImagen, 0, Qt::AlignHCenter);
    LabelEstado = new QLabel(QStringLiteral("Cargando..."), this);
    LabelEstado->setObjectName(QStringLiteral("LabelEstado"));
    // Keeps a status text containing "<" or "&" from being read as markup.
    LabelEstado->setTextFormat(Qt::PlainText);
    LabelEstado->setAlignment(Qt::AlignCenter);
    layout->addWidget(LabelEstado);
    // The selector names this window, so the border does not spread to the widgets inside.
    setStyleSheet(QStringLiteral("#Dlg_Splash_Form { border: 1px solid #5a626e; background: white; }"));
}

namespace Dlg_Splash {

void Mostrar()
{
    if (ventana())
        return;
    Guard::run([] {
        auto* v = new TDlg_Splash_Form(FormRuntime::MainForm());
        // Stored before it is shown, so that code run by processEvents below already finds it and
        // a nested Mostrar makes no second window.
        ventana() = v;
        v->adjustSize();
        General::Form_ScaleAndPlace(v, 3);
        v->show();
        v->repaint();
        // Lets the window system's events through but holds back clicks and keys, so no command
        // can start halfway through loading.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

void Estado(const QString& Texto)
{
    if (!ventana())
        return;
    ventana()->LabelEstado->setText(Texto);
    ventana()->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Ocultar()
{
    if (!ventana())
        return;
    ventana()->hide();
    // Deleted at once and not with deleteLater, so it does not wait for an event loop.
    delete ventana().data();
    ventana() = nullptr;
}

// Null while no splash exists. The window remains owned here, so a caller should not keep the
// pointer past Ocultar.
TDlg_Splash_Form* Ventana()
{
    return ventana();
}

} // namespace Dlg_Splash

} // namespace talvex
