// Every form of the program is a row of the prober's and fit check's table
// (FormasDelPrograma.h), or is named below with the reason it is not.  The
// program's forms are found in its sources: every objectName written whole
// ("Dlg_About_Form"), every unit word a file makes a form's name of
// ("Listado_Fichero_Series" + "_Form"), and the masters' browses and record
// forms, whose names the master pattern makes from the master's word.
#include "FormasDelPrograma.h"
#include "masters_common/Maestro.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace talvex;

namespace {

// Forms that are no row of the table, and why.
struct TFuera {
    const char* Forma;
    const char* Motivo;
};
const TFuera kFuera[] = {
    {"Fichero_Estructuras_Edit_Form", "a structure is edited in the structure line editor, a row of the table"},
    {"Fichero_TiposIva_Edit_Form", "VAT types are edited in their browse's grid"},
    {"Fichero_FormasPago_Edit_Form", "payment terms are edited in their browse's grid"},
    {"Fichero_Subutilizaciones_Edit_Form", "sub-uses are edited in their browse's grid"},
    {"TListado_Form", "a class name in an error message, no form"},
    {"DiarioPresupuestos_Impreso_Opciones_Form",
     "the internal printouts' options form takes its printout's name when opened (DiarioPresupuestos_Impreso_"
     "CostesReagrupa_Form and its kin are rows of the table)"},
};

// The names of the forms the program's sources make.
QSet<QString> FormasDeLasFuentes()
{
    static const QRegularExpression entera(QStringLiteral("\"([A-Z][A-Za-z0-9_]*_Form)\""));
    static const QRegularExpression unidad(
        QStringLiteral("\"((?:Fichero|Listado|DiarioPresupuestos|Dlg|Opciones|Utilidad)_[A-Za-z0-9_]+)\""));
    QSet<QString> r;
    QDirIterator it(QStringLiteral(TALVEX_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString texto = QString::fromUtf8(f.readAll());
        for (const QRegularExpressionMatch& m : entera.globalMatch(texto))
            r << m.captured(1);
        if (!texto.contains(QLatin1String("\"_Form\"")))
            continue;
        for (const QRegularExpressionMatch& m : unidad.globalMatch(texto))
            if (!m.captured(1).endsWith(QLatin1String("_Form")))
                r << m.captured(1) + QStringLiteral("_Form");
    }
    return r;
}

// The masters' browses and record forms, by the pattern's names.
QSet<QString> FormasDeLosMaestros()
{
    QSet<QString> r;
    for (int i = 0; i < Global::fm_Cuantos; ++i) {
        const QString nombre = Maestro_Basico(Global::TFicheroMaestro(i)).Nombre;
        r << QStringLiteral("Fichero_") + nombre + QStringLiteral("_Form")
          << QStringLiteral("Fichero_") + nombre + QStringLiteral("_Edit_Form");
    }
    return r;
}

} // namespace

TEST(FormProbe, EveryFormOfTheProgramIsInTheTableOrSaysWhyNot)
{
    QSet<QString> tabla;
    for (const test::FormFitCase& c : formas::Todas())
        tabla << QLatin1String(c.Name);
    QSet<QString> fuera;
    for (const TFuera& f : kFuera) {
        fuera << QLatin1String(f.Forma);
        EXPECT_FALSE(tabla.contains(QLatin1String(f.Forma)))
            << f.Forma << " is a row of the table: it is no longer left out (" << f.Motivo << ")";
    }

    const QSet<QString> fuentes = FormasDeLasFuentes();
    // The scan reads the sources: forms written whole and made of a unit's word.
    ASSERT_TRUE(fuentes.contains(QStringLiteral("Dlg_About_Form")));
    ASSERT_TRUE(fuentes.contains(QStringLiteral("Listado_Fichero_Series_Form")));

    QStringList faltan;
    for (const QString& f : fuentes + FormasDeLosMaestros())
        if (!tabla.contains(f) && !fuera.contains(f))
            faltan << f;
    faltan.sort();
    EXPECT_TRUE(faltan.isEmpty()) << "forms of the program not in the table:\n  "
                                  << faltan.join(QStringLiteral("\n  ")).toStdString();
}
