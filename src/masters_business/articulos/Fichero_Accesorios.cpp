/*
 * Describes the accessories master as data and passes it to the generic browse, record and finish
 * forms, which the Abrir functions open. Maestro_Accesorios starts from Maestro_Basico and adds
 * captions, controls, lookups, ranges, checks and initial values. The lists refer to each other by
 * text: Edit in a lookup or range repeats the Nombre of a control, and Comprobaciones repeats
 * field names. A name changed in one list must therefore be changed in the others.
 */
#include "masters_business/articulos/Fichero_Accesorios.h"

#include "foundation/enums/Enums_Accessories.h"
#include "foundation/enums/Enums_Documents.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Abort.h"
#include "masters_business/articulos/Articulos_Reglas.h"
#include "masters_business/articulos/Fichero_Articulos.h"
#include "masters_common/Fichero.h"
#include "masters_common/Fichero_Edit.h"
#include "masters_common/Fichero_Edit_EditAcabado.h"
#include "masters_common/Maestro.h"
#include "platform/db/Field.h"

namespace talvex {

const TMaestro& Maestro_Accesorios()
{
    // Built on the first call and shared by all later ones, so the reference stays valid while the
    // program runs and nobody can alter the description.
    static const TMaestro m = [] {
        TMaestro a = Maestro_Basico(Global::fm_Accesorios);
        a.CaptionFicha = QStringLiteral("Accesorio");
        a.CaptionsFicha = {QStringLiteral("Mostrando accesorio"), QStringLiteral("Modificando accesorio"),
                           QStringLiteral("Añadiendo accesorio")};
        a.MensajeDuplicado = QStringLiteral("Ya existe otro accesorio con este código");
        a.EtiquetaCodigo = "Accesorio";
        a.HintNombre = "Escriba el nombre del accesorio";
        a.PaginaGeneral = QStringLiteral(" General ");
        a.CampoEstado = "ESTADO";
        a.CampoImagen = "IMG";
        a.TituloImagen = QStringLiteral("Cargar imagen de accesorio");
        a.AlturaCompleta = true;
        a.AnchoPorCampo = true;
        a.HintCopia = QStringLiteral("Pulse para hacer una copia del accesorio (<F3>)");
        // The three fillers capture nothing, so the forms can call them long after this builder
        // has ended.
        const auto tipo = [](Datos::ComboTarget* c) { Datos::DatosAccesorio_Tipo_LlenaCombo(c, false); };
        const auto unidad = [](Datos::ComboTarget* c) { Datos::DatosAccesorio_Unidad_LlenaCombo(c, false); };
        const auto estado = [](Datos::ComboTarget* c) { Datos::DatosArticulo_Estado_LlenaCombo(c, false); };
        // This assignment replaces any controls that came with Maestro_Basico, so it must precede
        // the additions below. The list is built in three steps to place the shared purchase
        // controls between the notes line and the substitutes.
        a.Controles = {
            {.Nombre = "EdObservac", .Campo = "OBSERVAC", .Etiqueta = "Observac.",
             .Hint = "Puede poner unas observaciones", .Pagina = mpg_Cabecera, .Opciones = mco_Ancho},
        };
        for (const TMaestro_Control& c : Articulos::ControlesCompra(mpg_Cabecera, "", 0))
            a.Controles.push_back(c);
        // Members not named in an entry keep the defaults of TMaestro_Control; EdTipo, for one,
        // gives no Pagina.
        const TMaestro_Control resto[] = {
            {.Nombre = "EdCodigoNue", .Campo = "CODIGONUE", .Etiqueta = "Sustituto",
             .Hint = "Puede indicar el accesorio que lo sustituye", .Pagina = mpg_Cabecera, .Opciones = mco_Mayusculas},
            {.Nombre = "EdCodigoNueI", .Campo = "CODIGONUEI", .Etiqueta = "Sustit. izq.",
             .Hint = "Puede indicar el accesorio que lo sustituye cuando la apertura es a izquierdas",
             .Pagina = mpg_Cabecera, .Opciones = mco_Mayusculas},
            {.Nombre = "EdTipo", .Campo = "TIPO", .Etiqueta = "Tipo", .Hint = "Elija el tipo de accesorio",
             .Tipo = mct_Combo, .Grupo = "Accesorio", .Llena = tipo},
            {.Nombre = "EdUnidad", .Campo = "UNIDAD", .Etiqueta = "Unidad",
             .Hint = "Elija la unidad en que se compra y se cobra", .Tipo = mct_Combo, .Grupo = "Accesorio",
             .Llena = unidad},
            {.Nombre = "EdEstado", .Campo = "ESTADO", .Etiqueta = "Estado",
             .Hint = "Elija en qué estado está en el proveedor", .Tipo = mct_Combo, .Grupo = "Accesorio",
             .Llena = estado},
            {.Nombre = "EdMicroventi", .Campo = "MICROVENTI", .Etiqueta = "Se usa en microventilación",
             .Hint = "Marque si se usa para la microventilación", .Tipo = mct_Check, .Grupo = "Accesorio"},
            {.Nombre = "EdOfertPaCod", .Campo = "OFERTPACOD", .Etiqueta = "Pack",
             .Hint = "Puede indicar el accesorio en oferta que lo sustituye si se compra en packs",
             .Opciones = mco_Mayusculas, .Grupo = "Ofertas", .Columna = 1},
            {.Nombre = "EdOfertPaUds", .Campo = "OFERTPAUDS", .Etiqueta = "Uds. pack",
             .Hint = "Indique cuántas unidades trae el pack", .Grupo = "Ofertas"},
            {.Nombre = "EdOfertUdCo1", .Campo = "OFERTUDCO1", .Etiqueta = "Oferta 1",
             .Hint = "Puede indicar un accesorio en oferta que lo sustituye al comprarlo por unidades",
             .Opciones = mco_Mayusculas, .Grupo = "Ofertas"},
            {.Nombre = "EdOfertUdUd1", .Campo = "OFERTUDUD1", .Etiqueta = "Desde uds.",
             .Hint = "Indique a partir de cuántas unidades se usa la oferta", .Grupo = "Ofertas"},
            {.Nombre = "EdOfertUdCo2", .Campo = "OFERTUDCO2", .Etiqueta = "Oferta 2",
             .Hint = "Puede indicar un accesorio en oferta que lo sustituye al comprarlo por unidades",
             .Opciones = mco_Mayusculas, .Grupo = "Ofertas"},
            {.Nombre = "EdOfertUdUd2", .Campo = "OFERTUDUD2", .Etiqueta = "Desde uds.",
             .Hint = "Indique a partir de cuántas unidades se usa la oferta", .Grupo = "Ofertas"},
            {.Nombre = "EdNotas", .Campo = "NOTAS", .Hint = "Puede escribir unas notas sobre el accesorio",
             .Pagina = mpg_Notas, .Tipo = mct_Memo},
        };
        // The entries are copied into the master, so the local array may end with the builder.
        a.Controles.insert(a.Controles.end(), std::begin(resto), std::end(resto));

        // Assigned first, because it replaces the whole list; the lookups pushed below would be
        // lost if it came after them.
        a.Referencias = Articulos::ReferenciasCompra();
        // Makes a lookup that points back at the accessories master itself: the code is optional
        // and only its existence is asked for. CODIGONUE, for example, ties the box EdCodigoNue
        // and the panel PanCodigoNue to another accessory.
        const auto existe = [](const char* campo, const char* edit, const char* panel) {
            return TMaestro_Referencia{.Campo = campo, .Edit = edit, .Panel = panel, .Fichero = Global::fm_Accesorios,
                                       .Obligatoria = false, .SoloExiste = true};
        };
        a.Referencias.push_back(existe("CODIGONUE", "EdCodigoNue", "PanCodigoNue"));
        // The left-handed substitute has no panel of its own, hence the null.
        a.Referencias.push_back(existe("CODIGONUEI", "EdCodigoNueI", nullptr));
        a.Referencias.push_back(existe("OFERTPACOD", "EdOfertPaCod", "PanOfertPaCod"));
        a.Referencias.push_back(existe("OFERTUDCO1", "EdOfertUdCo1", "PanOfertUdCo1"));
        a.Referencias.push_back(existe("OFERTUDCO2", "EdOfertUdCo2", "PanOfertUdCo2"));
        // The limits are plain numbers, not tied to the lists that fill the combos: a type
        // numbered 20 or a unit numbered 7 would need its Max raised here too. The quantities
        // start at 0, so an offer that is not used can stay at zero.
        a.Rangos = {{.Campo = "TIPO", .Edit = "EdTipo", .Min = 1, .Max = 19},
                    {.Campo = "UNIDAD", .Edit = "EdUnidad", .Min = 1, .Max = 6},
                    {.Campo = "OFERTPAUDS", .Edit = "EdOfertPaUds", .Min = 0, .Max = 9999},
                    {.Campo = "OFERTUDUD1", .Edit = "EdOfertUdUd1", .Min = 0, .Max = 9999},
                    {.Campo = "OFERTUDUD2", .Edit = "EdOfertUdUd2", .Min = 0, .Max = 9999}};
        // The left-handed substitute is checked only as it changes.
        a.Comprobaciones = {"CODIGONUE", "TIPO",       "UNIDAD",     "PROVEEDOR",  "REAGRUPAMI",
                            "OFERTPACOD", "OFERTPAUDS", "OFERTUDCO1", "OFERTUDUD1", "OFERTUDCO2",
                            "OFERTUDUD2"};
        // The enumerators are cast to int so that they are stored as plain numbers. The initial
        // supplier, 000000000, is not the protected 000000001, so a new accessory can be modified
        // later unless its supplier is changed to that one.
        a.Iniciales = {{"TIPO", int(Datos::datVarios)},
                       {"ESTADO", int(Datos::daeOk)},
                       {"UNIDAD", int(Datos::dauUnidades)},
                       {"PROVEEDOR", QStringLiteral("000000000")},
                       {"REAGRUPAMI", QStringLiteral("AVAR")}};
        // Runs when a record form is to open, on the record the main table stands on. It may call
        // Maestro_Accesorios because the static is complete by then; the same call made while the
        // builder runs would re-enter its own initialisation.
        a.CompruebaFicha = [](General::TRecordEditMode Modo) {
            const QString proveedor = Maestro_Accesorios().TablaPrincipal()->FieldByName(QStringLiteral("PROVEEDOR"))->AsString();
            // Only rem_Edit together with supplier 000000001 stops here, so showing or adding goes
            // through whatever the supplier is.
            General::AbortMsgIf(Articulos::Accesorio_Protegido(Modo, proveedor), Articulos::kMensajeProtegido);
        };
        // The inner braces fill the options of FilasArticulo by name, and the outer ones make its
        // result the single entry of Filas.
        a.Filas = {Articulos::FilasArticulo({.Palabra = "accesorio",
                                             .EtiquetaCodigo = "Accesorio",
                                             .TituloCoste = "Coste",
                                             .TextoPropuesta = [] { return QStringLiteral("Por favor espere creando acabados"); },
                                             .Permisos = {82, 79, 78}})};
        return a;
    }();
    return m;
}

namespace Fichero_Accesorios {
bool Abrir(General::TTableEditMode Modo)
{
    // The same description serves the browse here and the record form below, so a change in the
    // builder reaches both.
    return Fichero::Abrir(Maestro_Accesorios(), Modo);
}
} // namespace Fichero_Accesorios

namespace Fichero_Accesorios_Edit {
bool Abrir(General::TRecordEditMode Modo)
{
    return Fichero_Edit::Abrir(Maestro_Accesorios(), Modo);
}
bool AbrirCodigo(const QString& Codigo)
{
    // The code is handed on as received; any padding or search is left to Fichero_Edit.
    return Fichero_Edit::AbrirCodigo(Maestro_Accesorios(), Codigo);
}
} // namespace Fichero_Accesorios_Edit

namespace Fichero_Accesorios_Edit_EditAcabado {
bool Abrir(General::TRecordEditMode Modo, General::TRecordEditMode ModoFicha)
{
    // Both modes are passed on, so the finish editor knows how the record form is open as well as
    // its own mode.
    return Fichero_Edit_EditAcabado::Abrir(Maestro_Accesorios(), Modo, ModoFicha);
}
} // namespace Fichero_Accesorios_Edit_EditAcabado

} // namespace talvex
