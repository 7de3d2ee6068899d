// What the glazing-bead table's grids show and which lines its row dialogs
// open, over a table read back from the catalogue's blob writer.
#include "../../catalogue/CatalogueTestSupport.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "masters_profiles/junquillos/Junquillos_Reglas.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Junquillos;
using namespace talvex::Datos;

namespace {

QString perfil(const QString& c)
{
    return c.isEmpty() ? QString() : QStringLiteral("P:") + c;
}
QString accesorio(const QString& c)
{
    return c.isEmpty() ? QString() : QStringLiteral("A:") + c;
}

QStringList filas(const TDatos_TablaJunquillos& t, TLista l)
{
    QStringList r;
    for (int i = 0; i < Cuantas(t, l); ++i) {
        QStringList c;
        for (int k = 0; k < Columnas(l).size(); ++k)
            c << Celda(t, l, i, k, &perfil, &accesorio);
        r << c.join(QLatin1Char('|'));
    }
    return r;
}

// A table of every list, stored and read back.
void tablaLeida(TDatos_TablaJunquillos& leida)
{
    TDatos_TablaJunquillos t;
    t.Codigo = QStringLiteral("TJ");
    t.Nombre = QStringLiteral("Tabla");
    t.JuntasInternas_Add(0, QStringLiteral("J0"));
    t.JuntasInternas_Add(2.5, QStringLiteral("J25"));
    t.JunquillosRectosDeClipar_Add(24, QStringLiteral("R24"));
    t.JunquillosRectosDeClipar_Add(24.5, QStringLiteral("R245"));
    t.JunquillosCurvosDeClipar_Add(8, QStringLiteral("C8"));
    t.JunquillosCurvosDeGrapa_Add(8, QStringLiteral("G8"));
    t.JunquillosReductores_Add(6, QStringLiteral("RD1"), QStringLiteral("RD2"));
    t.JunquillosReductores_Add(7, QStringLiteral("RD3"), QString());
    t.Items_Add(dejeReductor, desGoma, 120, QStringLiteral("RD1"), QStringLiteral("RD2"), QStringLiteral("J25"),
                QString());
    t.Items_Add(dejeCurvoHGrapa45VClipar45, desSilicona, 20, QStringLiteral("G8"), QStringLiteral("C8"), QString(),
                QStringLiteral("ESQ"));
    t.Items_Add(dejeRectoClipar45, desGoma, 0, QStringLiteral("R24"), QString(), QString(), QString());
    catalogotest::BlobRecord b;
    ASSERT_TRUE(b.Guarda([&](db::TField* f) { return t.SaveTo_BlobField(f); }));
    ASSERT_TRUE(leida.LoadFrom_BlobField(b.Blob()));
}

} // namespace

TEST(JunquillosReglas, EachGridShowsItsListReadBackFromTheBlob)
{
    TDatos_TablaJunquillos t;
    tablaLeida(t);
    // Spaces: 0 as "0", whole values without decimals, 24,5 with one.
    EXPECT_EQ(filas(t, tjl_JuntasInternas), (QStringList{"0|J0|A:J0", "2,5|J25|A:J25"}));
    EXPECT_EQ(filas(t, tjl_RectosDeClipar), (QStringList{"24|R24|P:R24", "24,5|R245|P:R245"}));
    EXPECT_EQ(filas(t, tjl_CurvosDeClipar), QStringList{"8|C8|P:C8"});
    EXPECT_EQ(filas(t, tjl_CurvosDeGrapa), QStringList{"8|G8|P:G8"});
    // Reducers: codes and names joined by "  + "; a single code without separator.
    EXPECT_EQ(filas(t, tjl_Reductores), (QStringList{"6|RD1  + RD2|P:RD1  + P:RD2", "7|RD3|P:RD3"}));
    // Elements in the table's order (kind, sealing, glass): abbreviations,
    // the glass whole (0 as "0"), beads joined by the element's kind.
    EXPECT_EQ(filas(t, tjl_Elementos), (QStringList{"RectoClip 45|G|0|R24|||P:R24",
                                                   "Curvo 45 HGraVCl|S|20|G8 / C8||ESQ|P:G8 / P:C8",
                                                   "Reductor|G|120|RD1  + RD2|J25||P:RD1  + P:RD2"}));
    // Lines and columns outside: nothing.
    EXPECT_EQ(Celda(t, tjl_Reductores, 2, 0, &perfil, &accesorio), QString());
    EXPECT_EQ(Celda(t, tjl_Reductores, -1, 0, &perfil, &accesorio), QString());
    EXPECT_EQ(Celda(t, tjl_Elementos, 0, 7, &perfil, &accesorio), QString());
    // The columns of each grid.
    EXPECT_EQ(Columnas(tjl_Elementos).size(), 7);
    EXPECT_TRUE(Columnas(tjl_Reductores)[1].startsWith(QStringLiteral("Junquillos;21;")));
    EXPECT_TRUE(Columnas(tjl_JuntasInternas)[1].startsWith(QStringLiteral("Junta interna;14;")));
}

TEST(JunquillosReglas, RowDialogsOpenOnlyOnALineOfTheirList)
{
    TDatos_TablaJunquillos t;
    tablaLeida(t);
    TDatos_TablaJunquillos vacia;
    using General::rem_Add;
    using General::rem_Edit;
    using General::rem_Show;
    struct Caso {
        TLista lista;
        General::TRecordEditMode modo;
        const TDatos_TablaJunquillos* tabla;
        int linea;
        bool abre;
    };
    const Caso casos[] = {
        {tjl_JuntasInternas, rem_Show, &t, 1, true},
        {tjl_JuntasInternas, rem_Show, &t, 2, false},      // one past the list
        {tjl_JuntasInternas, rem_Show, &t, -1, false},
        {tjl_JuntasInternas, rem_Show, nullptr, 0, false},
        {tjl_CurvosDeClipar, rem_Show, &vacia, 0, false},  // an empty list refuses every line
        {tjl_Reductores, rem_Edit, &t, 1, true},
        {tjl_Reductores, rem_Edit, &t, 5, false},
        {tjl_RectosDeClipar, rem_Add, &t, 99, true},       // adding needs no line
        {tjl_Elementos, rem_Show, &t, 2, true},
        {tjl_Elementos, rem_Show, &t, 3, false},
        {tjl_Elementos, rem_Edit, &t, 0, false},           // elements are computed, only shown
        {tjl_Elementos, rem_Add, &t, 0, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(EntradaValida(c.lista, c.modo, c.tabla, c.linea), c.abre)
            << int(c.lista) << " " << int(c.modo) << " " << c.linea;
}
