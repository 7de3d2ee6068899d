/*
 * Keeps the four cut lists in order and merges equal lines as they are added. Add looks for the
 * identity of the line it is given: a match only gains quantity, otherwise the line gets its
 * description and goes in at its sorted place. Profiles, panels and boxes share one routine,
 * driven by a key function that serves as both order and identity; accessories have their own,
 * since code alone sorts them. The IndexOfOldPresup searches match on fewer fields than IndexOf
 * and choose among several lines by quantity and costing state.
 */
#include "structure/Estructura_Despiece.h"

#include "structure/Estructura_Contenidos.h"

#include <tuple>

namespace talvex {

using namespace Datos;

namespace {

// Strings order by their UTF-16 code units, as QString's operator< does.
auto clavePerfil(const TEstructuraDesPerfil& l)
{
    // Fields compare from left to right, and the tuple is both the sort order and the identity of
    // a line: adding a field splits lines that merged before, and moving one re-sorts the list. It
    // holds references into l and must not outlive it.
    return std::tie(l.Codigo, l.CorteI, l.CorteD, l.TipoAcabado, l.Medida, l.EsPrecerco);
}

// The bar code and its four measures are part of the identity, so the same glass with other bars
// is a line of its own. The type leads, which keeps lines of one type together.
auto clavePanel(const TEstructuraDesPanel& l)
{
    return std::tie(l.DesPanelTipo, l.PanelCodigo, l.PanelAncho, l.PanelAlto, l.BarroCodigo, l.BarroHor, l.BarroVer,
                    l.BarroMilim, l.BarroCruces);
}

// Both the box size and the hole size count, so equal boxes for different holes stay apart.
auto claveCajon(const TEstructuraDesCajon& l)
{
    return std::tie(l.Codigo, l.Ancho, l.Alto, l.HueAncho, l.HueAlto);
}

// Where a new line goes: before the first line whose key is greater.
template <class Linea, class Clave>
int posicionDeLinea(const std::vector<Linea>& items, const Linea& nueva, Clave clave)
{
    // Lines with an equal key are passed over, so the new one lands behind them. With codes A, B,
    // B, D a new B or C goes to index 3, and an E to 4.
    int i = 0;
    while (i < int(items.size()) && !(clave(nueva) < clave(items[size_t(i)])))
        ++i;
    return i;
}

// A line whose key comes after the last line's is new and goes last: the
// lines are kept in key order, one per key (for accessories, in code order).
// A stored list is read back in that order, each line found so at once.
template <class Linea, class Clave>
bool vaAlFinal(const std::vector<Linea>& items, const Linea& nueva, Clave clave)
{
    // The empty test must come first, because back() needs an element. An equal key gives false
    // and so leads to the search for a line to merge with.
    return items.empty() || clave(items.back()) < clave(nueva);
}

// Looks through the lines from the start without relying on their order; -1 means none matches.
template <class Linea, class Clave>
int indiceDeLinea(const std::vector<Linea>& items, const Linea& buscada, Clave clave)
{
    for (int i = 0; i < int(items.size()); ++i)
        if (clave(items[size_t(i)]) == clave(buscada))
            return i;
    return -1;
}

// Adds Linea to Items kept in Clave order, one line per key: a line of a key
// already there adds its quantity to that line; a new one is described by
// Describe and inserted at its place.  The line's index.
template <class Linea, class Clave, class Describe>
int anyadeOrdenada(std::vector<Linea>& items, Linea nueva, Clave clave, Describe describe)
{
    int at = int(items.size());
    if (!vaAlFinal(items, nueva, clave)) {
        if (const int i = indiceDeLinea(items, nueva, clave); i >= 0) {
            // The stored line keeps its description and costing figures, and those of nueva are
            // dropped: 2 pieces plus 3 make 5 at the same index.
            items[size_t(i)].Cantidad += nueva.Cantidad;
            return i;
        }
        at = posicionDeLinea(items, nueva, clave);
    }
    // Done only for a line that is really inserted, and before it is moved into the list.
    describe(nueva);
    // Shifts the later lines, so indexes and pointers to them taken earlier no longer hold.
    items.insert(items.begin() + at, std::move(nueva));
    return at;
}

// The first candidate with the quantity that is marked, else the last
// candidate with the quantity, else the last candidate, else -1.
template <class Linea, class EsCandidata, class Cantidad, class Marcada>
int indiceOldPresup(const std::vector<Linea>& items, EsCandidata esCandidata, Cantidad cantidadIgual,
                    Marcada marcada)
{
    // Take candidates at 1 and 3 with the quantity and one at 5 without it. If only 1 is marked
    // the result is 1; if only 3 is marked, or neither, it is 3. If no candidate had the quantity
    // it would be 5, marked or not.
    int ultima = -1, ultimaConCantidad = -1;
    for (int i = 0; i < int(items.size()); ++i) {
        const Linea& l = items[size_t(i)];
        if (!esCandidata(l))
            continue;
        ultima = i;
        if (cantidadIgual(l)) {
            if (marcada(l))
                return i;
            ultimaConCantidad = i;
        }
    }
    return ultimaConCantidad >= 0 ? ultimaConCantidad : ultima;
}

// The regrouping and supplier figures every line kind carries.
template <class Linea> void limpiaProveedor(Linea& l)
{
    l.Presup_Reagrupa.clear();
    l.Presup_Proveedor.clear();
    l.Presup_ProvCoste = l.Presup_ProvDto1 = l.Presup_ProvDto2 = 0;
}

// Fits profiles and accessories only: panels name their finish fields differently and boxes have
// none.
template <class Linea> void limpiaAcabadoYProveedor(Linea& l)
{
    l.Presup_Acabado.clear();
    l.Presup_Subacabado.clear();
    limpiaProveedor(l);
}

// Cantidad and the costing figures stay at their defaults, which suits both uses: the line to look
// for in IndexOf and the start of a new line in Add.
TEstructuraDesPanel lineaPanel(TDatosEstructura_DesPanelTipo DesPanelTipo, const QString& PanelCodigo, int PanelAncho,
                               int PanelAlto, const QString& BarroCodigo, int BarroHor, int BarroVer, int BarroMilim,
                               int BarroCruces)
{
    TEstructuraDesPanel l;
    l.DesPanelTipo = DesPanelTipo;
    l.PanelCodigo = PanelCodigo;
    l.PanelAncho = PanelAncho;
    l.PanelAlto = PanelAlto;
    l.BarroCodigo = BarroCodigo;
    l.BarroHor = BarroHor;
    l.BarroVer = BarroVer;
    l.BarroMilim = BarroMilim;
    l.BarroCruces = BarroCruces;
    return l;
}

TEstructuraDesPerfil lineaPerfil(const QString& Codigo, TDatosPerfil_Corte CorteI, TDatosPerfil_Corte CorteD,
                                 TDatosPerfil_TipoAcabado TipoAcabado, int Medida, bool EsPrecerco)
{
    TEstructuraDesPerfil l;
    l.Codigo = Codigo;
    // The cuts are part of the key and stored lines hold them folded, so a search with an unfolded
    // cut would miss its line.
    l.CorteI = Estructura::CorteRectoA0(CorteI);
    l.CorteD = Estructura::CorteRectoA0(CorteD);
    l.TipoAcabado = TipoAcabado;
    l.Medida = Medida;
    l.EsPrecerco = EsPrecerco;
    return l;
}

// Fills just the five key fields; IndexOf needs no more, and Add sets the rest.
TEstructuraDesCajon lineaCajon(const QString& Codigo, int Ancho, int Alto, int HueAncho, int HueAlto)
{
    TEstructuraDesCajon l;
    l.Codigo = Codigo;
    l.Ancho = Ancho;
    l.Alto = Alto;
    l.HueAncho = HueAncho;
    l.HueAlto = HueAlto;
    return l;
}

} // namespace

void TEstructuraDesPerfil::ClearPresup()
{
    limpiaAcabadoYProveedor(*this);
}

void TEstructuraDesAccesorio::ClearPresup()
{
    limpiaAcabadoYProveedor(*this);
}

void TEstructuraDesPanel::ClearPresup()
{
    // Starts from a blank line and brings back what must survive. A costing field added to the
    // struct is thus cleared without a change here, but a new identity field has to be listed or
    // it would be lost.
    TEstructuraDesPanel limpia;
    limpia.DesPanelTipo = DesPanelTipo;
    limpia.PanelCodigo = PanelCodigo;
    limpia.PanelAncho = PanelAncho;
    limpia.PanelAlto = PanelAlto;
    limpia.BarroCodigo = BarroCodigo;
    limpia.BarroHor = BarroHor;
    limpia.BarroVer = BarroVer;
    limpia.BarroMilim = BarroMilim;
    limpia.BarroCruces = BarroCruces;
    limpia.Cantidad = Cantidad;
    limpia.LoadedDescripcion = LoadedDescripcion;
    *this = std::move(limpia);
}

void TEstructuraDesCajon::ClearPresup()
{
    Presup_M2 = 0;
    limpiaProveedor(*this);
}

// ---- Profiles ----

int TEstructuraDesPerfiles::Add(const QString& Codigo, TDatosPerfil_Corte CorteI, TDatosPerfil_Corte CorteD,
                                TDatosPerfil_TipoAcabado TipoAcabado, int Medida, bool EsPrecerco, int Cantidad,
                                const QString& Presup_Acabado, const QString& Presup_Subacabado,
                                const QString& Presup_Reagrupa, const QString& Presup_Proveedor,
                                double Presup_ProvCoste, double Presup_ProvDto1, double Presup_ProvDto2,
                                bool Loadeds)
{
    // The costing figures passed in count only if the line turns out to be new; on a merge just
    // Cantidad is used.
    TEstructuraDesPerfil l = lineaPerfil(Codigo, CorteI, CorteD, TipoAcabado, Medida, EsPrecerco);
    l.Cantidad = Cantidad;
    l.Presup_Acabado = Presup_Acabado;
    l.Presup_Subacabado = Presup_Subacabado;
    l.Presup_Reagrupa = Presup_Reagrupa;
    l.Presup_Proveedor = Presup_Proveedor;
    l.Presup_ProvCoste = Presup_ProvCoste;
    l.Presup_ProvDto1 = Presup_ProvDto1;
    l.Presup_ProvDto2 = Presup_ProvDto2;
    return Add(std::move(l), Loadeds);
}

int TEstructuraDesPerfiles::Add(TEstructuraDesPerfil Linea, bool Loadeds)
{
    // A caller can pass a line of its own making with unfolded cuts. Folding must come before the
    // search, which compares them.
    Linea.CorteI = Estructura::CorteRectoA0(Linea.CorteI);
    Linea.CorteD = Estructura::CorteRectoA0(Linea.CorteD);
    return anyadeOrdenada(FItems, std::move(Linea), clavePerfil, [Loadeds](TEstructuraDesPerfil& l) {
        l.LoadedDescripcion = Estructura::Descripcion(datePerfil, l.Codigo, Loadeds);
    });
}

int TEstructuraDesPerfiles::IndexOf(const QString& Codigo, TDatosPerfil_Corte CorteI, TDatosPerfil_Corte CorteD,
                                    TDatosPerfil_TipoAcabado TipoAcabado, int Medida, bool EsPrecerco) const
{
    return indiceDeLinea(FItems, lineaPerfil(Codigo, CorteI, CorteD, TipoAcabado, Medida, EsPrecerco), clavePerfil);
}

// Ignores TipoAcabado, so lines that differ only in it are all candidates. Among those with the
// quantity, the first that has a Presup_Acabado wins.
int TEstructuraDesPerfiles::IndexOfOldPresup1(const QString& Codigo, TDatosPerfil_Corte CorteI,
                                              TDatosPerfil_Corte CorteD, int Medida, bool EsPrecerco,
                                              int Cantidad) const
{
    const TDatosPerfil_Corte ci = Estructura::CorteRectoA0(CorteI), cd = Estructura::CorteRectoA0(CorteD);
    return indiceOldPresup(
        FItems,
        [&](const TEstructuraDesPerfil& l) {
            return l.Codigo == Codigo && l.CorteI == ci && l.CorteD == cd && l.Medida == Medida &&
                   l.EsPrecerco == EsPrecerco;
        },
        [&](const TEstructuraDesPerfil& l) { return l.Cantidad == Cantidad; },
        [](const TEstructuraDesPerfil& l) { return !l.Presup_Acabado.isEmpty(); });
}

// Looser than IndexOfOldPresup1: EsPrecerco is ignored as well, so a precerco line can match.
int TEstructuraDesPerfiles::IndexOfOldPresup2(const QString& Codigo, TDatosPerfil_Corte CorteI,
                                              TDatosPerfil_Corte CorteD, int Medida, int Cantidad) const
{
    const TDatosPerfil_Corte ci = Estructura::CorteRectoA0(CorteI), cd = Estructura::CorteRectoA0(CorteD);
    return indiceOldPresup(
        FItems,
        [&](const TEstructuraDesPerfil& l) {
            return l.Codigo == Codigo && l.CorteI == ci && l.CorteD == cd && l.Medida == Medida;
        },
        [&](const TEstructuraDesPerfil& l) { return l.Cantidad == Cantidad; },
        [](const TEstructuraDesPerfil& l) { return !l.Presup_Acabado.isEmpty(); });
}

// ---- Accessories ----

int TEstructuraDesAccesorios::Add(const QString& Codigo, bool EsPrecerco, bool EsMicroventilacion, double Unidades,
                                  const QString& Presup_Acabado, const QString& Presup_Subacabado,
                                  const QString& Presup_Reagrupa, const QString& Presup_Proveedor,
                                  double Presup_ProvCoste, double Presup_ProvDto1, double Presup_ProvDto2,
                                  bool Loadeds)
{
    TEstructuraDesAccesorio l;
    l.Codigo = Codigo;
    l.EsPrecerco = EsPrecerco;
    l.EsMicroventilacion = EsMicroventilacion;
    l.Unidades = Unidades;
    l.Presup_Acabado = Presup_Acabado;
    l.Presup_Subacabado = Presup_Subacabado;
    l.Presup_Reagrupa = Presup_Reagrupa;
    l.Presup_Proveedor = Presup_Proveedor;
    l.Presup_ProvCoste = Presup_ProvCoste;
    l.Presup_ProvDto1 = Presup_ProvDto1;
    l.Presup_ProvDto2 = Presup_ProvDto2;
    return Add(std::move(l), Loadeds);
}

int TEstructuraDesAccesorios::Add(TEstructuraDesAccesorio Linea, bool Loadeds)
{
    const auto claveCodigo = [](const TEstructuraDesAccesorio& l) -> const QString& { return l.Codigo; };
    int at = Count();
    // Order and identity differ here: code alone sorts, while code and both flags identify. A last
    // code below the new one still proves that there is no line to merge with.
    if (!vaAlFinal(FItems, Linea, claveCodigo)) {
        if (const int i = IndexOf(Linea.Codigo, Linea.EsPrecerco, Linea.EsMicroventilacion); i >= 0) {
            FItems[size_t(i)].Unidades += Linea.Unidades;
            return i;
        }
        // A known code with other flags goes behind the lines of that code: in A, B, C a second B
        // with EsPrecerco set goes to index 2.
        at = posicionDeLinea(FItems, Linea, claveCodigo);
    }
    Linea.LoadedDescripcion = Estructura::Descripcion(dateAccesorio, Linea.Codigo, Loadeds);
    FItems.insert(FItems.begin() + at, std::move(Linea));
    return at;
}

int TEstructuraDesAccesorios::IndexOf(const QString& Codigo, bool EsPrecerco, bool EsMicroventilacion) const
{
    for (int i = 0; i < Count(); ++i) {
        const TEstructuraDesAccesorio& l = FItems[size_t(i)];
        if (l.Codigo == Codigo && l.EsPrecerco == EsPrecerco && l.EsMicroventilacion == EsMicroventilacion)
            return i;
    }
    return -1;
}

// Both flags are ignored. Unidades is compared exactly, so a line whose value differs by a
// rounding step is returned only when no line has the very same value.
int TEstructuraDesAccesorios::IndexOfOldPresup(const QString& Codigo, double Unidades) const
{
    return indiceOldPresup(
        FItems, [&](const TEstructuraDesAccesorio& l) { return l.Codigo == Codigo; },
        [&](const TEstructuraDesAccesorio& l) { return l.Unidades == Unidades; },
        [](const TEstructuraDesAccesorio& l) { return !l.Presup_Acabado.isEmpty(); });
}

// ---- Glass and panels ----

int TEstructuraDesPaneles::Add(TEstructuraDesPanel Linea, bool Loadeds)
{
    // The type selects the kind of article whose description is fetched for the code.
    return anyadeOrdenada(FItems, std::move(Linea), clavePanel, [Loadeds](TEstructuraDesPanel& l) {
        l.LoadedDescripcion =
            Estructura::Descripcion(Estructura::DesPanelTipo_ATipoExtendido(l.DesPanelTipo), l.PanelCodigo, Loadeds);
    });
}

int TEstructuraDesPaneles::Add(TDatosEstructura_DesPanelTipo DesPanelTipo, const QString& PanelCodigo,
                               int PanelAncho, int PanelAlto, const QString& BarroCodigo, int BarroHor, int BarroVer,
                               int BarroMilim, int BarroCruces, int Cantidad, bool Loadeds)
{
    TEstructuraDesPanel l = lineaPanel(DesPanelTipo, PanelCodigo, PanelAncho, PanelAlto, BarroCodigo, BarroHor,
                                       BarroVer, BarroMilim, BarroCruces);
    l.Cantidad = Cantidad;
    return Add(std::move(l), Loadeds);
}

int TEstructuraDesPaneles::IndexOf(TDatosEstructura_DesPanelTipo DesPanelTipo, const QString& PanelCodigo,
                                   int PanelAncho, int PanelAlto, const QString& BarroCodigo, int BarroHor,
                                   int BarroVer, int BarroMilim, int BarroCruces) const
{
    return indiceDeLinea(FItems,
                         lineaPanel(DesPanelTipo, PanelCodigo, PanelAncho, PanelAlto, BarroCodigo, BarroHor, BarroVer,
                                    BarroMilim, BarroCruces),
                         clavePanel);
}

// BarroMilim is the one key field left out, so a line matches whatever its bar length. The marked
// lines are those with a Presup_Panel_M2 of 0 or less, whereas the profile searches mark those
// with a finish.
int TEstructuraDesPaneles::IndexOfOldPresup1(TDatosEstructura_DesPanelTipo DesPanelTipo, const QString& PanelCodigo,
                                             int PanelAncho, int PanelAlto, const QString& BarroCodigo,
                                             int BarroHor, int BarroVer, int BarroCruces, int Cantidad) const
{
    return indiceOldPresup(
        FItems,
        [&](const TEstructuraDesPanel& l) {
            return l.DesPanelTipo == DesPanelTipo && l.PanelCodigo == PanelCodigo && l.PanelAncho == PanelAncho &&
                   l.PanelAlto == PanelAlto && l.BarroCodigo == BarroCodigo && l.BarroHor == BarroHor &&
                   l.BarroVer == BarroVer && l.BarroCruces == BarroCruces;
        },
        [&](const TEstructuraDesPanel& l) { return l.Cantidad == Cantidad; },
        [](const TEstructuraDesPanel& l) { return l.Presup_Panel_M2 <= 0; });
}

// Only code and size have to agree. Type and bars are ignored, so a glass and a panel with the
// same code and size are both candidates.
int TEstructuraDesPaneles::IndexOfOldPresup2(const QString& PanelCodigo, int PanelAncho, int PanelAlto,
                                             int Cantidad) const
{
    return indiceOldPresup(
        FItems,
        [&](const TEstructuraDesPanel& l) {
            return l.PanelCodigo == PanelCodigo && l.PanelAncho == PanelAncho && l.PanelAlto == PanelAlto;
        },
        [&](const TEstructuraDesPanel& l) { return l.Cantidad == Cantidad; },
        [](const TEstructuraDesPanel& l) { return l.Presup_Panel_M2 <= 0; });
}

// ---- Boxes ----

int TEstructuraDesCajones::Add(const QString& Codigo, int Ancho, int Alto, int HueAncho, int HueAlto, int Cantidad,
                               double Presup_M2, const QString& Presup_Reagrupa, const QString& Presup_Proveedor,
                               double Presup_ProvCoste, double Presup_ProvDto1, double Presup_ProvDto2, bool Loadeds)
{
    TEstructuraDesCajon l = lineaCajon(Codigo, Ancho, Alto, HueAncho, HueAlto);
    l.Cantidad = Cantidad;
    l.Presup_M2 = Presup_M2;
    l.Presup_Reagrupa = Presup_Reagrupa;
    l.Presup_Proveedor = Presup_Proveedor;
    l.Presup_ProvCoste = Presup_ProvCoste;
    l.Presup_ProvDto1 = Presup_ProvDto1;
    l.Presup_ProvDto2 = Presup_ProvDto2;
    return Add(std::move(l), Loadeds);
}

// Uses the shared routine with the five-field box key; on a merge the stored line's Presup_M2
// stays, since it is the area of one box.
int TEstructuraDesCajones::Add(TEstructuraDesCajon Linea, bool Loadeds)
{
    return anyadeOrdenada(FItems, std::move(Linea), claveCajon, [Loadeds](TEstructuraDesCajon& l) {
        l.LoadedDescripcion = Estructura::Descripcion(dateCajon, l.Codigo, Loadeds);
    });
}

int TEstructuraDesCajones::IndexOf(const QString& Codigo, int Ancho, int Alto, int HueAncho, int HueAlto) const
{
    return indiceDeLinea(FItems, lineaCajon(Codigo, Ancho, Alto, HueAncho, HueAlto), claveCajon);
}

} // namespace talvex
