// The six blobs of the profile model (basic data, uses, finishes,
// accessories, associated profiles, points; uses and points also in their old
// numbering), each input read by all of them.  A refused blob leaves its set
// empty.  Every item of a set read is found by the part's own look-up, at or
// before its place, and the search of a set in key order finds what the
// linear walk finds.  A set that reads is written whole, read back and written
// whole again to the same bytes.  Then one profile's items go through its view and back
// into the set: the blob written with only that run replaced must be the blob
// the whole set writes.
#include "FuzzTarget.h"

#include "catalogue/perfiles/Datos_Perfiles_Acabados.h"
#include "catalogue/perfiles/Datos_Perfiles_Accesorios.h"
#include "catalogue/perfiles/Datos_Perfiles_Basicos.h"
#include "catalogue/perfiles/Datos_Perfiles_Perfiles.h"
#include "catalogue/perfiles/Datos_Perfiles_Puntos.h"
#include "catalogue/perfiles/Datos_Perfiles_Utilizaciones.h"

#include <cstdlib>

namespace {

using namespace talvex;

// The set's blob written item by item, not given back as read.
template <class Set> QByteArray entera(Set& set)
{
    ++set.Conjunto().Cambios;
    return set.SaveToBytes();
}

// Find: int(const Set&, const Item&), the part's look-up of an item's key.
template <class Set, class Find> void busca(Set& set, Find find)
{
    auto& c = set.Conjunto();
    for (int i = 0; i < c.Count() && i < 64; ++i) {
        const auto& item = c.Items[size_t(i)];
        c.Lineal = false;
        const int j = find(set, item);
        c.Lineal = true;
        const int lineal = find(set, item);
        c.Lineal = false;
        if (j < 0 || j > i || j != lineal)
            std::abort();
    }
}

// Read: bool(Set&, const QByteArray&), the first reading (old numbering or
// not); Find as above.
template <class Set, class View, class Read, class Find> void comprueba(const QByteArray& bytes, Read read, Find find)
{
    Set set;
    if (!read(set, bytes)) {
        if (set.Conjunto().Count() != 0)
            std::abort();
        return;
    }
    busca(set, find);
    const QByteArray escrita = entera(set);
    Set otra;
    if (!otra.LoadFromBytes(escrita) || otra.Conjunto().Count() != set.Conjunto().Count() || entera(otra) != escrita)
        std::abort();
    if (otra.Conjunto().Count() == 0)
        return;
    // The middle profile, so that items stay on both sides of its run.
    View vista;
    vista.SetPerfil(otra.Conjunto().Items[size_t(otra.Conjunto().Count() / 2)].Perfil);
    vista.LoadFromFullset(&otra);
    if (!vista.SaveToFullset(&otra))
        return;
    const QByteArray empalmada = otra.SaveToBytes();
    if (empalmada != entera(otra))
        std::abort();
    Set leida;
    if (!leida.LoadFromBytes(empalmada) || leida.Conjunto().Count() != otra.Conjunto().Count())
        std::abort();
}

template <class Set, class View, class Find> void comprueba(const QByteArray& bytes, Find find)
{
    comprueba<Set, View>(bytes, [](Set& s, const QByteArray& b) { return s.LoadFromBytes(b); }, find);
}

template <class Set, class View, class Find> void compruebaAntiguo(const QByteArray& bytes, Find find)
{
    comprueba<Set, View>(bytes, [](Set& s, const QByteArray& b) { return s.LoadFromBytes(b, true); }, find);
}

int buscaBasico(const TDatos_Perfiles_Basicos& s, const TDatos_Perfil_Basicos_Item& i)
{
    return s.IndexOfItem(i.Perfil);
}
int buscaUso(const TDatos_Perfiles_Utilizaciones& s, const TDatos_Perfil_Utilizaciones_Item& i)
{
    return s.ItemIndex(i.Perfil, i.Utilizacion, i.Subutilizacion);
}
int buscaAcabado(const TDatos_Perfiles_Acabados& s, const TDatos_Perfil_Acabados_Item& i)
{
    return s.ItemIndex(i.Perfil, i.Acabado);
}
int buscaAccesorio(const TDatos_Perfiles_Accesorios& s, const TDatos_Perfil_Accesorios_Item& i)
{
    return s.IndexOfItem(i.Perfil, i.Utilizacion, i.Subutilizacion, i.Tipo, i.TipoExtendido, i.Accesorio, i.Linea);
}
int buscaPerfil(const TDatos_Perfiles_Perfiles& s, const TDatos_Perfil_Perfiles_Item& i)
{
    return s.IndexOfItem(i.Perfil, i.Utilizacion, i.Subutilizacion, i.PerfilAsociadoCod, i.PerfilAsociadoUti,
                         i.PerfilAsociadoSub, i.Linea);
}
int buscaPunto(const TDatos_Perfiles_Puntos& s, const TDatos_Perfil_Puntos_Item& i) { return s.IndexOfItem(i); }

} // namespace

TALVEX_FUZZ_TARGET(perfiles)
{
    const QByteArray bytes = talvex_fuzz::bytes(data, size);
    comprueba<TDatos_Perfiles_Basicos, TDatos_Perfil_Basicos>(bytes, buscaBasico);
    comprueba<TDatos_Perfiles_Utilizaciones, TDatos_Perfil_Utilizaciones>(bytes, buscaUso);
    compruebaAntiguo<TDatos_Perfiles_Utilizaciones, TDatos_Perfil_Utilizaciones>(bytes, buscaUso);
    comprueba<TDatos_Perfiles_Acabados, TDatos_Perfil_Acabados>(bytes, buscaAcabado);
    comprueba<TDatos_Perfiles_Accesorios, TDatos_Perfil_Accesorios>(bytes, buscaAccesorio);
    comprueba<TDatos_Perfiles_Perfiles, TDatos_Perfil_Perfiles>(bytes, buscaPerfil);
    comprueba<TDatos_Perfiles_Puntos, TDatos_Perfil_Puntos>(bytes, buscaPunto);
    compruebaAntiguo<TDatos_Perfiles_Puntos, TDatos_Perfil_Puntos>(bytes, buscaPunto);
    return 0;
}
