// The structure editor's dialogs on a 1366 x 768 and a 1280 x 1024 screen:
// frame inside the available area, closing buttons in view. The modules
// dialog is opened with all ten columns, the profile editors on a frame's
// left and bottom sides; the insertion dialog's largest
// state (24 opening buttons) is checked in its own test.
#include "EditorTestSupport.h"

#include "FormFitTestSupport.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer.h"
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota.h"
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto.h"
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_Modulos.h"

using namespace editortest;

TEST(StructureEditorFormFit, DialogsFitSmallScreens)
{
    static TEstructura diez;
    std::vector<TEstructuraModulo> m(10, modulo(500, 1200));
    diez.SetModulos(10, std::vector<bool>(9, true), false, true, true, true, true, m);
    static TEstructura fijo;
    static int marco = -1, travesano = -1;
    if (marco < 0)
        fijoConMontante(fijo, marco, travesano);
    test::ExpectFormsFit({
        {"DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1_Form",
         [] { DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1::Abrir(General::rem_Edit, &fijo, marco, 0, 1); }},
        {"DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer2_Form",
         [] {
             DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer2::Abrir(General::rem_Add, &fijo, marco, 0, 4, 0);
         }},
        {"DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form",
         [] {
             bool r = true;
             int a = 0, n = 1, f = 3;
             QString d = QStringLiteral("Travesaño del montante");
             DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota::Abrir(r, a, n, f, d, 0, 1500);
         }},
        {"DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto_Form",
         [] {
             TDatosEstructura_ElementoTipo t = deetUnknow;
             int z = 0;
             bool h = false;
             TEstructuraElementoInfo i;
             DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto::Abrir(deef_Recuadro, t, z, h, i);
         }},
        {"DiarioPresupuestos_Edit_LineaEstructura_Modulos_Form",
         [] { DiarioPresupuestos_Edit_LineaEstructura_Modulos::Abrir(&diez); }},
    });
}
