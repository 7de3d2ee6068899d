// The tree models of the accessory rules, the related-profile rules and the
// junction points, driven through QAbstractItemModelTester and the editing
// commands; and the matching points of a coupling point.
#include "CatalogoTestSupport.h"
#include "catalogue/perfiles/Datos_Perfil_ArbolAccesorios.h"
#include "catalogue/perfiles/Datos_Perfil_ArbolPerfiles.h"
#include "catalogue/perfiles/Datos_Perfil_ArbolPuntos.h"
#include "catalogue/perfiles/Datos_Perfil_Encuentros.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace catalogotest;
namespace DP = talvex::Datos_Perfil;
using General::TRecordEditDeleteMode;

namespace {

class ArbolesTest : public ::testing::Test {
protected:
    ModeloTemporal Modelo;
};

// The editor's callback: records each call and answers as told.
template <class Item> struct Editor {
    std::vector<TRecordEditDeleteMode> Modos;
    bool Respuesta = true;
    std::function<void(Item&)> Cambia;
    std::function<bool(TRecordEditDeleteMode, Item&)> Callback()
    {
        return [this](TRecordEditDeleteMode m, Item& p) {
            Modos.push_back(m);
            if (Cambia && Respuesta)
                Cambia(p);
            return Respuesta;
        };
    }
};

QString texto(const QAbstractItemModel& m, const QModelIndex& i, int col = 0)
{
    return m.data(i.siblingAtColumn(col)).toString();
}

TDatos_Perfil_Accesorios_Item lineaAcc(TDatosPerfil_Utilizacion uso, const QString& sub, const QString& acc)
{
    auto a = Accesorio(QString(), acc);
    a.Utilizacion = uso;
    a.Subutilizacion = sub;
    return a;
}

} // namespace

TEST_F(ArbolesTest, AccessoryTree)
{
    TDatos_Perfil_Accesorios v;
    v.SetPerfil(QStringLiteral("A"));
    ASSERT_EQ(v.UpdateItem(lineaAcc(dpuPriHoja, QString(), QStringLiteral("ESC"))), 0);
    ASSERT_GE(v.UpdateItem(lineaAcc(dpuPriHoja, QString(), QStringLiteral("ESC"))), 0);
    ASSERT_GE(v.UpdateItem(lineaAcc(dpuPriHoja, QString(), QStringLiteral("CIE"))), 0);
    ASSERT_GE(v.UpdateItem(lineaAcc(dpuPriCerco, QString(), QStringLiteral("TOR"))), 0);
    ASSERT_GE(v.UpdateItem(lineaAcc(dpuPriHoja, QStringLiteral("H1"), QStringLiteral("BIS"))), 0);

    TDatos_Perfil_Accesorios_Arbol m(&v);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Bound: the first node is shown selected, no line is.
    EXPECT_EQ(m.TreeViewSelectedItem(), -1);
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_EQ(texto(m, m.index(0, 0)), DatosPerfil_Utilizacion_Texto(dpuPriCerco, 0));
    EXPECT_EQ(texto(m, m.index(2, 0)), DatosPerfil_Utilizacion_Texto(dpuPriHoja, 0) + QStringLiteral(" (H1)"));
    const QModelIndex hoja = m.index(1, 0);
    ASSERT_EQ(m.rowCount(hoja), 3);
    EXPECT_EQ(texto(m, m.index(0, 0, hoja), 1), QStringLiteral("CIE"));
    EXPECT_EQ(m.data(m.index(0, 0, hoja), TArbolPerfilModelo::RolPrimeraDeGrupo).toBool(), true);
    EXPECT_EQ(m.data(m.index(1, 0, hoja), TArbolPerfilModelo::RolPrimeraDeGrupo).toBool(), false);
    EXPECT_EQ(m.data(m.index(1, 0, hoja), TArbolPerfilModelo::RolTextoLinea).toString(),
              Datos_Perfil_Textos::Une(Datos_Perfil_Accesorios::ColumnasTexto(*v.Items(v.IndexOfItem(
                  dpuPriHoja, QString(), dpatVarios, QString(), QStringLiteral("ESC"), 0)))));
    EXPECT_EQ(m.data(m.index(0, 0), TArbolPerfilModelo::RolImagen).toInt(), dpuPriCerco + 1);
    EXPECT_EQ(m.data(m.index(0, 0, hoja), TArbolPerfilModelo::RolImagen).toInt(), 17);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal, TArbolPerfilModelo::RolAnchoW).toInt(), 20);
    EXPECT_EQ(m.headerData(14, Qt::Horizontal, TArbolPerfilModelo::RolAnchoW).toInt(), 12);

    Editor<TDatos_Perfil_Accesorios_Item> ed;
    std::vector<int> seleccion;
    m.TreeViewOnEdit = ed.Callback();
    m.SetTreeViewOnChangeSel([&](int n) { seleccion.push_back(n); });
    EXPECT_EQ(seleccion, std::vector<int>{-1});

    // A use with no group yet: the group goes in its sorted place (Guia < Cerco < Hoja).
    ed.Cambia = [](auto& p) {
        p.Utilizacion = dpuPriGuia;
        p.Accesorio = QStringLiteral("NUEVO");
        p.Linea = 77; // not used: the next free number is
    };
    m.SetSeleccion(QModelIndex());
    EXPECT_TRUE(m.Tecla(Qt::Key_Insert, Qt::NoModifier));
    ASSERT_EQ(m.rowCount(), 4);
    EXPECT_EQ(texto(m, m.index(0, 0)), DatosPerfil_Utilizacion_Texto(dpuPriGuia, 0));
    const int nuevo = v.IndexOfItem(dpuPriGuia, QString(), dpatVarios, QString(), QStringLiteral("NUEVO"), 0);
    ASSERT_GE(nuevo, 0);
    EXPECT_EQ(m.TreeViewSelectedItem(), nuevo);
    EXPECT_EQ(seleccion.back(), nuevo);

    // Editing only the quantity keeps the number.
    auto nodoDe = [&](const QString& acc, int linea) {
        const int i = v.IndexOfItem(dpuPriHoja, QString(), dpatVarios, QString(), acc, linea);
        return m.IndexOf(m.ItemToChild(i, 1));
    };
    m.SetSeleccion(nodoDe(QStringLiteral("ESC"), 0));
    ed.Cambia = [](auto& p) { p.Unidades = 7; };
    EXPECT_TRUE(m.Tecla(Qt::Key_Return, Qt::NoModifier));
    const int esc0 = v.IndexOfItem(dpuPriHoja, QString(), dpatVarios, QString(), QStringLiteral("ESC"), 0);
    ASSERT_GE(esc0, 0);
    EXPECT_EQ(v.Items(esc0)->Unidades, 7);
    EXPECT_EQ(texto(m, nodoDe(QStringLiteral("ESC"), 0), 2), QStringLiteral("7"));
    EXPECT_EQ(m.TreeViewSelectedItem(), esc0);

    // A quantity the view refuses changes nothing.
    ed.Cambia = [](auto& p) { p.Factor = 0.5; }; // with Unidades 7
    m.DoOperationEdit();
    EXPECT_EQ(v.Items(esc0)->Factor, 0);

    // Changing the accessory: the next free number of the new group, the old line gone.
    m.SetSeleccion(nodoDe(QStringLiteral("CIE"), 0));
    ed.Cambia = [](auto& p) { p.Accesorio = QStringLiteral("ESC"); };
    m.DoOperationEdit();
    EXPECT_EQ(v.IndexOfItem(dpuPriHoja, QString(), dpatVarios, QString(), QStringLiteral("CIE"), 0), -1);
    const int esc2 = v.IndexOfItem(dpuPriHoja, QString(), dpatVarios, QString(), QStringLiteral("ESC"), 2);
    ASSERT_GE(esc2, 0);
    EXPECT_EQ(m.TreeViewSelectedItem(), esc2);
    EXPECT_EQ(m.rowCount(m.index(2, 0)), 3);
    EXPECT_EQ(texto(m, m.index(2, 0, m.index(2, 0)), 1), QStringLiteral("ESC"));

    // Deleting the only line of a group removes the group; a "no" changes nothing.
    m.SetSeleccion(m.index(0, 0, m.index(1, 0)));
    ASSERT_EQ(texto(m, m.index(0, 0, m.index(1, 0)), 1), QStringLiteral("TOR"));
    ed.Respuesta = false;
    EXPECT_TRUE(m.Tecla(Qt::Key_Delete, Qt::NoModifier));
    EXPECT_EQ(m.rowCount(), 4);
    ed.Respuesta = true;
    m.DoOperationDelete();
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(v.IndexOfFirstItem(dpuPriCerco, QString()), -1);
    EXPECT_EQ(ed.Modos.back(), General::redm_Delete);

    // Show mode: Insert, Delete and Enter do nothing; space and double click show.
    QSignalSpy color(&m, &TArbolPerfilModelo::ColorCambiado);
    m.SetTreeViewReadOnly(true);
    EXPECT_EQ(color.count(), 1);
    EXPECT_NE(m.Color(), QColor(Qt::white));
    m.SetSeleccion(nodoDe(QStringLiteral("ESC"), 1));
    const size_t llamadas = ed.Modos.size();
    const int lineas = v.ItemsCount();
    for (int tecla : {int(Qt::Key_Insert), int(Qt::Key_Delete), int(Qt::Key_Return)})
        m.Tecla(tecla, Qt::NoModifier);
    EXPECT_EQ(ed.Modos.size(), llamadas);
    EXPECT_EQ(v.ItemsCount(), lineas);
    m.Tecla(Qt::Key_Space, Qt::NoModifier);
    m.DobleClic();
    ASSERT_EQ(ed.Modos.size(), llamadas + 2);
    EXPECT_EQ(ed.Modos.back(), General::redm_Show);
    // Keys with Ctrl are left to the tree; Esc asks to close.
    EXPECT_FALSE(m.Tecla(Qt::Key_Space, Qt::ControlModifier));
    QSignalSpy cierre(&m, &TArbolPerfilModelo::CierrePedido);
    EXPECT_TRUE(m.Tecla(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_EQ(cierre.count(), 1);

    // A load rebuilds the nodes through the view's hook and selects the first node.
    TDatos_Perfiles_Accesorios set;
    ASSERT_TRUE(v.SaveToFullset(&set));
    QSignalSpy pedida(&m, &TArbolPerfilModelo::SeleccionPedida);
    ASSERT_TRUE(v.LoadFromFullset(&set));
    EXPECT_EQ(m.rowCount(), 3);
    ASSERT_GE(pedida.count(), 1);
    EXPECT_EQ(pedida.last().at(0).value<QModelIndex>(), m.index(0, 0));
    v.Clear();
    EXPECT_EQ(m.rowCount(), 0);
}

TEST_F(ArbolesTest, AccessoryAddTakesTheSelectionOrTheFirstUse)
{
    TDatos_Perfil_Accesorios v;
    v.SetPerfil(QStringLiteral("A"));
    ASSERT_GE(v.UpdateItem(lineaAcc(dpuPriHoja, QStringLiteral("H1"), QStringLiteral("ESC"))), 0);
    TDatos_Perfil_Accesorios_Arbol m(&v);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    TDatos_Perfil_Accesorios_Item visto;
    m.TreeViewOnEdit = [&](TRecordEditDeleteMode, TDatos_Perfil_Accesorios_Item& p) {
        visto = p;
        return false;
    };
    // Nothing selected and no use: the defaults.
    m.DoOperationAdd();
    EXPECT_EQ(visto.Utilizacion, dpuPriPrecerco);
    EXPECT_EQ(visto.Tipo, dpatVarios);
    EXPECT_EQ(visto.Linea, -1);
    EXPECT_EQ(visto.Perfil, QStringLiteral("A"));
    // The profile's first use.
    DP::DatosPerfilUtilizaciones->SetPerfil(QStringLiteral("A"));
    ASSERT_GE(DP::DatosPerfilUtilizaciones->ItemAdd(dpuPriCerco, QStringLiteral("C2"), dpgNinguno, dptaNormal,
                                                    dpusaIndiferente, dpuslIndiferente, dpuc_Indiferente),
              0);
    m.DoOperationAdd();
    EXPECT_EQ(visto.Utilizacion, dpuPriCerco);
    EXPECT_EQ(visto.Subutilizacion, QStringLiteral("C2"));
    // The selected group.
    m.SetSeleccion(m.index(0, 0));
    m.DoOperationAdd();
    EXPECT_EQ(visto.Utilizacion, dpuPriHoja);
    EXPECT_EQ(visto.Subutilizacion, QStringLiteral("H1"));
    EXPECT_TRUE(visto.Accesorio.isEmpty());
    // The selected line: all its fields.
    m.SetSeleccion(m.index(0, 0, m.index(0, 0)));
    m.DoOperationAdd();
    EXPECT_EQ(visto.Accesorio, QStringLiteral("ESC"));
    EXPECT_EQ(visto.Unidades, 2);
    EXPECT_EQ(v.ItemsCount(), 1);
}

// The editor may hand the codes back padded: a conditions-only edit keeps
// the line's number.
TEST_F(ArbolesTest, AccessoryEditWithPaddedCodesKeepsTheLine)
{
    TDatos_Perfil_Accesorios v;
    v.SetPerfil(QStringLiteral("A"));
    ASSERT_EQ(v.UpdateItem(lineaAcc(dpuPriHoja, QStringLiteral("H1"), QStringLiteral("ESC"))), 0);
    TDatos_Perfil_Accesorios_Arbol m(&v);
    Editor<TDatos_Perfil_Accesorios_Item> ed;
    m.TreeViewOnEdit = ed.Callback();
    m.SetSeleccion(m.index(0, 0, m.index(0, 0)));
    ed.Cambia = [](auto& p) {
        p.Subutilizacion = QStringLiteral(" H1 ");
        p.Accesorio = QStringLiteral("ESC   ");
        p.SiLado = dpaslSuperior;
    };
    m.DoOperationEdit();
    ASSERT_EQ(v.ItemsCount(), 1);
    EXPECT_EQ(v.Items(0)->Linea, 0);
    EXPECT_EQ(v.Items(0)->SiLado, dpaslSuperior);
    EXPECT_EQ(m.TreeViewSelectedItem(), 0);
}

TEST_F(ArbolesTest, RelatedProfileTree)
{
    TDatos_Perfil_Perfiles v;
    v.SetPerfil(QStringLiteral("A"));
    for (const char* asociado : {"T1", "T1", "T2"})
        ASSERT_GE(v.UpdateItem(Relacion(QString(), QString::fromLatin1(asociado))), 0);
    TDatos_Perfil_Perfiles_Arbol m(&v);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(m.rowCount(), 1);
    const QModelIndex g = m.index(0, 0);
    ASSERT_EQ(m.rowCount(g), 3);
    EXPECT_EQ(m.columnCount(g), 10);
    // The rules of a group are ruled apart; the first is not.
    EXPECT_TRUE(m.data(m.index(0, 0, g), TArbolPerfilModelo::RolPrimeraDeGrupo).toBool());
    EXPECT_FALSE(m.data(m.index(2, 0, g), TArbolPerfilModelo::RolPrimeraDeGrupo).toBool());
    EXPECT_EQ(m.data(m.index(1, 0, g), TArbolPerfilModelo::RolTextoLinea).toString(),
              Datos_Perfil_Textos::Une(PerfilPerfil_Textos(*v.Items(1))));
    EXPECT_EQ(m.data(m.index(1, 0, g), TArbolPerfilModelo::RolFondoSeleccion).value<QColor>(), QColor(0, 0, 255));
    EXPECT_EQ(m.data(g, TArbolPerfilModelo::RolFondoSeleccion).value<QColor>(), QColor(176, 170, 255));

    Editor<TDatos_Perfil_Perfiles_Item> ed;
    m.TreeViewOnEdit = ed.Callback();
    // Only the conditions: the line stays.
    m.SetSeleccion(m.index(1, 0, g));
    ed.Cambia = [](auto& p) { p.SiCorte = dppsc4545; };
    m.DoOperationEdit();
    const int t1l1 = v.IndexOfItem(dpuPriHoja, QString(), QStringLiteral("T1"), dpuSecTapajuntas, QString(), 1);
    ASSERT_GE(t1l1, 0);
    EXPECT_EQ(v.Items(t1l1)->SiCorte, dppsc4545);
    EXPECT_EQ(texto(m, m.index(1, 0, g), 3), DatosPerfilPerfil_SiCorte_Texto(dppsc4545, -1));
    // A new associated sub-use: a new line in the new group, the old rule gone.
    ed.Cambia = [](auto& p) { p.PerfilAsociadoSub = QStringLiteral("X"); };
    m.DoOperationEdit();
    EXPECT_EQ(v.IndexOfItem(dpuPriHoja, QString(), QStringLiteral("T1"), dpuSecTapajuntas, QString(), 1), -1);
    const int movida = v.IndexOfItem(dpuPriHoja, QString(), QStringLiteral("T1"), dpuSecTapajuntas,
                                     QStringLiteral("X"), 0);
    ASSERT_GE(movida, 0);
    EXPECT_EQ(v.Items(movida)->SiCorte, dppsc4545);
    EXPECT_EQ(m.TreeViewSelectedItem(), movida);
    ASSERT_EQ(m.rowCount(g), 3);
    // Node order follows the rules' order.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m.data(m.index(i, 0, g), TArbolPerfilModelo::RolTextoLinea).toString(),
                  Datos_Perfil_Textos::Une(PerfilPerfil_Textos(*v.Items(i))));
    // Two adds of the same associated profile: lines 0 and 1 of that group; after
    // deleting line 0 the next is 2.
    m.SetSeleccion(QModelIndex());
    ed.Cambia = [](auto& p) {
        p.Subutilizacion = QStringLiteral("S");
        p.PerfilAsociadoCod = QStringLiteral("Z");
    };
    m.DoOperationAdd();
    m.SetSeleccion(QModelIndex());
    m.DoOperationAdd();
    auto linea = [&](int l) {
        return v.IndexOfItem(dpuPriPrecerco, QStringLiteral("S"), QStringLiteral("Z"), dpuPriPrecerco, QString(), l);
    };
    EXPECT_GE(linea(0), 0);
    EXPECT_GE(linea(1), 0);
    EXPECT_EQ(m.rowCount(), 2); // the defaults' use, Precerco, sorts first
    m.SetSeleccion(m.IndexOf(m.ItemToChild(linea(0), 1)));
    m.DoOperationDelete();
    m.SetSeleccion(QModelIndex());
    m.DoOperationAdd();
    EXPECT_GE(linea(2), 0);
    EXPECT_EQ(m.rowCount(m.index(0, 0)), 2);
}

// The editor may hand the codes back with blanks around them, as typed in
// their boxes: the rule keeps its line when only its conditions change.
TEST_F(ArbolesTest, RelatedProfileEditWithPaddedCodesKeepsTheLine)
{
    TDatos_Perfil_Perfiles v;
    v.SetPerfil(QStringLiteral("A"));
    auto r = Relacion(QString(), QStringLiteral("T"));
    r.Subutilizacion = QStringLiteral("S");
    r.PerfilAsociadoSub = QStringLiteral("X");
    ASSERT_EQ(v.UpdateItem(r), 0);
    TDatos_Perfil_Perfiles_Arbol m(&v);
    Editor<TDatos_Perfil_Perfiles_Item> ed;
    m.TreeViewOnEdit = ed.Callback();
    m.SetSeleccion(m.index(0, 0, m.index(0, 0)));
    ed.Cambia = [](auto& p) {
        p.Subutilizacion = QStringLiteral(" S ");
        p.PerfilAsociadoCod = QStringLiteral("T   ");
        p.PerfilAsociadoSub = QStringLiteral(" X");
        p.SiCorte = dppsc4545;
    };
    m.DoOperationEdit();
    ASSERT_EQ(v.ItemsCount(), 1);
    EXPECT_EQ(v.Items(0)->Linea, 0);
    EXPECT_EQ(v.Items(0)->SiCorte, dppsc4545);
    EXPECT_EQ(m.TreeViewSelectedItem(), 0);
}

TEST_F(ArbolesTest, PointTree)
{
    TDatos_Perfil_Puntos v;
    v.SetPerfil(QStringLiteral("A"));
    auto punto = [](TDatosPerfilPunto_Caso caso, double x) { return Punto(QString(), caso, x); };
    ASSERT_TRUE(v.UpdateItem(punto(dptcAcoplaPerfil, 10)));
    ASSERT_TRUE(v.UpdateItem(punto(dptcAcoplaPerfil, 20)));
    ASSERT_TRUE(v.UpdateItem(punto(dptcVano, 5)));
    auto otroGrupo = punto(dptcAcoplaPerfil, 30);
    otroGrupo.OtroUtilizacion = dpuPriCerco; // same case, another case group
    ASSERT_TRUE(v.UpdateItem(otroGrupo));
    auto h1 = punto(dptcVano, 1);
    h1.Subutilizacion = QStringLiteral("H1");
    ASSERT_TRUE(v.UpdateItem(h1));

    TDatos_Perfil_Puntos_Arbol m(&v);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(m.rowCount(), 2);
    const QModelIndex cerco = m.index(0, 0);
    ASSERT_EQ(m.rowCount(cerco), 2);
    const QModelIndex acopla = m.index(0, 0, cerco);
    EXPECT_EQ(texto(m, acopla), QStringLiteral("Acoplamiento con perfiles"));
    EXPECT_EQ(m.data(acopla, TArbolPerfilModelo::RolImagen).toInt(), dptcAcoplaPerfil + 16);
    ASSERT_EQ(m.rowCount(acopla), 3);
    EXPECT_EQ(m.data(m.index(0, 0, acopla), TArbolPerfilModelo::RolNivel).toInt(), 2);
    EXPECT_EQ(m.data(m.index(0, 0, acopla), TArbolPerfilModelo::RolImagen).toInt(), dpuPriCerco + 1);

    Editor<TDatos_Perfil_Puntos_Item> ed;
    m.TreeViewOnEdit = ed.Callback();

    // Marking marks the case group (other use Hoja), not the other case group; again unmarks.
    auto indice = [&](double x, TDatosPerfilPunto_Caso caso = dptcAcoplaPerfil) {
        for (int i = 0; i < v.ItemsCount(); ++i)
            if (v.Items(i)->X == x && v.Items(i)->Caso == caso)
                return i;
        return -1;
    };
    auto nodo = [&](double x, TDatosPerfilPunto_Caso caso = dptcAcoplaPerfil) {
        return m.IndexOf(m.ItemToChild(indice(x, caso), 2));
    };
    m.SetSeleccion(nodo(10));
    EXPECT_TRUE(m.Tecla(Qt::Key_Asterisk, Qt::NoModifier));
    EXPECT_TRUE(v.Items(indice(10))->Marked);
    EXPECT_TRUE(v.Items(indice(20))->Marked);
    EXPECT_FALSE(v.Items(indice(30))->Marked);
    EXPECT_FALSE(v.Items(indice(5, dptcVano))->Marked);
    EXPECT_EQ(m.data(nodo(20), Qt::ForegroundRole).value<QColor>(), QColor(128, 0, 128));
    EXPECT_EQ(m.TreeViewSelectedItem(), indice(10));
    m.DoOperationMark();
    EXPECT_FALSE(v.Items(indice(10))->Marked);
    EXPECT_FALSE(v.Items(indice(20))->Marked);
    EXPECT_EQ(ed.Modos.size(), 0u); // marking needs no callback
    // "*" typed with Shift, as most keyboards give it, or from the keypad.
    EXPECT_TRUE(m.Tecla(Qt::Key_Asterisk, Qt::ShiftModifier));
    EXPECT_TRUE(v.Items(indice(10))->Marked);
    EXPECT_TRUE(m.Tecla(Qt::Key_Asterisk, Qt::KeypadModifier));
    EXPECT_FALSE(v.Items(indice(10))->Marked);
    EXPECT_FALSE(m.Tecla(Qt::Key_Asterisk, Qt::ControlModifier));
    EXPECT_FALSE(v.Items(indice(10))->Marked);

    // Only the others change: same node, same place.
    const QModelIndex antes = nodo(20);
    m.SetSeleccion(antes);
    ed.Cambia = [](auto& p) {
        p.OtrosTodos = false;
        p.OtrosCodigos = QStringList{QStringLiteral("B")};
    };
    m.DoOperationEdit();
    EXPECT_EQ(nodo(20), antes);
    EXPECT_EQ(v.Items(indice(20))->OtrosCodigos, QStringList{QStringLiteral("B")});
    EXPECT_TRUE(texto(m, antes, 3).contains(QStringLiteral("[B]")));
    // Column 4 of a point with no other article is red.
    ed.Cambia = [](auto& p) { p.OtrosCodigos.clear(); };
    m.DoOperationEdit();
    EXPECT_EQ(m.data(nodo(20), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(m.data(nodo(20).siblingAtColumn(3), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    // X changes: the node moves to the new X's place.
    ed.Cambia = [](auto& p) { p.X = 5; };
    m.DoOperationEdit();
    EXPECT_EQ(indice(20), -1);
    ASSERT_GE(indice(5), 0);
    EXPECT_EQ(nodo(5).row() + 1, nodo(10).row()); // other use Hoja, X 5 before X 10
    EXPECT_EQ(m.TreeViewSelectedItem(), indice(5));

    // Added at coordinates clicked on the drawing, under the selected case.
    m.SetSeleccion(m.index(1, 0, cerco)); // the opening case node
    ed.Cambia = nullptr;
    m.DoOperationAdd(true, 42.5, 7);
    const int clic = indice(42.5, dptcVano);
    ASSERT_GE(clic, 0);
    EXPECT_EQ(v.Items(clic)->Y, 0); // this case keeps no Y
    EXPECT_EQ(m.rowCount(m.index(1, 0, cerco)), 2);

    // An add onto an existing key replaces its others instead of merging them.
    auto conCodigos = punto(dptcAcoplaPerfil, 10);
    conCodigos.OtrosCodigos = QStringList{QStringLiteral("OLD")};
    ASSERT_TRUE(v.UpdateItem(conCodigos));
    m.UpdateChildsAndTree();
    m.SetSeleccion(nodo(10));
    ed.Cambia = [](auto& p) { p.OtrosCodigos = QStringList{QStringLiteral("NEW")}; };
    m.DoOperationAdd();
    EXPECT_EQ(v.Items(indice(10))->OtrosCodigos, QStringList{QStringLiteral("NEW")});

    // Deleting the last point of a case removes the case, and the group with its last case.
    const QModelIndex grupoH1 = m.index(1, 0);
    ASSERT_EQ(texto(m, grupoH1), DatosPerfil_Utilizacion_Texto(dpuPriCerco, 0) + QStringLiteral(" (H1)"));
    m.SetSeleccion(m.index(0, 0, m.index(0, 0, grupoH1)));
    ed.Cambia = nullptr;
    m.DoOperationDelete();
    EXPECT_EQ(m.rowCount(), 1);
    EXPECT_EQ(v.IndexOfFirstItem(dpuPriCerco, QStringLiteral("H1")), -1);

    // Show mode: no add, delete, edit or mark; show still works.
    m.SetTreeViewReadOnly(true);
    m.SetSeleccion(nodo(10));
    const int puntos = v.ItemsCount();
    const size_t llamadas = ed.Modos.size();
    for (int tecla : {int(Qt::Key_Insert), int(Qt::Key_Delete), int(Qt::Key_Return), int(Qt::Key_Asterisk)})
        EXPECT_TRUE(m.Tecla(tecla, Qt::NoModifier));
    EXPECT_EQ(v.ItemsCount(), puntos);
    EXPECT_FALSE(v.Items(indice(10))->Marked);
    EXPECT_EQ(ed.Modos.size(), llamadas);
    m.Tecla(Qt::Key_Space, Qt::NoModifier);
    EXPECT_EQ(ed.Modos.back(), General::redm_Show);
}

TEST_F(ArbolesTest, MatchingPointsListEachOtherProfileOnce)
{
    for (const QString& p : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        ASSERT_TRUE(DP::DatosPerfilesBasicos->UpdateItem(Basico(p)));
    // A couples, in its frame use, with sashes; B has two sash points that couple
    // with frames; C's sash point does not accept A.
    auto a = Punto(QStringLiteral("A"), dptcAcoplaPerfil, 12.5);
    a.OtrosTodos = true;
    ASSERT_TRUE(DP::DatosPerfilesPuntos->UpdateItem(a));
    for (double x : {1.0, 2.0}) {
        auto b = Punto(QStringLiteral("B"), dptcAcoplaPerfil, x);
        b.Utilizacion = dpuPriHoja;
        b.OtroUtilizacion = dpuPriCerco;
        b.OtrosTodos = true;
        ASSERT_TRUE(DP::DatosPerfilesPuntos->UpdateItem(b));
    }
    auto c = Punto(QStringLiteral("C"), dptcAcoplaPerfil, 3);
    c.Utilizacion = dpuPriHoja;
    c.OtroUtilizacion = dpuPriCerco;
    c.OtrosCodigos = QStringList{QStringLiteral("Z")};
    ASSERT_TRUE(DP::DatosPerfilesPuntos->UpdateItem(c));

    TDatos_Perfil_Puntos v;
    v.SetPerfil(QStringLiteral("A"));
    ASSERT_TRUE(v.LoadFromFullset(DP::DatosPerfilesPuntos));
    TDatos_Perfil_Puntos_Arbol m(&v);
    TDatos_Perfil_Encuentros e;
    QAbstractItemModelTester tester(&e, QAbstractItemModelTester::FailureReportingMode::Fatal);
    std::vector<int> seleccion;
    e.ListOnChangeSel = [&](int n) { seleccion.push_back(n); };
    m.GetEncuentros(0, &e);
    ASSERT_EQ(e.ItemsCount(), 1);
    EXPECT_EQ(e.Items(0)->Perfil, QStringLiteral("B"));
    EXPECT_EQ(e.Items(0)->X, 1.0);
    EXPECT_EQ(e.Items(0)->W, 50);
    EXPECT_EQ(e.Items(0)->H, 70.5);
    EXPECT_EQ(e.data(e.index(0)).toString(), QStringLiteral("B"));
    EXPECT_EQ(e.PuntosSubsetItem(), 0);
    EXPECT_EQ(seleccion, std::vector<int>{0});

    // Space twice: B's code in, then out of the point's codes.
    EXPECT_TRUE(e.AlternaCodigo(false));
    EXPECT_EQ(v.Items(0)->OtrosCodigos, QStringList{QStringLiteral("B")});
    EXPECT_TRUE(m.data(m.IndexOf(m.ItemToChild(0, 2)).siblingAtColumn(3)).toString().contains(QStringLiteral("[B]")));
    // "All" with a named code: the named line green and bold.
    EXPECT_EQ(e.data(e.index(0), Qt::ForegroundRole).value<QColor>(), QColor(170, 255, 170));
    EXPECT_TRUE(e.data(e.index(0), Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(e.AlternaCodigo(false));
    EXPECT_TRUE(v.Items(0)->OtrosCodigos.isEmpty());
    EXPECT_FALSE(e.AlternaCodigo(true)); // read-only: not the list's key

    // A point that does not exist empties the list and keeps the point.
    m.GetEncuentros(99, &e);
    EXPECT_EQ(e.ItemsCount(), 0);
    EXPECT_EQ(e.PuntosSubsetItem(), 0);
    EXPECT_EQ(seleccion.back(), -1);
    // A point of another case matches nothing.
    ASSERT_TRUE(v.UpdateItem(Punto(QString(), dptcVano, 1)));
    m.UpdateChildsAndTree();
    const int vano = v.IndexOfFirstItem(dpuPriCerco, QString()) + 1;
    ASSERT_EQ(v.Items(vano)->Caso, dptcVano);
    m.GetEncuentros(vano, &e);
    EXPECT_EQ(e.ItemsCount(), 0);
}

// The paste replaces whole case groups of the point view, then rebuilds the tree.
TEST_F(ArbolesTest, CaseGroupRunsOfThePointView)
{
    TDatos_Perfil_Puntos v;
    v.SetPerfil(QStringLiteral("A"));
    auto punto = [](double x, TDatosPerfil_Utilizacion otro, bool si, const QString& cual) {
        auto p = Punto(QString(), dptcAcoplaPerfil, x);
        p.OtroUtilizacion = otro;
        p.OtroSubutilizacionSi = si;
        p.OtroSubutilizacionCual = cual;
        return p;
    };
    ASSERT_TRUE(v.UpdateItem(Punto(QString(), dptcVano, 1)));
    ASSERT_TRUE(v.UpdateItem(punto(1, dpuPriHoja, false, QString())));
    ASSERT_TRUE(v.UpdateItem(punto(2, dpuPriHoja, true, QStringLiteral("H1"))));
    ASSERT_TRUE(v.UpdateItem(punto(3, dpuPriHoja, true, QStringLiteral("H1"))));
    ASSERT_TRUE(v.UpdateItem(punto(4, dpuPriHoja, true, QStringLiteral("H2"))));
    ASSERT_EQ(v.ItemsCount(), 5);
    TDatos_Perfil_Puntos_Arbol m(&v);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);

    const int h1 = v.IndexOfFirstItem(dpuPriCerco, QStringLiteral(" "), dptcAcoplaPerfil, dpuPriHoja, true,
                                      QStringLiteral("H1 "));
    ASSERT_GE(h1, 0);
    EXPECT_EQ(v.Items(h1)->X, 2);
    EXPECT_EQ(v.IndexOfFirstItem(dpuPriCerco, QString(), dptcAcoplaPerfil, dpuPriHoja, false, QString()), 0);
    EXPECT_EQ(v.IndexOfFirstItem(dpuPriCerco, QString(), dptcAcoplaPerfil, dpuPriCerco, false, QString()), -1);
    EXPECT_EQ(v.IndexOfFirstItem(dpuPriCerco, QString(), dptcVano, dpuUnknow, false, QString()), 4);

    // Marking follows the case group too.
    m.SetSeleccion(m.IndexOf(m.ItemToChild(h1, 2)));
    m.DoOperationMark();
    std::vector<bool> marcas;
    for (int i = 0; i < v.ItemsCount(); ++i)
        marcas.push_back(v.Items(i)->Marked);
    EXPECT_EQ(marcas, (std::vector<bool>{false, true, true, false, false}));

    EXPECT_TRUE(v.DeleteItems(dpuPriCerco, QString(), dptcAcoplaPerfil, dpuPriHoja, true, QStringLiteral("H1")));
    EXPECT_FALSE(v.DeleteItems(dpuPriCerco, QString(), dptcAcoplaPerfil, dpuPriHoja, true, QStringLiteral("H1")));
    ASSERT_EQ(v.ItemsCount(), 3);
    EXPECT_EQ(v.Items(1)->X, 4);
    m.UpdateChildsAndTree();
    EXPECT_EQ(m.rowCount(m.index(0, 0, m.index(0, 0))), 2);
}
