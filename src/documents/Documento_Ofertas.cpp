/*
 * Works out quantity offers on accessories: needs taken from structures and extra materials are
 * merged by code and finish, and Calc looks in the catalogue for a pack or substitute article
 * whose threshold each need reaches. Items_Add keeps the resulting offers in order and sums the
 * cost difference, negative when the substitutes cost less. The sources must already be calculated
 * when their needs are added, and all needs must be in before Calc runs. The list is saved as XML
 * and read back from that or from an older binary form, whose reading also replaces withdrawn
 * packs.
 */
#include "documents/Documento_Ofertas.h"

#include "catalogue/Datos_CatalogoBlobs.h"
#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "documents/Documento_Blobs.h"
#include "documents/Documento_Materiales.h"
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
#include "structure/Estructura.h"

#include <limits>
#include <tuple>

namespace talvex {

using namespace Datos;

namespace {

const QString kOfeNombreDocumento = QStringLiteral("TalvexOfertas");
constexpr int kOfeVersion = 1;
const QString kOfeCount = QStringLiteral("OfertasCount");
const QString kOfeTotal = QStringLiteral("CosteAhorroTotal");
const QString kOfeElemento = QStringLiteral("Oferta");
// Nine characters, the same length leeBinario reads past at the start of the blob.
constexpr char kOfeFirmaAntigua[] = "TALVEXOfe";
// Widths of the key parts: a price key is the 13 of the article followed by the 4 of the finish.
// Longer codes are refused before searching.
constexpr int kOfeAnchoArticulo = 13;
constexpr int kOfeAnchoAcabado = 4;
constexpr int kOfeAnchoProveedor = 9;
const QString kOfeIndice = QStringLiteral("COD");

// Units never wrap: a sum or product beyond the range of int stops there.
int ofeSatura(qint64 v)
{
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(v);
}

// Used on stored offers, where a product out of range is refused or reported instead of being
// capped as ofeSatura does.
bool ofeCabe(qint64 v)
{
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

// Strict order by code and then finish, case sensitive. An equal pair is not before itself, so
// Items_Add places a new offer after those with the same key.
bool ofeAntes(const QString& c1, const QString& a1, const QString& c2, const QString& a2)
{
    const int c = QString::compare(c1, c2, Qt::CaseSensitive);
    return c != 0 ? c < 0 : QString::compare(a1, a2, Qt::CaseSensitive) < 0;
}

// Null when the data module does not exist or the table is not open; the seeks then answer "not
// found" instead of failing.
db::TApolloTable* ofeTwin(db::TApolloTable TData::*tabla)
{
    if (!Data)
        return nullptr;
    db::TApolloTable* t = &(Data->*tabla);
    return t->Active() ? t : nullptr;
}

// A column the table lacks reads as empty text, so a missing substitute code simply means no
// offer.
QString ofeTexto(db::TApolloTable* t, const char* campo)
{
    const db::TField* f = t->FindField(QLatin1String(campo));
    return f ? General::Str_Trim(f->AsString()) : QString();
}

// A missing column reads as 0, which as a threshold also means no offer.
double ofeReal(db::TApolloTable* t, const char* campo)
{
    const db::TField* f = t->FindField(QLatin1String(campo));
    return f ? f->AsFloat() : 0;
}

// Seeks a code of at most Ancho characters (a longer one would be cut to the
// key and land on another row).
bool ofeBusca(db::TApolloTable* t, const QString& clave, int ancho)
{
    // On success the twin stands on the found row, and the field readers take their values from
    // there.
    return t && !clave.isEmpty() && clave.size() <= ancho &&
           GeneralApollo::Apollo_Busca(t, kOfeIndice, Global::ClaveCodigo(clave, ancho));
}

// What Calc reads of one accessory row.
struct OfeAccesorio {
    QString Proveedor, Reagrupa;
    QString PackCodigo, Ud1Codigo, Ud2Codigo;
    // PackUds is both the threshold and the number of articles one pack covers. Ud1 and Ud2 are
    // thresholds only: from that quantity on, the substitute replaces the article one for one.
    int PackUds = 0, Ud1 = 0, Ud2 = 0;
};

// Copies the values out of the row because Calc reads the needed article and then its substitute
// through this same twin, and the second seek moves it off the first row.
bool ofeLeeAccesorio(const QString& codigo, OfeAccesorio& a)
{
    db::TApolloTable* t = ofeTwin(&TData::AccesoriAUX);
    if (!ofeBusca(t, codigo, kOfeAnchoArticulo))
        return false;
    a.Proveedor = ofeTexto(t, "PROVEEDOR");
    a.Reagrupa = ofeTexto(t, "REAGRUPAMI");
    a.PackCodigo = ofeTexto(t, "OFERTPACOD");
    // The quantity is read as a real and loses its fraction, so 10.9 gives a threshold of 10.
    a.PackUds = ofeSatura(qint64(ofeReal(t, "OFERTPAUDS")));
    a.Ud1Codigo = ofeTexto(t, "OFERTUDCO1");
    a.Ud1 = ofeSatura(qint64(ofeReal(t, "OFERTUDUD1")));
    a.Ud2Codigo = ofeTexto(t, "OFERTUDCO2");
    a.Ud2 = ofeSatura(qint64(ofeReal(t, "OFERTUDUD2")));
    return true;
}

// The price row of a code in exactly that finish.
bool ofeLeePrecio(const QString& codigo, const QString& acabado, double& coste, bool& hayDto)
{
    db::TApolloTable* t = ofeTwin(&TData::Accesor2AUX);
    // An empty code is refused but an empty finish is not: it is searched as the blank finish,
    // with no fallback to another one.
    if (!t || codigo.isEmpty() || codigo.size() > kOfeAnchoArticulo || acabado.size() > kOfeAnchoAcabado)
        return false;
    const QString clave =
        Global::ClaveCodigo(codigo, kOfeAnchoArticulo) + Global::ClaveCodigo(acabado, kOfeAnchoAcabado);
    if (!GeneralApollo::Apollo_Busca(t, kOfeIndice, clave))
        return false;
    coste = ofeReal(t, "COSTE");
    const db::TField* f = t->FindField(QStringLiteral("HAYDTO"));
    // A missing HAYDTO column counts as a price without discounts.
    hayDto = f && f->AsBoolean();
    return true;
}

// A substitute that qualifies: its threshold reached, found and priced.
struct OfeSustituto {
    QString Codigo;
    OfeAccesorio Articulo;
    double Coste = 0;
    bool HayDto = false;
};

bool ofeSustituto(const QString& codigo, int umbral, int unidades, const QString& acabado, OfeSustituto& s)
{
    // A threshold of 0 or less means there is no such offer, not one that applies from the first
    // unit.
    if (umbral <= 0 || unidades < umbral || General::Str_IsBlank(codigo))
        return false;
    // On failure s may be left half filled. Calc passes the same s to the next candidate, which is
    // sound because a success overwrites every field.
    s.Codigo = codigo;
    return ofeLeeAccesorio(codigo, s.Articulo) && ofeLeePrecio(codigo, acabado, s.Coste, s.HayDto);
}

} // namespace

TDatos_Ofertas::~TDatos_Ofertas()
{
    Clear();
}

// One list shared by all instances and returned by reference: an entry added by a caller affects
// every later load of a binary list.
std::vector<TDatos_Ofertas_PackRetirado>& TDatos_Ofertas::PacksRetirados()
{
    // The pack of ten withdrawn from the catalogue; its single article took over.
    static std::vector<TDatos_Ofertas_PackRetirado> lista = {
        {QStringLiteral("OFE-PACK-10"), QStringLiteral("OFE-PACK-01")}};
    return lista;
}

void TDatos_Ofertas::Clear()
{
    // The pending needs go too, so loading a list discards needs that were added but not yet
    // calculated.
    FTmpItems.clear();
    FItems.clear();
    FCosteAhorroTotal = 0;
    FAvisosMigracion.clear();
}

// Keeps FTmpItems sorted with one entry per code and finish, both compared after trimming.
void TDatos_Ofertas::AddNecesidad(const QString& Codigo, const QString& Acabado, int Unidades, double CosteUd)
{
    const QString codigo = General::Str_Trim(Codigo);
    const QString acabado = General::Str_Trim(Acabado);
    size_t i = 0;
    for (; i < FTmpItems.size(); ++i) {
        TDatos_Ofertas_TmpItem& t = FTmpItems[i];
        if (t.Codigo == codigo && t.Acabado == acabado) {
            // Only the units add up; the cost of the first entry stays. 3 units at 2.00 followed
            // by 5 at 2.50 leave 8 units at 2.00.
            t.Unidades = ofeSatura(qint64(t.Unidades) + Unidades);
            return;
        }
        // The list is sorted, so once an entry comes after the new pair the pair can't appear
        // further on, and i is already the place to insert it.
        if (ofeAntes(codigo, acabado, t.Codigo, t.Acabado))
            break;
    }
    FTmpItems.insert(FTmpItems.begin() + qsizetype(i), TDatos_Ofertas_TmpItem{codigo, acabado, Unidades, CosteUd});
}

void TDatos_Ofertas::AddItemsFrom_Estructura(const TEstructura* Estructura, int Veces)
{
    // A structure whose budget calculation is not valid adds nothing, and the caller gets no
    // notice of it.
    if (!Estructura || !Estructura->CalcPresupOk())
        return;
    for (const TEstructuraDesAccesorio& a : Estructura->DesAccesorios().Lista()) {
        // Rounded to whole units for one structure and multiplied afterwards, so a fraction is not
        // carried across the Veces repetitions.
        const int unidades = ofeSatura(qint64(Veces) * CatalogoBlobs::RedondeaEntero(a.Unidades));
        AddNecesidad(a.Codigo, a.Presup_Acabado, unidades,
                     Global::AplicaDescuentos(a.Presup_ProvCoste, a.Presup_ProvDto1, a.Presup_ProvDto2));
    }
}

void TDatos_Ofertas::AddItemsFrom_MaterialesExtra(const TDatos_MaterialesExtra* MaterialesExtra, int Veces)
{
    // CalcAcabado and the costs used below are results of the materials' own Calc, so a list
    // without a valid calculation is skipped.
    if (!MaterialesExtra || !MaterialesExtra->CalcOk())
        return;
    for (int n = 0; n < MaterialesExtra->Items_Count(); ++n) {
        const TDatos_MaterialesExtra_Item* i = MaterialesExtra->Items_Get(n);
        if (i->MaterialExtraTipo != dmetAccesorio)
            continue;
        AddNecesidad(i->Codigo, i->CalcAcabado, ofeSatura(qint64(Veces) * i->Unidades),
                     Global::AplicaDescuentos(i->CalcCoste, i->CalcDto1, i->CalcDto2));
    }
}

// Turns each need into at most one offer. It neither empties FItems nor uses up the needs, so a
// second run without Clear would add the same offers and their total again.
void TDatos_Ofertas::Calc(const TDatos_CondicionesProveedores* Condiciones)
{
    for (const TDatos_Ofertas_TmpItem& n : FTmpItems) {
        OfeAccesorio acc;
        // An article without a catalogue row gets no offer and no notice.
        if (!ofeLeeAccesorio(n.Codigo, acc))
            continue;
        OfeSustituto s;
        bool esPack = false;
        // The order is pack, second substitute, first substitute, and the first that qualifies
        // wins without comparing costs. With thresholds of 10 for Ud1 and 50 for Ud2, a need of 60
        // tries Ud2, and falls back to Ud1 only when Ud2 has no article row or no price in that
        // finish.
        if (acc.PackUds > 0 && n.Unidades >= acc.PackUds &&
            ofeSustituto(acc.PackCodigo, acc.PackUds, n.Unidades, n.Acabado, s))
            esPack = true;
        else if (!ofeSustituto(acc.Ud2Codigo, acc.Ud2, n.Unidades, n.Acabado, s) &&
                 !ofeSustituto(acc.Ud1Codigo, acc.Ud1, n.Unidades, n.Acabado, s))
            continue;

        double coste = s.Coste, dto1 = 0, dto2 = 0;
        const QString& proveedor = s.Articulo.Proveedor;
        // The discounts are those of the substitute's supplier, which may differ from the supplier
        // of the needed article. A supplier not found leaves both at 0.
        if (s.HayDto && ofeBusca(ofeTwin(&TData::ProveedoAUX), proveedor, kOfeAnchoProveedor)) {
            db::TApolloTable* p = ofeTwin(&TData::ProveedoAUX);
            dto1 = ofeReal(p, "PORDTO1");
            dto2 = ofeReal(p, "PORDTO2");
        }
        // Called after the supplier's own discounts are loaded so that the conditions have them to
        // correct. A corrected cost stands even for a price row without discounts, as only dto1
        // and dto2 are zeroed afterwards.
        if (Condiciones)
            Condiciones->CorrigeCosteDe(datbAccesorio, proveedor, s.Codigo, QString(), n.Acabado, coste, dto1, dto2);
        // A price row without discounts keeps none, whatever the conditions say.
        if (!s.HayDto)
            dto1 = dto2 = 0;

        TDatos_Ofertas_Item o;
        o.PackCodigo = s.Codigo;
        o.PackAcabado = n.Acabado;
        // The net unit cost, used for the total; the cost before discounts and the two discounts
        // are kept apart in the PackProveedor fields.
        o.PackCosteUd = Global::AplicaDescuentos(coste, dto1, dto2);
        o.PackReagrupamiento = s.Articulo.Reagrupa;
        o.PackProveedor = proveedor;
        o.PackProveedorCosteUd = coste;
        o.PackProveedorDto1 = dto1;
        o.PackProveedorDto2 = dto2;
        o.ComponenteCodigo = n.Codigo;
        o.ComponenteCosteUd = n.CosteUd;
        if (esPack) {
            // Whole packs; the rest stays bought singly.
            o.ComponenteUnidades = acc.PackUds;
            // A need of 25 with packs of 10 gives 2 packs covering 20. The division can't be by 0,
            // since the pack branch requires PackUds above 0.
            o.PackUnidades = n.Unidades / acc.PackUds;
        } else {
            // One for one: the substitute covers the whole need, with nothing left over.
            o.ComponenteUnidades = 1;
            o.PackUnidades = n.Unidades;
        }
        Items_Add(std::move(o));
    }
}

// Null outside the list. The pointer leads into FTmpItems, so a later AddNecesidad or Clear can
// invalidate it.
const TDatos_Ofertas_TmpItem* TDatos_Ofertas::TmpItems_Get(int Item) const
{
    return Item >= 0 && Item < TmpItems_Count() ? &FTmpItems[size_t(Item)] : nullptr;
}

// The pointer leads into FItems and can become invalid at the next Items_Add or Clear. Changing
// units or costs through it updates neither ComponenteUnidadesTot nor the total, and changing the
// code or finish does not move the item.
PDatos_Ofertas_Item TDatos_Ofertas::Items_Get(int Item)
{
    return Item >= 0 && Item < Items_Count() ? &FItems[size_t(Item)] : nullptr;
}

const TDatos_Ofertas_Item* TDatos_Ofertas::Items_Get(int Item) const
{
    return Item >= 0 && Item < Items_Count() ? &FItems[size_t(Item)] : nullptr;
}

int TDatos_Ofertas::Items_Add(TDatos_Ofertas_Item Item)
{
    for (QString* s : {&Item.PackCodigo, &Item.PackAcabado, &Item.PackReagrupamiento, &Item.PackProveedor,
                       &Item.ComponenteCodigo})
        *s = General::Str_Trim(*s);
    // Derived here whatever the caller set, and not stored in the blob: each load works it out
    // again.
    Item.ComponenteUnidadesTot = ofeSatura(qint64(Item.ComponenteUnidades) * Item.PackUnidades);
    // Cost of the substitutes minus cost of what they replace: 2 packs at 8.00 in place of 20
    // articles at 1.00 add 16 - 20 = -4, a saving.
    FCosteAhorroTotal += Item.PackUnidades * Item.PackCosteUd - Item.ComponenteUnidadesTot * Item.ComponenteCosteUd;
    size_t i = 0;
    while (i < FItems.size() &&
           !ofeAntes(Item.PackCodigo, Item.PackAcabado, FItems[i].PackCodigo, FItems[i].PackAcabado))
        ++i;
    FItems.insert(FItems.begin() + qsizetype(i), std::move(Item));
    return int(i);
}

// ---------------------------------------------------------------- stored forms

bool TDatos_Ofertas::LoadFrom_BlobField(db::TField* Field)
{
    // Cleared before reading and again on failure, because a reader that aborts halfway leaves the
    // offers it had already added.
    Clear();
    const bool ok = DocumentoBlobs::Lee(
        Field, kOfeFirmaAntigua, [this](TFileXml& xml) { leeXml(xml); },
        [this](TFileBinary& blob) { leeBinario(blob); });
    if (!ok)
        Clear();
    return ok;
}

void TDatos_Ofertas::leeXml(TFileXml& Xml)
{
    TFileXml_Key* raiz = DocumentoBlobs::Raiz(Xml, kOfeNombreDocumento, kOfeVersion);
    TFileXml_Key* cab = nullptr;
    const int count = DocumentoBlobs::CuentaCabecera(Xml, raiz, kOfeCount, &cab);
    const double total = CatalogoBlobs::Real(cab->GetAttribute_Abort_Double(kOfeTotal));
    const CatalogoBlobs::Documento_Elementos elementos(raiz);
    for (int n = 0; n < count; ++n) {
        // Elements are found by name and position from 0, matching the "Oferta0", "Oferta1" names
        // that SaveTo_BlobField writes.
        const TFileXml_Key* k = elementos.Get_Abort(kOfeElemento, n);
        TDatos_Ofertas_Item o;
        o.PackCodigo = k->GetAttribute_Abort_String(QStringLiteral("PackCodigo"));
        o.PackAcabado = k->GetAttribute_Abort_String(QStringLiteral("PackAcabado"));
        o.PackUnidades = k->GetAttribute_Abort_Integer(QStringLiteral("PackUnidades"));
        o.PackCosteUd = CatalogoBlobs::Real(k->GetAttribute_Abort_Double(QStringLiteral("PackCosteUd")));
        o.PackReagrupamiento = k->GetAttribute_Abort_String(QStringLiteral("PackReagrupamiento"));
        o.PackProveedor = k->GetAttribute_Abort_String(QStringLiteral("PackProveedor"));
        o.PackProveedorCosteUd =
            CatalogoBlobs::Real(k->GetAttribute_Abort_Double(QStringLiteral("PackProveedorCosteUd")));
        o.PackProveedorDto1 = CatalogoBlobs::Real(k->GetAttribute_Abort_Double(QStringLiteral("PackProveedorDto1")));
        o.PackProveedorDto2 = CatalogoBlobs::Real(k->GetAttribute_Abort_Double(QStringLiteral("PackProveedorDto2")));
        o.ComponenteCodigo = k->GetAttribute_Abort_String(QStringLiteral("ComponenteCodigo"));
        o.ComponenteUnidades = k->GetAttribute_Abort_Integer(QStringLiteral("ComponenteUnidades"));
        o.ComponenteCosteUd =
            CatalogoBlobs::Real(k->GetAttribute_Abort_Double(QStringLiteral("ComponenteCosteUd")));
        // The units covered must be an int like the rest.
        General::AbortIf(!ofeCabe(qint64(o.PackUnidades) * o.ComponenteUnidades));
        Items_Add(std::move(o));
    }
    // Items_Add has been summing its own total during the loop; the stored one replaces it, so
    // this must come last.
    FCosteAhorroTotal = total;
}

// Works on the offer before it enters the list. When it can't be converted it stays as it was and
// a notice is left in FAvisosMigracion.
void TDatos_Ofertas::migra(TDatos_Ofertas_Item& Item)
{
    // Trimmed here because the text comes straight from the blob; Items_Add trims only later.
    const QString codigo = General::Str_Trim(Item.PackCodigo);
    for (const TDatos_Ofertas_PackRetirado& r : PacksRetirados()) {
        if (r.Retirado != codigo)
            continue;
        if (General::Str_IsBlank(r.Sucesor)) {
            FAvisosMigracion.append(QStringLiteral("Pack retirado sin sucesor: ") + codigo);
            return;
        }
        // The successor holds one accessory: the packs become that many
        // articles at the pack's cost shared out; the units covered stay.
        const qint64 unidades = qint64(Item.PackUnidades) * Item.ComponenteUnidades;
        // Keeps the division below from being by 0 and the new unit count within an int.
        if (Item.ComponenteUnidades <= 0 || !ofeCabe(unidades)) {
            FAvisosMigracion.append(QStringLiteral("Pack retirado sin unidades por pack: ") + codigo);
            return;
        }
        Item.PackCodigo = r.Sucesor;
        Item.PackUnidades = int(unidades);
        // Must come before ComponenteUnidades is set to 1. 3 packs of 10 at 9.00 become 30
        // articles at 0.90: still 27.00 and still 30 units covered.
        Item.PackCosteUd /= Item.ComponenteUnidades;
        Item.ComponenteUnidades = 1;
        return;
    }
}

void TDatos_Ofertas::leeBinario(TFileBinary& Blob)
{
    char firma[9];
    // Only moves past the signature; its content is not compared here.
    Blob.Read_Buffer(firma, 9);
    const int version = Blob.Read_Shortint();
    const qint32 count = Blob.Read_Longint();
    const double total = CatalogoBlobs::LeeReal(Blob);
    General::AbortIf(version != 1);
    General::AbortIf(count < 0);
    for (qint32 n = 0; n < count; ++n) {
        TDatos_Ofertas_Item o;
        o.PackCodigo = Blob.Read_String();
        o.PackAcabado = Blob.Read_String();
        o.PackUnidades = Blob.Read_Longint();
        // One negative count or cost aborts the whole load rather than dropping that offer.
        General::AbortIf(o.PackUnidades < 0);
        o.PackCosteUd = CatalogoBlobs::LeeReal(Blob);
        DocumentoBlobs::AbortSiNegativo(o.PackCosteUd);
        o.PackReagrupamiento = Blob.Read_String();
        o.PackProveedor = Blob.Read_String();
        o.PackProveedorCosteUd = CatalogoBlobs::LeeReal(Blob);
        o.PackProveedorDto1 = CatalogoBlobs::LeeReal(Blob);
        o.PackProveedorDto2 = CatalogoBlobs::LeeReal(Blob);
        o.ComponenteCodigo = Blob.Read_String();
        o.ComponenteUnidades = Blob.Read_Longint();
        General::AbortIf(o.ComponenteUnidades < 0);
        o.ComponenteCosteUd = CatalogoBlobs::LeeReal(Blob);
        DocumentoBlobs::AbortSiNegativo(o.ComponenteCosteUd);
        // Before Items_Add, so that the offer is sorted under its successor's code, and before the
        // range check, which then sees the final units.
        migra(o);
        General::AbortIf(!ofeCabe(qint64(o.PackUnidades) * o.ComponenteUnidades));
        Items_Add(std::move(o));
    }
    // The stored total still fits after a migration, since sharing out a pack's cost changes
    // neither the amount nor the units covered.
    FCosteAhorroTotal = total;
}

// Writes the offers and their total only; pending needs and migration notices are not saved.
bool TDatos_Ofertas::SaveTo_BlobField(db::TField* Field) const
{
    // Each real as its reader takes it back, else the write fails (Real's
    // silent abort, caught by GuardaXml): a blob its reader refuses would
    // lose the whole list.
    return CatalogoBlobs::GuardaXml(Field, [this](TFileXml& xml) {
        TFileXml_Key* raiz = CatalogoBlobs::Documento_Nuevo(xml, kOfeNombreDocumento, kOfeVersion);
        TFileXml_Key* cab = xml.AddKey(raiz, QStringLiteral("Cabecera"));
        cab->AddAttribute_Integer(kOfeCount, Items_Count());
        cab->AddAttribute_Double(kOfeTotal, CatalogoBlobs::Real(FCosteAhorroTotal), -1);
        for (int n = 0; n < Items_Count(); ++n) {
            const TDatos_Ofertas_Item& o = FItems[size_t(n)];
            TFileXml_Key* k = xml.AddKey(raiz, kOfeElemento + QString::number(n));
            // The attribute names must stay equal to those in leeXml, which asks for each of them
            // through the aborting getters.
            k->AddAttribute_String(QStringLiteral("PackCodigo"), o.PackCodigo);
            k->AddAttribute_String(QStringLiteral("PackAcabado"), o.PackAcabado);
            k->AddAttribute_Integer(QStringLiteral("PackUnidades"), o.PackUnidades);
            k->AddAttribute_Double(QStringLiteral("PackCosteUd"), CatalogoBlobs::Real(o.PackCosteUd), -1);
            k->AddAttribute_String(QStringLiteral("PackReagrupamiento"), o.PackReagrupamiento);
            k->AddAttribute_String(QStringLiteral("PackProveedor"), o.PackProveedor);
            k->AddAttribute_Double(QStringLiteral("PackProveedorCosteUd"), CatalogoBlobs::Real(o.PackProveedorCosteUd), -1);
            k->AddAttribute_Double(QStringLiteral("PackProveedorDto1"), CatalogoBlobs::Real(o.PackProveedorDto1), -1);
            k->AddAttribute_Double(QStringLiteral("PackProveedorDto2"), CatalogoBlobs::Real(o.PackProveedorDto2), -1);
            k->AddAttribute_String(QStringLiteral("ComponenteCodigo"), o.ComponenteCodigo);
            k->AddAttribute_Integer(QStringLiteral("ComponenteUnidades"), o.ComponenteUnidades);
            k->AddAttribute_Double(QStringLiteral("ComponenteCosteUd"), CatalogoBlobs::Real(o.ComponenteCosteUd), -1);
        }
    });
}

} // namespace talvex
