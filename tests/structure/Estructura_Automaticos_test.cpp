// Automatic contents over a small catalogue built through the model's own
// writers: a frame profile with a bead table, beads, related profiles,
// reducers and accessory rules with their multipliers.
#include "structure/Estructura.h"

#include "EstructuraTestSupport.h"
#include "../catalogue/CatalogoTestSupport.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "platform/db/Field.h"
#include "store/Data.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace talvex;
using namespace talvex::Datos;
using talvex::test::modulo;
using talvex::test::ponElemento;

namespace prueba_automaticos {

// The catalogue tests' valid items, changed where these tests need it.
TDatos_Perfil_Accesorios_Item reglaAccesorio(const QString& perfil, TDatosPerfil_Utilizacion uso,
                                             const QString& acc, TDatosPerfilAccesorio_Tipo tipo, int unidades,
                                             double factor, int minimas, TDatosPerfilAccesorio_SiXUnidades x)
{
    // The item comes complete from the catalogue tests, so a rule differs from a valid one only in
    // the values set here. The measure range 100 to 3000 is the same for every rule and comes back
    // in the ESC accessory.
    TDatos_Perfil_Accesorios_Item a = catalogotest::Accesorio(perfil, acc);
    a.Utilizacion = uso;
    a.Tipo = tipo;
    a.Unidades = unidades;
    a.Factor = factor;
    a.UnidadesMinimas = minimas;
    a.SiMedidaDe = 100;
    a.SiMedidaA = 3000;
    a.SiXUnidades = x;
    return a;
}

// Each test gets its own tables in a temporary directory, a small catalogue over them and a
// structure with one module and an empty frame. The model finds its catalogue through globals, so
// SetUp puts the test's own TData in Data and TearDown puts the old one back. The tests then add
// frame profiles and contents and start the refresh routines themselves.
class Automaticos : public ::testing::Test {
protected:
    void SetUp() override
    {
        D = std::make_unique<TData>(Dir.path());
        Anterior = Data;
        Data = D.get();
        D->Vidrios.Crea();
        D->Vidrios.Abre();
        for (auto [cod, esp] : {std::pair{"V24", 24}, std::pair{"V10", 10}}) {
            D->Vidrios.Append();
            D->Vidrios.FieldByName("CODIGO")->SetAsString(QString::fromLatin1(cod));
            D->Vidrios.FieldByName("ESPESOR")->SetAsInteger(esp);
            D->Vidrios.Post();
        }
        D->VidriosAUX.Refresh();
        D->Accesori.Crea();
        D->Accesori.Abre();
        D->Accesori.Append();
        D->Accesori.FieldByName("CODIGO")->SetAsString(QStringLiteral("ESQ"));
        // ESQ is the only accessory with a row here, and this flag is what sets it apart from JI
        // in the bead test: ESQ comes out with Microventilacion, JI without.
        D->Accesori.FieldByName("MICROVENTI")->SetAsBoolean(true);
        D->Accesori.Post();
        D->AccesoriAUX.Refresh();

        Datos_Perfil::Crea();
        namespace DP = Datos_Perfil;
        for (const char* p : {"J20", "J21", "I30", "R1", "R2", "R3", "M70"}) {
            TDatos_Perfil_Basicos_Item b = catalogotest::Basico(QString::fromLatin1(p));
            // Only M70 names a bead table, so the search for beads and reducers starts from the
            // frame's profile and leads to TJ1.
            if (b.Perfil == QLatin1String("M70"))
                b.TablaJunquillos = QStringLiteral("TJ1");
            ASSERT_TRUE(DP::DatosPerfilesBasicos->UpdateItem(b));
        }
        DP::DatosPerfilesUtilizaciones->ItemAdd(QStringLiteral("I30"), dpuSecInversora, QString(), dpgNinguno,
                                                dptaInterno, dpusaIndiferente, dpuslIndiferente, dpuc_Indiferente);
        // M70 used as a frame brings I30 with it. Only the right cut is set to straight here; the
        // left one comes out copied from the main profile's cut.
        TDatos_Perfil_Perfiles_Item r = catalogotest::Relacion(QStringLiteral("M70"), QStringLiteral("I30"));
        r.Utilizacion = dpuPriCerco;
        r.PerfilAsociadoUti = dpuSecInversora;
        r.CorteDer = dppcc0;
        ASSERT_TRUE(DP::DatosPerfilesPerfiles->UpdateItem(r));
        // Per 90° cut of the side: a plain accessory is multiplied (factor and
        // minimum), an angle gasket is not.
        ASSERT_GE(DP::DatosPerfilesAccesorios->UpdateItem(reglaAccesorio(
                      QStringLiteral("M70"), dpuPriCerco, QStringLiteral("ESC"), dpatVarios, 0, 0.5, 1,
                      dpasxCadaCorte90Perfil)),
                  0);
        // Three units stay three on a side with two 90° cuts, where a multiplied rule would give
        // six.
        ASSERT_GE(DP::DatosPerfilesAccesorios->UpdateItem(reglaAccesorio(
                      QStringLiteral("M70"), dpuPriCerco, QStringLiteral("JA"), dpatJuntaCercoHojaAngulo, 3, 0, 0,
                      dpasxCadaCorte90Perfil)),
                  0);
        // This rule belongs to I30, not to M70, so it is reached only once the related profile has
        // been added to the side.
        ASSERT_GE(DP::DatosPerfilesAccesorios->UpdateItem(reglaAccesorio(
                      QStringLiteral("I30"), dpuSecInversora, QStringLiteral("TOR"), dpatVarios, 5, 0, 0,
                      dpasxIndiferente)),
                  0);

        auto t = std::make_unique<TDatos_TablaJunquillos>();
        t->Codigo = QStringLiteral("TJ1");
        // A row is found by bead type, sealing and glass thickness, and gives two profiles, a
        // gasket and a corner piece. Reducers share the table: a 24 glass gets R1 and R2, a 10
        // glass only R3.
        ASSERT_GE(t->Items_Add(dejeRectoCliparH0V90, desGoma, 24, "J20", "", "JI", "ESQ"), 0);
        ASSERT_GE(t->Items_Add(dejeCurvoIGrapa45RClipar45, desGoma, 24, "J20", "J21", "JI", ""), 0);
        ASSERT_GE(t->Items_Add(dejeReductor, desGoma, 24, "R1", "R2", "JR", "ER"), 0);
        ASSERT_GE(t->Items_Add(dejeReductor, desGoma, 10, "R3", "", "JR3", ""), 0);
        // The collection takes ownership, so t is empty after this line.
        DatosTablasJunquillos->Tablas.push_back(std::move(t));

        est.SetModulos(1, {}, false, false, true, false, true, {modulo(1200, 1400)});
        marco = ponElemento(est, 0, 0, deef_Recuadro, deetCerco, 1, true);
    }
    void TearDown() override
    {
        // The catalogue is emptied while its tables are still open and Data still points to them;
        // D itself goes only with the fixture.
        DatosTablasJunquillos->Clear();
        Datos_Perfil::Libera();
        D->CierraTodas();
        Data = Anterior;
    }

    // Calling it again sets the four sides back to the given cut and sub-use, which the tests use
    // both to change the frame and to undo an earlier case.
    void perfilesMarco(TDatosPerfil_Corte corte, const QString& sub = QString())
    {
        for (int s = 1; s <= 4; ++s)
            est.Perfiles1().Add(marco, 0, s, QStringLiteral("M70"), dpuPriCerco, sub, corte, corte, false, false,
                                dptaNormal, false, false);
    }
    int ponVidrio(int P, const QString& codigo)
    {
        // A fill has no zones of its own, and ponElemento first removes what the zone held, so a
        // second glass in the same place replaces the first.
        const int v = ponElemento(est, P, 0, deef_Relleno, deetVidrio, 0, false);
        est.Paneles().Add(v, deptVidrio, codigo, QString(), QString(), false, false, 0, 0, false);
        return v;
    }
    // The frame with a bead element holding a glass.
    int ponJunquillo(TDatosEstructura_ElementoForma forma = deef_Recuadro, const QString& vidrio = "V24")
    {
        const int j = ponElemento(est, marco, 0, forma, deetJunquillo, 1, true);
        ponVidrio(j, vidrio);
        return j;
    }
    // Gives nullptr for a side without a profile. The tests ask again after each refresh instead
    // of keeping the pointer.
    const TEstructuraPerfil1* p1(int E, int S) const { return est.Perfiles1().Items(est.Perfiles1().IndexOf(E, 0, S)); }
    std::vector<TEstructuraAccesorio> accesorios(int E, int S) const
    {
        // Copies in stored order; the tests rely on the positions, since an accessory names its
        // secondary profile by its number on the side.
        std::vector<TEstructuraAccesorio> r;
        for (const TEstructuraAccesorio& a : est.Accesorios().Lista())
            if (a.E == E && a.Z == 0 && a.S == S)
                r.push_back(a);
        return r;
    }
    std::vector<TEstructuraPerfil2> perfiles2(int E, int S) const
    {
        std::vector<TEstructuraPerfil2> r;
        for (const TEstructuraPerfil2& p : est.Perfiles2().Lista())
            if (p.E == E && p.Z == 0 && p.S == S)
                r.push_back(p);
        return r;
    }

    // Declared before D, so it is destroyed after it and the directory outlasts the tables opened
    // in it.
    QTemporaryDir Dir;
    std::unique_ptr<TData> D;
    TData* Anterior = nullptr;
    TEstructura est;
    int marco = -1;
};

TEST_F(Automaticos, JunquillosRectosH0V90ConJuntaYEsquinero)
{
    perfilesMarco(dpc45);
    const int j = ponJunquillo();
    est.ActualizaJunquillos();
    const int primeros = est.Accesorios().Count();
    est.ActualizaJunquillos(); // a second run changes nothing
    EXPECT_EQ(est.Accesorios().Count(), primeros);
    // The whole-structure refreshes leave the automatic beads' contents to the bead routine.
    est.ActualizaPerfiles2YAccesorios();
    EXPECT_EQ(accesorios(j, 1).size(), 2u);
    for (int s = 1; s <= 4; ++s) {
        SCOPED_TRACE(s);
        const TEstructuraPerfil1* b = p1(j, s);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Codigo, QStringLiteral("J20"));
        EXPECT_EQ(b->Utilizacion, dpuPriJunquillo);
        EXPECT_TRUE(b->Subutilizacion.isEmpty());
        EXPECT_EQ(b->TipoAcabado, dptaInterno);
        EXPECT_FALSE(b->Manual);
        // The V90 of the bead type goes to the uprights, sides 1 and 3, and the H0 to sides 2 and
        // 4.
        const TDatosPerfil_Corte esperado = s == 1 || s == 3 ? dpc90 : dpc0;
        EXPECT_EQ(b->CorteI, esperado);
        EXPECT_EQ(b->CorteD, esperado);
        const auto acc = accesorios(j, s);
        ASSERT_EQ(acc.size(), 2u);
        EXPECT_EQ(acc[0].Codigo, QStringLiteral("JI"));
        // The gasket has factor 1 and no fixed units; the corner piece below is the reverse, one
        // unit and factor 0.
        EXPECT_EQ(acc[0].Unidades, 0);
        EXPECT_EQ(acc[0].Factor, 1.0);
        EXPECT_FALSE(acc[0].Microventilacion);
        EXPECT_EQ(acc[1].Codigo, QStringLiteral("ESQ"));
        EXPECT_EQ(acc[1].Unidades, 1);
        EXPECT_EQ(acc[1].Factor, 0.0);
        EXPECT_TRUE(acc[1].Microventilacion);
        EXPECT_EQ(acc[1].AsociadoAPerfil, -1);
    }
    // A frame profile of sub-use AE gives exterior beads.
    perfilesMarco(dpc45, QStringLiteral("AE"));
    est.ActualizaJunquillos();
    EXPECT_EQ(p1(j, 2)->Subutilizacion, QStringLiteral("AE"));
    EXPECT_EQ(p1(j, 2)->TipoAcabado, dptaExterno);
}

TEST_F(Automaticos, JunquillosCurvosIGrapaAbajoJunquillo1)
{
    perfilesMarco(dpc45);
    const int j = ponJunquillo();
    est.SetJunquillos(dejCurvoIGrapa45RClipar45); // the setter runs the refresh
    for (int s = 1; s <= 4; ++s) {
        SCOPED_TRACE(s);
        // The row holds J20 and J21: the bottom takes the first and the other three sides the
        // second.
        EXPECT_EQ(p1(j, s)->Codigo, s == 4 ? QStringLiteral("J20") : QStringLiteral("J21"));
        EXPECT_EQ(p1(j, s)->CorteI, dpc45);
        EXPECT_EQ(p1(j, s)->CorteD, dpc45);
        EXPECT_EQ(accesorios(j, s).size(), 1u); // no corner piece in this row
    }
}

// A separator holds the beads on both its faces; they take Junquillo1 and the
// separator counts as an upright.
TEST_F(Automaticos, JunquillosContraUnDivisor)
{
    perfilesMarco(dpc45);
    const int div = talvex::test::ponDivisor(est, marco, 0, 2, true);
    // The separator's profile sits on side 5 of the zone before it, so the two zones share this
    // one record.
    est.Perfiles1().Add(div, 0, 5, QStringLiteral("M70"), dpuPriDivisor, QString(), dpc0, dpc0, false, false,
                        dptaNormal, false, false);
    int j[2];
    for (int z = 0; z < 2; ++z) {
        j[z] = ponElemento(est, div, z, deef_Recuadro, deetJunquillo, 1, true);
        ponVidrio(j[z], "V24");
    }
    est.SetJunquillos(dejCurvoIGrapa45RClipar45);
    // Side 3 of the left opening and side 1 of the right one meet the separator and take J20, as
    // the bottom does; the other sides checked lie against the outer frame and take J21.
    EXPECT_EQ(p1(j[0], 3)->Codigo, QStringLiteral("J20"));
    EXPECT_EQ(p1(j[1], 1)->Codigo, QStringLiteral("J20"));
    EXPECT_EQ(p1(j[0], 1)->Codigo, QStringLiteral("J21"));
    EXPECT_EQ(p1(j[1], 3)->Codigo, QStringLiteral("J21"));
    EXPECT_EQ(p1(j[1], 2)->Codigo, QStringLiteral("J21"));
    EXPECT_EQ(p1(j[1], 4)->Codigo, QStringLiteral("J20"));

    est.SetJunquillos(dejRectoCliparH0V90);
    EXPECT_EQ(p1(j[0], 3)->CorteI, dpc90);
    EXPECT_EQ(p1(j[1], 1)->CorteD, dpc90);
    EXPECT_EQ(p1(j[1], 2)->CorteI, dpc0);
}

TEST_F(Automaticos, JunquilloSinLadoAbajoCortaRectoLosExtremos)
{
    perfilesMarco(dpc45);
    const int j = ponJunquillo(deef_LadosLTR);
    est.SetJunquillos(dejCurvoIGrapa45RClipar45);
    // The left cut of side 1 and the right cut of side 3 are the two ends at the open bottom. With
    // no bead there to mitre against, they are straight, while the corners at the top keep 45.
    EXPECT_EQ(p1(j, 1)->CorteI, dpc0);
    EXPECT_EQ(p1(j, 1)->CorteD, dpc45);
    EXPECT_EQ(p1(j, 2)->CorteI, dpc45);
    EXPECT_EQ(p1(j, 2)->CorteD, dpc45);
    EXPECT_EQ(p1(j, 3)->CorteI, dpc45);
    EXPECT_EQ(p1(j, 3)->CorteD, dpc0);
    EXPECT_EQ(p1(j, 4), nullptr);
}

TEST_F(Automaticos, JunquilloManualSeConserva)
{
    perfilesMarco(dpc45);
    const int j = ponJunquillo();
    // Manual is set on this bead alone. The secondary profile and the accessory added below are
    // not manual, and stay because the bead of their side is.
    est.Perfiles1().Add(j, 0, 2, QStringLiteral("JX"), dpuPriJunquillo, QString(), dpc0, dpc0, false, false,
                        dptaNormal, true, false);
    est.Perfiles2().Add(j, 0, 2, QStringLiteral("I30"), dpuSecInversora, QString(), dpc0, dpc0, dptaNormal, false,
                        false);
    est.Accesorios().Add(j, 0, 2, QStringLiteral("TOR"), 1, 0, 0, 0, 0, 0, false, false, false);
    est.ActualizaJunquillos();
    EXPECT_EQ(p1(j, 2)->Codigo, QStringLiteral("JX"));
    EXPECT_EQ(perfiles2(j, 2).size(), 1u);
    EXPECT_EQ(accesorios(j, 2).size(), 1u);
    EXPECT_EQ(p1(j, 1)->Codigo, QStringLiteral("J20"));
}

TEST_F(Automaticos, SinJunquillosOVidrioDesconocidoNoCambiaNada)
{
    perfilesMarco(dpc45);
    const int j = ponJunquillo();
    est.Perfiles1().Add(j, 0, 1, QStringLiteral("JV"), dpuPriJunquillo, QString(), dpc45, dpc45, false, false,
                        dptaNormal, false, false);
    // JV is not manual, so nothing on the record itself protects it: with no bead type the routine
    // must not clear side 1 before it finds out that nothing can take its place.
    est.SetJunquillosOld(dejUnknow);
    est.ActualizaJunquillos();
    EXPECT_EQ(p1(j, 1)->Codigo, QStringLiteral("JV"));
    EXPECT_EQ(p1(j, 2), nullptr);

    est.SetJunquillosOld(dejRectoCliparH0V90);
    // The bead type is valid again, so the unknown code is the one reason left: without a
    // thickness no row can be chosen, and side 2 stays empty too.
    est.Paneles().Items(0)->Codigo = QStringLiteral("NOESTA");
    est.ActualizaJunquillos();
    EXPECT_EQ(p1(j, 1)->Codigo, QStringLiteral("JV"));
    EXPECT_EQ(p1(j, 2), nullptr);
}

TEST_F(Automaticos, PerfilesRelacionadosYAccesoriosConMultiplicador)
{
    perfilesMarco(dpc45);
    est.Perfiles1().SetEtoCorteI(marco, 0, 1, dpc90);
    est.Perfiles1().SetEtoCorteD(marco, 0, 1, dpc90);
    est.ActualizaPerfiles2YAccesorios();
    // The second run must not add the related profile or the accessories again, which the exact
    // counts below would show.
    est.ActualizaPerfiles2YAccesorios();

    const auto sec = perfiles2(marco, 1);
    ASSERT_EQ(sec.size(), 1u);
    EXPECT_EQ(sec[0].Codigo, QStringLiteral("I30"));
    EXPECT_EQ(sec[0].Utilizacion, dpuSecInversora);
    EXPECT_EQ(sec[0].CorteI, dpc0); // copied, straight cuts kept as 0
    EXPECT_EQ(sec[0].CorteD, dpc0);
    const auto sec2 = perfiles2(marco, 2);
    ASSERT_EQ(sec2.size(), 1u);
    EXPECT_EQ(sec2[0].CorteI, dpc45); // copied from the mitred side
    EXPECT_EQ(sec2[0].CorteD, dpc0);  // the rule's straight cut
    EXPECT_EQ(sec[0].TipoAcabado, dptaInterno);
    EXPECT_FALSE(sec[0].Manual);

    // Side 1 has two 90° cuts: ESC doubled in every quantity, the angle gasket once.
    const auto acc = accesorios(marco, 1);
    ASSERT_EQ(acc.size(), 3u);
    auto busca = [&](const char* cod) {
        for (const TEstructuraAccesorio& a : acc)
            if (a.Codigo == QLatin1String(cod))
                return a;
        ADD_FAILURE() << cod;
        return TEstructuraAccesorio{};
    };
    const TEstructuraAccesorio esc = busca("ESC");
    EXPECT_EQ(esc.Unidades, 0);
    // Two cuts times 0.5 gives 1.0, and two times the minimum of 1 gives 2; the measure range is
    // copied as it is.
    EXPECT_EQ(esc.Factor, 1.0);
    EXPECT_EQ(esc.UnidadesMinimas, 2);
    EXPECT_EQ(esc.MedidaDe, 100);
    EXPECT_EQ(esc.MedidaA, 3000);
    EXPECT_EQ(esc.AsociadoAPerfil, -1);
    EXPECT_EQ(busca("JA").Unidades, 3);
    EXPECT_EQ(busca("TOR").AsociadoAPerfil, 0);
    // Side 2 is mitred: no 90° cut, so neither per-cut rule holds.
    ASSERT_EQ(accesorios(marco, 2).size(), 1u);
    EXPECT_EQ(accesorios(marco, 2)[0].Codigo, QStringLiteral("TOR"));
}

TEST_F(Automaticos, ManualesSobrevivenYSeRenumeran)
{
    perfilesMarco(dpc45);
    est.ActualizaPerfiles2YAccesorios();
    // A manual secondary profile after the automatic one, with a manual accessory of its own.
    est.Perfiles2().Add(marco, 0, 3, QStringLiteral("R1"), dpuSecAcople, QString(), dpc0, dpc0, dptaNormal, true,
                        false);
    est.Accesorios().Add(marco, 0, 3, QStringLiteral("MAN"), 1, 0, 0, 0, 0, 1, true, false, false);
    // The refresh drops I30 and adds it back behind R1, so R1 moves from 1 to 0. The accessory has
    // to move with it, or it would then belong to I30.
    est.ActualizaPerfiles2YAccesorios();
    const auto sec = perfiles2(marco, 3);
    ASSERT_EQ(sec.size(), 2u);
    EXPECT_EQ(sec[0].Codigo, QStringLiteral("R1")); // renumbered to 0
    EXPECT_TRUE(sec[0].Manual);
    EXPECT_EQ(sec[1].Codigo, QStringLiteral("I30"));
    int man = 0;
    for (const TEstructuraAccesorio& a : accesorios(marco, 3))
        if (a.Codigo == QLatin1String("MAN")) {
            ++man;
            EXPECT_EQ(a.AsociadoAPerfil, 0);
        }
    EXPECT_EQ(man, 1);
}

TEST_F(Automaticos, ReductorSinDuplicarAlRepetir)
{
    perfilesMarco(dpc45);
    // The glass lies straight in the frame with no bead element between, which is what calls for
    // reducers.
    ponVidrio(marco, "V24");
    auto cuenta = [&](const char* cod) {
        int n = 0;
        for (const TEstructuraAccesorio& a : accesorios(marco, 2))
            n += a.Codigo == QLatin1String(cod);
        return n;
    };
    est.ActualizaPerfiles2YAccesorios();
    est.ActualizaJunquillos();
    est.ActualizaJunquillos();
    auto sec = perfiles2(marco, 2);
    ASSERT_EQ(sec.size(), 3u);
    EXPECT_EQ(sec[0].Codigo, QStringLiteral("I30"));
    EXPECT_EQ(sec[1].Codigo, QStringLiteral("R1"));
    EXPECT_EQ(sec[2].Codigo, QStringLiteral("R2"));
    EXPECT_EQ(sec[1].Utilizacion, dpuSecAcople);
    EXPECT_EQ(sec[1].CorteI, dpc0);
    EXPECT_EQ(sec[2].CorteD, dpc0);
    EXPECT_EQ(cuenta("JR"), 1);
    EXPECT_EQ(cuenta("ER"), 1);

    // A thinner glass: the other reducer row, and nothing left of the first.
    est.SetVidrio(QStringLiteral("V10"));
    sec = perfiles2(marco, 2);
    ASSERT_EQ(sec.size(), 2u);
    EXPECT_EQ(sec[1].Codigo, QStringLiteral("R3"));
    EXPECT_EQ(cuenta("JR"), 0);
    EXPECT_EQ(cuenta("ER"), 0);
    EXPECT_EQ(cuenta("JR3"), 1);
}

TEST_F(Automaticos, CortesDelLadoVecino)
{
    perfilesMarco(dpc45);
    // Each case cuts one end of side 2. Its right end meets the left cut of side 3, its left end
    // the right cut of side 1. A cut of 0 makes the neighbour 90 and one of 90 makes it 0, while
    // 45 and 9090 are passed on unchanged.
    struct Caso {
        TDatosPerfil_Corte Corte;
        bool Derecho;
        int Lado;
        TDatosPerfil_Corte Esperado;
    };
    for (const Caso& c : {Caso{dpc45, true, 3, dpc45}, Caso{dpc0, true, 3, dpc90}, Caso{dpc90, false, 1, dpc0},
                          Caso{dpc9090, false, 1, dpc9090}}) {
        // Puts 45 back everywhere, so that the far end, checked last, shows whether this case
        // touched it.
        perfilesMarco(dpc45);
        est.ActualizaCortesLado(marco, 0, 2, c.Corte, c.Derecho);
        EXPECT_EQ(c.Derecho ? p1(marco, c.Lado)->CorteI : p1(marco, c.Lado)->CorteD, c.Esperado);
        EXPECT_EQ(c.Derecho ? p1(marco, c.Lado)->CorteD : p1(marco, c.Lado)->CorteI, dpc45);
    }
    // The last case changed only side 1, so side 3 still has 45. With an empty code it counts as
    // no profile and keeps that cut.
    est.Perfiles1().SetEtoCodigo(marco, 0, 3, QString());
    est.ActualizaCortesLado(marco, 0, 2, dpc0, true);
    EXPECT_EQ(p1(marco, 3)->CorteI, dpc45);
}

// A fill code longer than the glass table's code is no glass of it, though
// its first 13 characters are one: no beads, no reducers.
TEST_F(Automaticos, CodigoMasLargoQueLaTablaNoEsDeNingunVidrio)
{
    D->Vidrios.Append();
    D->Vidrios.FieldByName("CODIGO")->SetAsString(QStringLiteral("V24LAMINADO25"));
    D->Vidrios.FieldByName("ESPESOR")->SetAsInteger(24);
    D->Vidrios.Post();
    D->VidriosAUX.Refresh();
    perfilesMarco(dpc45);
    for (const QString& cod : {QStringLiteral("V24LAMINADO25X"), QStringLiteral("V24LAMINADO25")}) {
        SCOPED_TRACE(cod.toStdString());
        const bool esVidrio = cod.size() == 13;
        const int j = ponJunquillo(deef_Recuadro, cod);
        est.ActualizaJunquillos();
        EXPECT_EQ(p1(j, 1) != nullptr, esVidrio);
        ponVidrio(marco, cod); // the frame holds it directly: reducers
        est.ActualizaPerfiles2YAccesorios();
        // I30 comes from the frame's rule either way; a known glass adds R1 and R2.
        EXPECT_EQ(perfiles2(marco, 2).size(), esVidrio ? 3u : 1u);
    }
}

} // namespace prueba_automaticos
