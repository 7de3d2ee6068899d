/*
 * Builds the Spanish text of each refusal and returns it as an exception object; nothing is thrown
 * here, so the caller writes the throw. Most functions only put names, quoted by q, into a fixed
 * sentence, while TooWide also works out the limits it quotes. The last two return ERecordChanged,
 * which handlers of EMessageAbort also catch.
 */
#include "platform/db/DbErrors.h"

#include "platform/base/TypedText.h"

namespace db::Errors {

using talvex::EMessageAbort;

static QString q(const QString& s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

EMessageAbort Closed(const QString& dataSet, const QString& operation)
{
    // The operation follows "No se puede", so it has to be a Spanish infinitive. It fills %1 and
    // the table %2, the reverse of the parameter order.
    return EMessageAbort(QStringLiteral("No se puede %1: la tabla %2 está cerrada").arg(operation, q(dataSet)));
}

EMessageAbort NotEditing(const QString& dataSet)
{
    return EMessageAbort(QStringLiteral("La tabla %1 no está en edición").arg(q(dataSet)));
}

EMessageAbort NotBrowsing(const QString& dataSet, const QString& operation)
{
    return EMessageAbort(QStringLiteral("No se puede %1: la tabla %2 está en edición").arg(operation, q(dataSet)));
}

EMessageAbort ReadOnlyDataSet(const QString& dataSet)
{
    return EMessageAbort(QStringLiteral("La tabla %1 es de solo lectura").arg(q(dataSet)));
}

EMessageAbort ReadOnlyField(const QString& field)
{
    return EMessageAbort(QStringLiteral("El campo %1 no se puede modificar").arg(q(field)));
}

EMessageAbort FieldNotFound(const QString& dataSet, const QString& field)
{
    return EMessageAbort(QStringLiteral("La tabla %1 no tiene el campo %2").arg(q(dataSet), q(field)));
}

EMessageAbort NotBlob(const QString& field)
{
    return EMessageAbort(QStringLiteral("El campo %1 no es un campo blob").arg(q(field)));
}

EMessageAbort TooLong(const QString& field, int size, int length)
{
    // The length found is written before the size allowed: size 10 and length 12 give "tiene 12
    // posiciones y caben 10".
    return EMessageAbort(QStringLiteral("El valor no cabe en el campo %1: tiene %2 posiciones y caben %3")
                             .arg(q(field))
                             .arg(length)
                             .arg(size));
}

EMessageAbort TooWide(const QString& label, double value, int width, int decimals)
{
    double menor = 0, mayor = 0;
    // Fills menor and mayor with the lowest and highest values the column takes. They are written
    // below with the same decimals as the rejected value, so the three numbers compare directly.
    talvex::TypedText::ColumnRange(width, decimals, menor, mayor);
    using talvex::TypedText::Write;
    return EMessageAbort(QStringLiteral("El número %1 no cabe en «%2»: tiene que estar entre %3 y %4.")
                             .arg(Write(value, decimals), label, Write(menor, decimals), Write(mayor, decimals)));
}

EMessageAbort OutOfRange(const QString& field, const QString& value)
{
    return EMessageAbort(QStringLiteral("El valor %1 está fuera del rango del campo %2").arg(value, q(field)));
}

EMessageAbort Invalid(const QString& field, const QString& value, const QString& kind)
{
    // The kind sits between "no es" and "válido", so it needs its article and a masculine noun:
    // "un número" gives "no es un número válido". Passing the three strings in one arg call keeps
    // a "%1" typed in the value from being replaced in turn.
    return EMessageAbort(QStringLiteral("%1 no es %2 válido para el campo %3").arg(q(value), kind, q(field)));
}

EMessageAbort Required(const QString& field)
{
    return EMessageAbort(QStringLiteral("El campo %1 debe tener un valor").arg(q(field)));
}

EMessageAbort NoRecord(const QString& dataSet)
{
    return EMessageAbort(QStringLiteral("La tabla %1 no tiene registro actual").arg(q(dataSet)));
}

EMessageAbort BadBookmark(const QString& dataSet)
{
    return EMessageAbort(QStringLiteral("El registro marcado ya no está en la tabla %1").arg(q(dataSet)));
}

ERecordChanged RecordDeletedElsewhere(const QString& dataSet)
{
    return ERecordChanged(
        QStringLiteral("No se puede modificar el registro: otro puesto lo ha borrado de la tabla %1").arg(q(dataSet)));
}

ERecordChanged RecordChangedElsewhere(const QString& dataSet)
{
    return ERecordChanged(QStringLiteral("No se puede modificar el registro: otro puesto lo ha cambiado en la tabla %1 "
                                         "desde que se leyó. Vuelva a leerlo antes de modificarlo.")
                              .arg(q(dataSet)));
}

} // namespace db::Errors
