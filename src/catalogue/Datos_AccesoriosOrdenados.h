#pragma once
// Accessory lists of the parameter sets (inner shutters, slats): kept in
// code-unit order of Codigo, several entries may share a code, a new entry
// goes after those with the same code.
#include <QString>

#include <vector>

namespace talvex::AccesoriosOrdenados {

template <class A> int Add(std::vector<A>& lista, A accesorio)
{
    size_t at = 0;
    while (at < lista.size() && QString::compare(lista[at].Codigo, accesorio.Codigo, Qt::CaseSensitive) <= 0)
        ++at;
    lista.insert(lista.begin() + qsizetype(at), std::move(accesorio));
    return int(at);
}

template <class A> A* Get(std::vector<A>& lista, int item)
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

// The same code keeps the entry's place; another code moves it to its place.
template <class A> int Edit(std::vector<A>& lista, int item, A accesorio)
{
    A* actual = Get(lista, item);
    if (!actual)
        return -1;
    if (actual->Codigo == accesorio.Codigo) {
        *actual = std::move(accesorio);
        return item;
    }
    Delete(lista, item);
    return Add(lista, std::move(accesorio));
}

} // namespace talvex::AccesoriosOrdenados
