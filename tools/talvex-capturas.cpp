// talvex-capturas OUTPUT_FOLDER: runs the program's start-up on a new demo
// data folder with two users and saves pictures of the windows it shows (the
// first-start form, the log-in form, the main window and its menus, the
// users master, the options, the journal browsers with the example journals,
// their search and paid-amount dialogs, the report preview) as PNG files.
// scripts/screenshots.sh runs it under Xvfb.
#include "controls/Application.h"
#include "controls/FormRuntime.h"
#include "controls/General_Dialogs.h"
#include "controls/General_FormScale.h"
#include "foundation/General_Paths.h"
#include "foundation/Global_Idioma.h"
#include "platform/base/Guard.h"
#include "platform/db/Field.h"
#include "shell/Dlg_About.h"
#include "shell/Dlg_Entrada.h"
#include "shell/Dlg_Splash.h"
#include "shell/Dlg_UltimosCambios.h"
#include "shell/Opciones_Clave.h"
#include "shell/Opciones_Usuario.h"
#include "shell/Dlg_PrimerInicio.h"
#include "catalogue/Datos_CondicionesProveedores.h"
#include "catalogue/Datos_DistanciasVidrios.h"
#include "controls/MyDrawGrid.h"
#include "shell/Fichero_Usuarios.h"
#include "shell/Opciones_Programa.h"
#include "controls/MyDbGrid.h"
#include "demo/Demo_Diarios.h"
#include "demo/Demo_Maestros.h"
#include "journal/browser/DiarioPresupuestos.h"
#include "store/Global_Carpetas.h"
#include "foundation/GeneralApollo.h"

#include <QTabWidget>
#include "shell/Main.h"
#include "store/Data.h"
#include "store/Datos_Claves.h"
#include "report_ui/GlobalFastReport.h"

// The structure listing the report layer's tests print.
#include "EstructurasPorSerie.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

using namespace talvex;

QString salida;
const QString kClave = QStringLiteral("demo-1234");

void guarda(QWidget* w, const QString& nombre)
{
    QApplication::processEvents();
    const QString f = QDir(salida).filePath(nombre + QStringLiteral(".png"));
    w->grab().save(f);
    std::printf("%s\n", qPrintable(f));
}

// Shows each modal form, takes its picture and answers it.
class Capturas : public ModalRunner {
public:
    int Run(TForm& form) override
    {
        form.SetModalResult(Responde(form));
        return form.ModalResult();
    }

private:
    static int Responde(TForm& form)
    {
        form.show();
        QApplication::processEvents();
        const QString nombre = form.objectName();
        if (auto* f = qobject_cast<TDlg_PrimerInicio_Form*>(&form)) {
            // The demo folder, so that the later windows show its data.
            if (auto* demo = f->findChild<QAbstractButton*>(QStringLiteral("EdContenidoDemo")))
                demo->setChecked(true);
            f->EdClave1->setText(kClave);
            f->EdClave2->setText(kClave);
            guarda(&form, nombre);
            return mrOk;
        }
        if (auto* f = qobject_cast<TDlg_Entrada_Form*>(&form)) {
            f->EdUsuario->setText(QStringLiteral("SUPER"));
            f->EdClave->setText(kClave);
            guarda(&form, nombre);
            return mrOk;
        }
        if (auto* f = qobject_cast<TOpciones_Programa_Form*>(&form)) {
            f->resize(1180, 900);
            // Example rows only where the data folder has none.
            if (f->Distancias().Items_Count() == 0) {
                f->Distancias().Items_Add(QStringLiteral("Hojas"), QStringLiteral("HOJA1-HOJA9"), 14, 9);
                f->Distancias().Items_Add(QStringLiteral("General"), QString(), 12, 8);
            }
            if (f->Condiciones().Items_Count() == 0) {
                f->Condiciones().Items_Add(Datos::dcptPerfilDescuento, QStringLiteral("PROV"),
                                           QStringLiteral("PERF01"), QStringLiteral("S70"), QString(), 12.5, 3);
                f->Condiciones().Items_Add(Datos::dcptPerfilImporte, QStringLiteral("PROV"), QStringLiteral("PERF02"),
                                           QString(), QString(), 8.75, 0);
            }
            f->Distancias_Grid->SetLinesCount(f->Distancias().Items_Count());
            f->Proveedores_Grid->SetLinesCount(f->Condiciones().Items_Count());
            f->Distancias_Grid->UpdateAll();
            f->Proveedores_Grid->UpdateAll();
            for (int i = 0; i < f->Paginas->count(); ++i) {
                f->Paginas->setCurrentIndex(i);
                guarda(&form, nombre + QLatin1Char('_') + f->Paginas->widget(i)->objectName());
            }
            f->Grid_Operacion(f->Distancias_Grid, dgeoEdit, 0);
            return mrCancel;
        }
        if (nombre == QLatin1String("DiarioPresupuestos_Buscar_Form")) {
            if (auto* e = form.findChild<QLineEdit*>(QStringLiteral("EdBuscar")))
                e->setText(QStringLiteral("puerta"));
            guarda(&form, nombre);
            return mrCancel;
        }
        if (auto* f = qobject_cast<TDiarioPresupuestos_Form*>(&form)) {
            const char* const kDiarios[] = {"", "Presupuestos", "Pedidos", "Albaranes", "Facturas"};
            QString foto = nombre + QLatin1Char('_') + QLatin1String(kDiarios[f->FDiario]);
            if (!f->FDeCliente.isEmpty())
                foto += QStringLiteral("_Cliente");
            // A row in the middle, so that the selected colours show too.
            f->Grid->RunButton(mdgb_Next);
            guarda(&form, foto);
            if (f->FDeCliente.isEmpty() && f->FDiario == Datos::dd_Presupuestos)
                f->Grid->RunButton(mdgb_UserF2);
            if (f->FDiario == Datos::dd_Facturas) {
                f->Grid->RunButton(mdgb_First);
                f->Grid->RunButton(mdgb_UserF11);
            }
            return mrCancel;
        }
        guarda(&form, nombre);
        return nombre == QLatin1String("DlgConfirmation_Form") ? mrOk : mrCancel;
    }
};

void anyadeDatos(TData& data)
{
    data.Usuarios.Abre();
    data.Usuarios.Append();
    data.Usuarios.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("ANA"));
    data.Usuarios.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("Ana Ruiz"));
    data.Usuarios.FieldByName(QStringLiteral("PERMISOS"))->SetAsString(QString(256, QLatin1Char('S')));
    DatosClaves::Usuario_PonClave(&data.Usuarios, QStringLiteral("ana-5678"));
    data.Usuarios.Post();
    data.Usuarios.Cierra();
}

} // namespace

int main(int argc, char** argv)
{
    TalvexApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: talvex-capturas CARPETA_SALIDA\n");
        return 2;
    }
    salida = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(salida);
    QTemporaryDir carpeta;
    General::Folder_SetExe(carpeta.path());
    General::Form_SetDesignSize(1024, 768);
    General::Dialogs_InstallUiHooks();
    FormRuntime::SetModalRunner(std::make_shared<Capturas>());
    auto informe = std::make_shared<RecordingReporter>();
    Guard::setReporter(informe);

    int resultado = 1;
    Guard::run([&] {
        TData data(carpeta.path());
        if (!PrimerInicio_Ejecuta(data))
            return;
        anyadeDatos(data);
        Global::CargarIdioma();
        TMainForm ventana(data);
        FormRuntime::SetMainForm(&ventana);
        ventana.show();
        if (!ventana.MainForm_OnShow({}, QStringLiteral("talvex")))
            return;
        ventana.showNormal();
        ventana.resize(1024, 700);
        guarda(&ventana, QStringLiteral("MainForm"));
        for (const char* menu : {"Menu_Ficheros", "Menu_Opciones"}) {
            QMenu* m = ventana.Grupo(QLatin1String(menu));
            m->popup(ventana.mapToGlobal(QPoint(40, 30)));
            if (QString::fromLatin1(menu) == QLatin1String("Menu_Ficheros"))
                ventana.Grupo(QStringLiteral("Menu_Fic_Materiales"))->popup(ventana.mapToGlobal(QPoint(260, 60)));
            guarda(m, QLatin1String(menu));
            if (QString::fromLatin1(menu) == QLatin1String("Menu_Ficheros")) {
                guarda(ventana.Grupo(QStringLiteral("Menu_Fic_Materiales")), QStringLiteral("Menu_Fic_Materiales"));
                ventana.Grupo(QStringLiteral("Menu_Fic_Materiales"))->hide();
            }
            m->hide();
        }
        Fichero_Usuarios::Abrir(General::tem_Edit);
        Opciones_Programa::Abrir();
        Opciones_Usuario::Abrir();
        Opciones_Clave::Abrir();
        Dlg_About::Abrir();
        {
            QFile cambios(QDir(General::Folder_Exe()).filePath(QStringLiteral("TALVEX.rtf")));
            if (cambios.open(QIODevice::WriteOnly))
                cambios.write("{\\rtf1\\ansi{\\b Versi\\'f3n 0.01}\\par C\\'e1lculo del despiece y del coste "
                              "de las estructuras.\\par Optimizaci\\'f3n de barras de los documentos.\\par}");
        }
        Dlg_UltimosCambios::Abrir(false);
        // The journals: the example documents of the demo customers.
        Demo::LlenaDiarios(data);
        {
            QMenu* m = ventana.Grupo(QStringLiteral("Menu_Diarios"));
            m->popup(ventana.mapToGlobal(QPoint(10, 30)));
            guarda(m, QStringLiteral("Menu_Diarios"));
            m->hide();
        }
        for (Datos::TDatosDiario d : {Datos::dd_Presupuestos, Datos::dd_Pedidos, Datos::dd_Albaranes, Datos::dd_Facturas})
            DiarioPresupuestos::Abrir(d, QString());
        DiarioPresupuestos::Abrir(Datos::dd_Presupuestos, Demo::kClienteParticular);
        Dlg_Splash::Mostrar();
        if (TDlg_Splash_Form* splash = Dlg_Splash::Ventana())
            guarda(splash, QStringLiteral("Dlg_Splash_Form"));
        Dlg_Splash::Ocultar();
        {
            reportdemo::EstructurasPorSerie informe;
            informe.Llena(data);
            informe.Disenya();
            GlobalFastReport::TFR_Parametros pantalla;
            GlobalFastReport::FR_Ejecutar(informe.Report, pantalla, QString(), true);
        }
        resultado = 0;
    });
    for (const QString& m : informe->messages)
        std::fprintf(stderr, "%s\n", qPrintable(m));
    return resultado;
}
