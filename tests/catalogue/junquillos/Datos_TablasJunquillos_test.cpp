/*
 * Checks the glazing bead tables: keeping piece lists and rows sorted, computing rows from spaces
 * and piece widths, storing a table as a blob, and choosing a row for a given thickness. Most
 * tests fill a TDatos_TablaJunquillos, run one operation and compare its rows through EsperaFilas.
 * Blob builds stored bytes by hand, so the reader can be given values the writer would refuse. The
 * database tests at the end run inside a fixture that points the global Data at a temporary
 * folder, and they also use the global DatosTablasJunquillos, which has to be cleared between
 * tests.
 */
#include "catalogue/junquillos/Datos_TablasJunquillos.h"

#include "CatalogueTestSupport.h"
#include "TestMessages.h"
#include "foundation/formatos/FileBinary.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "platform/base/Exceptions.h"
#include "store/Data.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Datos;

namespace junquillostest {

// One expected row with the enums as plain ints, so a test can also hold values outside the enums,
// such as kind 10 or sealing 3. The field order is relied on by the brace lists throughout: kind,
// sealing, thickness, first bead, second bead, inner gasket, corner piece.
struct Fila {
    int tipo, sellado, espesor;
    QString j1, j2, junta, esquinero;
};

std::vector<Fila> Filas(const TDatos_TablaJunquillos& t)
{
    std::vector<Fila> f;
    for (const auto& i : t.Items)
        f.push_back({i.TipoJunquillo, i.TipoSellado, i.Espesor, i.Junquillo1, i.Junquillo2, i.JuntaInterna, i.Esquinero});
    return f;
}

// Compares row by row and in order, so it checks the sequence of the rows as well as their
// content. The index streamed after each check tells which row differs.
void EsperaFilas(const TDatos_TablaJunquillos& t, const std::vector<Fila>& esperadas)
{
    const std::vector<Fila> f = Filas(t);
    // The size check must be fatal because the loop indexes both vectors with the same i. It only
    // leaves this helper; the calling test goes on.
    ASSERT_EQ(f.size(), esperadas.size());
    for (size_t i = 0; i < f.size(); ++i) {
        EXPECT_EQ(f[i].tipo, esperadas[i].tipo) << i;
        EXPECT_EQ(f[i].sellado, esperadas[i].sellado) << i;
        EXPECT_EQ(f[i].espesor, esperadas[i].espesor) << i;
        EXPECT_EQ(f[i].j1, esperadas[i].j1) << i;
        EXPECT_EQ(f[i].j2, esperadas[i].j2) << i;
        EXPECT_EQ(f[i].junta, esperadas[i].junta) << i;
        EXPECT_EQ(f[i].esquinero, esperadas[i].esquinero) << i;
    }
}

// A table with every kind of piece.
void Parametros(TDatos_TablaJunquillos& t)
{
    // Fills texts, spaces and pieces but enables no kind in TiposDisponibles and adds no rows.
    // Each caller does that for itself before calculating or saving.
    t.Codigo = "TJ1";
    t.Nombre = "Tabla de prueba";
    t.UltUsuario = "ADMIN";
    t.UltCuando = "20260101120000";
    // Total 30 less the fixed gasket 4 leaves the base of 26 used by the calculation test. With
    // rubber, the outer gasket 1 and an inner gasket are also taken off; with silicone, 3 is taken
    // off instead.
    t.EspacioTotal = 30;
    t.EspacioJuntaFija = 4;
    t.EspacioJuntaExterna = 1;
    t.EspacioSilicona = 3;
    t.Esquinero = "ESQ";
    t.JuntasInternas_Add(2, "JI2");
    // The half millimetre makes thicknesses such as 17.5, which exercise the cut to a whole number
    // and the collisions it causes.
    t.JuntasInternas_Add(2.5, "JI25");
    t.JunquillosRectosDeClipar_Add(5, "R5");
    t.JunquillosRectosDeClipar_Add(6.1, "R6");
    t.JunquillosCurvosDeClipar_Add(5, "C5");
    t.JunquillosCurvosDeGrapa_Add(4, "G4");
    // Width 5 is also the width of C5, so this bead can be paired in the kind that joins a stapled
    // and a clip-on bead. G4 has no such partner.
    t.JunquillosCurvosDeGrapa_Add(5, "G5");
    t.JunquillosReductores_Add(2, "RA", "RB");
}

// Test-only writer of the stored form, with the rows given raw.
QByteArray Blob(const std::vector<Fila>& filas, int filasCount = -1, const QString& firma = "TALVEX-TablaJunquillos",
                int version = 1, double espacio = 10, int gasketCount = 1)
{
    // The order of the writes is the format: signature, version, four texts, four spaces, corner
    // piece, ten kind flags, the piece lists and finally the rows. Moving one write shifts
    // everything the reader takes after it.
    TFileBinary b;
    b.SetCharFormat(fcf_UTF8);
    b.Write_String(firma);
    b.Write_Shortint(qint8(version));
    for (const char* s : {"T", "Nombre", "U", "20260101"})
        b.Write_String(s);
    // All four spaces get the same value, so an out-of-range case puts it in each of them at once.
    for (int i = 0; i < 4; ++i)
        b.Write_Double(espacio);
    b.Write_String("ESQ");
    // One flag for each kind from 0 to 9, with only kind 1 enabled.
    for (int i = 0; i < 10; ++i)
        b.Write_Boolean(i == 1);
    b.Write_Smallint(qint16(gasketCount));
    for (int i = 0; i < gasketCount; ++i) {
        // The first gasket needs both rounding and trimming: 2.04 is read as 2.0 and " JI " as
        // "JI". Further ones have an empty code, which the reader drops.
        b.Write_Double(i == 0 ? 2.04 : 1);
        b.Write_String(i == 0 ? " JI " : "");
    }
    // The other four piece lists, straight, curved clip-on, curved stapled and reducers, are
    // written as empty: just a zero count each.
    for (int lista = 0; lista < 4; ++lista)
        b.Write_Smallint(0);
    // A count given by the caller may differ from the rows that follow, which is how a blob
    // announcing more rows than it holds is made. With -1 the real size is used.
    b.Write_Smallint(qint16(filasCount >= 0 ? filasCount : int(filas.size())));
    for (const Fila& f : filas) {
        b.Write_Shortint(qint8(f.tipo));
        b.Write_Shortint(qint8(f.sellado));
        b.Write_Smallint(qint16(f.espesor));
        for (const QString* s : {&f.j1, &f.j2, &f.junta, &f.esquinero})
            b.Write_String(*s);
    }
    return b.Bytes();
}

} // namespace junquillostest

using namespace junquillostest;

TEST(DatosTablaJunquillos, PieceListsKeepOneSortedEntryPerWidth)
{
    TDatos_TablaJunquillos t;
    // Add returns the position of the entry, or -1 when it refuses it. Width 3 goes in at 0, width
    // 1 then goes in before it, also at 0, so the second add of width 3 finds it at 1.
    EXPECT_EQ(t.JuntasInternas_Add(3, " B "), 0);
    EXPECT_EQ(t.JuntasInternas_Add(1, "A"), 0);
    EXPECT_EQ(t.JuntasInternas_Add(3, "C"), 1); // same width: code replaced in place
    EXPECT_EQ(t.JuntasInternas.size(), 2u);
    EXPECT_EQ(t.JuntasInternas[1].Codigo, "C");
    // A code that is blank after trimming and a negative width are both refused, leaving the list
    // as it was.
    EXPECT_EQ(t.JuntasInternas_Add(2, "  "), -1);
    EXPECT_EQ(t.JuntasInternas_Add(-0.5, "X"), -1);
    EXPECT_EQ(t.JuntasInternas_Index(3), 1);
    // Widths are matched without a tolerance this wide: 3.0000001 is not the entry of width 3.
    EXPECT_EQ(t.JuntasInternas_Index(3.0000001), -1);
    EXPECT_TRUE(t.JuntasInternas_Edit(0, " Z "));
    EXPECT_EQ(t.JuntasInternas[0].Codigo, "Z");
    EXPECT_FALSE(t.JuntasInternas_Edit(0, ""));
    // The list holds two entries, so index 2 is one past the end; Edit and Delete answer false for
    // it.
    EXPECT_FALSE(t.JuntasInternas_Edit(2, "Y"));
    EXPECT_FALSE(t.JuntasInternas_Delete(-1));
    EXPECT_FALSE(t.JuntasInternas_Delete(2));
    EXPECT_TRUE(t.JuntasInternas_Delete(0));

    // Widths 0 to 998 fill the list to its limit of 999, so each width is also its own index. That
    // is why replacing width 5 later returns 5.
    for (int i = 0; i < TDatos_TablaJunquillos::kMaxElementos; ++i)
        ASSERT_GE(t.JunquillosCurvosDeGrapa_Add(i, "G"), 0);
    EXPECT_EQ(t.JunquillosCurvosDeGrapa_Add(1000, "G"), -1);  // the 1000th
    EXPECT_EQ(t.JunquillosCurvosDeGrapa_Add(5, "NUEVO"), 5); // a present width still replaces

    // A reducer has two codes, and only the first is required. A blank second code is stored as an
    // empty text.
    EXPECT_EQ(t.JunquillosReductores_Add(4, " R1 ", " "), 0);
    EXPECT_EQ(t.JunquillosReductores[0].Codigo2, "");
    EXPECT_EQ(t.JunquillosReductores_Add(4, "R2", "R3"), 0);
    EXPECT_EQ(t.JunquillosReductores[0].Codigo1, "R2");
    EXPECT_EQ(t.JunquillosReductores_Add(5, "", "R3"), -1);
    EXPECT_TRUE(t.JunquillosReductores_Edit(0, "R4", ""));
    EXPECT_FALSE(t.JunquillosReductores_Edit(0, " ", "R5"));
}

TEST(DatosTablaJunquillos, RowsSortedUniqueAndLimited)
{
    TDatos_TablaJunquillos t;
    // Rows are ordered by kind, then sealing, then thickness. Each of the first four adds sorts
    // before all the rows already there, so each returns 0 although the calls come in another
    // order.
    EXPECT_EQ(t.Items_Add(dejeRectoClipar90, desGoma, 20, "B", "", "J", ""), 0);
    EXPECT_EQ(t.Items_Add(dejeRectoCliparH0V90, desSilicona, 30, "A", "", "", ""), 0);
    EXPECT_EQ(t.Items_Add(dejeRectoCliparH0V90, desGoma, 40, "A", "", "J", ""), 0);
    EXPECT_EQ(t.Items_Add(dejeRectoCliparH0V90, desGoma, 10, " C ", " ", "J", ""), 0);
    EXPECT_EQ(t.Items_Add(dejeRectoCliparH0V90, desGoma, 10, "D", "", "J", ""), 0); // same triple: codes replaced
    // A row needs a first bead and a thickness that is not negative; otherwise the add returns -1
    // and adds nothing.
    EXPECT_EQ(t.Items_Add(dejeRectoCliparH0V90, desGoma, 11, "", "", "J", ""), -1);
    EXPECT_EQ(t.Items_Add(dejeRectoCliparH0V90, desGoma, -1, "E", "", "J", ""), -1);
    EsperaFilas(t, {{1, 1, 10, "D", "", "J", ""}, {1, 1, 40, "A", "", "J", ""}, {1, 2, 30, "A", "", "", ""},
                    {3, 1, 20, "B", "", "J", ""}});
    EXPECT_EQ(t.Items_Index(dejeRectoClipar90, desGoma, 20), 3);
    // Edit changes the codes only. Kind, sealing and thickness are the sort key and are not among
    // its arguments, so an edit can't break the order.
    EXPECT_TRUE(t.Items_Edit(3, "X", "Y", "", "Z"));
    EXPECT_FALSE(t.Items_Edit(3, "", "Y", "", "Z"));
    EXPECT_FALSE(t.Items_Edit(4, "X", "", "", ""));
    EXPECT_TRUE(t.Items_Delete(0));
    // One of the four rows has just been deleted, so index 3 is now out of range.
    EXPECT_FALSE(t.Items_Delete(3));
    t.Items.clear();
    for (int i = 0; i < TDatos_TablaJunquillos::kMaxElementos; ++i)
        ASSERT_GE(t.Items_Add(dejeReductor, desGoma, i, "R", "", "", ""), 0);
    // Thicknesses 0 to 998 already make 999 rows; this is a new triple, so there is nothing to
    // replace and it is refused.
    EXPECT_EQ(t.Items_Add(dejeReductor, desGoma, 999, "R", "", "", ""), -1);
}

TEST(DatosTablaJunquillos, CalcRowsFromTheParameters)
{
    TDatos_TablaJunquillos t;
    Parametros(t);
    for (int k : {dejeRectoCliparH0V90, dejeCurvoClipar90, dejeCurvoGrapa45, dejeCurvoHGrapa45VClipar45, dejeReductor})
        t.TiposDisponibles[size_t(k)] = true;
    // An empty text means that no row had to be left out. The expected rows below stand in the
    // order they are worked out, gasket by gasket and bead by bead within each, so thicknesses 18,
    // 16, 17 are not sorted as Items_Add would leave them. For example, R6 with JI2 is 26 - 3 -
    // 6.1 = 16.9, cut to 16; R6 with JI25 is 26 - 3.5 - 6.1 = 16.4, also 16, and is dropped.
    EXPECT_TRUE(t.Items_Calc().isEmpty());
    // Base 26; rubber gaps 3 (JI2) and 3.5 (JI25), silicone 3. A thickness
    // reached twice keeps the first combination.
    EsperaFilas(t, {
                       {1, 1, 18, "R5", "", "JI2", ""},
                       {1, 1, 16, "R6", "", "JI2", ""},  // 16.9
                       {1, 1, 17, "R5", "", "JI25", ""}, // 17.5; R6 gives 16.4: taken
                       {1, 2, 18, "R5", "", "", ""},
                       {1, 2, 16, "R6", "", "", ""},
                       {5, 1, 18, "C5", "", "JI2", "ESQ"},
                       {5, 1, 17, "C5", "", "JI25", "ESQ"},
                       {5, 2, 18, "C5", "", "", "ESQ"},
                       {6, 1, 19, "G4", "", "JI2", ""},
                       {6, 1, 18, "G5", "", "JI2", ""},
                       {6, 1, 17, "G5", "", "JI25", ""}, // G4 gives 18.5: taken
                       {6, 2, 19, "G4", "", "", ""},
                       {6, 2, 18, "G5", "", "", ""},
                       {7, 1, 18, "G5", "C5", "JI2", ""}, // G4 has no clip-on bead of its width
                       {7, 1, 17, "G5", "C5", "JI25", ""},
                       {7, 2, 18, "G5", "C5", "", ""},
                       {9, 1, 21, "RA", "RB", "JI2", ""},
                       {9, 1, 20, "RA", "RB", "JI25", ""},
                       {9, 2, 21, "RA", "RB", "", ""},
                   });
}

TEST(DatosTablaJunquillos, CalcEdgeCases)
{
    TDatos_TablaJunquillos t;
    t.EspacioTotal = 20;
    t.EspacioSilicona = 2;
    // Must have no effect here: the outer gasket counts for rubber only. Were it taken off the
    // silicone rows too, 12.9 would become 11.9 and the row would be 11.
    t.EspacioJuntaExterna = 1;
    t.TiposDisponibles[dejeRectoClipar45] = true;
    t.TiposDisponibles[dejeUnknow] = true; // never consulted
    t.JunquillosRectosDeClipar_Add(5.1, "R");
    // 20 - 2 - 18 leaves exactly 0, which is not a usable thickness; the 30 below leaves -12.
    t.JunquillosRectosDeClipar_Add(18, "NADA"); // 0: no row
    t.JunquillosRectosDeClipar_Add(30, "NEG");
    // A row from before the calculation, of a kind that is not enabled. It has to vanish, since
    // the calculation replaces the rows rather than adding to them.
    t.Items_Add(dejeReductor, desGoma, 3, "VIEJA", "", "", "");
    EXPECT_TRUE(t.Items_Calc().isEmpty());
    // No inner gaskets: silicone rows only; 12.9 mm of space gives 12.
    EsperaFilas(t, {{4, 2, 12, "R", "", "", ""}});
}

TEST(DatosTablaJunquillos, CalcWholeThicknessOfDecimals)
{
    // 10 - 0,3 - 1,7 is 8, which the binary difference 7,999999999999999 cut
    // to its whole part would give as 7.
    TDatos_TablaJunquillos t;
    t.EspacioTotal = 10;
    t.EspacioSilicona = 0.3;
    t.TiposDisponibles[dejeRectoClipar45] = true;
    t.JunquillosRectosDeClipar_Add(1.7, "R");
    EXPECT_TRUE(t.Items_Calc().isEmpty());
    EsperaFilas(t, {{4, 2, 8, "R", "", "", ""}});
}

TEST(DatosTablaJunquillos, CalcStopsAtTheRowsTheTableCanStore)
{
    TDatos_TablaJunquillos t;
    t.Codigo = "MUCHAS";
    t.EspacioTotal = 999;
    // Four kinds with 300 beads each would give 1200 rows, above the limit of 999. Widths 0 to 299
    // give thicknesses 999 down to 700, all different, so none is dropped as a repeat.
    for (int k = dejeRectoCliparH0V90; k <= dejeRectoClipar45; ++k)
        t.TiposDisponibles[size_t(k)] = true;
    for (int w = 0; w < 300; ++w)
        t.JunquillosRectosDeClipar_Add(w, QStringLiteral("R%1").arg(w));
    // The warning names the limit and the table, while the rows that fit are kept. The steps after
    // it check that such a full table can still be saved and read back.
    const QString aviso = t.Items_Calc();
    EXPECT_TRUE(aviso.contains("999")) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains("MUCHAS"));
    ASSERT_EQ(t.Items.size(), 999u);
    EXPECT_TRUE(t.PuedeGuardarse().isEmpty());
    catalogotest::BlobRecord r;
    ASSERT_TRUE(r.Guarda([&](db::TField* f) { return t.SaveTo_BlobField(f); }));
    TDatos_TablaJunquillos u;
    ASSERT_TRUE(u.LoadFrom_BlobField(r.Blob()));
    EXPECT_EQ(u.Items.size(), 999u);
}

TEST(DatosTablaJunquillos, BlobRoundTrip)
{
    TDatos_TablaJunquillos t;
    Parametros(t);
    t.EspacioSilicona = 3.1; // one decimal, as the stored form keeps
    t.TiposDisponibles[dejeCurvoGrapa45] = true;
    t.TiposDisponibles[dejeUnknow] = true;
    t.Items_Add(dejeReductor, desSilicona, 3, "R", "R2", "", "");
    t.Items_Add(dejeRectoClipar90, desGoma, 12, "A", "", "J", "E");
    catalogotest::BlobRecord r;
    ASSERT_TRUE(r.Guarda([&](db::TField* f) { return t.SaveTo_BlobField(f); }));
    // A text is stored as a two-byte length, low byte first, followed by its characters: 0x16 is
    // 22, the length of the signature. The version byte comes next, making 2 + 22 + 1 = 25 bytes.
    // The explicit size is needed because the length holds a zero byte.
    EXPECT_TRUE(r.Bytes().startsWith(QByteArray("\x16\x00TALVEX-TablaJunquillos\x01", 25)));
    TDatos_TablaJunquillos u;
    ASSERT_TRUE(u.LoadFrom_BlobField(r.Blob()));
    EXPECT_EQ(u.Codigo, t.Codigo);
    EXPECT_EQ(u.Nombre, t.Nombre);
    EXPECT_EQ(u.UltUsuario, t.UltUsuario);
    EXPECT_EQ(u.UltCuando, t.UltCuando);
    EXPECT_EQ(u.EspacioTotal, 30);
    EXPECT_DOUBLE_EQ(u.EspacioSilicona, 3.1);
    EXPECT_EQ(u.EspacioJuntaExterna, 1);
    EXPECT_EQ(u.EspacioJuntaFija, 4);
    EXPECT_EQ(u.Esquinero, "ESQ");
    EXPECT_EQ(u.TiposDisponibles, t.TiposDisponibles);
    ASSERT_EQ(u.JuntasInternas.size(), 2u);
    EXPECT_EQ(u.JuntasInternas[1].Espesor, 2.5);
    EXPECT_EQ(u.JunquillosRectosDeClipar[1].Codigo, "R6");
    EXPECT_EQ(u.JunquillosCurvosDeClipar.size(), 1u);
    EXPECT_EQ(u.JunquillosCurvosDeGrapa.size(), 2u);
    ASSERT_EQ(u.JunquillosReductores.size(), 1u);
    EXPECT_EQ(u.JunquillosReductores[0].Codigo2, "RB");
    // The rows were added with the reducer first and come back sorted by kind.
    EsperaFilas(u, {{3, 1, 12, "A", "", "J", "E"}, {9, 2, 3, "R", "R2", "", ""}});
}

TEST(DatosTablaJunquillos, BlobReaderRefusesWhatTheFormatForbids)
{
    // The valid row that the cases start from; apart from the bad value under test, each blob is
    // well formed, so a refusal points to that value.
    const Fila buena{1, 1, 10, "J1", "", "", ""};
    struct Caso {
        const char* nombre;
        QByteArray bytes;
        bool lee;
    };
    // A thousand equal rows would collapse into one if they were added, so the refusal must come
    // from the announced count and not from the number of distinct rows.
    std::vector<Fila> mil(1000, buena);
    // Spaces are rounded to one decimal before the range check: 999.04 becomes 999.0 and is
    // accepted, 999.06 becomes 999.1 and is refused. The last two cases announce a row that is not
    // there and lose the final byte, so running out of data is a failure too.
    const Caso casos[] = {
        {"buena", Blob({buena}), true},
        {"1000 filas", Blob(mil), false},
        {"tipo 0", Blob({{0, 1, 10, "J1", "", "", ""}}), false},
        {"tipo 10", Blob({{10, 1, 10, "J1", "", "", ""}}), false},
        {"sellado 3", Blob({{1, 3, 10, "J1", "", "", ""}}), false},
        {"sellado 0", Blob({{1, 0, 10, "J1", "", "", ""}}), false},
        {"espesor 1000", Blob({{1, 1, 1000, "J1", "", "", ""}}), false},
        {"espesor -1", Blob({{1, 1, -1, "J1", "", "", ""}}), false},
        {"codigo de 14", Blob({{1, 1, 10, "J1234567890123", "", "", ""}}), false},
        {"firma", Blob({buena}, -1, "TALVEX-TablaJunquillo"), false},
        {"version 2", Blob({buena}, -1, "TALVEX-TablaJunquillos", 2), false},
        {"espacio 999.04", Blob({buena}, -1, "TALVEX-TablaJunquillos", 1, 999.04), true},
        {"espacio 999.06", Blob({buena}, -1, "TALVEX-TablaJunquillos", 1, 999.06), false},
        {"espacio -0.1", Blob({buena}, -1, "TALVEX-TablaJunquillos", 1, -0.1), false},
        {"1000 juntas", Blob({buena}, -1, "TALVEX-TablaJunquillos", 1, 10, 1000), false},
        {"faltan filas", Blob({buena}, 2), false},
        {"cortada", Blob({buena}).chopped(1), false},
    };
    for (const Caso& c : casos) {
        catalogotest::BlobRecord r;
        r.Pon(c.bytes);
        TDatos_TablaJunquillos t;
        // Content from before the read, to show that a failed load empties the table instead of
        // leaving the old values or half of the new ones.
        t.Codigo = "PREVIO";
        EXPECT_EQ(t.LoadFrom_BlobField(r.Blob()), c.lee) << c.nombre;
        if (!c.lee) {
            EXPECT_TRUE(t.Codigo.isEmpty()) << c.nombre;
            EXPECT_TRUE(t.Items.empty()) << c.nombre;
            EXPECT_TRUE(t.JuntasInternas.empty()) << c.nombre;
        }
    }
}

TEST(DatosTablaJunquillos, BlobEntriesGoThroughTheirAdd)
{
    // Rows out of order, a repeated triple, an empty bead; a gasket that
    // rounds to one decimal and one with an empty code.
    catalogotest::BlobRecord r;
    // Unlike a bad count or range, these entries don't make the read fail. They are sorted, merged
    // or skipped as Add would do: the second {1, 2, 10} replaces A with A2, and the row without a
    // bead disappears.
    r.Pon(Blob({{2, 1, 10, "B", "", "", ""}, {1, 2, 10, "A", "", "", ""}, {1, 2, 10, "A2", "", "", ""},
                {1, 1, 5, "", "", "", ""}},
               -1, "TALVEX-TablaJunquillos", 1, 10, 2));
    TDatos_TablaJunquillos t;
    ASSERT_TRUE(t.LoadFrom_BlobField(r.Blob()));
    EsperaFilas(t, {{1, 2, 10, "A2", "", "", ""}, {2, 1, 10, "B", "", "", ""}});
    ASSERT_EQ(t.JuntasInternas.size(), 1u);
    EXPECT_EQ(t.JuntasInternas[0].Espesor, 2.0);
    EXPECT_EQ(t.JuntasInternas[0].Codigo, "JI");
    // A field of another type and a null field are refused with false, not with an exception.
    EXPECT_FALSE(t.LoadFrom_BlobField(r.Memo()));
    EXPECT_FALSE(t.LoadFrom_BlobField(nullptr));
}

TEST(DatosTablaJunquillos, WriterRefusesATableItCouldNotReadBack)
{
    struct Caso {
        const char* nombre;
        // Each change is applied to a table that could be saved until then, so the refusal is due
        // to that change alone.
        std::function<void(TDatos_TablaJunquillos&)> cambia;
    };
    const Caso casos[] = {
        {"codigo largo", [](TDatos_TablaJunquillos& t) { t.Codigo = "ABCDEFGHIJKLMN"; }},
        {"usuario largo", [](TDatos_TablaJunquillos& t) { t.UltUsuario = "123456789"; }},
        {"espacio", [](TDatos_TablaJunquillos& t) { t.EspacioTotal = 1000; }},
        {"pieza ancha", [](TDatos_TablaJunquillos& t) { t.JunquillosRectosDeClipar_Add(1200, "R"); }},
        {"codigo de pieza", [](TDatos_TablaJunquillos& t) { t.JuntasInternas_Add(1, "JUNTA-DEMASIADO-LARGA"); }},
        {"fila sin tipo", [](TDatos_TablaJunquillos& t) { t.Items_Add(dejeUnknow, desGoma, 5, "A", "", "", ""); }},
        {"fila sin sellado",
         [](TDatos_TablaJunquillos& t) { t.Items_Add(dejeReductor, desUnknow, 5, "A", "", "", ""); }},
        {"fila gruesa", [](TDatos_TablaJunquillos& t) { t.Items_Add(dejeReductor, desGoma, 1000, "A", "", "", ""); }},
        // Widths the stored form keeps with one decimal: more would come
        // back otherwise, and two that come back equal would come back as one.
        {"junta de dos decimales", [](TDatos_TablaJunquillos& t) { t.JuntasInternas_Add(2.04, "JA"); }},
        {"espacio de dos decimales", [](TDatos_TablaJunquillos& t) { t.EspacioTotal = 30.25; }},
        {"reductor de dos decimales", [](TDatos_TablaJunquillos& t) { t.JunquillosReductores_Add(3.05, "RC", ""); }},
        {"dos anchos que se leen como uno",
         [](TDatos_TablaJunquillos& t) { t.JunquillosCurvosDeGrapa_Add(5.0000000001, "G5B"); }},
    };
    for (const Caso& c : casos) {
        TDatos_TablaJunquillos t;
        Parametros(t);
        c.cambia(t);
        // The same rule is checked twice: PuedeGuardarse gives the reason as text, and
        // SaveTo_BlobField has to refuse by itself even when the caller didn't ask first.
        EXPECT_FALSE(t.PuedeGuardarse().isEmpty()) << c.nombre;
        catalogotest::BlobRecord r;
        // Earlier content in the field, to prove that a refused save writes nothing at all, not
        // even the start of the blob.
        r.Pon("anterior");
        EXPECT_FALSE(r.Guarda([&](db::TField* f) { return t.SaveTo_BlobField(f); })) << c.nombre;
        EXPECT_EQ(r.Bytes(), QByteArray("anterior")) << c.nombre;
    }
    TDatos_TablaJunquillos t;
    Parametros(t);
    catalogotest::BlobRecord r;
    EXPECT_FALSE(t.SaveTo_BlobField(r.Blob())); // not in edit state
}

TEST(DatosTablasJunquillos, GetChoosesTheThinnestRowAndFallsBackOnKind)
{
    TDatos_TablasJunquillos tablas;
    auto t = std::make_unique<TDatos_TablaJunquillos>();
    t->Codigo = "T1";
    // Rows for kinds 1, 3, 5 and 9 only. Kinds 2 and 4 are left without rows so that asking for
    // them goes to another kind.
    t->Items_Add(dejeRectoClipar90, desGoma, 30, "C30", "", "JC", "");
    t->Items_Add(dejeRectoCliparH0V90, desGoma, 20, "A20", "", "JA", "");
    t->Items_Add(dejeRectoCliparH0V90, desGoma, 10, "A10", "", "JA", "");
    t->Items_Add(dejeRectoCliparH0V90, desSilicona, 15, "S15", "", "", "");
    t->Items_Add(dejeReductor, desGoma, 12, "RED", "RED2", "JR", "");
    t->Items_Add(dejeCurvoClipar90, desSilicona, 40, "CU", "", "", "ESQ");
    tablas.Tablas.push_back(std::make_unique<TDatos_TablaJunquillos>()); // a table that failed to load
    tablas.Tablas.push_back(std::move(t));
    struct Caso {
        const char* tabla;
        int tipo, sellado, espesor;
        bool ok;
        int tipoFinal;
        const char *j1, *j2, *junta, *esquinero;
    };
    // The chosen row is the thinnest one at least as thick as asked: 10 gives A10, 15 gives A20.
    // Another kind is tried only if the asked one has no rows with that sealing. Kind 2 at 25 goes
    // to kind 1, whose thickest rubber row is 20, and fails although kind 3 has a row of 30; the
    // kind then stays 2. Table codes are trimmed but case matters, and an empty code doesn't match
    // the empty table.
    const Caso casos[] = {
        {"T1", 1, 1, 5, true, 1, "A10", "", "JA", ""},
        {"T1", 1, 1, 10, true, 1, "A10", "", "JA", ""},
        {" T1 ", 1, 1, 15, true, 1, "A20", "", "JA", ""},
        {"T1", 1, 1, 25, false, 1, "", "", "", ""},     // no other kind when none is thick enough
        {"T1", 2, 1, 15, true, 1, "A20", "", "JA", ""}, // the lowest kind with rubber rows
        {"T1", 2, 1, 25, false, 2, "", "", "", ""},
        {"T1", 4, 2, 1, true, 1, "S15", "", "", ""},
        {"T1", 5, 2, 33, true, 5, "CU", "", "", "ESQ"},
        {"T1", 3, 1, 30, true, 3, "C30", "", "JC", ""},
        {"T1", 9, 1, 12, true, 9, "RED", "RED2", "JR", ""},
        {"T1", 9, 2, 1, false, 9, "", "", "", ""}, // reducers never fall back
        {"T1", 1, 0, 1, false, 1, "", "", "", ""},
        {"t1", 1, 1, 1, false, 1, "", "", "", ""},
        {"", 1, 1, 1, false, 1, "", "", "", ""},
        {"T9", 1, 1, 1, false, 1, "", "", "", ""},
    };
    for (const Caso& c : casos) {
        // The kind is passed by reference and receives the kind of the row found, so it needs a
        // variable of its own for each case.
        TDatosEstructura_JunquillosExt tipo = TDatosEstructura_JunquillosExt(c.tipo);
        // Filled with "x" so that a failed search is seen to clear the four texts rather than
        // leave them untouched.
        QString j1 = "x", j2 = "x", junta = "x", esq = "x";
        EXPECT_EQ(tablas.Get(c.tabla, tipo, TDatosEstructura_Sellado(c.sellado), c.espesor, j1, j2, junta, esq), c.ok)
            << c.tabla << " " << c.tipo << " " << c.sellado << " " << c.espesor;
        EXPECT_EQ(int(tipo), c.tipoFinal) << c.tipo << " " << c.espesor;
        EXPECT_EQ(j1, c.j1);
        EXPECT_EQ(j2, c.j2);
        EXPECT_EQ(junta, c.junta);
        EXPECT_EQ(esq, c.esquinero);
    }
}

TEST(DatosTablaJunquillos, FuzzedBlobsReadWholeOrEmpty)
{
    TDatos_TablaJunquillos t;
    Parametros(t);
    // Enabling all the kinds makes the calculation below produce rows of many sorts, which gives
    // the mutations a blob with all its sections filled.
    for (bool& k : t.TiposDisponibles)
        k = true;
    t.Items_Calc();
    catalogotest::BlobRecord r;
    ASSERT_TRUE(r.Guarda([&](db::TField* f) { return t.SaveTo_BlobField(f); }));
    const QByteArray bueno = r.Bytes();
    // A fixed seed, so the generator yields the same sequence on each run and a failure can be
    // repeated.
    std::mt19937 rng(4140);
    for (int i = 0; i < catalogotest::Rondas(300); ++i) {
        r.Pon(catalogotest::Muta(rng, bueno));
        TDatos_TablaJunquillos u;
        // A damaged blob has two permitted outcomes: refused with the table left empty, or read
        // into a table that meets the rules for saving. A partly filled table is neither.
        if (!u.LoadFrom_BlobField(r.Blob())) {
            EXPECT_TRUE(u.Items.empty());
            EXPECT_TRUE(u.Codigo.isEmpty());
            continue;
        }
        // Whatever was read can be stored again.
        EXPECT_TRUE(u.PuedeGuardarse().isEmpty());
        EXPECT_LE(u.Items.size(), 999u);
    }
}

// ---------------------------------------------------------------- TABJUNQU

namespace junquillostest {

// Gives each test a new database in its own folder. The global Data is replaced for the length of
// the test and put back afterwards, so tests outside the fixture are not affected.
class TablaJunquillosDatos : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        D = std::make_unique<TData>(Dir.path());
        // Keep the old pointer before replacing it; TearDown needs it to restore the global.
        Anterior = Data;
        Data = D.get();
        // The table has to be created before it can be opened, because the folder starts empty.
        D->Tabjunqu.Crea();
        D->Tabjunqu.Abre();
    }
    void TearDown() override
    {
        // Close the tables while D is still alive and the global still points to it. The loaded
        // tables are cleared as well, since that global list outlives the test and would carry its
        // contents into the next one.
        D->CierraTodas();
        Data = Anterior;
        DatosTablasJunquillos->Clear();
    }
    // Saves go through Tabjunqu, and TabjunquAUX is a second table object that has to be refreshed
    // after them, before Load is called.
    void Refresca() { D->TabjunquAUX.Refresh(); }
    // Declared before D so that it is destroyed after it: members go in reverse order, and the
    // folder must outlast the data that uses it.
    QTemporaryDir Dir;
    std::unique_ptr<TData> D;
    TData* Anterior = nullptr;
};

} // namespace junquillostest

TEST_F(TablaJunquillosDatos, SaveToDatabaseAndLoadAll)
{
    for (const char* codigo : {"ZETA", "ALFA"}) {
        TDatos_TablaJunquillos t;
        Parametros(t);
        t.Codigo = codigo;
        t.Items_Add(dejeRectoCliparH0V90, desGoma, 24, QStringLiteral("J-%1").arg(codigo), "", "JI", "");
        // True adds a new record; false, used further down, overwrites the record the table is
        // positioned on.
        t.SaveTo_Database(true);
    }
    // A record whose blob is damaged stays as an empty table.
    D->Tabjunqu.Append();
    GeneralTable::TablaCampo_SetAsString(&D->Tabjunqu, "CODIGO", "MALA");
    D->Tabjunqu.FieldByName("DATOS")->SetAsBytes("no es una tabla");
    D->Tabjunqu.Post();
    Refresca();

    // Load returns the codes of the records it could not read. Their place in the list is kept, so
    // three tables are counted, in code order rather than in the order they were saved: ALFA, the
    // empty one, ZETA.
    EXPECT_EQ(DatosTablasJunquillos->Load(), QStringList{"MALA"});
    ASSERT_EQ(DatosTablasJunquillos->Tablas_Count(), 3);
    EXPECT_EQ(DatosTablasJunquillos->Tablas_Get(0)->Codigo, "ALFA");
    EXPECT_EQ(DatosTablasJunquillos->Tablas_Get(1)->Codigo, "");
    EXPECT_EQ(DatosTablasJunquillos->Tablas_Get(2)->Codigo, "ZETA");
    TDatosEstructura_JunquillosExt tipo = dejeRectoCliparH0V90;
    QString j1, j2, junta, esq;
    // The added row of 24 is the thinnest that reaches 20, and its bead carries the table code,
    // which shows that the right table was searched.
    EXPECT_TRUE(DatosTablasJunquillos->Get("ZETA", tipo, desGoma, 20, j1, j2, junta, esq));
    EXPECT_EQ(j1, "J-ZETA");

    // Edit of the current record.
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(&D->Tabjunqu, "COD", "ALFA"));
    TDatos_TablaJunquillos t;
    Parametros(t);
    t.Codigo = "ALFA";
    t.Nombre = "Cambiada";
    t.SaveTo_Database(false);
    // Still three records: the edit did not append another.
    EXPECT_EQ(D->Tabjunqu.RecordCount(), 3);
    Refresca();
    DatosTablasJunquillos->Load();
    EXPECT_EQ(DatosTablasJunquillos->Tablas_Get(0)->Nombre, "Cambiada");
    EXPECT_EQ(GeneralTable::TablaCampo_GetAsString(&D->Tabjunqu, "NOMBRE", {}).trimmed(), "Cambiada");
}

TEST_F(TablaJunquillosDatos, SaveToDatabaseCancelsWhatItCannotStore)
{
    TDatos_TablaJunquillos t;
    Parametros(t);
    t.Items_Add(dejeUnknow, desGoma, 5, "A", "", "", "");
    try {
        // The refusal arrives as an exception, so reaching the next line is itself a failure.
        t.SaveTo_Database(true);
        ADD_FAILURE() << "se esperaba un error";
    } catch (const EMessageAbort& e) {
        EXPECT_TRUE(e.message().contains("no se puede guardar"));
    }
    // The table must be back in browse state with no record added; a pending append left behind
    // would disturb the next operation on it.
    EXPECT_EQ(D->Tabjunqu.State(), db::dsBrowse);
    EXPECT_EQ(D->Tabjunqu.RecordCount(), 0);
}

// Gaskets of 2,04 ("JA") and 2,0 ("JB"): the stored form keeps one decimal,
// so the two would come back as one; the save refuses, saying why, and the
// record keeps what it had.
TEST_F(TablaJunquillosDatos, TwoGasketsThatWouldComeBackAsOneAreRefusedAtTheSave)
{
    TDatos_TablaJunquillos t;
    t.Codigo = "TJ2";
    t.Nombre = "Dos juntas";
    t.JuntasInternas_Add(2.04, "JA");
    t.JuntasInternas_Add(2.0, "JB");
    // In memory the two widths are different entries; they would only meet once rounded to 2.0,
    // which is why the check belongs to the save.
    ASSERT_EQ(t.JuntasInternas.size(), 2u);
    // The message names the offending piece and not its neighbour: 2.0 can be stored exactly as it
    // is, 2.04 can't.
    EXPECT_EQ(talvex_test::MessageOrSilent([&] { t.SaveTo_Database(true); }),
              QStringLiteral("La tabla de junquillos \"TJ2\" no se puede guardar: el espacio 2,04 de \"JA\" tiene "
                             "más de un decimal (los espacios se guardan con uno)."));
    EXPECT_EQ(D->Tabjunqu.RecordCount(), 0);
    // Widths of one decimal come back whole.
    t.JuntasInternas.clear();
    t.JuntasInternas_Add(2.1, "JA");
    t.JuntasInternas_Add(2.0, "JB");
    t.SaveTo_Database(true);
    TDatos_TablaJunquillos u;
    // After the save the new record is the current one, so its blob can be read straight from the
    // field.
    ASSERT_TRUE(u.LoadFrom_BlobField(D->Tabjunqu.FieldByName("DATOS")));
    ASSERT_EQ(u.JuntasInternas.size(), 2u);
    // JB comes first although it was added second, because 2.0 sorts before 2.1.
    EXPECT_EQ(u.JuntasInternas[0].Codigo, QStringLiteral("JB"));
    EXPECT_EQ(u.JuntasInternas[1].Codigo, QStringLiteral("JA"));
    EXPECT_EQ(u.JuntasInternas[1].Espesor, 2.1);
}
