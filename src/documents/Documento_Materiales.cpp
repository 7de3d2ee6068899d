/*
 * Holds the extra materials of a document line, prices them and stores them in a blob. Calc asks
 * the cost routines for each item's price, measure and unit, then adds the items into one total
 * per kind and a grand total, and sets FCalcOk last. That flag travels with the data: both stored
 * forms carry results only when it is set. Loading accepts the XML form and an older binary one
 * and ends with a complete list or an empty one; saving writes XML.
 */
#include "documents/Documento_Materiales.h"

#include "catalogue/Datos_CatalogoBlobs.h"
#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"
#include "documents/Documento_Blobs.h"
#include "foundation/enums/Enums_Routines.h"
#include "foundation/formatos/FileBinary.h"
#include "foundation/formatos/FileXml.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "store/Global_Formulas.h"
#include "store/Global_Lookups.h"

namespace talvex {

using namespace Datos;
namespace CCA = Datos_Estructura_CalcCosteArticulo;

namespace {

// The names and the version here are part of the stored form, shared by leeXml and
// SaveTo_BlobField: changing one makes the lists already stored unreadable.
const QString kMatNombreDocumento = QStringLiteral("TalvexMaterialesExtra");
constexpr int kMatVersion = 1;
const QString kMatCount = QStringLiteral("MaterialesCount");
const QString kMatCalcOk = QStringLiteral("CalcOk");
const QString kMatElemento = QStringLiteral("Material");
// Nine characters without the closing zero, the same nine bytes that leeBinario takes off the
// front of the blob.
constexpr char kMatFirmaAntigua[] = "TALVEXMat";

// The eight totals of the header, in the order they are written.
const QString kMatTotales[] = {
    QStringLiteral("CalcCoste"),    QStringLiteral("CalcCostePer"), QStringLiteral("CalcCosteAcc"),
    QStringLiteral("CalcCosteMic"), QStringLiteral("CalcCosteVid"), QStringLiteral("CalcCostePan"),
    QStringLiteral("CalcCosteCaj"), QStringLiteral("CalcCosteLib")};

// Resets the results and leaves the inputs (kind, code, units, measures) alone. The unit goes back
// to dauMetros here, while the two readers put dauUnknow in its place afterwards.
void matLimpiaCalc(TDatos_MaterialesExtra_Item& i)
{
    i.CalcAcabado.clear();
    i.CalcSubacabado.clear();
    i.CalcReagrupa.clear();
    i.CalcProveedor.clear();
    i.CalcUnidad = dauMetros;
    i.CalcMedida = 0;
    i.CalcCoste = 0;
    i.CalcDto1 = 0;
    i.CalcDto2 = 0;
}

// Copies what the cost routines return in common. CalcMedida and CalcUnidad are left to the
// caller, because each kind gets them from a different place.
void matDeCoste(TDatos_MaterialesExtra_Item& i, const CCA::TCosteArticulo& r)
{
    i.CalcCoste = r.Coste;
    i.CalcAcabado = r.Acabado;
    i.CalcSubacabado = r.Subacabado;
    i.CalcProveedor = r.Proveedor;
    i.CalcDto1 = r.Dto1;
    i.CalcDto2 = r.Dto2;
    i.CalcReagrupa = r.Reagrupa;
}

} // namespace

TDatos_MaterialesExtra::~TDatos_MaterialesExtra()
{
    Clear();
}

// Touches the totals and the flag, not the items' own results; ClearCalcs is the one that resets
// both.
void TDatos_MaterialesExtra::clearTotales()
{
    FCalcOk = false;
    FCalcCoste = FCalcCostePer = FCalcCosteAcc = FCalcCosteMic = 0;
    FCalcCosteVid = FCalcCostePan = FCalcCosteCaj = FCalcCosteLib = 0;
}

void TDatos_MaterialesExtra::Clear()
{
    FItems.clear();
    clearTotales();
}

void TDatos_MaterialesExtra::ClearCalcs()
{
    clearTotales();
    for (TDatos_MaterialesExtra_Item& i : FItems)
        matLimpiaCalc(i);
}

// Discounts the price first, then multiplies by units and measure: a discounted price of 10 with 3
// units of 2.5 gives 10 * 7.5 = 75. The price must therefore be per unit of CalcMedida, metres for
// a profile or square metres for glass.
double TDatos_MaterialesExtra::CosteItem(const TDatos_MaterialesExtra_Item& Item)
{
    return Global::AplicaDescuentos(Item.CalcCoste, Item.CalcDto1, Item.CalcDto2) *
           (Item.Unidades * Item.CalcMedida);
}

// Price of a square metre of glass before supplier discounts, which CosteItem applies later. Both
// percentages are taken on the base c, not one on top of the other. With Kg 20, CosteRE 0.5 and
// CosteM2 30, c is 40; R1P 10, R1V 2, R2P 5 and R2V 1 then give 40 + 4 + 2 + 2 + 1 = 49.
double TDatos_MaterialesExtra::CosteVidrioM2(const CCA::TCosteVidrio& V)
{
    const double c = V.Kg * V.CosteRE + V.CosteM2;
    return c + c * V.R1P / 100 + V.R1V + c * V.R2P / 100 + V.R2V;
}

// Works in two passes, pricing the items and then adding them up. The totals are cleared first and
// FCalcOk is set at the very end, so if a cost routine throws, the list is left marked as not
// calculated with its totals at zero.
void TDatos_MaterialesExtra::Calc(const TEstructuraAcabadosDef& AcabadosDef,
                                  const TDatos_CondicionesProveedores* Condiciones, CCA::TListasCoste& Listas,
                                  CCA::TCalcCosteArticulo_Cache* Cache)
{
    GeneralApollo::TCursorEspera cursor;
    clearTotales();
    for (TDatos_MaterialesExtra_Item& i : FItems) {
        // Declared inside the loop so that no item can inherit figures from the one before.
        CCA::TCosteArticulo r;
        CCA::TMedidasCoste m;
        switch (i.MaterialExtraTipo) {
        case dmetMaterialLibre: {
            // The unit goes in as the item has it and is written back after the call, together
            // with the measure worked out there. Supplier conditions take no part in this kind; m1
            // and m2 are not used further.
            double m1 = 0, m2 = 0, medida = 0;
            TDatosAccesorio_Unidad unidad = i.CalcUnidad;
            CCA::CalcCosteMaterialLibre(i.Codigo, AcabadosDef, i.Medida1, i.Medida2, m1, m2, medida, unidad, r,
                                        Listas, Cache);
            matDeCoste(i, r);
            i.CalcMedida = medida;
            i.CalcUnidad = unidad;
            break;
        }
        case dmetPerfil:
            CCA::CalcCostePerfil(i.Codigo, i.TipoAcabado, AcabadosDef, Condiciones, r, Listas, Cache);
            matDeCoste(i, r);
            // A profile is priced by length, so Medida1 is the whole measure and Medida2 has no
            // effect.
            i.CalcMedida = i.Medida1;
            i.CalcUnidad = dauMetros;
            break;
        case dmetAccesorio: {
            // The unit comes from the cost routine, and Medida1 counts as an amount in that unit.
            TDatosAccesorio_Unidad unidad = dauMetros;
            CCA::CalcCosteAccesorio(i.Codigo, AcabadosDef, Condiciones, r, unidad, Listas, Cache);
            matDeCoste(i, r);
            i.CalcUnidad = unidad;
            i.CalcMedida = i.Medida1;
            break;
        }
        case dmetVidrio: {
            // Glass has its own result type, so matDeCoste cannot serve and the fields are copied
            // one by one. It has no finish, hence the two clears, which remove what an earlier
            // calculation may have left.
            CCA::TCosteVidrio v;
            CCA::CalcCosteVidrio(i.Codigo, devcNormales, false, i.Medida1, i.Medida2, Condiciones, v, Listas, Cache);
            i.CalcAcabado.clear();
            i.CalcSubacabado.clear();
            i.CalcMedida = v.Medidas.M2;
            i.CalcProveedor = v.Proveedor;
            i.CalcDto1 = v.Dto1;
            i.CalcDto2 = v.Dto2;
            i.CalcReagrupa = v.Reagrupa;
            i.CalcCoste = CosteVidrioM2(v);
            i.CalcUnidad = dauMetrosCuadrados;
            break;
        }
        case dmetPanel:
            CCA::CalcCostePanel(i.Codigo, AcabadosDef, Condiciones, i.Medida1, i.Medida2, m, r, Listas, Cache);
            matDeCoste(i, r);
            // The area comes from the cost routine's measures, not from a product of Medida1 and
            // Medida2 made here.
            i.CalcMedida = m.M2;
            i.CalcUnidad = dauMetrosCuadrados;
            break;
        case dmetCajon:
            CCA::CalcCosteCajon(i.Codigo, Condiciones, i.Medida1, i.Medida2, m, r, Listas, Cache);
            matDeCoste(i, r);
            // Must follow matDeCoste, which would otherwise put the returned finish back.
            i.CalcAcabado.clear();
            i.CalcSubacabado.clear();
            i.CalcMedida = m.M2;
            i.CalcUnidad = dauMetrosCuadrados;
            break;
        // An item of any other kind keeps its results as they were and is also skipped by the
        // adding pass.
        default:
            break;
        }
    }
    for (const TDatos_MaterialesExtra_Item& i : FItems) {
        const double coste = CosteItem(i);
        double* total = nullptr;
        switch (i.MaterialExtraTipo) {
        case dmetMaterialLibre: total = &FCalcCosteLib; break;
        case dmetPerfil: total = &FCalcCostePer; break;
        // Microventilacion matters for accessories alone: it moves their cost from the accessories
        // total to the separate microventilation one.
        case dmetAccesorio: total = i.Microventilacion ? &FCalcCosteMic : &FCalcCosteAcc; break;
        case dmetVidrio: total = &FCalcCosteVid; break;
        case dmetPanel: total = &FCalcCostePan; break;
        case dmetCajon: total = &FCalcCosteCaj; break;
        default: break;
        }
        // Skipping here also keeps the item out of FCalcCoste, so the grand total stays the sum of
        // the seven partial ones.
        if (!total)
            continue;
        *total += coste;
        FCalcCoste += coste;
    }
    FCalcOk = true;
}

// Gives null for an index outside the list. The pointer leads into FItems, so it must not be kept
// across a call that adds or deletes items.
PDatos_MaterialesExtra_Item TDatos_MaterialesExtra::Items_Get(int Item)
{
    return Item >= 0 && Item < Items_Count() ? &FItems[size_t(Item)] : nullptr;
}

const TDatos_MaterialesExtra_Item* TDatos_MaterialesExtra::Items_Get(int Item) const
{
    return Item >= 0 && Item < Items_Count() ? &FItems[size_t(Item)] : nullptr;
}

// A negative result means that no item has that line number; Items_Add relies on this.
int TDatos_MaterialesExtra::Items_Index(int Linea) const
{
    return DocumentoBlobs::IndiceDeLinea(FItems, Linea);
}

int TDatos_MaterialesExtra::Items_Add(int Linea, TDatosMaterialExtra_Tipo MaterialExtraTipo, bool Microventilacion,
                                      const QString& Codigo, TDatosPerfil_TipoAcabado TipoAcabado, int Unidades,
                                      double Medida1, double Medida2)
{
    int ind = Items_Index(Linea);
    if (ind < 0) {
        ind = DocumentoBlobs::PosicionDeLinea(FItems, Linea);
        TDatos_MaterialesExtra_Item nuevo;
        nuevo.Linea = Linea;
        // Goes in with just its number; Items_Edit below fills in the rest, so new and existing
        // items take the same path.
        FItems.insert(FItems.begin() + ind, nuevo);
    }
    Items_Edit(ind, MaterialExtraTipo, Microventilacion, Codigo, TipoAcabado, Unidades, Medida1, Medida2);
    return ind;
}

// Changes everything the caller can enter except the line number, which stays fixed. An index
// outside the list does nothing.
void TDatos_MaterialesExtra::Items_Edit(int Item, TDatosMaterialExtra_Tipo MaterialExtraTipo, bool Microventilacion,
                                        const QString& Codigo, TDatosPerfil_TipoAcabado TipoAcabado, int Unidades,
                                        double Medida1, double Medida2)
{
    PDatos_MaterialesExtra_Item i = Items_Get(Item);
    if (!i)
        return;
    i->MaterialExtraTipo = MaterialExtraTipo;
    i->Microventilacion = Microventilacion;
    i->Codigo = Codigo;
    i->TipoAcabado = TipoAcabado;
    i->Unidades = Unidades;
    i->Medida1 = Medida1;
    i->Medida2 = Medida2;
    // The old results belonged to the former code and measures. The list's totals are not
    // recomputed here; that is left to the next Calc.
    matLimpiaCalc(*i);
    // Comes after the kind and the code are set, since the lookup uses both.
    cargaDescripcion(*i);
}

// Items after the deleted one move down an index but keep their line numbers, so Linea is the
// steadier way to refer to an item.
void TDatos_MaterialesExtra::Items_Delete(int Item)
{
    if (Items_Get(Item))
        FItems.erase(FItems.begin() + Item);
}

int TDatos_MaterialesExtra::GetUltimaLinea() const
{
    return DocumentoBlobs::UltimaLinea(FItems);
}

// The kind is part of the match: the same code under another kind is not counted.
int TDatos_MaterialesExtra::CuentaCodigo(TDatosMaterialExtra_Tipo Tipo, const QString& Codigo) const
{
    return DocumentoBlobs::CuentaCodigo(FItems, Codigo, [Tipo](const TDatos_MaterialesExtra_Item& i) {
        return i.MaterialExtraTipo == Tipo;
    });
}

// Clears the text before anything else, so an item whose lookup is switched off or has no basic
// kind shows no name left from an earlier code. The description is not stored in the blob.
void TDatos_MaterialesExtra::cargaDescripcion(TDatos_MaterialesExtra_Item& Item) const
{
    Item.LoadedDescripcion.clear();
    if (!FLoadDescripciones)
        return;
    // Kinds 1..6 are the basic article kinds of the same number.
    const TDatosArticulo_TipoBasico tipo = DatosMaterialExtra_Tipo_ATipoBasico(Item.MaterialExtraTipo);
    if (tipo != datbUnknow)
        Global::Articulo_Nombre(TDatosArticulo_TipoExtendido(tipo), Item.Codigo, Item.LoadedDescripcion);
}

// ---------------------------------------------------------------- stored forms

bool TDatos_MaterialesExtra::LoadFrom_BlobField(db::TField* Field)
{
    // Needed because both readers append to FItems.
    Clear();
    const bool ok = DocumentoBlobs::Lee(
        Field, kMatFirmaAntigua, [this](TFileXml& xml) { leeXml(xml); },
        [this](TFileBinary& blob) { leeBinario(blob); });
    // A reader can stop halfway with some items already added; this drops them, so the caller sees
    // the whole list or none of it.
    if (!ok)
        Clear();
    return ok;
}

void TDatos_MaterialesExtra::leeXml(TFileXml& Xml)
{
    TFileXml_Key* raiz = DocumentoBlobs::Raiz(Xml, kMatNombreDocumento, kMatVersion);
    TFileXml_Key* cab = nullptr;
    const int count = DocumentoBlobs::CuentaCabecera(Xml, raiz, kMatCount, &cab);
    const bool calcOk = cab->GetAttribute_Abort_Boolean(kMatCalcOk);
    // Stay at zero when the list was stored without results, so the assignments at the end need no
    // case of their own.
    double totales[8] = {};
    if (calcOk)
        for (int t = 0; t < 8; ++t)
            totales[t] = CatalogoBlobs::Real(cab->GetAttribute_Abort_Double(kMatTotales[t]));
    const CatalogoBlobs::Documento_Elementos elementos(raiz);
    for (int n = 0; n < count; ++n) {
        const TFileXml_Key* k = elementos.Get_Abort(kMatElemento, n);
        TDatos_MaterialesExtra_Item i;
        i.Linea = k->GetAttribute_Abort_Integer(QStringLiteral("Linea"));
        i.MaterialExtraTipo =
            DatosMaterialExtra_Tipo_DeInteger(k->GetAttribute_Abort_Integer(QStringLiteral("MaterialExtraTipo")));
        i.Microventilacion = k->GetAttribute_Abort_Boolean(QStringLiteral("Microventilacion"));
        i.Codigo = k->GetAttribute_Abort_String(QStringLiteral("Codigo"));
        i.TipoAcabado =
            DatosPerfil_TipoAcabado_DeInteger(k->GetAttribute_Abort_Integer(QStringLiteral("TipoAcabado")));
        i.Unidades = k->GetAttribute_Abort_Integer(QStringLiteral("Unidades"));
        i.Medida1 = CatalogoBlobs::Real(k->GetAttribute_Abort_Double(QStringLiteral("Medida1")));
        i.Medida2 = CatalogoBlobs::Real(k->GetAttribute_Abort_Double(QStringLiteral("Medida2")));
        // One bad item rejects the entire blob: a negative line number or number of units, an
        // unknown kind or a blank code.
        General::AbortIf(i.Linea < 0 || i.MaterialExtraTipo == dmetUnknow || General::Str_IsBlank(i.Codigo) ||
                         i.Unidades < 0);
        DocumentoBlobs::AbortSiNegativo(i.Medida1);
        DocumentoBlobs::AbortSiNegativo(i.Medida2);
        matLimpiaCalc(i);
        // Replaces the dauMetros just set by matLimpiaCalc, so an item stored without results does
        // not claim a unit.
        i.CalcUnidad = dauUnknow;
        // Depends on the header's flag, as in the writer: the attributes are missing when it is
        // false, so asking for them would abort the load.
        if (calcOk) {
            i.CalcAcabado = k->GetAttribute_Abort_String(QStringLiteral("CalcAcabado"));
            i.CalcSubacabado = k->GetAttribute_Abort_String(QStringLiteral("CalcSubacabado"));
            i.CalcReagrupa = k->GetAttribute_Abort_String(QStringLiteral("CalcReagrupa"));
            i.CalcProveedor = k->GetAttribute_Abort_String(QStringLiteral("CalcProveedor"));
            i.CalcUnidad =
                DatosAccesorio_Unidad_DeInteger(k->GetAttribute_Abort_Integer(QStringLiteral("CalcUnidad")));
            i.CalcMedida = CatalogoBlobs::Real(k->GetAttribute_Abort_Double(QStringLiteral("CalcMedida")));
            i.CalcCoste = CatalogoBlobs::Real(k->GetAttribute_Abort_Double(QStringLiteral("CalcCoste")));
            i.CalcDto1 = CatalogoBlobs::Real(k->GetAttribute_Abort_Double(QStringLiteral("CalcDto1")));
            i.CalcDto2 = CatalogoBlobs::Real(k->GetAttribute_Abort_Double(QStringLiteral("CalcDto2")));
            for (double v : {i.CalcMedida, i.CalcCoste, i.CalcDto1, i.CalcDto2})
                DocumentoBlobs::AbortSiNegativo(v);
        }
        cargaDescripcion(i);
        FItems.push_back(std::move(i));
    }
    // Taken over after the last item has been read. The indexes follow kMatTotales: 0 is the grand
    // total and 3 the microventilation one.
    FCalcOk = calcOk;
    FCalcCoste = totales[0];
    FCalcCostePer = totales[1];
    FCalcCosteAcc = totales[2];
    FCalcCosteMic = totales[3];
    FCalcCosteVid = totales[4];
    FCalcCostePan = totales[5];
    FCalcCosteCaj = totales[6];
    FCalcCosteLib = totales[7];
}

// The old form has no field names, so the reads must keep exactly this order and these sizes; one
// read more or less would shift all that follows.
void TDatos_MaterialesExtra::leeBinario(TFileBinary& Blob)
{
    char firma[9];
    Blob.Read_Buffer(firma, 9);
    const int version = Blob.Read_Shortint();
    const qint32 count = Blob.Read_Longint();
    double coste = CatalogoBlobs::LeeReal(Blob);
    // Free materials come second here, right after the grand total, whereas the XML form puts them
    // last.
    double lib = CatalogoBlobs::LeeReal(Blob);
    double per = CatalogoBlobs::LeeReal(Blob);
    double acc = CatalogoBlobs::LeeReal(Blob);
    double vid = CatalogoBlobs::LeeReal(Blob);
    double pan = CatalogoBlobs::LeeReal(Blob);
    double caj = CatalogoBlobs::LeeReal(Blob);
    const bool calcOk = Blob.Read_Boolean();
    General::AbortIf(version != 1 && version != 2);
    General::AbortIf(count < 0);
    // The first version stored the three ordinals counting from 0.
    const int base = version == 1 ? 1 : 0;
    for (qint32 n = 0; n < count; ++n) {
        TDatos_MaterialesExtra_Item i;
        i.Linea = Blob.Read_Longint();
        General::AbortIf(i.Linea < 0);
        // With base added, a kind stored as 0 by version 1 and as 1 by version 2 both become kind
        // 1.
        i.MaterialExtraTipo = DatosMaterialExtra_Tipo_DeInteger(Blob.Read_Shortint() + base);
        General::AbortIf(i.MaterialExtraTipo == dmetUnknow);
        i.Codigo = Blob.Read_String();
        General::AbortIf(General::Str_IsBlank(i.Codigo));
        i.TipoAcabado = DatosPerfil_TipoAcabado_DeInteger(Blob.Read_Shortint() + base);
        General::AbortIf(i.TipoAcabado == dptaUnknow);
        i.Unidades = Blob.Read_Longint();
        General::AbortIf(i.Unidades < 0);
        i.Medida1 = CatalogoBlobs::LeeReal(Blob);
        i.Medida2 = CatalogoBlobs::LeeReal(Blob);
        DocumentoBlobs::AbortSiNegativo(i.Medida1);
        DocumentoBlobs::AbortSiNegativo(i.Medida2);
        matLimpiaCalc(i);
        i.CalcUnidad = dauUnknow;
        // Without results these values are not in the stream, and reading them would consume the
        // bytes of the next item.
        if (calcOk) {
            i.CalcAcabado = Blob.Read_String();
            i.CalcSubacabado = Blob.Read_String();
            i.CalcReagrupa = Blob.Read_String();
            i.CalcProveedor = Blob.Read_String();
            i.CalcUnidad = DatosAccesorio_Unidad_DeInteger(Blob.Read_Shortint() + base);
            i.CalcMedida = CatalogoBlobs::LeeReal(Blob);
            i.CalcCoste = CatalogoBlobs::LeeReal(Blob);
            i.CalcDto1 = CatalogoBlobs::LeeReal(Blob);
            i.CalcDto2 = CatalogoBlobs::LeeReal(Blob);
            for (double v : {i.CalcMedida, i.CalcCoste, i.CalcDto1, i.CalcDto2})
                DocumentoBlobs::AbortSiNegativo(v);
        }
        cargaDescripcion(i);
        FItems.push_back(std::move(i));
    }
    FCalcOk = calcOk;
    FCalcCoste = coste;
    FCalcCosteLib = lib;
    FCalcCostePer = per;
    FCalcCosteAcc = acc;
    // The old form has neither this total nor the item flag behind it.
    FCalcCosteMic = 0;
    FCalcCosteVid = vid;
    FCalcCostePan = pan;
    FCalcCosteCaj = caj;
}

bool TDatos_MaterialesExtra::SaveTo_BlobField(db::TField* Field) const
{
    // Each real as its reader takes it back, else the write fails (Real's
    // silent abort, caught by GuardaXml): a blob its reader refuses would
    // lose the whole list.
    return CatalogoBlobs::GuardaXml(Field, [this](TFileXml& xml) {
        TFileXml_Key* raiz = CatalogoBlobs::Documento_Nuevo(xml, kMatNombreDocumento, kMatVersion);
        TFileXml_Key* cab = xml.AddKey(raiz, QStringLiteral("Cabecera"));
        cab->AddAttribute_Integer(kMatCount, Items_Count());
        cab->AddAttribute_Boolean(kMatCalcOk, FCalcOk);
        // Results that are not current are left out altogether, and leeXml skips them by the same
        // flag.
        if (FCalcOk) {
            // Must list the totals in the order of kMatTotales, because the loop pairs them by
            // position.
            const double totales[8] = {FCalcCoste,    FCalcCostePer, FCalcCosteAcc, FCalcCosteMic,
                                       FCalcCosteVid, FCalcCostePan, FCalcCosteCaj, FCalcCosteLib};
            for (int t = 0; t < 8; ++t)
                cab->AddAttribute_Double(kMatTotales[t], CatalogoBlobs::Real(totales[t]), -1);
        }
        for (int n = 0; n < Items_Count(); ++n) {
            const TDatos_MaterialesExtra_Item& i = FItems[size_t(n)];
            // Elements are numbered from 0, Material0, Material1 and so on, and leeXml asks for
            // them by that number up to the stored count.
            TFileXml_Key* k = xml.AddKey(raiz, kMatElemento + QString::number(n));
            k->AddAttribute_Integer(QStringLiteral("Linea"), i.Linea);
            k->AddAttribute_Integer(QStringLiteral("MaterialExtraTipo"), int(i.MaterialExtraTipo));
            k->AddAttribute_Boolean(QStringLiteral("Microventilacion"), i.Microventilacion);
            k->AddAttribute_String(QStringLiteral("Codigo"), i.Codigo);
            k->AddAttribute_Integer(QStringLiteral("TipoAcabado"), int(i.TipoAcabado));
            k->AddAttribute_Integer(QStringLiteral("Unidades"), i.Unidades);
            // The reader refuses a negative measure, while the totals above have no such check.
            k->AddAttribute_Double(QStringLiteral("Medida1"), CatalogoBlobs::Real(i.Medida1, 0), -1);
            k->AddAttribute_Double(QStringLiteral("Medida2"), CatalogoBlobs::Real(i.Medida2, 0), -1);
            if (!FCalcOk)
                continue;
            k->AddAttribute_String(QStringLiteral("CalcAcabado"), i.CalcAcabado);
            k->AddAttribute_String(QStringLiteral("CalcSubacabado"), i.CalcSubacabado);
            k->AddAttribute_String(QStringLiteral("CalcReagrupa"), i.CalcReagrupa);
            k->AddAttribute_String(QStringLiteral("CalcProveedor"), i.CalcProveedor);
            k->AddAttribute_Integer(QStringLiteral("CalcUnidad"), int(i.CalcUnidad));
            k->AddAttribute_Double(QStringLiteral("CalcMedida"), CatalogoBlobs::Real(i.CalcMedida, 0), -1);
            k->AddAttribute_Double(QStringLiteral("CalcCoste"), CatalogoBlobs::Real(i.CalcCoste, 0), -1);
            k->AddAttribute_Double(QStringLiteral("CalcDto1"), CatalogoBlobs::Real(i.CalcDto1, 0), -1);
            k->AddAttribute_Double(QStringLiteral("CalcDto2"), CatalogoBlobs::Real(i.CalcDto2, 0), -1);
        }
    });
}

} // namespace talvex
