/*
 * Copies the structures into an in-memory table and lays out a report over that copy, so the
 * catalogue is open only while Llena runs. Llena comes first, then Disenya, then the report can be
 * run as often as needed. While it runs, the band handlers keep the two counters and publish them
 * as report variables, which the footer and summary memos read.
 */
#pragma once
// A listing of the demo folder's structure catalogue (ESTRUCTU) by series:
// a group per series with its count, and the total at the foot of the last
// page.  The check of the report layer against demo data, and the report the
// capture tool previews.
#include "foundation/tablas/GeneralApollo.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "report/Report.h"
#include "store/Data.h"

#include <QColor>

#include <memory>

namespace reportdemo {

struct EstructurasPorSerie {
    // Declared before Report, so it is destroyed after the report whose master band uses it. The
    // handlers set in Disenya capture this, so the object must stay where it is once designed.
    db::TClientDataSet Tabla{QStringLiteral("TablaTmp")};
    report::TReport Report{QStringLiteral("Estructuras por serie")};
    // Lines printed so far in the current series; Total runs over the whole report.
    int Cuenta = 0;
    int Total = 0;
    QString UltimoClic;

    // Copies CODIGO, SERIE and DESCRIPCIO of every structure, by series and code.
    void Llena(TData& data)
    {
        Tabla.FieldDefs().Add(QStringLiteral("CODIGO"), db::ftString, 15);
        Tabla.FieldDefs().Add(QStringLiteral("SERIE"), db::ftString, 10);
        Tabla.FieldDefs().Add(QStringLiteral("DESCRIPCIO"), db::ftString, 80);
        Tabla.CreateDataSet();
        data.Estructu.Abre();
        for (data.Estructu.First(); !data.Estructu.Eof(); data.Estructu.Next()) {
            Tabla.Append();
            for (const char* campo : {"CODIGO", "SERIE", "DESCRIPCIO"})
                Tabla.FieldByName(QLatin1String(campo))
                    ->SetAsString(data.Estructu.FieldByName(QLatin1String(campo))->AsString().trimmed());
            Tabla.Post();
        }
        // The source is closed again here, as the report reads only the copy.
        data.Estructu.Cierra();
        // The group band breaks when SERIE changes, so rows of one series must be adjacent; in
        // catalogue order a series could print several times.
        Tabla.SetIndexFieldNames(QStringLiteral("SERIE;CODIGO"));
        Tabla.First();
    }

    void Disenya()
    {
        using namespace report;
        Report.Page().LeftMargin = 15;
        // A fixed clock makes [DATE] and [TIME] print 15/01/2026 10:30:00 on each run, so text and
        // image comparisons stay stable.
        Report.SetNow(QDateTime(QDate(2026, 1, 15), QTime(10, 30)));
        // Without this reset a second run of the same object would go on from the first: with
        // eight structures it would print 16.
        Report.SetOnStartReport([this](TEngine&) { Total = 0; });
        Report.SetOnClickObject([this](const QString& codigo) { UltimoClic = codigo; });

        TBand& cab = Report.PageHeader().SetHeight(48);
        cab.Memo("Titulo", 0, 0, 420, 26, "Listado de estructuras por serie").SetFont("Arial", 14, true);
        cab.Memo("Pagina", 420, 4, 278, 18, "[DATE]  [TIME]  -  Pág. [PAGE#]/[TOTALPAGES]").SetHAlign(haRight);
        cab.Line("Raya", 0, 40, 698, 0).SetPenWidth(2);
        TBand& col = Report.ColumnHeader().SetHeight(22);
        col.Memo("ColCodigo", 0, 0, 140, 20, "Código").SetBold(true).SetFrame(fsBottom);
        col.Memo("ColDescripcion", 140, 0, 558, 20, "Descripción").SetBold(true).SetFrame(fsBottom);

        TDataBand& lineas = Report.Master(Tabla, QStringLiteral("BandaLineas"));
        lineas.SetHeight(20);
        // The code is expanded per row: COR2H-CR70 gives the click code ESTRUCTCOR2H-CR70, which a
        // click leaves in UltimoClic.
        lineas.Memo("Codigo", 12, 0, 128, 20, "[CODIGO]")
            .SetClickCode("ESTRUCT[CODIGO]")
            .SetHint("Pulse para ver la estructura");
        lineas.Memo("Descripcion", 140, 0, 558, 20, "[DESCRIPCIO]");
        // Counts before the line prints, so the variables already include it when the footer or
        // the summary is reached.
        lineas.SetOnBeforePrint([this](TEngine&) {
            ++Cuenta;
            ++Total;
            Report.Variables().Set(QStringLiteral("Cuenta"), Cuenta);
            Report.Variables().Set(QStringLiteral("Total"), Total);
        });

        TGroupBand& serie = lineas.Group(QStringLiteral("SERIE"), QStringLiteral("BandaSerie"));
        // The header of each series restarts its count. With one line in CR70 and seven in PR60,
        // the second footer would otherwise show 8 instead of 7.
        serie.SetHeight(26).SetOnBeforePrint([this](TEngine&) { Cuenta = 0; });
        serie.Memo("Serie", 0, 4, 698, 20, "Serie [SERIE]")
            .SetBold(true)
            .SetFill(QColor(225, 235, 245))
            .SetFrame(fsAll, QColor(120, 140, 170));
        TBand& pie = serie.Footer(QStringLiteral("BandaSeriePie")).SetHeight(24);
        // The series and its count in views of their own: the count exports as a number.
        pie.Memo("SerieNombre", 420, 2, 238, 20, "[SERIE]").SetHAlign(haRight).SetFrame(fsTop, Qt::gray);
        pie.Memo("SerieCuenta", 658, 2, 40, 20, "[Cuenta]").SetHAlign(haRight).SetFrame(fsTop, Qt::gray);

        TBand& total = Report.Summary(QStringLiteral("BandaTotal")).AtPageFoot().SetHeight(30);
        total.Box("TotalMarco", 420, 4, 278, 24).SetFill(QColor(245, 245, 245));
        total.Memo("TotalEtiqueta", 424, 6, 180, 20, "Total estructuras:").SetBold(true);
        total.Memo("Total", 604, 6, 90, 20, "[Total]").SetHAlign(haRight).SetBold(true).SetDisplayFormat("###,###,##0");
    }
};

} // namespace reportdemo
