/*
 * Holds the rules of the journal listing that need no window or report: constants per journal,
 * which index to read and between which bounds, the paid filter, the click tags and the coloured
 * detail texts. The functions keep no state between calls; what they share are constant tables,
 * reached by journal through Constantes. The texts are built in steps: a label and its value are
 * coloured and escaped, parts are joined into a line, and lines are added to the text. Long profit
 * and discount texts are returned apart from the descriptions, and the report prints them in bands
 * of their own.
 */
#include "listings/journals/Listado_Diario_Presupuestos_Reglas.h"

#include "documents/Documento_Categorias.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Numbers.h"
#include "foundation/general/General_Text.h"
#include "report/ReportMarkup.h"
#include "store/Filtros_Classes.h"
#include "store/Global_Direcciones.h"

namespace talvex::Listado_Diario_Presupuestos {

using namespace Datos;

namespace {

// One row per journal, in the order of the TDatosDiario values from dd_Presupuestos on, because
// Constantes indexes by the difference. The five order captions pair by position with
// kOrdenCampos. Invoices leave the fifth blank, just as Pasada ignores the status for them.
const TConstantesDiario kDiarios[4] = {
    {"Listado del diario de presupuestos",
     "Presupuesto",
     {"Presupuesto", "Cliente(código)", "Cliente(nombre)", "Fecha", "Estado"},
     "PRESUP",
     174,
     {"Solo los del presupuesto", "al", "Del presupuesto", "Hasta el presupuesto", "Desde el presupuesto"}},
    {"Listado del diario de pedidos",
     "Pedido",
     {"Pedido", "Cliente(código)", "Cliente(nombre)", "Fecha", "Estado"},
     "PEDIDO",
     250,
     {"Solo los del pedido", "al", "Del pedido", "Hasta el pedido", "Desde el pedido"}},
    {"Listado del diario de albaranes",
     "Albarán",
     {"Albarán", "Cliente(código)", "Cliente(nombre)", "Fecha", "Estado"},
     "ALBARA",
     251,
     {"Solo los del albarán", "al", "Del albarán", "Hasta el albarán", "Desde el albarán"}},
    {"Listado del diario de facturas",
     "Factura",
     {"Factura", "Cliente(código)", "Cliente(nombre)", "Fecha", ""},
     "FACTUR",
     252,
     {"Solo los de la factura", "a la", "De la factura", "Hasta la factura", "Desde la factura"}},
};

// The width of the number in the headers' key NUM (the quotes' adds the version).
constexpr int kAnchoNumero = 10;

// The labels of the five labour kinds in the detailed texts.
const char* const kManos[5] = {"elaboración=", "colocación=", "sellado int.=", "sellado ext.=", "recercado="};

// A label and its value in their colours; data goes in escaped.
QString etiquetado(const TColoresTexto& c, const QString& etiqueta, const QString& valor)
{
    // The colours are markup and go in raw; label and value are escaped, so a substitute such as
    // "<Sin descuento>" prints with its angle brackets instead of being read as a tag.
    return c.Etiqueta + report::EscapaHtml(etiqueta) + c.Valor + report::EscapaHtml(valor);
}

// Parts joined by a separator in the label colour; empty parts left out.
QString une(const TColoresTexto& c, const QStringList& partes, const QString& separador)
{
    // Filtering before the join avoids a stray separator when, say, only the VAT type is filled
    // in. With no parts left the result is empty, which linea then drops.
    QStringList llenas;
    for (const QString& p : partes)
        if (!p.isEmpty())
            llenas << p;
    return llenas.join(c.Etiqueta + separador);
}

// Adds a line to the text. The break goes before the new line and only if there is text already,
// so the result has no leading, trailing or blank lines from absent data.
void linea(QString& texto, const QString& l)
{
    if (l.isEmpty())
        return;
    if (!texto.isEmpty())
        texto += QStringLiteral("\r\n");
    texto += l;
}

// "Mano de obra: " and the kinds that have a text, two blanks between them.
QString manoDeObra(const TColoresTexto& c, const std::array<QString, 5>& textos)
{
    // The position in the array chooses the label in kManos, so both must keep the same order of
    // the five kinds. If all are blank the result is empty and the heading is left out too.
    QStringList partes;
    for (size_t i = 0; i < textos.size(); ++i)
        if (!General::Str_IsBlank(textos[i]))
            partes << etiquetado(c, QString::fromUtf8(kManos[i]), textos[i]);
    if (partes.isEmpty())
        return {};
    return c.Etiqueta + QStringLiteral("Mano de obra: ") + partes.join(QStringLiteral("  "));
}

// The substitute is returned unescaped, so it has to pass through etiquetado, as the callers here
// do.
QString siVacio(const QString& texto, const char* sustituto)
{
    return General::Str_IsBlank(texto) ? QString::fromUtf8(sustituto) : texto;
}

} // namespace

// Sort fields in the order of the captions in kDiarios. Each entry ends in number and version, so
// documents with the same customer, date or status still come out in a fixed order.
const QStringList kOrdenCampos = {QStringLiteral("NUMERO;VERSION"), QStringLiteral("CLIENTE_C;NUMERO;VERSION"),
                                  QStringLiteral("CLIENTE;NUMERO;VERSION"), QStringLiteral("FECHA_D;NUMERO;VERSION"),
                                  QStringLiteral("ESTADO_N;NUMERO;VERSION")};
// The positions are the values PasaPagadas tests: 0 all, 1 paid, 2 pending.
const QStringList kPagadas = {QStringLiteral("<Todas>"), QStringLiteral("Pagadas"), QStringLiteral("Pendientes")};

// These words carry their own outer blanks, unlike the sets below; keep that when editing them.
const Listados::TPalabras kPalabrasCliente = {"Solo los del cliente ", " al ", "Del cliente ", "Hasta el cliente ",
                                              "Desde el cliente "};
const Listados::TPalabras kPalabrasFecha = {"Solo los de la fecha", "a la", "De la fecha", "Hasta la fecha",
                                            "Desde la fecha"};
const Listados::TPalabras kPalabrasFechaPrev = {"Solo los de la fecha prevista", "a la", "De la fecha prevista",
                                                "Hasta la fecha prevista", "Desde la fecha prevista"};
const Listados::TPalabras kPalabrasFormaPago = {"Solo los de la forma de pago", "a la", "De la forma de pago",
                                                "Hasta la forma de pago", "Desde la forma de pago"};
const Listados::TPalabras kPalabrasOperario = {"Solo los del operario", "al", "Del operario", "Hasta el operario",
                                               "Desde el operario"};
const Listados::TPalabras kPalabrasImporte = {"Solo los del importe", "al", "Del importe", "Hasta el importe",
                                              "Desde el importe"};

// Returns a pointer into the static table, not to be freed, or null for a journal outside the
// four. Callers must test it.
const TConstantesDiario* Constantes(TDatosDiario Diario)
{
    return Diario >= dd_Presupuestos && Diario <= dd_Facturas ? &kDiarios[Diario - dd_Presupuestos] : nullptr;
}

// Chooses a single index and its bounds, trying number, date, customer and status in that order;
// the first filter that gives a scope wins. Criteria after the winner are not reflected in the
// result, so it narrows the read but does not replace the row filters. Null filters are skipped.
Listados::TPasada Pasada(TDatosDiario Diario, const TFiltros_StringFormateado* Numero, const TFiltros_Date* Fecha,
                         const TFiltros_String* Cliente, std::uint8_t Estado)
{
    Listados::TPasada p;
    if (Numero && Numero->AddEnApolloScopes(p.Desde, p.Hasta)) {
        p.Indice = QStringLiteral("NUM");
        // Only the quotes' key goes on with the version. For the other journals a 12-character
        // bound is cut to its first 10, or it would be longer than the number it is compared with.
        if (Diario != dd_Presupuestos) {
            p.Desde.truncate(kAnchoNumero);
            p.Hasta.truncate(kAnchoNumero);
        }
        return p;
    }
    // Cleared before each new attempt, so that nothing a declined filter may have written reaches
    // the bounds of the next index.
    p.Desde.clear();
    p.Hasta.clear();
    if (Fecha && Fecha->AddEnApolloScopes(p.Desde, p.Hasta)) {
        p.Indice = QStringLiteral("FEC");
        return p;
    }
    p.Desde.clear();
    p.Hasta.clear();
    if (Cliente && Cliente->AddEnApolloScopes(p.Desde, p.Hasta)) {
        p.Indice = QStringLiteral("CLI");
        return p;
    }
    p.Desde.clear();
    p.Hasta.clear();
    if (Diario != dd_Facturas && Estado != 0) {
        p.Indice = QStringLiteral("EST");
        // The status is a single value, so both bounds are equal: status 2 gives "2" to "2".
        p.Desde = p.Hasta = QString::number(Estado);
        return p;
    }
    // No filter gave a scope: the date index with both bounds empty.
    p.Indice = QStringLiteral("FEC");
    return p;
}

double Importe(double TotImpCIva) { return DiarioPresupuestos_Edit_Calcular::ImporteMostrado(TotImpCIva); }

double Pendiente(double TotImpCIva, double Pagado)
{
    return DiarioPresupuestos_Edit_Calcular::ImportePendiente(TotImpCIva, Pagado);
}

// Compares exactly with zero, so the amount must come already rounded: a remainder of 0.001 would
// count as pending. A negative amount also counts as pending, and any filter value other than 1 or
// 2 lets everything pass.
bool PasaPagadas(int FilPagadas, double Pendiente)
{
    switch (FilPagadas) {
    case 1: return Pendiente == 0;
    case 2: return Pendiente != 0;
    default: return true;
    }
}

// Builds the tag of a document by fixed positions: six letters of prefix, "C", the number filled
// or cut to ten characters, and the version in two places. The number thus starts at offset 7 in
// every journal. An unknown journal gives an empty tag.
QString TagStrDocumento(TDatosDiario Diario, const QString& Numero, int Version)
{
    const TConstantesDiario* k = Constantes(Diario);
    if (!k)
        return {};
    return QLatin1String(k->Prefijo) + u'C' + General::Str_PadRight(Numero, kAnchoNumero).left(kAnchoNumero) +
           General::Int_ToStrRight(Version, 2);
}

QString TagStrLinea(TDatosDiario Diario, const QString& Numero, int Version, int Linea)
{
    const TConstantesDiario* k = Constantes(Diario);
    if (!k)
        return {};
    // Same layout as the document's tag, but with "L" in place of "C" and the line number in four
    // places at the end.
    return QLatin1String(k->Prefijo) + u'L' + General::Str_PadRight(Numero, kAnchoNumero).left(kAnchoNumero) +
           General::Int_ToStrRight(Version, 2) + General::Int_ToStrRight(Linea, 4);
}

TColoresTexto ColoresTexto(TDatosImpreso_Color Color)
{
    TColoresTexto c;
    Global::ColorAHtmlFont(Global::ColorImpreso(Color, dicc_Etiqueta), c.Etiqueta);
    Global::ColorAHtmlFont(Global::ColorImpreso(Color, dicc_Texto), c.Valor);
    return c;
}

// Builds the text under a document, one line per group of data, leaving out what is blank.
// Operator, labour and profit appear only with ConCostes.
QString DescripcionCabecera(const TColoresTexto& C, const TTextosCabecera& T, bool ConCostes)
{
    QString texto;
    if (!General::Str_IsBlank(T.Observaciones))
        linea(texto, etiquetado(C, QStringLiteral("Observaciones: "), T.Observaciones));
    linea(texto, une(C,
                     {General::Str_IsBlank(T.FormaPago) ? QString() : etiquetado(C, QStringLiteral("Forma pago: "), T.FormaPago),
                      General::Str_IsBlank(T.TipoIva) ? QString() : etiquetado(C, QStringLiteral("Tipo IVA: "), T.TipoIva)},
                     QStringLiteral(",    ")));
    if (!General::Str_IsBlank(T.Despunte))
        linea(texto, etiquetado(C, QStringLiteral("Despunte: "), T.Despunte));
    if (ConCostes && !General::Str_IsBlank(T.Operario))
        linea(texto, etiquetado(C, QStringLiteral("Operario: "), T.Operario) +
                         etiquetado(C, QStringLiteral(" - "), T.OperarioNombre));
    if (ConCostes)
        linea(texto, manoDeObra(C, T.ManoC));
    // A percentage goes here in its short form only if its long form is blank; otherwise
    // DescuentosCabecera prints the long one. Both functions must test the same fields, or a
    // percentage would show twice or not at all.
    QStringList porcentajes;
    if (ConCostes && General::Str_IsBlank(T.BeneficioLarga))
        porcentajes << etiquetado(C, QStringLiteral("%Beneficio: "), siVacio(T.BeneficioCorta, "<sin beneficio>"));
    if (General::Str_IsBlank(T.DescuentoLarga))
        porcentajes << etiquetado(C, QStringLiteral("%Descuento: "), siVacio(T.DescuentoCorta, "<Sin descuento>"));
    linea(texto, une(C, porcentajes, QStringLiteral(",    ")));
    return texto;
}

// Empty when there is no long text to show, and the report then hides the band.
QString DescuentosCabecera(const TColoresTexto& C, const TTextosCabecera& T, bool ConCostes)
{
    QString texto;
    if (ConCostes && !General::Str_IsBlank(T.BeneficioLarga))
        linea(texto, etiquetado(C, QStringLiteral("%Beneficios: "), T.BeneficioLarga));
    if (!General::Str_IsBlank(T.DescuentoLarga))
        linea(texto, etiquetado(C, QStringLiteral("%Descuentos: "), T.DescuentoLarga));
    return texto;
}

// In the detailed form the report hides the columns of quantity, measures and marks, so this text
// has to carry them. The description and quantity are put in even when blank or zero.
QString DescripcionLinea(const TColoresTexto& C, const TTextosLinea& T, bool ConCostes)
{
    QString texto = etiquetado(C, QStringLiteral("Descripcion: "), T.Descripcion);
    QStringList datos;
    datos << etiquetado(C, QStringLiteral("Cantidad = "), General::Float_ToStrShort0(0, 2, T.Cantidad));
    // Only normal and materials lines show measures; other types go straight from quantity to
    // reference.
    if (T.Tipo == dtlNormal || T.Tipo == dtlMateriales)
        datos << etiquetado(C, QStringLiteral("Ancho x alto = "), General::Int_ToStrGrouped(T.Ancho)) +
                     etiquetado(C, QStringLiteral(" x "), General::Int_ToStrGrouped(T.Alto));
    if (!General::Str_IsBlank(T.Referencia))
        datos << etiquetado(C, QStringLiteral("Referencia = "), T.Referencia);
    // The sense is inverted here: the mark appears when OkCalc is false, while the two below
    // appear when their flag is true.
    if (!T.OkCalc)
        datos << C.Valor + QStringLiteral("[PdteCalcular]");
    if (T.Fijado)
        datos << C.Valor + QStringLiteral("[ImporteFijado]");
    if (T.NoCalcular)
        datos << C.Valor + QStringLiteral("[NoCalcular]");
    linea(texto, une(C, datos, QStringLiteral(",  ")));
    if (ConCostes)
        linea(texto, manoDeObra(C, T.ManoH));
    // The short discount shows only if discounts are kept per line and there is no long text, so
    // DescuentosLinea and this line exclude each other.
    if (T.DescuentoEnLineas && General::Str_IsBlank(T.DescuentoLarga))
        linea(texto, etiquetado(C, QStringLiteral("%Descuento: "), siVacio(T.DescuentoCorta, "<Sin descuento>")));
    return texto;
}

// Takes no ConCostes because it holds discounts only, with no profit text as in the header's
// version.
QString DescuentosLinea(const TColoresTexto& C, const TTextosLinea& T)
{
    if (!T.DescuentoEnLineas || General::Str_IsBlank(T.DescuentoLarga))
        return {};
    return etiquetado(C, QStringLiteral("%Descuentos: "), T.DescuentoLarga);
}

} // namespace talvex::Listado_Diario_Presupuestos
