#pragma once
// TDatos_DiarioLinea: one line of a document of any of the four journals
// (PRESUPU1, PEDIDOS1, ALBARAN1, FACTURA1), loaded from and saved to the
// current record of the journal's line table. A line is a structure, a
// visible concept, a set of materials, a trim line or an offers line; it
// owns its structure (ESTRUCTURA), hidden concepts (CONCEPTOS) and extra
// materials (MATERIADDS). The preview image IMG is never touched.
//
// Strict and lenient loads as in the header record (Documento_Cabecera.h);
// a strict load keeps the line's labour rates only when the header keeps
// labour in the lines, and its discount percentages only when the header
// leaves discounts to the lines. The structure blob belongs to structure
// lines only; concepts and extra materials to structure and materials lines.
#include "documents/Documento_Categorias.h"
#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Structure.h"

#include <QString>

#include <array>
#include <memory>

namespace db {
class TDataSet;
}

namespace talvex {

class TEstructura;
class TDatos_Conceptos;
class TDatos_MaterialesExtra;

// The eight finishes, in column order (ACABPER .. ACABLIB, SUBACAPER ..
// SUBACALIB).
enum TLineaAcabado : std::int8_t { laPer, laPerI, laPerE, laPerM, laAcc, laPan, laBar, laLib };
// The six labour kinds (MANOH.., MANOC..): fabrication, installation, inner
// sealing, outer sealing, surround, other; the three metres (MANOM..) are
// the two sealings and the surround.
enum TLineaMano : std::int8_t { lmEla, lmCol, lmSeI, lmSeE, lmRec, lmOtr };
enum TLineaMetros : std::int8_t { lmmSeI, lmmSeE, lmmRec };

// The plain fields, with their values after Clear.
struct TDatos_DiarioLinea_Campos {
    using TPares = std::array<std::array<double, 2>, Documento::kNumClavesDescuento>;
    using TCategorias = std::array<double, Documento::kNumCategorias>;

    Datos::TDatosDiario FDiario = Datos::dd_Unknow;   // not a column
    QString FNumero;
    int FVersion = 0;
    int FLinea = 0;
    QString FDescripcio;
    QString FDescripCop;
    QString FVieneDeNum;
    int FVieneDeVer = 0;
    int FVieneDeLin = 0;
    Datos::TDatosTipoLinea FTipo = Datos::dtlNormal;
    QString FReferencia;
    QString FSerie;
    QString FEstructu;
    QString FConcepCodi;
    QString FConcepReag;
    double FConcepCost = 0;
    bool FConcepFija = false;
    int FAncho = 0;
    int FAlto = 0;
    int FSepVano = 0;
    QString FVidrio;
    Datos::TDatosEstructura_VidrioCantos FVidrioCant = Datos::devcNormales;
    bool FVidrioInte = false;
    int FVidrioInc = 0;
    int FPanelInc = 0;
    Datos::TDatosEstructura_Junquillos FJunquillos = Datos::dejRectoCliparH0V90;
    Datos::TDatosEstructura_Sellado FSellado = Datos::desGoma;
    Datos::TDatosEstructura_JuntaCentral FAnguJuntaC = Datos::dejcConAngulo;
    Datos::TDatosEstructura_Cerradura FPuertaCerr = Datos::dece_ConCerradura;
    Datos::TDatosEstructura_Canal16 FCanal16 = Datos::dec16_IncluirDeAtornillar;
    Datos::TDatosEstructura_Calidad FCalidad = Datos::deca_Normal;
    bool FMicroventi = false;
    std::array<QString, 8> FAcab;     // by TLineaAcabado
    std::array<QString, 8> FSubAca;   // by TLineaAcabado
    std::array<double, 6> FManoH{};   // hours by TLineaMano
    std::array<double, 3> FManoM{};   // metres by TLineaMetros
    Datos::TDatosManoObra_Lados FManoQSeE = Datos::dmolTodos;
    Datos::TDatosManoObra_Lados FManoQRec = Datos::dmolTodos;
    QString FManoCOpe;
    std::array<double, 6> FManoC{};   // rates by TLineaMano
    double FCantidad = 0;
    double FCantidadSe = 0;
    Datos::TDatosPtjDescuento_QueLin FPtjDtoQueL = Datos::dpdqlSinDescuento;
    TPares FPtjDto{};                 // by discount key; [0] is pair member 1
    TCategorias FTotCosCat{};         // cost categories (no NoC)
    double FTotCos = 0;
    TCategorias FTotImpCat{};         // amount categories
    double FTotImp = 0;
    TCategorias FTotDtoCat{};         // discount per amount category
    double FTotDto = 0;
    double FTotImpCDto = 0;
    bool FFijado = false;
    bool FNoCalcular = false;
    bool FOkCalc = false;
    QString FNotas;

    // Exact comparison of every field (the owned objects apart).
    bool operator==(const TDatos_DiarioLinea_Campos&) const = default;
};

class TDatos_DiarioLinea : public TDatos_DiarioLinea_Campos {
public:
    TDatos_DiarioLinea();
    ~TDatos_DiarioLinea();
    TDatos_DiarioLinea(const TDatos_DiarioLinea&) = delete;
    TDatos_DiarioLinea& operator=(const TDatos_DiarioLinea&) = delete;

    double PtjDto(Documento::TClavePtj Clave, int Cual) const { return FPtjDto[size_t(Clave)][size_t(Cual - 1)]; }
    void SetPtjDto(Documento::TClavePtj Clave, int Cual, double V) { FPtjDto[size_t(Clave)][size_t(Cual - 1)] = V; }

    // Owned sub-objects, each kept in a blob of the line table.
    TEstructura& Estructura() { return *FEstructura; }
    TDatos_Conceptos& Conceptos() { return *FConceptos; }
    TDatos_MaterialesExtra& MateriAdds() { return *FMateriAdds; }
    const TEstructura& Estructura() const { return *FEstructura; }
    const TDatos_Conceptos& Conceptos() const { return *FConceptos; }
    const TDatos_MaterialesExtra& MateriAdds() const { return *FMateriAdds; }

    void Clear();
    // ClearImportesYDtos: amounts, discounts and FTotImpCDto; ClearEstructura:
    // the calculated data of the three owned objects.
    void ClearParcial(bool ClearMetrosMano, bool ClearCostes, bool ClearImportesYDtos, bool ClearEstructura,
                      bool ClearOkCalc);

    // ManoEnLineas: the header's FManoQue is dmodEnLineas; DctoEnLineas: its
    // FPtjDtoQueC is dpdqcIndicadoEnLineas.
    void Load(db::TDataSet* TablaLin, bool LoadBlobs, bool Check, bool ManoEnLineas, bool DctoEnLineas);
    void Load(db::TDataSet* TablaLin, Datos::TDatosDiario Diario, bool LoadBlobs, bool Check, bool ManoEnLineas,
              bool DctoEnLineas);
    void Save(db::TDataSet* TablaLin, bool SaveBlobs);
    void Save(db::TDataSet* TablaLin, Datos::TDatosDiario Diario, bool SaveBlobs);
    void SaveParcial(db::TDataSet* TablaLin, bool SaveAcabados, bool SaveMetrosMano, bool SaveCostes,
                     bool SaveImportesYDtos, bool SaveEstructura, bool SaveOkCalc);
    void SaveParcial(db::TDataSet* TablaLin, Datos::TDatosDiario Diario, bool SaveAcabados, bool SaveMetrosMano,
                     bool SaveCostes, bool SaveImportesYDtos, bool SaveEstructura, bool SaveOkCalc);

private:
    bool llevaEstructura() const { return FTipo == Datos::dtlNormal; }
    bool llevaMateriales() const { return FTipo == Datos::dtlNormal || FTipo == Datos::dtlMateriales; }

    std::unique_ptr<TEstructura> FEstructura;
    std::unique_ptr<TDatos_Conceptos> FConceptos;
    std::unique_ptr<TDatos_MaterialesExtra> FMateriAdds;
};

} // namespace talvex
