#!/usr/bin/env bash
# Fuzzes one reader with libFuzzer and the address and undefined-behaviour
# sanitizers, starting from its stored corpus.
# Usage: scripts/fuzz.sh TARGET SECONDS
#   TARGET: a fuzz/<TARGET>_fuzz.cpp (table, index, memo, xml, ini, binary, rtf,
#   jpeg, dxf, structure, condiciones, optimizacion, ofertas, materiales,
#   conceptos, reglas, perfiles, vidrios, junquillos, lamas, frailero,
#   distancias, configuracion, dibinfo, imagen, presupuesto, recjournal,
#   swapjournal, undojournal, stepjournal, markup)
#        scripts/fuzz.sh --build
#   builds every target unoptimised into build-fuzz-check/ and runs none (the
#   test run does this, so that the fuzz build cannot break unseen).
# Builds into build-fuzz/ with clang (scripts/packages.txt installs it).
# New inputs go to build-fuzz/corpus/TARGET; a fault leaves crash-*/timeout-*
# files in the current folder: once fixed, copy the input into
# tests/fixtures/fuzz/TARGET so that the normal test run replays it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?usage: scripts/fuzz.sh TARGET SECONDS | scripts/fuzz.sh --build}
seconds=${2:-60}
if [ "$target" != "--build" ]; then
    [ -f "$top/fuzz/${target}_fuzz.cpp" ] || { echo "no fuzz target $target" >&2; exit 2; }
fi
"$top/scripts/install-deps.sh"
build="$top/build-fuzz"
type=RelWithDebInfo
# The check of the test run compiles without optimisation, in a folder of its
# own: the sanitizers' instrumentation makes clang's optimiser the larger part
# of the build, and a fault of the sources shows just the same.
if [ "$target" = "--build" ]; then
    build="$top/build-fuzz-check"
    type=Debug
fi
export CCACHE_BASEDIR="$top"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
# Precompiled headers without their time stamp, so that ccache can reuse
# what includes them.
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="-Xclang -fno-pch-timestamp" \
    -DTALVEX_LIBFUZZER=ON -DTALVEX_BUILD_TESTS=OFF -DTALVEX_BUILD_BENCH=OFF >/dev/null
if [ "$target" = "--build" ]; then
    mapfile -t targets < <(cd "$top/fuzz" && ls -- *_fuzz.cpp | sed 's/\.cpp$//')
    cmake --build "$build" -j "${TALVEX_JOBS:-3}" --target "${targets[@]}"
    exit 0
fi
cmake --build "$build" -j "${TALVEX_JOBS:-3}" --target "${target}_fuzz"
work="$build/corpus/$target"
mkdir -p "$work"
# The targets that write files (table, configuracion, imagen ...) write them
# into memory when it can: a save ends with a sync, which on a busy disk
# takes longer than the reading it feeds.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$top/fuzz/lsan.supp:print_suppressions=0
"$build/bin/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    "$work" "$top/tests/fixtures/fuzz/$target"
