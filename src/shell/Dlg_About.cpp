/*
 * Shows the modal about box, with the logo, the program's and the web's version, and a text that a
 * timer writes into a console line by line. Abrir creates the form, fills the labels and starts
 * the timer before the modal loop, which then delivers the ticks. Timer_OnTimer prepares the text
 * on its first call and uses FLinea as its place in it, and Form_OnHide stops the ticking.
 */
#include "shell/Dlg_About.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyConsoleOut.h"
#include "controls/inputs/MyPanel.h"
#include "platform/base/Guard.h"
#include "foundation/general/General_Dates.h"
#include "foundation/general/General_Text.h"
#include "shell/Dlg_Splash.h"
#include "shell/Global_Actualizacion.h"
#include "shell/Shell_Formas.h"
#include "store/Global_Permisos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace talvex {

// Leaves both version labels empty and the timer stopped; Abrir fills and starts them for each
// showing.
TDlg_About_Form::TDlg_About_Form(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("Dlg_About_Form"));
    setWindowTitle(QStringLiteral("Acerca de"));
    auto* layout = new QVBoxLayout(this);
    auto* panel = new TMyPanel(this);
    panel->setObjectName(QStringLiteral("PanelImagen"));
    // The picture is placed by hand, not by a layout: 160 high plus 10 above and below gives 180.
    // Change these numbers together.
    panel->setFixedHeight(180);
    General::MyStyle_LoadPanel(panel);
    auto* imagen = new QLabel(panel);
    imagen->setPixmap(Shell_Logo(QSize(460, 160)));
    imagen->setGeometry(10, 10, 460, 160);
    layout->addWidget(panel);
    LabVersionActual = Shell_Etiqueta(this, QStringLiteral("LabVersionActual"), QString());
    LabVersionWeb = Shell_Etiqueta(this, QStringLiteral("LabVersionWeb"), QString());
    layout->addWidget(LabVersionActual);
    layout->addWidget(LabVersionWeb);
    Texto = new TMyConsoleOut(this);
    Texto->setObjectName(QStringLiteral("Texto"));
    Texto->setFixedSize(480, 160);
    layout->addWidget(Texto);
    ButtonExit = Shell_BotonSalir(this, layout);
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(1000);
    // An exception must not leave a slot into Qt's event loop, hence the tick runs inside
    // Guard::run.
    connect(Timer, &QTimer::timeout, this, [this] { Guard::run([this] { Timer_OnTimer(); }); });
}

int TDlg_About_Form::LineasVisibles() const { return Texto->ScreenLines(); }

int TDlg_About_Form::Ancho() const { return Texto->ScreenColumns(); }

void TDlg_About_Form::Timer_OnTimer()
{
    // The rows and columns are asked for here and not in the constructor, because the console has
    // its real size only once shown. A full screen of empty lines makes the text enter from the
    // bottom: with 10 rows, ten blanks come first and the first text line pushes them up.
    if (FLinea == 0) {
        for (int i = 0; i < LineasVisibles(); ++i)
            Texto->AddLine(QString());
        FLineas.clear();
        // A console not yet measured has no width: the text is cut at a usable one.
        General::Str_WrapLines(Dlg_About::TextoAcercaDe(), std::max(10, Ancho()), FLineas);
    }
    // With 12 lines, the twelfth tick adds the last one and the thirteenth finds FLinea at 12 and
    // only stops the timer.
    if (FLinea >= FLineas.size()) {
        Timer->stop();
        return;
    }
    Texto->AddLine(FLineas[FLinea++]);
}

// Keeps a pending tick from writing into a form that is no longer shown.
void TDlg_About_Form::Form_OnHide()
{
    Timer->stop();
    FLineas.clear();
}

namespace Dlg_About {

// Each paragraph is one long line here; the breaks seen on screen come from wrapping to the
// console's width.
QString TextoAcercaDe()
{
    return QStringLiteral(
        "TALVEX es el programa de presupuestos y gestión de la carpintería de aluminio y PVC.\r\n"
        "\r\n"
        "Lleva el catálogo de perfiles, accesorios, vidrios, paneles y persianas, diseña cada ventana, "
        "puerta o persiana, calcula sus despieces y sus costes, y prepara presupuestos, pedidos, "
        "albaranes y facturas.\r\n"
        "\r\n"
        "Optimiza el corte de las barras y saca las hojas de corte y de taller para el trabajo diario.\r\n"
        "\r\n"
        "Gracias por confiar en nosotros.");
}

QString TextoVersionWeb()
{
    Global::TVersionWeb web;
    QString texto = QStringLiteral("Versión web: ");
    if (Global::VersionWeb_Obtiene(web))
        return texto + Global::VersionATexto(web.Version) + QStringLiteral("  ") + General::Date_ToStr(web.Fecha);
    return texto + QStringLiteral("  //");
}

void Abrir()
{
    Dlg_Run([] {
        Global::CompruebaIniciado();
        auto form = Form_Create<TDlg_About_Form>(Dlg_Owner());
        form->LabVersionActual->setText(QStringLiteral("Versión actual: ") +
                                        Global::VersionATexto(Global::VersionPrograma()));
        form->LabVersionWeb->setText(TextoVersionWeb());
        Shell_Coloca(form.get());
        // Started before ShowModal, which returns only when the box is closed. The first tick
        // comes one second later, when the form is already up.
        form->Timer->start();
        form->ShowModal();
        return true;
    });
}

} // namespace Dlg_About

} // namespace talvex
