#pragma once
// Printing prepared pages on a QPrinter: each page in its own size and
// orientation, or, after a page setup in the preview, on the paper chosen
// and scaled into its margins.
#include <QPrinter>
#include <QString>

#include <functional>

class QPageLayout;

namespace report {
class TPreparedPages;
}

namespace GlobalFastReport {

struct TFR_Parametros;

// What a run tells the printer: copies (below 1: one), collation on,
// long-edge duplex or simplex, first page first.
struct TFR_AjusteImpresora {
    int Copias = 1;
    bool Intercalar = true;
    QPrinter::DuplexMode Duplex = QPrinter::DuplexNone;
    QPrinter::PageOrder Orden = QPrinter::FirstPageFirst;
};
TFR_AjusteImpresora FR_AjusteImpresora(const TFR_Parametros& P);
void FR_AjustaImpresora(QPrinter& Printer, const TFR_Parametros& P);

// Draws the printable views of every page (copies drawn here when the
// printer cannot make them).  Ajuste: the paper and margins to fit each page
// into (null: each page on paper of its own size, no margins).  False with
// the reason when the printer refuses or fails.
bool FR_ImprimePaginas(const report::TPreparedPages& Pages, QPrinter& Printer, const QPageLayout* Ajuste,
                       QString* Error);

// Where runs print: by default a printer of the system by its name.  Tests
// hand in a printer of theirs (one writing a PDF), which must outlive the
// run.  Returns the previous maker; an empty function restores the default.
using TFR_CreaImpresora = std::function<QPrinter*(const QString& Nombre)>;
TFR_CreaImpresora FR_SetCreaImpresora(TFR_CreaImpresora Crea);

// Prints on P's printer when the list holds it, else on the current one, with
// P's copies and duplex, without a print dialog.  A failure (no printer, the
// printer gone or refusing) gives false and is told, or, when Mensaje is
// given, put there for the caller to tell.
bool FR_Imprimir(const report::TPreparedPages& Pages, const TFR_Parametros& P, const QPageLayout* Ajuste,
                 QString* Mensaje = nullptr);

} // namespace GlobalFastReport
