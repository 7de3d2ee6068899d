// The document editor's lines, list pages, calculation and chain displays.
#include "journal/editor/DiarioPresupuestos_Edit.h"

#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "catalogue/perfiles/Global_Perfiles.h"
#include "controls/dialogs/DlgConfirmation.h"
#include "controls/General_Controls.h"
#include "controls/drawing/General_Pictures.h"
#include "controls/runtime/FocusFrame.h"
#include "controls/runtime/General_Style.h"
#include "controls/drawing/ImageExt.h"
#include "controls/inputs/MyButton.h"
#include "controls/grids/MyDbGrid.h"
#include "controls/grids/MyDrawGrid.h"
#include "documents/Datos_DiarioCostesEImportesCabecera.h"
#include "documents/Datos_Optimizacion.h"
#include "documents/Documento_Calcular.h"
#include "documents/Documento_Ofertas.h"
#include "documents/Global_Configuracion.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/general/General_Dates.h"
#include "foundation/general/General_Abort.h"
#include "journal/Diario_Formas.h"
#include "journal/Diario_Instala.h"
#include "journal/browser/DiarioPresupuestos_Reglas.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_CopiarLinea.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_EditCondicionProveedor.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_Vistas.h"
#include "journal/editor/DiarioPresupuestos_Edit_Cabecera.h"
#include "journal/editor/DiarioPresupuestos_Edit_Lineas_Reglas.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/DataSource.h"
#include "platform/db/DataSetTableModel.h"
#include "platform/db/Field.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"
#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvex {

using namespace Datos;
namespace LR = DiarioPresupuestos_Edit_Lineas_Reglas;
namespace ER = DiarioPresupuestos_Edit_Reglas;

namespace lineas {

// Index searched by document key: header twins are looked up through it for their date, and
// VieneYFigura_Muestra walks a document's own lines in its order.
const QString kNum = QStringLiteral("NUM");

// This reader and the three below pass the column name with a '?' appended and a fallback of the
// matching type: empty text, 0, 0 or false. The caller gets a plain value and needs no test of its
// own.
QString texto(db::TDataSet* t, const char* c)
{
    return GeneralTable::TablaCampo_GetAsString(t, QLatin1String(c) + u'?', {});
}
int entero(db::TDataSet* t, const char* c)
{
    return GeneralTable::TablaCampo_GetAsInteger(t, QLatin1String(c) + u'?', 0);
}
double numero(db::TDataSet* t, const char* c)
{
    return GeneralTable::TablaCampo_GetAsFloat(t, QLatin1String(c) + u'?', 0);
}
bool logico(db::TDataSet* t, const char* c)
{
    return GeneralTable::TablaCampo_GetAsBoolean(t, QLatin1String(c) + u'?', false);
}
// Writes a display column by name and skips it when the dataset has no such field, so one
// calculation routine can serve line tables whose columns differ.
void ponCalculado(db::TDataSet* t, const char* c, const QString& v)
{
    if (db::TField* f = t->FindField(QLatin1String(c)))
        f->SetAsString(v);
}

// The date of a header found on a journal's header twin, "dd/mm/yyyy".
QString fechaCabecera(TDatosDiario Diario, const QString& Numero, int Version)
{
    // Callers get the journal by adding or subtracting 1, so the range is checked here. An empty
    // result also covers a twin that is absent or closed and a header that isn't found; the
    // references are then built without a date.
    if (Diario < dd_Presupuestos || Diario > dd_Facturas)
        return QString();
    // The search moves the cursor of the auxiliary header table, not that of the header being
    // edited. The line tables aren't moved either, so the loops that walk lines can call this at
    // each step and keep their place.
    db::TApolloTable* aux = Global::Diario_TablaCabeceraAux(Diario);
    if (!aux || !aux->Active() ||
        !GeneralApollo::Apollo_Busca(aux, kNum, Global::Diario_ClaveCabecera(Numero, Version, Diario)))
        return QString();
    return General::Date_ToStr(GeneralTable::TablaCampo_GetAsDate(aux, QStringLiteral("FECHA"), 0));
}

struct TBotonLinea {
    TMyDbGrid_Button Boton;
    const char* Nombre;
    const char* Glifo;
};
// The order here is the order on the bar. construyeLineas leaves a gap after Last and after Show,
// which makes three groups: movement, line operations and the F3/F5/F6 additions. The object names
// are also keys: bindLineas finds the F3, F5 and F6 buttons by them to change their hints.
const TBotonLinea kBotonesLinea[] = {
    {mdgb_First, "Lineas_ButtonFirst", "FIRST"},   {mdgb_Previous, "Lineas_ButtonPrevious", "PREVIOUS"},
    {mdgb_Next, "Lineas_ButtonNext", "NEXT"},      {mdgb_Last, "Lineas_ButtonLast", "LAST"},
    {mdgb_Add, "Lineas_ButtonAdd", "ADD"},         {mdgb_Delete, "Lineas_ButtonDelete", "DELETE"},
    {mdgb_Edit, "Lineas_ButtonEdit", "EDIT"},      {mdgb_Show, "Lineas_ButtonShow", "SHOW"},
    {mdgb_UserF3, "Lineas_ButtonUserF3", "COPY"},  {mdgb_UserF5, "Lineas_ButtonUserF5", "ADDADD"},
    {mdgb_UserF6, "Lineas_ButtonUserF6", "ADDADDADD"},
};

// F6 and concept lines open the visible-concept line editor.
constexpr bool kConceptoDisponible = true;

} // namespace lineas

// Creates one tool button and registers it with Lineas_Grid under its button code, so the grid
// must already exist. The hint set here is the grid's general one; bindLineas replaces it for F3,
// F5 and F6.
QToolButton* TDiarioPresupuestos_Edit_Form::botonLineas(QWidget* Barra, int Boton, const char* Nombre,
                                                          const char* Glifo)
{
    auto* t = new QToolButton(Barra);
    t->setObjectName(QLatin1String(Nombre));
    t->setAutoRaise(true);
    General::MyStyle_LoadButton(t, QLatin1String(Glifo), TMyDbGrid::ButtonHint(TMyDbGrid_Button(Boton), false));
    Lineas_Grid->SetButton(TMyDbGrid_Button(Boton), t);
    return t;
}

// Builds the page without touching a table: columns, filter and data source wait for bindLineas,
// which needs a stored document key. What is connected here are the grid's buttons, to
// Lineas_OnButton, and the entry into the grid, to GuardaClave.
void TDiarioPresupuestos_Edit_Form::construyeLineas()
{
    // The page has no parent until addTab at the end hands it to the tab widget; the widgets
    // created in between hang from the page.
    PagLineas = new QWidget;
    PagLineas->setObjectName(QStringLiteral("PagLineas"));
    auto* l = new QVBoxLayout(PagLineas);
    auto* arriba = new QHBoxLayout;
    Lineas_Imagen = new TMyImage(PagLineas);
    Lineas_Imagen->setObjectName(QStringLiteral("Lineas_Imagen"));
    Lineas_Imagen->setFixedSize(120, 90);
    Lineas_Imagen->setStretch(true);
    Lineas_Imagen->setProportional(true);
    Lineas_Imagen->setCenter(true);
    arriba->addWidget(Lineas_Imagen);
    auto* paneles = new QGridLayout;
    auto panel = [&](const char* nombre) {
        auto* p = new QLabel(PagLineas);
        p->setObjectName(QLatin1String(nombre));
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Sunken);
        p->setMinimumWidth(400);
        p->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return p;
    };
    auto* labViene = new QLabel(QStringLiteral("Viene de"), PagLineas);
    labViene->setObjectName(QStringLiteral("Lineas_LabelViene"));
    auto* labFigura = new QLabel(QStringLiteral("Figura en"), PagLineas);
    labFigura->setObjectName(QStringLiteral("Lineas_LabelFigura"));
    Lineas_PanelViene = panel("Lineas_PanelViene");
    Lineas_PanelFigura = panel("Lineas_PanelFigura");
    paneles->addWidget(labViene, 0, 0);
    paneles->addWidget(Lineas_PanelViene, 0, 1);
    paneles->addWidget(labFigura, 1, 0);
    paneles->addWidget(Lineas_PanelFigura, 1, 1);
    paneles->setColumnStretch(1, 1);
    arriba->addLayout(paneles, 1);
    l->addLayout(arriba);

    // The grid has to be created before the button bar, because botonLineas registers each button
    // with it. On screen the bar still comes first, as it is added to the layout before the grid's
    // frame.
    Lineas_Grid = new TMyDbGrid(PagLineas);
    Lineas_Grid->setObjectName(QStringLiteral("Lineas_Grid"));
    auto* barra = new QWidget(PagLineas);
    barra->setObjectName(QStringLiteral("Lineas_Botones"));
    auto* hb = new QHBoxLayout(barra);
    hb->setContentsMargins(0, 0, 0, 0);
    for (const lineas::TBotonLinea& b : lineas::kBotonesLinea) {
        hb->addWidget(botonLineas(barra, b.Boton, b.Nombre, b.Glifo));
        if (b.Boton == mdgb_Last || b.Boton == mdgb_Show)
            hb->addSpacing(8);
    }
    hb->addStretch(1);
    l->addWidget(barra);
    l->addWidget(Diario_MarcoFoco(PagLineas, Lineas_Grid, QStringLiteral("Lineas_PanelGrid")), 1);
    QFont f = Lineas_Grid->font();
    f.setFamily(QStringLiteral("Arial"));
    Lineas_Grid->setFont(f);
    QPalette p = Lineas_Grid->palette();
    p.setColor(QPalette::Text, QColor(0, 0, 255));
    Lineas_Grid->setPalette(p);
    Lineas_Grid->SetOnButton([this](TMyDbGrid*, TMyDbGrid_Button b, bool& def) { Lineas_OnButton(int(b), def); });
    // Entering the grid hands it Enter and Esc and stores a new document's key.
    TFocusFrame* marco = TFocusFrame::Of(Lineas_Grid);
    marco->SetRoles({Button_Exit, Button_Save, &FExitSaveDefaults});
    // Lineas_OnButton ignores its buttons while the header key isn't stored, so entering the grid
    // is the moment to store it.
    marco->SetOnEnter([this] { GuardaClave(); });
    Paginas->addTab(PagLineas, QStringLiteral("Lineas"));
}

// Builds the optimisation, offers and suppliers pages. Their grids hold no data: each cell is
// asked for when painted and read from FCabecera by row number. The handlers therefore check the
// header and the row again, since a grid may ask while no document is loaded or after a list has
// shrunk.
void TDiarioPresupuestos_Edit_Form::construyeListas()
{
    // The tab is added as soon as the page is created, so the tabs come out in the order of the
    // calls to this helper.
    auto pagina = [&](QWidget*& w, const char* nombre, const char* titulo) {
        w = new QWidget;
        w->setObjectName(QLatin1String(nombre));
        Paginas->addTab(w, QString::fromUtf8(titulo));
        return new QVBoxLayout(w);
    };
    auto etiqueta = [](QWidget* padre, const char* nombre) {
        auto* e = new QLabel(padre);
        e->setObjectName(QLatin1String(nombre));
        e->setFrameShape(QFrame::Panel);
        e->setFrameShadow(QFrame::Sunken);
        e->setWordWrap(true);
        return e;
    };
    auto grid = [](QWidget* padre, const char* nombre) {
        auto* g = new TMyDrawGrid(padre);
        g->setObjectName(QLatin1String(nombre));
        g->SetLinesCount(0);
        return g;
    };
    auto botonVer = [](QWidget* padre, const char* nombre, const char* glifo, const char* hint) {
        auto* b = new TMyButton(padre);
        b->setObjectName(QLatin1String(nombre));
        General::MyStyle_LoadButton(b, QLatin1String(glifo), QString::fromUtf8(hint));
        b->setMinimumSize(40, 32);
        return b;
    };
    QVBoxLayout* lo = pagina(PagOptimizacion, "PagOptimizacion", "Optimización");
    Optimizacion_Label_Barras = etiqueta(PagOptimizacion, "Optimizacion_Label_Barras");
    Optimizacion_Grid = grid(PagOptimizacion, "Optimizacion_Grid");
    Optimizacion_Label_Barra = etiqueta(PagOptimizacion, "Optimizacion_Label_Barra");
    auto* bo = botonVer(PagOptimizacion, "Optimizacion_Button_Show", "SHOW",
                        "Pulse para ver los cortes de la barra actual (<Espacio>");
    lo->addWidget(Optimizacion_Label_Barras);
    lo->addWidget(bo, 0, Qt::AlignLeft);
    lo->addWidget(Diario_MarcoFoco(PagOptimizacion, Optimizacion_Grid, QStringLiteral("Optimizacion_PanelGrid")),
                  1);
    lo->addWidget(Optimizacion_Label_Barra);

    QVBoxLayout* lf = pagina(PagOfertas, "PagOfertas", "Ofertas");
    Ofertas_Grid = grid(PagOfertas, "Ofertas_Grid");
    Ofertas_Panel_Pack = etiqueta(PagOfertas, "Ofertas_Panel_Pack");
    Ofertas_Panel_Componente = etiqueta(PagOfertas, "Ofertas_Panel_Componente");
    auto* bf = botonVer(PagOfertas, "Ofertas_Button_Show", "SHOW", "Pulse para ver la oferta actual (<Espacio>");
    lf->addWidget(bf, 0, Qt::AlignLeft);
    lf->addWidget(Diario_MarcoFoco(PagOfertas, Ofertas_Grid, QStringLiteral("Ofertas_PanelGrid")), 1);
    lf->addWidget(Ofertas_Panel_Pack);
    lf->addWidget(Ofertas_Panel_Componente);

    QVBoxLayout* lp = pagina(PagProveedores, "PagProveedores", "Proveedores");
    Proveedores_Grid = grid(PagProveedores, "Proveedores_Grid");
    auto* barra = new QHBoxLayout;
    const char* const botones[][3] = {
        {"Proveedores_ButtonAdd", "ADD", "Pulse para añadir un registro (<Ins>)"},
        {"Proveedores_ButtonDelete", "DELETE", "Pulse para suprimir un registro (<Supr>)"},
        {"Proveedores_ButtonEdit", "EDIT", "Pulse para modificar el registro (<Intro>)"},
        {"Proveedores_ButtonShow", "SHOW", "Pulse para ver el registro (<Espacio>)"},
    };
    // Runs parallel to botones: entry i is the operation of button i, so both lists must keep the
    // same order.
    const TMyDrawGrid_Operation operaciones[] = {dgeoAdd, dgeoDelete, dgeoEdit, dgeoShow};
    for (int i = 0; i < 4; ++i) {
        TMyButton* w = botonVer(PagProveedores, botones[i][0], botones[i][1], botones[i][2]);
        // The operation is captured by value because i changes with each turn. The click goes
        // through RunOperation, so the button ends in the same handler as the grid's own
        // operations.
        connect(w, &TMyButton::clicked, this,
                [this, op = operaciones[i]] { Proveedores_Grid->RunOperation(op); });
        barra->addWidget(w);
    }
    barra->addStretch(1);
    lp->addLayout(barra);
    lp->addWidget(Diario_MarcoFoco(PagProveedores, Proveedores_Grid, QStringLiteral("Proveedores_PanelGrid")),
                  1);

    Optimizacion_Grid->Columns_SetAll(LR::ColumnasOptimizacion(), true);
    Ofertas_Grid->Columns_SetAll(LR::ColumnasOfertas(), true);
    Proveedores_Grid->Columns_SetAll(LR::ColumnasProveedores(), true);

    Optimizacion_Grid->SetOnCellGet([this](TMyDrawGrid*, int linea, int col, QString& t) {
        const TDatos_Optimizacion& o = FCabecera ? FCabecera->Optimizacion() : TDatos_Optimizacion();
        if (!FCabecera || linea < 0 || linea >= o.Barras_Count())
            return;
        const TDatos_Optimizacion_Barra* b = o.Barras_Get(linea);
        // The profile name is looked up for column 9 alone; the other columns are formatted from
        // the bar's own data and get an empty name.
        t = LR::CeldaOptimizacion(*b, col, col == 9 ? Global::Perfil_Nombre(b->Perfil) : QString());
    });
    Optimizacion_Grid->SetOnLineSelect([this](TMyDrawGrid*, int linea) {
        // Selecting no row, or one past the end, passes a null bar on to CortesBarra, so the label
        // doesn't keep the cuts of the bar selected before.
        const bool hay = FCabecera && linea >= 0 && linea < FCabecera->Optimizacion().Barras_Count();
        Optimizacion_Label_Barra->setText(LR::CortesBarra(hay ? FCabecera->Optimizacion().Barras_Get(linea) : nullptr));
    });
    Ofertas_Grid->SetOnCellGet([this](TMyDrawGrid*, int linea, int col, QString& t) {
        if (!FCabecera || linea < 0 || linea >= FCabecera->Ofertas().Items_Count())
            return;
        const TDatos_Ofertas& o = FCabecera->Ofertas();
        t = LR::CeldaOferta(*o.Items_Get(linea), col, o.FIncluirBeneficio, o.FPtjBeneficio);
    });
    Ofertas_Grid->SetOnLineSelect([this](TMyDrawGrid*, int linea) {
        // Both names start empty and are filled for a valid row, so losing the selection clears
        // the two panels.
        QString pack, componente;
        if (FCabecera && linea >= 0 && linea < FCabecera->Ofertas().Items_Count()) {
            Global::Accesori_Nombre(FCabecera->Ofertas().Items_Get(linea)->PackCodigo, pack);
            Global::Accesori_Nombre(FCabecera->Ofertas().Items_Get(linea)->ComponenteCodigo, componente);
        }
        Ofertas_Panel_Pack->setText(pack);
        Ofertas_Panel_Componente->setText(componente);
    });
    Proveedores_Grid->SetOnCellGet([this](TMyDrawGrid*, int linea, int col, QString& t) {
        if (!FCabecera || linea < 0 || linea >= FCabecera->Condiciones().Items_Count())
            return;
        const TDatos_CondicionesProveedores_Item& c = *FCabecera->Condiciones().Items_Get(linea);
        QString nombre;
        if (col == 1)
            Global::Proveedo_Nombre(c.Proveedor, nombre);
        t = LR::CeldaCondicion(c, col, nombre);
    });
    // Show opens the bar or offer view; the supplier conditions are shown,
    // edited, added and deleted through their dialog (the operations allowed
    // follow the mode, GridsVirtuales_Refresca).
    Optimizacion_Grid->SetOperationsOk(1u << dgeoShow);
    Ofertas_Grid->SetOperationsOk(1u << dgeoShow);
    Proveedores_Grid->SetOperationsOk(1u << dgeoShow);
    Proveedores_Grid->SetOnOperation([this](TMyDrawGrid*, TMyDrawGrid_Operation op, int linea) {
        Guard::run([this, op, linea] { Proveedores_Operacion(op, linea); });
    });
    Optimizacion_Grid->SetOnOperation([this](TMyDrawGrid*, TMyDrawGrid_Operation op, int linea) {
        if (op == dgeoShow && FCabecera)
            DiarioPresupuestos_Edit_EditOptimizacionBarra::Abrir(&FCabecera->Optimizacion(), linea);
    });
    Ofertas_Grid->SetOnOperation([this](TMyDrawGrid*, TMyDrawGrid_Operation op, int linea) {
        if (op == dgeoShow && FCabecera)
            DiarioPresupuestos_Edit_EditOferta::Abrir(&FCabecera->Ofertas(), General::rem_Show, linea);
    });
    connect(bo, &TMyButton::clicked, this, [this] { Optimizacion_Grid->RunOperation(dgeoShow); });
    connect(bf, &TMyButton::clicked, this, [this] { Ofertas_Grid->RunOperation(dgeoShow); });
}

// Asks the header table itself, not FEditMode: the form may be in an edit mode while the record
// isn't held for writing. GuardaClave relies on that difference to fall back to show mode.
bool TDiarioPresupuestos_Edit_Form::Editando() const
{
    db::TDataSet* t = Global::Diario_TablaCabecera(FDiario);
    return t && (t->State() == db::dsEdit || t->State() == db::dsInsert);
}

// Stores the key of a new document once; later calls return at the first test, so it can run at
// each entry into the grid. Invoices are left out. A failure is passed on to the caller after the
// form has been adjusted to it.
void TDiarioPresupuestos_Edit_Form::GuardaClave()
{
    if (!FCabecera || FCabecera->FClaveGuardada || FDiario == dd_Facturas)
        return;
    try {
        FCabecera->GuardaClave();
    } catch (const ERechazo& e) {
        // A rejection names the field at fault. The focus goes there before the exception
        // continues, so the user sees the message with the cursor in place. This handler must stay
        // ahead of the general one, which would otherwise take the rejection too.
        enfoca(e.Campo());
        throw;
    } catch (...) {
        // Stored, but not taken again (another workstation holds it and the
        // wait was given up): the editor goes on showing it.
        if (!FCabecera->FClaveGuardada || Editando())
            throw;
        // Reached when the key was stored and the header is no longer in edit or insert state.
        // Leaving FEditMode as it was would offer writing on a record that isn't held. If the key
        // wasn't stored, or the header is still being edited, the mode is kept.
        FEditMode = General::rem_Show;
        Refresca();
        throw;
    }
    // The same fallback without an exception: storing succeeded but the header didn't come back in
    // edit state.
    if (!Editando())
        FEditMode = General::rem_Show;
    Refresca();
}

void TDiarioPresupuestos_Edit_Form::MarcaSinCalcular()
{
    if (FCabecera)
        FCabecera->MarcaSinCalcular();
}

// Recalculates through the header object and redraws when that reports true; a false result leaves
// the screen as it is. A rejection puts the focus on its field and goes on to the caller.
void TDiarioPresupuestos_Edit_Form::Calcular()
{
    if (!FCabecera)
        return;
    try {
        if (!FCabecera->Calcular())
            return;
    } catch (const ERechazo& e) {
        enfoca(e.Campo());
        throw;
    }
    Refresca();
}

// Turns a grid button into a line action. AccionLinea chooses the editor and its mode from the
// button, the line type and whether lines may be written; the chosen editor then reports whether
// it stored something.
void TDiarioPresupuestos_Edit_Form::Lineas_OnButton(int Boton, bool& DefProc)
{
    LR::TBotonLinea b;
    switch (Boton) {
    case mdgb_Show: b = LR::blMostrar; break;
    case mdgb_Edit: b = LR::blModificar; break;
    case mdgb_Add: b = LR::blAnyadir; break;
    case mdgb_Delete: b = LR::blBorrar; break;
    case mdgb_UserF3: b = LR::blF3; break;
    case mdgb_UserF5: b = LR::blF5; break;
    case mdgb_UserF6: b = LR::blF6; break;
    // The movement buttons end here with DefProc untouched, so the grid carries them out itself.
    default: return;
    }
    // Cleared before the checks on purpose: even when the action is refused below, the grid must
    // not run its own add, edit or delete on the table.
    DefProc = false;
    if (!FCabecera || !FCabecera->FClaveGuardada)
        return;
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(FDiario);
    const bool hay = GeneralTable::Tabla_EnRegistroValido(lin);
    // With no valid current record the type is dtlUnknow, so AccionLinea doesn't work from a TIPO
    // read off an empty table.
    const TDatosTipoLinea tipo = hay ? DatosTipoLinea_DeInteger(lineas::entero(lin, "TIPO")) : dtlUnknow;
    // Three conditions meet here: a form mode other than show, the journal's own rule, and a
    // header really in edit state.
    const bool escribible = FEditMode != General::rem_Show && LR::LineasEscribibles(FDiario, Editando());
    const LR::TAccionLinea a = LR::AccionLinea(b, escribible, tipo, lineas::kConceptoDisponible);
    // Without a current line just the actions in rem_Add mode go on. On an empty grid, Show or
    // Edit in their own modes stop here, while adding the first line still works.
    if (a.Editor == LR::elNada || (!hay && a.Modo != General::rem_Add))
        return;
    bool guardado = false;
    switch (a.Editor) {
    case LR::elEstructura:
        // The journal number is passed unchanged as the other enumeration, so both must give the
        // same number to the same journal.
        guardado = DiarioPresupuestos_Edit_LineaEstructura::Abrir(TDatosDiarioLinOEstructura(int(FDiario)), a.Modo,
                                                                  a.Tipo);
        break;
    case LR::elBorrar:
        if (!DlgConfirmation_Show(QStringLiteral("¿ Está seguro de borrar la linea ?")))
            return;
        Global::Diario_BorraReintentando(lin);
        guardado = true;
        break;
    case LR::elCopiar: guardado = DiarioPresupuestos_Edit_CopiarLinea::Abrir(FDiario); break;
    case LR::elConcepto: guardado = Diario::LineaConceptoVisible(FDiario, a.Modo); break;
    case LR::elNada: break;
    }
    if (!guardado)
        return;
    // Reached when a line was stored or deleted; merely looking at one, or giving up an editor
    // that returns false, leaves the header alone. The change is already in the line table, so the
    // document gives up FCanCancel and is marked as not calculated, its totals no longer matching
    // its lines.
    FCabecera->FCanCancel = false;
    MarcaSinCalcular();
}

// Fills the calculated columns the grid shows for each line record. engancheLineas installs it,
// and it writes nothing but those columns.
void TDiarioPresupuestos_Edit_Form::TablaLin_OnCalcFields(db::TDataSet* t)
{
    db::TDataSet* cab = Global::Diario_TablaCabecera(FDiario);
    lineas::ponCalculado(t, "TipoStr", DatosTipoLinea_Texto(DatosTipoLinea_DeInteger(lineas::entero(t, "TIPO")), 3));
    lineas::ponCalculado(t, "CantidadStr", LR::CantidadStr(lineas::numero(t, "CANTIDAD")));
    lineas::ponCalculado(t, "NoCalcularStr", LR::NoCalcularStr(lineas::logico(t, "NOCALCULAR")));
    lineas::ponCalculado(t, "OkCalcStr", DiarioPresupuestos_Reglas::OkCalcStr(lineas::logico(t, "OKCALC")));
    lineas::ponCalculado(t, "FijadoStr", DiarioPresupuestos_Reglas::FijadoStr(lineas::logico(t, "FIJADO")));
    // Whether the discount is hidden depends on both the header's mode and the line's, so the
    // header table is read as well. The answer decides which of TOTIMP and TOTIMPCDTO is handed on
    // as the amount.
    const bool oculto = LR::DescuentoOculto(lineas::entero(cab, "PTJDTOQUEC"), lineas::entero(t, "PTJDTOQUEL"));
    // Stored as a number in spite of its name; the text is made on display by the OnGetText
    // handler that engancheLineas sets.
    if (db::TField* f = t->FindField(QStringLiteral("ImporteStr")))
        f->SetAsFloat(LR::ImporteValor(lineas::numero(t, "TOTIMP"), lineas::numero(t, "TOTIMPCDTO"), oculto));
}

// Refreshes the origin and destination panels and the picture for the current line. Calls that
// name a field are ignored, since those concern one column and not the whole record. bindLineas
// calls it with null arguments to fill the panels for the first time.
void TDiarioPresupuestos_Edit_Form::DatasourceLin_OnDataChange(db::TDataSource*, db::TField* Field)
{
    if (Field)
        return;
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(FDiario);
    const bool hay = lin && lin->Active() && GeneralTable::Tabla_EnRegistroValido(lin) && FCabecera &&
                     FCabecera->FClaveGuardada;
    QString viene;
    if (hay && FDiario >= dd_Pedidos && !lineas::texto(lin, "VIENEDENUM").trimmed().isEmpty()) {
        // The journals are numbered in the order of the document chain, so one less is the journal
        // a line came from and one more the journal it goes to. The tests against dd_Pedidos and
        // dd_Albaranes keep both steps inside the range.
        const TDatosDiario previo = TDatosDiario(int(FDiario) - 1);
        const QString n = lineas::texto(lin, "VIENEDENUM");
        const int v = lineas::entero(lin, "VIENEDEVER");
        viene = LR::ReferenciaLinea(n, v, lineas::entero(lin, "VIENEDELIN"), lineas::fechaCabecera(previo, n, v));
    }
    Lineas_PanelViene->setText(viene);
    QStringList figura;
    if (hay && FDiario <= dd_Albaranes) {
        const TDatosDiario siguiente = TDatosDiario(int(FDiario) + 1);
        db::TApolloTable* aux = Global::Diario_TablaLineasAux(siguiente);
        // For dd_Albaranes the key stops at the document, so the panel lists the next journal's
        // lines that come from it, whichever line they name. In the earlier journals the key
        // includes the line number and just that line's descendants match.
        const QString clave =
            FDiario == dd_Albaranes
                ? Global::Diario_ClaveCabecera(lineas::texto(lin, "NUMERO"), lineas::entero(lin, "VERSION"), FDiario)
                : Global::Diario_ClaveLinea(lineas::texto(lin, "NUMERO"), lineas::entero(lin, "VERSION"), lineas::entero(lin, "LINEA"), FDiario);
        if (aux && aux->Active()) {
            // The twin is refreshed first so that lines written since it was last read are found.
            aux->Refresh();
            // The DE index keeps lines with the same origin together. The search lands on the
            // first one, and the walk stops at the first line whose rebuilt origin key no longer
            // starts with clave; without that stop it would run on into other documents' lines.
            for (bool ok = GeneralApollo::Apollo_Busca(aux, QStringLiteral("DE"), clave); ok && !aux->Eof();
                 aux->Next()) {
                if (!Global::Diario_ClaveLinea(lineas::texto(aux, "VIENEDENUM"), lineas::entero(aux, "VIENEDEVER"),
                                               lineas::entero(aux, "VIENEDELIN"), FDiario)
                         .startsWith(clave))
                    break;
                const QString n = lineas::texto(aux, "NUMERO");
                const int v = lineas::entero(aux, "VERSION");
                figura << LR::ReferenciaLinea(n, v, lineas::entero(aux, "LINEA"), lineas::fechaCabecera(siguiente, n, v));
            }
        }
    }
    Lineas_PanelFigura->setText(LR::UneReferencias(figura));
    if (!hay) {
        General::Image_Clear(Lineas_Imagen);
        return;
    }
    // A picture that cannot be shown (a metafile, damaged bytes) shows nothing
    // rather than a message at every line.
    try {
        General::Image_LoadField(Lineas_Imagen, lin->FindField(QStringLiteral("IMG")));
    } catch (const talvex::Exception&) {
        General::Image_Clear(Lineas_Imagen);
    }
}

// Installs or removes the form's handlers on the journal's line table and data source, which come
// from the global tables and not from the form. The handlers capture this, so they must be removed
// before the form is destroyed. FLineasEnganchadas makes a repeated call harmless.
void TDiarioPresupuestos_Edit_Form::engancheLineas(bool Enganchar)
{
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(FDiario);
    db::TDataSource* ds = Global::Diario_DataSourceLineas(FDiario);
    if (!lin || !ds || Enganchar == FLineasEnganchadas)
        return;
    FLineasEnganchadas = Enganchar;
    if (Enganchar) {
        lin->SetOnCalcFields([this](db::TDataSet* t) { TablaLin_OnCalcFields(t); });
        if (db::TField* f = lin->FindField(QStringLiteral("ImporteStr")))
            f->SetOnGetText([](db::TField* c, QString& t, bool) { t = LR::ImporteTexto(c->AsFloat()); });
        ds->SetOnDataChange([this](db::TDataSource* s, db::TField* f) { DatasourceLin_OnDataChange(s, f); });
    } else {
        // The grid is switched off and disconnected first, so it doesn't repaint from a table
        // whose calculated columns have lost their handler.
        Lineas_Grid->ActiveOff();
        Lineas_Grid->SetDataSource(nullptr);
        lin->SetOnCalcFields(nullptr);
        if (db::TField* f = lin->FindField(QStringLiteral("ImporteStr")))
            f->SetOnGetText(nullptr);
        ds->SetOnDataChange(nullptr);
    }
}

// Connects the grid to the document's lines, once: it returns if the grid is already active. It
// also waits for the stored key, because the filter is built from it.
void TDiarioPresupuestos_Edit_Form::bindLineas()
{
    if (Lineas_Grid->Active() || !FCabecera || !FCabecera->FClaveGuardada)
        return;
    // The handlers go in before the grid is activated, so the first rows shown already have their
    // calculated columns.
    engancheLineas(true);
    const bool e = FEditMode != General::rem_Show;
    Lineas_Grid->BeginUpdate();
    // Names, titles, alignments and the widths in anchos are four lists of thirteen matched by
    // position. Adding or moving a column means changing all four, and also the numbers 8 and 9
    // hidden for invoices below.
    Lineas_Grid->SetColumns({QStringLiteral("LINEA"), QStringLiteral("TipoStr"), QStringLiteral("REFERENCIA"),
                             QStringLiteral("ANCHO"), QStringLiteral("ALTO"), QStringLiteral("ACABPER"),
                             QStringLiteral("SERIE"), QStringLiteral("CantidadStr"), QStringLiteral("OkCalcStr"),
                             QStringLiteral("FijadoStr"), QStringLiteral("NoCalcularStr"), QStringLiteral("ImporteStr"),
                             QStringLiteral("DESCRIPCOP")});
    Lineas_Grid->Model()->SetColumnTitles({QStringLiteral("Line"), QStringLiteral("Tip"), QStringLiteral("Referenc"),
                                           QStringLiteral("Ancho"), QStringLiteral("Alto"), QStringLiteral("Acab"),
                                           QStringLiteral("Serie"), QStringLiteral("Cant."),
                                           DiarioPresupuestos_Reglas::MarcaSinCalcular(),
                                           DiarioPresupuestos_Reglas::MarcaFijado(), QStringLiteral("x"),
                                           QStringLiteral("Importe"), QStringLiteral("Descripción")});
    const Qt::Alignment d = Qt::AlignRight | Qt::AlignVCenter, i = Qt::AlignLeft | Qt::AlignVCenter,
                        c = Qt::AlignCenter;
    Lineas_Grid->Model()->SetColumnAlignments({i, i, i, d, d, i, i, d, c, c, c, d, i});
    Lineas_Grid->SetDataSource(Global::Diario_DataSourceLineas(FDiario));
    // Typing in a cell must not open the record: lines are changed through the editors that
    // Lineas_OnButton opens.
    Lineas_Grid->SetAutoEdit(false);
    Lineas_Grid->SetTableEditMode(e ? General::tem_Edit : General::tem_Show);
    Lineas_Grid->SetTitle(QString());
    Lineas_Grid->SetIndexList({QStringLiteral("NUM;")});
    Lineas_Grid->SetIndexNo(0);
    Lineas_Grid->SetFilter(FCabecera->Clave());
    Lineas_Grid->EndUpdate();
    for (TMyDbGrid_Button b : {mdgb_First, mdgb_Previous, mdgb_Next, mdgb_Last, mdgb_Show})
        Lineas_Grid->SetButtonsEnabled(b, true);
    // The writing buttons need an edit mode and a journal other than invoices. Lineas_OnButton
    // checks again when pressed, since the header may have left the edit state by then.
    for (TMyDbGrid_Button b : {mdgb_Add, mdgb_Delete, mdgb_Edit, mdgb_UserF3, mdgb_UserF5})
        Lineas_Grid->SetButtonsEnabled(b, e && FDiario != dd_Facturas);
    Lineas_Grid->SetButtonsEnabled(mdgb_UserF6, e && FDiario != dd_Facturas && lineas::kConceptoDisponible);
    Lineas_Grid->ActiveOn(Global::Glo_MostrarHints);
    // "Cant." as wide as the largest quantity a line stores.
    const int cantidad = Lineas_Grid->fontMetrics().horizontalAdvance(LR::CantidadStr(999999.99)) + 8;
    // Minimum widths by column. 0 leaves the column at its default, as for SERIE; the others grow
    // to their header's size hint, so a 17 pixel column whose title needs 30 gets 30.
    const int anchos[] = {44, 34, 84, 68, 68, 44, 0, std::max(54, cantidad), 17, 20, 19, 134, 800};
    for (int k = 0; k < 13 && k < Lineas_Grid->Model()->columnCount(); ++k)
        if (anchos[k] > 0)
            Lineas_Grid->setColumnWidth(k, std::max(anchos[k], Lineas_Grid->horizontalHeader()->sectionSizeHint(k)));
    const bool fac = FDiario == dd_Facturas;
    // Columns 8 and 9 are OkCalcStr and FijadoStr, the calculated and fixed marks, which invoices
    // don't show.
    Lineas_Grid->setColumnHidden(8, fac);
    Lineas_Grid->setColumnHidden(9, fac);
    const QHash<QString, QString> hints = {
        {QStringLiteral("Lineas_ButtonUserF3"), QStringLiteral("Pulse para hacer una copia de la linea actual (<F3>)")},
        {QStringLiteral("Lineas_ButtonUserF5"), QStringLiteral("Pulse para añadir una linea de materiales (<F5>)")},
        {QStringLiteral("Lineas_ButtonUserF6"), QStringLiteral("Pulse para añadir una linea de concepto (<F6>)")},
    };
    for (auto it = hints.begin(); it != hints.end(); ++it)
        if (auto* b = findChild<QToolButton*>(it.key()))
            b->setToolTip(it.value());
    // Fills the panels and the picture for the record the grid starts on, without waiting for a
    // move.
    DatasourceLin_OnDataChange(nullptr, nullptr);
}

// The one rule for writing supplier conditions. GridsVirtuales_Refresca uses it to enable buttons
// and operations, and Proveedores_Operacion repeats it before acting.
bool TDiarioPresupuestos_Edit_Form::Proveedores_Escribibles() const
{
    return FEditMode != General::rem_Show && FDiario != dd_Facturas;
}

// Runs a supplier grid operation on the header's list of conditions. item starts as the chosen row
// and ends as the row to highlight afterwards. Showing returns at once, so it can't mark the
// document as changed.
void TDiarioPresupuestos_Edit_Form::Proveedores_Operacion(int Operacion, int Linea)
{
    namespace C = DiarioPresupuestos_Edit_EditCondicionProveedor;
    if (!FCabecera)
        return;
    TDatos_CondicionesProveedores& condiciones = FCabecera->Condiciones();
    const bool hay = Linea >= 0 && Linea < condiciones.Items_Count();
    int item = Linea;
    bool guardado = false;
    switch (Operacion) {
    case dgeoShow:
        if (hay)
            C::Abrir(&condiciones, General::rem_Show, item);
        return;
    case dgeoEdit:
        if (!hay || !Proveedores_Escribibles())
            return;
        guardado = C::Abrir(&condiciones, General::rem_Edit, item);
        break;
    case dgeoAdd:
        if (!Proveedores_Escribibles())
            return;
        // Each stored condition is counted; the grid ends on the last one.
        guardado = C::Anyadir(&condiciones, item) > 0;
        break;
    case dgeoDelete:
        if (!hay || !Proveedores_Escribibles())
            return;
        guardado = C::Borrar(&condiciones, Linea);
        // The highlight stays on the same position, now held by the next condition, or moves to
        // the new last one. Deleting row 4 of rows 0 to 4 leaves four items and selects row 3;
        // deleting the sole item gives -1, no row.
        item = std::min(Linea, condiciones.Items_Count() - 1);
        break;
    default: return;
    }
    if (!guardado)
        return;
    // 3 is the suppliers grid. It is rebuilt before the document is marked, as its line count has
    // just changed.
    GridsVirtuales_Refresca(3, true, item);
    FCabecera->FCondicionesCambiadas = true;
    MarcaSinCalcular();
}

// Brings the three list grids up to date. Grid picks one of them by number, 1 to 3, or all with 0;
// Rehacer takes the line count again; Linea is the row to highlight. The suppliers' permissions
// are set on each call, whichever grid is asked for.
void TDiarioPresupuestos_Edit_Form::GridsVirtuales_Refresca(int Grid, bool Rehacer, int Linea)
{
    if (!FCabecera)
        return;
    const bool e = FEditMode != General::rem_Show;
    const bool condiciones = Proveedores_Escribibles();
    // One bit per operation: showing is always allowed, the other three just when conditions can
    // be written.
    Proveedores_Grid->SetOperationsOk(condiciones ? (1u << dgeoShow) | (1u << dgeoEdit) | (1u << dgeoAdd) |
                                                        (1u << dgeoDelete)
                                                  : 1u << dgeoShow);
    Proveedores_Grid->SetEditMode(condiciones ? dgeemEditFull : dgeemShow);
    for (const char* n : {"Proveedores_ButtonAdd", "Proveedores_ButtonDelete", "Proveedores_ButtonEdit"})
        if (auto* b = PagProveedores->findChild<TMyButton*>(QLatin1String(n)))
            b->setEnabled(condiciones);
    const QPalette pal = palette();
    const struct {
        int N;
        TMyDrawGrid* G;
        int Lineas;
    } grids[] = {
        {1, Optimizacion_Grid, FCabecera->Optimizacion().Barras_Count()},
        {2, Ofertas_Grid, FCabecera->Ofertas().Items_Count()},
        {3, Proveedores_Grid, FCabecera->Condiciones().Items_Count()},
    };
    for (const auto& g : grids) {
        if (Grid != 0 && Grid != g.N)
            continue;
        QPalette p = g.G->palette();
        // The background follows the form's mode alone: the normal base colour when editing, the
        // button colour when showing.
        p.setColor(QPalette::Base, e ? pal.color(QPalette::Base) : pal.color(QPalette::Button));
        g.G->setPalette(p);
        if (Rehacer) {
            // The count must be right before a row is selected below, or a row just added would
            // lie outside the grid.
            g.G->SetLinesCount(g.Lineas);
            g.G->UpdateAll();
        }
        // The line highlighted (the first when none is asked for) fills the
        // grid's panels: the bar's cuts, the offer's names; none empties them.
        if (Linea >= 0)
            g.G->SetLineSelected(Linea);
        else if (Rehacer)
            g.G->SetLineSelected(-1);
        g.G->viewport()->update();
    }
}

// Loads the header's costs into a temporary object just to read its FCadenaDespunte text. Nothing
// is kept, and a form without the panel skips the work.
void TDiarioPresupuestos_Edit_Form::Despunte_Muestra()
{
    if (!PanDespunte)
        return;
    TDatos_DiarioCostesEImportesCabecera d;
    d.Load(Global::Diario_TablaCabecera(FDiario), FDiario, false);
    PanDespunte->setText(d.FCadenaDespunte);
}

// Shows which documents this one comes from and which it went into. The lists are gathered once,
// the first time the key is stored, because that means walking lines and looking up headers; later
// calls reuse them. FCached_Listas must be cleared for the lists to be read again.
void TDiarioPresupuestos_Edit_Form::VieneYFigura_Muestra()
{
    db::TDataSet* cab = Global::Diario_TablaCabecera(FDiario);
    if (!FCached_Listas && FCabecera && FCabecera->FClaveGuardada) {
        FCached_Listas = true;
        FListaViene.clear();
        FListaFigura.clear();
        const QString clave = FCabecera->Clave();
        if (FDiario >= dd_Pedidos) {
            const TDatosDiario previo = TDatosDiario(int(FDiario) - 1);
            db::TApolloTable* lin = Global::Diario_TablaLineasAux(FDiario);
            lin->Refresh();
            // Walks the document's own lines on the auxiliary table, so the grid's current line
            // doesn't move. It stops at the first line whose document key differs.
            for (bool ok = GeneralApollo::Apollo_Busca(lin, lineas::kNum, clave); ok && !lin->Eof(); lin->Next()) {
                if (Global::Diario_ClaveCabecera(lineas::texto(lin, "NUMERO"), lineas::entero(lin, "VERSION"), FDiario) != clave)
                    break;
                // A line without an origin number was entered directly in this journal and adds
                // nothing to the list.
                const QString n = lineas::texto(lin, "VIENEDENUM");
                if (n.trimmed().isEmpty())
                    continue;
                const int v = lineas::entero(lin, "VIENEDEVER");
                const QString entrada = LR::EntradaVieneDe(n, v, lineas::fechaCabecera(previo, n, v));
                // Several lines usually share an origin: five lines taken from one document give a
                // single entry.
                if (!FListaViene.contains(entrada))
                    FListaViene << entrada;
            }
        }
        if (FDiario <= dd_Albaranes) {
            const TDatosDiario siguiente = TDatosDiario(int(FDiario) + 1);
            db::TApolloTable* aux = Global::Diario_TablaLineasAux(siguiente);
            aux->Refresh();
            // The document key alone is the start of the origin key, so one search covers the
            // descendants of all its lines.
            const QString prefijo = Global::Diario_ClaveCabecera(lineas::texto(cab, "NUMERO"), lineas::entero(cab, "VERSION"), FDiario);
            for (bool ok = GeneralApollo::Apollo_Busca(aux, QStringLiteral("DE"), prefijo); ok && !aux->Eof();
                 aux->Next()) {
                const QString de = Global::Diario_ClaveLinea(lineas::texto(aux, "VIENEDENUM"), lineas::entero(aux, "VIENEDEVER"),
                                                             lineas::entero(aux, "VIENEDELIN"), FDiario);
                if (!de.startsWith(prefijo))
                    break;
                const QString n = lineas::texto(aux, "NUMERO");
                // The entry is the number, followed by the date when the header is found. The
                // version is used to find that header but isn't shown, so two versions with the
                // same number and date become one entry.
                QString entrada = n;
                if (const QString f = lineas::fechaCabecera(siguiente, n, lineas::entero(aux, "VERSION")); !f.isEmpty())
                    entrada += u' ' + f;
                if (!FListaFigura.contains(entrada))
                    FListaFigura << entrada;
            }
        }
    }
    // Outside the cached part, so the memos are filled at each call. Each list is divided between
    // two memos by ListaAMemos.
    const auto [v1, v2] = LR::ListaAMemos(FListaViene);
    EdVieneDe1->setText(v1);
    EdVieneDe2->setText(v2);
    const auto [f1, f2] = LR::ListaAMemos(FListaFigura);
    EdFiguraEn1->setText(f1);
    EdFiguraEn2->setText(f2);
}

// Writes the optimisation summary above the grid. The header object must exist, as it is used
// directly.
void TDiarioPresupuestos_Edit_Form::Optimizacion_MuestraTotales()
{
    db::TDataSet* cab = Global::Diario_TablaCabecera(FDiario);
    const TDatos_Optimizacion& o = FCabecera->Optimizacion();
    LR::TResumenOptimizacion r;
    r.Nivel = o.Nivel();
    r.TotMedida = o.TotMedida();
    r.TotMedidaDpt = o.TotMedidaDpt();
    r.TotCoste = o.TotCoste();
    r.TotCosteDpt = o.TotCosteDpt();
    // One mode and one pair of unit percentages serve both results. p adds the PTJBENPER pair and
    // q the PTJBENDPT pair, so the summary receives two separate profit percentages.
    const int que = lineas::entero(cab, "PTJBENQUE");
    const double u1 = lineas::numero(cab, "PTJBENUNI1"), u2 = lineas::numero(cab, "PTJBENUNI2");
    const double p = LR::PtjBeneficioCategoria(que, u1, u2, lineas::numero(cab, "PTJBENPER1"), lineas::numero(cab, "PTJBENPER2"));
    const double q = LR::PtjBeneficioCategoria(que, u1, u2, lineas::numero(cab, "PTJBENDPT1"), lineas::numero(cab, "PTJBENDPT2"));
    Optimizacion_Label_Barras->setText(LR::ResumenOptimizacion(r, Global::Permiso(7), p, q));
}

} // namespace talvex
