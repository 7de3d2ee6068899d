// The write path of a table with a memo and two tags as the program uses it:
// append, key update and delete/recall, each posted alone, on a table opened
// exclusive and shared (record, header and index locks).  The figures of
// docs/xbase-index.md ("Crash safety") compare it before and after the
// unclean-session mark and the longer record locks.
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/Table.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

using namespace xbase;

namespace {

constexpr int kRecords = 20000;

QString nameOf(int i)
{
    static const char* const first[] = { "ventana", "puerta", "perfil", "marco", "hoja", "junquillo" };
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(first[i % 6])).arg(i * 7919 % 10007, 5, 10, QLatin1Char('0'));
}

struct Bed {
    QTemporaryDir dir;
    QString path;
    Bed()
    {
        path = dir.filePath("W.DBF");
        Table::create(path, { { "CODIGO", 'C', 10, 0 }, { "NOMBRE", 'C', 40, 0 }, { "NOTAS", 'M', 10, 0 } });
        Table t;
        t.open(path, { true, false, {} });
        for (int i = 0; i < kRecords; ++i) {
            t.append();
            t.setString(0, QStringLiteral("C%1").arg(i * 2654435761u % 100000000u));
            t.setString(1, nameOf(i));
            t.post();
        }
        NsxIndex idx(t);
        idx.indexTag({}, "COD", "CODIGO", 0, false, {});
        idx.indexTag({}, "NOM", "UPPER(NOMBRE)", 0, false, {});
    }
};

Bed& bed()
{
    static Bed b;
    return b;
}

enum Kind { Append, Update, Delete };

void writes(benchmark::State& state, bool exclusive, Kind kind)
{
    Table t;
    t.open(bed().path, { exclusive, false, {} });
    NsxIndex idx(t);
    std::mt19937 rng(7);
    int i = 0;
    for (auto _ : state) {
        switch (kind) {
        case Append:
            t.append();
            t.setString(0, QStringLiteral("N%1").arg(i));
            t.setString(1, nameOf(i + 3));
            t.post();
            break;
        case Update:
            t.go(1 + rng() % kRecords);
            t.edit();
            t.setString(1, nameOf(int(rng() % 100000)));
            t.post();
            break;
        case Delete:
            t.go(1 + rng() % kRecords);
            t.deleted() ? t.recall() : t.deleteRecord();
            break;
        }
        ++i;
    }
}

} // namespace

BENCHMARK_CAPTURE(writes, AppendExclusive, true, Append)->Iterations(5000);
BENCHMARK_CAPTURE(writes, AppendShared, false, Append)->Iterations(5000);
BENCHMARK_CAPTURE(writes, UpdateKeyExclusive, true, Update)->Iterations(5000);
BENCHMARK_CAPTURE(writes, UpdateKeyShared, false, Update)->Iterations(5000);
BENCHMARK_CAPTURE(writes, DeleteShared, false, Delete)->Iterations(5000);

BENCHMARK_MAIN();
