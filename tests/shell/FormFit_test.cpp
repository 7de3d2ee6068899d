// Every window the program has so far, opened as the program opens it on a
// 1366 x 768 and a 1280 x 1024 screen: frame inside the available area,
// closing buttons in view.  A new form adds its row to the table.
#include "FormasDelPrograma.h"
#include "ShellTestSupport.h"
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "controls/dialogs/DlgWorking.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/runtime/General_FormScale.h"
#include "shell/Utilidad_Chequeo.h"
#include "shell/Utilidad_VaciarDiarios.h"
#include "shell/Dlg_About.h"
#include "shell/Dlg_Entrada.h"
#include "shell/Dlg_PrimerInicio.h"
#include "shell/Dlg_Splash.h"
#include "shell/Dlg_UltimosCambios.h"
#include "shell/Fichero_Usuarios.h"
#include "shell/Opciones_Clave.h"
#include "shell/Opciones_Programa.h"
#include "shell/Opciones_Programa_EditDistanciaVidrio.h"
#include "shell/Opciones_Usuario.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace talvex;
using shelltest::Carpeta;
using test::FormFitCase;

namespace {

} // namespace

TEST(FormFit, StandardDialogs)
{
    test::ExpectFormsFit(formas::DialogosEstandar());
}

TEST(FormFit, FirstStartAndLogIn)
{
    QTemporaryDir nueva;
    test::ExpectFormsFit({
        {"Dlg_PrimerInicio_Form",
         [&] {
             TData data(nueva.path());
             PrimerInicio_Ejecuta(data);
         }},
        {"Dlg_Entrada_Form",
         [] {
             QString codigo, clave;
             Dlg_Entrada::Abrir(false, codigo, clave);
         }},
        {"Dlg_Splash_Form",
         [] {
             Dlg_Splash::Mostrar();
             test::CheckShownWindow(Dlg_Splash::Ventana());
             Dlg_Splash::Ocultar();
         }},
    });
}

// Every form of the program's table, opened as the program opens it on the
// demo folder, the program started as the superuser.
TEST(FormFit, EveryFormOfTheProgram)
{
    formas::ProgramaDemo programa;
    ASSERT_TRUE(programa.Iniciado);
    test::ExpectFormsFit(formas::FormasDelPrograma());
    test::ExpectFormsFit(formas::FormasDelDisenyo());
}

TEST(FormFit, ConsultedMastersAndDocumentEditorViews)
{
    formas::ProgramaDemo programa;
    ASSERT_TRUE(programa.Iniciado);
    test::ExpectFormsFit(formas::FormasMaestros());
    test::ExpectFormsFit(formas::FormasDiarios());
}

TEST(FormFit, ListingsPrintOptionsAndPreview)
{
    formas::ProgramaDemo programa;
    ASSERT_TRUE(programa.Iniciado);
    test::ExpectFormsFit(formas::FormasListados());
}

// The glass dialogs, the splash and the data upgrade's window.
TEST(FormFit, GlassDialogsSplashAndUpgrade)
{
    formas::ProgramaDemo programa;
    ASSERT_TRUE(programa.Iniciado);
    test::ExpectFormsFit(formas::FormasVidrios());
}

// At the largest scale the user's options offer, 150 %, every window still
// fits each screen with its closing buttons in view.
TEST(FormFit, EveryFormAtTheLargestScaleOffered)
{
    formas::ProgramaDemo programa;
    ASSERT_TRUE(programa.Iniciado);
    int numerador = 0, denominador = 0;
    General::Form_GetScale(numerador, denominador);
    General::Form_SetScale(150, 100);
    const auto vuelve = qScopeGuard([&] { General::Form_SetScale(numerador, denominador); });
    for (const auto& grupo : {formas::FormasDelPrograma(), formas::FormasDelDisenyo(), formas::FormasMaestros(),
                              formas::FormasDiarios(), formas::FormasListados(), formas::FormasVidrios()})
        test::ExpectFormsFit(grupo);
}
