/*
 * Keeps the list of hidden concepts of a line, prices it and stores it as a blob. Items stay
 * ordered by Linea, and the adding, editing and deleting methods change only the list, so the
 * total and its flag describe the last calculation until Calc, ClearCalcs, Clear or a load touches
 * them. Calc looks up the unlocked items in the concept master and adds up all of them. Loading
 * accepts XML or the old binary record and ends with either a complete list or an empty one;
 * saving writes XML only.
 */
#include "documents/Documento_Conceptos.h"

#include "catalogue/Datos_CatalogoBlobs.h"
#include "documents/Documento_Blobs.h"
#include "foundation/formatos/FileBinary.h"
#include "foundation/formatos/FileXml.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Formulas.h"
#include "store/Global_Lookups.h"

namespace talvex {

namespace {

// These names are the stored format: lists already saved are found by them, so changing one makes
// those lists unreadable. CalcCoste serves twice, for the total in the header and for the unit
// cost in each item.
const QString kConNombreDocumento = QStringLiteral("TalvexConceptos");
constexpr int kConVersion = 1;
const QString kConCount = QStringLiteral("ConceptosCount");
const QString kConCalcOk = QStringLiteral("CalcOk");
const QString kConCalcCoste = QStringLiteral("CalcCoste");
const QString kConElemento = QStringLiteral("Concepto");
const QString kConLinea = QStringLiteral("Linea");
const QString kConCodigo = QStringLiteral("Codigo");
const QString kConDescripcion = QStringLiteral("Descripcion");
const QString kConUnidades = QStringLiteral("Unidades");
const QString kConFijado = QStringLiteral("Fijado");
const QString kConCalcReagrupa = QStringLiteral("CalcReagrupa");
constexpr char kConFirmaAntigua[] = "TALVEXCon";
// Width of the master's search key; Calc also refuses codes longer than this.
constexpr int kConAnchoCodigo = 4;

// The concept master's twin when it is open.
db::TApolloTable* conMaestro()
{
    // Both a missing data module and a closed table give null, which Calc treats as a master where
    // no code is found.
    if (!Data || !Data->ConceptoAUX.Active())
        return nullptr;
    return &Data->ConceptoAUX;
}

} // namespace

TDatos_Conceptos::~TDatos_Conceptos()
{
    Clear();
}

void TDatos_Conceptos::Clear()
{
    FItems.clear();
    FCalcOk = false;
    FCalcCoste = 0;
}

// Locked items keep their regrouping and cost, but the total is dropped whole, because it also
// contained the unlocked ones.
void TDatos_Conceptos::ClearCalcs()
{
    FCalcOk = false;
    FCalcCoste = 0;
    for (TDatos_Conceptos_Item& i : FItems)
        if (!i.Fijado) {
            i.CalcReagrupa.clear();
            i.CalcCoste = 0;
        }
}

void TDatos_Conceptos::Calc()
{
    GeneralApollo::TCursorEspera cursor;
    // The flag is lowered first and raised only at the end, so an exception halfway leaves the
    // list marked as not calculated.
    FCalcOk = false;
    FCalcCoste = 0;
    db::TApolloTable* maestro = conMaestro();
    for (TDatos_Conceptos_Item& i : FItems) {
        if (i.Fijado)
            continue;
        // Emptied before the search, so that a code no longer found, or a master without one of
        // the two columns, leaves 0 and no regrouping and not the previous figures.
        i.CalcReagrupa.clear();
        i.CalcCoste = 0;
        const QString codigo = General::Str_Trim(i.Codigo);
        // A longer code would be cut to the key and find another concept.
        if (!maestro || codigo.isEmpty() || codigo.size() > kConAnchoCodigo ||
            !GeneralApollo::Apollo_Busca(maestro, QStringLiteral("COD"), Global::ClaveCodigo(codigo, kConAnchoCodigo)))
            continue;
        if (const db::TField* f = maestro->FindField(QStringLiteral("REAGRUPAMI")))
            i.CalcReagrupa = General::Str_TrimRight(f->AsString());
        if (const db::TField* f = maestro->FindField(QStringLiteral("COSTEUNIT")))
            i.CalcCoste = f->AsFloat();
    }
    // Locked items count here although the loop above passed over them: 2 units locked at 10 and 3
    // units priced at 4 give 20 + 12 = 32.
    for (const TDatos_Conceptos_Item& i : FItems)
        FCalcCoste += i.Unidades * i.CalcCoste;
    FCalcOk = true;
}

// The pointer goes straight into the vector, so adding, deleting or clearing items may leave it
// dangling; use it before changing the list. An index out of range gives null.
PDatos_Conceptos_Item TDatos_Conceptos::Items_Get(int Item)
{
    return Item >= 0 && Item < Items_Count() ? &FItems[size_t(Item)] : nullptr;
}

const TDatos_Conceptos_Item* TDatos_Conceptos::Items_Get(int Item) const
{
    return Item >= 0 && Item < Items_Count() ? &FItems[size_t(Item)] : nullptr;
}

int TDatos_Conceptos::Items_Index(int Linea) const
{
    return DocumentoBlobs::IndiceDeLinea(FItems, Linea);
}

int TDatos_Conceptos::Items_Add(int Linea, const QString& Codigo, const QString& Descripcion, double Unidades,
                                const QString& CalcReagrupa, double CalcCoste, bool Fijado)
{
    int ind = Items_Index(Linea);
    if (ind < 0) {
        ind = DocumentoBlobs::PosicionDeLinea(FItems, Linea);
        TDatos_Conceptos_Item nuevo;
        nuevo.Linea = Linea;
        FItems.insert(FItems.begin() + ind, nuevo);
    }
    Items_Edit(ind, Codigo, Descripcion, Unidades, CalcReagrupa, CalcCoste, Fijado);
    return ind;
}

// Replaces every field except Linea, which decides the order and so has to stay. An index out of
// range is ignored.
void TDatos_Conceptos::Items_Edit(int Item, const QString& Codigo, const QString& Descripcion, double Unidades,
                                  const QString& CalcReagrupa, double CalcCoste, bool Fijado)
{
    PDatos_Conceptos_Item i = Items_Get(Item);
    if (!i)
        return;
    i->Codigo = Codigo;
    i->Descripcion = Descripcion;
    i->Unidades = Unidades;
    i->CalcReagrupa = CalcReagrupa;
    i->CalcCoste = CalcCoste;
    i->Fijado = Fijado;
}

// The remaining items keep their Linea, so gaps in the numbering are normal after a deletion.
void TDatos_Conceptos::Items_Delete(int Item)
{
    if (Items_Get(Item))
        FItems.erase(FItems.begin() + Item);
}

int TDatos_Conceptos::GetUltimaLinea() const
{
    return DocumentoBlobs::UltimaLinea(FItems);
}

int TDatos_Conceptos::CuentaCodigo(const QString& Codigo) const
{
    return DocumentoBlobs::CuentaCodigo(FItems, Codigo, [](const TDatos_Conceptos_Item&) { return true; });
}

int TDatos_Conceptos::CuentaReagrupa(const QString& Codigo) const
{
    // The member pointer makes the count compare CalcReagrupa, and the condition leaves out
    // unlocked items, whose regrouping Calc replaces anyway.
    return DocumentoBlobs::CuentaCodigo(
        FItems, Codigo, [](const TDatos_Conceptos_Item& i) { return i.Fijado; }, &TDatos_Conceptos_Item::CalcReagrupa);
}

// ---------------------------------------------------------------- stored forms

bool TDatos_Conceptos::LoadFrom_BlobField(db::TField* Field)
{
    // The readers append straight to FItems, so a list that fails at its third item has two inside
    // already; the second Clear removes them.
    Clear();
    const bool ok = DocumentoBlobs::Lee(
        Field, kConFirmaAntigua, [this](TFileXml& xml) { leeXml(xml); },
        [this](TFileBinary& blob) { leeBinario(blob); });
    if (!ok)
        Clear();
    return ok;
}

void TDatos_Conceptos::leeXml(TFileXml& Xml)
{
    TFileXml_Key* raiz = DocumentoBlobs::Raiz(Xml, kConNombreDocumento, kConVersion);
    TFileXml_Key* cab = nullptr;
    const int count = DocumentoBlobs::CuentaCabecera(Xml, raiz, kConCount, &cab);
    // The total is asked for only when the flag is set, because saving leaves that attribute out
    // otherwise and demanding it would abort the load.
    const bool calcOk = cab->GetAttribute_Abort_Boolean(kConCalcOk);
    const double total = calcOk ? CatalogoBlobs::Real(cab->GetAttribute_Abort_Double(kConCalcCoste)) : 0;
    const CatalogoBlobs::Documento_Elementos elementos(raiz);
    // The header's count rules the loop: each number from 0 to count - 1 must have its element,
    // and a missing one aborts the whole load.
    for (int n = 0; n < count; ++n) {
        const TFileXml_Key* k = elementos.Get_Abort(kConElemento, n);
        TDatos_Conceptos_Item i;
        i.Linea = k->GetAttribute_Abort_Integer(kConLinea);
        i.Codigo = k->GetAttribute_Abort_String(kConCodigo);
        i.Descripcion = k->GetAttribute_Abort_String(kConDescripcion);
        i.Unidades = CatalogoBlobs::Real(k->GetAttribute_Abort_Double(kConUnidades));
        i.Fijado = k->GetAttribute_Abort_Boolean(kConFijado);
        i.CalcReagrupa = k->GetAttribute_Abort_String(kConCalcReagrupa);
        i.CalcCoste = CatalogoBlobs::Real(k->GetAttribute_Abort_Double(kConCalcCoste));
        FItems.push_back(std::move(i));
    }
    // Set last, once every item has been read.
    FCalcOk = calcOk;
    FCalcCoste = total;
}

void TDatos_Conceptos::leeBinario(TFileBinary& Blob)
{
    char firma[9];
    // Nine characters without a terminator, read to move past the signature; the signature to
    // recognise was handed to Lee.
    Blob.Read_Buffer(firma, 9);
    const int version = Blob.Read_Shortint();
    const qint32 count = Blob.Read_Longint();
    double total = CatalogoBlobs::LeeReal(Blob);
    // The header's tail depends on the version: 4 adds the calculated flag, 1 adds the currency
    // flag and 3 has neither. Older lists count as calculated, and those without a currency flag
    // as euros.
    const bool calcOk = version == 4 ? Blob.Read_Boolean() : true;
    const bool euros = version == 1 ? Blob.Read_Boolean() : true;
    // Any other version stops here, before its bytes are read as items.
    General::AbortIf(version != 1 && version != 3 && version != 4);
    General::AbortIf(count < 0);
    // The first version could hold pesetas.
    const auto aEuros = [euros](double v) { return Global::ConvierteMoneda(euros, true, v); };
    // No reserve from the count: every item reads bytes, so a count larger
    // than the data fails at its end.
    for (qint32 n = 0; n < count; ++n) {
        TDatos_Conceptos_Item i;
        i.Linea = Blob.Read_Longint();
        General::AbortIf(i.Linea < 0);
        i.Codigo = Blob.Read_String();
        i.Descripcion = Blob.Read_String();
        // The two layouts differ in order as well as content: version 4 stores units before cost,
        // the older ones cost before units. Reading them the wrong way round would swap the
        // figures without any error.
        if (version == 4) {
            i.Unidades = CatalogoBlobs::LeeReal(Blob);
            i.CalcReagrupa = Blob.Read_String();
            i.CalcCoste = CatalogoBlobs::LeeReal(Blob);
            i.Fijado = Blob.Read_Boolean();
        } else {
            i.CalcCoste = CatalogoBlobs::LeeReal(Blob);
            i.Unidades = CatalogoBlobs::LeeReal(Blob);
            // Old items carry no lock, so they come in locked: otherwise the next Calc would
            // replace the stored price with the master's.
            i.Fijado = true;
        }
        DocumentoBlobs::AbortSiNegativo(i.CalcCoste);
        DocumentoBlobs::AbortSiNegativo(i.Unidades);
        i.CalcCoste = aEuros(i.CalcCoste);
        FItems.push_back(std::move(i));
    }
    FCalcOk = calcOk;
    // The total passes through the same conversion as the unit costs, so both stay in one
    // currency.
    FCalcCoste = aEuros(total);
}

bool TDatos_Conceptos::SaveTo_BlobField(db::TField* Field) const
{
    // Each real as its reader takes it back, else the write fails (Real's
    // silent abort, caught by GuardaXml): a blob its reader refuses would
    // lose the whole list.
    return CatalogoBlobs::GuardaXml(Field, [this](TFileXml& xml) {
        TFileXml_Key* raiz = CatalogoBlobs::Documento_Nuevo(xml, kConNombreDocumento, kConVersion);
        TFileXml_Key* cab = xml.AddKey(raiz, QStringLiteral("Cabecera"));
        cab->AddAttribute_Integer(kConCount, Items_Count());
        cab->AddAttribute_Boolean(kConCalcOk, FCalcOk);
        // Left out when there is no valid total, which is what leeXml expects when the flag is
        // false.
        if (FCalcOk)
            cab->AddAttribute_Double(kConCalcCoste, CatalogoBlobs::Real(FCalcCoste), -1);
        for (int n = 0; n < Items_Count(); ++n) {
            const TDatos_Conceptos_Item& i = FItems[size_t(n)];
            TFileXml_Key* k = xml.AddKey(raiz, kConElemento + QString::number(n));
            k->AddAttribute_Integer(kConLinea, i.Linea);
            k->AddAttribute_String(kConCodigo, i.Codigo);
            k->AddAttribute_String(kConDescripcion, i.Descripcion);
            k->AddAttribute_Double(kConUnidades, CatalogoBlobs::Real(i.Unidades), -1);
            k->AddAttribute_Boolean(kConFijado, i.Fijado);
            k->AddAttribute_String(kConCalcReagrupa, i.CalcReagrupa);
            k->AddAttribute_Double(kConCalcCoste, CatalogoBlobs::Real(i.CalcCoste), -1);
        }
    });
}

} // namespace talvex
