/*
 * Lets the user change the paid amount of the current invoice in a small modal form that
 * recalculates the pending amount whenever the edit is left. Abrir checks the table and the
 * permissions, takes the record, runs the form and hands the accepted figure to Guarda, which
 * edits and posts it. The form reads the record when shown and does not write to it: FParametros
 * carries the total and the paid amount in, and the new paid amount out once the form hides with
 * mrOk. MotivoPagado judges the text in the close query, before Form_OnHide converts it.
 */
#include "journal/dialogs/DiarioPresupuestos_Pagar.h"

#include "controls/runtime/General_Labels.h"
#include "controls/dialogs/DlgBase.h"
#include "controls/General_Controls.h"
#include "controls/inputs/MyButton.h"
#include "controls/runtime/General_Focus.h"
#include "foundation/general/General_Numbers.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "documents/Documento_Categorias.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/General_Typed.h"
#include "journal/Diario_Formas.h"
#include "journal/editor/DiarioPresupuestos_Edit_Reglas.h"
#include "journal/browser/DiarioPresupuestos_Reglas.h"
#include "platform/base/Guard.h"
#include "platform/db/Field.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Permisos.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace talvex {

using namespace Datos;

namespace {

// NaN equals no number, not even itself, so no amount compared with it can match, 0 included.
constexpr double kNunca = std::numeric_limits<double>::quiet_NaN();

double importe(db::TDataSet* t, const char* campo)
{
    return GeneralTable::TablaCampo_GetAsFloat(t, QLatin1String(campo) + QLatin1Char('?'), 0);
}

} // namespace

// Only builds the controls; the figures and the final title wait for Form_OnShow, when the table
// is looked up.
TDiarioPresupuestos_Pagar_Form::TDiarioPresupuestos_Pagar_Form(TDatosDiario Diario, QWidget* parent)
    : TForm(parent), FDiario(Diario)
{
    setObjectName(QStringLiteral("DiarioPresupuestos_Pagar_Form"));
    setWindowTitle(QStringLiteral("Deuda actual en factura"));
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    campos->setContentsMargins(24, 20, 24, 12);
    EdImporte = new QLineEdit(this);
    EdImporte->setObjectName(QStringLiteral("EdImporte"));
    EdImporte->setReadOnly(true);
    EdImporte->setFocusPolicy(Qt::NoFocus);
    EdImporte->setAlignment(Qt::AlignRight);
    QFont cursiva = EdImporte->font();
    cursiva.setItalic(true);
    EdImporte->setFont(cursiva);
    QPalette pal = EdImporte->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    pal.setColor(QPalette::Text, QColor(0, 0, 255));
    EdImporte->setPalette(pal);
    EdPagado = new QLineEdit(this);
    EdPagado->setObjectName(QStringLiteral("EdPagado"));
    EdPagado->setAlignment(Qt::AlignRight);
    // No length of its own: a number longer than the range is kept as typed
    // and refused at the save, never cut into another number.
    General::Control_SetRange(EdPagado, 0, DiarioPresupuestos_Pagar::kPagadoMaximo, 3);
    PanPendiente = Diario_Etiqueta(this, QStringLiteral("PanPendiente"), QString());
    PanPendiente->setFrameShape(QFrame::Panel);
    PanPendiente->setFrameShadow(QFrame::Sunken);
    PanPendiente->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QWidget* w : {static_cast<QWidget*>(EdImporte), static_cast<QWidget*>(EdPagado),
                       static_cast<QWidget*>(PanPendiente)})
        w->setMinimumWidth(200);
    campos->addRow(Diario_Etiqueta(this, QStringLiteral("LabImporte"), QStringLiteral("Importe")), EdImporte);
    campos->addRow(Diario_Etiqueta(this, QStringLiteral("LabPagado"), QStringLiteral("Pagado")), EdPagado);
    campos->addRow(Diario_Etiqueta(this, QStringLiteral("LabPendiente"), QStringLiteral("Pendiente")), PanPendiente);
    layout->addLayout(campos);
    const TDiarioBarra b = Diario_BarraBotones(this, layout, false);
    Button_Save = b.Save;
    Button_Exit = b.Exit;
    // editingFinished comes on Enter and on loss of focus. The handler runs inside Guard::run
    // because Qt does not support exceptions thrown through its event loop.
    connect(EdPagado, &QLineEdit::editingFinished, this, [this] { Guard::run([this] { EdPagado_OnExit(); }); });
}

void TDiarioPresupuestos_Pagar_Form::Form_OnShow()
{
    FTablaCab = Global::Diario_TablaCabecera(FDiario);
    FParametros.Importe = importe(FTablaCab, "TOTIMPCIVA");
    FParametros.Pagado = importe(FTablaCab, "IMPPAGADO");
    setWindowTitle(QStringLiteral("Modificando importe pagado ") + DiarioPresupuestos_Edit_Reglas::DelDocumento(FDiario));
    Diario_Hint(Button_Save, QStringLiteral("Pulse para guardar los cambios (<Intro>)"));
    Diario_Hint(Button_Exit, QStringLiteral("Pulse para salir sin guardar los cambios (<Esc>)"));
    // Money to the customer: the total as it is charged, in cents; the paid
    // amount with the decimals it was typed with (a third one is kept).
    EdImporte->setText(General::Float_ToStrFixed(0, 2, DiarioPresupuestos_Edit_Calcular::ImporteMostrado(
                                                           FParametros.Importe)));
    General::ControlDeValor_Double(EdPagado, DiarioPresupuestos_Pagar::DecimalesPagado(FParametros.Pagado),
                                   FParametros.Pagado, kNunca);
    // Setting the text from code does not emit editingFinished, so the handler is called by hand
    // to fill PanPendiente. It reads the edit back, hence after the paid amount has been put
    // there.
    EdPagado_OnExit();
    EdPagado->setFocus();
    EdPagado->selectAll();
}

void TDiarioPresupuestos_Pagar_Form::EdPagado_OnExit()
{
    double pagado = 0, tecleado = 0;
    // The stored total and the paid amount as typed: the pending amount
    // rounds both to cents.
    General::ControlAValor_Double(EdPagado, pagado, 3, 0);
    // Kept with three decimals: more are rounded off where the user sees it.
    General::ControlAValor_Double(EdPagado, tecleado, -1, 0);
    // Typing 10,12345 gives 10.12345 in tecleado and 10.123 in pagado, so the edit is rewritten
    // with the rounded figure. When both agree the text is left as the user wrote it.
    if (General::Float_NotEqual(tecleado, pagado))
        General::ControlDeValor_Double(EdPagado, DiarioPresupuestos_Pagar::DecimalesPagado(pagado), pagado, kNunca);
    PanPendiente->setText(DiarioPresupuestos_Pagar::PendienteTexto(FParametros.Importe, pagado));
}

bool TDiarioPresupuestos_Pagar_Form::Form_OnCloseQuery(int modalResult)
{
    // Leaving without saving is not checked, so an unacceptable amount cannot keep the user in the
    // form.
    if (modalResult != mrOk)
        return true;
    return Guard::run([this] {
        const QString motivo = DiarioPresupuestos_Pagar::MotivoPagado(EdPagado->text());
        General::Control_RefuseIf(EdPagado, !motivo.isEmpty(), motivo);
        // These are the limits MotivoPagado applies and the constructor gives to the edit; a
        // change to one has to reach all three.
        General::ControlAbortSiNo_Double(EdPagado, true, 0, DiarioPresupuestos_Pagar::kPagadoMaximo);
    });
}

void TDiarioPresupuestos_Pagar_Form::Form_OnHide()
{
    if (ModalResult() != mrOk)
        return;
    // Converted here with the same three decimals as on leaving the edit. Abrir picks the result
    // up after ShowModal returns, while the form still exists.
    General::ControlAValor_Double(EdPagado, FParametros.Pagado, 3, 0);
}

namespace DiarioPresupuestos_Pagar {

QString MotivoPagado(const QString& Texto)
{
    // Blank text gives no reason, so an emptied box is not refused by this check.
    if (General::Str_IsBlank(Texto))
        return {};
    double valor = 0;
    if (!General::Str_ReadNumber(Texto, valor))
        return QStringLiteral("«Pagado»: escriba un importe («%1» no lo es).").arg(Texto.trimmed());
    // The limit is written with three decimals because 9999999.999 shown with two would round to
    // ten million, a figure that is itself refused.
    if (General::Float_Less(valor, 0) || General::Float_Greater(valor, kPagadoMaximo))
        return QStringLiteral("«Pagado» tiene que estar entre 0 y %1.")
            .arg(General::Float_ToStrFixed(0, 3, kPagadoMaximo));
    return {};
}

int DecimalesPagado(double Pagado)
{
    // Works in whole thousandths: 12.345 gives 12345, whose last digit 5 asks for three decimals,
    // while 12.34 gives 12340 and two are enough. Rounding instead of truncating matters because
    // 12.34 has no exact binary form and the product may fall just below 12340.
    const long long milesimas = std::llround(std::fabs(Pagado) * 1000);
    return milesimas % 10 != 0 ? 3 : 2;
}

QString PendienteTexto(double Importe, double Pagado)
{
    return General::Float_ToStrFixed(0, 2, DiarioPresupuestos_Edit_Calcular::ImportePendiente(Importe, Pagado));
}

void Guarda(GeneralApollo::TApolloTable2* TablaCab, double Pagado)
{
    // Outside the try: if the edit cannot be started, the exception leaves directly and Cancel is
    // not called.
    Global::Diario_EditReintentando(TablaCab);
    try {
        GeneralTable::TablaCampo_SetAsFloat(TablaCab, QStringLiteral("IMPPAGADO"), Pagado);
        TablaCab->Post();
    } catch (...) {
        // Cancel runs only if the table is still out of browse state, and the bare throw passes
        // the original exception on to the caller.
        if (TablaCab->State() != db::dsBrowse)
            TablaCab->Cancel();
        throw;
    }
}

bool Abrir(TDatosDiario Diario)
{
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(Diario);
    // The table must be in browse state because Guarda starts, posts or cancels an edit of its
    // own; with one already open, it would post or discard those other changes too.
    if (Diario != dd_Facturas || !cab || !cab->Active() || cab->State() != db::dsBrowse)
        return false;
    return Dlg_Run([&] {
        GeneralTable::Tabla_AbortSiNoEnRegistroValido(cab);
        const DiarioPresupuestos_Reglas::TConstantes* k = DiarioPresupuestos_Reglas::Constantes(Diario);
        Global::CompruebaPermiso(k->PermisoModificar, false);
        // The invoice taken before its figures are shown: the paid amount the
        // user adds to is the stored one, and no other workstation stores
        // another meanwhile (it waits on the lock).
        const Global::TNombreRegistro nombre = Global::Diario_NombreRegistro(cab);
        // tomado lives until the lambda ends, so the record stays taken through both the dialog
        // and Guarda, and its destructor runs on cancel and on exceptions as well.
        const GeneralTable::TRegistroTomado tomado(cab, nombre.Nombre, nombre.Detalle);
        // Unlike the permission above, this one depends on the record itself, so it is given the
        // table and checked once the record is taken.
        Global::CompruebaPermisoSiAjeno(k->PermisoAjeno, cab);
        double pagado = 0;
        {
            // The inner block destroys the form before anything is stored, which is why the amount
            // is copied out to pagado first.
            auto form = Form_Create<TDiarioPresupuestos_Pagar_Form>(Diario, Dlg_Owner());
            Diario_Coloca(form.get());
            if (form->ShowModal() != mrOk)
                return false;
            pagado = form->FParametros.Pagado;
        }
        Guarda(cab, pagado);
        return true;
    });
}

} // namespace DiarioPresupuestos_Pagar

} // namespace talvex
