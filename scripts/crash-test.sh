#!/usr/bin/env bash
# Kills a table writer at random moments ROUNDS times (200 by default) and
# checks table, memos and indexes after each kill; prints what was in flight
# at the kills and how often the index was found unclean and rebuilt.
# Usage: scripts/crash-test.sh [ROUNDS]   (after scripts/build.sh)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-200}
bin="$top/build/bin/test_platform_xbase"
[ -x "$bin" ] || { echo "build first: scripts/build.sh" >&2; exit 1; }
start=$(date +%s)
TALVEX_CRASH_ROUNDS="$rounds" "$bin" --gtest_filter='CrashSafety.KilledAtRandomMomentsTableAndIndexesAgree'
echo "$rounds kills in $(( $(date +%s) - start )) s"
