/*
 * Builds the construction-company offer: it turns each document line into a row of preformatted
 * strings in TmpLineas and lays out the band that prints them. FilaLinea and FilaSintetica write
 * the rows, while Disenya creates the page and a TBandaLineasCons, whose two event handlers fit
 * one fixed set of views to each row: antes decides what shows and coloca stacks it once the text
 * heights are known. Cifras describes the figures row both when the cells are created and when
 * they are placed again. Field names tie the parts together, so DefinicionLineas, the row writers,
 * kImportesCategoria and Cifras must spell them alike.
 */
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaClienteCons.h"

#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaCliente_Pagina.h"

#include "documents/Datos_DiarioCostesEImportesCabecera.h"
#include "documents/Datos_DiarioCostesEImportesLinea.h"
#include "foundation/general/General_NumberText.h"
#include "platform/db/Field.h"
#include "report/Report.h"
#include "store/Datos_Configuracion.h"
#include "structure/Estructura.h"

#include <initializer_list>
#include <memory>

namespace talvex::DiarioPresupuestos_Impreso_OfertaClienteCons {

using namespace Datos;

namespace {

// The figures row: units, square metres, price per unit and per square
// metre, amount and amount after discounts, 699.21 across.
constexpr double kAnchoImporteCDto = 159.21;

} // namespace

// The position in this table is the position in the printed grid. Each Campo is also a column in
// DefinicionLineas and an entry of the categorias table in FilaLinea, so a field renamed here has
// to change in both of those too; a different number of rows or columns also means new bounds in
// TBandaLineasCons.
const TImporteCategoria kImportesCategoria[4][3] = {
    {{"TOTIMPPRE", 54}, {"TOTIMPVEN", 55}, {"TOTIMPCAJ", 56}},
    {{"TOTIMPVID", 57}, {"TOTIMPPAN", 58}, {"TOTIMPVAR", 59}},
    {{"TOTIMPELA", 60}, {"TOTIMPCOL", 61}, {"TOTIMPSEI", 62}},
    {{"TOTIMPSEE", 63}, {"TOTIMPREC", 64}, {"TOTIMPMOT", 65}},
};

// P, FR and Diario pass through untouched; what belongs to this layout is the form class given as
// template argument and the name beside it.
bool Imprimir(const TParametros& P, const GlobalFastReport::TFR_Parametros& FR, TDatosDiario Diario)
{
    return DiarioPresupuestos_Impreso_OfertaCliente::ImprimirOferta<TDiarioPresupuestos_Impreso_OfertaClienteCons_Form>(
        "OfertaClienteCons", P, FR, Diario);
}

// The measures come in millimetres, hence the division: 1200 x 1500 with 2 units is 3,600,000 /
// 1,000,000 = 3.6. Ancho is widened before the first multiplication because 99999 x 99999 is
// 9,999,800,001, too much for a 32-bit int. Nothing is rounded here; FilaLinea does that. A
// negative quantity gives a negative area.
double Metros2(int Ancho, int Alto, double Cantidad)
{
    return double(static_cast<long double>(Ancho) * Alto * Cantidad / 1000000.0L);
}

// Returns the same six cells in the same order for every row kind, because TBandaLineasCons
// matches them to its views by index; only width, visibility and centring change. Without line
// discounts IMPORTE starts at 360 and is 180 + 159.21 = 339.21 wide, so it ends at 699.21, just
// where IMPORTECDT would. A dtlConcepto row shows units and price per unit but no square metres,
// and a kind other than the three tested shows amounts only.
std::vector<TCifra> Cifras(TDatosTipoLinea Tipo, bool HayDescuentoLineas)
{
    const bool estructura = Tipo == dtlNormal;
    const bool unidades = estructura || Tipo == dtlConcepto || Tipo == dtlMateriales;
    return {
        {"UNIDADES", 66, 0, 80, unidades, false},
        {"METROS2", 67, 80, 80, estructura, false},
        {"PRECIOUD", 68, 160, 100, unidades, false},
        {"PRECIOM2", 69, 260, 100, estructura, false},
        // Without the amount after discounts the amount takes its place too.
        {"IMPORTE", 70, 360, HayDescuentoLineas ? 180 : 180 + kAnchoImporteCDto, true, !HayDescuentoLineas},
        {"IMPORTECDT", 71, 540, kAnchoImporteCDto, HayDescuentoLineas, false},
    };
}

} // namespace talvex::DiarioPresupuestos_Impreso_OfertaClienteCons

namespace talvex {

using namespace Datos;
using namespace DiarioPresupuestos_Impreso_OfertaCliente;
using namespace DiarioPresupuestos_Impreso_OfertaClienteCons;
using DiarioPresupuestos_Impreso::PonTexto;
namespace Textos = DiarioPresupuestos_Impreso_OfertaCliente_Textos;
namespace Pagina = DiarioPresupuestos_Impreso_OfertaCliente_Pagina;

// The 22 is the text set, and TBandaLineasCons writes the same number literally into its Texto
// expressions, so the two must change together. FEtiquetas is loaded once here and serves the
// composed text of all rows.
TDiarioPresupuestos_Impreso_OfertaClienteCons_Form::TDiarioPresupuestos_Impreso_OfertaClienteCons_Form()
    : TOfertaCliente_Form(QStringLiteral("Oferta para cliente - formato constructora"), 22),
      FEtiquetas(Textos::Etiquetas(Textos::tfConstructora))
{
    FOpciones.MostrarSerie = false;
}

TDiarioPresupuestos_Impreso_OfertaClienteCons_Form::~TDiarioPresupuestos_Impreso_OfertaClienteCons_Form() = default;

QString TDiarioPresupuestos_Impreso_OfertaClienteCons_Form::Sufijo() const
{
    return QStringLiteral("ParaClienteFormatoConstructora");
}

// The new column goes right behind CABLOGO2, found by comparing the whole definition string,
// padding included. If the base class spelled it otherwise, indexOf would give -1 and the column
// would land at position 0 instead.
QStringList TDiarioPresupuestos_Impreso_OfertaClienteCons_Form::DefinicionCabeceras() const
{
    QStringList d = TOfertaCliente_Form::DefinicionCabeceras();
    const qsizetype logo2 = d.indexOf(QStringLiteral("CABLOGO2  ; Blob       "));
    d.insert(logo2 + 1, QStringLiteral("PIETOTPART; Memo       "));
    return d;
}

// Fills the column that DefinicionCabeceras adds, so the two overrides have to stay together.
void TDiarioPresupuestos_Impreso_OfertaClienteCons_Form::CabeceraPropia(const TDatos_DiarioCostesEImportesCabecera& Cab)
{
    PonTexto(TmpCabeceras, QStringLiteral("PIETOTPART"), Textos::TotalesPorPartidas(Cab, Paleta()));
}

// The figures are stored as text already formatted, so a width counts printed characters, with
// separators and sign, and not digits. A width that is too small cuts the figure without changing
// its look as a number.
QStringList TDiarioPresupuestos_Impreso_OfertaClienteCons_Form::DefinicionLineas() const
{
    return {
        QStringLiteral("LINEA     ; Integer    "), QStringLiteral("VIENEDENUM; String ; 13"),
        QStringLiteral("VIENEDESTR; String ; 80"), QStringLiteral("TIPO      ; Integer    "),
        QStringLiteral("CONTENIDOT; Memo       "), QStringLiteral("TOTIMPPRE ; String ; 15"),
        QStringLiteral("TOTIMPVEN ; String ; 15"), QStringLiteral("TOTIMPCAJ ; String ; 15"),
        QStringLiteral("TOTIMPVID ; String ; 15"), QStringLiteral("TOTIMPPAN ; String ; 15"),
        QStringLiteral("TOTIMPVAR ; String ; 15"), QStringLiteral("TOTIMPELA ; String ; 15"),
        QStringLiteral("TOTIMPCOL ; String ; 15"), QStringLiteral("TOTIMPSEI ; String ; 15"),
        QStringLiteral("TOTIMPSEE ; String ; 15"), QStringLiteral("TOTIMPREC ; String ; 15"),
        QStringLiteral("TOTIMPMOT ; String ; 15"), QStringLiteral("UNIDADES  ; String ; 15"),
        // The square metres and their price take up to 17 characters (a line
        // of 99.999 x 99.999 mm and 500.000,05 units has 4.999.900.500,490
        // m²; 9.999.999,999 over 0,001 m² is 9.999.999.999,000 a m²), 20 with
        // a sign and the taxes in the prices (-209.997.999.979,000 over
        // -0,001 m²); the price per unit up to 19 (9.999.999,999 over -0,01
        // units is -999.999.999,900, -20.999.799.997,900 with the taxes): cut
        // at 15 they printed other figures.
        QStringLiteral("METROS2   ; String ; 20"), QStringLiteral("PRECIOUD  ; String ; 20"),
        QStringLiteral("PRECIOM2  ; String ; 20"), QStringLiteral("IMPORTE   ; String ; 15"),
        QStringLiteral("IMPORTECDT; String ; 15"), QStringLiteral("DESCUENTOS; Memo       "),
        QStringLiteral("ESTRUCTURA; Blob       "), QStringLiteral("IMAGEN    ; Blob       "),
    };
}

// Writes the figures for any row kind, also those the band will hide; what is shown is decided
// later from TIPO by antes.
void TDiarioPresupuestos_Impreso_OfertaClienteCons_Form::FilaLinea(const TLinea& L,
                                                                    const TDatos_DiarioCostesEImportesLinea& D,
                                                                    db::TField* Estructura)
{
    using K = TDatos_DiarioCostesEImportesLinea;
    using namespace Documento;
    db::TClientDataSet& t = TmpLineas;
    PonClaveFila(L.Linea, L.VieneDeNum, L.VieneDeStr, L.Tipo);
    const auto& c = Datos_Configuracion::Configuracion;
    TEstructura est;
    QString componentes;
    // The picture size falls back to 1200 x 600 when there is no configuration loaded. When
    // PonEstructura returns false est is not read and componentes stays empty, so the composed
    // text gets no component list.
    if (PonEstructura(L, Estructura, c ? c->PrintBmp_OfertaConstru_W : 1200, c ? c->PrintBmp_OfertaConstru_H : 600,
                      &est))
        componentes = Textos::TextoComponentes(Textos::Componentes(est), FEtiquetas, Paleta());
    PonTexto(t, QStringLiteral("CONTENIDOT"),
             Textos::Contenido(Textos::tfConstructora, FEtiquetas, Paleta(), L, {}, componentes, HayDescuentoLineas));

    // Folds the cost categories into the twelve amounts printed. TOTIMPVEN, for one, adds catPer,
    // catAcc and catMic: 100, 20 and 5 give 125. Each category stands in a single entry, and must,
    // since one listed twice would be counted twice in the printed breakdown.
    const struct {
        const char* Campo;
        std::initializer_list<TCategoria> Categorias;
    } categorias[] = {
        {"TOTIMPPRE", {catPrP, catPrA}}, {"TOTIMPVEN", {catPer, catAcc, catMic}},
        {"TOTIMPCAJ", {catCaj}},         {"TOTIMPVID", {catVid}},
        {"TOTIMPPAN", {catPan}},         {"TOTIMPVAR", {catCoO, catCoV, catLib, catNoC}},
        {"TOTIMPELA", {catEla}},         {"TOTIMPCOL", {catCol}},
        {"TOTIMPSEI", {catSeI}},         {"TOTIMPSEE", {catSeE}},
        {"TOTIMPREC", {catRec}},         {"TOTIMPMOT", {catMOt}},
    };
    for (const auto& k : categorias) {
        long double suma = 0;
        for (TCategoria cat : k.Categorias)
            suma += D.FImporte[size_t(cat)];
        PonTexto(t, QLatin1String(k.Campo), Textos::TextoImporte3Blanco(double(suma)));
    }
    // The units and square metres with their decimals, and the prices the
    // amount over them as printed, so that a reader gets the price printed
    // from the figures beside it (the units and the square metres printed
    // whole showed "M2 3" beside a price per square metre worked out on
    // 2,88: 591,874 / 3 is not the 205,512 printed; a line of 0,67 units
    // showed 1).
    const double m2 = DiarioPresupuestos_Edit_Calcular::CifraMostrada(Metros2(L.Ancho, L.Alto, L.Cantidad), 3);
    // Taken at three decimals once, then used both for the IMPORTE cell and as the dividend of the
    // price per square metre, so both rest on the same figure.
    const double importe = DiarioPresupuestos_Edit_Calcular::CifraMostrada(D.FImporte[K::kTotal], 3);
    PonTexto(t, QStringLiteral("UNIDADES"), TextoUnidades(L.Cantidad));
    PonTexto(t, QStringLiteral("METROS2"), General::Float_ToStrShort(-1, 3, m2));
    PonTexto(t, QStringLiteral("PRECIOUD"), TextoImporte3(D.FImporteU[K::kTotal]));
    // The test and the division use the same rounded m2, so an area that prints as zero gives a
    // price of 0 and not a division by zero. With 900 over 3.6 square metres the price is 250.
    PonTexto(t, QStringLiteral("PRECIOM2"), TextoImporte3(m2 != 0 ? double(static_cast<long double>(importe) / m2) : 0));
    PonTexto(t, QStringLiteral("IMPORTE"), TextoImporte3(importe));
    PonTexto(t, QStringLiteral("IMPORTECDT"), TextoImporte3(D.FImporteC[K::kTotal]));
    // A line without a discount of its own leaves DESCUENTOS unset. The band still keeps the strip
    // for it, because antes looks at the document-wide HayDescuentoLineas and not at this field.
    if (HayDescuentoLineas && !D.FCadenaDescuentoMixta.isEmpty())
        PonTexto(t, QStringLiteral("DESCUENTOS"),
                 TextoDescuentoLinea(D.FDescuento[K::kTotal], D.FCadenaDescuentoMixta));
}

// Both amounts are written whether or not there are line discounts; Cifras decides if the second
// one shows. No category amounts are set, as this row carries only totals.
void TDiarioPresupuestos_Impreso_OfertaClienteCons_Form::FilaSintetica(const TFilaSintetica& F)
{
    PonClaveFila(F.Linea, F.VieneDeNum, QString(), F.Tipo);
    PonTexto(TmpLineas, QStringLiteral("CONTENIDOT"),
             Textos::ContenidoSintetica(Textos::tfConstructora, FEtiquetas, Paleta(), F, HayDescuentoLineas));
    PonTexto(TmpLineas, QStringLiteral("IMPORTE"), TextoImporte3(F.Importe));
    PonTexto(TmpLineas, QStringLiteral("IMPORTECDT"), TextoImporte3(F.ImporteC));
}

namespace {

using namespace report;

constexpr double kL = Pagina::kTextosLeft;
constexpr double kR = Pagina::kTextosRight;
// Height of a category row and also the step coloca moves down after each one, so the views and
// their spacing cannot drift apart.
constexpr double kAltoFilaImportes = 17;
// Adds up from the placement in coloca: 1 above the label, 13 of label, 19 of value and 1 below
// make 34. Change a memo height and this has to follow.
constexpr double kAltoCifras = 34;

// Plain pointers to views created through the band; nothing here deletes them.
struct TEtiquetaValor {
    TMemo* Etiqueta = nullptr;
    TMemo* Valor = nullptr;
};

// The line band: the composed text and the category amounts beside the
// picture, the figures row across the box, the discount text under it.
class TBandaLineasCons {
public:
    // Creates every view once, at design time, for the fullest row possible. Most tops are left at
    // 0 because coloca sets them for each row. Caja is built first, in the initializer list, so
    // the box exists before the other views are added to the same band.
    TBandaLineasCons(TDataBand& b, db::TDataSet& lineas) : Caja(Pagina::DisenyaCajaLinea(b)), Lineas(lineas)
    {
        TReport& r = b.Report();
        auto color = [&](const char* rol) {
            return DiarioPresupuestos_Impreso::ColorDe(r, QStringLiteral("Color_") + QLatin1String(rol));
        };
        auto texto = [](int id) { return QStringLiteral("[Texto(22,%1,0)]").arg(id); };
        ReglaArea = &b.Line(QStringLiteral("ReglaArea"), kL - 3, 0, 0, 60).SetColor(color("LineasAtenu"));
        ReglaCifras = &b.Line(QStringLiteral("ReglaCifras"), 0, 60, Pagina::kAncho, 0).SetColor(color("LineasAtenu"));
        Contenido = &b.Memo(QStringLiteral("Contenido"), kL, 4, kR - kL, 18, QStringLiteral("[CONTENIDOT]"))
                         .SetMarkup(true)
                         .SetStretch(true)
                         .SetFont(QStringLiteral("Arial"), 9)
                         .SetTextColor(color("Texto"));
        // Three equal cells share the text width. Within a cell the label takes 76 and the value
        // celda - 82, so the value ends 6 short of the next cell and right-aligned figures do not
        // touch its label.
        const double celda = (kR - kL) / 3;
        for (int f = 0; f < 4; ++f)
            for (int k = 0; k < 3; ++k) {
                const TImporteCategoria& ic = kImportesCategoria[f][k];
                const QString campo = QLatin1String(ic.Campo);
                const double left = kL + k * celda;
                TEtiquetaValor v;
                v.Etiqueta = &b.Memo(QStringLiteral("Etiq") + campo, left, 0, 76, kAltoFilaImportes, texto(ic.Texto))
                                  .SetFont(QStringLiteral("Arial"), 7)
                                  .SetTextColor(color("Etiqueta"))
                                  .SetWordWrap(false)
                                  .SetVAlign(vaCenter);
                v.Valor = &b.Memo(campo, left + 76, 0, celda - 82, kAltoFilaImportes,
                                  QLatin1Char('[') + campo + QLatin1Char(']'))
                               .SetFont(QStringLiteral("Arial"), 8)
                               .SetTextColor(color("Texto"))
                               .SetHAlign(haRight)
                               .SetWordWrap(false)
                               .SetShrinkToFit(Pagina::kLetraMinimaValor)
                               .SetVAlign(vaCenter);
                Categorias[f][k] = v;
            }
        // Asks for a dtlNormal row with discounts, but ignores Visible and Centrada: all six cells
        // are created whatever the arguments, and antes sets both for each row. The order of this
        // loop fixes the index that CifrasVistas and ReglasCifras share.
        for (const TCifra& c : Cifras(dtlNormal, true)) {
            const QString campo = QLatin1String(c.Campo);
            TEtiquetaValor v;
            v.Etiqueta = &b.Memo(QStringLiteral("Etiq") + campo, c.Left, 0, c.Width, 13, texto(c.Texto))
                              .SetMarkup(true)
                              .SetFont(QStringLiteral("Arial"), 7)
                              .SetTextColor(color("Etiqueta"))
                              .SetWordWrap(false)
                              .SetGaps(4, 1);
            // The prefix test matches IMPORTE and IMPORTECDT, so the two amounts get the same font
            // apart from the other figures.
            v.Valor = &b.Memo(campo, c.Left, 0, c.Width, 19, QLatin1Char('[') + campo + QLatin1Char(']'))
                           .SetMarkup(true)
                           .SetFont(QStringLiteral("Arial"), 9, campo.startsWith(QLatin1String("IMPORTE")))
                           .SetTextColor(color("Texto"))
                           .SetWordWrap(false)
                           .SetShrinkToFit(Pagina::kLetraMinimaValor)
                           .SetGaps(4, 1);
            CifrasVistas.push_back(v);
            ReglasCifras.push_back(&b.Line(QStringLiteral("Regla") + campo, c.Left, 0, 0, kAltoCifras)
                                        .SetColor(color("LineasAtenu")));
        }
        ReglaDescuentos =
            &b.Line(QStringLiteral("ReglaDescuentos"), 0, 0, Pagina::kAncho, 0).SetColor(color("LineasAtenu"));
        EtiqDescuentos = &b.Memo(QStringLiteral("EtiqDescuentos"), 4, 0, 70, 18, texto(72))
                              .SetFont(QStringLiteral("Arial"), 7)
                              .SetTextColor(color("Etiqueta"))
                              .SetVAlign(vaCenter);
        Descuentos = &b.Memo(QStringLiteral("Descuentos"), 76, 0, Pagina::kAncho - 80, 18, QStringLiteral("[DESCUENTOS]"))
                          .SetMarkup(true)
                          .SetStretch(true)
                          .SetFont(QStringLiteral("Arial"), 8)
                          .SetTextColor(color("Texto"));
        // Both handlers keep a raw pointer to this object, so it must not be copied, moved or
        // destroyed while the report can still run them. Disenya keeps it alive through
        // FBandaLineas.
        b.SetOnBeforePrint([this, &r](TEngine&) { antes(r); });
        b.SetOnAfterCalcHeight([this](TEngine&) { coloca(); });
    }

private:
    // Runs before the row is printed and reads TIPO from the current record, then sets visibility
    // and horizontal places. It also leaves HayDescuentos and Estructura ready for coloca, which
    // would otherwise work with the values of the previous row.
    void antes(TReport& r)
    {
        const auto tipo = TDatosTipoLinea(Lineas.FieldByName(QStringLiteral("TIPO"))->AsInteger());
        HayDescuentos = DiarioPresupuestos_Impreso::VariableBool(r, QStringLiteral("HayDescuentoLineas"));
        Estructura = tipo == dtlNormal;
        Caja.Imagen->SetVisible(Estructura);
        for (auto& fila : Categorias)
            for (TEtiquetaValor& v : fila) {
                v.Etiqueta->SetVisible(Estructura);
                v.Valor->SetVisible(Estructura);
            }
        const std::vector<TCifra> cifras = Cifras(tipo, HayDescuentos);
        // Widths and alignment are set again on each row because the amount cell changes with the
        // discounts. Rules 1 to 4 stay visible even where their cell is hidden, so the grid looks
        // alike for all row kinds; only rule 5 depends on its cell.
        for (size_t i = 0; i < cifras.size(); ++i) {
            const TCifra& c = cifras[i];
            const THAlign a = c.Centrada ? haCenter : haRight;
            CifrasVistas[i].Etiqueta->SetLeft(c.Left).SetWidth(c.Width).SetVisible(c.Visible);
            CifrasVistas[i].Etiqueta->SetHAlign(a);
            CifrasVistas[i].Valor->SetLeft(c.Left).SetWidth(c.Width).SetVisible(c.Visible);
            CifrasVistas[i].Valor->SetHAlign(a);
            // A rule at the left of every cell but the first; none where the
            // amount after discounts would start when the amount spreads over it.
            ReglasCifras[i]->SetVisible(i > 0 && (i + 1 < cifras.size() || c.Visible));
        }
        ReglaDescuentos->SetVisible(HayDescuentos);
        EtiqDescuentos->SetVisible(HayDescuentos);
        Descuentos->SetVisible(HayDescuentos);
    }

    // Stacks the row from top to bottom under the stretched text. If Contenido ends at 54 in a
    // structure row, four category rows of 17 bring y to 122 and the figures row starts at 126;
    // labels go at 127, values at 140, and y becomes 160. A discount text 20 high then makes the
    // row 180.
    void coloca()
    {
        double y = Contenido->Bottom();
        // Other kinds have these views hidden and reserve no height for them, so the figures row
        // moves up by 68.
        if (Estructura) {
            for (auto& fila : Categorias) {
                for (TEtiquetaValor& v : fila) {
                    v.Etiqueta->SetTop(y);
                    v.Valor->SetTop(y);
                }
                y += kAltoFilaImportes;
            }
        }
        const double area = y + 4;
        ReglaArea->SetHeight(area);
        ReglaCifras->SetTop(area);
        for (size_t i = 0; i < CifrasVistas.size(); ++i) {
            CifrasVistas[i].Etiqueta->SetTop(area + 1);
            CifrasVistas[i].Valor->SetTop(area + 14);
            ReglasCifras[i]->SetTop(area);
        }
        y = area + kAltoCifras;
        if (HayDescuentos) {
            ReglaDescuentos->SetTop(y);
            EtiqDescuentos->SetTop(y);
            Descuentos->SetTop(y);
            // Never less than the 18 of the label beside it, so a discount text that is short or
            // missing does not cut the label.
            y += std::max(18.0, Descuentos->Height());
        }
        // The box takes the full height of the row and, apart, the height above the figures row,
        // which has to come after all growth has been added.
        Caja.PonAlto(y, area);
    }

    Pagina::TCajaLinea Caja;
    // Read at its current record, so it must be the same dataset that drives the band.
    db::TDataSet& Lineas;
    TLine* ReglaArea = nullptr;
    TLine* ReglaCifras = nullptr;
    TLine* ReglaDescuentos = nullptr;
    TMemo* Contenido = nullptr;
    TMemo* EtiqDescuentos = nullptr;
    TMemo* Descuentos = nullptr;
    TEtiquetaValor Categorias[4][3];
    // Parallel to ReglasCifras and to the result of Cifras: one index means the same cell in all
    // three.
    std::vector<TEtiquetaValor> CifrasVistas;
    std::vector<TLine*> ReglasCifras;
    bool HayDescuentos = false;
    bool Estructura = false;
};

} // namespace

// The line band has to exist before its views and its group can be attached to it, and the header
// goes in before the foot. The child band of 8 only separates the header from the lines.
void TDiarioPresupuestos_Impreso_OfertaClienteCons_Form::Disenya()
{
    const Pagina::TPagina pagina{Conjunto(), true};
    report::TBand& notas = Pagina::DisenyaCabecera(Report, TmpCabeceras, pagina);
    notas.Child(QStringLiteral("BandaCabeceraSep")).SetHeight(8);
    report::TDataBand& lineas = Report.Master(TmpLineas, QStringLiteral("BandaLineas"));
    // The form holds the object because the band's handlers point into it; as a local variable it
    // would be gone before printing starts.
    FBandaLineas = std::make_shared<TBandaLineasCons>(lineas, TmpLineas);
    Pagina::DisenyaGrupo(lineas, pagina);
    Pagina::DisenyaPie(Report, TmpCabeceras, pagina);
}

} // namespace talvex
