// The profile use queries: their rows over five profiles of two series in
// mixed states and OK flags, the openings and sides filter, the look of a row;
// then the profiles of the frame use on the demo folder through the entry
// the structure editor calls.
#include "../masters_common/MastersTestSupport.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "controls/grids/MyDrawGrid.h"
#include "demo/Demo_Codigos.h"
#include "masters_profiles/Fichero_PerfilYSusUtilizaciones.h"
#include "masters_profiles/Fichero_PerfilesDeUtilizacion.h"
#include "masters_profiles/MastersProfiles.h"
#include "masters_profiles/Utilizaciones_Consultas.h"
#include "store/Global_Direcciones.h"

#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Datos;
using namespace masterstest;
namespace CU = talvex::ConsultasUtilizaciones;

namespace {

// Series A: A1 ready, A2 out of stock and only for sliding sashes on the
// lower side, A3 not yet available.  Series B: B1 ready without its OK flag,
// B2 ready.  All five are frames; A1 is also a sash.
struct Consultas : ::testing::Test {
    Carpeta c;
    test::DialogScope d;
    // Both profile lists are emptied after Crea, so the rows the tests expect come only from the
    // calls below. The sub-use ALT is stored in its table first, as the queries give its name
    // along with its code.
    Consultas()
    {
        MastersProfiles::Instala();
        Demo::Alta(c.data->Subutili, {{"CODIGO", QStringLiteral("ALT")}, {"NOMBRE", QStringLiteral("Marco alto")}});
        Datos_Perfil::Crea();
        Datos_Perfil::DatosPerfilesBasicos->Clear();
        Datos_Perfil::DatosPerfilesUtilizaciones->Clear();
        perfil("A1", "A", daeOk, true);
        perfil("A2", "A", daeSinStock, true);
        perfil("A3", "A", daeTodaViaNoDisponible, true);
        perfil("B1", "B", daeOk, false);
        perfil("B2", "B", daeOk, true);
        uso("A1", dpuPriCerco, "", dpusaIndiferente, dpuslIndiferente);
        uso("A1", dpuPriHoja, "", dpusaHojaAbisagrada, dpuslIndiferente);
        uso("A2", dpuPriCerco, "ALT", dpusaHojaCorredera, dpuslInferior);
        uso("A3", dpuPriCerco, "", dpusaIndiferente, dpuslIndiferente);
        uso("B1", dpuPriCerco, "", dpusaIndiferente, dpuslIndiferente);
        uso("B2", dpuPriCerco, "", dpusaIndiferente, dpuslIndiferente);
    }
    // Datos_Perfil is shared by the whole program, not owned by the fixture, so it is released
    // here for the next test to create its own. This body runs before c and d are destroyed.
    ~Consultas() override { Datos_Perfil::Libera(); }

    // Adds one profile to the shared basic list. The state and the OK flag are what the
    // availability rule looks at and the series is what the queries mark or filter by; if the
    // update is refused, its reason is printed with the failure.
    static void perfil(const char* codigo, const char* serie, TDatosArticulo_Estado estado, bool ok)
    {
        TDatos_Perfil_Basicos_Item b;
        b.Perfil = QLatin1String(codigo);
        b.Nombre = QStringLiteral("Perfil ") + QLatin1String(codigo);
        b.Serie = QLatin1String(serie);
        b.Estado = estado;
        b.Ok = ok;
        b.Material = dpmAluminio;
        QString motivo;
        ASSERT_TRUE(Datos_Perfil::DatosPerfilesBasicos->UpdateItem(b, &motivo)) << motivo.toStdString();
    }
    // Adds one use to a profile; a negative result from ItemAdd counts as a failure. The other
    // arguments are the same for all rows, so two rows differ only in use, sub-use, opening and
    // side.
    static void uso(const char* codigo, TDatosPerfil_Utilizacion u, const char* sub,
                    TDatosPerfil_Utilizacion_SiApertura apertura, TDatosPerfil_Utilizacion_SiLado lado)
    {
        ASSERT_GE(Datos_Perfil::DatosPerfilesUtilizaciones->ItemAdd(QLatin1String(codigo), u, QLatin1String(sub),
                                                                    dpgNinguno, dptaNormal, apertura, lado,
                                                                    dpuc_Indiferente),
                  0);
    }
    // "profile[*]" per row, * for the series asked for.
    static QStringList Perfiles(const std::vector<TFichero_PerfilesDeUtilizacion_Dato>& filas)
    {
        QStringList r;
        for (const auto& f : filas)
            r << f.Perfil + (f.MismaSerie ? QStringLiteral("*") : QString());
        return r;
    }
};

// Lets a case write its set inline. An empty set is not the same as one holding dpusaIndiferente:
// it means that no opening is asked for.
TDatosPerfil_Utilizacion_SiAperturas Aperturas(std::initializer_list<TDatosPerfil_Utilizacion_SiApertura> l)
{
    TDatosPerfil_Utilizacion_SiAperturas s;
    for (auto a : l)
        s.Include(a);
    return s;
}
TDatosPerfil_Utilizacion_SiLados Lados(std::initializer_list<TDatosPerfil_Utilizacion_SiLado> l)
{
    TDatosPerfil_Utilizacion_SiLados s;
    for (auto a : l)
        s.Include(a);
    return s;
}

} // namespace

// Each case asks for the frame profiles and compares both the rows and the reported first row of
// the series. Marking a series does not reorder the list: for B the rows stay A1, A2, B2*.
TEST_F(Consultas, ProfilesOfAUseAvailableFilteredAndTheSeriesMarked)
{
    struct Caso {
        const char* nombre;
        TDatosPerfil_Utilizacion_SiAperturas aperturas;
        TDatosPerfil_Utilizacion_SiLados lados;
        const char* serie;
        // False keeps the other series in the list and just marks the rows of the one asked for;
        // true drops the others.
        bool filtrado;
        QStringList filas;
        // Position in filas of the first row of the series asked for, or -1 when there is none.
        // For series B it is 2 in the full list, but 0 once filtered, as B2 is then alone.
        int primera;
    };
    // Opening and side must both pass. With sliding sashes and the upper side asked for, A2 passes
    // on its opening but is dropped for its lower side, while A1 and B2 are indifferent to both
    // and stay.
    const Caso casos[] = {
        // A3 is not yet available, B1 lacks its OK flag.
        {"sin filtros", {}, {}, "", false, {"A1", "A2", "B2"}, -1},
        {"serie B marcada", {}, {}, "B", false, {"A1", "A2", "B2*"}, 2},
        {"serie A, la primera", {}, {}, "A", false, {"A1*", "A2*", "B2"}, 0},
        {"solo la serie B", {}, {}, "B", true, {"B2*"}, 0},
        {"serie sin perfiles", {}, {}, "Z", true, {}, -1},
        // A2 only for sliding sashes: "Indiferente" passes any opening.
        {"abisagrada", Aperturas({dpusaHojaAbisagrada}), {}, "", false, {"A1", "B2"}, -1},
        {"corredera", Aperturas({dpusaHojaCorredera}), {}, "", false, {"A1", "A2", "B2"}, -1},
        {"corredera, lado superior", Aperturas({dpusaHojaCorredera}), Lados({dpuslSuperior}), "", false,
         {"A1", "B2"}, -1},
        {"lado inferior o superior", {}, Lados({dpuslSuperior, dpuslInferior}), "", false, {"A1", "A2", "B2"}, -1},
    };
    for (const Caso& caso : casos) {
        // -7 is neither a row nor the "none" value, so the cases expecting -1 also prove that the
        // query writes its output.
        int primera = -7;
        const auto filas = CU::PerfilesDeUtilizacion(dpuPriCerco, caso.aperturas, caso.lados,
                                                     QString::fromLatin1(caso.serie), caso.filtrado, &primera);
        EXPECT_EQ(Perfiles(filas), caso.filas) << caso.nombre;
        EXPECT_EQ(primera, caso.primera) << caso.nombre;
    }
    // A row carries the names and the state.
    const auto filas = CU::PerfilesDeUtilizacion(dpuPriCerco, {}, {}, QString(), false);
    // Stops the test here on a wrong count, as the lines below index the second row.
    ASSERT_EQ(filas.size(), 3u);
    EXPECT_EQ(filas[1].PerfilStr, QStringLiteral("Perfil A2"));
    EXPECT_EQ(filas[1].Subutilizacion, QStringLiteral("ALT"));
    // The use holds just the code ALT; this name comes from the sub-use record the fixture stored.
    EXPECT_EQ(filas[1].SubutilizacionStr, QStringLiteral("Marco alto"));
    EXPECT_EQ(filas[1].Estado, daeSinStock);
    // Only states 2 and 3 with the flag.
    for (int e = 0; e <= 4; ++e)
        for (bool ok : {false, true})
            EXPECT_EQ(CU::Disponible(TDatosArticulo_Estado(e), ok), ok && (e == 2 || e == 3)) << e << ok;
}

// The query is tried first on the stored uses, then with a profile open and changed in memory,
// where the unsaved uses must win.
TEST_F(Consultas, UsesOfAProfileAndTheOneOpenInTheProfileFormFromItsView)
{
    // Turns each row into "use/sub-use", so a use without sub-use ends in a slash. dpuUnknow as
    // solo asks for all the uses, another value for that one alone; the sides are left unasked
    // throughout.
    const auto usos = [](const QString& perfil, TDatosPerfil_Utilizacion solo,
                         const TDatosPerfil_Utilizacion_SiAperturas& aperturas = {}) {
        QStringList r;
        for (const auto& u : CU::UtilizacionesDePerfil(perfil, solo, aperturas, {}))
            r << u.UtilizacionStr + QLatin1Char('/') + u.Subutilizacion;
        return r;
    };
    // The expected texts come from the program's own function, so a change of wording does not
    // break the test.
    const QString cerco = DatosPerfil_Utilizacion_Texto(dpuPriCerco, 0);
    const QString hoja = DatosPerfil_Utilizacion_Texto(dpuPriHoja, 0);
    EXPECT_EQ(usos(QStringLiteral("A1"), dpuUnknow), (QStringList{cerco + "/", hoja + "/"}));
    EXPECT_EQ(usos(QStringLiteral("A1"), dpuPriHoja), QStringList{hoja + "/"});
    // A1's sash use is for hinged sashes only and drops out; its frame use is indifferent and
    // stays.
    EXPECT_EQ(usos(QStringLiteral("A1"), dpuUnknow, Aperturas({dpusaHojaCorredera})), QStringList{cerco + "/"});
    // The single use of A2 is for sliding sashes, so asking for hinged ones leaves nothing.
    EXPECT_TRUE(usos(QStringLiteral("A2"), dpuUnknow, Aperturas({dpusaHojaAbisagrada})).isEmpty());
    // A state that is not offered does not hide the uses of a profile asked for by name.
    EXPECT_EQ(usos(QStringLiteral("A3"), dpuUnknow), QStringList{cerco + "/"});

    // A1 open in the profile form, its sash use removed there but not yet saved.
    Datos_Perfil::LoadPerfil(QStringLiteral("A1"));
    // A reference to the uses of the open profile, so the deletion below changes what the profile
    // form would show, without any save.
    TDatos_Perfil_Utilizaciones& vista = *Datos_Perfil::DatosPerfilUtilizaciones;
    // Runs from the last item down, so deleting one does not shift those still to be visited.
    for (int i = vista.ItemsCount() - 1; i >= 0; --i)
        if (vista.Items(i)->Utilizacion == dpuPriHoja)
            vista.ItemDelete(i);
    // Two uses were listed for A1 before the deletion and now there is one: for the open profile
    // the query answers from the view.
    EXPECT_EQ(usos(QStringLiteral("A1"), dpuUnknow), QStringList{cerco + "/"});
    // B2 is not the open profile, so its use must still be found although the view holds A1's.
    EXPECT_EQ(usos(QStringLiteral("B2"), dpuUnknow), QStringList{cerco + "/"});
}

// Tries the filter without any stored data. A set left empty passes everything, and an indifferent
// use passes any set.
TEST(ConsultasUtilizaciones, OpeningsAndSidesPassWhenIndifferentOrNotAsked)
{
    // The last two cases fail on the side alone: in one no opening is asked for, in the other the
    // opening is indifferent as well, yet the lower side is not in the set that holds just the
    // upper one.
    const struct {
        TDatosPerfil_Utilizacion_SiApertura apertura;
        TDatosPerfil_Utilizacion_SiLado lado;
        TDatosPerfil_Utilizacion_SiAperturas aperturas;
        TDatosPerfil_Utilizacion_SiLados lados;
        bool pasa;
    } casos[] = {
        {dpusaIndiferente, dpuslIndiferente, Aperturas({dpusaHojaCorredera}), Lados({dpuslSuperior}), true},
        {dpusaHojaCorredera, dpuslInferior, {}, {}, true},
        {dpusaHojaCorredera, dpuslInferior, Aperturas({dpusaHojaCorredera}), Lados({dpuslInferior}), true},
        {dpusaHojaCorredera, dpuslInferior, Aperturas({dpusaHojaAbisagrada}), {}, false},
        {dpusaHojaCorredera, dpuslInferior, {}, Lados({dpuslSuperior}), false},
        {dpusaIndiferente, dpuslInferior, {}, Lados({dpuslSuperior}), false},
    };
    // These cases have no name, so the opening and side are printed as numbers to tell which one
    // failed.
    for (const auto& c : casos)
        EXPECT_EQ(CU::PasaFiltro(c.apertura, c.lado, c.aperturas, c.lados), c.pasa)
            << int(c.apertura) << " " << int(c.lado);
}

// Aspecto takes the state, whether the row is of the series asked for, and whether it is the
// selected line. The look is worked out apart from the grid, so no form is opened here.
TEST(ConsultasUtilizaciones, TheSeriesAskedForIsBoldOnGreen)
{
    const CU::TAspecto normal = CU::Aspecto(daeOk, false, false);
    EXPECT_FALSE(normal.Negrita);
    // -1 stands for no colour of its own.
    EXPECT_EQ(normal.Fondo, -1);
    const CU::TAspecto serie = CU::Aspecto(daeOk, true, false);
    EXPECT_TRUE(serie.Negrita);
    EXPECT_EQ(serie.Fondo, CU::kFondoMismaSerie);
    EXPECT_EQ(CU::Aspecto(daeOk, true, true).Fondo, CU::kFondoMismaSerieSeleccionada);
    // Belonging to the series changes the weight and the background but not the font colour, which
    // is left to tell the state.
    EXPECT_EQ(serie.Fuente, normal.Fuente);
    // Out of stock keeps its state's font colour.
    EXPECT_NE(CU::Aspecto(daeSinStock, false, false).Fuente, -1);
    EXPECT_TRUE(CU::Aspecto(daeDesaparecido, false, false).Tachado);
}

// Here the profiles are those of the demo folder, brought in by Inicia, instead of the five made
// by the fixture. The dialog is opened as the editor does it, and the choice comes back through
// the two output strings.
TEST(ConsultasUtilizaciones, TheFrameProfilesOfTheDemoSeriesThroughTheEditorsEntry)
{
    Carpeta c;
    test::DialogScope d;
    MastersProfiles::Instala();
    ASSERT_TRUE(Datos_Perfil::Inicia());
    ASSERT_TRUE(Busca(c.data->Perfiles, Demo::kMarcoPR, 13));
    // The remark is written after Inicia has run, and the form is still expected to show it in its
    // information panel.
    c.data->Perfiles.Edit();
    c.data->Perfiles.FieldByName(QStringLiteral("OBSERVAC"))->SetAsString(QStringLiteral("Marco con rotura de puente"));
    c.data->Perfiles.Post();
    // What the lambda reads is kept here, since the form is looked at while open but checked after
    // the call has returned.
    struct Vista {
        QString titulo, tituloF3, info;
        QStringList filas, filasF3;
        QString elegida;
        bool negrita = false, f3Visible = false;
    } v;
    d.Then([&](TForm& f) {
        auto& form = static_cast<TFichero_PerfilesDeUtilizacion_Form&>(f);
        v.titulo = f.windowTitle();
        v.f3Visible = form.Button_UserF3->isVisibleTo(&f);
        for (const auto& fila : form.Datos())
            v.filas << fila.Perfil + (fila.MismaSerie ? QStringLiteral("*") : QString());
        // LineSelected is an index into Datos(). The rows are the CR frame and then the PR one, so
        // the cursor must start on the second line, the first of the series asked for.
        v.elegida = form.Datos()[size_t(form.Grid->LineSelected())].Perfil;
        const auto& elegida = form.Datos()[size_t(form.Grid->LineSelected())];
        v.negrita = CU::Aspecto(elegida.Estado, elegida.MismaSerie, true).Negrita;
        v.info = form.PanelInfo->text();
        // F3 changes this same form to show the series alone, which alters both its title and its
        // rows; whatever belongs to the full list has to be read before this key.
        QTest::keyClick(form.Grid, Qt::Key_F3);
        v.tituloF3 = f.windowTitle();
        for (const auto& fila : form.Datos())
            v.filasF3 << fila.Perfil;
        // Accepts the selected line and closes the form, which makes the call below return true
        // with the profile filled in.
        QTest::keyClick(form.Grid, Qt::Key_Return);
    });
    // The outputs start with text in them, so a call that did not write the profile would leave
    // "previo" and fail.
    QString perfil = QStringLiteral("previo"), sub = QStringLiteral("X");
    EXPECT_TRUE(Global::AbrirPerfilesDeUtilizacion(dpuPriCerco, {}, {}, Demo::kSeriePracticable, perfil, sub));
    // Pairs with Inicia and comes after the dialog has closed, as the form works on the data it
    // releases.
    Datos_Perfil::Termina();
    // The two frames of the demo, PR60's first and chosen.
    EXPECT_EQ(v.filas, (QStringList{Demo::kMarcoCR, Demo::kMarcoPR + "*"}));
    EXPECT_EQ(v.elegida, Demo::kMarcoPR);
    EXPECT_TRUE(v.negrita);
    EXPECT_TRUE(v.f3Visible);
    EXPECT_FALSE(v.titulo.contains(QStringLiteral(" de la serie")));
    EXPECT_TRUE(v.tituloF3.endsWith(QStringLiteral(" de la serie PR60"))) << v.tituloF3.toStdString();
    EXPECT_EQ(v.filasF3, QStringList{Demo::kMarcoPR});
    EXPECT_EQ(perfil, Demo::kMarcoPR);
    // The remark of the line under the cursor.
    EXPECT_EQ(v.info, QStringLiteral("Marco con rotura de puente"));
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
}

// Three calls in a row on the same output variables: refused for lack of the right, opened without
// a row to choose, and accepted. Values left by one step are set again where the next one checks
// them.
TEST_F(Consultas, OutputsAreClearedTheRightIsAskedSilentlyAndOkNeedsARow)
{
    // Without right 41: nothing opens, nothing is said, the outputs are empty.
    c.Entra(QStringLiteral("ANA"), Permisos({1}));
    QString perfil = QStringLiteral("previo"), sub = QStringLiteral("X");
    EXPECT_FALSE(Global::AbrirPerfilesDeUtilizacion(dpuPriCerco, {}, {}, QStringLiteral("A"), perfil, sub));
    EXPECT_TRUE(perfil.isEmpty());
    EXPECT_TRUE(sub.isEmpty());
    // Starts as a real use, so the dpuUnknow found after the refused call shows that it was
    // cleared.
    TDatosPerfil_Utilizacion u = dpuPriHoja;
    EXPECT_FALSE(Global::AbrirPerfilYSusUtilizaciones(QStringLiteral("A1"), dpuUnknow, {}, {}, u, sub));
    EXPECT_EQ(u, dpuUnknow);
    // Counts dialogs run so far: both refused calls returned before opening one.
    EXPECT_EQ(d.Runner->Runs, 0);
    EXPECT_TRUE(d.Reporter->messages.isEmpty());

    // With it: a series without frames gives no row, and OK does not close.
    c.Entra(QStringLiteral("ANA"), Permisos({41}));
    bool abierta = false;
    d.Then([&](TForm& f) {
        auto& form = static_cast<TFichero_PerfilesDeUtilizacion_Form&>(f);
        // Needed to empty the grid: without F3 the list would still show A1, A2 and B2, merely
        // with none marked as of series Z, and OK would have a row to take.
        QTest::keyClick(form.Grid, Qt::Key_F3);
        EXPECT_EQ(form.Filas(), 0);
        QTest::mouseClick(form.Button_Ok, Qt::LeftButton);
        // Read before the cancel, which would otherwise hide whether OK had closed the form.
        abierta = f.ModalResult() == mrNone;
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Global::AbrirPerfilesDeUtilizacion(dpuPriCerco, {}, {}, QStringLiteral("Z"), perfil, sub));
    EXPECT_TRUE(abierta);

    // The uses of A1: the sash chosen.
    d.Then([&](TForm& f) {
        auto& form = static_cast<TFichero_PerfilYSusUtilizaciones_Form&>(f);
        ASSERT_EQ(form.Filas(), 2);
        form.Grid->SetLineSelected(1);
        QTest::mouseClick(form.Button_Ok, Qt::LeftButton);
    });
    // Filled again because the earlier calls may have left it empty; the sash use has no sub-use,
    // so the accepted call itself must clear it.
    sub = QStringLiteral("X");
    EXPECT_TRUE(Global::AbrirPerfilYSusUtilizaciones(QStringLiteral("A1"), dpuUnknow, {}, {}, u, sub));
    EXPECT_EQ(u, dpuPriHoja);
    EXPECT_TRUE(sub.isEmpty());
}
