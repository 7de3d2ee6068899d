/*
 * Finds records by code in the tables of Data and gives back names, single fields, existence, free
 * codes and bar measures. Searches for a given code go through BuscaCodigo, which leaves the table
 * on the record found, and the field is read from that position straight afterwards. Plain lookups
 * move the AUX twins, while the choosers move the main tables, because the form that opens and the
 * code here share the current record. The forms are reached through functions registered
 * beforehand; without one, nothing is opened and the answer is false. While a TCacheConsultas
 * lives, article names and some accessory fields are remembered instead of being read again.
 */
#include "store/Global_Lookups.h"

#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/tablas/GeneralTable_Saved.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "foundation/enums/Enums_Routines.h"
#include "platform/base/Cp1252.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Direcciones.h"

#include <QHash>
#include <QVariant>

#include <array>
#include <cmath>

namespace talvex::Global {

// Last source that Perfil_MedidasBarra turns to. Its values are rounded to whole numbers there; a
// trim or saw width of -1 counts as not given, and three zeros as no configuration at all.
TMedidasBarra MedidasBarraConfiguracion;

namespace {

// The memory of the live TCacheConsultas (null without one).
QHash<QString, QVariant>* gConsultasCache = nullptr;

// The value of lee() for clave, from the memory when there is one.
template <class T, class F> T consultaEnCache(QChar Tipo, const QString& Codigo, F&& lee)
{
    if (!gConsultasCache)
        return lee();
    // The first character keeps the kinds of query apart: capitals E, U and M for accessory
    // fields, small letters for article names. One letter must always go with one type T, since
    // the stored value is read back as T. The code is used as it comes, so "AL" and "AL " take two
    // entries with the same answer.
    const QString clave = Tipo + Codigo;
    const auto it = gConsultasCache->constFind(clave);
    if (it != gConsultasCache->constEnd())
        return it->template value<T>();
    // A code that is not found is remembered too, as the 0, false or empty text that lee() gives,
    // so repeated misses cost one search.
    T v = lee();
    gConsultasCache->insert(clave, QVariant::fromValue(v));
    return v;
}

const QString kCod = QStringLiteral("COD");
const QString kNombre = QStringLiteral("NOMBRE");
const QString kCodigo = QStringLiteral("CODIGO");

// The array is built on the first call, so a form may be registered from another unit's static
// initialisation whatever the order in which units start.
std::array<TAbrirFichero, fm_Cuantos>& abridores()
{
    static std::array<TAbrirFichero, fm_Cuantos> a;
    return a;
}

TSeleccionaOpciones& seleccionaOpciones()
{
    static TSeleccionaOpciones s;
    return s;
}

} // namespace

// Places the table on the record of the code and tells whether it was found. A null or closed
// table and a blank code count as not found, so callers can pass the result of twin() without
// testing it. After true the record stays current only until the next search in the same table, so
// its fields must be read before that.
bool BuscaCodigo(db::TApolloTable* Tabla, int Ancho, const QString& Codigo)
{
    // The keys are 8-bit: a character outside Windows-1252 would be sought as
    // "?" and find another code; no stored code holds it.
    if (!Tabla || !Tabla->Active() || General::Str_IsBlank(Codigo) || !Cp1252::canEncode(Codigo))
        return false;
    return GeneralApollo::Apollo_Busca(Tabla, kCod, ClaveCodigo(Codigo, Ancho));
}

namespace {

// The table must not be null: callers come here after a successful search, which already rules
// that out. A field the table lacks gives an empty text, and the blanks at the end of the value
// are cut.
QString texto(db::TApolloTable* tabla, const QString& campo)
{
    const db::TField* f = tabla->FindField(campo);
    return f ? General::Str_TrimRight(f->AsString()) : QString();
}

int entero(db::TApolloTable* tabla, const QString& campo)
{
    const db::TField* f = tabla->FindField(campo);
    return f ? f->AsInteger() : 0;
}

double real(db::TApolloTable* tabla, const QString& campo)
{
    const db::TField* f = tabla->FindField(campo);
    return f ? f->AsFloat() : 0;
}

// Nombre of the padded code in the twin.
void nombre(db::TApolloTable* twin, int ancho, const QString& codigo, QString& resultado, const QString& campo = kNombre)
{
    // Emptied first, so a miss never leaves the previous name behind. For the same reason codigo
    // and resultado must be different strings: a shared one would be blank by the time it is
    // sought.
    resultado.clear();
    if (BuscaCodigo(twin, ancho, codigo))
        resultado = texto(twin, campo);
}

// Existence checks refuse a blank code or one longer than the width at once.
bool existe(db::TApolloTable* twin, int ancho, const QString& codigo)
{
    // The length is measured after trimming, so blanks around a code do not count: with width 4, "
    // ABCD " passes and "ABCDE" is refused without a search.
    const QString c = General::Str_Trim(codigo);
    if (c.isEmpty() || c.size() > ancho)
        return false;
    return BuscaCodigo(twin, ancho, c);
}

// Takes a pointer to member so that the table is only reached once Data is known to exist. Before
// that the result is null, which BuscaCodigo answers as not found.
db::TApolloTable* twin(db::TApolloTable TData::*miembro)
{
    return Data ? &(Data->*miembro) : nullptr;
}

GeneralApollo::TApolloTable2* principal(GeneralApollo::TApolloTable2 TData::*miembro)
{
    return Data ? &(Data->*miembro) : nullptr;
}

// Lets the user choose a record and puts its code in textoEdit. The text changes only when the
// result is true; a refusal, a closed table or an error leaves what was typed.
bool selecciona(QString* textoEdit, GeneralApollo::TApolloTable2 TData::*miembro, int ancho, TFicheroMaestro fichero)
{
    if (!textoEdit)
        return false;
    GeneralApollo::TApolloTable2* tabla = principal(miembro);
    const TAbrirFichero& abrir = AbrirFichero(fichero);
    if (!tabla || !tabla->Active())
        return false;
    try {
        // Codes are kept in capitals (the masters' code boxes type them so): a
        // code typed in small letters is the stored one, taken as it is kept.
        const QString tecleado = General::Str_Trim(*textoEdit);
        // This shortcut needs no form and is tried before abrir is tested. It applies only when
        // the capitals differ from what was typed: "al" is taken as "AL" at once if that code
        // exists, while "AL" itself goes on to the form.
        if (const QString mayusculas = General::Str_Upper(tecleado);
            mayusculas != tecleado && BuscaCodigo(tabla, ancho, mayusculas) &&
            GeneralTable::Tabla_EnRegistroValido(tabla)) {
            *textoEdit = texto(tabla, kCodigo);
            return true;
        }
        if (!abrir)
            return false;
        // The result is not needed: the search is there to put the table on the typed code before
        // the form opens.
        GeneralApollo::Apollo_Busca(tabla, kCod, ClaveCodigo(*textoEdit, ancho));
        // The form answers through the table, not through a value: the record it leaves current is
        // the choice. Hence the second test, as an accepted form may still leave no valid record
        // to read.
        if (abrir(General::tem_SelectOne) && GeneralTable::Tabla_EnRegistroValido(tabla)) {
            *textoEdit = texto(tabla, kCodigo);
            return true;
        }
    } catch (const talvex::Exception&) {
        // Why the form could not open is told (a silent abort stays silent).
        Guard::reportCurrentException();
    }
    return false;
}

// Gives a free nine-digit code, or false with an empty text when there is none. It first looks
// just above the highest number and only then for a gap lower down. The table is left on the code
// index and on another record, so call it with a twin whose position nobody relies on.
bool codigoSiguiente(db::TApolloTable* tabla, QString& codigo)
{
    codigo.clear();
    if (!tabla || !tabla->Active())
        return false;
    constexpr long long kMaximo = 999999999;
    tabla->SetIndexName(kCod);
    // The highest numeric code, read from the end of the code order: the key
    // collation puts the blank before the digits and the digits in their
    // order, so the first nine-digit code met is the highest of them, and no
    // shorter numeric code further back can exceed it.  Codes that are not
    // numbers (letters sort after the digits) are passed over.
    long long mayor = 0;
    tabla->Last();
    // An empty table is at both ends at once and skips the loop. MoveBy gives the records really
    // moved, so anything but -1 means the start was reached. The step is in the loop header so
    // that continue also moves back.
    for (bool hay = !(tabla->Bof() && tabla->Eof()); hay; hay = tabla->MoveBy(-1) == -1) {
        const QString c = General::Str_Trim(texto(tabla, kCodigo));
        bool ok = !c.isEmpty() && c.size() <= 9;
        for (const QChar ch : c)
            ok = ok && ch >= u'0' && ch <= u'9';
        if (!ok)
            continue;
        mayor = std::max(mayor, c.toLongLong());
        if (c.size() == 9)
            break;
    }
    // Each candidate is sought before it is given out: with 000000123 as the highest, 000000124 is
    // tried first, and without numeric codes 000000001. After 1000 taken candidates, or past nine
    // digits, the walk for a gap takes over.
    for (long long n = mayor + 1; n <= kMaximo && n <= mayor + 1000; ++n) {
        const QString candidato = General::Int_ToStrZeros(n, 9);
        if (!GeneralApollo::Apollo_Busca(tabla, kCod, candidato)) {
            codigo = candidato;
            return true;
        }
    }
    // Nothing above the highest code (999999999 is taken): the lowest free
    // nine-digit code, walking the nine-digit codes in key order (their
    // order is their numeric order).
    long long libre = 1;
    // With 000000001, 000000002 and 000000004 stored, libre goes 1, 2, 3; then 4 is greater than
    // 3, nothing later in the order can be 3, and 000000003 is the answer. Shorter codes are
    // passed over, since "3" is a different key.
    for (tabla->First(); !tabla->Eof() && libre <= kMaximo; tabla->Next()) {
        const QString c = General::Str_Trim(texto(tabla, kCodigo));
        bool ok = c.size() == 9;
        for (const QChar ch : c)
            ok = ok && ch >= u'0' && ch <= u'9';
        if (!ok)
            continue;
        const long long n = c.toLongLong();
        if (n > libre)
            break;
        if (n == libre)
            ++libre;
    }
    if (libre > kMaximo)
        return false;
    codigo = General::Int_ToStrZeros(libre, 9);
    return true;
}

// A value -1 stands for a measure not yet found; a source that defines none of
// the three (all 0) is passed over. The profile's trim and saw width count even
// when 0; a series' count only when set (not 0), so that a series that gives
// only the bar length leaves the rest to the configuration; the configuration's
// count unless -1.
enum class Fuente { Perfil, Serie, Configuracion };

// Merges one source into the three measures, so the order of calls sets the priority. The bar
// length is taken only when positive and still -1, which protects a length given by the caller.
// For a profile with 6000, 0 and 4 the zero trim counts and nothing is left to find; for a series
// with the same figures the trim stays -1.
void aplica(int& barra, int& descabezado, int& corte, double b, double d, double c, Fuente fuente)
{
    if (b == 0 && d == 0 && c == 0)
        return;
    if (b > 0 && barra == -1)
        barra = int(std::lround(b));
    auto toma = [&](int& medida, double valor) {
        const bool vale = fuente == Fuente::Perfil          ? true
                          : fuente == Fuente::Serie         ? medida == -1 && valor != 0 && valor != -1
                                                            : medida == -1 && valor != -1;
        if (vale)
            medida = int(std::lround(valor));
    };
    toma(descabezado, d);
    toma(corte, c);
}

} // namespace

TCacheConsultas::TCacheConsultas()
{
    // Only the first live object creates the memory and becomes its owner; those made inside its
    // lifetime share it, and their end does not touch it. The owner must therefore be the last to
    // go. Nothing refreshes an entry, so a change made to a table meanwhile is not seen until the
    // owner ends.
    if (!gConsultasCache) {
        gConsultasCache = new QHash<QString, QVariant>();
        FPropia = true;
    }
}

TCacheConsultas::~TCacheConsultas()
{
    if (FPropia) {
        delete gConsultasCache;
        gConsultasCache = nullptr;
    }
}

// The key every search by code uses: trimmed at both ends, then filled with blanks, so " AL " with
// width 4 becomes "AL  ". A code has to be sought with the width its table uses.
QString ClaveCodigo(const QString& Codigo, int Ancho)
{
    return General::Str_PadRight(General::Str_Trim(Codigo), Ancho);
}

// Gives the message to show, or an empty text when the code can be accepted. A blank code is not
// refused here.
QString CodigoTecleado_Rechazo(const QString& Codigo)
{
    if (Codigo.isEmpty() || General::Str_IsBlank(Codigo))
        return {};
    // Searches trim the code before building the key, so one stored with a blank in front could
    // not be found again.
    if (Codigo.front().isSpace())
        return QStringLiteral("El código no puede empezar con un espacio en blanco");
    if (const qsizetype i = talvex::Cp1252::firstUnencodable(Codigo); i >= 0) {
        // A character outside the basic plane takes two QChars; both are copied so that the
        // message shows it whole.
        const qsizetype n = Codigo[i].isHighSurrogate() && i + 1 < Codigo.size() ? 2 : 1;
        return QStringLiteral("El código no admite el carácter \"%1\"").arg(Codigo.mid(i, n));
    }
    return {};
}

QString CodigoGuardado(const std::function<bool(const QString&)>& Existe, const QString& Codigo)
{
    const QString tecleado = General::Str_Trim(Codigo);
    const QString mayusculas = General::Str_Upper(tecleado);
    // The order matters: an empty Existe would throw if called, and the code as typed wins when it
    // exists. So "al" becomes "AL" only if "al" is not stored and "AL" is; otherwise the text goes
    // back untouched, blanks included.
    if (!Existe || tecleado.isEmpty() || mayusculas == tecleado || Existe(tecleado) || !Existe(mayusculas))
        return Codigo;
    return mayusculas;
}

// ---- Names ----

void Usuarios_Nombre(const QString& C, QString& N) { nombre(twin(&TData::UsuariosAUX), 8, C, N); }
void Paises_Nombre(const QString& C, QString& N) { nombre(twin(&TData::PaisesAUX), 3, C, N); }
void Ivas_Nombre(const QString& C, QString& N) { nombre(twin(&TData::IvasAUX), 4, C, N); }
void Formaspa_Nombre(const QString& C, QString& N) { nombre(twin(&TData::FormaspaAUX), 4, C, N); }
void Reagrupa_Nombre(const QString& C, QString& N) { nombre(twin(&TData::ReagrupaAUX), 4, C, N); }
void Operario_Nombre(const QString& C, QString& N) { nombre(twin(&TData::OperarioAUX), 4, C, N); }
void Proveedo_Nombre(const QString& C, QString& N) { nombre(twin(&TData::ProveedoAUX), 9, C, N); }
void Clientes_Nombre(const QString& C, QString& N) { nombre(twin(&TData::ClientesAUX), 9, C, N); }
void Cajones_Nombre(const QString& C, QString& N) { nombre(twin(&TData::CajonesAUX), 13, C, N); }
void Paneles_Nombre(const QString& C, QString& N) { nombre(twin(&TData::PanelesAUX), 13, C, N); }
void Vidrios_Nombre(const QString& C, QString& N) { nombre(twin(&TData::VidriosAUX), 13, C, N); }
void Barrotil_Nombre(const QString& C, QString& N) { nombre(twin(&TData::BarrotilAUX), 13, C, N); }
void VidriosFam_Nombre(const QString& C, QString& N) { nombre(twin(&TData::VidriosFamAUX), 13, C, N); }
void Tabjunqu_Nombre(const QString& C, QString& N) { nombre(twin(&TData::TabjunquAUX), 13, C, N); }

// These names go through the table's own existence check, so a code that is too long gives an
// empty name instead of being sought. The check leaves the twin on the record, and the name is
// read from there.
#define TALVEX_NOMBRE_POR_EXISTE(Tabla)                                      \
    void Tabla##_Nombre(const QString& C, QString& N)                       \
    {                                                                        \
        N.clear();                                                           \
        if (Tabla##_Existe(C))                                               \
            N = texto(twin(&TData::Tabla##AUX), kNombre);                    \
    }
TALVEX_NOMBRE_POR_EXISTE(Acabados)
TALVEX_NOMBRE_POR_EXISTE(Series)
TALVEX_NOMBRE_POR_EXISTE(Subutili)
TALVEX_NOMBRE_POR_EXISTE(Accesori)
TALVEX_NOMBRE_POR_EXISTE(Lamas)
TALVEX_NOMBRE_POR_EXISTE(Frailero)
#undef TALVEX_NOMBRE_POR_EXISTE

// ---- Existence ----

bool Acabados_Existe(const QString& C) { return existe(twin(&TData::AcabadosAUX), 4, C); }
bool Series_Existe(const QString& C) { return existe(twin(&TData::SeriesAUX), 10, C); }
bool Subutili_Existe(const QString& C) { return existe(twin(&TData::SubutiliAUX), 4, C); }
bool Accesori_Existe(const QString& C) { return existe(twin(&TData::AccesoriAUX), 13, C); }
bool Accesori_ExisteCodigo(const QString& C) { return Accesori_Existe(C); }
// Cut to the key width before the check, so a longer text is sought by its first 13 characters,
// where the other tables refuse it. Frailero does the same.
bool Lamas_Existe(const QString& C) { return existe(twin(&TData::LamasAUX), 13, General::Str_Trim(C).left(13)); }
bool Frailero_Existe(const QString& C) { return existe(twin(&TData::FraileroAUX), 13, General::Str_Trim(C).left(13)); }
bool Vidrios_Existe(const QString& C) { return existe(twin(&TData::VidriosAUX), 13, C); }
bool Paneles_Existe(const QString& C) { return existe(twin(&TData::PanelesAUX), 13, C); }
bool Barrotil_Existe(const QString& C) { return existe(twin(&TData::BarrotilAUX), 13, C); }
bool Cajones_Existe(const QString& C) { return existe(twin(&TData::CajonesAUX), 13, C); }
bool Estructu_Existe(const QString& C) { return existe(twin(&TData::EstructuAUX), 15, C); }

// ---- Fields ----

Datos::TDatosPerfil_Material Series_Material(const QString& Codigo)
{
    // The field is read only after the check has placed the twin on the series; otherwise it would
    // belong to whatever record was current.
    return Series_Existe(Codigo) ? Datos::DatosPerfil_Material_DeInteger(entero(twin(&TData::SeriesAUX), QStringLiteral("MATERIAL")))
                                 : Datos::dpmUnknow;
}

void Series_Proveedor(const QString& Codigo, QString& Proveedor)
{
    Proveedor.clear();
    if (Series_Existe(Codigo))
        Proveedor = texto(twin(&TData::SeriesAUX), QStringLiteral("PROVEEDOR"));
}

Datos::TDatosArticulo_Estado Accesori_Estado(const QString& Codigo)
{
    // The plain integer is what is remembered, and it is turned into the enum on each call. An
    // accessory that is not found counts as state 0.
    return Datos::DatosArticulo_Estado_DeInteger(consultaEnCache<int>(u'E', Codigo, [&] {
        return Accesori_Existe(Codigo) ? entero(twin(&TData::AccesoriAUX), QStringLiteral("ESTADO")) : 0;
    }));
}

Datos::TDatosAccesorio_Unidad Accesori_Unidad(const QString& Codigo)
{
    return Datos::DatosAccesorio_Unidad_DeInteger(consultaEnCache<int>(u'U', Codigo, [&] {
        return Accesori_Existe(Codigo) ? entero(twin(&TData::AccesoriAUX), QStringLiteral("UNIDAD")) : 0;
    }));
}

bool Accesori_MicroVenti(const QString& Codigo)
{
    return consultaEnCache<bool>(u'M', Codigo, [&] {
        if (!Accesori_Existe(Codigo))
            return false;
        const db::TField* f = twin(&TData::AccesoriAUX)->FindField(QStringLiteral("MICROVENTI"));
        return f && f->AsBoolean();
    });
}

void Clientes_EmailAdmin(const QString& C, QString& E) { nombre(twin(&TData::ClientesAUX), 9, C, E, QStringLiteral("EMAILADMIN")); }
void Clientes_CifNif(const QString& C, QString& N) { nombre(twin(&TData::ClientesAUX), 9, C, N, QStringLiteral("CIFNIF")); }

void Clientes_Telefono(const QString& Codigo, QString& Telefono)
{
    // The raw number goes to a local text, so Telefono is written only by the formatter, also when
    // the customer is not found.
    QString t;
    nombre(twin(&TData::ClientesAUX), 9, Codigo, t, QStringLiteral("TFNO1"));
    FormateaTelefono(t, Telefono);
}

// ---- Choosers ----

void SetAbrirFichero(TFicheroMaestro Fichero, TAbrirFichero Abrir)
{
    // A number outside the list is ignored. Registering again replaces the earlier form, and an
    // empty function takes it away.
    if (Fichero >= 0 && Fichero < fm_Cuantos)
        abridores()[size_t(Fichero)] = std::move(Abrir);
}

// Never fails: an unknown number gives an empty function, so callers must test the result before
// calling it. It refers to the slot itself, so a later registration shows through.
const TAbrirFichero& AbrirFichero(TFicheroMaestro Fichero)
{
    static const TAbrirFichero kNinguno;
    return Fichero >= 0 && Fichero < fm_Cuantos ? abridores()[size_t(Fichero)] : kNinguno;
}

namespace {

TAbrirPerfilYSusUtilizaciones& abrirPerfilYSusUtilizaciones()
{
    static TAbrirPerfilYSusUtilizaciones a;
    return a;
}

TAbrirPerfilesDeUtilizacion& abrirPerfilesDeUtilizacion()
{
    static TAbrirPerfilesDeUtilizacion a;
    return a;
}

} // namespace

void SetAbrirPerfilYSusUtilizaciones(TAbrirPerfilYSusUtilizaciones Abrir)
{
    abrirPerfilYSusUtilizaciones() = std::move(Abrir);
}

bool AbrirPerfilYSusUtilizaciones(QString Perfil, Datos::TDatosPerfil_Utilizacion SoloUtilizacion,
                                  Datos::TDatosPerfil_Utilizacion_SiAperturas SoloSiAperturas,
                                  Datos::TDatosPerfil_Utilizacion_SiLados SoloSiLados,
                                  Datos::TDatosPerfil_Utilizacion& Utilizacion, QString& Subutilizacion)
{
    // The filters are copies: the outputs may be the caller's filter variables.
    Utilizacion = Datos::dpuUnknow;
    Subutilizacion.clear();
    const TAbrirPerfilYSusUtilizaciones& abrir = abrirPerfilYSusUtilizaciones();
    // Without a registered form the answer is false and the outputs stay unknown and empty, as set
    // above.
    return abrir && abrir(Perfil, SoloUtilizacion, SoloSiAperturas, SoloSiLados, Utilizacion, Subutilizacion);
}

void SetAbrirPerfilesDeUtilizacion(TAbrirPerfilesDeUtilizacion Abrir)
{
    abrirPerfilesDeUtilizacion() = std::move(Abrir);
}

// SoloSerie is a copy because Perfil and Subutilizacion are cleared before the form is called; a
// caller may pass the same variable for the filter and a result.
bool AbrirPerfilesDeUtilizacion(Datos::TDatosPerfil_Utilizacion SoloUtilizacion,
                                Datos::TDatosPerfil_Utilizacion_SiAperturas SoloSiAperturas,
                                Datos::TDatosPerfil_Utilizacion_SiLados SoloSiLados, QString SoloSerie,
                                QString& Perfil, QString& Subutilizacion)
{
    Perfil.clear();
    Subutilizacion.clear();
    const TAbrirPerfilesDeUtilizacion& abrir = abrirPerfilesDeUtilizacion();
    return abrir && abrir(SoloUtilizacion, SoloSiAperturas, SoloSiLados, SoloSerie, Perfil, Subutilizacion);
}

// Each line ties a main table to its key width and its form. The width has to agree with the one
// used for the same table in the lookups above, or the key would not match.
bool Usuarios_Selecciona(QString* T) { return selecciona(T, &TData::Usuarios, 8, fm_Usuarios); }
bool Ivas_Selecciona(QString* T) { return selecciona(T, &TData::Ivas, 4, fm_TiposIva); }
bool Formaspa_Selecciona(QString* T) { return selecciona(T, &TData::Formaspa, 4, fm_FormasPago); }
bool Acabados_Selecciona(QString* T) { return selecciona(T, &TData::Acabados, 4, fm_Acabados); }
bool Series_Selecciona(QString* T) { return selecciona(T, &TData::Series, 10, fm_Series); }
bool Reagrupa_Selecciona(QString* T) { return selecciona(T, &TData::Reagrupa, 4, fm_Reagrupamientos); }
bool Subutili_Selecciona(QString* T) { return selecciona(T, &TData::Subutili, 4, fm_Subutilizaciones); }
bool Operario_Selecciona(QString* T) { return selecciona(T, &TData::Operario, 4, fm_Operarios); }
bool Concepto_Selecciona(QString* T) { return selecciona(T, &TData::Concepto, 4, fm_Conceptos); }
bool Proveedo_Selecciona(QString* T) { return selecciona(T, &TData::Proveedo, 9, fm_Proveedores); }
bool Clientes_Selecciona(QString* T) { return selecciona(T, &TData::Clientes, 9, fm_Clientes); }
bool Cajones_Selecciona(QString* T) { return selecciona(T, &TData::Cajones, 13, fm_Cajones); }
bool Vidrios_Selecciona(QString* T) { return selecciona(T, &TData::Vidrios, 13, fm_Vidrios); }
bool VidriosFam_Selecciona(QString* T) { return selecciona(T, &TData::VidriosFam, 13, fm_VidriosFam); }
bool Accesori_Selecciona(QString* T) { return selecciona(T, &TData::Accesori, 13, fm_Accesorios); }
bool Perfiles_Selecciona(QString* T) { return selecciona(T, &TData::Perfiles, 13, fm_Perfiles); }
bool Tabjunqu_Selecciona(QString* T) { return selecciona(T, &TData::Tabjunqu, 13, fm_TablasJunquillos); }
bool Estructu_Selecciona(QString* T) { return selecciona(T, &TData::Estructu, 15, fm_Estructuras); }
bool Paneles_Selecciona(QString* T) { return selecciona(T, &TData::Paneles, 13, fm_Paneles); }
bool Barrotil_Selecciona(QString* T) { return selecciona(T, &TData::Barrotil, 13, fm_Barrotillos); }
bool Lamas_Selecciona(QString* T) { return selecciona(T, &TData::Lamas, 13, fm_Lamas); }
bool Frailero_Selecciona(QString* T) { return selecciona(T, &TData::Frailero, 13, fm_Fraileros); }
bool MateLibr_Selecciona(QString* T) { return selecciona(T, &TData::MateLibr, 13, fm_MaterialesLibres); }

// ---- Next code ----

bool Clientes_CodigoSiguiente(QString& Codigo) { return codigoSiguiente(twin(&TData::ClientesAUX), Codigo); }
// The code is only free at the moment of the search: nothing is stored or reserved here, so two
// calls in a row without saving give the same one.
bool Proveedo_CodigoSiguiente(QString& Codigo) { return codigoSiguiente(twin(&TData::ProveedoAUX), Codigo); }

// ---- Bar measures ----

void Perfil_MedidasBarra(const QString& Perfil, int& Barra, int& Descabezado, int& Corte)
{
    // Barra goes in and out: a length of 1 or more is the caller's and is kept, while a lower one
    // asks for it to be found. The other two are always looked up. With Barra 0, a profile of
    // zeros, a series giving only 6500 and a configuration of 6000, 20 and 5, the result is 6500,
    // 20 and 5.
    if (Barra < 1)
        Barra = -1;
    Descabezado = -1;
    Corte = -1;
    auto falta = [&] { return Barra == -1 || Descabezado == -1 || Corte == -1; };
    const QString bar = QStringLiteral("DPTMEDBAR"), des = QStringLiteral("DPTMEDDES"), sie = QStringLiteral("DPTMEDSIE");

    QString serie;
    if (db::TApolloTable* p = twin(&TData::PerfilesAUX); BuscaCodigo(p, 13, Perfil)) {
        serie = texto(p, QStringLiteral("SERIE"));
        aplica(Barra, Descabezado, Corte, real(p, bar), real(p, des), real(p, sie), Fuente::Perfil);
    }
    // The series is the one named by the profile. If the profile was not found the text is empty,
    // the search refuses it and the configuration comes next.
    if (falta())
        if (db::TApolloTable* s = twin(&TData::SeriesAUX); BuscaCodigo(s, 10, serie))
            aplica(Barra, Descabezado, Corte, real(s, bar), real(s, des), real(s, sie), Fuente::Serie);
    if (falta()) {
        const TMedidasBarra& c = MedidasBarraConfiguracion;
        // Rounded before the call because the sources are compared with exactly 0 and -1. A
        // measure that the configuration lacks too stays at -1, which callers must be ready for.
        aplica(Barra, Descabezado, Corte, std::round(c.Barra), std::round(c.Descabezado), std::round(c.Corte), Fuente::Configuracion);
    }
}

// ---- Articles ----

void Articulo_Nombre(Datos::TDatosArticulo_TipoExtendido Tipo, const QString& Codigo, QString& Nombre)
{
    Nombre.clear();
    struct Fuente {
        db::TApolloTable TData::*tabla;
        int ancho;
    };
    // The position in this list is the numeric value of Tipo, so the entries must keep the order
    // of the enum. The first one only fills place 0, which the range test below turns away.
    static const std::array<Fuente, 12> kFuentes = {{
        {nullptr, 0},
        {&TData::MateLibrAUX, 13}, {&TData::PerfilesAUX, 13}, {&TData::AccesoriAUX, 13}, {&TData::VidriosAUX, 13},
        {&TData::PanelesAUX, 13},  {&TData::CajonesAUX, 13},  {&TData::BarrotilAUX, 13}, {&TData::TabjunquAUX, 13},
        {&TData::LamasAUX, 13},    {&TData::FraileroAUX, 13}, {&TData::EstructuAUX, 15},
    }};
    const int t = int(Tipo);
    if (t < 1 || t >= int(kFuentes.size()))
        return;
    const Fuente& f = kFuentes[size_t(t)];
    // Each type has its own letter, from b for 1 to l for 11, so equal codes in different tables
    // do not mix in the memory. Structures keep their name in another field.
    Nombre = consultaEnCache<QString>(QChar(u'a' + t), Codigo, [&] {
        QString n;
        nombre(twin(f.tabla), f.ancho, Codigo, n, Tipo == Datos::dateEstructura ? QStringLiteral("DESCRIPCIO") : kNombre);
        return n;
    });
}

void Articulo_NombreDeSigla(const QString& Sigla, const QString& Codigo, QString& Nombre)
{
    Articulo_Nombre(Datos::DatosArticulo_TipoExtendido_DeCodigo(Sigla), Codigo, Nombre);
}

// ---- Finishes ----

void SetSeleccionaOpciones(TSeleccionaOpciones Selecciona)
{
    seleccionaOpciones() = std::move(Selecciona);
}

// Shows all finishes with a tick each and gives the codes of the ticked ones. False leaves the
// list empty; true can also come with an empty list when nothing is ticked.
bool Acabados_SeleccionaVarios(QStringList& Codigos, bool MarcarAL)
{
    Codigos.clear();
    GeneralApollo::TApolloTable2* tabla = principal(&TData::Acabados);
    if (!tabla || !tabla->Active() || !seleccionaOpciones())
        return false;
    try {
        GeneralTable::TTablesSaved guardadas;
        // The walk below changes the index and the record of the main table, so its state is saved
        // first, with the controls kept quiet meanwhile.
        guardadas.Add(tabla, GeneralTable::tso_RestoreIndexAndFilter | GeneralTable::tso_RestorePosition
                                 | GeneralTable::tso_DisableControls | GeneralTable::tso_ForceBrowse);
        tabla->SetIndexName(kCod);
        QStringList opciones;
        QList<bool> marcas;
        for (tabla->First(); !tabla->Eof(); tabla->Next()) {
            // The code takes exactly 4 places at the start of the line, because it is cut back out
            // of that line afterwards. A code therefore comes back padded, "AL" as "AL  ".
            const QString codigo = General::Str_PadRight(texto(tabla, kCodigo), 4).left(4);
            opciones.append(codigo + u' ' + General::Str_PadRight(texto(tabla, kNombre), 30).left(30));
            marcas.append(MarcarAL && General::Str_TrimRight(codigo) == QLatin1String("AL"));
        }
        // Nothing to choose from: the list is not shown.
        if (opciones.isEmpty())
            return false;
        if (!seleccionaOpciones()(QStringLiteral("Selecione los acabados"), opciones, marcas))
            return false;
        // The ticks are matched to the lines by position. Both sizes are tested, so a list that
        // comes back with another length is not read past its end.
        for (qsizetype i = 0; i < opciones.size() && i < marcas.size(); ++i)
            if (marcas[i])
                Codigos.append(opciones[i].left(4));
        return true;
    } catch (const talvex::Exception&) {
        // The error may come halfway through, so a partly filled list is dropped before the error
        // is told.
        Codigos.clear();
        Guard::reportCurrentException();
        return false;
    }
}

} // namespace talvex::Global
