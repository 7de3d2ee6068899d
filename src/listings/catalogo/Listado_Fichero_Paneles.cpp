/*
 * Serves two listings, panels and drawers, with one window class and one builder, switched by
 * FPaneles and by a record of constants for each. Listar walks the main table, copies the accepted
 * records into TablaTmp, sorts them and runs the report of the chosen kind. The panels' cost
 * listing is the one with two levels: each panel's finishes are walked in a second table and go to
 * TablaTmpLin, tied to the panel by CODIGO. Costs need permission 7, which is applied both when
 * the combo is filled and in Listar. Each kind's layout is drawn once per window by disenya.
 */
#include "listings/catalogo/Listado_Fichero_Paneles.h"

#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyComboBox.h"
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

namespace {

// What the two listings differ in.
struct TGemelo {
    // With "Ed" in front it names the edit, as in EdFilPanel.
    const char* Codigo;          // the code filter's field (FilPanel, FilCajon)
    const char* Caption;         // its label
    Listados::TSelecciona Selecciona;
    // Five phrases told apart by position, so their order matters.
    Listados::TPalabras Palabras;
    // Names both the field read from the main table and the one in TablaTmp, where the value is
    // kept as text.
    const char* Medida;          // ESPESOR, ALTO
    const char* CaptionMedida;
    const char* Titulo;          // window caption and report title
    // Passed to FR_Ejecutar, while Titulo heads the window and the page.
    const char* Fichero;
    int Permiso;
};

// Filled by position, so a field added to TGemelo needs its value at the same place in both
// records.
const TGemelo kPaneles = {"FilPanel",
                          "Panel",
                          &Global::Paneles_Selecciona,
                          {"Solo paneles", "al", "Del panel", "Hasta el panel", "Desde el panel"},
                          "ESPESOR",
                          "Espe.",
                          "Listado del fichero de paneles",
                          "Listado - fichero de paneles",
                          181};
const TGemelo kCajones = {"FilCajon",
                          "Cajón",
                          &Global::Cajones_Selecciona,
                          {"Solo cajones", "al", "Del cajón", "Hasta el cajón", "Desde el cajón"},
                          "ALTO",
                          "Alto",
                          "Listado del fichero de cajones",
                          "Listado - fichero de cajones",
                          182};

// The order is shared with the caption arrays in disenya, which are paired with it by index. The
// names are read from the drawer table and from the panel finish table alike.
const char* const kCostes[] = {"COSTEM2", "COSTEMMIN", "COSTEMULX", "COSTEMULY"};

// Names are padded to ten characters to line up with the handwritten definitions: "COSTEM2" gets
// three blanks before its semicolon. The fields are strings because Listar stores the costs
// already formatted.
QStringList costes()
{
    QStringList d;
    for (const char* c : kCostes)
        d << QString(QLatin1String(c)).leftJustified(10) + QStringLiteral("; String ; 15");
    return d;
}

const QString kCodigoYNombre[] = {QStringLiteral("CODIGO    ; String ; 13"), QStringLiteral("NOMBRE    ; String ; 50")};

} // namespace

namespace Listado_Fichero_Paneles {

// The position is the kind's number, which is compared with lpNormal and lpCostes.
const QStringList kListados = {QStringLiteral("Normal"), QStringLiteral("Costes")};
const QStringList kOrdenes = {QStringLiteral("Código"), QStringLiteral("Nombre")};

// Normal gives six fields for both listings. For costs a drawer carries its four in its own row,
// again six fields, while a panel keeps code and name only, since its costs vary by finish and
// belong to DefinicionesLineas.
QStringList Definiciones(bool Paneles, int Listado)
{
    QStringList d = {kCodigoYNombre[0], kCodigoYNombre[1]};
    if (Listado == lpNormal)
        return d + QStringList{QStringLiteral("PROVEEDORN; String ; 40"), QStringLiteral("PROVEEDOR ; String ;  9"),
                               QStringLiteral("REAGRUPAMI; String ;  4"),
                               QString(QLatin1String(Paneles ? kPaneles.Medida : kCajones.Medida)).leftJustified(10) +
                                   QStringLiteral("; String ; 15")};
    // An unknown kind gets an empty list; Listar turns such a kind away before asking.
    if (Listado != lpCostes)
        return {};
    return Paneles ? d : d + costes();
}

QStringList DefinicionesLineas()
{
    // CODIGO is repeated in each finish row because it is the link to the panel's row.
    return QStringList{kCodigoYNombre[0], QStringLiteral("ACABADO   ; String ;  4")} + costes();
}

Listados::TGuardado& Guardado() { return Listados::Guardado<TListado_Fichero_Paneles_Parametros>(); }

bool Abrir()
{
    return Listados::AbrirListado<TListado_Fichero_Paneles_Form>(::Data ? &::Data->Paneles : nullptr, kPaneles.Permiso);
}

} // namespace Listado_Fichero_Paneles

namespace Listado_Fichero_Cajones {

Listados::TGuardado& Guardado() { return Listados::Guardado<TListado_Fichero_Cajones_Parametros>(); }

bool Abrir()
{
    return Listados::AbrirListado<TListado_Fichero_Cajones_Form>(::Data ? &::Data->Cajones : nullptr, kCajones.Permiso);
}

} // namespace Listado_Fichero_Cajones

void TListado_Fichero_Paneles_Parametros::Campos(Listados::TCampos& C)
{
    // The lengths are those of the fields compared: 13 for the code, 9 for the supplier, 4 for
    // regrouping and finish. Listar pads the code to the same 13.
    C.Entero("Listado", Listado)
        .Filtro("FilPanel", FilPanel, 13)
        .Filtro("FilProveedor", FilProveedor, 9)
        .Filtro("FilReagrupamiento", FilReagrupamiento, 4)
        .Filtro("FilAcabado", FilAcabado, 4);
}

void TListado_Fichero_Cajones_Parametros::Campos(Listados::TCampos& C)
{
    // No finish filter here: a drawer's costs are in its own record.
    C.Entero("Listado", Listado)
        .Filtro("FilCajon", FilCajon, 13)
        .Filtro("FilProveedor", FilProveedor, 9)
        .Filtro("FilReagrupamiento", FilReagrupamiento, 4);
}

// --- The options window ------------------------------------------------------------------------------

TListado_Fichero_PanelesCajones_Form::TListado_Fichero_PanelesCajones_Form(bool Paneles, QWidget* parent)
    : TListado_Form(parent), FPaneles(Paneles)
{
    using namespace Listado_Fichero_Paneles;
    const TGemelo& g = Paneles ? kPaneles : kCajones;
    setObjectName(Paneles ? QStringLiteral("Listado_Fichero_Paneles_Form") : QStringLiteral("Listado_Fichero_Cajones_Form"));
    FCaption = QString::fromUtf8(g.Titulo);
    FOrdenes = kOrdenes;
    FListados = kListados;
    auto* listado = AddCombo(QStringLiteral("EdListado"), QStringLiteral("Listado"));
    // Qt emits activated only when the user picks an entry, so a kind set by code is covered by
    // AlMostrar instead.
    connect(listado, &QComboBox::activated, this, [this] { MuestraFiltros(); });
    const QString hint = QString::fromUtf8(Listados::kHintFiltro);
    AddFiltro(QStringLiteral("Ed") + QLatin1String(g.Codigo), QString::fromUtf8(g.Caption), hint, g.Selecciona);
    AddFiltro(QStringLiteral("EdFilProveedor"), QStringLiteral("Proveedores"), hint, &Global::Proveedo_Selecciona);
    AddFiltro(QStringLiteral("EdFilReagrupamiento"), QStringLiteral("Reagrupamientos"), hint,
              &Global::Reagrupa_Selecciona);
    // Exists for panels only, which is why MuestraFiltros leaves at once for drawers.
    if (Paneles)
        AddFiltro(QStringLiteral("EdFilAcabado"), QStringLiteral("Acabado"), hint, &Global::Acabados_Selecciona);
    FGuardado = Paneles ? &Listado_Fichero_Paneles::Guardado() : &Listado_Fichero_Cajones::Guardado();
    // The cast gives both branches a common type; without it the conditional would mix two
    // unrelated pointer types.
    FParametros = Paneles ? static_cast<Listados::TListado_Parametros*>(&FParametrosPaneles) : &FParametrosCajones;
    FLeeFiltrosOcultos = true;
}

TListado_Fichero_PanelesCajones_Form::~TListado_Fichero_PanelesCajones_Form() = default;

// Works on the one object FParametros points at. The other listing's filters stay as constructed,
// so code must choose by FPaneles before using any.
void TListado_Fichero_PanelesCajones_Form::Form_OnCreate() { Listados::Parametros_Crea(*FParametros); }

void TListado_Fichero_PanelesCajones_Form::Form_OnDestroy() { Listados::Parametros_Libera(*FParametros); }

void TListado_Fichero_PanelesCajones_Form::LlenaCombos()
{
    // The lambda marks costs as the entry that depends on the permission.
    Listados::OfreceSoloConPermiso7(findChild<TMyComboBox*>(QStringLiteral("EdListado")),
                                    [](int i) { return i == Listado_Fichero_Paneles::lpCostes; });
}

// Brings the finish filter into line with the kind the combo already holds when the window
// appears.
void TListado_Fichero_PanelesCajones_Form::AlMostrar() { MuestraFiltros(); }

void TListado_Fichero_PanelesCajones_Form::MuestraFiltros()
{
    if (!FPaneles)
        return;
    const bool visible =
        findChild<TMyComboBox*>(QStringLiteral("EdListado"))->currentIndex() == Listado_Fichero_Paneles::lpCostes;
    // Edit and button are looked up by the filter's name, the label by the edit's name with its
    // "Ed".
    FiltroEdit(QStringLiteral("FilAcabado"))->setVisible(visible);
    Etiqueta(QStringLiteral("EdFilAcabado"))->setVisible(visible);
    FiltroBoton(QStringLiteral("FilAcabado"))->setVisible(visible);
}

// --- The builder -------------------------------------------------------------------------------------

bool TListado_Fichero_PanelesCajones_Form::Listar()
{
    using namespace Listado_Fichero_Paneles;
    using DiarioPresupuestos_Impreso::PonTexto;
    const TGemelo& g = FPaneles ? kPaneles : kCajones;
    const int listado = FPaneles ? FParametrosPaneles.Listado : FParametrosCajones.Listado;
    TFiltros_String* codigo = FPaneles ? FParametrosPaneles.FilPanel.get() : FParametrosCajones.FilCajon.get();
    TFiltros_String* proveedor = FPaneles ? FParametrosPaneles.FilProveedor.get() : FParametrosCajones.FilProveedor.get();
    TFiltros_String* reagrupamiento =
        FPaneles ? FParametrosPaneles.FilReagrupamiento.get() : FParametrosCajones.FilReagrupamiento.get();
    // Null for drawers. It is used only where lineas holds, and lineas implies FPaneles.
    TFiltros_String* acabado = FPaneles ? FParametrosPaneles.FilAcabado.get() : nullptr;
    const bool lineas = FPaneles && listado == lpCostes;
    // Refused before any table or wait notice is set up. The test also keeps the index into
    // FDisenyado within range, and it repeats the permission check because the kind is taken from
    // the parameters and not from the combo.
    if ((listado != lpNormal && listado != lpCostes) || (listado == lpCostes && !Global::Permiso(7)))
        return false;
    Listados::TCierraDatos cierre(TablaTmp, &TablaTmpLin);
    Listados::TEspera espera;
    // The fields depend on the kind, so the table is defined anew on each run.
    GeneralTable::ClientDataset_Initialize(&TablaTmp, Definiciones(FPaneles, listado));
    if (lineas)
        GeneralTable::ClientDataset_Initialize(&TablaTmpLin, DefinicionesLineas());
    // Must come before the tables are taken from Data.
    General::RaiseParamErrorIf(!::Data, QStringLiteral("TListado_Fichero_PanelesCajones_Form.Listar"),
                               QStringLiteral("Data=nil"));
    db::TApolloTable* aux = FPaneles ? ::Data->Paneles.TablaAux() : ::Data->Cajones.TablaAux();
    db::TApolloTable* acabados = ::Data->Paneles2.TablaAux();
    const auto campo = [](db::TApolloTable* t, const char* nombre) {
        return General::Str_TrimRight(t->FieldByName(QLatin1String(nombre))->AsString());
    };
    // The four costs of a row of t into those fields of ds.
    const auto ponCostes = [](db::TClientDataSet& ds, db::TApolloTable* t) {
        // Costs become text with three decimals here, so the report needs no display format for
        // them.
        for (const char* c : kCostes)
            PonTexto(ds, QLatin1String(c),
                     General::Float_ToStrFixedBlank(0, 3, GeneralTable::TablaCampo_GetAsFloat(t, QLatin1String(c), 0)));
    };
    // Only the code filter narrows the walk; supplier and regrouping are tested record by record.
    FLeidos = Listados::Recorre(aux, Listados::PasadaDe(QStringLiteral("COD"), codigo), &espera, [&] {
        const QString cod = campo(aux, "CODIGO");
        const QString prov = campo(aux, "PROVEEDOR");
        const QString reag = campo(aux, "REAGRUPAMI");
        if (!codigo->ValorOk(cod) || !proveedor->ValorOk(prov) || !reagrupamiento->ValorOk(reag))
            return;
        // Writes the row of the record aux stands on. It is a lambda because the panels' cost
        // listing has to delay it until a finish is accepted.
        const auto fila = [&] {
            TablaTmp.Append();
            PonTexto(TablaTmp, QStringLiteral("CODIGO"), cod);
            PonTexto(TablaTmp, QStringLiteral("NOMBRE"), campo(aux, "NOMBRE"));
            if (listado == lpNormal) {
                QString nombre;
                Global::Proveedo_Nombre(prov, nombre);
                PonTexto(TablaTmp, QStringLiteral("PROVEEDORN"), nombre);
                PonTexto(TablaTmp, QStringLiteral("PROVEEDOR"), prov);
                PonTexto(TablaTmp, QStringLiteral("REAGRUPAMI"), reag);
                PonTexto(TablaTmp, QLatin1String(g.Medida),
                         General::Int_ToStrGroupedBlank(
                             GeneralTable::TablaCampo_GetAsInteger(aux, QLatin1String(g.Medida), 0)));
            } else if (!FPaneles) {
                // Drawers' costs only; a panel's go to TablaTmpLin with each finish.
                ponCostes(TablaTmp, aux);
            }
            TablaTmp.Post();
        };
        if (!lineas) {
            fila();
            return;
        }
        // The panel's finishes; its row before the first one accepted.
        Listados::TPasada pasada{QStringLiteral("COD"), General::Str_PadRight(cod, 13), General::Str_PadRight(cod, 13)};
        // Both bounds start as the panel's code padded to 13, so "P1" is followed by eleven blanks
        // and the finish can come next in the key. The filter's bounds are appended to that, and
        // ValorOk still checks each finish.
        acabado->AddEnApolloScopes(pasada.Desde, pasada.Hasta);
        bool primero = true;
        // Walks a table of its own, so aux stays on the panel and fila can still read it.
        Listados::Recorre(acabados, pasada, nullptr, [&] {
            const QString acab = campo(acabados, "ACABADO");
            if (!acabado->ValorOk(acab))
                return;
            // With finishes 01, 02 and 03 and a filter that takes the last two, the panel's row is
            // written at 02 and two lines follow. A panel with no accepted finish leaves no row at
            // all.
            if (primero)
                fila();
            primero = false;
            TablaTmpLin.Append();
            PonTexto(TablaTmpLin, QStringLiteral("CODIGO"), cod);
            PonTexto(TablaTmpLin, QStringLiteral("ACABADO"), acab);
            ponCostes(TablaTmpLin, acabados);
            TablaTmpLin.Post();
        });
    });
    const int orden = FPaneles ? FParametrosPaneles.Orden : FParametrosCajones.Orden;
    // Order 1 sorts by name, any other value by code. For panels' costs the finishes are tied to
    // their panel by CODIGO through TablaTmp_DS.
    Listados::Ordena(TablaTmp, orden == 1 ? QStringLiteral("NOMBRE") : QStringLiteral("CODIGO"),
                     lineas ? &TablaTmpLin : nullptr, QStringLiteral("CODIGO"), &TablaTmp_DS,
                     FGuardarFilas ? &FFilas : nullptr, FGuardarFilas ? &FFilasLineas : nullptr);
    // Closed before the report runs, as the object would otherwise last until Listar returns.
    espera.Cierra();

    FTitulo = Listados::Titulo_Empresa();
    Listados::Titulo_AddOrden(FTitulo, kOrdenes.value(orden), true);
    Listados::Titulo_AddFiltro(FTitulo, codigo, g.Palabras);
    Listados::Titulo_AddFiltro(FTitulo, proveedor, Listados::kPalabrasProveedores);
    Listados::Titulo_AddFiltro(FTitulo, reagrupamiento, Listados::kPalabrasReagrupamientos);
    // In the other kinds the finish filter plays no part in choosing rows, so the title leaves it
    // out.
    if (lineas)
        Listados::Titulo_AddFiltro(FTitulo, acabado, Listados::kPalabrasAcabados);
    disenya(listado);
    // Must pick the same report as disenya does for this kind.
    report::TReport& informe = listado == lpNormal ? ReportNormal : ReportCostes;
    Listados::PonVariables(informe, FTitulo, FParametros->FR.Color);
    Listados::PonClic(informe);
    return GlobalFastReport::FR_Ejecutar(informe, FParametros->FR, QString::fromUtf8(g.Fichero), true);
}

void TListado_Fichero_PanelesCajones_Form::disenya(int Listado)
{
    using namespace Listado_Fichero_Paneles;
    using Listados::TColumna;
    using report::haLeft;
    using report::haRight;
    // One flag per kind, since each has its own report and a second pass would add the layout
    // again.
    if (FDisenyado[size_t(Listado)])
        return;
    FDisenyado[size_t(Listado)] = true;
    const TGemelo& g = FPaneles ? kPaneles : kCajones;
    report::TReport& r = Listado == lpNormal ? ReportNormal : ReportCostes;
    r.AddDataSet(TablaTmp, QStringLiteral("TablaTmp_FR"));
    r.AddDataSet(TablaTmpLin, QStringLiteral("TablaTmpLin_FR"));
    const QString titulo = QString::fromUtf8(g.Titulo);
    const QString reag = QStringLiteral("REAGRUP[REAGRUPAMI]");
    const QString hintReag = QStringLiteral("Pulse para ver la ficha del reagrupamiento");
    // Hides the function of the same name above: this one makes report columns, not field
    // definitions. Taking a reference to an array of four makes a caption list of another length
    // fail to compile.
    const auto costes = [](const char* const (&captions)[4]) {
        std::vector<TColumna> c;
        for (int i = 0; i < 4; ++i)
            c.push_back({QString::fromUtf8(captions[i]), QLatin1String(kCostes[i]), 1, haRight});
        return c;
    };
    if (Listado == lpCostes && FPaneles) {
        // The panel's finishes under it; the date line as this layout writes it.
        static const char* const kCaptions[4] = {"Cos.M²", "M²min.", "Mul.X", "Mul.Y"};
        std::vector<TColumna> cols = {{QStringLiteral("Panel"), QStringLiteral("CODIGO"), 1.6},
                                      {QStringLiteral("Acab."), QStringLiteral("ACABADO"), 0.7}};
        for (const TColumna& c : costes(kCaptions))
            cols.push_back(c);
        // Lays out both levels by itself, so the columns and the date line further down are not
        // for this case.
        Listados::Informe_Costes(r, TablaTmp, TablaTmpLin, titulo, 1, cols, QString());
        return;
    }
    std::vector<TColumna> cols = {{QStringLiteral("Código"), QStringLiteral("CODIGO"), 1.3},
                                  {QStringLiteral("Nombre"), QStringLiteral("NOMBRE"), 3.5}};
    if (Listado == lpNormal) {
        // Shows the supplier's name but opens its card by code, which is why the Normal rows hold
        // both PROVEEDORN and PROVEEDOR.
        cols.push_back({QStringLiteral("Proveedor"), QStringLiteral("PROVEEDORN"), 2.5, haLeft, QString(),
                        QStringLiteral("PROVEED[PROVEEDOR]"), QStringLiteral("Pulse para ver la ficha del proveedor")});
        // The click code and hint are shared with the measure column, so a click on either leads
        // to the regrouping.
        cols.push_back({QStringLiteral("Reag."), QStringLiteral("REAGRUPAMI"), 0.6, haLeft, QString(), reag, hintReag});
        cols.push_back({QString::fromUtf8(g.CaptionMedida), QLatin1String(g.Medida), 0.6, haRight, QString(), reag,
                        hintReag});
    } else {
        // Same order as kCostes, with other wording than the panels' captions.
        static const char* const kCaptions[4] = {"Coste m²", "M² mín.", "Mul.anc.", "Mul.alt."};
        for (const TColumna& c : costes(kCaptions))
            cols.push_back(c);
    }
    Listados::Plantilla(r, TablaTmp, {titulo, cols, false});
    // Has to follow Plantilla, because the memo is looked up by name in the finished layout and
    // its text replaced.
    static_cast<report::TMemo*>(r.FindView(QStringLiteral("FechaPagina")))
        ->SetText(QStringLiteral("[DATE]  [TIME]  -  Pag. [PAGE#]/[TOTALPAGES#]"));
}

} // namespace talvex
