// The browse pattern: which calls open it, who is told what, the order it
// starts in and keeps, the status line, and a choice left on the table and
// on its twin, through a chooser of the store as the other forms use it.
#include "MastersTestSupport.h"
#include "../support/TestPrint.h"
#include "controls/grids/MyDbGrid.h"
#include "demo/Demo_Codigos.h"
#include "masters_common/Fichero.h"
#include "masters_common/Fichero_Edit.h"
#include "masters_common/Maestro.h"

#include <QToolButton>
#include <gtest/gtest.h>

using namespace talvex;
using namespace masterstest;

namespace {

// Opens browse forms with scripted users and checks what they show, what they return and what they
// leave behind. A script queued with d.Then acts on the next form while it is open, copying what
// it sees into local variables, and the test checks those once the call has returned. It has to be
// queued before the call that opens the form. The reporter gathers the messages told to the user,
// and Runs counts the forms that were run, which shows whether a refusal came before any form. The
// signed-in user, the start-up flag and the saved order are shared state that tests set themselves
// and, where later steps need it, put back.
struct Browse : ::testing::Test {
    Carpeta c;
    test::DialogScope d;
    TData& data() { return *c.data; }
    const TMaestro& cajones() { return Maestro_Basico(Global::fm_Cajones); }
};

} // namespace

TEST_F(Browse, ModesStatesAndRightsThatKeepItShut)
{
    EXPECT_FALSE(Fichero::Abrir(cajones(), General::tem_Show));
    EXPECT_FALSE(Fichero::Abrir(cajones(), General::tem_SelectMultiple));
    // A table already in edit refuses the browse. The edit is cancelled at once so that the next
    // refusal has the start-up flag as its sole cause.
    data().Cajones.Edit();
    EXPECT_FALSE(Fichero::Abrir(cajones(), General::tem_Edit));
    data().Cajones.Cancel();
    Global::ProgramaIniciado = false;
    EXPECT_FALSE(Fichero::Abrir(cajones(), General::tem_Edit));
    Global::ProgramaIniciado = true;
    // The refusals so far, by mode, by table state and by start-up, are all silent.
    EXPECT_TRUE(d.Reporter->messages.isEmpty());
    // Without the open right: a chooser's call is silent, the menu's is told.
    c.Entra(QStringLiteral("ANA"), Permisos({96, 97, 98, 99, 100}));
    EXPECT_FALSE(Fichero::Abrir(cajones(), General::tem_SelectOne));
    EXPECT_TRUE(d.Reporter->messages.isEmpty());
    EXPECT_FALSE(Fichero::Abrir(cajones(), General::tem_Edit));
    EXPECT_EQ(d.Reporter->messages, QStringList{"No tiene permiso para la operación."});
    // Refusals come before a form is run, so no script had to be queued for any of these calls.
    EXPECT_EQ(d.Runner->Runs, 0);
    // SUPER is signed in next, so the refusal that follows comes from the closed table and not
    // from a missing right.
    data().Cajones.CierraSiempre();
    c.Entra(QStringLiteral("SUPER"), QString());
    EXPECT_FALSE(Fichero::Abrir(cajones(), General::tem_Edit));
    EXPECT_EQ(d.Runner->Runs, 0);
}

TEST_F(Browse, AChoiceIsLeftOnTheTableAndItsTwin)
{
    Demo::Alta(data().Cajones, {{"CODIGO", QStringLiteral("CAJ220")}, {"NOMBRE", QStringLiteral("Cajón 220")},
                                {"OBSERVAC", QStringLiteral("Para huecos altos")}, {"USUARIO", QStringLiteral("ANA")}});
    // The twin is put on its first record, so finding it on CAJ220 afterwards shows that the
    // choice moved it.
    data().CajonesAUX.First();
    QString usuario, info;
    bool estado = false;
    d.Then([&](TForm& f) {
        TMyDbGrid* g = test::Find<TMyDbGrid>(f, "Grid");
        // Typing searches by code; "CAJ2" stops on CAJ220.
        QTest::keyClicks(g, QStringLiteral("caj2"));
        // The labels are read after the search and before Return, so they describe CAJ220 while
        // the form is still open.
        usuario = test::Find<QLabel>(f, "PanelUltUsuario")->text();
        info = test::Find<QLabel>(f, "PanelInfo")->text();
        // isVisibleTo tells whether the panel would show if the form did, so the answer does not
        // depend on the form being on screen.
        estado = test::Find<QWidget>(f, "PanelEstado")->isVisibleTo(&f);
        QTest::keyClick(g, Qt::Key_Return);
    });
    // The code goes in as CAJ1 and is overwritten through the pointer with the one chosen.
    QString codigo = QStringLiteral("CAJ1");
    EXPECT_TRUE(Global::Cajones_Selecciona(&codigo));
    EXPECT_EQ(codigo, QStringLiteral("CAJ220"));
    EXPECT_EQ(Campo(data().Cajones, "CODIGO"), QStringLiteral("CAJ220"));
    EXPECT_EQ(Campo(data().CajonesAUX, "CODIGO"), QStringLiteral("CAJ220"));
    // The status text starts with a space, which is part of the expected value.
    EXPECT_EQ(usuario, QStringLiteral(" ANA"));
    EXPECT_EQ(info, QStringLiteral("Para huecos altos"));
    EXPECT_TRUE(estado);
}

TEST_F(Browse, TheOrderIsKeptOnlyFromMaintenance)
{
    // The order 5 is not used as it stands: the form must open on index 1.
    Global::Glo_FichCajonesOrden = 5;   // older settings may hold anything
    int inicial = -1;
    d.Then([&](TForm& f) {
        TMyDbGrid* g = test::Find<TMyDbGrid>(f, "Grid");
        inicial = g->IndexNo();
        // The script changes the order and then cancels. The order is kept all the same, because
        // in maintenance it does not depend on how the form was closed.
        g->SetIndexNo(0);
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero::Abrir(cajones(), General::tem_Edit));
    EXPECT_EQ(inicial, 1);
    EXPECT_EQ(Global::Glo_FichCajonesOrden, 0);
    // The same change made in a chooser must not reach the setting. It starts at 1, the grid goes
    // to 0, and 1 must still be there afterwards.
    Global::Glo_FichCajonesOrden = 1;
    d.Then([&](TForm& f) {
        test::Find<TMyDbGrid>(f, "Grid")->SetIndexNo(0);
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero::Abrir(cajones(), General::tem_SelectOne));
    EXPECT_EQ(Global::Glo_FichCajonesOrden, 1);
}

TEST_F(Browse, EveryChooserOpensABrowseForItsMaster)
{
    // The plain browse of a master whose forms are to come: code, name and
    // its open right; it chooses and shows nothing else.
    for (int i = 0; i < Global::fm_Cuantos; ++i) {
        const auto f = Global::TFicheroMaestro(i);
        // Users have no browse to open here, so AbrirFichero gives nothing for them. This skip is
        // also why the runs counted after the loop are one fewer than fm_Cuantos.
        if (f == Global::fm_Usuarios) {
            EXPECT_FALSE(Global::AbrirFichero(f)) << "los usuarios son del programa";
            continue;
        }
        ASSERT_TRUE(Global::AbrirFichero(f)) << i;
        QString titulo;
        QStringList habilitados;
        d.Then([&](TForm& form) {
            titulo = test::Find<QLabel>(form, "LabTitulo")->text();
            // The names of the enabled buttons are collected rather than counted, so a failure
            // says which button should have been off.
            for (const char* b : {"Button_Add", "Button_Edit", "Button_Delete", "Button_Show"})
                if (test::Find<QToolButton>(form, b)->isEnabled())
                    habilitados << QLatin1String(b);
            form.SetModalResult(mrCancel);
        });
        EXPECT_FALSE(Global::AbrirFichero(f)(General::tem_SelectOne)) << i;
        // Just the start of the title is compared, so text after the master's own title is
        // accepted.
        EXPECT_TRUE(titulo.startsWith(Maestro_Basico(f).Titulos[General::tem_SelectOne])) << titulo.toStdString();
        EXPECT_TRUE(habilitados.isEmpty()) << i << habilitados.join(' ').toStdString();
    }
    EXPECT_EQ(d.Runner->Runs, Global::fm_Cuantos - 1);
    // A supplier chosen by a lookup: its code, nine digits.
    d.Then([&](TForm& f) {
        QTest::keyClicks(test::Find<TMyDbGrid>(f, "Grid"), QStringLiteral("000000003"));
        QTest::keyClick(test::Find<TMyDbGrid>(f, "Grid"), Qt::Key_Return);
    });
    QString proveedor;
    EXPECT_TRUE(Global::Proveedo_Selecciona(&proveedor));
    EXPECT_EQ(proveedor, QStringLiteral("000000003"));
}

TEST_F(Browse, TheStatusLineShowsTheStampTimeAndUserButtonsFollowTheirRule)
{
    // The demo glasses were stamped by SUPER on 1 December 2026 at 09:00.
    TMaestro m = Maestro_Basico(Global::fm_Vidrios);
    int pulsado = 0;
    // The rule receives the mode and a function that answers for each right by number. The button
    // is enabled only in maintenance and with both 85 and 86.
    m.BotonesUsuario = {{.Boton = mdgb_UserF5, .Nombre = "Button_UserF5", .Glifo = "CALC", .Hint = "",
                         .Pulsado = [&] { ++pulsado; },
                         .Habilitado = [](TTableEditMode modo, const std::function<bool(int)>& permiso) {
                             return modo == General::tem_Edit && permiso(85) && permiso(86);
                         }}};
    struct Caso {
        const char* nombre;
        QString permisos;   // empty: SUPER
        TTableEditMode modo;
        bool habilitado;
    };
    const Caso casos[] = {
        {"todos los derechos", QString(), General::tem_Edit, true},
        {"sin el 86", Permisos({83, 84, 85}), General::tem_Edit, false},
        {"en selección", QString(), General::tem_SelectOne, false},
    };
    // Without the 86, for example, ANA sees the button disabled and F5 does nothing, so the count
    // stays at 0. SUPER in maintenance gets 1, and SUPER in a chooser gets 0 again.
    for (const Caso& caso : casos) {
        c.Entra(caso.permisos.isEmpty() ? QStringLiteral("SUPER") : QStringLiteral("ANA"), caso.permisos);
        pulsado = 0;
        QString usuario, cuando;
        // Starts as the opposite of what is expected, so the case fails if the script never ran.
        bool habilitado = !caso.habilitado;
        d.Then([&](TForm& f) {
            usuario = test::Find<QLabel>(f, "PanelUltUsuario")->text();
            cuando = test::Find<QLabel>(f, "PanelUltCuando")->text();
            habilitado = test::Find<QToolButton>(f, "Button_UserF5")->isEnabled();
            // The key is pressed even when the button is disabled, to show that the keyboard obeys
            // the same rule as the button.
            QTest::keyClick(test::Find<TMyDbGrid>(f, "Grid"), Qt::Key_F5);
            f.SetModalResult(mrCancel);
        });
        EXPECT_FALSE(Fichero::Abrir(m, caso.modo)) << caso.nombre;
        EXPECT_EQ(usuario, QStringLiteral(" SUPER")) << caso.nombre;
        EXPECT_EQ(cuando, QStringLiteral(" 01/12/2026 09:00:00")) << caso.nombre;
        EXPECT_EQ(habilitado, caso.habilitado) << caso.nombre;
        EXPECT_EQ(pulsado, caso.habilitado ? 1 : 0) << caso.nombre;
    }
    // A master without a time field leaves the time empty.
    QString cuando = QStringLiteral("?");
    d.Then([&](TForm& f) {
        cuando = test::Find<QLabel>(f, "PanelUltCuando")->text();
        f.SetModalResult(mrCancel);
    });
    c.Entra(QStringLiteral("SUPER"), QString());
    EXPECT_FALSE(Fichero::Abrir(cajones(), General::tem_Edit));
    EXPECT_EQ(cuando, QString());
}

TEST_F(Browse, ARecordEntryOfItsOwnKeepsTheGuardsOfThePattern)
{
    // A glass stamped by SUPER; the entry's own form is a counter.
    const TMaestro& vidrios = Maestro_Basico(Global::fm_Vidrios);
    ASSERT_TRUE(Busca(data().Vidrios, Demo::kVidrioCamara, 13));
    int mostrada = 0;
    // Stands in for the entry's form: it counts its calls and reports success, so the result of
    // AbrirConGuardas tells whether the guards let it through.
    const auto muestra = [&] {
        ++mostrada;
        return true;
    };
    const QString sinPermiso = QStringLiteral("No tiene permiso para la operación.");
    // enRegistro says whether the table stands on the glass, abre whether the form must be
    // reached, and avisa whether the refusal must be told. A missing right is told, while a
    // missing record is refused in silence.
    struct Caso {
        const char* nombre;
        QString usuario;
        QString permisos;
        General::TRecordEditMode modo;
        bool enRegistro;
        bool abre;
        bool avisa;
    };
    // The glass was stamped by SUPER, so ANA with 83 and 85 may not modify it and is told so;
    // adding 86 lets her in. Adding a glass needs no current record, but showing one does.
    const Caso casos[] = {
        {"todo", QStringLiteral("SUPER"), QString(), General::rem_Edit, true, true, false},
        {"añadir sin registro", QStringLiteral("ANA"), Permisos({83, 84}), General::rem_Add, false, true, false},
        {"modificar lo de otro sin el 86", QStringLiteral("ANA"), Permisos({83, 85}), General::rem_Edit, true,
         false, true},
        {"modificar lo de otro con el 86", QStringLiteral("ANA"), Permisos({83, 85, 86}), General::rem_Edit, true,
         true, false},
        {"mostrar sin el 88", QStringLiteral("ANA"), Permisos({83, 85, 86}), General::rem_Show, true, false, true},
        {"mostrar sin registro", QStringLiteral("SUPER"), QString(), General::rem_Show, false, false, false},
    };
    for (const Caso& caso : casos) {
        c.Entra(caso.usuario, caso.permisos);
        if (caso.enRegistro)
            ASSERT_TRUE(Busca(data().Vidrios, Demo::kVidrioCamara, 13));
        else
            data().Vidrios.Go(0);
        mostrada = 0;
        // Messages pile up in the reporter, so they are emptied before each case is compared with
        // its own list.
        d.Reporter->messages.clear();
        EXPECT_EQ(Fichero_Edit::AbrirConGuardas(vidrios, caso.modo, muestra), caso.abre) << caso.nombre;
        EXPECT_EQ(mostrada, caso.abre ? 1 : 0) << caso.nombre;
        EXPECT_EQ(d.Reporter->messages, caso.avisa ? QStringList{sinPermiso} : QStringList()) << caso.nombre;
    }
    // Before the start-up has ended, or with the table in edit: nothing.
    c.Entra(QStringLiteral("SUPER"), QString());
    ASSERT_TRUE(Busca(data().Vidrios, Demo::kVidrioCamara, 13));
    Global::ProgramaIniciado = false;
    EXPECT_FALSE(Fichero_Edit::AbrirConGuardas(vidrios, General::rem_Show, muestra));
    Global::ProgramaIniciado = true;
    data().Vidrios.Edit();
    EXPECT_FALSE(Fichero_Edit::AbrirConGuardas(vidrios, General::rem_Show, muestra));
    data().Vidrios.Cancel();
    // The last case of the loop left the counter at 0 without opening, so this covers just the two
    // calls above.
    EXPECT_EQ(mostrada, 0);
    EXPECT_TRUE(d.Reporter->messages.isEmpty());
}

namespace {

// A browse of a master's own class: one more label, its own F2.
class TBrowsePropio : public TFichero_Form {
public:
    // The object name lets the test recognise that this class was created rather than the plain
    // browse.
    TBrowsePropio(const TMaestro& m, QWidget* parent) : TFichero_Form(m, parent) { setObjectName("Propio"); }
    // Counts F2 and then passes every button on to the base class, so the pattern's own handling
    // of the grid's buttons still takes place.
    void Grid_OnButton(int Boton, bool& DefProc) override
    {
        if (Boton == mdgb_UserF2)
            ++F2;
        TFichero_Form::Grid_OnButton(Boton, DefProc);
    }
    int F2 = 0;
};

} // namespace

TEST_F(Browse, AMasterMayBrowseInAFormOfItsOwnClass)
{
    TMaestro m = Maestro_Basico(Global::fm_Cajones);
    // Starts at -1 to tell a script that never ran from a form that received no F2, which would
    // give 0.
    int f2 = -1;
    // The pattern calls this to build the form in place of its own. The rest of the master is an
    // unchanged copy, so the title is still the drawers' one.
    m.CreaBrowse = [](const TMaestro& maestro, QWidget* parent) -> TFichero_Form* {
        return new TBrowsePropio(maestro, parent);
    };
    QString nombre, titulo;
    d.Then([&](TForm& f) {
        nombre = f.objectName();
        titulo = test::Find<QLabel>(f, "LabTitulo")->text();
        QTest::keyClick(test::Find<TMyDbGrid>(f, "Grid"), Qt::Key_F2);
        // The cast holds because CreaBrowse above returns a TBrowsePropio. The count is read here,
        // inside the script, while the form is known to exist.
        f2 = static_cast<TBrowsePropio&>(f).F2;
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero::Abrir(m, General::tem_Edit));
    EXPECT_EQ(nombre, QStringLiteral("Propio"));
    EXPECT_TRUE(titulo.startsWith(QStringLiteral("Fichero de cajones"))) << titulo.toStdString();
    EXPECT_EQ(f2, 1);
    // Its modes and open right are the pattern's.
    EXPECT_FALSE(Fichero::Abrir(m, General::tem_Show));
    // ANA is granted 96 but not the right to open, so she is refused. Runs stays at 1, which shows
    // that neither refused call got as far as running the form.
    c.Entra(QStringLiteral("ANA"), Permisos({96}));
    EXPECT_FALSE(Fichero::Abrir(m, General::tem_Edit));
    EXPECT_EQ(d.Runner->Runs, 1);
}
