// The index sections of the table dump equal the reference dumps.
#include "NsxTestSupport.h"

#include "platform/xbase/NsxDump.h"
#include "platform/xbase/TableDump.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace xbase;

// Dumps each reference table with the index sections added and compares just "nsx" and "tags" with
// the stored JSON, so a difference in other sections does not fail here.
TEST(NsxDump, IndexSectionsEqualTheReferenceDumps)
{
    for (const auto& [folder, table] : {std::pair{"clientes_sx", "CLIENTES"}, std::pair{"presupue", "PRESUPUE"},
                                       std::pair{"clientes_memorew", "CLIENTES"}}) {
        SCOPED_TRACE(folder);
        const QString dir = nsxtest::oracleDir(QString::fromLatin1(folder));
        DumpOptions options;
        // Must come before dumpTable, which takes the sections to write from these options.
        addNsxDumpSections(options);
        const QJsonObject ours = QJsonDocument::fromJson(dumpTable(dir + "/" + table + ".DBF", options)).object();
        const QJsonObject ref = nsxtest::loadDump(dir + "/" + table + ".json");
        // Output that does not parse becomes an empty object; stopping here ends the whole test,
        // later tables included.
        ASSERT_FALSE(ours.isEmpty());
        EXPECT_EQ(ours["nsx"], ref["nsx"]);
        EXPECT_EQ(ours["tags"], ref["tags"]);
    }
}
