/*
 * Produces nine master-file listings from one table of rows, where a row gives the source table,
 * its filters, the temporary dataset's fields, the printed columns and the texts. One form and one
 * parameter record serve them all, picking their row by the TSimple value. Listar walks the source
 * table, drops the records a filter rejects, copies the rest into TablaTmp, sorts it and builds
 * the report from the row's columns. Field names tie these steps together: llenaFila looks the
 * dataset's name up in the source table, and the columns and the sort use it again. The filters
 * have to be set up by Form_OnCreate before Listar reads them.
 */
#include "listings/masters/Listado_Fichero_Simples.h"

#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "platform/db/Field.h"
#include "printouts/frame/DiarioPresupuestos_Impreso.h"
#include "store/Data.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"

#include <QLineEdit>

namespace talvex::Listados {

// Parallel to kOrdenCamposSimples: p.Orden indexes both, so order 1 is titled "Nombre" and sorts
// on NOMBRE. A new order needs an entry at the same position in both lists.
const QStringList kOrdenesSimples = {QStringLiteral("Código"), QStringLiteral("Nombre")};
// Listar sorts any of the nine by these names, so CODIGO and NOMBRE have to stay in the
// Definiciones of every row.
const QStringList kOrdenCamposSimples = {QStringLiteral("CODIGO"), QStringLiteral("NOMBRE")};

namespace {

using report::haLeft;
using report::haRight;

const char* const kHintSimple = kHintFiltro;

// The two columns of most of them.
std::vector<TColumna> codigoYNombre()
{
    return {{QStringLiteral("Código"), QStringLiteral("CODIGO"), 1}, {QStringLiteral("Nombre"), QStringLiteral("NOMBRE"), 4}};
}

// The dataset definitions that go with those two columns; the arguments are the text sizes, padded
// to two characters. codigoYNombre(4, 50) gives "CODIGO    ; String ;  4" and "NOMBRE    ; String
// ; 50".
QStringList codigoYNombre(int Codigo, int Nombre)
{
    return {QStringLiteral("CODIGO    ; String ; %1").arg(Codigo, 2), QStringLiteral("NOMBRE    ; String ; %1").arg(Nombre, 2)};
}

// A lambda without captures, so it converts to the plain function pointer of
// TListadoSimple::Tabla. Data is read when the pointer is called, not when the table of rows is
// built, and a null Data gives a null table, which the callers test.
#define TABLA(N) []() -> GeneralApollo::TApolloTable2* { return ::Data ? &::Data->N : nullptr; }

// The rows stand in the order of TSimple, because ListadoSimple takes them by the enum's value:
// lsConceptos is 7 and finds the eighth row. Inserting or moving a row means doing the same in the
// enum.
const std::array<TListadoSimple, kSimples>& simples()
{
    // A row may have at most two filters, the size of the parameter record's Fil, and its first
    // one must test CODIGO, as it also bounds the pass. A column's field has to appear in the same
    // row's Definiciones. The operators' labour fields are declared as text so that a zero can
    // print as blank, while COSTEUNIT stays a Float and is formatted by its column.
    static const std::array<TListadoSimple, kSimples> k = {{
        {"Listado_Fichero_Series", TABLA(Series), 190, "Listado del fichero de series", "Listado - fichero de series",
         {{"FilSerie", 10, "Serie", &Global::Series_Selecciona,
           {"Solo serie", "a la", "De la serie", "Hasta la serie", "Desde la serie"}, "CODIGO"}},
         codigoYNombre(10, 50), codigoYNombre(), "TablaTmp", "ReportNormal", false, true, nullptr},
        {"Listado_Fichero_Subutilizaciones", TABLA(Subutili), 188, "Listado del fichero de subutilizaciones",
         "Listado - fichero de subutilizaciones",
         {{"FilSubutilizacion", 4, "Subutilización", &Global::Subutili_Selecciona,
           {"Solo subutilizaciones", "a la", "De la subutilización", "Hasta la subutilización",
            "Desde la subutilización"},
           "CODIGO"}},
         codigoYNombre(4, 50), codigoYNombre(), "TablaTmp", "ReportNormal", false, true, nullptr},
        {"Listado_Fichero_Reagrupamientos", TABLA(Reagrupa), 189, "Listado del fichero de reagrupamientos",
         "Listado - fichero de Reagrupamiento",
         {{"FilReagrupamiento", 4, "Reagrupamiento", &Global::Reagrupa_Selecciona,
           {"Solo reagrupamiento", "al", "Del reagrupamiento", "Hasta el reagrupamiento", "Desde el reagrupamiento"},
           "CODIGO"}},
         codigoYNombre(13, 50), codigoYNombre(), "TablaTmp", "ReportNormal", false, true, nullptr},
        {"Listado_Fichero_TiposIva", TABLA(Ivas), 193, "Listado del fichero de tipos de IVA",
         "Listado - fichero de tipos de IVA",
         {{"FilTipoIva", 4, "Tipo IVA", &Global::Ivas_Selecciona,
           {"Solo tipos de IVA", "al", "Del tipo de IVA", "Hasta el tipo de IVA", "Desde el tipo de IVA"}, "CODIGO"}},
         codigoYNombre(4, 50), codigoYNombre(), "TablaTmp", "ReportNormal", false, true, nullptr},
        {"Listado_Fichero_Usuarios", TABLA(Usuarios), 194, "Listado del fichero de usuarios",
         "Listado - fichero de usuarios",
         {{"FilUsuario", 8, "Usuario", &Global::Usuarios_Selecciona,
           {"Solo usuarios", "al", "Del usuario", "Hasta el usuario", "Desde el usuario"}, "CODIGO"}},
         codigoYNombre(8, 50), codigoYNombre(), "TablaTmp", "ReportNormal", false, true, nullptr},
        {"Listado_Fichero_Acabados", TABLA(Acabados), 191, "Listado del fichero de acabados",
         "Listado - fichero de acabados",
         {{"FilAcabado", 4, "Acabado", &Global::Acabados_Selecciona,
           {"Solo acabados", "al", "Del acabado", "Hasta el acabado", "Desde el acabado"}, "CODIGO"}},
         codigoYNombre(4, 40), codigoYNombre(), "Tmp", "Report", true, false, nullptr},
        {"Listado_Fichero_FormasPago", TABLA(Formaspa), 192, "Listado del fichero de formas de pago",
         "Listado - fichero de formas de pago",
         {{"FilFormaPago", 4, "Forma pago", &Global::Formaspa_Selecciona,
           {"Solo formas de pago", "a la", "De la forma pago", "Hasta la forma de pago", "Desde la forma de pago"},
           "CODIGO"}},
         codigoYNombre(4, 30), codigoYNombre(), "TablaTmp", "Report", true, true, nullptr},
        {"Listado_Fichero_Conceptos", TABLA(Concepto), 186, "Listado del fichero de conceptos",
         "Listado - fichero de conceptos",
         {{"FilConcepto", 4, "Concepto", &Global::Concepto_Selecciona,
           {"Solo conceptos", "al", "Del concepto", "Hasta el concepto", "Desde el concepto"}, "CODIGO"},
          {"FilReagrupamiento", 4, "Reagrupamiento", &Global::Reagrupa_Selecciona,
           {"Solo de los reagrupamientos", "a la", "Del reagrupamiento", "Hasta el reagrupamiento",
            "Desde el reagrupamiento"},
           "REAGRUPAMI"}},
         {"CODIGO    ; String ; 13", "NOMBRE    ; String ;250", "REAGRUPAMI; String ;  4", "COSTEUNIT ; Float      "},
         {{"Código", "CODIGO", 1},
          {"Nombre", "NOMBRE", 5},
          {"Reag.", "REAGRUPAMI", 0.6},
          {"Coste/ud", "COSTEUNIT", 1, haRight, "###,##0.000;-###,##0.000;#"}},
         "TablaTmp", "Report", true, true, "COSTEUNIT"},
        {"Listado_Fichero_Operarios", TABLA(Operario), 187, "Listado del fichero de operarios",
         "Listado - fichero de Operarios",
         {{"FilOperario", 4, "Operario", &Global::Operario_Selecciona,
           {"Solo operarios", "al", "Del operario", "Hasta el operario", "Desde el operario"}, "CODIGO"}},
         {"CODIGO    ; String ; 13", "NOMBRE    ; String ; 50", "MANOCELA  ; String ; 10", "MANOCCOL  ; String ; 10",
          "MANOCSEI  ; String ; 10", "MANOCSEE  ; String ; 10", "MANOCREC  ; String ; 10", "MANOCOTR  ; String ; 10"},
         {{"Código", "CODIGO", 0.8},
          {"Nombre", "NOMBRE", 3},
          {"Elab.", "MANOCELA", 0.9, haRight},
          {"Coloc.", "MANOCCOL", 0.9, haRight},
          {"Sell.in.", "MANOCSEI", 0.9, haRight},
          {"Sell.ex.", "MANOCSEE", 0.9, haRight},
          {"Recerc.", "MANOCREC", 0.9, haRight},
          {"Otros", "MANOCOTR", 0.9, haRight}},
         "TablaTmp", "ReportNormal", false, true, nullptr},
    }};
    return k;
}

#undef TABLA

// A row from the twin's record: each dataset field from the table's field of
// the same name; a number into a text field written with three decimals and
// thousands separators, empty for zero (the operators' labour costs).
void llenaFila(db::TDataSet* tabla, db::TClientDataSet& datos, const QString& sinLeer)
{
    // The loop runs over the dataset's fields, so table fields that the listing does not define
    // are ignored. The reverse does not hold: t is used without a test, so a name in Definiciones
    // must exist in the table too.
    for (int i = 0; i < datos.FieldCount(); ++i) {
        db::TField* d = datos.Fields(i);
        // The cost field stays unset in the new row when the user may not see it; Listar leaves
        // out its column as well.
        if (d->FieldName() == sinLeer)
            continue;
        db::TField* t = tabla->FieldByName(d->FieldName());
        // The destination's type is tested first: a Float field keeps the number, and its column
        // does the formatting. Only then does a numeric source going into a text field get written
        // out, 12.5 with three decimals and 0 as blank. Other values are copied as text without
        // their trailing spaces.
        if (d->DataType() == db::ftFloat)
            d->SetAsFloat(t->AsFloat());
        else if (t->DataType() == db::ftFloat || t->DataType() == db::ftInteger)
            DiarioPresupuestos_Impreso::PonTexto(datos, d->FieldName(), General::Float_ToStrFixedBlank(0, 3, t->AsFloat()));
        else
            DiarioPresupuestos_Impreso::PonTexto(datos, d->FieldName(), General::Str_TrimRight(t->AsString()));
    }
}

} // namespace

// at() checks the index, so a value outside the enum throws; a negative one turns into a huge
// size_t and throws as well.
const TListadoSimple& ListadoSimple(TSimple S) { return simples().at(size_t(S)); }

// --- The record ------------------------------------------------------------------------

TListado_Simple_Parametros::TListado_Simple_Parametros(int Simple) : FSimple(TSimple(Simple)) {}

// Fil[i] takes the name and length of the row's filter i. With lsConceptos, Fil[0] is FilConcepto
// and Fil[1] is FilReagrupamiento; with a single filter Fil[1] is not touched here, so loops over
// Fil must stop at Filtros.size().
void TListado_Simple_Parametros::Campos(TCampos& C)
{
    const TListadoSimple& d = ListadoSimple(FSimple);
    for (size_t i = 0; i < d.Filtros.size(); ++i)
        C.Filtro(d.Filtros[i].Nombre, Fil[i], d.Filtros[i].PadLen);
}

// The nine listings share one parameter type, so the index S is what tells their saved records
// apart.
TGuardado& GuardadoSimple(TSimple S) { return Guardado<TListado_Simple_Parametros, kSimples>(int(S)); }

// --- The form ----------------------------------------------------------------------------

TListado_Simple_Form::TListado_Simple_Form(TSimple Simple, QWidget* parent)
    : TListado_Form(parent), FSimple(Simple), FParametrosSimple(Simple),
      TablaTmp(QLatin1String(ListadoSimple(Simple).Dataset)), Report(QString::fromUtf8(ListadoSimple(Simple).Titulo))
{
    const TListadoSimple& d = ListadoSimple(Simple);
    setObjectName(QLatin1String(d.Unidad) + QStringLiteral("_Form"));
    FCaption = QString::fromUtf8(d.Titulo);
    FOrdenes = kOrdenesSimples;
    // The edits are added in the order of the row's filters, the same order as Fil. Their names
    // are the filter's name after "Ed", as in EdFilSerie.
    for (const TFiltroSimple& f : d.Filtros)
        AddFiltro(QStringLiteral("Ed") + QLatin1String(f.Nombre), QString::fromUtf8(f.Caption),
                  QString::fromUtf8(kHintSimple), f.Selecciona);
    // The base form works through these two pointers. The current parameters are a member, so they
    // last as long as the form does.
    FGuardado = &GuardadoSimple(Simple);
    FParametros = &FParametrosSimple;
}

TListado_Simple_Form::~TListado_Simple_Form() = default;

// Listar dereferences the filters in Fil without a test, so this has to come before it;
// Form_OnDestroy is its counterpart.
void TListado_Simple_Form::Form_OnCreate() { Parametros_Crea(FParametrosSimple); }

void TListado_Simple_Form::Form_OnDestroy() { Parametros_Libera(FParametrosSimple); }

bool TListado_Simple_Form::Listar()
{
    const TListadoSimple& d = ListadoSimple(FSimple);
    TListado_Simple_Parametros& p = FParametrosSimple;
    // Closes the dataset on every way out, including the exception for a missing table. It lives
    // until the function ends because the report still reads TablaTmp in the last statement.
    struct Cierre {
        db::TClientDataSet& T;
        ~Cierre() { T.Close(); }
    } cierre{TablaTmp};
    TEspera espera;
    // For a listing without a cost field the right is not asked and conCoste is false, which is
    // why the column loop below tests CampoCoste again.
    const bool conCoste = d.CampoCoste && Global::Permiso(7);
    const QString sinLeer = d.CampoCoste && !conCoste ? QLatin1String(d.CampoCoste) : QString();
    GeneralTable::ClientDataset_Initialize(&TablaTmp, d.Definiciones);
    GeneralApollo::TApolloTable2* tabla = d.Tabla();
    // Without Data there is no table to list, and this raises before TablaAux is called on a null
    // pointer.
    General::RaiseParamErrorIf(!tabla, QStringLiteral("TListado_Simple_Form.Listar"), QStringLiteral("Tabla=nil"));
    db::TApolloTable* aux = tabla->TablaAux();
    // Only the first filter narrows the range of the pass. The lambda tests all the row's filters
    // on the record, so the concepts' regrouping is decided here. Its return skips one record and
    // the pass goes on, so FLeidos can be higher than the number of rows listed.
    FLeidos = Recorre(aux, PasadaDe(QStringLiteral("COD"), p.Fil[0].get()), &espera, [&] {
        for (size_t i = 0; i < d.Filtros.size(); ++i)
            if (!p.Fil[i]->ValorOk(aux->FieldByName(QLatin1String(d.Filtros[i].Campo))->AsString()))
                return;
        TablaTmp.Append();
        llenaFila(aux, TablaTmp, sinLeer);
        TablaTmp.Post();
    });
    // An order outside the list falls back to the code. Sorting comes after the rows are in, and
    // First then puts the cursor at the start of the sorted rows.
    TablaTmp.SetIndexFieldNames(kOrdenCamposSimples.value(p.Orden, kOrdenCamposSimples[0]));
    TablaTmp.First();
    // Closed by hand, since its scope would otherwise keep the wait going while the report runs.
    espera.Cierra();

    FTitulo = Titulo_Empresa();
    Titulo_AddOrden(FTitulo, FOrdenes.value(p.Orden), true);
    for (size_t i = 0; i < d.Filtros.size(); ++i)
        Titulo_AddFiltro(FTitulo, p.Fil[i].get(), d.Filtros[i].Palabras);

    TPlantilla plantilla{QString::fromUtf8(d.Titulo), {}, d.Colores};
    // Drops the cost column when the right is missing: the concepts then print Código, Nombre and
    // Reag. Listings without a cost field keep all their columns, and the null test also guards
    // the comparison after it.
    for (const TColumna& c : d.Columnas)
        if (conCoste || !d.CampoCoste || c.Campo != QLatin1String(d.CampoCoste))
            plantilla.Columnas.push_back(c);
    // Designed anew at each run (its columns follow the options).
    Report.ClearDesign();
    // The layout comes after ClearDesign, or the design of the previous run would still be there,
    // and before the variables and the click handler are set on it.
    Plantilla(Report, TablaTmp, plantilla);
    PonVariables(Report, FTitulo, p.FR.Color);
    if (d.Clic)
        PonClic(Report);
    return GlobalFastReport::FR_Ejecutar(Report, p.FR, QString::fromUtf8(d.Fichero), true);
}

bool AbrirSimple(TSimple S)
{
    const TListadoSimple& d = ListadoSimple(S);
    GeneralApollo::TApolloTable2* tabla = d.Tabla();
    // The first argument is false both when there is no Data and when the table is not active. The
    // lambda holds S by value and creates the form only if Abrir calls it.
    return Abrir(tabla && tabla->Active(), d.Permiso,
                 [S](QWidget* owner) -> FormPtr<TListado_Form> { return Form_Create<TListado_Simple_Form>(S, owner); });
}

} // namespace talvex::Listados
