// The report layout of the journal listing: the frame's page header with
// the journal's title and column captions, one band per document with its
// description and discounts under it, the document's lines as a detail, and
// the totals.  At the start of the report the layout takes its columns, its
// detailed or plain form and its colours from the report variables (iDiario,
// Detallado, ConLineas, the palette).
#include "listings/frame/Listado_Datos.h"
#include "listings/frame/Listado_Plantilla.h"
#include "listings/journals/Listado_Diario_Presupuestos.h"
#include "platform/db/Field.h"
#include "printouts/frame/DiarioPresupuestos_Impreso.h"
#include "report/ReportBands.h"
#include "foundation/idioma/Global_Idioma.h"

#include <cmath>
#include <memory>

#include <functional>

namespace talvex {

using namespace Datos;

namespace {

using report::TBand;
using report::TDataBand;
using report::TEngine;
using report::TLine;
using report::TMemo;
using report::TReport;
using DiarioPresupuestos_Impreso::ColorDe;
using DiarioPresupuestos_Impreso::VariableBool;
using DiarioPresupuestos_Impreso::VariableInt;

// Which journals show a column.
enum TQuien : quint8 { qTodos, qFacturas, qPresupuestosYPedidos, qNoFacturas };

bool muestra(TQuien q, int diario)
{
    switch (q) {
    case qFacturas: return diario == dd_Facturas;
    case qPresupuestosYPedidos: return diario == dd_Presupuestos || diario == dd_Pedidos;
    case qNoFacturas: return diario >= dd_Presupuestos && diario <= dd_Albaranes;
    default: return true;
    }
}

struct TColumnaDiario {
    const char* Campo;
    const char* Caption;   // an expression of the captions' texts, or a mark
    double Ancho;          // 0: the customer, which takes what the others leave
    report::THAlign Alineacion;
    TQuien Quien;
    bool Marca;
};

const TColumnaDiario kColumnasCabecera[] = {
    {"NUMEROVERS", "[Texto(116,2002,iDiario)]", 76, report::haLeft, qTodos, false},
    {"FECHA", "[Texto(116,2003,0)]", 62, report::haLeft, qTodos, false},
    {"CIFNIF", "[Texto(116,2009,0)]", 78, report::haLeft, qFacturas, false},
    {"CLIENTE", "[Texto(116,2004,0)]", 0, report::haLeft, qTodos, false},
    {"FECHAPREV", "[Texto(116,2005,0)]", 62, report::haLeft, qPresupuestosYPedidos, false},
    {"PRIORIDAD", "[Texto(116,2006,0)]", 40, report::haLeft, qPresupuestosYPedidos, false},
    {"ESTADO", "[Texto(116,2007,0)]", 44, report::haLeft, qNoFacturas, false},
    {"OKCALC", "\xC3\x8B", 16, report::haCenter, qNoFacturas, true},
    {"FIJADO", "\xC3\x8F", 16, report::haCenter, qNoFacturas, true},
    {"IMPORTE", "[Texto(116,2008,0)]", 76, report::haRight, qTodos, false},
    {"PENDIENT", "Pendiente", 76, report::haRight, qFacturas, false},
};

// The line columns; the description takes what the others leave.  Those
// marked Detalle are left out of the detailed form (the description holds
// their content).
struct TColumnaLinea {
    const char* Campo;
    const char* Caption;
    double Ancho;
    report::THAlign Alineacion;
    bool Marca;
    bool Detalle;
};

const TColumnaLinea kColumnasLinea[] = {
    {"LINEA", "[Texto(116,2032,0)]", 40, report::haLeft, false, false},
    {"DESCRIPCIO", "[Texto(116,2033,0)]", 0, report::haLeft, false, false},
    {"OKCALC", "\xC3\x8B", 16, report::haCenter, true, true},
    {"FIJADO", "\xC3\x8F", 16, report::haCenter, true, true},
    {"NOCALCULAR", "", 16, report::haCenter, false, true},
    {"ANCHO", "[Texto(116,2034,0)]", 50, report::haRight, false, true},
    {"ALTO", "[Texto(116,2035,0)]", 50, report::haRight, false, true},
    {"CANTIDAD", "[Texto(116,2036,0)]", 62, report::haRight, false, true},
};

constexpr double kSangria = 30;   // the lines under their document
constexpr double kFila = 16;

// A caption or value view of a column.
TMemo& vista(TBand& band, const QString& nombre, const QString& texto, bool marca, report::THAlign alineacion,
             double alto)
{
    TMemo& m = band.Memo(nombre, 0, 0, 10, alto, texto);
    m.SetFontSize(8).SetHAlign(alineacion).SetVAlign(report::vaCenter).SetWordWrap(false);
    if (marca) {
        m.SetFont(QString::fromLatin1(Listados::kFuenteMarcas), 8);
        m.SetHAlign(report::haCenter);
    }
    return m;
}

struct TPar {
    TMemo* Caption;
    TMemo* Valor;
};

} // namespace

void TListado_Diario_Presupuestos_Form::disenya()
{
    TReport& r = Report;
    // Each run designs the layout anew: a second run from the same window
    // would otherwise print every document twice.
    r.ClearDesign();
    const double ancho = Listados::AnchoUtil(r);

    // The page header, the filters and the column captions.
    TBand& columnas = Listados::Plantilla_Cabecera(r, QString(), true, QStringLiteral("BandaCabeceraColumnas"));
    dynamic_cast<TMemo*>(r.FindView(QStringLiteral("Titulo")))
        ->SetText(QStringLiteral("[Texto(116,1001,iDiario)]"))
        .SetAllowExpressions(true);
    dynamic_cast<TMemo*>(r.FindView(QStringLiteral("FechaPagina")))
        ->SetText(QStringLiteral("[DATE]  [TIME]  -  [Texto(116,1002,0)] [PAGE#]/[TOTALPAGES#]"));
    columnas.SetHeight(20);

    // One band per document.
    TDataBand& cabecera = r.Master(TmpCabeceras, QStringLiteral("BandaCabecera")).SetHeight(kFila + 2);
    cabecera.SetPrintIfDetailEmpty(true);
    TLine& rayaCabecera = cabecera.Line(QStringLiteral("RayaCabecera"), 0, 0, ancho, 0);
    std::vector<std::pair<const TColumnaDiario*, TPar>> cols;
    for (const TColumnaDiario& c : kColumnasCabecera) {
        const QString campo = QLatin1String(c.Campo);
        const QString caption = c.Marca ? Listados::Marca(QString::fromUtf8(c.Caption)) : QString::fromUtf8(c.Caption);
        TMemo& cap = vista(columnas, QStringLiteral("Col_") + campo, caption, c.Marca, c.Alineacion, 18);
        cap.SetTop(1).SetFrame(report::fsAll, Qt::gray);
        cap.SetBold(!c.Marca);
        if (c.Marca)
            cap.SetAllowExpressions(false);
        TMemo& val = vista(cabecera, QStringLiteral("Cab_") + campo,
                           c.Marca ? QStringLiteral("[Marca(%1)]").arg(campo) : u'[' + campo + u']', c.Marca,
                           c.Alineacion, kFila);
        val.SetTop(1);
        const bool delCliente = campo == QLatin1String("CLIENTE") || campo == QLatin1String("CIFNIF");
        val.SetClickCode(delCliente ? QStringLiteral("CLIENTE[CLIENTE_C]") : QStringLiteral("[TAGSTR]"));
        cols.push_back({&c, {&cap, &val}});
    }
    // Under it, its description and its discounts.
    TBand& desc = cabecera.Child(QStringLiteral("BandaCabeceraDesc")).SetHeight(14).SetStretch(true);
    desc.SetPrintChildIfHidden(true);
    TMemo& descripcion = desc.Memo(QStringLiteral("Cab_DESCRIPCIO"), 20, 0, ancho - 20, 14, QStringLiteral("[DESCRIPCIO]"));
    descripcion.SetFontSize(8).SetMarkup(true).SetStretch(true).SetClickCode(QStringLiteral("[TAGSTR]"));
    TBand& dtos = desc.Child(QStringLiteral("BandaCabeceraDtos")).SetHeight(14).SetStretch(true);
    TMemo& descuentos = dtos.Memo(QStringLiteral("Cab_DESCUENTOS"), 20, 0, ancho - 20, 14, QStringLiteral("[DESCUENTOS]"));
    descuentos.SetFontSize(8).SetMarkup(true).SetStretch(true).SetClickCode(QStringLiteral("[TAGSTR]"));

    // The document's lines.
    TDataBand& lineas = cabecera.Detail(TmpLineas, QStringLiteral("BandaLineas")).SetHeight(kFila);
    TBand& linCols = lineas.Header(QStringLiteral("BandaLineasColumnas")).SetHeight(16);
    TLine& rayaLinea = lineas.Line(QStringLiteral("RayaLinea"), kSangria, 0, ancho - kSangria, 0);
    std::vector<std::pair<const TColumnaLinea*, TPar>> colsLin;
    for (const TColumnaLinea& c : kColumnasLinea) {
        const QString campo = QLatin1String(c.Campo);
        const QString caption = c.Marca ? Listados::Marca(QString::fromUtf8(c.Caption)) : QString::fromUtf8(c.Caption);
        TMemo& cap = vista(linCols, QStringLiteral("ColLin_") + campo, caption, c.Marca, c.Alineacion, 15);
        if (c.Marca)
            cap.SetAllowExpressions(false);
        TMemo& val = vista(lineas, QStringLiteral("Lin_") + campo,
                           c.Marca ? QStringLiteral("[Marca(%1)]").arg(campo) : u'[' + campo + u']', c.Marca,
                           c.Alineacion, kFila - 1);
        val.SetTop(1).SetClickCode(QStringLiteral("[TAGSTR]"));
        if (campo == QLatin1String("DESCRIPCIO"))
            val.SetMarkup(true);
        colsLin.push_back({&c, {&cap, &val}});
    }
    TBand& linDtos = lineas.Child(QStringLiteral("BandaLineasDtos")).SetHeight(13).SetStretch(true);
    TMemo& linDescuentos =
        linDtos.Memo(QStringLiteral("Lin_DESCUENTOS"), kSangria + 40, 0, ancho - kSangria - 40, 13, QStringLiteral("[DESCUENTOS]"));
    linDescuentos.SetFontSize(8).SetMarkup(true).SetStretch(true).SetClickCode(QStringLiteral("[TAGSTR]"));
    TBand& linPie = lineas.Footer(QStringLiteral("BandaLineasPie")).SetHeight(6);
    TLine& rayaPie = linPie.Line(QStringLiteral("RayaLineasPie"), kSangria, 3, ancho - kSangria, 0);

    // The totals.
    TBand& totales = r.Summary(QStringLiteral("BandaTotales")).SetHeight(64);
    const double xEtiqueta = ancho - 300, xValor = ancho - 110;
    const struct {
        const char* Nombre;
        const char* Etiqueta;
        const char* Valor;
        const char* Formato;
    } filasTotales[] = {
        {"TotalDocumentos", "[Texto(116,2062,iDiario)]", "[TotPresupuestos]", "###,###,##0"},
        {"TotalImporte", "[Texto(116,2063,0)]", "[TotImporte]", "###,###,##0.00"},
        {"TotalPendiente", "Total importe pendiente:", "[TotPendiente]", "###,###,##0.00"},
    };
    std::vector<TMemo*> memosTotales;
    double y = 6;
    for (const auto& f : filasTotales) {
        TMemo& e = totales.Memo(QStringLiteral("Etiqueta") + QLatin1String(f.Nombre), xEtiqueta, y, 190, 18,
                                QString::fromUtf8(f.Etiqueta));
        e.SetBold(true).SetVAlign(report::vaCenter);
        TMemo& v = totales.Memo(QLatin1String(f.Nombre), xValor, y, 110, 18, QLatin1String(f.Valor));
        v.SetBold(true).SetHAlign(report::haRight).SetVAlign(report::vaCenter).SetDisplayFormat(QLatin1String(f.Formato));
        memosTotales.push_back(&e);
        memosTotales.push_back(&v);
        y += 19;
    }
    TLine& rayaTotales = totales.Line(QStringLiteral("RayaTotales"), xEtiqueta, 3, ancho - xEtiqueta, 0);

    // What the events read on every row, found at the start of the report.
    struct TEstado {
        bool Detallado = false;
        int Documentos = 0;
        qint64 Importe = 0, Pendiente = 0;   // in cents: the totals are the sums of the rows as printed
        db::TField *ImporteN = nullptr, *PendientN = nullptr, *Descripcion = nullptr, *Descuentos = nullptr,
                   *LinDescuentos = nullptr;
    };
    auto estado = std::make_shared<TEstado>();

    // Each document counts and adds its amounts, which the totals show; its
    // description and discounts show in the detailed form when they hold a
    // text.
    cabecera.SetOnBeforePrint([estado](TEngine&) {
        ++estado->Documentos;
        estado->Importe += std::llround(estado->ImporteN->AsFloat() * 100);
        estado->Pendiente += std::llround(estado->PendientN->AsFloat() * 100);
    });
    totales.SetOnBeforePrint([estado, &r](TEngine&) {
        report::TVariables& v = r.Variables();
        v.Set(QStringLiteral("TotPresupuestos"), estado->Documentos);
        v.Set(QStringLiteral("TotImporte"), double(estado->Importe) / 100.0);
        v.Set(QStringLiteral("TotPendiente"), double(estado->Pendiente) / 100.0);
    });
    desc.SetOnBeforePrint(
        [estado, &desc](TEngine&) { desc.SetVisible(estado->Detallado && !estado->Descripcion->AsString().isEmpty()); });
    dtos.SetOnBeforePrint(
        [estado, &dtos](TEngine&) { dtos.SetVisible(estado->Detallado && !estado->Descuentos->AsString().isEmpty()); });
    // The rule above a document's first line is solid, those between its lines dotted.
    lineas.SetOnBeforePrint([&lineas, &rayaLinea](TEngine&) {
        rayaLinea.SetStyle(lineas.RowNo() <= 1 ? report::lsSolid : report::lsDot);
    });
    linDtos.SetOnBeforePrint([estado, &linDtos](TEngine&) {
        linDtos.SetVisible(estado->Detallado && !estado->LinDescuentos->AsString().isEmpty());
    });

    // The start of the report: the totals, the columns of the journal, the
    // plain or detailed form, the colours.
    report::TEvent previo = r.OnStartReport();
    TMemo* const memoDescripcion = &descripcion;
    TMemo* const memoDescuentos = &descuentos;
    TMemo* const memoLinDescuentos = &linDescuentos;
    r.SetOnStartReport([this, previo, estado, cols, colsLin, memosTotales, ancho, memoDescripcion, memoDescuentos,
                        memoLinDescuentos, &r, &rayaCabecera, &lineas, &rayaLinea, &rayaPie, &totales,
                        &rayaTotales](TEngine& e) {
        if (previo)
            previo(e);
        report::TVariables& v = r.Variables();
        v.Set(QStringLiteral("TotPresupuestos"), 0);
        v.Set(QStringLiteral("TotImporte"), 0.0);
        v.Set(QStringLiteral("TotPendiente"), 0.0);
        const int diario = VariableInt(r, QStringLiteral("iDiario"));
        const bool detallado = VariableBool(r, QStringLiteral("Detallado"));
        const bool conLineas = VariableBool(r, QStringLiteral("ConLineas"));
        *estado = TEstado{};
        estado->Detallado = detallado;
        estado->ImporteN = TmpCabeceras.FieldByName(QStringLiteral("IMPORTE_N"));
        estado->PendientN = TmpCabeceras.FieldByName(QStringLiteral("PENDIENT_N"));
        estado->Descripcion = TmpCabeceras.FieldByName(QStringLiteral("DESCRIPCIO"));
        estado->Descuentos = TmpCabeceras.FieldByName(QStringLiteral("DESCUENTOS"));
        estado->LinDescuentos = TmpLineas.FieldByName(QStringLiteral("DESCUENTOS"));
        // The hints of the journal (texts of the language, once).
        const QString hintDocumento = Global::Texto(116, 502, diario);
        const QString hintCliente = Global::Texto(116, 503, 0);

        // The document columns of the journal; the customer widens by the
        // widths of those hidden.
        double fijo = 0;
        for (const auto& [c, par] : cols)
            if (muestra(c->Quien, diario))
                fijo += c->Ancho;
        double x = 0;
        for (const auto& [c, par] : cols) {
            const bool visible = muestra(c->Quien, diario);
            const double w = c->Ancho > 0 ? c->Ancho : ancho - fijo;
            for (TMemo* m : {par.Caption, par.Valor}) {
                m->SetVisible(visible);
                m->SetLeft(x).SetWidth(w);
            }
            par.Valor->SetBold(detallado && !c->Marca);
            const bool delCliente =
                QLatin1String(c->Campo) == QLatin1String("CLIENTE") || QLatin1String(c->Campo) == QLatin1String("CIFNIF");
            par.Valor->SetHint(delCliente ? hintCliente : hintDocumento);
            if (visible)
                x += w;
        }
        rayaCabecera.SetVisible(detallado || conLineas);

        // The line columns; the detailed form leaves the marks and measures
        // to the description, which wraps and stretches.
        double fijoLin = 0;
        for (const auto& [c, par] : colsLin)
            if (!(detallado && c->Detalle))
                fijoLin += c->Ancho;
        double xl = kSangria;
        for (const auto& [c, par] : colsLin) {
            const bool visible = !(detallado && c->Detalle);
            const double w = c->Ancho > 0 ? c->Ancho : ancho - kSangria - fijoLin;
            for (TMemo* m : {par.Caption, par.Valor}) {
                m->SetVisible(visible);
                m->SetLeft(xl).SetWidth(w);
            }
            if (QLatin1String(c->Campo) == QLatin1String("DESCRIPCIO")) {
                par.Valor->SetWordWrap(detallado).SetStretch(detallado);
                lineas.SetStretch(detallado);
            }
            if (visible)
                xl += w;
        }

        // The pending total for invoices only.
        const bool pendiente = diario == dd_Facturas;
        r.FindView(QStringLiteral("EtiquetaTotalPendiente"))->SetVisible(pendiente);
        r.FindView(QStringLiteral("TotalPendiente"))->SetVisible(pendiente);
        totales.SetHeight(pendiente ? 64 : 46);

        // Colours.
        const QColor texto = ColorDe(r, QStringLiteral("Color_Texto"));
        const QColor fondoCol = ColorDe(r, QStringLiteral("Color_FondoColumnas"));
        const QColor textoCol = ColorDe(r, QStringLiteral("Color_TextoColumnas"));
        const QColor lineasCol = ColorDe(r, QStringLiteral("Color_LineasAtenuColumnas"));
        const QColor marcos = ColorDe(r, QStringLiteral("Color_Lineas"));
        const QColor atenu = ColorDe(r, QStringLiteral("Color_LineasAtenu"));
        for (const auto& [c, par] : cols) {
            par.Caption->SetFill(fondoCol).SetTextColor(textoCol).SetFrame(report::fsAll, lineasCol);
            par.Valor->SetTextColor(texto);
        }
        for (const auto& [c, par] : colsLin) {
            par.Caption->SetTextColor(textoCol);
            par.Valor->SetTextColor(texto);
        }
        memoDescripcion->SetTextColor(texto);
        memoDescuentos->SetTextColor(texto);
        memoLinDescuentos->SetTextColor(texto);
        rayaCabecera.SetColor(marcos);
        rayaLinea.SetColor(atenu);
        rayaPie.SetColor(atenu);
        rayaTotales.SetColor(marcos);
        for (TMemo* m : memosTotales)
            m->SetTextColor(texto);
    });
}

} // namespace talvex
