/*
 * Lets the user choose hints and screen scale, and applies both only when the dialog is accepted.
 * Abrir shows the form, Form_OnShow loads the current settings, and Abrir then reads the boxes
 * back. A scale travels as an option index i standing for 50 + 10 * i percent; EscalaAOpcion does
 * the reverse.
 */
#include "shell/Opciones_Usuario.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/inputs/MyButton.h"
#include "shell/Global_Usuario.h"
#include "shell/Shell_Formas.h"
#include "store/Global_Permisos.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace talvex {

TOpciones_Usuario_Form::TOpciones_Usuario_Form(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("Opciones_Usuario_Form"));
    setWindowTitle(QStringLiteral("Opciones del usuario"));
    auto* layout = new QVBoxLayout(this);
    EdMostrarHints = new QCheckBox(QStringLiteral("Mostrar 'Hints' de ayuda"), this);
    EdMostrarHints->setObjectName(QStringLiteral("EdMostrarHints"));
    layout->addWidget(EdMostrarHints);
    auto* caja = new QGroupBox(QStringLiteral("Escala de la pantalla"), this);
    auto* rejilla = new QGridLayout(caja);
    auto* grupo = new QButtonGroup(this);
    for (int i = 0; i < kEscalas; ++i) {
        EdEscala[size_t(i)] = new QRadioButton(QString::number(50 + 10 * i) + QLatin1Char('%'), caja);
        EdEscala[size_t(i)]->setObjectName(QStringLiteral("EdEscala%1").arg(i));
        grupo->addButton(EdEscala[size_t(i)], i);
        // Fills columns of six from top to bottom: option 7, 120%, lands in row 1 of the second
        // column.
        rejilla->addWidget(EdEscala[size_t(i)], i % 6, i / 6);
    }
    layout->addWidget(caja);
    const TBarraBotones b = Shell_BarraBotones(this, layout, false);
    ButtonSave = b.Save;
    ButtonExit = b.Exit;
}

void TOpciones_Usuario_Form::Form_OnShow()
{
    EdMostrarHints->setChecked(Global::Glo_MostrarHints);
    int m = 100, d = 100;
    General::Form_GetScale(m, d);
    EdEscala[size_t(Opciones_Usuario::EscalaAOpcion(m, d))]->setChecked(true);
    EdMostrarHints->setFocus();
}

int TOpciones_Usuario_Form::Escala() const
{
    for (int i = 0; i < kEscalas; ++i)
        if (EdEscala[size_t(i)]->isChecked())
            return i;
    return -1;
}

bool TOpciones_Usuario_Form::Form_OnCloseQuery(int modalResult)
{
    // Only OK needs a checked scale; without one Escala gives -1, which Abrir would turn into 40%.
    if (modalResult != mrOk || Escala() >= 0)
        return true;
    EdEscala[0]->setFocus();
    return false;
}

namespace Opciones_Usuario {

int EscalaAOpcion(int Numerador, int Denominador)
{
    // 130 over 100 gives option 8. The fraction is not reduced or expanded, so 13 over 10 falls
    // back to option 5.
    if (Denominador == 100 && Numerador >= 50 && Numerador <= 150 && Numerador % 10 == 0)
        return (Numerador - 50) / 10;
    return 5;
}

void Abrir()
{
    Dlg_Run([] {
        Global::CompruebaIniciado();
        auto form = Form_Create<TOpciones_Usuario_Form>(Dlg_Owner());
        Shell_Coloca(form.get());
        if (form->ShowModal() != mrOk)
            return false;
        // Reached only after OK, so cancelling leaves both settings alone.
        Global::Glo_MostrarHints = form->EdMostrarHints->isChecked();
        General::Form_SetScale(50 + 10 * form->Escala(), 100);
        return true;
    });
}

} // namespace Opciones_Usuario

} // namespace talvex
