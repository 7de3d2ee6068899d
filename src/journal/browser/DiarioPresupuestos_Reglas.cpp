/*
 * Supplies the decisions behind the journal browser as functions that touch no widget. A table
 * with one row per journal feeds the texts and permission numbers to the other functions: rights
 * are read through a caller's callback, and the button states are then worked out from those
 * rights. The remaining functions turn a document's state, priority and amounts into cell text,
 * colours, questions and new states. Nothing is kept between calls; the one link to shared data is
 * the pointer to the saved sort order in the global settings.
 */
#include "journal/browser/DiarioPresupuestos_Reglas.h"

#include "documents/Documento_Categorias.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "store/Global_Ajustes.h"

#include <algorithm>

namespace talvex::DiarioPresupuestos_Reglas {

using namespace Datos;

namespace {

// The row position is the journal value minus 1, so the rows must stay in enum order. The six
// numbers are positional too, in the order of TConstantes: for quotes 2 is the add permission, 4
// the one for another user's document and 5 the delete.
const TConstantes kConstantes[4] = {
    {"Diario de presupuestos a cliente", "Pulse para pasar este presupuesto a pedido (<F7>)",
     "Pulse para pasar varios presupuestos a un pedido (<F8>)", "Presupuesto", 1, 2, 3, 4, 5, 6,
     "No debería eliminar un presupuesto que se ha pedido ya."},
    {"Diario de pedidos de clientes", "Pulse para pasar este pedido a albarán (<F7>)",
     "Pulse para pasar varios pedidos a un albarán (<F8>)", "Pedido", 229, 230, 231, 232, 233, 234,
     "No debería eliminar un pedido que se ha servido ya."},
    {"Diario de albaranes a cliente", "Pulse para pasar este albarán a factura (<F7>)",
     "Pulse para pasar varios albaranes a una factura (<F8>)", "Albarán", 236, 237, 238, 239, 240, 241,
     "No debería eliminar un albarán que se ha facturado ya"},
    {"Diario de facturas a cliente", "", "", "Factura", 243, 244, 245, 246, 247, 248, ""},
};

// Guards the table index: a value outside quotes to invoices would read past the four rows.
bool esDiario(TDatosDiario d)
{
    return d >= dd_Presupuestos && d <= dd_Facturas;
}

} // namespace

const TConstantes* Constantes(TDatosDiario Diario)
{
    return esDiario(Diario) ? &kConstantes[Diario - 1] : nullptr;
}

std::vector<TColumna> Columnas(TDatosDiario Diario)
{
    // The push order below is the order of the returned columns.
    const bool pre = Diario == dd_Presupuestos, fac = Diario == dd_Facturas;
    const bool conPrioridad = Diario == dd_Presupuestos || Diario == dd_Pedidos;
    // The fields without a label of their own take the captions their columns
    // have in the conversion form: the document word, "Ve", "Fecha",
    // "Observaciones".
    const TConstantes* k = Constantes(Diario);
    std::vector<TColumna> c;
    c.push_back({"NUMERO", 104, k ? k->Palabra : "", false, false});
    // Width 0 leaves the width to the field, as it does for FijadoStr.
    if (pre)
        c.push_back({"VERSION", 0, "Ve", false, false});
    c.push_back({"FECHA", 104, "Fecha", false, false});
    c.push_back({"ClienteStr", 320, "", false, false});
    if (conPrioridad)
        c.push_back({"PrioridadStr", 34, "", false, false});
    // Invoices have no state or mark columns; they get the pending amount after the total instead.
    if (!fac) {
        c.push_back({"EstadoStr", 34, "", false, false});
        c.push_back({"OkCalcStr", 21, "", false, true});
        c.push_back({"FijadoStr", 0, "", false, true});
    }
    c.push_back({"TOTIMPCIVA", 124, "Importe", true, false});
    if (fac)
        c.push_back({"PendienteStr", 124, "Pendiente", true, false});
    c.push_back({"OBSERVAC", 600, "Observaciones", false, false});
    return c;
}

QString MarcaSinCalcular()
{
    return QStringLiteral("⚠");
}

QString MarcaFijado()
{
    return QStringLiteral("🔒");
}

// An unknown journal gets no rights at all, and Permiso is then not called.
TDerechos Derechos(TDatosDiario Diario, const std::function<bool(int)>& Permiso)
{
    TDerechos d;
    const TConstantes* k = Constantes(Diario);
    if (!k)
        return d;
    d.Anyadir = Permiso(k->PermisoAnyadir);
    d.Borrar = Permiso(k->PermisoBorrar);
    d.Modificar = Permiso(k->PermisoModificar);
    d.Mostrar = Permiso(k->PermisoMostrar);
    // Invoices are the last journal, so their AnyadirSiguiente stays false.
    if (const TConstantes* siguiente = Diario != dd_Facturas ? Constantes(TDatosDiario(Diario + 1)) : nullptr)
        d.AnyadirSiguiente = Permiso(siguiente->PermisoAnyadir);
    return d;
}

TBotones Botones(TDatosDiario Diario, const TDerechos& D, bool Restringido)
{
    const bool fac = Diario == dd_Facturas;
    TBotones b;
    // Each pair is visible, then enabled. A missing right leaves a button visible but disabled,
    // while a command foreign to the journal is hidden as well.
    b.Anyadir = {!fac, !fac && D.Anyadir};
    b.Borrar = {true, D.Borrar};
    b.Modificar = {true, D.Modificar};
    b.Mostrar = {true, D.Mostrar};
    // With a customer restriction Ordenes offers a single entry, so there is nothing to choose.
    b.Orden = {true, !Restringido};
    b.F2 = {true, true};
    b.F4 = {true, true};
    // Converting needs two rights: modify in this journal and add in the next one. For a quote
    // that is permission 3 and permission 230.
    const bool conversion = !fac && D.Modificar && D.AnyadirSiguiente;
    b.F5 = {!fac, !fac && D.Modificar};
    b.F6 = {!fac, !fac && D.Modificar};
    b.F7 = {!fac, conversion};
    b.F8 = {!fac, conversion};
    b.F9 = {!fac, !fac && D.Modificar};
    b.F10 = {!fac, !fac && D.Modificar};
    b.F11 = {fac, fac && D.Modificar};
    return b;
}

QStringList Ordenes(TDatosDiario Diario, const QString& Cliente)
{
    const TConstantes* k = Constantes(Diario);
    if (!k)
        return {};
    const QString palabra = QString::fromUtf8(k->Palabra);
    if (!Cliente.isEmpty())
        return {QStringLiteral("CLI;") + palabra + QStringLiteral(" del cliente ") + Cliente};
    // The positions are what OrdenInicial clamps and what the setting stores, so a change in this
    // list must be matched there.
    QStringList o{QStringLiteral("NUM;") + palabra, QStringLiteral("CLI;Cliente"), QStringLiteral("FEC;Fecha")};
    if (Diario != dd_Facturas)
        o << QStringLiteral("EST;Estado");
    return o;
}

int OrdenInicial(TDatosDiario Diario, int Guardado, bool Restringido)
{
    if (Restringido)
        return 0;
    // The upper limit is the last index of Ordenes: a saved 3 becomes 2 (Fecha) for invoices but
    // stays 3 (Estado) elsewhere, and -1 becomes 0.
    return std::clamp(Guardado, 0, Diario == dd_Facturas ? 2 : 3);
}

// Returns the address of the setting itself, so writing through it changes the saved order.
// Callers must test for nullptr, the result for any other journal value.
int* OrdenGuardado(TDatosDiario Diario)
{
    switch (Diario) {
    case dd_Presupuestos: return &Global::Glo_DiarioPresupuestosOrden;
    case dd_Pedidos: return &Global::Glo_DiarioPedidosOrden;
    case dd_Albaranes: return &Global::Glo_DiarioAlbaranesOrden;
    case dd_Facturas: return &Global::Glo_DiarioFacturasOrden;
    default: return nullptr;
    }
}

QString Filtro(const QString& Cliente)
{
    return General::Str_PadRight(Cliente, 9);
}

QString OkCalcStr(bool OkCalc)
{
    // The mark shows the exception: a calculated document has an empty cell.
    return OkCalc ? QString() : MarcaSinCalcular();
}

QString FijadoStr(bool Fijado)
{
    return Fijado ? MarcaFijado() : QString();
}

QString PendienteStr(double Total, double Pagado)
{
    return General::Float_ToStrW12D2(DiarioPresupuestos_Edit_Calcular::ImportePendiente(Total, Pagado));
}

QString TextoCentimos(double Importe)
{
    // The amount goes through ImporteMostrado before it is formatted, so the formatter receives
    // the already adjusted value.
    return General::Float_ToStrFixedBlank(0, 2, DiarioPresupuestos_Edit_Calcular::ImporteMostrado(Importe));
}

TEstiloCelda EstiloCelda(TDatosDocumentoEstado Estado, TDatosDocumentoPrioridad Prioridad, bool ColumnaPrioridad,
                         bool Seleccionada)
{
    TEstiloCelda e;
    if (Estado == dedNoValido)
        e.Texto = Seleccionada ? qRgb(0xC0, 0xC0, 0xC0) : qRgb(0x80, 0x80, 0x80);
    // Pending documents are bold in every column, but the priority colour applies only in the
    // priority column. Low and medium priority switch to a brighter colour in the selected row;
    // high stays red in both.
    if (Estado == dedPendiente) {
        e.Negrita = true;
        if (ColumnaPrioridad) {
            switch (Prioridad) {
            case dpdBaja: e.Texto = Seleccionada ? qRgb(0x00, 0xFF, 0xFF) : qRgb(0x00, 0x00, 0xFF); break;
            case dpdMedia: e.Texto = Seleccionada ? qRgb(0xFF, 0x00, 0xFF) : qRgb(0x80, 0x00, 0x80); break;
            case dpdAlta: e.Texto = qRgb(0xFF, 0x00, 0x00); break;
            default: break;
            }
        }
    }
    return e;
}

// A served quote gives three questions, the warning with two different endings and then the plain
// one; a pending quote gives only the last.
QStringList PreguntasBorrar(TDatosDiario Diario, TDatosDocumentoEstado Estado)
{
    QStringList p;
    const TConstantes* k = Constantes(Diario);
    if (k && Diario != dd_Facturas && Estado == dedServido) {
        const QString aviso = QString::fromUtf8(k->AvisoServido) + QLatin1Char('\n');
        p << aviso + QStringLiteral("¿ Está seguro de hacerlo ?") << aviso + QStringLiteral("¿ Está realmente seguro de hacerlo ?");
    }
    p << QStringLiteral("¿ Esta seguro de eliminar el registro ?");
    return p;
}

bool EstadoConmutable(TDatosDocumentoEstado Estado)
{
    // Relies on the numeric order of the enum: every state between the two bounds counts as
    // toggleable.
    return Estado >= dedNoValido && Estado <= dedServido;
}

QString PreguntaConmutar(TDatosDocumentoEstado Estado, TDatosDocumentoEstado Marca)
{
    const bool aceptado = Marca == dedNoValido;
    const QString que = aceptado ? QStringLiteral("aceptado") : QStringLiteral("pendiente");
    // The wording names the result of the toggle. With Marca dedNoValido, a document already in
    // that state is asked about as "aceptado", any other as "no aceptado".
    return QStringLiteral("¿ Esta seguro de dar por ") + (Estado == Marca ? que : QStringLiteral("no ") + que) +
           QStringLiteral(" el registro ?");
}

TDatosDocumentoEstado EstadoConmutado(TDatosDocumentoEstado Estado, TDatosDocumentoEstado Marca,
                                      const std::function<TDatosDocumentoEstado()>& SegunLineas)
{
    // SegunLineas runs only when the mark is being removed, so setting a mark never evaluates the
    // lines.
    return Estado == Marca ? SegunLineas() : Marca;
}

} // namespace talvex::DiarioPresupuestos_Reglas
