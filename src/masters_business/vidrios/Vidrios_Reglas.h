#pragma once
// The rules of the glass and glass-family forms, without widgets: the values
// a family can fix (as each form labels, limits and reads them), the family
// list and filter of the glass browse, the price-step dialog's checks and
// its write, the weight taken from the glass thickness.
#include "catalogue/vidrios/Datos_Vidrio_Tramos.h"
#include "foundation/general/General_Types.h"
#include "store/Global_Lookups.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <vector>

namespace talvex {

// --- The values a family can fix, in the order the forms check them ---

enum TVidrios_Valor {
    vva_Proveedor,
    vva_Reagrupamiento,
    vva_EspesorTotal,
    vva_EspesorVidrio,
    vva_Peso,
    vva_Transmitancia,
    vva_Coste_M2,
    vva_Coste_M2_Minimo,
    vva_Coste_M2_MultiplosHor,
    vva_Coste_M2_MultiplosVer,
    vva_Coste_RecargoEnergetico,
    vva_Coste_M_Pulido,
    vva_Coste_M_Biselado,
    vva_Coste_M_Intercalario,
    vva_Coste_M_IntercalarioUds,
};
constexpr int kVidriosValores = 15;

enum TVidrios_Tipo { vti_Codigo, vti_Entero, vti_Real };

struct TVidrios_ValorDef {
    TVidrios_Valor Valor;
    const char* Nombre;              // "Proveedor": EdProveedor, ImgProveedor, EdProveedor_Has …
    TVidrios_Tipo Tipo;
    int Largo;                       // the box's characters
    double Min, Max;                 // numbers
    Global::TFicheroMaestro Fichero; // codes: the master they name
    bool Obligatorio;                // codes: a blank one opens the master's browse too
    bool CerosIzquierda;             // codes: left-padded with "0" to the width
    bool ConModo;                    // one of the five costs a bulk change may raise
    const char* Etiqueta;            // the record forms' label (and the family's _Has box)
    const char* Hint;                // the glass form's
    const char* EtiquetaCalc;        // the glass bulk change's (and the family bulk change's inheritance box)
    const char* EtiquetaCambioFam;   // the family bulk change's change box
    const char* Nota;                // the note under an edge cost
};
const std::array<TVidrios_ValorDef, kVidriosValores>& Vidrios_Valores();
const TVidrios_ValorDef& Vidrios_Valor(TVidrios_Valor Valor);
// The glass's family (the glass form and the glass bulk change).
const TVidrios_ValorDef& Vidrios_Familia();

// The range and decimals a value is read with: a cost of a bulk change by
// its mode (0 set: the value's range; 1 add an amount: from minus its
// maximum to its maximum; 2 add a percentage: -999,999 to 999,99 with two
// decimals); any other value its own range (whole numbers, or 3 decimals).
struct TVidrios_Rango {
    double Min = 0, Max = 0;
    int Decimales = 0;
    bool operator==(const TVidrios_Rango&) const = default;
};
TVidrios_Rango Vidrios_Rango(const TVidrios_ValorDef& Def, int Como = 0);

// A number typed into a box: empty reads 0; blanks and "." dropped, ","
// the decimal point; a whole number for whole values; inside the range;
// rounded to its decimals.  False for anything else.
bool Vidrios_LeeNumero(const QString& Texto, const TVidrios_Rango& Rango, bool Entero, double& Valor);
// Why Vidrios_LeeNumero refuses a text, said of the box labelled Etiqueta:
// "«Etiqueta»: escriba un número («texto» no lo es)." (a whole number for
// whole values) or "«Etiqueta» tiene que estar entre Min y Max."; empty when
// it takes it.
QString Vidrios_MotivoNumero(const QString& Etiqueta, const QString& Texto, const TVidrios_Rango& Rango, bool Entero);
// A code typed into a box: trimmed; longer than the width refused; with
// CerosIzquierda a shorter non-blank code left-padded with "0".
bool Vidrios_LeeCodigo(const QString& Texto, const TVidrios_ValorDef& Def, QString& Codigo);

// --- The glass browse: its orders and its family filter ---

// An entry of the family list: "<Todos>", "<Sin familia>", then one per family.
struct TFichero_Vidrios_FamiliaEto {
    QString Codigo;
    QString Nombre;
    bool operator==(const TFichero_Vidrios_FamiliaEto&) const = default;
};
using TFichero_Vidrios_FamiliaEtos = std::vector<TFichero_Vidrios_FamiliaEto>;

// The four orders of the whole table, the two of one family.
const QStringList& Vidrios_Indices();
const QStringList& Vidrios_IndicesFamilia();
// The two fixed entries followed by the families given (in code order).
TFichero_Vidrios_FamiliaEtos Vidrios_ListaFamilias(const TFichero_Vidrios_FamiliaEtos& Familias);
// Whether the list holds a family (more than the two fixed entries).
bool Vidrios_HayFamilias(const TFichero_Vidrios_FamiliaEtos& Lista);
// What the combo shows of an entry: its code, its name when the code is empty.
QString Vidrios_TextoFamilia(const TFichero_Vidrios_FamiliaEto& Entrada);

// The grid set for entry N of the list from the order it has: all glasses
// (N = 0) keep the order number over the four orders, no range, no suffix;
// a family (N >= 1) gets the two orders by family (order 2 becomes 0 and 3
// becomes 1), the range of its code padded with blanks to 13 (blanks alone
// for "<Sin familia>": the glasses without a family) and the suffix
// "solo familia " and the entry's code.  A range, never query text.
struct TVidrios_Filtro {
    QStringList Indices;
    int Orden = 0;
    QString Rango;
    QString Sufijo;
    bool operator==(const TVidrios_Filtro&) const = default;
};
TVidrios_Filtro Vidrios_FiltroFamilia(const TFichero_Vidrios_FamiliaEtos& Lista, int N, int Orden);

// --- The glass form ---

// The weight follows the glass thickness when that changes from the one
// last seen: thickness (mm) × 2,5 kg/m².  False, and nothing changed, when
// the thickness is the one last seen.
bool Vidrios_PesoDeEspesor(int EspesorVidrio, int& Ultimo, double& Peso);
// The thickness box's range while the weight follows it: the thicknesses
// whose weight the weight's box takes (0 to 399 mm).
TVidrios_Rango Vidrios_RangoEspesorConPeso();
// Why a glass thickness is refused when the weight it gives does not fit the
// weight's box: "«Espesor vid. (mm)» tiene que estar entre 0 y 399: con
// 500 mm el peso sería 1.250 Kg/m², más de lo que cabe en «Peso (Kg/m²)»
// (999,999)."; empty when it fits.
QString Vidrios_MotivoPesoDeEspesor(int EspesorVidrio);

// --- Price-step tables ---

struct TVidrios_TablaDef {
    TDatos_Vidrio_Tramo Tabla;
    const char* Nombre;          // "Coste_Tramos_M2_M2": GridCoste_Tramos_M2_M2, ImgCoste_Tramos_M2_M2 …
    const char* Etiqueta;        // "Base (+si area)"
    const char* Hint;            // the record forms' grids
    const char* Asunto;          // what the step dialog's caption names
    const char* EtiquetaCambioFam; // the family bulk change's change box: "Base (s.area)"
    const char* EtiquetaHasFam;    // and its inheritance box: "Base"
};
const std::array<TVidrios_TablaDef, kVidrioTramos>& Vidrios_Tablas();
// The table of a step dialog's QueGrid (1..5); nullptr outside.
const TVidrios_TablaDef* Vidrios_TablaDeGrid(int QueGrid);

// The step dialog's caption: the mode's word and the table's subject.
QString Vidrios_CaptionTramo(General::TRecordEditMode Modo, TDatos_Vidrio_Tramo Tabla);
// A cell of a step grid: 0 the threshold, 1 the increment (3 decimals,
// whole values without, 0 as nothing), 2 "%" or "€".
QString Vidrios_TextoTramo(const TDatos_Vidrio_CosteTramo_Eto& Tramo, int Columna);

// What a step's threshold and increment take: 0 to 999,999, kept with 3
// decimals.
const TVidrios_Rango& Vidrios_RangoTramo();

// Why the step dialog does not close with OK.
enum TVidrios_TramoRechazo {
    vtrAcepta,
    vtrDesde,   // not a number from 0 to 999,999 (on EdDesde, saying why)
    vtrValor,   // the same for the increment (on EdValor)
    vtrExiste,  // "Ya existe este registro" (on EdDesde)
};
// The close of a dialog in rem_Add or rem_Edit: both numbers checked, then
// the threshold as it will be stored (3 decimals) sought in the table when
// adding, or when it differs from the one the step had (OldDesde).
TVidrios_TramoRechazo Vidrios_CompruebaTramo(const TDatos_Vidrio_CosteTramo_Etos& Tabla, General::TRecordEditMode Modo,
                                             const QString& Desde, const QString& Valor, double OldDesde);
// Why the number of the box vtrDesde ("Medida desde") or vtrValor
// ("Incremento") names was refused (Vidrios_MotivoNumero); empty otherwise.
QString Vidrios_MotivoTramo(TVidrios_TramoRechazo Rechazo, const QString& Desde, const QString& Valor);
// The step as read back from the dialog (both numbers with 3 decimals).
TDatos_Vidrio_CosteTramo_Eto Vidrios_TramoLeido(const QString& Desde, const QString& Valor, bool EsPorcentaje);
// Writes the step read back: added in its place; edited in place when its
// threshold stayed; otherwise deleted and added again, so that it moves to
// its place.  The index of the step written.
int Vidrios_EscribeTramo(TDatos_Vidrio_CosteTramo_Etos& Tabla, General::TRecordEditMode Modo, int Item, double OldDesde,
                         const TDatos_Vidrio_CosteTramo_Eto& Tramo);

// --- Copy and change of code ---

// Why the new code of a copy or change of code is refused.
enum TVidrios_CodigoNuevo {
    vcnAcepta,
    vcnVacio,          // silent
    vcnMismo,          // "No puede ser el mismo código"
    vcnExiste,         // "Ya existe el código nuevo"
    vcnNoExisteViejo,  // "No existe el código antíguo" (change of code only)
};
// The new code as typed (trimmed, upper case) against the current one;
// Existe is asked with a code padded with blanks to 13.
TVidrios_CodigoNuevo Vidrios_CompruebaCodigoNuevo(const QString& Nuevo, const QString& Viejo, bool Renombra,
                                                   const std::function<bool(const QString& Clave)>& Existe);
QString Vidrios_MensajeCodigoNuevo(TVidrios_CodigoNuevo Rechazo);

// --- Bulk changes ---

// A filter of codes (at most 13 each): a list, a range or an open range;
// every code it names, the ends of a range included, must exist (Existe is
// asked with the code padded with blanks to 13).  The text is never query
// text: its codes become keys.
bool Vidrios_FiltroValido(const QString& Texto, const std::function<bool(const QString& Clave)>& Existe);
// Why the filter is refused ("" when it is not): the filter's own reason or
// the first code that names no record; Que names the records ("ningún
// vidrio", "ninguna familia").
QString Vidrios_FiltroRechazo(const QString& Texto, const QString& Que,
                              const std::function<bool(const QString& Clave)>& Existe);
// The items of a mode combo (modes 0, 1, 2).
const QStringList& Vidrios_Modos();

} // namespace talvex
