/*
 * Asks for a text and a place, then moves the customers browse to the next matching record. Abrir
 * checks the rights, runs the form and hands a copy of its parameters to Busca, which reads
 * through the twin table ClientesAUX so that the browse stays still until there is a result. The
 * last accepted search is kept in memory for the run: Form_OnShow loads it, Form_OnHide replaces
 * it after OK, and Olvida clears it.
 */
#include "masters_business/Fichero_Clientes_Buscar.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyPanel.h"
#include "controls/inputs/MyRadioButton.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/tablas/GeneralTable_Saved.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/UiHooks.h"
#include "masters_business/Clientes_Buscar_Reglas.h"
#include "masters_common/Maestro_Formas.h"
#include "platform/base/Guard.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Permisos.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <optional>

namespace talvex {

namespace {

constexpr int kPermisoClientes = 107;

std::optional<TFichero_Clientes_Buscar_Parametros>& guardados()
{
    // Being empty is different from holding defaults: it marks that no search has been stored yet,
    // and Olvida goes back to that state.
    static std::optional<TFichero_Clientes_Buscar_Parametros> p;   // empty: first use
    return p;
}

} // namespace

TFichero_Clientes_Buscar_Form::TFichero_Clientes_Buscar_Form(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("Fichero_Clientes_Buscar_Form"));
    setWindowTitle(QStringLiteral("Buscar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 8);
    auto* en = new QGroupBox(QStringLiteral("Buscar en"), this);
    en->setObjectName(QStringLiteral("PanelEn"));
    auto* radios = new QVBoxLayout(en);
    // The order must follow TEn, since a button's index is stored directly as the place: the
    // third, index 2, is en_Poblacion.
    const char* const textos[] = {"Nombre", "Dirección", "Población", "Código postal", "Teléfono"};
    for (int i = 0; i < 5; ++i) {
        EdEn[i] = new TMyRadioButton(en);
        EdEn[i]->setObjectName(QStringLiteral("EdEn") + QString::number(i));
        EdEn[i]->SetCaption(QString::fromUtf8(textos[i]));
        radios->addWidget(EdEn[i]);
    }
    layout->addWidget(en);
    auto* fila = new QHBoxLayout;
    fila->addWidget(MaestroFormas::Etiqueta(this, QStringLiteral("LabBuscar"), QStringLiteral("Buscar")));
    EdBuscar = new QLineEdit(this);
    EdBuscar->setObjectName(QStringLiteral("EdBuscar"));
    EdBuscar->setMinimumWidth(320);
    MaestroFormas::Hint(EdBuscar, QStringLiteral("Escriba las palabras a buscar"));
    fila->addWidget(EdBuscar, 1);
    layout->addLayout(fila);
    EdContinuar = new TMyCheckBox(this);
    EdContinuar->setObjectName(QStringLiteral("EdContinuar"));
    EdContinuar->SetCaption(QStringLiteral("Continuar"));
    MaestroFormas::Hint(EdContinuar, QStringLiteral("Indique quiere continuar una busqueda desde donde está ahora"));
    layout->addWidget(EdContinuar);
    MaestroFormas::PieBotones(this, layout, Button_Save, Button_Exit);
    General::MyStyle_LoadButtons_ExitOk(Button_Exit, Button_Save, true);
    // Typed in capitals; typing starts a new search.
    MaestroFormas::Mayusculas(EdBuscar);
    // textEdited is sent for the user's typing but not for setText, so Form_OnShow can fill in the
    // text without losing the stored Continuar.
    connect(EdBuscar, &QLineEdit::textEdited, this, [this] { EdBuscar_OnChange(); });
}

void TFichero_Clientes_Buscar_Form::Form_OnShow()
{
    setWindowTitle(QStringLiteral("Busqueda de cliente"));
    if (!guardados())
        guardados() = TFichero_Clientes_Buscar_Parametros{};
    FParametros = *guardados();
    for (int i = 0; i < 5; ++i)
        EdEn[i]->SetChecked(i == FParametros.En);
    EdBuscar->setText(FParametros.Buscar);
    EdContinuar->SetChecked(FParametros.Continuar);
    General::MyStyle_SetButtons_ExitOk(Button_Exit, Button_Save, true, true, true);
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);
    General::Control_SetFocus(EdBuscar);
    EdBuscar->selectAll();
}

void TFichero_Clientes_Buscar_Form::EdBuscar_OnChange()
{
    // A new text may match a record before the current one, which a continued search would pass
    // over.
    EdContinuar->SetChecked(false);
}

void TFichero_Clientes_Buscar_Form::DeControles()
{
    // Stays at -1 when no button is checked, which Form_OnCloseQuery refuses.
    FParametros.En = -1;
    for (int i = 0; i < 5; ++i)
        if (EdEn[i]->Checked())
            FParametros.En = i;
    FParametros.Buscar = EdBuscar->text();
    FParametros.Continuar = EdContinuar->Checked();
}

bool TFichero_Clientes_Buscar_Form::Form_OnCloseQuery(int ModalResult)
{
    // Leaving without OK is not held up by an invalid text.
    if (ModalResult != mrOk)
        return true;
    DeControles();
    return Guard::run([&] {
        // Comes before the text check because Motivo answers a missing place with the message
        // about the text, which would mislead.
        General::Control_RefuseIf(EdEn[0], FParametros.En < 0, QStringLiteral("Elija dónde buscar."));
        General::Control_RefuseIf(EdBuscar, !ClientesBuscar::Valida(FParametros.En, FParametros.Buscar),
                                  ClientesBuscar::Motivo(FParametros.En, FParametros.Buscar));
    });
}

void TFichero_Clientes_Buscar_Form::Form_OnHide()
{
    // A cancelled dialog leaves the stored search as it was.
    if (ModalResult() != mrOk)
        return;
    DeControles();
    guardados() = FParametros;
    // Set on the stored copy alone: the search about to run still obeys the box as the user left
    // it, while the next opening proposes to continue.
    guardados()->Continuar = true;
}

namespace Fichero_Clientes_Buscar {

// The reference points into the stored value, so it must not be used after Olvida.
const TFichero_Clientes_Buscar_Parametros& Guardados()
{
    if (!guardados())
        guardados() = TFichero_Clientes_Buscar_Parametros{};
    return *guardados();
}

void Olvida()
{
    guardados().reset();
}

bool Busca(const TFichero_Clientes_Buscar_Parametros& P)
{
    GeneralApollo::TApolloTable2* clientes = Data ? &Data->Clientes : nullptr;
    db::TApolloTable* gemela = Data ? &Data->ClientesAUX : nullptr;
    // Both tables have to be open; otherwise the search ends without a message.
    if (!clientes || !clientes->Active() || !gemela || !gemela->Active())
        return false;
    const std::unique_ptr<Progress> progreso = UiHooks::OpenProgress(QStringLiteral("Buscando"), false);
    const QString buscado = ClientesBuscar::Prepara(P.En, P.Buscar);
    std::vector<const db::TField*> campos;
    // The fields are looked up once, before the loop, and not again for each record.
    for (const QString& c : ClientesBuscar::Columnas(P.En))
        campos.push_back(gemela->FieldByName(c));
    int encontrado = -1;
    {
        // The twin follows the browse's order; it is put back afterwards.
        GeneralTable::TTableSaved guardada(gemela, GeneralTable::tso_RestoreIndexAndFilter |
                                                      GeneralTable::tso_RestorePosition);
        gemela->SetIndexName(clientes->IndexName());
        // Continuing starts one record after the browse's current one in its order, or the same
        // customer would be found again. The search ends at the last record and does not wrap
        // round to the first.
        if (P.Continuar && GeneralTable::Tabla_EnRegistroValido(clientes)) {
            gemela->Go(clientes->RecNo());
            gemela->Next();
        } else {
            gemela->First();
        }
        for (int n = 0; !gemela->Eof(); gemela->Next(), ++n) {
            // Handles pending events once in 512 records, at n = 511, 1023 and so on, so that the
            // window responds during a long search.
            if ((n & 511) == 511)
                QCoreApplication::processEvents();
            bool coincide = false;
            // One matching column is enough; once it is found the remaining ones are no longer
            // compared.
            for (const db::TField* f : campos)
                coincide = coincide || ClientesBuscar::Coincide(P.En, buscado, f->AsString());
            if (coincide) {
                encontrado = gemela->RecNo();
                break;
            }
        }
    }
    if (encontrado < 0) {
        General::Msg_Info(QStringLiteral("No encontrado"));
        return false;
    }
    // The number was read from the twin, so this relies on both tables numbering their records
    // alike.
    clientes->Go(encontrado);
    return true;
}

bool Abrir()
{
    GeneralApollo::TApolloTable2* clientes = Data ? &Data->Clientes : nullptr;
    if (!clientes || !clientes->Active())
        return false;
    return Dlg_Run([&] {
        Global::CompruebaIniciado();
        Global::CompruebaPermiso(kPermisoClientes, false);
        TFichero_Clientes_Buscar_Parametros p;
        {
            // The inner block destroys the form before the search starts; the parameters are
            // copied out first for that reason.
            auto form = Form_Create<TFichero_Clientes_Buscar_Form>(Dlg_Owner());
            if (form->ShowModal() != mrOk)
                return false;
            p = form->FParametros;
        }
        // The result is ignored: after OK Abrir gives true even when nothing was found, as Busca
        // has already told the user.
        Busca(p);
        return true;
    });
}

} // namespace Fichero_Clientes_Buscar

} // namespace talvex
