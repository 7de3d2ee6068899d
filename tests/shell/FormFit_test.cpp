// Every window the program has so far, opened as the program opens it on a
// 1366 x 768 and a 1280 x 1024 screen: frame inside the available area,
// closing buttons in view.  A new form adds its row to the table.
#include "../controls/FormFitTestSupport.h"
#include "ShellTestSupport.h"
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "controls/dialogs/DlgWorking.h"
#include "controls/dialogs/General_Dialogs.h"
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

#include <gtest/gtest.h>

using namespace talvex;
using shelltest::Carpeta;
using test::FormFitCase;

namespace {

QStringList lineas(int n, const QString& texto)
{
    QStringList l;
    for (int i = 1; i <= n; ++i)
        l << texto.arg(i);
    return l;
}

// The standard dialogs, each with content that makes it as large as the
// program makes it: long messages, long lists.
const std::vector<FormFitCase>& dialogos()
{
    static const std::vector<FormFitCase> casos = {
        {"DlgConfirmation_Form", [] { General::Msg_Confirm(lineas(12, QStringLiteral("¿ Borrar la línea %1 ?")).join('\n')); }},
        {"DlgMensaje_Form", [] { General::Msg_Error(lineas(20, QStringLiteral("Causa %1 del error")).join('\n')); }},
        {"DlgMessageList_Form",
         [] { General::Msg_WarningList(QStringLiteral("Avisos"), lineas(120, QStringLiteral("Aviso %1 del cálculo"))); }},
        {"DlgRetry_Form",
         [] { General::Dialog_Retry(QStringLiteral("Registro bloqueado"), QStringLiteral("Registro bloqueado en CLIENTES"), -1); }},
        {"DlgRetryCancel_Form",
         [] {
             General::Dialog_RetryCancel(QStringLiteral("Abriendo fichero"),
                                         QStringLiteral("NO PUEDO ABRIR EL FICHERO: \r\n/datos/CLIENTES.DBF\r\n"
                                                        "Causa posible del error: \r\nbloqueado\r\n"),
                                         -1);
         }},
        {"DlgSelectOptionList_Form",
         [] {
             int i = 0;
             General::Dialog_SelectOption(QStringLiteral("Elija el nuevo orden"), lineas(40, QStringLiteral("Orden %1")), i);
         }},
        {"DlgSelectOptionsList_Form",
         [] {
             QVector<bool> marcas(200, false);
             General::Dialog_SelectOptions(QStringLiteral("Permisos"), lineas(200, QStringLiteral("Permiso %1")), marcas);
         }},
        {"DlgFileOpen_Form",
         [] {
             QString carpeta = QDir::tempPath(), fichero;
             General::Dialog_FileOpen(QString(), carpeta, fichero, true);
         }},
        {"DlgFileSave_Form",
         [] {
             QString carpeta = QDir::tempPath(), fichero = QStringLiteral("a.rtf");
             General::Dialog_FileSave(QStringLiteral(".RTF"), carpeta, fichero, true);
         }},
        {"DlgWorking_Form",
         [] {
             TDlgWorking w(QStringLiteral("Reindexando los ficheros que faltan"), true);
             test::CheckShownWindow(test::ShownWindow("DlgWorking_Form"));
         }},
    };
    return casos;
}

} // namespace

TEST(FormFit, StandardDialogs)
{
    test::ExpectFormsFit(dialogos());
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

// The forms of a started program, as the superuser.
TEST(FormFit, FormsOfTheStartedProgram)
{
    Carpeta c;
    test::DialogScope dialogos;
    shelltest::UiFalsa ui;
    ui.Entradas = {{true, QString(), shelltest::kClaveSuper}};
    ASSERT_TRUE(Global::Inicio(*c.data, ui, {}, QStringLiteral("talvex")))
        << dialogos.Reporter->messages.join('\n').toStdString();
    c.AnyadeUsuario(QStringLiteral("ANA"), QStringLiteral("ana-5678"));
    test::ExpectFormsFit({
        {"Fichero_Usuarios_Form", [] { Fichero_Usuarios::Abrir(General::tem_Edit); }},
        {"Fichero_Usuarios_Edit_Form", [] { Fichero_Usuarios_Edit::Abrir(1); }},
        {"Opciones_Programa_Form", [] { Opciones_Programa::Abrir(); }},
        {"Opciones_Programa_EditDistanciaVidrio_Form",
         [] {
             TDatos_DistanciasVidrios distancias;
             int item = -1;
             Opciones_Programa_EditDistanciaVidrio::Abrir(distancias, 2, item);
         }},
        {"Opciones_Usuario_Form", [] { Opciones_Usuario::Abrir(); }},
        {"Opciones_Clave_Form", [] { Opciones_Clave::Abrir(); }},
        {"Dlg_About_Form", [] { Dlg_About::Abrir(); }},
        {"Dlg_UltimosCambios_Form", [] { Dlg_UltimosCambios::Abrir(false); }},
        {"Utilidad_Chequeo_Form", [] { Utilidad_Chequeo::Abrir(uco_Chequeo); }},
        {"Utilidad_VaciarDiarios_Form", [] { Utilidad_VaciarDiarios::Abrir(); }},
    });
}
