/*
 * Builds the widgets that the shell's forms have in common. The helpers create the controls as
 * children of the form or parent given, so Qt deletes them with it, and return plain pointers the
 * caller must not delete. The two button helpers also add their row to the caller's layout.
 * Shell_Coloca comes last, once the form has its contents.
 */
#include "shell/Shell_Formas.h"

#include "controls/runtime/FormRuntime.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyPanel.h"
#include "shell/Global_Usuario.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace talvex {

TBarraBotones Shell_BarraBotones(TForm* form, QBoxLayout* layout, bool ConOk)
{
    TBarraBotones b;
    b.Panel = new TMyPanel(form);
    b.Panel->setObjectName(QStringLiteral("PanelButtons"));
    b.Panel->SetAlign(alBottom);
    auto* fila = new QHBoxLayout(b.Panel);
    b.Exit = new TMyButton(b.Panel);
    b.Exit->setObjectName(QStringLiteral("ButtonExit"));
    b.Save = new TMyButton(b.Panel);
    // Save holds the OK button when ConOk is set; callers use the same field for both.
    b.Save->setObjectName(ConOk ? QStringLiteral("ButtonOk") : QStringLiteral("ButtonSave"));
    fila->addStretch(1);
    fila->addWidget(b.Save);
    fila->addWidget(b.Exit);
    layout->addWidget(b.Panel);
    General::MyStyle_LoadPanel(b.Panel);
    if (ConOk)
        General::MyStyle_LoadButtons_ExitOk(b.Exit, b.Save, true);
    else
        General::MyStyle_LoadButtons_ExitSave(b.Exit, b.Save, true);
    return b;
}

TMyButton* Shell_BotonSalir(TForm* form, QBoxLayout* layout)
{
    auto* fila = new QHBoxLayout;
    auto* b = new TMyButton(form);
    b->setObjectName(QStringLiteral("ButtonExit"));
    General::MyStyle_LoadButton_Exit(b, true);
    b->SetModalResult(mrCancel);
    b->SetCancel(true);
    // The only button of the row takes both the cancel and the default role.
    b->SetDefault(true);
    fila->addStretch(1);
    fila->addWidget(b);
    layout->addLayout(fila);
    return b;
}

QLineEdit* Shell_EditClave(QWidget* parent, const QString& nombre)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(nombre);
    e->setEchoMode(QLineEdit::Password);
    // Password echo already makes QLineEdit refuse to copy or cut; this takes its menu away as
    // well.
    e->setContextMenuPolicy(Qt::NoContextMenu);
    e->setMaxLength(64);
    return e;
}

QLabel* Shell_Etiqueta(QWidget* parent, const QString& nombre, const QString& texto)
{
    auto* l = new QLabel(parent);
    l->setObjectName(nombre);
    // QLabel's automatic format would render a text such as <b>x</b> as markup.
    l->setTextFormat(Qt::PlainText);
    l->setText(texto);
    return l;
}

void Shell_Hint(QWidget* control, const QString& hint)
{
    control->setToolTip(hint);
}

void Shell_Coloca(TForm* form)
{
    // Fit the form to its contents first, so that the scaling starts from the size they need.
    form->adjustSize();
    General::Form_ScaleAndPlace(form, 3);
}

} // namespace talvex
