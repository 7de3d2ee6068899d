// The menu: visibility over permissions as a table, groups from their
// children, the dispatcher, and the window built from the table.
#include "ShellTestSupport.h"
#include "shell/Main.h"
#include "shell/Label3D.h"
#include "documents/Global_Configuracion.h"
#include "shell/Shell_Hooks.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Diario.h"
#include "store/Global_Lookups.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QMenu>
#include <QSet>
#include <gtest/gtest.h>

using namespace talvex;

namespace {

// Turns a set of permission numbers into the menu's visibility table. With super on, the
// permission test says yes to every number and the flag goes along too, so a test can tell an
// entry opened by permission from one reserved for the superuser.
QHash<QString, bool> Visibilidad(const QSet<int>& permisos, bool super = false)
{
    return Main::Menu_Visibilidad([&](int n) { return super || permisos.contains(n); }, super);
}

// Keeps the names the table marks visible, in the order of nombres, so the result compares
// directly with a list written in that order. A name the table does not hold reads as false and
// counts as hidden.
QStringList Visibles(const QHash<QString, bool>& v, const QStringList& nombres)
{
    QStringList r;
    for (const QString& n : nombres)
        if (v.value(n))
            r << n;
    return r;
}

// Visibles reports in this order, so the expected lists below must follow it as well.
const QStringList kGrupos = {"Menu_Diarios",     "Menu_Ficheros",     "Menu_Fic_Materiales", "Menu_Listados",
                             "Menu_Lis_Diarios", "Menu_Lis_Ficheros", "Menu_LisFic_Materiales", "Menu_Opciones",
                             "Menu_Utilidades",  "Menu_Ayuda"};

} // namespace

// Each row grants at most one permission and lists the whole set of groups it brings up. With 186,
// Menu_LisFic_Materiales shows together with Menu_Lis_Ficheros and Menu_Listados, while
// Menu_Ficheros stays hidden; 184 stops at Menu_Lis_Ficheros.
TEST(Menu, GroupsFollowTheEntriesThatCountForThem)
{
    const struct {
        QSet<int> Permisos;
        bool Super;
        QStringList Grupos;
    } casos[] = {
        {{}, false, {"Menu_Diarios", "Menu_Opciones", "Menu_Ayuda"}},
        // Series sit in Materiales, which shows for them: a granted entry is
        // always reachable.
        {{143}, false, {"Menu_Diarios", "Menu_Ficheros", "Menu_Fic_Materiales", "Menu_Opciones", "Menu_Ayuda"}},
        {{35}, false, {"Menu_Diarios", "Menu_Ficheros", "Menu_Fic_Materiales", "Menu_Opciones", "Menu_Ayuda"}},
        {{186}, false,
         {"Menu_Diarios", "Menu_Listados", "Menu_Lis_Ficheros", "Menu_LisFic_Materiales", "Menu_Opciones",
          "Menu_Ayuda"}},
        {{191}, false,
         {"Menu_Diarios", "Menu_Listados", "Menu_Lis_Ficheros", "Menu_LisFic_Materiales", "Menu_Opciones",
          "Menu_Ayuda"}},
        {{184}, false, {"Menu_Diarios", "Menu_Listados", "Menu_Lis_Ficheros", "Menu_Opciones", "Menu_Ayuda"}},
        {{178}, false,
         {"Menu_Diarios", "Menu_Listados", "Menu_Lis_Ficheros", "Menu_LisFic_Materiales", "Menu_Opciones",
          "Menu_Ayuda"}},
        {{252}, false, {"Menu_Diarios", "Menu_Listados", "Menu_Lis_Diarios", "Menu_Opciones", "Menu_Ayuda"}},
        {{208}, false, {"Menu_Diarios", "Menu_Opciones", "Menu_Utilidades", "Menu_Ayuda"}},
        // The superuser sees Usuarios, so Ficheros, with no permission at all.
        {{}, true, kGrupos},
    };
    // A failure prints the permission of its row, or -1 for a row with none: the first row and the
    // superuser's.
    for (const auto& caso : casos)
        EXPECT_EQ(Visibles(Visibilidad(caso.Permisos, caso.Super), kGrupos), caso.Grupos)
            << (caso.Permisos.isEmpty() ? -1 : *caso.Permisos.begin());
}

TEST(Menu, FixedEntriesIgnorePermissions)
{
    const QStringList fijas = {"Menu_Dia_Salir", "Menu_Opc_Usuario", "Menu_Ayu_Acercade", "Menu_Ayu_UltimosCambios"};
    const QStringList nunca = {"Menu_Fic_Idiomas", "Menu_Fic_Paises", "Menu_Uti_ImportarGestion", "Menu_Ayu_Ayuda"};
    QSet<int> todos;
    for (int i = 0; i < 256; ++i)
        todos.insert(i);
    // The two extremes: an ordinary user holding all numbers from 0 to 255, and the superuser with
    // an empty set.
    for (bool super : {false, true}) {
        const auto v = Visibilidad(super ? QSet<int>{} : todos, super);
        EXPECT_EQ(Visibles(v, fijas), fijas);
        EXPECT_TRUE(Visibles(v, nunca).isEmpty());
        // Holding all 256 permissions does not bring this entry up; only the superuser flag does.
        EXPECT_EQ(v.value("Menu_Fic_Usuarios"), super);
    }
    const auto v = Visibilidad({1, 83, 203});
    EXPECT_EQ(Visibles(v, {"Menu_Dia_Presupuestos", "Menu_Dia_Pedidos", "Menu_Fic_Vidrios", "Menu_Fic_VidriosFam",
                           "Menu_Opc_Clave", "Menu_Opc_Programa"}),
              (QStringList{"Menu_Dia_Presupuestos", "Menu_Fic_Vidrios", "Menu_Fic_VidriosFam", "Menu_Opc_Clave"}));
}

TEST(Menu, TableIsConsistent)
{
    QSet<QString> nombres;
    // The group names go in first, so that the loop over the entries can check both that the group
    // exists and that no entry takes a group's name.
    for (const Main::TMenuGrupo& g : Main::Grupos())
        nombres.insert(QLatin1String(g.Nombre));
    for (const Main::TMenuEntrada& e : Main::Entradas()) {
        EXPECT_TRUE(nombres.contains(QLatin1String(e.Grupo))) << e.Nombre;
        // Tested before the insert below, so it also catches a second entry with the same name.
        EXPECT_FALSE(nombres.contains(QLatin1String(e.Nombre))) << e.Nombre;
        nombres.insert(QLatin1String(e.Nombre));
        if (e.Visible == Main::mv_Permiso) {
            EXPECT_TRUE(e.Permiso >= 0 && e.Permiso < 256) << e.Nombre;
        }
    }
    // Runs once the entries are in, because a group may count an entry or another group, and
    // either name has to be known by now.
    for (const Main::TMenuGrupo& g : Main::Grupos())
        for (const QString& n : g.Cuentan)
            EXPECT_TRUE(nombres.contains(n)) << g.Nombre << " counts " << n.toStdString();
}

TEST(Menu, DispatcherIgnoresEverythingButSalirBeforeTheStart)
{
    test::DialogScope dialogos;
    // The about box would open: before the start nothing runs.
    EXPECT_FALSE(Main::MainMenu_Accion(QStringLiteral("Menu_Ayu_Acercade"), false));
    // The runner counts the forms shown, so zero proves that the refused entry did not open its
    // box; the return value alone would not.
    EXPECT_EQ(dialogos.Runner->Runs, 0);
    EXPECT_TRUE(Main::MainMenu_Accion(QStringLiteral("Menu_Dia_Salir"), false));
    // An entry whose form the program lacks does nothing, even started.
    EXPECT_FALSE(Main::MainMenu_Accion(QStringLiteral("Menu_Ayu_Ayuda"), true));
    EXPECT_FALSE(Main::MainMenu_Accion(QStringLiteral("Menu_Desconocido"), true));
}

TEST(Menu, MainWindowBuildsTheTreeAndDisablesWhatIsNotThere)
{
    shelltest::Carpeta c;
    TMainForm w(*c.data);
    QMenu* ficheros = w.Grupo(QStringLiteral("Menu_Ficheros"));
    ASSERT_NE(ficheros, nullptr);
    // An action that opens a submenu is listed by its menu's name, so groups and plain entries
    // compare in one sequence; Menu_Fic_Materiales in second place is such a group.
    QStringList orden;
    for (QAction* a : ficheros->actions())
        orden << (a->menu() ? a->menu()->objectName() : a->objectName());
    EXPECT_EQ(orden.mid(0, 3), (QStringList{"Menu_Fic_Estructuras", "Menu_Fic_Materiales", "Menu_Fic_Clientes"}));
    // Enabled and visible are separate: this part checks what can be opened, the part after the
    // session starts checks what the user gets to see.
    EXPECT_FALSE(w.Accion(QStringLiteral("Menu_Ayu_Ayuda"))->isEnabled());
    for (const char* n : {"Menu_Dia_Presupuestos", "Menu_Dia_Facturas", "Menu_Fic_Estructuras", "Menu_Fic_Usuarios", "Menu_Fic_Cajones",
                          "Menu_Fic_Acabados", "Menu_Fic_Reagrupamientos", "Menu_Fic_Paneles", "Menu_Fic_Barrotillos",
                          "Menu_Fic_Series", "Menu_Fic_Subutilizaciones", "Menu_Fic_Clientes", "Menu_Fic_Proveedores",
                          "Menu_Fic_FormasPago", "Menu_Fic_TiposIva", "Menu_Opc_Usuario", "Menu_Opc_Clave",
                          "Menu_Ayu_Acercade", "Menu_Dia_Salir", "Menu_LisDia_Presupuestos", "Menu_LisDia_Facturas",
                          "Menu_LisFic_Series", "Menu_LisFic_Clientes", "Menu_LisFic_Proveedores", "Menu_LisFic_Usuarios",
                          "Menu_LisFic_Conceptos", "Menu_LisFic_Operarios"})
        EXPECT_TRUE(w.Accion(QLatin1String(n))->isEnabled()) << n;
    // Articles, concepts and operators.
    for (const char* n : {"Menu_Fic_Accesorios", "Menu_Fic_Libres", "Menu_Fic_Conceptos", "Menu_Fic_Operarios"})
        EXPECT_TRUE(w.Accion(QLatin1String(n))->isEnabled()) << n;

    // The permission text is read by position, counted from zero: 143 times N and then S grants
    // number 143 and nothing before it.
    Global::Sesion_Inicia(QStringLiteral("ANA"), QString(), QString(143, QLatin1Char('N')) + QLatin1Char('S'));
    w.Menu_AplicaPermisos();
    // The group is asked through its menuAction, because a QMenu itself is visible only while it
    // is popped up.
    EXPECT_TRUE(w.Grupo(QStringLiteral("Menu_Ficheros"))->menuAction()->isVisible());
    // Right 143 alone: the series entry and the materials group it sits in
    // are shown, so that it can be reached.
    EXPECT_TRUE(w.Grupo(QStringLiteral("Menu_Fic_Materiales"))->menuAction()->isVisible());
    EXPECT_TRUE(w.Accion(QStringLiteral("Menu_Fic_Series"))->isVisible());
    EXPECT_FALSE(w.Accion(QStringLiteral("Menu_Fic_Paneles"))->isVisible());
    EXPECT_FALSE(w.Accion(QStringLiteral("Menu_Fic_Usuarios"))->isVisible());
    EXPECT_FALSE(w.Grupo(QStringLiteral("Menu_Utilidades"))->menuAction()->isVisible());
}

TEST(Menu, EveryChooserOpensABrowseOnceTheShellHasStarted)
{
    // The slots are emptied first, so that a function left by an earlier test cannot pass for one
    // that InstallMaestros puts in.
    for (int i = 0; i < Global::fm_Cuantos; ++i)
        Global::SetAbrirFichero(Global::TFicheroMaestro(i), {});
    Shell::InstallMaestros();
    for (int i = 0; i < Global::fm_Cuantos; ++i)
        EXPECT_TRUE(bool(Global::AbrirFichero(Global::TFicheroMaestro(i)))) << i;
    for (int i = 0; i < Global::fm_Cuantos; ++i)
        Global::SetAbrirFichero(Global::TFicheroMaestro(i), {});
    // The line editor reaches the journal's dialogs through the installed hook.
    EXPECT_TRUE(DiarioPresupuestos_Edit_LineaEstructura::SetDialogosDiario(nullptr) != nullptr);
}

// The company's name, as long as its field holds, never makes the main window
// wider than the screen: it wraps onto a second line inside the window.
TEST(Menu, ALongCompanyNameWrapsInsideTheScreen)
{
    shelltest::Carpeta c;
    TMainForm w(*c.data);
    const QRect pantalla = QApplication::primaryScreen()->availableGeometry();
    const QString antes = Global::Configuracion_Programa.EmpNombre;
    for (const QString& nombre : {QStringLiteral("CARPINTERÍA METÁLICA HERMANOS GARCÍA S.L"),
                                  QStringLiteral("WWWWWWWWWW WWWWWWWWWW WWWWWWWWWW WWWWWWW")}) {
        SCOPED_TRACE(nombre.toStdString());
        ASSERT_EQ(nombre.size(), 40);
        Global::Configuracion_Programa.EmpNombre = nombre;
        w.Empresa_Muestra();
        w.resize(pantalla.width(), pantalla.height());
        w.show();
        // Showing and resizing post events that settle the layout, so the sizes are measured only
        // after these have run.
        QApplication::processEvents();
        EXPECT_LE(w.minimumSizeHint().width(), pantalla.width());
        EXPECT_LE(w.width(), pantalla.width());
        EXPECT_EQ(w.LabEmpresa->text(), nombre);
        // The whole name is drawn within the label.
        const QRect dentro = w.LabEmpresa->contentsRect();
        // Measures the name again with word wrap in the label's own area; too many lines, or a
        // word too wide, give a rectangle larger than that area.
        const QRect texto = QFontMetrics(w.LabEmpresa->font()).boundingRect(dentro, Qt::AlignCenter | Qt::TextWordWrap, nombre);
        EXPECT_LE(texto.width(), dentro.width());
        EXPECT_LE(texto.height(), dentro.height());
    }
    Global::Configuracion_Programa.EmpNombre = antes;
}
