// The main menu walked as the superuser on the demo folder: the main window
// started as the program starts it (log-in through its dialog), then every
// leaf entry the superuser sees triggered in turn.  Each must open its form
// (recorded by the modal runner, which closes it) and leave the program as it
// found it: no window left open, the main window enabled, nothing reported.
#include "ControlsTestSupport.h"
#include "DemoTestSupport.h"
#include "FormasDelPrograma.h"
#include "ShellTestSupport.h"

#include "controls/dialogs/General_Dialogs.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"
#include "controls/runtime/FormRuntime.h"
#include "demo/Demo_Diarios.h"
#include "documents/Documento_Calcular.h"
#include "foundation/idioma/Global_Idioma.h"
#include "listings/frame/Listado_Form.h"
#include "report_ui/GlobalFastReport.h"
#include "shell/Main.h"
#include "shell/Shell_Hooks.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Permisos.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <map>

using namespace talvex;

namespace {

// Records the name of every modal form it runs and closes it; a form named
// in Respuestas (a name ending in "*": every form whose name starts so) is
// answered by its script instead.
class Grabadora : public ModalRunner {
public:
    int Run(TForm& form) override
    {
        Formas << form.objectName();
        form.show();
        QApplication::processEvents();
        QStringList apagados;
        for (QWidget* b : form.findChildren<QWidget*>())
            // The duplex box follows the system's printers.
            if ((qobject_cast<QAbstractButton*>(b) || qobject_cast<TMyCheckControl*>(b)) && b->isVisibleTo(&form)
                && !b->isEnabled() && !b->objectName().endsWith(QLatin1String("Duplex")))
                apagados << b->objectName();
        apagados.sort();
        if (!apagados.isEmpty())
            Apagados << form.objectName() + QStringLiteral(": ") + apagados.join(u' ');
        for (const auto& [nombre, respuesta] : Respuestas) {
            const bool prefijo = nombre.endsWith(u'*') && form.objectName().startsWith(nombre.chopped(1));
            if (form.ModalResult() == mrNone && (form.objectName() == nombre || prefijo))
                respuesta(form);
        }
        if (form.ModalResult() == mrNone)
            form.SetModalResult(mrCancel);
        if (form.ModalResult() == mrNone)
            NoCierran << form.objectName();
        form.hide();
        return form.ModalResult();
    }
    QStringList Formas;
    QStringList NoCierran;
    // The buttons and tick boxes each form showed disabled ("form: a b …").
    QStringList Apagados;
    std::map<QString, std::function<void(TForm&)>> Respuestas;
};

struct TPaso {
    const char* Entrada;
    // The objectNames of the forms it runs, comma-separated: its own, then
    // what it opens or asks.
    const char* Formas;
    // The buttons and tick boxes each form shows disabled, "form: button
    // …|form: …": the navigation, OK and the in-grid edit by the state (glazing
    // bars and free materials are empty in the demo), and what the masters
    // that are consulted, never maintained, never offer.
    const char* Apagados;
};

// Every leaf entry the superuser sees, in the menu's order, with its form.
const TPaso kPasos[] = {
    {"Menu_Dia_Presupuestos", "DiarioPresupuestos_Form,DiarioPresupuestos_Impreso_Form",
     "DiarioPresupuestos_Form: Button_First Button_Previous"},
    {"Menu_Dia_Pedidos", "DiarioPresupuestos_Form,DiarioPresupuestos_Impreso_Form",
     "DiarioPresupuestos_Form: Button_First Button_Previous"},
    {"Menu_Dia_Albaranes", "DiarioPresupuestos_Form,DiarioPresupuestos_Impreso_Form",
     "DiarioPresupuestos_Form: Button_First Button_Previous"},
    {"Menu_Dia_Facturas", "DiarioPresupuestos_Form,DiarioPresupuestos_Impreso_Form",
     "DiarioPresupuestos_Form: Button_First Button_Previous"},
    {"Menu_Fic_Estructuras", "Fichero_Estructuras_Form",
     "Fichero_Estructuras_Form: Button_First Button_Ok Button_Previous"},
    {"Menu_Fic_Perfiles", "Fichero_Perfiles_Form",
     "Fichero_Perfiles_Form: Button_Add Button_Delete Button_Edit Button_First Button_Ok Button_Previous "
     "Button_UserF3 Button_UserF4 Button_UserF5"},
    {"Menu_Fic_Accesorios", "Fichero_Accesorios_Form",
     "Fichero_Accesorios_Form: Button_First Button_Ok Button_Previous"},
    {"Menu_Fic_Vidrios", "Fichero_Vidrios_Form",
     "Fichero_Vidrios_Form: Button_First Button_Ok Button_Previous"},
    {"Menu_Fic_VidriosFam", "Fichero_VidriosFam_Form",
     "Fichero_VidriosFam_Form: Button_First Button_Ok Button_Previous"},
    {"Menu_Fic_Barrotillos", "Fichero_Barrotillos_Form",
     "Fichero_Barrotillos_Form: Button_Delete Button_Edit Button_First Button_Last Button_Next Button_Ok "
     "Button_Previous Button_Show"},
    {"Menu_Fic_Paneles", "Fichero_Paneles_Form",
     "Fichero_Paneles_Form: Button_First Button_Ok Button_Previous"},
    {"Menu_Fic_Cajones", "Fichero_Cajones_Form",
     "Fichero_Cajones_Form: Button_First Button_Ok Button_Previous"},
    {"Menu_Fic_Lamas", "Fichero_Lamas_Form",
     "Fichero_Lamas_Form: Button_Add Button_Delete Button_Edit Button_First Button_Ok Button_Previous "
     "Button_UserF3 Button_UserF4"},
    {"Menu_Fic_Fraileros", "Fichero_Fraileros_Form",
     "Fichero_Fraileros_Form: Button_Add Button_Delete Button_Edit Button_First Button_Ok Button_Previous "
     "Button_UserF3 Button_UserF4"},
    {"Menu_Fic_Libres", "Fichero_MaterialesLibres_Form",
     "Fichero_MaterialesLibres_Form: Button_Delete Button_Edit Button_First Button_Last Button_Next "
     "Button_Ok Button_Previous Button_Show"},
    {"Menu_Fic_Conceptos", "Fichero_Conceptos_Form",
     "Fichero_Conceptos_Form: Button_First Button_Ok Button_Previous"},
    {"Menu_Fic_TabJunquillos", "Fichero_TablasJunquillos_Form",
     "Fichero_TablasJunquillos_Form: Button_Add Button_Delete Button_Edit Button_First Button_Ok "
     "Button_Previous Button_UserF3 Button_UserF4"},
    {"Menu_Fic_Subutilizaciones", "Fichero_Subutilizaciones_Form",
     "Fichero_Subutilizaciones_Form: Button_Add Button_Delete Button_EdCa Button_EdOk Button_Edit Button_Ok"},
    {"Menu_Fic_Reagrupamientos", "Fichero_Reagrupamientos_Form",
     "Fichero_Reagrupamientos_Form: Button_Add Button_Delete Button_Edit Button_First Button_Ok Button_Previous"},
    {"Menu_Fic_Series", "Fichero_Series_Form",
     "Fichero_Series_Form: Button_First Button_Ok Button_Previous"},
    {"Menu_Fic_Acabados", "Fichero_Acabados_Form",
     "Fichero_Acabados_Form: Button_Add Button_Delete Button_Edit Button_First Button_Ok Button_Previous"},
    {"Menu_Fic_Clientes", "Fichero_Clientes_Form",
     "Fichero_Clientes_Form: Button_First Button_Ok Button_Previous"},
    {"Menu_Fic_Proveedores", "Fichero_Proveedores_Form",
     "Fichero_Proveedores_Form: Button_First Button_Ok Button_Previous"},
    {"Menu_Fic_Operarios", "Fichero_Operarios_Form",
     "Fichero_Operarios_Form: Button_First Button_Ok Button_Previous"},
    {"Menu_Fic_FormasPago", "Fichero_FormasPago_Form",
     "Fichero_FormasPago_Form: Button_EditCancel Button_EditOk Button_Ok"},
    {"Menu_Fic_TiposIva", "Fichero_TiposIva_Form",
     "Fichero_TiposIva_Form: Button_EditCancel Button_EditOk Button_Ok"},
    {"Menu_Fic_Usuarios", "Fichero_Usuarios_Form",
     "Fichero_Usuarios_Form: ButtonFirst ButtonOk ButtonPrevious"},
    {"Menu_LisDia_Presupuestos", "Listado_Diario_Presupuestos_Form", ""},
    {"Menu_LisDia_Pedidos", "Listado_Diario_Presupuestos_Form", ""},
    {"Menu_LisDia_Albaranes", "Listado_Diario_Presupuestos_Form", ""},
    {"Menu_LisDia_Facturas", "Listado_Diario_Presupuestos_Form", ""},
    {"Menu_LisFic_Estructuras", "Listado_Fichero_Estructuras_Form", ""},
    {"Menu_LisFic_Perfiles", "Listado_Fichero_Perfiles_Form", ""},
    {"Menu_LisFic_Accesorios", "Listado_Fichero_Accesorios_Form", ""},
    {"Menu_LisFic_Vidrios", "Listado_Fichero_Vidrios_Form", ""},
    {"Menu_LisFic_Paneles", "Listado_Fichero_Paneles_Form", ""},
    {"Menu_LisFic_Cajones", "Listado_Fichero_Cajones_Form", ""},
    {"Menu_LisFic_Conceptos", "Listado_Fichero_Conceptos_Form", ""},
    {"Menu_LisFic_TabJunquillos", "Listado_Fichero_TablasJunquillos_Form", ""},
    {"Menu_LisFic_Subutilizaciones", "Listado_Fichero_Subutilizaciones_Form", ""},
    {"Menu_LisFic_Reagrupamientos", "Listado_Fichero_Reagrupamientos_Form", ""},
    {"Menu_LisFic_Series", "Listado_Fichero_Series_Form", ""},
    {"Menu_LisFic_Acabados", "Listado_Fichero_Acabados_Form", ""},
    {"Menu_LisFic_Clientes", "Listado_Fichero_Clientes_Form", ""},
    {"Menu_LisFic_Proveedores", "Listado_Fichero_Proveedores_Form", ""},
    {"Menu_LisFic_Operarios", "Listado_Fichero_Operarios_Form", ""},
    {"Menu_LisFic_FormasPago", "Listado_Fichero_FormasPago_Form", ""},
    {"Menu_LisFic_TiposIVA", "Listado_Fichero_TiposIva_Form", ""},
    {"Menu_LisFic_Usuarios", "Listado_Fichero_Usuarios_Form", ""},
    // Leaving without saving is confirmed.
    {"Menu_Opc_Programa", "Opciones_Programa_Form,DlgConfirmation_Form", ""},
    {"Menu_Opc_Usuario", "Opciones_Usuario_Form", ""},
    {"Menu_Opc_Clave", "Opciones_Clave_Form", ""},
    {"Menu_Uti_Indexar", "Utilidad_Chequeo_Form", ""},
    {"Menu_Uti_Comprimir", "Utilidad_Chequeo_Form", ""},
    {"Menu_Uti_VaciarDiarios", "Utilidad_VaciarDiarios_Form", ""},
    {"Menu_Ayu_Acercade", "Dlg_About_Form", ""},
    {"Menu_Ayu_UltimosCambios", "Dlg_UltimosCambios_Form", ""},
};

int Pdfs()
{
    return int(QDir(Global::CarpetaListados()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size());
}

QString GrupoDe(const QString& Entrada)
{
    for (const Main::TMenuEntrada& e : Main::Entradas())
        if (Entrada == QLatin1String(e.Nombre))
            return QLatin1String(e.Grupo);
    return {};
}

// The windows shown besides the main window.
QStringList VentanasAbiertas(const QWidget* Principal)
{
    QStringList r;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != Principal && w->isVisible() && w->isWindow() && !w->inherits("QMenu"))
            r << (w->objectName().isEmpty() ? QLatin1String(w->metaObject()->className()) : w->objectName());
    return r;
}

class MenuWalk : public ::testing::Test {
protected:
    MenuWalk()
    {
        General::Folder_SetExe(Carpeta.Dir.path());
        // The recalculation's warnings show as the program shows them while
        // the walk lasts; the tests after it recalculate as they did before.
        AnterioresAvisos = formas::InstalaComoElPrograma();
        Anterior = FormRuntime::SetModalRunner(Runner);
        AnteriorReporter = Guard::setReporter(Informes);
        // Every listing is made, to a PDF file.
        Runner->Respuestas[QStringLiteral("Listado_*")] = [](TForm& f) {
            TMyComboBox* destino = dynamic_cast<Listados::TListado_Form&>(f).EdDestino;
            destino->setCurrentIndex(int(GlobalFastReport::FR_Destino_FicheroPDF));
            emit destino->activated(int(GlobalFastReport::FR_Destino_FicheroPDF));
            f.SetModalResult(mrOk);
        };
        // Each journal prints its first document: the print dialog opens.
        Runner->Respuestas[QStringLiteral("DiarioPresupuestos_Form")] = [](TForm& f) {
            auto* imprimir = f.findChild<QAbstractButton*>(QStringLiteral("Button_UserF4"));
            ASSERT_TRUE(imprimir && imprimir->isEnabled());
            imprimir->click();
        };
        Runner->Respuestas[QStringLiteral("DlgConfirmation_Form")] = [](TForm& f) { f.SetModalResult(mrOk); };
        Runner->Respuestas[QStringLiteral("Dlg_Entrada_Form")] = [](TForm& f) {
            f.findChild<QLineEdit*>(QStringLiteral("EdClave"))->setText(QStringLiteral("demo-clave"));
            f.SetModalResult(mrOk);
        };
    }
    ~MenuWalk() override
    {
        FormRuntime::SetMainForm(nullptr);
        FormRuntime::SetModalRunner(Anterior);
        Guard::setReporter(AnteriorReporter);
        DiarioPresupuestos_Edit_Calcular::SetAvisosCalculo(AnterioresAvisos);
        General::Folder_SetExe(QString());
        Global::Sesion_Cierra();
        Global::ProgramaIniciado = false;
        Global::ResetAjustes(true);
    }

    demotest::CarpetaDemo Carpeta;
    std::shared_ptr<Grabadora> Runner = std::make_shared<Grabadora>();
    std::shared_ptr<RecordingReporter> Informes = std::make_shared<RecordingReporter>();
    std::shared_ptr<ModalRunner> Anterior;
    std::shared_ptr<talvex::Reporter> AnteriorReporter;
    std::shared_ptr<DiarioPresupuestos_Edit_Calcular::AvisosCalculo> AnterioresAvisos;
};

} // namespace

TEST_F(MenuWalk, EveryEntryTheSuperuserSeesOpensItsFormAndClosesIt)
{
    QElapsedTimer reloj;
    reloj.start();
    // The language, as the program loads it before its main window: the
    // journal listings take their file names from it.
    Global::CargarIdioma();
    TMainForm ventana(*Carpeta.D);
    FormRuntime::SetMainForm(&ventana);
    ventana.show();
    ASSERT_TRUE(ventana.MainForm_OnShow({}, QStringLiteral("talvex")))
        << Informes->messages.join('\n').toStdString();
    ASSERT_TRUE(Global::EsSuperusuario());
    ASSERT_TRUE(Runner->Formas.contains(QStringLiteral("Dlg_Entrada_Form")));
    // The example documents of the demo, so that every journal has some.
    Demo::LlenaDiarios(*Carpeta.D);

    // The table covers every entry the superuser sees, and nothing else.
    QStringList visibles, enTabla;
    for (const Main::TMenuEntrada& e : Main::Entradas()) {
        QAction* a = ventana.Accion(QLatin1String(e.Nombre));
        ASSERT_NE(a, nullptr) << e.Nombre;
        if (a->isVisible() && QLatin1String(e.Nombre) != QLatin1String("Menu_Dia_Salir"))
            visibles << QLatin1String(e.Nombre);
    }
    for (const TPaso& p : kPasos)
        enTabla << QLatin1String(p.Entrada);
    EXPECT_EQ(enTabla, visibles);

    for (const TPaso& p : kPasos) {
        const QString entrada = QLatin1String(p.Entrada);
        SCOPED_TRACE(p.Entrada);
        QAction* a = ventana.Accion(entrada);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled()) << "disabled";
        // Every menu above the entry is shown.
        for (QMenu* m = ventana.Grupo(GrupoDe(entrada)); m; m = qobject_cast<QMenu*>(m->parentWidget())) {
            EXPECT_TRUE(m->menuAction()->isVisible()) << m->objectName().toStdString();
        }
        Runner->Formas.clear();
        Runner->Apagados.clear();
        Informes->messages.clear();
        const int pdfs = Pdfs();
        a->trigger();
        QApplication::processEvents();
        if (entrada.startsWith(QLatin1String("Menu_Lis"))) {
            EXPECT_EQ(Pdfs(), pdfs + 1) << "no listing written";
        }
        EXPECT_EQ(Runner->Formas.join(u',').toStdString(), p.Formas);
        EXPECT_EQ(Runner->Apagados.join(u'|').toStdString(), p.Apagados);
        EXPECT_TRUE(Runner->NoCierran.isEmpty()) << Runner->NoCierran.join(", ").toStdString();
        Runner->NoCierran.clear();
        EXPECT_TRUE(Informes->messages.isEmpty()) << Informes->messages.join('\n').toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(VentanasAbiertas(&ventana).isEmpty()) << VentanasAbiertas(&ventana).join(", ").toStdString();
        EXPECT_TRUE(ventana.isEnabled() && ventana.isVisible());
    }

    // The entries hidden from everyone: languages, countries (a consulted
    // master, never maintained) and the import stop silently; help has none.
    const struct {
        const char* Entrada;
        bool Corre;
        QStringList Formas;
    } ocultas[] = {
        {"Menu_Fic_Idiomas", true, {}},
        {"Menu_Fic_Paises", true, {}},
        {"Menu_Uti_ImportarGestion", true, {}},
        {"Menu_Ayu_Ayuda", false, {}},
    };
    for (const auto& o : ocultas) {
        SCOPED_TRACE(o.Entrada);
        EXPECT_FALSE(ventana.Accion(QLatin1String(o.Entrada))->isVisible());
        Runner->Formas.clear();
        Informes->messages.clear();
        EXPECT_EQ(Main::MainMenu_Accion(QLatin1String(o.Entrada), true), o.Corre);
        EXPECT_EQ(Runner->Formas, o.Formas);
        EXPECT_TRUE(Informes->messages.isEmpty()) << Informes->messages.join('\n').toStdString();
        EXPECT_TRUE(VentanasAbiertas(&ventana).isEmpty()) << VentanasAbiertas(&ventana).join(", ").toStdString();
    }

    // "Salir" last: the main window closes.
    Runner->Formas.clear();
    ventana.Accion(QStringLiteral("Menu_Dia_Salir"))->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_TRUE(Runner->Formas.isEmpty()) << Runner->Formas.join(", ").toStdString();
    EXPECT_LT(reloj.elapsed(), 60000);
}
