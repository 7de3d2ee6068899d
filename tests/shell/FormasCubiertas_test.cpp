// Every form of the program is a row of the prober's and fit check's table
// (FormasDelPrograma.h), or is named below with the reason it is not.  The
// program's forms are found in its sources: every objectName written whole
// ("Dlg_About_Form"), every unit word a file makes a form's name of
// ("Listado_Fichero_Series" + "_Form"), and the masters' browses and record
// forms, whose names the master pattern makes from the master's word.
#include "FormasDelPrograma.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestros.h"
#include "shell/Shell_Hooks.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>
#include <iterator>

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

// The names the program makes at run time of a word it holds (a sum that
// ends in "_Form"), each expanded to the names it makes: of a master's word
// ("Fichero_" + Maestro.Nombre + "_Edit_EditAcabado_Form"), for every master
// of the registry that opens that form; of a unit's word (read by the scan of
// the unit words); of a name the caller gives (its callers' names).  A sum
// the test cannot expand is put in SinExpandir.
QSet<QString> FormasHechasAlAbrir(QStringList& SinExpandir)
{
    // The forms the pattern makes of a master's word, by the name's end:
    // the masters that open each.
    const std::pair<const char*, std::function<bool(const TMaestro&)>> kDeMaestro[] = {
        {"_Form", [](const TMaestro&) { return true; }},
        {"_Edit_Form", [](const TMaestro&) { return true; }},
        {"_Edit_EditAcabado_Form", [](const TMaestro& m) { return m.FilasDetalle() != nullptr; }},
    };
    // Functions that name the form they open with the name their caller gives.
    const char* const kDeLlamador[] = {"AbreOpciones"};

    static const QRegularExpression suma(QStringLiteral("\\+\\s*(?:QStringLiteral|QLatin1String)\\(\"[A-Za-z0-9_]*_Form\"\\)"));
    static const QRegularExpression maestro(QStringLiteral(
        "(?:QStringLiteral|QLatin1String)\\(\"([A-Za-z0-9_]*)\"\\)\\s*\\+\\s*[A-Za-z_][A-Za-z0-9_]*(?:\\.|->)Nombre\\s*\\+\\s*"
        "(?:QStringLiteral|QLatin1String)\\(\"([A-Za-z0-9_]*_Form)\"\\)"));
    static const QRegularExpression unidad(QStringLiteral("\\.Unidad\\)\\s*\\+"));
    static const QRegularExpression llamador(QStringLiteral("\\b([A-Za-z_][A-Za-z0-9_]*)\\s*\\+\\s*QStringLiteral\\(\"_Form\"\\)"));

    QSet<QString> r;
    QStringList dadas;   // the functions whose callers give the name
    QStringList textos;
    QDirIterator it(QStringLiteral(TALVEX_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString texto = QString::fromUtf8(f.readAll());
        textos << texto;
        for (const QRegularExpressionMatch& m : suma.globalMatch(texto)) {
            // The statement the sum stands in, from its start.
            qsizetype inicio = 0;
            for (const QChar c : {QLatin1Char(';'), QLatin1Char('{'), QLatin1Char('}')})
                inicio = std::max(inicio, texto.lastIndexOf(c, m.capturedStart()) + 1);
            const QString s = texto.mid(inicio, m.capturedEnd() - inicio).simplified();
            const QString donde = QDir(QStringLiteral(TALVEX_SOURCE_DIR)).relativeFilePath(ruta) + QStringLiteral(": ") + s;
            if (const QRegularExpressionMatch mm = maestro.match(s); mm.hasMatch()) {
                const auto* e = std::find_if(std::begin(kDeMaestro), std::end(kDeMaestro),
                                             [&](const auto& d) { return mm.captured(2) == QLatin1String(d.first); });
                if (e == std::end(kDeMaestro)) {
                    SinExpandir << donde;
                    continue;
                }
                for (int i = 0; i < Global::fm_Cuantos; ++i)
                    if (const TMaestro* ma = Maestros::Instalado(Global::TFicheroMaestro(i));
                        e->second(ma ? *ma : Maestro_Basico(Global::TFicheroMaestro(i))))
                        r << mm.captured(1) + Maestro_Basico(Global::TFicheroMaestro(i)).Nombre + mm.captured(2);
            } else if (unidad.match(s).hasMatch()) {
                // Its file holds the unit words: FormasDeLasFuentes reads them.
            } else if (const QRegularExpressionMatch mm = llamador.match(s); mm.hasMatch()) {
                // The name is a parameter of the function it stands in.
                const QString antes = texto.left(inicio);
                const auto* fn = std::find_if(std::begin(kDeLlamador), std::end(kDeLlamador), [&](const char* n) {
                    return antes.lastIndexOf(QRegularExpression(QStringLiteral("\\b") + QLatin1String(n) + QStringLiteral("\\s*\\([^;]*\\bconst QString& ")
                                                                + mm.captured(1) + QStringLiteral("\\b"))) >= 0;
                });
                if (fn == std::end(kDeLlamador))
                    SinExpandir << donde;
                else
                    dadas << QLatin1String(*fn);
            } else {
                SinExpandir << donde;
            }
        }
    }
    // Each call of such a function: the first literal name it gives.
    for (const QString& fn : dadas) {
        const QRegularExpression llamada(QStringLiteral("\\b") + fn
                                         + QStringLiteral("\\s*\\([^;{]*?QStringLiteral\\(\"([A-Za-z][A-Za-z0-9_]*)\"\\)"));
        for (const QString& texto : textos)
            for (const QRegularExpressionMatch& m : llamada.globalMatch(texto))
                r << m.captured(1) + QStringLiteral("_Form");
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

    // The masters as the program's start installs them.
    Shell::InstallMaestros();
    QStringList sinExpandir;
    const QSet<QString> alAbrir = FormasHechasAlAbrir(sinExpandir);
    EXPECT_TRUE(sinExpandir.isEmpty()) << "form names made at run time the test cannot expand:\n  "
                                       << sinExpandir.join(QStringLiteral("\n  ")).toStdString();
    // The scan expands the names made of a master's word and given by a caller.
    ASSERT_TRUE(alAbrir.contains(QStringLiteral("Fichero_Paneles_Edit_EditAcabado_Form")));
    ASSERT_TRUE(alAbrir.contains(QStringLiteral("DiarioPresupuestos_Impreso_Despiece_Form")));

    QStringList faltan;
    for (const QString& f : fuentes + alAbrir)
        if (!tabla.contains(f) && !fuera.contains(f))
            faltan << f;
    faltan.sort();
    EXPECT_TRUE(faltan.isEmpty()) << "forms of the program not in the table:\n  "
                                  << faltan.join(QStringLiteral("\n  ")).toStdString();
}
