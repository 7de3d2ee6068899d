#pragma once
// Shared vocabulary of the dataset framework: field types, dataset states,
// the events datasets and fields raise, and bookmarks.
#include <QByteArray>
#include <functional>
#include <exception>

class QString;

namespace db {

class TDataSet;
class TField;
class TDataSource;

// Field data types.  The in-memory dataset knows the first thirteen (the types
// report definitions name); ftFixedChar is an xBase text column.
enum TFieldType {
    ftUnknown,
    ftString,
    ftWideString,
    ftWord,
    ftSmallint,
    ftInteger,
    ftLargeint,
    ftFloat,
    ftBoolean,
    ftDate,
    ftTime,
    ftDateTime,
    ftBlob,
    ftMemo,
    // The other types a field may have in the form framework; the datasets
    // here create only the ones above, but values of these are typed too.
    ftFixedChar,
    ftFixedWideChar,
    ftWideMemo,
    ftFmtMemo,
    ftOraClob,
    ftOraInterval,
    ftShortint,
    ftByte,
    ftLongWord,
    ftAutoInc,
    ftCurrency,
    ftBCD,
    ftFMTBcd,
    ftExtended,
    ftSingle,
    ftBytes,
    ftVarBytes,
    ftGraphic,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftOraBlob,
    ftVariant,
    ftGuid,
    ftTimeStamp,
    ftOraTimeStamp,
    ftTimeStampOffset,
};

// How a value of each type is held (the QVariant type of the record buffer).
enum class TFieldStorage {
    None,
    Text,      // QString
    Integer,   // qint64, within the type's range
    Float,     // double
    Boolean,   // bool
    Date,      // QDate
    Time,      // QTime
    DateTime,  // QDateTime
    Bytes,     // QByteArray (fixed or variable bytes, not a blob)
    Blob,      // QByteArray: a byte blob
    Memo,      // QByteArray: a text blob, in the dataset's text encoding
    Variant,   // any QVariant
};

struct TFieldTypeFacts {
    TFieldType type;
    const char* name;
    TFieldStorage storage;
    bool sized;      // the definition gives a size (characters or bytes)
    qint64 min, max; // integer range
};

const TFieldTypeFacts& FieldTypeFacts(TFieldType type);
const char* FieldTypeName(TFieldType type);
// Blob and memo kinds: the types a blob type may be switched between.
bool IsBlobFieldType(TFieldType type);
bool IsSizedFieldType(TFieldType type);

enum TFieldKind { fkData, fkCalculated };

// dsCalcFields is entered only while OnCalcFields runs.
enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields };

// What an error event tells the dataset to do with a failed post, edit or delete.
enum TDataAction { daFail, daAbort, daRetry };

enum TBlobStreamMode { bmRead, bmWrite, bmReadWrite };

// Notifications a dataset sends to its data sources (and they to their links).
enum TDataEvent {
    deFieldChange,      // one field of the current record changed (info: the field)
    deRecordChange,     // the current record's values changed as a whole
    deDataSetChange,    // the set of records, their order or the whole record changed
    deDataSetScroll,    // the cursor moved to another record
    deLayoutChange,     // the field list changed
    deUpdateRecord,     // controls must write their pending values (before post)
    deUpdateState,      // open/close or edit state changed
    deCheckBrowseMode,  // the dataset is about to leave edit state or move
};

// Position of a record, opaque to callers.  Empty: no record.
using TBookmark = QByteArray;

using TDataSetNotifyEvent = std::function<void(TDataSet*)>;
using TDataSetErrorEvent = std::function<void(TDataSet*, const std::exception&, TDataAction&)>;
using TFilterRecordEvent = std::function<void(TDataSet*, bool& accept)>;

using TFieldNotifyEvent = std::function<void(TField*)>;
using TFieldGetTextEvent = std::function<void(TField*, QString& text, bool displayText)>;
using TFieldSetTextEvent = std::function<void(TField*, const QString& text)>;

using TDataChangeEvent = std::function<void(TDataSource*, TField*)>;
using TDataSourceNotifyEvent = std::function<void(TDataSource*)>;

} // namespace db
