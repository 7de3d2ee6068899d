// Every fuzz target over its stored corpus (tests/fixtures/fuzz/<target>/):
// the inputs that once found a fault, and the seeds.
#include "FuzzTarget.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace talvex_fuzz {

// The map is a function-local static, built on the first call, so a target that registers during
// static initialisation finds it ready whatever the order of the translation units.
std::map<std::string, Body>& targets()
{
    static std::map<std::string, Body> t;
    return t;
}

// The constant true lets a call initialise a variable at namespace scope. A name registered again
// replaces the earlier body.
bool registerTarget(const char* name, Body body)
{
    targets()[name] = body;
    return true;
}

} // namespace talvex_fuzz

TEST(FuzzCorpora, EveryTargetReplaysItsCorpus)
{
    const QDir root(QStringLiteral(TALVEX_SOURCE_DIR "/tests/fixtures/fuzz"));
    ASSERT_FALSE(talvex_fuzz::targets().empty());
    for (const auto& [name, body] : talvex_fuzz::targets()) {
        const QDir corpus(root.filePath(QString::fromStdString(name)));
        const QStringList files = corpus.entryList(QDir::Files);
        // A missing folder lists as empty too, so a target without a corpus fails here while the
        // others still run.
        EXPECT_FALSE(files.isEmpty()) << "no corpus for " << name;
        for (const QString& file : files) {
            SCOPED_TRACE(name + "/" + file.toStdString());
            QFile f(corpus.filePath(file));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray input = f.readAll();
            EXPECT_EQ(body(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size())), 0);
        }
    }
}
