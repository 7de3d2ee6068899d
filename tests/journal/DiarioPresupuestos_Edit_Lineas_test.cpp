// The document editor's lines driven as a user would on the demo folder: a
// quote for customer 000000003 added from the browser, two structure lines
// added through the structure line editor (each loaded from the catalogue),
// "Calcular" checked against the figures derived below, saved and shown
// again; the chain hooks of an edited order; copy line and the description.
//
// Figures (the demo catalogue's prices and the configuration's conditions as
// derived for the demo check's quote in tests/printouts/offers/OfertaCliente_Demo_test.cpp,
// which holds the cut lists): profiles 10 % + 5 % off, accessories 10 % or
// 8 %, glass 12 %; labour at 22 and 24 an hour; trim 8 % of each line's
// profile cost, spread over it; 30 % profit on every cost; VAT 21 %.
//   V2H-PR60 1200 x 1200 x 1: profiles 99,290808; accessories 38,2408;
//     glass 33,111936; labour 1,5 x 22 + 1 x 24 = 57.
//   COR2H-CR70 1600 x 1200 x 2, each: profiles 113,58504; accessories
//     32,09136; glass 46,455552; labour 1,2 x 22 + 24 = 50,4.
// Each category cost of a line (its units' together) is kept as its column
// keeps it, 3 decimals, and the trim is 8 % of the profiles so kept:
//   line 1: profiles 99,291, accessories 38,241, glass 33,112, labour 57,
//     trim 0,08 x 99,291 = 7,94328; cost 235,58728, amount x 1,30 =
//     306,263464 (306,263);
//   line 2: profiles 227,17008 -> 227,170, accessories 64,18272 -> 64,183,
//     glass 92,911104 -> 92,911, labour 100,8, trim 0,08 x 227,170 =
//     18,1736; cost 503,2376, amount 654,20888 (654,209).
// By category (cost as kept; amount = cost x 1,30, as kept):
//   Perfiles   99,291 + 227,170        = 326,461;   424,399
//   +Accesor.  38,241 + 64,183         = 102,424;   133,151
//   +Despunte  7,94328 + 18,1736       = 26,117;    33,952
//   +Vidrios   33,112 + 92,911         = 126,023;   163,830
//   +Mano ob.  57 + 100,8              = 157,8;     205,14
//   =Costes 738,82488, kept 738,825, shown 738,83; =Importes 960,472344,
//   kept 960,472, shown 960,47. The rows in cents add up to them: each
//   taken down to the cent, the cents left over to the largest remainders
//   (costs: 326,46 + 102,42 + 0,01 + 26,11 + 0,01 + 126,02 + 157,80;
//   amounts: 424,39 + 0,01 + 133,15 + 33,95 + 163,83 + 205,14). A single
//   visible discount of 10 %: 96,0472344 off, 864,4251096 left, =Con dto.
//   in cents 864,43; -Descuento as shown 960,47 - 864,43 = 96,04; +IVA 21 %
//   of 864,43 = 181,5303, 181,53 in cents; =Total 864,43 + 181,53 =
//   1.045,96 (stored so, in cents). (Beneficio) 960,47 - 738,83 = 221,64;
//   (Ben.c.dto.) 864,43 - 738,83 = 125,60.
//
// The page "Optimización" highlights its first bar and shows its cuts at
// once. Bars come sorted by profile: CR70-H (the sliding sashes) first. Its
// pieces, 4 x 1096 and 4 x 768 a unit, 8 of each; 6000 bars, 10 trimmed off
// each end and a 4 kerf, so a bar takes pieces whose lengths plus 4 add up
// to 5980 + 4 = 5984. Longest first: 5 x 1100 = 5500 in the first bar (a
// sixth would make 6600), 3 more of 1096 and 3 of 768 (3300 + 2316 = 5616)
// in the second, the last 5 of 768 in the third. The length bound is
// 8 x 1100 + 8 x 772 = 14976 over 5984: 3 bars, so level 1 keeps that
// cutting, and the first bar is 5 x 1096.
#include "JournalTestSupport.h"
#include "catalogue/Inicio_Catalogo.h"
#include "controls/General_Controls.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyDbComboBox.h"
#include "controls/inputs/MyDbEdit.h"
#include "controls/grids/MyDbGrid.h"
#include "controls/grids/MyDrawGrid.h"
#include "documents/Global_Configuracion.h"
#include "demo/Demo_Codigos.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "platform/db/DataSetTableModel.h"
#include "journal/Diario_Instala.h"
#include "journal/browser/DiarioPresupuestos.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_CopiarLinea.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_CostesEImportes.h"
#include "journal/dialogs/DiarioPresupuestos_Facturar.h"
#include "journal/editor/DiarioPresupuestos_Edit.h"
#include "journal/editor/DiarioPresupuestos_Edit_Cabecera.h"
#include "store/Datos_Configuracion.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura.h"
#include "structure_editor/dialogs/DiarioPresupuestos_Edit_LineaEstructura_Cargar.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Diario.h"
#include "structure_editor/contents/EstructuraEditor_Instala.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

using namespace talvex;
using namespace talvex::Datos;
using journaltest::Carpeta;
using LineaForm = talvex::TDiarioPresupuestos_Edit_LineaEstructura_Form;
using CargarForm = talvex::TDiarioPresupuestos_Edit_LineaEstructura_Cargar_Form;

namespace {

template <class T> T* Ctl(QWidget& f, const char* n)
{
    T* w = f.findChild<T*>(QLatin1String(n));
    EXPECT_TRUE(w) << n;
    return w;
}

void Pulsa(QWidget& f, const char* n)
{
    auto* b = Ctl<TMyButton>(f, n);
    ASSERT_TRUE(b->isEnabled()) << n;
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
}

// "1.162,53" as a number.
double Numero(const QString& t)
{
    QString s = t.trimmed();
    s.remove(u'.');
    s.replace(u',', u'.');
    return s.toDouble();
}

QColor ColorTexto(QWidget& f, const char* n)
{
    return Ctl<QWidget>(f, n)->palette().color(QPalette::WindowText);
}

// Types into an edit and leaves it with Tab.
void TecleaYSale(QWidget* w, const QString& texto)
{
    w->setFocus();
    if (auto* l = qobject_cast<QLineEdit*>(w))
        l->selectAll();
    QTest::keyClicks(w, texto);
    QTest::keyClick(w, Qt::Key_Tab);
    QApplication::processEvents();
}

// The demo folder with the program started on it: configuration, catalogue
// models, the line editor's content editors and the journal's dialogs.
class Lineas : public ::testing::Test {
protected:
    Carpeta c;
    test::DialogScope dialogos;
    std::unique_ptr<Datos_Configuracion::TDatos_Configuracion> ConfigAnterior;

    void SetUp() override
    {
        Global::LeerConfiguracion(*c.data);
        ASSERT_TRUE(Global::CargarModelosCatalogo());
        ConfigAnterior = std::exchange(Datos_Configuracion::Configuracion,
                                       std::make_unique<Datos_Configuracion::TDatos_Configuracion>());
        EstructuraEditor::InstalaEditores();
        Diario::InstalaDialogos();
    }
    void TearDown() override
    {
        DiarioPresupuestos_Edit_LineaEstructura::SetDialogosDiario(nullptr);
        Datos_Configuracion::Configuracion = std::move(ConfigAnterior);
        Global::DescargarModelosCatalogo();
        Global::Configuracion_Programa = {};
    }

    // The first line: before it takes its catalogue structure, a width
    // typed wrong three times and "Guardar" pressed on it, then a right width and
    // "Guardar" with no series yet (its browse, opened, is left).  What the
    // status line said each time goes to Rechazos.
    void PrimeraLinea(TForm& forma, QStringList& Rechazos)
    {
        auto* ancho = Ctl<QWidget>(forma, "Dat1_EdAncho");
        auto* estado = Ctl<QLabel>(forma, "Label_Estado");
        const auto dice = [&] { Rechazos << (ancho->hasFocus() ? estado->text() : QStringLiteral("<fuera>")); };
        // 40.000 mm: more than the stored structure holds.
        for (const char* malo : {"abc", "-5", "40.000"}) {
            TecleaYSale(ancho, QLatin1String(malo));
            dice();
        }
        Pulsa(forma, "Button_Save");
        dice();
        EXPECT_EQ(forma.ModalResult(), mrNone);
        TecleaYSale(ancho, QStringLiteral("1200"));
        Rechazos << estado->text();
        Pulsa(forma, "Button_Save");
        Rechazos << estado->text();
        EXPECT_EQ(forma.ModalResult(), mrNone);
        LineaDeCatalogo(forma, QStringLiteral("V2H-PR60"), 1);
    }

    // A structure line through the line editor: the catalogue code typed in
    // "Estructura" loads its design, description, series and hours; then the
    // quantity is typed.
    void LineaDeCatalogo(TForm& forma, const QString& codigo, double cantidad)
    {
        auto& f = static_cast<LineaForm&>(forma);
        const auto teclea = [](QWidget* w, const QString& texto) {
            w->setFocus();
            if (auto* l = qobject_cast<QLineEdit*>(w))
                l->selectAll();
            QTest::keyClicks(w, texto);
            QTest::keyClick(w, Qt::Key_Tab);
            QApplication::processEvents();
        };
        teclea(Ctl<QWidget>(f, "Dat1_EdEstructu"), codigo);
        teclea(Ctl<QWidget>(f, "Dat1_EdCantidad"), QString::number(cantidad));
        db::TApolloTable* e = &c.data->EstructuAUX;
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(e, QStringLiteral("COD"), codigo.leftJustified(15)));
        db::TDataSet* t = f.FTabla;
        auto de = [e](const char* n) { return e->FieldByName(QLatin1String(n)); };
        EXPECT_EQ(t->FieldByName(QStringLiteral("CANTIDAD"))->AsFloat(), cantidad);
        EXPECT_EQ(t->FieldByName(QStringLiteral("MANOHELA"))->AsFloat(), de("MANOHELA")->AsFloat());
        EXPECT_EQ(t->FieldByName(QStringLiteral("DESCRIPCIO"))->AsString().trimmed(),
                  de("DESCRIPCIO")->AsString().trimmed());
        // The glass and the eight finishes (all white) through the line's data
        // source: the figures below are derived for them.
        GeneralTable::TablaCampo_SetAsString(t, QStringLiteral("VIDRIO"), de("VIDRIO")->AsString());
        for (const char* a : {"ACABPER", "ACABPERI", "ACABPERE", "ACABPERM", "ACABACC", "ACABPAN", "ACABBAR", "ACABLIB"})
            GeneralTable::TablaCampo_SetAsString(t, QLatin1String(a), Demo::kAcabadoBlanco);
        EXPECT_EQ(t->FieldByName(QStringLiteral("ANCHO"))->AsInteger(), de("ANCHO")->AsInteger());
        Pulsa(f, "Button_Save");
    }
};

TEST_F(Lineas, AQuoteWithTwoCatalogueLinesCalculatedSavedAndShown)
{
    QString pista, total;
    QStringList rechazos;
    QString numero;
    bool calculado = false;
    std::map<QString, double> importes;
    QStringList cuentas;
    QString descripcion;
    QStringList barra;   // the highlighted bar and its label, calculated and reopened
    const auto miraBarra = [&](TDiarioPresupuestos_Edit_Form& ed) {
        ed.Paginas->setCurrentWidget(ed.PagOptimizacion);
        QApplication::processEvents();
        barra << QString::number(ed.Optimizacion_Grid->LineSelected()) << ed.Optimizacion_Label_Barra->text();
    };
    dialogos.Then([&](TForm& b) {
        dialogos.Then([&](TForm& e) {
            auto& ed = static_cast<TDiarioPresupuestos_Edit_Form&>(e);
            numero = Ctl<TMyDbEdit>(e, "EdNumero")->text().trimmed();
            // Customer 3 (her reduced VAT type) and then the general VAT type
            // back: 21 % again.
            for (auto [n, v] : {std::pair{"EdCliente", "3"}, std::pair{"EdTipoIva", "G21"}}) {
                auto* ed1 = Ctl<TMyDbEdit>(e, n);
                ed1->setFocus();
                ed1->selectAll();
                QTest::keyClicks(ed1, QLatin1String(v));
                QTest::keyClick(ed1, Qt::Key_Tab);
                QApplication::processEvents();
            }
            // The "Lineas" page: its icon-only bar tells what a button does
            // while the user wants hints.
            ed.Paginas->setCurrentWidget(ed.PagLineas);
            QApplication::processEvents();
            auto* grid = Ctl<TMyDbGrid>(e, "Lineas_Grid");
            auto* mas = Ctl<QToolButton>(e, "Lineas_ButtonAdd");
            Global::Glo_MostrarHints = true;
            pista = journaltest::Reposa(mas);
            Global::Glo_MostrarHints = false;
            // The first "+", clicked with the mouse before the grid was ever
            // entered: it enters it (the key stored, the grid bound) and adds
            // the first line.
            dialogos.Then([&](TForm& l) { PrimeraLinea(l, rechazos); });
            QTest::mouseClick(mas, Qt::LeftButton);
            QApplication::processEvents();
            ASSERT_TRUE(grid->Active());
            EXPECT_FALSE(General::Control_GetWritable(Ctl<QWidget>(e, "EdNumero")));
            EXPECT_EQ(grid->Model()->rowCount(), 1);
            dialogos.Then([&](TForm& l) { LineaDeCatalogo(l, QStringLiteral("COR2H-CR70"), 2); });
            QTest::keyClick(grid, Qt::Key_Insert);
            QApplication::processEvents();
            EXPECT_EQ(grid->Model()->rowCount(), 2);
            // A single visible discount of 10 % on the whole quote (the
            // editor active again once the line editors closed).
            ed.Paginas->setCurrentWidget(ed.PagPrincipal);
            e.activateWindow();
            QApplication::setActiveWindow(&e);
            auto* modo = Ctl<TMyDbComboBox>(e, "EdPtjDtoQueC");
            const int visible = int(modo->Values().indexOf(QString::number(int(dpdqcUnicoVisible))));
            ASSERT_GE(visible, 0);
            modo->setFocus();
            QApplication::processEvents();
            for (int i = 0; i < 8 && modo->currentIndex() != visible; ++i)
                QTest::keyClick(modo, modo->currentIndex() < visible ? Qt::Key_Down : Qt::Key_Up);
            QTest::keyClick(modo, Qt::Key_Tab);
            QApplication::processEvents();
            TecleaYSale(Ctl<QWidget>(e, "EdPtjDtoUni1"), QStringLiteral("10"));
            ed.Paginas->setCurrentWidget(ed.PagLineas);
            for (int r = 0; r < grid->Model()->rowCount(); ++r)
                cuentas << grid->Model()->index(r, 7).data().toString().trimmed();
            // Lines written: no leaving without saving, and not calculated.
            EXPECT_FALSE(Ctl<TMyButton>(e, "Button_Exit")->isEnabled());
            EXPECT_EQ(ColorTexto(e, "EdTotImp"), QColor(255, 0, 0));
            Pulsa(e, "Button_Calc");
            calculado = !Ctl<TMyButton>(e, "Button_Calc")->isEnabled();
            for (int r = 0; r < grid->Model()->rowCount(); ++r)
                cuentas << grid->Model()->index(r, 11).data().toString().trimmed();
            for (const char* n : {"EdTotImpPER", "EdTotImpACC", "EdTotImpDPT", "EdTotImpVID", "EdTotImpPAN",
                                  "EdTotImpMAN", "EdTotCosPER", "EdTotCosACC", "EdTotCosDPT", "EdTotCosVID",
                                  "EdTotCosMAN", "EdTotCos", "EdTotImp", "EdTotImpCDto", "EdTotIva", "EdTotDto",
                                  "EdTotBen", "EdTotBenC"})
                importes[QLatin1String(n)] = Numero(Ctl<QLabel>(e, n)->text());
            importes[QStringLiteral("EdTotImpCIva")] = Numero(Ctl<TMyDbEdit>(e, "EdTotImpCIva")->text());
            total = Ctl<TMyDbEdit>(e, "EdTotImpCIva")->text();
            importes[QStringLiteral("vacio")] = Ctl<QLabel>(e, "EdTotImpPAN")->text().isEmpty();
            EXPECT_EQ(ColorTexto(e, "EdTotImp"), QColor(0, 128, 128));
            miraBarra(ed);
            ed.Paginas->setCurrentWidget(ed.PagLineas);
            // The current line's description, shown through the line editor's hook.
            dialogos.Then([&](TForm& d) {
                descripcion = Ctl<QPlainTextEdit>(d, "EdDescripcio")->toPlainText();
                d.SetModalResult(mrCancel);
            });
            QTest::keyClick(grid, Qt::Key_Home);
            DiarioPresupuestos_Edit_LineaEstructura::Diario_Descripcion(ddloe_Presupuestos, false);
            Pulsa(e, "Button_Save");
        });
        auto* g = Ctl<TMyDbGrid>(b, "Grid");
        QTest::keyClick(g, Qt::Key_Insert);
        // Shown again: calculated, teal, "Calcular" disabled.
        dialogos.Then([&](TForm& e) {
            EXPECT_EQ(Ctl<TMyDbEdit>(e, "EdNumero")->text().trimmed(), numero);
            EXPECT_FALSE(Ctl<TMyButton>(e, "Button_Calc")->isEnabled());
            EXPECT_EQ(ColorTexto(e, "EdTotImp"), QColor(0, 128, 128));
            EXPECT_EQ(Ctl<QLabel>(e, "EdTotImpCDto")->text(), QStringLiteral("864,43"));
            EXPECT_EQ(Ctl<TMyDbGrid>(e, "Lineas_Grid")->Model()->rowCount(), 2);
            miraBarra(static_cast<TDiarioPresupuestos_Edit_Form&>(e));
            e.SetModalResult(mrCancel);
        });
        QTest::keyClick(g, Qt::Key_Space);
        QTest::keyClick(g, Qt::Key_Escape);
    });
    DiarioPresupuestos::Abrir(dd_Presupuestos, QString());
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
    // Quantities, then each line's amount after "Calcular": 306,263 and 654,209.
    EXPECT_EQ(cuentas, (QStringList{"1", "2", "306,263", "654,209"}));
    EXPECT_TRUE(calculado);
    // The first bar highlighted and its cuts shown, after "Calcular" and
    // when the saved quote is opened again.
    const QString cortes = QStringLiteral("Cortes esta barra:  1.096  1.096  1.096  1.096  1.096");
    EXPECT_EQ(barra, (QStringList{"0", cortes, "0", cortes}));
    EXPECT_EQ(descripcion, QStringLiteral("Ventana practicable 2 hojas PR60"));
    EXPECT_EQ(pista, QStringLiteral("Pulse para añadir un registro (<Ins>)"));
    // The first line's editor: each refused width says why, the focus kept on
    // it and the line not saved; once right the status line empties; a save
    // stopped by the empty series says why.
    EXPECT_EQ(rechazos, (QStringList{"«Ancho»: escriba un número entero entre 0 y 32.767 («abc» no lo es).",
                                     "«Ancho» tiene que estar entre 0 y 32.767.",
                                     "«Ancho» tiene que estar entre 0 y 32.767.",
                                     "«Ancho» tiene que estar entre 0 y 32.767.", "",
                                     "«Serie» no puede quedar vacío."}));
    // Money to the customer in cents (the figures derived at the top).
    EXPECT_EQ(total, QStringLiteral("1.045,96"));
    const struct {
        const char* Panel;
        double Valor;
    } esperados[] = {
        {"EdTotCosPER", 326.46}, {"EdTotCosACC", 102.43}, {"EdTotCosDPT", 26.12}, {"EdTotCosVID", 126.02},
        {"EdTotCosMAN", 157.80}, {"EdTotCos", 738.83},    {"EdTotImpPER", 424.40}, {"EdTotImpACC", 133.15},
        {"EdTotImpDPT", 33.95},  {"EdTotImpVID", 163.83}, {"EdTotImpMAN", 205.14}, {"EdTotImp", 960.47},
        {"EdTotDto", 96.04},     {"EdTotImpCDto", 864.43}, {"EdTotIva", 181.53},  {"EdTotImpCIva", 1045.96},
        {"EdTotBen", 221.64},    {"EdTotBenC", 125.60},
    };
    // The panels show cents: each is its figure exactly.
    for (const auto& x : esperados)
        EXPECT_EQ(importes[QLatin1String(x.Panel)], x.Valor) << x.Panel;
    // No panels of glass-free categories: a zero total is an empty panel.
    EXPECT_EQ(importes[QStringLiteral("vacio")], 1);
    ASSERT_TRUE(c.Ve(dd_Presupuestos, numero));
    EXPECT_TRUE(c.Cab(dd_Presupuestos)->FieldByName(QStringLiteral("OKCALC"))->AsBoolean());
    EXPECT_EQ(c.Campo(dd_Presupuestos, "CLIENTE").trimmed(), QStringLiteral("000000003"));

    // The walk goes on down the chain with F7 in each browser: the quote to an
    // order, the order to a delivery note, the note to an invoice, each passed
    // whole after one question. Nothing is recalculated: every new document
    // keeps 864,43 before VAT and 864,43 + 181,53 = 1.045,96 with it.
    QStringList preguntas;
    QString documento = numero;
    for (TDatosDiario d : {dd_Presupuestos, dd_Pedidos, dd_Albaranes}) {
        const auto siguiente = TDatosDiario(int(d) + 1);
        const QString nuevo = DiarioPresupuestos_Facturar::SiguienteNumero(d);
        dialogos.Then([&](TForm& b) {
            ASSERT_TRUE(c.Ve(d, documento));
            dialogos.Then(journaltest::Responde(&preguntas, mrOk));
            auto* g = Ctl<TMyDbGrid>(b, "Grid");
            QTest::keyClick(g, Qt::Key_F7);
            QTest::keyClick(g, Qt::Key_Escape);
        });
        DiarioPresupuestos::Abrir(d, QString());
        // Every unit of both lines passed on (a delivery note is invoiced
        // whole: its lines keep no count). The new quote was never given
        // validity, and the chain leaves a user's "No válido" as it is; the
        // order and the note, born valid, turn served.
        if (d != dd_Albaranes) {
            EXPECT_EQ(c.Servido(d, documento, 0, 1), 1) << int(d);
            EXPECT_EQ(c.Servido(d, documento, 0, 2), 2) << int(d);
        }
        EXPECT_EQ(int(c.Estado(d, documento)), int(d == dd_Presupuestos ? dedNoValido : dedServido)) << int(d);
        ASSERT_TRUE(c.Ve(siguiente, nuevo)) << int(siguiente);
        EXPECT_EQ(c.Cab(siguiente)->FieldByName(QStringLiteral("TOTIMPCDTO"))->AsFloat(), 864.43);
        EXPECT_EQ(c.Cab(siguiente)->FieldByName(QStringLiteral("TOTIMPCIVA"))->AsFloat(), 1045.96);
        EXPECT_EQ(c.Campo(siguiente, "CLIENTE").trimmed(), QStringLiteral("000000003"));
        documento = nuevo;
    }
    EXPECT_EQ(preguntas, (QStringList{QStringLiteral("¿ Está seguro de pasar este presupuesto a pedido ?"),
                                      QStringLiteral("¿ Está seguro de pasar este pedido a albarán ?"),
                                      QStringLiteral("¿ Está seguro de pasar este albarán a factura ?")}));
    // The invoice's breakdown: its last row adds up as shown, 864,43 after
    // the 96,04 discount, 864,43 + 181,53 = 1.045,96.
    QStringList desglose;
    QString titulo;
    dialogos.Then([&](TForm& d) {
        titulo = d.windowTitle();
        for (const char* n : {"EdImpTot", "EdDtoTot", "EdImcTot", "EdTotIvas", "EdTotImpCIva"})
            desglose << Ctl<QLabel>(d, n)->text();
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    ASSERT_TRUE(c.Ve(dd_Facturas, documento));
    DiarioPresupuestos_Edit_CostesEImportes::Abrir(dd_Facturas);
    EXPECT_EQ(titulo, QStringLiteral("Desglose de costes e importes de la factura"));
    EXPECT_EQ(desglose, (QStringList{"960,47", "96,04", "864,43", "181,53", "1.045,96"}));
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
}

// A structure line of quantity 0 is priced with every per-unit value 0: a
// new quote for customer 3 with V2H-PR60 x 0 and COR2H-CR70 x 2 calculates
// with no message; the first line's amount is 0 (a blank cell), the
// document's the second line's alone, 654,209 (654,21 in cents; the figures
// above).
TEST_F(Lineas, AStructureLineOfQuantityZeroIsCalculatedAtZero)
{
    bool calculado = false;
    QStringList cuentas;
    QString total;
    dialogos.Then([&](TForm& e) {
        auto& ed = static_cast<TDiarioPresupuestos_Edit_Form&>(e);
        auto* cliente = Ctl<TMyDbEdit>(e, "EdCliente");
        cliente->setFocus();
        cliente->selectAll();
        QTest::keyClicks(cliente, QStringLiteral("3"));
        QTest::keyClick(cliente, Qt::Key_Tab);
        ed.Paginas->setCurrentWidget(ed.PagLineas);
        auto* grid = Ctl<TMyDbGrid>(e, "Lineas_Grid");
        grid->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(grid->Active());
        dialogos.Then([&](TForm& l) { LineaDeCatalogo(l, QStringLiteral("V2H-PR60"), 0); });
        QTest::keyClick(grid, Qt::Key_Insert);
        dialogos.Then([&](TForm& l) { LineaDeCatalogo(l, QStringLiteral("COR2H-CR70"), 2); });
        QTest::keyClick(grid, Qt::Key_Insert);
        QApplication::processEvents();
        Pulsa(e, "Button_Calc");
        calculado = !Ctl<TMyButton>(e, "Button_Calc")->isEnabled();
        for (int r = 0; r < grid->Model()->rowCount(); ++r)
            cuentas << grid->Model()->index(r, 7).data().toString().trimmed()
                    << grid->Model()->index(r, 11).data().toString().trimmed();
        total = Ctl<QLabel>(e, "EdTotImpCDto")->text();
        Pulsa(e, "Button_Save");
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Add));
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
    EXPECT_TRUE(calculado);
    EXPECT_EQ(cuentas, (QStringList{"0", "", "2", "654,209"}));
    EXPECT_EQ(total, QStringLiteral("654,21"));
}

} // namespace

namespace {

// The demo's quote of fixed total 360,00 (VAT 21 %), calculated and saved.
// A total typed over it makes the quote not calculated ("Calcular" enabled,
// the figures in red) and is money in cents: 500,555 is kept as 500,56, the
// figure it shows, and "Calcular" makes 500,56 / 1,21 = 413,686 before VAT,
// 413,69, and 86,87 of VAT. A figure the box cannot take is refused naming
// the box's label. Before, the typed total left the quote calculated beside
// the amounts of 360,00 (297,52 before VAT) and was stored as 500,555.
TEST_F(Lineas, ATypedFixedTotalMarksTheQuoteNotCalculatedAndIsKeptInCents)
{
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoFijado));
    ASSERT_TRUE(c.Cab(dd_Presupuestos)->FieldByName(QStringLiteral("OKCALC"))->AsBoolean());
    QStringList rechazos, vistos;
    bool calcularAntes = true, calcularDespues = false;
    QColor colorDespues;
    dialogos.Then([&](TForm& e) {
        auto* total = Ctl<TMyDbEdit>(e, "EdTotImpCIva");
        ASSERT_TRUE(General::Control_GetWritable(total));
        calcularAntes = Ctl<TMyButton>(e, "Button_Calc")->isEnabled();
        // Too wide for the column (kept in the box for correction), and too
        // wide once in cents (the box back at the total it had).
        for (const char* malo : {"99999999", "9.999.999,999"}) {
            const QString dicho = test::SaidWhy(&e, [&] { TecleaYSale(total, QLatin1String(malo)); });
            rechazos << (total->hasFocus() ? QStringLiteral("foco ") : QStringLiteral("fuera ")) + total->text();
            rechazos << dicho + dialogos.Reporter->messages.join(u'|');
            dialogos.Reporter->messages.clear();
        }
        TecleaYSale(total, QStringLiteral("500,555"));
        calcularDespues = Ctl<TMyButton>(e, "Button_Calc")->isEnabled();
        colorDespues = ColorTexto(e, "EdTotImp");
        vistos << total->text();
        Pulsa(e, "Button_Calc");
        for (const char* n : {"EdTotImpCDto", "EdTotIva"})
            vistos << Ctl<QLabel>(e, n)->text();
        vistos << total->text();
        Pulsa(e, "Button_Save");
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Edit));
    EXPECT_FALSE(calcularAntes);
    // Both said beside the box with the range it takes (the column's in
    // cents), the typed text kept for correction.
    EXPECT_EQ(rechazos, (QStringList{"foco 99999999", "«=Total» tiene que estar entre -999.999,99 y 9.999.999,99.",
                                     "foco 9.999.999,999",
                                     "«=Total» tiene que estar entre -999.999,99 y 9.999.999,99."}));
    EXPECT_TRUE(calcularDespues);
    EXPECT_EQ(colorDespues, QColor(255, 0, 0));
    EXPECT_EQ(vistos, (QStringList{"500,56", "413,69", "86,87", "500,56"}));
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoFijado));
    auto* t = c.Cab(dd_Presupuestos);
    EXPECT_TRUE(t->FieldByName(QStringLiteral("OKCALC"))->AsBoolean());
    EXPECT_EQ(t->FieldByName(QStringLiteral("TOTIMPCIVA"))->AsFloat(), 500.56);
    EXPECT_EQ(t->FieldByName(QStringLiteral("TOTIMPCDTO"))->AsFloat(), 413.69);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
}

} // namespace
