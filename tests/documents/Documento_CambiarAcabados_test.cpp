// The change of finish of a document: the finishes of its first line, the
// recalculation with the new ones, and a failed run leaving the document
// not calculated without optimisation or offers.
#include "CadenaTestSupport.h"
#include "TestTables.h"
#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"
#include "documents/Datos_Optimizacion.h"
#include "documents/Documento_CambiarAcabados.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Linea.h"
#include "documents/Documento_Ofertas.h"
#include "platform/base/Exceptions.h"
#include "platform/db/TableUndo.h"

using namespace talvex;
using namespace talvex::Datos;
namespace DP = talvex::DiarioPresupuestos;

namespace {

// Header and lines share this number, and Lee and LeeLinea search by it, so each test works on a
// single document.
const QString kNumero = QStringLiteral("2026/00001");

// Builds a document in steps: Cabecera_ stores the header, Linea_ queues lines in memory for the
// test to adjust, and GuardaLineas writes them. Lee and LeeLinea then load fresh copies from the
// tables, so the checks see what was stored and not the objects the test filled.
class CambiarAcabados : public cadenatest::Cadena {
public:
    void Cabecera_(TDatos_DiarioCabecera& c)
    {
        c.FNumero = kNumero;
        Cabecera(dd_Presupuestos)->Append();
        c.Save(Cabecera(dd_Presupuestos), dd_Presupuestos, true);
        Cabecera(dd_Presupuestos)->Post();
    }
    // The reference points to an object owned by Lineas_ through a unique_ptr, so it survives
    // later calls that make the vector grow. It ends at GuardaLineas, so every field must be set
    // before that.
    TDatos_DiarioLinea& Linea_(int linea, TDatosTipoLinea tipo, double cantidad)
    {
        Lineas_.push_back(std::make_unique<TDatos_DiarioLinea>());
        TDatos_DiarioLinea& l = *Lineas_.back();
        l.FNumero = kNumero;
        l.FLinea = linea;
        l.FTipo = tipo;
        l.FCantidad = cantidad;
        return l;
    }
    void GuardaLineas()
    {
        for (auto& l : Lineas_) {
            Lineas(dd_Presupuestos)->Append();
            l->Save(Lineas(dd_Presupuestos), dd_Presupuestos, true);
            Lineas(dd_Presupuestos)->Post();
        }
        // Emptying the queue destroys the lines, so a second call would write only those added
        // since.
        Lineas_.clear();
    }
    std::unique_ptr<TDatos_DiarioCabecera> Lee()
    {
        Actual(dd_Presupuestos, kNumero);
        auto c = std::make_unique<TDatos_DiarioCabecera>();
        c->Load(Cabecera(dd_Presupuestos), dd_Presupuestos, true, false);
        return c;
    }
    std::unique_ptr<TDatos_DiarioLinea> LeeLinea(int linea)
    {
        // EXPECT and not ASSERT, because ASSERT needs a function returning void. If the line is
        // not found the test is marked as failed but the load below still runs.
        EXPECT_TRUE(GeneralApollo::Apollo_Busca(Lineas(dd_Presupuestos), QStringLiteral("NUM"),
                                                Global::Diario_ClaveLinea(kNumero, 0, linea, dd_Presupuestos)));
        auto l = std::make_unique<TDatos_DiarioLinea>();
        l->Load(Lineas(dd_Presupuestos), dd_Presupuestos, true, false, false, false);
        return l;
    }

    std::vector<std::unique_ptr<TDatos_DiarioLinea>> Lineas_;
};

// Index i holds the value numbered i + 1: prefix "N" gives finishes N1 to N8. The subfinishes are
// S1 to S8 whatever the prefix.
TEstructuraAcabadosDef acabados(const QString& prefijo)
{
    TEstructuraAcabadosDef a;
    for (int i = 0; i < 8; ++i) {
        DP::Acabado(a, i) = prefijo + QString::number(i + 1);
        DP::Subacabado(a, i) = QStringLiteral("S") + QString::number(i + 1);
    }
    return a;
}

} // namespace

// The first line by key (line 1 stored after line 2) fills the sixteen
// values, each into its own pair.
TEST_F(CambiarAcabados, FirstLineFillsTheSixteenValues)
{
    TDatos_DiarioCabecera c;
    Cabecera_(c);
    TDatos_DiarioLinea& segunda = Linea_(2, dtlConcepto, 1);
    // Were the first stored line taken instead of the lowest key, the result would show ZZ.
    segunda.FAcab.fill(QStringLiteral("ZZ"));
    TDatos_DiarioLinea& primera = Linea_(1, dtlConcepto, 1);
    // Puts the enumerators in the index order of DP::Acabado and DP::Subacabado: laPer is 0 and
    // gets A1/S1, laAcc is 4 and gets A5/S5, laLib is 7 and gets A8/S8.
    const std::array<TLineaAcabado, 8> orden{laPer, laPerI, laPerE, laPerM, laAcc, laPan, laBar, laLib};
    for (int i = 0; i < 8; ++i) {
        primera.FAcab[orden[size_t(i)]] = QStringLiteral("A") + QString::number(i + 1);
        primera.FSubAca[orden[size_t(i)]] = QStringLiteral("S") + QString::number(i + 1);
    }
    GuardaLineas();
    Actual(dd_Presupuestos, kNumero);
    const TEstructuraAcabadosDef a = DP::Acabados_PrimeraLinea(dd_Presupuestos);
    const TEstructuraAcabadosDef esperado = acabados(QStringLiteral("A"));
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(DP::Acabado(a, i), DP::Acabado(esperado, i)) << i;
        EXPECT_EQ(DP::Subacabado(a, i), DP::Subacabado(esperado, i)) << i;
    }
    // The loop reads both sides through the same index accessors; these two checks by field name
    // tie index 0 to Per and index 7 to Lib.
    EXPECT_EQ(a.AcabadoPer, QStringLiteral("A1"));
    EXPECT_EQ(a.SubacabadoLib, QStringLiteral("S8"));
}

TEST_F(CambiarAcabados, NoLinesNoFinishes)
{
    TDatos_DiarioCabecera c;
    Cabecera_(c);
    Actual(dd_Presupuestos, kNumero);
    const TEstructuraAcabadosDef a = DP::Acabados_PrimeraLinea(dd_Presupuestos);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(DP::Acabado(a, i).isEmpty() && DP::Subacabado(a, i).isEmpty()) << i;
}

TEST_F(CambiarAcabados, EveryLineTakesTheFinishesAndTheDocumentIsCalculated)
{
    TDatos_DiarioCabecera c;
    // Starts as not calculated, so the true expected below has to come from the run.
    c.FOkCalc = false;
    Cabecera_(c);
    Linea_(1, dtlConcepto, 3).FConcepCost = 10;
    Linea_(2, dtlMateriales, 1);
    GuardaLineas();
    // CambiarAcabados receives the kind of document but no number, so the document is made current
    // first.
    Actual(dd_Presupuestos, kNumero);
    DP::CambiarAcabados(dd_Presupuestos, acabados(QStringLiteral("N")));
    EXPECT_EQ(Cabecera(dd_Presupuestos)->State(), db::dsBrowse);
    EXPECT_TRUE(Lee()->FOkCalc);
    EXPECT_DOUBLE_EQ(Lee()->FTotCos, 30);
    for (int n : {1, 2}) {
        const auto l = LeeLinea(n);
        EXPECT_EQ(l->FAcab[laPer], QStringLiteral("N1"));
        EXPECT_EQ(l->FSubAca[laLib], QStringLiteral("S8"));
    }
}

// A fixed total with a fixed line that cannot reach it stops the run: the
// document is stored not calculated, its former optimisation and offers gone.
TEST_F(CambiarAcabados, AFailedRecalculationLeavesItNotCalculatedWithoutOptimisationOrOffers)
{
    TDatos_DiarioCabecera c;
    c.FFijado = true;
    c.FTotImpCIva = 242;
    // Starts as calculated, so the false expected at the end shows that the failed run cleared it.
    c.FOkCalc = true;
    TDatos_Ofertas_Item oferta;
    oferta.PackCodigo = QStringLiteral("PACK");
    oferta.PackUnidades = 1;
    c.Ofertas().Items_Add(oferta);
    Cabecera_(c);
    // Proves the offer really was stored; otherwise the count of 0 at the end would say nothing.
    ASSERT_EQ(Lee()->Ofertas().Items_Count(), 1);
    Linea_(1, dtlConcepto, 3).FConcepCost = 10;
    TDatos_DiarioLinea& fija = Linea_(2, dtlConcepto, 1);
    fija.FFijado = true;
    fija.FConcepCost = 40;
    fija.FTotImp = 60;
    GuardaLineas();

    Actual(dd_Presupuestos, kNumero);
    EXPECT_THROW(DP::CambiarAcabados(dd_Presupuestos, acabados(QStringLiteral("N"))), EMessageAbort);
    EXPECT_EQ(Cabecera(dd_Presupuestos)->State(), db::dsBrowse);
    EXPECT_EQ(Lineas(dd_Presupuestos)->State(), db::dsBrowse);
    const auto h = Lee();
    EXPECT_FALSE(h->FOkCalc);
    EXPECT_TRUE(h->OptimizCor().Barras().empty());
    EXPECT_EQ(h->Ofertas().Items_Count(), 0);
}

// All or nothing: a failure at any write (a line, the header) leaves every
// line with its former finishes and amounts; the header is then stored not
// calculated, with its former totals. Without a failure every line takes
// the finishes.
TEST_F(CambiarAcabados, AFailureAtAnyWriteLeavesEveryLineAsItWas)
{
    TDatos_DiarioCabecera c;
    c.FOkCalc = true;
    Cabecera_(c);
    Linea_(1, dtlConcepto, 3).FConcepCost = 10;
    Linea_(2, dtlConcepto, 2).FConcepCost = 5;
    Linea_(3, dtlMateriales, 1);
    GuardaLineas();
    const double totCos = Lee()->FTotCos;
    // Only the lines table is held to all or nothing, since a failed run does change the header:
    // it ends up not calculated.
    const int escrituras = talvex_test::ExpectAllOrNothing({Lineas(dd_Presupuestos)}, [&] {
        Actual(dd_Presupuestos, kNumero);
        try {
            DP::CambiarAcabados(dd_Presupuestos, acabados(QStringLiteral("N")));
        } catch (...) {
            EXPECT_EQ(Cabecera(dd_Presupuestos)->State(), db::dsBrowse);
            EXPECT_EQ(Lineas(dd_Presupuestos)->State(), db::dsBrowse);
            const auto h = Lee();
            EXPECT_FALSE(h->FOkCalc);
            EXPECT_DOUBLE_EQ(h->FTotCos, totCos);
            // The exception goes on to ExpectAllOrNothing, which could not tell a failed run from
            // a complete one if it were swallowed here.
            throw;
        }
    });
    EXPECT_GE(escrituras, 4);   // three lines and the header
    EXPECT_TRUE(Lee()->FOkCalc);
    // 3 x 10 + 2 x 5 = 40, with nothing from the materials line.
    EXPECT_DOUBLE_EQ(Lee()->FTotCos, 40);
    for (int n : {1, 2, 3})
        EXPECT_EQ(LeeLinea(n)->FAcab[laPer], QStringLiteral("N1")) << n;
}

// No document is stored beforehand; the call for dd_Facturas is expected to end in EAbort.
TEST_F(CambiarAcabados, InvoicesAreNotChanged)
{
    EXPECT_THROW(DP::CambiarAcabados(dd_Facturas, acabados(QStringLiteral("N"))), EAbort);
}
