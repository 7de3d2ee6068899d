// The conversion down the chain: the checks before it, the combined
// discount, and the new document it writes (whole copy and general
// conversion), all or nothing.
#include "ConversionTestSupport.h"
#include "TestTables.h"
#include "documents/Datos_DiarioSeleccion.h"
#include "documents/FacturarProceso.h"
#include "foundation/general/General_Dates.h"
#include "platform/base/Exceptions.h"
#include "platform/db/TableUndo.h"

#include <QDate>

#include <array>

using namespace talvex;
using namespace talvex::Datos;
using namespace talvex::Documento;
using conversiontest::TLinImp;
using conversiontest::TPreparaCab;

namespace facturartest {
namespace {

const QString P1 = QStringLiteral("2026/00001");
const QString P2 = QStringLiteral("2026/00002");
const QString N7 = QStringLiteral("2026/00007");

class Facturar : public conversiontest::Conversion {};

// ---- Combined discount ------------------------------------------------------

TEST(FacturarDescuento, TwoSuccessiveDiscountsByLineMode)
{
    struct {
        TDatosPtjDescuento_QueLin Que;
        double Esperado;
    } casos[] = {
        // P 10 and 5: 100 - 0.9 x 100 x 0.95 = 14.5; U 20 and 0: 20.
        {dpdqlUnicoOculto, 20}, {dpdqlUnicoVisible, 20}, {dpdqlVariosOcultos, 14.5},
        {dpdqlVariosVisibles, 14.5}, {dpdqlSinDescuento, 0}, {dpdqlUnknow, 0},
    };
    for (const auto& c : casos)
        EXPECT_NEAR(FacturarProceso_DescuentoCombinado(c.Que, 10, 5, 20, 0), c.Esperado, 1e-9) << int(c.Que);
}

// ---- Checks -----------------------------------------------------------------

struct TCompat {
    const char* Id;
    TDatosDiario J;
    TPreparaCab Primero;   // the first header
    TPreparaCab Segundo;   // the second header
    int Nivel;
    int Texto;             // 0: no message
    bool Mano, Dto, Otros;
};

void PrintTo(const TCompat& c, std::ostream* os)
{
    *os << c.Id;
}

class FacturarCompatibles : public conversiontest::Conversion, public ::testing::WithParamInterface<TCompat> {};

auto cliente = [](TDatos_DiarioCabecera& c) { c.FCliente = QStringLiteral("000000002"); };
auto pago = [](TDatos_DiarioCabecera& c) { c.FFormaPago = QStringLiteral("60D"); };
auto fijado = [](TDatos_DiarioCabecera& c) { c.FFijado = true; };
auto siva = [](TDatos_DiarioCabecera& c) { c.FImpriSIva = true; };

const TCompat kCompat[] = {
    {"Same", dd_Presupuestos, {}, {}, 0, 0, false, false, false},
    {"QuotesCustomer", dd_Presupuestos, {}, cliente, 2, 251, false, false, true},
    {"OrdersPayment", dd_Pedidos, {}, pago, 2, 252, false, false, true},
    {"QuotesPayment", dd_Presupuestos, {}, pago, 1, 252, false, false, true},
    // Level 1 each: the first of the table wins.
    {"QuotesFixedAndPayment", dd_Presupuestos, {}, [](TDatos_DiarioCabecera& c) { fijado(c); pago(c); }, 1, 260,
     false, false, true},
    // The higher level wins whatever comes first.
    {"QuotesPaymentAndCustomer", dd_Presupuestos, {}, [](TDatos_DiarioCabecera& c) { pago(c); cliente(c); }, 2, 251,
     false, false, true},
    {"OrdersVatAndProfit", dd_Pedidos, {},
     [](TDatos_DiarioCabecera& c) {
         c.FTipoIva = QStringLiteral("R");
         c.SetPtjBen(ptjUni, 1, 30);
     },
     2, 253, false, false, true},
    {"QuotesPrintedWithoutVat", dd_Presupuestos, {}, siva, 1, 261, false, false, true},
    {"QuotesDiscounts", dd_Presupuestos,
     [](TDatos_DiarioCabecera& c) {
         c.FPtjDtoQueC = dpdqcUnicoOculto;
         c.SetPtjDto(ptjUni, 1, 10);
     },
     [](TDatos_DiarioCabecera& c) {
         c.FPtjDtoQueC = dpdqcUnicoOculto;
         c.SetPtjDto(ptjUni, 1, 12);
     },
     1, 256, false, true, false},
    {"QuotesLabourRate", dd_Presupuestos, {}, [](TDatos_DiarioCabecera& c) { c.FManoC[0] = 25; }, 1, 258, true, false,
     false},
    {"OrdersTrim", dd_Pedidos, {}, [](TDatos_DiarioCabecera& c) { c.FDptPerPro = false; }, 2, 257, false, false, true},
    {"OrdersLabourCharging", dd_Pedidos, {}, [](TDatos_DiarioCabecera& c) { c.FManoQSeI = dmocPorMetro; }, 2, 259,
     false, false, true},
    {"DeliveryNotesCreditNote", dd_Albaranes, {}, [](TDatos_DiarioCabecera& c) { c.FAbono = true; }, 2, 254, false,
     false, true},
    // Profit is not compared for delivery notes.
    {"DeliveryNotesProfit", dd_Albaranes, {}, [](TDatos_DiarioCabecera& c) { c.SetPtjBen(ptjUni, 1, 30); }, 0, 0,
     false, false, false},
    // Found before any comparison, and stops it.
    {"DeliveryNoteNotCalculated", dd_Albaranes, {},
     [](TDatos_DiarioCabecera& c) {
         c.FOkCalc = false;
         cliente(c);
     },
     2, 201, false, false, true},
    {"DeliveryNotePrintedWithoutVat", dd_Albaranes, {}, siva, 2, 202, false, false, true},
};

TEST_P(FacturarCompatibles, LevelAndMessageOfTheFirstFindingOfTheHighestLevel)
{
    const TCompat& c = GetParam();
    Doc(c.J, P1, 0, {{1, 1, 100}}, c.Primero);
    Doc(c.J, P2, 0, {{1, 1, 100}}, c.Segundo);
    TDatos_DiarioSeleccion s(c.J);
    s.CabeceraAdd(P1, 0, false);
    s.CabeceraAdd(P2, 0, false);
    int nivel = -1;
    QString mensaje;
    FacturarProceso_Comprobar(s, nivel, mensaje);
    EXPECT_EQ(nivel, c.Nivel);
    EXPECT_EQ(mensaje, c.Texto ? Global::Texto(14, c.Texto) : QString());
    EXPECT_FALSE(mensaje.isEmpty() && c.Texto);
    bool mano = false, dto = false, otros = false;
    FacturarProceso_ComprobarCompatibles(s, nivel, mensaje, mano, dto, otros);
    EXPECT_EQ(mano, c.Mano);
    EXPECT_EQ(dto, c.Dto);
    EXPECT_EQ(otros, c.Otros);
}

INSTANTIATE_TEST_SUITE_P(Table, FacturarCompatibles, ::testing::ValuesIn(kCompat),
                         [](const ::testing::TestParamInfo<TCompat>& i) { return std::string(i.param.Id); });

// ---- The new document ------------------------------------------------------

double hoy()
{
    return General::Date_FromQDate(QDate::currentDate());
}

// Quote P1 (in state served, a stale state) of 2 x 300 and 4 x 500 passed
// whole: the order is its copy, pending (valid at once), today's, stamped
// with the user; 800 + 21 % = 968; the quote's lines are served in full.
TEST_F(Facturar, AWholeQuoteBecomesACopyOfIt)
{
    Doc(dd_Presupuestos, P1, 2, {{1, 2, 300}, {2, 4, 500}},
        [](TDatos_DiarioCabecera& c) { c.FEstado = dedServido; c.FObservac = QStringLiteral("Obra"); });
    TDatos_DiarioSeleccion s(dd_Presupuestos);
    s.CabeceraAdd(P1, 2, true);
    FacturarProceso_Ejecutar(QStringLiteral("2026/7"), true, s);

    TDatos_DiarioCabecera o;
    ASSERT_TRUE(LeeCab(dd_Pedidos, N7, 0, o));
    EXPECT_EQ(Cabecera(dd_Pedidos)->FieldByName(QStringLiteral("NUMERO"))->AsString().trimmed(), N7);
    EXPECT_EQ(o.FVersion, 0);
    EXPECT_EQ(o.FFecha, hoy());
    EXPECT_EQ(o.FEstado, dedPendiente);
    EXPECT_EQ(o.FUsuario, QStringLiteral("ANA"));
    EXPECT_EQ(o.FObservac, QStringLiteral("Obra"));
    EXPECT_TRUE(o.FOkCalc);
    EXPECT_DOUBLE_EQ(o.FTotImp, 800);
    EXPECT_DOUBLE_EQ(o.FTotCos, 400);
    EXPECT_DOUBLE_EQ(o.FTotImpCIva, 968);
    const auto l = LeeLineas(dd_Pedidos, N7);
    ASSERT_EQ(l.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(l[size_t(i)]->FLinea, i + 1);
        EXPECT_EQ(l[size_t(i)]->FVieneDeNum, P1);
        EXPECT_EQ(l[size_t(i)]->FVieneDeVer, 2);
        EXPECT_EQ(l[size_t(i)]->FVieneDeLin, i + 1);
        EXPECT_EQ(l[size_t(i)]->FCantidadSe, 0);
    }
    EXPECT_DOUBLE_EQ(l[1]->FCantidad, 4);
    EXPECT_DOUBLE_EQ(l[1]->FTotImp, 500);
    EXPECT_EQ(Servido(dd_Presupuestos, P1, 2, 1), 2);
    EXPECT_EQ(Servido(dd_Presupuestos, P1, 2, 2), 4);
    EXPECT_EQ(Estado(dd_Presupuestos, P1, 2), dedServido);
    // Not valid at once.
    s.CabeceraAdd(P1, 2, true);
    FacturarProceso_Ejecutar(QStringLiteral("2026/8"), false, s);
    ASSERT_TRUE(LeeCab(dd_Pedidos, QStringLiteral("2026/00008"), 0, o));
    EXPECT_EQ(o.FEstado, dedNoValido);
}

// The net 306,368 with VAT 10 %: 306,37 + 30,64 (30,637) = 337,01 on the
// order, the delivery note and the invoice (306,368 x 1,10 = 337,0048 was
// stored as 337,005), and the invoice leaves all of it to pay. Passed whole
// each document is a copy; the quote's first line alone (a second of 100 left
// behind) forms the order's totals again. A quote stored before the totals
// were in cents (337,005) gives an order in cents all the same.
struct TCadenaCentimos {
    const char* Id;
    bool Parcial;
    bool Antiguo;
};

void PrintTo(const TCadenaCentimos& c, std::ostream* os)
{
    *os << c.Id;
}

class FacturarCentimos : public conversiontest::Conversion,
                         public ::testing::WithParamInterface<TCadenaCentimos> {};

TEST_P(FacturarCentimos, TheChainKeepsTheTotalInCentsAndTheInvoiceOwesIt)
{
    const TCadenaCentimos& c = GetParam();
    std::vector<TLinImp> lineas{{1, 1, 306.368}};
    if (c.Parcial)
        lineas.push_back({2, 1, 100});
    Doc(dd_Presupuestos, P1, 0, lineas, [](TDatos_DiarioCabecera& h) { h.FPtjIva = 10; });
    TDatos_DiarioCabecera p;
    ASSERT_TRUE(LeeCab(dd_Presupuestos, P1, 0, p));
    EXPECT_EQ(p.FTotImpCDto, c.Parcial ? 406.37 : 306.37);
    EXPECT_EQ(p.FTotImpCIva, c.Parcial ? 447.01 : 337.01);   // 406,37 + 40,64 (40,637)
    if (c.Antiguo) {
        GeneralApollo::TApolloTable2* t = Cabecera(dd_Presupuestos);
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"),
                                                Global::Diario_ClaveCabecera(P1, 0, dd_Presupuestos)));
        t->Edit();
        t->FieldByName(QStringLiteral("TOTIMPCDTO"))->SetAsFloat(c.Parcial ? 406.368 : 306.368);
        t->FieldByName(QStringLiteral("TOTIMPCIVA"))->SetAsFloat(c.Parcial ? 447.005 : 337.005);
        t->Post();
    }

    const QString numeros[] = {N7, QStringLiteral("2026/00008"), QStringLiteral("2026/00009")};
    QString origen = P1;
    TDatosDiario d = dd_Presupuestos;
    for (const QString& n : numeros) {
        SCOPED_TRACE(n.toStdString());
        TDatos_DiarioSeleccion s(d);
        if (c.Parcial && d == dd_Presupuestos)
            s.LineaSetCantidad(origen, 0, 1, 1);
        else
            s.CabeceraAdd(origen, 0, true);
        FacturarProceso_Ejecutar(n, true, s);
        d = TDatosDiario(int(d) + 1);
        TDatos_DiarioCabecera o;
        ASSERT_TRUE(LeeCab(d, n, 0, o));
        EXPECT_EQ(o.FTotImpCDto, 306.37);
        EXPECT_EQ(o.FTotImpCIva, 337.01);
        if (d == dd_Facturas) {
            EXPECT_EQ(o.FImpPagado, 0);
            EXPECT_EQ(Calc::ImportePendiente(o.FTotImpCIva, o.FImpPagado), o.FTotImpCIva);
        }
        origen = n;
    }
}

const TCadenaCentimos kCadenaCentimos[] = {
    {"Whole", false, false},
    {"WholeFromAnUnroundedTotal", false, true},
    {"FirstLine", true, false},
    {"FirstLineFromAnUnroundedTotal", true, true},
};

INSTANTIATE_TEST_SUITE_P(Table, FacturarCentimos, ::testing::ValuesIn(kCadenaCentimos),
                         [](const ::testing::TestParamInfo<TCadenaCentimos>& i) { return std::string(i.param.Id); });

// Whole documents added up form the new document's taxes on its own net in
// cents, as the recalculation does. Two documents of 100,50 at 21 % (each
// 100,50 + 21,11 = 121,61): net 201,00, VAT 42,21 (42,21), total 243,21,
// not 121,61 x 2 = 243,22. A whole copy of a document stored before the
// cents rule (net 100,004, total 100,004 x 1,21 = 121,00484 kept as
// 121,005): 100,00 + 21,00 = 121,00, not 121,01.
struct TSumaCentimos {
    const char* Id;
    TDatosDiario Diario;
    bool Dos;
    double CDto, CIva;
};

void PrintTo(const TSumaCentimos& c, std::ostream* os)
{
    *os << c.Id;
}

class FacturarSumaCentimos : public conversiontest::Conversion,
                             public ::testing::WithParamInterface<TSumaCentimos> {};

TEST_P(FacturarSumaCentimos, TaxesAreFormedOnTheNewNetInCents)
{
    const TSumaCentimos& c = GetParam();
    Doc(c.Diario, P1, 0, {{1, 1, c.Dos ? 100.5 : 100.004}});
    if (c.Dos) {
        Doc(c.Diario, P2, 0, {{1, 1, 100.5}});
    } else {
        GeneralApollo::TApolloTable2* t = Cabecera(c.Diario);
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"), Global::Diario_ClaveCabecera(P1, 0, c.Diario)));
        t->Edit();
        t->FieldByName(QStringLiteral("TOTIMPCDTO"))->SetAsFloat(100.004);
        t->FieldByName(QStringLiteral("TOTIMPCIVA"))->SetAsFloat(121.005);
        t->Post();
    }
    TDatos_DiarioCabecera h;
    ASSERT_TRUE(LeeCab(c.Diario, P1, 0, h));
    EXPECT_EQ(h.FTotImpCIva, c.Dos ? 121.61 : 121.005);
    TDatos_DiarioSeleccion s(c.Diario);
    s.CabeceraAdd(P1, 0, true);
    if (c.Dos)
        s.CabeceraAdd(P2, 0, true);
    FacturarProceso_Ejecutar(N7, true, s);
    const TDatosDiario k = TDatosDiario(int(c.Diario) + 1);
    TDatos_DiarioCabecera o;
    ASSERT_TRUE(LeeCab(k, N7, 0, o));
    EXPECT_EQ(o.FTotImpCDto, c.CDto);
    EXPECT_EQ(o.FTotImpCIva, c.CIva);
}

const TSumaCentimos kSumaCentimos[] = {
    {"TwoDeliveryNotes", dd_Albaranes, true, 201, 243.21},
    {"TwoQuotes", dd_Presupuestos, true, 201, 243.21},
    {"WholeCopyOfAnUnroundedTotal", dd_Presupuestos, false, 100, 121},
    {"WholeDeliveryNoteOfAnUnroundedTotal", dd_Albaranes, false, 100, 121},
};

INSTANTIATE_TEST_SUITE_P(Table, FacturarSumaCentimos, ::testing::ValuesIn(kSumaCentimos),
                         [](const ::testing::TestParamInfo<TSumaCentimos>& i) { return std::string(i.param.Id); });

struct TParcial {
    const char* Id;
    TPreparaCab Prepara;
    double Imp, Cos, ImpDpV, CIva;
};

void PrintTo(const TParcial& c, std::ostream* os)
{
    *os << c.Id;
}

class FacturarParcial : public conversiontest::Conversion, public ::testing::WithParamInterface<TParcial> {};

// Line 2 (4 x 500) taken at 2: the order line has half of every amount
// (250, cost 125). Trim prorated: 250, with VAT 302.5. Trim of 80 (cost
// 40) not prorated: the profiles taken are 250 of the quote's 800, so
// 80 x 0.3125 = 25 (cost 12.5) comes along: 275, with VAT 332.75.
const TParcial kParcial[] = {
    {"TrimProrated", {}, 250, 125, 0, 302.5},
    {"TrimNotProrated",
     [](TDatos_DiarioCabecera& c) {
         c.FDptPerPro = false;
         c.FTotImpCat[catDpV] = 80;
         c.FTotCosCat[catDpV] = 40;
         c.FTotImp += 80;
         c.FTotCos += 40;
     },
     275, 137.5, 25, 332.75},
};

TEST_P(FacturarParcial, HalfALineTakesHalfOfEveryAmount)
{
    const TParcial& c = GetParam();
    Doc(dd_Presupuestos, P1, 0, {{1, 2, 300}, {2, 4, 500}}, c.Prepara);
    TDatos_DiarioSeleccion s(dd_Presupuestos);
    s.LineaSetCantidad(P1, 0, 2, 2);
    EXPECT_EQ(s.CabeceraGetEstado(P1, 0), sdelAlgunas);
    FacturarProceso_Ejecutar(N7, true, s);

    const auto l = LeeLineas(dd_Pedidos, N7);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0]->FLinea, 1);
    EXPECT_EQ(l[0]->FVieneDeLin, 2);
    EXPECT_DOUBLE_EQ(l[0]->FCantidad, 2);
    EXPECT_DOUBLE_EQ(l[0]->FTotImp, 250);
    EXPECT_DOUBLE_EQ(l[0]->FTotImpCat[catPer], 250);
    EXPECT_DOUBLE_EQ(l[0]->FTotCos, 125);
    EXPECT_DOUBLE_EQ(l[0]->FTotImpCDto, 250);
    TDatos_DiarioCabecera o;
    ASSERT_TRUE(LeeCab(dd_Pedidos, N7, 0, o));
    EXPECT_DOUBLE_EQ(o.FTotImp, c.Imp);
    EXPECT_DOUBLE_EQ(o.FTotCos, c.Cos);
    EXPECT_DOUBLE_EQ(o.FTotImpCat[catDpV], c.ImpDpV);
    EXPECT_DOUBLE_EQ(o.FTotImpCDto, c.Imp);
    EXPECT_DOUBLE_EQ(o.FTotImpCIva, c.CIva);
    EXPECT_TRUE(o.FOkCalc);
    EXPECT_EQ(Servido(dd_Presupuestos, P1, 0, 1), 0);
    EXPECT_EQ(Servido(dd_Presupuestos, P1, 0, 2), 2);
    EXPECT_EQ(Estado(dd_Presupuestos, P1), dedPendiente);
}

INSTANTIATE_TEST_SUITE_P(Table, FacturarParcial, ::testing::ValuesIn(kParcial),
                         [](const ::testing::TestParamInfo<TParcial>& i) { return std::string(i.param.Id); });

// Part of a line taken: each cost, amount and discount of the new line is
// its share as the table keeps it (3 decimals), and the shares add up to the
// line's stored totals. Line 1 (3 units) costs 1 in each of profiles,
// accessories and glass (3), its amounts are 2 each (6), its discounts 0,5
// each (1,5; 4,5 after discount). 1 unit taken, F = 1/3: each cost
// 0,3333..., taken down to 0,333, and the total 1,000: the thousandth left
// over goes to the first of the equal remainders, 0,334 + 0,333 + 0,333
// (each share kept alone gave 0,999 beside 1,000); the amounts 0,6666...
// each, total 2,000: 0,667 + 0,667 + 0,666; the discounts 0,1666... each,
// total 0,500: 0,167 + 0,167 + 0,166; after discount 2,000 - 0,500. 2 units
// taken, F = 2/3: costs 0,667 + 0,667 + 0,666 = 2,000; amounts 1,3333...
// each, 4,000: 1,334 + 1,333 + 1,333; discounts 0,3333... each, 1,000:
// 0,334 + 0,333 + 0,333; after discount 3,000. Orders from quotes and
// delivery notes from orders alike.
TEST_F(Facturar, PartOfALineKeepsSharesThatAddUpToItsTotals)
{
    struct {
        TDatosDiario Diario;
        double Tomadas;
        std::array<double, 3> Cos, Imp, Dto;
        double TotCos, TotImp, TotDto;
    } const casos[] = {
        {dd_Presupuestos, 1, {0.334, 0.333, 0.333}, {0.667, 0.667, 0.666}, {0.167, 0.167, 0.166}, 1, 2, 0.5},
        {dd_Pedidos, 1, {0.334, 0.333, 0.333}, {0.667, 0.667, 0.666}, {0.167, 0.167, 0.166}, 1, 2, 0.5},
        {dd_Presupuestos, 2, {0.667, 0.667, 0.666}, {1.334, 1.333, 1.333}, {0.334, 0.333, 0.333}, 2, 4, 1},
        {dd_Pedidos, 2, {0.667, 0.667, 0.666}, {1.334, 1.333, 1.333}, {0.334, 0.333, 0.333}, 2, 4, 1},
    };
    const TCategoria cats[] = {catPer, catAcc, catVid};
    int n = 7;
    for (const auto& k : casos) {
        SCOPED_TRACE(testing::Message() << int(k.Diario) << " " << k.Tomadas);
        const QString origen = QStringLiteral("2026/%1").arg(n, 5, 10, QLatin1Char('0'));
        const QString nuevo = QStringLiteral("2026/%1").arg(n + 50, 5, 10, QLatin1Char('0'));
        ++n;
        Doc(k.Diario, origen, 0, {{1, 3, 0}}, [](TDatos_DiarioCabecera& c) {
            c.FPtjDtoQueC = dpdqcUnicoVisible;
            c.FTotCos = 3;
            c.FTotImp = 6;
            c.FTotDtoV = 1.5;
            for (TCategoria x : {catPer, catAcc, catVid}) {
                c.FTotCosCat[x] = 1;
                c.FTotImpCat[x] = 2;
                c.FTotDtoVCat[x] = 0.5;
            }
        });
        // The line's three categories, written over the one Doc gave it.
        GeneralApollo::TApolloTable2* lin = Lineas(k.Diario);
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"),
                                                Global::Diario_ClaveLinea(origen, 0, 1, k.Diario)));
        TDatos_DiarioLinea x;
        x.Load(lin, k.Diario, true, true, true, true);
        x.FTipo = dtlMateriales;
        x.FNoCalcular = false;
        x.FTotCosCat = {};
        x.FTotImpCat = {};
        x.FTotDtoCat = {};
        for (TCategoria c : cats) {
            x.FTotCosCat[c] = 1;
            x.FTotImpCat[c] = 2;
            x.FTotDtoCat[c] = 0.5;
        }
        x.FTotCos = 3;
        x.FTotImp = 6;
        x.FTotDto = 1.5;
        x.FTotImpCDto = 4.5;
        lin->Edit();
        x.Save(lin, k.Diario, true);
        lin->Post();

        TDatos_DiarioSeleccion s(k.Diario);
        s.LineaSetCantidad(origen, 0, 1, k.Tomadas);
        FacturarProceso_Ejecutar(nuevo, true, s);
        const auto l = LeeLineas(TDatosDiario(int(k.Diario) + 1), nuevo);
        ASSERT_EQ(l.size(), 1u);
        double cos = 0, imp = 0, dto = 0;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(l[0]->FTotCosCat[cats[i]], k.Cos[i]) << i;
            EXPECT_DOUBLE_EQ(l[0]->FTotImpCat[cats[i]], k.Imp[i]) << i;
            EXPECT_DOUBLE_EQ(l[0]->FTotDtoCat[cats[i]], k.Dto[i]) << i;
        }
        for (int c = 0; c < kNumCategorias; ++c) {
            cos += l[0]->FTotCosCat[size_t(c)];
            imp += l[0]->FTotImpCat[size_t(c)];
            dto += l[0]->FTotDtoCat[size_t(c)];
        }
        EXPECT_DOUBLE_EQ(l[0]->FTotCos, k.TotCos);
        EXPECT_DOUBLE_EQ(l[0]->FTotImp, k.TotImp);
        EXPECT_DOUBLE_EQ(l[0]->FTotDto, k.TotDto);
        EXPECT_NEAR(cos, l[0]->FTotCos, 1e-9);
        EXPECT_NEAR(imp, l[0]->FTotImp, 1e-9);
        EXPECT_NEAR(dto, l[0]->FTotDto, 1e-9);
        EXPECT_DOUBLE_EQ(l[0]->FTotImpCDto, k.TotImp - k.TotDto);
        // The new header adds up its line as stored.
        TDatos_DiarioCabecera o;
        ASSERT_TRUE(LeeCab(TDatosDiario(int(k.Diario) + 1), nuevo, 0, o));
        EXPECT_DOUBLE_EQ(o.FTotCos, k.TotCos);
        EXPECT_DOUBLE_EQ(o.FTotCosCat[catPer], k.Cos[0]);
    }
}

// Part of a document taken with its trim and offers shown on the header:
// the new header's total cost as stored is the sum of its stored
// categories. Line 2 (4 units: profiles 500, cost 250; accessories 100,
// cost 50) taken at 2: profiles 250 (cost 125), accessories 50 (cost 25).
// The trim (cost 0,001) comes along by the profiles taken, 250 of 800:
// 0,0003125; the offers (cost 0,001) by the accessories, 50 of 150:
// 0,000333. Each kept at 3 decimals is 0, and the total cost is 150,000
// (at full precision 150,000646 was stored 150,001, a thousandth over its
// categories).
// A partly served line passed on with what is pending of it, as the
// conversion grid offers it: the new line holds that quantity, the source
// line is served in full and its document is served.
TEST_F(Facturar, ThePendingQuantityOfAPartlyServedLineServesItInFull)
{
    const struct {
        double Cantidad, Servido, Pendiente;
    } casos[] = {{1.1, 0.2, 0.9}, {0.3, 0.1, 0.2}, {2.3, 1.1, 1.2}, {10.2, 0.1, 10.1}, {5, 4.99, 0.01}};
    int n = 200;
    for (const auto& k : casos) {
        SCOPED_TRACE(k.Cantidad);
        const QString origen = QStringLiteral("2026/%1").arg(++n, 5, 10, QLatin1Char('0'));
        const QString nuevo = QStringLiteral("2026/%1").arg(n + 50, 5, 10, QLatin1Char('0'));
        Doc(dd_Pedidos, origen, 0, {{1, k.Cantidad, 100, k.Servido}});
        TDatos_DiarioSeleccion s(dd_Pedidos);
        s.CabeceraAdd(origen, 0, false);
        ASSERT_EQ(s.CabeceraGetEstado(origen, 0), sdelTodas);
        FacturarProceso_Ejecutar(nuevo, true, s);
        const auto l = LeeLineas(dd_Albaranes, nuevo);
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l[0]->FCantidad, k.Pendiente);
        EXPECT_EQ(Servido(dd_Pedidos, origen, 0, 1), k.Cantidad);
        EXPECT_EQ(Estado(dd_Pedidos, origen), dedServido);
    }
}

TEST_F(Facturar, PartTakenWithTheTrimKeepsTheTotalCostTheSumOfItsCategories)
{
    int n = 20;
    for (TDatosDiario d : {dd_Presupuestos, dd_Pedidos}) {
        SCOPED_TRACE(int(d));
        const QString origen = QStringLiteral("2026/%1").arg(n, 5, 10, QLatin1Char('0'));
        const QString nuevo = QStringLiteral("2026/%1").arg(n + 50, 5, 10, QLatin1Char('0'));
        ++n;
        Doc(d, origen, 0, {{1, 2, 300}, {2, 4, 500}}, [](TDatos_DiarioCabecera& c) {
            c.FDptPerPro = false;
            c.FDptOfePro = false;
            c.FTotImpCat[catAcc] = 150;
            c.FTotCosCat[catAcc] = 75;
            c.FTotCosCat[catDpV] = 0.001;
            c.FTotCosCat[catOfV] = 0.001;
            c.FTotImp += 150;
            c.FTotCos += 75.002;
        });
        GeneralApollo::TApolloTable2* lin = Lineas(d);
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"), Global::Diario_ClaveLinea(origen, 0, 2, d)));
        TDatos_DiarioLinea x;
        x.Load(lin, d, true, true, true, true);
        x.FTotImpCat[catAcc] = 100;
        x.FTotCosCat[catAcc] = 50;
        x.FTotImp = 600;
        x.FTotCos = 300;
        x.FTotImpCDto = 600;
        lin->Edit();
        x.Save(lin, d, true);
        lin->Post();

        TDatos_DiarioSeleccion s(d);
        s.LineaSetCantidad(origen, 0, 2, 2);
        FacturarProceso_Ejecutar(nuevo, true, s);
        TDatos_DiarioCabecera o;
        ASSERT_TRUE(LeeCab(TDatosDiario(int(d) + 1), nuevo, 0, o));
        double categorias = 0;
        for (TCategoria k : CategoriasCoste())
            categorias += o.FTotCosCat[size_t(k)];
        EXPECT_DOUBLE_EQ(o.FTotCosCat[catPer], 125);
        EXPECT_DOUBLE_EQ(o.FTotCosCat[catAcc], 25);
        EXPECT_EQ(o.FTotCosCat[catDpV], 0);
        EXPECT_EQ(o.FTotCosCat[catOfV], 0);
        EXPECT_DOUBLE_EQ(o.FTotCos, 150);
        EXPECT_NEAR(o.FTotCos, categorias, 1e-9);
    }
}

// A third of a quote passed on: its line of 3 units and 981,313 in profiles
// taken at 1 unit is 327,104333, kept as 327,104, and the order's header
// keeps that amount as its lines and categories do (it kept 327,10 beside
// them: the internal printouts' rows added up to a thousandth more than
// their total). Its base in cents 327,10, VAT 21 % 68,691: 68,69, total
// 395,79.
TEST_F(Facturar, PartOfADocumentKeepsItsAmountInThousandths)
{
    Doc(dd_Presupuestos, P1, 0, {{1, 3, 981.313}});
    TDatos_DiarioSeleccion s(dd_Presupuestos);
    s.LineaSetCantidad(P1, 0, 1, 1);
    FacturarProceso_Ejecutar(QStringLiteral("2026/7"), true, s);
    TDatos_DiarioCabecera o;
    ASSERT_TRUE(LeeCab(dd_Pedidos, N7, 0, o));
    const auto l = LeeLineas(dd_Pedidos, N7);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_DOUBLE_EQ(l[0]->FTotImp, 327.104);
    EXPECT_DOUBLE_EQ(o.FTotImp, 327.104);
    EXPECT_DOUBLE_EQ(o.FTotImpCat[catPer], 327.104);
    double categorias = 0;
    for (TCategoria k : CategoriasImporte())
        categorias += o.FTotImpCat[size_t(k)];
    EXPECT_NEAR(categorias, o.FTotImp, 1e-9);
    EXPECT_EQ(o.FTotImpCDto, 327.10);
    EXPECT_EQ(o.FTotImpCIva, 395.79);
}

// A third of a quote whose trim (0,0147) is shown on the header: its line of
// 3 units and 300 in profiles taken at 1 unit brings 100 and a third of the
// trim, 0,0049: an amount of 100,0049, kept as 100,005 and shown 100,01. The
// base is formed from the amount as kept, 100,01, so that no discount shows
// between them (from the amount at full precision it was 100,00: the
// printouts showed a discount of 0,01 on an order without any). VAT 21 %
// 21,0021: 21,00, total 121,01.
TEST_F(Facturar, PartTakenWithTheTrimHasTheBaseOfItsAmountAsKept)
{
    Doc(dd_Presupuestos, P1, 0, {{1, 3, 300}}, [](TDatos_DiarioCabecera& c) {
        c.FDptPerPro = false;
        c.FTotImpCat[catDpV] = 0.0147;
        c.FTotImp += 0.0147;
    });
    TDatos_DiarioSeleccion s(dd_Presupuestos);
    s.LineaSetCantidad(P1, 0, 1, 1);
    FacturarProceso_Ejecutar(QStringLiteral("2026/7"), true, s);
    TDatos_DiarioCabecera o;
    ASSERT_TRUE(LeeCab(dd_Pedidos, N7, 0, o));
    EXPECT_DOUBLE_EQ(o.FTotImp, 100.005);
    EXPECT_EQ(Calc::ImporteMostrado(o.FTotImp), 100.01);
    EXPECT_EQ(o.FTotImpCDto, 100.01);
    EXPECT_EQ(o.FTotImpCIva, 121.01);
}

// Half of a quote whose trim (0,013) is shown on the header: its line of 2
// units and 200 in profiles taken at 1 unit brings 100 and half the trim,
// 0,0065 (as a double a hair under its half): an amount of 100,0065 (a hair
// over). The amount is kept at 3 decimals, 100,007, and the categories, the
// trim's share among them, are apportioned to it: 100 + 0,007 (each rounded
// on its own, the share was kept as 0,006 beside 100,007: the internal-use
// sheet's columns a thousandth under their TOTAL).
TEST_F(Facturar, PartTakenWithTheTrimKeepsItsCategoriesAddingUpToItsAmount)
{
    Doc(dd_Presupuestos, P1, 0, {{1, 2, 200}}, [](TDatos_DiarioCabecera& c) {
        c.FDptPerPro = false;
        c.FTotImpCat[catDpV] = 0.013;
        c.FTotImp += 0.013;
    });
    TDatos_DiarioSeleccion s(dd_Presupuestos);
    s.LineaSetCantidad(P1, 0, 1, 1);
    FacturarProceso_Ejecutar(QStringLiteral("2026/7"), true, s);
    TDatos_DiarioCabecera o;
    ASSERT_TRUE(LeeCab(dd_Pedidos, N7, 0, o));
    EXPECT_DOUBLE_EQ(o.FTotImpCat[catPer], 100);
    EXPECT_DOUBLE_EQ(o.FTotImp, 100.007);
    EXPECT_DOUBLE_EQ(o.FTotImpCat[catDpV], 0.007);
    double categorias = 0;
    for (TCategoria k : CategoriasImporte())
        categorias += o.FTotImpCat[size_t(k)];
    EXPECT_NEAR(categorias, o.FTotImp, 1e-9);
}

// A line of quantity 0 taken at 1: factor 0, nothing of its amounts.
TEST_F(Facturar, ALineOfQuantityZeroTakenGetsFactorZero)
{
    Doc(dd_Pedidos, P1, 0, {{1, 0, 100}, {2, 2, 300}});
    TDatos_DiarioSeleccion s(dd_Pedidos);
    s.LineaSetCantidad(P1, 0, 1, 1);
    FacturarProceso_Ejecutar(N7, true, s);
    const auto l = LeeLineas(dd_Albaranes, N7);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_DOUBLE_EQ(l[0]->FCantidad, 1);
    EXPECT_DOUBLE_EQ(l[0]->FTotImp, 0);
    EXPECT_DOUBLE_EQ(l[0]->FTotCos, 0);
    TDatos_DiarioCabecera o;
    ASSERT_TRUE(LeeCab(dd_Albaranes, N7, 0, o));
    EXPECT_DOUBLE_EQ(o.FTotImpCIva, 0);
}

// Two quotes with different discounts: the order leaves discounts to its
// lines, each carrying its quote's mode and percentages, has its trim and
// offers prorated over them (the first quote kept both on the header) and
// is recalculated.
TEST_F(Facturar, TwoDiscountSettingsGoToTheLines)
{
    Doc(dd_Presupuestos, P1, 0, {{1, 1, 100}}, [](TDatos_DiarioCabecera& c) {
        c.FPtjDtoQueC = dpdqcUnicoOculto;
        c.SetPtjDto(ptjUni, 1, 10);
        c.FDptPerPro = c.FDptOfePro = false;
    });
    Doc(dd_Presupuestos, P2, 0, {{1, 1, 200}});
    TDatos_DiarioSeleccion s(dd_Presupuestos);
    s.CabeceraAdd(P1, 0, false);
    s.CabeceraAdd(P2, 0, false);
    FacturarProceso_Ejecutar(N7, true, s);
    TDatos_DiarioCabecera o;
    ASSERT_TRUE(LeeCab(dd_Pedidos, N7, 0, o));
    EXPECT_EQ(o.FPtjDtoQueC, dpdqcIndicadoEnLineas);
    EXPECT_EQ(o.PtjDto(ptjUni, 1), 0);
    EXPECT_TRUE(o.FDptPerPro);
    EXPECT_TRUE(o.FDptOfePro);
    EXPECT_TRUE(o.FOkCalc);
    const auto l = LeeLineas(dd_Pedidos, N7);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0]->FPtjDtoQueL, dpdqlUnicoOculto);
    EXPECT_EQ(l[0]->PtjDto(ptjUni, 1), 10);
    EXPECT_EQ(l[1]->FPtjDtoQueL, dpdqlSinDescuento);
    EXPECT_EQ(l[1]->FVieneDeNum, P2);
    EXPECT_EQ(Estado(dd_Presupuestos, P1), dedServido);
    EXPECT_EQ(Estado(dd_Presupuestos, P2), dedServido);
}

struct TDespunte {
    const char* Id;
    TDatosPtjDescuento_QueCab Modo;
    bool Segundo;   // a second note without discount beside it
    TDatosPtjDescuento_QueLin ModoLinea;
    double Imp, Dto;
};

void PrintTo(const TDespunte& c, std::ostream* os)
{
    *os << c.Id;
}

class FacturarDespunte : public conversiontest::Conversion, public ::testing::WithParamInterface<TDespunte> {};

// Delivery note: 1000 of lines, 200 of trim not prorated (cost 100), a
// discount of 10 %. The trim becomes one more invoice line of quantity 1:
// alone, the line keeps no discount of its own (200); beside a note
// without discount, the line takes the note's: hidden 200 x 0.9 = 180,
// visible 200 with 20 off. The invoice's totals are the notes' sums.
const TDespunte kDespunte[] = {
    {"Alone", dpdqcUnicoOculto, false, dpdqlSinDescuento, 200, 0},
    {"HiddenDiscount", dpdqcUnicoOculto, true, dpdqlUnicoOculto, 180, 0},
    {"VisibleDiscount", dpdqcUnicoVisible, true, dpdqlUnicoVisible, 200, 20},
};

TEST_P(FacturarDespunte, TrimNotProratedBecomesAnInvoiceLine)
{
    const TDespunte& c = GetParam();
    Doc(dd_Albaranes, P1, 0, {{1, 1, 1000}}, [&](TDatos_DiarioCabecera& h) {
        h.FPtjDtoQueC = c.Modo;
        h.SetPtjDto(ptjUni, 1, 10);
        h.FDptPerPro = false;
        h.FTotImpCat[catDpV] = 200;
        h.FTotCosCat[catDpV] = 100;
        h.FTotImp += 200;
        h.FTotCos += 100;
        (c.Modo == dpdqcUnicoOculto ? h.FTotDtoO : h.FTotDtoV) = 120;
    });
    if (c.Segundo)
        Doc(dd_Albaranes, P2, 0, {{1, 1, 500}});
    TDatos_DiarioSeleccion s(dd_Albaranes);
    s.CabeceraAdd(P1, 0, false);
    if (c.Segundo)
        s.CabeceraAdd(P2, 0, false);
    int nivel = 0;
    QString mensaje;
    FacturarProceso_Comprobar(s, nivel, mensaje);
    EXPECT_EQ(nivel, c.Segundo ? 1 : 0) << mensaje.toStdString();
    FacturarProceso_Ejecutar(N7, true, s);

    const auto l = LeeLineas(dd_Facturas, N7);
    ASSERT_EQ(l.size(), c.Segundo ? 3u : 2u);
    EXPECT_EQ(l[0]->FVieneDeNum, P1);   // an invoice line names the whole note
    const TDatos_DiarioLinea& d = *l[1];
    EXPECT_EQ(d.FTipo, dtlDespunte);
    EXPECT_EQ(d.FLinea, 2);
    EXPECT_EQ(d.FDescripcio, Global::Texto(0, 35));
    EXPECT_FALSE(d.FDescripcio.isEmpty());
    EXPECT_EQ(d.FVieneDeNum, P1);
    EXPECT_EQ(d.FVieneDeLin, 0);
    EXPECT_DOUBLE_EQ(d.FCantidad, 1);
    EXPECT_EQ(d.FPtjDtoQueL, c.ModoLinea);
    EXPECT_DOUBLE_EQ(d.FTotCos, 100);
    EXPECT_DOUBLE_EQ(d.FTotImp, c.Imp);
    EXPECT_DOUBLE_EQ(d.FTotDto, c.Dto);
    EXPECT_DOUBLE_EQ(d.FTotImpCDto, 180 + (c.Segundo ? 0 : 20));
    // Its figures sit in the trim's category: its breakdown adds up to them.
    for (int k = 0; k < kNumCategorias; ++k) {
        SCOPED_TRACE(k);
        const bool dpv = k == catDpV;
        EXPECT_DOUBLE_EQ(d.FTotCosCat[size_t(k)], dpv ? d.FTotCos : 0);
        EXPECT_DOUBLE_EQ(d.FTotImpCat[size_t(k)], dpv ? d.FTotImp : 0);
        EXPECT_DOUBLE_EQ(d.FTotDtoCat[size_t(k)], dpv ? d.FTotDto : 0);
    }
    // 1200 - 120 = 1080, with VAT 1306.8; with the second 1580 and 1911.8.
    TDatos_DiarioCabecera o;
    ASSERT_TRUE(LeeCab(dd_Facturas, N7, 0, o));
    EXPECT_DOUBLE_EQ(o.FTotImp, c.Segundo ? 1700 : 1200);
    EXPECT_DOUBLE_EQ(o.FTotImpCDto, c.Segundo ? 1580 : 1080);
    EXPECT_NEAR(o.FTotImpCIva, c.Segundo ? 1911.8 : 1306.8, 1e-9);
    EXPECT_EQ(Estado(dd_Albaranes, P1), dedServido);
}

INSTANTIATE_TEST_SUITE_P(Table, FacturarDespunte, ::testing::ValuesIn(kDespunte),
                         [](const ::testing::TestParamInfo<TDespunte>& i) { return std::string(i.param.Id); });

// ---- Refusals and all or nothing ---------------------------------------------

TEST_F(Facturar, AnExistingOrInvalidNumberOrAVanishedSourceWritesNothing)
{
    Doc(dd_Presupuestos, P1, 0, {{1, 2, 300}});
    Doc(dd_Pedidos, N7, 0, {});
    TDatos_DiarioSeleccion s(dd_Presupuestos);
    s.CabeceraAdd(P1, 0, true);
    const auto antes = talvex_test::SnapshotTables(Todas());
    auto mensaje = [&](const QString& numero) {
        try {
            FacturarProceso_Ejecutar(numero, true, s);
        } catch (const EMessageAbort& e) {
            return e.message();
        }
        return QStringLiteral("sin error");
    };
    EXPECT_EQ(mensaje(QStringLiteral("2026/7")), Global::Texto(14, 203) + QLatin1Char(' ') + N7);
    EXPECT_NE(mensaje(QStringLiteral("2026/123456")), QStringLiteral("sin error"));
    EXPECT_NE(mensaje(QStringLiteral("20260/1")), QStringLiteral("sin error"));
    EXPECT_NE(mensaje(QStringLiteral("")), QStringLiteral("sin error"));
    Quita(dd_Presupuestos, P1);
    const auto sinP1 = talvex_test::SnapshotTables(Todas());
    EXPECT_EQ(mensaje(QStringLiteral("2026/8")), Global::Texto(14, 204, 1));
    EXPECT_EQ(talvex_test::SnapshotDifference(sinP1, talvex_test::SnapshotTables(Todas())), QString());
    Q_UNUSED(antes);
}

struct TFallo {
    const char* Id;
    TDatosDiario J;
    std::function<void(conversiontest::Conversion&, TDatos_DiarioSeleccion&)> Prepara;
    int Escrituras;   // at least
};

void PrintTo(const TFallo& c, std::ostream* os)
{
    *os << c.Id;
}

class FacturarTodoONada : public conversiontest::Conversion, public ::testing::WithParamInterface<TFallo> {};

const TFallo kFallos[] = {
    // Header, three lines, three quote lines and the quote's state.
    {"WholeCopy", dd_Presupuestos,
     [](conversiontest::Conversion& t, TDatos_DiarioSeleccion& s) {
         t.Doc(dd_Presupuestos, P1, 0, {{1, 1, 100}, {2, 2, 200}, {3, 3, 300}});
         s.CabeceraAdd(P1, 0, true);
     },
     8},
    // Header appended and rewritten, three lines, three quote lines.
    {"ThreeLinesPartly", dd_Presupuestos,
     [](conversiontest::Conversion& t, TDatos_DiarioSeleccion& s) {
         t.Doc(dd_Presupuestos, P1, 0, {{1, 2, 100}, {2, 2, 200}, {3, 2, 300}});
         for (int l = 1; l <= 3; ++l)
             s.LineaSetCantidad(P1, 0, l, 1);
     },
     8},
    // Invoice with the trim line: header twice, two lines, the note's state.
    {"DeliveryNoteWithTrim", dd_Albaranes,
     [](conversiontest::Conversion& t, TDatos_DiarioSeleccion& s) {
         t.Doc(dd_Albaranes, P1, 0, {{1, 1, 1000}}, [](TDatos_DiarioCabecera& h) {
             h.FDptPerPro = false;
             h.FTotImpCat[catDpV] = 200;
             h.FTotImp += 200;
         });
         s.CabeceraAdd(P1, 0, false);
     },
     5},
};

TEST_P(FacturarTodoONada, AFailureAtAnyWriteLeavesNoTrace)
{
    const TFallo& c = GetParam();
    TDatos_DiarioSeleccion s(c.J);
    c.Prepara(*this, s);
    const int escrituras = talvex_test::ExpectAllOrNothing(Todas(), [&] { FacturarProceso_Ejecutar(N7, true, s); });
    EXPECT_GE(escrituras, c.Escrituras);
    EXPECT_TRUE(GeneralApollo::Apollo_Busca(Cabecera(TDatosDiario(int(c.J) + 1)), QStringLiteral("NUM"),
                                            Global::Diario_ClaveCabecera(N7, 0, TDatosDiario(int(c.J) + 1))));
}

INSTANTIATE_TEST_SUITE_P(Table, FacturarTodoONada, ::testing::ValuesIn(kFallos),
                         [](const ::testing::TestParamInfo<TFallo>& i) { return std::string(i.param.Id); });

} // namespace
} // namespace facturartest
