#pragma once
// The customer offer in its normal layout: one box per line with the
// structure's picture and labelled fields (line, reference, finish,
// measures, glass, series and structure code, units, price, amounts,
// discounts), between the offers' shared page header and foot.
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaCliente.h"
#include "printouts/frame/DiarioPresupuestos_Impreso_Parametros.h"

#include <QString>
#include <vector>

namespace talvex::DiarioPresupuestos_Impreso_OfertaClienteNorm {

using TParametros = TDiarioPresupuestos_Impreso_OfertaClienteNorm_Parametros;

// Prints the document the journal's browser stands on (false at once when
// the printout is not wanted).
bool Imprimir(const TParametros& P, const GlobalFastReport::TFR_Parametros& FR, Datos::TDatosDiario Diario);

// The cells of a line's box: a row (2 line, 3 measures, 4 series, 5 units)
// of labelled cells.  A cell without a field is an empty ruled one.
struct TCelda {
    QString Campo;         // the TmpLineas field shown; empty: an empty cell
    double Left = 0, Width = 0;
    double AnchoEtiqueta = 0;
};
struct TFila {
    int Fila = 0;
    std::vector<TCelda> Celdas;
};
// The rows a row kind shows, in order, and their cells.
std::vector<TFila> FilasLinea(Datos::TDatosTipoLinea Tipo, bool MostrarSerie, bool HayDescuentoLineas);

// The left edge of the fields beside the picture, and the box's right edge.
inline constexpr double kNormCamposLeft = 170;
inline constexpr double kNormCamposRight = 695.21;
inline constexpr double kNormAltoFila = 20;

} // namespace talvex::DiarioPresupuestos_Impreso_OfertaClienteNorm

namespace talvex {

class TDiarioPresupuestos_Impreso_OfertaClienteNorm_Form
    : public DiarioPresupuestos_Impreso_OfertaCliente::TOfertaCliente_Form {
public:
    TDiarioPresupuestos_Impreso_OfertaClienteNorm_Form();
    ~TDiarioPresupuestos_Impreso_OfertaClienteNorm_Form() override;

    // The parameters of the run.
    void PonParametros(const TDiarioPresupuestos_Impreso_OfertaClienteNorm_Parametros& P);

protected:
    QStringList DefinicionLineas() const override;
    void FilaLinea(const DiarioPresupuestos_Impreso_OfertaCliente::TLinea& L,
                   const TDatos_DiarioCostesEImportesLinea& D, db::TField* Estructura) override;
    void FilaSintetica(const DiarioPresupuestos_Impreso_OfertaCliente::TFilaSintetica& F) override;
    void PonVariablesPropias() override;
    void Disenya() override;
    QString Sufijo() const override;
};

} // namespace talvex
