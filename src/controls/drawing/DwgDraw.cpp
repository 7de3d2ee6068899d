/*
 * Starts the vector drawing library, answers its callbacks and does the arithmetic of the eight
 * drawing rotations. Starting opens level 2, then level 3, and registers the callbacks last; one
 * set of flags records how far it got, and both ways of closing rely on it. While the library
 * draws, its pen, move, line and polygon calls are passed to the surface named in the user data.
 * Rotations are worked out from two tables, one for combining turns and one for moving points, and
 * these must agree with each other.
 */
#include "controls/drawing/DwgDraw.h"

#include "controls/dialogs/DlgMessage.h"
#include "controls/dialogs/General_Dialogs.h"
#include "foundation/general/General_Files.h"
#include "foundation/general/General_Paths.h"
#include "platform/base/Cp1252.h"
#include "platform/base/Exceptions.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace DwgDraw {

namespace {

// The two levels are tracked apart from started, so that closing touches just what was really
// opened.
struct StartFlags {
    bool starting = false;
    bool started = false;
    bool level2Open = false;
    bool level3Open = false;
};

StartFlags& flags()
{
    // Constructed on the first call, which DwgLibraryStart makes before it creates its
    // LibraryCloser; the closer's destructor can therefore still use the flags.
    static StartFlags f;
    return f;
}

// Closes the library at program end (constructed after the library's state,
// so destroyed before it).
struct LibraryCloser {
    // After DwgLibraryFinish the flags are clear and this closes nothing, so the levels are not
    // closed twice.
    ~LibraryCloser()
    {
        if (flags().level2Open)
            Opendwgd::adCloseAd2();
        if (flags().level3Open)
            Opendwgd::adCloseAd3();
        flags() = StartFlags();
    }
};

void penColor(int index, void* userData)
{
    // The cast is unchecked: the user data given to the library must be a TDwgCurrent pointer or
    // null. Without a surface the call is dropped. The same holds for the three callbacks below.
    auto* cur = static_cast<TDwgCurrent*>(userData);
    if (cur && cur->surface)
        cur->surface->CallbackPenColor(index, cur->index);
}

void moveTo(double x, double y, void* userData)
{
    auto* cur = static_cast<TDwgCurrent*>(userData);
    if (cur && cur->surface)
        cur->surface->CallbackMoveTo(x, y);
}

void lineTo(double x, double y, void* userData)
{
    auto* cur = static_cast<TDwgCurrent*>(userData);
    if (cur && cur->surface)
        cur->surface->CallbackLineTo(x, y);
}

void paintPoly(int first, int last, const Opendwgd::TAdPoint* points, void* userData)
{
    auto* cur = static_cast<TDwgCurrent*>(userData);
    if (cur && cur->surface)
        cur->surface->CallbackPaintPoly(first, last, points);
}

// Ordinals: new rotation when the row's rotation is applied to the column's.
constexpr std::uint8_t ComposeTable[8][8] = {
    {0, 1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 0, 5, 6, 7, 4}, {2, 3, 0, 1, 6, 7, 4, 5},
    {3, 0, 1, 2, 7, 4, 5, 6}, {4, 7, 6, 5, 0, 3, 2, 1}, {5, 4, 7, 6, 1, 0, 3, 2},
    {6, 5, 4, 7, 2, 1, 0, 3}, {7, 6, 5, 4, 3, 2, 1, 0},
};

// New point = (kx.x x + kx.y y + kx.w W + kx.h H, ky...).
struct Coeffs {
    std::int8_t x, y, w, h;
};
struct PointMap {
    Coeffs nx, ny;
};
// Indexed by rotation ordinal; W and H are the size of the box before the turn. Entries 1, 3, 5
// and 7 exchange x and y, which is why odd rotations swap width and height elsewhere. A change
// here must be matched in ComposeTable.
constexpr PointMap RotateTable[8] = {
    {{1, 0, 0, 0}, {0, 1, 0, 0}},   // (x, y)
    {{0, 1, 0, 0}, {-1, 0, 1, 0}},  // (y, W - x)
    {{-1, 0, 1, 0}, {0, -1, 0, 1}}, // (W - x, H - y)
    {{0, -1, 0, 1}, {1, 0, 0, 0}},  // (H - y, x)
    {{-1, 0, 1, 0}, {0, 1, 0, 0}},  // (W - x, y)
    {{0, 1, 0, 0}, {1, 0, 0, 0}},   // (y, x)
    {{1, 0, 0, 0}, {0, -1, 0, 1}},  // (x, H - y)
    {{0, -1, 0, 1}, {-1, 0, 1, 0}}, // (H - y, W - x)
};

// Entry 0 holds colour 1. Values are 0xRRGGBB, the opposite byte order to TColor: red is 0xFF0000
// here but 0x0000FF as clRed.
constexpr std::uint32_t Palette[255] = {
    0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0, 0xFF0000,
    0xFF6666, 0xCC0000, 0xCC6666, 0x990000, 0x993333, 0x800000, 0x663333, 0x330000, 0x333333, 0xFF3300,
    0xFF9966, 0xCC3300, 0xCC6666, 0x993300, 0x996633, 0x800000, 0x666633, 0x330000, 0x353535, 0xFF6600,
    0xFFCC66, 0xCC6600, 0xCC9966, 0x993300, 0x996633, 0x663300, 0x666633, 0x333300, 0x353535, 0xFFCC00,
    0xFFCC66, 0xCC9900, 0xCC9966, 0x996600, 0x999933, 0x666600, 0x666633, 0x333300, 0x353535, 0xFFFF00,
    0xFFFF66, 0xCCCC00, 0xCCCC66, 0x999900, 0x999933, 0x808000, 0x666633, 0x333300, 0x434343, 0xCCFF00,
    0xCCFF66, 0x99CC00, 0x99CC66, 0x669900, 0x999933, 0x666600, 0x666633, 0x333300, 0x353535, 0x66FF00,
    0xCCFF66, 0x66CC00, 0x99CC66, 0x339900, 0x669933, 0x336600, 0x666633, 0x333300, 0x353535, 0x33FF00,
    0x99FF66, 0x33CC00, 0x66CC66, 0x339900, 0x339966, 0x008000, 0x336666, 0x003300, 0x353535, 0x00FF00,
    0x66FF66, 0x00CC00, 0x66CC66, 0x009900, 0x339933, 0x008000, 0x336633, 0x003300, 0x333333, 0x00FF33,
    0x66FF99, 0x00CC33, 0x66CC66, 0x009933, 0x669933, 0x008000, 0x666633, 0x003300, 0x353535, 0x00FF66,
    0x66FFCC, 0x00CC66, 0x66CC99, 0x009933, 0x339966, 0x006633, 0x336666, 0x003333, 0x353535, 0x00FFCC,
    0x66FFCC, 0x00CC99, 0x66CC99, 0x009966, 0x339999, 0x006666, 0x336666, 0x003333, 0x333333, 0x00FFFF,
    0x66FFFF, 0x00CCCC, 0x66CCCC, 0x009999, 0x339999, 0x008080, 0x558097, 0x003333, 0x434343, 0x00CCFF,
    0x66CCFF, 0x0099CC, 0x6699CC, 0x006699, 0x558097, 0x006666, 0x333366, 0x003333, 0x353535, 0x0066FF,
    0x66CCFF, 0x0066CC, 0x6699CC, 0x003399, 0x558097, 0x003366, 0x336666, 0x003333, 0x353535, 0x0033FF,
    0x6699FF, 0x0033CC, 0x6666CC, 0x003399, 0x336699, 0x000080, 0x336666, 0x000033, 0x353535, 0x0000FF,
    0x6666FF, 0x0000CC, 0x6666CC, 0x000099, 0x333399, 0x000090, 0x333366, 0x000033, 0x333333, 0x3300FF,
    0x9966FF, 0x3300CC, 0x6666CC, 0x330099, 0x663399, 0x000080, 0x663366, 0x000033, 0x353535, 0x6600FF,
    0xCC66FF, 0x6600CC, 0x9966CC, 0x330099, 0x663399, 0x330066, 0x663366, 0x330033, 0x333333, 0xCC00FF,
    0xCC66FF, 0x9900CC, 0x9966CC, 0x660099, 0x993399, 0x660066, 0x663366, 0x330033, 0x353535, 0xFF00FF,
    0xFF66FF, 0xCC00CC, 0xCC66CC, 0x990099, 0x993399, 0x800080, 0x663366, 0x330033, 0x434343, 0xFF00CC,
    0xFF66CC, 0xCC0099, 0xCC6699, 0x990066, 0x993399, 0x660066, 0x663366, 0x330033, 0x333333, 0xFF0066,
    0xFF66CC, 0xCC0066, 0xCC6699, 0x990033, 0x993366, 0x660033, 0x663366, 0x330033, 0x353535, 0xFF0033,
    0xFF6699, 0xCC0033, 0xCC6666, 0x990033, 0x993366, 0x800000, 0x663366, 0x330000, 0x353535, 0x333333,
    0x5D5D5D, 0x868686, 0xAEAEAE, 0xD6D6D6, 0xFFFFFF,
};

struct CriticalMessage {
    std::int16_t code;
    const char16_t* text;
    // True when the text is a yes/no question whose answer goes back to the library.
    bool retryQuestion;
};

constexpr CriticalMessage CriticalMessages[] = {
    {1, u"Error crítico AD2 de lectura", false},
    {2, u"Error crítico AD2 de memoria", false},
    {3, u"Error crítico AD2 por disco lleno. ¿ Quiere reintentar la operación ?", true},
    {4, u"Error crítico AD2 de escritura", false},
    {5, u"Error crítico AD2 de buffer overrun", false},
    {6, u"Error crítico AD2 de datos incorrectos", false},
};

} // namespace

TDwgCurrent& DwgCurrent()
{
    // One instance for the whole program, so just one drawing can be current at a time.
    static TDwgCurrent current;
    return current;
}

QString DwgFormatMessage()
{
    return QStringLiteral("El dibujo está en formato DWG no admitido. Solo se pueden mostrar dibujos DXF: "
                          "guárdelo como DXF desde el programa de diseño.");
}

std::uint32_t DwgPaletteRgb(int index)
{
    // Index 1 gives Palette[0] and 255 gives Palette[254]; 0, 256 or a negative index gives 0,
    // which is black.
    return index >= 1 && index <= 255 ? Palette[index - 1] : 0;
}

QStringList DwgDataFileCandidates()
{
    // The name is appended directly, so Folder_Exe must end with a separator. Order matters, as
    // DwgLibraryStart takes the first file that exists.
    return {General::Folder_Exe() + QStringLiteral("OPENDWG.DAT"),
            General::Path_FromStored(QStringLiteral("C:\\KORVA\\OPENDWG.DAT")),
            General::Path_FromStored(QStringLiteral("C:\\Windows\\SysWOW64\\OPENDWG.DAT")),
            General::Path_FromStored(QStringLiteral("C:\\Windows\\System32\\OPENDWG.DAT"))};
}

void DwgLibraryStart()
{
    StartFlags& f = flags();
    if (f.started || f.starting)
        return;
    // Cleared only at the end of a successful start or by DwgLibraryFinish. An exception below
    // leaves it set, and that is what makes later calls return at once instead of failing again.
    f.starting = true;
    if (!Opendwgd::Loaded())
        Opendwgd::OpenDwgLoad();
    if (!Opendwgd::Loaded())
        throw talvex::EMessageAbort(QStringLiteral("No se pudo cargar la librería vectorial 'OPENDWG.DLL'"));
    // Created before any level is opened, so the levels are closed at program end even if
    // DwgLibraryFinish is never called.
    static LibraryCloser closer;
    const QStringList candidates = DwgDataFileCandidates();
    QString path;
    for (const QString& c : candidates)
        if (General::File_Exists(c)) {
            path = c;
            break;
        }
    // When no candidate exists the path stays empty and the library is still asked to start; its
    // error code then ends the message below.
    std::int16_t error = 0;
    f.level2Open = Opendwgd::adInitAd2(path, 0, &error) == 1;
    if (!f.level2Open) {
        const QString crlf = QStringLiteral("\r\n");
        QString msg = QStringLiteral("No se ha podido inicializar la librería vectorial desde el fichero: \"") + path
            + QStringLiteral("\"") + crlf;
        // Lists each candidate with whether it exists, so the user can see where the data file was
        // looked for.
        for (const QString& c : candidates)
            msg += QStringLiteral("(\"") + c + QStringLiteral("\" ")
                + (General::File_Exists(c) ? QString() : QStringLiteral("no ")) + QStringLiteral("existe)") + crlf;
        msg += QStringLiteral("Error: ") + Opendwgd::adErrorStr(error);
        throw talvex::EMessageAbort(msg);
    }
    Opendwgd::adSetupDwgRead();
    Opendwgd::adSetupDxfRead();
    f.level3Open = Opendwgd::adInitAd3() == 1;
    if (!f.level3Open) {
        // Level 2 is already open here. It is closed and its flag cleared before throwing, or
        // LibraryCloser would close it a second time.
        Opendwgd::adCloseAd2();
        f.level2Open = false;
        throw talvex::EMessageAbort(QStringLiteral("No se pudo inicializar la librería vectorial"));
    }
    Opendwgd::adSetAd2CriticalErrorFn(&OnAd2CriticalError);
    Opendwgd::adSetAd2WarningFn(&OnAd2Warning);
    Opendwgd::adSetAd2ExamineshapefileFn(&OnAd2ExamineShapeFile);
    Opendwgd::adSetAd3BadxrefFn(&OnAd3BadXref);
    Opendwgd::adSetAd3PenColorFn(&penColor);
    Opendwgd::adSetAd3MoveToFn(&moveTo);
    Opendwgd::adSetAd3LineToFn(&lineTo);
    Opendwgd::adSetAd3PaintPolyFn(&paintPoly);
    f.starting = false;
    f.started = true;
}

// The flag alone is not enough, since the library must also still be loaded for calls to be
// possible.
bool DwgLibraryStarted() { return flags().started && Opendwgd::Loaded(); }

void DwgLibraryFinish()
{
    StartFlags& f = flags();
    if (f.level2Open)
        Opendwgd::adCloseAd2();
    if (f.level3Open)
        Opendwgd::adCloseAd3();
    // Clears starting as well, so a start that failed earlier can be tried again. The levels are
    // closed before the library is unloaded, as closing calls into it.
    f = StartFlags();
    Opendwgd::OpenDwgUnload();
}

std::int16_t OnAd2CriticalError(std::int16_t code)
{
    for (const CriticalMessage& m : CriticalMessages) {
        if (m.code != code)
            continue;
        const QString text = QString::fromUtf16(m.text);
        // Of the listed codes, just the disk-full one (3) asks: yes returns 1 and no returns 0.
        // The others show their text and return 0.
        if (m.retryQuestion)
            return General::Msg_Confirm(text) ? 1 : 0;
        General::Msg_Error(text);
        return 0;
    }
    General::Msg_Error(QStringLiteral("Error crítico AD2 desconocido: ") + QString::number(code));
    return 1;
}

void OnAd2Warning(std::int16_t code)
{
    talvex::DlgMessage_Show(QStringLiteral("Advertencia AD2 desconocida: ") + QString::number(code), 1);
}

void OnAd2ExamineShapeFile(const char* requested, char* result, int resultSize)
{
    // Without room for even the terminating zero nothing can be written.
    if (!result || resultSize <= 0)
        return;
    const QString name = requested ? talvex::Cp1252::decode(requested, static_cast<qsizetype>(std::strlen(requested)))
                                   : QString();
    QString chosen = name;
    // Search order: the name as requested, its converted path, the bare file name, then the folder
    // of the current drawing. If none exists, the requested name itself goes back.
    if (!General::File_Exists(name)) {
        const QString local = General::Path_FromStored(name);
        // Backslashes become slashes because QFileInfo splits on them only on Windows;
        // C:\fonts\a.shx then gives a.shx on other systems too.
        const QString bare = QFileInfo(QString(local).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
        if (General::File_Exists(local)) {
            chosen = local;
        } else if (!bare.isEmpty() && General::File_Exists(bare)) {
            chosen = bare;
        } else {
            // The drawing's folder is known just while a surface is current, and Dwgs may return
            // null.
            const TDwgCurrent& cur = DwgCurrent();
            if (cur.surface && !bare.isEmpty()) {
                if (const PDwg dwg = cur.surface->Dwgs(cur.index)) {
                    const QString beside = QFileInfo(dwg->FileName).absolutePath() + QLatin1Char('/') + bare;
                    if (General::File_Exists(beside))
                        chosen = beside;
                }
            }
        }
    }
    bool ok = true;
    QByteArray bytes = talvex::Cp1252::encode(chosen, &ok);
    // A path with characters outside code page 1252 cannot be handed back, so the library gets its
    // own bytes again.
    if (!ok)
        bytes = requested ? QByteArray(requested) : QByteArray();
    // One byte is kept for the zero: with a resultSize of 4, "abcdef" is written as "abc".
    const int n = std::min<qsizetype>(bytes.size(), resultSize - 1);
    std::memcpy(result, bytes.constData(), static_cast<size_t>(n));
    result[n] = 0;
}

void OnAd3BadXref(const char* name)
{
    const QString text = name ? talvex::Cp1252::decode(name, static_cast<qsizetype>(std::strlen(name))) : QString();
    talvex::DlgMessage_Show(QStringLiteral("Error, no encontrada referencia externa: ") + text, 1);
}

// ---- Rotations ----

void DwgCalcRotated(TDwgRotation rotation, const TExtents& originalExtents, TDwgRotated& rotated,
                    TExtents& virtualExtents)
{
    rotated.Rotation = rotation;
    rotated.w = originalExtents.w;
    rotated.h = originalExtents.h;
    // Odd ordinals are the turns that lay the box on its side: 100 x 40 under rotation 1 becomes
    // 40 x 100.
    if (static_cast<int>(rotation) & 1)
        std::swap(rotated.w, rotated.h);
    // The placement starts again at the origin, whereas DwgAddRotation keeps the position already
    // in virtualExtents.
    virtualExtents = TExtents{0, 0, rotated.w, rotated.h};
}

void DwgAddRotation(TDwgRotation rotation, const TExtents&, TDwgRotated& rotated, TExtents& virtualExtents)
{
    // Composing comes first because it raises on a bad rotation, leaving the sizes untouched.
    // Adding rotation 1 to a 40 x 100 drawing already at 1 gives rotation 2 and 100 x 40.
    DwgComposeRotation(rotation, rotated);
    if (static_cast<int>(rotation) & 1) {
        std::swap(rotated.w, rotated.h);
        std::swap(virtualExtents.w, virtualExtents.h);
    }
}

void DwgRotatePoint(TDwgRotation rotation, TPointDouble& point, double w, double h)
{
    const int r = static_cast<int>(rotation);
    // An ordinal outside the table leaves the point as it is, while DwgComposeRotation raises.
    if (r < 0 || r > 7)
        return;
    const PointMap& m = RotateTable[r];
    // Both coordinates are copied first, since point.x is overwritten before point.y is computed.
    // With rotation 1, w = 10 and h = 5, the point (2, 3) becomes (3, 10 - 2) = (3, 8).
    const double x = point.x, y = point.y;
    point.x = m.nx.x * x + m.nx.y * y + m.nx.w * w + m.nx.h * h;
    point.y = m.ny.x * x + m.ny.y * y + m.ny.w * w + m.ny.h * h;
}

void DwgComposeRotation(TDwgRotation rotation, TDwgRotated& rotated)
{
    const int a = static_cast<int>(rotation), b = static_cast<int>(rotated.Rotation);
    if (a < 0 || a > 7 || b < 0 || b > 7)
        throw talvex::EParamError(QStringLiteral("DwgComposeRotation"),
                                  QStringLiteral("Rotation=%1, Rotated.Rotation=%2").arg(a).arg(b));
    // The order of the operands matters: turn 1 applied to a drawing at 4 gives 5, but turn 4
    // applied to one at 1 gives 7.
    rotated.Rotation = static_cast<TDwgRotation>(ComposeTable[a][b]);
}

bool PointInRect(int x, int y, const TRectI& rect)
{
    // Right and bottom are exclusive: with Left 0 and Right 10, x from 0 to 9 is inside. An empty
    // rectangle contains no point.
    return rect.Left <= x && x < rect.Right && rect.Top <= y && y < rect.Bottom;
}

} // namespace DwgDraw
