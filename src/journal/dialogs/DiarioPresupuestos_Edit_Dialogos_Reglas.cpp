/*
 * Keeps the fixed tables behind the detail dialogs and answers questions about them without
 * touching a widget or a record. The percentage functions derive field names, control names and
 * hints from one row key, so a row is described in a single place. The opening rules turn stored
 * integers into enumerations first and then decide by kind of record. The trim table gives each
 * field its control and range, and a supplier condition's layout follows from its kind by way of
 * its article. Nothing here keeps state between calls.
 */
#include "journal/dialogs/DiarioPresupuestos_Edit_Dialogos_Reglas.h"

#include "journal/editor/DiarioPresupuestos_Edit_Reglas.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/General_Typed.h"

namespace talvex {

using namespace Datos;

namespace DiarioPresupuestos_Edit_Porcentajes {

namespace {

// The key builds both the field and the control name, so changing one breaks the link with the
// stored column. The third text ends the sentence begun in Hint, which is why it carries its own
// article. Row positions are the Fila of the functions below.
const TFilaPorcentaje kBeneficio[] = {
    {"PrP", "Precercos perfiles", "precercos perfiles"},
    {"PrA", "Precercos accesorios", "precercos accesorios"},
    {"Per", "Perfiles", "los perfiles"},
    {"Acc", "Accesorios", "los accesorios"},
    {"Mic", "Microventilación", "la microventilación"},
    {"Vid", "Vidrios", "los vidrios"},
    {"Pan", "Paneles", "los paneles"},
    {"Caj", "Cajones", "los cajones de persiana"},
    {"Lib", "Materiales libres", "los materiales libres"},
    {"Ela", "Mano ob. elaborac.", "la mano de obra en elaboración"},
    {"Col", "Mano ob. colocac.", "la mano de obra en colocación"},
    {"SeI", "Mano ob. sella.int.", "la mano de obra en sellado interior"},
    {"SeE", "Mano ob. sella.ext.", "la mano de obra en sellado exterior"},
    {"Rec", "Mano ob. recercado", "la mano de obra en recercado"},
    {"MOt", "Mano ob. otros", "otras manos de obra"},
    {"CoO", "Conceptos ocultos", "los conceptos ocultos"},
    {"CoV", "Conceptos visibles", "los conceptos visibles"},
    {"Dpt", "Despunte", "el despunte sobrante"},
    {"Ofe", "Ofertas", "las ofertas de accesorios"},
};

// The third text is empty because Hint answers with one fixed sentence for this list. NoC exists
// only here, so from that row on the two lists no longer share positions: Dpt is row 17 for profit
// and 18 for discount.
const TFilaPorcentaje kDescuento[] = {
    {"PrP", "Precercos perfiles", ""},   {"PrA", "Precercos accesorios", ""}, {"Per", "Perfiles", ""},
    {"Acc", "Accesorios", ""},           {"Mic", "Microventilación", ""},     {"Vid", "Vidrios", ""},
    {"Pan", "Paneles", ""},              {"Caj", "Cajones", ""},              {"Lib", "Materiales libres", ""},
    {"Ela", "Mano ob. elaborac.", ""},   {"Col", "Mano ob. colocac.", ""},    {"SeI", "Mano ob. sella.int.", ""},
    {"SeE", "Mano ob. sella.ext.", ""},  {"Rec", "Mano ob. recercado", ""},   {"MOt", "Mano ob. otros", ""},
    {"CoO", "Conceptos ocultos", ""},    {"CoV", "Conceptos visibles", ""},   {"NoC", "Lineas no calculadas", ""},
    {"Dpt", "Despunte", ""},             {"Ofe", "Ofertas", ""},
};

} // namespace

// The spans point at static arrays and stay valid for the whole run.
std::span<const TFilaPorcentaje> Filas(TLista Lista)
{
    if (Lista == plBeneficio)
        return kBeneficio;
    return kDescuento;
}

// Campo(plBeneficio, 14, 2) takes the key "MOt" and gives "PTJBENMOT2". Fila is not checked, so it
// must lie within Filas(Lista).
QString Campo(TLista Lista, int Fila, int N)
{
    return (Lista == plBeneficio ? QStringLiteral("PTJBEN") : QStringLiteral("PTJDTO")) +
           QString::fromLatin1(Filas(Lista)[std::size_t(Fila)].Clave).toUpper() + QString::number(N);
}

// Row f lands at positions 2f and 2f + 1, which gives 38 names for profit and 40 for discount.
QStringList Campos(TLista Lista)
{
    QStringList r;
    for (int f = 0; f < int(Filas(Lista).size()); ++f)
        r << Campo(Lista, f, 1) << Campo(Lista, f, 2);
    return r;
}

// Keeps the key's own capitals, unlike Campo: row 14 of profit with N = 2 is "EdPtjBenMOt2".
QString Control(TLista Lista, int Fila, int N)
{
    return (Lista == plBeneficio ? QStringLiteral("EdPtjBen") : QStringLiteral("EdPtjDto")) +
           QLatin1String(Filas(Lista)[std::size_t(Fila)].Clave) + QString::number(N);
}

QString Hint(TLista Lista, int Fila)
{
    if (Lista == plDescuento)
        return QStringLiteral("Indique que porcentaje de descuento hacemos al cliente");
    return QStringLiteral("Indique que porcentaje de beneficio tenemos sobre el coste de ") +
           QString::fromUtf8(Filas(Lista)[std::size_t(Fila)].Hint);
}

QString Titulo(TLista Lista)
{
    return Lista == plBeneficio ? QStringLiteral("Porcentajes de beneficios desglosados")
                                : QStringLiteral("Porcentajes de descuentos desglosados");
}

double Maximo(TLista Lista)
{
    return Lista == plBeneficio ? DiarioPresupuestos_Edit_Reglas::kBeneficioMaximo
                                : DiarioPresupuestos_Edit_Reglas::kDescuentoMaximo;
}

// Both ends are accepted. A NaN fails the comparisons and is refused.
bool EnRango(TLista Lista, double Valor)
{
    return Valor >= 0 && Valor <= Maximo(Lista);
}

// A blank is settled here as 0, so an emptied box counts as a valid zero and does not depend on
// the number reader.
bool LeeNumero(const QString& Texto, double& Valor)
{
    if (General::Str_IsBlank(Texto)) {
        Valor = 0;
        return true;
    }
    return General::Str_ReadNumber(Texto, Valor);
}

bool Beneficio_Abre(TDatosDiarioCabOConfiguracion Caso, int PtjBenQue)
{
    switch (Caso) {
    case ddcoc_Presupuestos:
    case ddcoc_Pedidos:
    case ddcoc_Albaranes:
    case ddcoc_Configuracion: return DatosPtjBeneficio_Que_DeInteger(PtjBenQue) == dpbqVarios;
    default: return false;
    }
}

// The casts need the header kinds to carry the journals' own numbers and the line kinds to follow
// four higher in the same order: line kind 5 gives journal 1. A new kind placed between them would
// break this.
TDatosDiario Descuento_Diario(TDatosDiarioCabLinOCliente Caso)
{
    if (Caso >= ddcloc_Presupuestos_Cab && Caso <= ddcloc_Facturas_Cab)
        return TDatosDiario(int(Caso));
    if (Caso >= ddcloc_Presupuestos_Lin && Caso <= ddcloc_Facturas_Lin)
        return TDatosDiario(int(Caso) - 4);
    return dd_Unknow;
}

bool Descuento_EsLinea(TDatosDiarioCabLinOCliente Caso)
{
    return Caso >= ddcloc_Presupuestos_Lin && Caso <= ddcloc_Facturas_Lin;
}

// Header and line exclude each other. With several percentages on the header, the header opens and
// its lines do not. With the header set to "indicated in lines", only a line that itself has
// several opens. A customer holds both settings, so either combination opens it.
bool Descuento_Abre(TDatosDiarioCabLinOCliente Caso, int QueCab, int QueLin)
{
    const TDatosPtjDescuento_QueCab c = DatosPtjDescuento_QueCab_DeInteger(QueCab);
    const TDatosPtjDescuento_QueLin l = DatosPtjDescuento_QueLin_DeInteger(QueLin);
    const bool cabVarios = c == dpdqcVariosOcultos || c == dpdqcVariosVisibles;
    const bool linVarios = l == dpdqlVariosOcultos || l == dpdqlVariosVisibles;
    if (Caso >= ddcloc_Presupuestos_Cab && Caso <= ddcloc_Facturas_Cab)
        return cabVarios;
    if (Descuento_EsLinea(Caso))
        return c == dpdqcIndicadoEnLineas && linVarios;
    if (Caso == ddcloc_Clientes)
        return cabVarios || (c == dpdqcIndicadoEnLineas && linVarios);
    return false;
}

// Stored second percentages keep the column in view even when the detail asks for one, so no value
// in force stays out of sight. An empty list decides nothing, and the detail alone counts.
bool SegundoPorcentajeVisible(int Detalle, const std::vector<double>& Segundos)
{
    if (DatosPtjBeneficio_Detalle_DeInteger(Detalle) == dpbdDosPorcentajes)
        return true;
    for (double v : Segundos)
        if (v != 0)
            return true;
    return false;
}

} // namespace DiarioPresupuestos_Edit_Porcentajes

namespace DiarioPresupuestos_Edit_DespunteModo {

namespace {
// Order matters: the dialog uses these positions as indexes. The zeros of the check box rows are
// not limits, since their Comprobado is false.
const TCampoDespunte kCampos[] = {
    {"DPTPERTIP", "EdDptPerTip", "Cálculo despunte", tcCombo, true, 1, 2},
    {"DPTPERPRO", "EdDptPerPro", "Prorratear despunte", tcCheck, false, 0, 0},
    {"DPTOFETIP", "EdDptOfeTip", "Cálculo ofertas", tcCombo, true, 1, 2},
    {"DPTOFEPRO", "EdDptOfePro", "Prorratear ofertas", tcCheck, false, 0, 0},
    {"DPTPROIMP", "EdDptProImp", "Prorratear por importe", tcCheck, false, 0, 0},
    {"DPTPTJMED", "EdDptPtjMed", "%Despunte", tcEdit, true, 0, DiarioPresupuestos_Edit_Reglas::kDespuntePtjMaximo},
    {"DPTMEDBAR", "EdDptMedBar", "Medida barra", tcEdit, true, 0, DiarioPresupuestos_Edit_Reglas::kMedidaBarraMaxima},
    {"DPTOPTNIV", "EdDptOptNiv", "Nivel optimización", tcCombo, true, 0, DiarioPresupuestos_Edit_Reglas::kNivelMaximo},
};
} // namespace

std::span<const TCampoDespunte> Campos()
{
    return kCampos;
}

// The match is exact, capitals included, and gives null for an unknown name. The pointer leads
// into the static table and must not be freed.
const TCampoDespunte* Busca(const QString& Campo)
{
    for (const TCampoDespunte& c : kCampos)
        if (Campo == QLatin1String(c.Campo))
            return &c;
    return nullptr;
}

// DPTPERTIP accepts 1 and 2 and refuses 0, while DPTPERPRO and names outside the table accept
// anything.
bool Valido(const QString& Campo, double Valor)
{
    const TCampoDespunte* c = Busca(Campo);
    return !c || !c->Comprobado || (Valor >= c->Minimo && Valor <= c->Maximo);
}

} // namespace DiarioPresupuestos_Edit_DespunteModo

namespace DiarioPresupuestos_Edit_EditCondicionProveedor {

// The profile kinds share the default with any unknown kind, so callers get a usable article in
// every case.
TArticulo Articulo(TDatosCondicionesProveedores_Tipo Tipo)
{
    switch (Tipo) {
    case dcptAccesorioDescuento:
    case dcptAccesorioImporte: return caAccesorio;
    case dcptVidrioDescuento:
    case dcptVidrioImporte: return caVidrio;
    case dcptPanelDescuento:
    case dcptPanelImporte: return caPanel;
    case dcptCajonDescuento:
    case dcptCajonImporte: return caCajon;
    default: return caPerfil;
    }
}

TDisposicion Disposicion(TDatosCondicionesProveedores_Tipo Tipo)
{
    // Indexed by TArticulo, so the labels must stay in the order of that enumeration.
    static const char* const kEtiquetas[] = {"Perfil", "Accesorio", "Vidrio", "Panel", "Cajón"};
    const TArticulo a = Articulo(Tipo);
    // Starts with all flags false; the cases below set just what their kind has.
    TDisposicion d{};
    d.EtiquetaCodigo = kEtiquetas[a];
    d.Serie = a == caPerfil;
    d.Acabados = a == caPerfil || a == caAccesorio || a == caPanel;
    switch (Tipo) {
    case dcptPerfilMedida:
        d.EtiquetaDato1 = "Medida";
        d.HintDato1 = "Debe indicar la medida con que se optimiza";
        d.Decimales = 0;
        d.Maximo = 9999;
        break;
    case dcptPerfilImporte:
    case dcptAccesorioImporte:
    case dcptVidrioImporte:
    case dcptPanelImporte:
    case dcptCajonImporte:
        d.EtiquetaDato1 = "Coste";
        d.HintDato1 = "Debe indicar cual es el coste";
        d.Decimales = 3;
        d.Maximo = 999999.999;
        d.Precio = true;
        break;
    // The discount kinds, and any kind not named above. This is the only branch with a second
    // figure.
    default:
        d.EtiquetaDato1 = "%Dcto.1";
        d.HintDato1 = "Debe indicar cual es el descuento 1";
        d.Decimales = 2;
        d.Maximo = 99.99;
        d.Dato2 = true;
        break;
    }
    return d;
}

} // namespace DiarioPresupuestos_Edit_EditCondicionProveedor

} // namespace talvex
