#pragma once
// The browse form of a master (TFichero_Cajones_Form and its like) and its
// entry: the table in a grid with the bar of buttons, the title by mode, the
// saved order, the status line, and the buttons dispatched to the routines
// of the pattern (record entry, delete, copy, change of code).
#include "controls/runtime/FormRuntime.h"
#include "foundation/general/General_Types.h"

#include <memory>

class QLabel;
class QToolButton;

namespace GeneralTable {
class TTablesSaved;
class TTurnoClaves;
} // namespace GeneralTable
namespace db {
class TDataSet;
class TDataSource;
class TField;
} // namespace db

namespace talvex {

class TMaestro;
class TMyDbGrid;
class TMyImage;
class TMyPanel;

class TFichero_Form : public TForm {
    Q_OBJECT
public:
    TFichero_Form(const TMaestro& Maestro, QWidget* parent = nullptr);
    ~TFichero_Form() override;

    void Form_OnCreate() override;
    void Form_OnDestroy() override;
    void Form_OnShow() override;
    void Form_OnHide() override;
    // No closing while a row is being edited in the grid.
    bool Form_OnCloseQuery(int ModalResult) override;
    // A master's own browse (TMaestro::CreaBrowse) adds its buttons and
    // status through these.
    virtual void Grid_OnButton(int Boton, bool& DefProc);
    virtual void DS_OnDataChange(db::TDataSource* Sender, db::TField* Field);

    const TMaestro& Maestro() const { return FMaestro; }

    General::TTableEditMode FEditMode = General::tem_Show;
    // Edited in the grid: the row checks run only while it holds (off while
    // a new row gets its first values).
    bool FValidar = false;
    TMyPanel* PanelBotones = nullptr;
    QLabel* LabTitulo = nullptr;
    QLabel* ControlState = nullptr;
    TMyDbGrid* Grid = nullptr;
    QLabel* PanelInfo = nullptr;
    TMyPanel* PanelEstado = nullptr;
    QLabel* PanelUltUsuario = nullptr;
    QLabel* PanelUltCuando = nullptr;
    QLabel* PanelSobrante = nullptr;
    TMyImage* Imagen = nullptr;      // TMaestro::CampoImagen only

    // Editing in the grid (TMaestro::EnRejilla, Fichero_Rejilla.cpp).
    // The checks of a row: the code only while inserting, the name while
    // editing or inserting, the ranges; each refusal leaves the grid's
    // in-place editor on the field.
    void Rejilla_Codigo_OnValidate(db::TField* Sender);
    void Rejilla_Nombre_OnValidate(db::TField* Sender);
    void Rejilla_BeforePost(db::TDataSet* Sender);

private:
    QToolButton* boton(int Boton, const char* Nombre, const char* Glifo, const QString& Hint);
    void Rejilla_Instala();
    void Rejilla_Boton(int Boton, bool& DefProc);
    void Rejilla_Termina();
    void Rejilla_Comprueba(db::TDataSet* Sender);
    // Keeps or opens the grid's editor on Campo and ends silently, after a
    // message (Mensaje) or saying why beside the editor (Motivo).
    [[noreturn]] void Rejilla_Refusa(const QString& Campo, const QString& Mensaje, const QString& Motivo = QString());
    const TMaestro& FMaestro;
    std::unique_ptr<GeneralTable::TTablesSaved> FSaved;
    bool FCodigoSoloLectura = false;   // the code field's read-only flag before the form
    QString FCodigoMascara;            // the code field's edit mask before the form
    // A new row's turn: taken by its before-post check, given back once the
    // row is stored, refused or its write failed.
    std::unique_ptr<GeneralTable::TTurnoClaves> FTurnoRejilla;
};

namespace Fichero {
// The browse entry of a master: False at once for a mode the master does not
// offer or a table not open in browse state; the start-up guard and the open
// right (silent in tem_SelectOne); True when the form closed with OK, and
// then in tem_SelectOne the table and its twin stand on the chosen record.
bool Abrir(const TMaestro& Maestro, General::TTableEditMode Modo);
} // namespace Fichero

} // namespace talvex
