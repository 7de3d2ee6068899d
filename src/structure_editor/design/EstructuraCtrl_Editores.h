#pragma once
// The content editors a contents click opens, one entry per contents kind.
// The editors install themselves here; an empty entry opens nothing. Each
// returns whether the user saved (the control does not use the answer).
#include "foundation/general/General_Types.h"

#include <functional>

namespace talvex {

class TEstructura;

namespace EstructuraCtrl {

// Primary profiles: the side (E, Z, S).
using TEditorLado = std::function<bool(General::TRecordEditMode, TEstructura*, int E, int Z, int S)>;
// Secondary profiles and accessories: item N of the side.
using TEditorItem = std::function<bool(General::TRecordEditMode, TEstructura*, int E, int Z, int S, int N)>;
// Fills and boxes: the element.
using TEditorElemento = std::function<bool(General::TRecordEditMode, TEstructura*, int E)>;

struct TEditoresContenido {
    TEditorLado Perfiles1;
    TEditorItem Perfiles2;
    TEditorItem Accesorios;
    TEditorElemento Paneles;
    TEditorElemento Cajones;
};

// Replaces the table; returns the one it replaces.
TEditoresContenido SetEditoresContenido(TEditoresContenido Editores);
const TEditoresContenido& EditoresContenido();

} // namespace EstructuraCtrl
} // namespace talvex
