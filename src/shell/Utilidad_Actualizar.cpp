/*
 * Runs the data upgrade behind a window that shows its progress. Abrir checks the conditions,
 * shows the form without a modal loop and hands it to TActualizar as its interface; the upgrade
 * then calls back into the form for log lines, statuses, percentages and the choice of a version.
 * The call returns only when the upgrade ends, so the window repaints when messages are processed
 * in between. An exception leaves through Guard::run, and the result stays false.
 */
#include "shell/Utilidad_Actualizar.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyConsoleOut.h"
#include "controls/inputs/MyPanel.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Paths.h"
#include "platform/base/Guard.h"
#include "shell/Shell_Formas.h"
#include "store/Data.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Permisos.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace talvex {

TUtilidad_Actualizar_Form::TUtilidad_Actualizar_Form(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("Utilidad_Actualizar_Form"));
    setWindowTitle(QStringLiteral("Actualizando los datos a la última versión"));
    auto* layout = new QVBoxLayout(this);
    PanelForm = new QWidget(this);
    PanelForm->setObjectName(QStringLiteral("PanelForm"));
    auto* panel = new QVBoxLayout(PanelForm);
    panel->setContentsMargins(0, 0, 0, 0);
    Log = new TMyLog(PanelForm);
    Log->setObjectName(QStringLiteral("Log"));
    Log->setMinimumSize(620, 300);
    // The log takes the spare height when the window grows; the status panel keeps its own.
    panel->addWidget(Log, 1);

    PanelDatos = new TMyPanel(PanelForm);
    PanelDatos->setObjectName(QStringLiteral("PanelDatos"));
    auto* datos = new QVBoxLayout(PanelDatos);
    LabEstado1 = Shell_Etiqueta(PanelDatos, QStringLiteral("LabEstado1"), QString());
    LabEstado2 = Shell_Etiqueta(PanelDatos, QStringLiteral("LabEstado2"), QString());
    QFont negrita = LabEstado1->font();
    negrita.setBold(true);
    LabEstado1->setFont(negrita);
    PorcentajeBar = new QProgressBar(PanelDatos);
    PorcentajeBar->setObjectName(QStringLiteral("Porcentaje"));
    PorcentajeBar->setRange(0, 100);
    PorcentajeBar->setValue(0);
    datos->addWidget(LabEstado1);
    datos->addWidget(LabEstado2);
    datos->addWidget(PorcentajeBar);
    panel->addWidget(PanelDatos);
    layout->addWidget(PanelForm, 1);
}

void TUtilidad_Actualizar_Form::Form_OnShow()
{
    General::MyStyle_LoadPanel(PanelDatos);
    Shell_Coloca(this);
}

void TUtilidad_Actualizar_Form::Titulo(const QString& Texto)
{
    setWindowTitle(Texto);
}

void TUtilidad_Actualizar_Form::Linea(const QString& Texto)
{
    Log->AddLine(Texto);
}

// The file belongs to the log control, so the pointer is good only while the form lives.
TLogFile* TUtilidad_Actualizar_Form::FicheroLog()
{
    return &Log->LogFile();
}

void TUtilidad_Actualizar_Form::Estado1(const QString& Texto)
{
    LabEstado1->setText(Texto);
}

void TUtilidad_Actualizar_Form::Estado2(const QString& Texto)
{
    LabEstado2->setText(Texto);
}

void TUtilidad_Actualizar_Form::Porcentaje(int Valor)
{
    // A negative value hides the bar: -1 removes it, and a later 40 shows it again at 40. The
    // bar's old value is kept while hidden.
    PorcentajeBar->setVisible(Valor >= 0);
    if (Valor >= 0)
        PorcentajeBar->setValue(Valor);
}

void TUtilidad_Actualizar_Form::ProcesaMensajes()
{
    GeneralApollo::ProcessMessages();
}

bool TUtilidad_Actualizar_Form::ElegirVersion(const QStringList& Versiones, QString& Version)
{
    int indice = 0;
    // The index is checked again before it is used, which also covers an empty list. On cancel
    // Version keeps what the caller had in it.
    if (!General::Dialog_SelectOption(QStringLiteral("Indique la versión que tenía instalada"), Versiones, indice) ||
        indice < 0 || indice >= Versiones.size())
        return false;
    Version = Versiones[indice];
    return true;
}

namespace Utilidad_Actualizar {

bool Abrir()
{
    Actualizar::TActualizar_Opciones opciones;
    // Without an open data module the options keep their default for ClavePerfiles.
    if (Data)
        opciones.ClavePerfiles = Data->ClavePerfiles();
    return Abrir(opciones);
}

bool Abrir(const Actualizar::TActualizar_Opciones& Opciones)
{
    bool hecho = false;
    Guard::run([&] {
        // These checks come before the form exists, so a refusal never flashes an upgrade window.
        Global::CompruebaIniciado();
        // An empty folder in the options means the program's own logs folder.
        const QString logs = Opciones.CarpetaLogs.isEmpty() ? Global::CarpetaLogs() : Opciones.CarpetaLogs;
        General::AbortMsgIf(!General::Folder_Force(logs),
                            QStringLiteral("No existe la carpeta '") + logs + QStringLiteral("'"));
        auto form = Form_Create<TUtilidad_Actualizar_Form>(Dlg_Owner());
        GeneralApollo::TCursorEspera cursor;
        // With no modal loop the show and hide steps are called by hand, and messages are
        // processed once so that the window is painted before the work begins.
        form->Form_OnShow();
        form->show();
        form->ProcesaMensajes();
        Actualizar::TActualizar actualizar(*form, Opciones);
        actualizar.Actualizar();
        form->hide();
        form->Form_OnHide();
        // Reached only when nothing was thrown above.
        hecho = true;
    });
    return hecho;
}

} // namespace Utilidad_Actualizar

} // namespace talvex
