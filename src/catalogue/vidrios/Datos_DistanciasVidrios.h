#pragma once
// TDatos_DistanciasVidrios: how far a glass or a panel enters the profiles
// that hold it, by profile code. Each row names its profiles with a filter
// text (a list, a range or one code); the row with an empty filter is the
// default for every other profile. Stored as the XML document
// "TalvexDistanciasVidriosOPaneles" in the blob DISTVIDPAN of CONFIGUR.
//
// The program's rows live in DatosDistanciasVidrios from load to exit. The
// start-up (after the tables are open) and the program options (after saving)
// fill it with DatosDistanciasVidrios_Lee; the warning that returns says
// that every pane would be sized with no rebate, and the cut-list calculation
// adds Aviso() of the program's rows to its warnings.
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace db {
class TField;
}

namespace talvex {

struct TDatos_DistanciasVidrios_Item {
    QString Descripcion;
    QString Perfiles;
    int VidrioInc = 0;
    int PanelInc = 0;
};
using PDatos_DistanciasVidrios_Item = TDatos_DistanciasVidrios_Item*;

// What the last read found.
enum TDatos_DistanciasVidrios_Lectura : std::int8_t {
    ddvlSinLeer,   // never read (or cleared)
    ddvlLeida,     // a whole document was read
    ddvlVacia,     // the field holds nothing
    ddvlIlegible   // missing field, foreign or damaged document
};

class TDatos_DistanciasVidrios {
public:
    TDatos_DistanciasVidrios() = default;
    ~TDatos_DistanciasVidrios();
    TDatos_DistanciasVidrios(const TDatos_DistanciasVidrios&) = delete;
    TDatos_DistanciasVidrios& operator=(const TDatos_DistanciasVidrios&) = delete;

    void Clear();
    void Items_Clear();
    int Items_Count() const { return int(FItems.size()); }
    // nullptr out of range.
    PDatos_DistanciasVidrios_Item Items_Get(int Item);
    const TDatos_DistanciasVidrios_Item* Items_Get(int Item) const;
    // After normalisation (description trimmed, filter in its compact form);
    // -1 when absent.
    int Items_Index(const QString& Descripcion, const QString& Perfiles) const;
    // Adds the row at its place by description, then filter (code-unit
    // order), or edits the row with the same pair; -1 for an empty
    // description or a negative distance.
    int Items_Add(const QString& Descripcion, const QString& Perfiles, int VidrioInc, int PanelInc);
    int Items_Add(const QString& Descripcion, int VidrioInc, int PanelInc, const QString& Perfiles);
    // Ignored out of range or for a negative distance.
    void Items_Edit(int Item, int VidrioInc, int PanelInc);
    bool Items_Delete(int Item);
    // A null Other empties the list.
    void CopyFrom(const TDatos_DistanciasVidrios* Other);

    // ValorOverride when not 0; else the first row (in list order) with a
    // filter that accepts Perfil, else the first row without filter, else 0.
    int GetDistancia(const QString& Perfil, bool Vidrio, int ValorOverride) const;

    // Clears, then reads the document; anything but a whole document leaves
    // the list empty. Values are taken as stored.
    TDatos_DistanciasVidrios_Lectura LoadFrom_BlobField(db::TField* Field);
    TDatos_DistanciasVidrios_Lectura Lectura() const { return FLectura; }
    // False when nothing was stored (not a byte blob, record not in edit
    // state, any failure): the caller cancels its post.
    bool SaveTo_BlobField(db::TField* Field) const;

    // Empty when the rows can size panes; otherwise why every pane would be
    // sized with no rebate (the table unreadable, or without rows).
    QString Aviso() const;

private:
    std::vector<TDatos_DistanciasVidrios_Item> FItems;
    TDatos_DistanciasVidrios_Lectura FLectura = ddvlSinLeer;
};

// The program's distances (never null).
extern std::unique_ptr<TDatos_DistanciasVidrios> DatosDistanciasVidrios;

// Replaces the program's distances with the document in Field (DISTVIDPAN of
// the configuration record) and returns Aviso(): empty when usable, else the
// text to show the user.
QString DatosDistanciasVidrios_Lee(db::TField* Field);
// The same from the record of CONFIGUR, read on its read-only twin so that
// forms bound to the table keep their record (Data must be open).
QString DatosDistanciasVidrios_Carga();

} // namespace talvex
