#pragma once
// The one report layout of the business-master listings, fed by a table of
// columns: the page header BandaTitulo (title; date, time and page on the
// right), its child BandaFiltros ([Filtros], page 1 only, not when empty),
// its child BandaColumnas (the captions in a framed row), the data band
// BandaLineas (one line per row) and the summary BandaPieInforme ("Total
// registros:" and the count of rows, counted in the report variable
// TotRegistros).  A4 portrait, two passes.
//
// Layouts of their own take the pieces: Plantilla_Cabecera gives the
// column band to put the captions in, Plantilla_Pie the summary.
#include "report/ReportTypes.h"

#include <QString>

#include <vector>

namespace db {
class TDataSet;
}

namespace report {
class TBand;
class TDataBand;
class TReport;
} // namespace report

namespace talvex::Listados {

struct TColumna {
    TColumna(const QString& Caption_, const QString& Campo_, double Ancho_ = 1,
             report::THAlign Alineacion_ = report::haLeft, const QString& Formato_ = QString(),
             const QString& Clic_ = QString(), const QString& Hint_ = QString())
        : Caption(Caption_), Campo(Campo_), Ancho(Ancho_), Alineacion(Alineacion_), Formato(Formato_), Clic(Clic_),
          Hint(Hint_)
    {
    }
    QString Caption;
    QString Campo;                              // the dataset field printed
    double Ancho = 1;                           // share of the printable width
    report::THAlign Alineacion = report::haLeft;
    QString Formato;                            // display format of a number field
    QString Clic;                               // click code ("PROVEED[PROVEEDOR]"); empty: none
    QString Hint;
};

struct TPlantilla {
    QString Titulo;                             // "Listado del fichero de series"
    std::vector<TColumna> Columnas;
    // The views coloured from the colour variables at the start of the
    // report; otherwise they print in their design colours.
    bool Colores = false;
};

// The whole layout over Datos.
void Plantilla(report::TReport& Report, db::TDataSet& Datos, const TPlantilla& P);

// The page header and its two children; gives the column band (named
// BandaColumnas unless given another name).  The title prints as it is
// written.  With Colores the title, date and filters take their colours at
// the start of the report.
report::TBand& Plantilla_Cabecera(report::TReport& Report, const QString& Titulo, bool Colores,
                                  const QString& NombreColumnas = QStringLiteral("BandaColumnas"));
// The captions of the columns in BandaColumnas, their widths by share of
// the printable width (of Ancho units when given: a page column's).
void Plantilla_Columnas(report::TReport& Report, report::TBand& Columnas, const std::vector<TColumna>& Cols,
                        bool Colores, double Ancho = 0);
// The data band over Datos with one view per column, counting TotRegistros.
report::TDataBand& Plantilla_Lineas(report::TReport& Report, db::TDataSet& Datos, const std::vector<TColumna>& Cols,
                                    bool Colores, double Ancho = 0);
// The summary: Etiqueta and the count of rows.
report::TBand& Plantilla_Pie(report::TReport& Report, bool Colores,
                             const QString& Etiqueta = QStringLiteral("Total registros:"),
                             const QString& Variable = QStringLiteral("TotRegistros"));

// The printable width of the report's page, in units.
double AnchoUtil(const report::TReport& Report);

// An event added after those the report's start (once per pass) or the
// band's before-print already run.
void AlEmpezar(report::TReport& Report, report::TEvent E);
void AlImprimir(report::TBand& Band, report::TEvent E);

} // namespace talvex::Listados
