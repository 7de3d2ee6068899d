// The structure catalogue's browse over 5,000 records (the demo's eight and
// copies of V2H-PR60, every tenth with its preview), and the line's dialogs.
// Goals: the browse opens in < 200 ms; a move to the next row with its
// preview < 10 ms; the hidden concept, extra material and cut-list dialogs
// each open in < 50 ms. Each loop is timed whole (but for the browse's
// return to its first row every 500 moves): nine tenths of its wall time at
// least, so that work moved out of the timing into a paused part misses.
#include "BenchGoals.h"
#include "CarpetaDemoBench.h"
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "controls/grids/MyDbGrid.h"
#include "demo/Demo.h"
#include "demo/Demo_Estructuras.h"
#include "documents/Documento_Conceptos.h"
#include "documents/Documento_Materiales.h"
#include "foundation/tablas/GeneralApollo.h"
#include "masters_common/Maestros.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Datos_Configuracion.h"
#include "store/Global_Permisos.h"
#include "store/PrimerInicio.h"
#include "structure/Estructura.h"
#include "structure_editor/dialogs/DiarioPresupuestos_Edit_EditConcepto.h"
#include "structure_editor/dialogs/DiarioPresupuestos_Edit_EditMaterialExtra.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Despiece.h"
#include "structure_editor/dialogs/Fichero_Estructuras.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QSet>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

using namespace talvex;

namespace {

constexpr int kRegistros = 5000;

struct Carpeta : bench::CarpetaDemo {
    Carpeta() : D(*CarpetaDemo::D)
    {
        bench::IniciaSesionSuper();
        Maestros::InstalaPlanos();
        Fichero_Estructuras::Instala();
        copias();
    }
    // Copies of V2H-PR60 up to kRegistros, under codes after the demo's.
    void copias()
    {
        GeneralApollo::TApolloTable2& t = D.Estructu;
        GeneralApollo::Apollo_Busca(&t, QStringLiteral("COD"), QStringLiteral("V2H-PR60").leftJustified(15));
        const QByteArray estructura = t.FieldByName(QStringLiteral("ESTRUCTURA"))->AsBytes();
        const QByteArray img = t.FieldByName(QStringLiteral("IMG"))->AsBytes();
        for (int i = t.RecordCount(); i < kRegistros; ++i) {
            t.Append();
            t.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("Z%1").arg(i, 6, 10, QLatin1Char('0')));
            t.FieldByName(QStringLiteral("DESCRIPCOP"))->SetAsString(QStringLiteral("Copia %1 de la ventana").arg(i));
            t.FieldByName(QStringLiteral("SERIE"))->SetAsString(QStringLiteral("PR60"));
            t.FieldByName(QStringLiteral("OKCALC"))->SetAsBoolean(i % 2 == 0);
            t.FieldByName(QStringLiteral("USUARIO"))->SetAsString(QStringLiteral("SUPER"));
            t.FieldByName(QStringLiteral("ESTRUCTURA"))->SetAsBytes(estructura);
            if (i % 10 == 0)
                t.FieldByName(QStringLiteral("IMG"))->SetAsBytes(img);
            t.Post();
        }
        t.First();
    }
    TData& D;
};

Carpeta& carpeta()
{
    static Carpeta c;
    return c;
}

// Runs each modal form: Accion on it, then Cancel.
class Paso : public ModalRunner {
public:
    std::function<void(TForm&)> Accion;
    int Run(TForm& form) override
    {
        form.show();
        if (Accion)
            Accion(form);
        return mrCancel;
    }
};

// Of the controls named, those whose text (a line edit's or a label's,
// trimmed) is the one given: what the form showed of the item it opened on.
int Mostrados(const TForm& f, std::initializer_list<std::pair<const char*, QString>> Esperados)
{
    int n = 0;
    for (const auto& [nombre, texto] : Esperados) {
        const QWidget* w = f.findChild<QWidget*>(QLatin1String(nombre));
        QString t;
        if (const auto* e = qobject_cast<const QLineEdit*>(w))
            t = e->text();
        else if (const auto* l = qobject_cast<const QLabel*>(w))
            t = l->text();
        n += w && t.trimmed() == texto;
    }
    return n;
}

std::shared_ptr<Paso> paso()
{
    static std::shared_ptr<Paso> p = [] {
        auto r = std::make_shared<Paso>();
        FormRuntime::SetModalRunner(r);
        return r;
    }();
    return p;
}

void BM_AbrirCatalogo(benchmark::State& state)
{
    carpeta();
    int filas = 0;
    paso()->Accion = [&filas](TForm& f) {
        benchmark::DoNotOptimize(f.grab());
        filas = f.findChild<TMyDbGrid*>(QStringLiteral("Grid"))->model()->rowCount();
    };
    talvex::bench::EachPass filasCada;
    const talvex::bench::TimedLoop bucle(state);
    for (auto _ : state) {
        filas = 0;
        Fichero_Estructuras::Abrir(General::tem_Edit);
        filasCada.did(filas);
    }
    bucle.set();
    // Outside the timing, once more: of the browse's rows, those showing the
    // code of the record at their place in the browse's order, read apart on
    // the catalogue's twin.
    int conCodigo = 0;
    paso()->Accion = [&conCodigo](TForm& f) {
        auto* grid = f.findChild<TMyDbGrid*>(QStringLiteral("Grid"));
        const QAbstractItemModel* m = grid->model();
        auto* tabla = dynamic_cast<db::TApolloTable*>(grid->DataSet());
        db::TApolloTable& aux = carpeta().D.EstructuAUX;
        const QString antes = aux.IndexName();
        aux.SetIndexName(tabla ? tabla->IndexName() : QString());
        aux.First();
        for (int r = 0; r < m->rowCount() && !aux.Eof(); ++r, aux.Next()) {
            const QString codigo = aux.FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed();
            bool hay = false;
            for (int c = 0; c < m->columnCount() && !hay; ++c)
                hay = m->index(r, c).data().toString().trimmed() == codigo;
            conCodigo += hay;
        }
        aux.SetIndexName(antes);
    };
    Fichero_Estructuras::Abrir(General::tem_Edit);
    state.counters["registros"] = carpeta().D.Estructu.RecordCount();
    state.counters["filas"] = filas;
    filasCada.set(state, "filas_cada_pasada");
    state.counters["filas_con_codigo"] = conCodigo;
}
BENCHMARK(BM_AbrirCatalogo)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_AbrirCatalogo", "<", 200, "browse on 5,000 records opened");
TALVEX_TIMED_SHARE("BM_AbrirCatalogo", ">=", 0.9, "share of the loop timed");
TALVEX_WORK_IS("BM_AbrirCatalogo", "registros", kRegistros, "structures in the catalogue, the demo's and the copies");
// The browse's model holds the window of rows it has fetched (its own
// choice, 257 here), not the whole table: no figure of the input to match.
TALVEX_WORK("BM_AbrirCatalogo", "filas", "rows of the browse's first window");
TALVEX_WORK_EXPECTED("BM_AbrirCatalogo", "filas_cada_pasada", "==", "filas",
                     "rows of the browse's first window each pass showed, the fewest: the window's");
TALVEX_WORK_EXPECTED("BM_AbrirCatalogo", "filas_con_codigo", "==", "filas",
                     "rows showing the code of the record at their place, all of them");

// Down one row (its remarks, last user and preview) and the form painted;
// the rows with a preview and those without alternate as in the folder.
void BM_SiguienteFila(benchmark::State& state)
{
    carpeta();
    paso()->Accion = [&state](TForm& f) {
        auto* grid = f.findChild<TMyDbGrid*>(QStringLiteral("Grid"));
        grid->RunButton(mdgb_First);
        int n = 0;
        QSet<int> filas;
        const talvex::bench::TimedLoop bucle(state);
        for (auto _ : state) {
            if (++n == 500) {
                state.PauseTiming();
                grid->RunButton(mdgb_First);
                n = 0;
                state.ResumeTiming();
            }
            grid->RunButton(mdgb_Next);
            benchmark::DoNotOptimize(f.grab());
            filas.insert(grid->DataSet()->RecNo());
        }
        bucle.set();
        state.counters["filas"] = double(filas.size());
    };
    Fichero_Estructuras::Abrir(General::tem_Edit);
}
// 300 moves down from the first row: each reaches a row not shown before
// (the catalogue has 5,000).
BENCHMARK(BM_SiguienteFila)->Unit(benchmark::kMillisecond)->Iterations(300)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_SiguienteFila", "<", 10, "next row with its preview");
TALVEX_TIMED_SHARE("BM_SiguienteFila", ">=", 0.9, "share of the loop timed");
TALVEX_WORK_IS("BM_SiguienteFila", "filas", 300, "rows reached, one new a move");

void BM_AbrirConcepto(benchmark::State& state)
{
    carpeta();
    int mostrados = 0;
    paso()->Accion = [&mostrados](TForm& f) {
        benchmark::DoNotOptimize(f.grab());
        mostrados = Mostrados(f, {{"EdCodigo", QStringLiteral("COLO")}, {"EdDescripcion", QStringLiteral("Colocación")}});
    };
    TDatos_Conceptos conceptos;
    conceptos.Items_Add(1, QStringLiteral("COLO"), QStringLiteral("Colocación"), 2, QStringLiteral("MONT"), 35, false);
    talvex::bench::EachPass mostradosCada;
    const talvex::bench::TimedLoop bucle(state);
    for (auto _ : state) {
        int item = 0;
        mostrados = 0;
        DiarioPresupuestos_Edit_EditConcepto::Abrir(General::rem_Edit, &conceptos, item, true, 0, false);
        mostradosCada.did(mostrados);
    }
    bucle.set();
    mostradosCada.set(state, "mostrados");
}
BENCHMARK(BM_AbrirConcepto)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_AbrirConcepto", "<", 50, "hidden concept dialog opened");
TALVEX_TIMED_SHARE("BM_AbrirConcepto", ">=", 0.9, "share of the loop timed");
TALVEX_WORK_IS("BM_AbrirConcepto", "mostrados", 2, "the item's code and description shown, every pass");

// The figure a line edit of the form shows, read as the program writes
// figures ("1.500,5": a "." every three whole digits, "," for the point).
double Cifra(const TForm& f, const char* Nombre)
{
    const auto* e = f.findChild<const QLineEdit*>(QLatin1String(Nombre));
    bool ok = false;
    const double v = e ? QString(e->text().trimmed()).remove(u'.').replace(u',', u'.').toDouble(&ok) : 0;
    return ok ? v : -1;
}

void BM_AbrirMaterial(benchmark::State& state)
{
    carpeta();
    int mostrados = 0;
    paso()->Accion = [&mostrados](TForm& f) {
        benchmark::DoNotOptimize(f.grab());
        // The item's code, its units (2) and its length (1500).
        mostrados = Mostrados(f, {{"EdCodigo", QStringLiteral("PR60-M")}}) + (Cifra(f, "EdUnidades") == 2)
                    + (Cifra(f, "EdMedida1") == 1500);
    };
    TDatos_MaterialesExtra materiales;
    materiales.Items_Add(1, Datos::dmetPerfil, false, QStringLiteral("PR60-M"), Datos::dptaNormal, 2, 1500, 0);
    talvex::bench::EachPass mostradosCada;
    const talvex::bench::TimedLoop bucle(state);
    for (auto _ : state) {
        int item = 0;
        mostrados = 0;
        DiarioPresupuestos_Edit_EditMaterialExtra::Abrir(General::rem_Edit, &materiales, item, true, 0, false);
        mostradosCada.did(mostrados);
    }
    bucle.set();
    mostradosCada.set(state, "mostrados");
}
BENCHMARK(BM_AbrirMaterial)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_AbrirMaterial", "<", 50, "extra material dialog opened");
TALVEX_TIMED_SHARE("BM_AbrirMaterial", ">=", 0.9, "share of the loop timed");
TALVEX_WORK_IS("BM_AbrirMaterial", "mostrados", 3, "the item's profile code, units and length shown, every pass");

// The profile (0) and glass (1) views of the costed V2H-PR60.
void BM_AbrirDespiece(benchmark::State& state)
{
    Carpeta& c = carpeta();
    int mostrados = 0;
    QString codigo;
    paso()->Accion = [&mostrados, &codigo](TForm& f) {
        benchmark::DoNotOptimize(f.grab());
        mostrados = Mostrados(f, {{"EdCodigo", codigo}});
    };
    GeneralApollo::Apollo_Busca(&c.D.EstructuAUX, QStringLiteral("COD"), QStringLiteral("V2H-PR60").leftJustified(15));
    TEstructura est;
    est.LoadFromField(c.D.EstructuAUX.FieldByName(QStringLiteral("ESTRUCTURA")), false, true);
    QStringList avisos;
    Demo::CalculaEstructuraDemo(est, avisos);
    TEstructuraDesPanel* vidrio = nullptr;
    for (int i = 0; i < est.DesPaneles().Count(); ++i)
        if (est.DesPaneles().Items(i)->DesPanelTipo == Datos::dedp_Vidrio)
            vidrio = est.DesPaneles().Items(i);
    if (!vidrio || est.DesPerfiles().Count() == 0) {
        state.SkipWithError("la estructura no tiene vidrio o perfiles costeados");
        return;
    }
    // The code of the line the view opens on, as the calculation left it.
    codigo = state.range(0) == 0 ? est.DesPerfiles().Items(0)->Codigo.trimmed() : vidrio->PanelCodigo.trimmed();
    talvex::bench::EachPass mostradosCada;
    const talvex::bench::TimedLoop bucle(state);
    for (auto _ : state) {
        mostrados = 0;
        if (state.range(0) == 0)
            DiarioPresupuestos_Edit_LineaEstructura_DespiecePer::Abrir(&est, est.DesPerfiles().Items(0));
        else
            DiarioPresupuestos_Edit_LineaEstructura_DespieceVid::Abrir(&est, vidrio);
        mostradosCada.did(mostrados);
    }
    bucle.set();
    mostradosCada.set(state, "mostrados");
    state.SetLabel(state.range(0) == 0 ? "perfil" : "vidrio");
}
BENCHMARK(BM_AbrirDespiece)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_AbrirDespiece", "<", 50, "cut-list view opened (profile, glass)");
TALVEX_TIMED_SHARE("BM_AbrirDespiece", ">=", 0.9, "share of the loop timed");
TALVEX_WORK_IS("BM_AbrirDespiece", "mostrados", 1, "the line's code shown, every pass");

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    talvex::bench::initialize(&argc, argv);
    // The folder is written before any timing.
    QElapsedTimer t;
    t.start();
    carpeta();
    std::fprintf(stderr, "carpeta: %lld ms\n", static_cast<long long>(t.elapsed()));
    const int missed = talvex::bench::run();
    return missed;
}
