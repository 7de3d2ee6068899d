#pragma once
// Documents for the internal-use sheet written in code: the header as the
// internal printouts' tests write it (its costs and amounts by category),
// and lines with their own costs, amounts and discounts by category, their
// source document, and a catalogue structure or a given blob.
#include "internal/InternoTestSupport.h"

#include "printouts/usointerno/DiarioPresupuestos_Impreso_UsoInterno.h"
#include "printouts/usointerno/DiarioPresupuestos_Impreso_UsoInterno_Pagina.h"
#include "report/ReportMarkup.h"

#include <QDateTime>

#include <functional>
#include <map>

namespace printoutstest {

using UsoInterno = talvex::TDiarioPresupuestos_Impreso_UsoInterno_Form;

struct LineaUso {
    int Linea = 1;
    TDatosTipoLinea Tipo = dtlConcepto;
    QString Estructura;   // a catalogue structure: a structure line with its picture
    double Cantidad = 1;
    int Ancho = 0, Alto = 0;
    QString Referencia;
    QString Descripcion = QStringLiteral("Concepto");
    std::map<TCategoria, double> Costes, Importes, Descuentos;   // totals: their sums
    bool NoCalcular = false;
    QString VieneDeNum;
    int VieneDeVer = 0;
    TDatosPtjDescuento_QueLin ModoDto = dpdqlSinDescuento;
    double PtjDto = 0;
    QByteArray Blob;   // not empty: written as the line's ESTRUCTURA as it is
};

inline void GuardaLineaUso(CarpetaPrograma& p, const CabeceraInterna& d, const LineaUso& li)
{
    TDatos_DiarioLinea l;
    if (!li.Estructura.isEmpty()) {
        TDatos_DiarioCabecera c;
        c.FDiario = d.Diario;
        c.FNumero = d.Numero;
        c.FVersion = d.Diario == dd_Presupuestos ? d.Version : 0;
        p.LineaEstructura(l, c, li.Linea, li.Estructura, li.Cantidad, li.Referencia);
    } else {
        l.FDiario = d.Diario;
        l.FNumero = d.Numero;
        l.FVersion = d.Diario == dd_Presupuestos ? d.Version : 0;
        l.FLinea = li.Linea;
        l.FTipo = li.Tipo;
        l.FCantidad = li.Cantidad;
        l.FAncho = li.Ancho;
        l.FAlto = li.Alto;
        l.FReferencia = li.Referencia;
        l.FDescripcio = li.Descripcion;
    }
    l.FNoCalcular = li.NoCalcular;
    l.FVieneDeNum = li.VieneDeNum;
    l.FVieneDeVer = li.VieneDeVer;
    l.FPtjDtoQueL = li.ModoDto;
    l.SetPtjDto(ptjUni, 1, li.PtjDto);
    // Each category as given; the totals their sums.
    auto categorias = [](const std::map<TCategoria, double>& Valores, TDatos_DiarioLinea::TCategorias& Destino) {
        double total = 0;
        for (const auto& [cat, v] : Valores) {
            Destino[size_t(cat)] = v;
            total += v;
        }
        return total;
    };
    l.FTotCos = categorias(li.Costes, l.FTotCosCat);
    l.FTotImp = categorias(li.Importes, l.FTotImpCat);
    l.FTotDto = categorias(li.Descuentos, l.FTotDtoCat);
    l.FTotImpCDto = l.FTotImp - l.FTotDto;
    l.FOkCalc = true;
    p.GuardaLinea(l);
    if (!li.Blob.isEmpty()) {
        GeneralApollo::TApolloTable2* t = Global::Diario_TablaLineas(d.Diario);
        t->Edit();
        t->FieldByName(QStringLiteral("ESTRUCTURA"))->SetAsBytes(li.Blob);
        t->Post();
    }
}

// Writes the document and stands the journal's header table on it.
inline void GuardaDocumentoUso(CarpetaPrograma& p, const CabeceraInterna& d, const std::vector<LineaUso>& Lineas)
{
    GuardaCabecera(p, d);
    for (const LineaUso& l : Lineas)
        GuardaLineaUso(p, d, l);
    p.Selecciona(d.Diario, d.Numero, d.Diario == dd_Presupuestos ? d.Version : 0);
}

// The sheet's datasets for the journal's current document.
inline std::unique_ptr<UsoInterno> GeneraUso(TDatosDiario Diario, bool Separar = false,
                                            GlobalFastReport::TFR_Parametros FR = {})
{
    auto f = std::make_unique<UsoInterno>();
    f->FParametros.Si = true;
    f->FParametros.SepararPorVieneDe = Separar;
    Genera(*f, Diario, FR);
    return f;
}

// The sheet prepared for the journal's current document, printed at 10:30
// on 5 March 2026.
inline std::unique_ptr<UsoInterno> PreparaUso(TDatosDiario Diario, bool Separar = false,
                                             GlobalFastReport::TFR_Parametros FR = {})
{
    auto f = std::make_unique<UsoInterno>();
    f->FParametros.Si = true;
    f->FParametros.SepararPorVieneDe = Separar;
    f->PonParametrosFR(FR);
    f->PonDiario(Diario);
    f->Report.SetNow(QDateTime(QDate(2026, 3, 5), QTime(10, 30)));
    if (!f->Prepara())
        throw std::runtime_error("no se ha preparado el informe");
    return f;
}

// A header field, or a field of row Fila of the lines.
inline QString Fila(db::TClientDataSet& ds, int Fila, const char* campo)
{
    ds.First();
    for (int i = 0; i < Fila; ++i)
        ds.Next();
    return ds.FieldByName(QLatin1String(campo))->AsString();
}

// The printed text of a marked-up field (tags interpreted, lines by "\n").
inline QString TextoMarcado(const QString& t)
{
    return report::ParseMarkup(t).Text.replace(QChar(0x2028), u'\n');
}

} // namespace printoutstest
