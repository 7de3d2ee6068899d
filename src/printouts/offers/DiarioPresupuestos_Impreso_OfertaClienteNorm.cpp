/*
 * Prints the normal customer offer, in which each line is a box of labelled cells under its
 * description. FilaLinea and FilaSintetica fill TmpLineas with formatted text, and FilasLinea
 * decides, from the row kind and two options, which cells stand in which row and where.
 * TBandaLineasNorm holds one label and value pair per field; for each record antes asks FilasLinea
 * for the cells and coloca moves the matching pairs into place and hides the rest. The
 * MostrarSerie option reaches the band as a report variable, set in PonVariablesPropias. Cells
 * find their views by field name, so the names must agree throughout.
 */
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaClienteNorm.h"

#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaCliente_Pagina.h"

#include "documents/Datos_DiarioCostesEImportesLinea.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_NumberText.h"
#include "platform/db/Field.h"
#include "report/ReportMarkup.h"
#include "store/Datos_Configuracion.h"

#include <QHash>

#include <memory>

namespace talvex::DiarioPresupuestos_Impreso_OfertaClienteNorm {

using namespace Datos;
using namespace DiarioPresupuestos_Impreso_OfertaCliente;

namespace {

// Edges of the area for fields. The last cell of a row takes its width from R - L less its own
// offset, so it always ends at R whatever the two constants are.
constexpr double L = kNormCamposLeft;
constexpr double R = kNormCamposRight;

// The last argument is the width reserved for the label, not its text; the value gets what remains
// of the cell.
TCelda celda(const char* campo, double left, double width, double etiqueta)
{
    return {QLatin1String(campo), left, width, etiqueta};
}

// The amount cells, in the units row or moved up into the line-number row.
void importes(std::vector<TCelda>& c, bool HayDescuentoLineas)
{
    // With discounts IMPORTE runs from L + 225 to L + 365 and IMPORTECDT from there to R; without
    // them IMPORTE takes the whole stretch. Both callers fill exactly the first 225 units before
    // calling, so the amounts line up in either row.
    if (HayDescuentoLineas) {
        c.push_back(celda("IMPORTE", L + 225, 140, 46));
        c.push_back(celda("IMPORTECDT", L + 365, R - L - 365, 74));
    } else {
        c.push_back(celda("IMPORTE", L + 225, R - L - 225, 66));
    }
}

} // namespace

// Gives the cell rows from top to bottom. A dtlNormal line has four rows, or three without the
// series; dtlConcepto and dtlMateriales have two; any other kind has a single one with the amounts
// in it. No row exceeds four cells. These maximums size the arrays of rules in TBandaLineasNorm,
// so a further row or cell here needs kMaxFilas or kMaxCeldas raised.
std::vector<TFila> FilasLinea(TDatosTipoLinea Tipo, bool MostrarSerie, bool HayDescuentoLineas)
{
    const bool estructura = Tipo == dtlNormal;
    const bool referencia = Tipo == dtlNormal || Tipo == dtlConcepto || Tipo == dtlMateriales;
    const bool acabado = Tipo == dtlNormal || Tipo == dtlMateriales;
    const bool unidades = referencia;
    std::vector<TFila> filas;

    TFila linea{2, {celda("LINEASTR", L, 90, 34)}};
    if (unidades) {
        linea.Celdas.push_back(referencia ? celda("REFERENCIA", L + 90, 190, 58) : celda("", L + 90, 190, 0));
        // A dtlConcepto row has no finish, yet the cell keeps its place and width so that the
        // dividing rule stays where it is in the other kinds.
        linea.Celdas.push_back(acabado ? celda("ACABADO", L + 280, R - L - 280, 48) : celda("", L + 280, R - L - 280, 0));
    } else {
        // No units row: the amounts move up beside the line number.
        linea.Celdas.push_back(celda("", L + 90, 135, 0));
        // The line number takes 90 and the filler 135, which together make the 225 where the
        // amounts begin.
        importes(linea.Celdas, HayDescuentoLineas);
    }
    filas.push_back(linea);
    if (estructura)
        filas.push_back({3, {celda("ANCHO", L, 90, 38), celda("ALTO", L + 90, 90, 30),
                             celda("VIDRIO", L + 180, R - L - 180, 40)}});
    if (estructura && MostrarSerie)
        filas.push_back({4, {celda("SERIE", L, 180, 34), celda("ESTRUCTU", L + 180, R - L - 180, 58)}});
    if (unidades) {
        // 90 for the units and 135 for the price also reach 225, so these amounts stand under the
        // same edge as in a row without units.
        TFila f{5, {celda("UNIDADES", L, 90, 50), celda("PRECIO", L + 90, 135, 40)}};
        importes(f.Celdas, HayDescuentoLineas);
        filas.push_back(f);
    }
    return filas;
}

bool Imprimir(const TParametros& P, const GlobalFastReport::TFR_Parametros& FR, TDatosDiario Diario)
{
    return ImprimirOferta<TDiarioPresupuestos_Impreso_OfertaClienteNorm_Form>("OfertaClienteNorm", P, FR, Diario);
}

} // namespace talvex::DiarioPresupuestos_Impreso_OfertaClienteNorm

namespace talvex {

using namespace Datos;
using namespace DiarioPresupuestos_Impreso_OfertaCliente;
using DiarioPresupuestos_Impreso::PonTexto;
using namespace DiarioPresupuestos_Impreso_OfertaClienteNorm;
namespace Pagina = DiarioPresupuestos_Impreso_OfertaCliente_Pagina;
using Pagina::kLetraMinimaEtiqueta;
using Pagina::kLetraMinimaValor;

TDiarioPresupuestos_Impreso_OfertaClienteNorm_Form::TDiarioPresupuestos_Impreso_OfertaClienteNorm_Form()
    : TOfertaCliente_Form(QStringLiteral("Oferta para cliente - formato normal"), 24)
{
}

TDiarioPresupuestos_Impreso_OfertaClienteNorm_Form::~TDiarioPresupuestos_Impreso_OfertaClienteNorm_Form() = default;

// Copies the user's choices into the base options. It has to run before the report variables are
// set, or MostrarSerie would reach the band with its earlier value.
void TDiarioPresupuestos_Impreso_OfertaClienteNorm_Form::PonParametros(
    const TDiarioPresupuestos_Impreso_OfertaClienteNorm_Parametros& P)
{
    FOpciones.AjustarVentanilla = P.AjustarVentanilla;
    FOpciones.MostrarCifCliente = P.MostrarCifCliente;
    FOpciones.SepararPorVieneDe = P.SepararPorVieneDe;
    FOpciones.MostrarSerie = P.MostrarSerie;
}

QString TDiarioPresupuestos_Impreso_OfertaClienteNorm_Form::Sufijo() const
{
    return QStringLiteral("ParaClienteFormatoNormal");
}

// Numbers are kept as formatted text, so the widths must hold separators and sign as well.
// FilasLinea and the campos table in TBandaLineasNorm refer to these names.
QStringList TDiarioPresupuestos_Impreso_OfertaClienteNorm_Form::DefinicionLineas() const
{
    return {
        QStringLiteral("LINEA     ; Integer    "), QStringLiteral("LINEASTR  ; String ;  4"),
        QStringLiteral("VIENEDENUM; String ; 13"), QStringLiteral("VIENEDESTR; String ; 80"),
        QStringLiteral("TIPO      ; Integer    "), QStringLiteral("DESCRIPCIO; Memo       "),
        QStringLiteral("ESTRUCTURA; Blob       "), QStringLiteral("IMAGEN    ; Blob       "),
        QStringLiteral("SERIE     ; String ; 10"), QStringLiteral("ESTRUCTU  ; String ; 25"),
        QStringLiteral("REFERENCIA; String ; 20"), QStringLiteral("ACABADO   ; String ; 50"),
        QStringLiteral("VIDRIO    ; String ; 50"), QStringLiteral("ANCHO     ; String ; 10"),
        QStringLiteral("ALTO      ; String ; 10"), QStringLiteral("UNIDADES  ; String ; 15"),
        // The price per unit takes up to 19 characters: 9.999.999,999 over -0,01
        // units is -999.999.999,900, -20.999.799.997,900 with the taxes in the
        // prices; cut at 15 it printed another figure.
        QStringLiteral("PRECIO    ; String ; 20"), QStringLiteral("IMPORTE   ; String ; 15"),
        QStringLiteral("IMPORTECDT; String ; 20"), QStringLiteral("DESCUENTOS; Memo       "),
    };
}

// Fills the columns for any row kind without looking at the type; cells that do not suit the kind
// are left out later, because FilasLinea does not list them.
void TDiarioPresupuestos_Impreso_OfertaClienteNorm_Form::FilaLinea(const TLinea& Li,
                                                                    const TDatos_DiarioCostesEImportesLinea& D,
                                                                    db::TField* Estructura)
{
    using K = TDatos_DiarioCostesEImportesLinea;
    db::TClientDataSet& t = TmpLineas;
    PonClaveFila(Li.Linea, Li.VieneDeNum, Li.VieneDeStr, Li.Tipo);
    PonTexto(t, QStringLiteral("LINEASTR"), LineaStr(Li.Linea));
    PonTexto(t, QStringLiteral("DESCRIPCIO"), Li.Descripcio);
    const auto& c = Datos_Configuracion::Configuracion;
    // The result is ignored, unlike in the construction layout, because no component text is
    // composed here. Without a configuration the picture size is 1200 x 600.
    PonEstructura(Li, Estructura, c ? c->PrintBmp_OfertaCliente_W : 1200, c ? c->PrintBmp_OfertaCliente_H : 600);
    PonTexto(t, QStringLiteral("SERIE"), Li.Serie);
    PonTexto(t, QStringLiteral("ESTRUCTU"), Li.Estructu);
    PonTexto(t, QStringLiteral("REFERENCIA"), Li.Referencia);
    PonTexto(t, QStringLiteral("ACABADO"), Li.Acabado);
    PonTexto(t, QStringLiteral("VIDRIO"), Li.Vidrio);
    PonTexto(t, QStringLiteral("ANCHO"), General::Int_ToStrGroupedBlank(Li.Ancho));
    PonTexto(t, QStringLiteral("ALTO"), General::Int_ToStrGroupedBlank(Li.Alto));
    PonTexto(t, QStringLiteral("UNIDADES"), TextoUnidades(Li.Cantidad));
    PonTexto(t, QStringLiteral("PRECIO"), TextoImporte3(D.FImporteU[K::kTotal]));
    PonTexto(t, QStringLiteral("IMPORTE"), TextoImporte3(D.FImporte[K::kTotal]));
    PonTexto(t, QStringLiteral("IMPORTECDT"), TextoImporte3(D.FImporteC[K::kTotal]));
    // DESCUENTOS stays unset for a line with no discount text, though the band still reserves its
    // strip when the document has line discounts.
    if (HayDescuentoLineas && !D.FCadenaDescuentoMixta.isEmpty())
        PonTexto(t, QStringLiteral("DESCUENTOS"),
                 TextoDescuentoLinea(D.FDescuento[K::kTotal], D.FCadenaDescuentoMixta));
}

void TDiarioPresupuestos_Impreso_OfertaClienteNorm_Form::FilaSintetica(const TFilaSintetica& F)
{
    db::TClientDataSet& t = TmpLineas;
    PonClaveFila(F.Linea, F.VieneDeNum, QString(), F.Tipo);
    PonTexto(t, QStringLiteral("LINEASTR"), LineaStr(F.Linea));
    // The description memo interprets markup, so the plain text is escaped first; a "<" or "&" in
    // it would otherwise be read as part of a tag.
    PonTexto(t, QStringLiteral("DESCRIPCIO"), Etiquetado(QStringLiteral("Descripción: "), report::EscapaHtml(F.Texto)));
    // One unit at a price equal to the amount keeps the printed row consistent: an amount of 250
    // reads as 1 x 250.
    PonTexto(t, QStringLiteral("UNIDADES"), QStringLiteral("1"));
    PonTexto(t, QStringLiteral("PRECIO"), TextoImporte3(F.Importe));
    PonTexto(t, QStringLiteral("IMPORTE"), TextoImporte3(F.Importe));
    PonTexto(t, QStringLiteral("IMPORTECDT"), TextoImporte3(F.ImporteC));
}

// This is how the option gets to the band, which knows the report but not the form: antes reads
// the variable back under the same name.
void TDiarioPresupuestos_Impreso_OfertaClienteNorm_Form::PonVariablesPropias()
{
    Report.Variables().Set(QStringLiteral("MostrarSerie"), FOpciones.MostrarSerie);
}

namespace {

// The labelled fields of a line's box, by TmpLineas field.
struct TVistaCampo {
    // Neither pointer is owned here; the views are created through the band.
    report::TMemo* Etiqueta = nullptr;
    report::TMemo* Valor = nullptr;
};

// The line band of the normal layout: every view is placed again for each
// row from FilasLinea, under the description as printed.
class TBandaLineasNorm {
public:
    // Creates all views once; positions and sizes of the field pairs are placeholders, since
    // coloca gives them real bounds for each row. Caja is initialized before the body runs, so the
    // box is in the band ahead of these views.
    TBandaLineasNorm(report::TDataBand& b, db::TDataSet& lineas, int conjunto)
        : Caja(Pagina::DisenyaCajaLinea(b)), Lineas(lineas)
    {
        using namespace report;
        TReport& r = b.Report();
        auto color = [&](const char* rol) {
            return DiarioPresupuestos_Impreso::ColorDe(r, QStringLiteral("Color_") + QLatin1String(rol));
        };
        auto texto = [conjunto](int id) { return QStringLiteral("[Texto(%1,%2,0)]").arg(conjunto).arg(id); };
        Descripcion = &b.Memo(QStringLiteral("Descripcion"), L, 4, R - L, kNormAltoFila, QStringLiteral("[DESCRIPCIO]"))
                           .SetMarkup(true)
                           .SetStretch(true)
                           .SetFont(QStringLiteral("Arial"), 10, true)
                           .SetTextColor(color("Texto"));
        const struct {
            const char* Campo;
            int Texto;   // 0: the fixed label "Importe"
        } campos[] = {{"LINEASTR", 54}, {"REFERENCIA", 55}, {"ACABADO", 56}, {"ANCHO", 57},
                      {"ALTO", 58},     {"VIDRIO", 59},     {"SERIE", 65},   {"ESTRUCTU", 66},
                      {"UNIDADES", 60}, {"PRECIO", 61},     {"IMPORTE", 0},  {"IMPORTECDT", 63}};
        // The field name serves three times: as the name of the value view, as the expression in
        // brackets that reads the column, and as the key in Campos. A field that FilasLinea lists
        // but this table lacks would simply not be printed.
        for (const auto& c : campos) {
            const QString campo = QLatin1String(c.Campo);
            TVistaCampo v;
            v.Etiqueta = &b.Memo(QStringLiteral("Etiq") + campo, 0, 0, 10, 16,
                                 c.Texto ? texto(c.Texto) : QStringLiteral("Importe"))
                              .SetFont(QStringLiteral("Arial"), 7)
                              .SetTextColor(color("Etiqueta"))
                              .SetWordWrap(false)
                              .SetShrinkToFit(kLetraMinimaEtiqueta)
                              .SetVAlign(vaCenter);
            v.Valor = &b.Memo(campo, 0, 0, 10, 18, QLatin1Char('[') + campo + QLatin1Char(']'))
                           .SetFont(QStringLiteral("Arial"), 9, campo.startsWith(QLatin1String("IMPORTE")))
                           .SetTextColor(color("Texto"))
                           .SetWordWrap(false)
                           .SetShrinkToFit(kLetraMinimaValor)
                           .SetVAlign(vaCenter);
            // Quantities, prices, amounts and measures align right; texts such as the reference or
            // the glass keep the default.
            if (campo == QLatin1String("UNIDADES") || campo == QLatin1String("PRECIO") ||
                campo.startsWith(QLatin1String("IMPORTE")) || campo == QLatin1String("ANCHO") ||
                campo == QLatin1String("ALTO"))
                v.Valor->SetHAlign(haRight);
            Campos.insert(campo, v);
        }
        // A fixed stock of rules, enough for the fullest row, is created in advance and then shown
        // or hidden. The one for cell 0 exists only to keep the indexes simple, and coloca never
        // shows it.
        for (int f = 0; f < kMaxFilas; ++f) {
            ReglasFila[f] = &b.Line(QStringLiteral("ReglaFila%1").arg(f), L, 0, R - L, 0).SetColor(color("LineasAtenu"));
            for (int c = 0; c < kMaxCeldas; ++c)
                ReglasCelda[f][c] = &b.Line(QStringLiteral("ReglaFila%1Celda%2").arg(f).arg(c), 0, 0, 0,
                                            kNormAltoFila)
                                         .SetColor(color("LineasAtenu"));
        }
        EtiqDescuentos = &b.Memo(QStringLiteral("EtiqDescuentos"), L, 0, 70, 18, texto(64))
                              .SetFont(QStringLiteral("Arial"), 7)
                              .SetTextColor(color("Etiqueta"))
                              .SetVAlign(vaCenter);
        Descuentos = &b.Memo(QStringLiteral("Descuentos"), L + 72, 0, R - L - 72, 18, QStringLiteral("[DESCUENTOS]"))
                          .SetMarkup(true)
                          .SetStretch(true)
                          .SetFont(QStringLiteral("Arial"), 8)
                          .SetTextColor(color("Texto"));
        // The handlers capture this object by pointer, so its address must stay valid for as long
        // as the report may print.
        b.SetOnBeforePrint([this, &r](TEngine&) { antes(r); });
        b.SetOnAfterCalcHeight([this](TEngine&) { coloca(); });
    }

private:
    // The largest number of rows FilasLinea returns: line number, measures, series and units for a
    // dtlNormal line.
    static constexpr int kMaxFilas = 4;
    // Reached with line discounts, when units, price and the two amounts share a row.
    static constexpr int kMaxCeldas = 4;

    // Works out the cells for the current record before heights are calculated and stores them in
    // Filas. coloca depends on this having run for the same record.
    void antes(report::TReport& r)
    {
        const auto tipo = TDatosTipoLinea(Lineas.FieldByName(QStringLiteral("TIPO"))->AsInteger());
        const bool dto = DiarioPresupuestos_Impreso::VariableBool(r, QStringLiteral("HayDescuentoLineas"));
        Filas = FilasLinea(tipo, DiarioPresupuestos_Impreso::VariableBool(r, QStringLiteral("MostrarSerie")), dto);
        HayDescuentos = dto;
        EtiqDescuentos->SetVisible(dto);
        Descuentos->SetVisible(dto);
        // The discount text is measured where the rows will leave it.
        Descuentos->SetTop(4);
    }

    // Lays the rows out under the description at its stretched height, then the discounts, and
    // finally gives the box its height. The running y is the top of the next row throughout.
    void coloca()
    {
        // The views are shared by all records, so each is hidden first; without this a field of
        // the previous line, such as its glass, would remain on a line that has none.
        for (auto& v : Campos) {
            v.Etiqueta->SetVisible(false);
            v.Valor->SetVisible(false);
        }
        double y = Descripcion->Bottom();
        for (int f = 0; f < kMaxFilas; ++f) {
            const bool hay = f < int(Filas.size());
            ReglasFila[f]->SetVisible(hay);
            // The checks run from left to right, so hay guards the index into Filas, which may
            // have fewer than kMaxFilas entries.
            for (int c = 0; c < kMaxCeldas; ++c)
                ReglasCelda[f][c]->SetVisible(hay && c > 0 && c < int(Filas[size_t(f)].Celdas.size()));
            if (!hay)
                continue;
            ReglasFila[f]->SetTop(y);
            const TFila& fila = Filas[size_t(f)];
            for (size_t c = 0; c < fila.Celdas.size(); ++c) {
                const TCelda& k = fila.Celdas[c];
                if (c > 0 && int(c) < kMaxCeldas)
                    ReglasCelda[f][c]->SetLeft(k.Left).SetTop(y);
                // A cell with no matching view is only a gap: its rule has been placed already and
                // nothing else is drawn.
                auto it = Campos.find(k.Campo);
                if (it == Campos.end())
                    continue;
                // Margins of 3 are kept on both sides. For ANCHO, 90 wide with a label of 38, the
                // label starts at L + 3, the value at L + 41 with a width of 90 - 38 - 6 = 46, and
                // it ends at L + 87.
                it->Etiqueta->SetBounds(k.Left + 3, y + 2, k.AnchoEtiqueta, 16).SetVisible(true);
                it->Valor->SetBounds(k.Left + 3 + k.AnchoEtiqueta, y + 1, k.Width - k.AnchoEtiqueta - 6, 18)
                    .SetVisible(true);
            }
            y += kNormAltoFila;
        }
        // Here y is already below the last row, whatever their number. The strip is at least one
        // row high, so a missing discount text still leaves room for its label.
        if (HayDescuentos) {
            EtiqDescuentos->SetTop(y);
            Descuentos->SetTop(y);
            y += std::max(kNormAltoFila, Descuentos->Height());
        }
        // The 4 leaves the same margin below as the description has above, and comes last because
        // the height depends on everything placed before.
        Caja.PonAlto(y + 4);
    }

    Pagina::TCajaLinea Caja;
    db::TDataSet& Lineas;
    report::TMemo* Descripcion = nullptr;
    report::TMemo* EtiqDescuentos = nullptr;
    report::TMemo* Descuentos = nullptr;
    // Keyed by field name, which is how a cell from FilasLinea finds its label and value.
    QHash<QString, TVistaCampo> Campos;
    report::TLine* ReglasFila[kMaxFilas] = {};
    report::TLine* ReglasCelda[kMaxFilas][kMaxCeldas] = {};
    // Cells of the current record, replaced by antes on each one and read by coloca.
    std::vector<TFila> Filas;
    bool HayDescuentos = false;
};

} // namespace

// The band of lines is created after the header, and must exist before its views and its group are
// attached; the foot closes the design.
void TDiarioPresupuestos_Impreso_OfertaClienteNorm_Form::Disenya()
{
    const Pagina::TPagina pagina{Conjunto()};
    report::TBand& notas = Pagina::DisenyaCabecera(Report, TmpCabeceras, pagina);
    notas.Child(QStringLiteral("BandaCabeceraSep")).SetHeight(8);
    report::TDataBand& lineas = Report.Master(TmpLineas, QStringLiteral("BandaLineas"));
    // Held by the form because the band's handlers point into this object until printing ends.
    // Conjunto() supplies the set number for the labels, so it need not be repeated here.
    FBandaLineas = std::make_shared<TBandaLineasNorm>(lineas, TmpLineas, Conjunto());
    Pagina::DisenyaGrupo(lineas, pagina);
    Pagina::DisenyaPie(Report, TmpCabeceras, pagina);
}

} // namespace talvex
