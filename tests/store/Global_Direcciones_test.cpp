/*
 * Checks the address helpers on their own: tax ids, postal codes, telephones, printed address
 * blocks, colours and the plain text of RTF. Most of the helpers write to an output argument, so
 * small wrappers turn that argument into a value that an expectation can compare. Most cases need
 * no table and pass their input directly. The palette test borrows the global configuration and
 * gives it back, and the field copy tests build a dataset first, since the copy reads one field
 * and writes another of the current record. Variables reused between calls also show that an empty
 * result replaces what was there before.
 */
#include "store/Global_Direcciones.h"

#include "store/Data.h"
#include "store/Datos_Configuracion.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Global;

namespace {

QString normaliza(const QString& t)
{
    QString r;
    CifNif_Normaliza(t, r);
    return r;
}

QString conPrefijo(const QString& id, const QString& pais)
{
    QString r;
    CifNif_ConPrefijo(id, pais, r);
    return r;
}

QString provincia(const QString& cp)
{
    QString r;
    ProvinciaDeCodigoPostal(cp, r);
    return r;
}

QString telefono(const QString& t)
{
    QString r;
    FormateaTelefono(t, r);
    return r;
}

// The result starts with a text of its own, so a rejected input that left the output untouched
// would show up as "previo" instead of as an empty string.
QString rtf(const QString& t)
{
    QString r = QStringLiteral("previo");
    RtfATexto(t, r);
    return r;
}

// A complete address whose tax id passes its control check, so the blocks can label it as a CIF.
// The telephone has spaces and the fax has none, yet both must print in the same dotted form.
// Telefono2 stays empty here; the company case sets it on a copy.
TDireccionCampos campos()
{
    TDireccionCampos c;
    c.Nombre = QStringLiteral("Cristalería Norte");
    c.Direccion1 = QStringLiteral("C/ Mayor 1");
    c.Poblacion = QStringLiteral("Madrid");
    c.CodigoPostal = QStringLiteral("28001");
    c.Provincia = QStringLiteral("MADRID");
    c.Pais = QStringLiteral("ES");
    c.CifNif = QStringLiteral("B12345674");
    c.Email = QStringLiteral("a@b.es");
    c.Telefono1 = QStringLiteral("911 222 333");
    c.Fax = QStringLiteral("911222334");
    c.Persona = QStringLiteral("Ana");
    return c;
}

} // namespace

// An id is trimmed, put in capitals and filled with zeros up to nine characters. The zeros go in
// front of a number but behind a leading letter: "1234567l" becomes "01234567L", while "x123456l"
// becomes "X0123456L". Empty input stays empty, and ten characters are put in capitals without
// being cut.
TEST(GlobalTaxIds, Normalise)
{
    struct Caso {
        const char* entrada;
        const char* salida;
    };
    for (const Caso& c : {Caso{" 1234567l ", "01234567L"}, Caso{"x123456l", "X0123456L"}, Caso{"", ""},
                          Caso{"abcdefghij", "ABCDEFGHIJ"}, Caso{"12345678Z", "12345678Z"}, Caso{"ñ1", "Ñ00000001"}})
        EXPECT_EQ(normaliza(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.salida)) << c.entrada;
}

TEST(GlobalTaxIds, ControlCharacters)
{
    QString l;
    // The letter comes from the number modulo 23: 12345678 leaves 14, which is Z. Dots are
    // skipped, and a text without digits counts as 0, which gives T.
    Nif_Letra(QStringLiteral("12345678"), l);
    EXPECT_EQ(l, QStringLiteral("Z"));
    Nif_Letra(QStringLiteral("12.345.678"), l);
    EXPECT_EQ(l, QStringLiteral("Z"));
    Nif_Letra(QStringLiteral("abc"), l);
    EXPECT_EQ(l, QStringLiteral("T"));
    // For 1234567 the even places add up to 2+4+6=12. The odd ones are doubled and their digits
    // added, 2+6+1+5=14. The total is 26, so the control is 10-6=4, or D as a letter. A total
    // ending in 0 gives 0 or J, not 10.
    Cif_Control(QStringLiteral("1234567"), false, l);
    EXPECT_EQ(l, QStringLiteral("4"));
    Cif_Control(QStringLiteral("1234567"), true, l);
    EXPECT_EQ(l, QStringLiteral("D"));
    Cif_Control(QStringLiteral("0000000"), true, l);
    EXPECT_EQ(l, QStringLiteral("J"));
    Cif_Control(QStringLiteral("0000000"), false, l);
    EXPECT_EQ(l, QStringLiteral("0"));
}

// The result is 1 for a CIF, 2 for a NIF, 3 for a NIE, 0 when the country is not Spain and -1 when
// a Spanish id fails. The country may be in small letters but the id may not: it has to be
// normalised first, which is why "12345678z" fails.
TEST(GlobalTaxIds, Kind)
{
    struct Caso {
        const char* id;
        const char* pais;
        int tipo;
    };
    // X counts as 0 in front of the number, so X1234567 and 01234567 share the letter L. K gives
    // kind 2 although its control letter D is worked out as for a CIF. A T followed by letters
    // passes, while T1234567A is refused.
    for (const Caso& c : {Caso{"12345678Z", "ES", 2}, Caso{"12345678A", "ES", -1}, Caso{"01234567L", "es", 2},
                          Caso{"B12345674", "ES", 1}, Caso{"B12345675", "ES", -1}, Caso{"P1234567D", "ES", 1},
                          Caso{"K1234567D", "ES", 2}, Caso{"X1234567L", "ES", 3}, Caso{"X1234567A", "ES", -1},
                          Caso{"TABCDEFGH", "ES", 3}, Caso{"T1234567A", "ES", -1}, Caso{"A00000000", "ES", 1},
                          Caso{"anything9", "FR", 0}, Caso{"1234567Z", "ES", -1}, Caso{"12345678z", "ES", -1},
                          // A middle that is no number is no id, though it reads as 0.
                          Caso{"X.......T", "ES", -1}, Caso{"A#######J", "ES", -1}})
        EXPECT_EQ(CifNif_Tipo(QString::fromUtf8(c.id), QString::fromUtf8(c.pais)), c.tipo) << c.id;
}

// The label follows the kind found for the id. An id that fails its check and a foreign one both
// get the neutral "CIF/NIF: ", so the id is still printed. A blank id gives nothing at all, not a
// label standing alone.
TEST(GlobalTaxIds, Prefix)
{
    EXPECT_EQ(conPrefijo(QStringLiteral("B12345674"), QStringLiteral("ES")), QStringLiteral("CIF: B12345674"));
    EXPECT_EQ(conPrefijo(QStringLiteral("12345678Z"), QStringLiteral("ES")), QStringLiteral("NIF: 12345678Z"));
    EXPECT_EQ(conPrefijo(QStringLiteral("X1234567L"), QStringLiteral("ES")), QStringLiteral("NIE: X1234567L"));
    EXPECT_EQ(conPrefijo(QStringLiteral("12345678A"), QStringLiteral("ES")), QStringLiteral("CIF/NIF: 12345678A"));
    EXPECT_EQ(conPrefijo(QStringLiteral("FR123"), QStringLiteral("FR")), QStringLiteral("CIF/NIF: FR123"));
    EXPECT_EQ(conPrefijo(QStringLiteral("   "), QStringLiteral("ES")), QString());
}

TEST(GlobalPlaces, ProvincesTelephonesAndLines)
{
    // The first two digits choose the province, from 01 to 52. Numbers outside that range, such as
    // 00 and 53, and codes that start with letters give an empty name.
    EXPECT_EQ(provincia(QStringLiteral("28001")), QStringLiteral("MADRID"));
    EXPECT_EQ(provincia(QStringLiteral("01001")), QStringLiteral("ALAVA"));
    EXPECT_EQ(provincia(QStringLiteral("15001")), QStringLiteral("LA CORUÑA"));
    EXPECT_EQ(provincia(QStringLiteral("52001")), QStringLiteral("MELILLA"));
    EXPECT_EQ(provincia(QStringLiteral("53000")), QString());
    EXPECT_EQ(provincia(QStringLiteral("00100")), QString());
    EXPECT_EQ(provincia(QStringLiteral("AB123")), QString());

    QString t;
    CodigoPostalYProvincia(QStringLiteral("28001"), QStringLiteral("MADRID"), t);
    EXPECT_EQ(t, QStringLiteral("28001 - MADRID"));
    // A blank postal code also takes away the " - " separator, so the province stands alone.
    CodigoPostalYProvincia(QStringLiteral("  "), QStringLiteral("MADRID"), t);
    EXPECT_EQ(t, QStringLiteral("MADRID"));

    // Spaces are dropped and nine digits are regrouped in threes, however they were typed. A
    // number with an international prefix does not fit that pattern and is only trimmed.
    EXPECT_EQ(telefono(QStringLiteral("911 22 23 33")), QStringLiteral("911.222.333"));
    EXPECT_EQ(telefono(QStringLiteral(" +34 911222333 ")), QStringLiteral("+34 911222333"));
    EXPECT_EQ(telefono(QStringLiteral("   ")), QString());

    // A line holding only blanks counts as empty and goes too. The result has no line break at its
    // end, and a text made only of breaks becomes empty.
    QuitaLineasVacias(QStringLiteral("a\r\n\r\n  \r\nb\r\nc"), t);
    EXPECT_EQ(t, QStringLiteral("a\r\nb\r\nc"));
    QuitaLineasVacias(QStringLiteral("\r\n\r\n"), t);
    EXPECT_EQ(t, QString());
}

TEST(GlobalAddressBlocks, ContactLinesByJournal)
{
    const TDireccionCampos c = campos();
    QString b;
    // The name is not part of the block, and neither is the country. An estimate lists the contact
    // data, with the telephone and fax on one line, and leaves out the tax id.
    Clientes_BloqueDe(c, Datos::dd_Presupuestos, false, false, b);
    EXPECT_EQ(b, QStringLiteral("C/ Mayor 1\r\nMadrid\r\n28001 - MADRID\r\nEmail: a@b.es\r\n"
                                "Tfno.: 911.222.333  /  Fax: 911.222.334\r\nAna\r\n"));
    // Invoices show the tax id even without ConNif, and no contact lines.
    Clientes_BloqueDe(c, Datos::dd_Facturas, false, false, b);
    EXPECT_EQ(b, QStringLiteral("C/ Mayor 1\r\nMadrid\r\n28001 - MADRID\r\nCIF: B12345674\r\n"));
    // With both flags set, an order keeps just the postal address: neither the tax id nor the
    // contact lines appear.
    Clientes_BloqueDe(c, Datos::dd_Pedidos, true, true, b);
    EXPECT_EQ(b, QStringLiteral("C/ Mayor 1\r\nMadrid\r\n28001 - MADRID\r\n"));
    Clientes_BloqueDe(c, Datos::dd_Unknow, false, true, b);
    EXPECT_EQ(b, QStringLiteral("C/ Mayor 1\r\nMadrid\r\n28001 - MADRID\r\nCIF: B12345674\r\n"));

    // With a second telephone, the company block prints the two numbers and no fax, although the
    // fax is still set. The flag adds the tax id to an order; a delivery note shows it without the
    // flag.
    TDireccionCampos e = c;
    e.Telefono2 = QStringLiteral("600111222");
    Empresa_BloqueDe(e, Datos::dd_Pedidos, false, b);
    EXPECT_EQ(b, QStringLiteral("C/ Mayor 1\r\nMadrid\r\n28001 - MADRID\r\nEmail: a@b.es\r\n"
                                "Tfno.: 911.222.333 / 600.111.222\r\nAna\r\n"));
    Empresa_BloqueDe(e, Datos::dd_Pedidos, true, b);
    EXPECT_TRUE(b.contains(QStringLiteral("CIF: B12345674\r\n")));
    Empresa_BloqueDe(e, Datos::dd_Albaranes, false, b);
    EXPECT_EQ(b, QStringLiteral("C/ Mayor 1\r\nMadrid\r\n28001 - MADRID\r\nCIF: B12345674\r\n"));

    // For a supplier a delivery note carries the contact lines, unlike the company's own, and the
    // invoice changes them for the tax id.
    Proveedo_BloqueDe(c, Datos::dd_Albaranes, b);
    EXPECT_EQ(b, QStringLiteral("C/ Mayor 1\r\nMadrid\r\n28001 - MADRID\r\nEmail: a@b.es\r\n"
                                "Tfno.: 911.222.333  /  Fax: 911.222.334\r\nAna\r\n"));
    Proveedo_BloqueDe(c, Datos::dd_Facturas, b);
    EXPECT_EQ(b, QStringLiteral("C/ Mayor 1\r\nMadrid\r\n28001 - MADRID\r\nCIF: B12345674\r\n"));

    // The whole telephone line depends on the first number: without it the fax is not printed
    // either, though it is still filled in.
    TDireccionCampos sinTfno = c;
    sinTfno.Telefono1.clear();
    Proveedo_BloqueDe(sinTfno, Datos::dd_Pedidos, b);
    EXPECT_FALSE(b.contains(QStringLiteral("Tfno")));
    EXPECT_FALSE(b.contains(QStringLiteral("Fax")));
}

TEST(GlobalColours, HtmlAndArticleStates)
{
    QString t;
    // Colours hold red in the lowest byte, while HTML writes red first. 0x00FF8001 has red 01,
    // green 80 and blue FF, hence #0180FF. A value with FF in the top byte is a system colour
    // index and must be resolved before it is written.
    ColorAHtmlFont(0x00FF8001, t);
    EXPECT_EQ(t, QStringLiteral("<font color=\"#0180FF\">"));
    ColorAHtmlFont(qint32(0xFF000005), t); // window background
    EXPECT_EQ(t, QStringLiteral("<font color=\"#FFFFFF\">"));

    EXPECT_EQ(Articulo_ColorEstado(3), 0x00000000);
    EXPECT_EQ(Articulo_ColorEstado(9), 0x000000FF);
    EXPECT_EQ(Articulo_EstiloEstado(1), fsStrikeOut);
    EXPECT_EQ(Articulo_EstiloEstado(2), 0);

    // The starting values are ones the call would not return, so each output is proved to be
    // written, including the style, which must lose its bold. A state outside the known ones falls
    // back to black on white.
    qint32 fuente = -1, fondo = -1;
    TFontStyles estilo = fsBold;
    Articulo_ColoresEstado(Datos::daeTodaViaNoDisponible, true, fuente, fondo, estilo);
    EXPECT_EQ(fuente, 0x00B9FFFF);
    EXPECT_EQ(fondo, 0x00800000);
    EXPECT_EQ(estilo, 0);
    Articulo_ColoresEstado(Datos::TDatosArticulo_Estado(7), false, fuente, fondo, estilo);
    EXPECT_EQ(fuente, 0x00000000);
    EXPECT_EQ(fondo, 0x00FFFFFF);

    // Here the colour and style are changed only for a state that calls for it: a normal article
    // keeps what the caller passed in.
    qint32 color = 0x123456;
    estilo = fsItalic;
    Articulo_ColorEstadoFijo(Datos::daeOk, false, color, estilo);
    EXPECT_EQ(color, 0x123456);
    EXPECT_EQ(estilo, fsItalic);
    Articulo_ColorEstadoFijo(Datos::daeDesaparecido, true, color, estilo);
    EXPECT_EQ(color, 0x00808080);
    EXPECT_EQ(estilo, fsStrikeOut);
}

TEST(GlobalColours, PrintoutPaletteByMode)
{
    ASSERT_TRUE(Datos_Configuracion::Configuracion);
    EXPECT_EQ(ColorImpreso(Datos::dic_Color, Datos::dicc_FondoCabeceraCla), 0x00FFDCAA);
    EXPECT_EQ(ColorImpreso(Datos::dic_Gris, Datos::dicc_FondoCabeceraCla), 0x00C0C0C0);
    EXPECT_EQ(ColorImpreso(Datos::dic_BN, Datos::dicc_FondoCabeceraCla), 0x00FFFFFF);
    EXPECT_EQ(ColorImpreso(Datos::dic_Unknow, Datos::dicc_FondoCabeceraCla), 0);
    // Moving the configuration out leaves the global pointer null, and the palette then answers 0.
    // It must be put back because the configuration is shared with other tests; the check in
    // between is an EXPECT, so a failure does not skip that step.
    auto guardada = std::move(Datos_Configuracion::Configuracion);
    EXPECT_EQ(ColorImpreso(Datos::dic_Color, Datos::dicc_Fondo), 0);
    Datos_Configuracion::Configuracion = std::move(guardada);
}

TEST(GlobalRichText, PlainTextOfRtf)
{
    struct Caso {
        const char* entrada;
        const char* salida;
    };
    for (const Caso& c : {
             Caso{"  texto llano  ", "texto llano"},
             Caso{"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
                  "\\pard\\f0\\fs20 Hola \\'e1rbol\\par Segunda l\\u237?nea\\par}",
                  "Hola árbol\r\nSegunda línea"},
             Caso{"{\\rtf1\\ansi{\\*\\generator Riched20;}{\\info{\\author X}}\\b Negrita\\b0  y \\{llaves\\}\\tab fin}",
                  "Negrita y {llaves}\tfin"},
             Caso{"{\\rtf1\\ansi\\uc2 A\\u8364\\'80\\'80 B}", "A€ B"},
             Caso{"{\\rtf1\\ansi{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt enlace}}}", "enlace"},
             Caso{"{\\rtf1\\ansi sin cerrar", ""},
             Caso{"{\\rtf1\\ansi de m\\'e1s}}}", ""},
             Caso{"{\\rtf1\\", ""},
         })
        EXPECT_EQ(rtf(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.salida)) << c.entrada;
}

TEST(GlobalRichText, DeepNestingIsBounded)
{
    // The braces balance and hold no text, so empty is the expected result; what matters is that
    // the call returns. A reader using one stack frame for each group could run out of stack at
    // this depth.
    const QString profundo = QStringLiteral("{\\rtf1\\ansi ") + QString(100000, u'{') + QString(100000, u'}') + u'}';
    EXPECT_EQ(rtf(profundo), QString());
}

TEST(GlobalRichText, FieldCopyAsPlainText)
{
    db::TClientDataSet t{"Estructu"};
    t.FieldDefs().Add("DESCRIPCIO", db::ftMemo);
    t.FieldDefs().Add("DESCRIPCOP", db::ftString, 200);
    t.CreateDataSet();
    t.Append();
    t.FieldByName("DESCRIPCIO")->SetAsString(QStringLiteral("{\\rtf1\\ansi Ventana \\b fija\\b0\\par}"));
    t.FieldByName("DESCRIPCOP")->SetAsString(QStringLiteral("viejo"));
    // Source and destination are the same dataset, still in insert mode, because the copy writes a
    // field and so has to come before Post. The old "viejo" must be replaced, and a blank source
    // must empty the destination.
    CampoRtfATexto(&t, &t, QStringLiteral("DESCRIPCIO"), QStringLiteral("DESCRIPCOP"));
    EXPECT_EQ(t.FieldByName("DESCRIPCOP")->AsString(), QStringLiteral("Ventana fija"));
    t.FieldByName("DESCRIPCIO")->SetAsString(QStringLiteral("   "));
    CampoRtfATexto(&t, &t, QStringLiteral("DESCRIPCIO"), QStringLiteral("DESCRIPCOP"));
    EXPECT_TRUE(t.FieldByName("DESCRIPCOP")->AsString().isEmpty());
    t.Post();
}

TEST(GlobalRichText, PlainCopyIntoATableFieldTakesTheTextsOwnSubstitutes)
{
    // A table field is 8-bit: a character outside Windows-1252 (a \\u the
    // text carries) is written as the substitute the text gives for readers
    // without it, instead of refusing the whole copy (and the upgrade with it).
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TData d(dir.path());
    d.Estructu.Crea();
    d.Estructu.Abre();
    struct Caso {
        const char* rtf;
        const char* copia;
    };
    for (const Caso& c : {Caso{"{\\rtf1\\ansi\\uc1 \\u268C\\u269c esky \\u8364? \\'e1}", "Cc esky \u20AC \u00E1"},
                          Caso{"{\\rtf1\\ansi\\uc2 \\u937\\'4f\\'2d mega}", "O- mega"},
                          Caso{"{\\rtf1\\ansi\\uc0 A\\u937 B}", "AB"},
                          Caso{"{\\rtf1\\ansi \\u-3972?}", "?"}}) {
        d.Estructu.Append();
        d.Estructu.FieldByName("CODIGO")->SetAsString(QStringLiteral("E1"));
        d.Estructu.FieldByName("DESCRIPCIO")->SetAsString(QString::fromUtf8(c.rtf));
        ASSERT_NO_THROW(CampoRtfATexto(&d.Estructu, &d.Estructu, QStringLiteral("DESCRIPCIO"), QStringLiteral("DESCRIPCOP")))
            << c.rtf;
        d.Estructu.Post();
        EXPECT_EQ(d.Estructu.FieldByName("DESCRIPCOP")->AsString().trimmed(), QString::fromUtf8(c.copia)) << c.rtf;
        // Each case starts from an empty table, so the same code can be used again.
        d.Estructu.Delete();
    }
    d.CierraTodas();
    // Where the destination holds any character, the text is kept whole.
    QString r;
    RtfATexto(QStringLiteral("{\\rtf1\\ansi\\uc1 \\u268C esky}"), r);
    EXPECT_EQ(r, QString::fromUtf8("\u010C esky"));
}
