#pragma once
// The document editor's lines and list pages without widgets: the texts of
// the line grid's calculated fields, what each command of the line grid does
// by journal, mode and line type, the texts of the "Viene de" and "Figura en"
// panels and boxes, the cells of the optimisation, offers and supplier
// condition grids and the optimisation summary.
#include "foundation/enums/Enums_Documents.h"
#include "foundation/general/General_Types.h"

#include <QString>
#include <QStringList>

#include <utility>

namespace talvex {
struct TDatos_Optimizacion_Barra;
struct TDatos_Ofertas_Item;
struct TDatos_CondicionesProveedores_Item;
} // namespace talvex

namespace talvex::DiarioPresupuestos_Edit_Lineas_Reglas {

using Datos::TDatosDiario;

// ---- Calculated fields of the line grid ----
// The quantity as the line stores it (its decimals, none when whole), with
// thousands separators, right-aligned in kAnchoCantidadStr: every quantity a
// line stores (CANTIDAD, 9 digits with 2 decimals) shows its number.
constexpr int kAnchoCantidadStr = 10;
QString CantidadStr(double Cantidad);
QString NoCalcularStr(bool NoCalcular);
// Whether a line's amount is shown after its discount: the header hides the
// discount, or leaves it to the lines and this line hides it.
bool DescuentoOculto(int PtjDtoQueC, int PtjDtoQueL);
// The amount of the line's column (a number): after discount when hidden.
double ImporteValor(double TotImp, double TotImpCDto, bool Oculto);
// Its text: three decimals with thousands separators, blank for 0.
QString ImporteTexto(double Importe);
QString ImporteStr(double TotImp, double TotImpCDto, bool Oculto);

// ---- Commands of the line grid ----
enum TBotonLinea { blMostrar, blModificar, blAnyadir, blBorrar, blF3, blF5, blF6 };
enum TEditorLinea { elNada, elEstructura, elConcepto, elBorrar, elCopiar };
struct TAccionLinea {
    TEditorLinea Editor = elNada;
    General::TRecordEditMode Modo = General::rem_Show;
    Datos::TDatosTipoLinea Tipo = Datos::dtlUnknow;

    bool operator==(const TAccionLinea&) const = default;
};
// Escribible: journal 1 to 3 and the header in edit or insert state.
// ConceptoDisponible: the concept line editor exists (F6 and concept lines).
TAccionLinea AccionLinea(TBotonLinea Boton, bool Escribible, Datos::TDatosTipoLinea TipoLinea,
                         bool ConceptoDisponible);
// Writable lines: journal 1 to 3 and the header being edited.
bool LineasEscribibles(TDatosDiario Diario, bool Editando);

// ---- "Viene de" and "Figura en" ----
// A reference "2026/00001.3-0012 05/03/2026": the version after "." when not
// 0, the line zero-padded to 4 after "-" when not 0, the date when known.
QString ReferenciaLinea(const QString& Numero, int Version, int Linea, const QString& Fecha);
// The entries joined by "  |  ", each once, in the order met.
QString UneReferencias(const QStringList& Entradas);
// An entry of the editor's "Viene de" list: the number, "." and the version
// zero-padded to 2 or three blanks, the date when known.
QString EntradaVieneDe(const QString& Numero, int Version, const QString& Fecha);
// The two two-line boxes of a list: entries 1 and 2; entry 3 and then entry
// 4, or ". . ." when there are more than four.
std::pair<QString, QString> ListaAMemos(const QStringList& Lista);

// ---- List grids ----
// Column definitions of the three grids.
QStringList ColumnasOptimizacion();
QStringList ColumnasOfertas();
QStringList ColumnasProveedores();
// Cells of a bar; NombrePerfil is the profile's name ("Nombre").
QString CeldaOptimizacion(const TDatos_Optimizacion_Barra& Barra, int Columna, const QString& NombrePerfil);
// "Cortes esta barra:" and every cut as often as its count, the first
// kCortesEtiqueta pieces of the bar and "  …" when it has more.
constexpr int kCortesEtiqueta = 200;
QString CortesBarra(const TDatos_Optimizacion_Barra* Barra);
// Unit prices of an offer: the costs times 1 + profit/100 when included.
double PrecioOferta(double CosteUd, bool IncluirBeneficio, double PtjBeneficio);
QString AhorroOferta(const TDatos_Ofertas_Item& Oferta, bool IncluirBeneficio, double PtjBeneficio);
QString CeldaOferta(const TDatos_Ofertas_Item& Oferta, int Columna, bool IncluirBeneficio, double PtjBeneficio);
QString DatoCondicion(const TDatos_CondicionesProveedores_Item& Condicion);
QString CeldaCondicion(const TDatos_CondicionesProveedores_Item& Condicion, int Columna,
                       const QString& NombreProveedor);

// ---- Optimisation summary ----
// The profit of a category as the document's pricing applies it: the two
// percentages added (10 and 10 give 20), single or per category by mode.
double PtjBeneficioCategoria(int PtjBenQue, double Uni1, double Uni2, double Cat1, double Cat2);
struct TResumenOptimizacion {
    int Nivel = 0;
    qint64 TotMedida = 0, TotMedidaDpt = 0;
    double TotCoste = 0, TotCosteDpt = 0;
};
// "  Total barras:  Nivel=..." with costs (right 7) or amounts with the
// profiles' and the trim's profit.
QString ResumenOptimizacion(const TResumenOptimizacion& R, bool VerCostes, double PtjPerfiles, double PtjDespunte);

} // namespace talvex::DiarioPresupuestos_Edit_Lineas_Reglas
