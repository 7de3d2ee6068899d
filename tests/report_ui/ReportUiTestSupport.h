#pragma once
// Helpers of the report layer's tests: a program folder of the test's own
// (Listados lives in it), the system's printers as the test says, and a
// printer that writes a PDF instead of printing.
#include "foundation/general/General_Paths.h"
#include "report_ui/GlobalFastReport.h"
#include "report_ui/ReportPrint.h"

#include <QDir>
#include <QPrinter>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace reportuitest {

class ProgramFolder {
public:
    ProgramFolder() { General::Folder_SetExe(Dir.path()); }
    ~ProgramFolder() { General::Folder_SetExe(QString()); }
    QString Listados() const { return Dir.filePath("Listados"); }
    QString File(const QString& name) const { return Listados() + u'/' + name; }
    QStringList Files() const { return QDir(Listados()).entryList(QDir::Files, QDir::Name); }
    QTemporaryDir Dir;
};

// The parameters of a run to "Fichero PDF", the others as initialised.
inline GlobalFastReport::TFR_Parametros PdfParameters()
{
    GlobalFastReport::TFR_Parametros p;
    GlobalFastReport::FR_Parametros_Init(p);
    p.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
    return p;
}

// The printers the system reports for the scope (loaded at once).
class SystemPrinters {
public:
    SystemPrinters(const QStringList& names, const QString& byDefault)
    {
        FPrevious = GlobalFastReport::FR_SetFuenteImpresoras([names, byDefault] {
            return GlobalFastReport::TFR_ImpresorasSistema{names, byDefault};
        });
        GlobalFastReport::FR_CargarImpresoras();
    }
    ~SystemPrinters() { GlobalFastReport::FR_SetFuenteImpresoras(FPrevious); }

private:
    GlobalFastReport::TFR_FuenteImpresoras FPrevious;
};

// Runs print on a QPrinter writing Pdf; the printer lives with the scope, so
// what a run set on it (copies, duplex, collation, orientation) can be read.
class PdfPrinter {
public:
    explicit PdfPrinter(const QString& pdf)
    {
        FPrevious = GlobalFastReport::FR_SetCreaImpresora([this, pdf](const QString& name) {
            Requested << name;
            Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            Printer->setOutputFormat(QPrinter::PdfFormat);
            Printer->setOutputFileName(pdf);
            return Printer.get();
        });
    }
    ~PdfPrinter() { GlobalFastReport::FR_SetCreaImpresora(FPrevious); }
    std::unique_ptr<QPrinter> Printer;
    QStringList Requested;   // the printer names asked for, in order

private:
    GlobalFastReport::TFR_CreaImpresora FPrevious;
};

} // namespace reportuitest
