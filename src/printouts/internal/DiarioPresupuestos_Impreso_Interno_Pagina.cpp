#include "printouts/internal/DiarioPresupuestos_Impreso_Interno_Pagina.h"

#include "printouts/frame/DiarioPresupuestos_Impreso.h"
#include "printouts/frame/DiarioPresupuestos_Impreso_Pie.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "report/Report.h"

#include <memory>

namespace talvex::DiarioPresupuestos_Impreso_Interno_Pagina {

using namespace report;
using DiarioPresupuestos_Impreso::TColores;
using DiarioPresupuestos_Impreso::VariableBool;
using DiarioPresupuestos_Impreso_Pie::CampoCabecera;
using DiarioPresupuestos_Impreso_Pie::TextoInforme;

namespace {

// Geometry of the page header (units); the box's top, its rows and the
// number's cell are the layout's (TPagina).
constexpr double kCampo = 100;      // date, expected date, user
constexpr double kPrioridad = 51.21;
constexpr double kOperario = 128;
constexpr double kTitulo = 300;     // the title's left edge: the company's width

QString valor(db::TDataSet& ds, const char* campo)
{
    return ds.FieldByName(QLatin1String(campo))->AsString();
}

// A label over its value in the header box, with its rules.
struct TCampo {
    TMemo* Etiqueta = nullptr;
    TMemo* Valor = nullptr;
    TLine* Regla = nullptr;     // at its left
    TLine* Derecha = nullptr;   // at its right (the customer only)

    void Pon(double left, double width, bool visible) const
    {
        Etiqueta->SetLeft(left + 4).SetWidth(width - 8).SetVisible(visible);
        Valor->SetLeft(left + 4).SetWidth(width - 8).SetVisible(visible);
        if (Regla)
            Regla->SetLeft(left).SetVisible(visible && left > 0);
    }
};

TCampo campo(TBand& b, const TColores& c, const QString& nombre, double left, double top, double width, double fila,
             const QString& etiqueta, const QString& valorTexto, bool regla, const QColor& color)
{
    TCampo f;
    f.Etiqueta = &b.Memo(QStringLiteral("Etiq") + nombre, left + 4, top + 2, width - 8, 12, etiqueta)
                      .SetFont(QStringLiteral("Arial"), 7)
                      .SetTextColor(c("EtiquetaCabeceraCla"))
                      .SetWordWrap(false)
                      .SetShrinkToFit(kLetraMinima);
    f.Valor = &b.Memo(nombre, left + 4, top + 15, width - 8, fila - 17, valorTexto)
                   .SetFont(QStringLiteral("Arial"), 9, true)
                   .SetTextColor(color)
                   .SetWordWrap(false)
                   .SetShrinkToFit(kLetraMinima)
                   .SetClipped(true);
    if (regla)
        f.Regla = &b.Line(QStringLiteral("Regla") + nombre, left, top, 0, fila).SetColor(c("LineasAtenuCabeceraCla"));
    return f;
}

void cabecera(TBand& b, db::TDataSet& cab, const TPagina& p, const TColores& c)
{
    const double cajaTop = p.CajaTop, alto = p.AltoFila, numero = p.AnchoNumero;
    b.SetHeight(p.Alto);
    const int s = p.Conjunto;
    b.Memo(QStringLiteral("Empresa"), 0, 0, kTitulo, 20, CampoCabecera("CABNOMEMPR"))
        .SetFont(QStringLiteral("Arial"), 12, true)
        .SetTextColor(c("Texto"))
        .SetWordWrap(false)
        .SetClipped(true);
    b.Memo(QStringLiteral("FechaImpresion"), 0, 22, kTitulo, 14, QStringLiteral("[DATE] [TIME]"))
        .SetFont(QStringLiteral("Arial"), 8)
        .SetTextColor(c("Texto"))
        .SetWordWrap(false);
    b.Memo(QStringLiteral("Titulo"), kTitulo, 0, kAncho - kTitulo, 24, TextoInforme(s, 1, QStringLiteral("iDiario")))
        .SetFont(QStringLiteral("Arial"), 15, true)
        .SetTextColor(c("EtiquetaRes"))
        .SetHAlign(haRight)
        .SetWordWrap(false);
    b.Memo(QStringLiteral("Pagina"), kTitulo, 26, kAncho - kTitulo, 14,
           TextoInforme(s, 20) + QStringLiteral(" [PAGE#]/[TOTALPAGES]"))
        .SetFont(QStringLiteral("Arial"), 8)
        .SetTextColor(c("Texto"))
        .SetHAlign(haRight)
        .SetWordWrap(false);

    // The box: number, date, expected date, customer and priority over
    // operator, user and remarks.
    b.Box(QStringLiteral("CajaCabecera"), 0, cajaTop, kAncho, 2 * alto)
        .SetFill(c("FondoCabeceraCla"))
        .SetFrame(fsAll, c("Lineas"));
    b.Line(QStringLiteral("CajaCabeceraSep"), 0, cajaTop + alto, kAncho, 0).SetColor(c("LineasAtenuCabeceraCla"));
    const QColor valorColor = c("TextoCabeceraCla");
    const TCajaCabecera base = CajaCabecera(true, true, true, true, numero);
    const double fila2 = cajaTop + alto;
    campo(b, c, QStringLiteral("Numero"), 0, cajaTop, numero, alto, TextoInforme(s, 2, QStringLiteral("iDiario")),
          CampoCabecera("CABNUMERO"), false, c("TextoResCabeceraCla"));
    campo(b, c, QStringLiteral("Fecha"), numero, cajaTop, kCampo, alto, TextoInforme(s, 3), CampoCabecera("CABFECHA"),
          true, valorColor);
    const TCampo prevista = campo(b, c, QStringLiteral("FechaPrevista"), numero + kCampo, cajaTop, kCampo, alto,
                                  TextoInforme(s, 4), CampoCabecera("CABFECHAPR"), true, valorColor);
    TCampo cliente = campo(b, c, QStringLiteral("Cliente"), base.ClienteLeft, cajaTop, base.ClienteWidth, alto,
                           TextoInforme(s, 5), CampoCabecera("CABCLIENTE"), true, valorColor);
    cliente.Derecha = &b.Line(QStringLiteral("ReglaClienteDerecha"), base.ClienteLeft + base.ClienteWidth, cajaTop, 0,
                              alto)
                           .SetColor(c("LineasAtenuCabeceraCla"));
    const TCampo prioridad = campo(b, c, QStringLiteral("Prioridad"), kAncho - kPrioridad, cajaTop, kPrioridad, alto,
                                   TextoInforme(s, 6), CampoCabecera("CABPRIORID"), false, valorColor);
    const TCampo operario = campo(b, c, QStringLiteral("Operario"), 0, fila2, kOperario, alto, TextoInforme(s, 7),
                                  CampoCabecera("CABOPERARI"), false, valorColor);
    const TCampo usuario = campo(b, c, QStringLiteral("Usuario"), base.UsuarioLeft, fila2, kCampo, alto,
                                 TextoInforme(s, 8), CampoCabecera("CABUSUARIO"), true, valorColor);
    const TCampo observa = campo(b, c, QStringLiteral("Observaciones"), base.ObservaLeft, fila2, base.ObservaWidth,
                                 alto, TextoInforme(s, 9), CampoCabecera("CABOBSERVA"), true, valorColor);

    TReport& r = b.Report();
    db::TDataSet* ds = &cab;
    b.SetOnBeforePrint([=, &r](TEngine&) {
        ds->First();
        const TBanderas f = Banderas(*ds, false);
        const bool hayUsuario = VariableBool(r, QStringLiteral("HayUsuario"));
        const TCajaCabecera k = CajaCabecera(f.HayFechaPrevista, f.HayPrioridad, f.HayOperario, hayUsuario, numero);
        prevista.Pon(numero + kCampo, kCampo, f.HayFechaPrevista);
        cliente.Pon(k.ClienteLeft, k.ClienteWidth, true);
        cliente.Derecha->SetLeft(k.ClienteLeft + k.ClienteWidth).SetVisible(k.ClienteMarcoDerecho);
        prioridad.Pon(kAncho - kPrioridad, kPrioridad, f.HayPrioridad);
        operario.Pon(0, kOperario, f.HayOperario);
        usuario.Pon(k.UsuarioLeft, kCampo, hayUsuario);
        observa.Pon(k.ObservaLeft, k.ObservaWidth, true);
    });
}

// A band of the closing block: a label over a text in a box that grows with it.
TMemo& bloqueTexto(TBand& b, const TColores& c, const QString& nombre, const QString& etiqueta, const QString& texto)
{
    DiarioPresupuestos_Impreso_Pie::CajaPie(b, QStringLiteral("Caja") + nombre, c("FondoCabeceraCla"), c("Lineas"),
                                            kAncho);
    b.Memo(QStringLiteral("Etiq") + nombre, 6, 7, 300, 12, etiqueta)
        .SetFont(QStringLiteral("Arial"), 7)
        .SetTextColor(c("EtiquetaCabeceraCla"));
    return b.Memo(nombre, 6, 20, kAncho - 12, 18, texto)
        .SetFont(QStringLiteral("Arial"), 8)
        .SetTextColor(c("TextoCabeceraCla"))
        .SetStretch(true);
}

} // namespace

TBanderas Banderas(db::TDataSet& Cabeceras, bool DesglosarDescuentosPie)
{
    auto hay = [&](const char* campo) { return !valor(Cabeceras, campo).trimmed().isEmpty(); };
    TBanderas b;
    b.HayFechaPrevista = hay("CABFECHAPR");
    b.HayAbono = hay("CABABONO");
    b.HayPrioridad = hay("CABPRIORID");
    b.HayOperario = hay("CABOPERARI");
    b.HayDescuentosPie = hay("PIEPTJSDTO") && DesglosarDescuentosPie;
    b.HayDescuentoPie = hay("PIEIMPDTO");
    b.HayRetencionPie = hay("PIEIMPRETE");
    b.HayMensajePie = hay("PIEMENSAJE");
    return b;
}

TCajaCabecera CajaCabecera(bool HayFechaPrevista, bool HayPrioridad, bool HayOperario, bool HayUsuario,
                           double AnchoNumero)
{
    TCajaCabecera k;
    k.ClienteLeft = AnchoNumero + 2 * kCampo;
    k.ClienteWidth = kAncho - kPrioridad - k.ClienteLeft;
    if (!HayFechaPrevista) {
        k.ClienteLeft -= kCampo;
        k.ClienteWidth += kCampo;
    }
    if (!HayPrioridad) {
        k.ClienteWidth += kPrioridad;
        k.ClienteMarcoDerecho = false;
    }
    if (!HayOperario) {
        k.UsuarioLeft -= kOperario;
        k.ObservaLeft -= kOperario;
        k.ObservaWidth += kOperario;
    }
    if (!HayUsuario) {
        k.ObservaLeft -= kCampo;
        k.ObservaWidth += kCampo;
    }
    return k;
}

TBand& DisenyaCabecera(TReport& Report, db::TDataSet& Cabeceras, const TPagina& Pagina)
{
    DiarioPresupuestos_Impreso::PonPaginaA4(Report);

    const TColores c(Report);
    TBand& banda = Report.PageHeader(QStringLiteral("BandaCabecera"));
    cabecera(banda, Cabeceras, Pagina, c);
    TBand* ultima = &banda;
    if (Pagina.Notas) {
        // The notes under the header of page 1.
        TBand& notas = banda.Child(QStringLiteral("BandaCabeceraNotas")).SetHeight(32).SetPrintChildIfHidden(true);
        notas.Memo(QStringLiteral("Notas"), 0, 2, kAncho, 24, CampoCabecera("CABNOTAS"))
            .SetRtf(true)
            .SetStretch(true)
            .SetFill(c("Fondo"))
            .SetFrame(fsAll, c("Lineas"))
            .SetGaps(4, 2);
        notas.SetStretch(true);
        notas.SetOnBeforePrint([&notas, &Cabeceras](TEngine& e) {
            notas.SetVisible(e.PageNo() == 1 && !valor(Cabeceras, "CABNOTAS").trimmed().isEmpty());
        });
        ultima = &notas;
    }
    return ultima->Child(QLatin1String(Pagina.Ultima)).SetHeight(22);
}

std::vector<TMemo*> DisenyaColumnas(TBand& Columnas, int Conjunto, std::span<const TColumna> Lista)
{
    const TColores c(Columnas.Report());
    std::vector<TMemo*> titulos;
    for (const TColumna& k : Lista)
        titulos.push_back(&Columnas.Memo(QStringLiteral("Titulo") + QLatin1String(k.Nombre), k.Left, 4, k.Width, 18,
                                         TextoInforme(Conjunto, k.Texto))
                               .SetFont(QStringLiteral("Arial"), 8, true)
                               .SetTextColor(c("TextoColumnas"))
                               .SetFill(c("FondoColumnas"))
                               .SetFrame(fsAll, c("Lineas"))
                               .SetHAlign(k.Alineacion)
                               .SetWordWrap(false)
                               .SetGaps(3, 2));
    return titulos;
}

TMemo& Celda(TBand& Banda, const TColumna& Columna, const QString& Texto, double Top, double Height)
{
    const TColores c(Banda.Report());
    return Banda.Memo(QLatin1String(Columna.Nombre), Columna.Left, Top, Columna.Width, Height, Texto)
        .SetFont(QStringLiteral("Arial"), 8)
        .SetTextColor(c("Texto"))
        .SetHAlign(Columna.Alineacion)
        .SetWordWrap(false)
        .SetShrinkToFit(kLetraMinima)
        .SetClipped(true)
        .SetGaps(3, 2);
}

TBox& MarcoFila(TBand& Banda, const QString& Nombre, double Alto)
{
    const TColores c(Banda.Report());
    TBox& marco = Banda.Box(Nombre, 0, 0, kAncho, Alto);
    marco.SetFill(c("Fondo")).SetFrame(fsLeft | fsRight, c("Lineas"));
    return marco;
}

TMemo& CeldaPack(TBand& Banda, const TColumna& Largo, const TColumna& Alto, double AltoFila)
{
    const TColumna pack{"PACK", 0, Largo.Left, Largo.Width + Alto.Width, haCenter};
    return Celda(Banda, pack, QStringLiteral("[PACK]"), 0, AltoFila);
}

TFilaBarras DisenyaFilaBarras(TDataBand& Lineas, const QString& Nombre, const TColumna& Codigo,
                              const TColumna& Acabado, const TColumna& Descripcion, const TColumna& Largo,
                              const TColumna& Alto, double AltoFila)
{
    TFilaBarras f;
    f.Banda = &Lineas.Child(Nombre).SetHeight(AltoFila);
    MarcoFila(*f.Banda, QStringLiteral("LinRec2"), AltoFila);
    Celda(*f.Banda, Codigo, QStringLiteral("[BARCODIGO]"), 0, AltoFila);
    Celda(*f.Banda, Acabado, QStringLiteral("[BARACABADO]"), 0, AltoFila);
    f.Nombre = &Celda(*f.Banda, Descripcion, QStringLiteral("[BARNOMBRE]"), 0, AltoFila);
    Celda(*f.Banda, Largo, QStringLiteral("[BARHOR]"), 0, AltoFila);
    Celda(*f.Banda, Alto, QStringLiteral("[BARVER]"), 0, AltoFila);
    return f;
}

void DisenyaPieLineas(TDataBand& Lineas)
{
    const TColores c(Lineas.Report());
    TBand& pie = Lineas.Footer(QStringLiteral("BandaLineasPie")).SetHeight(4);
    pie.Line(QStringLiteral("Cierre"), 0, 0, kAncho, 0).SetColor(c("Lineas"));
}

TGroupBand& DisenyaGrupoCaso(TDataBand& Lineas, int Conjunto, std::function<QVariant()> Clave,
                             std::function<void(TEngine&)> AlImprimir)
{
    TReport& r = Lineas.Report();
    const TColores c(r);
    db::TDataSet* ds = Lineas.DataSet();
    TGroupBand& grupo = Clave ? Lineas.Group(std::move(Clave), QStringLiteral("BandaGrupo"))
                              : Lineas.Group(QStringLiteral("CASO"), QStringLiteral("BandaGrupo"));
    grupo.SetHeight(26).SetKeepChild(true);
    grupo.Memo(QStringLiteral("Grupo"), 0, 6, kAncho, 20, QStringLiteral("[TextoGrupoDe(CASO)]"))
        .SetFont(QStringLiteral("Arial"), 9, true)
        .SetTextColor(c("TextoGrupo"))
        .SetFill(c("FondoGrupo"))
        .SetFrame(fsAll, c("Lineas"))
        .SetGaps(6, 3);
    auto aviso = [&](TBand& b, int id) {
        b.SetHeight(22).SetStretch(true).SetPrintChildIfHidden(true).SetKeepChild(true);
        b.Memo(QStringLiteral("Aviso"), 0, 2, kAncho, 18, TextoInforme(Conjunto, id))
            .SetFont(QStringLiteral("Arial"), 7.5, false, true)
            .SetTextColor(c("Texto"))
            .SetStretch(true)
            .SetGaps(6, 2);
    };
    TBand& aviso1 = grupo.Child(QStringLiteral("BandaGrupoAviso1"));
    aviso(aviso1, 62);
    TBand& aviso2 = aviso1.Child(QStringLiteral("BandaGrupoAviso2"));
    aviso(aviso2, 63);
    grupo.SetOnBeforePrint([&r, &aviso1, &aviso2, ds, alImprimir = std::move(AlImprimir)](TEngine& e) {
        const QString caso = valor(*ds, "CASO");
        aviso1.SetVisible(caso == QLatin1String("2") && VariableBool(r, QStringLiteral("HayDesgloseOfe")));
        aviso2.SetVisible(caso == QLatin1String("6"));
        if (alImprimir)
            alImprimir(e);
    });
    return grupo;
}

void DisenyaPie(TReport& Report, db::TDataSet& Cabeceras, int Conjunto)
{
    const TColores c(Report);
    auto estado = std::make_shared<TBanderas>();
    TBand& pie = Report.Summary(QStringLiteral("BandaPie")).AtPageFoot().SetHeight(4);
    pie.SetPrintChildIfHidden(true).SetKeepChild(true);
    pie.SetOnBeforePrint([&Report, &Cabeceras, estado](TEngine&) {
        Cabeceras.First();
        *estado = Banderas(Cabeceras, VariableBool(Report, QStringLiteral("DesglosarDescuentosPie")));
    });
    TBand* anterior = &pie;
    auto hijo = [&](const char* nombre, double alto) -> TBand& {
        TBand& b = anterior->Child(QLatin1String(nombre)).SetHeight(alto);
        b.SetPrintChildIfHidden(true).SetKeepChild(true);
        anterior = &b;
        return b;
    };

    // The cost summary, its labelled values in the header's dark colours.
    TBand& totales = hijo("BandaPieTotales", 42);
    bloqueTexto(totales, c, QStringLiteral("Totales"), TextoInforme(Conjunto, 101), CampoCabecera("PIETOTALES"))
        .SetMarkup(true);

    TBand& descuentos = hijo("BandaPieDescuentos", 42);
    bloqueTexto(descuentos, c, QStringLiteral("Descuentos"), TextoInforme(Conjunto, 102),
                CampoCabecera("PIEPTJSDTO"));
    descuentos.SetOnBeforePrint([&descuentos, estado](TEngine&) { descuentos.SetVisible(estado->HayDescuentosPie); });

    TBand& total = hijo("BandaPieTotal", 52);
    const DiarioPresupuestos_Impreso_Pie::TFilaImportes fila =
        DiarioPresupuestos_Impreso_Pie::DisenyaFilaImportes(total, Conjunto, 103, kAncho);
    total.SetOnBeforePrint([fila, estado](TEngine&) {
        fila.Pon(estado->HayDescuentoPie, estado->HayRetencionPie, estado->HayAbono);
    });

    TBand& mensaje = hijo("BandaPieMensaje", 28);
    mensaje.Memo(QStringLiteral("Mensaje"), 0, 6, kAncho, 20, CampoCabecera("PIEMENSAJE")).SetRtf(true).SetStretch(true);
    mensaje.SetStretch(true);
    mensaje.SetOnBeforePrint([&mensaje, estado](TEngine&) { mensaje.SetVisible(estado->HayMensajePie); });
}

} // namespace talvex::DiarioPresupuestos_Impreso_Interno_Pagina
