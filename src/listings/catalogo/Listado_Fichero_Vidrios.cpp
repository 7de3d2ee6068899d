/*
 * Builds the glass listing from the options dialog to the finished report. The form's constructor
 * declares the controls, and Listar then reads the glass table in one pass into the memory table
 * TablaTmp, sorts it, composes the title, has disenya lay out the report for the chosen kind and
 * runs it. The list given by Costes() drives the dataset's fields, the filling of the rows and the
 * report's columns, so a cost added there reaches all three. Listar relies on the parameter record
 * being filled, filters included, before it is called.
 */
#include "listings/catalogo/Listado_Fichero_Vidrios.h"

#include "catalogue/vidrios/Datos_VidrioFam.h"
#include "catalogue/vidrios/Datos_VidrioVid.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyComboBox.h"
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
#include "store/Global_Permisos.h"

namespace talvex {

namespace Listado_Fichero_Vidrios {

// The position in this list is the value kept in Listado, so the order has to follow TListado: 0
// is lvNormal and 1 is lvCostes.
const QStringList kListados = {QStringLiteral("Normal"), QStringLiteral("Costes")};
// Runs parallel to kOrdenCampos: the same Orden picks the caption for the title here and the sort
// fields there, so an order is added to both at the same position.
const QStringList kOrdenes = {QStringLiteral("Código"), QStringLiteral("Nombre"), QStringLiteral("Familia+código")};
const QStringList kOrdenCampos = {QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"), QStringLiteral("FAMILIA;CODIGO")};
// The rows hold this raw character; the report function Marca turns it into the heart when the row
// is printed.
const QString kMarcaFamilia = QString(QChar(0x00A9));

// Field definitions of TablaTmp for one kind, as name, type and width. The first three fields are
// common to both kinds, and a kind that is neither gives an empty list.
QStringList Definiciones(int Listado)
{
    QStringList d = {"CODIGO    ; String ; 13", "FAMILIA   ; String ; 13", "NOMBRE    ; String ; 50"};
    if (Listado == lvNormal)
        return d + QStringList{"ESPESOR   ; String ; 15", "ESPESORVID; String ; 15", "PROVEEDORN; String ; 40",
                               "PROVEEDOR ; String ;  9", "REAGRUPAMI; String ;  4"};
    if (Listado != lvCostes)
        return {};
    // A cost takes two fields, its text and a one-character mark named with an F behind: C_M2
    // gives "C_M2" of 15 and "C_M2F" of 1. The longest names have nine characters, so with the F
    // they still fit the ten of the padding.
    for (const TCosteVidrio& c : Costes()) {
        const QString campo = QLatin1String(c.Campo);
        d << campo.leftJustified(10) + QStringLiteral("; String ; 15")
          << (campo + u'F').leftJustified(10) + QStringLiteral("; String ;  1");
    }
    return d << QStringLiteral("TRAMOS    ; String ;  1");
}

// Makes one entry out of a getter's name. Coste_M2 becomes a call to V.Coste_M2() for the value
// and, by token pasting, to F.Coste_M2_Has() for the family, so both classes must offer the pair.
// The lambdas capture nothing, which is what lets them convert to the plain function pointers of
// TCosteVidrio.
#define TALVEX_COSTE(Campo, Caption, Nombre)                                                            \
    {Campo, Caption, [](const TDatos_VidrioVid& V) { return double(V.Nombre()); },                     \
     [](const TDatos_VidrioFam& F) { return F.Nombre##_Has(); }}

// The order of the entries is the order of the printed columns. The vector is built on the first
// call and lives until the program ends, so the reference can be kept.
const std::vector<TCosteVidrio>& Costes()
{
    static const std::vector<TCosteVidrio> k = {
        TALVEX_COSTE("PESO", "Peso", Peso),
        TALVEX_COSTE("C_RECENER", "€/Kg", Coste_RecargoEnergetico),
        TALVEX_COSTE("C_M2", "€/m²", Coste_M2),
        TALVEX_COSTE("C_M2_MIN", "M² min", Coste_M2_Minimo),
        TALVEX_COSTE("C_M2_MULX", "Mul.h", Coste_M2_MultiplosHor),
        TALVEX_COSTE("C_M2_MULY", "Mul.v", Coste_M2_MultiplosVer),
        TALVEX_COSTE("C_M_PULID", "€/m c.p.", Coste_M_Pulido),
        TALVEX_COSTE("C_M_BISEL", "€/m c.b.", Coste_M_Biselado),
        TALVEX_COSTE("C_M_INTER", "€/m int.", Coste_M_Intercalario),
    };
    return k;
}

#undef TALVEX_COSTE

// Stops at the first step table that is not empty; with all of them empty the text is empty and
// the column prints blank.
QString TramosTexto(const TDatos_VidrioVid& V)
{
    for (int t = 0; t < kVidrioTramos; ++t)
        if (!V.Tramos(TDatos_Vidrio_Tramo(t)).empty())
            return QStringLiteral("+");
    return QString();
}

Listados::TGuardado& Guardado() { return Listados::Guardado<TListado_Fichero_Vidrios_Parametros>(); }

bool Abrir()
{
    return Listados::AbrirListado<TListado_Fichero_Vidrios_Form>(::Data ? &::Data->Vidrios : nullptr, 180);
}

} // namespace Listado_Fichero_Vidrios

void TListado_Fichero_Vidrios_Parametros::Campos(Listados::TCampos& C)
{
    // The constructor creates a control called "Ed" plus the name for each of these fields, so a
    // name changed here is changed there too. The widths 13, 9 and 4 are those of the code fields
    // in Definiciones.
    C.Entero("Listado", Listado)
        .Filtro("FilVidrio", FilVidrio, 13)
        .Filtro("FilFamilia", FilFamilia, 13)
        .Filtro("FilProveedor", FilProveedor, 9)
        .Filtro("FilReagrupamiento", FilReagrupamiento, 4);
}

TListado_Fichero_Vidrios_Form::TListado_Fichero_Vidrios_Form(QWidget* parent) : TListado_Form(parent)
{
    using namespace Listado_Fichero_Vidrios;
    setObjectName(QStringLiteral("Listado_Fichero_Vidrios_Form"));
    FCaption = QStringLiteral("Listado del fichero de vidrios");
    // The texts are just stored here; the base form puts them into the combos each time it is
    // shown.
    FOrdenes = kOrdenes;
    FListados = kListados;
    AddCombo(QStringLiteral("EdListado"), QStringLiteral("Listado"));
    const QString hint = QString::fromUtf8(Listados::kHintFiltro);
    AddFiltro(QStringLiteral("EdFilVidrio"), QStringLiteral("Vidrios"), hint, &Global::Vidrios_Selecciona);
    AddFiltro(QStringLiteral("EdFilFamilia"), QStringLiteral("Familias"), hint, &Global::VidriosFam_Selecciona);
    AddFiltro(QStringLiteral("EdFilProveedor"), QStringLiteral("Proveedores"), hint, &Global::Proveedo_Selecciona);
    AddFiltro(QStringLiteral("EdFilReagrupamiento"), QStringLiteral("Reagrupamientos"), hint,
              &Global::Reagrupa_Selecciona);
    // The base form copies this saved record into FParametrosVidrios on showing and back again
    // after an OK.
    FGuardado = &Listado_Fichero_Vidrios::Guardado();
    FParametros = &FParametrosVidrios;
}

TListado_Fichero_Vidrios_Form::~TListado_Fichero_Vidrios_Form() = default;

// The filters are unique_ptr members that start out null, and Listar dereferences them without a
// test, so they have to exist before the form is shown or listed.
void TListado_Fichero_Vidrios_Form::Form_OnCreate() { Listados::Parametros_Crea(FParametrosVidrios); }

void TListado_Fichero_Vidrios_Form::Form_OnDestroy() { Listados::Parametros_Libera(FParametrosVidrios); }

void TListado_Fichero_Vidrios_Form::LlenaCombos()
{
    // The predicate tells which positions of the kind combo need permission 7. It works on the
    // combo as filled from FListados, so it has to run after that filling.
    Listados::OfreceSoloConPermiso7(findChild<TMyComboBox*>(QStringLiteral("EdListado")),
                                    [](int i) { return i == Listado_Fichero_Vidrios::lvCostes; });
}

bool TListado_Fichero_Vidrios_Form::Listar()
{
    using namespace Listado_Fichero_Vidrios;
    using DiarioPresupuestos_Impreso::PonTexto;
    TListado_Fichero_Vidrios_Parametros& p = FParametrosVidrios;
    const int listado = p.Listado;
    // A kind other than 0 or 1 gives no report and ends here, which also keeps the index into
    // FDisenyado in disenya within its two places. Permission 7 is asked for again because the
    // kind may have been set in the record without passing through the combo.
    report::TReport* informe = listado == lvNormal ? &ReportNormal : listado == lvCostes ? &ReportCostes : nullptr;
    if (!informe || (listado == lvCostes && !Global::Permiso(7)))
        return false;
    Listados::TCierraDatos cierre(TablaTmp);
    TDatos_VidrioVid vidrio;
    TDatos_VidrioFam familia;
    Listados::TEspera espera;
    // The fields depend on the kind, so the rows below may write just those defined for it:
    // ESPESOR exists in Normal and TRAMOS in Costes.
    GeneralTable::ClientDataset_Initialize(&TablaTmp, Definiciones(listado));
    General::RaiseParamErrorIf(!::Data, QStringLiteral("TListado_Fichero_Vidrios_Form.Listar"),
                               QStringLiteral("Data=nil"));
    db::TApolloTable* aux = ::Data->Vidrios.TablaAux();
    db::TApolloTable* familias = ::Data->VidriosFam.TablaAux();

    // A family of one value or a range walks the family-and-code key, the
    // glass's bounds after the family's.
    Listados::TPasada pasada{QStringLiteral("FAMCOD"), {}, {}};
    // The key starts with the family, so the family's bounds must be added before the glass's.
    // When the family filter is empty or a list of values it adds no bounds, and the pass falls
    // back to the glass code's index with fresh bounds.
    if (p.FilFamilia->AddEnApolloScopes(pasada.Desde, pasada.Hasta))
        p.FilVidrio->AddEnApolloScopes(pasada.Desde, pasada.Hasta);
    else
        pasada = Listados::PasadaDe(QStringLiteral("COD"), p.FilVidrio.get());
    FIndice = pasada.Indice;
    // FLeidos counts the records walked, not the rows kept: a return inside the callback skips one
    // record and the pass goes on. With 500 records in the bounds and 20 accepted it ends at 500.
    FLeidos = Listados::Recorre(aux, pasada, &espera, [&] {
        // Both objects serve the whole pass, so they are emptied first; otherwise a glass without
        // a family record would still carry the previous glass's family.
        vidrio.Clear();
        familia.Clear();
        const QString codigo = General::Str_TrimRight(aux->FieldByName(QStringLiteral("CODIGO"))->AsString());
        const QString codFamilia = General::Str_TrimRight(aux->FieldByName(QStringLiteral("FAMILIA"))->AsString());
        // The bounds narrow the pass but do not replace the filters. For families A to C and
        // glasses 10 to 20 they run from A+10 to C+20, and B+99 lies between them; a list of
        // values gives no bounds at all. Testing the codes here also spares loading the record of
        // a rejected glass.
        if (!p.FilVidrio->ValorOk(codigo) || !p.FilFamilia->ValorOk(codFamilia))
            return;
        vidrio.LoadFrom_BlobField(aux->FieldByName(QStringLiteral("DATOS")));
        // Supplier and regrouping are taken from the loaded record, so these two filters have to
        // wait until DATOS has been read.
        if (!p.FilProveedor->ValorOk(vidrio.Proveedor()) || !p.FilReagrupamiento->ValorOk(vidrio.Reagrupamiento()))
            return;
        // The code was trimmed above, so it is padded back to the 13 characters of the key. The
        // search moves the cursor of the family table and leaves the pass over the glasses where
        // it was.
        const bool conFamilia =
            GeneralApollo::Apollo_Busca(familias, QStringLiteral("COD"), General::Str_PadRight(codFamilia, 13));
        if (conFamilia)
            familia.LoadFrom_BlobField(familias->FieldByName(QStringLiteral("DATOS")));
        TablaTmp.Append();
        PonTexto(TablaTmp, QStringLiteral("CODIGO"), codigo);
        PonTexto(TablaTmp, QStringLiteral("FAMILIA"), codFamilia);
        PonTexto(TablaTmp, QStringLiteral("NOMBRE"), vidrio.Nombre());
        if (listado == lvNormal) {
            PonTexto(TablaTmp, QStringLiteral("ESPESOR"), General::Int_ToStrGrouped(vidrio.EspesorTotal()));
            PonTexto(TablaTmp, QStringLiteral("ESPESORVID"), General::Int_ToStrGrouped(vidrio.EspesorVidrio()));
            QString nombre;
            Global::Proveedo_Nombre(vidrio.Proveedor(), nombre);
            PonTexto(TablaTmp, QStringLiteral("PROVEEDORN"), nombre);
            PonTexto(TablaTmp, QStringLiteral("PROVEEDOR"), vidrio.Proveedor());
            PonTexto(TablaTmp, QStringLiteral("REAGRUPAMI"), vidrio.Reagrupamiento());
        } else {
            for (const TCosteVidrio& c : Costes()) {
                const QString campo = QLatin1String(c.Campo);
                PonTexto(TablaTmp, campo, General::Float_ToStrFixedBlank(0, 3, c.Valor(vidrio)));
                // Without a family record the mark stays empty and DeFamilia is not asked.
                PonTexto(TablaTmp, campo + u'F', conFamilia && c.DeFamilia(familia) ? kMarcaFamilia : QString());
            }
            PonTexto(TablaTmp, QStringLiteral("TRAMOS"), TramosTexto(vidrio));
        }
        TablaTmp.Post();
    });
    // The pass followed the code or the family key, so the chosen order is made here. An Orden
    // outside the list sorts by CODIGO. The rows are handed to FFilas just when FGuardarFilas is
    // set.
    Listados::Ordena(TablaTmp, kOrdenCampos.value(p.Orden, kOrdenCampos[0]), nullptr, QString(), nullptr,
                     FGuardarFilas ? &FFilas : nullptr, nullptr);
    // The report runs inside this method, so without this call the progress window would stay up
    // until Listar returned.
    espera.Cierra();

    // The company comes first because its text already ends in a line break, and the order is
    // appended straight behind it.
    FTitulo = Listados::Titulo_Empresa();
    Listados::Titulo_AddOrden(FTitulo, kOrdenes.value(p.Orden), true);
    Listados::Titulo_AddFiltro(FTitulo, p.FilVidrio.get(),
                               {"Solo vidrios", "al", "Del vidrio", "Hasta el vidrio", "Desde el vidrio"});
    Listados::Titulo_AddFiltro(FTitulo, p.FilFamilia.get(),
                               {"Solo de las familias", "a la", "De la familia", "Hasta la familia", "Desde la familia"});
    Listados::Titulo_AddFiltro(FTitulo, p.FilProveedor.get(), Listados::kPalabrasProveedores);
    Listados::Titulo_AddFiltro(FTitulo, p.FilReagrupamiento.get(), Listados::kPalabrasReagrupamientos);
    // The layout is made once per kind, while the title and the colours are set anew on each run.
    // The function Marca has to be known before the report runs because the mark columns of Costes
    // call it.
    disenya(listado);
    Listados::PonVariables(*informe, FTitulo, p.FR.Color);
    Listados::PonFuncionMarca(*informe);
    Listados::PonClic(*informe);
    return GlobalFastReport::FR_Ejecutar(*informe, p.FR, QStringLiteral("Listado - fichero de vidrios"), true);
}

// Lays out the report of one kind on its first use; later runs of the same form reuse it. Listado
// must be 0 or 1, as Listar makes sure.
void TListado_Fichero_Vidrios_Form::disenya(int Listado)
{
    using namespace Listado_Fichero_Vidrios;
    using Listados::TColumna;
    using report::haCenter;
    using report::haLeft;
    using report::haRight;
    if (FDisenyado[size_t(Listado)])
        return;
    FDisenyado[size_t(Listado)] = true;
    report::TReport& r = Listado == lvNormal ? ReportNormal : ReportCostes;
    // Click codes: a prefix for the kind of record and, in brackets, the row's field that holds
    // its code. PonClic sends the click on to FR_ClickObjeto.
    const QString vid = QStringLiteral("VIDRVID[CODIGO]"), hintVid = QStringLiteral("Pulse para ver la ficha del vidrio");
    const QString fam = QStringLiteral("VIDRFAM[FAMILIA]");
    const QString hintFam = QStringLiteral("Pulse para ver la ficha de la familia de vidrios");
    std::vector<TColumna> cols;
    if (Listado == lvNormal) {
        cols = {{QStringLiteral("Código"), QStringLiteral("CODIGO"), 1.3, haLeft, QString(), vid, hintVid},
                {QStringLiteral("Familia"), QStringLiteral("FAMILIA"), 1.3, haLeft, QString(), fam, hintFam},
                {QStringLiteral("Nombre"), QStringLiteral("NOMBRE"), 3.4, haLeft, QString(), vid, hintVid},
                {QStringLiteral("Esp."), QStringLiteral("ESPESOR"), 0.5, haRight, QString(), vid, hintVid},
                {QStringLiteral("E.V."), QStringLiteral("ESPESORVID"), 0.5, haRight, QString(), vid, hintVid},
                {QStringLiteral("Proveedor"), QStringLiteral("PROVEEDORN"), 2.2, haLeft, QString(),
                 QStringLiteral("PROVEED[PROVEEDOR]"), QStringLiteral("Pulse para ver la ficha del proveedor")},
                {QStringLiteral("Reag."), QStringLiteral("REAGRUPAMI"), 0.6, haLeft, QString(),
                 QStringLiteral("REAGRUP[REAGRUPAMI]"), QStringLiteral("Pulse para ver la ficha del reagrupamiento")}};
    } else {
        // Just the Costes report gets the wide page, and it is set before Plantilla builds the
        // layout.
        r.Page().PaperWidth = 297;
        r.Page().PaperHeight = 210;
        // The code's column holds a code of the field's thirteen characters.
        cols = {{QStringLiteral("Código"), QStringLiteral("CODIGO"), 96, haLeft, QString(), vid, hintVid},
                {QStringLiteral("Familia"), QStringLiteral("FAMILIA"), 66, haLeft, QString(), fam, hintFam},
                {QStringLiteral("Nombre"), QStringLiteral("NOMBRE"), 168, haLeft, QString(), fam, hintFam}};
        // A cost adds 70 to the widths, 56 for the value and 14 for the mark. The three text
        // columns take 330, nine costs 630 and the last column 14, in all 974; a further cost has
        // to find its 70 somewhere. The heading of the mark goes through Marca right here because
        // it is a fixed text, not a field.
        for (const TCosteVidrio& c : Costes()) {
            cols.push_back({QString::fromUtf8(c.Caption), QLatin1String(c.Campo), 56, haRight, QString(), vid, hintVid});
            cols.push_back({Listados::Marca(kMarcaFamilia), QLatin1String(c.Campo) + u'F', 14, haCenter, QString(), vid,
                            hintVid});
        }
        cols.push_back({QStringLiteral("+"), QStringLiteral("TRAMOS"), 14, haCenter, QString(), vid, hintVid});
    }
    Listados::Plantilla(r, TablaTmp, {QStringLiteral("Listado del fichero de vidrios"), cols, true});
    // Both kinds get this footer text. The view is used without a test, so Plantilla has to go on
    // creating a memo with this name.
    static_cast<report::TMemo*>(r.FindView(QStringLiteral("FechaPagina")))
        ->SetText(QStringLiteral("[DATE]  [TIME]  -  Pag. [PAGE#]/[TOTALPAGES#]"));
    // The family's marks print in the marks' font.
    for (const TCosteVidrio& c : Costes()) {
        // In Normal these columns do not exist, FindView finds nothing and the loop changes
        // nothing. In Costes the cell's text becomes a call, for example "[Marca(C_M2F)]", and its
        // heading "Cap_C_M2F" gets the same font so that the heart can be drawn there as well.
        const QString marca = QLatin1String(c.Campo) + u'F';
        if (auto* m = static_cast<report::TMemo*>(r.FindView(marca))) {
            m->SetText(QStringLiteral("[Marca(%1)]").arg(marca)).SetFont(QString::fromLatin1(Listados::kFuenteMarcas), 8);
            static_cast<report::TMemo*>(r.FindView(QStringLiteral("Cap_") + marca))
                ->SetFont(QString::fromLatin1(Listados::kFuenteMarcas), 8);
        }
    }
}

} // namespace talvex
