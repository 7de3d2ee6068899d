/*
 * Works out the discount policy from mode numbers alone, without reading or writing a record.
 * ModoEfectivo settles whether the header or the line mode counts, and the other rules put its
 * result, or a mode itself, through unico and varios. The field lists come from one category
 * table, so their order follows it; they are built at their first use and shared afterwards.
 */
#include "masters_business/Clientes_Reglas.h"

#include <array>

namespace talvex::Clientes {

namespace {

bool unico(int m) { return m == kUnicoOculto || m == kUnicoVisible; }
bool varios(int m) { return m == kVariosOcultos || m == kVariosVisibles; }

struct TCategoria {
    const char* Clave;
    const char* Nombre;
};
// The discount categories of a customer in the table's order.
constexpr std::array<TCategoria, 20> kCategorias = {{
    {"PRP", "Precercos perf."},   {"PRA", "Precercos acc."},    {"PER", "Perfiles"},
    {"ACC", "Accesorios"},        {"MIC", "Acc. microvent."},   {"VID", "Vidrios"},
    {"PAN", "Paneles"},           {"CAJ", "Cajones"},           {"LIB", "Materiales libres"},
    {"ELA", "Mano x elaborac."},  {"COL", "Mano x colocación"}, {"SEI", "Mano x sella.int."},
    {"SEE", "Mano x sella.ext."}, {"REC", "Mano x recercado"},  {"MOT", "Mano x otros"},
    {"COO", "Conceptos ocultos"}, {"COV", "Conceptos visibles"}, {"DPT", "Despunte"},
    {"OFE", "Ofertas"},           {"NOC", "No calculado"},
}};

QStringList par(const char* clave)
{
    const QString base = QStringLiteral("PTJDTO") + QLatin1String(clave);
    return {base + QLatin1Char('1'), base + QLatin1Char('2')};
}

} // namespace

int ModoEfectivo(int QueC, int QueL)
{
    return QueC == kIndicadoEnLineas ? QueL : QueC;
}

bool AplicaVarios(int QueC, int QueL)
{
    return varios(ModoEfectivo(QueC, QueL));
}

TCambio CambiaModoCabecera(int Anterior, int Nuevo, int QueL)
{
    TCambio r;
    if (Nuevo < kSinDescuento || Nuevo > kIndicadoEnLineas) {
        // A refused change hands back the line mode it was given and leaves all the Conserva flags
        // false, so Refusado has to be looked at before the flags are applied.
        r.QueL = QueL;
        r.Refusado = true;
        return r;
    }
    // Going from 5 to 6 gives line mode 5, so the discounts carry on at line level; going from 1
    // to 6 gives 1. For another new mode QueL stays at its initial 0.
    if (Nuevo == kIndicadoEnLineas)
        r.QueL = Anterior == kIndicadoEnLineas ? QueL
                 : Anterior >= kUnicoOculto && Anterior <= kVariosVisibles ? Anterior
                                                                           : kSinDescuento;
    const int e = ModoEfectivo(Nuevo, r.QueL);
    r.Conserva.Unicos = unico(e);
    r.Conserva.Categorias = varios(e);
    // Tests the header mode itself, not the effective one: from 5 to 6 the categories stay, as the
    // line mode becomes 5, but the NOC pair goes.
    r.Conserva.NoCalculado = varios(Nuevo);
    return r;
}

TCambio CambiaModoLinea(int Nuevo)
{
    TCambio r;
    r.QueL = Nuevo;
    if (Nuevo < kSinDescuento || Nuevo > kVariosVisibles) {
        r.Refusado = true;
        return r;
    }
    r.Conserva.Unicos = unico(Nuevo);
    r.Conserva.Categorias = varios(Nuevo);
    return r;
}

TVisibles Visibles(int QueC, int QueL)
{
    TVisibles v;
    v.Linea = QueC == kIndicadoEnLineas;
    const int e = ModoEfectivo(QueC, QueL);
    v.Unicos = unico(e);
    v.Detalles = varios(e);
    return v;
}

bool OfreceVariosCabecera(int Detalle, int QueC)
{
    // Where the configuration does not offer these modes, a customer who already has one still
    // finds it in the combo.
    return Detalle == kDetalleComponentes || varios(QueC);
}

bool OfreceVariosLinea(int Detalle, int QueC, int QueL)
{
    return Detalle == kDetalleComponentes || (QueC == kIndicadoEnLineas && varios(QueL));
}

const QStringList& CamposUnicos()
{
    static const QStringList k = par("UNI");
    return k;
}

const QStringList& CamposCategorias()
{
    static const QStringList k = [] {
        QStringList r;
        for (const TCategoria& c : kCategorias)
            if (QLatin1String(c.Clave) != QLatin1String("NOC"))
                r << par(c.Clave);
        return r;
    }();
    return k;
}

const QStringList& CamposNoCalculado()
{
    static const QStringList k = par("NOC");
    return k;
}

const QStringList& CamposVarios()
{
    static const QStringList k = CamposCategorias() + CamposNoCalculado();
    return k;
}

QString NombreCategoria(const QString& Campo)
{
    // The key is the three characters after the six of "PTJDTO": PTJDTOVID1 gives VID. PTJDTOUNI1
    // has the prefix but UNI is not in the table, so its own name comes back.
    for (const TCategoria& c : kCategorias)
        if (Campo.mid(6, 3) == QLatin1String(c.Clave) && Campo.startsWith(QLatin1String("PTJDTO")))
            return QString::fromUtf8(c.Nombre);
    return Campo;
}

} // namespace talvex::Clientes
