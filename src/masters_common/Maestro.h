#pragma once
// A master file as a declaration: its table, rights, texts, record-form
// controls, checks, lookups and initial values.  The pattern works from it:
// the browse form and its entry (Fichero.h), the record form and its entries
// (Fichero_Edit.h), delete, copy and change of code (Maestro_Operaciones.h).
// docs/masters.md tells how a new master is declared.
#include "foundation/Enums_Documents.h"
#include "foundation/General_Types.h"
#include "platform/db/DbTypes.h"
#include "store/Global_Lookups.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <utility>
#include <vector>

class QWidget;
class TData;

namespace db {
class TApolloTable;
class TDataSource;
class TField;
} // namespace db

namespace GeneralApollo {
class TApolloTable2;
}

namespace talvex {

enum TMaestro_Clase {
    mcl_Mantenido,    // add, edit, delete, copy and change of code by the rights
    mcl_SoloMostrar,  // browse, choose, order and show: nothing is ever written
    mcl_SoloConsulta, // choose only (tem_SelectOne) and show; no right checked
};

// Where a control of the record form sits.
enum TMaestro_Pagina { mpg_Cabecera, mpg_General, mpg_Notas };

// mct_Combo: a drop-down list of stored values, filled by the master's form.
enum TMaestro_ControlTipo { mct_Edit, mct_Check, mct_Memo, mct_RichText, mct_Combo };

enum TMaestro_ControlOpcion : unsigned {
    mco_Mayusculas = 1u << 0, // typed letters become capitals
    mco_Coste = 1u << 1,      // visible only with the right to see costs (7)
    mco_Ancho = 1u << 2,      // takes the row's spare width (names, remarks)
    mco_Minusculas = 1u << 3, // typed letters become small letters (e-mail addresses)
    mco_SinColocar = 1u << 4, // made and bound, placed by the master's own form
};

// One data-aware control of the record form.  Texts are UTF-8.
struct TMaestro_Control {
    const char* Nombre;          // objectName: "EdAlto"
    const char* Campo;           // "ALTO"
    const char* Etiqueta = "";   // label; empty: none
    const char* Hint = "";
    TMaestro_Pagina Pagina = mpg_General;
    TMaestro_ControlTipo Tipo = mct_Edit;
    unsigned Opciones = 0;
    const char* Grupo = "";      // controls with the same heading share a framed group
    int Columna = 0;             // 1: its group stands beside the group before it
};

// A field holding another master's code: looked up when it changes and
// before the record is posted.
struct TMaestro_Referencia {
    const char* Campo;           // "PROVEEDOR"
    const char* Edit;            // "EdProveedor"
    const char* Panel;           // "PanProveedor": shows the other record's name
    Global::TFicheroMaestro Fichero;
    bool Obligatoria = true;     // a blank code opens the other master's browse too
    bool CerosIzquierda = false; // a shorter code is left-padded with "0" to the width
};

// A number that must stay inside its range (refused silently).
struct TMaestro_Rango {
    const char* Campo;
    const char* Edit;
    double Min;
    double Max;
};

// A button of the browse's own (the grid's user buttons F2 .. F12), always
// enabled; its routine checks its own rights.
struct TMaestro_BotonUsuario {
    int Boton;                   // a TMyDbGrid_Button, mdgb_UserF2 ..
    const char* Nombre;          // "Button_UserF2"
    const char* Glifo;           // "FIND"
    const char* Hint;
    std::function<void()> Pulsado;
};

class TMaestro;
class TFichero_Edit_Form;
// A record entry of its own (a master whose form is not the generic one).
using TMaestro_AbrirFicha = std::function<bool(General::TRecordEditMode Modo)>;
// A record form of the master's own class (derived from the generic one),
// opened by the generic entry with its modes, rights and guards.
using TMaestro_CreaFicha = std::function<TFichero_Edit_Form*(const TMaestro& Maestro, QWidget* Parent)>;

class TMaestro {
public:
    // The unit's word: "Cajones" for Fichero_Cajones and TFichero_Cajones_Form.
    QString Nombre;
    Global::TFicheroMaestro Fichero = Global::fm_Cuantos;
    GeneralApollo::TApolloTable2 TData::*Tabla = nullptr;
    db::TApolloTable TData::*Gemela = nullptr;
    db::TDataSource TData::*DS = nullptr;
    int Ancho = 13;                               // code width
    QString CampoNombre = QStringLiteral("NOMBRE");
    TMaestro_Clase Clase = mcl_Mantenido;
    // First of the six rights (open, add, edit, others', delete, show);
    // -1: none is checked.
    int Permiso = -1;
    int* Orden = nullptr;                         // the user's saved order (tem_Edit only)

    // Texts.
    QString Caption;                              // browse form: "Cajones"
    std::array<QString, 4> Titulos;               // by TTableEditMode
    QString CaptionFicha;                         // record form: "Cajón de persiana"
    std::array<QString, 3> CaptionsFicha;         // by TRecordEditMode
    QString MensajeDuplicado;                     // "Ya existe otro cajón con este código"
    QString CaptionCopia, CaptionRenombra;        // the copy and change-code dialogs

    // Browse form.
    QStringList Columnas = {QStringLiteral("CODIGO"), QStringLiteral("NOMBRE")};
    QStringList Indices = {QStringLiteral("COD;código"), QStringLiteral("NOM;nombre")};
    bool BotonMostrar = true;                     // false: Show hidden and doing nothing
    db::TDataSetNotifyEvent OnCalcFields;         // the browse's calculated fields
    Datos::TDatosArticulo_TipoExtendido CopiaRenombra = Datos::dateUnknow;   // F3/F4; dateUnknow: none
    // The browse edits the rows itself, with no record form (payment terms,
    // VAT types): Show hidden, EditOk and EditCancel shown, no navigation
    // buttons; the code column is written only on a new row.
    bool EnRejilla = false;
    // The code is trimmed as it is typed (payment terms).
    bool RecortaCodigo = false;
    std::vector<TMaestro_BotonUsuario> BotonesUsuario;

    // Per-finish rows keyed by CODIGO+ACABADO (tag COD).
    GeneralApollo::TApolloTable2 TData::*Detalle = nullptr;

    // Record form.
    std::vector<TMaestro_Control> Controles;      // besides EdCodigo and EdNombre
    const char* EtiquetaCodigo = "Código";
    const char* HintNombre = "";
    std::vector<TMaestro_Referencia> Referencias;
    std::vector<TMaestro_Rango> Rangos;
    std::vector<std::pair<const char*, QVariant>> Iniciales;   // rem_Add, besides empty texts and zeros
    bool BotonGuardar = true;                     // false: the record form has only Exit
    TMaestro_AbrirFicha AbrirFicha;               // empty: the generic record form
    TMaestro_CreaFicha CreaFicha;                 // empty: the generic form's own class

    // --- What the pattern asks of a declaration ---
    GeneralApollo::TApolloTable2* TablaPrincipal() const;
    db::TApolloTable* TablaGemela() const;
    db::TDataSource* DataSource() const;
    GeneralApollo::TApolloTable2* TablaDetalle() const;
    // The right base + n (0 open … 5 show); -1 when none is checked.
    int Derecho(int n) const { return Permiso < 0 ? -1 : Permiso + n; }
    bool Escribe() const { return Clase == mcl_Mantenido; }
    bool TieneFicha() const { return !EnRejilla && (!CaptionsFicha[0].isEmpty() || bool(AbrirFicha)); }
    // The stamp field of the table (USUARIO, else ULTUSUARIO); empty when none.
    QString CampoSello() const;
    // The code padded with blanks to the width.
    QString Clave(const QString& codigo) const;
};

// The master of a chooser's browse form, with the facts every master has
// (table, code width, name, open right, titles); the master libraries add
// their record forms to a copy of it.
const TMaestro& Maestro_Basico(Global::TFicheroMaestro Fichero);
// The master that the copy and change-code dialogs serve for a kind;
// nullptr for the others.
const TMaestro* Maestro_DeTipo(Datos::TDatosArticulo_TipoExtendido Tipo);

} // namespace talvex
