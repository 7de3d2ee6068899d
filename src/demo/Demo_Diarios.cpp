#include "demo/Demo_Diarios.h"

#include "demo/Demo.h"
#include "demo/Demo_Maestros.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Linea.h"
#include "foundation/general/General_Dates.h"
#include "store/Data.h"

#include <cmath>
#include <vector>

namespace talvex::Demo {

using namespace Datos;

namespace {

struct TLineaEjemplo {
    const char* Descripcion;
    double Cantidad;
    double Servido;
    QString De;   // source document; empty: none
    int DeVersion;
    int DeLinea;
    double Precio;   // amount of one unit, before VAT
};

struct TDocumentoEjemplo {
    TDatosDiario Diario;
    QString Numero;
    int Version;
    QString Cliente;
    int Anyo, Mes, Dia;
    TDatosDocumentoEstado Estado;
    TDatosDocumentoPrioridad Prioridad;
    bool OkCalc;
    bool Fijado;
    const char* Observaciones;
    const char* Notas;
    const char* Usuario;
    double Pagado;
    std::vector<TLineaEjemplo> Lineas;
};

constexpr double kIva = 21;

// Amounts rounded to cents, as the recalculation stores them.
double centimos(double v)
{
    return std::round(v * 100) / 100;
}

GeneralApollo::TApolloTable2* cabeceras(TData& data, TDatosDiario d)
{
    switch (d) {
    case dd_Presupuestos: return &data.Presupue;
    case dd_Pedidos: return &data.Pedidos;
    case dd_Albaranes: return &data.Albarane;
    default: return &data.Facturas;
    }
}

GeneralApollo::TApolloTable2* lineas(TData& data, TDatosDiario d)
{
    switch (d) {
    case dd_Presupuestos: return &data.Presupu1;
    case dd_Pedidos: return &data.Pedidos1;
    case dd_Albaranes: return &data.Albaran1;
    default: return &data.Factura1;
    }
}

void escribe(TData& data, const TDocumentoEjemplo& d)
{
    GeneralApollo::TApolloTable2* tablaCab = cabeceras(data, d.Diario);
    GeneralApollo::TApolloTable2* tablaLin = lineas(data, d.Diario);
    double total = 0;
    int numero = 0;
    for (const TLineaEjemplo& l : d.Lineas) {
        TDatos_DiarioLinea lin;
        lin.FNumero = d.Numero;
        lin.FVersion = d.Version;
        lin.FLinea = ++numero;
        lin.FDescripcio = QString::fromUtf8(l.Descripcion);
        lin.FTipo = dtlNormal;
        lin.FVieneDeNum = l.De;
        lin.FVieneDeVer = l.DeVersion;
        lin.FVieneDeLin = l.DeLinea;
        lin.FCantidad = l.Cantidad;
        lin.FCantidadSe = l.Servido;
        lin.FTotImp = centimos(l.Cantidad * l.Precio);
        lin.FTotImpCDto = lin.FTotImp;
        lin.FOkCalc = d.OkCalc;
        total += lin.FTotImp;
        tablaLin->Append();
        lin.Save(tablaLin, d.Diario, false);
        tablaLin->Post();
    }
    TDatos_DiarioCabecera cab;
    cab.FNumero = d.Numero;
    cab.FVersion = d.Version;
    cab.FCliente = d.Cliente;
    cab.FFecha = General::Date_Encode(d.Anyo, d.Mes, d.Dia);
    cab.FFormaPago = kFormaPagoContado;
    cab.FTipoIva = kIvaGeneral;
    cab.FPtjIva = kIva;
    cab.FTotImp = centimos(total);
    cab.FTotImpCDto = cab.FTotImp;
    cab.FTotImpCIva = centimos(total * (1 + kIva / 100));
    cab.FImpPagado = d.Pagado;
    cab.FFijado = d.Fijado;
    cab.FPrioridad = d.Prioridad;
    cab.FEstado = d.Estado;
    cab.FOkCalc = d.OkCalc;
    cab.FObservac = QString::fromUtf8(d.Observaciones);
    cab.FNotas = QString::fromUtf8(d.Notas);
    cab.FUsuario = QString::fromLatin1(d.Usuario);
    tablaCab->Append();
    cab.Save(tablaCab, d.Diario, false);
    tablaCab->Post();
}

} // namespace

void LlenaDiarios(TData& data)
{
    const QString P1 = kPresupuestoServido, P2 = kPresupuestoPendiente;
    const QString A1 = kPedidoServido, A2 = kPedidoPendiente, D1 = kAlbaranFacturado;
    const char* ventana = "Ventana practicable PR60 dos hojas 1200 x 1200";
    const char* balconera = "Balconera practicable PR60 1400 x 2200";
    const char* corredera = "Corredera CR70 dos hojas 1800 x 1200";
    const std::vector<TDocumentoEjemplo> documentos = {
        // Quotes: 1 ordered whole; 2 one unit of three ordered (its version 1
        // not valid); 3 set aside; 4 not calculated; 5 fixed, another user's.
        {dd_Presupuestos, P1, 0, kClienteConstructora, 2026, 11, 2, dedServido, dpdMedia, true, false,
         "Obra calle Mayor 12: ventanas y balconeras", "", "SUPER", 0,
         {{ventana, 4, 4, {}, 0, 0, 385}, {balconera, 2, 2, {}, 0, 0, 720}}},
        {dd_Presupuestos, P2, 0, kClienteParticular, 2026, 11, 10, dedPendiente, dpdAlta, true, false,
         "Cambiar las ventanas del salón", "La puerta de la terraza va aparte", "SUPER", 0,
         {{corredera, 3, 1, {}, 0, 0, 540}}},
        {dd_Presupuestos, P2, 1, kClienteParticular, 2026, 11, 12, dedNoValido, dpdMedia, false, false,
         "Versión con persiana", "", "SUPER", 0, {{"Corredera CR70 con cajón de persiana", 3, 0, {}, 0, 0, 610}}},
        {dd_Presupuestos, kPresupuestoNoPendiente, 0, kClienteFerreteria, 2026, 11, 15, dedNoPendiente, dpdBaja, true,
         false, "PUERTA de almacén, presupuesto orientativo", "", "SUPER", 0,
         {{"Puerta PR60 una hoja 900 x 2100", 1, 0, {}, 0, 0, 480}}},
        {dd_Presupuestos, kPresupuestoSinCalcular, 0, kClienteComunidad, 2026, 11, 20, dedPendiente, dpdBaja, false,
         false, "Portal de la comunidad", "", "SUPER", 0, {{"Fijo PR60 2000 x 2500", 2, 0, {}, 0, 0, 950}}},
        {dd_Presupuestos, kPresupuestoFijado, 0, kClienteVarios, 2026, 11, 25, dedPendiente, dpdMedia, true, true,
         "Ventana de baño, cristal mate", "", "ANA", 0,
         {{"Ventana oscilobatiente PR60 600 x 600", 1, 0, {}, 0, 0, 210}}},
        // Orders: 1 from quote 1, delivered whole; 2 one unit of quote 2.
        {dd_Pedidos, A1, 0, kClienteConstructora, 2026, 11, 5, dedServido, dpdMedia, true, false,
         "Pedido de la obra calle Mayor 12", "", "SUPER", 0,
         {{ventana, 4, 4, P1, 0, 1, 385}, {balconera, 2, 2, P1, 0, 2, 720}}},
        {dd_Pedidos, A2, 0, kClienteParticular, 2026, 11, 12, dedPendiente, dpdAlta, true, false,
         "Salón: primera corredera", "", "SUPER", 0, {{corredera, 1, 0, P2, 0, 1, 540}}},
        // Delivery notes: 1 from order 1, invoiced; 2 counter sale.
        {dd_Albaranes, D1, 0, kClienteConstructora, 2026, 11, 20, dedServido, dpdMedia, true, false,
         "Entrega en obra", "", "SUPER", 0, {{ventana, 4, 0, A1, 0, 1, 385}, {balconera, 2, 0, A1, 0, 2, 720}}},
        {dd_Albaranes, kAlbaranPendiente, 0, kClienteVarios, 2026, 11, 28, dedPendiente, dpdMedia, false, false,
         "Material suelto de mostrador", "", "SUPER", 0, {{"Manilla y bisagras", 1, 0, {}, 0, 0, 35}}},
        // Invoices: 1 of delivery note 1, 1.000 paid; 2 paid above its total.
        {dd_Facturas, kFacturaPagada, 0, kClienteConstructora, 2026, 11, 30, dedUnknow, dpdUnknow, true, false,
         "Factura de la obra calle Mayor 12", "", "SUPER", 1000, {{"Albarán 2026/00001", 1, 0, D1, 0, 0, 2980}}},
        {dd_Facturas, kFacturaSobrepagada, 0, kClienteVarios, 2026, 12, 1, dedUnknow, dpdUnknow, true, false,
         "Venta de mostrador", "", "SUPER", 50, {{"Manilla y bisagras", 1, 0, {}, 0, 0, 35}}},
    };
    for (const TDocumentoEjemplo& d : documentos)
        escribe(data, d);
    for (TDatosDiario d : {dd_Presupuestos, dd_Pedidos, dd_Albaranes, dd_Facturas})
        for (GeneralApollo::TApolloTable2* t : {cabeceras(data, d), lineas(data, d)})
            if (t->TablaAux() && t->TablaAux()->Active())
                t->TablaAux()->Refresh();
}

} // namespace talvex::Demo
