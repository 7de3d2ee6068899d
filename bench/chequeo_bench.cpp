// The maintenance routines on a folder of 10,000 journal documents with
// 100,000 lines (4,000 quotes, 3,000 orders, 2,000 delivery notes and 1,000
// invoices of ten lines each; every order, delivery and invoice line names a
// line or document of the previous journal).
// The rebuild of the relations between documents, from quantities passed on
// and states all wrong (every line and header rewritten) and again on the
// repaired folder.  Goal: under 10 s.
// Packing, then reindexing, the 38 tables of that folder.  Goal: both
// together under 30 s.
#include "BenchGoals.h"
#include "documents/Utilidad_Chequeo.h"
#include "foundation/enums/Enums_Documents.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Files.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/PrimerInicio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace talvex;
using namespace talvex::Datos;

constexpr int kPorDocumento = 10;
constexpr int kPresupuestos = 4000, kPedidos = 3000, kAlbaranes = 2000, kFacturas = 1000;

class Respuesta : public TPrimerInicio_Preguntas {
public:
    bool PideClaveSuperusuario(QString& clave) override
    {
        clave = QStringLiteral("Cl4ve-Super");
        return true;
    }
};

QString numero(char serie, int i)
{
    return QStringLiteral("%1%2").arg(QLatin1Char(serie)).arg(i, 6, 10, QLatin1Char('0'));
}

void exclusiva(GeneralApollo::TApolloTable2& t)
{
    t.CierraSiempre();
    t.SetCommitLevel(db::clNone);
    t.SetTurboRead(true);
    t.SetExclusive(true);
    t.SetUsar2(false);
}

// Documents of one journal; De(i, l) names the source of line l of document i.
template <class F>
void escribe(GeneralApollo::TApolloTable2& cab, GeneralApollo::TApolloTable2& lin, char serie, int documentos,
             bool conEstado, F de)
{
    cab.Abre();
    lin.Abre();
    db::TField* cNumero = cab.FieldByName(QStringLiteral("NUMERO"));
    db::TField* cEstado = conEstado ? cab.FieldByName(QStringLiteral("ESTADO")) : nullptr;
    db::TField* lNumero = lin.FieldByName(QStringLiteral("NUMERO"));
    db::TField* lLinea = lin.FieldByName(QStringLiteral("LINEA"));
    db::TField* lCantidad = lin.FieldByName(QStringLiteral("CANTIDAD"));
    for (int i = 0; i < documentos; ++i) {
        cab.Append();
        cNumero->SetAsString(numero(serie, i));
        if (cEstado)
            cEstado->SetAsInteger(dedServido);
        cab.Post();
        for (int l = 1; l <= kPorDocumento; ++l) {
            lin.Append();
            lNumero->SetAsString(numero(serie, i));
            lLinea->SetAsInteger(l);
            lCantidad->SetAsFloat(1 + (i + l) % 5);
            de(lin, i, l);
            lin.Post();
        }
    }
    cab.Cierra();
    lin.Cierra();
}

struct Carpeta {
    Carpeta()
    {
        d = std::make_unique<TData>(dir.path());
        Respuesta r;
        PrimerInicio::Inicializa(*d, r);
        d->CierraTodas();
        for (GeneralApollo::TApolloTable2* t : d->Tablas())
            exclusiva(*t);
        const auto pon = [](GeneralApollo::TApolloTable2& t, const char* campo, const QVariant& v) {
            t.FieldByName(QLatin1String(campo))->SetAsVariant(v);
        };
        escribe(d->Presupue, d->Presupu1, 'P', kPresupuestos, true, [](auto&, int, int) {});
        escribe(d->Pedidos, d->Pedidos1, 'A', kPedidos, true, [&](GeneralApollo::TApolloTable2& t, int i, int l) {
            pon(t, "VIENEDENUM", numero('P', i));
            pon(t, "VIENEDELIN", l);
        });
        escribe(d->Albarane, d->Albaran1, 'D', kAlbaranes, true, [&](GeneralApollo::TApolloTable2& t, int i, int l) {
            pon(t, "VIENEDENUM", numero('A', i));
            pon(t, "VIENEDELIN", l);
        });
        escribe(d->Facturas, d->Factura1, 'F', kFacturas, false,
                [&](GeneralApollo::TApolloTable2& t, int i, int) { pon(t, "VIENEDENUM", numero('D', i)); });
    }
    QTemporaryDir dir;
    std::unique_ptr<TData> d;
};

// What the work reported: the tables done and the groups of the rebuild done.
class Cuenta : public TUtilidad_Chequeo_Avisos {
public:
    void Tabla(int, TMarca Marca) override { Tablas += Marca == um_Hecha; }
    void Grupo(int, TMarca Marca) override { Grupos += Marca == um_Hecha; }
    int Tablas = 0, Grupos = 0;
};

// What the journals' tables of the folder hold, read with a table of their
// own (closed, as the routines leave them): their records, the keys of their
// NUM tag walked in its order, the headers of orders, delivery notes and
// quotes whose state is no longer "served" and the lines whose quantity is
// all passed on (the rebuild's doing on a folder where every header was
// served and no quantity was passed on).
struct Diarios {
    int Registros = 0, Claves = 0, Pendientes = 0, Servidas = 0;
};
Diarios cuentaDiarios(const QString& carpeta)
{
    Diarios r;
    for (const char* nombre : {"PRESUPUE", "PRESUPU1", "PEDIDOS", "PEDIDOS1", "ALBARANE", "ALBARAN1", "FACTURAS",
                               "FACTURA1"}) {
        auto t = GeneralTable::Tabla_Abre(carpeta, QLatin1String(nombre), QString(), QString(), false, true, false,
                                          QStringList());
        db::TField* estado = t->FindField(QStringLiteral("ESTADO"));
        db::TField* cantidad = t->FindField(QStringLiteral("CANTIDAD"));
        db::TField* servido = t->FindField(QStringLiteral("CANTIDADSE"));
        const bool cabecera = !t->FindField(QStringLiteral("LINEA"));
        for (t->First(); !t->Eof(); t->Next()) {
            ++r.Registros;
            r.Pendientes += cabecera && estado && estado->AsInteger() != dedServido;
            r.Servidas += cantidad && servido && servido->AsFloat() > 0 && servido->AsFloat() == cantidad->AsFloat();
        }
        t->SetIndexName(QStringLiteral("NUM"));
        if (t->IndexOrd() > 0)   // else no keys: the tag is missing
            for (t->First(); !t->Eof(); t->Next())
                ++r.Claves;
        t->Close();
    }
    return r;
}

// The figures the setup implies: every document a header and its lines; the
// rebuild leaves pending the quotes no order came from, the orders no
// delivery note came from and the delivery notes not invoiced, and passes on
// in full every line of the quotes and orders a later document names.
constexpr int kRegistros = (kPresupuestos + kPedidos + kAlbaranes + kFacturas) * (1 + kPorDocumento);
// The journal records the goals name, fixed apart from the folder's sizes
// above: 10,000 documents and their 100,000 lines.
constexpr int kRegistrosNombrados = 10000 + 100000;
constexpr int kPendientes = (kPresupuestos - kPedidos) + (kPedidos - kAlbaranes) + (kAlbaranes - kFacturas);
constexpr int kServidas = (kPedidos + kAlbaranes) * kPorDocumento;

// The bytes of the journals' files of a folder with the suffix (DBF, NSX).
double bytesDiarios(const QString& carpeta, const char* sufijo)
{
    double n = 0;
    for (const char* nombre : {"PRESUPUE", "PRESUPU1", "PEDIDOS", "PEDIDOS1", "ALBARANE", "ALBARAN1", "FACTURAS",
                               "FACTURA1"})
        n += double(QFileInfo(QDir(carpeta).filePath(QLatin1String(nombre) + QLatin1Char('.') + QLatin1String(sufijo))).size());
    return n;
}

// The folder the other benchmarks share, its relations rebuilt once.
Carpeta& carpeta()
{
    static Carpeta c;
    static const bool reparada = [] {
        Utilidad_Chequeo::RecalculaRelaciones(*c.d, nullptr);
        return true;
    }();
    (void)reparada;
    return c;
}

// A folder of its own every run: the first rebuild repairs it.
void BM_RecalculaRelaciones_TodoMal(benchmark::State& state)
{
    Carpeta c;
    Cuenta cuenta;
    for (auto _ : state)
        Utilidad_Chequeo::RecalculaRelaciones(*c.d, &cuenta);
    const Diarios d = cuentaDiarios(c.dir.path());
    state.counters["grupos"] = cuenta.Grupos;
    state.counters["registros"] = d.Registros;
    state.counters["pendientes"] = d.Pendientes;
    state.counters["servidas"] = d.Servidas;
}
BENCHMARK(BM_RecalculaRelaciones_TodoMal)->Unit(benchmark::kSecond)->Iterations(1);
TALVEX_GOAL_S("BM_RecalculaRelaciones_TodoMal", "<", 10, "rebuild, everything wrong");
TALVEX_WORK_IS("BM_RecalculaRelaciones_TodoMal", "grupos", Utilidad_Chequeo::kGrupos,
               "journal groups rebuilt, the four journals");
TALVEX_WORK_IS("BM_RecalculaRelaciones_TodoMal", "registros", kRegistrosNombrados, "journal records after the rebuild, those written");
TALVEX_WORK_IS("BM_RecalculaRelaciones_TodoMal", "pendientes", kPendientes,
               "headers set back to pending from served, those no later document names");
TALVEX_WORK_IS("BM_RecalculaRelaciones_TodoMal", "servidas", kServidas,
               "lines passed on in full, those a later document names");

// Two things put wrong in the repaired folder, as a folder in use gets
// them: the first quote line's quantity passed on taken back (an order names
// it) and the last quote, which no order names, marked served. The rebuild
// puts both right again; one that found the folder right and skipped its
// work leaves them.
void estropea(const QString& carpeta)
{
    auto lineas = GeneralTable::Tabla_Abre(carpeta, QStringLiteral("PRESUPU1"), QString(), QString(), true, false,
                                           false, QStringList());
    lineas->Go(1);
    lineas->Edit();
    lineas->FieldByName(QStringLiteral("CANTIDADSE"))->SetAsFloat(0);
    lineas->Post();
    lineas->Close();
    auto cabeceras = GeneralTable::Tabla_Abre(carpeta, QStringLiteral("PRESUPUE"), QString(), QString(), true, false,
                                              false, QStringList());
    cabeceras->Go(kPresupuestos);
    cabeceras->Edit();
    cabeceras->FieldByName(QStringLiteral("ESTADO"))->SetAsInteger(dedServido);
    cabeceras->Post();
    cabeceras->Close();
}

void BM_RecalculaRelaciones_Reparada(benchmark::State& state)
{
    Carpeta& c = carpeta();
    Cuenta cuenta;
    for (auto _ : state) {
        state.PauseTiming();
        estropea(c.dir.path());
        state.ResumeTiming();
        Utilidad_Chequeo::RecalculaRelaciones(*c.d, &cuenta);
    }
    const Diarios d = cuentaDiarios(c.dir.path());
    state.counters["grupos"] = cuenta.Grupos;
    state.counters["registros"] = d.Registros;
    state.counters["pendientes"] = d.Pendientes;
    state.counters["servidas"] = d.Servidas;
}
BENCHMARK(BM_RecalculaRelaciones_Reparada)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);
TALVEX_GOAL_S("BM_RecalculaRelaciones_Reparada", "<", 10, "rebuild, folder already right");
TALVEX_WORK_IS("BM_RecalculaRelaciones_Reparada", "grupos", Utilidad_Chequeo::kGrupos,
               "journal groups rebuilt, the four journals");
TALVEX_WORK_IS("BM_RecalculaRelaciones_Reparada", "registros", kRegistrosNombrados, "journal records read, those written");
TALVEX_WORK_IS("BM_RecalculaRelaciones_Reparada", "pendientes", kPendientes,
               "headers pending, as repaired (the one put wrong before each pass among them)");
TALVEX_WORK_IS("BM_RecalculaRelaciones_Reparada", "servidas", kServidas,
               "lines passed on in full, as repaired (the one put wrong before each pass among them)");

// Tables done (of both operations), and the journals' records and the keys
// of their NUM tag after them. Where the operations reindex, the journals'
// index files are taken away before each pass (outside the timing): the
// keys walked after it are those it built.
void procesa(benchmark::State& state, std::initializer_list<TUtilidad_Chequeo_Operacion> operaciones)
{
    Carpeta& c = carpeta();
    Cuenta cuenta;
    const bool reindexa = std::find(operaciones.begin(), operaciones.end(), uco_Indexar) != operaciones.end();
    // The bytes each pass handed to the files, beside what the journals'
    // files hold after it: a pack writes their data again, a reindex their
    // tags.
    talvex::bench::EachPass escritos;
    for (auto _ : state) {
        state.PauseTiming();
        if (reindexa)
            for (const char* nombre : {"PRESUPUE", "PRESUPU1", "PEDIDOS", "PEDIDOS1", "ALBARANE", "ALBARAN1", "FACTURAS",
                                       "FACTURA1"})
                QFile::remove(QDir(c.dir.path()).filePath(QLatin1String(nombre) + QStringLiteral(".NSX")));
        state.ResumeTiming();
        const double antes = talvex::bench::bytesWritten();
        for (TUtilidad_Chequeo_Operacion op : operaciones)
            Utilidad_Chequeo::ProcesaTablas(*c.d, op, &cuenta);
        escritos.did(talvex::bench::bytesWritten() - antes);
    }
    double minimo = 0;
    for (TUtilidad_Chequeo_Operacion op : operaciones)
        minimo += bytesDiarios(c.dir.path(), op == uco_Comprimir ? "DBF" : "NSX");
    escritos.set(state, "bytes_escritos");
    state.counters["bytes_diarios"] = minimo;
    const Diarios d = cuentaDiarios(c.dir.path());
    state.counters["tablas"] = cuenta.Tablas;
    state.counters["registros"] = d.Registros;
    state.counters["claves"] = d.Claves;
}

void BM_ComprimirEIndexar38Tablas(benchmark::State& state) { procesa(state, {uco_Comprimir, uco_Indexar}); }
BENCHMARK(BM_ComprimirEIndexar38Tablas)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);
TALVEX_GOAL_S("BM_ComprimirEIndexar38Tablas", "<", 30, "pack then reindex 38 tables");
TALVEX_WORK_IS("BM_ComprimirEIndexar38Tablas", "tablas", 2 * 38, "tables packed, then reindexed, 38 each time");
TALVEX_WORK_IS("BM_ComprimirEIndexar38Tablas", "registros", kRegistrosNombrados, "journal records kept, those written");
TALVEX_WORK_IS("BM_ComprimirEIndexar38Tablas", "claves", kRegistros, "keys of the journals' NUM tags, one a record");
TALVEX_WORK_EXPECTED("BM_ComprimirEIndexar38Tablas", "bytes_escritos", ">=", "bytes_diarios",
                     "bytes the pass wrote, at least the journals' files it rewrites");

void BM_Comprimir38Tablas(benchmark::State& state) { procesa(state, {uco_Comprimir}); }
BENCHMARK(BM_Comprimir38Tablas)->Unit(benchmark::kSecond)->Iterations(1);
TALVEX_WORK_IS("BM_Comprimir38Tablas", "tablas", 38, "tables packed, the 38 of the list");
TALVEX_WORK_IS("BM_Comprimir38Tablas", "registros", kRegistrosNombrados, "journal records kept, those written");
TALVEX_WORK_IS("BM_Comprimir38Tablas", "claves", kRegistros, "keys of the journals' NUM tags, one a record");
TALVEX_WORK_EXPECTED("BM_Comprimir38Tablas", "bytes_escritos", ">=", "bytes_diarios",
                     "bytes the pass wrote, at least the journals' files it rewrites");

void BM_Indexar38Tablas(benchmark::State& state) { procesa(state, {uco_Indexar}); }
BENCHMARK(BM_Indexar38Tablas)->Unit(benchmark::kSecond)->Iterations(1);
TALVEX_WORK_IS("BM_Indexar38Tablas", "tablas", 38, "tables reindexed, the 38 of the list");
TALVEX_WORK_IS("BM_Indexar38Tablas", "registros", kRegistrosNombrados, "journal records kept, those written");
TALVEX_WORK_IS("BM_Indexar38Tablas", "claves", kRegistros, "keys of the journals' NUM tags, one a record");
TALVEX_WORK_EXPECTED("BM_Indexar38Tablas", "bytes_escritos", ">=", "bytes_diarios",
                     "bytes the pass wrote, at least the journals' files it rewrites");

} // namespace

TALVEX_BENCHMARK_MAIN()
