#include "controls/inputs/ButtonGlyphs.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

static void initGlyphResources()
{
    // The pictures live in a static library: register them explicitly.
    static const bool done = [] {
        Q_INIT_RESOURCE(ButtonGlyphs);
        return true;
    }();
    (void)done;
}

namespace talvex::ButtonGlyphs {
namespace {

constexpr int kSide = 32;

// Tints by meaning.
constexpr QRgb kBlue = 0xFF1C5FA8;
constexpr QRgb kGreen = 0xFF26852F;
constexpr QRgb kRed = 0xFFC01C28;
constexpr QRgb kGrey = 0xFF3D4448;
constexpr QRgb kAmber = 0xFFB5660E;
constexpr QRgb kViolet = 0xFF6A3D9A;

struct ThemeGlyph {
    const char* name;  // action name
    const char* icon;  // Adwaita symbolic icon
    QRgb tint;
    const char* badge; // small text drawn at the bottom right, or nullptr
};

const ThemeGlyph kThemeGlyphs[] = {
    {"ACCEPT", "object-select", kGreen, nullptr},
    {"ADD", "list-add", kGreen, nullptr},
    {"ADDADD", "list-add", kGreen, "2"},
    {"ADDADDADD", "list-add", kGreen, "3"},
    {"BACKUP", "document-save-as", kBlue, nullptr},
    {"CALC", "accessories-calculator", kBlue, nullptr},
    {"CALCPRICES", "accessories-calculator", kBlue, "€"},
    {"CANCEL", "process-stop", kRed, nullptr},
    {"CHANGECOLOUR", "color-select", kViolet, nullptr},
    {"CHANGEDISCOUNT", "view-sort-descending", kAmber, "%"},
    {"CHANGESTATE", "view-refresh", kAmber, nullptr},
    {"CLEAR", "edit-clear", kGrey, nullptr},
    {"CLIPBOARDCOPY", "edit-copy", kBlue, nullptr},
    {"CLIPBOARDPASTE", "edit-paste", kBlue, nullptr},
    {"CLIPBOARDPASTEOPTIONS", "edit-paste", kBlue, "…"},
    {"COMPRESS", "package-x-generic", kAmber, nullptr},
    {"COPY", "edit-copy", kBlue, nullptr},
    {"COSTPRICE", "x-office-spreadsheet", kAmber, "€"},
    {"DELETE", "edit-delete", kRed, nullptr},
    {"DELETEDELETE", "edit-clear-all", kRed, nullptr},
    {"EDIT", "document-edit", kBlue, nullptr},
    {"EDITCANCEL", "document-revert", kRed, nullptr},
    {"EDITEDIT", "document-edit", kBlue, "2"},
    {"EDITLOAD", "document-open", kBlue, nullptr},
    {"EDITMODE", "document-properties", kBlue, nullptr},
    {"EDITOK", "object-select", kGreen, nullptr},
    {"EDITSAVE", "document-save", kGreen, nullptr},
    {"EDITTO", "go-jump", kBlue, nullptr},
    {"EXIT", "application-exit", kRed, nullptr},
    {"FILTER", "view-sort-ascending", kViolet, nullptr},
    {"FIND", "edit-find", kBlue, nullptr},
    {"FIRST", "go-first", kBlue, nullptr},
    {"FROMCONTABILIDAD", "go-down", kAmber, "C"},
    {"HISTORICAL", "document-open-recent", kGrey, nullptr},
    {"IGNORE", "action-unavailable", kGrey, nullptr},
    {"LAST", "go-last", kBlue, nullptr},
    {"LIST", "view-list", kBlue, nullptr},
    {"LOAD", "document-open", kBlue, nullptr},
    {"LOCK", "changes-prevent", kAmber, nullptr},
    {"LONGTERM", "x-office-calendar", kBlue, nullptr},
    {"MODE", "view-paged", kBlue, nullptr},
    {"MODE2", "view-dual", kBlue, nullptr},
    {"MODEAREA", "view-fullscreen", kBlue, nullptr},
    {"MODECUALACTUAL", "media-playback-start", kBlue, nullptr},
    {"MODECUALNEXT", "media-skip-forward", kBlue, nullptr},
    {"MODECUALNONE", "action-unavailable", kGrey, nullptr},
    {"MODECUALPREVIOUS", "media-skip-backward", kBlue, nullptr},
    {"MODELEFTRIGHT", "object-flip-horizontal", kBlue, nullptr},
    {"MODEUPDOWN", "object-flip-vertical", kBlue, nullptr},
    {"MOVE", "send-to", kBlue, nullptr},
    {"NO", "process-stop", kRed, nullptr},
    {"NOPENDING", "emblem-ok", kGreen, nullptr},
    {"NOTFACTURAR", "action-unavailable", kRed, "F"},
    {"OK", "object-select", kGreen, nullptr},
    {"OPTION", "open-menu", kGrey, nullptr},
    {"OPTIONS", "preferences-system", kGrey, nullptr},
    {"ORDER", "view-sort-ascending", kBlue, nullptr},
    {"PASSWORDEDIT", "dialog-password", kAmber, nullptr},
    {"PASSWORDOFF", "changes-allow", kAmber, nullptr},
    {"PAY", "emblem-default", kGreen, "€"},
    {"PERMISSIONS", "system-users", kBlue, nullptr},
    {"PERMISSIONSCOPY", "system-users", kBlue, "2"},
    {"PREVIOUS", "go-previous", kBlue, nullptr},
    {"PRINT", "document-print", kGrey, nullptr},
    {"PRINTPRINT", "document-print-preview", kGrey, nullptr},
    {"REARRANGEDOWN", "go-down", kBlue, nullptr},
    {"REARRANGEUP", "go-up", kBlue, nullptr},
    {"RENAME", "insert-text", kBlue, nullptr},
    {"RESETOPTIONS", "edit-undo", kAmber, nullptr},
    {"RESTORE", "document-revert", kAmber, nullptr},
    {"RETRY", "view-refresh", kGreen, nullptr},
    {"SAVE", "document-save", kGreen, nullptr},
    {"SELECTALL", "edit-select-all", kBlue, nullptr},
    {"SELECTNONE", "edit-clear-all", kGrey, nullptr},
    {"SELECTORUNSELECT", "object-select", kBlue, nullptr},
    {"SENDEMAIL", "mail-send", kBlue, nullptr},
    {"SHOW", "view-reveal", kBlue, nullptr},
    {"SHOWALBARAN", "x-office-document", kBlue, "A"},
    {"SHOWCOMPONENTS", "view-grid", kBlue, nullptr},
    {"SHOWCONTENTBIG", "zoom-in", kBlue, nullptr},
    {"SHOWCONTENTSMALL", "zoom-out", kBlue, nullptr},
    {"SHOWFACTURA", "x-office-document", kBlue, "F"},
    {"SHOWFROM", "go-previous", kViolet, nullptr},
    {"SHOWPEDIDO", "x-office-document", kBlue, "P"},
    {"SHOWTO", "go-next", kViolet, nullptr},
    {"SHOWVALORACION", "x-office-document", kBlue, "V"},
    {"TO", "go-next", kBlue, nullptr},
    {"TOCONTABILIDAD", "go-up", kAmber, "C"},
    {"TOFACTURA", "go-next", kBlue, "F"},
    {"TOTO", "go-last", kBlue, nullptr},
    {"YES", "object-select", kGreen, nullptr},
    {"ZOOMIN", "zoom-in", kBlue, nullptr},
    {"ZOOMOUT", "zoom-out", kBlue, nullptr},
    {"NEXT", "go-next", kBlue, nullptr},
    {"GRAPH", "view-continuous", kViolet, nullptr},
};

// Pictures of the structure editor, drawn: a frame motif with the part the
// tool works on.
enum class Drawn {
    Cut,          // CONTENIDO_CORTES + position + end + angle
    EditScope,    // CONTENIDO_EDIT{CAJONES,PANELES,PERFILES}{ESTE,IDENTICOS,TODOS}
    ContentMode,  // CONTENIDO_MODO...
    Sides,        // DISENYO_MODOLADOS + sides
    Divider,      // DISENYO_MODODIVISORH / V
    Frame,        // DISENYO_MODORECUADRO
    Fill,         // DISENYO_MODORELLENO
    Modules,      // DISENYO_MODULOS
    Dimensions,   // DISENYO_MODOCOTAS
};

struct DrawnGlyph {
    QString name;
    Drawn kind;
    QString arg;
};

const QList<DrawnGlyph>& drawnGlyphs()
{
    static const QList<DrawnGlyph> list = [] {
        QList<DrawnGlyph> l;
        const char* positions[] = {"SUP", "INF", "IZQ", "DER"};
        const char* ends[] = {"IZQ", "DER"};
        const char* angles[] = {"0", "45", "90", "90C"};
        for (const char* p : positions)
            for (const char* e : ends)
                for (const char* a : angles)
                    l.append({QStringLiteral("CONTENIDO_CORTES") + QLatin1String(p) + QLatin1String(e)
                                  + QLatin1String(a),
                              Drawn::Cut, QLatin1String(p) + QLatin1Char('|') + QLatin1String(e)
                                  + QLatin1Char('|') + QLatin1String(a)});
        for (const char* what : {"CAJONES", "PANELES", "PERFILES"})
            for (const char* scope : {"ESTE", "IDENTICOS", "TODOS"})
                l.append({QStringLiteral("CONTENIDO_EDIT") + QLatin1String(what) + QLatin1String(scope),
                          Drawn::EditScope, QLatin1String(what) + QLatin1Char('|') + QLatin1String(scope)});
        for (const char* mode : {"ACCESORIOS", "CAJONES", "PANELES", "PERFILES1", "PERFILES2"})
            l.append({QStringLiteral("CONTENIDO_MODO") + QLatin1String(mode), Drawn::ContentMode,
                      QLatin1String(mode)});
        for (const char* sides : {"B", "L", "LBR", "LR", "LTR", "R", "T", "TB", "TLB", "TRB"})
            l.append({QStringLiteral("DISENYO_MODOLADOS") + QLatin1String(sides), Drawn::Sides,
                      QLatin1String(sides)});
        l.append({QStringLiteral("DISENYO_MODODIVISORH"), Drawn::Divider, QStringLiteral("H")});
        l.append({QStringLiteral("DISENYO_MODODIVISORV"), Drawn::Divider, QStringLiteral("V")});
        l.append({QStringLiteral("DISENYO_MODORECUADRO"), Drawn::Frame, {}});
        l.append({QStringLiteral("DISENYO_MODORELLENO"), Drawn::Fill, {}});
        l.append({QStringLiteral("DISENYO_MODULOS"), Drawn::Modules, {}});
        l.append({QStringLiteral("DISENYO_MODOCOTAS"), Drawn::Dimensions, {}});
        return l;
    }();
    return list;
}

const QColor kProfile(0x9A, 0xA4, 0xAE);     // aluminium
const QColor kProfileEdge(0x3D, 0x44, 0x48);
const QColor kAccent(0x1C, 0x5F, 0xA8);
const QColor kGlass(0xB8, 0xD8, 0xF0);

void drawFrameMotif(QPainter& p, const QRectF& r, qreal bar)
{
    QPainterPath outer;
    outer.addRect(r);
    QPainterPath inner;
    inner.addRect(r.adjusted(bar, bar, -bar, -bar));
    p.fillPath(outer.subtracted(inner), kProfile);
    p.setPen(QPen(kProfileEdge, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.drawRect(r.adjusted(bar, bar, -bar, -bar));
}

void drawCut(QPainter& p, const QString& arg)
{
    const QStringList parts = arg.split(QLatin1Char('|'));
    const QString pos = parts.value(0), end = parts.value(1), angle = parts.value(2);
    // A profile bar seen from the front with its cut at one end, placed as
    // the side of the frame it belongs to; the cut end is drawn in blue.
    p.save();
    p.translate(16, 16);
    if (pos == QLatin1String("INF"))
        p.rotate(180);
    else if (pos == QLatin1String("IZQ"))
        p.rotate(-90);
    else if (pos == QLatin1String("DER"))
        p.rotate(90);
    const bool right = end == QLatin1String("DER");
    const qreal top = -12, bottom = -3, left = -14, rightX = 14;
    QPainterPath bar;
    const qreal depth = bottom - top;
    if (angle == QLatin1String("45")) {
        if (right)
            bar.moveTo(left, top), bar.lineTo(rightX, top), bar.lineTo(rightX - depth, bottom), bar.lineTo(left, bottom);
        else
            bar.moveTo(left, top), bar.lineTo(rightX, top), bar.lineTo(rightX, bottom), bar.lineTo(left + depth, bottom);
    } else if (angle == QLatin1String("90C")) {
        // Square cut that meets the crossing bar (the bar stops short of the corner).
        if (right)
            bar.addRect(QRectF(left, top, (rightX - depth) - left, depth));
        else
            bar.addRect(QRectF(left + depth, top, rightX - (left + depth), depth));
    } else {
        bar.addRect(QRectF(left, top, rightX - left, depth));
    }
    bar.closeSubpath();
    p.fillPath(bar, kProfile);
    p.setPen(QPen(kProfileEdge, 1));
    p.drawPath(bar);
    // Mark the cut end.
    p.setPen(QPen(kAccent, 2.5));
    if (angle == QLatin1String("45")) {
        if (right)
            p.drawLine(QPointF(rightX, top), QPointF(rightX - depth, bottom));
        else
            p.drawLine(QPointF(left, top), QPointF(left + depth, bottom));
    } else if (angle == QLatin1String("90C")) {
        const qreal x = right ? rightX - depth : left + depth;
        p.drawLine(QPointF(x, top), QPointF(x, bottom));
        p.setPen(QPen(kProfileEdge, 1, Qt::DotLine));
        const qreal cx = right ? rightX - depth : left;
        p.drawRect(QRectF(cx, top, depth, 14));
    } else {
        const qreal x = right ? rightX : left;
        p.drawLine(QPointF(x, top), QPointF(x, bottom));
    }
    p.restore();
    // The angle, on the inner side of the bar.
    QRectF label(2, 18, 28, 12);
    if (pos == QLatin1String("INF"))
        label = QRectF(2, 2, 28, 12);
    else if (pos == QLatin1String("IZQ"))
        label = QRectF(15, 10, 17, 12);
    else if (pos == QLatin1String("DER"))
        label = QRectF(0, 10, 17, 12);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kProfileEdge);
    p.drawText(label, Qt::AlignCenter, angle == QLatin1String("90C") ? QStringLiteral("90") : angle + QStringLiteral("°"));
}

void drawPart(QPainter& p, const QString& what, const QRectF& r)
{
    if (what.startsWith(QLatin1String("CAJONES"))) {
        // A shutter box: a box with slats hanging under it.
        p.fillRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.35), kProfile);
        p.setPen(QPen(kProfileEdge, 1));
        p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.35));
        for (qreal y = r.top() + r.height() * 0.45; y < r.bottom(); y += 3.5)
            p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
    } else if (what.startsWith(QLatin1String("PANELES"))) {
        p.fillRect(r, QColor(0xE8, 0xD8, 0xB0));
        p.setPen(QPen(kProfileEdge, 1));
        p.drawRect(r);
        p.drawRect(r.adjusted(4, 4, -4, -4));
    } else if (what.startsWith(QLatin1String("ACCESORIOS"))) {
        drawFrameMotif(p, r, 4);
        p.setBrush(kAccent);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(r.right() - 8, r.center().y() - 6, 4, 12), 1.5, 1.5);
    } else {
        drawFrameMotif(p, r, what == QLatin1String("PERFILES2") ? 3 : 5);
        p.fillRect(r.adjusted(6, 6, -6, -6), kGlass);
    }
}

void drawBadge(QPainter& p, const QString& text, const QColor& colour);

void drawDrawn(QPainter& p, const DrawnGlyph& g)
{
    const QRectF frame(4.5, 4.5, 23, 23);
    switch (g.kind) {
    case Drawn::Cut:
        drawCut(p, g.arg);
        break;
    case Drawn::EditScope: {
        const QStringList parts = g.arg.split(QLatin1Char('|'));
        drawPart(p, parts.value(0), QRectF(3.5, 3.5, 20, 20));
        const QString scope = parts.value(1);
        drawBadge(p, scope == QLatin1String("ESTE") ? QStringLiteral("1")
                     : scope == QLatin1String("IDENTICOS") ? QStringLiteral("=")
                                                           : QStringLiteral("*"),
                  kAccent);
        break;
    }
    case Drawn::ContentMode:
        drawPart(p, g.arg, frame);
        if (g.arg == QLatin1String("PERFILES2"))
            drawBadge(p, QStringLiteral("2"), kAccent);
        break;
    case Drawn::Sides: {
        p.setPen(QPen(kProfile, 2, Qt::DashLine));
        p.drawRect(frame);
        p.setPen(QPen(kAccent, 4, Qt::SolidLine, Qt::SquareCap));
        const QString sides = g.arg;
        if (sides.contains(QLatin1Char('T')))
            p.drawLine(frame.topLeft(), frame.topRight());
        if (sides.contains(QLatin1Char('B')))
            p.drawLine(frame.bottomLeft(), frame.bottomRight());
        if (sides.contains(QLatin1Char('L')))
            p.drawLine(frame.topLeft(), frame.bottomLeft());
        if (sides.contains(QLatin1Char('R')))
            p.drawLine(frame.topRight(), frame.bottomRight());
        break;
    }
    case Drawn::Divider:
        drawFrameMotif(p, frame, 3);
        p.setPen(QPen(kAccent, 3));
        if (g.arg == QLatin1String("H"))
            p.drawLine(QPointF(frame.left() + 3, frame.center().y()), QPointF(frame.right() - 3, frame.center().y()));
        else
            p.drawLine(QPointF(frame.center().x(), frame.top() + 3), QPointF(frame.center().x(), frame.bottom() - 3));
        break;
    case Drawn::Frame:
        drawFrameMotif(p, frame, 4);
        break;
    case Drawn::Fill:
        drawFrameMotif(p, frame, 4);
        p.fillRect(frame.adjusted(4, 4, -4, -4), kGlass);
        p.setPen(QPen(kAccent, 1.5));
        p.drawLine(QPointF(frame.left() + 7, frame.bottom() - 8), QPointF(frame.left() + 12, frame.top() + 8));
        break;
    case Drawn::Modules:
        drawFrameMotif(p, QRectF(2.5, 6.5, 13, 19), 3);
        drawFrameMotif(p, QRectF(16.5, 6.5, 13, 19), 3);
        break;
    case Drawn::Dimensions: {
        p.setPen(QPen(kProfileEdge, 1));
        p.drawRect(QRectF(6.5, 12.5, 20, 14));
        p.setPen(QPen(kAccent, 1.5));
        p.drawLine(QPointF(6.5, 7), QPointF(26.5, 7));
        p.drawLine(QPointF(6.5, 4), QPointF(6.5, 10));
        p.drawLine(QPointF(26.5, 4), QPointF(26.5, 10));
        QPainterPath arrows;
        arrows.moveTo(6.5, 7), arrows.lineTo(10, 5), arrows.lineTo(10, 9), arrows.closeSubpath();
        arrows.moveTo(26.5, 7), arrows.lineTo(23, 5), arrows.lineTo(23, 9), arrows.closeSubpath();
        p.fillPath(arrows, kAccent);
        break;
    }
    }
}

void drawBadge(QPainter& p, const QString& text, const QColor& colour)
{
    const QRectF r(18, 18, 14, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(r);
    p.setBrush(colour);
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, text);
}

QImage tinted(const QImage& source, QRgb tint)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgba(qRed(tint), qGreen(tint), qBlue(tint), qAlpha(line[x]));
    }
    return image;
}

// The disabled image: grey, lighter, as the program's other disabled pictures.
QImage disabledOf(const QImage& enabled)
{
    QImage image = enabled.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = line[x];
            const int v = (qRed(px) + qGreen(px) + qBlue(px)) / 3;
            const int light = 128 + v / 2;
            line[x] = qRgba(light, light, light, qAlpha(px) * 3 / 4);
        }
    }
    return image;
}

QPixmap compose(const QImage& enabled)
{
    QImage sheet(2 * kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.drawImage(0, 0, enabled);
    p.drawImage(kSide, 0, disabledOf(enabled));
    p.end();
    return QPixmap::fromImage(sheet);
}

QImage canvas()
{
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

const QStringList& Names()
{
    static const QStringList names = [] {
        QStringList list;
        for (const ThemeGlyph& g : kThemeGlyphs)
            list.append(QStringLiteral("BUTTON_") + QLatin1String(g.name));
        for (const DrawnGlyph& g : drawnGlyphs())
            list.append(QStringLiteral("BUTTON_") + g.name);
        list.sort();
        return list;
    }();
    return names;
}

bool Contains(const QString& resourceName) { return Names().contains(resourceName); }

QPixmap Load(const QString& resourceName)
{
    static QHash<QString, QPixmap> cache;
    if (auto it = cache.constFind(resourceName); it != cache.constEnd())
        return *it;
    if (!resourceName.startsWith(QLatin1String("BUTTON_")))
        return {};
    initGlyphResources();
    const QString action = resourceName.mid(7);
    QImage image;
    for (const ThemeGlyph& g : kThemeGlyphs) {
        if (action != QLatin1String(g.name))
            continue;
        image = canvas();
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        const QImage icon(QStringLiteral(":/glyphs/") + QLatin1String(g.icon) + QStringLiteral(".png"));
        p.drawImage(QRect(0, 0, kSide, kSide), tinted(icon, g.tint));
        if (g.badge)
            drawBadge(p, QString::fromUtf8(g.badge), QColor::fromRgb(g.tint));
        break;
    }
    if (image.isNull()) {
        for (const DrawnGlyph& g : drawnGlyphs()) {
            if (action != g.name)
                continue;
            image = canvas();
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing, true);
            drawDrawn(p, g);
            break;
        }
    }
    if (image.isNull())
        return {};
    QPixmap sheet = compose(image);
    cache.insert(resourceName, sheet);
    return sheet;
}

QPixmap Picture(const QString& iconName, unsigned int argbTint, int side)
{
    initGlyphResources();
    const QImage icon(QStringLiteral(":/glyphs/") + iconName + QStringLiteral(".png"));
    if (icon.isNull())
        return {};
    return QPixmap::fromImage(
        tinted(icon, argbTint).scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace talvex::ButtonGlyphs
