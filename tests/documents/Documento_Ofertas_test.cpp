// Accessory offers: needs collected from structures and extra materials,
// the choice of pack or unit substitute against the accessory masters, the
// saving total, and the stored forms with the old record's pack migration.
#include "documents/Documento_Ofertas.h"

#include "../catalogue/CatalogueTestSupport.h"
#include "../catalogue/CosteArticuloTestSupport.h"
#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"
#include "documents/Documento_Materiales.h"
#include "foundation/formatos/FileBinary.h"
#include "platform/base/Guard.h"
#include "structure/Estructura.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace talvex;
using namespace talvex::Datos;

namespace ofertastest {

// One item of the old binary record. The tests fill it by position, so the order of the fields
// matters, and fields left out keep these defaults: a plain {} stands for 2 packs at 10, each
// covering 6 accessories that cost 2 apiece.
struct OfertaAntigua {
    QString pack = "PK";
    QString acabado = "RAL";
    qint32 packUds = 2;
    double packCoste = 10;
    QString componente = "ACC";
    qint32 compUds = 6;
    double compCoste = 2;
};

// Test-only writer of the old binary record (version 1).
QByteArray BinarioOfertas(int version, double total, const std::vector<OfertaAntigua>& items)
{
    // The version and the total are written as given, not checked or derived from the items. That
    // lets a test build a record with a wrong version, or with a total the items don't add up to,
    // and see what the reader does with it.
    TFileBinary b;
    b.SetCharFormat(fcf_Ansi8);
    // The nine letters of the mark go out raw, without the terminating zero of the literal.
    b.Write_Buffer("TALVEXOfe", 9);
    b.Write_Shortint(qint8(version));
    b.Write_Longint(qint32(items.size()));
    b.Write_Double(total);
    for (const OfertaAntigua& o : items) {
        b.Write_String(o.pack);
        b.Write_String(o.acabado);
        b.Write_Longint(o.packUds);
        b.Write_Double(o.packCoste);
        // From here the regrouping, the supplier, its cost and its two discounts are fixed or
        // repeated values. The supplier's cost copies the pack cost, so a bad pack cost lands in
        // both places. The fields follow the same order as the attributes in XmlReaderRules.
        b.Write_String("RG");
        b.Write_String("PROV1");
        b.Write_Double(o.packCoste);
        b.Write_Double(0);
        b.Write_Double(0);
        b.Write_String(o.componente);
        b.Write_Longint(o.compUds);
        b.Write_Double(o.compCoste);
    }
    return b.Bytes();
}

// Loads through a blob field, the one entry point for both stored forms, so the same helper serves
// the XML and the old binary tests. The result tells whether the bytes were accepted.
bool LeeOfertas(TDatos_Ofertas& o, const QByteArray& bytes)
{
    catalogotest::BlobRecord r;
    r.Pon(bytes);
    return o.LoadFrom_BlobField(r.Blob());
}

// Saves through a blob field and hands back the raw bytes, so two saves can be compared. EXPECT is
// used because ASSERT needs a function returning void; after a failed save the bytes are still
// returned and the test goes on.
QByteArray GuardaOfertas(const TDatos_Ofertas& o)
{
    catalogotest::BlobRecord r;
    EXPECT_TRUE(r.Guarda([&](db::TField* f) { return o.SaveTo_BlobField(f); }));
    return r.Bytes();
}

// Replaces the retired pack list while alive.
class PacksRetiradosDePrueba {
public:
    // The list is shared by the whole program and reached by reference. The member initialiser
    // copies it before the body overwrites it; taking the copy later would save the test's own
    // list.
    explicit PacksRetiradosDePrueba(std::vector<TDatos_Ofertas_PackRetirado> lista)
        : FAnterior(TDatos_Ofertas::PacksRetirados())
    {
        TDatos_Ofertas::PacksRetirados() = std::move(lista);
    }
    // Restoring in the destructor also covers a test left early by a failed ASSERT, so later tests
    // see the program's own list again.
    ~PacksRetiradosDePrueba() { TDatos_Ofertas::PacksRetirados() = FAnterior; }

private:
    std::vector<TDatos_Ofertas_PackRetirado> FAnterior;
};

// Adds an accessory in RAL that already carries its cost: 2.5 with discounts of 20 and 0, which is
// 2 per unit.
void AnyadeAccesorioCosteado(TEstructura& e, const QString& codigo, double unidades)
{
    e.DesAccesorios().Add(codigo, false, false, unidades, "RAL", QString(), QString(), "PROV1", 2.5, 20, 0, false);
}

} // namespace ofertastest

using namespace ofertastest;

TEST(DatosOfertas, NeedsFromStructuresMergeByCodeAndFinish)
{
    TEstructura e;
    AnyadeAccesorioCosteado(e, " BIS ", 4);
    TDatos_Ofertas o;
    // The structure already holds a costed accessory, but without CalcPresupOk it is passed over.
    // The same call counts once the flag is set below.
    o.AddItemsFrom_Estructura(&e, 2); // not costed yet: nothing
    EXPECT_EQ(o.TmpItems_Count(), 0);
    e.CalculadosEscribe().CalcPresupOk = true;
    o.AddItemsFrom_Estructura(&e, 2);
    o.AddItemsFrom_Estructura(&e, 3);
    // A null structure is accepted and adds nothing. The two calls before it leave one need of 4 ×
    // 2 + 4 × 3 = 20 units, under the code trimmed of its spaces.
    o.AddItemsFrom_Estructura(nullptr, 3);
    ASSERT_EQ(o.TmpItems_Count(), 1);
    EXPECT_EQ(o.TmpItems_Get(0)->Codigo, "BIS");
    EXPECT_EQ(o.TmpItems_Get(0)->Acabado, "RAL");
    EXPECT_EQ(o.TmpItems_Get(0)->Unidades, 20);
    EXPECT_DOUBLE_EQ(o.TmpItems_Get(0)->CosteUd, 2); // 2.5 less 20 %

    // Units are rounded halves to even before multiplying.
    TEstructura h;
    // The pair pins the rounding rule: 2.5 gives 2 and 3.5 gives 4. Rounding halves up would give
    // 3 and 4, and rounding them down 2 and 3, so neither value would be enough alone.
    AnyadeAccesorioCosteado(h, "HALF", 2.5);
    AnyadeAccesorioCosteado(h, "AAA", 3.5);
    h.CalculadosEscribe().CalcPresupOk = true;
    o.AddItemsFrom_Estructura(&h, 1);
    ASSERT_EQ(o.TmpItems_Count(), 3);
    // Needs are kept in order of code, not of arrival: AAA comes in last and stands first, with
    // BIS between it and HALF.
    EXPECT_EQ(o.TmpItems_Get(0)->Codigo, "AAA");
    EXPECT_EQ(o.TmpItems_Get(0)->Unidades, 4);
    EXPECT_EQ(o.TmpItems_Get(2)->Codigo, "HALF");
    EXPECT_EQ(o.TmpItems_Get(2)->Unidades, 2);

    // Another finish is another need; the first unit cost collected stays.
    o.AddNecesidad("BIS", "BLAN", 1, 9);
    o.AddNecesidad("BIS", "RAL", 1, 9);
    // The order is now AAA, BIS in BLAN, BIS in RAL, HALF, since the finish sorts within the code.
    // The RAL need grows from 20 to 21 units and ignores the new cost of 9.
    EXPECT_EQ(o.TmpItems_Count(), 4);
    EXPECT_EQ(o.TmpItems_Get(1)->Acabado, "BLAN");
    EXPECT_EQ(o.TmpItems_Get(2)->Unidades, 21);
    EXPECT_DOUBLE_EQ(o.TmpItems_Get(2)->CosteUd, 2);
}

TEST(DatosOfertas, NeedsFromCalculatedExtraMaterialsOnly)
{
    TDatos_MaterialesExtra m;
    m.Items_Add(1, dmetAccesorio, true, "BIS", dptaUnknow, 3, 7, 0);
    // A profile in the same list, calculated along with the accessory, must not turn into a need:
    // only accessories can have an offer.
    m.Items_Add(2, dmetPerfil, false, "P1", dptaNormal, 3, 2, 0);
    TDatos_Ofertas o;
    o.AddItemsFrom_MaterialesExtra(&m, 2); // not calculated
    EXPECT_EQ(o.TmpItems_Count(), 0);
    Datos_Estructura_CalcCosteArticulo::TListasCoste l;
    // Calc gets no real inputs here; it runs so that the list counts as calculated. The finish,
    // cost and discount the need should take are then put in by hand.
    m.Calc({}, nullptr, l);
    m.Items_Get(0)->CalcAcabado = "RAL";
    m.Items_Get(0)->CalcCoste = 4;
    m.Items_Get(0)->CalcDto1 = 50;
    o.AddItemsFrom_MaterialesExtra(&m, 2);
    ASSERT_EQ(o.TmpItems_Count(), 1);
    // 3 units × 2 = 6, and a cost of 4 less 50 % leaves 2.
    EXPECT_EQ(o.TmpItems_Get(0)->Unidades, 6); // the measure is not used
    EXPECT_DOUBLE_EQ(o.TmpItems_Get(0)->CosteUd, 2);
}

TEST(DatosOfertas, OffersSortAndAddUpTheSaving)
{
    TDatos_Ofertas o;
    // Builds an offer without ComponenteUnidadesTot, which Items_Add has to work out. The supplier
    // field serves as a label, so the final order can be read back as the order of insertion.
    const auto oferta = [](const QString& pack, const QString& acabado, int uds, double coste, int comp,
                           double compCoste, const QString& marca) {
        TDatos_Ofertas_Item i;
        i.PackCodigo = pack;
        i.PackAcabado = acabado;
        i.PackUnidades = uds;
        i.PackCosteUd = coste;
        i.ComponenteUnidades = comp;
        i.ComponenteCosteUd = compCoste;
        i.PackProveedor = marca;
        return i;
    };
    o.Items_Add(oferta(" B ", "RAL", 3, 10, 6, 2, "1"));  // 3 × 10 − 18 × 2 = −6
    o.Items_Add(oferta("A", "RAL", 1, 1, 1, 1.5, "2"));   // −0.5
    o.Items_Add(oferta("A", "BLAN", 1, 1, 1, 1, "3"));    // 0
    o.Items_Add(oferta("B", "RAL", 1, 5, 2, 2, "4"));     // +1, after the equal one
    o.Items_Add(oferta("a", "RAL", 1, 1, 1, 1, "5"));     // case-sensitive: after B
    std::vector<QString> orden;
    for (int i = 0; i < o.Items_Count(); ++i)
        orden.push_back(o.Items_Get(i)->PackProveedor);
    // Sorted by pack code and then finish: A in BLAN, A in RAL, the two B in RAL, then a. Equal
    // keys keep their order of arrival, which is why 1 stands before 4.
    EXPECT_EQ(orden, (std::vector<QString>{"3", "2", "1", "4", "5"}));
    EXPECT_EQ(o.Items_Get(2)->PackCodigo, "B");
    // 3 packs × 6 accessories. The code is compared trimmed too, so " B " and "B" fall together.
    EXPECT_EQ(o.Items_Get(2)->ComponenteUnidadesTot, 18);
    EXPECT_DOUBLE_EQ(o.CosteAhorroTotal(), -6 - 0.5 + 0 + 1 + 0);
    o.Clear();
    EXPECT_EQ(o.Items_Count(), 0);
    // Clear must reset the running total along with the items, or the next offers would add to an
    // old saving.
    EXPECT_EQ(o.CosteAhorroTotal(), 0);
}

// A catalogue where BIS has three substitutes: BIS6, a pack of 6; BISU1, a unit substitute from 3
// units; and BISU2, another from 5. All three have a price in RAL, but only BISU1 has one in BLAN.
// The cases below play the amount needed against these limits.
class OfertasCalc : public ::testing::Test {
protected:
    void SetUp() override
    {
        using costetest::Catalogo;
        auto& d = *C.D;
        // These discounts reach an offer only where the price row has HAYDTO set, which here is
        // BISU2 alone.
        Catalogo::Alta(d.Proveedo, {{"CODIGO", "PROV1"}, {"PORDTO1", 10}, {"PORDTO2", 5}});
        Catalogo::Alta(d.Accesori, {{"CODIGO", "BIS"}, {"OFERTPACOD", "BIS6"}, {"OFERTPAUDS", 6},
                                    {"OFERTUDCO1", "BISU1"}, {"OFERTUDUD1", 3}, {"OFERTUDCO2", "BISU2"},
                                    {"OFERTUDUD2", 5}});
        Catalogo::Alta(d.Accesori, {{"CODIGO", "BIS6"}, {"PROVEEDOR", "PROV1"}, {"REAGRUPAMI", "RP"}});
        Catalogo::Alta(d.Accesor2, {{"CODIGO", "BIS6"}, {"ACABADO", "RAL"}, {"COSTE", 10.0}, {"HAYDTO", false}});
        Catalogo::Alta(d.Accesori, {{"CODIGO", "BISU2"}, {"PROVEEDOR", "PROV1"}, {"REAGRUPAMI", "R2"}});
        Catalogo::Alta(d.Accesor2, {{"CODIGO", "BISU2"}, {"ACABADO", "RAL"}, {"COSTE", 1.5}, {"HAYDTO", true}});
        Catalogo::Alta(d.Accesori, {{"CODIGO", "BISU1"}, {"PROVEEDOR", "PROV1"}});
        Catalogo::Alta(d.Accesor2, {{"CODIGO", "BISU1"}, {"ACABADO", "RAL"}, {"COSTE", 1.9}, {"HAYDTO", false}});
        Catalogo::Alta(d.Accesor2, {{"CODIGO", "BISU1"}, {"ACABADO", "BLAN"}, {"COSTE", 1.8}, {"HAYDTO", false}});
        // A pack named but missing from the master.
        Catalogo::Alta(d.Accesori, {{"CODIGO", "SOLO"}, {"OFERTPACOD", "FALTA"}, {"OFERTPAUDS", 2}});
    }
    costetest::Catalogo C;
};

// The pack is tried first, then the second substitute, then the first. A candidate drops out when
// the need is below its units or it has no price in the wanted finish. So 5 units miss the pack of
// 6 but reach BISU2, while 20 units in BLAN fall through to BISU1.
TEST_F(OfertasCalc, ChoosesPackThenSecondThenFirstSubstitute)
{
    struct Caso {
        const char* nombre;
        QString codigo, acabado;
        int unidades;
        QString pack; // empty: no offer
        int packUds, compUds;
        double coste, dto1, dto2;
    };
    const Caso casos[] = {
        {"20 in packs of 6: 3 packs, 2 bought singly", "BIS", "RAL", 20, "BIS6", 3, 6, 10, 0, 0},
        {"exactly one pack", "BIS", "RAL", 6, "BIS6", 1, 6, 10, 0, 0},
        {"5 reach the second substitute, with the supplier's discounts", "BIS", "RAL", 5, "BISU2", 5, 1, 1.5, 10,
         5},
        {"4 reach only the first", "BIS", "RAL", 4, "BISU1", 4, 1, 1.9, 0, 0},
        {"no pack or second price in BLAN: the first", "BIS", "BLAN", 20, "BISU1", 20, 1, 1.8, 0, 0},
        {"2 reach nothing", "BIS", "RAL", 2, "", 0, 0, 0, 0, 0},
        {"no price in that finish at all", "BIS", "ANOD", 50, "", 0, 0, 0, 0, 0},
        {"pack missing from the master", "SOLO", "RAL", 10, "", 0, 0, 0, 0, 0},
        {"accessory missing from the master", "NOPE", "RAL", 100, "", 0, 0, 0, 0, 0},
    };
    for (const Caso& c : casos) {
        TDatos_Ofertas o;
        // The last argument is the cost per unit of the accessory itself, which the saving is
        // measured against.
        o.AddNecesidad(c.codigo, c.acabado, c.unidades, 2);
        o.Calc(nullptr);
        if (c.pack.isEmpty()) {
            EXPECT_EQ(o.Items_Count(), 0) << c.nombre;
            continue;
        }
        ASSERT_EQ(o.Items_Count(), 1) << c.nombre;
        const TDatos_Ofertas_Item* i = o.Items_Get(0);
        EXPECT_EQ(i->PackCodigo, c.pack) << c.nombre;
        EXPECT_EQ(i->PackAcabado, c.acabado) << c.nombre;
        EXPECT_EQ(i->PackUnidades, c.packUds) << c.nombre;
        EXPECT_EQ(i->ComponenteUnidades, c.compUds) << c.nombre;
        // Only whole packs are offered: for 20 units this is 3 × 6 = 18, not 20. A unit substitute
        // counts as a pack of 1, so its total equals the units needed.
        EXPECT_EQ(i->ComponenteUnidadesTot, c.packUds * c.compUds) << c.nombre;
        EXPECT_EQ(i->ComponenteCodigo, c.codigo) << c.nombre;
        EXPECT_DOUBLE_EQ(i->PackProveedorCosteUd, c.coste) << c.nombre;
        EXPECT_DOUBLE_EQ(i->PackProveedorDto1, c.dto1) << c.nombre;
        EXPECT_DOUBLE_EQ(i->PackProveedorDto2, c.dto2) << c.nombre;
        // The discounts are applied one after the other, not added: BISU2 costs 1.5 × 0.9 × 0.95 =
        // 1.2825, where a single 15 % would give 1.275.
        EXPECT_DOUBLE_EQ(i->PackCosteUd, c.coste * (1 - c.dto1 / 100) * (1 - c.dto2 / 100)) << c.nombre;
        EXPECT_EQ(i->PackProveedor, "PROV1") << c.nombre;
    }
}

TEST_F(OfertasCalc, PackSavingTotal)
{
    TDatos_Ofertas o;
    o.AddNecesidad("BIS", "RAL", 20, 2);
    o.AddNecesidad("BIS", "BLAN", 20, 2);
    o.Calc(nullptr);
    ASSERT_EQ(o.Items_Count(), 2);
    EXPECT_EQ(o.Items_Get(0)->PackCodigo, "BIS6");
    EXPECT_EQ(o.Items_Get(0)->PackReagrupamiento, "RP");
    // Pack: 3 × 10 − 18 × 2 = −6; unit substitute in BLAN: 20 × 1.8 − 20 × 2 = −4.
    EXPECT_DOUBLE_EQ(o.CosteAhorroTotal(), -10);
    // Calc adds to what is there: the caller clears before collecting.
    o.Calc(nullptr);
    // The first Calc leaves the collected needs in place, so the second one works out two more
    // offers and adds them without merging.
    EXPECT_EQ(o.Items_Count(), 4);
}

TEST_F(OfertasCalc, SupplierConditionsAndPriceRowsWithoutDiscounts)
{
    TDatos_CondicionesProveedores cond;
    cond.Items_Add(dcptAccesorioDescuento, "PROV1", "BISU1", QString(), QString(), 30, 10);
    // The condition replaces both supplier discounts as a pair: BISU2 gets 20 and 0, and the
    // supplier's 5 does not survive as the second one.
    cond.Items_Add(dcptAccesorioDescuento, "PROV1", "BISU2", QString(), QString(), 20, 0);
    // A fixed price tied to a finish: BIS6 in RAL goes from 10 to 8. The 12 units of the last case
    // are enough for two packs.
    cond.Items_Add(dcptAccesorioImporte, "PROV1", "BIS6", QString(), "RAL", 8, 0);
    struct Caso {
        int unidades;
        QString pack;
        double coste, dto1, dto2;
    };
    // A price row without discounts keeps none, even when a condition gives
    // some; a fixed price replaces the cost.
    const Caso casos[] = {{4, "BISU1", 1.9, 0, 0}, {5, "BISU2", 1.5, 20, 0}, {12, "BIS6", 8, 0, 0}};
    for (const Caso& c : casos) {
        TDatos_Ofertas o;
        o.AddNecesidad("BIS", "RAL", c.unidades, 2);
        o.Calc(&cond);
        ASSERT_EQ(o.Items_Count(), 1) << c.unidades;
        EXPECT_EQ(o.Items_Get(0)->PackCodigo, c.pack);
        EXPECT_DOUBLE_EQ(o.Items_Get(0)->PackProveedorCosteUd, c.coste) << c.unidades;
        EXPECT_DOUBLE_EQ(o.Items_Get(0)->PackProveedorDto1, c.dto1) << c.unidades;
        EXPECT_DOUBLE_EQ(o.Items_Get(0)->PackProveedorDto2, c.dto2) << c.unidades;
    }
}

TEST_F(OfertasCalc, XmlRoundTrip)
{
    TDatos_Ofertas o;
    o.AddNecesidad("BIS", "RAL", 20, 2);
    o.AddNecesidad("BIS", "BLAN", 7, 2.125);
    // The finish is trimmed as well, so this raises the first need to 25 units, or 4 packs of 6,
    // and the result stays at two offers.
    o.AddNecesidad("BIS", "RAL ", 5, 1); // same need as the first
    o.Calc(nullptr);
    ASSERT_EQ(o.Items_Count(), 2);
    const QByteArray xml = GuardaOfertas(o);
    TDatos_Ofertas l;
    ASSERT_TRUE(LeeOfertas(l, xml));
    EXPECT_EQ(l.TmpItems_Count(), 0); // needs are never stored
    ASSERT_EQ(l.Items_Count(), 2);
    EXPECT_DOUBLE_EQ(l.CosteAhorroTotal(), o.CosteAhorroTotal());
    for (int n = 0; n < 2; ++n) {
        const auto* a = o.Items_Get(n);
        const auto* b = l.Items_Get(n);
        EXPECT_EQ(a->PackCodigo, b->PackCodigo);
        EXPECT_EQ(a->PackAcabado, b->PackAcabado);
        EXPECT_EQ(a->PackUnidades, b->PackUnidades);
        EXPECT_EQ(a->PackCosteUd, b->PackCosteUd);
        EXPECT_EQ(a->PackReagrupamiento, b->PackReagrupamiento);
        EXPECT_EQ(a->PackProveedor, b->PackProveedor);
        EXPECT_EQ(a->PackProveedorCosteUd, b->PackProveedorCosteUd);
        EXPECT_EQ(a->PackProveedorDto1, b->PackProveedorDto1);
        EXPECT_EQ(a->ComponenteCodigo, b->ComponenteCodigo);
        EXPECT_EQ(a->ComponenteUnidades, b->ComponenteUnidades);
        EXPECT_EQ(a->ComponenteUnidadesTot, b->ComponenteUnidadesTot);
        EXPECT_EQ(a->ComponenteCosteUd, b->ComponenteCosteUd);
    }
    // Saving what was loaded must give the same bytes, which also covers values not compared one
    // by one above, such as the second discount.
    EXPECT_EQ(GuardaOfertas(l), xml);
}

TEST(DatosOfertas, XmlReaderRules)
{
    // %1 is the number of packs and %2 the accessories in each; the rest of the item stays fixed.
    const QString item = QStringLiteral(
        "<Oferta0 PackCodigo=\"P\" PackAcabado=\"A\" PackUnidades=\"%1\" PackCosteUd=\"1\" PackReagrupamiento=\"\" "
        "PackProveedor=\"\" PackProveedorCosteUd=\"1\" PackProveedorDto1=\"0\" PackProveedorDto2=\"0\" "
        "ComponenteCodigo=\"C\" ComponenteUnidades=\"%2\" ComponenteCosteUd=\"1\"/>");
    // The header states a saving of -3.5 on purpose. The valid item would give 2 × 1 − 6 × 1 = −4,
    // so reading -3.5 proves that the stored total is kept and not worked out again.
    const auto doc = [](const QString& nombre, const QString& cuerpo) {
        return ("<?xml version=\"1\" encoding=\"utf-8\"?><Document NombreDocumento=\"" + nombre +
                "\" Version=\"1\"><Cabecera OfertasCount=\"1\" CosteAhorroTotal=\"-3.5\"/>" + cuerpo + "</Document>")
            .toUtf8();
    };
    struct Caso {
        const char* nombre;
        QByteArray xml;
        bool ok;
    };
    // The missing attribute is cut from a copy, because remove changes the string it is called on.
    // In the last case 100000 × 100000 is 10,000,000,000, far over the 2,147,483,647 an int can
    // hold, so the record is refused instead of wrapping round.
    const Caso casos[] = {
        {"valid", doc("TalvexOfertas", item.arg("2", "3")), true},
        {"negative values are not checked", doc("TalvexOfertas", item.arg("-2", "3")), true},
        {"other document", doc("TalvexConceptos", item.arg("2", "3")), false},
        {"missing attribute", doc("TalvexOfertas", QString(item).remove("PackProveedor=\"\" ").arg("2", "3")), false},
        {"units covered beyond an int", doc("TalvexOfertas", item.arg("100000", "100000")), false},
    };
    for (const Caso& c : casos) {
        TDatos_Ofertas o;
        EXPECT_EQ(LeeOfertas(o, c.xml), c.ok) << c.nombre;
        EXPECT_EQ(o.Items_Count(), c.ok ? 1 : 0) << c.nombre;
        EXPECT_EQ(o.CosteAhorroTotal(), c.ok ? -3.5 : 0) << c.nombre;
    }
    TDatos_Ofertas o;
    ASSERT_TRUE(LeeOfertas(o, doc("TalvexOfertas", item.arg("2", "3"))));
    // The total units are not an attribute of the item; the reader multiplies 2 × 3 itself.
    EXPECT_EQ(o.Items_Get(0)->ComponenteUnidadesTot, 6);
}

TEST(DatosOfertas, OldBinaryRecordAndPackMigration)
{
    // OLD10 has a successor and GONE has none, which gives both outcomes of the migration:
    // conversion, or the pack kept as it was with a notice.
    PacksRetiradosDePrueba retirados({{"OLD10", "NEW1"}, {"GONE", ""}});
    struct Caso {
        const char* nombre;
        OfertaAntigua antigua;
        QString pack;
        int packUds, compUds;
        double packCoste;
        bool aviso;
    };
    // A conversion turns packs into single units. For OLD10, 2 packs of 10 become 20 units of NEW1
    // with 1 accessory each, and the cost of 25 per pack becomes 2.5 per unit. The accessories
    // covered stay at 20 and the cost of the whole line at 50.
    const Caso casos[] = {
        {"current pack as stored", {"PK", "RAL", 2, 10, "ACC", 6, 2}, "PK", 2, 6, 10, false},
        {"retired pack: its successor, units and cost per accessory",
         {"OLD10", "RAL", 2, 25, "ACC", 10, 3}, "NEW1", 20, 1, 2.5, false},
        {"retired pack without components: kept, never divided by 0",
         {"OLD10", "RAL", 2, 25, "ACC", 0, 3}, "OLD10", 2, 0, 25, true},
        {"retired pack without successor: kept", {"GONE", "RAL", 2, 25, "ACC", 10, 3}, "GONE", 2, 10, 25, true},
    };
    for (const Caso& c : casos) {
        TDatos_Ofertas o;
        ASSERT_TRUE(LeeOfertas(o, BinarioOfertas(1, -7, {c.antigua}))) << c.nombre;
        ASSERT_EQ(o.Items_Count(), 1) << c.nombre;
        const TDatos_Ofertas_Item* i = o.Items_Get(0);
        EXPECT_EQ(i->PackCodigo, c.pack) << c.nombre;
        EXPECT_EQ(i->PackUnidades, c.packUds) << c.nombre;
        EXPECT_EQ(i->ComponenteUnidades, c.compUds) << c.nombre;
        EXPECT_EQ(i->ComponenteUnidadesTot, c.packUds * c.compUds) << c.nombre;
        EXPECT_DOUBLE_EQ(i->PackCosteUd, c.packCoste) << c.nombre;
        // The saving stays as stored even when the pack is converted; the items would give another
        // figure, such as 2 × 10 − 12 × 2 = −4 in the first case.
        EXPECT_EQ(o.CosteAhorroTotal(), -7) << c.nombre;
        EXPECT_EQ(o.AvisosMigracion().size(), c.aviso ? 1 : 0) << c.nombre;
        if (c.aviso) {
            // The notice has to name the pack as it was stored, so the user can find it.
            EXPECT_TRUE(o.AvisosMigracion().first().contains(c.antigua.pack)) << c.nombre;
        }
    }
    struct Malo {
        const char* nombre;
        QByteArray bytes;
    };
    // Unlike the XML reader, this one refuses negative units and costs. The last case overflows in
    // the conversion, where 100000 packs of 100000 would have to become that many single units.
    const Malo malos[] = {
        {"version 2", BinarioOfertas(2, 0, {{}})},
        {"negative pack units", BinarioOfertas(1, 0, {{"PK", "RAL", -1, 10, "ACC", 6, 2}})},
        {"negative pack cost", BinarioOfertas(1, 0, {{"PK", "RAL", 1, -10, "ACC", 6, 2}})},
        {"negative components", BinarioOfertas(1, 0, {{"PK", "RAL", 1, 10, "ACC", -6, 2}})},
        {"negative component cost", BinarioOfertas(1, 0, {{"PK", "RAL", 1, 10, "ACC", 6, -2}})},
        {"units covered beyond an int", BinarioOfertas(1, 0, {{"PK", "RAL", 100000, 10, "ACC", 100000, 2}})},
        {"retired, units beyond an int", BinarioOfertas(1, 0, {{"OLD10", "RAL", 100000, 10, "ACC", 100000, 2}})},
    };
    for (const Malo& m : malos) {
        TDatos_Ofertas o;
        // A refused record must leave the object empty: no items read before the fault, no total
        // and no notices.
        EXPECT_FALSE(LeeOfertas(o, m.bytes)) << m.nombre;
        EXPECT_EQ(o.Items_Count(), 0) << m.nombre;
        EXPECT_EQ(o.CosteAhorroTotal(), 0) << m.nombre;
        EXPECT_TRUE(o.AvisosMigracion().isEmpty()) << m.nombre;
    }
}

// Uses the program's own list instead of a replaced one, and takes its first entry so that the
// test needs no fixed codes.
TEST(DatosOfertas, TheProgramsRetiredPackMigrates)
{
    ASSERT_FALSE(TDatos_Ofertas::PacksRetirados().empty());
    const TDatos_Ofertas_PackRetirado r = TDatos_Ofertas::PacksRetirados().front();
    ASSERT_FALSE(r.Sucesor.isEmpty());
    TDatos_Ofertas o;
    ASSERT_TRUE(LeeOfertas(o, BinarioOfertas(1, 0, {{r.Retirado, "RAL", 3, 20, "ACC", 10, 1}})));
    EXPECT_EQ(o.Items_Get(0)->PackCodigo, r.Sucesor);
    // 3 packs of 10 cover 30 accessories before and after the conversion, so the check holds
    // whichever successor the list names.
    EXPECT_EQ(o.Items_Get(0)->ComponenteUnidadesTot, 30);
}

TEST(DatosOfertas, FuzzedBlobsNeverCrash)
{
    TDatos_Ofertas fuente;
    TDatos_Ofertas_Item i;
    i.PackCodigo = "PK";
    i.PackUnidades = 3;
    i.PackCosteUd = 10;
    i.ComponenteCodigo = "ACC";
    i.ComponenteUnidades = 6;
    i.ComponenteCosteUd = 2;
    fuente.Items_Add(i);
    fuente.Items_Add(i);
    PacksRetiradosDePrueba retirados({TDatos_Ofertas_PackRetirado{"OLD10", "NEW1"}});
    // One seed for each stored form. The binary one mixes a current pack with a retired one, so
    // the changed bytes also go through the migration.
    const QByteArray semillas[] = {GuardaOfertas(fuente),
                                   BinarioOfertas(1, -6, {{}, {"OLD10", "RAL", 2, 25, "ACC", 10, 3}})};
    // A fixed seed makes the generator give the same sequence on each run.
    std::mt19937 rng(105);
    for (const QByteArray& s : semillas)
        for (int n = 0; n < catalogotest::Rondas(300); ++n) {
            TDatos_Ofertas o;
            // Either answer is right, since a changed blob may still be valid. What counts is the
            // state left behind: empty after a refusal, consistent after a success.
            if (!LeeOfertas(o, catalogotest::Muta(rng, s))) {
                EXPECT_EQ(o.Items_Count(), 0);
                EXPECT_EQ(o.CosteAhorroTotal(), 0);
            } else {
                // An accepted item must keep total = packs × accessories per pack. The product is
                // taken in 64 bits, so the check itself cannot overflow and hide a wrong total.
                for (int k = 0; k < o.Items_Count(); ++k)
                    EXPECT_EQ(qint64(o.Items_Get(k)->ComponenteUnidadesTot),
                              qint64(o.Items_Get(k)->PackUnidades) * o.Items_Get(k)->ComponenteUnidades);
            }
        }
}

// An old record (version 1) whose pack cost is not a number or infinite is
// refused, and the user is told; a finite one reads and round-trips.
TEST(DatosOfertas, OldRecordWithNotANumberOrInfinityIsRefusedAndTold)
{
    struct Caso {
        const char* nombre;
        double coste;
        bool leido;
    };
    // A test for negative values alone would let both bad costs through: NaN compares false with
    // everything, and +Inf is not below zero. They need a check of their own.
    const Caso casos[] = {
        {"NaN", std::numeric_limits<double>::quiet_NaN(), false},
        {"+Inf", std::numeric_limits<double>::infinity(), false},
        {"finito", 10.0, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        OfertaAntigua a;
        a.packCoste = c.coste;
        auto avisos = std::make_shared<RecordingReporter>();
        // The reporter is global, and setReporter hands back the previous one, which is kept to be
        // put back at the end of the round.
        const auto anterior = Guard::setReporter(avisos);
        TDatos_Ofertas o;
        EXPECT_EQ(LeeOfertas(o, BinarioOfertas(1, 4, {a})), c.leido);
        // A refusal must give exactly one message, and a good record none.
        EXPECT_EQ(avisos->messages.size(), c.leido ? 0 : 1);
        if (c.leido) {
            // The record came in as old binary and goes out in the current form; loading that and
            // saving it again must not change a byte.
            const QByteArray xml = GuardaOfertas(o);
            TDatos_Ofertas otra;
            ASSERT_TRUE(LeeOfertas(otra, xml));
            EXPECT_EQ(GuardaOfertas(otra), xml);
        } else {
            EXPECT_EQ(o.Items_Count(), 0);
        }
        Guard::setReporter(anterior);
    }
}
