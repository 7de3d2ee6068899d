#!/usr/bin/env bash
# Pictures of the program's windows (first start, log-in, main window and
# menus, users master, program and user options, password change, about box,
# latest changes, the journal browsers with their search and paid-amount
# dialogs, splash, report preview) taken under Xvfb into OUTPUT (default
# build/capturas).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/build/capturas}
cmake --build "$top/build" -j "${TALVEX_JOBS:-3}" --target talvex-capturas
mkdir -p "$out"
xvfb-run -a -s "-screen 0 1280x960x24" "$top/build/bin/talvex-capturas" "$out"
