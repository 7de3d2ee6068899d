/*
 * Copies a quote, order or delivery note to a number chosen by the user. Abrir rereads the header,
 * checks the permission to add, and gives the form a proposal from DP::Copiar_Propuesta. The form
 * lets the user change the target number, the target version of a quote, and the lines to copy. On
 * OK, Form_OnCloseQuery tests the whole request with DP::Copiar_Comprueba, and Form_OnHide then
 * stores it in FParametros. Abrir passes that to DP::Copiar and reports if the copy got another
 * number.
 */
#include "journal/dialogs/DiarioPresupuestos_Copiar.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/General_Controls.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_Labels.h"
#include "controls/inputs/MyButton.h"
#include "documents/Documento_Numeracion.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/General_Typed.h"
#include "journal/Diario_Formas.h"
#include "journal/browser/DiarioPresupuestos_Reglas.h"
#include "journal/editor/DiarioPresupuestos_Edit_Reglas.h"
#include "platform/base/Guard.h"
#include "platform/db/ApolloTable.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Permisos.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace talvex {

using namespace Datos;
namespace DP = DiarioPresupuestos;

namespace {

// Builds the source and target edits alike. A read-only one takes no focus and gets the button
// colour as its background, so it does not look editable.
QLineEdit* edicionCopia(QWidget* parent, const char* nombre, int ancho, bool soloLectura)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nombre));
    e->setMinimumWidth(ancho);
    if (soloLectura) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, pal.color(QPalette::Button));
        e->setPalette(pal);
    }
    return e;
}

} // namespace

TDiarioPresupuestos_Copiar_Form::TDiarioPresupuestos_Copiar_Form(TDatosDiario Diario,
                                                                 const TDiarioPresupuestos_Copiar_Parametros& P,
                                                                 QWidget* parent)
    : TForm(parent), FDiario(Diario), FParametros(P)
{
    setObjectName(QStringLiteral("DiarioPresupuestos_Copiar_Form"));
    auto* layout = new QVBoxLayout(this);
    auto* rejilla = new QGridLayout;
    rejilla->setContentsMargins(24, 20, 24, 12);
    rejilla->setHorizontalSpacing(10);
    EdDeNumero = edicionCopia(this, "EdDeNumero", 110, true);
    EdDeVersion = edicionCopia(this, "EdDeVersion", 40, true);
    EdANumero = edicionCopia(this, "EdANumero", 110, false);
    EdANumero->setMaxLength(10);
    EdAVersion = edicionCopia(this, "EdAVersion", 40, false);
    // The same bounds, 0 to kCopiarVersionMaxima, are checked again in EdAVersion_OnExit; change
    // both together.
    General::Control_SetRange(EdAVersion, 0, DP::kCopiarVersionMaxima, 0);
    EdDeVersion->setFixedWidth(50);
    EdAVersion->setFixedWidth(50);
    auto* labVersionDe = Diario_Etiqueta(this, QStringLiteral("LabDeVersion"), QStringLiteral("Versión"));
    auto* labVersionA = Diario_Etiqueta(this, QStringLiteral("LabAVersion"), QStringLiteral("Versión"));
    rejilla->addWidget(Diario_Etiqueta(this, QStringLiteral("LabDeNumero"), QStringLiteral("Copiar de")), 0, 0);
    rejilla->addWidget(EdDeNumero, 0, 1);
    rejilla->addWidget(labVersionDe, 0, 2);
    rejilla->addWidget(EdDeVersion, 0, 3);
    rejilla->addWidget(Diario_Etiqueta(this, QStringLiteral("LabANumero"), QStringLiteral("Copiar a")), 1, 0);
    rejilla->addWidget(EdANumero, 1, 1);
    rejilla->addWidget(labVersionA, 1, 2);
    rejilla->addWidget(EdAVersion, 1, 3);
    Button_Select = new TMyButton(this);
    Button_Select->setObjectName(QStringLiteral("Button_Select"));
    Button_Select->SetCaption(QStringLiteral("Líneas a copiar..."));
    Button_Select->setMinimumSize(150, 28);
    rejilla->addWidget(Button_Select, 2, 1, 1, 3, Qt::AlignLeft);
    layout->addLayout(rejilla);
    // Only quotes show versions. The widgets are created for every kind and merely hidden, so the
    // other methods can read and write them without testing for null.
    const bool versiones = Diario == dd_Presupuestos;
    // The casts give the list a single element type; edits and labels mixed would not compile in a
    // range for.
    for (QWidget* w : {static_cast<QWidget*>(EdDeVersion), static_cast<QWidget*>(EdAVersion),
                       static_cast<QWidget*>(labVersionDe), static_cast<QWidget*>(labVersionA)})
        w->setVisible(versiones);
    const TDiarioBarra b = Diario_BarraBotones(this, layout, true);
    Button_Save = b.Save;
    Button_Exit = b.Exit;
    Button_Select->SetOnClick([this] { Button_Select_OnClick(); });
    // Connected for every kind; EdAVersion_OnExit itself returns early when the document is not a
    // quote.
    General::Control_SetExitCheck(EdANumero, [this] { EdANumero_OnExit(); });
    General::Control_SetExitCheck(EdAVersion, [this] { EdAVersion_OnExit(); });
}

// Fills the edits from the proposal held in FParametros. The version edits are filled even when
// hidden.
void TDiarioPresupuestos_Copiar_Form::Form_OnShow()
{
    setWindowTitle(QStringLiteral("Copiar ") + DiarioPresupuestos_Edit_Reglas::Palabra(FDiario));
    Diario_Hint(Button_Save, QStringLiteral("Pulse para hacer la copia (<Intro>)"));
    Diario_Hint(Button_Exit, QStringLiteral("Pulse para salir sin copiar (<Esc>)"));
    Diario_Hint(Button_Select, QStringLiteral("Pulse para elegir las líneas que se copian"));
    EdDeNumero->setText(FParametros.DeNumero);
    General::ControlDeValor_String(EdDeVersion, QString::number(FParametros.DeVersion));
    EdANumero->setText(FParametros.ANumero);
    General::ControlDeValor_String(EdAVersion, QString::number(FParametros.AVersion));
    // The source edits take no focus: it lands on the exit button.
    Button_Exit->setFocus();
}

void TDiarioPresupuestos_Copiar_Form::EdANumero_OnExit()
{
    // Blank is tested first so that it gets its own message instead of the one for a malformed
    // number.
    General::Control_RefuseIf(EdANumero, General::Str_IsBlank(EdANumero->text()),
                              General::Motivo_Vacio(General::Control_Label(EdANumero)));
    const std::optional<QString> numero = Documento::NumeroNormaliza(EdANumero->text());
    // This refusal has to leave the method when there is no number, because the next line
    // dereferences numero.
    General::Control_RefuseIf(EdANumero, !numero, Documento::NumeroTextoRechazo());
    // Writes the normalised form back, so the user sees the number that will be used, and
    // Form_OnCloseQuery and Form_OnHide read it from the edit.
    EdANumero->setText(*numero);
}

void TDiarioPresupuestos_Copiar_Form::EdAVersion_OnExit()
{
    // A hidden edit must not block the dialog, so its content is ignored for orders and delivery
    // notes.
    if (FDiario != dd_Presupuestos)
        return;
    General::ControlAbortSiNo_Integer(EdAVersion, true, 0, DP::kCopiarVersionMaxima);
}

void TDiarioPresupuestos_Copiar_Form::Button_Select_OnClick()
{
    // Works directly on FParametros, unlike the number and version, which stay in their edits
    // until OK. Cancelling the form still discards the choice, since Abrir then never reads
    // FParametros back.
    General::Dialog_SelectOptions(QStringLiteral("Selecione las lineas a copiar"), FParametros.DeLineas_Text,
                                  FParametros.DeLineas_Sel);
}

bool TDiarioPresupuestos_Copiar_Form::Form_OnCloseQuery(int modalResult)
{
    if (modalResult != mrOk)
        return true;
    return Guard::run([this] {
        // The exit checks run first: the first of them normalises the number that is read just
        // below.
        EdANumero_OnExit();
        EdAVersion_OnExit();
        // The request is tested on a copy, so a refused attempt leaves the number and version in
        // FParametros as they were. The copy already carries the lines chosen with the button.
        TDiarioPresupuestos_Copiar_Parametros p = FParametros;
        p.ANumero = EdANumero->text();
        long long version = 0;
        General::ControlAValor_Integer(EdAVersion, version, 0);
        // The version counts for quotes only: an edit holding 3 gives 3 for a quote and 0 for an
        // order. Form_OnHide repeats this rule, and the two must agree or the copy made would not
        // be the one checked.
        p.AVersion = FDiario == dd_Presupuestos ? int(version) : 0;
        const DP::TCopiarRechazo r = DP::Copiar_Comprueba(FDiario, p);
        // No line chosen is said on the button that chooses them.
        QWidget* donde = r == DP::TCopiarRechazo::SinLineas && General::Control_GetFocusable(Button_Select)
                             ? static_cast<QWidget*>(Button_Select)
                             : static_cast<QWidget*>(EdANumero);
        General::Control_RefuseIf(donde, r != DP::TCopiarRechazo::Ninguno, DP::Copiar_TextoRechazo(r));
    });
}

// Runs after the checks have passed, so the number is already normalised. A cancelled form leaves
// its number and version parameters untouched.
void TDiarioPresupuestos_Copiar_Form::Form_OnHide()
{
    if (ModalResult() != mrOk)
        return;
    FParametros.ANumero = EdANumero->text();
    long long version = 0;
    General::ControlAValor_Integer(EdAVersion, version, 0);
    FParametros.AVersion = FDiario == dd_Presupuestos ? int(version) : 0;
}

namespace DiarioPresupuestos_Copiar {

// Returns true once the copy is made, even under another number. It returns false when the kind or
// table does not qualify or the form is cancelled.
bool Abrir(TDatosDiario Diario)
{
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(Diario);
    if (Diario < dd_Presupuestos || Diario > dd_Albaranes || !cab || !cab->Active() ||
        cab->State() != db::dsBrowse)
        return false;
    return Dlg_Run([&] {
        GeneralTable::Tabla_AbortSiNoEnRegistroValido(cab);
        // The document as the file holds it now.
        Global::Diario_Relee(cab);
        // Copying needs the permission to add, not the one to modify, because the source document
        // is only read from.
        Global::CompruebaPermiso(DiarioPresupuestos_Reglas::Constantes(Diario)->PermisoAnyadir, false);
        TDiarioPresupuestos_Copiar_Parametros p = DP::Copiar_Propuesta(Diario);
        {
            auto form = Form_Create<TDiarioPresupuestos_Copiar_Form>(Diario, p, Dlg_Owner());
            Diario_Coloca(form.get());
            if (form->ShowModal() != mrOk)
                return false;
            // Replaces the proposal with the user's choices before the form goes out of scope.
            p = form->FParametros;
        }
        TDiarioPresupuestos_Copiar_Hecha hecha;
        {
            // The block ends the wait cursor before the message below waits for the user.
            const GeneralApollo::TCursorEspera cursor;
            hecha = DP::Copiar(Diario, p);
        }
        // The message gets both p and hecha, so it can set the number asked for against the one
        // given.
        if (hecha.Renumerada)
            General::Msg_Info(DP::Copiar_TextoRenumerada(Diario, p, hecha));
        return true;
    });
}

} // namespace DiarioPresupuestos_Copiar

} // namespace talvex
