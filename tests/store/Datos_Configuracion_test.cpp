/*
 * Checks a configuration object against its two stores. Sizes, folders, the PrintBmp switch and
 * the structure colours go to an INI file; the company flag and the colour and grey print palettes
 * go to an XML document in a blob field. A load first returns its group of values to the defaults
 * and then applies what the source holds, so missing, damaged or non-numeric entries end as
 * defaults. The tests therefore spoil values before loading and look for them to be reset. The
 * black and white print palette is in neither store.
 */
#include "store/Datos_Configuracion.h"

#include "foundation/formatos/FileIni.h"
#include "foundation/formatos/FileXml.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Datos_Configuracion;

namespace {

// Writes the bytes as given, with no line-end translation. The file is closed when f goes out of
// scope, before the caller loads it. A failed open ends only this helper, not the calling test.
void escribe(const QString& nombre, const QByteArray& texto)
{
    QFile f(nombre);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

// An in-memory table with one stored record: CONFIGURAC takes the document, and CODIGO serves as a
// field of the wrong type.
class ConfigBlob : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.FieldDefs().Add("CODIGO", db::ftString, 4);
        t.FieldDefs().Add("CONFIGURAC", db::ftBlob);
        t.CreateDataSet();
        t.Append();
        t.Post();
    }
    db::TField* blob() { return t.FieldByName("CONFIGURAC"); }
    // Stores the bytes through a complete Edit and Post, so a load that follows reads a posted
    // value.
    void pon(const QByteArray& bytes)
    {
        t.Edit();
        blob()->SetAsBytes(bytes);
        t.Post();
    }
    db::TClientDataSet t{"Configur"};
};

// Samples values from the groups kept in the INI file. It is used on new objects and again after
// failed loads, where one leftover value would break it.
void esperaDefectosIni(const TDatos_Configuracion& c)
{
    EXPECT_EQ(c.Previsual_Articulo_W, 400);
    EXPECT_EQ(c.Previsual_Estructura_H, 300);
    EXPECT_EQ(c.PrintBmp_HojaTaller_W, 2000);
    EXPECT_EQ(c.PrintBmp_HojaTaller_H, 1000);
    EXPECT_FALSE(c.PrintBmp);
    EXPECT_EQ(c.Folder_DibPerfiles, QStringLiteral(".\\"));
    EXPECT_EQ(c.Colores_EstructuraPan_Get(Datos::deco_Cerco), 0x000000FF);
    EXPECT_EQ(c.Colores_EstructuraImp_Get(Datos::deco_Vidrio), 0x00FFFF00);
}

} // namespace

TEST(DatosConfiguracion, DefaultsAndIndexedAccess)
{
    TDatos_Configuracion c;
    esperaDefectosIni(c);
    EXPECT_EQ(c.Colores_ImpresoColor_Get(Datos::dicc_EtiquetaResCabeceraOsc), 0x000000C8);
    EXPECT_EQ(c.Colores_ImpresoGris_Get(Datos::dicc_EtiquetaCabeceraOsc), 0x00616161);
    EXPECT_EQ(c.Colores_ImpresoBN_Get(Datos::dicc_TextoGrupo), 0x00000000);
    // Indexes outside the palette, and the unknown entry, read as 0 instead of failing.
    EXPECT_EQ(c.Colores_ImpresoBN_Get(Datos::dicc_Unknow), 0);
    EXPECT_EQ(c.Colores_ImpresoColor_Get(99), 0);
    c.Colores_ImpresoColor_Set(99, 5); // ignored
    // Writes outside the palette on either side must do nothing, so callers may pass an unchecked
    // index.
    c.Colores_ImpresoColor_Set(-1, 5);
    // The INI key is spelled with "j" while the constant has "g". Changing the key would lose this
    // colour from files already written.
    EXPECT_EQ(ClaveIniColorEstructura(Datos::deco_RecogeVierte), QStringLiteral("RecojeVierte"));
    EXPECT_EQ(ClaveXmlColorImpreso(Datos::dicc_LineasAtenuColumnas), QStringLiteral("LineasAtenuColumnas"));
    EXPECT_EQ(ClaveXmlColorImpreso(Datos::dicc_Fondo), QStringLiteral("Fondo"));
}

TEST(DatosConfiguracion, IniRoundTripWithSectionsAndSpellingKept)
{
    QTemporaryDir dir;
    const QString nombre = dir.filePath(QStringLiteral("TALVEX.INI"));
    TDatos_Configuracion a;
    a.Previsual_Articulo_W = 640;
    a.PrintBmp_UsoInterno_H = 777;
    a.PrintBmp = true;
    a.Folder_ImgLogos = QStringLiteral("C:\\Logos\\Año");
    a.Folder_GestionKorva = QStringLiteral("..\\Gestion");
    a.Colores_EstructuraImp_Set(Datos::deco_RecogeVierte, 0x00123456);
    a.Colores_EstructuraPan_Set(Datos::deco_Lineas, 0x00ABCDEF);
    // Blanks around the file name are dropped: the file is read back below under the bare name.
    a.SaveTo_IniFile(QStringLiteral("  ") + nombre + QStringLiteral(" "));

    TFileIni ini;
    ini.SetTextFormat(ftf_Ansi8);
    ini.LoadFrom_File(nombre, false);
    // Sections and keys are found whatever their case, and a true switch is written as "SI".
    EXPECT_EQ(ini.GetValue_String(QStringLiteral("VARIOS"), QStringLiteral("PRINTBMP")), QStringLiteral("SI"));
    // Colours are stored as decimal numbers: 0x00123456 is written as 1193046. "Colores 2" holds
    // the print palette and "Colores 1" the screen one.
    EXPECT_EQ(ini.GetValue_String(QStringLiteral("Colores 2"), QStringLiteral("RecojeVierte")),
              QString::number(0x00123456));
    // A folder that was never changed is written too, with its default.
    EXPECT_EQ(ini.GetValue_String(QStringLiteral("Carpetas"), QStringLiteral("DibPerf")), QStringLiteral(".\\"));
    EXPECT_EQ(ini.GetValue_String(QStringLiteral("Varios"), QStringLiteral("PrintBmpUsoInternoY")),
              QStringLiteral("777"));

    // A new object, so what it holds after the load can come only from the file or the defaults.
    TDatos_Configuracion b;
    b.LoadFrom_IniFile(nombre);
    EXPECT_EQ(b.Previsual_Articulo_W, 640);
    EXPECT_EQ(b.PrintBmp_UsoInterno_H, 777);
    EXPECT_TRUE(b.PrintBmp);
    EXPECT_EQ(b.Folder_ImgLogos, QStringLiteral("C:\\Logos\\Año"));
    EXPECT_EQ(b.Folder_GestionKorva, QStringLiteral("..\\Gestion"));
    EXPECT_EQ(b.Colores_EstructuraImp_Get(Datos::deco_RecogeVierte), 0x00123456);
    EXPECT_EQ(b.Colores_EstructuraPan_Get(Datos::deco_Lineas), 0x00ABCDEF);
    EXPECT_EQ(b.Colores_EstructuraPan_Get(Datos::deco_Cerco), 0x000000FF);
}

TEST(DatosConfiguracion, OlderIniKeepsDefaultsForMissingKeys)
{
    QTemporaryDir dir;
    const QString nombre = dir.filePath(QStringLiteral("TALVEX.INI"));
    // Section and key names differ in case from those the program writes. In the size keys X
    // stands for the width and Y for the height, so "previsualarticuloy" sets
    // Previsual_Articulo_H.
    escribe(nombre, "[varios]\r\nprevisualarticuloy=250\r\nPrintBmp=si\r\nPrintBmpHojaTallerX=abc\r\n"
                    "[COLORES 1]\r\ncerco=255\r\n");
    TDatos_Configuracion c;
    c.Previsual_Articulo_W = 1; // reset by the load
    c.LoadFrom_IniFile(nombre);
    EXPECT_EQ(c.Previsual_Articulo_H, 250);
    EXPECT_TRUE(c.PrintBmp);
    EXPECT_EQ(c.Previsual_Articulo_W, 400);
    EXPECT_EQ(c.PrintBmp_HojaTaller_W, 2000); // not a number: default kept
    EXPECT_EQ(c.Colores_EstructuraPan_Get(Datos::deco_Cerco), 255);
    EXPECT_EQ(c.Colores_EstructuraPan_Get(Datos::deco_Fondo), 0x00FFFFFF);
    // The file has no "Colores 2" section at all, and that whole palette stays at its defaults.
    EXPECT_EQ(c.Colores_EstructuraImp_Get(Datos::deco_Vidrio), 0x00FFFF00);
    EXPECT_EQ(c.Folder_ImgAccesorios, QStringLiteral(".\\"));
}

TEST(DatosConfiguracion, MissingOrUnreadableIniGivesDefaults)
{
    QTemporaryDir dir;
    TDatos_Configuracion c;
    c.Previsual_Articulo_W = 5;
    c.LoadFrom_IniFile(dir.filePath(QStringLiteral("NOEXISTE.INI")));
    esperaDefectosIni(c);
    const QString basura = dir.filePath(QStringLiteral("BASURA.INI"));
    // The length is given because the first byte is zero: without it the array would end there and
    // the file would be empty.
    escribe(basura, QByteArray("\x00\xff\xfe garbage \x01\x02", 15));
    c.Previsual_Articulo_W = 5;
    c.LoadFrom_IniFile(basura);
    esperaDefectosIni(c);
    // A name made only of blanks counts as no file and also gives the defaults.
    c.LoadFrom_IniFile(QStringLiteral("   "));
    esperaDefectosIni(c);
    c.SaveTo_IniFile(dir.filePath(QStringLiteral("no/such/folder/T.INI"))); // swallowed
}

TEST_F(ConfigBlob, DocumentRoundTrip)
{
    TDatos_Configuracion a;
    a.Empresa_NifEnPresupYPedido = true;
    a.Colores_ImpresoColor_Set(Datos::dicc_Texto, 0x00010203);
    a.Colores_ImpresoGris_Set(Datos::dicc_LineasAtenuColumnas, 0x00404040);
    a.Colores_ImpresoBN_Set(Datos::dicc_Texto, 0x00FF00FF); // never stored
    // SaveTo_BlobField only sets the field; the caller must open the edit and post it.
    t.Edit();
    a.SaveTo_BlobField(blob());
    t.Post();

    TFileXml xml;
    xml.LoadFrom_BlobField(blob());
    ASSERT_TRUE(xml.GetKey(QStringLiteral("Document")));
    EXPECT_EQ(xml.GetKeyAttribute_String(QStringLiteral("Document"), QStringLiteral("NombreDocumento")),
              QStringLiteral("TalvexCfg"));
    // Colours are decimal here as well: 0x00010203 is stored as 66051.
    EXPECT_EQ(xml.GetKeyAttribute_String(QStringLiteral("Document/ColoresImpresoColor/Texto"), QStringLiteral("Valor")),
              QString::number(0x00010203));
    EXPECT_EQ(xml.GetKeyAttribute_String(QStringLiteral("Document/Empresa/NifEnPresupYPedido"), QStringLiteral("Valor")),
              QStringLiteral("true"));
    // Pins the exact opening bytes of the document, including version "1".
    EXPECT_TRUE(blob()->AsBytes().startsWith("<?xml version=\"1\" encoding=\"utf-8\"?>"));

    TDatos_Configuracion b;
    b.LoadFrom_BlobField(blob());
    EXPECT_TRUE(b.Empresa_NifEnPresupYPedido);
    EXPECT_EQ(b.Colores_ImpresoColor_Get(Datos::dicc_Texto), 0x00010203);
    EXPECT_EQ(b.Colores_ImpresoGris_Get(Datos::dicc_LineasAtenuColumnas), 0x00404040);
    // The object that was saved had 0x00FF00FF here; the loaded one still has its default.
    EXPECT_EQ(b.Colores_ImpresoBN_Get(Datos::dicc_Texto), 0x00000000);
}

TEST_F(ConfigBlob, EmptyDamagedOrPartialDocumentsKeepDefaults)
{
    TDatos_Configuracion c;
    // The partial document must stay last, because the check after the loop reads the Texto colour
    // it leaves.
    for (const QByteArray& contenido : {QByteArray(), QByteArray("no es xml <<<"),
                                        QByteArray("<Document><ColoresImpresoColor><Fondo Valor=\"x\"/>"
                                                   "<Texto Valor=\"77\"/></ColoresImpresoColor></Document>")}) {
        pon(contenido);
        // Both values are spoiled before each load, so a load that merely did nothing would fail.
        c.Empresa_NifEnPresupYPedido = true;
        c.Colores_ImpresoColor_Set(Datos::dicc_Fondo, 1);
        c.LoadFrom_BlobField(blob());
        EXPECT_FALSE(c.Empresa_NifEnPresupYPedido);
        // In the third document Fondo has the value "x", which is no number: it falls back to its
        // default while its neighbour Texto still loads as 77.
        EXPECT_EQ(c.Colores_ImpresoColor_Get(Datos::dicc_Fondo), 0x00FFFFFF);
        EXPECT_EQ(c.Colores_ImpresoGris_Get(Datos::dicc_FondoGrupo), 0x00808080);
    }
    EXPECT_EQ(c.Colores_ImpresoColor_Get(Datos::dicc_Texto), 77);
    // Not a byte blob: nothing read, nothing written.
    c.LoadFrom_BlobField(t.FieldByName("CODIGO"));
    c.SaveTo_BlobField(nullptr);
}

TEST(DatosConfiguracion, CopyFromLeavesTheBlackAndWhitePalette)
{
    // The numbers are all different, so a member copied from the wrong source shows up.
    TDatos_Configuracion a;
    a.Previsual_Estructura_W = 1;
    a.Conversion_Dwg_H = 2;
    a.PrintBmp = true;
    a.Folder_ImgMateriales = QStringLiteral("mat");
    a.Empresa_NifEnPresupYPedido = true;
    a.Colores_EstructuraImp_Set(0, 9);
    a.Colores_EstructuraPan_Set(Datos::deco_Lineas, 10);
    a.Colores_ImpresoColor_Set(Datos::dicc_LineasAtenuColumnas, 11);
    a.Colores_ImpresoGris_Set(0, 12);
    a.Colores_ImpresoBN_Set(Datos::dicc_Fondo, 13);

    TDatos_Configuracion b;
    // The target gets its own value, 14, to show that the copy neither brings over 13 nor resets
    // the palette.
    b.Colores_ImpresoBN_Set(Datos::dicc_Fondo, 14);
    b.CopyFrom(&a);
    EXPECT_EQ(b.Previsual_Estructura_W, 1);
    EXPECT_EQ(b.Conversion_Dwg_H, 2);
    EXPECT_TRUE(b.PrintBmp);
    EXPECT_EQ(b.Folder_ImgMateriales, QStringLiteral("mat"));
    EXPECT_TRUE(b.Empresa_NifEnPresupYPedido);
    EXPECT_EQ(b.Colores_EstructuraImp_Get(0), 9);
    EXPECT_EQ(b.Colores_EstructuraPan_Get(Datos::deco_Lineas), 10);
    EXPECT_EQ(b.Colores_ImpresoColor_Get(Datos::dicc_LineasAtenuColumnas), 11);
    EXPECT_EQ(b.Colores_ImpresoGris_Get(0), 12);
    EXPECT_EQ(b.Colores_ImpresoBN_Get(Datos::dicc_Fondo), 14);

    // Copying from null resets everything to the defaults, including the black and white palette
    // that a normal copy leaves alone: 14 becomes 0x00FFFFFF.
    b.CopyFrom(nullptr);
    esperaDefectosIni(b);
    EXPECT_EQ(b.Colores_ImpresoBN_Get(Datos::dicc_Fondo), 0x00FFFFFF);
}
