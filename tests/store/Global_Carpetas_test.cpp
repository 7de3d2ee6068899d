/*
 * Checks the program's folder paths, the normalised document numbers and journal keys, time
 * stamps, file names, the upgrade parameter and the drawing record kept in a blob field. The
 * folder tests make a temporary directory the program's folder, and every expected path is built
 * from it. The record tests use a dataset with a single row, filled either by InfoDibujo_Guarda or
 * with bytes laid out by hand, and read it back with InfoDibujo_Lee. The program folder and the
 * configuration are shared state, so the tests that change them put them back.
 */
#include "store/Global_Carpetas.h"

#include "foundation/formatos/FileBinary.h"
#include "foundation/general/General_Dates.h"
#include "foundation/general/General_Paths.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "store/Datos_Configuracion.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>

#include <gtest/gtest.h>

#include <limits>

using namespace talvex;
using namespace talvex::Global;

namespace {

class Carpetas : public ::testing::Test {
protected:
    void SetUp() override { General::Folder_SetExe(dir.path()); }
    void TearDown() override { General::Folder_SetExe({}); }
    // The trailing slash is part of the contract: the folder functions return paths to which a
    // file name can be appended directly.
    QString raiz() const { return QDir(dir.path()).absolutePath() + u'/'; }
    // Each test gets its own directory, deleted together with the fixture.
    QTemporaryDir dir;
};

class DibInfo : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.FieldDefs().Add("CODIGO", db::ftString, 13);
        t.FieldDefs().Add("DIBINFO", db::ftBlob);
        t.CreateDataSet();
        // The row is posted without values so that later calls have a current record to Edit.
        t.Append();
        t.Post();
    }
    void pon(const QByteArray& bytes)
    {
        t.Edit();
        t.FieldByName("DIBINFO")->SetAsBytes(bytes);
        t.Post();
    }
    // Builds the record field by field: four doubles (32 bytes), one byte for the rotation and six
    // more doubles (48 bytes), 81 in all. The parameters are the original width, the virtual x and
    // the virtual width, the values that the damaged records vary.
    static QByteArray registro(double ow, double vx, double vw)
    {
        TFileBinary f;
        for (double v : {1.5, -2.0, ow, 20.0})
            f.Write_Double(v);
        f.Write_Shortint(3);
        for (double v : {30.0, 40.0, vx, 0.0, vw, 60.0})
            f.Write_Double(v);
        QByteArray b;
        f.SaveTo_Bytes(b);
        return b;
    }
    db::TClientDataSet t{"Perfiles"};
};

} // namespace

TEST_F(Carpetas, FoldersOfTheProgram)
{
    EXPECT_EQ(CarpetaPrograma(), raiz());
    EXPECT_EQ(CarpetaDatos(), raiz());
    EXPECT_EQ(CarpetaListados(), raiz() + QStringLiteral("Listados/"));
    EXPECT_EQ(CarpetaLogs(), raiz() + QStringLiteral("Logs/"));
    EXPECT_EQ(CarpetaTemp(), raiz() + QStringLiteral("Temp/"));
    EXPECT_EQ(CarpetaActualizaciones(), raiz() + QStringLiteral("Actualizaciones/"));

    auto& cfg = *Datos_Configuracion::Configuracion;
    // The configuration outlives this test, so the folder is saved here and restored at the end.
    const QString antes = cfg.Folder_DibPerfiles;
    EXPECT_EQ(CarpetaImgLogos(), raiz()); // ".\"
    // A path starting with ".\" hangs from the program folder. The result has forward slashes and
    // a closing one, even though the setting has neither.
    cfg.Folder_DibPerfiles = QStringLiteral(".\\Dibujos\\Perfiles");
    EXPECT_EQ(CarpetaDibPerfiles(), raiz() + QStringLiteral("Dibujos/Perfiles/"));
    cfg.Folder_DibPerfiles = QString();
    EXPECT_EQ(CarpetaDibPerfiles(), raiz());
    cfg.Folder_DibPerfiles = antes;
}

TEST_F(Carpetas, TemporaryDrawingFileIsReserved)
{
    QString a, b;
    FicheroTemporalDwg(a);
    // The first file is still unused when the second name is asked for. The names differ because
    // each call leaves an empty file behind that reserves its name.
    FicheroTemporalDwg(b);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    const QFileInfo fi(a);
    EXPECT_TRUE(fi.exists());
    EXPECT_EQ(fi.size(), 0);
    EXPECT_EQ(fi.absolutePath() + u'/', CarpetaTemp());
    EXPECT_TRUE(fi.fileName().startsWith(QStringLiteral("TMP_")));
    EXPECT_TRUE(fi.fileName().endsWith(QStringLiteral(".DWG")));
    // "TMP_" and ".DWG" take 8 of the 16 characters, which leaves 8 for the part that varies.
    EXPECT_EQ(fi.fileName().size(), 16);
}

TEST(GlobalDocumentKeys, NumberNormalised)
{
    struct Caso {
        const char* entrada;
        bool ok;
        const char* salida;
    };
    // The text is rewritten even when it is refused, so the output is checked in both cases. The
    // year must be typed with four digits: "12/45" becomes "0012/00045" but is refused, while
    // "0012/45" is accepted. The number is judged by its value, so the seven digits of "0000045"
    // still fit in five.
    for (const Caso& c : {Caso{"2012/45", true, "2012/00045"}, Caso{" 2012 / 00045 ", true, "2012/00045"},
                          Caso{"12/45", false, "0012/00045"}, Caso{"sin barra", false, "0000/00000"},
                          Caso{"2012/", false, "2012/00000"}, Caso{"2012/4a", false, "2012/00000"},
                          // Too wide: refused and left as it was, never asterisks.
                          Caso{"2012/123456", false, "2012/123456"}, Caso{"20123/1", false, "20123/1"},
                          Caso{"2012/-5", false, "2012/-5"},
                          // However many digits: a value beyond an integer is
                          // not read as 0 ("2012/00000").
                          Caso{"2012/99999999999", false, "2012/99999999999"},
                          Caso{"99999999999/1", false, "99999999999/1"},
                          Caso{"2012/0000045", true, "2012/00045"}, Caso{"0012/45", true, "0012/00045"}}) {
        QString n = QString::fromUtf8(c.entrada);
        EXPECT_EQ(NumeroDocumento_Normaliza(n), c.ok) << c.entrada;
        EXPECT_EQ(n, QString::fromUtf8(c.salida)) << c.entrada;
    }
}

TEST(GlobalDocumentKeys, JournalKeys)
{
    const QString n = QStringLiteral("2012/00045");
    // The number takes exactly 10 characters in a key, filled with spaces or cut, so that whatever
    // follows starts at a fixed position.
    EXPECT_EQ(Diario_ClaveNumero(QStringLiteral("2012/1")), QStringLiteral("2012/1    "));
    EXPECT_EQ(Diario_ClaveNumero(QStringLiteral("2012/000450")), n);
    EXPECT_EQ(Diario_ClaveCabecera(n, 3, Datos::dd_Pedidos), n);
    // Of the two kinds of document tried here, only dd_Presupuestos puts the version in the key,
    // right-aligned in two characters. 100 does not fit and becomes "**".
    EXPECT_EQ(Diario_ClaveCabecera(n, 3, Datos::dd_Presupuestos), n + QStringLiteral(" 3"));
    EXPECT_EQ(Diario_ClaveCabecera(n, 0, Datos::dd_Presupuestos), n + QStringLiteral(" 0"));
    EXPECT_EQ(Diario_ClaveCabecera(n, 100, Datos::dd_Presupuestos), n + QStringLiteral("**"));
    // The line number takes four characters, so 17 is written as "  17" after the version, or
    // straight after the number when the key has no version.
    EXPECT_EQ(Diario_ClaveLinea(n, 2, 17, Datos::dd_Presupuestos), n + QStringLiteral(" 2  17"));
    EXPECT_EQ(Diario_ClaveLinea(n, 2, 17, Datos::dd_Facturas), n + QStringLiteral("  17"));
    EXPECT_EQ(Diario_NumeroYVersion(n, 0), n);
    EXPECT_EQ(Diario_NumeroYVersion(n, 2), n + QStringLiteral(".2"));
}

TEST(GlobalStamps, StampsAndTheirText)
{
    QString s = QStringLiteral("x");
    // A zero date means "no date" and empties the text instead of stamping the calendar's origin.
    FechaHoraASello(0, s);
    EXPECT_EQ(s, QString());
    FechaHoraASello(General::DateTime_FromQDateTime(QDateTime(QDate(2024, 2, 9), QTime(7, 5, 3))), s);
    EXPECT_EQ(s, QStringLiteral("20240209070503"));
    QString t;
    SelloATexto(s, t);
    EXPECT_EQ(t, QStringLiteral("09/02/2024 07:05:03"));
    SelloATexto(QString(), t);
    EXPECT_EQ(t, QString());
    SelloATexto(QStringLiteral("2024"), t);
    // The stamp is cut by position without checking its length, so a short one leaves the
    // separators with nothing between them.
    EXPECT_EQ(t, QStringLiteral("//2024 ::"));
}

TEST(GlobalFileNames, SafeNamesStayInTheirFolder)
{
    struct Caso {
        const char* texto;
        char caracter;
        const char* salida;
    };
    // Dots, slashes and the other reserved characters are replaced one by one, so "..\..\" turns
    // into six dashes, while control characters are dropped. If the replacement asked for is
    // itself a dot or a slash, "_" is used instead.
    for (const Caso& c : {Caso{"2012/00045.2", '-', "2012-00045-2"}, Caso{"a.b", '.', "a_b"},
                          Caso{"..\\..\\etc/passwd", '-', "------etc-passwd"}, Caso{"A:*?\"<>|", '_', "A_______"},
                          Caso{"lin\r\nea\t\x01", '-', "linea"}, Caso{"x/y", '/', "x_y"}, Caso{"Cliente Ñ", '-', "Cliente Ñ"}}) {
        QString r;
        NombreFicheroValido(QString::fromUtf8(c.texto), QLatin1Char(c.caracter), r);
        EXPECT_EQ(r, QString::fromUtf8(c.salida)) << c.texto;
        EXPECT_FALSE(r.contains(u'/'));
        EXPECT_FALSE(r.contains(QStringLiteral("..")));
    }
}

TEST(GlobalUpgradeParameter, OnlyActualizarAlone)
{
    EXPECT_TRUE(ParametroActualizar(QStringList{QStringLiteral("actualizar")}));
    EXPECT_TRUE(ParametroActualizar(QStringList{QStringLiteral("ACTUALIZAR")}));
    EXPECT_FALSE(ParametroActualizar(QStringList{QStringLiteral("ACTUALIZAR"), QStringLiteral("X")}));
    EXPECT_FALSE(ParametroActualizar(QStringList{QStringLiteral("OTRO")}));
    EXPECT_FALSE(ParametroActualizar(QStringList{}));
}

TEST_F(DibInfo, RecordOf81BytesRoundTrips)
{
    TInfoDibujo a;
    a.OriginalExtents = {1.5, -2, 10, 20};
    a.Rotated = {drInvert90, 30, 40};
    a.VirtualExtents = {0, 0, 1000, 0};
    t.Edit();
    // The dataset is already in edit mode and the caller posts afterwards; InfoDibujo_Guarda only
    // fills the field.
    ASSERT_TRUE(InfoDibujo_Guarda(a, &t));
    t.Post();
    const QByteArray b = t.FieldByName("DIBINFO")->AsBytes();
    ASSERT_EQ(b.size(), kInfoDibujo_Bytes);
    // The rotation follows the four doubles of the original extents, at offset 32.
    EXPECT_EQ(b[32], char(drInvert90));
    double w = 0;
    // The rotated width starts at offset 33, which is not aligned for a double, so it is copied
    // out instead of read through a cast pointer.
    std::memcpy(&w, b.constData() + 33, 8);
    EXPECT_EQ(w, 30);

    TInfoDibujo c;
    EXPECT_TRUE(InfoDibujo_Lee(c, &t));
    EXPECT_EQ(c.OriginalExtents.y, -2);
    EXPECT_EQ(c.Rotated.Rotation, drInvert90);
    EXPECT_EQ(c.Rotated.h, 40);
    EXPECT_EQ(c.VirtualExtents.w, 1000);
    InfoDibujo_SinEfecto(c);
    EXPECT_EQ(c.VirtualExtents.w, 1000);
}

TEST_F(DibInfo, DamagedRecordsAreRefused)
{
    TInfoDibujo i;
    pon(registro(10, 0, 50));
    EXPECT_TRUE(InfoDibujo_Lee(i, &t));
    // One byte short of the full 81.
    pon(registro(10, 0, 50).left(80));
    EXPECT_FALSE(InfoDibujo_Lee(i, &t));
    pon(registro(10, 0.5, 50));
    EXPECT_FALSE(InfoDibujo_Lee(i, &t));
    EXPECT_EQ(i.Rotated.w, 30); // values read before the fault stay
    pon(registro(1000.5, 0, 50));
    EXPECT_FALSE(InfoDibujo_Lee(i, &t));
    pon(registro(std::nan(""), 0, 50));
    EXPECT_FALSE(InfoDibujo_Lee(i, &t));
    // An original width of 0 and a virtual width of exactly 1000 are both still accepted.
    pon(registro(0, 0, 1000));
    EXPECT_TRUE(InfoDibujo_Lee(i, &t));
    // The origin: any number, but a number.
    for (const double origen : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        QByteArray b = registro(10, 0, 50);
        // registro always writes 1.5 as the original x, the first 8 bytes, so the bad value is
        // patched in afterwards.
        std::memcpy(b.data(), &origen, 8);
        pon(b);
        EXPECT_FALSE(InfoDibujo_Lee(i, &t)) << origen;
    }
    pon(QByteArray());
    EXPECT_FALSE(InfoDibujo_Lee(i, &t));

    // Without a DIBINFO field both functions return false rather than raise an exception.
    db::TClientDataSet sinCampo;
    sinCampo.FieldDefs().Add("CODIGO", db::ftString, 13);
    sinCampo.CreateDataSet();
    EXPECT_FALSE(InfoDibujo_Lee(i, &sinCampo));
    EXPECT_FALSE(InfoDibujo_Guarda(i, &sinCampo));
    EXPECT_FALSE(InfoDibujo_Lee(i, nullptr));
}
