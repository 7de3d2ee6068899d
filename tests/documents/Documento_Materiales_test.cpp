// Extra materials: the ordered list, pricing through the article-cost
// routines, and the stored forms (XML written, old binary records read).
#include "documents/Documento_Materiales.h"

#include "../catalogue/CatalogoTestSupport.h"
#include "../catalogue/CatalogueTestSupport.h"
#include "../catalogue/CosteArticuloTestSupport.h"
#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"
#include "documents/Datos_Optimizacion.h"
#include "foundation/formatos/FileBinary.h"
#include "platform/base/Guard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace talvex;
using namespace talvex::Datos;
using CCA_Listas = talvex::Datos_Estructura_CalcCosteArticulo::TListasCoste;

namespace materialestest {

// One item of the old binary layout with values that version 2 accepts: kind 3 reads as an
// accessory and finish kind 1 as dptaNormal. Tests change just the field they care about.
// Initialising with a single value, as in MaterialAntiguo{2}, sets only the line number.
struct MaterialAntiguo {
    int linea = 1;
    int tipo = 3; // as stored: version 1 counts from 0
    QString codigo = "ACC";
    int tipoAcabado = 1;
    int unidades = 2;
    double medida1 = 1, medida2 = 0;
    int calcUnidad = 2;
    double calcCoste = 4;
};

// Marks that no count was given and the real number of items is to be written. It cannot be -1 or
// 0, because a test writes a negative count on purpose.
constexpr qint32 kCuentaMateriales = std::numeric_limits<qint32>::min();

// Test-only writer of the old binary records (versions 1 and 2).
QByteArray BinarioMateriales(int version, bool calcOk, const std::vector<MaterialAntiguo>& items,
                             qint32 count = kCuentaMateriales)
{
    // The layout is a nine-byte tag, one byte of version, a four-byte count, seven totals as
    // doubles and the calculated flag, followed by the items. The order of these calls is the
    // format, and another test patches the first total at its byte offset, so moving a write
    // breaks both.
    TFileBinary b;
    b.SetCharFormat(fcf_Ansi8);
    b.Write_Buffer("TALVEXMat", 9);
    b.Write_Shortint(qint8(version));
    // A given count replaces the true one, which makes it possible to build a header that promises
    // more items than follow.
    b.Write_Longint(count != kCuentaMateriales ? count : qint32(items.size()));
    // Seven different totals, so a reader that mixes two of them up is noticed. They do not add up
    // either: the parts sum to 21 and the grand total says 10.
    for (double v : {10.0, 1.0, 2.0, 3.0, 4.0}) // coste, lib, per, acc, vid
        b.Write_Double(v);
    b.Write_Double(5); // pan
    b.Write_Double(6); // caj
    b.Write_Boolean(calcOk);
    for (const MaterialAntiguo& m : items) {
        b.Write_Longint(m.linea);
        b.Write_Shortint(qint8(m.tipo));
        b.Write_String(m.codigo);
        b.Write_Shortint(qint8(m.tipoAcabado));
        b.Write_Longint(m.unidades);
        b.Write_Double(m.medida1);
        b.Write_Double(m.medida2);
        // The calculated fields exist in an item only when the header flag is true. Writer and
        // reader must agree on this, or the following item would be read from the wrong position.
        if (calcOk) {
            for (const char* s : {"AC", "SUB", "RE", "PROV"})
                b.Write_String(QString::fromLatin1(s));
            b.Write_Shortint(qint8(m.calcUnidad));
            b.Write_Double(1.5);
            b.Write_Double(m.calcCoste);
            b.Write_Double(10);
            b.Write_Double(5);
        }
    }
    return b.Bytes();
}

// Goes through a blob field, as a real load does, and passes on the loader's answer: false means
// the contents were refused.
bool LeeMateriales(TDatos_MaterialesExtra& m, const QByteArray& bytes)
{
    catalogotest::BlobRecord r;
    r.Pon(bytes);
    return m.LoadFrom_BlobField(r.Blob());
}

// Expects the save to succeed and returns the stored bytes, which callers compare, search or load
// again.
QByteArray GuardaMateriales(const TDatos_MaterialesExtra& m)
{
    catalogotest::BlobRecord r;
    EXPECT_TRUE(r.Guarda([&](db::TField* f) { return m.SaveTo_BlobField(f); }));
    return r.Bytes();
}

// The same finish for the profile, accessory, free and panel groups, so items of those kinds are
// looked up under RAL.
TEstructuraAcabadosDef AcabadosRal()
{
    TEstructuraAcabadosDef a;
    a.AcabadoPer = a.AcabadoAcc = a.AcabadoLib = a.AcabadoPan = QStringLiteral("RAL");
    return a;
}

} // namespace materialestest

using namespace materialestest;

TEST(DatosMaterialesExtra, ListOrderAndEditsResetTheCalculatedFields)
{
    TDatos_MaterialesExtra m;
    // Gives the number for the next line: 1 for an empty list, and 5 once the highest line is 4,
    // whatever the order in which lines were added.
    EXPECT_EQ(m.GetUltimaLinea(), 1);
    m.Items_Add(4, dmetPerfil, false, "P", dptaNormal, 1, 1, 0);
    m.Items_Add(2, dmetAccesorio, false, "A", dptaUnknow, 1, 1, 0);
    EXPECT_EQ(m.GetUltimaLinea(), 5);
    EXPECT_EQ(m.Items_Get(0)->Linea, 2);
    EXPECT_EQ(m.Items_Add(3, dmetVidrio, false, "V", dptaUnknow, 1, 1, 1), 1);

    PDatos_MaterialesExtra_Item i = m.Items_Get(2);
    // Calculated values are planted so that the edit has something to reset. Keeping them would
    // leave the old code's price on the new material.
    i->CalcCoste = 9;
    i->CalcUnidad = dauMetrosCuadrados;
    i->CalcAcabado = "RAL";
    m.Items_Edit(2, dmetPerfil, false, "P2", dptaInterno, 2, 1, 0);
    EXPECT_EQ(i->Codigo, "P2");
    EXPECT_EQ(i->CalcCoste, 0);
    EXPECT_EQ(i->CalcUnidad, dauMetros);
    EXPECT_EQ(i->CalcAcabado, "");
    // Adding an existing Linea edits that item.
    EXPECT_EQ(m.Items_Add(4, dmetCajon, false, "C", dptaUnknow, 7, 1, 1), 2);
    EXPECT_EQ(m.Items_Count(), 3);
    EXPECT_EQ(m.Items_Get(2)->Unidades, 7);
}

TEST(DatosMaterialesExtra, WorkedCostExamples)
{
    // A profile: 3 units of 2.5 m at 10 per metre with discounts 10 and 5.
    TDatos_MaterialesExtra_Item p;
    p.Unidades = 3;
    p.CalcMedida = 2.5;
    p.CalcCoste = 10;
    p.CalcDto1 = 10;
    p.CalcDto2 = 5;
    // The discounts apply one after the other, not added: 10 x 0.9 x 0.95 is 8.55 per metre, and 3
    // units of 2.5 m make 7.5 m, which gives 64.125.
    EXPECT_DOUBLE_EQ(TDatos_MaterialesExtra::CosteItem(p), 64.125);
    // A glass: P 30, W 25, E 0.1, area step 10 % + 2, no size steps.
    Datos_Estructura_CalcCosteArticulo::TCosteVidrio v;
    v.CosteM2 = 30;
    v.Kg = 25;
    v.CosteRE = 0.1;
    v.R1P = 10;
    v.R1V = 2;
    // The weight surcharge comes first: 30 + 25 x 0.1 is 32.5. The step then adds 10 % of that,
    // 3.25, and the fixed 2, which gives 37.75.
    EXPECT_DOUBLE_EQ(TDatos_MaterialesExtra::CosteVidrioM2(v), 37.75);
    v.R2P = 20;
    v.R2V = 1;
    // The second step also takes its percentage from 32.5, so 20 % adds 6.5 and not 7.55, and the
    // fixed 1 follows. The total is 45.25.
    EXPECT_DOUBLE_EQ(TDatos_MaterialesExtra::CosteVidrioM2(v), 37.75 + 6.5 + 1);
}

// Loads the least catalogue the priced examples need: a supplier with discounts 10 and 5, a
// profile of that supplier costing 10 in RAL, and an accessory sold by the unit costing 2 in RAL.
class MaterialesCalc : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& d = *C.D;
        costetest::Catalogo::Alta(d.Proveedo, {{"CODIGO", "PROV1"}, {"PORDTO1", 10}, {"PORDTO2", 5}});
        TDatos_Perfil_Basicos_Item b = catalogotest::Basico("P1");
        b.Estado = daeOk;
        b.Ok = true;
        b.Proveedor = "PROV1";
        ASSERT_TRUE(Datos_Perfil::DatosPerfilesBasicos->UpdateItem(b));
        Datos_Perfil::DatosPerfilesAcabados->ItemAdd("P1", "RAL", 10);
        costetest::Catalogo::Alta(d.Accesori, {{"CODIGO", "ACCM"}, {"NOMBRE", "Aireador"}, {"ESTADO", int(daeOk)},
                                               {"UNIDAD", int(dauUnidades)}, {"REAGRUPAMI", "RA"}});
        costetest::Catalogo::Alta(d.Accesor2, {{"CODIGO", "ACCM"}, {"ACABADO", "RAL"}, {"COSTE", 2.0}});
    }
    costetest::Catalogo C;
};

TEST_F(MaterialesCalc, PricesEachKindIntoItsTotal)
{
    TDatos_MaterialesExtra m;
    m.Items_Add(1, dmetPerfil, false, "P1", dptaNormal, 3, 2.5, 0);
    // 4 units at 2 make 8. The microventilation flag sends them to a total of their own, not to
    // the accessories.
    m.Items_Add(2, dmetAccesorio, true, "ACCM", dptaUnknow, 4, 1, 0);  // microventilation
    m.Items_Add(3, dmetAccesorio, false, "ACCM", dptaUnknow, 1, 3, 0); // 3 units of 2
    m.Items_Add(4, dmetAccesorio, false, "NOPE", dptaUnknow, 1, 1, 0); // missing: 0, reported
    m.Items_Add(5, dmetUnknow, false, "X", dptaUnknow, 9, 9, 9);       // skipped
    CCA_Listas listas;
    m.Calc(AcabadosRal(), nullptr, listas);
    // The missing accessory does not make the calculation fail. It counts as 0, and its name is
    // left in the list for the caller to show.
    ASSERT_TRUE(m.CalcOk());
    EXPECT_DOUBLE_EQ(m.CalcCostePer(), 64.125);
    EXPECT_DOUBLE_EQ(m.CalcCosteMic(), 8);
    EXPECT_DOUBLE_EQ(m.CalcCosteAcc(), 6);
    // The grand total is 78.125. The missing accessory and the item of unknown kind add nothing to
    // it.
    EXPECT_DOUBLE_EQ(m.CalcCoste(), 64.125 + 8 + 6);
    EXPECT_EQ(m.CalcCosteVid() + m.CalcCostePan() + m.CalcCosteCaj() + m.CalcCosteLib(), 0);
    const TDatos_MaterialesExtra_Item* p = m.Items_Get(0);
    EXPECT_EQ(p->CalcUnidad, dauMetros);
    EXPECT_EQ(p->CalcMedida, 2.5);
    EXPECT_EQ(p->CalcAcabado, "RAL");
    EXPECT_EQ(p->CalcProveedor, "PROV1");
    EXPECT_EQ(m.Items_Get(1)->CalcUnidad, dauUnidades);
    EXPECT_EQ(m.Items_Get(1)->CalcReagrupa, "RA");
    // The entry combines kind, code and finish, so the same accessory missing in two finishes can
    // be told apart.
    EXPECT_TRUE(listas.Desaparecidos.contains("Accesorio NOPE RAL"));

    // Glass, panels and boxes are priced per square metre, even when missing.
    TDatos_MaterialesExtra a;
    a.Items_Add(1, dmetVidrio, false, "VNOPE", dptaUnknow, 1, 1, 1);
    a.Items_Add(2, dmetPanel, false, "PNOPE", dptaUnknow, 1, 1, 1);
    a.Items_Add(3, dmetCajon, false, "CNOPE", dptaUnknow, 1, 1, 1);
    CCA_Listas faltan;
    a.Calc(AcabadosRal(), nullptr, faltan);
    // The unit is set by the kind of material and not by the article found, so it is known even
    // when the code does not exist.
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(a.Items_Get(n)->CalcUnidad, dauMetrosCuadrados) << n;
    EXPECT_EQ(a.CalcCoste(), 0);
    EXPECT_TRUE(faltan.Desaparecidos.contains("Vidrio VNOPE"));

    // A supplier condition replaces the profile's discounts.
    TDatos_CondicionesProveedores cond;
    // A 20 % condition for this supplier and profile, with no second discount.
    cond.Items_Add(dcptPerfilDescuento, "PROV1", "P1", QString(), QString(), 20, 0);
    m.Calc(AcabadosRal(), &cond, listas);
    // The supplier's 10 and 5 are replaced, not combined: 10 x 0.8 is 8 per metre, and 7.5 m make
    // 60.
    EXPECT_DOUBLE_EQ(m.CalcCostePer(), 10 * 0.8 * 3 * 2.5);

    // Clearing resets the totals, the flag and the prices of the items, but the items themselves
    // remain.
    m.ClearCalcs();
    EXPECT_FALSE(m.CalcOk());
    EXPECT_EQ(m.CalcCoste(), 0);
    EXPECT_EQ(m.Items_Get(0)->CalcCoste, 0);
}

TEST_F(MaterialesCalc, ProfileItemsFeedTheBarOptimisation)
{
    TDatos_MaterialesExtra m;
    m.Items_Add(1, dmetPerfil, false, "P1", dptaNormal, 3, 2.5, 0);
    m.Items_Add(2, dmetAccesorio, false, "ACCM", dptaUnknow, 1, 3, 0);
    TDatos_Optimizacion o;
    o.AddItemsFrom_MaterialesExtra(&m, 2, 6000, nullptr, "7", "R");
    // The optimisation takes the finish, supplier and price from the calculated fields, so Calc
    // has to run first. Before that the call adds nothing and does not raise.
    EXPECT_TRUE(o.TmpPerfiles().empty()) << "not calculated: nothing to cut";
    CCA_Listas listas;
    m.Calc(AcabadosRal(), nullptr, listas);
    ASSERT_TRUE(m.CalcOk());
    o.AddItemsFrom_MaterialesExtra(&m, 2, 6000, nullptr, "7", "R");
    ASSERT_EQ(o.TmpPerfiles().size(), 1u) << "only the profile item";
    const TDatos_Optimizacion_TmpPerfil& g = o.TmpPerfiles()[0];
    EXPECT_EQ(g.Perfil, "P1");
    EXPECT_EQ(g.Acabado, "RAL");
    EXPECT_EQ(g.Proveedor, "PROV1");
    // The cost and the discounts travel separately; the 10 is the price before any discount.
    EXPECT_EQ(g.ProvCoste, 10);
    EXPECT_EQ(g.ProvDto1, 10);
    EXPECT_EQ(g.MedBarra, 6000);
    ASSERT_EQ(g.Cortes.size(), 1u);
    // The 2.5 m become 2500 in the unit of the 6000 bar, and the 3 units times the 2 passed to the
    // call make 6 pieces. Both ends are cut at 90 degrees.
    EXPECT_EQ(g.Cortes[0], (TDatos_Optimizacion_Corte{2500, dpc90, dpc90, "7", "R", 6}));
}

TEST_F(MaterialesCalc, DescriptionsOnlyWhenAsked)
{
    TDatos_MaterialesExtra m;
    m.Items_Add(1, dmetAccesorio, false, "ACCM", dptaUnknow, 1, 1, 0);
    EXPECT_EQ(m.Items_Get(0)->LoadedDescripcion, "");
    // The flag works when an item is added, so it must be set before the items that need a
    // description.
    m.SetLoadDescripciones(true);
    m.Items_Add(2, dmetAccesorio, false, "ACCM", dptaUnknow, 1, 1, 0);
    EXPECT_EQ(m.Items_Get(1)->LoadedDescripcion, "Aireador");
    TDatos_MaterialesExtra l;
    // Set before the load for the same reason. The item loaded was saved without a description, so
    // the name can only come from the catalogue.
    l.SetLoadDescripciones(true);
    ASSERT_TRUE(LeeMateriales(l, GuardaMateriales(m)));
    EXPECT_EQ(l.Items_Get(0)->LoadedDescripcion, "Aireador");
    // Descriptions are never part of the stored form, which lets a renamed article show its
    // current name.
    EXPECT_FALSE(GuardaMateriales(m).contains("Aireador"));
}

TEST(DatosMaterialesExtra, XmlRoundTrip)
{
    for (bool calc : {false, true}) {
        TDatos_MaterialesExtra m;
        m.Items_Add(1, dmetPerfil, false, "P1", dptaExterno, 3, 2.5, 0);
        // The quotation marks in the code check the escaping of attribute values, and 0.125 and
        // 1.2 check that measures come back exactly.
        m.Items_Add(2, dmetAccesorio, true, "A \"1\"", dptaUnknow, 1, 0.125, 0);
        m.Items_Add(3, dmetVidrio, false, "V", dptaUnknow, 2, 1.2, 0.8);
        if (calc) {
            CCA_Listas l;
            // Calc turns the flag on, which is what makes the calculated attributes be stored.
            // Real values are then set by hand, since zeros could not show whether they were read.
            m.Calc({}, nullptr, l); // nothing in the masters: zeros, but calculated
            m.Items_Get(0)->CalcCoste = 12.5;
            m.Items_Get(0)->CalcDto1 = 3;
            m.Items_Get(0)->CalcAcabado = "RAL";
        }
        const QByteArray xml = GuardaMateriales(m);
        TDatos_MaterialesExtra l;
        ASSERT_TRUE(LeeMateriales(l, xml));
        EXPECT_EQ(l.CalcOk(), calc);
        ASSERT_EQ(l.Items_Count(), 3);
        for (int n = 0; n < 3; ++n) {
            const auto* a = m.Items_Get(n);
            const auto* b = l.Items_Get(n);
            EXPECT_EQ(a->Linea, b->Linea);
            EXPECT_EQ(a->MaterialExtraTipo, b->MaterialExtraTipo);
            EXPECT_EQ(a->Microventilacion, b->Microventilacion);
            EXPECT_EQ(a->Codigo, b->Codigo);
            EXPECT_EQ(a->TipoAcabado, b->TipoAcabado);
            EXPECT_EQ(a->Unidades, b->Unidades);
            EXPECT_EQ(a->Medida1, b->Medida1);
            EXPECT_EQ(a->Medida2, b->Medida2);
            if (calc) {
                EXPECT_EQ(a->CalcCoste, b->CalcCoste);
                EXPECT_EQ(a->CalcDto1, b->CalcDto1);
                EXPECT_EQ(a->CalcAcabado, b->CalcAcabado);
                EXPECT_EQ(a->CalcUnidad, b->CalcUnidad);
            } else {
                // Not calculated: the unit reads as unknown, not as metres.
                EXPECT_EQ(b->CalcUnidad, dauUnknow);
            }
        }
        // Saving what was loaded gives the same bytes, so repeated saves do not alter the stored
        // record.
        EXPECT_EQ(GuardaMateriales(l), xml);
    }
}

namespace {

// The header announces one item and no calculation, so the item needs none of the calculated
// attributes and a refusal comes from the item itself.
QByteArray XmlMateriales(const QString& item)
{
    return ("<?xml version=\"1\" encoding=\"utf-8\"?><Document NombreDocumento=\"TalvexMaterialesExtra\" "
            "Version=\"1\"><Cabecera MaterialesCount=\"1\" CalcOk=\"false\"/>" +
            item + "</Document>")
        .toUtf8();
}

// The values are passed as text so that a test can write ones the typed interface would not
// produce, such as a kind out of range.
QString ItemXml(const QString& linea, const QString& tipo, const QString& codigo, const QString& tipoAcabado,
                const QString& unidades, const QString& medida1)
{
    return QStringLiteral("<Material0 Linea=\"%1\" MaterialExtraTipo=\"%2\" Microventilacion=\"false\" "
                          "Codigo=\"%3\" TipoAcabado=\"%4\" Unidades=\"%5\" Medida1=\"%6\" Medida2=\"0\"/>")
        .arg(linea, tipo, codigo, tipoAcabado, unidades, medida1);
}

} // namespace

TEST(DatosMaterialesExtra, XmlReaderChecks)
{
    struct Caso {
        const char* nombre;
        QString item;
        bool ok;
    };
    // An impossible finish kind is tolerated and becomes 0, but an impossible kind of material, a
    // blank code or a negative number refuses the whole blob.
    const Caso casos[] = {
        {"valid", ItemXml("1", "2", "P", "1", "1", "1"), true},
        {"finish kind 0 is accepted", ItemXml("1", "2", "P", "0", "1", "1"), true},
        {"finish kind out of range clamps to 0", ItemXml("1", "2", "P", "9", "1", "1"), true},
        {"kind 0", ItemXml("1", "0", "P", "1", "1", "1"), false},
        {"kind out of range", ItemXml("1", "7", "P", "1", "1", "1"), false},
        {"negative line", ItemXml("-1", "2", "P", "1", "1", "1"), false},
        {"blank code", ItemXml("1", "2", "  ", "1", "1", "1"), false},
        {"negative units", ItemXml("1", "2", "P", "1", "-1", "1"), false},
        {"negative measure", ItemXml("1", "2", "P", "1", "1", "-0.5"), false},
        {"missing attribute", QStringLiteral("<Material0 Linea=\"1\"/>"), false},
    };
    for (const Caso& c : casos) {
        TDatos_MaterialesExtra m;
        EXPECT_EQ(LeeMateriales(m, XmlMateriales(c.item)), c.ok) << c.nombre;
        // A refused blob leaves an empty list; no half-read item may stay in it.
        EXPECT_EQ(m.Items_Count(), c.ok ? 1 : 0) << c.nombre;
    }
}

TEST(DatosMaterialesExtra, OldBinaryVersions)
{
    // Version 1 counts its ordinals from 0.
    {
        MaterialAntiguo a;
        a.tipo = 0;        // free material
        a.tipoAcabado = 0; // normal
        a.calcUnidad = 5;  // square metres
        TDatos_MaterialesExtra m;
        // Version 1 ordinals are raised by one on reading, so 0 becomes the first valid kind and
        // the first valid finish. The same zeros in version 2 are refused further down.
        ASSERT_TRUE(LeeMateriales(m, BinarioMateriales(1, true, {a})));
        const TDatos_MaterialesExtra_Item* i = m.Items_Get(0);
        EXPECT_EQ(i->MaterialExtraTipo, dmetMaterialLibre);
        EXPECT_EQ(i->TipoAcabado, dptaNormal);
        EXPECT_EQ(i->CalcUnidad, dauMetrosCuadrados);
        EXPECT_EQ(i->CalcProveedor, "PROV");
        EXPECT_EQ(i->CalcCoste, 4);
        // The old layout has no microventilation field, so its items read as false and the
        // matching total as 0.
        EXPECT_FALSE(i->Microventilacion);
        EXPECT_TRUE(m.CalcOk());
        // The total is taken from the header and not recalculated: the parts stored beside it sum
        // to 21, yet 10 is returned.
        EXPECT_EQ(m.CalcCoste(), 10);
        EXPECT_EQ(m.CalcCosteLib(), 1);
        EXPECT_EQ(m.CalcCostePer(), 2);
        EXPECT_EQ(m.CalcCosteAcc(), 3);
        EXPECT_EQ(m.CalcCosteMic(), 0);
        EXPECT_EQ(m.CalcCosteVid(), 4);
        EXPECT_EQ(m.CalcCostePan(), 5);
        EXPECT_EQ(m.CalcCosteCaj(), 6);
    }
    // Version 2 as stored; not calculated: no calculated fields to read.
    {
        MaterialAntiguo a;
        TDatos_MaterialesExtra m;
        // With the flag false the items follow each other without calculated fields. Reading the
        // second one correctly shows that the reader did not look for them.
        ASSERT_TRUE(LeeMateriales(m, BinarioMateriales(2, false, {a, MaterialAntiguo{2}})));
        ASSERT_EQ(m.Items_Count(), 2);
        EXPECT_EQ(m.Items_Get(0)->MaterialExtraTipo, dmetAccesorio);
        EXPECT_EQ(m.Items_Get(0)->TipoAcabado, dptaNormal);
        EXPECT_EQ(m.Items_Get(0)->CalcUnidad, dauUnknow);
        EXPECT_EQ(m.Items_Get(0)->CalcProveedor, "");
        EXPECT_FALSE(m.CalcOk());
    }
    // Builds a list with one valid item and lets the caller spoil a single field, so a refusal can
    // be put down to that field.
    const auto con = [](auto cambia) {
        MaterialAntiguo a;
        cambia(a);
        return std::vector<MaterialAntiguo>{a};
    };
    struct Malo {
        const char* nombre;
        QByteArray bytes;
    };
    // Apart from the detail named, each record follows the layout the reader accepts. The last one
    // promises 0x7fffffff items and holds one, so the count cannot be relied on before the data
    // runs out.
    const Malo malos[] = {
        {"version 2 kind 0", BinarioMateriales(2, true, con([](MaterialAntiguo& a) { a.tipo = 0; }))},
        {"version 2 finish kind 0", BinarioMateriales(2, true, con([](MaterialAntiguo& a) { a.tipoAcabado = 0; }))},
        {"version 3", BinarioMateriales(3, true, {})},
        {"negative line", BinarioMateriales(2, true, con([](MaterialAntiguo& a) { a.linea = -1; }))},
        {"blank code", BinarioMateriales(2, true, con([](MaterialAntiguo& a) { a.codigo = " "; }))},
        {"negative units", BinarioMateriales(2, true, con([](MaterialAntiguo& a) { a.unidades = -2; }))},
        {"negative measure", BinarioMateriales(2, true, con([](MaterialAntiguo& a) { a.medida2 = -1; }))},
        {"negative cost", BinarioMateriales(2, true, con([](MaterialAntiguo& a) { a.calcCoste = -1; }))},
        {"negative count", BinarioMateriales(2, true, {}, -1)},
        {"count beyond the data", BinarioMateriales(2, true, {MaterialAntiguo{}}, 0x7fffffff)},
    };
    for (const Malo& m : malos) {
        TDatos_MaterialesExtra l;
        // An item is put in beforehand, so the count of 0 shows that a failed load empties the
        // object and does not keep the earlier contents.
        l.Items_Add(1, dmetPerfil, false, "OLD", dptaNormal, 1, 1, 0);
        EXPECT_FALSE(LeeMateriales(l, m.bytes)) << m.nombre;
        EXPECT_EQ(l.Items_Count(), 0) << m.nombre;
        EXPECT_FALSE(l.CalcOk()) << m.nombre;
    }
}

TEST(DatosMaterialesExtra, FuzzedBlobsNeverCrash)
{
    TDatos_MaterialesExtra fuente;
    fuente.Items_Add(1, dmetPerfil, false, "P1", dptaNormal, 3, 2.5, 0);
    fuente.Items_Add(2, dmetAccesorio, true, "A", dptaUnknow, 1, 1, 0);
    CCA_Listas l;
    fuente.Calc({}, nullptr, l);
    // One seed for each stored form: XML, version 1 with calculated fields and version 2 without
    // them. The changes start from valid data and so can get past the first checks of each reader.
    const QByteArray semillas[] = {GuardaMateriales(fuente), BinarioMateriales(1, true, {{}, {2}}),
                                   BinarioMateriales(2, false, {{}, {2}})};
    // The fixed seed starts the generator in the same state on every run.
    std::mt19937 rng(34);
    for (const QByteArray& s : semillas)
        for (int n = 0; n < catalogotest::Rondas(300); ++n) {
            TDatos_MaterialesExtra m;
            // A changed blob may still be valid, so being accepted is no failure. What is required
            // is that a refusal leaves the object empty and not calculated.
            if (!LeeMateriales(m, catalogotest::Muta(rng, s))) {
                EXPECT_EQ(m.Items_Count(), 0);
                EXPECT_FALSE(m.CalcOk());
            }
        }
}

// An old record (version 2) whose header total is not a number or infinite
// is refused, and the user is told; a finite one reads and round-trips.
TEST(DatosMaterialesExtra, OldRecordWithNotANumberOrInfinityIsRefusedAndTold)
{
    struct Caso {
        const char* nombre;
        double total;
        bool leido;
    };
    const Caso casos[] = {
        {"NaN", std::numeric_limits<double>::quiet_NaN(), false},
        {"+Inf", std::numeric_limits<double>::infinity(), false},
        {"finito", 10.0, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QByteArray bytes = BinarioMateriales(2, true, {MaterialAntiguo{}});
        // The offset is 9 bytes of tag, 1 of version and 4 of count, 14 in all. A change in the
        // header written by BinarioMateriales has to be carried over to this number.
        std::memcpy(bytes.data() + 14, &c.total, sizeof c.total); // the first total, after the count
        auto avisos = std::make_shared<RecordingReporter>();
        // Collects the notices meant for the user instead of showing them, and keeps the previous
        // reporter so it can be put back.
        const auto anterior = Guard::setReporter(avisos);
        TDatos_MaterialesExtra m;
        m.SetLoadDescripciones(false);
        EXPECT_EQ(LeeMateriales(m, bytes), c.leido);
        // A refusal gives exactly one notice and a good record gives none.
        EXPECT_EQ(avisos->messages.size(), c.leido ? 0 : 1);
        if (c.leido) {
            EXPECT_EQ(m.CalcCoste(), 10.0);
            TDatos_MaterialesExtra otra;
            otra.SetLoadDescripciones(false);
            const QByteArray xml = GuardaMateriales(m);
            ASSERT_TRUE(LeeMateriales(otra, xml));
            // The total read from the old record is saved as XML, loaded and saved again. Equal
            // bytes show that the move from one form to the other settles after the first save.
            EXPECT_EQ(GuardaMateriales(otra), xml);
        } else {
            EXPECT_EQ(m.Items_Count(), 0);
        }
        Guard::setReporter(anterior);
    }
}
