#pragma once
// TDatos_MaterialesExtra: the extra materials of one document line (or of one
// catalogue structure): free materials, profiles, accessories, glass, panels
// and shutter boxes added by hand beside the structure's own cut list. Calc
// prices them with the article-cost routines and sums the cost per category.
// Stored as the blob MATERIADDS, the XML document "TalvexMaterialesExtra";
// older lists are binary records headed "TALVEXMat" (versions 1 and 2), read
// only.
#include "foundation/enums/Enums_Accessories.h"
#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Profiles.h"

#include <QString>

#include <vector>

namespace db {
class TField;
}

namespace talvex {

class TFileBinary;
class TFileXml;
class TDatos_CondicionesProveedores;
struct TEstructuraAcabadosDef;

namespace Datos_Estructura_CalcCosteArticulo {
struct TListasCoste;
struct TCosteVidrio;
class TCalcCosteArticulo_Cache;
} // namespace Datos_Estructura_CalcCosteArticulo

struct TDatos_MaterialesExtra_Item {
    int Linea = 0;
    Datos::TDatosMaterialExtra_Tipo MaterialExtraTipo = Datos::dmetUnknow;
    bool Microventilacion = false; // an accessory whose cost goes to the microventilation total
    QString Codigo;
    Datos::TDatosPerfil_TipoAcabado TipoAcabado = Datos::dptaUnknow; // profiles: which line finish
    int Unidades = 0;
    double Medida1 = 0; // length or width, in metres (or the article's unit)
    double Medida2 = 0; // height in metres
    QString CalcAcabado, CalcSubacabado, CalcReagrupa, CalcProveedor;
    Datos::TDatosAccesorio_Unidad CalcUnidad = Datos::dauMetros;
    double CalcMedida = 0; // quantity per unit in CalcUnidad
    double CalcCoste = 0;  // cost per CalcUnidad before the supplier discounts
    double CalcDto1 = 0, CalcDto2 = 0;
    QString LoadedDescripcion; // filled only when the list loads descriptions
};
using PDatos_MaterialesExtra_Item = TDatos_MaterialesExtra_Item*;

class TDatos_MaterialesExtra {
public:
    TDatos_MaterialesExtra() = default;
    ~TDatos_MaterialesExtra();
    TDatos_MaterialesExtra(const TDatos_MaterialesExtra&) = default;
    TDatos_MaterialesExtra& operator=(const TDatos_MaterialesExtra&) = default;

    void Clear();
    void ClearCalcs();
    // Prices every item in the line's finishes with the document's supplier
    // conditions; the cost routines append their warnings to Listas.
    void Calc(const TEstructuraAcabadosDef& AcabadosDef, const TDatos_CondicionesProveedores* Condiciones,
              Datos_Estructura_CalcCosteArticulo::TListasCoste& Listas,
              Datos_Estructura_CalcCosteArticulo::TCalcCosteArticulo_Cache* Cache = nullptr);

    // The cost of one item: CalcCoste after both discounts × Unidades × CalcMedida.
    static double CosteItem(const TDatos_MaterialesExtra_Item& Item);
    // The cost per m² of a glass: c + c × pA / 100 + fA + c × pS / 100 + fS,
    // with c = weight × energy surcharge + price per m².
    static double CosteVidrioM2(const Datos_Estructura_CalcCosteArticulo::TCosteVidrio& V);

    bool CalcOk() const { return FCalcOk; }
    double CalcCoste() const { return FCalcCoste; }
    double CalcCostePer() const { return FCalcCostePer; }
    double CalcCosteAcc() const { return FCalcCosteAcc; }
    double CalcCosteMic() const { return FCalcCosteMic; }
    double CalcCosteVid() const { return FCalcCosteVid; }
    double CalcCostePan() const { return FCalcCostePan; }
    double CalcCosteCaj() const { return FCalcCosteCaj; }
    double CalcCosteLib() const { return FCalcCosteLib; }

    int Items_Count() const { return int(FItems.size()); }
    void Items_Clear() { FItems.clear(); }
    PDatos_MaterialesExtra_Item Items_Get(int Item);
    const TDatos_MaterialesExtra_Item* Items_Get(int Item) const;
    int Items_Index(int Linea) const;
    // An existing Linea is edited; otherwise inserted in order. The item's
    // calculated fields are reset and its description reloaded.
    int Items_Add(int Linea, Datos::TDatosMaterialExtra_Tipo MaterialExtraTipo, bool Microventilacion,
                  const QString& Codigo, Datos::TDatosPerfil_TipoAcabado TipoAcabado, int Unidades, double Medida1,
                  double Medida2);
    void Items_Edit(int Item, Datos::TDatosMaterialExtra_Tipo MaterialExtraTipo, bool Microventilacion,
                    const QString& Codigo, Datos::TDatosPerfil_TipoAcabado TipoAcabado, int Unidades,
                    double Medida1, double Medida2);
    void Items_Delete(int Item);
    int GetUltimaLinea() const;
    // How many items name Codigo (trimmed; each item's code compared without
    // its blanks) as an article of kind Tipo; 0 for a blank code.
    int CuentaCodigo(Datos::TDatosMaterialExtra_Tipo Tipo, const QString& Codigo) const;

    bool LoadFrom_BlobField(db::TField* Field);
    bool SaveTo_BlobField(db::TField* Field) const;

    bool LoadDescripciones() const { return FLoadDescripciones; }
    void SetLoadDescripciones(bool Valor) { FLoadDescripciones = Valor; }

    // Presentation settings of the viewers; not used here.
    double FPtjBeneficio = 0;
    bool FIncluirBeneficio = false;

private:
    void clearTotales();
    void cargaDescripcion(TDatos_MaterialesExtra_Item& Item) const;
    void leeXml(TFileXml& Xml);
    void leeBinario(TFileBinary& Blob);

    std::vector<TDatos_MaterialesExtra_Item> FItems;
    bool FCalcOk = false;
    double FCalcCoste = 0;
    double FCalcCostePer = 0, FCalcCosteAcc = 0, FCalcCosteMic = 0, FCalcCosteVid = 0;
    double FCalcCostePan = 0, FCalcCosteCaj = 0, FCalcCosteLib = 0;
    bool FLoadDescripciones = false;
};

} // namespace talvex
