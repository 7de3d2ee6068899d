// The visible-concept line editor: its rules as tables (a new line's values,
// the before-post messages in their order, what the controls show and let
// write, the figures) and a walk on the example quote: concept COLO added
// with 2 units, refused with both hand-amount toggles, then stored.
#include "JournalTestSupport.h"
#include "TestChildProcess.h"
#include "TestPrint.h"
#include "controls/inputs/MyButton.h"
#include "controls/General_Controls.h"
#include "controls/inputs/MyDbComboBox.h"
#include "controls/inputs/MyDbEdit.h"
#include "documents/Global_Configuracion.h"
#include "journal/Diario_Instala.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_CopiarLinea.h"
#include "journal/editor/DiarioPresupuestos_Edit_LineaConceptoVisible.h"
#include "journal/editor/DiarioPresupuestos_Edit_LineaConceptoVisible_Reglas.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace talvex;
using namespace talvex::Datos;
using journaltest::Carpeta;
namespace R = talvex::DiarioPresupuestos_Edit_LineaConceptoVisible_Reglas;

namespace {

QVariant valor(const std::vector<std::pair<QString, QVariant>>& v, const char* campo)
{
    for (const auto& [c, x] : v)
        if (c == QLatin1String(campo))
            return x;
    return {};
}

} // namespace

TEST(ConceptoVisibleReglas, NewLineNumberAndDiscounts)
{
    R::TCliente unico;
    unico.Encontrado = true;
    unico.PtjDtoQueC = dpdqcIndicadoEnLineas;
    unico.PtjDtoQueL = dpdqlUnicoVisible;
    unico.Ptj = {{"PTJDTOUNI1", 5}, {"PTJDTOUNI2", 2}, {"PTJDTOPER1", 30}};
    R::TCliente varios = unico;
    varios.PtjDtoQueC = dpdqcVariosOcultos;   // its header mode, turned into a line mode
    const struct {
        const char* Caso;
        std::optional<int> Ultima;
        int CabQue;
        R::TCliente Cliente;
        int Linea, Modo;
        double Uni1, Per1;
    } casos[] = {
        {"first line", std::nullopt, dpdqcSinDescuento, unico, 1, dpdqlSinDescuento, 0, 0},
        {"lines 1, 2, 7", 7, dpdqcSinDescuento, unico, 8, dpdqlSinDescuento, 0, 0},
        {"customer single", 2, dpdqcIndicadoEnLineas, unico, 3, dpdqlUnicoVisible, 5, 0},
        {"customer several", 2, dpdqcIndicadoEnLineas, varios, 3, dpdqlVariosOcultos, 0, 30},
        {"customer not found", 2, dpdqcIndicadoEnLineas, R::TCliente{}, 3, dpdqlSinDescuento, 0, 0},
    };
    for (const auto& c : casos) {
        const auto v = R::Defectos(QStringLiteral("2026/00002"), 1, c.Ultima, c.CabQue, c.Cliente);
        EXPECT_EQ(valor(v, "LINEA").toInt(), c.Linea) << c.Caso;
        EXPECT_EQ(valor(v, "PTJDTOQUEL").toInt(), c.Modo) << c.Caso;
        EXPECT_EQ(valor(v, "PTJDTOUNI1").toDouble(), c.Uni1) << c.Caso;
        EXPECT_EQ(valor(v, "PTJDTOPER1").toDouble(), c.Per1) << c.Caso;
        EXPECT_EQ(valor(v, "TIPO").toInt(), int(dtlConcepto)) << c.Caso;
        EXPECT_EQ(valor(v, "CANTIDAD").toDouble(), 1) << c.Caso;
        EXPECT_TRUE(valor(v, "OKCALC").toBool()) << c.Caso;
        EXPECT_EQ(valor(v, "VERSION").toInt(), 1) << c.Caso;
    }
}

// Each case sets what the one before does not, and some more: the message
// is always the first of the list that applies.
TEST(ConceptoVisibleReglas, BeforePostMessagesInOrder)
{
    const QString m1 = QStringLiteral("No puede activar al mismo tiempo el botón de no calcular desglose");
    const QString m2 = QStringLiteral("Si ya tiene en la cabecera marcado el botón de indicar importe total a mano, "
                                      "no puede también en una linea marcar el botón de no calcular desglose");
    const QString m3 = QStringLiteral("Si ya tiene en la cabecera marcado el botón de indicar importe total a mano, "
                                      "no puede también en una linea marcar el botón de meter a mano el importe");
    const QString m4 = QStringLiteral("Si los descuentos son ocultos (prorrateados)");
    const QString m5 = QStringLiteral("Ya existe otra linea con este número");
    const int enLineas = dpdqcIndicadoEnLineas;
    const struct {
        R::TAntesDeGuardar A;
        QString Empieza;
    } casos[] = {
        {{true, true, true, enLineas, dpdqlUnicoOculto, true}, m1},
        {{true, false, true, enLineas, dpdqlUnicoOculto, true}, m2},
        {{false, true, true, enLineas, dpdqlVariosOcultos, true}, m3},
        {{false, true, false, enLineas, dpdqlVariosOcultos, true}, m4},
        {{true, false, false, enLineas, dpdqlUnicoOculto, true}, m4},
        {{false, true, false, enLineas, dpdqlUnicoVisible, true}, m5},
        {{false, true, false, dpdqcUnicoOculto, dpdqlUnicoOculto, true}, m5},   // header not in the lines
        {{false, false, false, enLineas, dpdqlUnicoOculto, true}, m5},
        {{false, true, false, enLineas, dpdqlUnicoVisible, false}, QString()},
    };
    for (const auto& c : casos) {
        const QString m = R::MensajeAntesDeGuardar(c.A);
        if (c.Empieza.isEmpty())
            EXPECT_TRUE(m.isEmpty()) << m.toStdString();
        else
            EXPECT_TRUE(m.startsWith(c.Empieza)) << m.toStdString() << " / " << c.Empieza.toStdString();
    }
}

TEST(ConceptoVisibleReglas, InvoicesShownOnlyAndPercentagesChecked)
{
    EXPECT_TRUE(R::PuedeAbrir(dd_Facturas, General::rem_Show));
    EXPECT_FALSE(R::PuedeAbrir(dd_Facturas, General::rem_Edit));
    EXPECT_FALSE(R::PuedeAbrir(dd_Facturas, General::rem_Add));
    EXPECT_TRUE(R::PuedeAbrir(dd_Albaranes, General::rem_Add));
    EXPECT_FALSE(R::PuedeAbrir(dd_Unknow, General::rem_Show));
    EXPECT_EQ(R::Titulo(dd_Pedidos, General::rem_Edit), QStringLiteral("Modificando linea de pedido con concepto"));

    // The first one outside 0..100 in the columns' order (PRP before PER, 1 before 2).
    QHash<QString, double> p{{"PTJDTOPER2", 101}, {"PTJDTOPER1", -1}, {"PTJDTONOC2", 150}};
    EXPECT_EQ(R::PtjCategoriaFuera([&](const QString& c) { return p.value(c); }), QStringLiteral("PTJDTOPER1"));
    p[QStringLiteral("PTJDTOPER1")] = 100;
    EXPECT_EQ(R::PtjCategoriaFuera([&](const QString& c) { return p.value(c); }), QStringLiteral("PTJDTOPER2"));
    EXPECT_FALSE(R::PtjCategoriaFuera([](const QString&) { return 0.0; }));

    // "Several" modes: with the detail option, or when the line already has one.
    EXPECT_EQ(R::ModosOfrecidos(dpddSimple, dpdqcIndicadoEnLineas, dpdqlUnicoOculto).size(), 3u);
    EXPECT_EQ(R::ModosOfrecidos(dpddDetallado, dpdqcSinDescuento, 0).size(), 5u);
    EXPECT_EQ(R::ModosOfrecidos(dpddSimple, dpdqcIndicadoEnLineas, dpdqlVariosVisibles).size(), 5u);
}

TEST(ConceptoVisibleReglas, StatesByJournalRightAndToggles)
{
    R::TEntradaEstado e;
    e.Modo = General::rem_Edit;
    e.CabPtjDtoQueC = dpdqcIndicadoEnLineas;
    e.LinPtjDtoQueL = dpdqlUnicoVisible;
    R::TEstado s = R::Estado(e);
    for (const char* v : {"EdVersion", "EdConcepCodi", "EdConcepReag", "EdConcepCost", "PanTotCos", "PanTotBenC",
                          "PanCantidadSe", "EdPtjDtoQueL", "EdPtjDtoUni1", "Button_Fijado"})
        EXPECT_TRUE(s.Visibles.contains(QLatin1String(v))) << v;
    for (const char* v : {"EdVieneDeNum", "PanSinCalculos", "Button_PtjDescuento"})
        EXPECT_FALSE(s.Visibles.contains(QLatin1String(v))) << v;
    // Regrouping and cost only when locked; amounts only by hand.
    EXPECT_FALSE(s.Escribibles.contains(QStringLiteral("EdConcepCost")));
    EXPECT_FALSE(s.Escribibles.contains(QStringLiteral("EdTotImp")));
    EXPECT_EQ(s.Concepto, R::TColor::Azul);

    e.ConcepFija = true;
    e.Fijado = true;
    s = R::Estado(e);
    EXPECT_TRUE(s.Escribibles.contains(QStringLiteral("EdConcepCost")));
    EXPECT_TRUE(s.Escribibles.contains(QStringLiteral("EdTotImp")));
    EXPECT_FALSE(s.Escribibles.contains(QStringLiteral("EdTotImpCDto")));
    EXPECT_FALSE(s.FijadoEnFilaCDto);
    EXPECT_TRUE(s.FijadoAbajo && s.ConcepFijaAbajo && !s.NoCalcularAbajo);

    // Hidden discount: the amount after discount is the one typed.
    e.LinPtjDtoQueL = dpdqlUnicoOculto;
    s = R::Estado(e);
    EXPECT_TRUE(s.Escribibles.contains(QStringLiteral("EdTotImpCDto")));
    EXPECT_FALSE(s.Escribibles.contains(QStringLiteral("EdTotImp")));
    EXPECT_TRUE(s.FijadoEnFilaCDto);

    // Not calculated: red, the locked concept figures stay blue.
    e.LinOkCalc = false;
    s = R::Estado(e);
    EXPECT_EQ(s.Editables, R::TColor::Rojo);
    EXPECT_EQ(s.Paneles, R::TColor::Rojo);
    EXPECT_EQ(s.Concepto, R::TColor::Azul);

    // Without right 7 and without calculation: no costs, "Sin cálculos".
    e = {};
    e.Diario = dd_Pedidos;
    e.Permiso7 = false;
    e.NoCalcular = true;
    s = R::Estado(e);
    for (const char* v : {"EdConcepReag", "EdConcepCost", "PanTotCos", "PanTotBenC", "PanTotCosCon", "EdVersion"})
        EXPECT_FALSE(s.Visibles.contains(QLatin1String(v))) << v;
    for (const char* v : {"PanSinCalculos", "EdVieneDeNum", "EdVieneDeVer", "EdVieneDeLin"})
        EXPECT_TRUE(s.Visibles.contains(QLatin1String(v))) << v;
    EXPECT_TRUE(s.Escribibles.isEmpty() || !s.Escribibles.contains(QStringLiteral("EdCantidad")));   // show mode

    // Invoices: no concept code, no hand amount.
    e = {};
    e.Diario = dd_Facturas;
    s = R::Estado(e);
    for (const char* v : {"EdConcepCodi", "Button_Fijado", "EdConcepReag", "PanCantidadSe", "EdVieneDeLin"})
        EXPECT_FALSE(s.Visibles.contains(QLatin1String(v))) << v;
    EXPECT_EQ(s.Editables, R::TColor::Azul);
}

// Costs (right 7) or amounts; 3 decimals; the unit amount 0 for no units.
TEST(ConceptoVisibleReglas, Figures)
{
    QHash<QString, double> l{{"CANTIDAD", 4},        {"CANTIDADSE", 1},      {"TOTCOSCOO", 10},
                             {"TOTCOSCOV", 2.5},    {"TOTCOSDPO", 1},        {"TOTCOSOFV", 0.25},
                             {"TOTIMPCOO", 20},     {"TOTCOS", 13.75},       {"TOTIMPCDTO", 30},
                             {"TOTDTO", 3}};
    const auto campo = [&](const QString& c) { return l.value(c); };
    R::TCifras f = R::Cifras(campo, true);
    EXPECT_EQ(f.Conceptos, QStringLiteral("12,500"));
    EXPECT_EQ(f.Prorrateo, QStringLiteral("1,250"));
    EXPECT_EQ(f.Costes, QStringLiteral("13,750"));
    EXPECT_EQ(f.Descuento, QStringLiteral("3,00"));
    EXPECT_EQ(f.BenCDto, QStringLiteral("16,250"));   // 30 - 13,75
    EXPECT_EQ(f.ImpUnit, QStringLiteral("7,500"));    // 30 / 4
    EXPECT_EQ(f.CantidadSe, QStringLiteral("1"));
    EXPECT_EQ(f.CantidadPn, QStringLiteral("3"));
    EXPECT_EQ(R::Cifras(campo, false).Conceptos, QStringLiteral("20,000"));
    // Without the right the cost and the profit after discount, hidden, are
    // not given to their panels at all.
    EXPECT_EQ(R::Cifras(campo, false).Costes, QString());
    EXPECT_EQ(R::Cifras(campo, false).BenCDto, QString());
    EXPECT_EQ(R::Cifras(campo, false).ImpUnit, QStringLiteral("7,500"));
    l[QStringLiteral("CANTIDAD")] = 0;
    f = R::Cifras(campo, true);
    EXPECT_EQ(f.ImpUnit, QStringLiteral("0,000"));
    EXPECT_EQ(f.CantidadPn, QString());
}

// Quantities are kept with two decimals: a part of a unit passed on or
// pending is shown as kept, whole units without decimals, none blank.
TEST(ConceptoVisibleReglas, PartsOfAUnitPassedOnAndPending)
{
    const struct {
        double Cantidad, Servido;
        const char *Se, *Pn;
    } casos[] = {
        {2.5, 2, "2", "0,50"},   {2.5, 0.5, "0,50", "2"}, {1, 0.25, "0,25", "0,75"},
        {3, 3, "3", ""},         {1, 1.5, "1,50", ""},    {1500, 0, "", "1.500"},
    };
    for (const auto& k : casos) {
        const QHash<QString, double> l{{"CANTIDAD", k.Cantidad}, {"CANTIDADSE", k.Servido}};
        const R::TCifras f = R::Cifras([&](const QString& c) { return l.value(c); }, true);
        EXPECT_EQ(f.CantidadSe, QString::fromUtf8(k.Se)) << k.Cantidad << " " << k.Servido;
        EXPECT_EQ(f.CantidadPn, QString::fromUtf8(k.Pn)) << k.Cantidad << " " << k.Servido;
    }
}

// The discount shown in cents as the editor's panels show a stored figure:
// as the table keeps it (3 decimals), then in cents; a discount just
// calculated shows as it will once stored.
TEST(ConceptoVisibleReglas, DiscountShowsAsStored)
{
    const struct {
        double Calculado, Guardado;
        const char* Texto;
    } casos[] = {
        {10.0051, 10.005, "10,01"},   // 10,01 before storing, 10,00 after (its double lies below)
        {10.0049, 10.005, "10,01"},
        {2.6749, 2.675, "2,68"},
        {3.0044, 3.004, "3,00"},
    };
    for (const auto& k : casos) {
        for (const double v : {k.Calculado, k.Guardado}) {
            const QHash<QString, double> l{{"TOTDTO", v}};
            const auto campo = [&](const QString& c) { return l.value(c); };
            EXPECT_EQ(R::Cifras(campo, true).Descuento, QString::fromUtf8(k.Texto)) << v;
        }
    }
}

namespace {

class ConceptoVisible : public ::testing::Test {
protected:
    Carpeta c;
    test::DialogScope dialogos;
    QStringList preguntas;

    static TMyDbEdit* edit(TForm& f, const char* n) { return f.findChild<TMyDbEdit*>(QLatin1String(n)); }
    static TMyButton* boton(TForm& f, const char* n) { return f.findChild<TMyButton*>(QLatin1String(n)); }
    GeneralApollo::TApolloTable2* Lin() { return c.Lin(dd_Presupuestos); }
    bool VeLinea(const QString& numero, int version, int linea)
    {
        return GeneralApollo::Apollo_Busca(Lin(), QStringLiteral("NUM"),
                                           Global::Diario_ClaveLinea(numero, version, linea, dd_Presupuestos));
    }
};

} // namespace

// Quote 2026/00002 has one line: the concept line is line 2. COLO costs
// 35 a unit and belongs to regrouping MONT; 2 units.
TEST_F(ConceptoVisible, AddColoRefusedWithBothTogglesThenStored)
{
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    dialogos.Then([&](TForm& f) {
        auto& form = static_cast<TDiarioPresupuestos_Edit_LineaConceptoVisible_Form&>(f);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Añadiendo linea de presupuesto con concepto"));
        EXPECT_EQ(edit(f, "EdLinea")->text().toInt(), 2);
        edit(f, "EdConcepCodi")->setText(Demo::kConceptoColocacion);
        form.ConcepCodi_OnExit();
        EXPECT_EQ(edit(f, "EdConcepReag")->text().trimmed(), Demo::kReagrupaMontaje);
        EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("PanConcepReag"))->text().trimmed(),
                  QStringLiteral("Montaje y colocación en obra"));
        edit(f, "EdCantidad")->setText(QStringLiteral("2"));
        edit(f, "EdCantidad")->UpdateData();
        boton(f, "Button_NoCalcular")->Click();   // asks first
        boton(f, "Button_Fijado")->Click();
        EXPECT_TRUE(boton(f, "Button_Fijado")->Down());
        boton(f, "Button_Save")->Click();
        EXPECT_EQ(f.ModalResult(), mrNone);
        boton(f, "Button_Fijado")->Click();
        boton(f, "Button_Save")->Click();
    });
    dialogos.Then(journaltest::Responde(&preguntas, mrOk));
    EXPECT_TRUE(DiarioPresupuestos_Edit_LineaConceptoVisible::Abrir(dd_Presupuestos, General::rem_Add));
    EXPECT_EQ(preguntas.size(), 1);
    ASSERT_EQ(dialogos.Reporter->messages.size(), 1);
    EXPECT_TRUE(dialogos.Reporter->messages[0].startsWith(
        QStringLiteral("No puede activar al mismo tiempo el botón de no calcular desglose")));

    ASSERT_TRUE(VeLinea(Demo::kPresupuestoPendiente, 0, 2));
    const auto campo = [&](const char* n) { return Lin()->FieldByName(QLatin1String(n)); };
    EXPECT_EQ(campo("CONCEPCODI")->AsString().trimmed(), Demo::kConceptoColocacion);
    EXPECT_EQ(campo("TIPO")->AsInteger(), int(dtlConcepto));
    EXPECT_DOUBLE_EQ(campo("CANTIDAD")->AsFloat(), 2);
    EXPECT_DOUBLE_EQ(campo("CONCEPCOST")->AsFloat(), 35);
    EXPECT_TRUE(campo("NOCALCULAR")->AsBoolean());
    EXPECT_FALSE(campo("FIJADO")->AsBoolean());
    EXPECT_EQ(campo("DESCRIPCOP")->AsString().trimmed(), campo("DESCRIPCIO")->AsString().trimmed());
    EXPECT_TRUE(campo("DESCRIPCIO")->AsString().startsWith(QStringLiteral("Colocación en obra")));
    EXPECT_EQ(Lin()->State(), db::dsBrowse);
}

namespace {

// Another workstation: the program on the folder; at the test's word it
// copies line 1 of quote 2026/00002 as the line it proposes (2), then says
// how it went ('k' copied).
int CopiaLaLinea(const QString& Carpeta_, const talvex_test::ChildProcess::Channel& ch)
{
    TData d(Carpeta_);
    Data = &d;
    d.AbreTodas();
    if (ch.receive() != 'c')
        return 5;
    TDiarioPresupuestos_Edit_CopiarLinea_Parametros p;
    p.Numero = Demo::kPresupuestoPendiente;
    p.DeLinea = 1;
    p.ALinea = p.ALineaPropuesta =
        DiarioPresupuestos_Edit_CopiarLinea::LineaPropuesta(dd_Presupuestos, p.Numero, p.Version).value_or(-1);
    char r = 'e';
    try {
        r = DiarioPresupuestos_Edit_CopiarLinea::Copia(dd_Presupuestos, p) && p.ALinea == 2 ? 'k' : 'n';
    } catch (...) {
    }
    ch.send(r);
    ch.receive();
    return 0;
}

} // namespace

// The editor shows line 2 for the new concept line; meanwhile another
// workstation stores a line 2 of the same quote. "Guardar" stores the
// concept as line 3, the next free one (the number box cannot be typed
// in). Before, every "Guardar" was refused with "Ya existe otra linea con
// este número" and only leaving, which loses what was typed, remained.
TEST_F(ConceptoVisible, ANewLineTakesTheNextFreeNumberWhenItsOwnIsTakenMeanwhile)
{
    const QString carpeta = c.dir.path();
    c.data->CierraTodas();
    talvex_test::ChildProcess otro([&](const auto& ch) { return CopiaLaLinea(carpeta, ch); });
    c.data->AbreTodas();
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    char copiada = 0;
    int resultado = mrNone;
    dialogos.Then([&](TForm& f) {
        auto& form = static_cast<TDiarioPresupuestos_Edit_LineaConceptoVisible_Form&>(f);
        EXPECT_EQ(edit(f, "EdLinea")->text().toInt(), 2);
        EXPECT_FALSE(edit(f, "EdLinea")->isEnabled() && !edit(f, "EdLinea")->isReadOnly());
        edit(f, "EdConcepCodi")->setText(Demo::kConceptoColocacion);
        form.ConcepCodi_OnExit();
        otro.send('c');
        copiada = otro.receive();
        boton(f, "Button_Save")->Click();
        resultado = f.ModalResult();
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit_LineaConceptoVisible::Abrir(dd_Presupuestos, General::rem_Add));
    EXPECT_EQ(copiada, 'k');
    EXPECT_EQ(resultado, mrOk);
    EXPECT_EQ(dialogos.Reporter->messages, QStringList());
    otro.kill();

    // Line 2 is the other workstation's copy of line 1, line 3 the concept.
    ASSERT_TRUE(VeLinea(Demo::kPresupuestoPendiente, 0, 2));
    EXPECT_EQ(Lin()->FieldByName(QStringLiteral("TIPO"))->AsInteger(), int(dtlNormal));
    ASSERT_TRUE(VeLinea(Demo::kPresupuestoPendiente, 0, 3));
    EXPECT_EQ(Lin()->FieldByName(QStringLiteral("CONCEPCODI"))->AsString().trimmed(), Demo::kConceptoColocacion);
    EXPECT_FALSE(VeLinea(Demo::kPresupuestoPendiente, 0, 4));
}

TEST_F(ConceptoVisible, QuantityLimitAndLeavingWithoutSaving)
{
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    dialogos.Then([&](TForm& f) {
        TMyDbEdit* cantidad = edit(f, "EdCantidad");
        cantidad->setText(QStringLiteral("1.000.000"));
        boton(f, "Button_Save")->Click();
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_EQ(f.focusWidget(), cantidad);
        cantidad->setText(QStringLiteral("999.999,99"));
        EXPECT_NO_THROW(General::ControlAbortSiNo_Double(cantidad, true, 0, R::kCantidadMaxima));
        boton(f, "Button_Exit")->Click();
    });
    dialogos.Then(journaltest::Responde(&preguntas, mrOk));
    EXPECT_FALSE(DiarioPresupuestos_Edit_LineaConceptoVisible::Abrir(dd_Presupuestos, General::rem_Add));
    EXPECT_EQ(preguntas, QStringList{QStringLiteral("¿ Está seguro de salir sin guardar los cambios ?")});
    EXPECT_FALSE(VeLinea(Demo::kPresupuestoPendiente, 0, 2));
    EXPECT_EQ(Lin()->State(), db::dsBrowse);
}

// A line whose cost (units × unit cost) the document's totals cannot hold
// (9.999.999,999) is refused in the box it is typed in, saying why, not by
// "Calcular" naming a column; at the limit it is taken.
TEST_F(ConceptoVisible, ALineCostTheDocumentCannotHoldIsRefusedWhereTyped)
{
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    QString porCantidad, porCoste;
    bool abierto = false;
    dialogos.Then([&](TForm& f) {
        TMyDbEdit* coste = edit(f, "EdConcepCost");
        TMyDbEdit* cantidad = edit(f, "EdCantidad");
        coste->setText(QStringLiteral("500.000"));
        cantidad->setText(QStringLiteral("20,01"));
        porCantidad = test::SaidWhy(&f, [&] { boton(f, "Button_Save")->Click(); });
        abierto = f.ModalResult() == mrNone;
        cantidad->setText(QStringLiteral("20"));
        coste->setText(QStringLiteral("500.000,001"));
        porCoste = test::SaidWhy(&f, [&] { boton(f, "Button_Save")->Click(); });
        EXPECT_EQ(f.ModalResult(), mrNone);
        coste->setText(QStringLiteral("499.999,9999"));
        boton(f, "Button_Exit")->Click();
    });
    dialogos.Then(journaltest::Responde(&preguntas, mrOk));
    EXPECT_FALSE(DiarioPresupuestos_Edit_LineaConceptoVisible::Abrir(dd_Presupuestos, General::rem_Add));
    EXPECT_TRUE(abierto);
    EXPECT_EQ(porCantidad, QString::fromUtf8("Unidades por coste ud.med. dan 10.005.000,000: el documento no guarda un "
                                             "coste de más de 9.999.999,999."));
    EXPECT_TRUE(porCoste.startsWith(QString::fromUtf8("Unidades por coste ud.med. dan 10.000.000,0"))) << porCoste.toStdString();
    EXPECT_TRUE(R::MotivoCosteLinea(20, 499999.9999).isEmpty());
    EXPECT_FALSE(R::MotivoCosteLinea(20, 500000.0001).isEmpty());
}

TEST_F(ConceptoVisible, EntryChecks)
{
    // Editing an invoice line is refused before the form opens; a line of
    // another document too.
    ASSERT_TRUE(c.Ve(dd_Facturas, Demo::kFacturaPagada));
    EXPECT_FALSE(DiarioPresupuestos_Edit_LineaConceptoVisible::Abrir(dd_Facturas, General::rem_Edit));
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(c.Lin(dd_Presupuestos), QStringLiteral("NUM"),
                                            Global::Diario_ClaveLinea(Demo::kPresupuestoServido, 0, 1,
                                                                      dd_Presupuestos)));
    EXPECT_FALSE(DiarioPresupuestos_Edit_LineaConceptoVisible::Abrir(dd_Presupuestos, General::rem_Show));
    EXPECT_FALSE(DiarioPresupuestos_Edit_LineaConceptoVisible::AbrirLOE(ddloe_Estructuras, General::rem_Show));
    EXPECT_EQ(dialogos.Runner->Runs, 0);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty());
}

// COLO (35, MONT) locked, then DESM (30) typed: the description follows,
// the cost stays; unlocked with a code no longer in the master: empty, 0.
TEST_F(ConceptoVisible, LockedConceptKeepsItsCost)
{
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    dialogos.Then([&](TForm& f) {
        auto& form = static_cast<TDiarioPresupuestos_Edit_LineaConceptoVisible_Form&>(f);
        const auto campo = [&](const char* n) { return form.FTabla->FieldByName(QLatin1String(n)); };
        edit(f, "EdConcepCodi")->setText(Demo::kConceptoColocacion);
        form.ConcepCodi_OnExit();
        EXPECT_TRUE(edit(f, "EdConcepCost")->ReadOnly());   // shown, written by the master
        boton(f, "Button_ConcepFija")->Click();
        EXPECT_TRUE(boton(f, "Button_ConcepFija")->Down());
        EXPECT_TRUE(campo("CONCEPFIJA")->AsBoolean());
        edit(f, "EdConcepCodi")->setText(Demo::kConceptoDesmontaje);
        form.ConcepCodi_OnExit();
        EXPECT_TRUE(campo("DESCRIPCIO")->AsString().startsWith(QStringLiteral("Desmontaje")));
        EXPECT_DOUBLE_EQ(campo("CONCEPCOST")->AsFloat(), 35);
        EXPECT_EQ(campo("CONCEPREAG")->AsString().trimmed(), Demo::kReagrupaMontaje);
        campo("CONCEPCODI")->SetAsString(QStringLiteral("ZZZZ"));
        boton(f, "Button_ConcepFija")->Click();
        EXPECT_FALSE(campo("CONCEPFIJA")->AsBoolean());
        EXPECT_DOUBLE_EQ(campo("CONCEPCOST")->AsFloat(), 0);
        EXPECT_EQ(campo("CONCEPREAG")->AsString().trimmed(), QString());
        form.FTabla->Cancel();
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(DiarioPresupuestos_Edit_LineaConceptoVisible::Abrir(dd_Presupuestos, General::rem_Add));
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty());
}

namespace {

// Types a text into a box as the user does (its text selected first) and
// leaves it with Tab; whether the box let the focus go.
bool TecleaYSale(QWidget* caja, const QString& texto)
{
    caja->setFocus();
    QApplication::processEvents();
    if (auto* e = qobject_cast<QLineEdit*>(caja))
        e->selectAll();
    QTest::keyClick(caja, Qt::Key_Delete);
    for (QChar ch : texto) {
        QKeyEvent pulsa(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(caja, &pulsa);
    }
    QTest::keyClick(caja, Qt::Key_Tab);
    QApplication::processEvents();
    return !caja->hasFocus();
}

} // namespace

// Each journal that adds concept lines: the units typed and left are the
// line's at once, so the pending units show them; the discount mode chosen
// and left shows its boxes (one percentage, or the "Detalle" button) and
// clears what the mode before had; a percentage typed is the line's. Before,
// every value waited in its box until "Guardar": "Pendientes" kept the old
// units and the percentage boxes never came, so a line's own discount could
// not be typed.
TEST_F(ConceptoVisible, WhatIsTypedAndLeftIsTheLinesAtOnceInEveryJournal)
{
    const struct {
        TDatosDiario Diario;
        QString Numero;
        bool Pendientes;
    } casos[] = {{dd_Presupuestos, Demo::kPresupuestoPendiente, true},
                 {dd_Pedidos, Demo::kPedidoPendiente, true},
                 {dd_Albaranes, Demo::kAlbaranPendiente, false}};
    // The "several" modes are offered.
    const TDatosPtjDescuento_Detalle detalle = Global::Configuracion_Programa.PtjDtoDeta;
    Global::Configuracion_Programa.PtjDtoDeta = dpddDetallado;
    for (const auto& k : casos) {
        SCOPED_TRACE(int(k.Diario));
        ASSERT_TRUE(c.Ve(k.Diario, k.Numero));
        GeneralApollo::TApolloTable2* cab = c.Cab(k.Diario);
        cab->Edit();
        cab->FieldByName(QStringLiteral("PTJDTOQUEC"))->SetAsInteger(dpdqcIndicadoEnLineas);
        cab->Post();
        GeneralApollo::TApolloTable2* lin = c.Lin(k.Diario);
        const auto campo = [&](const char* n) { return lin->FieldByName(QLatin1String(n))->AsFloat(); };
        double unidades = -1, uni1 = -1, uni1TrasVarios = -1;
        QString pendientes;
        bool salioUnidades = false, uniVisible = false, detalleVisible = false, uniOculto = false;
        dialogos.Then([&](TForm& f) {
            salioUnidades = TecleaYSale(edit(f, "EdCantidad"), QStringLiteral("3"));
            unidades = campo("CANTIDAD");
            pendientes = f.findChild<QLabel*>(QStringLiteral("PanCantidadPn"))->text();
            auto* modo = f.findChild<TMyDbComboBox*>(QStringLiteral("EdPtjDtoQueL"));
            // "Único visible", then a percentage typed.
            modo->setFocus();
            modo->setCurrentIndex(dpdqlUnicoVisible - 1);
            emit modo->activated(dpdqlUnicoVisible - 1);
            QTest::keyClick(modo, Qt::Key_Tab);
            uniVisible = edit(f, "EdPtjDtoUni1")->isVisible();
            TecleaYSale(edit(f, "EdPtjDtoUni1"), QStringLiteral("7,5"));
            uni1 = campo("PTJDTOUNI1");
            // "Varios visibles": the button, the single percentages cleared.
            modo->setFocus();
            modo->setCurrentIndex(dpdqlVariosVisibles - 1);
            emit modo->activated(dpdqlVariosVisibles - 1);
            QTest::keyClick(modo, Qt::Key_Tab);
            detalleVisible = boton(f, "Button_PtjDescuento")->isVisible();
            uniOculto = !edit(f, "EdPtjDtoUni1")->isVisible();
            uni1TrasVarios = campo("PTJDTOUNI1");
            boton(f, "Button_Exit")->Click();
        });
        dialogos.Then(journaltest::Responde(&preguntas, mrOk));
        EXPECT_FALSE(DiarioPresupuestos_Edit_LineaConceptoVisible::Abrir(k.Diario, General::rem_Add));
        EXPECT_TRUE(salioUnidades);
        EXPECT_DOUBLE_EQ(unidades, 3);
        if (k.Pendientes) {
            EXPECT_EQ(pendientes, QStringLiteral("3"));
        }
        EXPECT_TRUE(uniVisible);
        EXPECT_DOUBLE_EQ(uni1, 7.5);
        EXPECT_TRUE(detalleVisible);
        EXPECT_TRUE(uniOculto);
        EXPECT_DOUBLE_EQ(uni1TrasVarios, 0);
        EXPECT_EQ(lin->State(), db::dsBrowse);
    }
    Global::Configuracion_Programa.PtjDtoDeta = detalle;
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join(u'|').toStdString();
}

// An amount typed by hand is refused below what the lines' column keeps
// (-999.999,999, N 11,3), naming its box, and taken at the limit; typed back
// as shown it is no change. Before, -1.000.000 passed the box and "Guardar"
// failed naming the column TOTIMP.
TEST_F(ConceptoVisible, AnAmountByHandWithinWhatTheLineKeeps)
{
    ASSERT_TRUE(c.Ve(dd_Pedidos, Demo::kPedidoPendiente));
    c.Cab(dd_Pedidos)->Edit();
    c.Cab(dd_Pedidos)->FieldByName(QStringLiteral("PTJDTOQUEC"))->SetAsInteger(dpdqcSinDescuento);
    c.Cab(dd_Pedidos)->FieldByName(QStringLiteral("FIJADO"))->SetAsBoolean(false);
    c.Cab(dd_Pedidos)->Post();
    QString porDebajo, mostrado;
    bool salioDebajo = true, salioLimite = false, salioMostrado = false;
    double limite = 0, trasMostrado = 0;
    dialogos.Then([&](TForm& f) {
        boton(f, "Button_Fijado")->Click();
        TMyDbEdit* importe = edit(f, "EdTotImp");
        porDebajo = test::SaidWhy(&f, [&] { salioDebajo = TecleaYSale(importe, QStringLiteral("-1.000.000")); });
        salioLimite = TecleaYSale(importe, QStringLiteral("-999.999,999"));
        limite = c.Lin(dd_Pedidos)->FieldByName(QStringLiteral("TOTIMP"))->AsFloat();
        importe->setFocus();
        QApplication::processEvents();
        mostrado = importe->text();
        salioMostrado = TecleaYSale(importe, mostrado);
        trasMostrado = c.Lin(dd_Pedidos)->FieldByName(QStringLiteral("TOTIMP"))->AsFloat();
        boton(f, "Button_Save")->Click();
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit_LineaConceptoVisible::Abrir(dd_Pedidos, General::rem_Add));
    EXPECT_FALSE(salioDebajo);
    EXPECT_TRUE(porDebajo.contains(QStringLiteral("=Importe"))) << porDebajo.toStdString();
    EXPECT_FALSE(porDebajo.contains(QStringLiteral("TOTIMP"))) << porDebajo.toStdString();
    EXPECT_TRUE(salioLimite);
    EXPECT_DOUBLE_EQ(limite, -999999.999);
    EXPECT_TRUE(salioMostrado) << mostrado.toStdString();
    EXPECT_DOUBLE_EQ(trasMostrado, -999999.999);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join(u'|').toStdString();
}

// The reference and the description are kept with one byte a character: a
// character they cannot hold is refused beside its box, naming it; "€" and
// accents are taken. Before, a message named the columns REFERENCIA and
// DESCRIPCIO.
TEST_F(ConceptoVisible, ATextTheLineCannotHoldIsRefusedNamingItsBox)
{
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    QString porReferencia, porDescripcion, referencia;
    bool salioReferencia = true, salioDescripcion = true;
    dialogos.Then([&](TForm& f) {
        auto& form = static_cast<TDiarioPresupuestos_Edit_LineaConceptoVisible_Form&>(f);
        porReferencia = test::SaidWhy(
            &f, [&] { salioReferencia = TecleaYSale(edit(f, "EdReferencia"), QString::fromUtf8("OBRA Ω")); });
        TecleaYSale(edit(f, "EdReferencia"), QString::fromUtf8("OBRA Ñ €"));
        referencia = form.FTabla->FieldByName(QStringLiteral("REFERENCIA"))->AsString().trimmed();
        auto* memo = f.findChild<TDBMemo*>(QStringLiteral("EdDescripcio"));
        memo->setFocus();
        QKeyEvent pulsa(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("Ω"));
        QApplication::sendEvent(memo, &pulsa);
        porDescripcion = test::SaidWhy(&f, [&] { QTest::keyClick(memo, Qt::Key_Tab); });
        salioDescripcion = !memo->hasFocus();
        boton(f, "Button_Exit")->Click();
    });
    dialogos.Then(journaltest::Responde(&preguntas, mrOk));
    EXPECT_FALSE(DiarioPresupuestos_Edit_LineaConceptoVisible::Abrir(dd_Presupuestos, General::rem_Add));
    EXPECT_FALSE(salioReferencia);
    EXPECT_EQ(porReferencia, QString::fromUtf8("«Referen.obra» no admite el carácter \"Ω\"."));
    EXPECT_EQ(referencia, QString::fromUtf8("OBRA Ñ €"));
    EXPECT_FALSE(salioDescripcion);
    EXPECT_EQ(porDescripcion, QString::fromUtf8("«Descripción» no admite el carácter \"Ω\"."));
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join(u'|').toStdString();
}

// A new concept line of a delivery note given "Varios visibles": its
// "Detalle" opens the line's percentages, and what is typed there is stored
// with the line.
TEST_F(ConceptoVisible, ASeveralModeChosenOpensTheLinesPercentagesAndStoresThem)
{
    ASSERT_TRUE(c.Ve(dd_Albaranes, Demo::kAlbaranPendiente));
    GeneralApollo::TApolloTable2* cab = c.Cab(dd_Albaranes);
    cab->Edit();
    cab->FieldByName(QStringLiteral("PTJDTOQUEC"))->SetAsInteger(dpdqcIndicadoEnLineas);
    cab->FieldByName(QStringLiteral("FIJADO"))->SetAsBoolean(false);
    cab->Post();
    const TDatosPtjDescuento_Detalle detalle = Global::Configuracion_Programa.PtjDtoDeta;
    Global::Configuracion_Programa.PtjDtoDeta = dpddDetallado;
    int linea = 0;
    dialogos.Then([&](TForm& f) {
        linea = edit(f, "EdLinea")->text().toInt();
        edit(f, "EdConcepCodi")->setText(Demo::kConceptoColocacion);
        static_cast<TDiarioPresupuestos_Edit_LineaConceptoVisible_Form&>(f).ConcepCodi_OnExit();
        auto* modo = f.findChild<TMyDbComboBox*>(QStringLiteral("EdPtjDtoQueL"));
        modo->setFocus();
        modo->setCurrentIndex(dpdqlVariosVisibles - 1);
        emit modo->activated(dpdqlVariosVisibles - 1);
        QTest::keyClick(modo, Qt::Key_Tab);
        dialogos.Then([&](TForm& d) {
            TecleaYSale(d.findChild<TMyDbEdit*>(QStringLiteral("EdPtjDtoCoV1")), QStringLiteral("12,5"));
            d.findChild<TMyButton*>(QStringLiteral("Button_Save"))->Click();
        });
        boton(f, "Button_PtjDescuento")->Click();
        boton(f, "Button_Save")->Click();
    });
    EXPECT_TRUE(Diario::LineaConceptoVisible(dd_Albaranes, General::rem_Add));
    Global::Configuracion_Programa.PtjDtoDeta = detalle;
    EXPECT_EQ(dialogos.Runner->Runs, 2);
    db::TApolloTable* aux = Global::Diario_TablaLineasAux(dd_Albaranes);
    aux->Refresh();
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(aux, QStringLiteral("NUM"),
                                            Global::Diario_ClaveLinea(Demo::kAlbaranPendiente, 0, linea, dd_Albaranes)));
    EXPECT_EQ(aux->FieldByName(QStringLiteral("PTJDTOQUEL"))->AsInteger(), int(dpdqlVariosVisibles));
    EXPECT_DOUBLE_EQ(aux->FieldByName(QStringLiteral("PTJDTOCOV1"))->AsFloat(), 12.5);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join(u'|').toStdString();
}
