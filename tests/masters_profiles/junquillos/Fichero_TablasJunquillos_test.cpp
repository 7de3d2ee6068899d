// The glazing-bead tables, as a user meets them on the demo folder: shown,
// never written; the record form shows its own copy of the blob, one grid per
// list, and each line in its row dialog.
//
// The demo's TJ-PR60 (Demo_Catalogo.cpp): rebate 40 mm with 4 of fixed
// gasket, outer gasket 2, silicone 4; inner gasket JUN-INT of 2 mm; straight
// clip-on bead PR60-J ("Junquillo recto 20") of 8 mm; only the kind
// "Rectos clipar 0/90 (horizontales largos)" offered.  Its elements, by hand:
// 40 − 4 = 36 left; with rubber 36 − (2 + 2) − 8 = 24 mm of glass, with
// silicone 36 − 4 − 8 = 24 mm.  So two elements, rubber ("G", with JUN-INT)
// then silicone ("S", no gasket), both PR60-J for 24 mm.
#include "../MastersProfilesTestSupport.h"
#include "catalogue/junquillos/Junquillos_Texto.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "catalogue/Inicio_Catalogo.h"
#include "controls/grids/MyDbGrid.h"
#include "controls/inputs/MyButton.h"
#include "demo/Demo_Codigos.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Operaciones.h"
#include "masters_profiles/MastersProfiles.h"
#include "masters_profiles/junquillos/Fichero_TablasJunquillos.h"
#include "masters_profiles/junquillos/Junquillos_Reglas.h"
#include "platform/base/Exceptions.h"

#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace talvex;
using namespace masterstest;

namespace {

struct TablasJunquillos : ::testing::Test {
    Carpeta c;
    test::DialogScope d;
    TablasJunquillos()
    {
        MastersProfiles::Instala();
        Global::CargarModelosCatalogo();
    }
    ~TablasJunquillos() override { Global::DescargarModelosCatalogo(); }
    TData& data() { return *c.data; }
    static TMyDrawGrid* Grid(TForm& f, const char* n) { return test::Find<TMyDrawGrid>(f, n); }
    static void Pulsa(TForm& f, const char* boton)
    {
        QWidget* b = test::Find<QWidget>(f, boton);
        ASSERT_NE(b, nullptr) << boton;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    static void Pagina(TForm& f, const char* nombre)
    {
        auto* p = test::Find<QTabWidget>(f, "Paginas");
        p->setCurrentWidget(test::Find<QWidget>(f, nombre));
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(TablasJunquillos, TheElementsOfTJPR60AreWhatTheTableCalculates)
{
    // The catalogue's own calculation over the stored blob.
    ASSERT_TRUE(Busca(data().Tabjunqu, Demo::kTablaJunquillosPR, 13));
    TDatos_TablaJunquillos calculada;
    ASSERT_TRUE(calculada.LoadFrom_BlobField(data().Tabjunqu.FieldByName(QStringLiteral("DATOS"))));
    calculada.Items_Calc();
    ASSERT_EQ(calculada.Items.size(), 2u);
    const QStringList antes = Volcado(data().Tabjunqu);

    QString titulo, codigo, nombre, usuario, cuando, tituloElemento;
    QStringList elementos, juntas, rectos;
    bool elementoSoloLectura = false, guardarElemento = true, guardar = true, calcular = true;
    QString tipoElemento, selladoElemento, junquilloElemento, nombreJunquillo, junta;
    d.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Tablas de junquillos"));
        // The table opens by code: TJ-CR70, then TJ-PR60.
        Pulsa(f, "Button_Next");
        usuario = test::Find<QLabel>(f, "PanelUltUsuario")->text();
        cuando = test::Find<QLabel>(f, "PanelUltCuando")->text();
        Captura(f, "TablasJunquillos");
        Pulsa(f, "Button_Show");
        QTest::keyClick(test::Find<TMyDbGrid>(f, "Grid"), Qt::Key_Escape);
    });
    d.Then([&](TForm& f) {
        titulo = f.windowTitle();
        codigo = test::Find<QLineEdit>(f, "Datos_EdCodigo")->text();
        nombre = test::Find<QLineEdit>(f, "Datos_EdNombre")->text();
        guardar = test::Find<QWidget>(f, "Datos_ButtonSave")->isEnabled();
        calcular = test::Find<QWidget>(f, "Datos_ButtonCalc")->isEnabled();
        juntas = Celdas(Grid(f, "JuntasInteriores_Grid"));
        Captura(f, "TablasJunquillos_Edit_Parametros");
        Pagina(f, "PaginaJunquillos1");
        rectos = Celdas(Grid(f, "RectosDeClipar_Grid"));
        Pagina(f, "PaginaElementos");
        TMyDrawGrid* g = Grid(f, "Elementos_Grid");
        elementos = Celdas(g);
        Captura(f, "TablasJunquillos_Edit_Elementos");
        g->setFocus();
        g->SetLineSelected(0);
        Pulsa(f, "Elementos_Button_Show");
        Pulsa(f, "Datos_ButtonExit");
    });
    d.Then([&](TForm& f) {
        tituloElemento = f.windowTitle();
        tipoElemento = test::Find<TMyComboBox>(f, "EdtTipoJunquillo")->currentText();
        selladoElemento = test::Find<TMyComboBox>(f, "EdtTipoSellado")->currentText();
        junquilloElemento = test::Find<QLineEdit>(f, "EdtJunquillo1")->text();
        nombreJunquillo = test::Find<QLabel>(f, "PanJunquillo1")->text();
        junta = test::Find<QLabel>(f, "PanJuntaInterna")->text();
        elementoSoloLectura = SoloLectura(f.findChildren<QWidget*>());
        guardarElemento = test::Find<QWidget>(f, "Button_Save")->isEnabled();
        EXPECT_EQ(QApplication::focusWidget(), test::Find<QWidget>(f, "Button_Exit"));
        Captura(f, "TablasJunquillos_Edit_EditElemento");
        Pulsa(f, "Button_Exit");
    });
    EXPECT_FALSE(Fichero_TablasJunquillos::Abrir(General::tem_Edit));
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    EXPECT_EQ(d.Runner->Runs, 3);
    // The catalogue's stamp: SUPER on 1 December 2026 at 9:00.
    EXPECT_EQ(usuario, QStringLiteral(" SUPER"));
    EXPECT_EQ(cuando, QStringLiteral(" 01/12/2026 09:00:00"));

    EXPECT_EQ(titulo, QStringLiteral("Mostrando tabla de junquillos"));
    EXPECT_EQ(codigo, Demo::kTablaJunquillosPR);
    EXPECT_EQ(nombre, QStringLiteral("Junquillos PR60"));
    EXPECT_FALSE(guardar);
    EXPECT_FALSE(calcular);
    EXPECT_EQ(juntas, QStringList{"2|JUN-INT|Junta interior de acristalamiento"});
    EXPECT_EQ(rectos, QStringList{"8|PR60-J|Junquillo recto 20"});
    EXPECT_EQ(elementos, (QStringList{"RectoClip 90 HLa|G|24|PR60-J|JUN-INT||Junquillo recto 20",
                                      "RectoClip 90 HLa|S|24|PR60-J|||Junquillo recto 20"}));
    // Kinds, sealing and joined codes as the catalogue's calculation gives them.
    for (size_t i = 0; i < calculada.Items.size(); ++i) {
        const TDatos_TablaJunquillos_Item& e = calculada.Items[i];
        const QStringList c = elementos.value(int(i)).split(QLatin1Char('|'));
        EXPECT_EQ(c.value(0), Datos::DatosEstructura_JunquillosExt_Texto(e.TipoJunquillo, 16));
        EXPECT_EQ(c.value(1), Datos::DatosEstructura_Sellado_Texto(e.TipoSellado, 1));
        EXPECT_EQ(c.value(2), QString::number(e.Espesor));
        EXPECT_EQ(c.value(3), Datos::Junquillos_Une(e.Junquillo1, e.Junquillo2, e.TipoJunquillo));
        EXPECT_EQ(c.value(4), e.JuntaInterna);
    }

    EXPECT_EQ(tituloElemento, QStringLiteral("Mostrando elemento de una tabla de junquillos"));
    EXPECT_EQ(tipoElemento, QStringLiteral("Rectos clipar 0/90 (horizontales largos)"));
    EXPECT_EQ(selladoElemento, QStringLiteral("Goma"));
    EXPECT_EQ(junquilloElemento, Demo::kJunquilloPR);
    EXPECT_EQ(nombreJunquillo, QStringLiteral("Junquillo recto 20"));
    EXPECT_EQ(junta, QStringLiteral("Junta interior de acristalamiento"));
    EXPECT_TRUE(elementoSoloLectura);
    EXPECT_FALSE(guardarElemento);
    EXPECT_EQ(Volcado(data().Tabjunqu), antes);
}

TEST_F(TablasJunquillos, EveryRightStillAddsEditsDeletesNothing)
{
    const QStringList antes = Volcado(data().Tabjunqu);
    QStringList habilitados, hints;
    int runsDentro = -1;
    d.Then([&](TForm& f) {
        for (const char* b : {"Button_Add", "Button_Edit", "Button_Delete", "Button_Show", "Button_Order",
                              "Button_UserF3", "Button_UserF4"})
            if (test::Find<QToolButton>(f, b)->isEnabled())
                habilitados << QLatin1String(b);
        for (const char* b : {"Button_UserF3", "Button_UserF4"})
            hints << test::Find<QToolButton>(f, b)->toolTip();
        TMyDbGrid* g = test::Find<TMyDbGrid>(f, "Grid");
        const int antesRuns = d.Runner->Runs;
        for (int tecla : {int(Qt::Key_Insert), int(Qt::Key_Delete), int(Qt::Key_F3), int(Qt::Key_F4)})
            QTest::keyClick(g, Qt::Key(tecla));
        runsDentro = d.Runner->Runs - antesRuns;
        QTest::keyClick(g, Qt::Key_Escape);
    });
    EXPECT_FALSE(Fichero_TablasJunquillos::Abrir(General::tem_Edit));
    EXPECT_EQ(habilitados, (QStringList{"Button_Show", "Button_Order"}));
    // Copy and change of code are on the bar, off, with their hints as the program has them.
    EXPECT_EQ(hints, (QStringList{"Pulse para copiar el registro (<F3>)", "Pulse para renombrar el resistro (<F4>)"}));
    EXPECT_EQ(runsDentro, 0);

    // The routines refuse by themselves, silently, before any form.
    ASSERT_TRUE(Busca(data().Tabjunqu, Demo::kTablaJunquillosPR, 13));
    const int runs = d.Runner->Runs;
    EXPECT_FALSE(Fichero_TablasJunquillos_Edit::Abrir(General::rem_Edit));
    EXPECT_FALSE(Fichero_TablasJunquillos_Edit::Abrir(General::rem_Add));
    EXPECT_THROW(Maestro_Borrar(Maestro_TablasJunquillos()), talvex::EAbort);
    EXPECT_EQ(d.Runner->Runs, runs);
    EXPECT_TRUE(d.Reporter->messages.isEmpty());
    EXPECT_EQ(Volcado(data().Tabjunqu), antes);

    // By code: a blank or unknown code shows nothing; without right 34, the message.
    EXPECT_FALSE(Fichero_TablasJunquillos_Edit::AbrirCodigo(QStringLiteral("  ")));
    EXPECT_FALSE(Fichero_TablasJunquillos_Edit::AbrirCodigo(QStringLiteral("TJ-NADA")));
    EXPECT_EQ(d.Runner->Runs, runs);
    c.Entra(QStringLiteral("ANA"), Permisos({29}));
    bool mostrar = true;
    d.Then([&](TForm& f) {
        mostrar = test::Find<QToolButton>(f, "Button_Show")->isEnabled();
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_TablasJunquillos::Abrir(General::tem_Edit));
    EXPECT_FALSE(mostrar);
    EXPECT_FALSE(Fichero_TablasJunquillos_Edit::AbrirCodigo(Demo::kTablaJunquillosPR));
    EXPECT_EQ(d.Reporter->messages, QStringList{"No tiene permiso para la operación."});
}

TEST_F(TablasJunquillos, AReducerTableWrittenByTheCatalogueJoinsItsBeadsWithAPlus)
{
    // Reducers only: 30 mm rebate, no fixed gasket, silicone 2 mm; the
    // reducer PR60-J + PR60-TJ takes 6 mm, so 30 − 2 − 6 = 22 mm of glass;
    // PR60-I alone takes 4 mm: 24 mm.  No inner gasket: no rubber elements.
    TDatos_TablaJunquillos t;
    t.Codigo = QStringLiteral("TJ-RED");
    t.Nombre = QStringLiteral("Reductores");
    t.TiposDisponibles[Datos::dejeReductor] = true;
    t.EspacioTotal = 30;
    t.EspacioSilicona = 2;
    t.Esquinero = QStringLiteral("NOACCESORIO");
    ASSERT_GE(t.JunquillosReductores_Add(6, Demo::kJunquilloPR, Demo::kTapajuntasPR), 0);
    ASSERT_GE(t.JunquillosReductores_Add(4, Demo::kInversoraPR, QString()), 0);
    ASSERT_TRUE(t.Items_Calc().isEmpty());
    t.SaveTo_Database(true);
    data().TabjunquAUX.Refresh();

    QStringList reductores, elementos;
    QString esquinero, espacioTotal, espacioFija, codigo2, nombre2, tituloReductor;
    bool tipo9 = false, tipo1 = true, enterAbre = true;
    d.Then([&](TForm& f) {
        esquinero = test::Find<QLabel>(f, "Esquinero_PanEsquinero")->text();
        espacioTotal = test::Find<QLineEdit>(f, "Espacios_EdTotal")->text();
        espacioFija = test::Find<QLineEdit>(f, "Espacios_EdJuntaFija")->text();
        tipo9 = test::Find<TMyCheckBox>(f, "Disponibles_Tipo9")->Checked();
        tipo1 = test::Find<TMyCheckBox>(f, "Disponibles_Tipo1")->Checked();
        Pagina(f, "PaginaJunquillos2");
        TMyDrawGrid* g = Grid(f, "Reductores_Grid");
        reductores = Celdas(g);
        elementos = Celdas(Grid(f, "Elementos_Grid"));
        // The second reducer, reached with Last, shown with the space bar
        // (Enter asks for Edit, which these grids do not offer).
        g->setFocus();
        Pulsa(f, "Reductores_Button_Last");
        const int abiertas = d.Runner->Runs;
        QTest::keyClick(g, Qt::Key_Return);
        enterAbre = d.Runner->Runs != abiertas;
        QTest::keyClick(g, Qt::Key_Space);
        Pulsa(f, "Datos_ButtonExit");
    });
    d.Then([&](TForm& f) {
        tituloReductor = f.windowTitle();
        codigo2 = test::Find<QLineEdit>(f, "EdtCodigo2")->text();
        nombre2 = test::Find<QLabel>(f, "PanCodigo2")->text();
        Captura(f, "TablasJunquillos_Edit_EditJunquilloReduct");
        Pulsa(f, "Button_Exit");
    });
    EXPECT_FALSE(Fichero_TablasJunquillos_Edit::AbrirCodigo(QStringLiteral("TJ-RED")));
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    // Spaces with one decimal, empty for 0; a corner piece that is no accessory has no name.
    EXPECT_EQ(espacioTotal, QStringLiteral("30,0"));
    EXPECT_EQ(espacioFija, QString());
    EXPECT_EQ(esquinero, QString());
    EXPECT_TRUE(tipo9);
    EXPECT_FALSE(tipo1);
    EXPECT_FALSE(enterAbre);
    EXPECT_EQ(reductores, (QStringList{"4|PR60-I|Inversora PR60", "6|PR60-J  + PR60-TJ|Junquillo recto 20  + Tapajuntas 40"}));
    // Elements in the stored table's order: kind, sealing, glass.
    EXPECT_EQ(elementos, (QStringList{"Reductor|S|22|PR60-J  + PR60-TJ|||Junquillo recto 20  + Tapajuntas 40",
                                      "Reductor|S|24|PR60-I|||Inversora PR60"}));
    EXPECT_EQ(tituloReductor, QStringLiteral("Mostrando junquillo reductor de una tabla de junquillos"));
    EXPECT_EQ(codigo2, Demo::kTapajuntasPR);
    EXPECT_EQ(nombre2, QStringLiteral("Tapajuntas 40"));
}

TEST_F(TablasJunquillos, ADamagedBlobShowsAnEmptyTableWithoutAMessage)
{
    // TJ-PR60's blob cut in half, its lists' counts still there: the reader
    // stops, the table is empty, and no count of the blob reaches a grid.
    ASSERT_TRUE(Busca(data().Tabjunqu, Demo::kTablaJunquillosPR, 13));
    QByteArray bytes = data().Tabjunqu.FieldByName(QStringLiteral("DATOS"))->AsBytes();
    data().Tabjunqu.Append();
    data().Tabjunqu.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("TJ-ROTA"));
    data().Tabjunqu.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("Tabla rota"));
    data().Tabjunqu.FieldByName(QStringLiteral("DATOS"))->SetAsBytes(bytes.left(bytes.size() / 2) + QByteArray(4, '\xff'));
    data().Tabjunqu.Post();
    data().TabjunquAUX.Refresh();

    QString codigo = QStringLiteral("?"), nombre = QStringLiteral("?"), total = QStringLiteral("?");
    std::vector<int> lineas;
    int runsShow = -1;
    d.Then([&](TForm& f) {
        codigo = test::Find<QLineEdit>(f, "Datos_EdCodigo")->text();
        nombre = test::Find<QLineEdit>(f, "Datos_EdNombre")->text();
        total = test::Find<QLineEdit>(f, "Espacios_EdTotal")->text();
        for (const char* g : {"JuntasInteriores_Grid", "RectosDeClipar_Grid", "CurvosDeClipar_Grid",
                              "CurvosDeGrapa_Grid", "Reductores_Grid", "Elementos_Grid"})
            lineas.push_back(Grid(f, g)->LinesCount());
        // Show on an empty list does nothing.
        const int antes = d.Runner->Runs;
        Pulsa(f, "JuntasInteriores_Button_Show");
        runsShow = d.Runner->Runs - antes;
        Pulsa(f, "Datos_ButtonExit");
    });
    EXPECT_FALSE(Fichero_TablasJunquillos_Edit::AbrirCodigo(QStringLiteral("TJ-ROTA")));
    // The record's own fields are in the browse; the form shows the blob's, here none.
    EXPECT_EQ(Campo(data().Tabjunqu, "NOMBRE"), QStringLiteral("Tabla rota"));
    EXPECT_EQ(codigo, QString());
    EXPECT_EQ(nombre, QString());
    EXPECT_EQ(total, QString());
    EXPECT_EQ(lineas, std::vector<int>(6, 0));
    EXPECT_EQ(runsShow, 0);
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
}

TEST_F(TablasJunquillos, RowDialogsRefuseWhatIsNotALineOfTheirList)
{
    ASSERT_TRUE(Busca(data().Tabjunqu, Demo::kTablaJunquillosPR, 13));
    TDatos_TablaJunquillos t;
    ASSERT_TRUE(t.LoadFrom_BlobField(data().Tabjunqu.FieldByName(QStringLiteral("DATOS"))));
    using TAbre = bool (*)(General::TRecordEditMode, TDatos_TablaJunquillos*, int&);
    struct Caso {
        const char* nombre;
        TAbre abre;
        General::TRecordEditMode modo;
        bool nula;
        int linea;
    };
    // TJ-PR60: one inner gasket, one straight bead, no curved ones, no reducers, two elements.
    const Caso casos[] = {
        {"junta tras la lista", &Fichero_TablasJunquillos_Edit_EditJuntaInterna::Abrir, General::rem_Show, false, 1},
        {"junta sin tabla", &Fichero_TablasJunquillos_Edit_EditJuntaInterna::Abrir, General::rem_Show, true, 0},
        {"recto negativo", &Fichero_TablasJunquillos_Edit_EditJunquilloRecCli::Abrir, General::rem_Show, false, -1},
        {"curvo de clipar vacío", &Fichero_TablasJunquillos_Edit_EditJunquilloCurCli::Abrir, General::rem_Show, false, 0},
        {"curvo de grapa vacío", &Fichero_TablasJunquillos_Edit_EditJunquilloCurGra::Abrir, General::rem_Edit, false, 0},
        {"reductor vacío", &Fichero_TablasJunquillos_Edit_EditJunquilloReduct::Abrir, General::rem_Show, false, 0},
        {"elemento tras la lista", &Fichero_TablasJunquillos_Edit_EditElemento::Abrir, General::rem_Show, false, 2},
        {"elemento a modificar", &Fichero_TablasJunquillos_Edit_EditElemento::Abrir, General::rem_Edit, false, 0},
        {"elemento a añadir", &Fichero_TablasJunquillos_Edit_EditElemento::Abrir, General::rem_Add, false, 0},
    };
    for (const Caso& k : casos) {
        int linea = k.linea;
        EXPECT_FALSE(k.abre(k.modo, k.nula ? nullptr : &t, linea)) << k.nombre;
        EXPECT_EQ(linea, k.linea) << k.nombre;
    }
    EXPECT_EQ(d.Runner->Runs, 0);

    // A line of the list opens; shown only, it ends False with the line as it was.
    QString espacio, nombre;
    d.Then([&](TForm& f) {
        espacio = test::Find<QLineEdit>(f, "EdtEspesor")->text();
        nombre = test::Find<QLabel>(f, "PanCodigo")->text();
        EXPECT_EQ(test::Find<QLineEdit>(f, "EdtTabla")->text(), Demo::kTablaJunquillosPR);
        EXPECT_EQ(test::Find<QLabel>(f, "PanTabla")->text(), QStringLiteral("Junquillos PR60"));
        f.SetModalResult(mrCancel);
    });
    int linea = 0;
    EXPECT_FALSE(Fichero_TablasJunquillos_Edit_EditJuntaInterna::Abrir(General::rem_Show, &t, linea));
    EXPECT_EQ(linea, 0);
    EXPECT_EQ(espacio, QStringLiteral("2,0"));
    EXPECT_EQ(nombre, QStringLiteral("Junta interior de acristalamiento"));
}

// The list dialogs take an edit or add mode at their entry, but the tables
// are never written: the line shows read-only with Save off, and the dialog
// never ends saying it stored the line.  Before, Save was on and the dialog
// ended True with nothing changed.
TEST_F(TablasJunquillos, ListDialogsAskedToEditOrAddOnlyShow)
{
    ASSERT_TRUE(Busca(data().Tabjunqu, Demo::kTablaJunquillosPR, 13));
    TDatos_TablaJunquillos t;
    ASSERT_TRUE(t.LoadFrom_BlobField(data().Tabjunqu.FieldByName(QStringLiteral("DATOS"))));
    using TAbre = bool (*)(General::TRecordEditMode, TDatos_TablaJunquillos*, int&);
    struct Caso {
        const char* nombre;
        TAbre abre;
        General::TRecordEditMode modo;
        int linea;
    };
    const Caso casos[] = {
        {"junta a modificar", &Fichero_TablasJunquillos_Edit_EditJuntaInterna::Abrir, General::rem_Edit, 0},
        {"recto a añadir", &Fichero_TablasJunquillos_Edit_EditJunquilloRecCli::Abrir, General::rem_Add, 1},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        bool soloLectura = false, guardar = true;
        d.Then([&](TForm& f) {
            soloLectura = SoloLectura(f.findChildren<QWidget*>());
            guardar = test::Find<QWidget>(f, "Button_Save")->isEnabled();
            Pulsa(f, "Button_Save");
            if (f.ModalResult() == mrNone)
                QTest::keyClick(&f, Qt::Key_Return);   // Enter presses Exit
        });
        int linea = k.linea;
        EXPECT_FALSE(k.abre(k.modo, &t, linea));
        EXPECT_EQ(linea, k.linea);
        EXPECT_TRUE(soloLectura);
        EXPECT_FALSE(guardar);
        EXPECT_FALSE(d.Runner->StillOpenAfterScript);
    }
    EXPECT_EQ(d.Runner->Runs, 2);
}
