#include "listings/catalogo/Listado_Catalogo.h"

#include "listings/frame/Listado_Plantilla.h"
#include "platform/base/Exceptions.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "report/Report.h"
#include "report/ReportBands.h"
#include "report/ReportViews.h"
#include "store/Global_Direcciones.h"
#include "store/Global_Permisos.h"

#include <QComboBox>
#include <QStandardItemModel>

#include <memory>

namespace talvex::Listados {

using report::TEngine;

qint32 EstadoAColorFuente(int Estado) { return Global::Articulo_ColorEstado(Estado); }

int EstadoAEstiloFuente(int Estado) { return Global::Articulo_EstiloEstado(Estado); }

void PonEstado(const std::vector<report::TMemo*>& Memos, int Estado)
{
    const QColor color = report::WinColor(EstadoAColorFuente(Estado));
    const int estilo = EstadoAEstiloFuente(Estado);
    for (report::TMemo* m : Memos) {
        QFont f = m->Font();
        f.setBold(estilo & Global::fsBold);
        f.setItalic(estilo & Global::fsItalic);
        f.setUnderline(estilo & Global::fsUnderline);
        f.setStrikeOut(estilo & Global::fsStrikeOut);
        m->SetFont(f).SetTextColor(color);
    }
}

void PonFuncionesEstado(report::TReport& Report)
{
    const auto entero = [](const char* funcion, const QVariantList& Args) {
        if (Args.size() != 1)
            throw EMessageAbort(QStringLiteral("Error en el informe: %1 pide un valor.").arg(QLatin1String(funcion)));
        return Args[0].toInt();
    };
    Report.AddFunction(QStringLiteral("EstadoAColorFuente"), [entero](const QVariantList& Args) -> QVariant {
        return EstadoAColorFuente(entero("EstadoAColorFuente", Args));
    });
    Report.AddFunction(QStringLiteral("EstadoAEstiloFuente"), [entero](const QVariantList& Args) -> QVariant {
        return EstadoAEstiloFuente(entero("EstadoAEstiloFuente", Args));
    });
}

void ColoreaPorEstado(report::TBand& Band, db::TDataSet& Datos, const QString& Campo,
                      std::vector<report::TMemo*> Memos)
{
    if (Memos.empty())
        for (const auto& v : Band.Views())
            if (auto* m = dynamic_cast<report::TMemo*>(v.get()))
                Memos.push_back(m);
    AlImprimir(Band, [&Datos, Campo, Memos](TEngine&) { PonEstado(Memos, Datos.FieldByName(Campo)->AsInteger()); });
}

void Cuenta(report::TReport& Report, report::TBand& Band, const QString& Variable)
{
    AlImprimir(Band, [&Report, Variable](TEngine&) {
        report::TVariables& v = Report.Variables();
        v.Set(Variable, v.Value(Variable).toInt() + 1);
    });
    AlEmpezar(Report, [&Report, Variable](TEngine&) { Report.Variables().Set(Variable, 0); });
}

report::TBand& Cabecera_SinColumnas(report::TReport& Report, const QString& Titulo, bool Colores)
{
    report::TBand& columnas = Plantilla_Cabecera(Report, Titulo, Colores);
    columnas.SetHeight(4).SetVisible(false);
    return *Report.PageHeaderBand();
}

report::TBand& Cabecera_DeColumna(report::TReport& Report, const std::vector<TColumna>& Cols, bool Colores)
{
    report::TBand& cab = Report.ColumnHeader(QStringLiteral("BandaColumnas")).SetHeight(22);
    Plantilla_Columnas(Report, cab, Cols, Colores, Report.Engine().ColumnWidth() - 6);
    return cab;
}

void Pie_DeColumna(report::TReport& Report)
{
    report::TBand& pie = Report.ColumnFooter(QStringLiteral("BandaPieColumna")).SetHeight(6);
    pie.Line(QStringLiteral("RayaPieColumna"), 0, 2, Report.Engine().ColumnWidth() - 6, 0);
}

void SoloPrimerDetalle(report::TDataBand& Master, report::TDataBand& Detalle, report::TMemo& Codigo)
{
    auto primero = std::make_shared<bool>(false);
    AlImprimir(Master, [primero](TEngine&) { *primero = true; });
    AlImprimir(Detalle, [primero, &Codigo](TEngine&) { Codigo.SetVisible(*primero); });
    report::TEvent despues = Detalle.OnAfterPrint();
    Detalle.SetOnAfterPrint([primero, despues = std::move(despues)](TEngine& e) {
        if (despues)
            despues(e);
        *primero = false;
    });
}

void OfreceSoloConPermiso7(QComboBox* Combo, const std::function<bool(int Item)>& DeCostes)
{
    auto* modelo = Combo ? qobject_cast<QStandardItemModel*>(Combo->model()) : nullptr;
    if (!modelo)
        return;
    const bool permiso = Global::Permiso(7);
    for (int i = 0; i < modelo->rowCount(); ++i)
        if (DeCostes(i))
            modelo->item(i)->setEnabled(permiso);
}

} // namespace talvex::Listados
