#pragma once
// TDatos_DiarioCabecera: one document header of any of the four journals
// (PRESUPUE, PEDIDOS, ALBARANE, FACTURAS), loaded from and saved to the
// current record of the journal's header table. Used by the recalculation,
// the conversion down the chain and the data upgrade; the document editor
// edits the table directly.
//
// Columns are named after the fields without the leading F, in capitals; the
// repeated families (PTJBEN.., PTJDTO.., TOTCOS.., TOTIMP.., TOTDTOO..,
// TOTDTOV..) are generated from the category keys. A strict load (Check)
// requires the columns every header table has and zeroes the percentages
// and labour values the document's modes do not use; a lenient load reads
// every column as optional and keeps every value. Invoices never load or
// save the three blobs.
#include "documents/Documento_Categorias.h"
#include "foundation/enums/Enums_Documents.h"
#include "foundation/general/General_Types.h"

#include <QString>

#include <array>
#include <memory>

namespace db {
class TDataSet;
}

namespace talvex {

class TDatos_CondicionesProveedores;
class TDatos_Optimizacion;
class TDatos_Ofertas;

// The plain fields, with their values after Clear.
struct TDatos_DiarioCabecera_Campos {
    using TParesBen = std::array<std::array<double, 2>, Documento::kNumClavesBeneficio>;
    using TPares = std::array<std::array<double, 2>, Documento::kNumClavesDescuento>;
    using TCategorias = std::array<double, Documento::kNumCategorias>;

    Datos::TDatosDiario FDiario = Datos::dd_Unknow;   // not a column
    QString FNumero;
    int FVersion = 0;
    QString FCliente;
    General::TDateTime FFecha = 0;
    General::TDateTime FFechaPrev = 0;
    QString FLugarEnt;
    QString FFormaPago;
    QString FTipoIva;
    bool FAbono = false;
    Datos::TDatosPtjBeneficio_Que FPtjBenQue = Datos::dpbqUnico;
    TParesBen FPtjBen{};   // by profit key (ptjUni .. ptjOfe); [0] is pair member 1
    Datos::TDatosPtjDescuento_QueCab FPtjDtoQueC = Datos::dpdqcSinDescuento;
    TPares FPtjDto{};      // by discount key (ptjUni .. ptjNoC)
    double FPtjIva = 0;
    double FPtjRec = 0;
    double FPtjRet = 0;
    Datos::TDatosDptPerfiles_Que FDptPerTip = Datos::ddpqPorcentajeFijo;
    bool FDptPerPro = false;
    Datos::TDatosDptOfertas_Que FDptOfeTip = Datos::ddoqNoIncluir;
    bool FDptOfePro = false;
    bool FDptProImp = false;
    double FDptPtjMed = 0;
    int FDptOptNiv = 0;
    int FDptMedBar = 0;
    Datos::TDatosManoObra_Donde FManoQue = Datos::dmodEnCabecera;
    Datos::TDatosManoObra_Como FManoQSeI = Datos::dmocPorHora;
    Datos::TDatosManoObra_Como FManoQSeE = Datos::dmocPorHora;
    Datos::TDatosManoObra_Como FManoQRec = Datos::dmocPorHora;
    QString FManoCOpe;
    // Rates: fabrication, installation, inner sealing, outer sealing,
    // surround, other (MANOCELA .. MANOCOTR).
    std::array<double, 6> FManoC{};
    TCategorias FTotCosCat{};    // cost categories (no NoC)
    double FTotCos = 0;
    TCategorias FTotImpCat{};    // amount categories
    double FTotImp = 0;
    TCategorias FTotDtoOCat{};   // hidden discount per amount category
    double FTotDtoO = 0;
    TCategorias FTotDtoVCat{};   // visible discount per amount category
    double FTotDtoV = 0;
    double FTotImpCDto = 0;
    double FTotImpCIva = 0;
    double FImpPagado = 0;
    bool FFijado = false;
    bool FImpriSIva = false;
    Datos::TDatosDocumentoPrioridad FPrioridad = Datos::dpdMedia;
    Datos::TDatosDocumentoEstado FEstado = Datos::dedNoValido;
    bool FOkCalc = false;
    QString FObservac;
    QString FObservaImp;
    QString FNotas;
    QString FNotasImp;
    QString FUsuario;

    // Exact comparison of every field (the owned objects apart).
    bool operator==(const TDatos_DiarioCabecera_Campos&) const = default;
};

class TDatos_DiarioCabecera : public TDatos_DiarioCabecera_Campos {
public:
    TDatos_DiarioCabecera();
    ~TDatos_DiarioCabecera();
    TDatos_DiarioCabecera(const TDatos_DiarioCabecera&) = delete;
    TDatos_DiarioCabecera& operator=(const TDatos_DiarioCabecera&) = delete;

    // Percentage Cual (1 or 2) of a pair; PtjBen takes the profit keys only.
    double PtjBen(Documento::TClavePtj Clave, int Cual) const { return FPtjBen[size_t(Clave)][size_t(Cual - 1)]; }
    void SetPtjBen(Documento::TClavePtj Clave, int Cual, double V) { FPtjBen[size_t(Clave)][size_t(Cual - 1)] = V; }
    double PtjDto(Documento::TClavePtj Clave, int Cual) const { return FPtjDto[size_t(Clave)][size_t(Cual - 1)]; }
    void SetPtjDto(Documento::TClavePtj Clave, int Cual, double V) { FPtjDto[size_t(Clave)][size_t(Cual - 1)] = V; }
    // VAT plus surcharge minus the withholding (PtjImpuestosTotal).
    double PtjImpuestosTotal() const;

    // Owned sub-objects, stored in PROVEEDCON, OPTIMIZCOR and OFERTAS. The
    // optimisation is kept as the bytes of its blob until its reader takes
    // them (its level then follows FDptOptNiv on load).
    TDatos_CondicionesProveedores& ProveedCon() { return *FProveedCon; }
    TDatos_Optimizacion& OptimizCor() { return *FOptimizCor; }
    TDatos_Ofertas& Ofertas() { return *FOfertas; }
    const TDatos_CondicionesProveedores& ProveedCon() const { return *FProveedCon; }
    const TDatos_Optimizacion& OptimizCor() const { return *FOptimizCor; }
    const TDatos_Ofertas& Ofertas() const { return *FOfertas; }

    // Every field to its default; the owned objects cleared.
    void Clear();
    // Resets only the chosen groups. ClearImportesYDtos: amounts, both
    // discount families, FTotImpCDto and FTotImpCIva (FImpPagado stays);
    // ClearOptimizacion: the optimisation and the offers.
    void ClearParcial(bool ClearCostes, bool ClearImportesYDtos, bool ClearOptimizacion, bool ClearOkCalc);

    // Reads the current record of TablaCab; FDiario must be set (or use the
    // overload). A missing required column in a strict load raises the table
    // layer's error; fields read before keep their new values.
    void Load(db::TDataSet* TablaCab, bool LoadBlobs, bool Check);
    void Load(db::TDataSet* TablaCab, Datos::TDatosDiario Diario, bool LoadBlobs, bool Check);
    // Writes every column into the current record (in edit or insert state;
    // the caller posts). Without SaveBlobs the blob columns are cleared.
    void Save(db::TDataSet* TablaCab, bool SaveBlobs);
    void Save(db::TDataSet* TablaCab, Datos::TDatosDiario Diario, bool SaveBlobs);
    // Writes only the chosen groups, in the order costs, amounts and
    // discounts, OKCALC, optimisation and offers (not for invoices).
    void SaveParcial(db::TDataSet* TablaCab, bool SaveCostes, bool SaveImportesYDtos, bool SaveOptimizacion,
                     bool SaveOkcCalc);
    void SaveParcial(db::TDataSet* TablaCab, Datos::TDatosDiario Diario, bool SaveCostes, bool SaveImportesYDtos,
                     bool SaveOptimizacion, bool SaveOkcCalc);

private:
    void podaEstricta();

    std::unique_ptr<TDatos_CondicionesProveedores> FProveedCon;
    std::unique_ptr<TDatos_Optimizacion> FOptimizCor;
    std::unique_ptr<TDatos_Ofertas> FOfertas;
};

} // namespace talvex
