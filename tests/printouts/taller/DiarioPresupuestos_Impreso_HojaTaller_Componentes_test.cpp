// The workshop sheet's list of lines and components, on structures and
// offers built in code: the windows of a line, the positions, the quantity
// texts, the placement of the profile pieces on the sides, the split of the
// accessories against the pack offers, the merge rules, the extra materials
// and the offers left over.
#include "internal/InternoTestSupport.h"

#include "printouts/internal/DiarioPresupuestos_Impreso_Materiales.h"
#include "printouts/taller/DiarioPresupuestos_Impreso_HojaTaller_Componentes.h"

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;
using namespace talvex::DiarioPresupuestos_Impreso_HojaTaller;

TEST(HojaTallerComponentes, VentanasRedondeanAlPar)
{
    const struct {
        double Cantidad;
        int Ventanas;
    } casos[] = {{2.5, 2}, {3.5, 4}, {0.5, 0}, {1.5, 2}, {1, 1}, {2.49, 2}, {2.51, 3}, {0, 0}};
    for (const auto& c : casos)
        EXPECT_EQ(Ventanas(c.Cantidad), c.Ventanas) << c.Cantidad;
}

TEST(HojaTallerComponentes, PosicionPorLado)
{
    for (int s : {1, 3, 5, 7, 8, 11, 12})
        EXPECT_EQ(PosicionDeLado(s), "V") << s;
    for (int s : {2, 4, 6, 9, 10, 13, 0})
        EXPECT_EQ(PosicionDeLado(s), "H") << s;
}

// Units per window with up to three decimals (exactly three when not
// whole), then the windows and the total with up to two; one window shows
// the units alone.
TEST(HojaTallerComponentes, TextoDeLaCantidad)
{
    const struct {
        int Ventanas;
        double Unidades;
        const char* Texto;
    } casos[] = {
        {4, 2, "2*4=8"},       {1, 1.5, "1,500"},           {1, 0, "0"},
        {0, 3, "3*0=0"},       {3, 2.4, "2,400*3=7,20"},    {1200, 1, "1*1.200=1.200"},
        {2, 0.125, "0,125*2=0,25"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoCantidad(c.Ventanas, c.Unidades), QString::fromUtf8(c.Texto)) << c.Texto;
}

// A structure's sides and its stored cut list, as a calculated structure
// holds them.
struct Lado {
    int S;
    const char* Codigo;
    TDatosPerfil_Corte CorteI, CorteD;
    int Medida;
    bool InversoI = false, InversoD = false;
};

std::unique_ptr<TEstructura> estructura(const std::vector<Lado>& Lados, const std::vector<TEstructuraDesPerfil>& Cortes)
{
    auto e = std::make_unique<TEstructura>();
    for (const Lado& l : Lados) {
        const int i = e->Perfiles1().Add(1, 0, l.S, QLatin1String(l.Codigo), dpuPriCerco, QString(), l.CorteI, l.CorteD,
                                         l.InversoI, l.InversoD, dptaNormal, false, false);
        e->Perfiles1().Items(i)->CalcMedMedida = l.Medida;
    }
    for (const TEstructuraDesPerfil& p : Cortes)
        e->DesPerfiles().Add(p, false);
    return e;
}

// The components of a line as "code finish windows×units length/height
// position cuts pack".
QStringList resumen(const TItemLinea& l)
{
    QStringList r;
    for (const TItemComponente& c : l.Componentes)
        r << QStringLiteral("%1 %2 %3x%4 %5/%6 %7 %8 %9")
                 .arg(c.Codigo, c.Acabado)
                 .arg(c.Ventanas)
                 .arg(c.Unidades)
                 .arg(c.Largo)
                 .arg(c.Alto)
                 .arg(c.Posicion.isEmpty() ? QStringLiteral("-") : c.Posicion)
                 .arg(c.Cortes)
                 .arg(c.Pack)
                 .trimmed();
    return r;
}

TOpcionesComponentes opciones(bool Desglosar = false)
{
    TOpcionesComponentes o;
    o.QueElementos = talvex::DiarioPresupuestos_Impreso::TodosLosElementos();
    o.DesglosarOfertas = Desglosar;
    return o;
}

int entrada(TListaLineas& l, const QString& Linea, std::unique_ptr<TEstructura> e = {})
{
    TItemLinea x;
    x.Linea = Linea;
    x.Tipo = dtlNormal;
    x.Estructura = std::move(e);
    return l.ListaLineas_Add(std::move(x));
}

// A frame of 1000 x 700 in 2 windows: the pieces of 1000 stand on the
// vertical sides 1 and 3, those of 700 on 2 and 4.  The cut list holds one
// piece of 1000 only (the second side finds its line used up and adds
// nothing), three of 700 (the third, no side's, is listed without a
// position) and a transom of 500 that no side names.
TEST(HojaTallerComponentes, PiezasColocadasEnLosLadosYLasQueSobran)
{
    TDatos_Ofertas ofertas;
    TListaLineas lista(opciones(), ofertas);
    auto e = estructura({{1, "PR60-M", dpc45, dpc45, 1000},
                         {2, "PR60-M", dpc45, dpc45, 700},
                         {3, "PR60-M", dpc45, dpc45, 1000},
                         {4, "PR60-M", dpc45, dpc45, 700}},
                        {Perfil("PR60-M", dpc45, dpc45, 1000, 1), Perfil("PR60-M", dpc45, dpc45, 700, 3),
                         Perfil("PR60-T", dpc90, dpc90, 500, 1)});
    const int i = entrada(lista, "0001", std::move(e));
    lista.AddEstructura(i, 2);
    // Both 45º: picture 3; square: picture 0.  The pieces of one kind and
    // side merge (2 on the horizontal sides); the rest follow in the cut
    // list's order (code, cuts, length).
    EXPECT_EQ(resumen(lista.Lineas()[0]), QStringList({
                                              "PR60-M BL 2x1 1000/0 V 3",
                                              "PR60-M BL 2x2 700/0 H 3",
                                              "PR60-M BL 2x1 700/0 - 3",
                                              "PR60-T BL 2x1 500/0 - 0",
                                          }));
    // The structure's cut list gave up the pieces placed (in memory only).
    QStringList quedan;
    for (const TEstructuraDesPerfil& p : lista.Lineas()[0].Estructura->DesPerfiles().Lista())
        quedan << QStringLiteral("%1 %2 %3").arg(p.Codigo).arg(p.Medida).arg(p.Cantidad);
    EXPECT_EQ(quedan, QStringList({"PR60-M 700 1", "PR60-M 1000 0", "PR60-T 500 1"}));
}

// A side's reversed left end makes its 45º cut 135º, on the primary
// profile and on the secondary ones along it (which take the primary's
// flags): they match cut-list lines of 135º/45º (picture 8).  A secondary
// piece whose cuts the cut list does not hold is not placed, and the cut
// list's own line is listed without a position.
TEST(HojaTallerComponentes, ExtremosInversosYPerfilesSecundarios)
{
    TDatos_Ofertas ofertas;
    TListaLineas lista(opciones(), ofertas);
    auto e = estructura({{2, "PR60-H", dpc45, dpc45, 800, true, false}},
                        {Perfil("PR60-H", dpc135, dpc45, 800, 1), Perfil("PR60-J", dpc135, dpc45, 760, 1),
                         Perfil("PR60-TJ", dpc45, dpc45, 820, 1)});
    TEstructuraPerfiles2& sec = e->Perfiles2();
    const int j = sec.Add(1, 0, 2, "PR60-J", dpuSecTapajuntas, QString(), dpc45, dpc45, dptaNormal, false, false);
    sec.Items(j)->CalcMedMedida = 760;
    const int t = sec.Add(1, 0, 2, "PR60-TJ", dpuSecTapajuntas, QString(), dpc45, dpc45, dptaNormal, false, false);
    sec.Items(t)->CalcMedMedida = 820;
    const int i = entrada(lista, "0001", std::move(e));
    lista.AddEstructura(i, 1);
    // The cover strip's side piece reads 135º/45º (reversed like its
    // primary); the cut list holds it as 45º/45º: no match.
    EXPECT_EQ(resumen(lista.Lineas()[0]), QStringList({
                                              "PR60-H BL 1x1 800/0 H 8",
                                              "PR60-J BL 1x1 760/0 H 8",
                                              "PR60-TJ BL 1x1 820/0 - 3",
                                          }));
}

// The Part's example: 5 units per window in 3 windows against a pack offer
// holding 7 units: 7 go to the pack ("(*)", 3 windows × 2 and 1 × 1), the
// other 8 stay plain (3 × 2 and 1 × 2).  Without the split the offer is
// untouched and the accessory prints whole.
TEST(HojaTallerComponentes, AccesoriosRepartidosContraLaOferta)
{
    for (const bool desglosar : {true, false}) {
        SCOPED_TRACE(desglosar);
        TDatos_Ofertas ofertas;
        ofertas.Items_Add(Oferta("PACK-BIS", "BL", 1, 25, "BIS-PR", 7, 3));
        TListaLineas lista(opciones(desglosar), ofertas);
        const int i = entrada(lista, "0001");
        lista.Componentes_AddAccesorio(i, "BIS-PR", "BL", 3, 5);
        if (desglosar) {
            EXPECT_EQ(resumen(lista.Lineas()[0]), QStringList({
                                                      "PACK-BIS(*) BL 3x2 0/0 - -1 7xBIS-PR",
                                                      "PACK-BIS(*) BL 1x1 0/0 - -1 7xBIS-PR",
                                                      "BIS-PR BL 3x2 0/0 - -1",
                                                      "BIS-PR BL 1x2 0/0 - -1",
                                                  }));
            EXPECT_TRUE(lista.HayDesgloseOfe());
            EXPECT_EQ(ofertas.Items_Get(0)->ComponenteUnidadesTot, 0);
        } else {
            EXPECT_EQ(resumen(lista.Lineas()[0]), QStringList({"BIS-PR BL 3x5 0/0 - -1"}));
            EXPECT_FALSE(lista.HayDesgloseOfe());
            EXPECT_EQ(ofertas.Items_Get(0)->ComponenteUnidadesTot, 7);
        }
    }
}

// A pack part that divides by the windows is one component; only the
// first offer of the code and finish is looked at, and one used up ends
// the search; another finish is another offer.
TEST(HojaTallerComponentes, PrimeraOfertaDelCodigoYAcabado)
{
    TDatos_Ofertas ofertas;
    ofertas.Items_Add(Oferta("PACK-A", "BL", 3, 25, "BIS-PR", 4, 3));   // 12 units
    ofertas.Items_Add(Oferta("PACK-B", "BL", 1, 25, "BIS-PR", 10, 3));  // never reached
    ofertas.Items_Add(Oferta("PACK-C", "NG", 1, 25, "BIS-PR", 10, 3));
    TListaLineas lista(opciones(true), ofertas);
    const int i = entrada(lista, "0001");
    lista.Componentes_AddAccesorio(i, "BIS-PR", "BL", 3, 4);   // the 12 exactly
    lista.Componentes_AddAccesorio(i, "BIS-PR", "BL", 2, 1);   // PACK-A has none left
    lista.Componentes_AddAccesorio(i, "BIS-PR", "NG", 2, 2.5); // 5 of PACK-C
    EXPECT_EQ(resumen(lista.Lineas()[0]), QStringList({
                                              "PACK-A(*) BL 3x4 0/0 - -1 4xBIS-PR",
                                              "BIS-PR BL 2x1 0/0 - -1",
                                              "PACK-C(*) NG 2x2.5 0/0 - -1 10xBIS-PR",
                                          }));
    EXPECT_EQ(ofertas.Items_Get(1)->ComponenteUnidadesTot, 10);
    EXPECT_EQ(ofertas.Items_Get(2)->ComponenteUnidadesTot, 5);
    // A fraction is never taken from a pack: 2 × 0,75 = 1,5 takes 1.
    TDatos_Ofertas otra;
    otra.Items_Add(Oferta("PACK-J", "BL", 1, 9, "JUN-INT", 10, 1));
    TListaLineas l2(opciones(true), otra);
    const int k = entrada(l2, "0001");
    l2.Componentes_AddAccesorio(k, "JUN-INT", "BL", 2, 0.75);
    EXPECT_EQ(resumen(l2.Lineas()[0]), QStringList({"PACK-J(*) BL 1x1 0/0 - -1 10xJUN-INT", "JUN-INT BL 1x0.5 0/0 - -1"}));
}

// Equal in every field but the units: one component whose units add up;
// a different position, number of windows or cut picture is another; the
// same piece in another line stays apart; an entry out of range is
// ignored; a line already listed keeps its entry.
TEST(HojaTallerComponentes, ReglasDeFusion)
{
    TDatos_Ofertas ofertas;
    TListaLineas lista(opciones(), ofertas);
    const int a = entrada(lista, "0001");
    const int b = entrada(lista, "0002");
    EXPECT_EQ(entrada(lista, "0001"), a);
    ASSERT_EQ(lista.Lineas().size(), 2u);
    TItemComponente c;
    c.Caso = "1";
    c.TipoArt = "PER";
    c.Codigo = "PR60-M";
    c.Acabado = "BL";
    c.Ventanas = 2;
    c.Unidades = 1;
    c.Largo = 1000;
    c.Cortes = 3;
    c.Posicion = "V";
    lista.Componentes_Add(a, c);
    lista.Componentes_Add(a, c);
    lista.Componentes_Add(b, c);
    TItemComponente otro = c;
    otro.Posicion = "H";
    lista.Componentes_Add(a, otro);
    otro = c;
    otro.Ventanas = 1;
    lista.Componentes_Add(a, otro);
    otro = c;
    otro.Cortes = 0;
    lista.Componentes_Add(a, otro);
    otro = c;
    otro.Unidades = 0.5;
    lista.Componentes_Add(a, otro);
    lista.Componentes_Add(-1, c);
    lista.Componentes_Add(2, c);
    EXPECT_EQ(resumen(lista.Lineas()[0]), QStringList({
                                              "PR60-M BL 2x2.5 1000/0 V 3",
                                              "PR60-M BL 2x1 1000/0 H 3",
                                              "PR60-M BL 1x1 1000/0 V 3",
                                              "PR60-M BL 2x1 1000/0 V 0",
                                          }));
    EXPECT_EQ(resumen(lista.Lineas()[1]), QStringList({"PR60-M BL 2x1 1000/0 V 3"}));
}

// The rest of a structure: glass with its glazing bars, panels and boxes,
// each kind only when chosen.
TEST(HojaTallerComponentes, VidriosPanelesYCajones)
{
    for (const bool todos : {true, false}) {
        TDatos_Ofertas ofertas;
        TOpcionesComponentes o = opciones();
        if (!todos) {
            o.QueElementos.Clear();
            o.QueElementos.Include(deqe_Paneles);
        }
        TListaLineas lista(o, ofertas);
        auto e = std::make_unique<TEstructura>();
        e->DesPaneles().Add(Vidrio("4-16-4", 536, 1080, 2, 0, "BARRO", 1, 2), false);
        e->DesPaneles().Add(Vidrio("PAN24", 400, 300, 1, 0, QString(), 0, 0, dedp_Panel), false);
        e->DesCajones().Add(Cajon("CAJ180", 1230, 180, 1), false);
        e->DesAccesorios().Add(Accesorio("BIS-PR", 2), false);
        const int i = entrada(lista, "0003", std::move(e));
        lista.AddEstructura(i, 3);
        QStringList r;
        for (const TItemComponente& c : lista.Lineas()[0].Componentes)
            r << QStringLiteral("%1 %2 %3 %4x%5 %6/%7 %8 %9 %10h %11v")
                     .arg(c.Caso, c.TipoArt, c.Codigo)
                     .arg(c.Ventanas)
                     .arg(c.Unidades)
                     .arg(c.Largo)
                     .arg(c.Alto)
                     .arg(c.BarCodigo, c.BarAcabado)
                     .arg(c.BarHor)
                     .arg(c.BarVer);
        if (todos)
            EXPECT_EQ(r, QStringList({"2 ACC BIS-PR 3x2 0/0   0h 0v", "3 VID 4-16-4 3x2 536/1080 BARRO BL 1h 2v",
                                      "3 PAN PAN24 3x1 400/300   0h 0v", "4 CAJ CAJ180 3x1 1230/180   0h 0v"}));
        else
            EXPECT_EQ(r, QStringList({"3 PAN PAN24 3x1 400/300   0h 0v"}));
    }
}

// Extra materials by kind: measures from metres to millimetres (halves to
// even), square ends on a profile, accessories through the split, glass
// without finish, boxes without measures; kinds not chosen left out.
TEST(HojaTallerComponentes, MaterialesExtra)
{
    CarpetaPrograma p;   // the extras are priced from the demo catalogue
    CabeceraInterna d;
    LineaInterna l;
    l.Tipo = dtlMateriales;
    l.Extras = {{dmetPerfil, "PR60-J", 3, 2.5},         {dmetVidrio, "4-16-4", 1, 0.0625, 0.1875},
                {dmetAccesorio, "JUN-INT", 2, 1.5},      {dmetPanel, "PAN24", 1, 0.4, 0.3},
                {dmetCajon, "CAJ180", 1, 1.2, 0.18},     {dmetMaterialLibre, "LIBRE", 2, 0.5}};
    GuardaDocumento(p, d, {l});
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(dd_Presupuestos);
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"),
                                            Global::Diario_ClaveLinea(d.Numero, 0, 1, dd_Presupuestos)));
    TDatos_MaterialesExtra extras;
    talvex::DiarioPresupuestos_Impreso_Materiales::LeeExtras(lin, extras);
    ASSERT_EQ(extras.Items_Count(), 6);
    for (const bool todos : {true, false}) {
        TDatos_Ofertas ofertas;
        TOpcionesComponentes o = opciones();
        if (!todos)
            o.QueElementos.Exclude(deqe_Perfiles);
        TListaLineas lista(o, ofertas);
        const int i = entrada(lista, "0001");
        lista.AddExtras(i, extras, 2);
        QStringList r;
        for (const TItemComponente& c : lista.Lineas()[0].Componentes)
            r << QStringLiteral("%1 %2 %3 [%4] %5x%6 %7/%8 %9")
                     .arg(c.Caso, c.TipoArt, c.Codigo, c.Acabado)
                     .arg(c.Ventanas)
                     .arg(c.Unidades)
                     .arg(c.Largo)
                     .arg(c.Alto)
                     .arg(c.Cortes);
        QStringList esperado = {"1 PER PR60-J [BL] 2x3 2500/0 0",    "3 VID 4-16-4 [] 2x1 62/188 -1",
                                "2 ACC JUN-INT [BL] 2x2 0/0 -1",     "3 PAN PAN24 [BL] 2x1 400/300 -1",
                                "4 CAJ CAJ180 [] 2x1 0/0 -1",        "5 MAT LIBRE [BL] 2x2 500/0 -1"};
        if (!todos)
            esperado.removeFirst();
        EXPECT_EQ(r, esperado) << r.join("\n").toStdString();
    }
}

// What the lines left of the offers, in packs, under "ZZZZ" (kind 0,
// quantity 1) made once; an offer used up or of packs without units is
// left out; without accessories chosen, nothing.
TEST(HojaTallerComponentes, OfertasSobrantes)
{
    TDatos_Ofertas ofertas;
    ofertas.Items_Add(Oferta("PACK-BIS", "BL", 3, 20, "BIS-PR", 4, 3));   // 12 units
    ofertas.Items_Add(Oferta("PACK-ESC", "BL", 2, 9, "ESC-H", 10, 0.7));  // 20 units
    // A damaged offer: units left, none in a pack.
    TDatos_Ofertas_Item& cero = *ofertas.Items_Get(ofertas.Items_Add(Oferta("PACK-CERO", "BL", 5, 10, "MAN-PR", 2, 12)));
    cero.ComponenteUnidades = 0;
    cero.ComponenteUnidadesTot = 10;
    TListaLineas lista(opciones(true), ofertas);
    const int i = entrada(lista, "0001");
    lista.Componentes_AddAccesorio(i, "BIS-PR", "BL", 2, 5);    // 10 of 12: half a pack left
    lista.Componentes_AddAccesorio(i, "ESC-H", "BL", 1, 20);    // all 20
    lista.AddOfertasSobrantes();
    ASSERT_EQ(lista.Lineas().size(), 2u);
    const TItemLinea& z = lista.Lineas()[1];
    EXPECT_EQ(z.Linea, "ZZZZ");
    EXPECT_EQ(z.Tipo, dtlUnknow);
    EXPECT_EQ(z.Cantidad, 1);
    EXPECT_FALSE(z.Estructura);
    EXPECT_EQ(resumen(z), QStringList({"PACK-BIS BL 1x0.5 0/0 - -1 4xBIS-PR"}));
    EXPECT_EQ(z.Componentes[0].Caso, "6");
    EXPECT_EQ(z.Componentes[0].TipoArt, "ACC");

    // Without the split every offer is whole: 3 packs and 2 packs.
    TDatos_Ofertas todas;
    todas.Items_Add(Oferta("PACK-BIS", "BL", 3, 20, "BIS-PR", 4, 3));
    todas.Items_Add(Oferta("PACK-ESC", "BL", 2, 9, "ESC-H", 10, 0.7));
    TListaLineas entera(opciones(false), todas);
    entera.AddOfertasSobrantes();
    ASSERT_EQ(entera.Lineas().size(), 1u);
    EXPECT_EQ(resumen(entera.Lineas()[0]),
              QStringList({"PACK-BIS BL 1x3 0/0 - -1 4xBIS-PR", "PACK-ESC BL 1x2 0/0 - -1 10xESC-H"}));
    TOpcionesComponentes sinAccesorios = opciones(false);
    sinAccesorios.QueElementos.Exclude(deqe_Accesorios);
    TListaLineas nada(sinAccesorios, todas);
    nada.AddOfertasSobrantes();
    EXPECT_TRUE(nada.Lineas().empty());
}

} // namespace
