// The table layer over a real table: the exact seek, a loop over the records
// of one key, field access by literal, and the conversion of a whole file.
#include "BenchGoals.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "platform/db/Field.h"
#include "platform/db/TableUndo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QStringList kDefs = {"NUMERO    ; C; 10", "LINEA     ; N;  4", "DESCRIP   ; C; 40", "IMPORTE   ; N; 12; 2",
                           "NOTAS     ; M"};
const QStringList kTags = {"NUM; NUMERO+STR(LINEA,4)"};
constexpr int kDocs = 2000;
constexpr int kLines = 10;

QString numero(int i) { return QStringLiteral("2024/%1").arg(i, 5, 10, QLatin1Char('0')); }

// One table of kDocs documents with kLines lines each, built once.
struct Fixture {
    Fixture()
    {
        GeneralApollo::Apollo_Env().SetDeleted(true);
        file = dir.filePath("LINEAS.DBF");
        GeneralApollo::Apollo_CreaFichero(file, kDefs, kTags, false);
        table.SetTableName(file);
        table.SetDefsCampos(kDefs);
        table.SetDefsTags(kTags);
        table.SetExclusive(true);
        table.Abre();
        for (int d = 0; d < kDocs; ++d)
            for (int l = 1; l <= kLines; ++l) {
                table.Append();
                table.FieldByName("NUMERO")->SetAsString(numero(d));
                table.FieldByName("LINEA")->SetAsInteger(l);
                table.FieldByName("DESCRIP")->SetAsString(QStringLiteral("Línea %1 del documento %2").arg(l).arg(d));
                table.FieldByName("IMPORTE")->SetAsFloat(d * 1.5 + l);
                table.Post();
            }
        table.SetIndexName("NUM");
        // The files as built, for the conversion to start from every time.
        table.CierraSiempre();
        QDir(dir.path()).mkdir(QStringLiteral("original"));
        for (const char* ext : {"DBF", "SMT", "NSX"})
            QFile::copy(dir.filePath(QStringLiteral("LINEAS.%1").arg(QLatin1String(ext))),
                        dir.filePath(QStringLiteral("original/LINEAS.%1").arg(QLatin1String(ext))));
        table.Abre();
        table.SetIndexName("NUM");
    }
    // The files put back as built (the table closed).
    void Restaura()
    {
        for (const char* ext : {"DBF", "SMT", "NSX"}) {
            const QString f = dir.filePath(QStringLiteral("LINEAS.%1").arg(QLatin1String(ext)));
            QFile::remove(f);
            QFile::copy(dir.filePath(QStringLiteral("original/LINEAS.%1").arg(QLatin1String(ext))), f);
        }
    }
    QTemporaryDir dir;
    QString file;
    GeneralApollo::TApolloTable2 table{QStringLiteral("Lineas")};
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_ApolloBusca(benchmark::State& state)
{
    auto& t = fixture().table;
    int i = 0;
    int64_t found = 0;
    for (auto _ : state) {
        found += GeneralApollo::Apollo_Busca(&t, "NUM", numero((i * 7919) % kDocs));
        ++i;
    }
    state.counters["found"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_ApolloBusca);
TALVEX_WORK("BM_ApolloBusca", "found", "keys found, a share of the seeks");

// The same seek on a table opened shared (the program's masters): the index
// header and the record are read again on every seek, the lock is taken only
// when a page is not cached.
struct SharedFixture {
    SharedFixture()
    {
        file = dir.filePath("LINEAS.DBF");
        GeneralApollo::Apollo_CreaFichero(file, kDefs, kTags, false);
        GeneralApollo::TApolloTable2 fill{QStringLiteral("Relleno")};
        fill.SetTableName(file);
        fill.SetDefsCampos(kDefs);
        fill.SetDefsTags(kTags);
        fill.SetExclusive(true);
        fill.Abre();
        for (int d = 0; d < kDocs; ++d) {
            fill.Append();
            fill.FieldByName("NUMERO")->SetAsString(numero(d));
            fill.FieldByName("LINEA")->SetAsInteger(1);
            fill.Post();
        }
        fill.Cierra();
        table.SetTableName(file);
        table.SetDefsCampos(kDefs);
        table.SetDefsTags(kTags);
        table.Abre();
        table.SetIndexName("NUM");
    }
    QTemporaryDir dir;
    QString file;
    GeneralApollo::TApolloTable2 table{QStringLiteral("Compartida")};
};

void BM_ApolloBuscaShared(benchmark::State& state)
{
    static SharedFixture f;
    int i = 0;
    int64_t found = 0;
    for (auto _ : state) {
        found += GeneralApollo::Apollo_Busca(&f.table, "NUM", numero((i * 7919) % kDocs));
        ++i;
    }
    state.counters["found"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_ApolloBuscaShared);
TALVEX_WORK("BM_ApolloBuscaShared", "found", "keys found, a share of the seeks");

void BM_KeyLoopWithFieldAccess(benchmark::State& state)
{
    auto& t = fixture().table;
    int i = 0;
    int64_t lines = 0;
    for (auto _ : state) {
        const QString key = numero((i * 7919) % kDocs);
        double sum = 0;
        for (GeneralApollo::Apollo_Busca(&t, "NUM", key); !GeneralApollo::Apollo_ClaveEofODistinta(&t, key); t.Next()) {
            sum += GeneralTable::TablaCampo_GetAsFloat(&t, "IMPORTE   ", 0);
            ++lines;
        }
        benchmark::DoNotOptimize(sum);
        ++i;
    }
    state.counters["lines"] = double(lines) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_KeyLoopWithFieldAccess);
TALVEX_WORK("BM_KeyLoopWithFieldAccess", "lines", "lines read a key");

// The table as built widened every time (its files put back before each
// run and after the last, so that the others and the next pass read the
// table they read in the first).
void BM_Convierte(benchmark::State& state)
{
    auto& f = fixture();
    QStringList wider = kDefs;
    wider[2] = "DESCRIP   ; C; 60";
    int records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.table.CierraSiempre();
        f.Restaura();
        state.ResumeTiming();
        GeneralApollo::Apollo_Convierte(f.file, wider, kTags, {}, nullptr, nullptr, nullptr, nullptr, QString());
        state.PauseTiming();
        db::TApolloTable t{QStringLiteral("Convertida")};
        t.SetTableName(f.file);
        t.SetReadOnly(true);
        t.Open();
        records = t.FieldByName("DESCRIP")->Size() == 60 ? t.RecordCount() : 0;
        t.Close();
        state.ResumeTiming();
    }
    f.Restaura();
    f.table.Abre();
    f.table.SetIndexName("NUM");
    state.counters["records"] = records;
    state.SetItemsProcessed(state.iterations() * kDocs * kLines);
}
BENCHMARK(BM_Convierte)->Unit(benchmark::kMillisecond)->Iterations(3);
TALVEX_WORK("BM_Convierte", "records", "records in the widened table");

// A 100-line document written and then every line changed (100 appends and
// 100 edits, a conversion's writes), on a table opened shared, with and
// without an undo scope around them (range 1: inside a scope that commits).
// Each run on a table of its own, the document deleted again outside the
// timing: every iteration writes into a table of the same documents.
void BM_CienLineasEnAmbito(benchmark::State& state)
{
    SharedFixture f;
    const bool scoped = state.range(0) != 0;
    int64_t lines = 0;
    for (auto _ : state) {
        const QString num = numero(kDocs);
        std::unique_ptr<GeneralTable::TUndoScope> scope;
        if (scoped)
            scope = std::make_unique<GeneralTable::TUndoScope>();
        for (int l = 1; l <= 100; ++l) {
            f.table.Append();
            f.table.FieldByName("NUMERO")->SetAsString(num);
            f.table.FieldByName("LINEA")->SetAsInteger(l);
            f.table.FieldByName("DESCRIP")->SetAsString(QStringLiteral("Línea %1").arg(l));
            f.table.FieldByName("NOTAS")->SetAsString(QStringLiteral("Observaciones de la línea %1").arg(l));
            f.table.Post();
        }
        for (GeneralApollo::Apollo_Busca(&f.table, "NUM", num); !GeneralApollo::Apollo_ClaveEofODistinta(&f.table, num);
             f.table.Next()) {
            f.table.Edit();
            f.table.FieldByName("IMPORTE")->SetAsFloat(f.table.FieldByName("LINEA")->AsInteger() * 2.5);
            f.table.FieldByName("DESCRIP")->SetAsString(QStringLiteral("Servida ") + f.table.FieldByName("DESCRIP")->AsString());
            f.table.Post();
            ++lines;
        }
        if (scope)
            scope->Commit();
        state.PauseTiming();
        GeneralApollo::Apollo_BorraClave(&f.table, "NUM", num);
        state.ResumeTiming();
    }
    state.counters["lines"] = double(lines) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_CienLineasEnAmbito)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
TALVEX_WORK("BM_CienLineasEnAmbito", "lines", "lines written, then changed");

// What every writable open adds: the look for journals left in the table's
// folder (here 120 other files, none of them a journal).
void BM_BuscaDiariosAlAbrir(benchmark::State& state)
{
    static QTemporaryDir dir;
    static const bool filled = [] {
        for (int i = 0; i < 120; ++i) {
            QFile f(dir.filePath(QStringLiteral("TABLA%1.DBF").arg(i)));
            f.open(QIODevice::WriteOnly);
        }
        return true;
    }();
    benchmark::DoNotOptimize(filled);
    const QString table = dir.filePath("TABLA1.DBF");
    for (auto _ : state)
        benchmark::DoNotOptimize(db::Undo::Recover(table, {}));
    state.counters["files"] = double(QDir(dir.path()).entryList(QDir::Files).size());
}
BENCHMARK(BM_BuscaDiariosAlAbrir)->Unit(benchmark::kMicrosecond);
TALVEX_WORK("BM_BuscaDiariosAlAbrir", "files", "files beside the table looked at");

// A writable open and close of a table with its index, that look included.
void BM_AbreCierra(benchmark::State& state)
{
    static SharedFixture f;
    db::TApolloTable t{QStringLiteral("Otra")};
    t.SetTableName(f.file);
    int64_t opened = 0;
    for (auto _ : state) {
        t.Open();
        opened += t.Active();
        t.Close();
    }
    state.counters["opened"] = double(opened) / double(state.iterations());
}
BENCHMARK(BM_AbreCierra)->Unit(benchmark::kMicrosecond);
TALVEX_WORK("BM_AbreCierra", "opened", "opens that left the table active, a share");

} // namespace

TALVEX_BENCHMARK_MAIN()
