// What switches a data set's controls, a form's checks or a widget's signals
// off puts them back however the work in between ends: a guard, never a pair
// of calls an error can skip (F8's form once stopped judging what was typed
// after a quantity that did not fit its column).
#include "platform/db/ClientDataSet.h"
#include "platform/db/ControlsOff.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(ControlsOff, AnErrorInsideLeavesTheControlsOnAsBefore)
{
    db::TClientDataSet t(QStringLiteral("T"));
    t.FieldDefs().Add(QStringLiteral("A"), db::ftInteger);
    t.CreateDataSet();
    EXPECT_FALSE(t.ControlsDisabled());
    try {
        const db::TControlsOff off(&t);
        EXPECT_TRUE(t.ControlsDisabled());
        {
            const db::TControlsOff anidado(&t);
        }
        EXPECT_TRUE(t.ControlsDisabled());
        throw std::runtime_error("fallo");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(t.ControlsDisabled());
    const db::TControlsOff ninguno(nullptr);
}

// Every place of the program that switches checks or events off and back on.
TEST(ControlsOff, EveryPlaceOfTheProgramUsesAGuard)
{
    // Holders that restore in their destructor what they switched off.
    const QStringList guardas = {
        QStringLiteral("platform/db/ControlsOff.h"),           // TControlsOff
        QStringLiteral("platform/db/DataSet.h"),               // the routines themselves
        QStringLiteral("platform/db/DataSet.cpp"),
        QStringLiteral("foundation/tablas/GeneralTable_Saved.cpp"), // TTableSaved
        QStringLiteral("report/ReportEngine.cpp"),             // DataSetGuard
    };
    const struct {
        const char* Que;
        QRegularExpression Patron;
    } tipos[] = {
        {"DisableControls() outside a guard", QRegularExpression(QStringLiteral(R"(\bDisableControls\(\))"))},
        {"blockSignals(true) instead of a QSignalBlocker", QRegularExpression(QStringLiteral(R"(blockSignals\(true\))"))},
        // A form's checks switched off by hand and put back by hand.
        {"checks saved and switched off by hand",
         QRegularExpression(QStringLiteral(R"(const bool \w+ = (F(?:Validar|Validando)\w*);\s*\n\s*\1 = false;)"))},
        {"checks switched off and on by hand",
         QRegularExpression(QStringLiteral(
             R"((F(?:Validar|Validando)) = false;\s*\n(?:(?!\n\}).)*?\n\s*\1 = true;)"),
             QRegularExpression::DotMatchesEverythingOption)},
        // A handler taken off and put back.
        {"a handler taken off and put back by hand",
         QRegularExpression(QStringLiteral(R"(auto (\w+) = \w+->(On\w+)\(\);\s*\n\s*\w+->Set\2\(nullptr\);)"))},
    };
    QStringList hallados;
    int ficheros = 0;
    QDirIterator it(QStringLiteral(TALVEX_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        const QString relativa = ruta.mid(QStringLiteral(TALVEX_SOURCE_DIR "/src/").size());
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
        const QString texto = QString::fromUtf8(f.readAll());
        ++ficheros;
        for (const auto& t : tipos) {
            if (guardas.contains(relativa) && QLatin1String(t.Que).startsWith(QLatin1String("DisableControls")))
                continue;
            for (auto m = t.Patron.globalMatch(texto); m.hasNext();) {
                const auto r = m.next();
                // A guard beside it restores: not one by hand.
                const QString cerca = texto.mid(r.capturedStart(), r.capturedLength() + 200);
                if (cerca.contains(QLatin1String("qScopeGuard")))
                    continue;
                const int linea = int(texto.left(r.capturedStart()).count(QLatin1Char('\n'))) + 1;
                hallados << relativa + QLatin1Char(':') + QString::number(linea) + QStringLiteral(": ") +
                                QLatin1String(t.Que);
            }
        }
    }
    EXPECT_GT(ficheros, 500);
    EXPECT_TRUE(hallados.isEmpty()) << hallados.join(QLatin1Char('\n')).toStdString();
}

} // namespace
