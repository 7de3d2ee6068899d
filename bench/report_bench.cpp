// The report engine's speed goals:
//   BM_OfferToPdf        100 offer-like rows (a marked-up description, a
//                        vector picture, six figures; about 25 pages),
//                        prepared and written to PDF            < 1 s
//   BM_FirstPreviewPage  the same report prepared and its first page drawn
//                        at the preview's fit-to-width zoom     < 300 ms
//   BM_PrepareRows       10,000 one-line rows prepared (two passes) < 1 s
//   BM_PageAt100Dpi      one offer page drawn at 100 dpi        < 20 ms
//   BM_MarkupUnclosed    160,000 "<" without a ">" through the markup
//                        parser (a text pasted into a memo)     < 50 ms
//   BM_OfferToPng        the offer's 25 pages to PNG files at 300 dpi < 3 s
//   BM_ListingToXlsx     a listing of 20,000 rows to XLSX       < 3 s
//   BM_ListingToText     the same listing to its text           < 0.3 s
#include "BenchGoals.h"
#include "LecturaBench.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "report/PreparedPages.h"
#include "report/Report.h"
#include "report/ReportMarkup.h"
#include "report/ReportExport.h"
#include "report/ReportPdf.h"
#include "report/ReportRender.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPicture>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

#include <cmath>

namespace {

using namespace report;

// A window drawn as the structure pictures are: frame, sashes, glass, handles.
QByteArray structurePicture(int n)
{
    QPicture picture;
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 4));
    const double w = 1200 + 10 * (n % 7), h = 1000;
    p.drawRect(QRectF(0, 0, w, h));
    for (int sash = 0; sash < 2; ++sash) {
        const QRectF r(sash * w / 2 + 40, 40, w / 2 - 80, h - 80);
        p.setBrush(QColor(210, 230, 245));
        p.drawRect(r);
        p.setBrush(Qt::NoBrush);
        for (int k = 0; k < 8; ++k)
            p.drawLine(QPointF(r.left() + k * 10, r.top()), QPointF(r.left() + k * 10, r.bottom()));
        p.drawEllipse(QPointF(sash ? r.left() + 30 : r.right() - 30, r.center().y()), 12, 12);
        p.drawLine(r.topLeft(), r.center());
        p.drawLine(r.bottomLeft(), r.center());
    }
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer);
    return bytes;
}

QByteArray logo()
{
    QImage image(600, 200, QImage::Format_RGB32);
    image.fill(QColor(30, 80, 160));
    QPainter p(&image);
    p.setPen(Qt::white);
    p.setFont(QFont("Liberation Sans", 60, QFont::Bold));
    p.drawText(image.rect(), Qt::AlignCenter, "TALVEX");
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct Offer {
    db::TClientDataSet Lineas{"TmpLineas"};
    TReport Report{"Oferta"};

    Offer()
    {
        const char* fields[] = {"LINEASTR", "REFERENCIA", "ANCHO", "ALTO", "UNIDADES", "PRECIO", "IMPORTE"};
        for (const char* f : fields)
            Lineas.FieldDefs().Add(f, db::ftString, 20);
        Lineas.FieldDefs().Add("DESCRIPCIO", db::ftMemo);
        Lineas.FieldDefs().Add("IMAGEN", db::ftBlob);
        Lineas.CreateDataSet();
        for (int i = 1; i <= 100; ++i) {
            Lineas.Append();
            Lineas.FieldByName("LINEASTR")->SetAsString(QString::number(i));
            Lineas.FieldByName("REFERENCIA")->SetAsString(QStringLiteral("SALON %1").arg(i));
            Lineas.FieldByName("ANCHO")->SetAsString(QString::number(1200 + i));
            Lineas.FieldByName("ALTO")->SetAsString("1.000");
            Lineas.FieldByName("UNIDADES")->SetAsString(QString::number(1 + i % 3));
            Lineas.FieldByName("PRECIO")->SetAsString(QStringLiteral("%1,50").arg(400 + i));
            Lineas.FieldByName("IMPORTE")->SetAsString(QStringLiteral("1.%1,00").arg(200 + i));
            Lineas.FieldByName("DESCRIPCIO")
                ->SetAsString(QStringLiteral("<b>Ventana practicable 2 hojas PR60</b> con vidrio de cámara 4/16/4 "
                                             "bajo emisivo, herrajes oscilobatientes, acabado <font "
                                             "color=\"#804000\">blanco RAL 9016</font> y persiana número %1.")
                                  .arg(i));
            Lineas.FieldByName("IMAGEN")->SetAsBytes(structurePicture(i));
            Lineas.Post();
        }
        Lineas.First();

        Report.Page().LeftMargin = 15;
        TBand& cab = Report.PageHeader().SetHeight(120);
        cab.Picture("Logo", 0, 0, 240, 80).SetData(logo());
        cab.Memo("Empresa", 250, 0, 250, 60, "Carpintería Demo, S.L.\r\nPolígono Norte, 12\r\n46000 Valencia")
            .SetStretch(true);
        cab.Memo("Titulo", 500, 0, 198, 24, "Presupuesto").SetFont("Arial", 16, true).SetHAlign(haRight);
        cab.Memo("Pagina", 500, 30, 198, 18, "Página [PAGE#]/[TOTALPAGES]").SetHAlign(haRight);
        cab.Box("Datos", 0, 90, 698, 26).SetFill(QColor(235, 240, 245));
        cab.Memo("Numero", 4, 94, 300, 18, "Número 2026/00001   Fecha [DATE]");

        TDataBand& lin = Report.Master(Lineas, "BandaLineas");
        lin.SetHeight(190).SetStretch(true);
        lin.Box("LinRec", 0, 2, 698, 184).SetStretchToBand(true).SetFrame(fsAll, Qt::darkGray);
        lin.Picture("Imagen", 4, 6, 200, 176).SetField("IMAGEN");
        lin.Memo("Descripcion", 210, 6, 484, 40, "[DESCRIPCIO]").SetMarkup(true).SetStretch(true);
        const char* labels[] = {"Línea", "Referencia", "Ancho", "Alto", "Unidades", "Precio"};
        const char* values[] = {"[LINEASTR]", "[REFERENCIA]", "[ANCHO]", "[ALTO]", "[UNIDADES]", "[PRECIO]"};
        for (int k = 0; k < 6; ++k) {
            const double x = 210 + (k % 3) * 161, y = 60 + (k / 3) * 44;
            lin.Memo(QStringLiteral("Et%1").arg(k), x, y, 157, 16, labels[k]).SetFontSize(7).SetShiftMode(smAlways);
            lin.Memo(QStringLiteral("Va%1").arg(k), x, y + 16, 157, 22, values[k])
                .SetHAlign(haRight)
                .SetFrame(fsBottom, Qt::gray)
                .SetShiftMode(smAlways);
        }
        lin.Memo("Importe", 532, 150, 162, 24, "[IMPORTE] €")
            .SetHAlign(haRight)
            .SetBold(true)
            .SetShiftMode(smAlways);

        TBand& pie = Report.Summary().AtPageFoot().SetHeight(80);
        pie.Box("Total", 400, 4, 298, 72).SetFill(QColor(235, 240, 245));
        pie.Memo("Base", 404, 8, 290, 18, "Base imponible: 123.456,00 €").SetHAlign(haRight);
        pie.Memo("Iva", 404, 28, 290, 18, "IVA 21%: 25.925,76 €").SetHAlign(haRight);
        pie.Memo("TotalImp", 404, 50, 290, 20, "Total: 149.381,76 €").SetHAlign(haRight).SetBold(true);
    }
};

// The offer's 100 rows make 25 pages (the layout above: four rows a page).
constexpr int kOfferPages = 25;

// A listing's pages by its layout: A4 less 10 mm margins is 277 mm, 1,046.9
// units; under the 30-unit header, 63 rows of 16 units a page.
constexpr int kRowsPerPage = 63;
constexpr int listingPages(int rows) { return (rows + kRowsPerPage - 1) / kRowsPerPage; }

struct Listing {
    db::TClientDataSet Filas{"TablaTmp"};
    TReport Report{"Listado"};
    explicit Listing(int rows)
    {
        Filas.FieldDefs().Add("CODIGO", db::ftString, 15);
        Filas.FieldDefs().Add("NOMBRE", db::ftString, 60);
        Filas.FieldDefs().Add("COSTE", db::ftFloat);
        Filas.CreateDataSet();
        for (int i = 0; i < rows; ++i) {
            Filas.Append();
            Filas.FieldByName("CODIGO")->SetAsString(QStringLiteral("ACC%1").arg(i, 6, 10, QLatin1Char('0')));
            Filas.FieldByName("NOMBRE")->SetAsString(QStringLiteral("Accesorio de prueba número %1").arg(i));
            Filas.FieldByName("COSTE")->SetAsFloat(i * 1.25);
            Filas.Post();
        }
        Filas.First();
        Report.PageHeader().SetHeight(30).Memo("Titulo", 0, 0, 700, 20,
                                                "Listado del fichero de accesorios - Pág. [PAGE#]/[TOTALPAGES]");
        TDataBand& b = Report.Master(Filas);
        b.SetHeight(16);
        b.Memo("Codigo", 0, 0, 120, 16, "[CODIGO]");
        b.Memo("Nombre", 120, 0, 460, 16, "[NOMBRE]");
        b.Memo("Coste", 580, 0, 110, 16, "[COSTE]").SetDisplayFormat("#,##0.00").SetHAlign(haRight);
    }
};

// Pixels of a page's picture that are not white, one in 16 sampled: what
// the renderer drew.
int drawn(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            n += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
}

// The fewest pixels a page of the offer shows, one in 16 sampled, at dpi:
// the header's logo (240 x 80 units, all blue) and its shaded box (698 x 26),
// and in each of the page's rows the glass of the two sashes of its picture
// (a 1,200 x 1,000 drawing in 200 x 176, so 200 x 166.7; the sashes 520 x
// 920 each), less a tenth for the edges.  Units are 96 an inch.
int drawnAtLeast(double dpi, int rows)
{
    const double z = dpi / 96;
    const double glass = 2 * (520.0 / 1200 * 200) * (920.0 / 1000 * 166.7);
    const double area = (240 * 80 + 698 * 26 + rows * glass) * z * z;
    return int(area / 16 * 0.9);
}

// The distinct captures of a pattern's first group in a text.
int distinct(const QByteArray& text, const QRegularExpression& pattern)
{
    QSet<QString> seen;
    for (auto it = pattern.globalMatch(QString::fromUtf8(text)); it.hasNext();)
        seen.insert(it.next().captured(1));
    return int(seen.size());
}

void BM_OfferToPdf(benchmark::State& state)
{
    std::unique_ptr<Offer> offer;
    QTemporaryDir dir;
    const QString file = dir.filePath("oferta.pdf");
    // Each pass's pages, prepared by a report made afresh before it and in
    // the file it wrote (removed before it), outside the timing.
    talvex::bench::Passes passes(state);
    for (auto _ : state) {
        passes.fresh([&] {
            offer = std::make_unique<Offer>();
            QFile::remove(file);
        });
        if (!offer->Report.Prepare() || !ExportPdf(offer->Report.PreparedPages(), file, {}))
            state.SkipWithError("no se ha podido generar");
        passes.check([&] {
            passes.did("pages", offer->Report.PreparedPages().Count());
            passes.did("pages_written", talvex::bench::paginasPdf(file));
        });
    }
    passes.set();
    state.counters["kb"] = std::round(QFileInfo(file).size() / 1024.0);
    // The last PDF read back: its pages (pdftotext ends each with a form
    // feed) and the rows' references in its text.
    bool read = false;
    const QString text = talvex::bench::textoPdf(state, file, read);
    if (!read)
        return;
    state.counters["pdf_pages"] = double(text.count(u'\f'));
    state.counters["pdf_rows"] = distinct(text.toUtf8(), QRegularExpression("SALON (\\d+)"));
}
BENCHMARK(BM_OfferToPdf)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_OfferToPdf", "<", 1000, "100 offer rows to PDF");
TALVEX_WORK_IS("BM_OfferToPdf", "pages", kOfferPages, "pages prepared, the fewest of the passes");
TALVEX_WORK_IS("BM_OfferToPdf", "pages_written", kOfferPages, "pages in the file each pass wrote, the fewest");
TALVEX_WORK_IS("BM_OfferToPdf", "pdf_pages", kOfferPages, "pages of the PDF read back");
TALVEX_WORK_IS("BM_OfferToPdf", "pdf_rows", 100, "rows in the PDF's text, the 100 of the data");
// The size of a compressed file has no figure its input implies.
TALVEX_WORK_VARIES("BM_OfferToPdf", "kb", "KB of the PDF file");

void BM_FirstPreviewPage(benchmark::State& state)
{
    // Each pass prepares a report made afresh before it (outside the
    // timing): the page it draws is of its own preparation.
    std::unique_ptr<Offer> offer;
    talvex::bench::Passes passes(state);
    for (auto _ : state) {
        passes.fresh([&] { offer = std::make_unique<Offer>(); });
        if (!offer->Report.Prepare() || offer->Report.PreparedPages().Count() == 0) {
            state.SkipWithError("no se ha podido preparar");
            break;
        }
        // A 1366-pixel-wide preview fits the A4 page at about 1.6.
        TRenderer renderer;
        const QImage image = renderer.RenderImage(offer->Report.PreparedPages().Page(0), 96 * 1.6);
        benchmark::DoNotOptimize(image.bits());
        passes.check([&] { passes.did("pixels", drawn(image)); });
    }
    passes.set();
    state.counters["pixels_least"] = drawnAtLeast(96 * 1.6, 4);
}
BENCHMARK(BM_FirstPreviewPage)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_FirstPreviewPage", "<", 300, "first preview page");
TALVEX_WORK_EXPECTED("BM_FirstPreviewPage", "pixels", ">=", "pixels_least",
                     "pixels drawn on the page (one in 16), at least the logo, shading and glass of its four rows, "
                     "the fewest of the passes");

void BM_PrepareRows(benchmark::State& state)
{
    // Each pass prepares a listing made afresh before it (outside the
    // timing): the pages after it are its own.
    std::unique_ptr<Listing> listing;
    talvex::bench::Passes passes(state);
    for (auto _ : state) {
        passes.fresh([&] { listing = std::make_unique<Listing>(int(state.range(0))); });
        listing->Report.Prepare();
        passes.check([&] { passes.did("pages", listing->Report.PreparedPages().Count()); });
    }
    passes.set();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrepareRows)->Arg(10000)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_PrepareRows", "<", 1000, "10,000 rows prepared");
TALVEX_WORK_IS("BM_PrepareRows", "pages", listingPages(10000), "pages prepared, the layout's for 10,000 rows");

void BM_PageAt100Dpi(benchmark::State& state)
{
    Offer offer;
    offer.Report.Prepare();
    const TPreparedPage& page = offer.Report.PreparedPages().Page(1);
    talvex::bench::EachPass pixels;
    for (auto _ : state) {
        TRenderer renderer;
        const QImage image = renderer.RenderImage(page, 100);
        benchmark::DoNotOptimize(image.bits());
        state.PauseTiming();
        pixels.did(drawn(image));
        state.ResumeTiming();
    }
    pixels.set(state, "pixels");
    state.counters["pixels_least"] = drawnAtLeast(100, 4);
}
BENCHMARK(BM_PageAt100Dpi)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_PageAt100Dpi", "<", 20, "offer page at 100 dpi");
TALVEX_WORK_EXPECTED("BM_PageAt100Dpi", "pixels", ">=", "pixels_least",
                     "pixels drawn on the page (one in 16), at least the logo, shading and glass of its four rows, "
                     "the fewest of the passes");

void BM_MarkupUnclosed(benchmark::State& state)
{
    const QString texto(qsizetype(state.range(0)), u'<');
    talvex::bench::EachPass chars;
    for (auto _ : state) {
        TMarkupText m = ParseMarkup(texto);
        benchmark::DoNotOptimize(m.Text.data());
        chars.did(double(m.Text.size()));
    }
    chars.set(state, "chars");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MarkupUnclosed)->Arg(160000)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_MarkupUnclosed", "<", 50, "160,000 unclosed markup signs");
TALVEX_WORK_IS("BM_MarkupUnclosed", "chars", 160000, "characters of the text parsed, every sign kept as text");
void BM_OfferToPng(benchmark::State& state)
{
    Offer offer;
    offer.Report.Prepare();
    QTemporaryDir dir;
    QStringList written;
    // The pictures each pass left in the folder (emptied before it, outside
    // the timing), whatever the export says it wrote.
    talvex::bench::EachPass pictures;
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(f));
        written.clear();
        state.ResumeTiming();
        if (!ExportImages(offer.Report.PreparedPages(), dir.filePath("oferta.png"), {}, &written, nullptr))
            state.SkipWithError("no se ha podido generar");
        state.PauseTiming();
        int left = 0;
        for (const QString& f : QDir(dir.path()).entryList({"*.png"}, QDir::Files))
            left += QFileInfo(dir.filePath(f)).size() > 0;
        pictures.did(left);
        state.ResumeTiming();
    }
    pictures.set(state, "pictures_left");
    state.counters["pages"] = written.size();
    qint64 bytes = 0;
    for (const QString& f : written)
        bytes += QFileInfo(f).size();
    state.counters["bytes"] = double(bytes);
    // A4 at 300 dpi: 210 x 297 mm, 2,480 x 3,508 pixels (one either way for
    // the rounding), read from each file's header.
    int a4 = 0;
    for (const QString& f : written) {
        const QSize size = QImageReader(f).size();
        a4 += std::abs(size.width() - 2480) <= 1 && std::abs(size.height() - 3508) <= 1;
    }
    state.counters["a4_pictures"] = a4;
}
// The pages are drawn on other threads: the cpu counts all of them.
BENCHMARK(BM_OfferToPng)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_OfferToPng", "<", 3000, "25 pages to PNG at 300 dpi");
TALVEX_WORK_IS("BM_OfferToPng", "pictures_left", kOfferPages, "pictures in the folder after each pass, the fewest");
TALVEX_WORK_IS("BM_OfferToPng", "pages", kOfferPages, "pictures written, one a page");
TALVEX_WORK_IS("BM_OfferToPng", "a4_pictures", kOfferPages, "pictures of an A4 page at 300 dpi, one a page");

void BM_ListingToXlsx(benchmark::State& state)
{
    Listing listing(20000);
    listing.Report.Prepare();
    QTemporaryDir dir;
    const QString xlsx = dir.filePath("listado.xlsx");
    // The file each pass wrote (removed before it, outside the timing).
    talvex::bench::EachPass files;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(xlsx);
        state.ResumeTiming();
        if (!ExportXlsx(listing.Report.PreparedPages(), xlsx, {}, nullptr))
            state.SkipWithError("no se ha podido generar");
        state.PauseTiming();
        files.did(QFileInfo(xlsx).size() > 0);
        state.ResumeTiming();
    }
    files.set(state, "files");
    state.counters["pages"] = listing.Report.PreparedPages().Count();
    state.counters["kb"] = std::round(QFileInfo(xlsx).size() / 1024.0);
    // The last sheet read back, its cells and the texts they share (when the
    // file has a table of them). An empty or broken file fails the benchmark.
    QString error;
    bool noTool = false;
    QByteArray sheet = talvex::bench::salidaDe("unzip", {"-p", xlsx, "xl/worksheets/sheet1.xml"}, error, &noTool);
    if (sheet.isEmpty()) {
        talvex::bench::lecturaFallida(state, xlsx, error.isEmpty() ? QStringLiteral("hoja vacía") : error, noTool);
        return;
    }
    // The shared texts are optional: a sheet may hold its texts inline.
    QString sinTextos;
    sheet += talvex::bench::salidaDe("unzip", {"-p", xlsx, "xl/sharedStrings.xml"}, sinTextos);
    state.counters["rows"] = distinct(sheet, QRegularExpression("(ACC\\d{6})"));
}
BENCHMARK(BM_ListingToXlsx)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_ListingToXlsx", "<", 3000, "20,000 rows to XLSX");
TALVEX_WORK_IS("BM_ListingToXlsx", "pages", listingPages(20000), "pages exported, the layout's for 20,000 rows");
TALVEX_WORK_IS("BM_ListingToXlsx", "rows", 20000, "codes in the sheet read back, the 20,000 of the data");
TALVEX_WORK_IS("BM_ListingToXlsx", "files", 1, "files each pass wrote, the fewest");
// The size of a compressed file has no figure its input implies.
TALVEX_WORK_VARIES("BM_ListingToXlsx", "kb", "KB of the XLSX file written");

void BM_ListingToText(benchmark::State& state)
{
    Listing listing(20000);
    listing.Report.Prepare();
    talvex::bench::EachPass chars, rows, cents;
    // The costs the text shows ("1.234,50"), in cents, added up.
    static const QRegularExpression coste(QStringLiteral("(?<![\\d.,])(\\d{1,3}(?:\\.\\d{3})*),(\\d{2})(?!\\d)"));
    for (auto _ : state) {
        QString text = PagesAsText(listing.Report.PreparedPages());
        benchmark::DoNotOptimize(text.data());
        state.PauseTiming();
        chars.did(double(text.size()));
        rows.did(double(text.count(QStringLiteral("Accesorio de prueba número"))));
        double c = 0;
        for (auto it = coste.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            c += QString(m.captured(1)).remove(u'.').toDouble() * 100 + m.captured(2).toDouble();
        }
        cents.did(c);
        state.ResumeTiming();
    }
    // The fewest characters: the codes and names of the rows, as the data
    // holds them.
    qsizetype least = 0;
    for (listing.Filas.First(); !listing.Filas.Eof(); listing.Filas.Next())
        least += listing.Filas.FieldByName("CODIGO")->AsString().size()
                 + listing.Filas.FieldByName("NOMBRE")->AsString().size();
    chars.set(state, "chars");
    state.counters["chars_least"] = double(least);
    rows.set(state, "rows");
    // Listing(rows) gives row i the cost 1.25 i: 125 i cents.
    cents.set(state, "cost_cents");
    state.counters["cost_cents_expected"] = 125.0 * (20000.0 * 19999 / 2);
}
BENCHMARK(BM_ListingToText)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_ListingToText", "<", 300, "20,000 rows to text");
TALVEX_WORK_EXPECTED("BM_ListingToText", "chars", ">=", "chars_least",
                     "characters of the text, at least the rows' codes and names");
TALVEX_WORK_IS("BM_ListingToText", "rows", 20000, "rows in the text, those of the listing");
TALVEX_WORK_EXPECTED("BM_ListingToText", "cost_cents", "==", "cost_cents_expected",
                     "costs the text shows, added up in cents, those of the rows (the least of the passes)");

// The process's real peak over the run (VmHWM, what GNU time reports): the
// offer, its preview and pictures, 10,000 prepared rows and the listings
// exported hold no more than a user's machine gives the program for its
// largest work, the preview of the 100,000-document journal (< 300 MB,
// bench/listados_bench.cpp).
TALVEX_PROCESS_PEAK("BM_Report_Proceso", 8, "<", 300, "the process's peak over every benchmark above, MB");

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    talvex::bench::initialize(&argc, argv);
    const int missed = talvex::bench::run();
    return missed;
}
