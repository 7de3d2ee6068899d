// The rebuild of the relations between documents: quantities passed on,
// served states and lines without their document, recomputed from the lines.
#include "CadenaTestSupport.h"
#include "TestTables.h"
#include "documents/DiarioPresupuestos_Servido.h"
#include "documents/Utilidad_Chequeo.h"
#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"
#include "documents/Datos_Optimizacion.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Calcular.h"
#include "documents/Documento_Linea.h"
#include "documents/Documento_Ofertas.h"
#include "catalogue/costes/Datos_CondicionesProveedores.h"

#include <random>

using namespace talvex;
using namespace talvex::Datos;
using cadenatest::TLin;

namespace {

const QString P1 = QStringLiteral("2026/00001");
const QString P2 = QStringLiteral("2026/00002");
const QString A1 = QStringLiteral("2026/00011");
const QString A2 = QStringLiteral("2026/00012");
const QString D1 = QStringLiteral("2026/00021");
const QString D2 = QStringLiteral("2026/00022");
const QString F1 = QStringLiteral("2026/00031");

class Rebuild : public cadenatest::Cadena {
public:
    std::vector<db::TApolloTable*> Todas() const
    {
        std::vector<db::TApolloTable*> r;
        for (TDatosDiario d : documentostest::kDiarios)
            r.insert(r.end(), {Cabecera(d), Lineas(d)});
        return r;
    }
    int Registros(TDatosDiario d, bool lineas)
    {
        GeneralApollo::TApolloTable2* t = lineas ? Lineas(d) : Cabecera(d);
        int n = 0;
        for (t->First(); !t->Eof(); t->Next())
            ++n;
        return n;
    }
};

// The marks and texts the rebuild reports, in order.
class Avisos : public TUtilidad_Chequeo_Avisos {
public:
    void Grupo(int i, TMarca m) override { Eventos << QStringLiteral("%1%2").arg(m == um_Hecha ? '+' : '-').arg(i); }
    QStringList Eventos;
};

class Textos : public Progress {
public:
    void SetPosition(int p) override { Maximo = std::max(Maximo, p); }
    void SetText(const QString& t) override { Lista << t; }
    QStringList Lista;
    int Maximo = 0;
};

} // namespace

// The Part's case: order lines of 4 and 6 on a quote line of 10 serve it
// whole; an order line pointing to a removed quote line leaves no trace.
TEST_F(Rebuild, TwoOrderLinesServeAQuoteLineAndADanglingSourceIsIgnored)
{
    Documento(dd_Presupuestos, P1, 0, dedPendiente, {{1, 10, 3}});
    Documento(dd_Pedidos, A1, 0, dedPendiente, {{1, 4, 0, P1, 0, 1}, {2, 7, 0, P1, 0, 2}});   // line 2 gone
    Documento(dd_Pedidos, A2, 0, dedPendiente, {{1, 6, 0, P1, 0, 1}});
    Utilidad_Chequeo::RecalculaRelaciones(*D, nullptr);
    EXPECT_DOUBLE_EQ(Servido(dd_Presupuestos, P1, 0, 1), 10);
    EXPECT_EQ(Estado(dd_Presupuestos, P1), dedServido);
    EXPECT_DOUBLE_EQ(Servido(dd_Pedidos, A1, 0, 2), 0);
    EXPECT_EQ(Registros(dd_Pedidos, true), 3);
}

struct TCasoEstado {
    const char* Id;
    std::function<void(Rebuild&)> Prepara;
    std::vector<std::tuple<TDatosDiario, QString, TDatosDocumentoEstado>> Estados;
    std::vector<std::tuple<TDatosDiario, QString, int, double>> Servidos;
};

void PrintTo(const TCasoEstado& c, std::ostream* os)
{
    *os << c.Id;
}

class RebuildCases : public Rebuild, public ::testing::WithParamInterface<TCasoEstado> {};

const TCasoEstado kCasos[] = {
    // Stored as served but only 9 of 10 passed on: pending again.
    {"ServedQuoteShortOfOneUnit",
     [](Rebuild& t) {
         t.Documento(dd_Presupuestos, P1, 0, dedServido, {{1, 10, 10}});
         t.Documento(dd_Pedidos, A1, 0, dedPendiente, {{1, 9, 0, P1, 0, 1}});
     },
     {{dd_Presupuestos, P1, dedPendiente}},
     {{dd_Presupuestos, P1, 1, 9}}},
    // User states stay whatever the lines say.
    {"UserStatesStay",
     [](Rebuild& t) {
         t.Documento(dd_Presupuestos, P1, 0, dedNoValido, {{1, 10}});
         t.Documento(dd_Pedidos, A1, 0, dedNoPendiente, {{1, 10, 0, P1, 0, 1}});
         t.Documento(dd_Albaranes, D1, 0, dedNoPendiente, {{1, 10, 0, A1, 0, 1}});
         t.Documento(dd_Facturas, F1, 0, dedUnknow, {{1, 10, 0, D1}});
     },
     {{dd_Presupuestos, P1, dedNoValido}, {dd_Pedidos, A1, dedNoPendiente}, {dd_Albaranes, D1, dedNoPendiente}},
     {{dd_Presupuestos, P1, 1, 10}, {dd_Pedidos, A1, 1, 10}}},
    // Delivery notes: served only when an invoice names them.
    {"DeliveryNotesFollowTheirInvoices",
     [](Rebuild& t) {
         t.Documento(dd_Albaranes, D1, 0, dedPendiente, {{1, 5}});
         t.Documento(dd_Albaranes, D2, 0, dedServido, {{1, 5}});
         t.Documento(dd_Facturas, F1, 0, dedUnknow, {{1, 5, 0, D1}});
     },
     {{dd_Albaranes, D1, dedServido}, {dd_Albaranes, D2, dedPendiente}},
     {}},
    // Delivery lines count on order lines (version 0); over-delivery serves.
    {"DeliveryLinesServeOrders",
     [](Rebuild& t) {
         t.Documento(dd_Pedidos, A1, 0, dedPendiente, {{1, 4, 1}, {2, 2}});
         t.Documento(dd_Albaranes, D1, 0, dedPendiente, {{1, 3, 0, A1, 0, 1}, {2, 3, 0, A1, 0, 2}});
         t.Documento(dd_Albaranes, D2, 0, dedPendiente, {{1, 1, 0, A1, 0, 1}});
     },
     {{dd_Pedidos, A1, dedServido}},
     {{dd_Pedidos, A1, 1, 4}, {dd_Pedidos, A1, 2, 3}}},
    // A quote version counts apart from the other version of the number.
    {"QuoteVersionsAreApart",
     [](Rebuild& t) {
         t.Documento(dd_Presupuestos, P2, 0, dedPendiente, {{1, 2}});
         t.Documento(dd_Presupuestos, P2, 1, dedPendiente, {{1, 2}});
         t.Documento(dd_Pedidos, A1, 0, dedPendiente, {{1, 2, 0, P2, 1, 1}});
     },
     {{dd_Presupuestos, P2, dedPendiente}},
     {{dd_Presupuestos, P2, 1, 0}}},
    // Without lines nothing is short: served.
    {"QuoteWithoutLinesIsServed",
     [](Rebuild& t) { t.Documento(dd_Presupuestos, P1, 0, dedPendiente, {}); },
     {{dd_Presupuestos, P1, dedServido}},
     {}},
};

TEST_P(RebuildCases, StatesAndQuantities)
{
    const TCasoEstado& c = GetParam();
    c.Prepara(*this);
    Utilidad_Chequeo::RecalculaRelaciones(*D, nullptr);
    for (const auto& [d, n, e] : c.Estados)
        EXPECT_EQ(Estado(d, n), e) << n.toStdString();
    for (const auto& [d, n, l, s] : c.Servidos)
        EXPECT_DOUBLE_EQ(Servido(d, n, 0, l), s) << n.toStdString() << " línea " << l;
    if (std::string(c.Id) == "QuoteVersionsAreApart") {
        EXPECT_DOUBLE_EQ(Servido(dd_Presupuestos, P2, 1, 1), 2);
        EXPECT_EQ(Estado(dd_Presupuestos, P2, 1), dedServido);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RebuildCases, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<TCasoEstado>& i) { return std::string(i.param.Id); });

TEST_F(Rebuild, LinesOfMissingDocumentsAreDeletedInEveryJournal)
{
    for (TDatosDiario d : documentostest::kDiarios) {
        Documento(d, QStringLiteral("2026/00100"), 0, dedPendiente, {{1, 1}, {2, 1}});
        Linea(d, QStringLiteral("2026/00199"), 0, TLin(1, 1));
        Linea(d, QStringLiteral("2026/00199"), 0, TLin(2, 1));
    }
    // A quote line of another version of an existing number is an orphan too.
    Linea(dd_Presupuestos, QStringLiteral("2026/00100"), 3, TLin(1, 1));
    Utilidad_Chequeo::RecalculaRelaciones(*D, nullptr);
    for (TDatosDiario d : documentostest::kDiarios) {
        EXPECT_EQ(Registros(d, true), 2) << int(d);
        EXPECT_EQ(Registros(d, false), 1) << int(d);
    }
}

// The rebuild tells each record it corrected, in the order written: the
// orphan lines of each journal, then per journal the quantities passed on
// and the states. A folder already right gets nothing to tell. Before, it
// corrected them in silence.
TEST_F(Rebuild, TellsEachRecordItCorrected)
{
    Documento(dd_Presupuestos, P1, 0, dedServido, {{1, 10, 10}, {2, 4, 0}});
    Documento(dd_Presupuestos, P2, 1, dedPendiente, {{1, 2, 0}});
    Linea(dd_Presupuestos, QStringLiteral("2026/00099"), 0, TLin(3, 1));
    Documento(dd_Pedidos, A1, 0, dedPendiente, {{1, 9, 0, P1, 0, 1}, {2, 4, 0, P1, 0, 2}, {3, 2, 0, P2, 1, 1}});
    Documento(dd_Albaranes, D1, 0, dedServido, {{1, 9, 0, A1, 0, 1}});
    Linea(dd_Facturas, QStringLiteral("2026/00098"), 0, TLin(2, 1, 0, D1));
    const QStringList hecho = Utilidad_Chequeo::RecalculaRelaciones(*D, nullptr);
    EXPECT_EQ(hecho, (QStringList{
                         QStringLiteral("Linea 3 del presupuesto 2026/00099 borrada: ese documento no existe"),
                         QStringLiteral("Presupuesto 2026/00001, linea 1: cantidad servida 10,00 corregida a 9,00"),
                         QStringLiteral("Presupuesto 2026/00001, linea 2: cantidad servida 0,00 corregida a 4,00"),
                         QStringLiteral("Presupuesto 2026/00002.1, linea 1: cantidad servida 0,00 corregida a 2,00"),
                         QStringLiteral("Presupuesto 2026/00001: estado servido corregido a pendiente"),
                         QStringLiteral("Presupuesto 2026/00002.1: estado pendiente corregido a servido"),
                         QStringLiteral("Pedido 2026/00011, linea 1: cantidad servida 0,00 corregida a 9,00"),
                         QStringLiteral("Linea 2 de la factura 2026/00098 borrada: ese documento no existe"),
                         QStringLiteral("Albarán 2026/00021: estado servido corregido a pendiente"),
                     }))
        << hecho.join('\n').toStdString();
    EXPECT_EQ(Utilidad_Chequeo::RecalculaRelaciones(*D, nullptr), QStringList());
}

TEST_F(Rebuild, ReportsItsTenStepsInFourGroups)
{
    Documento(dd_Presupuestos, P1, 0, dedPendiente, {{1, 10}});
    Avisos avisos;
    Textos textos;
    avisos.LabPorcentaje1 = &textos;
    avisos.Porcentaje1 = &textos;
    Utilidad_Chequeo::RecalculaRelaciones(*D, &avisos);
    EXPECT_EQ(avisos.Eventos, (QStringList{"-0", "+0", "-1", "+1", "-2", "+2", "-3", "+3"}));
    ASSERT_EQ(textos.Lista.size(), 10);
    EXPECT_EQ(textos.Lista[0], QStringLiteral("1/10 - Procesando presupuestos (cabeceras)"));
    EXPECT_EQ(textos.Lista[4], QStringLiteral("5/10 - Procesando pedidos (presupuestos origen)"));
    EXPECT_EQ(textos.Lista[9], QStringLiteral("10/10 - Procesando facturas (albaranes origen)"));
    EXPECT_EQ(textos.Maximo, 100);
}

// Calculated documents whose lines add up to their header in every way the
// recalculation stores them (a visible discount with a fixed line, a hidden
// discount with a line not calculated, a fixed document total, a header
// with its own visible trim) are not told; a quote whose lines were
// recalculated apart from its header, and an order whose amount after
// discount was changed alone, are; a document not calculated and an invoice
// (never recalculated: it keeps no calculated mark) are not checked.
TEST_F(Rebuild, TheCheckTellsTheCalculatedDocumentsWhoseLinesDoNotAddUp)
{
    namespace Calc = DiarioPresupuestos_Edit_Calcular;
    const auto calculado = [&](TDatosDiario d, const QString& numero, const std::function<void(TDatos_DiarioCabecera&)>& cab,
                               const std::vector<std::function<void(TDatos_DiarioLinea&)>>& lineas) {
        TDatos_DiarioCabecera h;
        h.FNumero = numero;
        h.FPtjBenQue = dpbqUnico;
        h.SetPtjBen(Documento::ptjUni, 1, 40);
        h.FPtjIva = 21;
        cab(h);
        Cabecera(d)->Append();
        h.Save(Cabecera(d), d, true);
        Cabecera(d)->Post();
        int n = 0;
        for (const auto& pon : lineas) {
            TDatos_DiarioLinea l;
            l.FNumero = numero;
            l.FLinea = ++n;
            l.FTipo = dtlConcepto;
            l.FCantidad = 3;
            l.FConcepCost = 33.333;
            pon(l);
            Lineas(d)->Append();
            l.Save(Lineas(d), d, true);
            Lineas(d)->Post();
        }
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(Cabecera(d), QStringLiteral("NUM"),
                                                Global::Diario_ClaveCabecera(numero, 0, d)));
        Cabecera(d)->Edit();
        Calc::CalcularDocumento(d, h.ProveedCon(), h.OptimizCor(), h.Ofertas(), false, TEstructuraAcabadosDef{}, true);
        Cabecera(d)->Post();
    };
    const auto nada = [](TDatos_DiarioLinea&) {};
    calculado(dd_Presupuestos, P1,
              [](TDatos_DiarioCabecera& h) {
                  h.FPtjDtoQueC = dpdqcUnicoVisible;
                  h.SetPtjDto(Documento::ptjUni, 1, 10);
              },
              {nada, nada, [](TDatos_DiarioLinea& l) {
                   l.FFijado = true;
                   l.FTotImp = 150.555;
               }});
    calculado(dd_Pedidos, A1,
              [](TDatos_DiarioCabecera& h) {
                  h.FPtjDtoQueC = dpdqcUnicoOculto;
                  h.SetPtjDto(Documento::ptjUni, 1, 12.5);
              },
              {nada, [](TDatos_DiarioLinea& l) {
                   l.FTipo = dtlMateriales;
                   l.FNoCalcular = true;
                   l.FTotImpCDto = 80.123;
               }});
    calculado(dd_Albaranes, D1,
              [](TDatos_DiarioCabecera& h) {
                  h.FFijado = true;
                  h.FTotImpCIva = 500;
              },
              {nada, nada, nada, nada});
    // Stored as the recalculation would: lines 100 and 50, the header's own
    // visible trim 20 (2 of discount).
    Documento(dd_Pedidos, A2, 0, dedPendiente, {{1, 1}, {2, 1}});
    const auto pon = [&](TDatosDiario d, const QString& clave, std::initializer_list<std::pair<const char*, double>> v,
                         bool lineas) {
        GeneralApollo::TApolloTable2* t = lineas ? Lineas(d) : Cabecera(d);
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"), clave));
        t->Edit();
        for (const auto& [c, x] : v) {
            if (QLatin1String(c) == QLatin1String("OKCALC"))
                t->FieldByName(QStringLiteral("OKCALC"))->SetAsBoolean(x != 0);
            else
                Pon(t, c, x);
        }
        t->Post();
    };
    pon(dd_Pedidos, Global::Diario_ClaveLinea(A2, 0, 1, dd_Pedidos), {{"TOTIMP", 100.0}, {"TOTIMPCDTO", 100.0}}, true);
    pon(dd_Pedidos, Global::Diario_ClaveLinea(A2, 0, 2, dd_Pedidos), {{"TOTIMP", 50.0}, {"TOTIMPCDTO", 50.0}}, true);
    pon(dd_Pedidos, Global::Diario_ClaveCabecera(A2, 0, dd_Pedidos),
        {{"OKCALC", 1}, {"TOTIMP", 170.0}, {"TOTIMPDPV", 20.0}, {"TOTDTOVDPV", 2.0},
         {"TOTIMPCDTO", 168.0}},
        false);
    ASSERT_TRUE(GeneralTable::TablaCampo_GetAsBoolean(Cabecera(dd_Pedidos), QStringLiteral("OKCALC"), false));
    EXPECT_EQ(Utilidad_Chequeo::DocumentosDescuadrados(*D, nullptr), QStringList());

    // The quote's first line recalculated apart (40 % to 45 % of 99,999:
    // 139,9986 to 144,99855); the order's amount after discount moved alone;
    // the same faults in a quote not calculated and in an invoice.
    pon(dd_Presupuestos, Global::Diario_ClaveLinea(P1, 0, 1, dd_Presupuestos),
        {{"TOTIMP", 144.999}, {"TOTIMPCDTO", 130.499}}, true);
    pon(dd_Pedidos, Global::Diario_ClaveCabecera(A2, 0, dd_Pedidos), {{"TOTIMPCDTO", 168.02}}, false);
    Documento(dd_Presupuestos, P2, 0, dedPendiente, {{1, 1}});
    pon(dd_Presupuestos, Global::Diario_ClaveLinea(P2, 0, 1, dd_Presupuestos), {{"TOTIMP", 10.0}}, true);
    Documento(dd_Facturas, F1, 0, dedUnknow, {{1, 1}});
    pon(dd_Facturas, Global::Diario_ClaveLinea(F1, 0, 1, dd_Facturas), {{"TOTIMP", 10.0}}, true);
    const QStringList r = Utilidad_Chequeo::DocumentosDescuadrados(*D, nullptr);
    ASSERT_EQ(r.size(), 2) << r.join('\n').toStdString();
    // The lines stored 139,999 + 139,999 + 150,555, the header 430,552
    // (139,9986 twice and 150,555); the first line now 144,999.
    EXPECT_EQ(r[0], QStringLiteral("Presupuesto 2026/00001: sus lineas suman 435,55 y su cabecera 430,55"));
    EXPECT_EQ(r[1], QStringLiteral("Pedido 2026/00012: sus lineas suman 168,00 y su cabecera 168,02"));
}

// Orphans deleted, a quantity and a state rewritten: a failure at any of
// those writes leaves the eight tables as they were.
TEST_F(Rebuild, AFailureAtAnyWriteChangesNothing)
{
    Documento(dd_Presupuestos, P1, 0, dedServido, {{1, 10, 2}});
    Documento(dd_Pedidos, A1, 0, dedPendiente, {{1, 4, 0, P1, 0, 1}});
    Linea(dd_Pedidos, A2, 0, TLin(1, 1));
    Documento(dd_Albaranes, D1, 0, dedServido, {{1, 4, 0, A1, 0, 1}});
    Linea(dd_Facturas, F1, 0, TLin(1, 1, 0, D1));
    const int escrituras =
        talvex_test::ExpectAllOrNothing(Todas(), [&] { Utilidad_Chequeo::RecalculaRelaciones(*D, nullptr); });
    // Two orphans, the quote line, the order line, three states.
    EXPECT_GE(escrituras, 7);
    EXPECT_DOUBLE_EQ(Servido(dd_Presupuestos, P1, 0, 1), 4);
    EXPECT_EQ(Estado(dd_Presupuestos, P1), dedPendiente);
    EXPECT_EQ(Estado(dd_Pedidos, A1), dedServido);
    EXPECT_EQ(Estado(dd_Albaranes, D1), dedPendiente);
}

// Random sequences of documents created, edited and deleted through the
// chain's own updates: the rebuild then finds nothing to change, and from
// wiped quantities and states it gets back to the same tables.
class RandomChain : public Rebuild, public ::testing::WithParamInterface<unsigned> {
public:
    struct TDoc {
        TDatosDiario D;
        QString Numero;
        int Version;
        std::vector<TLin> Lineas;
    };

    void Alta(TDatosDiario d, std::vector<TLin> lineas)
    {
        const QString numero = QStringLiteral("2026/%1").arg(++FUltimo, 5, 10, QLatin1Char('0'));
        const int version = d == dd_Presupuestos ? int(FAzar() % 2) : 0;
        Documento(d, numero, version, dedPendiente, lineas);
        Actual(d, numero, version);
        DiarioPresupuestos::ActualizarServido(d, true);
        FDocs.push_back({d, numero, version, std::move(lineas)});
    }

    // Lines taking part of random lines of a random document of journal d.
    std::vector<TLin> Desde(TDatosDiario d)
    {
        std::vector<const TDoc*> fuentes;
        for (const TDoc& x : FDocs)
            if (x.D == d)
                fuentes.push_back(&x);
        std::vector<TLin> r;
        const int n = 1 + int(FAzar() % 3);
        for (int i = 0; i < n; ++i) {
            const double cantidad = 1 + double(FAzar() % 6);
            if (fuentes.empty()) {
                r.emplace_back(i + 1, cantidad);
                continue;
            }
            const TDoc* f = fuentes[FAzar() % fuentes.size()];
            const TLin& l = f->Lineas[FAzar() % f->Lineas.size()];
            if (d == dd_Albaranes)
                r.emplace_back(i + 1, cantidad, 0, f->Numero);
            else
                r.emplace_back(i + 1, cantidad, 0, f->Numero, f->Version, l.Linea);
        }
        return r;
    }

    void Paso()
    {
        const unsigned accion = FAzar() % 10;
        if (accion < 2)
            Alta(dd_Presupuestos, Desde(dd_Unknow));
        else if (accion < 4)
            Alta(dd_Pedidos, Desde(dd_Presupuestos));
        else if (accion < 6)
            Alta(dd_Albaranes, Desde(dd_Pedidos));
        else if (accion < 7)
            Alta(dd_Facturas, Desde(dd_Albaranes));
        else if (accion < 9)
            Edita();
        else
            Borra();
    }

    // An order or delivery note gets one line's quantity changed.
    void Edita()
    {
        std::vector<TDoc*> c;
        for (TDoc& x : FDocs)
            if (x.D == dd_Pedidos || x.D == dd_Albaranes)
                c.push_back(&x);
        if (c.empty())
            return;
        TDoc& doc = *c[FAzar() % c.size()];
        TDiarioPresupuestos_EtosPrevio etos;
        Actual(doc.D, doc.Numero);
        DiarioPresupuestos::Previos_Guardar(doc.D, etos);
        TLin& l = doc.Lineas[FAzar() % doc.Lineas.size()];
        l.Cantidad = 1 + double(FAzar() % 6);
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(Lineas(doc.D), QStringLiteral("NUM"),
                                                Global::Diario_ClaveLinea(doc.Numero, 0, l.Linea, doc.D)));
        Lineas(doc.D)->Edit();
        Lineas(doc.D)->FieldByName(QStringLiteral("CANTIDAD"))->SetAsFloat(l.Cantidad);
        Lineas(doc.D)->Post();
        Actual(doc.D, doc.Numero);
        DiarioPresupuestos::Previos_Aplicar(doc.D, etos);
    }

    void Borra()
    {
        if (FDocs.empty())
            return;
        const size_t i = FAzar() % FDocs.size();
        Actual(FDocs[i].D, FDocs[i].Numero, FDocs[i].Version);
        DiarioPresupuestos::BorrarActual(FDocs[i].D);
        FDocs.erase(FDocs.begin() + std::ptrdiff_t(i));
    }

    // Every quantity passed on back to 0, every served document pending.
    void Borrona()
    {
        for (TDatosDiario d : {dd_Presupuestos, dd_Pedidos}) {
            GeneralApollo::TApolloTable2* t = Lineas(d);
            for (t->First(); !t->Eof(); t->Next()) {
                t->Edit();
                t->FieldByName(QStringLiteral("CANTIDADSE"))->SetAsFloat(0);
                t->Post();
            }
        }
        for (TDatosDiario d : {dd_Presupuestos, dd_Pedidos, dd_Albaranes}) {
            GeneralApollo::TApolloTable2* t = Cabecera(d);
            for (t->First(); !t->Eof(); t->Next())
                if (t->FieldByName(QStringLiteral("ESTADO"))->AsInteger() == dedServido) {
                    t->Edit();
                    t->FieldByName(QStringLiteral("ESTADO"))->SetAsInteger(dedPendiente);
                    t->Post();
                }
        }
    }

    int Servidos()
    {
        int n = 0;
        for (TDatosDiario d : {dd_Presupuestos, dd_Pedidos, dd_Albaranes}) {
            GeneralApollo::TApolloTable2* t = Cabecera(d);
            for (t->First(); !t->Eof(); t->Next())
                n += t->FieldByName(QStringLiteral("ESTADO"))->AsInteger() == dedServido;
        }
        return n;
    }

    std::mt19937 FAzar;
    std::vector<TDoc> FDocs;
    int FUltimo = 0;
};

TEST_P(RandomChain, TheRebuildAgreesWithTheChainUpdates)
{
    FAzar.seed(GetParam());
    for (int i = 0; i < 80; ++i)
        Paso();
    // Something to agree on: documents served and left over on both sides.
    ASSERT_GT(Servidos(), 0);
    const auto antes = talvex_test::SnapshotTables(Todas());
    // Nothing to correct, nothing told.
    EXPECT_EQ(Utilidad_Chequeo::RecalculaRelaciones(*D, nullptr), QStringList());
    EXPECT_EQ(talvex_test::SnapshotDifference(antes, talvex_test::SnapshotTables(Todas())), "");

    Borrona();
    ASSERT_NE(talvex_test::SnapshotDifference(antes, talvex_test::SnapshotTables(Todas())), "");
    EXPECT_FALSE(Utilidad_Chequeo::RecalculaRelaciones(*D, nullptr).isEmpty());
    EXPECT_EQ(talvex_test::SnapshotDifference(antes, talvex_test::SnapshotTables(Todas())), "");
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomChain, ::testing::Values(1u, 7u, 42u, 2026u, 31337u));
