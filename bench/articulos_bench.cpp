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

#include <cstdlib>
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

// Whether a picture is the photo of accessory `codigo`: 400 x 300, its top
// stripe in foto()'s colour for the code's number (within the JPEG's loss).
bool esSuFoto(const QString& codigo, const QImage& imagen)
{
    bool numero = false;
    const int n = codigo.trimmed().mid(3).toInt(&numero);
    if (!numero || imagen.width() != 400 || imagen.height() != 300)
        return false;
    const QColor p = imagen.pixelColor(20, 5);
    const QColor c((n * 7) % 255, 0, n % 255);
    return std::abs(p.red() - c.red()) <= 8 && std::abs(p.green() - c.green()) <= 8 && std::abs(p.blue() - c.blue()) <= 8;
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
// colours, the first record's picture) and the form closed again.  The page
// is read back from the view: the rows it paints, each with the code of its
// place in code order ("ACC-50FILAS", then ACC000000 on).
void BM_Accesorios_PrimeraPagina(benchmark::State& state)
{
    Entorno e;
    bench::TFilasVistas vistas;
    const auto esperado = [](int r) { return r == 0 ? kAccesorio50 : codigo(r - 1); };
    e.paso->Accion = [&](TForm& f) {
        pinta(&f);
        vistas = bench::FilasVistas(f.findChild<TMyDbGrid*>(QStringLiteral("Grid")), QStringLiteral("CODIGO"),
                                    kAccesorios + 1, esperado);
    };
    // Each pass's page, the fewest rows of the passes.
    talvex::bench::EachPass filas, codigos;
    for (auto _ : state) {
        vistas = {};
        Fichero_Accesorios::Abrir(General::tem_Edit);
        filas.did(vistas.Vistas);
        codigos.did(vistas.Bien);
    }
    filas.set(state, "filas");
    state.counters["filas_caben"] = vistas.Caben;
    codigos.set(state, "codigos");
}
BENCHMARK(BM_Accesorios_PrimeraPagina)->Unit(benchmark::kMillisecond)->Iterations(20)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Accesorios_PrimeraPagina", "<", 100, "browse to its first painted page");
TALVEX_WORK_EXPECTED("BM_Accesorios_PrimeraPagina", "filas", "==", "filas_caben",
                     "rows painted, those the view holds (the fewest of the passes)");
TALVEX_WORK_EXPECTED("BM_Accesorios_PrimeraPagina", "codigos", "==", "filas_caben",
                     "rows showing the first codes in order, all of the page (the fewest of the passes)");
// The browse's grid on a 1366 x 768 screen holds at least 10 rows.
TALVEX_WORK_AT_LEAST("BM_Accesorios_PrimeraPagina", "filas", 10, "rows painted");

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
        // Before each move the picture shown is cleared (outside the
        // timing): the picture after it is the one the move showed, on the
        // record after the one it started from.
        int imagenes = 0, desde = 0;
        for (auto _ : state) {
            state.PauseTiming();
            if (g->DataSet()->RecNo() >= kConImagen - 1 || g->DataSet()->RecNo() < 1)
                alPrimero();
            desde = g->DataSet()->RecNo();
            imagen->Picture().Clear();
            state.ResumeTiming();
            g->RunButton(mdgb_Next);
            pinta(&f);
            state.PauseTiming();
            imagenes += g->DataSet()->RecNo() == desde + 1
                        && esSuFoto(g->DataSet()->FieldByName(QStringLiteral("CODIGO"))->AsString(),
                                    imagen->Picture().Graphic());
            state.ResumeTiming();
        }
        state.counters["imagenes"] = imagenes;
    };
    Fichero_Accesorios::Abrir(General::tem_Edit);
}
BENCHMARK(BM_Accesorios_CambioDeFilaConImagen)->Unit(benchmark::kMillisecond)->Iterations(200)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Accesorios_CambioDeFilaConImagen", "<", 10, "next row with its picture");
TALVEX_WORK_IS("BM_Accesorios_CambioDeFilaConImagen", "imagenes", 200,
               "moves to the next record showing the photo written for its code, every one");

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
    int n = 0, filas = 0, acabados = 0;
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
        // The folder's four finishes, in code order.
        static const QStringList cuatro = {QStringLiteral("AL"), QStringLiteral("BL"), QStringLiteral("NG"), QStringLiteral("PL")};
        acabados = bench::FilasConTexto(form.Grid, QStringLiteral("ACABADO"), [](int r) { return cuatro.value(r); });
    };
    const TMaestro& accesorios = Maestro_Basico(Global::fm_Accesorios);
    int quitados = 0, minimo = -1, minimoAcabados = -1;
    for (auto _ : state) {
        ms = 0;
        filas = acabados = 0;
        Fichero_Accesorios_Edit::Abrir(General::rem_Add);
        state.SetIterationTime(ms / 1e3);
        state.PauseTiming();
        minimo = minimo < 0 ? filas : std::min(minimo, filas);
        minimoAcabados = minimoAcabados < 0 ? acabados : std::min(minimoAcabados, acabados);
        accesorios.TablaGemela()->Refresh();
        quitados += !GeneralApollo::Apollo_Existe(accesorios.TablaGemela(), QStringLiteral("COD"),
                                                  accesorios.Clave(QStringLiteral("NUEVO%1").arg(n - 1)));
        state.ResumeTiming();
    }
    // The fewest rows any iteration wrote: one that stopped early shows.
    state.counters["filas"] = minimo;
    state.counters["acabados"] = minimoAcabados;
    state.counters["quitados"] = quitados;
}
BENCHMARK(BM_Accesorio_CuatroFilasPropuestas)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(30)
    ->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Accesorio_CuatroFilasPropuestas", "<", 50, "four finishes proposed");
TALVEX_WORK_IS("BM_Accesorio_CuatroFilasPropuestas", "filas", 4, "finish rows written to the new accessory, the fewest: the folder's 4");
TALVEX_WORK_IS("BM_Accesorio_CuatroFilasPropuestas", "acabados", 4, "rows showing AL, BL, NG and PL in order, the fewest");
TALVEX_WORK_IS("BM_Accesorio_CuatroFilasPropuestas", "quitados", 30, "new accessories removed as the form is left, one a run");

// The copy of the accessory with 50 rows under a new code, in one undo
// scope; each copy is removed again, with its rows, outside the timing, so
// that every pass copies into the same table (and the browse's first rows
// stay those of the other benchmarks).
void BM_Accesorio50Filas_Copia(benchmark::State& state)
{
    Entorno e;
    const TMaestro& accesorios = Maestro_Basico(Global::fm_Accesorios);
    const QString copia = QStringLiteral("ACC-COPIA");
    int quitadas = 0;
    talvex::bench::EachPass filas, coste;
    for (auto _ : state) {
        Maestro_Copiar(accesorios, kAccesorio50, copia);
        state.PauseTiming();
        // The copy's rows counted on the rows' twin, then the copy removed.
        db::TApolloTable* gemela = e.data.Accesor2.TablaAux();
        gemela->Refresh();
        int n = 0;
        double c = 0;
        for (bool hay = GeneralApollo::Apollo_Busca(gemela, QStringLiteral("COD"), Maestro_ClaveFilas(copia));
             hay && !GeneralApollo::Apollo_ClaveEofODistinta(gemela, Maestro_ClaveFilas(copia)); gemela->Next()) {
            ++n;
            c += gemela->FieldByName(QStringLiteral("COSTE"))->AsFloat();
        }
        filas.did(n);
        coste.did(c);
        Maestro_BorraNuevo(accesorios);
        accesorios.TablaGemela()->Refresh();
        quitadas += !GeneralApollo::Apollo_Existe(accesorios.TablaGemela(), QStringLiteral("COD"), accesorios.Clave(copia));
        state.ResumeTiming();
    }
    filas.set(state, "filas");
    coste.set(state, "coste");
    state.counters["copias_quitadas"] = quitadas;
}
BENCHMARK(BM_Accesorio50Filas_Copia)->Unit(benchmark::kMillisecond)->Iterations(30)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Accesorio50Filas_Copia", "<", 50, "50-row accessory copied");
TALVEX_WORK_IS("BM_Accesorio50Filas_Copia", "filas", kFilas, "finish rows of the copy, those of the original (the fewest)");
// The original's rows cost 2.5 + n, n from 0 to 49: 50 x 2.5 + 1,225.
TALVEX_WORK_IS("BM_Accesorio50Filas_Copia", "coste", 1350, "sum of the copy's row costs, the original's (the least)");
TALVEX_WORK_IS("BM_Accesorio50Filas_Copia", "copias_quitadas", 30, "copies removed again after the timing, one a run");

// A profile-like drawing: 500 closed polylines with bulges and 50 short texts
// in 20 rows of 25; with `hueco`, the four middle rows (8 to 11) left out,
// the drawing as high and as wide.
std::string dibujo(bool hueco = false)
{
    std::string s = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < 500; ++i) {
        if (hueco && i / 25 >= 8 && i / 25 < 12)
            continue;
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

// Dark pixels of a bitmap's middle band (rows 130 to 169 of its 300): the
// four middle rows of figures, drawn whole or left out.
int oscurosEnMedio(const QImage& imagen)
{
    int n = 0;
    for (int y = 130; y < 170 && y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            n += qGray(imagen.pixel(x, y)) < 128;
    return n;
}

// A DXF file read, drawn into a 400 x 300 bitmap in a temporary file, read
// back and the file removed: what the picture's Add does with a drawing.
// The passes take turns between the drawing whole and the drawing with its
// middle rows left out (two files): each pass's bitmap must be its own
// drawing's, dark in the middle band or blank there, so that a bitmap kept
// from one pass and handed back by the next misses.
void BM_DxfABitmap400x300(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString ficheros[2] = {dir.filePath(QStringLiteral("PERFIL.DXF")), dir.filePath(QStringLiteral("HUECO.DXF"))};
    for (int i = 0; i < 2; ++i) {
        QFile f(ficheros[i]);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray::fromStdString(dibujo(i == 1)));
        f.close();
    }
    QByteArray bytes, entero;
    // Each pass's bitmap, the one before it emptied first (outside the
    // timing): its bytes, the fewest of the passes.
    talvex::bench::Passes passes(state);
    int pasada = 0;
    for (auto _ : state) {
        const int turno = pasada++ % 2;
        passes.fresh([&] { bytes.clear(); });
        const TMaestro_ImagenLeida l = Maestro_LeeImagen(ficheros[turno], 400, 300, dir.filePath(QStringLiteral("Temp")));
        bytes = l.Bytes;
        passes.check([&] {
            passes.did("bytes_cada_pasada", double(bytes.size()));
            // The middle rows' hundred figures leave dark pixels there.
            const int medio = oscurosEnMedio(QImage::fromData(bytes, "BMP"));
            passes.did("su_dibujo", turno == 0 ? medio >= 200 : medio == 0);
            if (turno == 0)
                entero = bytes; // the counters below read the whole drawing's
        });
    }
    passes.set();
    // The bitmap decoded apart: its size and the pixels the figures left dark.
    const QImage imagen = QImage::fromData(entero, "BMP");
    int oscuros = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            oscuros += qGray(imagen.pixel(x, y)) < 128;
    state.counters["bytes"] = double(entero.size());
    // A monochrome BMP: 62 bytes of headers and palette, rows of whole 32-bit words.
    state.counters["bytes_bmp"] = 62.0 + (imagen.width() + 31) / 32 * 4 * imagen.height();
    state.counters["ancho"] = imagen.width();
    state.counters["ancho_cabe"] = imagen.width() <= 400;
    state.counters["alto"] = imagen.height();
    state.counters["pixeles_oscuros"] = oscuros;
}
BENCHMARK(BM_DxfABitmap400x300)->Unit(benchmark::kMillisecond)->Iterations(30)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_DxfABitmap400x300", "<", 200, "DXF of 500 figures to a BMP");
TALVEX_WORK_EXPECTED("BM_DxfABitmap400x300", "bytes", "==", "bytes_bmp", "bytes of the bitmap read back, a BMP of its size");
TALVEX_WORK_EXPECTED("BM_DxfABitmap400x300", "bytes_cada_pasada", "==", "bytes_bmp",
                     "bytes of the bitmap each pass made, the fewest: the BMP's");
// The drawing, some 300 x 240 mm, fills the 400 x 300 box's height, kept in proportion.
TALVEX_WORK_IS("BM_DxfABitmap400x300", "alto", 300, "height of the bitmap decoded");
TALVEX_WORK_AT_LEAST("BM_DxfABitmap400x300", "ancho", 360, "width of the bitmap decoded");
TALVEX_WORK_IS("BM_DxfABitmap400x300", "ancho_cabe", 1, "the width within the box's 400");
// 500 separate figures some 12 pixels across: each leaves at least 4 dark pixels.
TALVEX_WORK_AT_LEAST("BM_DxfABitmap400x300", "pixeles_oscuros", 2000, "dark pixels, the figures drawn");
TALVEX_WORK_IS("BM_DxfABitmap400x300", "su_dibujo", 1,
               "passes whose bitmap is their own drawing's (whole, or its middle rows blank), every one");

} // namespace

TALVEX_BENCHMARK_QT_MAIN()
