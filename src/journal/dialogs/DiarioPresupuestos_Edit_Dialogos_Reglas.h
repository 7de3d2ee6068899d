#pragma once
// The rules of the editor's detail dialogs, without widgets: the two lists
// of category percentages (profit and discount) and which records they open
// on, the trim settings and their ranges, and the layout of a supplier
// condition by its kind.
#include "foundation/enums/Enums_Documents.h"

#include <QString>
#include <QStringList>

#include <span>
#include <vector>

namespace talvex {

namespace DiarioPresupuestos_Edit_Porcentajes {

enum TLista : std::int8_t { plBeneficio, plDescuento };

struct TFilaPorcentaje {
    const char* Clave;    // category key as in control names ("MOt")
    const char* Titulo;   // row caption (UTF-8)
    const char* Hint;     // profit: the category's wording in the hint; discount: none
};

// Rows on screen, in the order of every loop and check: 19 profit rows,
// 20 discount rows (NoC before the trim and the offers).
std::span<const TFilaPorcentaje> Filas(TLista Lista);
// "PTJBEN" / "PTJDTO" + key in capitals + N (1 or 2).
QString Campo(TLista Lista, int Fila, int N);
// Every field, row by row, first percentage then second.
QStringList Campos(TLista Lista);
// The edit of a field: "EdPtjBen" / "EdPtjDto" + key + N.
QString Control(TLista Lista, int Fila, int N);
QString Hint(TLista Lista, int Fila);
QString Titulo(TLista Lista);

// Accepted range: profit 0..999.99, discount 0..100 (as every other check
// of a discount).
double Maximo(TLista Lista);
bool EnRango(TLista Lista, double Valor);
// Reads a typed number by the program's one rule ("12,5", "1.000,25",
// "6.500" is 6500; blank = 0); False when it is no number.
bool LeeNumero(const QString& Texto, double& Valor);

// Whether the profit dialog opens on a kind (quotes, orders, delivery notes
// or the configuration) whose PTJBENQUE is PtjBenQue.
bool Beneficio_Abre(Datos::TDatosDiarioCabOConfiguracion Caso, int PtjBenQue);
// Whether the discount dialog opens on a kind: QueCab is the PTJDTOQUEC of
// the header (headers, lines) or of the customer; QueLin the line's or the
// customer's PTJDTOQUEL.
bool Descuento_Abre(Datos::TDatosDiarioCabLinOCliente Caso, int QueCab, int QueLin);
// The journal of a header or line kind; dd_Unknow for the customer.
Datos::TDatosDiario Descuento_Diario(Datos::TDatosDiarioCabLinOCliente Caso);
bool Descuento_EsLinea(Datos::TDatosDiarioCabLinOCliente Caso);

// The second profit column: shown when the detail asks for two percentages
// (the configuration's own PTJBENDETA when it is the configuration, else the
// program's setting), or when any second value (PTJBENUNI2 and the 19
// second percentages) is not 0.
bool SegundoPorcentajeVisible(int Detalle, const std::vector<double>& Segundos);

} // namespace DiarioPresupuestos_Edit_Porcentajes

namespace DiarioPresupuestos_Edit_DespunteModo {

enum TTipoControl : std::int8_t { tcCombo, tcCheck, tcEdit };

struct TCampoDespunte {
    const char* Campo;
    const char* Control;
    const char* Titulo;   // UTF-8
    TTipoControl Tipo;
    bool Comprobado;      // the check boxes have no check
    double Minimo, Maximo;
};

// The highest level a header may hold (the dialog offers up to
// kNivelMaximo: the optimiser never finishes the last one).
constexpr int kNivelGuardadoMaximo = 9;

// The eight fields in the order of the dialog.
std::span<const TCampoDespunte> Campos();
const TCampoDespunte* Busca(const QString& Campo);
// A value the field may hold (fields without a check accept anything).
bool Valido(const QString& Campo, double Valor);

} // namespace DiarioPresupuestos_Edit_DespunteModo

namespace DiarioPresupuestos_Edit_EditCondicionProveedor {

// What the dialog shows for a kind of condition.
struct TDisposicion {
    const char* EtiquetaCodigo;   // "Perfil", "Accesorio", ...
    bool Serie, Acabados, Dato2;  // rows shown
    const char* EtiquetaDato1;    // "Medida", "%Dcto.1", "Coste"
    const char* HintDato1;
    int Decimales;                // of Dato1
    double Maximo;                // of Dato1
    bool Precio;                  // Dato1 is a price
};
TDisposicion Disposicion(Datos::TDatosCondicionesProveedores_Tipo Tipo);
constexpr double kDato2Maximo = 99.99;

// The choosers of the dialog (the article table by kind).
enum TArticulo : std::int8_t { caPerfil, caAccesorio, caVidrio, caPanel, caCajon };
TArticulo Articulo(Datos::TDatosCondicionesProveedores_Tipo Tipo);

} // namespace DiarioPresupuestos_Edit_EditCondicionProveedor

} // namespace talvex
