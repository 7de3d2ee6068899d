/*
 * Keeps the single table of content editors that the control opens; replacing it returns the
 * previous table, so a caller can put it back.
 */
#include "structure_editor/design/EstructuraCtrl_Editores.h"

#include <utility>

namespace talvex::EstructuraCtrl {

namespace {
TEditoresContenido& tabla()
{
    static TEditoresContenido t;
    return t;
}
} // namespace

TEditoresContenido SetEditoresContenido(TEditoresContenido Editores)
{
    return std::exchange(tabla(), std::move(Editores));
}

const TEditoresContenido& EditoresContenido()
{
    return tabla();
}

} // namespace talvex::EstructuraCtrl
