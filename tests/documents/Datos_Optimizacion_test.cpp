#include "documents/Datos_Optimizacion.h"

#include "../catalogue/CatalogueTestSupport.h"
#include "platform/base/Guard.h"

#include "foundation/formatos/FileBinary.h"
#include "foundation/general/General_Paths.h"
#include "foundation/idioma/Global_Idioma.h"
#include "foundation/idioma/Idioma.h"
#include "foundation/general/UiHooks.h"
#include "platform/base/Exceptions.h"
#include "store/Global_Lookups.h"
#include "TestRender.h"

#include <QCoreApplication>
#include <QImage>
#include <QTimer>
#include <QTemporaryDir>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

using namespace talvex;
using Datos::dpc0;
using Datos::dpc135;
using Datos::dpc45;
using Datos::dpc90;

namespace {

// Language texts installed, and configuration bar measures: 6000 mm bars,
// 10 mm end trims, 4 mm kerf (no profile or series tables are open).
class OptimizacionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        General::Folder_SetExe(dir_.path());
        Idioma::InstallShippedBase(dir_.path());
        Global::CargarIdioma();
        guardadas_ = Global::MedidasBarraConfiguracion;
        Global::MedidasBarraConfiguracion = {6000, 10, 4};
        TDatos_Optimizacion::SetHilos(0);
        TDatos_Optimizacion::SetNivelDefecto(0);
    }
    void TearDown() override
    {
        Global::MedidasBarraConfiguracion = guardadas_;
        General::Folder_SetExe(QString());
        TDatos_Optimizacion::SetHilos(0);
        TDatos_Optimizacion::SetNivelDefecto(0);
    }

    // Adds pieces of profile P without a supplier, at 10 per metre less 10 % and 5 %.
    static void pieza(TDatos_Optimizacion& o, const QString& linea, int medida, int cantidad,
                      Datos::TDatosPerfil_Corte ci = dpc90, Datos::TDatosPerfil_Corte cd = dpc90,
                      const QString& perfil = QStringLiteral("P"), int veces = 1, const QString& ref = {})
    {
        o.AddTmpCorte(veces, 0, nullptr, linea, ref, perfil, QStringLiteral("BL"), QString(), QStringLiteral("PR"),
                      medida, cantidad, ci, cd, 10, 10, 5);
    }

    static QString mensaje(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const EMessageAbort& e) {
            return e.message();
        } catch (const EAbort&) {
            return QStringLiteral("<silencioso>");
        }
        return QString();
    }

    QTemporaryDir dir_;
    Global::TMedidasBarra guardadas_;
};

TEST_F(OptimizacionTest, APieceLongerThanTheUsableBarIsCutIntoChunksThatKeepTheirEndCuts)
{
    TDatos_Optimizacion o;
    pieza(o, QStringLiteral("3"), 7000, 1, dpc45, dpc135, QStringLiteral("P"), 2, QStringLiteral("R"));
    ASSERT_EQ(o.TmpPerfiles().size(), 1u);
    const TDatos_Optimizacion_TmpPerfil& g = o.TmpPerfiles()[0];
    EXPECT_EQ(g.MedBarra, 6000);
    EXPECT_EQ(g.MedDescCab, 10);
    EXPECT_EQ(g.MedDescCor, 4);
    ASSERT_EQ(g.Cortes.size(), 2u);
    // Usable 6000 - 2 x 10 = 5980: chunks 5980 and 1020, twice (Veces 2).
    EXPECT_EQ(g.Cortes[0], (TDatos_Optimizacion_TmpCorte{5980, dpc45, dpc90, "#3", "R", 2}));
    EXPECT_EQ(g.Cortes[1], (TDatos_Optimizacion_TmpCorte{1020, dpc90, dpc135, "#3", "R", 2}));

    // A piece that fits keeps its origin; an equal cut adds to the pending one.
    pieza(o, QStringLiteral("4"), 5980, 1, dpc0, dpc0);
    pieza(o, QStringLiteral("4"), 5980, 3, dpc0, dpc0);
    ASSERT_EQ(o.TmpPerfiles()[0].Cortes.size(), 3u);
    EXPECT_EQ(o.TmpPerfiles()[0].Cortes[2], (TDatos_Optimizacion_TmpCorte{5980, dpc0, dpc0, "4", "", 4}));
}

TEST_F(OptimizacionTest, AUsableBarBelowTenFailsAndKeepsTheEmptyGroup)
{
    Global::MedidasBarraConfiguracion = {25, 8, 4}; // usable 9
    TDatos_Optimizacion o;
    EXPECT_EQ(mensaje([&] { pieza(o, QStringLiteral("1"), 5, 1); }), Global::Texto(49, 13));
    EXPECT_FALSE(Global::Texto(49, 13).isEmpty());
    ASSERT_EQ(o.TmpPerfiles().size(), 1u);
    EXPECT_TRUE(o.TmpPerfiles()[0].Cortes.empty());
}

TEST_F(OptimizacionTest, CalcBuildsBarsWithKerfsWasteAndCostsByHand)
{
    TDatos_Optimizacion o;
    o.SetNivel(0);
    pieza(o, QStringLiteral("1"), 2000, 1, dpc45, dpc45);
    pieza(o, QStringLiteral("2"), 2000, 2);
    pieza(o, QStringLiteral("2"), 1500, 2);
    o.Calc();
    ASSERT_TRUE(o.CalcOk());
    EXPECT_TRUE(o.TmpPerfiles().empty());
    // First fit, longest first, widened lengths (length + 4) into 5980 + 4:
    // bar 1 = 2000 + 2000 + 1500 (5512), bar 2 = 2000 + 1500.
    ASSERT_EQ(o.Barras_Count(), 2);
    const TDatos_Optimizacion_Barra& b1 = *o.Barras_Get(0);
    // The two 2000 pieces of bar 1 come from the pending cuts in the order
    // they were collected: the 45º one of line 1, then one of line 2.
    ASSERT_EQ(b1.Cortes.size(), 3u);
    EXPECT_EQ(b1.Cortes[0], (TDatos_Optimizacion_Corte{2000, dpc45, dpc45, "1", "", 1}));
    EXPECT_EQ(b1.Cortes[1], (TDatos_Optimizacion_Corte{2000, dpc90, dpc90, "2", "", 1}));
    EXPECT_EQ(b1.Cortes[2], (TDatos_Optimizacion_Corte{1500, dpc90, dpc90, "2", "", 1}));
    // Free 5980 - 5500 = 480 less three kerfs = 468; trimmed 2 x 10 + 3 x 4 = 32.
    EXPECT_EQ(b1.MedidaLibre, 468);
    EXPECT_EQ(b1.MedidaSob, 32);
    const TDatos_Optimizacion_Barra& b2 = *o.Barras_Get(1);
    ASSERT_EQ(b2.Cortes.size(), 2u);
    EXPECT_EQ(b2.MedidaLibre, 2472); // 5980 - 3500 - 2 x 4
    EXPECT_EQ(b2.MedidaSob, 28);
    for (const TDatos_Optimizacion_Barra& b : o.Barras()) {
        int piezas = 0;
        for (const auto& c : b.Cortes)
            piezas += c.Medida * c.Cantidad;
        EXPECT_EQ(b.Medida, b.MedidaSob + b.MedidaLibre + piezas);
        EXPECT_EQ(b.Unidades, 1);
        EXPECT_EQ(b.Proveedor, "PR");
    }
    EXPECT_EQ(o.TotMedida(), 12000);
    EXPECT_EQ(o.TotMedidaDpt(), 500 + 2500);
    // Net 10 x 0.90 x 0.95 = 8.55 per metre: 12 m and 3 m of waste.
    EXPECT_NEAR(o.TotCoste(), 102.6, 1e-9);
    EXPECT_NEAR(o.TotCosteDpt(), 25.65, 1e-9);
}

// A profile that only lines of quantity 0 bring (Veces 0, and a piece of no
// count) has no piece to place: no bar for it, at every level and in
// parallel, and the other profile is cut as alone.
TEST_F(OptimizacionTest, AProfileOfNoPiecesGivesNoBar)
{
    for (int hilos : {1, 4})
        for (int nivel : {0, 1, 2}) {
            SCOPED_TRACE(nivel);
            TDatos_Optimizacion::SetHilos(hilos);
            TDatos_Optimizacion o;
            o.SetNivel(nivel);
            pieza(o, QStringLiteral("1"), 1000, 2, dpc90, dpc90, QStringLiteral("CERO"), 0);
            pieza(o, QStringLiteral("1"), 1000, 0, dpc90, dpc90, QStringLiteral("NADA"));
            pieza(o, QStringLiteral("2"), 2000, 1, dpc90, dpc90, QStringLiteral("P"));
            ASSERT_EQ(o.TmpPerfiles().size(), 3u);
            EXPECT_NO_THROW(o.Calc());
            EXPECT_TRUE(o.CalcOk());
            ASSERT_EQ(o.Barras_Count(), 1);
            EXPECT_EQ(o.Barras_Get(0)->Perfil, QStringLiteral("P"));
            EXPECT_EQ(o.TotMedida(), 6000);
        }
}

TEST_F(OptimizacionTest, IdenticalBarsMergeIntoOneWithUnitsAndTheTotalsCountEveryBar)
{
    TDatos_Optimizacion o;
    o.SetNivel(0);
    pieza(o, QStringLiteral("7"), 5980, 10);
    o.Calc();
    ASSERT_EQ(o.Barras_Count(), 1);
    EXPECT_EQ(o.Barras_Get(0)->Unidades, 10);
    EXPECT_EQ(o.Barras_Get(0)->MedidaLibre, 0); // no room left for a kerf
    EXPECT_EQ(o.Barras_Get(0)->MedidaSob, 20);
    EXPECT_EQ(o.TotMedida(), 60000);
    EXPECT_EQ(o.TotMedidaDpt(), 200);
    EXPECT_NEAR(o.TotCoste(), 8.55 * 60, 1e-9);
}

TEST_F(OptimizacionTest, TotalLengthsBeyondIntAreKeptWholeAndStored)
{
    // 999.990 bars of 6000 mm, one piece each: 5.999.940.000 mm, past int.
    TDatos_Optimizacion o;
    o.SetNivel(0);
    pieza(o, QStringLiteral("1"), 5980, 999990);
    o.Calc();
    ASSERT_EQ(o.Barras_Count(), 1);
    EXPECT_EQ(o.Barras_Get(0)->Unidades, 999990);
    EXPECT_EQ(o.TotMedida(), qint64(6000) * 999990);
    EXPECT_EQ(o.TotMedidaDpt(), qint64(20) * 999990);
    TDatos_Optimizacion l;
    l.LoadFrom_Bytes(o.SaveTo_Bytes());
    ASSERT_TRUE(l.CalcOk());
    EXPECT_EQ(l.TotMedida(), qint64(6000) * 999990);
    EXPECT_EQ(l.SaveTo_Bytes(), o.SaveTo_Bytes());
}

TEST_F(OptimizacionTest, PiecesBeyondIntAreRefusedNotDropped)
{
    const QString esperado =
        QStringLiteral("El perfil P tiene más de 2.147.483.647 piezas de 1.000 mm: no se pueden optimizar.");
    // One line: 100.000 pieces 100.000 times.
    TDatos_Optimizacion a;
    EXPECT_EQ(mensaje([&] { pieza(a, QStringLiteral("1"), 1000, 100000, dpc90, dpc90, QStringLiteral("P"), 100000); }),
              esperado);
    // The same piece added again past the limit.
    TDatos_Optimizacion b;
    pieza(b, QStringLiteral("1"), 1000, std::numeric_limits<int>::max());
    EXPECT_EQ(mensaje([&] { pieza(b, QStringLiteral("1"), 1000, 1); }), esperado);
    // Two lines whose pieces of one length add up past it.
    TDatos_Optimizacion c;
    pieza(c, QStringLiteral("1"), 1000, std::numeric_limits<int>::max());
    pieza(c, QStringLiteral("2"), 1000, 1);
    EXPECT_EQ(mensaje([&] { c.Calc(); }), esperado);
    EXPECT_FALSE(c.CalcOk());
}

TEST_F(OptimizacionTest, BarsAreSortedByProfileFinishAndSubFinish)
{
    TDatos_Optimizacion o;
    pieza(o, "1", 1000, 1, dpc90, dpc90, QStringLiteral("b"));
    pieza(o, "1", 1000, 1, dpc90, dpc90, QStringLiteral("B"));
    pieza(o, "1", 1000, 1, dpc90, dpc90, QStringLiteral("A"));
    o.Calc();
    ASSERT_EQ(o.Barras_Count(), 3);
    EXPECT_EQ(o.Barras_Get(0)->Perfil, "A");
    EXPECT_EQ(o.Barras_Get(1)->Perfil, "B");
    EXPECT_EQ(o.Barras_Get(2)->Perfil, "b"); // by character codes
}

TEST_F(OptimizacionTest, FailuresClearTheOptimisationAndALevelOutsideTheRangeChangesNothing)
{
    struct Caso {
        const char* nombre;
        int nivel;
        int distintas;
        QString esperado;
    };
    const Caso casos[] = {
        {"nivel 9", 9, 3, Global::Texto(49, 18)},
        {"nivel 9, 201 medidas", 9, 201, Global::Texto(49, 18)},
    };
    for (const Caso& c : casos) {
        TDatos_Optimizacion o;
        o.SetNivel(c.nivel);
        for (int i = 0; i < c.distintas; ++i)
            pieza(o, "1", 100 + i, 1);
        EXPECT_EQ(mensaje([&] { o.Calc(); }), c.esperado) << c.nombre;
        EXPECT_FALSE(c.esperado.isEmpty());
        EXPECT_FALSE(o.CalcOk());
        EXPECT_EQ(o.Barras_Count(), 0);
        EXPECT_TRUE(o.TmpPerfiles().empty()) << c.nombre;
        EXPECT_EQ(o.Nivel(), 0) << "reset to the default level";
    }
    TDatos_Optimizacion o;
    pieza(o, "1", 100, 1);
    o.SetNivel(10);
    EXPECT_EQ(mensaje([&] { o.Calc(); }), "<silencioso>");
    EXPECT_EQ(o.TmpPerfiles().size(), 1u);
    EXPECT_EQ(o.Nivel(), 10);
}

TEST_F(OptimizacionTest, ParallelGroupsGiveTheSequentialAnswer)
{
    auto llena = [](TDatos_Optimizacion& o) {
        std::mt19937 azar(5);
        for (int p = 0; p < 6; ++p)
            for (int i = 0; i < 15; ++i)
                pieza(o, QString::number(i % 7), 300 + int(azar() % 2500), 1 + int(azar() % 4),
                      (i % 3) ? dpc90 : dpc45, dpc90, QStringLiteral("P%1").arg(8 - p));
    };
    TDatos_Optimizacion::SetHilos(1);
    TDatos_Optimizacion sec;
    sec.SetNivel(4);
    llena(sec);
    sec.Calc();
    TDatos_Optimizacion::SetHilos(4);
    TDatos_Optimizacion par;
    par.SetNivel(4);
    llena(par);
    par.Calc();
    ASSERT_TRUE(sec.CalcOk());
    ASSERT_TRUE(par.CalcOk());
    EXPECT_EQ(sec.SaveTo_Bytes(), par.SaveTo_Bytes());
    EXPECT_GT(sec.Barras_Count(), 6);
}

// Each bar holds what it says (length = trims, kerfs, free and pieces) and the
// bars of a profile cut every piece collected for it, length by length.
void compruebaBarras(const TDatos_Optimizacion& o, const QString& perfil, const std::map<int, int>& piezas)
{
    std::map<int, int> cortadas;
    for (const TDatos_Optimizacion_Barra& b : o.Barras()) {
        if (b.Perfil != perfil)
            continue;
        int largo = 0;
        for (const TDatos_Optimizacion_Corte& c : b.Cortes) {
            largo += c.Medida * c.Cantidad;
            cortadas[c.Medida] += c.Cantidad * b.Unidades;
        }
        EXPECT_EQ(b.Medida, b.MedidaSob + b.MedidaLibre + largo);
        EXPECT_GE(b.MedidaLibre, 0);
        EXPECT_EQ(b.Medida, 6000);
    }
    EXPECT_EQ(cortadas, piezas) << perfil.toStdString();
}

// A group of 250 distinct lengths is past the optimiser's 200: it is cut by
// the baseline without limits and named in the warnings; another group of
// the same document keeps its level (its bars are those it gets alone).
TEST_F(OptimizacionTest, AGroupOfMoreThan200LengthsIsCutByTheBaselineWithAWarning)
{
    std::map<int, int> grande, pequeno;
    auto llena = [&](TDatos_Optimizacion& o, bool conGrande) {
        if (conGrande)
            for (int i = 0; i < 250; ++i) {
                const int medida = 400 + 17 * i, cantidad = 1 + i % 2;
                o.AddTmpCorte(1, 0, nullptr, "1", {}, QStringLiteral("GRANDE"), QStringLiteral("BL"),
                              QStringLiteral("MATE"), QStringLiteral("PR"), medida, cantidad, dpc90, dpc90, 10, 0, 0);
                grande[medida] += cantidad;
            }
        // A group whose first fit takes a bar more than the best cutting.
        for (const auto& [medida, cantidad] : {std::pair{2410, 3}, {2290, 5}, {1230, 4}}) {
            pieza(o, "2", medida, cantidad, dpc90, dpc90, QStringLiteral("PEQUENO"));
            if (conGrande)
                pequeno[medida] += cantidad;
        }
    };
    for (const int nivel : {0, 2}) {
        SCOPED_TRACE(nivel);
        grande.clear();
        pequeno.clear();
        TDatos_Optimizacion solo;
        solo.SetNivel(nivel);
        llena(solo, false);
        solo.Calc();

        TDatos_Optimizacion o;
        o.SetNivel(nivel);
        llena(o, true);
        ASSERT_NO_THROW(o.Calc());
        ASSERT_TRUE(o.CalcOk());
        compruebaBarras(o, QStringLiteral("GRANDE"), grande);
        compruebaBarras(o, QStringLiteral("PEQUENO"), pequeno);
        std::vector<TDatos_Optimizacion_Barra> suyas;
        for (const TDatos_Optimizacion_Barra& b : o.Barras())
            if (b.Perfil == QLatin1String("PEQUENO"))
                suyas.push_back(b);
        ASSERT_EQ(suyas.size(), solo.Barras().size());
        for (size_t i = 0; i < suyas.size(); ++i) {
            EXPECT_EQ(suyas[i].Cortes, solo.Barras()[i].Cortes);
            EXPECT_EQ(suyas[i].Unidades, solo.Barras()[i].Unidades);
        }
        // At level 0 the baseline is what the group would get anyway.
        if (nivel == 0)
            EXPECT_TRUE(o.Avisos().isEmpty());
        else
            EXPECT_EQ(o.Avisos(), QStringList{QStringLiteral("El perfil GRANDE en acabado BL MATE tiene más de 200 "
                                                             "medidas de corte distintas: sus barras se han "
                                                             "optimizado con el nivel 0.")});
    }
    // On bars of 5980 with a kerf of 4 the first fit takes 5 bars where three
    // of 2410 + 2290 + 1230 (5938) and one of 2290 x 2 + 1230 (5818) do: the
    // group kept its level.
    int barras0 = 0, barras2 = 0;
    for (const int nivel : {0, 2}) {
        TDatos_Optimizacion o;
        o.SetNivel(nivel);
        llena(o, false);
        o.Calc();
        for (const TDatos_Optimizacion_Barra& b : o.Barras())
            (nivel == 0 ? barras0 : barras2) += b.Unidades;
    }
    EXPECT_LT(barras2, barras0);
}

// While the groups run on worker threads the calling thread keeps handling
// its events through the progress, and the position moves with the trials,
// not only when a whole group ends.
TEST_F(OptimizacionTest, TheProgressMovesPerTrialAndItsWindowStaysAliveWhileThreadsWork)
{
    struct Ventana : UiHooks::ProgressFactory {
        struct P : Progress {
            Ventana* V;
            explicit P(Ventana* v) : V(v) {}
            void SetPosition(int p) override { V->Posiciones.push_back(p); }
            void KeepAlive() override
            {
                ++V->Vivas;
                QCoreApplication::processEvents();
            }
        };
        std::vector<int> Posiciones;
        int Vivas = 0;
        std::unique_ptr<Progress> Open(const QString&, bool) override { return std::make_unique<P>(this); }
    };
    auto ventana = std::make_shared<Ventana>();
    const auto previa = UiHooks::SetProgressFactory(ventana);
    int eventos = 0;
    bool calculando = false;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] { eventos += calculando ? 1 : 0; });
    reloj.start(1);

    // Two workshop groups of 20 lengths whose 30 trials of level 2 all run (no
    // bound stops them early): some tenths of a second each.
    const std::vector<std::pair<int, int>> grupos[2] = {
        {{2968, 2}, {2811, 38}, {2762, 17}, {2663, 20}, {2560, 27}, {2131, 13}, {2061, 12}, {1715, 8}, {1608, 38},
         {1402, 34}, {1293, 37}, {1249, 4}, {1054, 21}, {1033, 40}, {874, 22}, {793, 17}, {626, 12}, {503, 26},
         {498, 20}, {396, 33}},
        {{2912, 27}, {2783, 16}, {2746, 5}, {2535, 7}, {2200, 27}, {2010, 21}, {1904, 9}, {1227, 12}, {1173, 33},
         {1163, 34}, {1124, 18}, {1068, 40}, {1029, 15}, {967, 29}, {891, 9}, {842, 13}, {836, 1}, {835, 19},
         {762, 17}, {413, 6}}};
    TDatos_Optimizacion::SetHilos(2);
    TDatos_Optimizacion o;
    o.SetNivel(2);
    for (int p = 0; p < 2; ++p)
        for (const auto& [medida, cantidad] : grupos[p])
            pieza(o, "1", medida, cantidad, dpc90, dpc90, QStringLiteral("P%1").arg(p));
    calculando = true;
    o.Calc();
    calculando = false;
    UiHooks::SetProgressFactory(previa);
    ASSERT_TRUE(o.CalcOk());

    EXPECT_GT(ventana->Vivas, 1);
    EXPECT_GT(eventos, 1) << "the timer did not run while the groups were optimised";
    ASSERT_FALSE(ventana->Posiciones.empty());
    EXPECT_EQ(ventana->Posiciones.back(), 100);
    EXPECT_TRUE(std::is_sorted(ventana->Posiciones.begin(), ventana->Posiciones.end()));
    // Positions between the ends of the groups (0, 50, 100): trials counted.
    EXPECT_TRUE(std::any_of(ventana->Posiciones.begin(), ventana->Posiciones.end(),
                            [](int p) { return p % 50 != 0; }));
}

TEST_F(OptimizacionTest, XmlRoundTripKeepsEverythingButTheReferences)
{
    TDatos_Optimizacion o;
    pieza(o, QStringLiteral("1"), 7000, 1, dpc45, dpc135, QStringLiteral("P"), 1, QStringLiteral("Ventana"));
    pieza(o, QStringLiteral("2"), 1234, 3, dpc0, dpc90, QStringLiteral("Q<&>\"ñ"));
    o.Calc();
    const QByteArray bytes = o.SaveTo_Bytes();
    EXPECT_TRUE(bytes.startsWith("<?xml ver"));
    TDatos_Optimizacion l;
    l.LoadFrom_Bytes(bytes);
    ASSERT_TRUE(l.CalcOk());
    ASSERT_EQ(l.Barras_Count(), o.Barras_Count());
    for (int b = 0; b < o.Barras_Count(); ++b) {
        TDatos_Optimizacion_Barra esperada = *o.Barras_Get(b);
        for (auto& c : esperada.Cortes)
            c.ReferenciaOrigen.clear();
        const TDatos_Optimizacion_Barra& leida = *l.Barras_Get(b);
        EXPECT_EQ(leida.Perfil, esperada.Perfil);
        EXPECT_EQ(leida.Cortes, esperada.Cortes);
        EXPECT_EQ(leida.MedidaLibre, esperada.MedidaLibre);
        EXPECT_EQ(leida.ProvDto2, esperada.ProvDto2);
    }
    EXPECT_NEAR(l.TotCoste(), o.TotCoste(), 1e-9); // reals are written with 15 digits
    EXPECT_EQ(l.SaveTo_Bytes(), bytes);

    // Not calculated: the header and no bars.
    TDatos_Optimizacion vacia;
    const QByteArray sin = vacia.SaveTo_Bytes();
    EXPECT_FALSE(sin.contains("Barra0"));
    EXPECT_TRUE(sin.contains("Cabecera"));
    l.LoadFrom_Bytes(sin);
    EXPECT_FALSE(l.CalcOk());
    EXPECT_EQ(l.Barras_Count(), 0);
}

// Test-only writer of the old binary record.
struct OldCorte {
    int medida, ci, cd;
    QString origen;
    int cantidad;
};
QByteArray oldBlob(int version, int nivel, const std::vector<OldCorte>& cortes, int unidades = 2,
                   const char* firma = "TALVEXOpt")
{
    TFileBinary f;
    f.SetCharFormat(fcf_Ansi8);
    f.Write_Buffer(firma, 9);
    f.Write_Shortint(qint8(version));
    f.Write_Boolean(true);
    f.Write_Longint(1);
    f.Write_Longint(12000);
    f.Write_Longint(500);
    f.Write_Double(12.5);
    f.Write_Double(1.5);
    if (version >= 4)
        f.Write_Smallint(qint16(nivel));
    f.Write_Smallint(qint16(cortes.size()));
    if (version <= 2)
        f.Write_String(QStringLiteral("ignorado"));
    f.Write_String(QStringLiteral("P"));
    f.Write_String(QStringLiteral("BL"));
    f.Write_String(QString());
    for (int v : {6000, 32, 468, 10, 4})
        f.Write_Smallint(qint16(v));
    if (version <= 4)
        f.Write_Double(99);
    f.Write_Smallint(qint16(unidades));
    f.Write_String(QStringLiteral("PR"));
    f.Write_Double(10);
    f.Write_Double(10);
    f.Write_Double(5);
    for (const OldCorte& c : cortes) {
        f.Write_Smallint(qint16(c.medida));
        f.Write_Shortint(qint8(c.ci));
        f.Write_Shortint(qint8(c.cd));
        if (version == 1)
            f.Write_String(QStringLiteral("x"));
        f.Write_String(c.origen);
        if (version >= 4)
            f.Write_Smallint(qint16(c.cantidad));
    }
    QByteArray b;
    f.SaveTo_Bytes(b);
    return b;
}

TEST_F(OptimizacionTest, OldBinaryVersionsReadAndMergeTheirPieces)
{
    const std::vector<OldCorte> cortes = {
        {2000, 2, 2, QStringLiteral("#  12 "), 1}, {2000, 2, 2, QStringLiteral("#  12 "), 1}, {1500, 7, 3, "4", 1}};
    for (int v = 1; v <= 5; ++v) {
        TDatos_Optimizacion o;
        o.LoadFrom_Bytes(oldBlob(v, 9, cortes));
        ASSERT_TRUE(o.CalcOk()) << v;
        ASSERT_EQ(o.Barras_Count(), 1) << v;
        const TDatos_Optimizacion_Barra& b = *o.Barras_Get(0);
        EXPECT_EQ(b.Unidades, 2);
        EXPECT_EQ(b.MedidaLibre, 468);
        EXPECT_EQ(o.TotMedida(), 12000);
        EXPECT_EQ(o.Nivel(), v >= 4 ? 8 : 0) << "a stored 9 reads as 8";
        if (v <= 3) {
            // One entry per piece in these versions: equal pieces merge.
            ASSERT_EQ(b.Cortes.size(), 2u) << v;
            EXPECT_EQ(b.Cortes[0], (TDatos_Optimizacion_Corte{2000, dpc45, dpc45, "#12", "", 2}));
        } else {
            ASSERT_EQ(b.Cortes.size(), 3u) << v;
            EXPECT_EQ(b.Cortes[0].LineaOrigen, "#12");
        }
        EXPECT_EQ(b.Cortes.back().CorteI, Datos::dpcUnknow) << "an angle beyond 5 reads as unknown";
    }
}

TEST_F(OptimizacionTest, DamagedOrForeignBlobsLoadEmpty)
{
    const std::vector<OldCorte> una = {{2000, 2, 2, "1", 1}};
    const std::vector<OldCorte> negativa = {{2000, 2, 2, "1", -1}};
    const struct {
        const char* nombre;
        QByteArray bytes;
    } casos[] = {
        {"version 0", oldBlob(0, 0, una)},
        {"version 6", oldBlob(6, 0, una)},
        {"nivel 10", oldBlob(5, 10, una)},
        {"cantidad negativa", oldBlob(5, 0, negativa)},
        {"unidades negativas", oldBlob(5, 0, una, -2)},
        {"más piezas de las que caben", oldBlob(5, 0, {{2000, 2, 2, "1", 4}})},
        {"piezas repartidas de más", oldBlob(5, 0, {{2000, 2, 2, "1", 2}, {1500, 2, 2, "1", 3}})},
        {"32.767 piezas", oldBlob(5, 0, {{2000, 2, 2, "1", 32767}})},
        {"truncado", oldBlob(5, 0, una).left(60)},
        {"firma ajena", oldBlob(5, 0, una, 2, "TALVEXCon")},
        {"texto", QByteArray("hola")},
        {"vacío", QByteArray()},
        {"xml ajeno", QByteArray("<?xml version=\"1\"?><Document NombreDocumento=\"Otro\" Version=\"1\"/>")},
    };
    for (const auto& c : casos) {
        TDatos_Optimizacion o;
        o.LoadFrom_Bytes(oldBlob(5, 0, una));
        ASSERT_EQ(o.Barras_Count(), 1);
        o.LoadFrom_Bytes(c.bytes);
        EXPECT_FALSE(o.CalcOk()) << c.nombre;
        EXPECT_EQ(o.Barras_Count(), 0) << c.nombre;
    }
}

// A bar of length L holds at most L / (its shortest cut) pieces: a stored
// count beyond it refuses the whole record, whichever bar holds it, in the
// XML form as in the old binary one; up to it the record reads.  Two groups:
// 4 pieces of 2000 on 6000 bars (two bars, 2 + 2: 6000 / 2000 = 3 fit) and
// 3 of 1234 (one bar of 3: 6000 / 1234 = 4 fit).
TEST_F(OptimizacionTest, ACountBeyondWhatTheBarHoldsIsRefusedWhole)
{
    TDatos_Optimizacion o;
    pieza(o, QStringLiteral("1"), 2000, 4, dpc90, dpc90, QStringLiteral("P"));
    pieza(o, QStringLiteral("2"), 1234, 3, dpc90, dpc90, QStringLiteral("Q"));
    o.Calc();
    ASSERT_TRUE(o.CalcOk());
    const QByteArray bytes = o.SaveTo_Bytes();
    ASSERT_TRUE(bytes.contains("LineaOrigen=\"2\" Cantidad=\"3\""));
    const struct {
        const char* cantidad;
        bool leido;
    } casos[] = {{"4", true}, {"5", false}, {"2000000", false}, {"2147483647", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cantidad);
        QByteArray b = bytes;
        b.replace("LineaOrigen=\"2\" Cantidad=\"3\"", QByteArray("LineaOrigen=\"2\" Cantidad=\"") + c.cantidad + '"');
        auto avisos = std::make_shared<RecordingReporter>();
        const auto anterior = Guard::setReporter(avisos);
        catalogotest::BlobRecord r;
        r.Pon(b);
        TDatos_Optimizacion l;
        l.LoadFrom_BlobField(r.Blob());
        Guard::setReporter(anterior);
        EXPECT_EQ(l.CalcOk(), c.leido);
        EXPECT_EQ(l.Barras_Count(), c.leido ? o.Barras_Count() : 0);
        EXPECT_EQ(avisos->messages.size(), c.leido ? 0 : 1) << "a refused record is told once";
    }
    // The old binary record: on a 6000 bar whose shortest cut is 1500, 4
    // pieces fit and a fifth does not, however the count is split.
    for (const int n : {4, 5}) {
        SCOPED_TRACE(n);
        TDatos_Optimizacion l;
        l.LoadFrom_Bytes(oldBlob(5, 0, {{1500, 2, 2, "1", n - 1}, {2000, 2, 2, "1", 1}}));
        EXPECT_EQ(l.Barras_Count(), n == 4 ? 1 : 0);
        l.LoadFrom_Bytes(oldBlob(5, 0, {{1500, 2, 2, "1", n}}));
        EXPECT_EQ(l.CalcOk(), n == 4);
    }
}

TEST_F(OptimizacionTest, MutatedBlobsNeverCrashTheReaders)
{
    TDatos_Optimizacion o;
    pieza(o, QStringLiteral("1"), 7000, 2, dpc45, dpc135);
    pieza(o, QStringLiteral("2"), 1234, 3);
    o.Calc();
    const QByteArray semillas[] = {o.SaveTo_Bytes(), oldBlob(2, 0, {{2000, 2, 2, "1", 1}, {900, 1, 3, "#2", 1}}),
                                   oldBlob(5, 3, {{2000, 2, 2, "1", 3}})};
    std::mt19937 azar(11);
    for (const QByteArray& s : semillas) {
        for (int i = 0; i < 400; ++i) {
            QByteArray m = s;
            const int cambios = 1 + int(azar() % 4);
            for (int k = 0; k < cambios && !m.isEmpty(); ++k) {
                const int pos = int(azar() % m.size());
                switch (azar() % 3) {
                case 0: m[pos] = char(azar()); break;
                case 1: m.remove(pos, 1 + int(azar() % 8)); break;
                default: m.insert(pos, char(azar())); break;
                }
            }
            TDatos_Optimizacion l;
            l.LoadFrom_Bytes(m);
            if (!l.CalcOk()) {
                EXPECT_EQ(l.Barras_Count(), 0);
            }
            for (int b = 0; b < l.Barras_Count(); ++b)
                EXPECT_GE(l.Cortes_Count(b), 0);
        }
    }
}

TEST_F(OptimizacionTest, OldDocumentsGetTheirReferencesBack)
{
    TDatos_Optimizacion o;
    o.LoadFrom_Bytes(oldBlob(5, 0, {{2000, 2, 2, "#12", 1}, {1500, 3, 3, "4", 1}, {900, 3, 3, "", 1}}));
    o.OldReconstruyeLineaRef({QStringLiteral("   4Cocina"), QStringLiteral("  12Salón"), QStringLiteral("  12Otro")});
    const TDatos_Optimizacion_Barra& b = *o.Barras_Get(0);
    EXPECT_EQ(b.Cortes[0].ReferenciaOrigen, "Salón");
    EXPECT_EQ(b.Cortes[1].ReferenciaOrigen, "Cocina");
    EXPECT_EQ(b.Cortes[2].ReferenciaOrigen, "");
}

TEST_F(OptimizacionTest, BarDrawingMatchesItsControlImage)
{
    TDatos_Optimizacion o;
    QImage img;
    o.DisplayBarraToBitmap(0, img);
    EXPECT_TRUE(img.isNull());

    // Without origins: one 66-pixel band, 2000 pixels for 6000 mm.
    o.LoadFrom_Bytes(oldBlob(5, 0, {{2000, 2, 5, "", 1}, {1500, 3, 2, "", 2}}));
    o.DisplayBarraToBitmap(0, img);
    EXPECT_EQ(img.size(), QSize(2000, 66));
    EXPECT_EQ(img.format(), QImage::Format_Mono);
    // The outline's bottom row is black, the middle of the first piece white,
    // the first piece's 135º (its right-hand cut, drawn at its left end) rises
    // from x = 3 + 65 at the bottom to x = 3 at the top.
    EXPECT_EQ(img.pixelColor(1000, 65), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(3 + 65 - 5, 60), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(3 + 30, 60), QColor(Qt::white));
    EXPECT_TRUE(talvex_test::RenderMatches(img, QStringLiteral("optimizacion_barra"), {0, 400}));

    o.LoadFrom_Bytes(oldBlob(5, 0, {{2000, 2, 2, "#12", 1}, {1500, 3, 3, "4", 2}}));
    o.OldReconstruyeLineaRef({QStringLiteral("   4V1")});
    o.DisplayBarraToBitmap(0, img);
    EXPECT_EQ(img.size(), QSize(2000, 133));
    EXPECT_TRUE(talvex_test::RenderMatches(img, QStringLiteral("optimizacion_barra_etiquetas"), {0, 600}));
}

} // namespace

// An old record (version 5) whose total cost is not a number or infinite is
// refused, and the user is told (it would be written as "NAN"/"INF", which
// no reader takes back); a finite one reads and round-trips.
TEST_F(OptimizacionTest, OldRecordWithNotANumberOrInfinityIsRefusedAndTold)
{
    struct Caso {
        const char* nombre;
        double total;
        bool leido;
    };
    const Caso casos[] = {
        {"NaN", std::numeric_limits<double>::quiet_NaN(), false},
        {"+Inf", std::numeric_limits<double>::infinity(), false},
        {"finito", 12.5, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QByteArray bytes = oldBlob(5, 0, {{2000, 2, 2, "1", 1}});
        std::memcpy(bytes.data() + 23, &c.total, sizeof c.total); // TotCoste, after the three Longints
        auto avisos = std::make_shared<RecordingReporter>();
        const auto anterior = Guard::setReporter(avisos);
        catalogotest::BlobRecord r;
        r.Pon(bytes);
        TDatos_Optimizacion o;
        o.LoadFrom_BlobField(r.Blob());
        EXPECT_EQ(o.CalcOk(), c.leido);
        EXPECT_EQ(avisos->messages.size(), c.leido ? 0 : 1);
        if (c.leido) {
            EXPECT_EQ(o.TotCoste(), 12.5);
            TDatos_Optimizacion l;
            l.LoadFrom_Bytes(o.SaveTo_Bytes());
            EXPECT_TRUE(l.CalcOk());
            EXPECT_EQ(l.SaveTo_Bytes(), o.SaveTo_Bytes());
        }
        Guard::setReporter(anterior);
    }
}

// A stored length is refused beyond the longest bar (99,999 mm), and the
// drawing of a bar never takes more than that length's bitmap.
TEST_F(OptimizacionTest, LengthsBeyondTheLongestBarAreRefusedAndTheDrawingIsCapped)
{
    TDatos_Optimizacion o;
    pieza(o, QStringLiteral("1"), 2000, 1, dpc0, dpc0);
    o.Calc();
    const QByteArray bytes = o.SaveTo_Bytes();
    const QByteArray medida = QByteArray("Medida=\"") + QByteArray::number(o.Barras_Get(0)->Medida) + '"';
    ASSERT_TRUE(bytes.contains(medida));
    for (const int m : {99999, 100000, 850000000}) {
        SCOPED_TRACE(m);
        QByteArray b = bytes;
        b.replace(medida, QByteArray("Medida=\"") + QByteArray::number(m) + '"');
        TDatos_Optimizacion l;
        l.LoadFrom_Bytes(b);
        EXPECT_EQ(l.CalcOk(), m <= TDatos_Optimizacion::kMedidaMaxima);
    }
    o.Barras_Get(0)->Medida = 5000000; // set in memory, never read
    QImage img;
    o.DisplayBarraToBitmap(0, img);
    EXPECT_EQ(img.width(), TDatos_Optimizacion::kMedidaMaxima / 3);
}
