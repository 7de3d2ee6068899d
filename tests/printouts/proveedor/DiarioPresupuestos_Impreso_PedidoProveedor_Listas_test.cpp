// The supplier order's material lists: the rounding of profiles to whole
// bars and the bar length's cascade, the merge on each list's key, the
// sources (the optimisation, the structures, the extra materials, the pack
// offers and their deduction in document order), the quantities times the
// line's quantity, the supplier filter and the suppliers' order.
//
// Demo figures used: the series CR70 comes in 6000 mm bars and PR60 in 6500
// (no demo profile has its own); supplier 000000002 delivers profiles and
// accessories, 000000003 glass, 000000004 hardware, boxes and panels.
#include "PedidoTestSupport.h"

#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "documents/Datos_Optimizacion.h"
#include "printouts/proveedor/DiarioPresupuestos_Impreso_PedidoProveedor_Listas.h"
#include "store/Global_Lookups.h"

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;
using namespace talvex::DiarioPresupuestos_Impreso_PedidoProveedor;

TEST(PedidoProveedorBarras, RedondeaABarras)
{
    // Metres (the trim percentage already in), the bar in mm, and the bars,
    // bar length and metres ordered.
    const struct {
        double Metros;
        int Barra;
        int Barras;
        double Medida, Ordenados;
    } casos[] = {
        {2.5 + 3.7, 6000, 2, 6, 12},            // 6,2 m: two bars
        {6.2 * 1.1, 6000, 2, 6, 12},            // 6,2 m + 10 % = 6,82 m
        {(3.3 + 3.0) * 1.1, 6000, 2, 6, 12},    // 6,93 m
        {6.0, 6000, 1, 6, 6},                   // exactly one bar
        {0.4 + 4.4 + 1.2, 6000, 1, 6, 6},       // one bar, though the sum is 6,000000000000001
        {6.0001, 6000, 2, 6, 12},               // a tenth of a millimetre over is a bar more
        {3.248, 6500, 1, 6.5, 6.5},
        {13.0, 6500, 2, 6.5, 13},
        {0, 6000, 0, 6, 0},
        {3.5, -1, 0, 0, 3.5},                   // no bar length: the metres as they are
        {3.5, 0, 0, 0, 3.5},
    };
    EXPECT_GT(0.4 + 4.4 + 1.2, 6.0);   // the binary error the rounding must absorb
    for (const auto& c : casos) {
        const TBarras b = RedondeaABarras(c.Metros, c.Barra);
        EXPECT_EQ(b.Barras, c.Barras) << c.Metros << " on " << c.Barra;
        EXPECT_DOUBLE_EQ(b.Medida, c.Medida) << c.Metros << " on " << c.Barra;
        EXPECT_NEAR(b.Metros, c.Ordenados, 1e-12) << c.Metros << " on " << c.Barra;
    }
}

// Each list merges on its key: a difference in any key field keeps two
// items, quantities of equal keys add up, and the per-unit measures that are
// not keys stay the first item's.
TEST(PedidoProveedorListas, CadaListaFundeSobreSuClave)
{
    TListas l;
    TItemPerfil p;
    p.Proveedor = "P";
    p.Codigo = "CR70-M";
    p.Acabado = "BL";
    p.Metros = 2.5;
    p.Coste = 9.8;
    p.Dto1 = 10;
    l.ListaPerfiles_Add(p);
    p.Metros = 3.7;
    l.ListaPerfiles_Add(p);   // the same profile: 6,2 m
    for (auto cambia : std::initializer_list<void (*)(TItemPerfil&)>{
             [](TItemPerfil& i) { i.Proveedor = "Q"; }, [](TItemPerfil& i) { i.Codigo = "CR70-H"; },
             [](TItemPerfil& i) { i.Acabado = "NG"; }, [](TItemPerfil& i) { i.Subacabado = "9010"; },
             [](TItemPerfil& i) { i.Medida = 6; }, [](TItemPerfil& i) { i.Coste = 9.9; },
             [](TItemPerfil& i) { i.Dto1 = 0; }, [](TItemPerfil& i) { i.Dto2 = 5; }}) {
        TItemPerfil otro = p;
        cambia(otro);
        l.ListaPerfiles_Add(otro);
    }
    ASSERT_EQ(l.FListaPerfiles.size(), 9u);
    EXPECT_DOUBLE_EQ(l.FListaPerfiles[0].Metros, 6.2);

    // Equal panes of two lines stay two rows; on one line they merge, the
    // square metres of a pane being the first one's.
    TItemVidrio v;
    v.Proveedor = "V";
    v.Linea = "0001";
    v.VidCodigo = "4-16-4";
    v.VidAncho = 536;
    v.VidAlto = 1080;
    v.Unidades = 2;
    v.VidMetros2 = 0.57888;
    l.ListaVidrios_Add(v);
    TItemVidrio v2 = v;
    v2.VidMetros2 = 0.6;
    l.ListaVidrios_Add(v2);
    v2.Linea = "0002";
    l.ListaVidrios_Add(v2);
    v2.BarCodigo = "B";
    l.ListaVidrios_Add(v2);
    ASSERT_EQ(l.FListaVidrios.size(), 3u);
    EXPECT_EQ(l.FListaVidrios[0].Unidades, 4);
    EXPECT_DOUBLE_EQ(l.FListaVidrios[0].VidMetros2, 0.57888);

    TItemAccesorio a;
    a.Proveedor = "P";
    a.Codigo = "ESC-M";
    a.Unidades = 4;
    a.Coste = 0.85;
    l.ListaAccesorios_Add(a);
    l.ListaAccesorios_Add(a);
    a.Coste = 0.86;
    l.ListaAccesorios_Add(a);
    ASSERT_EQ(l.FListaAccesorios.size(), 2u);
    EXPECT_DOUBLE_EQ(l.FListaAccesorios[0].Unidades, 8);

    TItemCajon c;
    c.Codigo = "CAJ180";
    c.Unidades = 1;
    c.HueAlto = 1400;
    l.ListaCajones_Add(c);
    c.HueAlto = 1500;
    l.ListaCajones_Add(c);
    TItemMaterial m;
    m.Codigo = "M";
    m.Unidades = 2;
    m.Medida = 1.5;
    l.ListaMateriales_Add(m);
    l.ListaMateriales_Add(m);
    TItemPanel pa;
    pa.Codigo = "PAN24";
    pa.Unidades = 1;
    l.ListaPaneles_Add(pa);
    pa.Alto = 1;
    l.ListaPaneles_Add(pa);
    EXPECT_EQ(l.FListaCajones.size(), 2u);
    ASSERT_EQ(l.FListaMateriales.size(), 1u);
    EXPECT_EQ(l.FListaMateriales[0].Unidades, 4);
    EXPECT_EQ(l.FListaPaneles.size(), 2u);
}

// The amounts: quantity times cost, glass with its glazing bar, then the two
// discounts one after the other; the suppliers in order of first appearance
// over the lists in their order.
TEST(PedidoProveedorListas, ImportesYProveedores)
{
    TListas l;
    TItemAccesorio a;
    a.Proveedor = "H";
    a.Unidades = 4;
    a.Coste = 3.5;
    a.Dto1 = 8;
    l.ListaAccesorios_Add(a);
    TItemPerfil p;
    p.Proveedor = "P";
    p.Metros = 12;
    p.Coste = 9.8;
    p.Dto1 = 10;
    p.Dto2 = 5;
    l.ListaPerfiles_Add(p);
    TItemVidrio v;
    v.Proveedor = "V";
    v.Unidades = 2;
    v.VidMetros2 = 0.5;
    v.VidCoste = 32.5;
    v.BarCodigo = "B";
    v.BarMetros = 2.4;
    v.BarCosteMl = 1.5;
    v.BarCruces = 3;
    v.BarCosteCr = 0.2;
    l.ListaVidrios_Add(v);
    TItemMaterial m;
    m.Proveedor = "H";
    m.Unidades = 3;
    m.Medida = 1.5;
    m.Coste = 2;
    l.ListaMateriales_Add(m);
    CalculaImportes(l);
    // 12 m x 9,80 = 117,60; less 10 % = 105,84; less 5 % = 100,548.
    EXPECT_NEAR(l.FListaPerfiles[0].Importe, 117.6, 1e-9);
    EXPECT_NEAR(l.FListaPerfiles[0].ImporteCD, 100.548, 1e-9);
    // 4 x 3,50 = 14 less 8 % = 12,88.
    EXPECT_NEAR(l.FListaAccesorios[0].ImporteCD, 12.88, 1e-9);
    // (0,5 x 32,5 + 2,4 x 1,5 + 3 x 0,2) x 2 = (16,25 + 3,6 + 0,6) x 2 = 40,9.
    EXPECT_NEAR(l.FListaVidrios[0].Importe, 40.9, 1e-9);
    EXPECT_NEAR(l.FListaMateriales[0].Importe, 9, 1e-9);
    // Profiles are walked first, so P comes before H, met first among the accessories.
    EXPECT_EQ(ProveedoresDeListas(l), QStringList({"P", "H", "V"}));
}

class ListasPedido : public ::testing::Test {
protected:
    // A quote numbered n with the lines given, its header set by Ajusta.
    void documento(int n, std::vector<LineaInterna> Lineas, std::function<void(TDatos_DiarioCabecera&)> Ajusta = {},
                   std::vector<TDatos_Ofertas_Item> Ofertas = {})
    {
        CabeceraInterna c;
        c.Numero = QStringLiteral("2026/%1").arg(n, 5, 10, QLatin1Char('0'));
        c.Ajuste = std::move(Ajusta);
        c.Ofertas = std::move(Ofertas);
        GuardaDocumento(p, c, Lineas);
    }
    static LineaInterna linea(int n, std::vector<TEstructuraDesPerfil> Perfiles, double Cantidad = 1)
    {
        LineaInterna l;
        l.Linea = n;
        l.Cantidad = Cantidad;
        l.Perfiles = std::move(Perfiles);
        return l;
    }
    TListas listas(const TDiarioPresupuestos_Impreso_PedidoProveedor_Parametros& P = OpcionesPedido())
    {
        TPedidoForm f;
        GeneraListas(f, P);
        proveedores = f.FProveedores;
        sinBarra = f.FSinBarra;
        return f.FListas;
    }
    static TDiarioPresupuestos_Impreso_PedidoProveedor_Parametros
    modo(TDiarioPresupuestos_Impreso_PedidoProveedor_Despunte m, double Ptje = 0)
    {
        auto o = OpcionesPedido();
        o.DespunteModo = m;
        o.DespuntePtje = Ptje;
        return o;
    }

    CarpetaPrograma p;
    QStringList proveedores, sinBarra;
};

// Profiles of several lines merge on their key before they are rounded;
// the trim percentage goes on the metres; CR70 bars are 6 m.
TEST_F(ListasPedido, PerfilesRedondeadosABarras)
{
    const struct {
        std::vector<int> Medidas;   // mm, one line each
        TDiarioPresupuestos_Impreso_PedidoProveedor_Despunte Modo;
        double Ptje;
        int Barras;
    } casos[] = {
        {{2500, 3700}, dpippd_Metros, 0, 2},          // 6,2 m
        {{2500, 3700}, dpippd_MetrosMasPtje, 10, 2},  // 6,82 m
        {{3300, 3000}, dpippd_MetrosMasPtje, 10, 2},  // 6,93 m
        {{3000, 3000}, dpippd_Metros, 0, 1},          // 6 m
        {{400, 4400, 1200}, dpippd_Metros, 0, 1},     // 6 m in three pieces
        {{3000, 3000}, dpippd_MetrosMasPtje, 1, 2},   // 6,06 m
    };
    int n = 100;
    for (const auto& c : casos) {
        std::vector<LineaInterna> lineas;
        for (int m : c.Medidas)
            lineas.push_back(linea(int(lineas.size()) + 1, {PerfilDe(Demo::kMarcoCR, m, 1, kPerfisur, 9.8, 10, 5)}));
        documento(++n, lineas);
        const TListas l = listas(modo(c.Modo, c.Ptje));
        ASSERT_EQ(l.FListaPerfiles.size(), 1u) << n;
        const TItemPerfil& i = l.FListaPerfiles[0];
        EXPECT_EQ(i.Barras, c.Barras) << n;
        EXPECT_DOUBLE_EQ(i.Medida, 6) << n;
        EXPECT_DOUBLE_EQ(i.Metros, 6.0 * c.Barras) << n;
        // 9,80 a metre less 10 % and 5 %: 8,379 a metre.
        EXPECT_NEAR(i.Importe, 9.8 * 6 * c.Barras, 1e-9) << n;
        EXPECT_NEAR(i.ImporteCD, 8.379 * 6 * c.Barras, 1e-9) << n;
    }
    EXPECT_EQ(proveedores, QStringList{kPerfisur});

    // The same profile at another supplier cost stays an item of its own;
    // the line's quantity multiplies its pieces (2 x 1500 x 2 = 6 m).
    documento(200, {linea(1, {PerfilDe(Demo::kMarcoCR, 1500, 2, kPerfisur, 9.8)}, 2),
                    linea(2, {PerfilDe(Demo::kMarcoCR, 1500, 2, kPerfisur, 9.9)})});
    const TListas l = listas();
    ASSERT_EQ(l.FListaPerfiles.size(), 2u);
    EXPECT_EQ(l.FListaPerfiles[0].Barras, 1);
    EXPECT_EQ(l.FListaPerfiles[1].Barras, 1);
    EXPECT_DOUBLE_EQ(l.FListaPerfiles[1].Coste, 9.9);
}

// The bar length: the supplier's condition (by code, then series), else the
// document's bar when its trim is the optimisation's, else the profile's,
// its series' or the configuration's; none at all orders the metres as they
// are and names the profile.
TEST_F(ListasPedido, MedidaDeBarraPorCascada)
{
    const struct {
        const char* Perfil;
        TDatosCondicionesProveedores_Tipo Condicion;
        const char* Codigo;
        const char* Serie;
        TDatosDptPerfiles_Que Despunte;
        int MedBar;
        double Medida;
    } casos[] = {
        {"CR70-M", dcptPerfilMedida, "CR70-M", "", ddpqPorcentajeFijo, 0, 7},
        {"CR70-M", dcptPerfilMedida, "", "CR70", ddpqOptimizacion, 5000, 6.5},
        {"CR70-M", dcptUnknow, "", "", ddpqOptimizacion, 5000, 5},
        {"CR70-M", dcptUnknow, "", "", ddpqPorcentajeFijo, 5000, 6},
        {"PR60-M", dcptUnknow, "", "", ddpqPorcentajeFijo, 0, 6.5},
    };
    int n = 300;
    for (const auto& c : casos) {
        documento(++n, {linea(1, {PerfilDe(QLatin1String(c.Perfil), 2500, 1, kPerfisur, 8.4)})},
                  [&c](TDatos_DiarioCabecera& h) {
                      h.ProveedCon().Items_Clear();
                      if (c.Condicion != dcptUnknow)
                          h.ProveedCon().Items_Add(c.Condicion, kPerfisur, QLatin1String(c.Codigo),
                                                   QLatin1String(c.Serie), QString(), c.Medida * 1000, 0);
                      h.FDptPerTip = c.Despunte;
                      h.FDptMedBar = c.MedBar;
                  });
        const TListas l = listas();
        ASSERT_EQ(l.FListaPerfiles.size(), 1u) << n;
        EXPECT_EQ(l.FListaPerfiles[0].Barras, 1) << n;
        EXPECT_DOUBLE_EQ(l.FListaPerfiles[0].Medida, c.Medida) << n;
        EXPECT_TRUE(sinBarra.isEmpty());
    }

    // A profile no catalogue knows, with no bar in the configuration: 2,5 m
    // ordered as they are, no bars, and the profile named for the warning.
    Global::TMedidasBarra antes = Global::MedidasBarraConfiguracion;
    Global::MedidasBarraConfiguracion.Barra = 0;
    documento(400, {linea(1, {PerfilDe("XX-99", 2500, 1, kPerfisur, 8.4)})});
    const TListas l = listas();
    Global::MedidasBarraConfiguracion = antes;
    ASSERT_EQ(l.FListaPerfiles.size(), 1u);
    EXPECT_EQ(l.FListaPerfiles[0].Barras, 0);
    EXPECT_EQ(l.FListaPerfiles[0].Medida, 0);
    EXPECT_DOUBLE_EQ(l.FListaPerfiles[0].Metros, 2.5);
    EXPECT_DOUBLE_EQ(l.FListaPerfiles[0].Importe, 2.5 * 8.4);
    EXPECT_EQ(sinBarra, QStringList{"XX-99 BL"});
    EXPECT_EQ(Pedido::AvisoSinBarra(sinBarra),
              QString::fromUtf8("No se conoce la medida de barra de el perfil XX-99 BL: se piden sus metros sin "
                                "redondear a barras."));
}

// By the optimisation: only its stored bars, the structures' and the extra
// materials' profiles left out; without an optimisation no profile at all.
TEST_F(ListasPedido, PorOptimizacionSoloSusBarras)
{
    LineaInterna l1 = linea(1, {PerfilDe(Demo::kMarcoCR, 2500, 1, kPerfisur, 9.8, 10, 5)});
    l1.Accesorios = {AccesorioDe("ESC-M", 4, kPerfisur, 0.85, 10)};
    documento(500, {l1}, [](TDatos_DiarioCabecera& h) {
        TDatos_Optimizacion& o = h.OptimizCor();
        o.SetNivel(0);
        // Four pieces of 1000 mm: one 6000 mm bar.
        o.AddTmpCorte(1, 6000, nullptr, "0001", QString(), Demo::kMarcoCR, Demo::kAcabadoBlanco, QString(),
                      kPerfisur, 1000, 4, dpc0, dpc0, 9.8004, 10, 5);
        o.Calc();
    });
    TListas l = listas(modo(dpippd_Optimizacion));
    ASSERT_EQ(l.FListaPerfiles.size(), 1u);
    const TItemPerfil& i = l.FListaPerfiles[0];
    EXPECT_EQ(i.Codigo, Demo::kMarcoCR);
    EXPECT_EQ(i.Barras, 1);
    EXPECT_DOUBLE_EQ(i.Medida, 6);
    EXPECT_DOUBLE_EQ(i.Metros, 6);
    EXPECT_DOUBLE_EQ(i.Coste, 9.8);   // three decimals
    EXPECT_EQ(l.FListaAccesorios.size(), 1u);

    documento(501, {l1});
    l = listas(modo(dpippd_Optimizacion));
    EXPECT_TRUE(l.FListaPerfiles.empty());
    EXPECT_EQ(l.FListaAccesorios.size(), 1u);
}

// A pack offer of 10 hinges against lines needing 4 and 8: the first orders
// none, the second 2 loose, and the pack is ordered; a need of 2,5 orders
// 0,5 loose; without the option neither deduction nor pack.
TEST_F(ListasPedido, OfertasDescontadasEnOrdenDelDocumento)
{
    TDatos_Ofertas_Item oferta = Oferta("PK-BIS", Demo::kAcabadoBlanco, 1, 30, "BIS-PR", 10, 3.5);
    oferta.PackProveedor = kHerrajes;
    oferta.PackProveedorCosteUd = 30.12345;
    oferta.PackProveedorDto1 = 8;
    auto bisagras = [](int n, double u) {
        LineaInterna l;
        l.Linea = n;
        l.Accesorios = {AccesorioDe("BIS-PR", u, kHerrajes, 3.5, 8)};
        return l;
    };
    documento(600, {bisagras(1, 4), bisagras(2, 8)}, {}, {oferta});
    TListas l = listas();
    ASSERT_EQ(l.FListaAccesorios.size(), 2u);
    EXPECT_EQ(l.FListaAccesorios[0].Codigo, "BIS-PR");
    EXPECT_DOUBLE_EQ(l.FListaAccesorios[0].Unidades, 2);
    EXPECT_EQ(l.FListaAccesorios[1].Codigo, "PK-BIS");
    EXPECT_EQ(l.FListaAccesorios[1].Proveedor, kHerrajes);
    EXPECT_DOUBLE_EQ(l.FListaAccesorios[1].Unidades, 1);
    EXPECT_DOUBLE_EQ(l.FListaAccesorios[1].Coste, 30.123);
    EXPECT_DOUBLE_EQ(l.FListaAccesorios[1].Dto1, 8);

    auto sin = OpcionesPedido();
    sin.Ofertas = false;
    l = listas(sin);
    ASSERT_EQ(l.FListaAccesorios.size(), 1u);
    EXPECT_DOUBLE_EQ(l.FListaAccesorios[0].Unidades, 12);

    // Without accessories, no pack either.
    auto sinAccesorios = OpcionesPedido();
    sinAccesorios.QueElementos.Exclude(deqe_Accesorios);
    EXPECT_TRUE(listas(sinAccesorios).FListaAccesorios.empty());

    documento(601, {bisagras(1, 2.5)}, {}, {oferta});
    l = listas();
    ASSERT_EQ(l.FListaAccesorios.size(), 2u);
    EXPECT_DOUBLE_EQ(l.FListaAccesorios[0].Unidades, 0.5);
}

// Glass, panels and boxes of the structures keep their line; the line's
// quantity multiplies every material; the classes not chosen give nothing;
// lines marked not to calculate give nothing; a material without supplier
// makes an order of its own.
TEST_F(ListasPedido, ClasesLineasYProveedores)
{
    LineaInterna l1;
    l1.Linea = 1;
    l1.Referencia = "SALON";
    l1.Cantidad = 3;
    l1.Paneles = {PanelDe(dedp_Vidrio, "4-16-4", 536, 1080, 2, kVidriosa, 0.57888, 32.5, 12),
                  PanelDe(dedp_Panel, "PAN24", 500, 400, 1, kHerrajes, 0.2, 40.0004)};
    l1.Cajones = {Cajon("CAJ180", 1200, 180, 1, 1.68, 30)};
    l1.Cajones[0].HueAncho = 1200;
    l1.Cajones[0].HueAlto = 1400;
    l1.Cajones[0].Presup_Proveedor = kHerrajes;
    l1.Accesorios = {AccesorioDe("SILICONA", 1, QString(), 4.2)};
    LineaInterna l2 = l1;
    l2.Linea = 2;
    l2.Referencia.clear();
    l2.Cantidad = 1;
    LineaInterna l3 = l1;
    l3.Linea = 3;
    l3.NoCalcular = true;
    documento(700, {l1, l2, l3});
    TListas l = listas();
    ASSERT_EQ(l.FListaVidrios.size(), 2u);
    const TItemVidrio& v = l.FListaVidrios[0];
    EXPECT_EQ(v.Linea, "0001: SALON");
    EXPECT_EQ(v.Unidades, 6);   // 2 panes x 3
    EXPECT_EQ(v.VidCodigo, "4-16-4");
    EXPECT_EQ(v.VidAncho, 536);
    // The square metres as the order prints them, three decimals (the
    // price of a pane printed beside them is their product).
    EXPECT_DOUBLE_EQ(v.VidMetros2, 0.579);
    EXPECT_EQ(l.FListaVidrios[1].Linea, "0002");
    EXPECT_EQ(l.FListaVidrios[1].Unidades, 2);
    ASSERT_EQ(l.FListaPaneles.size(), 2u);
    EXPECT_DOUBLE_EQ(l.FListaPaneles[0].Coste, 40);
    EXPECT_EQ(l.FListaPaneles[0].Unidades, 3);
    ASSERT_EQ(l.FListaCajones.size(), 2u);
    EXPECT_EQ(l.FListaCajones[0].HueAlto, 1400);
    EXPECT_EQ(l.FListaCajones[0].Unidades, 3);
    ASSERT_EQ(l.FListaAccesorios.size(), 1u);
    EXPECT_DOUBLE_EQ(l.FListaAccesorios[0].Unidades, 4);   // 3 + 1
    // Panels before glass, then boxes; the accessory without supplier came
    // first among the accessories, so the empty code leads.
    EXPECT_EQ(proveedores, QStringList({QString(), kHerrajes, kVidriosa}));

    // One supplier only.
    auto solo = OpcionesPedido();
    solo.SoloProveedor = kVidriosa;
    l = listas(solo);
    EXPECT_EQ(proveedores, QStringList{kVidriosa});
    EXPECT_TRUE(l.FListaPaneles.empty());
    EXPECT_EQ(l.FListaVidrios.size(), 2u);

    // Glass alone.
    auto vidrios = OpcionesPedido();
    vidrios.QueElementos = {};
    vidrios.QueElementos.Include(deqe_Vidrios);
    l = listas(vidrios);
    EXPECT_EQ(l.FListaVidrios.size(), 2u);
    EXPECT_TRUE(l.FListaPaneles.empty() && l.FListaCajones.empty() && l.FListaAccesorios.empty());
}

// Extra materials of structure and materials lines, times the line's
// quantity: a free material of 2 units on a line of 3 orders 6.
TEST_F(ListasPedido, MaterialesExtraPorLaCantidadDeLaLinea)
{
    LineaInterna l1;
    l1.Linea = 1;
    l1.Tipo = dtlMateriales;
    l1.Cantidad = 3;
    l1.Extras = {Extra{dmetMaterialLibre, "LIBRE", 2, 1.5, 0.5}, Extra{dmetAccesorio, "ESC-M", 2, 1, 0}};
    documento(800, {l1});
    const TListas l = listas();
    ASSERT_EQ(l.FListaMateriales.size(), 1u);
    EXPECT_EQ(l.FListaMateriales[0].Unidades, 6);
    EXPECT_DOUBLE_EQ(l.FListaMateriales[0].Ancho, 1.5);
    EXPECT_DOUBLE_EQ(l.FListaMateriales[0].Alto, 0.5);
    ASSERT_EQ(l.FListaAccesorios.size(), 1u);
    EXPECT_EQ(l.FListaAccesorios[0].Proveedor, kPerfisur);
    EXPECT_GT(l.FListaAccesorios[0].Unidades, 0);
}

// The dialog's suppliers come from the lines calculated only; the order
// itself takes every line.
TEST_F(ListasPedido, ProveedoresDelDialogoSoloDeLineasCalculadas)
{
    LineaInterna l1 = linea(1, {PerfilDe(Demo::kMarcoCR, 2500, 1, kPerfisur, 9.8)});
    LineaInterna l2;
    l2.Linea = 2;
    l2.Accesorios = {AccesorioDe("BIS-PR", 4, kHerrajes, 3.5)};
    l2.OkCalc = false;
    LineaInterna l3;
    l3.Linea = 3;
    l3.NoCalcular = true;
    l3.Paneles = {PanelDe(dedp_Vidrio, "4-16-4", 536, 1080, 2, kVidriosa, 0.57888, 32.5)};
    documento(900, {l1, l2, l3});
    TPedidoForm f;
    f.PonDiario(dd_Presupuestos);
    EXPECT_EQ(f.ProveedoresDelDocumento(), QStringList{kPerfisur});
    listas();
    EXPECT_EQ(proveedores, QStringList({kPerfisur, kHerrajes}));
}

} // namespace
