#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "foundation/General_Text.h"
#include "platform/base/Guard.h"
#include "store/Global_Lookups.h"
#include "structure/Estructura.h"
#include "structure_editor/design/EstructuraCtrl_Editores.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Reglas.h"
#include "structure_editor/contents/EstructuraEditor_Contenidos.h"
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
    const QString codigo = General::Str_Trim(EdCodigo->text());
    EstructuraEditor::PasoSeleccion(EdCodigo, Global::Cajones_Existe(codigo), [&] {
        QString elegido = codigo;
        if (!Global::Cajones_Selecciona(&elegido))
            return false;
        EdCodigo->setText(General::Str_Trim(elegido));
        return true;
    });
    muestraNombre();
}

void TDiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj_Form::Form_OnShow()
{
    const bool edita = FEditMode == General::rem_Edit;
    FOld_Codigo = ReglasCaj::CodigoDe(*FEstructura, FE);
    FParametros.Codigo = FOld_Codigo;
    FParametros.Cuales = edita ? ReglasCaj::CualesInicial(*FEstructura, FE, FOld_Codigo) : 0;
    setWindowTitle(EstructuraEditor::Titulo(FEditMode, QStringLiteral("cajón")));
    General::MyStyle_SetButtons_ExitOk(Button_Exit, Button_Save, true, true, edita);
    EdCodigo->setText(FParametros.Codigo);
    FCuales->Muestra(EstructuraEditor::TCuales(FParametros.Cuales), edita);
    muestraNombre();
    EstructuraEditor::SetEscribible(EdCodigo, edita);
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);
    EstructuraEditor::EnfocaPrimero({EdCodigo, Button_Exit});
}

bool TDiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj_Form::Form_OnCloseQuery(int ModalResult)
{
    if (ModalResult != mrOk)
        return true;
    if (FEditMode != General::rem_Edit)
        return false;
    return Guard::run([this] {
        FPasos.Todos();
        if (!FCuales->Button_CualesEste->Down() && !FCuales->Button_CualesIdenticos->Down() &&
            !FCuales->Button_CualesTodos->Down())
            EstructuraEditor::Rechaza(EdCodigo);
    });
}

void TDiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj_Form::Form_OnHide()
{
    if (ModalResult() != mrOk)
        return;
    FParametros.Codigo = General::Str_Trim(EdCodigo->text());
    FParametros.Cuales = FCuales->Lee();
}

namespace DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj {

bool Abrir(General::TRecordEditMode EditMode, TEstructura* Estructura, int E)
{
    if (!Admite(EditMode, Estructura, E))
        return false;
    return Dlg_Run([&] {
        auto form = Form_Create<TDiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj_Form>(Dlg_Owner());
        form->FEditMode = EditMode;
        form->FEstructura = Estructura;
        form->FE = E;
        if (form->ShowModal() != mrOk)
            return false;
        // All or nothing, as in the profile editors: "Todos" writes many boxes.
        DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer::TodoONada(
            *Estructura, [&] { Aplica(*Estructura, E, form->FOld_Codigo, form->FParametros); });
        return true;
    });
}

void Instala()
{
    EstructuraCtrl::TEditoresContenido t = EstructuraCtrl::EditoresContenido();
    t.Cajones = &Abrir;
    EstructuraCtrl::SetEditoresContenido(std::move(t));
}

} // namespace DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj

} // namespace talvex
