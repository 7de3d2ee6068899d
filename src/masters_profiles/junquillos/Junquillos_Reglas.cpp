/*
 * Turns a bead table into what its six grids show, with functions that keep no state between
 * calls. A list number picks one of the table's vectors. Cuantas gives its size, Columnas its
 * headings and Celda one text, for which the caller passes in the lookups that turn codes into
 * names. Cuantas is also the single bound for lines, used both by Celda before it indexes and by
 * EntradaValida before a row dialog opens.
 */
#include "masters_profiles/junquillos/Junquillos_Reglas.h"

#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "catalogue/junquillos/Junquillos_Texto.h"
#include "foundation/general/General_NumberText.h"

namespace talvex::Junquillos {

using namespace Datos;

namespace {

// Four of the lists share one row type, so they can be handled through one pointer. Null means
// that the list has rows of another type, or that the number is no list. The pointer leads into
// the table itself and is good only while the table lives unchanged.
const std::vector<TDatos_TablaJunquillos_Junquillo>* listaSimple(const TDatos_TablaJunquillos& t, TLista l)
{
    switch (l) {
    case tjl_JuntasInternas: return &t.JuntasInternas;
    case tjl_RectosDeClipar: return &t.JunquillosRectosDeClipar;
    case tjl_CurvosDeClipar: return &t.JunquillosCurvosDeClipar;
    case tjl_CurvosDeGrapa: return &t.JunquillosCurvosDeGrapa;
    default: return nullptr;
    }
}

// The space of a list's line: three whole digits, one decimal, whole values without it, zero as "0".
QString espacio(double e)
{
    return General::Float_ToStrShort0(3, 1, e);
}

} // namespace

int Cuantas(const TDatos_TablaJunquillos& t, TLista l)
{
    if (const auto* s = listaSimple(t, l))
        return int(s->size());
    if (l == tjl_Reductores)
        return int(t.JunquillosReductores.size());
    if (l == tjl_Elementos)
        return int(t.Items.size());
    // An unknown list counts as empty, so Celda finds no valid line in it.
    return 0;
}

// Position in each list is the column number that Celda switches on, so a column moved here must
// be moved there too. The lists are built on first use and shared afterwards, which makes the
// returned reference safe to keep.
const QStringList& Columnas(TLista l)
{
    static const QStringList juntas = {QStringLiteral("Espac;6;Left;;True;True"),
                                       QStringLiteral("Junta interna;14;Left;;True;True"),
                                       QStringLiteral("Descripción;81;Left;;True;True")};
    static const QStringList junquillos = {QStringLiteral("Espac;6;Left;;True;True"),
                                           QStringLiteral("Junquillo;14;Left;;True;True"),
                                           QStringLiteral("Descripción;81;Left;;True;True")};
    static const QStringList reductores = {QStringLiteral("Espac;6;Left;;True;True"),
                                           QStringLiteral("Junquillos;21;Left;;True;True"),
                                           QStringLiteral("Descripción;81;Left;;True;True")};
    static const QStringList elementos = {
        QStringLiteral("Tipo junquillos;17;Left;;True;True"), QStringLiteral("G;2;Left;;True;True"),
        QStringLiteral("Vid;4;Left;;True;True"),           QStringLiteral("Junquillos;21;Left;;True;True"),
        QStringLiteral("Junta interna;15;Left;;True;True"), QStringLiteral("Esquinero;15;Left;;True;True"),
        QStringLiteral("Descripción;81;Left;;True;True")};
    switch (l) {
    case tjl_JuntasInternas: return juntas;
    case tjl_Reductores: return reductores;
    case tjl_Elementos: return elementos;
    // The three bead lists have the same headings, so they share this default.
    default: return junquillos;
    }
}

QString Celda(const TDatos_TablaJunquillos& t, TLista l, int Linea, int Columna, const TNombre& NombrePerfil,
              const TNombre& NombreAccesorio)
{
    // Every index below relies on this test. With 3 lines, 0 to 2 pass, while -1 and 3 give an
    // empty text. The test comes before the cast to size_t, which would turn -1 into a huge index.
    if (Linea < 0 || Linea >= Cuantas(t, l))
        return {};
    const auto i = size_t(Linea);
    if (const auto* s = listaSimple(t, l)) {
        const TDatos_TablaJunquillos_Junquillo& j = (*s)[i];
        switch (Columna) {
        case 0: return espacio(j.Espesor);
        case 1: return j.Codigo;
        // Internal seals are accessories and the other three lists hold profiles, so each needs
        // its own lookup.
        case 2: return l == tjl_JuntasInternas ? NombreAccesorio(j.Codigo) : NombrePerfil(j.Codigo);
        default: return {};
        }
    }
    if (l == tjl_Reductores) {
        const TDatos_TablaJunquillos_Junquillo2& r = t.JunquillosReductores[i];
        switch (Columna) {
        case 0: return espacio(r.Espesor);
        // A reducer row has no bead type of its own, so the joining rule is fixed here; the
        // elements below pass the type stored in their row.
        case 1: return Datos::Junquillos_Une(r.Codigo1, r.Codigo2, dejeReductor);
        case 2: return Datos::Junquillos_Une(NombrePerfil(r.Codigo1), NombrePerfil(r.Codigo2), dejeReductor);
        default: return {};
        }
    }
    // Only the elements get this far: the other lists have returned, and an unknown one has no
    // valid line.
    const TDatos_TablaJunquillos_Item& e = t.Items[i];
    switch (Columna) {
    case 0: return DatosEstructura_JunquillosExt_Texto(e.TipoJunquillo, 16);
    case 1: return DatosEstructura_Sellado_Texto(e.TipoSellado, 1);
    case 2: return General::Int_ToStrGrouped(e.Espesor);
    case 3: return Datos::Junquillos_Une(e.Junquillo1, e.Junquillo2, e.TipoJunquillo);
    case 4: return e.JuntaInterna;
    case 5: return e.Esquinero;
    case 6: return Datos::Junquillos_Une(NombrePerfil(e.Junquillo1), NombrePerfil(e.Junquillo2), e.TipoJunquillo);
    default: return {};
    }
}

bool EntradaValida(TLista Lista, General::TRecordEditMode Modo, const TDatos_TablaJunquillos* Tabla, int Linea)
{
    if (!Tabla)
        return false;
    // This must stand before the test for adding, which would otherwise let an element be added.
    if (Lista == tjl_Elementos && Modo != General::rem_Show)
        return false;
    // A new row has no line yet, so Linea is not looked at.
    if (Modo == General::rem_Add)
        return true;
    return Linea >= 0 && Linea < Cuantas(*Tabla, Lista);
}

} // namespace talvex::Junquillos
