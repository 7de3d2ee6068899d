/*
 * Runs the first start on a new data folder. PrimerInicio_Ejecuta passes PrimerInicio::Inicializa
 * two things: an object that asks the questions through the form, and a callback that fills the
 * folder with the chosen content. The choice is an index into PrimerInicio_Contenidos, kept in
 * TPrimerInicio_Form after the dialog is gone, so the questions have to be answered before the
 * callback runs.
 */
#include "shell/Dlg_PrimerInicio.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/inputs/MyButton.h"
#include "demo/Demo.h"
#include "foundation/tablas/GeneralApollo.h"
#include "shell/Opciones_Clave.h"
#include "shell/Shell_Formas.h"
#include "store/Data.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace talvex {

// The position in this list is the radio button's id and the stored choice. The first entry is the
// one preselected and the fallback when none is checked, so it should stay the one that adds
// nothing.
const QList<TPrimerInicio_Contenido>& PrimerInicio_Contenidos()
{
    static const QList<TPrimerInicio_Contenido> k = {
        {QStringLiteral("Vacia"), QStringLiteral("Carpeta vacía: sin datos de ejemplo"), {}},
        {QStringLiteral("Demo"),
         QStringLiteral("Carpeta con el catálogo de demostración: series, vidrios, accesorios, clientes y "
                        "estructuras de ejemplo"),
         [](TData& data) {
             // A named local, so that it lasts until Demo::Llena returns or throws.
             GeneralApollo::TCursorEspera espera;
             Demo::Llena(data);
         }},
    };
    return k;
}

TDlg_PrimerInicio_Form::TDlg_PrimerInicio_Form(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("Dlg_PrimerInicio_Form"));
    setWindowTitle(QStringLiteral("Primer inicio del programa"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Shell_Etiqueta(this, QStringLiteral("LabExplicacion"),
                                     QStringLiteral("La carpeta de datos no existe o está vacía. Se crearán en ella "
                                                    "todas las tablas del programa.")));
    LabCarpeta = Shell_Etiqueta(this, QStringLiteral("LabCarpeta"), QString());
    LabCarpeta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(LabCarpeta);

    auto* caja = new QGroupBox(QStringLiteral("Contenido de la carpeta"), this);
    caja->setObjectName(QStringLiteral("GrupoContenido"));
    auto* opciones = new QVBoxLayout(caja);
    GrupoContenido = new QButtonGroup(this);
    const QList<TPrimerInicio_Contenido>& contenidos = PrimerInicio_Contenidos();
    for (int i = 0; i < contenidos.size(); ++i) {
        auto* r = new QRadioButton(contenidos[i].Texto, caja);
        r->setObjectName(QStringLiteral("EdContenido") + contenidos[i].Id);
        // The id is the list index, which lets checkedId() be used directly to look the entry up.
        GrupoContenido->addButton(r, i);
        opciones->addWidget(r);
    }
    // Needs at least one entry in the list, as button(0) would otherwise be null.
    GrupoContenido->button(0)->setChecked(true);
    layout->addWidget(caja);

    auto* campos = new QFormLayout;
    EdClave1 = Shell_EditClave(this, QStringLiteral("EdClave1"));
    EdClave2 = Shell_EditClave(this, QStringLiteral("EdClave2"));
    // Here EdUsuario is a label, not an input: the superuser's code is shown but cannot be
    // changed.
    campos->addRow(Shell_Etiqueta(this, QStringLiteral("LabUsuario"), QStringLiteral("Superusuario")),
                   Shell_Etiqueta(this, QStringLiteral("EdUsuario"), PrimerInicio::CodigoSuperusuario()));
    campos->addRow(Shell_Etiqueta(this, QStringLiteral("LabClave1"), QStringLiteral("Clave")), EdClave1);
    campos->addRow(Shell_Etiqueta(this, QStringLiteral("LabClave2"), QStringLiteral("Repita la clave")), EdClave2);
    layout->addLayout(campos);
    const TBarraBotones b = Shell_BarraBotones(this, layout, true);
    ButtonOk = b.Save;
    ButtonExit = b.Exit;
    setMinimumWidth(560);
}

// checkedId() gives -1 when no button is checked; that becomes 0, the first entry.
int TDlg_PrimerInicio_Form::Contenido() const
{
    return std::max(0, GrupoContenido->checkedId());
}

// Cancelling is let through unchecked. On OK both passwords go to Clave_Comprueba, and anything
// but ce_Ok keeps the form open with its message.
bool TDlg_PrimerInicio_Form::Form_OnCloseQuery(int modalResult)
{
    if (modalResult != mrOk)
        return true;
    const TClaveError error = Clave_Comprueba(true, EdClave1->text(), EdClave2->text(), false);
    if (error == ce_Ok)
        return true;
    General::Msg_Error(Clave_Mensaje(error));
    EdClave1->setFocus();
    // With the old text selected, the next key typed replaces it.
    EdClave1->selectAll();
    return false;
}

// The form is destroyed on return, so the password and the choice are copied out first. Without OK
// neither changes, and false tells the caller that there was no answer.
bool TPrimerInicio_Form::PideClaveSuperusuario(QString& clave)
{
    auto form = Form_Create<TDlg_PrimerInicio_Form>(Dlg_Owner());
    form->LabCarpeta->setText(QStringLiteral("Carpeta de datos: ") + FCarpeta);
    Shell_Coloca(form.get());
    form->EdClave1->setFocus();
    if (form->ShowModal() != mrOk)
        return false;
    clave = form->EdClave1->text();
    FContenido = form->Contenido();
    return true;
}

bool PrimerInicio_Ejecuta(TData& data)
{
    // Checked before any question is asked, so a folder already in use never brings up the form.
    if (!PrimerInicio::CarpetaNueva(data))
        return false;
    TPrimerInicio_Form preguntas(data.CarpetaDatos());
    // The content is filled inside the initialisation, so that a failure
    // removes the tables again and the next start asks once more.
    return PrimerInicio::Inicializa(data, preguntas, [&preguntas](TData& d) {
        // preguntas is captured by reference, so this reads the choice made in the dialog and not
        // the 0 it held when the lambda was created. value() gives an empty entry for an index
        // outside the list, which then adds nothing.
        const TPrimerInicio_Contenido c = PrimerInicio_Contenidos().value(preguntas.Contenido());
        if (c.Llena)
            c.Llena(d);
    });
}

} // namespace talvex
