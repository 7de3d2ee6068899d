// The judge of the benchmarks' goals on runs made up here: the work checked
// against what the input implies, the goals of a run whose work is wrong
// missed with it, and ratios judged on wall and CPU time.
#include "BenchGoals.h"
#include "LecturaBench.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using talvex::bench::Goal;
using talvex::bench::detail::Reporter;
using talvex::bench::detail::Samples;

// One judged line: benchmark, figure, goal, min, median, cpu, load, verdict.
struct Line {
    std::string bench, figure, goal, min, median, cpu, load, met;
};

struct Judged {
    int missed = 0;
    std::vector<Line> lines;
    const Line* Find(const std::string& bench, const std::string& figureStart) const
    {
        for (const Line& l : lines)
            if (l.bench == bench && l.figure.rfind(figureStart, 0) == 0)
                return &l;
        return nullptr;
    }
};

// The goals of the made-up benchmarks, as a program states them; each test
// judges those of one.
TALVEX_WORK_IS("BM_Listado", "documentos", 100000, "documents listed");
TALVEX_GOAL_S("BM_Listado", "<", 5, "listing to PDF");
TALVEX_WORK_EXPECTED("BM_Paginas", "paginas", ">=", "paginas_minimas", "pages printed");
TALVEX_GOAL_RATIO("BM_Nuestro", "BM_Suyo", "<=", 0.45, "exact seek (wall)");
TALVEX_GOAL_CPU_RATIO("BM_Nuestro", "BM_Suyo", "<=", 0.45, "exact seek (CPU)");
TALVEX_GOAL_MS("BM_Coste", "<", 5, "100 lines costed");
TALVEX_WORK_IS("BM_Datos", "registros", 20000, "records walked");
TALVEX_GOAL_MS("BM_Datos", "<", 50, "walk");
TALVEX_GOAL_MS("BM_Hilos", "<", 5000, "pages to pictures");

class BenchJudge : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = talvex::bench::goals();
        talvex::bench::detail::program() = "prueba_bench";
    }
    void TearDown() override { talvex::bench::goals() = saved; }

    // Only the goals of benchmark `name` are judged.
    void Only(const std::string& name)
    {
        talvex::bench::goals().clear();
        for (const Goal& g : saved)
            if (g.benchmark == name)
                talvex::bench::goals().push_back(g);
    }

    // A run of `name` with these counters, one map a pass.
    Samples& Run(const std::string& name, const std::vector<std::map<std::string, double>>& passes,
                 std::vector<double> seconds = {}, std::vector<double> cpu = {}, const std::string& error = {})
    {
        rep.order.push_back(name);
        Samples& s = rep.samples[name];
        s.counters = passes;
        s.seconds = seconds.empty() ? std::vector<double>(passes.size(), 0.001) : seconds;
        s.cpu = cpu.empty() ? s.seconds : cpu;
        s.loads = std::vector<double>(s.seconds.size(), 1.0);
        s.error = error;
        return s;
    }

    Judged Judge()
    {
        ::testing::internal::CaptureStdout();
        Judged j;
        j.missed = talvex::bench::detail::judge(rep);
        const std::string out = ::testing::internal::GetCapturedStdout();
        size_t at = 0;
        while ((at = out.find("@goal|", at)) != std::string::npos) {
            const size_t end = out.find('\n', at);
            std::vector<std::string> f;
            std::string cell;
            for (char c : out.substr(at + 6, end - at - 6)) {
                if (c == '|') {
                    f.push_back(cell);
                    cell.clear();
                } else {
                    cell += c;
                }
            }
            f.push_back(cell);
            EXPECT_EQ(f.size(), 9u) << out.substr(at, end - at);
            if (f.size() == 9)
                j.lines.push_back({f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]});
            at = end;
        }
        return j;
    }

    std::vector<Goal> saved;
    Reporter rep;
};

// The figure the input implies, as a number: a listing that prints fewer
// documents than the setup wrote misses in the run where it did, with both
// figures, and its time goal with it even though the time was met; a listing
// that printed them all meets both.
TEST_F(BenchJudge, WorkDifferentFromTheNumberTheInputImpliesMissesWithTheTime)
{
    Only("BM_Listado");
    Run("BM_Listado/0", {{{"documentos", 100000}}, {{"documentos", 100000}}, {{"documentos", 100000}}}, {2, 2, 2});
    // Steady from the first pass, and wrong: the passes agree with each other.
    Run("BM_Listado/1", {{{"documentos", 0}}, {{"documentos", 0}}, {{"documentos", 0}}}, {0.3, 0.3, 0.3});
    Run("BM_Listado/2", {{{"documentos", 100000}}, {{"documentos", 99999}}, {{"documentos", 100000}}}, {2, 2, 2});
    const Judged j = Judge();
    EXPECT_EQ(j.missed, 4);
    ASSERT_EQ(j.lines.size(), 6u);

    const Line* bien = j.Find("BM_Listado/0", "documents listed");
    ASSERT_NE(bien, nullptr);
    EXPECT_EQ(bien->goal, "= 100000");
    EXPECT_EQ(bien->met, "met");
    EXPECT_EQ(j.Find("BM_Listado/0", "listing to PDF")->met, "met");

    const Line* nada = j.Find("BM_Listado/1", "documents listed");
    ASSERT_NE(nada, nullptr);
    EXPECT_EQ(nada->met, "MISSED (0 in run 1 of 3, expected 100000)");
    const Line* tiempo = j.Find("BM_Listado/1", "listing to PDF");
    ASSERT_NE(tiempo, nullptr);
    EXPECT_EQ(tiempo->median, "0.3");
    EXPECT_EQ(tiempo->met, "MISSED (its work is missing, documentos: 0 in run 1 of 3, expected 100000)");

    EXPECT_EQ(j.Find("BM_Listado/2", "documents listed")->met, "MISSED (99999 in run 2 of 3, expected 100000)");
    EXPECT_NE(j.Find("BM_Listado/2", "listing to PDF")->met.find("MISSED (its work is missing"), std::string::npos);
}

// The figure in a counter the benchmark works out from its input (the pages
// its layout needs): at least that many pages meets; fewer misses; a run
// without the expected counter misses rather than passing unchecked.
TEST_F(BenchJudge, WorkAgainstAnExpectedCounter)
{
    Only("BM_Paginas");
    Run("BM_Paginas/a", {{{"paginas", 1588}, {"paginas_minimas", 1588}}, {{"paginas", 1590}, {"paginas_minimas", 1588}}});
    Run("BM_Paginas/b", {{{"paginas", 1}, {"paginas_minimas", 1588}}});
    Run("BM_Paginas/c", {{{"paginas", 1588}}});
    const Judged j = Judge();
    EXPECT_EQ(j.missed, 2);
    EXPECT_EQ(j.Find("BM_Paginas/a", "pages printed")->met, "met");
    EXPECT_EQ(j.Find("BM_Paginas/a", "pages printed")->goal, ">= paginas_minimas");
    EXPECT_EQ(j.Find("BM_Paginas/b", "pages printed")->met, "MISSED (1 in run 1 of 1, expected at least 1588)");
    EXPECT_EQ(j.Find("BM_Paginas/c", "pages printed")->met, "MISSED (no counter paginas_minimas in 1 of 1 runs)");
}

// The pure check behind it, case by case.
TEST(BenchJudgeExpect, ExpectMissed)
{
    using talvex::bench::detail::expectMissed;
    struct Case {
        std::vector<double> values, expected;
        const char* op;
        std::string why;
    } cases[] = {
        {{5, 5}, {5, 5}, "==", ""},
        {{5, 6}, {5, 5}, "==", "6 in run 2 of 2, expected 5"},
        {{6, 5}, {5, 5}, ">=", ""},
        {{4}, {5}, ">=", "4 in run 1 of 1, expected at least 5"},
        {{5, 5}, {5}, "==", "an expected figure in 1 of 2 runs"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expectMissed(c.values, c.expected, c.op), c.why) << c.op;
}

// A ratio of wall times and the same ratio of CPU times: a loaded machine
// that slows one side's wall time misses the first only, and a change in the
// code shows in both.
TEST_F(BenchJudge, RatioJudgedOnWallAndOnCpuTime)
{
    Only("BM_Nuestro");
    // Wall: 0.6 / 1.0 (the machine loaded while ours ran); CPU: 0.4 / 1.0.
    Run("BM_Nuestro/1", {{{"n", 1}}, {{"n", 1}}, {{"n", 1}}}, {0.6, 0.7, 0.6}, {0.4, 0.41, 0.4});
    Run("BM_Suyo/1", {{{"n", 1}}, {{"n", 1}}, {{"n", 1}}}, {1, 1, 1}, {1, 1, 1});
    // Slower in the code itself: both miss.
    Run("BM_Nuestro/2", {{{"n", 1}}}, {0.8}, {0.8});
    Run("BM_Suyo/2", {{{"n", 1}}}, {1}, {1});
    const Judged j = Judge();
    EXPECT_EQ(j.missed, 3);
    const Line* pared = j.Find("BM_Nuestro/1", "exact seek (wall)");
    const Line* cpu = j.Find("BM_Nuestro/1", "exact seek (CPU)");
    ASSERT_NE(pared, nullptr);
    ASSERT_NE(cpu, nullptr);
    EXPECT_EQ(pared->median, "0.6");
    EXPECT_EQ(pared->goal, "<= 0.45 x BM_Suyo");
    EXPECT_EQ(cpu->goal, "<= 0.45 x BM_Suyo (CPU)");
    EXPECT_EQ(pared->met, "MISSED");
    EXPECT_EQ(cpu->median, "0.4");
    EXPECT_EQ(cpu->met, "met");
    EXPECT_EQ(j.Find("BM_Nuestro/2", "exact seek (wall)")->met, "MISSED");
    EXPECT_EQ(j.Find("BM_Nuestro/2", "exact seek (CPU)")->met, "MISSED");
}

// A time goal's line gives its CPU time beside the wall, in the goal's unit.
TEST_F(BenchJudge, TimeLineGivesTheCpuTime)
{
    Only("BM_Coste");
    Run("BM_Coste", {{{"n", 1}}, {{"n", 1}}, {{"n", 1}}}, {0.006, 0.0062, 0.0061}, {0.0039, 0.004, 0.0041});
    const Judged j = Judge();
    EXPECT_EQ(j.missed, 1);
    ASSERT_EQ(j.lines.size(), 1u);
    EXPECT_EQ(j.lines[0].median, "6.10");
    EXPECT_EQ(j.lines[0].cpu, "4.00");
    EXPECT_EQ(j.lines[0].met, "MISSED");
}

// The cpu says whose time it is: all the process's threads for a run that
// measures them; the benchmark's thread alone, marked, for one whose other
// threads worked beyond a tenth of it; unmarked when its thread did the work.
TEST_F(BenchJudge, CpuSaysWhoseTimeItIs)
{
    Only("BM_Hilos");
    Samples& todos = Run("BM_Hilos/process_time", {{{"n", 1}}}, {6.3}, {5.9});
    todos.processCpu = true;
    todos.ownCpu = 0.1;
    todos.othersCpu = 5.8;
    Samples& suyo = Run("BM_Hilos/uno", {{{"n", 1}}}, {6.3}, {0.08});
    suyo.ownCpu = 0.3;
    suyo.othersCpu = 17.5;
    Samples& solo = Run("BM_Hilos/solo", {{{"n", 1}}}, {2}, {1.9});
    solo.ownCpu = 6;
    solo.othersCpu = 0.2;
    const Judged j = Judge();
    EXPECT_EQ(j.missed, 2);
    EXPECT_EQ(j.Find("BM_Hilos/process_time", "pages")->cpu, "5900 (all threads)");
    EXPECT_EQ(j.Find("BM_Hilos/uno", "pages")->cpu, "80.0 (its thread only)");
    EXPECT_EQ(j.Find("BM_Hilos/solo", "pages")->cpu, "1900");
}

// The least a pass did is what the counter holds: a pass that found its
// work done shows, whatever the others did.
TEST(BenchEachPass, LeastPassCounts)
{
    struct Case {
        std::vector<double> passes;
        double least;
    } cases[] = {{{51, 51, 51}, 51}, {{51, 0, 51}, 0}, {{51, 51, 3}, 3}, {{}, -1}};
    for (const Case& c : cases) {
        talvex::bench::EachPass p;
        for (double v : c.passes)
            p.did(v);
        EXPECT_EQ(p.least(), c.least) << c.passes.size();
    }
}

// A pass judged on what it produced itself: a benchmark whose passes each
// start from an emptied output gives the least any pass produced; one in
// which a pass did not start from it gives -1, whatever the passes read
// then (here the output the pass before left, one item more).
int pasadaSinVaciar = 0;   // the pass (from 1) that does not empty the output; 0: none

void BM_SalidaDeCadaPasada(benchmark::State& state)
{
    std::vector<int> salida;
    talvex::bench::Passes passes(state);
    int n = 0;
    for (auto _ : state) {
        if (++n != pasadaSinVaciar)
            passes.fresh([&] { salida.clear(); });
        salida.push_back(n);
        passes.check([&] { passes.did("items", double(salida.size())); });
    }
    passes.set();
}
BENCHMARK(BM_SalidaDeCadaPasada)->Iterations(4);

class Contadores : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            for (const auto& [k, v] : r.counters)
                Valores[k] = v.value;
    }
    std::map<std::string, double> Valores;
};

TEST(BenchPasses, EachPassFromAnEmptiedOutput)
{
    for (const auto& [sinVaciar, items] : {std::pair{0, 1.0}, std::pair{3, -1.0}, std::pair{1, -1.0}}) {
        pasadaSinVaciar = sinVaciar;
        Contadores c;
        benchmark::RunSpecifiedBenchmarks(&c, "BM_SalidaDeCadaPasada");
        ASSERT_TRUE(c.Valores.count("items")) << sinVaciar;
        EXPECT_EQ(c.Valores["items"], items) << sinVaciar;
    }
    pasadaSinVaciar = 0;
}

// A size the environment changed from the goals' one: every row names it,
// the goals of a time, a counter or a ratio are shown as not measured, which
// misses (a run shrunk must not end green), and the work is still judged at
// that size.
TEST_F(BenchJudge, ASizeFromTheEnvironmentIsNamedAndItsTimesNotJudged)
{
    qputenv("TALVEX_PRUEBA_REGISTROS", "1000");
    EXPECT_EQ(talvex::bench::sizeFromEnvironment("TALVEX_PRUEBA_REGISTROS", 1000000, 5000, "records"), 5000);
    qunsetenv("TALVEX_PRUEBA_REGISTROS");
    Only("BM_Listado");
    Run("BM_Listado", {{{"documentos", 100000}}}, {60});   // far over its goal of 5 s
    Run("BM_Listado/corto", {{{"documentos", 99999}}});
    const Judged j = Judge();
    talvex::bench::detail::changedSizes().clear();
    EXPECT_EQ(j.missed, 3);   // the full run's time not measured; the short run's work, and its time with it
    for (const Line& l : j.lines)
        EXPECT_NE(l.figure.find("run at TALVEX_PRUEBA_REGISTROS=5000 records, the goals' 1000000"), std::string::npos)
            << l.figure;
    EXPECT_EQ(j.Find("BM_Listado", "listing to PDF")->met.rfind("not measured", 0), 0u);
    EXPECT_EQ(j.Find("BM_Listado", "documents listed")->met, "met");
    EXPECT_EQ(j.Find("BM_Listado/corto", "documents listed")->met.rfind("MISSED", 0), 0u);
    // Its time goal was not met: the work missing misses it still.
    EXPECT_EQ(j.Find("BM_Listado/corto", "listing to PDF")->met.rfind("MISSED", 0), 0u);
}

// A read-back by a tool that is not installed says so (the benchmark is
// then not measured); one that ran and found the file empty or broken gives
// its error without saying so (the benchmark then fails).
TEST(BenchReadBack, MissingToolApartFromBrokenFile)
{
    QString error;
    bool sinHerramienta = false;
    EXPECT_TRUE(talvex::bench::salidaDe(QStringLiteral("talvex-herramienta-que-no-existe"), {}, error, &sinHerramienta)
                    .isEmpty());
    EXPECT_TRUE(sinHerramienta);
    EXPECT_FALSE(error.isEmpty());

    error.clear();
    EXPECT_TRUE(talvex::bench::salidaDe(QStringLiteral("false"), {}, error, &sinHerramienta).isEmpty());
    EXPECT_FALSE(sinHerramienta);
    EXPECT_FALSE(error.isEmpty());

    QTemporaryDir dir;
    const QString vacio = dir.filePath(QStringLiteral("vacio.txt"));
    QFile(vacio).open(QIODevice::WriteOnly);
    const talvex::bench::Leido l = talvex::bench::lee(vacio, QRegularExpression(QStringLiteral("(x)")));
    EXPECT_FALSE(l.Error.isEmpty());
    EXPECT_FALSE(l.SinHerramienta);
    const talvex::bench::Leido falta = talvex::bench::lee(dir.filePath(QStringLiteral("no.txt")), QRegularExpression());
    EXPECT_FALSE(falta.Error.isEmpty());
    EXPECT_FALSE(falta.SinHerramienta);

    // A PDF emptied after it was written, read by pdftotext (poppler-utils,
    // which the project installs).
    const QString pdf = dir.filePath(QStringLiteral("vacio.pdf"));
    QFile(pdf).open(QIODevice::WriteOnly);
    const talvex::bench::Leido roto = talvex::bench::lee(pdf, QRegularExpression(QStringLiteral("(x)")));
    EXPECT_FALSE(roto.Error.isEmpty());
    EXPECT_FALSE(roto.SinHerramienta) << roto.Error.toStdString();
}

// A benchmark that could not run here is not measured, which misses: a run
// that judged nothing cannot end green; one that failed misses every goal of it.
TEST_F(BenchJudge, SkippedAndFailedRuns)
{
    Only("BM_Datos");
    Run("BM_Datos/x", {}, {}, {}, "skipped: no BIG.DBF");
    Run("BM_Datos/y", {}, {}, {}, "El campo no se puede modificar");
    const Judged j = Judge();
    EXPECT_EQ(j.missed, 4);
    EXPECT_EQ(j.Find("BM_Datos/x", "records walked")->met, "not measured (no BIG.DBF)");
    EXPECT_EQ(j.Find("BM_Datos/x", "walk")->met, "not measured (no BIG.DBF)");
    EXPECT_EQ(j.Find("BM_Datos/y", "records walked")->met, "MISSED (El campo no se puede modificar)");
    EXPECT_EQ(j.Find("BM_Datos/y", "walk")->met, "MISSED (El campo no se puede modificar)");
}

} // namespace
