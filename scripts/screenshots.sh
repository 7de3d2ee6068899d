#!/usr/bin/env bash
# Pictures of the program's windows (first start, log-in, main window and
# menus, users master, program and user options, password change, about box,
# latest changes, the journal browsers with their search and paid-amount
# dialogs, their pass-on question (F7) and conversion form (F8), splash,
# progress window, standard dialogs, report preview,
# the document editor's lines, optimisation, offers and suppliers pages of a
# calculated quote with its copy-line and description dialogs and the
# warnings of "Calcular" (the trim warning), an invoice with its breakdown,
# the data upgrade after a 2.40 folder, the quotes browser on a folder whose
# quotes were converted from 2.30, the internal check, packing and emptying
# journals, the design control in dimension mode, the structure editor's
# dialogs, the profile editors among them, the document editor's detail
# dialogs and breakdowns, the supplier-condition dialog, the print dialog of
# a quote and of an invoice with the customer printout of each to the
# preview, the listings' windows (the journal listing of
# quotes and invoices, customers, series, concepts) and the quotes listed to
# the preview, the line editor's
# design, contents (with its grid), cut-list and extra-materials pages (the
# grid pages again with the grid focused), its
# data pages (a width refused, its reason in the status line) and its
# default glass and labour dialogs, the structure
# catalogue, the hidden concept and extra material dialogs, the profile and
# glass cut-list views), each a picture of the whole
# screen,
# and a sheet of the element insertion dialog's pictures
# (Insercion_Imagenes.png), taken under Xvfb for each screen size
# into OUTPUT/WIDTHxHEIGHT (default build/capturas, sizes 1366x768 and
# 1280x1024).
#   scripts/screenshots.sh [OUTPUT] [WIDTHxHEIGHT ...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/build/capturas}
shift || true
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(1366x768 1280x1024)
for size in "${sizes[@]}"; do
  if ! [[ $size =~ ^[0-9]+x[0-9]+$ ]]; then
    echo "screenshots.sh: tamaño no válido: $size (ANCHOxALTO, p. ej. 1366x768)" >&2
    exit 2
  fi
done
cmake --build "$top/build" -j "${TALVEX_JOBS:-3}" --target talvex-capturas
for size in "${sizes[@]}"; do
  mkdir -p "$out/$size"
  xvfb-run -a -s "-screen 0 ${size}x24" "$top/build/bin/talvex-capturas" "$out/$size"
done
