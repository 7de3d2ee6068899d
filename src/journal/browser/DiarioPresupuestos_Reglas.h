#pragma once
// The journal browser's rules, without widgets: the texts and permissions of
// each journal, the columns, which commands are shown and enabled, the sort
// orders, the calculated fields' texts, the cell colours and the questions
// and new states of the delete and the two state toggles.
#include "foundation/enums/Enums_Documents.h"

#include <QRgb>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace talvex::DiarioPresupuestos_Reglas {

using Datos::TDatosDiario;
using Datos::TDatosDocumentoEstado;
using Datos::TDatosDocumentoPrioridad;

// The fixed texts and permission numbers of one journal.
struct TConstantes {
    const char* Titulo;        // grid title, the window caption
    const char* HintF7;        // empty for invoices
    const char* HintF8;
    const char* Palabra;       // document word of the sort list
    int PermisoAbrir;
    int PermisoAnyadir;
    int PermisoModificar;
    int PermisoAjeno;          // another user's document
    int PermisoBorrar;
    int PermisoMostrar;
    const char* AvisoServido;  // deleting a served document; empty for invoices
};

// 1 .. 4; nullptr for any other value.
const TConstantes* Constantes(TDatosDiario Diario);

// A grid column: field, width in design pixels (0: the field's), title
// (empty: the field's), right-aligned, a mark column (centred symbol).
struct TColumna {
    const char* Campo;
    int Ancho;
    const char* Titulo;
    bool Derecha;
    bool Marca;
};
std::vector<TColumna> Columnas(TDatosDiario Diario);

// The marks of the calculated columns (symbol-font characters of the
// original, drawn as Unicode symbols).
QString MarcaSinCalcular();
QString MarcaFijado();

// The user's rights that decide the commands.
struct TDerechos {
    bool Anyadir = false;
    bool Borrar = false;
    bool Modificar = false;
    bool Mostrar = false;
    bool AnyadirSiguiente = false;   // add in the next journal (F7, F8)
};
TDerechos Derechos(TDatosDiario Diario, const std::function<bool(int)>& Permiso);

struct TBoton {
    bool Visible = true;
    bool Habilitado = false;
};
struct TBotones {
    TBoton Anyadir, Borrar, Modificar, Mostrar, Orden, F2, F4, F5, F6, F7, F8, F9, F10, F11;
};
// The buttons by the journal, the rights (permission numbers) and the
// customer restriction.
TBotones Botones(TDatosDiario Diario, const TDerechos& Derechos, bool Restringido);

// Sort orders offered ("TAG;description"): the whole journal, or the one
// customer order with the code as key range.
QStringList Ordenes(TDatosDiario Diario, const QString& Cliente);
// The order chosen at opening: the saved one clamped to the list, 0 when
// restricted to a customer.
int OrdenInicial(TDatosDiario Diario, int Guardado, bool Restringido);
// The user setting that keeps a journal's order.
int* OrdenGuardado(TDatosDiario Diario);
// The key range of a customer restriction: the code padded to 9.
QString Filtro(const QString& Cliente);

// Texts of the calculated fields.
QString OkCalcStr(bool OkCalc);
QString FijadoStr(bool Fijado);
// max(total - paid, 0), both in cents, 2 decimals right-aligned in 12.
QString PendienteStr(double Total, double Pagado);
// Money to the customer as it is charged: rounded to cents as the totals
// are (also a total stored before that rule), 2 decimals with thousands
// marks, empty for 0.
QString TextoCentimos(double Importe);

// The text colour and weight of a cell; no colour: the grid's (or the
// highlight text in the selected row).
struct TEstiloCelda {
    std::optional<QRgb> Texto;
    bool Negrita = false;
};
TEstiloCelda EstiloCelda(TDatosDocumentoEstado Estado, TDatosDocumentoPrioridad Prioridad, bool ColumnaPrioridad,
                         bool Seleccionada);

// The questions of a delete, in order: the served warning twice (not for
// invoices), then the delete itself.
QStringList PreguntasBorrar(TDatosDiario Diario, TDatosDocumentoEstado Estado);

// F9 (Marca dedNoValido) and F10 (Marca dedNoPendiente): only the states
// dedNoValido .. dedServido are toggled.
bool EstadoConmutable(TDatosDocumentoEstado Estado);
QString PreguntaConmutar(TDatosDocumentoEstado Estado, TDatosDocumentoEstado Marca);
// From the mark, the state from the lines; from any other state, the mark.
TDatosDocumentoEstado EstadoConmutado(TDatosDocumentoEstado Estado, TDatosDocumentoEstado Marca,
                                      const std::function<TDatosDocumentoEstado()>& SegunLineas);

} // namespace talvex::DiarioPresupuestos_Reglas
