/*
 * Turns the bars of a document's stored optimisation into a printed cut sheet. generaBarras sorts
 * the bars into groups and writes a record per bar and one per group; both carry IDPERFIL, and
 * GeneraDatos links them by it as detail and master. disenya builds the layout a single time, and
 * its callbacks add up the offcuts while the report runs. GeneraInforme goes through data, layout
 * and output in that order and closes the datasets on every way out, while Prepara stops at the
 * prepared pages and leaves them open.
 */
#include "printouts/taller/DiarioPresupuestos_Impreso_HojaCortes.h"

#include "printouts/frame/DiarioPresupuestos_Impreso_Pie.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_Interno.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_Interno_Pagina.h"

#include "catalogue/perfiles/Global_Perfiles.h"
#include "controls/dialogs/DlgWorking.h"
#include "documents/Datos_Optimizacion.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "report/Report.h"
#include "report/ReportMarkup.h"
#include "store/Global_Formulas.h"
#include "store/Global_Lookups.h"

#include <QImage>

#include <memory>

namespace talvex::DiarioPresupuestos_Impreso_HojaCortes {

using namespace Datos;

bool Imprimir(const TParametros& P, const GlobalFastReport::TFR_Parametros& FR, TDatosDiario Diario)
{
    const bool sirve = DiarioPresupuestos_Impreso::Sirve("HojaCortes", Diario);
    // The form is created inside the callback, so its datasets and its report exist only while the
    // frame runs it and are gone when it returns.
    return DiarioPresupuestos_Impreso::Imprimir(P.Si && sirve, true, [&] {
        auto form = std::make_unique<TDiarioPresupuestos_Impreso_HojaCortes_Form>();
        // Replaces the starting values that the constructor put in.
        form->FParametros = P;
        form->PonParametrosFR(FR);
        form->PonDiario(Diario);
        return form->GeneraInforme();
    });
}

// Searches the groups made so far for one equal in all six values and opens a new one when there
// is none. Bars are not merged, only their Unidades are added up. With bars A x3, B x2 and A x1,
// alike in the rest, the groups are 00000 with 4 and 00001 with 2, and GrupoDeBarra is 0, 1, 0.
std::vector<TGrupoBarras> AgrupaBarras(const TDatos_Optimizacion& Optimizacion, std::vector<int>& GrupoDeBarra)
{
    std::vector<TGrupoBarras> grupos;
    // The loop gives each bar a group, so no -1 is left on return and generaBarras can index the
    // groups with these values unchecked.
    GrupoDeBarra.assign(size_t(Optimizacion.Barras_Count()), -1);
    for (int i = 0; i < Optimizacion.Barras_Count(); ++i) {
        const TDatos_Optimizacion_Barra& b = *Optimizacion.Barras_Get(i);
        // Without a match g ends at the number of groups, which is also the index push_back gives
        // to the new one.
        int g = 0;
        for (; g < int(grupos.size()); ++g) {
            const TGrupoBarras& x = grupos[size_t(g)];
            if (x.Perfil == b.Perfil && x.Acabado == b.Acabado && x.Subacabado == b.SubAcabado && x.Medida == b.Medida &&
                x.MedidaDescCab == b.MedidaDescCab && x.MedidaDescCor == b.MedidaDescCor)
                break;
        }
        if (g == int(grupos.size())) {
            TGrupoBarras x;
            // Five digits fill the IDPERFIL field exactly, and the leading zeros make its text
            // order the order of creation.
            x.IdPerfil = General::Int_ToStrZeros(g, 5);
            x.Perfil = b.Perfil;
            x.Acabado = b.Acabado;
            x.Subacabado = b.SubAcabado;
            x.Medida = b.Medida;
            x.MedidaDescCab = b.MedidaDescCab;
            x.MedidaDescCor = b.MedidaDescCor;
            grupos.push_back(x);
        }
        // Serves new and found groups alike, since a new one starts with 0 units.
        grupos[size_t(g)].Unidades += b.Unidades;
        GrupoDeBarra[size_t(i)] = g;
    }
    return grupos;
}

// Usado is what remains after the offcut, so the two always add up to the bar. A bar of 6500 with
// MedidaSob 300 and MedidaLibre 200 gives Resto 500, Usado 6000 and a percentage of about 7.69.
TResto RestoDeBarra(const TDatos_Optimizacion_Barra& Barra)
{
    TResto r;
    r.Resto = Barra.MedidaSob + Barra.MedidaLibre;
    r.Usado = Barra.Medida - r.Resto;
    r.Porcentaje = Global::Porcentaje(r.Resto, Barra.Medida);
    return r;
}

// The memo that prints this text reads markup, so whatever comes from the data is escaped: a "<"
// in a name would otherwise be taken for the start of a tag. Only the bold tags written here are
// meant as markup.
QString TextoPerfil(const TGrupoBarras& Grupo)
{
    using report::EscapaHtml;
    QString acabado;
    Global::Acabados_Nombre(Grupo.Acabado, acabado);
    QString t = QStringLiteral("Perfil <b>") + EscapaHtml(Grupo.Perfil) + QStringLiteral(": ") +
                EscapaHtml(Global::Perfil_Nombre(Grupo.Perfil)) + QStringLiteral("</b>    Acabado ") +
                EscapaHtml(Grupo.Acabado) + QStringLiteral(": ") + EscapaHtml(acabado);
    // A blank sub-finish adds nothing, not even the empty brackets.
    if (General::Str_IsNotBlank(Grupo.Subacabado))
        t += QStringLiteral(" (") + EscapaHtml(General::Str_Trim(Grupo.Subacabado)) + u')';
    return t;
}

// Plain text, unescaped because its memo does not read markup. Four bars of 900 with an end trim
// of 20 and a saw cut of 5 give "4 barras de 900 mm.  (Descabezado= 20 , Sierra= 5)".
QString TextoDatos(const TGrupoBarras& Grupo)
{
    using General::Int_ToStrGrouped;
    return Int_ToStrGrouped(Grupo.Unidades) + QStringLiteral(" barras de ") + Int_ToStrGrouped(Grupo.Medida) +
           QStringLiteral(" mm.  (Descabezado= ") + Int_ToStrGrouped(Grupo.MedidaDescCab) +
           QStringLiteral(" , Sierra= ") + Int_ToStrGrouped(Grupo.MedidaDescCor) + u')';
}

} // namespace talvex::DiarioPresupuestos_Impreso_HojaCortes

namespace talvex {

using namespace Datos;
using namespace report;
using namespace DiarioPresupuestos_Impreso_HojaCortes;
namespace Interno = DiarioPresupuestos_Impreso_Interno;
namespace Pagina = DiarioPresupuestos_Impreso_Interno_Pagina;
using DiarioPresupuestos_Impreso::ColorDe;
using DiarioPresupuestos_Impreso::PonTexto;
using DiarioPresupuestos_Impreso::VariableBool;
using DiarioPresupuestos_Impreso_Pie::TextoInforme;

namespace {

// The bar rows: how many, the picture, the offcut and its percentage.
constexpr double kCantidadAncho = 40;
// The picture runs from 42 to 594, the offcut from 595 to 647, and the percentage takes the rest
// up to the page's width, so a change in one column has to be carried to its neighbours.
constexpr double kImagenLeft = 42, kImagenAncho = 552;
constexpr double kRestoLeft = 595, kRestoAncho = 52;
constexpr double kPtjLeft = kRestoLeft + kRestoAncho, kPtjAncho = Pagina::kAncho - kPtjLeft;
// The row's two possible heights; the start callback in disenya chooses one for the whole sheet.
constexpr double kAltoBarra = 24, kAltoBarraLinea = 40;
// Millimetres and percentages of the totals: a zero total prints blank.
const char* const kFormatoMm = "###,##0;-###,##0;#";
const char* const kFormatoPtj = "#0.00;-#0.00;#";

} // namespace

TDiarioPresupuestos_Impreso_HojaCortes_Form::TDiarioPresupuestos_Impreso_HojaCortes_Form()
    : TImpreso_Form(QStringLiteral("HojaCortes"))
{
    DiarioPresupuestos_Impreso_HojaCortes::Parametros_Init(FParametros, dd_Presupuestos);
    Report.AddDataSet(TmpCabeceras, QStringLiteral("TmpCabeceras_FR"));
    Report.AddDataSet(TmpPerfiles, QStringLiteral("TmpPerfiles_FR"));
    Report.AddDataSet(TmpBarras, QStringLiteral("TmpBarras_FR"));
}

// Members are destroyed in reverse order of declaration, so TmpPerfiles_DS goes before TmpBarras.
// Unlinking first keeps the detail from holding a pointer to a source that no longer exists.
TDiarioPresupuestos_Impreso_HojaCortes_Form::~TDiarioPresupuestos_Impreso_HojaCortes_Form()
{
    TmpBarras.SetMasterSource(nullptr);
}

// Undoes the link before closing the detail and then its master. When GeneraDatos fails inside
// GeneraInforme this runs twice, from the catch and from the guard, so each step has to bear being
// repeated.
void TDiarioPresupuestos_Impreso_HojaCortes_Form::cierra()
{
    TmpBarras.SetMasterSource(nullptr);
    TmpBarras.Close();
    TmpPerfiles.Close();
    TmpCabeceras.Close();
}

void TDiarioPresupuestos_Impreso_HojaCortes_Form::GeneraDatos()
{
    try {
        // A run through Prepara leaves the link in place; it has to be off before the master is
        // rebuilt and the detail filled.
        TmpBarras.SetMasterSource(nullptr);
        RehaceDataset(TmpCabeceras, Interno::DefinicionCabeceras());
        RehaceDataset(TmpPerfiles, {
                                       QStringLiteral("IDPERFIL  ; String ;  5"),
                                       QStringLiteral("CODIGO    ; String ; 13"),
                                       QStringLiteral("NOMBRE    ; String ; 80"),
                                       QStringLiteral("TXTPERFIL ; Memo       "),
                                       QStringLiteral("TXTDATOS  ; Memo       "),
                                       QStringLiteral("IMAGEN    ; Blob       "),
                                   });
        RehaceDataset(TmpBarras, {
                                     QStringLiteral("IDPERFIL  ; String ;  5"),
                                     QStringLiteral("IDBARRA   ; String ;  5"),
                                     QStringLiteral("CANTIDAD  ; Integer    "),
                                     QStringLiteral("MEDIDA    ; Integer    "),
                                     QStringLiteral("USADO     ; Integer    "),
                                     QStringLiteral("RESTO     ; Integer    "),
                                     QStringLiteral("CANTIDAD_T; String ; 15"),
                                     QStringLiteral("RESTO_T   ; String ; 15"),
                                     QStringLiteral("PTJDPT_T  ; String ; 15"),
                                     QStringLiteral("IMAGEN    ; Blob       "),
                                 });
        // The header and the optimisation are read from FTablaCab below, so the tables must be
        // positioned by now.
        PosicionaTablas();

        // The header's document fields only: no cost breakdown.
        TmpCabeceras.Append();
        Interno::LlenaCabecera(TmpCabeceras, FTablaCab);
        TmpCabeceras.Post();
        HayUsuario = Interno::HayUsuario(FDiario);
        generaBarras();

        // Changes only the order in which the groups print; the link to the bars goes by IDPERFIL
        // with either index.
        TmpPerfiles.SetIndexFieldNames(FParametros.PorCodigo ? QStringLiteral("CODIGO") : QStringLiteral("NOMBRE"));
        // IDPERFIL leads because the link uses it. IDBARRA is padded with zeros, so the bars of a
        // group keep the order they have in the optimisation.
        TmpBarras.SetIndexFieldNames(QStringLiteral("IDPERFIL;IDBARRA"));
        TmpBarras.SetMasterFields(QStringLiteral("IDPERFIL"));
        // Linked only now that both datasets are full, so that no record is added to a detail that
        // follows its master.
        TmpBarras.SetMasterSource(&TmpPerfiles_DS);
        TmpPerfiles.First();

        PonVariablesComunes();
        report::TVariables& v = Report.Variables();
        v.Set(QStringLiteral("HayUsuario"), HayUsuario);
        // The start callback in disenya reads this variable to choose the height of the rows,
        // which lets a layout built once serve data generated later.
        v.Set(QStringLiteral("TrozosIncluyenLinea"), TrozosIncluyenLinea);
    } catch (...) {
        cierra();
        throw;
    }
}

// Writes the bars first and the groups afterwards, each bar taking the IdPerfil of its group.
// Without bars both datasets stay empty, and the sheet has just its header record.
void TDiarioPresupuestos_Impreso_HojaCortes_Form::generaBarras()
{
    // A missing, empty or unreadable blob leaves no bars, silently (the
    // field's reader would warn of damaged data).
    TDatos_Optimizacion optimizacion;
    db::TField* blob = GeneralTable::Tabla_FieldByName(FTablaCab, QStringLiteral("OPTIMIZCOR ?"));
    if (GeneralTable::TablaCampo_EsBlobConDatos(blob))
        optimizacion.LoadFrom_Bytes(blob->AsBytes());
    std::vector<int> grupoDeBarra;
    const std::vector<TGrupoBarras> grupos = AgrupaBarras(optimizacion, grupoDeBarra);

    // Cleared first because the form can generate its data more than once. A single cut with a
    // LineaOrigen, in whichever bar, raises it for the whole sheet.
    TrozosIncluyenLinea = false;
    for (const TDatos_Optimizacion_Barra& b : optimizacion.Barras())
        for (const TDatos_Optimizacion_Corte& c : b.Cortes)
            TrozosIncluyenLinea = TrozosIncluyenLinea || !c.LineaOrigen.isEmpty();

    QImage dibujo;
    for (int i = 0; i < optimizacion.Barras_Count(); ++i) {
        const TDatos_Optimizacion_Barra& b = *optimizacion.Barras_Get(i);
        const TResto r = RestoDeBarra(b);
        TmpBarras.Append();
        PonTexto(TmpBarras, QStringLiteral("IDPERFIL"), grupos[size_t(grupoDeBarra[size_t(i)])].IdPerfil);
        PonTexto(TmpBarras, QStringLiteral("IDBARRA"), General::Int_ToStrZeros(i, 5));
        // The integers feed the sums in disenya; the fields ending in _T hold the formatted texts
        // that the row prints.
        TmpBarras.FieldByName(QStringLiteral("CANTIDAD"))->SetAsInteger(b.Unidades);
        TmpBarras.FieldByName(QStringLiteral("MEDIDA"))->SetAsInteger(b.Medida);
        TmpBarras.FieldByName(QStringLiteral("USADO"))->SetAsInteger(r.Usado);
        TmpBarras.FieldByName(QStringLiteral("RESTO"))->SetAsInteger(r.Resto);
        PonTexto(TmpBarras, QStringLiteral("CANTIDAD_T"), General::Int_ToStrGrouped(b.Unidades));
        PonTexto(TmpBarras, QStringLiteral("RESTO_T"), General::Int_ToStrGrouped(r.Resto));
        PonTexto(TmpBarras, QStringLiteral("PTJDPT_T"), General::Float_ToStrShort0(-1, 2, r.Porcentaje));
        optimizacion.DisplayBarraToBitmap(i, dibujo);
        // A bar without a picture leaves IMAGEN unset and still gets its row.
        if (!dibujo.isNull())
            GeneralTable::TablaCampo_SaveBitmapToBlob(TmpBarras.FieldByName(QStringLiteral("IMAGEN")), dibujo);
        TmpBarras.Post();
    }

    for (const TGrupoBarras& g : grupos) {
        TmpPerfiles.Append();
        PonTexto(TmpPerfiles, QStringLiteral("IDPERFIL"), g.IdPerfil);
        PonTexto(TmpPerfiles, QStringLiteral("CODIGO"), g.Perfil);
        // The name is stored, not looked up while printing, because TmpPerfiles may be sorted by
        // it.
        PonTexto(TmpPerfiles, QStringLiteral("NOMBRE"), Global::Perfil_Nombre(g.Perfil));
        PonTexto(TmpPerfiles, QStringLiteral("TXTPERFIL"), TextoPerfil(g));
        PonTexto(TmpPerfiles, QStringLiteral("TXTDATOS"), TextoDatos(g));
        Interno::PonImagenArticulo(QStringLiteral("PER"), g.Perfil, TmpPerfiles.FieldByName(QStringLiteral("IMAGEN")));
        TmpPerfiles.Post();
    }
}

bool TDiarioPresupuestos_Impreso_HojaCortes_Form::GeneraInforme()
{
    // Being declared first it is destroyed last, so the datasets stay open until Ejecuta has
    // finished and are closed after a return as well as after an exception.
    struct Cierra {
        TDiarioPresupuestos_Impreso_HojaCortes_Form& Form;
        ~Cierra() { Form.cierra(); }
    } cierraAlFinal{*this};
    {
        // The inner block ends the waiting dialog before the output starts.
        TDlgWorking espera(QStringLiteral("Por favor espere, generando datos"), false);
        GeneraDatos();
    }
    SueltaDocumento();
    disenya();
    return Ejecuta(DiarioPresupuestos_Impreso::NombreFichero(
        FDiario, GeneralTable::TablaCampo_GetAsString(FTablaCab, QStringLiteral("NUMERO"), QString()),
        GeneralTable::TablaCampo_GetAsInteger(FTablaCab, QStringLiteral("VERSION?"), 0), QStringLiteral("HojaCortes")));
}

// Has no closing guard: the datasets remain open and linked after a successful call, and the next
// GeneraDatos starts by undoing that link.
bool TDiarioPresupuestos_Impreso_HojaCortes_Form::Prepara()
{
    GeneraDatos();
    disenya();
    return Report.Prepare();
}

void TDiarioPresupuestos_Impreso_HojaCortes_Form::disenya()
{
    // A second pass would add every band and view again. Whatever changes from run to run
    // therefore belongs in the callbacks or in report variables, not in the layout code.
    if (FDisenyado)
        return;
    FDisenyado = true;
    TReport& r = Report;
    auto color = [&r](const char* rol) { return ColorDe(r, QStringLiteral("Color_") + QLatin1String(rol)); };
    // The returned band is hidden because each group heading carries the titles of its own
    // columns.
    Pagina::DisenyaCabecera(r, TmpCabeceras, {kConjunto, false}).SetVisible(false);
    r.Page().BottomMargin = 15;

    // The common look of the numeric cells. It captures locals by reference, so it is for use
    // while disenya runs and must not be kept by a callback.
    auto celda = [&](TBand& b, const char* nombre, double left, double top, double width, double height,
                     const QString& texto) -> TMemo& {
        return b.Memo(QLatin1String(nombre), left, top, width, height, texto)
            .SetFont(QStringLiteral("Arial"), 8)
            .SetTextColor(color("Texto"))
            .SetHAlign(haRight)
            .SetVAlign(vaCenter)
            .SetWordWrap(false)
            .SetGaps(3, 1);
    };

    // A group: the profile and finish, the bars, the drawing and the titles
    // of the offcut columns.
    TDataBand& perfiles = r.Master(TmpPerfiles, QStringLiteral("BandaPerfiles")).SetHeight(48);
    perfiles.SetPrintIfDetailEmpty(true);
    perfiles.Box(QStringLiteral("PerfilRec"), 0, 8, Pagina::kAncho, 40)
        .SetFill(color("Fondo"))
        .SetFrame(fsAll, color("Lineas"));
    // Markup is on for the bold tags that TextoPerfil writes. The memo ends at 524, short of the
    // drawing at 530.
    perfiles.Memo(QStringLiteral("TXTPERFIL"), 4, 10, 520, 17, QStringLiteral("[TXTPERFIL]"))
        .SetMarkup(true)
        .SetFont(QStringLiteral("Arial"), 9)
        .SetTextColor(color("Texto"))
        .SetWordWrap(false)
        .SetClipped(true);
    perfiles.Memo(QStringLiteral("TXTDATOS"), 4, 28, 520, 17, QStringLiteral("[TXTDATOS]"))
        .SetFont(QStringLiteral("Arial"), 8)
        .SetTextColor(color("Texto"))
        .SetWordWrap(false)
        .SetClipped(true);
    perfiles.Picture(QStringLiteral("IMAGEN"), 530, 10, 60, 36).SetField(QStringLiteral("IMAGEN"));
    celda(perfiles, "TituloResto", kRestoLeft, 30, kRestoAncho, 16, TextoInforme(kConjunto, 53, QStringLiteral("1")))
        .SetBold(true);
    celda(perfiles, "TituloPtj", kPtjLeft, 30, kPtjAncho, 16, TextoInforme(kConjunto, 53, QStringLiteral("2")))
        .SetBold(true);

    // A bar.
    TDataBand& barras = perfiles.Detail(TmpBarras, QStringLiteral("BandaBarras")).SetHeight(kAltoBarra);
    TBox& barraRec = barras.Box(QStringLiteral("BarraRec"), 0, 0, Pagina::kAncho, kAltoBarra);
    barraRec.SetFill(color("Fondo")).SetFrame(fsLeft | fsRight | fsBottom, color("LineasAtenu"));
    // This and the other views of the row are kept by reference because the start callback changes
    // their height.
    TMemo& cantidad = celda(barras, "CANTIDAD_T", 0, 2, kCantidadAncho, kAltoBarra - 4, QStringLiteral("[CANTIDAD_T]"));
    TPicture& imagen = barras.Picture(QStringLiteral("IMAGEN"), kImagenLeft, 2, kImagenAncho, kAltoBarra - 4);
    imagen.SetField(QStringLiteral("IMAGEN"));
    TMemo& resto = celda(barras, "RESTO_T", kRestoLeft, 2, kRestoAncho, kAltoBarra - 4, QStringLiteral("[RESTO_T]"));
    TMemo& ptj = celda(barras, "PTJDPT_T", kPtjLeft, 2, kPtjAncho, kAltoBarra - 4, QStringLiteral("[PTJDPT_T]"));

    // The group's total: only under two bar rows or more.
    TBand& totalPerfil = barras.Footer(QStringLiteral("BandaBarrasTotal")).SetHeight(22).SetMinRows(2);
    totalPerfil.Box(QStringLiteral("TotalPerfilRec"), 0, 0, Pagina::kAncho, 22)
        .SetFill(color("Fondo"))
        .SetFrame(fsAll, color("Lineas"));
    celda(totalPerfil, "TotalPerfil", 300, 2, kRestoLeft - 300, 18, TextoInforme(kConjunto, 54, QStringLiteral("1")))
        .SetBold(true);
    celda(totalPerfil, "TotResto", kRestoLeft, 2, kRestoAncho, 18, QStringLiteral("[TotResto]"))
        .SetDisplayFormat(QLatin1String(kFormatoMm))
        .SetBold(true);
    celda(totalPerfil, "TotPtj", kPtjLeft, 2, kPtjAncho, 18, QStringLiteral("[TotPtj]"))
        .SetDisplayFormat(QLatin1String(kFormatoPtj))
        .SetBold(true);

    // The sheet's total.
    TBand& totalListado = r.Summary(QStringLiteral("BandaPerfilesTotal")).SetHeight(32);
    totalListado.Box(QStringLiteral("TotalListadoRec"), 0, 8, Pagina::kAncho, 24)
        .SetFill(color("FondoColumnas"))
        .SetFrame(fsAll, color("Lineas"));
    // Starts from celda and then sets size and colour again; the later calls win over the ones
    // made there.
    auto total = [&](const char* nombre, double left, double width, const QString& texto) -> TMemo& {
        return celda(totalListado, nombre, left, 10, width, 20, texto)
            .SetFontSize(9)
            .SetBold(true)
            .SetTextColor(color("TextoColumnas"));
    };
    total("TotalListado", 300, kRestoLeft - 300, TextoInforme(kConjunto, 54, QStringLiteral("2")));
    total("TotTotResto", kRestoLeft, kRestoAncho, QStringLiteral("[TotTotResto]"))
        .SetDisplayFormat(QLatin1String(kFormatoMm));
    total("TotTotPtj", kPtjLeft, kPtjAncho, QStringLiteral("[TotTotPtj]")).SetDisplayFormat(QLatin1String(kFormatoPtj));

    // Totals: the sheet's once per pass (never per page: a page event would
    // keep only the last page's), the group's at its heading.
    auto ponTotales = [&r](const char* resto, const char* ptj, const TTotales& t) {
        // The percentage comes from the sums, not from averaging the rows. Two bars of 6000
        // leaving 600 each and one of 3000 leaving 900 make 2100 of 15000, which is 14, whereas
        // the rows' 10 and 30 would average 20.
        r.Variables().Set(QLatin1String(resto), t.Resto);
        r.Variables().Set(QLatin1String(ptj), Global::Porcentaje(double(t.Resto), double(t.Medida)));
    };
    r.SetOnStartReport([this, &r, &barras, &barraRec, &cantidad, &imagen, &resto, &ptj, ponTotales](TEngine&) {
        // Starting each pass from zero keeps a second pass from adding to the first one's sums.
        FListado = {};
        FGrupo = {};
        ponTotales("TotResto", "TotPtj", FGrupo);
        ponTotales("TotTotResto", "TotTotPtj", FListado);
        // The bars' pictures are taller when their cuts carry the line.
        const double alto = VariableBool(r, QStringLiteral("TrozosIncluyenLinea")) ? kAltoBarraLinea : kAltoBarra;
        barras.SetHeight(alto);
        barraRec.SetHeight(alto);
        // Four less than the row leaves a margin of 2 above and below: 20 in a row of 24, 36 in
        // one of 40.
        for (TView* v : std::initializer_list<TView*>{&cantidad, &imagen, &resto, &ptj})
            v->SetHeight(alto - 4);
    });
    // The heading prints before the group's bars, so the sum is back at zero when the first of
    // them is added.
    perfiles.SetOnBeforePrint([this](TEngine&) { FGrupo = {}; });
    db::TDataSet* ds = &TmpBarras;
    barras.SetOnBeforePrint([this, ds](TEngine&) {
        // A record stands for several equal bars, so its measures count that many times: 3 bars of
        // 6500 leaving 500 add 19500 and 1500. The products are worked out in 64 bits, beyond the
        // range of an int.
        const qint64 cantidad = ds->FieldByName(QStringLiteral("CANTIDAD"))->AsInteger();
        const qint64 medida = cantidad * ds->FieldByName(QStringLiteral("MEDIDA"))->AsInteger();
        const qint64 resto = cantidad * ds->FieldByName(QStringLiteral("RESTO"))->AsInteger();
        FGrupo.Medida += medida;
        FGrupo.Resto += resto;
        FListado.Medida += medida;
        FListado.Resto += resto;
    });
    // The variables are set just before the footer prints, when all the group's rows have been
    // added.
    totalPerfil.SetOnBeforePrint([this, ponTotales](TEngine&) { ponTotales("TotResto", "TotPtj", FGrupo); });
    totalListado.SetOnBeforePrint([this, ponTotales](TEngine&) { ponTotales("TotTotResto", "TotTotPtj", FListado); });
}

} // namespace talvex
