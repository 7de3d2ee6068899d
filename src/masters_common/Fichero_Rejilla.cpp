// The browse form of a master edited in the grid (payment terms, VAT types):
// the grid edits the current row or a new one in place; the form checks
// the rights where editing starts, the row's fields as they are typed and
// again before the post, and stamps the user.
#include "controls/grids/MyDbGrid.h"
#include "controls/runtime/General_Focus.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/tablas/GeneralTable_Turno.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/General_Typed.h"
#include "masters_common/Fichero.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Formas.h"
#include "masters_common/Maestro_Operaciones.h"
#include "masters_common/Maestro_Reglas.h"
#include "platform/base/Exceptions.h"
#include "platform/db/DataSetTableModel.h"
#include "platform/db/Field.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"

#include <QApplication>

namespace talvex {

namespace {

using MaestroFormas::kCod;
using MaestroFormas::kCodigo;

bool editando(const db::TDataSet* t)
{
    return t->State() == db::dsEdit || t->State() == db::dsInsert;
}

} // namespace

void TFichero_Form::Rejilla_Instala()
{
    GeneralApollo::TApolloTable2* t = FMaestro.TablaPrincipal();
    db::TField* codigo = t->FieldByName(kCodigo);
    FCodigoSoloLectura = codigo->ReadOnly();
    // Codes typed in the grid are stored in capitals, as every search of
    // them seeks them, and shown so in the cell as they are typed.
    FCodigoMascara = codigo->EditMask();
    codigo->SetEditMask(QStringLiteral(">"));
    codigo->SetOnSetText([recorta = FMaestro.RecortaCodigo](db::TField* f, const QString& texto) {
        f->SetAsString(General::Str_Upper(recorta ? General::Str_Trim(texto) : texto));
    });
    codigo->SetOnValidate([this](db::TField* f) { Rejilla_Codigo_OnValidate(f); });
    t->FieldByName(FMaestro.CampoNombre)->SetOnValidate([this](db::TField* f) { Rejilla_Nombre_OnValidate(f); });
    for (const TMaestro_Rango& r : FMaestro.Rangos) {
        const QString campo = QLatin1String(r.Campo);
        db::TField* f = t->FieldByName(campo);
        // Typed and shown for editing with "," as the decimal point; the range
        // is checked on the typed number, before a value too wide for the
        // field reaches it.
        f->SetOnGetText([](db::TField* f, QString& texto, bool display) {
            texto = f->IsNull() ? QString()
                                : display ? QString::number(f->AsFloat(), 'f', f->Decimals()).replace(QLatin1Char('.'), QLatin1Char(','))
                                          : Maestro_TextoNumero(f->AsFloat(), f->Decimals());
        });
        f->SetOnSetText([this, &r, campo](db::TField* f, const QString& texto) {
            double v = 0;
            if (!Maestro_LeeNumero(texto, v))
                Rejilla_Refusa(campo, QString(), General::Motivo_NoEsNumero(f->DisplayLabel(), texto, f->Decimals() == 0));
            if (FValidar && (v < r.Min || v > r.Max))
                Rejilla_Refusa(campo, QString(),
                               General::Motivo_FueraDeRango(f->DisplayLabel(), r.Min, r.Max, f->Decimals()));
            f->SetAsTypedFloat(v);
        });
        f->SetOnValidate([this, &r, campo](db::TField* f) {
            if (FValidar && editando(f->DataSet()) && (f->AsFloat() < r.Min || f->AsFloat() > r.Max))
                Rejilla_Refusa(campo, QString(),
                               General::Motivo_FueraDeRango(f->DisplayLabel(), r.Min, r.Max, f->Decimals()));
        });
    }
    t->SetAfterInsert([this](db::TDataSet* d) {
        // A new row starts empty, its numbers at 0, with the declared values.
        const bool antes = std::exchange(FValidar, false);
        try {
            GeneralTable::TablaRegistro_Inicializa(d);
            for (const auto& [campo, valor] : FMaestro.Iniciales)
                d->FieldByName(QLatin1String(campo))->SetAsVariant(valor);
        } catch (...) {
            FValidar = antes;
            throw;
        }
        FValidar = antes;
    });
    t->SetBeforePost([this](db::TDataSet* d) { Rejilla_BeforePost(d); });
    t->SetAfterPost([this](db::TDataSet*) { FTurnoRejilla.reset(); });
    t->SetOnPostError([this](db::TDataSet*, const std::exception&, db::TDataAction&) { FTurnoRejilla.reset(); });
    FValidar = true;
}

void TFichero_Form::Rejilla_Termina()
{
    FTurnoRejilla.reset();
    FValidar = false;
    GeneralApollo::TApolloTable2* t = FMaestro.TablaPrincipal();
    if (editando(t))
        t->Cancel();
    t->FieldByName(kCodigo)->SetReadOnly(FCodigoSoloLectura);
    t->FieldByName(kCodigo)->SetEditMask(FCodigoMascara);
}

void TFichero_Form::Rejilla_Boton(int Boton, bool& DefProc)
{
    GeneralApollo::TApolloTable2* t = FMaestro.TablaPrincipal();
    db::TField* codigo = t->FieldByName(kCodigo);
    switch (TMyDbGrid_Button(Boton)) {
    case mdgb_Edit:
        // The row is edited in place with its code fixed, taken first (a row
        // another workstation holds is waited for through the retry box).
        Maestro_CompruebaRequisitos(Maestro_RequisitosFicha(FMaestro, General::rem_Edit), t);
        GeneralTable::Tabla_EditReintentando(t, FMaestro.Caption, codigo->AsString().trimmed());
        codigo->SetReadOnly(true);
        break;
    case mdgb_Add:
        Maestro_CompruebaRequisitos(Maestro_RequisitosFicha(FMaestro, General::rem_Add), t);
        codigo->SetReadOnly(FCodigoSoloLectura);
        break;
    case mdgb_Delete:
        DefProc = false;
        Maestro_Borrar(FMaestro);
        break;
    case mdgb_Show:
        DefProc = false;   // there is no record form to show
        break;
    default:
        break;
    }
}

void TFichero_Form::Rejilla_Refusa(const QString& Campo, const QString& Mensaje, const QString& Motivo)
{
    // While a value is being typed the grid keeps its editor on it; otherwise
    // (the post) the editor opens on the field that refused.
    QWidget* foco = QApplication::focusWidget();
    const bool editor = foco && foco != Grid && Grid->isAncestorOf(foco);
    if (!editor && Grid->isVisible()) {
        for (int c = 0; c < Grid->model()->columnCount(); ++c) {
            const db::TField* f = Grid->ColumnField(c);
            if (f && f->FieldName().compare(Campo, Qt::CaseInsensitive) == 0) {
                const QModelIndex i = Grid->model()->index(Grid->Model()->CurrentRow(), c);
                Grid->setCurrentIndex(i);
                Grid->edit(i);
                break;
            }
        }
    }
    if (!Motivo.isEmpty()) {
        QWidget* donde = QApplication::focusWidget();
        General::Control_SayWhy(donde && (donde == Grid || Grid->isAncestorOf(donde)) ? donde : Grid, Motivo);
    }
    if (Mensaje.isEmpty())
        throw EAbort();
    throw EMessageAbort(Mensaje);
}

void TFichero_Form::Rejilla_Codigo_OnValidate(db::TField* Sender)
{
    if (!FValidar || Sender->DataSet()->State() != db::dsInsert)
        return;
    const QString codigo = FMaestro.RecortaCodigo ? General::Str_Trim(Sender->AsString()) : Sender->AsString();
    // An empty code or name is refused saying so (it was refused in silence).
    if (General::Str_IsBlank(codigo))
        Rejilla_Refusa(kCodigo, QString(), General::Motivo_Vacio(Sender->DisplayLabel()));
    const QString rechazo = Global::CodigoTecleado_Rechazo(codigo);
    if (!rechazo.isEmpty())
        Rejilla_Refusa(kCodigo, rechazo);
    if (GeneralApollo::Apollo_Repetido(FMaestro.TablaPrincipal(), FMaestro.TablaGemela(), kCod, FMaestro.Clave(codigo)))
        Rejilla_Refusa(kCodigo, FMaestro.MensajeDuplicado);
}

void TFichero_Form::Rejilla_Nombre_OnValidate(db::TField* Sender)
{
    if (!FValidar || !editando(Sender->DataSet()))
        return;
    if (General::Str_IsBlank(Sender->AsString()))
        Rejilla_Refusa(FMaestro.CampoNombre, QString(), General::Motivo_Vacio(Sender->DisplayLabel()));
}

void TFichero_Form::Rejilla_BeforePost(db::TDataSet* Sender)
{
    // A new row's code is checked and stored under the table's turn, so that
    // another workstation adding the same code meanwhile finds this one.
    if (Sender->State() == db::dsInsert && !FTurnoRejilla)
        FTurnoRejilla = std::make_unique<GeneralTable::TTurnoClaves>(FMaestro.TablaPrincipal(), FMaestro.Caption);
    try {
        Rejilla_Comprueba(Sender);
    } catch (...) {
        FTurnoRejilla.reset();
        throw;
    }
}

void TFichero_Form::Rejilla_Comprueba(db::TDataSet* Sender)
{
    db::TField* codigo = Sender->FieldByName(kCodigo);
    if (FMaestro.RecortaCodigo && Sender->State() == db::dsInsert && codigo->AsString() != General::Str_Trim(codigo->AsString())) {
        const bool antes = std::exchange(FValidar, false);
        codigo->SetAsString(General::Str_Trim(codigo->AsString()));
        FValidar = antes;
    }
    Rejilla_Codigo_OnValidate(codigo);
    Rejilla_Nombre_OnValidate(Sender->FieldByName(FMaestro.CampoNombre));
    for (const TMaestro_Rango& r : FMaestro.Rangos) {
        const double v = Sender->FieldByName(QLatin1String(r.Campo))->AsFloat();
        if (FValidar && (v < r.Min || v > r.Max))
            Rejilla_Refusa(QLatin1String(r.Campo), QString(),
                           General::Motivo_FueraDeRango(Sender->FieldByName(QLatin1String(r.Campo))->DisplayLabel(),
                                                        r.Min, r.Max, Sender->FieldByName(QLatin1String(r.Campo))->Decimals()));
    }
    const QString sello = FMaestro.CampoSello();
    if (!sello.isEmpty() && (Sender->State() == db::dsInsert || MaestroFormas::SellaAlModificar()))
        Sender->FieldByName(sello)->SetAsString(Global::UsuarioActual);
}

} // namespace talvex
