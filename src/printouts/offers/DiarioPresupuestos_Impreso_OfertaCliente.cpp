/*
 * Turns one commercial document into the two in-memory datasets that the customer offer report
 * prints, then sets the report variables and runs or prepares the report. GeneraDatos drives the
 * work in a fixed order: header record, discount scan, document lines, synthetic rows, sorting,
 * variables. The steps talk through members of the form: the Hay... flags, the last line number
 * and the last source key, so moving a step changes what the later ones see. A derived layout
 * supplies the row definition, fills each row through virtual calls and builds its bands, while
 * appending and posting stay here.
 */
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaCliente.h"

#include "documents/Datos_DiarioCostesEImportesCabecera.h"
#include "documents/Datos_DiarioCostesEImportesLinea.h"
#include "documents/Documento_Categorias.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_Dates.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "platform/db/Field.h"
#include "report/ReportMarkup.h"
#include "store/Data.h"
#include "store/Global_Ajustes.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Direcciones.h"
#include "store/Global_Formulas.h"
#include "store/Global_Lookups.h"
#include "structure/Estructura.h"

#include <memory>

namespace talvex::DiarioPresupuestos_Impreso_OfertaCliente {

using namespace Datos;
using DiarioPresupuestos_Impreso::PonTexto;
using GeneralTable::TablaCampo_GetAsBoolean;
using GeneralTable::TablaCampo_GetAsDate;
using GeneralTable::TablaCampo_GetAsFloat;
using GeneralTable::TablaCampo_GetAsInteger;
using GeneralTable::TablaCampo_GetAsString;

namespace {

// The header record; CABOBSERVA's size depends on the layout.
QStringList definicionCabeceras(int LongitudObservaciones)
{
    // Each entry is name, type and, for strings, a size, separated by semicolons. A field written
    // anywhere in the header step must be listed here. The %1 entry takes the length the layout
    // returns from LongitudObservaciones, 80 unless overridden.
    return {
        QStringLiteral("CABNOMEMPR; String ; 50"),
        QStringLiteral("CABDIREMPR; Memo       "),
        QStringLiteral("CABNOMCLIE; String ; 50"),
        QStringLiteral("CABDIRCLIE; Memo       "),
        QStringLiteral("CABEMACLIE; String ; 50"),
        QStringLiteral("CABTFNCLIE; String ; 20"),
        QStringLiteral("CABNIFCLIE; String ; 20"),
        QStringLiteral("CABNUMERO ; String ; 13"),
        QStringLiteral("CABFECHA  ; String ; 10"),
        QStringLiteral("CABFECHAPR; String ; 10"),
        QStringLiteral("CABABONO  ; String ; 20"),
        QStringLiteral("CABUSUARIO; String ; 20"),
        QStringLiteral("CABPRIORID; String ; 10"),
        QStringLiteral("CABOPERARI; String ; 20"),
        QStringLiteral("CABLUGAREN; String ; 80"),
        QStringLiteral("CABFORMAPA; String ; 80"),
        QStringLiteral("CABOBSERVA; String ; %1").arg(LongitudObservaciones),
        QStringLiteral("CABNOTAS  ; Memo       "),
        QStringLiteral("CABLOGO   ; Blob       "),
        QStringLiteral("CABLOGO2  ; Blob       "),
        QStringLiteral("PIEPTJSDTO; Memo       "),
        QStringLiteral("PIEIMPLINE; String ; 15"),
        QStringLiteral("PIEIMPDTO ; String ; 15"),
        QStringLiteral("PIEPTJDTO ; String ; 20"),
        QStringLiteral("PIEIMPBASE; String ; 15"),
        QStringLiteral("PIEIMPIVA ; String ; 15"),
        QStringLiteral("PIEPTJIVA ; String ; 15"),
        QStringLiteral("PIEIMPRETE; String ; 15"),
        QStringLiteral("PIEPTJRETE; String ; 15"),
        QStringLiteral("PIEIMPTOTA; String ; 15"),
        QStringLiteral("PIEMENSAJE; Memo       "),
    };
}

} // namespace

int LineaSiguiente(int Ultima)
{
    // 12 gives 13, but 9999 gives 9999 again, so a number stays within the four digits of
    // LineaStr. At that limit two synthetic rows can share a number, so LINEA is not a unique key.
    return std::min(Ultima + 1, 9999);
}

QString LineaStr(int Linea)
{
    return General::Int_ToStrZeros(Linea, 4);
}

QString TextoUnidades(double Cantidad)
{
    return General::Float_ToStrShort(-1, 2, Cantidad);
}

QString TextoImporte3(double Valor)
{
    return General::Float_ToStrFixed(-1, 3, Valor);
}

QString TextoDescuentoLinea(double Descuento, const QString& Cadena)
{
    // Only Cadena is escaped: it is free text that could hold markup characters, while the bold
    // tags around the number must reach the memo as markup. Escaping the finished string would
    // print the tags literally.
    return QStringLiteral("<b>") + General::Float_ToStrShort(-1, 3, Descuento) + QStringLiteral("</b> (") +
           report::EscapaHtml(Cadena) + u')';
}

// --- The form -------------------------------------------------------------------------------

TOfertaCliente_Form::TOfertaCliente_Form(const QString& NombreInforme, int Conjunto)
    : TImpreso_Form(NombreInforme), FConjunto(Conjunto)
{
    // The datasets are registered once, while still empty; GeneraDatos later rebuilds and refills
    // these same objects, so the report's link to them holds from run to run.
    Report.AddDataSet(TmpCabeceras, QStringLiteral("TmpCabeceras_FR"));
    Report.AddDataSet(TmpLineas, QStringLiteral("TmpLineas_FR"));
}

TOfertaCliente_Form::~TOfertaCliente_Form() = default;

void TOfertaCliente_Form::PonParametros(const TDiarioPresupuestos_Impreso_OfertaCliente_ParametrosBase& P)
{
    // MostrarSerie is not copied, so it keeps the value the layout's constructor gave it.
    FOpciones.AjustarVentanilla = P.AjustarVentanilla;
    FOpciones.MostrarCifCliente = P.MostrarCifCliente;
    FOpciones.SepararPorVieneDe = P.SepararPorVieneDe;
}

void TOfertaCliente_Form::PonClaveFila(int Linea, const QString& VieneDeNum, const QString& VieneDeStr,
                                       TDatosTipoLinea Tipo)
{
    // The row must already be in append state. VIENEDENUM and LINEA are also the sort key that
    // GeneraDatos applies when rows are grouped, so each row needs both.
    TmpLineas.FieldByName(QStringLiteral("LINEA"))->SetAsInteger(Linea);
    PonTexto(TmpLineas, QStringLiteral("VIENEDENUM"), VieneDeNum);
    PonTexto(TmpLineas, QStringLiteral("VIENEDESTR"), VieneDeStr);
    TmpLineas.FieldByName(QStringLiteral("TIPO"))->SetAsInteger(Tipo);
}

bool TOfertaCliente_Form::PonEstructura(const TLinea& L, db::TField* Estructura, int AnchoBmp, int AltoBmp,
                                        TEstructura* Leida)
{
    // The blob is copied before the type is tested, so rows of other types carry it too even
    // though they return false.
    GeneralTable::TablaCampo_CopiaBlob(Estructura, TmpLineas.FieldByName(QStringLiteral("ESTRUCTURA")));
    if (L.Tipo != dtlNormal)
        return false;
    TEstructura propia;
    // A caller that passes no object still needs the structure read for the drawing, so a local
    // one takes its place.
    TEstructura& est = Leida ? *Leida : propia;
    if (!DiarioPresupuestos_Impreso::LeeEstructura(Estructura, est))
        return false;
    // An empty picture leaves IMAGEN unset but still returns true, because the result tells
    // whether a structure was read, not whether it was drawn.
    const QByteArray imagen = DiarioPresupuestos_Impreso::ImagenEstructura(est, ImagenOpciones(AnchoBmp, AltoBmp));
    if (!imagen.isEmpty())
        TmpLineas.FieldByName(QStringLiteral("IMAGEN"))->SetAsBytes(imagen);
    return true;
}

QStringList TOfertaCliente_Form::DefinicionCabeceras() const
{
    return definicionCabeceras(LongitudObservaciones());
}

QString TOfertaCliente_Form::Etiquetado(const QString& Etiqueta, const QString& Valor, const QString& Sufijo) const
{
    return DiarioPresupuestos_Impreso::TextoEtiquetado(Paleta(), Etiqueta, Valor, Sufijo);
}

void TOfertaCliente_Form::GeneraDatos()
{
    // Any failure from here on closes TmpLineas and passes the same exception on, so a half-filled
    // set of rows is not left open for the caller.
    try {
        RehaceDataset(TmpCabeceras, DefinicionCabeceras());
        RehaceDataset(TmpLineas, DefinicionLineas());
        PosicionaTablas();

        TDatos_DiarioCostesEImportesCabecera cab;
        // Loaded once and handed to every step below, so the foot, the discount scan, the line
        // amounts and the synthetic rows all work from the same totals.
        cab.Load(FTablaCab, FDiario, true);
        llenaCabecera(cab);

        // The range test relies on the order of the journal constants: whatever lies between
        // dd_Presupuestos and dd_Albaranes is included. filasSinteticas uses the same range.
        HayUsuario = Global::Glo_VariosUsuarios && FDiario >= dd_Presupuestos && FDiario <= dd_Albaranes;
        // For invoices the option alone decides. For delivery notes the flag starts false here and
        // recorreLineas raises it when it meets a second source.
        HayVariosVieneDe = FDiario == dd_Facturas && FOpciones.SepararPorVieneDe;
        // The scan only ever raises these flags, so without the reset a second run of the same
        // form would inherit the answers of the first.
        HayDescuentoLineas = false;
        HayReferenciasLineas = false;
        // Must come before the lines are walked, since a layout may consult the flags while
        // filling its rows.
        escaneaDescuentos(cab);
        recorreLineas(cab);
        // Must follow recorreLineas, which leaves the last line number and source key that these
        // rows continue from.
        filasSinteticas(cab);
        // Sorting brings together lines of one source that were apart in the document: sources 5,
        // 7, 5 become 5, 5, 7, each in LINEA order. Ungrouped runs get no index here and no
        // reordering.
        if (HayVariosVieneDe)
            TmpLineas.SetIndexFieldNames(QStringLiteral("VIENEDENUM;LINEA"));
        TmpLineas.First();

        // Set after the rows are built because HayVariosVieneDe can still change during the walk.
        // The layout's own variables go last and may replace a shared one.
        PonVariablesComunes();
        report::TVariables& v = Report.Variables();
        v.Set(QStringLiteral("HayUsuario"), HayUsuario);
        v.Set(QStringLiteral("HayVariosVieneDe"), HayVariosVieneDe);
        v.Set(QStringLiteral("HayDescuentoLineas"), HayDescuentoLineas);
        v.Set(QStringLiteral("TamanyoLogotipo"), TamanyoLogotipo);
        v.Set(QStringLiteral("AjustarMembrete"), FOpciones.AjustarVentanilla);
        PonVariablesPropias();
    } catch (...) {
        TmpLineas.Close();
        throw;
    }
}

bool TOfertaCliente_Form::GeneraInforme()
{
    return GeneraYEjecuta([this] { GeneraDatos(); }, [this] { disenyaUnaVez(); }, Sufijo(), {&TmpLineas});
}

bool TOfertaCliente_Form::Prepara()
{
    // Same sequence as GeneraInforme, data first and layout second, but it stops once the pages
    // are prepared.
    GeneraDatos();
    disenyaUnaVez();
    return Report.Prepare();
}

void TOfertaCliente_Form::disenyaUnaVez()
{
    // A second Disenya would add every band to the same report again. The mark is set only after
    // the call returns, so a build that throws does not count as done.
    if (!FDisenyado) {
        Disenya();
        FDisenyado = true;
    }
}

void TOfertaCliente_Form::llenaCabecera(const TDatos_DiarioCostesEImportesCabecera& Cab)
{
    db::TApolloTable* t = FTablaCab;
    db::TApolloTable* cfg = &Data->ConfigurAUX;
    auto texto = [t](const char* campo) { return TablaCampo_GetAsString(t, QLatin1String(campo), QString()); };
    const QString cliente = texto("CLIENTE");
    const bool ventanilla = FOpciones.AjustarVentanilla;

    QString nombre, bloque;
    // The record stays in append state until the Post at the end; all the header writes, including
    // those made by the helpers and CabeceraPropia, must fall in between.
    TmpCabeceras.Append();
    Global::Empresa_BloqueDireccion(FDiario, nombre, bloque);
    PonTexto(TmpCabeceras, QStringLiteral("CABNOMEMPR"), nombre);
    PonTexto(TmpCabeceras, QStringLiteral("CABDIREMPR"), bloque);
    // The company block seeks the configuration's twin: back on its record.
    cfg->First();
    // nombre and bloque are reused as outputs, so the company's texts have to be stored before
    // this call replaces them.
    Global::Clientes_BloqueDireccion(cliente, FDiario, nombre, bloque, ventanilla, FOpciones.MostrarCifCliente);
    PonTexto(TmpCabeceras, QStringLiteral("CABNOMCLIE"), nombre);
    PonTexto(TmpCabeceras, QStringLiteral("CABDIRCLIE"), bloque);
    QString valor;
    // Only the window layout of quotes and orders fills e-mail and telephone; in other cases both
    // fields keep their blank value.
    if (ventanilla && (FDiario == dd_Presupuestos || FDiario == dd_Pedidos)) {
        Global::Clientes_EmailAdmin(cliente, valor);
        PonTexto(TmpCabeceras, QStringLiteral("CABEMACLIE"), valor);
        Global::Clientes_Telefono(cliente, valor);
        PonTexto(TmpCabeceras, QStringLiteral("CABTFNCLIE"), valor);
    }
    // With the window layout, delivery notes and invoices carry the tax number whatever the option
    // says, and other journals only when MostrarCifCliente is set. Without it this field stays
    // blank and the option acts only through the address block above.
    if (ventanilla && (FDiario == dd_Albaranes || FDiario == dd_Facturas || FOpciones.MostrarCifCliente)) {
        Global::Clientes_CifNif(cliente, valor);
        PonTexto(TmpCabeceras, QStringLiteral("CABNIFCLIE"), valor);
    }
    DiarioPresupuestos_Impreso::PonCamposDocumento(TmpCabeceras, t);
    PonTexto(TmpCabeceras, QStringLiteral("CABLUGAREN"), General::Str_Trim(texto("LUGARENT")));
    Global::Formaspa_Nombre(texto("FORMAPAGO"), valor);
    PonTexto(TmpCabeceras, QStringLiteral("CABFORMAPA"), General::Str_Capitalize(General::Str_Trim(valor)));
    PonTexto(TmpCabeceras, QStringLiteral("CABOBSERVA"), General::Str_Trim(texto("OBSERVAIMP")));
    PonTexto(TmpCabeceras, QStringLiteral("CABNOTAS"), texto("NOTASIMP"));

    // The colour choice selects both logos together, so a colour logo is not paired with a black
    // and white one.
    const bool color = FParametrosFR.Color == dic_Color;
    GeneralTable::TablaCampo_CopiaBlob(cfg, &TmpCabeceras, color ? QStringLiteral("EMPLOGO") : QStringLiteral("EMPLOGOBN"),
                                       QStringLiteral("CABLOGO"));
    GeneralTable::TablaCampo_CopiaBlob(cfg, &TmpCabeceras,
                                       color ? QStringLiteral("EMPLOGO2") : QStringLiteral("EMPLOGO2BN"),
                                       QStringLiteral("CABLOGO2"));
    TamanyoLogotipo = DatosEmpresaLogo_Tamanyo_DeInteger(
        TablaCampo_GetAsInteger(cfg, QStringLiteral("EMPLOGOTAM?"), 0));

    // The helper writes its foot fields into the open record and also returns the figures; the
    // total is written here, with two decimals and the euro sign.
    const TPieDocumento pie = DiarioPresupuestos_Impreso::PonImportesPie(TmpCabeceras, Cab);
    PonTexto(TmpCabeceras, QStringLiteral("PIEIMPTOTA"), General::Float_ToStrFixed(-1, 2, pie.Total) + QStringLiteral(" €"));
    PonTexto(TmpCabeceras, QStringLiteral("PIEMENSAJE"), DiarioPresupuestos_Impreso::MensajeDiario(FDiario, false));
    CabeceraPropia(Cab);
    TmpCabeceras.Post();
}

void TOfertaCliente_Form::escaneaDescuentos(const TDatos_DiarioCostesEImportesCabecera& Cab)
{
    // When the header does not say that discounts are given on the lines there is nothing to scan,
    // and HayDescuentoLineas stays false.
    if (Cab.FPtjDtoQueC != dpdqcIndicadoEnLineas)
        return;
    const QString clave = ClaveDocumento();
    TDatos_DiarioCostesEImportesLinea lin;
    // Places the cursor on the document's first line; the loop then runs while the key matches, so
    // a document without lines ends at once.
    GeneralApollo::Apollo_Busca(FTablaLin, QStringLiteral("NUM"), clave);
    while (!HayDescuentoLineas && !GeneralApollo::Apollo_ClaveEofODistinta(FTablaLin, clave)) {
        lin.Load(FTablaCab, FTablaLin, FDiario, true);
        if (!lin.FCadenaDescuentoMixta.isEmpty())
            HayDescuentoLineas = true;
        if (BuscaReferencias() &&
            General::Str_IsNotBlank(TablaCampo_GetAsString(FTablaLin, QStringLiteral("REFERENCIA"), QString())))
            HayReferenciasLineas = true;
        FTablaLin->Next();
    }
}

void TOfertaCliente_Form::recorreLineas(const TDatos_DiarioCostesEImportesCabecera& Cab)
{
    const QString clave = ClaveDocumento();
    db::TApolloTable* t = FTablaLin;
    TDatos_DiarioCostesEImportesLinea lin;
    // With taxes in the prices, the lines' shares of the header's amounts.
    const TDatos_DiarioCostesEImportesLinea::TLineasConImpuestos conImpuestos =
        TDatos_DiarioCostesEImportesLinea::LineasConImpuestos(FTablaCab, t, FDiario, Cab);
    const bool agrupa = FDiario == dd_Albaranes && FOpciones.SepararPorVieneDe;
    // These starting values serve a document without lines: its first synthetic row gets number 1
    // and the source key Z.
    FUltimaLinea = 0;
    FUltimoVieneDe = QStringLiteral("Z");
    bool primera = true;
    auto texto = [t](const char* campo) { return TablaCampo_GetAsString(t, QLatin1String(campo), QString()); };
    GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"), clave);
    while (!GeneralApollo::Apollo_ClaveEofODistinta(t, clave)) {
        TLinea L;
        L.Linea = TablaCampo_GetAsInteger(t, QStringLiteral("LINEA"), 0);
        L.Descripcio = texto("DESCRIPCIO");
        const QString vieneNum = General::Str_Trim(TablaCampo_GetAsString(t, QStringLiteral("VIENEDENUM?"), QString()));
        const int vieneVer = TablaCampo_GetAsInteger(t, QStringLiteral("VIENEDEVER?"), 0);
        L.VieneDeNum = Global::Diario_NumeroYVersion(vieneNum, vieneVer);
        L.VieneDeStr = DiarioPresupuestos_Impreso::VieneDeTexto(FDiario, vieneNum, vieneVer);
        L.Tipo = DatosTipoLinea_DeInteger(TablaCampo_GetAsInteger(t, QStringLiteral("TIPO"), 0));
        L.Referencia = General::Str_Trim(texto("REFERENCIA"));
        L.Serie = General::Str_Trim(texto("SERIE"));
        L.Estructu = General::Str_Trim(TablaCampo_GetAsString(t, QStringLiteral("ESTRUCTU?"), QString()));
        L.Ancho = TablaCampo_GetAsInteger(t, QStringLiteral("ANCHO"), 0);
        L.Alto = TablaCampo_GetAsInteger(t, QStringLiteral("ALTO"), 0);
        Global::Acabados_Nombre(texto("ACABPER"), L.Acabado);
        Global::Vidrios_Nombre(texto("VIDRIO"), L.Vidrio);
        L.Cantidad = TablaCampo_GetAsFloat(t, QStringLiteral("CANTIDAD"), 0);
        lin.Load(FTablaCab, t, FDiario, true, &conImpuestos);

        // Compares with the previous line only, which is enough: for sources A, A, B the third
        // line raises the flag, and it stays raised. primera keeps the starting Z from counting as
        // a change.
        if (agrupa && !primera && L.VieneDeNum != FUltimoVieneDe)
            HayVariosVieneDe = true;
        primera = false;
        FUltimaLinea = L.Linea;
        FUltimoVieneDe = L.VieneDeNum;

        // The layout only fills fields; append and post are done here. Next waits until after the
        // row because the ESTRUCTURA field passed on belongs to the current record.
        TmpLineas.Append();
        FilaLinea(L, lin, t->FieldByName(QStringLiteral("ESTRUCTURA")));
        TmpLineas.Post();
        t->Next();
    }
}

void TOfertaCliente_Form::filasSinteticas(const TDatos_DiarioCostesEImportesCabecera& Cab)
{
    if (FDiario < dd_Presupuestos || FDiario > dd_Albaranes)
        return;
    const struct {
        TDatosTipoLinea Tipo;
        Documento::TCategoria Cat;
        const char16_t* Texto;
    } filas[] = {{dtlDespunte, Documento::catDpV, kTextoDespunte}, {dtlOfertas, Documento::catOfV, kTextoOfertas}};
    for (const auto& f : filas) {
        if (Cab.FImporte[size_t(f.Cat)] == 0)
            continue;
        TFilaSintetica s;
        s.Tipo = f.Tipo;
        s.Linea = FUltimaLinea = LineaSiguiente(FUltimaLinea);
        s.Texto = QString::fromUtf16(f.Texto);
        // When rows are grouped, Z gives the synthetic rows a group of their own, sorted after
        // source keys that start with a digit. Otherwise they take the last line's key and cause
        // no group change.
        s.VieneDeNum = HayVariosVieneDe ? QStringLiteral("Z") : FUltimoVieneDe;
        s.Importe = Cab.FImporte[size_t(f.Cat)];
        s.ImporteC = Cab.FImporteC[size_t(f.Cat)];
        TmpLineas.Append();
        FilaSintetica(s);
        TmpLineas.Post();
    }
}

} // namespace talvex::DiarioPresupuestos_Impreso_OfertaCliente
