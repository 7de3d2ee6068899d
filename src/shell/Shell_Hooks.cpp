/*
 * Connects libraries that do not know each other by handing functions and small adapter objects to
 * their setters. Each Install function fills its own group of hooks, and the lower library later
 * calls back through them into a dialog, a form or a control. The adapters keep no state: they
 * pass the call on, or, for the log, work out the file again for each line. A hook has to be
 * installed before the first action that relies on it.
 */
#include "shell/Shell_Hooks.h"

#include "controls/inputs/Filtros_Controls.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/runtime/FormRuntime.h"
#include "documents/Documento_Calcular.h"
#include "foundation/general/MyLog.h"
#include "journal/Diario_Instala.h"
#include "journal/browser/DiarioPresupuestos.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_EditCondicionProveedor.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_Porcentajes.h"
#include "journal/editor/DiarioPresupuestos_Edit.h"
#include "platform/base/ProgramLog.h"
#include "printouts/dialog/DiarioPresupuestos_Impreso_Dialogo.h"
#include "masters_business/Fichero_Clientes.h"
#include "masters_business/Fichero_Paises.h"
#include "masters_business/Fichero_Proveedores.h"
#include "masters_business/MastersBusiness.h"
#include "masters_business/articulos/Fichero_Accesorios.h"
#include "masters_business/vidrios/Fichero_Vidrios_Edit.h"
#include "masters_business/vidrios/Fichero_VidriosFam_Edit.h"
#include "masters_common/Maestros.h"
#include "masters_profiles/Fichero_Acabados.h"
#include "masters_profiles/junquillos/Fichero_TablasJunquillos.h"
#include "masters_profiles/perfiles/Fichero_Perfiles.h"
#include "masters_profiles/MastersProfiles.h"
#include "report_ui/GlobalFastReport_Clic.h"
#include "shell/Fichero_Usuarios.h"
#include "shell/Opciones_Programa.h"
#include "store/Global_Ajustes.h"
#include "store/Global_Lookups.h"
#include "store/Filtros.h"
#include "store/Global_Carpetas.h"
#include "store/Global_DiarioHooks.h"
#include "structure_editor/contents/EstructuraEditor_Instala.h"
#include "structure_editor/dialogs/Fichero_Estructuras.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura.h"

#include <QDir>
#include <QFileInfo>

namespace Shell {

namespace {

// Adapter without state: the filters hold an edit control as a plain QWidget, and the functions of
// FiltrosControls do the reading, writing and focusing.
class FiltrosEditControls : public Filtros::ControlHooks {
public:
    bool GetTexto(QWidget* ed, QString& texto) override { return FiltrosControls::GetTexto(ed, texto); }
    bool SetTexto(QWidget* ed, const QString& texto) override { return FiltrosControls::SetTexto(ed, texto); }
    void SetFocus(QWidget* ed) override { FiltrosControls::SetFocus(ed); }
};

class AvisosCalculoDialogo : public talvex::DiarioPresupuestos_Edit_Calcular::AvisosCalculo {
public:
    void Aviso(const QString& Titulo, const QStringList& Lineas) override { General::Msg_WarningList(Titulo, Lineas); }
};

// Opens, appends and closes the file for every line, so that a crash loses
// nothing; the Logs folder is made when the data folder exists.
class RegistroIncidencias : public talvex::LogSink {
public:
    void write(const QString& line) override
    {
        // The path is asked for on every line, so the log follows the data folder when it changes.
        const QString fichero = FicheroIncidencias();
        const QFileInfo carpeta(QFileInfo(fichero).absolutePath());
        // Makes one level only. For /datos/Logs/Incidencias.txt, carpeta is /datos/Logs and its
        // absolutePath() is /datos; when /datos does not exist the line is dropped in silence
        // instead of creating a data folder by accident.
        if (!carpeta.isDir() && !(QFileInfo(carpeta.absolutePath()).isDir() && QDir().mkdir(carpeta.filePath())))
            return;
        talvex::TLogFile log;
        log.SetFileName(fichero);
        log.Open();
        log.AddLine(line);
        log.Close();
    }
};

class DiarioDialogos : public talvex::Global::TDiarioHooks {
public:
    bool Diario_AbrirCliente(talvex::Datos::TDatosDiario Diario, const QString& Cliente) override
    {
        return talvex::DiarioPresupuestos::Abrir(Diario, Cliente);
    }
    bool DescuentoPorcentajes_Abrir(int Caso, bool Modificar, const QString& Campo) override
    {
        // The case travels as an int through the hook's interface and becomes the journal's own
        // enum again here.
        return talvex::DiarioPresupuestos_Edit_DescuentoPorcentajes::Abrir(
            talvex::Datos::TDatosDiarioCabLinOCliente(Caso), Modificar, Campo);
    }
};

} // namespace

void InstallDiarioDialogos()
{
    using namespace talvex;
    Opciones_Programa::SetAbrirBeneficios([](Opciones_Programa::TValores& Valores, const QString& Campo) {
        return DiarioPresupuestos_Edit_BeneficioPorcentajes::AbrirValores(Valores, true, Campo);
    });
    Opciones_Programa::SetAbrirCondicion([](TDatos_CondicionesProveedores& Condiciones, int Modo, int& Item) {
        // The mode arrives as a plain int, so a value outside rem_Show to rem_Add is refused with
        // false before the cast. Condiciones is passed by address: the dialog works on the
        // caller's object, not on a copy.
        if (Modo < General::rem_Show || Modo > General::rem_Add)
            return false;
        return DiarioPresupuestos_Edit_EditCondicionProveedor::Abrir(&Condiciones, General::TRecordEditMode(Modo),
                                                                     Item);
    });
    Global::SetDiarioHooks(std::make_shared<DiarioDialogos>());
    DiarioPresupuestos::SetAbrirImpresion(&DiarioPresupuestos_Impreso::Abrir);
}

// The name is appended directly, so CarpetaLogs() has to end with its separator. Both the log
// writer and outside callers get the path here.
QString FicheroIncidencias() { return talvex::Global::CarpetaLogs() + QStringLiteral("Incidencias.txt"); }

void InstallRegistroIncidencias() { talvex::ProgramLog::setSink(std::make_shared<RegistroIncidencias>()); }

void InstallAvisosCalculoHook()
{
    talvex::DiarioPresupuestos_Edit_Calcular::SetAvisosCalculo(std::make_shared<AvisosCalculoDialogo>());
}

// The libraries register their own forms through their Instala functions; the users' list is
// registered by hand because its form belongs to the shell.
void InstallMaestros()
{
    talvex::Maestros::InstalaPlanos();
    talvex::MastersProfiles::Instala();
    talvex::MastersBusiness::Instala();
    talvex::Global::SetAbrirFichero(talvex::Global::fm_Usuarios, &talvex::Fichero_Usuarios::Abrir);
    talvex::EstructuraEditor::InstalaEditores();
    talvex::Diario::InstalaDialogos();
    talvex::Fichero_Estructuras::Instala();
}

void InstallNavegacionInformes()
{
    using namespace talvex;
    using namespace GlobalFastReport;
    FR_SetAbrirDocumento(&DiarioPresupuestos_Edit::AbrirClave);
    FR_SetAbrirLinea(&DiarioPresupuestos_Edit_LineaEstructura::AbrirClave);
    // One row for each kind of record a report can open by its code. All the functions share one
    // signature, so a further master needs only another row: a click on fclVidrio, for instance,
    // ends in Fichero_Vidrios_Edit::AbrirCodigo with the code clicked.
    const struct {
        TFR_Clic Clic;
        bool (*Abrir)(const QString&);
    } maestros[] = {
        {fclReagrupamiento, &Fichero_Reagrupamientos_Edit::AbrirCodigo},
        {fclCliente, &Fichero_Clientes_Edit::AbrirCodigo},
        {fclProveedor, &Fichero_Proveedores_Edit::AbrirCodigo},
        {fclAccesorio, &Fichero_Accesorios_Edit::AbrirCodigo},
        {fclAcabado, &Fichero_Acabados_Edit::AbrirCodigo},
        {fclVidrio, &Fichero_Vidrios_Edit::AbrirCodigo},
        {fclVidrioFam, &Fichero_VidriosFam_Edit::AbrirCodigo},
        {fclPerfil, &Fichero_Perfiles_Edit::AbrirCodigo},
        {fclTablaJunquillos, &Fichero_TablasJunquillos_Edit::AbrirCodigo},
    };
    for (const auto& m : maestros)
        FR_SetAbrirCodigo(m.Clic, m.Abrir);
}

void InstallFiltrosHooks() { Filtros::SetControlHooks(std::make_shared<FiltrosEditControls>()); }

void InstallHints()
{
    // A function is installed, not the present value, so each time the runtime asks it reads the
    // setting as it is then.
    talvex::FormRuntime::SetHintsShown([] { return talvex::Global::Glo_MostrarHints; });
}

} // namespace Shell
