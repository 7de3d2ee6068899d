#pragma once
// The rules of the master forms as pure functions over a declaration, a
// mode and the user's rights: which grid buttons are offered, the order a
// browse starts in, titles and captions, the rights a record entry needs,
// the checks of a new code and of a looked-up code.  No widgets.
#include "foundation/general/General_Types.h"

#include <QString>
#include <functional>

namespace talvex {

class TMaestro;
struct TMaestro_Filas;

// Whether the user holds a right.
using TMaestro_Permiso = std::function<bool(int Numero)>;

// The grid buttons a browse form enables (exit, OK, navigation and order
// always are).  Show needs a record form; the grid itself then limits each
// button to the modes and records where it makes sense.
struct TMaestro_Botones {
    bool Show = false, Edit = false, Add = false, Delete = false, Copia = false, Renombra = false;
    bool operator==(const TMaestro_Botones&) const = default;
};
TMaestro_Botones Maestro_Botones(const TMaestro& Maestro, General::TTableEditMode Modo,
                                 const TMaestro_Permiso& Permiso);

// Whether the browse entry opens in that mode at all.
bool Maestro_ModoBrowseValido(const TMaestro& Maestro, General::TTableEditMode Modo);

// The order a browse starts in: the saved one limited to the index list in
// tem_Edit, else 0 (by code).
int Maestro_OrdenInicial(const TMaestro& Maestro, General::TTableEditMode Modo, int Guardado);

QString Maestro_Titulo(const TMaestro& Maestro, General::TTableEditMode Modo);
QString Maestro_CaptionFicha(const TMaestro& Maestro, General::TRecordEditMode Modo);

// The rights a record entry checks, in order: each is a right number and
// whether it applies only to another user's record (B+3).
struct TMaestro_Requisito {
    int Permiso;
    bool SoloAjeno;
    bool operator==(const TMaestro_Requisito&) const = default;
};
std::vector<TMaestro_Requisito> Maestro_RequisitosFicha(const TMaestro& Maestro, General::TRecordEditMode Modo);
// Delete (B+4, and B+3 for another user's record unless BorrarPideAjeno is
// off), copy (B+1), change of code (B+2, and B+3).
std::vector<TMaestro_Requisito> Maestro_RequisitosBorrar(const TMaestro& Maestro);
std::vector<TMaestro_Requisito> Maestro_RequisitosCopiar(const TMaestro& Maestro);
std::vector<TMaestro_Requisito> Maestro_RequisitosRenombrar(const TMaestro& Maestro);

// Why a new code typed into the copy or change-code dialog is refused, empty
// when it is accepted: it must not be empty nor wider than the code, have
// no leading or trailing blanks nor a character the table cannot hold,
// differ from the old code, and no record may have it (Existe is asked with
// the code padded to the width).  Label names the box.
QString Maestro_CodigoNuevoRechazo(const QString& Nuevo, const QString& Viejo, int Ancho, const QString& Label,
                                   const std::function<bool(const QString& Clave)>& Existe);

// A looked-up code as it is stored: trimmed; with CerosIzquierda a shorter
// non-blank code is left-padded with "0" to the width.
QString Maestro_CodigoReferencia(const QString& Codigo, int Ancho, bool CerosIzquierda);

// The grid of per-finish rows on a record form, by the form's mode, whether
// the master's key is saved (the master is in its table) and the right to see
// costs: bound to the master's rows only once the key is saved; Show always
// offered; Add, Edit and Delete only outside show mode with the key saved.
struct TMaestro_EstadoFilas {
    bool Enlazada = false;
    bool Editable = false;    // the grid looks editable
    bool Show = false, Edit = false, Add = false, Delete = false;
    bool Costes = false;      // the cost columns
    bool operator==(const TMaestro_EstadoFilas&) const = default;
};
TMaestro_EstadoFilas Maestro_EstadoFilas(General::TRecordEditMode ModoFicha, bool ClaveGuardada, bool Costes);

// The rights the row entry checks where the master asks for them: its edit
// right to add or change a row, its show right to show one.
std::vector<TMaestro_Requisito> Maestro_RequisitosFila(const TMaestro& Maestro, General::TRecordEditMode Modo);
// A record form that only shows opens its rows only to show.
bool Maestro_ModoFilaValido(General::TRecordEditMode ModoFicha, General::TRecordEditMode Modo);
// The key prefix of a master's rows: its code padded with blanks to 13.
QString Maestro_ClaveFilas(const QString& Codigo);

// The look of a row drawn in the colours of its state (the field's value;
// outside 1 to 4 it counts as 0): Windows colours ($00BBGGRR) and the
// font style bits of Global_Direcciones.
struct TMaestro_Colores {
    qint32 Fuente = 0;
    qint32 Fondo = 0;
    quint8 Estilo = 0;
    bool operator==(const TMaestro_Colores&) const = default;
};
TMaestro_Colores Maestro_ColoresEstado(int Estado, bool Seleccionado);

// The finishes' "VB" column: "V" or a blank, then "B" or a blank.
QString Maestro_VBStr(bool Varios, bool Bicolor);

// --- Articles (accessories, free materials) ---

// What a looked-up code leads to: accepted (the name shown), the other
// master's browse opened to choose one, or refused silently.  A blank
// optional or existence-only code is accepted; an existence-only code that
// is not found is refused without a browse.
enum TMaestro_Busqueda { mbu_Acepta, mbu_AbreBrowse, mbu_Rehusa };
struct TMaestro_Referencia;
TMaestro_Busqueda Maestro_Busqueda(const TMaestro_Referencia& Referencia, bool Blanco, bool Hallado);

// Whether entering the rows proposes the finishes: a master that proposes
// them, a new record (rem_Add), not proposed yet in this form, no row yet.
bool Maestro_ProponeAcabados(const TMaestro_Filas* Filas, General::TRecordEditMode ModoFicha, bool YaPropuestos,
                             bool HayFilas);

// The rows' "D" column: a blank when the supplier's discounts apply, "N"
// when they do not.
QString Maestro_HayDtoStr(bool HayDto);

} // namespace talvex

namespace talvex {
struct TMaestro_BotonUsuario;
// A user button of the browse is enabled by its own rule (none: always).
bool Maestro_BotonUsuarioHabilitado(const TMaestro_BotonUsuario& Boton, General::TTableEditMode Modo,
                                    const TMaestro_Permiso& Permiso);
// The status line's time: a blank, then the stamp "yyyymmddhhnnss" written
// "dd/mm/yyyy hh:nn:ss"; a blank alone for an empty stamp.
QString Maestro_TextoCuando(const QString& Sello);
} // namespace talvex

namespace talvex {
// A number as the user types it (General::Str_ReadNumber); an empty text
// is 0.  False for anything else.
bool Maestro_LeeNumero(const QString& Texto, double& Valor);
// The text of a number for editing: "," as the decimal point, no grouping,
// no trailing zeros.
QString Maestro_TextoNumero(double Valor, int Decimales);
} // namespace talvex
