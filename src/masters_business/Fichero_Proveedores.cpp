/*
 * Describes the supplier master and gives it a record form of its own. Maestro_Proveedores lists
 * the columns, orders, controls, references and ranges, and its CreaFicha builds the local form
 * class, so the generic Fichero_Edit can open a supplier without knowing that class. The form
 * takes its behaviour from the one shared with customers and supplies only the last validation
 * step. Control names link the lists: references and ranges point to edits by the Nombre given in
 * Controles.
 */
#include "masters_business/Fichero_Proveedores.h"

#include "masters_business/Fichero_Terceros_Edit.h"
#include "masters_common/Fichero.h"
#include "masters_common/Fichero_Edit.h"
#include "masters_common/Maestro.h"

namespace talvex {

namespace {

// Local to this file, since CreaFicha is the only place that builds it. It has no Q_OBJECT, so
// Qt's meta-object reports the class name of its base.
class TFichero_Proveedores_Edit_Form : public TFichero_Terceros_Edit_Form {
public:
    TFichero_Proveedores_Edit_Form(const TMaestro& Maestro, QWidget* parent)
        : TFichero_Terceros_Edit_Form(Maestro, QStringLiteral("proveedor"), parent)
    {
        // Gives the form a name of its own, which the meta-object cannot supply here.
        setObjectName(QStringLiteral("Fichero_Proveedores_Edit_Form"));
    }

protected:
    // Suppliers have no discount modes to settle, so this step is just the range checks, in the
    // order of Rangos. The table is not needed because each range names its own field and edit.
    void ValidaResto(db::TDataSet*) override
    {
        for (const TMaestro_Rango& r : Maestro().Rangos)
            Rango_OnValidate(r);
    }
};

} // namespace

// Built once on the first call and shared by browse and form. Everything is filled in before the
// object becomes constant, so later code can only read it.
const TMaestro& Maestro_Proveedores()
{
    static const TMaestro m = [] {
        TMaestro p = Maestro_Basico(Global::fm_Proveedores);
        p.Columnas = {QStringLiteral("CODIGO"), QStringLiteral("CIFNIF"), QStringLiteral("NOMBRE")};
        // Each entry joins a short key and the text for the user with a semicolon, as in
        // "NOM;nombre". The order differs from Columnas, where CIFNIF comes second, so a position
        // in one list says nothing about the other.
        p.Indices = {QStringLiteral("COD;código"), QStringLiteral("NOM;nombre"), QStringLiteral("CIF;CIF/NIF")};
        p.CaptionFicha = QStringLiteral("Proveedor");
        p.CaptionsFicha = {QStringLiteral("Mostrando proveedor"), QStringLiteral("Modificando proveedor"),
                           QStringLiteral("Añadiendo proveedor")};
        p.MensajeDuplicado = QStringLiteral("Ya existe otro proveedor con este código");
        p.EtiquetaCodigo = "Proveedor";
        p.HintNombre = "Debe escribir el nombre fiscal del proveedor";
        // The entries name only what differs from the defaults; those without Pagina stay on the
        // default page. C++ wants the named members in the order of their declaration, so a new
        // one cannot go just anywhere. The second address line and the second telephone have no
        // Etiqueta, as they continue the line above. Entries with the same Grupo text belong
        // together, so a misspelt name would start another group.
        p.Controles = {
            {.Nombre = "EdCifnif", .Campo = "CIFNIF", .Etiqueta = "CIF/NIF",
             .Hint = "Debe escribir el CIF o NIF del proveedor", .Pagina = mpg_Cabecera, .Opciones = mco_Mayusculas},
            {.Nombre = "EdSobnombre", .Campo = "SOBNOMBRE", .Etiqueta = "Sobrenombre",
             .Hint = "Puede escribir un sobrenombre para el proveedor", .Pagina = mpg_Cabecera, .Opciones = mco_Ancho},
            {.Nombre = "EdObservac", .Campo = "OBSERVAC", .Etiqueta = "Observacs.",
             .Hint = "Puede escribir unas observaciones", .Pagina = mpg_Cabecera, .Opciones = mco_Ancho},
            {.Nombre = "EdPais", .Campo = "PAIS", .Etiqueta = "País",
             .Hint = "Debe escribir el código de pais en el que está", .Pagina = mpg_Cabecera,
             .Opciones = mco_Mayusculas},
            {.Nombre = "EdDirecc1", .Campo = "DIRECC1", .Etiqueta = "Dirección",
             .Hint = "Puede escribir la dirección en estas dos lineas", .Opciones = mco_Ancho, .Grupo = "Dirección"},
            {.Nombre = "EdDirecc2", .Campo = "DIRECC2", .Hint = "Puede escribir la dirección en estas dos lineas",
             .Opciones = mco_Ancho, .Grupo = "Dirección"},
            {.Nombre = "EdPoblac", .Campo = "POBLAC", .Etiqueta = "Población",
             .Hint = "Puede escribir la población en que está ubicado", .Opciones = mco_Ancho, .Grupo = "Dirección"},
            {.Nombre = "EdCodpos", .Campo = "CODPOS", .Etiqueta = "Cod.postal",
             .Hint = "Debe escribir el código postal, o por lo menos los dos primeros dígitos.",
             .Grupo = "Dirección"},
            {.Nombre = "EdProvin", .Campo = "PROVIN", .Etiqueta = "Provincia",
             .Hint = "Puede escribir la provincia en que está ubicado", .Opciones = mco_Ancho, .Grupo = "Dirección"},
            {.Nombre = "EdTfno1", .Campo = "TFNO1", .Etiqueta = "Telefonos", .Hint = "Puede escribir el nº de telefono",
             .Grupo = "Contacto", .Columna = 1},
            {.Nombre = "EdTfno2", .Campo = "TFNO2", .Hint = "Puede escribir el nº de telefono", .Grupo = "Contacto"},
            {.Nombre = "EdFax", .Campo = "FAX", .Etiqueta = "Fax", .Hint = "Puede escribir el nº de fax",
             .Grupo = "Contacto"},
            {.Nombre = "EdPersona", .Campo = "PERSONA", .Etiqueta = "Pers.cont.",
             .Hint = "Puede escribir el nombre de la persona de contacto.", .Opciones = mco_Ancho, .Grupo = "Contacto"},
            {.Nombre = "EdEmail", .Campo = "EMAIL", .Etiqueta = "Email",
             .Hint = "Puede escribir la dirección de email", .Opciones = mco_Ancho | mco_Minusculas,
             .Grupo = "Contacto"},
            {.Nombre = "EdTipoiva", .Campo = "TIPOIVA", .Etiqueta = "Tipo IVA",
             .Hint = "Debe escribir el código del tipo de IVA que tiene", .Opciones = mco_Mayusculas,
             .Grupo = "Detalles"},
            {.Nombre = "EdFormapago", .Campo = "FORMAPAGO", .Etiqueta = "Forma pago",
             .Hint = "Debe escribir el código de la forma de pago que tiene", .Opciones = mco_Mayusculas,
             .Grupo = "Detalles"},
            {.Nombre = "EdPorDto1", .Campo = "PORDTO1", .Etiqueta = "Descuento 1",
             .Hint = "Indique el porcentaje de descuento que nos hace el proveedor", .Grupo = "Detalles"},
            {.Nombre = "EdPorDto2", .Campo = "PORDTO2", .Etiqueta = "Descuento 2",
             .Hint = "Indique el segundo porcentaje de descuento que nos hace el proveedor", .Grupo = "Detalles"},
            {.Nombre = "EdNotas", .Campo = "NOTAS", .Hint = "Puede escribir unas notas sobre el proveedor",
             .Pagina = mpg_Notas, .Tipo = mct_RichText},
        };
        // Every Edit here is the Nombre of a control above, and Fichero says which master the code
        // is looked up in. Obligatoria is not given, unlike in the reference of concepts, so its
        // default holds for all three.
        p.Referencias = {
            {.Campo = "PAIS", .Edit = "EdPais", .Panel = "PanPais", .Fichero = Global::fm_Paises},
            {.Campo = "TIPOIVA", .Edit = "EdTipoiva", .Panel = "PanTipoiva", .Fichero = Global::fm_TiposIva},
            {.Campo = "FORMAPAGO", .Edit = "EdFormapago", .Panel = "PanFormapago", .Fichero = Global::fm_FormasPago},
        };
        // Both discounts run from 0 to 99.99: 99.99 is the highest value, and 100 or a negative
        // one falls outside. ValidaResto goes through these two entries.
        p.Rangos = {{.Campo = "PORDTO1", .Edit = "EdPorDto1", .Min = 0, .Max = 99.99},
                    {.Campo = "PORDTO2", .Edit = "EdPorDto2", .Min = 0, .Max = 99.99}};
        // The lambda uses the maestro it is passed, not the static m, which is still being built
        // at this point. The form is created with new: a parent, if there is one, deletes it,
        // otherwise the caller owns it.
        p.CreaFicha = [](const TMaestro& m, QWidget* parent) -> TFichero_Edit_Form* {
            return new TFichero_Proveedores_Edit_Form(m, parent);
        };
        return p;
    }();
    return m;
}

namespace Fichero_Proveedores {
// The browse needs only the description; the supplier's own form comes into play through
// CreaFicha.
bool Abrir(General::TTableEditMode Modo)
{
    return Fichero::Abrir(Maestro_Proveedores(), Modo);
}
} // namespace Fichero_Proveedores

namespace Fichero_Proveedores_Edit {
bool Abrir(General::TRecordEditMode Modo)
{
    return Fichero_Edit::Abrir(Maestro_Proveedores(), Modo);
}
// Opens the form on one supplier by code, where Abrir takes only a mode.
bool AbrirCodigo(const QString& Codigo)
{
    return Fichero_Edit::AbrirCodigo(Maestro_Proveedores(), Codigo);
}
} // namespace Fichero_Proveedores_Edit

} // namespace talvex
