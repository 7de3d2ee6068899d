#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj.h"

#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "foundation/general/General_Text.h"
#include "store/Global_Lookups.h"
#include "structure/Estructura.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Reglas.h"
#include "structure_editor/contents/EstructuraEditor_Contenidos.h"
#include "structure_editor/contents/EstructuraEditor_Abrir.h"
#include "structure_editor/contents/EstructuraEditor_Formas.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace talvex {

namespace ReglasCaj = DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj;
using EstructuraEditor::Etiqueta;

namespace {
const QString kCaptionCaj = QStringLiteral("Editar contenido de cajón");
const QString kHintCodigoCaj = QStringLiteral("Debe escribir el código del elemento");
} // namespace

TDiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj_Form::TDiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj_Form(
    QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj_Form"));
    setWindowTitle(kCaptionCaj);
    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    LabCodigo = Etiqueta(this, QStringLiteral("LabCodigo"), QStringLiteral("Código"));
    EdCodigo = EstructuraEditor::EditCodigo(this, QStringLiteral("EdCodigo"), kHintCodigoCaj, 13);
    PanCodigo = EstructuraEditor::PanelNombre(this, QStringLiteral("PanCodigo"));
    g->addWidget(LabCodigo, 0, 0);
    g->addWidget(EdCodigo, 0, 1);
    g->addWidget(PanCodigo, 0, 2);
    g->setColumnStretch(2, 1);
    layout->addLayout(g);
    layout->addSpacing(6);
    // Built between the code row and the stretch because it adds its buttons to the layout it is
    // given, and the order of these calls is the order on screen.
    FCuales = std::make_unique<EstructuraEditor::TBotonesCuales>(this, layout, QStringLiteral("CAJONES"));
    layout->addStretch(1);
    EstructuraEditor::Botonera(this, layout, Button_Save, Button_Exit);
    FPasos.Agrega(EdCodigo, [this] { EdCodigo_OnExit(); });
}

TDiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj_Form::~TDiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj_Form() =
    default;

void TDiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj_Form::muestraNombre()
{
    QString nombre;
    Global::Cajones_Nombre(EdCodigo->text(), nombre);
    PanCodigo->setText(nombre);
}

void TDiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj_Form::EdCodigo_OnExit()
{
    // Checks against the box master; the name is read again afterwards so that it fits the code
    // left in the edit.
    EstructuraEditor::PasoMaestro(EdCodigo, &Global::Cajones_Existe, &Global::Cajones_Selecciona);
    muestraNombre();
}

void TDiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj_Form::Form_OnShow()
{
    // Only edit mode can write here. Admite refuses add mode, so the other case is show.
    const bool edita = FEditMode == General::rem_Edit;
    // Kept apart from FParametros.Codigo, which Form_OnHide overwrites. Without this copy, the
    // elements that held the same box could no longer be told from the rest once a new code is
    // typed.
    FOld_Codigo = ReglasCaj::CodigoDe(*FEstructura, FE);
    FParametros.Codigo = FOld_Codigo;
    // The proposed scope depends on the other boxes: if two of three others hold this code it
    // starts at 1, the identical ones. Show mode has nothing to apply and uses 0.
    FParametros.Cuales = edita ? ReglasCaj::CualesInicial(*FEstructura, FE, FOld_Codigo) : 0;
    setWindowTitle(EstructuraEditor::Titulo(FEditMode, QStringLiteral("cajón")));
    General::MyStyle_SetButtons_ExitOk(Button_Exit, Button_Save, true, true, edita);
    EdCodigo->setText(FParametros.Codigo);
    FCuales->Muestra(EstructuraEditor::TCuales(FParametros.Cuales), edita);
    // Reads the text of EdCodigo, so it must come after that edit is filled.
    muestraNombre();
    EstructuraEditor::SetEscribible(EdCodigo, edita);
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);
    EstructuraEditor::EnfocaPrimero({EdCodigo, Button_Exit});
}

bool TDiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj_Form::Form_OnCloseQuery(int ModalResult)
{
    return FPasos.Cierra(ModalResult, FEditMode == General::rem_Edit, [this] {
        // Saving needs one of the three scope buttons down, since the scope decides which elements
        // are overwritten. The refusal goes to the code edit, which is the form's only text field.
        if (!FCuales->Button_CualesEste->Down() && !FCuales->Button_CualesIdenticos->Down() &&
            !FCuales->Button_CualesTodos->Down())
            EstructuraEditor::Rechaza(EdCodigo, QStringLiteral("Elija a qué cajones se aplica: solo este, los idénticos "
                                                               "o todos."));
    });
}

void TDiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj_Form::Form_OnHide()
{
    // Leaving without saving keeps the values loaded by Form_OnShow.
    if (ModalResult() != mrOk)
        return;
    FParametros.Codigo = EstructuraEditor::Codigo(EdCodigo);
    FParametros.Cuales = FCuales->Lee();
}

namespace DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj {

bool Abrir(General::TRecordEditMode EditMode, TEstructura* Estructura, int E)
{
    using Forma = TDiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj_Form;
    // All or nothing, as in the profile editors: "Todos" writes many boxes.
    const auto aplica = [&](const Forma& f) {
        // The inner call to Aplica finds the version for boxes by its enclosing namespace; only
        // the wrapper is borrowed from the profile rules.
        DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer::TodoONada(
            *Estructura, [&] { Aplica(*Estructura, E, f.FOld_Codigo, f.FParametros); });
    };
    // The position is E alone, as a box record is looked up by its element, without zone or side
    // numbers as accessories have.
    return EstructuraEditor::AbreEditor<Forma>(Admite(EditMode, Estructura, E), EditMode, Estructura, {E}, aplica);
}

} // namespace DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj

} // namespace talvex
