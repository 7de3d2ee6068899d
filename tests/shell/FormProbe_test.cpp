// Every form of the program on the demo folder, each input box typed into
// with the values that catch a box keeping something else than it shows
// (FormProbeTestSupport.h says what must hold).  The program is started as
// the superuser, as the menu walk starts it; each group of forms gets a new
// demo folder, since the probes save.  TALVEX_PROBE_COMPLETO=1 probes also
// below and above every range a refusal gives.
#include "../controls/FormProbeTestSupport.h"
#include "FormasDelPrograma.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace talvex;

namespace {

bool Completo()
{
    return qEnvironmentVariableIntValue("TALVEX_PROBE_COMPLETO") != 0;
}

// The forms of the table whose objectName matches Grupo and, when it is set,
// TALVEX_PROBE_FORMAS (a regular expression).
std::vector<test::FormFitCase> Formas(const QString& Grupo)
{
    const QRegularExpression grupo{Grupo};
    const QRegularExpression filtro(qEnvironmentVariable("TALVEX_PROBE_FORMAS"));
    std::vector<test::FormFitCase> r;
    for (const test::FormFitCase& c : formas::Todas())
        if (grupo.match(QLatin1String(c.Name)).hasMatch() && filtro.match(QLatin1String(c.Name)).hasMatch())
            r.push_back(c);
    return r;
}

// Probes the forms of a group on a new demo folder, the program started.
void Prueba(const QString& Grupo)
{
    QElapsedTimer reloj;
    reloj.start();
    const std::vector<test::FormFitCase> formas = Formas(Grupo);
    if (formas.empty())
        GTEST_SKIP() << "no form matches TALVEX_PROBE_FORMAS";
    formas::ProgramaDemo programa;
    ASSERT_TRUE(programa.Iniciado);
    const test::ProbeReport r = test::ProbeForms(formas, programa.Columnas, Completo());
    std::cout << "[ probe    ] " << r.Forms << " forms, " << r.Boxes << " boxes, " << r.Probes << " probes, "
              << r.Openings << " openings, " << reloj.elapsed() << " ms\n";
    for (const QString& n : r.Forms_Text)
        std::cout << "[ probe    ] " << n.toStdString() << "\n";
    for (const QString& n : r.NotReached)
        std::cout << "[ not reached ] " << n.toStdString() << "\n";
    EXPECT_EQ(r.Forms, int(formas.size()));
    // Every form is reached, and opened again while probes are left.
    for (const QString& n : r.NotReached)
        EXPECT_FALSE(n.contains(QLatin1String(": not shown"))) << n.toStdString();
    EXPECT_TRUE(r.Findings.empty()) << r.Findings_Text().join(QLatin1Char('\n')).toStdString();
}

} // namespace

// The masters the program consults, apart: their record forms open to show.
constexpr const char* kConsultados = "Fichero_(Lamas|Fraileros|TablasJunquillos|Acabados|Reagrupamientos|Subutilizaciones|Paises)_";

TEST(FormProbe, MasterRecordForms)
{
    Prueba(QStringLiteral("^(?!") + QLatin1String(kConsultados) + QStringLiteral(")Fichero_|^Dlg_"));
}

TEST(FormProbe, ConsultedMasters)
{
    Prueba(QLatin1Char('^') + QLatin1String(kConsultados));
}

TEST(FormProbe, StructureEditorDialogs)
{
    Prueba(QStringLiteral("^DiarioPresupuestos_Edit_LineaEstructura|^DiarioPresupuestos_Edit_Edit(MaterialExtra|Concepto)"));
}

TEST(FormProbe, DocumentEditorAndJournalDialogs)
{
    Prueba(QStringLiteral("^DiarioPresupuestos_(?!Edit_LineaEstructura|Edit_EditMaterialExtra|Edit_EditConcepto)"));
}

TEST(FormProbe, ListingsAndPreview)
{
    Prueba(QStringLiteral("^Listado_|^Report"));
}

TEST(FormProbe, OptionsAndOtherForms)
{
    Prueba(QStringLiteral("^(?!Fichero_|Dlg_|DiarioPresupuestos_|Listado_|Report)"));
}
