#pragma once
// The record form of a master (TFichero_Cajones_Edit_Form and its like),
// built from its declaration: the code and name, the declared controls on
// the header, "General" and "Notas", the name panels of looked-up codes,
// Save and Exit.  The field handlers (code, name, lookups, ranges) run while
// FValidar holds and their control is writable; the before-post handler runs
// them all in that order, then stamps the user.
//
// A master with per-finish rows (panels, glazing bars) also has their grid:
// bound once the master's key is saved (GuardaClave stores a new master
// before its first row), its buttons opening the row form.
#include "controls/runtime/FormRuntime.h"
#include "foundation/general/General_Types.h"
#include "masters_common/Maestro.h"

#include <QHash>
#include <functional>
#include <memory>
#include <vector>

class QFrame;
class QGridLayout;
class QLabel;
class QTabWidget;
class QToolButton;

namespace GeneralTable {
class TTablesSaved;
}
namespace db {
class TDataSet;
class TField;
} // namespace db

namespace talvex {

class TMyButton;
class TMyDbEdit;
class TMyDbGrid;
class TMyImage;
class TMyPanel;

class TFichero_Edit_Form : public TForm {
    Q_OBJECT
public:
    TFichero_Edit_Form(const TMaestro& Maestro, QWidget* parent = nullptr);
    ~TFichero_Edit_Form() override;

    void Form_OnCreate() override;
    void Form_OnDestroy() override;
    void Form_OnShow() override;
    bool Form_OnCloseQuery(int ModalResult) override;
    // The read-only states, the buttons and the caption by mode.
    virtual void ActualizaControles();

    // The field handlers; each does nothing unless FValidar holds and its
    // control can be written.
    void Codigo_OnValidate(db::TField* Sender);
    void Nombre_OnValidate(db::TField* Sender);
    void Referencia_OnChange(const TMaestro_Referencia& Referencia);
    void Rango_OnValidate(const TMaestro_Rango& Rango);
    // The checks in the pattern's order, then the stamp.
    virtual void Tabla_BeforePost(db::TDataSet* Sender);
    // A new record's checks again under its table's turn, once every check
    // and question ran with the turn free (PostNuevo): the code's, then the
    // stamp.  Nothing here asks or opens a window.
    virtual void Tabla_BeforePostClave(db::TDataSet* Sender);

    // Masters with rows: stores a new master (every check run) and puts it
    // back into editing, so that rows can be keyed to it; a failed re-edit
    // leaves the form showing only.  Nothing once the key is saved.
    void GuardaClave();
    // The master's post.  A new record's checks and questions run first,
    // with its table's turn free; then, under the turn, its code is checked
    // again (Tabla_BeforePostClave) and the record stored.
    void PostNuevo(GeneralApollo::TApolloTable2* Tabla);
    void Grid_OnButton(int Boton, bool& DefProc);

    // The control of a field (nullptr when the form has none).
    QWidget* ControlDe(const QString& Campo) const { return FControles.value(Campo); }
    const TMaestro& Maestro() const { return FMaestro; }

    General::TRecordEditMode FEditMode = General::rem_Show;
    bool FExitSaveDefaults = false;
    bool FCanCancel = false;
    bool FValidar = false;
    bool FClaveGuardada = false;

    TMyPanel* PanelBotones = nullptr;
    TMyDbEdit* EdCodigo = nullptr;
    TMyDbEdit* EdNombre = nullptr;
    QWidget* EdNotas = nullptr;
    QTabWidget* Paginas = nullptr;
    TMyButton* Button_Save = nullptr;
    TMyButton* Button_Exit = nullptr;
    // The rows' grid and its frame and buttons (masters with rows).
    QFrame* Grid_Panel = nullptr;
    TMyDbGrid* Grid = nullptr;
    QToolButton* Grid_Button_Add = nullptr;
    QToolButton* Grid_Button_Delete = nullptr;
    QToolButton* Grid_Button_Edit = nullptr;
    QToolButton* Grid_Button_Show = nullptr;
    QLabel* Grid_ControlState = nullptr;

    // --- Articles (accessories, free materials): Fichero_Edit_Articulo.cpp ---
    // The finishes were proposed to this new record (once per form).
    bool FAddedAcabados = false;
    // The picture of TMaestro::CampoImagen and its buttons (TituloImagen).
    TMyImage* EdImagen = nullptr;
    QToolButton* Imagen_Button_Add = nullptr;
    QToolButton* Imagen_Button_Delete = nullptr;
    // The picture buttons, outside show mode: Add loads a chosen file into
    // the picture's field, Delete clears it.
    void Button_OnClick(QWidget* Sender);
    // On the first entry into the rows of a new record that has none: one
    // row per finish chosen, all or nothing.
    void ProponeAcabados();
    // The picture box shows the field's picture.
    void MuestraImagen();

protected:
    // The before-post check of a field by name: its lookup or its range.
    void Comprueba(const char* Campo);

    // What a master's own form adds to the pattern.
    // A new record, after its empty values and the declared ones.
    virtual void IniciaRegistro(db::TDataSet* Tabla) { (void)Tabla; }
    // Its own handlers, after the pattern's and before FValidar is set.
    virtual void InstalaEventos(db::TDataSet* Tabla) { (void)Tabla; }
    // USUARIO (or ULTUSUARIO) := the logged-in user when adding, or on every
    // change when the configuration's USUACTMODI is set.
    void SellaUsuario(db::TDataSet* Tabla);
    // The grid of a page (mpg_Cabecera or mpg_General) and the framed group
    // of a heading, as the declared controls made them; nullptr when none.
    QGridLayout* LayoutPagina(TMaestro_Pagina Pagina) const;
    QGridLayout* LayoutGrupo(const QString& Titulo) const { return FGrupos.value(Titulo); }
    QLabel* Panel(const QString& Campo) const { return FPaneles.value(Campo); }
    void MuestraNombre(const TMaestro_Referencia& Referencia);

private:
    void ConstruyeImagen();
    void AjustaAnchos();
    void ActualizaImagen();
    void Construye();
    void ConstruyeFilas(QWidget* Pagina);
    void ActualizaFilas();

    const TMaestro& FMaestro;
    // The post under the table's turn, whose before-post checks only the key.
    bool FBajoTurno = false;
    std::unique_ptr<GeneralTable::TTablesSaved> FSaved;
    QHash<QString, QWidget*> FControles;   // by field
    QHash<QString, QLabel*> FPaneles;      // name panels by field
    QList<QWidget*> FCostes;               // controls and labels seen only with the costs right
    // The rows' column titles the form gave their fields, and the labels to put back.
    std::vector<std::pair<db::TField*, QString>> FEtiquetas;
    QGridLayout* FCabecera = nullptr;
    QGridLayout* FGeneral = nullptr;
    QHash<QString, QGridLayout*> FGrupos;
};

namespace Fichero_Edit {
// The record entry of a master: the master's own when it declares one, else
// the generic record form.  False unless the table is open in browse state;
// the start-up guard; a record for Show and Edit; a master that is not
// maintained opens only to show; the rights of the mode; True when the form
// closed with Save.
bool Abrir(const TMaestro& Maestro, General::TRecordEditMode Modo);
// The guards of the record entry, for a master's own record form that is
// not bound to the table (TMaestro::AbrirFicha): False at once unless the
// table is open in browse state; then, inside the entry's exception frame,
// the start-up guard, a valid record for Show and Edit, a master that is not
// maintained shown only, and the rights of the mode (B+3 for another user's
// record); Muestra then runs the form and gives the result.
bool AbrirConGuardas(const TMaestro& Maestro, General::TRecordEditMode Modo, const std::function<bool()>& Muestra);
// Shows the record of a code (padded to the width, sought on COD of the
// table, which stays on it).  False for a blank or unknown code.
bool AbrirCodigo(const TMaestro& Maestro, const QString& Codigo);
} // namespace Fichero_Edit

} // namespace talvex
