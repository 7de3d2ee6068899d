/*
 * Handles the field edits and save checks of a record form used by two masters, told apart by
 * Maestro().Fichero. Edits reach the code, tax-id and postal-code handlers through the field
 * events set in InstalaEventos; a save calls the code and tax-id handlers directly from
 * Tabla_BeforePost. Those three handlers return at once while FValidar is off, and switch it off
 * for their own writes so that a SetAsString does not start another of them. FCodigoPropuesto and
 * FCodigoTomado carry the proposed code from IniciaRegistro through the save to the message in
 * Form_OnCloseQuery.
 */
#include "masters_business/Fichero_Terceros_Edit.h"

#include "controls/General_Controls.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_Labels.h"
#include "controls/inputs/MyDbEdit.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "masters_business/Terceros_Reglas.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Formas.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Lookups.h"

#include <utility>

namespace talvex {

namespace {

using MaestroFormas::kCod;
using MaestroFormas::kCodigo;

const QString kCifNif = QStringLiteral("CIFNIF");
const QString kCodPos = QStringLiteral("CODPOS");
const QString kPais = QStringLiteral("PAIS");

} // namespace

bool Terceros_Escribible(QWidget* control)
{
    return control && General::Control_GetWritable(control);
}

// Moves ConfigurAUX to its first record, so callers must not count on its position afterwards. A
// null Data, a closed table, an empty table and a field that is not found all give Defecto.
QVariant Terceros_Configuracion(const QString& Campo, const QVariant& Defecto)
{
    db::TApolloTable* c = Data ? &Data->ConfigurAUX : nullptr;
    if (!c || !c->Active())
        return Defecto;
    c->First();
    const db::TField* f = c->Eof() ? nullptr : c->FindField(Campo);
    return f ? f->AsVariant() : Defecto;
}

TFichero_Terceros_Edit_Form::TFichero_Terceros_Edit_Form(const TMaestro& Maestro, const QString& Palabra,
                                                         QWidget* parent)
    : TFichero_Edit_Form(Maestro, parent), FPalabra(Palabra)
{
}

QString Terceros_TextoRenumerado(const QString& Palabra, const QString& Tomado, const QString& Dado)
{
    // With "proveedor", "000000012" and "000000013" the text reads: Otro puesto ha guardado el
    // proveedor 000000012 mientras tanto: el nuevo proveedor es el 000000013.
    return QStringLiteral("Otro puesto ha guardado el ") + Palabra + u' ' + General::Str_Trim(Tomado) +
           QStringLiteral(" mientras tanto: el nuevo ") + Palabra + QStringLiteral(" es el ") + General::Str_Trim(Dado) +
           u'.';
}

void TFichero_Terceros_Edit_Form::Form_OnCreate()
{
    TFichero_Edit_Form::Form_OnCreate();
    FLast_CODPOS.clear();
    FCodigoPropuesto.clear();
    FCodigoTomado.clear();
}

bool TFichero_Terceros_Edit_Form::Form_OnCloseQuery(int ModalResult)
{
    // Noted before the base handler runs, so the test below does not depend on what that handler
    // does to FEditMode.
    const bool nuevo = FEditMode == General::rem_Add && ModalResult == mrOk;
    if (!TFichero_Edit_Form::Form_OnCloseQuery(ModalResult))
        return false;
    // Told once the record is stored, with the table's turn given back.
    if (nuevo && !FCodigoTomado.isEmpty() && Maestro().TablaPrincipal()->State() == db::dsBrowse)
        General::Msg_Info(Terceros_TextoRenumerado(FPalabra, FCodigoTomado,
                                                   Maestro().TablaPrincipal()->FieldByName(kCodigo)->AsString()));
    return true;
}

// fm_Clientes draws from the customers' codes and any other master from the suppliers', so a third
// master on this form would need its own branch.
bool TFichero_Terceros_Edit_Form::CodigoSiguiente(QString& Codigo) const
{
    return Maestro().Fichero == Global::fm_Clientes ? Global::Clientes_CodigoSiguiente(Codigo)
                                                    : Global::Proveedo_CodigoSiguiente(Codigo);
}

// The code is settled first, so that a refused add has written no other default.
void TFichero_Terceros_Edit_Form::IniciaRegistro(db::TDataSet* Tabla)
{
    QString codigo;
    if (!CodigoSiguiente(codigo)) {
        // Never a record without a code: the add is refused.
        Tabla->Cancel();
        // Cancel comes before this message, so the dataset has already left its insert when the
        // add is refused.
        General::AbortMsg(QStringLiteral("No se puede añadir: no queda ningún código libre de nueve dígitos."));
    }
    Tabla->FieldByName(kCodigo)->SetAsString(codigo);
    // Kept exactly as written to the field, because Codigo_OnChange compares the two to tell an
    // untouched proposal from a typed code.
    FCodigoPropuesto = codigo;
    // With no configuration record the variant is empty and the field receives an empty text.
    // EMPPAIS feeds PAIS; the two fields below have the same name in both tables.
    Tabla->FieldByName(kPais)->SetAsString(Terceros_Configuracion(QStringLiteral("EMPPAIS")).toString().trimmed());
    for (const char* campo : {"TIPOIVA", "FORMAPAGO"})
        Tabla->FieldByName(QLatin1String(campo))
            ->SetAsString(Terceros_Configuracion(QLatin1String(campo)).toString().trimmed());
}

void TFichero_Terceros_Edit_Form::InstalaEventos(db::TDataSet* Tabla)
{
    // Starts from the record's own postal code, so that only a later, different one counts as a
    // change and writes the province.
    FLast_CODPOS = Tabla->FieldByName(kCodPos)->AsString();
    db::TField* codigo = Tabla->FieldByName(kCodigo);
    // The code is checked as it changes, not by a validator, since the handler may rewrite it with
    // the padded form or another number.
    codigo->SetOnValidate(nullptr);
    codigo->SetOnChange([this](db::TField* f) { Codigo_OnChange(f, true); });
    Tabla->FieldByName(kCifNif)->SetOnValidate([this](db::TField* f) { CifNif_OnValidate(f); });
    Tabla->FieldByName(kCodPos)->SetOnChange([this](db::TField* f) { CodPos_OnChange(f); });
}

void TFichero_Terceros_Edit_Form::Codigo_OnChange(db::TField* Sender, bool Cambiado)
{
    // Nothing is checked or rewritten while FValidar is off or the box cannot be written, and this
    // holds for the calls made by a save too.
    if (!FValidar || !Terceros_Escribible(EdCodigo))
        return;
    // Without this, writing the padded code would come back here as a user change and clear
    // FCodigoPropuesto.
    const TSinValidarTerceros sinValidar(FValidar);
    QString siguiente;
    const QString tecleado = Sender->AsString();
    if (General::Str_IsBlank(tecleado))
        CodigoSiguiente(siguiente);
    else if (Cambiado)
        FCodigoPropuesto.clear();   // the user's own code from now on
    // Typed "12" becomes "000000012". A blank takes siguiente; if that is empty too, the code
    // stays empty, is not Valido and is refused below.
    Terceros::TCodigo c = Terceros::Codigo_Normaliza(tecleado, siguiente);
    // Trailing blanks are ignored in the comparison, so a value that differs only in them is not
    // written again.
    if (c.Codigo != General::Str_TrimRight(tecleado))
        Sender->SetAsString(c.Codigo);
    if (!siguiente.isEmpty())
        FCodigoPropuesto = siguiente;
    General::Control_RefuseIf(EdCodigo, !c.Valido,
                              Terceros::Codigo_Motivo(General::Control_Label(EdCodigo), tecleado));
    GeneralApollo::TApolloTable2* tabla = Maestro().TablaPrincipal();
    // Captures c by reference, so the second call, after c.Codigo has been replaced, looks for the
    // new code.
    const auto repetido = [&] {
        return GeneralApollo::Apollo_Repetido(tabla, Maestro().TablaGemela(), kCod, Maestro().Clave(c.Codigo));
    };
    if (!repetido())
        return;
    // The proposal, left as it was, stored by another workstation since it
    // was made: the next free code, as a new record is proposed (the save
    // checks it again under the table's turn, so nobody stores it
    // meanwhile). A code the user typed is refused.
    QString otro;
    // Say 000000012 was proposed and is now taken, and 000000013 is free: the field gets 000000013
    // and FCodigoTomado keeps 000000012. If the next code is no different from the present one,
    // there is nothing to move to.
    if (tabla->State() == db::dsInsert && !FCodigoPropuesto.isEmpty() && c.Codigo == FCodigoPropuesto &&
        CodigoSiguiente(otro) && otro != c.Codigo) {
        // Only the first loss is kept, so after two renumberings the message still names the code
        // first proposed.
        if (FCodigoTomado.isEmpty())
            FCodigoTomado = c.Codigo;
        // The proposal moves along with the field, so the later check in Tabla_BeforePostClave can
        // renumber once more.
        c.Codigo = FCodigoPropuesto = otro;
        Sender->SetAsString(otro);
        if (!repetido())
            return;
    }
    // Reached by a typed code that is taken, and by a proposal whose replacement is taken as well.
    General::Control_Error(EdCodigo, Maestro().MensajeDuplicado);
}

void TFichero_Terceros_Edit_Form::CifNif_OnValidate(db::TField* Sender)
{
    QWidget* control = ControlDe(kCifNif);
    if (!FValidar || !Terceros_Escribible(control))
        return;
    const TSinValidarTerceros sinValidar(FValidar);
    db::TDataSet* t = Sender->DataSet();
    // The country decides which rules apply, so PAIS must already hold its final value when this
    // runs.
    const Terceros::TCifNif r = Terceros::CifNif_Revisa(Sender->AsString(), t->FieldByName(kPais)->AsString());
    if (r.Texto != Sender->AsString())
        Sender->SetAsString(r.Texto);
    // No keeps the focus on the box with the tax id as it was normalised,
    // still to be written, so that the user mends it.
    const auto rehusaSi = [&](bool no) {
        if (!no)
            return;
        if (auto* e = qobject_cast<TMyDbEdit*>(control)) {
            e->setText(r.Texto);
            // QLineEdit's setText does not emit textEdited, so the signal is sent by hand.
            emit e->textEdited(r.Texto);   // pending, as if typed
        }
        General::Control_Abort(control);
    };
    // A blank id that the user accepts skips the duplicate search, so several records may have
    // none.
    if (r.Pregunta == Terceros::cnp_Vacio) {
        rehusaSi(!General::Msg_Confirm(Terceros::kPreguntaCifNifVacio));
        return;
    }
    // An incorrect id that the user accepts goes on to the duplicate question, so one save can ask
    // twice.
    if (r.Pregunta == Terceros::cnp_Incorrecto)
        rehusaSi(!General::Msg_Confirm(Terceros::kPreguntaCifNifIncorrecto));
    db::TApolloTable* gemela = Maestro().TablaGemela();
    // The search key is padded to fifteen characters: a nine-character id gets six blanks.
    if (GeneralApollo::Apollo_Repetido(Maestro().TablaPrincipal(), gemela, QStringLiteral("CIF"),
                                       General::Str_PadRight(r.Texto, Terceros::kAnchoCifNif))) {
        // The name is read from the twin table, which the search has to leave on the record it
        // found.
        const QString nombre = General::Str_TrimRight(gemela->FieldByName(Maestro().CampoNombre)->AsString());
        rehusaSi(!General::Msg_Confirm(Terceros::PreguntaCifNifRepetido(FPalabra, nombre)));
    }
}

void TFichero_Terceros_Edit_Form::CodPos_OnChange(db::TField* Sender)
{
    if (!FValidar || !Terceros_Escribible(ControlDe(kCodPos)))
        return;
    const TSinValidarTerceros sinValidar(FValidar);
    db::TDataSet* t = Sender->DataSet();
    const QString provincia =
        Terceros::Provincia_DeCambio(FLast_CODPOS, Sender->AsString(), t->FieldByName(kPais)->AsString());
    // An empty result leaves PROVIN as it stands, including a province typed by hand.
    if (!provincia.isEmpty())
        t->FieldByName(QStringLiteral("PROVIN"))->SetAsString(provincia);
    FLast_CODPOS = Sender->AsString();
}

void TFichero_Terceros_Edit_Form::Referencia(const char* Campo)
{
    // A field with no declared reference passes silently, so the names given here must match those
    // in Referencias.
    for (const TMaestro_Referencia& r : Maestro().Referencias)
        if (qstrcmp(r.Campo, Campo) == 0)
            Referencia_OnChange(r);
}

void TFichero_Terceros_Edit_Form::Tabla_BeforePost(db::TDataSet* Sender)
{
    // Passing false keeps FCodigoPropuesto, without which a proposal taken by another workstation
    // could not be renumbered. The country is checked before the tax id, which depends on it, and
    // the stamp goes last, after the checks.
    Codigo_OnChange(Sender->FieldByName(kCodigo), false);
    Nombre_OnValidate(Sender->FieldByName(Maestro().CampoNombre));
    Referencia("PAIS");
    // The tax-id questions are asked again on every save that reaches them.
    CifNif_OnValidate(Sender->FieldByName(kCifNif));
    Referencia("TIPOIVA");
    Referencia("FORMAPAGO");
    ValidaResto(Sender);
    SellaUsuario(Sender);
}

void TFichero_Terceros_Edit_Form::Tabla_BeforePostClave(db::TDataSet* Sender)
{
    // The tax-id questions are left out here, so the user is not asked them while the table's turn
    // is held.
    Codigo_OnChange(Sender->FieldByName(kCodigo), false);
    SellaUsuario(Sender);
}

} // namespace talvex
