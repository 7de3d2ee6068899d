// The window "Vaciar diarios": the date and the ticks, the two questions,
// the emptying over the program's open tables, its right and the tables
// reopened after a failure.
#include "MantenimientoTestSupport.h"
#include "controls/inputs/MyButton.h"
#include "foundation/general/UiHooks.h"
#include "shell/Utilidad_VaciarDiarios.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace talvex;
using namespace talvex::Datos;
using mantenimientotest::CarpetaDiarios;
using mantenimientotest::Permisos;

namespace {

test::ScriptedRunner::Script respondeVaciado(QStringList* textos, int resultado)
{
    return [textos, resultado](TForm& f) {
        if (auto* l = f.findChild<QLabel*>(QStringLiteral("Label_Message")))
            *textos << l->text();
        f.SetModalResult(resultado);
    };
}

int cabeceras(GeneralApollo::TApolloTable2& t)
{
    int n = 0;
    db::TApolloTable* aux = t.TablaAux();
    aux->Refresh();
    for (aux->First(); !aux->Eof(); aux->Next())
        ++n;
    return n;
}

bool abiertas(TData& d)
{
    for (GeneralApollo::TApolloTable2* t : d.Tablas())
        if (!t->Active())
            return false;
    return true;
}

} // namespace

TEST(VaciarDiariosReglas, DateAndQuestions)
{
    using namespace Utilidad_VaciarDiarios;
    EXPECT_EQ(Fecha_Propuesta(QDate(2026, 12, 14)), QDate(2026, 1, 1));
    EXPECT_EQ(Fecha_Propuesta(QDate(2027, 1, 1)), QDate(2027, 1, 1));
    EXPECT_EQ(Fecha_Lee(QStringLiteral("01/02/2026")), QDate(2026, 2, 1));
    for (const char* mal : {"", "  /  /    ", "31/02/2026", "1/2/26", "xx/01/2026"})
        EXPECT_FALSE(Fecha_Lee(QString::fromLatin1(mal)).isValid()) << mal;
    EXPECT_EQ(Pregunta1(QDate(2026, 1, 1)),
              QStringLiteral("¿ Está seguro de vaciar los diarios seleccionados y dejar solo desde el 01/01/2026 ?"));
    EXPECT_EQ(Pregunta2(QDate(2026, 1, 1)),
              QStringLiteral(
                  "¿ Está realmente seguro de vaciar los diarios seleccionados y dejar solo desde el 01/01/2026 ?"));
}

// The walk, on the demo folder (its documents dated November and December
// 2026) with these added:
//   quote 2025/90001 of 1 March 2025, two lines;
//   quote 2026/90001 of 1 January 2026, one line;
//   order 2025/90011 of 31 December 2025, one line;
//   delivery note SINFECHA01 without a date, one line;
//   invoice 2025/90031 of 1 June 2025, one line.
// The user keeps from 01/01/2026 and unticks invoices.  By hand: the 2025
// quote, the order and the undated delivery note go with their lines; the
// quote of 1 January and the 2025 invoice stay, and so does every demo
// document.
TEST(VaciarDiariosVentana, EmptiesTheTickedJournalsUpToTheDate)
{
    CarpetaDiarios c;
    const int presupuestos = cabeceras(c.data->Presupue);
    const int pedidos = cabeceras(c.data->Pedidos);
    const int albaranes = cabeceras(c.data->Albarane);
    const int facturas = cabeceras(c.data->Facturas);
    c.Documento(dd_Presupuestos, QStringLiteral("2025/90001"), 0, dedPendiente, QDate(2025, 3, 1), {{1, 2}, {2, 3}});
    c.Documento(dd_Presupuestos, QStringLiteral("2026/90001"), 0, dedPendiente, QDate(2026, 1, 1), {{1, 2}});
    c.Documento(dd_Pedidos, QStringLiteral("2025/90011"), 0, dedPendiente, QDate(2025, 12, 31), {{1, 2}});
    c.Documento(dd_Albaranes, QStringLiteral("SINFECHA01"), 0, dedPendiente, QDate(), {{1, 2}});
    c.Documento(dd_Facturas, QStringLiteral("2025/90031"), 0, dedUnknow, QDate(2025, 6, 1), {{1, 2}});

    test::DialogScope dialogos;
    QStringList preguntas;
    bool todasMarcadas = false;
    QString propuesta;
    dialogos.Then([&](TForm& f) {
        auto* fecha = test::Find<QLineEdit>(f, "EdFecha");
        propuesta = fecha->text();
        todasMarcadas = true;
        for (const char* n : {"EdDiarioPresupuestos", "EdDiarioPedidos", "EdDiarioAlbaranes", "EdDiarioFacturas"})
            todasMarcadas = todasMarcadas && test::Find<QCheckBox>(f, n)->isChecked();
        fecha->selectAll();
        QTest::keyClicks(fecha, QStringLiteral("01012026"));
        test::Find<QCheckBox>(f, "EdDiarioFacturas")->setChecked(false);
        QTest::mouseClick(test::Find<TMyButton>(f, "Button_Save"), Qt::LeftButton);
    });
    dialogos.Then(respondeVaciado(&preguntas, mrOk));
    dialogos.Then(respondeVaciado(&preguntas, mrOk));
    Utilidad_VaciarDiarios::Abrir();

    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
    EXPECT_EQ(propuesta, Utilidad_VaciarDiarios::Fecha_Propuesta(QDate::currentDate()).toString("dd/MM/yyyy"));
    EXPECT_TRUE(todasMarcadas);
    EXPECT_EQ(preguntas, (QStringList{Utilidad_VaciarDiarios::Pregunta1(QDate(2026, 1, 1)),
                                      Utilidad_VaciarDiarios::Pregunta2(QDate(2026, 1, 1))}));
    EXPECT_TRUE(abiertas(*c.data));
    EXPECT_EQ(c.Estado(dd_Presupuestos, QStringLiteral("2025/90001")), dedUnknow);
    EXPECT_EQ(c.Lineas(dd_Presupuestos, QStringLiteral("2025/90001")), 0);
    EXPECT_EQ(c.Lineas(dd_Presupuestos, QStringLiteral("2026/90001")), 1);
    EXPECT_EQ(c.Lineas(dd_Pedidos, QStringLiteral("2025/90011")), 0);
    EXPECT_EQ(c.Lineas(dd_Albaranes, QStringLiteral("SINFECHA01")), 0);
    EXPECT_EQ(c.Lineas(dd_Facturas, QStringLiteral("2025/90031")), 1);
    EXPECT_EQ(cabeceras(c.data->Presupue), presupuestos + 1);
    EXPECT_EQ(cabeceras(c.data->Pedidos), pedidos);
    EXPECT_EQ(cabeceras(c.data->Albarane), albaranes);
    EXPECT_EQ(cabeceras(c.data->Facturas), facturas + 1);
    // Packed: no record left marked deleted in the emptied tables.
    EXPECT_EQ(c.data->Presupue.RecCount(), presupuestos + 1);
}

// Each of the four journals ticked alone: its documents before the date go
// with their lines (a quote by its version: version 2 of a number kept goes,
// version 1 of the same number dated on the date stays), its tables are
// packed, and the other three journals are not touched.
TEST(VaciarDiarios, EachJournalIsEmptiedAndPackedAlone)
{
    const TDatosDiario diarios[] = {dd_Presupuestos, dd_Pedidos, dd_Albaranes, dd_Facturas};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        CarpetaDiarios c;
        const TDatosDiario d = diarios[i];
        const int version = d == dd_Presupuestos ? 2 : 0;
        c.Documento(d, QStringLiteral("2025/80001"), version, dedPendiente, QDate(2025, 12, 31), {{1, 2}, {2, 3}});
        c.Documento(d, QStringLiteral("2025/80002"), 0, dedPendiente, QDate(2026, 1, 1), {{1, 2}});
        int antes[4][2];
        for (int j = 0; j < 4; ++j) {
            antes[j][0] = cabeceras(*Global::Diario_TablaCabecera(diarios[j]));
            antes[j][1] = cabeceras(*Global::Diario_TablaLineas(diarios[j]));
        }
        Utilidad_VaciarDiarios::TDiarios marcados{};
        marcados[size_t(i)] = true;
        Utilidad_VaciarDiarios::Ejecutar(*c.data, QDate(2026, 1, 1), marcados);
        ASSERT_TRUE(abiertas(*c.data));
        EXPECT_EQ(c.Lineas(d, QStringLiteral("2025/80001"), version), 0);
        EXPECT_EQ(c.Lineas(d, QStringLiteral("2025/80002"), 0), 1);
        for (int j = 0; j < 4; ++j) {
            GeneralApollo::TApolloTable2& cab = *Global::Diario_TablaCabecera(diarios[j]);
            GeneralApollo::TApolloTable2& lin = *Global::Diario_TablaLineas(diarios[j]);
            const int cabs = cabeceras(cab), lins = cabeceras(lin);
            EXPECT_EQ(cabs, antes[j][0] - (j == i ? 1 : 0)) << j;
            EXPECT_EQ(lins, antes[j][1] - (j == i ? 2 : 0)) << j;
            if (j == i) {
                // Packed: no record left marked deleted.
                EXPECT_EQ(cab.RecCount(), cabs);
                EXPECT_EQ(lin.RecCount(), lins);
            }
        }
    }
}

// A no to the second question keeps the window open on the date; leaving
// then empties nothing.
TEST(VaciarDiariosVentana, ANoKeepsTheWindowOpenAndEmptiesNothing)
{
    CarpetaDiarios c;
    c.Documento(dd_Presupuestos, QStringLiteral("2025/90001"), 0, dedPendiente, QDate(2025, 3, 1), {{1, 2}});
    test::DialogScope dialogos;
    QStringList preguntas;
    QString dicho;
    bool abierta = false;
    bool focoEnFecha = false;
    dialogos.Then([&](TForm& f) {
        auto* fecha = test::Find<QLineEdit>(f, "EdFecha");
        fecha->selectAll();
        QTest::keyClicks(fecha, QStringLiteral("01012026"));
        QTest::mouseClick(test::Find<TMyButton>(f, "Button_Save"), Qt::LeftButton);
        abierta = f.ModalResult() == mrNone;
        focoEnFecha = f.focusWidget() == fecha;
        // An invalid date: said beside the box, naming it; the window stays.
        fecha->selectAll();
        QTest::keyClicks(fecha, QStringLiteral("31022026"));
        dicho = test::SaidWhy(&f, [&] { QTest::mouseClick(test::Find<TMyButton>(f, "Button_Save"), Qt::LeftButton); });
        abierta = abierta && f.ModalResult() == mrNone;
        QTest::mouseClick(test::Find<TMyButton>(f, "Button_Exit"), Qt::LeftButton);
    });
    dialogos.Then(respondeVaciado(&preguntas, mrOk));
    dialogos.Then(respondeVaciado(&preguntas, mrCancel));
    Utilidad_VaciarDiarios::Abrir();
    EXPECT_TRUE(abierta);
    EXPECT_TRUE(focoEnFecha);
    EXPECT_EQ(dicho, QString::fromUtf8("«Dejar solo desde fecha»: escriba una fecha como 31/12/2024 («31/02/2026» no lo es)."));
    EXPECT_EQ(preguntas.size(), 2);
    EXPECT_EQ(preguntas.value(1), Utilidad_VaciarDiarios::Pregunta2(QDate(2026, 1, 1)));
    EXPECT_EQ(c.Lineas(dd_Presupuestos, QStringLiteral("2025/90001")), 1);
}

TEST(VaciarDiarios, WithoutRight255NothingHappens)
{
    CarpetaDiarios c(Permisos({207, 208}), QStringLiteral("ANA"));
    c.Documento(dd_Presupuestos, QStringLiteral("2025/90001"), 0, dedPendiente, QDate(2025, 3, 1), {{1, 2}});
    test::DialogScope dialogos;
    Utilidad_VaciarDiarios::Abrir();
    EXPECT_EQ(dialogos.Runner->Runs, 0);
    EXPECT_EQ(dialogos.Reporter->messages, QStringList{QStringLiteral("No tiene permiso para la operación.")});
    EXPECT_THROW(Utilidad_VaciarDiarios::Ejecutar(*c.data, QDate(2026, 1, 1), {true, true, true, true}),
                 std::exception);
    EXPECT_EQ(c.Lineas(dd_Presupuestos, QStringLiteral("2025/90001")), 1);
    EXPECT_TRUE(abiertas(*c.data));
}

// A failure while the invoices are emptied (here from the progress window,
// at their second step) ends the work after the quotes were emptied; every
// table is open again and the failure reaches the caller.
TEST(VaciarDiarios, TablesAreReopenedAfterAFailure)
{
    class Falla : public Progress {
    public:
        void SetPosition(int) override {}
        void SetText(const QString& t) override
        {
            Progress::SetText(t);
            if (t == QStringLiteral("Facturas (2/4): eliminando sobrantes"))
                throw std::runtime_error("fallo provocado");
        }
    };
    class Ventanas : public UiHooks::ProgressFactory {
    public:
        std::unique_ptr<Progress> Open(const QString&, bool) override { return std::make_unique<Falla>(); }
    };
    CarpetaDiarios c;
    c.Documento(dd_Presupuestos, QStringLiteral("2025/90001"), 0, dedPendiente, QDate(2025, 3, 1), {{1, 2}});
    c.Documento(dd_Facturas, QStringLiteral("2025/90031"), 0, dedUnknow, QDate(2025, 6, 1), {{1, 2}});
    const auto anterior = UiHooks::SetProgressFactory(std::make_shared<Ventanas>());
    EXPECT_THROW(Utilidad_VaciarDiarios::Ejecutar(*c.data, QDate(2026, 1, 1), {true, false, false, true}),
                 std::runtime_error);
    UiHooks::SetProgressFactory(anterior);
    EXPECT_TRUE(abiertas(*c.data));
    EXPECT_EQ(c.Lineas(dd_Presupuestos, QStringLiteral("2025/90001")), 0);
    EXPECT_EQ(c.Lineas(dd_Facturas, QStringLiteral("2025/90031")), 1);
}
