#include "journal/dialogs/DiarioPresupuestos_Edit_DespunteModo.h"

#include "controls/dialogs/DlgBase.h"
#include "foundation/GeneralApollo.h"
#include "controls/General_Controls.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyDbComboBox.h"
#include "controls/inputs/MyDbEdit.h"
#include "controls/inputs/MyPanel.h"
#include "foundation/GeneralTable_Fields.h"
#include "foundation/General_Abort.h"
#include "journal/Diario_Formas.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_Dialogos_Reglas.h"
#include "platform/base/Guard.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "store/Global_Carpetas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace talvex {

using namespace Datos;
namespace DptR = DiarioPresupuestos_Edit_DespunteModo;

TDiarioPresupuestos_Edit_DespunteModo_Form::TDiarioPresupuestos_Edit_DespunteModo_Form(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("DiarioPresupuestos_Edit_DespunteModo_Form"));
    setWindowTitle(QStringLiteral("Despunte y prorrateo"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    const TDiarioBarraSuperior barra = Diario_BarraSuperior(this, raiz, true);
    PanelBotones = barra.Panel;
    Button_Exit = barra.Exit;
    Button_Save = barra.Save;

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
        Controles.push_back(w);
        ++f;
    }
    g->setColumnStretch(1, 1);
    raiz->addWidget(datos, 1);
}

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
    FFields.clear();
    for (const DptR::TCampoDespunte& c : campos)
        FFields.push_back(FTabla->FieldByName(QLatin1String(c.Campo)));
    for (db::TField* f : FFields)
        FOldValue.push_back(f->AsVariant());
    FEventos.emplace(FTabla, 0);
    for (int i = 0; i < int(FFields.size()); ++i) {
        if (!campos[std::size_t(i)].Comprobado)
            continue;
        FFields[std::size_t(i)]->SetOnValidate([this, i](db::TField*) { Valida(i); });
        if (campos[std::size_t(i)].Tipo != DptR::tcEdit)
            continue;
        // A typed number outside the range (10000 does not even fit the
        // column) is refused before it reaches the record.
        FFields[std::size_t(i)]->SetOnSetText([this, i](db::TField* campo, const QString& texto) {
            double v = 0;
            QWidget* ed = Controles[std::size_t(i)];
            General::Control_AbortIf(ed, !DiarioPresupuestos_Edit_Porcentajes::LeeNumero(texto, v));
            if (FValidar)
                General::Control_AbortIf(ed, !DptR::Valido(campo->FieldName(), v));
            campo->SetAsFloat(v);
        });
    }

    // The combos before binding: the two enumerations and the levels 0 to 8
    // (the optimiser never finishes level 9).
    auto* perTip = static_cast<TMyDbComboBox*>(Controles[0]);
    auto* ofeTip = static_cast<TMyDbComboBox*>(Controles[2]);
    auto* nivel = static_cast<TMyDbComboBox*>(Controles[7]);
    DatosDptPerfiles_Que_LlenaCombo(perTip, false);
    DatosDptOfertas_Que_LlenaCombo(ofeTip, false);
    QStringList niveles;
    for (int n = 0; n <= int(DptR::Busca(QStringLiteral("DPTOPTNIV"))->Maximo); ++n)
        niveles << QString::number(n);
    nivel->SetItems(niveles);
    // The combo matches the field's display text, which is blank for 0.
    niveles[0].clear();
    nivel->SetValues(niveles);
    // A stored 9 is shown, and kept on OK, as the highest level offered.
    db::TField* niv = FFields[7];
    if (FModificar && niv->AsInteger() > int(DptR::Busca(QStringLiteral("DPTOPTNIV"))->Maximo))
        niv->SetAsInteger(int(DptR::Busca(QStringLiteral("DPTOPTNIV"))->Maximo));
    for (QWidget* w : Controles)
        if (auto* d = dynamic_cast<TDbFieldControl*>(w))
            d->SetDataSource(FDatasource);
    FValidar = true;

    setWindowTitle(QStringLiteral("Despunte y prorrateo"));
    General::MyStyle_LoadPanel(PanelBotones);
    General::MyStyle_LoadButtons_ExitSave(Button_Exit, Button_Save, FModificar);
    Diario_Hint(Button_Save, QStringLiteral("Pulse para guardar los cambios (<Intro>)"));
    Diario_Hint(Button_Exit, QStringLiteral("Pulse para salir sin guardar los cambios (<Esc>)"));
    const QPalette pal = palette();
    for (QWidget* w : Controles)
        General::Control_SetReadOnly(w, FModificar, pal.color(QPalette::Button), pal.color(QPalette::Base));
    // The buttons stay whole when the rows below have to scroll.
    PanelBotones->setMinimumHeight(PanelBotones->sizeHint().height());
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);

    QWidget* foco = Button_Exit;
    for (std::size_t i = 0; i < campos.size(); ++i)
        if (FModificar && FFocusField == QLatin1String(campos[i].Campo) && General::Control_GetWritable(Controles[i]))
            foco = Controles[i];
    General::Control_SetFocus(foco);
}

void TDiarioPresupuestos_Edit_DespunteModo_Form::Valida(int I)
{
    QWidget* w = Controles[std::size_t(I)];
    if (!FValidar || !General::Control_GetWritable(w))
        return;
    FValidar = false;
    struct Rearma {
        bool& v;
        ~Rearma() { v = true; }
    } rearma{FValidar};
    db::TField* f = FFields[std::size_t(I)];
    General::Control_AbortIf(w, !DptR::Valido(f->FieldName(), f->AsFloat()));
}

bool TDiarioPresupuestos_Edit_DespunteModo_Form::Form_OnCloseQuery(int modalResult)
{
    if (!FModificar || modalResult != mrOk)
        return true;
    if (!General::Control_TakeFocus(Button_Save) || !Button_Save->hasFocus())
        return false;
    return Guard::run([this] {
        for (int i = 0; i < int(FFields.size()); ++i)
            Valida(i);
    });
}

void TDiarioPresupuestos_Edit_DespunteModo_Form::Form_OnHide()
{
    if (FModificar && ModalResult() == mrOk) {
        FChanges = false;
        for (std::size_t i = 0; i < FFields.size(); ++i)
            FChanges = FChanges || FFields[i]->AsVariant() != FOldValue[i];
    } else if (FModificar) {
        FValidar = false;
        for (std::size_t i = 0; i < FFields.size(); ++i)
            if (FFields[i]->AsVariant() != FOldValue[i])
                FFields[i]->SetAsVariant(FOldValue[i]);
    }
    FEventos.reset();
    for (QWidget* w : Controles)
        if (auto* d = dynamic_cast<TDbFieldControl*>(w))
            d->SetDataSource(nullptr);
    FValidar = false;
}

namespace DiarioPresupuestos_Edit_DespunteModo {

bool Abrir(TDatosDiario Diario, bool Modificar, const QString& FocusField)
{
    if (Diario < dd_Presupuestos || Diario > dd_Albaranes)
        return false;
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
