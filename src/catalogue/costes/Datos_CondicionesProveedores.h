#pragma once
// TDatos_CondicionesProveedores: special agreements with suppliers that
// override the article masters' cost: a pair of discounts, a fixed price or,
// for profiles, the bar length delivered. A condition names one article, one
// profile series or every article of its kind from the supplier, optionally
// limited to finishes (a filter text).
//
// One list per journal document (PROVEEDCON of the header tables) and one
// default list (PROVEEDCON of CONFIGUR), stored as the XML document
// "TalvexCondiciones"; lists of older versions are binary records headed
// "TALVEXCos", read only.
#include "foundation/enums/Enums_Documents.h"

#include <QString>

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace db {
class TField;
}

namespace talvex {

class TFileBinary;

struct TDatos_CondicionesProveedores_Item {
    Datos::TDatosCondicionesProveedores_Tipo Tipo = Datos::dcptUnknow;
    QString Proveedor;
    QString Codigo;
    QString Serie;
    QString Acabados;
    double Dato1 = 0;
    double Dato2 = 0;
};
using PDatos_CondicionesProveedores_Item = TDatos_CondicionesProveedores_Item*;

class TDatos_CondicionesProveedores {
public:
    TDatos_CondicionesProveedores();
    ~TDatos_CondicionesProveedores();
    TDatos_CondicionesProveedores(const TDatos_CondicionesProveedores&) = delete;
    TDatos_CondicionesProveedores& operator=(const TDatos_CondicionesProveedores&) = delete;

    // The items grouped by kind, supplier, code and series, in list order, for
    // many searches on an unchanged list: the searches below answer the same
    // with it or without it. Built by Construye; a list changed since then
    // (Generacion) is searched item by item until it is built again.
    class TIndice {
    public:
        void Construye(const TDatos_CondicionesProveedores& Lista);
        bool Vigente(const TDatos_CondicionesProveedores& Lista) const;

    private:
        friend class TDatos_CondicionesProveedores;
        // Hash holds the hash of the other four, made from their own hashes,
        // so that a search hashes each text once for all its steps.
        struct TClave {
            size_t Hash = 0;
            int Tipo = 0;
            QString Proveedor, Codigo, Serie;
            bool operator==(const TClave&) const = default;
        };
        struct THash {
            size_t operator()(const TClave& k) const noexcept { return k.Hash; }
        };
        const TDatos_CondicionesProveedores* FLista = nullptr;
        quint64 FGeneracion = 0;
        std::unordered_map<TClave, std::vector<int>, THash> FGrupos;
        std::unordered_set<TClave, THash> FProveedores; // kind and supplier alone
    };

    // A number no other state of any list has had: taken anew on every change
    // of the list and on every access to an item that allows changing it.
    quint64 Generacion() const { return FGeneracion; }

    // Kinds 1, 4, 6, 8, 10 (discount pairs) and 1..3 (profiles).
    static bool EsDescuento(Datos::TDatosCondicionesProveedores_Tipo Tipo);
    static bool EsDePerfil(Datos::TDatosCondicionesProveedores_Tipo Tipo);

    // Empties the list; OldHayOfertas becomes False.
    void Clear();
    // Empties the list, keeping OldHayOfertas.
    void Items_Clear();
    int Items_Count() const { return int(FItems.size()); }
    PDatos_CondicionesProveedores_Item Items_Get(int Item);
    const TDatos_CondicionesProveedores_Item* Items_Get(int Item) const;
    // True after a list was read from a stored form (False when an old list
    // held the withdrawn offers marker).
    bool OldHayOfertas() const { return FOldHayOfertas; }

    // Keys trimmed; the series kept only for the profile kinds.
    int Items_Index(Datos::TDatosCondicionesProveedores_Tipo Tipo, const QString& Proveedor, const QString& Codigo,
                    const QString& Serie, const QString& Acabados) const;
    // Inserted at its sorted place (kind, supplier, code, series, finishes) or
    // the item with the same keys edited; -1 for dcptUnknow or negative data.
    // Dato2 is kept only for the discount kinds.
    int Items_Add(Datos::TDatosCondicionesProveedores_Tipo Tipo, const QString& Proveedor, const QString& Codigo,
                  const QString& Serie, const QString& Acabados, double Dato1, double Dato2);
    // Ignored out of range or for negative data; keys never change.
    void Items_Edit(int Item, double Dato1, double Dato2);
    bool Items_Delete(int Item);

    // The first item with these keys whose finish filter accepts Acabado (an
    // empty Acabado matches only items without filter, and the other way round).
    bool Busca(Datos::TDatosCondicionesProveedores_Tipo Tipo, const QString& Proveedor, const QString& Codigo,
               const QString& Serie, const QString& Acabado, int& Ind, const TIndice* Indice = nullptr) const;
    // The bar length the supplier delivers for the profile (half to even), or 0.
    void CorrigeMedidaDePerfil(const QString& Proveedor, const QString& Codigo, const QString& Serie,
                               const QString& Acabado, int& Medida) const;
    // Applies the best condition: a fixed price sets Coste and zeroes both
    // discounts (True); else a discount pair replaces Dto1 and Dto2 (False).
    bool CorrigeCosteDe(Datos::TDatosArticulo_TipoBasico ArticuloTipoBasico, const QString& Proveedor,
                        const QString& Codigo, const QString& Serie, const QString& Acabado, double& Coste,
                        double& Dto1, double& Dto2, const TIndice* Indice = nullptr) const;
    // True when the best fixed-price condition gives exactly 0.
    bool TieneCoste0(Datos::TDatosArticulo_TipoBasico ArticuloTipoBasico, const QString& Proveedor,
                     const QString& Codigo, const QString& Serie, const QString& Acabado,
                     const TIndice* Indice = nullptr) const;

    // Clears, then reads the XML or the old binary form; anything else, or
    // any bad value, leaves the list cleared. True when a list was read.
    bool LoadFrom_BlobField(db::TField* Field);
    // Always the XML form. False when nothing was stored (not a byte blob,
    // record not in edit state, any failure): the caller cancels its post.
    bool SaveTo_BlobField(db::TField* Field) const;

private:
    struct TBuscada; // the keys of a search, trimmed and hashed once
    bool busca(Datos::TDatosCondicionesProveedores_Tipo Tipo, const TBuscada& Claves, bool ConCodigo, bool ConSerie,
               bool ConAcabado, int& Ind, const TIndice* Indice) const;
    // The search ladder: code, then series (profiles only), then the supplier
    // alone, each with the finish first and then without; -1 when none.
    int escalera(Datos::TDatosCondicionesProveedores_Tipo Tipo, const TBuscada& Claves, bool ConSerie,
                 const TIndice* Indice) const;
    void cambiada();
    void leeXml(TFileBinary& Blob);
    void leeBinario(TFileBinary& Blob);

    std::vector<TDatos_CondicionesProveedores_Item> FItems;
    bool FOldHayOfertas = false;
    quint64 FGeneracion = 0;
};

} // namespace talvex
