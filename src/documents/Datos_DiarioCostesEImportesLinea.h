#pragma once
// TDatos_DiarioCostesEImportesLinea: one stored document line broken down by
// cost category as the header breakdown does, plus the values per unit of
// the line's quantity. Its 20 rows are PrP .. CoV and NoC (numbered as
// Documento::TCategoria), then the line's trim (hidden and visible together)
// and its offers. The customer view folds the line's share of the hidden
// trim and offers into the profile and accessory rows and takes a hidden
// discount off the amounts; every family's rows add up to its total.
#include "documents/Documento_Categorias.h"
#include "documents/Documento_Desglose.h"
#include "foundation/enums/Enums_Documents.h"

#include <QString>

#include <array>

namespace db {
class TDataSet;
}

namespace talvex {

class TDatos_DiarioCabecera;
class TDatos_DiarioLinea;

class TDatos_DiarioCostesEImportesLinea {
public:
    static constexpr int kNumFilas = 20;
    static constexpr int kDpt = 18;   // rows 0 .. 17 are the TCategoria of the same number
    static constexpr int kOfe = 19;
    static constexpr int kTotal = kNumFilas;
    using TFamilia = DocumentoDesglose::TFamilia<kNumFilas>;

    Datos::TDatosDiario FDiario = Datos::dd_Unknow;
    TFamilia FCoste{}, FCosteU{}, FBeneficio{}, FImporte{}, FImporteU{}, FDescuento{}, FImporteC{}, FImporteCU{};
    TFamilia FBeneficioC{}, FPtjBen{}, FPtjDto{}, FPtjBenC{};
    bool FImporteManual = false;
    bool FNoCalcular = false;
    bool FOkCalc = false;
    bool FOkCalc_Cab = false;
    Datos::TDatosManoObra_Donde FManoQue_Cab = Datos::dmodUnknow;
    Datos::TDatosPtjDescuento_QueCab FPtjDtoQueC_Cab = Datos::dpdqcUnknow;
    Datos::TDatosPtjDescuento_QueLin FPtjDtoQueL = Datos::dpdqlUnknow;
    double FPtjDtoUni1 = 0, FPtjDtoUni2 = 0;
    // Display texts: the line's own discount percentages (short, long, and
    // the one that suits the line), its labour hours or metres and, when the
    // header keeps labour in the lines, its rates, by labour kind.
    QString FCadenaDescuentoCorta, FCadenaDescuentoLarga, FCadenaDescuentoMixta;
    std::array<QString, 6> FCadenaManoH;
    std::array<QString, 6> FCadenaManoC;

    void Clear();
    // The breakdown of the line record TablaLin stands on, within the header
    // record TablaCab stands on; FDiario must be set, or use the second form.
    void Load(db::TDataSet* TablaCab, db::TDataSet* TablaLin, bool ParaCliente);
    void Load(db::TDataSet* TablaCab, db::TDataSet* TablaLin, Datos::TDatosDiario Diario, bool ParaCliente);
    // The same from records already read (the header's FDiario decides).
    void Load(const TDatos_DiarioCabecera& Cab, const TDatos_DiarioLinea& Lin, bool ParaCliente);
};

} // namespace talvex
