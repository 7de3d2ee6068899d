#pragma once
// What accessories and free materials share in their declarations: the
// finish rows (finish, cost and discount mark, the row form with
// "Descuento", the finishes proposed to a new article) and the controls of
// the supplier and the cost regrouping.
#include "masters_common/Maestro.h"

namespace talvex::Articulos {

struct TFilasArticulo {
    const char* Palabra;           // "accesorio"
    const char* EtiquetaCodigo;    // the row form's label of the article: "Accesorio"
    const char* TituloCoste;       // the cost column: "Coste"
    std::function<QString()> TextoPropuesta;   // the progress text while the finishes are created
    std::array<int, 3> Permisos;   // the row entry's rights: show, edit, add
};
TMaestro_Filas FilasArticulo(const TFilasArticulo& Articulo);

// EdProveedor and EdReagrupami, and their lookups: the supplier required and
// zero-padded, the regrouping optional.
std::vector<TMaestro_Control> ControlesCompra(TMaestro_Pagina Pagina, const char* Grupo, int Columna);
std::vector<TMaestro_Referencia> ReferenciasCompra();

} // namespace talvex::Articulos
