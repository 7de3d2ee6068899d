#include "documents/Documento_Calcular.h"

#include "../structure/CatalogoReferencia.h"
#include "DocumentoRegistrosTestSupport.h"
#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"
#include "documents/Datos_DiarioCostesEImportesCabecera.h"
#include "documents/Datos_Optimizacion.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Conceptos.h"
#include "documents/Documento_Linea.h"
#include "documents/Documento_Materiales.h"
#include "documents/Documento_Ofertas.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/UiHooks.h"
#include "platform/base/Exceptions.h"
#include "store/Global_Carpetas.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

using namespace talvex;
using namespace talvex::Datos;
using namespace talvex::Documento;
using documentostest::DiariosTest;
namespace Calc = talvex::DiarioPresupuestos_Edit_Calcular;

namespace {

struct CalcularAvisosGrabados : Calc::AvisosCalculo {
    std::vector<std::pair<QString, QStringList>> Avisos;
    void Aviso(const QString& Titulo, const QStringList& Lineas) override { Avisos.emplace_back(Titulo, Lineas); }
};

struct CalcularProgresoGrabado : UiHooks::ProgressFactory {
    struct P : Progress {
        CalcularProgresoGrabado* Dueno;
        size_t Ventana;
        P(CalcularProgresoGrabado* d, size_t v) : Dueno(d), Ventana(v) {}
        void SetPosition(int p) override { Dueno->Posiciones[Ventana].push_back(p); }
        void SetText(const QString& t) override
        {
            Progress::SetText(t);
            Dueno->Textos << t;
        }
    };
    QStringList Titulos, Textos;
    std::vector<std::vector<int>> Posiciones;   // by window
    std::unique_ptr<Progress> Open(const QString& title, bool) override
    {
        Titulos << title;
        Posiciones.emplace_back();
        return std::make_unique<P>(this, Posiciones.size() - 1);
    }
};

} // namespace

class DocumentoCalcularTest : public DiariosTest {
protected:
    void SetUp() override
    {
        DiariosTest::SetUp();
        Avisos = std::make_shared<CalcularAvisosGrabados>();
        AvisosPrevios = Calc::SetAvisosCalculo(Avisos);
        Progreso = std::make_shared<CalcularProgresoGrabado>();
        ProgresoPrevio = UiHooks::SetProgressFactory(Progreso);
    }
    void TearDown() override
    {
        Calc::SetAvisosCalculo(AvisosPrevios);
        UiHooks::SetProgressFactory(ProgresoPrevio);
        DiariosTest::TearDown();
    }

    // A header with the given number, stored; the fields not set are the
    // record's defaults (no discount, labour in the header by the hour).
    void GuardaCabecera(TDatosDiario d, TDatos_DiarioCabecera& c)
    {
        c.FNumero = Numero;
        Cabecera(d)->Append();
        c.Save(Cabecera(d), d, true);
        Cabecera(d)->Post();
    }
    TDatos_DiarioLinea& Linea(TDatosTipoLinea tipo, double cantidad)
    {
        Lineas_.push_back(std::make_unique<TDatos_DiarioLinea>());
        TDatos_DiarioLinea& l = *Lineas_.back();
        l.FNumero = Numero;
        l.FLinea = int(Lineas_.size());
        l.FTipo = tipo;
        l.FCantidad = cantidad;
        return l;
    }
    void GuardaLineas(TDatosDiario d)
    {
        for (auto& l : Lineas_) {
            Lineas(d)->Append();
            l->Save(Lineas(d), d, true);
            Lineas(d)->Post();
        }
        Lineas_.clear();
    }
    // Runs the recalculation on the stored header of Numero, posting it
    // afterwards even when the run fails (the caller's part).
    void Calcula(TDatosDiario d, bool recalcular = true, bool cambiarAcabados = false,
                 const TEstructuraAcabadosDef& acabados = {})
    {
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(Cabecera(d), QStringLiteral("NUM"),
                                                Global::Diario_ClaveCabecera(Numero, 0, d)));
        Cabecera(d)->Edit();
        try {
            Calc::CalcularDocumento(d, Condiciones, Optimizacion, Ofertas, cambiarAcabados, acabados, recalcular);
        } catch (...) {
            Cabecera(d)->Post();
            throw;
        }
        Cabecera(d)->Post();
    }
    std::unique_ptr<TDatos_DiarioCabecera> LeeCabecera(TDatosDiario d)
    {
        EXPECT_TRUE(GeneralApollo::Apollo_Busca(Cabecera(d), QStringLiteral("NUM"),
                                                Global::Diario_ClaveCabecera(Numero, 0, d)));
        auto c = std::make_unique<TDatos_DiarioCabecera>();
        c->Load(Cabecera(d), d, true, false);
        return c;
    }
    std::unique_ptr<TDatos_DiarioLinea> LeeLinea(TDatosDiario d, int linea)
    {
        EXPECT_TRUE(GeneralApollo::Apollo_Busca(Lineas(d), QStringLiteral("NUM"),
                                                Global::Diario_ClaveLinea(Numero, 0, linea, d)));
        auto l = std::make_unique<TDatos_DiarioLinea>();
        l->Load(Lineas(d), d, true, false, false, false);
        return l;
    }

    QString Numero = QStringLiteral("2024/00001");
    TDatos_CondicionesProveedores Condiciones;
    TDatos_Optimizacion Optimizacion;
    TDatos_Ofertas Ofertas;
    std::vector<std::unique_ptr<TDatos_DiarioLinea>> Lineas_;
    std::shared_ptr<CalcularAvisosGrabados> Avisos;
    std::shared_ptr<Calc::AvisosCalculo> AvisosPrevios;
    std::shared_ptr<CalcularProgresoGrabado> Progreso;
    std::shared_ptr<UiHooks::ProgressFactory> ProgresoPrevio;
};

// One document with every kind of line, costs and amounts computed by hand.
// Profit: 10 + 5 on visible concepts, 20 on fabrication, none elsewhere.
// Labour in the header: fabrication 30, inner sealing 10 by the hour, outer
// sealing 12 by the metre, surround 8 in an unknown mode, other 5.
TEST_F(DocumentoCalcularTest, CostsAndAmountsOfEveryKindOfLine)
{
    for (TDatosDiario d : {dd_Presupuestos, dd_Pedidos, dd_Albaranes}) {
        SCOPED_TRACE(int(d));
        TDatos_DiarioCabecera c;
        c.FPtjBenQue = dpbqVarios;
        c.SetPtjBen(ptjCoV, 1, 10);
        c.SetPtjBen(ptjCoV, 2, 5);
        c.SetPtjBen(ptjEla, 1, 20);
        c.SetPtjBen(ptjUni, 1, 50);   // not used in the "several" mode
        c.FManoQue = dmodEnCabecera;
        c.FManoC = {30, 0, 10, 12, 8, 5};
        c.FManoQSeI = dmocPorHora;
        c.FManoQSeE = dmocPorMetro;
        c.FManoQRec = dmocUnknow;
        c.FPtjIva = 21;
        c.FOkCalc = true;
        c.FTotCos = 999;   // stale values the run must replace
        c.FTotImp = 999;
        GuardaCabecera(d, c);

        Linea(dtlConcepto, 3).FConcepCost = 10;   // 1: CoV 30 → 34.5
        TDatos_DiarioLinea& mat = Linea(dtlMateriales, 2);   // 2: labour
        mat.FManoH = {1.5, 0, 2, 3, 4, 1};
        mat.FManoM = {7, 2.5, 9};
        mat.FManoC = {900, 900, 900, 900, 900, 900};   // the header's rates apply
        // Hidden concepts: a locked one keeps its cost (2 × 5), one missing
        // from the master costs 0.
        mat.Conceptos().Items_Add(1, QStringLiteral("TRAN"), QStringLiteral("Transporte"), 2, QString(), 5, true);
        mat.Conceptos().Items_Add(2, QStringLiteral("NOPE"), QString(), 3, QString(), 7, false);
        TDatos_DiarioLinea& noc = Linea(dtlMateriales, 4);   // 3: not calculated, kept 120
        noc.FNoCalcular = true;
        noc.FTotImp = 120;
        noc.FTotCosCat[catPer] = 50;
        noc.FTotCos = 50;
        noc.FManoH = {1, 1, 1, 1, 1, 1};
        TDatos_DiarioLinea& fij = Linea(dtlConcepto, 1);     // 4: fixed at 150, cost 100
        fij.FFijado = true;
        fij.FConcepCost = 100;
        fij.FTotImp = 150;
        Linea(dtlDespunte, 1).FConcepCost = 77;              // 5: no cost
        GuardaLineas(d);

        Calcula(d);

        const auto l1 = LeeLinea(d, 1);
        EXPECT_DOUBLE_EQ(l1->FTotCosCat[catCoV], 30);
        EXPECT_DOUBLE_EQ(l1->FTotCos, 30);
        EXPECT_DOUBLE_EQ(l1->FTotImpCat[catCoV], 34.5);
        EXPECT_DOUBLE_EQ(l1->FTotImp, 34.5);
        EXPECT_DOUBLE_EQ(l1->FTotImpCDto, 34.5);
        EXPECT_TRUE(l1->FOkCalc);

        // Fabrication 30 × (2 × 1.5) = 90, +20 % = 108; inner sealing by the
        // hour 2 × 2 × 10 = 40; outer sealing by the metre: a materials line
        // has no metres of its own (they come from a structure), so 0;
        // surround in an unknown mode 0; other 5 × (2 × 1) = 10; hidden
        // concepts 2 × 10 = 20.
        const auto l2 = LeeLinea(d, 2);
        EXPECT_DOUBLE_EQ(l2->FTotCosCat[catEla], 90);
        EXPECT_DOUBLE_EQ(l2->FTotCosCat[catCol], 0);
        EXPECT_DOUBLE_EQ(l2->FTotCosCat[catSeI], 40);
        EXPECT_DOUBLE_EQ(l2->FTotCosCat[catSeE], 0);
        EXPECT_DOUBLE_EQ(l2->FTotCosCat[catRec], 0);
        EXPECT_DOUBLE_EQ(l2->FTotCosCat[catMOt], 10);
        EXPECT_DOUBLE_EQ(l2->FTotCosCat[catCoO], 20);
        EXPECT_DOUBLE_EQ(l2->FTotCos, 160);
        EXPECT_DOUBLE_EQ(l2->FTotImpCat[catEla], 108);
        EXPECT_DOUBLE_EQ(l2->FTotImp, 178);
        EXPECT_EQ(l2->FManoM, (std::array<double, 3>{0, 0, 0}));

        // Not calculated: no cost, no profit, its kept amount in NoC.
        const auto l3 = LeeLinea(d, 3);
        EXPECT_DOUBLE_EQ(l3->FTotCos, 0);
        for (TCategoria k : CategoriasCoste())
            EXPECT_DOUBLE_EQ(l3->FTotCosCat[size_t(k)], 0) << Categoria_Clave(k).toStdString();
        EXPECT_DOUBLE_EQ(l3->FTotImpCat[catNoC], 120);
        EXPECT_DOUBLE_EQ(l3->FTotImp, 120);
        EXPECT_DOUBLE_EQ(l3->FTotImpCDto, 120);
        EXPECT_TRUE(l3->FOkCalc);

        // Fixed: its cost is computed, its amount stays and its category follows.
        const auto l4 = LeeLinea(d, 4);
        EXPECT_DOUBLE_EQ(l4->FTotCosCat[catCoV], 100);
        EXPECT_DOUBLE_EQ(l4->FTotImp, 150);
        EXPECT_DOUBLE_EQ(l4->FTotImpCat[catCoV], 150);
        EXPECT_DOUBLE_EQ(l4->FTotImpCDto, 150);

        const auto l5 = LeeLinea(d, 5);
        EXPECT_DOUBLE_EQ(l5->FTotCos, 0);
        EXPECT_DOUBLE_EQ(l5->FTotImp, 0);
        EXPECT_TRUE(l5->FOkCalc);

        const auto h = LeeCabecera(d);
        EXPECT_TRUE(h->FOkCalc);
        EXPECT_DOUBLE_EQ(h->FTotCos, 30 + 160 + 100);
        EXPECT_DOUBLE_EQ(h->FTotCosCat[catCoV], 130);
        EXPECT_DOUBLE_EQ(h->FTotCosCat[catEla], 90);
        EXPECT_DOUBLE_EQ(h->FTotImpCat[catNoC], 120);
        EXPECT_DOUBLE_EQ(h->FTotImp, 34.5 + 178 + 120 + 150);
        EXPECT_DOUBLE_EQ(h->FTotImpCDto, 482.5);
        // 21 % of 482,50 = 101,325, 101,33 in cents: 583,83.
        EXPECT_EQ(h->FTotImpCIva, 583.83);
        EXPECT_TRUE(Avisos->Avisos.empty());

        Numero = QStringLiteral("2024/000%1").arg(int(d) + 10);
    }
    // The run's window (the optimisation opens its own): its title names the
    // journal; its bar only moves on through the three passes.
    const QString titulo = QStringLiteral("Por favor espere, recalculando ");
    QStringList diarios;
    for (qsizetype w = 0; w < Progreso->Titulos.size(); ++w) {
        if (!Progreso->Titulos[w].startsWith(titulo))
            continue;
        diarios << Progreso->Titulos[w].mid(titulo.size());
        const std::vector<int>& p = Progreso->Posiciones[size_t(w)];
        EXPECT_TRUE(std::is_sorted(p.begin(), p.end()));
        ASSERT_FALSE(p.empty());
        EXPECT_EQ(p.back(), 100);
    }
    EXPECT_EQ(diarios, (QStringList{QStringLiteral("presupuesto"), QStringLiteral("pedido"),
                                    QStringLiteral("albarán")}));
    EXPECT_TRUE(Progreso->Textos.contains(QStringLiteral("Calculando costes de lineas")));
}

// Labour rates and modes: one materials line of quantity 2 with 1.5 hours of
// each kind, under different header settings.
TEST_F(DocumentoCalcularTest, LabourRatesFollowTheHeaderModes)
{
    struct Caso {
        TDatosManoObra_Donde Donde;
        TDatosManoObra_Como SeI;
        double Ela, SeIEsperado;
    };
    const Caso casos[] = {
        {dmodEnCabecera, dmocPorHora, 2 * 1.5 * 30, 2 * 1.5 * 10},   // the header's rates
        {dmodEnLineas, dmocPorHora, 2 * 1.5 * 40, 2 * 1.5 * 4},      // the line's rates
        {dmodEnCabecera, dmocUnknow, 2 * 1.5 * 30, 0},               // unknown mode: nothing
        {dmodUnknow, dmocPorHora, 0, 0},   // the line's rates, not loaded outside "in lines"
    };
    int n = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(n);
        Numero = QStringLiteral("2024/%1").arg(++n, 5, 10, QLatin1Char('0'));
        TDatos_DiarioCabecera c;
        c.FManoQue = k.Donde;
        c.FManoQSeI = k.SeI;
        c.FManoC = {30, 0, 10, 0, 0, 0};
        GuardaCabecera(dd_Pedidos, c);
        TDatos_DiarioLinea& l = Linea(dtlMateriales, 2);
        l.FManoH = {1.5, 0, 1.5, 0, 0, 0};
        l.FManoC = {40, 0, 4, 0, 0, 0};
        GuardaLineas(dd_Pedidos);

        Calcula(dd_Pedidos);
        const auto r = LeeLinea(dd_Pedidos, 1);
        EXPECT_DOUBLE_EQ(r->FTotCosCat[catEla], k.Ela);
        EXPECT_DOUBLE_EQ(r->FTotCosCat[catSeI], k.SeIEsperado);
        EXPECT_DOUBLE_EQ(LeeCabecera(dd_Pedidos)->FTotCos, k.Ela + k.SeIEsperado);
    }
}

// A not-calculated line under a hidden discount keeps its amount after
// discount, and its amount before it enters the line's and header's totals.
TEST_F(DocumentoCalcularTest, NotCalculatedLineUnderHiddenDiscountStaysInTheTotals)
{
    TDatos_DiarioCabecera c;
    c.FPtjDtoQueC = dpdqcUnicoOculto;
    c.SetPtjDto(ptjUni, 1, 20);
    GuardaCabecera(dd_Presupuestos, c);
    TDatos_DiarioLinea& l = Linea(dtlMateriales, 1);
    l.FNoCalcular = true;
    l.FTotImpCDto = 80;
    l.FTotImp = 5;   // stale: not the kept amount under a hidden discount
    GuardaLineas(dd_Presupuestos);

    Calcula(dd_Presupuestos);
    const auto r = LeeLinea(dd_Presupuestos, 1);
    EXPECT_DOUBLE_EQ(r->FTotImpCDto, 80);
    EXPECT_DOUBLE_EQ(r->FTotImp, 100);
    EXPECT_DOUBLE_EQ(r->FTotDto, 20);
    const auto h = LeeCabecera(dd_Presupuestos);
    EXPECT_DOUBLE_EQ(h->FTotImp, 100);
    EXPECT_DOUBLE_EQ(h->FTotImpCDto, 80);
}

// Without Recalcular the stored costs and metres stay; profit, discounts and
// totals are rebuilt from them.
TEST_F(DocumentoCalcularTest, WithoutRecalcularOnlyThePricingIsRedone)
{
    TDatos_DiarioCabecera c;
    c.FPtjBenQue = dpbqUnico;
    c.SetPtjBen(ptjUni, 1, 10);
    c.FManoC = {30, 0, 0, 0, 0, 0};
    GuardaCabecera(dd_Albaranes, c);
    TDatos_DiarioLinea& l = Linea(dtlMateriales, 2);
    l.FManoH = {5, 0, 0, 0, 0, 0};   // would cost 300 if recomputed
    l.FManoM = {1, 2, 3};
    l.FTotCosCat[catPer] = 100;
    l.FTotCos = 7;                   // a stale sum: not rewritten, the header sums the categories
    l.FTotImp = 1;
    GuardaLineas(dd_Albaranes);

    Calcula(dd_Albaranes, false);
    const auto r = LeeLinea(dd_Albaranes, 1);
    EXPECT_DOUBLE_EQ(r->FTotCosCat[catPer], 100);
    EXPECT_DOUBLE_EQ(r->FTotCosCat[catEla], 0);
    EXPECT_DOUBLE_EQ(r->FTotCos, 7);
    EXPECT_EQ(r->FManoM, (std::array<double, 3>{1, 2, 3}));
    EXPECT_DOUBLE_EQ(r->FTotImp, 110);
    EXPECT_TRUE(r->FOkCalc);
    const auto h = LeeCabecera(dd_Albaranes);
    EXPECT_DOUBLE_EQ(h->FTotCos, 100);
    EXPECT_DOUBLE_EQ(h->FTotImpCDto, 110);
    EXPECT_TRUE(h->FOkCalc);
}

// Without Recalcular the trim is still charged and spread again: each line's
// stored share is its share of the header's trim, and its stored total cost
// moves by it. Two lines with profile costs 100 and 200 hold shares 3 and 6
// of an earlier trim of 3 % (total costs 103 and 206); the trim is now 10 %
// of 300, 30: hidden, the lines take 10 and 20 (total costs 110 and 220);
// shown on the header, they take nothing (100 and 200).
TEST_F(DocumentoCalcularTest, WithoutRecalcularTheTrimSharesAreSpreadAgain)
{
    int n = 30;
    for (TDatosDiario d : {dd_Presupuestos, dd_Pedidos, dd_Albaranes})
        for (bool oculto : {true, false}) {
            SCOPED_TRACE(testing::Message() << int(d) << (oculto ? " hidden" : " shown"));
            Numero = QStringLiteral("2024/000%1").arg(n++);
            TDatos_DiarioCabecera c;
            c.FDptPerTip = ddpqPorcentajeFijo;
            c.FDptPtjMed = 10;
            c.FDptPerPro = oculto;
            GuardaCabecera(d, c);
            for (double per : {100.0, 200.0}) {
                TDatos_DiarioLinea& l = Linea(dtlMateriales, 1);
                l.FTotCosCat[catPer] = per;
                l.FTotCosCat[catDpO] = per * 0.03;
                l.FTotCos = per * 1.03;
            }
            GuardaLineas(d);

            Calcula(d, false);
            const auto h = LeeCabecera(d);
            EXPECT_DOUBLE_EQ(h->FTotCosCat[catDpO], oculto ? 30 : 0);
            EXPECT_DOUBLE_EQ(h->FTotCosCat[catDpV], oculto ? 0 : 30);
            EXPECT_DOUBLE_EQ(h->FTotCos, 330);
            double repartido = 0, costes = 0;
            for (int i : {1, 2}) {
                const auto l = LeeLinea(d, i);
                const double per = 100.0 * i;
                EXPECT_DOUBLE_EQ(l->FTotCosCat[catPer], per);
                EXPECT_DOUBLE_EQ(l->FTotCosCat[catDpO], oculto ? per / 10 : 0) << i;
                EXPECT_DOUBLE_EQ(l->FTotCos, oculto ? per * 1.1 : per) << i;
                repartido += l->FTotCosCat[catDpO];
                costes += l->FTotCos;
            }
            EXPECT_DOUBLE_EQ(repartido, h->FTotCosCat[catDpO]);
            EXPECT_DOUBLE_EQ(costes + h->FTotCosCat[catDpV], h->FTotCos);
        }
}

// Each family of a line and of the header is stored so that its categories
// add up to its total as stored. A materials line costs 1,001 in each of
// fabrication, installation and other labour (rates 1,001, an hour each);
// with 30 % profit each amount is 1,3013, 1,301 as stored beside a total of
// 3,9039, stored 3,904: the thousandth left over goes to the first of the
// equal remainders, 1,302 + 1,301 + 1,301. A discount of 15 % is 0,195195
// each, 0,195 beside 0,585585 (0,586): 0,196 + 0,195 + 0,195.
TEST_F(DocumentoCalcularTest, StoredCategoriesAddUpToTheStoredTotals)
{
    int n = 40;
    for (TDatosDiario d : {dd_Presupuestos, dd_Pedidos, dd_Albaranes})
        for (TDatosPtjDescuento_QueCab modo : {dpdqcUnicoOculto, dpdqcUnicoVisible}) {
            SCOPED_TRACE(testing::Message() << int(d) << " " << int(modo));
            Numero = QStringLiteral("2024/000%1").arg(n++);
            TDatos_DiarioCabecera c;
            c.FPtjBenQue = dpbqUnico;
            c.SetPtjBen(ptjUni, 1, 30);
            c.FPtjDtoQueC = modo;
            c.SetPtjDto(ptjUni, 1, 15);
            c.FManoQue = dmodEnCabecera;
            c.FManoC = {1.001, 1.001, 0, 0, 0, 1.001};
            GuardaCabecera(d, c);
            Linea(dtlMateriales, 1).FManoH = {1, 1, 0, 0, 0, 1};
            GuardaLineas(d);

            Calcula(d);
            const auto l = LeeLinea(d, 1);
            const auto h = LeeCabecera(d);
            const bool oculto = modo == dpdqcUnicoOculto;
            const std::pair<const TDatos_DiarioLinea_Campos::TCategorias*, double> familias[] = {
                {&l->FTotCosCat, l->FTotCos},
                {&l->FTotImpCat, l->FTotImp},
                {&l->FTotDtoCat, l->FTotDto},
                {&h->FTotCosCat, h->FTotCos},
                {&h->FTotImpCat, h->FTotImp},
                {oculto ? &h->FTotDtoOCat : &h->FTotDtoVCat, oculto ? h->FTotDtoO : h->FTotDtoV},
            };
            for (const auto& [cat, total] : familias) {
                double suma = 0;
                for (double v : *cat)
                    suma += v;
                EXPECT_NEAR(suma, total, 1e-9);
            }
            EXPECT_DOUBLE_EQ(l->FTotImp, 3.904);
            EXPECT_DOUBLE_EQ(l->FTotImpCat[catEla], 1.302);
            EXPECT_DOUBLE_EQ(l->FTotImpCat[catCol], 1.301);
            EXPECT_DOUBLE_EQ(l->FTotImpCat[catMOt], 1.301);
            EXPECT_DOUBLE_EQ(l->FTotDto, 0.586);
            EXPECT_DOUBLE_EQ(l->FTotDtoCat[catEla], 0.196);
            EXPECT_DOUBLE_EQ(h->FTotImpCat[catEla], 1.302);
        }
}

// A fixed document total with a fixed line stops the run: what was computed
// is still written, and the header is left not calculated.
TEST_F(DocumentoCalcularTest, FailureStillWritesBackWithTheHeaderNotCalculated)
{
    TDatos_DiarioCabecera c;
    c.FFijado = true;
    c.FTotImpCIva = 242;
    c.FOkCalc = true;
    c.FTotCos = 999;
    GuardaCabecera(dd_Presupuestos, c);
    Linea(dtlConcepto, 3).FConcepCost = 10;
    TDatos_DiarioLinea& fij = Linea(dtlConcepto, 1);
    fij.FFijado = true;
    fij.FConcepCost = 40;
    fij.FTotImp = 60;
    GuardaLineas(dd_Presupuestos);

    EXPECT_THROW(Calcula(dd_Presupuestos), EMessageAbort);

    const auto h = LeeCabecera(dd_Presupuestos);
    EXPECT_FALSE(h->FOkCalc);
    EXPECT_DOUBLE_EQ(h->FTotCos, 70);   // the line costing was done
    const auto l1 = LeeLinea(dd_Presupuestos, 1);
    EXPECT_DOUBLE_EQ(l1->FTotCosCat[catCoV], 30);
    EXPECT_TRUE(l1->FOkCalc);
    EXPECT_DOUBLE_EQ(LeeLinea(dd_Presupuestos, 2)->FTotCosCat[catCoV], 40);
    // The lines table is left browsing, its controls enabled again.
    EXPECT_EQ(Lineas(dd_Presupuestos)->State(), db::dsBrowse);
    EXPECT_FALSE(Lineas(dd_Presupuestos)->ControlsDisabled());
    EXPECT_TRUE(Avisos->Avisos.empty());
}

TEST_F(DocumentoCalcularTest, InvoicesAndUnknownJournalsAreLeftAlone)
{
    TDatos_DiarioCabecera c;
    c.FOkCalc = false;
    c.FTotImp = 5;
    GuardaCabecera(dd_Facturas, c);
    Linea(dtlConcepto, 3).FConcepCost = 10;
    GuardaLineas(dd_Facturas);
    const QByteArray antes = Cabecera(dd_Facturas)->FieldByName(QStringLiteral("TOTIMP"))->AsBytes();

    for (TDatosDiario d : {dd_Facturas, dd_Unknow, TDatosDiario(7)})
        EXPECT_NO_THROW(
            Calc::CalcularDocumento(d, Condiciones, Optimizacion, Ofertas, false, TEstructuraAcabadosDef{}, true));
    EXPECT_TRUE(Progreso->Titulos.isEmpty());
    const auto h = LeeCabecera(dd_Facturas);
    EXPECT_DOUBLE_EQ(h->FTotImp, 5);
    EXPECT_DOUBLE_EQ(LeeLinea(dd_Facturas, 1)->FTotCos, 0);
    EXPECT_EQ(Cabecera(dd_Facturas)->FieldByName(QStringLiteral("TOTIMP"))->AsBytes(), antes);
}

// A document without lines: every category 0, calculated.
TEST_F(DocumentoCalcularTest, DocumentWithoutLines)
{
    TDatos_DiarioCabecera c;
    c.FTotImp = 50;
    c.FTotCosCat[catPer] = 3;
    GuardaCabecera(dd_Pedidos, c);
    Calcula(dd_Pedidos);
    const auto h = LeeCabecera(dd_Pedidos);
    EXPECT_TRUE(h->FOkCalc);
    EXPECT_DOUBLE_EQ(h->FTotCos, 0);
    EXPECT_DOUBLE_EQ(h->FTotCosCat[catPer], 0);
    EXPECT_DOUBLE_EQ(h->FTotImp, 0);
    EXPECT_DOUBLE_EQ(h->FTotImpCIva, 0);
}

// Change of finish: all sixteen finish fields of every line are rewritten.
TEST_F(DocumentoCalcularTest, ChangeOfFinishRewritesEveryLineFinish)
{
    TDatos_DiarioCabecera c;
    GuardaCabecera(dd_Presupuestos, c);
    for (TDatosTipoLinea t : {dtlMateriales, dtlConcepto}) {
        TDatos_DiarioLinea& l = Linea(t, 1);
        l.FAcab.fill(QStringLiteral("OLD"));
        l.FSubAca.fill(QStringLiteral("OS"));
    }
    GuardaLineas(dd_Presupuestos);

    TEstructuraAcabadosDef a;
    a.AcabadoPer = QStringLiteral("A1");
    a.AcabadoPerI = QStringLiteral("A2");
    a.AcabadoPerE = QStringLiteral("A3");
    a.AcabadoPerM = QStringLiteral("A4");
    a.AcabadoAcc = QStringLiteral("A5");
    a.AcabadoPan = QStringLiteral("A6");
    a.AcabadoBar = QStringLiteral("A7");
    a.AcabadoLib = QStringLiteral("A8");
    a.SubacabadoPer = QStringLiteral("S1");
    a.SubacabadoPerI = QStringLiteral("S2");
    a.SubacabadoPerE = QStringLiteral("S3");
    a.SubacabadoPerM = QStringLiteral("S4");
    a.SubacabadoAcc = QStringLiteral("S5");
    a.SubacabadoPan = QStringLiteral("S6");
    a.SubacabadoBar = QStringLiteral("S7");
    a.SubacabadoLib = QStringLiteral("S8");
    Calcula(dd_Presupuestos, true, true, a);
    for (int n : {1, 2}) {
        const auto r = LeeLinea(dd_Presupuestos, n);
        for (size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(r->FAcab[i], QStringLiteral("A%1").arg(i + 1));
            EXPECT_EQ(r->FSubAca[i], QStringLiteral("S%1").arg(i + 1));
        }
    }
}

TEST(DocumentoCalcularVeces, QuantityRoundsHalfToEven)
{
    const std::pair<double, int> casos[] = {{2.5, 2}, {3.5, 4}, {0.5, 0}, {1.4999, 1}, {1.6, 2}, {-2.5, -2},
                                            {std::nan(""), 0}, {std::numeric_limits<double>::infinity(), 0},
                                            {1e12, 0}};
    for (const auto& [q, v] : casos)
        EXPECT_EQ(Calc::VecesDeCantidad(q), v) << q;
}

// The costing's warnings reach the hook once per list, sorted, with their
// titles; an article missing from the masters has no price and has vanished.
TEST_F(DocumentoCalcularTest, WarningsAreCollectedSortedAndShownOnce)
{
    for (GeneralApollo::TApolloTable2* t : {&D->Proveedo, &D->Accesori, &D->Accesor2}) {
        t->Crea();
        t->Abre();
    }
    TDatos_DiarioCabecera c;
    GuardaCabecera(dd_Presupuestos, c);
    Linea(dtlMateriales, 1).MateriAdds().Items_Add(1, dmetAccesorio, false, QStringLiteral("ZZZ"), dptaUnknow, 1,
                                                   1, 0);
    TDatos_DiarioLinea& l2 = Linea(dtlMateriales, 1);
    l2.MateriAdds().Items_Add(1, dmetAccesorio, false, QStringLiteral("MMM"), dptaUnknow, 1, 1, 0);
    l2.MateriAdds().Items_Add(2, dmetAccesorio, false, QStringLiteral("AAA"), dptaUnknow, 1, 1, 0);
    TDatos_DiarioLinea& noc = Linea(dtlMateriales, 1);   // not calculated: never priced
    noc.FNoCalcular = true;
    noc.MateriAdds().Items_Add(1, dmetAccesorio, false, QStringLiteral("BBB"), dptaUnknow, 1, 1, 0);
    GuardaLineas(dd_Presupuestos);

    Calcula(dd_Presupuestos);
    // A missing article costs 0 and has vanished: two lists, in the order of
    // the run, each sorted.
    const QStringList esperadas{QStringLiteral("Accesorio AAA"), QStringLiteral("Accesorio MMM"),
                                QStringLiteral("Accesorio ZZZ")};
    ASSERT_EQ(Avisos->Avisos.size(), 2u);
    EXPECT_TRUE(Avisos->Avisos[0].first.startsWith(QStringLiteral("Los siguientes elementos tienen el precio a cero.")));
    EXPECT_EQ(Avisos->Avisos[0].second, esperadas);
    EXPECT_EQ(Avisos->Avisos[1].first,
              QStringLiteral("!!!! Los siguientes elementos son artículos DESAPARECIDOS en el proveedor. "
                             "Revise si puede usar otros. !!!!"));
    EXPECT_EQ(Avisos->Avisos[1].second, esperadas);
    // Warnings do not stop the run.
    EXPECT_TRUE(LeeCabecera(dd_Presupuestos)->FOkCalc);
}

// A structure line: the reference window, quantity 2.5, finish BL, against
// the reference catalogue. Its eight totals a window (net of the supplier's
// discounts) are profiles 119.74104, accessories 31.23144, glass 46.927872;
// sealing metres 7.072 inside, 5.2 outside, surround 4.
TEST(DocumentoCalcularEstructura, ReferenceWindowCostsLabourAndOptimisation)
{
    referencia::CatalogoReferencia cat;
    TData& d = *cat.D;
    for (GeneralApollo::TApolloTable2* t : {&d.Presupue, &d.Presupu1}) {
        t->Crea();
        t->Abre();
    }
    const QString numero = QStringLiteral("2024/00009");
    TDatos_DiarioCabecera c;
    c.FNumero = numero;
    c.FManoQue = dmodEnCabecera;
    c.FManoQSeI = dmocPorMetro;
    c.FManoQSeE = dmocPorMetro;
    c.FManoQRec = dmocPorHora;
    c.FManoC = {0, 0, 10, 1, 20, 0};
    d.Presupue.Append();
    c.Save(&d.Presupue, dd_Presupuestos, true);
    d.Presupue.Post();

    TDatos_DiarioLinea l;
    l.FNumero = numero;
    l.FLinea = 1;
    l.FTipo = dtlNormal;
    l.FCantidad = 2.5;   // two windows to the optimisation
    l.FAcab[laPer] = referencia::kAcabado;
    l.FManoH = {0, 0, 9, 9, 0.5, 0};   // sealing hours unused: charged by the metre
    referencia::VentanaReferencia(l.Estructura());
    d.Presupu1.Append();
    l.Save(&d.Presupu1, dd_Presupuestos, true);
    d.Presupu1.Post();

    TDatos_CondicionesProveedores condiciones;
    TDatos_Optimizacion optimizacion;
    TDatos_Ofertas ofertas;
    d.Presupue.Edit();
    Calc::CalcularDocumento(dd_Presupuestos, condiciones, optimizacion, ofertas, false, TEstructuraAcabadosDef{},
                            true);
    d.Presupue.Post();

    ASSERT_TRUE(GeneralApollo::Apollo_Busca(&d.Presupu1, QStringLiteral("NUM"),
                                            Global::Diario_ClaveLinea(numero, 0, 1, dd_Presupuestos)));
    TDatos_DiarioLinea r;
    r.Load(&d.Presupu1, dd_Presupuestos, true, false, false, false);
    EXPECT_TRUE(r.FOkCalc);
    EXPECT_NEAR(r.FManoM[lmmSeI], 7.072, 1e-9);
    EXPECT_NEAR(r.FManoM[lmmSeE], 5.2, 1e-9);
    EXPECT_NEAR(r.FManoM[lmmRec], 4.0, 1e-9);
    EXPECT_NEAR(r.FTotCosCat[catPer], 2.5 * 119.74104, 1e-3);
    EXPECT_NEAR(r.FTotCosCat[catAcc], 2.5 * 31.23144, 1e-3);
    EXPECT_NEAR(r.FTotCosCat[catVid], 2.5 * 46.927872, 1e-3);
    EXPECT_NEAR(r.FTotCosCat[catSeI], 2.5 * 7.072 * 10, 1e-9);
    EXPECT_NEAR(r.FTotCosCat[catSeE], 2.5 * 5.2 * 1, 1e-9);
    EXPECT_NEAR(r.FTotCosCat[catRec], 2.5 * 0.5 * 20, 1e-9);
    // Each cost is kept to 3 decimals, as stored, and the total is their sum.
    EXPECT_NEAR(r.FTotCos, 2.5 * (119.74104 + 31.23144 + 46.927872) + 176.8 + 13 + 25, 2e-3);
    double suma = 0;
    for (double v : r.FTotCosCat)
        suma += v;
    EXPECT_NEAR(r.FTotCos, suma, 1e-9);
    EXPECT_TRUE(r.Estructura().CalcPresupOk());   // the costed structure is stored

    // Two windows' frame pieces (4 each) went to the optimisation, which the
    // header stores.
    auto piezas = [](const TDatos_Optimizacion& o, const QString& perfil) {
        int n = 0;
        for (const TDatos_Optimizacion_Barra& b : o.Barras())
            if (b.Perfil == perfil)
                for (const TDatos_Optimizacion_Corte& k : b.Cortes)
                    n += b.Unidades * k.Cantidad;
        return n;
    };
    EXPECT_EQ(piezas(optimizacion, referencia::kMarco), 8);
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(&d.Presupue, QStringLiteral("NUM"),
                                            Global::Diario_ClaveCabecera(numero, 0, dd_Presupuestos)));
    TDatos_DiarioCabecera h;
    h.Load(&d.Presupue, dd_Presupuestos, true, false);
    EXPECT_TRUE(h.FOkCalc);
    EXPECT_NEAR(h.FTotCos, r.FTotCos, 1e-3);
    EXPECT_EQ(piezas(h.OptimizCor(), referencia::kMarco), 8);

    // Without Recalcular the stored structure feeds the optimisation again
    // and the stored costs and metres stay.
    d.Presupue.Edit();
    Calc::CalcularDocumento(dd_Presupuestos, condiciones, optimizacion, ofertas, false, TEstructuraAcabadosDef{},
                            false);
    d.Presupue.Post();
    EXPECT_EQ(piezas(optimizacion, referencia::kMarco), 8);
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(&d.Presupu1, QStringLiteral("NUM"),
                                            Global::Diario_ClaveLinea(numero, 0, 1, dd_Presupuestos)));
    TDatos_DiarioLinea r2;
    r2.Load(&d.Presupu1, dd_Presupuestos, true, false, false, false);
    EXPECT_EQ(r2.FTotCosCat, r.FTotCosCat);
    EXPECT_EQ(r2.FManoM, r.FManoM);
    EXPECT_TRUE(r2.FOkCalc);
}

// A fixed document total is read back from the table before the header is
// cleared: every amount is scaled to reach it.
TEST_F(DocumentoCalcularTest, FixedDocumentTotalIsKept)
{
    TDatos_DiarioCabecera c;
    c.FFijado = true;
    c.FTotImpCIva = 242;
    c.FPtjIva = 21;
    GuardaCabecera(dd_Pedidos, c);
    Linea(dtlConcepto, 3).FConcepCost = 10;
    Linea(dtlConcepto, 1).FConcepCost = 50;
    GuardaLineas(dd_Pedidos);

    Calcula(dd_Pedidos);
    const auto h = LeeCabecera(dd_Pedidos);
    EXPECT_TRUE(h->FOkCalc);
    EXPECT_DOUBLE_EQ(h->FTotCos, 80);
    EXPECT_NEAR(h->FTotImpCIva, 242, 1e-9);
    EXPECT_NEAR(h->FTotImpCDto, 200, 1e-3);
    // The lines keep their shares (30 : 50) of the amount before taxes.
    EXPECT_NEAR(LeeLinea(dd_Pedidos, 1)->FTotImpCDto, 75, 1e-3);
    EXPECT_NEAR(LeeLinea(dd_Pedidos, 2)->FTotImpCDto, 125, 1e-3);
}

// Every structure line's warnings reach the document's error list: the first
// line's (a three-leaf hinged sash) survive the lines after it, the second's
// (a variable-price kit to be added by hand) as well, and a third line
// without warnings changes nothing. Each text once, sorted for the window.
TEST(DocumentoCalcularEstructura, EveryLineKeepsItsWarnings)
{
    using namespace referencia::detalle_referencia;
    referencia::CatalogoReferencia cat;
    TData& d = *cat.D;
    for (GeneralApollo::TApolloTable2* t : {&d.Presupue, &d.Presupu1}) {
        t->Crea();
        t->Abre();
    }
    const QString numero = QStringLiteral("2024/00010");
    TDatos_DiarioCabecera c;
    c.FNumero = numero;
    d.Presupue.Append();
    c.Save(&d.Presupue, dd_Presupuestos, true);
    d.Presupue.Post();

    const std::function<void(TEstructura&)> estructuras[] = {
        [](TEstructura& e) {
            e.SetModulos(1, {}, false, false, true, false, true, {moduloRef(1800, 1400)});
            opcionesRef(e);
            const int h = hojaRef(e, marcoRef(e, e.ElementoPrimero(), 0), 0, deetHojaAbisagrada, 3,
                                  referencia::kHoja);
            e.Elementos().Items(h)->Info.HojaAbi_Apertura = deha3HojasInt3;
            terminaRef(e);
        },
        [](TEstructura& e) {
            const referencia::TVentanaReferencia v = referencia::VentanaReferencia(e);
            e.Accesorios().Add(v.Marco, 0, 3, QStringLiteral("KITVARIAB1"), 1, 0, 0, 0, 0, 0, true, false, false);
        },
        [](TEstructura& e) { referencia::VentanaReferencia(e); },
    };
    int n = 0;
    for (const auto& dibuja : estructuras) {
        TDatos_DiarioLinea l;
        l.FNumero = numero;
        l.FLinea = ++n;
        l.FTipo = dtlNormal;
        l.FCantidad = 1;
        l.FAcab[laPer] = referencia::kAcabado;
        dibuja(l.Estructura());
        d.Presupu1.Append();
        l.Save(&d.Presupu1, dd_Presupuestos, true);
        d.Presupu1.Post();
    }

    auto avisos = std::make_shared<CalcularAvisosGrabados>();
    const auto previos = Calc::SetAvisosCalculo(avisos);
    TDatos_CondicionesProveedores condiciones;
    TDatos_Optimizacion optimizacion;
    TDatos_Ofertas ofertas;
    d.Presupue.Edit();
    Calc::CalcularDocumento(dd_Presupuestos, condiciones, optimizacion, ofertas, false, TEstructuraAcabadosDef{},
                            true);
    d.Presupue.Post();
    Calc::SetAvisosCalculo(previos);

    const QString titulo = QStringLiteral("Se han encontrado los siguientes errores");
    const auto errores = std::find_if(avisos->Avisos.begin(), avisos->Avisos.end(),
                                      [&](const auto& a) { return a.first == titulo; });
    ASSERT_NE(errores, avisos->Avisos.end());
    EXPECT_EQ(errores->second,
              (QStringList{QStringLiteral("En alguna ventana el programa ha tenido que añadir herrajes de precio "
                                          "variable, cuyo coste tiene que presupuestar KORVA. Tengalo en cuenta "
                                          "para añadirlo manualmente."),
                           QStringLiteral("Hay alguna ventana abisagrada de 3 o 4 hojas. En ellas conviene revisar "
                                          "que el herraje y la inversora hoja-hoja sean los correctos.")}));
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(&d.Presupue, QStringLiteral("NUM"),
                                            Global::Diario_ClaveCabecera(numero, 0, dd_Presupuestos)));
    TDatos_DiarioCabecera h;
    h.Load(&d.Presupue, dd_Presupuestos, true, false);
    EXPECT_TRUE(h.FOkCalc);
}

// A quote whose profile group has 250 distinct lengths still calculates: the
// group is cut by the baseline, the warning names it, and its bars hold every
// piece.
TEST_F(DocumentoCalcularTest, AGroupOfMoreThan200LengthsStillCalculatesWithAWarning)
{
    TDatos_DiarioCabecera c;
    c.FDptMedBar = 6000;
    c.FDptOptNiv = 2;
    GuardaCabecera(dd_Presupuestos, c);
    TDatos_DiarioLinea& l = Linea(dtlMateriales, 1);
    l.FAcab[laPer] = QStringLiteral("BL");
    std::map<int, int> piezas;
    for (int i = 0; i < 250; ++i) {
        const int medida = 500 + 11 * i;
        l.MateriAdds().Items_Add(i + 1, dmetPerfil, false, QStringLiteral("GRANDE"), dptaNormal, 2, medida / 1000.0,
                                 0);
        piezas[medida] += 2;
    }
    GuardaLineas(dd_Presupuestos);

    Calcula(dd_Presupuestos);
    EXPECT_TRUE(LeeCabecera(dd_Presupuestos)->FOkCalc);
    const auto errores = std::find_if(Avisos->Avisos.begin(), Avisos->Avisos.end(), [](const auto& a) {
        return a.first == QStringLiteral("Se han encontrado los siguientes errores");
    });
    ASSERT_NE(errores, Avisos->Avisos.end());
    EXPECT_EQ(errores->second, QStringList{QStringLiteral("El perfil GRANDE en acabado BL tiene más de 200 medidas "
                                                          "de corte distintas: sus barras se han optimizado con el "
                                                          "nivel 0.")});
    ASSERT_TRUE(Optimizacion.CalcOk());
    std::map<int, int> cortadas;
    for (const TDatos_Optimizacion_Barra& b : Optimizacion.Barras()) {
        int largo = 0;
        for (const TDatos_Optimizacion_Corte& k : b.Cortes) {
            largo += k.Medida * k.Cantidad;
            cortadas[k.Medida] += k.Cantidad * b.Unidades;
        }
        EXPECT_EQ(b.Perfil, QStringLiteral("GRANDE"));
        EXPECT_EQ(b.Medida, 6000);
        EXPECT_EQ(b.Medida, b.MedidaSob + b.MedidaLibre + largo);
        EXPECT_GE(b.MedidaLibre, 0);
    }
    EXPECT_EQ(cortadas, piezas);
    // The stored optimisation is that one.
    EXPECT_EQ(LeeCabecera(dd_Presupuestos)->OptimizCor().Barras_Count(), Optimizacion.Barras_Count());
}

// The worked example of docs/document-pricing.md: an amount of 1,000.00
// after discount, VAT 21 %, surcharge 5.2 %, withholding 15 %: 210.00 +
// 52.00 - 150.00 = 1,112.00, whichever sign the withholding was stored with;
// the header's breakdown shows the withholding as -150.00 (the printouts'
// "+ Ret." row), so the rows add up to the total.
TEST_F(DocumentoCalcularTest, TheWithholdingIsKeptBackFromTheTotal)
{
    for (const double ret : {15.0, -15.0}) {
        SCOPED_TRACE(ret);
        Numero = ret > 0 ? QStringLiteral("2024/00021") : QStringLiteral("2024/00022");
        TDatos_DiarioCabecera c;
        c.FPtjIva = 21;
        c.FPtjRec = 5.2;
        c.FPtjRet = ret;
        GuardaCabecera(dd_Pedidos, c);
        Linea(dtlConcepto, 4).FConcepCost = 250;
        GuardaLineas(dd_Pedidos);

        Calcula(dd_Pedidos);
        const auto h = LeeCabecera(dd_Pedidos);
        EXPECT_EQ(h->FTotImpCDto, 1000);
        EXPECT_EQ(h->FTotImpCIva, 1112);
        TDatos_DiarioCostesEImportesCabecera d;
        d.Load(*h, true);
        EXPECT_EQ(d.FIva, 210);
        EXPECT_EQ(d.FRec, 52);
        EXPECT_EQ(d.FRet, -150);
        EXPECT_EQ(d.FImporteC[TDatos_DiarioCostesEImportesCabecera::kTotal] + d.FIva + d.FRec + d.FRet, 1112);
    }
}

// A line's costs are kept as the table stores them (3 decimals): the same
// document priced again from its stored costs (without Recalcular, as the
// conversion does) keeps its total to the cent.
TEST_F(DocumentoCalcularTest, PricingAgainFromTheStoredCostsKeepsTheTotal)
{
    for (TDatosDiario d : {dd_Presupuestos, dd_Pedidos, dd_Albaranes}) {
        SCOPED_TRACE(int(d));
        TDatos_DiarioCabecera c;
        c.FPtjBenQue = dpbqUnico;
        c.SetPtjBen(ptjUni, 1, 10);
        c.FPtjIva = 21;
        GuardaCabecera(d, c);
        // Cost 1,8227 is stored 1,823: priced with 10 % it is 2,0053, not 2,00497.
        Linea(dtlConcepto, 1).FConcepCost = 1.8227;
        GuardaLineas(d);

        Calcula(d, true);
        const auto primero = LeeCabecera(d);
        const auto linea = LeeLinea(d, 1);
        EXPECT_DOUBLE_EQ(linea->FTotCosCat[catCoV], 1.823);
        Calcula(d, false);
        const auto segundo = LeeCabecera(d);
        EXPECT_EQ(primero->FTotImpCDto, 2.01);
        EXPECT_EQ(segundo->FTotImpCDto, primero->FTotImpCDto);
        EXPECT_EQ(segundo->FTotImpCIva, primero->FTotImpCIva);
    }
}

// A line whose units price it beyond what its figures hold: the calculation
// stops telling the figure by its name, never by a column («CANTIDAD»,
// «TOTCOSCOV»).
TEST_F(DocumentoCalcularTest, AnAmountThatDoesNotFitIsToldByTheFigureNotTheColumn)
{
    TDatos_DiarioCabecera c;
    GuardaCabecera(dd_Presupuestos, c);
    Linea(dtlConcepto, 999999).FConcepCost = 99999.9999;
    GuardaLineas(dd_Presupuestos);
    QString dicho;
    try {
        Calcula(dd_Presupuestos);
    } catch (const EMessageAbort& e) {
        dicho = e.message();
    }
    EXPECT_TRUE(QRegularExpression(QStringLiteral("«[A-Z][a-zé ]+")).match(dicho).hasMatch()) << dicho.toStdString();
    EXPECT_FALSE(QRegularExpression(QStringLiteral("«[A-Z0-9]+»")).match(dicho).hasMatch()) << dicho.toStdString();
}
