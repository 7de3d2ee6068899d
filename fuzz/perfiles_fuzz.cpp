// The six blobs of the profile model (basic data, uses, finishes,
// accessories, associated profiles, points; uses and points also in their old
// numbering), each input read by all of them.  A refused blob leaves its set
// empty.  A set that reads is written whole, read back and written whole again
// to the same bytes.  Then one profile's items go through its view and back
// into the set: the blob written with only that run replaced must be the blob
// the whole set writes.
#include "FuzzTarget.h"

#include "catalogue/Datos_Perfiles_Acabados.h"
#include "catalogue/Datos_Perfiles_Accesorios.h"
#include "catalogue/Datos_Perfiles_Basicos.h"
#include "catalogue/Datos_Perfiles_Perfiles.h"
#include "catalogue/Datos_Perfiles_Puntos.h"
#include "catalogue/Datos_Perfiles_Utilizaciones.h"

#include <cstdlib>

namespace {

using namespace talvex;

// The set's blob written item by item, not given back as read.
template <class Set> QByteArray entera(Set& set)
{
    ++set.Conjunto().Cambios;
    return set.SaveToBytes();
}

// Read: bool(Set&, const QByteArray&), the first reading (old numbering or not).
template <class Set, class View, class Read> void comprueba(const QByteArray& bytes, Read read)
{
    Set set;
    if (!read(set, bytes)) {
        if (set.Conjunto().Count() != 0)
            std::abort();
        return;
    }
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

template <class Set, class View> void comprueba(const QByteArray& bytes)
{
    comprueba<Set, View>(bytes, [](Set& s, const QByteArray& b) { return s.LoadFromBytes(b); });
}

template <class Set, class View> void compruebaAntiguo(const QByteArray& bytes)
{
    comprueba<Set, View>(bytes, [](Set& s, const QByteArray& b) { return s.LoadFromBytes(b, true); });
}

} // namespace

TALVEX_FUZZ_TARGET(perfiles)
{
    const QByteArray bytes = talvex_fuzz::bytes(data, size);
    comprueba<TDatos_Perfiles_Basicos, TDatos_Perfil_Basicos>(bytes);
    comprueba<TDatos_Perfiles_Utilizaciones, TDatos_Perfil_Utilizaciones>(bytes);
    compruebaAntiguo<TDatos_Perfiles_Utilizaciones, TDatos_Perfil_Utilizaciones>(bytes);
    comprueba<TDatos_Perfiles_Acabados, TDatos_Perfil_Acabados>(bytes);
    comprueba<TDatos_Perfiles_Accesorios, TDatos_Perfil_Accesorios>(bytes);
    comprueba<TDatos_Perfiles_Perfiles, TDatos_Perfil_Perfiles>(bytes);
    comprueba<TDatos_Perfiles_Puntos, TDatos_Perfil_Puntos>(bytes);
    compruebaAntiguo<TDatos_Perfiles_Puntos, TDatos_Perfil_Puntos>(bytes);
    return 0;
}
