/*
 * Lists the document headers of one journal in a grid and runs the commands on the current one.
 * The constructor builds the widgets once; Form_OnShow binds them to the journal's global tables,
 * puts the form's handlers on them and applies the rules for buttons, columns and orders, and
 * Form_OnHide takes all that off again. Button presses arrive in Grid_OnButton, which opens
 * another dialog or ends in the free functions Borrar and Conmutar. Those work on the current
 * record of the shared header table, not on the form. Abrir is the way in and shows the form
 * modally.
 */
#include "journal/browser/DiarioPresupuestos.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "controls/grids/MyDbGrid.h"
#include "controls/inputs/MyPanel.h"
#include "documents/DiarioPresupuestos_Servido.h"
#include "documents/Documento_Puestos.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/tablas/GeneralTable_Saved.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "journal/Diario_Formas.h"
#include "journal/browser/DiarioPresupuestos_Reglas.h"
#include "journal/dialogs/DiarioPresupuestos_Buscar.h"
#include "journal/dialogs/DiarioPresupuestos_ChangeColor.h"
#include "journal/dialogs/DiarioPresupuestos_Copiar.h"
#include "journal/editor/DiarioPresupuestos_Edit.h"
#include "journal/dialogs/DiarioPresupuestos_Facturar.h"
#include "journal/dialogs/DiarioPresupuestos_Pagar.h"
#include "platform/db/DataSetTableModel.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "store/Global_Ajustes.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"

#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvex {

using namespace Datos;
namespace R = DiarioPresupuestos_Reglas;

namespace {

// Row fields the cell colours read, by their place.
enum { kFilaEstado, kFilaPrioridad };

// The field name goes out with a "?" at its end, so "USUARIO" is asked for as "USUARIO?", along
// with the default for the read. The three helpers below do the same with 0, 0 and false.
QString texto(db::TDataSet* t, const char* campo)
{
    return GeneralTable::TablaCampo_GetAsString(t, QLatin1String(campo) + QLatin1Char('?'), QString());
}

int entero(db::TDataSet* t, const char* campo)
{
    return GeneralTable::TablaCampo_GetAsInteger(t, QLatin1String(campo) + QLatin1Char('?'), 0);
}

double numero(db::TDataSet* t, const char* campo)
{
    return GeneralTable::TablaCampo_GetAsFloat(t, QLatin1String(campo) + QLatin1Char('?'), 0);
}

bool logico(db::TDataSet* t, const char* campo)
{
    return GeneralTable::TablaCampo_GetAsBoolean(t, QLatin1String(campo) + QLatin1Char('?'), false);
}

void ponCalculado(db::TDataSet* t, const char* campo, const QString& valor)
{
    // A computed field the table does not have is passed over, so the caller can set the same list
    // for each journal.
    if (db::TField* f = t->FindField(QLatin1String(campo)))
        f->SetAsString(valor);
}

const R::TConstantes& constantes(TDatosDiario d)
{
    const R::TConstantes* k = R::Constantes(d);
    // The dereference below relies on this not returning when k is null; callers can then use the
    // reference without a test.
    General::AbortIf(!k);
    return *k;
}

} // namespace

// DeCliente is trimmed because the rest of the form tests it with isEmpty: a value of blanks only
// becomes "" and means the whole journal, not one client.
TDiarioPresupuestos_Form::TDiarioPresupuestos_Form(TDatosDiario Diario, const QString& DeCliente, QWidget* parent)
    : TForm(parent), FDiario(Diario), FDeCliente(DeCliente.trimmed())
{
    setObjectName(QStringLiteral("DiarioPresupuestos_Form"));
    setWindowTitle(QStringLiteral("Presupuestos"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ButtonsBarr = new TMyPanel(this);
    ButtonsBarr->setObjectName(QStringLiteral("ButtonsBarr"));
    ButtonsBarr->SetAlign(alTop);
    auto* barra = new QHBoxLayout(ButtonsBarr);
    barra->setContentsMargins(4, 4, 4, 4);
    barra->setSpacing(2);
    // Created before the first call to boton, which registers each button with Grid.
    Grid = new TMyDbGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));

    Button_Exit = boton(ButtonsBarr, mdgb_Exit, "Button_Exit", "EXIT");
    barra->addWidget(Button_Exit);
    barra->addSpacing(8);
    // The rows stand in the order of the bar. Miembro says which field of the form receives the
    // button, so the loop can both create and store it, and EspacioDespues adds an 8-pixel gap
    // after it, which is how the groups are set apart. A new button needs a row here and, if its
    // use depends on the journal, one in the rules table of Form_OnShow.
    const struct {
        TMyDbGrid_Button Boton;
        const char* Nombre;
        const char* Glifo;
        QToolButton* TDiarioPresupuestos_Form::*Miembro;
        bool EspacioDespues;
    } kBotones[] = {
        {mdgb_First, "Button_First", "FIRST", &TDiarioPresupuestos_Form::Button_First, false},
        {mdgb_Previous, "Button_Previous", "PREVIOUS", &TDiarioPresupuestos_Form::Button_Previous, false},
        {mdgb_Next, "Button_Next", "NEXT", &TDiarioPresupuestos_Form::Button_Next, false},
        {mdgb_Last, "Button_Last", "LAST", &TDiarioPresupuestos_Form::Button_Last, true},
        {mdgb_Add, "Button_Add", "ADD", &TDiarioPresupuestos_Form::Button_Add, false},
        {mdgb_Delete, "Button_Delete", "DELETE", &TDiarioPresupuestos_Form::Button_Delete, false},
        {mdgb_Edit, "Button_Edit", "EDIT", &TDiarioPresupuestos_Form::Button_Edit, false},
        {mdgb_Show, "Button_Show", "SHOW", &TDiarioPresupuestos_Form::Button_Show, true},
        {mdgb_Order, "Button_Order", "ORDER", &TDiarioPresupuestos_Form::Button_Order, true},
        {mdgb_UserF2, "Button_UserF2", "FIND", &TDiarioPresupuestos_Form::Button_UserF2, false},
        {mdgb_UserF4, "Button_UserF4", "PRINT", &TDiarioPresupuestos_Form::Button_UserF4, true},
        {mdgb_UserF5, "Button_UserF5", "COPY", &TDiarioPresupuestos_Form::Button_UserF5, false},
        {mdgb_UserF6, "Button_UserF6", "CHANGECOLOUR", &TDiarioPresupuestos_Form::Button_UserF6, true},
        {mdgb_UserF7, "Button_UserF7", "TO", &TDiarioPresupuestos_Form::Button_UserF7, false},
        {mdgb_UserF8, "Button_UserF8", "TOTO", &TDiarioPresupuestos_Form::Button_UserF8, true},
        {mdgb_UserF9, "Button_UserF9", "ACCEPT", &TDiarioPresupuestos_Form::Button_UserF9, false},
        {mdgb_UserF10, "Button_UserF10", "NOPENDING", &TDiarioPresupuestos_Form::Button_UserF10, false},
        {mdgb_UserF11, "Button_UserF11", "PAY", &TDiarioPresupuestos_Form::Button_UserF11, false},
    };
    for (const auto& b : kBotones) {
        this->*(b.Miembro) = boton(ButtonsBarr, b.Boton, b.Nombre, b.Glifo);
        barra->addWidget(this->*(b.Miembro));
        if (b.EspacioDespues)
            barra->addSpacing(8);
    }
    ControlState = new QLabel(ButtonsBarr);
    ControlState->setObjectName(QStringLiteral("ControlState"));
    ControlState->setTextFormat(Qt::PlainText);
    barra->addWidget(ControlState, 1);

    PanelEstado = new QWidget(this);
    PanelEstado->setObjectName(QStringLiteral("PanelEstado"));
    auto* estado = new QHBoxLayout(PanelEstado);
    estado->setContentsMargins(6, 2, 6, 2);
    // A width above 0 is a minimum and the label gets no stretch; a width of 0 makes it take what
    // is left of the row. So the first two ask for at least 90 and 260 pixels and PanelSobrante
    // fills the rest.
    const auto etiqueta = [&](const char* nombre, int ancho) {
        auto* l = new QLabel(PanelEstado);
        l->setObjectName(QLatin1String(nombre));
        l->setTextFormat(Qt::PlainText);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        if (ancho > 0)
            l->setMinimumWidth(ancho);
        estado->addWidget(l, ancho > 0 ? 0 : 1);
        return l;
    };
    PanelUsuario = etiqueta("PanelUsuario", 90);
    PanelUsuarioNombre = etiqueta("PanelUsuarioNombre", 260);
    PanelSobrante = etiqueta("PanelSobrante", 0);

    layout->addWidget(ButtonsBarr);
    layout->addWidget(Grid, 1);
    layout->addWidget(PanelEstado);

    Grid->SetStateControl(ControlState);
    Grid->SetOnButton([this](TMyDbGrid* g, TMyDbGrid_Button b, bool& defProc) { Grid_OnButton(g, b, defProc); });
    Grid->SetOnDrawColumnCell([this](TMyDbGrid*, QPainter& p, const QRect& r, int row, int col, const QString& t,
                                     bool sel, bool& def) { Grid_OnDrawColumnCell(p, r, row, col, t, sel, def); });
    // A reset may bring other columns or titles, so the widths are worked out again. Naming the
    // form as context ends the connection with it.
    connect(Grid->Model(), &QAbstractItemModel::modelReset, this, [this] { anchosColumnas(); });
}

TDiarioPresupuestos_Form::~TDiarioPresupuestos_Form() = default;

QToolButton* TDiarioPresupuestos_Form::boton(QWidget* barra, TMyDbGrid_Button Boton, const char* Nombre,
                                             const char* Glifo)
{
    auto* t = new QToolButton(barra);
    t->setObjectName(QLatin1String(Nombre));
    t->setAutoRaise(true);
    General::MyStyle_LoadButton(t, QLatin1String(Glifo), TMyDbGrid::ButtonHint(Boton, false));
    Grid->SetButton(Boton, t);
    return t;
}

void TDiarioPresupuestos_Form::Form_OnShow()
{
    // An unknown journal aborts here, before any table or event has been touched.
    const R::TConstantes& k = constantes(FDiario);
    // 1. The tables; the two events are the form's while it is shown.
    FTablaCab = Global::Diario_TablaCabecera(FDiario);
    FTablaLin = Global::Diario_TablaLineas(FDiario);
    FTablaLin_Aux = Global::Diario_TablaLineasAux(FDiario);
    FDatasourceCab = Global::Diario_DataSourceCabecera(FDiario);
    // Filled before the form puts its own handlers on the tables, so that what Form_OnHide gives
    // back is what stood before.
    FGuardadas = std::make_unique<GeneralTable::TTablesSaved>();
    FGuardadas->Add(FTablaCab, GeneralTable::tso_ForceBrowse);
    FGuardadas->Add(FTablaLin, GeneralTable::tso_ForceBrowse);
    FTablaCab->SetOnCalcFields([this](db::TDataSet* t) { TablaCab_OnCalcFields(t); });
    FDatasourceCab->SetOnDataChange([this](db::TDataSource* s, db::TField* f) { DatasourceCab_OnDataChange(s, f); });
    FImportes = std::make_unique<TDiarioImportesCentimos>(FTablaCab);

    // 3. What each journal shows.
    const R::TBotones b = R::Botones(FDiario, R::Derechos(FDiario, &Global::Permiso), !FDeCliente.isEmpty());
    // Ties each button to its grid action and to its rule. Exit and the four movement buttons are
    // not in the table and stay as the constructor left them.
    const struct {
        QToolButton* Boton;
        TMyDbGrid_Button Accion;
        R::TBoton Regla;
    } reglas[] = {
        {Button_Add, mdgb_Add, b.Anyadir},       {Button_Delete, mdgb_Delete, b.Borrar},
        {Button_Edit, mdgb_Edit, b.Modificar},   {Button_Show, mdgb_Show, b.Mostrar},
        {Button_Order, mdgb_Order, b.Orden},     {Button_UserF2, mdgb_UserF2, b.F2},
        {Button_UserF4, mdgb_UserF4, b.F4},      {Button_UserF5, mdgb_UserF5, b.F5},
        {Button_UserF6, mdgb_UserF6, b.F6},      {Button_UserF7, mdgb_UserF7, b.F7},
        {Button_UserF8, mdgb_UserF8, b.F8},      {Button_UserF9, mdgb_UserF9, b.F9},
        {Button_UserF10, mdgb_UserF10, b.F10},   {Button_UserF11, mdgb_UserF11, b.F11},
    };
    for (const auto& r : reglas) {
        r.Boton->setVisible(r.Regla.Visible);
        // Hiding the button is not enough: the action is switched off in the grid too. A rule with
        // Visible false and Habilitado true therefore gives a disabled action.
        Grid->SetButtonsEnabled(r.Accion, r.Regla.Visible && r.Regla.Habilitado);
    }
    PanelEstado->setVisible(Global::Glo_VariosUsuarios);

    // 5.-8. The grid: columns, title, orders and range.
    const std::vector<R::TColumna> columnas = R::Columnas(FDiario);
    QStringList campos, titulos;
    QList<Qt::Alignment> alineaciones;
    // No column has the number -1, so without a PrioridadStr column no cell is drawn as the
    // priority one. Otherwise the size of campos before the append is the column's index: with two
    // names already in the list it is 2.
    FColumnaPrioridad = -1;
    for (const R::TColumna& c : columnas) {
        if (QLatin1String(c.Campo) == QLatin1String("PrioridadStr"))
            FColumnaPrioridad = int(campos.size());
        campos << QLatin1String(c.Campo);
        QString titulo = QString::fromUtf8(c.Titulo);
        // These two columns show marks, so their titles come from the functions of the rules and
        // c.Titulo is dropped.
        if (QLatin1String(c.Campo) == QLatin1String("OkCalcStr"))
            titulo = R::MarcaSinCalcular();
        else if (QLatin1String(c.Campo) == QLatin1String("FijadoStr"))
            titulo = R::MarcaFijado();
        titulos << titulo;
        // Marca wins over Derecha; a column with neither passes an empty alignment.
        alineaciones << (c.Marca ? Qt::AlignCenter : c.Derecha ? (Qt::AlignRight | Qt::AlignVCenter) : Qt::Alignment());
    }
    Grid->BeginUpdate();
    // Columns first: each change reloads the grid once it has its data source.
    Grid->SetColumns(campos);
    Grid->Model()->SetColumnTitles(titulos);
    Grid->Model()->SetColumnAlignments(alineaciones);
    // The order must match kFilaEstado (0) and kFilaPrioridad (1). Swapped here, the cell drawing
    // would read the priority as the state.
    Grid->Model()->SetRowFields({QStringLiteral("ESTADO"), QStringLiteral("PRIORIDAD")});
    Grid->SetDataSource(FDatasourceCab);
    Grid->SetAutoEdit(false);
    Grid->SetSearchPad(0);
    Grid->SetTableEditMode(General::tem_Edit);
    Grid->SetTitle(QString::fromUtf8(k.Titulo));
    Grid->SetTitleMode1(QString());
    Grid->SetTitleMode2(QString());
    const bool restringido = !FDeCliente.isEmpty();
    Grid->SetIndexList(R::Ordenes(FDiario, FDeCliente));
    // Points at the order remembered for this journal, or is null when there is none, and then 0
    // goes into OrdenInicial. Form_OnHide writes the order in use back through the same pointer.
    int* guardado = R::OrdenGuardado(FDiario);
    Grid->SetIndexNo(R::OrdenInicial(FDiario, guardado ? *guardado : 0, restringido));
    // The empty string is set on purpose when there is no client: it replaces a filter the grid
    // may still have from before.
    Grid->SetFilter(restringido ? R::Filtro(FDeCliente) : QString());
    Grid->EndUpdate();

    // 9.
    Grid->ActiveOn(Global::Glo_MostrarHints);
    // F-key hints (the form runtime shows them by the user's setting).
    const struct {
        // F7 and F8 take their hints from the constants of the journal; the other texts are the
        // same for all journals.
        QToolButton* Boton;
        QString Hint;
    } hints[] = {
        {Button_UserF2, QStringLiteral("Pulse para buscar un documento (<F2>)")},
        {Button_UserF4, QStringLiteral("Pulse para imprimir el documento (<F4>)")},
        {Button_UserF5, QStringLiteral("Pulse para hacer una copia del documento (<F5>)")},
        {Button_UserF6, QStringLiteral("Pulse para cambiar el color del documento (<F6>)")},
        {Button_UserF7, QString::fromUtf8(k.HintF7)},
        {Button_UserF8, QString::fromUtf8(k.HintF8)},
        {Button_UserF9, QStringLiteral("Pulse para dar por aceptado el documento por parte del cliente (<F9>)")},
        {Button_UserF10, QStringLiteral("Pulse para dar por no pendiente el documento (<F10>)")},
        {Button_UserF11, QStringLiteral("Pulse para dar por pagado el documento (<F11>)")},
    };
    for (const auto& h : hints)
        h.Boton->setToolTip(h.Hint);
    // Done again now that columns, titles and scale are settled, whatever resets came on the way.
    anchosColumnas();
    // Called by hand with a null field, which counts as a change of record: the status bar shows
    // the user of the current document without waiting for a move.
    DatasourceCab_OnDataChange(FDatasourceCab, nullptr);
    Grid->setFocus();
}

void TDiarioPresupuestos_Form::anchosColumnas()
{
    // The design widths are for the original 8-point font; the grid's font is
    // larger, so a column is also as wide as its title and as its longest
    // text in bold (the pending rows).
    QFont negrita = Grid->font();
    negrita.setBold(true);
    const QFontMetrics fm(negrita);
    const QFontMetrics titulos(Grid->horizontalHeader()->font());
    // Gives the widest text plus 10 pixels, or 0 for an empty list.
    const auto ancho = [&](const QStringList& textos) {
        int w = 0;
        for (const QString& t : textos)
            w = std::max(w, fm.horizontalAdvance(t) + 10);
        return w;
    };
    QStringList prioridades, estados;
    // Both loops count through the enumerations, so their values must stay consecutive between the
    // first and last names used.
    for (int v = dpdBaja; v <= dpdAlta; ++v)
        prioridades << DatosDocumentoPrioridad_Texto(TDatosDocumentoPrioridad(v), 3);
    for (int v = dedNoValido; v <= dedServido; ++v)
        estados << DatosDocumentoEstado_Texto(TDatosDocumentoEstado(v), FDiario, 3);
    // Model texts by field name. For a field that is not here value() returns an empty list, and
    // the column is then sized by its design width and its title alone.
    const QHash<QString, QStringList> muestras = {
        {QStringLiteral("NUMERO"), {QStringLiteral("0000/00000")}},
        {QStringLiteral("FECHA"), {QStringLiteral("00/00/0000")}},
        {QStringLiteral("PrioridadStr"), prioridades},
        {QStringLiteral("EstadoStr"), estados},
        {QStringLiteral("TOTIMPCIVA"), {QStringLiteral("0.000.000,000")}},
        {QStringLiteral("PendienteStr"), {QStringLiteral("0.000.000,00")}},
    };
    // 100 over 100 is a scale of one, the starting point before Form_GetScale is asked.
    int m = 100, d = 100;
    General::Form_GetScale(m, d);
    const std::vector<R::TColumna> columnas = R::Columnas(FDiario);
    // Stops at the shorter of the two lists, since a reset can come while the model does not yet
    // hold this journal's columns.
    for (int i = 0; i < int(columnas.size()) && i < Grid->Model()->columnCount(); ++i) {
        const R::TColumna& c = columnas[size_t(i)];
        const int titulo = titulos.horizontalAdvance(Grid->Model()->headerData(i, Qt::Horizontal).toString()) + 16;
        // Whole-number arithmetic: a design width of 75 at 125/100 gives 93, not 93.75. The
        // multiplication goes first so that the scale is not cut to 1, and max keeps a zero
        // divisor out.
        const int diseno = c.Ancho * m / std::max(d, 1);
        // The largest of the three wins: 93 by design, 110 for the title and 84 for the samples
        // make a column of 110.
        Grid->setColumnWidth(i, std::max({diseno, titulo, ancho(muestras.value(QLatin1String(c.Campo)))}));
    }
}

void TDiarioPresupuestos_Form::Form_OnHide()
{
    // Read while the grid is still bound. The order of a list for one client is not kept, because
    // it was picked from an index list made for that client.
    if (FDeCliente.isEmpty())
        if (int* guardado = R::OrdenGuardado(FDiario))
            *guardado = Grid->IndexNo();
    // The grid lets go of the data first, so it no longer follows the tables while they are put
    // back below.
    Grid->ActiveOff();
    Grid->SetDataSource(nullptr);
    // The handlers capture this form and the tables outlive it; left in place they would call into
    // a destroyed object.
    if (FTablaCab)
        FTablaCab->SetOnCalcFields(nullptr);
    if (FDatasourceCab)
        FDatasourceCab->SetOnDataChange(nullptr);
    // An edit or insert still open is dropped, not saved. The null tests cover a form hidden
    // before Form_OnShow had set its tables.
    for (db::TDataSet* t : {static_cast<db::TDataSet*>(FTablaCab), static_cast<db::TDataSet*>(FTablaLin)})
        if (t && t->Active() && t->State() != db::dsBrowse)
            t->Cancel();
    // The events in force before the form was shown come back.
    FImportes.reset();
    // Goes after FImportes because it was created before it: the two are undone in reverse order.
    FGuardadas.reset();
}

// The print dialog F4 opens, installed by the shell.
namespace DiarioPresupuestos {
namespace {
// A static inside the function is built at the first call, so the shell may install the dialog at
// any moment of the start-up. Until then the function is empty, and F4 tests for that.
std::function<bool(TDatosDiario)>& abrirImpresion()
{
    static std::function<bool(TDatosDiario)> f;
    return f;
}
} // namespace
} // namespace DiarioPresupuestos

// ---- Events ------------------------------------------------------------------

void TDiarioPresupuestos_Form::Grid_OnButton(TMyDbGrid*, TMyDbGrid_Button Button, bool& DefProc)
{
    // Delete, Show, Edit and Add clear DefProc, which keeps the grid from doing its own work on
    // the header table. The other cases leave it as it came.
    switch (Button) {
    case mdgb_Delete:
        DefProc = false;
        Borrar();
        break;
    case mdgb_Show:
    case mdgb_Edit:
    case mdgb_Add:
        // The document editor's own: the grid does not edit headers.
        DefProc = false;
        DiarioPresupuestos_Edit::Abrir(FDiario, Button == mdgb_Show   ? General::rem_Show
                                                : Button == mdgb_Edit ? General::rem_Edit
                                                                      : General::rem_Add);
        break;
    case mdgb_UserF2: DiarioPresupuestos_Buscar::Abrir(FDiario); break;
    case mdgb_UserF4:
        // With no print dialog installed the key does nothing.
        if (const auto& imprimir = DiarioPresupuestos::abrirImpresion()) {
            // Printed as the file holds it now.
            if (GeneralTable::Tabla_EnRegistroValido(FTablaCab))
                Global::Diario_Relee(FTablaCab);
            imprimir(FDiario);
        }
        break;
    case mdgb_UserF5: DiarioPresupuestos_Copiar::Abrir(FDiario); break;
    case mdgb_UserF6: DiarioPresupuestos_ChangeColor::Abrir(FDiario); break;
    case mdgb_UserF7: DiarioPresupuestos_Facturar::PasarActual(FDiario); break;
    case mdgb_UserF8: DiarioPresupuestos_Facturar::Abrir(FDiario); break;
    case mdgb_UserF9: CambiarAceptado(); break;
    case mdgb_UserF10: CambiarPendiente(); break;
    case mdgb_UserF11: DiarioPresupuestos_Pagar::Abrir(FDiario); break;
    default: break;
    }
}

void TDiarioPresupuestos_Form::Grid_OnDrawColumnCell(QPainter& Painter, const QRect& Rect, int Row, int Column,
                                                     const QString& Text, bool Selected, bool& DefaultDraw)
{
    db::TDataSetTableModel* modelo = Grid->Model();
    // Both values come from the model's copy of the row being painted, because the table itself
    // stands on the current record. Text that is not a number becomes 0 in toInt and goes through
    // DeInteger as such.
    const TDatosDocumentoEstado estado =
        DatosDocumentoEstado_DeInteger(modelo->RowField(Row, kFilaEstado).trimmed().toInt());
    const TDatosDocumentoPrioridad prioridad =
        DatosDocumentoPrioridad_DeInteger(modelo->RowField(Row, kFilaPrioridad).trimmed().toInt());
    // The rules decide colour and bold from state and priority; a style without Texto falls back
    // to the palette below.
    const R::TEstiloCelda estilo = R::EstiloCelda(estado, prioridad, Column == FColumnaPrioridad, Selected);
    const QPalette& pal = Grid->palette();
    const QColor fondo = Selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base);
    Painter.fillRect(Rect, fondo);
    // The selection is the platform's colour: the row's colours stay readable on it.
    Painter.setPen(estilo.Texto ? (Selected ? General::Color_Legible(QColor(*estilo.Texto), fondo) : QColor(*estilo.Texto))
                                : pal.color(Selected ? QPalette::HighlightedText : QPalette::Text));
    QFont fuente = Grid->font();
    fuente.setBold(estilo.Negrita);
    Painter.setFont(fuente);
    const QVariant a = modelo->data(modelo->index(Row, Column), Qt::TextAlignmentRole);
    // Used when the model has no alignment for the cell: left, centred in height.
    const Qt::Alignment alineacion = a.isValid() ? a.value<Qt::Alignment>() : (Qt::AlignLeft | Qt::AlignVCenter);
    // Three pixels stay free on each side, so a cell 60 wide leaves 54 for the text, and a longer
    // one is cut with an ellipsis. The same bold or normal font must be used for measuring and for
    // drawing.
    const QRect caja = Rect.adjusted(3, 0, -3, 0);
    Painter.drawText(caja, int(alineacion), QFontMetrics(fuente).elidedText(Text, Qt::ElideRight, caja.width()));
    // Background and text are both painted by now; the default drawing would go over them.
    DefaultDraw = false;
}

void TDiarioPresupuestos_Form::TablaCab_OnCalcFields(db::TDataSet* Tabla)
{
    QString nombre;
    // The result of the lookup is not tested: nombre starts empty and ClienteStr takes whatever it
    // holds afterwards.
    Global::Clientes_Nombre(texto(Tabla, "CLIENTE"), nombre);
    ponCalculado(Tabla, "ClienteStr", nombre);
    // This call and the one for the state use the same form, 3, as anchosColumnas does for its
    // samples. Change them together, or the columns are measured for other texts than they show.
    ponCalculado(Tabla, "PrioridadStr",
                 DatosDocumentoPrioridad_Texto(DatosDocumentoPrioridad_DeInteger(entero(Tabla, "PRIORIDAD")), 3));
    ponCalculado(Tabla, "EstadoStr",
                 DatosDocumentoEstado_Texto(DatosDocumentoEstado_DeInteger(entero(Tabla, "ESTADO")), FDiario, 3));
    ponCalculado(Tabla, "OkCalcStr", R::OkCalcStr(logico(Tabla, "OKCALC")));
    ponCalculado(Tabla, "FijadoStr", R::FijadoStr(logico(Tabla, "FIJADO")));
    // The pending amount is not stored: it is worked out from the total and the amount paid each
    // time the row is calculated.
    ponCalculado(Tabla, "PendienteStr", R::PendienteStr(numero(Tabla, "TOTIMPCIVA"), numero(Tabla, "IMPPAGADO")));
}

void TDiarioPresupuestos_Form::DatasourceCab_OnDataChange(db::TDataSource*, db::TField* Field)
{
    // A field given means that only that value changed; the status bar follows changes of record.
    if (Field || !FTablaCab || !FTablaCab->Active())
        return;
    // Without a valid record both strings stay empty, which clears the labels of the previous
    // document.
    const bool hay = GeneralTable::Tabla_EnRegistroValido(FTablaCab);
    const QString usuario = hay ? texto(FTablaCab, "USUARIO") : QString();
    QString nombre;
    if (!General::Str_IsBlank(usuario))
        Global::Usuarios_Nombre(usuario, nombre);
    PanelUsuario->setText(usuario);
    PanelUsuarioNombre->setText(nombre);
}

// ---- Operations ----------------------------------------------------------------

void TDiarioPresupuestos_Form::Borrar()
{
    DiarioPresupuestos::Borrar(FDiario);
}

void TDiarioPresupuestos_Form::CambiarAceptado()
{
    // F9 and F10 share one path and differ only in this mark. The rules derive the question and
    // the new state from the mark and the state the document has.
    conmuta(dedNoValido);
}

void TDiarioPresupuestos_Form::CambiarPendiente()
{
    conmuta(dedNoPendiente);
}

void TDiarioPresupuestos_Form::conmuta(TDatosDocumentoEstado Marca)
{
    DiarioPresupuestos::Conmutar(FDiario, Marca);
}

// ---- Entry -----------------------------------------------------------------------

namespace DiarioPresupuestos {

bool Conmutar(TDatosDiario Diario, TDatosDocumentoEstado Marca)
{
    // Invoices have no such switch, so a call for them aborts before anything is read.
    General::AbortIf(Diario == dd_Facturas);
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(Diario);
    GeneralTable::Tabla_AbortSiNoEnRegistroValido(cab);
    const R::TConstantes& k = constantes(Diario);
    // The general right is checked before anything is repaired or taken, so a user without it
    // leaves no trace.
    Global::CompruebaPermiso(k.PermisoModificar, false);
    // A served state a workstation that died left half changed is undone
    // before the state is taken.
    Documento::DeshazInterrumpidos();
    // The state the question and the new state start from is the stored one.
    const Global::TNombreRegistro nombre = Global::Diario_NombreRegistro(cab);
    // Held until the function returns, through the question and the Post; each early return lets
    // it go through the destructor.
    const GeneralTable::TRegistroTomado tomado(cab, nombre.Nombre, nombre.Detalle);
    // Depends on the record itself, so it waits until the record is held, unlike the check of the
    // general right above.
    Global::CompruebaPermisoSiAjeno(k.PermisoAjeno, cab);
    const TDatosDocumentoEstado estado = DatosDocumentoEstado_DeInteger(entero(cab, "ESTADO"));
    // A state that cannot be switched ends quietly; the caller gets the same false as for a
    // question answered with no.
    if (!R::EstadoConmutable(estado))
        return false;
    if (!General::Msg_Confirm(R::PreguntaConmutar(estado, Marca)))
        return false;
    // Created only after the question, so the wait cursor covers the work and not the time the
    // user takes to answer.
    const GeneralApollo::TCursorEspera cursor;
    // EstadoSegunLineas is handed over as a function, so it runs only if the rules need the state
    // that follows from the lines.
    const TDatosDocumentoEstado nuevo =
        R::EstadoConmutado(estado, Marca, [Diario] { return DiarioPresupuestos::EstadoSegunLineas(Diario); });
    GeneralTable::TablaCampo_SetAsInteger(cab, QStringLiteral("ESTADO"), int(nuevo));
    cab->Post();
    return true;
}

bool Borrar(TDatosDiario Diario)
{
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(Diario);
    const R::TConstantes* k = R::Constantes(Diario);
    // Both pointers are tested here because they are used without a test from this line on.
    General::AbortIf(!cab || !k);
    GeneralTable::Tabla_AbortSiNoEnRegistroValido(cab);
    Global::CompruebaPermiso(k->PermisoBorrar, false);
    // What a workstation that died left half done goes first: the
    // quantities taken back are then taken from what the documents hold.
    Documento::DeshazInterrumpidos();
    // The document taken first: its stamp and state as the file holds them,
    // and nobody changes, deletes or passes it on while the user answers
    // (an F7 of it elsewhere holds it the same way: this one waits for it).
    const Global::TNombreRegistro nombre = Global::Diario_NombreRegistro(cab);
    const GeneralTable::TRegistroTomado tomado(cab, nombre.Nombre, nombre.Detalle);
    // Another user's document needs that right too, as for every change.
    Global::CompruebaPermisoSiAjeno(k->PermisoAjeno, cab);
    const TDatosDocumentoEstado estado = DatosDocumentoEstado_DeInteger(entero(cab, "ESTADO"));
    // Each question must be confirmed in turn and the first refusal ends it with nothing deleted.
    // An empty list deletes without asking.
    for (const QString& pregunta : R::PreguntasBorrar(Diario, estado))
        if (!General::Msg_Confirm(pregunta))
            return false;
    const GeneralApollo::TCursorEspera cursor;
    // Runs while tomado still holds the document, so what is deleted is the record the questions
    // were about.
    BorrarActual(Diario);
    return true;
}

void SetAbrirImpresion(std::function<bool(TDatosDiario)> Abrir)
{
    // Replaces what was installed before; an empty function switches F4 off again.
    abrirImpresion() = std::move(Abrir);
}

bool Abrir(TDatosDiario Diario, const QString& DeCliente)
{
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(Diario);
    // A table in edit or insert is refused as well: the form takes over this shared table, and
    // Form_OnHide cancels an edit it finds open. The same test makes the later use of
    // R::Constantes without a null check possible.
    if (!R::Constantes(Diario) || !cab || !cab->Active() || cab->State() != db::dsBrowse)
        return false;
    return Dlg_Run([&] {
        Global::CompruebaIniciado();
        Global::CompruebaPermiso(R::Constantes(Diario)->PermisoAbrir, false);
        auto form = Form_Create<TDiarioPresupuestos_Form>(Diario, DeCliente, Dlg_Owner());
        General::Form_ScaleAndPlace(form.get(), 0);
        // True only when the form closes with mrOk; any other way out gives false.
        return form->ShowModal() == mrOk;
    });
}

} // namespace DiarioPresupuestos

} // namespace talvex
