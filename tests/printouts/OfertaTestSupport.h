#pragma once
// Documents of any journal written in code with their stored amounts (not
// calculated), and the customer offer's datasets read back, for the tests of
// the offer's data and layouts.
#include "PresupuestoDemo.h"
#include "TestPrint.h"

#include "documents/Documento_Categorias.h"
#include "store/Global_Direcciones.h"
#include "platform/db/ClientDataSet.h"
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaClienteColu.h"
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaClienteCons.h"
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaClienteExte.h"
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaClienteNorm.h"
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaClienteResu.h"

#include <QVariantMap>

#include <type_traits>

#include <vector>

namespace printoutstest {

struct LineaPrueba {
    int Linea = 1;
    TDatosTipoLinea Tipo = dtlConcepto;
    QString Descripcion = QStringLiteral("Concepto");
    QString Referencia;
    double Cantidad = 1;
    int Ancho = 0, Alto = 0;
    double Importe = 100;     // the line's amount before discounts
    double Descuento = 0;     // its discount
    double Coste = 0;         // its cost (concepts)
    QString VieneDeNum;
    int VieneDeVer = 0;
    TDatosPtjDescuento_QueLin ModoDto = dpdqlSinDescuento;
    double PtjDto = 0;
};

struct DocumentoPrueba {
    TDatosDiario Diario = dd_Presupuestos;
    QString Numero = QStringLiteral("2026/00050");
    int Version = 0;
    QString Cliente = Demo::kClienteParticular;
    QDate Fecha{2026, 3, 1};
    QDate FechaPrev;
    int Prioridad = 0;
    bool Abono = false;
    TDatosPtjDescuento_QueCab ModoDto = dpdqcSinDescuento;
    double PtjDto = 0;       // the header's single discount, taken off every line
    double Despunte = 0;   // the visible trim and offers of the header
    double Ofertas = 0;
    double PtjIva = 21, PtjRec = 0;
    bool SinIva = false;   // prices printed with taxes (IMPRISIVA)
    QString LugarEnt, ObservaImp, NotasImp;
    std::vector<LineaPrueba> Lineas = {LineaPrueba{}};
};

// Writes the document (header and lines) and stands the journal's header
// table on it.
inline void Guarda(CarpetaPrograma& p, const DocumentoPrueba& d)
{
    using namespace Documento;
    TDatos_DiarioCabecera c;
    p.CabeceraNueva(c, d.Diario, d.Numero, d.Version, d.Cliente, d.Fecha);
    if (d.FechaPrev.isValid())
        c.FFechaPrev = General::Date_FromQDate(d.FechaPrev);
    c.FPrioridad = TDatosDocumentoPrioridad(d.Prioridad);
    c.FAbono = d.Abono;
    c.FPtjDtoQueC = d.ModoDto;
    c.FPtjIva = d.PtjIva;
    c.FPtjRec = d.PtjRec;
    c.FImpriSIva = d.SinIva;
    c.FLugarEnt = d.LugarEnt;
    c.FObservaImp = d.ObservaImp;
    c.FNotasImp = d.NotasImp;
    c.SetPtjDto(ptjUni, 1, d.PtjDto);
    double importe = d.Despunte + d.Ofertas, descuento = 0, coste = 0;
    for (const LineaPrueba& l : d.Lineas) {
        importe += l.Importe;
        descuento += l.Descuento;
        coste += l.Coste;
    }
    descuento += (importe - descuento) * d.PtjDto / 100;
    c.FTotImpCat[catDpV] = d.Despunte;
    c.FTotImpCat[catOfV] = d.Ofertas;
    c.FTotImpCat[catCoV] = importe - d.Despunte - d.Ofertas;
    c.FTotImp = importe;
    c.FTotCosCat[catCoV] = coste;
    c.FTotCos = coste;
    c.FTotDtoVCat[catCoV] = descuento;
    c.FTotDtoV = descuento;
    c.FTotImpCDto = importe - descuento;
    c.FTotImpCIva = (importe - descuento) * (1 + (d.PtjIva + d.PtjRec) / 100);
    c.FOkCalc = true;
    p.GuardaCabecera(c);
    for (const LineaPrueba& lp : d.Lineas) {
        TDatos_DiarioLinea l;
        l.FDiario = d.Diario;
        l.FNumero = d.Numero;
        l.FVersion = c.FVersion;
        l.FLinea = lp.Linea;
        l.FTipo = lp.Tipo;
        l.FDescripcio = lp.Descripcion;
        l.FReferencia = lp.Referencia;
        l.FCantidad = lp.Cantidad;
        l.FAncho = lp.Ancho;
        l.FAlto = lp.Alto;
        l.FVieneDeNum = lp.VieneDeNum;
        l.FVieneDeVer = lp.VieneDeVer;
        l.FPtjDtoQueL = lp.ModoDto;
        l.SetPtjDto(ptjUni, 1, lp.PtjDto);
        l.FTotImpCat[catCoV] = lp.Importe;
        l.FTotImp = lp.Importe;
        l.FTotCosCat[catCoV] = lp.Coste;
        l.FTotCos = lp.Coste;
        l.FTotDtoCat[catCoV] = lp.Descuento;
        l.FTotDto = lp.Descuento;
        l.FTotImpCDto = lp.Importe - lp.Descuento;
        l.FOkCalc = true;
        p.GuardaLinea(l);
    }
    p.Selecciona(d.Diario, d.Numero, c.FVersion);
}

// The rows of a dataset, each field by name as text.
inline std::vector<QVariantMap> Filas(db::TClientDataSet& ds)
{
    std::vector<QVariantMap> r;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QVariantMap m;
        for (int i = 0; i < ds.FieldCount(); ++i)
            m.insert(ds.Fields(i)->FieldName(), ds.Fields(i)->AsVariant());
        r.push_back(m);
    }
    return r;
}

inline QString Campo(db::TClientDataSet& ds, const char* campo)
{
    ds.First();
    return ds.FieldByName(QLatin1String(campo))->AsString();
}

// The offer's datasets for the journal's current document.
template <class Form, class Parametros>
std::unique_ptr<Form> GeneraDatos(TDatosDiario Diario, const Parametros& P,
                                  GlobalFastReport::TFR_Parametros FR = {})
{
    auto f = std::make_unique<Form>();
    f->PonParametros(P);
    f->PonParametrosFR(FR);
    f->PonDiario(Diario);
    f->GeneraDatos();
    return f;
}

inline TDiarioPresupuestos_Impreso_OfertaClienteNorm_Parametros Normal(TDatosDiario Diario)
{
    TDiarioPresupuestos_Impreso_OfertaClienteNorm_Parametros p;
    DiarioPresupuestos_Impreso_OfertaClienteNorm::Parametros_Init(p, Diario);
    return p;
}

inline TDiarioPresupuestos_Impreso_OfertaClienteColu_Parametros Columnas(TDatosDiario Diario)
{
    TDiarioPresupuestos_Impreso_OfertaClienteColu_Parametros p;
    DiarioPresupuestos_Impreso_OfertaClienteColu::Parametros_Init(p, Diario);
    return p;
}

// The initial options of the summary, extended and construction layouts.
template <class Parametros>
Parametros Iniciales(TDatosDiario Diario)
{
    Parametros p;
    if constexpr (std::is_same_v<Parametros, TDiarioPresupuestos_Impreso_OfertaClienteResu_Parametros>)
        DiarioPresupuestos_Impreso_OfertaClienteResu::Parametros_Init(p, Diario);
    else if constexpr (std::is_same_v<Parametros, TDiarioPresupuestos_Impreso_OfertaClienteExte_Parametros>)
        DiarioPresupuestos_Impreso_OfertaClienteExte::Parametros_Init(p, Diario);
    else
        DiarioPresupuestos_Impreso_OfertaClienteCons::Parametros_Init(p, Diario);
    return p;
}
inline auto Resumido(TDatosDiario Diario) { return Iniciales<TDiarioPresupuestos_Impreso_OfertaClienteResu_Parametros>(Diario); }
inline auto Extendido(TDatosDiario Diario) { return Iniciales<TDiarioPresupuestos_Impreso_OfertaClienteExte_Parametros>(Diario); }
inline auto Constructora(TDatosDiario Diario) { return Iniciales<TDiarioPresupuestos_Impreso_OfertaClienteCons_Parametros>(Diario); }

// The labels (role 15) and values (role 9) of the labelled texts in a
// palette, as font tags.
struct Fuentes {
    explicit Fuentes(TDatosImpreso_Color Modo = dic_Gris)
    {
        Global::ColorAHtmlFont(Global::ColorImpreso(Modo, dicc_EtiquetaCabeceraOsc), Et);
        Global::ColorAHtmlFont(Global::ColorImpreso(Modo, dicc_TextoCabeceraOsc), Va);
    }
    // Label, value and suffix as TextoEtiquetado joins them.
    QString L(const QString& Etiqueta, const QString& Valor, const QString& Sufijo = QString()) const
    {
        return Et + Etiqueta + Va + Valor + Et + Sufijo;
    }
    QString Et, Va;
};

inline GlobalFastReport::TFR_Parametros Pdf(Datos::TDatosImpreso_Color Color = dic_Gris)
{
    GlobalFastReport::TFR_Parametros fr;
    GlobalFastReport::FR_Parametros_Init(fr);
    fr.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
    fr.Color = Color;
    return fr;
}

// The lines of a text with their blanks folded, empty lines left out.
inline QStringList LineasTexto(const QString& texto)
{
    QStringList r;
    for (const QString& l : texto.split(QLatin1Char('\n')))
        if (!l.simplified().isEmpty())
            r << l.simplified();
    return r;
}

} // namespace printoutstest

#include "report/PreparedPages.h"

namespace printoutstest {

// The text items of a prepared page whose text is Texto.
inline std::vector<const report::TPrimitive*> Textos(const report::TPreparedPage& Pagina, const QString& Texto)
{
    std::vector<const report::TPrimitive*> r;
    for (const report::TPrimitive& p : Pagina.Items)
        if (p.Kind == report::pkText && p.Text && p.Text->Text == Texto)
            r.push_back(&p);
    return r;
}

inline const report::TPrimitive* Texto(const report::TPreparedPage& Pagina, const QString& Texto)
{
    const auto r = Textos(Pagina, Texto);
    return r.empty() ? nullptr : r.front();
}

// Every plain text of a page, one per item.
inline QStringList TextosDe(const report::TPreparedPage& Pagina)
{
    QStringList r;
    for (const report::TPrimitive& p : Pagina.Items)
        if (p.Kind == report::pkText && p.Text)
            r << p.Text->Text;
    return r;
}

// The printable area's edges on the paper, in units: A4 with margins of
// 15 mm on the left and 10 mm elsewhere.
inline constexpr double kIzquierda = 15 / 25.4 * 96;
inline constexpr double kArriba = 10 / 25.4 * 96;
inline constexpr double kAbajo = (297 - 10) / 25.4 * 96;

} // namespace printoutstest
