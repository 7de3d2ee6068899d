#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/.
# TALVEX_TARGET=name builds only that target and what it needs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
jobs=${TALVEX_JOBS:-$(nproc)}
# ccache: hits across checkouts in other folders, and with precompiled headers.
export CCACHE_BASEDIR="$top"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
if [ -n "${TALVEX_TARGET:-}" ]; then
  cmake --build "$top/build" -j "$jobs" --target "$TALVEX_TARGET"
else
  cmake --build "$top/build" -j "$jobs"
fi
