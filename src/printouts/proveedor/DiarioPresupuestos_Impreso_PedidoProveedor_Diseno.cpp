/*
 * Builds the page layout of a supplier's order as a tree of bands on a report object; the texts
 * come ready from the two datasets. Disenya lays out the page header, then two chains of child
 * bands, one for the class headings and one for the rows, and last the closing block. At print
 * time the before-print handlers read TIPO of the current row and show just the bands of that
 * class, hidden ones passing control on to their children. The same column tables feed titles and
 * rows, so both stay aligned. The handlers keep references to the report, its items and the
 * datasets, which must therefore outlive the printing.
 */
#include "printouts/proveedor/DiarioPresupuestos_Impreso_PedidoProveedor_Diseno.h"

#include "printouts/frame/DiarioPresupuestos_Impreso.h"
#include "printouts/frame/DiarioPresupuestos_Impreso_Pie.h"
#include "printouts/proveedor/DiarioPresupuestos_Impreso_PedidoProveedor_Datos.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "report/Report.h"

#include <array>
#include <memory>

namespace talvex::DiarioPresupuestos_Impreso_PedidoProveedor {

using namespace report;
using DiarioPresupuestos_Impreso::TColores;
using DiarioPresupuestos_Impreso::VariableInt;
using DiarioPresupuestos_Impreso_Interno_Pagina::kAncho;
using DiarioPresupuestos_Impreso_Interno_Pagina::TColumna;
using DiarioPresupuestos_Impreso_Pie::CampoCabecera;
using DiarioPresupuestos_Impreso_Pie::TextoInforme;
namespace Pagina = DiarioPresupuestos_Impreso_Interno_Pagina;

namespace {

// The columns of each class, valued and plain (text ids of set 26).
constexpr double kImporte = kAncho - 620;
// Each entry holds the field, the caption's text id, the left edge, the width and, where it is not
// the default, the alignment. A left edge is the sum of the widths before it (80 + 236 = 316, + 36
// = 352), so changing one width means moving the columns to its right.
constexpr TColumna kPerfilesV[] = {
    {"CODIGO", 52, 0, 80},          {"NOMBRE", 53, 80, 236},         {"ACABADO", 54, 316, 36},
    {"SUBACABADO", 56, 352, 44},    {"UNIDADES", 58, 396, 50, haRight}, {"MEDIDAOANC", 59, 446, 44, haRight},
    {"COSTE", 68, 490, 60, haRight}, {"PTJDTO", 70, 550, 70, haRight}, {"IMPORTECD", 71, 620, kImporte, haRight},
};
// UNIDADES spans the two profile columns of quantity and length (50 + 44 = 94), which keeps the
// money columns at 490, 550 and 620.
constexpr TColumna kAccesoriosV[] = {
    {"CODIGO", 52, 0, 80},           {"NOMBRE", 53, 80, 236},          {"ACABADO", 54, 316, 36},
    {"SUBACABADO", 56, 352, 44},     {"UNIDADES", 62, 396, 94, haRight}, {"COSTE", 69, 490, 60, haRight},
    {"PTJDTO", 70, 550, 70, haRight}, {"IMPORTECD", 71, 620, kImporte, haRight},
};
// Serves glass as well as panels: Columnas returns it for classes "3" and "4".
constexpr TColumna kPanelesV[] = {
    {"CODIGO", 52, 0, 80},           {"NOMBRE", 53, 80, 196},          {"LINEA", 57, 276, 120},
    {"MEDIDAOANC", 63, 396, 50, haRight}, {"ALTO", 64, 446, 44, haRight}, {"UNIDADES", 61, 490, 60, haRight},
    {"PTJDTO", 70, 550, 70, haRight}, {"IMPORTECD", 71, 620, kImporte, haRight},
};
// The extra column ALTOHUECO gets its 50 units from the name (196 to 156) and the line (120 to
// 110), so everything from 396 on matches the panels.
constexpr TColumna kCajonesV[] = {
    {"CODIGO", 52, 0, 80},           {"NOMBRE", 53, 80, 156},          {"LINEA", 57, 236, 110},
    {"ALTOHUECO", 66, 346, 50, haRight}, {"MEDIDAOANC", 63, 396, 50, haRight}, {"ALTO", 64, 446, 44, haRight},
    {"UNIDADES", 61, 490, 60, haRight}, {"PTJDTO", 70, 550, 70, haRight}, {"IMPORTECD", 71, 620, kImporte, haRight},
};
// MEDIDAOANC carries a different caption by class: 59 for profiles, 63 for panels and boxes, 67
// here.
constexpr TColumna kOtrosV[] = {
    {"CODIGO", 52, 0, 80},           {"NOMBRE", 53, 80, 196},          {"ACABADONOM", 55, 276, 120},
    {"MEDIDAOANC", 67, 396, 50, haRight}, {"ALTO", 64, 446, 44, haRight}, {"UNIDADES", 61, 490, 60, haRight},
    {"PTJDTO", 70, 550, 70, haRight}, {"IMPORTECD", 71, 620, kImporte, haRight},
};

// The width left for METROS when it starts at 630, as for panels and boxes; the profiles start it
// at 620 and work out their own.
constexpr double kMetros = kAncho - 630;
// The plain tables carry no cost, discount or amount; the name column starts at 90 in each of
// them, which the text under the row relies on.
constexpr TColumna kPerfilesN[] = {
    {"CODIGO", 52, 0, 90},          {"NOMBRE", 53, 90, 300},            {"ACABADO", 54, 390, 50},
    {"SUBACABADO", 56, 440, 60},    {"UNIDADES", 58, 500, 60, haRight}, {"MEDIDAOANC", 59, 560, 60, haRight},
    {"METROS", 60, 620, kAncho - 620, haRight},
};
constexpr TColumna kAccesoriosN[] = {
    {"CODIGO", 52, 0, 90},       {"NOMBRE", 53, 90, 300},             {"ACABADO", 54, 390, 50},
    {"SUBACABADO", 56, 440, 60}, {"UNIDADES", 62, 500, kAncho - 500, haRight},
};
constexpr TColumna kPanelesN[] = {
    {"CODIGO", 52, 0, 90},          {"NOMBRE", 53, 90, 230},         {"LINEA", 57, 320, 140},
    {"MEDIDAOANC", 63, 460, 60, haRight}, {"ALTO", 64, 520, 60, haRight}, {"UNIDADES", 61, 580, 50, haRight},
    {"METROS", 65, 630, kMetros, haRight},
};
constexpr TColumna kCajonesN[] = {
    {"CODIGO", 52, 0, 90},          {"NOMBRE", 53, 90, 180},         {"LINEA", 57, 270, 130},
    {"ALTOHUECO", 66, 400, 60, haRight}, {"MEDIDAOANC", 63, 460, 60, haRight}, {"ALTO", 64, 520, 60, haRight},
    {"UNIDADES", 61, 580, 50, haRight}, {"METROS", 65, 630, kMetros, haRight},
};
// This class has no METROS column, so the units run to the right edge.
constexpr TColumna kOtrosN[] = {
    {"CODIGO", 52, 0, 90},          {"NOMBRE", 53, 90, 230},         {"ACABADONOM", 55, 320, 140},
    {"MEDIDAOANC", 67, 460, 60, haRight}, {"ALTO", 64, 520, 60, haRight}, {"UNIDADES", 61, 580, kAncho - 580, haRight},
};

// The bands of each class, "1" .. "6".
constexpr const char* kClases[] = {"Perfiles", "Accesorios", "Paneles", "Vidrios", "Cajones", "Otros"};

// Shared by the row's frame, cells and rules; they must agree or the rules of consecutive rows
// would not meet.
constexpr double kAltoFila = 18;

// Geometry of the page header (units).
constexpr double kColumnaIzq = 360;   // company column
constexpr double kDerecha = 380;      // the supplier's window and what is under it
constexpr double kVentana = 124;      // the supplier's window's height
// Fixes the room above the box: the address ends at 86 + 94 = 180 and the second logo at 182.
constexpr double kCajaTop = 186;      // the data box
constexpr double kFila = 36;

// Reads the record the dataset stands on at the moment of the call, so a handler must call it
// while printing and not keep the result for later rows.
QString valor(db::TDataSet& ds, const char* campo)
{
    return ds.FieldByName(QLatin1String(campo))->AsString();
}

// A label over its value in the data box, with a rule on its left.
void campoCaja(TBand& b, const TColores& c, const QString& nombre, double left, double width,
               const QString& etiqueta, const char* campo, bool regla)
{
    b.Memo(QStringLiteral("Etiq") + nombre, left + 4, kCajaTop + 2, width - 8, 12, etiqueta)
        .SetFont(QStringLiteral("Arial"), 7)
        .SetTextColor(c("EtiquetaCabeceraCla"))
        .SetWordWrap(false);
    // The value runs from 15 to 34 of the box's 36 units (kFila - 17 = 19 high); a long text first
    // shrinks down to kLetraMinima and is then clipped, so it cannot run into the next cell.
    b.Memo(nombre, left + 4, kCajaTop + 15, width - 8, kFila - 17, CampoCabecera(campo))
        .SetFont(QStringLiteral("Arial"), 9, true)
        .SetTextColor(c("TextoCabeceraCla"))
        .SetWordWrap(false)
        .SetShrinkToFit(Pagina::kLetraMinima)
        .SetClipped(true);
    // The first cell passes false because the box's own frame already draws its left side.
    if (regla)
        b.Line(QStringLiteral("Regla") + nombre, left, kCajaTop, 0, kFila).SetColor(c("LineasAtenuCabeceraCla"));
}

// Places the fixed items once; what depends on the data, namely which company texts show and how
// tall the logo is, waits for the handler at the end.
void cabecera(TReport& r, db::TDataSet& cab)
{
    const TColores c(r);
    TBand& b = r.PageHeader(QStringLiteral("BandaCabecera"));
    // 186 + 36 + 8 = 230 units, the last 8 being the gap before the first heading.
    b.SetHeight(kCajaTop + kFila + 8);
    // The height of 60 is provisional: the before-print handler replaces it on each page header.
    TPicture& logo = b.Picture(QStringLiteral("Logo"), 0, 0, kColumnaIzq, 60)
                         .SetField(QStringLiteral("TmpCabeceras_FR.CABLOGO"))
                         .SetCenter(false);
    TMemo& nombre = b.Memo(QStringLiteral("EmpresaNombre"), 0, 62, kColumnaIzq, 22, CampoCabecera("CABNOMEMPR"))
                        .SetFont(QStringLiteral("Arial"), 12, true)
                        .SetTextColor(c("TextoRes"))
                        .SetWordWrap(false);
    TMemo& direccion = b.Memo(QStringLiteral("EmpresaDireccion"), 0, 86, kColumnaIzq, 94, CampoCabecera("CABDIREMPR"))
                           .SetFont(QStringLiteral("Arial"), 7.5)
                           .SetTextColor(c("TextoRes"));

    // The supplier's window.
    b.Box(QStringLiteral("Ventana"), kDerecha, 0, kAncho - kDerecha, kVentana)
        .SetFill(c("FondoVentanilla"))
        .SetFrame(fsAll, c("Lineas"));
    b.Memo(QStringLiteral("ProveedorNombre"), kDerecha + 8, 6, kAncho - kDerecha - 16, 20, CampoCabecera("CABNOMPROV"))
        .SetFont(QStringLiteral("Arial"), 11, true)
        .SetTextColor(c("TextoVentanilla"))
        .SetWordWrap(false)
        .SetShrinkToFit(Pagina::kLetraMinima)
        .SetClipped(true);
    b.Memo(QStringLiteral("ProveedorDireccion"), kDerecha + 8, 28, kAncho - kDerecha - 16, kVentana - 30,
           CampoCabecera("CABDIRPROV"))
        .SetFont(QStringLiteral("Arial"), 8.5)
        .SetTextColor(c("TextoVentanilla"))
        .SetClipped(true);
    // The title across the column, the second logo under its left end.
    b.Picture(QStringLiteral("Logo2"), kDerecha, kVentana + 30, 150, kCajaTop - kVentana - 34)
        .SetField(QStringLiteral("TmpCabeceras_FR.CABLOGO2"));
    // The title takes 128 to 154; the logo starts at 154 and is 186 - 124 - 34 = 28 high, and the
    // page number begins 150 units further right, where the logo ends.
    b.Memo(QStringLiteral("Titulo"), kDerecha, kVentana + 4, kAncho - kDerecha, 26, TextoInforme(kConjunto, 1))
        .SetFont(QStringLiteral("Arial"), 15, true)
        .SetTextColor(c("EtiquetaRes"))
        .SetHAlign(haRight)
        .SetWordWrap(false);
    b.Memo(QStringLiteral("Pagina"), kDerecha + 150, kVentana + 34, kAncho - kDerecha - 150, 16,
           QStringLiteral("[PAGE#]/[TOTALPAGES]"))
        .SetFont(QStringLiteral("Arial"), 8)
        .SetTextColor(c("Texto"))
        .SetHAlign(haRight)
        .SetWordWrap(false);

    // The data box: order number, date, remarks and the document's number.
    b.Box(QStringLiteral("CajaDatos"), 0, kCajaTop, kAncho, kFila)
        .SetFill(c("FondoCabeceraCla"))
        .SetFrame(fsAll, c("Lineas"));
    // The four cells add up to the full width: 130 + 90 = 220, + 355 = 575, and the last takes the
    // rest.
    campoCaja(b, c, QStringLiteral("Pedido"), 0, 130, TextoInforme(kConjunto, 2), "CABPEDIDO", false);
    campoCaja(b, c, QStringLiteral("Fecha"), 130, 90, TextoInforme(kConjunto, 3), "CABFECHA", true);
    campoCaja(b, c, QStringLiteral("Observaciones"), 220, 355, TextoInforme(kConjunto, 4), "CABOBSERVA", true);
    campoCaja(b, c, QStringLiteral("Numero"), 575, kAncho - 575, TextoInforme(kConjunto, 5, QStringLiteral("iDiario")),
              "CABNUMERO", true);

    // The company's name and address by the logo's size.
    b.SetOnBeforePrint([&r, &cab, &logo, &nombre, &direccion](TEngine&) {
        // The header fields come from the first record, so the dataset is put there before they
        // are read.
        cab.First();
        // A size of up to 1 allows name and address, 2 the address alone, anything above neither;
        // a blank text is hidden whatever the size.
        const int tamanyo = VariableInt(r, QStringLiteral("TamanyoLogotipo"));
        const bool hayNombre = !valor(cab, "CABNOMEMPR").trimmed().isEmpty() && tamanyo <= 1;
        const bool hayDireccion = !valor(cab, "CABDIREMPR").trimmed().isEmpty() && tamanyo <= 2;
        nombre.SetVisible(hayNombre);
        direccion.SetVisible(hayDireccion);
        // Uses what is really shown, not the size alone: with size 0 and a blank name but an
        // address, the logo grows to 84.
        logo.SetHeight(AltoLogotipo(hayNombre, hayDireccion));
    });
}

// A row of a class: its box, its cells and the rules between them.
TBand& filaClase(TBand& b, std::span<const TColumna> columnas)
{
    const TColores c(b.Report());
    // The rows of the six classes hang one under another, so a hidden row must still let its child
    // print; otherwise a class "3" row would be lost behind the hidden bands of "1" and "2".
    b.SetHeight(kAltoFila).SetPrintChildIfHidden(true);
    Pagina::MarcoFila(b, QStringLiteral("LinRec"), kAltoFila);
    for (const TColumna& k : columnas) {
        // Makes an expression of the field's name, "[CODIGO]", which the report evaluates for each
        // row.
        Pagina::Celda(b, k, QStringLiteral("[%1]").arg(QLatin1String(k.Nombre)), 0, kAltoFila);
        if (k.Left > 0)
            b.Line(QStringLiteral("Regla") + QLatin1String(k.Nombre), k.Left, 0, 0, kAltoFila)
                .SetColor(c("LineasAtenu"));
    }
    return b;
}

// The amounts of the valued layout, from the right edge: the sum of the
// lines, the discount, the base, VAT and the total.
void filaImportes(TBand& b)
{
    const TColores c(b.Report());
    b.SetHeight(56);
    b.Box(QStringLiteral("CajaImportes"), 0, 6, kAncho, 46)
        .SetFill(c("FondoCabeceraCla"))
        .SetFrame(fsAll, c("Lineas"));
    // The cells run from left to right in this order. A width of 0 means the rest of the line: the
    // first four take 120 + 150 + 130 + 150 = 550 and the total gets kAncho - 550. It has to stay
    // last, since a cell after it would start at the right edge.
    const struct {
        const char* Nombre;
        int Texto;
        const char* Porcentaje;
        const char* Valor;
        double Ancho;
    } celdas[] = {
        {"ImpLineas", 101, nullptr, "PIEIMPLINE", 120}, {"ImpDto", 102, "PIEPTJDTO", "PIEIMPDTO", 150},
        {"ImpBase", 103, nullptr, "PIEIMPBASE", 130},   {"ImpIva", 104, "PIEPTJIVA", "PIEIMPIVA", 150},
        {"ImpTotal", 105, nullptr, "PIEIMPTOTA", 0},
    };
    double left = 0;
    for (const auto& k : celdas) {
        const double ancho = k.Ancho > 0 ? k.Ancho : kAncho - left;
        const QString nombre = QLatin1String(k.Nombre);
        QString etiqueta = TextoInforme(kConjunto, k.Texto);
        // The discount and VAT cells put their percentage field into the label, after the caption;
        // the others have no such field.
        if (k.Porcentaje)
            etiqueta += u' ' + CampoCabecera(k.Porcentaje);
        // The total is recognised by its caption id, so renumbering that text means changing this
        // test too.
        const bool total = k.Texto == 105;
        b.Memo(QStringLiteral("Etiq") + nombre, left + 4, 10, ancho - 8, 12, etiqueta)
            .SetFont(QStringLiteral("Arial"), 7)
            .SetTextColor(c("EtiquetaCabeceraCla"))
            .SetHAlign(haRight)
            .SetWordWrap(false);
        b.Memo(nombre, left + 4, 24, ancho - 8, 24, CampoCabecera(k.Valor))
            .SetFont(QStringLiteral("Arial"), total ? 12 : 10, total)
            .SetTextColor(c("TextoCabeceraCla"))
            .SetHAlign(haRight)
            .SetWordWrap(false);
        if (left > 0)
            b.Line(QStringLiteral("Regla") + nombre, left, 6, 0, 46).SetColor(c("LineasAtenuCabeceraCla"));
        left += ancho;
    }
}

// Used for both layouts: the band is a child of the amounts in the valued one and the summary
// itself in the plain one.
TBand& mensaje(TBand& b, db::TDataSet& cab)
{
    b.SetHeight(28).SetStretch(true);
    b.Memo(QStringLiteral("Mensaje"), 0, 6, kAncho, 20, CampoCabecera("PIEMENSAJE")).SetRtf(true).SetStretch(true);
    b.SetOnBeforePrint([&b, &cab](TEngine&) {
        cab.First();
        // The test is on the stored field text; a blank one hides the whole band, so no empty
        // space is left at the foot.
        b.SetVisible(!valor(cab, "PIEMENSAJE").trimmed().isEmpty());
    });
    return b;
}

} // namespace

// The spans point at the constant tables above, so the result stays valid for the whole program.
// Tipo is trimmed: " 3 " gives index 2, the panels.
std::span<const TColumna> Columnas(const QString& Tipo, bool Valorado)
{
    static const std::array<std::span<const TColumna>, 6> valorado = {kPerfilesV, kAccesoriosV, kPanelesV,
                                                                      kPanelesV,  kCajonesV,    kOtrosV};
    static const std::array<std::span<const TColumna>, 6> normal = {kPerfilesN, kAccesoriosN, kPanelesN,
                                                                    kPanelesN,  kCajonesN,    kOtrosN};
    const QString t = Tipo.trimmed();
    // The length is tested first, so an empty text never reaches t[0]; "", "7" and "12" all give
    // an empty span.
    if (t.size() != 1 || t[0] < u'1' || t[0] > u'6')
        return {};
    return (Valorado ? valorado : normal)[size_t(t[0].unicode() - u'1')];
}

// Each height ends just above what follows in the column: 60 above the name at 62, 84 above the
// address at 86, 180 above the data box at 186.
double AltoLogotipo(bool Nombre, bool Direccion)
{
    return Nombre ? 60 : Direccion ? 84 : 180;
}

void Disenya(TReport& r, db::TDataSet& Cabeceras, db::TDataSet& Lineas, bool Valorado)
{
    DiarioPresupuestos_Impreso::PonPaginaA4(r);
    r.Page().BottomMargin = 15;
    const TColores c(r);
    cabecera(r, Cabeceras);

    // The class last headed: each heading once, the column titles on every
    // page the class continues on.
    auto ultTipo = std::make_shared<QString>();
    // Without the reset, a second run of a report holding a single class would find that class
    // already noted and omit its heading.
    r.SetOnStartReport([ultTipo](TEngine&) { ultTipo->clear(); });

    // The master band has no height and prints nothing of its own; it carries the chain of class
    // rows, the text and the rule.
    TDataBand& lineas = r.Master(Lineas, QStringLiteral("BandaLineas")).SetHeight(0);
    lineas.SetKeepChild(true).SetPrintChildIfHidden(true);
    db::TDataSet* ds = &Lineas;

    // The group breaks whenever TIPO changes, so the rows must arrive sorted by class; a class
    // split in two runs would be headed twice.
    TGroupBand& grupo = lineas.Group(QStringLiteral("TIPO"), QStringLiteral("BandaGrupo"));
    grupo.SetHeight(0).SetReprintOnNewPage(true).SetKeepChild(true).SetPrintChildIfHidden(true);
    TBand& titulo = grupo.Child(QStringLiteral("BandaGrupoTitulo")).SetHeight(28).SetPrintChildIfHidden(true);
    titulo.Memo(QStringLiteral("Grupo"), 0, 6, kAncho, 20, QStringLiteral("[TextoGrupoDe(TIPO)]"))
        .SetFont(QStringLiteral("Arial"), 9, true)
        .SetTextColor(c("Texto"))
        .SetFill(c("Fondo"))
        .SetFrame(fsAll, c("Lineas"))
        .SetGaps(6, 3);
    std::array<TBand*, 6> columnas{}, filas{};
    TBand* anterior = &titulo;
    // The six title bands hang in a chain under the heading, each letting the next one print when
    // hidden; their order does not matter, as at most one is visible.
    for (size_t i = 0; i < 6; ++i) {
        TBand& b = anterior->Child(QStringLiteral("BandaColumnas") + QLatin1String(kClases[i]));
        b.SetHeight(22).SetPrintChildIfHidden(true);
        Pagina::DisenyaColumnas(b, kConjunto, Columnas(QString::number(i + 1), Valorado));
        columnas[i] = anterior = &b;
    }
    grupo.SetOnBeforePrint([ds, ultTipo, &titulo, columnas](TEngine&) {
        const QString tipo = valor(*ds, "TIPO");
        // When class "3" runs on to a second page the group header is printed again, but TIPO
        // equals the noted class: the heading is hidden and just the column titles come out.
        titulo.SetVisible(tipo != *ultTipo);
        for (size_t i = 0; i < 6; ++i)
            columnas[i]->SetVisible(tipo == QString::number(i + 1));
        *ultTipo = tipo;
    });
    grupo.Footer(QStringLiteral("BandaGrupoPie"))
        .SetHeight(8)
        .Line(QStringLiteral("Cierre"), 0, 0, kAncho, 0)
        .SetColor(c("Lineas"));

    // The row of its class, the text under it and a rule.
    anterior = &lineas;
    // A second chain, now starting from the master band; index 0 is class "1", as in the title
    // bands and in Columnas.
    for (size_t i = 0; i < 6; ++i) {
        TBand& b = anterior->Child(QStringLiteral("BandaLineas") + QLatin1String(kClases[i]));
        filas[i] = anterior = &filaClase(b, Columnas(QString::number(i + 1), Valorado));
    }
    // Hangs under the row of the sixth class and is reached for each class through the hidden rows
    // in between.
    TBand& ampliacion = anterior->Child(QStringLiteral("BandaLineasAmpliacion"));
    ampliacion.SetHeight(14).SetStretch(true).SetPrintChildIfHidden(true);
    Pagina::MarcoFila(ampliacion, QStringLiteral("LinRecAmpliacion"), 14).SetStretchToBand(true);
    // The text starts under the name column: 80 in the valued layout, 90 in the plain one. Class
    // "1" can stand for the others because they share that edge.
    const double textoLeft = Columnas(QStringLiteral("1"), Valorado)[1].Left;
    ampliacion.Memo(QStringLiteral("TEXTO"), textoLeft, 0, kAncho - textoLeft, 14, QStringLiteral("[TEXTO]"))
        .SetFont(QStringLiteral("Arial"), 7.5, false, true)
        .SetTextColor(c("Texto"))
        .SetStretch(true)
        .SetGaps(3, 1);
    TBand& separador = ampliacion.Child(QStringLiteral("BandaLineasSep")).SetHeight(1);
    separador.Line(QStringLiteral("Separador"), 0, 0, kAncho, 0).SetColor(c("LineasAtenu"));
    lineas.SetOnBeforePrint([ds, filas, &ampliacion](TEngine&) {
        const QString tipo = valor(*ds, "TIPO");
        for (size_t i = 0; i < 6; ++i)
            filas[i]->SetVisible(tipo == QString::number(i + 1));
        // A row without text hides this band, while the separator, its child, still prints.
        ampliacion.SetVisible(!valor(*ds, "TEXTO").isEmpty());
    });

    // The closing block at the foot of the last page.
    if (Valorado) {
        // The amounts come first and the message hangs under them, so both move to the page foot
        // together.
        TBand& pie = r.Summary(QStringLiteral("BandaPie")).AtPageFoot().SetPrintChildIfHidden(true);
        filaImportes(pie);
        mensaje(pie.Child(QStringLiteral("BandaPieMensaje")), Cabeceras);
    } else {
        mensaje(r.Summary(QStringLiteral("BandaPieMensaje")).AtPageFoot(), Cabeceras);
    }
}

} // namespace talvex::DiarioPresupuestos_Impreso_PedidoProveedor
