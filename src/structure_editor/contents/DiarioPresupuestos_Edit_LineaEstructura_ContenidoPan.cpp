/*
 * Edits the fill of one element: glass, panel, slats, or glass with an inner shutter, together
 * with the glazing bars and shutter that go with glass. The fill type steers the form: it picks
 * the master that checks and names the code, and it decides which rows are visible. Form_OnShow
 * loads the values into FOld and FParametros, the steps in FPasos check the fields as they are
 * left, and Form_OnCloseQuery checks the glazing bars together. Form_OnHide reads the edits back
 * into FParametros. Abrir passes both sets to Aplica, so the old fill remains available for
 * comparison with the new one.
 */
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan.h"

#include "controls/General_Controls.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"
#include "foundation/general/General_Text.h"
#include "store/Global_Lookups.h"
#include "structure/Estructura.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Reglas.h"
#include "structure_editor/contents/EstructuraEditor_Contenidos.h"
#include "structure_editor/contents/EstructuraEditor_Abrir.h"
#include "structure_editor/contents/EstructuraEditor_Formas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace talvex {

namespace ReglasPan = DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan;
using namespace Datos;
using EstructuraEditor::Etiqueta;
using EstructuraEditor::Hint;

namespace {
const QString kCaptionPan = QStringLiteral("Editar contenido de vidrio/panel/lama/frailero");
const QString kHintPanelTipo = QStringLiteral("Indica si es un vidrio, panel o lama");
const QString kHintHorizontal = QStringLiteral("Indica que las lamas son horizontales, en vez de verticales");
const QString kHintCodigoPan = QStringLiteral("Debe escribir el código del elemento");
const QString kHintCodigoBarrotillo = QStringLiteral("Debe escribir el código del barrotillo a usar con el vidrio");
const QString kHintBarrotillosHor = QStringLiteral("Puede indicar cuantos barrotillos habra horizontales");
const QString kHintBarrotillosVer = QStringLiteral("Puede indicar cuantos barrotillos habra verticales");
const QString kHintCodigoFrailero = QStringLiteral("Debe escribir el código del frailero a usar con el vidrio");

// Plain glass and glass with a shutter share the glass master and the glazing bars, so both are
// tested together wherever those are used.
bool esVidrio(TDatosEstructura_PanelTipo t)
{
    return t == deptVidrio || t == deptVidrioFrailero;
}

// The code step of a master, the typed code shown trimmed.
void pasoMaestro(QLineEdit* Ed, bool (*Existe)(const QString&), bool (*Selecciona)(QString*))
{
    // Trimmed before the step, so the master is asked for the same code the user sees in the edit.
    Ed->setText(General::Str_Trim(Ed->text()));
    EstructuraEditor::PasoMaestro(Ed, Existe, Selecciona);
}
} // namespace

TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Form::TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Form(
    QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Form"));
    setWindowTitle(kCaptionPan);
    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;

    LabPanelTipo = Etiqueta(this, QStringLiteral("LabPanelTipo"), QStringLiteral("Tipo"));
    EdPanelTipo = new TMyComboBox(this);
    EdPanelTipo->setObjectName(QStringLiteral("EdPanelTipo"));
    // The order must follow the values of TDatosEstructura_PanelTipo starting at 1. tipoElegido
    // adds 1 to the index and Form_OnShow subtracts it, so inserting or moving an item here would
    // change the type that is read back.
    for (const char* t : {"Vidrio", "Panel", "Lama", "Vidrio+Frailero"})
        EdPanelTipo->addItem(QString::fromLatin1(t));
    Hint(EdPanelTipo, kHintPanelTipo);
    EdHorizontal = new TMyCheckBox(this);
    EdHorizontal->setObjectName(QStringLiteral("EdHorizontal"));
    EdHorizontal->SetCaption(QStringLiteral("Horizontal"));
    Hint(EdHorizontal, kHintHorizontal);
    g->addWidget(LabPanelTipo, 0, 0);
    g->addWidget(EdPanelTipo, 0, 1);
    g->addWidget(EdHorizontal, 0, 2);

    LabCodigo = Etiqueta(this, QStringLiteral("LabCodigo"), QStringLiteral("Código"));
    EdCodigo = EstructuraEditor::EditCodigo(this, QStringLiteral("EdCodigo"), kHintCodigoPan, 13);
    PanCodigo = EstructuraEditor::PanelNombre(this, QStringLiteral("PanCodigo"));
    g->addWidget(LabCodigo, 1, 0);
    g->addWidget(EdCodigo, 1, 1);
    g->addWidget(PanCodigo, 1, 2, 1, 3);

    LabCodigoBarrotillo = Etiqueta(this, QStringLiteral("LabCodigoBarrotillo"), QStringLiteral("Barrotillo"));
    EdCodigoBarrotillo =
        EstructuraEditor::EditCodigo(this, QStringLiteral("EdCodigoBarrotillo"), kHintCodigoBarrotillo, 13);
    PanCodigoBarrotillo = EstructuraEditor::PanelNombre(this, QStringLiteral("PanCodigoBarrotillo"));
    g->addWidget(LabCodigoBarrotillo, 2, 0);
    g->addWidget(EdCodigoBarrotillo, 2, 1);
    g->addWidget(PanCodigoBarrotillo, 2, 2, 1, 3);

    LabBarrotillosHor = Etiqueta(this, QStringLiteral("LabBarrotillosHor"), QStringLiteral("Barrot.horiz."));
    EdBarrotillosHor = EstructuraEditor::EditEntero(this, QStringLiteral("EdBarrotillosHor"), kHintBarrotillosHor, 2);
    LabBarrotillosVer = Etiqueta(this, QStringLiteral("LabBarrotillosVer"), QStringLiteral("Barrot.vert."));
    EdBarrotillosVer = EstructuraEditor::EditEntero(this, QStringLiteral("EdBarrotillosVer"), kHintBarrotillosVer, 2);
    // The bar counts share one nested row that spans four grid columns. Placed directly in the
    // grid, the second label and edit would line up with the wide name panels of the rows above.
    auto* barras = new QHBoxLayout;
    barras->addWidget(EdBarrotillosHor);
    barras->addSpacing(12);
    barras->addWidget(LabBarrotillosVer);
    barras->addWidget(EdBarrotillosVer);
    barras->addStretch(1);
    g->addWidget(LabBarrotillosHor, 3, 0);
    g->addLayout(barras, 3, 1, 1, 4);

    LabCodigoFrailero = Etiqueta(this, QStringLiteral("LabCodigoFrailero"), QStringLiteral("Frailero"));
    EdCodigoFrailero = EstructuraEditor::EditCodigo(this, QStringLiteral("EdCodigoFrailero"), kHintCodigoFrailero, 13);
    PanCodigoFrailero = EstructuraEditor::PanelNombre(this, QStringLiteral("PanCodigoFrailero"));
    g->addWidget(LabCodigoFrailero, 4, 0);
    g->addWidget(EdCodigoFrailero, 4, 1);
    g->addWidget(PanCodigoFrailero, 4, 2, 1, 3);
    // The name panels span columns 2 to 4, so giving the spare width to column 4 makes them grow
    // while the code edits stay as they are.
    g->setColumnStretch(4, 1);
    layout->addLayout(g);
    layout->addSpacing(6);
    FCuales = std::make_unique<EstructuraEditor::TBotonesCuales>(this, layout, QStringLiteral("PANELES"));
    layout->addStretch(1);
    EstructuraEditor::Botonera(this, layout, Button_Save, Button_Exit);

    // The type, the three codes and the two bar counts each get their own step. The check box has
    // none, as both of its states are valid.
    FPasos.Agrega(EdPanelTipo, [this] { EstructuraEditor::PasoCombo(EdPanelTipo); });
    FPasos.Agrega(EdCodigo, [this] { EdCodigo_OnExit(); });
    FPasos.Agrega(EdCodigoBarrotillo, [this] { EdCodigoBarrotillo_OnExit(); });
    // Each step captures its own copy of the pointer, because the loop variable is gone when the
    // step runs. The count is checked alone here; how it fits with the glazing bar code is checked
    // on closing.
    for (QLineEdit* e : {EdBarrotillosHor, EdBarrotillosVer})
        FPasos.Agrega(e, [e] {
            if (const QString m = ReglasPan::MotivoBarrotillos({e->text(), true}); !m.isEmpty())
                EstructuraEditor::Rechaza(e, m);
        });
    FPasos.Agrega(EdCodigoFrailero, [this] { EdCodigoFrailero_OnExit(); });
}

TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Form::~TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Form() =
    default;

TDatosEstructura_PanelTipo TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Form::tipoElegido() const
{
    const int i = EdPanelTipo->currentIndex();
    // Index 0, the first item, becomes type 1 and index 3 becomes type 4. No selection gives index
    // -1, which is caught first because adding 1 would turn it into 0.
    return i < 0 ? deptUnknow : TDatosEstructura_PanelTipo(i + 1);
}

// Refreshes all three name panels at once, whichever code has changed. A panel whose code does not
// apply to the chosen type is blanked, so no name from an unrelated master is shown.
void TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Form::muestraNombres()
{
    const TDatosEstructura_PanelTipo t = tipoElegido();
    QString nombre;
    // The same code text can mean different things in different masters, so the type decides where
    // the name is looked up. With no known type no lookup is made and the name stays empty.
    if (esVidrio(t))
        Global::Vidrios_Nombre(EdCodigo->text(), nombre);
    else if (t == deptPanel)
        Global::Paneles_Nombre(EdCodigo->text(), nombre);
    else if (t == deptLamas)
        Global::Lamas_Nombre(EdCodigo->text(), nombre);
    PanCodigo->setText(nombre);
    // The variable is reused, so it is emptied between lookups; otherwise the fill's name would
    // appear as the name of the glazing bar when the type has none.
    nombre.clear();
    if (esVidrio(t))
        Global::Barrotil_Nombre(EdCodigoBarrotillo->text(), nombre);
    PanCodigoBarrotillo->setText(nombre);
    nombre.clear();
    if (t == deptVidrioFrailero)
        Global::Frailero_Nombre(EdCodigoFrailero->text(), nombre);
    PanCodigoFrailero->setText(nombre);
}

// Uses the same choice of master by type as muestraNombres, and the two have to stay in step: a
// code accepted from one master must not be named from another. An unknown type skips the check.
void TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Form::EdCodigo_OnExit()
{
    const TDatosEstructura_PanelTipo t = tipoElegido();
    if (esVidrio(t))
        pasoMaestro(EdCodigo, &Global::Vidrios_Existe, &Global::Vidrios_Selecciona);
    else if (t == deptPanel)
        pasoMaestro(EdCodigo, &Global::Paneles_Existe, &Global::Paneles_Selecciona);
    else if (t == deptLamas)
        pasoMaestro(EdCodigo, &Global::Lamas_Existe, &Global::Lamas_Selecciona);
    muestraNombres();
}

// A text of nothing but spaces is cleared, so that the edit really is empty when the bars are
// checked on closing and when the code is read.
void TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Form::EdCodigoBarrotillo_OnExit()
{
    // No glazing bar is a valid choice.
    if (!General::Str_Trim(EdCodigoBarrotillo->text()).isEmpty())
        pasoMaestro(EdCodigoBarrotillo, &Global::Barrotil_Existe, &Global::Barrotil_Selecciona);
    else
        EdCodigoBarrotillo->clear();
    muestraNombres();
}

void TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Form::EdCodigoFrailero_OnExit()
{
    // Unlike the glazing bar, a blank shutter code gets no exception and goes through the master
    // step as well.
    pasoMaestro(EdCodigoFrailero, &Global::Frailero_Existe, &Global::Frailero_Selecciona);
    muestraNombres();
}

void TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Form::Form_OnShow()
{
    const bool edita = FEditMode == General::rem_Edit;
    // FE must be an element in use, because the result is dereferenced without a test.
    FOld_ElementoTipo = FEstructura->Elementos().EnUso(FE)->Tipo;
    // FOld is the fill as it was before editing and is not changed afterwards. Aplica receives it
    // next to the new values, which Form_OnHide writes over FParametros.
    FOld = ReglasPan::ParametrosDe(*FEstructura, FE);
    FParametros = FOld;
    // Set after the copy, so only FParametros carries the proposed scope. Show mode applies
    // nothing and takes 0.
    FParametros.Cuales = edita ? ReglasPan::CualesInicial(*FEstructura, FE, FOld) : 0;

    setWindowTitle(EstructuraEditor::Titulo(FEditMode, QStringLiteral("panel/vidrio")));
    General::MyStyle_SetButtons_ExitOk(Button_Exit, Button_Save, true, true, edita);
    const ReglasPan::TParametros& p = FParametros;
    // The reverse of tipoElegido: type 1 selects index 0.
    EdPanelTipo->SetItemIndex(int(p.PanelTipo) - 1);
    EdHorizontal->SetChecked(p.Horizontal);
    EdCodigo->setText(p.Codigo);
    EdCodigoBarrotillo->setText(p.CodigoBarrotillo);
    General::ControlDeValor_String(EdBarrotillosHor, QString::number(p.BarrotillosHor));
    General::ControlDeValor_String(EdBarrotillosVer, QString::number(p.BarrotillosVer));
    EdCodigoFrailero->setText(p.CodigoFrailero);
    FCuales->Muestra(EstructuraEditor::TCuales(p.Cuales), edita);
    // Needs the type and the three codes already in their controls, since it reads them from there
    // and not from FParametros.
    muestraNombres();

    // Worked out once from the loaded type. That is enough because the type cannot be changed
    // while the form is open, being locked further down; if it were made editable, this part would
    // have to run again on each change.
    const ReglasPan::TVisibilidad v = ReglasPan::Visibilidad(p.PanelTipo);
    EdHorizontal->setVisible(v.Horizontal);
    // The bar code and both counts appear and disappear together with their labels, so a type
    // without glazing bars shows no trace of them.
    for (QWidget* w : std::initializer_list<QWidget*>{LabCodigoBarrotillo, EdCodigoBarrotillo, PanCodigoBarrotillo,
                                                     LabBarrotillosHor, EdBarrotillosHor, LabBarrotillosVer,
                                                     EdBarrotillosVer})
        w->setVisible(v.Barrotillo);
    for (QWidget* w : std::initializer_list<QWidget*>{LabCodigoFrailero, EdCodigoFrailero, PanCodigoFrailero})
        w->setVisible(v.Frailero);
    // The type is locked in edit mode too, unlike the fields in the loop below.
    EstructuraEditor::SetEscribible(EdPanelTipo, false);
    for (QWidget* w : std::initializer_list<QWidget*>{EdHorizontal, EdCodigo, EdCodigoBarrotillo, EdBarrotillosHor,
                                                     EdBarrotillosVer, EdCodigoFrailero})
        EstructuraEditor::SetEscribible(w, edita);
    // Comes after the rows are shown or hidden, so that the form is sized for the rows this type
    // really uses.
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);
    EstructuraEditor::EnfocaPrimero({EdPanelTipo, EdCodigo, EdCodigoBarrotillo, Button_Exit});
}

bool TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Form::Form_OnCloseQuery(int ModalResult)
{
    // The checks on the form as a whole matter only in edit mode, the one mode in which the fields
    // can be written.
    return FPasos.Cierra(ModalResult, FEditMode == General::rem_Edit, [this] {
        // Visibility goes along with the text, because the bar fields are hidden for some types
        // and the rule has to know whether they apply. The answer is the name of the refused edit,
        // empty if there is none.
        const QString refusado = ReglasPan::CompruebaBarrotillos(
            General::Control_GetVisible(EdCodigoBarrotillo), EdCodigoBarrotillo->text(),
            {EdBarrotillosHor->text(), General::Control_GetVisible(EdBarrotillosHor)},
            {EdBarrotillosVer->text(), General::Control_GetVisible(EdBarrotillosVer)});
        // The returned name is used twice: to find the widget to focus and to choose the message.
        // It therefore has to equal the object name set in the constructor.
        if (!refusado.isEmpty())
            EstructuraEditor::Rechaza(findChild<QWidget*>(refusado), ReglasPan::MotivoCompruebaBarrotillos(refusado));
    });
}

void TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Form::Form_OnHide()
{
    // Any other result leaves the loaded values in FParametros.
    if (ModalResult() != mrOk)
        return;
    // Reads a bar count with the same pair of text and visibility that Form_OnCloseQuery checked,
    // so both treat a hidden count alike.
    auto cuenta = [](const QLineEdit* e) {
        return int(EstructuraEditor::ValorEntero({e->text(), General::Control_GetVisible(e)}));
    };
    ReglasPan::TParametros& p = FParametros;
    // The combo is locked, so this gives back the type that was loaded, provided it matched one of
    // the four items.
    p.PanelTipo = tipoElegido();
    p.Horizontal = EdHorizontal->Checked();
    p.Codigo = EstructuraEditor::Codigo(EdCodigo);
    p.CodigoBarrotillo = EstructuraEditor::Codigo(EdCodigoBarrotillo);
    p.BarrotillosHor = cuenta(EdBarrotillosHor);
    p.BarrotillosVer = cuenta(EdBarrotillosVer);
    p.CodigoFrailero = EstructuraEditor::Codigo(EdCodigoFrailero);
    // Replaces the proposed scope with the one the user left selected, which Aplica receives as
    // part of the new values.
    p.Cuales = FCuales->Lee();
}

namespace DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan {

bool Abrir(General::TRecordEditMode EditMode, TEstructura* Estructura, int E)
{
    using Forma = TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Form;
    // All or nothing, as in the profile editors: "Todos" writes many fills.
    const auto aplica = [&](const Forma& f) {
        // The old and new fills are taken from the form inside the callback, after Form_OnHide has
        // had the chance to read the edits; copying them any earlier would miss what the user
        // typed.
        DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer::TodoONada(
            *Estructura, [&] { Aplica(*Estructura, E, f.FOld, f.FParametros); });
    };
    // Admite is evaluated before anything is opened and takes the pointer as it is, while the
    // dereference of Estructura waits inside the callback. E alone is the position, as the fill is
    // read by element.
    return EstructuraEditor::AbreEditor<Forma>(Admite(EditMode, Estructura, E), EditMode, Estructura, {E}, aplica);
}

} // namespace DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan

} // namespace talvex
