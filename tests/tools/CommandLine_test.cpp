// What every command-line tool shares: --help answers in Spanish on standard
// output with exit code 0, and an unknown option is refused on one line of
// standard error, prefixed with the tool's name, with exit code 2.  Each
// tool's own refusals are tested beside its library.
#include "TestPrint.h"
#include "TestProcess.h"

#include <gtest/gtest.h>

using talvex_test::RunTool;
using talvex_test::ToolRun;

namespace {

const char* const kTools[] = {"controls_gallery", "cutting-solve",    "talvex-capturas", "talvex-demo",
                              "talvex-init",      "talvex_idioma_es", "xbase-dump"};

} // namespace

TEST(CommandLine, EveryToolAnswersHelpInSpanish)
{
    for (const char* tool : kTools) {
        for (const char* option : {"--help", "-h"}) {
            const ToolRun r = RunTool(QLatin1String(tool), {QLatin1String(option)});
            EXPECT_EQ(r.exitCode, 0) << tool << " " << option;
            EXPECT_TRUE(r.outText().startsWith(QStringLiteral("Uso: ") + QLatin1String(tool) + QLatin1Char(' ')))
                << tool << ": " << r.out.toStdString();
            EXPECT_TRUE(r.err.isEmpty()) << tool << ": " << r.err.toStdString();
        }
    }
}

TEST(CommandLine, EveryToolRefusesAnUnknownOptionNamingItself)
{
    for (const char* tool : kTools) {
        const ToolRun r = RunTool(QLatin1String(tool), {QStringLiteral("--desconocida"), QStringLiteral("x")});
        EXPECT_EQ(r.exitCode, 2) << tool;
        EXPECT_TRUE(r.out.isEmpty()) << tool;
        EXPECT_TRUE(r.errText().startsWith(QLatin1String(tool) + QStringLiteral(": "))) << s(r.errText());
        EXPECT_EQ(r.errText().count(QLatin1Char('\n')), 1) << s(r.errText());
        EXPECT_TRUE(r.errText().contains(QStringLiteral("--help"))) << s(r.errText());   // says where to look
    }
}
