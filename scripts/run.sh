#!/usr/bin/env bash
# Installs what is missing, builds the program alone (not the tests, tools or
# benchmarks), and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
TALVEX_TARGET=talvex "$top/scripts/build.sh"
exec "$top/build/bin/talvex" "$@"
