/*
 * Builds and prints the listing of catalogue structures. Listar copies the accepted records of the
 * structure table into the in-memory TablaTmp, sorts them there, composes the title and runs the
 * report over that table. The layout is drawn by disenya on the first run only, so title and
 * colour reach the report as variables on each run. Listar dereferences both filters, which start
 * as null pointers, so Form_OnCreate has to come before it.
 */
#include "listings/catalogo/Listado_Fichero_Estructuras.h"

#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "foundation/idioma/Global_Idioma.h"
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

namespace Listado_Fichero_Estructuras {

// These names are repeated in Listar, in kOrdenCampos and in the report expressions, so a rename
// has to reach all of them. The description is held twice: DESCRIPCOP as a plain string to sort
// by, DESCRIPCIO as the memo that is printed. OKCALC is text here, because it carries the printed
// mark and not a boolean.
const QStringList kDefiniciones = {
    "CODIGO    ; String ; 15", "DESCRIPCOP; String ;200", "DESCRIPCIO; Memo       ", "SERIE     ; String ; 10",
    "MANOHELA  ; Float      ", "MANOHCOL  ; Float      ", "MANOHSEI  ; Float      ", "MANOHSEE  ; Float      ",
    "MANOHREC  ; Float      ", "MANOHOTR  ; Float      ", "IMG       ; Blob       ", "OKCALC    ; String ;  1",
};
const QStringList kOrdenes = {QStringLiteral("Código"), QStringLiteral("Nombre"), QStringLiteral("Serie+código"),
                              QStringLiteral("Serie+nombre")};
// Parallel to kOrdenes, both indexed by the chosen order: 2 shows "Serie+código" and sorts by
// SERIE, then CODIGO.
const QStringList kOrdenCampos = {QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCOP"),
                                  QStringLiteral("SERIE;CODIGO"), QStringLiteral("SERIE;DESCRIPCOP")};

Listados::TGuardado& Guardado() { return Listados::Guardado<TListado_Fichero_Estructuras_Parametros>(); }

bool Abrir()
{
    return Listados::AbrirListado<TListado_Fichero_Estructuras_Form>(::Data ? &::Data->Estructu : nullptr, 175);
}

} // namespace Listado_Fichero_Estructuras

namespace {

using report::TEngine;
using report::TMemo;

// The six labour hours: field and caption.
const struct {
    // Serves as source field, TablaTmp field, column field and memo name, so it must also be in
    // kDefiniciones.
    const char* Campo;
    const char* Caption;
} kHoras[] = {{"MANOHELA", "H.elab."}, {"MANOHCOL", "H.colo."}, {"MANOHSEI", "H.S.Int"},
              {"MANOHSEE", "H.S.Ex."}, {"MANOHREC", "H.Rec."},  {"MANOHOTR", "H.Otr."}};

// Stored in OKCALC and also used as that column's heading; both places set the kFuenteMarcas font
// to draw it.
const QString kNoCalculada = QString(QChar(0x00CB));

} // namespace

void TListado_Fichero_Estructuras_Parametros::Campos(Listados::TCampos& C)
{
    // The lengths equal the widths of CODIGO and SERIE in kDefiniciones.
    C.Filtro("FilEstructura", FilEstructura, 15).Filtro("FilSerie", FilSerie, 10);
}

TListado_Fichero_Estructuras_Form::TListado_Fichero_Estructuras_Form(QWidget* parent) : TListado_Form(parent)
{
    setObjectName(QStringLiteral("Listado_Fichero_Estructuras_Form"));
    FCaption = QStringLiteral("Listado del fichero de estructuras");
    FOrdenes = Listado_Fichero_Estructuras::kOrdenes;
    const QString hint = QString::fromUtf8(Listados::kHintFiltro);
    // The edit's name is "Ed" followed by the name the filter has in Campos.
    AddFiltro(QStringLiteral("EdFilEstructura"), QStringLiteral("Estructura"), hint, &Global::Estructu_Selecciona);
    AddFiltro(QStringLiteral("EdFilSerie"), QStringLiteral("Serie"), hint, &Global::Series_Selecciona);
    FGuardado = &Listado_Fichero_Estructuras::Guardado();
    // Points at a member of this form, so the base class works on the same object that Listar
    // reads.
    FParametros = &FParametrosEstructuras;
}

TListado_Fichero_Estructuras_Form::~TListado_Fichero_Estructuras_Form() = default;

void TListado_Fichero_Estructuras_Form::Form_OnCreate() { Listados::Parametros_Crea(FParametrosEstructuras); }

void TListado_Fichero_Estructuras_Form::Form_OnDestroy() { Listados::Parametros_Libera(FParametrosEstructuras); }

bool TListado_Fichero_Estructuras_Form::Listar()
{
    using namespace Listado_Fichero_Estructuras;
    TListado_Fichero_Estructuras_Parametros& p = FParametrosEstructuras;
    // Lives until Listar returns, so its destructor runs only after FR_Ejecutar has come back and
    // the report no longer needs TablaTmp.
    Listados::TCierraDatos cierre(TablaTmp);
    Listados::TEspera espera(Global::Texto(0, 33));
    GeneralTable::ClientDataset_Initialize(&TablaTmp, kDefiniciones);
    GeneralApollo::TApolloTable2* tabla = ::Data ? &::Data->Estructu : nullptr;
    // Has to stand before the next line, which dereferences tabla.
    General::RaiseParamErrorIf(!tabla, QStringLiteral("TListado_Fichero_Estructuras_Form.Listar"),
                               QStringLiteral("Tabla=nil"));
    db::TApolloTable* aux = tabla->TablaAux();

    // A series of one value or a range walks the series-and-code key, the
    // structure's bounds after the series'.
    Listados::TPasada pasada{QStringLiteral("SERCOD"), {}, {}};
    // The bounds may let through more than was asked: with series A to C and structures 10 to 20
    // the walk goes from A+10 to C+20 and passes B+50 as well. The ValorOk tests below drop such
    // records. When the series filter gives no bounds, the whole pass is replaced by one over the
    // code key.
    if (p.FilSerie->AddEnApolloScopes(pasada.Desde, pasada.Hasta))
        p.FilEstructura->AddEnApolloScopes(pasada.Desde, pasada.Hasta);
    else
        pasada = Listados::PasadaDe(QStringLiteral("COD"), p.FilEstructura.get());
    FIndice = pasada.Indice;
    FLeidos = Listados::Recorre(aux, pasada, &espera, [&] {
        const QString codigo = General::Str_TrimRight(aux->FieldByName(QStringLiteral("CODIGO"))->AsString());
        const QString serie = General::Str_TrimRight(aux->FieldByName(QStringLiteral("SERIE"))->AsString());
        // Leaves only this call of the lambda; the walk goes on with the next record.
        if (!p.FilEstructura->ValorOk(codigo) || !p.FilSerie->ValorOk(serie))
            return;
        TablaTmp.Append();
        using DiarioPresupuestos_Impreso::PonTexto;
        PonTexto(TablaTmp, QStringLiteral("CODIGO"), codigo);
        PonTexto(TablaTmp, QStringLiteral("DESCRIPCOP"),
                 General::Str_TrimRight(aux->FieldByName(QStringLiteral("DESCRIPCOP"))->AsString()));
        // Copied as read, without the trimming the other texts get.
        TablaTmp.FieldByName(QStringLiteral("DESCRIPCIO"))
            ->SetAsString(aux->FieldByName(QStringLiteral("DESCRIPCIO"))->AsString());
        PonTexto(TablaTmp, QStringLiteral("SERIE"), serie);
        for (const auto& h : kHoras)
            TablaTmp.FieldByName(QLatin1String(h.Campo))
                ->SetAsFloat(GeneralTable::TablaCampo_GetAsFloat(aux, QLatin1String(h.Campo), 0));
        GeneralTable::TablaCampo_CopiaBlob(aux->FieldByName(QStringLiteral("IMG")),
                                           TablaTmp.FieldByName(QStringLiteral("IMG")));
        // The sense is inverted: a calculated structure gets an empty text, the others the mark.
        PonTexto(TablaTmp, QStringLiteral("OKCALC"),
                 GeneralTable::TablaCampo_GetAsBoolean(aux, QStringLiteral("OKCALC"), false) ? QString()
                                                                                              : kNoCalculada);
        TablaTmp.Post();
    });
    // An order outside the list falls back to CODIGO. There is no detail table here, hence the
    // null arguments, and the rows are kept in FFilas only on request.
    Listados::Ordena(TablaTmp, kOrdenCampos.value(p.Orden, kOrdenCampos[0]), nullptr, QString(), nullptr,
                     FGuardarFilas ? &FFilas : nullptr, nullptr);
    // Ended by hand, since the object itself would last until after the report has run.
    espera.Cierra();

    FTitulo = Listados::Titulo_Empresa();
    Listados::Titulo_AddOrden(FTitulo, kOrdenes.value(p.Orden), true);
    Listados::Titulo_AddFiltro(FTitulo, p.FilEstructura.get(),
                               {"Solo estructura", "a la", "De la estructura", "Hasta la estructura",
                                "Desde la estructura"});
    Listados::Titulo_AddFiltro(FTitulo, p.FilSerie.get(),
                               {"Solo serie", "a la", "De la serie", "Hasta la serie", "Desde la serie"});

    disenya();
    // Set on each run and not in disenya, which does its work once and would keep the first run's
    // title.
    Listados::PonVariables(Report, FTitulo, p.FR.Color);
    // The OKCALC memo's expression calls Marca, so the function is supplied before the report
    // runs.
    Listados::PonFuncionMarca(Report);
    Listados::PonClic(Report);
    return GlobalFastReport::FR_Ejecutar(Report, p.FR, QStringLiteral("Listado - fichero de estructuras"), true);
}

void TListado_Fichero_Estructuras_Form::disenya()
{
    // A second pass would add the same bands and memos to Report again.
    if (FDisenyado)
        return;
    FDisenyado = true;
    using namespace report;
    using DiarioPresupuestos_Impreso::ColorDe;
    TReport& r = Report;
    const double ancho = Listados::AnchoUtil(r);

    // Code, series, description, picture, the six hours and the mark; the
    // code's column holds a code of the field's fifteen characters in bold.
    const double wCodigo = 112, wSerie = 44, wImagen = 76, wHora = 48, wMarca = 18;
    // The description takes what the fixed columns leave: 112 + 44 + 76 + 6 × 48 + 18 = 538, so a
    // usable width of 1000 would give it 462.
    const double wDescripcion = ancho - wCodigo - wSerie - wImagen - 6 * wHora - wMarca;
    std::vector<Listados::TColumna> cols = {{QStringLiteral("Código"), QStringLiteral("CODIGO"), wCodigo},
                                           {QStringLiteral("Serie"), QStringLiteral("SERIE"), wSerie},
                                           {QStringLiteral("Descripción"), QStringLiteral("DESCRIPCIO"), wDescripcion},
                                           {QStringLiteral("Imagen"), QStringLiteral("IMG"), wImagen}};
    for (const auto& h : kHoras)
        cols.push_back({QString::fromUtf8(h.Caption), QLatin1String(h.Campo), wHora, haRight});
    cols.push_back({Listados::Marca(kNoCalculada), QStringLiteral("OKCALC"), wMarca, haCenter});
    TBand& columnas = Listados::Plantilla_Cabecera(r, QStringLiteral("Listado del fichero de estructuras"), true);
    Listados::Plantilla_Columnas(r, columnas, cols, true);
    // The heading is found by name, "Cap_" plus the column's field, so it must already have been
    // laid out by Plantilla_Columnas.
    static_cast<TMemo*>(r.FindView(QStringLiteral("Cap_OKCALC")))
        ->SetFont(QString::fromLatin1(Listados::kFuenteMarcas), 9);

    // One line per structure; everything on it opens the structure.
    constexpr double kAlto = 66;
    TDataBand& lineas = r.Master(TablaTmp, QStringLiteral("BandaLineas")).SetHeight(kAlto).SetStretch(true);
    const QString clic = QStringLiteral("ESTRUCT[CODIGO]");
    std::vector<TMemo*> textos;
    double x = 0;
    // Places a memo at x and moves x on by its width, so the calls below must follow the order of
    // cols for the values to stand under their headings.
    const auto texto = [&](const QString& campo, double w, const QString& expr) -> TMemo& {
        TMemo& m = lineas.Memo(campo, x, 2, w, 16, expr);
        m.SetFontSize(8).SetClickCode(clic);
        textos.push_back(&m);
        x += w;
        return m;
    };
    texto(QStringLiteral("CODIGO"), wCodigo, QStringLiteral("[CODIGO]")).SetBold(true).SetWordWrap(false);
    texto(QStringLiteral("SERIE"), wSerie, QStringLiteral("[SERIE]")).SetWordWrap(false);
    texto(QStringLiteral("DESCRIPCIO"), wDescripcion, QStringLiteral("[DESCRIPCIO]")).SetStretch(true);
    // Not placed through texto, so it sets its own click code and x is advanced by hand
    // afterwards. The picture is inset: 72 wide in a column of 76, and 60 high.
    lineas.Picture(QStringLiteral("IMG"), x + 2, 2, wImagen - 4, kAlto - 6)
        .SetField(QStringLiteral("IMG"))
        .SetClickCode(clic);
    x += wImagen;
    // The format has separate sections for positive, negative and zero hours; 1.5 prints as 1.50.
    for (const auto& h : kHoras)
        texto(QLatin1String(h.Campo), wHora, u'[' + QLatin1String(h.Campo) + u']')
            .SetHAlign(haRight)
            .SetDisplayFormat(QStringLiteral("##0.00;-##0.00;#"));
    texto(QStringLiteral("OKCALC"), wMarca, QStringLiteral("[Marca(OKCALC)]"))
        .SetFont(QString::fromLatin1(Listados::kFuenteMarcas), 10)
        .SetHAlign(haCenter);
    TLine& raya = lineas.Line(QStringLiteral("RayaLinea"), 0, kAlto - 1, ancho, 0);
    // Lets the rule move down when a long description stretches the line.
    raya.SetShiftMode(smAlways);
    Listados::Cuenta(r, lineas, QStringLiteral("TotEstructuras"));
    // Colours are read when a run starts, because they are not yet set while the layout is drawn.
    // The vector textos is copied into the callback, which outlives this function; the memos it
    // points to belong to the report.
    Listados::AlEmpezar(r, [&r, textos, &raya](TEngine&) {
        const QColor color = ColorDe(r, QStringLiteral("Color_Texto"));
        for (TMemo* m : textos)
            m->SetTextColor(color);
        raya.SetColor(ColorDe(r, QStringLiteral("Color_Lineas")));
    });
    // Prints the total that Cuenta gathers under the same name.
    Listados::Plantilla_Pie(r, true, QStringLiteral("Total estructuras:"), QStringLiteral("TotEstructuras"));
}

} // namespace talvex
