#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest (the
# road of scripts/road.sh among them, when Xvfb and xdotool are there); then
# compiles the fuzz targets with clang (no fuzzing run), so that the fuzz
# build cannot break unseen.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
start=$(date +%s)
"$top/scripts/build.sh"
echo "Build took $(( $(date +%s) - start )) s"
export QT_QPA_PLATFORM=offscreen
jobs=${TALVEX_JOBS:-$(nproc)}
cd "$top/build"
for p in Xvfb xdotool; do
    command -v "$p" >/dev/null ||
        echo "test.sh: $p is not installed: the road as processes (test \"road\") is skipped"
done
ctest --output-on-failure -j "$jobs" --timeout 1200
tested=$(date +%s)
echo "Build and tests took $(( tested - start )) s"
TALVEX_JOBS="$jobs" "$top/scripts/fuzz.sh" --build
echo "Fuzz targets built with clang in $(( $(date +%s) - tested )) s"
