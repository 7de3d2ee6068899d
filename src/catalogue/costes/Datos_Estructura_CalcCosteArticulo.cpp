#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"

#include "catalogue/costes/CostesHash.h"
#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/vidrios/Datos_VidrioVid.h"
#include "catalogue/vidrios/Datos_Vidrio_Filas.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Arrays.h"
#include "foundation/general/General_Numbers.h"
#include "foundation/general/General_Text.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "platform/xbase/StableReads.h"
#include "store/Data.h"
#include "store/Global_Formulas.h"
#include "store/Global_Lookups.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace talvex::Datos_Estructura_CalcCosteArticulo {

namespace {

constexpr int kAnchoArticulo = 13;
constexpr int kAnchoAcabado = 4;
constexpr int kAnchoProveedor = 9;
const QString kIndiceCod = QStringLiteral("COD");

// Str_Trim, without a call when there is nothing to trim (the usual case:
// codes and finishes come trimmed).
inline QString ccaRecorta(const QString& s)
{
    if (s.isEmpty() || (s.front().unicode() > 0x20 && s.back().unicode() > 0x20))
        return s;
    return General::Str_Trim(s);
}

// The tables the routines read, each through its read-only twin.
enum TTablaCoste {
    tcProveedo, tcAccesori, tcAccesor2, tcPaneles, tcPaneles2, tcCajones, tcBarrotil, tcBarroti2, tcMateLibr,
    tcMateLib2, tcCuantas
};

db::TApolloTable TData::*const kTwins[tcCuantas] = {
    &TData::ProveedoAUX, &TData::AccesoriAUX, &TData::Accesor2AUX, &TData::PanelesAUX, &TData::Paneles2AUX,
    &TData::CajonesAUX,  &TData::BarrotilAUX, &TData::Barroti2AUX, &TData::MateLibrAUX, &TData::MateLib2AUX,
};

// One row as the routines use it: the fields any of the tables has, under
// one name each (0 or empty where the table lacks the field).
struct TFilaCoste {
    bool Hay = false;
    QString Proveedor, Reagrupa, Acabado;
    int Unidad = 0, Estado = 0;
    double Coste = 0, CosteCruz = 0, MulX = 0, MulY = 0, Minimo = 0, Dto1 = 0, Dto2 = 0;
    bool HayDto = false;
    bool Alterado = false; // price rows: another finish taken, and the code has more than one
};

// The twin of a master table, or nullptr when there is no data module or the
// table is closed (everything then reads as missing).
db::TApolloTable* ccaTwin(TTablaCoste tabla)
{
    if (!Data)
        return nullptr;
    db::TApolloTable* t = &(Data->*kTwins[tabla]);
    return t->Active() ? t : nullptr;
}

// The fields a row is read from, under one name each; the first of a
// field's names the table has is read.
enum TCampoCoste {
    ccProveedor, ccReagrupa, ccAcabado, ccUnidad, ccEstado, ccCoste, ccCosteCruz, ccMulX, ccMulY, ccMinimo, ccDto1,
    ccDto2, ccHayDto, ccCuantos
};

const std::initializer_list<const char*> kNombresCampo[ccCuantos] = {
    {"PROVEEDOR"}, {"REAGRUPAMI"}, {"ACABADO"},   {"UNIDAD"},  {"ESTADO"},  {"COSTE", "COSTEM2", "COSTEML"},
    {"COSTECRUZ"}, {"COSTEMULX", "COSTEMLMUL"},  {"COSTEMULY"}, {"COSTEMMIN", "COSTEMLMIN"},
    {"PORDTO1"},   {"PORDTO2"},   {"HAYDTO"},
};

// Where a table has each field (-1: not at all), found once per table and
// calculation instead of by name on every row read.
struct TCamposTabla {
    const db::TApolloTable* Tabla = nullptr;
    int Cuantos = -1; // the table's field count when they were found
    std::array<int, ccCuantos> Indice{};
};

int ccaIndiceCampo(const db::TApolloTable* t, std::initializer_list<const char*> nombres)
{
    for (const char* n : nombres)
        if (const db::TField* f = t->FindField(QLatin1String(n)))
            for (int i = 0; i < t->FieldCount(); ++i)
                if (t->Fields(i) == f)
                    return i;
    return -1;
}

// The fields of t, found again when t is another table or its fields changed.
const TCamposTabla& ccaCampos(const db::TApolloTable* t, TCamposTabla& campos)
{
    if (campos.Tabla != t || campos.Cuantos != t->FieldCount()) {
        campos.Tabla = t;
        campos.Cuantos = t->FieldCount();
        for (int c = 0; c < ccCuantos; ++c)
            campos.Indice[size_t(c)] = ccaIndiceCampo(t, kNombresCampo[c]);
    }
    return campos;
}

void ccaLeeFila(db::TApolloTable* t, const TCamposTabla& campos, TFilaCoste& f)
{
    const auto campo = [&](TCampoCoste c) -> const db::TField* {
        const int i = campos.Indice[size_t(c)];
        return i < 0 ? nullptr : t->Fields(i);
    };
    const auto texto = [&](TCampoCoste c) {
        const db::TField* x = campo(c);
        return x ? ccaRecorta(x->AsString()) : QString();
    };
    const auto real = [&](TCampoCoste c) {
        const db::TField* x = campo(c);
        return x ? x->AsFloat() : 0.0;
    };
    f.Hay = true;
    f.Proveedor = texto(ccProveedor);
    f.Reagrupa = texto(ccReagrupa);
    f.Acabado = texto(ccAcabado);
    const db::TField* c = campo(ccUnidad);
    f.Unidad = c ? c->AsInteger() : 0;
    c = campo(ccEstado);
    f.Estado = c ? c->AsInteger() : 0;
    f.Coste = real(ccCoste);
    f.CosteCruz = real(ccCosteCruz);
    f.MulX = real(ccMulX);
    f.MulY = real(ccMulY);
    f.Minimo = real(ccMinimo);
    f.Dto1 = real(ccDto1);
    f.Dto2 = real(ccDto2);
    c = campo(ccHayDto);
    f.HayDto = c && c->AsBoolean();
}

// The row of a trimmed code of up to Ancho characters. A longer code would
// be cut to the key and could land on another article: never found.
TFilaCoste ccaLeeMaestro(TTablaCoste tabla, const QString& codigo, int ancho, TCamposTabla& campos)
{
    TFilaCoste f;
    db::TApolloTable* t = ccaTwin(tabla);
    if (t && !codigo.isEmpty() && codigo.size() <= ancho &&
        GeneralApollo::Apollo_Busca(t, kIndiceCod, Global::ClaveCodigo(codigo, ancho)))
        ccaLeeFila(t, ccaCampos(t, campos), f);
    return f;
}

// The price row of a code in a second table (keyed by code + finish): the
// row of the finish asked for, else the code's first row. Alterado when the
// finish differs and the twin's next row still has the code.
TFilaCoste ccaLeePrecio(TTablaCoste tabla, const QString& codigo, const QString& acabado, TCamposTabla& campos)
{
    TFilaCoste f;
    db::TApolloTable* t = ccaTwin(tabla);
    if (!t || codigo.isEmpty() || codigo.size() > kAnchoArticulo)
        return f;
    const QString clave = Global::ClaveCodigo(codigo, kAnchoArticulo);
    const bool conAcabado = !acabado.isEmpty() && acabado.size() <= kAnchoAcabado;
    if (!(conAcabado &&
          GeneralApollo::Apollo_Busca(t, kIndiceCod, clave + Global::ClaveCodigo(acabado, kAnchoAcabado))) &&
        !GeneralApollo::Apollo_Busca(t, kIndiceCod, clave))
        return f;
    ccaLeeFila(t, ccaCampos(t, campos), f);
    if (f.Acabado != acabado) {
        t->Next();
        f.Alterado = !t->Eof() && GeneralApollo::Apollo_ClaveCompara(t, clave) == 0;
    }
    return f;
}

// Reads the glass blob of the code; nullptr when VIDRIOS does not have it.
std::shared_ptr<const TDatos_VidrioVid> ccaLeeVidrio(const QString& codigo)
{
    if (!Data || !Data->VidriosAUX.Active() || codigo.isEmpty() || codigo.size() > kAnchoArticulo)
        return nullptr;
    db::TApolloTable* t = &Data->VidriosAUX;
    if (!GeneralApollo::Apollo_Busca(t, kIndiceCod, Global::ClaveCodigo(codigo, kAnchoArticulo)))
        return nullptr;
    auto v = std::make_shared<TDatos_VidrioVid>();
    v->LoadFrom_BlobField(t->FindField(QStringLiteral("DATOS")));
    return v;
}

} // namespace

namespace {

// A key of the cache's tables: a kind (of routine or article), the supplier
// conditions the answer was given for, and up to four texts; made on every
// call without building a text, its hash made once from the parts.
struct TClaveCache {
    size_t Hash = 0;
    int Clase = 0;
    const void* Lista = nullptr;
    std::array<QString, 4> Textos;
    bool operator==(const TClaveCache&) const = default;
};

struct THashClave {
    size_t operator()(const TClaveCache& k) const noexcept { return k.Hash; }
};

template <class T>
using TPorClave = std::unordered_map<TClaveCache, T, THashClave>;

struct THashTexto {
    size_t operator()(const QString& s) const noexcept { return CostesHash::Texto(s); }
};

template <class T>
using TPorCodigo = std::unordered_map<QString, T, THashTexto>;

// Entries by code and the rest of their key (finish asked, conditions…): the
// code hashed, the rest compared in the code's short list.
template <class TResto, class T>
class TPorCodigoY {
public:
    const T* Busca(const QString& codigo, const TResto& resto) const
    {
        const auto it = F.find(codigo);
        if (it != F.end())
            for (const auto& [r, v] : it->second)
                if (r == resto)
                    return &v;
        return nullptr;
    }
    // Valid until the next Pon.
    const T& Pon(const QString& codigo, TResto resto, T valor)
    {
        auto& lista = F[codigo];
        lista.emplace_back(std::move(resto), std::move(valor));
        return lista.back().second;
    }

private:
    TPorCodigo<std::vector<std::pair<TResto, T>>> F;
};

TClaveCache ccaClave(int clase, const void* lista, std::initializer_list<const QString*> textos)
{
    TClaveCache k;
    k.Clase = clase;
    k.Lista = lista;
    size_t i = 0;
    for (const QString* t : textos)
        k.Textos[i++] = *t;
    // Every slot hashed: equal keys have equal hashes however they were made.
    size_t h = CostesHash::Combina(size_t(clase), size_t(quintptr(lista)));
    for (const QString& t : k.Textos)
        h = CostesHash::Combina(h, CostesHash::Texto(t));
    k.Hash = h;
    return k;
}

} // namespace

struct TCalcCosteArticulo_Cache::TContenido {
    // The span the twins are read in while the cache lives: their indexes
    // check their headers once, their records are read by blocks.
    xbase::StableReads Tramo;
    // Rows by code (first tables) and by code and finish asked (price rows).
    std::array<TPorCodigo<TFilaCoste>, tcCuantas> Filas;
    std::array<TPorCodigoY<QString, TFilaCoste>, tcCuantas> Precios;
    std::array<TCamposTabla, tcCuantas> Campos;
    // The supplier conditions by their keys, built on the first search.
    TDatos_CondicionesProveedores::TIndice Indice;
    TPorCodigo<std::shared_ptr<const TDatos_VidrioVid>> Vidrios;
    // Answers of the supplier conditions by article for the kinds whose
    // whole result is not kept: the list is walked once per article, not
    // once per line (NaN: left unchanged).
    struct TCorreccion {
        bool Fijo = false;
        double Coste = 0, Dto1 = 0, Dto2 = 0;
    };
    TPorClave<TCorreccion> Correcciones;
    TPorClave<bool> Coste0;
    // Whole results of profiles and accessories, by code, finish asked and
    // conditions: a document repeats them on many lines.
    struct TPedido {
        const TDatos_CondicionesProveedores* Condiciones = nullptr;
        QString Acabado, Subacabado;
        bool operator==(const TPedido&) const = default;
    };
    struct TResultado {
        TCosteArticulo R;
        Datos::TDatosAccesorio_Unidad Unidad = Datos::dauUnknow;
        TListasCoste Listas;
    };
    using TResultados = TPorCodigoY<TPedido, TResultado>;
    TResultados Perfiles, Accesorios;
    int Generacion = -1;
    int Lecturas = 0;
};

namespace {

// The twin read within the cache's span (see xbase::StableReads).
void ccaEnTramo(TCalcCosteArticulo_Cache* cache, TTablaCoste tabla)
{
    if (db::TApolloTable* t = ccaTwin(tabla))
        t->SetStableSpan(cache->Contenido().Tramo.id());
}

// The master row of the code: the cache's, or read into Leida without one.
const TFilaCoste& ccaMaestro(TCalcCosteArticulo_Cache* cache, TTablaCoste tabla, const QString& codigo, int ancho,
                             TFilaCoste& Leida)
{
    if (!cache) {
        TCamposTabla campos;
        Leida = ccaLeeMaestro(tabla, codigo, ancho, campos);
        return Leida;
    }
    auto& filas = cache->Contenido().Filas[tabla];
    auto it = filas.find(codigo);
    if (it == filas.end()) {
        ccaEnTramo(cache, tabla);
        it = filas.emplace(codigo, ccaLeeMaestro(tabla, codigo, ancho, cache->Contenido().Campos[tabla])).first;
    }
    return it->second;
}

TFilaCoste ccaPrecio(TCalcCosteArticulo_Cache* cache, TTablaCoste tabla, const QString& codigo,
                     const QString& acabado)
{
    if (!cache) {
        TCamposTabla campos;
        return ccaLeePrecio(tabla, codigo, acabado, campos);
    }
    auto& precios = cache->Contenido().Precios[tabla];
    if (const TFilaCoste* f = precios.Busca(codigo, acabado))
        return *f;
    ccaEnTramo(cache, tabla);
    return precios.Pon(codigo, acabado, ccaLeePrecio(tabla, codigo, acabado, cache->Contenido().Campos[tabla]));
}

TClaveCache ccaClaveCondicion(const TDatos_CondicionesProveedores* c, Datos::TDatosArticulo_TipoBasico tipo,
                              const QString& proveedor, const QString& codigo, const QString& serie,
                              const QString& acabado)
{
    return ccaClave(int(tipo), c, {&proveedor, &codigo, &serie, &acabado});
}

// Profiles and accessories keep their whole result: their conditions are
// asked once per article without keeping the answer apart.
bool ccaSinMemoCondicion(Datos::TDatosArticulo_TipoBasico tipo)
{
    return tipo == Datos::datbPerfil || tipo == Datos::datbAccesorio;
}

// The cache's index of the conditions c, built again when c is another list
// or was changed since.
const TDatos_CondicionesProveedores::TIndice* ccaIndice(TCalcCosteArticulo_Cache* cache,
                                                       const TDatos_CondicionesProveedores* c)
{
    auto& indice = cache->Contenido().Indice;
    if (!indice.Vigente(*c))
        indice.Construye(*c);
    return &indice;
}

// Step 4, the conditions' CorrigeCosteDe; True when a fixed price applied.
// Kept per article: a call either sets the price and zeroes the discounts,
// or replaces the discounts, or changes nothing, so asking once with values
// no condition can hold (NaN) tells which, whatever the article's own cost.
bool ccaCorrige(TCalcCosteArticulo_Cache* cache, const TDatos_CondicionesProveedores* c,
                Datos::TDatosArticulo_TipoBasico tipo, const QString& serie, TCosteArticulo& R, const QString& codigo,
                const QString& acabado, double& coste)
{
    if (!c)
        return false;
    if (!cache)
        return c->CorrigeCosteDe(tipo, R.Proveedor, codigo, serie, acabado, coste, R.Dto1, R.Dto2);
    if (ccaSinMemoCondicion(tipo))
        return c->CorrigeCosteDe(tipo, R.Proveedor, codigo, serie, acabado, coste, R.Dto1, R.Dto2,
                                 ccaIndice(cache, c));
    auto& memo = cache->Contenido().Correcciones;
    TClaveCache clave = ccaClaveCondicion(c, tipo, R.Proveedor, codigo, serie, acabado);
    auto it = memo.find(clave);
    if (it == memo.end()) {
        const double nada = std::numeric_limits<double>::quiet_NaN();
        TCalcCosteArticulo_Cache::TContenido::TCorreccion r{false, nada, nada, nada};
        r.Fijo = c->CorrigeCosteDe(tipo, R.Proveedor, codigo, serie, acabado, r.Coste, r.Dto1, r.Dto2,
                                   ccaIndice(cache, c));
        it = memo.emplace(std::move(clave), r).first;
    }
    const auto& r = it->second;
    if (r.Fijo)
        coste = r.Coste;
    if (!std::isnan(r.Dto1)) {
        R.Dto1 = r.Dto1;
        R.Dto2 = r.Dto2;
    }
    return r.Fijo;
}

// The conditions' TieneCoste0.
bool ccaTieneCoste0(TCalcCosteArticulo_Cache* cache, const TDatos_CondicionesProveedores* c,
                    Datos::TDatosArticulo_TipoBasico tipo, const QString& proveedor, const QString& codigo,
                    const QString& serie, const QString& acabado)
{
    if (!c)
        return false;
    if (!cache)
        return c->TieneCoste0(tipo, proveedor, codigo, serie, acabado);
    if (ccaSinMemoCondicion(tipo))
        return c->TieneCoste0(tipo, proveedor, codigo, serie, acabado, ccaIndice(cache, c));
    auto& memo = cache->Contenido().Coste0;
    TClaveCache clave = ccaClaveCondicion(c, tipo, proveedor, codigo, serie, acabado);
    auto it = memo.find(clave);
    if (it == memo.end())
        it = memo.emplace(std::move(clave), c->TieneCoste0(tipo, proveedor, codigo, serie, acabado, ccaIndice(cache, c)))
                 .first;
    return it->second;
}

// The finish pair asked for; an empty one falls back to the profiles' pair.
void ccaAcabadoPedido(const QString& acabado, const QString& subacabado, const TEstructuraAcabadosDef& def,
                      TCosteArticulo& R)
{
    const QString a = ccaRecorta(acabado);
    if (a.isEmpty()) {
        R.Acabado = ccaRecorta(def.AcabadoPer);
        R.Subacabado = ccaRecorta(def.SubacabadoPer);
    } else {
        R.Acabado = a;
        R.Subacabado = ccaRecorta(subacabado);
    }
}

// The finish pair asked for a profile: the one of its kind of finish.
void ccaAcabadoPedidoPerfil(Datos::TDatosPerfil_TipoAcabado TipoAcabado, const TEstructuraAcabadosDef& def,
                            TCosteArticulo& R)
{
    switch (TipoAcabado) {
    case Datos::dptaInterno:
        ccaAcabadoPedido(def.AcabadoPerI, def.SubacabadoPerI, def, R);
        break;
    case Datos::dptaExterno:
        ccaAcabadoPedido(def.AcabadoPerE, def.SubacabadoPerE, def, R);
        break;
    case Datos::dptaMadera:
        ccaAcabadoPedido(def.AcabadoPerM, def.SubacabadoPerM, def, R);
        break;
    default:
        ccaAcabadoPedido(def.AcabadoPer, def.SubacabadoPer, def, R);
        break;
    }
}

// Takes the price row's finish; another one than asked empties the sub-finish.
void ccaAcabadoDeFila(const TFilaCoste& fila, TCosteArticulo& R)
{
    if (fila.Hay && fila.Acabado != R.Acabado) {
        R.Acabado = fila.Acabado;
        R.Subacabado.clear();
    }
}

// Step 3: the supplier's two discounts, 0 when the supplier is blank or unknown.
void ccaDescuentos(TCalcCosteArticulo_Cache* cache, TCosteArticulo& R)
{
    TFilaCoste leida;
    const TFilaCoste& p = ccaMaestro(cache, tcProveedo, R.Proveedor, kAnchoProveedor, leida);
    R.Dto1 = p.Dto1;
    R.Dto2 = p.Dto2;
}

QString ccaTextoLista(const char* clase, const QString& codigo, const QString& acabado)
{
    QString s = QString::fromUtf8(clase) + QLatin1Char(' ') + codigo;
    if (!acabado.isEmpty())
        s += QLatin1Char(' ') + acabado;
    return s;
}

// A missing price is no report when the conditions agree a price of 0.
bool ccaSinPrecio(TCalcCosteArticulo_Cache* cache, double coste, const TDatos_CondicionesProveedores* Condiciones,
                  Datos::TDatosArticulo_TipoBasico tipo, const QString& codigo, const QString& serie,
                  const TCosteArticulo& R)
{
    return coste == 0 && !ccaTieneCoste0(cache, Condiciones, tipo, R.Proveedor, codigo, serie, R.Acabado);
}

void ccaAnyade(General::TStringArray& lista, bool si, const QString& texto)
{
    if (si)
        General::StrArray_AddIfNew(lista, texto);
}

// The reports of an article found: its text, made only when a list takes it.
struct TInformes {
    bool Ceros = false, Alterados = false, SinStock = false, Desaparecidos = false;
};

void ccaInforma(TListasCoste& Listas, const TInformes& i, const char* clase, const QString& codigo,
                const QString& acabado)
{
    if (!(i.Ceros || i.Alterados || i.SinStock || i.Desaparecidos))
        return;
    const QString texto = ccaTextoLista(clase, codigo, acabado);
    ccaAnyade(Listas.Ceros, i.Ceros, texto);
    ccaAnyade(Listas.Alterados, i.Alterados, texto);
    ccaAnyade(Listas.SinStock, i.SinStock, texto);
    ccaAnyade(Listas.Desaparecidos, i.Desaparecidos, texto);
}

// An article not in its master: no price and gone.
void ccaDesaparecido(TListasCoste& Listas, const QString& texto)
{
    General::StrArray_AddIfNew(Listas.Ceros, texto);
    General::StrArray_AddIfNew(Listas.Desaparecidos, texto);
}

// The article's master row: its supplier and regrouping go to R; one not
// found is reported gone (false).
bool ccaArticulo(TCalcCosteArticulo_Cache* cache, TTablaCoste tabla, const char* clase, const QString& codigo,
                 TCosteArticulo& R, TListasCoste& Listas, TFilaCoste& fila)
{
    TFilaCoste leida;
    fila = ccaMaestro(cache, tabla, codigo, kAnchoArticulo, leida);
    if (!fila.Hay) {
        ccaDesaparecido(Listas, ccaTextoLista(clase, codigo, R.Acabado));
        return false;
    }
    R.Proveedor = fila.Proveedor;
    R.Reagrupa = fila.Reagrupa;
    return true;
}

// Width and height rounded up to their multiples, the area to its minimum.
void ccaMedidasM2(double Ancho, double Alto, double MulX, double MulY, double Minimo, TMedidasCoste& M)
{
    M.MH = Global::RedondeaAMultiplo(Ancho, MulX);
    M.MV = Global::RedondeaAMultiplo(Alto, MulY);
    M.M2 = Global::MaximoM2(M.MH * M.MV, Minimo);
}

double ccaMedidaNoNula(double v) { return General::Float_IsNotZero(v) ? v : 1.0; }

// The reached step of a table sets the percentage or the amount.
void ccaTramo(const TDatos_Vidrio_CosteTramo_Etos& tabla, double medida, double& P, double& V)
{
    P = V = 0;
    if (const TDatos_Vidrio_CosteTramo_Eto* e = Datos_Vidrio_Tramos::Aplicable(tabla, medida))
        (e->EsPorcentaje ? P : V) = e->Valor;
}

} // namespace

// ---- Cache of one calculation ----

TCalcCosteArticulo_Cache::TCalcCosteArticulo_Cache() : F(std::make_unique<TContenido>()) {}
TCalcCosteArticulo_Cache::~TCalcCosteArticulo_Cache() = default;

void TCalcCosteArticulo_Cache::Clear()
{
    const int lecturas = F->Lecturas;
    F = std::make_unique<TContenido>(); // and a new span: what follows is read again
    F->Lecturas = lecturas;
}

int TCalcCosteArticulo_Cache::LecturasVidrio() const { return F->Lecturas; }

namespace {

const TDatos_VidrioVid* ccaVidrio(TCalcCosteArticulo_Cache& cache, const QString& codigo)
{
    auto& c = cache.Contenido();
    const int generacion = Datos_Vidrio_Filas::Generacion();
    if (generacion != c.Generacion) {
        c.Vidrios.clear();
        c.Generacion = generacion;
    }
    auto it = c.Vidrios.find(codigo);
    if (it == c.Vidrios.end()) {
        it = c.Vidrios.emplace(codigo, ccaLeeVidrio(codigo)).first;
        ++c.Lecturas;
    }
    return it->second.get();
}

} // namespace

// ---- The seven routines ----

namespace {

void ccaUne(TListasCoste& destino, const TListasCoste& origen)
{
    for (const QString& t : origen.Ceros)
        General::StrArray_AddIfNew(destino.Ceros, t);
    for (const QString& t : origen.Alterados)
        General::StrArray_AddIfNew(destino.Alterados, t);
    for (const QString& t : origen.SinStock)
        General::StrArray_AddIfNew(destino.SinStock, t);
    for (const QString& t : origen.Desaparecidos)
        General::StrArray_AddIfNew(destino.Desaparecidos, t);
}

using TContenido = TCalcCosteArticulo_Cache::TContenido;

// Runs Calcula once per code, finish asked and conditions in a calculation;
// every call gets its result and adds its reports to the caller's lists.
template <class FCalcula>
void ccaResultado(TContenido::TResultados& memo, const QString& codigo, TContenido::TPedido pedido,
                  TCosteArticulo& R, Datos::TDatosAccesorio_Unidad& Unidad, TListasCoste& Listas, FCalcula Calcula)
{
    const TContenido::TResultado* r = memo.Busca(codigo, pedido);
    if (!r) {
        TContenido::TResultado nuevo;
        Calcula(nuevo.R, nuevo.Unidad, nuevo.Listas);
        r = &memo.Pon(codigo, std::move(pedido), std::move(nuevo));
    }
    R = r->R;
    Unidad = r->Unidad;
    ccaUne(Listas, r->Listas);
}

void ccaCostePerfil(const QString& Codigo, Datos::TDatosPerfil_TipoAcabado TipoAcabado,
                    const TEstructuraAcabadosDef& AcabadosDef, const TDatos_CondicionesProveedores* Condiciones,
                    TCosteArticulo& R, TListasCoste& Listas, TCalcCosteArticulo_Cache* Cache)
{
    R = {};
    ccaAcabadoPedidoPerfil(TipoAcabado, AcabadosDef, R);
    const QString codigo = ccaRecorta(Codigo);
    using Datos_Perfil::DatosPerfilesAcabados;
    using Datos_Perfil::DatosPerfilesBasicos;
    const TDatos_Perfil_Basicos_Item* b =
        DatosPerfilesBasicos && !codigo.isEmpty() ? DatosPerfilesBasicos->Items(DatosPerfilesBasicos->IndexOfItem(codigo))
                                                  : nullptr;
    if (!b) {
        ccaDesaparecido(Listas, ccaTextoLista("Perfil", codigo, R.Acabado));
        return;
    }
    R.Reagrupa = b->Reagrupamiento;
    R.Proveedor = b->Proveedor;

    bool alterado = false;
    if (DatosPerfilesAcabados) {
        int i = R.Acabado.isEmpty() ? -1 : DatosPerfilesAcabados->ItemIndex(codigo, R.Acabado);
        if (i < 0)
            i = DatosPerfilesAcabados->ItemIndexFirst(codigo);
        if (const TDatos_Perfil_Acabados_Item* a = DatosPerfilesAcabados->Items(i)) {
            R.Coste = a->Coste;
            if (a->Acabado != R.Acabado) {
                R.Acabado = a->Acabado;
                R.Subacabado.clear();
                alterado = DatosPerfilesAcabados->ItemsCountOf(codigo) > 1;
            }
        }
    }
    ccaDescuentos(Cache, R);
    ccaCorrige(Cache, Condiciones, Datos::datbPerfil, b->Serie, R, codigo, R.Acabado, R.Coste);

    ccaInforma(Listas,
               {ccaSinPrecio(Cache, R.Coste, Condiciones, Datos::datbPerfil, codigo, b->Serie, R), alterado,
                b->Estado == Datos::daeSinStock, b->Estado == Datos::daeDesaparecido || !b->Ok},
               "Perfil", codigo, R.Acabado);
}

void ccaCosteAccesorio(const QString& Codigo, const TEstructuraAcabadosDef& AcabadosDef,
                       const TDatos_CondicionesProveedores* Condiciones, TCosteArticulo& R,
                       Datos::TDatosAccesorio_Unidad& Unidad, TListasCoste& Listas, TCalcCosteArticulo_Cache* Cache)
{
    R = {};
    Unidad = Datos::dauMetros;
    ccaAcabadoPedido(AcabadosDef.AcabadoAcc, AcabadosDef.SubacabadoAcc, AcabadosDef, R);
    const QString codigo = ccaRecorta(Codigo);
    TFilaCoste a;
    if (!ccaArticulo(Cache, tcAccesori, "Accesorio", codigo, R, Listas, a))
        return;
    Unidad = Datos::DatosAccesorio_Unidad_DeInteger(a.Unidad);
    const Datos::TDatosArticulo_Estado estado = Datos::DatosArticulo_Estado_DeInteger(a.Estado);

    const TFilaCoste p = ccaPrecio(Cache, tcAccesor2, codigo, R.Acabado);
    ccaAcabadoDeFila(p, R);
    R.Coste = p.Coste;
    if (p.HayDto)
        ccaDescuentos(Cache, R);
    ccaCorrige(Cache, Condiciones, Datos::datbAccesorio, QString(), R, codigo, R.Acabado, R.Coste);

    ccaInforma(Listas,
               {ccaSinPrecio(Cache, R.Coste, Condiciones, Datos::datbAccesorio, codigo, QString(), R), p.Alterado,
                estado == Datos::daeSinStock, estado == Datos::daeDesaparecido},
               "Accesorio", codigo, R.Acabado);
}

} // namespace

void CalcCostePerfil(const QString& Codigo, Datos::TDatosPerfil_TipoAcabado TipoAcabado,
                     const TEstructuraAcabadosDef& AcabadosDef, const TDatos_CondicionesProveedores* Condiciones,
                     TCosteArticulo& R, TListasCoste& Listas, TCalcCosteArticulo_Cache* Cache)
{
    if (!Cache) {
        ccaCostePerfil(Codigo, TipoAcabado, AcabadosDef, Condiciones, R, Listas, Cache);
        return;
    }
    TCosteArticulo pedido;
    ccaAcabadoPedidoPerfil(TipoAcabado, AcabadosDef, pedido);
    Datos::TDatosAccesorio_Unidad sinUnidad = Datos::dauUnknow;
    ccaResultado(Cache->Contenido().Perfiles, ccaRecorta(Codigo),
                 {Condiciones, std::move(pedido.Acabado), std::move(pedido.Subacabado)}, R, sinUnidad, Listas,
                 [&](TCosteArticulo& r, Datos::TDatosAccesorio_Unidad&, TListasCoste& l) {
                     ccaCostePerfil(Codigo, TipoAcabado, AcabadosDef, Condiciones, r, l, Cache);
                 });
}

void CalcCosteAccesorio(const QString& Codigo, const TEstructuraAcabadosDef& AcabadosDef,
                        const TDatos_CondicionesProveedores* Condiciones, TCosteArticulo& R,
                        Datos::TDatosAccesorio_Unidad& Unidad, TListasCoste& Listas, TCalcCosteArticulo_Cache* Cache)
{
    if (!Cache) {
        ccaCosteAccesorio(Codigo, AcabadosDef, Condiciones, R, Unidad, Listas, Cache);
        return;
    }
    TCosteArticulo pedido;
    ccaAcabadoPedido(AcabadosDef.AcabadoAcc, AcabadosDef.SubacabadoAcc, AcabadosDef, pedido);
    ccaResultado(Cache->Contenido().Accesorios, ccaRecorta(Codigo),
                 {Condiciones, std::move(pedido.Acabado), std::move(pedido.Subacabado)}, R, Unidad, Listas,
                 [&](TCosteArticulo& r, Datos::TDatosAccesorio_Unidad& u, TListasCoste& l) {
                     ccaCosteAccesorio(Codigo, AcabadosDef, Condiciones, r, u, l, Cache);
                 });
}

void CalcCosteVidrio(const QString& Codigo, Datos::TDatosEstructura_VidrioCantos Cantos, bool Intercalario,
                     double Ancho, double Alto, const TDatos_CondicionesProveedores* Condiciones, TCosteVidrio& R,
                     TListasCoste& Listas, TCalcCosteArticulo_Cache* Cache)
{
    R = {};
    const QString codigo = ccaRecorta(Codigo);
    std::shared_ptr<const TDatos_VidrioVid> leido;
    const TDatos_VidrioVid* v = nullptr;
    if (Cache) {
        v = ccaVidrio(*Cache, codigo);
    } else {
        leido = ccaLeeVidrio(codigo);
        v = leido.get();
    }
    if (!v) {
        General::StrArray_AddIfNew(Listas.Desaparecidos, ccaTextoLista("Vidrio", codigo, QString()));
        return;
    }

    ccaMedidasM2(Ancho, Alto, v->Coste_M2_MultiplosHor(), v->Coste_M2_MultiplosVer(), v->Coste_M2_Minimo(), R.Medidas);
    R.Kg = v->Peso();
    R.CosteRE = v->Coste_RecargoEnergetico();
    R.CosteM2 = v->Coste_M2();
    R.Reagrupa = v->Reagrupamiento();
    R.Proveedor = v->Proveedor();

    ccaTramo(v->Tramos(vtr_M2_M2), R.Medidas.M2, R.R1P, R.R1V);
    double pAncho, vAncho, pAlto, vAlto;
    ccaTramo(v->Tramos(vtr_M2_M), Ancho, pAncho, vAncho);
    ccaTramo(v->Tramos(vtr_M2_M), Alto, pAlto, vAlto);
    R.R2P = pAncho + pAlto;
    R.R2V = vAncho + vAlto;
    const double perimetro = 2 * Ancho + 2 * Alto;
    if (Cantos == Datos::devcPulidos) {
        R.MC = v->Coste_M_Pulido();
        ccaTramo(v->Tramos(vtr_M_Pulido), perimetro, R.MC_RP, R.MC_RV);
    } else if (Cantos == Datos::devcBiselados) {
        R.MC = v->Coste_M_Biselado();
        ccaTramo(v->Tramos(vtr_M_Biselado), perimetro, R.MC_RP, R.MC_RV);
    }
    if (Intercalario) {
        R.MI = v->Coste_M_Intercalario();
        ccaTramo(v->Tramos(vtr_M_Intercalario), perimetro, R.MI_RP, R.MI_RV);
    }

    TCosteArticulo c;
    c.Proveedor = R.Proveedor;
    ccaDescuentos(Cache, c);
    const bool fijo = ccaCorrige(Cache, Condiciones, Datos::datbVidrio, QString(), c, codigo, QString(), R.CosteM2);
    R.Dto1 = c.Dto1;
    R.Dto2 = c.Dto2;
    // A fixed price agreed for the glass replaces every surcharge.
    if (fijo) {
        R.CosteRE = R.R1P = R.R1V = R.R2P = R.R2V = 0;
        R.MC = R.MC_RP = R.MC_RV = R.MI = R.MI_RP = R.MI_RV = 0;
    }
    // The report's text made only when the list takes it.
    TInformes informes;
    informes.Ceros =
        R.CosteRE == 0 && ccaSinPrecio(Cache, R.CosteM2, Condiciones, Datos::datbVidrio, codigo, QString(), c);
    ccaInforma(Listas, informes, "Vidrio", codigo, QString());
}

void CalcCostePanel(const QString& Codigo, const TEstructuraAcabadosDef& AcabadosDef,
                    const TDatos_CondicionesProveedores* Condiciones, double Ancho, double Alto, TMedidasCoste& M,
                    TCosteArticulo& R, TListasCoste& Listas, TCalcCosteArticulo_Cache* Cache)
{
    R = {};
    M = {};
    ccaAcabadoPedido(AcabadosDef.AcabadoPan, AcabadosDef.SubacabadoPan, AcabadosDef, R);
    const QString codigo = ccaRecorta(Codigo);
    TFilaCoste a;
    if (!ccaArticulo(Cache, tcPaneles, "Panel", codigo, R, Listas, a))
        return;
    M = {Ancho, Alto, Ancho * Alto};

    const TFilaCoste p = ccaPrecio(Cache, tcPaneles2, codigo, R.Acabado);
    if (p.Hay) {
        ccaAcabadoDeFila(p, R);
        ccaMedidasM2(Ancho, Alto, p.MulX, p.MulY, p.Minimo, M);
        R.Coste = p.Coste;
    }
    ccaDescuentos(Cache, R);
    ccaCorrige(Cache, Condiciones, Datos::datbPanel, QString(), R, codigo, R.Acabado, R.Coste);

    ccaInforma(Listas,
               {ccaSinPrecio(Cache, R.Coste, Condiciones, Datos::datbPanel, codigo, QString(), R), p.Alterado},
               "Panel", codigo, R.Acabado);
}

void CalcCosteCajon(const QString& Codigo, const TDatos_CondicionesProveedores* Condiciones, double Ancho,
                    double Alto, TMedidasCoste& M, TCosteArticulo& R, TListasCoste& Listas,
                    TCalcCosteArticulo_Cache* Cache)
{
    R = {};
    M = {};
    const QString codigo = ccaRecorta(Codigo);
    TFilaCoste a;
    if (!ccaArticulo(Cache, tcCajones, "Cajón", codigo, R, Listas, a))
        return;
    ccaMedidasM2(Ancho, Alto, a.MulX, a.MulY, a.Minimo, M);
    R.Coste = a.Coste;
    ccaDescuentos(Cache, R);
    ccaCorrige(Cache, Condiciones, Datos::datbCajon, QString(), R, codigo, QString(), R.Coste);
    ccaAnyade(Listas.Ceros, ccaSinPrecio(Cache, R.Coste, Condiciones, Datos::datbCajon, codigo, QString(), R),
              ccaTextoLista("Cajón", codigo, QString()));
}

void CalcCosteBarrotillo(const QString& Codigo, const TEstructuraAcabadosDef& AcabadosDef, double Metros,
                         double& Medida, double& CosteCruz, TCosteArticulo& R, TListasCoste& Listas,
                         TCalcCosteArticulo_Cache* Cache)
{
    R = {};
    Medida = CosteCruz = 0;
    ccaAcabadoPedido(AcabadosDef.AcabadoBar, AcabadosDef.SubacabadoBar, AcabadosDef, R);
    const QString codigo = ccaRecorta(Codigo);
    TFilaCoste a;
    if (!ccaArticulo(Cache, tcBarrotil, "Barrotillo", codigo, R, Listas, a))
        return;
    Medida = Metros;

    const TFilaCoste p = ccaPrecio(Cache, tcBarroti2, codigo, R.Acabado);
    if (p.Hay) {
        ccaAcabadoDeFila(p, R);
        R.Coste = p.Coste;
        CosteCruz = p.CosteCruz;
        Medida = Global::MaximoMl(Global::RedondeaAMultiplo(Metros, p.MulX), p.Minimo);
    }
    ccaDescuentos(Cache, R);

    ccaInforma(Listas, {R.Coste == 0, p.Alterado}, "Barrotillo", codigo, R.Acabado);
}

void CalcCosteMaterialLibre(const QString& Codigo, const TEstructuraAcabadosDef& AcabadosDef, double Medida1,
                            double Medida2, double& M1, double& M2, double& Medida,
                            Datos::TDatosAccesorio_Unidad& Unidad, TCosteArticulo& R, TListasCoste& Listas,
                            TCalcCosteArticulo_Cache* Cache)
{
    R = {};
    M1 = M2 = Medida = 0;
    ccaAcabadoPedido(AcabadosDef.AcabadoLib, AcabadosDef.SubacabadoLib, AcabadosDef, R);
    const QString codigo = ccaRecorta(Codigo);
    TFilaCoste a;
    if (!ccaArticulo(Cache, tcMateLibr, "Material libre", codigo, R, Listas, a))
        return;
    Unidad = Datos::DatosAccesorio_Unidad_DeInteger(a.Unidad);
    M1 = Medida = Medida1;
    switch (Unidad) {
    case Datos::dauMetros:
        M1 = Global::RedondeaAMultiplo(ccaMedidaNoNula(Medida1), a.MulX);
        Medida = Global::MaximoMl(M1, a.Minimo);
        break;
    case Datos::dauUnidades:
        M1 = Medida = ccaMedidaNoNula(Medida1);
        break;
    case Datos::dauMetrosCuadrados:
        M1 = Global::RedondeaAMultiplo(ccaMedidaNoNula(Medida1), a.MulX);
        M2 = Global::RedondeaAMultiplo(ccaMedidaNoNula(Medida2), a.MulY);
        Medida = Global::MaximoM2(M1 * M2, a.Minimo);
        break;
    default:
        break;
    }

    const TFilaCoste p = ccaPrecio(Cache, tcMateLib2, codigo, R.Acabado);
    ccaAcabadoDeFila(p, R);
    R.Coste = p.Coste;
    if (p.HayDto)
        ccaDescuentos(Cache, R);

    ccaInforma(Listas, {R.Coste == 0, p.Alterado}, "Material libre", codigo, R.Acabado);
}

} // namespace talvex::Datos_Estructura_CalcCosteArticulo
