/*
 * Prints the bead tables of the catalogue, either as a plain list of code and name or with the
 * component rows of each table beneath it. Listar copies the records that pass the filter into
 * TablaTmp and, for the second kind, unpacks each record's blob into TablaTmpLin, with the table
 * code as the link between the two. It then sorts the sets, composes the title, has disenya build
 * the layout and runs the report. Each kind has its own report object, built on first use and
 * kept, while both read the same temporary sets.
 */
#include "listings/catalogo/Listado_Fichero_TablasJunquillos.h"

#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "catalogue/junquillos/Junquillos_Texto.h"
#include "controls/inputs/MyButton.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "listings/catalogo/Listado_Catalogo.h"
#include "listings/frame/Listado_Datos.h"
#include "listings/frame/Listado_Plantilla.h"
#include "platform/db/Field.h"
#include "printouts/frame/DiarioPresupuestos_Impreso.h"
#include "report/ReportBands.h"
#include "report/ReportViews.h"
#include "report_ui/GlobalFastReport.h"
#include "store/Data.h"
#include "store/Global_Lookups.h"

namespace talvex {

namespace Listado_Fichero_TablasJunquillos {

const QStringList kListados = {QStringLiteral("Normal"), QStringLiteral("Componentes")};
// The position is the value of the Orden parameter: 1 sorts by name and any other value by code.
const QStringList kOrdenes = {QStringLiteral("Código"), QStringLiteral("Nombre")};
const QStringList kDefiniciones = {"CODIGO    ; String ; 13", "NOMBRE    ; String ; 50"};
// Type, seal and thickness are held twice, as an integer and, under the name ending in an
// underscore, as the text the report prints. CODIGO must keep the width it has in kDefiniciones,
// because it links the two sets.
const QStringList kDefinicionesLineas = {
    "CODIGO    ; String ; 13", "TIPOJUNQU ; Integer    ", "TIPOJUNQU_; String ; 30", "TIPOSELLA ; Integer    ",
    "TIPOSELLA_; String ;  1", "ESPESOR   ; Integer    ", "ESPESOR_  ; String ; 10", "JUNQUILLOS; String ; 30",
    "JUNTAINTER; String ; 13", "ESQUINERO ; String ; 13"};

QString JunquillosTexto(const QString& Junquillo1, const QString& Junquillo2,
                        Datos::TDatosEstructura_JunquillosExt TipoJunquillo)
{
    return Datos::Junquillos_Une(Junquillo1, Junquillo2, TipoJunquillo);
}

Listados::TGuardado& Guardado() { return Listados::Guardado<TListado_Fichero_TablasJunquillos_Parametros>(); }

bool Abrir()
{
    // With no Data the table is passed as null instead of being dereferenced here, which leaves
    // the decision to AbrirListado.
    return Listados::AbrirListado<TListado_Fichero_TablasJunquillos_Form>(::Data ? &::Data->Tabjunqu : nullptr, 176);
}

} // namespace Listado_Fichero_TablasJunquillos

void TListado_Fichero_TablasJunquillos_Parametros::Campos(Listados::TCampos& C)
{
    // The filter length of 13 is the width of CODIGO, so a whole code fits.
    C.Entero("Listado", Listado).Filtro("FilTabla", FilTabla, 13);
}

TListado_Fichero_TablasJunquillos_Form::TListado_Fichero_TablasJunquillos_Form(QWidget* parent) : TListado_Form(parent)
{
    using namespace Listado_Fichero_TablasJunquillos;
    setObjectName(QStringLiteral("Listado_Fichero_TablasJunquillos_Form"));
    FCaption = QStringLiteral("Listado del fichero de Tabjunqu");
    FOrdenes = kOrdenes;
    FListados = kListados;
    AddCombo(QStringLiteral("EdListado"), QStringLiteral("Listado"));
    AddFiltro(QStringLiteral("EdFilTabla"), QStringLiteral("Tabla"), QString::fromUtf8(Listados::kHintFiltro),
              &Global::Tabjunqu_Selecciona);
    FGuardado = &Listado_Fichero_TablasJunquillos::Guardado();
    // The base form gets pointers and not copies, so it works on the same parameters that Listar
    // reads. FParametrosTablas is a member and lives as long as the form.
    FParametros = &FParametrosTablas;
}

TListado_Fichero_TablasJunquillos_Form::~TListado_Fichero_TablasJunquillos_Form() = default;

// Listar dereferences the table filter without a test, so the parameters must be created here
// before it runs; Form_OnDestroy is the counterpart.
void TListado_Fichero_TablasJunquillos_Form::Form_OnCreate() { Listados::Parametros_Crea(FParametrosTablas); }

void TListado_Fichero_TablasJunquillos_Form::Form_OnDestroy() { Listados::Parametros_Libera(FParametrosTablas); }

// Returns false for an unknown kind and otherwise what running the report returns. The steps
// depend on each other: fill, sort, title, layout, run.
bool TListado_Fichero_TablasJunquillos_Form::Listar()
{
    using namespace Listado_Fichero_TablasJunquillos;
    using DiarioPresupuestos_Impreso::PonTexto;
    TListado_Fichero_TablasJunquillos_Parametros& p = FParametrosTablas;
    const int listado = p.Listado;
    if (listado != ltNormal && listado != ltComponentes)
        return false;
    // Scope objects, destroyed in reverse order on every way out, a thrown error included. cierre
    // is declared first and so goes last, after the report has finished reading both sets.
    Listados::TCierraDatos cierre(TablaTmp, &TablaTmpLin);
    Listados::TEspera espera;
    // One object serves all the records and is loaded again for each, so a load must not leave
    // items of the previous table behind.
    TDatos_TablaJunquillos tabla;
    GeneralTable::ClientDataset_Initialize(&TablaTmp, kDefiniciones);
    const bool componentes = listado == ltComponentes;
    if (componentes)
        GeneralTable::ClientDataset_Initialize(&TablaTmpLin, kDefinicionesLineas);
    // Has to come before the next statement, which dereferences Data.
    General::RaiseParamErrorIf(!::Data, QStringLiteral("TListado_Fichero_TablasJunquillos_Form.Listar"),
                               QStringLiteral("Data=nil"));
    db::TApolloTable* aux = ::Data->Tabjunqu.TablaAux();
    // The filter is used twice: to choose the pass over the COD key, and again on each record,
    // since the pass alone is not relied on to leave out every refused code. A return inside the
    // lambda skips one record and not the whole walk.
    FLeidos = Listados::Recorre(aux, Listados::PasadaDe(QStringLiteral("COD"), p.FilTabla.get()), &espera, [&] {
        // The trailing blanks go before the filter sees the code, and the same trimmed value is
        // written to both sets, so a table and its rows match on CODIGO.
        const QString codigo = General::Str_TrimRight(aux->FieldByName(QStringLiteral("CODIGO"))->AsString());
        if (!p.FilTabla->ValorOk(codigo))
            return;
        TablaTmp.Append();
        PonTexto(TablaTmp, QStringLiteral("CODIGO"), codigo);
        PonTexto(TablaTmp, QStringLiteral("NOMBRE"),
                 General::Str_TrimRight(aux->FieldByName(QStringLiteral("NOMBRE"))->AsString()));
        TablaTmp.Post();
        // The plain list needs no blob, and TablaTmpLin has not been initialised for it, so
        // nothing below may run in that case.
        if (!componentes)
            return;
        // A blob that cannot be read leaves the table without rows.
        tabla.LoadFrom_BlobField(aux->FieldByName(QStringLiteral("DATOS")));
        for (const TDatos_TablaJunquillos_Item& i : tabla.Items) {
            db::TClientDataSet& l = TablaTmpLin;
            l.Append();
            PonTexto(l, QStringLiteral("CODIGO"), codigo);
            l.FieldByName(QStringLiteral("TIPOJUNQU"))->SetAsInteger(i.TipoJunquillo);
            PonTexto(l, QStringLiteral("TIPOJUNQU_"), Datos::DatosEstructura_JunquillosExt_Texto(i.TipoJunquillo, 0));
            l.FieldByName(QStringLiteral("TIPOSELLA"))->SetAsInteger(i.TipoSellado);
            PonTexto(l, QStringLiteral("TIPOSELLA_"), Datos::DatosEstructura_Sellado_Texto(i.TipoSellado, 1));
            l.FieldByName(QStringLiteral("ESPESOR"))->SetAsInteger(i.Espesor);
            // The grouped text is what the report prints in the thickness column; the plain
            // integer stays beside it in ESPESOR.
            PonTexto(l, QStringLiteral("ESPESOR_"), General::Int_ToStrGrouped(i.Espesor));
            PonTexto(l, QStringLiteral("JUNQUILLOS"), JunquillosTexto(i.Junquillo1, i.Junquillo2, i.TipoJunquillo));
            PonTexto(l, QStringLiteral("JUNTAINTER"), i.JuntaInterna);
            PonTexto(l, QStringLiteral("ESQUINERO"), i.Esquinero);
            l.Post();
        }
    });
    // Sorting comes after the filling, and the component rows stay tied to their table through
    // CODIGO whichever order is chosen. Null pointers stand for what is not wanted: the lines in
    // the plain list, and the row copies when FGuardarFilas is off.
    Listados::Ordena(TablaTmp, p.Orden == 1 ? QStringLiteral("NOMBRE") : QStringLiteral("CODIGO"),
                     componentes ? &TablaTmpLin : nullptr, QStringLiteral("CODIGO"), &TablaTmp_DS,
                     FGuardarFilas ? &FFilas : nullptr, FGuardarFilas ? &FFilasLineas : nullptr);
    // Closed by hand because the object would otherwise last until Listar returns, that is,
    // through the whole run of the report.
    espera.Cierra();

    // The title starts afresh on each run, so the order and filter texts added below do not pile
    // up from one listing to the next.
    FTitulo = Listados::Titulo_Empresa();
    Listados::Titulo_AddOrden(FTitulo, kOrdenes.value(p.Orden), true);
    Listados::Titulo_AddFiltro(FTitulo, p.FilTabla.get(),
                               {"Solo tablas", "a la", "De la tabla", "Hasta la tabla", "Desde la tabla"});
    disenya(listado);
    // This choice must agree with the one in disenya, or the report run would be one without a
    // layout.
    report::TReport& informe = componentes ? ReportElementos : ReportNormal;
    Listados::PonVariables(informe, FTitulo, p.FR.Color);
    Listados::PonClic(informe);
    return GlobalFastReport::FR_Ejecutar(informe, p.FR, QStringLiteral("Listado - fichero de tablas de junquillos"),
                                         true);
}

void TListado_Fichero_TablasJunquillos_Form::disenya(int Listado)
{
    using namespace Listado_Fichero_TablasJunquillos;
    using Listados::TColumna;
    // The kind is used directly as an index, which holds because Listar lets just two values
    // through. The mark prevents a second pass from adding the bands again to a report that is
    // kept between runs.
    if (FDisenyado[size_t(Listado)])
        return;
    FDisenyado[size_t(Listado)] = true;
    report::TReport& r = Listado == ltComponentes ? ReportElementos : ReportNormal;
    r.AddDataSet(TablaTmp, QStringLiteral("TablaTmp_FR"));
    r.AddDataSet(TablaTmpLin, QStringLiteral("TablaTmpLin_FR"));
    const std::vector<TColumna> cols = {{QStringLiteral("Código"), QStringLiteral("CODIGO"), 1},
                                        {QStringLiteral("Nombre"), QStringLiteral("NOMBRE"), 4}};
    report::TBand& columnas = Listados::Plantilla_Cabecera(r, QStringLiteral("Listado del fichero de tablas de junquillos"), false);
    Listados::Plantilla_Columnas(r, columnas, cols, false);
    // The captions and the lines take the same column list, which keeps each value under its
    // heading.
    report::TDataBand& tablas = Listados::Plantilla_Lineas(r, TablaTmp, cols, false);
    Listados::Plantilla_Pie(r, false, QStringLiteral("Total tablas:"));
    // The plain layout is complete here, footer included; the other kind hangs its extra bands
    // from the tablas band just made.
    if (Listado != ltComponentes)
        return;
    // A table with no components, or whose blob could not be read, still prints its own line.
    tablas.SetPrintIfDetailEmpty(true);
    // Relies on the template naming each memo after its field: the cast is unchecked and a missing
    // view would be dereferenced.
    for (const char* c : {"CODIGO", "NOMBRE"})
        static_cast<report::TMemo*>(tablas.FindView(QLatin1String(c)))->SetBold(true);
    // The table's rows under it, indented, with their captions.
    constexpr double kSangria = 30;
    const std::vector<TColumna> lineas = {{QStringLiteral("Tipo junquillo"), QStringLiteral("TIPOJUNQU_"), 2.4},
                                          {QStringLiteral("G"), QStringLiteral("TIPOSELLA_"), 0.3},
                                          {QStringLiteral("Vid"), QStringLiteral("ESPESOR_"), 0.5, report::haRight},
                                          {QStringLiteral("Junquillos"), QStringLiteral("JUNQUILLOS"), 2.4},
                                          {QStringLiteral("Junta interna"), QStringLiteral("JUNTAINTER"), 1.3},
                                          {QStringLiteral("Esquinero"), QStringLiteral("ESQUINERO"), 1.3}};
    // The indent comes off the width as well, so the columns end at the right margin instead of
    // running 30 past it.
    const double ancho = Listados::AnchoUtil(r) - kSangria;
    report::TDataBand& detalle = tablas.Detail(TablaTmpLin, QStringLiteral("BandaElementos")).SetHeight(14);
    report::TBand& cabecera = detalle.Header(QStringLiteral("BandaElementosCabecera")).SetHeight(15);
    double total = 0;
    for (const TColumna& c : lineas)
        total += c.Ancho;
    double x = kSangria;
    for (const TColumna& c : lineas) {
        // The shares add up to 8.2. With 718 available, ancho is 688 and the first column gets 2.4
        // * 688 / 8.2, about 201, so the second starts near 231.
        const double w = ancho * c.Ancho / total;
        // The prefix keeps the name of the caption apart from that of the value memo, which is the
        // bare field name. Captions and values share x and w, so they stay aligned.
        cabecera.Memo(QStringLiteral("CapLin_") + c.Campo, x, 0, w, 14, c.Caption)
            .SetFontSize(8)
            .SetBold(true)
            .SetHAlign(c.Alineacion)
            .SetAllowExpressions(false)
            .SetFrame(report::fsBottom, Qt::gray);
        // This band does not stretch, so wrapping is off and a long text stays on its single line.
        detalle.Memo(c.Campo, x, 0, w, 14, u'[' + c.Campo + u']').SetFontSize(8).SetHAlign(c.Alineacion).SetWordWrap(false);
        x += w;
    }
    detalle.Footer(QStringLiteral("BandaElementosPie")).SetHeight(6).Line(QStringLiteral("RayaElementos"), kSangria, 3, ancho, 0);
}

} // namespace talvex
