/*
 * Turns a value's number, known only at run time, into a call of the matching member of a record,
 * so that a caller can loop over the values instead of naming each one. Two lists of names drive
 * it: each template defines TALVEX_X, expands a list into the cases of a switch and undefines it,
 * which frees the name for the next template. The record type is a template parameter, and a
 * record lacking a member that an instantiated template names is refused at compile time. No state
 * is kept between calls.
 */
#pragma once
// The fifteen values a family can fix, read and written by their number on
// any of the four records that carry them (glass, family, both bulk
// changes), with the flags each has: a family's or a family change's _Has,
// a bulk change's _Change, and the mode (_Como) of the five costs.
#include "masters_business/vidrios/Vidrios_Reglas.h"

#include <cmath>
#include <type_traits>

namespace talvex {

// Each name is pasted after vva_ and into the record's members (Peso gives vva_Peso, Peso(),
// SetPeso, Peso_Has), so the spelling must match in all of them. A value added to TVidrios_Valor
// but not here would compile, yet read as an invalid QVariant and be ignored when written.
#define TALVEX_VIDRIOS_VALORES(X)                                                                         \
    X(Proveedor) X(Reagrupamiento) X(EspesorTotal) X(EspesorVidrio) X(Peso) X(Transmitancia) X(Coste_M2)   \
    X(Coste_M2_Minimo) X(Coste_M2_MultiplosHor) X(Coste_M2_MultiplosVer) X(Coste_RecargoEnergetico)       \
    X(Coste_M_Pulido) X(Coste_M_Biselado) X(Coste_M_Intercalario) X(Coste_M_IntercalarioUds)
// Kept apart because only names whose record has a _Como member may stand here; the full list
// would not compile in the mode templates.
#define TALVEX_VIDRIOS_COSTES_CON_MODO(X)                                                                 \
    X(Coste_M2) X(Coste_RecargoEnergetico) X(Coste_M_Pulido) X(Coste_M_Biselado) X(Coste_M_Intercalario)

// A code as text, a number as a double.
template <class T>
QVariant Vidrios_LeeValor(const T& d, TVidrios_Valor v)
{
    switch (v) {
// The getter's return type picks the branch at compile time. An int of 6 comes out as 6.0, so
// callers handle just two kinds: text and double.
#define TALVEX_X(N)                                                                                       \
    case vva_##N:                                                                                         \
        if constexpr (std::is_same_v<std::decay_t<decltype(d.N())>, QString>)                             \
            return d.N();                                                                                 \
        else                                                                                              \
            return double(d.N());
        TALVEX_VIDRIOS_VALORES(TALVEX_X)
#undef TALVEX_X
    }
    return {};
}

template <class T>
void Vidrios_EscribeValor(T& d, TVidrios_Valor v, const QVariant& x)
{
    switch (v) {
// Whole values are rounded, not cut: 2.9999 is stored as 3, where a plain int() would give 2. A
// QVariant that holds no number writes 0.
#define TALVEX_X(N)                                                                                       \
    case vva_##N:                                                                                         \
        if constexpr (std::is_same_v<std::decay_t<decltype(d.N())>, QString>)                             \
            d.Set##N(x.toString());                                                                       \
        else if constexpr (std::is_same_v<std::decay_t<decltype(d.N())>, int>)                            \
            d.Set##N(int(std::lround(x.toDouble())));                                                     \
        else                                                                                              \
            d.Set##N(x.toDouble());                                                                       \
        return;
        TALVEX_VIDRIOS_VALORES(TALVEX_X)
#undef TALVEX_X
    }
}

// Every case is compiled whatever v is, so T needs a _Has for each name of the list.
template <class T>
bool Vidrios_LeeHas(const T& d, TVidrios_Valor v)
{
    switch (v) {
#define TALVEX_X(N)                                                                                       \
    case vva_##N: return d.N##_Has();
        TALVEX_VIDRIOS_VALORES(TALVEX_X)
#undef TALVEX_X
    }
    return false;
}

template <class T>
void Vidrios_EscribeHas(T& d, TVidrios_Valor v, bool x)
{
    switch (v) {
#define TALVEX_X(N)                                                                                       \
    case vva_##N: d.Set##N##_Has(x); return;
        TALVEX_VIDRIOS_VALORES(TALVEX_X)
#undef TALVEX_X
    }
}

template <class T>
bool Vidrios_LeeChange(const T& d, TVidrios_Valor v)
{
    switch (v) {
#define TALVEX_X(N)                                                                                       \
    case vva_##N: return d.N##_Change();
        TALVEX_VIDRIOS_VALORES(TALVEX_X)
#undef TALVEX_X
    }
    return false;
}

template <class T>
void Vidrios_EscribeChange(T& d, TVidrios_Valor v, bool x)
{
    switch (v) {
#define TALVEX_X(N)                                                                                       \
    case vva_##N: d.Set##N##_Change(x); return;
        TALVEX_VIDRIOS_VALORES(TALVEX_X)
#undef TALVEX_X
    }
}

// The mode of one of the five costs; 0 for the other values.
template <class T>
int Vidrios_LeeComo(const T& d, TVidrios_Valor v)
{
    switch (v) {
#define TALVEX_X(N)                                                                                       \
    case vva_##N: return d.N##_Como();
        TALVEX_VIDRIOS_COSTES_CON_MODO(TALVEX_X)
#undef TALVEX_X
    default: return 0;
    }
}

// A value without a mode is ignored, so a loop over all the values may call this without testing
// ConModo first.
template <class T>
void Vidrios_EscribeComo(T& d, TVidrios_Valor v, int x)
{
    switch (v) {
#define TALVEX_X(N)                                                                                       \
    case vva_##N: d.Set##N##_Como(x); return;
        TALVEX_VIDRIOS_COSTES_CON_MODO(TALVEX_X)
#undef TALVEX_X
    default: return;
    }
}

} // namespace talvex
