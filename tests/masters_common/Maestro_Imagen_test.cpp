// The picture of an article: a file is told by its bytes, stored only when
// it is the picture it claims to be and within 8 MB, a DXF drawing is
// converted in a temporary file that never stays, and the code names a
// picture only by its file-name part.
#include "../controls/drawing/DwgTest_helpers.h"
#include "controls/drawing/ImageExt.h"
#include "foundation/tablas/GeneralTable.h"
#include "masters_common/Maestro_Imagen.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

using namespace talvex;

namespace {

QByteArray codifica(const char* formato, int w = 24, int h = 16)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(Qt::darkGreen));
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, formato);
    return b;
}

// A placeable metafile header (22 bytes) and a standard one (18) with no records.
QByteArray wmf()
{
    QByteArray b("\xD7\xCD\xC6\x9A", 4);
    b.append(QByteArray(18, '\0'));
    b.append(QByteArray("\x01\x00\x09\x00\x00\x03", 6));
    b.append(QByteArray(12, '\0'));
    return b;
}

QByteArray emf()
{
    QByteArray b("\x01\x00\x00\x00", 4);
    b.append(QByteArray(36, '\0'));
    b.append(" EMF");
    b.append(QByteArray(60, '\0'));
    return b;
}

std::string rectangulo400x300()
{
    return dwgtest::Dxf().rect(0, 0, 400, 300).text();
}

// TMP*.BMP files left in a folder.
QStringList temporales(const QString& carpeta)
{
    return QDir(carpeta).entryList({QStringLiteral("TMP*")}, QDir::Files);
}

} // namespace

TEST(MaestroImagen, KindsAreToldByTheirBytesNotTheirNames)
{
    const struct {
        const char* nombre;
        QByteArray bytes;
        TMaestro_ClaseImagen clase;
    } casos[] = {
        {"png", codifica("PNG"), mci_Png},
        {"jpeg", codifica("JPEG"), mci_Jpeg},
        {"bmp", codifica("BMP"), mci_Bmp},
        {"wmf colocable", wmf(), mci_Wmf},
        {"wmf normal", QByteArray("\x01\x00\x09\x00\x00\x03\x00\x00", 8), mci_Wmf},
        {"emf", emf(), mci_Emf},
        {"dxf", QByteArray::fromStdString(rectangulo400x300()), mci_Dxf},
        {"dxf con sangría y líneas en blanco", QByteArray("\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"), mci_Dxf},
        {"dxf con comentario", QByteArray("999\nhecho a mano\n0\nSECTION\n"), mci_Dxf},
        {"dwg", QByteArray("AC1018") + QByteArray(64, 'x'), mci_Dwg},
        {"texto", QByteArray("hola, mundo"), mci_Desconocida},
        {"vacío", QByteArray(), mci_Desconocida},
        // "BM" alone is no bitmap; a section that is not the first group is no DXF.
        {"BM corto", QByteArray("BM1234"), mci_Desconocida},
        {"no dxf", QByteArray("SECTION\n0\n"), mci_Desconocida},
        {"emf sin firma", QByteArray("\x01\x00\x00\x00", 4) + QByteArray(60, 'z'), mci_Desconocida},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Maestro_ClaseImagen(c.bytes), c.clase) << c.nombre;
}

TEST(MaestroImagen, TheCodeNamesAPictureOnlyByItsFileNamePart)
{
    const struct {
        const char* codigo;
        const char* nombre;
    } nombres[] = {
        {"BIS-PR   ", "BIS-PR"}, {"../BIS-PR", "BIS-PR"}, {"a/b\\c", "c"}, {"..", ""},
        {"x/..", ""},           {".", ""},               {"   ", ""},     {"sub/", ""},
    };
    for (const auto& n : nombres)
        EXPECT_EQ(Maestro_NombreImagen(QString::fromUtf8(n.codigo)), QString::fromUtf8(n.nombre)) << n.codigo;

    QTemporaryDir raiz;
    QDir(raiz.path()).mkpath(QStringLiteral("imagenes/sub"));
    const QString carpeta = raiz.filePath(QStringLiteral("imagenes"));
    for (const char* f : {"imagenes/bis-pr.png", "imagenes/BIS-PR.dxf", "imagenes/BIS-PR", "imagenes/sub/X.PNG",
                          "FUERA.PNG", "imagenes/MAN-PR.emf", "imagenes/MAN-PR.JPG"}) {
        QFile a(raiz.filePath(QString::fromUtf8(f)));
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    }
    const struct {
        const char* codigo;
        const char* fichero;
    } casos[] = {
        // By the extensions' order (the drawing first), letter case ignored;
        // a file without extension is not the code's picture.
        {"BIS-PR", "BIS-PR.dxf"},
        {"MAN-PR", "MAN-PR.JPG"},
        {"ESC-H", ""},
        // Never another folder: the name part is looked for in this one.
        {"sub/X", ""},
        {"../FUERA", ""},
        {"../imagenes/BIS-PR", "BIS-PR.dxf"},
        {"..", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Maestro_ImagenInicial(carpeta, QString::fromUtf8(c.codigo)), QString::fromUtf8(c.fichero))
            << c.codigo;
    EXPECT_EQ(Maestro_ImagenInicial(QString(), QStringLiteral("BIS-PR")), QString());
}

TEST(MaestroImagen, AFileIsStoredOnlyAsThePictureItIsAndWithinEightMegabytes)
{
    QTemporaryDir dir;
    const QByteArray png = codifica("PNG");
    // A picture with spare bytes after its end reads back: the limit is on the file.
    QByteArray pngMaximo = png;
    pngMaximo.append(QByteArray(int(kMaestro_ImagenMaxima) - png.size(), '\0'));
    const QByteArray pngDemasiado = pngMaximo + QByteArray(1, '\0');
    const struct {
        const char* nombre;
        QByteArray bytes;
        TMaestro_ClaseImagen clase;
        bool guardada;
        QString mensaje;
    } casos[] = {
        {"a.png", png, mci_Png, true, {}},
        {"a.jpg", codifica("JPEG"), mci_Jpeg, true, {}},
        {"a.bmp", codifica("BMP"), mci_Bmp, true, {}},
        {"a.wmf", wmf(), mci_Wmf, true, {}},
        {"a.emf", emf(), mci_Emf, true, {}},
        // The content decides, not the name.
        {"jpeg.png", codifica("JPEG"), mci_Jpeg, true, {}},
        {"maximo.png", pngMaximo, mci_Png, true, {}},
        {"demasiado.png", pngDemasiado, mci_Png, false, kMaestro_ImagenDemasiadoGrande},
        {"dañada.png", png.left(40), mci_Png, false, kMaestro_ImagenDanyada},
        {"dañada.bmp", codifica("BMP").left(30), mci_Bmp, false, kMaestro_ImagenDanyada},
        {"corta.wmf", wmf().left(30), mci_Wmf, false, kMaestro_ImagenDanyada},
        {"corta.emf", emf().left(60), mci_Emf, false, kMaestro_ImagenDanyada},
        {"a.dwg", QByteArray("AC1018") + QByteArray(64, 'x'), mci_Dwg, false, DwgDraw::DwgFormatMessage()},
        {"notas.png", QByteArray("no soy una imagen"), mci_Desconocida, false, kMaestro_ImagenDesconocida},
    };
    for (const auto& c : casos) {
        const QString fichero = dwgtest::writeFile(dir, QString::fromUtf8(c.nombre), c.bytes);
        const TMaestro_ImagenLeida r = Maestro_LeeImagen(fichero, 400, 300, dir.filePath(QStringLiteral("Temp")));
        EXPECT_EQ(r.Clase, c.clase) << c.nombre;
        EXPECT_EQ(r.Ok(), c.guardada) << c.nombre;
        EXPECT_EQ(r.Mensaje, c.mensaje) << c.nombre;
        if (c.guardada) {
            // Stored as it is.
            EXPECT_EQ(r.Bytes, c.bytes) << c.nombre;
        }
    }
    const TMaestro_ImagenLeida falta = Maestro_LeeImagen(dir.filePath(QStringLiteral("no-esta.png")), 400, 300, dir.path());
    EXPECT_FALSE(falta.Ok());
    EXPECT_TRUE(falta.Mensaje.startsWith(QStringLiteral("No se puede leer el fichero")));
    // A folder is no file.
    EXPECT_FALSE(Maestro_LeeImagen(dir.path(), 400, 300, dir.path()).Ok());
}

TEST(MaestroImagen, ADxfBecomesABitmapInATemporaryFileThatNeverStays)
{
    QTemporaryDir dir;
    dwgtest::DialogScope dialogos;
    // The temporary folder is made when missing.
    const QString temp = dir.filePath(QStringLiteral("Temp"));
    const QString dxf = dwgtest::writeFile(dir, QStringLiteral("DIBUJO.DXF"), rectangulo400x300());
    const TMaestro_ImagenLeida r = Maestro_LeeImagen(dxf, 400, 300, temp);
    ASSERT_TRUE(r.Ok()) << r.Mensaje.toStdString();
    EXPECT_EQ(r.Clase, mci_Dxf);
    EXPECT_EQ(Maestro_ClaseImagen(r.Bytes), mci_Bmp);
    // The drawing's proportions are the bitmap's: all of 400 x 300.
    EXPECT_EQ(QImage::fromData(r.Bytes, "BMP").size(), QSize(400, 300));
    EXPECT_TRUE(QDir(temp).exists());
    EXPECT_TRUE(temporales(temp).isEmpty());

    // A damaged drawing: the library says why; nothing is stored, nothing stays.
    const QString rota = dwgtest::writeFile(dir, QStringLiteral("ROTO.DXF"), std::string("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nxx\n"));
    const TMaestro_ImagenLeida mal = Maestro_LeeImagen(rota, 400, 300, temp);
    EXPECT_FALSE(mal.Ok());
    EXPECT_TRUE(mal.Mensaje.isEmpty());
    EXPECT_EQ(dialogos.runner->messages, QStringList{QStringLiteral("Error crítico AD2 de datos incorrectos")});
    EXPECT_TRUE(temporales(temp).isEmpty());

    // A conversion size whose bitmap would pass 8 MB is refused before drawing.
    const TMaestro_ImagenLeida grande = Maestro_LeeImagen(dxf, 4000, 3000, temp);
    EXPECT_FALSE(grande.Ok());
    EXPECT_EQ(grande.Mensaje, kMaestro_ImagenDemasiadoGrande);
    EXPECT_TRUE(temporales(temp).isEmpty());
}

TEST(MaestroImagen, MetafilesShowAPlaceholderDamagedPicturesNothing)
{
    db::TClientDataSet ds{"ARTICULOS"};
    GeneralTable::ClientDataset_Initialize(&ds, {"IMG; Blob; 0"});
    ds.Append();
    db::TField* img = ds.FieldByName(QStringLiteral("IMG"));
    TMyImage imagen;
    img->SetAsBytes(codifica("PNG", 30, 20));
    Maestro_MuestraImagen(&imagen, img);
    EXPECT_EQ(imagen.Picture().Width(), 30);
    img->SetAsBytes(emf());
    Maestro_MuestraImagen(&imagen, img);
    ASSERT_FALSE(imagen.Picture().Empty());
    EXPECT_EQ(imagen.Picture().Width(), 160);
    img->SetAsBytes(codifica("PNG").left(40));
    Maestro_MuestraImagen(&imagen, img);
    EXPECT_TRUE(imagen.Picture().Empty());
    img->Clear();
    Maestro_MuestraImagen(&imagen, img);
    EXPECT_TRUE(imagen.Picture().Empty());
    Maestro_MuestraImagen(&imagen, nullptr);
    EXPECT_TRUE(imagen.Picture().Empty());
}
