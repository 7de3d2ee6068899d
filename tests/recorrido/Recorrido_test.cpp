// The whole road on the demo folder, by mouse and keys from the main window
// as a workshop goes it: a new customer; a catalogue structure copied from
// FIJO-MONT and its transom deleted in the design; a quote for the customer
// with it, V2H-PR60 and COR2H-CR70, calculated and saved; F4 with every
// printout of the quote ticked to PDF; F7 to an order, a delivery note and
// an invoice, each printed with F4; the invoice paid (F11); the listings of
// customers, quotes, invoices and structures. Every PDF is read back.
//
// Figures (prices and conditions of the demo catalogue as derived in
// tests/printouts/offers/OfertaCliente_Demo_test.cpp: profiles x 0,855,
// PERFISUR accessories x 0,9, glass x 0,88 with 0,5 m² at least a pane,
// labour 22 and 24 an hour, trim 8 % of a line's profiles, 30 % profit,
// VAT 21 %):
// 0001 FIJO-UNO x 1: FIJO-MONT (1000 x 1500, 1 h + 1 h) without its transom,
//   one light. Frame 2 x 1000, 2 x 1500 (5 m of PR60-M); the bead opening
//   10 + 50 in from the outside on every side: 880 x 1380; beads
//   (horizontals seat to seat, verticals between their inner edges) 880 - 10
//   = 870 x 2 and 1380 - 40 = 1340 x 2 (4,42 m of PR60-J); glass 16 less,
//   864 x 1364 = 1,178496 m².
//   Profiles 5 x 8,40 + 4,42 x 1,80 = 42 + 7,956 = 49,956 x 0,855 = 42,71238
//   Accessories ESC-M 4 x 0,85 x 0,9 = 3,06 (no T-connectors without the
//     transom); JUN-INT 4,42 m x 0,36 = 1,5912: 4,6512
//   Glass 1,178496 x 32,50 x 0,88 = 33,7049856
//   Labour 22 + 24 = 46. Each category cost is kept at 3 decimals and the
//   trim is 8 % of the profiles so kept: 42,712 + 4,651 + 33,705 + 46 +
//   0,08 x 42,712 = 3,41696: cost 130,48496; amount x 1,30 = 169,630448:
//   169,630
// 0002 V2H-PR60 x 1: 306,263464: 306,263 (the derivation cited above).
// 0003 COR2H-CR70 x 2: 654,20888: price 327,104, amount 654,209.
// The header's amount the lines as kept, 169,630 + 306,263 + 654,209 =
// 1.130,102 ("IMPORTE LINEAS"; the lines at full precision, 1.130,102792,
// were kept 1.130,103 beside them): base 1.130,10; VAT 21 % 237,321:
// 237,32; total 1.367,42 €. No discount: the new customer takes the configuration's
// single visible discount of 0. Passing on recalculates nothing: the order,
// the note and the invoice keep these figures; the payment is the total.
#include "ListadosTestSupport.h"
#include "PresupuestoDemo.h"
#include "TestPdf.h"

#include "controls/General_Controls.h"
#include "controls/grids/MyDbGrid.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"
#include "controls/inputs/MyDbEdit.h"
#include "demo/Demo_Codigos.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/idioma/Global_Idioma.h"
#include "journal/Diario_Instala.h"
#include "journal/browser/DiarioPresupuestos.h"
#include "journal/dialogs/DiarioPresupuestos_Facturar.h"
#include "journal/editor/DiarioPresupuestos_Edit.h"
#include "listings/frame/Listado_Form.h"
#include "masters_business/MastersBusiness.h"
#include "platform/db/DataSetTableModel.h"
#include "platform/db/Field.h"
#include "printouts/dialog/DiarioPresupuestos_Impreso_Dialogo.h"
#include "printouts/dialog/DiarioPresupuestos_Impreso_Dialogo_Reglas.h"
#include "shell/Main.h"
#include "shell/Shell_Hooks.h"
#include "store/Datos_Configuracion.h"
#include "store/Global_Lookups.h"
#include "structure/Estructura.h"
#include "structure_editor/contents/EstructuraEditor_Instala.h"
#include "structure_editor/design/EstructuraCtrl.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Diario.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

using namespace talvex;
using namespace talvex::Datos;
using talvex::test::DialogScope;
using LineaForm = talvex::TDiarioPresupuestos_Edit_LineaEstructura_Form;
using ImpresoForm = talvex::TDiarioPresupuestos_Impreso_Form;

namespace {

const QString kNombre = QString::fromUtf8("Carmen Ortega Vidal");
const QString kCopia = QStringLiteral("FIJO-UNO");
const QString kDescripcion = QStringLiteral("Fijo PR60 de una luz");
// The hand-derived figures above, as printed.
const QStringList kImportes = {QStringLiteral("169,630"), QStringLiteral("306,263"), QStringLiteral("654,209")};
const QString kTotales = QString::fromUtf8("1.130,10 237,32 1.367,42 €");

template <class T> T* Ctl(QWidget& f, const char* n)
{
    T* w = f.findChild<T*>(QLatin1String(n));
    EXPECT_TRUE(w) << n;
    return w;
}

void Pulsa(QWidget& f, const char* n)
{
    auto* b = Ctl<QWidget>(f, n);
    ASSERT_TRUE(b && b->isEnabled()) << n;
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
}

void Escribe(QWidget* w, const QString& texto)
{
    w->setFocus();
    QApplication::processEvents();
    if (auto* l = qobject_cast<QLineEdit*>(w))
        l->selectAll();
    QTest::keyClicks(w, texto);
    QTest::keyClick(w, Qt::Key_Tab);
    QApplication::processEvents();
}

// A menu of the bar opened with the mouse, then one of its entries clicked.
void Menu(TMainForm& w, const char* grupo, const char* entrada)
{
    QMenuBar* barra = w.menuBar();
    QMenu* m = w.Grupo(QLatin1String(grupo));
    ASSERT_NE(m, nullptr);
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(m->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m->isVisible(); }, 2000)) << grupo;
    // A sub-menu is opened by hovering its entry.
    QAction* a = w.Accion(QLatin1String(entrada));
    ASSERT_TRUE(a && a->isEnabled()) << entrada;
    QMenu* en = m;
    for (QAction* x : m->actions())
        if (x->menu() && x->menu()->actions().contains(a)) {
            QTest::mouseMove(m, m->actionGeometry(x).center());
            QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(x).center());
            en = x->menu();
            ASSERT_TRUE(QTest::qWaitFor([&] { return en->isVisible(); }, 2000)) << entrada;
        }
    QTest::mouseClick(en, Qt::LeftButton, {}, en->actionGeometry(a).center());
}

// A page of a tab widget chosen by clicking its tab.
void Pagina(QTabWidget* t, QWidget* p)
{
    QTabBar* barra = t->tabBar();
    const int i = t->indexOf(p);
    ASSERT_GE(i, 0);
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
    ASSERT_EQ(t->currentWidget(), p);
}

// A click on a drawing point of a design view.
void Clic(TEstructuraCtrl* c, double x, double y)
{
    c->repaint();
    const QPoint p = c->PixelDeMundo(x, y);
    ASSERT_TRUE(c->rect().contains(p)) << x << ", " << y;
    QTest::mouseMove(c, p);
    QTest::mouseClick(c, Qt::LeftButton, {}, p);
}

// "1.162,53" as a number.
double Numero(const QString& t)
{
    QString s = t.trimmed();
    s.remove(u'.');
    s.replace(u',', u'.');
    return s.toDouble();
}

class Recorrido : public listadostest::ListadoTest {
protected:
    void SetUp() override
    {
        listadostest::ListadoTest::SetUp();
        ConfigAnterior = std::exchange(Datos_Configuracion::Configuracion,
                                       std::make_unique<Datos_Configuracion::TDatos_Configuracion>());
        // What the program's start installs.
        Shell::InstallAvisosCalculoHook();
        Shell::InstallMaestros();
        Shell::InstallDiarioDialogos();
        Shell::InstallNavegacionInformes();
        EstructuraEditor::InstalaEditores();
        Diario::InstalaDialogos();
        MastersBusiness::Instala();
        DiarioPresupuestos_Impreso::Estado_Init();
    }
    void TearDown() override
    {
        DiarioPresupuestos_Impreso::Estado_Init();
        DiarioPresupuestos::SetAbrirImpresion(nullptr);
        DiarioPresupuestos_Edit_LineaEstructura::SetDialogosDiario(nullptr);
        for (int i = 0; i < Global::fm_Cuantos; ++i)
            Global::SetAbrirFichero(Global::TFicheroMaestro(i), {});
        Datos_Configuracion::Configuracion = std::move(ConfigAnterior);
        listadostest::ListadoTest::TearDown();
    }

    QStringList Ficheros() const { return QDir(p.Listados()).entryList(QDir::Files, QDir::Name); }

    // The files Listados gained since Antes, each with its text.
    std::map<QString, QString> Nuevos(const QStringList& Antes) const
    {
        std::map<QString, QString> r;
        for (const QString& f : Ficheros())
            if (!Antes.contains(f))
                r[f] = talvex_test::PdfText(p.Listados() + u'/' + f);
        return r;
    }

    // F4 on the browse's current document: every printout the dialog
    // offers for it ticked, to PDF, printed.
    void Imprime(TForm& browse, QStringList* ofrecidos)
    {
        dialogos.Then([this, ofrecidos](TForm& f) {
            auto& d = dynamic_cast<ImpresoForm&>(f);
            for (const DiarioPresupuestos_Impreso::TImpresoDialogo& i : DiarioPresupuestos_Impreso::ImpresosDialogo()) {
                auto* si = f.findChild<TMyCheckBox*>(QStringLiteral("EdSi_") + QLatin1String(i.Nombre));
                if (!si || !si->isEnabled() || !si->isVisible())
                    continue;
                *ofrecidos << QLatin1String(i.Nombre);
                if (!si->Checked())
                    QTest::mouseClick(si, Qt::LeftButton, {}, QPoint(8, si->height() / 2));
                EXPECT_TRUE(si->Checked()) << i.Nombre;
            }
            // The supplier order orders for supplier 000000001 until its
            // options say otherwise: "<Todos>", one order per supplier.
            if (ofrecidos->contains(QStringLiteral("PedidoProveedor"))) {
                dialogos.Then([](TForm& o) {
                    auto* lista = Ctl<QListWidget>(o, "EdProveedor");
                    ASSERT_GE(lista->count(), 1);
                    EXPECT_EQ(lista->item(0)->text(), QStringLiteral("<Todos>"));
                    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                                      lista->visualItemRect(lista->item(0)).center());
                    Pulsa(o, "Button_Save");
                });
                Pulsa(f, "Button_Opciones_PedidoProveedor");
            }
            d.EdDestino->setCurrentIndex(int(GlobalFastReport::FR_Destino_FicheroPDF));
            emit d.EdDestino->activated(int(GlobalFastReport::FR_Destino_FicheroPDF));
            QTest::mouseClick(d.Button_Print, Qt::LeftButton, {}, QPoint(8, d.Button_Print->height() / 2));
        });
        QTest::keyClick(Ctl<TMyDbGrid>(browse, "Grid"), Qt::Key_F4);
    }

    // F7 on the browse's current document, the question answered Yes.
    void Pasa(TForm& browse, QStringList* preguntas)
    {
        dialogos.Then([preguntas](TForm& f) {
            if (auto* l = f.findChild<QLabel*>(QStringLiteral("Label_Message")))
                *preguntas << l->text();
            f.SetModalResult(mrOk);
        });
        QTest::keyClick(Ctl<TMyDbGrid>(browse, "Grid"), Qt::Key_F7);
    }

    bool Ve(TDatosDiario d, const QString& numero)
    {
        return GeneralApollo::Apollo_Busca(Global::Diario_TablaCabecera(d), QStringLiteral("NUM"),
                                           Global::Diario_ClaveCabecera(numero, 0, d));
    }
    double Cabecera(TDatosDiario d, const char* campo)
    {
        return Global::Diario_TablaCabecera(d)->FieldByName(QLatin1String(campo))->AsFloat();
    }

    // A structure line through the line editor: the catalogue code typed in
    // "Estructura" loads its design, description, series and hours; then the
    // quantity; the glass and the finishes (white) the figures are derived for.
    void LineaDeCatalogo(TForm& forma, const QString& codigo, double cantidad)
    {
        auto& f = static_cast<LineaForm&>(forma);
        Escribe(Ctl<QWidget>(f, "Dat1_EdEstructu"), codigo);
        Escribe(Ctl<QWidget>(f, "Dat1_EdCantidad"), QString::number(cantidad));
        db::TApolloTable* e = &p.D.EstructuAUX;
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(e, QStringLiteral("COD"), codigo.leftJustified(15)));
        db::TDataSet* t = f.FTabla;
        EXPECT_EQ(t->FieldByName(QStringLiteral("CANTIDAD"))->AsFloat(), cantidad);
        EXPECT_EQ(t->FieldByName(QStringLiteral("DESCRIPCIO"))->AsString().trimmed(),
                  e->FieldByName(QStringLiteral("DESCRIPCIO"))->AsString().trimmed());
        GeneralTable::TablaCampo_SetAsString(t, QStringLiteral("VIDRIO"), e->FieldByName(QStringLiteral("VIDRIO"))->AsString());
        for (const char* a : {"ACABPER", "ACABPERI", "ACABPERE", "ACABPERM", "ACABACC", "ACABPAN", "ACABBAR", "ACABLIB"})
            GeneralTable::TablaCampo_SetAsString(t, QLatin1String(a), Demo::kAcabadoBlanco);
        Pulsa(f, "Button_Save");
    }

    std::unique_ptr<Datos_Configuracion::TDatos_Configuracion> ConfigAnterior;
};

} // namespace

TEST_F(Recorrido, DelClienteNuevoALosListados)
{
    TData& d = p.D;
    TMainForm ventana(d);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));

    // 1. Ficheros › Clientes, Ins: the new customer, named, with a tax id
    //    (12345678 mod 23 = 14: Z) and a postal code, saved.
    QString codigoCliente;
    dialogos.Then([&](TForm& browse) {
        dialogos.Then([&](TForm& ficha) {
            codigoCliente = Ctl<TMyDbEdit>(ficha, "EdCodigo")->text().trimmed();
            Escribe(Ctl<TMyDbEdit>(ficha, "EdNombre"), kNombre);
            Escribe(Ctl<TMyDbEdit>(ficha, "EdCifnif"), QStringLiteral("12345678Z"));
            Escribe(Ctl<TMyDbEdit>(ficha, "EdCodpos"), QStringLiteral("41001"));
            Pulsa(ficha, "Button_Save");
            EXPECT_EQ(ficha.ModalResult(), mrOk);
        });
        QTest::keyClick(Ctl<TMyDbGrid>(browse, "Grid"), Qt::Key_Insert);
        QTest::keyClick(Ctl<TMyDbGrid>(browse, "Grid"), Qt::Key_Escape);
    });
    Menu(ventana, "Menu_Ficheros", "Menu_Fic_Clientes");
    EXPECT_EQ(codigoCliente, QStringLiteral("000000007"));   // six demo customers
    QString nombre;
    Global::Clientes_Nombre(codigoCliente, nombre);
    EXPECT_EQ(nombre.trimmed(), kNombre);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();

    // 2. Ficheros › Estructuras: FIJO-MONT copied (F3) as FIJO-UNO, edited:
    //    Diseño, Delete, a click on the transom (a third from the top of the
    //    frame's drawn inside 30 … 1470: at 990); calculated and saved.
    std::vector<std::pair<int, int>> vidrios;
    dialogos.Then([&](TForm& browse) {
        auto* g = Ctl<TMyDbGrid>(browse, "Grid");
        QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < d.Estructu.RecordCount() &&
                        d.Estructu.FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed() != "FIJO-MONT";
             ++i)
            QTest::keyClick(g, Qt::Key_Down);
        ASSERT_EQ(d.Estructu.FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed(), "FIJO-MONT");
        dialogos.Then([&](TForm& copia) {
            Escribe(Ctl<QLineEdit>(copia, "EdCodigoA"), kCopia);
            Pulsa(copia, "Button_Save");
        });
        QTest::keyClick(g, Qt::Key_F3);
        ASSERT_EQ(d.Estructu.FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed(), kCopia);
        dialogos.Then([&](TForm& forma) {
            auto& f = static_cast<LineaForm&>(forma);
            // Datos 0: the description of one light.
            auto* descripcion = Ctl<QWidget>(f, "Dat0_EdDescripcio");
            descripcion->setFocus();
            QTest::keyClick(descripcion, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(descripcion, kDescripcion);
            Pagina(f.Paginas, f.Dise_Pagina);
            TEstructuraCtrl* c = f.FControlDise;
            Pulsa(f, "Dise_Button_Delete");
            Clic(c, 500, 990);
            Pulsa(f, "Button_Calc");
            EXPECT_TRUE(f.FEstructura->CalcOk());
            for (int i = 0; i < f.FEstructura->DesPaneles().Count(); ++i)
                vidrios.emplace_back(f.FEstructura->DesPaneles().Items(i)->PanelAncho,
                                     f.FEstructura->DesPaneles().Items(i)->PanelAlto);
            Pulsa(f, "Button_Save");
        });
        Pulsa(browse, "Button_Edit");
        QTest::keyClick(g, Qt::Key_Escape);
    });
    Menu(ventana, "Menu_Ficheros", "Menu_Fic_Estructuras");
    // One light: 1000 - 2 x 68 by 1500 - 2 x 68.
    EXPECT_EQ(vidrios, (std::vector<std::pair<int, int>>{{864, 1364}}));
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(&d.Estructu, QStringLiteral("COD"), kCopia.leftJustified(15)));
    EXPECT_TRUE(d.Estructu.FieldByName(QStringLiteral("OKCALC"))->AsBoolean());
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();

    // 3. Diarios › Presupuestos, Ins: the customer typed, three lines,
    //    "Calcular", "Guardar".
    QString presupuesto;
    QStringList importes;
    std::map<QString, double> totales;
    QString tipoIva;
    dialogos.Then([&](TForm& browse) {
        dialogos.Then([&](TForm& e) {
            auto& ed = static_cast<TDiarioPresupuestos_Edit_Form&>(e);
            presupuesto = Ctl<TMyDbEdit>(e, "EdNumero")->text().trimmed();
            Escribe(Ctl<TMyDbEdit>(e, "EdCliente"), QStringLiteral("7"));
            tipoIva = Ctl<TMyDbEdit>(e, "EdTipoIva")->text().trimmed();
            Pagina(ed.Paginas, ed.PagLineas);
            auto* grid = Ctl<TMyDbGrid>(e, "Lineas_Grid");
            grid->setFocus();
            QApplication::processEvents();
            dialogos.Then([&](TForm& l) { LineaDeCatalogo(l, kCopia, 1); });
            QTest::keyClick(grid, Qt::Key_Insert);
            dialogos.Then([&](TForm& l) { LineaDeCatalogo(l, QStringLiteral("V2H-PR60"), 1); });
            QTest::keyClick(grid, Qt::Key_Insert);
            dialogos.Then([&](TForm& l) { LineaDeCatalogo(l, QStringLiteral("COR2H-CR70"), 2); });
            QTest::keyClick(grid, Qt::Key_Insert);
            QApplication::processEvents();
            Pulsa(e, "Button_Calc");
            for (int r = 0; r < grid->Model()->rowCount(); ++r)
                importes << grid->Model()->index(r, 11).data().toString().trimmed();
            for (const char* n : {"EdTotImp", "EdTotImpCDto", "EdTotIva"})
                totales[QLatin1String(n)] = Numero(Ctl<QLabel>(e, n)->text());
            totales["EdTotImpCIva"] = Numero(Ctl<TMyDbEdit>(e, "EdTotImpCIva")->text());
            Pulsa(e, "Button_Save");
        });
        QTest::keyClick(Ctl<TMyDbGrid>(browse, "Grid"), Qt::Key_Insert);
        QTest::keyClick(Ctl<TMyDbGrid>(browse, "Grid"), Qt::Key_Escape);
    });
    Menu(ventana, "Menu_Diarios", "Menu_Dia_Presupuestos");
    EXPECT_EQ(tipoIva, Demo::kIvaGeneral);
    EXPECT_EQ(importes, kImportes);
    EXPECT_EQ(totales["EdTotImp"], 1130.10);
    EXPECT_EQ(totales["EdTotImpCDto"], 1130.10);
    EXPECT_EQ(totales["EdTotIva"], 237.32);
    EXPECT_EQ(totales["EdTotImpCIva"], 1367.42);
    ASSERT_TRUE(Ve(dd_Presupuestos, presupuesto));
    EXPECT_TRUE(Global::Diario_TablaCabecera(dd_Presupuestos)->FieldByName(QStringLiteral("OKCALC"))->AsBoolean());
    EXPECT_EQ(Cabecera(dd_Presupuestos, "TOTIMPCIVA"), 1367.42);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();

    // 4. F4 on the quote, every printout ticked, to PDF.
    std::map<TDatosDiario, std::map<QString, QString>> pdfs;
    std::map<TDatosDiario, QStringList> ofrecidos;
    {
        const QStringList antes = Ficheros();
        dialogos.Then([&](TForm& browse) {
            ASSERT_TRUE(Ve(dd_Presupuestos, presupuesto));
            Imprime(browse, &ofrecidos[dd_Presupuestos]);
            QTest::keyClick(Ctl<TMyDbGrid>(browse, "Grid"), Qt::Key_Escape);
        });
        Menu(ventana, "Menu_Diarios", "Menu_Dia_Presupuestos");
        pdfs[dd_Presupuestos] = Nuevos(antes);
    }

    // 5. F7 down the chain, each new document printed with F4 in its own
    //    browse; the invoice paid with F11.
    QStringList preguntas;
    QString documento = presupuesto;
    const char* entradas[] = {"Menu_Dia_Presupuestos", "Menu_Dia_Pedidos", "Menu_Dia_Albaranes", "Menu_Dia_Facturas"};
    std::map<TDatosDiario, QString> numeros{{dd_Presupuestos, presupuesto}};
    for (TDatosDiario j : {dd_Presupuestos, dd_Pedidos, dd_Albaranes}) {
        const auto siguiente = TDatosDiario(int(j) + 1);
        const QString nuevo = DiarioPresupuestos_Facturar::SiguienteNumero(j);
        dialogos.Then([&](TForm& browse) {
            ASSERT_TRUE(Ve(j, documento));
            Pasa(browse, &preguntas);
            QTest::keyClick(Ctl<TMyDbGrid>(browse, "Grid"), Qt::Key_Escape);
        });
        Menu(ventana, "Menu_Diarios", entradas[int(j) - 1]);
        ASSERT_TRUE(Ve(siguiente, nuevo)) << int(siguiente);
        EXPECT_EQ(Cabecera(siguiente, "TOTIMPCDTO"), 1130.10) << int(siguiente);
        EXPECT_EQ(Cabecera(siguiente, "TOTIMPCIVA"), 1367.42) << int(siguiente);
        numeros[siguiente] = nuevo;
        documento = nuevo;
        const QStringList antes = Ficheros();
        dialogos.Then([&](TForm& browse) {
            ASSERT_TRUE(Ve(siguiente, nuevo));
            Imprime(browse, &ofrecidos[siguiente]);
            if (siguiente == dd_Facturas) {
                dialogos.Then([&](TForm& f) {
                    EXPECT_EQ(Numero(Ctl<QLineEdit>(f, "EdImporte")->text()), 1367.42);
                    Escribe(Ctl<QLineEdit>(f, "EdPagado"), QStringLiteral("1367,42"));
                    EXPECT_EQ(Ctl<QLabel>(f, "PanPendiente")->text(), QStringLiteral("0,00"));
                    Pulsa(f, "Button_Save");
                });
                QTest::keyClick(Ctl<TMyDbGrid>(browse, "Grid"), Qt::Key_F11);
            }
            QTest::keyClick(Ctl<TMyDbGrid>(browse, "Grid"), Qt::Key_Escape);
        });
        Menu(ventana, "Menu_Diarios", entradas[int(siguiente) - 1]);
        pdfs[siguiente] = Nuevos(antes);
    }
    EXPECT_EQ(preguntas, (QStringList{QStringLiteral("¿ Está seguro de pasar este presupuesto a pedido ?"),
                                      QStringLiteral("¿ Está seguro de pasar este pedido a albarán ?"),
                                      QStringLiteral("¿ Está seguro de pasar este albarán a factura ?")}));
    ASSERT_TRUE(Ve(dd_Facturas, numeros[dd_Facturas]));
    EXPECT_EQ(Cabecera(dd_Facturas, "IMPPAGADO"), 1367.42);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();

    // Every printout of every document read back. The offers and the
    // internal-use sheet carry the customer, each line's amount and the
    // totals; the costs and the cut list the customer, the sum of the lines'
    // amounts and the totals; the cut and workshop sheets the customer.
    const std::map<TDatosDiario, QString> prefijos{{dd_Presupuestos, QStringLiteral("Presupuesto ")},
                                                   {dd_Pedidos, QStringLiteral("Pedido ")},
                                                   {dd_Albaranes, QString::fromUtf8("Albarán ")},
                                                   {dd_Facturas, QStringLiteral("Factura ")}};
    for (TDatosDiario j : {dd_Presupuestos, dd_Pedidos, dd_Albaranes, dd_Facturas}) {
        const auto& ficheros = pdfs[j];
        // A file for every printout offered, named by its document.
        QStringList nombres;
        for (const auto& f : ficheros)
            nombres << f.first;
        // The supplier order writes one file a supplier: profiles and their
        // accessories (000000002), glass (000000003), hardware (000000004).
        const bool alProveedor = ofrecidos[j].contains(QStringLiteral("PedidoProveedor"));
        EXPECT_EQ(int(ficheros.size()), ofrecidos[j].size() + (alProveedor ? 2 : 0))
            << int(j) << ": " << ofrecidos[j].join(u' ').toStdString() << " / " << nombres.join(u'|').toStdString();
        EXPECT_EQ(alProveedor, j == dd_Presupuestos || j == dd_Pedidos);
        EXPECT_GE(ficheros.size(), 5u) << int(j);
        const QString prefijo = prefijos.at(j) + QString(numeros[j]).replace(u'/', u'_') + u' ';
        for (const auto& [fichero, texto] : ficheros) {
            SCOPED_TRACE(fichero.toStdString());
            EXPECT_TRUE(fichero.startsWith(prefijo));
            const QString plano = texto.simplified();
            // A supplier's order names its supplier, not the customer.
            if (fichero.contains(QStringLiteral("PedidoAProveedor "))) {
                const QString proveedor = fichero.section(u' ', -1).chopped(4);
                EXPECT_TRUE(QStringList({"000000002", "000000003", "000000004"}).contains(proveedor));
                QString nombreProveedor;
                Global::Proveedo_Nombre(proveedor, nombreProveedor);
                EXPECT_FALSE(nombreProveedor.trimmed().isEmpty());
                EXPECT_TRUE(plano.contains(nombreProveedor.trimmed())) << texto.toStdString();
                continue;
            }
            EXPECT_TRUE(plano.contains(kNombre));
            const bool lineas = fichero.contains(QStringLiteral("ParaCliente"));
            const bool totales = lineas || fichero.contains(QStringLiteral("Costes")) || fichero.contains(QStringLiteral("Despiece"));
            if (lineas) {
                for (const QString& i : kImportes)
                    EXPECT_TRUE(plano.contains(i)) << i.toStdString();
            }
            if (totales) {
                EXPECT_TRUE(plano.contains(kTotales)) << texto.toStdString();
            }
            if (totales && !lineas) {
                EXPECT_TRUE(plano.contains(QStringLiteral("IMPORTE LINEAS 1.130,102"))) << texto.toStdString();
            }
        }
    }
    // The quote's own offers: the new structure's description and glass.
    EXPECT_TRUE(pdfs[dd_Presupuestos][QStringLiteral("Presupuesto ") + QString(presupuesto).replace(u'/', u'_') +
                                      QStringLiteral(" ParaClienteFormatoColumnas.pdf")]
                    .simplified()
                    .contains(QStringLiteral("0001 ") + kDescripcion + QStringLiteral(" 1 169,630 169,630")));

    // 6. The listings to PDF: customers, quotes, invoices, structures.
    const QStringList antes = Ficheros();
    for (const char* entrada : {"Menu_LisFic_Clientes", "Menu_LisDia_Presupuestos", "Menu_LisDia_Facturas",
                                "Menu_LisFic_Estructuras"}) {
        dialogos.Then([&](TForm& f) {
            Destino(f, GlobalFastReport::FR_Destino_FicheroPDF);
            Acepta(f);
        });
        Menu(ventana, "Menu_Listados", entrada);
    }
    auto listados = Nuevos(antes);
    EXPECT_EQ(listados.size(), 4u);
    const QString clientes = listados[QStringLiteral("Listado - fichero de Clientes.pdf")].simplified();
    EXPECT_TRUE(clientes.contains(QStringLiteral("000000007 12345678Z ") + kNombre)) << clientes.toStdString();
    EXPECT_TRUE(clientes.contains(QStringLiteral("Total registros: 7")));
    // The quote, not valid once passed on, and its total with VAT.
    const QString presupuestos = listados[Global::Texto(116, 501, int(dd_Presupuestos)) + ".pdf"].simplified();
    EXPECT_TRUE(presupuestos.contains(presupuesto + u' ')) << presupuestos.toStdString();
    EXPECT_TRUE(presupuestos.contains(kNombre + QStringLiteral(" Media No val 1.367,42")));
    EXPECT_TRUE(presupuestos.contains(QStringLiteral("Total importe: 1.367,42")));
    // The invoice paid: nothing pending.
    const QString facturas = listados[Global::Texto(116, 501, int(dd_Facturas)) + ".pdf"].simplified();
    EXPECT_TRUE(facturas.contains(numeros[dd_Facturas] + u' ')) << facturas.toStdString();
    EXPECT_TRUE(facturas.contains(QStringLiteral("12345678Z ") + kNombre + QStringLiteral(" 1.367,42")));
    EXPECT_TRUE(facturas.contains(QStringLiteral("Total importe: 1.367,42 Total importe pendiente: 0,00")));
    // The new structure beside the one it was copied from: nine.
    const QString estructuras = listados[QStringLiteral("Listado - fichero de estructuras.pdf")].simplified();
    EXPECT_TRUE(estructuras.contains(kCopia + QStringLiteral(" PR60 ") + kDescripcion + QStringLiteral(" 1,00 1,00")))
        << estructuras.toStdString();
    EXPECT_TRUE(estructuras.contains(QStringLiteral("Total estructuras: 9")));
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
}
