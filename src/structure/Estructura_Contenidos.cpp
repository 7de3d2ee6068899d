/*
 * Keeps the design contents of a structure in arrays sorted by E, then by Z and S where the kind
 * has them. Add finds or makes the record for a key, and Modifica fills it while keeping its key,
 * so the order holds. Where a side can take several items they are also numbered in N from 0
 * without gaps, which Add and Suprime keep up between them. Changing a record through Modifica
 * drops its calculated values. An insertion or removal shifts the indexes behind it, so an index
 * kept across one must be looked up again by key.
 */
#include "structure/Estructura_Contenidos.h"
#include "structure/Estructura_Blob.h"

#include "foundation/general/General_Text.h"
#include "store/Global_Lookups.h"

#include <cmath>
#include <tuple>

namespace talvex {

using namespace Datos;

namespace Estructura {

// Modifica of the secondary profiles passes both cuts through here, so there a straight cut is
// stored as one value, while primary profiles keep the cut as given.
TDatosPerfil_Corte CorteRectoA0(TDatosPerfil_Corte Corte)
{
    return Corte == dpc90 || Corte == dpc9090 ? dpc0 : Corte;
}

// A fill with an inner shutter maps to glass because its Codigo is the glass code; the shutter has
// a code field of its own.
TDatosArticulo_TipoExtendido PanelTipo_ATipoExtendido(TDatosEstructura_PanelTipo Tipo)
{
    switch (Tipo) {
    case deptVidrio:
    case deptVidrioFrailero: return dateVidrio;
    case deptPanel: return datePanel;
    case deptLamas: return dateLamas;
    default: return dateUnknow;
    }
}

TDatosArticulo_TipoExtendido DesPanelTipo_ATipoExtendido(TDatosEstructura_DesPanelTipo Tipo)
{
    switch (Tipo) {
    case dedp_Vidrio: return dateVidrio;
    case dedp_Panel: return datePanel;
    default: return dateUnknow;
    }
}

// With Loadeds false no lookup is made and the result is empty, so a record rewritten that way
// loses the name it showed before.
QString Descripcion(TDatosArticulo_TipoExtendido Tipo, const QString& Codigo, bool Loadeds)
{
    QString nombre;
    if (Loadeds)
        Global::Articulo_Nombre(Tipo, Codigo, nombre);
    return nombre;
}

} // namespace Estructura

namespace {

bool codigoNoVacio(const QString& Codigo)
{
    return !General::Str_IsBlank(Codigo);
}

// Index of the first item whose key comes after the given one (the end when none).
template <class Item, class Key>
int posicionTras(const std::vector<Item>& items, Key clave, Key (*claveDe)(const Item&))
{
    // Stepping over equal keys places a new item behind those that share its key: with keys 1, 2,
    // 2, 4 and clave 2 the result is 3. The scan stops at the first greater key, so the array must
    // already be sorted.
    int i = 0;
    while (i < int(items.size()) && !(clave < claveDe(items[size_t(i)])))
        ++i;
    return i;
}

// Tuples compare E first, then Z, then S. N is left out of the side keys, so the items of one side
// are equal here and their order comes from how they were inserted.
std::tuple<int, int> claveCota(const TEstructuraCota& c) { return {c.E, c.Z}; }
std::tuple<int, int, int> claveLado1(const TEstructuraPerfil1& p) { return {p.E, p.Z, p.S}; }
std::tuple<int, int, int> claveLado2(const TEstructuraPerfil2& p) { return {p.E, p.Z, p.S}; }
std::tuple<int, int, int> claveLadoAcc(const TEstructuraAccesorio& a) { return {a.E, a.Z, a.S}; }
int claveElementoPanel(const TEstructuraPanel& p) { return p.E; }
int claveElementoCajon(const TEstructuraCajon& c) { return c.E; }

// Checks the whole list for an exact match of side and number, without relying on the order.
template <class Item>
int indiceLadoN(const std::vector<Item>& items, int E, int Z, int S, int N)
{
    for (int i = 0; i < int(items.size()); ++i) {
        const Item& it = items[size_t(i)];
        if (it.E == E && it.Z == Z && it.S == S && it.N == N)
            return i;
    }
    return -1;
}

// An item with a blank code keeps its number but does not fill the side, so a side can have one
// item by cuantosHayLado and still give false here.
template <class Item>
bool hayAlgoLado(const std::vector<Item>& items, int E, int Z, int S)
{
    for (const Item& it : items)
        if (it.E == E && it.Z == Z && it.S == S && it.N >= 0 && codigoNoVacio(it.Codigo))
            return true;
    return false;
}

// Probes N = 0, 1, 2 and so on until one is missing, so numbers 0, 1 and 3 would give 2. This is
// why removals must close the numbering. Each probe scans the list from its start.
template <class Item>
int cuantosHayLado(const std::vector<Item>& items, int E, int Z, int S)
{
    int n = 0;
    while (indiceLadoN(items, E, Z, S, n) >= 0)
        ++n;
    return n;
}

// Appends after the side's last item; N follows the item before it on the side.
template <class Item>
int anadeEnLado(std::vector<Item>& items, Item nuevo,
                std::tuple<int, int, int> (*claveDe)(const Item&))
{
    const int at = posicionTras(items, claveDe(nuevo), claveDe);
    nuevo.N = 0;
    // The insertion point lies behind all items of the same side, so the item before it is that
    // side's last one if the side has any. After N 0 and 1 the new item gets 2; if the previous
    // item belongs to another side, it stays at 0.
    if (at > 0) {
        const Item& previo = items[size_t(at - 1)];
        if (previo.E == nuevo.E && previo.Z == nuevo.Z && previo.S == nuevo.S)
            nuevo.N = previo.N + 1;
    }
    items.insert(items.begin() + at, std::move(nuevo));
    return at;
}

// Removes item Ind and closes the numbering of its side.
template <class Item>
void suprimeEnLado(std::vector<Item>& items, int Ind)
{
    if (Ind < 0 || Ind >= int(items.size()))
        return;
    // A copy is needed: after the erase, a reference to this place would show the next item, or
    // nothing at the end. Removing N 1 from 0, 1, 2 leaves 0 and 2, and the loop turns the 2 into
    // 1.
    const Item quitado = items[size_t(Ind)];
    items.erase(items.begin() + Ind);
    for (Item& it : items)
        if (it.E == quitado.E && it.Z == quitado.Z && it.S == quitado.S && it.N > quitado.N)
            --it.N;
}

} // namespace

// ---- Dimensions ----

bool TEstructuraCota::ValoresValidos(bool EsRelativa, double ValorAbs, int ValorRel1, int ValorRel2)
{
    // ValorRel2 > 0 protects the division in Posicion. ValorRel1 may be 0 or equal to ValorRel2,
    // which puts the separator at either end of the span. The fields of the other mode are not
    // looked at.
    if (EsRelativa)
        return ValorRel2 > 0 && ValorRel1 >= 0 && ValorRel1 <= ValorRel2 &&
               ValorRel2 <= EstructuraBlob::kFraccionMaxima;
    return std::isfinite(ValorAbs);
}

// With a = 100, b = 900 and a fraction of 1 / 4 the result is 100 + 800 * 1 / 4 = 300. The span is
// a double and is multiplied first, so the two integers are not divided by each other.
double TEstructuraCota::Posicion(double a, double b) const
{
    if (!Valida())
        return -1;
    return EsRelativa ? a + (b - a) * ValorRel1 / ValorRel2 : ValorAbs;
}

int TEstructuraCotas::Add(int E, int Z, bool EsRelativa, double ValorAbs, int ValorRel1, int ValorRel2,
                          const QString& Descripcion)
{
    // Checked before the lookup, so rejected values leave an existing dimension as it was.
    if (!TEstructuraCota::ValoresValidos(EsRelativa, ValorAbs, ValorRel1, ValorRel2))
        return -1;
    // IndexOf takes Z = -1 as any separator of E; without the Z >= 0 test, adding with -1 would
    // overwrite the first dimension of that element.
    if (const int ind = IndexOf(E, Z); ind >= 0 && Z >= 0) {
        Modifica(ind, EsRelativa, ValorAbs, ValorRel1, ValorRel2, Descripcion);
        return ind;
    }
    TEstructuraCota c;
    c.E = E;
    c.Z = Z;
    c.EsRelativa = EsRelativa;
    c.ValorAbs = ValorAbs;
    c.ValorRel1 = ValorRel1;
    c.ValorRel2 = ValorRel2;
    c.Descripcion = Descripcion;
    const int at = posicionTras(FItems, claveCota(c), claveCota);
    FItems.insert(FItems.begin() + at, std::move(c));
    return at;
}

bool TEstructuraCotas::Modifica(int Ind, bool EsRelativa, double ValorAbs, int ValorRel1, int ValorRel2,
                                const QString& Descripcion)
{
    TEstructuraCota* c = Items(Ind);
    if (!c || !TEstructuraCota::ValoresValidos(EsRelativa, ValorAbs, ValorRel1, ValorRel2))
        return false;
    c->EsRelativa = EsRelativa;
    c->ValorAbs = ValorAbs;
    c->ValorRel1 = ValorRel1;
    c->ValorRel2 = ValorRel2;
    c->Descripcion = Descripcion;
    // Back to the -1 of a new record, so that measures worked out from the former values are not
    // taken as current.
    c->CalcMedValorIni = c->CalcMedValorAbs = -1;
    return true;
}

// As the list is sorted by E and then Z, the first hit for Z = -1 is the lowest separator of the
// element.
int TEstructuraCotas::IndexOf(int E, int Z) const
{
    for (int i = 0; i < Count(); ++i) {
        const TEstructuraCota& c = FItems[size_t(i)];
        if (c.E == E && (Z == -1 || c.Z == Z))
            return i;
    }
    return -1;
}

// ---- Primary profiles ----

int TEstructuraPerfiles1::Add(int E, int Z, int S, const QString& Codigo, TDatosPerfil_Utilizacion Utilizacion,
                              const QString& Subutilizacion, TDatosPerfil_Corte CorteI, TDatosPerfil_Corte CorteD,
                              bool InversoI, bool InversoD, TDatosPerfil_TipoAcabado TipoAcabado, bool Manual,
                              bool Loadeds)
{
    // A side holds one primary profile, so adding to an occupied side replaces its contents. A new
    // record goes in with just its key, and Modifica fills it in.
    int ind = IndexOf(E, Z, S);
    if (ind < 0) {
        TEstructuraPerfil1 p;
        p.E = E;
        p.Z = Z;
        p.S = S;
        ind = posicionTras(FItems, claveLado1(p), claveLado1);
        FItems.insert(FItems.begin() + ind, std::move(p));
    }
    Modifica(ind, Codigo, Utilizacion, Subutilizacion, CorteI, CorteD, InversoI, InversoD, TipoAcabado, Manual,
             Loadeds);
    return ind;
}

void TEstructuraPerfiles1::Modifica(int Ind, const QString& Codigo, TDatosPerfil_Utilizacion Utilizacion,
                                    const QString& Subutilizacion, TDatosPerfil_Corte CorteI,
                                    TDatosPerfil_Corte CorteD, bool InversoI, bool InversoD,
                                    TDatosPerfil_TipoAcabado TipoAcabado, bool Manual, bool Loadeds)
{
    TEstructuraPerfil1* p = Items(Ind);
    if (!p)
        return;
    // Starting from a default record clears the calculated values, CalcInfSeps included, without
    // naming each of them; a field added to the struct is also reset unless it is set here.
    // Building it apart also lets a caller pass the record's own Codigo, which is read before the
    // record is overwritten.
    TEstructuraPerfil1 n;
    n.E = p->E;
    n.Z = p->Z;
    n.S = p->S;
    n.Codigo = Codigo;
    n.Utilizacion = Utilizacion;
    n.Subutilizacion = Subutilizacion;
    n.CorteI = CorteI;
    n.CorteD = CorteD;
    n.InversoI = InversoI;
    n.InversoD = InversoD;
    n.TipoAcabado = TipoAcabado;
    n.Manual = Manual;
    n.LoadedDescripcion = Estructura::Descripcion(datePerfil, Codigo, Loadeds);
    *p = std::move(n);
}

int TEstructuraPerfiles1::IndexOf(int E, int Z, int S) const
{
    for (int i = 0; i < Count(); ++i) {
        const TEstructuraPerfil1& p = FItems[size_t(i)];
        if (p.E == E && p.Z == Z && p.S == S)
            return i;
    }
    return -1;
}

bool TEstructuraPerfiles1::HayAlgo(int E, int Z, int S) const
{
    // IndexOf gives -1 for a side without a profile and Items turns that into nullptr, so the one
    // pointer test covers both.
    const TEstructuraPerfil1* p = Items(IndexOf(E, Z, S));
    return p && codigoNoVacio(p->Codigo);
}

bool TEstructuraPerfiles1::EsJunquilloCalculado(int E, int Z, int S) const
{
    const TEstructuraPerfil1* p = Items(IndexOf(E, Z, S));
    return p && codigoNoVacio(p->Codigo) && p->Utilizacion == dpuPriJunquillo && !p->Manual;
}

// ---- Secondary profiles ----

int TEstructuraPerfiles2::Add(int E, int Z, int S, const QString& Codigo, TDatosPerfil_Utilizacion Utilizacion,
                              const QString& SubUtilizacion, TDatosPerfil_Corte CorteI, TDatosPerfil_Corte CorteD,
                              TDatosPerfil_TipoAcabado TipoAcabado, bool Manual, bool Loadeds)
{
    // Unlike a primary profile, a repeated Add for the same side makes another item, even with the
    // same code. The key must be set first, since it decides both the place and N.
    TEstructuraPerfil2 p;
    p.E = E;
    p.Z = Z;
    p.S = S;
    const int ind = anadeEnLado(FItems, std::move(p), claveLado2);
    Modifica(ind, Codigo, Utilizacion, SubUtilizacion, CorteI, CorteD, TipoAcabado, Manual, Loadeds);
    return ind;
}

void TEstructuraPerfiles2::Modifica(int Ind, const QString& Codigo, TDatosPerfil_Utilizacion Utilizacion,
                                    const QString& SubUtilizacion, TDatosPerfil_Corte CorteI,
                                    TDatosPerfil_Corte CorteD, TDatosPerfil_TipoAcabado TipoAcabado, bool Manual,
                                    bool Loadeds)
{
    TEstructuraPerfil2* p = Items(Ind);
    if (!p)
        return;
    // N is carried over with the key, because a default of 0 would duplicate the side's first
    // item. Sep and the calculated fields go back to their defaults.
    TEstructuraPerfil2 n;
    n.E = p->E;
    n.Z = p->Z;
    n.S = p->S;
    n.N = p->N;
    n.Codigo = Codigo;
    n.Utilizacion = Utilizacion;
    n.Subutilizacion = SubUtilizacion;
    n.CorteI = Estructura::CorteRectoA0(CorteI);
    n.CorteD = Estructura::CorteRectoA0(CorteD);
    n.TipoAcabado = TipoAcabado;
    n.Manual = Manual;
    n.LoadedDescripcion = Estructura::Descripcion(datePerfil, Codigo, Loadeds);
    *p = std::move(n);
}

int TEstructuraPerfiles2::IndexOf(int E, int Z, int S, int N) const { return indiceLadoN(FItems, E, Z, S, N); }
bool TEstructuraPerfiles2::HayAlgo(int E, int Z, int S) const { return hayAlgoLado(FItems, E, Z, S); }
int TEstructuraPerfiles2::CuantosHay(int E, int Z, int S) const { return cuantosHayLado(FItems, E, Z, S); }
// Hides the Suprime of the base class, which would erase without renumbering and make CuantosHay
// stop at the gap. It is not virtual: SuprimeVarios reaches it because it passes the collection in
// its own type.
void TEstructuraPerfiles2::Suprime(int Ind) { suprimeEnLado(FItems, Ind); }

// ---- Accessories ----

int TEstructuraAccesorios::Add(int E, int Z, int S, const QString& Codigo, int Unidades, double Factor,
                               int UnidadesMinimas, int MedidaDe, int MedidaA, int AsociadoAPerfil, bool Manual,
                               bool Microventilacion, bool Loadeds)
{
    TEstructuraAccesorio a;
    a.E = E;
    a.Z = Z;
    a.S = S;
    // Gives the accessory the next N of its side, independent of the numbering of the secondary
    // profiles, which live in another list.
    const int ind = anadeEnLado(FItems, std::move(a), claveLadoAcc);
    Modifica(ind, Codigo, Unidades, Factor, UnidadesMinimas, MedidaDe, MedidaA, AsociadoAPerfil, Manual,
             Microventilacion, Loadeds);
    return ind;
}

void TEstructuraAccesorios::Modifica(int Ind, const QString& Codigo, int Unidades, double Factor,
                                     int UnidadesMinimas, int MedidaDe, int MedidaA, int AsociadoAPerfil,
                                     bool Manual, bool Microventilacion, bool Loadeds)
{
    TEstructuraAccesorio* a = Items(Ind);
    if (!a)
        return;
    // Everything but the key and N is replaced, so a caller changing one value must pass the
    // others again; CalcMedUnidades returns to 0.
    TEstructuraAccesorio n;
    n.E = a->E;
    n.Z = a->Z;
    n.S = a->S;
    n.N = a->N;
    n.Codigo = Codigo;
    n.Unidades = Unidades;
    n.Factor = Factor;
    n.UnidadesMinimas = UnidadesMinimas;
    n.MedidaDe = MedidaDe;
    n.MedidaA = MedidaA;
    n.AsociadoAPerfil = AsociadoAPerfil;
    n.Manual = Manual;
    n.Microventilacion = Microventilacion;
    n.LoadedDescripcion = Estructura::Descripcion(dateAccesorio, Codigo, Loadeds);
    *a = std::move(n);
}

int TEstructuraAccesorios::IndexOf(int E, int Z, int S, int N) const { return indiceLadoN(FItems, E, Z, S, N); }
bool TEstructuraAccesorios::HayAlgo(int E, int Z, int S) const { return hayAlgoLado(FItems, E, Z, S); }
int TEstructuraAccesorios::CuantosHay(int E, int Z, int S) const { return cuantosHayLado(FItems, E, Z, S); }
void TEstructuraAccesorios::Suprime(int Ind) { suprimeEnLado(FItems, Ind); }

// ---- Fills ----

void TEstructuraPanel::ClearCalcs()
{
    // Zeroes the calculated insets and measures, as in a new record, and leaves the codes, bar
    // counts and loaded name alone.
    CalcInfL = CalcInfT = CalcInfR = CalcInfB = 0;
    CalcInfL2 = CalcInfT2 = CalcInfR2 = CalcInfB2 = 0;
    CalcInfL3 = CalcInfT3 = CalcInfR3 = CalcInfB3 = 0;
    CalcMedAncho = CalcMedAlto = CalcMedAncho2 = CalcMedAlto2 = CalcMedAncho3 = CalcMedAlto3 = 0;
}

int TEstructuraPaneles::Add(int E, TDatosEstructura_PanelTipo PanelTipo, const QString& Codigo,
                            const QString& CodigoBarrotillo, const QString& CodigoFrailero, bool Manual,
                            bool Horizontal, int BarrotillosHor, int BarrotillosVer, bool Loadeds)
{
    // One fill per element: a second Add for E replaces the type and all the codes of the first.
    int ind = IndexOf(E);
    if (ind < 0) {
        TEstructuraPanel p;
        p.E = E;
        ind = posicionTras(FItems, E, claveElementoPanel);
        FItems.insert(FItems.begin() + ind, std::move(p));
    }
    Modifica(ind, PanelTipo, Codigo, CodigoBarrotillo, CodigoFrailero, Manual, Horizontal, BarrotillosHor,
             BarrotillosVer, Loadeds);
    return ind;
}

void TEstructuraPaneles::Modifica(int Ind, TDatosEstructura_PanelTipo PanelTipo, const QString& Codigo,
                                  const QString& CodigoBarrotillo, const QString& CodigoFrailero, bool Manual,
                                  bool Horizontal, int BarrotillosHor, int BarrotillosVer, bool Loadeds)
{
    TEstructuraPanel* p = Items(Ind);
    if (!p)
        return;
    TEstructuraPanel n;
    n.E = p->E;
    n.PanelTipo = PanelTipo;
    n.Codigo = Codigo;
    n.CodigoBarrotillo = CodigoBarrotillo;
    n.CodigoFrailero = CodigoFrailero;
    n.Manual = Manual;
    n.Horizontal = Horizontal;
    n.BarrotillosHor = BarrotillosHor;
    n.BarrotillosVer = BarrotillosVer;
    // The name shown is that of Codigo, looked up as the article kind of PanelTipo; the glazing
    // bar and shutter codes are stored without a name.
    n.LoadedDescripcion =
        Estructura::Descripcion(Estructura::PanelTipo_ATipoExtendido(PanelTipo), Codigo, Loadeds);
    *p = std::move(n);
}

int TEstructuraPaneles::IndexOf(int E) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[size_t(i)].E == E)
            return i;
    return -1;
}

// Looks at the main code alone, so a fill with just a glazing bar or shutter code counts as
// nothing.
bool TEstructuraPaneles::HayAlgo(int E) const
{
    const TEstructuraPanel* p = Items(IndexOf(E));
    return p && codigoNoVacio(p->Codigo);
}

// ---- Boxes ----

void TEstructuraCajon::ClearCalcs()
{
    // Covers the six insets, the opening and the box measures; the code and its loaded name stay.
    CalcInfL = CalcInfT = CalcInfR = CalcInfB = CalcInfA = CalcInfD = 0;
    CalcMedHueAncho = CalcMedHueAlto = 0;
    CalcMedAncho = CalcMedAlto = 0;
}

int TEstructuraCajones::Add(int E, const QString& Codigo, bool Loadeds)
{
    // An element has at most one box through Add, so a second call changes the code of the first.
    int ind = IndexOf(E);
    if (ind < 0) {
        TEstructuraCajon c;
        c.E = E;
        ind = posicionTras(FItems, E, claveElementoCajon);
        FItems.insert(FItems.begin() + ind, std::move(c));
    }
    Modifica(ind, Codigo, Loadeds);
    return ind;
}

void TEstructuraCajones::Modifica(int Ind, const QString& Codigo, bool Loadeds)
{
    TEstructuraCajon* c = Items(Ind);
    if (!c)
        return;
    // Setting the same code again still drops the calculated measures, which then have to be
    // worked out anew.
    TEstructuraCajon n;
    n.E = c->E;
    n.Codigo = Codigo;
    n.LoadedDescripcion = Estructura::Descripcion(dateCajon, Codigo, Loadeds);
    *c = std::move(n);
}

int TEstructuraCajones::IndexOf(int E) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[size_t(i)].E == E)
            return i;
    return -1;
}

// A box record with a blank code counts as no box, although IndexOf still finds it.
bool TEstructuraCajones::HayAlgo(int E) const
{
    const TEstructuraCajon* c = Items(IndexOf(E));
    return c && codigoNoVacio(c->Codigo);
}

} // namespace talvex
