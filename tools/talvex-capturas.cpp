// talvex-capturas CARPETA_SALIDA: runs the program's start-up on a new demo
// data folder with two users and saves a picture of the whole screen for each
// window the program shows (the first start, the log-in, the main window and
// its menus, the users master with its edit form and permissions, the program
// options page by page, the user options, the password change, the about
// box, the latest changes, the splash, the progress window, the standard
// dialogs, the masters' browses, record forms and dialogs, the report
// preview, the journal browsers with the example journals, their search,
// paid-amount and print dialogs, the data upgrade window at the end of an upgrade of a
// 2.40 folder, the internal check ready, running and done, packing and the
// emptying of journals, the design control and the structure editor's
// dialogs) as PNG
// files, and a sheet of the element insertion dialog's pictures.
// scripts/screenshots.sh runs it under Xvfb, once per screen size.
#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "controls/runtime/Application.h"
#include "controls/dialogs/DlgWorking.h"
#include "controls/runtime/FormRuntime.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/grids/MyDrawGrid.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/general/General_Paths.h"
#include "foundation/idioma/Global_Idioma.h"
#include "platform/base/Guard.h"
#include "foundation/tablas/GeneralTable.h"
#include "platform/db/Field.h"
#include "shell/Dlg_About.h"
#include "shell/Dlg_Entrada.h"
#include "shell/Dlg_PrimerInicio.h"
#include "shell/Dlg_Splash.h"
#include "shell/Dlg_UltimosCambios.h"
#include "shell/Fichero_Usuarios.h"
#include "shell/Main.h"
#include "shell/Opciones_Clave.h"
#include "shell/Opciones_Programa.h"
#include "shell/Opciones_Usuario.h"
#include "report_ui/GlobalFastReport.h"
#include "shell/Shell_Hooks.h"
#include "controls/grids/MyDbGrid.h"
#include "masters_business/Fichero_Clientes.h"
#include "masters_business/articulos/Fichero_Accesorios.h"
#include "masters_business/Fichero_Conceptos.h"
#include "masters_business/Fichero_FormasPago.h"
#include "masters_business/articulos/Fichero_MaterialesLibres.h"
#include "masters_business/Fichero_Paises.h"
#include "masters_business/Fichero_Proveedores.h"
#include "masters_profiles/Fichero_Acabados.h"
#include "masters_profiles/Fichero_Cajones.h"
#include "masters_profiles/Fichero_Paneles.h"
#include "masters_profiles/Fichero_Series.h"
#include "demo/Demo_Diarios.h"
#include "demo/Demo_Maestros.h"
#include "journal/browser/DiarioPresupuestos.h"
#include "journal/Diario_Instala.h"
#include "printouts/dialog/DiarioPresupuestos_Impreso_Dialogo.h"
#include "controls/inputs/MyComboBox.h"
#include "listings/catalogo/Listado_Fichero_Accesorios.h"
#include "listings/catalogo/Listado_Fichero_Estructuras.h"
#include "listings/catalogo/Listado_Fichero_Paneles.h"
#include "listings/catalogo/Listado_Fichero_Perfiles.h"
#include "listings/catalogo/Listado_Fichero_TablasJunquillos.h"
#include "listings/catalogo/Listado_Fichero_Vidrios.h"
#include "listings/journals/Listado_Diario_Presupuestos.h"
#include "listings/masters/Listado_Fichero_Simples.h"
#include "listings/masters/Listado_Fichero_Terceros.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyButton.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_CostesEImportes.h"
#include "journal/dialogs/DiarioPresupuestos_Facturar.h"
#include "journal/editor/DiarioPresupuestos_Edit.h"
#include "controls/grids/MyDrawGrid.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Diario.h"
#include "journal/dialogs/DiarioPresupuestos_Copiar.h"
#include "journal/editor/DiarioPresupuestos_Edit_LineaConceptoVisible.h"
#include "shell/Utilidad_Actualizar.h"
#include "store/Global_Carpetas.h"
#include "shell/Utilidad_Chequeo.h"
#include "shell/Utilidad_VaciarDiarios.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"
#include "store/PrimerInicio.h"
#include "../tests/upgrade/CamposViejos.h"
#include "store/Data.h"
#include "store/Datos_Claves.h"
#include "structure/Estructura.h"
#include "structure_display/Datos_Estructura_Imagenes.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer.h"
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota.h"
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto.h"
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_Modulos.h"
#include "structure_editor/dialogs/DiarioPresupuestos_Edit_LineaEstructura_Cargar.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_CostesMano.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_VidrioDef.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan.h"
#include "structure_editor/design/EstructuraCtrl.h"
#include "structure_editor/dialogs/DiarioPresupuestos_Edit_EditConcepto.h"
#include "structure_editor/dialogs/DiarioPresupuestos_Edit_EditMaterialExtra.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Despiece.h"
#include "structure_editor/dialogs/Fichero_Estructuras.h"
#include "demo/Demo_Estructuras.h"
#include "documents/Documento_Conceptos.h"
#include "documents/Documento_Materiales.h"
#include "controls/inputs/MyRadioButton.h"

// The structure listing the report layer's tests print.
#include "EstructurasPorSerie.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>

// The window made the active one (without a window manager it takes a
// moment), so that a control given the focus gets it.
static void activa(QWidget& ventana)
{
    // Asking for activation takes effect only when the window system's events arrive, so events
    // are pumped in slices of at most 20 ms until the window reports itself active. The wait gives
    // up after about a second and the caller goes on either way: a screen that grants no
    // activation costs a second per call, not a hang.
    ventana.activateWindow();
    QElapsedTimer espera;
    espera.start();
    while (!ventana.isActiveWindow() && espera.elapsed() < 1000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

namespace {

using namespace talvex;

// Printed on stdout by --help. The exit codes listed at its end are the ones main returns: 0 needs
// the tour finished, no failed picture and no reported message; 2 comes from uso. A change to
// either side has to be made in both.
const char kUso[] =
    "Uso: talvex-capturas CARPETA_SALIDA\n"
    "\n"
    "Inicia el programa sobre una carpeta de datos de demostración nueva y guarda\n"
    "en CARPETA_SALIDA una captura de la pantalla (PNG) por cada ventana que\n"
    "muestra: primer inicio, entrada, ventana principal y menús, usuarios, opciones,\n"
    "clave, acerca de, últimos cambios, presentación, progreso, diálogos estándar y\n"
    "vista previa de un listado y ventana de actualización de datos.\n"
    "Necesita una pantalla: scripts/screenshots.sh lo ejecuta con xvfb-run en cada\n"
    "tamaño de pantalla.\n"
    "\n"
    "  --help  esta ayuda\n"
    "\n"
    "Códigos de salida: 0 hecho; 1 no se ha podido (el mensaje dice por qué);\n"
    "2 argumentos no válidos.\n";

// One password serves the first start, where it is typed twice, the log-in as SUPER that follows,
// and the Respuesta class that initialises the extra folders. The folder's creation and the log-in
// have to use the same value, or the tour would stop before the main window.
const QString kClave = QStringLiteral("demo-1234");

// Absolute path of the output folder. main sets it once, before the first picture; guarda and
// hojaImagenesInsercion build their file names from it.
QString salida;
// Base names already given out in this run. It knows nothing of the files on disk, so a second run
// into the same folder starts from the plain names again and writes over the earlier pictures.
QSet<QString> usados;
// Paths of the pictures that could not be taken or written. A failure does not stop the tour: the
// rest is still pictured, and main lists these paths at the end and returns 1.
QStringList fallos;
// The quotes browser is showing a folder converted by the upgrade.
bool diariosActualizados = false;
// The document editor takes its lines through the line editor (the
// catalogue code of the line being added), then its calculated pages.
bool editorConLineas = false;
// When it is not empty, the line editor's form is filled from this catalogue code and accepted
// instead of being pictured page by page. The document editor's branch sets it before each line it
// adds and clears it after the last one.
QString lineaDeCatalogo;
// Quantity written into the line that lineaDeCatalogo describes; the two are set together just
// before the grid's add button is run.
double cantidadLinea = 1;
// While set: the pass-on question (F7) is pictured under this name and
// answered no, so the example journals stay as they are.
QString preguntaPasar;
// While set: the next report preview is pictured under this name (the
// customer printout chosen in a print dialog).
QString previaImpreso;
// The print dialog opened on the quote the editor's picture has just saved:
// only its customer printout, to the preview.
bool impresoPresupuestoNuevo = false;
// While set: the boxes' copy dialog is answered OK.
bool copiaCaja = false;

// A picture of the whole screen: it shows where the window lies on it.
void guarda(const QString& nombre)
{
    // Pending paints and layout changes are delivered before the grab; without this the picture
    // could show the screen as it was before the caller's last change.
    QApplication::processEvents();
    // The number is appended to the original name and not to the last one tried, so repeated
    // windows give DlgConfirmation_Form, DlgConfirmation_Form_2 and DlgConfirmation_Form_3, and
    // not a chain such as _2_3. Numbers follow the order of the tour: inserting a step earlier
    // shifts the names of later repeats.
    QString base = nombre;
    for (int n = 2; usados.contains(base); ++n)
        base = nombre + QLatin1Char('_') + QString::number(n);
    // The name is taken before the save is tried, so a picture that fails still uses up its number
    // and the names after it do not depend on the failure.
    usados.insert(base);
    const QString f = QDir(salida).filePath(base + QStringLiteral(".png"));
    QScreen* pantalla = QGuiApplication::primaryScreen();
    // Window 0 stands for the whole screen. A grab that yields nothing also ends here, because
    // saving a null pixmap returns false.
    if (!pantalla || !pantalla->grabWindow(0).save(f, "PNG")) {
        fallos << f;
        return;
    }
    // Only pictures really written are listed on stdout, one path per line; the failures go to
    // stderr from main.
    std::printf("%s\n", qPrintable(f));
}

// Shows each modal form, takes its picture, opens what it leads to and
// answers it.
class Capturas : public ModalRunner {
public:
    // No modal loop is run: Responde works on the form while it is shown, and its answer becomes
    // the form's result. A button pressed in Responde may open another form, which comes back
    // through Run before the outer call continues. The forms are therefore handled depth first,
    // with the outer window still on the screen behind the inner one.
    int Run(TForm& form) override
    {
        form.SetModalResult(Responde(form));
        return form.ModalResult();
    }

private:
    // The branches go from the particular to the general and most of them return, so their order
    // matters: those that depend on one of the flags above stand before the ordinary branch for
    // the same form. A form that no branch returns for reaches the general picture under its
    // object name and then the answer at the end.
    static int Responde(TForm& form)
    {
        form.show();
        QApplication::processEvents();
        const QString nombre = form.objectName();
        // This has to come before the general answer, which accepts confirmations. Only while
        // preguntaPasar is set is the confirmation dialog cancelled.
        if (!preguntaPasar.isEmpty() && nombre == QLatin1String("DlgConfirmation_Form")) {
            form.repaint();
            QApplication::processEvents();
            guarda(preguntaPasar);
            return mrCancel;
        }
        // The conversion form (F8): the whole journal listed, the second
        // document ticked, both pages.
        if (auto* f = qobject_cast<TDiarioPresupuestos_Facturar_Form*>(&form)) {
            // Indexed by the journal number, which is used as 1 to 4 with an empty entry at 0. The
            // same table is repeated in the other journal branches; a journal added or reordered
            // has to be changed in each of them, since the names end up in the file names.
            const char* const kDiarios[] = {"", "Presupuestos", "Pedidos", "Albaranes", "Facturas"};
            const QString foto = nombre + QLatin1Char('_') + QLatin1String(kDiarios[f->FDiario]);
            // Setting the text from code does not make a line edit emit editingFinished, as
            // leaving the field would. The signal is emitted by hand so that whatever filters on
            // it sees the emptied number, and then the emptied customer.
            f->EdFilNumero->setText(QString());
            emit f->EdFilNumero->editingFinished();
            f->EdFilCliente->setText(QString());
            emit f->EdFilCliente->editingFinished();
            f->EdFilPendientes->setChecked(false);
            // Move to the second row, tick it, then move on. The last step leaves the current row
            // apart from the ticked one, so the picture shows the tick and the selection colours
            // on different rows.
            f->Cabeceras_Grid->RunButton(mdgb_Next);
            f->Cabeceras_Grid->RunButton(mdgb_SelectUnselect);
            f->Cabeceras_Grid->RunButton(mdgb_Next);
            // The grid focused, in its black frame.
            activa(form);
            f->Cabeceras_Grid->setFocus(Qt::TabFocusReason);
            form.repaint();
            QApplication::processEvents();
            guarda(foto + QStringLiteral("_PagCabeceras"));
            // The lines page is pictured only when its tab is visible. The header grid first steps
            // back from the third row to the ticked one, so that the lines shown belong to the
            // ticked document.
            if (f->Paginas->isTabVisible(1)) {
                f->Cabeceras_Grid->RunButton(mdgb_Previous);
                f->Paginas->setCurrentIndex(1);
                f->Lineas_Grid->setFocus(Qt::TabFocusReason);
                form.repaint();
                QApplication::processEvents();
                guarda(foto + QStringLiteral("_PagLineas"));
            }
            return mrCancel;
        }
        if (auto* f = qobject_cast<TUtilidad_Chequeo_Form*>(&form)) {
            // The operation's number goes into the name because the check and the packing use the
            // same form. Operations other than uco_Chequeo leave after their "_Listo" picture;
            // only the check is really run.
            const QString foto = nombre + QLatin1Char('_') + QString::number(int(f->Operacion()));
            guarda(foto + QStringLiteral("_Listo"));
            if (f->Operacion() != uco_Chequeo)
                return mrCancel;
            // Running: the picture once the rebuild of the relations is under way.
            QTimer vigia;
            // The timer has a zero interval, so it fires each time events are processed while
            // Ejecutar works. The label is looked at on each tick and the picture is taken from
            // inside the run. If the label never begins with the expected step, there is simply no
            // "_Trabajando" picture and no failure is recorded.
            bool tomada = false;
            QObject::connect(&vigia, &QTimer::timeout, [&] {
                if (!tomada && f->LabPorcentaje1Ctrl->text().startsWith(QLatin1String("5/10"))) {
                    // Set before guarda and not after it: guarda processes events itself, so the
                    // timer can fire again inside it and would otherwise start the same picture a
                    // second time.
                    tomada = true;
                    guarda(foto + QStringLiteral("_Trabajando"));
                }
            });
            vigia.start(0);
            f->Ejecutar();
            // The timer is stopped before the last picture, as the events processed for that one
            // would still make it tick.
            vigia.stop();
            guarda(foto + QStringLiteral("_Hecho"));
            return mrCancel;
        }
        if (auto* f = qobject_cast<TDlg_PrimerInicio_Form*>(&form)) {
            // The demo folder, so that the later windows show its data.
            if (auto* demo = f->findChild<QAbstractButton*>(QStringLiteral("EdContenidoDemo")))
                demo->setChecked(true);
            // Both boxes get the same text, and the form is accepted after its picture because the
            // rest of the tour needs the folder it sets up.
            f->EdClave1->setText(kClave);
            f->EdClave2->setText(kClave);
            guarda(nombre);
            return mrOk;
        }
        if (auto* f = qobject_cast<TDlg_Entrada_Form*>(&form)) {
            // The log-in uses the password given in the first-start form. It is accepted after the
            // picture, so the main window opens with this user's rights.
            f->EdUsuario->setText(QStringLiteral("SUPER"));
            f->EdClave->setText(kClave);
            guarda(nombre);
            return mrOk;
        }
        if (auto* f = qobject_cast<TOpciones_Programa_Form*>(&form)) {
            // Example rows only where the data folder has none.
            if (f->Distancias().Items_Count() == 0) {
                // These rows go into the lists held by the open form. They also make sure that row
                // 0 exists for the two row editors opened further down.
                f->Distancias().Items_Add(QStringLiteral("Hojas"), QStringLiteral("HOJA1-HOJA9"), 14, 9);
                f->Distancias().Items_Add(QStringLiteral("General"), QString(), 12, 8);
            }
            if (f->Condiciones().Items_Count() == 0) {
                f->Condiciones().Items_Add(Datos::dcptPerfilDescuento, QStringLiteral("PROV"),
                                           QStringLiteral("PERF01"), QStringLiteral("S70"), QString(), 12.5, 3);
                f->Condiciones().Items_Add(Datos::dcptPerfilImporte, QStringLiteral("PROV"), QStringLiteral("PERF02"),
                                           QString(), QString(), 8.75, 0);
            }
            // The grids are told their number of rows from the lists, so this comes after the
            // example rows have been added; only then are the cells refreshed.
            f->Distancias_Grid->SetLinesCount(f->Distancias().Items_Count());
            f->Proveedores_Grid->SetLinesCount(f->Condiciones().Items_Count());
            f->Distancias_Grid->UpdateAll();
            f->Proveedores_Grid->UpdateAll();
            // One picture per page, named after the page's object name and not its visible title.
            // For example, a page widget called X gives the form's name followed by _X.
            for (int i = 0; i < f->Paginas->count(); ++i) {
                f->Paginas->setCurrentIndex(i);
                guarda(nombre + QLatin1Char('_') + f->Paginas->widget(i)->objectName());
            }
            // Row 0 of each grid is opened in its own edit dialog, which comes back through Run
            // and is pictured there before the options form is cancelled.
            f->Grid_Operacion(f->Distancias_Grid, dgeoEdit, 0);
            f->Grid_Operacion(f->Proveedores_Grid, dgeoEdit, 0);
            return mrCancel;
        }
        // The structure dialogs open over the design window, which takes a
        // while to paint: let the window system show them first.
        if (nombre.startsWith(QLatin1String("DiarioPresupuestos_Edit_LineaEstructura_"))) {
            // Unlike activa, there is no state to test here, so the full 300 ms are spent, with
            // events processed in slices of up to 50 ms. Each form whose name starts with this
            // prefix pays for the wait.
            QElapsedTimer espera;
            espera.start();
            while (espera.elapsed() < 300)
                QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        // A line added by the document editor's picture: a catalogue design
        // with its data, saved.
        if (auto* f = qobject_cast<TDiarioPresupuestos_Edit_LineaEstructura_Form*>(&form);
            f && !lineaDeCatalogo.isEmpty()) {
            // The catalogue design is loaded into the form's structure first, and EstructuraATabla
            // runs after it, so that it works on the loaded design and not on the one the form
            // opened with.
            DiarioPresupuestos_Edit_LineaEstructura_Cargar::Carga(*f->FEstructura, lineaDeCatalogo);
            f->EstructuraATabla();
            // The catalogue is searched through the auxiliary table, which leaves the cursor of
            // the main Estructu table where it is. The key is filled with blanks to 15 characters:
            // "V2H-PR60" has 8, so 7 blanks follow it. If the code is not found, the line keeps
            // the loaded design without the fields below.
            db::TApolloTable* e = &Data->EstructuAUX;
            if (GeneralApollo::Apollo_Busca(e, QStringLiteral("COD"), lineaDeCatalogo.leftJustified(15))) {
                db::TDataSet* t = f->FTabla;
                // The quantity comes from the document editor's branch; the two labour figures,
                // the glass and the description come from the catalogue record. The texts are
                // trimmed, because they may arrive filled with blanks to the field's width.
                GeneralTable::TablaCampo_SetAsFloat(t, QStringLiteral("CANTIDAD"), cantidadLinea);
                for (const char* c : {"MANOHELA", "MANOHCOL"})
                    GeneralTable::TablaCampo_SetAsFloat(t, QLatin1String(c), e->FieldByName(QLatin1String(c))->AsFloat());
                for (const char* c : {"VIDRIO", "DESCRIPCIO"})
                    GeneralTable::TablaCampo_SetAsString(t, QLatin1String(c),
                                                         e->FieldByName(QLatin1String(c))->AsString().trimmed());
                // The line also keeps the catalogue code it came from, this time without the
                // padding used for the search. Its finish fields are then given one and the same
                // code.
                GeneralTable::TablaCampo_SetAsString(t, QStringLiteral("ESTRUCTU"), lineaDeCatalogo);
                for (const char* a : {"ACABPER", "ACABPERI", "ACABPERE", "ACABPERM", "ACABACC", "ACABPAN", "ACABBAR",
                                      "ACABLIB"})
                    GeneralTable::TablaCampo_SetAsString(t, QLatin1String(a), QStringLiteral("BL"));
            }
            // Accepted, unlike the branch below, because the document editor is waiting for a real
            // line to calculate.
            return mrOk;
        }
        // The line editor: its data, design and contents pages, the cut list
        // and the extra materials (two examples where the record has none).
        if (auto* f = qobject_cast<TDiarioPresupuestos_Edit_LineaEstructura_Form*>(&form)) {
            if (f->FMateriales && f->FMateriales->Items_Count() == 0 && f->Paginas->indexOf(f->Mate_Pagina) >= 0) {
                // Added only when the list is empty and the materials page is among the tabs; a
                // page that is not in the tab widget has index -1. One is a profile with a length
                // of 1500, the other an accessory whose last two figures are 0.
                f->FMateriales->Items_Add(1, Datos::dmetPerfil, false, QStringLiteral("PR60-M"), Datos::dptaNormal, 2,
                                          1500, 0);
                f->FMateriales->Items_Add(2, Datos::dmetAccesorio, false, QStringLiteral("SILICONA"),
                                          Datos::dptaNormal, 3, 0, 0);
                // The materials were added directly to the list, behind the form, so the grid has
                // to be refreshed before its page is pictured.
                f->ActualizaGrids({3}, true, 0);
            }
            for (QWidget* pagina :
                 {f->Dat0_Pagina, f->Dat1_Pagina, f->Dise_Pagina, f->Cont_Pagina, f->Desp_Pagina, f->Mate_Pagina}) {
                // Which pages the form carries depends on how it was opened. Making a missing page
                // current would leave the previous one in front, and its picture would be saved
                // under the wrong name.
                if (f->Paginas->indexOf(pagina) < 0)
                    continue;
                f->Paginas->setCurrentWidget(pagina);
                // The contents grid on its first row: its name shows below.
                if (pagina == f->Cont_Pagina && f->Cont_Grid && f->Cont_Grid->LinesCount() > 0)
                    f->Cont_Grid->SetLineSelected(0);
                form.repaint();
                guarda(nombre + QLatin1Char('_') + pagina->objectName());
            }
            // A width typed wrong on the line's data: the status line says why.
            if (f->Paginas->indexOf(f->Dat1_Pagina) >= 0)
                if (auto* ancho = f->findChild<QLineEdit*>(QStringLiteral("Dat1_EdAncho"));
                    ancho && ancho->isEnabled() && !ancho->isReadOnly()) {
                    // This part runs only when the width field exists, is enabled and accepts
                    // typing. Its page is brought to the front first, because a widget on a hidden
                    // page does not take the focus.
                    f->Paginas->setCurrentWidget(f->Dat1_Pagina);
                    activa(form);
                    // A key is a press followed by its release, sent straight to the field.
                    // sendEvent delivers at once and does not take ownership, so both events can
                    // live on the stack.
                    const auto tecla = [ancho](int k, const QString& texto) {
                        QKeyEvent pulsa(QEvent::KeyPress, k, Qt::NoModifier, texto);
                        QKeyEvent suelta(QEvent::KeyRelease, k, Qt::NoModifier, texto);
                        QApplication::sendEvent(ancho, &pulsa);
                        QApplication::sendEvent(ancho, &suelta);
                    };
                    ancho->setFocus();
                    // With the whole text selected, the first letter typed replaces the old width
                    // instead of being added to it.
                    ancho->selectAll();
                    // Qt's codes for the letter keys are those of the capital letters, while the
                    // text carries what was typed: for 'a' the key is 'A' (0x41, Qt::Key_A) and
                    // the text is "a".
                    for (QChar c : QStringLiteral("abc"))
                        tecla(c.toUpper().unicode(), QString(c));
                    // Tab leaves the field as a user would, and that is what sets off the check of
                    // the typed value.
                    tecla(Qt::Key_Tab, QString());
                    form.repaint();
                    QApplication::processEvents();
                    guarda(nombre + QStringLiteral("_AnchoRechazado"));
                    // Escape is sent to the same field once the picture is taken, before the pages
                    // are walked again below.
                    tecla(Qt::Key_Escape, QString());
                }
            // The grid pages again with their grid focused, in its black frame.
            const std::pair<QWidget*, QWidget*> rejillas[] = {
                {f->Cont_Pagina, f->Cont_Grid}, {f->Desp_Pagina, f->Desp_Grid}, {f->Mate_Pagina, f->Mate_Grid}};
            // These pictures carry the suffix "_Foco", so they stand beside the plain ones of the
            // same pages. A grid that was not created, or whose page is not among the tabs, is
            // passed over.
            for (const auto& [pagina, rejilla] : rejillas) {
                if (f->Paginas->indexOf(pagina) < 0 || !rejilla)
                    continue;
                f->Paginas->setCurrentWidget(pagina);
                activa(form);
                rejilla->setFocus(Qt::TabFocusReason);
                form.repaint();
                QApplication::processEvents();
                guarda(nombre + QLatin1Char('_') + pagina->objectName() + QStringLiteral("_Foco"));
            }
            return mrCancel;
        }
        // The insertion dialog with a hinged sash chosen: its 24 openings.
        if (nombre == QLatin1String("DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto_Form"))
            if (auto* r = form.findChild<TMyRadioButton*>(QStringLiteral("EdTipo_HojaAbisagrada")))
                r->Click();
        // The load dialog with a catalogue code typed.
        if (nombre == QLatin1String("DiarioPresupuestos_Edit_LineaEstructura_Cargar_Form"))
            if (auto* e = form.findChild<QLineEdit*>(QStringLiteral("EdCodigo")))
                e->setText(QStringLiteral("CELOSIA"));
        if (nombre == QLatin1String("DiarioPresupuestos_Buscar_Form"))
            if (auto* e = form.findChild<QLineEdit*>(QStringLiteral("EdBuscar")))
                e->setText(QStringLiteral("puerta"));
        if (auto* f = qobject_cast<TDiarioPresupuestos_Form*>(&form); f && diariosActualizados) {
            // For the converted folder only the browser itself is pictured. This comes before the
            // ordinary branch so that none of the dialogs below is opened on the converted data.
            guarda(QStringLiteral("DiarioPresupuestos_Form_Actualizado"));
            return mrCancel;
        }
        if (auto* f = qobject_cast<TDiarioPresupuestos_Form*>(&form)) {
            const char* const kDiarios[] = {"", "Presupuestos", "Pedidos", "Albaranes", "Facturas"};
            // The name is made from the form, the journal and, when the browser was opened for one
            // customer, a suffix: DiarioPresupuestos_Form_Presupuestos_Cliente. That last case
            // gets the picture alone; for the quotes, the dialogs below are tied to an empty
            // FDeCliente.
            QString foto = nombre + QLatin1Char('_') + QLatin1String(kDiarios[f->FDiario]);
            if (!f->FDeCliente.isEmpty())
                foto += QStringLiteral("_Cliente");
            // A row in the middle, so that the selected colours show too.
            f->Grid->RunButton(mdgb_Next);
            guarda(foto);
            // The quotes' search, the invoices' paid amount.
            if (f->FDeCliente.isEmpty() && f->FDiario == Datos::dd_Presupuestos)
                f->Grid->RunButton(mdgb_UserF2);
            // The copy (quotes and orders) and the change of finish.
            if (f->FDeCliente.isEmpty() && f->FDiario != Datos::dd_Facturas && f->FDiario != Datos::dd_Albaranes)
                f->Grid->RunButton(mdgb_UserF5);
            if (f->FDeCliente.isEmpty() && f->FDiario == Datos::dd_Presupuestos)
                f->Grid->RunButton(mdgb_UserF6);
            if (f->FDiario == Datos::dd_Facturas) {
                // The cursor was moved for the picture, so it is taken back to the first invoice
                // before the paid-amount dialog and, after it, the invoice itself are opened.
                f->Grid->RunButton(mdgb_First);
                f->Grid->RunButton(mdgb_UserF11);
                // The invoice shown, and its breakdown.
                if (f->FDeCliente.isEmpty())
                    f->Grid->RunButton(mdgb_Show);
            }
            // Passing on: the F7 question (answered no) and the F8 form.
            if (f->FDeCliente.isEmpty() && f->FDiario != Datos::dd_Facturas) {
                // The name is set just before F7 and cleared right after it, even if no question
                // was asked. Left set, it would cancel the next confirmation that comes up and
                // save it under this name.
                preguntaPasar = QStringLiteral("DiarioPresupuestos_PasarActual_") + QLatin1String(kDiarios[f->FDiario]);
                // F7 refuses a delivery note not calculated, as F8 does: the first one is.
                if (f->FDiario == Datos::dd_Albaranes)
                    f->Grid->RunButton(mdgb_First);
                f->Grid->RunButton(mdgb_UserF7);
                preguntaPasar.clear();
                // F8 opens the conversion form, which is handled by the branch near the top and
                // cancelled there.
                f->Grid->RunButton(mdgb_UserF8);
            }
            // The print dialog (F4) of a calculated quote and of an invoice.
            if (f->FDeCliente.isEmpty() && (f->FDiario == Datos::dd_Presupuestos || f->FDiario == Datos::dd_Facturas)) {
                // The print dialog works on the current document, so the browser goes back to the
                // first row, away from the one used for passing on.
                f->Grid->RunButton(mdgb_First);
                f->Grid->RunButton(mdgb_UserF4);
            }
            return mrCancel;
        }
        // The journal listing's window of each journal; the quotes listed,
        // detailed and with their lines, to the preview.
        if (auto* f = qobject_cast<TListado_Diario_Presupuestos_Form*>(&form)) {
            // Each journal's window is pictured, but only the quotes go on to print.
            const char* const kDiarios[] = {"", "Presupuestos", "Pedidos", "Albaranes", "Facturas"};
            form.repaint();
            QApplication::processEvents();
            guarda(nombre + QLatin1Char('_') + QLatin1String(kDiarios[f->FDiario]));
            if (f->FDiario != Datos::dd_Presupuestos)
                return mrCancel;
            // The two options are clicked, as a user would do it, and the window is accepted,
            // which leads to the preview. As previaImpreso is empty at that point, the preview is
            // pictured in the general way, under its own name.
            f->EdDetallado->Click();
            f->EdConLineas->Click();
            return mrOk;
        }
        // The profile listing's window with the filter page of each kind.
        if (auto* f = qobject_cast<TListado_Fichero_Perfiles_Form*>(&form)) {
            auto* listado = form.findChild<QComboBox*>(QStringLiteral("EdtListado"));
            // The kinds count from 1 and the combo box from 0, hence the l - 1 for both the box
            // and the table of names. The kinds between lfpl_Normal and lfpl_Utilizaciones are
            // skipped, so lfpl_Normal stands for that group.
            for (int l = lfpl_Normal; l <= lfpl_Puntos; ++l) {
                if (l > lfpl_Normal && l < lfpl_Utilizaciones)
                    continue;
                listado->setCurrentIndex(l - 1);
                // Choosing the kind from code is followed by an explicit refresh of the filters,
                // and then PaginaDe gives the page that belongs to the kind. The page is chosen
                // last, so that the refresh cannot leave another one in front.
                f->MuestraFiltros();
                f->PageControl->setCurrentIndex(Listado_Fichero_Perfiles::PaginaDe(l));
                form.repaint();
                QApplication::processEvents();
                // The file name takes only the first word of the kind's title. Should two kinds
                // begin with the same word, guarda tells them apart with a number.
                guarda(nombre + QLatin1Char('_') + Listado_Fichero_Perfiles::kListados[l - 1].split(u' ').first());
            }
            return mrCancel;
        }
        if (auto* f = qobject_cast<TDiarioPresupuestos_Impreso_Form*>(&form); f && impresoPresupuestoNuevo) {
            // Used for the quote just saved by the document editor's branch. The dialog itself is
            // not pictured again: only the customer printout is left ticked and the dialog is
            // accepted.
            f->EdSi_OnDblClick(DiarioPresupuestos_Impreso::tiOfertaClienteNorm);
            // The preview opens after this dialog has returned, in another call of Run, so the
            // name has to be left in a variable for it. The preview's branch uses it once and
            // clears it.
            previaImpreso = QStringLiteral("ReportPreview_Form_PresupuestoNuevo");
            return mrOk;
        }
        if (auto* f = qobject_cast<TDiarioPresupuestos_Impreso_Form*>(&form)) {
            const char* const kDiarios[] = {"", "Presupuestos", "Pedidos", "Albaranes", "Facturas"};
            form.repaint();
            QApplication::processEvents();
            // The dialog is pictured before its option buttons are pressed; each options dialog is
            // then a form of its own, pictured while this one is still open.
            guarda(nombre + QLatin1Char('_') + QLatin1String(kDiarios[f->FDiario]));
            // The options dialogs of the internal printouts and the supplier
            // order of a quote.
            if (f->FDiario == Datos::dd_Presupuestos)
                for (auto i : {DiarioPresupuestos_Impreso::tiCostesReagrupa, DiarioPresupuestos_Impreso::tiCostesElemento,
                               DiarioPresupuestos_Impreso::tiDespiece, DiarioPresupuestos_Impreso::tiHojaTaller,
                               DiarioPresupuestos_Impreso::tiPedidoProveedor})
                    f->Button_OnClick(i);
            // Then the customer printout alone (a double click ticks only it),
            // to the screen: its preview is pictured.
            f->EdSi_OnDblClick(DiarioPresupuestos_Impreso::tiOfertaClienteNorm);
            // Set before the dialog is accepted, because accepting it is what leads to the
            // preview. The journal's name is included, so the quote's and the invoice's printouts
            // get different files.
            previaImpreso = QStringLiteral("ReportPreview_Form_OfertaCliente_") + QLatin1String(kDiarios[f->FDiario]);
            return mrOk;
        }
        if (nombre == QLatin1String("ReportPreview_Form") && !previaImpreso.isEmpty()) {
            form.repaint();
            QApplication::processEvents();
            // The name is good for one preview only. After it is cleared, a later preview goes
            // through the general path as ReportPreview_Form.
            guarda(previaImpreso);
            previaImpreso.clear();
            return mrCancel;
        }
        if (auto* f = qobject_cast<TDiarioPresupuestos_Edit_LineaConceptoVisible_Form*>(&form)) {
            // Indexed by the edit mode, in the order show, edit, add. The suffix for a user
            // without right 7 keeps those pictures apart from the superuser's.
            const char* const kModos[] = {"Mostrar", "Modificar", "Anyadir"};
            QString foto = nombre + QLatin1Char('_') + QLatin1String(kModos[f->FEditMode]);
            if (!Global::Permiso(7))
                foto += QStringLiteral("_SinCostes");
            form.repaint();
            QApplication::processEvents();
            guarda(foto);
            // The form may have been opened with its record being edited or added, and no button
            // has ended that here. Cancelling returns the table to browsing, so that the next
            // opening of the form does not find a half-made record.
            if (f->FTabla && f->FTabla->State() != db::dsBrowse)
                f->FTabla->Cancel();
            return mrCancel;
        }
        if (auto* f = qobject_cast<TDiarioPresupuestos_Copiar_Form*>(&form)) {
            form.repaint();
            QApplication::processEvents();
            // Two names are enough, because the browser's branch runs the copy button only for
            // quotes and orders.
            guarda(nombre + (f->FDiario == Datos::dd_Presupuestos ? QStringLiteral("_Presupuestos")
                                                                   : QStringLiteral("_Pedidos")));
            return mrCancel;
        }
        if (qobject_cast<TDiarioPresupuestos_Edit_Form*>(&form) && diariosActualizados) {
            // The converted quote is only shown. Being before the other two branches for this
            // form, it keeps their dialogs and buttons off the converted data.
            form.repaint();
            QApplication::processEvents();
            guarda(QStringLiteral("DiarioPresupuestos_Edit_Form_Actualizado"));
            return mrCancel;
        }
        if (auto* f = qobject_cast<TDiarioPresupuestos_Edit_Form*>(&form); f && editorConLineas) {
            // A new quote for customer 3 with two catalogue lines, calculated:
            // its pages, the copy-line and the description dialogs.
            editorConLineas = false;
            // The form stands on a new record here, so the customer and the tax type are written
            // straight into the header table instead of being typed.
            db::TDataSet* cab = Global::Diario_TablaCabecera(Datos::dd_Presupuestos);
            GeneralTable::TablaCampo_SetAsString(cab, QStringLiteral("CLIENTE"), QStringLiteral("000000003"));
            GeneralTable::TablaCampo_SetAsString(cab, QStringLiteral("TIPOIVA"), QStringLiteral("G21"));
            // The key is stored before the first line is added, so that the quote is identified by
            // the time its lines are created.
            f->Paginas->setCurrentWidget(f->PagLineas);
            f->GuardaClave();
            // Adding opens the line editor at once, inside RunButton, and that nested call reads
            // both variables; hence they are set first. The loop gives one V2H-PR60 and then two
            // COR2H-CR70.
            for (const auto& [codigo, cantidad] : {std::pair{"V2H-PR60", 1.0}, std::pair{"COR2H-CR70", 2.0}}) {
                lineaDeCatalogo = QLatin1String(codigo);
                cantidadLinea = cantidad;
                f->Lineas_Grid->RunButton(mdgb_Add);
            }
            // Back to empty before anything else is opened, so that a line editor shown later is
            // pictured and cancelled again instead of being filled and saved.
            lineaDeCatalogo.clear();
            // The optimisation and offer pages show results of the calculation, so it runs before
            // a row is selected in their grids. It has to follow the lines too, as without them
            // there is nothing to calculate.
            f->Calcular();
            f->Optimizacion_Grid->SetLineSelected(0);
            f->Ofertas_Grid->SetLineSelected(0);
            // Each list page with its grid focused, in its black frame.
            const std::pair<QWidget*, QWidget*> paginas[] = {
                {f->PagPrincipal, nullptr},
                {f->PagLineas, f->Lineas_Grid},
                {f->PagOptimizacion, f->Optimizacion_Grid},
                {f->PagOfertas, f->Ofertas_Grid},
                {f->PagProveedores, f->Proveedores_Grid}};
            // The main page has no grid and is pictured as it stands. The names carry
            // "_Calculado_" and the page's object name, which keeps them apart from the pictures
            // of the editor by mode.
            for (const auto& [p, rejilla] : paginas) {
                f->Paginas->setCurrentWidget(p);
                if (rejilla) {
                    activa(form);
                    rejilla->setFocus(Qt::TabFocusReason);
                }
                form.repaint();
                QApplication::processEvents();
                guarda(nombre + QStringLiteral("_Calculado_") + p->objectName());
            }
            // The bar and offer views.
            f->Paginas->setCurrentWidget(f->PagOptimizacion);
            // Shows the row selected above in its own window, pictured through the nested Run. The
            // page is brought to the front first, because the screen behind that window is part of
            // the picture.
            f->Optimizacion_Grid->RunOperation(dgeoShow);
            f->Paginas->setCurrentWidget(f->PagOfertas);
            f->Ofertas_Grid->RunOperation(dgeoShow);
            f->Paginas->setCurrentWidget(f->PagLineas);
            // The copy-line and description dialogs refer to the current line, so the grid is set
            // on the first one.
            f->Lineas_Grid->RunButton(mdgb_First);
            f->Lineas_Grid->RunButton(mdgb_UserF3);
            DiarioPresupuestos_Edit_LineaEstructura::Diario_Descripcion(Datos::ddloe_Presupuestos, false);
            // Saved, then printed (F4): its customer printout to the preview.
            if (f->Form_OnCloseQuery(mrOk)) {
                // No button closes the form in this run, so its close query was called by hand
                // with mrOk to save the quote, and printing goes ahead only if it agreed. The flag
                // is raised just for this one print dialog and lowered at once.
                impresoPresupuestoNuevo = true;
                DiarioPresupuestos_Impreso::Abrir(Datos::dd_Presupuestos);
                impresoPresupuestoNuevo = false;
            }
            // The quote has been saved by now, so the form is accepted and not cancelled.
            return mrOk;
        }
        if (auto* f = qobject_cast<TDiarioPresupuestos_Edit_Form*>(&form)) {
            // The page "Principal" in each mode; "_SinCostes" for a user without right 7.
            const char* const kModos[] = {"Mostrar", "Modificar", "Anyadir"};
            // The name is built from mode, journal and rights; an invoice shown to a user without
            // right 7 would end in _Mostrar_Factura_SinCostes.
            QString foto = nombre + QLatin1Char('_') + QLatin1String(kModos[f->FEditMode]);
            if (f->FDiario == Datos::dd_Facturas)
                foto += QStringLiteral("_Factura");
            if (!Global::Permiso(7))
                foto += QStringLiteral("_SinCostes");
            form.repaint();
            QApplication::processEvents();
            guarda(foto);
            // The detail dialogs of an edited quote with its percentages
            // broken down; the breakdowns of the header (calculated or not, by
            // right 7) and, when shown, of its first line.
            auto* cab = Global::Diario_TablaCabecera(f->FDiario);
            if (f->FEditMode == General::rem_Edit) {
                // The header is changed in memory to get richer dialogs: benefit and discount set
                // to several percentages, with 35, 10 and 5 as examples. An error in these writes
                // is caught by Guard::run and reported at the end of main, and the tour goes on.
                Guard::run([cab] {
                    cab->FieldByName(QStringLiteral("PTJBENQUE"))->SetAsInteger(Datos::dpbqVarios);
                    cab->FieldByName(QStringLiteral("PTJDTOQUEC"))->SetAsInteger(Datos::dpdqcVariosVisibles);
                    cab->FieldByName(QStringLiteral("PTJBENPER1"))->SetAsFloat(35);
                    cab->FieldByName(QStringLiteral("PTJDTOPER1"))->SetAsFloat(10);
                    cab->FieldByName(QStringLiteral("PTJDTOPER2"))->SetAsFloat(5);
                });
                // The fields were changed behind the form's back, so its controls are refreshed
                // before the three detail buttons read them.
                f->Refresca();
                for (TMyButton* b : {f->Button_Despunte, f->Button_PtjBeneficio, f->Button_PtjDescuento})
                    b->Click();
            }
            // Pressed in the three modes. Its dialog names its own picture by journal, rights and
            // whether there is a calculation, so the repeated openings do not all look alike in
            // the folder.
            f->Button_Importes->Click();
            if (f->FEditMode == General::rem_Show &&
                GeneralApollo::Apollo_Busca(Global::Diario_TablaLineas(f->FDiario), QStringLiteral("NUM"),
                                            Global::Diario_ClaveLinea(Demo::kPresupuestoPendiente, 0, 1,
                                                                      f->FDiario)))
                DiarioPresupuestos_Edit_Linea_CostesEImportes::Abrir(f->FDiario);
            return mrCancel;
        }
        if (auto* f = qobject_cast<TDiarioPresupuestos_Edit_CostesEImportes_Form*>(&form)) {
            QString foto = nombre;
            // The suffixes add up in a fixed order: _Factura, _SinCostes, _SinCalcular. Names
            // therefore stay the same from run to run as long as the state shown is the same.
            if (f->FDiario == Datos::dd_Facturas)
                foto += QStringLiteral("_Factura");
            if (!Global::Permiso(7))
                foto += QStringLiteral("_SinCostes");
            // The form serves a whole document or a single line. FLinea tells which of the two
            // cost objects is the one in use, and only that one is asked whether it has been
            // calculated.
            const bool calculado = f->FLinea ? DiarioPresupuestos_Edit_CostesEImportes::Calculado(*f->FCostesLinea)
                                             : DiarioPresupuestos_Edit_CostesEImportes::Calculado(*f->FCostes);
            if (!calculado)
                foto += QStringLiteral("_SinCalcular");
            form.repaint();
            QApplication::processEvents();
            guarda(foto);
            return mrCancel;
        }
        // The copy and change-code dialogs share the field EdCodigoA. For the boxes this gives a
        // chain: the copy is made as CAJ200 and accepted, and the change of code is then shown
        // with CAJ210 typed and cancelled.
        const bool copia = nombre == QLatin1String("Dlg_CopiarEnFichero_Form");
        if (copia || nombre == QLatin1String("Dlg_ModificarCodigo_Form"))
            if (auto* e = form.findChild<QLineEdit*>(QStringLiteral("EdCodigoA")))
                e->setText(copia ? QStringLiteral("CAJ200") : QStringLiteral("CAJ210"));
        // A form laid out again once shown (the rows' grid bound) is painted before its picture.
        form.repaint();
        // General path for the forms without a branch of their own, and for those whose fields
        // were only filled in above. The picture is taken before the buttons below are run, so it
        // shows the form alone and not what it leads to.
        QApplication::processEvents();
        guarda(nombre);
        // The box copied is kept: the change of code is shown on it, a box
        // no structure names (a used code is refused before the dialog).
        if (copia && copiaCaja)
            return mrOk;
        // The masters' browses: their record form and, for the boxes, the copy
        // and change-code dialogs.
        if (nombre.startsWith(QLatin1String("Fichero_")) && !nombre.endsWith(QLatin1String("_Edit_Form")) &&
            nombre != QLatin1String("Fichero_Usuarios_Form"))
            if (auto* grid = form.findChild<TMyDbGrid*>(QStringLiteral("Grid"))) {
                // Opens the record form of the current row; it comes back through Run and is
                // pictured while the browse is still open. Record forms are kept out by the
                // "_Edit_Form" ending, and the users' browse is handled apart further down.
                grid->RunButton(mdgb_Show);
                if (nombre == QLatin1String("Fichero_Clientes_Form"))
                    grid->RunButton(mdgb_UserF2);
                if (nombre == QLatin1String("Fichero_TiposIva_Form")) {
                    // A row edited in the grid.
                    grid->RunButton(mdgb_Edit);
                    // This form edits inside its grid, so no other form would come up to be
                    // pictured. The edit is cancelled right after the picture and the row keeps
                    // its values.
                    guarda(nombre + QStringLiteral("_Edicion"));
                    grid->RunButton(mdgb_EditCancel);
                }
                if (nombre == QLatin1String("Fichero_Cajones_Form")) {
                    // The flag lasts only for the copy. With it the copy is accepted, so the
                    // change-code button that follows finds the new box; elsewhere the copy dialog
                    // is cancelled like other forms.
                    copiaCaja = true;
                    grid->RunButton(mdgb_UserF3);
                    copiaCaja = false;
                    grid->RunButton(mdgb_UserF4);
                }
            }
        // A record form with per-finish rows: its grid focused, in its black
        // frame, then the first row's form.
        if (nombre.endsWith(QLatin1String("_Edit_Form")))
            if (auto* grid = form.findChild<TMyDbGrid*>(QStringLiteral("Grid"))) {
                // The window has to be the active one before its grid can show the focus. The
                // picture gets the suffix "_Foco" because the form was already pictured under its
                // plain name.
                activa(form);
                grid->setFocus(Qt::TabFocusReason);
                form.repaint();
                QApplication::processEvents();
                guarda(nombre + QStringLiteral("_Foco"));
                // Opens the form of the row the grid stands on. That form ends in the same general
                // path, so it is pictured under its own name.
                grid->RunButton(mdgb_Show);
            }
        if (qobject_cast<TFichero_Usuarios_Form*>(&form) && Data) {
            // The other user: the superuser's permissions cannot be edited.
            GeneralApollo::Apollo_Busca(&Data->Usuarios, QStringLiteral("COD"), QStringLiteral("ANA     "));
            // Three separate runs, so that an error in one of the dialogs is reported and the next
            // one is still opened. They work on the user found just above.
            Guard::run([] { Fichero_Usuarios_Edit::Abrir(1); });
            Guard::run(&Fichero_Usuarios::EditaPermisos);
            Guard::run(&Fichero_Usuarios::PonClave);
        }
        // Confirmations are accepted, so that an editor asking whether to leave does close. Any
        // other form that gets this far is cancelled, which keeps the tour from saving the records
        // it only wanted to show.
        return nombre == QLatin1String("DlgConfirmation_Form") ? mrOk : mrCancel;
    }
};

// The element insertion dialog's pictures on one sheet: the fourteen forms,
// then the openings of each sash kind, each with its number.
void hojaImagenesInsercion()
{
    using namespace Datos;
    namespace Img = Datos_Estructura_Imagenes;
    // Sizes in pixels of a form's picture, an opening's picture, the gap, a title line and the
    // number under each picture. The height is computed below from the same figures the drawing
    // uses, so a change here carries over to both.
    const int kForma = 96, kGlifoW = 72, kGlifoH = 54, kMargen = 8, kTitulo = 18, kNumero = 14;
    const TDatosEstructura_ElementoTipo tipos[] = {deetHojaCorredera, deetHojaAbisagrada, deetHojaOscilo,
                                                   deetHojaPivotante, deetHojaVaiven};
    const char* const nombres[] = {"Hoja corredera", "Hoja abisagrada", "Hoja oscilobatiente", "Hoja pivotante",
                                   "Hoja vaiven"};
    // Twelve openings a row give a sheet 8 + 12 * (72 + 8) = 968 wide.
    const int porFila = 12;
    const int ancho = kMargen + porFila * (kGlifoW + kMargen);
    // Two rows are reserved for the forms: 8 + 18 + 2 * (96 + 14 + 8) = 262 so far. The drawing
    // pass moves down by the same two rows.
    int alto = kMargen + kTitulo + 2 * (kForma + kNumero + kMargen);
    // Adds a title and as many full rows as the openings need, rounding up. With 24 openings there
    // are (24 + 11) / 12 = 2 rows, so 18 + 2 * 76 = 170 more; a 25th would start a third row.
    for (auto t : tipos)
        alto += kTitulo + ((Img::AperturasOfrecidas(t) + porFila - 1) / porFila) * (kGlifoH + kNumero + kMargen);
    QImage hoja(ancho, alto, QImage::Format_RGB32);
    hoja.fill(Qt::lightGray);
    // Painted on an image and not on the screen, so no window is involved. The text still needs
    // the application object, which main creates before calling this.
    QPainter p(&hoja);
    p.setFont(QFont(QStringLiteral("Liberation Sans"), 9));
    int y = kMargen;
    // Writes a title at the current height and moves y below it. The lambda holds y by reference,
    // so the following block starts where the title ends.
    auto titulo = [&](const QString& t) {
        p.drawText(QRect(kMargen, y, ancho, kTitulo), Qt::AlignLeft | Qt::AlignVCenter, t);
        y += kTitulo;
    };
    // Draws a picture and its number centred underneath. It leaves y alone: the blocks place their
    // cells from y and move it themselves when they are complete.
    auto celda = [&](const QImage& img, int x, int yy, int n) {
        p.drawImage(x, yy, img);
        p.drawText(QRect(x, yy + img.height(), img.width(), kNumero), Qt::AlignCenter, QString::number(n));
    };
    titulo(QStringLiteral("Formas (ImagenesForma)"));
    // (968 - 8) / (96 + 8) gives 9 forms a row, so the fourteen take two rows. Form 13, for
    // example, falls in column 4 of the second row, at x = 8 + 4 * 104 = 424.
    const int porFilaForma = (ancho - kMargen) / (kForma + kMargen);
    for (int i = 0; i < Img::kFormasConImagen; ++i)
        celda(Img::ImagenForma(TDatosEstructura_ElementoForma(deef_Relleno + i), kForma, kForma),
              kMargen + (i % porFilaForma) * (kForma + kMargen), y + (i / porFilaForma) * (kForma + kNumero + kMargen),
              i);
    // The same two rows that were counted into the height. If more than 18 forms had a picture,
    // both this line and the sum above would have to grow.
    y += 2 * (kForma + kNumero + kMargen);
    for (size_t k = 0; k < std::size(tipos); ++k) {
        titulo(QString::fromLatin1(nombres[k]));
        const int n = Img::AperturasOfrecidas(tipos[k]);
        // Openings are numbered from 1, unlike the forms above, which are numbered from 0; hence
        // the a - 1. Opening 13 starts the second row: column 0, and 76 pixels further down.
        for (int a = 1; a <= n; ++a)
            celda(Img::ImagenApertura(tipos[k], a, kGlifoW, kGlifoH),
                  kMargen + ((a - 1) % porFila) * (kGlifoW + kMargen), y + ((a - 1) / porFila) * (kGlifoH + kNumero + kMargen),
                  a);
        // Moves down by the rounded-up number of rows, just as the height was added up, so that
        // after the last kind y equals the image's height.
        y += ((n + porFila - 1) / porFila) * (kGlifoH + kNumero + kMargen);
    }
    // Painting is ended explicitly before the image is saved.
    p.end();
    const QString f = QDir(salida).filePath(QStringLiteral("Insercion_Imagenes.png"));
    // Saved directly, not through guarda, as it is no picture of the screen. A failure still goes
    // into the same list that main prints.
    if (!hoja.save(f, "PNG")) {
        fallos << f;
        return;
    }
    std::printf("%s\n", qPrintable(f));
}

// The design control in dimension mode on the demo's FIJO-MONT, then the
// dimension editor on its transom, the insertion dialog for a frame, the
// primary and secondary profile editors on the frame's top and left sides and
// the modules dialog on a three-module layout with a box.
void editorEstructura(TData& data)
{
    // Declared before the window on purpose of lifetime: locals are destroyed in reverse order, so
    // the control, which is given the address of this structure, goes away with its window first.
    TEstructura est;
    data.Estructu.Abre();
    // The table is walked in full and compared by trimmed code, so the cursor ends past the last
    // record. That is why the record is looked up again through the index before the line editor
    // is opened at the end.
    for (data.Estructu.First(); !data.Estructu.Eof(); data.Estructu.Next())
        if (data.Estructu.FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed() == QLatin1String("FIJO-MONT"))
            est.LoadFromField(data.Estructu.FieldByName(QStringLiteral("ESTRUCTURA")), true, true);
    // The drawing is worked out once the design is loaded and before the control is asked to paint
    // it.
    est.CalcularDibujo();
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("Diseño"));
    // The window is its parent, so the control is deleted with it and needs no delete here.
    auto* control = new TEstructuraCtrl(&ventana);
    control->setScrollBars(true);
    ventana.resize(760, 640);
    control->setGeometry(8, 8, 744, 624);
    ventana.show();
    // First the structure, then the dimension mode, then the full painting. The window is a plain
    // one that does not pass through Run, so its picture is taken here by hand.
    control->setEstructura(&est);
    control->setModoGrafico(Datos::demgDisModCotas);
    control->DisplayAll();
    guarda(QStringLiteral("EstructuraCtrl_Cotas"));
    // Starting values for the dialog, which takes them as variables. It is pictured and cancelled,
    // and nothing below reads them.
    bool relativa = true;
    int abs = 0, n = 2, frac = 3;
    QString descripcion = QStringLiteral("Travesaño");
    DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota::Abrir(relativa, abs, n, frac, descripcion, 0, 1500);
    // The kind starts as unknown; the choice of a hinged sash is made in Responde, once the dialog
    // is on the screen.
    Datos::TDatosEstructura_ElementoTipo tipo = Datos::deetUnknow;
    int zonas = 0;
    bool hor = true;
    TEstructuraElementoInfo info;
    DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto::Abrir(Datos::deef_Recuadro, tipo, zonas, hor, info);
    // The profile editors on the frame's top and left sides (the cut groups
    // swap on the left side).
    int marco = -1;
    // EnUso gives no element for some positions, hence the test before reading its kind. marco
    // keeps the index of the frame found and stays at -1 if there is none.
    for (int i = 0; i < est.Elementos().Count(); ++i)
        if (const TEstructuraElemento* el = est.Elementos().EnUso(i); el && el->Tipo == Datos::deetCerco)
            marco = i;
    for (int lado : {2, 1}) {
        DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1::Abrir(General::rem_Edit, &est, marco, 0, lado);
        DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer2::Abrir(General::rem_Add, &est, marco, 0, lado, 0);
    }
    TEstructura tres;
    std::vector<TEstructuraModulo> modulos(3);
    // Widths of 800, 900 and 1000 and heights of 1400, 1200 and 1000, so the three modules can be
    // told apart in the picture.
    for (int k = 0; k < 3; ++k) {
        modulos[size_t(k)].Ancho = 800 + 100 * k;
        modulos[size_t(k)].Alto = 1400 - 200 * k;
    }
    tres.SetModulos(3, {true, false}, true, true, false, true, true, modulos);
    DiarioPresupuestos_Edit_LineaEstructura_Modulos::Abrir(&tres);
    // The pictures are of the whole screen, so the design window is hidden before the line editor
    // opens; otherwise it would show behind it.
    ventana.hide();
    // The line editor on FIJO-MONT; leaving it asks, and the answer is yes.
    if (GeneralApollo::Apollo_Busca(&data.Estructu, QStringLiteral("COD"), QStringLiteral("FIJO-MONT").leftJustified(15)))
        DiarioPresupuestos_Edit_LineaEstructura::Abrir(Datos::ddloe_Estructuras, General::rem_Edit, Datos::dtlNormal);
}

// The line editor's "Datos 1" on a line of the pending quote carrying
// V2H-PR60 (labour kept in the lines), then the default glass and labour
// rates dialogs on that line.
void lineaEstructura(TData& data)
{
    // The dialogs opened here are told only the journal and work on the current records. The
    // header, the catalogue record and the line are therefore all positioned first, and if one of
    // them is missing nothing is opened.
    auto* cab = Global::Diario_TablaCabecera(Datos::dd_Presupuestos);
    auto* lin = Global::Diario_TablaLineas(Datos::dd_Presupuestos);
    if (!GeneralApollo::Apollo_Busca(cab, QStringLiteral("NUM"),
                                     Global::Diario_ClaveCabecera(Demo::kPresupuestoPendiente, 0,
                                                                  Datos::dd_Presupuestos)) ||
        !GeneralApollo::Apollo_Busca(&data.Estructu, QStringLiteral("COD"), QStringLiteral("V2H-PR60").leftJustified(15)) ||
        !GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"),
                                     Global::Diario_ClaveLinea(Demo::kPresupuestoPendiente, 0, 1,
                                                               Datos::dd_Presupuestos)))
        return;
    // The header is marked as calculated, with its labour kept in the lines, to go with the totals
    // written by hand into the line further down.
    cab->Edit();
    cab->FieldByName(QStringLiteral("MANOQUE"))->SetAsInteger(Datos::dmodEnLineas);
    cab->FieldByName(QStringLiteral("OKCALC"))->SetAsBoolean(true);
    cab->Post();
    lin->Edit();
    // Design, sizes, series, glass and labour hours are copied field by field from the catalogue
    // record, which works because both tables use the same names for them.
    for (const char* c : {"ESTRUCTURA", "ANCHO", "ALTO", "SERIE", "VIDRIO", "MANOHELA", "MANOHCOL"})
        lin->FieldByName(QLatin1String(c))->Assign(*data.Estructu.FieldByName(QLatin1String(c)));
    lin->FieldByName(QStringLiteral("ESTRUCTU"))->SetAsString(QStringLiteral("V2H-PR60"));
    lin->FieldByName(QStringLiteral("ACABPER"))->SetAsString(QStringLiteral("BL"));
    // The line names its operator, and the labour rates are then copied from that operator's
    // record. If the record is not found, the rates stay as they were.
    lin->FieldByName(QStringLiteral("MANOCOPE"))->SetAsString(Demo::kOperarioOficial);
    if (GeneralApollo::Apollo_Busca(&data.OperarioAUX, QStringLiteral("COD"),
                                    Global::ClaveCodigo(Demo::kOperarioOficial, 4)))
        for (const char* c : {"MANOCELA", "MANOCCOL", "MANOCSEI", "MANOCSEE", "MANOCREC", "MANOCOTR"})
            lin->FieldByName(QLatin1String(c))->Assign(*data.OperarioAUX.FieldByName(QLatin1String(c)));
    // Example figures that agree with each other: 182.4 + 64.1 + 96.3 + 45 + 30 = 417.8 for the
    // cost, and 585 less a 5 % discount of 29.25 gives 555.75. Change one and the sums on the page
    // no longer match.
    const std::pair<const char*, double> totales[] = {
        {"TOTCOSPER", 182.4}, {"TOTCOSACC", 64.1}, {"TOTCOSVID", 96.3}, {"TOTCOSELA", 45}, {"TOTCOSCOL", 30},
        {"TOTCOS", 417.8},    {"TOTIMP", 585},     {"TOTDTO", 29.25},   {"TOTIMPCDTO", 555.75}};
    for (const auto& [c, v] : totales)
        lin->FieldByName(QLatin1String(c))->SetAsFloat(v);
    // The line is saved before the editor opens, so that the editor starts from a finished record.
    lin->Post();
    DiarioPresupuestos_Edit_LineaEstructura::Abrir(Datos::ddloe_Presupuestos, General::rem_Edit, Datos::dtlNormal);
    // The two dialogs that follow work on a line being edited, so it is put in that state for
    // them. The Cancel at the end drops whatever they may have written.
    lin->Edit();
    DiarioPresupuestos_Edit_LineaEstructura_VidrioDef::Abrir(Datos::ddloe_Presupuestos, true, QString());
    DiarioPresupuestos_Edit_LineaEstructura_CostesMano::Abrir(Datos::ddloe_Presupuestos, true, QString());
    lin->Cancel();
}

// The content editors on demo structures: the left glass of V2H-PR60, the box of V2H-CAJON, a wheel by factor on the left leaf's
// hinge side, and the load dialog.
void contenidosEstructura(TData& data)
{
    // The tables are opened here so that the function does not depend on what the earlier steps
    // left open.
    data.AbreTodas();
    // Loads a catalogue design by its code and works out its drawing. It walks the whole table, so
    // the cursor is left at the end; the structure given is the caller's and is only changed in
    // memory.
    auto carga = [&](const char* codigo, TEstructura& est) {
        for (data.Estructu.First(); !data.Estructu.Eof(); data.Estructu.Next())
            if (data.Estructu.FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed() == QLatin1String(codigo))
                est.LoadFromField(data.Estructu.FieldByName(QStringLiteral("ESTRUCTURA")), true, true);
        est.CalcularDibujo();
    };
    // Index of the first element in use of the given kind, or -1 when there is none. Positions
    // without an element in use are passed over.
    auto primero = [](const TEstructura& est, Datos::TDatosEstructura_ElementoTipo tipo) {
        for (int i = 0; i < est.Elementos().Count(); ++i)
            if (const TEstructuraElemento* el = est.Elementos().EnUso(i); el && el->Tipo == tipo)
                return i;
        return -1;
    };
    TEstructura v2h;
    carga("V2H-PR60", v2h);
    const int vidrio = primero(v2h, Datos::deetVidrio);
    DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan::Abrir(General::rem_Edit, &v2h, vidrio);
    TEstructura cajon;
    carga("V2H-CAJON", cajon);
    DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj::Abrir(General::rem_Edit, &cajon,
                                                                primero(cajon, Datos::deetModulosCajon));
    const int hoja = primero(v2h, Datos::deetHojaAbisagrada);
    // Side 1 is the fallback. The loop looks in zone 0 of the sash for the hinge accessory and
    // takes the side it lies on; the codes are trimmed before comparing because they may carry
    // blanks.
    int lado = 1;
    for (const TEstructuraAccesorio& a : v2h.Accesorios().Lista())
        if (a.E == hoja && a.Z == 0 && a.Codigo.trimmed() == QLatin1String("BIS-PR"))
            lado = a.S;
    // The wheel goes on the same side as the hinge. The editor is then opened on the last
    // accessory of that side, the count less one: with two already there, the wheel makes three
    // and has index 2. This relies on Add placing it last.
    v2h.Accesorios().Add(hoja, 0, lado, QStringLiteral("RUEDA"), 0, 2, 3, 0, 0, -1, true, false, true);
    DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc::Abrir(General::rem_Edit, &v2h, hoja, 0, lado,
                                                                v2h.Accesorios().CuantosHay(hoja, 0, lado) - 1);
    DiarioPresupuestos_Edit_LineaEstructura_Cargar::Abrir(&v2h);
}

// The structure catalogue on V2H-PR60, a line's hidden concept and extra
// material dialogs, and the profile and glass views of its costed cut list.
void catalogoYLinea(TData& data)
{
    // The index key is the code filled with blanks to 15 characters. It is used twice below, as
    // the catalogue browse comes in between.
    const QString v2h = QStringLiteral("V2H-PR60").leftJustified(15);
    GeneralApollo::Apollo_Busca(&data.Estructu, QStringLiteral("COD"), v2h);
    Fichero_Estructuras::Abrir(General::tem_Edit);
    // A list in memory, not tied to a record, so the dialog can be shown without touching a quote.
    // Calc runs after the concept is added and before the dialog reads its amounts.
    TDatos_Conceptos conceptos;
    conceptos.Items_Add(1, QStringLiteral("COLO"), QStringLiteral("Colocación en obra"), 2, QStringLiteral("MONT"), 35,
                        false);
    conceptos.Calc();
    int item = 0;
    DiarioPresupuestos_Edit_EditConcepto::Abrir(General::rem_Edit, &conceptos, item, true, 0, false);
    TDatos_MaterialesExtra materiales;
    // Items_Add returns the position of the new material, and the dialog is opened on it.
    item = materiales.Items_Add(1, Datos::dmetPerfil, false, QStringLiteral("PR60-M"), Datos::dptaNormal, 2, 1500, 0);
    DiarioPresupuestos_Edit_EditMaterialExtra::Abrir(General::rem_Edit, &materiales, item, true, 0, false);
    // The record is looked up again because the catalogue window opened above may have moved the
    // cursor.
    if (!GeneralApollo::Apollo_Busca(&data.Estructu, QStringLiteral("COD"), v2h))
        return;
    TEstructura est;
    if (!est.LoadFromField(data.Estructu.FieldByName(QStringLiteral("ESTRUCTURA")), false, true))
        return;
    QStringList avisos;
    // Calculating fills the cut list, so it has to come before the two loops that read it. The
    // warnings are collected because the call asks for a list; they are not shown here.
    Demo::CalculaEstructuraDemo(est, avisos);
    // Each cut of this profile code opens its own view; the repeats get numbered names. For the
    // glasses below, only the first one is shown.
    for (int i = 0; i < est.DesPerfiles().Count(); ++i)
        if (est.DesPerfiles().Items(i)->Codigo.trimmed() == QLatin1String("PR60-M"))
            DiarioPresupuestos_Edit_LineaEstructura_DespiecePer::Abrir(&est, est.DesPerfiles().Items(i));
    for (int i = 0; i < est.DesPaneles().Count(); ++i)
        if (TEstructuraDesPanel* v = est.DesPaneles().Items(i); v->DesPanelTipo == Datos::dedp_Vidrio) {
            // First the glass as calculated. It is then changed in place and shown a second time,
            // which gives a second, numbered picture.
            DiarioPresupuestos_Edit_LineaEstructura_DespieceVid::Abrir(&est, v);
            // The same glass with a glazing bar of two crosses.
            v->BarroCodigo = QStringLiteral("BARR-18");
            // One bar across and one down meet in one crossing, and the 1616 mm of bar are the
            // 1.616 m used for the cost. The figures are written into this function's own
            // structure; the catalogue record is not saved.
            v->BarroHor = 1;
            v->BarroVer = 1;
            v->BarroMilim = 1616;
            v->BarroCruces = 1;
            v->Presup_Barro_Acabado = QStringLiteral("BL");
            v->Presup_Barro_Metros = 1.616;
            v->Presup_Barro_ProvCoste_M = 3.2;
            v->Presup_Barro_ProvCoste_C = 1.5;
            DiarioPresupuestos_Edit_LineaEstructura_DespieceVid::Abrir(&est, v);
            break;
        }
}

// Adds a second, ordinary user to the new folder, because the permissions dialog cannot be shown
// on the superuser. It runs after the first start, which creates the table, and before the main
// window is built; the table is closed again at the end.
void anyadeDatos(TData& data)
{
    data.Usuarios.Abre();
    data.Usuarios.Append();
    data.Usuarios.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("ANA"));
    data.Usuarios.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("Ana Ruiz"));
    // One letter per right, 'S' meaning granted, so this user starts with the 256 positions
    // granted.
    data.Usuarios.FieldByName(QStringLiteral("PERMISOS"))->SetAsString(QString(256, QLatin1Char('S')));
    // The password is set while the new record is still open, so that the Post below saves it
    // together with the rest.
    DatosClaves::Usuario_PonClave(&data.Usuarios, QStringLiteral("ana-5678"));
    data.Usuarios.Post();
    data.Usuarios.Cierra();
}

// Answers the first start's question from code, so that the extra folders for the upgrade pictures
// are set up without a window and without further pictures of the first start.
class Respuesta : public TPrimerInicio_Preguntas {
public:
    bool PideClaveSuperusuario(QString& clave) override
    {
        clave = kClave;
        return true;
    }
};

// The upgrade window at the end of an upgrade of a folder of version 2.40.
void capturaActualizacion(TData& data)
{
    // The folder is removed with everything in it when the function ends. The data go into a
    // subfolder that does not exist yet, so the initialisation starts from nothing.
    QTemporaryDir dir;
    const QString carpeta = QDir(dir.path()).filePath(QStringLiteral("d"));
    {
        // The new folder's tables live in a block of their own and are closed at its end, because
        // their files are deleted and written anew just below.
        TData nueva(carpeta);
        Respuesta r;
        PrimerInicio::Inicializa(nueva, r);
        nueva.CierraTodas();
    }
    const QString version = QStringLiteral("2.40");
    // These tables were created in today's layout; each one is deleted and created empty with the
    // fields it had in the old version, so that the upgrade has something to convert.
    for (const char* t : {"CONFIGUR", "USUARIOS", "OPERARIO", "CONCEPTO", "PROVEEDO", "CLIENTES", "MATELIBR",
                          "VIDRIOS", "ACCESORI", "ESTRUCTU"}) {
        const QString ruta = QDir(carpeta).filePath(upgradetest::DeclaracionTabla(QLatin1String(t)).Fichero);
        GeneralTable::Tabla_BorraFicheros(ruta);
        const QStringList campos = upgradetest::CamposViejos(QLatin1String(t), version);
        // Field declarations begin with the name filled to ten characters, so "CODIGO" is followed
        // by four blanks and the separator. Looking for that exact text avoids taking a longer
        // name for it. Only tables with that field get the COD index.
        const bool conCodigo = campos.join(QLatin1Char('|')).contains(QLatin1String("CODIGO    ;"));
        GeneralApollo::Apollo_CreaFicheroAbort(ruta, campos,
                                               conCodigo ? QStringList{QStringLiteral("COD; CODIGO")} : QStringList());
    }
    GeneralTable::Tabla_BorraFicheros(QDir(carpeta).filePath(QStringLiteral("VIDRIOSFAM.DBF")));
    // The journals are written in the old layouts by the same helper that the upgrade tests use.
    upgradetest::EscribeDiariosViejos(carpeta, version);
    auto configur = GeneralTable::Tabla_Abre(carpeta, QStringLiteral("CONFIGUR"), QString(), QString(), true, false,
                                             false, QStringList());
    // The configuration table has just been created empty, so its record has to be added; the
    // version in it is what marks the folder as an old one.
    configur->Append();
    configur->FieldByName(QStringLiteral("VERSION"))->SetAsString(version);
    configur->Post();
    configur->Close();
    // The program's steps; the journals empty, in the old layouts.
    Actualizar::TActualizar_Opciones o;
    // The whole upgrade works inside the temporary folder: data, logs, updates and settings file.
    // Only the key for the profile tables is taken from the running program.
    o.CarpetaDatos = carpeta;
    o.CarpetaLogs = QDir(carpeta).filePath(QStringLiteral("Logs"));
    o.CarpetaActualizaciones = QDir(carpeta).filePath(QStringLiteral("Actualizaciones"));
    o.FicheroIni = QDir(carpeta).filePath(QStringLiteral("TALVEX.INI"));
    o.ClavePerfiles = data.ClavePerfiles();
    o.Pasos = Actualizar::Pasos();
    // Called by the upgrade at its milestones. The picture is taken at the last one, from inside
    // the run, while the window is still up; it is looked for among the top-level windows by name
    // because this function holds no pointer to it.
    o.Hito = [](const QString& h) {
        if (h != QLatin1String("terminada"))
            return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("Utilidad_Actualizar_Form") && w->isVisible())
                guarda(QStringLiteral("Utilidad_Actualizar_Form"));
    };
    // The program's own tables are closed before the upgrade starts. Nothing main does afterwards
    // needs them open, so this step has to stay the last one that works with data.
    data.CierraTodas();
    Utilidad_Actualizar::Abrir(o);
}

// The quotes browser on a new folder whose quotes (with structures of the
// demo catalogue) were written in the layouts of version 2.30 and converted
// by the upgrade's journal steps (the editor looks into the next journal's
// lines by their "DE" tag).
void capturaDiariosActualizados(TData& demo)
{
    // Up to three designs are copied out of the demo catalogue as raw bytes, so they can be
    // written into the old lines without going through the structure classes.
    std::vector<QByteArray> estructuras;
    for (demo.Estructu.First(); !demo.Estructu.Eof() && estructuras.size() < 3; demo.Estructu.Next())
        estructuras.push_back(demo.Estructu.FieldByName(QStringLiteral("ESTRUCTURA"))->AsBytes());
    QTemporaryDir dir;
    const QString carpeta = QDir(dir.path()).filePath(QStringLiteral("d"));
    {
        // Set up and closed in its own block, so that the journal files can be written again in
        // the old layout.
        TData nueva(carpeta);
        Respuesta r;
        PrimerInicio::Inicializa(nueva, r);
        nueva.CierraTodas();
    }
    const QString version = QStringLiteral("2.30");
    upgradetest::EscribeDiariosViejos(carpeta, version);
    {
        auto clientes = GeneralTable::Tabla_Abre(carpeta, QStringLiteral("CLIENTES"), QString(), QString(), true,
                                                 false, false, QStringList());
        // The quotes below name this customer, so its record has to exist in the new folder for
        // the browser to have a name to show. CLIENTES keeps its current layout here; only the
        // journals are old.
        clientes->Append();
        clientes->FieldByName(QStringLiteral("CODIGO"))->SetAsString(Demo::kClienteParticular);
        clientes->FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("Carmen Ortega Ruiz"));
        clientes->Post();
        clientes->Close();
        auto cab = GeneralTable::Tabla_Abre(carpeta, QStringLiteral("PRESUPUE"), QString(), QString(), true, false,
                                            false, QStringList());
        auto lin = GeneralTable::Tabla_Abre(carpeta, QStringLiteral("PRESUPU1"), QString(), QString(), true, false,
                                            false, {QStringLiteral("ESTRUCTURA")});
        for (int n = 1; n <= 3; ++n) {
            // The number is filled with zeros to five digits: n = 1, 2 and 3 give 2010/00011,
            // 2010/00012 and 2010/00013.
            const QString numero = QStringLiteral("2010/%1").arg(10 + n, 5, 10, QLatin1Char('0'));
            cab->Append();
            cab->FieldByName(QStringLiteral("PRESUPUEST"))->SetAsString(numero);
            // The second quote is a version 3, the one opened by key at the end of the function.
            // Number and version have to agree between the header, its lines and that call.
            cab->FieldByName(QStringLiteral("VERSION"))->SetAsInteger(n == 2 ? 3 : 1);
            cab->FieldByName(QStringLiteral("CLIENTE"))->SetAsString(Demo::kClienteParticular);
            cab->FieldByName(QStringLiteral("FECHA"))->SetAsVariant(QDate(2010, 3, 10 + n));
            // 1000, 2000 and 3000 before tax and 1160, 2320 and 3480 with it, that is, 16 % on
            // top.
            cab->FieldByName(QStringLiteral("IMPLINEAS"))->SetAsFloat(1000.0 * n);
            cab->FieldByName(QStringLiteral("IMPCDTO"))->SetAsFloat(1000.0 * n);
            cab->FieldByName(QStringLiteral("IMPCIVA"))->SetAsFloat(1160.0 * n);
            cab->FieldByName(QStringLiteral("ESTADO"))->SetAsInteger(n);
            cab->Post();
            for (int l = 0; l < int(estructuras.size()); ++l) {
                // A line belongs to its quote by number and version, so both repeat the header's
                // values, and lines count from 1. Each carries a third of the amount: 333.33 for
                // the first quote, which adds up to 1000 with three designs.
                lin->Append();
                lin->FieldByName(QStringLiteral("PRESUPUEST"))->SetAsString(numero);
                lin->FieldByName(QStringLiteral("VERSION"))->SetAsInteger(n == 2 ? 3 : 1);
                lin->FieldByName(QStringLiteral("LINEA"))->SetAsInteger(l + 1);
                lin->FieldByName(QStringLiteral("ESTRUCTURA"))->SetAsBytes(estructuras[size_t(l)]);
                lin->FieldByName(QStringLiteral("IMPORTEFIN"))->SetAsFloat(1000.0 * n / 3);
                lin->Post();
            }
        }
        cab->Close();
        lin->Close();
        auto configur = GeneralTable::Tabla_Abre(carpeta, QStringLiteral("CONFIGUR"), QString(), QString(), true,
                                                 false, false, QStringList());
        configur->First();
        // Here the configuration record already exists from the initialisation, so it is edited
        // and not added as in capturaActualizacion.
        configur->Edit();
        configur->FieldByName(QStringLiteral("VERSION"))->SetAsString(version);
        configur->Post();
        configur->Close();
    }
    // The plain interface object is passed, and the upgrade is run directly instead of through its
    // window, because only the result matters here.
    Actualizar::TActualizar_Interfaz ui;
    Actualizar::TActualizar_Opciones o;
    o.CarpetaDatos = carpeta;
    o.CarpetaLogs = QDir(carpeta).filePath(QStringLiteral("Logs"));
    o.CarpetaActualizaciones = QDir(carpeta).filePath(QStringLiteral("Actualizaciones"));
    o.FicheroIni = QDir(carpeta).filePath(QStringLiteral("TALVEX.INI"));
    // Only the journals are in an old layout, so only their four steps are taken. They are picked
    // out of the full list and so keep its order.
    for (const Actualizar::TPaso& p : Actualizar::Pasos())
        if (p.Id == QLatin1String("presupuestos") || p.Id == QLatin1String("pedidos") ||
            p.Id == QLatin1String("albaranes") || p.Id == QLatin1String("facturas"))
            o.Pasos.push_back(p);
    Actualizar::TActualizar(ui, o).Actualizar();

    // The windows reach the tables through the global Data, so it is pointed at the converted
    // folder while they are open. The flag tells Responde to take one picture of each and open
    // nothing else.
    TData convertida(carpeta);
    TData* anterior = Data;
    Data = &convertida;
    convertida.AbreTodas();
    diariosActualizados = true;
    DiarioPresupuestos::Abrir(Datos::dd_Presupuestos, QString());
    // The quote of version 3 shown in the document editor.
    DiarioPresupuestos_Edit::AbrirClave(Datos::dd_Presupuestos, QStringLiteral("2010/00012"), 3);
    diariosActualizados = false;
    // The tables are closed and the global pointer is put back before convertida goes out of
    // scope; left as it was, Data would point at a destroyed object for the rest of the tour.
    convertida.CierraTodas();
    Data = anterior;
}

// Accessories (the first one with a picture), the list of finishes proposed
// to a new article, free materials (a new one), concepts and operators.
void articulos(TData& data)
{
    // A small picture is drawn here so that the accessory's form has one to show without depending
    // on a file.
    QImage dibujo(240, 160, QImage::Format_RGB32);
    dibujo.fill(Qt::white);
    {
        // The painter has its own block and ends with it, before the image is turned into PNG.
        QPainter p(&dibujo);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0xB0, 0xB8, 0xC0));
        p.drawRoundedRect(30, 50, 80, 60, 6, 6);
        p.drawRoundedRect(130, 50, 80, 60, 6, 6);
        p.setBrush(QColor(0x70, 0x78, 0x80));
        p.drawRect(108, 40, 24, 80);
    }
    QByteArray png;
    // The buffer writes into png; the format has to be named, since there is no file name to take
    // it from.
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    dibujo.save(&buf, "PNG");
    Guard::run([&] {
        // With the index by code, the first record is the one with the lowest code, and the bytes
        // are stored in its picture field. The edit is guarded, so an error is reported and the
        // browses below still open.
        data.Accesori.SetIndexName(QStringLiteral("COD"));
        data.Accesori.First();
        data.Accesori.Edit();
        data.Accesori.FieldByName(QStringLiteral("IMG"))->SetAsBytes(png);
        data.Accesori.Post();
    });
    Fichero_Accesorios::Abrir(General::tem_Edit);
    QStringList acabados;
    // The list chosen is not used afterwards; the call is there for the window it opens.
    Global::Acabados_SeleccionaVarios(acabados, true);
    Fichero_MaterialesLibres::Abrir(General::tem_Edit);
    Fichero_MaterialesLibres_Edit::Abrir(General::rem_Add);
    Fichero_Conceptos::Abrir(General::tem_Edit);
    Fichero_Operarios::Abrir(General::tem_Edit);
}

// Each call opens a dialog that Responde pictures and answers: the confirmation is accepted, the
// others are cancelled. The file names and errors are only example texts; no such file is opened.
void dialogosEstandar()
{
    General::Msg_Confirm(QStringLiteral("¿ Está seguro de borrar el registro ?"));
    General::Msg_Error(QStringLiteral("No se encuentra el fichero: /datos/TALVEX.rtf"));
    General::Msg_WarningList(QStringLiteral("Avisos del cálculo"),
                             {QStringLiteral("Línea 1: falta el precio del perfil PERF01"),
                              QStringLiteral("Línea 3: el vidrio 4/16/4 no tiene tarifa para 2400 x 1600")});
    General::Dialog_RetryCancel(QStringLiteral("Abriendo fichero"),
                                QStringLiteral("NO PUEDO ABRIR EL FICHERO: \r\n/datos/CLIENTES.DBF\r\n"
                                               "Causa posible del error: \r\nla tabla está abierta en exclusiva "
                                               "por otro proceso\r\n"),
                                -1);
    int indice = 0;
    General::Dialog_SelectOption(QStringLiteral("Elija el nuevo orden"),
                                 {QStringLiteral("Código"), QStringLiteral("Descripción"), QStringLiteral("Fecha"),
                                  QStringLiteral("Cliente"), QStringLiteral("Importe"), QStringLiteral("Estado"),
                                  QStringLiteral("Usuario"), QStringLiteral("Serie")},
                                 indice);
    // The dialogs start in the program's folder, which main has set to the temporary data folder,
    // so what they list is the demo data.
    QString carpeta = General::Folder_Exe(), fichero;
    General::Dialog_FileOpen(QStringLiteral(".RTF"), carpeta, fichero, true);
    fichero = QStringLiteral("Notas.rtf");
    General::Dialog_FileSave(QStringLiteral(".RTF"), carpeta, fichero, true);
    // The progress window does not wait for an answer and so does not pass through Run. It is
    // given a title, a file and a position by hand and pictured directly; it goes away when the
    // function returns.
    TDlgWorking progreso(QStringLiteral("Reindexando los ficheros que faltan"), true);
    progreso.SetSubTitle(QStringLiteral("Fichero: CLIENTES.DBF"));
    progreso.SetPosition(40);
    guarda(QStringLiteral("DlgWorking_Form"));
}

// Prints why the arguments are not valid and returns 2, so that main can return its result
// directly.
int uso(const char* texto)
{
    std::fprintf(stderr, "talvex-capturas: %s (talvex-capturas --help explica el uso)\n", texto);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // The arguments are checked before the application needs a screen.
    QStringList argumentos;
    // Turned off by "--", after which an argument is a folder even if it begins with a dash:
    // "talvex-capturas -- -fotos" writes to the folder -fotos.
    bool opciones = true;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (opciones && (a == QLatin1String("--help") || a == QLatin1String("-h"))) {
            // Arguments are read from left to right and the first one that decides wins: "--help a
            // b" prints the help and returns 0, while an unknown option before --help returns 2.
            std::fputs(kUso, stdout);
            return 0;
        }
        if (opciones && a == QLatin1String("--")) {
            opciones = false;
            continue;
        }
        // A lone "-" also begins with a dash and is refused as an option.
        if (opciones && a.startsWith(QLatin1Char('-')))
            return uso((QStringLiteral("opción desconocida: ") + a).toLocal8Bit().constData());
        argumentos << a;
    }
    if (argumentos.size() != 1)
        return uso(argumentos.isEmpty() ? "falta la carpeta de salida" : "sobran argumentos: una sola carpeta");
    // Made absolute at once, so that a later change of the current folder does not move the
    // pictures.
    salida = QDir::cleanPath(QDir::current().absoluteFilePath(argumentos.first()));
    // mkpath also succeeds when the folder is already there, hence the separate test for writing.
    // Both are checked before the tour, which would otherwise fail picture by picture.
    if (!QDir().mkpath(salida) || !QFileInfo(salida).isWritable()) {
        std::fprintf(stderr, "talvex-capturas: no se puede escribir en la carpeta %s\n", qPrintable(salida));
        return 1;
    }

    TalvexApplication app(argc, argv);
    // The program's folder for this run, removed at the end. It is declared outside the guarded
    // block, so the tables inside are destroyed before their files are deleted.
    QTemporaryDir carpeta;
    // This and the other settings have to be in place before the first form is created, as the
    // forms and dialogs take their folder, design size and hooks from them.
    General::Folder_SetExe(carpeta.path());
    General::Form_SetDesignSize(1024, 768);
    General::Dialogs_InstallUiHooks();
    Shell::InstallHints();
    // The warnings of "Calcular" (the trim warning among them) as the program shows them.
    Shell::InstallAvisosCalculoHook();
    // From here on a modal form is answered by Capturas instead of waiting for a user. Without it
    // the run would stop at the first window.
    FormRuntime::SetModalRunner(std::make_shared<Capturas>());
    // Errors caught by Guard::run are kept in a list instead of being shown in a window. They are
    // printed at the end, and a single one is enough for exit code 1.
    auto informe = std::make_shared<RecordingReporter>();
    Guard::setReporter(informe);

    hojaImagenesInsercion();
    // Becomes true only on the last line of the guarded block, so an early return or an error on
    // the way leaves it false.
    bool hecho = false;
    Guard::run([&] {
        TData data(carpeta.path());
        // Runs the first start, whose form Capturas fills in and accepts. If it is given up there
        // are no data to show, and the block ends.
        if (!PrimerInicio_Ejecuta(data))
            return;
        anyadeDatos(data);
        Global::CargarIdioma();
        TMainForm ventana(data);
        // The main form is registered before it is shown, and taken off the register at the end of
        // the block, before ventana is destroyed.
        FormRuntime::SetMainForm(&ventana);
        ventana.show();
        // The rest of the start-up; its forms are answered by Capturas as well. A false result
        // means the program would not go on, so the tour ends there.
        if (!ventana.MainForm_OnShow({}, QStringLiteral("talvex")))
            return;
        guarda(QStringLiteral("MainForm"));
        // A menu is no modal form, so it is opened through the menu bar, pictured directly and
        // hidden. Both the active action and the menu are cleared, or the next picture could show
        // two menus.
        for (const char* menu : {"Menu_Diarios", "Menu_Ficheros", "Menu_Opciones", "Menu_Ayuda"}) {
            QMenu* m = ventana.Grupo(QLatin1String(menu));
            ventana.menuBar()->setActiveAction(m->menuAction());
            QApplication::processEvents();
            if (QString::fromLatin1(menu) == QLatin1String("Menu_Ficheros")) {
                QMenu* materiales = ventana.Grupo(QStringLiteral("Menu_Fic_Materiales"));
                m->setActiveAction(materiales->menuAction());
                // The submenu is placed by hand at the right edge of its parent, since making its
                // entry active only highlights it.
                materiales->popup(m->geometry().topRight());
            }
            guarda(QLatin1String(menu));
            ventana.menuBar()->setActiveAction(nullptr);
            m->hide();
        }
        Fichero_Usuarios::Abrir(General::tem_Edit);
        // The journals' dialogs are installed before the first journal window is opened below.
        Shell::InstallDiarioDialogos();
        Opciones_Programa::Abrir();
        Opciones_Usuario::Abrir();
        Opciones_Clave::Abrir();
        Dlg_About::Abrir();
        Dlg_UltimosCambios::Abrir(false);
        // The journals: the example documents of the demo customers.
        Demo::LlenaDiarios(data);
        // The four journals are opened only after the example documents have been written, so that
        // each browser has rows to show.
        for (Datos::TDatosDiario d : {Datos::dd_Presupuestos, Datos::dd_Pedidos, Datos::dd_Albaranes, Datos::dd_Facturas})
            DiarioPresupuestos::Abrir(d, QString());
        DiarioPresupuestos::Abrir(Datos::dd_Presupuestos, Demo::kClienteParticular);
        {
            // The document editor on a quote: shown, edited and added by the
            // superuser, then shown and edited by a user who may not see costs.
            auto* cab = Global::Diario_TablaCabecera(Datos::dd_Presupuestos);
            // Key of the pending quote, version 0. The steps below look it up again before each
            // window, since the editors may leave the tables on another record.
            const QString clave =
                Global::Diario_ClaveCabecera(Demo::kPresupuestoPendiente, 0, Datos::dd_Presupuestos);
            for (General::TRecordEditMode m : {General::rem_Show, General::rem_Edit, General::rem_Add}) {
                GeneralApollo::Apollo_Busca(cab, QStringLiteral("NUM"), clave);
                DiarioPresupuestos_Edit::Abrir(Datos::dd_Presupuestos, m);
            }
            // The visible-concept line editor on the same quote: added, and
            // its first line edited and shown.
            const auto conceptoVisible = [&](General::TRecordEditMode m) {
                // The lines are searched with the header's key, without a line number, which
                // leaves the table on the quote's first line. Both tables have to be on the same
                // quote before the line editor opens.
                GeneralApollo::Apollo_Busca(cab, QStringLiteral("NUM"), clave);
                GeneralApollo::Apollo_Busca(Global::Diario_TablaLineas(Datos::dd_Presupuestos), QStringLiteral("NUM"),
                                            clave);
                DiarioPresupuestos_Edit_LineaConceptoVisible::Abrir(Datos::dd_Presupuestos, m);
            };
            for (General::TRecordEditMode m : {General::rem_Show, General::rem_Edit, General::rem_Add})
                conceptoVisible(m);
            // The session is kept aside and put back once the restricted pictures are taken;
            // otherwise the rest of the tour would run without the right to see costs.
            const QString usuario = Global::UsuarioActual, nombreUsuario = Global::UsuarioNombre;
            const auto permisos = Global::Permisos;
            // Rights are one letter each, counted from 0. With 'N' in position 7,
            // Global::Permiso(7) is false, and that is what adds "_SinCostes" to the names.
            QString sinCostes(Global::kPermisos, QLatin1Char('S'));
            sinCostes[7] = u'N';
            Global::Sesion_Inicia(QStringLiteral("ANA"), QStringLiteral("Ana"), sinCostes);
            for (General::TRecordEditMode m : {General::rem_Show, General::rem_Add}) {
                GeneralApollo::Apollo_Busca(cab, QStringLiteral("NUM"), clave);
                DiarioPresupuestos_Edit::Abrir(Datos::dd_Presupuestos, m);
            }
            conceptoVisible(General::rem_Add);
            // The three values are restored directly, without logging in again.
            Global::UsuarioActual = usuario;
            Global::UsuarioNombre = nombreUsuario;
            Global::Permisos = permisos;
            // A quote with lines, calculated in the editor.
            talvex::Diario::InstalaDialogos();
            // Raised just before the editor opens for a new quote; Responde lowers it as soon as
            // it takes that branch, so it serves for one form only.
            editorConLineas = true;
            DiarioPresupuestos_Edit::Abrir(Datos::dd_Presupuestos, General::rem_Add);
        }
        // Installed before the masters' windows that follow are opened.
        Shell::InstallMaestros();
        Fichero_Cajones::Abrir(General::tem_Edit);
        Fichero_Acabados::Abrir(General::tem_Edit);
        Fichero_Reagrupamientos::Abrir(General::tem_Edit);
        Fichero_Paises::Abrir(General::tem_SelectOne);
        Fichero_Paneles::Abrir(General::tem_Edit);
        Fichero_Series::Abrir(General::tem_Edit);
        catalogoYLinea(data);
        {
            // The two profile use queries: the frames with the PR60 series marked, the uses of its frame.
            QString perfil, subutilizacion;
            // The variables receive the choice made in the two windows. Both are cancelled after
            // their picture and nothing reads the results.
            Datos::TDatosPerfil_Utilizacion utilizacion = Datos::dpuUnknow;
            Global::AbrirPerfilesDeUtilizacion(Datos::dpuPriCerco, {}, {}, QStringLiteral("PR60"), perfil,
                                               subutilizacion);
            Global::AbrirPerfilYSusUtilizaciones(QStringLiteral("PR60-M"), Datos::dpuUnknow, {}, {}, utilizacion,
                                                 subutilizacion);
        }
        Fichero_Clientes::Abrir(General::tem_Edit);
        Fichero_Proveedores::Abrir(General::tem_Edit);
        Fichero_FormasPago::Abrir(General::tem_Edit);
        Fichero_TiposIva::Abrir(General::tem_Edit);
        articulos(data);
        // The maintenance windows: the check run (ready, running, done),
        // packing and the emptying of journals only shown.
        Utilidad_Chequeo::Abrir(uco_Chequeo);
        // The same form as the check, but with this operation it is pictured and cancelled, so
        // nothing is packed.
        Utilidad_Chequeo::Abrir(uco_Comprimir);
        Utilidad_VaciarDiarios::Abrir();
        dialogosEstandar();
        // The splash is no modal form: it is shown, pictured and hidden by hand.
        Dlg_Splash::Mostrar();
        guarda(QStringLiteral("Dlg_Splash_Form"));
        Dlg_Splash::Ocultar();
        {
            reportdemo::EstructurasPorSerie listado;
            // The report is filled, then laid out and then run to the screen. previaImpreso is
            // empty here, so the preview is pictured under its own name or the next free number.
            listado.Llena(data);
            listado.Disenya();
            GlobalFastReport::TFR_Parametros pantalla;
            GlobalFastReport::FR_Ejecutar(listado.Report, pantalla, QString(), true);
        }
        // The listings' windows.
        for (Datos::TDatosDiario d : {Datos::dd_Presupuestos, Datos::dd_Facturas})
            Listado_Diario_Presupuestos::Abrir(d);
        // These windows have no branch of their own, except the profiles' one, so they get a
        // single picture and are cancelled without printing.
        Listado_Fichero_Clientes::Abrir();
        Listado_Fichero_Series::Abrir();
        Listado_Fichero_Conceptos::Abrir();
        Listado_Fichero_Estructuras::Abrir();
        Listado_Fichero_Perfiles::Abrir();
        Listado_Fichero_Accesorios::Abrir();
        Listado_Fichero_Vidrios::Abrir();
        Listado_Fichero_Paneles::Abrir();
        Listado_Fichero_Cajones::Abrir();
        Listado_Fichero_TablasJunquillos::Abrir();
        editorEstructura(data);
        // This step marks the pending quote as calculated and writes totals into its first line,
        // so it has to stay after the pictures that show the quote not yet calculated.
        lineaEstructura(data);
        contenidosEstructura(data);
        // This function and the next work on folders of their own. The first puts the global Data
        // back; the second closes the program's tables and therefore comes last.
        capturaDiariosActualizados(data);
        capturaActualizacion(data);
        FormRuntime::SetMainForm(nullptr);
        hecho = true;
    });
    // Reached whether or not the block was completed, so the errors and failed pictures found up
    // to then are still listed.
    for (const QString& m : informe->messages)
        std::fprintf(stderr, "talvex-capturas: %s\n", qPrintable(m));
    for (const QString& f : fallos)
        std::fprintf(stderr, "talvex-capturas: no se ha podido escribir %s\n", qPrintable(f));
    if (!hecho)
        std::fprintf(stderr, "talvex-capturas: el programa no ha llegado a la ventana principal\n");
    // The condition covers the three tests together: tour finished, no picture lost, no error
    // reported. Pictures already written stay in the folder even when the result is 1.
    return hecho && fallos.isEmpty() && informe->messages.isEmpty() ? 0 : 1;
}
