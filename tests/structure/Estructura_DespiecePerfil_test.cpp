// The cut-list lines of one side: rounding, 135° cuts, secondary profiles,
// accessory quantities, the too-short error and the workshop warnings.
#include "structure/Estructura.h"

#include "EstructuraTestSupport.h"
#include "PuntosTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace talvex;
using namespace talvex::Datos;
using talvex::test::CatalogoPuntos;
using talvex::test::mensajeError;
using talvex::test::modulo;
using talvex::test::ponElemento;

namespace prueba_despiece_perfil {

const QString kCorto = QStringLiteral(" se va a quedar demasiado corto.\r\n"
                                      "Revise la estructura a ver si alguna parte es demasiado pequeña.");
const QString kOscilo =
    QStringLiteral("Hay alguna ventana oscilo demasiado/poco ancha, el programa no añadira el kit oscilo");
const QString kAbisagrada = QStringLiteral("Hay alguna ventana abisagrada de 3 o 4 hojas. En ellas conviene revisar "
                                           "que el herraje y la inversora hoja-hoja sean los correctos.");

// Fixture with one 1000 x 1000 module holding a frame whose four sides each carry the primary
// profile M70, mitred at 45 at both ends. DespiecePerfil finds that record by element, zone and
// side, adds lines to est's cut lists and appends warnings to errores. Both keep growing between
// calls, so a test that repeats calls clears what it compares.
class DespiecePerfil : public ::testing::Test {
protected:
    void SetUp() override
    {
        est.SetModulos(1, {}, false, false, true, false, true, {modulo(1000, 1000)});
        marco = ponElemento(est, est.ElementoPrimero(), 0, deef_Recuadro, deetCerco, 1, true);
        for (int s = 1; s <= 4; ++s)
            est.Perfiles1().Add(marco, 0, s, "M70", dpuPriCerco, {}, dpc45, dpc45, false, false, dptaNormal, false,
                                false);
    }
    // The pointer leads into the list itself, so read the line before the list changes. The first
    // match wins, so each line looked up needs its own pair of code and length.
    const TEstructuraDesPerfil* linea(const QString& codigo, int medida)
    {
        for (const TEstructuraDesPerfil& l : est.DesPerfiles().Lista())
            if (l.Codigo == codigo && l.Medida == medida)
                return &l;
        return nullptr;
    }
    // -1 means no line was produced; the esperado column of AccessoryQuantities uses the same
    // mark.
    double unidades(const QString& codigo)
    {
        for (const TEstructuraDesAccesorio& l : est.DesAccesorios().Lista())
            if (l.Codigo == codigo)
                return l.Unidades;
        return -1;
    }

    CatalogoPuntos cat;
    TEstructura est;
    QStringList errores;
    int marco = -1;
};

TEST_F(DespiecePerfil, RoundsHalvesToEven)
{
    // Ties go to the even neighbour: 1.5 and 2.5 both give 2, 999.5 and 1000.5 both give 1000.
    const struct {
        double medida;
        int linea;
    } casos[] = {{1.5, 2}, {2.5, 2}, {999.5, 1000}, {1000.5, 1000}, {1000.49, 1000}, {1234.51, 1235}};
    for (const auto& c : casos) {
        // Without this, 2.5 after 1.5 would give the same line of length 2 and merge into a
        // quantity of 2, failing the checks below.
        est.DesPerfiles().Clear();
        est.DespiecePerfil(marco, 0, 1, c.medida, false, errores);
        EXPECT_EQ(est.Perfiles1().GetEtoCalcMedMedida(marco, 0, 1), c.linea) << c.medida;
        ASSERT_EQ(est.DesPerfiles().Count(), 1);
        EXPECT_EQ(est.DesPerfiles()[0]->Medida, c.linea) << c.medida;
        EXPECT_EQ(est.DesPerfiles()[0]->Cantidad, 1);
    }
    EXPECT_TRUE(errores.isEmpty());
}

TEST_F(DespiecePerfil, TooShortProfileIsAnError)
{
    // 0.5 is a tie that rounds to the even 0, so it counts as no length. NaN is listed because a
    // less-than comparison with it is false, so a plain minimum test would not stop it.
    for (double medida : {0.5, 0.0, -20.0, std::nan("")})
        EXPECT_EQ(mensajeError([&] { est.DespiecePerfil(marco, 0, 2, medida, false, errores); }),
                  QStringLiteral("El perfil M70") + kCorto)
            << medida;
    // A secondary profile that ends up with no length names its own code.
    est.Perfiles2().Add(marco, 0, 2, "T20", dpuSecTapajuntas, {}, dpc0, dpc0, dptaNormal, false, false);
    // CalcInfC is a correction added to the side's length: 1000 - 1000 leaves 0 for T20 while M70
    // keeps its full 1000, so the message has to name T20.
    est.Perfiles2().Items(est.Perfiles2().IndexOf(marco, 0, 2, 0))->CalcInfC = -1000;
    EXPECT_EQ(mensajeError([&] { est.DespiecePerfil(marco, 0, 2, 1000, false, errores); }),
              QStringLiteral("El perfil T20") + kCorto);
}

TEST_F(DespiecePerfil, InverseMitresBecome135AndSecondaryProfilesFollow)
{
    est.Perfiles1().SetEtoInversoD(marco, 0, 2, true);
    est.Perfiles1().SetEtoTipoAcabado(marco, 0, 2, dptaExterno);
    // T20 has its mitre at the end that is not inverse and a straight cut at the one that is, so
    // neither changes. T21 below is the mirror case, and its D mitre turns into 135.
    est.Perfiles2().Add(marco, 0, 2, "T20", dpuSecTapajuntas, {}, dpc45, dpc0, dptaInterno, false, false);
    // The correction gives 1000 - 12 = 988, expected both on the cut-list line and in the
    // secondary profile's own CalcMedMedida.
    est.Perfiles2().Items(est.Perfiles2().IndexOf(marco, 0, 2, 0))->CalcInfC = -12;
    est.Perfiles2().Add(marco, 0, 2, "T21", dpuSecTapajuntas, {}, dpc0, dpc45, dptaNormal, false, false);
    est.DespiecePerfil(marco, 0, 2, 1000, true, errores);

    const TEstructuraDesPerfil* p = linea("M70", 1000);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->CorteI, dpc45);
    EXPECT_EQ(p->CorteD, dpc135);
    EXPECT_EQ(p->TipoAcabado, dptaExterno);
    EXPECT_TRUE(p->EsPrecerco);
    // A secondary profile takes the primary profile's inverse ends.
    const TEstructuraDesPerfil* t = linea("T20", 988);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->CorteI, dpc45);
    EXPECT_EQ(t->CorteD, dpc0);
    EXPECT_EQ(t->TipoAcabado, dptaInterno);
    EXPECT_EQ(est.Perfiles2().Items(est.Perfiles2().IndexOf(marco, 0, 2, 0))->CalcMedMedida, 988);
    const TEstructuraDesPerfil* t2 = linea("T21", 1000);
    ASSERT_TRUE(t2);
    EXPECT_EQ(t2->CorteD, dpc135);

    // A mitre at an end not marked inverse stays 45; straight cuts are not touched.
    est.Perfiles1().SetEtoInversoI(marco, 0, 4, true);
    est.Perfiles1().SetEtoCorteI(marco, 0, 4, dpc90);
    est.DespiecePerfil(marco, 0, 4, 700, false, errores);
    const TEstructuraDesPerfil* b = linea("M70", 700);
    ASSERT_TRUE(b);
    // Checked as not 135 rather than equal to dpc90, since the cut list folds straight cuts and
    // stores dpc90 as dpc0.
    EXPECT_NE(b->CorteI, dpc135);
    EXPECT_EQ(b->CorteD, dpc45);
}

TEST_F(DespiecePerfil, IdenticalSidesMerge)
{
    est.DespiecePerfil(marco, 0, 1, 1000, false, errores);
    // 1000.2 rounds to 1000 before the line is looked up, so sides 1 and 3 agree in the fields
    // that identify a line and the quantity goes to 2.
    est.DespiecePerfil(marco, 0, 3, 1000.2, false, errores);
    ASSERT_EQ(est.DesPerfiles().Count(), 1);
    EXPECT_EQ(est.DesPerfiles()[0]->Cantidad, 2);
}

TEST_F(DespiecePerfil, AccessoryQuantities)
{
    cat.accesorio("UNI", dauUnidades);
    cat.accesorio("MET", dauMetros);
    cat.accesorio("MIN", dauUnidades);
    // unidades is a fixed count, factor a quantity per metre of the side, and de and a bound the
    // lengths the accessory applies to, with 0 meaning no bound.
    struct Caso {
        const char* codigo;
        int unidades;
        double factor;
        int minimas, de, a;
        double medida;
        double esperado; // -1: no line
    };
    // The factor works on metres: 2.5 x 1300 / 1000 = 3.25, which becomes 3 for UNI, stays 3.25
    // for MET and is lifted to 4 for MIN. In the NAD case a minimum of 5 alone does not create a
    // line.
    const Caso casos[] = {
        {"FIJ", 2, 0, 0, 0, 0, 1300, 2},         // a fixed count
        {"UNI", 0, 2.5, 0, 0, 0, 1300, 3},       // 3.25 rounded: counted in units
        {"UNI", 0, 0.5, 0, 0, 0, 5000, 2},       // 2.5 to even
        {"UNI", 0, 0.5, 0, 0, 0, 1000, -1},      // 0.5 to even is none
        {"MET", 0, 2.5, 0, 0, 0, 1300, 3.25},    // metres are not rounded
        {"MIN", 0, 2.5, 4, 0, 0, 1300, 4},       // raised to the minimum
        {"FIJ", 2, 0, 0, 500, 0, 400, -1},       // below MedidaDe
        {"FIJ", 2, 0, 0, 500, 0, 500, 2},        // MedidaDe itself applies
        {"FIJ", 2, 0, 0, 0, 1200, 1201, -1},     // above MedidaA
        {"FIJ", 2, 0, 0, 300, 1200, 1200, 2},    // MedidaA itself applies
        {"NAD", 0, 0, 5, 0, 0, 1300, -1},        // neither a count nor a factor
    };
    for (const Caso& c : casos) {
        // Both lists start empty in each case, so index 0 below is this case's accessory and
        // earlier quantities of the same code are not added in.
        est.Accesorios().Clear();
        est.DesAccesorios().Clear();
        est.Accesorios().Add(marco, 0, 1, c.codigo, c.unidades, c.factor, c.minimas, c.de, c.a, -1, false, false, false);
        est.DespiecePerfil(marco, 0, 1, c.medida, false, errores);
        EXPECT_NEAR(unidades(c.codigo), c.esperado, 1e-9) << c.codigo << " " << c.medida;
        // The accessory record holds 0 where the cut list has no line, hence the swap of -1 for 0.
        EXPECT_NEAR(est.Accesorios()[0]->CalcMedUnidades, c.esperado < 0 ? 0 : c.esperado, 1e-9) << c.codigo;
    }
    // Micro-ventilation and sub-frame marks reach the line.
    est.Accesorios().Clear();
    est.DesAccesorios().Clear();
    est.Accesorios().Add(marco, 0, 1, "MIC", 1, 0, 0, 0, 0, -1, false, true, false);
    est.DespiecePerfil(marco, 0, 1, 900, true, errores);
    ASSERT_EQ(est.DesAccesorios().Count(), 1);
    EXPECT_TRUE(est.DesAccesorios()[0]->EsMicroventilacion);
    EXPECT_TRUE(est.DesAccesorios()[0]->EsPrecerco);
}

TEST_F(DespiecePerfil, TiltTurnWidthWarning)
{
    TEstructuraElementoInfo info;
    info.HojaOsc_Apertura = deho1HojaIzq;
    const int hoja = ponElemento(est, marco, 0, deef_Recuadro, deetHojaOscilo, 1, true);
    est.Elementos().Items(hoja)->Info = info;
    for (int s = 1; s <= 4; ++s)
        est.Perfiles1().Add(hoja, 0, s, "H70", dpuPriHoja, {}, dpc45, dpc45, false, false, dptaNormal, false, false);
    // On side 2 widths from 391 to 1400 pass, while 390 and 1401 draw the warning. Sides 4 and 1
    // get lengths outside that range to show that they do not count as the width.
    const struct {
        int lado;
        double medida;
        bool aviso;
    } casos[] = {{2, 391, false}, {2, 1400, false}, {2, 1401, true}, {2, 390, true}, {4, 1500, false}, {1, 300, false}};
    for (const auto& c : casos) {
        errores.clear();
        est.DespiecePerfil(hoja, 0, c.lado, c.medida, false, errores);
        EXPECT_EQ(errores.contains(kOscilo), c.aviso) << c.lado << " " << c.medida;
    }
    // Once however many sides are too wide.
    errores.clear();
    est.DespiecePerfil(hoja, 0, 2, 1500, false, errores);
    est.DespiecePerfil(hoja, 0, 2, 1600, false, errores);
    EXPECT_EQ(errores, QStringList{kOscilo});

    // Two leaves, mechanism on the right one (zone 1).
    const int dos = ponElemento(est, marco, 0, deef_Recuadro, deetHojaOscilo, 2, true);
    est.Elementos().Items(dos)->Info.HojaOsc_Apertura = deho2Hojas2;
    for (int z = 0; z < 2; ++z)
        est.Perfiles1().Add(dos, z, 2, "H70", dpuPriHoja, {}, dpc45, dpc45, false, false, dptaNormal, false, false);
    errores.clear();
    est.DespiecePerfil(dos, 0, 2, 1500, false, errores);
    EXPECT_TRUE(errores.isEmpty());
    est.DespiecePerfil(dos, 1, 2, 1500, false, errores);
    EXPECT_EQ(errores, QStringList{kOscilo});
}

TEST_F(DespiecePerfil, ThreeOrFourLeafHingedWarning)
{
    const int hoja = ponElemento(est, marco, 0, deef_Recuadro, deetHojaAbisagrada, 3, true);
    est.Perfiles1().Add(hoja, 0, 1, "H70", dpuPriHoja, {}, dpc45, dpc45, false, false, dptaNormal, false, false);
    // The warning follows the opening kind and not the 3 passed to ponElemento: the element stays
    // the same throughout, and a two-leaf kind gives no message.
    est.Elementos().Items(hoja)->Info.HojaAbi_Apertura = deha2HojasInt1;
    est.DespiecePerfil(hoja, 0, 1, 900, false, errores);
    EXPECT_TRUE(errores.isEmpty());
    for (auto ap : {deha3HojasInt3, deha4HojasExt2}) {
        errores.clear();
        est.Elementos().Items(hoja)->Info.HojaAbi_Apertura = ap;
        est.DespiecePerfil(hoja, 0, 1, 900, false, errores);
        est.DespiecePerfil(hoja, 0, 1, 900, false, errores);
        EXPECT_EQ(errores, QStringList{kAbisagrada}) << int(ap);
    }
}

} // namespace prueba_despiece_perfil
