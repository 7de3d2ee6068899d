/*
 * Holds the decisions of the insertion dialog as plain functions over values, with no widget
 * involved. Each form is one bit of a mask, and the mask table, read by button index, decides
 * which types a form offers and which one is chosen first. The chosen type then selects the panels
 * with their defaults. On saving, a snapshot of the screen goes through the checks, which stop at
 * the first refusal, and is then turned into the answer. The button table and the mask table are
 * parallel, so an entry added or moved in one must be added or moved in the other.
 */
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto_Reglas.h"

#include "structure_display/Datos_Estructura_Imagenes.h"

#include <cstdint>
#include <initializer_list>

namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto {

using namespace Datos;

namespace {

// Sets one bit per listed form, at the position of its enum value, so the values must stay below
// 32 to fit the mask.
constexpr std::uint32_t formas(std::initializer_list<TDatosEstructura_ElementoForma> f)
{
    std::uint32_t m = 0;
    for (TDatosEstructura_ElementoForma x : f)
        m |= 1u << x;
    return m;
}

// Includes both ends and whatever the enum holds between them, so reordering the forms changes
// which ones a range covers.
constexpr std::uint32_t rango(TDatosEstructura_ElementoForma desde, TDatosEstructura_ElementoForma hasta)
{
    std::uint32_t m = 0;
    for (int x = desde; x <= hasta; ++x)
        m |= 1u << x;
    return m;
}

constexpr std::uint32_t kMarcos = rango(deef_Recuadro, deef_LadoB);
constexpr std::uint32_t kRelleno = formas({deef_Relleno});
constexpr std::uint32_t kRecuadro = formas({deef_Recuadro});

// The forms that enable each button, in the order of TiposBotones.
constexpr std::array<std::uint32_t, kTipos> kHabilitado = {
    formas({deef_LadoT}),                          // Cajón
    formas({deef_LadosLR, deef_LadoL, deef_LadoR}), // Guia persiana
    kMarcos,                                       // Tapajuntas
    formas({deef_LadoB}),                          // Vierteaguas/rec.
    kMarcos,                                       // Cerco
    formas({deef_DivisorV, deef_DivisorH}),        // Divisor
    kRecuadro, kRecuadro, kRecuadro, kRecuadro, kRecuadro, kRecuadro,   // the six sashes
    kMarcos,                                       // Junquillo
    kMarcos,                                       // Acople
    kRelleno, kRelleno, kRelleno, kRelleno,        // the four fills
};

// Relies on the sash kinds being consecutive in the enum, from sliding to folding.
bool esHoja(TDatosEstructura_ElementoTipo t)
{
    return t >= deetHojaCorredera && t <= deetHojaPlegable;
}

// The same kind of range test: the fill kinds must stay together in the enum.
bool esRelleno(TDatosEstructura_ElementoTipo t)
{
    return t >= deetVidrio && t <= deetVidrioFrailero;
}

} // namespace

// The table is built on the first call and shared afterwards, so the returned reference stays
// valid. The position of an entry is the index that TipoHabilitado, TipoInicial and IndiceTipo
// work with.
const std::array<TTipoBoton, kTipos>& TiposBotones()
{
    static const std::array<TTipoBoton, kTipos> k = {{
        {"EdTipo_Cajon", "Cajón", deetCajon},
        {"EdTipo_Guia", "Guia persiana", deetGuia},
        {"EdTipo_Tapajuntas", "Tapajuntas", deetTapajuntas},
        {"EdTipo_RecogeVierte", "Vierteaguas/rec.", deetRecogeVierte},
        {"EdTipo_Cerco", "Cerco", deetCerco},
        {"EdTipo_Divisor", "Divisor", deetDivisor},
        {"EdTipo_HojaCorredera", "Hoja corredera", deetHojaCorredera},
        {"EdTipo_HojaAbisagrada", "Hoja abisagrada", deetHojaAbisagrada},
        {"EdTipo_HojaOscilo", "Hoja oscilobatiente", deetHojaOscilo},
        {"EdTipo_HojaPivotante", "Hoja pivotante", deetHojaPivotante},
        {"EdTipo_HojaVaiven", "Hoja vaiven", deetHojaVaiven},
        {"EdTipo_HojaPlegable", "Hoja plegable", deetHojaPlegable},
        {"EdTipo_Junquillo", "Junquillo", deetJunquillo},
        {"EdTipo_Acople", "Acople", deetAcople},
        {"EdTipo_Vidrio", "Vidrio", deetVidrio},
        {"EdTipo_Panel", "Panel", deetPanel},
        {"EdTipo_Lamas", "Lamas", deetLamas},
        {"EdTipo_VidrioFrailero", "Vidrio+frailero", deetVidrioFrailero},
    }};
    return k;
}

bool TipoHabilitado(int Ind, TDatosEstructura_ElementoForma Forma)
{
    // The bounds come before the lookup and the shift: an index outside the table or a negative
    // form would be undefined behaviour. An unknown button or form simply counts as disabled.
    if (Ind < 0 || Ind >= kTipos || Forma < 0 || Forma > deef_DivisorH)
        return false;
    return (kHabilitado[size_t(Ind)] >> Forma) & 1u;
}

// The table order sets the priority. For deef_LadoB, buttons 0 and 1 are disabled and Tapajuntas,
// 2, is the first hit; for deef_Relleno the search runs on to Vidrio, 14.
int TipoInicial(TDatosEstructura_ElementoForma Forma)
{
    for (int i = 0; i < kTipos; ++i)
        if (TipoHabilitado(i, Forma))
            return i;
    return -1;
}

int IndiceTipo(TDatosEstructura_ElementoTipo Tipo)
{
    for (int i = 0; i < kTipos; ++i)
        if (TiposBotones()[size_t(i)].Tipo == Tipo)
            return i;
    return -1;
}

// Count also bounds the opening numbers Respuesta accepts for a type, so a change here affects the
// answer as well as the buttons shown. The folding sash falls to the default, 0 and 0, because it
// is described by its own fields.
TAperturas AperturasTipo(TDatosEstructura_ElementoTipo Tipo)
{
    switch (Tipo) {
    case deetHojaCorredera:
        return {18, 1};
    case deetHojaAbisagrada:
        return {24, 9};
    case deetHojaOscilo:
        return {4, 3};
    case deetHojaPivotante:
        return {4, 3};
    case deetHojaVaiven:
        return {3, 2};
    default:
        return {};
    }
}

// A type gets either the divisions panel or openings, never both: the openings are filled in only
// by the default case.
TPaneles PanelesTipo(TDatosEstructura_ElementoTipo Tipo, TDatosEstructura_ElementoForma Forma)
{
    TPaneles p;
    switch (Tipo) {
    case deetGuia:
        p.Divisiones = true;
        // Guides on a single side show the panel without the number field, so the answer keeps its
        // one zone.
        p.ZonasNum = Forma == deef_LadosLR;
        break;
    case deetCerco:
    case deetJunquillo:
        p.Divisiones = true;
        // A range over the enum again: the forms from the full frame to deef_LadosTB can be
        // divided, while the direction can be chosen only for the full frame.
        p.ZonasNum = Forma >= deef_Recuadro && Forma <= deef_LadosTB;
        p.ZonasHor = Forma == deef_Recuadro;
        break;
    case deetDivisor:
        p.Divisiones = true;
        p.ZonasNum = true;
        // Starts at the lowest number Rechazo accepts for a divisor form.
        p.ZonasNumDefecto = 2;
        break;
    case deetHojaPlegable:
        p.Divisiones = true;
        p.ZonasNum = true;
        p.Plegable = true;
        break;
    default:
        p.Aperturas = AperturasTipo(Tipo);
        break;
    }
    return p;
}

TEstructuraElementoInfo InfoNeutra()
{
    TEstructuraElementoInfo i;
    i.HojaPle_Interno = true;
    i.HojaPle_ManHoja = 1;
    i.HojaPle_ManIzq = false;
    return i;
}

QString Comprueba(TDatosEstructura_ElementoForma Forma, const TPantalla& P)
{
    return Rechazo(Forma, P).Control;
}

// The order of the checks decides which control is named when several are wrong. A result with an
// empty Control means that everything passed.
EstructuraEditor::TRechazo Rechazo(TDatosEstructura_ElementoForma Forma, const TPantalla& P)
{
    using EstructuraEditor::MotivoEntero;
    if (P.Tipo == deetUnknow)
        return {QStringLiteral("EdTipo"), QStringLiteral("Elija el tipo de elemento.")};
    const bool divisor = Forma == deef_DivisorV || Forma == deef_DivisorH;
    const int minimo = divisor ? 2 : 1;
    if (!EstructuraEditor::EnteroValido(P.ZonasNum, false, minimo, 99))
        return {QStringLiteral("EdZonasNum"), MotivoEntero(P.ZonasNum, false, minimo, 99)};
    if (P.ManHoja.Visible) {
        // The handle leaf must be one of the leaves; with one leaf that is
        // leaf 1 (an equal range would otherwise accept any number).
        const long long hojas = EstructuraEditor::ValorEntero(P.ZonasNum, 1);
        const std::optional<long long> m = EstructuraEditor::LeeEntero(P.ManHoja.Texto);
        // With 3 leaves typed, a handle on leaf 4 is told that it must be on one of the 3; text
        // that gives no number gets the general message for an integer from 1 to 3.
        if (!m || *m < 1 || *m > hojas) {
            return {QStringLiteral("EdHojaPle_ManHoja"),
                    m ? QStringLiteral("La maneta tiene que ir en una de las %1 hojas.").arg(hojas)
                      : MotivoEntero(P.ManHoja, false, 1, hojas)};
        }
    }
    // The folding sash is left out because it has no opening buttons and could never pass.
    if (esHoja(P.Tipo) && P.Tipo != deetHojaPlegable && P.Apertura <= 0)
        return {QStringLiteral("PanelAperturas"), QStringLiteral("Elija la apertura de la hoja.")};
    return {};
}

// Starts from defaults that depend on type and form, replaces them with the fields that are
// visible, and lets a chosen opening have the last word on the zones. It checks nothing itself, so
// Rechazo should have passed first.
TRespuesta Respuesta(TDatosEstructura_ElementoForma Forma, const TPantalla& P)
{
    TRespuesta r;
    r.Tipo = P.Tipo;
    // Fills have no zones of their own; other types count as one undivided zone.
    r.ZonasNum = esRelleno(P.Tipo) ? 0 : 1;
    // These forms default to a false direction; the box overrides this only when it was on screen.
    r.ZonasHor = !(Forma == deef_LadosTLB || Forma == deef_LadosTRB || Forma == deef_LadosTB ||
                   Forma == deef_DivisorH);
    r.Info = InfoNeutra();
    if (P.ZonasNum.Visible)
        r.ZonasNum = int(EstructuraEditor::ValorEntero(P.ZonasNum, r.ZonasNum));
    if (P.ZonasHorVisible)
        r.ZonasHor = P.ZonasHor;
    const int a = P.Apertura;
    // An opening counts only within the type's own buttons: 4 is valid for a pivoting sash, but
    // not for a swing sash, which has 3.
    const bool conApertura = a > 0 && a <= AperturasTipo(P.Tipo).Count;
    switch (P.Tipo) {
    case deetHojaCorredera:
        r.Info.HojaCor_Apertura = DatosEstructura_HojaCorredera_DeInteger(a);
        break;
    case deetHojaAbisagrada:
        r.Info.HojaAbi_Apertura = DatosEstructura_HojaAbisagrada_DeInteger(a);
        break;
    case deetHojaOscilo:
        r.Info.HojaOsc_Apertura = DatosEstructura_HojaOscilo_DeInteger(a);
        break;
    case deetHojaPivotante:
        r.Info.HojaPiv_Apertura = DatosEstructura_HojaPivotante_DeInteger(a);
        break;
    case deetHojaVaiven:
        r.Info.HojaVai_Apertura = DatosEstructura_HojaVaiven_DeInteger(a);
        break;
    case deetHojaPlegable:
        r.Info.HojaPle_Interno = P.Interno;
        r.Info.HojaPle_ManHoja = int(EstructuraEditor::ValorEntero(P.ManHoja, 1));
        r.Info.HojaPle_ManIzq = P.ManIzq;
        break;
    default:
        break;
    }
    // The zones follow from the opening picked, so this comes last and replaces the default or
    // typed number.
    if (conApertura)
        r.ZonasNum = Datos_Estructura_Imagenes::ZonasApertura(P.Tipo, a);
    return r;
}

} // namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto
