/*
 * Counts the records that still name a master's code, in plain fields and inside decoded blobs. A
 * table of uses is built once per master; each entry points either to a field of a twin table or
 * to a function that does its own counting. Maestro_BuscaUsos walks the entries of one master and
 * sorts what it finds into uses that refuse a change and uses that only raise a question. The
 * searches share the twins reached through Data, so each table scan holds a guard that puts the
 * index, filter and position back.
 */
#include "masters_common/Maestro_Usos.h"

#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "catalogue/parametros/Datos_Frailero.h"
#include "catalogue/parametros/Datos_Lamas.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "documents/Datos_Optimizacion.h"
#include "documents/Documento_Conceptos.h"
#include "documents/Documento_Materiales.h"
#include "documents/Documento_Ofertas.h"
#include "foundation/enums/Enums_Routines.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Saved.h"
#include "foundation/general/General_Text.h"
#include "masters_common/Maestro.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "structure/Estructura.h"
#include "structure/Estructura_Codigos.h"

#include <array>
#include <optional>

namespace talvex {

namespace {

using namespace Global;

// cuenta reads the first character of Tag without testing the pointer, so an entry that has no tag
// still needs a string here and not a null pointer.
constexpr const char* kSinTag = "";

// The four journal headers hold customers, payment terms, VAT types and the
// labour operator by code.
std::vector<TMaestro_Uso> cabeceras(const char* campo, const char* tag)
{
    // Documento is true, so Maestro_BuscaUsos has these records counted to the end and reports the
    // number next to the text.
    return {{&TData::PresupueAUX, campo, tag, true, "Presupuestos"},
            {&TData::PedidosAUX, campo, tag, true, "Pedidos"},
            {&TData::AlbaraneAUX, campo, tag, true, "Albaranes"},
            {&TData::FacturasAUX, campo, tag, true, "Facturas"}};
}

// Documento is false for the lines: one matching record is enough and the scan stops there. They
// have no tag, so a code that is not used costs a full pass of each table.
std::vector<TMaestro_Uso> lineas(const char* campo)
{
    return {{&TData::Presupu1AUX, campo, kSinTag, false, "Líneas de presupuestos"},
            {&TData::Pedidos1AUX, campo, kSinTag, false, "Líneas de pedidos"},
            {&TData::Albaran1AUX, campo, kSinTag, false, "Líneas de albaranes"},
            {&TData::Factura1AUX, campo, kSinTag, false, "Líneas de facturas"}};
}

std::vector<TMaestro_Uso> une(std::initializer_list<std::vector<TMaestro_Uso>> partes)
{
    // The order of the parts is kept, and it is the order in which Maestro_BuscaUsos searches and
    // lists the uses.
    std::vector<TMaestro_Uso> r;
    for (const auto& p : partes)
        r.insert(r.end(), p.begin(), p.end());
    return r;
}

// The profile model's accessory lines that name Codigo (the model the
// calculation reads).
int accesoriosDePerfiles(const QString& codigo)
{
    const TDatos_Perfiles_Accesorios* reglas = Datos_Perfil::DatosPerfilesAccesorios;
    int n = 0;
    // The null test sits in the loop condition, so a model that is not loaded gives 0. Each
    // comparison adds 0 or 1, which makes the result a number of lines and not of profiles.
    for (int i = 0; reglas && i < reglas->ItemsCount(); ++i)
        n += General::Str_Trim(reglas->Items(i)->Accesorio) == codigo;
    return n;
}

// The accessory lines of the parameter blobs (PARAMETROS) of a twin's records.
template <class TDatos>
int accesoriosEnParametros(db::TApolloTable* t, const QString& codigo)
{
    // Maestro_BuscaUsos tests Active only for entries without a counting function, so this
    // function has to test its table itself.
    if (!t || !t->Active())
        return 0;
    db::TField* f = t->FindField(QStringLiteral("PARAMETROS"));
    if (!f)
        return 0;
    // The guard must be made before the index is changed and before the first move, or it would
    // save the state of the scan instead of the caller's.
    GeneralTable::TTableSaved guardada(t, GeneralTable::tso_RestoreIndexAndFilter | GeneralTable::tso_RestorePosition);
    t->SetIndexName(QString());
    int n = 0;
    for (t->First(); !t->Eof(); t->Next()) {
        // A new object for each record keeps the accessories of one blob from being counted again
        // with the next.
        TDatos d;
        d.LoadFrom_BlobField(f);
        for (const auto& a : d.Accesorios())
            n += General::Str_Trim(a.Codigo) == codigo;
    }
    return n;
}

// Data is used here without a test; Maestro_BuscaUsos returns before calling any counter when Data
// is null. A new caller must make the same check.
int accesoriosDeLamas(const QString& codigo)
{
    return accesoriosEnParametros<TDatos_Lamas>(&Data->LamasAUX, codigo);
}

int accesoriosDeFraileros(const QString& codigo)
{
    return accesoriosEnParametros<TDatos_Frailero>(&Data->FraileroAUX, codigo);
}

// What a record's blobs hold of a master's codes: slots of the structure
// (ESTRUCTURA), extra materials of one kind (MATERIADDS), the hidden
// concepts (CONCEPTOS) or the regrouping a locked one keeps; and in a
// document header (or the configuration) the code's role in the supplier
// conditions (PROVEEDCON), the accessory offers (OFERTAS) and the bar
// optimisation (OPTIMIZCOR).
enum class TEnConceptos { Nada, Concepto, Reagrupamiento };
enum class TEnCabecera { Nada, Proveedor, Perfil, Accesorio, Vidrio, Panel, Cajon, Serie, Reagrupamiento };
// A value left at its defaults looks for nothing: blobsQueNombran then resolves no field and
// returns 0. enBlobsDe fills the members by position, so their order must not change without
// changing it too.
struct TEnBlobs {
    std::optional<TEstructuraMaestro> Estructura;
    Datos::TDatosMaterialExtra_Tipo Material = Datos::dmetUnknow;
    TEnConceptos Conceptos = TEnConceptos::Nada;
    TEnCabecera Cabecera = TEnCabecera::Nada;
};

// Maps a master to the blobs worth reading. For example fm_Barrotillos sets only Estructura, so
// only ESTRUCTURA is decoded, while fm_Series sets Estructura and a header role but no material
// kind, so MATERIADDS is left alone.
TEnBlobs enBlobsDe(TFicheroMaestro fichero)
{
    using M = TEstructuraMaestro;
    using C = TEnCabecera;
    switch (fichero) {
    case fm_Perfiles: return {M::Perfil, Datos::dmetPerfil, TEnConceptos::Nada, C::Perfil};
    case fm_Vidrios: return {M::Vidrio, Datos::dmetVidrio, TEnConceptos::Nada, C::Vidrio};
    case fm_Paneles: return {M::Panel, Datos::dmetPanel, TEnConceptos::Nada, C::Panel};
    case fm_Barrotillos: return {M::Barrotillo};
    case fm_Lamas: return {M::Lama};
    case fm_Fraileros: return {M::Frailero};
    case fm_Accesorios: return {M::Accesorio, Datos::dmetAccesorio, TEnConceptos::Nada, C::Accesorio};
    case fm_Cajones: return {M::Cajon, Datos::dmetCajon, TEnConceptos::Nada, C::Cajon};
    case fm_Series: return {M::Serie, Datos::dmetUnknow, TEnConceptos::Nada, C::Serie};
    case fm_MaterialesLibres: return {std::nullopt, Datos::dmetMaterialLibre};
    case fm_Conceptos: return {std::nullopt, Datos::dmetUnknow, TEnConceptos::Concepto};
    // A regrouping is counted in CONCEPTOS through CuentaReagrupa, and in OFERTAS where it is the
    // PackReagrupamiento of an offer.
    case fm_Reagrupamientos:
        return {std::nullopt, Datos::dmetUnknow, TEnConceptos::Reagrupamiento, C::Reagrupamiento};
    case fm_Proveedores: return {std::nullopt, Datos::dmetUnknow, TEnConceptos::Nada, C::Proveedor};
    default: return {};
    }
}

// Only the stored field is trimmed, so the code must arrive already trimmed, as Maestro_BuscaUsos
// passes it. The comparison is case-sensitive.
bool esCodigo(const QString& campo, const QString& codigo)
{
    return General::Str_Trim(campo) == codigo;
}

// The conditions that name the code in its role: the supplier, the series
// of a profile's condition, or the article of a condition of the master's
// kind (the kind its extra materials have).
int enCondiciones(const TDatos_CondicionesProveedores& l, const TEnBlobs& en, const QString& codigo)
{
    using C = TEnCabecera;
    // For a master whose kind converts to datbUnknow the last clause below is switched off;
    // without that test a condition of unknown type would match on equal text alone.
    const Datos::TDatosArticulo_TipoBasico articulo = Datos::DatosMaterialExtra_Tipo_ATipoBasico(en.Material);
    int n = 0;
    for (int i = 0; i < l.Items_Count(); ++i) {
        const TDatos_CondicionesProveedores_Item& k = *l.Items_Get(i);
        const Datos::TDatosArticulo_TipoBasico tipo = Datos::DatosCondicionesProveedores_Tipo_ATipoBasico(k.Tipo);
        // The clauses are joined with "or", so a condition adds at most 1. The type is compared as
        // well as the code because a profile and a glass may share the same code; a series counts
        // only in a condition for profiles.
        n += (en.Cabecera == C::Proveedor && esCodigo(k.Proveedor, codigo)) ||
             (en.Cabecera == C::Serie && tipo == Datos::datbPerfil && esCodigo(k.Serie, codigo)) ||
             (articulo != Datos::datbUnknow && tipo == articulo && esCodigo(k.Codigo, codigo));
    }
    return n;
}

// The offers that name the code: the accessory replaced or its substitute,
// the substitute's supplier or regrouping.
int enOfertas(const TDatos_Ofertas& o, TEnCabecera rol, const QString& codigo)
{
    using C = TEnCabecera;
    int n = 0;
    for (int i = 0; i < o.Items_Count(); ++i) {
        const TDatos_Ofertas_Item& k = *o.Items_Get(i);
        // An offer that has the code both as PackCodigo and as ComponenteCodigo still counts once.
        // Roles other than these three give 0.
        n += (rol == C::Accesorio && (esCodigo(k.PackCodigo, codigo) || esCodigo(k.ComponenteCodigo, codigo))) ||
             (rol == C::Proveedor && esCodigo(k.PackProveedor, codigo)) ||
             (rol == C::Reagrupamiento && esCodigo(k.PackReagrupamiento, codigo));
    }
    return n;
}

// The optimised bars that name the code: their profile or its supplier.
int enOptimizacion(const TDatos_Optimizacion& o, TEnCabecera rol, const QString& codigo)
{
    using C = TEnCabecera;
    int n = 0;
    // Only the profile and supplier roles can match a bar; for the other roles the sum stays 0.
    for (const TDatos_Optimizacion_Barra& b : o.Barras())
        n += (rol == C::Perfil && esCodigo(b.Perfil, codigo)) || (rol == C::Proveedor && esCodigo(b.Proveedor, codigo));
    return n;
}

// The longest run of the code's characters that every form of these blobs
// keeps as they are (the binary records' 8-bit strings, the XML in either
// encoding with its escapes): printable ASCII without the markup characters.
// Empty when the code has none.
QByteArray trozoLiteral(const QString& codigo)
{
    // For the code "AB&CDE" the runs are "AB" and "CDE", and "CDE" is returned. For "AB CD" both
    // have two characters and the first is kept, since a later run must be strictly longer.
    QByteArray mejor, actual;
    for (const QChar c : codigo) {
        const char16_t u = c.unicode();
        if (u > 0x20 && u < 0x7F && u != u'&' && u != u'<' && u != u'>' && u != u'"' && u != u'\'') {
            actual += char(u);
            continue;
        }
        if (actual.size() > mejor.size())
            mejor = actual;
        actual.clear();
    }
    // The last run has no breaking character after it, so the loop never compared it; a code made
    // only of plain characters is returned whole from here.
    return actual.size() > mejor.size() ? actual : mejor;
}

// Whether the blob of the field may name the code: it holds the code's
// literal run (or the code has none).
bool puedeNombrar(db::TField* f, const QByteArray& trozo)
{
    // This is only a quick filter before the costly decoding. A blob with "AB" passes for the code
    // "AB 12" and is then decoded and compared in full. A null field pointer means the blob is not
    // sought or the table lacks it, and gives false.
    return f && !f->IsNull() && (trozo.isEmpty() || f->AsBytes().contains(trozo));
}

// The records of a twin whose blobs name Codigo as a code of the master
// (a record counted once).  Only a blob that may hold the code is read.
int blobsQueNombran(db::TApolloTable* t, const TEnBlobs& en, const QString& codigo)
{
    if (!t || !t->Active())
        return 0;
    // The pointer stays null when the master has no slot in structures, and that is what makes it
    // valid to dereference en.Estructura further down.
    db::TField* estructura = en.Estructura ? t->FindField(QStringLiteral("ESTRUCTURA")) : nullptr;
    db::TField* materiales = en.Material != Datos::dmetUnknow ? t->FindField(QStringLiteral("MATERIADDS")) : nullptr;
    db::TField* conceptos =
        en.Conceptos != TEnConceptos::Nada ? t->FindField(QStringLiteral("CONCEPTOS")) : nullptr;
    // Any header role opens all three blobs; enCondiciones, enOfertas and enOptimizacion then
    // decide whether that role can match in them.
    const bool cabecera = en.Cabecera != TEnCabecera::Nada;
    db::TField* condiciones = cabecera ? t->FindField(QStringLiteral("PROVEEDCON")) : nullptr;
    db::TField* ofertas = cabecera ? t->FindField(QStringLiteral("OFERTAS")) : nullptr;
    db::TField* optimizacion = cabecera ? t->FindField(QStringLiteral("OPTIMIZCOR")) : nullptr;
    // A table with none of the sought blobs is left before the guard and the scan, so it is not
    // moved at all.
    if (!estructura && !materiales && !conceptos && !condiciones && !ofertas && !optimizacion)
        return 0;
    const QByteArray trozo = trozoLiteral(codigo);
    GeneralTable::TTableSaved guardada(t, GeneralTable::tso_RestoreIndexAndFilter | GeneralTable::tso_RestorePosition);
    t->SetIndexName(QString());
    int n = 0;
    for (t->First(); !t->Eof(); t->Next()) {
        // The lambda returns at the first blob that names the code. This counts a record once
        // however many of its blobs match, and spares decoding the remaining ones.
        const bool nombra = [&] {
            if (puedeNombrar(estructura, trozo)) {
                TEstructura e;
                if (e.LoadFromBytes(estructura->AsBytes(), false, false) &&
                    Estructura_CuentaCodigo(e, *en.Estructura, codigo) > 0)
                    return true;
            }
            if (puedeNombrar(materiales, trozo)) {
                TDatos_MaterialesExtra m;
                if (m.LoadFrom_BlobField(materiales) && m.CuentaCodigo(en.Material, codigo) > 0)
                    return true;
            }
            if (puedeNombrar(conceptos, trozo)) {
                TDatos_Conceptos k;
                // Both kinds of master share the CONCEPTOS blob; the mode selects whether the
                // concepts' own codes or their regroupings are compared.
                if (k.LoadFrom_BlobField(conceptos) &&
                    (en.Conceptos == TEnConceptos::Concepto ? k.CuentaCodigo(codigo) : k.CuentaReagrupa(codigo)) > 0)
                    return true;
            }
            if (puedeNombrar(condiciones, trozo)) {
                TDatos_CondicionesProveedores k;
                if (k.LoadFrom_BlobField(condiciones) && enCondiciones(k, en, codigo) > 0)
                    return true;
            }
            if (puedeNombrar(ofertas, trozo)) {
                TDatos_Ofertas o;
                if (o.LoadFrom_BlobField(ofertas) && enOfertas(o, en.Cabecera, codigo) > 0)
                    return true;
            }
            if (puedeNombrar(optimizacion, trozo)) {
                TDatos_Optimizacion o;
                o.LoadFrom_BlobField(optimizacion);
                if (enOptimizacion(o, en.Cabecera, codigo) > 0)
                    return true;
            }
            return false;
        }();
        n += nombra;
    }
    return n;
}

// Table and master are template arguments so that each instance is a plain function taking only
// the code, which is the shape the Cuenta pointer of TMaestro_Uso needs.
template <db::TApolloTable TData::*Tabla, TFicheroMaestro F>
int enBlobs(const QString& codigo)
{
    return Data ? blobsQueNombran(&(Data->*Tabla), enBlobsDe(F), codigo) : 0;
}

// The blobs of the catalogue's structures, of the journal lines and headers
// and of the configuration that name a code of the master: a blob keeps
// nothing of the record but its code.
template <TFicheroMaestro F>
std::vector<TMaestro_Uso> blobs()
{
    // Some texts equal those of lineas, but these entries have Documento set and go to the other
    // list. A series used in a line's field and in a line's blob is thus named in both Otros and
    // Documentos.
    return {{nullptr, "", kSinTag, true, "Estructuras", &enBlobs<&TData::EstructuAUX, F>},
            {nullptr, "", kSinTag, true, "Líneas de presupuestos", &enBlobs<&TData::Presupu1AUX, F>},
            {nullptr, "", kSinTag, true, "Líneas de pedidos", &enBlobs<&TData::Pedidos1AUX, F>},
            {nullptr, "", kSinTag, true, "Líneas de albaranes", &enBlobs<&TData::Albaran1AUX, F>},
            {nullptr, "", kSinTag, true, "Líneas de facturas", &enBlobs<&TData::Factura1AUX, F>},
            {nullptr, "", kSinTag, true, "Presupuestos", &enBlobs<&TData::PresupueAUX, F>},
            {nullptr, "", kSinTag, true, "Pedidos", &enBlobs<&TData::PedidosAUX, F>},
            {nullptr, "", kSinTag, true, "Albaranes", &enBlobs<&TData::AlbaraneAUX, F>},
            {nullptr, "", kSinTag, true, "Facturas", &enBlobs<&TData::FacturasAUX, F>},
            {nullptr, "", kSinTag, true, "Configuración", &enBlobs<&TData::ConfigurAUX, F>}};
}

// The array is indexed by TFicheroMaestro. A master given no entry below keeps an empty vector,
// which reads as having no known uses.
std::array<std::vector<TMaestro_Uso>, fm_Cuantos> construyeUsos()
{
    std::array<std::vector<TMaestro_Uso>, fm_Cuantos> u;
    u[fm_Clientes] = cabeceras("CLIENTE", "CLI");
    u[fm_FormasPago] = une({cabeceras("FORMAPAGO", kSinTag),
                            {{&TData::ClientesAUX, "FORMAPAGO", kSinTag, false, "Clientes"},
                             {&TData::ProveedoAUX, "FORMAPAGO", kSinTag, false, "Proveedores"},
                             {&TData::ConfigurAUX, "FORMAPAGO", kSinTag, false, "Configuración"}}});
    u[fm_TiposIva] = une({cabeceras("TIPOIVA", kSinTag),
                          {{&TData::ClientesAUX, "TIPOIVA", kSinTag, false, "Clientes"},
                           {&TData::ProveedoAUX, "TIPOIVA", kSinTag, false, "Proveedores"},
                           {&TData::ConfigurAUX, "TIPOIVA", kSinTag, false, "Configuración"}}});
    u[fm_Operarios] = une({cabeceras("MANOCOPE", kSinTag), lineas("MANOCOPE"),
                           {{&TData::ConfigurAUX, "MANOCOPE", kSinTag, false, "Configuración"}}});
    u[fm_Paises] = {{&TData::ClientesAUX, "PAIS", kSinTag, false, "Clientes"},
                    {&TData::ProveedoAUX, "PAIS", kSinTag, false, "Proveedores"},
                    {&TData::ConfigurAUX, "EMPPAIS", kSinTag, false, "Configuración"}};
    // Series must stay the first entry: the regrouping list below is made from this one by
    // removing its first element.
    const auto articulos = [](const char* campo) -> std::vector<TMaestro_Uso> {
        return {{&TData::SeriesAUX, campo, kSinTag, false, "Series"},
                {&TData::PerfilesAUX, campo, kSinTag, false, "Perfiles"},
                {&TData::AccesoriAUX, campo, kSinTag, false, "Accesorios"},
                {&TData::PanelesAUX, campo, kSinTag, false, "Paneles"},
                {&TData::CajonesAUX, campo, kSinTag, false, "Cajones"},
                {&TData::BarrotilAUX, campo, kSinTag, false, "Barrotillos"},
                {&TData::MateLibrAUX, campo, kSinTag, false, "Materiales libres"}};
    };
    u[fm_Proveedores] = une({articulos("PROVEEDOR"), blobs<fm_Proveedores>()});
    std::vector<TMaestro_Uso> reagrupa = articulos("REAGRUPAMI");
    reagrupa.erase(reagrupa.begin());   // series have no regrouping
    reagrupa.push_back({&TData::ConceptoAUX, "REAGRUPAMI", kSinTag, false, "Conceptos"});
    u[fm_Reagrupamientos] = une({reagrupa, lineas("CONCEPREAG"), blobs<fm_Reagrupamientos>()});
    // The first two entries have a tag and are sought by key; the journal lines are read through.
    u[fm_Series] = une({{{&TData::PerfilesAUX, "SERIE", "SERCOD", false, "Perfiles"},
                         {&TData::EstructuAUX, "SERIE", "SERCOD", false, "Estructuras"}},
                        lineas("SERIE"), blobs<fm_Series>()});
    u[fm_Conceptos] = une({lineas("CONCEPCODI"), blobs<fm_Conceptos>()});
    u[fm_Vidrios] = une({{{&TData::EstructuAUX, "VIDRIO", kSinTag, false, "Estructuras"},
                          {&TData::ConfigurAUX, "VIDRIO", kSinTag, false, "Configuración"}},
                         lineas("VIDRIO"), blobs<fm_Vidrios>()});
    u[fm_VidriosFam] = {{&TData::VidriosAUX, "FAMILIA", "FAMCOD", false, "Vidrios"}};
    u[fm_Estructuras] = lineas("ESTRUCTU");
    u[fm_TablasJunquillos] = {{&TData::PerfilesAUX, "TABJUNQCOD", kSinTag, false, "Perfiles"}};
    // Five fields of one table share the text "Accesorios". Once one of them finds the code, the
    // others are skipped, so the table is named once.
    u[fm_Accesorios] = {{&TData::AccesoriAUX, "CODIGONUE", kSinTag, false, "Accesorios"},
                        {&TData::AccesoriAUX, "CODIGONUEI", kSinTag, false, "Accesorios"},
                        {&TData::AccesoriAUX, "OFERTPACOD", kSinTag, false, "Accesorios"},
                        {&TData::AccesoriAUX, "OFERTUDCO1", kSinTag, false, "Accesorios"},
                        {&TData::AccesoriAUX, "OFERTUDCO2", kSinTag, false, "Accesorios"},
                        {nullptr, "", kSinTag, true, "Accesorios de perfiles", &accesoriosDePerfiles},
                        {nullptr, "", kSinTag, true, "Lamas", &accesoriosDeLamas},
                        {nullptr, "", kSinTag, true, "Fraileros", &accesoriosDeFraileros}};
    // The list above is copied into the call before the assignment replaces it, so its eight
    // entries stay ahead of the blob entries.
    u[fm_Accesorios] = une({u[fm_Accesorios], blobs<fm_Accesorios>()});
    // This master and the three after it have blob entries only, so a use found for them always
    // lands in Documentos.
    u[fm_Paneles] = blobs<fm_Paneles>();
    u[fm_Barrotillos] = blobs<fm_Barrotillos>();
    u[fm_Cajones] = blobs<fm_Cajones>();
    u[fm_MaterialesLibres] = blobs<fm_MaterialesLibres>();
    // Masters the program never writes, their uses named all the same.
    u[fm_Perfiles] = blobs<fm_Perfiles>();
    u[fm_Lamas] = blobs<fm_Lamas>();
    u[fm_Fraileros] = blobs<fm_Fraileros>();
    return u;
}

// How many records of the twin hold Codigo in the field (with Todos False,
// 1 at the first); sought on the tag when there is one, else read through.
int cuenta(db::TApolloTable* t, const TMaestro_Uso& uso, const QString& codigo, bool todos)
{
    // A twin without the field counts as not using the code.
    const db::TField* f = t->FindField(QLatin1String(uso.Campo));
    if (!f)
        return 0;
    GeneralTable::TTableSaved guardada(t, GeneralTable::tso_RestoreIndexAndFilter | GeneralTable::tso_RestorePosition);
    int n = 0;
    if (*uso.Tag) {
        // The key is padded to the full field width so that a longer code does not match by its
        // beginning: with a width of 5, "AB" is sought as "AB   ", which "ABC  " does not equal.
        const QString clave = General::Str_PadRight(codigo, f->Size());
        for (bool hay = GeneralApollo::Apollo_Busca(t, QLatin1String(uso.Tag), clave); hay && !t->Eof(); t->Next()) {
            // Equal keys lie together in the index, so the first different key ends the count.
            if (!GeneralApollo::Apollo_ClaveEs(t, clave))
                break;
            ++n;
            if (!todos)
                break;
        }
        return n;
    }
    t->SetIndexName(QString());
    // Without a tag the matches may be anywhere, so a full count reads to the end of the table.
    // The field keeps its leading blanks in the comparison.
    for (t->First(); !t->Eof(); t->Next())
        if (General::Str_TrimRight(f->AsString()) == codigo) {
            ++n;
            if (!todos)
                break;
        }
    return n;
}

} // namespace

const std::vector<TMaestro_Uso>& Maestro_TablaUsos(TFicheroMaestro Fichero)
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The entries hold member pointers and not tables, so building them does not need Data.
    static const auto usos = construyeUsos();
    static const std::vector<TMaestro_Uso> ninguno;
    // A value outside the enumeration's range gets the shared empty list instead of an access past
    // the array.
    return Fichero >= 0 && Fichero < fm_Cuantos ? usos[size_t(Fichero)] : ninguno;
}

TMaestro_Usos Maestro_BuscaUsos(const TMaestro& Maestro, const QString& Codigo)
{
    TMaestro_Usos r;
    const QString codigo = General::Str_Trim(Codigo);
    // A blank code would equal every blank field and report uses that do not exist.
    if (!Data || codigo.isEmpty())
        return r;
    for (const TMaestro_Uso& uso : Maestro_TablaUsos(Maestro.Fichero)) {
        db::TApolloTable* t = uso.Tabla ? &(Data->*uso.Tabla) : nullptr;
        const QString texto = QString::fromUtf8(uso.Texto);
        QStringList& lista = uso.Documento ? r.Documentos : r.Otros;
        // The table pointer is null for entries that have a counting function, so uso.Cuenta must
        // be tested before Active is called. A text already listed is not searched again.
        if ((!uso.Cuenta && !t->Active()) || lista.contains(texto))
            continue;
        if (const int n = uso.Cuenta ? uso.Cuenta(codigo) : cuenta(t, uso, codigo, uso.Documento)) {
            lista << texto;
            // The count is appended in the same step as its text because TextoDocumentos pairs the
            // two lists by position.
            if (uso.Documento)
                r.CuentaDocumentos << n;
        }
    }
    return r;
}

QString TMaestro_Usos::TextoDocumentos() const
{
    QStringList partes;
    for (qsizetype i = 0; i < Documentos.size(); ++i)
        partes << Documentos[i] + QStringLiteral(" (") + QString::number(CuentaDocumentos.value(i)) + QLatin1Char(')');
    return partes.join(QStringLiteral(", "));
}

} // namespace talvex
