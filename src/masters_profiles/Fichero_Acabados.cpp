/*
 * Declares one master, the finishes, as a TMaestro value and passes that same object to the shared
 * browse and record form. Maestro_Acabados takes the basic declaration and changes its captions,
 * columns, check boxes and a calculated column. The three openers add only a mode or a code, so a
 * change in the declaration reaches both forms.
 */
#include "masters_profiles/Fichero_Acabados.h"

#include "masters_common/Fichero.h"
#include "masters_common/Fichero_Edit.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Reglas.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

namespace talvex {

const TMaestro& Maestro_Acabados()
{
    // The lambda runs once, on the first call; later calls give the same object, so references to
    // it stay valid while the program runs.
    static const TMaestro m = [] {
        TMaestro a = Maestro_Basico(Global::fm_Acabados);
        a.Clase = mcl_SoloMostrar;
        a.CaptionFicha = QStringLiteral("Editando acabado");
        a.CaptionsFicha = {QStringLiteral("Mostrando acabado"), QStringLiteral("Mostrando acabado"),
                           QStringLiteral("Mostrando acabado")};
        a.Columnas = {QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"), QStringLiteral("VBStr")};
        // VBStr is worked out from VARIOS and BICOLOR, so the dataset must carry both fields even
        // though the browse lists neither as a column.
        a.OnCalcFields = [](db::TDataSet* t) {
            t->FieldByName(QStringLiteral("VBStr"))
                ->SetAsString(Maestro_VBStr(t->FieldByName(QStringLiteral("VARIOS"))->AsBoolean(),
                                            t->FieldByName(QStringLiteral("BICOLOR"))->AsBoolean()));
        };
        a.EtiquetaCodigo = "Acabado";
        // Only the pointers are local; the literals last as long as the program, so a control that
        // keeps one stays valid inside m.
        const char* kPara = "Se puede especificar para";
        const char* kHint = "Indique si este acabado se puede especificar en dicha casilla al hacer un presupuesto";
        // The last five controls give their values by position, so a new member in the middle of
        // the control's structure would shift them.
        a.Controles = {
            {.Nombre = "EdVarios", .Campo = "VARIOS", .Etiqueta = "Varios", .Pagina = mpg_Cabecera, .Tipo = mct_Check},
            {.Nombre = "EdBicolor", .Campo = "BICOLOR", .Etiqueta = "Bicolor", .Pagina = mpg_Cabecera,
             .Tipo = mct_Check},
            {"EdEnPerfiles", "ENPERFILES", "Perfiles generales", kHint, mpg_Cabecera, mct_Check, 0, kPara},
            {"EdEnPerfileI", "ENPERFILEI", "Perfiles int./ext.", kHint, mpg_Cabecera, mct_Check, 0, kPara},
            {"EdEnPerfileM", "ENPERFILEM", "Perfiles madera", kHint, mpg_Cabecera, mct_Check, 0, kPara},
            {"EdEnAccesori", "ENACCESORI", "Accesorios", kHint, mpg_Cabecera, mct_Check, 0, kPara},
            {"EdEnPaneles", "ENPANELES", "Paneles", kHint, mpg_Cabecera, mct_Check, 0, kPara},
        };
        return a;
    }();
    return m;
}

namespace Fichero_Acabados {
bool Abrir(General::TTableEditMode Modo)
{
    return Fichero::Abrir(Maestro_Acabados(), Modo);
}
} // namespace Fichero_Acabados

namespace Fichero_Acabados_Edit {
bool Abrir(General::TRecordEditMode Modo)
{
    return Fichero_Edit::Abrir(Maestro_Acabados(), Modo);
}
bool AbrirCodigo(const QString& Codigo)
{
    return Fichero_Edit::AbrirCodigo(Maestro_Acabados(), Codigo);
}
} // namespace Fichero_Acabados_Edit

} // namespace talvex
