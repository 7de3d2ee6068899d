#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
start=$(date +%s)
"$top/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
jobs=${TALVEX_JOBS:-$(nproc)}
cd "$top/build"
ctest --output-on-failure -j "$jobs" --timeout 600
echo "Build and tests took $(( $(date +%s) - start )) s"
