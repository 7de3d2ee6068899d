#pragma once
// The costs by regrouping of a quote, order or delivery note: the net
// material cost of every line by the cost regrouping the costing stored with
// each material, a group per document line, the pack offers' difference
// ("YYYY") and the whole document ("ZZZZ", the sum of the other groups).
// The internal header, page and closing block are the shared ones (language
// set 17).
#include "printouts/frame/DiarioPresupuestos_Impreso_Parametros.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_Interno.h"

#include <functional>
#include <vector>

namespace talvex::DiarioPresupuestos_Impreso_CostesReagrupa {

using TParametros = TDiarioPresupuestos_Impreso_CostesReagrupa_Parametros;

// The options dialog ("Opciones de impresión (costes por reagrupamiento)"),
// journals 1 to 3, rights 9 and 12.  True when closed with OK.
bool Opciones(TParametros& P, Datos::TDatosDiario Diario);
// Prints the document the journal's browser stands on: true at once when
// not wanted or not for the journal; rights 9 and 15; false after an error
// (shown once).
bool Imprimir(const TParametros& P, const GlobalFastReport::TFR_Parametros& FR, Datos::TDatosDiario Diario);

// The line of the offers' group and of the document's.
inline constexpr const char* kLineaOfertas = "YYYY";
inline constexpr const char* kLineaTotales = "ZZZZ";

// A row: the net cost of one regrouping in one group.
struct TItem {
    QString Linea;   // four digits, "YYYY" or "ZZZZ"
    QString Referencia;
    QString Reagrupa;
    double Importe = 0;
};

// The rows as the builder adds them up.
class TLista {
public:
    explicit TLista(bool SoloTotales) : FSoloTotales(SoloTotales) {}
    // To the first row of the line and regrouping, else a new row.
    void Acumula(const QString& Linea, const QString& Referencia, const QString& Reagrupa, double Importe);
    // To the line's row (unless only totals are printed) and to the
    // document's.
    void Suma(const QString& Linea, const QString& Referencia, double Importe, const QString& Reagrupa);
    const std::vector<TItem>& Items() const { return FItems; }
    // The rows as printed: each line's and the offers' sum by Mostrado, each
    // of the document's rows the sum of those of its regrouping, so the
    // document adds up the groups as printed (also with only the totals).
    std::vector<TItem> Filas(const std::function<double(double)>& Mostrado) const;

private:
    bool FSoloTotales;
    std::vector<TItem> FItems;
    std::vector<TItem> FGrupos;   // every line's and the offers' rows, printed or not
};

// A group's title: the journal's word for the document, "Ofertas de
// accesorios en cajas" for the offers, else "Linea ", the line and, with a
// reference, ": " and the reference.
QString TextoGrupoDe(Datos::TDatosDiario Diario, const QString& Linea, const QString& Referencia);

} // namespace talvex::DiarioPresupuestos_Impreso_CostesReagrupa

namespace talvex {

class TDiarioPresupuestos_Impreso_CostesReagrupa_Form : public DiarioPresupuestos_Impreso_Interno::TInterno_Form {
public:
    TDiarioPresupuestos_Impreso_CostesReagrupa_Form();
    ~TDiarioPresupuestos_Impreso_CostesReagrupa_Form() override;

    TDiarioPresupuestos_Impreso_CostesReagrupa_Parametros FParametros;
    std::vector<DiarioPresupuestos_Impreso_CostesReagrupa::TItem> FLista;

protected:
    QStringList DefinicionLineas() const override;
    void GeneraLineas() override;
    bool DesglosarDescuentosPie() const override { return true; }
    void PonVariablesPropias() override;
    void DisenyaLineas(report::TBand& Columnas) override;
    QString Sufijo() const override { return QStringLiteral("CostesPorReagrupamiento"); }
};

} // namespace talvex
