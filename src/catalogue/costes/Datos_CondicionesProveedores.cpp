/*
 * Keeps supplier conditions (discounts, amounts and a profile measure) by kind, supplier, code,
 * series and finish, and finds the one that applies to an article. Items_Add or a blob field fills
 * the list; cost questions go through CorrigeCosteDe or TieneCoste0 to escalera, which calls busca
 * step by step from narrow keys to wide ones. A TIndice built beforehand replaces the linear scan
 * while the list is unchanged: changes draw a new generation number in cambiada, and an outdated
 * index is passed over. Saving writes XML; loading also accepts older binary layouts.
 */
#include "catalogue/costes/Datos_CondicionesProveedores.h"

#include "catalogue/Datos_CatalogoBlobs.h"
#include "catalogue/Datos_ListasOrdenadas.h"
#include "catalogue/costes/CostesHash.h"
#include "foundation/formatos/FileBinary.h"
#include "foundation/formatos/FileXml.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Filters.h"
#include "foundation/general/General_Text.h"

#include <atomic>
#include <cstring>

namespace talvex {

using namespace Datos;

namespace {

// The names from here to kCondDato2 are part of the stored XML and shared by leeXml and
// SaveTo_BlobField; renaming one makes documents already stored unreadable.
const QString kCondNombreDocumento = QStringLiteral("TalvexCondiciones");
constexpr int kCondVersion = 1;
const QString kCondCabecera = QStringLiteral("Cabecera");
const QString kCondCount = QStringLiteral("CondicionesCount");
const QString kCondElemento = QStringLiteral("Condicion");
const QString kCondTipo = QStringLiteral("Tipo");
const QString kCondProveedor = QStringLiteral("Proveedor");
const QString kCondSerie = QStringLiteral("Serie");
const QString kCondCodigo = QStringLiteral("Codigo");
const QString kCondAcabados = QStringLiteral("Acabados");
const QString kCondDato1 = QStringLiteral("Dato1");
const QString kCondDato2 = QStringLiteral("Dato2");
constexpr char kCondFirmaAntigua[] = "TALVEXCos";
constexpr int kCondMaxLenStr = 4096;

// The keys as the list keeps and compares them.
struct CondClaves {
    TDatosCondicionesProveedores_Tipo Tipo;
    QString Proveedor, Codigo, Serie, Acabados;
};

// Items_Add and Items_Index both pass through here, so entries are compared in the form in which
// they were stored. The series is dropped for kinds that are not of a profile: an accessory added
// with series "S1" is kept, and found again, with an empty one.
CondClaves condNormaliza(TDatosCondicionesProveedores_Tipo Tipo, const QString& Proveedor, const QString& Codigo,
                         const QString& Serie, const QString& Acabados)
{
    return {Tipo, General::Str_Trim(Proveedor), General::Str_Trim(Codigo),
            TDatos_CondicionesProveedores::EsDePerfil(Tipo) ? General::Str_Trim(Serie) : QString(),
            General::Str_Trim(Acabados)};
}

// Exact, case-sensitive equality of the five keys. Acabados is compared as text here, not applied
// as a filter as busca does.
bool condMismasClaves(const TDatos_CondicionesProveedores_Item& i, const CondClaves& k)
{
    return i.Tipo == k.Tipo && i.Proveedor == k.Proveedor && i.Codigo == k.Codigo && i.Serie == k.Serie &&
           i.Acabados == k.Acabados;
}

// Code-unit order of the five keys.
bool condAntes(const CondClaves& k, const TDatos_CondicionesProveedores_Item& i)
{
    if (k.Tipo != i.Tipo)
        return k.Tipo < i.Tipo;
    // The first key that differs decides: with the same kind, supplier "A" goes before "B"
    // whatever their codes. Equal keys give False, as a strict order needs.
    for (auto [a, b] : {std::pair<const QString*, const QString*>{&k.Proveedor, &i.Proveedor},
                        {&k.Codigo, &i.Codigo},
                        {&k.Serie, &i.Serie},
                        {&k.Acabados, &i.Acabados}}) {
        const int c = QString::compare(*a, *b, Qt::CaseSensitive);
        if (c != 0)
            return c < 0;
    }
    return false;
}

// The discount and amount kinds of an article kind (dcptUnknow for none).
std::pair<TDatosCondicionesProveedores_Tipo, TDatosCondicionesProveedores_Tipo>
condTiposDe(TDatosArticulo_TipoBasico t)
{
    // The discount kind comes first in the pair and the amount kind second; CorrigeCosteDe and
    // TieneCoste0 rely on those positions.
    switch (t) {
    case datbPerfil: return {dcptPerfilDescuento, dcptPerfilImporte};
    case datbAccesorio: return {dcptAccesorioDescuento, dcptAccesorioImporte};
    case datbVidrio: return {dcptVidrioDescuento, dcptVidrioImporte};
    case datbPanel: return {dcptPanelDescuento, dcptPanelImporte};
    case datbCajon: return {dcptCajonDescuento, dcptCajonImporte};
    default: return {dcptUnknow, dcptUnknow};
    }
}

// The kind of an item of the old binary form.
TDatosCondicionesProveedores_Tipo condTipoDeLetra(const QString& letra, bool esDescuento)
{
    struct Letra {
        char c;
        TDatosCondicionesProveedores_Tipo descuento, importe;
    };
    // One letter covers two kinds, told apart by the stored discount flag: "P" with the flag set
    // is dcptPerfilDescuento, without it dcptPerfilImporte. The measure has a single kind, so "O"
    // gives the same result either way.
    static constexpr Letra kLetras[] = {
        {'P', dcptPerfilDescuento, dcptPerfilImporte},   {'O', dcptPerfilMedida, dcptPerfilMedida},
        {'A', dcptAccesorioDescuento, dcptAccesorioImporte}, {'V', dcptVidrioDescuento, dcptVidrioImporte},
        {'N', dcptPanelDescuento, dcptPanelImporte},     {'C', dcptCajonDescuento, dcptCajonImporte}};
    // An empty or longer text gives dcptUnknow, which leeBinario turns into an abort of the whole
    // load.
    if (letra.size() != 1)
        return dcptUnknow;
    for (const Letra& l : kLetras)
        if (letra[0] == QLatin1Char(l.c))
            return esDescuento ? l.descuento : l.importe;
    return dcptUnknow;
}

} // namespace

namespace {
// One counter for all the lists, not one per list, so two lists that change separately do not draw
// the same number. Being atomic, it keeps this true across threads.
std::atomic<quint64> gCondGeneracion{0};
} // namespace

// A new list takes its own number at once. Otherwise an index built for a destroyed list could
// seem valid for a new one created at the same address.
TDatos_CondicionesProveedores::TDatos_CondicionesProveedores() { cambiada(); }

TDatos_CondicionesProveedores::~TDatos_CondicionesProveedores() { Clear(); }

// Has to run after or around every change to FItems; an index built before would otherwise still
// pass Vigente and give positions that have moved.
void TDatos_CondicionesProveedores::cambiada() { FGeneracion = ++gCondGeneracion; }

namespace {

size_t condHashTexto(const QString& s) { return CostesHash::Texto(s); }

// The index key's hash from its texts' hashes.
size_t condHashClave(int tipo, size_t proveedor, size_t codigo, size_t serie)
{
    // The combination depends on the order of its parts. Construye, busca and escalera must all
    // build their hashes here with the same order, or lookups in the index would miss.
    return CostesHash::Combina(CostesHash::Combina(CostesHash::Combina(size_t(tipo), proveedor), codigo), serie);
}

} // namespace

// The keys of one search, trimmed as the list keeps them, with their hashes.
struct TDatos_CondicionesProveedores::TBuscada {
    QString Proveedor, Codigo, Serie, Acabado;
    // The hashes are declared after the texts because members are initialised in declaration order
    // and each hash is taken from the trimmed text. HNada, the hash of an empty text, stands in
    // for a key that a search step leaves out.
    size_t HProveedor, HCodigo, HSerie, HNada;
    TBuscada(const QString& P, const QString& C, const QString& S, const QString& A)
        : Proveedor(General::Str_Trim(P)), Codigo(General::Str_Trim(C)), Serie(General::Str_Trim(S)),
          Acabado(General::Str_Trim(A)), HProveedor(condHashTexto(Proveedor)), HCodigo(condHashTexto(Codigo)),
          HSerie(condHashTexto(Serie)), HNada(condHashTexto(QString()))
    {
    }
};

// Groups the positions of the list by kind, supplier, code and series. The finish stays out of the
// key because it is a filter to be matched, not a text to be looked up.
void TDatos_CondicionesProveedores::TIndice::Construye(const TDatos_CondicionesProveedores& Lista)
{
    FGrupos.clear();
    FProveedores.clear();
    const size_t nada = condHashTexto(QString());
    for (int i = 0; i < Lista.Items_Count(); ++i) {
        const TDatos_CondicionesProveedores_Item& item = Lista.FItems[size_t(i)];
        const size_t proveedor = condHashTexto(item.Proveedor);
        // Positions are added in rising order, so the first acceptable one in a group is also the
        // one a scan of the list would meet first.
        FGrupos[TClave{condHashClave(int(item.Tipo), proveedor, condHashTexto(item.Codigo), condHashTexto(item.Serie)),
                       int(item.Tipo), item.Proveedor, item.Codigo, item.Serie}]
            .push_back(i);
        // A second set with just kind and supplier, code and series left empty, lets escalera give
        // up at once for suppliers without entries of that kind.
        FProveedores.insert(TClave{condHashClave(int(item.Tipo), proveedor, nada, nada), int(item.Tipo), item.Proveedor,
                                   {}, {}});
    }
    FLista = &Lista;
    FGeneracion = Lista.FGeneracion;
}

bool TDatos_CondicionesProveedores::TIndice::Vigente(const TDatos_CondicionesProveedores& Lista) const
{
    // Both tests are needed: a copied list may carry the same generation at another address, and
    // the same list gets a new generation when it changes.
    return FLista == &Lista && FGeneracion == Lista.FGeneracion;
}

bool TDatos_CondicionesProveedores::EsDescuento(TDatosCondicionesProveedores_Tipo Tipo)
{
    return Tipo == dcptPerfilDescuento || Tipo == dcptAccesorioDescuento || Tipo == dcptVidrioDescuento ||
           Tipo == dcptPanelDescuento || Tipo == dcptCajonDescuento;
}

bool TDatos_CondicionesProveedores::EsDePerfil(TDatosCondicionesProveedores_Tipo Tipo)
{
    return Tipo == dcptPerfilDescuento || Tipo == dcptPerfilImporte || Tipo == dcptPerfilMedida;
}

void TDatos_CondicionesProveedores::Clear()
{
    Items_Clear();
    FOldHayOfertas = false;
}

void TDatos_CondicionesProveedores::Items_Clear()
{
    FItems.clear();
    cambiada();
}

PDatos_CondicionesProveedores_Item TDatos_CondicionesProveedores::Items_Get(int Item)
{
    // The caller gets a pointer it can write through, so the access itself counts as a change,
    // even when Item is out of range. Writes through the pointer must be finished before an index
    // is built, as they are not noticed later. Use the const overload for reading, which leaves
    // indexes valid.
    cambiada();
    return ListasOrdenadas::Get(FItems, Item);
}

const TDatos_CondicionesProveedores_Item* TDatos_CondicionesProveedores::Items_Get(int Item) const
{
    return ListasOrdenadas::Get(FItems, Item);
}

int TDatos_CondicionesProveedores::Items_Index(TDatosCondicionesProveedores_Tipo Tipo, const QString& Proveedor,
                                               const QString& Codigo, const QString& Serie,
                                               const QString& Acabados) const
{
    // The keys are normalised first, so spaces around them, or a series given for a kind that is
    // not of a profile, do not hide an existing entry.
    const CondClaves k = condNormaliza(Tipo, Proveedor, Codigo, Serie, Acabados);
    for (int i = 0; i < Items_Count(); ++i)
        if (condMismasClaves(FItems[size_t(i)], k))
            return i;
    return -1;
}

// Adds an entry or, when the five keys already exist, replaces its values. Returns its position,
// or -1 when the kind is unknown or a value is refused.
int TDatos_CondicionesProveedores::Items_Add(TDatosCondicionesProveedores_Tipo Tipo, const QString& Proveedor,
                                             const QString& Codigo, const QString& Serie, const QString& Acabados,
                                             double Dato1, double Dato2)
{
    const CondClaves k = condNormaliza(Tipo, Proveedor, Codigo, Serie, Acabados);
    // The second value has a meaning for discounts alone. It is cleared before the check below, so
    // a bad Dato2 does not cause an amount or a measure to be refused.
    if (!EsDescuento(Tipo))
        Dato2 = 0;
    // Not negative, and as the readers take it back: finite, within bounds.
    if (Tipo == dcptUnknow || !CatalogoBlobs::RealValido(Dato1, 0) || !CatalogoBlobs::RealValido(Dato2, 0))
        return -1;
    const int existente = Items_Index(Tipo, k.Proveedor, k.Codigo, k.Serie, k.Acabados);
    if (existente >= 0) {
        Items_Edit(existente, Dato1, Dato2);
        return existente;
    }
    // Stops at the first entry that sorts after the new keys. Equal keys were dealt with above, so
    // in an ordered list there is one possible place.
    int at = 0;
    while (at < Items_Count() && !condAntes(k, FItems[size_t(at)]))
        ++at;
    FItems.insert(FItems.begin() + at,
                  TDatos_CondicionesProveedores_Item{Tipo, k.Proveedor, k.Codigo, k.Serie, k.Acabados, Dato1, Dato2});
    cambiada();
    return at;
}

void TDatos_CondicionesProveedores::Items_Edit(int Item, double Dato1, double Dato2)
{
    // This overload already marks the list as changed, so no further call to cambiada is needed.
    PDatos_CondicionesProveedores_Item item = Items_Get(Item);
    if (!item)
        return;
    if (!EsDescuento(item->Tipo))
        Dato2 = 0;
    // A refused value leaves the entry as it was, without telling the caller.
    if (!CatalogoBlobs::RealValido(Dato1, 0) || !CatalogoBlobs::RealValido(Dato2, 0))
        return;
    item->Dato1 = Dato1;
    item->Dato2 = Dato2;
}

bool TDatos_CondicionesProveedores::Items_Delete(int Item)
{
    cambiada();
    return ListasOrdenadas::Delete(FItems, Item);
}

// Looks for one exact combination of keys, with no fallback to wider ones; that is the work of
// escalera. Ind is -1 when the result is False.
bool TDatos_CondicionesProveedores::Busca(TDatosCondicionesProveedores_Tipo Tipo, const QString& Proveedor,
                                          const QString& Codigo, const QString& Serie, const QString& Acabado,
                                          int& Ind, const TIndice* Indice) const
{
    return busca(Tipo, TBuscada(Proveedor, Codigo, Serie, Acabado), true, true, true, Ind, Indice);
}

// Busca with the keys of Claves the flags keep (the others empty).
bool TDatos_CondicionesProveedores::busca(TDatosCondicionesProveedores_Tipo Tipo, const TBuscada& Claves,
                                          bool ConCodigo, bool ConSerie, bool ConAcabado, int& Ind,
                                          const TIndice* Indice) const
{
    Ind = -1;
    if (Tipo == dcptUnknow)
        return false;
    // Entries of the other kinds are stored without a series, so asking for one would find
    // nothing.
    ConSerie = ConSerie && EsDePerfil(Tipo);
    const QString nada;
    const QString& codigo = ConCodigo ? Claves.Codigo : nada;
    const QString& serie = ConSerie ? Claves.Serie : nada;
    const QString& acabado = ConAcabado ? Claves.Acabado : nada;
    // Without a finish, entries with a blank filter are the ones accepted; with a finish, those
    // whose filter matches it. An entry for any finish is therefore not found by a search that
    // names one: escalera reaches it in a later step, with the finish left out.
    const auto acepta = [&acabado](const TDatos_CondicionesProveedores_Item& item) {
        const bool sinFiltro = General::Str_IsBlank(item.Acabados);
        return acabado.isEmpty() ? sinFiltro : !sinFiltro && General::Filtro_Match(acabado, item.Acabados, 0, false);
    };
    // A missing or outdated index leads to the scan below, which gives the same answer more
    // slowly.
    if (Indice && Indice->Vigente(*this)) {
        const size_t hash = condHashClave(int(Tipo), Claves.HProveedor, ConCodigo ? Claves.HCodigo : Claves.HNada,
                                          ConSerie ? Claves.HSerie : Claves.HNada);
        const auto grupo = Indice->FGrupos.find(TIndice::TClave{hash, int(Tipo), Claves.Proveedor, codigo, serie});
        if (grupo == Indice->FGrupos.end())
            return false;
        for (const int i : grupo->second)
            if (acepta(FItems[size_t(i)])) {
                Ind = i;
                return true;
            }
        return false;
    }
    // The first match in list order wins, which matters when several finish filters under the same
    // keys accept the same finish.
    for (int i = 0; i < Items_Count(); ++i) {
        const TDatos_CondicionesProveedores_Item& item = FItems[size_t(i)];
        if (item.Tipo != Tipo || item.Proveedor != Claves.Proveedor || item.Codigo != codigo || item.Serie != serie)
            continue;
        if (acepta(item)) {
            Ind = i;
            return true;
        }
    }
    return false;
}

int TDatos_CondicionesProveedores::escalera(TDatosCondicionesProveedores_Tipo Tipo, const TBuscada& Claves,
                                            bool ConSerie, const TIndice* Indice) const
{
    // No step can find anything when the supplier has no item of this kind.
    if (Indice && Indice->Vigente(*this) &&
        !Indice->FProveedores.contains(TIndice::TClave{
            condHashClave(int(Tipo), Claves.HProveedor, Claves.HNada, Claves.HNada), int(Tipo), Claves.Proveedor, {}, {}}))
        return -1;
    struct TPaso {
        bool Codigo, Serie, Acabado;
    };
    // From narrow to wide: code before series, series before supplier alone, and in each pair the
    // finish before no finish. With an entry for the code without finish and another for the
    // series with the right finish, the code wins at the second step. No step asks for code and
    // series together, so an entry holding both is not reached from here.
    static constexpr TPaso kPasos[] = {{true, false, true},  {true, false, false}, {false, true, true},
                                       {false, true, false}, {false, false, true}, {false, false, false}};
    int ind = -1;
    for (const TPaso& paso : kPasos) {
        // For articles without a series these steps would only repeat the last two, since busca
        // drops the series for their kinds.
        if (!ConSerie && paso.Serie)
            continue;
        if (busca(Tipo, Claves, paso.Codigo, paso.Serie, paso.Acabado, ind, Indice))
            return ind;
    }
    return -1;
}

void TDatos_CondicionesProveedores::CorrigeMedidaDePerfil(const QString& Proveedor, const QString& Codigo,
                                                          const QString& Serie, const QString& Acabado,
                                                          int& Medida) const
{
    // Without a matching entry the result is 0, whatever the caller passed in.
    Medida = 0;
    const int ind = escalera(dcptPerfilMedida, TBuscada(Proveedor, Codigo, Serie, Acabado), true, nullptr);
    if (ind >= 0)
        Medida = CatalogoBlobs::RedondeaEntero(FItems[size_t(ind)].Dato1);
}

// Returns True only when an amount replaces the cost. A discount fills Dto1 and Dto2 and returns
// False with Coste untouched; when nothing applies, all three stay as they came.
bool TDatos_CondicionesProveedores::CorrigeCosteDe(TDatosArticulo_TipoBasico ArticuloTipoBasico,
                                                   const QString& Proveedor, const QString& Codigo,
                                                   const QString& Serie, const QString& Acabado, double& Coste,
                                                   double& Dto1, double& Dto2, const TIndice* Indice) const
{
    const auto [descuento, importe] = condTiposDe(ArticuloTipoBasico);
    if (importe == dcptUnknow)
        return false;
    const bool conSerie = ArticuloTipoBasico == datbPerfil;
    const TBuscada claves(Proveedor, Codigo, Serie, Acabado);
    // All the steps are tried for amounts before any discount is looked at. An amount valid for
    // the whole supplier therefore wins over a discount entered for the exact code.
    int ind = escalera(importe, claves, conSerie, Indice);
    if (ind < 0)
        ind = escalera(descuento, claves, conSerie, Indice);
    if (ind < 0)
        return false;
    const TDatos_CondicionesProveedores_Item& item = FItems[size_t(ind)];
    if (EsDescuento(item.Tipo)) {
        Dto1 = item.Dato1;
        Dto2 = item.Dato2;
        return false;
    }
    // The amount is final, so the discounts are cleared: an entry of 12.5 gives Coste 12.5 with
    // Dto1 and Dto2 at 0.
    Coste = item.Dato1;
    Dto1 = 0;
    Dto2 = 0;
    return true;
}

bool TDatos_CondicionesProveedores::TieneCoste0(TDatosArticulo_TipoBasico ArticuloTipoBasico,
                                                const QString& Proveedor, const QString& Codigo,
                                                const QString& Serie, const QString& Acabado,
                                                const TIndice* Indice) const
{
    const TDatosCondicionesProveedores_Tipo importe = condTiposDe(ArticuloTipoBasico).second;
    if (importe == dcptUnknow)
        return false;
    const int ind =
        escalera(importe, TBuscada(Proveedor, Codigo, Serie, Acabado), ArticuloTipoBasico == datbPerfil, Indice);
    // The entry that applies decides, not any zero in the list: a code entry of 5 hides a
    // supplier-wide entry of 0.
    return ind >= 0 && FItems[size_t(ind)].Dato1 == 0;
}

// ---------------------------------------------------------------- stored forms

bool TDatos_CondicionesProveedores::LoadFrom_BlobField(db::TField* Field)
{
    // The old content goes first, so a field that cannot be loaded leaves an empty list and not
    // the previous one.
    Clear();
    TFileBinary blob;
    blob.SetCharFormat(fcf_Ansi8);
    blob.SetMaxLenStr(kCondMaxLenStr);
    if (!CatalogoBlobs::CargaBinario(Field, blob))
        return false;
    try {
        // The header decides between the XML form and the older binary one; anything else aborts
        // into the handler below, like a damaged record.
        switch (blob.PeekHeader(kCondFirmaAntigua)) {
        case TFileBinary::hk_Xml: leeXml(blob); break;
        case TFileBinary::hk_Binary: leeBinario(blob); break;
        default: General::AbortSilent();
        }
        // The readers push straight into FItems, so the loaded content gets its generation number
        // here.
        cambiada();
        return true;
    } catch (...) {
        // Drops the entries read before the failure, so a load is all or nothing.
        Clear();
        CatalogoBlobs::AvisaIlegible(Field);
        return false;
    }
}

void TDatos_CondicionesProveedores::leeXml(TFileBinary& Blob)
{
    TFileXml xml;
    xml.SetFullnameSeparator(u'/');
    xml.LoadFrom_FileBinary(&Blob);
    TFileXml_Key* raiz = CatalogoBlobs::Documento_Raiz(xml, kCondNombreDocumento, kCondVersion);
    const int count = xml.GetKey_Abort(raiz, kCondCabecera)->GetAttribute_Abort_Integer(kCondCount);
    // A negative count is treated as damage; the loop would otherwise take it for an empty list.
    General::AbortIf(count < 0);
    FOldHayOfertas = true;
    const CatalogoBlobs::Documento_Elementos elementos(raiz);
    // Elements are fetched by number up to the stored count, and one that is missing aborts the
    // load. Entries keep the order of the document.
    for (int i = 0; i < count; ++i) {
        TFileXml_Key* k = elementos.Get_Abort(kCondElemento, i);
        TDatos_CondicionesProveedores_Item item;
        item.Tipo = DatosCondicionesProveedores_Tipo_DeInteger(k->GetAttribute_Abort_Integer(kCondTipo));
        item.Proveedor = k->GetAttribute_Abort_String(kCondProveedor);
        item.Serie = k->GetAttribute_Abort_String(kCondSerie);
        item.Codigo = k->GetAttribute_Abort_String(kCondCodigo);
        item.Acabados = k->GetAttribute_Abort_String(kCondAcabados);
        item.Dato1 = CatalogoBlobs::Real(k->GetAttribute_Abort_Double(kCondDato1));
        item.Dato2 = CatalogoBlobs::Real(k->GetAttribute_Abort_Double(kCondDato2));
        FItems.push_back(std::move(item));
    }
}

void TDatos_CondicionesProveedores::leeBinario(TFileBinary& Blob)
{
    // The nine bytes of kCondFirmaAntigua, without a terminating zero. They were checked through
    // PeekHeader and are read here to move past them.
    char firma[9];
    Blob.Read_Buffer(firma, 9);
    const int version = Blob.Read_Shortint();
    // Version 2 is refused along with unknown ones.
    General::AbortIf(version != 1 && version != 3 && version != 4 && version != 5 && version != 6);
    const qint32 count = Blob.Read_Longint();
    General::AbortIf(count < 0);
    FOldHayOfertas = true;
    for (qint32 i = 0; i < count; ++i) {
        int codigo = 0;
        QString letra;
        // From version 4 on the kind is a number; before, it is a letter completed by the discount
        // flag read further down. The order of these reads is the stored layout and cannot be
        // changed.
        if (version >= 4)
            codigo = Blob.Read_Shortint();
        else
            letra = Blob.Read_String();
        TDatos_CondicionesProveedores_Item item;
        item.Proveedor = Blob.Read_String();
        item.Serie = Blob.Read_String();
        item.Codigo = Blob.Read_String();
        item.Acabados = Blob.Read_String();
        const bool esDescuento = version < 4 ? Blob.Read_Boolean() : false;
        item.Dato1 = CatalogoBlobs::LeeReal(Blob);
        item.Dato2 = CatalogoBlobs::LeeReal(Blob);
        // The marker is tested after all its fields have been read, so that the next item starts
        // at the right byte.
        if (version == 4 && codigo == 5) {
            // The withdrawn offers marker, not a condition.
            FOldHayOfertas = false;
            continue;
        }
        // Version 6 stores the present numbers and version 5 numbers one lower. In version 4 the
        // marker took number 5, so the codes below it move up by one and those above already
        // agree: 4 becomes 5, and 6 stays 6.
        switch (version) {
        case 6: item.Tipo = DatosCondicionesProveedores_Tipo_DeInteger(codigo); break;
        case 5: item.Tipo = DatosCondicionesProveedores_Tipo_DeInteger(codigo + 1); break;
        case 4: item.Tipo = DatosCondicionesProveedores_Tipo_DeInteger(codigo > 5 ? codigo : codigo + 1); break;
        default: item.Tipo = condTipoDeLetra(letra, esDescuento); break;
        }
        // The negated comparisons also reject NaN, which a plain test for less than zero would let
        // through.
        General::AbortIf(item.Tipo == dcptUnknow || !(item.Dato1 >= 0) || !(item.Dato2 >= 0));
        FItems.push_back(std::move(item));
    }
}

bool TDatos_CondicionesProveedores::SaveTo_BlobField(db::TField* Field) const
{
    return CatalogoBlobs::GuardaXml(Field, [this](TFileXml& xml) {
        TFileXml_Key* raiz = CatalogoBlobs::Documento_Nuevo(xml, kCondNombreDocumento, kCondVersion);
        // The count must agree with the elements written below, because leeXml relies on it to
        // know how many to fetch.
        xml.AddKey(raiz, kCondCabecera)->AddAttribute_Integer(kCondCount, Items_Count());
        for (int i = 0; i < Items_Count(); ++i) {
            const TDatos_CondicionesProveedores_Item& item = FItems[size_t(i)];
            TFileXml_Key* k = xml.AddKey(raiz, kCondElemento + QString::number(i));
            // The numeric value of the kind is what gets stored, so renumbering the enumeration
            // would change the meaning of saved documents.
            k->AddAttribute_Integer(kCondTipo, int(item.Tipo));
            k->AddAttribute_String(kCondProveedor, item.Proveedor);
            k->AddAttribute_String(kCondSerie, item.Serie);
            k->AddAttribute_String(kCondCodigo, item.Codigo);
            k->AddAttribute_String(kCondAcabados, item.Acabados);
            k->AddAttribute_Double(kCondDato1, item.Dato1, -1);
            k->AddAttribute_Double(kCondDato2, item.Dato2, -1);
        }
    });
}

} // namespace talvex
