/*
 * Lists the accessories file in one of several kinds, from the options window to the finished
 * report. The window's choices reach the builder through a parameters object; the builder reads
 * the accessory table, keeps the rows that pass the filters and copies them into a temporary
 * master dataset, with a detail dataset for the finishes kind. It then sorts and links them, draws
 * the layout the first time that kind is asked for, and runs the report. The kind's number ties
 * the parts together: it selects the dataset columns, the report object, the layout and whether
 * the finish filter applies. Printing finish costs requires right 7.
 */
#include "listings/catalogo/Listado_Fichero_Accesorios.h"

#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyComboBox.h"
#include "foundation/enums/Enums_Accessories.h"
#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Routines.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/tablas/GeneralTable_Fields.h"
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
#include "store/Global_Permisos.h"

#include <QLabel>
#include <QLineEdit>

namespace talvex {

namespace Listado_Fichero_Accesorios {

using P = TListado_Fichero_Accesorios_Parametros;

// The position of a text is the kind's number, since the combo's index is compared directly with
// laAcabados. Reordering the texts without the constants would show the finish filter, and lock
// the cost item, on the wrong kind.
const QStringList kListadosTextos = {QStringLiteral("Normal"), QStringLiteral("Solo códigos"),
                                     QStringLiteral("Datos gráficos"), QStringLiteral("Datos técnicos"),
                                     QStringLiteral("Acabados")};
// Position 1 sorts by name in Listar; any other value sorts by code.
const QStringList kOrdenes = {QStringLiteral("Código"), QStringLiteral("Nombre")};
// The positions here and in kCodigoNuevo are the filter values that segun and Titulo test: 0 no
// filter, 1 with, 2 without.
const QStringList kOfertas = {QStringLiteral("<Todos>"), QStringLiteral("Con otro en oferta"),
                              QStringLiteral("Sin otro en oferta")};
const QStringList kCodigoNuevo = {QStringLiteral("<Todos>"), QStringLiteral("Con código nuevo"),
                                  QStringLiteral("Sin código nuevo")};

namespace {

// A filter that was not created accepts any value.
bool acepta(const std::unique_ptr<TFiltros_String>& f, const QString& valor) { return !f || f->ValorOk(valor); }
// Zero means no filter, so rows whose own value is 0 cannot be asked for separately.
bool en(std::uint8_t filtro, int valor) { return filtro == 0 || filtro == valor; }
// 0 all, 1 only when the text is not blank, 2 only when it is.
bool segun(std::int32_t filtro, const QString& texto)
{
    // The text is trimmed first, so a field holding just spaces counts as blank. A filter value
    // outside 0 to 2 matches nothing.
    const bool hay = !General::Str_Trim(texto).isEmpty();
    return filtro == 0 || (filtro == 1 && hay) || (filtro == 2 && !hay);
}

} // namespace

bool PasaFiltros(const P& p, const TFilaAccesorio& f)
{
    // A row must satisfy all the conditions at once. With FilTipo 2 and FilOferta 1, an accessory
    // of type 2 passes if its offer code has text and fails if it is blank. The finish filter is
    // missing here because it applies to finish rows, which Listar tests one by one.
    return acepta(p.FilAccesorio, f.Codigo) && acepta(p.FilProveedor, f.Proveedor) &&
           acepta(p.FilReagrupamiento, f.Reagrupamiento) && en(p.FilTipo, f.Tipo) && en(p.FilEstado, f.Estado) &&
           en(p.FilUnidad, f.Unidad) && segun(p.FilOferta, f.OfertaCodigo) && segun(p.FilCodigoNuevo, f.CodigoNuevo);
}

bool MuestraAcabado(int Listado) { return Listado == laAcabados; }

QStringList Definiciones(int Listado)
{
    // CODIGO, NOMBRE and ESTADOI appear in every kind, even where the name is not printed: Listar
    // writes them without checking, the sort may use NOMBRE, and the row colour comes from
    // ESTADOI. The other columns are filled just where they exist, so a new one needs its
    // definition here and a matching write in Listar. An unknown kind gives no columns.
    switch (Listado) {
    case laNormal:
        return {"CODIGO    ; String ; 13", "NOMBRE    ; String ; 50", "CODIGONUE ; String ; 13",
                "CODIGONUEI; String ; 13", "ESTADO    ; String ;  3", "ESTADOI   ; Integer    "};
    case laSoloCodigos:
    case laAcabados: return {"CODIGO    ; String ; 13", "NOMBRE    ; String ; 50", "ESTADOI   ; Integer    "};
    case laDatosGraficos:
        return {"CODIGO    ; String ; 13", "NOMBRE    ; String ; 50", "IMG       ; Blob       ",
                "ESTADOI   ; Integer    "};
    case laDatosTecnicos:
        return {"CODIGO    ; String ; 13", "NOMBRE    ; String ; 50", "PROVEEDOR ; String ; 30",
                "TIPO      ; String ; 20", "REAGRUPAMI; String ;  4", "UNIDAD    ; String ; 10",
                "ESTADOI   ; Integer    "};
    default: return {};
    }
}

QStringList DefinicionesDetalle()
{
    // CODIGO repeats the accessory's code on each finish row so that Ordena can link it to the
    // master. The cost is stored as text, already formatted by CosteTexto, so the report prints it
    // as it is.
    return {"CODIGO    ; String ; 13", "ACABADO   ; String ; 13", "COSTE     ; String ; 13", "HAYDTO    ; String ;  1"};
}

QString CosteTexto(double Coste) { return General::Float_ToStrFixedBlank(0, 3, Coste); }

// The exception is what gets marked: true leaves the column empty and false prints "N".
QString HayDtoTexto(bool HayDto) { return HayDto ? QString() : QStringLiteral("N"); }

QString Titulo(const P& p)
{
    // Filters left at "all" add no line for type, state, unit, offer or new code, so the heading
    // names just what narrows the list.
    QString t = Listados::Titulo_Empresa();
    Listados::Titulo_AddOrden(t, kOrdenes.value(p.Orden), true);
    Listados::Titulo_AddFiltro(t, p.FilAccesorio.get(),
                               {"Solo accesorios", "al", "Del accesorio", "Hasta el accesorio", "Desde el accesorio"});
    Listados::Titulo_AddFiltro(t, p.FilProveedor.get(), Listados::kPalabrasProveedores);
    Listados::Titulo_AddFiltro(t, p.FilReagrupamiento.get(), Listados::kPalabrasReagrupamientos);
    // The finish filter is named for the finishes kind alone, the one where Listar applies it; in
    // the others it may hold a value that has no effect on the rows.
    if (p.Listado == laAcabados)
        Listados::Titulo_AddFiltro(t, p.FilAcabado.get(), Listados::kPalabrasAcabados);
    using namespace Datos;
    // The stored number is turned into its enumerator before asking for its text; zero is skipped
    // because it stands for no filter.
    if (p.FilTipo)
        Listados::Titulo_AddLinea(t, QStringLiteral("Solo los de tipo ") +
                                         DatosAccesorio_Tipo_Texto(DatosAccesorio_Tipo_DeInteger(p.FilTipo), 0));
    if (p.FilEstado)
        Listados::Titulo_AddLinea(t, QStringLiteral("Solo los en estado ") +
                                         DatosArticulo_Estado_Texto(DatosArticulo_Estado_DeInteger(p.FilEstado), 0));
    if (p.FilUnidad)
        Listados::Titulo_AddLinea(t, QStringLiteral("Solo los de unidad de medida ") +
                                         DatosAccesorio_Unidad_Texto(DatosAccesorio_Unidad_DeInteger(p.FilUnidad), 0));
    if (p.FilOferta == 1)
        Listados::Titulo_AddLinea(t, QStringLiteral("Solo los que tienen otro equivalente en oferta"));
    else if (p.FilOferta == 2)
        Listados::Titulo_AddLinea(t, QStringLiteral("Solo los que no tienen otro equivalente en oferta"));
    if (p.FilCodigoNuevo == 1)
        Listados::Titulo_AddLinea(t, QStringLiteral("Solo los que tienen código nuevo"));
    else if (p.FilCodigoNuevo == 2)
        Listados::Titulo_AddLinea(t, QStringLiteral("Solo los que no tienen código nuevo"));
    return t;
}

// The saved options are picked by the parameters' type.
Listados::TGuardado& Guardado() { return Listados::Guardado<TListado_Fichero_Accesorios_Parametros>(); }

bool Abrir()
{
    // If the global data module does not exist, a null table is passed on, which TablaAbierta
    // reports as not open, so no window appears and nothing is dereferenced.
    return Listados::AbrirListado<TListado_Fichero_Accesorios_Form>(::Data ? &::Data->Accesori : nullptr, 179);
}

} // namespace Listado_Fichero_Accesorios

void TListado_Fichero_Accesorios_Parametros::Campos(Listados::TCampos& C)
{
    // With "Ed" in front, each name is that of a control made in the constructor, as with
    // "FilTipo" and "EdFilTipo". Keep both in step when renaming, and also the lookups in
    // LlenaCombos and MuestraFiltros. Orden and FR, which Listar reads too, are not registered
    // here.
    C.Entero("Listado", Listado)
        .Filtro("FilAccesorio", FilAccesorio, 13)
        .Filtro("FilProveedor", FilProveedor, 9)
        .Filtro("FilReagrupamiento", FilReagrupamiento, 4)
        .Filtro("FilAcabado", FilAcabado, 4)
        .Byte("FilTipo", FilTipo)
        .Byte("FilEstado", FilEstado)
        .Byte("FilUnidad", FilUnidad)
        .Entero("FilOferta", FilOferta, 0)
        .Entero("FilCodigoNuevo", FilCodigoNuevo, 0);
}

// --- The options window -------------------------------------------------------------------------

TListado_Fichero_Accesorios_Form::TListado_Fichero_Accesorios_Form(QWidget* parent) : TListado_Form(parent)
{
    using namespace Listado_Fichero_Accesorios;
    setObjectName(QStringLiteral("Listado_Fichero_Accesorios_Form"));
    FCaption = QStringLiteral("Listado del fichero de accesorios");
    FOrdenes = kOrdenes;
    FListados = kListadosTextos;
    auto* listado = AddCombo(QStringLiteral("EdListado"), QStringLiteral("Listado"));
    // Qt emits activated for a choice by the user, not for an index set by code. That is why
    // AlMostrar calls MuestraFiltros as well; otherwise the window could open with the finish
    // filter in the wrong state.
    connect(listado, &QComboBox::activated, this, [this] { MuestraFiltros(); });
    const QString hint = QString::fromUtf8(Listados::kHintFiltro);
    AddFiltro(QStringLiteral("EdFilAccesorio"), QStringLiteral("Accesorio"), hint, &Global::Accesori_Selecciona);
    AddFiltro(QStringLiteral("EdFilProveedor"), QStringLiteral("Proveedores"), hint, &Global::Proveedo_Selecciona);
    AddFiltro(QStringLiteral("EdFilReagrupamiento"), QStringLiteral("Reagrupamientos"), hint,
              &Global::Reagrupa_Selecciona);
    AddFiltro(QStringLiteral("EdFilAcabado"), QStringLiteral("Acabado"), hint, &Global::Acabados_Selecciona);
    AddCombo(QStringLiteral("EdFilTipo"), QStringLiteral("Tipo"));
    AddCombo(QStringLiteral("EdFilEstado"), QStringLiteral("Estado"));
    AddCombo(QStringLiteral("EdFilUnidad"), QStringLiteral("Unidad"));
    AddCombo(QStringLiteral("EdFilOferta"), QStringLiteral("Con otro oferta"));
    AddCombo(QStringLiteral("EdFilCodigoNuevo"), QStringLiteral("Nuevo código"));
    FGuardado = &Listado_Fichero_Accesorios::Guardado();
    // The base form works on this window's own parameters through the pointer, so the values it
    // handles are the ones Listar reads.
    FParametros = &FParametrosAccesorios;
    FLeeFiltrosOcultos = true;
}

TListado_Fichero_Accesorios_Form::~TListado_Fichero_Accesorios_Form() = default;

// The parameters have to be created before Listar runs and released after it, since the finishes
// kind uses FilAcabado without a null test.
void TListado_Fichero_Accesorios_Form::Form_OnCreate() { Listados::Parametros_Crea(FParametrosAccesorios); }

void TListado_Fichero_Accesorios_Form::Form_OnDestroy() { Listados::Parametros_Libera(FParametrosAccesorios); }

void TListado_Fichero_Accesorios_Form::LlenaCombos()
{
    using namespace Listado_Fichero_Accesorios;
    // The kind combo is not filled here; its cost item is just enabled or disabled. In the filter
    // combos the first entry must remain "all", because PasaFiltros and Titulo take 0 as no
    // filter.
    Listados::OfreceSoloConPermiso7(findChild<TMyComboBox*>(QStringLiteral("EdListado")),
                                    [](int i) { return i == laAcabados; });
    Datos::DatosAccesorio_Tipo_LlenaCombo(findChild<TMyComboBox*>(QStringLiteral("EdFilTipo")), true);
    Datos::DatosArticulo_Estado_LlenaCombo(findChild<TMyComboBox*>(QStringLiteral("EdFilEstado")), true);
    Datos::DatosAccesorio_Unidad_LlenaCombo(findChild<TMyComboBox*>(QStringLiteral("EdFilUnidad")), true);
    Datos::Combo_LlenaDeTextos(findChild<TMyComboBox*>(QStringLiteral("EdFilOferta")), kOfertas);
    Datos::Combo_LlenaDeTextos(findChild<TMyComboBox*>(QStringLiteral("EdFilCodigoNuevo")), kCodigoNuevo);
}

void TListado_Fichero_Accesorios_Form::AlMostrar() { MuestraFiltros(); }

void TListado_Fichero_Accesorios_Form::MuestraFiltros()
{
    // The edit, its label and its button change together. Two naming styles are in use: the edit
    // and the button are found by the parameter's name, the label by the control's name with "Ed".
    const bool visible =
        Listado_Fichero_Accesorios::MuestraAcabado(findChild<TMyComboBox*>(QStringLiteral("EdListado"))->currentIndex());
    FiltroEdit(QStringLiteral("FilAcabado"))->setVisible(visible);
    Etiqueta(QStringLiteral("EdFilAcabado"))->setVisible(visible);
    FiltroBoton(QStringLiteral("FilAcabado"))->setVisible(visible);
}

report::TReport* TListado_Fichero_Accesorios_Form::Informe(int Listado)
{
    using namespace Listado_Fichero_Accesorios;
    // Each kind has a report of its own, so a layout drawn once can be kept while another kind is
    // printed. The null for an unknown number doubles as the validity test in Listar and disenya.
    switch (Listado) {
    case laNormal: return &ReportNormal;
    case laSoloCodigos: return &ReportSoloCodigos;
    case laDatosGraficos: return &ReportDatosGraficos;
    case laDatosTecnicos: return &ReportDatosTecnicos;
    case laAcabados: return &ReportAcabados;
    default: return nullptr;
    }
}

// --- The builder ------------------------------------------------------------------------------------

bool TListado_Fichero_Accesorios_Form::Listar()
{
    using namespace Listado_Fichero_Accesorios;
    using DiarioPresupuestos_Impreso::PonTexto;
    TListado_Fichero_Accesorios_Parametros& p = FParametrosAccesorios;
    const int listado = p.Listado;
    report::TReport* informe = Informe(listado);
    // Right 7 is checked again although the combo disables the item, because the kind arrives here
    // through the parameters. The test comes before any dataset is touched.
    if (!informe || (listado == laAcabados && !Global::Permiso(7)))
        return false;
    // Declared ahead of the work so that both datasets are closed on every way out from here,
    // exceptions included. The report runs in the return statement, before this object is
    // destroyed, so it still finds them open.
    Listados::TCierraDatos cierre(TablaTmpMaster, &TablaTmpDetail);
    Listados::TEspera espera;
    db::TClientDataSet& m = TablaTmpMaster;
    db::TClientDataSet& d = TablaTmpDetail;
    // The columns depend on the kind, so the master is set up again on each run. The detail is set
    // up just for the finishes, the one kind that appends to it.
    GeneralTable::ClientDataset_Initialize(&m, Definiciones(listado));
    if (listado == laAcabados)
        GeneralTable::ClientDataset_Initialize(&d, DefinicionesDetalle());
    General::RaiseParamErrorIf(!::Data, QStringLiteral("TListado_Fichero_Accesorios_Form.Listar"),
                               QStringLiteral("Data=nil"));
    db::TApolloTable* aux = ::Data->Accesori.TablaAux();
    db::TApolloTable* acabados = ::Data->Accesor2.TablaAux();
    // Trailing blanks are cut so that filters compare bare codes; the padding is put back further
    // down where a key range needs it.
    const auto campo = [](db::TApolloTable* t, const char* nombre) {
        return General::Str_TrimRight(t->FieldByName(QLatin1String(nombre))->AsString());
    };
    // The accessory filter narrows the range that is read, and PasaFiltros still decides on each
    // record. A return inside the lambda skips one record, not the whole pass.
    FLeidos = Listados::Recorre(aux, Listados::PasadaDe(QStringLiteral("COD"), p.FilAccesorio.get()), &espera, [&] {
        TFilaAccesorio f;
        f.Codigo = campo(aux, "CODIGO");
        f.Proveedor = campo(aux, "PROVEEDOR");
        f.Reagrupamiento = campo(aux, "REAGRUPAMI");
        f.CodigoNuevo = campo(aux, "CODIGONUE");
        f.OfertaCodigo = campo(aux, "OFERTPACOD");
        // Type, state and unit go through their enumerations, with 0 as the default handed to the
        // field reader, so the filters compare enumerator values rather than raw field contents.
        f.Tipo = Datos::DatosAccesorio_Tipo_DeInteger(GeneralTable::TablaCampo_GetAsInteger(aux, QStringLiteral("TIPO"), 0));
        f.Estado =
            Datos::DatosArticulo_Estado_DeInteger(GeneralTable::TablaCampo_GetAsInteger(aux, QStringLiteral("ESTADO"), 0));
        f.Unidad =
            Datos::DatosAccesorio_Unidad_DeInteger(GeneralTable::TablaCampo_GetAsInteger(aux, QStringLiteral("UNIDAD"), 0));
        if (!PasaFiltros(p, f))
            return;
        // Writes the accessory's row from the record aux stands on. It is a lambda so that the
        // finishes kind can delay it until a finish is accepted; aux has not moved by then, since
        // the inner pass walks the other table.
        const auto master = [&] {
            m.Append();
            PonTexto(m, QStringLiteral("CODIGO"), f.Codigo);
            PonTexto(m, QStringLiteral("NOMBRE"), campo(aux, "NOMBRE"));
            m.FieldByName(QStringLiteral("ESTADOI"))->SetAsInteger(f.Estado);
            // The value comes as a function so that it is worked out just when this kind has the
            // column. The supplier's name, for instance, is looked up for the technical list and
            // not for the others.
            const auto pon = [&m](const char* nombre, const std::function<QString()>& valor) {
                if (m.FindField(QLatin1String(nombre)))
                    PonTexto(m, QLatin1String(nombre), valor());
            };
            pon("CODIGONUE", [&] { return f.CodigoNuevo; });
            pon("CODIGONUEI", [&] { return campo(aux, "CODIGONUEI"); });
            pon("ESTADO", [&] { return Datos::DatosArticulo_Estado_Texto(Datos::TDatosArticulo_Estado(f.Estado), 3); });
            pon("PROVEEDOR", [&] {
                QString nombre;
                Global::Proveedo_Nombre(f.Proveedor, nombre);
                return nombre;
            });
            pon("TIPO", [&] { return Datos::DatosAccesorio_Tipo_Texto(Datos::TDatosAccesorio_Tipo(f.Tipo), 15); });
            pon("REAGRUPAMI", [&] { return f.Reagrupamiento; });
            pon("UNIDAD", [&] { return Datos::DatosAccesorio_Unidad_Texto(Datos::TDatosAccesorio_Unidad(f.Unidad), 6); });
            // The picture is copied for the graphic kind alone, the one whose definition has an
            // IMG column.
            if (db::TField* img = m.FindField(QStringLiteral("IMG")))
                GeneralTable::TablaCampo_CopiaBlob(aux->FieldByName(QStringLiteral("IMG")), img);
            m.Post();
        };
        // The kinds without finishes take one row per accepted accessory and stop here.
        if (listado != laAcabados) {
            master();
            return;
        }
        // Its finishes; the accessory's row before the first one accepted.
        Listados::TPasada pasada{QStringLiteral("COD"), General::Str_PadRight(f.Codigo, 13),
                                 General::Str_PadRight(f.Codigo, 13)};
        // Both ends start as the code padded to 13 characters, so "A12" is followed by ten blanks,
        // and the finish filter then works on both ends. Without the padding, whatever follows the
        // code would not start at its place in the key.
        p.FilAcabado->AddEnApolloScopes(pasada.Desde, pasada.Hasta);
        bool primero = true;
        Listados::Recorre(acabados, pasada, nullptr, [&] {
            const QString acabado = campo(acabados, "ACABADO");
            // The range only limits what is read; the filter itself has the last word on each
            // finish.
            if (!p.FilAcabado->ValorOk(acabado))
                return;
            // If an accessory has finishes B, C and D and the filter takes C and D, its row is
            // written at C and two detail rows follow. If none is accepted no master row is
            // written, so the list shows no accessory without finishes.
            if (primero)
                master();
            primero = false;
            d.Append();
            PonTexto(d, QStringLiteral("CODIGO"), f.Codigo);
            PonTexto(d, QStringLiteral("ACABADO"), acabado);
            PonTexto(d, QStringLiteral("COSTE"),
                     CosteTexto(GeneralTable::TablaCampo_GetAsFloat(acabados, QStringLiteral("COSTE"), 0)));
            PonTexto(d, QStringLiteral("HAYDTO"),
                     HayDtoTexto(GeneralTable::TablaCampo_GetAsBoolean(acabados, QStringLiteral("HAYDTO"), false)));
            d.Post();
        });
    });
    // Sorting happens after the pass, so the reading order does not matter. The detail is handed
    // over just for the finishes kind, and the row lists are filled when FGuardarFilas asks for
    // them.
    Listados::Ordena(m, p.Orden == 1 ? QStringLiteral("NOMBRE") : QStringLiteral("CODIGO"),
                     listado == laAcabados ? &d : nullptr, QStringLiteral("CODIGO;ACABADO"), &TablaTmpMaster_DS,
                     FGuardarFilas ? &FFilasMaster : nullptr, FGuardarFilas ? &FFilasDetalle : nullptr);
    // Closed by hand because the object itself lives until Listar returns, which is after the
    // report has run.
    espera.Cierra();

    // The title, variables and functions are renewed on every run, as they depend on the current
    // filters or must not pile up, while disenya does its work once per kind. ClearFunctions comes
    // before the registrations; after them it would remove them.
    FTitulo = Titulo(p);
    disenya(listado);
    Listados::PonVariables(*informe, FTitulo, p.FR.Color);
    informe->ClearFunctions();
    Listados::PonFuncionesEstado(*informe);
    Listados::PonClic(*informe);
    return GlobalFastReport::FR_Ejecutar(*informe, p.FR, QStringLiteral("Listado - fichero de accesorios"), true);
}

void TListado_Fichero_Accesorios_Form::disenya(int Listado)
{
    using namespace Listado_Fichero_Accesorios;
    using Listados::TColumna;
    report::TReport* informe = Informe(Listado);
    // Drawing a second time would add the bands again to a report that already has them. Informe
    // is asked first, so by the time FDisenyado is indexed the number is known to be one of the
    // five kinds.
    if (!informe || FDisenyado[size_t(Listado)])
        return;
    FDisenyado[size_t(Listado)] = true;
    report::TReport& r = *informe;
    // The layout stays tied to these two dataset objects; later runs change their columns and rows
    // but not the objects, so the report need not be drawn again.
    r.AddDataSet(TablaTmpMaster, QStringLiteral("TablaTmpMaster_FR"));
    r.AddDataSet(TablaTmpDetail, QStringLiteral("TablaTmpDetail_FR"));
    const QString titulo = QStringLiteral("Listado del fichero de accesorios");
    const QString estado = QStringLiteral("ESTADOI");
    switch (Listado) {
    case laNormal:
    case laDatosTecnicos: {
        // The fields named here must exist in Definiciones for the same kind, so a change to one
        // list needs the other checked.
        const std::vector<TColumna> cols =
            Listado == laNormal ? std::vector<TColumna>{{QStringLiteral("Código"), QStringLiteral("CODIGO"), 1.3},
                                                        {QStringLiteral("Nombre"), QStringLiteral("NOMBRE"), 4},
                                                        {QStringLiteral("Código nuevo"), QStringLiteral("CODIGONUE"), 1.3},
                                                        {QStringLiteral("Código nuevo izq."), QStringLiteral("CODIGONUEI"), 1.4},
                                                        {QStringLiteral("Est"), QStringLiteral("ESTADO"), 0.5}}
                                : std::vector<TColumna>{{QStringLiteral("Código"), QStringLiteral("CODIGO"), 1.3},
                                                        {QStringLiteral("Nombre"), QStringLiteral("NOMBRE"), 3.2},
                                                        {QStringLiteral("Proveedor"), QStringLiteral("PROVEEDOR"), 2},
                                                        {QStringLiteral("Tipo"), QStringLiteral("TIPO"), 1.3},
                                                        {QStringLiteral("Reagr."), QStringLiteral("REAGRUPAMI"), 0.6},
                                                        {QStringLiteral("Unidad"), QStringLiteral("UNIDAD"), 0.8}};
        Listados::Plantilla(r, TablaTmpMaster, {titulo, cols, false});
        // The band is looked up by name after Plantilla has built it, because ColoreaPorEstado
        // collects the memos present at that moment.
        Listados::ColoreaPorEstado(*r.FindBand(QStringLiteral("BandaLineas")), TablaTmpMaster, estado);
        break;
    }
    case laSoloCodigos:
        Listados::Informe_SoloCodigos(r, TablaTmpMaster, titulo, {QStringLiteral("Accesorio"), QStringLiteral("CODIGO")},
                                      estado);
        break;
    case laDatosGraficos: {
        double w = 0;
        report::TDataBand& tarjetas =
            Listados::Informe_Tarjetas(r, TablaTmpMaster, titulo, 6, 118, 72, QString(), QString(), w);
        // The text fits under the picture and inside the frame: the picture runs from 6 to 78, the
        // memo from 80 to 114 and the frame ends at 115. The width w was filled in by
        // Informe_Tarjetas, and the memo has to exist before the colouring call below.
        tarjetas.Memo(QStringLiteral("CODIGO"), 4, 80, w, 34, QStringLiteral("[CODIGO] - [NOMBRE]")).SetFontSize(7);
        Listados::ColoreaPorEstado(tarjetas, TablaTmpMaster, estado);
        break;
    }
    case laAcabados:
        // CODIGO goes first because Informe_Costes prints its first column in bold and on the
        // first finish of each accessory only. The numbers are shares of 233, so the code takes
        // about 43% of each of the three page columns.
        Listados::Informe_Costes(r, TablaTmpMaster, TablaTmpDetail, titulo, 3,
                                 {{QStringLiteral("Accesorio"), QStringLiteral("CODIGO"), 100},
                                  {QStringLiteral("Acab."), QStringLiteral("ACABADO"), 45},
                                  {QStringLiteral("Coste"), QStringLiteral("COSTE"), 70, report::haRight},
                                  {QStringLiteral("D"), QStringLiteral("HAYDTO"), 18, report::haCenter}},
                                 estado);
        break;
    default: break;
    }
}

} // namespace talvex
