/*
 * Turns a file picked by the user into bytes for a picture field, and shows such a field again.
 * The bytes are classified by signature, and the class decides the path: refusal, storage as they
 * are, or conversion of a DXF through a temporary bitmap. Each step hands back a
 * TMaestro_ImagenLeida whose empty Bytes mean failure, so callers test Ok() before touching the
 * field. The same classifier runs again on display, because metafiles are stored but only drawn as
 * a placeholder.
 */
#include "masters_common/Maestro_Imagen.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/dialogs/DlgFileOpen.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/drawing/DwgDraw.h"
#include "controls/drawing/ImageExt.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_Paths.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/UiHooks.h"
#include "graphics/Opendwgd_DxfModel.h"
#include "platform/base/Exceptions.h"
#include "platform/base/SystemReason.h"
#include "platform/db/Field.h"
#include "store/Datos_Configuracion.h"
#include "store/Global_Carpetas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryFile>

namespace talvex {

namespace {

// A DXF drawing is text: its first group is a comment (999) or the start
// of a section (0, SECTION).
bool esDxf(const QByteArray& bytes)
{
    // Only the first 512 bytes are split, so a big drawing costs no more than a small one.
    QByteArray t = bytes.left(512);
    // A UTF-8 mark would otherwise stick to the first group code and make "0" unequal to "0".
    if (t.startsWith("\xEF\xBB\xBF"))
        t.remove(0, 3);
    QList<QByteArray> lineas;
    for (const QByteArray& l : t.split('\n')) {
        const QByteArray x = l.trimmed();
        // Blank lines are skipped only before the first text; after it a blank line counts as the
        // group's value. For "\r\n  0\r\nSECTION\r\n" the two lines kept are "0" and "SECTION",
        // which is a DXF.
        if (!x.isEmpty() || !lineas.isEmpty())
            lineas << x;
        if (lineas.size() == 2)
            break;
    }
    if (lineas.size() < 2)
        return false;
    return lineas[0] == "999" || (lineas[0] == "0" && lineas[1] == "SECTION");
}

// Past the end a byte reads as 0, so the signature tests can index short or empty input without a
// size check of their own.
quint8 octeto(const QByteArray& b, int i)
{
    return i < b.size() ? quint8(b[i]) : 0;
}

// Shorter than their headers, metafiles are damaged.
qsizetype cabeceraMinima(TMaestro_ClaseImagen clase, const QByteArray& b)
{
    if (clase == mci_Emf)
        return 88;
    // A placeable metafile: 22 bytes before the standard header of 18.
    return octeto(b, 0) == 0xD7 ? 22 + 18 : 18;
}

// The picture that stands for a metafile, which is never drawn here.
QImage marcador(TMaestro_ClaseImagen clase)
{
    QImage img(160, 120, QImage::Format_RGB32);
    img.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter p(&img);
    p.setPen(QColor(0x80, 0x80, 0x80));
    // drawRect puts its right and bottom lines one pixel beyond the rectangle's size, so it is
    // shrunk by one to keep the whole frame inside the 160 x 120 image.
    p.drawRect(img.rect().adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    p.drawText(img.rect(), Qt::AlignCenter,
               clase == mci_Emf ? QStringLiteral("Imagen EMF") : QStringLiteral("Imagen WMF"));
    return img;
}

// A refusal carries the class and the text but leaves Bytes empty, which is what makes Ok() false.
// An empty message means the user has already been told.
TMaestro_ImagenLeida rehusa(TMaestro_ClaseImagen clase, const QString& mensaje)
{
    TMaestro_ImagenLeida r;
    r.Clase = clase;
    r.Mensaje = mensaje;
    return r;
}

// The drawing converted into a bitmap file of its own in the temporary
// folder (made only for this, readable only by the program's user), read
// back and removed whatever happens.
TMaestro_ImagenLeida convierte(const QString& fichero, int ancho, int alto, const QString& carpetaTemp)
{
    // A bitmap over the limit is refused before it is drawn.
    if (ancho <= 0 || alto <= 0 || qint64(ancho) * alto * 4 + 54 > kMaestro_ImagenMaxima)
        return rehusa(mci_Dxf, kMaestro_ImagenDemasiadoGrande);
    // The folder has to exist first: QTemporaryFile creates the file but not the folders above it.
    General::Folder_Force(carpetaTemp);
    const std::unique_ptr<Progress> progreso =
        UiHooks::OpenProgress(QStringLiteral("Por favor espere, convirtiendo dibujo vectorial"), false);
    // The object removes its file when it is destroyed, so each return below cleans up without
    // code of its own. The X's become random characters and .BMP stays at the end.
    QTemporaryFile tmp(QDir(carpetaTemp).filePath(QStringLiteral("TMPXXXXXXXX.BMP")));
    if (!tmp.open())
        return rehusa(mci_Dxf, QStringLiteral("No se puede crear un fichero temporal en ") + carpetaTemp +
                                   QStringLiteral(" (") + FileReason(tmp) + u')');
    // Closing keeps the file and its name; the library then writes to it by that name.
    tmp.close();
    // The library names what it could not read.
    if (!DwgDraw::DwgToBitmapFile(fichero, tmp.fileName(), ancho, alto))
        return rehusa(mci_Dxf, QString());
    // Declared after tmp, so it is destroyed and closed before tmp removes the file, which Windows
    // would not allow while it is open.
    QFile bmp(tmp.fileName());
    if (!bmp.open(QIODevice::ReadOnly))
        return rehusa(mci_Dxf, kMaestro_ImagenDanyada);
    TMaestro_ImagenLeida r;
    r.Clase = mci_Dxf;
    // The size checked before drawing was an estimate; this is the real one. One byte over the
    // limit is enough to tell, and the result must also carry a BMP header.
    const QByteArray bytes = bmp.read(kMaestro_ImagenMaxima + 1);
    if (bytes.size() > kMaestro_ImagenMaxima)
        r.Mensaje = kMaestro_ImagenDemasiadoGrande;
    else if (Maestro_ClaseImagen(bytes) != mci_Bmp)
        r.Mensaje = kMaestro_ImagenDanyada;
    else
        r.Bytes = bytes;
    return r;
}

} // namespace

// Signatures are tried from the most distinctive to the loosest, with the text test for DXF last.
// Bytes that match none give mci_Desconocida.
TMaestro_ClaseImagen Maestro_ClaseImagen(const QByteArray& b)
{
    if (b.startsWith("\x89PNG\r\n\x1A\n"))
        return mci_Png;
    if (b.startsWith("\xFF\xD8\xFF"))
        return mci_Jpeg;
    // File header (14) and the smallest info header (12).
    if (b.startsWith("BM") && b.size() >= 26)
        return mci_Bmp;
    if (b.startsWith("\xD7\xCD\xC6\x9A"))
        return mci_Wmf;
    // A standard metafile: memory or disk type, a header of 9 words, version 1 or 3.
    if ((octeto(b, 0) == 1 || octeto(b, 0) == 2) && octeto(b, 1) == 0 && octeto(b, 2) == 9 && octeto(b, 3) == 0 &&
        octeto(b, 4) == 0 && (octeto(b, 5) == 1 || octeto(b, 5) == 3))
        return mci_Wmf;
    // The length is given because the signature holds zero bytes, at which a plain literal would
    // end. The mark " EMF" at offset 40 tells it from other data starting with 1.
    if (b.startsWith(QByteArray("\x01\x00\x00\x00", 4)) && b.mid(40, 4) == " EMF")
        return mci_Emf;
    if (Opendwgd::IsDwgHeader(b))
        return mci_Dwg;
    if (esDxf(b))
        return mci_Dxf;
    return mci_Desconocida;
}

// The order is also a priority: Maestro_ImagenInicial takes the first extension that has a file.
// The same list, joined with ";", is the filter of the open-file box.
QStringList Maestro_ExtensionesImagen()
{
    return {QStringLiteral(".DWG"), QStringLiteral(".DXF"), QStringLiteral(".PNG"), QStringLiteral(".BMP"),
            QStringLiteral(".JPG"), QStringLiteral(".WMF"), QStringLiteral(".EMF")};
}

QString Maestro_NombreImagen(const QString& Codigo)
{
    QString nombre = General::Str_TrimRight(Codigo);
    // Without a separator both searches give -1, and mid(0) keeps the whole name. "A/12\MESA  "
    // becomes "MESA".
    const qsizetype barra = std::max(nombre.lastIndexOf(QLatin1Char('/')), nombre.lastIndexOf(QLatin1Char('\\')));
    nombre = nombre.mid(barra + 1);
    if (nombre == QLatin1String(".") || nombre == QLatin1String(".."))
        return {};
    return nombre;
}

QString Maestro_ImagenInicial(const QString& Carpeta, const QString& Codigo)
{
    const QString nombre = Maestro_NombreImagen(Codigo);
    if (nombre.isEmpty() || Carpeta.trimmed().isEmpty())
        return {};
    const QStringList ficheros = QDir(Carpeta).entryList(QDir::Files);
    // Extensions are the outer loop, so their order wins over the folder's: with mesa.png and
    // MESA.dxf present, the code MESA gives MESA.dxf.
    for (const QString& ext : Maestro_ExtensionesImagen())
        for (const QString& f : ficheros)
            if (f.compare(nombre + ext, Qt::CaseInsensitive) == 0)
                return f;
    return {};
}

TMaestro_ImagenLeida Maestro_LeeImagen(const QString& Fichero, int Ancho, int Alto, const QString& CarpetaTemp)
{
    QFile f(Fichero);
    // isFile turns away folders and missing paths before the open.
    if (!QFileInfo(Fichero).isFile() || !f.open(QIODevice::ReadOnly))
        return rehusa(mci_Desconocida, QStringLiteral("No se puede leer el fichero ") + Fichero);
    // One more byte than the limit tells a file over it.
    const QByteArray bytes = f.read(kMaestro_ImagenMaxima + 1);
    f.close();
    const TMaestro_ClaseImagen clase = Maestro_ClaseImagen(bytes);
    // The class is settled before the size. A DXF is converted from its path, not from the bytes
    // read here, so the limit applies to its bitmap and not to the drawing.
    switch (clase) {
    case mci_Desconocida: return rehusa(clase, kMaestro_ImagenDesconocida);
    case mci_Dwg: return rehusa(clase, DwgDraw::DwgFormatMessage());
    case mci_Dxf: return convierte(Fichero, Ancho, Alto, CarpetaTemp);
    default: break;
    }
    if (bytes.size() > kMaestro_ImagenMaxima)
        return rehusa(clase, kMaestro_ImagenDemasiadoGrande);
    // Metafiles are not decoded, only measured: an EMF of 80 bytes is refused because its header
    // alone takes 88.
    if (clase == mci_Wmf || clase == mci_Emf) {
        if (bytes.size() < cabeceraMinima(clase, bytes))
            return rehusa(clase, kMaestro_ImagenDanyada);
    } else {
        // Stored only when it reads back as the browse and the form will read it.
        TPicture p;
        // A decoder that throws and one that leaves the picture empty end in the same refusal
        // below.
        try {
            Picture_LoadFromBytes(&p, bytes);
        } catch (const talvex::Exception&) {
            p.Clear();
        }
        if (p.Empty())
            return rehusa(clase, kMaestro_ImagenDanyada);
    }
    TMaestro_ImagenLeida r;
    r.Clase = clase;
    r.Bytes = bytes;
    return r;
}

void Maestro_MuestraImagen(TMyImage* Imagen, const db::TField* Campo)
{
    if (!Imagen)
        return;
    // A missing field or one without data gives empty bytes, which take the picture path below and
    // not the placeholder.
    const QByteArray bytes =
        Campo && GeneralTable::TablaCampo_EsBlobConDatos(Campo) ? Campo->AsBytes() : QByteArray();
    const TMaestro_ClaseImagen clase = Maestro_ClaseImagen(bytes);
    if (clase == mci_Wmf || clase == mci_Emf) {
        Imagen->Picture().SetGraphic(marcador(clase), TPicture::gkBitmap);
    } else {
        // A damaged picture shows nothing rather than a message at every record.
        try {
            Picture_LoadFromBytes(&Imagen->Picture(), bytes);
        } catch (const talvex::Exception&) {
            Imagen->Picture().Clear();
        }
    }
    Imagen->update();
}

bool Maestro_CargaImagen(const QString& Titulo, const QString& Codigo, db::TField* Campo)
{
    if (!Campo)
        return false;
    // The lambda below captures carpeta and fichero by reference, so what the box leaves in them
    // is what gets read afterwards.
    QString carpeta = Global::CarpetaImgAccesorios();
    QString fichero = Maestro_ImagenInicial(carpeta, Codigo);
    const QString extensiones = Maestro_ExtensionesImagen().join(QLatin1Char(';'));
    const bool elegido = Dlg_Run([&] {
        auto form = Form_Create<TDlgFileOpen_Form>(Dlg_Owner());
        form->setWindowTitle(Titulo);
        return DlgFile_RunForm(*form, extensiones, carpeta, fichero, true);
    });
    // A cancelled box, or a name that is no file, ends without a message and with the field
    // untouched.
    if (!elegido || !QFileInfo(fichero).isFile())
        return false;
    const auto* cfg = Datos_Configuracion::Configuracion.get();
    // Without a configuration, or with a size of zero or less, a DXF becomes 400 x 300: 400 * 300
    // * 4 + 54 = 480054 bytes, well under the limit.
    const int ancho = cfg && cfg->Conversion_Dwg_W > 0 ? cfg->Conversion_Dwg_W : 400;
    const int alto = cfg && cfg->Conversion_Dwg_H > 0 ? cfg->Conversion_Dwg_H : 300;
    const TMaestro_ImagenLeida leida = Maestro_LeeImagen(fichero, ancho, alto, Global::CarpetaTemp());
    if (!leida.Ok()) {
        if (!leida.Mensaje.isEmpty())
            General::Msg_Error(leida.Mensaje);
        return false;
    }
    // The field is touched only here, after every check; posting the record is left to the caller.
    Campo->SetAsBytes(leida.Bytes);
    return true;
}

} // namespace talvex
