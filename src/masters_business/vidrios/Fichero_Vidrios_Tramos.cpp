/*
 * Shows a record's step tables as a row of small grids and edits one step at a time in a modal
 * dialog. A key or button on a grid reaches Grid_OnOperation, which asks the owner's FAbre
 * callback to open the dialog; the Abrir functions all end in abreTramo, which runs the dialog and
 * writes the accepted step into the table. The grids hold no copy of the steps: cells are read
 * from FDatos when drawn, so a changed table must be followed by Refresca with Reconstruye to
 * bring the row count into line. Grids are numbered from 1 and tables from 0, and 0 stands for no
 * grid.
 */
#include "masters_business/vidrios/Fichero_Vidrios_Tramos.h"

#include "catalogue/vidrios/Datos_VidrioFam.h"
#include "catalogue/vidrios/Datos_VidrioVid.h"
#include "catalogue/vidrios/Datos_Vidrios_CambiosMasivos.h"
#include "controls/General_Controls.h"
#include "controls/dialogs/DlgBase.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyDbEdit.h"
#include "controls/inputs/MyPanel.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Labels.h"
#include "controls/runtime/General_Style.h"
#include "foundation/general/General_Abort.h"
#include "masters_business/vidrios/Vidrios_Reglas.h"
#include "masters_common/Maestro_Formas.h"
#include "platform/base/Guard.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvex {

namespace {

using MaestroFormas::Hint;

// The three columns of every step table; the first is titled "m²" also for
// the tables measured in metres.
const QStringList& columnasTramos()
{
    static const QStringList columnas = {QStringLiteral("m²   ;  7; Left  ; ; True; True "),
                                         QStringLiteral("Inc. ;  7; Left  ; ; True; False"),
                                         QStringLiteral("%    ;  1; Center; ; True; False")};
    return columnas;
}

// Item goes in as the position of the step and comes back as the position the write returned,
// which the grid then selects. Returns False for no record, an unknown grid, a missing step or a
// dialog left without mrOk, and Item is then unchanged.
bool abreTramo(const char* Nombre, General::TRecordEditMode Modo, TDatos_Vidrio_TablasTramos* Datos, int QueGrid,
               int& Item)
{
    const TVidrios_TablaDef* def = Vidrios_TablaDeGrid(QueGrid);
    if (!Datos || !def)
        return false;
    TDatos_Vidrio_CosteTramo_Etos& tabla = Datos->Tramos(def->Tabla);
    // Adding has no step yet (the grids pass -1), so only the other modes need Item to point at an
    // existing one.
    if (Modo != General::rem_Add && !Datos_Vidrio_Tramos::Get(tabla, Item))
        return false;
    return Dlg_Run([&] {
        auto form = Form_Create<TFichero_Vidrios_Edit_EditTramo_Form>(QLatin1String(Nombre), Dlg_Owner());
        // These fields must be set between creation and ShowModal: Form_OnCreate clears them, and
        // Form_OnShow uses the grid number and the record without testing them.
        form->FEditMode = Modo;
        form->FDatos = Datos;
        form->FQueGrid = QueGrid;
        form->FItemActual = Item;
        if (form->ShowModal() != mrOk)
            return false;
        // A dialog that only shows can also end in mrOk; it must not touch the table.
        if (Modo != General::rem_Show) {
            const TFichero_Vidrios_Edit_EditTramo_Parametros& p = form->FParametros;
            // OldDesde goes along with the new figures because an edit may change the start
            // itself, and with it the place of the step. Item takes the resulting position.
            Item = Vidrios_EscribeTramo(tabla, Modo, Item, p.OldDesde, {p.Desde, p.Valor, p.EsPorcentaje});
        }
        return true;
    });
}

} // namespace

// --- "Editar tramo" ----------------------------------------------------------

TFichero_Vidrios_Edit_EditTramo_Form::TFichero_Vidrios_Edit_EditTramo_Form(const QString& Nombre, QWidget* parent)
    : TForm(parent)
{
    // One class serves the four kinds of owner; the object name passed by each Abrir is what tells
    // their dialogs apart.
    setObjectName(Nombre);
    setWindowTitle(QStringLiteral("Editar tramo"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* datos = new QGridLayout;
    datos->setContentsMargins(16, 14, 16, 10);
    EdDesde = new QLineEdit(this);
    EdDesde->setObjectName(QStringLiteral("EdDesde"));
    Hint(EdDesde, QStringLiteral("Es la medida desde la que se aplica el incremento"));
    EdValor = new QLineEdit(this);
    EdValor->setObjectName(QStringLiteral("EdValor"));
    Hint(EdValor, QStringLiteral("Es el coste que se añade"));
    EdEsPorcentaje = new TMyCheckBox(this);
    EdEsPorcentaje->setObjectName(QStringLiteral("EdEsPorcentaje"));
    EdEsPorcentaje->SetCaption(QStringLiteral("Incremento es %"));
    Hint(EdEsPorcentaje, QStringLiteral("Indique si el incremento es un porcentaje, en vez de una cantidad"));
    // Each figure box takes what the step keeps: refused on leaving when the
    // step cannot take it, else shown as the save keeps it.
    const TVidrios_Rango& rango = Vidrios_RangoTramo();
    for (QLineEdit* e : {EdDesde, EdValor}) {
        // 11 characters are exactly those of «999.999,999» (six digits, the point, the comma and
        // three decimals), the same text the width is measured on.
        e->setMaxLength(11);
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("999.999,999")) + 16);
        General::Control_SetRange(e, rango.Min, rango.Max, rango.Decimales);
        // The box is captured by value: the loop variable is gone by the time the check runs.
        General::Control_SetExitCheck(e, [this, e] { Cifra_OnExit(e); });
    }
    auto* labDesde = MaestroFormas::Etiqueta(this, QStringLiteral("LabDesde"), QStringLiteral("Medida desde"));
    auto* labValor = MaestroFormas::Etiqueta(this, QStringLiteral("LabValor"), QStringLiteral("Incremento"));
    labDesde->setBuddy(EdDesde);
    labValor->setBuddy(EdValor);
    datos->addWidget(labDesde, 0, 0);
    datos->addWidget(EdDesde, 0, 1);
    datos->addWidget(labValor, 1, 0);
    datos->addWidget(EdValor, 1, 1);
    datos->addWidget(EdEsPorcentaje, 2, 1);
    datos->setColumnStretch(2, 1);
    layout->addLayout(datos);
    MaestroFormas::PieBotones(this, layout, Button_Save, Button_Exit);
    General::MyStyle_LoadButtons_ExitSave(Button_Exit, Button_Save, true);
    Hint(Button_Save, QStringLiteral("Pulse para salir guardando los cambios"));
    Hint(Button_Exit, QStringLiteral("Pulse para salir sin guardar los cambios"));
}

TFichero_Vidrios_Edit_EditTramo_Form::~TFichero_Vidrios_Edit_EditTramo_Form() = default;

// Leaves the form on no record and no step, in the mode that writes nothing, until the opener
// fills it in.
void TFichero_Vidrios_Edit_EditTramo_Form::Form_OnCreate()
{
    FEditMode = General::rem_Show;
    FDatos = nullptr;
    FQueGrid = 0;
    FItemActual = -1;
    FParametros = {};
}

// Loads the step into FParametros and from there into the boxes. FQueGrid must name a real table,
// since its definition is dereferenced at once; abreTramo has refused the others before creating
// the form.
void TFichero_Vidrios_Edit_EditTramo_Form::Form_OnShow()
{
    const TVidrios_TablaDef& def = *Vidrios_TablaDeGrid(FQueGrid);
    FParametros = {};
    // When adding, or if the step is not found, the figures stay as the empty parameters left
    // them.
    if (FEditMode != General::rem_Add)
        if (const PDatos_Vidrio_CosteTramo_Eto t = Datos_Vidrio_Tramos::Get(FDatos->Tramos(def.Tabla), FItemActual)) {
            FParametros.Desde = t->Desde;
            FParametros.Valor = t->Valor;
            FParametros.EsPorcentaje = t->EsPorcentaje;
        }
    // The start as loaded is kept apart and not changed again while the dialog is open; the check
    // on closing and the final write both compare or locate with it.
    FParametros.OldDesde = FParametros.Desde;
    setWindowTitle(Vidrios_CaptionTramo(FEditMode, def.Tabla));
    const bool escribe = FEditMode != General::rem_Show;
    General::MyStyle_SetButtons_ExitSave(Button_Exit, Button_Save, true, true, escribe);
    General::ControlDeValor_Double(EdDesde, 3, FParametros.Desde, 0);
    General::ControlDeValor_Double(EdValor, 3, FParametros.Valor, 0);
    EdEsPorcentaje->SetChecked(FParametros.EsPorcentaje);
    for (QLineEdit* e : {EdDesde, EdValor}) {
        e->setReadOnly(!escribe);
        DbControl_SetReadOnlyLook(e, !escribe);
    }
    EdEsPorcentaje->SetReadOnly(!escribe);
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);
    General::Control_SetFocus(std::vector<QWidget*>{EdDesde, Button_Exit});
}

// Only a Save in a writing mode is checked; leaving by Exit or closing a shown step goes through
// whatever the boxes hold. An accepted step is the single case that returns normally from the
// guarded block, every refusal runs on to the abort and keeps the dialog open.
bool TFichero_Vidrios_Edit_EditTramo_Form::Form_OnCloseQuery(int ModalResult)
{
    if (ModalResult != mrOk || FEditMode == General::rem_Show)
        return true;
    const TVidrios_TablaDef& def = *Vidrios_TablaDeGrid(FQueGrid);
    return Guard::run([&] {
        const QString desde = EdDesde->text(), valor = EdValor->text();
        // The position of the step is not passed, so the mode and the old start are all the check
        // has to tell the step being edited from another with the same start.
        const TVidrios_TramoRechazo r =
            Vidrios_CompruebaTramo(FDatos->Tramos(def.Tabla), FEditMode, desde, valor, FParametros.OldDesde);
        switch (r) {
        case vtrAcepta: return;
        // A number refused says why beside its box.
        case vtrDesde: General::Control_Refuse(EdDesde, Vidrios_MotivoTramo(r, desde, valor)); break;
        case vtrValor: General::Control_Refuse(EdValor, Vidrios_MotivoTramo(r, desde, valor)); break;
        // The step that exists starts where this one would: named by its box.
        case vtrExiste:
            General::Control_Error(EdDesde, QStringLiteral("«") + General::Control_Label(EdDesde)
                                                + QStringLiteral("»: Ya existe este registro"));
            break;
        }
        General::AbortSilent();
    });
}

// Checks one figure by itself when its box is left; whether the start is already taken is left to
// Form_OnCloseQuery, which sees the whole step.
void TFichero_Vidrios_Edit_EditTramo_Form::Cifra_OnExit(QLineEdit* Edit)
{
    if (FEditMode == General::rem_Show || !General::Control_GetWritable(Edit))
        return;
    // Only the success of the reading matters here: the number is dropped and read again from the
    // text in Form_OnHide.
    double v = 0;
    // Both texts are passed, as on closing, so a wrong figure gives the same reason in either
    // place.
    if (!Vidrios_LeeNumero(Edit->text(), Vidrios_RangoTramo(), false, v))
        General::Control_Refuse(Edit, Vidrios_MotivoTramo(Edit == EdDesde ? vtrDesde : vtrValor, EdDesde->text(),
                                                          EdValor->text()));
    General::ControlMuestraLoQueGuarda(Edit);
}

// Moves the boxes into FParametros after an accepted Save. abreTramo reads them once ShowModal has
// returned, so this has to happen while the form hides; in the other cases the loaded figures
// stay.
void TFichero_Vidrios_Edit_EditTramo_Form::Form_OnHide()
{
    if (ModalResult() != mrOk || FEditMode == General::rem_Show)
        return;
    const TDatos_Vidrio_CosteTramo_Eto t =
        Vidrios_TramoLeido(EdDesde->text(), EdValor->text(), EdEsPorcentaje->Checked());
    // OldDesde is left alone on purpose: the write still needs the start the step had before. The
    // figures read from the text are set first, as the calls below work on these same fields.
    FParametros.Desde = t.Desde;
    FParametros.Valor = t.Valor;
    // Shown and left untouched, a figure keeps its value.
    General::ControlValorMostrado(EdDesde, FParametros.Desde);
    General::ControlValorMostrado(EdValor, FParametros.Valor);
    FParametros.EsPorcentaje = t.EsPorcentaje;
}

namespace Fichero_Vidrios_Edit_EditTramo {
// The record is passed on as its base class with the step tables, a conversion that needs the full
// class definition and so the record headers included above. A null record stays null and gives
// False.
bool Abrir(General::TRecordEditMode Modo, TDatos_VidrioVid* Datos, int QueGrid, int& Item)
{
    return abreTramo("Fichero_Vidrios_Edit_EditTramo_Form", Modo, Datos, QueGrid, Item);
}
} // namespace Fichero_Vidrios_Edit_EditTramo

namespace Fichero_VidriosFam_Edit_EditTramo {
bool Abrir(General::TRecordEditMode Modo, TDatos_VidrioFam* Datos, int QueGrid, int& Item)
{
    return abreTramo("Fichero_VidriosFam_Edit_EditTramo_Form", Modo, Datos, QueGrid, Item);
}
} // namespace Fichero_VidriosFam_Edit_EditTramo

namespace Fichero_Vidrios_Calc_EditTramo {
// Here the steps go into the set of changes handed in, not into the record of a glass.
bool Abrir(General::TRecordEditMode Modo, TDatos_VidrioVid_Changes* Datos, int QueGrid, int& Item)
{
    return abreTramo("Fichero_Vidrios_Calc_EditTramo_Form", Modo, Datos, QueGrid, Item);
}
} // namespace Fichero_Vidrios_Calc_EditTramo

namespace Fichero_VidriosFam_Calc_EditTramo {
bool Abrir(General::TRecordEditMode Modo, TDatos_VidrioFam_Changes* Datos, int QueGrid, int& Item)
{
    return abreTramo("Fichero_VidriosFam_Calc_EditTramo_Form", Modo, Datos, QueGrid, Item);
}
} // namespace Fichero_VidriosFam_Calc_EditTramo

// --- The grids of an owner form ----------------------------------------------

TVidrios_Tramos::TVidrios_Tramos(TDatos_Vidrio_TablasTramos* Datos, TAbre Abre, bool ConHints, QWidget* parent)
    : QWidget(parent), FDatos(Datos), FAbre(std::move(Abre))
{
    // Builds a panel per table with its head, grid, buttons and focus frame. FDatos is only
    // pointed to, so the record must live as long as the grids may be drawn or used.
    setObjectName(QStringLiteral("PanelTramos"));
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(6);
    struct TBoton {
        const char* Glifo;
        TMyDrawGrid_Operation Op;
    };
    // The order matters: Refresca disables the first three buttons by index, so the operations
    // that write come first and SHOW stays last. kHints follows the same order.
    const TBoton botones[] = {{"ADD", dgeoAdd}, {"DELETE", dgeoDelete}, {"EDIT", dgeoEdit}, {"SHOW", dgeoShow}};
    static const char* const kHints[] = {"Pulse para añadir un registro (<Insert>)",
                                         "Pulse para eliminar el registro (<Supr>)",
                                         "Pulse para modificar el registro (<Intro>)",
                                         "Pulse para ver el registro (<Espacio>)"};
    for (const TVidrios_TablaDef& def : Vidrios_Tablas()) {
        // The table's own number is the index in all the arrays, and the grid number is one more:
        // table 2 is at index 2, is grid 3, and Grid_OnOperation turns 3 back into 2.
        const size_t i = size_t(def.Tabla);
        const QString nombre = QLatin1String(def.Nombre);
        auto* panel = new QFrame(this);
        panel->setObjectName(QStringLiteral("Panel") + nombre);
        panel->setFrameStyle(QFrame::Box | QFrame::Plain);
        panel->setLineWidth(2);
        auto* v = new QVBoxLayout(panel);
        v->setContentsMargins(3, 3, 3, 3);
        v->setSpacing(2);
        auto* cabecera = new QVBoxLayout;
        cabecera->setSpacing(0);
        v->addLayout(cabecera);
        auto* grid = new TMyDrawGrid(panel);
        grid->setObjectName(QStringLiteral("Grid") + nombre);
        grid->SetEditMode(dgeemEditFull);
        // No rows yet; they appear with the first Refresca that rebuilds.
        grid->SetLinesCount(0);
        grid->SetOnCellGet([this, t = def.Tabla](TMyDrawGrid*, int linea, int columna, QString& texto) {
            const TDatos_Vidrio_CosteTramo_Etos& tabla = FDatos->Tramos(t);
            // The grid's row count is only renewed by Refresca, so a row may be asked for that the
            // table no longer has; its text is then left as it came.
            if (linea >= 0 && linea < int(tabla.size()))
                texto = Vidrios_TextoTramo(tabla[size_t(linea)], columna);
        });
        grid->SetOnOperation([this](TMyDrawGrid* g, TMyDrawGrid_Operation op, int linea) {
            Grid_OnOperation(g, op, linea);
        });
        if (ConHints)
            Hint(grid, QString::fromUtf8(def.Hint));
        auto* cuerpo = new QHBoxLayout;
        cuerpo->setSpacing(2);
        cuerpo->addWidget(grid, 1);
        auto* columnaBotones = new QVBoxLayout;
        columnaBotones->setSpacing(1);
        for (size_t b = 0; b < std::size(botones); ++b) {
            const QString nombre = grid->objectName() + QLatin1Char('_') + QLatin1String(botones[b].Glifo);
            QToolButton* t = MaestroFormas::BotonBarra(panel, nombre, botones[b].Glifo, QString::fromUtf8(kHints[b]));
            const TMyDrawGrid_Operation op = botones[b].Op;
            // A button runs the grid's own operation, so it takes the same path as the key. The
            // guard is there because an abort is an exception, and Qt does not support exceptions
            // leaving a slot.
            connect(t, &QToolButton::clicked, this, [grid, op] { Guard::run([&] { grid->RunOperation(op); }); });
            columnaBotones->addWidget(t);
            FBotones[i][b] = t;
        }
        columnaBotones->addStretch(1);
        cuerpo->addLayout(columnaBotones);
        v->addLayout(cuerpo, 1);
        grid->setMinimumSize(150, grid->fontMetrics().height() * 6);
        fila->addWidget(panel, 1);
        FGrids[i] = grid;
        FPaneles[i] = panel;
        FCabeceras[i] = cabecera;
        FMarcos[i] = new TFocusFrame(grid, panel, fflLine);
    }
}

TVidrios_Tramos::~TVidrios_Tramos() = default;

// The number the dialogs and FAbre expect: index plus one, or 0 for a widget that is not one of
// these grids.
int TVidrios_Tramos::QueGrid(const QWidget* Grid) const
{
    for (size_t i = 0; i < FGrids.size(); ++i)
        if (FGrids[i] == Grid)
            return int(i) + 1;
    return 0;
}

// The panel and its head stay visible, so a check box placed in the head can still bring the grid
// back.
void TVidrios_Tramos::MuestraRejilla(TDatos_Vidrio_Tramo Tabla, bool Visible)
{
    FGrids[size_t(Tabla)]->setVisible(Visible);
    for (QToolButton* b : FBotones[size_t(Tabla)])
        b->setVisible(Visible);
}

void TVidrios_Tramos::SetRoles(TFocusFrame_Roles Roles)
{
    for (TFocusFrame* m : FMarcos)
        m->SetRoles(Roles);
}

// The panel becomes the parent, and so the owner, of the widget. Several heads for one table stack
// downwards in the order they are added.
void TVidrios_Tramos::AnadeCabecera(TDatos_Vidrio_Tramo Tabla, QWidget* Cabecera)
{
    Cabecera->setParent(FPaneles[size_t(Tabla)]);
    // The frame's colour is not its head's text.
    QPalette texto = Cabecera->palette();
    texto.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    Cabecera->setPalette(texto);
    FCabeceras[size_t(Tabla)]->addWidget(Cabecera);
}

// An empty list means every table. Reconstruye is needed when the number of steps may have
// changed; without it only the rights, the look and the drawing are renewed. A negative Linea
// leaves the selection alone.
void TVidrios_Tramos::Refresca(const std::vector<TDatos_Vidrio_Tramo>& Tablas, bool Reconstruye, int Linea)
{
    std::vector<TDatos_Vidrio_Tramo> tablas = Tablas;
    if (tablas.empty())
        for (const TVidrios_TablaDef& def : Vidrios_Tablas())
            tablas.push_back(def.Tabla);
    for (TDatos_Vidrio_Tramo t : tablas) {
        TMyDrawGrid* g = FGrids[size_t(t)];
        // With no Editable callback set, every table can be edited.
        const bool editable = !Editable || Editable(t);
        // One bit per operation: showing is allowed even on a locked table, while editing, adding
        // and deleting go together.
        g->SetOperationsOk((1u << dgeoShow) |
                           (editable ? (1u << dgeoEdit) | (1u << dgeoAdd) | (1u << dgeoDelete) : 0u));
        for (size_t b = 0; b < 3; ++b)
            FBotones[size_t(t)][b]->setEnabled(editable);
        DbControl_SetReadOnlyLook(g, !editable);
        if (Reconstruye) {
            g->Columns_SetAll(columnasTramos(), true);
            g->SetLinesCount(int(FDatos->Tramos(t).size()));
            g->UpdateAll();
        }
        // Selected after the rebuild, because a step just added is on a row the grid did not have
        // before.
        if (Linea >= 0)
            g->SetLineSelected(Linea);
        g->viewport()->update();
    }
}

// Runs an operation on the table behind the grid. Changes go straight into the record's table
// through the reference, and the grid is rebuilt only when something was written.
void TVidrios_Tramos::Grid_OnOperation(TMyDrawGrid* Grid, TMyDrawGrid_Operation Operacion, int Linea)
{
    const int q = QueGrid(Grid);
    if (!q)
        return;
    const auto t = TDatos_Vidrio_Tramo(q - 1);
    TDatos_Vidrio_CosteTramo_Etos& tabla = FDatos->Tramos(t);
    // A copy, since the dialog may return another position: a step whose start was edited can end
    // on a different row, and that row is then selected.
    int item = Linea;
    switch (Operacion) {
    case dgeoShow:
        FAbre(General::rem_Show, q, item);
        break;
    case dgeoEdit:
        if (FAbre(General::rem_Edit, q, item))
            Refresca({t}, true, item);
        break;
    case dgeoAdd:
        // Another step after each one added, until the dialog is left.
        for (;;) {
            // Begins at -1 on each round, so the position of the step just added is not taken for
            // the next one.
            int nuevo = -1;
            if (!FAbre(General::rem_Add, q, nuevo))
                break;
            Refresca({t}, true, nuevo);
        }
        break;
    case dgeoDelete:
        // The step is looked for first, so an empty grid or row never raises the question.
        if (!Datos_Vidrio_Tramos::Get(tabla, Linea) ||
            !General::Msg_Confirm(QStringLiteral("¿ Desea borrar el registro ?")))
            return;
        // The size is read after the deletion. With three steps, deleting row 2 leaves two and
        // selects min(2, 1) = 1; deleting row 0 keeps 0; deleting the last remaining step gives
        // -1, which selects nothing.
        if (Datos_Vidrio_Tramos::Delete(tabla, Linea))
            Refresca({t}, true, std::min(Linea, int(tabla.size()) - 1));
        break;
    default: break;
    }
}

} // namespace talvex
