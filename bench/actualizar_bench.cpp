// The data upgrade's conversion pattern: 100,000 quote lines (the declared
// layout of PRESUPU1 plus an old field, a blob on every line) copied record by
// record in the order of tag NUM into a new table in the declared layout,
// with its tags built.  Goal: under 20 s.
// The configuration and master steps on a folder of version 2.40 with 5,000
// customers, 2,000 glasses and 10,000 accessories.  Goal: under 30 s.
// The structure catalogue step on a folder of version 2.66 with 1,000
// structures, their blobs those of the demo catalogue, each preview drawn
// again.  Goal: under 60 s.
// The quotes step on a folder of version 2.50 with 2,000 quotes of 10
// structure lines each (the demo catalogue's blobs), every document
// converted whole and every preview drawn.  Goal: under 60 s.
// The quotes step on a folder of version 2.99 with 100,000 lines, each
// structure rewritten.  Goal: under 60 s.
#include "BenchGoals.h"
#include "demo/Demo.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_Paths.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "store/Data_Schema.h"
#include "platform/base/Exceptions.h"
#include "store/Data.h"
#include "store/Global_Permisos.h"
#include "store/PrimerInicio.h"
#include "structure/Estructura.h"
#include "upgrade/Actualizar.h"

#include "../tests/upgrade/CamposViejos.h"
#include "VidriosBench.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <tuple>

namespace {

constexpr int kLineas = 100000;
constexpr int kPorDocumento = 10;

// The old table is written once into a folder of its own and copied into
// the folder converted before each run, so that every run converts the same
// old layout (the conversion leaves the table in the declared one).
struct Carpeta {
    Carpeta()
    {
        GeneralApollo::Apollo_Env().SetDeleted(true);
        QDir(dir.path()).mkdir(QStringLiteral("original"));
        const DataSchema::TTabla& d = *DataSchema::Tabla(QStringLiteral("Presupu1"));
        QStringList campos = DataSchema::DefsCampos(d);
        campos << QStringLiteral("DATOSPRESU; B");
        const QString ruta = QDir(original()).filePath(d.Fichero);
        GeneralApollo::Apollo_CreaFicheroAbort(ruta, campos, QStringList());
        auto t = GeneralTable::Tabla_Abre(original(), d.Fichero, QString(), QString(), true, false, false,
                                          {QStringLiteral("CONCEPTOS"), QStringLiteral("DATOSPRESU")});
        const QByteArray blob(120, 'x');
        for (int i = 0; i < kLineas; ++i) {
            t->Append();
            t->FieldByName(QStringLiteral("NUMERO"))
                ->SetAsString(QStringLiteral("2020/%1").arg(i / kPorDocumento, 5, 10, QLatin1Char('0')));
            t->FieldByName(QStringLiteral("VERSION"))->SetAsInteger(0);
            t->FieldByName(QStringLiteral("LINEA"))->SetAsInteger(i % kPorDocumento + 1);
            t->FieldByName(QStringLiteral("CANTIDAD"))->SetAsInteger(1 + i % 7);
            t->FieldByName(QStringLiteral("CONCEPTOS"))->SetAsBytes(blob);
            t->Post();
        }
        t->Close();
        db::TApolloTable idx;
        idx.SetTableName(ruta);
        GeneralApollo::Apollo_Indexa(&idx, DataSchema::DefsTags(d), nullptr, nullptr, nullptr, nullptr);
    }
    QString original() const { return QDir(dir.path()).filePath(QStringLiteral("original")); }
    // The old table's files put back over the converted ones, and the new
    // table an earlier conversion wrote beside it removed.
    void Restaura() const
    {
        const QDir de(original());
        for (const QString& f : de.entryList(QDir::Files)) {
            QFile::remove(QDir(dir.path()).filePath(f));
            QFile::copy(de.filePath(f), QDir(dir.path()).filePath(f));
        }
        const QDir aqui(dir.path());
        for (const QString& f : aqui.entryList({QStringLiteral("#ACT_*")}, QDir::Files))
            QFile::remove(aqui.filePath(f));
    }
    QTemporaryDir dir;
};

// Records of a table of the folder, and whether it has the field; with a
// tag, the records walked in its order (a tag not built gives none).
std::pair<int, bool> registros(const QString& carpeta, const QString& tabla, const QString& campo,
                               const QString& tag = QString())
{
    auto t = GeneralTable::Tabla_Abre(carpeta, tabla, QString(), tag, false, true, false, QStringList());
    int n = 0;
    if (tag.isEmpty()) {
        n = t->RecordCount();
    } else {
        for (t->First(); !t->Eof(); t->Next())
            ++n;
    }
    const bool tiene = t->FindField(campo) != nullptr;
    t->Close();
    return {n, tiene};
}

// The elements in use of a structure's stored form; -1 when it does not read.
int elementosDe(const QByteArray& blob)
{
    talvex::TEstructura e;
    if (!e.LoadFromBytes(blob, false, false))
        return -1;
    int n = 0;
    for (int i = 0; i < e.Elementos().Count(); ++i)
        n += e.Elementos().EnUso(i) ? 1 : 0;
    return n;
}

// Whether a preview was drawn by the upgrade: a bitmap ("BM"), where the
// folder held 4,000 bytes of another picture.
bool dibujada(const QByteArray& img) { return img.startsWith("BM"); }

void BM_ConviertePresupuestosLineas(benchmark::State& state)
{
    static Carpeta carpeta;
    talvex::Actualizar::TActualizar_Interfaz ui;
    talvex::Actualizar::TActualizar_Opciones o;
    o.CarpetaDatos = carpeta.dir.path();
    o.CarpetaLogs = QDir(carpeta.dir.path()).filePath(QStringLiteral("Logs"));
    o.CarpetaActualizaciones = QDir(carpeta.dir.path()).filePath(QStringLiteral("Actualizaciones"));
    // Each repetition converts the old table put back before it, with no
    // new table beside it (outside the timing): the new table read after it
    // is the one it wrote.
    talvex::bench::Passes passes(state);
    bool vieja = false;
    for (auto _ : state) {
        passes.fresh([&] {
            carpeta.Restaura();
            vieja = registros(carpeta.dir.path(), QStringLiteral("PRESUPU1"), QStringLiteral("DATOSPRESU")).second
                    && !QFile::exists(QDir(carpeta.dir.path()).filePath(QStringLiteral("#ACT_PRESUPU1.DBF")));
        });
        talvex::Actualizar::TActualizar a(ui, o);
        talvex::Actualizar::TConversion c;
        c.Tabla = QStringLiteral("PRESUPU1");
        c.Indice = QStringLiteral("NUM");
        a.ConvierteTabla(c);
        // Converted: every line in the new table, without the old field, in
        // the order of its tag NUM. The conversion only queues the swap that
        // puts the new table in the old one's place (when the step ends
        // well), so the new table is read under its temporary name.
        passes.check([&] {
            if (!QFile::exists(QDir(carpeta.dir.path()).filePath(QStringLiteral("#ACT_PRESUPU1.DBF")))) {
                passes.did("lineas", 0);
                return;
            }
            // A new table that cannot be read holds no line converted.
            try {
                const auto [n, tiene] = registros(carpeta.dir.path(), QStringLiteral("#ACT_PRESUPU1.DBF"),
                                                  QStringLiteral("DATOSPRESU"), QStringLiteral("NUM"));
                passes.did("lineas", vieja && !tiene ? n : 0);
            } catch (const std::exception&) {
                passes.did("lineas", 0);
            }
        });
    }
    passes.set();
}
BENCHMARK(BM_ConviertePresupuestosLineas)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);
TALVEX_GOAL_S("BM_ConviertePresupuestosLineas", "<", 20, "100,000 lines converted, tags built");
TALVEX_WORK_IS("BM_ConviertePresupuestosLineas", "lineas", kLineas, "lines converted from the old layout, in tag order");

class Respuesta : public TPrimerInicio_Preguntas {
public:
    bool PideClaveSuperusuario(QString& clave) override
    {
        clave = QStringLiteral("Cl4ve-Super");
        return true;
    }
};

constexpr int kClientesMaestros = 5000, kVidriosMaestros = 2000, kAccesoriosMaestros = 10000;

// A first start's folder with the master tables of version 2.40.
void CarpetaMaestros(const QString& carpeta)
{
    {
        TData d(carpeta);
        Respuesta r;
        PrimerInicio::Inicializa(d, r);
        d.CierraTodas();
    }
    const QString version = QStringLiteral("2.40");
    talvex::Global::ProgramaIniciado = true;
    for (const char* t : {"CONFIGUR", "USUARIOS", "OPERARIO", "CONCEPTO", "PROVEEDO", "CLIENTES", "MATELIBR",
                          "VIDRIOS", "ACCESORI"}) {
        const QString ruta = QDir(carpeta).filePath(upgradetest::DeclaracionTabla(QLatin1String(t)).Fichero);
        GeneralTable::Tabla_BorraFicheros(ruta);
        const QStringList campos = upgradetest::CamposViejos(QLatin1String(t), version);
        const bool conCodigo = campos.join(QLatin1Char('|')).contains(QLatin1String("CODIGO    ;"));
        GeneralApollo::Apollo_CreaFicheroAbort(ruta, campos,
                                               conCodigo ? QStringList{QStringLiteral("COD; CODIGO")} : QStringList());
    }
    GeneralTable::Tabla_BorraFicheros(QDir(carpeta).filePath(QStringLiteral("VIDRIOSFAM.DBF")));
    auto llena = [&](const char* tabla, int n, const std::function<void(db::TApolloTable&, int)>& registro) {
        auto t = GeneralTable::Tabla_Abre(carpeta, QLatin1String(tabla), QString(), QString(), true, false, false,
                                          QStringList());
        for (int i = 0; i < n; ++i) {
            t->Append();
            registro(*t, i);
            t->Post();
        }
        t->Close();
    };
    llena("CONFIGUR", 1, [&](db::TApolloTable& t, int) {
        t.FieldByName(QStringLiteral("VERSION"))->SetAsString(version);
        t.FieldByName(QStringLiteral("DEFPTJEBEN"))->SetAsFloat(-1);
    });
    llena("CLIENTES", kClientesMaestros, [](db::TApolloTable& t, int i) {
        t.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("%1").arg(i, 9, 10, QLatin1Char('0')));
        t.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("Cliente %1").arg(i));
        t.FieldByName(QStringLiteral("CODPOS"))->SetAsString(QStringLiteral("28%1").arg(i % 1000, 3, 10, QLatin1Char('0')));
        t.FieldByName(QStringLiteral("PORDTO2"))->SetAsFloat(i % 7);
    });
    llena("VIDRIOS", kVidriosMaestros, [](db::TApolloTable& t, int i) {
        t.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("V%1").arg(i, 6, 10, QLatin1Char('0')));
        t.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("Vidrio %1").arg(i));
        t.FieldByName(QStringLiteral("COSTEM2"))->SetAsFloat(20 + i % 50);
        t.FieldByName(QStringLiteral("NOTAS"))->SetAsString(QStringLiteral("{\\rtf1\\ansi Nota %1\\par}").arg(i));
    });
    llena("ACCESORI", kAccesoriosMaestros, [](db::TApolloTable& t, int i) {
        t.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("A%1").arg(i, 8, 10, QLatin1Char('0')));
        t.FieldByName(QStringLiteral("NOMBRE_ES"))->SetAsString(QStringLiteral("Accesorio %1").arg(i));
        t.FieldByName(QStringLiteral("NOTAS_ES"))->SetAsString(QStringLiteral("{\\rtf1\\ansi Nota\\par}"));
        t.FieldByName(QStringLiteral("PROVEEDOR"))->SetAsString(QStringLiteral("000000004"));
    });
}

// Of the glasses of a folder (VIDRIOS read apart), those whose base cost
// is the one CarpetaMaestros wrote for them, 20 + n % 50 for code V<n>; of
// its customers, those whose second discount is the one written, n % 7.
std::pair<int, int> cifrasMaestros(const QString& carpeta)
{
    int vidrios = 0, clientes = 0;
    for (const auto& [codigo, v] : talvex::bench::VidriosLeidos(carpeta).asKeyValueRange())
        vidrios += v.Coste_M2 == 20 + codigo.mid(1).toInt() % 50;
    auto t = GeneralTable::Tabla_Abre(carpeta, QStringLiteral("CLIENTES"), QString(), QString(), false, true, false,
                                      QStringList());
    for (t->First(); !t->Eof(); t->Next())
        clientes += t->FieldByName(QStringLiteral("PTJDTOUNI2"))->AsFloat()
                    == t->FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed().toInt() % 7;
    t->Close();
    return {vidrios, clientes};
}

void BM_ConfiguracionYMaestros(benchmark::State& state)
{
    int registrosMaestros = 0, vidriosConSuCoste = 0, clientesConSuDescuento = 0;
    const QStringList maestros = {"configuracion", "usuarios",   "operarios", "conceptos", "proveedores",
                                  "clientes",      "materiales", "vidrios",   "familias",  "accesorios"};
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString carpeta = QDir(dir.path()).filePath(QStringLiteral("d"));
        CarpetaMaestros(carpeta);
        talvex::Actualizar::TActualizar_Interfaz ui;
        talvex::Actualizar::TActualizar_Opciones o;
        o.CarpetaDatos = carpeta;
        o.CarpetaLogs = QDir(carpeta).filePath(QStringLiteral("Logs"));
        o.CarpetaActualizaciones = QDir(carpeta).filePath(QStringLiteral("Actualizaciones"));
        o.FicheroIni = QDir(carpeta).filePath(QStringLiteral("TALVEX.INI"));
        for (const talvex::Actualizar::TPaso& p : talvex::Actualizar::Pasos())
            if (maestros.contains(p.Id))
                o.Pasos.push_back(p);
        state.ResumeTiming();
        try {
            talvex::Actualizar::TActualizar a(ui, o);
            a.Actualizar();
        } catch (const talvex::Exception& e) {
            state.SkipWithError(e.isSilent() ? "silent abort" : e.message().toUtf8().constData());
        }
        // An error ends the run: no more timing after it.
        if (!state.error_occurred())
            state.PauseTiming();
        // The masters written in today's layout (a field 2.40 did not have),
        // every record kept.
        registrosMaestros = 0;
        for (const auto& [t, campo] : {std::pair{"CLIENTES", "PTJDTOQUEC"}, std::pair{"VIDRIOS", "FAMILIA"},
                                       std::pair{"ACCESORI", "NOMBRE"}}) {
            const auto [n, nueva] = registros(carpeta, QLatin1String(t), QLatin1String(campo));
            registrosMaestros += nueva ? n : 0;
        }
        try {
            std::tie(vidriosConSuCoste, clientesConSuDescuento) = cifrasMaestros(carpeta);
        } catch (const talvex::Exception& e) {
            // Masters left in the old layout are not read as today's.
            vidriosConSuCoste = clientesConSuDescuento = 0;
            if (!state.error_occurred())
                state.SkipWithError(e.message().toUtf8().constData());
        }
        if (!state.error_occurred())
            state.ResumeTiming();
    }
    state.counters["registros"] = registrosMaestros;
    state.counters["vidrios_con_su_coste"] = vidriosConSuCoste;
    state.counters["clientes_con_su_descuento"] = clientesConSuDescuento;
}
BENCHMARK(BM_ConfiguracionYMaestros)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);
TALVEX_GOAL_S("BM_ConfiguracionYMaestros", "<", 30, "configuration and masters of a 2.40 folder");
TALVEX_WORK_IS("BM_ConfiguracionYMaestros", "registros", kClientesMaestros + kVidriosMaestros + kAccesoriosMaestros,
               "customers, glasses and accessories in today's layout, those of the 2.40 folder");
TALVEX_WORK_IS("BM_ConfiguracionYMaestros", "vidrios_con_su_coste", kVidriosMaestros,
               "glasses holding the base cost the 2.40 folder gave them, all");
TALVEX_WORK_IS("BM_ConfiguracionYMaestros", "clientes_con_su_descuento", kClientesMaestros,
               "customers holding the second discount the 2.40 folder gave them, all");

constexpr int kEstructuras = 1000;

// A demo folder whose catalogue structures are replaced by kEstructuras
// records of version 2.66 carrying the demo's structure blobs in turn.
std::vector<int> CarpetaEstructuras(const QString& carpeta)
{
    {
        TData d(carpeta);
        Respuesta r;
        PrimerInicio::Inicializa(d, r, [](TData& x) { talvex::Demo::Llena(x); });
        d.CierraTodas();
    }
    const QStringList blobs = {QStringLiteral("ESTRUCTURA"), QStringLiteral("CONCEPTOS"),
                               QStringLiteral("MATERIADDS"), QStringLiteral("IMG")};
    std::vector<QByteArray> estructuras;
    {
        auto t = GeneralTable::Tabla_Abre(carpeta, QStringLiteral("ESTRUCTU"), QString(), QString(), false, true,
                                          false, blobs);
        for (t->First(); !t->Eof(); t->Next())
            estructuras.push_back(t->FieldByName(QStringLiteral("ESTRUCTURA"))->AsBytes());
        t->Close();
    }
    if (estructuras.empty())
        throw std::runtime_error("the demo catalogue has no structures");
    const QString version = QStringLiteral("2.66");
    const QString ruta = QDir(carpeta).filePath(upgradetest::DeclaracionTabla(QStringLiteral("ESTRUCTU")).Fichero);
    GeneralTable::Tabla_BorraFicheros(ruta);
    GeneralApollo::Apollo_CreaFicheroAbort(ruta, upgradetest::CamposViejos(QStringLiteral("ESTRUCTU"), version),
                                           {QStringLiteral("COD; CODIGO")});
    auto t = GeneralTable::Tabla_Abre(carpeta, QStringLiteral("ESTRUCTU"), QString(), QString(), true, false, false,
                                      blobs);
    const QByteArray imagen(4000, '\x55');
    for (int i = 0; i < kEstructuras; ++i) {
        t->Append();
        t->FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("E%1").arg(i, 6, 10, QLatin1Char('0')));
        t->FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("Estructura %1").arg(i));
        t->FieldByName(QStringLiteral("ESTRUCTURA"))->SetAsBytes(estructuras[i % estructuras.size()]);
        t->FieldByName(QStringLiteral("IMG"))->SetAsBytes(imagen);
        t->FieldByName(QStringLiteral("CANAL16"))->SetAsInteger(i % 3);
        t->FieldByName(QStringLiteral("HORASELAB"))->SetAsFloat(1.5);
        t->Post();
    }
    t->Close();
    auto c = GeneralTable::Tabla_Abre(carpeta, QStringLiteral("CONFIGUR"), QString(), QString(), true, false, false,
                                      QStringList());
    c->First();
    c->Edit();
    c->FieldByName(QStringLiteral("VERSION"))->SetAsString(version);
    c->Post();
    c->Close();
    // The elements of each blob written, in the order the records take them.
    std::vector<int> elementos;
    for (const QByteArray& e : estructuras)
        elementos.push_back(elementosDe(e));
    return elementos;
}

void BM_CatalogoEstructuras(benchmark::State& state)
{
    int estructuras = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString carpeta = QDir(dir.path()).filePath(QStringLiteral("d"));
        const std::vector<int> elementos = CarpetaEstructuras(carpeta);
        General::Folder_SetExe(carpeta);
        talvex::Global::ProgramaIniciado = true;
        TData data(carpeta);
        talvex::Actualizar::TActualizar_Interfaz ui;
        talvex::Actualizar::TActualizar_Opciones o;
        o.CarpetaDatos = carpeta;
        o.CarpetaLogs = QDir(carpeta).filePath(QStringLiteral("Logs"));
        o.CarpetaActualizaciones = QDir(carpeta).filePath(QStringLiteral("Actualizaciones"));
        o.FicheroIni = QDir(carpeta).filePath(QStringLiteral("TALVEX.INI"));
        for (const talvex::Actualizar::TPaso& p : talvex::Actualizar::Pasos())
            if (p.Id == QLatin1String("estructuras"))
                o.Pasos.push_back(p);
        state.ResumeTiming();
        try {
            talvex::Actualizar::TActualizar a(ui, o);
            a.Actualizar();
        } catch (const talvex::Exception& e) {
            state.SkipWithError(e.isSilent() ? "silent abort" : e.message().toUtf8().constData());
        }
        if (!state.error_occurred())
            state.PauseTiming();
        data.CierraTodas();
        // The table must now be in today's layout with every record, each
        // structure with the elements of the blob it was written with and
        // its preview drawn again.
        auto t = GeneralTable::Tabla_Abre(carpeta, QStringLiteral("ESTRUCTU"), QString(), QString(), false, true,
                                          false, {QStringLiteral("ESTRUCTURA"), QStringLiteral("IMG")});
        const int n = t->RecordCount();
        const bool nueva = t->FindField(QStringLiteral("DESCRIPCOP")) != nullptr;
        int bien = 0;
        for (t->First(); nueva && !t->Eof(); t->Next()) {
            const int i = t->FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed().mid(1).toInt();
            bien += dibujada(t->FieldByName(QStringLiteral("IMG"))->AsBytes())
                    && elementosDe(t->FieldByName(QStringLiteral("ESTRUCTURA"))->AsBytes())
                           == elementos[size_t(i) % elementos.size()];
        }
        t->Close();
        if (n != kEstructuras || !nueva)
            state.SkipWithError("the structure catalogue was not converted");
        estructuras = bien;
        if (!state.error_occurred())
            state.ResumeTiming();
    }
    state.counters["estructuras"] = estructuras;
}
BENCHMARK(BM_CatalogoEstructuras)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);
TALVEX_GOAL_S("BM_CatalogoEstructuras", "<", 60, "1,000 catalogue structures, previews drawn");
TALVEX_WORK_IS("BM_CatalogoEstructuras", "estructuras", kEstructuras,
               "structures converted with the elements written, each preview drawn again");

constexpr int kDocumentos = 2000;
constexpr int kLineasDocumento = 10;
constexpr int kLineasSoloLineas = 100000;

// A demo folder of Version whose journals are in that version's layouts and
// whose quotes hold Documentos documents of LineasDocumento structure lines
// carrying the demo catalogue's blobs in turn.
std::vector<int> CarpetaDiarios(const QString& carpeta, const QString& version, int documentos, int lineasDocumento)
{
    {
        TData d(carpeta);
        Respuesta r;
        PrimerInicio::Inicializa(d, r, [](TData& x) { talvex::Demo::Llena(x); });
        d.CierraTodas();
    }
    std::vector<QByteArray> estructuras;
    {
        auto t = GeneralTable::Tabla_Abre(carpeta, QStringLiteral("ESTRUCTU"), QString(), QString(), false, true,
                                          false, {QStringLiteral("ESTRUCTURA")});
        for (t->First(); !t->Eof(); t->Next())
            estructuras.push_back(t->FieldByName(QStringLiteral("ESTRUCTURA"))->AsBytes());
        t->Close();
    }
    if (estructuras.empty())
        throw std::runtime_error("the demo catalogue has no structures");
    upgradetest::EscribeDiariosViejos(carpeta, version);
    const bool antes276 = talvex::Actualizar::VersionValor(version) < 2.76;
    const QString numero = antes276 ? QStringLiteral("PRESUPUEST") : QStringLiteral("NUMERO");
    const QStringList blobs = {QStringLiteral("ESTRUCTURA"), QStringLiteral("CONCOSPROV"), QStringLiteral("IMG")};
    auto cab = GeneralTable::Tabla_Abre(carpeta, QStringLiteral("PRESUPUE"), QString(), QString(), true, false, false,
                                        blobs);
    auto lin = GeneralTable::Tabla_Abre(carpeta, QStringLiteral("PRESUPU1"), QString(), QString(), true, false, false,
                                        blobs);
    const QByteArray imagen(4000, '\x55');
    for (int n = 0; n < documentos; ++n) {
        const QString num = QStringLiteral("2020/%1").arg(n, 5, 10, QLatin1Char('0'));
        cab->Append();
        cab->FieldByName(numero)->SetAsString(num);
        cab->FieldByName(QStringLiteral("VERSION"))->SetAsInteger(1);
        if (antes276) {
            cab->FieldByName(QStringLiteral("PTJEBEN"))->SetAsFloat(n % 2 ? -1 : 20);
            cab->FieldByName(QStringLiteral("PTJEDTO1"))->SetAsFloat(10);
            cab->FieldByName(QStringLiteral("PRORRADTO"))->SetAsBoolean(n % 3 == 0);
        }
        cab->Post();
        for (int l = 1; l <= lineasDocumento; ++l) {
            lin->Append();
            lin->FieldByName(numero)->SetAsString(num);
            lin->FieldByName(QStringLiteral("VERSION"))->SetAsInteger(1);
            lin->FieldByName(QStringLiteral("LINEA"))->SetAsInteger(l);
            lin->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(antes276 ? 0 : 1);
            lin->FieldByName(QStringLiteral("CANTIDAD"))->SetAsInteger(1 + l % 3);
            lin->FieldByName(QStringLiteral("ESTRUCTURA"))->SetAsBytes(estructuras[(n + l) % estructuras.size()]);
            lin->FieldByName(QStringLiteral("IMG"))->SetAsBytes(imagen);
            if (antes276) {
                lin->FieldByName(QStringLiteral("IMPORTEPER"))->SetAsFloat(90);
                lin->FieldByName(QStringLiteral("IMPORTEFIN"))->SetAsFloat(150);
                lin->FieldByName(QStringLiteral("COSTE"))->SetAsFloat(100);
            }
            lin->Post();
        }
    }
    cab->Close();
    lin->Close();
    auto c = GeneralTable::Tabla_Abre(carpeta, QStringLiteral("CONFIGUR"), QString(), QString(), true, false, false,
                                      QStringList());
    c->First();
    c->Edit();
    c->FieldByName(QStringLiteral("VERSION"))->SetAsString(version);
    c->Post();
    c->Close();
    std::vector<int> elementos;
    for (const QByteArray& e : estructuras)
        elementos.push_back(elementosDe(e));
    return elementos;
}

void diarios(benchmark::State& state, const QString& version, int documentos, int lineasDocumento)
{
    int convertidas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString carpeta = QDir(dir.path()).filePath(QStringLiteral("d"));
        const std::vector<int> elementos = CarpetaDiarios(carpeta, version, documentos, lineasDocumento);
        General::Folder_SetExe(carpeta);
        talvex::Global::ProgramaIniciado = true;
        TData data(carpeta);
        talvex::Actualizar::TActualizar_Interfaz ui;
        talvex::Actualizar::TActualizar_Opciones o;
        o.CarpetaDatos = carpeta;
        o.CarpetaLogs = QDir(carpeta).filePath(QStringLiteral("Logs"));
        o.CarpetaActualizaciones = QDir(carpeta).filePath(QStringLiteral("Actualizaciones"));
        o.FicheroIni = QDir(carpeta).filePath(QStringLiteral("TALVEX.INI"));
        for (const talvex::Actualizar::TPaso& p : talvex::Actualizar::Pasos())
            if (p.Id == QLatin1String("presupuestos"))
                o.Pasos.push_back(p);
        state.ResumeTiming();
        try {
            talvex::Actualizar::TActualizar a(ui, o);
            a.Actualizar();
        } catch (const talvex::Exception& e) {
            state.SkipWithError(e.isSilent() ? "silent abort" : e.message().toUtf8().constData());
        }
        if (!state.error_occurred())
            state.PauseTiming();
        data.CierraTodas();
        // Every line converted, read in today's layout: its structure
        // rewritten with the elements of the blob written for it (document n,
        // line l: blob (n + l) in turn), its preview drawn again (before
        // 2.72) or kept as it was.
        const bool dibuja = talvex::Actualizar::VersionValor(version) < 2.72;
        const QByteArray guardada(4000, '\x55');
        auto t = GeneralTable::Tabla_Abre(carpeta, QStringLiteral("PRESUPU1"), QString(), QString(), false, true,
                                          false, {QStringLiteral("ESTRUCTURA"), QStringLiteral("IMG")});
        const int n = t->RecordCount();
        const bool nueva = t->FindField(QStringLiteral("VIDRIOINTE")) != nullptr;
        int bien = 0;
        for (t->First(); nueva && !t->Eof(); t->Next()) {
            const int documento = t->FieldByName(QStringLiteral("NUMERO"))->AsString().trimmed().mid(5).toInt();
            const int linea = t->FieldByName(QStringLiteral("LINEA"))->AsInteger();
            const QByteArray img = t->FieldByName(QStringLiteral("IMG"))->AsBytes();
            bien += (dibuja ? dibujada(img) : img == guardada)
                    && elementosDe(t->FieldByName(QStringLiteral("ESTRUCTURA"))->AsBytes())
                           == elementos[size_t(documento + linea) % elementos.size()];
        }
        t->Close();
        if (n != documentos * lineasDocumento || !nueva)
            state.SkipWithError("the quote lines were not converted");
        convertidas = bien;
        if (!state.error_occurred())
            state.ResumeTiming();
    }
    state.counters["lineas"] = convertidas;
}

void BM_DiariosCompletos(benchmark::State& state)
{
    diarios(state, QStringLiteral("2.50"), kDocumentos, kLineasDocumento);
}
BENCHMARK(BM_DiariosCompletos)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(1);
TALVEX_GOAL_S("BM_DiariosCompletos", "<", 60, "2,000 quotes of 10 lines converted whole");
TALVEX_WORK_IS("BM_DiariosCompletos", "lineas", kDocumentos * kLineasDocumento,
               "quote lines converted, each structure with its elements and its preview drawn again");

void BM_DiariosSoloLineas(benchmark::State& state)
{
    diarios(state, QStringLiteral("2.99"), kLineasSoloLineas / kLineasDocumento, kLineasDocumento);
}
BENCHMARK(BM_DiariosSoloLineas)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(1);
TALVEX_GOAL_S("BM_DiariosSoloLineas", "<", 60, "100,000 lines, structures rewritten");
TALVEX_WORK_IS("BM_DiariosSoloLineas", "lineas", kLineasSoloLineas,
               "quote lines converted, each structure rewritten with its elements and its preview kept");

} // namespace

TALVEX_BENCHMARK_MAIN()
