// Rule validation: whether the conditions a profile use, a related-profile
// rule or an accessory rule carries hold on a zone side. Each condition is
// answered by one table read by one routine. In every condition value 0
// fails the whole check, value 1 always holds, and a value no table row
// names holds as well.
#include "structure/Estructura.h"

#include "structure/Datos_Estructura.h"

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>

namespace talvex {

using namespace Datos;

namespace {

// Values outside 0..31 give an empty mask instead of an undefined shift, so -1 or 32 matches
// nothing. bit(3) is 8 and bit(32) is 0. An enumerator numbered 32 or more could therefore not be
// expressed in the masks below.
constexpr std::uint32_t bit(int v) { return v >= 0 && v < 32 ? std::uint32_t(1) << v : 0; }

// Folds the values into one mask at compile time. The fold starts from 0, so repeated values are
// harmless and an empty list yields an empty mask.
template <class... T>
constexpr std::uint32_t bits(T... v)
{
    return (std::uint32_t(0) | ... | bit(int(v)));
}

// A range test: it relies on the sash kinds being consecutive in the enum, from deetHojaCorredera
// to deetHojaPlegable. A kind inserted between them becomes a sash for the pairing queries and the
// joint count as well.
bool esHojaTipo(TDatosEstructura_ElementoTipo t) { return t >= deetHojaCorredera && t <= deetHojaPlegable; }

// ---- Side facts and the side tables ----

enum THecho : std::uint16_t {
    // One bit per fact, so that a side's whole description fits one 16-bit word and a term can be
    // checked with two masks. Bits 0 to 12 are taken; a new fact needs a free bit, and TTermino
    // must widen once they run out.
    fHorizontal = 1 << 0, fVertical = 1 << 1, fSuperior = 1 << 2, fInferior = 1 << 3, fIzquierdo = 1 << 4,
    fDerecho = 1 << 5, fContorno = 1 << 6, fCentral = 1 << 7, fConCierre = 1 << 8, fInversora = 1 << 9,
    fManeta = 1 << 10, fCentralCorredera = 1 << 11, fLado23 = 1 << 12
};

// A condition as at most two alternatives, each a conjunction of facts that
// must hold (Si) and facts that must not (No).
struct TTermino {
    // A term left at 0, 0 demands nothing and so holds on any side.
    std::uint16_t Si = 0, No = 0;
};
// One condition value and its two alternatives; the condition holds when either A or B does.
struct TLadoFila {
    int Valor;
    TTermino A;
    // All bits are both required and forbidden here, which no fact word can satisfy. A default of
    // 0, 0 would do the opposite and make each one-alternative row hold everywhere.
    TTermino B = {0xFFFF, 0xFFFF}; // never holds unless given
};

// The "Excepto" rows negate a conjunction by splitting it: not (central and inversora) becomes
// "not central" in A or "not inversora" in B. dpuslCentralSinCierre uses B differently, to admit a
// side with fCentralCorredera whatever its other facts are.
constexpr TLadoFila kLadosUtilizacion[] = {
    {dpuslHorizontal, {fHorizontal}},
    {dpuslVertical, {fVertical}},
    {dpuslSuperior, {fSuperior}},
    {dpuslInferior, {fInferior}},
    {dpuslIzquierdo, {fIzquierdo}},
    {dpuslDerecho, {fDerecho}},
    {dpuslLateral, {fContorno}},
    {dpuslLateralHorizontal, {fContorno | fHorizontal}},
    {dpuslLateralVertical, {fContorno | fVertical}},
    {dpuslCentral, {fCentral}},
    {dpuslCentralConCierre, {fCentral | fConCierre}},
    {dpuslCentralSinCierre, {fCentral, fConCierre}, {fCentralCorredera}},
    {dpuslCentralInversora, {fCentral | fInversora}},
    {dpuslCentralManeta, {fCentral | fManeta}},
    {dpuslExceptoCentralInversora, {0, fCentral}, {0, fInversora}},
    {dpuslExceptoCentralManeta, {0, fCentral}, {0, fManeta}},
    {dpuslExceptoCentralConCierre, {0, fCentral}, {0, fConCierre}},
    {dpuslExceptoCentralSinCierre, {0, fCentral}, {fConCierre}},
};

// Related profiles and accessories share the values and their order.
static_assert(int(dppslCentralSinCierre1) == int(dpaslCentralSinCierre1));
// The accessory check passes its own enum's values into this table, which is why both enums must
// keep the same numbering. The two rows ending in 1 add fLado23: where side 3 of one zone faces
// side 1 of the next, only side 3 passes, and of a facing 2 and 4 only side 2, so the pair answers
// once.
constexpr TLadoFila kLadosRegla[] = {
    {dppslHorizontal, {fHorizontal}},
    {dppslVertical, {fVertical}},
    {dppslSuperior, {fSuperior}},
    {dppslInferior, {fInferior}},
    {dppslIzquierdo, {fIzquierdo}},
    {dppslDerecho, {fDerecho}},
    {dppslLateral, {fContorno}},
    {dppslLateralHorizontal, {fContorno | fHorizontal}},
    {dppslLateralVertical, {fContorno | fVertical}},
    {dppslCentral, {fCentral}},
    {dppslCentralConCierre, {fCentral | fConCierre}},
    {dppslCentralSinCierre, {fCentral, fConCierre}},
    {dppslCentralConCierre1, {fCentral | fConCierre | fLado23}},
    {dppslCentralSinCierre1, {fCentral | fLado23, fConCierre}},
};

// For {fCentral, fConCierre} the masks are Si = 128 and No = 256. A vertical central side without
// closing has h = 130 and holds; with closing h is 386, the No test finds bit 256 and the term
// fails.
bool cumpleTermino(const TTermino& t, std::uint16_t h) { return (h & t.Si) == t.Si && (h & t.No) == 0; }

// Returns a pointer into the table itself, so the table must outlive its use; the ones here are
// static. If a value is repeated, the first row wins.
template <class Fila>
const Fila* filaDe(std::span<const Fila> Tabla, int Valor)
{
    for (const Fila& f : Tabla)
        if (f.Valor == Valor)
            return &f;
    // Callers read null as "no restriction" and let the condition hold, so a value whose row is
    // forgotten is accepted rather than rejected.
    return nullptr;
}

// ---- Openings: the use table ----

constexpr std::uint32_t kAbiInt = bits(deha1HojaIntIzq, deha1HojaIntDer, deha1HojaIntAba, deha1HojaIntArr,
                                       deha2HojasInt2, deha2HojasInt1, deha3HojasInt3, deha3HojasInt2I,
                                       deha3HojasInt2D, deha3HojasInt1, deha4HojasInt3, deha4HojasInt2);
// Lists the same twelve openings as kAbiInt in their outward form. An opening missing from both
// masks would also drop out of kAbiLat, which is derived from them.
constexpr std::uint32_t kAbiExt = bits(deha1HojaExtIzq, deha1HojaExtDer, deha1HojaExtAba, deha1HojaExtArr,
                                       deha2HojasExt2, deha2HojasExt1, deha3HojasExt3, deha3HojasExt2I,
                                       deha3HojasExt2D, deha3HojasExt1, deha4HojasExt3, deha4HojasExt2);
constexpr std::uint32_t kAbiHor = bits(deha1HojaIntAba, deha1HojaIntArr, deha1HojaExtAba, deha1HojaExtArr);
// Found by subtraction, so it includes the openings of two, three and four leaves. A new opening
// added to kAbiInt or kAbiExt counts as lateral unless it is also put in kAbiHor.
constexpr std::uint32_t kAbiLat = (kAbiInt | kAbiExt) & ~kAbiHor;

// plNo equals neither value that cumpleApertura compares against, so a row that leaves it rejects
// folding sashes, unless Tipos admits them.
enum TPlegable : std::uint8_t { plNo, plInterno, plExterno };

// Holds for a sash of a kind in Tipos, a hinged sash with an opening in Abi,
// a tilt-turn sash with an opening in Osc, or a folding sash as Ple asks.
struct TAperturaFila {
    int Valor;
    // A kind listed here passes with any opening; the fields below are only consulted for kinds
    // that are not.
    std::uint32_t Tipos;
    // Bits numbered by the hinged opening enum. Osc below is numbered by the tilt-turn enum, so
    // the two masks must not be mixed.
    std::uint32_t Abi = 0;
    TPlegable Ple = plNo;
    std::uint32_t Osc = 0;
};

// Put in Tipos, this admits a tilt-turn sash with any opening, one leaf or two.
constexpr std::uint32_t kOscilo = bit(deetHojaOscilo);

// dpusaIndiferente has no row, which is how it comes to hold for any element, sash or not. Most
// inward rows admit tilt-turn sashes through kOscilo; dpusaHojaAbiBatienteInt_Lat1_Hor_Osc1 names
// the single-leaf openings in Osc instead, so a tilt-turn sash of two leaves fails there.
constexpr TAperturaFila kAperturasUtilizacion[] = {
    {dpusaHojaCorredera, bits(deetHojaCorredera)},
    {dpusaHojaAbisagrada,
     bits(deetHojaAbisagrada, deetHojaOscilo, deetHojaPivotante, deetHojaVaiven, deetHojaPlegable)},
    {dpusaHojaAbiBatiente, bits(deetHojaAbisagrada, deetHojaOscilo, deetHojaPlegable)},
    {dpusaHojaAbiBatienteInt_Lat1234_Hor_Ple_Osc12, kOscilo, kAbiInt, plInterno},
    {dpusaHojaAbiBatienteExt_Lat1234_Hor_Ple, 0, kAbiExt, plExterno},
    {dpusaHojaAbiBatienteInt_Lat1234_Hor, 0, kAbiInt},
    {dpusaHojaAbiBatienteExt_Lat1234_Hor, 0, kAbiExt},
    {dpusaHojaAbiBatienteInt_Lat1234, 0, kAbiInt & kAbiLat},
    {dpusaHojaAbiBatienteExt_Lat1234, 0, kAbiExt & kAbiLat},
    {dpusaHojaAbiBatienteInt_Lat12_Hor_Osc12, kOscilo,
     bits(deha1HojaIntIzq, deha1HojaIntDer, deha1HojaIntAba, deha1HojaIntArr, deha2HojasInt2, deha2HojasInt1)},
    {dpusaHojaAbiBatienteExt_Lat12_Hor, 0,
     bits(deha1HojaExtIzq, deha1HojaExtDer, deha1HojaExtAba, deha1HojaExtArr, deha2HojasExt2, deha2HojasExt1)},
    {dpusaHojaAbiBatienteInt_Lat12_HAb_Osc12, kOscilo,
     bits(deha1HojaIntIzq, deha1HojaIntDer, deha1HojaIntAba, deha2HojasInt2, deha2HojasInt1)},
    {dpusaHojaAbiBatienteExt_Lat12_HAb, 0,
     bits(deha1HojaExtIzq, deha1HojaExtDer, deha1HojaExtAba, deha2HojasExt2, deha2HojasExt1)},
    {dpusaHojaAbiBatienteInt_Lat12, 0, bits(deha1HojaIntIzq, deha1HojaIntDer, deha2HojasInt2, deha2HojasInt1)},
    {dpusaHojaAbiBatienteExt_Lat12, 0, bits(deha1HojaExtIzq, deha1HojaExtDer, deha2HojasExt2, deha2HojasExt1)},
    {dpusaHojaAbiBatienteInt_Lat1_Hor_Osc1, 0,
     bits(deha1HojaIntIzq, deha1HojaIntDer, deha1HojaIntAba, deha1HojaIntArr), plNo,
     bits(deho1HojaIzq, deho1HojaDer)},
    {dpusaHojaAbiBatienteExt_Lat1_Hor, 0, bits(deha1HojaExtIzq, deha1HojaExtDer, deha1HojaExtAba, deha1HojaExtArr)},
    {dpusaHojaAbiBatienteInt_Ple, 0, 0, plInterno},
    {dpusaHojaAbiBatienteExt_Ple, 0, 0, plExterno},
    {dpusaHojaAbiPivotante, bits(deetHojaPivotante)},
    {dpusaHojaAbiVaiven, bits(deetHojaVaiven)},
};

// Take the row dpusaHojaAbiBatienteInt_Lat12_HAb_Osc12. A tilt-turn sash passes on its kind alone;
// a hinged sash with deha1HojaIntArr is not in Tipos, its opening is absent from Abi, and it
// fails.
bool cumpleApertura(const TAperturaFila& f, const TEstructuraElemento& el)
{
    if (f.Tipos & bit(el.Tipo))
        return true;
    // The opening fields of Info are read by kind, since each belongs to one kind of sash. Kinds
    // without a case, such as sliding or pivoting, can only pass through Tipos.
    switch (el.Tipo) {
    case deetHojaAbisagrada: return (f.Abi & bit(el.Info.HojaAbi_Apertura)) != 0;
    case deetHojaOscilo: return (f.Osc & bit(el.Info.HojaOsc_Apertura)) != 0;
    case deetHojaPlegable: return f.Ple == (el.Info.HojaPle_Interno ? plInterno : plExterno);
    default: return false;
    }
}

// ---- Leaves of hinged and tilt-turn sashes ----

enum THoja : std::int8_t {
    // The values from hjPrimaria on index THojaFila::Zonas, so their order must match the columns
    // of kHojas. hjNinguna is -1 and must be ruled out before indexing; hjCuantas is the number of
    // columns.
    hjNinguna = -1, hjPrimaria, hjSecundaria, hjIzq, hjDer, hjIzqPrimaria, hjIzqSecundaria, hjDerPrimaria,
    hjDerSecundaria, hjCuantas
};

constexpr std::uint8_t T_ = 0xFF; // a single-leaf opening: any zone
// Only zones 0 to 7 fit: the cast drops any higher bit, and a negative shift is undefined.
// esHojaDe checks the range before calling it with a runtime zone.
constexpr std::uint8_t z(int a) { return std::uint8_t(1 << a); }

// Zones of each leaf kind: primary, secondary, left, right, left primary,
// left secondary, right primary, right secondary.
struct THojaFila {
    TDatosEstructura_ElementoTipo Tipo;
    // Numbered by the hinged or the tilt-turn enum depending on Tipo, so a row is only identified
    // by both fields together.
    int Apertura;
    // One bit per zone; 0 means that the opening has no leaf of that kind.
    std::uint8_t Zonas[hjCuantas];
};

// In deha2HojasInt2 zone 1 is the primary leaf and zone 0 the secondary one. Zone 0 is also the
// left leaf, so it fills the left secondary column, and zone 1 fills right primary; deha2HojasInt1
// swaps the roles. Openings of three and four leaves are only split into left and right, so
// conditions on a primary or secondary leaf fail for them. Openings hinged at the bottom or top
// have no row.
constexpr THojaFila kHojas[] = {
    {deetHojaAbisagrada, deha1HojaIntIzq, {T_, 0, T_, 0, T_, 0, 0, 0}},
    {deetHojaAbisagrada, deha1HojaExtIzq, {T_, 0, T_, 0, T_, 0, 0, 0}},
    {deetHojaAbisagrada, deha1HojaIntDer, {T_, 0, 0, T_, 0, 0, T_, 0}},
    {deetHojaAbisagrada, deha1HojaExtDer, {T_, 0, 0, T_, 0, 0, T_, 0}},
    {deetHojaAbisagrada, deha2HojasInt2, {z(1), z(0), z(0), z(1), 0, z(0), z(1), 0}},
    {deetHojaAbisagrada, deha2HojasExt2, {z(1), z(0), z(0), z(1), 0, z(0), z(1), 0}},
    {deetHojaAbisagrada, deha2HojasInt1, {z(0), z(1), z(0), z(1), z(0), 0, 0, z(1)}},
    {deetHojaAbisagrada, deha2HojasExt1, {z(0), z(1), z(0), z(1), z(0), 0, 0, z(1)}},
    {deetHojaAbisagrada, deha3HojasInt3, {0, 0, std::uint8_t(z(0) | z(1)), z(2), 0, 0, 0, 0}},
    {deetHojaAbisagrada, deha3HojasInt2I, {0, 0, std::uint8_t(z(0) | z(1)), z(2), 0, 0, 0, 0}},
    {deetHojaAbisagrada, deha3HojasExt3, {0, 0, std::uint8_t(z(0) | z(1)), z(2), 0, 0, 0, 0}},
    {deetHojaAbisagrada, deha3HojasExt2I, {0, 0, std::uint8_t(z(0) | z(1)), z(2), 0, 0, 0, 0}},
    {deetHojaAbisagrada, deha3HojasInt2D, {0, 0, z(0), std::uint8_t(z(1) | z(2)), 0, 0, 0, 0}},
    {deetHojaAbisagrada, deha3HojasInt1, {0, 0, z(0), std::uint8_t(z(1) | z(2)), 0, 0, 0, 0}},
    {deetHojaAbisagrada, deha3HojasExt2D, {0, 0, z(0), std::uint8_t(z(1) | z(2)), 0, 0, 0, 0}},
    {deetHojaAbisagrada, deha3HojasExt1, {0, 0, z(0), std::uint8_t(z(1) | z(2)), 0, 0, 0, 0}},
    {deetHojaAbisagrada, deha4HojasInt3, {0, 0, std::uint8_t(z(0) | z(1)), std::uint8_t(z(2) | z(3)), 0, 0, 0, 0}},
    {deetHojaAbisagrada, deha4HojasInt2, {0, 0, std::uint8_t(z(0) | z(1)), std::uint8_t(z(2) | z(3)), 0, 0, 0, 0}},
    {deetHojaAbisagrada, deha4HojasExt3, {0, 0, std::uint8_t(z(0) | z(1)), std::uint8_t(z(2) | z(3)), 0, 0, 0, 0}},
    {deetHojaAbisagrada, deha4HojasExt2, {0, 0, std::uint8_t(z(0) | z(1)), std::uint8_t(z(2) | z(3)), 0, 0, 0, 0}},
    {deetHojaOscilo, deho1HojaIzq, {T_, 0, T_, 0, T_, 0, 0, 0}},
    {deetHojaOscilo, deho1HojaDer, {T_, 0, 0, T_, 0, 0, T_, 0}},
    {deetHojaOscilo, deho2Hojas2, {z(1), z(0), z(0), z(1), 0, z(0), z(1), 0}},
    {deetHojaOscilo, deho2Hojas1, {z(0), z(1), z(0), z(1), z(0), 0, 0, z(1)}},
};

// Whether zone Z is the asked leaf of the sash. The row is chosen by kind and opening, then the
// zone's bit is tested in the leaf's column.
bool esHojaDe(const TEstructuraElemento& el, int Z, THoja Hoja)
{
    // Guards both the array index, as hjNinguna is -1, and the shift in z, as a row holds eight
    // zone bits.
    if (Hoja == hjNinguna || Z < 0 || Z > 7)
        return false;
    // Other kinds get 0, which is harmless because the search also compares Tipo and the table
    // holds hinged and tilt-turn rows only.
    const int apertura = el.Tipo == deetHojaAbisagrada ? int(el.Info.HojaAbi_Apertura)
                         : el.Tipo == deetHojaOscilo   ? int(el.Info.HojaOsc_Apertura)
                                                       : 0;
    for (const THojaFila& f : kHojas)
        if (f.Tipo == el.Tipo && f.Apertura == apertura)
            return (f.Zonas[Hoja] & z(Z)) != 0;
    return false;
}

// ---- Openings of related profiles and accessories ----

struct TAperturaReglaFila {
    // Callers must reject condition value 0 first, as the two validators do. Otherwise a 0 for a
    // related profile would match the first row that has no profile value and be judged by an
    // accessory's condition.
    int Perfil;     // TDatosPerfilPerfil_SiApertura, 0 when it has none
    int Accesorio;  // TDatosPerfilAccesorio_SiApertura, 0 when it has none
    // Unlike in TAperturaFila, being of a listed kind is necessary but not sufficient: the leaf
    // and opening limits below still apply.
    std::uint32_t Tipos;
    THoja Hoja = hjNinguna;  // the zone must be that leaf
    // A non-zero mask also demands a hinged sash, because its bits mean nothing for the openings
    // of other kinds.
    std::uint32_t Abi = 0;   // hinged openings allowed; 0: any
};

constexpr std::uint32_t kAbi = bit(deetHojaAbisagrada);
constexpr std::uint32_t kAbiOsc = bits(deetHojaAbisagrada, deetHojaOscilo);

// One row serves both enums, so the leaf rules cannot drift apart between related profiles and
// accessories. The rows with kAbiOsc work for either kind because esHojaDe reads the opening that
// belongs to the element's kind.
constexpr TAperturaReglaFila kAperturasRegla[] = {
    {dppsaCorredera, dpasaCorredera, bits(deetHojaCorredera)},
    {dppsaBatiente, dpasaAbiBatiente, kAbi},
    {0, dpasaAbiBatiente_Lat, kAbi, hjNinguna, kAbiLat},
    {dppsaBatientePrimaria, dpasaAbiBatiente_Lat_Primaria, kAbi, hjPrimaria},
    {dppsaBatienteSecundaria, dpasaAbiBatiente_Lat_Secundaria, kAbi, hjSecundaria},
    {dppsaBatienteIzq, dpasaAbiBatiente_Lat_Izq, kAbi, hjIzq},
    {dppsaBatienteIzqPrimaria, dpasaAbiBatiente_Lat_IzqPrimaria, kAbi, hjIzqPrimaria},
    {dppsaBatienteIzqSecundaria, dpasaAbiBatiente_Lat_IzqSecundaria, kAbi, hjIzqSecundaria},
    {dppsaBatienteDer, dpasaAbiBatiente_Lat_Der, kAbi, hjDer},
    {dppsaBatienteDerPrimaria, dpasaAbiBatiente_Lat_DerPrimaria, kAbi, hjDerPrimaria},
    {dppsaBatienteDerSecundaria, dpasaAbiBatiente_Lat_DerSecundaria, kAbi, hjDerSecundaria},
    {0, dpasaAbiBatiente_Hor, kAbi, hjNinguna, kAbiHor},
    {0, dpasaAbiBatiente_Hor_Abajo, kAbi, hjNinguna, bits(deha1HojaIntAba, deha1HojaExtAba)},
    {0, dpasaAbiBatiente_Hor_Arriba, kAbi, hjNinguna, bits(deha1HojaIntArr, deha1HojaExtArr)},
    {dppsaOscilo, dpasaAbiBatiente_Osc, kOscilo},
    {dppsaOsciloPrimaria, dpasaAbiBatiente_Osc_Primaria, kOscilo, hjPrimaria},
    {dppsaOsciloSecundaria, dpasaAbiBatiente_Osc_Secundaria, kOscilo, hjSecundaria},
    {dppsaOsciloIzq, dpasaAbiBatiente_Osc_Izq, kOscilo, hjIzq},
    {dppsaOsciloIzqPrimaria, dpasaAbiBatiente_Osc_IzqPrimaria, kOscilo, hjIzqPrimaria},
    {dppsaOsciloIzqSecundaria, dpasaAbiBatiente_Osc_IzqSecundaria, kOscilo, hjIzqSecundaria},
    {dppsaOsciloDer, dpasaAbiBatiente_Osc_Der, kOscilo, hjDer},
    {dppsaOsciloDerPrimaria, dpasaAbiBatiente_Osc_DerPrimaria, kOscilo, hjDerPrimaria},
    {dppsaOsciloDerSecundaria, dpasaAbiBatiente_Osc_DerSecundaria, kOscilo, hjDerSecundaria},
    {dppsaBatiOsciSecundaria, dpasaAbiBatiente_LatUOsc_Secundaria, kAbiOsc, hjSecundaria},
    {dppsaBatiOsciIzqSecundaria, dpasaAbiBatiente_LatUOsc_SecundariaIzq, kAbiOsc, hjIzqSecundaria},
    {dppsaBatiOsciDerSecundaria, dpasaAbiBatiente_LatUOsc_SecundariaDer, kAbiOsc, hjDerSecundaria},
    {dppsaPivotante, dpasaAbiPivotante, bits(deetHojaPivotante)},
    {dppsaVaiven, dpasaAbiVaiven, bits(deetHojaVaiven)},
    {dppsaPlegable, dpasaAbiBatiente_Ple, bits(deetHojaPlegable)},
};

// The first row naming the value decides alone: kind, then opening, then leaf. For accessory value
// dpasaAbiBatiente_Hor_Abajo a hinged sash with deha1HojaIntArr passes the kind test but is not in
// the mask, so the answer is false.
bool cumpleAperturaRegla(const TEstructuraElemento& el, int Z, bool EsAccesorio, int Valor)
{
    for (const TAperturaReglaFila& f : kAperturasRegla) {
        // The caller's enum selects the column; the same number may mean different openings in the
        // two enums.
        if ((EsAccesorio ? f.Accesorio : f.Perfil) != Valor)
            continue;
        if (!(f.Tipos & bit(el.Tipo)))
            return false;
        if (f.Abi && !(el.Tipo == deetHojaAbisagrada && (f.Abi & bit(el.Info.HojaAbi_Apertura))))
            return false;
        return f.Hoja == hjNinguna || esHojaDe(el, Z, f.Hoja);
    }
    // Reached when no row names the value, which includes "indifferent".
    return true;
}

// ---- Pairing and mechanism ----

using TPregunta = bool (TEstructura::*)(int, int, int) const;

// Holds when Pregunta does and, unless Unknow, E is of kind Tipo.
struct TEmparejadoFila {
    int Valor;
    TPregunta Pregunta;
    // Narrows a question that accepts frames and divisors alike to just one of them.
    TDatosEstructura_ElementoTipo Tipo = deetUnknow;
};

// EsCercoODivisorConJunquillo and EsCercoODivisorConHoja each appear twice, told apart by Tipo.
// With deetCerco or deetDivisor asked for, a deetModulosDivisor passes neither row, although the
// question itself would accept it.
constexpr TEmparejadoFila kEmparejadosPerfil[] = {
    {dppseCercoCPrecerco, &TEstructura::EsCercoConPrecerco},
    {dppseCercoCJunquillo, &TEstructura::EsCercoODivisorConJunquillo, deetCerco},
    {dppseCercoCHoja, &TEstructura::EsCercoODivisorConHoja, deetCerco},
    {dppseHojaCCerco, &TEstructura::EsHojaConCercoODivisor},
    {dppseHojaCJunquillo, &TEstructura::EsHojaConJunquillo},
    {dppseJunquilloCCerco, &TEstructura::EsJunquilloConCerco},
    {dppseJunquilloCHoja, &TEstructura::EsJunquilloConHoja},
    {dppseDivisorCJunquillo, &TEstructura::EsCercoODivisorConJunquillo, deetDivisor},
    {dppseDivisorCHoja, &TEstructura::EsCercoODivisorConHoja, deetDivisor},
    {dppseDivisorCCerco, &TEstructura::EsDivisorConCerco},
};

// These rows set no Tipo, so the frame-or-divisor conditions of accessories accept a
// deetModulosDivisor too.
constexpr TEmparejadoFila kEmparejadosAccesorio[] = {
    {dpaseCercoConPrecerco, &TEstructura::EsCercoConPrecerco},
    {dpaseCercoODConVidrio, &TEstructura::EsCercoODivisorConJunquillo},
    {dpaseCercoODConHoja, &TEstructura::EsCercoODivisorConHoja},
    {dpaseHojaConCercoOD, &TEstructura::EsHojaConCercoODivisor},
    {dpaseHojaConVidrio, &TEstructura::EsHojaConJunquillo},
    {dpaseCercoConHojaRecta, &TEstructura::EsCercoConHojaRecta},
    {dpaseCercoConHojaInglete, &TEstructura::EsCercoConHojaInglete},
    {dpaseHojasConCercoRecto, &TEstructura::EsHojaConCercoRecto},
    {dpaseHojasConCercoInglete, &TEstructura::EsHojaConCercoInglete},
};

// No row means no restriction. Otherwise the element's kind is tested first, where the row asks
// for one, and then the row's question is put to the structure.
bool cumpleEmparejado(const TEstructura& Est, std::span<const TEmparejadoFila> Tabla, int Valor, int E, int Z,
                      int S)
{
    const TEmparejadoFila* f = filaDe(Tabla, Valor);
    if (!f)
        return true;
    if (f->Tipo != deetUnknow) {
        const TEstructuraElemento* el = Est.Elementos().EnUso(E);
        if (!el || el->Tipo != f->Tipo)
            return false;
    }
    // Calls through a pointer to member, so each question in the tables must be a public const
    // member taking element, zone and side.
    return (Est.*(f->Pregunta))(E, Z, S);
}

// What a mechanism condition asks besides its side queries.
enum TMecanismoExtra : std::uint8_t {
    // Each value is a case of cumpleExtra. One added here without a case there falls through to
    // its final false, and its condition never holds.
    mxNada, mxAbi12Hojas, mxAbiMasDe2Hojas, mxOsciloPrimaria, mxOsciloSecundaria, mxVaiven, mxPlegable,
    mxContorno, mxCentral, mxOsciloIzq, mxOsciloDer
};

// Holds when Pregunta (or Pregunta2) does and the extra condition holds.
struct TMecanismoFila {
    int Valor;
    TPregunta Pregunta;
    // An alternative to Pregunta, not a further demand; null when there is just one question.
    TPregunta Pregunta2 = nullptr;
    TMecanismoExtra Extra = mxNada;
};

// A sash's hinge side against the frame may be an ordinary or a pivot one, hence the two questions
// in the first row.
constexpr TMecanismoFila kMecanismosPerfil[] = {
    {dppsmHojaBisagraCCerco, &TEstructura::LadoBisagra, &TEstructura::LadoBisagraPivotante},
    {dppsmHojaBisagraCHoja, &TEstructura::LadoBisagraHojaHoja},
    {dppsmCercoBisagra, &TEstructura::LadoCercoBisagra},
    {dppsmHojaManeta, &TEstructura::LadoManeta},
    {dppsmHojaContramaneta, &TEstructura::LadoContramaneta},
    {dppsmCercoContramaneta, &TEstructura::LadoCercoContramaneta},
    {dppsmHojaBisagraOscilo, &TEstructura::LadoBisagraOscilo},
    {dppsmHojaBisagraOscilo2, &TEstructura::LadoBisagraOscilo2},
    {dppsmHojaMecanismoOscilo, &TEstructura::LadoMecanismoOscilo},
    {dppsmHojaInversora, &TEstructura::LadoInversora},
};

// The first row accepts any hinge side. The following ones split it by the kind of sash: they ask
// LadoBisagra with an extra condition, or the pivot question on its own.
constexpr TMecanismoFila kMecanismosAccesorio[] = {
    {dpasmBisagraHoCe, &TEstructura::LadoBisagra, &TEstructura::LadoBisagraPivotante},
    {dpasmBisagraHoCeNormal, &TEstructura::LadoBisagra, nullptr, mxAbi12Hojas},
    {dpasmBisagraHoCeMasDe2, &TEstructura::LadoBisagra, nullptr, mxAbiMasDe2Hojas},
    {dpasmBisagraHoCeOscilo1, &TEstructura::LadoBisagra, nullptr, mxOsciloPrimaria},
    {dpasmBisagraHoCeOscilo2, &TEstructura::LadoBisagra, nullptr, mxOsciloSecundaria},
    {dpasmBisagraHoCePivotante, &TEstructura::LadoBisagraPivotante},
    {dpasmBisagraHoCeVaiven, &TEstructura::LadoBisagra, nullptr, mxVaiven},
    {dpasmBisagraHoCePlegable, &TEstructura::LadoBisagra, nullptr, mxPlegable},
    {dpasmBisagraHojaHoja, &TEstructura::LadoBisagraHojaHoja},
    {dpasmContrabisagraCerco, &TEstructura::LadoCercoBisagra},
    {dpasmManetaHoja, &TEstructura::LadoManeta},
    {dpasmManetaHojaLateral, &TEstructura::LadoManeta, nullptr, mxContorno},
    {dpasmManetaHojaCentral, &TEstructura::LadoManeta, nullptr, mxCentral},
    {dpasmContramanetaHoja, &TEstructura::LadoContramaneta},
    {dpasmContramanetaCerco, &TEstructura::LadoCercoContramaneta},
    {dpasmMecanismoOscilo, &TEstructura::LadoMecanismoOscilo},
    {dpasmMecanismoOsciloIzq, &TEstructura::LadoMecanismoOscilo, nullptr, mxOsciloIzq},
    {dpasmMecanismoOsciloDer, &TEstructura::LadoMecanismoOscilo, nullptr, mxOsciloDer},
    {dpasmInversora, &TEstructura::LadoInversora},
};

// Narrows a side that already answered the mechanism question, by the sash's kind and opening, the
// leaf, or the place of the side.
bool cumpleExtra(const TEstructuraElemento& el, int Z, int S, TMecanismoExtra Extra)
{
    // Gives dehoUnknow for other kinds, so the left and right cases below need no kind test of
    // their own.
    const TDatosEstructura_HojaOscilo osc = el.Tipo == deetHojaOscilo ? el.Info.HojaOsc_Apertura : dehoUnknow;
    switch (Extra) {
    case mxNada: return true;
    case mxAbi12Hojas:
        // Relies on the enum listing the openings of one and two leaves consecutively, from
        // deha1HojaIntIzq to deha2HojasExt1. The next case needs the same of three and four
        // leaves; an opening inserted between the bounds changes the answers.
        return el.Tipo == deetHojaAbisagrada && el.Info.HojaAbi_Apertura >= deha1HojaIntIzq &&
               el.Info.HojaAbi_Apertura <= deha2HojasExt1;
    case mxAbiMasDe2Hojas:
        return el.Tipo == deetHojaAbisagrada && el.Info.HojaAbi_Apertura >= deha3HojasInt3 &&
               el.Info.HojaAbi_Apertura <= deha4HojasExt2;
    case mxOsciloPrimaria: return el.Tipo == deetHojaOscilo && esHojaDe(el, Z, hjPrimaria);
    case mxOsciloSecundaria: return el.Tipo == deetHojaOscilo && esHojaDe(el, Z, hjSecundaria);
    case mxVaiven: return el.Tipo == deetHojaVaiven;
    case mxPlegable: return el.Tipo == deetHojaPlegable;
    case mxContorno: return Datos_Estructura::ZonaLadoEsContorno(Z, S, el.ZonasCount, el.ZonasHor);
    case mxCentral: return Datos_Estructura::ZonaLadoEsSeparador(Z, S, el.ZonasCount, el.ZonasHor);
    // With two leaves only the primary one counts, as in kHojas: zone 0 is primary in deho2Hojas1
    // and gives left, zone 1 is primary in deho2Hojas2 and gives right. The secondary leaf
    // satisfies neither case.
    case mxOsciloIzq: return osc == deho1HojaIzq || (osc == deho2Hojas1 && Z == 0);
    case mxOsciloDer: return osc == deho1HojaDer || (osc == deho2Hojas2 && Z == 1);
    }
    return false;
}

bool cumpleMecanismo(const TEstructura& Est, std::span<const TMecanismoFila> Tabla, int Valor, int E, int Z, int S)
{
    const TMecanismoFila* f = filaDe(Tabla, Valor);
    if (!f)
        return true;
    // The extra condition reads the element, so an element not in use fails here even if the row
    // asks nothing extra.
    const TEstructuraElemento* el = Est.Elementos().EnUso(E);
    if (!el)
        return false;
    // Either question is enough; the second is only called when the row has one and the first said
    // no.
    const bool lado = (Est.*(f->Pregunta))(E, Z, S) || (f->Pregunta2 && (Est.*(f->Pregunta2))(E, Z, S));
    return lado && cumpleExtra(*el, Z, S, f->Extra);
}

// ---- Options ----

// The option values each condition value allows, as bits; a value past the
// table holds.
bool cumpleOpcion(std::span<const std::uint32_t> Permitidos, int Valor, int Opcion)
{
    // Negative values hold as well, and the range test must come first because Valor is the index.
    // Opcion has to lie in 0..31: beyond that bit gives 0 and even an entry of kTodos fails.
    return Valor < 0 || Valor >= int(Permitidos.size()) || (Permitidos[size_t(Valor)] & bit(Opcion)) != 0;
}

constexpr std::uint32_t kTodos = 0xFFFFFFFF;
// Indexed by the condition value: 0 allows nothing, 1 anything, 2 and 3 one option each. With
// SiTipoCierre at 3 only dece_SinCerradura passes.
constexpr std::uint32_t kOpcTipoCierre[] = {0, kTodos, bit(dece_ConCerradura), bit(dece_SinCerradura)};
constexpr std::uint32_t kOpcCalidad[] = {0, kTodos, bit(deca_Normal), bit(deca_Alta)};
constexpr std::uint32_t kOpcSellado[] = {0, kTodos, bit(desGoma), bit(desSilicona)};
constexpr std::uint32_t kOpcJuntaCentral[] = {0, kTodos, bit(dejcConAngulo), bit(dejcSinAngulo)};
// The fifth entry accepts either of the two options, where the two before it accept one each.
constexpr std::uint32_t kOpcCanal16[] = {0, kTodos, bit(dec16_IncluirDeAtornillar), bit(dec16_IncluirDePletina),
                                         bits(dec16_IncluirDeAtornillar, dec16_IncluirDePletina)};
// The order is reversed on purpose: value 2 asks for the option on, bit 1, and value 3 for it off,
// bit 0.
constexpr std::uint32_t kOpcMicroventilacion[] = {0, kTodos, bit(1), bit(0)}; // the option as 1 / 0
// The tables are read by position, so renumbering an enum would silently pair conditions with the
// wrong options. Each assertion pins the last value of a condition, including both the profile and
// the accessory enum where they share a table.
static_assert(int(dppstSinCerradura) == 3 && int(dpastSinCerradura) == 3 && int(dpascAmbos) == 4 &&
              int(dpasvSinMicroventilacion) == 3 && int(dppsdAlta) == 3 && int(dpasdAlta) == 3 &&
              int(dpassSelladoSilicona) == 3 && int(dpasjSinAngulo) == 3);

// ---- Cuts ----

enum TClaseCorte : std::uint8_t { ccRecto, ccInglete, ccOtro };

// Reduces a cut to the three classes that kCortes combines. Any cut not listed, dpcUnknow among
// them, is ccOtro.
TClaseCorte claseCorte(TDatosPerfil_Corte c)
{
    switch (c) {
    case dpc0: case dpc90: case dpc9090: return ccRecto;
    case dpc45: case dpc135: return ccInglete;
    default: return ccOtro;
    }
}

// The (start, end) cut classes each value allows, as bits start * 3 + end.
constexpr int cc(TClaseCorte a, TClaseCorte b) { return int(a) * 3 + int(b); }
// With straight 0 and mitre 1, the pairs number 0 for both straight, 4 for both mitred, and 3 and
// 1 for one of each. The last entry is therefore 8 + 2 = 10 and accepts the mixed pair in either
// order. A pair containing ccOtro is allowed by kTodos alone.
constexpr std::uint32_t kCortes[] = {
    0, kTodos, bit(cc(ccRecto, ccRecto)), bit(cc(ccInglete, ccInglete)),
    bit(cc(ccInglete, ccRecto)) | bit(cc(ccRecto, ccInglete))};
static_assert(int(dppsc4590) == 4);

// Must name the same cuts that claseCorte puts in ccRecto, or the pairing queries and the cut
// conditions would disagree on what is straight.
bool esRecto(TDatosPerfil_Corte c) { return c == dpc0 || c == dpc90 || c == dpc9090; }

// The facts of side S of zone Z of element el (E).
std::uint16_t hechosLado(const TEstructura& Est, const TEstructuraElemento& el, int E, int Z, int S)
{
    std::uint16_t h = 0;
    auto en = [S](std::initializer_list<int> l) {
        for (int v : l)
            if (v == S)
                return true;
        return false;
    };
    // Sides run to 14, not just the four main ones: 9 and 10 count as top like 2, 13 and 14 as
    // bottom like 4, 7 and 8 as left, 11 and 12 as right. Sides 5 and 6 are only vertical and
    // horizontal. Side 9 thus gets fHorizontal and fSuperior.
    if (en({2, 4, 6, 9, 10, 13, 14})) h |= fHorizontal;
    if (en({1, 3, 5, 7, 8, 11, 12})) h |= fVertical;
    if (en({2, 9, 10})) h |= fSuperior;
    if (en({4, 13, 14})) h |= fInferior;
    if (en({1, 7, 8})) h |= fIzquierdo;
    if (en({3, 11, 12})) h |= fDerecho;
    // Tests the main sides alone; 9 to 12 get the top or right fact but not this one.
    if (S == 2 || S == 3) h |= fLado23;
    if (Datos_Estructura::ZonaLadoEsContorno(Z, S, el.ZonasCount, el.ZonasHor)) h |= fContorno;
    if (Datos_Estructura::ZonaLadoEsSeparador(Z, S, el.ZonasCount, el.ZonasHor)) h |= fCentral;
    // These four facts are asked of the structure itself, the rest come from the side number and
    // the zone layout. All are worked out whether or not the row needs them.
    if (Est.LadoConCierre(E, Z, S)) h |= fConCierre;
    if (Est.LadoInversora(E, Z, S)) h |= fInversora;
    if (Est.LadoManeta(E, Z, S)) h |= fManeta;
    if (Est.LadoCentralCorredera(E, Z, S)) h |= fCentralCorredera;
    return h;
}

bool cumpleLado(const TEstructura& Est, std::span<const TLadoFila> Tabla, int Valor, const TEstructuraElemento& el,
                int E, int Z, int S)
{
    const TLadoFila* f = filaDe(Tabla, Valor);
    // Returning before hechosLado spares the structure queries when the side does not matter.
    if (!f)
        return true;
    const std::uint16_t h = hechosLado(Est, el, E, Z, S);
    return cumpleTermino(f->A, h) || cumpleTermino(f->B, h);
}

} // namespace

// ---- Profile uses ----

bool TEstructura::ValidaPerfilUtilizacion(int E, int Z, int S, TDatosPerfil_Utilizacion_SiApertura SiApertura,
                                          TDatosPerfil_Utilizacion_SiLado SiLado) const
{
    // Unknown values fail outright here. They have no row, so without this test the lookups below
    // would let them hold.
    const TEstructuraElemento* el = FElementos.Items(E);
    if (!el || SiApertura == dpusaUnknow || SiLado == dpuslUnknow)
        return false;
    // The row type is spelled out because a plain array does not let the template deduce the
    // span's element type. A missing row skips the opening test.
    if (const TAperturaFila* f = filaDe<TAperturaFila>(kAperturasUtilizacion, SiApertura); f && !cumpleApertura(*f, *el))
        return false;
    return cumpleLado(*this, kLadosUtilizacion, SiLado, *el, E, Z, S);
}

// Collects the opening values and the side values that hold for a side. Each list is tested with
// the other condition at its indifferent value, and since ValidaPerfilUtilizacion simply requires
// both, any opening from one set combined with any side from the other is valid too.
void TEstructura::ValidasPerfilUtilizacionGet(int E, int Z, int S, TDatosPerfil_Utilizacion_SiAperturas& SiAperturas,
                                              TDatosPerfil_Utilizacion_SiLados& SiLados) const
{
    // Cleared first, so nothing survives from an earlier call. If the element is missing both sets
    // stay empty; if it exists, each holds at least the indifferent value.
    SiAperturas.Clear();
    SiLados.Clear();
    // Both loops run between named first and last enumerators. A value appended after the last one
    // is not offered until the bound is moved.
    for (int v = dpusaIndiferente; v <= dpusaHojaAbiVaiven; ++v)
        if (ValidaPerfilUtilizacion(E, Z, S, TDatosPerfil_Utilizacion_SiApertura(v), dpuslIndiferente))
            SiAperturas.Include(TDatosPerfil_Utilizacion_SiApertura(v));
    for (int v = dpuslIndiferente; v <= dpuslExceptoCentralSinCierre; ++v)
        if (ValidaPerfilUtilizacion(E, Z, S, dpusaIndiferente, TDatosPerfil_Utilizacion_SiLado(v)))
            SiLados.Include(TDatosPerfil_Utilizacion_SiLado(v));
}

// ---- Pairing queries ----

namespace {

// False for an element that is not in use, so callers need no check of their own before asking.
bool esTipo(const TEstructura& Est, int E, std::initializer_list<TDatosEstructura_ElementoTipo> Tipos)
{
    const TEstructuraElemento* el = Est.Elementos().EnUso(E);
    if (!el)
        return false;
    for (TDatosEstructura_ElementoTipo t : Tipos)
        if (el->Tipo == t)
            return true;
    return false;
}

bool esHoja(const TEstructura& Est, int E)
{
    const TEstructuraElemento* el = Est.Elementos().EnUso(E);
    return el && esHojaTipo(el->Tipo);
}

// Whether at least one neighbour of the side satisfies Que. The search stops at the first that
// does, and a side without neighbours gives false.
template <class Cumple>
bool algunVecino(const TEstructura& Est, int E, int Z, int S, Cumple&& Que)
{
    TEstructuraEZSNs v;
    Est.VecinosLado(E, Z, S, true, false, v);
    for (const TEstructuraEZSN& w : v)
        if (Que(w))
            return true;
    return false;
}

// The && matters: w is only meaningful, and Que only called, when a neighbour was found.
template <class Cumple>
bool exteriorEs(const TEstructura& Est, int E, int Z, int S, Cumple&& Que)
{
    TEstructuraEZSN w;
    return Est.VecinoExterior(E, Z, S, true, w) && Que(w);
}

const std::initializer_list<TDatosEstructura_ElementoTipo> kCercoODivisor = {deetModulosDivisor, deetCerco,
                                                                             deetDivisor};
// The filling counts as well as the bead, so a side next to glass or a panel with no bead between
// still pairs.
const std::initializer_list<TDatosEstructura_ElementoTipo> kJunquilloORelleno = {deetJunquillo, deetVidrio,
                                                                                 deetPanel, deetVidrioFrailero};

// The side's primary profile has a straight (Recto) or a dpc45 cut at either end.
bool corteLado(const TEstructuraPerfiles1& P, const TEstructuraEZSN& w, bool Recto)
{
    // One end is enough, so a side cut straight at one end and dpc45 at the other satisfies both
    // variants. dpc135 is not accepted here, although claseCorte counts it as a mitre.
    auto vale = [Recto](TDatosPerfil_Corte c) { return Recto ? esRecto(c) : c == dpc45; };
    return vale(P.GetEtoCorteI(w.E, w.Z, w.S)) || vale(P.GetEtoCorteD(w.E, w.Z, w.S));
}

} // namespace

// Asks only that E is in use and that its outer neighbour is a subframe; the kind of E is not
// tested.
bool TEstructura::EsCercoConPrecerco(int E, int Z, int S) const
{
    return FElementos.EnUso(E) &&
           exteriorEs(*this, E, Z, S, [this](const TEstructuraEZSN& w) { return esTipo(*this, w.E, {deetModulosPrecerco}); });
}

// One matching neighbour suffices, so a side that borders both a filling and a sash satisfies this
// and EsCercoODivisorConHoja together.
bool TEstructura::EsCercoODivisorConJunquillo(int E, int Z, int S) const
{
    return esTipo(*this, E, kCercoODivisor) &&
           algunVecino(*this, E, Z, S, [this](const TEstructuraEZSN& w) { return esTipo(*this, w.E, kJunquilloORelleno); });
}

bool TEstructura::EsCercoODivisorConHoja(int E, int Z, int S) const
{
    return esTipo(*this, E, kCercoODivisor) &&
           algunVecino(*this, E, Z, S, [this](const TEstructuraEZSN& w) { return esHoja(*this, w.E); });
}

// Looks outwards at a single neighbour, where the frame's queries search all the neighbours of the
// side.
bool TEstructura::EsHojaConCercoODivisor(int E, int Z, int S) const
{
    return esHoja(*this, E) &&
           exteriorEs(*this, E, Z, S, [this](const TEstructuraEZSN& w) { return esTipo(*this, w.E, kCercoODivisor); });
}

bool TEstructura::EsHojaConJunquillo(int E, int Z, int S) const
{
    return esHoja(*this, E) &&
           algunVecino(*this, E, Z, S, [this](const TEstructuraEZSN& w) { return esTipo(*this, w.E, kJunquilloORelleno); });
}

// The cut examined is the sash's, read at the neighbour's own zone and side, not the frame's.
// EsHojaConCercoRecto looks from the other end and reads the frame's cut.
bool TEstructura::EsCercoConHojaRecta(int E, int Z, int S) const
{
    return esTipo(*this, E, {deetCerco}) && algunVecino(*this, E, Z, S, [this](const TEstructuraEZSN& w) {
               return esHoja(*this, w.E) && corteLado(FPerfiles1, w, true);
           });
}

bool TEstructura::EsCercoConHojaInglete(int E, int Z, int S) const
{
    return esTipo(*this, E, {deetCerco}) && algunVecino(*this, E, Z, S, [this](const TEstructuraEZSN& w) {
               return esHoja(*this, w.E) && corteLado(FPerfiles1, w, false);
           });
}

namespace {

// The sash's side of the pairing: finds the frame it meets and tests that frame's cut.
bool hojaConCerco(const TEstructura& Est, int E, int Z, int S, bool Recto)
{
    const TEstructuraElemento* el = Est.Elementos().EnUso(E);
    if (!el || !esHojaTipo(el->Tipo))
        return false;
    TEstructuraEZSN w;
    // A side between two zones does not lie along the frame but runs into it, so the frame is
    // looked for at the side's start. A contour side takes its outer neighbour.
    const bool hay = Datos_Estructura::ZonaLadoEsSeparador(Z, S, el->ZonasCount, el->ZonasHor)
                         ? Est.VecinoExtremo(E, Z, S, true, w)
                         : Est.VecinoExterior(E, Z, S, true, w);
    return hay && esTipo(Est, w.E, {deetCerco}) && corteLado(Est.Perfiles1(), w, Recto);
}

} // namespace

bool TEstructura::EsHojaConCercoRecto(int E, int Z, int S) const { return hojaConCerco(*this, E, Z, S, true); }
bool TEstructura::EsHojaConCercoInglete(int E, int Z, int S) const { return hojaConCerco(*this, E, Z, S, false); }

// Despite the name a deetDivisor around the bead counts too, as a pane may be bordered by
// divisors.
bool TEstructura::EsJunquilloConCerco(int E, int Z, int S) const
{
    return esTipo(*this, E, {deetJunquillo}) &&
           exteriorEs(*this, E, Z, S, [this](const TEstructuraEZSN& w) { return esTipo(*this, w.E, {deetCerco, deetDivisor}); });
}

bool TEstructura::EsJunquilloConHoja(int E, int Z, int S) const
{
    return esTipo(*this, E, {deetJunquillo}) &&
           exteriorEs(*this, E, Z, S, [this](const TEstructuraEZSN& w) { return esHoja(*this, w.E); });
}

// Only a deetCerco neighbour counts, and any one along the side is enough.
bool TEstructura::EsDivisorConCerco(int E, int Z, int S) const
{
    return esTipo(*this, E, {deetDivisor}) &&
           algunVecino(*this, E, Z, S, [this](const TEstructuraEZSN& w) { return esTipo(*this, w.E, {deetCerco}); });
}

// ---- Unit counts ----

namespace {

// Counts the two ends of the side separately, so the result is 0, 1 or 2. Similar counts a dpc0
// end only when it meets an element of the same kind as E.
int unidadesCorte90(const TEstructura& Est, int E, int Z, int S, bool Similar)
{
    const TEstructuraElemento* el = Est.Elementos().EnUso(E);
    if (!el)
        return 0;
    // Anterior selects the start of the side, paired with CorteI; false is the end, paired with
    // CorteD.
    auto extremo = [&](TDatosPerfil_Corte c, bool Anterior) {
        // A dpc0 end is judged by what it runs into: without a neighbour there, or with one of a
        // kind outside the list, it counts nothing.
        if (c == dpc0) {
            TEstructuraEZSN w;
            if (!Est.VecinoExtremo(E, Z, S, Anterior, w))
                return 0;
            // Dereferenced directly, so it depends on VecinoExtremo naming an existing element
            // whenever it returns true.
            const TDatosEstructura_ElementoTipo t = Est.Elementos().Items(w.E)->Tipo;
            // A range over the enum again: kinds placed between deetGuia and deetJunquillo count
            // without being named.
            const bool cuenta = (t >= deetGuia && t <= deetJunquillo) || t == deetAcople;
            return cuenta && (!Similar || t == el->Tipo) ? 1 : 0;
        }
        // A dpc90 end meets another side of the same element, so the shape decides and Similar
        // plays no part. A start at dpc90 with a previous side plus an end at dpc0 against a
        // counted kind gives 2.
        if (c == dpc90)
            return (Anterior ? Datos_Estructura::FormaTieneLadoAnterior(el->Forma, S)
                             : Datos_Estructura::FormaTieneLadoSiguiente(el->Forma, S))
                       ? 1
                       : 0;
        // Other cuts count nothing; that includes dpc9090, although it is straight for claseCorte.
        return 0;
    };
    return extremo(Est.Perfiles1().GetEtoCorteI(E, Z, S), true) +
           extremo(Est.Perfiles1().GetEtoCorteD(E, Z, S), false);
}

} // namespace

int TEstructura::UnidadesCorte90Perfil(int E, int Z, int S) const { return unidadesCorte90(*this, E, Z, S, false); }
int TEstructura::UnidadesCorte90PerfilSimilar(int E, int Z, int S) const
{
    return unidadesCorte90(*this, E, Z, S, true);
}

// Looks at the start cut only, so that a corner shared by two sides is counted once. Summed over a
// four-sided frame mitred at its corners this gives 4, not 8.
int TEstructura::UnidadesCorte45Comun(int E, int Z, int S) const
{
    return FElementos.EnUso(E) && FPerfiles1.GetEtoCorteI(E, Z, S) == dpc45 ? 1 : 0;
}

// Counts the joints between leaves of the sashes along the side: a sash of n zones has n - 1, so
// one of three leaves adds 2.
int TEstructura::UnidadesUnionHojas(int E, int Z, int S) const
{
    if (!FElementos.EnUso(E))
        return 0;
    TEstructuraEZSNs v;
    VecinosLado(E, Z, S, true, false, v);
    int r = 0;
    int anterior = -1;
    for (const TEstructuraEZSN& w : v) {
        const TEstructuraElemento* h = FElementos.EnUso(w.E);
        // A sash can appear once per zone in the list and must be counted once. Only the preceding
        // entry is compared, so this relies on its entries being adjacent: elements 5, 5, 8 with
        // three and two zones give 2 + 1 = 3.
        if (h && esHojaTipo(h->Tipo) && w.E != anterior)
            r += h->ZonasCount - 1;
        anterior = w.E;
    }
    return r;
}

// ---- Related profiles and accessories ----

bool TEstructura::ValidoPerfilPerfil(int E, int Z, int S, TDatosPerfilPerfil_SiEmparejado SiEmparejado,
                                     TDatosPerfilPerfil_SiMecanismo SiMecanismo, TDatosPerfilPerfil_SiApertura SiApertura,
                                     TDatosPerfilPerfil_SiLado SiLado, TDatosPerfilPerfil_SiTipoCierre SiTipoCierre,
                                     TDatosPerfilPerfil_SiCalidad SiCalidad, TDatosPerfilPerfil_SiCorte SiCorte) const
{
    const TEstructuraElemento* el = FElementos.Items(E);
    // The zeros are rejected together here because the table routines do not all do it: a 0
    // without a row would hold. HayAlgo also requires that the side carries something before its
    // cuts are read.
    if (!el || SiEmparejado == 0 || SiMecanismo == 0 || SiApertura == 0 || SiLado == 0 || SiTipoCierre == 0 ||
        SiCalidad == 0 || SiCorte == 0 || !FPerfiles1.HayAlgo(E, Z, S))
        return false;
    // A number from 0 to 8 that stands for the pair of cut classes, used as a bit position in
    // kCortes.
    const int corte = cc(claseCorte(FPerfiles1.GetEtoCorteI(E, Z, S)), claseCorte(FPerfiles1.GetEtoCorteD(E, Z, S)));
    // All conditions must hold. The last one tests the size before indexing, so a cut value past
    // the table holds like any other value without a row.
    return cumpleEmparejado(*this, kEmparejadosPerfil, SiEmparejado, E, Z, S) &&
           cumpleMecanismo(*this, kMecanismosPerfil, SiMecanismo, E, Z, S) &&
           cumpleAperturaRegla(*el, Z, false, SiApertura) && cumpleLado(*this, kLadosRegla, SiLado, *el, E, Z, S) &&
           cumpleOpcion(kOpcTipoCierre, SiTipoCierre, FTipoCierre) && cumpleOpcion(kOpcCalidad, SiCalidad, FCalidad) &&
           (SiCorte >= int(std::size(kCortes)) || (kCortes[size_t(SiCorte)] & bit(corte)) != 0);
}

bool TEstructura::ValidoPerfilAccesorio(int E, int Z, int S, TDatosPerfilAccesorio_SiEmparejado SiEmparejado,
                                        TDatosPerfilAccesorio_SiMecanismo SiMecanismo,
                                        TDatosPerfilAccesorio_SiApertura SiApertura, TDatosPerfilAccesorio_SiLado SiLado,
                                        TDatosPerfilAccesorio_SiXUnidades SiXUnidades,
                                        TDatosPerfilAccesorio_SiCanal16 SiCanal16,
                                        TDatosPerfilAccesorio_SiTipoCierre SiTipoCierre,
                                        TDatosPerfilAccesorio_SiSellado SiSellado,
                                        TDatosPerfilAccesorio_SiJuntaCentral SiJuntaCentral,
                                        TDatosPerfilAccesorio_SiCalidad SiCalidad,
                                        TDatosPerfilAccesorio_SiMicroventilacion SiMicroventilacion,
                                        int& XUnidades) const
{
    // Set before any return, so the caller gets a defined number even on failure. It is only
    // meaningful when the function returns true, since a later condition can still fail after a
    // count was stored.
    XUnidades = 1;
    const TEstructuraElemento* el = FElementos.Items(E);
    if (!el || SiEmparejado == 0 || SiMecanismo == 0 || SiApertura == 0 || SiLado == 0 || SiXUnidades == 0 ||
        SiCanal16 == 0 || SiTipoCierre == 0 || SiSellado == 0 || SiJuntaCentral == 0 || SiCalidad == 0 ||
        SiMicroventilacion == 0 || !FPerfiles1.HayAlgo(E, Z, S))
        return false;
    if (!cumpleEmparejado(*this, kEmparejadosAccesorio, SiEmparejado, E, Z, S) ||
        !cumpleMecanismo(*this, kMecanismosAccesorio, SiMecanismo, E, Z, S) ||
        !cumpleAperturaRegla(*el, Z, true, SiApertura) || !cumpleLado(*this, kLadosRegla, SiLado, *el, E, Z, S))
        return false;
    // The unit counts, by SiXUnidades value; their condition holds above 0.
    static constexpr struct {
        int Valor;
        int (TEstructura::*Cuenta)(int, int, int) const;
    } kXUnidades[] = {
        {dpasxCadaCorte90Perfil, &TEstructura::UnidadesCorte90Perfil},
        {dpasxCadaCorte90PerfilSimilar, &TEstructura::UnidadesCorte90PerfilSimilar},
        {dpasxCadaCorte45Comun, &TEstructura::UnidadesCorte45Comun},
        {dpasxCadaUnionHojas, &TEstructura::UnidadesUnionHojas},
    };
    // A SiXUnidades value that is not listed leaves the single unit set at the start.
    for (const auto& f : kXUnidades)
        if (f.Valor == SiXUnidades) {
            // The count is both the quantity and a condition: with no such cut or joint on the
            // side the accessory does not apply, and XUnidades is left at the count found.
            XUnidades = (this->*f.Cuenta)(E, Z, S);
            if (XUnidades <= 0)
                return false;
        }
    // These compare the rule with the options of the whole structure, so their answers do not
    // depend on the element, zone or side.
    return cumpleOpcion(kOpcCanal16, SiCanal16, FCanal16) && cumpleOpcion(kOpcTipoCierre, SiTipoCierre, FTipoCierre) &&
           cumpleOpcion(kOpcSellado, SiSellado, FSellado) && cumpleOpcion(kOpcJuntaCentral, SiJuntaCentral, FJuntaCentral) &&
           cumpleOpcion(kOpcCalidad, SiCalidad, FCalidad) &&
           cumpleOpcion(kOpcMicroventilacion, SiMicroventilacion, FMicroventilacion ? 1 : 0);
}

} // namespace talvex
