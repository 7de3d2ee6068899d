/*
 * Keeps the rows that say how far a glass or a panel goes into a profile, and answers GetDistancia
 * from them. Rows come in through Items_Add, which normalises and sorts them, or from a blob,
 * which gives them as stored and in stored order. FLectura remembers how the last read ended, and
 * Aviso turns it and the row count into a text for the user. The free functions at the end find
 * the configuration field, load the shared object from it and return that text.
 */
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"

#include "catalogue/Datos_CatalogoBlobs.h"
#include "catalogue/Datos_ListasOrdenadas.h"
#include "foundation/formatos/FileXml.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "platform/db/ApolloTable.h"
#include "store/Data.h"
#include "store/Filtros.h"
#include "store/Filtros_Classes.h"

namespace talvex {

std::unique_ptr<TDatos_DistanciasVidrios> DatosDistanciasVidrios = std::make_unique<TDatos_DistanciasVidrios>();

namespace {

// These names are the stored format, shared by the load and the save. Changing one makes the
// documents already stored unreadable.
const QString kDistNombreDocumento = QStringLiteral("TalvexDistanciasVidriosOPaneles");
constexpr int kDistVersion = 1;
const QString kDistCabecera = QStringLiteral("Cabecera");
const QString kDistCount = QStringLiteral("DistanciasCount");
const QString kDistElemento = QStringLiteral("Distancia");
const QString kDistDescripcion = QStringLiteral("Descripcion");
const QString kDistPerfiles = QStringLiteral("Perfiles");
const QString kDistVidrioInc = QStringLiteral("VidrioInc");
const QString kDistPanelInc = QStringLiteral("PanelInc");

// Code-unit order of (Descripcion, Perfiles).
bool distanciaAntes(const QString& d1, const QString& p1, const TDatos_DistanciasVidrios_Item& b)
{
    // A strict order: equal pairs give false both ways. ("A", "2") goes before ("B", "1") because
    // the filter counts only when the descriptions are equal.
    const int c = QString::compare(d1, b.Descripcion, Qt::CaseSensitive);
    return c < 0 || (c == 0 && QString::compare(p1, b.Perfiles, Qt::CaseSensitive) < 0);
}

} // namespace

TDatos_DistanciasVidrios::~TDatos_DistanciasVidrios() { Clear(); }

void TDatos_DistanciasVidrios::Clear()
{
    // Items_Clear alone drops the rows and leaves the read state as it was; only Clear goes back
    // to ddvlSinLeer.
    Items_Clear();
    FLectura = ddvlSinLeer;
}

void TDatos_DistanciasVidrios::Items_Clear() { FItems.clear(); }

PDatos_DistanciasVidrios_Item TDatos_DistanciasVidrios::Items_Get(int Item) { return ListasOrdenadas::Get(FItems, Item); }

const TDatos_DistanciasVidrios_Item* TDatos_DistanciasVidrios::Items_Get(int Item) const
{
    return ListasOrdenadas::Get(FItems, Item);
}

int TDatos_DistanciasVidrios::Items_Index(const QString& Descripcion, const QString& Perfiles) const
{
    const QString d = General::Str_Trim(Descripcion);
    const QString p = Filtros::NormalizaTexto(Perfiles, true);
    // A plain scan, not a binary search, because rows loaded from a blob keep their stored order,
    // which need not be the sorted one.
    for (int i = 0; i < Items_Count(); ++i)
        if (FItems[size_t(i)].Descripcion == d && FItems[size_t(i)].Perfiles == p)
            return i;
    return -1;
}

int TDatos_DistanciasVidrios::Items_Add(const QString& Descripcion, const QString& Perfiles, int VidrioInc,
                                        int PanelInc)
{
    const QString d = General::Str_Trim(Descripcion);
    const QString p = Filtros::NormalizaTexto(Perfiles, true);
    // An empty filter is allowed, as it marks the default row. Distances of 0 are allowed too.
    if (d.isEmpty() || VidrioInc < 0 || PanelInc < 0)
        return -1;
    // The pair of description and filter is the key, so a second add with the same pair changes
    // the distances in place and the list never gains a duplicate this way.
    const int existente = Items_Index(d, p);
    if (existente >= 0) {
        Items_Edit(existente, VidrioInc, PanelInc);
        return existente;
    }
    // Stops at the first row that sorts after the new one. With descriptions A and C in the list,
    // B stops at index 1 and C moves to 2.
    int at = 0;
    while (at < Items_Count() && !distanciaAntes(d, p, FItems[size_t(at)]))
        ++at;
    FItems.insert(FItems.begin() + at, TDatos_DistanciasVidrios_Item{d, p, VidrioInc, PanelInc});
    return at;
}

int TDatos_DistanciasVidrios::Items_Add(const QString& Descripcion, int VidrioInc, int PanelInc,
                                        const QString& Perfiles)
{
    // Same operation with the filter last; the position of the integers is what tells the two
    // overloads apart.
    return Items_Add(Descripcion, Perfiles, VidrioInc, PanelInc);
}

void TDatos_DistanciasVidrios::Items_Edit(int Item, int VidrioInc, int PanelInc)
{
    PDatos_DistanciasVidrios_Item item = Items_Get(Item);
    // Both distances are checked before either is written, so a refused edit leaves the row whole.
    if (!item || VidrioInc < 0 || PanelInc < 0)
        return;
    item->VidrioInc = VidrioInc;
    item->PanelInc = PanelInc;
}

bool TDatos_DistanciasVidrios::Items_Delete(int Item) { return ListasOrdenadas::Delete(FItems, Item); }

void TDatos_DistanciasVidrios::CopyFrom(const TDatos_DistanciasVidrios* Other)
{
    if (Other == this)
        return;
    if (!Other) {
        Clear();
        return;
    }
    FItems = Other->FItems;
    // The read state goes along with the rows, so Aviso gives the same text for the copy as for
    // the source.
    FLectura = Other->FLectura;
}

int TDatos_DistanciasVidrios::GetDistancia(const QString& Perfil, bool Vidrio, int ValorOverride) const
{
    // 0 means no override, so a caller cannot force a distance of 0 this way. A negative value is
    // returned as it is.
    if (ValorOverride != 0)
        return ValorOverride;
    auto valor = [Vidrio](const TDatos_DistanciasVidrios_Item& i) { return Vidrio ? i.VidrioInc : i.PanelInc; };
    int resultado = 0;
    // The default is found first but only kept, since a row with a matching filter wins even when
    // it stands further down.
    for (const TDatos_DistanciasVidrios_Item& i : FItems)
        if (i.Perfiles.isEmpty()) {
            resultado = valor(i);
            break;
        }
    // With a default row of 12 and a row for P1 of 15, P1 gives 15 and P9 gives 12; without the
    // default row P9 gives 0. When two filters accept the code, the earlier row wins.
    for (const TDatos_DistanciasVidrios_Item& i : FItems) {
        if (i.Perfiles.isEmpty())
            continue;
        TFiltros_String filtro;
        filtro.SetTexto(i.Perfiles);
        // A filter text that cannot be understood is passed over, so one bad row does not stop the
        // search.
        if (filtro.FiltroTipo() != ftitError && filtro.ValorOk(Perfil))
            return valor(i);
    }
    return resultado;
}

TDatos_DistanciasVidrios_Lectura TDatos_DistanciasVidrios::LoadFrom_BlobField(db::TField* Field)
{
    Clear();
    // Set before anything is read, so each failing path below already carries the right state and
    // only success has to change it.
    FLectura = ddvlIlegible;
    TFileBinary blob;
    if (!CatalogoBlobs::CargaBinario(Field, blob))
        return FLectura;
    if (blob.Size() == 0)
        return FLectura = ddvlVacia;
    try {
        TFileXml xml;
        xml.SetFullnameSeparator(u'/');
        xml.LoadFrom_FileBinary(&blob);
        TFileXml_Key* raiz = CatalogoBlobs::Documento_Raiz(xml, kDistNombreDocumento, kDistVersion);
        const int count = xml.GetKey_Abort(raiz, kDistCabecera)->GetAttribute_Abort_Integer(kDistCount);
        General::AbortIf(count < 0);
        // Rows gather in a local list and move to FItems only after the last one is read, so a
        // failure at row 3 of 5 does not leave two rows behind.
        std::vector<TDatos_DistanciasVidrios_Item> items;
        const CatalogoBlobs::Documento_Elementos elementos(raiz);
        for (int i = 0; i < count; ++i) {
            TFileXml_Key* k = elementos.Get_Abort(kDistElemento, i);
            TDatos_DistanciasVidrios_Item item;
            item.Descripcion = k->GetAttribute_Abort_String(kDistDescripcion);
            item.Perfiles = k->GetAttribute_Abort_String(kDistPerfiles);
            item.VidrioInc = k->GetAttribute_Abort_Integer(kDistVidrioInc);
            item.PanelInc = k->GetAttribute_Abort_Integer(kDistPanelInc);
            items.push_back(std::move(item));
        }
        FItems = std::move(items);
        // A sound document with a count of 0 is reported as empty, the same as a blob of no bytes.
        FLectura = count == 0 ? ddvlVacia : ddvlLeida;
    } catch (...) {
        FItems.clear();
    }
    return FLectura;
}

bool TDatos_DistanciasVidrios::SaveTo_BlobField(db::TField* Field) const
{
    return CatalogoBlobs::GuardaXml(Field, [this](TFileXml& xml) {
        TFileXml_Key* raiz = CatalogoBlobs::Documento_Nuevo(xml, kDistNombreDocumento, kDistVersion);
        // The count must equal the number of elements written below, because the load asks for
        // exactly the indexes 0 to count - 1.
        xml.AddKey(raiz, kDistCabecera)->AddAttribute_Integer(kDistCount, Items_Count());
        for (int i = 0; i < Items_Count(); ++i) {
            const TDatos_DistanciasVidrios_Item& item = FItems[size_t(i)];
            // The index is part of the element name: Distancia0, Distancia1 and so on, with no
            // gaps.
            TFileXml_Key* k = xml.AddKey(raiz, kDistElemento + QString::number(i));
            k->AddAttribute_String(kDistDescripcion, item.Descripcion);
            k->AddAttribute_String(kDistPerfiles, item.Perfiles);
            k->AddAttribute_Integer(kDistVidrioInc, item.VidrioInc);
            k->AddAttribute_Integer(kDistPanelInc, item.PanelInc);
        }
    });
}

QString TDatos_DistanciasVidrios::Aviso() const
{
    // Tested before emptiness, since a failed read also leaves no rows and would otherwise be
    // reported as an empty table.
    if (FLectura == ddvlIlegible)
        return QStringLiteral("No se ha podido leer la tabla de distancias de vidrios y paneles de la configuración: "
                              "los vidrios y paneles se calculan sin distancia de entrada en los perfiles.");
    // Looks at the rows and not at FLectura, so rows added by code give no warning even if nothing
    // was ever read.
    if (FItems.empty())
        return QStringLiteral("La tabla de distancias de vidrios y paneles está vacía: "
                              "los vidrios y paneles se calculan sin distancia de entrada en los perfiles.");
    return {};
}

QString DatosDistanciasVidrios_Lee(db::TField* Field)
{
    DatosDistanciasVidrios->LoadFrom_BlobField(Field);
    return DatosDistanciasVidrios->Aviso();
}

QString DatosDistanciasVidrios_Carga()
{
    // Stays null when Data is missing, the table is closed or it has no record. The read still
    // runs then, so rows from an earlier load are not kept.
    db::TField* campo = nullptr;
    if (Data && Data->ConfigurAUX.Active()) {
        Data->ConfigurAUX.First();
        if (!Data->ConfigurAUX.Eof())
            campo = Data->ConfigurAUX.FindField(QStringLiteral("DISTVIDPAN"));
    }
    return DatosDistanciasVidrios_Lee(campo);
}

} // namespace talvex
