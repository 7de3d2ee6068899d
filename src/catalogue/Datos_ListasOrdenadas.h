#pragma once
// Item lists of the catalogue's data classes: access by index (nullptr out of
// range), deletion closing the gap, and the accessory lists of the parameter
// sets (inner shutters, slats), kept in code-unit order of Codigo where
// several entries may share a code and a new one goes after those.
#include <QString>

#include <vector>

namespace talvex::ListasOrdenadas {

template <class A> A* Get(std::vector<A>& lista, int item)
{
    return item >= 0 && item < int(lista.size()) ? &lista[size_t(item)] : nullptr;
}

template <class A> const A* Get(const std::vector<A>& lista, int item)
{
    return item >= 0 && item < int(lista.size()) ? &lista[size_t(item)] : nullptr;
}

template <class A> bool Delete(std::vector<A>& lista, int item)
{
    if (!Get(lista, item))
        return false;
    lista.erase(lista.begin() + item);
    return true;
}

template <class A> int AddPorCodigo(std::vector<A>& lista, A accesorio)
{
    size_t at = 0;
    while (at < lista.size() && QString::compare(lista[at].Codigo, accesorio.Codigo, Qt::CaseSensitive) <= 0)
        ++at;
    lista.insert(lista.begin() + qsizetype(at), std::move(accesorio));
    return int(at);
}

// The same code keeps the entry's place; another code moves it to its place.
template <class A> int EditPorCodigo(std::vector<A>& lista, int item, A accesorio)
{
    A* actual = Get(lista, item);
    if (!actual)
        return -1;
    if (actual->Codigo == accesorio.Codigo) {
        *actual = std::move(accesorio);
        return item;
    }
    Delete(lista, item);
    return AddPorCodigo(lista, std::move(accesorio));
}

} // namespace talvex::ListasOrdenadas
