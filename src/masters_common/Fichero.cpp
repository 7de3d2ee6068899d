/*
 * Browses a master's main table in a grid window built from the description in TMaestro.
 * Fichero::Abrir checks table state, mode and rights, creates the form and shows it modally; the
 * constructor only lays out widgets, Form_OnShow binds the grid and applies mode and rights, and
 * Form_OnHide unbinds it. A pressed button goes from the grid to Grid_OnButton, which hands the
 * record work to other routines, while a move to another record comes back through DS_OnDataChange
 * to refresh the status line, remarks and picture. FEditMode has to be set after Form_OnCreate,
 * which resets it, and before Form_OnShow, which reads it.
 */
#include "masters_common/Fichero.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/drawing/ImageExt.h"
#include "controls/runtime/General_Style.h"
#include "controls/grids/MyDbGrid.h"
#include "controls/inputs/MyPanel.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Saved.h"
#include "foundation/tablas/GeneralTable_Turno.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "masters_common/Dlg_CodigoNuevo.h"
#include "masters_common/Fichero_Edit.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Formas.h"
#include "masters_common/Maestro_Imagen.h"
#include "masters_common/Maestro_Operaciones.h"
#include "masters_common/Maestro_Reglas.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "platform/db/DataSetTableModel.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "store/Global_Ajustes.h"
#include "store/Global_Direcciones.h"
#include "store/Global_Permisos.h"

#include <QHBoxLayout>

#include <algorithm>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvex {

namespace {

QLabel* ficheroEtiqueta(QWidget* parent, const char* nombre, const QString& texto)
{
    return MaestroFormas::Etiqueta(parent, QLatin1String(nombre), texto);
}

} // namespace

// Works from the master's description alone and leaves the table untouched, so a form can be built
// before its mode is known. FMaestro is kept as a reference: the master has to outlive the form.
TFichero_Form::TFichero_Form(const TMaestro& Maestro, QWidget* parent) : TForm(parent), FMaestro(Maestro)
{
    setObjectName(QStringLiteral("Fichero_") + Maestro.Nombre + QStringLiteral("_Form"));
    setWindowTitle(Maestro.Caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    PanelBotones = new TMyPanel(this);
    PanelBotones->setObjectName(QStringLiteral("PanelBotones"));
    auto* barra = new QHBoxLayout(PanelBotones);
    barra->setContentsMargins(6, 4, 6, 4);
    // With a picture: the buttons over the remarks, the picture at their right.
    QVBoxLayout* arriba = layout;
    // arriba is the column that takes the button bar and the remarks: the outer layout itself, or
    // a nested column beside the picture. Imagen stays null for a master without CampoImagen, and
    // the later tests of Imagen here and in DS_OnDataChange rely on that.
    if (Maestro.CampoImagen) {
        auto* cabecera = new QHBoxLayout;
        arriba = new QVBoxLayout;
        arriba->setSpacing(0);
        cabecera->addLayout(arriba, 1);
        Imagen = new TMyImage(this);
        Imagen->setObjectName(QStringLiteral("Imagen"));
        Imagen->setFixedSize(150, 100);
        Imagen->setProportional(true);
        Imagen->setCenter(true);
        Imagen->setStretch(true);
        cabecera->addWidget(Imagen);
        layout->addLayout(cabecera);
    }
    arriba->addWidget(PanelBotones);
    LabTitulo = ficheroEtiqueta(this, "LabTitulo", QString());
    LabTitulo->setContentsMargins(8, 4, 8, 4);
    QFont f = LabTitulo->font();
    f.setBold(true);
    LabTitulo->setFont(f);
    layout->addWidget(LabTitulo);
    // The grid has to exist before the button loop below, because boton() registers each button
    // with it.
    Grid = new TMyDbGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    layout->addWidget(Grid, 1);
    PanelInfo = ficheroEtiqueta(this, "PanelInfo", QStringLiteral("Observaciones..."));
    PanelInfo->setContentsMargins(8, 3, 8, 3);
    if (Imagen) {
        arriba->addWidget(PanelInfo);
        arriba->addStretch(1);
    } else {
        layout->addWidget(PanelInfo);
    }
    PanelEstado = new TMyPanel(this);
    PanelEstado->setObjectName(QStringLiteral("PanelEstado"));
    auto* estado = new QHBoxLayout(PanelEstado);
    estado->setContentsMargins(8, 2, 8, 2);
    PanelUltUsuario = ficheroEtiqueta(PanelEstado, "PanelUltUsuario", QStringLiteral("Usuario"));
    PanelUltCuando = ficheroEtiqueta(PanelEstado, "PanelUltCuando", QStringLiteral("dd/mm/aaaa  hh:mm:ss"));
    PanelSobrante = ficheroEtiqueta(PanelEstado, "PanelSobrante", QString());
    PanelUltUsuario->setMinimumWidth(110);
    PanelUltCuando->setMinimumWidth(160);
    estado->addWidget(PanelUltUsuario);
    estado->addWidget(PanelUltCuando);
    estado->addWidget(PanelSobrante, 1);
    layout->addWidget(PanelEstado);

    const bool conCopia = Maestro.CopiaRenombra != Datos::dateUnknow;
    const bool rejilla = Maestro.EnRejilla;
    struct TBoton {
        TMyDbGrid_Button Boton;
        const char* Nombre;
        const char* Glifo;
        const char* Hint;
    };
    // The order of this table is the order of the buttons in the bar. An empty hint makes boton()
    // take the grid's own text for that button; the names of the two in-grid editing buttons come
    // from the master.
    const TBoton botones[] = {
        {mdgb_Exit, "Button_Exit", "EXIT", ""},
        {mdgb_First, "Button_First", "FIRST", ""},
        {mdgb_Previous, "Button_Previous", "PREVIOUS", ""},
        {mdgb_Next, "Button_Next", "NEXT", ""},
        {mdgb_Last, "Button_Last", "LAST", ""},
        {mdgb_Add, "Button_Add", "ADD", ""},
        {mdgb_Delete, "Button_Delete", "DELETE", ""},
        {mdgb_Edit, "Button_Edit", "EDIT", ""},
        {mdgb_Show, "Button_Show", "SHOW", ""},
        {mdgb_Order, "Button_Order", "ORDER", ""},
        {mdgb_EditOk, Maestro.NombresRejilla[0], "EDITOK", ""},
        {mdgb_EditCancel, Maestro.NombresRejilla[1], "EDITCANCEL", ""},
        {mdgb_UserF3, "Button_UserF3", "COPY", "Pulse para hacer una copia del registro (<F3>)"},
        {mdgb_UserF4, "Button_UserF4", "RENAME", "Pulse para renombrar el código (<F4>)"},
    };
    // A range test on the enum values: it holds while Previous and Next lie between First and
    // Last.
    const auto navegacion = [](TMyDbGrid_Button b) { return b >= mdgb_First && b <= mdgb_Last; };
    for (const TBoton& b : botones) {
        if ((b.Boton == mdgb_UserF3 || b.Boton == mdgb_UserF4) && !conCopia)
            continue;
        // Edited in the grid: its own two buttons, no navigation, Show hidden.
        const bool deRejilla = b.Boton == mdgb_EditOk || b.Boton == mdgb_EditCancel;
        // Read with rejilla false, the same test drops the other pair: mdgb_Next is made and
        // mdgb_EditOk is skipped. With rejilla true, mdgb_Next is skipped and mdgb_EditOk is made.
        if (rejilla ? navegacion(b.Boton) : deRejilla)
            continue;
        const bool hintPropio = b.Boton == mdgb_UserF3 && !Maestro.HintCopia.isEmpty();
        QToolButton* t = boton(b.Boton, b.Nombre, b.Glifo, hintPropio ? Maestro.HintCopia : QString::fromUtf8(b.Hint));
        barra->addWidget(t);
        // Hidden, not skipped: the button stays registered with the grid. Grid_OnButton therefore
        // tests BotonMostrar again before it opens a record.
        if (b.Boton == mdgb_Show && (!Maestro.BotonMostrar || rejilla))
            t->hide();
    }
    for (const TMaestro_BotonUsuario& u : Maestro.BotonesUsuario)
        barra->addWidget(boton(u.Boton, u.Nombre, u.Glifo, QString::fromUtf8(u.Hint)));
    ControlState = ficheroEtiqueta(PanelBotones, "ControlState", QString());
    barra->addWidget(ControlState, 1, Qt::AlignCenter);
    // Added after the state label, which has the stretch, so that Ok ends up at the far right of
    // the bar. Buttons placed before the label keep to the left.
    barra->addWidget(boton(mdgb_Ok, "Button_Ok", "OK", QString()));
    Grid->SetTitleControl(LabTitulo);
    Grid->SetStateControl(ControlState);
    Grid->SetOnButton([this](TMyDbGrid*, TMyDbGrid_Button b, bool& defProc) { Grid_OnButton(b, defProc); });
}

TFichero_Form::~TFichero_Form() = default;

// Makes the button as a child of PanelBotones and ties it to the grid's command b, so that the
// grid can enable it and receive its clicks. Placing it in a layout, or hiding it, is left to the
// caller.
QToolButton* TFichero_Form::boton(int b, const char* nombre, const char* glifo, const QString& hint)
{
    auto* t = new QToolButton(PanelBotones);
    t->setObjectName(QLatin1String(nombre));
    t->setAutoRaise(true);
    General::MyStyle_LoadButton(t, QLatin1String(glifo),
                                hint.isEmpty() ? TMyDbGrid::ButtonHint(TMyDbGrid_Button(b), false) : hint);
    Grid->SetButton(TMyDbGrid_Button(b), t);
    return t;
}

// Saves the table's state before Form_OnShow installs its own handlers. Taken later, the saved
// state would already hold this form's handlers, and Form_OnDestroy would give those back.
void TFichero_Form::Form_OnCreate()
{
    FEditMode = General::tem_Show;
    FSaved = std::make_unique<GeneralTable::TTablesSaved>();
    FSaved->Add(FMaestro.TablaPrincipal(), GeneralTable::tso_SetEdit);
}

void TFichero_Form::Form_OnDestroy()
{
    // Gives the table back its events and edit masks.
    FSaved.reset();
}

// Works in a fixed order: handlers and rights first, then the grid's source, columns, order and
// filter between BeginUpdate and EndUpdate, and the column widths last, since they are read from
// the fields the grid is bound to by then.
void TFichero_Form::Form_OnShow()
{
    db::TDataSource* ds = FMaestro.DataSource();
    ds->SetOnDataChange([this](db::TDataSource* s, db::TField* f) { DS_OnDataChange(s, f); });
    if (FMaestro.OnCalcFields)
        FMaestro.TablaPrincipal()->SetOnCalcFields(FMaestro.OnCalcFields);
    General::MyStyle_LoadPanel(PanelBotones);
    PanelEstado->SetAlign(alBottom);
    General::MyStyle_LoadPanel(PanelEstado);
    PanelEstado->setVisible(Global::Glo_VariosUsuarios);

    const TMaestro_Botones b =
        Maestro_Botones(FMaestro, FEditMode, [](int n) { return Global::Permiso(n); });
    for (TMyDbGrid_Button s : {mdgb_Exit, mdgb_Ok, mdgb_First, mdgb_Previous, mdgb_Next, mdgb_Last, mdgb_Order,
                               mdgb_EditOk, mdgb_EditCancel})
        Grid->SetButtonsEnabled(s, true);
    Grid->SetButtonsEnabled(mdgb_Show, b.Show);
    Grid->SetButtonsEnabled(mdgb_Edit, b.Edit);
    Grid->SetButtonsEnabled(mdgb_Add, b.Add);
    Grid->SetButtonsEnabled(mdgb_Delete, b.Delete);
    Grid->SetButtonsEnabled(mdgb_UserF3, b.Copia);
    Grid->SetButtonsEnabled(mdgb_UserF4, b.Renombra);
    for (const TMaestro_BotonUsuario& u : FMaestro.BotonesUsuario)
        Grid->SetButtonsEnabled(TMyDbGrid_Button(u.Boton),
                                Maestro_BotonUsuarioHabilitado(u, FEditMode, [](int n) { return Global::Permiso(n); }));

    Grid->BeginUpdate();
    Grid->SetDataSource(ds);
    QStringList columnas = FMaestro.Columnas;
    // The state field is appended last, so its column index equals the count of the master's own
    // columns: with two columns, 0 and 1, the state is column 2. The hiding and colouring further
    // down count on this position.
    if (FMaestro.CampoEstado)
        columnas << QLatin1String(FMaestro.CampoEstado);
    Grid->SetColumns(columnas);
    if (!FMaestro.Alineaciones.isEmpty())
        Grid->Model()->SetColumnAlignments(FMaestro.Alineaciones);
    Grid->SetAutoEdit(FMaestro.EnRejilla);
    if (FMaestro.EnRejilla) {
        Grid->SetButtonsEnabled(mdgb_EditOk, true);
        Grid->SetButtonsEnabled(mdgb_EditCancel, true);
        Rejilla_Instala();
    }
    Grid->SetSearchPad(0);
    Grid->SetTableEditMode(FEditMode);
    Grid->SetTitle(Maestro_Titulo(FMaestro, FEditMode));
    Grid->SetTitleMode1(QString());
    Grid->SetTitleMode2(QString());
    Grid->SetIndexList(FMaestro.Indices);
    // Orden is an optional pointer to the remembered order; without one the start is 0. The mode
    // also has a say in the initial order, and Form_OnHide writes the order back only after
    // tem_Edit.
    Grid->SetIndexNo(Maestro_OrdenInicial(FMaestro, FEditMode, FMaestro.Orden ? *FMaestro.Orden : 0));
    Grid->SetFilter(QString());
    Grid->EndUpdate();
    Grid->ActiveOn(Global::Glo_MostrarHints);
    // Each column as wide as its field (names up to 40 characters); the name takes the spare width.
    // Digits are wider than the average character: codes are digits.
    const int ancho = std::max(Grid->fontMetrics().averageCharWidth(),
                               Grid->fontMetrics().horizontalAdvance(QLatin1Char('0')));
    // The second column takes the spare width unless a column turns out to show CampoNombre.
    int estirada = 1;
    for (int c = 0; c < FMaestro.Columnas.size(); ++c) {
        const db::TField* f = Grid->ColumnField(c);
        // A field of size 60 counts as 40 characters, one of size 1 as 2, and a missing field or a
        // size of 0 as 10. With digits 8 pixels wide, a 6-character field under a title measuring
        // 60 gets max(48, 68) + 12 = 80 pixels.
        const int caracteres = f ? std::clamp(f->Size() > 0 ? f->Size() : 10, 2, 40) : 10;
        const int titulo =
            Grid->horizontalHeader()->fontMetrics().horizontalAdvance(f ? f->DisplayLabel() : QString()) + 8;
        Grid->setColumnWidth(c, std::max(caracteres * ancho, titulo) + 12);
        if (f && f->FieldName().compare(FMaestro.CampoNombre, Qt::CaseInsensitive) == 0)
            estirada = c;
    }
    // With a single column the starting index 1 would not be one of the master's columns, so
    // nothing is stretched.
    if (FMaestro.Columnas.size() > 1)
        Grid->horizontalHeader()->setSectionResizeMode(estirada, QHeaderView::Stretch);
    if (FMaestro.CampoEstado) {
        // The state is read from its own column, never shown.
        const int estado = int(FMaestro.Columnas.size());
        Grid->setColumnHidden(estado, true);
        // The lambda reads the state of the row being painted through the hidden column, whose
        // index it holds by value. A state text that is not a number converts to 0 and takes the
        // colours of state 0. Clearing defaultDraw keeps the grid from painting the cell over
        // again.
        Grid->SetOnDrawColumnCell([estado](TMyDbGrid* g, QPainter& p, const QRect& r, int fila, int columna,
                                           const QString& texto, bool seleccionado, bool& defaultDraw) {
            const TMaestro_Colores c =
                Maestro_ColoresEstado(g->model()->index(fila, estado).data().toString().trimmed().toInt(), seleccionado);
            p.fillRect(r, MaestroFormas::ColorWindows(c.Fondo));
            QFont f = g->font();
            f.setBold(c.Estilo & Global::fsBold);
            f.setItalic(c.Estilo & Global::fsItalic);
            f.setUnderline(c.Estilo & Global::fsUnderline);
            f.setStrikeOut(c.Estilo & Global::fsStrikeOut);
            p.setFont(f);
            p.setPen(MaestroFormas::ColorWindows(c.Fuente));
            const auto alineacion = Qt::Alignment(g->model()->index(fila, columna).data(Qt::TextAlignmentRole).toInt());
            p.drawText(r.adjusted(3, 0, -3, 0), int(alineacion | Qt::AlignVCenter), texto);
            defaultDraw = false;
        });
    }
    // Called by hand so that the status line, remarks and picture describe the record the table
    // already stands on, before the user makes any move.
    DS_OnDataChange(ds, nullptr);
    Grid->setFocus();
}

// Ends in-grid editing while the grid is still bound, and only then lets go of the source. The
// order is remembered from tem_Edit alone, so browsing in another mode to choose or look does not
// disturb it.
void TFichero_Form::Form_OnHide()
{
    if (FMaestro.EnRejilla)
        Rejilla_Termina();
    Grid->ActiveOff();
    Grid->SetDataSource(nullptr);
    if (FEditMode == General::tem_Edit && FMaestro.Orden)
        *FMaestro.Orden = Grid->IndexNo();
    // The main table stands on the chosen record; its twin is taken to the same record number.
    // Callers such as Referencia_OnChange in the record form read the chosen code from the twin.
    // Leaving without Ok does not move the twin.
    if (FEditMode == General::tem_SelectOne && ModalResult() == mrOk) {
        GeneralApollo::TApolloTable2* t = FMaestro.TablaPrincipal();
        if (db::TApolloTable* g = FMaestro.TablaGemela(); g && g->Active())
            g->Go(t->RecNo());
    }
}

// A non-null Field means that one field changed, not the record, and nothing is refreshed. On a
// closed or empty table the texts are blanked and the picture gets a null field, so that nothing
// of the previous record stays on screen.
void TFichero_Form::DS_OnDataChange(db::TDataSource* Sender, db::TField* Field)
{
    if (Field || !Sender || !Sender->DataSet())
        return;
    db::TDataSet* t = Sender->DataSet();
    const bool valido = t->Active() && !t->IsEmpty();
    const QString sello = FMaestro.CampoSello();
    PanelUltUsuario->setText(QLatin1Char(' ') +
                             (valido && !sello.isEmpty() ? General::Str_TrimRight(t->FieldByName(sello)->AsString())
                                                         : QString()));
    if (FMaestro.CampoCuando) {
        const db::TField* cuando = valido ? t->FindField(QLatin1String(FMaestro.CampoCuando)) : nullptr;
        PanelUltCuando->setText(Maestro_TextoCuando(cuando ? cuando->AsString() : QString()));
    } else {
        PanelUltCuando->clear();
    }
    // Visibility depends on the table having the field, not on the remark having text: an empty
    // remark keeps its line, which avoids the layout jumping from record to record.
    const db::TField* observac = t->FindField(QStringLiteral("OBSERVAC"));
    PanelInfo->setVisible(observac != nullptr);
    if (observac)
        PanelInfo->setText(valido ? General::Str_TrimRight(observac->AsString()) : QString());
    if (Imagen) {
        Maestro_MuestraImagen(Imagen, valido ? t->FindField(QLatin1String(FMaestro.CampoImagen)) : nullptr);
    }
}

// The result asked for is ignored, so Ok and Exit alike are held back during an edit.
bool TFichero_Form::Form_OnCloseQuery(int)
{
    return !Grid->Editing();
}

// A master edited in the grid sends its buttons to Rejilla_Boton and nothing else here runs.
// Otherwise DefProc is cleared for Edit, Add and Delete, which this form handles itself, while
// commands such as navigation and order keep the value the grid passed in.
void TFichero_Form::Grid_OnButton(int Boton, bool& DefProc)
{
    if (FMaestro.EnRejilla) {
        Rejilla_Boton(Boton, DefProc);
        Grid->viewport()->update();
        return;
    }
    const auto b = TMyDbGrid_Button(Boton);
    if (b == mdgb_Edit || b == mdgb_Add || b == mdgb_Delete)
        DefProc = false;
    switch (b) {
    case mdgb_Show:
        if (FMaestro.BotonMostrar)
            Fichero_Edit::Abrir(FMaestro, General::rem_Show);
        break;
    case mdgb_Edit: Fichero_Edit::Abrir(FMaestro, General::rem_Edit); break;
    case mdgb_Add: Fichero_Edit::Abrir(FMaestro, General::rem_Add); break;
    case mdgb_Delete: Maestro_Borrar(FMaestro); break;
    case mdgb_UserF3:
        if (FMaestro.CopiaRenombra != Datos::dateUnknow)
            Dlg_CopiarEnFichero::Abrir(FMaestro.CopiaRenombra);
        break;
    case mdgb_UserF4:
        if (FMaestro.CopiaRenombra != Datos::dateUnknow && FEditMode == General::tem_Edit)
            Dlg_ModificarCodigo::Abrir(FMaestro.CopiaRenombra);
        break;
    default: break;
    }
    // The master's own buttons are matched by command number after the fixed ones. The enabled
    // test applies the rights set in Form_OnShow once more at the moment of the press.
    for (const TMaestro_BotonUsuario& u : FMaestro.BotonesUsuario)
        if (u.Boton == Boton && u.Pulsado && Grid->ButtonsEnabled(TMyDbGrid_Button(u.Boton)))
            u.Pulsado();
    Grid->viewport()->update();
}

namespace Fichero {

// A wrong mode or a table that is not open in browse state gives False before any dialog work
// begins. A query-only master asked for tem_Edit is let through this first test, so that the
// start-up check inside comes before its silent stop. A negative Permiso means that no right is
// asked for.
bool Abrir(const TMaestro& Maestro, General::TTableEditMode Modo)
{
    GeneralApollo::TApolloTable2* t = Maestro.TablaPrincipal();
    if (!Maestro_ModoBrowseValido(Maestro, Modo) && !(Maestro.Clase == mcl_SoloConsulta && Modo == General::tem_Edit))
        return false;
    if (!t || !t->Active() || t->State() != db::dsBrowse)
        return false;
    return Dlg_Run([&] {
        Global::CompruebaIniciado();
        // A master chosen from, never maintained: the menu's mode stops silently.
        General::AbortIf(!Maestro_ModoBrowseValido(Maestro, Modo));
        if (Maestro.Permiso >= 0)
            Global::CompruebaPermiso(Maestro.Derecho(0), Modo == General::tem_SelectOne);
        FormPtr<TFichero_Form> form;
        // A form made by CreaBrowse does not pass through Form_Create, so its Form_OnCreate is
        // called here; without it the table's handlers would not be saved. The FormPtr takes
        // ownership of the raw pointer.
        if (Maestro.CreaBrowse) {
            form.reset(Maestro.CreaBrowse(Maestro, Dlg_Owner()));
            form->Form_OnCreate();
        } else {
            form = Form_Create<TFichero_Form>(Maestro, Dlg_Owner());
        }
        form->FEditMode = Modo;
        form->resize(760, 600);
        General::Form_ScaleAndPlace(form.get(), 2);
        return form->ShowModal() == mrOk;
    });
}

} // namespace Fichero

} // namespace talvex
