#pragma once
// The rules of the print dialog of a journal document, without widgets: the
// twelve printouts' records of one journal, one table row per printout
// (panel, caption, option boxes, summary and, once the printout is built,
// its print routine and options dialog), which panels and boxes show, the
// option summaries, and the state the dialog keeps per journal until the
// program ends.
#include "printouts/frame/DiarioPresupuestos_Impreso_Parametros.h"
#include "report_ui/GlobalFastReport.h"

#include <QString>

#include <array>
#include <functional>

namespace talvex::DiarioPresupuestos_Impreso {

// The twelve records of one journal.
struct TParametrosImpresos {
    TDiarioPresupuestos_Impreso_OfertaClienteNorm_Parametros OfertaClienteNorm;
    TDiarioPresupuestos_Impreso_OfertaClienteResu_Parametros OfertaClienteResu;
    TDiarioPresupuestos_Impreso_OfertaClienteExte_Parametros OfertaClienteExte;
    TDiarioPresupuestos_Impreso_OfertaClienteCons_Parametros OfertaClienteCons;
    TDiarioPresupuestos_Impreso_OfertaClienteColu_Parametros OfertaClienteColu;
    TDiarioPresupuestos_Impreso_UsoInterno_Parametros UsoInterno;
    TDiarioPresupuestos_Impreso_CostesReagrupa_Parametros CostesReagrupa;
    TDiarioPresupuestos_Impreso_CostesElemento_Parametros CostesElemento;
    TDiarioPresupuestos_Impreso_Despiece_Parametros Despiece;
    TDiarioPresupuestos_Impreso_HojaTaller_Parametros HojaTaller;
    TDiarioPresupuestos_Impreso_HojaCortes_Parametros HojaCortes;
    TDiarioPresupuestos_Impreso_PedidoProveedor_Parametros PedidoProveedor;
};
// Each record by its unit's Parametros_Init for the journal.
TParametrosImpresos Parametros_Init(Datos::TDatosDiario Diario);

// The printouts in the dialog's order (the order they print in).
enum TImpreso {
    tiOfertaClienteNorm, tiOfertaClienteResu, tiOfertaClienteExte, tiOfertaClienteCons, tiOfertaClienteColu,
    tiUsoInterno, tiCostesReagrupa, tiCostesElemento, tiDespiece, tiHojaTaller, tiHojaCortes, tiPedidoProveedor
};
inline constexpr int kNumImpresos = 12;

// The option boxes a panel may hold.
enum TCasilla { tcAjustarVentanilla, tcMostrarCifCliente, tcSepararPorVieneDe, tcMostrarSerie, tcPorCodigo };
inline constexpr int kNumCasillas = 5;

// A printout in the dialog.  Its controls are named after Nombre:
// Panel_<Nombre>, EdSi_<Nombre>, Ed<Casilla>_<Nombre> (EdAjustarVentanilla_
// OfertaClienteNorm …), Button_Opciones_<Nombre> and EdResumen_<Nombre>.
struct TImpresoDialogo {
    const char* Nombre;
    const char* Caption;   // the tick box's (UTF-8)
    // Its Si, and its option boxes' fields (nullptr where the panel has no
    // such box).
    bool& (*Si)(TParametrosImpresos&);
    bool* (*Casilla)(TParametrosImpresos&, TCasilla);
    // An options button and summary on the panel.
    QString (*Resumen)(const TParametrosImpresos&);
    // Set by the printout's unit once it is built; without Imprimir the
    // panel is disabled and its box never ticked.
    bool (*Imprimir)(const TParametrosImpresos&, const GlobalFastReport::TFR_Parametros&, Datos::TDatosDiario);
    bool (*Opciones)(TParametrosImpresos&, Datos::TDatosDiario);
};
const std::array<TImpresoDialogo, kNumImpresos>& ImpresosDialogo();

// What a panel shows for the records and the journal.
struct TVistaPanel {
    bool Visible = false;      // the printout serves the journal
    bool Habilitado = false;   // the printout is built
    bool Marcado = false;      // ticked: its caption in bold
    std::array<bool, kNumCasillas> Casillas{};
    bool Opciones = false;     // options button and summary
};
TVistaPanel VistaPanel(TImpreso I, const TParametrosImpresos& P, Datos::TDatosDiario Diario);

// The boxes of printouts not built yet are never ticked.
void SoloConstruidos(TParametrosImpresos& P);
// A double click: that printout alone.
void Solo(TParametrosImpresos& P, TImpreso I);
bool AlgunoMarcado(const TParametrosImpresos& P);
// The tick boxes in the order the first to take the focus is looked for.
const std::array<TImpreso, kNumImpresos>& OrdenFoco();

// --- Option summaries ----------------------------------------------------------
// "Todos los elementos", "Ningún elemento" or "Solo perfiles, vidrios …".
QString TextoElementos(const Datos::TDatosEstructura_QueElementos& E);
QString Resumen(const TDiarioPresupuestos_Impreso_CostesReagrupa_Parametros& P);
QString Resumen(const TDiarioPresupuestos_Impreso_CostesElemento_Parametros& P);
QString Resumen(const TDiarioPresupuestos_Impreso_Despiece_Parametros& P);
QString Resumen(const TDiarioPresupuestos_Impreso_HojaTaller_Parametros& P);
// NombreProveedor gives a supplier's name by code.
QString Resumen(const TDiarioPresupuestos_Impreso_PedidoProveedor_Parametros& P,
                const std::function<QString(const QString&)>& NombreProveedor);

// --- The state kept until the program ends ------------------------------------
struct TEstadoDialogo {
    // By journal (1 quotes .. 4 invoices at 0 .. 3): the records and the
    // document last opened (its version -1 but for quotes).
    std::array<TParametrosImpresos, 4> Guardados;
    std::array<QString, 4> Numero;
    std::array<int, 4> Version{};
    // The destination, shared by all journals.
    GlobalFastReport::TFR_Parametros FR;
};
// The unit's state, as the program starts on first use.
TEstadoDialogo& Estado();
// Back to the program's start: each record by Parametros_Init, no document
// remembered, the destination's defaults.
void Estado_Init();

// The document check when the dialog opens: true when the journal's
// remembered document was another (it is remembered from then on).
bool DocumentoCambia(TEstadoDialogo& E, Datos::TDatosDiario Diario, const QString& Numero, int Version);
// The supplier order's trim from the document's header: DPTPERTIP (a fixed
// percentage, else optimisation) and DPTPTJMED.
void DespunteDelDocumento(TDiarioPresupuestos_Impreso_PedidoProveedor_Parametros& P, int DptPerTip,
                          double DptPtjMed);

} // namespace talvex::DiarioPresupuestos_Impreso
