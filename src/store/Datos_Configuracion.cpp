/*
 * Holds the program's settings in one object and moves them between memory, an INI text and an XML
 * document in a blob field. Two tables of member pointers pair INI keys with fields, and clearing,
 * loading, saving and copying walk them, so these operations stay in step. Two colour tables give
 * the default palettes. Each load first resets its own half to the defaults and then overwrites
 * just the values it finds, leaving the other half alone, so the two loads can run in either
 * order. Palette index 0 is a placeholder that is neither loaded nor saved.
 */
#include "store/Datos_Configuracion.h"

#include "foundation/formatos/FileIni.h"
#include "foundation/formatos/FileXml.h"
#include "foundation/general/General_Files.h"
#include "foundation/general/General_Text.h"
#include "foundation/tablas/GeneralTable.h"
#include "platform/base/Exceptions.h"

namespace talvex::Datos_Configuracion {

std::unique_ptr<TDatos_Configuracion> Configuracion = std::make_unique<TDatos_Configuracion>();

namespace {

using C = TDatos_Configuracion;

// Section and key names are part of the stored format. Load and save share these constants, so a
// changed name makes the values in existing files fall back to their defaults.
const QString kVarios = QStringLiteral("Varios");
const QString kCarpetas = QStringLiteral("Carpetas");
const QString kActualizaciones = QStringLiteral("Actualizaciones");
const QString kUrl = QStringLiteral("Url");
// The numbers run against the order of the two constants: "Colores 2" is the printout palette and
// "Colores 1" the screen palette. Swapping them would exchange the palettes of existing files.
const QString kColoresImp = QStringLiteral("Colores 2");
const QString kColoresPan = QStringLiteral("Colores 1");
const QString kCarpetaDefecto = QStringLiteral(".\\");

// One integer setting: its key in section Varios, the member it fills and its default. A new row
// is enough to have the value reset, loaded, saved and copied, because those operations loop over
// the table.
struct Entero {
    const char* clave;
    int C::*campo;
    int defecto;
};
// Keys ending in X fill the _W member and keys ending in Y the _H member. For example,
// PrevisualArticuloX=640 replaces the 400 in Previsual_Articulo_W.
constexpr Entero kEnteros[] = {
    {"PrevisualArticuloX", &C::Previsual_Articulo_W, 400},
    {"PrevisualArticuloY", &C::Previsual_Articulo_H, 300},
    {"PrevisualEstructuraX", &C::Previsual_Estructura_W, 400},
    {"PrevisualEstructuraY", &C::Previsual_Estructura_H, 300},
    {"ConversionDwgX", &C::Conversion_Dwg_W, 400},
    {"ConversionDwgY", &C::Conversion_Dwg_H, 300},
    {"PrintBmpOfertaClienteX", &C::PrintBmp_OfertaCliente_W, 1200},
    {"PrintBmpOfertaClienteY", &C::PrintBmp_OfertaCliente_H, 600},
    {"PrintBmpOfertaClienteResX", &C::PrintBmp_OfertaClienteRes_W, 1200},
    {"PrintBmpOfertaClienteResY", &C::PrintBmp_OfertaClienteRes_H, 600},
    {"PrintBmpOfertaConstruX", &C::PrintBmp_OfertaConstru_W, 1200},
    {"PrintBmpOfertaConstruY", &C::PrintBmp_OfertaConstru_H, 600},
    {"PrintBmpUsoInternoX", &C::PrintBmp_UsoInterno_W, 1200},
    {"PrintBmpUsoInternoY", &C::PrintBmp_UsoInterno_H, 600},
    {"PrintBmpHojaTallerX", &C::PrintBmp_HojaTaller_W, 2000},
    {"PrintBmpHojaTallerY", &C::PrintBmp_HojaTaller_H, 1000},
};

// The same scheme for the folders of section Carpetas; it has no default column because they share
// a single default text.
struct Carpeta {
    const char* clave;
    QString C::*campo;
};
constexpr Carpeta kCarpetasIni[] = {
    {"ImgLogos", &C::Folder_ImgLogos},         {"ImgMateriales", &C::Folder_ImgMateriales},
    {"DibPerf", &C::Folder_DibPerfiles},       {"ImgAcce", &C::Folder_ImgAccesorios},
    {"GestionKorva", &C::Folder_GestionKorva},
};

// Structure roles: INI key, colour on printouts, colour on screen.
struct ColorEstructura {
    // One key serves both palettes; the INI section tells the printed colour from the screen
    // colour.
    const char* clave;
    qint32 impreso;
    qint32 pantalla;
};
// The row position is the role's index, so the rows must keep the order of the deco_ values. Row 0
// stands for no role and has an empty key. The bytes run blue, green, red: Cerco's screen colour
// 0x000000FF is pure red, Guia's 0x00FF0000 pure blue.
constexpr ColorEstructura kColoresEstructuraDef[kColoresEstructura] = {
    {"", 0, 0},
    {"Fondo", 0x00FFFFFF, 0x00FFFFFF},
    {"SelectedFondo", 0x00000000, 0x00000000},
    {"Muros", 0x00FFFFFF, 0x00E6FFFE},
    {"Cajon", 0x00FFFFFF, 0x00C0C0C0},
    {"Panel", 0x00FFFFFF, 0x00C8FFBE},
    {"Vidrio", 0x00FFFF00, 0x00FEF1C0},
    {"Lamas", 0x00FFFFFF, 0x00C8FFBE},
    {"Frailero", 0x00FFFFFF, 0x00FEF1C0},
    {"Precerco", 0x00FFFFFF, 0x00804000},
    {"Tapajuntas", 0x00FFFFFF, 0x00808000},
    {"Guia", 0x00FFFFFF, 0x00FF0000},
    {"RecojeVierte", 0x00FFFFFF, 0x00008080},
    {"Cerco", 0x00FFFFFF, 0x000000FF},
    {"Hoja", 0x00FFFFFF, 0x0011FDF1},
    {"Junquillo", 0x00FFFFFF, 0x008DFCB7},
    {"Acople", 0x00FFFFFF, 0x0000A6FF},
    {"Divisor", 0x00FFFFFF, 0x00C0C0C0},
    {"Barrotillo", 0x00FFFFFF, 0x0011FDF1},
    {"Herrajes", 0x00FFFFFF, 0x00FFFFFF},
    {"CotasFondo", 0x00FFFFFF, 0x0000FFFF},
    {"CotasTexto", 0x00000000, 0x00000000},
    {"Lineas", 0x00000000, 0x00000000},
};

// Printout roles: colour, grey, black and white.
struct ColorImpreso {
    qint32 color;
    qint32 gris;
    qint32 bn;
};
// Rows are found by dicc_ value and carry no key of their own, so a row out of order would give
// its colours to another role. The three columns have to work as sets: TextoGrupo is white on the
// dark FondoGrupo in colour and grey, but black in the third column, where FondoGrupo turns white.
constexpr ColorImpreso kColoresImpresoDef[kColoresImpreso] = {
    {0, 0, 0},
    {0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF}, // Fondo
    {0x00FFDCAA, 0x00C0C0C0, 0x00FFFFFF}, // FondoCabeceraCla
    {0x00FFB464, 0x00808080, 0x00FFFFFF}, // FondoCabeceraOsc
    {0x00FF9BA3, 0x00C0C0C0, 0x00FFFFFF}, // FondoVentanilla
    {0x00FFF0BE, 0x00C0C0C0, 0x00FFFFFF}, // FondoColumnas
    {0x0096641E, 0x00808080, 0x00FFFFFF}, // FondoGrupo
    {0x00C80000, 0x00000000, 0x00000000}, // Texto
    {0x00B40000, 0x00000000, 0x00000000}, // TextoCabeceraCla
    {0x00640000, 0x00000000, 0x00000000}, // TextoCabeceraOsc
    {0x00B40000, 0x00000000, 0x00000000}, // TextoVentanilla
    {0x00B40000, 0x00000000, 0x00000000}, // TextoColumnas
    {0x00FFFFFF, 0x00FFFFFF, 0x00000000}, // TextoGrupo
    {0x00FFB6A4, 0x00808080, 0x00000000}, // Etiqueta
    {0x00FF705B, 0x00808080, 0x00000000}, // EtiquetaCabeceraCla
    {0x00FF4F35, 0x00616161, 0x00000000}, // EtiquetaCabeceraOsc
    {0x00800000, 0x00000000, 0x00000000}, // TextoRes
    {0x00800000, 0x00000000, 0x00000000}, // TextoResCabeceraCla
    {0x00640000, 0x00000000, 0x00000000}, // TextoResCabeceraOsc
    {0x000000FF, 0x00505050, 0x00000000}, // EtiquetaRes
    {0x000000FF, 0x00505050, 0x00000000}, // EtiquetaResCabeceraCla
    {0x000000C8, 0x003C3C3C, 0x00000000}, // EtiquetaResCabeceraOsc
    {0x00000000, 0x00000000, 0x00000000}, // Lineas
    {0x00808080, 0x00808080, 0x00000000}, // LineasAtenu
    {0x00808080, 0x00808080, 0x00000000}, // LineasAtenuCabeceraCla
    {0x00000000, 0x00000000, 0x00000000}, // LineasAtenuCabeceraOsc
    {0x00808080, 0x00808080, 0x00000000}, // LineasAtenuColumnas
};

// Bounds check shared by the palette getters. A negative index is refused before the cast to
// size_t, which would turn it into a huge one.
template <class A> qint32 lee(const A& a, int i)
{
    return i >= 0 && i < int(a.size()) ? a[size_t(i)] : 0;
}

// Writes under the same bounds check as lee; an index outside the array is dropped without notice.
template <class A> void escribe(A& a, int i, qint32 v)
{
    if (i >= 0 && i < int(a.size()))
        a[size_t(i)] = v;
}

// Names inside the stored XML document. SaveTo_BlobField writes them and LoadFrom_BlobField looks
// for them, so renaming one hides the values of existing records and their defaults show instead.
const QString kDocumento = QStringLiteral("Document");
const QString kImpresoColor = QStringLiteral("ColoresImpresoColor");
const QString kImpresoGris = QStringLiteral("ColoresImpresoGris");
const QString kEmpresa = QStringLiteral("Empresa");
const QString kNif = QStringLiteral("NifEnPresupYPedido");
const QString kValor = QStringLiteral("Valor");

} // namespace

// Takes the key from the default table, so that load and save use the same spelling. An index
// outside the table gives an empty text, as does index 0.
QString ClaveIniColorEstructura(int Index)
{
    return Index >= 0 && Index < kColoresEstructura ? QString::fromLatin1(kColoresEstructuraDef[Index].clave) : QString();
}

// Cuts the enumerator's name after its first underscore, so a name such as dicc_Fondo becomes
// "Fondo". Without an underscore indexOf gives -1, mid starts at 0 and the whole name is kept.
// Renaming an enumerator would therefore change the stored keys.
QString ClaveXmlColorImpreso(int Index)
{
    QString v = Datos::DatosImpreso_ColorCual_Variable(Datos::TDatosImpreso_ColorCual(Index));
    return v.mid(v.indexOf(u'_') + 1);
}

// Clear replaces the zero sizes of the class declaration with the defaults of the tables.
TDatos_Configuracion::TDatos_Configuracion()
{
    Clear();
}

TDatos_Configuracion::~TDatos_Configuracion() = default;

void TDatos_Configuracion::Clear()
{
    Clear_IniPart();
    Clear_FieldPart();
}

// Also the fallback of LoadFrom_IniFile, which calls it before reading and again when reading
// throws. A value the INI can set has to be reset here, or an earlier load would show through.
void TDatos_Configuracion::Clear_IniPart()
{
    for (const Entero& e : kEnteros)
        this->*e.campo = e.defecto;
    PrintBmp = false;
    for (const Carpeta& c : kCarpetasIni)
        this->*c.campo = kCarpetaDefecto;
    Actualizaciones_Url.clear();
    // Starts at 0, unlike the load and save loops, so that the placeholder entry is reset too.
    for (int i = 0; i < kColoresEstructura; ++i) {
        FColores_EstructuraImp[size_t(i)] = kColoresEstructuraDef[i].impreso;
        FColores_EstructuraPan[size_t(i)] = kColoresEstructuraDef[i].pantalla;
    }
}

// The black-and-white palette gets its values here from the third column of the table; neither the
// blob nor CopyFrom carries it.
void TDatos_Configuracion::Clear_FieldPart()
{
    Empresa_NifEnPresupYPedido = false;
    for (int i = 0; i < kColoresImpreso; ++i) {
        FColores_ImpresoColor[size_t(i)] = kColoresImpresoDef[i].color;
        FColores_ImpresoGris[size_t(i)] = kColoresImpresoDef[i].gris;
        FColores_ImpresoBN[size_t(i)] = kColoresImpresoDef[i].bn;
    }
}

void TDatos_Configuracion::LoadFrom_IniFile(const QString& FileName)
{
    Clear_IniPart();
    // A blank name is treated like a missing file: the defaults just set stay in force and nothing
    // is reported.
    const QString nombre = General::Str_Trim(FileName);
    if (nombre.isEmpty() || !General::File_Exists(nombre))
        return;
    try {
        TFileIni ini;
        ini.SetTextFormat(ftf_Ansi8);
        ini.LoadFrom_File(nombre, false);
        // The NoChange getters leave the member as it is when the key is absent, which is why the
        // defaults must be in place first. A file with just PrintBmpHojaTallerX=1500 ends with
        // 1500 by 1000.
        for (const Entero& e : kEnteros)
            ini.GetValueNoChange_Integer(kVarios, QLatin1String(e.clave), this->*e.campo);
        ini.GetValueNoChange_Boolean(kVarios, QStringLiteral("PrintBmp"), PrintBmp);
        for (const Carpeta& c : kCarpetasIni)
            ini.GetValueNoChange_String(kCarpetas, QLatin1String(c.clave), this->*c.campo);
        ini.GetValueNoChange_String(kActualizaciones, kUrl, Actualizaciones_Url);
        // A value made of blanks becomes empty here, the state that means no update check.
        Actualizaciones_Url = General::Str_Trim(Actualizaciones_Url);
        // Starts at 1 because role 0 has an empty key and nothing to look up.
        for (int i = 1; i < kColoresEstructura; ++i) {
            const QString clave = ClaveIniColorEstructura(i);
            ini.GetValueNoChange_Color(kColoresImp, clave, FColores_EstructuraImp[size_t(i)]);
            ini.GetValueNoChange_Color(kColoresPan, clave, FColores_EstructuraPan[size_t(i)]);
        }
    } catch (...) {
        // A failure halfway leaves some members already read. Resetting them avoids a mixture of
        // file values and defaults.
        Clear_IniPart();
    }
}

// Mirrors LoadFrom_IniFile section by section; a setting added to one must be added to the other,
// unless it is a row of the shared tables.
QString TDatos_Configuracion::SaveTo_IniFile(const QString& FileName) const
{
    const QString nombre = General::Str_Trim(FileName);
    if (nombre.isEmpty())
        return QStringLiteral("No se ha indicado el fichero de configuración");
    try {
        // Starts from an empty TFileIni and sets each value, including those equal to their
        // defaults, without reading the present file first.
        TFileIni ini;
        ini.SetTextFormat(ftf_Ansi8);
        for (const Entero& e : kEnteros)
            ini.SetValue_Integer(kVarios, QLatin1String(e.clave), this->*e.campo);
        ini.SetValue_Boolean(kVarios, QStringLiteral("PrintBmp"), PrintBmp);
        for (const Carpeta& c : kCarpetasIni)
            ini.SetValue_String(kCarpetas, QLatin1String(c.clave), this->*c.campo);
        ini.SetValue_String(kActualizaciones, kUrl, Actualizaciones_Url);
        for (int i = 1; i < kColoresEstructura; ++i) {
            const QString clave = ClaveIniColorEstructura(i);
            ini.SetValue_Color(kColoresImp, clave, FColores_EstructuraImp[size_t(i)]);
            ini.SetValue_Color(kColoresPan, clave, FColores_EstructuraPan[size_t(i)]);
        }
        ini.SaveTo_File(nombre, false);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

// Works like the INI load: defaults first, then whatever the document holds. A field that is not a
// blob ends as plain defaults.
void TDatos_Configuracion::LoadFrom_BlobField(db::TField* Field)
{
    Clear_FieldPart();
    if (!GeneralTable::TablaCampo_EsBlob(Field))
        return;
    try {
        TFileXml xml;
        xml.LoadFrom_BlobField(Field);
        TFileXml_Key* raiz = xml.GetKey(kDocumento);
        // A document without the root key is not an error; the defaults stay.
        if (!raiz)
            return;
        // Each section is optional. When one is missing its defaults stay and the others are still
        // read.
        if (TFileXml_Key* k = xml.GetKey(raiz, kImpresoColor))
            for (int i = 1; i < kColoresImpreso; ++i)
                xml.GetKeyAttribute_NoChange_Color(k, ClaveXmlColorImpreso(i), kValor, FColores_ImpresoColor[size_t(i)]);
        if (TFileXml_Key* k = xml.GetKey(raiz, kImpresoGris))
            for (int i = 1; i < kColoresImpreso; ++i)
                xml.GetKeyAttribute_NoChange_Color(k, ClaveXmlColorImpreso(i), kValor, FColores_ImpresoGris[size_t(i)]);
        if (TFileXml_Key* k = xml.GetKey(raiz, kEmpresa))
            xml.GetKeyAttribute_NoChange_Boolean(k, kNif, kValor, Empresa_NifEnPresupYPedido);
    } catch (...) {
        // Drops what was read before the failure, so the field part is either fully loaded or
        // fully default.
        Clear_FieldPart();
    }
}

void TDatos_Configuracion::SaveTo_BlobField(db::TField* Field) const
{
    // A field of another type is left untouched, and the caller gets no sign of it.
    if (!GeneralTable::TablaCampo_EsBlob(Field))
        return;
    try {
        TFileXml xml;
        xml.SetTextFormat(ftf_UTF8);
        xml.SetFullnameSeparator(u'/');
        xml.AddKey_AsInstruction(nullptr, QStringLiteral("xml"), {QStringLiteral("version"), QStringLiteral("encoding")},
                                 {QStringLiteral("1"), QStringLiteral("utf-8")});
        TFileXml_Key* raiz = xml.AddKey(nullptr, kDocumento);
        // The name and version label the document; LoadFrom_BlobField does not check them.
        raiz->AddAttribute_String(QStringLiteral("NombreDocumento"), QStringLiteral("TalvexCfg"));
        raiz->AddAttribute_Integer(QStringLiteral("Version"), 1);
        TFileXml_Key* color = xml.AddKey(raiz, kImpresoColor);
        // One child key per role with its colour in the attribute Valor: index 1 becomes the key
        // Fondo under ColoresImpresoColor. The black-and-white palette is left out because it is
        // not a stored setting.
        for (int i = 1; i < kColoresImpreso; ++i)
            xml.AddKeyAndAttribute_Color(color, ClaveXmlColorImpreso(i), kValor, FColores_ImpresoColor[size_t(i)]);
        TFileXml_Key* gris = xml.AddKey(raiz, kImpresoGris);
        for (int i = 1; i < kColoresImpreso; ++i)
            xml.AddKeyAndAttribute_Color(gris, ClaveXmlColorImpreso(i), kValor, FColores_ImpresoGris[size_t(i)]);
        TFileXml_Key* empresa = xml.AddKey(raiz, kEmpresa);
        xml.AddKeyAndAttribute_Boolean(empresa, kNif, kValor, Empresa_NifEnPresupYPedido);
        // The field is written last, once the document is complete, so a failure while building it
        // leaves the field's content as it was.
        xml.SaveTo_BlobField(Field);
    } catch (...) {
    }
}

// Table rows are copied by the loops, but a member outside the tables needs its own line here,
// besides those in the clear, load and save methods.
void TDatos_Configuracion::CopyFrom(const TDatos_Configuracion* Other)
{
    if (!Other) {
        Clear();
        return;
    }
    for (const Entero& e : kEnteros)
        this->*e.campo = Other->*e.campo;
    PrintBmp = Other->PrintBmp;
    for (const Carpeta& c : kCarpetasIni)
        this->*c.campo = Other->*c.campo;
    Actualizaciones_Url = Other->Actualizaciones_Url;
    Empresa_NifEnPresupYPedido = Other->Empresa_NifEnPresupYPedido;
    // Assigning a std::array copies its elements, so the two objects share no palette storage.
    FColores_EstructuraImp = Other->FColores_EstructuraImp;
    FColores_EstructuraPan = Other->FColores_EstructuraPan;
    FColores_ImpresoColor = Other->FColores_ImpresoColor;
    FColores_ImpresoGris = Other->FColores_ImpresoGris;
}

qint32 TDatos_Configuracion::Colores_EstructuraImp_Get(int Index) const { return lee(FColores_EstructuraImp, Index); }
void TDatos_Configuracion::Colores_EstructuraImp_Set(int Index, qint32 Value) { escribe(FColores_EstructuraImp, Index, Value); }
qint32 TDatos_Configuracion::Colores_EstructuraPan_Get(int Index) const { return lee(FColores_EstructuraPan, Index); }
void TDatos_Configuracion::Colores_EstructuraPan_Set(int Index, qint32 Value) { escribe(FColores_EstructuraPan, Index, Value); }
qint32 TDatos_Configuracion::Colores_ImpresoColor_Get(int Index) const { return lee(FColores_ImpresoColor, Index); }
void TDatos_Configuracion::Colores_ImpresoColor_Set(int Index, qint32 Value) { escribe(FColores_ImpresoColor, Index, Value); }
qint32 TDatos_Configuracion::Colores_ImpresoGris_Get(int Index) const { return lee(FColores_ImpresoGris, Index); }
void TDatos_Configuracion::Colores_ImpresoGris_Set(int Index, qint32 Value) { escribe(FColores_ImpresoGris, Index, Value); }
qint32 TDatos_Configuracion::Colores_ImpresoBN_Get(int Index) const { return lee(FColores_ImpresoBN, Index); }
// A colour set here lasts until the next Clear_FieldPart, which LoadFrom_BlobField also calls,
// since this palette is neither saved nor copied.
void TDatos_Configuracion::Colores_ImpresoBN_Set(int Index, qint32 Value) { escribe(FColores_ImpresoBN, Index, Value); }

} // namespace talvex::Datos_Configuracion
