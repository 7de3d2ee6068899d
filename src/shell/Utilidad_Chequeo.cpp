/*
 * Packs, reindexes or checks the tables, with a window that shows each table's progress. Abrir
 * checks the operation and the permissions and creates the form; the form's Ejecutar runs the free
 * Ejecutar under a guard and passes itself as the receiver of notices. The free function closes
 * the tables for exclusive use, calls Procesa and reopens them whether it worked or failed.
 * Notices come back through Tabla, Grupo, the progress adapters and the two result lists, which
 * are shown after the tables have been reopened.
 */
#include "shell/Utilidad_Chequeo.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyPanel.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Abort.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "platform/base/Progress.h"
#include "shell/Global_Tablas.h"
#include "shell/Shell_Formas.h"
#include "store/Data.h"
#include "store/Global_Permisos.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace talvex {

namespace Utilidad_Chequeo {

QColor Fila_Color(TEstadoFila Estado)
{
    switch (Estado) {
    case uef_Trabajando: return QColor(0xC0, 0, 0);
    case uef_EnCurso: return QColor(0xB0, 0x8C, 0);
    case uef_Hecha: return QColor(0, 0x80, 0);
    // An idle row, uef_Parada, falls here and is black.
    default: return QColor(Qt::black);
    }
}

QString Marca_Hecha()
{
    // The square root sign, used as a tick.
    return QStringLiteral("\u221A");
}

// The buttons and the progress exclude each other, and packing has no second bar. The last value
// depends on the operation alone, so the recalculation panel does not come and go with the run.
// Packing at work gives {false, true, false, false}.
TVisibles Visibles(TUtilidad_Chequeo_Operacion Op, bool Trabajando)
{
    return {!Trabajando, Trabajando, Trabajando && Op != uco_Comprimir, Op == uco_Chequeo};
}

namespace {

// Brings the tables back to normal use after a run, good or failed. The notices are optional: with
// a null avisos the same work is done in silence. An exception from closing or opening goes on to
// the caller.
void reabre(TData& data, TUtilidad_Chequeo_Avisos* avisos)
{
    if (avisos) {
        for (Progress* p : {avisos->LabPorcentaje1, avisos->LabPorcentaje2})
            Progress_SetText(p, QString());
        for (Progress* p : {avisos->Porcentaje1, avisos->Porcentaje2})
            Progress_SetPosition(p, 0);
    }
    // Closing first gives the reopening one starting point, whether the run ended or stopped
    // halfway.
    Global::CerrarTablas(data);
    if (avisos) {
        Progress_SetText(avisos->LabPorcentaje1, QStringLiteral("REABRIENDO LAS BASES DE DATOS"));
        // Lets the text be painted before the opening keeps the thread busy.
        avisos->Procesa();
    }
    Global::AbrirTablas(data);
    if (avisos)
        Progress_SetText(avisos->LabPorcentaje1, QString());
}

// The copies a pack or a reindex sets aside ("#OLD_" and a random name) in
// the data folder.
QStringList apartados(const TData& data)
{
    // Gives bare file names, not paths, so two listings can be compared directly and a name needs
    // the folder put before it again.
    return QDir(data.CarpetaDatos()).entryList({QStringLiteral("#OLD_*")}, QDir::Files);
}

// Once every table opened again its files are in place: a copy set aside
// during the run (a pack or a reindex that failed halfway may leave one)
// holds nothing the tables need and goes.
void quitaApartados(const TData& data, const QStringList& antes)
{
    const QDir carpeta(data.CarpetaDatos());
    for (const QString& f : apartados(data))
        if (!antes.contains(f))
            QFile::remove(carpeta.filePath(f));
}

} // namespace

void Ejecutar(TData& Data, TUtilidad_Chequeo_Operacion Op, TUtilidad_Chequeo_Avisos* Avisos)
{
    // The operation and permission checks stand outside the try: a refusal here leaves the tables
    // as they were, with nothing to reopen.
    General::AbortIf(Op < uco_Comprimir || Op > uco_IndexarEliminados);
    for (const int permiso : Operacion_Permisos(Op))
        Global::CompruebaPermiso(permiso, false);
    // Must be taken before the run makes its own copies, or those could not be told from the older
    // ones.
    const QStringList antes = apartados(Data);
    try {
        Global::CerrarTablasExclusivo(Data);
        Procesa(Data, Op, Avisos);
    } catch (...) {
        // The tables come back whatever failed, and the user is told once:
        // the first failure, with the reopening's when it says something
        // else (a full disk refuses both).
        const std::exception_ptr primero = std::current_exception();
        // primero is held before this inner try because, inside its catch, the current exception
        // is the reopening's.
        QString otro;
        try {
            reabre(Data, Avisos);
        } catch (...) {
            otro = Guard::messageOf(std::current_exception());
        }
        if (otro.isEmpty())
            quitaApartados(Data, antes);
        // Equal messages give the first exception again, with its type intact. Two different ones,
        // "A" and "B", become one EMessageAbort with "A" and "B" on two lines; if the first has no
        // text, only "B" is shown.
        const QString dicho = Guard::messageOf(primero);
        if (otro.isEmpty() || otro == dicho)
            std::rethrow_exception(primero);
        throw EMessageAbort(dicho.isEmpty() ? otro : dicho + QLatin1Char('\n') + otro);
    }
    // Outside the try, so a failure to reopen after a good run goes straight to the caller without
    // a second attempt, and the copies set aside are not touched.
    reabre(Data, Avisos);
    quitaApartados(Data, antes);
}

// Without a data module there is nothing to work on: the answer is false, with no message.
bool Abrir(TUtilidad_Chequeo_Operacion Op)
{
    if (!Data)
        return false;
    return Abrir(*Data, Op);
}

bool Abrir(TData& Data, TUtilidad_Chequeo_Operacion Op)
{
    bool hecho = false;
    Guard::run([&] {
        General::AbortIf(Op < uco_Comprimir || Op > uco_IndexarEliminados);
        if (Op != uco_IndexarEliminados)
            Global::CompruebaIniciado();
        // Ejecutar asks for the same permissions again; asking here refuses the user before a
        // window opens.
        for (const int permiso : Operacion_Permisos(Op))
            Global::CompruebaPermiso(permiso, false);
        auto form = Form_Create<TUtilidad_Chequeo_Form>(Dlg_Owner());
        form->SetOperacion(Op);
        // The form keeps a pointer, so the caller's Data has to outlive it.
        form->SetData(&Data);
        // This operation starts at once, without waiting for a button, so the form is shown
        // without a modal loop and hidden by hand.
        if (Op == uco_IndexarEliminados) {
            form->Form_OnShow();
            form->show();
            hecho = form->Ejecutar();
            form->hide();
            form->Form_OnHide();
            return;
        }
        // mrOk alone is not enough, since the window closes with it after a failed run too.
        hecho = form->ShowModal() == mrOk && form->Hecho();
    });
    return hecho;
}

} // namespace Utilidad_Chequeo

using namespace Utilidad_Chequeo;

class TUtilidad_Chequeo_Form::TBarra : public Progress {
public:
    explicit TBarra(QProgressBar* barra) : FBarra(barra) {}
    // QProgressBar ignores a value outside its range, so 104 would leave the bar where it was;
    // clamped, it shows 100.
    void SetPosition(int percent) override { FBarra->setValue(std::clamp(percent, 0, 100)); }

private:
    QProgressBar* FBarra;
};

// Shows a progress text in a label. A label has no position, so SetPosition does nothing; SetText
// still passes the text to the base class before showing it.
class TUtilidad_Chequeo_Form::TEtiqueta : public Progress {
public:
    explicit TEtiqueta(QLabel* etiqueta) : FEtiqueta(etiqueta) {}
    void SetPosition(int) override {}
    void SetText(const QString& text) override
    {
        Progress::SetText(text);
        FEtiqueta->setText(text);
    }

private:
    QLabel* FEtiqueta;
};

namespace {

constexpr int kFilasPorColumna = 13;

QLabel* marca(QWidget* parent, const QString& nombre)
{
    QLabel* m = Shell_Etiqueta(parent, nombre, QString());
    // The width is fixed so that the names beside it do not move when a tick appears.
    m->setFixedWidth(18);
    m->setAlignment(Qt::AlignCenter);
    QFont f = m->font();
    f.setBold(true);
    m->setFont(f);
    return m;
}

} // namespace

TUtilidad_Chequeo_Form::TUtilidad_Chequeo_Form(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("Utilidad_Chequeo_Form"));
    setWindowTitle(QStringLiteral("Chequeo interno"));
    auto* layout = new QVBoxLayout(this);

    auto* tablas = new QGroupBox(this);
    tablas->setObjectName(QStringLiteral("PanelTablas"));
    auto* cuadro = new QVBoxLayout(tablas);
    LabTitulo = Shell_Etiqueta(tablas, QStringLiteral("LabTitulo"), QString());
    QFont titulo = LabTitulo->font();
    titulo.setBold(true);
    LabTitulo->setFont(titulo);
    cuadro->addWidget(LabTitulo);
    auto* rejilla = new QGridLayout;
    rejilla->setHorizontalSpacing(6);
    rejilla->setVerticalSpacing(2);
    const auto lista = Tablas();
    for (int i = 0; i < int(lista.size()); ++i) {
        const int fila = i % kFilasPorColumna;
        // Each block of 13 tables takes three grid columns: mark, name and gap. Table index 15
        // gives row 2 and column 3, so its mark is in column 3, its name in column 4 and the gap
        // in column 5.
        const int col = i / kFilasPorColumna * 3;
        QLabel* m = marca(tablas, QStringLiteral("MarcaTabla%1").arg(i + 1));
        QLabel* l = Shell_Etiqueta(tablas, QStringLiteral("LabTabla%1").arg(i + 1),
                                   QString::fromUtf8(lista[size_t(i)].Etiqueta));
        rejilla->addWidget(m, fila, col);
        rejilla->addWidget(l, fila, col + 1);
        // Both lists keep the order of Tablas(), which lets Tabla() use a table's index directly.
        MarcaTablas << m;
        LabTablas << l;
    }
    // Sets the gap columns 2, 5 and 8, enough for three blocks, that is 39 tables.
    for (int c = 0; c < 3; ++c)
        rejilla->setColumnMinimumWidth(c * 3 + 2, 16);
    cuadro->addLayout(rejilla);
    layout->addWidget(tablas);

    PanelRecalculo = new QGroupBox(QStringLiteral("Recálculo de relaciones entre documentos"), this);
    PanelRecalculo->setObjectName(QStringLiteral("PanelRecalculo"));
    auto* grupos = new QHBoxLayout(PanelRecalculo);
    for (int g = 0; g < kGrupos; ++g) {
        QLabel* m = marca(PanelRecalculo, QStringLiteral("MarcaGrupo%1").arg(g + 1));
        QLabel* l = Shell_Etiqueta(PanelRecalculo, QStringLiteral("LabGrupo%1").arg(g + 1), Grupo_Texto(g));
        grupos->addWidget(m);
        grupos->addWidget(l);
        grupos->addSpacing(16);
        MarcaGrupos << m;
        LabGrupos << l;
    }
    grupos->addStretch(1);
    layout->addWidget(PanelRecalculo);

    auto* progreso = new QWidget(this);
    progreso->setObjectName(QStringLiteral("PanelProgreso"));
    auto* barras = new QVBoxLayout(progreso);
    barras->setContentsMargins(0, 0, 0, 0);
    LabPorcentaje1Ctrl = Shell_Etiqueta(progreso, QStringLiteral("LabPorcentaje1"), QString());
    Porcentaje1Ctrl = new QProgressBar(progreso);
    Porcentaje1Ctrl->setObjectName(QStringLiteral("Porcentaje1"));
    LabPorcentaje2Ctrl = Shell_Etiqueta(progreso, QStringLiteral("LabPorcentaje2"), QString());
    Porcentaje2Ctrl = new QProgressBar(progreso);
    Porcentaje2Ctrl->setObjectName(QStringLiteral("Porcentaje2"));
    for (QProgressBar* b : {Porcentaje1Ctrl, Porcentaje2Ctrl})
        b->setRange(0, 100);
    barras->addWidget(LabPorcentaje1Ctrl);
    barras->addWidget(Porcentaje1Ctrl);
    barras->addWidget(LabPorcentaje2Ctrl);
    barras->addWidget(Porcentaje2Ctrl);
    // Holds the place of the bars while they are hidden, so that starting a run does not squeeze
    // the layout.
    progreso->setMinimumHeight(96);
    layout->addWidget(progreso);
    layout->addStretch(1);

    const TBarraBotones b = Shell_BarraBotones(this, layout, false);
    Button_Save = b.Save;
    Button_Exit = b.Exit;
    // Replaces the names "ButtonSave" and "ButtonExit" given by the shared bar; a search by object
    // name has to use these.
    Button_Save->setObjectName(QStringLiteral("Button_Save"));
    Button_Exit->setObjectName(QStringLiteral("Button_Exit"));

    // The adapters belong to the form and the controls to Qt's tree. Members are destroyed before
    // the QWidget base deletes its children, so no adapter outlives its control. The plain
    // pointers set below are what the run uses to report.
    FBarra1 = std::make_unique<TBarra>(Porcentaje1Ctrl);
    FBarra2 = std::make_unique<TBarra>(Porcentaje2Ctrl);
    FEtiqueta1 = std::make_unique<TEtiqueta>(LabPorcentaje1Ctrl);
    FEtiqueta2 = std::make_unique<TEtiqueta>(LabPorcentaje2Ctrl);
    Porcentaje1 = FBarra1.get();
    Porcentaje2 = FBarra2.get();
    LabPorcentaje1 = FEtiqueta1.get();
    LabPorcentaje2 = FEtiqueta2.get();
}

// Defined here because the unique_ptr members need TBarra and TEtiqueta complete to delete them,
// and both are defined only in this source.
TUtilidad_Chequeo_Form::~TUtilidad_Chequeo_Form() = default;

void TUtilidad_Chequeo_Form::Form_OnCreate()
{
    // Resets the operation, so SetOperacion has to come after this and before the form is shown,
    // as Form_OnShow takes its titles from it.
    FOperacion = uco_Unknow;
    FTrabajando = false;
}

void TUtilidad_Chequeo_Form::Form_OnShow()
{
    Shell_Hint(Button_Save, QStringLiteral("Pulse para salir guardando los cambios"));
    Shell_Hint(Button_Exit, QStringLiteral("Pulse para salir sin guardar los cambios"));
    setWindowTitle(Operacion_Titulo(FOperacion));
    LabTitulo->setText(Operacion_Encabezado(FOperacion));
    limpia();
    for (int i = 0; i < LabTablas.size(); ++i)
        MarcaTablas[i]->clear();
    for (int g = 0; g < LabGrupos.size(); ++g)
        MarcaGrupos[g]->clear();
    MuestraEstado();
    Shell_Coloca(this);
    Button_Save->setFocus();
}

// The work is done inside the close query: OK starts the run, and the window stays until it
// returns. Any other result closes the window only when no run is under way, since a close can be
// asked for while the run processes messages.
bool TUtilidad_Chequeo_Form::Form_OnCloseQuery(int modalResult)
{
    if (modalResult != mrOk)
        return !FTrabajando;
    // The window closes also after a failed run; Hecho tells them apart.
    Ejecutar();
    return true;
}

void TUtilidad_Chequeo_Form::limpia()
{
    LabPorcentaje1Ctrl->clear();
    LabPorcentaje2Ctrl->clear();
    Porcentaje1Ctrl->setValue(0);
    Porcentaje2Ctrl->setValue(0);
}

void TUtilidad_Chequeo_Form::pinta(QLabel* Etiqueta, QLabel* Marca, TEstadoFila Estado)
{
    for (QLabel* l : {Etiqueta, Marca}) {
        QPalette p = l->palette();
        // Name and mark share one colour, set through the palette of each label.
        p.setColor(QPalette::WindowText, Fila_Color(Estado));
        l->setPalette(p);
    }
}

// Applies the visibility and one colour to all rows at once, which is right only at the start and
// end of a run; in between, Tabla and Grupo paint single rows. The ticks are left alone, so after
// a run the rows turn black again but still show what was done.
void TUtilidad_Chequeo_Form::MuestraEstado()
{
    GeneralApollo::ProcessMessages();
    const TVisibles v = Visibles(FOperacion, FTrabajando);
    Button_Save->setVisible(v.Botones);
    Button_Exit->setVisible(v.Botones);
    LabPorcentaje1Ctrl->setVisible(v.Porcentaje1);
    Porcentaje1Ctrl->setVisible(v.Porcentaje1);
    LabPorcentaje2Ctrl->setVisible(v.Porcentaje2);
    Porcentaje2Ctrl->setVisible(v.Porcentaje2);
    PanelRecalculo->setVisible(v.Recalculo);
    const TEstadoFila estado = FTrabajando ? uef_Trabajando : uef_Parada;
    for (int i = 0; i < LabTablas.size(); ++i)
        pinta(LabTablas[i], MarcaTablas[i], estado);
    for (int g = 0; g < LabGrupos.size(); ++g)
        pinta(LabGrupos[g], MarcaGrupos[g], estado);
}

bool TUtilidad_Chequeo_Form::Ejecutar()
{
    FTrabajando = true;
    // Results of an earlier run must not be shown again if this one fails before it reports.
    FReparado.clear();
    FDescuadres.clear();
    MuestraEstado();
    const bool hecho = Guard::run([this] {
        // Without a SetData call the program's global data module is used.
        TData* data = FData ? FData : Data;
        General::AbortIf(!data);
        Utilidad_Chequeo::Ejecutar(*data, FOperacion, this);
    });
    // The guard returns after a failure as well, so the buttons come back either way.
    FTrabajando = false;
    FHecho = hecho;
    limpia();
    MuestraEstado();
    // Shown after a failed run too, if the lists were filled before it stopped.
    if (!FReparado.isEmpty())
        General::Msg_WarningList(kReparadoTitulo, FReparado);
    if (!FDescuadres.isEmpty())
        General::Msg_WarningList(QStringLiteral("Documentos calculados cuyas lineas no suman lo que su cabecera: "
                                                "vuelva a calcularlos"),
                                 FDescuadres);
    return hecho;
}

void TUtilidad_Chequeo_Form::Reparado(const QStringList& Cambios)
{
    FReparado = Cambios;
}

void TUtilidad_Chequeo_Form::Descuadres(const QStringList& Documentos)
{
    FDescuadres = Documentos;
}

// Notice for one table. An index outside the list is ignored; a state other than um_Hecha paints
// the row as in progress and clears its tick.
void TUtilidad_Chequeo_Form::Tabla(int Indice, TMarca Marca)
{
    if (Indice < 0 || Indice >= LabTablas.size())
        return;
    pinta(LabTablas[Indice], MarcaTablas[Indice], Marca == um_Hecha ? uef_Hecha : uef_EnCurso);
    MarcaTablas[Indice]->setText(Marca == um_Hecha ? Marca_Hecha() : QString());
}

void TUtilidad_Chequeo_Form::Grupo(int Indice, TMarca Marca)
{
    if (Indice < 0 || Indice >= LabGrupos.size())
        return;
    // The start of the first group hides the second label and bar for the rest of the run; they
    // show again when MuestraEstado begins the next one.
    if (Indice == 0 && Marca == um_EnCurso) {
        LabPorcentaje2Ctrl->hide();
        Porcentaje2Ctrl->hide();
    }
    pinta(LabGrupos[Indice], MarcaGrupos[Indice], Marca == um_Hecha ? uef_Hecha : uef_EnCurso);
    MarcaGrupos[Indice]->setText(Marca == um_Hecha ? Marca_Hecha() : QString());
}

void TUtilidad_Chequeo_Form::Procesa()
{
    GeneralApollo::ProcessMessages();
}

} // namespace talvex
