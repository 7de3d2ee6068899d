#pragma once
// TDatos_Conceptos: the hidden concepts of one document line (or of one
// catalogue structure): items of the concept master (CONCEPTO) that add cost
// to the line without being lines of their own. Stored as the blob CONCEPTOS,
// the XML document "TalvexConceptos"; older lists are binary records headed
// "TALVEXCon" (versions 1, 3 and 4), read only.
#include <QString>

#include <vector>

namespace db {
class TField;
}

namespace talvex {

class TFileBinary;
class TFileXml;

struct TDatos_Conceptos_Item {
    int Linea = 0; // number inside the list, ascending and unique
    QString Codigo; // concept code (4 characters)
    QString Descripcion;
    double Unidades = 0;
    QString CalcReagrupa; // regrouping of the master
    double CalcCoste = 0; // unit cost of the master, or typed when Fijado
    bool Fijado = false;  // locked: Calc and ClearCalcs keep CalcReagrupa and CalcCoste
};
using PDatos_Conceptos_Item = TDatos_Conceptos_Item*;

class TDatos_Conceptos {
public:
    TDatos_Conceptos() = default;
    ~TDatos_Conceptos();
    TDatos_Conceptos(const TDatos_Conceptos&) = default;
    TDatos_Conceptos& operator=(const TDatos_Conceptos&) = default;

    void Clear();
    // Unlocked items lose their regrouping and cost; the total is invalid.
    void ClearCalcs();
    // Prices the unlocked items from the concept master (a code it lacks
    // costs 0) and sums Unidades × CalcCoste over all items.
    void Calc();

    bool CalcOk() const { return FCalcOk; }
    double CalcCoste() const { return FCalcCoste; }

    int Items_Count() const { return int(FItems.size()); }
    // The list only; the total and its flag stay.
    void Items_Clear() { FItems.clear(); }
    PDatos_Conceptos_Item Items_Get(int Item);
    const TDatos_Conceptos_Item* Items_Get(int Item) const;
    int Items_Index(int Linea) const;
    // An existing Linea is edited in place; otherwise inserted in order.
    // Returns the item's index.
    int Items_Add(int Linea, const QString& Codigo, const QString& Descripcion, double Unidades,
                  const QString& CalcReagrupa, double CalcCoste, bool Fijado);
    void Items_Edit(int Item, const QString& Codigo, const QString& Descripcion, double Unidades,
                    const QString& CalcReagrupa, double CalcCoste, bool Fijado);
    void Items_Delete(int Item);
    int GetUltimaLinea() const;
    // How many items name the concept Codigo (trimmed; each item's code
    // compared without its blanks); 0 for a blank code.
    int CuentaCodigo(const QString& Codigo) const;
    // How many locked items keep the regrouping Codigo (the others take it
    // from the concept master at each calculation).
    int CuentaReagrupa(const QString& Codigo) const;

    // Clears, then reads the XML or the old binary form; anything else or
    // any bad value leaves the list empty. True when a list was read.
    bool LoadFrom_BlobField(db::TField* Field);
    // Always the XML form; False when nothing was stored.
    bool SaveTo_BlobField(db::TField* Field) const;

    // Presentation settings of the viewers; not used here.
    double FPtjBeneficio = 0;
    bool FIncluirBeneficio = false;
    bool FMostrarCalculos = false;

private:
    void leeXml(TFileXml& Xml);
    void leeBinario(TFileBinary& Blob);

    std::vector<TDatos_Conceptos_Item> FItems;
    bool FCalcOk = false;
    double FCalcCoste = 0;
};

} // namespace talvex
