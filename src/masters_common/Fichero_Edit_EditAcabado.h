#pragma once
// The row form of a master with per-finish rows
// (TFichero_Paneles_Edit_EditAcabado_Form and its like): one row of the
// detail table (the master's code, a finish and its costs) shown, changed or
// added.  The finish is required and chosen through the finishes' browse
// when blank or unknown; a finish already on another row of the master is
// refused with the master's message.
#include "controls/runtime/FormRuntime.h"
#include "foundation/general/General_Types.h"

#include <QHash>
#include <memory>

class QLabel;

namespace GeneralTable {
class TTablesSaved;
}
namespace db {
class TDataSet;
class TField;
} // namespace db

namespace talvex {

class TMaestro;
struct TMaestro_Filas;
class TMyButton;
class TMyDBCheckBox;
class TMyDbEdit;
class TMyPanel;

class TFichero_Edit_EditAcabado_Form : public TForm {
    Q_OBJECT
public:
    TFichero_Edit_EditAcabado_Form(const TMaestro& Maestro, QWidget* parent = nullptr);
    ~TFichero_Edit_EditAcabado_Form() override;

    void Form_OnCreate() override;
    void Form_OnDestroy() override;
    void Form_OnShow() override;
    bool Form_OnCloseQuery(int ModalResult) override;

    // Runs while FValidar holds and EdAcabado can be written.
    void Acabado_OnChange(db::TField* Sender);
    // The row's before-post check: the finish, then its duplicate.
    void Tabla_BeforePost(db::TDataSet* Sender);

    General::TRecordEditMode FEditMode = General::rem_Show;
    bool FValidar = false;

    TMyPanel* PanelBotones = nullptr;
    TMyDbEdit* EdCodigo = nullptr;
    QLabel* PanCodigo = nullptr;
    TMyDbEdit* EdAcabado = nullptr;
    QLabel* PanAcabado = nullptr;
    TMyButton* Button_Save = nullptr;
    TMyButton* Button_Exit = nullptr;

private:
    void MuestraAcabado();

    const TMaestro& FMaestro;
    const TMaestro_Filas& FFilas;
    std::unique_ptr<GeneralTable::TTablesSaved> FSaved;
    QHash<QString, TMyDbEdit*> FEdits;     // cost edits by field
    QList<TMyDBCheckBox*> FMarcas;         // the row's marks (the discount)
    QList<QWidget*> FCostes;
};

namespace Fichero_Edit_EditAcabado {
// The row entry: False unless the detail table is open in browse state;
// silent abort off a valid master record, and for Show and Edit off a valid
// row; a record form that only shows (ModoFicha) opens rows only to show;
// the master's rights where it asks for them; True when the form closed
// with Save.
bool Abrir(const TMaestro& Maestro, General::TRecordEditMode Modo,
           General::TRecordEditMode ModoFicha = General::rem_Edit);
} // namespace Fichero_Edit_EditAcabado

} // namespace talvex
