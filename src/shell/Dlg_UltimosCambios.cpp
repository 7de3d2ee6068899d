/*
 * Keeps the change list TALVEX.rtf inside the program as a Qt resource, copies it to the program
 * folder when the copy there differs, and shows that copy in a read-only window. Whether it is
 * news depends on two days: the file's own and the one on which the user last saw it. Abrir joins
 * the steps: it can ask HayNuevos first, reads the file on disk and not the resource, and records
 * the day only after the window has closed.
 */
#include "shell/Dlg_UltimosCambios.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "graphics/RtfText.h"
#include "platform/base/Guard.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Dates.h"
#include "foundation/general/General_Files.h"
#include "platform/base/WholeFile.h"
#include "shell/Global_Usuario.h"
#include "shell/Shell_Formas.h"
#include "store/Data.h"
#include "store/Global_Carpetas.h"

#include <QDir>
#include <QFile>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

// Q_INIT_RESOURCE declares a function where it is used, so Qt does not allow it inside a
// namespace; this wrapper has to stay above namespace talvex.
static void initUltimosCambiosResource() { Q_INIT_RESOURCE(UltimosCambios); }

namespace talvex {

TDlg_UltimosCambios_Form::TDlg_UltimosCambios_Form(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("Dlg_UltimosCambios_Form"));
    setWindowTitle(QStringLiteral("Últimos cambios del programa"));
    auto* layout = new QVBoxLayout(this);
    EdTexto = new QTextEdit(this);
    EdTexto->setObjectName(QStringLiteral("EdTexto"));
    EdTexto->setReadOnly(true);
    EdTexto->setAcceptRichText(false);
    EdTexto->setMinimumSize(640, 420);
    QPalette pal = EdTexto->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    EdTexto->setPalette(pal);
    layout->addWidget(EdTexto, 1);
    ButtonExit = Shell_BotonSalir(this, layout);
}

namespace Dlg_UltimosCambios {

QString Fichero()
{
    return QDir(Global::CarpetaPrograma()).filePath(QStringLiteral("TALVEX.rtf"));
}

QByteArray Incluido()
{
    initUltimosCambiosResource();
    QFile f(QStringLiteral(":/talvex/TALVEX.rtf"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Instala()
{
    const QByteArray propio = Incluido();
    if (propio.isEmpty())
        return false;
    QFile actual(Fichero());
    // Whole contents are compared, so an unchanged list keeps its file date and is not news again.
    // A file that is missing or cannot be opened goes on to the write below.
    if (actual.open(QIODevice::ReadOnly) && actual.readAll() == propio)
        return true;
    actual.close();
    return SaveWhole(Fichero(), propio).isEmpty();
}

bool HayNuevos(General::TDateTime FechaFichero, General::TDateTime Vistos)
{
    // Floor drops the time of day. A file dated 45000.7 is new for a user who saw the list on
    // 45000, as 45000 >= 45000, and no longer new once Vistos is 45001.
    const double dia = std::floor(FechaFichero);
    return dia > 0 && (Vistos == 0 || dia >= std::floor(Vistos));
}

bool HayNuevos()
{
    const QString f = Fichero();
    return QFile::exists(f) && HayNuevos(General::File_DateTime(f), Global::Glo_UltimosCambiosVistos);
}

void MarcaVistos()
{
    Global::Glo_UltimosCambiosVistos = General::Date_Today();
    // Without Data the day is kept in memory only.
    if (Data)
        Global::GuardarUsuario(*Data);
}

void Abrir(bool SoloSiNuevos)
{
    if (SoloSiNuevos && !HayNuevos())
        return;
    const bool mostrado = Dlg_Run([] {
        QFile f(Fichero());
        General::AbortMsgIf(!f.open(QIODevice::ReadOnly),
                            QStringLiteral("No se encuentra el fichero: ") + Fichero());
        auto form = Form_Create<TDlg_UltimosCambios_Form>(Dlg_Owner());
        // Our own reader: bounded, no objects or fields, never HTML.
        Rtf::Read(f.read(16 * 1024 * 1024), *form->EdTexto->document());
        // The newest changes are at the top.
        form->EdTexto->moveCursor(QTextCursor::Start);
        Shell_Coloca(form.get());
        form->ShowModal();
        return true;
    });
    // Telling it seen is part of the step: a failure is shown and the start
    // goes on.
    if (mostrado && SoloSiNuevos)
        Guard::run([] { MarcaVistos(); });
}

} // namespace Dlg_UltimosCambios

} // namespace talvex
