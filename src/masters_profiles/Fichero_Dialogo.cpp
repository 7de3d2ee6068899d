/*
 * Gives dialogs that show one line of data a common frame and the helpers to fill it. A derived
 * form calls Edit, Combo, Check, Panel and Grupo in the order it wants on screen; the widgets are
 * placed through FActual, the grid in use, and the fields are noted in FCampos. Presenta comes
 * last, once the values are set, and settles caption, buttons, fields, size and focus. The free
 * functions read data without notices and turn codes into names.
 */
#include "masters_profiles/Fichero_Dialogo.h"

#include "catalogue/perfiles/Global_Perfiles.h"
#include "controls/General_Controls.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"
#include "controls/inputs/MyPanel.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "foundation/general/General_Text.h"
#include "masters_common/Maestro_Formas.h"
#include "platform/base/Guard.h"
#include "store/Global_Lookups.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace talvex {

TFichero_Dialogo_Form::TFichero_Dialogo_Form(const QString& Nombre, const QString& Caption, QWidget* parent)
    : TForm(parent)
{
    setObjectName(Nombre);
    setWindowTitle(Caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    PanelBotones = MaestroFormas::BarraBotones(this, layout, Button_Save, Button_Exit);

    PanelDatos = new QWidget(this);
    PanelDatos->setObjectName(QStringLiteral("PanelDatos"));
    FDatos = new QGridLayout(PanelDatos);
    FDatos->setContentsMargins(12, 10, 12, 6);
    FDatos->setColumnStretch(2, 1);
    FActual = FDatos;
    layout->addWidget(PanelDatos);
    layout->addStretch(1);
    General::MyStyle_LoadButtons_ExitSave(Button_Exit, Button_Save, false);
}

TFichero_Dialogo_Form::~TFichero_Dialogo_Form() = default;

// Columna must be 0 or more. Missing columns are made up to it: a first call with 2 creates 0, 1
// and 2. From here on rows go into this group, and no method leads back to the plain panel.
void TFichero_Dialogo_Form::Grupo(const char* Nombre, const QString& Titulo, int Columna)
{
    while (FColumnas.size() <= Columna) {
        auto* c = new QVBoxLayout;
        FDatos->addLayout(c, 0, int(FColumnas.size()));
        FColumnas << c;
    }
    auto* caja = new QGroupBox(Titulo, PanelDatos);
    caja->setObjectName(QLatin1String(Nombre));
    FActual = new QGridLayout(caja);
    FActual->setColumnStretch(2, 1);
    FColumnas[Columna]->addWidget(caja);
}

// Control needs its object name already, as the label's is made from it: EdCodigo gives
// LabEdCodigo. A control passed here directly is not added to FCampos, so the loop over the fields
// in Presenta skips it.
void TFichero_Dialogo_Form::Fila(const QString& Etiqueta, QWidget* Control, const char* NombreEtiqueta)
{
    // An empty QGridLayout already counts one row, so the first row made is 1, and row 0 of the
    // data panel is left for the columns of groups.
    const int fila = FActual->rowCount();
    QWidget* parent = FActual->parentWidget();
    QLabel* l = MaestroFormas::Etiqueta(
        parent, NombreEtiqueta ? QLatin1String(NombreEtiqueta) : QStringLiteral("Lab") + Control->objectName(), Etiqueta);
    l->setBuddy(Control);
    FActual->addWidget(l, fila, 0);
    FActual->addWidget(Control, fila, 1);
}

QLineEdit* TFichero_Dialogo_Form::Edit(const char* Nombre, const QString& Etiqueta, const QString& Hint, int Caracteres)
{
    auto* e = new QLineEdit(FActual->parentWidget());
    e->setObjectName(QLatin1String(Nombre));
    // With digits 8 pixels wide, 14 characters give a minimum of 124 and a maximum of 164.
    e->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * Caracteres + 12);
    e->setMaximumWidth(e->minimumWidth() + 40);
    MaestroFormas::Hint(e, Hint);
    Fila(Etiqueta, e);
    FCampos << e;
    return e;
}

// Call it before the next Grupo: the edit's row is looked up in FActual, and an edit of an earlier
// group would not be found there.
QLabel* TFichero_Dialogo_Form::Panel(QLineEdit* Edit, const char* Nombre, const QString& Hint)
{
    int fila = 0, col = 0, rs = 0, cs = 0;
    FActual->getItemPosition(FActual->indexOf(Edit), &fila, &col, &rs, &cs);
    QLabel* p = MaestroFormas::Etiqueta(FActual->parentWidget(), QLatin1String(Nombre), QString());
    p->setFrameShape(QFrame::StyledPanel);
    p->setMinimumWidth(260);
    MaestroFormas::Hint(p, Hint);
    FActual->addWidget(p, fila, 2);
    return p;
}

TMyComboBox* TFichero_Dialogo_Form::Combo(const char* Nombre, const QString& Etiqueta, const QString& Hint)
{
    auto* c = new TMyComboBox(FActual->parentWidget());
    c->setObjectName(QLatin1String(Nombre));
    c->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 24);
    MaestroFormas::Hint(c, Hint);
    Fila(Etiqueta, c);
    FCampos << c;
    return c;
}

TMyCheckBox* TFichero_Dialogo_Form::Check(const char* Nombre, const QString& Caption, const QString& Hint)
{
    auto* k = new TMyCheckBox(FActual->parentWidget());
    k->setObjectName(QLatin1String(Nombre));
    k->SetCaption(Caption);
    MaestroFormas::Hint(k, Hint);
    // The box carries its own caption, so it has no label and spans columns 1 and 2.
    FActual->addWidget(k, FActual->rowCount(), 1, 1, 2);
    FCampos << k;
    return k;
}

void TFichero_Dialogo_Form::Presenta(const QString& Titulo, const std::vector<QWidget*>& Foco)
{
    for (QVBoxLayout* c : FColumnas)
        c->addStretch(1);
    setWindowTitle(Titulo);
    General::MyStyle_LoadPanel(PanelBotones);
    // FEditMode and FSoloMuestra must be set before this call: rem_Edit with FSoloMuestra on still
    // gives false.
    const bool escribe = FEditMode != General::rem_Show && !FSoloMuestra;
    General::MyStyle_SetButtons_ExitSave(Button_Exit, Button_Save, true, true, escribe);
    const QPalette& pal = palette();
    for (QWidget* w : FCampos)
        General::Control_SetReadOnly(w, escribe, pal.color(QPalette::Button), pal.color(QPalette::Base));
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);
    General::Control_SetFocus(Foco);
}

// Swaps the reporter for a mute one while Lee runs, so whatever is reported to it in that time is
// lost, not just a notice about a blob. Nested calls work: the inner one puts back the mute
// reporter, the outer one the original.
void Dialogo_LeeSinAviso(const std::function<void()>& Lee)
{
    class TMudo : public Reporter {
    public:
        void report(const QString&) override {}
    };
    const std::shared_ptr<Reporter> antes = Guard::setReporter(std::make_shared<TMudo>());
    try {
        Lee();
    } catch (...) {
        // Put back before rethrowing, so that whoever handles the error has the usual reporter
        // again.
        Guard::setReporter(antes);
        throw;
    }
    Guard::setReporter(antes);
}

QString Dialogo_NombrePerfil(const QString& Codigo)
{
    return General::Str_IsBlank(Codigo) ? QString() : Global::Perfil_Nombre(Codigo);
}

// The name comes back through the second argument; nombre starts empty, so a blank code gives an
// empty text without a search.
QString Dialogo_NombreAccesorio(const QString& Codigo)
{
    QString nombre;
    if (!General::Str_IsBlank(Codigo))
        Global::Accesori_Nombre(Codigo, nombre);
    return nombre;
}

} // namespace talvex
