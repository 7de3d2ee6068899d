/*
 * Lets the user pick a cut-off date and which of four journals to empty, then runs the emptying
 * with the tables closed around it. Abrir checks the state of the program, shows the form and,
 * once it closes with mrOk, calls its Vaciar, which reads the widgets again and passes their
 * values to Ejecutar. The form refuses to close with mrOk until the date is valid and both
 * questions are confirmed, so the work starts only after the window has gone. Ejecutar repeats the
 * permission and date checks because it can also be called without the window.
 */
#include "shell/Utilidad_VaciarDiarios.h"
#include "foundation/general/General_Typed.h"
#include "controls/runtime/General_Labels.h"
#include "controls/runtime/General_Focus.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyPanel.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Dates.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/UiHooks.h"
#include "platform/base/Guard.h"
#include "shell/Global_Tablas.h"
#include "shell/Shell_Formas.h"
#include "store/Data.h"
#include "store/Global_Permisos.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace talvex {

namespace Utilidad_VaciarDiarios {

namespace {

QString fechaCorta(const QDate& fecha)
{
    return General::Date_ToStr(General::Date_FromQDate(fecha));
}

// Shared by the normal end and the failure path of Ejecutar. It closes before opening because a
// failed step can leave some tables closed and others still open, and the reopening has to start
// from one known state.
void reabre(TData& data, Progress* progreso)
{
    Progress_SetText(progreso, QStringLiteral("Reabriendo las tablas"));
    Global::CerrarTablas(data);
    Global::AbrirTablas(data);
}

} // namespace

QDate Fecha_Propuesta(const QDate& Hoy)
{
    return QDate(Hoy.year(), 1, 1);
}

// Both blank text and text that converts to 0 come back as an invalid QDate, so callers need only
// isValid() to reject them.
QDate Fecha_Lee(const QString& Texto)
{
    if (General::Str_IsBlank(Texto))
        return {};
    const General::TDateTime d = General::Str_ToDate(Texto.trimmed(), true);
    return d == 0 ? QDate() : General::Date_ToQDate(d);
}

QString Pregunta1(const QDate& Fecha)
{
    return QStringLiteral("¿ Está seguro de vaciar los diarios seleccionados y dejar solo desde el ") +
           fechaCorta(Fecha) + QStringLiteral(" ?");
}

QString Pregunta2(const QDate& Fecha)
{
    return QStringLiteral("¿ Está realmente seguro de vaciar los diarios seleccionados y dejar solo desde el ") +
           fechaCorta(Fecha) + QStringLiteral(" ?");
}

// The permission and the date are checked before the progress window opens and before a table is
// closed, so a refusal there leaves the tables as they were.
void Ejecutar(TData& Data, const QDate& Desde, const TDiarios& Diarios)
{
    Global::CompruebaPermiso(255, false);
    General::AbortMsgIf(!Desde.isValid(), QStringLiteral("La fecha no es válida."));
    auto progreso = UiHooks::OpenProgress(QStringLiteral("Por favor espere vaciando diarios"), false);
    Progress_SetText(progreso.get(), QStringLiteral("Cerrando las tablas"));
    try {
        // Inside the try because the exclusive closing can itself fail halfway, and the tables
        // must then be reopened just as after a failed emptying.
        Global::CerrarTablasExclusivo(Data);
        Vaciar(Data, Desde, Diarios, progreso.get());
    } catch (...) {
        // The tables come back whatever failed; the first failure is the one
        // the caller reports, and one of the reopening too unless it says the
        // same (a full disk refuses both alike): told once.
        const std::exception_ptr primero = std::current_exception();
        try {
            reabre(Data, progreso.get());
        } catch (...) {
            const QString otro = Guard::messageOf(std::current_exception());
            // Compared by text: if the reopening fails with the message of the first failure,
            // nothing is reported here and the caller shows it once; a different message is
            // reported at once.
            if (otro != Guard::messageOf(primero))
                Guard::report(otro);
        }
        // The inner handler has ended by now, so this rethrows the first failure and not the one
        // from reopening.
        throw;
    }
    // Outside the try on purpose: a failure here goes straight to the caller without a second
    // attempt at reopening.
    reabre(Data, progreso.get());
}

// The checks run before the form is created. If one of the eight document tables is not in browse
// state, for instance with a record being edited or with the table closed, the function gives up
// without showing the window.
void Abrir()
{
    Dlg_Run([] {
        Global::CompruebaIniciado();
        General::AbortIf(!Data);
        for (const db::TDataSet* t : {&Data->Presupue, &Data->Presupu1, &Data->Pedidos, &Data->Pedidos1,
                                      &Data->Albarane, &Data->Albaran1, &Data->Facturas, &Data->Factura1})
            if (t->State() != db::dsBrowse)
                return false;
        Global::CompruebaPermiso(255, false);
        auto form = Form_Create<TUtilidad_VaciarDiarios_Form>(Dlg_Owner());
        if (form->ShowModal() != mrOk)
            return false;
        // The form is hidden but still alive here, which Vaciar relies on to read the date and the
        // boxes.
        form->Vaciar();
        return true;
    });
}

} // namespace Utilidad_VaciarDiarios

using namespace Utilidad_VaciarDiarios;

TUtilidad_VaciarDiarios_Form::TUtilidad_VaciarDiarios_Form(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("Utilidad_VaciarDiarios_Form"));
    setWindowTitle(QStringLiteral("Vaciar diarios"));
    auto* layout = new QVBoxLayout(this);
    PaneDatos = new TMyPanel(this);
    PaneDatos->setObjectName(QStringLiteral("PaneDatos"));
    auto* campos = new QFormLayout(PaneDatos);
    campos->setContentsMargins(24, 20, 24, 16);
    EdFecha = new QLineEdit(PaneDatos);
    EdFecha->setObjectName(QStringLiteral("EdFecha"));
    // The mask fixes two digits, two digits and four digits, but still lets through an impossible
    // date such as 31/02/2024 or a half-filled one, so the date is checked again on closing.
    EdFecha->setInputMask(QStringLiteral("99/99/9999;_"));
    EdFecha->setMaximumWidth(120);
    campos->addRow(Shell_Etiqueta(PaneDatos, QStringLiteral("LabFecha"), QStringLiteral("Dejar solo desde fecha")),
                   EdFecha);
    // Adds the box with an empty label, which keeps it in the same column as the date.
    const auto casilla = [&](const char* nombre, const char* texto) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), PaneDatos);
        c->setObjectName(QLatin1String(nombre));
        campos->addRow(QString(), c);
        return c;
    };
    EdDiarioPresupuestos = casilla("EdDiarioPresupuestos", "Diario presupuestos");
    EdDiarioPedidos = casilla("EdDiarioPedidos", "Diario pedidos");
    EdDiarioAlbaranes = casilla("EdDiarioAlbaranes", "Diario albaranes");
    EdDiarioFacturas = casilla("EdDiarioFacturas", "Diario facturas");
    layout->addWidget(PaneDatos, 1);
    const TBarraBotones b = Shell_BarraBotones(this, layout, false);
    Button_Save = b.Save;
    Button_Exit = b.Exit;
    Button_Save->setObjectName(QStringLiteral("Button_Save"));
    Button_Exit->setObjectName(QStringLiteral("Button_Exit"));
}

// The date and the boxes are set here and not in the constructor, so each showing starts again
// from January 1 of the current year with the four journals ticked. The dd/MM/yyyy format has to
// match the input mask.
void TUtilidad_VaciarDiarios_Form::Form_OnShow()
{
    General::MyStyle_LoadPanel(PaneDatos);
    Shell_Hint(EdFecha, QStringLiteral("Es la fecha a partir de la cual se queda lo que hay, y se elimina todo lo anterior"));
    for (QCheckBox* c : {EdDiarioPresupuestos, EdDiarioPedidos, EdDiarioAlbaranes, EdDiarioFacturas}) {
        Shell_Hint(c, QStringLiteral("Indica si quiere que la eliminación afecte a este diario"));
        c->setChecked(true);
    }
    Shell_Hint(Button_Save, QStringLiteral("Pulse para salir guardando los cambios"));
    Shell_Hint(Button_Exit, QStringLiteral("Pulse para salir sin guardar los cambios"));
    setWindowTitle(QStringLiteral("Vaciar diarios"));
    EdFecha->setText(Fecha_Propuesta(QDate::currentDate()).toString(QStringLiteral("dd/MM/yyyy")));
    Shell_Coloca(this);
    EdFecha->setFocus();
}

// Closing with a result other than mrOk needs no checks. With mrOk, returning false keeps the
// window open and puts the focus back on the date.
bool TUtilidad_VaciarDiarios_Form::Form_OnCloseQuery(int modalResult)
{
    if (modalResult != mrOk)
        return true;
    const QDate fecha = Fecha();
    if (!fecha.isValid()) {
        // Said beside the box, naming it.
        EdFecha->setFocus();
        General::Control_SayWhy(EdFecha, General::Motivo_NoEsFecha(General::Control_Label(EdFecha), EdFecha->text()));
        return false;
    }
    // The second question is asked only if the first was accepted.
    const bool sigue = General::Msg_Confirm(Pregunta1(fecha)) && General::Msg_Confirm(Pregunta2(fecha));
    if (!sigue)
        EdFecha->setFocus();
    return sigue;
}

QDate TUtilidad_VaciarDiarios_Form::Fecha() const
{
    return Fecha_Lee(EdFecha->text());
}

// The values are given by position, so their order must follow the members of TDiarios: quotes,
// orders, delivery notes, invoices.
TDiarios TUtilidad_VaciarDiarios_Form::Diarios() const
{
    return {EdDiarioPresupuestos->isChecked(), EdDiarioPedidos->isChecked(), EdDiarioAlbaranes->isChecked(),
            EdDiarioFacturas->isChecked()};
}

void TUtilidad_VaciarDiarios_Form::Vaciar()
{
    General::AbortIf(!Data);
    Ejecutar(*Data, Fecha(), Diarios());
}

} // namespace talvex
