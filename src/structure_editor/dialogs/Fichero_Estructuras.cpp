#include "structure_editor/dialogs/Fichero_Estructuras.h"

#include "masters_common/Fichero.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestros.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura.h"

#include <QString>

namespace talvex {

QString Estructuras_OKCALCStr(bool OkCalc)
{
    return OkCalc ? QStringLiteral("✓") : QString();
}

const TMaestro& Maestro_Estructuras()
{
    static const TMaestro m = [] {
        TMaestro e = Maestro_Basico(Global::fm_Estructuras);
        e.CampoNombre = QStringLiteral("DESCRIPCOP");
        e.Columnas = {QStringLiteral("OKCALCStr"), QStringLiteral("CODIGO"), QStringLiteral("SERIE"),
                      QStringLiteral("DESCRIPCOP")};
        // The tick centred in its narrow column.
        e.Alineaciones = {Qt::AlignCenter};
        e.Indices = {QStringLiteral("COD;Código"), QStringLiteral("DES;Descripción"),
                     QStringLiteral("SERCOD;Serie+codigo"), QStringLiteral("SERDES;Serie+descripción")};
        e.OnCalcFields = [](db::TDataSet* t) {
            t->FieldByName(QStringLiteral("OKCALCStr"))
                ->SetAsString(Estructuras_OKCALCStr(t->FieldByName(QStringLiteral("OKCALC"))->AsBoolean()));
        };
        e.CampoImagen = "IMG";
        // A structure is deleted with right 27 alone, whoever stamped it.
        e.BorrarPideAjeno = false;
        // The record is the structure line editor's, which checks the
        // catalogue's rights (add, edit, another user's record, show) itself.
        e.AbrirFicha = [](General::TRecordEditMode Modo) {
            return DiarioPresupuestos_Edit_LineaEstructura::Abrir(Datos::ddloe_Estructuras, Modo, Datos::dtlNormal);
        };
        return e;
    }();
    return m;
}

namespace Fichero_Estructuras {

bool Abrir(General::TTableEditMode Modo)
{
    return Fichero::Abrir(Maestro_Estructuras(), Modo);
}

void Instala()
{
    Maestros::Instala(Maestro_Estructuras());
}

} // namespace Fichero_Estructuras

} // namespace talvex
