/*
 * Decides what the concept line editor may open, proposes for a new line, shows, lets the user
 * write and refuses to save. The functions work on plain values or on reader callbacks that take a
 * column name, so they hold no state between calls and need no fixed order. Results go back as
 * data: column and value pairs for a new record, sets of control names for the form's state,
 * formatted texts for the panels, and messages where empty means no objection. Discount modes and
 * percentage columns are shared with the structure line rules, so both kinds of line treat them
 * alike.
 */
#include "journal/editor/DiarioPresupuestos_Edit_LineaConceptoVisible_Reglas.h"

#include "documents/Datos_DiarioSeleccion.h"
#include "documents/Documento_Categorias.h"
#include "foundation/enums/Enums_Routines.h"
#include "foundation/general/General_NumberText.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Reglas.h"

#include <algorithm>
#include <cmath>

namespace talvex::DiarioPresupuestos_Edit_LineaConceptoVisible_Reglas {

using namespace Datos;
namespace LE = DiarioPresupuestos_Edit_LineaEstructura;

namespace {

// One row per journal in enum order, since Textos indexes it with the journal minus one;
// reordering rows would give a journal another one's texts.
const TTextos kTextos[4] = {
    {"linea de presupuesto con concepto", "Presupuesto", "Es el presupuesto y versión al que pertenece está linea",
     "*", "Pedidas", "Muestra cuantas unidades presupuestadas nos han pedido ya"},
    {"linea de pedido con concepto", "Pedido", "Es el pedido al que pertenece está linea",
     "Es el presupuesto y versión del que viene la linea", "Servidas",
     "Muestra cuantas unidades pedidas hemos servido ya"},
    {"linea de albarán con concepto", "Albarán", "Es el albarán al que pertenece está linea",
     "Es el pedido del que viene la linea", "Facturadas", "Muestra cuantas unidades servidas hemos facturado ya"},
    {"linea de factura con concepto", "Factura", "Es la factura al que pertenece está linea",
     "Es el albarán del que viene la linea", "*", "*"},
};

// Takes an int so that a mode read straight from a column can be tested without converting it
// first.
bool oculto(int Modo)
{
    return Modo == dpdqlUnicoOculto || Modo == dpdqlVariosOcultos;
}

// The value passes through CifraMostrada with the same number of decimals that are then printed,
// so both steps must keep receiving the same count.
QString cifra(int decimales, double v)
{
    return General::Float_ToStrFixed(0, decimales, DiarioPresupuestos_Edit_Calcular::CifraMostrada(v, decimales));
}

} // namespace

// Null for a journal outside the four of the table; PuedeAbrir and Titulo use that as their test
// for a journal without concept lines.
const TTextos* Textos(TDatosDiario Diario)
{
    return Diario >= dd_Presupuestos && Diario <= dd_Facturas ? &kTextos[Diario - 1] : nullptr;
}

// A mode other than add or edit reads as showing. For a journal without texts the title is just
// the mode word.
QString Titulo(TDatosDiario Diario, General::TRecordEditMode Modo)
{
    const TTextos* t = Textos(Diario);
    const char* modo = Modo == General::rem_Add    ? "Añadiendo "
                       : Modo == General::rem_Edit ? "Modificando "
                                                   : "Mostrando ";
    return QString::fromUtf8(modo) + (t ? QString::fromUtf8(t->Titulo) : QString());
}

bool PuedeAbrir(TDatosDiario Diario, General::TRecordEditMode Modo)
{
    if (!Textos(Diario))
        return false;
    // Invoice lines can only be looked at; the other three journals open in any mode.
    return Diario != dd_Facturas || Modo == General::rem_Show;
}

// The values of a new line, in the order in which they are to be assigned. Percentages depend on
// the discount mode, which is worked out first from the header and the customer.
std::vector<std::pair<QString, QVariant>> Defectos(const QString& Numero, int Version,
                                                   std::optional<int> UltimaLinea, int CabPtjDtoQueC,
                                                   const TCliente& Cliente)
{
    std::vector<std::pair<QString, QVariant>> v;
    v.emplace_back(QStringLiteral("NUMERO"), Numero);
    v.emplace_back(QStringLiteral("VERSION"), Version);
    v.emplace_back(QStringLiteral("LINEA"), UltimaLinea ? std::max(*UltimaLinea, 0) + 1 : 1);
    v.emplace_back(QStringLiteral("TIPO"), int(dtlConcepto));
    v.emplace_back(QStringLiteral("CANTIDAD"), 1.0);
    v.emplace_back(QStringLiteral("OKCALC"), true);
    LE::TClienteDescuento c;
    c.Encontrado = Cliente.Encontrado;
    c.PtjDtoQueC = Cliente.PtjDtoQueC;
    c.PtjDtoQueL = Cliente.PtjDtoQueL;
    const TDatosPtjDescuento_QueLin modo = LE::ModoDescuentoLinea(CabPtjDtoQueC, c);
    v.emplace_back(QStringLiteral("PTJDTOQUEL"), int(modo));
    // The columns are filled in whichever mode results: with the customer's percentage if the mode
    // uses it, otherwise with 0, which is also the value when the customer has none for that
    // column.
    for (const char* n : {"PTJDTOUNI1", "PTJDTOUNI2"})
        v.emplace_back(QLatin1String(n), LE::DescuentoUnico(modo) ? Cliente.Ptj.value(QLatin1String(n), 0.0) : 0.0);
    for (const QString& n : LE::CamposPtjDetallados())
        v.emplace_back(n, LE::DescuentoDetallado(modo) ? Cliente.Ptj.value(n, 0.0) : 0.0);
    return v;
}

// The first rule broken gives the message, so the order decides what the user reads: with both
// line buttons down and the header fixed too, only the clash between the two buttons is reported.
// Empty means the line can be saved.
QString MensajeAntesDeGuardar(const TAntesDeGuardar& A)
{
    if (A.NoCalcular && A.Fijado)
        return QStringLiteral("No puede activar al mismo tiempo el botón de no calcular desglose, y el botón de meter "
                              "importe a mano. Con que active el de no calcular desglose es suficiente (incluye meter "
                              "el importe a mano).");
    if (A.CabFijado && A.NoCalcular)
        return QStringLiteral("Si ya tiene en la cabecera marcado el botón de indicar importe total a mano, no puede "
                              "también en una linea marcar el botón de no calcular desglose");
    if (A.CabFijado && A.Fijado)
        return QStringLiteral("Si ya tiene en la cabecera marcado el botón de indicar importe total a mano, no puede "
                              "también en una linea marcar el botón de meter a mano el importe");
    // The line's mode counts here only when the header leaves discounts to the lines.
    if (A.CabPtjDtoQueC == dpdqcIndicadoEnLineas && oculto(A.LinPtjDtoQueL) && (A.NoCalcular || A.Fijado))
        return QStringLiteral("Si los descuentos son ocultos (prorrateados), no puede tener al mismo tiempo el importe "
                              "final fijado a mano");
    if (A.LineaRepetida)
        return QStringLiteral("Ya existe otra linea con este número");
    return {};
}

// Gives the name of the first detailed percentage outside its range, so the caller can point to
// that column. Both limits, 0 and kPtjMaximo, are accepted.
std::optional<QString> PtjCategoriaFuera(const std::function<double(const QString&)>& Valor)
{
    for (const QString& n : LE::CamposPtjDetallados()) {
        const double v = Valor(n);
        if (v < 0 || v > kPtjMaximo)
            return n;
    }
    return std::nullopt;
}

std::vector<TDatosPtjDescuento_QueLin> ModosOfrecidos(int PtjDtoDeta, int CabPtjDtoQueC, int LinPtjDtoQueL)
{
    // The detailed modes are also offered when the line already has one, even if detailed
    // discounts are not otherwise in use; without this the line's current mode would be missing
    // from its own list.
    const bool varios = PtjDtoDeta == dpddDetallado ||
                        (CabPtjDtoQueC == dpdqcIndicadoEnLineas &&
                         LE::DescuentoDetallado(DatosPtjDescuento_QueLin_DeInteger(LinPtjDtoQueL)));
    std::vector<TDatosPtjDescuento_QueLin> m{dpdqlSinDescuento, dpdqlUnicoOculto, dpdqlUnicoVisible};
    if (varios) {
        m.push_back(dpdqlVariosOcultos);
        m.push_back(dpdqlVariosVisibles);
    }
    return m;
}

// Visible and writable are two independent sets: EdPtjDtoUni1 is writable while editing even when
// its mode hides it, so a control needs both to be usable. A name absent from a set is hidden or
// read-only.
TEstado Estado(const TEntradaEstado& E)
{
    TEstado s;
    const bool enLineas = E.CabPtjDtoQueC == dpdqcIndicadoEnLineas;
    // With the discount set in the header, a mode still stored in the line is replaced by 0 so
    // that it opens no percentage controls and hides nothing.
    const int lin = enLineas ? E.LinPtjDtoQueL : 0;
    const bool escondido = E.CabPtjDtoQueC == dpdqcUnicoOculto || E.CabPtjDtoQueC == dpdqcVariosOcultos || oculto(lin);
    const bool editando = E.Modo != General::rem_Show;
    const bool fac = E.Diario == dd_Facturas;
    const bool unico = lin == dpdqlUnicoOculto || lin == dpdqlUnicoVisible;
    const bool varios = lin == dpdqlVariosOcultos || lin == dpdqlVariosVisibles;
    // Rules only add names, so one control may appear in several calls and a later false condition
    // does not take it out.
    const auto ver = [&](std::initializer_list<const char*> n, bool cuando) {
        if (cuando)
            for (const char* c : n)
                s.Visibles.insert(QLatin1String(c));
    };
    const auto escribe = [&](std::initializer_list<const char*> n, bool cuando) {
        if (cuando)
            for (const char* c : n)
                s.Escribibles.insert(QLatin1String(c));
    };
    ver({"EdNumero", "EdLinea", "EdReferencia", "EdDescripcio", "Button_Descripcio", "EdCantidad", "EdTotImp",
         "EdTotImpCDto", "PanTotUni", "PanTotDto", "Button_NoCalcular", "Button_Importes"},
        true);
    ver({"EdVersion"}, E.Diario == dd_Presupuestos);
    ver({"EdVieneDeNum"}, E.Diario != dd_Presupuestos);
    ver({"EdVieneDeVer"}, E.Diario == dd_Pedidos);
    ver({"EdVieneDeLin"}, E.Diario == dd_Pedidos || E.Diario == dd_Albaranes);
    ver({"EdConcepCodi", "Button_Fijado"}, !fac);
    // The concept's cost controls need all three: not an invoice, a line with breakdown, and the
    // right to see costs.
    ver({"EdConcepReag", "PanConcepReag", "EdConcepCost", "Button_ConcepFija"},
        !fac && !E.NoCalcular && E.Permiso7);
    ver({"PanCantidadSe", "PanCantidadPn"}, E.Diario == dd_Presupuestos || E.Diario == dd_Pedidos);
    ver({"EdPtjDtoQueL"}, enLineas);
    ver({"EdPtjDtoUni1", "EdPtjDtoUni2"}, unico);
    ver({"Button_PtjDescuento"}, varios);
    ver({"PanTotCosCon", "PanTotCosPro"}, !E.NoCalcular);
    ver({"PanTotCos", "PanTotBenC"}, !E.NoCalcular && E.Permiso7);
    ver({"PanSinCalculos"}, E.NoCalcular);

    escribe({"EdReferencia", "EdConcepCodi", "EdDescripcio", "EdCantidad", "EdPtjDtoQueL", "EdPtjDtoUni1",
             "EdPtjDtoUni2", "Button_ConcepFija", "Button_NoCalcular", "Button_Fijado"},
            editando);
    escribe({"EdConcepReag", "EdConcepCost"}, editando && E.ConcepFija);
    // At most one total accepts typing. With the amount fixed by hand and a hidden discount in the
    // header, EdTotImpCDto is writable and EdTotImp is not.
    const bool aMano = editando && (E.NoCalcular || E.Fijado);
    escribe({"EdTotImp"}, aMano && !escondido);
    escribe({"EdTotImpCDto"}, aMano && escondido);
    // Available in show mode too, since their dialogs can be opened just to look.
    escribe({"Button_PtjDescuento", "Button_Importes"}, true);

    s.FijadoEnFilaCDto = escondido;
    // An invoice counts as calculated whatever its flags say; elsewhere header and line must both
    // be calculated, or the figures turn red.
    const bool calculado = fac || (E.CabOkCalc && E.LinOkCalc);
    s.Editables = calculado ? TColor::Azul : TColor::Rojo;
    s.Paneles = calculado ? TColor::Teal : TColor::Rojo;
    // A concept fixed by hand keeps the normal colour even while the line awaits calculation.
    s.Concepto = calculado || E.ConcepFija ? TColor::Azul : TColor::Rojo;
    s.ConcepFijaAbajo = E.ConcepFija;
    s.NoCalcularAbajo = E.NoCalcular;
    s.FijadoAbajo = E.Fijado;
    return s;
}

// Empty when the cost fits. The sign is ignored, so a large negative quantity is refused like a
// positive one, and a cost equal to the limit passes.
QString MotivoCosteLinea(double Unidades, double CosteUnitario)
{
    const double coste = Unidades * CosteUnitario;
    if (!(std::abs(coste) > kCosteLineaMaximo))
        return {};
    return QStringLiteral("Unidades por coste ud.med. dan %1: el documento no guarda un coste de más de %2.")
        .arg(General::Float_ToStrFixed(0, 3, coste), General::Float_ToStrFixed(0, 3, kCosteLineaMaximo));
}

TCifras Cifras(const std::function<double(const QString&)>& Campo, bool Permiso7)
{
    // Without the right to see costs, the breakdown panels are fed from the amount columns
    // instead, through the same suffixes: COO reads TOTCOSCOO with the right and TOTIMPCOO without
    // it.
    const QString c = Permiso7 ? QStringLiteral("TOTCOS") : QStringLiteral("TOTIMP");
    const auto suma = [&](std::initializer_list<const char*> claves) {
        double t = 0;
        for (const char* k : claves)
            t += Campo(c + QLatin1String(k));
        return t;
    };
    TCifras f;
    const double cantidad = Campo(QStringLiteral("CANTIDAD")), servido = Campo(QStringLiteral("CANTIDADSE"));
    // Whole units without decimals, blank for none; a part of a unit with
    // the quantity's two decimals (half a unit pending is not "0").
    const auto unidades = [](double v) {
        return General::Float_ToStrShort(0, TDatos_DiarioSeleccion::kDecimalesCantidad, v);
    };
    f.CantidadSe = unidades(servido);
    f.CantidadPn = unidades(TDatos_DiarioSeleccion::Pendiente(cantidad, servido));
    f.Conceptos = cifra(3, suma({"COO", "COV"}));
    f.Prorrateo = cifra(3, suma({"DPO", "DPV", "OFO", "OFV"}));
    // The cost and the profit after discount, hidden without the right, are
    // not given to their panels then.
    f.Costes = Permiso7 ? cifra(3, Campo(QStringLiteral("TOTCOS"))) : QString();
    // In cents as the editor's panels show a stored figure.
    f.Descuento = cifra(2, DiarioPresupuestos_Edit_Calcular::ImporteMostrado(Campo(QStringLiteral("TOTDTO"))));
    // Amount after discount less cost: 120 and 90 give 30, and a line sold below cost shows a
    // negative figure.
    f.BenCDto = Permiso7 ? cifra(3, Campo(QStringLiteral("TOTIMPCDTO")) - Campo(QStringLiteral("TOTCOS"))) : QString();
    // The unit price after discount: 150 for 4 units gives 37.5. A zero quantity shows 0 instead
    // of dividing by it.
    f.ImpUnit = cifra(3, cantidad == 0 ? 0 : Campo(QStringLiteral("TOTIMPCDTO")) / cantidad);
    return f;
}

} // namespace talvex::DiarioPresupuestos_Edit_LineaConceptoVisible_Reglas
