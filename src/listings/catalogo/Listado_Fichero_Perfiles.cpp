/*
 * Lists the profile master table in one of nine report layouts, filtered, sorted and titled from a
 * single parameter record. Filtros() is the hub: its table of filter descriptions drives the saved
 * record in Campos, the controls built in the constructor, the combos filled in LlenaCombos and
 * the wording of Titulo, so a new filter starts there and then needs its test in a Pasa function.
 * Listar walks the table, drops rows that fail PasaGenerales, fills a master dataset and, for the
 * last five kinds, a detail one, then sorts them and runs the matching report. Listing numbers are
 * one above their index in the listing combo.
 */
#include "listings/catalogo/Listado_Fichero_Perfiles.h"

#include "catalogue/perfiles/Datos_Perfiles_Accesorios.h"
#include "catalogue/perfiles/Datos_Perfiles_Acabados.h"
#include "catalogue/perfiles/Datos_Perfiles_Perfiles.h"
#include "catalogue/perfiles/Datos_Perfiles_Puntos.h"
#include "catalogue/perfiles/Datos_Perfiles_Utilizaciones.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"
#include "foundation/enums/Enums_Accessories.h"
#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Profiles.h"
#include "foundation/enums/Enums_Routines.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "listings/catalogo/Listado_Catalogo.h"
#include "platform/db/Field.h"
#include "printouts/frame/DiarioPresupuestos_Impreso.h"
#include "report_ui/GlobalFastReport.h"
#include "store/Data.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace talvex {

using namespace Datos;

namespace Listado_Fichero_Perfiles {

using P = TListado_Fichero_Perfiles_Parametros;

// The order is fixed by the listing numbers: an entry's position plus one is its number, as
// MuestraFiltros and LlenaCombos compute it. "Acabados" at index 5 is therefore handled as listing
// 6, and moving an entry would open another listing's filters and report.
const QStringList kListados = {
    QStringLiteral("Normal"),         QStringLiteral("Solo códigos"),       QStringLiteral("Datos gráficos"),
    QStringLiteral("Datos técnicos"), QStringLiteral("Utilizaciones"),      QStringLiteral("Acabados"),
    QStringLiteral("Perfiles asociados"), QStringLiteral("Accesorios asociados"), QStringLiteral("Puntos"),
};
// The position is the value of Orden: Listar sorts by NOMBRE for 1 and by CODIGO for anything
// else, and Titulo prints the text found here.
const QStringList kOrdenes = {QStringLiteral("Código"), QStringLiteral("Nombre")};
// Positions are the values tested at the end of PasaGenerales: 0 does not restrict, 1 wants a new
// code, 2 wants none.
const QStringList kCodigoNuevo = {QStringLiteral("<Todos>"), QStringLiteral("Con código nuevo"),
                                  QStringLiteral("Sin código nuevo")};
// Positions are the cases of PasaPunto and Titulo. Position 3 also makes the filter on the other
// profile's sub-use code visible, see FiltrosVisibles.
const QStringList kOtroSubutilizacionTip = {QStringLiteral("<Todos>"), QStringLiteral("Sin subutilización"),
                                            QStringLiteral("Con subutilización vacia"),
                                            QStringLiteral("Con subutilización rellena")};

namespace {

// The words of a sub-use filter in the title (the four detail kinds).
constexpr Listados::TPalabras kSubutilizacion = {
    "Solo perfiles de la subutilización", "a la", "Del perfil de la subutilización",
    "Hasta el perfil de la subutilización", "Desde el perfil de la subutilización"};

// Pastes the enumeration's name into its text function and its T-prefixed type, so the filter can
// hold a plain int-to-text pointer. The lambda must stay without captures, or it would no longer
// convert to a function pointer.
#define TALVEX_TEXTO(E) [](int v) { return E##_Texto(T##E(v), 0); }
// Address of the enumeration's combo filler, which has to match the (ComboTarget*, bool) signature
// that enumeracion takes.
#define TALVEX_LLENA(E) &E##_LlenaCombo

// An enumeration filter.
TFiltroPerfil enumeracion(const char* nombre, TPagina pagina, const char* caption, std::uint8_t P::* campo,
                          void (*llena)(ComboTarget*, bool), const char* titulo, QString (*texto)(int))
{
    // Byte is the pointer that marks this kind of filter. Campos, LlenaCombos and Titulo find out
    // what they are dealing with by looking at which of Filtro, Byte and Entero is set, so a
    // builder must set just one of them.
    TFiltroPerfil f{.Nombre = nombre, .Pagina = pagina, .Caption = caption};
    f.Byte = campo;
    f.Llena = llena;
    f.Titulo = titulo;
    f.Texto = texto;
    return f;
}

// A string filter.
TFiltroPerfil texto(const char* nombre, TPagina pagina, const char* caption, int pad,
                    std::unique_ptr<TFiltros_String> P::* campo, Listados::TPalabras palabras,
                    Listados::TSelecciona selecciona = nullptr)
{
    // Sets Palabras and leaves Titulo alone: the title of a text filter is made from its five
    // phrases, and the second loop of Titulo skips entries without a Titulo. Selecciona is null
    // where no chooser is passed, as for the sub-use filters.
    TFiltroPerfil f{.Nombre = nombre, .Pagina = pagina, .Caption = caption, .PadLen = pad};
    f.Filtro = campo;
    f.Selecciona = selecciona;
    f.Palabras = palabras;
    return f;
}

// A choice from a short list.
TFiltroPerfil lista(const char* nombre, TPagina pagina, const char* caption, std::int32_t P::* campo,
                    const QStringList& items, const char* titulo)
{
    // The number stored is the position in Items. A null titulo is allowed and means that the
    // generic title loop writes nothing for this filter.
    TFiltroPerfil f{.Nombre = nombre, .Pagina = pagina, .Caption = caption};
    f.Entero = campo;
    f.Items = items;
    f.Titulo = titulo;
    return f;
}

// An item passes an enumeration filter that is 0 or equals its value.
bool en(std::uint8_t filtro, int valor) { return filtro == 0 || filtro == valor; }

// A filter object that has not been created accepts every value, so the Pasa functions can run on
// a record whose filters are still null.
bool acepta(const std::unique_ptr<TFiltros_String>& f, const QString& valor) { return !f || f->ValorOk(valor); }

} // namespace

// The order of this list is also the order of the record's fields in Campos, of the controls
// within a page and of the title lines within their group. Each Nombre becomes a control name with
// "Edt" in front, so names must be unique across the pages.
const std::vector<TFiltroPerfil>& Filtros()
{
    // The lambda runs once, at the first call; later calls return the same vector, so references
    // to its elements stay valid for the life of the program.
    static const std::vector<TFiltroPerfil> k = [] {
        std::vector<TFiltroPerfil> v;
        // "Filtros".
        v.push_back(texto("FilPerfil", pfFiltros, "Perfil", 13, &P::FilPerfil,
                          {"Solo perfiles del código", "al", "Del perfil del código", "Hasta el perfil del código",
                           "Desde el perfil del código"},
                          &Global::Perfiles_Selecciona));
        v.push_back(texto("FilSerie", pfFiltros, "Serie", 10, &P::FilSerie,
                          {"Solo perfiles de la serie", "a la", "Del perfil de la serie", "Hasta el perfil de la serie",
                           "Desde el perfil de la serie"},
                          &Global::Series_Selecciona));
        v.push_back(texto("FilProveedor", pfFiltros, "Proveedor", 9, &P::FilProveedor,
                          {"Solo perfiles del proveedor", "al", "Del perfil del proveedor",
                           "Hasta el perfil del proveedor", "Desde el perfil del proveedor"},
                          &Global::Proveedo_Selecciona));
        v.push_back(texto("FilReagrupamiento", pfFiltros, "Reagrupamiento", 4, &P::FilReagrupamiento,
                          {"Solo perfiles del reagrupamiento", "a la", "Del perfil del reagrupamiento",
                           "Hasta el perfil del reagrupamiento", "Desde el perfil del reagrupamiento"},
                          &Global::Reagrupa_Selecciona));
        v.push_back(texto("FilTabJunquillos", pfFiltros, "Tabla junquillos", 13, &P::FilTabJunquillos,
                          {"Solo perfiles de la tabla de junquillos", "a la", "Del perfil de la tabla de junquillos",
                           "Hasta el perfil de la tabla de junquillos", "Desde el perfil de la tabla de junquillos"},
                          &Global::Tabjunqu_Selecciona));
        v.push_back(enumeracion("FilMaterial", pfFiltros, "Material", &P::FilMaterial,
                                TALVEX_LLENA(DatosPerfil_Material), "Solo perfiles del material: ",
                                TALVEX_TEXTO(DatosPerfil_Material)));
        v.push_back(enumeracion("FilEstado", pfFiltros, "Estado", &P::FilEstado, TALVEX_LLENA(DatosArticulo_Estado),
                                "Solo perfiles en estado: ", TALVEX_TEXTO(DatosArticulo_Estado)));
        // With choice 1 the title reads "Solo perfiles del código nuevo: Con código nuevo"; choice
        // 0 adds no line.
        v.push_back(lista("FilCodigoNuevo", pfFiltros, "Código nuevo", &P::FilCodigoNuevo, kCodigoNuevo,
                          "Solo perfiles del código nuevo: "));
        // "Filtros utilización".
        v.push_back(enumeracion("FilUtilizacion_Utilizacion", pfUtilizacion, "Utilización",
                                &P::FilUtilizacion_Utilizacion, TALVEX_LLENA(DatosPerfil_Utilizacion),
                                "Solo perfiles de la utilización: ", TALVEX_TEXTO(DatosPerfil_Utilizacion)));
        // The use and sub-use filters are repeated on the four detail pages that need them, each
        // with its own field in the record. A sub-use typed here has no effect on the associated
        // profiles, accessories or points listings.
        v.push_back(texto("FilUtilizacion_Subutilizacion", pfUtilizacion, "Subutilización", 4,
                          &P::FilUtilizacion_Subutilizacion, kSubutilizacion));
        v.push_back(enumeracion("FilUtilizacion_Giro", pfUtilizacion, "Giro", &P::FilUtilizacion_Giro,
                                TALVEX_LLENA(DatosPerfil_Giro), "Solo utilizaciones con giro: ",
                                TALVEX_TEXTO(DatosPerfil_Giro)));
        v.push_back(enumeracion("FilUtilizacion_TipoAcabado", pfUtilizacion, "Tipo acabado",
                                &P::FilUtilizacion_TipoAcabado, TALVEX_LLENA(DatosPerfil_TipoAcabado),
                                "Solo utilizaciones con tipo acabado: ", TALVEX_TEXTO(DatosPerfil_TipoAcabado)));
        v.push_back(enumeracion("FilUtilizacion_SiApertura", pfUtilizacion, "Si apertura",
                                &P::FilUtilizacion_SiApertura, TALVEX_LLENA(DatosPerfil_Utilizacion_SiApertura),
                                "Solo utilizaciones con si apertura: ",
                                TALVEX_TEXTO(DatosPerfil_Utilizacion_SiApertura)));
        v.push_back(enumeracion("FilUtilizacion_SiLado", pfUtilizacion, "Si lado", &P::FilUtilizacion_SiLado,
                                TALVEX_LLENA(DatosPerfil_Utilizacion_SiLado), "Solo utilizaciones con si lado: ",
                                TALVEX_TEXTO(DatosPerfil_Utilizacion_SiLado)));
        // "Filtros acabado".
        v.push_back(texto("FilAcabado_Acabado", pfAcabado, "Acabado", 4, &P::FilAcabado_Acabado,
                          {"Solo acabados", "al", "Del acabado", "Hasta el acabado", "Desde el acabado"},
                          &Global::Acabados_Selecciona));
        // "Filtros perfil asoc.".
        const TPagina pa = pfPerfilAsociado;
        // Same caption and wording as on the uses page, but it is tested against the use in the
        // associated-profile line, not against the profile's list of uses.
        v.push_back(enumeracion("FilPerfilAsociado_Utilizacion", pa, "Utilización", &P::FilPerfilAsociado_Utilizacion,
                                TALVEX_LLENA(DatosPerfil_Utilizacion), "Solo perfiles de la utilización: ",
                                TALVEX_TEXTO(DatosPerfil_Utilizacion)));
        v.push_back(texto("FilPerfilAsociado_Subutilizacion", pa, "Subutilización", 4,
                          &P::FilPerfilAsociado_Subutilizacion, kSubutilizacion));
        v.push_back(texto("FilPerfilAsociado_OtroCodigo", pa, "Perfil asociado", 13, &P::FilPerfilAsociado_OtroCodigo,
                          {"Solo perfiles asociados con código", "al", "Del perfil asociado con código",
                           "Hasta el perfil asociado con código", "Desde el perfil asociado con código"}));
        v.push_back(enumeracion("FilPerfilAsociado_OtroUtilizacion", pa, "Utilización del asociado",
                                &P::FilPerfilAsociado_OtroUtilizacion, TALVEX_LLENA(DatosPerfil_Utilizacion),
                                "Solo perfiles asociados con utilización: ", TALVEX_TEXTO(DatosPerfil_Utilizacion)));
        v.push_back(texto("FilPerfilAsociado_OtroSubutilizacion", pa, "Subutilización del asociado", 4,
                          &P::FilPerfilAsociado_OtroSubutilizacion,
                          {"Solo perfiles asociados con subutilización", "al",
                           "Del perfil asociado con subutilización", "Hasta el perfil asociado con subutilización",
                           "Desde el perfil asociado con subutilización"}));
        // The state of the associated profile is not read from the line being tested:
        // PasaPerfilAsociado receives it as a separate argument, so its caller has to look it up
        // first.
        v.push_back(enumeracion("FilPerfilAsociado_OtroEstado", pa, "Estado del asociado",
                                &P::FilPerfilAsociado_OtroEstado, TALVEX_LLENA(DatosArticulo_Estado),
                                "Solo perfiles asociados en estado: ", TALVEX_TEXTO(DatosArticulo_Estado)));
        v.push_back(enumeracion("FilPerfilAsociado_CorteIzq", pa, "Corte izq.", &P::FilPerfilAsociado_CorteIzq,
                                TALVEX_LLENA(DatosPerfilPerfil_CopiarCorte), "Solo perfiles asociados con corte izq.: ",
                                TALVEX_TEXTO(DatosPerfilPerfil_CopiarCorte)));
        v.push_back(enumeracion("FilPerfilAsociado_CorteDer", pa, "Corte der.", &P::FilPerfilAsociado_CorteDer,
                                TALVEX_LLENA(DatosPerfilPerfil_CopiarCorte), "Solo perfiles asociados con corte der.: ",
                                TALVEX_TEXTO(DatosPerfilPerfil_CopiarCorte)));
        v.push_back(enumeracion("FilPerfilAsociado_SiEmparejado", pa, "Si emparejado",
                                &P::FilPerfilAsociado_SiEmparejado, TALVEX_LLENA(DatosPerfilPerfil_SiEmparejado),
                                "Solo perfiles asociados con si emparejado: ",
                                TALVEX_TEXTO(DatosPerfilPerfil_SiEmparejado)));
        v.push_back(enumeracion("FilPerfilAsociado_SiMecanismo", pa, "Si mecanismo", &P::FilPerfilAsociado_SiMecanismo,
                                TALVEX_LLENA(DatosPerfilPerfil_SiMecanismo),
                                "Solo perfiles asociados con si mecanismo: ",
                                TALVEX_TEXTO(DatosPerfilPerfil_SiMecanismo)));
        v.push_back(enumeracion("FilPerfilAsociado_SiApertura", pa, "Si apertura", &P::FilPerfilAsociado_SiApertura,
                                TALVEX_LLENA(DatosPerfilPerfil_SiApertura), "Solo perfiles asociados con si apertura: ",
                                TALVEX_TEXTO(DatosPerfilPerfil_SiApertura)));
        v.push_back(enumeracion("FilPerfilAsociado_SiLado", pa, "Si lado", &P::FilPerfilAsociado_SiLado,
                                TALVEX_LLENA(DatosPerfilPerfil_SiLado), "Solo perfiles asociados con si lado: ",
                                TALVEX_TEXTO(DatosPerfilPerfil_SiLado)));
        v.push_back(enumeracion("FilPerfilAsociado_SiTipoCierre", pa, "Si cierre", &P::FilPerfilAsociado_SiTipoCierre,
                                TALVEX_LLENA(DatosPerfilPerfil_SiTipoCierre), "Solo perfiles asociados con si cierre: ",
                                TALVEX_TEXTO(DatosPerfilPerfil_SiTipoCierre)));
        v.push_back(enumeracion("FilPerfilAsociado_SiCalidad", pa, "Si calidad", &P::FilPerfilAsociado_SiCalidad,
                                TALVEX_LLENA(DatosPerfilPerfil_SiCalidad), "Solo perfiles asociados con si calidad: ",
                                TALVEX_TEXTO(DatosPerfilPerfil_SiCalidad)));
        v.push_back(enumeracion("FilPerfilAsociado_SiCorte", pa, "Si corte", &P::FilPerfilAsociado_SiCorte,
                                TALVEX_LLENA(DatosPerfilPerfil_SiCorte), "Solo perfiles asociados con si corte: ",
                                TALVEX_TEXTO(DatosPerfilPerfil_SiCorte)));
        // "Filtros accesorio asoc.".
        const TPagina aa = pfAccesorioAsociado;
        v.push_back(enumeracion("FilAccesorioAsociado_Utilizacion", aa, "Utilización",
                                &P::FilAccesorioAsociado_Utilizacion, TALVEX_LLENA(DatosPerfil_Utilizacion),
                                "Solo perfiles de la utilización: ", TALVEX_TEXTO(DatosPerfil_Utilizacion)));
        v.push_back(texto("FilAccesorioAsociado_Subutilizacion", aa, "Subutilización", 4,
                          &P::FilAccesorioAsociado_Subutilizacion, kSubutilizacion));
        v.push_back(texto("FilAccesorioAsociado_Accesorio", aa, "Accesorio", 13, &P::FilAccesorioAsociado_Accesorio,
                          {"Solo accesorios asociados con código", "al", "Del accesoriol asociado con código",
                           "Hasta el accesorio asociado con código", "Desde el accesorio asociado con código"}));
        v.push_back(enumeracion("FilAccesorioAsociado_Tipo", aa, "Tipo", &P::FilAccesorioAsociado_Tipo,
                                TALVEX_LLENA(DatosPerfilAccesorio_Tipo), "Solo accesorios asociados de tipo: ",
                                TALVEX_TEXTO(DatosPerfilAccesorio_Tipo)));
        // These eleven conditions differ in nothing but names, field and enumeration, so they are
        // tabled and turned into filters by the loop below. Their order here is their order on the
        // page.
        const struct {
            const char* Nombre;
            const char* Caption;
            std::uint8_t P::* Campo;
            void (*Llena)(ComboTarget*, bool);
            const char* Titulo;
            QString (*Texto)(int);
        } condiciones[] = {
            {"FilAccesorioAsociado_SiEmparejado", "Si emparejado", &P::FilAccesorioAsociado_SiEmparejado,
             TALVEX_LLENA(DatosPerfilAccesorio_SiEmparejado), "Solo accesorios asociados con si emparejado: ",
             TALVEX_TEXTO(DatosPerfilAccesorio_SiEmparejado)},
            {"FilAccesorioAsociado_SiMecanismo", "Si mecanismo", &P::FilAccesorioAsociado_SiMecanismo,
             TALVEX_LLENA(DatosPerfilAccesorio_SiMecanismo), "Solo accesorios asociados con si mecanismo: ",
             TALVEX_TEXTO(DatosPerfilAccesorio_SiMecanismo)},
            {"FilAccesorioAsociado_SiCanal16", "Si canal 16", &P::FilAccesorioAsociado_SiCanal16,
             TALVEX_LLENA(DatosPerfilAccesorio_SiCanal16), "Solo accesorios asociados con si canal 16: ",
             TALVEX_TEXTO(DatosPerfilAccesorio_SiCanal16)},
            {"FilAccesorioAsociado_SiApertura", "Si apertura", &P::FilAccesorioAsociado_SiApertura,
             TALVEX_LLENA(DatosPerfilAccesorio_SiApertura), "Solo accesorios asociados con si apertura: ",
             TALVEX_TEXTO(DatosPerfilAccesorio_SiApertura)},
            {"FilAccesorioAsociado_SiLado", "Si lado", &P::FilAccesorioAsociado_SiLado,
             TALVEX_LLENA(DatosPerfilAccesorio_SiLado), "Solo accesorios asociados con si lado: ",
             TALVEX_TEXTO(DatosPerfilAccesorio_SiLado)},
            {"FilAccesorioAsociado_SiXUnidades", "Si X unidades", &P::FilAccesorioAsociado_SiXUnidades,
             TALVEX_LLENA(DatosPerfilAccesorio_SiXUnidades), "Solo accesorios asociados con si X unidades: ",
             TALVEX_TEXTO(DatosPerfilAccesorio_SiXUnidades)},
            {"FilAccesorioAsociado_SiTipoCierre", "Si cierre", &P::FilAccesorioAsociado_SiTipoCierre,
             TALVEX_LLENA(DatosPerfilAccesorio_SiTipoCierre), "Solo accesorios asociados con si cierre: ",
             TALVEX_TEXTO(DatosPerfilAccesorio_SiTipoCierre)},
            {"FilAccesorioAsociado_SiSellado", "Si sellado", &P::FilAccesorioAsociado_SiSellado,
             TALVEX_LLENA(DatosPerfilAccesorio_SiSellado), "Solo accesorios asociados con si sellado: ",
             TALVEX_TEXTO(DatosPerfilAccesorio_SiSellado)},
            {"FilAccesorioAsociado_SiJuntaCentral", "Si junta central", &P::FilAccesorioAsociado_SiJuntaCentral,
             TALVEX_LLENA(DatosPerfilAccesorio_SiJuntaCentral), "Solo accesorios asociados con si junta central: ",
             TALVEX_TEXTO(DatosPerfilAccesorio_SiJuntaCentral)},
            {"FilAccesorioAsociado_SiCalidad", "Si calidad", &P::FilAccesorioAsociado_SiCalidad,
             TALVEX_LLENA(DatosPerfilAccesorio_SiCalidad), "Solo accesorios asociados con si calidad: ",
             TALVEX_TEXTO(DatosPerfilAccesorio_SiCalidad)},
            {"FilAccesorioAsociado_SiMicroventilacion", "Si microventilación",
             &P::FilAccesorioAsociado_SiMicroventilacion, TALVEX_LLENA(DatosPerfilAccesorio_SiMicroventilacion),
             "Solo accesorios asociados con si microventilación: ",
             TALVEX_TEXTO(DatosPerfilAccesorio_SiMicroventilacion)},
        };
        // The table is local and disappears when the lambda ends, but what is copied out of it are
        // pointers to string literals and functions, which remain valid.
        for (const auto& c : condiciones)
            v.push_back(enumeracion(c.Nombre, aa, c.Caption, c.Campo, c.Llena, c.Titulo, c.Texto));
        // "Filtros punto".
        const TPagina pu = pfPunto;
        v.push_back(enumeracion("FilPunto_Utilizacion", pu, "Utilización", &P::FilPunto_Utilizacion,
                                TALVEX_LLENA(DatosPerfil_Utilizacion), "Solo perfiles de la utilización: ",
                                TALVEX_TEXTO(DatosPerfil_Utilizacion)));
        v.push_back(
            texto("FilPunto_Subutilizacion", pu, "Subutilización", 4, &P::FilPunto_Subutilizacion, kSubutilizacion));
        v.push_back(enumeracion("FilPunto_Tipo", pu, "Tipo", &P::FilPunto_Tipo, TALVEX_LLENA(DatosPerfilPunto_Caso),
                                "Solo puntos de tipo: ", TALVEX_TEXTO(DatosPerfilPunto_Caso)));
        v.push_back(enumeracion("FilPunto_OtroUtilizacion", pu, "Utilización del otro", &P::FilPunto_OtroUtilizacion,
                                TALVEX_LLENA(DatosPerfil_Utilizacion), "Solo puntos con el otro con utilización: ",
                                TALVEX_TEXTO(DatosPerfil_Utilizacion)));
        // No title text: Titulo writes this choice itself, because its third value also brings in
        // the phrases of the code filter that follows.
        v.push_back(lista("FilPunto_OtroSubutilizacionTip", pu, "Subutilización del otro",
                          &P::FilPunto_OtroSubutilizacionTip, kOtroSubutilizacionTip, nullptr));
        // This name is also spelled out in Titulo, which leaves the filter out of its general
        // pass, and in MuestraFiltros, which hides its edit and label. Renaming it means changing
        // those places as well.
        v.push_back(texto("FilPunto_OtroSubutilizacionCod", pu, "Subutilización", 4,
                          &P::FilPunto_OtroSubutilizacionCod,
                          {"Solo puntos con el otro de la subutilización", "a la",
                           "De puntos con el otro de la subutilización", "Hasta puntos con el otro de la subutilización",
                           "Desde puntos con el otro de la subutilización"}));
        v.push_back(enumeracion("FilPunto_SiCorte", pu, "Si corte", &P::FilPunto_SiCorte,
                                TALVEX_LLENA(DatosPerfilPunto_SiCorte), "Solo puntos con si corte: ",
                                TALVEX_TEXTO(DatosPerfilPunto_SiCorte)));
        v.push_back(enumeracion("FilPunto_SiLado", pu, "Si lado", &P::FilPunto_SiLado,
                                TALVEX_LLENA(DatosPerfilPunto_SiLado), "Solo puntos con si lado: ",
                                TALVEX_TEXTO(DatosPerfilPunto_SiLado)));
        v.push_back(enumeracion("FilPunto_Recomendado", pu, "Recomendado", &P::FilPunto_Recomendado,
                                TALVEX_LLENA(DatosPerfilPunto_Recomendado), "Solo puntos con recomendado: ",
                                TALVEX_TEXTO(DatosPerfilPunto_Recomendado)));
        return v;
    }();
    return k;
}

#undef TALVEX_TEXTO
#undef TALVEX_LLENA

// Listings without a page of their own, and unknown numbers, give pfFiltros. Titulo relies on that
// to tell whether there is a second page to describe.
TPagina PaginaDe(int Listado)
{
    switch (Listado) {
    case lfpl_Utilizaciones: return pfUtilizacion;
    case lfpl_Acabados: return pfAcabado;
    case lfpl_PerfilesAsociados: return pfPerfilAsociado;
    case lfpl_AccesoriosAsociados: return pfAccesorioAsociado;
    case lfpl_Puntos: return pfPunto;
    default: return pfFiltros;
    }
}

TVisibles FiltrosVisibles(int Listado, int OtroSubutilizacionTip)
{
    // Pages are only ever switched on here; the others keep the state TVisibles starts with. For a
    // listing without its own page the two assignments hit the same element. Example: points with
    // choice 3 give the general page, the points page and the code filter; points with choice 2
    // give the same pages without that filter.
    TVisibles v;
    v.Paginas[pfFiltros] = true;
    v.Paginas[PaginaDe(Listado)] = true;
    v.OtroSubutilizacionCod = Listado == lfpl_Puntos && OtroSubutilizacionTip == 3;
    return v;
}

// One definition of which listings show costs, used both to restrict the combo and to refuse the
// listing in Listar. A new listing with costs has to be added here to get both checks.
bool ConCostes(int Listado) { return Listado == lfpl_Acabados; }

bool PasaGenerales(const P& p, const TFilaPerfil& f)
{
    // Tests the profile's own fields and nothing from its detail lines, so Listar can discard a
    // row before any detail is built.
    if (!acepta(p.FilPerfil, f.Codigo) || !acepta(p.FilSerie, f.Serie) || !acepta(p.FilProveedor, f.Proveedor) ||
        !acepta(p.FilReagrupamiento, f.Reagrupamiento) || !acepta(p.FilTabJunquillos, f.TablaJunquillos))
        return false;
    if (!en(p.FilMaterial, f.Material) || !en(p.FilEstado, f.Estado))
        return false;
    // Trimmed first, so a new code made of blanks counts as having none.
    const bool nuevo = !General::Str_Trim(f.CodigoNuevo).isEmpty();
    // A choice outside 0 to 2 satisfies none of the three terms and would reject every profile.
    return p.FilCodigoNuevo == 0 || (p.FilCodigoNuevo == 1 && nuevo) || (p.FilCodigoNuevo == 2 && !nuevo);
}

bool PasaUtilizacion(const P& p, const TDatos_Perfil_Utilizaciones_Item& i)
{
    // All conditions must hold. In an enumeration filter 0 means no restriction, so with
    // FilUtilizacion_Giro = 2 a line whose Giro is 1 is dropped, while with 0 both pass; lines
    // whose own value is 0 cannot be asked for separately.
    return en(p.FilUtilizacion_Utilizacion, i.Utilizacion) && en(p.FilUtilizacion_Giro, i.Giro) &&
           en(p.FilUtilizacion_TipoAcabado, i.TipoAcabado) && en(p.FilUtilizacion_SiApertura, i.SiApertura) &&
           en(p.FilUtilizacion_SiLado, i.SiLado) && acepta(p.FilUtilizacion_Subutilizacion, i.Subutilizacion);
}

bool PasaAcabado(const P& p, const TDatos_Perfil_Acabados_Item& i) { return acepta(p.FilAcabado_Acabado, i.Acabado); }

bool PasaPerfilAsociado(const P& p, const TDatos_Perfil_Perfiles_Item& i, int EstadoOtro)
{
    // EstadoOtro belongs to the profile at the other end of the association; the rest comes from
    // the line itself. The Otro filters are matched with the PerfilAsociado fields, and the plain
    // use and sub-use with those of the line.
    return en(p.FilPerfilAsociado_Utilizacion, i.Utilizacion) &&
           en(p.FilPerfilAsociado_OtroUtilizacion, i.PerfilAsociadoUti) &&
           en(p.FilPerfilAsociado_OtroEstado, EstadoOtro) && en(p.FilPerfilAsociado_CorteIzq, i.CorteIzq) &&
           en(p.FilPerfilAsociado_CorteDer, i.CorteDer) && en(p.FilPerfilAsociado_SiEmparejado, i.SiEmparejado) &&
           en(p.FilPerfilAsociado_SiMecanismo, i.SiMecanismo) && en(p.FilPerfilAsociado_SiApertura, i.SiApertura) &&
           en(p.FilPerfilAsociado_SiLado, i.SiLado) && en(p.FilPerfilAsociado_SiTipoCierre, i.SiTipoCierre) &&
           en(p.FilPerfilAsociado_SiCalidad, i.SiCalidad) && en(p.FilPerfilAsociado_SiCorte, i.SiCorte) &&
           acepta(p.FilPerfilAsociado_Subutilizacion, i.Subutilizacion) &&
           acepta(p.FilPerfilAsociado_OtroCodigo, i.PerfilAsociadoCod) &&
           acepta(p.FilPerfilAsociado_OtroSubutilizacion, i.PerfilAsociadoSub);
}

bool PasaAccesorioAsociado(const P& p, const TDatos_Perfil_Accesorios_Item& i)
{
    // One failed condition rejects the line. The numeric comparisons stand first and the two text
    // filters last, so the filter objects are consulted only for lines that passed the rest.
    return en(p.FilAccesorioAsociado_Utilizacion, i.Utilizacion) && en(p.FilAccesorioAsociado_Tipo, i.Tipo) &&
           en(p.FilAccesorioAsociado_SiEmparejado, i.SiEmparejado) &&
           en(p.FilAccesorioAsociado_SiMecanismo, i.SiMecanismo) && en(p.FilAccesorioAsociado_SiCanal16, i.SiCanal16) &&
           en(p.FilAccesorioAsociado_SiApertura, i.SiApertura) && en(p.FilAccesorioAsociado_SiLado, i.SiLado) &&
           en(p.FilAccesorioAsociado_SiXUnidades, i.SiXUnidades) &&
           en(p.FilAccesorioAsociado_SiTipoCierre, i.SiTipoCierre) &&
           en(p.FilAccesorioAsociado_SiSellado, i.SiSellado) &&
           en(p.FilAccesorioAsociado_SiJuntaCentral, i.SiJuntaCentral) &&
           en(p.FilAccesorioAsociado_SiCalidad, i.SiCalidad) &&
           en(p.FilAccesorioAsociado_SiMicroventilacion, i.SiMicroventilacion) &&
           acepta(p.FilAccesorioAsociado_Subutilizacion, i.Subutilizacion) &&
           acepta(p.FilAccesorioAsociado_Accesorio, i.Accesorio);
}

bool PasaPunto(const P& p, const TDatos_Perfil_Puntos_Item& i)
{
    // The filter called Tipo is compared with the point's Caso, the same number that
    // PuntoCasoANombre turns into text.
    if (!en(p.FilPunto_Utilizacion, i.Utilizacion) || !en(p.FilPunto_Tipo, i.Caso) ||
        !en(p.FilPunto_OtroUtilizacion, i.OtroUtilizacion) || !en(p.FilPunto_SiCorte, i.SiCorte) ||
        !en(p.FilPunto_SiLado, i.SiLado) || !en(p.FilPunto_Recomendado, i.Recomendado))
        return false;
    // Distinguishes three situations of the other profile: no sub-use set, sub-use set but blank,
    // and sub-use set and matching the code filter. The code filter is consulted for 3 alone, so a
    // text left in it while it is hidden has no effect on the other choices.
    switch (p.FilPunto_OtroSubutilizacionTip) {
    case 1:
        if (i.OtroSubutilizacionSi)
            return false;
        break;
    // Two conditions are needed: the flag must be on and the code blank. A point with the flag off
    // has an irrelevant code and belongs to choice 1.
    case 2:
        if (!i.OtroSubutilizacionSi || !General::Str_Trim(i.OtroSubutilizacionCual).isEmpty())
            return false;
        break;
    case 3:
        if (!i.OtroSubutilizacionSi || !acepta(p.FilPunto_OtroSubutilizacionCod, i.OtroSubutilizacionCual))
            return false;
        break;
    default: break;
    }
    // The point's own sub-use is checked whatever the choice above, which is why the accepting
    // cases leave the switch with break instead of returning true.
    return acepta(p.FilPunto_Subutilizacion, i.Subutilizacion);
}

QString Titulo(const P& p)
{
    // Lines are added in reading order: company, sort order, general filters, filters of the
    // listing's own page, and last the special wording for points. Filters on pages the listing
    // does not use are left out, though the record may still hold values for them.
    QString t = Listados::Titulo_Empresa();
    // value() gives an empty string for an order outside the list, where operator[] would require
    // a valid index.
    Listados::Titulo_AddOrden(t, kOrdenes.value(p.Orden), true);
    // The general page comes first, and the second page is added only when it is a different one;
    // without that test the "Normal" listing would print its general filters twice.
    std::vector<TPagina> paginas{pfFiltros};
    if (PaginaDe(p.Listado) != pfFiltros)
        paginas.push_back(PaginaDe(p.Listado));
    // Held back from the general pass because its phrases make sense only under choice 3, where it
    // is added after the line that introduces it.
    const QString codOtro = QStringLiteral("FilPunto_OtroSubutilizacionCod");
    for (const TPagina pagina : paginas) {
        // The text filters with their words, then the enumerations and lists set.
        for (const TFiltroPerfil& f : Filtros())
            if (f.Pagina == pagina && f.Filtro && QLatin1String(f.Nombre) != codOtro)
                Listados::Titulo_AddFiltro(t, (p.*f.Filtro).get(), f.Palabras);
        for (const TFiltroPerfil& f : Filtros()) {
            // Skips text filters, which the loop above has dealt with, and the choice about the
            // other's sub-use, which has no Titulo.
            if (f.Pagina != pagina || !f.Titulo)
                continue;
            // 0 is the unrestricted value and gets no line. FilEstado = 2, for instance, adds
            // "Solo perfiles en estado: " followed by the text of state 2.
            if (f.Byte && p.*f.Byte != 0)
                Listados::Titulo_AddLinea(t, QString::fromUtf8(f.Titulo) + f.Texto(p.*f.Byte));
            // The number comes from the record, so both ends are checked before it is used as an
            // index; a value beyond the list prints nothing.
            if (f.Entero && p.*f.Entero > 0 && p.*f.Entero < f.Items.size())
                Listados::Titulo_AddLinea(t, QString::fromUtf8(f.Titulo) + f.Items[p.*f.Entero]);
        }
    }
    if (p.Listado == lfpl_Puntos) {
        switch (p.FilPunto_OtroSubutilizacionTip) {
        case 1: Listados::Titulo_AddLinea(t, QStringLiteral("Solo puntos con el otro sin subutilización")); break;
        case 2: Listados::Titulo_AddLinea(t, QStringLiteral("Solo puntos con el otro con subutilización vacia")); break;
        case 3:
            Listados::Titulo_AddLinea(t, QStringLiteral("Solo puntos con el otro con subutilización rellena"));
            // Looks the filter up by name to reach its field and phrases, so the wording stays in
            // Filtros() alone.
            for (const TFiltroPerfil& f : Filtros())
                if (QLatin1String(f.Nombre) == codOtro)
                    Listados::Titulo_AddFiltro(t, (p.*f.Filtro).get(), f.Palabras);
            break;
        default: break;
        }
    }
    return t;
}

// Measures travel to the report as text: DIBALTO and DIBANCHO are String fields in the master
// definitions, so the format is decided here and not in the report design.
QString MedidaTexto(double Medida) { return General::Float_ToStrShort0(0, 1, Medida); }

QString CosteTexto(double Coste) { return General::Float_ToStrShort(0, 3, Coste); }

QString CondicionesUnidas(const QStringList& Textos, int Desde)
{
    // Puts brackets round the non-empty texts from position Desde on and joins them with two
    // spaces. With {"a", "", "b", "c"} and Desde = 1 the result is "[b]  [c]". A Desde past the
    // end gives an empty string; it must not be negative.
    QStringList r;
    for (int i = Desde; i < Textos.size(); ++i)
        if (!Textos[i].isEmpty())
            r << u'[' + Textos[i] + u']';
    return r.join(QStringLiteral("  "));
}

QString UtilizacionYSubutilizacionATexto(int Utilizacion, const QString& Subutilizacion)
{
    // The number passes through DeInteger before it is used as an enumeration value, since it may
    // come straight from a report field. With sub-use "AB" the text ends in " (AB)"; with an empty
    // one the brackets are omitted.
    QString t = DatosPerfil_Utilizacion_Texto(DatosPerfil_Utilizacion_DeInteger(Utilizacion), 13);
    if (!Subutilizacion.isEmpty())
        t += QStringLiteral(" (") + Subutilizacion + u')';
    return t;
}

QString PuntoCasoANombre(int Caso)
{
    // Made available to the reports in Listar, so a report can hold the point's CASO as a number
    // for sorting and still print its name.
    return DatosPerfilPunto_Caso_Texto(DatosPerfilPunto_Caso_DeInteger(Caso), 0);
}

QStringList DefinicionesMaster(int Listado)
{
    // Each string gives a field's name, type and, where needed, its size. CODIGO, NOMBRE and
    // ESTADO must be in every listing because anyadeMaster writes them without asking; the other
    // columns are written only if they are found, so a new column needs a line here and a matching
    // one there.
    switch (Listado) {
    case lfpl_Normal:
        return {"CODIGO    ; String ;  13", "NOMBRE    ; String ;  80", "ESTADO    ; Integer     ",
                "ESTADO_   ; String ;  20", "SERIE     ; String ;  10", "CODIGONUE ; String ;  13"};
    case lfpl_SoloCodigos:
        return {"CODIGO    ; String ;  13", "NOMBRE    ; String ;  80", "ESTADO    ; Integer     "};
    case lfpl_DatosGraficos:
        return {"CODIGO    ; String ;  13", "NOMBRE    ; String ;  80", "ESTADO    ; Integer     ",
                "SERIE     ; String ;  10", "DIBALTO   ; String ;  20", "DIBANCHO  ; String ;  20",
                "IMG       ; Blob        "};
    case lfpl_DatosTecnicos:
        return {"CODIGO    ; String ;  13", "NOMBRE    ; String ;  80", "ESTADO    ; Integer     ",
                "PROVEEDOR ; String ;  30", "PROVEEDOR_; String ;   9", "REAGRUPAMI; String ;   4",
                "MATERIAL  ; String ;  20", "TABJUNQCOD; String ;  13"};
    // The detail listings share one master: the profile's heading data and its picture. What sets
    // them apart is in DefinicionesDetalle.
    case lfpl_Utilizaciones:
    case lfpl_Acabados:
    case lfpl_PerfilesAsociados:
    case lfpl_AccesoriosAsociados:
    case lfpl_Puntos:
        return {"CODIGO    ; String ;  13", "NOMBRE    ; String ;  80", "ESTADO    ; Integer     ",
                "IMG       ; Blob        "};
    default: return {};
    }
}

QStringList DefinicionesDetalle(int Listado)
{
    // CODIGO opens each definition because it ties a detail row to its profile in the master, and
    // OrdenDetalle sorts by it first. A column named in OrdenDetalle must exist here for the same
    // listing.
    switch (Listado) {
    // The use is kept twice: UTILIZAC as a number, which is what OrdenDetalle sorts by, and
    // UTILIZAC_ as text.
    case lfpl_Utilizaciones:
        return {"CODIGO    ; String ;  13", "UTILIZAC  ; Integer     ", "UTILIZAC_ ; String ;  30",
                "SUBUTILIZA; String ;   4", "GIRO      ; String ;  20", "TIPOACABA ; String ;  20",
                "CONDICIONS; Memo        "};
    case lfpl_Acabados:
        return {"CODIGO    ; String ;  13", "ACABADO   ; String ;   4", "COSTE     ; String ;  15"};
    // Here the use is kept only as a number next to the sub-use; the report function
    // UtilizacionYSubutilizacionATexto registered in Listar can turn the pair into a heading.
    case lfpl_PerfilesAsociados:
        return {"CODIGO    ; String ;  13", "UTILIZAC  ; Integer     ", "SUBUTILIZA; String ;   4",
                "LINEA     ; Integer     ", "TEXTO_0   ; String ;  50", "TEXTO_1   ; String ;  50",
                "TEXTO_2   ; String ;  50", "TEXTO_3A9 ; Memo        ", "ESTADO    ; Integer     "};
    case lfpl_AccesoriosAsociados:
        return {"CODIGO    ; String ;  13", "UTILIZAC  ; Integer     ", "SUBUTILIZA; String ;   4",
                "LINEA     ; Integer     ", "TEXTO_0   ; String ;  50", "TEXTO_1   ; String ;  50",
                "TEXTO_2   ; String ;  53", "TEXTO_3A14; String ; 200", "ESTADO    ; Integer     "};
    case lfpl_Puntos:
        return {"CODIGO    ; String ;  13", "UTILIZAC  ; Integer     ", "SUBUTILIZA; String ;   4",
                "CASO      ; Integer     ", "LINEA     ; Integer     ", "TEXTO_0   ; String ;  50",
                "TEXTO_1   ; String ;  50", "TEXTO_2   ; String ;  50", "TEXTO_3   ; String ; 200"};
    default: return {};
    }
}

QString OrdenDetalle(int Listado)
{
    switch (Listado) {
    case lfpl_Utilizaciones: return QStringLiteral("CODIGO;UTILIZAC;SUBUTILIZA");
    case lfpl_Acabados: return QStringLiteral("CODIGO;ACABADO");
    case lfpl_PerfilesAsociados:
    case lfpl_AccesoriosAsociados: return QStringLiteral("CODIGO;UTILIZAC;SUBUTILIZA;LINEA");
    case lfpl_Puntos: return QStringLiteral("CODIGO;UTILIZAC;SUBUTILIZA;CASO;LINEA");
    default: return QString();
    }
}

// The saved record is selected by the parameter type, so callers asking with this type share one
// and the same record.
Listados::TGuardado& Guardado() { return Listados::Guardado<TListado_Fichero_Perfiles_Parametros>(); }

bool Abrir()
{
    // The test keeps the table's address from being formed through a null Data; AbrirListado then
    // receives a null table.
    return Listados::AbrirListado<TListado_Fichero_Perfiles_Form>(::Data ? &::Data->Perfiles : nullptr, 178);
}

} // namespace Listado_Fichero_Perfiles


// --- The record ---------------------------------------------------------------------------------

void TListado_Fichero_Perfiles_Parametros::Campos(Listados::TCampos& C)
{
    using namespace Listado_Fichero_Perfiles;
    // The prefix has to agree with the names the constructor gives the controls, "Edt" plus the
    // filter's Nombre, which is also why that constructor renames the controls it inherits.
    C.Prefijo("Edt");
    C.Byte("Listado", Listado, 1);
    // The last branch takes for granted that Entero is set when the other two are not. A new kind
    // of filter needs a branch of its own, or a null member pointer would be used here.
    for (const TFiltroPerfil& f : Filtros()) {
        if (f.Filtro)
            C.Filtro(f.Nombre, this->*f.Filtro, f.PadLen);
        else if (f.Byte)
            C.Byte(f.Nombre, this->*f.Byte);
        else
            C.Entero(f.Nombre, this->*f.Entero, 0);
    }
}

// Only the listing is given a value here; the filters are left as they are.
void TListado_Fichero_Perfiles_Parametros::Defectos() { Listado = lfpl_Normal; }

// --- The options window -------------------------------------------------------------------------------

TListado_Fichero_Perfiles_Form::TListado_Fichero_Perfiles_Form(QWidget* parent) : TListado_Form(parent)
{
    using namespace Listado_Fichero_Perfiles;
    setObjectName(QStringLiteral("Listado_Fichero_Perfiles_Form"));
    FCaption = QStringLiteral("Listado del fichero de perfiles");
    FOrdenes = Listado_Fichero_Perfiles::kOrdenes;
    // This window names its controls "Edt".
    EdDestino->setObjectName(QStringLiteral("EdtDestino"));
    EdImpresora->setObjectName(QStringLiteral("EdtImpresora"));
    EdColor->setObjectName(QStringLiteral("EdtColor"));
    EdDuplex->setObjectName(QStringLiteral("EdtDuplex"));
    EdOrden->setObjectName(QStringLiteral("EdtOrden"));
    auto* listado = AddCombo(QStringLiteral("EdtListado"), QStringLiteral("Listado"));
    // Qt emits activated when the user picks an entry, not when code sets the index, so this
    // connection covers the user's changes and AlMostrar covers the first display.
    connect(listado, &QComboBox::activated, this, [this] { MuestraFiltros(); });

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // Rows must follow the order of TPagina: the same index selects the caption here, the grid a
    // filter is placed in and the tab that MuestraFiltros shows or hides.
    static const struct {
        const char* Nombre;
        const char* Caption;
    } kPaginasForm[kPaginas] = {{"PagFiltros", "Filtros"},
                                {"PagFiltrosUtilizacion", "Filtros utilización"},
                                {"PagFiltrosAcabado", "Filtros acabado"},
                                {"PagFiltrosPerfilAsociado", "Filtros perfil asoc."},
                                {"PagFiltrosAccesorioAsociado", "Filtros accesorio asoc."},
                                {"PagFiltrosPunto", "Filtros punto"}};
    // Grids are kept by page number because the filters are placed in a later loop, which finds
    // its grid through f.Pagina.
    std::array<QGridLayout*, kPaginas> rejillas{};
    for (int i = 0; i < kPaginas; ++i) {
        auto* pagina = new QWidget(PageControl);
        pagina->setObjectName(QLatin1String(kPaginasForm[i].Nombre));
        rejillas[size_t(i)] = new QGridLayout(pagina);
        PageControl->addTab(pagina, QString::fromUtf8(kPaginasForm[i].Caption));
    }
    const QString hint = QString::fromUtf8(Listados::kHintFiltro);
    for (const TFiltroPerfil& f : Filtros()) {
        QGridLayout* rejilla = rejillas[size_t(f.Pagina)];
        // Directs the controls created next into this page's grid, so it has to come before
        // AddFiltro or AddCombo.
        AddEn(rejilla, 8);
        const QString control = QStringLiteral("Edt") + QLatin1String(f.Nombre);
        const QString caption = QString::fromUtf8(f.Caption);
        if (f.Filtro)
            AddFiltro(control, caption, hint, f.Selecciona);
        else {
            // The combo is created without entries; LlenaCombos finds it again by this name and
            // fills it.
            TMyComboBox* c = AddCombo(control, caption);
            // Recognised by its field and not by its name. It is the one filter whose choice
            // changes what else is visible, so it refreshes the window as the listing combo does.
            if (f.Entero == &TListado_Fichero_Perfiles_Parametros::FilPunto_OtroSubutilizacionTip)
                connect(c, &QComboBox::activated, this, [this] { MuestraFiltros(); });
        }
    }
    // Ends the placement in page grids; otherwise controls added later would go on landing in the
    // page used last.
    AddEn(nullptr);
    for (QGridLayout* g : rejillas) {
        // rowCount() is the row just past the last one in use. Giving that empty row the stretch
        // absorbs the spare height, so the filters stay together at the top of the page.
        g->setRowStretch(g->rowCount(), 1);
        g->setColumnStretch(6, 1);
    }
    // The cast is unchecked, so the inherited window must keep a vertical box as its top layout.
    // Position 2 makes the tabs its third item.
    static_cast<QVBoxLayout*>(layout())->insertWidget(2, PageControl);
    FGuardado = &Listado_Fichero_Perfiles::Guardado();
    // The inherited code works through this pointer; the record itself is a member of the form, so
    // it needs no separate release.
    FParametros = &FParametrosPerfiles;
    FLeeFiltrosOcultos = true;
}

TListado_Fichero_Perfiles_Form::~TListado_Fichero_Perfiles_Form() = default;

// Paired with Form_OnDestroy. The filters in the record are held by pointer and Listar and Titulo
// use them, so listing belongs between the two calls.
void TListado_Fichero_Perfiles_Form::Form_OnCreate() { Listados::Parametros_Crea(FParametrosPerfiles); }

void TListado_Fichero_Perfiles_Form::Form_OnDestroy() { Listados::Parametros_Libera(FParametrosPerfiles); }

void TListado_Fichero_Perfiles_Form::LlenaCombos()
{
    using namespace Listado_Fichero_Perfiles;
    auto* listado = findChild<TMyComboBox*>(QStringLiteral("EdtListado"));
    // Filled before the restriction below, which works on the entries by index. It adds one to get
    // the listing number, so "Acabados", index 5, is asked about as 6.
    Combo_LlenaDeTextos(listado, kListados);
    // Costs are for the users who see them in the masters (right 7).
    Listados::OfreceSoloConPermiso7(listado, [](int i) { return ConCostes(i + 1); });
    for (const TFiltroPerfil& f : Filtros()) {
        if (f.Filtro)
            continue;
        // Text filters were skipped above because their control is not a combo. The name must be
        // built just as in the constructor, since the result is used directly.
        auto* c = findChild<TMyComboBox*>(QStringLiteral("Edt") + QLatin1String(f.Nombre));
        // The presence of a filler function tells an enumeration from a short list, whose texts
        // are in Items. The entries of both must start with the unrestricted choice, as 0 is read
        // that way.
        if (f.Llena)
            f.Llena(c, true);
        else
            Combo_LlenaDeTextos(c, f.Items);
    }
}

// Values set by code do not emit activated, so the tabs are brought into line with the selected
// listing when the window is shown.
void TListado_Fichero_Perfiles_Form::AlMostrar() { MuestraFiltros(); }

void TListado_Fichero_Perfiles_Form::MuestraFiltros()
{
    using namespace Listado_Fichero_Perfiles;
    const auto* listado = findChild<TMyComboBox*>(QStringLiteral("EdtListado"));
    const auto* tip = findChild<TMyComboBox*>(QStringLiteral("EdtFilPunto_OtroSubutilizacionTip"));
    // Index 8, "Puntos", becomes listing 9. With nothing selected the index is -1 and the listing
    // 0, which matches no entry of the list and leaves just the general page.
    const TVisibles v = FiltrosVisibles(listado->currentIndex() + 1, tip->currentIndex());
    // Hiding a tab keeps its index, unlike removing it, so page numbers and tabs stay aligned
    // however often the listing changes.
    for (int i = 0; i < kPaginas; ++i)
        PageControl->setTabVisible(i, v.Paginas[size_t(i)]);
    // The edit and its label are separate widgets and must be switched together. Both names have
    // to exist, because the result of findChild is used directly.
    for (const QString& n : {QStringLiteral("EdtFilPunto_OtroSubutilizacionCod"),
                             QStringLiteral("LabFilPunto_OtroSubutilizacionCod")})
        findChild<QWidget*>(n)->setVisible(v.OtroSubutilizacionCod);
}

std::vector<QWidget*> TListado_Fichero_Perfiles_Form::ControlesFoco() const
{
    using namespace Listado_Fichero_Perfiles;
    return {findChild<QWidget*>(QStringLiteral("EdtListado")), Button_Exit};
}

report::TReport* TListado_Fichero_Perfiles_Form::Informe(int Listado)
{
    using namespace Listado_Fichero_Perfiles;
    // A null result is how Listar learns that the number in the record is not a listing. A new
    // listing therefore needs a case here besides its definitions.
    switch (Listado) {
    case lfpl_Normal: return &ReportNormal;
    case lfpl_SoloCodigos: return &ReportSoloCodigos;
    case lfpl_DatosGraficos: return &ReportDatosGraficos;
    case lfpl_DatosTecnicos: return &ReportDatosTecnicos;
    case lfpl_Utilizaciones: return &ReportUtilizaciones;
    case lfpl_Acabados: return &ReportAcabados;
    case lfpl_PerfilesAsociados: return &ReportPerfiles;
    case lfpl_AccesoriosAsociados: return &ReportAccesorios;
    case lfpl_Puntos: return &ReportPuntos;
    default: return nullptr;
    }
}

// --- The builder ---------------------------------------------------------------------------------

void TListado_Fichero_Perfiles_Form::anyadeMaster(db::TApolloTable* Tabla, const Listado_Fichero_Perfiles::TFilaPerfil& F, const QString& Nombre)
{
    using namespace Listado_Fichero_Perfiles;
    using DiarioPresupuestos_Impreso::PonTexto;
    db::TClientDataSet& m = TablaTmpMaster;
    // The row stays open from Append to Post, so nothing in between should move this dataset or
    // append to it.
    m.Append();
    PonTexto(m, QStringLiteral("CODIGO"), F.Codigo);
    PonTexto(m, QStringLiteral("NOMBRE"), Nombre);
    // These three fields are in the definitions of every listing, so they are written without
    // looking for them first.
    m.FieldByName(QStringLiteral("ESTADO"))->SetAsInteger(F.Estado);
    // The value arrives as a function so that it is computed only when the current listing has the
    // column. "Solo códigos", which has none of the optional ones, thus avoids the supplier lookup
    // and the reading of the drawing's measures for each profile.
    const auto pon = [&m](const char* campo, const std::function<QString()>& valor) {
        if (m.FindField(QLatin1String(campo)))
            PonTexto(m, QLatin1String(campo), valor());
    };
    // The underscore column holds the text and ESTADO the number. The direct cast is possible
    // because Listar has already passed the number through DeInteger.
    pon("ESTADO_", [&] { return DatosArticulo_Estado_Texto(TDatosArticulo_Estado(F.Estado), 3); });
    pon("SERIE", [&] { return F.Serie; });
    pon("CODIGONUE", [&] { return F.CodigoNuevo; });
    pon("DIBALTO", [&] { return MedidaTexto(GeneralTable::TablaCampo_GetAsFloat(Tabla, QStringLiteral("DIBALTO"), 0)); });
    pon("DIBANCHO",
        [&] { return MedidaTexto(GeneralTable::TablaCampo_GetAsFloat(Tabla, QStringLiteral("DIBANCHO"), 0)); });
    // Here the underscore works the other way round from ESTADO_: PROVEEDOR takes the supplier's
    // name and PROVEEDOR_ the code. The name stays empty if the lookup does not fill it.
    pon("PROVEEDOR", [&] {
        QString nombre;
        Global::Proveedo_Nombre(F.Proveedor, nombre);
        return nombre;
    });
    pon("PROVEEDOR_", [&] { return F.Proveedor; });
    pon("REAGRUPAMI", [&] { return F.Reagrupamiento; });
    pon("MATERIAL", [&] { return DatosPerfil_Material_Texto(TDatosPerfil_Material(F.Material), 0); });
    pon("TABJUNQCOD", [&] { return F.TablaJunquillos; });
    if (db::TField* img = m.FindField(QStringLiteral("IMG")))
        GeneralTable::TablaCampo_CopiaBlob(Tabla->FieldByName(QStringLiteral("DIBBMP")), img);
    m.Post();
}

bool TListado_Fichero_Perfiles_Form::Listar()
{
    using namespace Listado_Fichero_Perfiles;
    TListado_Fichero_Perfiles_Parametros& p = FParametrosPerfiles;
    const int listado = p.Listado;
    // Resolved before anything is opened, so that an unknown listing number returns without
    // touching the datasets.
    report::TReport* informe = Informe(listado);
    // The combo already withholds the cost listing from users without right 7, but the number may
    // also reach the record by another way, such as saved values, so the right is checked again
    // here.
    if (!informe || (ConCostes(listado) && !Global::Permiso(7)))
        return false;
    // Depends on the numbering: the five listings with detail rows must be the last ones, starting
    // at lfpl_Utilizaciones. A new listing without detail has to be numbered before them.
    const bool conDetalle = listado >= lfpl_Utilizaciones;
    // Not named again, as its work is done when it goes out of scope. That happens after
    // FR_Ejecutar has returned, so the report still finds its data, and also if an exception
    // leaves the function.
    Listados::TCierraDatos cierre(TablaTmpMaster, &TablaTmpDetail);
    Listados::TEspera espera;
    // Prepares the columns of the chosen listing before the pass, since anyadeMaster decides what
    // to write from the fields it finds.
    GeneralTable::ClientDataset_Initialize(&TablaTmpMaster, DefinicionesMaster(listado));
    if (conDetalle)
        GeneralTable::ClientDataset_Initialize(&TablaTmpDetail, DefinicionesDetalle(listado));
    GeneralApollo::TApolloTable2* tabla = ::Data ? &::Data->Perfiles : nullptr;
    // Must come before TablaAux(), which would otherwise be called through a null pointer.
    General::RaiseParamErrorIf(!tabla, QStringLiteral("TListado_Fichero_Perfiles_Form.Listar"),
                               QStringLiteral("Tabla=nil"));
    db::TApolloTable* aux = tabla->TablaAux();
    // Trailing blanks are removed once, at reading, so the filters and the emptiness tests work on
    // the bare value.
    const auto campo = [aux](const char* nombre) {
        return General::Str_TrimRight(aux->FieldByName(QLatin1String(nombre))->AsString());
    };
    // The code filter shapes the pass itself and is still checked per row in PasaGenerales. The
    // callback returns nothing, so the pass cannot know which rows were rejected: FLeidos is not
    // the number of profiles listed.
    FLeidos = Listados::Recorre(aux, Listados::PasadaDe(QStringLiteral("COD"), p.FilPerfil.get()), &espera, [&] {
        TFilaPerfil f;
        f.Codigo = campo("CODIGO");
        f.Serie = campo("SERIE");
        f.Proveedor = campo("PROVEEDOR");
        f.Reagrupamiento = campo("REAGRUPAMI");
        f.TablaJunquillos = campo("TABJUNQCOD");
        f.CodigoNuevo = campo("CODIGONUE");
        // A number read from the table goes through DeInteger before it is stored as an
        // enumeration value; anyadeMaster later casts it back without further checks.
        f.Material = DatosPerfil_Material_DeInteger(GeneralTable::TablaCampo_GetAsInteger(aux, QStringLiteral("MATERIAL"), 0));
        f.Estado = DatosArticulo_Estado_DeInteger(GeneralTable::TablaCampo_GetAsInteger(aux, QStringLiteral("ESTADO"), 0));
        // Placed before the name is read and any row is added, so a rejected profile costs no more
        // than its filter fields.
        if (!PasaGenerales(p, f))
            return;
        // In the detail branch nothing here adds the master row, so anyadeDetalles is also given
        // the profile's name and has both levels in its hands.
        if (conDetalle)
            anyadeDetalles(aux, f, campo("NOMBRE"));
        else
            anyadeMaster(aux, f, campo("NOMBRE"));
    });
    // Sorting waits until the pass is over, because rows arrive in the order of the table. Without
    // detail the second dataset is passed as null and its order is empty. The rows are copied out
    // only when FGuardarFilas is set.
    Listados::Ordena(TablaTmpMaster, p.Orden == 1 ? QStringLiteral("NOMBRE") : QStringLiteral("CODIGO"),
                     conDetalle ? &TablaTmpDetail : nullptr, OrdenDetalle(listado), &TablaTmpMaster_DS,
                     FGuardarFilas ? &FFilasMaster : nullptr, FGuardarFilas ? &FFilasDetalle : nullptr);
    // Closed explicitly because its scope lasts until the function returns, which would keep the
    // wait in place while the report is shown.
    espera.Cierra();

    // Built from the record before PonVariables, which hands it to the report.
    FTitulo = Titulo(p);
    disenya(listado);
    Listados::PonVariables(*informe, FTitulo, p.FR.Color);
    // The report objects are members and are used again on the next listing, so the functions of
    // the previous run are removed first. This has to precede PonFuncionesEstado, whose functions
    // would otherwise be cleared as well.
    informe->ClearFunctions();
    Listados::PonFuncionesEstado(*informe);
    // value() returns an empty variant for a missing argument, so a call with too few arguments
    // gives use 0 or an empty sub-use instead of reading past the list.
    informe->AddFunction(QStringLiteral("UtilizacionYSubutilizacionATexto"), [](const QVariantList& a) -> QVariant {
        return UtilizacionYSubutilizacionATexto(a.value(0).toInt(), a.value(1).toString());
    });
    informe->AddFunction(QStringLiteral("PuntoCasoANombre"),
                         [](const QVariantList& a) -> QVariant { return PuntoCasoANombre(a.value(0).toInt()); });
    Listados::PonClic(*informe);
    // The result of running the report is the result of Listar; false thus covers both a refused
    // listing and whatever FR_Ejecutar reports as false.
    return GlobalFastReport::FR_Ejecutar(*informe, p.FR, QStringLiteral("Listado - fichero de perfiles"), true);
}

} // namespace talvex
