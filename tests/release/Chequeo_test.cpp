// The hook that runs the internal check without windows
// (talvex-prueba-chequeo, scripts/road.sh): a new demo folder has nothing to
// change; a quote line left without its quote is deleted by the check, and
// the hook says so and fails.
#include "TestPrint.h"
#include "TestProcess.h"

#include "platform/db/Field.h"
#include "store/Data.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using talvex_test::RunTool;
using talvex_test::ToolOptions;
using talvex_test::ToolRun;

TEST(ChequeoSinVentanas, TellsWhetherTheCheckChangedARecord)
{
    QTemporaryDir dir;
    const QString datos = dir.filePath(QStringLiteral("datos"));
    ToolOptions o;
    o.input = "clave-demo\n";
    const ToolRun demo = RunTool(QStringLiteral("talvex-demo"), {datos}, o);
    ASSERT_EQ(demo.exitCode, 0) << s(demo.errText());

    const ToolRun limpia = RunTool(QStringLiteral("talvex-prueba-chequeo"), {datos});
    EXPECT_EQ(limpia.exitCode, 0) << s(limpia.errText());
    EXPECT_TRUE(limpia.outText().startsWith(QStringLiteral("Chequeo interno sin cambios"))) << s(limpia.outText());

    {
        TData d(datos);
        d.SetClavePerfiles(TData::ClavePerfilesDeIni(QDir(datos).filePath(QStringLiteral("TALVEX.INI"))));
        d.AbreTodas();
        d.Presupu1.Append();
        d.Presupu1.FieldByName(QStringLiteral("NUMERO"))->SetAsString(QStringLiteral("2026/09999"));
        d.Presupu1.FieldByName(QStringLiteral("LINEA"))->SetAsInteger(1);
        d.Presupu1.Post();
        d.CierraTodas();
    }
    const ToolRun rota = RunTool(QStringLiteral("talvex-prueba-chequeo"), {datos});
    EXPECT_EQ(rota.exitCode, 1) << s(rota.errText());
    EXPECT_TRUE(rota.errText().contains(QStringLiteral("PRESUPU1, registro 1: * \"\" → \"borrado\""), Qt::CaseInsensitive)) << s(rota.errText());
    EXPECT_TRUE(rota.errText().contains(QStringLiteral("ha cambiado 1 registros"))) << s(rota.errText());
    // Mended: a second check finds nothing.
    EXPECT_EQ(RunTool(QStringLiteral("talvex-prueba-chequeo"), {datos}).exitCode, 0);
}
