#!/usr/bin/env bash
# Fuzzes one reader with libFuzzer and the address and undefined-behaviour
# sanitizers, starting from its stored corpus.
# Usage: scripts/fuzz.sh TARGET SECONDS
#   TARGET: table, index, memo, xml, ini, binary, rtf, jpeg, dxf, structure (fuzz/<TARGET>_fuzz.cpp)
# Builds into build-fuzz/ with clang (installed from Debian when missing).
# New inputs go to build-fuzz/corpus/TARGET; a fault leaves crash-*/timeout-*
# files in the current folder: once fixed, copy the input into
# tests/fixtures/fuzz/TARGET so that the normal test run replays it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?usage: scripts/fuzz.sh TARGET SECONDS}
seconds=${2:-60}
[ -f "$top/fuzz/${target}_fuzz.cpp" ] || { echo "no fuzz target $target" >&2; exit 2; }
if ! command -v clang++ >/dev/null; then
    sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get install -y clang
fi
build="$top/build-fuzz"
export CCACHE_BASEDIR="$top"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTALVEX_LIBFUZZER=ON -DTALVEX_BUILD_TESTS=OFF -DTALVEX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "${TALVEX_JOBS:-3}" --target "${target}_fuzz"
work="$build/corpus/$target"
mkdir -p "$work"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
"$build/bin/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    "$work" "$top/tests/fixtures/fuzz/$target"
