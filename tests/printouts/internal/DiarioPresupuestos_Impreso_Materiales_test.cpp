// The materials of the cut list and the costs by element: the pack split
// against the offers (used up in memory only), the merge of equal rows, the
// offers left over and the measures of the extra materials.
#include "InternoTestSupport.h"

#include "printouts/internal/DiarioPresupuestos_Impreso_Materiales.h"

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;
using namespace talvex::DiarioPresupuestos_Impreso_Materiales;

TOpciones opciones(bool Desglosar, bool Costes = false)
{
    TOpciones o;
    o.QueElementos = talvex::DiarioPresupuestos_Impreso::TodosLosElementos();
    o.DesglosarOfertas = Desglosar;
    o.Costes = Costes;
    return o;
}

// The rows as "code quantity cost", for short comparisons.
QStringList filas(const TListaMateriales& l)
{
    QStringList r;
    for (const TMaterial& m : l.Items())
        r << QStringLiteral("%1 %2 %3").arg(m.Codigo).arg(m.Cantidad).arg(m.Coste);
    return r;
}

// Accessories against a pack offer of BIS-PR in white: a pack of 8 at 20
// (2,50 a unit) covering 8 units, BIS-PR alone 3,22.
TEST(MaterialesOfertas, DesglosePorPack)
{
    const struct {
        const char* Caso;
        bool Desglosar;
        const char* Acabado;   // of the accessory
        double Unidades, Q;
        QStringList Filas;     // code, quantity, cost
        int Quedan;            // units the offer still covers
        bool Desglose;
    } casos[] = {
        // 10 needed, 8 left: 8 from the pack ("(*)", 2,50 each) and 2 alone.
        {"10 de 8", true, "BL", 10, 1, {"PACK-BIS(*) 8 20", "BIS-PR 2 6.44"}, 0, true},
        // 5 per window in 1 window: all from the pack, 3 left.
        {"5 de 8", true, "BL", 5, 1, {"PACK-BIS(*) 5 12.5"}, 3, true},
        // 2,5 units in 3 windows: the whole 7 from the pack, the half alone.
        {"7,5 de 8", true, "BL", 2.5, 3, {"PACK-BIS(*) 7 17.5", "BIS-PR 0.5 1.61"}, 1, true},
        // Another finish: the offer is not its.
        {"otro acabado", true, "NG", 10, 1, {"BIS-PR 10 32.2"}, 8, false},
        // Without the split, every unit alone.
        {"sin desglose", false, "BL", 10, 1, {"BIS-PR 10 32.2"}, 8, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        TDatos_Ofertas ofertas;
        ofertas.Items_Add(Oferta("PACK-BIS", "BL", 1, 20, "BIS-PR", 8, 3.22));
        TListaMateriales l(opciones(c.Desglosar), ofertas);
        l.AddAccesorio(1, "SALON", "BIS-PR", QLatin1String(c.Acabado), c.Unidades, c.Q, 3.22);
        EXPECT_EQ(filas(l), c.Filas);
        EXPECT_EQ(ofertas.Items_Get(0)->ComponenteUnidadesTot, c.Quedan);
        EXPECT_EQ(l.HayDesgloseOfe(), c.Desglose);
        if (c.Desglose) {
            const TMaterial& pack = l.Items().front();
            EXPECT_EQ(pack.Caso, "2");
            EXPECT_EQ(pack.Pack, "8xBIS-PR");
            EXPECT_EQ(pack.Acabado, "BL");
        }
    }
}

// The units are used up line after line; only the first offer of the code
// and finish is looked at, even when it has nothing left.
TEST(MaterialesOfertas, SoloLaPrimeraOfertaYSeGasta)
{
    TDatos_Ofertas ofertas;
    ofertas.Items_Add(Oferta("PACK-BIS", "BL", 1, 20, "BIS-PR", 8, 3));
    ofertas.Items_Add(Oferta("PACK-BIS2", "BL", 1, 30, "BIS-PR", 12, 3));
    TListaMateriales l(opciones(true), ofertas);
    l.AddAccesorio(1, "", "BIS-PR", "BL", 6, 1, 3);
    l.AddAccesorio(2, "", "BIS-PR", "BL", 6, 1, 3);
    l.AddAccesorio(3, "", "BIS-PR", "BL", 6, 1, 3);
    EXPECT_EQ(filas(l), QStringList({"PACK-BIS(*) 6 15", "PACK-BIS(*) 2 5", "BIS-PR 4 12", "BIS-PR 6 18"}));
    EXPECT_EQ(l.Items()[1].Linea, 2);
    EXPECT_EQ(ofertas.Items_Get(1)->ComponenteUnidadesTot, 12);
}

// What is left of the offers, as packs (with decimals) at the pack's cost,
// in group "6": under line -1 in the cut list, 0 in the costs.  An offer
// all used, or of a pack of 0 units, is not listed.
TEST(MaterialesOfertas, OfertasSobrantes)
{
    for (const bool costes : {false, true}) {
        TDatos_Ofertas ofertas;
        ofertas.Items_Add(Oferta("PACK-BIS", "BL", 3, 20, "BIS-PR", 4, 3));    // 12 units
        ofertas.Items_Add(Oferta("PACK-ESC", "BL", 2, 9, "ESC-H", 10, 0.7));   // 20 units
        ofertas.Items_Add(Oferta("PACK-CERO", "BL", 5, 10, "MAN-PR", 0, 12));  // covers nothing
        TListaMateriales l(opciones(true, costes), ofertas);
        l.AddAccesorio(1, "", "BIS-PR", "BL", 10, 1, 3);   // 10 of the 12: half a pack left
        l.AddAccesorio(1, "", "ESC-H", "BL", 20, 1, 0.7);  // all 20
        l.AddAccesorio(1, "", "MAN-PR", "BL", 2, 1, 12);   // no units in its offer
        l.AddOfertasSobrantes();
        const TMaterial& sobra = l.Items().back();
        EXPECT_EQ(sobra.Caso, "6");
        EXPECT_EQ(sobra.Codigo, "PACK-BIS");
        EXPECT_EQ(sobra.Linea, costes ? 0 : -1);
        EXPECT_DOUBLE_EQ(sobra.Cantidad, 0.5);
        EXPECT_DOUBLE_EQ(sobra.Coste, 10);
        EXPECT_EQ(sobra.Pack, "4xBIS-PR");
        int grupo6 = 0;
        for (const TMaterial& m : l.Items())
            grupo6 += m.Caso == "6";
        EXPECT_EQ(grupo6, 1);
        EXPECT_EQ(filas(l).filter("MAN-PR"), QStringList{"MAN-PR 2 24"});
    }
    // Without the split every offer is listed whole: 3 packs, 2 packs.
    TDatos_Ofertas ofertas;
    ofertas.Items_Add(Oferta("PACK-BIS", "BL", 3, 20, "BIS-PR", 4, 3));
    ofertas.Items_Add(Oferta("PACK-ESC", "BL", 2, 9, "ESC-H", 10, 0.7));
    TListaMateriales l(opciones(false), ofertas);
    l.AddAccesorio(1, "", "BIS-PR", "BL", 10, 1, 3);
    l.AddOfertasSobrantes();
    EXPECT_EQ(filas(l), QStringList({"BIS-PR 10 30", "PACK-BIS 3 60", "PACK-ESC 2 18"}));
    // Accessories not chosen: no offers either.
    TOpciones sinAccesorios = opciones(false);
    sinAccesorios.QueElementos.Exclude(deqe_Accesorios);
    TListaMateriales v(sinAccesorios, ofertas);
    v.AddOfertasSobrantes();
    EXPECT_TRUE(v.Items().empty());
}

// Rows equal in line, group, kind, code, finish, measures and glazing bars
// merge: quantities and costs add up, the first one's cut picture stays.
TEST(MaterialesLista, FilasIgualesSeSuman)
{
    TDatos_Ofertas ofertas;
    TListaMateriales l(opciones(false), ofertas);
    TMaterial a;
    a.Linea = 1;
    a.Caso = "1";
    a.TipoArt = "PER";
    a.Codigo = "PR60-M";
    a.Acabado = "BL";
    a.Largo = 1500;
    a.Cantidad = 6;
    a.Coste = 76.95;
    a.Cortes = 3;
    TMaterial b = a;
    b.Cortes = 1;
    TMaterial otraLinea = a;
    otraLinea.Linea = 2;
    TMaterial otroLargo = a;
    otroLargo.Largo = 900;
    l.Add(a);
    l.Add(b);
    l.Add(otraLinea);
    l.Add(otroLargo);
    ASSERT_EQ(l.Items().size(), 3u);
    EXPECT_DOUBLE_EQ(l.Items()[0].Cantidad, 12);
    EXPECT_DOUBLE_EQ(l.Items()[0].Coste, 153.9);
    EXPECT_EQ(l.Items()[0].Cortes, 3);
    EXPECT_EQ(l.Items()[1].Linea, 2);
    EXPECT_EQ(l.Items()[2].Largo, 900);
}

TEST(MaterialesLista, MedidasYTextos)
{
    // Metres to whole millimetres, halves to even.
    EXPECT_EQ(Milimetros(1.2), 1200);
    EXPECT_EQ(Milimetros(0.0625), 62);
    EXPECT_EQ(Milimetros(0.1875), 188);
    EXPECT_EQ(Milimetros(0), 0);
    EXPECT_DOUBLE_EQ(CosteNeto(10, 10, 5), 8.55);
    const TDatos_Ofertas_Item o = Oferta("PACK-BIS", "BL", 3, 20, "BIS-PR", 4, 3);
    EXPECT_EQ(TextoPack(o), "4xBIS-PR");
    EXPECT_DOUBLE_EQ(PacksSobrantes(Oferta("P", "BL", 3, 20, "X", 0, 3)), 0);
}

} // namespace
