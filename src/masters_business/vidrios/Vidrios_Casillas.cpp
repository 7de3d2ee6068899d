#include "masters_business/vidrios/Vidrios_Casillas.h"

#include "controls/General_Controls.h"
#include "controls/runtime/General_Focus.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/General_Typed.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Formas.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"

#include <QLabel>
#include <QLineEdit>

namespace talvex::VidriosCasillas {

QLineEdit* Crea(QWidget* Parent, const TVidrios_ValorDef& Def, bool ConMayusculas)
{
    auto* e = new QLineEdit(Parent);
    e->setObjectName(QStringLiteral("Ed") + QLatin1String(Def.Nombre));
    e->setMaxLength(Def.Tipo == vti_Codigo ? Def.Largo : 12);
    const int caracteres = Def.Tipo == vti_Codigo ? std::max(Def.Largo, 4) : 10;
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('W')) * caracteres * 3 / 4 + 16);
    MaestroFormas::Hint(e, QString::fromUtf8(Def.Hint));
    if (ConMayusculas)
        MaestroFormas::Mayusculas(e);
    return e;
}

void Muestra(QLineEdit* Edit, const TVidrios_ValorDef& Def, const QVariant& Valor, const TVidrios_Rango& Rango)
{
    switch (Def.Tipo) {
    case vti_Codigo: General::ControlDeValor_String(Edit, Valor.toString()); break;
    case vti_Entero: General::ControlDeValor_Integer(Edit, std::llround(Valor.toDouble()), 0, false); break;
    case vti_Real: General::ControlDeValor_Double(Edit, Rango.Decimales, Valor.toDouble(), 0); break;
    }
}

double LeeNumero(QLineEdit* Edit, const TVidrios_ValorDef& Def, const TVidrios_Rango& Rango, const char* Etiqueta)
{
    double v = 0;
    const bool entero = Def.Tipo == vti_Entero;
    if (!Vidrios_LeeNumero(Edit->text(), Rango, entero, v))
        General::Control_Refuse(
            Edit, Vidrios_MotivoNumero(QString::fromUtf8(Etiqueta ? Etiqueta : Def.Etiqueta), Edit->text(), Rango, entero));
    // Shown and left untouched, a figure keeps its value.
    double mostrado = 0;
    if (!entero && General::ControlValorMostrado(Edit, mostrado))
        return mostrado;
    return v;
}

QString LeeCodigo(QLineEdit* Edit, const TVidrios_ValorDef& Def)
{
    QString codigo;
    const QString etiqueta = QString::fromUtf8(Def.Etiqueta);
    General::Control_RefuseIf(Edit, !Vidrios_LeeCodigo(Edit->text(), Def, codigo),
                              General::Motivo_Largo(etiqueta, Def.Largo));
    const TMaestro& otro = Maestro_Basico(Def.Fichero);
    db::TApolloTable* gemela = otro.TablaGemela();
    const bool hallado = !codigo.isEmpty() && gemela && gemela->Active() &&
                         GeneralApollo::Apollo_Busca(gemela, MaestroFormas::kCod, otro.Clave(codigo));
    if (!hallado && (!codigo.isEmpty() || Def.Obligatorio)) {
        const Global::TAbrirFichero& abrir = Global::AbrirFichero(Def.Fichero);
        if (!abrir || !abrir(General::tem_SelectOne) || !gemela || !GeneralTable::Tabla_EnRegistroValido(gemela)) {
            General::Control_Refuse(Edit, General::Motivo_NoExiste(etiqueta, codigo));
            General::AbortSilent();
        }
        codigo = General::Str_TrimRight(gemela->FieldByName(MaestroFormas::kCodigo)->AsString());
    }
    if (Edit->text() != codigo)
        Edit->setText(codigo);
    return codigo;
}

QString Nombre(const TVidrios_ValorDef& Def, const QString& Codigo)
{
    const TMaestro& otro = Maestro_Basico(Def.Fichero);
    db::TApolloTable* gemela = otro.TablaGemela();
    if (General::Str_IsBlank(Codigo) || !gemela || !gemela->Active() ||
        !GeneralApollo::Apollo_Busca(gemela, MaestroFormas::kCod, otro.Clave(Codigo)))
        return {};
    return General::Str_TrimRight(gemela->FieldByName(otro.CampoNombre)->AsString());
}

QLabel* CreaPanel(QWidget* Parent, const QString& Nombre)
{
    QLabel* p = MaestroFormas::Etiqueta(Parent, Nombre, QString());
    p->setFrameShape(QFrame::StyledPanel);
    p->setMinimumWidth(200);
    MaestroFormas::Hint(p, QStringLiteral("Muestra el nombre"));
    return p;
}

} // namespace talvex::VidriosCasillas
