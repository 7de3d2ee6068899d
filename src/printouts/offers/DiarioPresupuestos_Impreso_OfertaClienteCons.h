#pragma once
// The offer to a construction company: each line as a composed text with
// its finish and components, its amounts by cost category, and a row of
// figures (units, square metres, price per unit and per square metre,
// amounts); the foot adds the document's amounts by part.
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaCliente.h"
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaCliente_Textos.h"

#include <vector>

namespace talvex::DiarioPresupuestos_Impreso_OfertaClienteCons {

using TParametros = TDiarioPresupuestos_Impreso_OfertaClienteCons_Parametros;

// Prints the document the journal's browser stands on (false at once when
// the printout is not wanted).
bool Imprimir(const TParametros& P, const GlobalFastReport::TFR_Parametros& FR, Datos::TDatosDiario Diario);

// The square metres of a line: width and height in metres by the quantity.
double Metros2(int Ancho, int Alto, double Cantidad);

// A cell of the figures row (units from the box's left edge): its field,
// its label (a text of set 22), where it stands and whether the row kind
// shows it.
struct TCifra {
    const char* Campo;
    int Texto;
    double Left, Width;
    bool Visible;
    bool Centrada;   // else right-aligned
};
std::vector<TCifra> Cifras(Datos::TDatosTipoLinea Tipo, bool HayDescuentoLineas);

// The category amounts: four rows of three, field and label (set 22).
struct TImporteCategoria {
    const char* Campo;
    int Texto;
};
extern const TImporteCategoria kImportesCategoria[4][3];

} // namespace talvex::DiarioPresupuestos_Impreso_OfertaClienteCons

namespace talvex {

class TDiarioPresupuestos_Impreso_OfertaClienteCons_Form
    : public DiarioPresupuestos_Impreso_OfertaCliente::TOfertaCliente_Form {
public:
    TDiarioPresupuestos_Impreso_OfertaClienteCons_Form();
    ~TDiarioPresupuestos_Impreso_OfertaClienteCons_Form() override;

protected:
    QStringList DefinicionCabeceras() const override;
    void CabeceraPropia(const TDatos_DiarioCostesEImportesCabecera& Cab) override;
    QStringList DefinicionLineas() const override;
    void FilaLinea(const DiarioPresupuestos_Impreso_OfertaCliente::TLinea& L,
                   const TDatos_DiarioCostesEImportesLinea& D, db::TField* Estructura) override;
    void FilaSintetica(const DiarioPresupuestos_Impreso_OfertaCliente::TFilaSintetica& F) override;
    void Disenya() override;
    QString Sufijo() const override;

private:
    DiarioPresupuestos_Impreso_OfertaCliente_Textos::TEtiquetas FEtiquetas;
};

} // namespace talvex
