/*
 * Describes the profiles master as data and hands that description to the common browse and record
 * forms, which do the work. Maestro_Perfiles builds it once from the basic master for fm_Perfiles,
 * adding the columns, indexes, bar buttons and controls. The opening functions all pass on that
 * one object, so browse and record form agree on fields and captions.
 */
#include "masters_profiles/perfiles/Fichero_Perfiles.h"

#include "controls/grids/MyDbGrid.h"
#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Profiles.h"
#include "masters_common/Fichero.h"
#include "masters_common/Fichero_Edit.h"
#include "masters_common/Maestro.h"
#include "masters_profiles/Maestro_SoloMostrar.h"
#include "masters_profiles/perfiles/Fichero_Perfiles_Edit.h"

namespace talvex {

const TMaestro& Maestro_Perfiles()
{
    // The lambda runs on the first call only; later calls return the same object, so a reference
    // to it stays valid for the whole run.
    static const TMaestro m = [] {
        TMaestro p = Maestro_Basico(Global::fm_Perfiles);
        p.Clase = mcl_SoloMostrar;
        p.Columnas = {QStringLiteral("CODIGO"), QStringLiteral("SERIE"), QStringLiteral("NOMBRE")};
        // Each entry is the index name and, after the semicolon, its caption.
        p.Indices = {QStringLiteral("COD;Código"), QStringLiteral("NOM;Nombre"), QStringLiteral("SERCOD;Serie+código")};
        p.CampoEstado = "ESTADO";
        p.CampoImagen = "DIBBMP";
        // Copy, change of code and the series filter stand on the bar, never enabled.
        p.BotonesUsuario = {
            Maestro_BotonApagado(mdgb_UserF3, "Button_UserF3", "COPY", "Pulse para hacer una copia del accesorio (<F3>)"),
            Maestro_BotonApagado(mdgb_UserF4, "Button_UserF4", "RENAME", "Pulse para renombrar el código (<F4>)"),
            Maestro_BotonApagado(mdgb_UserF5, "Button_UserF5", "FILTER",
                                 "Pulse para quitar/poner el filtro por serie (<F5>)"),
        };
        p.CaptionFicha = QStringLiteral("Perfil");
        p.CaptionsFicha = {QStringLiteral("Mostrando perfil"), QStringLiteral("Modificando perfil"),
                           QStringLiteral("Añadiendo perfil")};
        p.EtiquetaCodigo = "Perfil";
        // Made and bound by the pattern, placed by the profile form.
        const unsigned s = mco_SinColocar;
        // Controls with s are left for TFichero_Perfiles_Edit_Form, which fetches each by its
        // field name with ControlDe, so a field renamed here must be renamed there too. EdOk and
        // Notas_Memo lack s and are placed by the pattern in the header and on the notes page; the
        // form later moves EdOk into its own row.
        p.Controles = {
            {.Nombre = "EdProveedor", .Campo = "PROVEEDOR", .Opciones = s},
            {.Nombre = "EdReagrupami", .Campo = "REAGRUPAMI", .Opciones = s},
            {.Nombre = "EdTabjunqcod", .Campo = "TABJUNQCOD", .Opciones = s},
            {.Nombre = "EdDptMedBar", .Campo = "DPTMEDBAR", .Opciones = s},
            {.Nombre = "EdDptMedDes", .Campo = "DPTMEDDES", .Opciones = s},
            {.Nombre = "EdDptMedSie", .Campo = "DPTMEDSIE", .Opciones = s},
            {.Nombre = "EdMaterial", .Campo = "MATERIAL", .Tipo = mct_Combo, .Opciones = s,
             .Llena = [](Datos::ComboTarget* c) { Datos::DatosPerfil_Material_LlenaCombo(c, false); }},
            {.Nombre = "EdPeso", .Campo = "PESO", .Opciones = s},
            {.Nombre = "EdSerie", .Campo = "SERIE", .Opciones = s},
            {.Nombre = "EdCodigoNue", .Campo = "CODIGONUE", .Opciones = s},
            {.Nombre = "EdObservac", .Campo = "OBSERVAC", .Opciones = s},
            {.Nombre = "EdEstado", .Campo = "ESTADO", .Tipo = mct_Combo, .Opciones = s,
             .Llena = [](Datos::ComboTarget* c) { Datos::DatosArticulo_Estado_LlenaCombo(c, false); }},
            {.Nombre = "EdOk", .Campo = "OK", .Etiqueta = "Ok", .Pagina = mpg_Cabecera, .Tipo = mct_Check},
            {.Nombre = "Notas_Memo", .Campo = "NOTAS", .Pagina = mpg_Notas, .Tipo = mct_Memo},
        };
        // Lets the common record form code make the profile form without knowing its class; a
        // parent passed in owns it as a Qt child.
        p.CreaFicha = [](const TMaestro& maestro, QWidget* parent) -> TFichero_Edit_Form* {
            return new TFichero_Perfiles_Edit_Form(maestro, parent);
        };
        return p;
    }();
    return m;
}

namespace Fichero_Perfiles {
bool Abrir(General::TTableEditMode Modo)
{
    return Fichero::Abrir(Maestro_Perfiles(), Modo);
}
} // namespace Fichero_Perfiles

namespace Fichero_Perfiles_Edit {
bool Abrir(General::TRecordEditMode Modo)
{
    return Fichero_Edit::Abrir(Maestro_Perfiles(), Modo);
}
bool AbrirCodigo(const QString& Codigo)
{
    return Fichero_Edit::AbrirCodigo(Maestro_Perfiles(), Codigo);
}
} // namespace Fichero_Perfiles_Edit

} // namespace talvex
