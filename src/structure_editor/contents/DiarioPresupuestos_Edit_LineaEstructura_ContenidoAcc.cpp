/*
 * Puts one accessory of a structure into a form and takes the edited values back out. Abrir asks
 * Admite first, then gives AbreEditor the structure, the E, Z, S, N position and a callback that
 * writes the result. Form_OnShow loads FParametros from the structure and fills the edits from it.
 * While the form is open, the steps in FPasos check single fields, and Form_OnCloseQuery checks
 * the rules between fields. Form_OnHide turns the accepted text back into FParametros, which the
 * callback passes to Aplica; the form's own methods only read the structure.
 */
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc.h"

#include "controls/General_Controls.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "store/Global_Lookups.h"
#include "structure/Estructura.h"
#include "structure_editor/contents/EstructuraEditor_Abrir.h"
#include "structure_editor/contents/EstructuraEditor_Contenidos.h"
#include "structure_editor/contents/EstructuraEditor_Formas.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace talvex {

namespace ReglasAcc = DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc;
using EstructuraEditor::Etiqueta;
using EstructuraEditor::Hint;

namespace {
const QString kCaptionAcc = QStringLiteral("Editar contenido de accesorio");
const QString kHintCodigoAcc = QStringLiteral("Debe escribir el código del elemento");
const QString kHintCantidad = QStringLiteral("Puede indicar que cantidad de elementos hay que incluir");
const QString kHintFactor = QStringLiteral("Puede indicar la cantidad de elementos a incluir como un factor,");
const QString kHintMedida =
    QStringLiteral("Puede incluir este accesorio, solo cuando el perfil en el que va colocado tenga esta medida");
const QString kHintUnidadesMinimas = QStringLiteral("Puede indicar cuando hay un factor, cual es el mínimo de unidades");
const QString kHintMicroventilacion = QStringLiteral("Marque si se usa para aportar microventilación");
} // namespace

TDiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc_Form::TDiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc_Form(
    QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc_Form"));
    setWindowTitle(kCaptionAcc);
    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    LabCodigo = Etiqueta(this, QStringLiteral("LabCodigo"), QStringLiteral("Código"));
    EdCodigo = EstructuraEditor::EditCodigo(this, QStringLiteral("EdCodigo"), kHintCodigoAcc, 13);
    PanCodigo = EstructuraEditor::PanelNombre(this, QStringLiteral("PanCodigo"));
    g->addWidget(LabCodigo, 0, 0);
    g->addWidget(EdCodigo, 0, 1, 1, 2);
    g->addWidget(PanCodigo, 0, 3, 1, 4);

    // The names given to these edits are the strings Comprueba returns, and Form_OnCloseQuery
    // looks the refused edit up by that name with findChild. Renaming one means changing the rules
    // too.
    EdCantidad = EstructuraEditor::EditEntero(this, QStringLiteral("EdCantidad"), kHintCantidad, 4);
    EdFactor = EstructuraEditor::EditEntero(this, QStringLiteral("EdFactor"), kHintFactor, 9);
    EdUnidadesMinimas = EstructuraEditor::EditEntero(this, QStringLiteral("EdUnidadesMinimas"), kHintUnidadesMinimas, 4);
    EdMedidaDe = EstructuraEditor::EditEntero(this, QStringLiteral("EdMedidaDe"), kHintMedida, 4);
    EdMedidaA = EstructuraEditor::EditEntero(this, QStringLiteral("EdMedidaA"), kHintMedida, 4);
    EdMicroventilacion = new TMyCheckBox(this);
    EdMicroventilacion->setObjectName(QStringLiteral("EdMicroventilacion"));
    EdMicroventilacion->SetCaption(QStringLiteral("Microventil."));
    Hint(EdMicroventilacion, kHintMicroventilacion);

    g->addWidget(Etiqueta(this, QStringLiteral("LabCantidad"), QStringLiteral("Cantidad")), 1, 0);
    g->addWidget(EdCantidad, 1, 1);
    g->addWidget(Etiqueta(this, QStringLiteral("LabFactor"), QStringLiteral("Factor")), 1, 2);
    g->addWidget(EdFactor, 1, 3);
    g->addWidget(Etiqueta(this, QStringLiteral("LabUnidadesMinimas"), QStringLiteral("Uds.min.")), 1, 4);
    g->addWidget(EdUnidadesMinimas, 1, 5);
    g->addWidget(Etiqueta(this, QStringLiteral("LabMedidaDe"), QStringLiteral("Medida de")), 2, 0);
    g->addWidget(EdMedidaDe, 2, 1);
    g->addWidget(Etiqueta(this, QStringLiteral("LabMedidaA"), QStringLiteral("Medida a")), 2, 2);
    g->addWidget(EdMedidaA, 2, 3);
    g->addWidget(EdMicroventilacion, 2, 4, 1, 2);
    // Column 6 takes the spare width. PanCodigo starts at column 3 and spans four, so it ends in
    // column 6 and the accessory name grows with the form while the number edits keep their size.
    g->setColumnStretch(6, 1);
    layout->addLayout(g);
    layout->addStretch(1);
    EstructuraEditor::Botonera(this, layout, Button_Save, Button_Exit);

    // Registers the check of one whole-number edit on its own. The pointer is captured by value
    // because the step runs long after the constructor has returned. The true marks the field as
    // visible, since none of these edits is ever hidden here.
    auto entero = [this](QLineEdit* e) {
        FPasos.Agrega(e, [e] {
            if (const QString m = ReglasAcc::MotivoEntero({e->text(), true}); !m.isEmpty())
                EstructuraEditor::Rechaza(e, m);
        });
    };
    FPasos.Agrega(EdCodigo, [this] { EdCodigo_OnExit(); });
    entero(EdCantidad);
    // The factor is a decimal number with its own upper limit, so it cannot share the whole-number
    // step. Whether it may be combined with a quantity is left to Form_OnCloseQuery, because while
    // the user moves between the two edits both may be filled for a moment.
    FPasos.Agrega(EdFactor, [this] {
        if (const QString m = ReglasAcc::MotivoFactor({EdFactor->text(), true}); !m.isEmpty())
            EstructuraEditor::Rechaza(EdFactor, m);
    });
    entero(EdUnidadesMinimas);
    entero(EdMedidaDe);
    entero(EdMedidaA);
}

TDiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc_Form::~TDiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc_Form() =
    default;

void TDiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc_Form::muestraNombre()
{
    // Starts empty, so a lookup that writes nothing blanks the panel instead of leaving the name
    // of the previous code.
    QString nombre;
    Global::Accesori_Nombre(EdCodigo->text(), nombre);
    PanCodigo->setText(nombre);
}

void TDiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc_Form::EdCodigo_OnExit()
{
    // The step gets both the existence test and the selection function of the accessory master.
    // The name is refreshed afterwards so that it belongs to the code the edit holds once the step
    // is done.
    EstructuraEditor::PasoMaestro(EdCodigo, &Global::Accesori_Existe, &Global::Accesori_Selecciona);
    muestraNombre();
}

// Collects the raw text without converting it. Both the check on closing and the reading in
// Form_OnHide go through here, so a new field has to be added in this one place to be seen by
// both. The code is left out because Lee takes it separately.
ReglasAcc::TPantalla TDiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc_Form::Pantalla() const
{
    auto campo = [](const QLineEdit* e) { return EstructuraEditor::TCampo{e->text(), true}; };
    ReglasAcc::TPantalla p;
    p.Cantidad = campo(EdCantidad);
    p.Factor = campo(EdFactor);
    p.UnidadesMinimas = campo(EdUnidadesMinimas);
    p.MedidaDe = campo(EdMedidaDe);
    p.MedidaA = campo(EdMedidaA);
    p.Microventilacion = EdMicroventilacion->Checked();
    return p;
}

void TDiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc_Form::Form_OnShow()
{
    // Edit and add both allow writing; only show mode locks the form.
    const bool escribe = FEditMode != General::rem_Show;
    setWindowTitle(EstructuraEditor::Titulo(FEditMode, QStringLiteral("accesorio")));
    General::MyStyle_SetButtons_ExitOk(Button_Exit, Button_Save, true, true, escribe);
    // FEstructura must be set before the form is shown, as it is dereferenced here. In add mode
    // the result is the defaults, so the form opens with quantity 1 and factor 0, a pair that
    // already meets the rule of exactly one of them.
    FParametros = ReglasAcc::ParametrosDe(*FEstructura, FEditMode, FE, FZ, FS, FN);
    const ReglasAcc::TParametros& p = FParametros;
    EdCodigo->setText(p.Codigo);
    General::ControlDeValor_String(EdCantidad, QString::number(p.Cantidad));
    General::ControlDeValor_String(EdFactor, ReglasAcc::FactorTexto(p.Factor));
    General::ControlDeValor_String(EdUnidadesMinimas, QString::number(p.UnidadesMinimas));
    General::ControlDeValor_String(EdMedidaDe, QString::number(p.MedidaDe));
    General::ControlDeValor_String(EdMedidaA, QString::number(p.MedidaA));
    EdMicroventilacion->SetChecked(p.Microventilacion);
    // Has to follow the setText of EdCodigo, because the name is looked up from the text of the
    // edit and not from FParametros.
    muestraNombre();
    for (QWidget* w : std::initializer_list<QWidget*>{EdCodigo, EdCantidad, EdFactor, EdUnidadesMinimas, EdMedidaDe,
                                                     EdMedidaA, EdMicroventilacion})
        EstructuraEditor::SetEscribible(w, escribe);
    // The size is adjusted once the contents are in place and before the form is scaled and
    // positioned.
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);
    EstructuraEditor::EnfocaPrimero({EdCodigo, EdCantidad, Button_Exit});
}

bool TDiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc_Form::Form_OnCloseQuery(int ModalResult)
{
    // The flag is false in show mode, where there is nothing to save. The lambda holds the checks
    // on the form as a whole.
    return FPasos.Cierra(ModalResult, FEditMode != General::rem_Show, [this] {
        // One snapshot serves both the check and its message, so the reason given is about the
        // text that was refused. With quantity 1 and factor 0.5, Comprueba returns EdCantidad and
        // Motivo then explains that only one of the two may be given.
        const ReglasAcc::TPantalla p = Pantalla();
        const QString refusado = ReglasAcc::Comprueba(p);
        if (!refusado.isEmpty())
            EstructuraEditor::Rechaza(findChild<QWidget*>(refusado), ReglasAcc::Motivo(p, refusado));
    });
}

void TDiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc_Form::Form_OnHide()
{
    // With any other result FParametros keeps what Form_OnShow loaded.
    if (ModalResult() == mrOk)
        FParametros = ReglasAcc::Lee(EstructuraEditor::Codigo(EdCodigo), Pantalla());
}

namespace DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc {

bool Abrir(General::TRecordEditMode EditMode, TEstructura* Estructura, int E, int Z, int S, int N)
{
    using Forma = TDiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc_Form;
    // Runs with the finished form and reads only its FParametros. Estructura is dereferenced
    // inside the callback and not before, so a null pointer can still reach Admite below and be
    // refused there.
    const auto aplica = [&](const Forma& f) { Aplica(*Estructura, EditMode, E, Z, S, N, f.FParametros); };
    return EstructuraEditor::AbreEditor<Forma>(Admite(EditMode, Estructura, E, Z, S, N), EditMode, Estructura,
                                               {E, Z, S, N}, aplica);
}

} // namespace DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc

} // namespace talvex
