#pragma once
// The program's forms as the program opens them on the demo folder, the
// program started as the superuser (DemoPrograma): from the menu entry, then
// through the forms on the way (a browse's Edit on its first record, a
// document's line, a line editor's button).  The fit check and the form
// prober both run this one table.
#include "../controls/FormFitTestSupport.h"
#include "../controls/FormProbeTestSupport.h"
#include "DemoTestSupport.h"
#include "ShellTestSupport.h"

#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "controls/dialogs/DlgWorking.h"
#include "controls/dialogs/General_Dialogs.h"
#include "demo/Demo.h"
#include "demo/Demo_Diarios.h"
#include "demo/Demo_Maestros.h"
#include "documents/Documento_Calcular.h"
#include "foundation/idioma/Global_Idioma.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_Interno_Opciones.h"
#include "shell/Dlg_Entrada.h"
#include "shell/Dlg_PrimerInicio.h"
#include "shell/Opciones_Programa_EditDistanciaVidrio.h"
#include "shell/Shell_Hooks.h"
#include "store/Datos_Configuracion.h"

#include "controls/grids/MyDrawGrid.h"
#include "controls/inputs/MyButton.h"
#include "controls/runtime/FormRuntime.h"
#include "demo/Demo_Diarios.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Text.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Usos.h"
#include "shell/Main.h"
#include "store/Data.h"
#include "store/Global_Carpetas.h"
#include "platform/db/Field.h"

#include <QDir>
#include <QLineEdit>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>

#include <map>
#include <vector>

namespace formas {

using namespace talvex;
using talvex::TForm;
using talvex::test::FormFitCase;

// What the program's start installs (its dialogs, filters, masters, the
// journal's dialogs, the reports' navigation, the recalculation's warnings
// as it shows them); gives the warnings' hook it replaced.
inline std::shared_ptr<DiarioPresupuestos_Edit_Calcular::AvisosCalculo> InstalaComoElPrograma()
{
    General::Dialogs_InstallUiHooks();
    Shell::InstallFiltrosHooks();
    auto anteriores = DiarioPresupuestos_Edit_Calcular::SetAvisosCalculo(nullptr);
    Shell::InstallAvisosCalculoHook();
    Shell::InstallMaestros();
    Shell::InstallDiarioDialogos();
    Shell::InstallNavegacionInformes();
    return anteriores;
}

// The program started on a new demo folder as the superuser, with the
// example documents.
class ProgramaDemo {
public:
    ProgramaDemo()
    {
        // The program options the probes save stay with this folder.
        ConfigAnterior = std::exchange(Datos_Configuracion::Configuracion,
                                       std::make_unique<Datos_Configuracion::TDatos_Configuracion>());
        General::Folder_SetExe(Carpeta.Dir.path());
        AnterioresAvisos = InstalaComoElPrograma();
        const auto entrada = std::make_shared<test::ScriptedRunner>();
        entrada->Scripts.push_back([](TForm& f) {
            f.findChild<QLineEdit*>(QStringLiteral("EdClave"))->setText(QStringLiteral("demo-clave"));
            f.SetModalResult(mrOk);
        });
        const auto anterior = FormRuntime::SetModalRunner(entrada);
        Global::CargarIdioma();
        Ventana = std::make_unique<TMainForm>(*Carpeta.D);
        FormRuntime::SetMainForm(Ventana.get());
        Ventana->show();
        Iniciado = Ventana->MainForm_OnShow({}, QStringLiteral("talvex"));
        FormRuntime::SetModalRunner(anterior);
        if (Iniciado)
            Demo::LlenaDiarios(*Carpeta.D);
        for (const auto* t : Carpeta.D->Tablas())
            for (int i = 0; i < t->FieldCount(); ++i)
                Columnas.insert(t->Fields(i)->FieldName());
    }
    ~ProgramaDemo()
    {
        Ventana.reset();
        FormRuntime::SetMainForm(nullptr);
        DiarioPresupuestos_Edit_Calcular::SetAvisosCalculo(AnterioresAvisos);
        General::Folder_SetExe(QString());
        Global::Sesion_Cierra();
        Global::ProgramaIniciado = false;
        Global::ResetAjustes(true);
        Datos_Configuracion::Configuracion = std::move(ConfigAnterior);
    }

    demotest::CarpetaDemo Carpeta;
    std::unique_ptr<TMainForm> Ventana;
    bool Iniciado = false;
    QSet<QString> Columnas;
    std::shared_ptr<DiarioPresupuestos_Edit_Calcular::AvisosCalculo> AnterioresAvisos;
    std::unique_ptr<Datos_Configuracion::TDatos_Configuracion> ConfigAnterior;
};


// A button of a form on the way pressed, as the user presses it.
inline void Pulsa(TForm& f, const char* nombre)
{
    auto* b = f.findChild<QWidget*>(QLatin1String(nombre));
    if (b && b->isEnabled() && b->isVisible()) {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
        QApplication::processEvents();
    }
}

// The menu entry the last case opened by Menu (for a check that asks
// whether the entry is offered to the user).
inline QString& UltimaEntrada()
{
    static QString entrada;
    return entrada;
}

inline std::function<void()> Menu(const char* entrada)
{
    return [entrada] {
        UltimaEntrada() = QLatin1String(entrada);
        talvex::Main::MainMenu_Accion(QLatin1String(entrada), true);
    };
}

inline std::function<void(TForm&)> Boton(const char* nombre)
{
    return [nombre](TForm& f) { Pulsa(f, nombre); };
}

// A button of a master's browse pressed on a record whose code no stored
// structure names (a change of code of one it names is refused before its
// dialog opens): the record it stands on, else the first such one.
inline std::function<void(TForm&)> BotonEnCodigoLibre(talvex::Global::TFicheroMaestro fichero, const char* nombre)
{
    return [fichero, nombre](TForm& f) {
        const talvex::TMaestro& m = talvex::Maestro_Basico(fichero);
        GeneralApollo::TApolloTable2* t = m.TablaPrincipal();
        const auto libre = [&] {
            return talvex::Maestro_BuscaUsos(m, t->FieldByName(QStringLiteral("CODIGO"))->AsString()).Documentos.isEmpty();
        };
        if (t && t->Active() && !t->Eof() && !libre())
            for (t->First(); !t->Eof() && !libre(); t->Next()) {
            }
        Pulsa(f, nombre);
    };
}

// A master's record form opened from its browse to modify the record the
// browse stands on.
inline FormFitCase Ficha(const char* forma, const char* entrada, const char* browse, const char* editar = "Button_Edit")
{
    return {forma, Menu(entrada), {{QLatin1String(browse), Boton(editar)}}};
}

// The page of a tab widget that holds W (or is W) shown, as a click on its
// tab shows it.
inline void MuestraPagina(QWidget* W)
{
    for (QWidget* w = W; w; w = w->parentWidget())
        for (QWidget* t = w->parentWidget(); t; t = t->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(t); tabs && tabs->indexOf(w) >= 0) {
                tabs->setCurrentWidget(w);
                QApplication::processEvents();
                return;
            }
}

inline void Pagina(TForm& f, const char* pagina)
{
    MuestraPagina(f.findChild<QWidget*>(QLatin1String(pagina)));
}

// The first button of the list that can be pressed.
inline void PulsaUno(TForm& f, std::initializer_list<const char*> nombres)
{
    for (const char* n : nombres)
        if (auto* b = f.findChild<QWidget*>(QLatin1String(n)); b && b->isEnabled() && b->isVisible()) {
            Pulsa(f, n);
            return;
        }
}

// The first grid of a glass's price steps: a new step.
inline void PulsaAnyadirTramo(TForm& f)
{
    Pagina(f, "PanelTramos");
    if (auto* p = f.findChild<QWidget*>(QStringLiteral("PanelTramos")))
        for (QToolButton* b : p->findChildren<QToolButton*>())
            if (b->objectName().endsWith(QStringLiteral("_ADD")) && b->isVisible() && b->isEnabled()) {
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
                QApplication::processEvents();
                return;
            }
}

// What a copy or change-of-code dialog made: a record of master Fichero
// under the code box Caja showed, looked for as every search looks (in the
// master's twin table, the browse left where it stands).
inline std::function<QString(TForm*, const QString&, const QString&)> CodigoGuardado(Global::TFicheroMaestro Fichero,
                                                                                    const char* Caja)
{
    return [Fichero, Caja](TForm*, const QString& Box, const QString& Shown) -> QString {
        if (Box != QLatin1String(Caja) || Shown.trimmed().isEmpty())
            return {};
        const TMaestro& m = Maestro_Basico(Fichero);
        db::TApolloTable* t = m.TablaGemela();
        if (!t)
            return QStringLiteral("no twin table to look in");
        t->Refresh();
        if (!GeneralApollo::Apollo_Busca(t, QStringLiteral("COD"), m.Clave(Shown.trimmed())))
            return QStringLiteral("no record of code «") + Shown.trimmed() + QStringLiteral("» is found");
        return {};
    };
}

// Whether a cell of grid G (a list grid or a table's) shows Shown.
inline bool RejillaMuestra(QWidget& G, const QString& Shown)
{
    if (auto* g = qobject_cast<TMyDrawGrid*>(&G)) {
        for (int l = 0; l < g->LinesCount(); ++l)
            for (int c = 0; c < g->Columns_Count(); ++c)
                if (test::probe::SameShown(g->CellText(l, c), Shown))
                    return true;
    } else if (auto* v = qobject_cast<QAbstractItemView*>(&G); v && v->model()) {
        const QAbstractItemModel* m = v->model();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (test::probe::SameShown(m->index(r, c).data().toString(), Shown))
                    return true;
    }
    return false;
}

// What a step dialog of a glass or family made: a row of the record form's
// step grids that shows, in one of its cells, what the box showed.
inline QString TramoEnRejilla(TForm* Caller, const QString&, const QString& Shown)
{
    if (!Caller || Shown.trimmed().isEmpty())
        return {};
    auto* panel = Caller->findChild<QWidget*>(QStringLiteral("PanelTramos"));
    if (!panel)
        return QStringLiteral("the record form has no step grids");
    for (TMyDrawGrid* g : panel->findChildren<TMyDrawGrid*>())
        if (RejillaMuestra(*g, Shown))
            return {};
    return QStringLiteral("no step of the record form's grids shows it");
}

// What a dialog made of box Caja on the form that opened it: a row of that
// form's grid Rejilla that shows, in one of its cells, what the box showed
// (every box, when Caja is null).
inline std::function<QString(TForm*, const QString&, const QString&)> FilaEnRejilla(const char* Rejilla,
                                                                                   const char* Caja = nullptr)
{
    return [Rejilla, Caja](TForm* Caller, const QString& Box, const QString& Shown) -> QString {
        if (!Caller || Shown.trimmed().isEmpty() || (Caja && Box != QLatin1String(Caja)))
            return {};
        auto* g = Caller->findChild<QWidget*>(QLatin1String(Rejilla));
        if (!g)
            return QStringLiteral("the form that opened it has no grid ") + QLatin1String(Rejilla);
        if (RejillaMuestra(*g, Shown))
            return {};
        return QStringLiteral("no row of ") + QLatin1String(Rejilla) + QStringLiteral(" shows it");
    };
}

// What the invoicing dialog made: an invoice of the number box Caja showed.
inline QString FacturaGuardada(TForm*, const QString& Box, const QString& Shown)
{
    if (Box != QLatin1String("EdNumero") || Shown.trimmed().isEmpty())
        return {};
    // The header twin: the journal's table is left where it stands.
    db::TApolloTable* t = Global::Diario_TablaCabeceraAux(Datos::dd_Facturas);
    if (!t)
        return QStringLiteral("no invoice header twin to look in");
    t->Refresh();
    if (!GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"), Global::Diario_ClaveCabecera(Shown, 0, Datos::dd_Facturas)))
        return QStringLiteral("no invoice of number «") + Shown + QStringLiteral("» is found");
    return {};
}

// The quotes' headers as the header twin holds them now: number and version.
inline QSet<QString> CabecerasDePresupuestos()
{
    QSet<QString> r;
    db::TApolloTable* t = Global::Diario_TablaCabeceraAux(Datos::dd_Presupuestos);
    if (!t)
        return r;
    t->Refresh();
    for (t->First(); !t->Eof(); t->Next())
        r.insert(t->FieldByName(QStringLiteral("NUMERO"))->AsString().trimmed() + QLatin1Char('.')
                 + QString::number(t->FieldByName(QStringLiteral("VERSION"))->AsInteger()));
    return r;
}

// The quotes before the last copy was asked for (the browse's step keeps them).
inline QSet<QString>& CabecerasAntesDeCopiar()
{
    static QSet<QString> antes;
    return antes;
}

// What the copy dialog made: one new quote, under the number and version its
// boxes showed.
inline QString CopiaGuardada(TForm*, const QString& Box, const QString& Shown)
{
    if (Box != QLatin1String("EdANumero") && Box != QLatin1String("EdAVersion"))
        return {};
    const QSet<QString> nuevas = CabecerasDePresupuestos() - CabecerasAntesDeCopiar();
    if (nuevas.size() != 1)
        return QStringLiteral("%1 new quotes are found, not one").arg(nuevas.size());
    const QString copia = *nuevas.begin();
    const QString numero = copia.section(QLatin1Char('.'), 0, 0), version = copia.section(QLatin1Char('.'), 1);
    if (Box == QLatin1String("EdANumero") ? numero != Shown.trimmed() : !test::probe::SameShown(version, Shown))
        return QStringLiteral("the copy is quote %1 version %2").arg(numero, version);
    return {};
}

// The line fields of each box of the change of finish.
inline QString CampoDeAcabado(const QString& Box)
{
    static const std::map<QString, QString> campos = {
        {QStringLiteral("EdAcabadoPerfiles"), QStringLiteral("ACABPER")},
        {QStringLiteral("EdSubacabadoPerfiles"), QStringLiteral("SUBACAPER")},
        {QStringLiteral("EdAcabadoPerfilesInt"), QStringLiteral("ACABPERI")},
        {QStringLiteral("EdSubacabadoPerfilesInt"), QStringLiteral("SUBACAPERI")},
        {QStringLiteral("EdAcabadoPerfilesExt"), QStringLiteral("ACABPERE")},
        {QStringLiteral("EdSubacabadoPerfilesExt"), QStringLiteral("SUBACAPERE")},
        {QStringLiteral("EdAcabadoPerfilesMad"), QStringLiteral("ACABPERM")},
        {QStringLiteral("EdSubacabadoPerfilesMad"), QStringLiteral("SUBACAPERM")},
        {QStringLiteral("EdAcabadoAccesorios"), QStringLiteral("ACABACC")},
        {QStringLiteral("EdSubacabadoAccesorios"), QStringLiteral("SUBACAACC")},
        {QStringLiteral("EdAcabadoPaneles"), QStringLiteral("ACABPAN")},
        {QStringLiteral("EdSubacabadoPaneles"), QStringLiteral("SUBACAPAN")},
        {QStringLiteral("EdAcabadoBarrotillos"), QStringLiteral("ACABBAR")},
        {QStringLiteral("EdSubacabadoBarrotillos"), QStringLiteral("SUBACABAR")},
        {QStringLiteral("EdAcabadoMateriales"), QStringLiteral("ACABLIB")},
        {QStringLiteral("EdSubacabadoMateriales"), QStringLiteral("SUBACALIB")},
    };
    const auto i = campos.find(Box);
    return i == campos.end() ? QString() : i->second;
}

// What the change of finish made: every line of the quote the browse stands
// on holds, in the box's field, what the box showed.
inline QString AcabadoEnLineas(TForm*, const QString& Box, const QString& Shown)
{
    const QString campo = CampoDeAcabado(Box);
    if (campo.isEmpty())
        return {};
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(Datos::dd_Presupuestos);
    db::TApolloTable* t = Global::Diario_TablaLineasAux(Datos::dd_Presupuestos);
    if (!cab || !t)
        return QStringLiteral("no quote lines to look in");
    const QString clave = Global::Diario_ClaveCabecera(cab->FieldByName(QStringLiteral("NUMERO"))->AsString(),
                                                       cab->FieldByName(QStringLiteral("VERSION"))->AsInteger(),
                                                       Datos::dd_Presupuestos);
    t->Refresh();
    QStringList mal;
    int lineas = 0;
    for (bool hay = GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"), clave);
         hay && !GeneralApollo::Apollo_ClaveEofODistinta(t, clave); t->Next()) {
        ++lineas;
        const QString tiene = t->FieldByName(campo)->AsString().trimmed();
        if (tiene != Shown.trimmed())
            mal << QStringLiteral("line %1 holds «%2»").arg(t->FieldByName(QStringLiteral("LINEA"))->AsInteger()).arg(tiene);
    }
    if (lineas == 0)
        return QStringLiteral("the quote has no lines to look at");
    return mal.join(QStringLiteral(", "));
}

// A list grid's Add, its page shown first.
inline std::function<void(TForm&)> AnyadeEnRejilla(const char* Rejilla)
{
    return [Rejilla](TForm& f) {
        auto* g = f.findChild<TMyDrawGrid*>(QLatin1String(Rejilla));
        if (!g)
            return;
        MuestraPagina(g);
        g->RunOperation(dgeoAdd);
        QApplication::processEvents();
    };
}

// The first row of a grid clicked, then Edit; Add when it has none.
inline void EditaOAnyade(TForm& f, const char* grid, const char* editar, const char* anyadir)
{
    auto* g = f.findChild<QAbstractItemView*>(QLatin1String(grid));
    auto* d = qobject_cast<talvex::TMyDrawGrid*>(g);
    const int filas = d ? d->LinesCount() : g && g->model() ? g->model()->rowCount() : 0;
    if (filas == 0) {
        Pulsa(f, anyadir);
        return;
    }
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 0)).center());
    QApplication::processEvents();
    Pulsa(f, editar);
}

// The catalogue structure Codigo modified from its browse.
inline std::function<void(TForm&)> EditaEstructura(const char* codigo)
{
    return [codigo](TForm& f) {
        GeneralApollo::Apollo_Busca(&Data->Estructu, QStringLiteral("COD"),
                                    General::Str_PadRight(QLatin1String(codigo), 15));
        Pulsa(f, "Button_Edit");
    };
}

// A quote of the demo modified from the journal's browse.
inline std::function<void(TForm&)> EditaPresupuesto(const QString& numero)
{
    return [numero](TForm& f) {
        GeneralApollo::Apollo_Busca(talvex::Global::Diario_TablaCabecera(talvex::Datos::dd_Presupuestos), QStringLiteral("NUM"),
                                    talvex::Global::Diario_ClaveCabecera(numero, 0, talvex::Datos::dd_Presupuestos));
        Pulsa(f, "Button_Edit");
    };
}

// A form opened from the line editor of catalogue structure Codigo: Paso
// opens it from the editor.
inline FormFitCase DesdeEstructura(const char* forma, const char* codigo, std::function<void(TForm&)> paso,
                                   bool guarda = true)
{
    return {forma,
            Menu("Menu_Fic_Estructuras"),
            {{QStringLiteral("Fichero_Estructuras_Form"), EditaEstructura(codigo)},
             {QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_Form"), std::move(paso)}},
            guarda};
}

// The contents page of the line editor in a kind's mode, its grid's first
// row edited (added when the kind has none).
inline std::function<void(TForm&)> Contenido(const char* modo)
{
    return [modo](TForm& f) {
        Pagina(f, "Cont_Pagina");
        Pulsa(f, modo);
        EditaOAnyade(f, "Cont_Grid", "Cont_Grid_Button_Edit", "Cont_Grid_Button_Add");
    };
}

// A column of the quote's header the editor holds, set as its box would.
inline void PonCabecera(const char* campo, int valor)
{
    GeneralApollo::TApolloTable2* c = Global::Diario_TablaCabecera(Datos::dd_Presupuestos);
    db::TField* f = c ? c->FindField(QLatin1String(campo)) : nullptr;
    if (f && f->AsInteger() != valor)
        Guard::run([&] { f->SetAsInteger(valor); });
    QApplication::processEvents();
}

// A form opened from the editor of a quote of the demo: Paso opens it.
inline FormFitCase DesdeDocumento(const char* forma, const QString& numero, std::function<void(TForm&)> paso,
                                  bool guarda = true)
{
    return {forma,
            Menu("Menu_Dia_Presupuestos"),
            {{QStringLiteral("DiarioPresupuestos_Form"), EditaPresupuesto(numero)},
             {QStringLiteral("DiarioPresupuestos_Edit_Form"), std::move(paso)}},
            guarda};
}

// A form opened from a journal's browse by one of its buttons.
inline FormFitCase DesdeDiario(const char* forma, const char* entrada, const char* boton, bool guarda = false)
{
    return {forma, Menu(entrada), {{QStringLiteral("DiarioPresupuestos_Form"), Boton(boton)}}, guarda};
}

// A page of a form, the first row of its grid Grid taken by button Boton
// (the row added by it when there is none).
inline std::function<void(TForm&)> MuestraFila(const char* pagina, const char* grid, const char* boton)
{
    return [pagina, grid, boton](TForm& f) {
        Pagina(f, pagina);
        EditaOAnyade(f, grid, boton, boton);
    };
}

// The lines page of the document editor, its first line taken by Boton.
inline std::function<void(TForm&)> Lineas(const char* boton)
{
    return MuestraFila("PagLineas", "Lineas_Grid", boton);
}

// A form on the way saved once its step is done: what the step's dialog
// gave it is stored, and read from the file when the way opens it again.
inline std::function<void(TForm&)> YGuarda(std::function<void(TForm&)> paso)
{
    return [paso = std::move(paso)](TForm& f) {
        paso(f);
        if (f.ModalResult() == mrNone)
            Pulsa(f, "Button_Save");
    };
}

// A new row of a dialog is saved once it has a code: Codigo typed into box
// Caja (shown) when the dialog opens with it empty.
inline std::function<void(TForm&)> CodigoSiVacio(const char* Caja, const QString& Codigo)
{
    return [Caja, Codigo](TForm& f) {
        auto* e = f.findChild<QLineEdit*>(QLatin1String(Caja));
        if (!e || !e->text().trimmed().isEmpty() || !e->isEnabled() || e->isReadOnly() || !e->isVisible())
            return;
        e->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(e, Codigo);
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
    };
}

// The free material the demo lacks, written once into its master.
inline const QString kMaterialLibre = QStringLiteral("LIBRE-1");

inline void EscribeMaterialLibre()
{
    const TMaestro& m = Maestro_Basico(Global::fm_MaterialesLibres);
    if (!GeneralApollo::Apollo_Busca(m.TablaPrincipal(), QStringLiteral("COD"), m.Clave(kMaterialLibre)))
        Demo::Alta(*m.TablaPrincipal(), {{"CODIGO", kMaterialLibre}, {"NOMBRE", QStringLiteral("Junta de prueba")},
                                         {"PROVEEDOR", Demo::kProveedorHerrajes}});
}

// The record form of a master empty in the demo (FormasDelPrograma_Maestros.h).
inline FormFitCase FichaNueva(const char* forma, const char* entrada, const char* browse);

inline const std::vector<FormFitCase>& FormasDelPrograma()
{
    static const std::vector<FormFitCase> formas = {
        // The browses of the masters and the journals, from the menu.
        {"Fichero_Estructuras_Form", Menu("Menu_Fic_Estructuras")},
        {"Fichero_Perfiles_Form", Menu("Menu_Fic_Perfiles")},
        {"Fichero_Accesorios_Form", Menu("Menu_Fic_Accesorios")},
        {"Fichero_Vidrios_Form", Menu("Menu_Fic_Vidrios")},
        {"Fichero_Clientes_Form", Menu("Menu_Fic_Clientes")},
        {"Fichero_Proveedores_Form", Menu("Menu_Fic_Proveedores")},
        {"Fichero_Usuarios_Form", Menu("Menu_Fic_Usuarios")},
        {"Fichero_FormasPago_Form", Menu("Menu_Fic_FormasPago"), {}, false},
        {"Fichero_TiposIva_Form", Menu("Menu_Fic_TiposIva"), {}, false},
        {"Fichero_VidriosFam_Form", Menu("Menu_Fic_VidriosFam")},
        {"Fichero_Barrotillos_Form", Menu("Menu_Fic_Barrotillos")},
        {"Fichero_Paneles_Form", Menu("Menu_Fic_Paneles")},
        {"Fichero_Cajones_Form", Menu("Menu_Fic_Cajones")},
        {"Fichero_MaterialesLibres_Form", Menu("Menu_Fic_Libres")},
        {"Fichero_Conceptos_Form", Menu("Menu_Fic_Conceptos")},
        {"Fichero_Series_Form", Menu("Menu_Fic_Series")},
        {"Fichero_Operarios_Form", Menu("Menu_Fic_Operarios")},
        {"DiarioPresupuestos_Form", Menu("Menu_Dia_Presupuestos")},
        Ficha("Fichero_Cajones_Edit_Form", "Menu_Fic_Cajones", "Fichero_Cajones_Form"),
        Ficha("Fichero_Paneles_Edit_Form", "Menu_Fic_Paneles", "Fichero_Paneles_Form"),
        Ficha("Fichero_Series_Edit_Form", "Menu_Fic_Series", "Fichero_Series_Form"),
        Ficha("Fichero_Conceptos_Edit_Form", "Menu_Fic_Conceptos", "Fichero_Conceptos_Form"),
        Ficha("Fichero_Accesorios_Edit_Form", "Menu_Fic_Accesorios", "Fichero_Accesorios_Form"),
        Ficha("Fichero_Clientes_Edit_Form", "Menu_Fic_Clientes", "Fichero_Clientes_Form"),
        Ficha("Fichero_Proveedores_Edit_Form", "Menu_Fic_Proveedores", "Fichero_Proveedores_Form"),
        Ficha("Fichero_Operarios_Edit_Form", "Menu_Fic_Operarios", "Fichero_Operarios_Form"),
        {"DiarioPresupuestos_Edit_LineaEstructura_Form",
         Menu("Menu_Fic_Estructuras"),
         {{QStringLiteral("Fichero_Estructuras_Form"), EditaEstructura("V2H-PR60")}}},
        DesdeEstructura("DiarioPresupuestos_Edit_LineaEstructura_VidrioDef_Form", "V2H-PR60",
                        Boton("Dat0_Button_Vidrio")),
        DesdeEstructura("DiarioPresupuestos_Edit_LineaEstructura_Cargar_Form", "V2H-PR60",
                        [](TForm& f) {
                            Pagina(f, "Dise_Pagina");
                            Pulsa(f, "Dise_Button_Load");
                        },
                        false),
        DesdeEstructura("DiarioPresupuestos_Edit_LineaEstructura_Modulos_Form", "V2H-PR60",
                        [](TForm& f) {
                            Pagina(f, "Dise_Pagina");
                            Pulsa(f, "Dise_Button_Modulos");
                        }),
        DesdeEstructura("DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1_Form", "V2H-PR60",
                        Contenido("Cont_Ctrl_Button_Perfiles1")),
        DesdeEstructura("DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer2_Form", "V2H-PR60",
                        Contenido("Cont_Ctrl_Button_Perfiles2")),
        DesdeEstructura("DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc_Form", "V2H-PR60",
                        Contenido("Cont_Ctrl_Button_Accesorios")),
        DesdeEstructura("DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Form", "V2H-PR60",
                        Contenido("Cont_Ctrl_Button_Paneles")),
        DesdeEstructura("DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj_Form", "V2H-CAJON",
                        Contenido("Cont_Ctrl_Button_Cajones")),
        // A new extra material row is saved once it names one (a free
        // material, written as the demo writes its masters: it has none),
        // with its units and measures; the line editor saved after it, the
        // row is read from the structure stored.
        [] {
            FormFitCase c = DesdeEstructura("DiarioPresupuestos_Edit_EditMaterialExtra_Form", "V2H-PR60", YGuarda([](TForm& f) {
                Pagina(f, "Mate_Pagina");
                EditaOAnyade(f, "Mate_Grid", "Mate_Button_Edit", "Mate_Button_Add");
            }));
            c.Open = [abre = c.Open] {
                EscribeMaterialLibre();
                abre();
            };
            c.Fill = [](TForm& f) {
                CodigoSiVacio("EdCodigo", kMaterialLibre)(f);
                CodigoSiVacio("EdUnidades", QStringLiteral("1"))(f);
                CodigoSiVacio("EdMedida1", QStringLiteral("1000"))(f);
                CodigoSiVacio("EdMedida2", QStringLiteral("500"))(f);
            };
            return c;
        }(),
        // A new concept row is saved once it has a code: the demo's; the
        // line editor saved after it.
        [] {
            FormFitCase c = DesdeEstructura("DiarioPresupuestos_Edit_EditConcepto_Form", "V2H-PR60", YGuarda([](TForm& f) {
                Pagina(f, "Conc_Pagina");
                EditaOAnyade(f, "Conc_Grid", "Conc_Button_Edit", "Conc_Button_Add");
            }));
            c.Fill = CodigoSiVacio("EdCodigo", talvex::Demo::kConceptoColocacion);
            return c;
        }(),
        {"DiarioPresupuestos_Edit_Form",
         Menu("Menu_Dia_Presupuestos"),
         {{QStringLiteral("DiarioPresupuestos_Form"), EditaPresupuesto(talvex::Demo::kPresupuestoNoPendiente)}}},
        [] {
            FormFitCase c = DesdeDocumento("DiarioPresupuestos_Edit_CopiarLinea_Form",
                                           talvex::Demo::kPresupuestoNoPendiente, Lineas("Lineas_ButtonUserF3"), false);
            c.Made = FilaEnRejilla("Lineas_Grid", "EdALinea");
            return c;
        }(),
        [] {
            FormFitCase c = DesdeDocumento("DiarioPresupuestos_Edit_LineaConceptoVisible_Form",
                                           talvex::Demo::kPresupuestoNoPendiente, Lineas("Lineas_ButtonUserF6"), false);
            c.Made = FilaEnRejilla("Lineas_Grid", "EdCantidad");
            return c;
        }(),
        // The detailed profit and discounts: the header's mode first.
        DesdeDocumento("DiarioPresupuestos_Edit_BeneficioPorcentajes_Form", talvex::Demo::kPresupuestoNoPendiente,
                       [](TForm& f) {
                           PonCabecera("PTJBENQUE", Datos::dpbqVarios);
                           Pulsa(f, "Button_PtjBeneficio");
                       }),
        DesdeDocumento("DiarioPresupuestos_Edit_DescuentoPorcentajes_Form", talvex::Demo::kPresupuestoNoPendiente,
                       [](TForm& f) {
                           PonCabecera("PTJDTOQUEC", Datos::dpdqcVariosVisibles);
                           Pulsa(f, "Button_PtjDescuento");
                       }),
        DesdeDocumento("DiarioPresupuestos_Edit_DespunteModo_Form", talvex::Demo::kPresupuestoNoPendiente,
                       Boton("Button_Despunte")),
        // The conditions are ordered by their type: the first row edited
        // again is another one once its type changed.
        [] {
            FormFitCase c = DesdeDocumento("DiarioPresupuestos_Edit_EditCondicionProveedor_Form",
                                           talvex::Demo::kPresupuestoNoPendiente, [](TForm& f) {
                                               Pagina(f, "PagProveedores");
                                               EditaOAnyade(f, "Proveedores_Grid", "Proveedores_ButtonEdit",
                                                            "Proveedores_ButtonAdd");
                                           });
            c.Reorders = {QStringLiteral("EdTipo")};
            return c;
        }(),
        // The hourly costs kept in the lines: the header's labour in the
        // lines, then a line's labour button.
        {"DiarioPresupuestos_Edit_LineaEstructura_CostesMano_Form",
         Menu("Menu_Dia_Presupuestos"),
         {{QStringLiteral("DiarioPresupuestos_Form"), EditaPresupuesto(talvex::Demo::kPresupuestoNoPendiente)},
          {QStringLiteral("DiarioPresupuestos_Edit_Form"),
           [](TForm& f) {
               if (auto* c = talvex::Global::Diario_TablaCabecera(talvex::Datos::dd_Presupuestos))
                   c->FieldByName(QStringLiteral("MANOQUE"))->SetAsInteger(talvex::Datos::dmodEnLineas);
               Lineas("Lineas_ButtonEdit")(f);
           }},
          {QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_Form"), Boton("Dat1_Button_CostesHoraMano")}}},
        {"DiarioPresupuestos_Edit_LineaEstructura_VidrioDef_Form",
         Menu("Menu_Dia_Presupuestos"),
         {{QStringLiteral("DiarioPresupuestos_Form"), EditaPresupuesto(talvex::Demo::kPresupuestoNoPendiente)},
          {QStringLiteral("DiarioPresupuestos_Edit_Form"), Lineas("Lineas_ButtonEdit")},
          {QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_Form"), Boton("Dat1_Button_Vidrio")}}},
        DesdeDiario("DiarioPresupuestos_Buscar_Form", "Menu_Dia_Presupuestos", "Button_UserF2"),
        // Each copy is a new version of the quote it copies, and a quote has
        // no versions left after 99: each opening copies the next quote.
        {"DiarioPresupuestos_Copiar_Form",
         Menu("Menu_Dia_Presupuestos"),
         {{QStringLiteral("DiarioPresupuestos_Form"),
           [](TForm& f) {
               static int siguiente = 0;
               const QString numeros[] = {talvex::Demo::kPresupuestoServido, talvex::Demo::kPresupuestoPendiente,
                                          talvex::Demo::kPresupuestoNoPendiente, talvex::Demo::kPresupuestoSinCalcular,
                                          talvex::Demo::kPresupuestoFijado};
               const QString& numero = numeros[siguiente++ % std::size(numeros)];
               GeneralApollo::Apollo_Busca(talvex::Global::Diario_TablaCabecera(talvex::Datos::dd_Presupuestos),
                                           QStringLiteral("NUM"),
                                           talvex::Global::Diario_ClaveCabecera(numero, 0, talvex::Datos::dd_Presupuestos));
               CabecerasAntesDeCopiar() = CabecerasDePresupuestos();
               Pulsa(f, "Button_UserF5");
           }}},
         false,
         {},
         false,
         CopiaGuardada},
        // The change of finish of the quote with two lines: the dialog shows
        // its first line's finishes again, and every line holds them.
        [] {
            FormFitCase c = DesdeDiario("DiarioPresupuestos_ChangeColor_Form", "Menu_Dia_Presupuestos", "Button_UserF6",
                                        true);
            c.Way = {{QStringLiteral("DiarioPresupuestos_Form"), [](TForm& f) {
                          GeneralApollo::Apollo_Busca(Global::Diario_TablaCabecera(Datos::dd_Presupuestos),
                                                      QStringLiteral("NUM"),
                                                      Global::Diario_ClaveCabecera(Demo::kPresupuestoServido, 0,
                                                                                   Datos::dd_Presupuestos));
                          Pulsa(f, "Button_UserF6");
                      }}};
            c.Made = AcabadoEnLineas;
            return c;
        }(),
        [] {
            FormFitCase c = DesdeDiario("DiarioPresupuestos_Facturar_Form", "Menu_Dia_Albaranes", "Button_UserF8");
            c.Made = FacturaGuardada;
            return c;
        }(),
        DesdeDiario("DiarioPresupuestos_Pagar_Form", "Menu_Dia_Facturas", "Button_UserF11", true),
        Ficha("Fichero_Usuarios_Edit_Form", "Menu_Fic_Usuarios", "Fichero_Usuarios_Form", "ButtonEdit"),
        Ficha("Fichero_Vidrios_Edit_Form", "Menu_Fic_Vidrios", "Fichero_Vidrios_Form"),
        Ficha("Fichero_VidriosFam_Edit_Form", "Menu_Fic_VidriosFam", "Fichero_VidriosFam_Form"),
        {"Dlg_CopiarEnFichero_Form", Menu("Menu_Fic_Cajones"), {{QStringLiteral("Fichero_Cajones_Form"), Boton("Button_UserF3")}}, false,
         {}, false, CodigoGuardado(Global::fm_Cajones, "EdCodigoA")},
        // The change of code on another master than the copy's: each probe's
        // code is new there.
        {"Dlg_ModificarCodigo_Form", Menu("Menu_Fic_Paneles"), {{QStringLiteral("Fichero_Paneles_Form"), Boton("Button_UserF4")}}, false,
         {}, false, CodigoGuardado(Global::fm_Paneles, "EdCodigoA")},
        {"Opciones_Usuario_Form", Menu("Menu_Opc_Usuario")},
        {"Opciones_Programa_Form", Menu("Menu_Opc_Programa")},
        {"Opciones_Clave_Form", Menu("Menu_Opc_Clave")},
        // A row of the program's glass and panel distances, added from its grid.
        {"Opciones_Programa_EditDistanciaVidrio_Form",
         Menu("Menu_Opc_Programa"),
         {{QStringLiteral("Opciones_Programa_Form"), AnyadeEnRejilla("Distancias_Grid")}},
         false,
         {},
         false,
         FilaEnRejilla("Distancias_Grid")},
        {"Dlg_About_Form", Menu("Menu_Ayu_Acercade")},
        {"Dlg_UltimosCambios_Form", Menu("Menu_Ayu_UltimosCambios")},
        {"Utilidad_Chequeo_Form", Menu("Menu_Uti_Indexar"), {}, false},
        {"Utilidad_VaciarDiarios_Form", Menu("Menu_Uti_VaciarDiarios"), {}, false},
        // The rows of a master's finishes, from its record form's grid.
        {"Fichero_Paneles_Edit_EditAcabado_Form",
         Menu("Menu_Fic_Paneles"),
         {{QStringLiteral("Fichero_Paneles_Form"), Boton("Button_Edit")},
          {QStringLiteral("Fichero_Paneles_Edit_Form"), [](TForm& f) {
               EditaOAnyade(f, "Grid", "Grid_Button_Edit", "Grid_Button_Add");
           }}}},
        {"Fichero_Accesorios_Edit_EditAcabado_Form",
         Menu("Menu_Fic_Accesorios"),
         {{QStringLiteral("Fichero_Accesorios_Form"), Boton("Button_Edit")},
          {QStringLiteral("Fichero_Accesorios_Edit_Form"), [](TForm& f) {
               EditaOAnyade(f, "Grid", "Grid_Button_Edit", "Grid_Button_Add");
           }}}},
        {"Fichero_Clientes_Buscar_Form",
         Menu("Menu_Fic_Clientes"),
         {{QStringLiteral("Fichero_Clientes_Form"), Boton("Button_UserF2")}},
         false,
         {},
         true},
        // Masters empty in the demo: a new record, then the record it made.
        FichaNueva("Fichero_MaterialesLibres_Edit_Form", "Menu_Fic_Libres", "Fichero_MaterialesLibres_Form"),
        FichaNueva("Fichero_Barrotillos_Edit_Form", "Menu_Fic_Barrotillos", "Fichero_Barrotillos_Form"),
        // The glass masters' dialogs.
        // The change of code before the copy: the copies would hold each
        // code the probes give.
        {"Fichero_Vidrios_Rename_Form", Menu("Menu_Fic_Vidrios"),
         {{QStringLiteral("Fichero_Vidrios_Form"), BotonEnCodigoLibre(Global::fm_Vidrios, "Button_UserF4")}}, false,
         {}, false, CodigoGuardado(Global::fm_Vidrios, "EdCodigoA")},
        {"Fichero_Vidrios_Copy_Form", Menu("Menu_Fic_Vidrios"), {{QStringLiteral("Fichero_Vidrios_Form"), Boton("Button_UserF3")}}, false,
         {}, false, CodigoGuardado(Global::fm_Vidrios, "EdCodigoA")},
        {"Fichero_Vidrios_Calc_Form", Menu("Menu_Fic_Vidrios"), {{QStringLiteral("Fichero_Vidrios_Form"), Boton("Button_UserF5")}}, false},
        {"Fichero_VidriosFam_Calc_Form", Menu("Menu_Fic_VidriosFam"), {{QStringLiteral("Fichero_VidriosFam_Form"), Boton("Button_UserF5")}}, false},
        // Listings: their filters go to the listing made at once.
        {"Listado_Diario_Presupuestos_Form", Menu("Menu_LisDia_Presupuestos"), {}, false},
        {"Listado_Fichero_Clientes_Form", Menu("Menu_LisFic_Clientes"), {}, false},
        {"Listado_Fichero_Accesorios_Form", Menu("Menu_LisFic_Accesorios"), {}, false},
        // The print dialog of a quote.
        DesdeDiario("DiarioPresupuestos_Impreso_Form", "Menu_Dia_Presupuestos", "Button_UserF4"),
        // The print options of the workshop sheet (every box it has: the
        // elements, the checks, the line and the dimension lines).
        {"DiarioPresupuestos_Impreso_HojaTaller_Form",
         [] {
             DiarioPresupuestos_Impreso_Interno::TOpcionesElementos o;
             o.DesglosarOfertas = false;
             o.Imagenes = false;
             o.ImagenesSoloPer = false;
             o.LineaXPagina = false;
             o.Linea = -1;
             o.Lineas = {QStringLiteral("0001"), QStringLiteral("0002"), QStringLiteral("0003")};
             o.Cotas = Datos::deqc_Pocas;
             DiarioPresupuestos_Impreso_Interno::AbreOpciones(true, 13, QStringLiteral("DiarioPresupuestos_Impreso_HojaTaller"),
                                                              QStringLiteral("Opciones de impresión (hoja de taller)"), o);
         },
         {},
         false},
        // A step of a glass's price by thickness, from the glass's grids.
        {"Fichero_Vidrios_Edit_EditTramo_Form",
         Menu("Menu_Fic_Vidrios"),
         {{QStringLiteral("Fichero_Vidrios_Form"), Boton("Button_Edit")},
          {QStringLiteral("Fichero_Vidrios_Edit_Form"), [](TForm& f) { PulsaAnyadirTramo(f); }}},
         false,
         {},
         false,
         TramoEnRejilla},
        {"Fichero_VidriosFam_Edit_EditTramo_Form",
         Menu("Menu_Fic_VidriosFam"),
         {{QStringLiteral("Fichero_VidriosFam_Form"), Boton("Button_Edit")},
          {QStringLiteral("Fichero_VidriosFam_Edit_Form"), [](TForm& f) { PulsaAnyadirTramo(f); }}},
         false,
         {},
         false,
         TramoEnRejilla},
        // The log-in and the first start's questions.
        {"Dlg_Entrada_Form",
         [] {
             QString codigo, clave;
             Dlg_Entrada::Abrir(false, codigo, clave);
         },
         {},
         false},
        {"Dlg_PrimerInicio_Form",
         [] {
             TPrimerInicio_Form preguntas(QDir::tempPath());
             QString clave;
             preguntas.PideClaveSuperusuario(clave);
         },
         {},
         false},
        // The document editor's description of a line, from the line editor.
        {"DiarioPresupuestos_Edit_Linea_Descripcion_Form",
         Menu("Menu_Dia_Presupuestos"),
         {{QStringLiteral("DiarioPresupuestos_Form"), EditaPresupuesto(talvex::Demo::kPresupuestoNoPendiente)},
          {QStringLiteral("DiarioPresupuestos_Edit_Form"), Lineas("Lineas_ButtonEdit")},
          {QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_Form"), Boton("Dat1_Button_EditDescripcio")}},
         false,
         {},
         true},
    };
    return formas;
}

inline QStringList lineas(int n, const QString& texto)
{
    QStringList l;
    for (int i = 1; i <= n; ++i)
        l << texto.arg(i);
    return l;
}

// The standard dialogs, each with content that makes it as large as the
// program makes it: long messages, long lists.
inline const std::vector<FormFitCase>& DialogosEstandar()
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
         },
         {},
         false},
        {"DlgFileSave_Form",
         [] {
             QString carpeta = QDir::tempPath(), fichero = QStringLiteral("a.rtf");
             General::Dialog_FileSave(QStringLiteral(".RTF"), carpeta, fichero, true);
         },
         {},
         false},
        {"DlgWorking_Form",
         [] {
             // No modal form: the fit check looks at it while it is shown.
             TDlgWorking w(QStringLiteral("Reindexando los ficheros que faltan"), true);
             if (test::CurrentFitCheck())
                 test::CheckShownWindow(test::ShownWindow("DlgWorking_Form"));
         }},
    };
    return casos;
}

// The structure editor's design and cut-list dialogs and the profile record's (FormasDelPrograma_Diseno.h).
inline const std::vector<FormFitCase>& FormasDelDisenyo();
// The listings' filters, the printouts' options, the preview and page setup (FormasDelPrograma_Listados.h).
inline const std::vector<FormFitCase>& FormasListados();
// The consulted masters, the glass dialogs and the document editor's views
// (FormasDelPrograma_Maestros.h, _Vidrios.h, _Diarios.h).
inline const std::vector<FormFitCase>& FormasMaestros();
inline const std::vector<FormFitCase>& FormasVidrios();
inline const std::vector<FormFitCase>& FormasDiarios();

// The program's table and the standard dialogs.
inline std::vector<FormFitCase> Todas()
{
    std::vector<FormFitCase> r = FormasDelPrograma();
    r.insert(r.end(), FormasDelDisenyo().begin(), FormasDelDisenyo().end());
    for (const FormFitCase& c : DialogosEstandar())
        r.push_back(c);
    r.insert(r.end(), FormasListados().begin(), FormasListados().end());
    for (const auto* t : {&FormasMaestros(), &FormasVidrios(), &FormasDiarios()})
        r.insert(r.end(), t->begin(), t->end());
    return r;
}

} // namespace formas

#include "FormasDelPrograma_Diseno.h"
#include "FormasDelPrograma_Listados.h"
#include "FormasDelPrograma_Maestros.h"
#include "FormasDelPrograma_Vidrios.h"
#include "FormasDelPrograma_Diarios.h"
