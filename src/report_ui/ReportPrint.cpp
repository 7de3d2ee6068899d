/*
 * Sends prepared report pages to a QPrinter. FR_Imprimir selects the printer, takes a QPrinter
 * from the replaceable maker or builds one, applies the run's settings through FR_AjustaImpresora
 * and passes it to FR_ImprimePaginas, which draws all copies and pages with one QPainter. The
 * settings have to be on the printer before drawing starts, because the copy count is read back
 * from it there. A failure travels back as false plus a text, which FR_Imprimir completes with the
 * printer's name.
 */
#include "report_ui/ReportPrint.h"

#include "controls/dialogs/General_Dialogs.h"
#include "foundation/general/General_Text.h"
#include "report/PreparedPages.h"
#include "report/ReportRender.h"
#include "report_ui/GlobalFastReport.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>

#include <memory>

namespace GlobalFastReport {

namespace {

// The maker shared by FR_SetCreaImpresora and FR_Imprimir, empty until one is set.
TFR_CreaImpresora& creaImpresora()
{
    static TFR_CreaImpresora crea;
    return crea;
}

// A page on paper of its size: a standard size is named as such, so that
// the printer takes it from the right tray.
QPageLayout layoutOf(const report::TPreparedPage& page)
{
    const bool apaisada = page.Width > page.Height;
    // The size is given with the short side first and the orientation tells the rest: a page 297
    // mm wide and 210 high becomes 210 x 297 in landscape. A square page counts as portrait.
    const double ancho = std::min(page.Width, page.Height) / report::kUnitsPerMm;
    const double alto = std::max(page.Width, page.Height) / report::kUnitsPerMm;
    return QPageLayout(QPageSize(QSizeF(ancho, alto), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       apaisada ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
}

bool falla(QString* error, const QString& motivo)
{
    if (error)
        *error = motivo;
    return false;
}

} // namespace

TFR_AjusteImpresora FR_AjusteImpresora(const TFR_Parametros& P)
{
    TFR_AjusteImpresora a;
    a.Copias = std::max(1, int(P.Copias));
    a.Duplex = P.Duplex ? QPrinter::DuplexLongSide : QPrinter::DuplexNone;
    return a;
}

void FR_AjustaImpresora(QPrinter& Printer, const TFR_Parametros& P)
{
    const TFR_AjusteImpresora a = FR_AjusteImpresora(P);
    Printer.setCopyCount(a.Copias);
    Printer.setCollateCopies(a.Intercalar);
    Printer.setDuplex(a.Duplex);
    Printer.setPageOrder(a.Orden);
}

bool FR_ImprimePaginas(const report::TPreparedPages& Pages, QPrinter& Printer, const QPageLayout* Ajuste,
                       QString* Error)
{
    if (Pages.Count() == 0)
        return falla(Error, QStringLiteral("No hay páginas"));
    // Copies the printer cannot make are drawn one after the other, whole.
    const int copias = Printer.supportsMultipleCopies() ? 1 : std::max(1, Printer.copyCount());
    report::TRenderOptions ro;
    ro.PrintableOnly = true;
    ro.MaxImageDpi = 300;
    report::TRenderer renderer(ro);
    QPainter painter;
    bool primera = true;
    // With two pages and three copies, a printer that cannot copy gets 1, 2, 1, 2, 1, 2. One that
    // can gets 1, 2 once and repeats them itself, so the two ways must not be combined.
    for (int copia = 0; copia < copias; ++copia) {
        for (int i = 0; i < Pages.Count(); ++i) {
            const report::TPreparedPage& page = Pages.Page(i);
            // The painter's origin at the paper's corner: margins are ours to keep.
            QPageLayout layout = Ajuste ? *Ajuste : layoutOf(page);
            layout.setMode(QPageLayout::FullPageMode);
            // begin() already opens the first sheet, so newPage() is called from the second page
            // on; calling it here too would leave a blank sheet. The layout must be set before
            // begin() to hold for that sheet.
            if (primera) {
                Printer.setPageLayout(layout);
                if (!painter.begin(&Printer))
                    return falla(Error, QStringLiteral("La impresora no acepta el trabajo"));
                primera = false;
            } else {
                // A new layout only takes effect on the next sheet, so it goes in before
                // newPage(). Pages of equal layout leave the printer's setting alone.
                if (!Printer.pageLayout().isEquivalentTo(layout))
                    Printer.setPageLayout(layout);
                if (!Printer.newPage()) {
                    painter.end();
                    return falla(Error, QStringLiteral("La impresora no acepta más páginas"));
                }
            }
            // The painter lives through the whole job; without the reset each page would be scaled
            // on top of the one before.
            painter.resetTransform();
            // From here on drawing is in report units: at 600 dpi, kUnitsPerInch units cover 600
            // device dots.
            painter.scale(Printer.resolution() / report::kUnitsPerInch, Printer.resolution() / report::kUnitsPerInch);
            if (Ajuste) {
                // Into the margins, as large as fits, centred across.
                QPageLayout margenes = *Ajuste;
                // Only in standard mode does paintRect leave out the margins; in full page mode it
                // would give the whole paper.
                margenes.setMode(QPageLayout::StandardMode);
                const QRectF area = margenes.paintRect(QPageLayout::Inch);
                const QRectF areaUnits(area.topLeft() * report::kUnitsPerInch, area.size() * report::kUnitsPerInch);
                // The tighter side decides. For an area of 8 x 10 and a page of 10 x 20, k is
                // min(0.8, 0.5) = 0.5; the page becomes 5 wide and starts (8 - 5) / 2 = 1.5 from
                // the left margin, at the top. A page smaller than the area is enlarged. The shift
                // precedes the scaling because it is measured in unscaled units.
                const double k = std::min(areaUnits.width() / page.Width, areaUnits.height() / page.Height);
                painter.translate(areaUnits.left() + (areaUnits.width() - page.Width * k) / 2, areaUnits.top());
                painter.scale(k, k);
            }
            renderer.Render(painter, page);
        }
    }
    if (!painter.end() || Printer.printerState() == QPrinter::Error)
        return falla(Error, QStringLiteral("La impresora ha fallado al imprimir"));
    return true;
}

TFR_CreaImpresora FR_SetCreaImpresora(TFR_CreaImpresora Crea)
{
    // The old maker is moved out first, so that a caller can hand it back later to restore it.
    TFR_CreaImpresora anterior = std::move(creaImpresora());
    creaImpresora() = std::move(Crea);
    return anterior;
}

bool FR_Imprimir(const report::TPreparedPages& Pages, const TFR_Parametros& P, const QPageLayout* Ajuste,
                 QString* Mensaje)
{
    // Returns false so that each failing path can report and leave in one statement.
    auto fallo = [Mensaje](const QString& texto) {
        if (Mensaje)
            *Mensaje = texto;
        else
            General::Msg_Error(texto);
        return false;
    };
    FR_SeleccionarImpresora(General::Str_Trim(P.Impresora));
    // The name is read back after the selection, since the current printer may not be the one P
    // asked for.
    const QString nombre = FR_ImpresoraActual();
    // Owns only a printer built here; one from the maker is used through the plain pointer and is
    // not deleted.
    std::unique_ptr<QPrinter> propia;
    QPrinter* printer = nullptr;
    // A maker is called even when the name is empty, and may return null, which ends in the same
    // message as having no printer.
    if (creaImpresora()) {
        printer = creaImpresora()(nombre);
    } else if (!nombre.isEmpty()) {
        propia = std::make_unique<QPrinter>(QPrinter::HighResolution);
        propia->setPrinterName(nombre);
        printer = propia.get();
    }
    if (!printer)
        return fallo(QStringLiteral("No se ha podido imprimir el informe: no hay ninguna impresora."));
    FR_AjustaImpresora(*printer, P);
    QString error;
    // An invalid printer is refused before anything is drawn; error is then still empty and the
    // message ends with the printer's name.
    if (!printer->isValid() || !FR_ImprimePaginas(Pages, *printer, Ajuste, &error))
        return fallo(QStringLiteral("No se ha podido imprimir el informe en la impresora:\r\n") + nombre +
                     (error.isEmpty() ? QString() : QStringLiteral("\r\n") + error));
    return true;
}

} // namespace GlobalFastReport
