/*
 * Adds a customer's discount policy and journal buttons to the form shared with suppliers. The
 * constructor takes the controls the base form made and lays them out in its groups.
 * InstalaEventos then ties the two discount mode fields of the record to their change handlers. A
 * handler asks the Clientes rules what the new mode allows, zeroes the percentages it does not
 * keep and lets ActualizaControles show or hide the controls. ValidaResto runs the same handlers
 * again before a post and adds the range checks. FLast_PTJDTOQUEC carries the previous header mode
 * from one change to the next.
 */
#include "masters_business/Fichero_Clientes_Edit.h"

#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_Labels.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyDbComboBox.h"
#include "controls/inputs/MyDbEdit.h"
#include "foundation/enums/Enums_Documents.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/General_Typed.h"
#include "masters_business/Clientes_Reglas.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Formas.h"
#include "masters_common/Maestro_Reglas.h"
#include "platform/db/Field.h"
#include "store/Global_DiarioHooks.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace talvex {

namespace {

const QString kQueC = QStringLiteral("PTJDTOQUEC");
const QString kQueL = QStringLiteral("PTJDTOQUEL");

// Uses the field without testing it, so campo has to name a field of t.
int entero(db::TDataSet* t, const QString& campo)
{
    return t->FieldByName(campo)->AsInteger();
}

} // namespace

// The base constructor has to run first, because ControlDe looks up controls that already exist.
// Each qobject_cast gives null when the control is missing or of another type, so the maestro must
// define the four discount fields with exactly these control kinds.
TFichero_Clientes_Edit_Form::TFichero_Clientes_Edit_Form(const TMaestro& Maestro, QWidget* parent)
    : TFichero_Terceros_Edit_Form(Maestro, QStringLiteral("cliente"), parent)
{
    EdPtjDtoQueC = qobject_cast<TMyDbComboBox*>(ControlDe(kQueC));
    EdPtjDtoQueL = qobject_cast<TMyDbComboBox*>(ControlDe(kQueL));
    EdPtjDtoUni1 = qobject_cast<TMyDbEdit*>(ControlDe(QStringLiteral("PTJDTOUNI1")));
    EdPtjDtoUni2 = qobject_cast<TMyDbEdit*>(ControlDe(QStringLiteral("PTJDTOUNI2")));
    // The button becomes a child of the box passed in, so Qt deletes it together with that box.
    // The texts go through fromUtf8 so that accented letters survive.
    const auto boton = [this](QWidget* parent, const char* nombre, const char* glifo, const char* texto,
                              const char* hint) {
        auto* b = new TMyButton(parent);
        b->setObjectName(QLatin1String(nombre));
        General::MyStyle_LoadButton(b, QLatin1String(glifo), QString::fromUtf8(texto), QString());
        MaestroFormas::Hint(b, QString::fromUtf8(hint));
        return b;
    };

    // "Descuento": the header mode, then the visible ones of the line mode,
    // the two percentages and "Detalles", in that order, two pixels apart.
    if (QGridLayout* g = LayoutGrupo(QStringLiteral("Detalles"))) {
        QWidget* caja = g->parentWidget();
        auto* fila = new QHBoxLayout;
        fila->setSpacing(2);
        // Made before the loop below, which places it last in the row.
        Button_PtjDescuento = boton(caja, "Button_PtjDescuento", "SHOWCOMPONENTS", "Detalles",
                                    "Pulse para ver o modificar el desglose de porcentajes de descuento");
        for (QWidget* w : std::initializer_list<QWidget*>{EdPtjDtoQueC, EdPtjDtoQueL, EdPtjDtoUni1, EdPtjDtoUni2,
                                                           Button_PtjDescuento}) {
            // Wherever the base form had put these controls, they become children of the group's
            // box before the row takes them.
            w->setParent(caja);
            fila->addWidget(w);
        }
        fila->addStretch(1);
        // The limit follows the form's font: the width of "9999,99" plus 16 pixels for frame and
        // margins. With digits 7 pixels wide and a comma of 3, that is 42 + 3 + 16 = 61.
        for (TMyDbEdit* e : {EdPtjDtoUni1, EdPtjDtoUni2})
            e->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("9999,99")) + 16);
        // Read once, because adding the label makes rowCount grow; a second read would drop the
        // controls one row below their label. With rows 0 to 2 in use, r is 3 for both.
        const int r = g->rowCount();
        QLabel* l = MaestroFormas::Etiqueta(caja, QStringLiteral("LabDescuento"), QStringLiteral("Descuento"));
        l->setBuddy(EdPtjDtoQueC);
        // The row's label names both percentages in what their checks say.
        for (TMyDbEdit* e : {EdPtjDtoUni1, EdPtjDtoUni2})
            e->setAccessibleName(l->text());
        g->addWidget(l, r, 0);
        g->addLayout(fila, r, 1, 1, 3);
        Button_PtjDescuento->SetOnClick([this] { Detalles(); });
    }
    // The customer's documents of each journal.
    if (QGridLayout* g = LayoutGrupo(QStringLiteral("Dirección"))) {
        QWidget* caja = g->parentWidget();
        auto* fila = new QHBoxLayout;
        Button_Presupuestos = boton(caja, "Button_Presupuestos", "SHOW", "Presupuestos",
                                    "Pulse para ver los presupuestos que le hemos hecho");
        Button_Pedidos = boton(caja, "Button_Pedidos", "SHOWPEDIDO", "Pedidos",
                               "Pulse para ver los pedidos que nos ha hecho");
        Button_Albaranes = boton(caja, "Button_Albaranes", "SHOWALBARAN", "Albaranes",
                                 "Pulse para ver los albaranes que le hemos servido");
        Button_Facturas = boton(caja, "Button_Facturas", "SHOWFACTURA", "Facturas",
                                "Pulse para ver las facturas que le hemos hecho");
        const std::pair<TMyButton*, Datos::TDatosDiario> diarios[] = {{Button_Presupuestos, Datos::dd_Presupuestos},
                                                                     {Button_Pedidos, Datos::dd_Pedidos},
                                                                     {Button_Albaranes, Datos::dd_Albaranes},
                                                                     {Button_Facturas, Datos::dd_Facturas}};
        for (const auto& [b, d] : diarios) {
            fila->addWidget(b);
            // The journal is captured by value: diarios is local to the constructor and is gone by
            // the time the button is clicked.
            b->SetOnClick([this, d = d] { Diario(d); });
        }
        fila->addStretch(1);
        g->addLayout(fila, g->rowCount(), 0, 1, 4);
    }
}

// Marks both remembered modes as unknown; InstalaEventos is what gives them the values of a
// record.
void TFichero_Clientes_Edit_Form::Form_OnCreate()
{
    TFichero_Terceros_Edit_Form::Form_OnCreate();
    FLast_PTJDTOQUEC = Datos::dpdqcUnknow;
    FLast_PTJDTOQUEL = Datos::dpdqlUnknow;
}

// Defaults of a new customer, written after the base's own. The header mode comes from the
// configuration, where toInt turns a value that is not a number into 0; the line mode starts at
// kSinDescuento whatever the configuration says.
void TFichero_Clientes_Edit_Form::IniciaRegistro(db::TDataSet* Tabla)
{
    TFichero_Terceros_Edit_Form::IniciaRegistro(Tabla);
    Tabla->FieldByName(kQueC)->SetAsInteger(Terceros_Configuracion(kQueC, 0).toInt());
    Tabla->FieldByName(kQueL)->SetAsInteger(Clientes::kSinDescuento);
    Tabla->FieldByName(QStringLiteral("VARIOS"))->SetAsBoolean(false);
}

// The modes are remembered before the handlers are connected, so the first change is judged
// against this record's mode and not that of the record shown before. The combos are filled last,
// from the same record.
void TFichero_Clientes_Edit_Form::InstalaEventos(db::TDataSet* Tabla)
{
    TFichero_Terceros_Edit_Form::InstalaEventos(Tabla);
    FLast_PTJDTOQUEC = entero(Tabla, kQueC);
    FLast_PTJDTOQUEL = entero(Tabla, kQueL);
    Tabla->FieldByName(kQueC)->SetOnChange([this](db::TField* f) { PtjDtoQueC_OnChange(f); });
    Tabla->FieldByName(kQueL)->SetOnChange([this](db::TField* f) { PtjDtoQueL_OnChange(f); });
    LlenaModos();
}

// Whether the "varios" choice is offered depends on PTJDTODETA and also on the modes the record
// already has, so the lists are filled again for each record and not once for the form.
void TFichero_Clientes_Edit_Form::LlenaModos()
{
    db::TDataSet* t = Maestro().TablaPrincipal();
    const int detalle = Terceros_Configuracion(QStringLiteral("PTJDTODETA"), 0).toInt();
    const int queC = entero(t, kQueC), queL = entero(t, kQueL);
    Datos::DatosPtjDescuento_QueCab_LlenaCombo(EdPtjDtoQueC, false, Clientes::OfreceVariosCabecera(detalle, queC));
    Datos::DatosPtjDescuento_QueLin_LlenaCombo(EdPtjDtoQueL, false,
                                               Clientes::OfreceVariosLinea(detalle, queC, queL));
}

// Visibility is worked out from the fields of the record, not from the FLast_ values, so callers
// must write the modes before they call this.
void TFichero_Clientes_Edit_Form::ActualizaControles()
{
    TFichero_Terceros_Edit_Form::ActualizaControles();
    db::TDataSet* t = Maestro().TablaPrincipal();
    const Clientes::TVisibles v = Clientes::Visibles(entero(t, kQueC), entero(t, kQueL));
    EdPtjDtoQueL->setVisible(v.Linea);
    EdPtjDtoUni1->setVisible(v.Unicos);
    EdPtjDtoUni2->setVisible(v.Unicos);
    Button_PtjDescuento->setVisible(v.Detalles);
    // The journal's dialogs come through its hook; without it they are not offered.
    const bool diario = Global::DiarioHooks_Instalados();
    for (TMyButton* b : {Button_PtjDescuento, Button_Presupuestos, Button_Pedidos, Button_Albaranes, Button_Facturas})
        b->SetEnabled(diario);
}

// Each flag that is false empties its group of percentages, so a discount hidden by the new mode
// does not stay in the record. Only values other than 0 are written: a 5 becomes 0, while a field
// already at 0 is left alone and raises no change.
void TFichero_Clientes_Edit_Form::Conserva(db::TDataSet* Tabla, bool Unicos, bool Categorias, bool NoCalculado)
{
    const auto ceros = [Tabla](const QStringList& campos) {
        for (const QString& c : campos)
            if (db::TField* f = Tabla->FieldByName(c); f->AsFloat() != 0)
                f->SetAsFloat(0);
    };
    if (!Unicos)
        ceros(Clientes::CamposUnicos());
    if (!Categorias)
        ceros(Clientes::CamposCategorias());
    if (!NoCalculado)
        ceros(Clientes::CamposNoCalculado());
}

// Applies a new header mode in a fixed order: ask the rule, refuse, write, remember, refresh. It
// does nothing while FValidar is off or the combo cannot be written.
void TFichero_Clientes_Edit_Form::PtjDtoQueC_OnChange(db::TField* Sender)
{
    if (!FValidar || !Terceros_Escribible(EdPtjDtoQueC))
        return;
    // Works on the flag tested above. With it off, the write to PTJDTOQUEL further down returns at
    // once from PtjDtoQueL_OnChange instead of running a second change inside this one.
    const TSinValidarTerceros sinValidar(FValidar);
    db::TDataSet* t = Sender->DataSet();
    const int a = Sender->AsInteger();
    const Clientes::TCambio c = Clientes::CambiaModoCabecera(FLast_PTJDTOQUEC, a, entero(t, kQueL));
    // Comes before the writes: when it aborts, the line mode, the percentages and the remembered
    // header mode are still those from before the change.
    General::Control_RefuseIf(EdPtjDtoQueC, c.Refusado,
                              General::Motivo_Vacio(General::Control_Label(EdPtjDtoQueC)));
    if (entero(t, kQueL) != c.QueL)
        t->FieldByName(kQueL)->SetAsInteger(c.QueL);
    Conserva(t, c.Conserva.Unicos, c.Conserva.Categorias, c.Conserva.NoCalculado);
    FLast_PTJDTOQUEC = a;
    // The line modes on offer follow the header's.
    const int detalle = Terceros_Configuracion(QStringLiteral("PTJDTODETA"), 0).toInt();
    // Uses c.QueL, the line mode the rule has just settled, together with the new header mode.
    Datos::DatosPtjDescuento_QueLin_LlenaCombo(EdPtjDtoQueL, false,
                                               Clientes::OfreceVariosLinea(detalle, a, c.QueL));
    ActualizaControles();
}

// The line mode's counterpart. The rule needs only the new value, the header mode is left as it
// is, and the last argument of Conserva is fixed at false, so the CamposNoCalculado group is
// zeroed whatever line mode was chosen.
void TFichero_Clientes_Edit_Form::PtjDtoQueL_OnChange(db::TField* Sender)
{
    if (!FValidar || !Terceros_Escribible(EdPtjDtoQueL))
        return;
    const TSinValidarTerceros sinValidar(FValidar);
    db::TDataSet* t = Sender->DataSet();
    const int b = Sender->AsInteger();
    const Clientes::TCambio c = Clientes::CambiaModoLinea(b);
    General::Control_RefuseIf(EdPtjDtoQueL, c.Refusado,
                              General::Motivo_Vacio(General::Control_Label(EdPtjDtoQueL)));
    Conserva(t, c.Conserva.Unicos, c.Conserva.Categorias, false);
    FLast_PTJDTOQUEL = b;
    ActualizaControles();
}

// Calls the handlers directly, so a mode nobody touched is checked too. The header goes first
// because it may change the line mode that the second call then reads.
void TFichero_Clientes_Edit_Form::ValidaResto(db::TDataSet* Tabla)
{
    PtjDtoQueC_OnChange(Tabla->FieldByName(kQueC));
    PtjDtoQueL_OnChange(Tabla->FieldByName(kQueL));
    for (const TMaestro_Rango& r : Maestro().Rangos)
        Rango_OnValidate(r);
    // The category percentages matter only when the pair of modes applies them, and a record that
    // is only shown is not held to them.
    if (FEditMode == General::rem_Show || !Clientes::AplicaVarios(entero(Tabla, kQueC), entero(Tabla, kQueL)))
        return;
    for (const QString& campo : Clientes::CamposVarios()) {
        // Both ends are allowed: 0 and kMaxCategoria pass, -0.01 does not. The first bad category
        // stops the loop, so the user mends one at a time.
        const double v = Tabla->FieldByName(campo)->AsFloat();
        if (v >= 0 && v <= Clientes::kMaxCategoria)
            continue;
        if (Global::DiarioHooks_Instalados()) {
            // The percentages' own dialog, on the category to mend; the post waits.
            Global::DescuentoPorcentajes_Abrir(Global::kDescuentoPorcentajes_Cliente, true, campo);
            // Has to come before the abort, which ends the validation even if the dialog mended
            // the value; the user saves again. The message below therefore serves only when the
            // hook is not installed.
            ActualizaControles();
            General::AbortSilent();
        }
        // The header mode is the one discount control ActualizaControles does not hide, which
        // makes it the place to send the user. The focus moves first because AbortMsg ends the
        // method.
        if (General::Control_GetFocusable(EdPtjDtoQueC))
            General::Control_SetFocus(EdPtjDtoQueC);
        // The last character of the field name serves as the percentage's number, so a field
        // ending in 2 reads "descuento 2".
        General::AbortMsg(QStringLiteral("El porcentaje de descuento ") + campo.right(1) + QStringLiteral(" de ") +
                          Clientes::NombreCategoria(campo) + QStringLiteral(" es ") +
                          Maestro_TextoNumero(v, 2) + QStringLiteral(": debe estar entre 0 y 100."));
    }
}

// The dialog may edit only when the form is not in show mode. The controls are refreshed
// afterwards in case it changed the record.
void TFichero_Clientes_Edit_Form::Detalles()
{
    Global::DescuentoPorcentajes_Abrir(Global::kDescuentoPorcentajes_Cliente, FEditMode != General::rem_Show,
                                       QString());
    ActualizaControles();
}

// The code is read at the click, not when the button was made, so the journal opens for the
// customer now on the form.
void TFichero_Clientes_Edit_Form::Diario(int Diario)
{
    const QString codigo = Maestro().TablaPrincipal()->FieldByName(QStringLiteral("CODIGO"))->AsString();
    Global::Diario_AbrirCliente(Datos::TDatosDiario(Diario), Maestro().Clave(codigo));
}

} // namespace talvex
