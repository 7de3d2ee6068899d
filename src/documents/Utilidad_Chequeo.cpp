/*
 * Packs or reindexes the program's tables and, for the internal check, rebuilds what ties quotes,
 * orders, delivery notes and invoices together. Procesa runs the table work first, then
 * RecalculaRelaciones, which deletes lines without a document and recomputes served quantities and
 * states inside one undo scope, and last DocumentosDescuadrados, which only compares header totals
 * with their lines. The relation steps walk each table once into hashes keyed by document or line,
 * add up there what later lines took, and write just the differences. Records are remembered by
 * record number, so that writing happens after a walk and never during it. Progress and findings
 * go to an optional Avisos object; with none the work is the same but silent.
 */
#include "documents/Utilidad_Chequeo.h"

#include "documents/DiarioPresupuestos_Servido.h"
#include "foundation/enums/Enums_Documents.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralApollo_Indices.h"
#include "foundation/tablas/GeneralTable_Undo.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Numbers.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "platform/base/ProgramLog.h"
#include "platform/base/Progress.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Carpetas.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace talvex::Utilidad_Chequeo {

using namespace Datos;
using GeneralApollo::TApolloTable2;

namespace {

// The position in this list is the index given to Avisos->Tabla. The first text is the name looked
// up in TData, the second the one for people. The flag tells whether the table may be packed or
// indexed: the first two entries are passed over, though still marked as done.
const std::array<TUtilidad_Chequeo_Tabla, 38> kTablas = {{
    {"CONFIGUR", "Configuración", false},
    {"KorvaData", "Datos  estructurados", false},
    {"PAISES", "Paises", true},
    {"USUARIOS", "Usuarios", true},
    {"IVAS", "Tipos de IVA", true},
    {"FORMASPA", "Formas de pago", true},
    {"ACABADOS", "Acabados", true},
    {"SERIES", "Series", true},
    {"REAGRUPA", "Reagrupamientos", true},
    {"SUBUTILI", "Subutilizaciones", true},
    {"OPERARIO", "Operarios", true},
    {"CONCEPTO", "Conceptos", true},
    {"PROVEEDO", "Proveedores", true},
    {"CLIENTES", "Clientes", true},
    {"MATELIBR", "Materiales libres", true},
    {"MATELIB2", "Materiales libres - acabados", true},
    {"CAJONES", "Cajones", true},
    {"PANELES", "Paneles", true},
    {"PANELES2", "Paneles - acabados", true},
    {"VIDRIOS", "Vidrios", true},
    {"VIDRIOSFAM", "Vidrios familias", true},
    {"BARROTIL", "Barrotillos", true},
    {"BARROTI2", "Barrotillos - acabados", true},
    {"ACCESORI", "Accesorios", true},
    {"ACCESOR2", "Accesorios - acabados", true},
    {"PERFILES", "Perfiles", true},
    {"TABJUNQU", "Tabla junquillos", true},
    {"LAMAS", "Lamas", true},
    {"FRAILERO", "Fraileros", true},
    {"ESTRUCTU", "Estructuras", true},
    {"PRESUPUE", "Presupuestos", true},
    {"PRESUPU1", "Presupuestos - lineas", true},
    {"PEDIDOS", "Pedidos", true},
    {"PEDIDOS1", "Pedidos - lineas", true},
    {"ALBARANE", "Albaranes", true},
    {"ALBARAN1", "Albaranes - lineas", true},
    {"FACTURAS", "Facturas", true},
    {"FACTURA1", "Facturas - lineas", true},
}};

// The index that the relation and amount steps walk by; it sets the order in which records are met
// and deletions are told.
const QString kNum = QStringLiteral("NUM");

// Turns a name from the list into its table. An unknown name ends the operation with a message, so
// callers need not test for null.
TApolloTable2* tabla(TData& data, const char* componente)
{
    TApolloTable2* t = data.Tabla(QLatin1String(componente));
    General::AbortMsgIf(!t, QStringLiteral("No existe la tabla ") + QLatin1String(componente));
    return t;
}

// One table of a step: opened on index NUM, closed when the step ends, also
// on a failure.
class TAbierta {
public:
    explicit TAbierta(TApolloTable2* t) : FTabla(t)
    {
        // The table must be open before an index can be chosen.
        FTabla->Abre();
        FTabla->SetIndexName(kNum);
    }
    ~TAbierta()
    {
        try {
            FTabla->Cierra();
        } catch (...) {
            // A close that fails still closes; the failure that ended the
            // step is the one to report.
        }
    }
    // A copy would close the same table twice, the first time while the other holder still uses
    // it.
    TAbierta(const TAbierta&) = delete;
    TAbierta& operator=(const TAbierta&) = delete;
    TApolloTable2* operator->() const { return FTabla; }
    TApolloTable2* get() const { return FTabla; }

private:
    TApolloTable2* FTabla;
};

// The walks fetch their fields once before the loop; the same pointer then reads whichever record
// is current.
db::TField* campo(TApolloTable2* t, const char* nombre)
{
    return t->FieldByName(QLatin1String(nombre));
}

// An amount as the editor's panels show it: "1.372,40".
QString importeTexto(double v)
{
    return General::Float_FormatNumber(v, 18, 2, true);
}

// The document of the current record of a table of journal J, named in a
// repair: "2026/00001", "2026/00001.1" for a quote of version 1.
QString numeroDe(TDatosDiario J, TApolloTable2* t)
{
    // Only quotes have a VERSION field; asking for it in another journal would fail, so those
    // count as version 0.
    const int v = J == dd_Presupuestos ? campo(t, "VERSION")->AsInteger() : 0;
    return Global::Diario_NumeroYVersion(campo(t, "NUMERO")->AsString().trimmed(), v);
}

// "Presupuesto 2026/00001.1".
QString documento(TDatosDiario J, TApolloTable2* t)
{
    static const char* const kPalabras[] = {"Presupuesto", "Pedido", "Albarán", "Factura"};
    // The words are picked by distance from dd_Presupuestos, which needs the four journals to
    // follow one another in the enum in this order. The tables of words in borra rest on the same
    // order.
    return QString::fromUtf8(kPalabras[int(J) - int(dd_Presupuestos)]) + u' ' + numeroDe(J, t);
}

QString estadoTexto(TDatosDocumentoEstado e)
{
    // Only the served state is told apart; every other value reads as pending.
    return e == dedServido ? QStringLiteral("servido") : QStringLiteral("pendiente");
}

// The step's text on the first label, its bar moved as records go by.
class TPaso {
public:
    TPaso(TUtilidad_Chequeo_Avisos* avisos, const QString& texto, int total)
        : FAvisos(avisos), FTotal(std::max(total, 1))
    {
        if (FAvisos) {
            Progress_SetText(FAvisos->LabPorcentaje1, texto);
            Progress_SetPosition(FAvisos->Porcentaje1, 0);
            FAvisos->Procesa();
        }
    }
    void Uno()
    {
        ++FHechos;
        // The screen is refreshed once every 256 records, since doing it for each would slow the
        // walk. With 1000 records the bar moves to 25, 51 and 76. The 64-bit product keeps large
        // counts times 100 from overflowing.
        if (FAvisos && (FHechos & 255) == 0) {
            Progress_SetPosition(FAvisos->Porcentaje1, int(qint64(FHechos) * 100 / FTotal));
            FAvisos->Procesa();
        }
    }
    // Runs also when the step ends by an exception, so a full bar does not prove that the step
    // succeeded.
    ~TPaso()
    {
        if (FAvisos)
            Progress_SetPosition(FAvisos->Porcentaje1, 100);
    }

private:
    TUtilidad_Chequeo_Avisos* FAvisos;
    int FTotal;
    int FHechos = 0;
};

// Every record of the table in index order.
template <class F>
void recorre(TApolloTable2* t, TPaso& paso, F cada)
{
    // The callback must leave the cursor where it is, because Next goes on from the current
    // record. That is why callers note record numbers and delete or edit after the walk. A
    // callback that returns early still counts as one record of progress.
    for (t->First(); !t->Eof(); t->Next()) {
        cada();
        paso.Uno();
    }
}

// The lines of journal J whose document is missing, deleted; each told.
void borra(TApolloTable2* t, TDatosDiario J, const std::vector<int>& registros, QStringList& Hecho)
{
    static const char* const kDe[] = {"del presupuesto", "del pedido", "del albarán", "de la factura"};
    for (int r : registros) {
        t->Go(r);
        // A record that is gone by now needs no work and is not reported.
        if (t->Eof() || t->Deleted())
            continue;
        // The text is built before the deletion, while the line's own fields can still be read
        // from the current record.
        Hecho << QStringLiteral("Linea %1 %2 %3 borrada: ese documento no existe")
                     .arg(campo(t, "LINEA")->AsInteger())
                     .arg(QString::fromUtf8(kDe[int(J) - int(dd_Presupuestos)]), numeroDe(J, t));
        t->Delete();
    }
}

template <class F>
void modifica(TApolloTable2* t, int registro, F cambia)
{
    // Going by record number does not depend on the index order. Unlike in borra, a record not
    // found is an error here, because a computed change would be lost without notice.
    t->Go(registro);
    General::AbortMsgIf(t->Eof(), QStringLiteral("No se encuentra el registro ") + QString::number(registro) +
                                      QStringLiteral(" de ") + t->TableName());
    t->Edit();
    try {
        cambia();
        t->Post();
    } catch (...) {
        // A failure in the change or in the Post can leave the table in edit mode; it is cancelled
        // first so that the record is not left half edited. The exception then goes on to the
        // caller, whose undo scope ends without its Commit.
        if (t->State() != db::dsBrowse)
            t->Cancel();
        throw;
    }
}

bool distinto(double a, double b)
{
    // Sums of fractions rarely match the stored figure to the last bit: ten times 0.1 adds up to
    // 0.9999999999999999. The tolerance keeps such a difference from 1 from being written and told
    // as a repair.
    return std::fabs(a - b) > 1e-9;
}

// A header of quotes, orders or delivery notes.
struct TCabecera {
    // The record number, kept to reach the header again once the walk has moved on.
    int Registro = 0;
    // Stays unknown for invoices, whose state is not read.
    TDatosDocumentoEstado Estado = dedUnknow;
    bool Corto = false;   // one of its lines has less passed on than its quantity
};
using TCabeceras = QHash<QString, TCabecera>;

// A line of quotes or orders that later lines pass quantities to.
struct TLinea {
    int Registro = 0;
    double Cantidad = 0;
    double Servido = 0;   // CANTIDADSE as stored
    // Starts at 0 and grows by the quantity of each later line that names this one as its source.
    double Nuevo = 0;     // as recomputed
    // Key of the document the line belongs to, used to mark that header as short.
    QString Cabecera;
};
using TLineas = QHash<QString, TLinea>;

// Step "cabeceras": the headers of journal J by key.
TCabeceras leeCabeceras(TApolloTable2* cab, TDatosDiario J, TPaso& paso)
{
    TCabeceras r;
    r.reserve(cab->RecCount());
    db::TField* numero = campo(cab, "NUMERO");
    // Quotes alone have versions, and the state is read for every journal but invoices, the end of
    // the chain. A null field pointer stands for "not in this journal" in the loop below.
    db::TField* version = J == dd_Presupuestos ? campo(cab, "VERSION") : nullptr;
    db::TField* estado = J == dd_Facturas ? nullptr : campo(cab, "ESTADO");
    recorre(cab, paso, [&] {
        TCabecera c;
        c.Registro = cab->RecNo();
        if (estado)
            c.Estado = DatosDocumentoEstado_DeInteger(estado->AsInteger());
        // The key comes from the shared key function, so that headers, lines and source references
        // all meet on the same text. If two headers gave the same key, the later one in index
        // order would replace the earlier.
        r.insert(Global::Diario_ClaveCabecera(numero->AsString(), version ? version->AsInteger() : 0, J), c);
    });
    return r;
}

// Step "lineas": the lines of journal J whose document is missing are
// deleted; for each other line, Cada(header key).  Lineas (quotes, orders)
// gets every kept line with its quantity passed on reset to 0.
template <class F>
void leeLineas(TApolloTable2* lin, TDatosDiario J, const TCabeceras& cabeceras, TLineas* lineas, TPaso& paso,
               QStringList& Hecho, F cada)
{
    db::TField* numero = campo(lin, "NUMERO");
    db::TField* version = J == dd_Presupuestos ? campo(lin, "VERSION") : nullptr;
    db::TField* linea = campo(lin, "LINEA");
    // Lineas is null for delivery notes and invoices: no later line's quantity is added up against
    // theirs, so their quantity fields are not looked up.
    db::TField* cantidad = lineas ? campo(lin, "CANTIDAD") : nullptr;
    db::TField* servido = lineas ? campo(lin, "CANTIDADSE") : nullptr;
    // Lines without a document are collected here and deleted after the walk, since a deletion
    // would disturb the cursor in the middle of it.
    std::vector<int> huerfanas;
    if (lineas)
        lineas->reserve(lin->RecCount());
    recorre(lin, paso, [&] {
        const QString n = numero->AsString();
        const int v = version ? version->AsInteger() : 0;
        const QString clave = Global::Diario_ClaveCabecera(n, v, J);
        if (!cabeceras.contains(clave)) {
            huerfanas.push_back(lin->RecNo());
            // Leaves before Cada, so an orphan adds nothing to its source. If a quote line of 10
            // went into orders as 4 and 6 and the order with the 6 has no header, the quote line
            // ends with 4 passed on and counts as short.
            return;
        }
        if (lineas) {
            TLinea l;
            l.Registro = lin->RecNo();
            l.Cantidad = cantidad->AsFloat();
            l.Servido = servido->AsFloat();
            l.Cabecera = clave;
            lineas->insert(Global::Diario_ClaveLinea(n, v, linea->AsInteger(), J), l);
        }
        // Called with the cursor still on the line, so the callback may read further fields of the
        // same record.
        cada();
    });
    borra(lin, J, huerfanas, Hecho);
}

// The recomputed quantities passed on written where they changed (each
// told), and each header marked short when one of its lines is.
void escribeServidos(TApolloTable2* lin, TDatosDiario J, TLineas& lineas, TCabeceras& cabeceras,
                     QStringList& Hecho)
{
    // The pointers lead into the hash itself and stay valid because nothing is added to or removed
    // from it until this function ends.
    std::vector<const TLinea*> cambiadas;
    for (const TLinea& l : std::as_const(lineas)) {
        // Judged on the recomputed quantity, not the stored one. A line with more passed on than
        // its quantity is not short. The header is sure to exist in the hash, since leeLineas kept
        // only lines whose key it found there.
        if (General::Float_Less(l.Nuevo, l.Cantidad))
            cabeceras[l.Cabecera].Corto = true;
        if (distinto(l.Nuevo, l.Servido))
            cambiadas.push_back(&l);
    }
    // A hash has no useful order; sorting by record number makes the writes and the report come
    // out in the same order on each run.
    std::sort(cambiadas.begin(), cambiadas.end(),
              [](const TLinea* a, const TLinea* b) { return a->Registro < b->Registro; });
    db::TField* servido = campo(lin, "CANTIDADSE");
    for (const TLinea* l : cambiadas)
        modifica(lin, l->Registro, [&] {
            Hecho << QStringLiteral("%1, linea %2: cantidad servida %3 corregida a %4")
                         .arg(documento(J, lin))
                         .arg(campo(lin, "LINEA")->AsInteger())
                         .arg(importeTexto(l->Servido), importeTexto(l->Nuevo));
            // The caller's loop variable still holds the old figure for the message, so writing
            // the field here loses nothing.
            servido->SetAsFloat(l->Nuevo);
        });
}

// Headers in pending or served state: served unless Servida says not; each
// change told.
template <class F>
void escribeEstados(TApolloTable2* cab, TDatosDiario J, const TCabeceras& cabeceras, TPaso& paso,
                    QStringList& Hecho, F servida)
{
    // Pairs of record number and new state. They sort by record number first, which gives writes
    // and report a steady order.
    std::vector<std::pair<int, TDatosDocumentoEstado>> cambios;
    for (auto c = cabeceras.cbegin(); c != cabeceras.cend(); ++c) {
        // Servida answers from the chain alone; EstadoEncadenado combines that with the present
        // state and decides the new one. Only headers whose state really changes are written.
        const TDatosDocumentoEstado nuevo = DiarioPresupuestos::EstadoEncadenado(c->Estado, servida(c.key(), *c));
        if (nuevo != c->Estado)
            cambios.emplace_back(c->Registro, nuevo);
        paso.Uno();
    }
    std::sort(cambios.begin(), cambios.end());
    db::TField* estado = campo(cab, "ESTADO");
    for (const auto& cambio : cambios)
        modifica(cab, cambio.first, [&] {
            // The message must come before the field is set, because it reads the old state from
            // the record.
            Hecho << QStringLiteral("%1: estado %2 corregido a %3")
                         .arg(documento(J, cab),
                              estadoTexto(DatosDocumentoEstado_DeInteger(estado->AsInteger())),
                              estadoTexto(cambio.second));
            estado->SetAsInteger(int(cambio.second));
        });
}

QString clave(db::TField* numero)
{
    // The source number as stored, untrimmed. Callers test it for blank first: a line with a blank
    // one was not made from another document.
    return numero->AsString();
}

} // namespace

std::span<const TUtilidad_Chequeo_Tabla> Tablas()
{
    return kTablas;
}

QString Grupo_Texto(int Indice)
{
    static const char* const k[kGrupos] = {"Presupuestos", "Pedidos", "Albaranes", "Facturas"};
    // Any index outside the four groups gives an empty text instead of reading past the array. The
    // same numbers 0 to 3 go to Avisos->Grupo.
    return Indice >= 0 && Indice < kGrupos ? QString::fromUtf8(k[Indice]) : QString();
}

QString Operacion_Titulo(TUtilidad_Chequeo_Operacion Op)
{
    switch (Op) {
    case uco_Comprimir: return QStringLiteral("Comprimir ficheros");
    case uco_Chequeo: return QStringLiteral("Chequeo interno");
    case uco_Indexar: return QStringLiteral("Indexar ficheros");
    case uco_IndexarEliminados: return QStringLiteral("Indexar ficheros con indices eliminados");
    default: return QString();
    }
}

QString Operacion_Encabezado(TUtilidad_Chequeo_Operacion Op)
{
    switch (Op) {
    case uco_Comprimir: return QStringLiteral("Compresión de tablas");
    case uco_Chequeo:
    case uco_Indexar:
    case uco_IndexarEliminados: return QStringLiteral("Regeneración de índices");
    default: return QString();
    }
}

QList<int> Operacion_Permisos(TUtilidad_Chequeo_Operacion Op)
{
    // Packing asks for one permission more than the check and the plain indexing. The default, an
    // empty list, also covers uco_IndexarEliminados.
    switch (Op) {
    case uco_Comprimir: return {207, 208};
    case uco_Chequeo:
    case uco_Indexar: return {207};
    default: return {};
    }
}

void ProcesaTablas(TData& Data, TUtilidad_Chequeo_Operacion Op, TUtilidad_Chequeo_Avisos* Avisos)
{
    // The range test counts on uco_Comprimir being the first operation of the enum and
    // uco_IndexarEliminados the last.
    General::AbortIf(Op < uco_Comprimir || Op > uco_IndexarEliminados);
    for (int i = 0; i < int(kTablas.size()); ++i) {
        const TUtilidad_Chequeo_Tabla& d = kTablas[size_t(i)];
        if (Avisos) {
            Avisos->Tabla(i, TUtilidad_Chequeo_Avisos::um_EnCurso);
            Avisos->Procesa();
        }
        TApolloTable2* t = tabla(Data, d.Componente);
        // Indexing for deleted indexes takes only the tables whose index file is missing; the
        // other operations take every table that may be maintained.
        if (d.Mantenible &&
            (Op != uco_IndexarEliminados || !QFile::exists(GeneralApollo::Apollo_NombreFicheroNSX(t)))) {
            if (Op == uco_Comprimir) {
                // The pack keeps the tags the index file holds: one missing,
                // unusable or not the table's is built first from the
                // declared ones.
                using GeneralApollo::TIndiceRevisado;
                const TIndiceRevisado r = GeneralApollo::Apollo_RevisaIndice(t);
                // An index in state irSinCerrar is good enough to pack with; any other state but
                // irBueno leads to a rebuild first. The reason is logged when there is one.
                if (r.Estado != TIndiceRevisado::irBueno && r.Estado != TIndiceRevisado::irSinCerrar) {
                    if (!r.Motivo.isEmpty())
                        ProgramLog::write(QStringLiteral("Índice regenerado antes de comprimir la tabla: ") +
                                          r.Motivo);
                    t->Indexa(nullptr, nullptr, nullptr, nullptr);
                }
                t->Comprime(Avisos ? Avisos->Porcentaje1 : nullptr, Avisos ? Avisos->LabPorcentaje1 : nullptr);
            } else if (Avisos) {
                // Reached by the internal check and both kinds of indexing alike; the check
                // differs only in what Procesa does afterwards.
                t->Indexa(Avisos->Porcentaje1, Avisos->Porcentaje2, Avisos->LabPorcentaje1, Avisos->LabPorcentaje2);
            } else {
                t->Indexa(nullptr, nullptr, nullptr, nullptr);
            }
        }
        // Tables that were passed over are marked too, so the list on the screen always ends
        // complete.
        if (Avisos)
            Avisos->Tabla(i, TUtilidad_Chequeo_Avisos::um_Hecha);
    }
}

QStringList RecalculaRelaciones(TData& Data, TUtilidad_Chequeo_Avisos* Avisos)
{
    QStringList hecho;
    const auto grupo = [&](int g, TUtilidad_Chequeo_Avisos::TMarca m) {
        if (Avisos)
            Avisos->Grupo(g, m);
    };
    // All eight tables stay open for the whole run, because each journal's lines lead to writes in
    // the journal before it.
    TAbierta preCab(&Data.Presupue), preLin(&Data.Presupu1);
    TAbierta pedCab(&Data.Pedidos), pedLin(&Data.Pedidos1);
    TAbierta albCab(&Data.Albarane), albLin(&Data.Albaran1);
    TAbierta facCab(&Data.Facturas), facLin(&Data.Factura1);

    // Every write of the ten steps, or none.
    GeneralTable::TUndoScope cambios;

    grupo(0, TUtilidad_Chequeo_Avisos::um_EnCurso);
    TCabeceras presupuestos;
    {
        TPaso paso(Avisos, QStringLiteral("1/10 - Procesando presupuestos (cabeceras)"), preCab->RecCount());
        presupuestos = leeCabeceras(preCab.get(), dd_Presupuestos, paso);
    }
    // Filled in step 2 with nothing passed on, added to in step 4 while the order lines are read,
    // and written right after.
    TLineas lineasPre;
    {
        TPaso paso(Avisos, QStringLiteral("2/10 - Procesando presupuestos (lineas)"), preLin->RecCount());
        leeLineas(preLin.get(), dd_Presupuestos, presupuestos, &lineasPre, paso, hecho, [] {});
    }
    grupo(0, TUtilidad_Chequeo_Avisos::um_Hecha);

    grupo(1, TUtilidad_Chequeo_Avisos::um_EnCurso);
    TCabeceras pedidos;
    {
        TPaso paso(Avisos, QStringLiteral("3/10 - Procesando pedidos (cabeceras)"), pedCab->RecCount());
        pedidos = leeCabeceras(pedCab.get(), dd_Pedidos, paso);
    }
    TLineas lineasPed;
    {
        TPaso paso(Avisos, QStringLiteral("4/10 - Procesando pedidos (lineas)"), pedLin->RecCount());
        db::TField* de = campo(pedLin.get(), "VIENEDENUM");
        db::TField* deVer = campo(pedLin.get(), "VIENEDEVER");
        db::TField* deLin = campo(pedLin.get(), "VIENEDELIN");
        db::TField* cantidad = campo(pedLin.get(), "CANTIDAD");
        // Each kept order line adds its quantity to the quote line it names. A quote line of 10
        // taken by order lines of 4 and 3 gets 7; if 10 was stored, it is corrected to 7 and its
        // quote is marked short.
        leeLineas(pedLin.get(), dd_Pedidos, pedidos, &lineasPed, paso, hecho, [&] {
            const QString n = clave(de);
            if (General::Str_IsBlank(n))
                return;
            auto l = lineasPre.find(Global::Diario_ClaveLinea(n, deVer->AsInteger(), deLin->AsInteger(),
                                                              dd_Presupuestos));
            // A source line that no longer exists is passed over: the order line stays, but its
            // quantity counts nowhere.
            if (l != lineasPre.end())
                l->Nuevo += cantidad->AsFloat();
        });
        // Must wait until all order lines are added up, and must come before step 5, which relies
        // on the short marks set here.
        escribeServidos(preLin.get(), dd_Presupuestos, lineasPre, presupuestos, hecho);
    }
    {
        TPaso paso(Avisos, QStringLiteral("5/10 - Procesando pedidos (presupuestos origen)"), presupuestos.size());
        // A quote counts as served when none of its lines is short.
        escribeEstados(preCab.get(), dd_Presupuestos, presupuestos, paso, hecho,
                       [](const QString&, const TCabecera& c) { return !c.Corto; });
    }
    grupo(1, TUtilidad_Chequeo_Avisos::um_Hecha);

    grupo(2, TUtilidad_Chequeo_Avisos::um_EnCurso);
    TCabeceras albaranes;
    {
        TPaso paso(Avisos, QStringLiteral("6/10 - Procesando albaranes (cabeceras)"), albCab->RecCount());
        albaranes = leeCabeceras(albCab.get(), dd_Albaranes, paso);
    }
    {
        TPaso paso(Avisos, QStringLiteral("7/10 - Procesando albaranes (lineas)"), albLin->RecCount());
        db::TField* de = campo(albLin.get(), "VIENEDENUM");
        db::TField* deLin = campo(albLin.get(), "VIENEDELIN");
        db::TField* cantidad = campo(albLin.get(), "CANTIDAD");
        leeLineas(albLin.get(), dd_Albaranes, albaranes, nullptr, paso, hecho, [&] {
            const QString n = clave(de);
            if (General::Str_IsBlank(n))
                return;
            // Orders have no version, so the key takes 0, the same value leeLineas used when it
            // stored the order lines.
            auto l = lineasPed.find(Global::Diario_ClaveLinea(n, 0, deLin->AsInteger(), dd_Pedidos));
            if (l != lineasPed.end())
                l->Nuevo += cantidad->AsFloat();
        });
        // The order lines themselves were collected in step 4; orphans deleted there are not in
        // the hash and cannot be written here.
        escribeServidos(pedLin.get(), dd_Pedidos, lineasPed, pedidos, hecho);
    }
    {
        TPaso paso(Avisos, QStringLiteral("8/10 - Procesando albaranes (pedidos origen)"), pedidos.size());
        escribeEstados(pedCab.get(), dd_Pedidos, pedidos, paso, hecho,
                       [](const QString&, const TCabecera& c) { return !c.Corto; });
    }
    grupo(2, TUtilidad_Chequeo_Avisos::um_Hecha);

    grupo(3, TUtilidad_Chequeo_Avisos::um_EnCurso);
    // Delivery notes are judged differently from quotes and orders: one invoice line naming the
    // note is enough to make it served, whatever the quantities.
    QSet<QString> facturados;
    {
        TPaso paso(Avisos, QStringLiteral("9/10 - Procesando facturas (lineas)"),
                   facCab->RecCount() + facLin->RecCount());
        const TCabeceras facturas = leeCabeceras(facCab.get(), dd_Facturas, paso);
        db::TField* de = campo(facLin.get(), "VIENEDENUM");
        leeLineas(facLin.get(), dd_Facturas, facturas, nullptr, paso, hecho, [&] {
            const QString n = clave(de);
            // Built as a delivery note key, because step 10 looks it up with the keys of the
            // albaranes hash.
            if (!General::Str_IsBlank(n))
                facturados.insert(Global::Diario_ClaveCabecera(n, 0, dd_Albaranes));
        });
    }
    {
        TPaso paso(Avisos, QStringLiteral("10/10 - Procesando facturas (albaranes origen)"), albaranes.size());
        escribeEstados(albCab.get(), dd_Albaranes, albaranes, paso, hecho,
                       [&](const QString& k, const TCabecera&) { return facturados.contains(k); });
    }
    // The writes become final only here; an exception in any step before it skips this line. The
    // last group is marked as done afterwards, not before.
    cambios.Commit();
    grupo(3, TUtilidad_Chequeo_Avisos::um_Hecha);
    return hecho;
}

QStringList DocumentosDescuadrados(TData& Data, TUtilidad_Chequeo_Avisos* Avisos)
{
    // What the lines of one document add up to, before and after discount, and how many there are,
    // which sets the tolerance.
    struct TSuma {
        double Importe = 0, ConDto = 0;
        int Lineas = 0;
    };
    const struct {
        TDatosDiario Diario;
        TApolloTable2* Cab;
        TApolloTable2* Lin;
        const char* Palabra;
    } diarios[] = {
        {dd_Presupuestos, &Data.Presupue, &Data.Presupu1, "Presupuesto"},
        {dd_Pedidos, &Data.Pedidos, &Data.Pedidos1, "Pedido"},
        {dd_Albaranes, &Data.Albarane, &Data.Albaran1, "Albarán"},
    };
    const auto n = [](TApolloTable2* t, const char* c) { return campo(t, c)->AsFloat(); };
    QStringList r;
    for (const auto& d : diarios) {
        // Opened anew for each journal and closed before the next one starts. Nothing is written
        // in this function.
        TAbierta cab(d.Cab), lin(d.Lin);
        const bool conVersion = d.Diario == dd_Presupuestos;
        QHash<QString, TSuma> sumas;
        {
            TPaso paso(Avisos, QStringLiteral("Comprobando los importes: ") + QString::fromUtf8(d.Palabra),
                       lin->RecCount() + cab->RecCount());
            db::TField* numero = campo(lin.get(), "NUMERO");
            db::TField* version = conVersion ? campo(lin.get(), "VERSION") : nullptr;
            recorre(lin.get(), paso, [&] {
                // The first line of a document creates its entry with zeros; the rest add to it.
                TSuma& s = sumas[Global::Diario_ClaveCabecera(numero->AsString(), version ? version->AsInteger() : 0,
                                                              d.Diario)];
                s.Importe += n(lin.get(), "TOTIMP");
                s.ConDto += n(lin.get(), "TOTIMPCDTO");
                ++s.Lineas;
            });
            db::TField* cabNumero = campo(cab.get(), "NUMERO");
            db::TField* cabVersion = conVersion ? campo(cab.get(), "VERSION") : nullptr;
            db::TField* okCalc = campo(cab.get(), "OKCALC");
            recorre(cab.get(), paso, [&] {
                // Headers whose OKCALC is false are left out of the comparison.
                if (!okCalc->AsBoolean())
                    return;
                const int v = cabVersion ? cabVersion->AsInteger() : 0;
                // A header without lines gets zeros, so its totals are expected to hold just its
                // own visible trim and offers.
                const TSuma s = sumas.value(Global::Diario_ClaveCabecera(cabNumero->AsString(), v, d.Diario));
                // The header keeps its visible trim and offers besides its lines'.
                const double propios = n(cab.get(), "TOTIMPDPV") + n(cab.get(), "TOTIMPOFV");
                const double dtoPropios = n(cab.get(), "TOTDTOODPV") + n(cab.get(), "TOTDTOVDPV") +
                                          n(cab.get(), "TOTDTOOOFV") + n(cab.get(), "TOTDTOVOFV");
                // With lines adding up to 100 and 90 after discount, own amounts of 20 and own
                // discounts of 2, the header should show 120 and 108.
                const double importe = s.Importe + propios, conDto = s.ConDto + propios - dtoPropios;
                // Each stored figure keeps 3 decimals; the header's amount
                // after discount is in cents, and a sum of documents passed on
                // keeps 2.
                const double margen = 0.005 + 0.0005 * (s.Lineas + 4);
                const double cabImporte = n(cab.get(), "TOTIMP"), cabConDto = n(cab.get(), "TOTIMPCDTO");
                const bool malImporte = std::fabs(cabImporte - importe) > margen;
                if (!malImporte && std::fabs(cabConDto - conDto) <= margen + 0.005)
                    return;
                // One pair of figures is told per document: the amounts before discount when those
                // disagree, otherwise the ones after discount.
                r << QStringLiteral("%1 %2: sus lineas suman %3 y su cabecera %4")
                         .arg(QString::fromUtf8(d.Palabra), Global::Diario_NumeroYVersion(cabNumero->AsString().trimmed(), v),
                              importeTexto(malImporte ? importe : conDto),
                              importeTexto(malImporte ? cabImporte : cabConDto));
            });
        }
    }
    return r;
}

void Procesa(TData& Data, TUtilidad_Chequeo_Operacion Op, TUtilidad_Chequeo_Avisos* Avisos)
{
    // Comes first because the steps after it walk the tables on index NUM, which this run has just
    // rebuilt.
    ProcesaTablas(Data, Op, Avisos);
    if (Op != uco_Chequeo)
        return;
    if (Avisos) {
        // The steps that follow move only the first bar, so the second is emptied of what the
        // indexing left on it.
        Progress_SetText(Avisos->LabPorcentaje2, QString());
        Progress_SetPosition(Avisos->Porcentaje2, 0);
    }
    const QStringList reparado = RecalculaRelaciones(Data, Avisos);
    if (!reparado.isEmpty()) {
        // Repairs are logged even when there is no Avisos to show them, since they have changed
        // stored data.
        ProgramLog::write(kReparadoTitulo);
        for (const QString& r : reparado)
            ProgramLog::write(r);
        if (Avisos)
            Avisos->Reparado(reparado);
    }
    // Checked after the repairs, on the lines that remain. Documents that do not add up are told
    // to Avisos and left as they are.
    const QStringList descuadrados = DocumentosDescuadrados(Data, Avisos);
    if (Avisos && !descuadrados.isEmpty())
        Avisos->Descuadres(descuadrados);
}

} // namespace talvex::Utilidad_Chequeo
