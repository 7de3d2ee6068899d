#pragma once
// What a listing's file prints, read back apart from the code that wrote it
// (poppler's pdftotext for a PDF, unzip for a spreadsheet's sheet, the text
// as it is): the distinct matches of a pattern (the documents the benchmark's
// setup wrote) and the pages; and the fewest pages its layout can hold them
// in.  A listing that printed nothing, or part, misses its work goals.
#include "BenchGoals.h"
#include "report/Report.h"
#include "report/ReportBands.h"
#include "store/Global_Carpetas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace talvex::bench {

// The standard output of a tool run on a file; empty with the reason when it
// cannot run.
inline QByteArray salidaDe(const QString& programa, const QStringList& argumentos, QString& error)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error = programa + QStringLiteral(": ")
                + (p.error() == QProcess::FailedToStart ? QStringLiteral("no se puede ejecutar")
                                                         : QString::fromUtf8(p.readAllStandardError()));
        return {};
    }
    return p.readAllStandardOutput();
}

// What a file prints, read back by a tool apart from the code that wrote it:
// the distinct matches of a pattern (the documents) and the pages.
struct Leido {
    int Distintos = 0;
    int Paginas = 0;
    QString Error;
};

inline Leido lee(const QString& fichero, const QRegularExpression& patron)
{
    Leido l;
    QByteArray bytes;
    const QString sufijo = QFileInfo(fichero).suffix().toLower();
    if (sufijo == QLatin1String("pdf")) {
        bytes = salidaDe(QStringLiteral("pdftotext"),
                         {QStringLiteral("-enc"), QStringLiteral("UTF-8"), fichero, QStringLiteral("-")}, l.Error);
        l.Paginas = int(bytes.count('\f'));   // one after every page
    } else if (sufijo == QLatin1String("xlsx")) {
        bytes = salidaDe(QStringLiteral("unzip"),
                         {QStringLiteral("-p"), fichero, QStringLiteral("xl/worksheets/sheet1.xml")}, l.Error);
        l.Paginas = -1;   // the sheet's page breaks stop at Excel's limit
    } else {
        QFile f(fichero);
        if (f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
        else
            l.Error = f.errorString();
        l.Paginas = bytes.isEmpty() ? 0 : int(bytes.count('\f')) + 1;   // between pages
    }
    QSet<QString> vistos;
    for (auto it = patron.globalMatch(QString::fromUtf8(bytes)); it.hasNext();)
        vistos.insert(it.next().captured(1));
    l.Distintos = int(vistos.size());
    return l;
}

// The fewest pages that can hold n records of the report's first data band
// (its height, the paper less the margins, the page columns and the band's
// own, cards across), headers and footers aside.
inline int paginasMinimas(const report::TReport& r, int n)
{
    const report::TPageSetup& pg = r.Page();
    if (r.Masters().empty() || r.Masters().front()->Height() <= 0)
        return n;
    const report::TDataBand& banda = *r.Masters().front();
    const double alto = (pg.PaperHeight - pg.TopMargin - pg.BottomMargin) / 25.4 * 96;   // 96 units an inch
    const int porPagina =
        std::max(1, int(alto / banda.Height())) * std::max(1, pg.Columns) * std::max(1, banda.Columns());
    return (n + porPagina - 1) / porPagina;
}

// The counters of what a listing's file prints: `documentos` and `paginas`
// read back (no pages for a spreadsheet), and `paginas_minimas`, the layout's
// (paginasMinimas).
inline void anotaLeido(benchmark::State& state, const QString& fichero, const QRegularExpression& patron,
                       int minimas)
{
    const Leido l = lee(fichero, patron);
    if (!l.Error.isEmpty()) {
        state.SkipWithError(("no se ha leído " + fichero + ": " + l.Error).toUtf8().constData());
        return;
    }
    state.counters["documentos"] = l.Distintos;
    if (l.Paginas >= 0) {
        state.counters["paginas"] = l.Paginas;
        state.counters["paginas_minimas"] = minimas;
    }
}

// The newest file of Listados with the suffix: the one the listing just
// written made.
inline QString ultimoListado(const QString& sufijo)
{
    const QDir listados(Global::CarpetaListados());
    const QStringList ficheros = listados.entryList({QStringLiteral("*.") + sufijo}, QDir::Files, QDir::Time);
    return ficheros.isEmpty() ? QString() : listados.filePath(ficheros.front());
}

} // namespace talvex::bench

namespace talvex::bench {

// The times the texts occur, all added, in what a PDF prints (pdftotext's
// text, as lee reads it): the rows of a listing that prints one of them in
// each.  -1 with the reason when the file cannot be read.
inline int vecesEnPdf(const QString& fichero, const QStringList& textos, QString& error)
{
    const QString texto = QString::fromUtf8(
        salidaDe(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), fichero, QStringLiteral("-")},
                 error));
    if (!error.isEmpty())
        return -1;
    int n = 0;
    for (const QString& t : textos)
        n += int(texto.count(t));
    return n;
}

} // namespace talvex::bench
