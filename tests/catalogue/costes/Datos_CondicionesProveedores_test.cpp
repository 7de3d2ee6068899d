/*
 * Checks a list of supplier conditions, items with a kind, four text keys and two numbers, and the
 * searches that use it to correct a cost, its discounts or a bar length. Lists are filled through
 * Items_Add or by reading bytes put in a BlobRecord, then examined item by item or through
 * searches. Helpers write the old binary form and the XML, and a plain walk of the list serves as
 * reference for the indexed search. Two rules recur: a failed read leaves the list empty, and an
 * index serves only the very list it was built from, while unchanged.
 */
#include "catalogue/costes/Datos_CondicionesProveedores.h"

#include "CatalogueTestSupport.h"
#include "foundation/formatos/FileBinary.h"
#include "foundation/general/General_Filters.h"
#include "foundation/general/General_Text.h"
#include "platform/base/Guard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <tuple>

using namespace talvex;
using namespace talvex::Datos;

namespace condicionestest {

// An item of the old binary form, as versions 1 to 6 wrote it.
struct Antigua {
    // The kind as a number, whose meaning depends on the version; the table in
    // OldBinaryVersionsAndTheirKinds shows the shifts.
    int codigo = 0;      // versions 4..6
    QString letra;       // versions 1 and 3
    // Written only below version 4, where it tells a discount from an amount for the same letter.
    // Later versions have a number for each.
    bool descuento = false;
    // codigo_ is the article's code; the underscore only keeps it apart from codigo, the kind.
    QString proveedor = "PR", serie, codigo_, acabados;
    // The defaults are valid numbers, so a case sets just the value it is about.
    double dato1 = 1, dato2 = 0;
};

// Means "write the real count". It can't be a plain -1 or 0, because wrong and negative counts are
// themselves passed to Binaria.
constexpr int kCuentaDeItems = std::numeric_limits<int>::min();

// Test-only writer of the old binary lists.
QByteArray Binaria(int version, const std::vector<Antigua>& items, int count = kCuentaDeItems)
{
    TFileBinary b;
    // Has to come before the first string, since it sets how all the strings are encoded.
    b.SetCharFormat(fcf_Ansi8);
    b.Write_Buffer("TALVEXCos", 9);
    b.Write_Shortint(qint8(version));
    b.Write_Longint(count != kCuentaDeItems ? count : int(items.size()));
    for (const Antigua& a : items) {
        // The kind leads the item in both layouts, but as a number from version 4 on and as a
        // letter before.
        if (version >= 4)
            b.Write_Shortint(qint8(a.codigo));
        else
            b.Write_String(a.letra);
        b.Write_String(a.proveedor);
        b.Write_String(a.serie);
        b.Write_String(a.codigo_);
        b.Write_String(a.acabados);
        // In the lettered versions the flag sits between the texts and the numbers; written
        // elsewhere it would shift both doubles.
        if (version < 4)
            b.Write_Boolean(a.descuento);
        b.Write_Double(a.dato1);
        b.Write_Double(a.dato2);
    }
    return b.Bytes();
}

// Wraps cuerpo in the document element without escaping it, so the caller passes finished markup.
// The two-argument arg fills both places in one pass, so a percent sign and digit inside cuerpo
// would not be replaced.
QByteArray Xml(const QString& version, const QString& cuerpo)
{
    return QStringLiteral("<?xml version=\"1\" encoding=\"utf-8\"?><Document NombreDocumento=\"TalvexCondiciones\" "
                          "Version=\"%1\">%2</Document>")
        .arg(version, cuerpo)
        .toUtf8();
}

// Takes the bytes through a real blob field, as LoadFrom_BlobField needs one. Empty bytes become a
// cleared field. The list keeps what the read left in it, so callers can check that a refusal
// emptied it.
bool Lee(TDatos_CondicionesProveedores& c, const QByteArray& bytes)
{
    catalogotest::BlobRecord r;
    r.Pon(bytes);
    return c.LoadFrom_BlobField(r.Blob());
}

} // namespace condicionestest

using namespace condicionestest;

// Items_Add answers the item's position in the sorted list, or -1 when refused. Positions
// therefore move as items arrive: the accessory starts at 0, goes to 1 when the profile discount
// is added and to 2 after the profile amount, which is why the edits further down use 2 for it.
TEST(DatosCondicionesProveedores, AddNormalisesAndKeepsOneItemPerKey)
{
    TDatos_CondicionesProveedores c;
    // All texts are trimmed. The series is emptied because only profile kinds have one, and the 5
    // becomes 0 because an amount has no second number.
    EXPECT_EQ(c.Items_Add(dcptAccesorioImporte, "  PR1 ", " A1 ", "SERIE", " x ", 10, 5), 0);
    const TDatos_CondicionesProveedores_Item* i = c.Items_Get(0);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->Proveedor, "PR1");
    EXPECT_EQ(i->Codigo, "A1");
    EXPECT_EQ(i->Serie, "");
    EXPECT_EQ(i->Acabados, "x");
    EXPECT_EQ(i->Dato2, 0);
    // With the series dropped, "SERIE" and "otra" give the same key, so this call overwrites Dato1
    // of the existing item (10 becomes 12) instead of adding a second one.
    EXPECT_EQ(c.Items_Add(dcptAccesorioImporte, "PR1", "A1", "otra", "x", 12, 0), 0);
    EXPECT_EQ(c.Items_Count(), 1);
    EXPECT_EQ(c.Items_Get(0)->Dato1, 12);
    // A profile kind keeps its series and a discount keeps its second number, so here S1 and 5
    // survive.
    EXPECT_EQ(c.Items_Add(dcptPerfilDescuento, "PR1", "", " S1 ", "", 10, 5), 0);
    EXPECT_EQ(c.Items_Get(0)->Serie, "S1");
    EXPECT_EQ(c.Items_Get(0)->Dato2, 5);

    // No kind, a negative first number or, for a discount, a negative second one: each is refused
    // and leaves the list as it was.
    EXPECT_EQ(c.Items_Add(dcptUnknow, "PR1", "", "", "", 1, 0), -1);
    EXPECT_EQ(c.Items_Add(dcptPerfilImporte, "PR1", "", "", "", -1, 0), -1);
    EXPECT_EQ(c.Items_Add(dcptPerfilDescuento, "PR1", "", "", "", 1, -1), -1);
    EXPECT_EQ(c.Items_Add(dcptPerfilImporte, "PR1", "", "", "", 1, -1), 1); // Dato2 dropped, so accepted
    // Beyond what the readers take back (finite, up to 1e15): refused, or
    // the whole list would be written and then read back empty.
    EXPECT_EQ(c.Items_Add(dcptPerfilImporte, "PR2", "", "", "", HUGE_VAL, 0), -1);
    EXPECT_EQ(c.Items_Add(dcptPerfilImporte, "PR2", "", "", "", 1e16, 0), -1);
    EXPECT_EQ(c.Items_Add(dcptPerfilDescuento, "PR2", "", "", "", 1, HUGE_VAL), -1);
    EXPECT_EQ(c.Items_Count(), 3);
    c.Items_Edit(2, -5, 0); // ignored
    EXPECT_EQ(c.Items_Get(2)->Dato1, 12);
    c.Items_Edit(2, HUGE_VAL, 0); // ignored
    // The first number alone would be fine; the second is over the limit, so the whole edit is
    // dropped and Dato2 stays 5.
    c.Items_Edit(0, 10, 1e16);    // ignored
    EXPECT_EQ(c.Items_Get(2)->Dato1, 12);
    EXPECT_EQ(c.Items_Get(0)->Dato2, 5);
    c.Items_Edit(2, 3, 9); // Dato2 dropped for an amount kind
    EXPECT_EQ(c.Items_Get(2)->Dato1, 3);
    EXPECT_EQ(c.Items_Get(2)->Dato2, 0);
    // With three items the last position is 2, so 3 is out of range and answers false without
    // touching the list.
    EXPECT_FALSE(c.Items_Delete(3));
    EXPECT_TRUE(c.Items_Delete(1));
    EXPECT_EQ(c.Items_Count(), 2);
}

// The order is kind, supplier, code, series and finishes, by character code, so "B" comes before
// "b". The items are added in exactly the reverse of the expected order, which makes each
// insertion go to the front.
TEST(DatosCondicionesProveedores, ItemsComeOutSortedByTheFiveKeys)
{
    TDatos_CondicionesProveedores c;
    c.Items_Add(dcptVidrioImporte, "B", "", "", "", 1, 0);
    c.Items_Add(dcptPerfilImporte, "b", "", "", "", 1, 0);
    c.Items_Add(dcptPerfilImporte, "B", "Z", "", "", 1, 0);
    c.Items_Add(dcptPerfilImporte, "B", "", "S", "", 1, 0);
    c.Items_Add(dcptPerfilImporte, "B", "", "", "a", 1, 0);
    c.Items_Add(dcptPerfilImporte, "B", "", "", "", 1, 0);
    c.Items_Add(dcptPerfilDescuento, "Z", "", "", "", 1, 0);
    // Columns are the kind's number, supplier, code, series and finishes. The series "S" row comes
    // before the code "Z" row because the code is compared first and is empty there.
    const char* esperado[][5] = {{"1", "Z", "", "", ""}, {"2", "B", "", "", ""},  {"2", "B", "", "", "a"},
                                 {"2", "B", "", "S", ""}, {"2", "B", "Z", "", ""}, {"2", "b", "", "", ""},
                                 {"7", "B", "", "", ""}};
    ASSERT_EQ(c.Items_Count(), 7);
    for (int i = 0; i < 7; ++i) {
        const TDatos_CondicionesProveedores_Item* it = c.Items_Get(i);
        EXPECT_EQ(QString::number(it->Tipo), esperado[i][0]) << i;
        EXPECT_EQ(it->Proveedor, esperado[i][1]) << i;
        EXPECT_EQ(it->Codigo, esperado[i][2]) << i;
        EXPECT_EQ(it->Serie, esperado[i][3]) << i;
        EXPECT_EQ(it->Acabados, esperado[i][4]) << i;
    }
}

// An item with a filter is found only for a finish the filter accepts, and one without a filter
// only when no finish is asked. Busca does a single step: falling back from a finish to the
// unfiltered item is left to the ladder in CorrigeCosteDe.
TEST(DatosCondicionesProveedores, BuscaMatchesFinishesOnlyBothWays)
{
    TDatos_CondicionesProveedores c;
    c.Items_Add(dcptPerfilDescuento, "P", "A1", "", "BL,NE", 30, 0);
    c.Items_Add(dcptPerfilDescuento, "P", "A1", "", "", 20, 0);
    c.Items_Add(dcptPerfilDescuento, "P", "", "", "R1..R9", 10, 0);
    // Starts at a value no search gives, so the -1 written by a failed one can be told from an
    // untouched variable.
    int ind = 99;
    EXPECT_TRUE(c.Busca(dcptPerfilDescuento, "P", "A1", "", "NE", ind));
    EXPECT_EQ(c.Items_Get(ind)->Dato1, 30);
    EXPECT_TRUE(c.Busca(dcptPerfilDescuento, "P", "A1", "", "", ind));
    EXPECT_EQ(c.Items_Get(ind)->Dato1, 20);
    EXPECT_FALSE(c.Busca(dcptPerfilDescuento, "P", "A1", "", "ne", ind)); // case-sensitive
    EXPECT_EQ(ind, -1);
    // The asked texts are trimmed too, and R5 lies within the range R1..R9.
    EXPECT_TRUE(c.Busca(dcptPerfilDescuento, " P ", "", "", " R5 ", ind));
    EXPECT_EQ(c.Items_Get(ind)->Dato1, 10);
    // The only item without a code has a filter, so asking with no finish finds nothing.
    EXPECT_FALSE(c.Busca(dcptPerfilDescuento, "P", "", "", "", ind));
    EXPECT_FALSE(c.Busca(dcptUnknow, "P", "A1", "", "", ind));
}

// The amounts are searched through the whole ladder before the discounts. For A1 that means the
// supplier-wide 7.5 wins over the 30 and 5 given for that very code, and both discounts become 0.
TEST(DatosCondicionesProveedores, CostLadderAndPrecedence)
{
    TDatos_CondicionesProveedores c;
    c.Items_Add(dcptPerfilDescuento, "P", "A1", "", "", 30, 5);       // this profile, any finish
    c.Items_Add(dcptPerfilImporte, "P", "", "", "", 7.5, 0);          // every profile: wins
    c.Items_Add(dcptAccesorioDescuento, "P", "X1", "", "", 12, 3);
    c.Items_Add(dcptAccesorioDescuento, "P", "", "S1", "", 99, 99);   // series ignored: supplier-wide
    c.Items_Add(dcptVidrioDescuento, "P", "", "", "BL", 40, 0);
    // An amount of 0 is a real price: the panel case answers true with cost 0, not "nothing
    // found".
    c.Items_Add(dcptPanelImporte, "P", "", "", "", 0, 0);
    c.Items_Add(dcptPerfilDescuento, "Q", "", "S2", "", 15, 1);
    // The code step asks with no series and the series step with no code, so an item holding both
    // matches neither. B1 in S2 gets the 15 and 1 of the item above.
    c.Items_Add(dcptPerfilDescuento, "Q", "B1", "S2", "", 50, 1);     // code and series: never found
    // resultado is true only for a fixed price. A discount changes dto1 and dto2 but still answers
    // false and leaves the cost alone.
    struct Caso {
        TDatosArticulo_TipoBasico tipo;
        const char *proveedor, *codigo, *serie, *acabado;
        bool resultado;
        double coste, dto1, dto2;
    };
    const Caso casos[] = {
        {datbPerfil, "P", "A1", "", "", true, 7.5, 0, 0},
        {datbAccesorio, "P", "X1", "", "", false, 100, 12, 3},
        {datbAccesorio, "P", "X2", "S1", "", false, 100, 99, 99},
        {datbVidrio, "P", "V", "", "BL", false, 100, 40, 0},
        {datbVidrio, "P", "V", "", "NE", false, 100, 1, 2},
        {datbPanel, "P", "N", "", "", true, 0, 0, 0},
        {datbPerfil, "Q", "B1", "S2", "", false, 100, 15, 1},
        {datbCajon, "P", "C", "", "", false, 100, 1, 2},
        {datbMaterialLibre, "P", "M", "", "", false, 100, 1, 2},
        {datbBarrotillo, "P", "B", "", "", false, 100, 1, 2},
    };
    for (const Caso& k : casos) {
        // Different non-zero starting values, so a case where nothing is found must show 100, 1
        // and 2 untouched.
        double coste = 100, d1 = 1, d2 = 2;
        EXPECT_EQ(c.CorrigeCosteDe(k.tipo, k.proveedor, k.codigo, k.serie, k.acabado, coste, d1, d2), k.resultado)
            << k.tipo << k.codigo;
        EXPECT_EQ(coste, k.coste) << k.tipo << k.codigo;
        EXPECT_EQ(d1, k.dto1) << k.tipo << k.codigo;
        EXPECT_EQ(d2, k.dto2) << k.tipo << k.codigo;
    }
}

// Every search answers the same with the index as item by item, the first
// item in list order winning where several accept the finish.
TEST(DatosCondicionesProveedores, IndexAnswersAsTheItemByItemSearch)
{
    TDatos_CondicionesProveedores c;
    c.Items_Add(dcptPerfilImporte, "P", "A1", "", "NE", 8, 0);
    c.Items_Add(dcptPerfilImporte, "P", "A1", "", "BL,NE", 9, 0); // differs only in its filter
    c.Items_Add(dcptPerfilDescuento, "P", "", "S1", "", 30, 5);
    c.Items_Add(dcptPerfilDescuento, "P", "", "S1", "R1..R9", 31, 6);
    c.Items_Add(dcptPerfilDescuento, "Q", "", "", "", 15, 1);
    c.Items_Add(dcptAccesorioImporte, "P", "X1", "", "", 0, 0);
    c.Items_Add(dcptAccesorioDescuento, "P", "", "", "BL", 12, 3);
    c.Items_Add(dcptVidrioImporte, "P", "", "", "", 4, 0);
    TDatos_CondicionesProveedores::TIndice indice;
    indice.Construye(c);
    // Read through a const view: the writable Items_Get is a change.
    const TDatos_CondicionesProveedores& lista = c;
    int ind = -1;
    // The index goes in as an optional last argument; left out, the list is searched item by item.
    ASSERT_TRUE(lista.Busca(dcptPerfilImporte, "P", "A1", "", "NE", ind, &indice));
    EXPECT_EQ(lista.Items_Get(ind)->Acabados, "BL,NE"); // sorted first by the filter text
    EXPECT_EQ(lista.Items_Get(ind)->Dato1, 9);
    ASSERT_TRUE(indice.Vigente(lista));

    // The lists include values that match nothing (cajón, supplier Z, series S2, finish "ne") and
    // one that matches only once trimmed (" P "), so failed searches are compared as well as good
    // ones.
    const TDatosArticulo_TipoBasico tipos[] = {datbPerfil, datbAccesorio, datbVidrio, datbPanel, datbCajon};
    const char* proveedores[] = {"P", " P ", "Q", "Z", ""};
    const char* codigos[] = {"A1", "X1", "X2", ""};
    const char* series[] = {"S1", "S2", ""};
    const char* acabados[] = {"NE", "BL", "R5", "ne", ""};
    int casos = 0;
    for (auto tipo : tipos)
        for (const char* p : proveedores)
            for (const char* k : codigos)
                for (const char* s : series)
                    for (const char* a : acabados) {
                        const QString donde = QStringLiteral("%1 %2 %3 %4 %5").arg(int(tipo)).arg(p, k, s, a);
                        // Two equal sets of starting values, one for each way of searching, as
                        // CorrigeCosteDe writes into them.
                        double coste1 = 100, d11 = 1, d21 = 2, coste2 = 100, d12 = 1, d22 = 2;
                        EXPECT_EQ(c.CorrigeCosteDe(tipo, p, k, s, a, coste1, d11, d21),
                                  c.CorrigeCosteDe(tipo, p, k, s, a, coste2, d12, d22, &indice))
                            << donde.toStdString();
                        EXPECT_EQ(coste1, coste2) << donde.toStdString();
                        EXPECT_EQ(d11, d12) << donde.toStdString();
                        EXPECT_EQ(d21, d22) << donde.toStdString();
                        EXPECT_EQ(c.TieneCoste0(tipo, p, k, s, a), c.TieneCoste0(tipo, p, k, s, a, &indice))
                            << donde.toStdString();
                        ++casos;
                    }
    // Shows that the nested loops ran all 1500 combinations.
    EXPECT_EQ(casos, 5 * 5 * 4 * 3 * 5);
    // The searches above ran on the writable c, yet the index still holds: searching is not a
    // change.
    EXPECT_TRUE(indice.Vigente(lista));
}

// An index built before the list changed is not used: what was added,
// deleted or edited through an item's pointer is seen.
TEST(DatosCondicionesProveedores, IndexOfAChangedListIsNotUsed)
{
    TDatos_CondicionesProveedores c;
    c.Items_Add(dcptAccesorioDescuento, "P", "", "", "", 10, 1);
    TDatos_CondicionesProveedores::TIndice indice;
    indice.Construye(c);
    // Searches with the index whatever its state and gives fixed price, cost and both discounts.
    // The discounts start at 0, so finding nothing shows as (false, 100, 0, 0).
    const auto dtos = [&](const char* codigo) {
        double coste = 100, d1 = 0, d2 = 0;
        const bool fijo = c.CorrigeCosteDe(datbAccesorio, "P", codigo, "", "", coste, d1, d2, &indice);
        return std::tuple(fijo, coste, d1, d2);
    };
    EXPECT_EQ(dtos("X1"), std::tuple(false, 100.0, 10.0, 1.0));

    // More specific than the supplier-wide item. An index still in use from before would answer 10
    // and 1 instead of 20 and 2.
    c.Items_Add(dcptAccesorioDescuento, "P", "X1", "", "", 20, 2);
    EXPECT_FALSE(indice.Vigente(c));
    EXPECT_EQ(dtos("X1"), std::tuple(false, 100.0, 20.0, 2.0));
    indice.Construye(c);
    EXPECT_EQ(dtos("X1"), std::tuple(false, 100.0, 20.0, 2.0));

    // Deleting the first item moves the others' positions.
    ASSERT_EQ(c.Items_Get(0)->Codigo, "");
    // Built again because the check just above used the writable Items_Get, which already makes
    // the index stale.
    indice.Construye(c);
    ASSERT_TRUE(c.Items_Delete(0));
    EXPECT_FALSE(indice.Vigente(c));
    // The supplier-wide item is gone, so X2 finds nothing, while X1 is still found although its
    // position went from 1 to 0.
    EXPECT_EQ(dtos("X2"), std::tuple(false, 100.0, 0.0, 0.0));
    EXPECT_EQ(dtos("X1"), std::tuple(false, 100.0, 20.0, 2.0));

    // A key changed through the item's pointer.
    indice.Construye(c);
    // The count and positions stay the same here; only a key differs, so comparing sizes would not
    // reveal the change.
    c.Items_Get(0)->Codigo = "X2";
    EXPECT_FALSE(indice.Vigente(c));
    EXPECT_EQ(dtos("X2"), std::tuple(false, 100.0, 20.0, 2.0));
    EXPECT_EQ(dtos("X1"), std::tuple(false, 100.0, 0.0, 0.0));

    // Another list, even unchanged, is never searched with this index.
    TDatos_CondicionesProveedores otra;
    // A supplier-wide price of 3, whereas the list the index belongs to gives X2 discounts of 20
    // and 2; the two answers can't be confused.
    otra.Items_Add(dcptAccesorioImporte, "P", "", "", "", 3, 0);
    indice.Construye(c);
    EXPECT_FALSE(indice.Vigente(otra));
    double coste = 100, d1 = 0, d2 = 0;
    EXPECT_TRUE(otra.CorrigeCosteDe(datbAccesorio, "P", "X2", "", "", coste, d1, d2, &indice));
    EXPECT_EQ(coste, 3);

    // A list read from its stored form is a change too.
    catalogotest::BlobRecord r;
    ASSERT_TRUE(r.Guarda([&](db::TField* f) { return otra.SaveTo_BlobField(f); }));
    indice.Construye(c);
    ASSERT_TRUE(c.LoadFrom_BlobField(r.Blob()));
    EXPECT_FALSE(indice.Vigente(c));
    // Reset because the call on the other list left 3 here, which would hide a search that finds
    // nothing.
    coste = 100;
    EXPECT_TRUE(c.CorrigeCosteDe(datbAccesorio, "P", "X2", "", "", coste, d1, d2, &indice));
    EXPECT_EQ(coste, 3);
}

namespace condicionestest {

// The search as a plain walk of the list, each step's keys trimmed on their
// own (the series only for the profile kinds): the first item in list order
// with the same keys whose filter accepts the finish.
int BuscaPaso(const TDatos_CondicionesProveedores& c, TDatosCondicionesProveedores_Tipo tipo, const QString& proveedor,
              const QString& codigo, const QString& serie, const QString& acabado)
{
    // A list read from storage may hold items of no kind; without this exit, asking for dcptUnknow
    // would find them, and Busca never does.
    if (tipo == dcptUnknow)
        return -1;
    const QString p = General::Str_Trim(proveedor), k = General::Str_Trim(codigo), a = General::Str_Trim(acabado);
    // For other kinds the asked series is blanked, so an accessory asked with S1 matches only
    // items whose series is empty.
    const QString s = TDatos_CondicionesProveedores::EsDePerfil(tipo) ? General::Str_Trim(serie) : QString();
    for (int i = 0; i < c.Items_Count(); ++i) {
        const TDatos_CondicionesProveedores_Item& it = *c.Items_Get(i);
        // Only the asked keys are trimmed. The stored ones are compared as they stand, so an item
        // whose supplier was changed to " P" is found by neither "P" nor " P".
        if (it.Tipo != tipo || it.Proveedor != p || it.Codigo != k || it.Serie != s)
            continue;
        // A filter of blanks counts as no filter. With no finish asked, only such items match;
        // with NE asked, "BL,NE" matches and an empty filter does not.
        const bool sinFiltro = General::Str_IsBlank(it.Acabados);
        if (a.isEmpty() ? sinFiltro : !sinFiltro && General::Filtro_Match(a, it.Acabados, 0, false))
            return i;
    }
    return -1;
}

// The ladder over BuscaPaso: code, series (when asked), supplier alone, each
// with the finish and then without.
int Escalera(const TDatos_CondicionesProveedores& c, TDatosCondicionesProveedores_Tipo tipo, const QString& proveedor,
             const QString& codigo, const QString& serie, const QString& acabado, bool conSerie)
{
    // The tuples hold references, so the empty text must be a named variable that outlives them.
    const QString nada;
    const std::tuple<const QString&, const QString&, const QString&> pasos[] = {
        {codigo, nada, acabado}, {codigo, nada, nada}, {nada, serie, acabado},
        {nada, serie, nada},     {nada, nada, acabado}, {nada, nada, nada}};
    for (int paso = 0; paso < 6; ++paso) {
        // Steps 2 and 3 are the series ones. For the other kinds BuscaPaso blanks the series, so
        // they would only repeat steps 4 and 5.
        if (!conSerie && (paso == 2 || paso == 3))
            continue;
        // The first step that finds an item ends the ladder, so a code without a finish still goes
        // before the supplier with one.
        const auto& [k, s, a] = pasos[paso];
        if (const int i = BuscaPaso(c, tipo, proveedor, k, s, a); i >= 0)
            return i;
    }
    return -1;
}

} // namespace condicionestest

// Randomized lists (keys drawn from small sets with blanks around them,
// prefixes of one another, case and blank-like characters; items whose keys
// were changed in place, so untrimmed and out of order) and searches: Busca,
// CorrigeCosteDe, TieneCoste0 and CorrigeMedidaDePerfil answer as the plain
// walk above, with the list's index, with a stale one and without any.
TEST(DatosCondicionesProveedores, RandomListsIndexedSearchAnswersAsThePlainWalk)
{
    // "P", " P" and "P " are the same supplier once trimmed, while "p" and "PQ" must stay apart
    // from it.
    const QString proveedores[] = {"P", " P", "P ", "p", "PQ", "Q", "", "  "};
    // The tab, control character and no-break space before A1 check that both searches trim the
    // same characters.
    const QString codigos[] = {"A1", " A1 ", "\tA1", QString(QChar(0x01)) + "A1", QString(QChar(0xA0)) + "A1",
                               "A", "A12", "a1", "", " "};
    const QString series[] = {"S1", " S1", "S1 ", "S", "S12", "s1", "", " "};
    const QString filtros[] = {"", " ", "BL", "BL,NE", " BL , NE ", "R1..R9", "..C", "bl", "NE "};
    const QString acabados[] = {"", " ", "BL", " NE", "NE ", "R5", "ne", "Z", "B"};
    // The last kinds and datbUnknow have no conditions of their own, so the costing must leave
    // their values untouched.
    const TDatosArticulo_TipoBasico articulos[] = {datbPerfil, datbAccesorio, datbVidrio,       datbPanel,
                                                  datbCajon,  datbUnknow,    datbMaterialLibre, datbBarrotillo};
    // A fixed seed lets a failure be repeated with the same build. Another compiler or library may
    // draw other lists, since neither the distributions nor the order in which arguments are
    // evaluated is fixed by the language.
    std::mt19937 rng(20261216);
    // Returns a reference into the set, which must therefore outlive its use; the arrays above
    // last for the whole test.
    const auto de = [&rng](const auto& conjunto) -> const QString& {
        return conjunto[std::uniform_int_distribution<size_t>(0, std::size(conjunto) - 1)(rng)];
    };
    // Starts at 1, the number of dcptPerfilDescuento, so the items added have a real kind.
    const auto tipoAlAzar = [&rng] {
        return TDatosCondicionesProveedores_Tipo(std::uniform_int_distribution<int>(1, int(dcptCajonImporte))(rng));
    };
    // Whole numbers from 0 to 40: they compare exactly as doubles, need no rounding as bar
    // lengths, and include the 0 that TieneCoste0 looks for.
    const auto dato = [&rng] { return double(std::uniform_int_distribution<int>(0, 40)(rng)); };
    // Gives 0 to n - 1, so n must be at least 1.
    const auto tirada = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const auto pasoAlAzar = [&](const QString& texto) -> QString { return tirada(3) == 0 ? QString() : texto; };

    // Its index is up to date, but for another list. Used by mistake, it would offer the position
    // of the one item here for searches on c.
    TDatos_CondicionesProveedores otra;
    otra.Items_Add(dcptAccesorioImporte, "P", "", "", "", 3, 0);
    TDatos_CondicionesProveedores::TIndice deOtra;
    deOtra.Construye(otra);

    int encontradas = 0, fijas = 0, rebajas = 0, viejas = 0;
    for (int ronda = 0; ronda < catalogotest::Rondas(150); ++ronda) {
        TDatos_CondicionesProveedores c;
        // From 0 to 39 additions, so empty lists come up too. Repeated keys overwrite, so the list
        // may hold fewer than n items.
        const int n = tirada(40);
        for (int i = 0; i < n; ++i)
            c.Items_Add(tipoAlAzar(), de(proveedores), de(codigos), de(series), de(filtros), dato(), dato());
        // Keys changed in place, as a stored list may hold them: untrimmed,
        // a series on any kind, out of the sorted order.
        const auto cambiaUna = [&] {
            // An empty list has no position to draw, and tirada(0) would ask for an invalid range.
            if (c.Items_Count() == 0)
                return;
            TDatos_CondicionesProveedores_Item& it = *c.Items_Get(tirada(c.Items_Count()));
            switch (tirada(5)) {
            case 0: it.Proveedor = de(proveedores); break;
            case 1: it.Codigo = de(codigos); break;
            case 2: it.Serie = de(series); break;
            case 3: it.Acabados = de(filtros); break;
            // Changes no key, only the order, since the searches must return the first match in
            // list order even when the list is unsorted. Drawing the same item twice changes
            // nothing.
            default: std::swap(it, *c.Items_Get(tirada(c.Items_Count())));
            }
        };
        for (int i = tirada(8); i > 0; --i)
            cambiaUna();
        TDatos_CondicionesProveedores::TIndice indice;
        indice.Construye(c);
        // About one round in four changes the list after the index was built, to check that a
        // stale index is set aside.
        const bool vieja = tirada(4) == 0;
        if (vieja) {
            c.Items_Add(tipoAlAzar(), de(proveedores), de(codigos), de(series), de(filtros), dato(), dato());
            cambiaUna();
            viejas += !indice.Vigente(c);
        }
        ASSERT_EQ(indice.Vigente(c), !vieja);
        // No index, the list's own one (fresh or stale) and another list's: all three must lead to
        // the same answers.
        const TDatos_CondicionesProveedores::TIndice* indices[] = {nullptr, &indice, &deOtra};
        // Read through a const view: the writable Items_Get is a change.
        const TDatos_CondicionesProveedores& lista = c;

        for (int busqueda = 0; busqueda < 120; ++busqueda) {
            const QString& p = de(proveedores);
            const QString& k = de(codigos);
            const QString& s = de(series);
            const QString& a = de(acabados);
            const QString donde = QStringLiteral("list %1 search %2: [%3] [%4] [%5] [%6]")
                                      .arg(ronda)
                                      .arg(busqueda)
                                      .arg(p, k, s, a);

            // One step, some keys left empty as the ladder leaves them.
            const TDatosCondicionesProveedores_Tipo tipo = tirada(13) == 0 ? dcptUnknow : tipoAlAzar();
            const QString pk = pasoAlAzar(k), ps = pasoAlAzar(s), pa = pasoAlAzar(a);
            // The expected value is an exact position, so where several items match, finding
            // another with the same numbers still fails.
            const int esperado = BuscaPaso(lista, tipo, p, pk, ps, pa);
            for (const auto* ix : indices) {
                // 99 can't be a position here, as lists hold at most 40 items, so an unwritten
                // result shows.
                int ind = 99;
                EXPECT_EQ(lista.Busca(tipo, p, pk, ps, pa, ind, ix), esperado >= 0) << donde.toStdString();
                EXPECT_EQ(ind, esperado) << donde.toStdString();
            }
            encontradas += esperado >= 0;

            // The costing's ladders: the fixed price first, then the discounts.
            const TDatosArticulo_TipoBasico articulo = articulos[size_t(tirada(int(std::size(articulos))))];
            // Gives the discount and amount kinds of the article; kinds without conditions get
            // dcptUnknow twice, so neither ladder is run for them.
            const auto [tipoDto, tipoImporte] = [articulo] {
                switch (articulo) {
                case datbPerfil: return std::pair(dcptPerfilDescuento, dcptPerfilImporte);
                case datbAccesorio: return std::pair(dcptAccesorioDescuento, dcptAccesorioImporte);
                case datbVidrio: return std::pair(dcptVidrioDescuento, dcptVidrioImporte);
                case datbPanel: return std::pair(dcptPanelDescuento, dcptPanelImporte);
                case datbCajon: return std::pair(dcptCajonDescuento, dcptCajonImporte);
                default: return std::pair(dcptUnknow, dcptUnknow);
                }
            }();
            const bool conSerie = articulo == datbPerfil;
            const int importe = tipoImporte == dcptUnknow ? -1 : Escalera(lista, tipoImporte, p, k, s, a, conSerie);
            // The discounts are searched only when there is no amount and the article has a
            // discount kind; -1 means neither was found.
            const int gana = importe >= 0 || tipoDto == dcptUnknow ? importe : Escalera(lista, tipoDto, p, k, s, a, conSerie);
            double costeEsperado = 100, d1Esperado = 1, d2Esperado = 2;
            // A fixed price replaces the cost of 100 and clears both discounts. A discount
            // replaces 1 and 2 but leaves the cost at 100.
            if (importe >= 0) {
                costeEsperado = lista.Items_Get(importe)->Dato1;
                d1Esperado = d2Esperado = 0;
                ++fijas;
            } else if (gana >= 0) {
                d1Esperado = lista.Items_Get(gana)->Dato1;
                d2Esperado = lista.Items_Get(gana)->Dato2;
                ++rebajas;
            }
            // Only a fixed price of 0 makes the article free. A discount, however large, does not.
            const bool coste0 = importe >= 0 && lista.Items_Get(importe)->Dato1 == 0;
            for (const auto* ix : indices) {
                double coste = 100, d1 = 1, d2 = 2;
                EXPECT_EQ(lista.CorrigeCosteDe(articulo, p, k, s, a, coste, d1, d2, ix), importe >= 0)
                    << donde.toStdString();
                EXPECT_EQ(coste, costeEsperado) << donde.toStdString();
                EXPECT_EQ(d1, d1Esperado) << donde.toStdString();
                EXPECT_EQ(d2, d2Esperado) << donde.toStdString();
                EXPECT_EQ(lista.TieneCoste0(articulo, p, k, s, a, ix), coste0) << donde.toStdString();
            }

            // Bar lengths belong to profiles, so the series steps always run here, whatever
            // article was drawn above.
            const int medida = Escalera(lista, dcptPerfilMedida, p, k, s, a, true);
            // Starts at -1 because CorrigeMedidaDePerfil must write 0 when it finds nothing.
            int m = -1;
            lista.CorrigeMedidaDePerfil(p, k, s, a, m);
            // Whole numbers drawn: no rounding to look at.
            EXPECT_EQ(m, medida >= 0 ? int(lista.Items_Get(medida)->Dato1) : 0) << donde.toStdString();
            // Searching must leave the index as it was: a fresh one still valid, a stale one still
            // stale.
            ASSERT_EQ(indice.Vigente(lista), !vieja);
            // Stops at the first failing search; going on would bury it under thousands of
            // repeated messages.
            if (HasFailure())
                return;
        }
    }
    // The draws reach every branch: steps found, fixed prices, discounts and
    // stale indexes.
    EXPECT_GT(encontradas, 100);
    EXPECT_GT(fijas, 100);
    EXPECT_GT(rebajas, 100);
    // A quarter of at least 150 rounds gives some 37 stale indexes, so more than 10 is expected by
    // a wide margin.
    EXPECT_GT(viejas, 10);
}

// Halves round to the even neighbour: 6499.5 and 6500.5 both give 6500, and 7001.5 gives 7002.
// Rounding halves up would give 6501 for B, and cutting the decimals 6499 for A.
TEST(DatosCondicionesProveedores, BarLengthHalfEvenAndFreeByAgreement)
{
    TDatos_CondicionesProveedores c;
    c.Items_Add(dcptPerfilMedida, "P", "A", "", "", 6499.5, 0);
    c.Items_Add(dcptPerfilMedida, "P", "B", "", "", 6500.5, 0);
    c.Items_Add(dcptPerfilMedida, "P", "", "S", "", 7001.5, 0);
    struct Caso {
        const char *codigo, *serie;
        int medida;
    };
    // C has no length of its own: with series S it takes the series' one, and without a series it
    // gets 0.
    for (const Caso& k : {Caso{"A", "", 6500}, Caso{"B", "", 6500}, Caso{"C", "S", 7002}, Caso{"C", "", 0}}) {
        int m = -1;
        c.CorrigeMedidaDePerfil("P", k.codigo, k.serie, "", m);
        EXPECT_EQ(m, k.medida) << k.codigo;
    }
    // A price of 0 makes A free, while B at 2 is not. The lengths stored above for the same codes
    // play no part in this.
    c.Items_Add(dcptPerfilImporte, "P", "A", "", "", 0, 0);
    c.Items_Add(dcptPerfilImporte, "P", "B", "", "", 2, 0);
    c.Items_Add(dcptAccesorioDescuento, "P", "", "", "", 0, 0);
    EXPECT_TRUE(c.TieneCoste0(datbPerfil, "P", "A", "", ""));
    EXPECT_FALSE(c.TieneCoste0(datbPerfil, "P", "B", "", ""));
    EXPECT_FALSE(c.TieneCoste0(datbPerfil, "P", "Z", "", ""));
    EXPECT_FALSE(c.TieneCoste0(datbAccesorio, "P", "X", "", "")); // a discount never
    EXPECT_FALSE(c.TieneCoste0(datbMaterialLibre, "P", "A", "", ""));
}

// The texts hold characters that XML must escape, and the numbers test precision: 0.1 has no exact
// binary form and 1234567.875 needs ten digits, so the exact comparisons below fail if the writer
// shortens them.
TEST(DatosCondicionesProveedores, XmlRoundTripSetsOldHayOfertas)
{
    TDatos_CondicionesProveedores a;
    a.Items_Add(dcptPerfilDescuento, "P<1>", "A&1", "S\"1\"", "BL,NE", 12.25, 0.1);
    a.Items_Add(dcptCajonImporte, "C", "", "", "", 1234567.875, 0);
    a.Items_Add(dcptPerfilMedida, "P", "", "", "", 6500, 0);
    catalogotest::BlobRecord r;
    ASSERT_TRUE(r.Guarda([&](db::TField* f) { return a.SaveTo_BlobField(f); }));
    // Checks the stored text itself, including the order of the attributes and the escaping, which
    // a round trip alone would not show.
    EXPECT_TRUE(r.Bytes().contains("<Condicion0 Tipo=\"1\" Proveedor=\"P&lt;1&gt;\" Serie="));
    TDatos_CondicionesProveedores b;
    EXPECT_FALSE(b.OldHayOfertas());
    EXPECT_TRUE(b.LoadFrom_BlobField(r.Blob()));
    // A good read sets the mark, which a new list lacks and Clear takes away again.
    EXPECT_TRUE(b.OldHayOfertas());
    ASSERT_EQ(b.Items_Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto *x = a.Items_Get(i), *y = b.Items_Get(i);
        EXPECT_EQ(x->Tipo, y->Tipo);
        EXPECT_EQ(x->Proveedor, y->Proveedor);
        EXPECT_EQ(x->Codigo, y->Codigo);
        EXPECT_EQ(x->Serie, y->Serie);
        EXPECT_EQ(x->Acabados, y->Acabados);
        EXPECT_EQ(x->Dato1, y->Dato1);
        EXPECT_EQ(x->Dato2, y->Dato2);
    }
    b.Clear();
    EXPECT_FALSE(b.OldHayOfertas());
}

TEST(DatosCondicionesProveedores, XmlReaderCases)
{
    // The first place is the kind and the second Dato1; the other attributes are fixed and valid.
    const QString item = "<Condicion0 Tipo=\"%1\" Proveedor=\"p\" Serie=\"\" Codigo=\"\" Acabados=\"\" Dato1=\"%2\" "
                         "Dato2=\"0\"/>";
    TDatos_CondicionesProveedores c;
    // Reading XML is more lenient than Items_Add: the unknown kind 15 and the negative -2 are both
    // kept, where adding them would be refused.
    ASSERT_TRUE(Lee(c, Xml("1", "<Cabecera CondicionesCount=\"1\"/>" + item.arg("15", "-2"))));
    EXPECT_EQ(c.Items_Get(0)->Tipo, dcptUnknow); // out of range: no kind, kept as stored
    EXPECT_EQ(c.Items_Get(0)->Proveedor, "p");
    EXPECT_EQ(c.Items_Get(0)->Dato1, -2);
    // In order: another version, more items announced than present, a number that isn't one, a
    // negative count, no header, XML cut short, a cut binary signature and unrelated text.
    for (const QByteArray& malo :
         {Xml("2", "<Cabecera CondicionesCount=\"1\"/>" + item.arg("1", "1")),
          Xml("1", "<Cabecera CondicionesCount=\"2\"/>" + item.arg("1", "1")),
          Xml("1", "<Cabecera CondicionesCount=\"1\"/>" + item.arg("1", "uno")),
          Xml("1", "<Cabecera CondicionesCount=\"-1\"/>"), Xml("1", ""), QByteArray("<?xml version=\"1\"?><Doc"),
          QByteArray("TALVEXCo"), QByteArray("Otra cosa que no es una lista")}) {
        // Holds an item before the read, so the count of 0 afterwards proves that a refusal clears
        // the list and doesn't merely add nothing.
        TDatos_CondicionesProveedores d;
        d.Items_Add(dcptPerfilImporte, "X", "", "", "", 1, 0);
        EXPECT_FALSE(Lee(d, malo)) << malo.constData();
        EXPECT_EQ(d.Items_Count(), 0);
        EXPECT_FALSE(d.OldHayOfertas());
    }
}

TEST(DatosCondicionesProveedores, OldBinaryVersionsAndTheirKinds)
{
    struct Caso {
        int version;
        Antigua item;
        TDatosCondicionesProveedores_Tipo tipo;
    };
    // Builds an item for the lettered versions; its numeric kind stays 0 and is not written.
    auto letra = [](const char* l, bool d) {
        Antigua a;
        a.letra = l;
        a.descuento = d;
        return a;
    };
    auto codigo = [](int c) {
        Antigua a;
        a.codigo = c;
        return a;
    };
    // Numbered kinds shift between versions. Version 6 goes from 1 to 11 and version 5 from 0 to
    // 10. Version 4 also starts at 0 but gives 5 another use, so from 6 on its numbers agree with
    // version 6: its 4 is the accessory amount, its 6 the glass discount and its 11 the cajón
    // amount. With letters, O is the bar length whatever the flag says.
    const Caso casos[] = {
        {1, letra("P", true), dcptPerfilDescuento},  {1, letra("P", false), dcptPerfilImporte},
        {3, letra("O", true), dcptPerfilMedida},     {3, letra("O", false), dcptPerfilMedida},
        {3, letra("A", false), dcptAccesorioImporte}, {3, letra("V", true), dcptVidrioDescuento},
        {3, letra("N", false), dcptPanelImporte},    {1, letra("C", true), dcptCajonDescuento},
        {6, codigo(11), dcptCajonImporte},           {6, codigo(1), dcptPerfilDescuento},
        {5, codigo(0), dcptPerfilDescuento},         {5, codigo(10), dcptCajonImporte},
        {4, codigo(0), dcptPerfilDescuento},         {4, codigo(4), dcptAccesorioImporte},
        {4, codigo(6), dcptVidrioDescuento},         {4, codigo(11), dcptCajonImporte},
    };
    for (const Caso& k : casos) {
        TDatos_CondicionesProveedores c;
        // A copy, because the table is constant and the same series and numbers are set for all
        // cases.
        Antigua item = k.item;
        item.serie = "S";
        item.dato1 = 4.5;
        item.dato2 = 2;
        ASSERT_TRUE(Lee(c, Binaria(k.version, {item}))) << k.version << " " << int(k.tipo);
        ASSERT_EQ(c.Items_Count(), 1);
        EXPECT_EQ(c.Items_Get(0)->Tipo, k.tipo) << k.version;
        EXPECT_EQ(c.Items_Get(0)->Serie, "S"); // texts as read, even for non-profile kinds
        EXPECT_EQ(c.Items_Get(0)->Dato1, 4.5);
        EXPECT_EQ(c.Items_Get(0)->Dato2, 2);
        EXPECT_TRUE(c.OldHayOfertas());
    }
}

TEST(DatosCondicionesProveedores, OldBinaryRefusalsAndTheOffersMarker)
{
    TDatos_CondicionesProveedores c;
    // In version 4 a kind of 5 is not a condition but a mark about offers.
    Antigua marca;
    marca.codigo = 5;
    Antigua buena;
    buena.codigo = 6;
    // The mark is dropped and turns OldHayOfertas off, even between ordinary items. The two equal
    // items both stay, because reading, unlike Items_Add, does not merge items with the same key.
    ASSERT_TRUE(Lee(c, Binaria(4, {buena, marca, buena})));
    EXPECT_EQ(c.Items_Count(), 2);
    EXPECT_FALSE(c.OldHayOfertas());

    // Kind 1 is a discount in version 6, so its negative second number counts. The old binary
    // reader refuses it, where the XML reader keeps negatives.
    Antigua negativa;
    negativa.codigo = 1;
    negativa.dato2 = -1;
    Antigua desconocida;
    desconocida.codigo = 12;
    Antigua letraMala;
    letraMala.letra = "X";
    Antigua largo;
    largo.codigo = 1;
    // A text of 4097 characters is enough for the whole list to be refused.
    largo.proveedor = QString(4097, 'x');
    // One bad item refuses the whole list. Version 0 is tried with no items, so there the header
    // alone must be enough for the refusal.
    const std::pair<int, std::vector<Antigua>> malas[] = {
        {2, {buena}}, {7, {buena}}, {6, {negativa}}, {6, {desconocida}}, {5, {desconocida}},
        {3, {letraMala}}, {6, {largo}}, {0, {}}};
    for (const auto& [version, items] : malas) {
        TDatos_CondicionesProveedores d;
        EXPECT_FALSE(Lee(d, Binaria(version, items))) << version;
        EXPECT_EQ(d.Items_Count(), 0);
        EXPECT_FALSE(d.OldHayOfertas());
    }
    // The item's two doubles alone take 16 bytes, so 14 can't hold a whole list.
    EXPECT_FALSE(Lee(c, Binaria(6, {buena}).left(14))); // ends early
    EXPECT_FALSE(Lee(c, Binaria(6, {buena}, 2)));                   // count beyond the items
    EXPECT_FALSE(Lee(c, Binaria(6, {}, -5)));
    // A list of no items is a good read. Failure must be told by the result, not by the count,
    // which is 0 in both cases.
    EXPECT_TRUE(Lee(c, Binaria(6, {})));
}

// SaveTo_BlobField answers false instead of throwing when it can't write, also for a null field,
// so a caller that ignores the result loses the list unnoticed.
TEST(DatosCondicionesProveedores, WriterReportsWhatItCouldNotStore)
{
    catalogotest::BlobRecord r;
    TDatos_CondicionesProveedores a;
    a.Items_Add(dcptPerfilImporte, "P", "", "", "", 1, 0);
    EXPECT_FALSE(a.SaveTo_BlobField(r.Blob())); // not in edit state
    EXPECT_TRUE(r.Bytes().isEmpty());
    EXPECT_FALSE(a.SaveTo_BlobField(r.Memo()));
    EXPECT_FALSE(a.SaveTo_BlobField(nullptr));
}

// A damaged list may still read, but a refused one must be left empty, never half filled.
TEST(DatosCondicionesProveedores, FuzzedListsReadWholeOrEmpty)
{
    TDatos_CondicionesProveedores a;
    a.Items_Add(dcptPerfilDescuento, "P", "A1", "S", "BL", 12, 3);
    a.Items_Add(dcptVidrioImporte, "V", "", "", "", 30, 0);
    catalogotest::BlobRecord r;
    ASSERT_TRUE(r.Guarda([&](db::TField* f) { return a.SaveTo_BlobField(f); }));
    Antigua x;
    x.letra = "P";
    // One seed for each layout: XML, lettered and numbered. The lettered item needs its letter
    // set, while the default kind 0 is already valid in version 4.
    const QByteArray semillas[] = {r.Bytes(), Binaria(3, {x, x}), Binaria(4, {Antigua{}, Antigua{}})};
    std::mt19937 rng(4134);
    for (const QByteArray& semilla : semillas)
        for (int i = 0; i < catalogotest::Rondas(200); ++i) {
            // A new list each time, so nothing read from an earlier mutation can carry over. A cut
            // at 0 leaves no bytes, and then a cleared field is read.
            TDatos_CondicionesProveedores d;
            if (!Lee(d, catalogotest::Muta(rng, semilla))) {
                EXPECT_EQ(d.Items_Count(), 0);
                EXPECT_FALSE(d.OldHayOfertas());
            }
            // The searches run on whatever was read, to show that odd but accepted contents don't
            // break them. Their results depend on the mutation and are not compared.
            double coste = 1, d1 = 0, d2 = 0;
            int m = 0;
            d.CorrigeCosteDe(datbPerfil, "P", "A1", "S", "BL", coste, d1, d2);
            d.CorrigeMedidaDePerfil("P", "A1", "S", "BL", m);
        }
}

// An old list (version 6) whose Dato1 is not a number or infinite is refused
// whole, and the user is told; a finite one reads, and once saved (XML)
// reads back the same.
TEST(DatosCondicionesProveedores, OldListWithNotANumberOrInfinityIsRefusedAndTold)
{
    struct Caso {
        const char* nombre;
        double dato1;
        bool leida;
    };
    // NaN needs its own case: all ordered comparisons with it are false, so a check for "below 0"
    // or "above the limit" would let it pass.
    const Caso casos[] = {
        {"NaN", std::numeric_limits<double>::quiet_NaN(), false},
        {"+Inf", std::numeric_limits<double>::infinity(), false},
        {"finito", 7.25, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Held here as well as by Guard, so the messages can be read after the call.
        auto avisos = std::make_shared<RecordingReporter>();
        const auto anterior = Guard::setReporter(avisos);
        Antigua a;
        // Version 6 stores the kind's own number, so the enumerator can be written directly.
        a.codigo = int(dcptPerfilImporte);
        a.codigo_ = "A1";
        a.dato1 = c.dato1;
        TDatos_CondicionesProveedores d;
        EXPECT_EQ(Lee(d, Binaria(6, {a})), c.leida);
        if (c.leida) {
            // A good read must not warn the user.
            EXPECT_TRUE(avisos->messages.isEmpty());
            catalogotest::BlobRecord r;
            ASSERT_TRUE(r.Guarda([&](db::TField* f) { return d.SaveTo_BlobField(f); }));
            TDatos_CondicionesProveedores otra;
            ASSERT_TRUE(otra.LoadFrom_BlobField(r.Blob()));
            ASSERT_EQ(otra.Items_Count(), 1);
            EXPECT_EQ(otra.Items_Get(0)->Dato1, c.dato1);
        } else {
            EXPECT_EQ(d.Items_Count(), 0);
            // Exactly one message for the refused list, and it names the DATOS field, so the user
            // can tell what could not be read.
            ASSERT_EQ(avisos->messages.size(), 1);
            EXPECT_TRUE(avisos->messages[0].contains("DATOS")) << avisos->messages[0].toStdString();
        }
        // Puts the former reporter back, so later reports don't end up in this case's recorder.
        Guard::setReporter(anterior);
    }
}
