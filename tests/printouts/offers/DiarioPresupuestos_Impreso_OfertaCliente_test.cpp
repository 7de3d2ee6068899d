// The customer offer's data: the header record, the flags and the discount
// scan, the rows of the normal and by-columns layouts, the trim and offer
// rows, the grouping by source document and the report variables.
#include "OfertaTestSupport.h"

#include "store/Global_Ajustes.h"
#include "store/Global_Direcciones.h"

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;
using Norm = TDiarioPresupuestos_Impreso_OfertaClienteNorm_Form;
using Colu = TDiarioPresupuestos_Impreso_OfertaClienteColu_Form;

// The header of the demo quote (figures derived in OfertaCliente_Demo_test.cpp).
TEST(OfertaClienteDatos, CabeceraDelPresupuestoDeDemostracion)
{
    // The header record is checked field by field. The demo quote has to be selected first,
    // because GeneraDatos is given a journal and layout settings but no document number.
    PresupuestoDemo p;
    p.Selecciona(dd_Presupuestos, PresupuestoDemo::kNumero);
    auto f = GeneraDatos<Norm>(dd_Presupuestos, Normal(dd_Presupuestos));
    // This reference points into the form held by f, so f has to stay alive for as long as c is
    // read.
    db::TClientDataSet& c = f->TmpCabeceras;
    EXPECT_EQ(c.RecordCount(), 1);
    // Pairs of field name and printed text. The foot hangs together: 21 % of 2.086,60 is 438,186,
    // printed 438,19, and both add up to 2.524,79. A discount, retention or credit-note mark the
    // quote does not have is expected as an empty text, not as a zero.
    const std::pair<const char*, const char*> esperado[] = {
        {"CABNOMEMPR", "Carpintería Demo, S.L."},
        {"CABNOMCLIE", "María López García"},
        {"CABNUMERO", "2026/00001"},
        {"CABFECHA", "05/03/2026"},
        {"CABFECHAPR", ""},
        {"CABABONO", ""},
        {"CABPRIORID", "Media"},           // a new header's priority
        // The header's labour operator (OF1) in name case, cut to the field's 20.
        {"CABOPERARI", "Manuel Romero Díaz ("},
        {"CABFORMAPA", "Contado"},
        {"CABEMACLIE", ""},
        {"CABTFNCLIE", ""},
        {"CABNIFCLIE", ""},
        {"PIEIMPLINE", "2.086,60"},
        {"PIEIMPDTO", ""},
        {"PIEPTJDTO", ""},
        {"PIEIMPBASE", "2.086,60"},
        {"PIEIMPIVA", "438,19"},
        {"PIEPTJIVA", "21%"},
        {"PIEIMPRETE", ""},
        {"PIEIMPTOTA", "2.524,79 €"},
        {"PIEMENSAJE", ""},
    };
    // The field name is streamed into the assertion so that a failure in this shared loop says
    // which field differs. The expected texts go through fromUtf8 because several hold accents or
    // the euro sign.
    for (const auto& [campo, valor] : esperado)
        EXPECT_EQ(Campo(c, campo), QString::fromUtf8(valor)) << campo;
    EXPECT_TRUE(Campo(c, "CABDIRCLIE").contains("Calle Feria, 23")) << Campo(c, "CABDIRCLIE").toStdString();
    EXPECT_EQ(c.FieldByName("CABOBSERVA")->Size(), 80);
    // The notes field is wider in the by-columns layout, 100 characters against 80. The temporary
    // form lives until the end of the full expression, long enough to read the size as a plain
    // number.
    EXPECT_EQ(GeneraDatos<Colu>(dd_Presupuestos, Columnas(dd_Presupuestos))->TmpCabeceras.FieldByName("CABOBSERVA")->Size(),
              100);
}

// Checks the normal layout's rows column by column, in document order: five lines with a structure
// and one without.
TEST(OfertaClienteDatos, FilasNormalesDelPresupuestoDeDemostracion)
{
    PresupuestoDemo p;
    p.Selecciona(dd_Presupuestos, PresupuestoDemo::kNumero);
    auto f = GeneraDatos<Norm>(dd_Presupuestos, Normal(dd_Presupuestos));
    const std::vector<QVariantMap> filas = Filas(f->TmpLineas);
    // A fatal assertion, because the loop below uses the row count to index the six expected
    // entries; a seventh row would read past the table.
    ASSERT_EQ(filas.size(), 6u);
    // Units, price and amount of each line as derived in OfertaCliente_Demo_test.cpp.
    const struct {
        const char* Linea;
        int Tipo;
        const char *Referencia, *Acabado, *Vidrio, *Ancho, *Alto, *Serie, *Estructu, *Unidades, *Precio, *Importe;
    } esperado[] = {
        {"0001", 1, "SALON", "Lacado blanco", "Cámara 4/16/4", "1.200", "1.200", "PR60", "V2H-PR60", "1", "306,263",
         "306,263"},
        {"0002", 1, "", "Lacado blanco", "Cámara 4/16/4", "1.600", "1.200", "CR70", "COR2H-CR70", "2", "327,104",
         "654,209"},
        {"0003", 1, "", "Lacado blanco", "Cámara 4/16/4", "1.000", "1.500", "PR60", "FIJO-MONT", "1", "191,924",
         "191,924"},
        {"0004", 1, "", "Lacado blanco", "Cámara 4/16/4", "1.200", "1.200", "PR60", "V2H-OBRA", "1", "361,583",
         "361,583"},
        {"0005", 1, "", "Lacado blanco", "Cámara 4/16/4 bajo emisivo", "1.200", "1.400", "PR60", "V2H-CAJON", "1",
         "436,120", "436,120"},
        {"0006", 2, "", "", "", "", "", "", "", "3", "45,500", "136,500"},
    };
    for (size_t i = 0; i < filas.size(); ++i) {
        // The row is const, so looking up an absent key yields an empty QVariant and inserts
        // nothing. Column names must be spelt exactly, above all where the expected text is empty.
        const QVariantMap& r = filas[i];
        const auto& e = esperado[i];
        SCOPED_TRACE(e.Linea);
        EXPECT_EQ(r["LINEASTR"].toString(), e.Linea);
        EXPECT_EQ(r["TIPO"].toInt(), e.Tipo);
        EXPECT_EQ(r["REFERENCIA"].toString(), e.Referencia);
        EXPECT_EQ(r["ACABADO"].toString(), QString::fromUtf8(e.Acabado));
        EXPECT_EQ(r["VIDRIO"].toString(), QString::fromUtf8(e.Vidrio));
        EXPECT_EQ(r["ANCHO"].toString(), e.Ancho);
        EXPECT_EQ(r["ALTO"].toString(), e.Alto);
        EXPECT_EQ(r["SERIE"].toString(), e.Serie);
        EXPECT_EQ(r["ESTRUCTU"].toString(), e.Estructu);
        EXPECT_EQ(r["UNIDADES"].toString(), e.Unidades);
        EXPECT_EQ(r["PRECIO"].toString(), e.Precio);
        EXPECT_EQ(r["IMPORTE"].toString(), e.Importe);
        EXPECT_EQ(r["IMPORTECDT"].toString(), e.Importe);   // no discount
        EXPECT_EQ(r["DESCUENTOS"].toString(), "");
        EXPECT_EQ(r["VIENEDESTR"].toString(), "");           // a quote never has a source
        // Tested in both directions: type 1 rows must carry structure data, and the type 2 row
        // must carry none.
        EXPECT_EQ(!r["ESTRUCTURA"].toByteArray().isEmpty(), e.Tipo == 1);
    }
    EXPECT_EQ(filas[5]["DESCRIPCIO"].toString(),
              QString::fromUtf8("Colocación en obra, con tornillería y calzos (por unidad)"));
    // No trim row: the configuration spreads the trim over the lines.
    EXPECT_FALSE(f->HayVariosVieneDe);
    // Without this flag no row shows discounts, which agrees with the loop above, where the amount
    // after discounts equals the amount and DESCUENTOS is empty.
    EXPECT_FALSE(f->HayDescuentoLineas);
}

// The labelled values of the by-columns rows: the description and the measures.
TEST(OfertaClienteDatos, ContenidoDeLasFilasPorColumnas)
{
    PresupuestoDemo p;
    p.Selecciona(dd_Presupuestos, PresupuestoDemo::kNumero);
    auto f = GeneraDatos<Colu>(dd_Presupuestos, Columnas(dd_Presupuestos));
    const std::vector<QVariantMap> filas = Filas(f->TmpLineas);
    ASSERT_EQ(filas.size(), 6u);
    // Grey palette: labels (role 15) and values (role 9) as font tags.
    QString et, va;
    // Both colours come back through the second argument. They are taken from the same palette
    // functions instead of written out here, so the expected markup follows a change of palette.
    Global::ColorAHtmlFont(Global::ColorImpreso(dic_Gris, dicc_EtiquetaCabeceraOsc), et);
    Global::ColorAHtmlFont(Global::ColorImpreso(dic_Gris, dicc_TextoCabeceraOsc), va);
    // The text is compared whole, tags included. A value is preceded by its colour tag and
    // followed by a return to the label colour, and the next piece opens with the label colour
    // again, hence the doubled et before " x ". The CR LF separates the description from the
    // measures.
    EXPECT_EQ(filas[0]["CONTENIDOT"].toString(), et + va + "Ventana practicable 2 hojas PR60" + et + "\r\n" + et +
                                                     "Medidas: " + va + "1.200" + et + et + " x " + va + "1.200" + et);
    // The last line has no width or height, so its text ends after the description, with no line
    // break and no "Medidas" label.
    EXPECT_EQ(filas[5]["CONTENIDOT"].toString(),
              et + va + QString::fromUtf8("Colocación en obra, con tornillería y calzos (por unidad)") + et);
    EXPECT_EQ(filas[0]["LINEAOREFE"].toString(), "0001");   // no references: discounts not by lines
    EXPECT_EQ(filas[1]["UNIDADES"].toString(), "2");
    EXPECT_EQ(filas[1]["PRECIO"].toString(), "327,104");
}

// Trim and offer rows after the last line: last + 1, last + 2, never past
// 9999, never on invoices.
TEST(OfertaClienteDatos, FilasDeDespunteYOfertas)
{
    // UltimaLinea is the number given to the document's one ordinary line, and Sinteticas lists
    // the numbers expected for the added rows, trim first. From 9998 the trim takes 9999 and the
    // offers, which would be 10000, are held at 9999 too, so the two rows share a number. The
    // invoice's empty list means that just the ordinary row remains, although its header carries
    // both amounts.
    const struct {
        TDatosDiario Diario;
        int UltimaLinea;
        std::vector<int> Sinteticas;
    } casos[] = {
        {dd_Presupuestos, 7, {8, 9}},
        {dd_Pedidos, 1, {2, 3}},
        {dd_Albaranes, 20, {21, 22}},
        {dd_Presupuestos, 9999, {9999, 9999}},
        {dd_Presupuestos, 9998, {9999, 9999}},
        {dd_Facturas, 7, {}},
    };
    CarpetaPrograma p;
    // Incremented before use and padded to five digits, so the first case is 2026/00061. The other
    // tests that number this way start from other values, and their ranges do not overlap.
    int n = 60;
    for (const auto& caso : casos) {
        DocumentoPrueba d;
        d.Diario = caso.Diario;
        d.Numero = QStringLiteral("2026/%1").arg(++n, 5, 10, QLatin1Char('0'));
        d.Lineas[0].Linea = caso.UltimaLinea;
        // The two amounts differ so that trim and offers cannot change places unnoticed.
        d.Despunte = 12.5;
        d.Ofertas = 7;
        // Saving has to come before generating. No selection follows, so the generation below
        // relies on the document just saved being the current one.
        Guarda(p, d);
        SCOPED_TRACE(d.Numero.toStdString());
        auto norm = GeneraDatos<Norm>(caso.Diario, Normal(caso.Diario));
        const std::vector<QVariantMap> filas = Filas(norm->TmpLineas);
        // One ordinary row plus the added ones. It is fatal because the loop reads filas[1 + i].
        ASSERT_EQ(filas.size(), 1 + caso.Sinteticas.size());
        for (size_t i = 0; i < caso.Sinteticas.size(); ++i) {
            const QVariantMap& r = filas[1 + i];
            EXPECT_EQ(r["LINEA"].toInt(), caso.Sinteticas[i]);
            EXPECT_EQ(r["LINEASTR"].toString(), QStringLiteral("%1").arg(caso.Sinteticas[i], 4, 10, QLatin1Char('0')));
            EXPECT_EQ(r["TIPO"].toInt(), i == 0 ? dtlDespunte : dtlOfertas);
            EXPECT_EQ(r["UNIDADES"].toString(), "1");
            // With one unit and no discount, the price, the amount and the amount after discounts
            // are all the same text, printed with three decimals.
            const char* importe = i == 0 ? "12,500" : "7,000";
            EXPECT_EQ(r["PRECIO"].toString(), importe);
            EXPECT_EQ(r["IMPORTE"].toString(), importe);
            EXPECT_EQ(r["IMPORTECDT"].toString(), importe);
            const QString desc = r["DESCRIPCIO"].toString();
            EXPECT_TRUE(desc.contains(QString::fromUtf8("Descripción: ")) &&
                        desc.contains(i == 0 ? "despunte perfiles" : "ofertas accesorios"))
                << desc.toStdString();
            EXPECT_EQ(r["REFERENCIA"].toString(), "");
            EXPECT_TRUE(r["IMAGEN"].toByteArray().isEmpty());
        }
        auto colu = GeneraDatos<Colu>(caso.Diario, Columnas(caso.Diario));
        const std::vector<QVariantMap> columnas = Filas(colu->TmpLineas);
        // Both layouts must produce the same number of rows, since the loop below compares them by
        // position. It starts at 1 to skip the ordinary line.
        ASSERT_EQ(columnas.size(), filas.size());
        for (size_t i = 1; i < columnas.size(); ++i) {
            EXPECT_EQ(columnas[i]["LINEAOREFE"].toString(), filas[i]["LINEASTR"].toString());
            // The by-columns layout leaves the units of these rows blank, where the normal one
            // prints "1"; the amount is the same in both.
            EXPECT_EQ(columnas[i]["UNIDADES"].toString(), "");
            EXPECT_EQ(columnas[i]["IMPORTE"].toString(), filas[i]["IMPORTE"].toString());
        }
    }
}

// Prices with taxes (IMPRISIVA): every row, the trim and offer rows too,
// prints its amount before and after discounts with the taxes, each its
// share of the total, so that each column adds up to the foot; the
// construction layout's parts as well.
TEST(OfertaClienteDatos, PreciosConImpuestosEnTodasLasFilas)
{
    CarpetaPrograma p;
    DocumentoPrueba d;
    // Whatever the name suggests, this is the setting that makes the amounts print with taxes
    // here: the line sum at the foot becomes the total, 187,20, and the separate tax amount is
    // blank.
    d.SinIva = true;
    d.PtjRec = 5.2;
    d.Lineas[0].Importe = 100;
    LineaPrueba segunda;
    segunda.Linea = 2;
    segunda.Importe = 33.335;
    d.Lineas.push_back(segunda);
    // With the two lines this makes 100 + 33,335 + 10 + 5 = 148,335, the sum before taxes that is
    // shared out below.
    d.Despunte = 10;
    d.Ofertas = 5;
    Guarda(p, d);
    // 148,335 with 21 + 5,2 %: a total of 187,19877, kept as 187,199 and
    // shown 187,20. Each amount its share of it, x 187,20 / 148,335 =
    // 1,2620083: 100 -> 126,2008 (126,201), 33,335 -> 42,06905 (42,069), 10 ->
    // 12,620083 (12,620), 5 -> 6,310042 (6,310); together 187,200, the lines
    // of the foot. (Raised by 26,2 % each, 126,200 + 42,069 + 12,620 + 6,310 =
    // 187,199 beside a total of 187,20.)
    const char* const esperado[] = {"126,201", "42,069", "12,620", "6,310"};
    auto norm = GeneraDatos<Norm>(dd_Presupuestos, Normal(dd_Presupuestos));
    const std::vector<QVariantMap> filas = Filas(norm->TmpLineas);
    ASSERT_EQ(filas.size(), 4u);
    // No discounts are set, so the amounts before and after them must be the same text in all four
    // rows.
    for (size_t i = 0; i < filas.size(); ++i) {
        EXPECT_EQ(filas[i]["IMPORTE"].toString(), esperado[i]) << i;
        EXPECT_EQ(filas[i]["IMPORTECDT"].toString(), esperado[i]) << i;
    }
    EXPECT_EQ(Campo(norm->TmpCabeceras, "PIEIMPLINE"), "187,20");
    EXPECT_EQ(Campo(norm->TmpCabeceras, "PIEIMPIVA"), "");
    auto cons = GeneraDatos<TDiarioPresupuestos_Impreso_OfertaClienteCons_Form>(dd_Presupuestos,
                                                                               Constructora(dd_Presupuestos));
    // In the construction layout the two lines carry their amount in TOTIMPVAR, while the trim row
    // is read from IMPORTECDT. The offers' amount is checked through the totals text further down.
    const std::vector<QVariantMap> partidas = Filas(cons->TmpLineas);
    ASSERT_EQ(partidas.size(), 4u);
    EXPECT_EQ(partidas[0]["TOTIMPVAR"].toString(), "126,201");
    EXPECT_EQ(partidas[1]["TOTIMPVAR"].toString(), "42,069");
    EXPECT_EQ(partidas[2]["IMPORTECDT"].toString(), "12,620");
    // The lines' part: 126,2008 + 42,06905 = 168,26985, kept 168,270.
    const QString totales = Campo(cons->TmpCabeceras, "PIETOTPART");
    // The three parts in cents add up to the foot as well: 168,27 + 12,62 + 6,31 = 187,20. They
    // are searched for inside a longer text, so their position is not fixed by this test.
    for (const char* parte : {"168,27", "12,62", "6,31"})
        EXPECT_TRUE(totales.contains(QLatin1String(parte))) << totales.toStdString();
}

// Lines of a delivery note grouped by the order they came from, and an
// invoice always grouped when asked.
TEST(OfertaClienteDatos, AgrupacionPorDocumentoDeOrigen)
{
    CarpetaPrograma p;
    // The order 2026/00020 exists (dated 1 March 2026); 2026/00021 does not.
    DocumentoPrueba pedido;
    // This order is saved so that its date can be found when the captions are built at the end of
    // the test.
    pedido.Diario = dd_Pedidos;
    pedido.Numero = QStringLiteral("2026/00020");
    Guarda(p, pedido);
    auto linea = [](int n, const char* origen) {
        LineaPrueba l;
        l.Linea = n;
        l.VieneDeNum = QLatin1String(origen);
        return l;
    };
    const struct {
        TDatosDiario Diario;
        const char* Numero;
        bool Separar;
        std::vector<LineaPrueba> Lineas;
        bool Agrupa;
        std::vector<int> Orden;
    } casos[] = {
        {dd_Albaranes, "2026/00030", true,
         {linea(1, "2026/00021"), linea(2, "2026/00020"), linea(3, "2026/00021")}, true, {2, 1, 3}},
        {dd_Albaranes, "2026/00031", true, {linea(1, "2026/00020"), linea(2, "2026/00020")}, false, {1, 2}},
        {dd_Albaranes, "2026/00032", false, {linea(1, "2026/00021"), linea(2, "2026/00020")}, false, {1, 2}},
        {dd_Facturas, "2026/00033", true, {linea(1, "2026/00040")}, true, {1}},
        {dd_Facturas, "2026/00034", false, {linea(1, "2026/00040"), linea(2, "2026/00041")}, false, {1, 2}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Numero);
        DocumentoPrueba d;
        d.Diario = caso.Diario;
        d.Numero = QLatin1String(caso.Numero);
        d.Lineas = caso.Lineas;
        Guarda(p, d);
        auto P = Normal(caso.Diario);
        // The setting is changed on a local copy of the parameters, so it does not carry over to
        // the next case.
        P.SepararPorVieneDe = caso.Separar;
        auto f = GeneraDatos<Norm>(caso.Diario, P);
        EXPECT_EQ(f->HayVariosVieneDe, caso.Agrupa);
        // The form's flag and the report variable of the same name must agree, since the report
        // receives the decision through that variable.
        EXPECT_EQ(f->Report.Variables().Value("HayVariosVieneDe").toBool(), caso.Agrupa);
        std::vector<int> orden;
        for (const QVariantMap& r : Filas(f->TmpLineas))
            orden.push_back(r["LINEA"].toInt());
        // Comparing whole vectors checks the number of rows as well as their order.
        EXPECT_EQ(orden, caso.Orden);
    }
    // The captions: the source journal in capitals, the number and, when the
    // source header exists, its date.
    p.Selecciona(dd_Albaranes, "2026/00030");
    auto f = GeneraDatos<Norm>(dd_Albaranes, Normal(dd_Albaranes));
    const std::vector<QVariantMap> filas = Filas(f->TmpLineas);
    ASSERT_EQ(filas.size(), 3u);
    EXPECT_EQ(filas[0]["VIENEDESTR"].toString(), "PEDIDO 2026/00021");
    // The date comes from the order saved at the start; the row above, whose order does not exist,
    // ends after the number. The two spaces after the comma are part of the expected text.
    EXPECT_EQ(filas[1]["VIENEDESTR"].toString(), "PEDIDO 2026/00020,  de fecha 01/03/2026");
    EXPECT_EQ(filas[0]["VIENEDENUM"].toString(), "2026/00021");
}

// With grouping, the trim row comes last under the source key "Z"; without,
// it takes the last line's source.
TEST(OfertaClienteDatos, FilaDeDespunteConYSinAgrupacion)
{
    CarpetaPrograma p;
    DocumentoPrueba d;
    d.Diario = dd_Albaranes;
    d.Despunte = 10;
    LineaPrueba a, b;
    a.Linea = 1;
    a.VieneDeNum = QStringLiteral("2026/00008");
    b.Linea = 2;
    b.VieneDeNum = QStringLiteral("2026/00003");
    d.Lineas = {a, b};
    Guarda(p, d);
    // The note is saved once and generated twice, with just the grouping setting changed, so any
    // difference between the runs comes from that setting.
    for (const bool separar : {true, false}) {
        auto P = Normal(dd_Albaranes);
        P.SepararPorVieneDe = separar;
        auto f = GeneraDatos<Norm>(dd_Albaranes, P);
        const std::vector<QVariantMap> filas = Filas(f->TmpLineas);
        ASSERT_EQ(filas.size(), 3u);
        if (separar) {
            EXPECT_EQ(filas[0]["LINEA"].toInt(), 2);
            EXPECT_EQ(filas[2]["LINEA"].toInt(), 3);
            // "Z" sorts after keys that begin with a digit, such as "2026/00008", which keeps the
            // trim row behind the groups.
            EXPECT_EQ(filas[2]["VIENEDENUM"].toString(), "Z");
        } else {
            EXPECT_EQ(filas[2]["LINEA"].toInt(), 3);
            EXPECT_EQ(filas[2]["VIENEDENUM"].toString(), "2026/00003");
        }
        EXPECT_EQ(filas[2]["VIENEDESTR"].toString(), "");
    }
}

// The envelope fields by journal: e-mail and phone for quotes and orders,
// the tax id for delivery notes and invoices or when asked.
TEST(OfertaClienteDatos, CamposDelSobrePorDiario)
{
    // Customer 000000003: maria.lopez@correo.example, 600 000 603, tax id
    // 28000417 and its letter.
    QString nif;
    // The first two flags are settings, the last two the fields expected. E-mail and phone need
    // the envelope and a quote or order. The tax id needs the envelope and either a delivery note,
    // an invoice or the explicit request. The sixth case shows that the request alone is not
    // enough: without the envelope the tax id stays blank.
    const struct {
        TDatosDiario Diario;
        bool Ventanilla, Cif;
        bool Email, Nif;
    } casos[] = {
        {dd_Presupuestos, true, false, true, false}, {dd_Presupuestos, true, true, true, true},
        {dd_Pedidos, true, false, true, false},      {dd_Albaranes, true, false, false, true},
        {dd_Facturas, true, false, false, true},     {dd_Presupuestos, false, true, false, false},
        {dd_Facturas, false, false, false, false},
    };
    CarpetaPrograma p;
    Global::Clientes_CifNif(Demo::kClienteParticular, nif);
    // A fatal check on the value just read: with an empty nif, the comparisons below could not
    // tell a printed tax id from a missing one. The letter is not written out here; it comes with
    // the value read.
    ASSERT_EQ(nif.left(8), "28000417");
    int n = 70;
    for (const auto& caso : casos) {
        DocumentoPrueba d;
        d.Diario = caso.Diario;
        d.Numero = QStringLiteral("2026/%1").arg(++n, 5, 10, QLatin1Char('0'));
        Guarda(p, d);
        auto P = Normal(caso.Diario);
        P.AjustarVentanilla = caso.Ventanilla;
        P.MostrarCifCliente = caso.Cif;
        auto f = GeneraDatos<Norm>(caso.Diario, P);
        SCOPED_TRACE(d.Numero.toStdString());
        EXPECT_EQ(Campo(f->TmpCabeceras, "CABEMACLIE"), caso.Email ? "maria.lopez@correo.example" : "");
        EXPECT_EQ(Campo(f->TmpCabeceras, "CABTFNCLIE"), caso.Email ? "600.000.603" : "");
        EXPECT_EQ(Campo(f->TmpCabeceras, "CABNIFCLIE"), caso.Nif ? nif : "");
        // The window's block keeps the e-mail only without the envelope.
        EXPECT_EQ(Campo(f->TmpCabeceras, "CABDIRCLIE").contains("Email:"),
                  !caso.Ventanilla && (caso.Diario == dd_Presupuestos || caso.Diario == dd_Pedidos));
        // The report variable follows the envelope setting alone, whatever the journal or the tax
        // id request.
        EXPECT_EQ(f->Report.Variables().Value("AjustarMembrete").toBool(), caso.Ventanilla);
    }
}

// The discount scan only runs for discounts stated in the lines; it stops at
// the first line with a discount, and only the lines walked so far tell
// whether the by-columns layout shows references.
TEST(OfertaClienteDatos, EscaneoDeDescuentosYReferencias)
{
    // Builds a line with a visible discount, giving both the percentage and the amount. Both are
    // 10, hence the printed "<b>10</b> (10%)": amount in bold, percentage in brackets.
    auto conDto = [](int n, const char* ref) {
        LineaPrueba l;
        l.Linea = n;
        l.Referencia = QLatin1String(ref);
        l.ModoDto = dpdqlUnicoVisible;
        l.PtjDto = 10;
        l.Descuento = 10;
        return l;
    };
    auto sinDto = [](int n, const char* ref) {
        LineaPrueba l;
        l.Linea = n;
        l.Referencia = QLatin1String(ref);
        return l;
    };
    const struct {
        TDatosPtjDescuento_QueCab Modo;
        std::vector<LineaPrueba> Lineas;
        bool Descuentos, Referencias;
        std::vector<const char*> Columna;
    } casos[] = {
        {dpdqcIndicadoEnLineas, {sinDto(1, "SALON"), conDto(2, "")}, true, true, {"SALON", "Linea 0002"}},
        {dpdqcIndicadoEnLineas, {conDto(1, ""), sinDto(2, "COCINA")}, true, false, {"0001", "0002"}},
        {dpdqcIndicadoEnLineas, {sinDto(1, "SALON"), sinDto(2, "")}, false, true, {"SALON", "Linea 0002"}},
        {dpdqcUnicoVisible, {conDto(1, "SALON"), sinDto(2, "")}, false, false, {"0001", "0002"}},
    };
    CarpetaPrograma p;
    int n = 80;
    for (const auto& caso : casos) {
        DocumentoPrueba d;
        d.Numero = QStringLiteral("2026/%1").arg(++n, 5, 10, QLatin1Char('0'));
        d.ModoDto = caso.Modo;
        d.Lineas = caso.Lineas;
        Guarda(p, d);
        SCOPED_TRACE(d.Numero.toStdString());
        auto norm = GeneraDatos<Norm>(dd_Presupuestos, Normal(dd_Presupuestos));
        EXPECT_EQ(norm->HayDescuentoLineas, caso.Descuentos);
        const std::vector<QVariantMap> filas = Filas(norm->TmpLineas);
        ASSERT_EQ(filas.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            const bool lleva = caso.Descuentos && caso.Lineas[i].Descuento != 0;
            EXPECT_EQ(filas[i]["DESCUENTOS"].toString(), lleva ? "<b>10</b> (10%)" : "");
        }
        auto colu = GeneraDatos<Colu>(dd_Presupuestos, Columnas(dd_Presupuestos));
        EXPECT_EQ(colu->HayReferenciasLineas, caso.Referencias);
        EXPECT_EQ(colu->Report.Variables().Value("HayReferenciasLineas").toBool(), caso.Referencias);
        const std::vector<QVariantMap> columnas = Filas(colu->TmpLineas);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(columnas[i]["LINEAOREFE"].toString(), caso.Columna[i]);
            const bool lleva = caso.Descuentos && caso.Lineas[i].Descuento != 0;
            // The label and the value are checked apart, so a "Descuentos: " label left behind on
            // a line without a discount would fail too.
            EXPECT_EQ(columnas[i]["CONTENIDOD"].toString().contains("Descuentos: "), lleva);
            EXPECT_EQ(columnas[i]["CONTENIDOD"].toString().contains("<b>10</b> (10%)"), lleva);
        }
    }
}

// The tax rate text at the foot: the rate alone, or rate and surcharge joined by a plus sign under
// a single percent sign.
TEST(OfertaClienteDatos, CadenaDelIva)
{
    // A surcharge prints with two decimals, so 5.2 becomes "21+5,20%", while the whole rates print
    // without any. A surcharge of zero is left out altogether, but a tax rate of zero still prints
    // as "0%".
    const struct {
        double Iva, Rec;
        const char* Texto;
    } casos[] = {{21, 0, "21%"}, {21, 5.2, "21+5,20%"}, {0, 0, "0%"}, {10, 1.4, "10+1,40%"}};
    CarpetaPrograma p;
    int n = 90;
    for (const auto& caso : casos) {
        DocumentoPrueba d;
        d.Numero = QStringLiteral("2026/%1").arg(++n, 5, 10, QLatin1Char('0'));
        d.PtjIva = caso.Iva;
        d.PtjRec = caso.Rec;
        Guarda(p, d);
        auto f = GeneraDatos<Norm>(dd_Presupuestos, Normal(dd_Presupuestos));
        EXPECT_EQ(Campo(f->TmpCabeceras, "PIEPTJIVA"), caso.Texto);
    }
}

// The sum of the lines, the base and the total print in cents, halves away
// from zero as the taxes are formed: 2,675 is 2,68 (not 2,67 beside a base
// of 2,68), and a stored total of 337,005 is 337,01.
TEST(OfertaClienteDatos, ImportesDelPieEnCentimos)
{
    // In the first case the tax is taken on the rounded base: 2,68 x 21 % = 0,5628, printed 0,56,
    // and 2,68 + 0,56 = 3,24. The binary value nearest to 2.675 lies just below it, so a plain
    // rounding of the double would give 2,67. In the third, 1.234,56 x 10 % = 123,456 gives 123,46
    // and a total of 1.358,02. With a rate of 0 the tax amount prints blank, not "0,00".
    const struct {
        double Importe, Iva;
        const char *Lineas, *Base, *Iva_, *Total;
    } casos[] = {
        {2.675, 21, "2,68", "2,68", "0,56", "3,24 €"},
        {337.005, 0, "337,01", "337,01", "", "337,01 €"},
        {1234.564, 10, "1.234,56", "1.234,56", "123,46", "1.358,02 €"},
    };
    CarpetaPrograma p;
    int n = 120;
    for (const auto& caso : casos) {
        DocumentoPrueba d;
        d.Numero = QStringLiteral("2026/%1").arg(++n, 5, 10, QLatin1Char('0'));
        d.Lineas[0].Importe = caso.Importe;
        d.PtjIva = caso.Iva;
        Guarda(p, d);
        SCOPED_TRACE(caso.Lineas);
        auto f = GeneraDatos<Norm>(dd_Presupuestos, Normal(dd_Presupuestos));
        EXPECT_EQ(Campo(f->TmpCabeceras, "PIEIMPLINE"), caso.Lineas);
        EXPECT_EQ(Campo(f->TmpCabeceras, "PIEIMPBASE"), caso.Base);
        EXPECT_EQ(Campo(f->TmpCabeceras, "PIEIMPIVA"), caso.Iva_);
        EXPECT_EQ(Campo(f->TmpCabeceras, "PIEIMPTOTA"), QString::fromUtf8(caso.Total));
    }
}

// An order's expected date, priority, credit-note mark and printout texts.
TEST(OfertaClienteDatos, FechaPrevistaPrioridadYTextos)
{
    // The names with a trailing underscore are the printed counterparts of the settings above
    // them. A null date and a priority of 0 both print as an empty text; 1 prints "Baja" and 3
    // prints "Alta". The quote shows that the expected date is not limited to orders.
    const struct {
        TDatosDiario Diario;
        QDate Prevista;
        int Prioridad;
        bool Abono;
        const char *FechaPr, *Prioridad_, *Abono_;
    } casos[] = {
        {dd_Pedidos, QDate(2026, 4, 15), 3, false, "15/04/2026", "Alta", ""},
        {dd_Pedidos, QDate(), 0, false, "", "", ""},
        {dd_Presupuestos, QDate(2026, 5, 2), 1, false, "02/05/2026", "Baja", ""},
        {dd_Facturas, QDate(), 0, true, "", "", "ABONO"},   // invoices have neither column
    };
    CarpetaPrograma p;
    int n = 100;
    for (const auto& caso : casos) {
        DocumentoPrueba d;
        d.Diario = caso.Diario;
        d.Numero = QStringLiteral("2026/%1").arg(++n, 5, 10, QLatin1Char('0'));
        d.FechaPrev = caso.Prevista;
        d.Prioridad = caso.Prioridad;
        d.Abono = caso.Abono;
        // The delivery place and the notes are the same for all cases, so the loop also shows that
        // they print in the three journals used.
        d.LugarEnt = QStringLiteral("Obra de la calle Sierpes");
        d.ObservaImp = QStringLiteral("Entrega por la mañana");
        Guarda(p, d);
        SCOPED_TRACE(d.Numero.toStdString());
        auto f = GeneraDatos<Norm>(caso.Diario, Normal(caso.Diario));
        EXPECT_EQ(Campo(f->TmpCabeceras, "CABFECHAPR"), caso.FechaPr);
        EXPECT_EQ(Campo(f->TmpCabeceras, "CABPRIORID"), caso.Prioridad_);
        EXPECT_EQ(Campo(f->TmpCabeceras, "CABABONO"), caso.Abono_);
        EXPECT_EQ(Campo(f->TmpCabeceras, "CABLUGAREN"), "Obra de la calle Sierpes");
        EXPECT_EQ(Campo(f->TmpCabeceras, "CABOBSERVA"), QString::fromUtf8("Entrega por la mañana"));
    }
}

// Text pasted into the by-columns markup prints as typed: "<" and "&" are
// escaped, so a description cannot pull in tags or entities.
TEST(OfertaClienteDatos, DescripcionEscapadaEnLasColumnas)
{
    CarpetaPrograma p;
    DocumentoPrueba d;
    // The sample mixes a tag with an attribute, a paired tag, a bare ampersand and an entity
    // already written out. The last must become "&amp;amp;", so that it prints as the characters
    // typed and not as a lone "&". The quotation marks are expected unchanged.
    d.Lineas[0].Descripcion = QStringLiteral("Ventana <img src=\"http://x/y.png\"> & <b>persiana</b> &amp;");
    Guarda(p, d);
    auto f = GeneraDatos<Colu>(dd_Presupuestos, Columnas(dd_Presupuestos));
    // The document has a single line, so the current row of the line dataset is the one wanted.
    // The search is for a part of the text because the layout puts colour tags around the
    // description.
    const QString t = Campo(f->TmpLineas, "CONTENIDOT");
    EXPECT_TRUE(t.contains("Ventana &lt;img src=\"http://x/y.png\"&gt; &amp; &lt;b&gt;persiana&lt;/b&gt; &amp;amp;"))
        << t.toStdString();
}

// The report's HayUsuario variable needs two things: the program set for several users, and a
// journal other than invoices.
TEST(OfertaClienteDatos, HayUsuarioPorDiario)
{
    CarpetaPrograma p;
    const struct {
        TDatosDiario Diario;
        bool Varios, Hay;
    } casos[] = {{dd_Presupuestos, true, true},  {dd_Pedidos, true, true},   {dd_Albaranes, true, true},
                 {dd_Facturas, true, false},     {dd_Presupuestos, false, false}};
    int n = 110;
    for (const auto& caso : casos) {
        DocumentoPrueba d;
        d.Diario = caso.Diario;
        d.Numero = QStringLiteral("2026/%1").arg(++n, 5, 10, QLatin1Char('0'));
        Guarda(p, d);
        // The setting is global and has to be in place before the form is generated, because the
        // variable is read from that result.
        Global::Glo_VariosUsuarios = caso.Varios;
        auto f = GeneraDatos<Norm>(caso.Diario, Normal(caso.Diario));
        EXPECT_EQ(f->Report.Variables().Value("HayUsuario").toBool(), caso.Hay);
    }
    // Puts the global back to false for the tests that run later in the same process. The loop
    // uses a non-fatal check, so a mismatch still reaches this line; a fatal assertion there would
    // return before it.
    Global::Glo_VariosUsuarios = false;
}

} // namespace
