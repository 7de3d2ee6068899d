#pragma once
// What a listing's file prints, read back apart from the code that wrote it
// (LecturaBench.h): the distinct matches of a pattern (the documents the
// benchmark's setup wrote) and the pages; and the fewest pages its layout can
// hold them in.  A listing that printed nothing, or part, misses its work
// goals.
#include "BenchGoals.h"
#include "LecturaBench.h"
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
        lecturaFallida(state, fichero, l);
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

// The files of Listados with the suffix removed, so that what the next
// listing writes can be told from what an earlier pass left.
inline void vaciaListados(const QString& sufijo)
{
    const QDir listados(Global::CarpetaListados());
    for (const QString& f : listados.entryList({QStringLiteral("*.") + sufijo}, QDir::Files))
        QFile::remove(listados.filePath(f));
}

} // namespace talvex::bench
