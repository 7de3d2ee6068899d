#!/usr/bin/env bash
# Runs the benchmarks and judges each figure against the goal stated beside it
# (bench/BenchGoals.h). Prints one row per goal:
#   benchmark | figure | goal | min | median | cpu | load | met
# and exits non-zero when a goal is missed or a benchmark program fails. A
# work counter (TALVEX_WORK) that falls to zero or changes between passes, or
# that is not what the benchmark's input implies, is missed, and so is a
# timed pass that did less than the others; a benchmark that cannot run here
# (a tool it needs, such as pdftotext, unzip, Xvfb or xdotool, not installed)
# is "not measured", never met. A tool that ran and found the file it read
# back empty or broken makes the row MISSED.
#
# A goal not judged fails the run: "not measured" (a tool missing, or a size
# changed from the one the goal names, as TALVEX_BENCH_RECORDS=1000 does) is
# counted apart and the run exits non-zero, and so does a program that states
# no goal, or a run that judged none (a --filter that matched nothing). Only a
# goal left out on purpose (--filter, or a setting that runs one side of a
# comparison alone) is neither met nor missed: its row says "left out" and
# why.
#
#   scripts/bench.sh [--quick] [--passes N] [--no-build] [--filter RE] [name ...]
#
# --quick     one pass over every benchmark (default 3 passes; a ratio's two
#             sides alternate pass by pass)
# --passes N  N passes
# --no-build  run what is in build/bin as it is
# --filter RE only the benchmarks whose names match RE (Google Benchmark's
#             --benchmark_filter), in each program named; the goals of the
#             others are listed as left out, not judged
# name        only these programs (e.g. xbase_index_bench); default all
#
# Every program runs in a temporary folder of its own (its working folder and
# TMPDIR), removed at the end; TALVEX_BENCH_KEEP=1 keeps it and says where.
# A program has TALVEX_BENCH_TIMEOUT seconds a pass (default 1200) before it
# is stopped and its goals missed. The figures are wall time unless the
# benchmark says otherwise; a ratio has a row on wall and one on CPU time.
# cpu is the CPU time of a time goal's iteration: of every thread of the
# process where the row says "(all threads)" (work spread over threads is
# counted so), else of the benchmark's thread alone; "(its thread only)"
# marks a row whose process also worked on other threads, uncounted there.
# The load is the machine's one-minute load average while they were taken:
# on a loaded machine compare a cpu that counts all the work (unmarked or
# "(all threads)"), or runs at like loads.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
passes=3
build=1
filter=
names=()
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) passes=1 ;;
    --passes) passes="$2"; shift ;;
    --passes=*) passes="${1#--passes=}" ;;
    --no-build) build=0 ;;
    --filter) filter="$2"; shift ;;
    --filter=*) filter="${1#--filter=}" ;;
    -h|--help) sed -n '2,43p' "$0"; exit 0 ;;
    -*) echo "bench.sh: unknown option $1" >&2; exit 2 ;;
    *) names+=("$1") ;;
  esac
  shift
done

if [ ${#names[@]} -eq 0 ]; then
  for f in "$top"/bench/*_bench.cpp; do
    names+=("$(basename "$f" .cpp)")
  done
fi

if [ "$build" = 1 ]; then
  cmake --build "$top/build" -j "${TALVEX_JOBS:-3}" --target "${names[@]}" >/dev/null || {
    echo "bench.sh: the build failed" >&2
    exit 2
  }
fi

# Arguments of programs that would otherwise run for a long time: the
# document calculation's higher levels take minutes each.
args_for() {
  if [ -n "$filter" ]; then
    echo "--benchmark_filter=$filter"
    return
  fi
  case "$1" in
    calcular_documento_bench) echo "--benchmark_filter=/level:[01]/" ;;
  esac
}

work=$(mktemp -d "${TMPDIR:-/tmp}/talvex-bench.XXXXXX")
cleanup() {
  if [ "${TALVEX_BENCH_KEEP:-0}" = 1 ]; then
    echo "bench.sh: kept $work" >&2
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT

rows="$work/rows"
: >"$rows"
failed=0
limit=$(( ${TALVEX_BENCH_TIMEOUT:-1200} * passes ))
for name in "${names[@]}"; do
  exe="$top/build/bin/$name"
  if [ ! -x "$exe" ]; then
    echo "$name|-|-|-|-|-|-|MISSED (no program $exe)" >>"$rows"
    failed=1
    continue
  fi
  dir="$work/$name"
  mkdir -p "$dir/tmp"
  echo "== $name" >&2
  # A program that hangs is stopped (TERM, then KILL 30 s later); its goals,
  # printed only at its end, are missed with the reason.
  started=$SECONDS
  # shellcheck disable=SC2046
  (cd "$dir" && TMPDIR="$dir/tmp" timeout --kill-after=30 "$limit" "$exe" --talvex_passes="$passes" \
     --benchmark_color=false $(args_for "$name") >"$dir/out" 2>"$dir/err")
  rc=$?
  sed -n 's/.*@goal|/@goal|/p' "$dir/out" >"$dir/goals"
  cut -d'|' -f2- "$dir/goals" | sed 's/^\([^|]*\)|/\1: /' >>"$rows"
  if { [ $rc -eq 124 ] || [ $rc -eq 137 ]; } && [ $((SECONDS - started)) -ge "$limit" ]; then
    echo "$name|-|-|-|-|-|-|MISSED (stopped after its time limit of $limit s)" >>"$rows"
  elif [ $rc -ne 0 ] && [ ! -s "$dir/goals" ]; then
    echo "$name|-|-|-|-|-|-|MISSED (exit $rc; $(tail -1 "$dir/err" | tr '|' '/'))" >>"$rows"
  fi
  if [ ! -s "$dir/goals" ] && [ $rc -eq 0 ]; then
    echo "$name|-|-|-|-|-|-|MISSED (no goal stated: nothing judged)" >>"$rows"
    failed=1
  fi
  [ $rc -ne 0 ] && failed=1
  rm -rf "$dir/tmp"
done

{
  echo "benchmark|figure|goal|min|median|cpu|load|met"
  cat "$rows"
} | column -t -s '|' -o ' | '
missed=$(grep -c 'MISSED' "$rows")
met=$(grep -c '|met$' "$rows")
unmeasured=$(grep -c '|not measured' "$rows")
leftout=$(grep -c '|left out' "$rows")
echo "goals met: $met, missed: $missed, not measured: $unmeasured, left out on purpose: $leftout (passes: $passes)"
if [ "$unmeasured" != 0 ]; then
  echo "bench.sh: $unmeasured goals not measured, not judged: the run does not pass" >&2
fi
if [ "$met" = 0 ] && [ "$missed" = 0 ]; then
  echo "bench.sh: no goal judged${filter:+ (--filter $filter matched no benchmark that has one)}" >&2
  exit 1
fi
[ "$failed" = 0 ] && [ "$missed" = 0 ] && [ "$unmeasured" = 0 ]
