#include "documents/Documento_Numeracion.h"

#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_NumberText.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "store/Global_Carpetas.h"

namespace talvex::Documento {

QString NumeracionAnyo(const QString& Anyo, const QDate& Hoy)
{
    if (Anyo.isEmpty())
        return General::Int_ToStrZeros(Hoy.year(), 4);
    if (Anyo.size() > 4)
        return Anyo.right(4);
    return QString(4 - Anyo.size(), u'0') + Anyo;
}

std::optional<QString> NumeroNuevo(Datos::TDatosDiario Diario, const QString& Anyo, const QDate& Hoy)
{
    const QString anyo = NumeracionAnyo(Anyo, Hoy);
    db::TApolloTable* aux = Global::Diario_TablaCabeceraAux(Diario);
    if (!aux)
        return anyo + QStringLiteral("/00001");
    aux->Refresh();
    // The slash too: only numbers of this year, "aaaa/".
    if (!GeneralApollo::Apollo_BuscaUltimo(aux, QStringLiteral("NUM"), anyo + u'/'))
        return anyo + QStringLiteral("/00001");
    const QString numero = aux->FieldByName(QStringLiteral("NUMERO"))->AsString();
    const int ultima = General::Str_ToInt(numero.mid(5, 5).trimmed());
    if (ultima >= kSecuenciaMaxima)
        return std::nullopt;
    return anyo + u'/' + General::Int_ToStrZeros(ultima + 1, 5);
}

std::optional<QString> NumeroNormaliza(const QString& Texto)
{
    QString numero = Texto;
    if (!Global::NumeroDocumento_Normaliza(numero))
        return std::nullopt;
    return numero;
}

QString NumeroTextoRechazo()
{
    return QStringLiteral("El número debe tener el formato aaaa/nnnnn: un año de 4 cifras y un número de hasta 5");
}

} // namespace talvex::Documento
