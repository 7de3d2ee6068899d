#pragma once
// A master file as a declaration: its table, rights, texts, record-form
// controls, checks, lookups and initial values.  The pattern works from it:
// the browse form and its entry (Fichero.h), the record form and its entries
// (Fichero_Edit.h), delete, copy and change of code (Maestro_Operaciones.h).
// docs/masters.md tells how a new master is declared.
#include "foundation/enums/Enums_Documents.h"
#include "foundation/general/General_Types.h"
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
class TDataSet;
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

// mct_Combo: a drop-down list of stored values, filled by the control's Llena
// or, when it has none, by the master's own form.
enum TMaestro_ControlTipo { mct_Edit, mct_Check, mct_Memo, mct_RichText, mct_Combo };

enum TMaestro_ControlOpcion : unsigned {
    mco_Mayusculas = 1u << 0, // typed letters become capitals
    mco_Coste = 1u << 1,      // visible only with the right to see costs (7)
    mco_Ancho = 1u << 2,      // takes the row's spare width (names, remarks)
    mco_Minusculas = 1u << 3, // typed letters become small letters (e-mail addresses)
    mco_SinColocar = 1u << 4, // made and bound, placed by the master's own form
    mco_Oculto = 1u << 5,     // never shown (its handlers then never act)
    mco_Agrupado = 1u << 6,   // a whole number shown grouped, empty when 0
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
    // mct_Combo: its items and stored values; nullptr: the master's form fills it.
    void (*Llena)(Datos::ComboTarget* Combo) = nullptr;
};

// A column of the grid of per-finish rows.
struct TMaestro_Columna {
    const char* Campo;
    const char* Titulo;
    bool Coste = false;          // seen only with the right to see costs (7)
};

// The per-finish rows of a master (PANELES2 and its like, keyed CODIGO+ACABADO
// on tag COD), their grid on the record form and their row form.
struct TMaestro_Filas {
    std::vector<TMaestro_Columna> Columnas;       // ACABADO first
    std::vector<TMaestro_Control> Controles;      // the row form's cost edits
    const char* Panel = "Grid_Panel";             // objectName of the grid's frame
    QString CaptionFicha;                         // "Acabado de panel"
    std::array<QString, 3> CaptionsFicha;         // by TRecordEditMode
    const char* EtiquetaCodigo = "Código";        // the row form's master code
    const char* HintAcabado = "";
    const char* HintPanAcabado = "";
    QString MensajeDuplicado;                     // "Ya existe otro acabado del panel con este código de acabado"
    // The duplicate finish is looked for only when adding (else: on any other row).
    bool DuplicadoSoloAlAnadir = false;
    // The row entry checks the master's edit right (add, edit) and show right.
    bool Derechos = false;
    // The grid buttons store a new master's key before acting.
    bool ClaveEnBotones = false;
    // Entering the notes memo also hands Enter and Esc to it.
    bool NotasSinDefectos = false;

    // --- Rows of articles (accessories, free materials) ---
    // The rights the row entry checks by mode (show, edit, add), where the
    // master names its own; -1: none (Derechos decides then).
    std::array<int, 3> PermisosFila = {-1, -1, -1};
    // Set: a new master entering its rows for the first time with none yet
    // gets one row per finish chosen from the list ("AL" marked), behind the
    // progress text it gives (read when used: language texts load late).
    std::function<QString()> TextoPropuesta;
    // A proposed row's values besides its code, its finish, zeros and blanks.
    std::vector<std::pair<const char*, QVariant>> InicialesPropuesta;
    // The rows' calculated fields (the discount mark HAYDTOStr).
    db::TDataSetNotifyEvent OnCalcFields;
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
    // Only its existence is checked (substitutes, offer articles): a blank
    // code passes, an unknown one is refused silently, no browse opens.
    // Panel may then be nullptr (no name shown).
    bool SoloExiste = false;
    const char* HintPanel = "Muestra el nombre";   // the hint of Panel
};

// A number that must stay inside its range (refused silently).
struct TMaestro_Rango {
    const char* Campo;
    const char* Edit;
    double Min;
    double Max;
};

// A button of the browse's own (the grid's user buttons F2 .. F12); its
// routine checks its own rights.
struct TMaestro_BotonUsuario {
    int Boton;                   // a TMyDbGrid_Button, mdgb_UserF2 ..
    const char* Nombre;          // "Button_UserF2"
    const char* Glifo;           // "FIND"
    const char* Hint;
    std::function<void()> Pulsado;
    // Whether the button is enabled, by the browse's mode and the user's
    // rights (Permiso asks one right by its number); empty: always.  A
    // disabled button is shown greyed and its key does nothing.
    std::function<bool(General::TTableEditMode Modo, const std::function<bool(int Numero)>& Permiso)> Habilitado = nullptr;
};

class TMaestro;
class TFichero_Edit_Form;
// A record entry of its own (a master whose form is not the generic one).
using TMaestro_AbrirFicha = std::function<bool(General::TRecordEditMode Modo)>;
// A record form of the master's own class (derived from the generic one),
// opened by the generic entry with its modes, rights and guards.
using TMaestro_CreaFicha = std::function<TFichero_Edit_Form*(const TMaestro& Maestro, QWidget* Parent)>;
class TFichero_Form;
// A browse form of the master's own class (derived from the generic one),
// opened by the generic entry with its modes, guards and open right.
using TMaestro_CreaBrowse = std::function<TFichero_Form*(const TMaestro& Maestro, QWidget* Parent)>;
// What the delete writes besides the stamp fields, the record in edit.
using TMaestro_SellaBorrado =
    std::function<void(db::TDataSet* Tabla, const QString& Usuario, const QString& Cuando)>;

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
    // The alignment of each column by its place in Columnas; none (or an
    // empty entry): the field's type decides.
    QList<Qt::Alignment> Alineaciones;
    QStringList Indices = {QStringLiteral("COD;código"), QStringLiteral("NOM;nombre")};
    bool BotonMostrar = true;                     // false: Show hidden and doing nothing
    // A blob holding the record's picture, shown at the right of the button bar
    // and the remarks; nullptr: none.
    const char* CampoImagen = nullptr;
    db::TDataSetNotifyEvent OnCalcFields;         // the browse's calculated fields
    Datos::TDatosArticulo_TipoExtendido CopiaRenombra = Datos::dateUnknow;   // F3/F4; dateUnknow: none
    // The browse edits the rows itself, with no record form (payment terms,
    // VAT types; sub-uses, whose rights never let a row be edited): Show
    // hidden, EditOk and EditCancel shown, no navigation buttons; the code
    // column is written only on a new row.
    bool EnRejilla = false;
    // The objectNames of the EditOk and EditCancel buttons (EnRejilla).
    std::array<const char*, 2> NombresRejilla = {"Button_EditOk", "Button_EditCancel"};
    // The code is trimmed as it is typed (payment terms).
    bool RecortaCodigo = false;
    std::vector<TMaestro_BotonUsuario> BotonesUsuario;

    // Per-finish rows keyed by CODIGO+ACABADO (tag COD).
    GeneralApollo::TApolloTable2 TData::*Detalle = nullptr;
    db::TDataSource TData::*DetalleDS = nullptr;
    std::vector<TMaestro_Filas> Filas;            // one: the record form has the rows' grid

    // Rows drawn in the colours of the state this field holds (ESTADO).
    const char* CampoEstado = nullptr;

    // Record form.
    std::vector<TMaestro_Control> Controles;      // besides EdCodigo and EdNombre
    const char* EtiquetaCodigo = "Código";
    const char* HintCodigo = "";
    const char* HintNombre = "";
    std::vector<TMaestro_Referencia> Referencias;
    std::vector<TMaestro_Rango> Rangos;
    bool RangosAntesQueReferencias = false;       // the before-post order: ranges, then lookups
    QString PaginaGeneral = QStringLiteral("General");
    std::vector<std::pair<const char*, QVariant>> Iniciales;   // rem_Add, besides empty texts and zeros
    bool BotonGuardar = true;                     // false: the record form has only Exit
    TMaestro_AbrirFicha AbrirFicha;               // empty: the generic record form
    TMaestro_CreaFicha CreaFicha;                 // empty: the generic form's own class

    // --- Masters stamped with a time as well (glass, glass families, bead tables) ---
    // The stamp's time field ("yyyymmddhhnnss", ULTCUANDO): shown in the
    // status line as "dd/mm/yyyy hh:nn:ss", written with the user's stamp by
    // the record form and by the delete; nullptr: none.
    const char* CampoCuando = nullptr;

    // --- A browse of the master's own; the delete's own stamp (glass) ---
    TMaestro_CreaBrowse CreaBrowse;               // empty: the generic browse
    // Called by the delete inside its undo scope, once the record is in edit
    // with its stamp fields written and before it is posted: a master that
    // keeps the stamp inside a blob as well writes it there (glass: DATOS).
    // A failure leaves the record and its rows as they were.
    TMaestro_SellaBorrado SellaBorrado;
    // The delete asks B+3 as well for a record another user stamped; false:
    // B+4 alone, whoever stamped it (glass and glass families).
    bool BorrarPideAjeno = true;

    // --- What the pattern asks of a declaration ---
    GeneralApollo::TApolloTable2* TablaPrincipal() const;
    db::TApolloTable* TablaGemela() const;
    db::TDataSource* DataSource() const;
    GeneralApollo::TApolloTable2* TablaDetalle() const;
    db::TDataSource* DataSourceDetalle() const;
    const TMaestro_Filas* FilasDetalle() const { return Filas.empty() ? nullptr : &Filas.front(); }
    // The right base + n (0 open … 5 show, or PermisoMostrar); -1 when none
    // is checked.
    int Derecho(int n) const
    {
        if (Permiso < 0)
            return -1;
        return n == 5 && PermisoMostrar >= 0 ? PermisoMostrar : Permiso + n;
    }
    bool Escribe() const { return Clase == mcl_Mantenido; }
    bool TieneFicha() const { return !EnRejilla && (!CaptionsFicha[0].isEmpty() || bool(AbrirFicha)); }
    // The stamp field of the table (USUARIO, else ULTUSUARIO); empty when none.
    QString CampoSello() const;
    // The code padded with blanks to the width.
    QString Clave(const QString& codigo) const;

    // --- Articles (accessories, free materials) ---
    // The show right when it is not B+5 (free materials: 18); -1: B+5.
    int PermisoMostrar = -1;
    // Not empty: the record form shows CampoImagen with Add and Delete, Add
    // choosing the file in a box of this title ("Cargar imagen de accesorio").
    QString TituloImagen;
    // The record form takes the screen's full height.
    bool AlturaCompleta = false;
    // The edits of the pages are at least as wide as their fields need (up
    // to 13 characters), so that codes and counts beside name panels show.
    bool AnchoPorCampo = false;
    // The master's own check in the record entry, after the rights, with the
    // table on the record (Show and Edit); it raises to refuse.
    std::function<void(General::TRecordEditMode Modo)> CompruebaFicha;
    // The before-post checks after code and name, by field (references and
    // ranges), in this order; fields not named are checked only as they
    // change.  Empty: the references, then the ranges.
    std::vector<const char*> Comprobaciones;
    // The hint of the copy button (F3); empty: the pattern's.
    QString HintCopia;
    // Not null: the name stands on a row of its own with this label
    // (concepts' long description, "Desripción").
    const char* EtiquetaNombre = nullptr;
};

// The master of a chooser's browse form, with the facts every master has
// (table, code width, name, open right, titles); the master libraries add
// their record forms to a copy of it.
const TMaestro& Maestro_Basico(Global::TFicheroMaestro Fichero);
// The master that the copy and change-code dialogs serve for a kind;
// nullptr for the others.
const TMaestro* Maestro_DeTipo(Datos::TDatosArticulo_TipoExtendido Tipo);

} // namespace talvex
