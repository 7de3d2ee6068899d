/*
 * Describes the customers master as data and opens the common browse and record form with it.
 * Maestro_Clientes builds one descriptor holding columns, indexes, controls, references, ranges
 * and a factory for the customer's own form; the three Abrir functions pass that same descriptor
 * on to Fichero and Fichero_Edit. Controls are known by name, so the names in the references and
 * ranges have to agree with those in the control list.
 */
#include "masters_business/Fichero_Clientes.h"

#include "controls/grids/MyDbGrid.h"
#include "masters_business/Clientes_Reglas.h"
#include "masters_business/Fichero_Clientes_Buscar.h"
#include "masters_business/Fichero_Clientes_Edit.h"
#include "masters_common/Fichero.h"
#include "masters_common/Fichero_Edit.h"
#include "masters_common/Maestro.h"

namespace talvex {

const TMaestro& Maestro_Clientes()
{
    // Built by the lambda at the first call and kept for the rest of the run, so callers may hold
    // the reference. The lambda must not call Maestro_Clientes itself, directly or through a
    // helper, because the static is still being initialised then.
    static const TMaestro m = [] {
        // Starts from the basic descriptor of the customers table; the assignments below replace
        // or fill in what is particular to customers, so this has to come first.
        TMaestro c = Maestro_Basico(Global::fm_Clientes);
        c.Columnas = {QStringLiteral("CODIGO"), QStringLiteral("CIFNIF"), QStringLiteral("NOMBRE")};
        // Each entry joins an index tag and its label with a semicolon, both in one string, so
        // neither part may contain a semicolon of its own.
        c.Indices = {QStringLiteral("COD;código"), QStringLiteral("NOM;nombre"), QStringLiteral("CIF;CIF/NIF")};
        // The button's function drops the result of the search dialog. Nothing has to be passed
        // back, since the search itself moves Data->Clientes to the customer it finds.
        c.BotonesUsuario = {{.Boton = mdgb_UserF2, .Nombre = "Button_UserF2", .Glifo = "FIND",
                             .Hint = "Pulse para buscar un cliente (<F2>)",
                             .Pulsado = [] { Fichero_Clientes_Buscar::Abrir(); }}};
        c.CaptionFicha = QStringLiteral("Cliente");
        // The texts are told apart by position alone: showing, modifying, adding. Changing their
        // order would put the wrong caption on the form.
        c.CaptionsFicha = {QStringLiteral("Mostrando cliente"), QStringLiteral("Modificando cliente"),
                           QStringLiteral("Añadiendo cliente")};
        c.MensajeDuplicado = QStringLiteral("Ya existe otro cliente con este código");
        c.EtiquetaCodigo = "Cliente";
        // CODIGO and NOMBRE have no entry in the control list below, so their hints are given here
        // on their own.
        c.HintCodigo = "Debe escribir el código que quiere darle al cliente para identificarlo";
        c.HintNombre = "Debe escribir el nombre fiscal del cliente";
        // Controls belong together by carrying the same group text; the constants keep the
        // spelling equal in all of them. The descriptor may keep these pointers after the lambda
        // returns, because string literals last as long as the program.
        constexpr const char* kDireccion = "Dirección";
        constexpr const char* kContacto = "Contacto";
        constexpr const char* kDetalles = "Detalles";
        // Members left out of an entry take their defaults, and designated initialisers must
        // follow the order in which the struct declares them. EdDirecc2 and EdTfno2 have no label
        // because they continue the field before them. The four discount controls are marked
        // mco_SinColocar and have no group: which of them show depends on the modes, as
        // Clientes::Visibles works out. For example, header mode 3 shows the two single
        // percentages, and mode 6 with line mode 4 shows the line combo but not the percentages.
        c.Controles = {
            {.Nombre = "EdCifnif", .Campo = "CIFNIF", .Etiqueta = "CIF/NIF",
             .Hint = "Debe escribir el CIF o NIF del cliente", .Pagina = mpg_Cabecera, .Opciones = mco_Mayusculas},
            {.Nombre = "EdObservac", .Campo = "OBSERVAC", .Etiqueta = "Observacs.",
             .Hint = "Puede escribir unas observaciones", .Pagina = mpg_Cabecera, .Opciones = mco_Ancho},
            {.Nombre = "EdSobnombre", .Campo = "SOBNOMBRE", .Etiqueta = "Sobrenombre",
             .Hint = "Puede escribir un sobrenombre para el cliente", .Pagina = mpg_Cabecera, .Opciones = mco_Ancho},
            {.Nombre = "EdPais", .Campo = "PAIS", .Etiqueta = "País",
             .Hint = "Debe escribir el código de pais en el que está", .Pagina = mpg_Cabecera,
             .Opciones = mco_Mayusculas},
            {.Nombre = "EdDirecc1", .Campo = "DIRECC1", .Etiqueta = "Dirección",
             .Hint = "Puede escribir la dirección en estas dos lineas", .Opciones = mco_Ancho, .Grupo = kDireccion},
            {.Nombre = "EdDirecc2", .Campo = "DIRECC2", .Hint = "Puede escribir la dirección en estas dos lineas",
             .Opciones = mco_Ancho, .Grupo = kDireccion},
            {.Nombre = "EdPoblac", .Campo = "POBLAC", .Etiqueta = "Población",
             .Hint = "Puede escribir la población en que está ubicado", .Opciones = mco_Ancho, .Grupo = kDireccion},
            {.Nombre = "EdCodpos", .Campo = "CODPOS", .Etiqueta = "Cod.postal",
             .Hint = "Debe escribir el código postal, o por lo menos los dos primeros dígitos.",
             .Grupo = kDireccion},
            {.Nombre = "EdProvin", .Campo = "PROVIN", .Etiqueta = "Provincia",
             .Hint = "Puede escribir la provincia en que está ubicado", .Opciones = mco_Ancho, .Grupo = kDireccion},
            {.Nombre = "EdTfno1", .Campo = "TFNO1", .Etiqueta = "Telefonos", .Hint = "Puede escribir el nº de telefono",
             .Grupo = kContacto, .Columna = 1},
            {.Nombre = "EdTfno2", .Campo = "TFNO2", .Hint = "Puede escribir el nº de telefono", .Grupo = kContacto},
            {.Nombre = "EdFax", .Campo = "FAX", .Etiqueta = "Fax", .Hint = "Puede escribir el nº de fax",
             .Grupo = kContacto},
            {.Nombre = "EdPersona", .Campo = "PERSONA", .Etiqueta = "Pers.cont.",
             .Hint = "Puede escribir el nombre de la persona de contacto.", .Opciones = mco_Ancho, .Grupo = kContacto},
            {.Nombre = "EdEmailGeren", .Campo = "EMAILGEREN", .Etiqueta = "Email ger.",
             .Hint = "Puede escribir la dirección de email del gerente", .Opciones = mco_Ancho | mco_Minusculas,
             .Grupo = kContacto},
            {.Nombre = "EdEmailAdmin", .Campo = "EMAILADMIN", .Etiqueta = "Email adm.",
             .Hint = "Puede escribir la dirección de email del departamento de administración",
             .Opciones = mco_Ancho | mco_Minusculas, .Grupo = kContacto},
            {.Nombre = "EdEmailTecni", .Campo = "EMAILTECNI", .Etiqueta = "Email tecn.",
             .Hint = "Puede escribir la dirección de email del departamento técnico",
             .Opciones = mco_Ancho | mco_Minusculas, .Grupo = kContacto},
            {.Nombre = "EdTipoiva", .Campo = "TIPOIVA", .Etiqueta = "Tipo IVA",
             .Hint = "Debe escribir el código del tipo de IVA que tiene", .Opciones = mco_Mayusculas,
             .Grupo = kDetalles},
            {.Nombre = "EdFormapago", .Campo = "FORMAPAGO", .Etiqueta = "Forma pago",
             .Hint = "Debe escribir el código de la forma de pago que tiene", .Opciones = mco_Mayusculas,
             .Grupo = kDetalles},
            {.Nombre = "EdVarios", .Campo = "VARIOS", .Etiqueta = "Varios",
             .Hint = "Sirve para indicar que el cliente son varios clientes,", .Tipo = mct_Check,
             .Grupo = kDetalles},
            {.Nombre = "EdPtjDtoQueC", .Campo = "PTJDTOQUEC",
             .Hint = "Indique si el descuento es uno solo general, o por contra se desglosa de forma individual",
             .Tipo = mct_Combo, .Opciones = mco_SinColocar},
            {.Nombre = "EdPtjDtoQueL", .Campo = "PTJDTOQUEL",
             .Hint = "Indique si el descuento es uno solo general, o por contra se desglosa de forma individual",
             .Tipo = mct_Combo, .Opciones = mco_SinColocar},
            {.Nombre = "EdPtjDtoUni1", .Campo = "PTJDTOUNI1",
             .Hint = "Indique que porcentaje de descuento hacemos al cliente", .Opciones = mco_SinColocar},
            {.Nombre = "EdPtjDtoUni2", .Campo = "PTJDTOUNI2",
             .Hint = "Indique que porcentaje de descuento hacemos al cliente", .Opciones = mco_SinColocar},
            {.Nombre = "EdNotas", .Campo = "NOTAS", .Hint = "Puede escribir unas notas sobre el cliente",
             .Pagina = mpg_Notas, .Tipo = mct_RichText},
        };
        // Ties a code field to the panel that shows the name found in another master. Campo and
        // Edit repeat the Campo and Nombre of an entry in the control list, so renaming a control
        // there means renaming it here as well.
        c.Referencias = {
            {.Campo = "PAIS", .Edit = "EdPais", .Panel = "PanPais", .Fichero = Global::fm_Paises,
             .HintPanel = "Muestra el nombre del pais"},
            {.Campo = "TIPOIVA", .Edit = "EdTipoiva", .Panel = "PanTipoiva", .Fichero = Global::fm_TiposIva,
             .HintPanel = "Muestra el nombre del tipo de IVA"},
            {.Campo = "FORMAPAGO", .Edit = "EdFormapago", .Panel = "PanFormapago", .Fichero = Global::fm_FormasPago,
             .HintPanel = "Muestra el nombre de la forma de pago"},
        };
        // Limits the two single percentages to 0..100, with the upper limit taken from the
        // discount rules so that both agree. The category percentages have no control in this list
        // and so no range here; their limit is kMaxCategoria.
        c.Rangos = {{.Campo = "PTJDTOUNI1", .Edit = "EdPtjDtoUni1", .Min = 0, .Max = Clientes::kMaxUnico},
                    {.Campo = "PTJDTOUNI2", .Edit = "EdPtjDtoUni2", .Min = 0, .Max = Clientes::kMaxUnico}};
        // Makes the customer's own form in place of a general one. It uses the descriptor it is
        // handed, whose name hides the static m outside, and captures nothing, so it does not
        // depend on the locals of the lambda around it.
        c.CreaFicha = [](const TMaestro& m, QWidget* parent) -> TFichero_Edit_Form* {
            return new TFichero_Clientes_Edit_Form(m, parent);
        };
        return c;
    }();
    return m;
}

namespace Fichero_Clientes {
// Opens the browse; the record form has its own entry points below, which share the descriptor.
bool Abrir(General::TTableEditMode Modo)
{
    return Fichero::Abrir(Maestro_Clientes(), Modo);
}
} // namespace Fichero_Clientes

namespace Fichero_Clientes_Edit {
bool Abrir(General::TRecordEditMode Modo)
{
    return Fichero_Edit::Abrir(Maestro_Clientes(), Modo);
}
// Takes the code as the caller has it; padding and the test for a blank or unknown code are left
// to the common form.
bool AbrirCodigo(const QString& Codigo)
{
    return Fichero_Edit::AbrirCodigo(Maestro_Clientes(), Codigo);
}
} // namespace Fichero_Clientes_Edit

} // namespace talvex
