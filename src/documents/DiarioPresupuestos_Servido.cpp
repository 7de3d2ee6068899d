#include "documents/DiarioPresupuestos_Servido.h"

#include "documents/Documento_Puestos.h"

#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/tablas/GeneralTable_Saved.h"
#include "foundation/tablas/GeneralTable_Undo.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Numbers.h"
#include "foundation/general/General_Text.h"
#include "platform/db/DbErrors.h"
#include "store/Global_Carpetas.h"

#include <memory>

namespace talvex::DiarioPresupuestos {

using namespace Datos;

namespace {

const QString kNum = QStringLiteral("NUM");
const QString kDe = QStringLiteral("DE");

// Columns a journal's table may lack read as 0.
QString texto(db::TDataSet* t, const char* campo)
{
    return GeneralTable::TablaCampo_GetAsString(t, QLatin1String(campo) + QLatin1Char('?'), QString());
}

int entero(db::TDataSet* t, const char* campo)
{
    return GeneralTable::TablaCampo_GetAsInteger(t, QLatin1String(campo) + QLatin1Char('?'), 0);
}

double cantidad(db::TDataSet* t, const char* campo)
{
    return GeneralTable::TablaCampo_GetAsFloat(t, QLatin1String(campo) + QLatin1Char('?'), 0);
}

TDatosDocumentoEstado estado(db::TDataSet* t)
{
    return DatosDocumentoEstado_DeInteger(entero(t, "ESTADO"));
}

bool esFuente(TDatosDiario d)
{
    return d == dd_Pedidos || d == dd_Albaranes || d == dd_Facturas;
}

TDatosDiario anterior(TDatosDiario d)
{
    return TDatosDiario(int(d) - 1);
}

// The keys, in the previous journal, of the source of a line of journal J:
// an order line names a quote line, a delivery-note line an order line
// (version 0), an invoice line a whole delivery note.
struct TOrigen {
    QString Cabecera;
    QString Linea;
};

TOrigen origen(TDatosDiario J, const QString& numero, int version, int linea)
{
    const TDatosDiario previo = anterior(J);
    const int v = J == dd_Pedidos ? version : 0;
    TOrigen o;
    o.Cabecera = Global::Diario_ClaveCabecera(numero, v, previo);
    if (J != dd_Facturas)
        o.Linea = Global::Diario_ClaveLinea(numero, v, linea, previo);
    return o;
}

// Every record of Tabla whose Indice key starts with Clave, in key order,
// until Cada answers False.
template <class F>
void recorre(db::TApolloTable* Tabla, const QString& Indice, const QString& Clave, F Cada)
{
    if (!GeneralApollo::Apollo_Busca(Tabla, Indice, Clave))
        return;
    for (; !GeneralApollo::Apollo_ClaveEofODistinta(Tabla, Clave); Tabla->Next())
        if (!Cada())
            return;
}

// Edits the current record, lets Cambia write it and posts; a failure
// cancels the edit and goes on.
template <class F>
void modifica(GeneralApollo::TApolloTable2* Tabla, F Cambia)
{
    Global::Diario_EditReintentando(Tabla);
    try {
        Cambia();
        Tabla->Post();
    } catch (...) {
        if (Tabla->State() != db::dsBrowse)
            Tabla->Cancel();
        throw;
    }
}

void anyadeDistinta(QStringList& lista, const QString& clave)
{
    if (!lista.contains(clave))
        lista << clave;
}

// The order, scope, filter and record of the tables a routine moves, put
// back when it ends (also on failure).
class TPosiciones {
public:
    void Guarda(db::TDataSet* t)
    {
        if (t)
            FGuardadas.Add(t, GeneralTable::tso_ClearFilter | GeneralTable::tso_RestoreIndexAndFilter |
                                  GeneralTable::tso_RestorePosition);
    }

private:
    GeneralTable::TTablesSaved FGuardadas;
};

// The previous journal of a source journal J, and its header and line
// tables, their places kept by Posiciones.
struct TPrevio {
    TDatosDiario Diario;
    GeneralApollo::TApolloTable2* Cabecera;
    GeneralApollo::TApolloTable2* Lineas;
};

TPrevio tablasPrevias(TDatosDiario J, TPosiciones& Posiciones)
{
    const TDatosDiario d = anterior(J);
    TPrevio p{d, Global::Diario_TablaCabecera(d), Global::Diario_TablaLineas(d)};
    General::AbortIf(!p.Cabecera || !p.Lineas);
    Posiciones.Guarda(p.Cabecera);
    Posiciones.Guarda(p.Lineas);
    return p;
}

// The header key of the current document of J, and its line twin.
struct TActual {
    QString Numero;
    QString Clave;
    db::TApolloTable* Lineas = nullptr;
};

TActual actual(TDatosDiario J)
{
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(J);
    db::TApolloTable* lin = Global::Diario_TablaLineasAux(J);
    General::AbortIf(!cab || !lin);
    GeneralTable::Tabla_AbortSiNoEnRegistroValido(cab);
    TActual a;
    a.Numero = texto(cab, "NUMERO");
    a.Clave = Global::Diario_ClaveCabecera(a.Numero, entero(cab, "VERSION"), J);
    a.Lineas = lin;
    // Lines just written through the main table are read through the twin.
    lin->Refresh();
    return a;
}

// Walks the lines of the source header on the current record of Lineas
// (index NUM): served unless a line has less passed on than its quantity.
bool servidoPorLineas(db::TApolloTable* Lineas, const QString& Clave)
{
    bool servido = true;
    recorre(Lineas, kNum, Clave, [&] {
        if (General::Float_Less(cantidad(Lineas, "CANTIDADSE"), cantidad(Lineas, "CANTIDAD")))
            servido = false;
        return servido;
    });
    return servido;
}

// Writes the served quantities of each listed source header's lines
// (Lineas(clave)) and rewrites its state when pending or served, both while
// the header is held: a workstation with the source open in its editor
// holds it, and its leaving without saving puts its lines back as it read
// them, so a served quantity written before it let go would be undone.  The
// state is worked out from the lines once the header is held (Edit reads it
// again): another workstation may hold it meanwhile, change the lines and
// write a state of its own, and what was read before the wait would undo
// that.
template <class L, class F>
void reescribeEstados(TDatosDiario Previo, const QStringList& Claves, L Lineas, F Servido)
{
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(Previo);
    for (const QString& clave : Claves) {
        if (!GeneralApollo::Apollo_Busca(cab, kNum, clave)) {
            // Lines whose header is gone: nobody holds them through it.
            Lineas(clave);
            continue;
        }
        // A source this workstation holds (its conversion) is let go for
        // the change and held again.
        const Documento::TRetenidoSuelto suelto(Previo, clave);
        try {
            Global::Diario_EditReintentando(cab);
        } catch (const db::ERecordChanged&) {
            // Deleted while this workstation waited for it: nothing to mark.
            if (!GeneralApollo::Apollo_Busca(cab, kNum, clave)) {
                Lineas(clave);
                continue;
            }
            Global::Diario_EditReintentando(cab);
        }
        try {
            Lineas(clave);
            const TDatosDocumentoEstado antes = estado(cab);
            const TDatosDocumentoEstado nuevo = EstadoEncadenado(antes, Servido(clave));
            if (nuevo != antes) {
                GeneralTable::TablaCampo_SetAsInteger(cab, QStringLiteral("ESTADO"), int(nuevo));
                cab->Post();
            } else {
                cab->Cancel();
            }
        } catch (...) {
            if (cab->State() != db::dsBrowse)
                cab->Cancel();
            throw;
        }
    }
}

// The source line of a snapshot entry or a line, on the current record of
// the previous journal's line table; False when it no longer exists.
bool buscaLinea(GeneralApollo::TApolloTable2* Lineas, const QString& Clave)
{
    // The line key is the whole key of index NUM.
    return GeneralApollo::Apollo_Busca(Lineas, kNum, Clave);
}

// Adds to the served quantity of the source line Clave, current on Lineas,
// as the record reads once held; a line deleted while this workstation
// waited for it is skipped, as a vanished one is.
void sumaServido(GeneralApollo::TApolloTable2* Lineas, const QString& Clave, double Cantidad)
{
    try {
        Global::Diario_EditReintentando(Lineas);
    } catch (const db::ERecordChanged&) {
        if (!buscaLinea(Lineas, Clave))
            return;
    }
    modifica(Lineas, [&] {
        GeneralTable::TablaCampo_AddAsFloat(Lineas, QStringLiteral("CANTIDADSE"), Cantidad);
    });
}

// A quantity to add to the served quantity of a source line, and the
// source header the line belongs to.
struct TMovimiento {
    QString Cabecera;
    QString Linea;
    double Cantidad;
};

// The movements of the source header Clave written to its lines, current
// on Lineas (a line gone meanwhile is skipped).
void sumaServidos(GeneralApollo::TApolloTable2* Lineas, const std::vector<TMovimiento>& Movimientos,
                  const QString& Clave)
{
    for (const TMovimiento& m : Movimientos)
        if (m.Cabecera == Clave && buscaLinea(Lineas, m.Linea))
            sumaServido(Lineas, m.Linea, m.Cantidad);
}

} // namespace

TDatosDocumentoEstado EstadoEncadenado(TDatosDocumentoEstado Actual, bool Servido)
{
    if (Actual != dedPendiente && Actual != dedServido)
        return Actual;
    return Servido ? dedServido : dedPendiente;
}

void ActualizarServido(TDatosDiario Diario, bool Sumar)
{
    if (!esFuente(Diario))
        return;
    TPosiciones posiciones;
    const TActual doc = actual(Diario);
    posiciones.Guarda(doc.Lineas);
    const TPrevio p = tablasPrevias(Diario, posiciones);

    // The lines first (the walk reads the twin, the writes go to the
    // previous journal), then the states of the sources they named.
    std::vector<TMovimiento> movimientos;
    QStringList cabeceras;
    recorre(doc.Lineas, kNum, doc.Clave, [&] {
        const QString numero = texto(doc.Lineas, "VIENEDENUM");
        if (General::Str_IsBlank(numero))
            return true;
        const TOrigen o = origen(Diario, numero, entero(doc.Lineas, "VIENEDEVER"), entero(doc.Lineas, "VIENEDELIN"));
        if (Diario != dd_Facturas)
            movimientos.push_back({o.Cabecera, o.Linea, cantidad(doc.Lineas, "CANTIDAD") * (Sumar ? 1 : -1)});
        anyadeDistinta(cabeceras, o.Cabecera);
        return true;
    });
    // Every write from here on, or none.
    GeneralTable::TUndoScope cambios;
    const auto lineas = [&](const QString& clave) { sumaServidos(p.Lineas, movimientos, clave); };
    reescribeEstados(p.Diario, cabeceras, lineas, [&](const QString& clave) {
        if (Diario != dd_Facturas)
            return servidoPorLineas(p.Lineas, clave);
        if (Sumar)
            return true;
        // Taking an invoice back: the delivery note stays served while
        // another invoice's line points to it (one stored while this
        // workstation waited among them).
        doc.Lineas->Refresh();
        bool otra = false;
        recorre(doc.Lineas, kDe, clave, [&] {
            otra = texto(doc.Lineas, "NUMERO") != doc.Numero;
            return !otra;
        });
        return otra;
    });
    cambios.Commit();
}

void BorrarActual(TDatosDiario Diario)
{
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(Diario);
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(Diario);
    General::AbortIf(!cab || !lin);
    GeneralTable::Tabla_AbortSiNoEnRegistroValido(cab);
    const QString clave = Global::Diario_ClaveCabecera(texto(cab, "NUMERO"), entero(cab, "VERSION"), Diario);
    // The quantities taken back, the lines and the header: all or nothing; a
    // line or header another workstation holds is waited for, named as the
    // document.
    const Global::TNombreRegistro nombre = Global::Diario_NombreRegistro(cab);
    GeneralTable::TUndoScope cambios;
    ActualizarServido(Diario, false);
    {
        TPosiciones posiciones;
        posiciones.Guarda(lin);
        GeneralApollo::Apollo_BorraClave(lin, kNum, clave, nombre.Nombre, nombre.Detalle);
    }
    Global::Diario_BorraReintentando(cab);
    cambios.Commit();
}

void Previos_Guardar(TDatosDiario Diario, TDiarioPresupuestos_EtosPrevio& Etos)
{
    if (Diario != dd_Pedidos && Diario != dd_Albaranes)
        return;
    TPosiciones posiciones;
    const TActual doc = actual(Diario);
    posiciones.Guarda(doc.Lineas);
    recorre(doc.Lineas, kNum, doc.Clave, [&] {
        const QString numero = texto(doc.Lineas, "VIENEDENUM");
        const double c = cantidad(doc.Lineas, "CANTIDAD");
        if (!General::Str_IsBlank(numero) && c > 0)
            Etos.push_back({numero, entero(doc.Lineas, "VIENEDEVER"), entero(doc.Lineas, "VIENEDELIN"), -c});
        return true;
    });
}

void Previos_Aplicar(TDatosDiario Diario, TDiarioPresupuestos_EtosPrevio& Etos)
{
    if (Diario != dd_Pedidos && Diario != dd_Albaranes)
        return;
    Previos_Aplicar(Diario, actual(Diario).Clave, Etos);
}

TDiarioPresupuestos_EtosPrevio Previos_Netos(TDatosDiario Diario, const QString& Clave,
                                             const TDiarioPresupuestos_EtosPrevio& Etos)
{
    if (Diario != dd_Pedidos && Diario != dd_Albaranes)
        return Etos;
    db::TApolloTable* lineas = Global::Diario_TablaLineasAux(Diario);
    General::AbortIf(!lineas || General::Str_IsBlank(Clave));
    TPosiciones posiciones;
    posiciones.Guarda(lineas);
    // Lines just written through the main table are read through the twin.
    lineas->Refresh();
    TDiarioPresupuestos_EtosPrevio etos = Etos;
    recorre(lineas, kNum, Clave, [&] {
        const QString numero = texto(lineas, "VIENEDENUM");
        const double c = cantidad(lineas, "CANTIDAD");
        if (General::Str_IsBlank(numero) || c <= 0)
            return true;
        const int version = entero(lineas, "VIENEDEVER");
        const int linea = entero(lineas, "VIENEDELIN");
        for (TDiarioPresupuestos_EtoPrevio& e : etos)
            if (e.Numero == numero && e.Version == version && e.Linea == linea) {
                e.Cantidad += c;
                return true;
            }
        etos.push_back({numero, version, linea, c});
        return true;
    });
    return etos;
}

void Previos_AplicarNetos(TDatosDiario Diario, const TDiarioPresupuestos_EtosPrevio& Netos)
{
    if (Diario != dd_Pedidos && Diario != dd_Albaranes)
        return;
    TPosiciones posiciones;
    const TPrevio p = tablasPrevias(Diario, posiciones);
    QStringList cabeceras;
    GeneralTable::TUndoScope cambios;
    std::vector<TMovimiento> movimientos;
    for (const TDiarioPresupuestos_EtoPrevio& e : Netos) {
        if (e.Cantidad == 0)
            continue;
        const TOrigen o = origen(Diario, e.Numero, e.Version, e.Linea);
        if (!buscaLinea(p.Lineas, o.Linea))
            continue;
        movimientos.push_back({o.Cabecera, o.Linea, e.Cantidad});
        anyadeDistinta(cabeceras, o.Cabecera);
    }
    const auto lineas = [&](const QString& clave) { sumaServidos(p.Lineas, movimientos, clave); };
    reescribeEstados(p.Diario, cabeceras, lineas, [&](const QString& clave) { return servidoPorLineas(p.Lineas, clave); });
    cambios.Commit();
}

void Previos_Aplicar(TDatosDiario Diario, const QString& Clave, TDiarioPresupuestos_EtosPrevio& Etos)
{
    if (Diario != dd_Pedidos && Diario != dd_Albaranes)
        return;
    // The caller's list changes only with the tables.
    TDiarioPresupuestos_EtosPrevio etos = Previos_Netos(Diario, Clave, Etos);
    Previos_AplicarNetos(Diario, etos);
    Etos = std::move(etos);
}

TDatosDocumentoEstado EstadoSegunLineas(TDatosDiario Diario)
{
    if (Diario != dd_Presupuestos && Diario != dd_Pedidos && Diario != dd_Albaranes)
        return dedUnknow;
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(Diario);
    General::AbortIf(!cab);
    GeneralTable::Tabla_AbortSiNoEnRegistroValido(cab);
    return EstadoSegunLineas(Diario, texto(cab, "NUMERO"), entero(cab, "VERSION"));
}

TDatosDocumentoEstado EstadoSegunLineas(TDatosDiario Diario, const QString& Numero, int Version)
{
    if (Diario != dd_Presupuestos && Diario != dd_Pedidos && Diario != dd_Albaranes)
        return dedUnknow;
    TPosiciones posiciones;
    TActual doc;
    doc.Numero = Numero.trimmed();
    doc.Clave = Global::Diario_ClaveCabecera(doc.Numero, Version, Diario);
    doc.Lineas = Global::Diario_TablaLineasAux(Diario);
    General::AbortIf(!doc.Lineas);
    // Lines just written through the main table are read through the twin.
    doc.Lineas->Refresh();
    posiciones.Guarda(doc.Lineas);
    bool hayLineas = false;
    bool pendiente = false;
    recorre(doc.Lineas, kNum, doc.Clave, [&] {
        hayLineas = true;
        if (Diario != dd_Albaranes &&
            General::Float_Greater(cantidad(doc.Lineas, "CANTIDAD"), cantidad(doc.Lineas, "CANTIDADSE")))
            pendiente = true;
        return !pendiente;
    });
    if (!hayLineas || pendiente)
        return dedPendiente;
    if (Diario != dd_Albaranes)
        return dedServido;
    db::TApolloTable* facturas = Global::Diario_TablaLineasAux(dd_Facturas);
    General::AbortIf(!facturas);
    posiciones.Guarda(facturas);
    facturas->Refresh();
    return GeneralApollo::Apollo_Busca(facturas, kDe, Global::Diario_ClaveNumero(doc.Numero)) ? dedServido
                                                                                             : dedPendiente;
}

} // namespace talvex::DiarioPresupuestos
