// The structure line editor's data pages on the demo folder: a quote line
// added from the catalogue through "Datos 1" (typed code, measures,
// quantity, labour rates, default glass, "no calcular", Save); loading a
// catalogue structure (found, same code, cleared, unreadable); the field
// rules at post; the totals panels over the record's fields.
#include "EditorTestSupport.h"
#include "LineaEstructuraTestSupport.h"
#include "TestPrint.h"

#include "controls/inputs/MyDbEdit.h"
#include "demo/Demo_Codigos.h"
#include "demo/Demo_Maestros.h"
#include "foundation/general/General_Text.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "platform/base/Exceptions.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Lookups.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_CostesMano.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Diario.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_VidrioDef.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>

using namespace lineatest;
using talvex::test::DialogScope;
namespace LE = talvex::DiarioPresupuestos_Edit_LineaEstructura;
using Form = talvex::TDiarioPresupuestos_Edit_LineaEstructura_Form;

namespace {

const QString kV2H = QStringLiteral("V2H-PR60");
const QString kV1H = QStringLiteral("V1H-PR60");

// Types Texto over the edit's text and leaves it with Tab.
void escribe(QWidget* w, const QString& Texto)
{
    ASSERT_TRUE(w);
    w->activateWindow();
    w->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, Texto);
    QTest::keyClick(w, Qt::Key_Tab);
}

double real(db::TDataSet* t, const char* Campo)
{
    return t->FieldByName(QLatin1String(Campo))->AsFloat();
}

bool logicoDe(db::TDataSet* t, const char* Campo)
{
    return t->FieldByName(QLatin1String(Campo))->AsBoolean();
}

QString texto(db::TDataSet* t, const char* Campo)
{
    return t->FieldByName(QLatin1String(Campo))->AsString().trimmed();
}

// The pending quote with its labour kept in the lines.
GeneralApollo::TApolloTable2* presupuesto()
{
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(dd_Presupuestos);
    EXPECT_TRUE(GeneralApollo::Apollo_Busca(
        cab, QStringLiteral("NUM"), Global::Diario_ClaveCabecera(Demo::kPresupuestoPendiente, 0, dd_Presupuestos)));
    cab->Edit();
    cab->FieldByName(QStringLiteral("MANOQUE"))->SetAsInteger(dmodEnLineas);
    cab->Post();
    return cab;
}

} // namespace

TEST(LineaEstructuraDatosDemo, WalkAddsAQuoteLineFromTheCatalogue)
{
    Entorno entorno;
    TData& d = entorno.D();
    presupuesto();
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(dd_Presupuestos);
    // The operator's rates as its record holds them.
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(
        &d.OperarioAUX, QStringLiteral("COD"), Global::ClaveCodigo(Demo::kOperarioOficial, 4)));
    std::vector<double> tarifas;
    for (const char* c : {"MANOCELA", "MANOCCOL", "MANOCSEI", "MANOCSEE", "MANOCREC", "MANOCOTR"})
        tarifas.push_back(real(&d.OperarioAUX, c));

    DialogScope dialogos;
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        db::TDataSet* t = f.FTabla;
        EXPECT_EQ(f.Paginas->currentWidget(), f.Dat1_Pagina);
        EXPECT_EQ(f.windowTitle(), "Añadiendo linea de presupuesto con concepto con una estructura");
        // The catalogue structure: its design, description, series and hours.
        escribe(hijo<QWidget>(f, "Dat1_EdEstructu"), kV2H);
        EXPECT_EQ(texto(t, "ESTRUCTU"), kV2H);
        EXPECT_EQ(f.FEstructura->Ancho(), 1200);
        EXPECT_EQ(real(t, "ANCHO"), 1200);
        EXPECT_EQ(texto(t, "DESCRIPCIO"), "Ventana practicable 2 hojas PR60");
        EXPECT_EQ(texto(t, "SERIE"), Demo::kSeriePracticable);
        EXPECT_EQ(real(t, "MANOHELA"), 1.5);
        EXPECT_EQ(real(t, "MANOHCOL"), 1.0);
        // A width out of range keeps the focus and the old width; 1400 goes to the structure.
        auto* ancho = hijo<QWidget>(f, "Dat1_EdAncho");
        escribe(ancho, QStringLiteral("100000"));
        EXPECT_EQ(QApplication::focusWidget(), ancho);
        EXPECT_EQ(real(t, "ANCHO"), 1200);
        EXPECT_EQ(f.FEstructura->Ancho(), 1200);
        escribe(ancho, QStringLiteral("1400"));
        EXPECT_EQ(real(t, "ANCHO"), 1400);
        EXPECT_EQ(f.FEstructura->Ancho(), 1400);
        f.Paginas->setCurrentWidget(f.Dise_Pagina);
        EXPECT_EQ(f.Dise_Panel_X->text(), "Ancho=1.400");
        f.Paginas->setCurrentWidget(f.Dat1_Pagina);
        // The quantity: dots are thousands separators; shown grouped.
        auto* cantidad = hijo<QLineEdit>(f, "Dat1_EdCantidad");
        escribe(cantidad, QStringLiteral("1.234"));
        EXPECT_EQ(real(t, "CANTIDAD"), 1234);
        EXPECT_EQ(cantidad->text(), "1.234");
        escribe(hijo<QWidget>(f, "Dat1_EdAcabPer"), Demo::kAcabadoBlanco);
        EXPECT_EQ(texto(t, "ACABPER"), Demo::kAcabadoBlanco);

        // Labour: the operator fills its six rates.
        dialogos.Then([&](TForm& m) {
            EXPECT_EQ(m.windowTitle(), "Costes/hora de mano de obra indicados en linea");
            escribe(hijo<QWidget>(m, "EdManoCOpe"), Demo::kOperarioOficial);
            pulsa(m, "Button_Save");
        });
        pulsa(f, "Dat1_Button_CostesHoraMano");
        EXPECT_EQ(texto(t, "MANOCOPE"), Demo::kOperarioOficial);
        int i = 0;
        for (const char* c : {"MANOCELA", "MANOCCOL", "MANOCSEI", "MANOCSEE", "MANOCREC", "MANOCOTR"})
            EXPECT_EQ(real(t, c), tarifas[size_t(i++)]) << c;

        // Default glass: every glass fill not set by hand takes it.
        dialogos.Then([&](TForm& m) {
            EXPECT_EQ(m.windowTitle(), "Parámetros del vidrio por defecto");
            escribe(hijo<QWidget>(m, "EdVidrio"), Demo::kVidrioBajoEmisivo);
            pulsa(m, "Button_Save");
        });
        pulsa(f, "Dat1_Button_Vidrio");
        EXPECT_EQ(texto(t, "VIDRIO"), Demo::kVidrioBajoEmisivo);
        EXPECT_EQ(f.FEstructura->Vidrio(), Demo::kVidrioBajoEmisivo);
        int vidrios = 0;
        for (const TEstructuraPanel& p : f.FEstructura->Paneles().Lista())
            if (p.PanelTipo == deptVidrio && !p.Manual) {
                EXPECT_EQ(p.Codigo, Demo::kVidrioBajoEmisivo);
                ++vidrios;
            }
        EXPECT_EQ(vidrios, 2);

        // "No calcular": asked, then the categories give way and the amount is typed.
        EXPECT_TRUE(hijo<QWidget>(f, "Dat1_PanTotCosPer")->isVisible());
        EXPECT_TRUE(hijo<QLineEdit>(f, "Dat1_EdTotImp")->isReadOnly());
        dialogos.Then([](TForm& m) { QTest::keyClick(&m, Qt::Key_Return); });
        pulsa(f, "Dat1_Button_NoCalcular");
        EXPECT_TRUE(t->FieldByName(QStringLiteral("NOCALCULAR"))->AsBoolean());
        EXPECT_FALSE(hijo<QWidget>(f, "Dat1_PanTotCosPer")->isVisible());
        EXPECT_FALSE(hijo<QWidget>(f, "Dat1_EdManoHEla")->isVisible());
        EXPECT_FALSE(hijo<QWidget>(f, "Dat1_Button_CostesHoraMano")->isVisible());
        auto* sin = hijo<QLabel>(f, "Dat1_PanSinCalculos");
        EXPECT_TRUE(sin->isVisible());
        EXPECT_EQ(sin->text(), "Sin cálculos");
        EXPECT_FALSE(hijo<QLineEdit>(f, "Dat1_EdTotImp")->isReadOnly());
        EXPECT_TRUE(hijo<TMyButton>(f, "Dat1_Button_NoCalcular")->Down());
        escribe(hijo<QWidget>(f, "Dat1_EdTotImp"), QStringLiteral("950"));
        pulsa(f, "Button_Save");
    });
    ASSERT_TRUE(LE::Abrir(ddloe_Presupuestos, General::rem_Add, dtlNormal));
    EXPECT_EQ(dialogos.Reporter->messages.size(), 0u);
    EXPECT_EQ(texto(lin, "ESTRUCTU"), kV2H);
    EXPECT_EQ(real(lin, "ANCHO"), 1400);
    EXPECT_EQ(real(lin, "CANTIDAD"), 1234);
    EXPECT_EQ(real(lin, "TOTIMP"), 950);
    EXPECT_EQ(texto(lin, "VIDRIO"), Demo::kVidrioBajoEmisivo);
    EXPECT_EQ(texto(lin, "MANOCOPE"), Demo::kOperarioOficial);
    EXPECT_TRUE(lin->FieldByName(QStringLiteral("NOCALCULAR"))->AsBoolean());
    // The stored structure is the edited one.
    TEstructura guardada;
    ASSERT_TRUE(guardada.LoadFromField(lin->FieldByName(QStringLiteral("ESTRUCTURA")), false, false));
    EXPECT_EQ(guardada.Ancho(), 1400);
    EXPECT_EQ(guardada.Vidrio(), Demo::kVidrioBajoEmisivo);

    // Opened again, shown and edited: "Unidades" as the quantity's text gives
    // it, "1.234", not the number's own "1.234,00".
    for (const General::TRecordEditMode modo : {General::rem_Show, General::rem_Edit}) {
        QString mostrada;
        dialogos.Then([&](TForm& forma) {
            mostrada = hijo<QLineEdit>(forma, "Dat1_EdCantidad")->text();
            forma.SetModalResult(mrCancel);
        });
        EXPECT_FALSE(LE::Abrir(ddloe_Presupuestos, modo, dtlNormal));
        EXPECT_EQ(mostrada, "1.234") << int(modo);
    }
}

// The editor shows line 2 for the new structure line of the pending quote;
// another workstation stores a line 2 of that quote meanwhile. "Guardar"
// stores the structure as line 3, the next free one: the number box cannot
// be typed in, and before every "Guardar" was refused with "Ya existe otra
// linea con este número".
TEST(LineaEstructuraDatosDemo, ANewLineTakesTheNextFreeNumberWhenItsOwnIsTakenMeanwhile)
{
    Entorno entorno;
    presupuesto();
    DialogScope dialogos;
    int resultado = mrNone;
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(hijo<QLineEdit>(f, "Dat1_EdLinea")->text().toInt(), 2);
        escribe(hijo<QWidget>(f, "Dat1_EdEstructu"), kV2H);
        escribe(hijo<QWidget>(f, "Dat1_EdAcabPer"), Demo::kAcabadoBlanco);
        {
            // The other workstation: its own data module on the folder.
            TData otro(entorno.Carpeta.Dir.path());
            otro.Presupu1.Abre();
            otro.Presupu1.Append();
            otro.Presupu1.FieldByName(QStringLiteral("NUMERO"))->SetAsString(Demo::kPresupuestoPendiente);
            otro.Presupu1.FieldByName(QStringLiteral("LINEA"))->SetAsInteger(2);
            otro.Presupu1.FieldByName(QStringLiteral("DESCRIPCIO"))->SetAsString(QStringLiteral("Del otro puesto"));
            otro.Presupu1.Post();
            otro.CierraTodas();
        }
        pulsa(f, "Button_Save");
        resultado = f.ModalResult();
    });
    EXPECT_TRUE(LE::Abrir(ddloe_Presupuestos, General::rem_Add, dtlNormal));
    EXPECT_EQ(resultado, mrOk);
    EXPECT_EQ(dialogos.Reporter->messages, QStringList());
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(dd_Presupuestos);
    const auto linea = [&](int n) {
        return GeneralApollo::Apollo_Busca(
            lin, QStringLiteral("NUM"), Global::Diario_ClaveLinea(Demo::kPresupuestoPendiente, 0, n, dd_Presupuestos));
    };
    ASSERT_TRUE(linea(2));
    EXPECT_EQ(texto(lin, "DESCRIPCIO"), QStringLiteral("Del otro puesto"));
    ASSERT_TRUE(linea(3));
    EXPECT_EQ(texto(lin, "ESTRUCTU"), kV2H);
    EXPECT_FALSE(linea(4));
}

// A button action that fails after it changed the structure still refreshes
// the pages, as a failed calculation does: V2H-PR60 loaded calculated, then a new
// default glass accepted and the glass table failing while the beads are
// put back for it. The structure is no longer calculated, and the line says
// so (before, it kept OKCALC as if the structure still were).
TEST(LineaEstructuraDatosDemo, AFailedButtonActionStillRefreshesThePages)
{
    Entorno entorno;
    TData& d = entorno.D();
    presupuesto();
    DialogScope dialogos;
    bool antes = false, disparado = false, despues = true, estructura = true;
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        // Loaded calculated, as the catalogue stores it ("Calcular" disabled).
        escribe(hijo<QWidget>(f, "Dat1_EdEstructu"), kV2H);
        if (hijo<TMyButton>(f, "Button_Calc")->isEnabled())
            pulsa(f, "Button_Calc");
        antes = f.FTabla->FieldByName(QStringLiteral("OKCALC"))->AsBoolean() && f.FEstructura->CalcOk();
        bool lanzado = false;
        dialogos.Then([&](TForm& m) {
            escribe(hijo<QWidget>(m, "EdVidrio"), Demo::kVidrioBajoEmisivo);
            pulsa(m, "Button_Save");
            // From here on the glass table fails.
            d.VidriosAUX.SetBeforeScroll([&](db::TDataSet*) {
                if (!lanzado) {
                    lanzado = true;
                    throw EMessageAbort(QStringLiteral("Fallo provocado al leer"));
                }
            });
        });
        pulsa(f, "Dat1_Button_Vidrio");
        d.VidriosAUX.SetBeforeScroll(nullptr);
        disparado = lanzado;
        despues = f.FTabla->FieldByName(QStringLiteral("OKCALC"))->AsBoolean();
        estructura = f.FEstructura->CalcOk();
        dialogos.Then([](TForm& m) { QTest::keyClick(&m, Qt::Key_Return); });
        pulsa(f, "Button_Exit");
    });
    EXPECT_FALSE(LE::Abrir(ddloe_Presupuestos, General::rem_Add, dtlNormal));
    EXPECT_TRUE(antes);
    ASSERT_TRUE(disparado);
    EXPECT_EQ(dialogos.Reporter->messages, QStringList{"Fallo provocado al leer"});
    EXPECT_FALSE(estructura);
    EXPECT_FALSE(despues);
}

// Scaling the 1200 mm window's module to 1310 leaves its width a hair off
// (1309,999…), shown and kept in the record as 1310. That width typed back,
// or put back when the labour dialog saves a new rate, is no new size: the
// calculation stays.
TEST(LineaEstructuraDatosDemo, AWidthTypedBackAsShownKeepsTheCalculation)
{
    Entorno entorno;
    presupuesto();
    DialogScope dialogos;
    double ancho = 0, manoDeObra = 0;
    bool calculada = false, trasTeclear = false, trasManoDeObra = false;
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        escribe(hijo<QWidget>(f, "Dat1_EdEstructu"), kV2H);
        escribe(hijo<QWidget>(f, "Dat1_EdAncho"), QStringLiteral("1310"));
        ancho = f.FEstructura->Ancho();
        pulsa(f, "Button_Calc");
        const auto calculo = [&] { return f.FEstructura->CalcOk() && logicoDe(f.FTabla, "OKCALC"); };
        calculada = calculo();
        escribe(hijo<QWidget>(f, "Dat1_EdAncho"), QStringLiteral("1310"));
        trasTeclear = calculo();
        dialogos.Then([&](TForm& m) {
            escribe(hijo<QWidget>(m, "EdManoCEla"), QStringLiteral("12,5"));
            pulsa(m, "Button_Save");
        });
        pulsa(f, "Dat1_Button_CostesHoraMano");
        manoDeObra = real(f.FTabla, "MANOCELA");
        trasManoDeObra = calculo();
        dialogos.Then([](TForm& m) { QTest::keyClick(&m, Qt::Key_Return); });
        pulsa(f, "Button_Exit");
    });
    EXPECT_FALSE(LE::Abrir(ddloe_Presupuestos, General::rem_Add, dtlNormal));
    ASSERT_NE(ancho, 1310);
    EXPECT_EQ(std::lround(ancho), 1310);
    ASSERT_TRUE(calculada);
    EXPECT_TRUE(trasTeclear);
    ASSERT_EQ(manoDeObra, 12.5);
    EXPECT_TRUE(trasManoDeObra);
}

TEST(LineaEstructuraDatosDemo, LoadingACatalogueStructureChangesTheLineOnlyWhenEverythingWasRead)
{
    Entorno entorno;
    TData& d = entorno.D();
    presupuesto();
    // V1H-PR60's stored design cannot be read.
    ASSERT_TRUE(entorno.EnEstructura(kV1H));
    d.Estructu.Edit();
    d.Estructu.FieldByName(QStringLiteral("ESTRUCTURA"))->SetAsBytes(QByteArray("no es una estructura", 20));
    d.Estructu.Post();
    d.EstructuAUX.Refresh();

    DialogScope dialogos;
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        db::TDataSet* t = f.FTabla;
        QWidget* estructu = hijo<QWidget>(f, "Dat1_EdEstructu");
        // Found: loaded.
        escribe(estructu, kV2H);
        ASSERT_EQ(f.FEstructura->Ancho(), 1200);
        const int elementos = editortest::elementosEnUso(*f.FEstructura);
        // The same code again loads nothing: the typed width stays.
        escribe(hijo<QWidget>(f, "Dat1_EdAncho"), QStringLiteral("1500"));
        ASSERT_EQ(f.FEstructura->Ancho(), 1500);
        t->FieldByName(QStringLiteral("MANOHELA"))->SetAsFloat(7);
        escribe(estructu, kV2H);
        EXPECT_EQ(f.FEstructura->Ancho(), 1500);
        EXPECT_EQ(real(t, "MANOHELA"), 7);
        // Cleared: the line keeps its structure.
        escribe(estructu, QString());
        EXPECT_EQ(f.FEstructura->Ancho(), 1500);
        EXPECT_EQ(editortest::elementosEnUso(*f.FEstructura), elementos);
        escribe(estructu, kV2H);
        // Unreadable: told, and nothing of the line changes (code, design, measures, description, hours).
        escribe(estructu, kV1H);
        ASSERT_EQ(dialogos.Reporter->messages.size(), 1u);
        EXPECT_EQ(dialogos.Reporter->messages[0],
            "No se ha podido leer la estructura V1H-PR60 del fichero de estructuras: la línea no se ha "
            "cambiado.");
        EXPECT_EQ(texto(t, "ESTRUCTU"), kV2H);
        EXPECT_EQ(f.FEstructura->Ancho(), 1500);
        EXPECT_EQ(real(t, "ANCHO"), 1500);
        EXPECT_EQ(editortest::elementosEnUso(*f.FEstructura), elementos);
        EXPECT_EQ(texto(t, "DESCRIPCIO"), "Ventana practicable 2 hojas PR60");
        EXPECT_EQ(real(t, "MANOHELA"), 7);
        // Another readable one loads over the first.
        escribe(estructu, QStringLiteral("BAL2H-PR60"));
        EXPECT_EQ(f.FEstructura->Ancho(), 1400);
        EXPECT_EQ(f.FEstructura->Alto(), 2200);
        EXPECT_EQ(real(t, "MANOHELA"), 2.0);
        dialogos.Then([](TForm& m) { QTest::keyClick(&m, Qt::Key_Return); });
        pulsa(f, "Button_Exit");
    });
    EXPECT_FALSE(LE::Abrir(ddloe_Presupuestos, General::rem_Add, dtlNormal));
}

TEST(LineaEstructuraDatosDemo, PostRunsTheFieldRulesAgainAndTheTotalsShowTheRecord)
{
    Entorno entorno;
    presupuesto();
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(dd_Presupuestos);
    // An existing line of the quote, with totals written by hand.
    lin->First();
    while (!lin->Eof() &&
        (texto(lin, "NUMERO") != Demo::kPresupuestoPendiente ||
            lin->FieldByName(QStringLiteral("TIPO"))->AsInteger() != dtlNormal))
        lin->Next();
    ASSERT_FALSE(lin->Eof());
    lin->Edit();
    // The demo line is calculated: every category's cost is cleared first,
    // so that only the figures below are shown.
    for (const char* c : {"PRP", "PER", "PRA", "ACC", "MIC", "VID", "PAN", "CAJ", "LIB", "ELA", "COL", "SEI", "SEE",
                          "REC", "MOT", "COO", "COV", "DPO", "DPV", "OFO", "OFV"})
        lin->FieldByName(QStringLiteral("TOTCOS") + QLatin1String(c))->SetAsFloat(0);
    // Costs: profiles 10 + 5 = 15; labour 1.5 + 2.5 = 4; 600 after discount over
    // 3 units = 200; benefit 600 - 450 = 150; 1 ordered of 3: 2 pending.
    const std::pair<const char*, double> campos[] = {{"TOTCOSPRP", 5}, {"TOTCOSPER", 10}, {"TOTCOSELA", 1.5},
        {"TOTCOSMOT", 2.5}, {"TOTCOS", 450}, {"TOTIMPCDTO", 600}, {"TOTDTO", 30}, {"CANTIDAD", 3}, {"CANTIDADSE", 1},
        {"MANOCELA", -5}, {"OKCALC", 1}};
    for (const auto& [c, v] : campos)
        lin->FieldByName(QLatin1String(c))->SetAsFloat(v);
    lin->FieldByName(QStringLiteral("OKCALC"))->SetAsBoolean(true);
    lin->FieldByName(QStringLiteral("MANOCOPE"))->SetAsString(QString());
    // The demo's lines carry no series, finish or design; a saved line needs them.
    ASSERT_TRUE(entorno.EnEstructura(kV2H));
    lin->FieldByName(QStringLiteral("ESTRUCTURA"))
        ->SetAsBytes(entorno.D().Estructu.FieldByName(QStringLiteral("ESTRUCTURA"))->AsBytes());
    lin->FieldByName(QStringLiteral("ANCHO"))->SetAsInteger(1200);
    lin->FieldByName(QStringLiteral("ALTO"))->SetAsInteger(1200);
    lin->FieldByName(QStringLiteral("SERIE"))->SetAsString(Demo::kSeriePracticable);
    lin->FieldByName(QStringLiteral("ACABPER"))->SetAsString(Demo::kAcabadoBlanco);
    lin->Post();
    Global::Diario_TablaCabecera(dd_Presupuestos)->Edit();
    Global::Diario_TablaCabecera(dd_Presupuestos)->FieldByName(QStringLiteral("OKCALC"))->SetAsBoolean(true);
    Global::Diario_TablaCabecera(dd_Presupuestos)->Post();

    DialogScope dialogos;
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        const auto panel = [&](const char* n) { return hijo<QLabel>(f, n)->text(); };
        EXPECT_EQ(panel("Dat1_PanTotCosPer"), "15,000");
        EXPECT_EQ(panel("Dat1_PanTotCosMan"), "4,000");
        EXPECT_EQ(panel("Dat1_PanTotCosVid"), QString());
        EXPECT_EQ(panel("Dat1_PanTotCos"), "450,000");
        EXPECT_EQ(panel("Dat1_PanTotDto"), "30,000");
        EXPECT_EQ(panel("Dat1_PanTotUni"), "200,000");
        EXPECT_EQ(panel("Dat1_PanTotBenC"), "150,000");
        EXPECT_EQ(panel("Dat1_PanCantidadPn"), "2");
        // Line and header calculated: the totals teal.
        EXPECT_TRUE(f.FTabla->FieldByName(QStringLiteral("OKCALC"))->AsBoolean());
        EXPECT_EQ(hijo<QLabel>(f, "Dat1_PanTotCos")->palette().color(QPalette::WindowText), QColor(0, 128, 128));
        // The line's labour rate is below 0: the post opens the labour
        // dialog on it and stops.
        QString foco;
        dialogos.Then([&](TForm& m) {
            foco = m.focusWidget() ? m.focusWidget()->objectName() : QString();
            pulsa(m, "Button_Exit");
        });
        pulsa(f, "Button_Save");
        EXPECT_EQ(foco, "EdManoCEla");
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_EQ(f.FTabla->State(), db::dsEdit);
        // Mended, an hour out of range stops on its edit at post, silently.
        f.FTabla->FieldByName(QStringLiteral("MANOCELA"))->SetAsFloat(20);
        f.FValidar = false;
        f.FTabla->FieldByName(QStringLiteral("MANOHCOL"))->SetAsFloat(-1);
        f.FValidar = true;
        pulsa(f, "Button_Save");
        EXPECT_EQ(f.ModalResult(), mrNone);
        ASSERT_TRUE(f.focusWidget());
        EXPECT_EQ(f.focusWidget()->objectName(), "Dat1_EdManoHCol");
        escribe(hijo<QWidget>(f, "Dat1_EdManoHCol"), QStringLiteral("2"));
        pulsa(f, "Button_Save");
        EXPECT_EQ(f.ModalResult(), mrOk) << dialogos.Reporter->messages.size();
        for (const auto& m : dialogos.Reporter->messages)
            ADD_FAILURE() << m.toStdString();
    });
    ASSERT_TRUE(LE::Abrir(ddloe_Presupuestos, General::rem_Edit, dtlNormal));
    EXPECT_EQ(dialogos.Runner->Runs, 2);
    EXPECT_EQ(dialogos.Reporter->messages.size(), 0u);
    EXPECT_EQ(real(lin, "MANOHCOL"), 2);
}

TEST(LineaEstructuraDatosDemo, DialogsPutBackTheFieldsAndTheirHandlers)
{
    Entorno entorno;
    presupuesto();
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(dd_Presupuestos);
    lin->First();
    while (!lin->Eof() && texto(lin, "NUMERO") != Demo::kPresupuestoPendiente)
        lin->Next();
    ASSERT_FALSE(lin->Eof());
    lin->Edit();
    lin->FieldByName(QStringLiteral("VIDRIOCANT"))->SetAsInteger(devcNormales);
    int propios = 0;
    lin->FieldByName(QStringLiteral("VIDRIOCANT"))->SetOnValidate([&](db::TField*) { ++propios; });
    lin->FieldByName(QStringLiteral("MANOCELA"))->SetOnValidate([&](db::TField*) { ++propios; });
    const double cela = real(lin, "MANOCELA");
    DialogScope dialogos;
    // Exit restores the edge finish; Save without a change answers False.
    dialogos.Then([&](TForm& m) {
        lin->FieldByName(QStringLiteral("VIDRIOCANT"))->SetAsInteger(devcPulidos);
        pulsa(m, "Button_Exit");
    });
    EXPECT_FALSE(DiarioPresupuestos_Edit_LineaEstructura_VidrioDef::Abrir(ddloe_Presupuestos, true, QString()));
    EXPECT_EQ(lin->FieldByName(QStringLiteral("VIDRIOCANT"))->AsInteger(), int(devcNormales));
    dialogos.Then([&](TForm& m) { pulsa(m, "Button_Save"); });
    EXPECT_FALSE(DiarioPresupuestos_Edit_LineaEstructura_VidrioDef::Abrir(ddloe_Presupuestos, true, QString()));
    // A depth of 1000 is refused on its edit; 999 is taken.
    dialogos.Then([&](TForm& m) {
        escribe(hijo<QWidget>(m, "EdVidrioInc"), QStringLiteral("1000"));
        EXPECT_EQ(QApplication::focusWidget(), hijo<QWidget>(m, "EdVidrioInc"));
        escribe(hijo<QWidget>(m, "EdVidrioInc"), QStringLiteral("999"));
        pulsa(m, "Button_Save");
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit_LineaEstructura_VidrioDef::Abrir(ddloe_Presupuestos, true, QString()));
    EXPECT_EQ(lin->FieldByName(QStringLiteral("VIDRIOINC"))->AsInteger(), 999);
    // The labour dialog: a blank operator takes the configuration's rates;
    // an error inside still gives the handlers back.
    dialogos.Then([&](TForm& m) {
        escribe(hijo<QWidget>(m, "EdManoCOpe"), QString());
        throw std::runtime_error("fallo");
    });
    EXPECT_FALSE(DiarioPresupuestos_Edit_LineaEstructura_CostesMano::Abrir(ddloe_Presupuestos, true, QString()));
    // Read-only: nothing to save.
    dialogos.Then([&](TForm& m) {
        EXPECT_FALSE(hijo<TMyButton>(m, "Button_Save")->isEnabled());
        EXPECT_TRUE(hijo<QLineEdit>(m, "EdManoCEla")->isReadOnly());
        EXPECT_EQ(QApplication::focusWidget(), hijo<QWidget>(m, "Button_Exit"));
        pulsa(m, "Button_Exit");
    });
    EXPECT_FALSE(DiarioPresupuestos_Edit_LineaEstructura_CostesMano::Abrir(ddloe_Presupuestos, false, QString()));
    // The caller's handlers are in force again.
    propios = 0;
    lin->FieldByName(QStringLiteral("VIDRIOCANT"))->SetAsInteger(devcBiselados);
    lin->FieldByName(QStringLiteral("MANOCELA"))->SetAsFloat(cela + 1);
    EXPECT_EQ(propios, 2);
    lin->Cancel();
    lin->FieldByName(QStringLiteral("VIDRIOCANT"))->SetOnValidate(nullptr);
    lin->FieldByName(QStringLiteral("MANOCELA"))->SetOnValidate(nullptr);
    // Labour kept in the header: the dialog does not open.
    Global::Diario_TablaCabecera(dd_Presupuestos)->Edit();
    Global::Diario_TablaCabecera(dd_Presupuestos)->FieldByName(QStringLiteral("MANOQUE"))->SetAsInteger(dmodEnCabecera);
    Global::Diario_TablaCabecera(dd_Presupuestos)->Post();
    const int runs = dialogos.Runner->Runs;
    EXPECT_FALSE(DiarioPresupuestos_Edit_LineaEstructura_CostesMano::Abrir(ddloe_Presupuestos, true, QString()));
    EXPECT_EQ(dialogos.Runner->Runs, runs);
}

TEST(LineaEstructuraDatosDemo, DataButtonsReachTheJournalsDialogsAndFinishesNeedTheirFlag)
{
    Entorno entorno;
    TData& d = entorno.D();
    GeneralApollo::TApolloTable2* cab = presupuesto();
    cab->Edit();
    cab->FieldByName(QStringLiteral("PTJDTOQUEC"))->SetAsInteger(dpdqcIndicadoEnLineas);
    cab->Post();
    // The white finish may not go on wood profiles.
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(&d.Acabados, QStringLiteral("COD"),
                                            Global::ClaveCodigo(Demo::kAcabadoBlanco, 4)));
    d.Acabados.Edit();
    d.Acabados.FieldByName(QStringLiteral("ENPERFILEM"))->SetAsBoolean(false);
    d.Acabados.Post();
    d.AcabadosAUX.Refresh();
    class Dialogos : public LE::TDialogosDiario {
    public:
        bool LineaConceptoVisible(TDatosDiarioLinOEstructura, General::TRecordEditMode) override { return false; }
        bool Descripcion(TDatosDiarioLinOEstructura D, bool E) override
        {
            Llamadas << QStringLiteral("descripcion %1 %2").arg(int(D)).arg(E);
            return true;
        }
        bool DescuentoPorcentajes(TDatosDiarioCabLinOCliente Q, bool E, const QString& Campo) override
        {
            Llamadas << QStringLiteral("descuento %1 %2 %3").arg(int(Q)).arg(E).arg(Campo);
            return false;
        }
        void CostesEImportes(TDatosDiario D) override { Llamadas << QStringLiteral("importes %1").arg(int(D)); }
        QStringList Llamadas;
    };
    auto diario = std::make_shared<Dialogos>();
    auto anteriores = LE::SetDialogosDiario(diario);
    DialogScope dialogos;
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        db::TDataSet* t = f.FTabla;
        pulsa(f, "Dat1_Button_EditDescripcio");
        pulsa(f, "Dat1_Button_Importes");
        // A detailed mode of the line shows its button; a percentage over 100 is named at Save.
        t->FieldByName(QStringLiteral("PTJDTOQUEL"))->SetAsInteger(dpdqlVariosVisibles);
        EXPECT_TRUE(hijo<QWidget>(f, "Dat1_Button_PtjDto")->isVisible());
        EXPECT_FALSE(hijo<QWidget>(f, "Dat1_EdPtjDtoUni1")->isVisible());
        pulsa(f, "Dat1_Button_PtjDto");
        t->FieldByName(QStringLiteral("PTJDTOVID1"))->SetAsFloat(100.5);
        escribe(hijo<QWidget>(f, "Dat1_EdEstructu"), kV2H);
        escribe(hijo<QWidget>(f, "Dat1_EdAcabPer"), Demo::kAcabadoBlanco);
        pulsa(f, "Button_Save");
        EXPECT_EQ(f.ModalResult(), mrNone);
        // Back to a single visible mode: the detailed percentages go, the single ones stay.
        t->FieldByName(QStringLiteral("PTJDTOUNI1"))->SetAsFloat(4);
        t->FieldByName(QStringLiteral("PTJDTOQUEL"))->SetAsInteger(dpdqlUnicoVisible);
        EXPECT_EQ(real(t, "PTJDTOVID1"), 0);
        EXPECT_EQ(real(t, "PTJDTOUNI1"), 4);
        EXPECT_TRUE(hijo<QWidget>(f, "Dat1_EdPtjDtoUni1")->isVisible());
        // Interior and exterior profiles take the same finishes; wood needs its flag.
        escribe(hijo<QWidget>(f, "Dat1_EdAcabPerI"), Demo::kAcabadoBlanco);
        escribe(hijo<QWidget>(f, "Dat1_EdAcabPerE"), Demo::kAcabadoBlanco);
        EXPECT_EQ(texto(t, "ACABPERE"), Demo::kAcabadoBlanco);
        QWidget* madera = hijo<QWidget>(f, "Dat1_EdAcabPerM");
        escribe(madera, Demo::kAcabadoBlanco);
        EXPECT_EQ(f.focusWidget(), madera);
        escribe(madera, Demo::kAcabadoMadera);
        EXPECT_EQ(texto(t, "ACABPERM"), Demo::kAcabadoMadera);
        // A blank free-materials finish is accepted.
        escribe(hijo<QWidget>(f, "Dat1_EdAcabLib"), QString());
        EXPECT_NE(f.focusWidget(), hijo<QWidget>(f, "Dat1_EdAcabLib"));
        pulsa(f, "Button_Save");
        EXPECT_EQ(f.ModalResult(), mrOk);
    });
    EXPECT_TRUE(LE::Abrir(ddloe_Presupuestos, General::rem_Add, dtlNormal));
    LE::SetDialogosDiario(anteriores);
    EXPECT_EQ(diario->Llamadas, (QStringList{QStringLiteral("descripcion 1 1"), QStringLiteral("importes 1"),
                                             QStringLiteral("descuento 5 1 "),
                                             QStringLiteral("descuento 5 1 PTJDTOVID1")}));
}

// A rate typed "1.000" is a thousand (refused: at most 999,999), not 1; a
// rate typed as the box shows it reads the same value.
TEST(LineaEstructuraDatosDemo, TheLabourRatesReadNumbersAsTheBoxesShowThem)
{
    Entorno entorno;
    presupuesto();
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(dd_Presupuestos);
    lin->First();
    while (!lin->Eof() && texto(lin, "NUMERO") != Demo::kPresupuestoPendiente)
        lin->Next();
    ASSERT_FALSE(lin->Eof());
    lin->Edit();
    lin->FieldByName(QStringLiteral("MANOCELA"))->SetAsFloat(22);
    const struct {
        const char* Texto;
        bool Tomado;
        double Valor;
    } casos[] = {{"1.000", false, 22}, {"1.000,5", false, 22}, {"999,999", true, 999.999},
                 {"12,5", true, 12.5}, {"1.5", false, 22},      {"abc", false, 22}};
    DialogScope dialogos;
    for (const auto& k : casos) {
        lin->FieldByName(QStringLiteral("MANOCELA"))->SetAsFloat(22);
        bool foco = false;
        double leido = -1;
        dialogos.Then([&](TForm& m) {
            escribe(hijo<QWidget>(m, "EdManoCEla"), QString::fromLatin1(k.Texto));
            // A refused value keeps the focus on its box.
            foco = QApplication::focusWidget() == hijo<QWidget>(m, "EdManoCEla");
            leido = real(lin, "MANOCELA");
            pulsa(m, "Button_Exit");
        });
        EXPECT_FALSE(DiarioPresupuestos_Edit_LineaEstructura_CostesMano::Abrir(ddloe_Presupuestos, true, "MANOCELA"));
        EXPECT_DOUBLE_EQ(leido, k.Valor) << k.Texto;
        EXPECT_EQ(foco, !k.Tomado) << k.Texto;
    }
    lin->Cancel();
}

namespace {

// The first line of the first document of a journal, its header current,
// labour kept in the lines where the journal keeps labour; the line in edit.
GeneralApollo::TApolloTable2* lineaDe(TDatosDiario Diario)
{
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(Diario);
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(Diario);
    for (cab->First(); !cab->Eof(); cab->Next()) {
        if (cab->FindField(QStringLiteral("MANOQUE"))) {
            cab->Edit();
            cab->FieldByName(QStringLiteral("MANOQUE"))->SetAsInteger(dmodEnLineas);
            cab->Post();
        }
        for (lin->First(); !lin->Eof(); lin->Next())
            if (texto(lin, "NUMERO") == texto(cab, "NUMERO") &&
                (!lin->FindField(QStringLiteral("VERSION")) ||
                 lin->FieldByName(QStringLiteral("VERSION"))->AsInteger() ==
                     cab->FieldByName(QStringLiteral("VERSION"))->AsInteger())) {
                lin->Edit();
                return lin;
            }
    }
    ADD_FAILURE() << "sin líneas en el diario " << int(Diario);
    return nullptr;
}

} // namespace

// Types any text (accents too) over the edit's text and leaves it with Tab.
void escribeTodo(QWidget* w, const QString& Texto)
{
    ASSERT_TRUE(w);
    w->activateWindow();
    w->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    for (QChar ch : Texto) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
    QTest::keyClick(w, Qt::Key_Tab);
}

// The operator is stored as found on the line of each journal that keeps
// labour in its lines: without the leading blank it was typed with (the
// operator's uses are sought by the stored code), in capitals, an accent and
// the euro sign kept; its rates come with it. Invoices keep no labour rates:
// the dialog does not open.
TEST(LineaEstructuraDatosDemo, TheLabourDialogStoresTheOperatorAsFoundOnEachJournal)
{
    Entorno entorno;
    TData& d = entorno.D();
    d.Operario.Append();
    d.Operario.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("Ñ€"));
    d.Operario.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("Íñigo Peña"));
    d.Operario.FieldByName(QStringLiteral("MANOCELA"))->SetAsFloat(31.125);
    d.Operario.Post();
    d.OperarioAUX.Refresh();
    const struct {
        TDatosDiario Diario;
        const char* Tecleado;
        const char* Guardado;
        const char* Nombre;
    } casos[] = {{dd_Presupuestos, " enc", "ENC", "Antonio Jiménez Ruiz (encargado)"},
                 {dd_Pedidos, "ñ€", "Ñ€", "Íñigo Peña"},
                 {dd_Albaranes, " Ñ€", "Ñ€", "Íñigo Peña"}};
    DialogScope dialogos;
    for (const auto& k : casos) {
        GeneralApollo::TApolloTable2* lin = lineaDe(k.Diario);
        ASSERT_TRUE(lin);
        lin->FieldByName(QStringLiteral("MANOCOPE"))->SetAsString(QStringLiteral("OF1"));
        QString nombre;
        dialogos.Then([&](TForm& m) {
            escribeTodo(hijo<QWidget>(m, "EdManoCOpe"), QString::fromUtf8(k.Tecleado));
            nombre = hijo<QLabel>(m, "PanManoCOpe")->text();
            pulsa(m, "Button_Save");
        });
        EXPECT_TRUE(DiarioPresupuestos_Edit_LineaEstructura_CostesMano::Abrir(
            TDatosDiarioLinOEstructura(int(k.Diario)), true, QString()))
            << k.Tecleado;
        EXPECT_EQ(nombre, QString::fromUtf8(k.Nombre)) << k.Tecleado;
        lin->Post();
        lin->Refresh();
        EXPECT_EQ(General::Str_TrimRight(lin->FieldByName(QStringLiteral("MANOCOPE"))->AsString()),
                  QString::fromUtf8(k.Guardado))
            << k.Tecleado;
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(&d.OperarioAUX, QStringLiteral("COD"),
                                                Global::ClaveCodigo(QString::fromUtf8(k.Guardado), 4)));
        for (const char* c : {"MANOCELA", "MANOCCOL", "MANOCSEI", "MANOCSEE", "MANOCREC", "MANOCOTR"})
            EXPECT_DOUBLE_EQ(real(lin, c), real(&d.OperarioAUX, c)) << k.Tecleado << " " << c;
    }
    lineaDe(dd_Facturas)->Cancel();
    const int vistos = dialogos.Runner->Runs;
    EXPECT_FALSE(DiarioPresupuestos_Edit_LineaEstructura_CostesMano::Abrir(ddloe_Facturas, true, QString()));
    EXPECT_EQ(dialogos.Runner->Runs, vistos);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
}
