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

// Forms that take values and read none of them back (their names matched
// by a regular expression), and why.
struct TSinLectura {
    const char* Formas;
    const char* Motivo;
};
const TSinLectura kSinLectura[] = {
    {"^Listado_", "a listing's filters go to the listing made at once (the printout checker reads listings)"},
    {"^ReportPreview_Form$", "the preview's boxes move the page shown; nothing is stored"},
    {"^DiarioPresupuestos_Impreso(_HojaTaller)?_Form$", "print options go to the printout made at once"},
    {"^DiarioPresupuestos_Buscar_Form$", "a search: its values find a document, nothing is stored"},
    {"^Fichero_Vidrios_Form$", "a browse: its box finds a record, nothing is stored"},
    {"^Fichero_(Vidrios|VidriosFam)_Calc_Form$", "a calculation: its values give the result shown at once"},
    {"^Dlg_Entrada_Form$", "the log-in: its values are checked against the users, not stored"},
    {"^Utilidad_VaciarDiarios_Form$", "its values go to the emptying made at once"},
    {"^DlgFile(Open|Save)_Form$", "a file chooser: its values name a file, nothing is stored"},
};

bool SinLectura(const QString& Linea)
{
    const QString forma = Linea.section(QLatin1Char(':'), 0, 0);
    for (const TSinLectura& s : kSinLectura)
        if (QRegularExpression(QLatin1String(s.Formas)).match(forma).hasMatch())
            return true;
    return false;
}

// KNOWN FINDINGS, not yet mended: each a fault of the program the prober
// finds (the form, a part of the box's name and of what was found), with why
// it is left.  Mended, its row goes.
struct THallazgoConocido {
    const char* Forma;
    const char* Caja;
    const char* Que;
    const char* Motivo;
};
const THallazgoConocido kConocidos[] = {
    // The prober's own: a text box opened on a number (postal code,
    // telephone) is taken for a number box, and its cut to its length judged.
    {"Opciones_Programa_Form", "Ed_EMPCODPOS", "cut in silence", "PROBER: a text box opened on a number"},
    {"Opciones_Programa_Form", "Ed_EMPTFNO", "cut in silence", "PROBER: a text box opened on a number"},
};

const THallazgoConocido* Conocido(const test::ProbeFinding& f)
{
    for (const THallazgoConocido& k : kConocidos)
        if (f.Form == QLatin1String(k.Forma) && f.Box.contains(QLatin1String(k.Caja))
            && f.What.contains(QString::fromUtf8(k.Que)))
            return &k;
    return nullptr;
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
    for (const QString& n : r.ReadNothing)
        std::cout << "[ read nothing back ] " << n.toStdString() << "\n";
    std::cout << "[ probe    ] " << r.ReadBack << " values looked for again\n";
    EXPECT_EQ(r.Forms, int(formas.size()));
    // Every form is reached, and opened again while probes are left.
    for (const QString& n : r.NotReached)
        EXPECT_FALSE(n.contains(QLatin1String(": not shown"))) << n.toStdString();
    // Every form that takes a value looks for it again, or says why not.
    for (const QString& n : r.ReadNothing)
        EXPECT_TRUE(SinLectura(n)) << "takes values and reads none back: " << n.toStdString();
    QStringList nuevos;
    for (const test::ProbeFinding& f : r.Findings)
        if (const THallazgoConocido* k = Conocido(f))
            std::cout << "[ known    ] " << f.Text().toStdString() << " (" << k->Motivo << ")\n";
        else
            nuevos << f.Text();
    EXPECT_TRUE(nuevos.isEmpty()) << nuevos.join(QLatin1Char('\n')).toStdString();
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
