/*
 * Declares the master of glass families and opens its browse, which differs from the common one in
 * how a row is deleted. Maestro_VidriosFam is built once and supplies both the browse form and the
 * opening of the family's own record form. Button presses reach Grid_OnButton, which keeps the
 * delete for itself and leaves the others to the common form.
 */
#include "masters_business/vidrios/Fichero_VidriosFam.h"

#include "controls/grids/MyDbGrid.h"
#include "masters_business/vidrios/Fichero_Vidrios.h"
#include "masters_business/vidrios/Fichero_VidriosFam_Edit.h"
#include "masters_business/vidrios/Vidrios_Operaciones.h"
#include "masters_common/Maestro.h"

namespace talvex {

const TMaestro& Maestro_VidriosFam()
{
    static const TMaestro m = [] {
        TMaestro f = Maestro_Basico(Global::fm_VidriosFam);
        f.Caption = QStringLiteral("Vidrios familias");
        f.Titulos = {QStringLiteral("Familias de vidrios"), QStringLiteral("Familias de vidrios"),
                     QStringLiteral("Familias de vidrios"), QStringLiteral("Familias de vidrios")};
        f.Indices = {QStringLiteral("COD;Código"), QStringLiteral("NOM;Nombre")};
        f.CaptionFicha = QStringLiteral("Familia de vidrios");
        f.CaptionsFicha = {QStringLiteral("Mostrando familia de vidrios"), QStringLiteral("Modificando familia de vidrios"),
                           QStringLiteral("Añadiendo familia de vidrios")};
        f.EtiquetaCodigo = "Familia";
        // True selects the family versions of copy, rename and bulk change; with False these
        // buttons would act on the glasses.
        f.BotonesUsuario = Vidrios::BotonesCopiaYCambios(true);
        f.AbrirFicha = [](General::TRecordEditMode Modo) { return Fichero_VidriosFam_Edit::Abrir(Modo); };
        f.CreaBrowse = [](const TMaestro& maestro, QWidget* parent) -> TFichero_Form* {
            return new TFichero_VidriosFam_Form(maestro, parent);
        };
        // As a glass: right 87 alone, whoever stamped the family.
        f.BorrarPideAjeno = false;
        return f;
    }();
    return m;
}

TFichero_VidriosFam_Form::TFichero_VidriosFam_Form(const TMaestro& Maestro, QWidget* parent)
    : TFichero_Form(Maestro, parent)
{
}

void TFichero_VidriosFam_Form::Grid_OnButton(int Boton, bool& DefProc)
{
    // A family's delete is its own: its glasses keep its values.
    if (Boton == mdgb_Delete) {
        // Cleared before the delete starts, so the grid's default action stays off even if
        // BorrarFamilia is cut short.
        DefProc = false;
        VidriosOperaciones::BorrarFamilia();
        // The delete runs outside the grid's own handling, so a repaint is requested here.
        Grid->viewport()->update();
        return;
    }
    TFichero_Form::Grid_OnButton(Boton, DefProc);
}

namespace Fichero_VidriosFam {

bool Abrir(General::TTableEditMode Modo)
{
    return Fichero::Abrir(Maestro_VidriosFam(), Modo);
}

} // namespace Fichero_VidriosFam

} // namespace talvex
