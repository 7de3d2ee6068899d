/*
 * Builds the rows of a dialog from combos, code boxes and name panels, and looks a code up when
 * its box loses the focus. Busca registers a box with its panel, its master and two functions, and
 * makes the form the box's event filter. From then on eventFilter runs Sale for the box being
 * left, which settles the code first and writes its name to the panel last. FBuscando marks a
 * lookup in progress.
 */
#include "masters_profiles/perfiles/Fichero_Perfiles_Fila.h"

#include "controls/General_Controls.h"
#include "controls/inputs/MyComboBox.h"
#include "foundation/general/General_Text.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Formas.h"
#include "masters_profiles/parametros/Parametros_Reglas.h"
#include "platform/base/Guard.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace talvex {

TMyComboBox* TPerfilFila_Form::ComboDe(const char* Nombre, const char* Etiqueta, TLlena Llena, int Valor)
{
    TMyComboBox* c = Combo(Nombre, MaestroFormas::Utf8(Etiqueta));
    Llena(c, false);
    // The list is filled before this, because a position can only be selected among items that
    // exist.
    c->SetItemIndex(Parametros::ItemDeValor(Valor));
    return c;
}

QLineEdit* TPerfilFila_Form::Codigo(const char* Nombre, const char* Etiqueta, const QString& Valor, int Caracteres)
{
    QLineEdit* e = Edit(Nombre, MaestroFormas::Utf8(Etiqueta), QString(), Caracteres);
    e->setText(Valor);
    return e;
}

// Registers no lookup: both name panels are filled once, from the values given.
TMyComboBox* TPerfilFila_Form::GrupoPerfil(const QString& Perfil, int Utilizacion, const QString& Subutilizacion)
{
    Grupo("PanelPerfil", QStringLiteral("Perfil"), 0);
    QLineEdit* perfil = Codigo("EdPerfil", "Perfil", Perfil, 13);
    Panel(perfil, "PanPerfil")->setText(Dialogo_NombrePerfil(Perfil));
    TMyComboBox* uso = ComboDe("EdUtilizacion", "Utilización", &Datos::DatosPerfil_Utilizacion_LlenaCombo, Utilizacion);
    QLineEdit* sub = Codigo("EdSubutilizacion", "Subutilización", Subutilizacion, 4);
    Panel(sub, "PanSubutilizacion")->setText(PerfilesFila::subutilizacion(Subutilizacion));
    return uso;
}

void TPerfilFila_Form::Busca(QLineEdit* Edit, QLabel* Panel, Global::TFicheroMaestro Fichero,
                             bool (*Existe)(const QString&), QString (*Nombre)(const QString&))
{
    // Sale works on a reference into this vector, so Busca must not be called while a lookup runs:
    // growing the vector could move the entry.
    FBuscas.push_back({Edit, Panel, Fichero, Existe, Nombre});
    Edit->installEventFilter(this);
}

bool TPerfilFila_Form::eventFilter(QObject* Objeto, QEvent* Evento)
{
    // Sale can open a browse and move the focus; a FocusOut arriving meanwhile would start a
    // second lookup inside the first.
    if (Evento->type() == QEvent::FocusOut && !FBuscando) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(Evento)->reason();
        // Switching to another window or opening a popup such as the context menu does not count
        // as leaving the box.
        for (const TBusca& b : FBuscas)
            if (b.Edit == Objeto && r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
                Guard::run([&] { Sale(b); });
    }
    return TFichero_Dialogo_Form::eventFilter(Objeto, Evento);
}

void TPerfilFila_Form::Sale(const TBusca& b)
{
    FBuscando = true;
    // Typed in small letters, the stored code is found without the browse.
    if (const QString guardado = Global::CodigoGuardado(b.Existe, b.Edit->text()); guardado != b.Edit->text())
        b.Edit->setText(guardado);
    const QString codigo = General::Str_Trim(b.Edit->text());
    if (!codigo.isEmpty() && !b.Existe(codigo)) {
        const Global::TAbrirFichero& abrir = Global::AbrirFichero(b.Fichero);
        db::TApolloTable* gemela = Maestro_Basico(b.Fichero).TablaGemela();
        if (abrir && abrir(General::tem_SelectOne) && gemela)
            b.Edit->setText(General::Str_TrimRight(gemela->FieldByName(QStringLiteral("CODIGO"))->AsString()));
        else if (General::Control_GetWritable(b.Edit))
            b.Edit->setFocus();
    }
    // The text is read again, since the browse may have replaced it.
    b.Panel->setText(b.Nombre(b.Edit->text()));
    FBuscando = false;
}

namespace PerfilesFila {

QString subutilizacion(const QString& Codigo)
{
    QString nombre;
    if (General::Str_IsNotBlank(Codigo))
        Global::Subutili_Nombre(Codigo, nombre);
    return nombre;
}

QString nombreAcabado(const QString& Codigo)
{
    QString nombre;
    if (General::Str_IsNotBlank(Codigo))
        Global::Acabados_Nombre(Codigo, nombre);
    return nombre;
}

const char* titulo(const char* const (&Titulos)[3], General::TRecordEditMode Modo)
{
    // A mode outside the three titles takes the nearest one: 5 gives Titulos[2], a negative value
    // Titulos[0].
    return Titulos[std::clamp(int(Modo), 0, 2)];
}

} // namespace PerfilesFila
} // namespace talvex
