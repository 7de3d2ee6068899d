#include "documents/Documento_Numeracion.h"

#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_NumberText.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "store/Global_Carpetas.h"

namespace talvex::Documento {

namespace {

bool soloDigitos(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The value of a string of digits when it fits in Ancho digits.
std::optional<int> valorCabe(const QString& digitos, int ancho)
{
    qsizetype i = 0;
    while (i < digitos.size() - 1 && digitos[i] == u'0')
        ++i;
    if (digitos.size() - i > ancho)
        return std::nullopt;
    return digitos.mid(i).toInt();
}

} // namespace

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
    const qsizetype barra = Texto.indexOf(u'/');
    if (barra < 0)
        return std::nullopt;
    const QString anyo = Texto.left(barra).trimmed();
    const QString secuencia = Texto.mid(barra + 1).trimmed();
    if (!soloDigitos(anyo) || !soloDigitos(secuencia))
        return std::nullopt;
    const std::optional<int> a = valorCabe(anyo, 4);
    const std::optional<int> s = valorCabe(secuencia, 5);
    if (!a || !s)
        return std::nullopt;
    return General::Int_ToStrZeros(*a, 4) + u'/' + General::Int_ToStrZeros(*s, 5);
}

} // namespace talvex::Documento
