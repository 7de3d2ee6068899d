// The conversion form (F8) of the journal browser.
#include "controls/dialogs/DlgBase.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_Labels.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/grids/MyDbGrid.h"
#include "documents/Datos_DiarioSeleccion.h"
#include "documents/Documento_Categorias.h"
#include "documents/Documento_Numeracion.h"
#include "documents/FacturarProceso.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/tablas/GeneralTable_Saved.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Numbers.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/General_Typed.h"
#include "foundation/idioma/Global_Idioma.h"
#include "journal/Diario_Formas.h"
#include "journal/browser/DiarioPresupuestos_Reglas.h"
#include "journal/dialogs/DiarioPresupuestos_Facturar.h"
#include "journal/editor/DiarioPresupuestos_Edit_Reglas.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/ControlsOff.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSetTableModel.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Filtros.h"
#include "store/Global_Ajustes.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace talvex {

using namespace Datos;
namespace R = DiarioPresupuestos_Reglas;

namespace {

const QString kMarca = QStringLiteral("\u2713");   // a chosen document or line
// QColor built from a QRgb ignores the alpha byte, so these constants can leave it out and still
// paint opaque.
constexpr QRgb kNavy = 0x000080;
constexpr QRgb kBlanco = 0xFFFFFF;

// The four readers below work alike: they pass the field name on with a '?' added and a fallback
// value, here an empty text, and in the others 0 or false. Writing goes through campoDe, which
// uses the bare name.
QString leeTexto(db::TDataSet* t, const char* c)
{
    return GeneralTable::TablaCampo_GetAsString(t, QLatin1String(c) + QLatin1Char('?'), QString());
}
int leeEntero(db::TDataSet* t, const char* c)
{
    return GeneralTable::TablaCampo_GetAsInteger(t, QLatin1String(c) + QLatin1Char('?'), 0);
}
double leeNumero(db::TDataSet* t, const char* c)
{
    return GeneralTable::TablaCampo_GetAsFloat(t, QLatin1String(c) + QLatin1Char('?'), 0);
}
bool leeLogico(db::TDataSet* t, const char* c)
{
    return GeneralTable::TablaCampo_GetAsBoolean(t, QLatin1String(c) + QLatin1Char('?'), false);
}
// The callers use the returned field at once, without a null test, so the name must be a field the
// dataset has: for the two lists in memory, one of those added in the constructor.
db::TField* campoDe(db::TDataSet* t, const char* c)
{
    return t->FieldByName(QLatin1String(c));
}

// Row fields the grids draw from.
enum { kCabSeleccion, kCabEstado, kCabPrioridad, kCabAbono };
// These constants, and the kCab ones above, are positions in the lists given to SetRowFields in
// Form_OnShow. RowField(Row, kLinPendientes) reads position 1, which is PENDIENTES, so enum and
// list must change together.
enum { kLinSeleccion, kLinPendientes };

} // namespace

// Builds the widgets and the two lists in memory, while texts, values and grid columns wait for
// Form_OnShow because they depend on the journal. The signals are connected at the end, because
// adding the first tab already emits currentChanged and would run Paginas_OnChange before the
// lists exist.
TDiarioPresupuestos_Facturar_Form::TDiarioPresupuestos_Facturar_Form(TDatosDiario Diario, QWidget* parent)
    : TForm(parent), FDiario(Diario)
{
    setObjectName(QStringLiteral("DiarioPresupuestos_Facturar_Form"));
    setWindowTitle(QStringLiteral("Facturar"));
    FParametros.Seleccion = std::make_unique<TDatos_DiarioSeleccion>();
    // The filter for dd_Presupuestos keeps its default format because its text can carry a version
    // after the number. The format must be in place before Form_OnShow sets the text, and
    // Edit_OnExit later judges the typed text by the same Formato().
    if (Diario != dd_Presupuestos)
        FParametros.FilNumero.SetFormato(QStringLiteral("C010"));

    auto* layout = new QVBoxLayout(this);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelDatos"));
    auto* rejilla = new QGridLayout(panel);
    rejilla->setContentsMargins(8, 6, 8, 2);
    LabelDatos = Diario_Etiqueta(panel, QStringLiteral("LabelDatos"), QString());
    QFont negrita = LabelDatos->font();
    negrita.setBold(true);
    LabelDatos->setFont(negrita);
    LabNumero = Diario_Etiqueta(panel, QStringLiteral("LabNumero"), QString());
    EdNumero = new QLineEdit(panel);
    EdNumero->setObjectName(QStringLiteral("EdNumero"));
    EdNumero->setMaxLength(10);
    EdDarValidez = new QCheckBox(QStringLiteral("Darle validez ya"), panel);
    EdDarValidez->setObjectName(QStringLiteral("EdDarValidez"));
    rejilla->addWidget(LabelDatos, 0, 0, 1, 2);
    rejilla->addWidget(LabNumero, 1, 0);
    rejilla->addWidget(EdNumero, 1, 1);
    rejilla->addWidget(EdDarValidez, 1, 2);

    auto* filtroTitulo = Diario_Etiqueta(panel, QStringLiteral("LabFiltro"), QStringLiteral("Filtro inferior"));
    filtroTitulo->setFont(negrita);
    EdFilFecha = new QLineEdit(panel);
    EdFilFecha->setObjectName(QStringLiteral("EdFilFecha"));
    LabFilNumero = Diario_Etiqueta(panel, QStringLiteral("LabFilNumero"), QString());
    EdFilNumero = new QLineEdit(panel);
    EdFilNumero->setObjectName(QStringLiteral("EdFilNumero"));
    EdFilCliente = new QLineEdit(panel);
    EdFilCliente->setObjectName(QStringLiteral("EdFilCliente"));
    EdFilCliente->setMaxLength(9);
    PanFilCliente = Diario_Etiqueta(panel, QStringLiteral("PanFilCliente"), QString());
    PanFilCliente->setFrameShape(QFrame::Panel);
    PanFilCliente->setFrameShadow(QFrame::Sunken);
    PanFilCliente->setMinimumWidth(260);
    EdFilPendientes = new QCheckBox(QStringLiteral("Solo pdts."), panel);
    EdFilPendientes->setObjectName(QStringLiteral("EdFilPendientes"));
    rejilla->addWidget(filtroTitulo, 2, 0, 1, 2);
    rejilla->addWidget(Diario_Etiqueta(panel, QStringLiteral("LabFilFecha"), QStringLiteral("Fecha")), 3, 0);
    rejilla->addWidget(EdFilFecha, 3, 1);
    rejilla->addWidget(LabFilNumero, 3, 2);
    rejilla->addWidget(EdFilNumero, 3, 3);
    rejilla->addWidget(Diario_Etiqueta(panel, QStringLiteral("LabFilCliente"), QStringLiteral("Cliente")), 4, 0);
    rejilla->addWidget(EdFilCliente, 4, 1);
    rejilla->addWidget(PanFilCliente, 4, 2, 1, 2);
    rejilla->addWidget(EdFilPendientes, 4, 4);
    rejilla->setColumnStretch(5, 1);
    layout->addWidget(panel);

    Paginas = new QTabWidget(this);
    Paginas->setObjectName(QStringLiteral("Paginas"));
    // pagina() creates the grid and returns it through its first argument, so Cabeceras_Grid and
    // Lineas_Grid can be used only after these two calls. The width and minimum size loop further
    // down relies on that.
    PagCabeceras = pagina(Cabeceras_Grid, "Cabeceras_Grid", "Cabeceras_Barra", false);
    PagCabeceras->setObjectName(QStringLiteral("PagCabeceras"));
    PagLineas = pagina(Lineas_Grid, "Lineas_Grid", "Lineas_Barra", true);
    PagLineas->setObjectName(QStringLiteral("PagLineas"));
    Paginas->addTab(PagCabeceras, QString());
    Paginas->addTab(PagLineas, QString());
    layout->addWidget(Paginas, 1);
    const TDiarioBarra b = Diario_BarraBotones(this, layout, true);
    Button_Save = b.Save;
    Button_Exit = b.Exit;
    for (TMyDbGrid* g : {Cabeceras_Grid, Lineas_Grid}) {
        g->setMinimumSize(940, 200);
        // The model is reset when its columns or data are set up again, so the widths are worked
        // out afresh each time, by field name and not by column position.
        connect(g->Model(), &QAbstractItemModel::modelReset, this, [this, g] { anchosColumnas(g); });
    }

    // The two lists in memory.
    TmpCabeceras = std::make_unique<db::TClientDataSet>(QStringLiteral("TmpCabeceras"));
    db::TFieldDefs& c = TmpCabeceras->FieldDefs();
    c.Add(QStringLiteral("SelectedStr"), db::ftString, 1);
    // In this list SELECTED holds the state of the choice as an integer, such as sdelNinguna or
    // sdelAlgunas. The field of the same name in TmpLineas is a float and holds the chosen
    // quantity.
    c.Add(QStringLiteral("SELECTED"), db::ftInteger);
    c.Add(QStringLiteral("NUMERO"), db::ftString, 10);
    c.Add(QStringLiteral("VERSION"), db::ftInteger);
    c.Add(QStringLiteral("FECHA"), db::ftDate);
    // The sizes of the text fields are matched by the left(30), left(40) and left(3) cuts in
    // Filtrar. A size changed here needs the same change there.
    c.Add(QStringLiteral("CLIENTENOM"), db::ftString, 30);
    c.Add(QStringLiteral("OBSERVAC"), db::ftString, 40);
    c.Add(QStringLiteral("ESTADO"), db::ftInteger);
    c.Add(QStringLiteral("PRIORIDAD"), db::ftInteger);
    c.Add(QStringLiteral("OKCALC"), db::ftBoolean);
    c.Add(QStringLiteral("PrioridadStr"), db::ftString, 3);
    c.Add(QStringLiteral("EstadoStr"), db::ftString, 3);
    c.Add(QStringLiteral("OkCalcStr"), db::ftString, 1);
    c.Add(QStringLiteral("IMPORTE"), db::ftFloat);
    c.Add(QStringLiteral("ABONO"), db::ftBoolean);
    TmpCabeceras->CreateDataSet();
    // The rows are shown by number and version whatever index Filtrar walks the journal table
    // with. Marking a row changes neither field, so a row keeps its place when it is chosen.
    TmpCabeceras->SetIndexFieldNames(QStringLiteral("NUMERO;VERSION"));
    TmpLineas = std::make_unique<db::TClientDataSet>(QStringLiteral("TmpLineas"));
    db::TFieldDefs& l = TmpLineas->FieldDefs();
    l.Add(QStringLiteral("NUMERO"), db::ftString, 10);
    l.Add(QStringLiteral("VERSION"), db::ftInteger);
    l.Add(QStringLiteral("LINEA"), db::ftInteger);
    l.Add(QStringLiteral("ANCHO"), db::ftInteger);
    l.Add(QStringLiteral("ALTO"), db::ftInteger);
    l.Add(QStringLiteral("ACABADO"), db::ftString, 4);
    l.Add(QStringLiteral("DESCRIPCIO"), db::ftString, 40);
    l.Add(QStringLiteral("SELECTED"), db::ftFloat);
    l.Add(QStringLiteral("PENDIENTES"), db::ftFloat);
    l.Add(QStringLiteral("TOTALES"), db::ftFloat);
    // The quantities as shown, each column holding the grouped text of the
    // largest a line holds ("999.999,99").
    const int ancho = DiarioPresupuestos_Facturar::AnchoCantidad();
    l.Add(QStringLiteral("SelectedStr"), db::ftString, ancho);
    l.Add(QStringLiteral("PendientesStr"), db::ftString, ancho);
    l.Add(QStringLiteral("TotalesStr"), db::ftString, ancho);
    TmpLineas->CreateDataSet();
    TmpLineas->SetIndexFieldNames(QStringLiteral("NUMERO;VERSION;LINEA"));
    TmpCabecerasDS = std::make_unique<db::TDataSource>(TmpCabeceras.get(), QStringLiteral("TmpCabecerasDS"));
    TmpLineasDS = std::make_unique<db::TDataSource>(TmpLineas.get(), QStringLiteral("TmpLineasDS"));

    // editingFinished comes on Enter and when the box loses the focus, but not from setText. The
    // toggled signal of the check boxes below also comes from setChecked in code, which is why
    // Edit_OnExit has to look at FValidar first.
    for (QLineEdit* e : {EdNumero, EdFilFecha, EdFilNumero, EdFilCliente})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { Guard::run([this, e] { Edit_OnExit(e); }); });
    for (QCheckBox* e : {EdDarValidez, EdFilPendientes})
        connect(e, &QCheckBox::toggled, this, [this, e] { Guard::run([this, e] { Edit_OnExit(e); }); });
    connect(Paginas, &QTabWidget::currentChanged, this, [this] { Guard::run([this] { Paginas_OnChange(); }); });
}

// The data sources are members and are destroyed before the base class deletes the child widgets.
// Detaching the grids here keeps them from holding pointers to data sources that no longer exist.
TDiarioPresupuestos_Facturar_Form::~TDiarioPresupuestos_Facturar_Form()
{
    for (TMyDbGrid* g : {Cabeceras_Grid, Lineas_Grid})
        g->SetDataSource(nullptr);
}

// The design widths, each at least as wide as its title in the grid's font.
void TDiarioPresupuestos_Facturar_Form::anchosColumnas(TMyDbGrid* Grid)
{
    static const QHash<QString, int> kAnchos = {
        {QStringLiteral("SelectedStr"), 26}, {QStringLiteral("NUMERO"), 90},     {QStringLiteral("VERSION"), 30},
        {QStringLiteral("FECHA"), 85},       {QStringLiteral("CLIENTENOM"), 230}, {QStringLiteral("IMPORTE"), 90},
        {QStringLiteral("PrioridadStr"), 36}, {QStringLiteral("EstadoStr"), 36},  {QStringLiteral("OkCalcStr"), 26},
        {QStringLiteral("OBSERVAC"), 260},   {QStringLiteral("PendientesStr"), 70}, {QStringLiteral("TotalesStr"), 70},
        {QStringLiteral("LINEA"), 45},       {QStringLiteral("ANCHO"), 60},      {QStringLiteral("ALTO"), 60},
        {QStringLiteral("ACABADO"), 55},     {QStringLiteral("DESCRIPCIO"), 330}};
    db::TDataSetTableModel* m = Grid->Model();
    const QFontMetrics titulos(Grid->horizontalHeader()->font());
    for (int c = 0; c < m->columnCount(); ++c) {
        db::TField* f = m->ColumnField(c);
        if (!f)
            continue;
        // A field that is not in the table gets 80. The result is the larger of this width and the
        // title plus 14 pixels: for LINEA, at 45, a title 40 pixels wide gives 54 and the column
        // takes 54.
        int ancho = kAnchos.value(f->FieldName(), 80);
        // The same field name shows a tick in the headers grid, where 26 is enough, and a quantity
        // in the lines grid, which needs more room.
        if (Grid == Lineas_Grid && f->FieldName() == QLatin1String("SelectedStr"))
            ancho = 70;
        const QString titulo = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        Grid->setColumnWidth(c, std::max(ancho, titulos.horizontalAdvance(titulo) + 14));
    }
}

// Builds one page: a button bar above a framed grid. Both grids report to the same two handlers,
// Grid_OnButton and Grid_OnDrawColumnCell, which tell them apart by the grid they receive.
// ConEditar adds the edit button, wanted on the lines page alone because quantities are typed
// there.
QWidget* TDiarioPresupuestos_Facturar_Form::pagina(TMyDbGrid*& Grid, const char* Nombre, const char* Barra,
                                                   bool ConEditar)
{
    auto* p = new QWidget(this);
    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(2, 2, 2, 2);
    auto* barra = new QWidget(p);
    barra->setObjectName(QLatin1String(Barra));
    auto* h = new QHBoxLayout(barra);
    h->setContentsMargins(2, 2, 2, 2);
    Grid = new TMyDbGrid(p);
    Grid->setObjectName(QLatin1String(Nombre));
    struct {
        TMyDbGrid_Button Boton;
        const char* Nombre;
        const char* Glifo;
    } botones[] = {{mdgb_First, "Button_First", "FIRST"},
                   {mdgb_Previous, "Button_Previous", "PREVIOUS"},
                   {mdgb_Next, "Button_Next", "NEXT"},
                   {mdgb_Last, "Button_Last", "LAST"},
                   {mdgb_SelectUnselect, "Button_SelectUnselect", "SELECTORUNSELECT"},
                   {mdgb_Edit, "Button_Edit", "EDIT"}};
    for (const auto& b : botones) {
        if (b.Boton == mdgb_Edit && !ConEditar)
            continue;
        auto* t = new QToolButton(barra);
        t->setObjectName(QLatin1String(b.Nombre));
        t->setAutoRaise(true);
        General::MyStyle_LoadButton(t, QLatin1String(b.Glifo), TMyDbGrid::ButtonHint(b.Boton, true));
        Grid->SetButton(b.Boton, t);
        h->addWidget(t);
    }
    h->addStretch(1);
    v->addWidget(barra);
    // The frame takes its name from the grid: "Lineas_Grid" gives "Lineas_PanelGrid".
    const QString panel = QString::fromLatin1(Nombre).replace(QStringLiteral("_Grid"), QStringLiteral("_PanelGrid"));
    v->addWidget(Diario_MarcoFoco(p, Grid, panel), 1);
    Grid->SetOnButton([this](TMyDbGrid* g, TMyDbGrid_Button b, bool& d) { Grid_OnButton(g, b, d); });
    Grid->SetOnDrawColumnCell([this](TMyDbGrid* g, QPainter& pa, const QRect& r, int row, int col, const QString& t,
                                     bool sel, bool& def) { Grid_OnDrawColumnCell(g, pa, r, row, col, t, sel, def); });
    return p;
}

// Works in a fixed order: parameters from the current document, then texts and values of the
// widgets, then the grids with their callbacks, and last Filtrar(true), which fills the headers.
// Filtrar reads its limits from FParametros, so these have to be set before it runs.
void TDiarioPresupuestos_Facturar_Form::Form_OnShow()
{
    const DiarioPresupuestos_Facturar::TTextos* t = DiarioPresupuestos_Facturar::Textos(FDiario);
    // A journal with no texts cannot be passed on. The test comes before t is used and before the
    // next journal is worked out.
    General::AbortIf(!t);
    // The target is the enumerator that follows the source, here and in Edit_OnExit and Abrir. The
    // order of TDatosDiario is therefore part of the logic: a value inserted between two journals
    // would change where documents go.
    const TDatosDiario hacia = TDatosDiario(int(FDiario) + 1);
    FTablaDesdeCab = Global::Diario_TablaCabeceraAux(FDiario);
    FTablaDesdeLin = Global::Diario_TablaLineasAux(FDiario);
    FTablaHaciaCab = Global::Diario_TablaCabeceraAux(hacia);
    db::TDataSet* actual = Global::Diario_TablaCabecera(FDiario);

    // 1. From the current document: it is the number filter, so it is
    // preselected.
    QScopedValueRollback<bool> sinValidar(FValidar, false);
    // A year whose sequence is used up leaves the number to the user.
    const std::optional<QString> siguiente = Documento::NumeroNuevo(hacia, QString());
    FParametros.Numero = siguiente.value_or(QString());
    FParametros.DarValidez = true;
    FParametros.FilFecha.SetTexto(QString());
    // With no valid current record the number and customer filters stay empty, and the list is
    // then limited by the pending state alone.
    const bool hay = GeneralTable::Tabla_EnRegistroValido(actual);
    QString filNumero = hay ? leeTexto(actual, "NUMERO").trimmed() : QString();
    // Budgets are told apart by number and version, so the filter text joins both: number 123 with
    // version 2 gives "123.2". The other journals use the number alone.
    if (hay && FDiario == dd_Presupuestos)
        filNumero += u'.' + QString::number(leeEntero(actual, "VERSION"));
    FParametros.FilNumero.SetTexto(filNumero);
    FParametros.FilCliente = hay ? leeTexto(actual, "CLIENTE").trimmed() : QString();
    FParametros.FilPendientes = true;
    FParametros.Seleccion->SetDiario(FDiario);

    // 2-3. Texts and values.
    setWindowTitle(QString::fromUtf8(t->Titulo));
    LabelDatos->setText(QString::fromUtf8(t->Datos));
    LabNumero->setText(QString::fromUtf8(t->Numero));
    LabFilNumero->setText(QString::fromUtf8(t->Origen));
    Diario_Hint(EdNumero, QString::fromUtf8(t->NumeroHint));
    Diario_Hint(EdFilNumero, QString::fromUtf8(t->OrigenHint));
    Diario_Hint(Button_Save, QStringLiteral("Pulse para generar el nuevo documento (<Intro>)"));
    Diario_Hint(Button_Exit, QStringLiteral("Pulse para salir sin generar nada (<Esc>)"));
    Paginas->setTabText(0, QString::fromUtf8(t->PaginaCabeceras));
    Paginas->setTabText(1, QString::fromUtf8(t->PaginaLineas));
    Paginas->setTabVisible(1, FDiario != dd_Albaranes);
    // For dd_Albaranes the box is hidden but still ticked by the setChecked below. Edit_OnExit
    // reads it when the form closes, so DarValidez goes on as true for that journal.
    EdDarValidez->setVisible(FDiario != dd_Albaranes);
    EdNumero->setText(FParametros.Numero);
    EdDarValidez->setChecked(FParametros.DarValidez);
    EdFilFecha->setText(FParametros.FilFecha.Texto());
    EdFilNumero->setText(FParametros.FilNumero.Texto());
    EdFilCliente->setText(FParametros.FilCliente);
    EdFilPendientes->setChecked(FParametros.FilPendientes);
    QString nombre;
    if (!FParametros.FilCliente.isEmpty())
        Global::Clientes_Nombre(FParametros.FilCliente, nombre);
    PanFilCliente->setText(nombre);

    // 4. The grids.
    const bool pre = FDiario == dd_Presupuestos, conPrioridad = FDiario != dd_Albaranes;
    // Fields and titles are two parallel lists matched by position. Each optional column has to be
    // added to both in the same place, or the titles after it would stand over the wrong data.
    QStringList campos{QStringLiteral("SelectedStr"), QStringLiteral("NUMERO")};
    QStringList titulos{kMarca, QString::fromUtf8(t->Origen)};
    if (pre) {
        campos << QStringLiteral("VERSION");
        titulos << QStringLiteral("Ve");
    }
    campos << QStringLiteral("FECHA") << QStringLiteral("CLIENTENOM") << QStringLiteral("IMPORTE");
    titulos << QStringLiteral("Fecha") << QStringLiteral("Cliente") << QStringLiteral("Importe");
    if (conPrioridad) {
        campos << QStringLiteral("PrioridadStr");
        titulos << QStringLiteral("Pri");
    }
    campos << QStringLiteral("EstadoStr") << QStringLiteral("OkCalcStr") << QStringLiteral("OBSERVAC");
    titulos << QStringLiteral("Est") << R::MarcaSinCalcular() << QStringLiteral("Observaciones");
    Cabeceras_Grid->BeginUpdate();
    Cabeceras_Grid->SetColumns(campos);
    Cabeceras_Grid->Model()->SetColumnTitles(titulos);
    // SELECTED, ESTADO, PRIORIDAD and ABONO are not columns of this grid. They are given as row
    // fields so that Grid_OnDrawColumnCell can colour a cell by values the row does not show, and
    // their order is that of the kCab constants.
    Cabeceras_Grid->Model()->SetRowFields({QStringLiteral("SELECTED"), QStringLiteral("ESTADO"),
                                           QStringLiteral("PRIORIDAD"), QStringLiteral("ABONO")});
    Cabeceras_Grid->SetDataSource(TmpCabecerasDS.get());
    Cabeceras_Grid->SetTableEditMode(General::tem_Show);
    Cabeceras_Grid->SetSelectWithSpace(true);
    Cabeceras_Grid->EndUpdate();
    // Rounds to whole units in the displayed text only. The field itself keeps the amount with its
    // decimals.
    campoDe(TmpCabeceras.get(), "IMPORTE")->SetOnGetText([](db::TField* f, QString& s, bool) {
        s = General::Int_ToStrGroupedBlank(
            std::llround(DiarioPresupuestos_Edit_Calcular::CifraMostrada(f->AsFloat(), 0)));
    });

    Lineas_Grid->BeginUpdate();
    Lineas_Grid->SetColumns({QStringLiteral("SelectedStr"), QStringLiteral("PendientesStr"),
                             QStringLiteral("TotalesStr"), QStringLiteral("LINEA"), QStringLiteral("ANCHO"),
                             QStringLiteral("ALTO"), QStringLiteral("ACABADO"), QStringLiteral("DESCRIPCIO")});
    Lineas_Grid->Model()->SetColumnTitles({QStringLiteral("Seleccio"), QStringLiteral("Pendient"),
                                           QStringLiteral("Totales"), QStringLiteral("Line"), QStringLiteral("Ancho"),
                                           QStringLiteral("Alto"), QStringLiteral("Acab"),
                                           QStringLiteral("Descripción")});
    Lineas_Grid->Model()->SetRowFields({QStringLiteral("SELECTED"), QStringLiteral("PENDIENTES")});
    Lineas_Grid->SetDataSource(TmpLineasDS.get());
    Lineas_Grid->SetTableEditMode(General::tem_Edit);
    Lineas_Grid->SetAutoEdit(true);
    Lineas_Grid->SetSelectWithSpace(true);
    Lineas_Grid->EndUpdate();
    // A typed quantity is judged as it is typed, naming its column: one that
    // is no quantity, or more than a line holds, never reaches the record.
    campoDe(TmpLineas.get(), "SelectedStr")->SetOnSetText([this](db::TField* s, const QString& texto) {
        // The reason is shown at the cell editor when it has the focus. If the focus is nowhere or
        // outside the grid, the grid itself takes the message, and a box without a label is named
        // by the title of column 0, which is SelectedStr.
        QWidget* caja = QApplication::focusWidget();
        if (!caja || !Lineas_Grid->isAncestorOf(caja))
            caja = Lineas_Grid;
        const QString etiqueta = General::Control_Label(caja);
        const QString motivo = DiarioPresupuestos_Facturar::MotivoCantidad(
            etiqueta.isEmpty() ? Lineas_Grid->Model()->headerData(0, Qt::Horizontal).toString() : etiqueta, texto);
        if (!motivo.isEmpty()) {
            General::Control_SayWhy(caja, motivo);
            // Leaves before SetAsString, so the refused text is not stored, OnChange does not run
            // and the chosen quantity stays as it was.
            General::AbortSilent();
        }
        s->SetAsString(texto.trimmed());
    });
    campoDe(TmpLineas.get(), "SelectedStr")->SetOnChange([this](db::TField*) {
        Guard::run([this] { TmpLineasSelectedStr_OnChange(); });
    });
    TmpCabecerasDS->SetOnDataChange([this](db::TDataSource*, db::TField* f) { TmpCabecerasDS_OnDataChange(f); });
    for (TMyDbGrid* g : {Cabeceras_Grid, Lineas_Grid}) {
        for (TMyDbGrid_Button b : {mdgb_First, mdgb_Previous, mdgb_Next, mdgb_Last, mdgb_SelectUnselect})
            g->SetButtonsEnabled(b, true);
        g->SetButtonsEnabled(mdgb_Edit, g == Lineas_Grid);
        for (TMyDbGrid_Button b : {mdgb_Add, mdgb_Delete, mdgb_Show})
            g->SetButtonsEnabled(b, false);
        FormRuntime::SetWantsDialogKeys(g, true);
    }
    Filtrar(true);
    Cabeceras_Grid->ActiveOn(Global::Glo_MostrarHints);
    Lineas_Grid->ActiveOn(Global::Glo_MostrarHints);
    Paginas->setCurrentIndex(0);
    FValidar = true;
    EdNumero->setFocus();
}

// Rebuilds the headers list from the journal table with the filters in FParametros. Recorrido
// turns the filters into an index and a scope that narrow the walk, and the loop still tests each
// filter on each record. Preseleccionar is true on the first filling alone, when the current
// document is to come up chosen.
void TDiarioPresupuestos_Facturar_Form::Filtrar(bool Preseleccionar)
{
    TDatos_DiarioSeleccion& sel = *FParametros.Seleccion;
    // Filtering again drops whatever the user had chosen, so callers run it only when a filter has
    // really changed. The lines page is marked stale because its header may be gone.
    sel.Clear();
    FPagLineasOk = false;
    const DiarioPresupuestos_Facturar::TRecorrido r = DiarioPresupuestos_Facturar::Recorrido(
        FDiario, FParametros.FilFecha, FParametros.FilNumero, FParametros.FilCliente, FParametros.FilPendientes);
    db::TApolloTable* t = FTablaDesdeCab;
    GeneralTable::TTableSaved posicion(t, GeneralTable::tso_RestoreIndexAndFilter | GeneralTable::tso_RestorePosition);
    t->Refresh();
    t->SetIndexName(r.Indice);
    t->SetScope(r.Desde, r.Hasta);
    QHash<QString, QString> nombres;
    const db::TControlsOff apagados(TmpCabeceras.get());
    // Declared after posicion and so run before it: the scope is taken off first, and then the
    // index, filter and position are restored. With the scope still on, the former record could
    // lie outside the reachable range. Both also run if an exception leaves the loop.
    const auto sinAmbito = qScopeGuard([t] { t->SetScope(QString(), QString()); });
    TmpCabeceras->EmptyDataSet();
    const QString cliente = FParametros.FilCliente.trimmed();
    {
        for (t->First(); !t->Eof(); t->Next()) {
            const QString numero = leeTexto(t, "NUMERO");
            // Journals without versions use 0 throughout, so number and version together identify
            // a document in the choice, in the lists and in the line key.
            const int version = FDiario == dd_Presupuestos ? leeEntero(t, "VERSION") : 0;
            if (Preseleccionar)
                sel.CabeceraAdd(numero, version, false);
            if (!FParametros.FilFecha.Vacio() && !FParametros.FilFecha.ValorOk(GeneralTable::TablaCampo_GetAsDate(t, QStringLiteral("FECHA"), 0)))
                continue;
            if (!FParametros.FilNumero.Vacio() &&
                !FParametros.FilNumero.ValorOk({numero, QString::number(version)}))
                continue;
            const QString codigo = leeTexto(t, "CLIENTE").trimmed();
            // Both codes are compared trimmed and must be equal in full, so part of a code finds
            // nothing. An empty filter lets all customers through.
            if (!cliente.isEmpty() && codigo != cliente)
                continue;
            const TDatosDocumentoEstado estado = DatosDocumentoEstado_DeInteger(leeEntero(t, "ESTADO"));
            if (FParametros.FilPendientes && estado != dedPendiente)
                continue;
            // Names are kept by customer code during the walk, so a customer with twenty documents
            // in the list is looked up once and not twenty times.
            auto nombre = nombres.find(codigo);
            if (nombre == nombres.end()) {
                QString n;
                Global::Clientes_Nombre(codigo, n);
                nombre = nombres.insert(codigo, n);
            }
            // The mark comes from the choice itself and not from Preseleccionar, so it has to be
            // read after CabeceraAdd. Any state but sdelNinguna shows the tick, a partly chosen
            // document included, and SELECTED keeps the exact state for the drawing.
            const TDatos_DiarioSeleccion_EstadoLineas lineas = sel.CabeceraGetEstado(numero, version);
            const TDatosDocumentoPrioridad prioridad = DatosDocumentoPrioridad_DeInteger(leeEntero(t, "PRIORIDAD"));
            db::TClientDataSet* c = TmpCabeceras.get();
            c->Append();
            campoDe(c, "SelectedStr")->SetAsString(lineas != sdelNinguna ? kMarca : QString());
            campoDe(c, "SELECTED")->SetAsInteger(int(lineas));
            campoDe(c, "NUMERO")->SetAsString(numero);
            campoDe(c, "VERSION")->SetAsInteger(version);
            campoDe(c, "FECHA")->SetAsDateTime(campoDe(t, "FECHA")->AsDateTime());
            campoDe(c, "CLIENTENOM")->SetAsString(nombre->left(30));
            campoDe(c, "OBSERVAC")->SetAsString(leeTexto(t, "OBSERVAC").left(40));
            campoDe(c, "ESTADO")->SetAsInteger(int(estado));
            campoDe(c, "PRIORIDAD")->SetAsInteger(int(prioridad));
            campoDe(c, "OKCALC")->SetAsBoolean(leeLogico(t, "OKCALC"));
            campoDe(c, "PrioridadStr")->SetAsString(DatosDocumentoPrioridad_Texto(prioridad, 3).left(3));
            campoDe(c, "EstadoStr")->SetAsString(DatosDocumentoEstado_Texto(estado, FDiario, 3).left(3));
            // The mark stands for what is missing: a calculated document leaves the column blank
            // and one not yet calculated shows the sign, cut to the single character the field
            // holds.
            campoDe(c, "OkCalcStr")->SetAsString(leeLogico(t, "OKCALC") ? QString() : R::MarcaSinCalcular().left(1));
            campoDe(c, "IMPORTE")->SetAsFloat(leeNumero(t, "TOTIMPCIVA"));
            campoDe(c, "ABONO")->SetAsBoolean(leeLogico(t, "ABONO"));
            c->Post();
        }
    }
    TmpCabeceras->First();
}

// The lines are loaded on demand. Going back and forth between the pages costs nothing while
// FPagLineasOk holds, and the lines are read again once another header is current or its choice
// has changed.
void TDiarioPresupuestos_Facturar_Form::Paginas_OnChange()
{
    if (Paginas->currentWidget() == PagCabeceras) {
        Cabeceras_Grid->setFocus();
        return;
    }
    Lineas_Grid->setFocus();
    if (!FPagLineasOk)
        cargaLineas();
}

// Only the chosen quantity is typed in the lines page.
void TDiarioPresupuestos_Facturar_Form::soloLectura(bool Valor)
{
    // SelectedStr is left out because it is the column the user types in. SELECTED, PENDIENTES and
    // TOTALES are not columns of the grid and need no lock, which lets refrescaLinea write
    // SELECTED without unlocking anything.
    for (const char* c : {"PendientesStr", "TotalesStr", "LINEA", "ANCHO", "ALTO", "ACABADO", "DESCRIPCIO"})
        campoDe(TmpLineas.get(), c)->SetReadOnly(Valor);
}

// Fills the lines list from the journal lines of the header that is current in TmpCabeceras,
// joining each line with the quantity already held in the choice. With no headers the list is left
// empty and counts as loaded.
void TDiarioPresupuestos_Facturar_Form::cargaLineas()
{
    db::TClientDataSet* l = TmpLineas.get();
    soloLectura(false);
    // The locks go back on when the method ends, even by an exception. They have to be off
    // meanwhile because the loop writes those very columns.
    const auto escritas = qScopeGuard([this] { soloLectura(true); });
    const db::TControlsOff apagados(l);
    l->EmptyDataSet();
    if (TmpCabeceras->RecordCount() > 0) {
        const QString numero = leeTexto(TmpCabeceras.get(), "NUMERO");
        const int version = leeEntero(TmpCabeceras.get(), "VERSION");
        const QString clave = Global::Diario_ClaveCabecera(numero, version, FDiario);
        db::TApolloTable* t = FTablaDesdeLin;
        GeneralTable::TTableSaved posicion(t, GeneralTable::tso_RestoreIndexAndFilter |
                                                  GeneralTable::tso_RestorePosition);
        t->Refresh();
        // The search on index NUM stops at the first line of the document, and the loop goes on
        // while the key is the same. A document without lines is not found and leaves the list
        // empty.
        if (GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"), clave)) {
            // Writing SelectedStr below fires its OnChange. With FValidar true that handler would
            // send the quantity back to the choice and refresh a row still being filled.
            const QScopedValueRollback<bool> sinValidar(FValidar, false);
            for (; !GeneralApollo::Apollo_ClaveEofODistinta(t, clave); t->Next()) {
                const int linea = leeEntero(t, "LINEA");
                const double elegida = FParametros.Seleccion->LineaGetCantidad(numero, version, linea);
                const double pendiente = TDatos_DiarioSeleccion::Pendiente(leeNumero(t, "CANTIDAD"), leeNumero(t, "CANTIDADSE"));
                l->Append();
                campoDe(l, "NUMERO")->SetAsString(numero);
                campoDe(l, "VERSION")->SetAsInteger(version);
                campoDe(l, "LINEA")->SetAsInteger(linea);
                campoDe(l, "ANCHO")->SetAsInteger(leeEntero(t, "ANCHO"));
                campoDe(l, "ALTO")->SetAsInteger(leeEntero(t, "ALTO"));
                campoDe(l, "ACABADO")->SetAsString(leeTexto(t, "ACABPER").left(4));
                campoDe(l, "DESCRIPCIO")->SetAsString(leeTexto(t, "DESCRIPCIO").left(40));
                campoDe(l, "SELECTED")->SetAsFloat(elegida);
                campoDe(l, "PENDIENTES")->SetAsFloat(pendiente);
                campoDe(l, "TOTALES")->SetAsFloat(leeNumero(t, "CANTIDAD"));
                campoDe(l, "SelectedStr")->SetAsString(DiarioPresupuestos_Facturar::CantidadTexto(elegida));
                campoDe(l, "PendientesStr")->SetAsString(DiarioPresupuestos_Facturar::CantidadTexto(pendiente));
                campoDe(l, "TotalesStr")->SetAsString(DiarioPresupuestos_Facturar::CantidadTexto(leeNumero(t, "CANTIDAD")));
                l->Post();
            }
        }
    }
    l->First();
    // Set as the last step, so a load cut short by an exception leaves the flag false and the next
    // visit to the page tries again.
    FPagLineasOk = true;
}

// A null Field means that the record as a whole has changed, as when the user moves to another
// header, and the loaded lines then belong to the former one. Changes made by the form itself come
// with FValidar false and do not count.
void TDiarioPresupuestos_Facturar_Form::TmpCabecerasDS_OnDataChange(db::TField* Field)
{
    if (!Field && FValidar)
        FPagLineasOk = false;
}

// Copies the state of the current document from the choice to its row. The choice is the master
// and the row a picture of it, so this must follow each change to the choice. FValidar is off so
// that posting the row does not mark as stale the lines page the user may be working on.
void TDiarioPresupuestos_Facturar_Form::refrescaCabecera()
{
    db::TClientDataSet* c = TmpCabeceras.get();
    if (c->RecordCount() == 0)
        return;
    const TDatos_DiarioSeleccion_EstadoLineas e =
        FParametros.Seleccion->CabeceraGetEstado(leeTexto(c, "NUMERO"), leeEntero(c, "VERSION"));
    const QScopedValueRollback<bool> sinValidar(FValidar, false);
    c->Edit();
    // If a write or the Post throws, the row is cancelled instead of being left in edit mode.
    // After a good Post there is nothing to cancel, so the guard is dismissed.
    auto cancela = qScopeGuard([c] { c->Cancel(); });
    campoDe(c, "SELECTED")->SetAsInteger(int(e));
    campoDe(c, "SelectedStr")->SetAsString(e != sdelNinguna ? kMarca : QString());
    c->Post();
    cancela.dismiss();
}

// Writes the quantity held in the choice back to the current line, as number and as text. Writing
// SelectedStr fires its OnChange, perhaps from inside that same handler, and FValidar set to false
// is what stops the loop.
void TDiarioPresupuestos_Facturar_Form::refrescaLinea()
{
    db::TClientDataSet* l = TmpLineas.get();
    const double q = FParametros.Seleccion->LineaGetCantidad(leeTexto(l, "NUMERO"), leeEntero(l, "VERSION"),
                                                             leeEntero(l, "LINEA"));
    const QScopedValueRollback<bool> sinValidar(FValidar, false);
    // When a quantity is being typed, the row is already in edit and that edit belongs to the
    // grid, so this method neither posts nor cancels it. Called from the select button on a row at
    // rest, it opens, posts and, on failure, cancels its own edit.
    const bool editando = l->State() == db::dsEdit;
    if (!editando)
        l->Edit();
    auto cancela = qScopeGuard([l, editando] {
        if (!editando)
            l->Cancel();
    });
    campoDe(l, "SELECTED")->SetAsFloat(q);
    campoDe(l, "SelectedStr")->SetAsString(DiarioPresupuestos_Facturar::CantidadTexto(q));
    if (!editando)
        l->Post();
    cancela.dismiss();
}

void TDiarioPresupuestos_Facturar_Form::Grid_OnButton(TMyDbGrid* Sender, TMyDbGrid_Button Button, bool& DefProc)
{
    switch (Button) {
    case mdgb_SelectUnselect: {
        DefProc = false;
        if (Sender == Cabeceras_Grid) {
            db::TClientDataSet* c = TmpCabeceras.get();
            if (c->RecordCount() == 0)
                return;
            // Choosing or dropping a document changes the quantities of its lines, so the lines
            // page has to be read again on the next visit.
            FPagLineasOk = false;
            const QString numero = leeTexto(c, "NUMERO");
            const int version = leeEntero(c, "VERSION");
            const bool elegida = !leeTexto(c, "SelectedStr").isEmpty();
            // A delivery note already in state dedServido is added only after the user confirms.
            // Taking one off the choice does not ask, and a refusal leaves the choice untouched.
            if (FDiario == dd_Albaranes && !elegida && leeEntero(c, "ESTADO") == int(dedServido) &&
                !General::Msg_Confirm(Global::Texto(14, 106)))
                return;
            // A partly chosen document also carries the tick, so the button takes it off whole
            // instead of completing it. Pressing again adds it anew.
            if (elegida)
                FParametros.Seleccion->CabeceraSup(numero, version);
            else
                FParametros.Seleccion->CabeceraAdd(numero, version, false);
            refrescaCabecera();
        } else {
            db::TClientDataSet* l = TmpLineas.get();
            if (l->RecordCount() == 0)
                return;
            const QString numero = leeTexto(l, "NUMERO");
            const int version = leeEntero(l, "VERSION"), linea = leeEntero(l, "LINEA");
            const double q = FParametros.Seleccion->LineaGetCantidad(numero, version, linea);
            // The button switches between nothing and all that is pending. With 5 pending and 2
            // chosen, the first press gives 0 and the second gives 5.
            FParametros.Seleccion->LineaSetCantidad(numero, version, linea, q > 0 ? 0 : leeNumero(l, "PENDIENTES"));
            refrescaLinea();
            // One line can change the state of its whole document, for instance from sdelNinguna
            // to sdelAlgunas, so the header row is brought up to date as well.
            refrescaCabecera();
        }
        break;
    }
    case mdgb_Edit: DefProc = Sender == Lineas_Grid; break;
    case mdgb_Add:
    case mdgb_Delete:
    case mdgb_Show: DefProc = false; break;
    default: break;
    }
}

// Carries a typed quantity from the grid to the choice and then shows what the choice holds, so
// the cell ends with the text of CantidadTexto and not with the text as typed. The test on
// FValidar lets through only what the user writes, not the writes of cargaLineas and
// refrescaLinea.
void TDiarioPresupuestos_Facturar_Form::TmpLineasSelectedStr_OnChange()
{
    if (!FValidar)
        return;
    db::TClientDataSet* l = TmpLineas.get();
    const std::optional<double> q = DiarioPresupuestos_Facturar::CantidadTecleada(leeTexto(l, "SelectedStr"));
    if (q)
        FParametros.Seleccion->LineaSetCantidad(leeTexto(l, "NUMERO"), leeEntero(l, "VERSION"), leeEntero(l, "LINEA"), *q);
    // A refused text shows the quantity chosen before.
    refrescaLinea();
    refrescaCabecera();
}

// Judges one input and takes it into FParametros. It runs when the user leaves a box or toggles a
// check, and again for all the inputs when the form is accepted, so a second run on an unchanged
// value must have no effect.
void TDiarioPresupuestos_Facturar_Form::Edit_OnExit(QWidget* Sender)
{
    if (!FValidar)
        return;
    // A message or a picker that takes the focus makes a line edit emit editingFinished again.
    // With FValidar off that inner call returns at once, and the former value comes back even if
    // the input is refused by an exception.
    const QScopedValueRollback<bool> sinValidar(FValidar, false);
    const TDatosDiario hacia = TDatosDiario(int(FDiario) + 1);
    if (Sender == EdNumero) {
        // A blank number takes the next one; so does one that is no number,
        // or one a header or lines of the next journal hold, saying so.
        const QString tecleado = EdNumero->text();
        std::optional<QString> n = DiarioPresupuestos_Facturar::NumeroValido(tecleado, false);
        QString motivo = !n && !General::Str_IsBlank(tecleado) ? Documento::NumeroTextoRechazo() : QString();
        if (n) {
            GeneralTable::TTableSaved posicion(FTablaHaciaCab, GeneralTable::tso_RestoreIndexAndFilter |
                                                                   GeneralTable::tso_RestorePosition);
            if (Documento::NumeroOcupado(hacia, *n, 0)) {
                n.reset();
                motivo = DiarioPresupuestos_Edit_Reglas::MensajeDuplicado(hacia);
            }
        }
        // There are three outcomes: a valid free number is kept, a blank one takes the next in
        // silence, and a malformed or occupied one takes the next with its reason shown. The last
        // two differ only in whether motivo is empty.
        const QString numero = n ? *n : DiarioPresupuestos_Facturar::SiguienteNumero(FDiario);
        if (!motivo.isEmpty())
            General::Control_SayWhy(EdNumero, motivo + QStringLiteral(": se toma el siguiente, ") + numero + u'.');
        FParametros.Numero = numero;
        if (EdNumero->text() != numero)
            EdNumero->setText(numero);
    } else if (Sender == EdDarValidez) {
        FParametros.DarValidez = EdDarValidez->isChecked();
    } else if (Sender == EdFilPendientes) {
        // The comparison matters because Filtrar empties the choice. Form_OnCloseQuery calls this
        // method for each input, and without the test accepting the form would wipe what the user
        // had chosen.
        if (FParametros.FilPendientes != EdFilPendientes->isChecked()) {
            FParametros.FilPendientes = EdFilPendientes->isChecked();
            Filtrar(false);
        }
    } else if (Sender == EdFilFecha) {
        const QString motivo = Filtros::Motivo_Date(EdFilFecha->text());
        General::Control_RefuseIf(EdFilFecha, !motivo.isEmpty(), QStringLiteral("«Fecha»: ") + motivo);
        FParametros.FilFecha.ControlCheck(EdFilFecha);
        if (EdFilFecha->text() != FParametros.FilFecha.Texto()) {
            FParametros.FilFecha.SetTexto(EdFilFecha->text());
            // Shows the text as the filter keeps it. The next comparison then finds both equal and
            // does not filter again for a mere difference in writing.
            EdFilFecha->setText(FParametros.FilFecha.Texto());
            Filtrar(false);
        }
    } else if (Sender == EdFilNumero) {
        const QString motivo = Filtros::Motivo_StringFormateado(EdFilNumero->text(), FParametros.FilNumero.Formato());
        General::Control_RefuseIf(EdFilNumero, !motivo.isEmpty(),
                                  QStringLiteral("«%1»: %2").arg(LabFilNumero->text(), motivo));
        FParametros.FilNumero.ControlCheck(EdFilNumero);
        if (EdFilNumero->text() != FParametros.FilNumero.Texto()) {
            FParametros.FilNumero.SetTexto(EdFilNumero->text());
            EdFilNumero->setText(FParametros.FilNumero.Texto());
            Filtrar(false);
        }
    } else if (Sender == EdFilCliente) {
        QString c = DiarioPresupuestos_Facturar::ClienteRelleno(EdFilCliente->text());
        // An empty code means no customer filter and skips the search. A code that is not on file
        // opens the customer list with that code as its starting value. If the list cannot be
        // opened or nothing is picked, the typed code is refused.
        if (!c.isEmpty() &&
            !GeneralApollo::Apollo_Busca(&Data->ClientesAUX, QStringLiteral("COD"), Global::ClaveCodigo(c, 9))) {
            QString elegido = c;
            if (!Global::AbrirFichero(Global::fm_Clientes) || !Global::Clientes_Selecciona(&elegido))
                General::Control_Refuse(EdFilCliente, General::Motivo_NoExiste(General::Control_Label(EdFilCliente), c));
            c = elegido.trimmed();
        }
        QString nombre;
        if (!c.isEmpty())
            Global::Clientes_Nombre(c, nombre);
        PanFilCliente->setText(nombre);
        if (EdFilCliente->text() != c)
            EdFilCliente->setText(c);
        if (c != FParametros.FilCliente) {
            FParametros.FilCliente = c;
            Filtrar(false);
        }
    }
}

// Leaving without mrOk closes at once. Otherwise the checks refuse by throwing inside Guard::run,
// whose result says whether the form may close.
bool TDiarioPresupuestos_Facturar_Form::Form_OnCloseQuery(int modalResult)
{
    if (modalResult != mrOk)
        return true;
    return Guard::run([this] {
        // Takes in whatever was typed last, even if its box never lost the focus. If that changes
        // a filter, Filtrar empties the choice and the test below stops the closing, so the user
        // has to choose again from the new list.
        for (QWidget* w : std::initializer_list<QWidget*>{EdNumero, EdDarValidez, EdFilFecha, EdFilNumero,
                                                           EdFilCliente, EdFilPendientes})
            Edit_OnExit(w);
        if (FParametros.Seleccion->CabecerasElegidas() == 0)
            throw EMessageAbort(QStringLiteral("No ha seleccionado nada"));
        const DiarioPresupuestos_Facturar::TTextos* t = DiarioPresupuestos_Facturar::Textos(FDiario);
        int nivel = 0;
        QString mensaje;
        FacturarProceso_Comprobar(*FParametros.Seleccion, nivel, mensaje);
        // Level 0 goes on without a word, level 1 asks and level 2 or more refuses. After a "no" a
        // plain EAbort is enough because the user has just answered, while the refusal carries its
        // text.
        if (nivel == 1 && !General::Msg_Confirm(QString::fromUtf8(t->PrefijoAviso) + u'\n' + mensaje + u'\n' +
                                                QStringLiteral("¿ Esta seguro de continuar ?")))
            throw EAbort();
        if (nivel >= 2)
            throw EMessageAbort(QString::fromUtf8(t->PrefijoError) + u'\n' + mensaje);
    });
}

// Paints the whole cell, background included, and therefore ends by turning the default drawing
// off. The colour is settled in steps, each overriding the one before: selection or palette, then
// the style for state and priority, then the tick or the credit amount.
void TDiarioPresupuestos_Facturar_Form::Grid_OnDrawColumnCell(TMyDbGrid* Sender, QPainter& Painter, const QRect& Rect,
                                                              int Row, int Column, const QString& Text, bool Selected,
                                                              bool& DefaultDraw)
{
    db::TDataSetTableModel* m = Sender->Model();
    const QString col = m->ColumnField(Column) ? m->ColumnField(Column)->FieldName() : QString();
    const QPalette& pal = Sender->palette();
    Painter.fillRect(Rect, Selected ? QColor(kNavy)
                                    : pal.color(Sender == Cabeceras_Grid ? QPalette::Window : QPalette::Base));
    QColor pluma = Selected ? QColor(kBlanco) : pal.color(QPalette::Text);
    QFont fuente = Sender->font();
    if (Sender == Cabeceras_Grid) {
        const auto estado = DatosDocumentoEstado_DeInteger(m->RowField(Row, kCabEstado).trimmed().toInt());
        const auto prioridad = DatosDocumentoPrioridad_DeInteger(m->RowField(Row, kCabPrioridad).trimmed().toInt());
        const R::TEstiloCelda e = R::EstiloCelda(estado, prioridad, col == QLatin1String("PrioridadStr"), Selected);
        if (e.Texto)
            pluma = QColor(*e.Texto);
        fuente.setBold(e.Negrita);
        if (col == QLatin1String("SelectedStr")) {
            fuente.setBold(true);
            // The tick of a document with only some of its lines chosen gets a different colour
            // from that of a complete one. This is the one place where the two can be told apart
            // in the headers grid.
            pluma = QColor(DiarioPresupuestos_Facturar::ColorMarca(
                m->RowField(Row, kCabSeleccion).trimmed().toInt() == sdelAlgunas, Selected));
        } else if (col == QLatin1String("IMPORTE") && m->RowField(Row, kCabAbono).trimmed() == QLatin1String("T")) {
            // Credit documents show their amount in red, and in a lighter red on the selected row,
            // where the background is navy.
            pluma = QColor(Selected ? QRgb(0xFFB3B3) : QRgb(0xFF0000));
        }
    } else if (col == QLatin1String("SelectedStr")) {
        fuente.setBold(true);
        // Row fields arrive as text and may carry a decimal comma, so "2,5" becomes "2.5" before
        // it is converted.
        const double s = General::Str_ToFloatPoint(m->RowField(Row, kLinSeleccion).trimmed().replace(u',', u'.'));
        const double p = General::Str_ToFloatPoint(m->RowField(Row, kLinPendientes).trimmed().replace(u',', u'.'));
        // With 5 pending, a choice of 3 counts as partial and a choice of 5 as complete.
        pluma = QColor(DiarioPresupuestos_Facturar::ColorMarca(p > s, Selected));
    }
    Painter.setPen(pluma);
    Painter.setFont(fuente);
    const QVariant a = m->data(m->index(Row, Column), Qt::TextAlignmentRole);
    const Qt::Alignment alineacion = a.isValid() ? a.value<Qt::Alignment>() : (Qt::AlignLeft | Qt::AlignVCenter);
    const QRect caja = Rect.adjusted(3, 0, -3, 0);
    // The text is shortened with the metrics of the font really used, since bold runs wider than
    // the grid's own font. In a cell 70 pixels wide the margins leave 64 for the text.
    Painter.drawText(caja, int(alineacion), QFontMetrics(fuente).elidedText(Text, Qt::ElideRight, caja.width()));
    DefaultDraw = false;
}

namespace DiarioPresupuestos_Facturar {

// Runs the whole conversion: rights, dialog, rights over each chosen document, and then the
// process itself. It returns false without opening anything if the journal has no texts or its
// header table is absent, closed or not in browse state, for example in the middle of an edit.
bool Abrir(TDatosDiario Diario)
{
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(Diario);
    if (!Textos(Diario) || !cab || !cab->Active() || cab->State() != db::dsBrowse)
        return false;
    return Dlg_Run([&] {
        const TDatosDiario siguiente = TDatosDiario(int(Diario) + 1);
        // Two rights are needed before the dialog opens: to modify in the source journal and to
        // add in the target one.
        Global::CompruebaPermiso(R::Constantes(Diario)->PermisoModificar, false);
        Global::CompruebaPermiso(R::Constantes(siguiente)->PermisoAnyadir, false);
        auto form = Form_Create<TDiarioPresupuestos_Facturar_Form>(Diario, Dlg_Owner());
        Diario_Coloca(form.get());
        if (form->ShowModal() != mrOk)
            return false;
        // This is a reference into the form, not a copy. The form has to stay alive until
        // FacturarProceso_Ejecutar has finished with it.
        const TDatos_DiarioSeleccion& sel = *form->FParametros.Seleccion;
        // Another user's documents need that right, each of them.
        db::TApolloTable* aux = sel.TablaCabAux();
        aux->Refresh();
        {
            GeneralTable::TTableSaved posicion(aux, GeneralTable::tso_RestoreIndexAndFilter |
                                                        GeneralTable::tso_RestorePosition);
            aux->SetIndexName(QStringLiteral("NUM"));
            for (int i = 0; i < sel.CabecerasCount(); ++i)
                if (GeneralApollo::Apollo_Busca(aux, QStringLiteral("NUM"), sel.CabecerasClave(i)))
                    Global::CompruebaPermisoSiAjeno(R::Constantes(Diario)->PermisoAjeno, aux);
        }
        const GeneralApollo::TCursorEspera cursor;
        // What another workstation passed on while the dialog was open is
        // taken off the choice: the rest is passed on if the user says so.
        FacturarProceso_Ejecutar(form->FParametros.Numero, form->FParametros.DarValidez, sel, [](const QString& Texto) {
            return General::Msg_Confirm(Texto + QStringLiteral("\n¿ Está seguro de pasar el resto ?"));
        });
        return true;
    });
}

} // namespace DiarioPresupuestos_Facturar

} // namespace talvex
