// What the record form adds for articles (accessories, free materials): the
// picture with its two buttons and the finishes proposed to a new record.
#include "masters_common/Fichero_Edit.h"

#include "platform/db/ControlsOff.h"
#include "controls/drawing/ImageExt.h"
#include "controls/inputs/MyDbEdit.h"
#include "controls/runtime/General_Style.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/tablas/GeneralTable_Undo.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/UiHooks.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Formas.h"
#include "masters_common/Maestro_Imagen.h"
#include "masters_common/Maestro_Reglas.h"
#include "platform/base/Guard.h"
#include "platform/db/Field.h"
#include "store/Global_Lookups.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvex {

// Builds the picture column and hangs it in the header grid. The header's own rows must be in
// place first: the row count is read once at the end, and rows added later would not be spanned.
void TFichero_Edit_Form::ConstruyeImagen()
{
    QWidget* cabecera = FCabecera->parentWidget();
    auto* columna = new QVBoxLayout;
    columna->setSpacing(2);
    EdImagen = new TMyImage(cabecera);
    EdImagen->setObjectName(QStringLiteral("EdImagen"));
    EdImagen->setBorderStyle(TImageBorderStyle::bsSingle);
    EdImagen->setFixedSize(160, 110);
    EdImagen->setStretch(true);
    EdImagen->setProportional(true);
    EdImagen->setCenter(true);
    columna->addWidget(EdImagen);
    auto* botones = new QHBoxLayout;
    const auto boton = [&](const char* nombre, const char* glifo, const char* hint) {
        // Tab goes from field to field, past the picture.
        QToolButton* b = MaestroFormas::BotonBarra(cabecera, QLatin1String(nombre), glifo, MaestroFormas::Utf8(hint));
        // The button is captured by value because the local pointer ends with this call.
        // Button_OnClick runs inside Guard::run since an exception must not leave a slot and
        // travel through Qt's event delivery.
        connect(b, &QToolButton::clicked, this, [this, b] { Guard::run([&] { Button_OnClick(b); }); });
        botones->addWidget(b);
        return b;
    };
    Imagen_Button_Add = boton("Imagen_Button_Add", "ADD", "Pulse para cargar una imágen");
    Imagen_Button_Delete = boton("Imagen_Button_Delete", "DELETE", "Pulse para eliminar la imágen");
    botones->addStretch(1);
    columna->addLayout(botones);
    columna->addStretch(1);
    FCabecera->addLayout(columna, 0, 4, std::max(1, FCabecera->rowCount()), 1);
}

// Gives each edit a minimum width taken from its field's size: half a "W" per character, at most
// 13 characters, plus 24 pixels. With a "W" of 12 pixels, size 4 gives 12*4/2+24 = 48 and size 40
// gives 12*13/2+24 = 102. The edit's own maximum width still caps the result.
void TFichero_Edit_Form::AjustaAnchos()
{
    const GeneralApollo::TApolloTable2* t = FMaestro.TablaPrincipal();
    const int w = fontMetrics().horizontalAdvance(QLatin1Char('W'));
    for (const TMaestro_Control& c : FMaestro.Controles) {
        auto* e = qobject_cast<TMyDbEdit*>(ControlDe(QLatin1String(c.Campo)));
        const db::TField* f = t ? t->FindField(QLatin1String(c.Campo)) : nullptr;
        // Left alone are controls that are not a TMyDbEdit, fields the table lacks, controls
        // flagged mco_Ancho or mco_SinColocar, and fields that report no size.
        if (!e || !f || (c.Opciones & (mco_Ancho | mco_SinColocar)) || f->Size() <= 0)
            continue;
        e->setMinimumWidth(std::min(e->maximumWidth(), w * std::min(f->Size(), 13) / 2 + 24));
    }
}

void TFichero_Edit_Form::ActualizaImagen()
{
    // The buttons are null while ConstruyeImagen has not run, hence the test on each pointer.
    const bool escribe = FEditMode != General::rem_Show;
    for (QToolButton* b : {Imagen_Button_Add, Imagen_Button_Delete})
        if (b)
            b->setEnabled(escribe);
}

void TFichero_Edit_Form::MuestraImagen()
{
    if (EdImagen)
        Maestro_MuestraImagen(EdImagen, FMaestro.TablaPrincipal()->FindField(QLatin1String(FMaestro.CampoImagen)));
}

// Changes the picture field of the current record and redraws it. No Post is called here, so the
// change stays with the record being edited. A sender that is neither button, or a load that
// returns false, leaves without redrawing.
void TFichero_Edit_Form::Button_OnClick(QWidget* Sender)
{
    if (!EdImagen || FEditMode == General::rem_Show)
        return;
    GeneralApollo::TApolloTable2* t = FMaestro.TablaPrincipal();
    db::TField* campo = t->FieldByName(QLatin1String(FMaestro.CampoImagen));
    if (Sender == Imagen_Button_Delete)
        campo->Clear();
    else if (Sender != Imagen_Button_Add ||
             !Maestro_CargaImagen(FMaestro.TituloImagen, t->FieldByName(MaestroFormas::kCodigo)->AsString(), campo))
        return;
    MuestraImagen();
}

// Adds one detail row for each finish the user picks. It needs the record's key already saved
// (FClaveGuardada), because the new rows carry that code.
void TFichero_Edit_Form::ProponeAcabados()
{
    const TMaestro_Filas* filas = FMaestro.FilasDetalle();
    GeneralApollo::TApolloTable2* d = FMaestro.TablaDetalle();
    if (!filas || !d || !FClaveGuardada)
        return;
    const QString codigo = FMaestro.TablaPrincipal()->FieldByName(MaestroFormas::kCodigo)->AsString();
    db::TApolloTable* gemela = d->TablaAux();
    // Without a twin table the rows cannot be looked up, and the answer is then taken as "there
    // are rows".
    const bool hayFilas =
        !gemela || GeneralApollo::Apollo_Existe(gemela, MaestroFormas::kCod, Maestro_ClaveFilas(codigo));
    if (!Maestro_ProponeAcabados(filas, FEditMode, FAddedAcabados, hayFilas))
        return;
    // Set before the chooser opens, so that a cancelled or empty choice also counts as proposed.
    FAddedAcabados = true;
    QStringList acabados;
    if (!Global::Acabados_SeleccionaVarios(acabados, true) || acabados.isEmpty())
        return;
    const std::unique_ptr<Progress> progreso = UiHooks::OpenProgress(filas->TextoPropuesta(), false);
    const MaestroFormas::TSinValidar sinValidar(FValidar);
    // Both guards stand outside the block below, so on a failure the undo scope ends first, while
    // they still hold.
    const db::TControlsOff apagados(d);
    {
        // The chosen rows are added together or not at all.
        GeneralTable::TUndoScope todo;
        for (const QString& acabado : acabados) {
            d->Append();
            try {
                // Goes first because it resets the whole row; after the assignments it would wipe
                // the code and the finish.
                GeneralTable::TablaRegistro_Inicializa(d);
                d->FieldByName(MaestroFormas::kCodigo)->SetAsString(codigo);
                d->FieldByName(QStringLiteral("ACABADO"))->SetAsString(General::Str_TrimRight(acabado));
                for (const auto& [campo, valor] : filas->InicialesPropuesta)
                    d->FieldByName(QLatin1String(campo))->SetAsVariant(valor);
                d->Post();
            } catch (...) {
                // Drops the half-filled row so that the table is out of insert state before the
                // exception passes the uncommitted scope.
                d->Cancel();
                throw;
            }
        }
        todo.Commit();
    }
}

} // namespace talvex
