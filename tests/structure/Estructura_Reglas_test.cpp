/*
 * Checks the rule queries of TEstructura: which use, related-profile and accessory conditions hold
 * at one element, zone and side. A test builds a small structure with the helpers, places elements
 * in a module or in the zone of another element, adds profiles where the query needs them, and
 * then asks. Sides 1, 2 and 3 are left, top and right, and a divisor carries its profile on side
 * 5. Conditions travel as plain integers cast to their enumerations, so loops can also try values
 * that no enumerator has. The larger tables compare the answers with expectations worked out here,
 * apart from the class, and shorter tests pin down single cases.
 */
#include "structure/Estructura.h"

#include "EstructuraTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace talvex;
using namespace talvex::Datos;
using talvex::test::modulo;
using talvex::test::ponDivisor;
using talvex::test::ponElemento;

namespace prueba_reglas {

// Gives n modules built from modulo(1000, 1000). Elements placed with parent 0 then use the module
// index as their zone, so a test with three separate sashes needs n = 3.
TEstructura modulos(int n = 1, bool precerco = false, bool tapajuntas = false)
{
    TEstructura est;
    est.SetModulos(n, {}, false, tapajuntas, true, precerco, true,
                   std::vector<TEstructuraModulo>(size_t(n), modulo(1000, 1000)));
    return est;
}

// Writes the same number into five opening fields, so a caller can pass the opening of any of
// those sash types without choosing the field. A folding sash is not covered: its direction lives
// in HojaPle_Interno, which the caller must set. The returned index is the E that the queries
// expect.
int ponHoja(TEstructura& est, int P, int Z, TDatosEstructura_ElementoTipo tipo, int apertura, int hojas)
{
    const int e = ponElemento(est, P, Z, deef_Recuadro, tipo, hojas, true);
    TEstructuraElementoInfo& i = est.Elementos().Items(e)->Info;
    i.HojaAbi_Apertura = DatosEstructura_HojaAbisagrada_DeInteger(apertura);
    i.HojaOsc_Apertura = DatosEstructura_HojaOscilo_DeInteger(apertura);
    i.HojaPiv_Apertura = DatosEstructura_HojaPivotante_DeInteger(apertura);
    i.HojaVai_Apertura = DatosEstructura_HojaVaiven_DeInteger(apertura);
    i.HojaCor_Apertura = DatosEstructura_HojaCorredera_DeInteger(apertura);
    return e;
}

// Fills the primary profile slot of one side, which the related-profile and accessory queries need
// before they can accept. Both ends default to dpc45, so a test that depends on straight cuts must
// pass them.
void perfil(TEstructura& est, int E, int Z, int S, TDatosPerfil_Corte ci = dpc45, TDatosPerfil_Corte cd = dpc45)
{
    est.Perfiles1().Add(E, Z, S, QStringLiteral("P1"), dpuUnknow, QString(), ci, cd, false, false, dptaNormal,
                        false, false);
}

// With lado left at its default the side condition holds for any existing slot, so the result
// depends on the opening condition alone. The casts let callers pass numbers outside the
// enumeration, such as 99.
bool usa(const TEstructura& est, int E, int Z, int S, int apertura, int lado = dpuslIndiferente)
{
    return est.ValidaPerfilUtilizacion(E, Z, S, TDatosPerfil_Utilizacion_SiApertura(apertura),
                                       TDatosPerfil_Utilizacion_SiLado(lado));
}

// ---- Use conditions: every opening condition against every sash opening ----

bool enLista(int v, std::initializer_list<int> l)
{
    for (int x : l)
        if (x == v)
            return true;
    return false;
}

// The hinged openings by their names: Int / Ext, side-hung, one or two leaves.
bool abiInt(int m) { return enLista(m, {1, 2, 3, 4, 9, 10, 13, 14, 15, 16, 21, 22}); }
// The complement of abiInt inside 1 to 24, for example 5 to 8, 11 and 12. The range test matters
// because abiInt is also false for 0 and for numbers above 24, which would otherwise count as
// outward.
bool abiExt(int m) { return m >= 1 && m <= 24 && !abiInt(m); }
bool abiHor(int m) { return enLista(m, {3, 4, 7, 8}); }
bool abi1(int m) { return m >= 1 && m <= 8; }
// Contains the whole abi1 range and adds 9 to 12, so a condition built on abi12 accepts everything
// its abi1 counterpart accepts.
bool abi12(int m) { return m >= 1 && m <= 12; }
// Together with abiArr this splits the four abiHor openings: 3 and 7 here, 4 and 8 there.
bool abiAba(int m) { return m == 3 || m == 7; }
bool abiArr(int m) { return m == 4 || m == 8; }

// The number in apertura only has meaning together with tipo, since each sash type numbers its
// openings separately: 3 on a hinged sash and 3 on a deetHojaOscilo are unrelated.
struct Sash {
    TDatosEstructura_ElementoTipo tipo;
    int apertura; // or 1 / 0 for a folding sash inward / outward
};

// The expected answer, derived from the type and the number ranges above without asking
// TEstructura. Take dpusaHojaAbiBatienteInt_Lat12_HAb_Osc12 on a hinged sash: opening 3 is inward,
// within 1 to 12 and not abiArr, so it holds; opening 4 fails on abiArr; opening 13 fails on the
// range.
bool esperadoUso(int v, const Sash& h)
{
    const auto t = h.tipo;
    const int m = h.apertura;
    const bool A = t == deetHojaAbisagrada, O = t == deetHojaOscilo, P = t == deetHojaPlegable;
    // Folding sashes have a direction but no numbered opening, so 1 and 0 stand for inward and
    // outward here.
    const bool pI = P && m == 1, pE = P && m == 0;
    switch (v) {
    case dpusaIndiferente: return true;
    case dpusaHojaCorredera: return t == deetHojaCorredera;
    // A range test on the element type, so it depends on the order of the enumerators: whatever
    // lies between deetHojaAbisagrada and deetHojaPlegable is accepted. A new type inserted
    // between them would be accepted too.
    case dpusaHojaAbisagrada: return t >= deetHojaAbisagrada && t <= deetHojaPlegable;
    case dpusaHojaAbiBatiente: return A || O || P;
    case dpusaHojaAbiBatienteInt_Lat1234_Hor_Ple_Osc12: return (A && abiInt(m)) || pI || O;
    case dpusaHojaAbiBatienteExt_Lat1234_Hor_Ple: return (A && abiExt(m)) || pE;
    case dpusaHojaAbiBatienteInt_Lat1234_Hor: return A && abiInt(m);
    case dpusaHojaAbiBatienteExt_Lat1234_Hor: return A && abiExt(m);
    case dpusaHojaAbiBatienteInt_Lat1234: return A && abiInt(m) && !abiHor(m);
    case dpusaHojaAbiBatienteExt_Lat1234: return A && abiExt(m) && !abiHor(m);
    case dpusaHojaAbiBatienteInt_Lat12_Hor_Osc12: return (A && abiInt(m) && abi12(m)) || O;
    case dpusaHojaAbiBatienteExt_Lat12_Hor: return A && abiExt(m) && abi12(m);
    case dpusaHojaAbiBatienteInt_Lat12_HAb_Osc12: return (A && abiInt(m) && abi12(m) && !abiArr(m)) || O;
    case dpusaHojaAbiBatienteExt_Lat12_HAb: return A && abiExt(m) && abi12(m) && !abiArr(m);
    case dpusaHojaAbiBatienteInt_Lat12: return A && abiInt(m) && abi12(m) && !abiHor(m);
    case dpusaHojaAbiBatienteExt_Lat12: return A && abiExt(m) && abi12(m) && !abiHor(m);
    // Here the deetHojaOscilo part is limited to openings 1 and 2, while the Osc12 conditions
    // above take any opening of that type.
    case dpusaHojaAbiBatienteInt_Lat1_Hor_Osc1: return (A && abiInt(m) && abi1(m)) || (O && m <= 2);
    case dpusaHojaAbiBatienteExt_Lat1_Hor: return A && abiExt(m) && abi1(m);
    case dpusaHojaAbiBatienteInt_Ple: return pI;
    case dpusaHojaAbiBatienteExt_Ple: return pE;
    case dpusaHojaAbiPivotante: return t == deetHojaPivotante;
    case dpusaHojaAbiVaiven: return t == deetHojaVaiven;
    }
    return false;
}

// Hinged and deetHojaOscilo sashes are listed with every opening because esperadoUso looks at
// their number. Sliding, pivot and swing sashes need one entry, as only their type counts there.
// deetCerco and deetJunquillo are included to check elements that are not sashes.
std::vector<Sash> todasLasHojas()
{
    std::vector<Sash> r;
    for (int m = 1; m <= deha4HojasExt2; ++m)
        r.push_back({deetHojaAbisagrada, m});
    for (int m = 1; m <= deho2Hojas1; ++m)
        r.push_back({deetHojaOscilo, m});
    r.push_back({deetHojaCorredera, 1});
    r.push_back({deetHojaPivotante, 1});
    r.push_back({deetHojaVaiven, 1});
    r.push_back({deetHojaPlegable, 1});
    r.push_back({deetHojaPlegable, 0});
    r.push_back({deetCerco, 0});
    r.push_back({deetJunquillo, 0});
    return r;
}

TEST(EstructuraReglas, UsoAperturaTablaCompleta)
{
    for (const Sash& h : todasLasHojas()) {
        TEstructura est = modulos();
        const int e = ponHoja(est, 0, 0, h.tipo, h.apertura, 2);
        // ponHoja leaves this field alone, and the folding entries depend on it: 1 becomes inward,
        // 0 outward. For other types it is also written, but the expected value does not look at
        // it.
        est.Elementos().Items(e)->Info.HojaPle_Interno = h.apertura == 1;
        // Starts at dpusaIndiferente because dpusaUnknow follows a rule of its own, checked after
        // the loop: it fails for every sash, even though a number beyond the enumeration imposes
        // no restriction.
        for (int v = dpusaIndiferente; v <= dpusaHojaAbiVaiven; ++v)
            EXPECT_EQ(usa(est, e, 0, 2, v), esperadoUso(v, h)) << int(h.tipo) << "/" << h.apertura << " v" << v;
        EXPECT_FALSE(usa(est, e, 0, 2, dpusaUnknow));
        EXPECT_TRUE(usa(est, e, 0, 2, 99)); // outside the enumeration: holds
    }
}

TEST(EstructuraReglas, UsoAperturaEjemplos)
{
    TEstructura est = modulos(3);
    const int ext = ponHoja(est, 0, 0, deetHojaAbisagrada, deha1HojaExtAba, 1);
    const int intIzq = ponHoja(est, 0, 1, deetHojaAbisagrada, deha1HojaIntIzq, 1);
    const int osc = ponHoja(est, 0, 2, deetHojaOscilo, deho1HojaIzq, 1);
    EXPECT_TRUE(usa(est, ext, 0, 1, dpusaHojaAbiBatienteExt_Lat1_Hor));
    EXPECT_FALSE(usa(est, intIzq, 0, 1, dpusaHojaAbiBatienteExt_Lat1_Hor));
    EXPECT_TRUE(usa(est, osc, 0, 1, dpusaHojaAbiBatienteInt_Lat1_Hor_Osc1));
    // The opening is changed on an element that has already been queried, so the next answer must
    // come from the current Info and not from a remembered result.
    est.Elementos().Items(intIzq)->Info.HojaAbi_Apertura = deha1HojaIntArr;
    EXPECT_TRUE(usa(est, intIzq, 0, 1, dpusaHojaAbiBatienteInt_Lat1_Hor_Osc1));
    // deho2Hojas1 lies above 2, so the same sash that passed the Osc1 condition with deho1HojaIzq
    // now fails it.
    est.Elementos().Items(osc)->Info.HojaOsc_Apertura = deho2Hojas1;
    EXPECT_FALSE(usa(est, osc, 0, 1, dpusaHojaAbiBatienteInt_Lat1_Hor_Osc1));
    EXPECT_FALSE(usa(est, 50, 0, 1, dpusaIndiferente)); // no such slot
}

// ---- Use conditions: sides ----

std::set<int> ladosValidos(const TEstructura& est, int E, int Z, int S)
{
    TDatosPerfil_Utilizacion_SiAperturas a;
    TDatosPerfil_Utilizacion_SiLados l;
    a.Include(dpusaHojaAbiVaiven); // must be emptied
    est.ValidasPerfilUtilizacionGet(E, Z, S, a, l);
    std::set<int> r;
    // The scan covers 0 to 19. A side condition numbered 20 or higher would go unnoticed until
    // this bound is raised.
    for (int v = 0; v < 20; ++v)
        if (l.Contains(TDatosPerfil_Utilizacion_SiLado(v)))
            r.insert(v);
    // Ties the two results together: dpusaIndiferente is reported exactly when at least one side
    // condition holds, so a slot that does not exist must leave both sets empty.
    EXPECT_EQ(a.Contains(dpusaIndiferente), !r.empty());
    return r;
}

TEST(EstructuraReglas, ValidasPerfilUtilizacionGetLadoIzquierdoDeMarco)
{
    TEstructura est = modulos();
    const int marco = ponElemento(est, 0, 0, deef_Recuadro, deetCerco, 1, true);
    TDatosPerfil_Utilizacion_SiAperturas a;
    TDatosPerfil_Utilizacion_SiLados l;
    est.ValidasPerfilUtilizacionGet(marco, 0, 1, a, l);
    // A deetCerco has no opening, so no condition that names a sash can hold and only the
    // indifferent one is left.
    EXPECT_EQ(a.Count(), 1u);
    EXPECT_TRUE(a.Contains(dpusaIndiferente));
    // A left outer side is vertical and lateral but not central, which is why all four
    // ExceptoCentral conditions hold at once.
    EXPECT_EQ(ladosValidos(est, marco, 0, 1),
              (std::set<int>{dpuslIndiferente, dpuslVertical, dpuslIzquierdo, dpuslLateral, dpuslLateralVertical,
                             dpuslExceptoCentralInversora, dpuslExceptoCentralManeta, dpuslExceptoCentralConCierre,
                             dpuslExceptoCentralSinCierre}));
    // Both sets still hold the results of the first call, so finding them empty shows that the
    // query clears its outputs even when the element does not exist.
    est.ValidasPerfilUtilizacionGet(77, 0, 1, a, l);
    EXPECT_TRUE(a.Empty());
    EXPECT_TRUE(l.Empty());
}

TEST(EstructuraReglas, LadosDeHojaDeDosHojas)
{
    TEstructura est = modulos();
    // The two leaves meet where side 3 of zone 0 faces side 1 of zone 1. Both are central and
    // closing, but they play different parts, so each loses the ExceptoCentral condition for its
    // own part and keeps the one for the other.
    const int h = ponHoja(est, 0, 0, deetHojaAbisagrada, deha2HojasInt2, 2);
    // Zone 1 side 1: central, handle.
    EXPECT_EQ(ladosValidos(est, h, 1, 1),
              (std::set<int>{dpuslIndiferente, dpuslVertical, dpuslIzquierdo, dpuslCentral, dpuslCentralConCierre,
                             dpuslCentralManeta, dpuslExceptoCentralInversora, dpuslExceptoCentralSinCierre}));
    // Zone 0 side 3: central, inverter and counter-handle.
    EXPECT_EQ(ladosValidos(est, h, 0, 3),
              (std::set<int>{dpuslIndiferente, dpuslVertical, dpuslDerecho, dpuslCentral, dpuslCentralConCierre,
                             dpuslCentralInversora, dpuslExceptoCentralManeta, dpuslExceptoCentralSinCierre}));
    // Zone 0 top: outline.
    EXPECT_EQ(ladosValidos(est, h, 0, 2),
              (std::set<int>{dpuslIndiferente, dpuslHorizontal, dpuslSuperior, dpuslLateral, dpuslLateralHorizontal,
                             dpuslExceptoCentralInversora, dpuslExceptoCentralManeta, dpuslExceptoCentralConCierre,
                             dpuslExceptoCentralSinCierre}));
}

TEST(EstructuraReglas, CentralSinCierreYCorrederaFija)
{
    TEstructura est = modulos();
    const int h = ponHoja(est, 0, 0, deetHojaCorredera, dehc1CarrilFijoYHoja, 1);
    // Outline, not closing, but an interlocking side: passes both.
    EXPECT_TRUE(usa(est, h, 0, 1, dpusaIndiferente, dpuslCentralSinCierre));
    // An ExceptoCentral condition is therefore not the plain negation of its counterpart: on this
    // side both hold, so neither can be computed by inverting the other.
    EXPECT_TRUE(usa(est, h, 0, 1, dpusaIndiferente, dpuslExceptoCentralSinCierre));
    EXPECT_FALSE(usa(est, h, 0, 1, dpusaIndiferente, dpuslCentral));
}

// ---- Related profiles ----

bool perfilPerfil(const TEstructura& est, int E, int Z, int S, int emp = 1, int mec = 1, int ape = 1, int lado = 1,
                  int cierre = 1, int cal = 1, int corte = 1)
{
    return est.ValidoPerfilPerfil(E, Z, S, TDatosPerfilPerfil_SiEmparejado(emp), TDatosPerfilPerfil_SiMecanismo(mec),
                                  TDatosPerfilPerfil_SiApertura(ape), TDatosPerfilPerfil_SiLado(lado),
                                  TDatosPerfilPerfil_SiTipoCierre(cierre), TDatosPerfilPerfil_SiCalidad(cal),
                                  TDatosPerfilPerfil_SiCorte(corte));
}

TEST(EstructuraReglas, PerfilPerfilNecesitaPerfilYCondicionesConocidas)
{
    TEstructura est = modulos();
    const int marco = ponElemento(est, 0, 0, deef_Recuadro, deetCerco, 1, true);
    EXPECT_FALSE(perfilPerfil(est, marco, 0, 1)); // no primary profile
    perfil(est, marco, 0, 1);
    EXPECT_TRUE(perfilPerfil(est, marco, 0, 1));
    // Varies one condition at a time while the other six stay at 1. A single 0 is enough to
    // reject, whichever position it is in, while 100 restricts nothing.
    for (int i = 0; i < 7; ++i) {
        int c[7] = {1, 1, 1, 1, 1, 1, 1};
        c[i] = 0;
        EXPECT_FALSE(perfilPerfil(est, marco, 0, 1, c[0], c[1], c[2], c[3], c[4], c[5], c[6])) << i;
        c[i] = 100; // outside the enumeration
        EXPECT_TRUE(perfilPerfil(est, marco, 0, 1, c[0], c[1], c[2], c[3], c[4], c[5], c[6])) << i;
    }
}

TEST(EstructuraReglas, CorteTablaCompleta)
{
    // Six cuts at either end give 36 combinations. dpcUnknow is neither recto nor inglete, so a
    // pair containing it satisfies only the indifferent condition.
    const TDatosPerfil_Corte cortes[] = {dpcUnknow, dpc0, dpc45, dpc90, dpc9090, dpc135};
    auto recto = [](TDatosPerfil_Corte c) { return c == dpc0 || c == dpc90 || c == dpc9090; };
    auto inglete = [](TDatosPerfil_Corte c) { return c == dpc45 || c == dpc135; };
    for (TDatosPerfil_Corte ci : cortes)
        for (TDatosPerfil_Corte cd : cortes) {
            TEstructura est = modulos();
            const int marco = ponElemento(est, 0, 0, deef_Recuadro, deetCerco, 1, true);
            perfil(est, marco, 0, 1, ci, cd);
            // Indexed by the numeric value of the condition, from 0 up to dppsc4590, so the
            // entries must stay in enumeration order. With dpc45 and dpc90 the first test for
            // mixed ends holds, giving true at 1 and 4 and false at 0, 2 and 3. Swapping the two
            // ends gives the same row.
            const bool esperado[] = {false, true, recto(ci) && recto(cd), inglete(ci) && inglete(cd),
                                     (inglete(ci) && recto(cd)) || (recto(ci) && inglete(cd))};
            for (int v = 0; v <= dppsc4590; ++v)
                EXPECT_EQ(perfilPerfil(est, marco, 0, 1, 1, 1, 1, 1, 1, 1, v), esperado[v])
                    << int(ci) << "/" << int(cd) << " v" << v;
        }
}

TEST(EstructuraReglas, CorteEjemplos)
{
    TEstructura est = modulos();
    const int marco = ponElemento(est, 0, 0, deef_Recuadro, deetCerco, 1, true);
    // Three sides of one element get different cuts, so the answers also show that a query reads
    // the profile of the side asked for and not that of a neighbour.
    perfil(est, marco, 0, 1, dpc45, dpc90);
    perfil(est, marco, 0, 2, dpc135, dpc0);
    perfil(est, marco, 0, 3, dpc45, dpc45);
    EXPECT_TRUE(perfilPerfil(est, marco, 0, 1, 1, 1, 1, 1, 1, 1, dppsc4590));
    EXPECT_TRUE(perfilPerfil(est, marco, 0, 2, 1, 1, 1, 1, 1, 1, dppsc4590));
    EXPECT_FALSE(perfilPerfil(est, marco, 0, 3, 1, 1, 1, 1, 1, 1, dppsc4590));
}

TEST(EstructuraReglas, LadoCentralConCierre1)
{
    TEstructura est = modulos();
    const int h = ponHoja(est, 0, 0, deetHojaAbisagrada, deha2HojasInt2, 2);
    perfil(est, h, 0, 3);
    perfil(est, h, 1, 1);
    // Both sides belong to the same joint between two leaves, yet dppslCentralConCierre1 accepts
    // just the one in zone 0. The general dppslCentralConCierre also accepts the zone 1 side.
    EXPECT_TRUE(perfilPerfil(est, h, 0, 3, 1, 1, 1, dppslCentralConCierre1));
    EXPECT_FALSE(perfilPerfil(est, h, 1, 1, 1, 1, 1, dppslCentralConCierre1));
    EXPECT_TRUE(perfilPerfil(est, h, 1, 1, 1, 1, 1, dppslCentralConCierre));
    EXPECT_FALSE(perfilPerfil(est, h, 0, 3, 1, 1, 1, dppslCentralSinCierre));
}

TEST(EstructuraReglas, OpcionesTipoCierreYCalidad)
{
    TEstructura est = modulos();
    const int marco = ponElemento(est, 0, 0, deef_Recuadro, deetCerco, 1, true);
    perfil(est, marco, 0, 1);
    // Closing type and quality are options of the whole structure, set here after the profile was
    // added; the query must read them when it is called.
    est.SetTipoCierre(dece_SinCerradura);
    est.SetCalidad(deca_Alta);
    EXPECT_FALSE(perfilPerfil(est, marco, 0, 1, 1, 1, 1, 1, dppstConCerradura));
    EXPECT_TRUE(perfilPerfil(est, marco, 0, 1, 1, 1, 1, 1, dppstSinCerradura));
    EXPECT_FALSE(perfilPerfil(est, marco, 0, 1, 1, 1, 1, 1, 1, dppsdNormal));
    EXPECT_TRUE(perfilPerfil(est, marco, 0, 1, 1, 1, 1, 1, 1, dppsdAlta));
}

// ---- Leaves ----

struct CasoHoja {
    TDatosEstructura_ElementoTipo tipo;
    int apertura, zona;
    std::set<int> perfil; // the TDatosPerfilPerfil_SiApertura values that hold
};

TEST(EstructuraReglas, HojasPrimariaSecundariaIzquierdaDerecha)
{
    const std::set<int> abi = {dppsaIndiferente, dppsaBatiente};
    const std::set<int> osc = {dppsaIndiferente, dppsaOscilo};
    // Takes the base set by value, so abi and osc stay unchanged and can be reused by later rows.
    auto con = [](std::set<int> s, std::initializer_list<int> mas) {
        s.insert(mas);
        return s;
    };
    // For deha2HojasInt2 zone 0 is the left, secondary leaf, so it gains the left, secondary and
    // combined conditions, plus the BatiOsci ones that it shares with deetHojaOscilo leaves. Inner
    // leaves of three and four have a hand but are neither primary nor secondary. Zone 5 of
    // deha4HojasExt3 is past the fourth leaf and keeps only the base set.
    const CasoHoja casos[] = {
        {deetHojaAbisagrada, deha1HojaIntIzq, 0,
         con(abi, {dppsaBatientePrimaria, dppsaBatienteIzq, dppsaBatienteIzqPrimaria})},
        {deetHojaAbisagrada, deha1HojaExtDer, 1,
         con(abi, {dppsaBatientePrimaria, dppsaBatienteDer, dppsaBatienteDerPrimaria})},
        {deetHojaAbisagrada, deha1HojaIntAba, 0, abi},
        {deetHojaAbisagrada, deha2HojasInt2, 0,
         con(abi, {dppsaBatienteSecundaria, dppsaBatienteIzq, dppsaBatienteIzqSecundaria, dppsaBatiOsciSecundaria,
                   dppsaBatiOsciIzqSecundaria})},
        {deetHojaAbisagrada, deha2HojasExt2, 1,
         con(abi, {dppsaBatientePrimaria, dppsaBatienteDer, dppsaBatienteDerPrimaria})},
        {deetHojaAbisagrada, deha2HojasInt1, 0,
         con(abi, {dppsaBatientePrimaria, dppsaBatienteIzq, dppsaBatienteIzqPrimaria})},
        {deetHojaAbisagrada, deha2HojasExt1, 1,
         con(abi, {dppsaBatienteSecundaria, dppsaBatienteDer, dppsaBatienteDerSecundaria, dppsaBatiOsciSecundaria,
                   dppsaBatiOsciDerSecundaria})},
        {deetHojaAbisagrada, deha3HojasInt2I, 1, con(abi, {dppsaBatienteIzq})},
        {deetHojaAbisagrada, deha3HojasInt1, 1, con(abi, {dppsaBatienteDer})},
        {deetHojaAbisagrada, deha4HojasExt3, 2, con(abi, {dppsaBatienteDer})},
        {deetHojaAbisagrada, deha4HojasExt3, 5, abi},
        {deetHojaOscilo, deho1HojaDer, 0, con(osc, {dppsaOsciloPrimaria, dppsaOsciloDer, dppsaOsciloDerPrimaria})},
        {deetHojaOscilo, deho2Hojas2, 0,
         con(osc, {dppsaOsciloSecundaria, dppsaOsciloIzq, dppsaOsciloIzqSecundaria, dppsaBatiOsciSecundaria,
                   dppsaBatiOsciIzqSecundaria})},
        {deetHojaOscilo, deho2Hojas1, 1,
         con(osc, {dppsaOsciloSecundaria, dppsaOsciloDer, dppsaOsciloDerSecundaria, dppsaBatiOsciSecundaria,
                   dppsaBatiOsciDerSecundaria})},
        {deetHojaCorredera, dehc2Carriles2HojasEI, 0, {dppsaIndiferente, dppsaCorredera}},
        {deetHojaPlegable, 0, 0, {dppsaIndiferente, dppsaPlegable}},
        {deetHojaPivotante, dehp1HojaIzq, 0, {dppsaIndiferente, dppsaPivotante}},
        {deetHojaVaiven, dehv2Hojas, 1, {dppsaIndiferente, dppsaVaiven}},
    };
    for (const CasoHoja& c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.tipo) << "/" << c.apertura << " z" << c.zona);
        TEstructura est = modulos();
        // Six leaves whatever the opening, so that the highest zone in the table, 5, exists and
        // can carry a profile.
        const int h = ponHoja(est, 0, 0, c.tipo, c.apertura, 6);
        perfil(est, h, c.zona, 2);
        std::set<int> r;
        for (int v = 0; v <= dppsaPlegable; ++v)
            if (perfilPerfil(est, h, c.zona, 2, 1, 1, v))
                r.insert(v);
        EXPECT_EQ(r, c.perfil);
    }
}

TEST(EstructuraReglas, AperturaAccesorioLateralYHorizontal)
{
    for (int m = 1; m <= deha4HojasExt2; ++m) {
        TEstructura est = modulos();
        const int h = ponHoja(est, 0, 0, deetHojaAbisagrada, m, 1);
        perfil(est, h, 0, 2);
        int x = 0;
        auto acc = [&](int ape) {
            return est.ValidoPerfilAccesorio(h, 0, 2, dpaseIndiferente, dpasmIndiferente,
                                             TDatosPerfilAccesorio_SiApertura(ape), dpaslIndiferente,
                                             dpasxIndiferente, dpascIndiferente, dpastIndiferente, dpassIndiferente,
                                             dpasjIndiferente, dpasdIndiferente, dpasvIndiferente, x);
        };
        // Lat and Hor exclude each other: openings 3, 4, 7 and 8 are Hor, and every other hinged
        // opening counts as Lat, including those with several leaves.
        EXPECT_EQ(acc(dpasaAbiBatiente_Lat), !abiHor(m)) << m;
        EXPECT_EQ(acc(dpasaAbiBatiente_Hor), abiHor(m)) << m;
        EXPECT_EQ(acc(dpasaAbiBatiente_Hor_Abajo), abiAba(m)) << m;
        EXPECT_EQ(acc(dpasaAbiBatiente_Hor_Arriba), abiArr(m)) << m;
        EXPECT_TRUE(acc(dpasaAbiBatiente));
        EXPECT_FALSE(acc(dpasaAbiBatiente_Osc));
        // The last call was rejected, yet x is 1: with dpasxIndiferente the unit count is one even
        // when another condition fails.
        EXPECT_EQ(x, 1);
    }
}

// ---- Accessories ----

struct Acc {
    int emp = 1, mec = 1, ape = 1, lado = 1, xu = 1, c16 = 1, cierre = 1, sell = 1, junta = 1, cal = 1, micro = 1;
};

bool accesorio(const TEstructura& est, int E, int Z, int S, const Acc& a, int& x)
{
    // A value no count can have, so an answer that left x unwritten would show up in the checks
    // that follow.
    x = -5;
    return est.ValidoPerfilAccesorio(
        E, Z, S, TDatosPerfilAccesorio_SiEmparejado(a.emp), TDatosPerfilAccesorio_SiMecanismo(a.mec),
        TDatosPerfilAccesorio_SiApertura(a.ape), TDatosPerfilAccesorio_SiLado(a.lado),
        TDatosPerfilAccesorio_SiXUnidades(a.xu), TDatosPerfilAccesorio_SiCanal16(a.c16),
        TDatosPerfilAccesorio_SiTipoCierre(a.cierre), TDatosPerfilAccesorio_SiSellado(a.sell),
        TDatosPerfilAccesorio_SiJuntaCentral(a.junta), TDatosPerfilAccesorio_SiCalidad(a.cal),
        TDatosPerfilAccesorio_SiMicroventilacion(a.micro), x);
}

TEST(EstructuraReglas, AccesorioCondicionCeroYSinPerfil)
{
    TEstructura est = modulos();
    const int marco = ponElemento(est, 0, 0, deef_Recuadro, deetCerco, 1, true);
    int x = 0;
    EXPECT_FALSE(accesorio(est, marco, 0, 1, {}, x));
    // Rejected for lack of a profile, and still x is 1. A caller has to decide by the returned
    // bool and cannot take a positive x as acceptance.
    EXPECT_EQ(x, 1);
    perfil(est, marco, 0, 1);
    EXPECT_TRUE(accesorio(est, marco, 0, 1, {}, x));
    EXPECT_EQ(x, 1);
    Acc a;
    a.cal = dpasdUnknow;
    EXPECT_FALSE(accesorio(est, marco, 0, 1, a, x));
    EXPECT_EQ(x, 1);
}

TEST(EstructuraReglas, AccesorioOpcionesTablaCompleta)
{
    // Describes one structure option: the condition field to vary, its last value, how to set the
    // option, how many settings to try and the expected answer for a pair of condition and
    // setting. The pointer to member lets one loop serve all six options.
    struct Opcion {
        int Acc::*campo;
        int ultimo;
        std::function<void(TEstructura&, int)> pon; // structure option value 1..
        int opciones;
        std::function<bool(int, int)> esperado; // (condition, option)
    };
    // Most rows use v == o + 1 because condition 1 is the indifferent one, which shifts the
    // specific conditions by one: option 1 matches condition 2 and option 2 matches condition 3.
    const Opcion opciones[] = {
        {&Acc::c16, dpascAmbos, [](TEstructura& e, int o) { e.SetCanal16(TDatosEstructura_Canal16(o)); }, 3,
         [](int v, int o) {
             // Conditions 2 and 3 each ask for one particular kind, while 4 accepts any setting
             // except dec16_NoIncluir. All three settings are tried against every condition.
             return v == 1 || (v == 2 && o == dec16_IncluirDeAtornillar) || (v == 3 && o == dec16_IncluirDePletina) ||
                    (v == 4 && o != dec16_NoIncluir);
         }},
        {&Acc::cierre, dpastSinCerradura, [](TEstructura& e, int o) { e.SetTipoCierre(TDatosEstructura_Cerradura(o)); },
         2, [](int v, int o) { return v == 1 || v == o + 1; }},
        {&Acc::sell, dpassSelladoSilicona, [](TEstructura& e, int o) { e.SetSellado(TDatosEstructura_Sellado(o)); }, 2,
         [](int v, int o) { return v == 1 || v == o + 1; }},
        {&Acc::junta, dpasjSinAngulo,
         [](TEstructura& e, int o) { e.SetJuntaCentral(TDatosEstructura_JuntaCentral(o)); }, 2,
         [](int v, int o) { return v == 1 || v == o + 1; }},
        {&Acc::cal, dpasdAlta, [](TEstructura& e, int o) { e.SetCalidad(TDatosEstructura_Calidad(o)); }, 2,
         [](int v, int o) { return v == 1 || v == o + 1; }},
        {&Acc::micro, dpasvSinMicroventilacion, [](TEstructura& e, int o) { e.SetMicroventilacion(o == 1); }, 2,
         [](int v, int o) { return v == 1 || (v == 2 && o == 1) || (v == 3 && o == 2); }},
    };
    for (const Opcion& op : opciones)
        for (int o = 1; o <= op.opciones; ++o) {
            TEstructura est = modulos();
            const int marco = ponElemento(est, 0, 0, deef_Recuadro, deetCerco, 1, true);
            perfil(est, marco, 0, 1);
            op.pon(est, o);
            for (int v = 0; v <= op.ultimo; ++v) {
                Acc a;
                a.*op.campo = v;
                int x = 0;
                // Condition 0 must fail whatever the option is, so it is ruled out before the
                // row's own rule is consulted.
                EXPECT_EQ(accesorio(est, marco, 0, 1, a, x), v != 0 && op.esperado(v, o))
                    << op.ultimo << " option " << o << " value " << v;
            }
        }
}

TEST(EstructuraReglas, UnidadesCorte90)
{
    TEstructura est = modulos();
    const int marco = ponElemento(est, 0, 0, deef_Recuadro, deetCerco, 1, true);
    const int div = ponDivisor(est, marco, 0, 2, true);
    perfil(est, div, 0, 5, dpc0, dpc0);
    perfil(est, marco, 0, 1, dpc90, dpc90);
    perfil(est, marco, 0, 2, dpc0, dpc0);
    perfil(est, marco, 0, 3, dpc0, dpc90);
    // The divisor counts both ends although its cuts are dpc0. On the marco sides dpc0 adds
    // nothing: 90/90 gives 2, 0/90 gives 1 and 0/0 gives 0.
    EXPECT_EQ(est.UnidadesCorte90Perfil(div, 0, 5), 2);
    EXPECT_EQ(est.UnidadesCorte90PerfilSimilar(div, 0, 5), 0); // ends on the frame, not a divisor
    EXPECT_EQ(est.UnidadesCorte90Perfil(marco, 0, 1), 2);
    EXPECT_EQ(est.UnidadesCorte90PerfilSimilar(marco, 0, 1), 2);
    EXPECT_EQ(est.UnidadesCorte90Perfil(marco, 0, 2), 0);
    EXPECT_EQ(est.UnidadesCorte90Perfil(marco, 0, 3), 1);
    EXPECT_EQ(est.UnidadesCorte45Comun(marco, 0, 1), 0);

    Acc a;
    // With this condition the count itself decides: 2 units accept and set x to 2, while 0 units
    // reject and set x to 0, unlike the rejections that leave x at 1.
    a.xu = dpasxCadaCorte90Perfil;
    int x = 0;
    EXPECT_TRUE(accesorio(est, div, 0, 5, a, x));
    EXPECT_EQ(x, 2);
    EXPECT_TRUE(accesorio(est, marco, 0, 1, a, x));
    EXPECT_EQ(x, 2);
    EXPECT_FALSE(accesorio(est, marco, 0, 2, a, x));
    EXPECT_EQ(x, 0);
}

TEST(EstructuraReglas, UnidadesCorte45Comun)
{
    TEstructura est = modulos();
    const int marco = ponElemento(est, 0, 0, deef_Recuadro, deetCerco, 1, true);
    perfil(est, marco, 0, 1, dpc45, dpc0);
    perfil(est, marco, 0, 2, dpc135, dpc45);
    EXPECT_EQ(est.UnidadesCorte45Comun(marco, 0, 1), 1);
    // Side 2 is mitred at both ends, 135 and 45, and still yields 0, so the result is not simply
    // the number of mitred ends of the profile asked about.
    EXPECT_EQ(est.UnidadesCorte45Comun(marco, 0, 2), 0);
}

TEST(EstructuraReglas, UnidadesUnionHojas)
{
    TEstructura est = modulos(2);
    const int marco = ponElemento(est, 0, 0, deef_Recuadro, deetCerco, 1, true);
    ponHoja(est, marco, 0, deetHojaAbisagrada, deha3HojasInt3, 3);
    // Three leaves side by side leave two joints between them along the top.
    EXPECT_EQ(est.UnidadesUnionHojas(marco, 0, 2), 2);
    perfil(est, marco, 0, 2);
    Acc a;
    a.xu = dpasxCadaUnionHojas;
    int x = 0;
    EXPECT_TRUE(accesorio(est, marco, 0, 2, a, x));
    EXPECT_EQ(x, 2);

    const int marco2 = ponElemento(est, 0, 1, deef_Recuadro, deetCerco, 1, true);
    const int div = ponDivisor(est, marco2, 0, 2, true);
    ponHoja(est, div, 0, deetHojaAbisagrada, deha2HojasInt1, 2);
    ponHoja(est, div, 1, deetHojaCorredera, dehc2Carriles3HojasIEI, 3);
    // The top side spans both cells of the divisor, so their joints add up: one from the two
    // hinged leaves and two from the three sliding ones. The left side touches just the first
    // cell, which gives 1, and an element index of -1 gives 0.
    EXPECT_EQ(est.UnidadesUnionHojas(marco2, 0, 2), 3);
    EXPECT_EQ(est.UnidadesUnionHojas(marco2, 0, 1), 1);
    EXPECT_EQ(est.UnidadesUnionHojas(-1, 0, 2), 0);
    perfil(est, marco2, 0, 4);
    EXPECT_FALSE(accesorio(est, div, 0, 5, a, x)); // no profile on the separator
}

TEST(EstructuraReglas, EmparejadoPrecercoYTapajuntas)
{
    // The precerco is present in both rounds; adding tapajuntas is enough to end the pairing. The
    // direct query and the related-profile condition must agree in both cases.
    for (const bool tapajuntas : {false, true}) {
        TEstructura est = modulos(1, true, tapajuntas);
        const int marco = ponElemento(est, 0, 0, deef_Recuadro, deetCerco, 1, true);
        perfil(est, marco, 0, 1);
        EXPECT_EQ(est.EsCercoConPrecerco(marco, 0, 1), !tapajuntas);
        EXPECT_EQ(perfilPerfil(est, marco, 0, 1, dppseCercoCPrecerco), !tapajuntas);
    }
}

TEST(EstructuraReglas, EmparejadosDeMarcoHojaJunquillo)
{
    // The divisor splits the marco in two: the sash fills zone 0 and meets side 1, the
    // deetJunquillo fills zone 1 and meets side 3. The divisor lies between them, so it pairs with
    // both.
    TEstructura est = modulos();
    const int marco = ponElemento(est, 0, 0, deef_Recuadro, deetCerco, 1, true);
    const int div = ponDivisor(est, marco, 0, 2, true);
    const int hoja = ponHoja(est, div, 0, deetHojaAbisagrada, deha1HojaIntIzq, 1);
    const int junq = ponElemento(est, div, 1, deef_Recuadro, deetJunquillo, 1, true);
    perfil(est, marco, 0, 1, dpc45, dpc45);
    perfil(est, marco, 0, 2, dpc0, dpc0);
    perfil(est, marco, 0, 3);
    perfil(est, div, 0, 5);
    perfil(est, hoja, 0, 1, dpc90, dpc90);
    perfil(est, hoja, 0, 3);
    perfil(est, junq, 0, 1);
    perfil(est, junq, 0, 3);

    EXPECT_TRUE(est.EsCercoODivisorConHoja(marco, 0, 1));
    EXPECT_FALSE(est.EsCercoODivisorConJunquillo(marco, 0, 1));
    EXPECT_TRUE(est.EsCercoODivisorConJunquillo(marco, 0, 3));
    EXPECT_TRUE(est.EsCercoODivisorConHoja(div, 0, 5));
    EXPECT_TRUE(est.EsCercoODivisorConJunquillo(div, 0, 5));
    EXPECT_TRUE(est.EsHojaConCercoODivisor(hoja, 0, 1));
    EXPECT_TRUE(est.EsHojaConCercoODivisor(hoja, 0, 3)); // the separator
    EXPECT_TRUE(est.EsJunquilloConCerco(junq, 0, 1));    // the divisor
    EXPECT_FALSE(est.EsJunquilloConHoja(junq, 0, 1));
    EXPECT_FALSE(est.EsDivisorConCerco(div, 0, 5));
    // The recto or inglete part refers to the cut of the facing element, not of the one asked
    // about. Side 1 of the marco is cut 45/45 but faces a sash cut 90/90, so the answer is recta;
    // asked from the sash, the same joint is inglete.
    EXPECT_TRUE(est.EsCercoConHojaRecta(marco, 0, 1));
    EXPECT_FALSE(est.EsCercoConHojaInglete(marco, 0, 1));
    EXPECT_TRUE(est.EsHojaConCercoInglete(hoja, 0, 1));
    EXPECT_FALSE(est.EsHojaConCercoRecto(hoja, 0, 1));
    EXPECT_FALSE(est.EsHojaConCercoInglete(hoja, 0, 3)); // faces the divisor

    // Frame and divisor variants of the related-profile pairing.
    EXPECT_TRUE(perfilPerfil(est, marco, 0, 1, dppseCercoCHoja));
    EXPECT_FALSE(perfilPerfil(est, marco, 0, 1, dppseDivisorCHoja));
    EXPECT_TRUE(perfilPerfil(est, div, 0, 5, dppseDivisorCHoja));
    EXPECT_FALSE(perfilPerfil(est, div, 0, 5, dppseCercoCHoja));
    EXPECT_TRUE(perfilPerfil(est, junq, 0, 1, dppseJunquilloCCerco));
    EXPECT_TRUE(perfilPerfil(est, hoja, 0, 1, dppseHojaCCerco));
    EXPECT_FALSE(perfilPerfil(est, hoja, 0, 1, dppseHojaCJunquillo));
}

TEST(EstructuraReglas, MecanismosAccesorio)
{
    TEstructura est = modulos(2);
    const int marco = ponElemento(est, 0, 0, deef_Recuadro, deetCerco, 1, true);
    const int h = ponHoja(est, marco, 0, deetHojaOscilo, deho2Hojas1, 2);
    // Profiles go on all four sides of both leaves, so a rejection below comes from the mechanism
    // condition and not from an empty side.
    for (int z = 0; z < 2; ++z)
        for (int s = 1; s <= 4; ++s)
            perfil(est, h, z, s);
    perfil(est, marco, 0, 1);
    auto mec = [&](int E, int Z, int S, int v) {
        Acc a;
        a.mec = v;
        int x = 0;
        return accesorio(est, E, Z, S, a, x);
    };
    // The hinge conditions follow the leaf: Oscilo1 holds on the outer side of zone 0 and Oscilo2
    // on the outer side of zone 1. The normal hinge is refused because the sash is a
    // deetHojaOscilo.
    EXPECT_TRUE(mec(h, 0, 1, dpasmBisagraHoCeOscilo1));
    EXPECT_FALSE(mec(h, 0, 1, dpasmBisagraHoCeOscilo2));
    EXPECT_TRUE(mec(h, 1, 3, dpasmBisagraHoCeOscilo2));
    EXPECT_FALSE(mec(h, 0, 1, dpasmBisagraHoCeNormal));
    EXPECT_TRUE(mec(h, 0, 2, dpasmMecanismoOsciloIzq));
    EXPECT_FALSE(mec(h, 0, 2, dpasmMecanismoOsciloDer));
    EXPECT_TRUE(mec(h, 0, 3, dpasmManetaHojaCentral));
    EXPECT_FALSE(mec(h, 0, 3, dpasmManetaHojaLateral));
    // The central side of the second leaf faces the handle side of the first, and it satisfies two
    // mechanism conditions at once, so these are not mutually exclusive.
    EXPECT_TRUE(mec(h, 1, 1, dpasmContramanetaHoja));
    EXPECT_TRUE(mec(h, 1, 1, dpasmInversora));
    EXPECT_TRUE(mec(marco, 0, 1, dpasmContrabisagraCerco));
    EXPECT_FALSE(mec(marco, 0, 1, dpasmContramanetaCerco));

    // This sash sits directly in the second module, with no marco around it. With three leaves the
    // outer hinge is MasDe2 instead of normal, and leaf 1 hangs from its neighbour, so its side 1
    // is a leaf-to-leaf hinge and not dpasmBisagraHoCe.
    const int h2 = ponHoja(est, 0, 1, deetHojaAbisagrada, deha3HojasInt3, 3);
    perfil(est, h2, 0, 1);
    perfil(est, h2, 1, 1);
    EXPECT_TRUE(mec(h2, 0, 1, dpasmBisagraHoCeMasDe2));
    EXPECT_FALSE(mec(h2, 0, 1, dpasmBisagraHoCeNormal));
    EXPECT_TRUE(mec(h2, 1, 1, dpasmBisagraHojaHoja));
    EXPECT_FALSE(mec(h2, 1, 1, dpasmBisagraHoCe));
}

} // namespace prueba_reglas
