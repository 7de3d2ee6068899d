/*
 * Works out codes, tax ids and provinces from texts alone and returns the outcome, leaving it to
 * the caller to ask, refuse or write.
 */
#include "masters_business/Terceros_Reglas.h"

#include "foundation/general/General_Text.h"
#include "store/Global_Direcciones.h"

namespace talvex::Terceros {

TCodigo Codigo_Normaliza(const QString& Texto, const QString& Siguiente)
{
    TCodigo r;
    QString c = General::Str_Trim(Texto);
    if (c.isEmpty())
        c = Siguiente;
    // "12" becomes "000000012", while a text of ten characters is neither cut nor padded and fails
    // the length test below.
    if (!c.isEmpty() && c.size() < kAnchoCodigo)
        c = c.rightJustified(kAnchoCodigo, QLatin1Char('0'));
    r.Codigo = c;
    r.Valido = c.size() == kAnchoCodigo;
    // The plain range test admits only 0 to 9; QChar::isDigit would also take digits of other
    // scripts.
    for (const QChar ch : c)
        r.Valido = r.Valido && ch >= u'0' && ch <= u'9';
    return r;
}

QString Codigo_Motivo(const QString& Label, const QString& Texto)
{
    // A blank text is replaced by the next free code when there is one, so its refusal means that
    // none was available.
    if (General::Str_IsBlank(Texto))
        return QStringLiteral("No queda ningún código libre: escriba uno.");
    return QStringLiteral("«%1» tiene que ser un número de hasta %2 cifras («%3» no lo es).")
        .arg(Label)
        .arg(kAnchoCodigo)
        .arg(General::Str_Trim(Texto));
}

TCifNif CifNif_Revisa(const QString& Texto, const QString& Pais)
{
    TCifNif r;
    if (Global::EsEspanya(Pais))
        Global::CifNif_Normaliza(Texto, r.Texto);
    else
        r.Texto = Texto;
    // Blank is tested first, so an empty id raises only the "empty" question and not "incorrect"
    // as well.
    if (General::Str_IsBlank(r.Texto))
        r.Pregunta = cnp_Vacio;
    else if (Global::CifNif_Tipo(r.Texto, Pais) == Global::kCifNif_Invalido)
        r.Pregunta = cnp_Incorrecto;
    return r;
}

QString PreguntaCifNifRepetido(const QString& Palabra, const QString& Nombre)
{
    return QStringLiteral("Ya existe otro ") + Palabra + QStringLiteral(" con ese CIF/NIF (") + Nombre +
           QStringLiteral(") ¿ Quiere dejarlo así de todas formas ?");
}

QString Provincia_DeCambio(const QString& CodPosAnterior, const QString& CodPos, const QString& Pais)
{
    // Both codes are trimmed, so "28001 " after "28001" is no change and writes nothing.
    if (General::Str_Trim(CodPos) == General::Str_Trim(CodPosAnterior) || !Global::EsEspanya(Pais) ||
        General::Str_IsBlank(CodPos))
        return {};
    QString provincia;
    Global::ProvinciaDeCodigoPostal(General::Str_Trim(CodPos), provincia);
    return provincia;
}

} // namespace talvex::Terceros
