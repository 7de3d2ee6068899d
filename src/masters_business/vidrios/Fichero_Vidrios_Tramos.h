#pragma once
// The price-step tables of a glass, a family and both bulk changes (their
// common base TDatos_Vidrio_TablasTramos): the five grids of the owner form
// with their Show, Edit, Add and Delete, and the dialog "Editar tramo" that
// edits one step.  The four entry routines of the dialog are one dialog over
// the four owner classes.
#include "catalogue/vidrios/Datos_Vidrio_Tramos.h"
#include "controls/grids/MyDrawGrid.h"
#include "controls/runtime/FocusFrame.h"
#include "controls/runtime/FormRuntime.h"
#include "foundation/general/General_Types.h"

#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
class TDatos_VidrioFam;
class TDatos_VidrioFam_Changes;
class TDatos_VidrioVid;
class TDatos_VidrioVid_Changes;

namespace talvex {

class TMyButton;
class TMyCheckBox;

struct TFichero_Vidrios_Edit_EditTramo_Parametros {
    double Desde = 0;
    double Valor = 0;
    bool EsPorcentaje = false;
    double OldDesde = 0;   // Desde when the dialog opened
};

// "Editar tramo".  Named after its owner: Fichero_Vidrios_Edit_EditTramo_Form,
// Fichero_VidriosFam_Edit_EditTramo_Form, Fichero_Vidrios_Calc_EditTramo_Form,
// Fichero_VidriosFam_Calc_EditTramo_Form.
class TFichero_Vidrios_Edit_EditTramo_Form : public TForm {
    Q_OBJECT
public:
    explicit TFichero_Vidrios_Edit_EditTramo_Form(const QString& Nombre, QWidget* parent = nullptr);
    ~TFichero_Vidrios_Edit_EditTramo_Form() override;

    void Form_OnCreate() override;
    void Form_OnShow() override;
    void Form_OnHide() override;
    bool Form_OnCloseQuery(int ModalResult) override;
    // The exit check of EdDesde and EdValor.
    void Cifra_OnExit(QLineEdit* Edit);

    General::TRecordEditMode FEditMode = General::rem_Show;
    TDatos_Vidrio_TablasTramos* FDatos = nullptr;   // the owner's, not the dialog's
    int FQueGrid = 0;                               // 1 .. 5
    int FItemActual = -1;
    TFichero_Vidrios_Edit_EditTramo_Parametros FParametros;

    QLineEdit* EdDesde = nullptr;
    QLineEdit* EdValor = nullptr;
    TMyCheckBox* EdEsPorcentaje = nullptr;
    TMyButton* Button_Save = nullptr;
    TMyButton* Button_Exit = nullptr;
};

// Each entry: False without a dialog for no owner, a QueGrid outside 1..5
// or, to show or edit, a step Item the table does not have; True when the
// dialog closed with OK, the step then written and Item its index.
namespace Fichero_Vidrios_Edit_EditTramo {
bool Abrir(General::TRecordEditMode Modo, TDatos_VidrioVid* Datos, int QueGrid, int& Item);
}
namespace Fichero_VidriosFam_Edit_EditTramo {
bool Abrir(General::TRecordEditMode Modo, TDatos_VidrioFam* Datos, int QueGrid, int& Item);
}
namespace Fichero_Vidrios_Calc_EditTramo {
bool Abrir(General::TRecordEditMode Modo, TDatos_VidrioVid_Changes* Datos, int QueGrid, int& Item);
}
namespace Fichero_VidriosFam_Calc_EditTramo {
bool Abrir(General::TRecordEditMode Modo, TDatos_VidrioFam_Changes* Datos, int QueGrid, int& Item);
}

// The five step grids of an owner form, side by side, each in its framed
// panel with its buttons; the owner puts the table's label (a record form)
// or check box (a bulk change) at the panel's head.  The record forms' grids
// have hints.
class TVidrios_Tramos : public QWidget {
    Q_OBJECT
public:
    // The owner's step dialog.
    using TAbre = std::function<bool(General::TRecordEditMode Modo, int QueGrid, int& Item)>;
    TVidrios_Tramos(TDatos_Vidrio_TablasTramos* Datos, TAbre Abre, bool ConHints, QWidget* parent = nullptr);
    ~TVidrios_Tramos() override;

    // Whether a table can be changed (edit, add, delete); empty: always.
    std::function<bool(TDatos_Vidrio_Tramo Tabla)> Editable;
    // The owner's Exit and Save (or Ok) hand a grid Enter and Esc while it
    // has the focus; its panel is framed black meanwhile.
    void SetRoles(TFocusFrame_Roles Roles);

    TMyDrawGrid* Grid(TDatos_Vidrio_Tramo Tabla) const { return FGrids[size_t(Tabla)]; }
    QFrame* Panel(TDatos_Vidrio_Tramo Tabla) const { return FPaneles[size_t(Tabla)]; }
    // Shows or hides a table's grid and buttons (its head stays).
    void MuestraRejilla(TDatos_Vidrio_Tramo Tabla, bool Visible);
    // Puts a widget (the table's label or check box) at the head of its panel.
    void AnadeCabecera(TDatos_Vidrio_Tramo Tabla, QWidget* Cabecera);
    // The table of a grid (1..5), 0 for another widget.
    int QueGrid(const QWidget* Grid) const;

    // Refreshes the tables given (none: all five): their operations by
    // Editable; with Reconstruye the columns and lines anew; the line
    // selected when not negative.
    void Refresca(const std::vector<TDatos_Vidrio_Tramo>& Tablas = {}, bool Reconstruye = true, int Linea = -1);
    void Grid_OnOperation(TMyDrawGrid* Grid, TMyDrawGrid_Operation Operacion, int Linea);

private:
    TDatos_Vidrio_TablasTramos* FDatos;
    TAbre FAbre;
    std::array<TMyDrawGrid*, kVidrioTramos> FGrids{};
    std::array<QFrame*, kVidrioTramos> FPaneles{};
    std::array<QVBoxLayout*, kVidrioTramos> FCabeceras{};
    std::array<TFocusFrame*, kVidrioTramos> FMarcos{};
    std::array<std::array<QToolButton*, 4>, kVidrioTramos> FBotones{};
};

} // namespace talvex
