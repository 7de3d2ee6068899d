#pragma once
// The messages of the dataset framework's refusals (message aborts).
#include "platform/base/Exceptions.h"

#include <QString>

namespace db {

// An edit refused because another workstation deleted (or changed) the
// record since this dataset read it: not a lock to wait for.
class ERecordChanged : public talvex::EMessageAbort {
public:
    using talvex::EMessageAbort::EMessageAbort;
};

} // namespace db

namespace db::Errors {

// No se puede <operation>: la tabla "<name>" está cerrada
talvex::EMessageAbort Closed(const QString& dataSet, const QString& operation);
// La tabla "<name>" no está en edición
talvex::EMessageAbort NotEditing(const QString& dataSet);
talvex::EMessageAbort NotBrowsing(const QString& dataSet, const QString& operation);
talvex::EMessageAbort ReadOnlyDataSet(const QString& dataSet);
talvex::EMessageAbort ReadOnlyField(const QString& field);
talvex::EMessageAbort FieldNotFound(const QString& dataSet, const QString& field);
talvex::EMessageAbort NotBlob(const QString& field);
talvex::EMessageAbort TooLong(const QString& field, int size, int length);
// A number wider than its N column: names the field by its label and writes
// the numbers as the boxes show them.
talvex::EMessageAbort TooWide(const QString& label, double value, int width, int decimals);
talvex::EMessageAbort OutOfRange(const QString& field, const QString& value);
talvex::EMessageAbort Invalid(const QString& field, const QString& value, const QString& kind);
talvex::EMessageAbort Required(const QString& field);
talvex::EMessageAbort NoRecord(const QString& dataSet);
talvex::EMessageAbort BadBookmark(const QString& dataSet);
// No se puede modificar el registro: otro puesto lo ha borrado de la tabla "<name>"
ERecordChanged RecordDeletedElsewhere(const QString& dataSet);
// No se puede modificar el registro: otro puesto lo ha cambiado en la tabla "<name>" ...
ERecordChanged RecordChangedElsewhere(const QString& dataSet);

} // namespace db::Errors
