// The data upgrade's conversion pattern: 100,000 quote lines (the declared
// layout of PRESUPU1 plus an old field, a blob on every line) copied record by
// record in the order of tag NUM into a new table in the declared layout,
// with its tags built.  Goal: under 20 s.
#include "foundation/GeneralApollo.h"
#include "foundation/GeneralTable.h"
#include "foundation/General_Paths.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "store/Data_Schema.h"
#include "upgrade/Actualizar.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLineas = 100000;
constexpr int kPorDocumento = 10;

struct Carpeta {
    Carpeta()
    {
        GeneralApollo::Apollo_Env().SetDeleted(true);
        const DataSchema::TTabla& d = *DataSchema::Tabla(QStringLiteral("Presupu1"));
        QStringList campos = DataSchema::DefsCampos(d);
        campos << QStringLiteral("DATOSPRESU; B");
        const QString ruta = QDir(dir.path()).filePath(d.Fichero);
        GeneralApollo::Apollo_CreaFicheroAbort(ruta, campos, QStringList());
        auto t = GeneralTable::Tabla_Abre(dir.path(), d.Fichero, QString(), QString(), true, false, false,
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
    QTemporaryDir dir;
};

void BM_ConviertePresupuestosLineas(benchmark::State& state)
{
    static Carpeta carpeta;
    talvex::Actualizar::TActualizar_Interfaz ui;
    talvex::Actualizar::TActualizar_Opciones o;
    o.CarpetaDatos = carpeta.dir.path();
    o.CarpetaLogs = QDir(carpeta.dir.path()).filePath(QStringLiteral("Logs"));
    o.CarpetaActualizaciones = QDir(carpeta.dir.path()).filePath(QStringLiteral("Actualizaciones"));
    for (auto _ : state) {
        talvex::Actualizar::TActualizar a(ui, o);
        talvex::Actualizar::TConversion c;
        c.Tabla = QStringLiteral("PRESUPU1");
        c.Indice = QStringLiteral("NUM");
        a.ConvierteTabla(c);
    }
    state.counters["lineas"] = kLineas;
}
BENCHMARK(BM_ConviertePresupuestosLineas)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
