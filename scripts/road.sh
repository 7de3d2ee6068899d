#!/usr/bin/env bash
# The whole road as processes, as a workshop walks it on a fresh machine:
# the build installed into a temporary prefix, a new demo data folder made by
# the installed talvex-demo, and the installed talvex run under Xvfb and driven
# by xdotool with the mouse and keys: log in as SUPER, a new quote for a demo
# customer with catalogue structures typed into the line editor (code,
# quantity, finishes), "Calcular", "Guardar", F4 with every printout built to
# PDF (the supplier order for every supplier, valued), F7 to an order, a
# delivery note and an invoice, each printed, a payment on the invoice, the
# listings, and "Salir", which must end the program with exit code 0.  Then
# every PDF must be in Listados/, the figures derived below must be read back
# from them, and the internal check must find nothing to change in the folder
# (talvex-prueba-chequeo, built with the tests).
#
# Usage: scripts/road.sh [BUILD_DIR]        (default: build/ of this checkout)
# Exit codes: 0 the road was walked; 1 a step failed (a picture of the screen,
# the program's output and the windows then shown are left in
# BUILD_DIR/road/); 77 Xvfb or xdotool is missing (skipped).  The data folder
# the walk leaves, its PDFs in Listados/, is copied to BUILD_DIR/road/datos.
#
# The windows are found by their names (xdotool search --sync, with a time
# limit); controls are reached by keys where the program has them (mnemonics
# such as Alt+G "Guardar", F4, F7, F11, Insert) and otherwise by a click at
# their place in the window, measured on a 1366 x 768 screen with the fonts of
# scripts/packages.txt.  The places are in the tables below.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
for p in Xvfb xdotool; do
    if ! command -v "$p" >/dev/null; then
        echo "road: $p no está instalado (scripts/packages.txt): se omite" >&2
        exit 77
    fi
done

# --- What the road prints --------------------------------------------------
# The printouts built, one row each: the file suffix it writes into Listados/
# and the journals it serves (P quotes, E orders, A delivery notes, F
# invoices).  The print dialog ticks every printout built the first time it
# opens for a journal, so each row is a file the road must find.  A printout
# that lands adds its row here.  The supplier order writes a file for each
# supplier of the document: profiles and their accessories (000000002),
# glass (000000003), hardware (000000004).
IMPRESOS=(
    "ParaClienteFormatoNormal PEAF"
    "ParaClienteFormatoResumido PEAF"
    "ParaClienteFormatoExtendido PEAF"
    "ParaClienteFormatoConstructora PEAF"
    "ParaClienteFormatoColumnas PEAF"
    "ParaClienteDeUsoInterno PEA"
    "CostesPorReagrupamiento PEA"
    "CostesPorElemento PEA"
    "Despiece PE"
    "HojaTaller PE"
    "HojaCortes PE"
    "PedidoAProveedor 000000002 PE"
    "PedidoAProveedor 000000003 PE"
    "PedidoAProveedor 000000004 PE"
)
# The listings printed at the end, one row each: the window's name, the menu
# entries clicked on the main window (x,y ...; Listados › Diarios ›
# Presupuestos, Listados › Diarios › Facturas, Listados › Ficheros ›
# Clientes, Listados › Ficheros › Estructuras) and the file it writes.
LISTADOS=(
    "^Listado del diario de presupuestos$|154,8 174,29 312,29|Listado - diario de presupuestos.pdf"
    "^Listado del diario de facturas$|154,8 174,29 298,95|Listado - diario de facturas.pdf"
    "^Listado del fichero de clientes$|154,8 178,51 297,95|Listado - fichero de Clientes.pdf"
    "^Listado del fichero de estructuras$|154,8 178,51 297,51|Listado - fichero de estructuras.pdf"
)
# The quote's lines: catalogue code and units.
LINEAS=("V2H-PR60 2" "COR2H-CR70 1" "FIJO-MONT 1")
CLIENTE=3
NOMBRE_CLIENTE="María López García"
# The document's totals, by hand from the demo catalogue at the structures'
# own sizes (tests/printouts/offers/OfertaCliente_Demo_test.cpp), each
# category cost of a line kept at 3 decimals and the trim 8 % of the
# profiles so kept:
#   V2H-PR60 x 2: 198,582 + 76,482 + 66,224 + labour 114 + trim 15,88656 =
#     471,17456; x 1,30 = 612,526928
#   COR2H-CR70 x 1: 113,585 + 32,091 + 46,456 + 50,4 + 9,0868 = 251,6188;
#     x 1,30 = 327,10444
#   FIJO-MONT x 1: 52,811 + 7,416 + 37,182 + 46 + 4,22488 = 147,63388;
#     x 1,30 = 191,924044
# 1.131,555412 before tax: 1.131,56; the customer's 10 % VAT 113,156:
# 113,16; total 1.244,72.
TOTAL_LINEAS="1.131,56"
TOTAL="1.244,72"
# The payment on the invoice, and what it leaves to pay: 1.244,72 - 500 =
# 744,72.
PAGO=500
PENDIENTE="744,72"
# The glass supplier's valued order (000000003), by hand from the demo
# catalogue: glass 4-16-4 at 32,50 a m² (0,5 m² billed at least a pane),
# the supplier's 12 % off (the configuration's supplier conditions), the
# document's VAT (the customer's 10 %).  The panes, as the offers' demo
# check derives them (tests/printouts/offers/OfertaCliente_Demo_test.cpp),
# each pane's square metres as the order prints them (three decimals):
#   V2H-PR60 two panes 536 x 1080 = 0,57888 m², 0,579, a window, two
#     windows: 4 x 0,579 x 32,50 = 75,27
#   COR2H-CR70 two panes 752 x 1080 = 0,81216 m², 0,812: 2 x 0,812 x 32,50 =
#     52,78
#   FIJO-MONT 864 x 432 (0,373248 m², billed 0,5) and 864 x 926 = 0,800064 m²,
#     0,800: 0,5 x 32,50 + 0,8 x 32,50 = 16,25 + 26,00
# Each row in cents, before and after the 12 % off: 75,27 / 66,24
# (66,2376), 52,78 / 46,45 (46,4464), 16,25 / 14,30, 26,00 / 22,88.  Lines
# their sum 170,30; base the sum of the rows as printed 149,87 (the discount
# shown with its sign, 170,30 - 149,87 = 20,43); VAT 10 % of 149,87 =
# 14,987 -> 14,99; total 149,87 + 14,99 = 164,86.
PEDIDO_VIDRIO=("170,30" "-20,43" "149,87" "14,99" "164,86")
ACABADO=BL
CLAVE=clave-road

# --- Places (window-relative, 1366 x 768) ----------------------------------
MENU_DIARIOS="30,8"
MENU_DIARIO=([1]="73,29" [2]="57,51" [3]="63,73" [4]="59,95")   # Presupuestos .. Facturas
MENU_SALIR="47,119"
EDITOR_CLIENTE="444,30"        # the document editor's customer code
EDITOR_PAGINA_LINEAS="118,98"  # its page "Lineas"
EDITOR_REJILLA="587,468"       # the line grid on that page
LINEA_ESTRUCTURA="451,75"      # the line editor's "Estructura"
LINEA_UNIDADES="632,51"        # "Unidades"
LINEA_ACABADOS=("125,277" "125,325")   # "Ac.perfiles", "Ac.accesor."
DESTINO="190,34"               # the print dialogs' "Destino" (PDF: its third entry)
OPCIONES_PEDIDO="372,566"      # the print dialog's "Opciones..." of "Pedido a proveedor"

# --- The run ----------------------------------------------------------------
salida="$build/road"
rm -rf "$salida"
mkdir -p "$salida"
work=$(mktemp -d)
xvfb_pid=""
talvex_pid=""
acaba() {
    if [ -n "$talvex_pid" ]; then kill "$talvex_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap acaba EXIT
paso() { echo "road: $*"; }
falla() {
    echo "road: FALLO: $*" >&2
    if [ -n "${DISPLAY:-}" ]; then
        "$build/bin/talvex-prueba-pantalla" "$salida/pantalla.png" 2>/dev/null || true
        ventanas > "$salida/ventanas.txt" 2>&1 || true
    fi
    cp "$work/talvex.log" "$salida/talvex.log" 2>/dev/null || true
    cp -r "$work/datos" "$salida/datos" 2>/dev/null || true
    echo "road: pantalla, ventanas, salida del programa y carpeta de datos en $salida" >&2
    exit 1
}
ventanas() {
    xdotool search --onlyvisible --name . 2>/dev/null | while read -r w; do
        echo "$w $(xdotool getwindowname "$w" 2>/dev/null)"
    done
}
vivo() { kill -0 "$talvex_pid" 2>/dev/null || falla "el programa ha terminado antes de tiempo ($1)"; }
# busca REGEX: the id of a visible window whose name matches, or nothing.  A
# search that meets a window closing under it fails (BadWindow): it is only
# asked again.
busca() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true; }
# quizas REGEX SEGUNDOS: the id of the visible window whose name matches;
# empty when it does not show within the time.
quizas() {
    local w fin=$((SECONDS + $2))
    while :; do
        w=$(busca "$1")
        if [ -n "$w" ] || [ $SECONDS -ge $fin ]; then
            echo "$w"
            return 0
        fi
        sleep 0.1
    done
}
# espera REGEX [SEGUNDOS]: like quizas, but the road fails when it does not show.
espera() {
    local w
    vivo "esperando la ventana $1"
    w=$(quizas "$1" "${2:-30}")
    [ -n "$w" ] || { vivo "esperando la ventana $1"; falla "no aparece la ventana \"$1\""; }
    echo "$w"
}
# desaparece REGEX [SEGUNDOS]
desaparece() {
    local fin=$((SECONDS + ${2:-30}))
    while xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
        [ $SECONDS -lt $fin ] || falla "la ventana \"$1\" no se cierra"
        vivo "esperando que se cierre $1"
        sleep 0.1
    done
}
# enfoca WINDOW: the keyboard's focus given to the window (there is no window manager).
enfoca() { timeout 5 xdotool windowfocus --sync "$1" 2>/dev/null || true; }
# hasta_que_desaparezca REGEX SECONDS: false when the window still shows after them.
hasta_que_desaparezca() {
    local fin=$((SECONDS + $2))
    while xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
        [ $SECONDS -lt $fin ] || return 1
        sleep 0.1
    done
}
clic() { xdotool mousemove --window "$1" "${2%,*}" "${2#*,}" click 1; }
teclas() { xdotool key --delay 30 "$@"; }
escribe() { xdotool type --delay 20 "$1"; }
# campo WINDOW X,Y TEXT: the control at X,Y emptied, TEXT typed, Tab.
campo() { clic "$1" "$2"; teclas ctrl+a; escribe "$3"; teclas Tab; }
# The visible windows; a menu or a combo's list adds one while it is open.
nventanas() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }
# hasta N: waits until N windows are visible (at most 10 s); false otherwise.
hasta() {
    local fin=$((SECONDS + 10))
    until [ "$(nventanas)" -eq "$1" ]; do
        [ $SECONDS -lt $fin ] || return 1
        sleep 0.1
    done
}
# menu WINDOW_REGEX X,Y...: the menu entries clicked on the main window, each
# after the menu before it shows; the id of the window the last one opens.
# Tried three times: a click that came too early is undone with Esc.
menu() {
    local ventana=$1 p base n w
    shift
    for _ in 1 2 3; do
        base=$(nventanas)
        n=0
        for p in "$@"; do
            if [ $n -gt 0 ]; then hasta $((base + n)) || break; fi
            clic "$principal" "$p"
            n=$((n + 1))
        done
        w=$(quizas "$ventana" 10)
        if [ -n "$w" ]; then
            echo "$w"
            return
        fi
        teclas Escape Escape Escape
        sleep 1
    done
    falla "el menú no abre la ventana \"$ventana\""
}
# ficheros FILE...: waits until each is written whole in Listados/.
ficheros() {
    local f fin=$((SECONDS + 60))
    for f in "$@"; do
        until [ -s "$datos/Listados/$f" ] && head -c 5 "$datos/Listados/$f" | grep -q '%PDF-' &&
              tail -c 1024 "$datos/Listados/$f" | grep -q '%%EOF'; do
            [ $SECONDS -lt $fin ] || falla "no se ha escrito Listados/$f"
            vivo "esperando Listados/$f"
            sleep 0.2
        done
    done
}
# pdf WINDOW: the PDF entry of the print dialog's "Destino", wherever it
# stood: its list opened with a click, the third entry, the list closed.
pdf() {
    local base
    base=$(nventanas)
    clic "$1" "$DESTINO"
    hasta $((base + 1)) || falla "no se abre la lista de destinos"
    teclas Home Down Down Return
    hasta "$base" || falla "no se cierra la lista de destinos"
}

paso "instalación en un prefijo temporal"
cmake --install "$build" --prefix "$work/prefijo" >"$work/instala.log" 2>&1 || { cat "$work/instala.log" >&2; falla "cmake --install"; }
bin="$work/prefijo/bin"
datos="$work/datos"
printf '%s\n' "$CLAVE" | "$bin/talvex-demo" "$datos" >/dev/null || falla "talvex-demo"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; falla "Xvfb no arranca"; }
DISPLAY=":$(head -1 "$work/display")"
export DISPLAY
mkdir -m 700 "$work/run"
paso "talvex en la pantalla $DISPLAY"
TALVEX_DATOS="$datos" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/run" "$bin/talvex" >"$work/talvex.log" 2>&1 &
talvex_pid=$!

paso "entrada como SUPER"
# Keys go to the window that holds the focus: on a loaded machine a window
# shows before it takes it, so each one is given the focus first.
entrada=$(espera '^Entrada al programa$' 60)
enfoca "$entrada"
escribe "$CLAVE"
teclas Return
enfoca "$(espera '^Últimos cambios del programa$' 60)"
teclas alt+s
desaparece '^Últimos cambios del programa$'
principal=$(espera '^TALVEX v')

# abre_diario N REGEX: the journal N of the menu "Diarios"; its browser's id.
abre_diario() { menu "$2" "$MENU_DIARIOS" "${MENU_DIARIO[$1]}"; }
# imprime JOURNAL_LETTER JOURNAL_NAME NUMBER: F4, PDF, "Imprimir", and the
# files of every printout serving the journal.
imprime() {
    local d o fila sufijo esperados=()
    enfoca "$diario"
    teclas F4
    d=$(espera "^Impresión de $2\$")
    if [[ $1 == [PE] ]]; then
        # The supplier order asks for the supplier "000000001" until its
        # options say otherwise: "<Todos>" (the list's first item, after the
        # kinds), valued.
        clic "$d" "$OPCIONES_PEDIDO"
        o=$(espera '^Opciones de impresión \(pedido a proveedor\)$')
        enfoca "$o"
        teclas Tab Home Tab space alt+g
        desaparece '^Opciones de impresión \(pedido a proveedor\)$'
        enfoca "$d"
    fi
    pdf "$d"
    teclas alt+i
    desaparece "^Impresión de $2\$" 120
    for fila in "${IMPRESOS[@]}"; do
        sufijo=${fila% *}
        [[ ${fila##* } == *$1* ]] && esperados+=("$2 $3 $sufijo.pdf")
    done
    ficheros "${esperados[@]}"
    paso "  ${#esperados[@]} impresos de $2 $3"
}
# cierra_diario: Escape on the journal's browser.
cierra_diario() {
    enfoca "$diario"
    teclas Escape
}
# pasa QUESTION: F7 and yes to the journal's question.
pasa() {
    enfoca "$diario"
    teclas F7
    espera '^Confirmación$' >/dev/null
    teclas Return
    desaparece '^Confirmación$'
}

paso "presupuesto nuevo para el cliente $CLIENTE"
diario=$(abre_diario 1 '^Diario de presupuestos')
enfoca "$diario"
teclas Insert
editor=$(espera '^Añadiendo +presupuesto$')
campo "$editor" "$EDITOR_CLIENTE" "$CLIENTE"
clic "$editor" "$EDITOR_PAGINA_LINEAS"
clic "$editor" "$EDITOR_REJILLA"
for l in "${LINEAS[@]}"; do
    paso "  línea ${l% *} x ${l#* }"
    teclas Insert
    linea=$(espera '^Añadiendo linea de presupuesto')
    campo "$linea" "$LINEA_ESTRUCTURA" "${l% *}"
    campo "$linea" "$LINEA_UNIDADES" "${l#* }"
    for a in "${LINEA_ACABADOS[@]}"; do campo "$linea" "$a" "$ACABADO"; done
    teclas alt+g
    desaparece '^Añadiendo linea de presupuesto'
done
paso "Calcular y Guardar"
teclas alt+c
# The demo's lines waste more than the fixed 8 % trim in some bars: the
# program says so once calculated (late on a loaded machine: the wait is
# long, and costs nothing when the warning comes).
aviso=$(quizas '^Usted está cobrando' 90)
if [ -n "$aviso" ]; then
    paso "  aviso del despunte"
    for _ in 1 2 3; do
        enfoca "$aviso"
        teclas Return
        hasta_que_desaparezca '^Usted está cobrando' 10 && break
    done
    desaparece '^Usted está cobrando'
fi
teclas alt+g
desaparece '^Añadiendo +presupuesto$'
numero="$(date +%Y)_00001"

imprime P Presupuesto "$numero"
pasa
cierra_diario
desaparece '^Diario de presupuestos'

diario=$(abre_diario 2 '^Diario de pedidos')
imprime E Pedido "$numero"
pasa
cierra_diario
desaparece '^Diario de pedidos'

diario=$(abre_diario 3 '^Diario de albaranes')
imprime A Albarán "$numero"
pasa
cierra_diario
desaparece '^Diario de albaranes'

diario=$(abre_diario 4 '^Diario de facturas')
imprime F Factura "$numero"
paso "cobro de la factura"
enfoca "$diario"
teclas F11
espera '^Modificando importe pagado' >/dev/null
escribe "$PAGO"
teclas alt+g
desaparece '^Modificando importe pagado'
cierra_diario
desaparece '^Diario de facturas'

for fila in "${LISTADOS[@]}"; do
    IFS='|' read -r ventana entradas fichero <<<"$fila"
    paso "listado: $fichero"
    # shellcheck disable=SC2086  # the entries are separate words
    l=$(menu "$ventana" $entradas)
    pdf "$l"
    teclas alt+i
    desaparece "$ventana" 120
    ficheros "$fichero"
done

paso "Diarios › Salir"
for _ in 1 2 3; do
    base=$(nventanas)
    clic "$principal" "$MENU_DIARIOS"
    hasta $((base + 1)) || { teclas Escape; continue; }
    clic "$principal" "$MENU_SALIR"
    fin=$((SECONDS + 30))
    while kill -0 "$talvex_pid" 2>/dev/null && [ $SECONDS -lt $fin ]; do sleep 0.1; done
    kill -0 "$talvex_pid" 2>/dev/null || break
done
kill -0 "$talvex_pid" 2>/dev/null && falla "el programa no termina tras Salir"
codigo=0
wait "$talvex_pid" || codigo=$?
talvex_pid=""
[ "$codigo" -eq 0 ] || falla "el programa ha terminado con el código $codigo"

paso "los PDF de Listados"
# Every customer offer, in every journal, names the customer and carries the
# totals before and after tax; the journal listing the total.
# texto FILE TEXT...: fails unless each TEXT is in the PDF's text.
texto() {
    local f=$1 t contenido
    shift
    contenido=$(pdftotext "$datos/Listados/$f" - 2>/dev/null) || falla "pdftotext no lee $f"
    for t in "$@"; do
        grep -qF -- "$t" <<<"$contenido" || falla "\"$t\" no está en $f"
    done
}
for f in "$datos"/Listados/*ParaClienteFormato*.pdf; do
    texto "$(basename "$f")" "$NOMBRE_CLIENTE" "$TOTAL_LINEAS" "$TOTAL"
done
texto "Listado - diario de presupuestos.pdf" "$NOMBRE_CLIENTE" "$TOTAL"
# The invoice after the payment: its total and what is left to pay.
texto "Listado - diario de facturas.pdf" "$NOMBRE_CLIENTE" "$TOTAL" "Total importe pendiente" "$PENDIENTE"
# The glass supplier's order of the quote and of the order: its closing
# block.
texto "Presupuesto $numero PedidoAProveedor 000000003.pdf" "Vidrios Andaluces, S.L." "${PEDIDO_VIDRIO[@]}"
texto "Pedido $numero PedidoAProveedor 000000003.pdf" "Vidrios Andaluces, S.L." "${PEDIDO_VIDRIO[@]}"
texto "Listado - fichero de Clientes.pdf" "$NOMBRE_CLIENTE"
texto "Listado - fichero de estructuras.pdf" "${LINEAS[@]%% *}"
cp -r "$datos" "$salida/datos"
ls "$datos/Listados" > "$salida/listados.txt"
paso "  $(grep -c . "$salida/listados.txt") ficheros en Listados"

paso "chequeo interno"
"$build/bin/talvex-prueba-chequeo" "$datos" >"$work/chequeo.log" 2>&1 || { cat "$work/chequeo.log" >&2; falla "el chequeo interno ha cambiado la carpeta"; }
paso "hecho en $SECONDS s"
