/*
 * Shows the description memo of one record in a modal dialog and, where writing is allowed, puts
 * the edited text into the dataset field without posting the record. Abrir picks the dataset,
 * checks its record and runs the form; Form_OnShow loads the memo and keeps the shown text in
 * FMostrado, Form_OnCloseQuery judges a changed text and Form_OnHide writes it. The writing hangs
 * on hiding the form and not on the modal result. FEscrito carries the outcome back to Abrir.
 */
#include "journal/dialogs/DiarioPresupuestos_Edit_Linea_Descripcion.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/inputs/MyButton.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_Labels.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Typed.h"
#include "platform/base/Guard.h"
#include "journal/Diario_Formas.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Carpetas.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace talvex {

using namespace Datos;

namespace descripcion {

// Insert counts as well as edit, so the description of a record still being added can be written
// too.
bool editando(db::TDataSet* t)
{
    return t->State() == db::dsEdit || t->State() == db::dsInsert;
}

} // namespace descripcion

TDiarioPresupuestos_Edit_Linea_Descripcion_Form::TDiarioPresupuestos_Edit_Linea_Descripcion_Form(
    db::TDataSet* Tabla, bool Modificar, QWidget* parent)
    : TForm(parent), FTabla(Tabla), FModificar(Modificar)
{
    setObjectName(QStringLiteral("DiarioPresupuestos_Edit_Linea_Descripcion_Form"));
    setWindowTitle(QStringLiteral("Edición de la descripción"));
    auto* layout = new QVBoxLayout(this);
    EdDescripcio = new QPlainTextEdit(this);
    EdDescripcio->setObjectName(QStringLiteral("EdDescripcio"));
    EdDescripcio->setMinimumSize(560, 260);
    EdDescripcio->setAccessibleName(QStringLiteral("Descripción"));
    EdDescripcio->installEventFilter(this);
    // A character the store cannot keep is told as it is typed.
    connect(EdDescripcio, &QPlainTextEdit::textChanged, this, [this] {
        // A read-only memo gives its reader nothing to correct, so no reason is shown for it.
        if (EdDescripcio->isReadOnly())
            return;
        const QString motivo = General::Motivo_NoAdmite(General::Control_Label(EdDescripcio), EdDescripcio->toPlainText());
        if (!motivo.isEmpty())
            General::Control_SayWhy(EdDescripcio, motivo);
    });
    layout->addWidget(EdDescripcio, 1);
    Button_Exit = Diario_BarraBotones(this, layout, false).Exit;
    // Closing already writes the text, so the shared bar's save button would offer a choice that
    // does not exist here.
    if (TMyButton* s = findChild<TMyButton*>(QStringLiteral("Button_Save")))
        s->hide();
}

void TDiarioPresupuestos_Edit_Linea_Descripcion_Form::Form_OnShow()
{
    EdDescripcio->setPlainText(GeneralTable::TablaCampo_GetAsString(FTabla, QStringLiteral("DESCRIPCIO?"), {}));
    // Read back from the memo and not from the field: the memo turns line ends into plain
    // newlines, so a stored CR LF text compared directly would look changed when nobody had typed.
    FMostrado = EdDescripcio->toPlainText();
    // The dialog never starts an edit itself: Modificar alone leaves the memo read-only unless the
    // caller has already put the dataset in edit or insert.
    const bool escribible = FModificar && descripcion::editando(FTabla);
    EdDescripcio->setReadOnly(!escribible);
    Button_Exit->SetDefault(true);
    if (escribible)
        EdDescripcio->setFocus();
    else
        Button_Exit->setFocus();
}

bool TDiarioPresupuestos_Edit_Linea_Descripcion_Form::Form_OnCloseQuery(int)
{
    // Whichever way it closes, the dialog writes what was typed: it is
    // judged before, the dialog staying open with it.
    if (EdDescripcio->isReadOnly() || EdDescripcio->toPlainText() == FMostrado)
        return true;
    // The check made on typing only shows the reason and stops nothing, so the same test is
    // repeated here, where its result decides whether the dialog may close.
    return Guard::run([this] {
        const QString motivo =
            General::Motivo_NoAdmite(General::Control_Label(EdDescripcio), EdDescripcio->toPlainText());
        General::Control_RefuseIf(EdDescripcio, !motivo.isEmpty(), motivo);
    });
}

// The dataset state is tested again and not remembered from Form_OnShow; if the record is no
// longer being edited, nothing is written and FEscrito stays false.
void TDiarioPresupuestos_Edit_Linea_Descripcion_Form::Form_OnHide()
{
    // Unchanged, the stored text stays as it is (line ends included).
    if (!EdDescripcio->isReadOnly() && descripcion::editando(FTabla) && EdDescripcio->toPlainText() != FMostrado) {
        GeneralTable::TablaCampo_SetAsString(FTabla, QStringLiteral("DESCRIPCIO"), EdDescripcio->toPlainText());
        FEscrito = true;
    }
}

bool TDiarioPresupuestos_Edit_Linea_Descripcion_Form::eventFilter(QObject* watched, QEvent* event)
{
    // Escape in the memo closes the dialog like the exit button.
    if (watched == EdDescripcio && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Escape && !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            // mrCancel does not discard the text: Form_OnHide ignores the result and still writes
            // a change. Returning true keeps the key from the memo.
            SetModalResult(mrCancel);
            return true;
        }
    }
    return TForm::eventFilter(watched, event);
}

namespace DiarioPresupuestos_Edit_Linea_Descripcion {

db::TDataSet* Tabla(TDatosDiarioLinOEstructura DiarioLOE)
{
    switch (DiarioLOE) {
    case ddloe_Presupuestos: return Global::Diario_TablaLineas(dd_Presupuestos);
    case ddloe_Pedidos: return Global::Diario_TablaLineas(dd_Pedidos);
    case ddloe_Albaranes: return Global::Diario_TablaLineas(dd_Albaranes);
    case ddloe_Facturas: return Global::Diario_TablaLineas(dd_Facturas);
    case ddloe_Estructuras: return Data ? &Data->Estructu : nullptr;
    default: return nullptr;
    }
}

bool Abrir(TDatosDiarioLinOEstructura DiarioLOE, bool Modificar)
{
    db::TDataSet* t = Tabla(DiarioLOE);
    // No usable table is an ordinary "no" for the caller, answered before any dialog work starts.
    if (!t || !t->Active())
        return false;
    return Dlg_Run([&] {
        if (!GeneralTable::Tabla_EnRegistroValido(t))
            General::AbortSilent();
        if (DiarioLOE != ddloe_Estructuras) {
            // The cast needs the journal values of both enums to carry the same numbers. Tabla
            // pairs them by name, so a value inserted in only one enum would compare the lines
            // with another journal's header.
            const TDatosDiario d = TDatosDiario(int(DiarioLOE));
            db::TDataSet* cab = Global::Diario_TablaCabecera(d);
            const QString n = QStringLiteral("NUMERO"), v = QStringLiteral("VERSION?");
            // Number and version must both match, since versions of a document share the number. A
            // line with " 125" and version 2 fits header "125" version 2, because the number is
            // trimmed, but not version 3.
            if (GeneralTable::TablaCampo_GetAsString(t, n, {}).trimmed() !=
                    GeneralTable::TablaCampo_GetAsString(cab, n, {}).trimmed() ||
                GeneralTable::TablaCampo_GetAsInteger(t, v, 0) != GeneralTable::TablaCampo_GetAsInteger(cab, v, 0))
                General::AbortSilent();
        }
        auto form = Form_Create<TDiarioPresupuestos_Edit_Linea_Descripcion_Form>(t, Modificar, Dlg_Owner());
        Diario_Coloca(form.get());
        form->ShowModal();
        return form->FEscrito;
    });
}

} // namespace DiarioPresupuestos_Edit_Linea_Descripcion

} // namespace talvex
