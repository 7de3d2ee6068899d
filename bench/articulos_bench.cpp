// The article masters on a large table: 20,000 accessories browsed (the
// form opened to its first painted page; the next row, picture shown and
// painted), four finishes proposed to a new accessory, an accessory with 50
// finish rows copied, and a DXF drawing converted into the 400 x 300 bitmap
// an accessory's picture takes.
#include "BenchGoals.h"
#include "controls/dialogs/DlgSelectOptionsList.h"
#include "controls/drawing/ImageExt.h"
#include "controls/grids/MyDbGrid.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Text.h"
#include "masters_business/articulos/Fichero_Accesorios.h"
#include "masters_business/MastersBusiness.h"
#include "masters_common/Fichero_Edit.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Imagen.h"
#include "masters_common/Maestro_Operaciones.h"
#include "masters_common/Maestro_Reglas.h"
#include "masters_common/Maestros.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Lookups.h"

#include "MaestrosBench.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

using namespace talvex;

constexpr int kAccesorios = 20000;
// The first ones carry a picture (a 400 x 300 JPEG photo-like drawing).
constexpr int kConImagen = 300;
const QString kAccesorio50 = QStringLiteral("ACC-50FILAS");
constexpr int kFilas = 50;

QString codigo(int n) { return QStringLiteral("ACC%1").arg(n, 6, 10, QLatin1Char('0')); }

QByteArray foto(int n)
{
    QImage img(400, 300, QImage::Format_RGB32);
    QPainter p(&img);
    for (int y = 0; y < 300; y += 10)
        p.fillRect(0, y, 400, 10, QColor((n * 7 + y) % 255, (y * 3) % 255, (n + 2 * y) % 255));
    p.setBrush(Qt::white);
    p.drawEllipse(100 + n % 50, 60, 200, 180);
    p.end();
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG", 85);
    return b;
}

void alta(GeneralApollo::TApolloTable2& t, const std::initializer_list<std::pair<const char*, QVariant>>& campos)
{
    t.Append();
    for (const auto& [campo, valor] : campos)
        t.FieldByName(QLatin1String(campo))->SetAsVariant(valor);
    t.Post();
}

QString carpetaGrande()
{
    static QTemporaryDir dir;
    static bool hecha = false;
    if (!hecha) {
        TData d(dir.path());
        bench::InicializaCarpeta(d);
        d.Acabados.Abre();
        for (const char* a : {"AL", "BL", "NG", "PL"})
            alta(d.Acabados, {{"CODIGO", QLatin1String(a)}, {"NOMBRE", QStringLiteral("Acabado %1").arg(QLatin1String(a))}});
        d.Acabados.Cierra();
        d.Proveedo.Abre();
        alta(d.Proveedo, {{"CODIGO", QStringLiteral("000000002")}, {"NOMBRE", QStringLiteral("Herrajes, S.L.")}});
        d.Proveedo.Cierra();
        d.Accesori.Abre();
        for (int n = 0; n < kAccesorios; ++n) {
            d.Accesori.Append();
            d.Accesori.FieldByName(QStringLiteral("CODIGO"))->SetAsString(codigo(n));
            d.Accesori.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("Accesorio de prueba %1").arg(n));
            d.Accesori.FieldByName(QStringLiteral("TIPO"))->SetAsInteger(1 + n % 19);
            d.Accesori.FieldByName(QStringLiteral("ESTADO"))->SetAsInteger(1 + n % 4);
            d.Accesori.FieldByName(QStringLiteral("UNIDAD"))->SetAsInteger(2);
            d.Accesori.FieldByName(QStringLiteral("PROVEEDOR"))->SetAsString(QStringLiteral("000000002"));
            d.Accesori.FieldByName(QStringLiteral("OBSERVAC"))->SetAsString(QStringLiteral("Observaciones %1").arg(n));
            if (n < kConImagen)
                d.Accesori.FieldByName(QStringLiteral("IMG"))->SetAsBytes(foto(n));
            d.Accesori.FieldByName(QStringLiteral("USUARIO"))->SetAsString(QStringLiteral("SUPER"));
            d.Accesori.Post();
        }
        alta(d.Accesori, {{"CODIGO", kAccesorio50}, {"NOMBRE", QStringLiteral("Accesorio de 50 acabados")},
                          {"PROVEEDOR", QStringLiteral("000000002")}, {"USUARIO", QStringLiteral("SUPER")}});
        d.Accesori.Cierra();
        d.Accesor2.Abre();
        for (int n = 0; n < kFilas; ++n)
            alta(d.Accesor2, {{"CODIGO", kAccesorio50}, {"ACABADO", QStringLiteral("A%1").arg(n, 2, 10, QLatin1Char('0'))},
                              {"COSTE", 2.5 + n}, {"HAYDTO", true}});
        d.Accesor2.Cierra();
        d.CierraTodas();
        hecha = true;
    }
    return dir.path();
}

struct Entorno : bench::Entorno {
    Entorno() : bench::Entorno(carpetaGrande(), [] { MastersBusiness::Instala(); }) {}
    ~Entorno() { Global::SetSeleccionaOpciones({}); }
};

void pinta(QWidget* w)
{
    w->repaint();
    QApplication::processEvents();
}

// From the entry call to the first page painted (rows in their state's
// colours, the first record's picture) and the form closed again.
void BM_Accesorios_PrimeraPagina(benchmark::State& state)
{
    Entorno e;
    int filas = 0;
    e.paso->Accion = [&](TForm& f) {
        pinta(&f);
        filas = f.findChild<TMyDbGrid*>(QStringLiteral("Grid"))->model()->rowCount();
    };
    for (auto _ : state)
        Fichero_Accesorios::Abrir(General::tem_Edit);
    state.counters["filas"] = filas;
    state.counters["accesorios"] = e.data.Accesori.RecordCount();
}
BENCHMARK(BM_Accesorios_PrimeraPagina)->Unit(benchmark::kMillisecond)->Iterations(20);
TALVEX_GOAL_MS("BM_Accesorios_PrimeraPagina", "<", 100, "browse to its first painted page");
TALVEX_WORK("BM_Accesorios_PrimeraPagina", "filas", "rows of the first page");
TALVEX_WORK("BM_Accesorios_PrimeraPagina", "accesorios", "accessories browsed");

// The next row in the open browse: its picture decoded and the form painted.
// The rows walked are those of the first accessories, each with a picture
// (record numbers 1 to kConImagen); the walk starts again on the first of
// them, wherever the browse's order puts other codes.
void BM_Accesorios_CambioDeFilaConImagen(benchmark::State& state)
{
    Entorno e;
    e.paso->Accion = [&](TForm& f) {
        auto* g = f.findChild<TMyDbGrid*>(QStringLiteral("Grid"));
        auto* imagen = f.findChild<TMyImage*>(QStringLiteral("Imagen"));
        const auto alPrimero = [&] {
            g->RunButton(mdgb_First);
            while (g->DataSet()->RecNo() != 1 && !g->DataSet()->Eof())
                g->RunButton(mdgb_Next);
            pinta(&f);
        };
        alPrimero();
        int anchos = 0;
        for (auto _ : state) {
            if (g->DataSet()->RecNo() >= kConImagen - 1 || g->DataSet()->RecNo() < 1) {
                state.PauseTiming();
                alPrimero();
                state.ResumeTiming();
            }
            g->RunButton(mdgb_Next);
            pinta(&f);
            anchos += imagen->Picture().Width();
        }
        state.counters["ancho"] = double(anchos) / double(state.iterations());
    };
    Fichero_Accesorios::Abrir(General::tem_Edit);
}
BENCHMARK(BM_Accesorios_CambioDeFilaConImagen)->Unit(benchmark::kMillisecond)->Iterations(200);
TALVEX_GOAL_MS("BM_Accesorios_CambioDeFilaConImagen", "<", 10, "next row with its picture");
TALVEX_WORK("BM_Accesorios_CambioDeFilaConImagen", "ancho", "picture width shown, mean of the rows");

// Runs the record form's step and answers the list of finishes with all
// four ticked.
class PasoConLista : public bench::Paso {
public:
    int Run(TForm& form) override
    {
        if (auto* lista = qobject_cast<TDlgSelectOptionsList_Form*>(&form)) {
            lista->SelectAll();
            form.SetModalResult(mrOk);
            return mrOk;
        }
        auto accion = std::exchange(Accion, nullptr);
        form.show();
        QApplication::processEvents();
        accion(form);
        Accion = accion;
        return bench::Sal(form);
    }
};

// A new accessory whose rows are entered: from the list of finishes shown
// (four ticked) to the four rows written and the grid painted.  The new
// accessory is removed, with its rows, as the form is left with Exit, so that
// every pass adds the same codes.
void BM_Accesorio_CuatroFilasPropuestas(benchmark::State& state)
{
    Entorno e;
    auto paso = std::make_shared<PasoConLista>();
    FormRuntime::SetModalRunner(paso);
    int n = 0, filas = 0;
    double ms = 0;
    paso->Accion = [&](TForm& f) {
        auto& form = static_cast<TFichero_Edit_Form&>(f);
        db::TDataSet& t = e.data.Accesori;
        t.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("NUEVO%1").arg(n++));
        t.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("Accesorio nuevo"));
        t.FieldByName(QStringLiteral("PROVEEDOR"))->SetAsString(QStringLiteral("000000002"));
        form.GuardaClave();
        QElapsedTimer reloj;
        reloj.start();
        form.ProponeAcabados();
        pinta(form.Grid);
        ms = double(reloj.nsecsElapsed()) / 1e6;
        filas = form.Grid->model()->rowCount();
    };
    const TMaestro& accesorios = Maestro_Basico(Global::fm_Accesorios);
    int quitados = 0, minimo = -1;
    for (auto _ : state) {
        ms = 0;
        filas = 0;
        Fichero_Accesorios_Edit::Abrir(General::rem_Add);
        state.SetIterationTime(ms / 1e3);
        state.PauseTiming();
        minimo = minimo < 0 ? filas : std::min(minimo, filas);
        accesorios.TablaGemela()->Refresh();
        quitados += !GeneralApollo::Apollo_Existe(accesorios.TablaGemela(), QStringLiteral("COD"),
                                                  accesorios.Clave(QStringLiteral("NUEVO%1").arg(n - 1)));
        state.ResumeTiming();
    }
    // The fewest rows any iteration wrote: one that stopped early shows.
    state.counters["filas"] = minimo;
    state.counters["quitados"] = quitados;
}
BENCHMARK(BM_Accesorio_CuatroFilasPropuestas)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);
TALVEX_GOAL_MS("BM_Accesorio_CuatroFilasPropuestas", "<", 50, "four finishes proposed");
TALVEX_WORK("BM_Accesorio_CuatroFilasPropuestas", "filas", "finish rows written to the new accessory");
TALVEX_WORK("BM_Accesorio_CuatroFilasPropuestas", "quitados", "new accessories removed as the form is left");

// The copy of the accessory with 50 rows under a new code, in one undo
// scope; each copy is removed again, with its rows, outside the timing, so
// that every pass copies into the same table (and the browse's first rows
// stay those of the other benchmarks).
void BM_Accesorio50Filas_Copia(benchmark::State& state)
{
    Entorno e;
    const TMaestro& accesorios = Maestro_Basico(Global::fm_Accesorios);
    const QString copia = QStringLiteral("ACC-COPIA");
    int filas = 0, quitadas = 0;
    for (auto _ : state) {
        Maestro_Copiar(accesorios, kAccesorio50, copia);
        state.PauseTiming();
        // The copy's rows counted on the rows' twin, then the copy removed.
        db::TApolloTable* gemela = e.data.Accesor2.TablaAux();
        gemela->Refresh();
        filas = 0;
        for (bool hay = GeneralApollo::Apollo_Busca(gemela, QStringLiteral("COD"), Maestro_ClaveFilas(copia));
             hay && !GeneralApollo::Apollo_ClaveEofODistinta(gemela, Maestro_ClaveFilas(copia)); gemela->Next())
            ++filas;
        Maestro_BorraNuevo(accesorios);
        accesorios.TablaGemela()->Refresh();
        quitadas += !GeneralApollo::Apollo_Existe(accesorios.TablaGemela(), QStringLiteral("COD"), accesorios.Clave(copia));
        state.ResumeTiming();
    }
    state.counters["filas"] = filas;
    state.counters["copias_quitadas"] = quitadas;
}
BENCHMARK(BM_Accesorio50Filas_Copia)->Unit(benchmark::kMillisecond)->Iterations(30);
TALVEX_GOAL_MS("BM_Accesorio50Filas_Copia", "<", 50, "50-row accessory copied");
TALVEX_WORK("BM_Accesorio50Filas_Copia", "filas", "finish rows of the copy");
TALVEX_WORK("BM_Accesorio50Filas_Copia", "copias_quitadas", "copies removed again after the timing");

// A profile-like drawing: 500 closed polylines with bulges and 50 short texts.
std::string dibujo()
{
    std::string s = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < 500; ++i) {
        const double x = (i % 25) * 12.0, y = (i / 25) * 12.0;
        s += "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n";
        s += "10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) + "\n42\n0.3\n";
        s += "10\n" + std::to_string(x + 10) + "\n20\n" + std::to_string(y) + "\n";
        s += "10\n" + std::to_string(x + 10) + "\n20\n" + std::to_string(y + 10) + "\n42\n-0.2\n";
        s += "10\n" + std::to_string(x) + "\n20\n" + std::to_string(y + 10) + "\n";
        if (i % 10 == 0)
            s += "0\nTEXT\n8\n0\n10\n" + std::to_string(x + 1) + "\n20\n" + std::to_string(y + 1) +
                 "\n40\n3\n1\nP" + std::to_string(i) + "\n";
    }
    return s + "0\nENDSEC\n0\nEOF\n";
}

// A DXF file read, drawn into a 400 x 300 bitmap in a temporary file, read
// back and the file removed: what the picture's Add does with a drawing.
void BM_DxfABitmap400x300(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString fichero = dir.filePath(QStringLiteral("PERFIL.DXF"));
    QFile f(fichero);
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray::fromStdString(dibujo()));
    f.close();
    qint64 bytes = 0;
    for (auto _ : state) {
        const TMaestro_ImagenLeida l = Maestro_LeeImagen(fichero, 400, 300, dir.filePath(QStringLiteral("Temp")));
        bytes = l.Bytes.size();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_DxfABitmap400x300)->Unit(benchmark::kMillisecond)->Iterations(30);
TALVEX_GOAL_MS("BM_DxfABitmap400x300", "<", 200, "DXF of 500 figures to a BMP");
TALVEX_WORK("BM_DxfABitmap400x300", "bytes", "bytes of the bitmap read back");

} // namespace

TALVEX_BENCHMARK_QT_MAIN()
