#include "masters_common/Maestro_Formas.h"

#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyPanel.h"
#include "controls/runtime/General_Focus.h"
#include "foundation/GeneralTable_Fields.h"
#include "foundation/General_NumberText.h"
#include "foundation/General_Text.h"
#include "masters_common/Maestro_Reglas.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "store/Data.h"

#include <QBoxLayout>
#include <QColor>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace talvex::MaestroFormas {

QLabel* Etiqueta(QWidget* parent, const QString& nombre, const QString& texto)
{
    auto* l = new QLabel(parent);
    l->setObjectName(nombre);
    l->setTextFormat(Qt::PlainText);
    l->setText(texto);
    return l;
}

TMyPanel* BarraBotones(QWidget* Form, QBoxLayout* Layout, TMyButton*& Save, TMyButton*& Exit)
{
    auto* panel = new TMyPanel(Form);
    panel->setObjectName(QStringLiteral("PanelBotones"));
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* barra = new QHBoxLayout(panel);
    barra->setContentsMargins(8, 6, 8, 6);
    barra->addStretch(1);
    Save = new TMyButton(panel);
    Save->setObjectName(QStringLiteral("Button_Save"));
    Exit = new TMyButton(panel);
    Exit->setObjectName(QStringLiteral("Button_Exit"));
    barra->addWidget(Save);
    barra->addWidget(Exit);
    Layout->addWidget(panel);
    return panel;
}

void Hint(QWidget* control, const QString& texto)
{
    control->setToolTip(texto);
}

void Mayusculas(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& texto) {
        const QString mayus = General::Str_Upper(texto);
        if (mayus != texto) {
            const int cursor = edit->cursorPosition();
            edit->setText(mayus);
            edit->setCursorPosition(cursor);
        }
    });
}

void NumeroEditable(db::TField* Campo, QWidget* Control, bool Agrupado)
{
    const db::TFieldGetTextEvent mostrar = Campo->OnGetText();
    Campo->SetOnGetText([mostrar, Agrupado](db::TField* f, QString& texto, bool display) {
        if (Agrupado)
            texto = General::Int_ToStrGroupedBlank(std::llround(f->AsFloat()));
        else if (display && mostrar)
            mostrar(f, texto, display);
        else if (!display)
            texto = f->IsNull() ? QString() : Maestro_TextoNumero(f->AsFloat(), f->Decimals());
    });
    Campo->SetOnSetText([Control](db::TField* f, const QString& texto) {
        double v = 0;
        if (!Maestro_LeeNumero(texto, v))
            General::Control_Abort(Control);
        f->SetAsFloat(v);
    });
}

QColor ColorWindows(qint32 Color)
{
    return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

bool SellaAlModificar()
{
    db::TApolloTable* c = Data ? &Data->ConfigurAUX : nullptr;
    if (!c || !c->Active())
        return false;
    c->First();
    return !c->Eof() && GeneralTable::TablaCampo_GetAsBoolean(c, QStringLiteral("USUACTMODI?"), false);
}

} // namespace talvex::MaestroFormas
