// The rules the article masters add to the pattern, as tables: a show right
// of its own, row rights by number, what a looked-up code leads to, when
// finishes are proposed, the rows' discount mark.
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Reglas.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace talvex;
using namespace General;

namespace {

// Builds the rights check the button rules take: a user holding exactly these numbers. The lambda
// keeps its own copy of the set, so the predicate stays valid after this function and the caller's
// list are gone.
TMaestro_Permiso con(std::initializer_list<int> rights)
{
    const QSet<int> s(rights);
    return [s](int n) { return s.contains(n); };
}

// Works on a copy of the basic declaration, so a test can change the rights or rows of its master
// without touching another test's.
TMaestro conFicha(Global::TFicheroMaestro f)
{
    TMaestro m = Maestro_Basico(f);
    // The captions go in the order show, edit, add.
    m.CaptionsFicha = {QStringLiteral("Mostrando"), QStringLiteral("Modificando"), QStringLiteral("Añadiendo")};
    return m;
}

} // namespace

TEST(MaestroArticulos, AShowRightOfItsOwnReplacesBPlusFive)
{
    // Free materials: B = 167, shown with 18 (not 172).
    TMaestro m = conFicha(Global::fm_MaterialesLibres);
    m.PermisoMostrar = 18;
    // Both sets hold 167, so the show number alone decides: 18 opens the record, while 172 (167 +
    // 5) no longer counts once the master has its own.
    EXPECT_TRUE(Maestro_Botones(m, tem_Edit, con({167, 18})).Show);
    EXPECT_FALSE(Maestro_Botones(m, tem_Edit, con({167, 172})).Show);
    using R = std::vector<TMaestro_Requisito>;
    EXPECT_EQ(Maestro_RequisitosFicha(m, rem_Show), (R{{18, false}}));
    // The other rights keep the block.
    EXPECT_EQ(Maestro_RequisitosFicha(m, rem_Add), (R{{168, false}}));
    // Edit is B+2 = 169. The pair marked true is B+3 = 170, the others' right, which matters only
    // for a record stamped by another user.
    EXPECT_EQ(Maestro_RequisitosFicha(m, rem_Edit), (R{{169, false}, {170, true}}));
    // Delete is B+4 = 171, with the same others' right beside it.
    EXPECT_EQ(Maestro_RequisitosBorrar(m), (R{{171, false}, {170, true}}));
    // Without one of its own, B+5.
    EXPECT_EQ(Maestro_RequisitosFicha(conFicha(Global::fm_Accesorios), rem_Show), (R{{70, false}}));
}

TEST(MaestroArticulos, RowRightsByNumberComeBeforeTheMastersOwn)
{
    using R = std::vector<TMaestro_Requisito>;
    struct Caso {
        const char* nombre;
        // -1 means no number of its own for that action. The order is show, edit, add, not the
        // order of the block.
        std::array<int, 3> propios;   // show, edit, add
        bool derechos;
        R show, edit, add;
    };
    // Accessories have B = 65, so the master's own rights give 70 (B+5) to show and 67 (B+2) to
    // edit. Adding a row also needs 67, not the master's add right, since it changes the record.
    // With neither numbers nor rights the list is empty and nothing is required.
    const Caso casos[] = {
        {"accesorios", {82, 79, 78}, false, {{82, false}}, {{79, false}}, {{78, false}}},
        {"materiales libres", {18, 169, 169}, false, {{18, false}}, {{169, false}}, {{169, false}}},
        // Numbers win over the master's edit and show rights.
        {"números y derechos", {82, 79, 78}, true, {{82, false}}, {{79, false}}, {{78, false}}},
        {"derechos del maestro (B+5, B+2)", {-1, -1, -1}, true, {{70, false}}, {{67, false}}, {{67, false}}},
        {"ninguno", {-1, -1, -1}, false, {}, {}, {}},
    };
    for (const Caso& c : casos) {
        // A fresh master for each case, so the rows of one never reach the next.
        TMaestro m = conFicha(Global::fm_Accesorios);
        TMaestro_Filas f;
        f.PermisosFila = c.propios;
        f.Derechos = c.derechos;
        m.Filas = {f};
        EXPECT_EQ(Maestro_RequisitosFila(m, rem_Show), c.show) << c.nombre;
        EXPECT_EQ(Maestro_RequisitosFila(m, rem_Edit), c.edit) << c.nombre;
        EXPECT_EQ(Maestro_RequisitosFila(m, rem_Add), c.add) << c.nombre;
    }
}

TEST(MaestroArticulos, WhatALookedUpCodeLeadsTo)
{
    struct Caso {
        const char* nombre;
        bool soloExiste, obligatoria, blanco, hallado;
        TMaestro_Busqueda esperado;
    };
    // A blank is accepted unless the code is mandatory. An unknown code opens the browse whether
    // mandatory or not, except where only existence matters: there it is refused.
    const Caso casos[] = {
        {"obligatoria hallada", false, true, false, true, mbu_Acepta},
        {"obligatoria desconocida", false, true, false, false, mbu_AbreBrowse},
        {"obligatoria en blanco", false, true, true, false, mbu_AbreBrowse},
        {"opcional en blanco", false, false, true, false, mbu_Acepta},
        {"opcional desconocida", false, false, false, false, mbu_AbreBrowse},
        // Substitutes and offer articles: only their existence, never a browse.
        {"existencia en blanco", true, false, true, false, mbu_Acepta},
        {"existencia desconocida", true, false, false, false, mbu_Rehusa},
        {"existencia hallada", true, false, false, true, mbu_Acepta},
    };
    for (const Caso& c : casos) {
        // Only the two flags change between cases; field, edit and file stay fixed.
        TMaestro_Referencia r{.Campo = "X", .Edit = "EdX", .Panel = nullptr, .Fichero = Global::fm_Accesorios,
                              .Obligatoria = c.obligatoria, .SoloExiste = c.soloExiste};
        EXPECT_EQ(Maestro_Busqueda(r, c.blanco, c.hallado), c.esperado) << c.nombre;
    }
}

TEST(MaestroArticulos, FinishesAreProposedOnceToANewRecordWithoutRows)
{
    TMaestro_Filas propone;
    // Having this text function is what marks the rows as proposing finishes; sinPropuesta leaves
    // it unset.
    propone.TextoPropuesta = [] { return QStringLiteral("Por favor espere creando acabados"); };
    const TMaestro_Filas sinPropuesta;
    struct Caso {
        const char* nombre;
        // A pointer, so that null can stand for a master that declares no rows.
        const TMaestro_Filas* filas;
        TRecordEditMode modo;
        bool yaPropuestos, hayFilas;
        bool esperado;
    };
    // The first case meets every condition. Each later one changes a single input from it, which
    // shows that any one of them is enough to stop the proposal.
    const Caso casos[] = {
        {"nuevo sin filas", &propone, rem_Add, false, false, true},
        {"segunda entrada", &propone, rem_Add, true, false, false},
        {"el código ya tiene filas", &propone, rem_Add, false, true, false},
        {"modificando", &propone, rem_Edit, false, false, false},
        {"mostrando", &propone, rem_Show, false, false, false},
        {"maestro que no propone (paneles)", &sinPropuesta, rem_Add, false, false, false},
        {"sin filas declaradas", nullptr, rem_Add, false, false, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Maestro_ProponeAcabados(c.filas, c.modo, c.yaPropuestos, c.hayFilas), c.esperado) << c.nombre;
}

TEST(MaestroArticulos, TheDiscountMarkShowsNWhereNoDiscountApplies)
{
    // Where a discount applies the mark is one space, not an empty string, so both marks are one
    // character wide.
    EXPECT_EQ(Maestro_HayDtoStr(true), QStringLiteral(" "));
    EXPECT_EQ(Maestro_HayDtoStr(false), QStringLiteral("N"));
}
