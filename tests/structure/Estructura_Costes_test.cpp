// The costing of cut lists filled by hand against a small catalogue; every
// expected figure is worked out by hand with the supplier's 10 % and 5 %
// discounts (a net factor of 0.9 × 0.95 = 0.855).
#include "structure/Estructura.h"

#include "../catalogue/CatalogoTestSupport.h"
#include "../catalogue/CosteArticuloTestSupport.h"
#include "EstructuraTestSupport.h"
#include "TestPrint.h"
#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"
#include "catalogue/vidrios/Datos_VidrioVid.h"
#include "platform/base/Exceptions.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Datos;
using namespace talvex::Datos_Estructura_CalcCosteArticulo;
using costetest::Catalogo;

namespace {

const QString kCosProv = QStringLiteral("PROV1");
// The discounts are chained, the second on what the first leaves: 100 becomes 90 and then 85.5,
// not 85.
constexpr double kNeto = 0.9 * 0.95;

// Both texts are compared whole with what the costing appends, so a change to the wording there
// has to be repeated here.
const QString kTextoKit = QStringLiteral(
    "En alguna ventana el programa ha tenido que añadir herrajes de precio variable, cuyo coste tiene que "
    "presupuestar KORVA. Tengalo en cuenta para añadirlo manualmente.");
const QString kTextoAcordeon = QStringLiteral(
    "Hay alguna ventana que es de acordeón. En ellas el herraje y el perfíl guia a colocar no se incluyen por tener "
    "un precio variable. Acuerdese de añadir dicho sobrecoste.");

// Fixture that costs cut lists without calculating a window. SetUp fills the catalogue, the small
// helpers append lines straight to the lists of Est, and costea prices them. Each test gets a new
// fixture object, so prices, lines and messages do not carry over.
class EstructuraCostes : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& d = *C.D;
        Catalogo::Alta(d.Proveedo, {{"CODIGO", kCosProv}, {"PORDTO1", 10}, {"PORDTO2", 5}});
        Catalogo::Alta(d.Proveedo, {{"CODIGO", "PROV2"}});

        namespace DP = talvex::Datos_Perfil;
        for (const char* p : {"P1", "P2", "P3"}) {
            TDatos_Perfil_Basicos_Item b = catalogotest::Basico(p);
            b.Proveedor = kCosProv;
            b.Reagrupamiento = QStringLiteral("RP");
            b.Ok = true;
            ASSERT_TRUE(DP::DatosPerfilesBasicos->UpdateItem(b));
        }
        DP::DatosPerfilesAcabados->ItemAdd("P1", "RAL", 5);
        // P2 has a price in both finishes, so the cost tells which one was looked up: 6 for RAL, 4
        // for BLAN.
        DP::DatosPerfilesAcabados->ItemAdd("P2", "RAL", 6);
        DP::DatosPerfilesAcabados->ItemAdd("P2", "BLAN", 4);
        // Never in the finish asked: the first of its two is taken, and reported.
        DP::DatosPerfilesAcabados->ItemAdd("P3", "ANOD", 7);
        DP::DatosPerfilesAcabados->ItemAdd("P3", "BLAN", 8);

        // An accessory needs two records: the head with supplier and state, and a price for each
        // finish.
        auto accesorio = [&](const char* codigo, double coste, TDatosArticulo_Estado estado) {
            Catalogo::Alta(d.Accesori, {{"CODIGO", codigo}, {"PROVEEDOR", kCosProv}, {"REAGRUPAMI", "RA"},
                                        {"UNIDAD", int(dauUnidades)}, {"ESTADO", int(estado)}});
            Catalogo::Alta(d.Accesor2, {{"CODIGO", codigo}, {"ACABADO", "RAL"}, {"COSTE", coste}, {"HAYDTO", true}});
        };
        accesorio("ACC1", 2, daeOk);
        accesorio("MICRO", 3, daeOk);
        accesorio("AGOT", 1, daeSinStock);
        accesorio("CERO", 0, daeOk);
        // No price record is added for this one, so besides being reported as gone it is reported
        // with a zero cost.
        Catalogo::Alta(d.Accesori, {{"CODIGO", "BAJA"}, {"ESTADO", int(daeDesaparecido)}});

        // Returns the glass without storing it, because the price steps have to be added before
        // AltaVidrio.
        auto vidrio = [&](const char* codigo, const QString& proveedor, double m2, double pulido) {
            TDatos_VidrioVid v;
            v.SetCodigo(codigo);
            v.SetProveedor(proveedor);
            v.SetReagrupamiento("RV");
            v.SetCoste_M2(m2);
            v.SetCoste_M_Pulido(pulido);
            return v;
        };
        TDatos_VidrioVid v1 = vidrio("V1", kCosProv, 20, 2);
        v1.Coste_Tramos_M_Pulido_Add(1.0, 50, true); // edge step of 50 % from 1 m
        C.AltaVidrio(v1);
        // V3 has a step on the spacer but none on the polishing, the reverse of V1, so the two
        // surcharges can be told apart.
        TDatos_VidrioVid v3 = vidrio("V3", kCosProv, 20, 2);
        v3.SetPeso(10);
        v3.SetCoste_RecargoEnergetico(0.5);
        v3.SetCoste_M_Intercalario(1);
        v3.Coste_Tramos_M_Intercalario_Add(1.0, 10, true);
        C.AltaVidrio(v3);

        // Keep the leading blank in the supplier: PiezaDeVidrio relies on it to check that
        // suppliers are compared trimmed.
        Catalogo::Alta(d.Barrotil, {{"CODIGO", "BAR1"}, {"PROVEEDOR", " PROV1"}, {"REAGRUPAMI", "RB"}});
        Catalogo::Alta(d.Barroti2, {{"CODIGO", "BAR1"}, {"ACABADO", "BLAN"}, {"COSTEML", 2.0}, {"COSTECRUZ", 0.5}});
        // Belongs to a different supplier from the glasses, which is what makes the costing stop
        // in BarrotilloDeOtroProveedorDetieneElCoste.
        Catalogo::Alta(d.Barrotil, {{"CODIGO", "BAR2"}, {"PROVEEDOR", "PROV2"}});
        Catalogo::Alta(d.Barroti2, {{"CODIGO", "BAR2"}, {"ACABADO", "BLAN"}, {"COSTEML", 1.0}});

        Catalogo::Alta(d.Paneles, {{"CODIGO", "PAN1"}, {"PROVEEDOR", kCosProv}, {"REAGRUPAMI", "RN"}});
        Catalogo::Alta(d.Paneles2, {{"CODIGO", "PAN1"}, {"ACABADO", "BLAN"}, {"COSTEM2", 40.0}});
        // A box carries its price in its own record, with no finish, unlike panels and glazing
        // bars.
        Catalogo::Alta(d.Cajones, {{"CODIGO", "CAJ1"}, {"PROVEEDOR", kCosProv}, {"REAGRUPAMI", "RC"},
                                   {"COSTEM2", 30.0}});

        // The lines are written by hand and Calcular is never run, so the flag is raised here.
        // With it down, the costing clears the figures and prices nothing.
        Est.CalculadosEscribe().CalcOk = true;
    }

    // Inner profiles ask for a different finish from the other profiles, so a mix-up between the
    // two changes the result.
    static TEstructuraAcabadosDef Acabados()
    {
        TEstructuraAcabadosDef a;
        a.AcabadoPer = "RAL";
        a.AcabadoPerI = "BLAN";
        a.AcabadoAcc = "RAL";
        a.AcabadoPan = "BLAN";
        a.AcabadoBar = "BLAN";
        return a;
    }

    // The measure is in millimetres and prices are per metre: 1500 at 5 costs 7.5 a piece. The
    // trailing empty strings and zeros leave the line without costing figures until costea runs.
    void perfil(const char* codigo, TDatosPerfil_TipoAcabado tipo, int medida, bool precerco, int cantidad)
    {
        Est.DesPerfiles().Add(codigo, dpc45, dpc45, tipo, medida, precerco, cantidad, "", "", "", "", 0, 0, 0, false);
    }
    void accesorio(const char* codigo, bool precerco, bool micro, double unidades)
    {
        Est.DesAccesorios().Add(codigo, precerco, micro, unidades, "", "", "", "", 0, 0, 0, false);
    }
    // milim is the length of glazing bar in one pane, in millimetres, and cruces its number of
    // crossings; each has its own price.
    void panel(TDatosEstructura_DesPanelTipo tipo, const char* codigo, int ancho, int alto, int cantidad,
               const char* barro = "", int milim = 0, int cruces = 0)
    {
        Est.DesPaneles().Add(tipo, codigo, ancho, alto, barro, 0, 0, milim, cruces, cantidad, false);
    }
    // Finds the first line with that glass or panel code. Throwing when there is none ends the
    // test with a failure instead of going on without a line.
    const TEstructuraDesPanel& lineaPanel(const char* codigo) const
    {
        for (const TEstructuraDesPanel& l : Est.DesPaneles().Lista())
            if (l.PanelCodigo == codigo)
                return l;
        throw std::logic_error("no such line");
    }

    // Errores and Listas are not emptied here, so a second call in the same test receives them
    // with what the first one left.
    void costea(const TDatos_CondicionesProveedores* cond = nullptr)
    {
        Est.CalcularPresupuesto(Acabados(), cond, Errores, Listas);
    }

    // The order of declaration matters: the catalogue is built before the structure and destroyed
    // after it.
    Catalogo C;
    TEstructura Est;
    QStringList Errores;
    TListasCoste Listas;
};

} // namespace

// Checks which total each line goes to. The sub-frame flag decides first and separates profiles
// and accessories from the rest, even for micro-ventilation; the remaining micro-ventilation lines
// have their own total, and glass, panels and boxes one each.
TEST_F(EstructuraCostes, OchoTotalesConLosDescuentosDelProveedor)
{
    perfil("P1", dptaNormal, 1500, true, 4);  // 5 × 1.5 × 4 = 30, sub-frame
    perfil("P1", dptaNormal, 1000, false, 2); // 5 × 1 × 2 = 10
    perfil("P2", dptaInterno, 2000, false, 1); // inner finish BLAN: 4 × 2 = 8
    accesorio("ACC1", true, false, 3);   // 6, sub-frame
    accesorio("MICRO", true, true, 1);   // 3: a sub-frame micro-ventilation accessory is a sub-frame one
    accesorio("MICRO", false, true, 2);  // 6
    accesorio("ACC1", false, false, 4.5); // 9
    panel(dedp_Vidrio, "V1", 1000, 500, 3); // 0.5 m² × 20 = 10 a piece (normal edges)
    panel(dedp_Panel, "PAN1", 800, 500, 2); // 0.4 m² × 40 = 16 a piece
    // The area comes from the second pair of measures, 1200 × 1000, and not from 1300 × 250.
    Est.DesCajones().Add("CAJ1", 1300, 250, 1200, 1000, 2, 0, "", "", 0, 0, 0, false); // 1.2 m² × 30 × 2 = 72
    costea();

    const TEstructuraCalculados& t = Est.Calculados();
    EXPECT_TRUE(t.CalcPresupOk);
    EXPECT_NEAR(t.PresupCostePrP, 30 * kNeto, 1e-9);
    EXPECT_NEAR(t.PresupCostePrA, 9 * kNeto, 1e-9);
    // The two lines that are not for the sub-frame, 10 of P1 and 8 of P2, are added before the
    // discount.
    EXPECT_NEAR(t.PresupCostePer, 18 * kNeto, 1e-9);
    EXPECT_NEAR(t.PresupCosteAcc, 9 * kNeto, 1e-9);
    EXPECT_NEAR(t.PresupCosteMic, 6 * kNeto, 1e-9);
    EXPECT_NEAR(t.PresupCosteVid, 30 * kNeto, 1e-9); // 25.65
    EXPECT_NEAR(t.PresupCostePan, 32 * kNeto, 1e-9);
    EXPECT_NEAR(t.PresupCosteCaj, 72 * kNeto, 1e-9);
    EXPECT_TRUE(Est.DesPerfiles().PresupOk() && Est.DesAccesorios().PresupOk() && Est.DesPaneles().PresupOk() &&
                Est.DesCajones().PresupOk());
    EXPECT_TRUE(Errores.isEmpty());
    EXPECT_EQ(Listas.Ceros + Listas.Alterados + Listas.SinStock + Listas.Desaparecidos, QStringList{});

    const TEstructuraDesPerfil& p2 = *Est.DesPerfiles().Items(Est.DesPerfiles().Count() - 1);
    EXPECT_EQ(p2.Codigo, "P2");
    EXPECT_EQ(p2.Presup_Acabado, "BLAN");
    EXPECT_EQ(p2.Presup_Reagrupa, "RP");
    EXPECT_EQ(p2.Presup_Proveedor, kCosProv);
    // The line keeps the price before discounts and the two percentages beside it; only the totals
    // are net. The unit depends on the kind of line: a metre for profiles, a whole piece for glass
    // and panels (0.4 × 40 = 16) and a square metre for boxes.
    EXPECT_DOUBLE_EQ(p2.Presup_ProvCoste, 4);
    EXPECT_DOUBLE_EQ(p2.Presup_ProvDto1, 10);
    EXPECT_DOUBLE_EQ(p2.Presup_ProvDto2, 5);
    const TEstructuraDesPanel& v = lineaPanel("V1");
    EXPECT_DOUBLE_EQ(v.Presup_Panel_M2, 0.5);
    EXPECT_DOUBLE_EQ(v.Presup_ProvCoste, 10);
    EXPECT_EQ(v.Presup_Reagrupa, "RV");
    EXPECT_TRUE(v.Presup_Panel_Acabado.isEmpty());
    const TEstructuraDesPanel& p = lineaPanel("PAN1");
    EXPECT_DOUBLE_EQ(p.Presup_ProvCoste, 16);
    EXPECT_EQ(p.Presup_Panel_Acabado, "BLAN");
    EXPECT_DOUBLE_EQ(p.Presup_Panel_ProvCoste_M2, 40);
    EXPECT_DOUBLE_EQ(p.Presup_Panel_ProvCoste_MC + p.Presup_Panel_Kg + p.Presup_Barro_Metros, 0);
    const TEstructuraDesCajon& c = *Est.DesCajones().Items(0);
    EXPECT_DOUBLE_EQ(c.Presup_M2, 1.2);
    EXPECT_DOUBLE_EQ(c.Presup_ProvCoste, 30);
    EXPECT_EQ(c.Presup_Reagrupa, "RC");

    // The supplier conditions reach every line: P1 agreed at 9.5 without discounts.
    TDatos_CondicionesProveedores cond;
    cond.Items_Add(dcptPerfilImporte, kCosProv, "P1", QString(), "RAL", 9.5, 0);
    // Costing again replaces the earlier figures. P1 now gives 9.5 × 1.5 × 4 = 57 with no
    // discount, while P2 has no agreed price and still costs 8 × 0.855 = 6.84.
    costea(&cond);
    EXPECT_NEAR(Est.Calculados().PresupCostePrP, 9.5 * 1.5 * 4, 1e-9);
    EXPECT_NEAR(Est.Calculados().PresupCostePer, 9.5 * 2 + 8 * kNeto, 1e-9);
}

// Builds up the price of one pane part by part. The step that starts at 1 m raises the price of
// all 3 m of edge, the 0.5 m sides included.
TEST_F(EstructuraCostes, PiezaDeVidrio)
{
    // Polished edges at 2 a metre with a step of 50 %: edges 2 × 1 + 2 × 0.5 = 3 m at 3, plus 0.5 m² × 20.
    panel(dedp_Vidrio, "V1", 1000, 500, 1);
    Est.SetVidrioCantos(devcPulidos);
    // Raised again after the setter, since costea prices nothing without it. The line already in
    // the list stays.
    Est.CalculadosEscribe().CalcOk = true;
    costea();
    const TEstructuraDesPanel& v1 = lineaPanel("V1");
    EXPECT_DOUBLE_EQ(v1.Presup_Panel_ProvCoste_MC, 2);
    EXPECT_DOUBLE_EQ(v1.Presup_Panel_ProvCoste_MC_RP, 50);
    EXPECT_DOUBLE_EQ(v1.Presup_ProvCoste, 19);

    // Weight surcharge, spacer with its step and glazing bars: base 20 + 0.5 × 10 = 25 a m² (12.5);
    // edges 3 m at 2 + 1 + 10 % of 1 (9.3); bars 1.5 m at 2 (3) and 2 crossings at 0.5 (1).
    panel(dedp_Vidrio, "V3", 1000, 500, 1, "BAR1", 1500, 2);
    // Polishing is still on from the first half, so the edges of V3 pay for polishing and spacer
    // together: 3 × (2 + 1.1) = 9.3. V1 is priced again too and stays at 19, as it has no spacer
    // price.
    Est.SetVidrioIntercalario(true);
    Est.CalculadosEscribe().CalcOk = true;
    costea();
    const TEstructuraDesPanel& v3 = lineaPanel("V3");
    EXPECT_DOUBLE_EQ(v3.Presup_Panel_Kg, 10);
    EXPECT_DOUBLE_EQ(v3.Presup_Panel_ProvCoste_RE, 0.5);
    EXPECT_DOUBLE_EQ(v3.Presup_Panel_ProvCoste_MI, 1);
    EXPECT_DOUBLE_EQ(v3.Presup_Panel_ProvCoste_MI_RP, 10);
    EXPECT_DOUBLE_EQ(v3.Presup_Barro_Metros, 1.5);
    EXPECT_DOUBLE_EQ(v3.Presup_Barro_ProvCoste_M, 2);
    EXPECT_DOUBLE_EQ(v3.Presup_Barro_ProvCoste_C, 0.5);
    EXPECT_EQ(v3.Presup_Barro_Acabado, "BLAN");
    EXPECT_EQ(v3.Presup_Proveedor, kCosProv); // the glass's, not the bars'
    EXPECT_NEAR(v3.Presup_ProvCoste, 12.5 + 9.3 + 3 + 1, 1e-9);
    // The bar's supplier " PROV1" is the glass's once trimmed: no error.
    EXPECT_TRUE(Est.CalcPresupOk());
    EXPECT_NEAR(Est.Calculados().PresupCosteVid, (19 + 25.8) * kNeto, 1e-9);
}

// A pane and its glazing bars must come from one supplier. Otherwise the costing throws, and the
// test looks at what is left behind.
TEST_F(EstructuraCostes, BarrotilloDeOtroProveedorDetieneElCoste)
{
    perfil("P1", dptaNormal, 1000, false, 1);
    panel(dedp_Vidrio, "V1", 1000, 500, 1);
    panel(dedp_Vidrio, "V3", 1000, 500, 1, "BAR2", 1000, 0);
    accesorio("ACC1", false, false, 1);
    try {
        costea();
        // FAIL returns from the test, so the checks after the catch run only when the exception
        // has arrived.
        FAIL() << "expected the supplier error";
    } catch (const EMessageAbort& e) {
        EXPECT_EQ(e.message(),
                  "No coincide el proveedor PROV1 del vidrio V3,\r\ncon el proveedor PROV2 del barrotillo BAR2");
    }
    EXPECT_FALSE(Est.CalcPresupOk());
    EXPECT_FALSE(Est.DesPaneles().PresupOk());
    // The totals stay at zero although P1 and V1 already have a price: a costing cut short gives
    // no partial sums.
    EXPECT_DOUBLE_EQ(Est.Calculados().PresupCostePer + Est.Calculados().PresupCosteVid, 0);
    // Lines priced before the error keep their figures; the failing one is not written.
    EXPECT_DOUBLE_EQ(Est.DesPerfiles().Items(0)->Presup_ProvCoste, 5);
    EXPECT_DOUBLE_EQ(lineaPanel("V1").Presup_ProvCoste, 10);
    EXPECT_DOUBLE_EQ(lineaPanel("V3").Presup_ProvCoste, 0);
    EXPECT_TRUE(lineaPanel("V3").Presup_Proveedor.isEmpty());
}

// Codes beginning with KITVARIAB, or equal to KIT-VARIABLE, bring the kit text, once however many
// there are. A folding leaf brings the accordion text unless KITVARIAB.ACO is present. The last
// case holds near misses: a longer code, a shorter one and one in lower case.
TEST_F(EstructuraCostes, TextosDeKitYAcordeon)
{
    struct Caso {
        bool plegable;
        std::vector<const char*> codigos;
        QStringList textos;
    } casos[] = {
        {false, {"KITVARIAB1", "KITVARIAB2"}, {kTextoKit}},
        {true, {}, {kTextoAcordeon}},
        {true, {"KITVARIAB.ACO"}, {kTextoKit}},
        {true, {"KIT-VARIABLE"}, {kTextoKit, kTextoAcordeon}},
        {false, {"KIT-VARIABLEX", "KITVARIA", "kitvariab1"}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigos.empty() ? "" : c.codigos[0]);
        // A structure of its own for each case, so that neither the leaf nor the accessories of
        // one case reach the next.
        TEstructura est;
        if (c.plegable)
            test::ponElemento(est, 0, 0, deef_Recuadro, deetHojaPlegable, 2, true);
        for (const char* codigo : c.codigos)
            est.DesAccesorios().Add(codigo, false, false, 1, "", "", "", "", 0, 0, 0, false);
        est.CalculadosEscribe().CalcOk = true;
        // The entry placed beforehand shows that the texts are appended and the caller's list is
        // not cleared.
        QStringList errores{"antes"};
        est.CalcularPresupuesto(Acabados(), nullptr, errores, Listas);
        EXPECT_EQ(errores, QStringList{"antes"} + c.textos);
        EXPECT_TRUE(est.CalcPresupOk());
    }
}

// Costs once with success and then again with the calculation flag down. The second run must erase
// the figures of the first and report nothing.
TEST_F(EstructuraCostes, SinCalculoNoHayCoste)
{
    test::ponElemento(Est, 0, 0, deef_Recuadro, deetHojaPlegable, 1);
    Est.CalculadosEscribe().CalcOk = true;
    perfil("P1", dptaNormal, 1000, false, 1);
    accesorio("KIT-VARIABLE", false, false, 1);
    // This box starts with costing figures already filled in, so the zeros at the end can only
    // come from clearing them.
    Est.DesCajones().Add("CAJ1", 1300, 250, 1200, 1000, 2, 1.2, "R", "PROV1", 30, 10, 5, false);
    costea();
    ASSERT_TRUE(Est.CalcPresupOk());
    // Acts as a marker: if it is still last after the second run, nothing was added to the list.
    Listas.Ceros << "antes";

    Est.CalculadosEscribe().CalcOk = false;
    // The folding leaf and KIT-VARIABLE would each add a text if the costing went ahead, so an
    // unchanged list shows that it stopped before that.
    const QStringList errores = Errores;
    costea();
    EXPECT_FALSE(Est.CalcPresupOk());
    EXPECT_EQ(Errores, errores);
    EXPECT_EQ(Listas.Ceros.last(), "antes");
    EXPECT_DOUBLE_EQ(Est.Calculados().PresupCostePer + Est.Calculados().PresupCosteCaj, 0);
    const TEstructuraDesPerfil& p = *Est.DesPerfiles().Items(0);
    EXPECT_TRUE(p.Presup_Acabado.isEmpty() && p.Presup_Proveedor.isEmpty());
    EXPECT_DOUBLE_EQ(p.Presup_ProvCoste + p.Presup_ProvDto1, 0);
    const TEstructuraDesCajon& c = *Est.DesCajones().Items(0);
    EXPECT_DOUBLE_EQ(c.Presup_M2 + c.Presup_ProvCoste, 0);
    EXPECT_TRUE(c.Presup_Reagrupa.isEmpty());
    EXPECT_FALSE(Est.DesCajones().PresupOk());
}

// Each entry is made of kind, code and finish, except glass, which has no finish. An unknown
// profile is listed both as zero cost and as gone, while an unknown glass is listed only as gone.
TEST_F(EstructuraCostes, ListasDeArticulos)
{
    perfil("NOPE", dptaNormal, 1000, false, 1);
    perfil("P3", dptaNormal, 1000, false, 2); // costed in ANOD, 7 a metre
    perfil("P3", dptaNormal, 1200, false, 1); // reported once
    accesorio("AGOT", false, false, 1);
    accesorio("BAJA", false, false, 1);
    accesorio("CERO", false, false, 1);
    panel(dedp_Vidrio, "VNOPE", 500, 500, 1);
    costea();
    EXPECT_EQ(Listas.Ceros, (QStringList{"Perfil NOPE RAL", "Accesorio BAJA RAL", "Accesorio CERO RAL"}));
    EXPECT_EQ(Listas.Desaparecidos,
              (QStringList{"Perfil NOPE RAL", "Accesorio BAJA RAL", "Vidrio VNOPE"}));
    // Names the finish that was used, ANOD, and not the RAL that was asked for.
    EXPECT_EQ(Listas.Alterados, QStringList{"Perfil P3 ANOD"});
    EXPECT_EQ(Listas.SinStock, QStringList{"Accesorio AGOT RAL"});
    EXPECT_TRUE(Errores.isEmpty());
    // Missing data is no error: the costing completes with what it found.
    EXPECT_TRUE(Est.CalcPresupOk());
    // Only P3 adds to this total, 7 × 3.2 = 22.4 before discounts, as NOPE counts as zero. Among
    // the accessories only AGOT does: being out of stock is reported but still priced.
    EXPECT_NEAR(Est.Calculados().PresupCostePer, 7 * (2 + 1.2) * kNeto, 1e-9);
    EXPECT_NEAR(Est.Calculados().PresupCosteAcc, 1 * kNeto, 1e-9);
}
