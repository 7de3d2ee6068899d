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
#include <map>

namespace db {
class TApolloTable;
class TDataSet;
}

namespace talvex {

class TDatos_DiarioCabecera;
class TDatos_DiarioCostesEImportesCabecera;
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

    // Prices with taxes (IMPRISIVA), the customer view: a line's amount and
    // discount with taxes, by line number.
    struct TConImpuestos {
        double Importe = 0, Descuento = 0;
    };
    using TLineasConImpuestos = std::map<int, TConImpuestos>;

    void Clear();
    // The breakdown of the line record TablaLin stands on, within the header
    // record TablaCab stands on; FDiario must be set, or use the second form.
    // With prices printed with taxes, the customer view takes the line's
    // amount and discount with taxes from ConImpuestos when it has the line
    // (LineasConImpuestos), else the line's own taken to its taxes.
    void Load(db::TDataSet* TablaCab, db::TDataSet* TablaLin, bool ParaCliente,
              const TLineasConImpuestos* ConImpuestos = nullptr);
    void Load(db::TDataSet* TablaCab, db::TDataSet* TablaLin, Datos::TDatosDiario Diario, bool ParaCliente,
              const TLineasConImpuestos* ConImpuestos = nullptr);
    // The same from records already read (the header's FDiario decides).
    void Load(const TDatos_DiarioCabecera& Cab, const TDatos_DiarioLinea& Lin, bool ParaCliente,
              const TLineasConImpuestos* ConImpuestos = nullptr);

    // Prices with taxes, the customer view: every line of the document
    // TablaCab stands on (its lines in TablaLin) with its amount and discount
    // with taxes, its share of the header's as Cliente (the header's customer
    // breakdown, Diario's) shows them, apportioned in thousandths so that the
    // lines and the header's own rows (the visible trim and offers no line
    // took) add up to them. Each line taken to its taxes and kept to the
    // thousandth on its own drifted off the header: six lines printed
    // 1.345,304 beside «Lineas 1.345,31» (a header of 1.345,305). Empty when
    // the prices are printed without taxes, or when the lines do not make up
    // the header's amounts but for the roundings.
    static TLineasConImpuestos LineasConImpuestos(db::TDataSet* TablaCab, db::TApolloTable* TablaLin,
                                                  Datos::TDatosDiario Diario,
                                                  const TDatos_DiarioCostesEImportesCabecera& Cliente);

private:
    // Load's breakdown before the taxes and the values per unit.
    void desglosa(const TDatos_DiarioCabecera& Cab, const TDatos_DiarioLinea& Lin, bool ParaCliente);
};

} // namespace talvex
