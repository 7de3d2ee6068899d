/*
 * Turns stored data into what is shown or printed: tax ids, provinces, telephones, address blocks
 * and colours. The block functions differ in when they add the tax id and the contact data; each
 * collects its lines in a BloqueLineas, which drops the blank ones at the end. CifNif_Tipo
 * compares capitals and wants exactly nine characters, so a typed id should pass through
 * CifNif_Normaliza first. Colours hold red in the lowest byte and blue in the third.
 */
#include "store/Global_Direcciones.h"
#include "store/StoreText.h"

#include "foundation/general/General_Compare.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "store/Datos_Configuracion.h"

#include <array>

namespace talvex::Global {

namespace {

using store_text::kCrLf;

bool esDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

using store_text::todoDigitos;

bool todoMayusculas(const QString& t)
{
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (c < u'A' || c > u'Z')
            return false;
    return true;
}

QString nifLetra(const QString& numero)
{
    QString letra;
    Nif_Letra(numero, letra);
    return letra;
}

QString cifControl(const QString& digitos, bool comoLetra)
{
    QString control;
    Cif_Control(digitos, comoLetra, control);
    return control;
}

// The order is that of the first two digits of the postal code, starting at 1, and must not
// change: 28 is index 27, "MADRID".
constexpr std::array<const char*, 52> kProvincias = {
    "ALAVA",     "ALBACETE", "ALICANTE",  "ALMERIA",    "AVILA",     "BADAJOZ",     "BALEARES",
    "BARCELONA", "BURGOS",   "CACERES",   "CADIZ",      "CASTELLON", "CIUDAD REAL", "CORDOBA",
    "LA CORUÑA", "CUENCA",   "GERONA",    "GRANADA",    "GUADALAJARA", "GUIPUZCOA", "HUELVA",
    "HUESCA",    "JAEN",     "LEON",      "LERIDA",     "LA RIOJA",  "LUGO",        "MADRID",
    "MALAGA",    "MURCIA",   "NAVARRA",   "ORENSE",     "ASTURIAS",  "PALENCIA",    "LAS PALMAS",
    "PONTEVEDRA", "SALAMANCA", "TENERIFE", "CANTABRIA", "SEGOVIA",   "SEVILLA",     "SORIA",
    "TARRAGONA", "TERUEL",   "TOLEDO",    "VALENCIA",   "VALLADOLID", "VIZCAYA",    "ZAMORA",
    "ZARAGOZA",  "CEUTA",    "MELILLA"};

QString telefono(const QString& t)
{
    QString r;
    FormateaTelefono(t, r);
    return r;
}

QString codPosYProvincia(const TDireccionCampos& c)
{
    QString r;
    CodigoPostalYProvincia(c.CodigoPostal, c.Provincia, r);
    return r;
}

QString cifNif(const TDireccionCampos& c)
{
    QString r;
    CifNif_ConPrefijo(c.CifNif, c.Pais, r);
    return r;
}

// Lines of the address, then the optional lines; empty ones are dropped.
struct BloqueLineas {
    QString texto;
    void linea(const QString& l) { texto += l + kCrLf; }
    // The value is tested before the prefix goes on: "Email: " with nothing after it is not a
    // blank line, so fin() would keep it.
    void lineaSi(bool condicion, const QString& prefijo, const QString& valor)
    {
        if (condicion && General::Str_IsNotBlank(valor))
            linea(prefijo + valor);
    }
    void direccion(const TDireccionCampos& c)
    {
        linea(c.Direccion1);
        linea(c.Direccion2);
        linea(c.Poblacion);
        linea(codPosYProvincia(c));
    }
    void contacto(bool condicion, const TDireccionCampos& c)
    {
        lineaSi(condicion, QStringLiteral("Email: "), c.Email);
        if (condicion)
            linea(LineaTelefonos(c.Telefono1, c.Telefono2, c.Fax));
        lineaSi(condicion, QString(), c.Persona);
    }
    QString fin() const
    {
        QString r;
        QuitaLineasVacias(texto, r);
        return r;
    }
};

bool presupuestoOPedido(Datos::TDatosDiario d)
{
    return d == Datos::dd_Presupuestos || d == Datos::dd_Pedidos;
}

// Font, selected font, background, selected background, style by state.
struct ColoresEstado {
    qint32 fuente, fuenteSel, fondo, fondoSel;
    TFontStyles estilo;
};
// The index is the article state; row 0 also serves any number outside 1 to 4, as coloresEstado
// chooses it.
constexpr std::array<ColoresEstado, 5> kColoresEstado = {{
    {0x000000FF, 0x00FFBFFF, 0x00FFFFFF, 0x00800000, 0},
    {0x00C0C0C0, 0x00808080, 0x00FFFFFF, 0x00800000, fsStrikeOut},
    {0x00808080, 0x00C0C0C0, 0x00FFFFFF, 0x00800000, 0},
    {0x00000000, 0x00FFFFFF, 0x00FFFFFF, 0x00800000, 0},
    {0x0000A6A6, 0x00B9FFFF, 0x00FFFFFF, 0x00800000, 0},
}};

const ColoresEstado& coloresEstado(int estado)
{
    return kColoresEstado[size_t(estado >= 1 && estado <= 4 ? estado : 0)];
}

// Default Windows system colours ($00BBGGRR) by system colour index.
constexpr std::array<qint32, 31> kColoresSistema = {
    0x00C8C8C8, 0x00000000, 0x00D1B499, 0x00DBCDBF, 0x00F0F0F0, 0x00FFFFFF, 0x00646464, 0x00000000,
    0x00000000, 0x00000000, 0x00B4B4B4, 0x00FCF7F4, 0x00ABABAB, 0x00D77800, 0x00FFFFFF, 0x00F0F0F0,
    0x00A0A0A0, 0x006D6D6D, 0x00000000, 0x00000000, 0x00FFFFFF, 0x00696969, 0x00E3E3E3, 0x00000000,
    0x00E1FFFF, 0x00000000, 0x00CC6600, 0x00EAD1B9, 0x00F2E4D7, 0x00D77800, 0x00F0F0F0};

} // namespace

// ---- Tax ids ----

bool EsEspanya(const QString& Pais)
{
    return General::Str_EqualNoCase(Pais, QStringLiteral("ES"));
}

// Missing zeros go before a number but after a leading letter: "1234567l" becomes "01234567L" and
// "b123456" becomes "B00123456". An empty text, or one of nine characters or more, is only trimmed
// and put in capitals.
void CifNif_Normaliza(const QString& Texto, QString& Resultado)
{
    Resultado = General::Str_Upper(General::Str_Trim(Texto));
    const qsizetype n = Resultado.size();
    if (n < 1 || n >= 9)
        return;
    const QString ceros(9 - n, u'0');
    if (esDigito(Resultado[0]))
        Resultado.prepend(ceros);
    else
        Resultado.insert(1, ceros);
}

// The remainder by 23 picks the letter: 12345678 leaves 14, which is "Z". The remainder of a
// negative number is negative in C++, so 23 is added to keep the index in range.
void Nif_Letra(const QString& Numero, QString& Letra)
{
    static const QString kLetras = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKET");
    const int n = General::Str_ToInt(Numero) % 23;
    Letra = kLetras.at(n < 0 ? n + 23 : n);
}

// Digits at odd indexes are added as they are; the others are doubled and the digits of the result
// added. "1234567" gives 2+2+6+4+1+6+5 = 26, so s is 6 and index 9 - 6 = 3 picks "4", or "D" as a
// letter. A missing position counts as 0.
void Cif_Control(const QString& Digitos, bool ComoLetra, QString& Control)
{
    int a = 0;
    for (int i = 0; i < 7; ++i) {
        const QChar c = i < Digitos.size() ? Digitos[i] : QChar(u'0');
        const int d = esDigito(c) ? c.unicode() - u'0' : 0;
        if (i % 2 == 1)
            a += d;
        else
            a += (2 * d) / 10 + (2 * d) % 10;
    }
    const int s = a % 10;
    Control = (ComoLetra ? QStringLiteral("ABCDEFGHIJ") : QStringLiteral("1234567890")).at(9 - s);
}

// The first character decides how the ninth is checked. The letter groups share no letter, so an
// id that fails its own control cannot pass under another and ends as kCifNif_Invalido. Ids of
// other countries are not checked at all.
qint8 CifNif_Tipo(const QString& Id, const QString& Pais)
{
    if (!EsEspanya(Pais))
        return kCifNif_NoComprobado;
    if (Id.size() != 9)
        return kCifNif_Invalido;
    const QChar primero = Id[0];
    const QString control = Id.mid(8, 1);
    const QString medio = Id.mid(1, 7);
    // The middle of every checked id must be digits: a text that only reads as
    // the number 0 is no id.
    const bool medioDigitos = todoDigitos(medio);
    if (todoDigitos(Id.left(8)) && nifLetra(Id.left(8)) == control)
        return kCifNif_Nif;
    if (medioDigitos && QStringLiteral("ABCDEFGHJUV").contains(primero) && cifControl(medio, false) == control)
        return kCifNif_Cif;
    if (medioDigitos && QStringLiteral("NPQRSW").contains(primero) && cifControl(medio, true) == control)
        return kCifNif_Cif;
    if (medioDigitos && QStringLiteral("KLM").contains(primero) && cifControl(medio, true) == control)
        return kCifNif_Nif;
    const qsizetype xyz = QStringLiteral("XYZ").indexOf(primero);
    // X, Y and Z stand for 0, 1 and 2 before the number: "X1234567L" is checked as 01234567, which
    // leaves 19 by 23, the letter "L".
    if (medioDigitos && xyz >= 0 && nifLetra(QString::number(xyz) + medio) == control)
        return kCifNif_Nie;
    // No control is computed for T: the eight characters after it only have to be all digits or
    // all capitals from A to Z.
    if (primero == u'T' && (todoDigitos(Id.mid(1)) || todoMayusculas(Id.mid(1))))
        return kCifNif_Nie;
    return kCifNif_Invalido;
}

// Invalid and unchecked ids both get the neutral "CIF/NIF: " and are still shown. Texto is cleared
// before Id is read, so they must be different strings.
void CifNif_ConPrefijo(const QString& Id, const QString& Pais, QString& Texto)
{
    Texto.clear();
    if (General::Str_IsBlank(Id))
        return;
    switch (CifNif_Tipo(Id, Pais)) {
    case kCifNif_Cif: Texto = QStringLiteral("CIF: "); break;
    case kCifNif_Nif: Texto = QStringLiteral("NIF: "); break;
    case kCifNif_Nie: Texto = QStringLiteral("NIE: "); break;
    default: Texto = QStringLiteral("CIF/NIF: "); break;
    }
    Texto += Id;
}

// ---- Places and telephones ----

void ProvinciaDeCodigoPostal(const QString& CodPos, QString& Provincia)
{
    // A text that gives no number from 1 to 52 leaves the province empty.
    const int n = General::Str_ToInt(CodPos.left(2));
    Provincia = n >= 1 && n <= int(kProvincias.size()) ? QString::fromUtf8(kProvincias[size_t(n - 1)]) : QString();
}

void CodigoPostalYProvincia(const QString& CodPos, const QString& Provincia, QString& Texto)
{
    Texto = General::Str_IsBlank(CodPos) ? Provincia : CodPos + QStringLiteral(" - ") + Provincia;
}

// Nine characters are grouped in threes, "123 45 67 89" giving "123.456.789"; any other length
// keeps its own spacing. Texto and Telefono must be different strings, since Texto is cleared
// first.
void FormateaTelefono(const QString& Telefono, QString& Texto)
{
    Texto.clear();
    if (General::Str_IsBlank(Telefono))
        return;
    const QString t = General::Str_RemoveSpaces(Telefono);
    if (t.size() == 9)
        Texto = t.left(3) + u'.' + t.mid(3, 3) + u'.' + t.mid(6, 3);
    else
        Texto = General::Str_Trim(Telefono);
}

// Each kept line takes its own line end along, so a last line without one stays without. The + 2
// is the length of kCrLf.
void QuitaLineasVacias(const QString& Texto, QString& Resultado)
{
    QString r;
    qsizetype inicio = 0;
    while (inicio < Texto.size()) {
        const qsizetype fin = Texto.indexOf(kCrLf, inicio);
        const qsizetype hasta = fin < 0 ? Texto.size() : fin + 2;
        const QString linea = Texto.mid(inicio, (fin < 0 ? Texto.size() : fin) - inicio);
        if (General::Str_IsNotBlank(linea))
            r += Texto.mid(inicio, hasta - inicio);
        inicio = hasta;
    }
    Resultado = r;
}

// ---- Address blocks ----

QString LineaTelefonos(const QString& Tfno1, const QString& Tfno2, const QString& Fax)
{
    // Without a first telephone the line is empty, even when a second one or a fax is given. The
    // fax appears only if the second telephone is blank.
    if (General::Str_IsBlank(Tfno1))
        return {};
    QString r = QStringLiteral("Tfno.: ") + telefono(Tfno1);
    if (General::Str_IsNotBlank(Tfno2))
        r += QStringLiteral(" / ") + telefono(Tfno2);
    else if (General::Str_IsNotBlank(Fax))
        r += QStringLiteral("  /  Fax: ") + telefono(Fax);
    return r;
}

void Empresa_BloqueDe(const TDireccionCampos& Campos, Datos::TDatosDiario Diario, bool NifEnPresupYPedido,
                      QString& Bloque)
{
    BloqueLineas b;
    b.direccion(Campos);
    // The tax id goes on every kind but dd_Presupuestos and dd_Pedidos, where NifEnPresupYPedido
    // decides.
    if (General::Str_IsNotBlank(Campos.CifNif) && (!presupuestoOPedido(Diario) || NifEnPresupYPedido))
        b.linea(cifNif(Campos));
    b.contacto(presupuestoOPedido(Diario), Campos);
    Bloque = b.fin();
}

// SoloDireccion leaves out both the tax id and the contact data, and outweighs ConNif.
void Clientes_BloqueDe(const TDireccionCampos& Campos, Datos::TDatosDiario Diario, bool SoloDireccion,
                       bool ConNif, QString& Bloque)
{
    BloqueLineas b;
    b.direccion(Campos);
    if (!SoloDireccion && General::Str_IsNotBlank(Campos.CifNif)
        && (ConNif || Diario == Datos::dd_Albaranes || Diario == Datos::dd_Facturas))
        b.linea(cifNif(Campos));
    b.contacto(presupuestoOPedido(Diario) && !SoloDireccion, Campos);
    Bloque = b.fin();
}

// The tax id and the contact data never appear together: the first goes on dd_Facturas, the second
// on the other three journals.
void Proveedo_BloqueDe(const TDireccionCampos& Campos, Datos::TDatosDiario Diario, QString& Bloque)
{
    BloqueLineas b;
    b.direccion(Campos);
    if (General::Str_IsNotBlank(Campos.CifNif) && Diario == Datos::dd_Facturas)
        b.linea(cifNif(Campos));
    b.contacto(presupuestoOPedido(Diario) || Diario == Datos::dd_Albaranes, Campos);
    Bloque = b.fin();
}

// ---- Colours ----

qint32 ColorToRGB(qint32 Color)
{
    // A top byte of 0x80 or 0xFF marks a system colour with its index in the low byte: 0x80000005
    // is entry 5, white. An index past the table gives black. Being unsigned, the shift brings
    // down no sign bits.
    const quint32 c = quint32(Color);
    const quint32 alto = c >> 24;
    if (alto == 0x80 || alto == 0xFF) {
        const quint32 indice = c & 0xFF;
        return indice < kColoresSistema.size() ? kColoresSistema[indice] : 0;
    }
    return qint32(c & 0x00FFFFFF);
}

// HTML puts red first, so the bytes are turned round: 0x00D77800 becomes 0078D7. Only the opening
// tag is written; the caller has to close it.
void ColorAHtmlFont(qint32 Color, QString& Texto)
{
    const quint32 c = quint32(ColorToRGB(Color));
    const QString rgb = QStringLiteral("%1%2%3")
                            .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
                            .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                            .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
                            .toUpper();
    Texto = QStringLiteral("<font color=\"#") + rgb + QStringLiteral("\">");
}

qint32 Articulo_ColorEstado(int Estado)
{
    return coloresEstado(Estado).fuente;
}

TFontStyles Articulo_EstiloEstado(int Estado)
{
    return coloresEstado(Estado).estilo;
}

void Articulo_ColoresEstado(Datos::TDatosArticulo_Estado Estado, bool Seleccionado, qint32& ColorFuente,
                            qint32& ColorFondo, TFontStyles& Estilo)
{
    // A state above 4 is shown here as daeOk, while coloresEstado alone would give it row 0.
    const int e = int(Estado) > 4 ? int(Datos::daeOk) : int(Estado);
    const ColoresEstado& c = coloresEstado(e);
    ColorFuente = Seleccionado ? c.fuenteSel : c.fuente;
    ColorFondo = Seleccionado ? c.fondoSel : c.fondo;
    Estilo = c.estilo;
}

// Color changes only for the states tested and Estilo only for state 1, so the caller must give
// both a value beforehand.
void Articulo_ColorEstadoFijo(Datos::TDatosArticulo_Estado Estado, bool Seleccionado, qint32& Color,
                              TFontStyles& Estilo)
{
    const int e = int(Estado);
    if (e == 0 || e == 1 || e == 2 || e == 4) {
        const ColoresEstado& c = coloresEstado(e);
        Color = Seleccionado ? c.fuenteSel : c.fuente;
    }
    if (e == 1)
        Estilo = fsStrikeOut;
}

// Without a loaded configuration, or for an unknown mode, the answer is 0, which is black.
qint32 ColorImpreso(Datos::TDatosImpreso_Color Modo, Datos::TDatosImpreso_ColorCual Indice)
{
    const Datos_Configuracion::TDatos_Configuracion* cfg = Datos_Configuracion::Configuracion.get();
    if (!cfg)
        return 0;
    switch (Modo) {
    case Datos::dic_BN: return cfg->Colores_ImpresoBN_Get(Indice);
    case Datos::dic_Gris: return cfg->Colores_ImpresoGris_Get(Indice);
    case Datos::dic_Color: return cfg->Colores_ImpresoColor_Get(Indice);
    default: return 0;
    }
}

} // namespace talvex::Global
