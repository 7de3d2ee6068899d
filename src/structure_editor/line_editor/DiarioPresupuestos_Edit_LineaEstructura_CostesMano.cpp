/*
 * Runs a modal dialog over the operator code and the labour rates of the current journal line,
 * writing straight into the line's data set. Abrir checks the journal, its header and the columns,
 * then sets the form's public fields, which Form_OnShow reads, so they must be set before
 * ShowModal. While the dialog is open the field validators call back into the form: a changed
 * operator refills the rates and a typed rate is checked against its range. Saving repeats those
 * checks before closing. Form_OnHide then compares the fields with the values taken on showing, or
 * puts those values back; nothing here posts the record.
 */
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_CostesMano.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/General_Controls.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Labels.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyDbEdit.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/tablas/GeneralTable_Saved.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/General_Typed.h"
#include "platform/base/Guard.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Lookups.h"
#include "structure_editor/contents/EstructuraEditor_Formas.h"

#include <QGridLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <cmath>

namespace talvex {

using EstructuraEditor::Etiqueta;

namespace {
const QString kCaptionCM = QStringLiteral("Costes/hora de mano de obra indicados en linea");
// The hourly costs the boxes take (the columns hold negatives too).
constexpr double kCosteMaximo = 999.999;

// The enumeration value is cast by number, so the journals must hold the same values in both
// enumerations. A value outside the range from Presupuestos to Facturas gives null, which Abrir
// turns into false.
db::TDataSource* fuenteCM(Datos::TDatosDiarioLinOEstructura d)
{
    return d >= Datos::ddloe_Presupuestos && d <= Datos::ddloe_Facturas
        ? Global::Diario_DataSourceLineas(Datos::TDatosDiario(int(d)))
        : nullptr;
}
} // namespace

// The index is shared with kNombres, kEtiquetas, FEdits and FOldValue. Position 0 is the operator,
// so the loops over the rates start at 1; a reordering here must be made in the other arrays too.
const std::array<const char*, 7> TDiarioPresupuestos_Edit_LineaEstructura_CostesMano_Form::kCampos = {
    "MANOCOPE", "MANOCELA", "MANOCCOL", "MANOCSEI", "MANOCSEE", "MANOCREC", "MANOCOTR"};

TDiarioPresupuestos_Edit_LineaEstructura_CostesMano_Form::TDiarioPresupuestos_Edit_LineaEstructura_CostesMano_Form(
    QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_CostesMano_Form"));
    setWindowTitle(kCaptionCM);
    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    static const char* const kNombres[] = {
        "EdManoCOpe", "EdManoCEla", "EdManoCCol", "EdManoCSeI", "EdManoCSeE", "EdManoCRec", "EdManoCOtr"};
    static const char* const kEtiquetas[] = {
        "Operario", "Coste hora elabor.", "Colocación", "Sellado int.", "Sellado ext.", "Recercado", "Otros"};
    for (size_t i = 0; i < kCampos.size(); ++i) {
        auto* e = new TMyDbEdit(this);
        e->setObjectName(QLatin1String(kNombres[i]));
        e->SetDataField(QLatin1String(kCampos[i]));
        // Wide enough for "9.999,999", longer than the largest rate accepted, "999,999", plus 14
        // pixels.
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("9.999,999")) + 14);
        if (i == 0) {
            e->SetUpperCase(true);
        } else {
            e->setAlignment(Qt::AlignRight);
            General::Control_SetRange(e, 0, kCosteMaximo, 3);
        }
        FEdits[i] = e;
        // The label's name drops the first two letters of the box's: "EdManoCOpe" gives
        // "LabManoCOpe".
        g->addWidget(
            Etiqueta(this, QStringLiteral("Lab") + QLatin1String(kNombres[i] + 2), QString::fromUtf8(kEtiquetas[i])),
            int(i), 0);
        g->addWidget(e, int(i), 1);
    }
    auto* pan = new QLabel(this);
    pan->setObjectName(QStringLiteral("PanManoCOpe"));
    pan->setFrameShape(QFrame::StyledPanel);
    pan->setMinimumWidth(200);
    PanManoCOpe = pan;
    g->addWidget(pan, 0, 2);
    g->setColumnStretch(2, 1);
    layout->addLayout(g);
    layout->addStretch(1);
    EstructuraEditor::Botonera(this, layout, Button_Save, Button_Exit);
}

TDiarioPresupuestos_Edit_LineaEstructura_CostesMano_Form::~TDiarioPresupuestos_Edit_LineaEstructura_CostesMano_Form() =
    default;

void TDiarioPresupuestos_Edit_LineaEstructura_CostesMano_Form::Operario_OnValidate()
{
    // The writes below raise the validators again, so FValidar is off while this runs and nested
    // calls return here. The scope guard turns it back on even when a refusal leaves the method
    // early.
    if (!FValidar || !General::Control_GetWritable(FEdits[0]))
        return;
    FValidar = false;
    const auto fin = qScopeGuard([this] { FValidar = true; });
    db::TField* f = FTabla->FieldByName(QStringLiteral("MANOCOPE"));
    QString codigo = f->AsString().trimmed();
    bool elegido = false;
    // Codes are sought padded to four characters, "7" as "7" and three blanks. The search also
    // places OperarioAUX, and the name and rates below are read from wherever it was left.
    const auto busca = [](const QString& c) {
        return Data &&
            GeneralApollo::Apollo_Busca(
                &Data->OperarioAUX, QStringLiteral("COD"), General::Str_PadRight(c.trimmed(), 4));
    };
    if (!codigo.isEmpty() && !busca(codigo)) {
        QString t = codigo;
        // The browse writes the chosen code into t. It is searched again both to confirm it and to
        // leave OperarioAUX on its record; the message names the code as typed.
        General::Control_RefuseIf(FEdits[0], !Global::Operario_Selecciona(&t) || !busca(t),
                                  General::Motivo_NoExiste(General::Control_Label(FEdits[0]), codigo));
        codigo = t.trimmed();
        f->SetAsString(codigo);
        elegido = true;
    } else if (codigo != General::Str_TrimRight(f->AsString())) {
        // As found, without a leading blank: the uses of an operator are sought by it.
        f->SetAsString(codigo);
    }
    // With the same code as last time the rates are left alone, so rates typed by hand survive the
    // second validation made on saving. A code picked in the browse always refills them, even if
    // it equals the last one.
    if (elegido || codigo != FLast_ManoCOpe.trimmed()) {
        db::TDataSet* origen = nullptr;
        QString nombre;
        if (codigo.isEmpty()) {
            origen = Data ? &Data->ConfigurAUX : nullptr;
            if (origen)
                origen->First();
        } else {
            origen = &Data->OperarioAUX;
            nombre = GeneralTable::TablaCampo_GetAsString(origen, QStringLiteral("NOMBRE"), QString());
        }
        // Both sources use the line's own column names. Without a record each rate becomes 0.
        // Coste_OnValidate is silent during these writes, so copied rates have their range checked
        // on saving.
        for (size_t i = 1; i < kCampos.size(); ++i) {
            const QString n = QLatin1String(kCampos[i]);
            const double v = origen && !origen->Eof()
                ? GeneralTable::TablaCampo_GetAsFloat(origen, n + GeneralTable::TablaCampo_MarcaOpcional(), 0)
                : 0;
            FTabla->FieldByName(n)->SetAsFloat(v);
        }
        static_cast<QLabel*>(PanManoCOpe)->setText(nombre);
    }
    FLast_ManoCOpe = f->AsString();
}

// Campo is an index into kCampos, 1 to 6 for the rates.
void TDiarioPresupuestos_Edit_LineaEstructura_CostesMano_Form::Coste_OnValidate(int Campo)
{
    if (!FValidar)
        return;
    const double v = FTabla->FieldByName(QLatin1String(kCampos[size_t(Campo)]))->AsFloat();
    QWidget* e = FEdits[size_t(Campo)];
    // Written as the negation of "in range" so that a NaN is refused too. The 1e-9 margin forgives
    // binary rounding at the ends: 999.999 passes, 1000 does not.
    if (!(v >= -1e-9 && v <= kCosteMaximo + 1e-9)) {
        General::Control_Refuse(e, General::Motivo_FueraDeRango(General::Control_Label(e), 0, kCosteMaximo, 3));
        General::Control_Abort(e);
    }
}

void TDiarioPresupuestos_Edit_LineaEstructura_CostesMano_Form::Form_OnShow()
{
    FDatasource = fuenteCM(FDiarioLOE);
    // Abrir has already made sure that the source and its data set exist; the cast relies on the
    // journal's lines being a TApolloTable.
    FTabla = static_cast<db::TApolloTable*>(FDatasource->DataSet());
    FValidar = true;
    // Taken before the boxes are bound, since Form_OnHide needs the untouched values both to
    // detect changes and to undo them.
    for (size_t i = 0; i < kCampos.size(); ++i)
        FOldValue[i] = FTabla->FieldByName(QLatin1String(kCampos[i]))->AsVariant();
    // The dialog's validators; Abrir puts the previous ones back.
    FTabla->FieldByName(QLatin1String(kCampos[0]))->SetOnValidate([this](db::TField*) {
        if (FEnlazado)
            Operario_OnValidate();
    });
    // The index is captured by value, so each handler keeps its own rate.
    for (int i = 1; i < int(kCampos.size()); ++i)
        FTabla->FieldByName(QLatin1String(kCampos[size_t(i)]))->SetOnValidate([this, i](db::TField*) {
            if (FEnlazado)
                Coste_OnValidate(i);
        });
    setWindowTitle(kCaptionCM);
    General::MyStyle_LoadButtons_ExitSave(Button_Exit, Button_Save, FModificar);
    for (TMyDbEdit* e : FEdits) {
        e->SetDataSource(FDatasource);
        e->SetReadOnly(!FModificar);
        DbControl_SetReadOnlyLook(e, !FModificar);
    }
    // Set only after the boxes are bound, so binding them cannot set off the validators.
    FEnlazado = true;
    FLast_ManoCOpe = FTabla->FieldByName(QStringLiteral("MANOCOPE"))->AsString();
    QString nombre;
    Global::Operario_Nombre(FLast_ManoCOpe, nombre);
    static_cast<QLabel*>(PanManoCOpe)->setText(nombre);
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);
    QWidget* foco = Button_Exit;
    // In edit mode the box of FFocusField gets the focus if it can take it; otherwise the Exit
    // button does.
    for (size_t i = 0; FModificar && i < kCampos.size(); ++i)
        if (FFocusField == QLatin1String(kCampos[i]) && General::Control_GetFocusable(FEdits[i]))
            foco = FEdits[i];
    General::Control_SetFocus(foco);
}

bool TDiarioPresupuestos_Edit_LineaEstructura_CostesMano_Form::Form_OnCloseQuery(int ModalResult)
{
    if (ModalResult != mrOk || !FModificar)
        return true;
    return Guard::run([this] {
        // Save takes the focus first so that the box being typed in has to give it up before the
        // fields are checked. If it cannot, the close is abandoned.
        General::AbortIf(!General::Control_TakeFocus(Button_Save));
        Operario_OnValidate();
        for (int i = 1; i < int(kCampos.size()); ++i)
            Coste_OnValidate(i);
    });
}

void TDiarioPresupuestos_Edit_LineaEstructura_CostesMano_Form::Form_OnHide()
{
    // Cleared before the old values go back: otherwise restoring the operator would run its
    // validator and refill the rates.
    FEnlazado = false;
    if (FModificar && ModalResult() == mrOk) {
        for (size_t i = 0; i < kCampos.size(); ++i) {
            db::TField* f = FTabla->FieldByName(QLatin1String(kCampos[i]));
            // Codes are compared without outer blanks, so " 7" equals "7"; rates count as changed
            // beyond 1e-9.
            const bool distinto = i == 0 ? f->AsString().trimmed() != FOldValue[i].toString().trimmed()
                                         : std::abs(f->AsFloat() - FOldValue[i].toDouble()) > 1e-9;
            FChanges = FChanges || distinto;
        }
    } else if (FModificar) {
        for (size_t i = 0; i < kCampos.size(); ++i)
            FTabla->FieldByName(QLatin1String(kCampos[i]))->SetAsVariant(FOldValue[i]);
    }
    for (TMyDbEdit* e : FEdits)
        e->SetDataSource(nullptr);
}

namespace DiarioPresupuestos_Edit_LineaEstructura_CostesMano {

// Also returns false, without showing anything, when the journal, header or columns do not fit, so
// a caller cannot tell that from a cancelled dialog.
bool Abrir(Datos::TDatosDiarioLinOEstructura DiarioLOE, bool Modificar, const QString& FocusField)
{
    db::TDataSource* ds = fuenteCM(DiarioLOE);
    if (!ds || !ds->DataSet())
        return false;
    const Datos::TDatosDiario d = Datos::TDatosDiario(int(DiarioLOE));
    db::TDataSet* cab = Global::Diario_TablaCabecera(d);
    db::TDataSet* t = ds->DataSet();
    const QString opc = GeneralTable::TablaCampo_MarcaOpcional();
    // Labour kept in the lines, on a line of the current header.
    if (!cab || GeneralTable::TablaCampo_GetAsInteger(cab, QStringLiteral("MANOQUE") + opc, 0) != Datos::dmodEnLineas ||
        GeneralTable::TablaCampo_GetAsString(t, QStringLiteral("NUMERO"), QString()) !=
            GeneralTable::TablaCampo_GetAsString(cab, QStringLiteral("NUMERO"), QString()) ||
        GeneralTable::TablaCampo_GetAsInteger(t, QStringLiteral("VERSION") + opc, 0) !=
            GeneralTable::TablaCampo_GetAsInteger(cab, QStringLiteral("VERSION") + opc, 0))
        return false;
    // The form reaches these columns through FieldByName with no check of its own, so one missing
    // column is enough not to open it.
    for (const char* c : TDiarioPresupuestos_Edit_LineaEstructura_CostesMano_Form::kCampos)
        if (!t->FindField(QLatin1String(c)))
            return false;
    // The caller's field handlers come back whatever happens while the dialog is open.
    const GeneralTable::TTableSaved eventos(t, 0);
    return Dlg_Run([&] {
        auto form = Form_Create<TDiarioPresupuestos_Edit_LineaEstructura_CostesMano_Form>(Dlg_Owner());
        form->FDiarioLOE = DiarioLOE;
        form->FModificar = Modificar;
        form->FFocusField = FocusField;
        form->FChanges = false;
        return form->ShowModal() == mrOk && form->FChanges;
    });
}

} // namespace DiarioPresupuestos_Edit_LineaEstructura_CostesMano

} // namespace talvex
