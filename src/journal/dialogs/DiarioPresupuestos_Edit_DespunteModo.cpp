/*
 * Shows and edits the trim settings directly on the header record of the chosen journal, driven by
 * the rules' field table. The constructor makes one row per table entry, so an entry's position is
 * also the index of its control, its field and its check. Abrir puts the journal, the mode and the
 * field to focus on the new form before ShowModal. Form_OnShow then opens the fields, fills the
 * combos, sets the ranges and binds last. Valido and Motivo take the same index to judge a value
 * and to word its refusal.
 */
#include "journal/dialogs/DiarioPresupuestos_Edit_DespunteModo.h"

#include "controls/runtime/General_Labels.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyDbComboBox.h"
#include "controls/inputs/MyDbEdit.h"
#include "foundation/general/General_Typed.h"
#include "journal/Diario_Formas.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_Dialogos_Reglas.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "store/Global_Carpetas.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QLabel>

namespace talvex {

using namespace Datos;
namespace DptR = DiarioPresupuestos_Edit_DespunteModo;

TDiarioPresupuestos_Edit_DespunteModo_Form::TDiarioPresupuestos_Edit_DespunteModo_Form(QWidget* parent)
    : TDiarioCamposForm(parent)
{
    setObjectName(QStringLiteral("DiarioPresupuestos_Edit_DespunteModo_Form"));
    setWindowTitle(QStringLiteral("Despunte y prorrateo"));
    auto* datos = new QWidget(this);
    datos->setObjectName(QStringLiteral("PanelDatos"));
    auto* g = new QGridLayout(datos);
    g->setContentsMargins(16, 12, 16, 16);
    int f = 0;
    for (const DptR::TCampoDespunte& c : DptR::Campos()) {
        const QString titulo = QString::fromUtf8(c.Titulo);
        const QString nombre = QLatin1String(c.Control);
        QWidget* w = nullptr;
        if (c.Tipo == DptR::tcCheck) {
            auto* k = new TMyDBCheckBox(datos);
            k->SetCaption(titulo);
            k->SetDataField(QLatin1String(c.Campo));
            w = k;
            g->addWidget(k, f, 1);
        } else {
            // The label takes the control's name without its "Ed": "EdDptPtjMed" gives
            // "LabDptPtjMed". Check boxes carry their own caption and leave column 0 empty.
            g->addWidget(Diario_Etiqueta(datos, QStringLiteral("Lab") + nombre.mid(2), titulo), f, 0);
            if (c.Tipo == DptR::tcCombo) {
                auto* cb = new TMyDbComboBox(datos);
                cb->SetDataField(QLatin1String(c.Campo));
                cb->setMinimumWidth(220);
                w = cb;
            } else {
                auto* e = new TMyDbEdit(datos);
                e->SetDataField(QLatin1String(c.Campo));
                e->setAlignment(Qt::AlignRight);
                e->setFixedWidth(90);
                w = e;
            }
            g->addWidget(w, f, 1, Qt::AlignLeft);
        }
        w->setObjectName(nombre);
        // Must grow in table order: Form_OnShow hands this list over beside the field names and
        // picks the combos from it by position.
        Controles.push_back(w);
        ++f;
    }
    g->setColumnStretch(1, 1);
    Raiz()->addWidget(datos, 1);
}

// A neutral state with no journal, table or source. It has to be in place before Abrir assigns the
// journal and the mode, or it would wipe them.
void TDiarioPresupuestos_Edit_DespunteModo_Form::Form_OnCreate()
{
    FDiario = dd_Unknow;
    FModificar = false;
    FFocusField.clear();
    FChanges = false;
    FTabla = nullptr;
    FDatasource = nullptr;
    FValidar = false;
}

void TDiarioPresupuestos_Edit_DespunteModo_Form::Form_OnShow()
{
    FTabla = Global::Diario_TablaCabecera(FDiario);
    FDatasource = Global::Diario_DataSourceCabecera(FDiario);
    const auto campos = DptR::Campos();
    QStringList nombres;
    for (const DptR::TCampoDespunte& c : campos)
        nombres << QLatin1String(c.Campo);
    // The check boxes have no check; the edits take typed numbers, which
    // 10000 does not even fit.
    AbreCampos(nombres, Controles, false, [&](int i) { return campos[std::size_t(i)].Comprobado; },
               [&](int i) { return campos[std::size_t(i)].Comprobado && campos[std::size_t(i)].Tipo == DptR::tcEdit; });

    // The combos before binding: the two enumerations and the levels 0 to 8
    // (the optimiser never finishes level 9).
    auto* perTip = static_cast<TMyDbComboBox*>(Controles[0]);
    // Positions 0, 2 and 7 are DPTPERTIP, DPTOFETIP and DPTOPTNIV in the rules' table. The casts
    // are unchecked, so moving a row there means changing these numbers and the 7 used for the
    // field below.
    auto* ofeTip = static_cast<TMyDbComboBox*>(Controles[2]);
    auto* nivel = static_cast<TMyDbComboBox*>(Controles[7]);
    DatosDptPerfiles_Que_LlenaCombo(perTip, false);
    DatosDptOfertas_Que_LlenaCombo(ofeTip, false);
    // A stored level above those offered (9, which the optimiser never
    // finishes) is shown as it is when the dialog only shows it, and in edit
    // mode as the highest level offered, which OK keeps.
    const int maximo = int(DptR::Busca(QStringLiteral("DPTOPTNIV"))->Maximo);
    db::TField* niv = FFields[7];
    const int guardado = niv->AsInteger();
    if (FModificar && guardado > maximo)
        niv->SetAsInteger(maximo);
    // With 8 as the highest level offered, a stored 9 that is only shown extends the list to 9. In
    // edit mode the field has just been lowered to 8, so the list ends there.
    const int ultimo = !FModificar && guardado > maximo && guardado <= DptR::kNivelGuardadoMaximo ? guardado : maximo;
    QStringList niveles;
    for (int n = 0; n <= ultimo; ++n)
        niveles << QString::number(n);
    // Items are what the user reads and values are what the field is matched with, so level 0
    // reads "0" but is matched as blank. Both lists must keep the same length and order.
    nivel->SetItems(niveles);
    // The combo matches the field's display text, which is blank for 0.
    niveles[0].clear();
    nivel->SetValues(niveles);
    // The ranges the checks hold the boxes to are the boxes' (the columns
    // hold negatives too).
    for (std::size_t i = 0; i < FFields.size(); ++i)
        if (const DptR::TCampoDespunte* c = DptR::Busca(FFields[i]->FieldName());
            c && c->Comprobado && c->Maximo > c->Minimo && qobject_cast<QLineEdit*>(FControles[i]))
            General::Control_SetRange(FControles[i], c->Minimo, c->Maximo, std::max(0, FFields[i]->Decimals()));
    // Binding waits until the lists and ranges exist, so that a stored value finds its entry in
    // the combo.
    EnlazaCampos();

    setWindowTitle(QStringLiteral("Despunte y prorrateo"));
    ColocaCampos();
}

// Goes by field name rather than by position, and accepts any value for a field whose table entry
// has no check.
bool TDiarioPresupuestos_Edit_DespunteModo_Form::Valido(int I, double Valor) const
{
    return DptR::Valido(FFields[std::size_t(I)]->FieldName(), Valor);
}

// Takes the caption and limits by position, so it relies on FFields being in the table's order.
// The decimals come from the field itself.
QString TDiarioPresupuestos_Edit_DespunteModo_Form::Motivo(int I) const
{
    const DptR::TCampoDespunte& c = DptR::Campos()[std::size_t(I)];
    return General::Motivo_FueraDeRango(QString::fromUtf8(c.Titulo), c.Minimo, c.Maximo,
                                        FFields[std::size_t(I)]->Decimals());
}

namespace DiarioPresupuestos_Edit_DespunteModo {

bool Abrir(TDatosDiario Diario, bool Modificar, const QString& FocusField)
{
    if (Diario < dd_Presupuestos || Diario > dd_Albaranes)
        return false;
    // The record check comes before the form is created. The result is true only after OK with
    // FChanges set, so an OK without changes counts as nothing done.
    return Dlg_Run([&] {
        db::TDataSet* cab = Global::Diario_TablaCabecera(Diario);
        Diario_AbortSiNoEnRegistro(cab);
        auto form = Form_Create<TDiarioPresupuestos_Edit_DespunteModo_Form>(Dlg_Owner());
        form->FDiario = Diario;
        form->FModificar = Modificar;
        form->FFocusField = FocusField;
        return form->ShowModal() == mrOk && form->FChanges;
    });
}

} // namespace DiarioPresupuestos_Edit_DespunteModo

} // namespace talvex
