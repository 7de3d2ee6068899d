/*
 * Checks which sides of an element's zones carry hinges, handles and the other pieces of hardware,
 * by asking TEstructura's per-side queries. The table-driven part builds a one-module structure
 * holding a single sash, sweeps the queries over a grid of zones and sides, and compares the hits
 * as a set with a row in a compact text notation, so an extra side fails as surely as a missing
 * one. The remaining tests cover what a row cannot show: element numbers and zones that do not
 * exist, folding sashes, zone direction, and a frame judged by the sash inside it.
 */
#include "structure/Estructura.h"

#include "EstructuraTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

using namespace talvex;
using namespace talvex::Datos;
using talvex::test::modulo;
using talvex::test::ponElemento;

namespace prueba_herrajes {

TEstructura unModulo()
{
    TEstructura est;
    est.SetModulos(1, {}, false, false, true, false, true, {modulo(1000, 1000)});
    return est;
}

using Pregunta = bool (TEstructura::*)(int, int, int) const;

// The key is the letter that stands for the query in the expected strings, so each must be a
// single character. Two keys are digits, like the zones and sides themselves; esperado tells them
// apart by the length of the word.
const std::map<char, Pregunta> kPreguntas = {
    {'B', &TEstructura::LadoBisagra},         {'H', &TEstructura::LadoBisagraHojaHoja},
    {'P', &TEstructura::LadoBisagraPivotante}, {'M', &TEstructura::LadoManeta},
    {'I', &TEstructura::LadoInversora},       {'C', &TEstructura::LadoCentralCorredera},
    {'O', &TEstructura::LadoMecanismoOscilo}, {'1', &TEstructura::LadoBisagraOscilo},
    {'2', &TEstructura::LadoBisagraOscilo2},  {'K', &TEstructura::LadoContramaneta},
};

// "B01 13 M11": query B true on 0:1 and 1:3, M on 1:1, everything else false.
std::set<std::string> esperado(const std::string& t)
{
    std::set<std::string> r;
    std::istringstream is(t);
    std::string w;
    // A row has to open with a query letter, because a two-digit word takes whatever query came
    // before it.
    char q = 0;
    while (is >> w) {
        // A word names a new query if it starts with a non-digit or is three characters long;
        // otherwise it is a zone and side for the current one. In "O02 101 213", 101 is query 1 on
        // 0:1 and 213 is query 2 on 1:3, while the 13 in "B01 13" stays with B. This works only
        // while zones and sides have one digit each.
        if (!isdigit(static_cast<unsigned char>(w[0])) || w.size() == 3) {
            q = w[0];
            w = w.substr(1);
        }
        r.insert(std::string(1, q) + w);
    }
    return r;
}

std::set<std::string> obtenido(const TEstructura& est, int e)
{
    std::set<std::string> r;
    for (const auto& [q, f] : kPreguntas)
        for (int z = -1; z <= 6; ++z)
            for (int s = 0; s <= 6; ++s)
                if ((est.*f)(e, z, s))
                    r.insert(std::string(1, q) + std::to_string(z) + std::to_string(s));
    return r;
}

struct Caso {
    TDatosEstructura_ElementoTipo tipo;
    // A plain int, because each kind of sash has its own opening enumeration; conHoja converts it.
    int apertura;
    // Becomes the number of zones of the sash, which need not match the opening: some tests make
    // them differ deliberately.
    int hojas;
    // Sides run 1 left, 2 top, 3 right, 4 bottom. A leaf hinged on its left is "B01 M03", with the
    // handle opposite the hinges. With two leaves and the handle on 0:3, the side it meets is 1:1,
    // which is where the inverter and the counter-handle are expected: "M03 I11 K11".
    const char* lados;
};

// Returns the structure by value and the number of the sash through e, which the caller needs for
// every query.
TEstructura conHoja(const Caso& c, int& e)
{
    TEstructura est = unModulo();
    e = ponElemento(est, 0, 0, deef_Recuadro, c.tipo, c.hojas, true);
    TEstructuraElementoInfo& i = est.Elementos().Items(e)->Info;
    // The same number goes into the opening field of all five kinds, so no switch on the kind is
    // needed. The queries must then choose the field by the element's type.
    i.HojaAbi_Apertura = DatosEstructura_HojaAbisagrada_DeInteger(c.apertura);
    i.HojaOsc_Apertura = DatosEstructura_HojaOscilo_DeInteger(c.apertura);
    i.HojaPiv_Apertura = DatosEstructura_HojaPivotante_DeInteger(c.apertura);
    i.HojaVai_Apertura = DatosEstructura_HojaVaiven_DeInteger(c.apertura);
    i.HojaCor_Apertura = DatosEstructura_HojaCorredera_DeInteger(c.apertura);
    return est;
}

// Every opening of the five table-driven kinds, with the counter-handle sides
// derived from the handle (K) written out.
const Caso kCasos[] = {
    {deetHojaAbisagrada, dehaUnknow, 2, ""},
    {deetHojaAbisagrada, deha1HojaIntIzq, 1, "B01 M03"},
    {deetHojaAbisagrada, deha1HojaExtIzq, 1, "B01 M03"},
    {deetHojaAbisagrada, deha1HojaIntDer, 1, "B03 M01"},
    {deetHojaAbisagrada, deha1HojaExtDer, 1, "B03 M01"},
    {deetHojaAbisagrada, deha1HojaIntAba, 1, "B04 M02"},
    {deetHojaAbisagrada, deha1HojaExtAba, 1, "B04 M02"},
    {deetHojaAbisagrada, deha1HojaIntArr, 1, "B02 M04"},
    {deetHojaAbisagrada, deha1HojaExtArr, 1, "B02 M04"},
    {deetHojaAbisagrada, deha2HojasInt2, 2, "B01 13 M11 I03 K03"},
    {deetHojaAbisagrada, deha2HojasExt2, 2, "B01 13 M11 I03 K03"},
    {deetHojaAbisagrada, deha2HojasInt1, 2, "B01 13 M03 I11 K11"},
    {deetHojaAbisagrada, deha2HojasExt1, 2, "B01 13 M03 I11 K11"},
    {deetHojaAbisagrada, deha3HojasInt3, 3, "B01 23 H11 M21 I03 13 K13"},
    {deetHojaAbisagrada, deha3HojasExt3, 3, "B01 23 H11 M21 I03 13 K13"},
    {deetHojaAbisagrada, deha3HojasInt2I, 3, "B01 23 H11 M13 I03 21 K21"},
    {deetHojaAbisagrada, deha3HojasExt2I, 3, "B01 23 H11 M13 I03 21 K21"},
    {deetHojaAbisagrada, deha3HojasInt2D, 3, "B01 23 H13 M11 I03 21 K03"},
    {deetHojaAbisagrada, deha3HojasExt2D, 3, "B01 23 H13 M11 I03 21 K03"},
    {deetHojaAbisagrada, deha3HojasInt1, 3, "B01 23 H13 M03 I11 21 K11"},
    {deetHojaAbisagrada, deha3HojasExt1, 3, "B01 23 H13 M03 I11 21 K11"},
    {deetHojaAbisagrada, deha4HojasInt3, 4, "B01 33 H11 23 M21 I03 13 31 K13"},
    {deetHojaAbisagrada, deha4HojasExt3, 4, "B01 33 H11 23 M21 I03 13 31 K13"},
    {deetHojaAbisagrada, deha4HojasInt2, 4, "B01 33 H11 23 M13 I03 21 31 K21"},
    {deetHojaAbisagrada, deha4HojasExt2, 4, "B01 33 H11 23 M13 I03 21 31 K21"},
    {deetHojaOscilo, deho1HojaIzq, 1, "B01 M03 O02 101"},
    {deetHojaOscilo, deho1HojaDer, 1, "B03 M01 O02 103"},
    {deetHojaOscilo, deho2Hojas2, 2, "B01 13 M11 I03 O12 113 201 K03"},
    {deetHojaOscilo, deho2Hojas1, 2, "B01 13 M03 I11 O02 101 213 K11"},
    {deetHojaPivotante, dehp1HojaIzq, 1, "P02 04 M03"},
    {deetHojaPivotante, dehp1HojaDer, 1, "P02 04 M01"},
    {deetHojaPivotante, dehp1HojaAba, 1, "P01 03 M02"},
    {deetHojaPivotante, dehp1HojaArr, 1, "P01 03 M04"},
    {deetHojaVaiven, dehv1HojaIzq, 1, "B01 M03"},
    {deetHojaVaiven, dehv1HojaDer, 1, "B03 M01"},
    {deetHojaVaiven, dehv2Hojas, 2, "B01 13 M11 I03 K03"},
    {deetHojaCorredera, dehc2Carriles2HojasEI, 2, "M01 13 C03 11"},
    {deetHojaCorredera, dehc2Carriles2HojasIE, 2, "M01 13 C03 11"},
    {deetHojaCorredera, dehc2Carriles3HojasIEI, 3, "M01 23 C03 11 13 21"},
    {deetHojaCorredera, dehc2Carriles3HojasEIE, 3, "M01 23 C03 11 13 21"},
    {deetHojaCorredera, dehc2Carriles3HojasEII3, 3, "M01 21 23 C03 11 K13"},
    {deetHojaCorredera, dehc2Carriles3HojasEII2, 3, "M01 13 23 C03 11 K21"},
    {deetHojaCorredera, dehc2Carriles3HojasIIE2, 3, "M01 11 23 C13 21 K03"},
    {deetHojaCorredera, dehc2Carriles3HojasIIE1, 3, "M01 03 23 C13 21 K11"},
    {deetHojaCorredera, dehc2Carriles4HojasEIIE3, 4, "M01 21 33 C03 11 23 31 K13"},
    {deetHojaCorredera, dehc2Carriles4HojasIEEI3, 4, "M01 21 33 C03 11 23 31 K13"},
    {deetHojaCorredera, dehc2Carriles4HojasEIIE2, 4, "M01 13 33 C03 11 23 31 K21"},
    {deetHojaCorredera, dehc2Carriles4HojasIEEI2, 4, "M01 13 33 C03 11 23 31 K21"},
    {deetHojaCorredera, dehc3Carriles3HojasEMI, 3, "M01 23 C03 11 13 21"},
    {deetHojaCorredera, dehc3Carriles3HojasIME, 3, "M01 23 C03 11 13 21"},
    {deetHojaCorredera, dehc3Carriles6HojasEMIIME4, 6, "M01 31 53 C03 11 13 21 33 41 43 51 K23"},
    {deetHojaCorredera, dehc3Carriles6HojasIMEEMI4, 6, "M01 31 53 C03 11 13 21 33 41 43 51 K23"},
    {deetHojaCorredera, dehc3Carriles6HojasEMIIME3, 6, "M01 23 53 C03 11 13 21 33 41 43 51 K31"},
    {deetHojaCorredera, dehc3Carriles6HojasIMEEMI3, 6, "M01 23 53 C03 11 13 21 33 41 43 51 K31"},
    {deetHojaCorredera, dehc1CarrilFijoYHoja, 1, "M03 C01"},
    {deetHojaCorredera, dehc1CarrilHojaYFijo, 1, "M01 C03"},
};

TEST(EstructuraHerrajes, TablasDeCadaApertura)
{
    for (const Caso& c : kCasos) {
        // All rows share one assertion, so the trace is what identifies the failing one, by kind
        // and opening number.
        SCOPED_TRACE(testing::Message() << int(c.tipo) << "/" << c.apertura);
        int e = -1;
        const TEstructura est = conHoja(c, e);
        EXPECT_EQ(obtenido(est, e), esperado(c.lados));
    }
}

TEST(EstructuraHerrajes, TodasLasAperturasEnumeradasTienenFila)
{
    // Every known opening of a table-driven kind gives a handle somewhere.
    std::map<int, int> ultima = {{deetHojaAbisagrada, deha4HojasExt2}, {deetHojaOscilo, deho2Hojas1},
                                 {deetHojaPivotante, dehp1HojaArr},   {deetHojaVaiven, dehv2Hojas},
                                 {deetHojaCorredera, dehc1CarrilHojaYFijo}};
    // Counts from 1 up to the last opening listed for each kind, which relies on the enumerators
    // being consecutive. An opening appended after that last one is not visited until its entry in
    // the map is moved on.
    for (const auto& [tipo, ult] : ultima)
        for (int a = 1; a <= ult; ++a) {
            int e = -1;
            // Six zones are enough for the widest opening, so a missing zone cannot be the reason
            // for finding no handle.
            const TEstructura est = conHoja({TDatosEstructura_ElementoTipo(tipo), a, 6, ""}, e);
            bool alguna = false;
            for (int z = 0; z < 6; ++z)
                for (int s = 1; s <= 4; ++s)
                    alguna = alguna || est.LadoManeta(e, z, s);
            EXPECT_TRUE(alguna) << tipo << "/" << a;
        }
}

TEST(EstructuraHerrajes, ZonasFijadasPorLaAperturaSalvoInversora)
{
    // A two-leaf opening on a one-zone sash: the table still answers for zone
    // 1, except the inverter which needs the zone to exist.
    int e = -1;
    const TEstructura est = conHoja({deetHojaAbisagrada, deha2HojasInt1, 1, ""}, e);
    EXPECT_TRUE(est.LadoBisagra(e, 1, 3));
    // The table row for this opening has I11, so the absent zone 1 is the only reason for the
    // false here.
    EXPECT_FALSE(est.LadoInversora(e, 1, 1));
    // Numbers that belong to no element are answered with false, whether negative or beyond the
    // last one.
    EXPECT_FALSE(est.LadoBisagra(-1, 0, 1));
    EXPECT_FALSE(est.LadoManeta(77, 0, 3));
}

TEST(EstructuraHerrajes, EsHojaAbisagradaMasDe2Hojas)
{
    // The sash keeps three zones throughout, so one-leaf and two-leaf openings must still give
    // false: the opening decides, not the zone count. The comparison with deha3HojasInt3 needs the
    // enumeration to list the three-leaf and four-leaf openings after the smaller ones.
    for (int a = 0; a <= deha4HojasExt2; ++a) {
        int e = -1;
        const TEstructura est = conHoja({deetHojaAbisagrada, a, 3, ""}, e);
        EXPECT_EQ(est.EsHojaAbisagradaMasDe2Hojas(e), a >= deha3HojasInt3) << a;
    }
    int e = -1;
    // conHoja also writes this number into the hinged-sash field, so the false has to come from
    // the element's type.
    const TEstructura est = conHoja({deetHojaOscilo, deha3HojasInt3, 3, ""}, e);
    EXPECT_FALSE(est.EsHojaAbisagradaMasDe2Hojas(e));
}

struct CasoPlegable {
    // k is the leaf with the handle, counted from 1, and izq puts it on that leaf's left side
    // instead of its right. With k = 2 the handle is on zone 1: M13, or M11 when izq is true.
    // Neither 0 nor a number above hojas gives a handle.
    int hojas, k;
    bool izq;
    const char* lados;
};

TEST(EstructuraHerrajes, Plegable)
{
    // The outer sides are hinged in every case. K appears only when another leaf faces the handle:
    // leaf 4 of 4 handled on its right, or leaf 1 on its left, has no neighbour there.
    const CasoPlegable casos[] = {
        {3, 2, false, "B01 23 M13 H11 I11 21 K21"},
        {3, 2, true, "B01 23 M11 H13 I13 03 K03"},
        {3, 0, false, "B01 23 H03 13 I01 03 13"},
        {4, 4, false, "B01 33 M33 H11 21 31 I11 21 31"},
        {4, 1, true, "B01 33 M01 H03 13 23 I03 13 23"},
        {3, 5, false, "B01 23 H11 21 I11 21"},
    };
    for (const CasoPlegable& c : casos) {
        SCOPED_TRACE(testing::Message() << c.hojas << "/" << c.k << "/" << c.izq);
        TEstructura est = unModulo();
        const int e = ponElemento(est, 0, 0, deef_Recuadro, deetHojaPlegable, c.hojas, true);
        est.Elementos().Items(e)->Info.HojaPle_ManHoja = c.k;
        est.Elementos().Items(e)->Info.HojaPle_ManIzq = c.izq;
        EXPECT_EQ(obtenido(est, e), esperado(c.lados));
    }
}

TEST(EstructuraHerrajes, ContramanetaNecesitaZonasHorizontales)
{
    TEstructura est = unModulo();
    // Same kind, opening and zone count as the table row that expects K03; the false passed last,
    // where that row's sash gets true, is what removes the counter-handle.
    const int e = ponElemento(est, 0, 0, deef_Recuadro, deetHojaAbisagrada, 2, false);
    est.Elementos().Items(e)->Info.HojaAbi_Apertura = deha2HojasInt2;
    for (int z = 0; z < 2; ++z)
        for (int s = 0; s <= 6; ++s)
            EXPECT_FALSE(est.LadoContramaneta(e, z, s));
    EXPECT_TRUE(est.LadoConCierre(e, 1, 1)); // the handle itself
    EXPECT_FALSE(est.LadoConCierre(e, 0, 3));
}

TEST(EstructuraHerrajes, CercoFrenteABisagraYManeta)
{
    TEstructura est = unModulo();
    const int marco = ponElemento(est, 0, 0, deef_Recuadro, deetCerco, 1, true);
    const int hoja = ponElemento(est, marco, 0, deef_Recuadro, deetHojaAbisagrada, 2, true);
    est.Elementos().Items(hoja)->Info.HojaAbi_Apertura = deha2HojasInt1;
    // The frame is asked about its own zone 0, yet the two hinges belong to different leaves, 0:1
    // and 1:3 of the sash.
    EXPECT_TRUE(est.LadoCercoBisagra(marco, 0, 1));
    EXPECT_TRUE(est.LadoCercoBisagra(marco, 0, 3));
    EXPECT_FALSE(est.LadoCercoBisagra(marco, 0, 2));
    EXPECT_FALSE(est.LadoCercoBisagra(marco, 1, 1)); // no such zone
    // The handle is on 0:3, between the two leaves, so no side of the frame faces it.
    for (int s = 0; s <= 6; ++s)
        EXPECT_FALSE(est.LadoCercoContramaneta(marco, 0, s));
    EXPECT_FALSE(est.LadoCercoBisagra(hoja, 0, 1)); // not a frame

    // A single leaf handled on its right: the frame's right side faces it.
    est.Elementos().Items(hoja)->Info.HojaAbi_Apertura = deha1HojaIntIzq;
    // With a single zone the leaf's right side lies against the frame instead of against a second
    // leaf.
    est.Elementos().SetZonasCount(hoja, 1);
    EXPECT_TRUE(est.LadoCercoContramaneta(marco, 0, 3));
    EXPECT_FALSE(est.LadoCercoContramaneta(marco, 0, 1));

    // A pivot sash: the frame faces its pivots.
    est.Elementos().Items(hoja)->Tipo = deetHojaPivotante;
    est.Elementos().Items(hoja)->Info.HojaPiv_Apertura = dehp1HojaIzq;
    EXPECT_TRUE(est.LadoCercoBisagra(marco, 0, 2));
    EXPECT_TRUE(est.LadoCercoBisagra(marco, 0, 4));
    // The hinged opening set earlier is still stored and would put hinges on the left; after the
    // change of type it must no longer count.
    EXPECT_FALSE(est.LadoCercoBisagra(marco, 0, 1));
}

} // namespace prueba_herrajes
