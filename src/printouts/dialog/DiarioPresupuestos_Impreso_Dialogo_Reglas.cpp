/*
 * Gives the print dialog its behaviour without touching a widget, mainly through one table of
 * plain functions with a row for each printout. ImpresosDialogo holds that table, and the routines
 * that tick, untick or show panels reach a record's fields through its rows instead of naming the
 * record. The records come from Parametros_Init and live in the static object behind Estado, one
 * set for each of the four journals, next to the destination they share. When a document is
 * opened, DocumentoCambia compares it with the one remembered for its journal. The Resumen
 * overloads turn a record into the text beside its options button.
 */
#include "printouts/dialog/DiarioPresupuestos_Impreso_Dialogo_Reglas.h"

#include "foundation/general/General_Dates.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "printouts/cutlist/DiarioPresupuestos_Impreso_Despiece.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_CostesElemento.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_CostesReagrupa.h"
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaClienteColu.h"
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaClienteCons.h"
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaClienteExte.h"
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaClienteNorm.h"
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaClienteResu.h"
#include "printouts/proveedor/DiarioPresupuestos_Impreso_PedidoProveedor.h"
#include "printouts/taller/DiarioPresupuestos_Impreso_HojaCortes.h"
#include "printouts/taller/DiarioPresupuestos_Impreso_HojaTaller.h"
#include "printouts/usointerno/DiarioPresupuestos_Impreso_UsoInterno.h"
#include "store/Global_Lookups.h"

namespace talvex::DiarioPresupuestos_Impreso {

using namespace Datos;
using P_ = TParametrosImpresos;
using GlobalFastReport::TFR_Parametros;

namespace {

// The option boxes of an offer's record.
template <class R>
bool* casillaOferta(R& r, TCasilla c)
{
    // The result points into the caller's record, so the dialog can read and write the option
    // through it; it is valid only as long as that record lives.
    switch (c) {
    case tcAjustarVentanilla: return &r.AjustarVentanilla;
    case tcMostrarCifCliente: return &r.MostrarCifCliente;
    case tcSepararPorVieneDe: return &r.SepararPorVieneDe;
    case tcMostrarSerie:
        // Tested when the template is compiled for a given record: a type without MostrarSerie
        // still builds and takes the nullptr path, which hides the box on its panel.
        if constexpr (requires { r.MostrarSerie; })
            return &r.MostrarSerie;
        return nullptr;
    default: return nullptr;
    }
}

// A real function rather than a null pointer in the table, because VistaPanel calls Casilla on
// every row without testing it first.
bool* sinCasillas(P_&, TCasilla)
{
    return nullptr;
}

// The supplier's name; its code when the supplier master has none (the
// default "000000001"), as the supplier order's options list it.
QString nombreProveedor(const QString& Codigo)
{
    QString n;
    // Only the text decides: n starts empty, so a lookup that leaves it untouched falls back to
    // the trimmed code just as a blank name does.
    Global::Proveedo_Nombre(Codigo, n);
    return General::Str_IsBlank(n) ? General::Str_Trim(Codigo) : n;
}

// Placed between the pieces of a summary; some summaries also end with it, so it carries its
// trailing space.
const QString kPunto = QStringLiteral(". ");

QString ofertas(bool Desglosar)
{
    return Desglosar ? QStringLiteral("Se desglosan los accesorios en oferta")
                     : QStringLiteral("No se desglosan los accesorios en oferta");
}

QString imagenes(bool Imagenes, bool SoloPer)
{
    // SoloPer counts only when images are wanted at all; with Imagenes false it is ignored.
    if (!Imagenes)
        return QStringLiteral("No se muestran las imagenes");
    return SoloPer ? QStringLiteral("Se muestran las imagenes solo de perfiles") : QStringLiteral("Se muestran las imagenes");
}

QString entreComillas(const QString& s)
{
    // The quotes keep an empty value visible: a blank order number reads as "" instead of
    // vanishing from the summary.
    return u'"' + s + u'"';
}

} // namespace

TParametrosImpresos Parametros_Init(TDatosDiario Diario)
{
    // A record added to TParametrosImpresos needs its own call here. Without it the record would
    // keep its default construction in all four journals, and Estado_Init would not bring its
    // defaults back either.
    P_ p;
    DiarioPresupuestos_Impreso_OfertaClienteNorm::Parametros_Init(p.OfertaClienteNorm, Diario);
    DiarioPresupuestos_Impreso_OfertaClienteResu::Parametros_Init(p.OfertaClienteResu, Diario);
    DiarioPresupuestos_Impreso_OfertaClienteExte::Parametros_Init(p.OfertaClienteExte, Diario);
    DiarioPresupuestos_Impreso_OfertaClienteCons::Parametros_Init(p.OfertaClienteCons, Diario);
    DiarioPresupuestos_Impreso_OfertaClienteColu::Parametros_Init(p.OfertaClienteColu, Diario);
    DiarioPresupuestos_Impreso_UsoInterno::Parametros_Init(p.UsoInterno, Diario);
    DiarioPresupuestos_Impreso_CostesReagrupa::Parametros_Init(p.CostesReagrupa, Diario);
    DiarioPresupuestos_Impreso_CostesElemento::Parametros_Init(p.CostesElemento, Diario);
    DiarioPresupuestos_Impreso_Despiece::Parametros_Init(p.Despiece, Diario);
    DiarioPresupuestos_Impreso_HojaTaller::Parametros_Init(p.HojaTaller, Diario);
    DiarioPresupuestos_Impreso_HojaCortes::Parametros_Init(p.HojaCortes, Diario);
    DiarioPresupuestos_Impreso_PedidoProveedor::Parametros_Init(p.PedidoProveedor, Diario);
    return p;
}

// The rows must stand in the order of TImpreso, since VistaPanel and Solo use the enum value as
// index: tiDespiece is 8, so Despiece has to be the ninth row. The lambdas capture nothing, which
// is what lets them convert to the plain function pointers of TImpresoDialogo; the record they
// work on therefore comes in as an argument. The table is built on the first call and shared
// afterwards.
const std::array<TImpresoDialogo, kNumImpresos>& ImpresosDialogo()
{
    // Every printout is built; Opciones is nullptr where a printout has no
    // options dialog.
    static const std::array<TImpresoDialogo, kNumImpresos> k = {{
        {"OfertaClienteNorm", "Presupuesto a cliente, normal",
         [](P_& p) -> bool& { return p.OfertaClienteNorm.Si; },
         [](P_& p, TCasilla c) { return casillaOferta(p.OfertaClienteNorm, c); }, nullptr,
         [](const P_& p, const TFR_Parametros& fr, TDatosDiario d) {
             return DiarioPresupuestos_Impreso_OfertaClienteNorm::Imprimir(p.OfertaClienteNorm, fr, d);
         },
         nullptr},
        {"OfertaClienteResu", "Presupuesto a cliente, resumido",
         [](P_& p) -> bool& { return p.OfertaClienteResu.Si; },
         [](P_& p, TCasilla c) { return casillaOferta(p.OfertaClienteResu, c); }, nullptr,
         [](const P_& p, const TFR_Parametros& fr, TDatosDiario d) {
             return DiarioPresupuestos_Impreso_OfertaClienteResu::Imprimir(p.OfertaClienteResu, fr, d);
         },
         nullptr},
        {"OfertaClienteExte", "Presupuesto a cliente, extendido",
         [](P_& p) -> bool& { return p.OfertaClienteExte.Si; },
         [](P_& p, TCasilla c) { return casillaOferta(p.OfertaClienteExte, c); }, nullptr,
         [](const P_& p, const TFR_Parametros& fr, TDatosDiario d) {
             return DiarioPresupuestos_Impreso_OfertaClienteExte::Imprimir(p.OfertaClienteExte, fr, d);
         },
         nullptr},
        {"OfertaClienteCons", "Presupuesto a cliente, constructora",
         [](P_& p) -> bool& { return p.OfertaClienteCons.Si; },
         [](P_& p, TCasilla c) { return casillaOferta(p.OfertaClienteCons, c); }, nullptr,
         [](const P_& p, const TFR_Parametros& fr, TDatosDiario d) {
             return DiarioPresupuestos_Impreso_OfertaClienteCons::Imprimir(p.OfertaClienteCons, fr, d);
         },
         nullptr},
        {"OfertaClienteColu", "Presupuesto a cliente, por columnas",
         [](P_& p) -> bool& { return p.OfertaClienteColu.Si; },
         [](P_& p, TCasilla c) { return casillaOferta(p.OfertaClienteColu, c); }, nullptr,
         [](const P_& p, const TFR_Parametros& fr, TDatosDiario d) {
             return DiarioPresupuestos_Impreso_OfertaClienteColu::Imprimir(p.OfertaClienteColu, fr, d);
         },
         nullptr},
        {"UsoInterno", "Presupuesto a cliente, uso interno", [](P_& p) -> bool& { return p.UsoInterno.Si; },
         [](P_& p, TCasilla c) { return c == tcSepararPorVieneDe ? &p.UsoInterno.SepararPorVieneDe : nullptr; },
         nullptr,
         [](const P_& p, const TFR_Parametros& fr, TDatosDiario d) {
             return DiarioPresupuestos_Impreso_UsoInterno::Imprimir(p.UsoInterno, fr, d);
         },
         nullptr},
        {"CostesReagrupa", "Costes por reagrupamiento", [](P_& p) -> bool& { return p.CostesReagrupa.Si; },
         &sinCasillas, [](const P_& p) { return Resumen(p.CostesReagrupa); },
         [](const P_& p, const TFR_Parametros& fr, TDatosDiario d) {
             return DiarioPresupuestos_Impreso_CostesReagrupa::Imprimir(p.CostesReagrupa, fr, d);
         },
         [](P_& p, TDatosDiario d) { return DiarioPresupuestos_Impreso_CostesReagrupa::Opciones(p.CostesReagrupa, d); }},
        {"CostesElemento", "Costes por elementos", [](P_& p) -> bool& { return p.CostesElemento.Si; }, &sinCasillas,
         [](const P_& p) { return Resumen(p.CostesElemento); },
         [](const P_& p, const TFR_Parametros& fr, TDatosDiario d) {
             return DiarioPresupuestos_Impreso_CostesElemento::Imprimir(p.CostesElemento, fr, d);
         },
         [](P_& p, TDatosDiario d) { return DiarioPresupuestos_Impreso_CostesElemento::Opciones(p.CostesElemento, d); }},
        {"Despiece", "Despiece", [](P_& p) -> bool& { return p.Despiece.Si; }, &sinCasillas,
         [](const P_& p) { return Resumen(p.Despiece); },
         [](const P_& p, const TFR_Parametros& fr, TDatosDiario d) {
             return DiarioPresupuestos_Impreso_Despiece::Imprimir(p.Despiece, fr, d);
         },
         [](P_& p, TDatosDiario d) { return DiarioPresupuestos_Impreso_Despiece::Opciones(p.Despiece, d); }},
        {"HojaTaller", "Hoja de taller", [](P_& p) -> bool& { return p.HojaTaller.Si; }, &sinCasillas,
         [](const P_& p) { return Resumen(p.HojaTaller); },
         [](const P_& p, const TFR_Parametros& fr, TDatosDiario d) {
             return DiarioPresupuestos_Impreso_HojaTaller::Imprimir(p.HojaTaller, fr, d);
         },
         [](P_& p, TDatosDiario d) { return DiarioPresupuestos_Impreso_HojaTaller::Opciones(p.HojaTaller, d); }},
        {"HojaCortes", "Hoja de cortes", [](P_& p) -> bool& { return p.HojaCortes.Si; },
         [](P_& p, TCasilla c) { return c == tcPorCodigo ? &p.HojaCortes.PorCodigo : nullptr; }, nullptr,
         [](const P_& p, const TFR_Parametros& fr, TDatosDiario d) {
             return DiarioPresupuestos_Impreso_HojaCortes::Imprimir(p.HojaCortes, fr, d);
         },
         nullptr},
        {"PedidoProveedor", "Pedido a proveedor", [](P_& p) -> bool& { return p.PedidoProveedor.Si; }, &sinCasillas,
         [](const P_& p) { return Resumen(p.PedidoProveedor, &nombreProveedor); },
         [](const P_& p, const TFR_Parametros& fr, TDatosDiario d) {
             return DiarioPresupuestos_Impreso_PedidoProveedor::Imprimir(p.PedidoProveedor, fr, d);
         },
         [](P_& p, TDatosDiario d) {
             return DiarioPresupuestos_Impreso_PedidoProveedor::Opciones(p.PedidoProveedor, d);
         }},
    }};
    return k;
}

// Works out afresh, from the records and the journal, what one panel shows, and keeps nothing
// between calls. After a change in a record the dialog has to ask again.
TVistaPanel VistaPanel(TImpreso I, const TParametrosImpresos& P, TDatosDiario Diario)
{
    const TImpresoDialogo& d = ImpresosDialogo()[size_t(I)];
    P_& p = const_cast<P_&>(P);   // the accessors only read here
    TVistaPanel v;
    // The row's Nombre is the key handed to Sirve, so changing that text affects which journals
    // show the panel, besides the names of its controls.
    v.Visible = Sirve(d.Nombre, Diario);
    v.Habilitado = d.Imprimir != nullptr;
    v.Marcado = d.Si(p);
    // The two pairs of journals do not overlap. That is why the CIF box and the separation box can
    // share one place on the panel: at most one of them is shown.
    const bool albaranOFactura = Diario == dd_Albaranes || Diario == dd_Facturas;
    const bool presupuestoOPedido = Diario == dd_Presupuestos || Diario == dd_Pedidos;
    // Indexed by TCasilla, so the entries must keep the order of that enum. All of them need the
    // printout ticked, which hides the options of an unticked one.
    const bool regla[kNumCasillas] = {
        v.Marcado,                          // "Ajustar a ventanilla sobres"
        v.Marcado && presupuestoOPedido,    // "Mostrar CIF cliente"
        v.Marcado && albaranOFactura,       // "Separar por presupuesto", in its place
        v.Marcado,                          // "Mostrar serie/estructura"
        v.Marcado,                          // "Por código"
    };
    // A box needs both the rule and a field in the record. For a ticked cutting sheet in the
    // invoices journal the rule allows four of the five boxes, but its Casilla answers only for
    // tcPorCodigo, so that one box is shown.
    for (int c = 0; c < kNumCasillas; ++c)
        v.Casillas[size_t(c)] = regla[c] && d.Casilla(p, TCasilla(c)) != nullptr;
    // Resumen stands for both controls, the button and the summary. A row must therefore fill
    // Resumen and Opciones together or leave both null, as all twelve do.
    v.Opciones = v.Marcado && d.Resumen != nullptr;
    return v;
}

void SoloConstruidos(TParametrosImpresos& P)
{
    // Si returns a reference into P, so the assignment changes the record itself. Rows that have
    // an Imprimir keep the tick they had.
    for (const TImpresoDialogo& d : ImpresosDialogo())
        if (!d.Imprimir)
            d.Si(P) = false;
}

void Solo(TParametrosImpresos& P, TImpreso I)
{
    for (int i = 0; i < kNumImpresos; ++i)
        ImpresosDialogo()[size_t(i)].Si(P) = i == I;
}

bool AlgunoMarcado(const TParametrosImpresos& P)
{
    // Looks at the ticks alone and knows no journal: a ticked printout counts whether or not its
    // panel is visible. The cast is needed because Si takes a modifiable record, though here it is
    // only read.
    for (const TImpresoDialogo& d : ImpresosDialogo())
        if (d.Si(const_cast<P_&>(P)))
            return true;
    return false;
}

const std::array<TImpreso, kNumImpresos>& OrdenFoco()
{
    // Alphabetical by the printouts' names, unlike the table, which follows the printing order.
    // All twelve must be listed: a missing entry would be filled with zero, which is
    // tiOfertaClienteNorm a second time.
    static const std::array<TImpreso, kNumImpresos> k = {
        tiCostesElemento, tiCostesReagrupa, tiDespiece,          tiHojaCortes,        tiHojaTaller,
        tiOfertaClienteColu, tiOfertaClienteCons, tiOfertaClienteExte, tiOfertaClienteNorm, tiOfertaClienteResu,
        tiPedidoProveedor, tiUsoInterno,
    };
    return k;
}

QString TextoElementos(const TDatosEstructura_QueElementos& E)
{
    if (E.Count() == 6)
        return QStringLiteral("Todos los elementos");
    if (E.Empty())
        return QString::fromUtf8("Ningún elemento");
    // Indexed directly by the enum value, so the names must follow the order of
    // TDatosEstructura_QueElemento from deqe_Perfiles to deqe_Libres.
    static const char* const kNombres[] = {"perfiles", "accesorios", "paneles", "vidrios", "cajones",
                                           "materiales libres"};
    QStringList elegidos;
    // Walks the enum and not the order of choosing, so the text is stable: profiles and glass give
    // "Solo perfiles, vidrios" whichever was ticked first.
    for (int e = deqe_Perfiles; e <= deqe_Libres; ++e)
        if (E.Contains(TDatosEstructura_QueElemento(e)))
            elegidos << QLatin1String(kNombres[e]);
    return QStringLiteral("Solo ") + elegidos.join(QStringLiteral(", "));
}

QString Resumen(const TDiarioPresupuestos_Impreso_CostesReagrupa_Parametros& P)
{
    // The piece for SoloTotales is empty when the option is off; the separators around it are
    // written in both cases.
    return TextoElementos(P.QueElementos) + kPunto + (P.SoloTotales ? QStringLiteral("Solo totales") : QString()) +
           kPunto;
}

QString Resumen(const TDiarioPresupuestos_Impreso_CostesElemento_Parametros& P)
{
    return TextoElementos(P.QueElementos) + kPunto + ofertas(P.DesglosarOfertas) + kPunto;
}

QString Resumen(const TDiarioPresupuestos_Impreso_Despiece_Parametros& P)
{
    return TextoElementos(P.QueElementos) + kPunto + imagenes(P.Imagenes, P.ImagenesSoloPer) + kPunto +
           ofertas(P.DesglosarOfertas) + kPunto;
}

QString Resumen(const TDiarioPresupuestos_Impreso_HojaTaller_Parametros& P)
{
    static const char* const kCotas[] = {"Ninguna cota", "Pocas cotas", "Nivel medio de cotas", "Muchas cotas"};
    // A Linea of -1 stands for the whole document. Other values are taken as the number of a
    // single line and are not checked here against the document.
    const QString lineas = P.Linea == -1 ? QStringLiteral("Todas las lineas")
                                         : QStringLiteral("Solo linea ") + General::Int_ToStrZeros(P.Linea, 4);
    const QString porPagina = P.LineaXPagina ? QString::fromUtf8("Una linea de presupuesto por página")
                                             : QStringLiteral("Las lineas del presupuesto seguidas");
    const int cotas = int(P.Cotas);
    // The range test protects the array of four texts: a Cotas value outside 0 to 3 gives an empty
    // piece instead of reading beyond it.
    const QString textoCotas = cotas >= 0 && cotas <= 3 ? QLatin1String(kCotas[cotas]) : QString();
    return TextoElementos(P.QueElementos) + kPunto + imagenes(P.Imagenes, P.ImagenesSoloPer) + kPunto + lineas +
           kPunto + porPagina + kPunto + textoCotas + kPunto + ofertas(P.DesglosarOfertas);
}

QString Resumen(const TDiarioPresupuestos_Impreso_PedidoProveedor_Parametros& P,
                const std::function<QString(const QString&)>& NombreProveedor)
{
    // Stays empty if DespunteModo holds none of the three modes; the list below then has an empty
    // piece in that place.
    QString despunte;
    switch (P.DespunteModo) {
    case dpippd_Metros: despunte = QString::fromUtf8("Según metros mínimos"); break;
    case dpippd_MetrosMasPtje: despunte = QString::fromUtf8("Según porcentaje de despunte"); break;
    case dpippd_Optimizacion: despunte = QString::fromUtf8("Según optimización"); break;
    }
    // NombreProveedor is called only when a supplier has been chosen, so it may be empty only if
    // SoloProveedor is blank; calling an empty std::function throws. Taking it as a parameter
    // keeps the supplier lookup out of this text.
    const QStringList partes = {
        TextoElementos(P.QueElementos),
        General::Str_IsBlank(P.SoloProveedor)
            ? QStringLiteral("Todos los proveedores")
            : QStringLiteral("Solo del proveedor: ") + entreComillas(NombreProveedor(P.SoloProveedor)),
        despunte,
        P.Valorado ? QStringLiteral("Valorado") : QStringLiteral("Sin valorar"),
        QStringLiteral("Pedido: ") + entreComillas(P.Pedido),
        QStringLiteral("Fecha: ") + entreComillas(General::Date_ToStrDMY(P.Fecha)),
        QStringLiteral("Observaciones: ") + entreComillas(P.Observaciones),
    };
    // Joining puts the separator between pieces only, so this summary does not end with one.
    return partes.join(kPunto);
}

namespace {

void inicia(TEstadoDialogo& e)
{
    // Journals 1 to 4 go to slots 0 to 3, quotes at 0 and invoices at 3. DocumentoCambia uses the
    // same shift, and both must change together.
    for (int d = dd_Presupuestos; d <= dd_Facturas; ++d)
        e.Guardados[size_t(d - 1)] = Parametros_Init(TDatosDiario(d));
    e.Numero.fill(QString());
    // With an empty number and version -1 nothing is remembered, so the first document with a
    // number that is opened in a journal counts as a change.
    e.Version.fill(-1);
    GlobalFastReport::FR_Parametros_Init(e.FR);
}

} // namespace

TEstadoDialogo& Estado()
{
    // The lambda runs once, on the first call. Callers get a reference to the same object each
    // time, so what the dialog writes there is still present at the next opening.
    static TEstadoDialogo estado = [] {
        TEstadoDialogo e;
        inicia(e);
        return e;
    }();
    return estado;
}

void Estado_Init()
{
    // Refills the existing object in place, so references obtained earlier from Estado stay valid
    // and see the starting values.
    inicia(Estado());
}

bool DocumentoCambia(TEstadoDialogo& E, TDatosDiario Diario, const QString& Numero, int Version)
{
    // Journals outside the four have no slot. They report no change and remember nothing, which
    // also keeps the index below within the arrays.
    if (Diario < dd_Presupuestos || Diario > dd_Facturas)
        return false;
    const size_t i = size_t(Diario - 1);
    // Number and version must both match. Going from version 1 to version 2 of the same quote
    // returns true, and asking again for version 2 returns false. The numbers are compared as
    // exact text, so the caller must pass them in one consistent form, padding included.
    if (E.Numero[i] == Numero && E.Version[i] == Version)
        return false;
    E.Numero[i] = Numero;
    E.Version[i] = Version;
    return true;
}

void DespunteDelDocumento(TDiarioPresupuestos_Impreso_PedidoProveedor_Parametros& P, int DptPerTip,
                          double DptPtjMed)
{
    // A header yields one of two modes; dpippd_Metros never comes from here, so a record in that
    // mode loses it when this is applied.
    P.DespunteModo = DatosDptPerfiles_Que_DeInteger(DptPerTip) == ddpqPorcentajeFijo ? dpippd_MetrosMasPtje
                                                                                      : dpippd_Optimizacion;
    // Stored in both modes, so the document's percentage is already in the record if the user
    // later switches from optimisation to the percentage.
    P.DespuntePtje = DptPtjMed;
}

} // namespace talvex::DiarioPresupuestos_Impreso
