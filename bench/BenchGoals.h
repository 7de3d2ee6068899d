// Goals stated beside the benchmarks they judge, and the main that judges them.
//
//   BENCHMARK(BM_Abrir)->Unit(benchmark::kMillisecond);
//   TALVEX_GOAL_MS("BM_Abrir", "<", 200, "the browse opens");
//
// A goal names a benchmark (every instance whose name is that name or starts
// with it and a '/') and one of its figures: the real time of an iteration
// (TALVEX_GOAL_S/_MS/_US), a counter (TALVEX_GOAL_COUNTER), the ratio of its
// time to another benchmark's time in the same pass (TALVEX_GOAL_RATIO) or
// the same ratio of their CPU times (TALVEX_GOAL_CPU_RATIO: the CPU time the
// library reports, the process's with MeasureProcessCPUTime), which a loaded
// machine swings less than the real times, or the share of its loop's wall
// time the timing covered (TALVEX_TIMED_SHARE, with TimedLoop).
//
// A time means nothing without the work it times: TALVEX_WORK names the
// counter that holds what one run did (rows written, pages printed, bytes of
// the file), which must be above zero in every run (each pass, each
// repetition) and the same figure in all of them, so that work a first pass
// used up (a record left behind that makes the next pass stop early, a
// picture lost) misses the goal instead of timing nothing, and the time goals
// of that benchmark with it. TALVEX_WORK_VARIES is for work that may differ
// between runs but never vanishes.
//
// Runs that agree with each other may all be wrong from the first: the work
// is also checked against what the benchmark's input implies, a figure
// computed apart from the code it times (the documents its setup wrote, the
// pages the layout needs for them). TALVEX_WORK_IS and TALVEX_WORK_AT_LEAST
// give it as a number; TALVEX_WORK_EXPECTED names a counter the benchmark
// sets to it. A run whose work differs misses, with the figures, and the
// benchmark's other goals with it.
//
// A timed pass (an iteration of the benchmark's loop) that could find its
// work done by the one before it (a layout kept, a snapshot taken, a form
// not built again) is checked pass by pass: EachPass keeps the least any
// pass did, so that the counter it sets, and the goals checking it, judge
// the pass that did least; the benchmark undoes the work between passes
// where a pass would otherwise find it done.
//
// The program runs every benchmark once per pass (--talvex_passes=N, default
// 3, or TALVEX_BENCH_PASSES), so the two sides of a ratio alternate. At the
// end it prints a line per goal and figure,
//   @goal|program|benchmark|figure|goal|min|median|cpu|load|met
// (min and median over the samples, cpu the median CPU time of a time goal's
// iteration in its unit, load the median one-minute load average when they
// were taken) and returns 1 when a goal is missed: its median is
// outside the goal, or the benchmark failed; a work counter missed in any
// pass. A benchmark that cannot run here (a tool it needs not installed)
// calls skip() with its reason: its goals print "not measured" with it,
// never "met", and count as missed (not judged); figures taken at a size
// the environment changed print the same. Goals left out on purpose (by
// --benchmark_filter, or leaveOut()) print "left out" with the reason,
// neither met nor missed.
//
// The cpu is the CPU time of the benchmark's thread, or of all the
// process's threads for a benchmark registered with MeasureProcessCPUTime
// (its name ends in /process_time; the cpu reads "(all threads)"). A run in
// which other threads of the process worked while it ran, beyond a tenth of
// its own thread's time, has its cpu marked "(its thread only)": its work
// runs elsewhere too, and only MeasureProcessCPUTime counts it.
#pragma once

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace talvex::bench {

struct Goal {
    std::string benchmark; // the instance name or its prefix before a '/'
    std::string measure;   // "time", "counter", "ratio", "cpu_ratio", "timed_share", "work" or "expect"
    std::string other;     // the counter's name, or the benchmark of the ratio's denominator
    std::string op;        // "<", "<=", ">" or ">="; for work "same" or "varies"
    double limit = 0;      // seconds for times
    std::string unit;      // "s", "ms" or "us" for times
    std::string figure;    // what the figure is, for the reader
    // Work checked against its input ("expect", op "==" or ">="): the figure
    // is limit, or the counter named here when there is one.
    std::string expected{};
};

inline std::vector<Goal>& goals()
{
    static std::vector<Goal> all;
    return all;
}

inline bool addGoal(Goal g)
{
    goals().push_back(std::move(g));
    return true;
}

// A benchmark that cannot be measured here (data absent from a clone, no X
// server): it is reported as not measured with the reason, never as met; a
// goal not judged is missed, and the program's exit status says so.
inline void skip(benchmark::State& state, const std::string& reason)
{
    state.SkipWithError(("skipped: " + reason).c_str());
}

// A benchmark left out on purpose by the one who runs it (a setting that
// runs one side of a comparison alone): its goals print "left out" with the
// reason, neither met nor missed.
inline void leaveOut(benchmark::State& state, const std::string& reason)
{
    state.SkipWithError(("left out: " + reason).c_str());
}

namespace detail {
// Seconds on a steady clock.
inline double wallClock()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
} // namespace detail

// The work each timed pass of a run did, where a pass could find it done by
// an earlier one: each pass gives its figure (did), and the counter set
// after the loop (set) holds the least of them; -1 when a pass gave none.
class EachPass {
public:
    void did(double work)
    {
        least_ = passes_ == 0 ? work : std::min(least_, work);
        ++passes_;
    }
    void set(benchmark::State& state, const std::string& counter) const
    {
        state.counters[counter] = passes_ > 0 && passes_ == state.iterations() ? least_ : -1;
    }
    double least() const { return passes_ > 0 ? least_ : -1; }

private:
    double least_ = 0;
    benchmark::IterationCount passes_ = 0;
};

// Timed passes that take turns between inputs whose answers differ, each
// worked out apart before the passes, where an answer kept from one pass
// and handed back by the next would otherwise pass for the next one's: a
// pass works on input turn(), did() takes its answer, and set() gives the
// counter the least answer of the passes (a pass that did not give its own
// input's answer counts -1) and `expected` the least answer of the inputs
// the passes had (none when two inputs in turn answer alike: they could not
// tell a pass's answer from the one before it).
class Turns {
public:
    explicit Turns(std::vector<double> answers) : answers_(std::move(answers)) {}
    size_t turn() const { return size_t(done_) % answers_.size(); }
    void did(double answer)
    {
        each_.did(answer == answers_[turn()] ? answer : -1);
        ++done_;
    }
    void set(benchmark::State& state, const std::string& counter, const std::string& expected) const
    {
        each_.set(state, counter);
        double least = answers_[0];
        bool apart = answers_.size() > 1;
        for (size_t i = 0; i < answers_.size(); ++i) {
            if (i < size_t(done_))
                least = std::min(least, answers_[i]);
            apart = apart && answers_[i] != answers_[(i + 1) % answers_.size()];
        }
        state.counters[expected] = apart ? least : std::nan("");
    }

private:
    std::vector<double> answers_;
    EachPass each_;
    long long done_ = 0;
};

// The wall time of a benchmark's loop, its paused parts included: made just
// before the loop and set() just after it (counter loop_s), it lets a
// TALVEX_TIMED_SHARE goal judge how much of the loop was timed, so that work
// moved out of the timed region (between PauseTiming and ResumeTiming)
// misses instead of timing nothing.
class TimedLoop {
public:
    explicit TimedLoop(benchmark::State& state) : state_(state), started_(detail::wallClock()) {}
    void set() const { state_.counters["loop_s"] = detail::wallClock() - started_; }

private:
    benchmark::State& state_;
    double started_;
};

// Each timed pass of a run judged on the output it produced itself, where
// what an earlier pass produced could stand in for it (a model, a table, a
// grid or an object kept from one pass to the next): before the pass,
// fresh() takes away what the one before left (the model emptied, the table
// put back, the object cleared), and after it check() reads what this pass
// produced; both with the timing paused.
//
//   talvex::bench::Passes passes(state);
//   for (auto _ : state) {
//       passes.fresh([&] { x.Clear(); });
//       x.LoadFrom_Bytes(bytes);
//       passes.check([&] { passes.did("keys", keysOf(x)); });
//   }
//   passes.set();
//
// set() gives each counter the least any pass did (EachPass), or -1 when a
// pass gave it no figure or did not start from an emptied output: such a
// run misses the goals that check the counter, and its time goals with them.
//
// A run whose timed work vanished (done once, or handed back) would grow its
// passes without end, each timing next to nothing and spending the time of
// fresh() and check(): once those have taken kUntimedLimit seconds and over
// twenty times the timed ones, the run stops with the reason, a missed goal,
// and its last passes undo and read nothing.
class Passes {
public:
    static constexpr double kUntimedLimit = 30;
    explicit Passes(benchmark::State& state) : state_(state), started_(detail::wallClock()) {}
    template <class F> void fresh(F&& undo)
    {
        if (stopped_)
            return;
        const double t = detail::wallClock();
        state_.PauseTiming();
        undo();
        ++fresh_;
        state_.ResumeTiming();
        untimed(t);
    }
    template <class F> void check(F&& read)
    {
        if (stopped_)
            return;
        const double t = detail::wallClock();
        state_.PauseTiming();
        read();
        state_.ResumeTiming();
        untimed(t);
    }
    void did(const std::string& counter, double work) { counters_[counter].did(work); }
    void set() const
    {
        for (const auto& [name, each] : counters_) {
            each.set(state_, name);
            if (fresh_ != state_.iterations())
                state_.counters[name] = -1;
        }
    }

private:
    void untimed(double since)
    {
        const double now = detail::wallClock();
        untimed_ += now - since;
        const double timed = (now - started_) - untimed_;
        if (untimed_ > kUntimedLimit && untimed_ > 20 * timed) {
            stopped_ = true;
            state_.SkipWithError(("the timed work vanished: " + std::to_string(int(untimed_))
                                  + " s outside the timing against " + std::to_string(timed)
                                  + " s timed, over " + std::to_string(fresh_) + " passes")
                                     .c_str());
        }
    }
    benchmark::State& state_;
    std::map<std::string, EachPass> counters_;
    benchmark::IterationCount fresh_ = 0;
    double started_ = 0, untimed_ = 0;
    bool stopped_ = false;
};

// A field of /proc/self/io, the bytes the process has moved so far; -1
// where it cannot be read.
inline double ioBytes(const char* field)
{
    std::ifstream io("/proc/self/io");
    std::string name;
    double value = -1;
    while (io >> name >> value)
        if (name == field)
            return value;
    return -1;
}

// Bytes the process has handed to write calls so far (wchar: to files, and
// to pipes and sockets too): what a pass wrote, apart from what the code it
// times says it did.
inline double bytesWritten() { return ioBytes("wchar:"); }

// Bytes the process has had from read calls so far (rchar: from files,
// pipes and sockets): what a pass read.
inline double bytesRead() { return ioBytes("rchar:"); }

namespace detail {

inline double unitScale(const std::string& unit)
{
    return unit == "s" ? 1.0 : unit == "ms" ? 1e-3 : 1e-6;
}

inline double load()
{
    std::ifstream f("/proc/loadavg");
    double l = -1;
    f >> l;
    return l;
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline bool meets(double value, const std::string& op, double limit)
{
    if (op == "<")
        return value < limit;
    if (op == "<=")
        return value <= limit;
    if (op == ">")
        return value > limit;
    return value >= limit;
}

inline std::string number(double v)
{
    char buf[32];
    const double a = std::fabs(v);
    std::snprintf(buf, sizeof buf, a >= 100 ? "%.0f" : a >= 10 ? "%.1f" : a >= 1 ? "%.2f" : "%.3g", v);
    return buf;
}

// A count as a whole number, any other figure as number() gives it.
inline std::string workNumber(double v)
{
    if (v != std::floor(v) || std::fabs(v) >= 1e15)
        return number(v);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

// CPU seconds of the process (every thread) and of the calling thread.
inline double processCpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

inline double threadCpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A run's samples, in the order they were taken.
struct Samples {
    std::vector<double> seconds; // real (or manual) time of an iteration
    std::vector<double> timed;   // real (or manual) time of the run's iterations together
    std::vector<double> cpu;     // CPU time of an iteration
    std::vector<std::map<std::string, double>> counters;
    std::vector<double> loads;
    std::string error; // the last error, if any
    // The cpu is every thread's (MeasureProcessCPUTime): the run's name ends
    // in /process_time.
    bool processCpu = false;
    // CPU seconds of the benchmark's thread, and of the process's other
    // threads, while the runs went (setup included).
    double ownCpu = 0, othersCpu = 0;
};

// How a time goal's cpu reads: the figure, and whose time it is when not
// the benchmark thread's alone, or when other threads worked besides it.
inline std::string cpuText(const std::string& figure, const Samples& s)
{
    if (s.processCpu)
        return figure + " (all threads)";
    if (s.othersCpu > 0.01 && s.othersCpu > 0.1 * s.ownCpu)
        return figure + " (its thread only)";
    return figure;
}

// The benchmark instances the program ran so far in this pass.
inline int& runsThisPass()
{
    static int n = 0;
    return n;
}

// The process's resident memory in MiB: its peak (VmHWM) or what it holds
// now (VmRSS); -1 where it cannot be read.
inline double residentMb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == field) {
            double kb = 0;
            status >> kb;
            return kb / 1024;
        }
    return -1;
}

// The console reporter, keeping each run's figures for the goals.
class Reporter : public benchmark::ConsoleReporter {
public:
    bool ReportContext(const Context& context) override
    {
        mark();
        runsThisPass() = 0;
        return ConsoleReporter::ReportContext(context);
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The CPU the process spent since the last report, this thread's and
        // the others', is the runs' (with their setup).
        const double process = processCpu(), own = threadCpu();
        const double ownSpent = own - ownMark, othersSpent = std::max(0.0, (process - processMark) - ownSpent);
        std::vector<std::string> counted;
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration)
                continue;
            const std::string name = r.benchmark_name();
            if (std::find(order.begin(), order.end(), name) == order.end())
                order.push_back(name);
            Samples& s = samples[name];
            s.processCpu = name.find("/process_time") != std::string::npos;
            if (std::find(counted.begin(), counted.end(), name) == counted.end()) {
                counted.push_back(name);
                ++runsThisPass();
                s.ownCpu += ownSpent;
                s.othersCpu += othersSpent;
            }
            if (r.error_occurred) {
                s.error = r.error_message;
                continue;
            }
            s.seconds.push_back(r.iterations > 0 ? r.real_accumulated_time / double(r.iterations)
                                                 : r.real_accumulated_time);
            s.timed.push_back(r.real_accumulated_time);
            s.cpu.push_back(r.iterations > 0 ? r.cpu_accumulated_time / double(r.iterations)
                                             : r.cpu_accumulated_time);
            std::map<std::string, double> c;
            for (const auto& [k, v] : r.counters)
                c[k] = v.value;
            s.counters.push_back(std::move(c));
            s.loads.push_back(load());
        }
        ConsoleReporter::ReportRuns(runs);
        mark();
    }

    std::vector<std::string> order;
    std::map<std::string, Samples> samples;

private:
    void mark()
    {
        processMark = processCpu();
        ownMark = threadCpu();
    }
    double processMark = 0, ownMark = 0;
};

inline bool matches(const std::string& run, const std::string& name)
{
    return run == name || (run.size() > name.size() && run.compare(0, name.size(), name) == 0
                           && run[name.size()] == '/');
}

inline std::string& program()
{
    static std::string p;
    return p;
}

inline int& passes()
{
    static int n = 3;
    return n;
}

inline bool& filtered()
{
    static bool f = false;
    return f;
}

inline bool& listing()
{
    static bool l = false;
    return l;
}

// What the environment changed from the sizes and settings the goals are
// stated for (sizeFromEnvironment), one note each; empty when nothing.
inline std::vector<std::string>& changedSizes()
{
    static std::vector<std::string> notes;
    return notes;
}

inline std::string changedSizesText()
{
    std::string text;
    for (const std::string& n : changedSizes())
        text += (text.empty() ? "" : "; ") + n;
    return text;
}

inline bool judgesWork(const std::string& measure)
{
    return measure == "work" || measure == "expect";
}

inline void row(const std::string& bench, const Goal& g, const std::string& min, const std::string& med,
                const std::string& cpu, const std::string& load, const std::string& met)
{
    std::string goal = g.op + " " + number(g.measure == "time" ? g.limit / unitScale(g.unit) : g.limit);
    if (g.measure == "time")
        goal += " " + g.unit;
    else if (g.measure == "ratio")
        goal += " x " + g.other;
    else if (g.measure == "cpu_ratio")
        goal += " x " + g.other + " (CPU)";
    else if (g.measure == "timed_share")
        goal += " of the loop's wall time";
    else if (g.measure == "work")
        goal = g.op == "same" ? "> 0, same each pass" : "> 0 each pass";
    else if (g.measure == "expect")
        goal = (g.op == "==" ? "= " : g.op + " ") + (g.expected.empty() ? workNumber(g.limit) : g.expected);
    std::string figure = g.figure;
    if (g.measure == "counter" || g.measure == "work" || g.measure == "expect")
        figure += " [" + g.other + "]";
    if (!changedSizes().empty())
        figure += " (run at " + changedSizesText() + ")";
    std::printf("@goal|%s|%s|%s|%s|%s|%s|%s|%s|%s\n", program().c_str(), bench.c_str(), figure.c_str(),
                goal.c_str(), min.c_str(), med.c_str(), cpu.c_str(), load.c_str(), met.c_str());
}

// Why a work counter's samples (one a run, in order) miss; empty when every
// one is above zero and, for "same", all are equal.
inline std::string workMissed(const std::vector<double>& values, const std::string& op)
{
    std::string list;
    for (double v : values)
        list += (list.empty() ? "" : ", ") + number(v);
    for (size_t i = 0; i < values.size(); ++i)
        if (!(values[i] > 0))
            return "no work in run " + std::to_string(i + 1) + " of " + std::to_string(values.size()) + ": " + list;
    if (op == "same")
        for (double v : values)
            if (v != values.front())
                return "the work differs between runs: " + list;
    return {};
}

// Why the work of each run (values) misses what the run's input implies
// (expected, one a run): empty when every run's work is `op` ("==" or ">=")
// its figure.
inline std::string expectMissed(const std::vector<double>& values, const std::vector<double>& expected,
                                const std::string& op)
{
    if (values.size() != expected.size())
        return "an expected figure in " + std::to_string(expected.size()) + " of " + std::to_string(values.size())
               + " runs";
    for (size_t i = 0; i < values.size(); ++i) {
        const bool ok = op == "==" ? values[i] == expected[i] : values[i] >= expected[i];
        if (!ok)
            return workNumber(values[i]) + " in run " + std::to_string(i + 1) + " of "
                   + std::to_string(values.size()) + ", expected " + (op == "==" ? "" : "at least ")
                   + workNumber(expected[i]);
    }
    return {};
}

// The values of counter `name` in a run's samples; missing: the runs without it.
inline std::vector<double> counterValues(const Samples& s, const std::string& name, size_t& missing)
{
    std::vector<double> values;
    for (const auto& c : s.counters) {
        const auto it = c.find(name);
        if (it != c.end())
            values.push_back(it->second);
    }
    missing = s.counters.size() - values.size();
    return values;
}

// The counter values of a work goal (or one that expects a figure) for a
// run's samples, and why they miss (empty when they do not).
inline std::string workError(const Goal& g, const Samples& s, std::vector<double>& values)
{
    size_t missing = 0;
    values = counterValues(s, g.other, missing);
    if (!s.error.empty())
        return s.error;
    if (values.empty())
        return "no counter " + g.other;
    if (missing > 0)
        return "no counter " + g.other + " in " + std::to_string(missing) + " of " + std::to_string(s.counters.size())
               + " runs";
    if (g.measure == "work")
        return workMissed(values, g.op);
    std::vector<double> expected(values.size(), g.limit);
    if (!g.expected.empty()) {
        expected = counterValues(s, g.expected, missing);
        if (missing > 0)
            return "no counter " + g.expected + " in " + std::to_string(missing) + " of "
                   + std::to_string(s.counters.size()) + " runs";
    }
    return expectMissed(values, expected, g.op);
}

inline bool checksWork(const Goal& g)
{
    return g.measure == "work" || g.measure == "expect";
}

// Prints a line per goal and matching run; the number of goals missed. A
// time, counter or ratio met by a run whose work is missing, or is not what
// its input implies, is missed too: it timed something else than its goal
// names.
inline int judge(const Reporter& rep)
{
    int missed = 0;
    std::printf("\n"); // after the console's last colour code
    std::fflush(stdout);
    std::map<std::string, std::string> noWork; // run -> why its work is missing
    for (const Goal& g : goals()) {
        if (!checksWork(g))
            continue;
        for (const std::string& name : rep.order) {
            std::vector<double> values;
            const Samples& s = rep.samples.at(name);
            if (!matches(name, g.benchmark) || !s.error.empty())
                continue;
            const std::string why = workError(g, s, values);
            if (!why.empty() && !noWork.count(name))
                noWork[name] = g.other + ": " + why;
        }
    }
    for (const Goal& g : goals()) {
        bool any = false;
        for (const std::string& name : rep.order) {
            if (!matches(name, g.benchmark))
                continue;
            any = true;
            const Samples& s = rep.samples.at(name);
            std::vector<double> values;
            std::string error = s.error;
            if (g.measure == "time") {
                values = s.seconds;
            } else if (checksWork(g)) {
                const std::string why = workError(g, s, values);
                if (error.empty())
                    error = why;
            } else if (g.measure == "timed_share") {
                // The time the run's iterations timed, against the wall time
                // of its loop (TimedLoop): work moved out of the timing
                // (paused) lowers it.
                size_t missing = 0;
                const std::vector<double> loops = counterValues(s, g.other, missing);
                if (missing > 0 || loops.size() != s.timed.size()) {
                    if (error.empty())
                        error = "no counter " + g.other + " in every run";
                } else {
                    for (size_t i = 0; i < loops.size(); ++i)
                        values.push_back(loops[i] > 0 ? s.timed[i] / loops[i] : 0);
                }
            } else if (g.measure == "counter") {
                for (const auto& c : s.counters) {
                    const auto it = c.find(g.other);
                    if (it != c.end())
                        values.push_back(it->second);
                }
                if (values.empty() && error.empty())
                    error = "no counter " + g.other;
            } else {
                // The instance of the other benchmark with the same arguments.
                const std::string otherName = g.other + name.substr(g.benchmark.size());
                const auto it = rep.samples.find(otherName);
                if (it == rep.samples.end() || it->second.seconds.empty()) {
                    if (error.empty())
                        error = it == rep.samples.end() ? "no run " + otherName : it->second.error;
                } else {
                    const bool cpu = g.measure == "cpu_ratio";
                    const std::vector<double>& mine = cpu ? s.cpu : s.seconds;
                    const std::vector<double>& theirs = cpu ? it->second.cpu : it->second.seconds;
                    const size_t n = std::min(mine.size(), theirs.size());
                    for (size_t i = 0; i < n; ++i)
                        values.push_back(mine[i] / theirs[i]);
                }
            }
            const std::string loadText = s.loads.empty() ? "-" : number(median(s.loads));
            const bool skipped = error.rfind("skipped: ", 0) == 0;
            const bool leftOut = error.rfind("left out: ", 0) == 0;
            if (values.empty()) {
                // Not measured here is not judged: missed all the same.
                row(name, g, "-", "-", "-", loadText,
                    leftOut   ? "left out (" + error.substr(10) + ")"
                    : skipped ? "not measured (" + error.substr(9) + ")"
                              : "MISSED (" + (error.empty() ? "no figure" : error) + ")");
                missed += !leftOut;
                continue;
            }
            if (checksWork(g)) {
                const double lo = *std::min_element(values.begin(), values.end());
                row(name, g, workNumber(lo), workNumber(median(values)), "-", loadText,
                    error.empty() ? "met" : "MISSED (" + error + ")");
                missed += !error.empty();
                continue;
            }
            const double scale = g.measure == "time" ? unitScale(g.unit) : 1.0;
            const double lo = *std::min_element(values.begin(), values.end());
            const double med = median(values);
            if (error.empty() && noWork.count(name))
                error = "its work is missing, " + noWork.at(name);
            const std::string cpu =
                g.measure == "time" && !s.cpu.empty() ? cpuText(number(median(s.cpu) / scale), s) : "-";
            // A figure taken at a size the environment changed is not the
            // one the goal names: shown, not judged (its work still is), and
            // a goal not judged is missed.
            if (error.empty() && !changedSizes().empty()) {
                row(name, g, number(lo / scale), number(med / scale), cpu, loadText,
                    "not measured (the goal holds at the size it is stated for)");
                ++missed;
                continue;
            }
            const bool met = meets(med, g.op, g.limit) && error.empty();
            row(name, g, number(lo / scale), number(med / scale), cpu, loadText,
                met ? "met" : error.empty() ? "MISSED" : "MISSED (" + error + ")");
            missed += !met;
        }
        // Not run: left out by the filter given (said, neither met nor
        // missed), else missed.
        if (!any && filtered()) {
            row(g.benchmark, g, "-", "-", "-", "-", "left out (--benchmark_filter)");
        } else if (!any) {
            row(g.benchmark, g, "-", "-", "-", "-", "MISSED (not run)");
            ++missed;
        }
    }
    return missed;
}

} // namespace detail

// A setting the environment changed from the one the goals are stated for
// (a memory budget, a level): judged as a changed size (below).
inline void changedByEnvironment(const std::string& note)
{
    auto& notes = detail::changedSizes();
    if (std::find(notes.begin(), notes.end(), note) == notes.end())
        notes.push_back(note);
}

// A size the environment gives instead of the one the program's goals are
// stated for (TALVEX_BENCH_RECORDS=1000 where the goals name 1,000,000
// records): the size to run at, `named` when the variable is not set, at
// least `least`. At another size than `named`, every row of the program
// says so, and its goals of a time, a counter or a ratio are not judged:
// they print "not measured", as their figures hold only at the size they
// name, and are missed (such a run never passes). Its work checks still
// are judged, against what that input implies.
inline long long sizeFromEnvironment(const char* variable, long long named, long long least, const char* unit)
{
    const char* v = std::getenv(variable);
    const long long size = v && *v ? std::max(least, std::atoll(v)) : named;
    if (size != named)
        changedByEnvironment(std::string(variable) + "=" + std::to_string(size) + " " + unit + ", the goals' "
                             + std::to_string(named));
    return size;
}

// benchmark::Initialize with this file's flags taken out first:
// --talvex_passes=N (the passes over every benchmark) and --quick (one pass).
inline void initialize(int* argc, char** argv)
{
    const char* base = std::strrchr(argv[0], '/');
    detail::program() = base ? base + 1 : argv[0];
    if (const char* v = std::getenv("TALVEX_BENCH_PASSES"))
        detail::passes() = std::max(1, std::atoi(v));
    int out = 1;
    for (int i = 1; i < *argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--talvex_passes=", 0) == 0) {
            detail::passes() = std::max(1, std::atoi(a.c_str() + 16));
            continue;
        }
        if (a == "--quick") {
            detail::passes() = 1;
            continue;
        }
        if (a.rfind("--benchmark_filter=", 0) == 0)
            detail::filtered() = true;
        if (a.rfind("--benchmark_list_tests", 0) == 0 && a != "--benchmark_list_tests=false")
            detail::listing() = true;
        argv[out++] = argv[i];
    }
    *argc = out;
    argv[out] = nullptr;
    benchmark::Initialize(argc, argv);
}

// Runs the passes, prints the goals' lines, shuts the library down; the exit
// status: 0 when every goal is met, 1 otherwise.
inline int run()
{
    detail::Reporter rep;
    const int n = detail::listing() ? 1 : detail::passes();
    for (int pass = 0; pass < n; ++pass)
        benchmark::RunSpecifiedBenchmarks(&rep);
    benchmark::Shutdown();
    if (detail::listing())
        return 0;
    return detail::judge(rep) > 0 ? 1 : 0;
}

} // namespace talvex::bench

#define TALVEX_GOAL_CAT2(a, b) a##b
#define TALVEX_GOAL_CAT(a, b) TALVEX_GOAL_CAT2(a, b)
#define TALVEX_GOAL_TIME_(name, op, value, unit, figure)                                                 \
    static const bool TALVEX_GOAL_CAT(talvexGoal_, __LINE__) = ::talvex::bench::addGoal(               \
        {name, "time", "", op, double(value) * ::talvex::bench::detail::unitScale(unit), unit, figure})
#define TALVEX_GOAL_S(name, op, value, figure) TALVEX_GOAL_TIME_(name, op, value, "s", figure)
#define TALVEX_GOAL_MS(name, op, value, figure) TALVEX_GOAL_TIME_(name, op, value, "ms", figure)
#define TALVEX_GOAL_US(name, op, value, figure) TALVEX_GOAL_TIME_(name, op, value, "us", figure)
#define TALVEX_GOAL_COUNTER(name, counter, op, value, figure)                                            \
    static const bool TALVEX_GOAL_CAT(talvexGoal_, __LINE__) =                                          \
        ::talvex::bench::addGoal({name, "counter", counter, op, double(value), "", figure})
#define TALVEX_GOAL_RATIO(name, other, op, value, figure)                                                \
    static const bool TALVEX_GOAL_CAT(talvexGoal_, __LINE__) =                                          \
        ::talvex::bench::addGoal({name, "ratio", other, op, double(value), "", figure})
#define TALVEX_GOAL_CPU_RATIO(name, other, op, value, figure)                                            \
    static const bool TALVEX_GOAL_CAT(talvexGoal_, __LINE__) =                                          \
        ::talvex::bench::addGoal({name, "cpu_ratio", other, op, double(value), "", figure})
// The work a run did, in a counter: above zero in every run and the same in
// all of them (_VARIES: above zero, may differ).
#define TALVEX_WORK(name, counter, figure)                                                               \
    static const bool TALVEX_GOAL_CAT(talvexGoal_, __LINE__) =                                          \
        ::talvex::bench::addGoal({name, "work", counter, "same", 0, "", figure})
#define TALVEX_WORK_VARIES(name, counter, figure)                                                        \
    static const bool TALVEX_GOAL_CAT(talvexGoal_, __LINE__) =                                          \
        ::talvex::bench::addGoal({name, "work", counter, "varies", 0, "", figure})

// The share of a benchmark's loop (TimedLoop) its timing covered: `op` value
// (">=" 0.9: nine tenths of the loop's wall time timed).
#define TALVEX_TIMED_SHARE(name, op, value, figure)                                                      \
    static const bool TALVEX_GOAL_CAT(talvexGoal_, __LINE__) =                                          \
        ::talvex::bench::addGoal({name, "timed_share", "loop_s", op, double(value), "", figure})

// The work a run did against what its input implies, worked out apart from
// the code the benchmark times: the counter equal to a number (_IS), at
// least a number (_AT_LEAST), or `op` ("==" or ">=") the counter the
// benchmark sets to the figure expected (_EXPECTED), in every run.
#define TALVEX_WORK_IS(name, counter, value, figure)                                                     \
    static const bool TALVEX_GOAL_CAT(talvexGoal_, __LINE__) =                                          \
        ::talvex::bench::addGoal({name, "expect", counter, "==", double(value), "", figure})
#define TALVEX_WORK_AT_LEAST(name, counter, value, figure)                                               \
    static const bool TALVEX_GOAL_CAT(talvexGoal_, __LINE__) =                                          \
        ::talvex::bench::addGoal({name, "expect", counter, ">=", double(value), "", figure})
#define TALVEX_WORK_EXPECTED(name, counter, op, expectedCounter, figure)                                 \
    static const bool TALVEX_GOAL_CAT(talvexGoal_, __LINE__) =                                          \
        ::talvex::bench::addGoal({name, "expect", counter, op, 0, "", figure, expectedCounter})

// The process's real peak over a program's whole pass (what GNU time
// reports, VmHWM): a benchmark `name` registered after the program's others
// (the macro at the end of its file), with its goal in MiB. Its peak is
// judged only when every one of the program's other benchmark instances
// (`others`, counted apart from the code) ran before it in the pass: under
// a filter that left them out it is the peak of nothing, and misses.
#define TALVEX_PROCESS_PEAK(name, others, op, limitMb, figure)                                           \
    static ::benchmark::internal::Benchmark* const TALVEX_GOAL_CAT(talvexPeak_, __LINE__) =            \
        ::benchmark::RegisterBenchmark(name,                                                             \
                                       [](::benchmark::State& state) {                                   \
                                           const int before = ::talvex::bench::detail::runsThisPass();   \
                                           for (auto _ : state)                                          \
                                               ::benchmark::DoNotOptimize(before);                       \
                                           state.counters["pico_mb"] =                                   \
                                               ::talvex::bench::detail::residentMb("VmHWM:");            \
                                           state.counters["antes"] = before;                             \
                                       })                                                                \
            ->Iterations(1);                                                                             \
    static const bool TALVEX_GOAL_CAT(talvexPeakGoal_, __LINE__) =                                      \
        ::talvex::bench::addGoal({name, "counter", "pico_mb", op, double(limitMb), "", figure});        \
    static const bool TALVEX_GOAL_CAT(talvexPeakWork_, __LINE__) = ::talvex::bench::addGoal(            \
        {name, "expect", "antes", "==", double(others), "",                                             \
         "benchmark runs before it in the pass, every one of the program's others"})

// BENCHMARK_MAIN with the goals judged.
#define TALVEX_BENCHMARK_MAIN()                                                                          \
    int main(int argc, char** argv)                                                                      \
    {                                                                                                    \
        ::talvex::bench::initialize(&argc, argv);                                                        \
        if (::benchmark::ReportUnrecognizedArguments(argc, argv))                                        \
            return 1;                                                                                    \
        return ::talvex::bench::run();                                                                   \
    }

// The same for benchmarks of forms: a QApplication on the offscreen platform
// (the program includes <QApplication>).
#define TALVEX_BENCHMARK_QT_MAIN()                                                                       \
    int main(int argc, char** argv)                                                                      \
    {                                                                                                    \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                         \
        QApplication app(argc, argv);                                                                    \
        ::talvex::bench::initialize(&argc, argv);                                                        \
        return ::talvex::bench::run();                                                                   \
    }
