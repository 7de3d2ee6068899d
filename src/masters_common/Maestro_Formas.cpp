#include "masters_common/Maestro_Formas.h"

#include "foundation/GeneralTable_Fields.h"
#include "platform/db/ApolloTable.h"
#include "store/Data.h"
#include "store/Global_Ajustes.h"

#include <QLabel>

namespace talvex::MaestroFormas {

QLabel* Etiqueta(QWidget* parent, const QString& nombre, const QString& texto)
{
    auto* l = new QLabel(parent);
    l->setObjectName(nombre);
    l->setTextFormat(Qt::PlainText);
    l->setText(texto);
    return l;
}

void Hint(QWidget* control, const QString& texto)
{
    control->setToolTip(Global::Glo_MostrarHints ? texto : QString());
}

bool SellaAlModificar()
{
    db::TApolloTable* c = Data ? &Data->ConfigurAUX : nullptr;
    if (!c || !c->Active())
        return false;
    c->First();
    return !c->Eof() && GeneralTable::TablaCampo_GetAsBoolean(c, QStringLiteral("USUACTMODI?"), false);
}

} // namespace talvex::MaestroFormas
