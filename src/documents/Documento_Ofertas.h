#pragma once
// TDatos_Ofertas: the accessory offers of one document. An accessory may name
// a pack article holding several of it, or up to two unit substitutes that are
// cheaper from a number of units on. The document recalculation collects the
// accessories of its lines into needs (AddItemsFrom_*); Calc turns each need
// that reaches an offer into an offer item and sums the cost difference.
// Stored as the blob OFERTAS of the header, the XML document
// "TalvexOfertas"; older offers are binary records headed "TALVEXOfe"
// (version 1), read only, whose retired pack codes are migrated.
#include <QString>
#include <QStringList>

#include <vector>

namespace db {
class TField;
}

namespace talvex {

class TEstructura;
class TFileBinary;
class TFileXml;
class TDatos_CondicionesProveedores;
class TDatos_MaterialesExtra;

// One accessory need of the whole document.
struct TDatos_Ofertas_TmpItem {
    QString Codigo;
    QString Acabado;
    int Unidades = 0;
    double CosteUd = 0; // net unit cost: supplier cost after both discounts
};

struct TDatos_Ofertas_Item {
    QString PackCodigo; // the substitute article (pack or unit substitute)
    QString PackAcabado;
    int PackUnidades = 0;      // substitute articles to buy
    double PackCosteUd = 0;    // net cost of one
    QString PackReagrupamiento;
    QString PackProveedor;
    double PackProveedorCosteUd = 0; // supplier cost of one, after the conditions
    double PackProveedorDto1 = 0, PackProveedorDto2 = 0;
    QString ComponenteCodigo;       // the accessory replaced
    int ComponenteUnidades = 0;     // accessories in one substitute (1 for a unit substitute)
    double ComponenteCosteUd = 0;   // net unit cost of the accessory
    int ComponenteUnidadesTot = 0;  // PackUnidades × ComponenteUnidades; never stored
};
using PDatos_Ofertas_Item = TDatos_Ofertas_Item*;

// A retired pack code of the catalogue and the code that replaced it (one
// accessory per article); empty when nothing did.
struct TDatos_Ofertas_PackRetirado {
    QString Retirado;
    QString Sucesor;
};

class TDatos_Ofertas {
public:
    TDatos_Ofertas() = default;
    ~TDatos_Ofertas();
    TDatos_Ofertas(const TDatos_Ofertas&) = default;
    TDatos_Ofertas& operator=(const TDatos_Ofertas&) = default;

    // Empties needs, offers, the total and the migration notes. Calc adds to
    // what is there, so the caller clears before collecting.
    void Clear();

    // The accessory cut list of a costed structure, Veces times.
    void AddItemsFrom_Estructura(const TEstructura* Estructura, int Veces);
    // The accessory items of calculated extra materials, Veces times.
    void AddItemsFrom_MaterialesExtra(const TDatos_MaterialesExtra* MaterialesExtra, int Veces);
    // Adds one need (codes trimmed; the same code and finish add up, the
    // first unit cost stays).
    void AddNecesidad(const QString& Codigo, const QString& Acabado, int Unidades, double CosteUd);
    // Builds the offers from the needs with the accessory masters.
    void Calc(const TDatos_CondicionesProveedores* Condiciones);

    int TmpItems_Count() const { return int(FTmpItems.size()); }
    const TDatos_Ofertas_TmpItem* TmpItems_Get(int Item) const;
    int Items_Count() const { return int(FItems.size()); }
    PDatos_Ofertas_Item Items_Get(int Item);
    const TDatos_Ofertas_Item* Items_Get(int Item) const;
    // Inserts after every offer that sorts before or equal to it (strings
    // trimmed) and adds its difference to the total; its index.
    int Items_Add(TDatos_Ofertas_Item Item);
    double CosteAhorroTotal() const { return FCosteAhorroTotal; }

    bool LoadFrom_BlobField(db::TField* Field);
    bool SaveTo_BlobField(db::TField* Field) const;
    // What the last read of an old record could not migrate (a retired pack
    // with no successor, an offer without components): kept as stored.
    const QStringList& AvisosMigracion() const { return FAvisosMigracion; }

    // The catalogue's retired pack codes; the list is the program's, a test
    // may replace it.
    static std::vector<TDatos_Ofertas_PackRetirado>& PacksRetirados();

    // Presentation settings of the offers view; not used here.
    double FPtjBeneficio = 0;
    bool FIncluirBeneficio = false;

private:
    void leeXml(TFileXml& Xml);
    void leeBinario(TFileBinary& Blob);
    void migra(TDatos_Ofertas_Item& Item);

    std::vector<TDatos_Ofertas_TmpItem> FTmpItems;
    std::vector<TDatos_Ofertas_Item> FItems;
    double FCosteAhorroTotal = 0;
    QStringList FAvisosMigracion;
};

} // namespace talvex
