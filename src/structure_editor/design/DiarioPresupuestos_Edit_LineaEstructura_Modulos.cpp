/*
 * Shows a modal dialog for the layout of a structure's modules and applies the result to the
 * structure. On showing, the parameters are read from the structure into the fields, and the count
 * and three of the boxes decide which fields are visible. Visibility is part of the data: a
 * snapshot of the screen records it and the rules work from that snapshot. Pressing OK checks the
 * snapshot, tries the change on a copy and keeps the dialog open if it is refused. Once the form
 * has closed with OK, the parameters are read again and the change is made on the real structure,
 * which is restored if that fails.
 */
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_Modulos.h"

#include "controls/General_Controls.h"
#include "controls/dialogs/DlgBase.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "foundation/general/General_NumberText.h"
#include "platform/base/Exceptions.h"
#include "structure/Estructura.h"
#include "structure_editor/contents/EstructuraEditor_Formas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

namespace talvex {

namespace ReglasMod = DiarioPresupuestos_Edit_LineaEstructura_Modulos;
using EstructuraEditor::Etiqueta;
using EstructuraEditor::Hint;

namespace {
// The form's texts.
const QString kCaptionMod = QStringLiteral("Módulos");
const QString kParametros = QStringLiteral("Parámetros");
const QString kModulosCount = QStringLiteral("Modulos");
const QString kPrecerco = QStringLiteral("Precerco");
// Shared by the two boxes for the lower side, one for the precerco and one for the tapajuntas;
// their hints tell them apart.
const QString kAbajo = QStringLiteral("Abajo");
const QString kTapajuntas = QStringLiteral("Tapajuntas");
const QString kCajon = QStringLiteral("Cajon");
// The row captions from here to kSuelo also begin the accessible names of the fields.
const QString kAncho = QStringLiteral("Ancho");
const QString kAlto = QStringLiteral("Alto");
const QString kSuelo = QStringLiteral("Suelo");
const QString kDivisor = QStringLiteral("Divisor");
const QString kHintCount = QStringLiteral("Indique cuantos modulos hay");
const QString kHintCajon = QStringLiteral("Indique si hay un cajón encima de los modulos");
const QString kHintTapajuntas = QStringLiteral("Marque si hay un tapajuntas rodeando los modulos");
const QString kHintTapajuntasAbajo = QStringLiteral("Marque si el tapajuntas está también abajo");
const QString kHintPrecerco = QStringLiteral("Marque si hay un precerco rodeando los modulos");
const QString kHintPrecercoAbajo = QStringLiteral("Marque si el precerco está también abajo");
const QString kHintAncho = QStringLiteral("Indique el ancho del módulo");
const QString kHintAlto = QStringLiteral("Indique el alto del módulo");
const QString kHintSuelo = QStringLiteral("Indique la distancia del modulo al suelo");
const QString kHintDivisor = QStringLiteral("Marque si hay un divisor entre los dos modulos");

// The parent owns the box. The object name must be unique in the form so that the box can be found
// by it; the caption may be empty, as it is for the divisors.
TMyCheckBox* casillaMod(QWidget* parent, const QString& nombre, const QString& texto, const QString& hint)
{
    auto* c = new TMyCheckBox(parent);
    c->setObjectName(nombre);
    c->SetCaption(texto);
    Hint(c, hint);
    return c;
}
} // namespace

TDiarioPresupuestos_Edit_LineaEstructura_Modulos_Form::TDiarioPresupuestos_Edit_LineaEstructura_Modulos_Form(
    QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_Modulos_Form"));
    setWindowTitle(kCaptionMod);
    auto* layout = new QVBoxLayout(this);

    auto* parametros = new QGroupBox(kParametros, this);
    parametros->setObjectName(QStringLiteral("GroupParametros"));
    auto* gp = new QGridLayout(parametros);
    gp->addWidget(Etiqueta(parametros, QStringLiteral("LabCount"), kModulosCount), 0, 0);
    EdCount = EstructuraEditor::EditEntero(parametros, QStringLiteral("EdCount"), kHintCount, 2);
    gp->addWidget(EdCount, 0, 1);
    EdPrecercoHay = casillaMod(parametros, QStringLiteral("EdPrecercoHay"), kPrecerco, kHintPrecerco);
    EdPrecercoAbajo = casillaMod(parametros, QStringLiteral("EdPrecercoAbajo"), kAbajo, kHintPrecercoAbajo);
    EdTapajuntasHay = casillaMod(parametros, QStringLiteral("EdTapajuntasHay"), kTapajuntas, kHintTapajuntas);
    EdTapajuntasAbajo =
        casillaMod(parametros, QStringLiteral("EdTapajuntasAbajo"), kAbajo, kHintTapajuntasAbajo);
    EdCajonHay = casillaMod(parametros, QStringLiteral("EdCajonHay"), kCajon, kHintCajon);
    gp->addWidget(EdPrecercoHay, 0, 2);
    gp->addWidget(EdPrecercoAbajo, 0, 3);
    gp->addWidget(EdTapajuntasHay, 1, 2);
    gp->addWidget(EdTapajuntasAbajo, 1, 3);
    gp->addWidget(EdCajonHay, 2, 2);
    // Column 4 is empty and takes the spare width, which keeps the fields packed to the left.
    gp->setColumnStretch(4, 1);
    layout->addWidget(parametros);

    auto* modulos = new QGroupBox(QStringLiteral("Módulos"), this);
    modulos->setObjectName(QStringLiteral("GroupModulos"));
    auto* gm = new QGridLayout(modulos);
    gm->setHorizontalSpacing(4);
    gm->addWidget(Etiqueta(modulos, QStringLiteral("LabAncho"), kAncho), 1, 0);
    gm->addWidget(Etiqueta(modulos, QStringLiteral("LabAlto"), kAlto), 2, 0);
    FLabSuelo = Etiqueta(modulos, QStringLiteral("LabSuelo"), kSuelo);
    gm->addWidget(FLabSuelo, 3, 0);
    FLabDivisor = Etiqueta(modulos, QStringLiteral("LabDivisor"), kDivisor);
    gm->addWidget(FLabDivisor, 4, 0);
    // Every module's controls are created once, up to kModulos, and Refresca later shows those
    // that apply. Column 0 holds the row captions, so module k sits in grid column k + 1.
    for (int k = 0; k < kModulos; ++k) {
        // The fifth label has always been named this way.
        const QString nombre = k == 4 ? QStringLiteral("LAb4") : QStringLiteral("Lab%1").arg(k);
        Lab[size_t(k)] = Etiqueta(modulos, nombre, QString::number(k + 1));
        Lab[size_t(k)]->setAlignment(Qt::AlignCenter);
        // Object names count from 0 while the labels and accessible names count from 1: EdAncho1
        // is the width of the module labelled 2. Form_OnCloseQuery rebuilds these object names to
        // point at a field, so both places must change together. Creating the fields module by
        // module also makes Tab go down one module before moving to the next.
        EdAncho[size_t(k)] = EstructuraEditor::EditEntero(modulos, QStringLiteral("EdAncho%1").arg(k), kHintAncho, 5);
        EdAlto[size_t(k)] = EstructuraEditor::EditEntero(modulos, QStringLiteral("EdAlto%1").arg(k), kHintAlto, 5);
        EdSuelo[size_t(k)] = EstructuraEditor::EditEntero(modulos, QStringLiteral("EdSuelo%1").arg(k), kHintSuelo, 5);
        // Named by their row and module for what their checks say ("Ancho 2").
        EdAncho[size_t(k)]->setAccessibleName(kAncho + QLatin1Char(' ') + QString::number(k + 1));
        EdAlto[size_t(k)]->setAccessibleName(kAlto + QLatin1Char(' ') + QString::number(k + 1));
        EdSuelo[size_t(k)]->setAccessibleName(kSuelo + QLatin1Char(' ') + QString::number(k + 1));
        gm->addWidget(Lab[size_t(k)], 0, k + 1);
        gm->addWidget(EdAncho[size_t(k)], 1, k + 1);
        gm->addWidget(EdAlto[size_t(k)], 2, k + 1);
        gm->addWidget(EdSuelo[size_t(k)], 3, k + 1);
        // There is one divisor fewer than there are modules, since each lies between two
        // neighbours; the other loops repeat this test to stay inside the array.
        if (k + 1 < kModulos) {
            // Between column k and k + 1.
            EdDivisor[size_t(k)] = casillaMod(modulos, QStringLiteral("EdDivisor%1").arg(k), QString(), kHintDivisor);
            // Spanning two columns and centring puts the box on the boundary: divisor 0 covers
            // columns 1 and 2, the first two modules.
            gm->addWidget(EdDivisor[size_t(k)], 4, k + 1, 1, 2, Qt::AlignCenter);
        }
    }
    gm->setColumnStretch(kModulos + 1, 1);
    layout->addWidget(modulos);
    layout->addStretch(1);
    EstructuraEditor::Botonera(this, layout, Button_Save, Button_Exit);

    // Fires on Enter or when the field loses focus, not at each key, so the columns do not jump
    // while a number is half typed.
    connect(EdCount, &QLineEdit::editingFinished, this, [this] { Refresca(); });
    // Only the boxes that Visibilidad takes as input need to refresh the form; the others change
    // nothing but their own value.
    for (TMyCheckBox* c : {EdCajonHay, EdTapajuntasHay, EdPrecercoHay})
        c->SetOnClick([this] { Refresca(); });
}

TDiarioPresupuestos_Edit_LineaEstructura_Modulos_Form::~TDiarioPresupuestos_Edit_LineaEstructura_Modulos_Form() =
    default;

// Recomputes the visibility of the dependent controls from the count and the three boxes. It hides
// without clearing, so text and ticks come back if the control is shown again.
void TDiarioPresupuestos_Edit_LineaEstructura_Modulos_Form::Refresca()
{
    // Text that gives no number counts as 0 modules here; refusing it is left to the check on
    // closing.
    const int n = int(EstructuraEditor::LeeEntero(EdCount->text()).value_or(0));
    const ReglasMod::TVisibilidad v =
        ReglasMod::Visibilidad(n, EdPrecercoHay->Checked(), EdTapajuntasHay->Checked(), EdCajonHay->Checked());
    EdPrecercoAbajo->setVisible(v.PrecercoAbajo);
    EdTapajuntasHay->setVisible(v.TapajuntasHay);
    EdTapajuntasAbajo->setVisible(v.TapajuntasAbajo);
    EdCajonHay->setVisible(v.CajonHay);
    FLabDivisor->setVisible(v.LabDivisor);
    FLabSuelo->setVisible(v.LabSuelo);
    for (int k = 0; k < kModulos; ++k) {
        Lab[size_t(k)]->setVisible(v.Columna[size_t(k)]);
        EdAncho[size_t(k)]->setVisible(v.Columna[size_t(k)]);
        EdAlto[size_t(k)]->setVisible(v.Columna[size_t(k)]);
        EdSuelo[size_t(k)]->setVisible(v.Suelo[size_t(k)]);
        if (k + 1 < kModulos)
            EdDivisor[size_t(k)]->setVisible(v.Divisor[size_t(k)]);
    }
}

// Takes the snapshot that both the checks and the final reading use. It depends on the current
// visibility, so Refresca must have run since the last change to the count or the boxes.
ReglasMod::TPantalla TDiarioPresupuestos_Edit_LineaEstructura_Modulos_Form::Pantalla() const
{
    // A field keeps its text together with its visibility, leaving the rules to decide what a
    // hidden one means.
    auto campo = [](const QLineEdit* e) {
        return EstructuraEditor::TCampo{e->text(), General::Control_GetVisible(e)};
    };
    // A hidden box reads as unticked, even if it still carries a tick from before it was hidden.
    auto marca = [](const TMyCheckBox* c) { return General::Control_GetVisible(c) && c->Checked(); };
    ReglasMod::TPantalla p;
    p.Count = campo(EdCount);
    p.PrecercoHay = marca(EdPrecercoHay);
    p.PrecercoAbajo = marca(EdPrecercoAbajo);
    p.TapajuntasHay = marca(EdTapajuntasHay);
    p.TapajuntasAbajo = marca(EdTapajuntasAbajo);
    p.CajonHay = marca(EdCajonHay);
    for (int k = 0; k < kModulos; ++k) {
        p.Ancho[size_t(k)] = campo(EdAncho[size_t(k)]);
        p.Alto[size_t(k)] = campo(EdAlto[size_t(k)]);
        p.Suelo[size_t(k)] = campo(EdSuelo[size_t(k)]);
        if (k + 1 < kModulos)
            p.Divisor[size_t(k)] = marca(EdDivisor[size_t(k)]);
    }
    return p;
}

// FEstructura must be set before the form is shown, because it is dereferenced here without a
// test.
void TDiarioPresupuestos_Edit_LineaEstructura_Modulos_Form::Form_OnShow()
{
    setWindowTitle(kCaptionMod);
    General::MyStyle_SetButtons_ExitOk(Button_Exit, Button_Save, true, true, true);
    // Kept in the member, which is also where Abrir finds the result after closing.
    FParametros = ReglasMod::ParametrosDe(*FEstructura);
    const ReglasMod::TParametros& p = FParametros;
    General::ControlDeValor_String(EdCount, QString::number(p.Count));
    EdPrecercoHay->SetChecked(p.PrecercoHay);
    EdPrecercoAbajo->SetChecked(p.PrecercoAbajo);
    EdTapajuntasHay->SetChecked(p.TapajuntasHay);
    EdTapajuntasAbajo->SetChecked(p.TapajuntasAbajo);
    EdCajonHay->SetChecked(p.CajonHay);
    // All columns are filled, including those beyond the count, so raising the count shows fields
    // that already hold a value.
    for (int k = 0; k < kModulos; ++k) {
        General::ControlDeValor_String(EdAncho[size_t(k)], QString::number(p.Ancho[size_t(k)]));
        General::ControlDeValor_String(EdAlto[size_t(k)], QString::number(p.Alto[size_t(k)]));
        General::ControlDeValor_String(EdSuelo[size_t(k)], QString::number(p.Suelo[size_t(k)]));
        if (k + 1 < kModulos)
            EdDivisor[size_t(k)]->SetChecked(p.Divisor[size_t(k)]);
    }
    // Setting text from code does not emit editingFinished, so the visibility has to be brought up
    // to date by hand. It comes before the sizing so that adjustSize measures only the controls
    // that stay visible.
    Refresca();
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);
    // Falls back to the exit button when the count cannot take the focus.
    if (General::Control_GetFocusable(EdCount))
        General::Control_SetFocus(EdCount);
    else
        General::Control_SetFocus(Button_Exit);
}

// Returning false keeps the dialog open. Only OK is checked; any other way out closes at once,
// whatever the fields hold.
bool TDiarioPresupuestos_Edit_LineaEstructura_Modulos_Form::Form_OnCloseQuery(int ModalResult)
{
    if (ModalResult != mrOk)
        return true;
    // The snapshot depends on visibility, so this matches it to the count as typed now, even if
    // its editingFinished has not arrived yet.
    Refresca();
    const EstructuraEditor::TRechazo r = ReglasMod::Rechazo(Pantalla());
    if (!r.Control.isEmpty()) {
        EstructuraEditor::Enfoca(this, r.Control, r.Motivo);
        return false;
    }
    // The design must take the modules (a module narrower than its profiles
    // leaves no room): tried on a copy, a refusal is said on the first
    // measure changed, and the dialog stays open.
    const ReglasMod::TParametros p = ReglasMod::Lee(Pantalla());
    // The trial may stop halfway and leave this copy partly changed; it is dropped at the end of
    // the method, and the real structure is not touched.
    TEstructura prueba = *FEstructura;
    QString motivo;
    try {
        ReglasMod::TCambio cambio = ReglasMod::Cambio(p);
        // Runs before Aplica, while the structure still has its old layout. Abrir repeats these
        // same three steps, and they must stay equal or the trial would no longer foretell the
        // real result.
        ReglasMod::ConservaMedidas(cambio, prueba);
        ReglasMod::Aplica(prueba, cambio);
        return true;
    } catch (const EMessageAbort& e) {
        // This exception brings its own text. A plain EAbort leaves the reason empty, and a
        // general sentence is built further down; other exceptions leave the method.
        motivo = e.message();
    } catch (const EAbort&) {
    }
    const ReglasMod::TParametros antes = ReglasMod::ParametrosDe(*FEstructura);
    // If no measure differs from the structure, the refusal is put on the count.
    QString control = QStringLiteral("EdCount");
    long long medida = p.Count;
    // Goes backwards and lets the last match win, which leaves the first changed field in reading
    // order: lowest module first, then width, height and floor distance. If the width of module 2
    // and the height of module 1 changed, k = 1 picks EdAncho1 and k = 0 replaces it with EdAlto0.
    // The count indexes the arrays, so it must not exceed kModulos.
    for (int k = p.Count - 1; k >= 0; --k)
        for (const auto& [nombre, ahora, era] :
             {std::tuple{"EdSuelo", p.Suelo[size_t(k)], antes.Suelo[size_t(k)]},
              std::tuple{"EdAlto", p.Alto[size_t(k)], antes.Alto[size_t(k)]},
              std::tuple{"EdAncho", p.Ancho[size_t(k)], antes.Ancho[size_t(k)]}})
            if (ahora != era) {
                control = QLatin1String(nombre) + QString::number(k);
                medida = ahora;
            }
    if (motivo.isEmpty())
        motivo = QStringLiteral("La estructura no admite la medida ") + General::Int_ToStrGrouped(medida) +
                 QLatin1Char('.');
    EstructuraEditor::Enfoca(this, control, motivo);
    return false;
}

// Reads the accepted values while the controls still exist. After any other result FParametros
// keeps what Form_OnShow loaded.
void TDiarioPresupuestos_Edit_LineaEstructura_Modulos_Form::Form_OnHide()
{
    if (ModalResult() == mrOk)
        FParametros = ReglasMod::Lee(Pantalla());
}

namespace DiarioPresupuestos_Edit_LineaEstructura_Modulos {

// Returns true only when the change was applied. A null structure or leaving without OK gives
// false, and no change is applied.
bool Abrir(TEstructura* Estructura)
{
    if (!Estructura)
        return false;
    return Dlg_Run([&] {
        auto form = Form_Create<TDiarioPresupuestos_Edit_LineaEstructura_Modulos_Form>(Dlg_Owner());
        // Has to come before ShowModal, since showing the form already reads the structure.
        form->FEstructura = Estructura;
        if (form->ShowModal() != mrOk)
            return false;
        // A layout the model refuses leaves the design as it was.
        TEstructura antes = *Estructura;
        // The change is made in place, so the caller's pointer stays valid. Any exception, not
        // only a refusal by the model, puts the saved copy back before it travels on.
        try {
            TCambio cambio = Cambio(form->FParametros);
            ConservaMedidas(cambio, *Estructura);
            Aplica(*Estructura, cambio);
        } catch (...) {
            *Estructura = std::move(antes);
            // Rethrown so that the failure reaches Dlg_Run and is not mistaken for a normal exit.
            throw;
        }
        return true;
    });
}

} // namespace DiarioPresupuestos_Edit_LineaEstructura_Modulos

} // namespace talvex
