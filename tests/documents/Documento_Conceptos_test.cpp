// Hidden concepts: the ordered list, pricing from the concept master and the
// stored forms (XML written, old binary records read).
#include "documents/Documento_Conceptos.h"

#include "../catalogue/CatalogueTestSupport.h"
#include "../catalogue/CosteArticuloTestSupport.h"
#include "foundation/formatos/FileBinary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace talvex;

namespace conceptostest {

// One item as the old binary records held it. Its defaults describe a plain item, and reagrupa and
// fijado reach the bytes only in version 4, since the older layouts have no place for them.
struct ConceptoAntiguo {
    int linea = 1;
    QString codigo = "C1", descripcion = "Desc";
    double unidades = 2, coste = 3;
    QString reagrupa;
    bool fijado = false;
};

// Fills the fields by position, so the argument order must follow the struct. The last two
// arguments can be left out for versions 1 and 3, which do not write them.
ConceptoAntiguo CA(int linea, const QString& codigo, const QString& descripcion, double unidades, double coste,
                   const QString& reagrupa = QString(), bool fijado = false)
{
    return {linea, codigo, descripcion, unidades, coste, reagrupa, fijado};
}

// Stands for "write the real number of items". The lowest qint32 is used rather than -1 or 0 so
// that a test can still ask for a wrong count, such as -5, and have it written as given.
constexpr qint32 kCuentaDeItems = std::numeric_limits<qint32>::min();

// Test-only writer of the old binary records (versions 1, 3 and 4).
QByteArray BinarioConceptos(int version, double total, bool calcOk, bool euros,
                            const std::vector<ConceptoAntiguo>& items, qint32 count = kCuentaDeItems)
{
    // Fields go out in a fixed order with nothing marking where one ends, so every write below has
    // to keep its place and width for the reader to find the next one.
    TFileBinary b;
    b.SetCharFormat(fcf_Ansi8);
    b.Write_Buffer("TALVEXCon", 9);
    b.Write_Shortint(qint8(version));
    // The count can differ on purpose from the number of items written after it, which is how the
    // refusal cases declare more items than the bytes hold.
    b.Write_Longint(count != kCuentaDeItems ? count : qint32(items.size()));
    b.Write_Double(total);
    // Only version 4 stores the calculated flag and only version 1 the currency flag. Version 3
    // has neither, so for it the calcOk and euros arguments have no effect.
    if (version == 4)
        b.Write_Boolean(calcOk);
    if (version == 1)
        b.Write_Boolean(euros);
    for (const ConceptoAntiguo& c : items) {
        b.Write_Longint(c.linea);
        b.Write_String(c.codigo);
        b.Write_String(c.descripcion);
        // Version 4 puts the quantity first, then the regrouping, the cost and the lock; the older
        // layouts put the cost before the quantity. Both are doubles, so a swap would not fail to
        // read but would exchange, say, 2 units at 1.5 for 1.5 units at 2.
        if (version == 4) {
            b.Write_Double(c.unidades);
            b.Write_String(c.reagrupa);
            b.Write_Double(c.coste);
            b.Write_Boolean(c.fijado);
        } else {
            b.Write_Double(c.coste);
            b.Write_Double(c.unidades);
        }
    }
    return b.Bytes();
}

// Loads into the list it is given instead of a new one, so a test can fill that list first and see
// whether the load discards the old items.
bool LeeConceptos(TDatos_Conceptos& c, const QByteArray& bytes)
{
    catalogotest::BlobRecord r;
    r.Pon(bytes);
    return c.LoadFrom_BlobField(r.Blob());
}

// A save that fails is recorded as a test failure but does not stop the caller, which still gets
// whatever bytes the record holds.
QByteArray GuardaConceptos(const TDatos_Conceptos& c)
{
    catalogotest::BlobRecord r;
    EXPECT_TRUE(r.Guarda([&](db::TField* f) { return c.SaveTo_BlobField(f); }));
    return r.Bytes();
}

// Gives the line numbers in list order, so one comparison with a vector checks order, duplicates
// and length together.
std::vector<int> Lineas(const TDatos_Conceptos& c)
{
    std::vector<int> l;
    for (int i = 0; i < c.Items_Count(); ++i)
        l.push_back(c.Items_Get(i)->Linea);
    return l;
}

} // namespace conceptostest

using namespace conceptostest;

TEST(DatosConceptos, LineNumbersStayAscendingAndUnique)
{
    TDatos_Conceptos c;
    // An empty list answers 1 and a filled one its highest Linea plus one, so 7 gives 8 below: the
    // result is the next number to use, not the last one used.
    EXPECT_EQ(c.GetUltimaLinea(), 1);
    // The numbers are added out of order, so the ascending result comes from where Items_Add
    // inserts and not from the order of the calls.
    for (int l : {7, 3, 1, 2})
        c.Items_Add(l, "C", "", 1, "", 0, false);
    EXPECT_EQ(Lineas(c), (std::vector<int>{1, 2, 3, 7}));
    EXPECT_EQ(c.GetUltimaLinea(), 8);
    // Linea 5 goes between 3 and 7; an existing Linea is edited in place.
    EXPECT_EQ(c.Items_Add(5, "N", "", 1, "", 0, false), 3);
    // The returned value is the index of the item, here 4, the same place Linea 7 already had. The
    // list keeps five entries because an equal Linea replaces the values instead of adding a
    // second item.
    EXPECT_EQ(c.Items_Add(7, "E", "otro", 4, "R", 2, true), 4);
    EXPECT_EQ(Lineas(c), (std::vector<int>{1, 2, 3, 5, 7}));
    EXPECT_EQ(c.Items_Get(4)->Codigo, "E");
    EXPECT_EQ(c.Items_Get(4)->Unidades, 4);
    EXPECT_EQ(c.Items_Index(5), 3);
    EXPECT_EQ(c.Items_Index(4), -1);
    // Items_Delete takes an index, not a Linea: index 0 removes Linea 1. Index 99 is past the end
    // and must change nothing.
    c.Items_Delete(0);
    c.Items_Delete(99);
    EXPECT_EQ(Lineas(c), (std::vector<int>{2, 3, 5, 7}));
    // Four items are left at indexes 0 to 3, so 4 is the first index past the end. Callers get a
    // null pointer there and for negative indexes, and must test for it.
    EXPECT_EQ(c.Items_Get(4), nullptr);
    EXPECT_EQ(c.Items_Get(-1), nullptr);
}

// Gives each test its own concept master with two priced codes, MONT at 12.5 and TR at 4. The
// table is created and opened before the records go in, and the catalogue member lives as long as
// the test that prices from it.
class ConceptosCalc : public ::testing::Test {
protected:
    void SetUp() override
    {
        C.D->Concepto.Crea();
        C.D->Concepto.Abre();
        costetest::Catalogo::Alta(C.D->Concepto,
                                  {{"CODIGO", "MONT"}, {"REAGRUPAMI", "R1"}, {"COSTEUNIT", 12.5}});
        costetest::Catalogo::Alta(C.D->Concepto, {{"CODIGO", "TR"}, {"REAGRUPAMI", "R2"}, {"COSTEUNIT", 4.0}});
    }
    costetest::Catalogo C;
};

// The five items cover the ways a cost is settled: taken from the master, taken over a typed cost,
// locked, unknown code, and a code that only begins like a known one.
TEST_F(ConceptosCalc, PricesFromTheMasterAndKeepsLockedCosts)
{
    TDatos_Conceptos c;
    c.Items_Add(1, "MONT", "montaje", 2, "", 0, false);     // 2 × 12.5
    c.Items_Add(2, "TR", "transporte", 3, "XX", 99, false); // master wins: 3 × 4
    c.Items_Add(3, "MONT", "fijado", 1, "RF", 7, true);     // typed cost kept
    c.Items_Add(4, "NADA", "", 5, "RR", 8, false);          // not in the master: 0
    c.Items_Add(5, "MONTX", "", 5, "", 0, false);           // longer than the key: never MONT
    c.Calc();
    // Codes that are not in the master do not make the calculation fail: items 4 and 5 cost 0 and
    // the list still counts as calculated.
    ASSERT_TRUE(c.CalcOk());
    EXPECT_DOUBLE_EQ(c.CalcCoste(), 25 + 12 + 7);
    EXPECT_EQ(c.Items_Get(0)->CalcReagrupa, "R1");
    EXPECT_DOUBLE_EQ(c.Items_Get(1)->CalcCoste, 4);
    EXPECT_EQ(c.Items_Get(2)->CalcReagrupa, "RF");
    EXPECT_DOUBLE_EQ(c.Items_Get(2)->CalcCoste, 7);
    // An unknown code loses its typed regrouping as well as its cost, so RR and 8 are both dropped
    // for item 4.
    EXPECT_EQ(c.Items_Get(3)->CalcReagrupa, "");
    EXPECT_DOUBLE_EQ(c.Items_Get(3)->CalcCoste, 0);
    EXPECT_DOUBLE_EQ(c.Items_Get(4)->CalcCoste, 0);

    // Clearing resets the flag, the total and the costs that Calc worked out. The locked cost of 7
    // stays because it was typed and could not be worked out again from the master.
    c.ClearCalcs();
    EXPECT_FALSE(c.CalcOk());
    EXPECT_EQ(c.CalcCoste(), 0);
    EXPECT_EQ(c.Items_Get(0)->CalcCoste, 0);
    EXPECT_EQ(c.Items_Get(2)->CalcCoste, 7);
}

// With no master the unlocked item costs 0 in spite of its typed 5, so the total is only the
// locked 2 × 5 = 10. The calculation still ends as done.
TEST(DatosConceptos, CalcWithoutTheMasterCostsOnlyLockedItems)
{
    TDatos_Conceptos c;
    c.Items_Add(1, "MONT", "", 2, "", 5, false);
    c.Items_Add(2, "FIJ", "", 2, "", 5, true);
    c.Calc();
    EXPECT_TRUE(c.CalcOk());
    EXPECT_DOUBLE_EQ(c.CalcCoste(), 10);
}

TEST(DatosConceptos, XmlRoundTrip)
{
    for (bool calcOk : {false, true}) {
        TDatos_Conceptos c;
        // The text holds the characters XML must escape and a letter outside ASCII. 2.5 and 12.125
        // are exact in binary, so plain equality is enough after the round trip.
        c.Items_Add(1, "MONT", "Montaje <\"&'> ñ", 2.5, "R1", 12.125, false);
        c.Items_Add(4, "TR", "", 0, "", 0, true);
        if (calcOk)
            c.Calc(); // no master: item 1 costs 0, item 4 locked at 0
        const QByteArray xml = GuardaConceptos(c);
        ASSERT_TRUE(xml.startsWith("<?xml ver")) << xml.constData();
        TDatos_Conceptos l;
        ASSERT_TRUE(LeeConceptos(l, xml));
        EXPECT_EQ(l.CalcOk(), calcOk);
        // Stops the test if the count is wrong, since Items_Get would return null for a missing
        // item and the loop below dereferences it.
        ASSERT_EQ(l.Items_Count(), 2);
        for (int i = 0; i < 2; ++i) {
            const auto* a = c.Items_Get(i);
            const auto* b = l.Items_Get(i);
            EXPECT_EQ(a->Linea, b->Linea);
            EXPECT_EQ(a->Codigo, b->Codigo);
            EXPECT_EQ(a->Descripcion, b->Descripcion);
            EXPECT_EQ(a->Unidades, b->Unidades);
            EXPECT_EQ(a->CalcReagrupa, b->CalcReagrupa);
            EXPECT_EQ(a->CalcCoste, b->CalcCoste);
            EXPECT_EQ(a->Fijado, b->Fijado);
        }
        // Saving what was read must give the same bytes, which also catches differences the field
        // comparisons above do not look at.
        EXPECT_EQ(GuardaConceptos(l), xml);
    }
    // An empty list still writes the document and its header.
    TDatos_Conceptos vacio;
    TDatos_Conceptos l;
    // The list starts with one item so that the count of 0 proves the load replaced it with the
    // empty document.
    l.Items_Add(1, "X", "", 1, "", 1, true);
    EXPECT_TRUE(LeeConceptos(l, GuardaConceptos(vacio)));
    EXPECT_EQ(l.Items_Count(), 0);
}

namespace {

// Adds the closing Document tag itself, so raiz must open that element and cuerpo must hold only
// complete elements.
QByteArray XmlConceptos(const QString& raiz, const QString& cuerpo)
{
    return (QStringLiteral("<?xml version=\"1\" encoding=\"utf-8\"?>") + raiz + cuerpo + "</Document>").toUtf8();
}

const QString kRaizConceptos = QStringLiteral("<Document NombreDocumento=\"TalvexConceptos\" Version=\"1\">");
const QString kConcepto0 = QStringLiteral("<Concepto0 Linea=\"1\" Codigo=\"A\" Descripcion=\"d\" Unidades=\"2\" "
                                          "Fijado=\"false\" CalcReagrupa=\"R\" CalcCoste=\"3\"/>");

} // namespace

TEST(DatosConceptos, XmlReaderRules)
{
    // One document and what the reader must make of it: ok is the result of the load and total the
    // cost expected afterwards. The loop expects one item whenever ok is true, so an accepted case
    // has to carry exactly one.
    struct Caso {
        const char* nombre;
        QString raiz, cuerpo;
        bool ok;
        double total;
    };
    // Each refused case departs from a valid document in one respect, so the refusal can be put
    // down to that rule. The accepted cases show what is tolerated: a stored total of 9 reads as 0
    // when the flag is false, letter case does not matter, and version 1.0 equals 1.
    const Caso casos[] = {
        {"calc false ignores a total", kRaizConceptos,
         "<Cabecera ConceptosCount=\"1\" CalcOk=\"false\" CalcCoste=\"9\"/>" + kConcepto0, true, 0},
        {"calc true reads the total", kRaizConceptos,
         "<Cabecera ConceptosCount=\"1\" CalcOk=\"true\" CalcCoste=\"9\"/>" + kConcepto0, true, 9},
        {"names without regard to case", kRaizConceptos,
         "<CABECERA conceptoscount=\"1\" calcok=\"true\" CALCCOSTE=\"9\"/>" + kConcepto0.toLower(), true, 9},
        {"calc true without total", kRaizConceptos, "<Cabecera ConceptosCount=\"0\" CalcOk=\"true\"/>", false, 0},
        {"other document", "<Document NombreDocumento=\"TalvexOfertas\" Version=\"1\">",
         "<Cabecera ConceptosCount=\"0\" CalcOk=\"false\"/>", false, 0},
        {"version compared as a number", "<Document NombreDocumento=\"TalvexConceptos\" Version=\"1.0\">",
         "<Cabecera ConceptosCount=\"1\" CalcOk=\"false\"/>" + kConcepto0, true, 0},
        {"other version", "<Document NombreDocumento=\"TalvexConceptos\" Version=\"2\">",
         "<Cabecera ConceptosCount=\"0\" CalcOk=\"false\"/>", false, 0},
        {"missing item", kRaizConceptos, "<Cabecera ConceptosCount=\"2\" CalcOk=\"false\"/>" + kConcepto0, false, 0},
        {"item without Fijado", kRaizConceptos,
         "<Cabecera ConceptosCount=\"1\" CalcOk=\"false\"/>" + QString(kConcepto0).remove("Fijado=\"false\""),
         false, 0},
        {"negative count", kRaizConceptos, "<Cabecera ConceptosCount=\"-1\" CalcOk=\"false\"/>", false, 0},
        {"huge count", kRaizConceptos, "<Cabecera ConceptosCount=\"2000000000\" CalcOk=\"false\"/>" + kConcepto0,
         false, 0},
    };
    for (const Caso& k : casos) {
        TDatos_Conceptos c;
        // The earlier item tells a replaced list from an extended one: an accepted load must leave
        // 1 item, not 2, and a refused load must leave none.
        c.Items_Add(9, "OLD", "", 1, "", 1, true);
        EXPECT_EQ(LeeConceptos(c, XmlConceptos(k.raiz, k.cuerpo)), k.ok) << k.nombre;
        EXPECT_EQ(c.Items_Count(), k.ok ? 1 : 0) << k.nombre;
        EXPECT_EQ(c.CalcCoste(), k.total) << k.nombre;
        if (!k.ok) {
            EXPECT_FALSE(c.CalcOk()) << k.nombre;
        }
    }
}

TEST(DatosConceptos, OldBinaryVersions)
{
    // Version 1 in pesetas: 166.386 reads as one euro.
    {
        TDatos_Conceptos c;
        // The total and the unit cost are both converted, 332.772 / 166.386 = 2 and 166.386 /
        // 166.386 = 1, while the quantity of 2 stays as it is. The division is why the comparisons
        // allow a small difference.
        ASSERT_TRUE(LeeConceptos(c, BinarioConceptos(1, 332.772, true, false, {CA(1, "A", "d", 2, 166.386)})));
        EXPECT_TRUE(c.CalcOk());
        EXPECT_NEAR(c.CalcCoste(), 2, 1e-12);
        EXPECT_NEAR(c.Items_Get(0)->CalcCoste, 1, 1e-12);
        EXPECT_EQ(c.Items_Get(0)->Unidades, 2);
        // Version 1 stores no lock, and its items come back locked, so a later Calc keeps the old
        // costs instead of replacing them from the master.
        EXPECT_TRUE(c.Items_Get(0)->Fijado);
        EXPECT_EQ(c.Items_Get(0)->CalcReagrupa, "");
    }
    // Version 1 already in euros and version 3: values as stored.
    for (int version : {1, 3}) {
        TDatos_Conceptos c;
        ASSERT_TRUE(LeeConceptos(c, BinarioConceptos(version, 7, false, true, {CA(2, "B", "x", 3, 1.5)})));
        // False was passed for the flag, but neither version writes it: a record without the flag
        // reads as calculated. The total of 7 is not 3 × 1.5 = 4.5, which shows it is taken as
        // stored and not added up again.
        EXPECT_TRUE(c.CalcOk());
        EXPECT_EQ(c.CalcCoste(), 7);
        EXPECT_EQ(c.Items_Get(0)->CalcCoste, 1.5);
        EXPECT_EQ(c.Items_Get(0)->Linea, 2);
    }
    // Version 4 keeps the flag, the regrouping and the lock.
    {
        TDatos_Conceptos c;
        ConceptoAntiguo a = CA(5, "Z", "zz", 4, 2, "RG", false);
        ASSERT_TRUE(LeeConceptos(c, BinarioConceptos(4, 8, false, true, {a})));
        EXPECT_FALSE(c.CalcOk());
        EXPECT_EQ(c.Items_Get(0)->CalcReagrupa, "RG");
        EXPECT_FALSE(c.Items_Get(0)->Fijado);
        EXPECT_EQ(c.Items_Get(0)->Unidades, 4);
        // Written again as XML, it reads back the same.
        TDatos_Conceptos x;
        ASSERT_TRUE(LeeConceptos(x, GuardaConceptos(c)));
        EXPECT_EQ(x.Items_Get(0)->CalcReagrupa, "RG");
        EXPECT_EQ(x.Items_Get(0)->Linea, 5);
    }
    // Refused: versions 2 and 5, negative values, counts the data cannot hold.
    struct Malo {
        const char* nombre;
        QByteArray bytes;
    };
    // The NaN case needs its own entry because a comparison such as cost < 0 is false for NaN. The
    // other signature has the right length and bytes after it, so it is refused for its content
    // and not for being short.
    const Malo malos[] = {
        {"version 2", BinarioConceptos(2, 0, true, true, {})},
        {"version 5", BinarioConceptos(5, 0, true, true, {})},
        {"negative quantity", BinarioConceptos(3, 0, true, true, {CA(1, "A", "", -1, 1)})},
        {"negative cost", BinarioConceptos(4, 0, true, true, {CA(1, "A", "", 1, -1)})},
        {"NaN cost", BinarioConceptos(4, 0, true, true, {CA(1, "A", "", 1, std::nan(""))})},
        {"negative line", BinarioConceptos(4, 0, true, true, {CA(-1, "A", "", 1, 1)})},
        {"negative count", BinarioConceptos(4, 0, true, true, {}, -5)},
        {"count beyond the data", BinarioConceptos(4, 0, true, true, {CA(1, "A", "", 1, 1)}, 0x7fffffff)},
        {"other signature", QByteArray("TALVEXMat") + QByteArray(20, '\0')},
        {"too short", QByteArray("TALVEX")},
    };
    // A refused record must not leave the earlier item behind, nor the items read before the bad
    // value was met.
    for (const Malo& m : malos) {
        TDatos_Conceptos c;
        c.Items_Add(1, "OLD", "", 1, "", 1, true);
        EXPECT_FALSE(LeeConceptos(c, m.bytes)) << m.nombre;
        EXPECT_EQ(c.Items_Count(), 0) << m.nombre;
        EXPECT_FALSE(c.CalcOk()) << m.nombre;
    }
}

TEST(DatosConceptos, NoFieldOrNoByteBlob)
{
    TDatos_Conceptos c;
    // A load without a field fails and still empties the list, the same outcome as a load of bad
    // bytes.
    c.Items_Add(1, "A", "", 1, "", 1, true);
    EXPECT_FALSE(c.LoadFrom_BlobField(nullptr));
    EXPECT_EQ(c.Items_Count(), 0);
    catalogotest::BlobRecord r;
    EXPECT_FALSE(c.SaveTo_BlobField(nullptr));
    // The lambda ignores the field it is handed and saves to the record's memo field instead,
    // which SaveTo_BlobField must refuse.
    EXPECT_FALSE(r.Guarda([&](db::TField*) { return c.SaveTo_BlobField(r.Memo()); }));
}

TEST(DatosConceptos, FuzzedBlobsNeverCrash)
{
    TDatos_Conceptos fuente;
    fuente.Items_Add(1, "MONT", "Montaje", 2, "R1", 3, true);
    fuente.Items_Add(2, "TR", "T", 1, "", 0, false);
    // One seed for each kind of layout: XML, the version 1 record in pesetas, and version 4 with a
    // regrouping and a lock.
    const QByteArray semillas[] = {
        GuardaConceptos(fuente),
        BinarioConceptos(1, 5, true, false, {CA(1, "A", "d", 2, 3), CA(2, "B", "e", 1, 1)}),
        BinarioConceptos(4, 5, true, true, {CA(1, "A", "d", 2, 3, "R", true)}),
    };
    // The fixed seed repeats the same sequence of random numbers on each run, so a failure can be
    // reproduced.
    std::mt19937 rng(2026);
    for (const QByteArray& s : semillas)
        for (int n = 0; n < catalogotest::Rondas(300); ++n) {
            TDatos_Conceptos c;
            // A changed record may still be valid, so an accepted load is not checked further. A
            // refused one must leave the list empty and not calculated, however far the reader
            // got.
            if (!LeeConceptos(c, catalogotest::Muta(rng, s))) {
                EXPECT_EQ(c.Items_Count(), 0);
                EXPECT_FALSE(c.CalcOk());
            }
        }
}
