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

#include <cmath>
#include <vector>

namespace {

const QStringList kDefs = {"NUMERO    ; C; 10", "LINEA     ; N;  4", "DESCRIP   ; C; 40", "IMPORTE   ; N; 12; 2",
                           "NOTAS     ; M"};
const QStringList kTags = {"NUM; NUMERO+STR(LINEA,4)"};
constexpr int kDocs = 2000;
constexpr int kLines = 10;

QString numero(int i) { return QStringLiteral("2024/%1").arg(i, 5, 10, QLatin1Char('0')); }

// The amount the fixture gives line l of document d.
double importe(int d, int l) { return d * 1.5 + l; }

// The seeks run a fixed number of times, kRondas rounds over every document
// (7919 is prime to kDocs: i * 7919 % kDocs reaches each once a round).
constexpr int kRondas = 5;
constexpr int kBusquedas = kRondas * kDocs;

// In cents, what the rounds of seeks must find: the first line of every
// document (BM_ApolloBusca), or every line of it (BM_KeyLoopWithFieldAccess).
double importesPrimeraLinea()
{
    double cents = 0;
    for (int d = 0; d < kDocs; ++d)
        cents += std::round(importe(d, 1) * 100);
    return kRondas * cents;
}

double importesTodasLasLineas()
{
    double cents = 0;
    for (int d = 0; d < kDocs; ++d)
        for (int l = 1; l <= kLines; ++l)
            cents += std::round(importe(d, l) * 100);
    return kRondas * cents;
}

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
                table.FieldByName("IMPORTE")->SetAsFloat(importe(d, l));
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

// The records the seeks stopped on (0: not found), read back by record
// number after the timing: the keys found and, in cents, the sum of their
// amounts, or of their document numbers (the shared table has no amounts).
struct Halladas {
    std::vector<int> recs;
    int found = 0;
    double cents = 0, docs = 0;
    explicit Halladas() { recs.reserve(kBusquedas); }
    void lee(db::TApolloTable& t)
    {
        for (int r : recs) {
            if (r <= 0)
                continue;
            t.Go(r);
            ++found;
            cents += std::round(t.FieldByName("IMPORTE")->AsFloat() * 100);
            docs += t.FieldByName("NUMERO")->AsString().mid(5).toInt();
        }
    }
};

void BM_ApolloBusca(benchmark::State& state)
{
    auto& t = fixture().table;
    int i = 0;
    Halladas h;
    for (auto _ : state) {
        h.recs.push_back(GeneralApollo::Apollo_Busca(&t, "NUM", numero((i * 7919) % kDocs)) ? t.RecNo() : 0);
        ++i;
    }
    h.lee(t);
    state.counters["found"] = h.found;
    state.counters["importe_cents"] = h.cents;
    state.counters["importe_cents_expected"] = importesPrimeraLinea();
}
BENCHMARK(BM_ApolloBusca)->Iterations(kBusquedas);
TALVEX_WORK_IS("BM_ApolloBusca", "found", kBusquedas, "keys found, every one sought (the fixture wrote them all)");
TALVEX_WORK_EXPECTED("BM_ApolloBusca", "importe_cents", "==", "importe_cents_expected",
                     "sum of the amounts found, those of each document's first line (cents)");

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
    Halladas h;
    for (auto _ : state) {
        h.recs.push_back(GeneralApollo::Apollo_Busca(&f.table, "NUM", numero((i * 7919) % kDocs)) ? f.table.RecNo() : 0);
        ++i;
    }
    h.lee(f.table);
    state.counters["found"] = h.found;
    state.counters["docs"] = h.docs;
}
BENCHMARK(BM_ApolloBuscaShared)->Iterations(kBusquedas);
TALVEX_WORK_IS("BM_ApolloBuscaShared", "found", kBusquedas, "keys found, every one sought (the fixture wrote them all)");
// Each round finds documents 0..1999 once: 5 x 1,999,000.
TALVEX_WORK_IS("BM_ApolloBuscaShared", "docs", kRondas * (kDocs - 1) * kDocs / 2, "sum of the document numbers found");

void BM_KeyLoopWithFieldAccess(benchmark::State& state)
{
    auto& t = fixture().table;
    int i = 0;
    int64_t lines = 0;
    double cents = 0;
    for (auto _ : state) {
        const QString key = numero((i * 7919) % kDocs);
        for (GeneralApollo::Apollo_Busca(&t, "NUM", key); !GeneralApollo::Apollo_ClaveEofODistinta(&t, key); t.Next()) {
            cents += std::round(GeneralTable::TablaCampo_GetAsFloat(&t, "IMPORTE   ", 0) * 100);
            ++lines;
        }
        ++i;
    }
    state.counters["lines"] = double(lines);
    state.counters["importe_cents"] = cents;
    state.counters["importe_cents_expected"] = importesTodasLasLineas();
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_KeyLoopWithFieldAccess)->Iterations(kBusquedas);
TALVEX_WORK_IS("BM_KeyLoopWithFieldAccess", "lines", kBusquedas * kLines, "lines read, kLines a key sought");
TALVEX_WORK_EXPECTED("BM_KeyLoopWithFieldAccess", "importe_cents", "==", "importe_cents_expected",
                     "sum of the amounts read, those of the sought documents' lines (cents)");

// The table as built widened every time (its files put back before each
// run and after the last, so that the others and the next pass read the
// table they read in the first).
void BM_Convierte(benchmark::State& state)
{
    auto& f = fixture();
    QStringList wider = kDefs;
    wider[2] = "DESCRIP   ; C; 60";
    // What each conversion left, read outside the timing: the least of the
    // passes.
    talvex::bench::EachPass records, keys, inOrder, cents;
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
        records.did(t.FieldByName("DESCRIP")->Size() == 60 ? t.RecordCount() : 0);
        // The records by number, their amounts; then tag NUM walked.
        double c = 0;
        for (int r = 1; r <= t.RecCount(); ++r) {
            t.Go(r);
            c += std::round(t.FieldByName("IMPORTE")->AsFloat() * 100);
        }
        cents.did(c);
        t.SetIndexName("NUM");
        int k = 0, ordenadas = 0;
        QString before;
        for (t.First(); !t.Eof(); t.Next()) {
            const QString key = t.FieldByName("NUMERO")->AsString() +
                                QStringLiteral("%1").arg(t.FieldByName("LINEA")->AsInteger(), 4);
            ++k;
            ordenadas += k == 1 || before < key;
            before = key;
        }
        keys.did(k);
        inOrder.did(ordenadas);
        t.Close();
        state.ResumeTiming();
    }
    f.Restaura();
    f.table.Abre();
    f.table.SetIndexName("NUM");
    double expected = 0;
    for (int d = 0; d < kDocs; ++d)
        for (int l = 1; l <= kLines; ++l)
            expected += std::round(importe(d, l) * 100);
    records.set(state, "records");
    keys.set(state, "keys");
    inOrder.set(state, "keys_in_order");
    cents.set(state, "importe_cents");
    state.counters["importe_cents_expected"] = expected;
    state.SetItemsProcessed(state.iterations() * kDocs * kLines);
}
BENCHMARK(BM_Convierte)->Unit(benchmark::kMillisecond)->Iterations(3);
TALVEX_WORK_IS("BM_Convierte", "records", kDocs * kLines, "records in the widened table, those the fixture wrote");
TALVEX_WORK_IS("BM_Convierte", "keys", kDocs * kLines, "keys of tag NUM walked, one a record");
TALVEX_WORK_IS("BM_Convierte", "keys_in_order", kDocs * kLines, "keys of tag NUM each above the one before");
TALVEX_WORK_EXPECTED("BM_Convierte", "importe_cents", "==", "importe_cents_expected",
                     "sum of the amounts kept, those the fixture wrote (cents)");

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
    talvex::bench::EachPass servidas;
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
        // The lines as they stand, read by record number: those of the
        // document changed as the loop changes them.
        int n = 0;
        for (int r = 1; r <= f.table.RecCount(); ++r) {
            f.table.Go(r);
            const int l = f.table.FieldByName("LINEA")->AsInteger();
            n += !f.table.Deleted() && f.table.FieldByName("NUMERO")->AsString().trimmed() == num &&
                 f.table.FieldByName("IMPORTE")->AsFloat() == l * 2.5 &&
                 f.table.FieldByName("DESCRIP")->AsString().trimmed() == QStringLiteral("Servida Línea %1").arg(l);
        }
        servidas.did(n);
        GeneralApollo::Apollo_BorraClave(&f.table, "NUM", num);
        state.ResumeTiming();
    }
    state.counters["lines"] = double(lines) / double(state.iterations());
    servidas.set(state, "servidas");
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_CienLineasEnAmbito)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
TALVEX_WORK_IS("BM_CienLineasEnAmbito", "lines", 100, "lines written, then changed (100 a document)");
TALVEX_WORK_IS("BM_CienLineasEnAmbito", "servidas", 100, "lines read back as changed, the fewest of the runs");

// What every writable open adds: the look for journals left in the table's
// folder, here among 120 other files. Before each pass (outside the timing)
// the folder gets a journal left empty, as a kill before its first write
// leaves it: the look must find it among the others and remove it, so that
// each pass is judged on the journal it removed.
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
    const QString diario = dir.filePath(QStringLiteral("TVXUNDO_CORTADO.UNJ"));
    talvex::bench::Passes passes(state);
    for (auto _ : state) {
        passes.fresh([&] {
            QFile f(diario);
            f.open(QIODevice::WriteOnly);
        });
        benchmark::DoNotOptimize(db::Undo::Recover(table, {}));
        passes.check([&] { passes.did("quitados", !QFile::exists(diario)); });
    }
    passes.set();
    state.counters["files"] = double(QDir(dir.path()).entryList(QDir::Files).size());
}
BENCHMARK(BM_BuscaDiariosAlAbrir)->Unit(benchmark::kMicrosecond);
TALVEX_WORK_IS("BM_BuscaDiariosAlAbrir", "quitados", 1, "the empty journal each look found and removed");
TALVEX_WORK_IS("BM_BuscaDiariosAlAbrir", "files", 120, "files beside the table after the looks, the 120 the setup wrote");

// A writable open and close of a table with its index, that look included.
void BM_AbreCierra(benchmark::State& state)
{
    static SharedFixture f;
    db::TApolloTable t{QStringLiteral("Otra")};
    t.SetTableName(f.file);
    talvex::bench::EachPass records;
    for (auto _ : state) {
        t.Open();
        records.did(t.Active() ? t.RecordCount() : 0);
        t.Close();
    }
    records.set(state, "records");
}
BENCHMARK(BM_AbreCierra)->Unit(benchmark::kMicrosecond);
TALVEX_WORK_IS("BM_AbreCierra", "records", kDocs, "records of the table opened, one a document written");

} // namespace

TALVEX_BENCHMARK_MAIN()
