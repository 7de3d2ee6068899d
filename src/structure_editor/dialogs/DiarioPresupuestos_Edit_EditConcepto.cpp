/*
 * Runs the modal dialog for one hidden concept of a structure line. Abrir checks its input, fills
 * the form's public fields and shows it; Form_OnShow copies the list item into FParametros and
 * from there into the controls, and Form_OnHide copies the controls back after an accepted edit.
 * Abrir then writes FParametros to the list, so a cancelled dialog leaves the list untouched.
 * While open, the exit steps registered in FPasos check codes and figures, and ActualizaControles
 * reapplies the rules of Estados whenever the lock changes.
 */
#include "structure_editor/dialogs/DiarioPresupuestos_Edit_EditConcepto.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/General_Controls.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Labels.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "documents/Documento_Conceptos.h"
#include "foundation/general/General_Text.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Lookups.h"
#include "structure_editor/dialogs/DiarioPresupuestos_Edit_EditConcepto_Reglas.h"
#include "structure_editor/contents/EstructuraEditor_Calculados.h"
#include "structure_editor/contents/EstructuraEditor_Contenidos.h"
#include "structure_editor/contents/EstructuraEditor_Formas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace talvex {

namespace ReglasCon = DiarioPresupuestos_Edit_EditConcepto;
using namespace EstructuraEditor;

namespace {

const QString kCaptionCon = QStringLiteral("Editar concepto oculto");
const QString kHintFijado =
    QStringLiteral("Pulse para activar/descativar modificar el coste unitario calculado por el programa");

// Reads a text field from the table's current row without its trailing blanks. The caller must
// first have placed the table on the wanted row with a successful BuscaGemela.
QString conCampo(db::TApolloTable TData::*Tabla, const char* Campo)
{
    return General::Str_TrimRight((Data->*Tabla).FieldByName(QLatin1String(Campo))->AsString());
}

// Translates the colour chosen by the widget-free rules into the real one; anything other than
// ccFijado and ccCalcOk gets the colour for a bad calculation.
const QColor& conColor(ReglasCon::TColorCalculo c)
{
    return c == ReglasCon::ccFijado ? ColorFijado() : c == ReglasCon::ccCalcOk ? ColorCalcOk() : ColorCalcMal();
}

} // namespace

TDiarioPresupuestos_Edit_EditConcepto_Form::TDiarioPresupuestos_Edit_EditConcepto_Form(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("DiarioPresupuestos_Edit_EditConcepto_Form"));
    setWindowTitle(kCaptionCon);
    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    EdLinea = EditNumero(this, QStringLiteral("EdLinea"), QString(), 4);
    EdLinea->setMaxLength(4);
    EdCodigo = EditCodigo(this, QStringLiteral("EdCodigo"), QStringLiteral("Debe escribir el código del concepto"), 4);
    EdDescripcion = EditTexto(this, QStringLiteral("EdDescripcion"), QString(), 300);
    EdDescripcion->setMinimumWidth(420);
    EdUnidades = EditNumero(this, QStringLiteral("EdUnidades"), QString(), 12);
    g->addWidget(Etiqueta(this, QStringLiteral("LabLinea"), QStringLiteral("Linea")), 0, 0);
    g->addWidget(EdLinea, 0, 1, Qt::AlignLeft);
    g->addWidget(Etiqueta(this, QStringLiteral("LabCodigo"), QStringLiteral("Concepto")), 1, 0);
    g->addWidget(EdCodigo, 1, 1, Qt::AlignLeft);
    g->addWidget(EdDescripcion, 2, 1, 1, 3);
    g->addWidget(Etiqueta(this, QStringLiteral("LabUnidades"), QStringLiteral("Cantidad")), 3, 0);
    g->addWidget(EdUnidades, 3, 1, Qt::AlignLeft);
    g->setColumnStretch(3, 1);
    layout->addLayout(g);

    PanelCalculos = new QGroupBox(QStringLiteral("Datos calculados"), this);
    PanelCalculos->setObjectName(QStringLiteral("PanelCalculos"));
    auto* c = new QGridLayout(PanelCalculos);
    EdCalcReagrupa = EditCodigo(PanelCalculos, QStringLiteral("EdCalcReagrupa"), QString(), 4);
    PanCalcReagrupa = PanelNombre(PanelCalculos, QStringLiteral("PanCalcReagrupa"));
    LabCalcCoste = Etiqueta(PanelCalculos, QStringLiteral("LabCalcCoste"), QStringLiteral("Coste unitario"));
    EdCalcCoste = EditNumero(PanelCalculos, QStringLiteral("EdCalcCoste"), QString(), 14);
    EdCalcImporte = EditNumero(PanelCalculos, QStringLiteral("EdCalcImporte"), QString(), 14);
    Button_Fijado = new TMyButton(PanelCalculos);
    Button_Fijado->setObjectName(QStringLiteral("Button_Fijado"));
    Button_Fijado->SetBehaviour(mybtnb_Estado);
    General::MyStyle_LoadButton(Button_Fijado, QStringLiteral("BUTTON_LOCK"), QString(), kHintFijado);
    Button_Fijado->SetColorDown(QColor(255, 0, 0));
    Button_Fijado->setFixedSize(26, 24);
    Button_Fijado->SetOnClick([this] { Button_Fijado_OnClick(); });
    EdCalcUnidades = EditNumero(PanelCalculos, QStringLiteral("EdCalcUnidades"), QString(), 12);
    LabCalcCosteOImporteTotal =
        Etiqueta(PanelCalculos, QStringLiteral("LabCalcCosteOImporteTotal"), QStringLiteral("= Coste total"));
    EdCalcCosteOImporteTotal = EditNumero(PanelCalculos, QStringLiteral("EdCalcCosteOImporteTotal"), QString(), 14);
    c->addWidget(Etiqueta(PanelCalculos, QStringLiteral("LabCalcReagrupa"), QStringLiteral("Reagrupamiento")), 0, 0);
    c->addWidget(EdCalcReagrupa, 0, 1);
    c->addWidget(PanCalcReagrupa, 0, 2, 1, 2);
    c->addWidget(LabCalcCoste, 1, 0);
    c->addWidget(EdCalcCoste, 1, 1);
    // Shares the grid cell of EdCalcCoste. ActualizaControles must therefore show one and hide the
    // other, or they would overlap.
    c->addWidget(EdCalcImporte, 1, 1);
    c->addWidget(Button_Fijado, 1, 2, Qt::AlignLeft);
    c->addWidget(Etiqueta(PanelCalculos, QStringLiteral("LabCalcUnidades"), QStringLiteral("x Unidades")), 2, 0);
    c->addWidget(EdCalcUnidades, 2, 1);
    c->addWidget(LabCalcCosteOImporteTotal, 3, 0);
    c->addWidget(EdCalcCosteOImporteTotal, 3, 1);
    c->setColumnStretch(3, 1);
    layout->addWidget(PanelCalculos);
    layout->addStretch(1);
    Botonera(this, layout, Button_Save, Button_Exit);
    // These stay read-only in edit and add mode too: they show the line number and derived
    // figures. EdCalcCoste and EdCalcReagrupa are left out because the lock can open them for
    // typing.
    for (QLineEdit* e : {EdLinea, EdCalcImporte, EdCalcUnidades, EdCalcCosteOImporteTotal})
        SoloLectura(e);

    // The figures the concept keeps: shown so on leaving the box.
    General::Control_SetRange(EdUnidades, 0, ReglasCon::kUnidadesMax, 2);
    General::Control_SetRange(EdCalcCoste, 0, ReglasCon::kCosteMax, 4);

    // Each step pairs a box with the check for leaving it. Form_OnCloseQuery closes through the
    // same FPasos, so a box with a rule of its own has to be registered here.
    FPasos.Agrega(EdCodigo, [this] { EdCodigo_OnExit(); });
    FPasos.Agrega(EdUnidades, [this] { EdUnidades_OnExit(); });
    FPasos.Agrega(EdCalcReagrupa, [this] { EdCalcReagrupa_OnExit(); });
    FPasos.Agrega(EdCalcCoste, [this] { EdCalcCoste_OnExit(); });
}

TDiarioPresupuestos_Edit_EditConcepto_Form::~TDiarioPresupuestos_Edit_EditConcepto_Form() = default;

// Shows the name for the regrouping code now in the box. Call it after each change of that text,
// as the panel does not follow the box by itself.
void TDiarioPresupuestos_Edit_EditConcepto_Form::muestraReagrupa()
{
    QString nombre;
    Global::Reagrupa_Nombre(EdCalcReagrupa->text(), nombre);
    PanCalcReagrupa->setText(nombre);
}

// Loads the dialog from the list. It reads FEditMode, FConceptos, FItem and the profit and
// calculation flags, so these must be set before the form is shown.
void TDiarioPresupuestos_Edit_EditConcepto_Form::Form_OnShow()
{
    TDiarioPresupuestos_Edit_EditConcepto_Parametros& p = FParametros;
    if (FEditMode == General::rem_Add) {
        // A new concept starts from the default values, with the line number given by the list and
        // a quantity of 1.
        p = {};
        p.Linea = FConceptos->GetUltimaLinea();
        p.Unidades = 1;
    } else if (const TDatos_Conceptos_Item* i = FConceptos->Items_Get(FItem)) {
        // Positional initialisation: the values must follow the declaration order of the
        // Parametros struct, where CalcFijado comes before CalcReagrupa and CalcCoste.
        p = {i->Linea, i->Codigo, i->Descripcion, i->Unidades, i->Fijado, i->CalcReagrupa, i->CalcCoste};
    }
    // The loaded code is the reference for EdCodigo_OnExit: leaving the box with the same code
    // must not replace a description the user has edited.
    FOldCodigo = p.Codigo;
    // The lock is worked on in FCalcFijado while the dialog is open and goes back to FParametros
    // only in Form_OnHide.
    FCalcFijado = p.CalcFijado;

    setWindowTitle(ReglasCon::Titulo(FEditMode));
    General::MyStyle_LoadButtons_ExitSave(Button_Exit, Button_Save, FEditMode != General::rem_Show);
    // Unit figure with or without profit. EdCalcImporte shows it as it is and the total shows it
    // times the quantity, while EdCalcCoste takes the plain cost, which is the figure that gets
    // saved.
    const double unitaria = ReglasCon::CifraUnitaria(p.CalcCoste, FIncluirBeneficio, FPtjBeneficio);
    General::ControlDeValor_Integer(EdLinea, p.Linea, -1, false);
    EdCodigo->setText(p.Codigo);
    EdDescripcion->setText(p.Descripcion);
    General::ControlDeValor_Double(EdUnidades, 2, p.Unidades, 0);
    EdCalcReagrupa->setText(p.CalcReagrupa);
    General::ControlDeValor_Double(EdCalcCoste, 4, p.CalcCoste, 0);
    General::ControlDeValor_Double(EdCalcImporte, -1, unitaria, 0);
    General::ControlDeValor_Double(EdCalcUnidades, 2, p.Unidades, 0);
    General::ControlDeValor_Double(EdCalcCosteOImporteTotal, 3, unitaria * p.Unidades, 0);
    muestraReagrupa();
    // Has to come before adjustSize, because it shows or hides the calculations panel and so
    // changes the height the form needs.
    ActualizaControles();
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);
    EnfocaPrimero({EdCodigo, EdDescripcion, Button_Exit});
}

// Applies the states worked out by Estados to the widgets. It runs on show, after the lock is
// toggled and after the unit cost is left, and it reads FCalcFijado rather than the button.
void TDiarioPresupuestos_Edit_EditConcepto_Form::ActualizaControles()
{
    const ReglasCon::TEstados e =
        ReglasCon::Estados(FEditMode, FMostrarCalculos, FIncluirBeneficio, FCalcFijado, FConceptos->CalcOk());
    PanelCalculos->setVisible(e.Calculos);
    EdCalcCoste->setVisible(e.VerCoste);
    EdCalcImporte->setVisible(!e.VerCoste);
    for (QWidget* w : {static_cast<QWidget*>(EdCodigo), static_cast<QWidget*>(EdDescripcion),
                       static_cast<QWidget*>(EdUnidades)})
        Escribe(w, e.Escribe);
    Escribe(EdCalcReagrupa, e.EscribeFijables);
    Escribe(EdCalcCoste, e.EscribeFijables);
    Button_Fijado->SetEnabled(e.BotonFijado);
    // The pressed look is set from the flag, so the button cannot drift from FCalcFijado.
    Button_Fijado->SetDown(e.FijadoPulsado);
    LabCalcCoste->setText(e.LabCalcCoste);
    LabCalcCosteOImporteTotal->setText(e.LabCalcTotal);
    Hint(EdCalcCosteOImporteTotal, e.HintTotal);
    ColorTexto(EdCalcReagrupa, conColor(e.ColorFijables));
    ColorTexto(EdCalcCoste, conColor(e.ColorFijables));
    // The casts give the list one element type; a QLabel pointer and QLineEdit pointers together
    // would not deduce one.
    for (QWidget* w : {static_cast<QWidget*>(PanCalcReagrupa), static_cast<QWidget*>(EdCalcImporte),
                       static_cast<QWidget*>(EdCalcUnidades), static_cast<QWidget*>(EdCalcCosteOImporteTotal)})
        ColorTexto(w, conColor(e.ColorCalculados));
}

// Resolves the typed concept code, offering the chooser through PasoSeleccion, and then brings in
// the master's data if the code has changed.
void TDiarioPresupuestos_Edit_EditConcepto_Form::EdCodigo_OnExit()
{
    QString codigo = General::Str_Trim(EdCodigo->text());
    PasoSeleccion(EdCodigo, BuscaGemela(&TData::ConceptoAUX, 4, codigo), [&] {
        // The chooser works on a copy, so codigo keeps the typed value when the user picks
        // nothing. After a choice, the captured codigo is updated too, and the code below works
        // with the chosen concept.
        QString elegido = codigo;
        if (!Global::Concepto_Selecciona(&elegido))
            return false;
        codigo = General::Str_Trim(elegido);
        EdCodigo->setText(codigo);
        return true;
    });
    // The search is repeated because the chooser may have changed the code since the first one,
    // and conCampo reads whatever row ConceptoAUX stands on. A blank, unchanged or unknown code
    // leaves the other boxes alone.
    if (!codigo.isEmpty() && codigo != FOldCodigo && BuscaGemela(&TData::ConceptoAUX, 4, codigo)) {
        EdDescripcion->setText(conCampo(&TData::ConceptoAUX, "NOMBRE"));
        // The description follows a new code in either case, but a locked concept keeps its typed
        // regrouping and cost.
        if (!FCalcFijado) {
            EdCalcReagrupa->setText(conCampo(&TData::ConceptoAUX, "REAGRUPAMI"));
            General::ControlDeValor_Double(
                EdCalcCoste, 4, Data->ConceptoAUX.FieldByName(QStringLiteral("COSTEUNIT"))->AsFloat(), 0);
            muestraReagrupa();
        }
    }
    // Remembered even if nothing was loaded, so the next exit compares with what the box held
    // last.
    FOldCodigo = codigo;
}

void TDiarioPresupuestos_Edit_EditConcepto_Form::EdUnidades_OnExit()
{
    General::ControlAbortSiNo_Double(EdUnidades, false, 0, ReglasCon::kUnidadesMax);
}

// The regrouping is optional: a blank code skips the search and the chooser, and the name panel is
// refreshed either way.
void TDiarioPresupuestos_Edit_EditConcepto_Form::EdCalcReagrupa_OnExit()
{
    const QString codigo = General::Str_Trim(EdCalcReagrupa->text());
    if (!codigo.isEmpty())
        PasoSeleccion(EdCalcReagrupa, BuscaGemela(&TData::ReagrupaAUX, 4, codigo), [&] {
            QString elegido = codigo;
            if (!Global::Reagrupa_Selecciona(&elegido))
                return false;
            EdCalcReagrupa->setText(General::Str_Trim(elegido));
            return true;
        });
    muestraReagrupa();
}

void TDiarioPresupuestos_Edit_EditConcepto_Form::EdCalcCoste_OnExit()
{
    // Accepts 0 to kCosteMax, the same limits given to Control_SetRange in the constructor; keep
    // the two in step.
    General::ControlAbortSiNo_Double(EdCalcCoste, false, 0, ReglasCon::kCosteMax);
    ActualizaControles();
}

// Toggles the lock. Locking leaves the present regrouping and cost in place as the starting point
// for typing; unlocking discards them for those of the concept's master record.
void TDiarioPresupuestos_Edit_EditConcepto_Form::Button_Fijado_OnClick()
{
    // Estados disables the button in show mode and when profit is included, so the lock cannot
    // change there.
    if (!Button_Fijado->isEnabled())
        return;
    FCalcFijado = !FCalcFijado;
    if (!FCalcFijado) {
        // Unlocked: the master's figures again.
        const QString codigo = General::Str_Trim(EdCodigo->text());
        // Without a master record for the code, the regrouping becomes blank and the cost 0
        // instead of keeping the typed values.
        const bool hay = BuscaGemela(&TData::ConceptoAUX, 4, codigo);
        EdCalcReagrupa->setText(hay ? conCampo(&TData::ConceptoAUX, "REAGRUPAMI") : QString());
        General::ControlDeValor_Double(
            EdCalcCoste, 4, hay ? Data->ConceptoAUX.FieldByName(QStringLiteral("COSTEUNIT"))->AsFloat() : 0.0, 0);
        muestraReagrupa();
    }
    // The lock decides the write state and colour of both boxes, so they are refreshed after
    // either toggle.
    ActualizaControles();
}

// Leaves the decision to the registered steps, telling them whether the mode allows editing.
bool TDiarioPresupuestos_Edit_EditConcepto_Form::Form_OnCloseQuery(int ModalResult)
{
    return FPasos.Cierra(ModalResult, FEditMode != General::rem_Show, {});
}

// Gathers the controls into FParametros, which Abrir reads once ShowModal returns. A cancelled or
// show-only dialog leaves FParametros as it was loaded.
void TDiarioPresupuestos_Edit_EditConcepto_Form::Form_OnHide()
{
    if (ModalResult() != mrOk || FEditMode == General::rem_Show)
        return;
    long long linea = 0;
    General::ControlAValor_Integer(EdLinea, linea, 0);
    FParametros.Linea = int(linea);
    FParametros.Codigo = EstructuraEditor::Codigo(EdCodigo);
    FParametros.Descripcion = EdDescripcion->text();
    General::ControlAValor_Double(EdUnidades, FParametros.Unidades, 2, 0);
    FParametros.CalcReagrupa = EstructuraEditor::Codigo(EdCalcReagrupa);
    // The unit cost is kept when its edit is hidden (calculations hidden, or
    // the unit amount shown in its place): the figure the edit holds.
    double coste = FParametros.CalcCoste;
    // Takes the figure from the box first, then passes it where EdUnidades passes 0, so a hidden
    // cost box does not turn the cost into 0.
    General::ControlValorMostrado(EdCalcCoste, coste);
    General::ControlAValor_Double(EdCalcCoste, FParametros.CalcCoste, 4, coste);
    FParametros.CalcFijado = FCalcFijado;
}

namespace DiarioPresupuestos_Edit_EditConcepto {

// Entry point of the dialog. A null list, or an Item that is not in it when not adding, returns
// false before any form is created.
bool Abrir(General::TRecordEditMode Mode, TDatos_Conceptos* Conceptos, int& Item, bool MostrarCalculos,
           double PtjBeneficio, bool IncluirBeneficio)
{
    if (!Conceptos || (Mode != General::rem_Add && !Conceptos->Items_Get(Item)))
        return false;
    return Dlg_Run([&] {
        auto form = Form_Create<TDiarioPresupuestos_Edit_EditConcepto_Form>(Dlg_Owner());
        // The fields are filled before ShowModal because Form_OnShow already depends on them.
        form->FEditMode = Mode;
        form->FConceptos = Conceptos;
        form->FItem = Item;
        form->FMostrarCalculos = MostrarCalculos;
        form->FPtjBeneficio = PtjBeneficio;
        form->FIncluirBeneficio = IncluirBeneficio;
        if (form->ShowModal() != mrOk || Mode == General::rem_Show)
            return false;
        const TDiarioPresupuestos_Edit_EditConcepto_Parametros& p = form->FParametros;
        if (Mode == General::rem_Add) {
            // Item receives the index given by the list, so the caller can find the new concept.
            Item = Conceptos->Items_Add(p.Linea, p.Codigo, p.Descripcion, p.Unidades, p.CalcReagrupa, p.CalcCoste,
                                        p.CalcFijado);
        } else {
            // The line number is not passed: it is read-only in the dialog, and an edit does not
            // move the concept.
            Conceptos->Items_Edit(Item, p.Codigo, p.Descripcion, p.Unidades, p.CalcReagrupa, p.CalcCoste,
                                  p.CalcFijado);
        }
        return true;
    });
}

} // namespace DiarioPresupuestos_Edit_EditConcepto

} // namespace talvex
