/*
 * Shows, changes or adds one detail row of a master in a modal form whose edits are bound straight
 * to the detail table. Abrir checks the table's state, the rights and the requirements, creates
 * the form and then sets its mode. Form_OnShow puts the table in insert or edit state and hooks
 * the field and post events, and Form_OnCloseQuery posts or cancels. FValidar silences the finish
 * check until the row is filled, and again while the check itself writes the field. A save repeats
 * that check in Tabla_BeforePost before looking for a duplicate.
 */
#include "masters_common/Fichero_Edit_EditAcabado.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/General_Controls.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Labels.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyDbEdit.h"
#include "controls/inputs/MyPanel.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/tablas/GeneralTable_Saved.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/General_Typed.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Formas.h"
#include "masters_common/Maestro_Operaciones.h"
#include "masters_common/Maestro_Reglas.h"
#include "platform/base/Guard.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "store/Global_Ajustes.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace talvex {

namespace {

using MaestroFormas::kCod;
using MaestroFormas::kCodigo;
const QString kAcabado = QStringLiteral("ACABADO");
using MaestroFormas::kPermisoCostes;
using MaestroFormas::Utf8;
// Serves both the search for a finish and the duplicate key, so a change here alters both.
constexpr int kAnchoAcabado = 4;


} // namespace

// Keeps references to the master and its row description, so both must outlive the form.
// FilasDetalle() is dereferenced at once and must not be null; Abrir tests it beforehand.
TFichero_Edit_EditAcabado_Form::TFichero_Edit_EditAcabado_Form(const TMaestro& Maestro, QWidget* parent)
    : TForm(parent), FMaestro(Maestro), FFilas(*Maestro.FilasDetalle())
{
    setObjectName(QStringLiteral("Fichero_") + Maestro.Nombre + QStringLiteral("_Edit_EditAcabado_Form"));
    setWindowTitle(FFilas.CaptionFicha);
    db::TDataSource* ds = Maestro.DataSourceDetalle();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    // Creates the two buttons through its last arguments; the style and hint calls at the end of
    // the constructor rely on them.
    PanelBotones = MaestroFormas::BarraBotones(this, layout, Button_Save, Button_Exit);

    auto* datos = new QWidget(this);
    datos->setObjectName(QStringLiteral("PanelDatos"));
    auto* g = new QGridLayout(datos);
    g->setContentsMargins(12, 10, 12, 6);
    g->setColumnStretch(2, 1);
    layout->addWidget(datos);
    layout->addStretch(1);

    const auto edit = [&](const QString& nombre, const QString& campo) {
        auto* e = new TMyDbEdit(datos);
        e->setObjectName(nombre);
        e->SetDataSource(ds);
        e->SetDataField(campo);
        return e;
    };
    const auto panel = [&](const QString& nombre) {
        QLabel* p = MaestroFormas::Etiqueta(datos, nombre, QStringLiteral("Nombre..."));
        p->setFrameShape(QFrame::StyledPanel);
        p->setMinimumWidth(260);
        return p;
    };
    EdCodigo = edit(QStringLiteral("EdCodigo"), kCodigo);
    EdCodigo->setMaximumWidth(150);
    PanCodigo = panel(QStringLiteral("PanCodigo"));
    g->addWidget(MaestroFormas::Etiqueta(datos, QStringLiteral("LabCodigo"), Utf8(FFilas.EtiquetaCodigo)), 0, 0);
    g->addWidget(EdCodigo, 0, 1);
    g->addWidget(PanCodigo, 0, 2);
    EdAcabado = edit(QStringLiteral("EdAcabado"), kAcabado);
    EdAcabado->SetUpperCase(true);
    EdAcabado->setMaximumWidth(150);
    MaestroFormas::Hint(EdAcabado, Utf8(FFilas.HintAcabado));
    PanAcabado = panel(QStringLiteral("PanAcabado"));
    MaestroFormas::Hint(PanAcabado, Utf8(FFilas.HintPanAcabado));
    g->addWidget(MaestroFormas::Etiqueta(datos, QStringLiteral("LabAcabado"), QStringLiteral("Acabado")), 1, 0);
    g->addWidget(EdAcabado, 1, 1);
    g->addWidget(PanAcabado, 1, 2);
    // The remaining rows come from the master's description: a check becomes a box that carries
    // its own caption, anything else a labelled edit. Whatever is flagged mco_Coste is also
    // collected in FCostes, labels included, so that Form_OnShow can hide it as a whole.
    for (const TMaestro_Control& c : FFilas.Controles) {
        const QString nombre = QLatin1String(c.Nombre);
        if (c.Tipo == mct_Check) {
            // A mark of the row ("Descuento"), its caption its label.
            auto* k = new TMyDBCheckBox(datos);
            k->setObjectName(nombre);
            k->SetCaption(Utf8(c.Etiqueta));
            k->SetDataSource(ds);
            k->SetDataField(QLatin1String(c.Campo));
            MaestroFormas::Hint(k, Utf8(c.Hint));
            g->addWidget(k, g->rowCount(), 1, 1, 2);
            FMarcas << k;
            if (c.Opciones & mco_Coste)
                FCostes << k;
            continue;
        }
        TMyDbEdit* e = edit(nombre, QLatin1String(c.Campo));
        e->setMaximumWidth(150);
        MaestroFormas::Hint(e, Utf8(c.Hint));
        // The first two letters of the control's name give way to "Lab", as EdAcabado pairs with
        // LabAcabado above.
        QLabel* l = MaestroFormas::Etiqueta(datos, QStringLiteral("Lab") + nombre.mid(2), Utf8(c.Etiqueta));
        l->setBuddy(e);
        // Read once, because adding the label already makes the grid grow. With two rows the label
        // goes to row 2; a second rowCount() would then answer 3 and put the edit one row lower.
        const int fila = g->rowCount();
        g->addWidget(l, fila, 0);
        g->addWidget(e, fila, 1);
        FEdits.insert(QLatin1String(c.Campo), e);
        if (c.Opciones & mco_Coste)
            FCostes << l << e;
    }
    General::MyStyle_LoadButtons_ExitSave(Button_Exit, Button_Save, true);
    MaestroFormas::Hint(Button_Exit, QStringLiteral("Pulse para salir sin guardar los cambios"));
    MaestroFormas::Hint(Button_Save, QStringLiteral("Pulse para salir guardando los cambios"));
}

// Defined here because the header only forward-declares TTablesSaved, and the unique_ptr needs the
// complete type to delete it.
TFichero_Edit_EditAcabado_Form::~TFichero_Edit_EditAcabado_Form() = default;

void TFichero_Edit_EditAcabado_Form::Form_OnCreate()
{
    FEditMode = General::rem_Show;
    FValidar = false;
    // The detail table is registered before Form_OnShow appends, edits or hooks it, and released
    // in Form_OnDestroy.
    FSaved = std::make_unique<GeneralTable::TTablesSaved>();
    FSaved->Add(FMaestro.TablaDetalle(), GeneralTable::tso_SetEdit);
}

void TFichero_Edit_EditAcabado_Form::Form_OnDestroy()
{
    FSaved.reset();
}

// Fills or takes the row first and sets FValidar last, so that preparing the row does not set off
// the finish check and its browse.
void TFichero_Edit_EditAcabado_Form::Form_OnShow()
{
    GeneralApollo::TApolloTable2* d = FMaestro.TablaDetalle();
    GeneralApollo::TApolloTable2* t = FMaestro.TablaPrincipal();
    if (FEditMode == General::rem_Add) {
        d->Append();
        GeneralTable::TablaRegistro_Inicializa(d);
        // Ties the new row to its master. EdCodigo is read-only in every mode, so the user cannot
        // supply this code.
        d->FieldByName(kCodigo)->SetAsString(t->FieldByName(kCodigo)->AsString());
    } else if (FEditMode == General::rem_Edit) {
        // Takes the row before anything can be typed in it, with a retry when it is held
        // elsewhere.
        GeneralTable::Tabla_EditReintentando(d, FFilas.CaptionFicha, d->FieldByName(kCodigo)->AsString());
    }
    d->FieldByName(kAcabado)->SetOnChange([this](db::TField* f) { Acabado_OnChange(f); });
    // Checks are skipped because they have no entry in FEdits.
    for (const TMaestro_Control& c : FFilas.Controles)
        if (c.Tipo != mct_Check)
            MaestroFormas::NumeroEditable(d->FieldByName(QLatin1String(c.Campo)), FEdits.value(QLatin1String(c.Campo)));
    d->SetBeforePost([this](db::TDataSet* s) { Tabla_BeforePost(s); });
    FValidar = true;

    // The mode serves as an index held within 0 to 2, so a value of 3 would take the last caption.
    setWindowTitle(FFilas.CaptionsFicha.at(size_t(std::clamp(int(FEditMode), 0, 2))));
    General::MyStyle_LoadPanel(PanelBotones);
    const bool escribe = FEditMode != General::rem_Show;
    General::MyStyle_SetButtons_ExitSave(Button_Exit, Button_Save, true, true, escribe);
    EdCodigo->SetReadOnly(true);
    // The finish can be typed only in a new row. This also governs Acabado_OnChange, which returns
    // at once when the edit is not writable.
    EdAcabado->SetReadOnly(FEditMode != General::rem_Add);
    for (TMyDbEdit* e : FEdits)
        e->SetReadOnly(!escribe);
    for (TMyDBCheckBox* k : FMarcas)
        k->SetDbReadOnly(!escribe);
    // Without the permission the cost controls are hidden, not removed. It is done before
    // adjustSize so that the form shrinks to what remains visible.
    const bool costes = Global::Permiso(kPermisoCostes);
    for (QWidget* w : FCostes)
        w->setVisible(costes);
    PanCodigo->setText(General::Str_TrimRight(t->FieldByName(FMaestro.CampoNombre)->AsString()));
    MuestraAcabado();
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);
    General::Control_SetFocus(std::vector<QWidget*>{EdCodigo, EdAcabado, Button_Exit});
}

// Reads the code from the field and not from the edit, so it has to run once the field holds its
// final value.
void TFichero_Edit_EditAcabado_Form::MuestraAcabado()
{
    QString nombre;
    Global::Acabados_Nombre(FMaestro.TablaDetalle()->FieldByName(kAcabado)->AsString(), nombre);
    PanAcabado->setText(nombre);
}

// Ends in one of two ways: the field holds a finish found or picked, or AbortSilent leaves by
// exception. When called from Tabla_BeforePost, that exception also stops the post.
void TFichero_Edit_EditAcabado_Form::Acabado_OnChange(db::TField* Sender)
{
    if (!FValidar || !General::Control_GetWritable(EdAcabado))
        return;
    // Writing the chosen code below fires this same event again; with FValidar off the inner call
    // returns at the first test.
    const MaestroFormas::TSinValidar sinValidar(FValidar);
    const TMaestro& acabados = Maestro_Basico(Global::fm_Acabados);
    db::TApolloTable* gemela = acabados.TablaGemela();
    const QString codigo = General::Str_Trim(Sender->AsString());
    // A blank code is not searched and counts as not found, which leads to the browse.
    const bool hallado = !codigo.isEmpty() && gemela && gemela->Active() &&
                         GeneralApollo::Apollo_Busca(gemela, kCod, Global::ClaveCodigo(codigo, kAnchoAcabado));
    if (!hallado) {
        // Required: a blank or unknown finish is chosen from the finishes' browse.
        const Global::TAbrirFichero& abrir = Global::AbrirFichero(Global::fm_Acabados);
        // The picked finish is read from the twin's current row, hence the test that it stands on
        // a valid record. A browse that is unavailable or closed without a choice refuses the
        // typed code.
        if (!abrir || !abrir(General::tem_SelectOne) || !gemela || !GeneralTable::Tabla_EnRegistroValido(gemela)) {
            MuestraAcabado();
            General::Control_Refuse(EdAcabado, General::Motivo_NoExiste(General::Control_Label(EdAcabado), codigo));
            General::AbortSilent();
        }
        Sender->SetAsString(General::Str_TrimRight(gemela->FieldByName(kCodigo)->AsString()));
    }
    MuestraAcabado();
}

void TFichero_Edit_EditAcabado_Form::Tabla_BeforePost(db::TDataSet* Sender)
{
    // Repeated here because a finish nobody touched fires no change event, and a blank one would
    // otherwise reach the table. It also goes before the key is built, since the browse may
    // replace the code.
    Acabado_OnChange(Sender->FieldByName(kAcabado));
    // In an existing row the finish is read-only, so a master may ask for the duplicate search
    // only on adding.
    if (FFilas.DuplicadoSoloAlAnadir && FEditMode != General::rem_Add)
        return;
    auto* d = FMaestro.TablaDetalle();
    const QString clave = Maestro_ClaveFilas(Sender->FieldByName(kCodigo)->AsString()) +
                          Global::ClaveCodigo(Sender->FieldByName(kAcabado)->AsString(), kAnchoAcabado);
    if (GeneralApollo::Apollo_Repetido(d, d->TablaAux(), kCod, clave))
        General::Control_Error(EdAcabado, FFilas.MensajeDuplicado);
}

// Returning false keeps the form open. Any result other than mrOk drops the changes; mrOk closes
// only if the post goes through Guard::run successfully.
bool TFichero_Edit_EditAcabado_Form::Form_OnCloseQuery(int ModalResult)
{
    if (FEditMode == General::rem_Show)
        return true;
    GeneralApollo::TApolloTable2* d = FMaestro.TablaDetalle();
    if (ModalResult != mrOk) {
        d->Cancel();
        return true;
    }
    return Guard::run([d] {
        // Brings what the bound edits still hold into the row, so that Post checks and stores the
        // latest text.
        d->UpdateRecord();
        d->Post();
    });
}

namespace Fichero_Edit_EditAcabado {

bool Abrir(const TMaestro& Maestro, General::TRecordEditMode Modo, General::TRecordEditMode ModoFicha)
{
    GeneralApollo::TApolloTable2* d = Maestro.TablaDetalle();
    // The constructor dereferences FilasDetalle(), so it is tested here. Browse state is required
    // because the form starts its own insert or edit on this table.
    if (!Maestro.FilasDetalle() || !d || !d->Active() || d->State() != db::dsBrowse)
        return false;
    return Dlg_Run([&] {
        GeneralTable::Tabla_AbortSiNoEnRegistroValido(Maestro.TablaPrincipal());
        if (Modo != General::rem_Add)
            GeneralTable::Tabla_AbortSiNoEnRegistroValido(d);
        General::AbortIf(!Maestro.Escribe() && Modo != General::rem_Show);
        General::AbortIf(!Maestro_ModoFilaValido(ModoFicha, Modo));
        Maestro_CompruebaRequisitos(Maestro_RequisitosFila(Maestro, Modo), d);
        auto form = Form_Create<TFichero_Edit_EditAcabado_Form>(Maestro, Dlg_Owner());
        // Set after creation, because Form_OnCreate puts the mode back to rem_Show, and before
        // ShowModal, because Form_OnShow acts on it.
        form->FEditMode = Modo;
        // Closing a row that was only shown answers false even with mrOk, so true means that a row
        // was saved.
        return form->ShowModal() == mrOk && Modo != General::rem_Show;
    });
}

} // namespace Fichero_Edit_EditAcabado

} // namespace talvex
