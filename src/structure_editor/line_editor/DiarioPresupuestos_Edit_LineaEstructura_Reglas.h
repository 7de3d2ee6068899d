#pragma once
// The structure line editor's rules, without widgets or tables: the checks
// and rights of each entry, the values of a new record, the next line
// number, the numbered buttons and their pressed state, the contents tool
// bar's kinds and operations, and the measures shown over the design.
#include "documents/Documento_Numeracion.h"
#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Structure.h"
#include "foundation/general/General_Types.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace talvex::DiarioPresupuestos_Edit_LineaEstructura {

// ---- Entries ----

// What Abrir needs before it shows anything. Valido false: a silent refusal.
// Permiso: the right of the mode (0 none); PermisoAjeno: the right checked
// only when the record was last changed by another user (0 none).
struct TRequisitos {
    bool Valido = false;
    int Permiso = 0;
    int PermisoAjeno = 0;
};
TRequisitos Requisitos(Datos::TDatosDiarioLinOEstructura DiarioLOE, int EditMode, Datos::TDatosTipoLinea TipoLinea);

// A journal line kind 1..4 as its journal.
inline Datos::TDatosDiario Diario(Datos::TDatosDiarioLinOEstructura DiarioLOE)
{
    return DiarioLOE >= Datos::ddloe_Presupuestos && DiarioLOE <= Datos::ddloe_Facturas
               ? Datos::TDatosDiario(int(DiarioLOE))
               : Datos::dd_Unknow;
}
inline bool EsLineaDiario(Datos::TDatosDiarioLinOEstructura DiarioLOE)
{
    return Diario(DiarioLOE) != Datos::dd_Unknow;
}

// ---- A new record ----

// The forty per-category discount percentages, in their order.
const QStringList& CamposPtjDetallados();
// The 21 categories of the totals.
const QStringList& CategoriasTotales();
// The totals a new record zeroes: TOTCOS + each category, TOTCOS; TOTIMP and
// TOTDTO + each category and NOC, alone; TOTIMPCDTO.
QStringList CamposTotales();
// The configuration's structure options and labour operator and rates.
const QStringList& CamposOpcionesConfiguracion();
const QStringList& CamposManoConfiguracion();

// The customer of the header as its record gives it (Encontrado false: a
// blank code or one not in the customers' file).
struct TClienteDescuento {
    bool Encontrado = false;
    int PtjDtoQueC = 0;
    int PtjDtoQueL = 0;
};
// The line discount mode: dpdqlSinDescuento unless the header leaves the
// discount to the lines and the customer is found; then the customer's line
// mode when the customer too leaves it to the lines, else its header mode
// turned into a line mode; an unknown result is dpdqlSinDescuento.
Datos::TDatosPtjDescuento_QueLin ModoDescuentoLinea(int CabeceraPtjDtoQueC, const TClienteDescuento& Cliente);
bool DescuentoUnico(Datos::TDatosPtjDescuento_QueLin Modo);
bool DescuentoDetallado(Datos::TDatosPtjDescuento_QueLin Modo);

// What the new record's values come from.
struct TOrigenDefectos {
    Datos::TDatosDiarioLinOEstructura DiarioLOE = Datos::ddloe_Unknow;
    Datos::TDatosTipoLinea TipoLinea = Datos::dtlNormal;
    QString Numero;   // the header's
    int Version = 0;  // the header's
    int Linea = 1;    // SiguienteLinea
    int CabeceraPtjDtoQueC = 0;
    bool ManoEnLineas = false;
    TClienteDescuento Cliente;
    // The customer's PTJDTOUNI1, PTJDTOUNI2 and detailed percentages by name.
    QHash<QString, double> ClientePtj;
    // The configuration record's options and labour fields by name.
    QHash<QString, QVariant> Configuracion;
};
// Every field of a new record and its value, in writing order (a field the
// edited table lacks is skipped by the writer).
std::vector<std::pair<QString, QVariant>> Defectos(const TOrigenDefectos& Origen);

// ---- Line numbers ----

// The line key holds four digits.
constexpr int kLineaMaxima = Documento::kLineaMaxima;
// The number after the document's last line (none: 1); nothing when it
// would not fit the key.
std::optional<int> SiguienteLinea(std::optional<int> UltimaLinea);
extern const QString kMsgLineaMaxima;

// ---- Numbered buttons ----

constexpr int kBotones = 44;
// What the pressed states depend on.
struct TEstadoBotones {
    bool NoCalcular = false;
    bool Fijado = false;
    Datos::TDatosEstructura_ModoGrafico ModoDisenyo = Datos::demgDisMostrar;
    Datos::TDatosEstructura_ModoContenidos ModoContenidoCon = Datos::demcPerfiles1;
    Datos::TDatosEstructura_ModoGrafico ModoContenidoOpe = Datos::demgConMostrar;
    Datos::TDatosEstructura_ModoDespiece ModoDespiece = Datos::demdPerfiles;
    bool VerGridCont = true;
};
// Whether mode button Numero is pressed; nothing for a button without a condition.
std::optional<bool> Pulsado(int Numero, const TEstadoBotones& Estado);
// The buttons each page refreshes: Dat0, Dat1, Dise, Cont, Desp.
std::vector<int> BotonesDePagina(int Pagina);

// The fourteen element insertion tools (buttons 17 to 30).
struct THerramienta {
    int Numero;
    const char* Caption;
    Datos::TDatosEstructura_ModoGrafico Modo;
    Datos::TDatosEstructura_ElementoForma Forma;
    const char* Glyph;
    const char* Hint;
};
const std::vector<THerramienta>& Herramientas();
const THerramienta* Herramienta(int Numero);

// The graphic mode of the design buttons 14 to 16 (the show or edit form of
// the dimension mode); demgUnknow when the button is refused in that mode.
Datos::TDatosEstructura_ModoGrafico ModoDisenyoBoton(int Numero, bool Editable);

// Contents kinds (31 to 35) and operations (36 to 39).
Datos::TDatosEstructura_ModoContenidos ContenidoBoton(int Numero);
Datos::TDatosEstructura_ModoGrafico OperacionBoton(int Numero);
// Add is offered only in an edit mode for the kinds items can be added to.
bool AddHabilitado(bool Editable, Datos::TDatosEstructura_ModoContenidos Contenido);
// The operation a click on 36..39 sets; nothing when refused.
std::optional<Datos::TDatosEstructura_ModoGrafico> OperacionPermitida(int Numero, bool Editable,
                                                                        Datos::TDatosEstructura_ModoContenidos Contenido);

// ---- Texts ----

// "Ancho=1.200": the measure rounded, with thousands separators.
QString TextoMedida(const QString& Prefijo, double Valor);

} // namespace talvex::DiarioPresupuestos_Edit_LineaEstructura
