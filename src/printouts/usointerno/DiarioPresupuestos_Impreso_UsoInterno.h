#pragma once
// The internal-use sheet of a quote, order or delivery note: for every line
// its description, its structure's picture and its grid of cost, profit,
// amount and discount by cost category; at the end the same grid for the
// whole document, its hourly labour costs, discounts, amounts and the
// internal message.  The header and its box are the internal printouts'
// shared ones (language set 27); the rows' grid and the closing block are
// DiarioPresupuestos_Impreso_UsoInterno_Pagina.h.
#include "printouts/frame/DiarioPresupuestos_Impreso_Parametros.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_Interno.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <span>
#include <vector>

namespace talvex {
class TDatos_DiarioCabecera;
class TDatos_DiarioCostesEImportesCabecera;
class TDatos_DiarioCostesEImportesLinea;
} // namespace talvex

namespace talvex::DiarioPresupuestos_Impreso_UsoInterno {

using TParametros = TDiarioPresupuestos_Impreso_UsoInterno_Parametros;

inline constexpr int kConjunto = 27;

// Prints the document the journal's browser stands on: false at once (and
// silently) unless wanted for a quote, order or delivery note; rights 9 and
// 15; false after an error (shown once).  It has no options dialog: its
// two options are boxes of the print dialog.
bool Imprimir(const TParametros& P, const GlobalFastReport::TFR_Parametros& FR, Datos::TDatosDiario Diario);

// --- The grids' categories and columns ------------------------------------------
// A row of a grid: its dataset key and its row in the breakdown's families.
struct TCategoria {
    const char* Clave;
    int Fila;
};
// The header's 23 rows: PRP .. NOC, DPO, DPV, OFO, OFV (the breakdown's
// categories in order) and TOT.
std::span<const TCategoria> CategoriasCabecera();
// The lines' 21 rows: PRP .. NOC, DPT, OFE and TOT.
std::span<const TCategoria> CategoriasLinea();

// The value columns of a category: cost, profit, amount, discount, amount
// and profit after discount, the three percentages and (lines only) the
// amount after discount per unit.
enum TValor { cvCoste, cvBeneficio, cvImporte, cvDescuento, cvImporteC, cvBeneficioC, cvPtjBen, cvPtjDto, cvPtjBenC,
              cvImporteCU };
inline constexpr int kValoresCabecera = 9;
inline constexpr int kValoresLinea = 10;
// A cell's field: "COSTE_PRP", "IMPOCU_TOT".
QString Campo(TValor Valor, const char* Clave);

// The datasets' definitions: the header's 237 fields and the lines' 233.
QStringList DefinicionCabeceras();
QStringList DefinicionLineas();

// A cell's text: thousands separators, empty for 0; amounts with three
// decimals, percentages with two in the header and none in the lines.
QString TextoValor(TValor Valor, double X, bool Linea);

// A row's description with its font tags (grey labels, black values): the
// line number, the measures (structures and materials), the units, the
// reference when there is one and, after a line break, the description.
// Trim and offer rows (kinds 4 and 5) show the number and the description
// only.  Reference and description are escaped.
struct TDescripcion {
    int Linea = 0;
    Datos::TDatosTipoLinea Tipo = Datos::dtlUnknow;
    int Ancho = 0, Alto = 0;
    double Cantidad = 0;
    QString Referencia, Descripcion;
};
QString DescripcionLinea(const TDescripcion& D);

} // namespace talvex::DiarioPresupuestos_Impreso_UsoInterno

namespace talvex {

class TDiarioPresupuestos_Impreso_UsoInterno_Form : public DiarioPresupuestos_Impreso_Interno::TInterno_Form {
public:
    TDiarioPresupuestos_Impreso_UsoInterno_Form();
    ~TDiarioPresupuestos_Impreso_UsoInterno_Form() override;

    TDiarioPresupuestos_Impreso_UsoInterno_Parametros FParametros;
    // The flags of the last run.
    bool HayVariosVieneDe = false;
    bool HayDescuentoLineas = false;

protected:
    QStringList DefinicionCabecera() const override;
    void LlenaCabeceraPropia(const TDatos_DiarioCostesEImportesCabecera& Cab) override;
    QStringList DefinicionLineas() const override;
    void GeneraLineas() override;
    bool DesglosarDescuentosPie() const override { return true; }
    void PonVariablesPropias() override;
    DiarioPresupuestos_Impreso_Interno_Pagina::TPagina PaginaCabecera() const override;
    void DisenyaLineas(report::TBand& Separador) override;
    void DisenyaPie() override;
    QString Sufijo() const override { return QStringLiteral("ParaClienteDeUsoInterno"); }

private:
    void escaneaDescuentos(const TDatos_DiarioCostesEImportesCabecera& Cab);
    // The breakdown of the line FTablaLin stands on.
    void cargaLinea(TDatos_DiarioCostesEImportesLinea& D) const;
    void filaLinea(const DiarioPresupuestos_Impreso_Interno::TLineaDocumento& L,
                   const TDatos_DiarioCostesEImportesLinea& D);
    void filasSinteticas(const TDatos_DiarioCostesEImportesCabecera& Cab);

    int FUltimaLinea = 0;
    QString FUltimoVieneDe;
    std::vector<db::TField*> FCeldas;   // TmpLineas's grid, by CategoriasLinea and TValor
    std::unique_ptr<TDatos_DiarioCabecera> FDocumento;   // the header record of the run
};

} // namespace talvex
