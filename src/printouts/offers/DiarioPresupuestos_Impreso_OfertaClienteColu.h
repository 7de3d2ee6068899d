#pragma once
// The customer offer by columns: a table without pictures, one row per line
// (line or reference, description, quantity, price, amount and, with line
// discounts, the amount after them), headed on every page and closed by an
// empty row that reaches down to the foot block.
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaCliente.h"
#include "printouts/frame/DiarioPresupuestos_Impreso_Parametros.h"

namespace talvex::DiarioPresupuestos_Impreso_OfertaClienteColu {

using TParametros = TDiarioPresupuestos_Impreso_OfertaClienteColu_Parametros;

bool Imprimir(const TParametros& P, const GlobalFastReport::TFR_Parametros& FR, Datos::TDatosDiario Diario);

// The column grid (units from the page's left margin).
struct TColumnas {
    double LineaLeft = 0, LineaWidth = 0;
    double DescripcionLeft = 0, DescripcionWidth = 0;
    double CantidadLeft = 0, CantidadWidth = 0;
    double PrecioLeft = 0, PrecioWidth = 0;
    double ImporteLeft = 0, ImporteWidth = 0;
    bool HayImporteCDto = false;
    double ImporteCDtoLeft = 0, ImporteCDtoWidth = 0;
};
TColumnas Columnas(bool HayDescuentoLineas);

} // namespace talvex::DiarioPresupuestos_Impreso_OfertaClienteColu

namespace talvex {

class TDiarioPresupuestos_Impreso_OfertaClienteColu_Form
    : public DiarioPresupuestos_Impreso_OfertaCliente::TOfertaCliente_Form {
public:
    TDiarioPresupuestos_Impreso_OfertaClienteColu_Form();
    ~TDiarioPresupuestos_Impreso_OfertaClienteColu_Form() override;

protected:
    QStringList DefinicionLineas() const override;
    int LongitudObservaciones() const override { return 100; }
    bool BuscaReferencias() const override { return true; }
    void FilaLinea(const DiarioPresupuestos_Impreso_OfertaCliente::TLinea& L,
                   const TDatos_DiarioCostesEImportesLinea& D, db::TField* Estructura) override;
    void FilaSintetica(const DiarioPresupuestos_Impreso_OfertaCliente::TFilaSintetica& F) override;
    void PonVariablesPropias() override;
    void Disenya() override;
    QString Sufijo() const override;

private:
    QString lineaORefe(int Linea, const QString& Referencia) const;
};

} // namespace talvex
