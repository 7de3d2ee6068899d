/*
 * Runs the modal dialog that picks the type of element to insert for a given shape, with its
 * number of divisions, its folding-leaf options and its opening. Abrir sets FForma, and
 * Form_OnShow enables the types that suit it and selects the initial one. Every choice of type
 * goes through EdTipo_OnClick, which shows the panels that type needs and loads their defaults. On
 * OK, Form_OnCloseQuery checks the choice, and Form_OnHide turns it into the F fields that Abrir
 * copies out. The ReglasEto functions decide; the form gathers the state of the widgets.
 */
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto.h"

#include "controls/General_Controls.h"
#include "controls/dialogs/DlgBase.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyRadioButton.h"
#include "structure_display/Datos_Estructura_Imagenes.h"
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto_Reglas.h"
#include "structure_editor/contents/EstructuraEditor_Formas.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>

namespace talvex {

using namespace Datos;
namespace ReglasEto = DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto;
using EstructuraEditor::Etiqueta;

namespace {
// The form's texts.
const QString kCaptionEto = QStringLiteral("Insertar elemento de estructura base");
const QString kDivisiones = QStringLiteral("Divisiones");
const QString kEnHorizontal = QStringLiteral("En horizontal");
const QString kHaciaDentro = QStringLiteral("Hacia dentro");
const QString kHojaManeta = QStringLiteral("Hoja con la maneta");
const QString kManetaIzq = QStringLiteral("Maneta a izqda. de la hoja");
const QString kOk = QStringLiteral("Ok");

// Sizes in pixels. The shape's picture is drawn at 120 − 8 = 112 to fit inside the label's frame,
// and an opening button measures 48 + 10 = 58 around its glyph.
constexpr int kImagenForma = 120;
constexpr int kGlifo = 48;
constexpr int kColumnasAperturas = 8;

TMyCheckBox* casilla(QWidget* parent, const char* nombre, const QString& texto)
{
    auto* c = new TMyCheckBox(parent);
    c->setObjectName(QLatin1String(nombre));
    c->SetCaption(texto);
    return c;
}
} // namespace

// Creates every type button and the largest number of opening buttons once. Later code only
// enables, shows or relabels them, so the arrays hold valid pointers for the life of the form.
TDiarioPresupuestos_Edit_LineaEstructura_DisenyoEto_Form::TDiarioPresupuestos_Edit_LineaEstructura_DisenyoEto_Form(
    QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto_Form"));
    setWindowTitle(kCaptionEto);
    auto* layout = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    layout->addLayout(arriba);

    ImagenForma = new QLabel(this);
    ImagenForma->setObjectName(QStringLiteral("ImagenForma"));
    ImagenForma->setFixedSize(kImagenForma, kImagenForma);
    ImagenForma->setAlignment(Qt::AlignCenter);
    ImagenForma->setFrameShape(QFrame::StyledPanel);
    arriba->addWidget(ImagenForma, 0, Qt::AlignTop);

    auto* tipos = new QWidget(this);
    tipos->setObjectName(QStringLiteral("PanelTipos"));
    auto* gt = new QGridLayout(tipos);
    gt->setContentsMargins(0, 0, 0, 0);
    gt->setVerticalSpacing(2);
    const auto& botones = ReglasEto::TiposBotones();
    // The position in EdTipo is also the position in TiposBotones, and TipoElegido relies on this
    // to get from a checked button to its type.
    for (int i = 0; i < ReglasEto::kTipos; ++i) {
        auto* r = new TMyRadioButton(tipos);
        r->setObjectName(QLatin1String(botones[size_t(i)].Nombre));
        r->SetCaption(QString::fromUtf8(botones[size_t(i)].Caption));
        r->SetOnClick([this, r] { EdTipo_OnClick(r); });
        // Sends the button's events through eventFilter, where a double click is caught.
        r->installEventFilter(this);
        EdTipo[size_t(i)] = r;
        // Fills the grid downwards, six buttons to a column: button 7 goes to row 1, column 1.
        gt->addWidget(r, i % 6, i / 6);
    }
    arriba->addWidget(tipos, 1);

    PanelDivisiones = new QWidget(this);
    PanelDivisiones->setObjectName(QStringLiteral("PanelDivisiones"));
    auto* gd = new QGridLayout(PanelDivisiones);
    gd->setContentsMargins(0, 4, 0, 4);
    FLabZonasNum = Etiqueta(PanelDivisiones, QStringLiteral("LabZonasNum"), kDivisiones);
    EdZonasNum = EstructuraEditor::EditEntero(PanelDivisiones, QStringLiteral("EdZonasNum"), QString(), 2);
    EdZonasHor = casilla(PanelDivisiones, "EdZonasHor", kEnHorizontal);
    EdHojaPle_Interno = casilla(PanelDivisiones, "EdHojaPle_Interno", kHaciaDentro);
    FLabManHoja = Etiqueta(PanelDivisiones, QStringLiteral("LabHojaPle_ManHoja"), kHojaManeta);
    EdHojaPle_ManHoja = EstructuraEditor::EditEntero(PanelDivisiones, QStringLiteral("EdHojaPle_ManHoja"), QString(), 2);
    EdHojaPle_ManIzq = casilla(PanelDivisiones, "EdHojaPle_ManIzq", kManetaIzq);
    gd->addWidget(FLabZonasNum, 0, 0);
    gd->addWidget(EdZonasNum, 0, 1);
    gd->addWidget(EdZonasHor, 0, 2);
    gd->addWidget(EdHojaPle_Interno, 1, 2);
    gd->addWidget(FLabManHoja, 2, 0);
    gd->addWidget(EdHojaPle_ManHoja, 2, 1);
    gd->addWidget(EdHojaPle_ManIzq, 2, 2);
    gd->setColumnStretch(3, 1);
    layout->addWidget(PanelDivisiones);

    PanelAperturas = new QWidget(this);
    PanelAperturas->setObjectName(QStringLiteral("PanelAperturas"));
    auto* ga = new QGridLayout(PanelAperturas);
    ga->setContentsMargins(0, 4, 0, 4);
    ga->setSpacing(4);
    for (int k = 0; k < ReglasEto::kAperturasMax; ++k) {
        auto* b = new TMyButton(PanelAperturas);
        // Names are numbered from 1 with two digits: k = 0 gives Button_Apertura01.
        b->setObjectName(QStringLiteral("Button_Apertura%1").arg(k + 1, 2, 10, QLatin1Char('0')));
        b->SetBehaviour(mybtnb_Option);
        // One shared group index for all the opening buttons, as they are alternatives of a single
        // choice.
        b->SetGroupIndex(1);
        b->setFixedSize(kGlifo + 10, kGlifo + 10);
        // −1 marks a button with no opening; EdTipo_OnClick replaces it with the opening's number,
        // counted from 1.
        b->setProperty("Tag", -1);
        b->installEventFilter(this);
        // A hidden button keeps its cell, so the grid has the same size whether a type offers two
        // openings or all of them.
        QSizePolicy sp = b->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        b->setSizePolicy(sp);
        Button_Apertura[size_t(k)] = b;
        // Fills the grid across, eight buttons to a row: k = 9 goes to row 1, column 1.
        ga->addWidget(b, k / kColumnasAperturas, k % kColumnasAperturas);
    }
    // The empty column after the last button takes the spare width, which keeps the buttons
    // together on the left.
    ga->setColumnStretch(kColumnasAperturas, 1);
    layout->addWidget(PanelAperturas);
    // The dialog keeps one size whatever the type shows, so that choosing a
    // sash never pushes its buttons off the screen.
    for (QWidget* w : {PanelDivisiones, PanelAperturas}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
    layout->addStretch(1);
    EstructuraEditor::Botonera(this, layout, Button_Save, Button_Exit);
    // Has to follow Botonera, which creates the button.
    Button_Save->SetCaption(kOk);
}

TDiarioPresupuestos_Edit_LineaEstructura_DisenyoEto_Form::~TDiarioPresupuestos_Edit_LineaEstructura_DisenyoEto_Form() =
    default;

// Receives the events of the type and opening buttons, since the constructor installs it on both.
// Events it does not use go on to TForm.
bool TDiarioPresupuestos_Edit_LineaEstructura_DisenyoEto_Form::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on a type or an opening closes the dialog as OK.
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto* w = qobject_cast<QWidget*>(watched);
        // A disabled type does not suit the shape, so a double click on it must not accept the
        // dialog.
        if (w && w->isEnabled()) {
            // The choice is made here, before closing, so that the checks on OK see the button
            // that was double-clicked. A type also gets its panels and defaults loaded, and is
            // accepted with those.
            if (auto* r = qobject_cast<TMyRadioButton*>(w))
                EdTipo_OnClick(r);
            else if (auto* b = qobject_cast<TMyButton*>(w))
                b->SetDown(true);
            SetModalResult(mrOk);
            // True ends the handling of the event here, so the button itself does not get the
            // double click.
            return true;
        }
    }
    return TForm::eventFilter(watched, event);
}

// Looks for the button that is both enabled and checked and gives the type at the same index, or
// deetUnknow when there is none.
TDatosEstructura_ElementoTipo TDiarioPresupuestos_Edit_LineaEstructura_DisenyoEto_Form::TipoElegido() const
{
    for (int i = 0; i < ReglasEto::kTipos; ++i)
        if (EdTipo[size_t(i)]->isEnabled() && EdTipo[size_t(i)]->Checked())
            return ReglasEto::TiposBotones()[size_t(i)].Tipo;
    return deetUnknow;
}

// Gives the number of the pressed opening, counted from 1, or 0 when none is pressed.
int TDiarioPresupuestos_Edit_LineaEstructura_DisenyoEto_Form::AperturaElegida() const
{
    // isHidden tells whether the button itself was hidden by EdTipo_OnClick, not whether it is on
    // screen, so the answer does not depend on the dialog being shown.
    for (TMyButton* b : Button_Apertura)
        if (!b->isHidden() && b->Down())
            return b->property("Tag").toInt();
    return 0;
}

// Makes Sender the chosen type and rebuilds the lower part of the form for it. It is called for a
// click, for a double click and by Form_OnShow for the initial type, so all three leave the form
// in the same state.
void TDiarioPresupuestos_Edit_LineaEstructura_DisenyoEto_Form::EdTipo_OnClick(TMyRadioButton* Sender)
{
    // The buttons are made exclusive by hand, and before TipoElegido is called: that function
    // returns the first checked one, which could otherwise be the previous type.
    for (TMyRadioButton* r : EdTipo)
        if (r != Sender)
            r->SetChecked(false);
    Sender->SetChecked(true);
    const TDatosEstructura_ElementoTipo tipo = TipoElegido();
    const ReglasEto::TPaneles p = ReglasEto::PanelesTipo(tipo, FForma);
    PanelDivisiones->setVisible(p.Divisiones);
    FLabZonasNum->setVisible(p.ZonasNum);
    EdZonasNum->setVisible(p.ZonasNum);
    EdZonasHor->setVisible(p.ZonasHor);
    EdHojaPle_Interno->setVisible(p.Plegable);
    FLabManHoja->setVisible(p.Plegable);
    EdHojaPle_ManHoja->setVisible(p.Plegable);
    EdHojaPle_ManIzq->setVisible(p.Plegable);
    // Each call puts the defaults back, so a number typed for the previous type is not carried
    // over to the new one.
    if (p.Divisiones) {
        General::ControlDeValor_String(EdZonasNum, QString::number(p.ZonasNumDefecto));
        EdZonasHor->SetChecked(p.ZonasHorDefecto);
    }
    // A folding type starts with the handle on leaf 1, not to the left, and not folding inwards.
    if (p.Plegable) {
        EdHojaPle_Interno->SetChecked(false);
        EdHojaPle_ManHoja->setText(QStringLiteral("1"));
        EdHojaPle_ManIzq->SetChecked(false);
    }
    PanelAperturas->setVisible(p.Aperturas.Count > 0);
    // Goes through all the buttons, not just those needed, so that the ones left from a type with
    // more openings are released and hidden.
    for (int k = 0; k < ReglasEto::kAperturasMax; ++k) {
        TMyButton* b = Button_Apertura[size_t(k)];
        const bool visible = k < p.Aperturas.Count;
        // With three openings, k = 0 to 2 get the tags 1 to 3 and the rest get −1.
        b->setProperty("Tag", visible ? k + 1 : -1);
        if (visible) {
            b->SetGlyph(QPixmap::fromImage(
                Datos_Estructura_Imagenes::ImagenApertura(tipo, k + 1, kGlifo, kGlifo)));
            // Presses only the default opening. When Defecto matches none of the numbers, no
            // button is down and AperturaElegida gives 0.
            b->SetDown(k + 1 == p.Aperturas.Defecto);
        } else {
            b->SetDown(false);
        }
        b->setVisible(visible);
    }
}

// Prepares the form for FForma, which Abrir must have set before. The result fields go back to
// neutral values first, so that nothing from an earlier showing remains.
void TDiarioPresupuestos_Edit_LineaEstructura_DisenyoEto_Form::Form_OnShow()
{
    FTipo = deetUnknow;
    FZonasNum = 1;
    FZonasHor = true;
    FInfo = ReglasEto::InfoNeutra();
    setWindowTitle(kCaptionEto);
    General::MyStyle_SetButtons_ExitOk(Button_Exit, Button_Save, true, true, true);
    ImagenForma->setPixmap(QPixmap::fromImage(
        Datos_Estructura_Imagenes::ImagenForma(FForma, kImagenForma - 8, kImagenForma - 8)));
    // Clears every check and enables only what suits the shape. Both matter to TipoElegido, which
    // requires a button to be enabled and checked.
    for (int i = 0; i < ReglasEto::kTipos; ++i) {
        EdTipo[size_t(i)]->SetChecked(false);
        EdTipo[size_t(i)]->setEnabled(ReglasEto::TipoHabilitado(i, FForma));
    }
    // Both panels start hidden for the case with no initial type; otherwise the call below shows
    // those that are needed.
    PanelDivisiones->hide();
    PanelAperturas->hide();
    // A negative index means there is no type to start with; the focus then goes to Exit.
    const int inicial = ReglasEto::TipoInicial(FForma);
    if (inicial >= 0)
        EdTipo_OnClick(EdTipo[size_t(inicial)]);
    // Measured after the initial type has set up its panels, and before the form is scaled and
    // placed.
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);
    if (inicial >= 0)
        General::Control_SetFocus(EdTipo[size_t(inicial)]);
    else
        General::Control_SetFocus(Button_Exit);
}

// Lets any result but OK close the form. For OK it gathers the state that the checks need, and
// when Rechazo names a control it moves the focus there, gives the reason and keeps the form open.
bool TDiarioPresupuestos_Edit_LineaEstructura_DisenyoEto_Form::Form_OnCloseQuery(int ModalResult)
{
    if (ModalResult != mrOk)
        return true;
    ReglasEto::TPantalla p;
    p.Tipo = TipoElegido();
    // Each number travels with whether its edit is visible, so the rules can tell a field in use
    // from one that the current type hides.
    p.ZonasNum = {EdZonasNum->text(), General::Control_GetVisible(EdZonasNum)};
    p.ManHoja = {EdHojaPle_ManHoja->text(), General::Control_GetVisible(EdHojaPle_ManHoja)};
    p.Apertura = AperturaElegida();
    const EstructuraEditor::TRechazo r = ReglasEto::Rechazo(FForma, p);
    if (r.Control.isEmpty())
        return true;
    // The opening buttons and the type buttons are refused as a group: the
    // first one that can take the focus says why.
    QWidget* grupo = nullptr;
    // "PanelAperturas" and "EdTipo" stand for groups of buttons. Neither name leads Enfoca to a
    // button, so one is looked up here to receive the focus and the message.
    if (r.Control == QLatin1String("PanelAperturas")) {
        for (TMyButton* b : Button_Apertura)
            if (!grupo && !b->isHidden())
                grupo = b;
    } else if (r.Control == QLatin1String("EdTipo")) {
        for (TMyRadioButton* b : EdTipo)
            if (!grupo && b->isEnabled())
                grupo = b;
    }
    if (grupo && General::Control_GetFocusable(grupo)) {
        General::Control_SetFocus(grupo);
        General::Control_SayWhy(grupo, r.Motivo);
    } else {
        // Covers the single edits, which Enfoca finds by object name, and a group with no button
        // able to take the focus.
        EstructuraEditor::Enfoca(this, r.Control, r.Motivo);
    }
    return false;
}

// Turns the accepted choice into the result fields. With any other result they keep the neutral
// values from Form_OnShow.
void TDiarioPresupuestos_Edit_LineaEstructura_DisenyoEto_Form::Form_OnHide()
{
    if (ModalResult() != mrOk)
        return;
    // Gathers more than Form_OnCloseQuery does: the check boxes are needed for the answer but take
    // no part in the checks there. A new field that has to be checked must be filled in both
    // places.
    ReglasEto::TPantalla p;
    p.Tipo = TipoElegido();
    p.ZonasNum = {EdZonasNum->text(), General::Control_GetVisible(EdZonasNum)};
    p.ZonasHorVisible = General::Control_GetVisible(EdZonasHor);
    p.ZonasHor = EdZonasHor->Checked();
    p.ManHoja = {EdHojaPle_ManHoja->text(), General::Control_GetVisible(EdHojaPle_ManHoja)};
    p.Interno = EdHojaPle_Interno->Checked();
    p.ManIzq = EdHojaPle_ManIzq->Checked();
    p.Apertura = AperturaElegida();
    // The fields are copied from what Respuesta gives, not straight from the widgets, so the rules
    // have the last word on each value.
    const ReglasEto::TRespuesta r = ReglasEto::Respuesta(FForma, p);
    FTipo = r.Tipo;
    FZonasNum = r.ZonasNum;
    FZonasHor = r.ZonasHor;
    FInfo = r.Info;
}

namespace DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto {

// Forma is the only input; the four references are written but not read, so their values on entry
// do not affect what the dialog shows.
bool Abrir(TDatosEstructura_ElementoForma Forma, TDatosEstructura_ElementoTipo& Tipo, int& ZonasNum, bool& ZonasHor,
           TEstructuraElementoInfo& Info)
{
    return Dlg_Run([&] {
        auto form = Form_Create<TDiarioPresupuestos_Edit_LineaEstructura_DisenyoEto_Form>(Dlg_Owner());
        form->FForma = Forma;
        if (form->ShowModal() != mrOk)
            return false;
        // Copied only after OK, so on Exit the caller's variables stay as they were.
        Tipo = form->FTipo;
        ZonasNum = form->FZonasNum;
        ZonasHor = form->FZonasHor;
        Info = form->FInfo;
        return true;
    });
}

} // namespace DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto

} // namespace talvex
