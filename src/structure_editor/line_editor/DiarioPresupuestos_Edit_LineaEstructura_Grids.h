#pragma once
// The dialogs the line editor's cut-list, materials and concepts grids open,
// one replaceable table (the contents grid opens the content editors of
// EstructuraCtrl_Editores.h). An empty entry opens the program's dialog.
#include "foundation/general/General_Types.h"

#include <functional>

namespace talvex {

class TDatos_Conceptos;
class TDatos_MaterialesExtra;
class TEstructura;
struct TEstructuraDesAccesorio;
struct TEstructuraDesCajon;
struct TEstructuraDesPanel;
struct TEstructuraDesPerfil;

namespace DiarioPresupuestos_Edit_LineaEstructura_Grids {

struct TDialogos {
    std::function<void(TEstructura*, TEstructuraDesPerfil*)> DespiecePer;
    std::function<void(TEstructura*, TEstructuraDesAccesorio*)> DespieceAcc;
    std::function<void(TEstructura*, TEstructuraDesPanel*)> DespiecePan;
    std::function<void(TEstructura*, TEstructuraDesPanel*)> DespieceVid;
    std::function<void(TEstructura*, TEstructuraDesCajon*)> DespieceCaj;
    std::function<bool(General::TRecordEditMode, TDatos_MaterialesExtra*, int&, bool, double, bool)> Material;
    std::function<bool(General::TRecordEditMode, TDatos_Conceptos*, int&, bool, double, bool)> Concepto;
};

// Replaces the table; returns the one it replaces.
TDialogos SetDialogos(TDialogos Dialogos);
// The table with every empty entry filled with the program's dialog.
TDialogos Dialogos();

} // namespace DiarioPresupuestos_Edit_LineaEstructura_Grids
} // namespace talvex
