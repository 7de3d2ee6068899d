/*
 * Supplies the common parts of the content editors: captions, code edits and name panels, the
 * read-only switch, the first focus and the search of a code in a table. A code typed in
 * EditCodigo is read back trimmed by Codigo, and BuscaGemela pads it to the key width before
 * seeking, so callers pass the plain code.
 */
#include "structure_editor/contents/EstructuraEditor_Contenidos.h"

#include "controls/General_Controls.h"
#include "controls/runtime/General_Focus.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Text.h"
#include "masters_common/Maestro_Formas.h"
#include "store/Data.h"
#include "store/Global_Lookups.h"
#include "structure_editor/contents/EstructuraEditor_Formas.h"

#include <QLabel>
#include <QLineEdit>

#include <vector>

namespace talvex::EstructuraEditor {

QString Titulo(General::TRecordEditMode Modo, const QString& Que)
{
    switch (Modo) {
    case General::rem_Edit:
        return QStringLiteral("Modificando ") + Que;
    case General::rem_Add:
        return QStringLiteral("Añadiendo ") + Que;
    // Every mode other than edit and add counts as showing.
    default:
        return QStringLiteral("Mostrando ") + Que;
    }
}

QLineEdit* EditCodigo(QWidget* Parent, const QString& Nombre, const QString& Texto, int Longitud)
{
    auto* e = new QLineEdit(Parent);
    e->setObjectName(Nombre);
    e->setMaxLength(Longitud);
    // Codes are typed in capitals, the form every search seeks them in.
    MaestroFormas::Mayusculas(e);
    // Room for about two thirds of the length in wide letters, in integer arithmetic: 10
    // characters give 20 / 3 + 1 = 7. It is a minimum, so a layout may widen the edit.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("W")) * (Longitud * 2 / 3 + 1));
    Hint(e, Texto);
    return e;
}

QString Codigo(const QLineEdit* Edit)
{
    return General::Str_Trim(Edit->text());
}

QLabel* PanelNombre(QWidget* Parent, const QString& Nombre)
{
    auto* l = Etiqueta(Parent, Nombre, QString());
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("W")) * 18);
    l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Hint(l, QStringLiteral("Muestra el nombre del elemento"));
    return l;
}

// The cast picks the setter that fits the control. A null pointer or a widget of another kind
// matches none and is left as it is, without an error.
void SetEscribible(QWidget* Control, bool Escribible)
{
    if (auto* e = qobject_cast<QLineEdit*>(Control))
        e->setReadOnly(!Escribible);
    else if (auto* c = qobject_cast<TMyCheckControl*>(Control))
        c->SetReadOnly(!Escribible);
    else if (auto* b = qobject_cast<TMyComboBox*>(Control))
        b->SetReadOnly(!Escribible);
}

// The order of the list is the order of preference; when none can take the focus, it stays where
// it is.
void EnfocaPrimero(std::initializer_list<QWidget*> Controles)
{
    if (QWidget* w = General::Control_GetFirstFocusable(std::vector<QWidget*>(Controles)))
        General::Control_SetFocus(w);
}

bool BuscaGemela(db::TApolloTable TData::*Tabla, int Ancho, const QString& Codigo)
{
    // Data must be tested first, since the table is reached through it on the next line. The
    // member pointer lets one function serve any table of TData.
    if (!Data || General::Str_IsBlank(Codigo))
        return false;
    db::TApolloTable* t = &(Data->*Tabla);
    return t->Active() && GeneralApollo::Apollo_Busca(t, QStringLiteral("COD"), Global::ClaveCodigo(Codigo, Ancho));
}

} // namespace talvex::EstructuraEditor
