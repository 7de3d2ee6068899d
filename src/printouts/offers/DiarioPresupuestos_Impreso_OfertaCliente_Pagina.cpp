/*
 * Lays out what the offer printouts share around their lines: the page header, the group bands,
 * the box of a line and the foot. The design functions run once and create the bands; handlers
 * attached to them then decide, as the report prints, what is visible, where it sits and which
 * text it holds. Those decisions come from the flags that Banderas reads from the header record,
 * refreshed at the start of a page for the header and before the foot for its bands. Report and
 * dataset are held by reference in the handlers, so both must outlive the run.
 */
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaCliente_Pagina.h"

#include "printouts/frame/DiarioPresupuestos_Impreso.h"
#include "printouts/frame/DiarioPresupuestos_Impreso_Pie.h"

#include "foundation/enums/Enums_Documents.h"
#include "foundation/general/General_Text.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "report/Report.h"
#include "report/ReportMarkup.h"
#include "report/ReportText.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace talvex::DiarioPresupuestos_Impreso_OfertaCliente_Pagina {

using namespace report;
using DiarioPresupuestos_Impreso::TColores;
using DiarioPresupuestos_Impreso::VariableBool;
using DiarioPresupuestos_Impreso::VariableInt;
namespace Pie = DiarioPresupuestos_Impreso_Pie;

namespace {

// Geometry of the header (units).
constexpr double kColumnaIzq = 360;      // company column
constexpr double kDerecha = 380;         // right column's left edge
// The letterhead above must end before this: its address memo runs from 88 to 182, and a logo
// standing alone ends at 176.
constexpr double kCajaTop = 186;         // the data box
constexpr double kFila = 36;             // a row of the data box
// In the top row the number takes 124 and three fields of 76 follow, which leaves the last field
// everything from 352 to the right edge.
constexpr double kNumeroAncho = 124;
constexpr double kCampoAncho = 76;       // date, expected date, user
constexpr double kAbajoPrimero = 204;    // bottom row: first field beside the remarks

// Gives the text a memo is designed with, to be resolved when it prints; valor instead reads the
// current record at once, for flags and measuring.
QString campoCab(const char* campo)
{
    return Pie::CampoCabecera(campo);
}

QString texto(const TPagina& p, int id, const QString& linea = QStringLiteral("0"))
{
    return Pie::TextoInforme(p.Conjunto, id, linea);
}

QString valor(db::TDataSet& ds, const char* campo)
{
    return ds.FieldByName(QLatin1String(campo))->AsString();
}

// A label over its value inside a box, with a rule on its left.
struct TCampo {
    TMemo* Etiqueta = nullptr;
    TMemo* Valor = nullptr;
    TLine* Regla = nullptr;

    // Moves the label, the value and the rule together, keeping the 4 unit margin that campo
    // designs with. The rule separates a field from its left neighbour, so it is hidden for a
    // field at left 0, where the box's own frame already draws the edge.
    void Pon(double left, double width, bool visible)
    {
        Etiqueta->SetLeft(left + 4).SetWidth(width - 8).SetVisible(visible);
        Valor->SetLeft(left + 4).SetWidth(width - 8).SetVisible(visible);
        if (Regla)
            Regla->SetLeft(left).SetVisible(visible && left > 0);
    }
};

// Creates the memos under names made from nombre, with the prefixes Etiq and Regla, so nombre must
// be distinct among the fields of a band. Without regla the Regla pointer stays null, which Pon
// allows for.
TCampo campo(TBand& b, const TColores& c, const QString& nombre, double left, double top, double width, double height,
             const QString& etiqueta, const QString& valorTexto, bool regla)
{
    TCampo f;
    f.Etiqueta = &b.Memo(QStringLiteral("Etiq") + nombre, left + 4, top + 2, width - 8, 12, etiqueta)
                      .SetFont(QStringLiteral("Arial"), 7)
                      .SetTextColor(c("EtiquetaCabeceraCla"))
                      .SetWordWrap(false);
    f.Valor = &b.Memo(nombre, left + 4, top + 15, width - 8, height - 17, valorTexto)
                   .SetFont(QStringLiteral("Arial"), 9, true)
                   .SetTextColor(c("TextoCabeceraCla"));
    if (regla)
        f.Regla = &b.Line(QStringLiteral("Regla") + nombre, left, top, 0, height).SetColor(c("LineasAtenuCabeceraCla"));
    return f;
}

// The customer's box in the header's window: the design sizes of the name
// and of the other lines, and the smallest any of them may take to fit.
constexpr double kNombreCliente = 11;
constexpr double kDireccionCliente = 9;
constexpr double kClienteMinima = 6;

// The size, from Tamanyo down by half points to Minimo, at which Texto fits
// the memo: its lines (wrapped at the memo's width when it wraps) within its
// height, and none wider than the memo.  A customer's box with its fields
// filled to their widths (a 50-character name, a long e-mail that wraps or
// does not) prints whole instead of losing characters or lines to the
// window's or the page's edge.
double TamanyoQueCabe(const TMemo& Memo, const QString& Texto, double Tamanyo, double Minimo)
{
    // The line break that ends the block prints nothing.
    QString lineas = Texto;
    while (!lineas.isEmpty() && lineas.back().isSpace())
        lineas.chop(1);
    // Works on a copy of the memo's font, so bold and family count in the measurement while the
    // memo itself stays untouched until Ajusta sets the size.
    QFont fuente = Memo.Font();
    // The text has the memo's width less its gap on both sides; the lower bound of 1 keeps the
    // width positive for a very narrow memo.
    const double ancho = std::max(1.0, Memo.Width() - 2 * Memo.GapX());
    for (;; Tamanyo -= 0.5) {
        fuente.setPointSizeF(Tamanyo);
        TTextBlock b;
        b.Text = PlainLines(lineas);
        b.Font = ReportFont(fuente);
        b.WordWrap = Memo.WordWrap();
        b.LineWidth = ancho;
        MeasureTextBlock(b);
        // The height check catches too many lines and the loop below catches a line that is too
        // wide, such as a name in a memo that does not wrap. The 0.01 absorbs rounding in the
        // measured widths.
        bool cabe = b.Height + 2 * Memo.GapY() <= Memo.Height();
        for (const TTextLine& l : TextBlockLines(b))
            cabe = cabe && l.Box.width() <= ancho + 0.01;
        // The floor wins over the fit: starting at 11 with a minimum of 6, sizes 11, 10.5, 10 and
        // so on are tried, and at 6 the next step would be 5.5, so 6 is returned even if the text
        // still does not fit. This also guarantees that the loop ends.
        if (Tamanyo - 0.5 < Minimo || cabe)
            return Tamanyo;
    }
}

// Each memo of the customer's box at the size its text fits.
struct TCajaCliente {
    struct TLinea {
        TMemo* Memo;
        const char* Campo;
        double Tamanyo;
    };
    std::vector<TLinea> Lineas;

    // Starts again from the design size on each call, so a size reduced for one long text does not
    // carry over to the next one. Cabeceras must stand on the record about to print.
    void Ajusta(db::TDataSet& Cabeceras) const
    {
        for (const TLinea& l : Lineas)
            l.Memo->SetFontSize(TamanyoQueCabe(*l.Memo, valor(Cabeceras, l.Campo), l.Tamanyo, kClienteMinima));
    }
};

// The state of the page script: the flags of the current page.
struct TEstado {
    TBanderas B;
};

// Company logo, name and address at the top left, after the page's flags.
struct TMembrete {
    TPicture* Logo = nullptr;
    TMemo* Nombre = nullptr;
    TMemo* Direccion = nullptr;

    // The logo grows into the room that a hidden name or address leaves free, so its height has to
    // follow the same flags as their visibility.
    void Pon(const TBanderas& b)
    {
        Logo->SetHeight(AltoLogotipo(b.HayNombreEmpresa, b.HayDireccionEmpresa));
        Nombre->SetVisible(b.HayNombreEmpresa);
        Direccion->SetVisible(b.HayDireccionEmpresa);
    }
};

TMembrete membrete(TBand& b, const TColores& c)
{
    TMembrete m;
    m.Logo = &b.Picture(QStringLiteral("Logo"), 0, 0, kColumnaIzq, 64)
                  .SetField(QStringLiteral("TmpCabeceras_FR.CABLOGO"))
                  .SetCenter(false);
    m.Nombre = &b.Memo(QStringLiteral("EmpresaNombre"), 0, 64, kColumnaIzq, 22, campoCab("CABNOMEMPR"))
                    .SetFont(QStringLiteral("Arial"), 12, true)
                    .SetTextColor(c("TextoRes"))
                    .SetWordWrap(false);
    m.Direccion = &b.Memo(QStringLiteral("EmpresaDireccion"), 0, 88, kColumnaIzq, 94, campoCab("CABDIREMPR"))
                       .SetFont(QStringLiteral("Arial"), 7.5)
                       .SetTextColor(c("TextoRes"));
    return m;
}

// Designs the header for plain paper, with the customer's box at the top right and the data box
// below. The positions given here are those with every field present; the handler at the end
// closes the gaps left by absent ones. The height is 186 + 2 * 36 + 8 = 266.
void cabeceraPapel(TBand& b, db::TDataSet& cab, const TPagina& p, const TColores& c,
                   const std::shared_ptr<TEstado>& estado)
{
    b.SetHeight(kCajaTop + 2 * kFila + 8);
    TMembrete m = membrete(b, c);

    b.Box(QStringLiteral("Ventana"), kDerecha, 0, kAncho - kDerecha, 112)
        .SetFill(c("FondoVentanilla"))
        .SetFrame(fsAll, c("Lineas"));
    // Pairs each memo with the field it prints and its design size, because fitting measures the
    // field's value and not the expression in the memo.
    TCajaCliente cliente;
    cliente.Lineas.push_back(
        {&b.Memo(QStringLiteral("ClienteNombre"), kDerecha + 8, 6, kAncho - kDerecha - 16, 20, campoCab("CABNOMCLIE"))
              .SetFont(QStringLiteral("Arial"), kNombreCliente, true)
              .SetTextColor(c("TextoVentanilla"))
              .SetWordWrap(false),
         "CABNOMCLIE", kNombreCliente});
    cliente.Lineas.push_back({&b.Memo(QStringLiteral("ClienteDireccion"), kDerecha + 8, 28, kAncho - kDerecha - 16,
                                      80, campoCab("CABDIRCLIE"))
                                   .SetFont(QStringLiteral("Arial"), kDireccionCliente)
                                   .SetTextColor(c("TextoVentanilla")),
                              "CABDIRCLIE", kDireccionCliente});
    b.Picture(QStringLiteral("Logo2"), kDerecha, 118, 150, 58).SetField(QStringLiteral("TmpCabeceras_FR.CABLOGO2"));
    b.Memo(QStringLiteral("Titulo"), kDerecha + 150, 118, kAncho - kDerecha - 150, 30,
           texto(p, 1, QStringLiteral("iDiario")))
        .SetFont(QStringLiteral("Arial"), 18, true)
        .SetTextColor(c("EtiquetaRes"))
        .SetHAlign(haRight)
        .SetWordWrap(false);
    b.Memo(QStringLiteral("Pagina"), kDerecha + 150, 152, kAncho - kDerecha - 150, 18,
           texto(p, 20) + QStringLiteral(" [PAGE#]/[TOTALPAGES]"))
        .SetFont(QStringLiteral("Arial"), 8)
        .SetTextColor(c("Texto"))
        .SetHAlign(haRight)
        .SetWordWrap(false);

    // The data box: two rows of labelled fields.
    b.Box(QStringLiteral("CajaDatos"), 0, kCajaTop, kAncho, 2 * kFila)
        .SetFill(c("FondoCabeceraCla"))
        .SetFrame(fsAll, c("Lineas"));
    b.Line(QStringLiteral("CajaDatosSep"), 0, kCajaTop + kFila, kAncho, 0).SetColor(c("LineasAtenuCabeceraCla"));
    campo(b, c, QStringLiteral("Numero"), 0, kCajaTop, kNumeroAncho, kFila, texto(p, 2, QStringLiteral("iDiario")),
          campoCab("CABNUMERO"), false);
    campo(b, c, QStringLiteral("Fecha"), kNumeroAncho, kCajaTop, kCampoAncho, kFila, texto(p, 3), campoCab("CABFECHA"),
          true);
    TCampo prevista = campo(b, c, QStringLiteral("FechaPrevista"), kNumeroAncho + kCampoAncho, kCajaTop, kCampoAncho,
                            kFila, texto(p, 4), campoCab("CABFECHAPR"), true);
    TCampo usuario = campo(b, c, QStringLiteral("Usuario"), kNumeroAncho + 2 * kCampoAncho, kCajaTop, kCampoAncho,
                           kFila, texto(p, 5), campoCab("CABUSUARIO"), true);
    // Created without texts, like the first field of the bottom row: the handler decides on
    // printing which of payment method and place of delivery goes in which.
    TCampo ultimo = campo(b, c, QStringLiteral("Ultimo"), kNumeroAncho + 3 * kCampoAncho, kCajaTop,
                          kAncho - kNumeroAncho - 3 * kCampoAncho, kFila, QString(), QString(), true);
    TCampo primero =
        campo(b, c, QStringLiteral("Primero"), 0, kCajaTop + kFila, kAbajoPrimero, kFila, QString(), QString(), false);
    TCampo observa = campo(b, c, QStringLiteral("Observaciones"), kAbajoPrimero, kCajaTop + kFila,
                           kAncho - kAbajoPrimero, kFila, texto(p, 8), campoCab("CABOBSERVA"), true);

    TReport& r = b.Report();
    TBand* banda = &b;
    db::TDataSet* ds = &cab;
    // The field structures are locals of this function, so the handler keeps copies of them; the
    // copies point to the same memos, which belong to the band. It is mutable because TCampo::Pon
    // is not const.
    b.SetOnBeforePrint([=, &r](TEngine&) mutable {
        const TBanderas& f = estado->B;
        // AjustarMembrete chooses between the two headers: this one shows when it is false and the
        // envelope one when it is true, so exactly one of them prints.
        banda->SetVisible(!VariableBool(r, QStringLiteral("AjustarMembrete")));
        if (banda->Visible())
            cliente.Ajusta(*ds);
        TMembrete mm = m;
        mm.Pon(f);
        // The offsets must be worked out from the same flags that set the visibility below, or a
        // hidden field would leave a hole or be overlapped.
        const TFilaArriba a = FilaArriba(f.HayFechaPrevista, VariableBool(r, QStringLiteral("HayUsuario")));
        prevista.Pon(a.FechaPrevistaLeft, kCampoAncho, f.HayFechaPrevista);
        usuario.Pon(a.UsuarioLeft, kCampoAncho, VariableBool(r, QStringLiteral("HayUsuario")));
        ultimo.Pon(a.UltimoLeft, a.UltimoWidth, true);
        // The last field of the top row holds the payment method, or the
        // place of delivery when there is one; the bottom row the other.
        const bool formaArriba = f.CabArribaEsFormaPago;
        ultimo.Etiqueta->SetText(texto(p, formaArriba ? 6 : 7));
        ultimo.Valor->SetText(campoCab(formaArriba ? "CABFORMAPA" : "CABLUGAREN"));
        primero.Etiqueta->SetText(texto(p, formaArriba ? 7 : 6));
        primero.Valor->SetText(campoCab(formaArriba ? "CABLUGAREN" : "CABFORMAPA"));
        const TFilaAbajo ab = FilaAbajo(f.HayCabAbajoLugarOForma, f.HayObservaciones);
        primero.Pon(0, ab.PrimeroWidth, ab.PrimeroVisible);
        observa.Pon(ab.ObservaLeft, ab.ObservaWidth, ab.ObservaVisible);
    });
}

// Designs the header for window envelopes, placing the customer's name and address lower down at
// the right. Its three fields at the left stay in place even when empty, so nothing is moved there
// on printing. They take 3 * 40 from 186, ending at 306 within a height of 312.
void cabeceraSobre(TBand& b, db::TDataSet& cab, const TPagina& p, const TColores& c,
                   const std::shared_ptr<TEstado>& estado)
{
    b.SetHeight(312);
    TMembrete m = membrete(b, c);

    // Payment method, place of delivery and remarks, each over a ruled line.
    constexpr double cajaAncho = 340, campoAlto = 40;
    b.Box(QStringLiteral("CajaSobre"), 0, kCajaTop, cajaAncho, 3 * campoAlto)
        .SetFill(c("FondoCabeceraCla"))
        .SetFrame(fsAll, c("Lineas"));
    const struct {
        const char* Nombre;
        int Texto;
        const char* Campo;
    } campos[] = {{"SobreFormaPago", 6, "CABFORMAPA"},
                  {"SobreLugarEntrega", 7, "CABLUGAREN"},
                  {"SobreObservaciones", 8, "CABOBSERVA"}};
    double y = kCajaTop;
    for (const auto& f : campos) {
        campo(b, c, QLatin1String(f.Nombre), 0, y, cajaAncho, campoAlto - 6, texto(p, f.Texto), campoCab(f.Campo),
              false);
        b.Line(QStringLiteral("Raya") + QLatin1String(f.Nombre), 4, y + campoAlto - 4, cajaAncho - 8, 0)
            .SetColor(c("LineasAtenuCabeceraCla"));
        y += campoAlto;
    }

    const double ancho = kAncho - kDerecha;
    b.Picture(QStringLiteral("Logo2"), kDerecha, 0, ancho, 50).SetField(QStringLiteral("TmpCabeceras_FR.CABLOGO2"));
    struct TDato {
        TMemo* Etiqueta;
        TMemo* Valor;
    };
    // Puts a label 96 wide beside its value and returns both, so that the handler can hide the
    // pair together.
    auto dato = [&](const QString& nombre, double top, const QString& etiqueta, const QString& v) {
        TDato d;
        d.Etiqueta = &b.Memo(QStringLiteral("Etiq") + nombre, kDerecha, top, 96, 16, etiqueta)
                          .SetFont(QStringLiteral("Arial"), 8)
                          .SetTextColor(c("Etiqueta"))
                          .SetWordWrap(false)
                          .SetShrinkToFit(kLetraMinimaEtiqueta);
        d.Valor = &b.Memo(nombre, kDerecha + 96, top, ancho - 96, 16, v)
                       .SetFont(QStringLiteral("Arial"), 9)
                       .SetTextColor(c("Texto"))
                       .SetWordWrap(false);
        return d;
    };
    const TDato email = dato(QStringLiteral("ClienteEmail"), 56, texto(p, 9), campoCab("CABEMACLIE"));
    const TDato telefono = dato(QStringLiteral("ClienteTelefono"), 72, texto(p, 10), campoCab("CABTFNCLIE"));
    const TDato nif = dato(QStringLiteral("ClienteNif"), 88, texto(p, 11), campoCab("CABNIFCLIE"));
    TCajaCliente cliente;
    cliente.Lineas = {{email.Valor, "CABEMACLIE", kDireccionCliente},
                      {telefono.Valor, "CABTFNCLIE", kDireccionCliente},
                      {nif.Valor, "CABNIFCLIE", kDireccionCliente}};
    const TDato fecha = dato(QStringLiteral("SobreFecha"), 106, QString(), QString());
    // The handler puts the field values into this memo as finished markup, so expressions are
    // turned off to print a bracket in a value as it is.
    fecha.Valor->SetMarkup(true).SetAllowExpressions(false);

    // The customer's name and address where the envelope's window is.
    cliente.Lineas.push_back({&b.Memo(QStringLiteral("ClienteNombre"), kDerecha, 148, ancho, 20, campoCab("CABNOMCLIE"))
                                   .SetFont(QStringLiteral("Arial"), kNombreCliente, true)
                                   .SetTextColor(c("TextoVentanilla"))
                                   .SetWordWrap(false),
                              "CABNOMCLIE", kNombreCliente});
    cliente.Lineas.push_back({&b.Memo(QStringLiteral("ClienteDireccion"), kDerecha, 170, ancho, 84, campoCab("CABDIRCLIE"))
                                   .SetFont(QStringLiteral("Arial"), kDireccionCliente)
                                   .SetTextColor(c("TextoVentanilla")),
                              "CABDIRCLIE", kDireccionCliente});
    b.Memo(QStringLiteral("EtiqNumero"), kDerecha, 262, 150, 20, texto(p, 2, QStringLiteral("iDiario")))
        .SetFont(QStringLiteral("Arial"), 11, true)
        .SetTextColor(c("EtiquetaRes"))
        .SetWordWrap(false);
    b.Memo(QStringLiteral("Numero"), kDerecha + 150, 262, ancho - 150, 20, campoCab("CABNUMERO"))
        .SetFont(QStringLiteral("Arial"), 11, true)
        .SetTextColor(c("TextoRes"))
        .SetHAlign(haRight)
        .SetWordWrap(false);
    // The page text of the envelope header is the by-columns set's in every layout.
    b.Memo(QStringLiteral("Pagina"), kDerecha, 288, ancho, 18,
           QStringLiteral("[Texto(21,20,0)] [PAGE#]/[TOTALPAGES]"))
        .SetFont(QStringLiteral("Arial"), 8)
        .SetTextColor(c("Texto"))
        .SetHAlign(haRight)
        .SetWordWrap(false);

    TReport& r = b.Report();
    TBand* banda = &b;
    db::TDataSet* ds = &cab;
    b.SetOnBeforePrint([=, &r](TEngine&) {
        const TBanderas& f = estado->B;
        // The opposite condition to the paper header's.
        banda->SetVisible(VariableBool(r, QStringLiteral("AjustarMembrete")));
        if (banda->Visible())
            cliente.Ajusta(*ds);
        // Pon is not const while the handler's captures are, so it runs on a copy, which points to
        // the same memos.
        TMembrete mm = m;
        mm.Pon(f);
        for (const auto& [d, hay] : {std::pair{email, f.HayEmaCliente}, std::pair{telefono, f.HayTfnCliente},
                                     std::pair{nif, f.HayNifCliente}}) {
            d.Etiqueta->SetVisible(hay);
            d.Valor->SetVisible(hay);
        }
        // The label changes with the content: text 12 when the expected date is printed beside the
        // date, text 3 for the date alone.
        fecha.Etiqueta->SetText(texto(p, f.HayFechaPrevista ? 12 : 3));
        // The memo reads markup, so the values are escaped and only the tags written here act as
        // tags. With both dates the text is the date in bold, then a slash and the expected date
        // in italics.
        QString t = QStringLiteral("<b>") + report::EscapaHtml(valor(*ds, "CABFECHA")) + QStringLiteral("</b>");
        if (f.HayFechaPrevista)
            t += QStringLiteral("<i>  /  ") + report::EscapaHtml(valor(*ds, "CABFECHAPR")) + QStringLiteral("</i>");
        fecha.Valor->SetText(t);
    });
}

} // namespace

// Alto sizes the box and the band, Area the picture's part, so the picture can keep a height of
// its own in a taller box. The frame lies 4 inside the area and the picture 6, hence the 8 and the
// 12: an area of 56 gives 48 and 44. The 4 added to the band is the gap between one line's box and
// the next.
void TCajaLinea::PonAlto(double Alto, double Area) const
{
    Caja->SetHeight(Alto);
    Marco->SetHeight(Area - 8);
    Imagen->SetHeight(Area - 12);
    Banda->SetHeight(Alto + 4);
}

// Returns pointers to objects that the band owns. The heights given here are starting values,
// which a layout changes through PonAlto once it knows how tall the line's text is.
TCajaLinea DisenyaCajaLinea(TDataBand& Banda)
{
    const TColores c(Banda.Report());
    TCajaLinea k;
    k.Banda = &Banda;
    k.Caja = &Banda.Box(QStringLiteral("LinRec"), 0, 0, kAncho, 56);
    k.Caja->SetFill(c("Fondo")).SetFrame(fsAll, c("Lineas"));
    k.Marco = &Banda.Box(QStringLiteral("ImagenMarco"), 4, 4, kTextosLeft - 10, 48);
    k.Marco->SetFrame(fsAll, c("LineasAtenu"));
    k.Imagen = &Banda.Picture(QStringLiteral("Imagen"), 6, 6, kTextosLeft - 14, 44).SetField(QStringLiteral("IMAGEN"));
    k.PonAlto(56);
    return k;
}

// Reads the current record, so callers move to the first one beforehand. A flag is true when its
// field's text is not empty.
TBanderas Banderas(db::TDataSet& Cabeceras, int TamanyoLogotipo, int Diario)
{
    auto hay = [&](const char* campo) { return !valor(Cabeceras, campo).isEmpty(); };
    TBanderas b;
    // A larger TamanyoLogotipo takes room from the company's texts: up to 1 both may show, at 2
    // the address alone, and above 2 neither.
    b.HayNombreEmpresa = hay("CABNOMEMPR") && TamanyoLogotipo <= 1;
    b.HayDireccionEmpresa = hay("CABDIREMPR") && TamanyoLogotipo <= 2;
    b.HayFechaPrevista = hay("CABFECHAPR");
    b.HayAbono = hay("CABABONO");
    b.HayLugarEntrega = hay("CABLUGAREN");
    b.HayFormaPago = hay("CABFORMAPA");
    b.HayObservaciones = hay("CABOBSERVA");
    b.HayEmaCliente = hay("CABEMACLIE");
    b.HayTfnCliente = hay("CABTFNCLIE");
    b.HayNifCliente = hay("CABNIFCLIE");
    b.HayDescuentosPie = hay("PIEPTJSDTO");
    b.HayDescuentoPie = hay("PIEIMPDTO");
    b.HayRetencionPie = hay("PIEIMPRETE");
    b.HayAceptoPie = Diario != Datos::dd_Facturas;
    b.HayMensajePie = hay("PIEMENSAJE");
    // PIETOTPART need not exist in the dataset, so its presence is tested before hay looks it up
    // by name.
    b.HayPartidasPie = Cabeceras.FindField(QStringLiteral("PIETOTPART")) && hay("PIETOTPART");
    b.CabArribaEsFormaPago = !b.HayLugarEntrega;
    // The top row takes the place of delivery when there is one, otherwise the payment method. In
    // the second case there is no place of delivery left for the bottom row, so this flag is true
    // only when both fields have text.
    b.HayCabAbajoLugarOForma = b.CabArribaEsFormaPago ? b.HayLugarEntrega : b.HayFormaPago;
    return b;
}

// The name begins at 64 and the address at 88, so the logo may reach down to the first text shown.
// With neither it takes 176, which stays clear of the data box at 186.
double AltoLogotipo(bool HayNombreEmpresa, bool HayDireccionEmpresa)
{
    return HayNombreEmpresa ? 64 : HayDireccionEmpresa ? 88 : 176;
}

// Closes up the top row when a field is missing. With both fields the lefts are 200, 276 and 352;
// without the expected date the user moves to 200 and the last field to 276; without either the
// last field starts at 200. The last field takes the remaining width.
TFilaArriba FilaArriba(bool HayFechaPrevista, bool HayUsuario)
{
    TFilaArriba f;
    f.FechaPrevistaLeft = kNumeroAncho + kCampoAncho;
    f.UsuarioLeft = kNumeroAncho + 2 * kCampoAncho - (HayFechaPrevista ? 0 : kCampoAncho);
    const int ocultos = int(!HayFechaPrevista) + int(!HayUsuario);
    f.UltimoLeft = kNumeroAncho + 3 * kCampoAncho - ocultos * kCampoAncho;
    f.UltimoWidth = kAncho - f.UltimoLeft;
    return f;
}

// When both fields are present, or neither is, the row is split at 204 and the visibility keeps
// the values TFilaAbajo starts with.
TFilaAbajo FilaAbajo(bool HayCabAbajoLugarOForma, bool HayObservaciones)
{
    TFilaAbajo f;
    if (HayCabAbajoLugarOForma != HayObservaciones) {
        // The one shown takes the whole width.
        f.PrimeroVisible = HayCabAbajoLugarOForma;
        f.ObservaVisible = HayObservaciones;
        f.PrimeroWidth = kAncho;
        f.ObservaLeft = 0;
        f.ObservaWidth = kAncho;
    } else {
        f.PrimeroWidth = kAbajoPrimero;
        f.ObservaLeft = kAbajoPrimero;
        f.ObservaWidth = kAncho - kAbajoPrimero;
    }
    return f;
}

// Chains the header bands, each a child of the one before, and returns the last so that a layout
// can hang more below it.
TBand& DisenyaCabecera(TReport& Report, db::TDataSet& Cabeceras, const TPagina& Pagina)
{
    DiarioPresupuestos_Impreso::PonPaginaA4(Report);

    const TColores c(Report);
    auto estado = std::make_shared<TEstado>();
    // The header's handlers read these flags, so they must be refreshed at the start of the page,
    // before its bands print. First puts the dataset back on the document's record.
    Report.SetOnStartPage([&Report, &Cabeceras, estado](TEngine&) {
        Cabeceras.First();
        estado->B = Banderas(Cabeceras, VariableInt(Report, QStringLiteral("TamanyoLogotipo")),
                             VariableInt(Report, QStringLiteral("iDiario")));
    });

    // Has no height of its own and serves as the anchor of the chain. The bands below it print
    // their child even when hidden; without that, hiding the paper header would take the envelope
    // header and the notes with it.
    TBand& cabecera = Report.PageHeader(QStringLiteral("BandaCabecera")).SetHeight(0);
    TBand& papel = cabecera.Child(QStringLiteral("BandaCabecera1")).SetPrintChildIfHidden(true);
    cabeceraPapel(papel, Cabeceras, Pagina, c, estado);
    TBand& sobre = papel.Child(QStringLiteral("BandaCabecera2")).SetPrintChildIfHidden(true);
    cabeceraSobre(sobre, Cabeceras, Pagina, c, estado);

    // The invoice's notes, under the header of page 1 only.
    TBand& notas = sobre.Child(QStringLiteral("BandaCabeceraNotas")).SetHeight(36).SetPrintChildIfHidden(true);
    notas.Memo(QStringLiteral("Notas"), 0, 6, kAncho, 24, campoCab("CABNOTAS"))
        .SetRtf(true)
        .SetStretch(true)
        .SetFill(c("Fondo"))
        .SetFrame(fsAll, c("Lineas"));
    notas.SetStretch(true);
    notas.SetOnBeforePrint([&notas, &Report, &Cabeceras](TEngine& e) {
        // On other documents the same CABNOTAS field prints in the acceptance box of the foot,
        // which invoices do not have.
        notas.SetVisible(VariableInt(Report, QStringLiteral("iDiario")) == Datos::dd_Facturas && e.PageNo() == 1 &&
                         !valor(Cabeceras, "CABNOTAS").trimmed().isEmpty());
    });
    return notas;
}

// Groups the lines by the document they come from. The break is on VIENEDENUM while the heading
// shows VIENEDESTR, so rows of one origin must be consecutive or its heading would be repeated.
void DisenyaGrupo(TDataBand& Lineas, const TPagina&)
{
    TReport& r = Lineas.Report();
    const TColores c(r);
    TGroupBand& grupo = Lineas.Group(QStringLiteral("VIENEDENUM"), QStringLiteral("BandaGrupo"));
    grupo.SetHeight(26);
    grupo.Memo(QStringLiteral("VieneDe"), 0, 4, kAncho, 22, QStringLiteral("[VIENEDESTR]"))
        .SetFont(QStringLiteral("Arial"), 9, true)
        .SetTextColor(c("TextoGrupo"))
        .SetFill(c("FondoGrupo"))
        .SetFrame(fsAll, c("Lineas"))
        .SetGaps(6, 4);
    // With a single origin the heading would add nothing, so heading and foot are hidden on the
    // same variable; they must change together, since the foot closes the frame the heading opens.
    grupo.SetOnBeforePrint(
        [&grupo, &r](TEngine&) { grupo.SetVisible(VariableBool(r, QStringLiteral("HayVariosVieneDe"))); });
    TBand& pie = grupo.Footer(QStringLiteral("BandaGrupoPie")).SetHeight(8);
    pie.Memo(QStringLiteral("VieneDePie"), 0, 0, kAncho, 4)
        .SetFill(c("FondoGrupo"))
        .SetFrame(fsLeft | fsRight | fsBottom, c("Lineas"));
    pie.SetOnBeforePrint([&pie, &r](TEngine&) { pie.SetVisible(VariableBool(r, QStringLiteral("HayVariosVieneDe"))); });
}

// Chains the foot's bands below a summary placed at the page's foot. The handlers share one set of
// flags, and a band whose flag is false hides itself while the chain goes on.
void DisenyaPie(TReport& Report, db::TDataSet& Cabeceras, const TPagina& Pagina)
{
    const TColores c(Report);
    auto estado = std::make_shared<TBanderas>();
    TBand& pie = Report.Summary(QStringLiteral("BandaPie")).AtPageFoot().SetHeight(4);
    pie.SetPrintChildIfHidden(true).SetKeepChild(true);
    // Runs before the child bands' handlers, which read the flags it stores. The foot has its own
    // flags, so it does not depend on those of the page header.
    pie.SetOnBeforePrint([&Report, &Cabeceras, estado](TEngine&) {
        Cabeceras.First();
        *estado = Banderas(Cabeceras, VariableInt(Report, QStringLiteral("TamanyoLogotipo")),
                           VariableInt(Report, QStringLiteral("iDiario")));
    });
    TBand* anterior = &pie;
    // Hangs a band from the last one made, so the order of the calls below is the order on paper.
    // Printing the child of a hidden band keeps one absent section from cutting off the rest, and
    // KeepChild holds the foot together.
    auto hijo = [&](const char* nombre, double alto) -> TBand& {
        TBand& b = anterior->Child(QLatin1String(nombre)).SetHeight(alto);
        b.SetPrintChildIfHidden(true).SetKeepChild(true);
        anterior = &b;
        return b;
    };

    // The construction layout's amounts by part.
    if (Pagina.Partidas) {
        TBand& partidas = hijo("BandaPiePartidas", 42);
        Pie::CajaPie(partidas, QStringLiteral("CajaPartidas"), c("FondoCabeceraCla"), c("Lineas"), kAncho);
        partidas.Memo(QStringLiteral("EtiqPartidas"), 6, 7, 300, 12, texto(Pagina, 109))
            .SetFont(QStringLiteral("Arial"), 7)
            .SetTextColor(c("EtiquetaCabeceraCla"));
        partidas.Memo(QStringLiteral("Partidas"), 6, 20, kAncho - 12, 18, campoCab("PIETOTPART"))
            .SetMarkup(true)
            .SetFont(QStringLiteral("Arial"), 8)
            .SetTextColor(c("TextoCabeceraCla"))
            .SetStretch(true);
        // Pagina.Partidas decides at design time whether the band exists at all; this decides on
        // printing whether the document has anything to put in it.
        partidas.SetOnBeforePrint([&partidas, estado](TEngine&) { partidas.SetVisible(estado->HayPartidasPie); });
    }

    // The document's discounts in words.
    TBand& descuentos = hijo("BandaPieDescuentos", 42);
    Pie::CajaPie(descuentos, QStringLiteral("CajaDescuentos"), c("FondoCabeceraCla"), c("Lineas"), kAncho);
    descuentos.Memo(QStringLiteral("EtiqDescuentos"), 6, 7, 300, 12, texto(Pagina, 101))
        .SetFont(QStringLiteral("Arial"), 7)
        .SetTextColor(c("EtiquetaCabeceraCla"));
    descuentos.Memo(QStringLiteral("Descuentos"), 6, 20, kAncho - 12, 18, campoCab("PIEPTJSDTO"))
        .SetFont(QStringLiteral("Arial"), 8)
        .SetTextColor(c("TextoCabeceraCla"))
        .SetStretch(true);
    descuentos.SetOnBeforePrint([&descuentos, estado](TEngine&) { descuentos.SetVisible(estado->HayDescuentosPie); });

    // The totals, right-aligned cells in a box; the credit-note mark at the left.
    TBand& total = hijo("BandaPieTotal", 52);
    const Pie::TFilaImportes fila = Pie::DisenyaFilaImportes(total, Pagina.Conjunto, 102, kAncho);
    // Keeps a copy of the row of cells, since the local one is gone by the time the band prints.
    // Discount, withholding and credit-note mark are switched by flag, while the band itself is
    // not hidden here.
    total.SetOnBeforePrint([fila, estado](TEngine&) {
        fila.Pon(estado->HayDescuentoPie, estado->HayRetencionPie, estado->HayAbono);
    });

    // The customer's acceptance beside the document's notes (not on invoices).
    TBand& acepto = hijo("BandaPieAcepto", 104);
    Pie::CajaPie(acepto, QStringLiteral("CajaAcepto"), c("Fondo"), c("Lineas"), kAncho);
    acepto.Memo(QStringLiteral("EtiqAcepto"), 8, 10, 184, 40, texto(Pagina, 108, QStringLiteral("iDiario")))
        .SetFont(QStringLiteral("Arial"), 9, true)
        .SetTextColor(c("Etiqueta"));
    // Stretches with the band, so the separator still reaches the bottom when long notes make the
    // box taller.
    acepto.Line(QStringLiteral("AceptoSep"), 200, 4, 0, 100).SetColor(c("LineasAtenu")).SetStretchToBand(true);
    acepto.Memo(QStringLiteral("NotasAcepto"), 206, 8, kAncho - 212, 92, campoCab("CABNOTAS"))
        .SetRtf(true)
        .SetStretch(true);
    // False for invoices, whose notes have already been printed under the header of page 1.
    acepto.SetOnBeforePrint([&acepto, estado](TEngine&) { acepto.SetVisible(estado->HayAceptoPie); });

    // The configuration's message for the journal.
    TBand& mensaje = hijo("BandaPieMensaje", 28);
    mensaje.Memo(QStringLiteral("Mensaje"), 0, 6, kAncho, 20, campoCab("PIEMENSAJE")).SetRtf(true).SetStretch(true);
    // Both the memo and its band have to stretch, or a message longer than the 20 units designed
    // for it would outgrow the band.
    mensaje.SetStretch(true);
    mensaje.SetOnBeforePrint([&mensaje, estado](TEngine&) { mensaje.SetVisible(estado->HayMensajePie); });
}

} // namespace talvex::DiarioPresupuestos_Impreso_OfertaCliente_Pagina
