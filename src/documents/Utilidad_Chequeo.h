#pragma once
// Maintenance of the tables of the data folder: packing, reindexing (all
// tables, or only those whose index file is missing) and the internal check,
// which reindexes every table and then rebuilds the relations between the
// documents of the four journals from their lines (quantities passed on,
// served states, lines left without their document).
//
// These routines work on closed tables: the caller closes every table
// (exclusively, for the program) before and reopens them afterwards.  Each
// step opens what it needs and closes it again, also on a failure.  Rights
// are the caller's business: the menu's entry routine checks them; the
// start-up and the data upgrade run them unattended.
#include <QString>
#include <QStringList>

#include <span>

class TData;

namespace talvex {
class Progress;

enum TUtilidad_Chequeo_Operacion {
    uco_Unknow = 0,
    uco_Comprimir = 1,
    uco_Chequeo = 2,
    uco_Indexar = 3,
    uco_IndexarEliminados = 4,
};

// A table of the maintenance list: its data-module component, the label the
// window shows and whether it is packed and reindexed at all.
struct TUtilidad_Chequeo_Tabla {
    const char* Componente;
    const char* Etiqueta;
    bool Mantenible;
};

// What the work reports while it runs; every member may stay empty.
class TUtilidad_Chequeo_Avisos {
public:
    enum TMarca { um_EnCurso, um_Hecha };
    virtual ~TUtilidad_Chequeo_Avisos() = default;
    // A table of the list (its index in Tablas()) starts or is done.
    virtual void Tabla(int /*Indice*/, TMarca /*Marca*/) {}
    // A group of the rebuild (0 quotes .. 3 invoices) starts or is done.
    virtual void Grupo(int /*Indice*/, TMarca /*Marca*/) {}
    // Now and then between records: let pending window messages through.
    virtual void Procesa() {}
    // After the rebuild: what it corrected (RecalculaRelaciones), one text
    // each; called only when there is something.
    virtual void Reparado(const QStringList& /*Cambios*/) {}
    // After the check: the documents found wrong (DocumentosDescuadrados),
    // one text each; called only when there is one.
    virtual void Descuadres(const QStringList& /*Documentos*/) {}

    // The two bars and their labels (packing uses only the first pair).
    Progress* Porcentaje1 = nullptr;
    Progress* Porcentaje2 = nullptr;
    Progress* LabPorcentaje1 = nullptr;
    Progress* LabPorcentaje2 = nullptr;
};

namespace Utilidad_Chequeo {

// The 38 tables in the order processed.
std::span<const TUtilidad_Chequeo_Tabla> Tablas();
// The groups of the rebuild: "Presupuestos", "Pedidos", "Albaranes", "Facturas".
inline constexpr int kGrupos = 4;
QString Grupo_Texto(int Indice);
// Window caption and heading of the table list of an operation.
QString Operacion_Titulo(TUtilidad_Chequeo_Operacion Op);
QString Operacion_Encabezado(TUtilidad_Chequeo_Operacion Op);
// The permissions the menu's run of an operation needs, in the order they
// are checked: 207 for every operation, packing 208 too (the menu's); none
// for the unattended reindex of missing indexes.
QList<int> Operacion_Permisos(TUtilidad_Chequeo_Operacion Op);

// Packs or reindexes every maintainable table of the list as Op asks
// (missing index files only for uco_IndexarEliminados); every table is
// reported done, also those left alone.
void ProcesaTablas(TData& Data, TUtilidad_Chequeo_Operacion Op, TUtilidad_Chequeo_Avisos* Avisos);

// The ten steps of the rebuild of the relations between documents, all or
// nothing: lines whose document is missing deleted; CANTIDADSE of quote and
// order lines recomputed from the lines that name them; quotes, orders and
// delivery notes in pending or served state set to pending or served from
// those (a delivery note is served when an invoice line names it).  Only
// records whose value changes are written; each such change is returned as
// a text naming the document, the line and the values before and after
// ("Presupuesto 2026/00001, linea 1: cantidad servida 1,00 corregida a
// 2,00"), in the order written.
QStringList RecalculaRelaciones(TData& Data, TUtilidad_Chequeo_Avisos* Avisos);

// The heading of what the rebuild corrected, in the window and the log.
inline const QString kReparadoTitulo =
    QStringLiteral("El chequeo ha corregido las relaciones entre documentos:");

// The quotes, orders and delivery notes marked calculated whose lines do not
// add up to their header: the header's amount before discount is its lines'
// and its own visible trim and offers (TOTIMPDPV, TOTIMPOFV), and after
// discount the same less those two's discounts, each within the rounding of
// the stored figures. One text per document, naming it and both sums. Reads
// only; opens what it needs and closes it again.
QStringList DocumentosDescuadrados(TData& Data, TUtilidad_Chequeo_Avisos* Avisos);

// The operation's whole work: the tables, then for the check the rebuild
// (what it corrected written to the program's log and told to Avisos) and the
// documents whose lines do not add up (told to Avisos).
void Procesa(TData& Data, TUtilidad_Chequeo_Operacion Op, TUtilidad_Chequeo_Avisos* Avisos);

} // namespace Utilidad_Chequeo
} // namespace talvex
