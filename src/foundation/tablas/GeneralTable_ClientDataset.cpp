/*
 * Turns text definitions into the fields of an in-memory dataset. Each definition is split,
 * checked and added in turn, so an error in a later one leaves the earlier fields defined; the
 * dataset is created after the last one.
 */
#include "foundation/tablas/GeneralTable.h"

#include "platform/base/Exceptions.h"
#include "platform/db/ClientDataSet.h"

namespace GeneralTable {

namespace {

struct TypeName {
    const char* name;
    db::TFieldType type;
};

// The report definition types and the field types they create.
constexpr TypeName kTypes[] = {
    {"String", db::ftString},   {"WideString", db::ftWideString}, {"Word", db::ftWord},
    {"Smallint", db::ftSmallint}, {"Integer", db::ftInteger},     {"LargeInt", db::ftLargeint},
    {"Float", db::ftFloat},     {"Boolean", db::ftBoolean},       {"Date", db::ftDate},
    {"Time", db::ftTime},       {"DateTime", db::ftDateTime},     {"Blob", db::ftBlob},
    {"Memo", db::ftMemo},
};

db::TFieldType typeOf(const QString& name)
{
    for (const TypeName& t : kTypes)
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return t.type;
    return db::ftUnknown;
}

[[noreturn]] void paramError()
{
    throw talvex::EParamError(QStringLiteral("ClientDataset_Initialize"), QString());
}

} // namespace

void ClientDataset_Initialize(db::TClientDataSet* ClientDataset, const QStringList& Defs)
{
    if (!ClientDataset || Defs.isEmpty())
        return;
    // Closed before its definitions are cleared, so the old structure is gone even when the first
    // definition proves bad.
    ClientDataset->Close();
    ClientDataset->FieldDefs().Clear();
    for (const QString& def : Defs) {
        const QStringList parts = def.split(QLatin1Char(';'));
        const QString name = parts.value(0).trimmed();
        const db::TFieldType type = typeOf(parts.value(1).trimmed());
        QString sizeText = parts.value(2);
        // Spaces and thousands dots are dropped: " 1.000" is read as 1000. A missing size becomes
        // 0.
        sizeText.remove(QLatin1Char(' ')).remove(QLatin1Char('.'));
        bool ok = true;
        int size = sizeText.isEmpty() ? 0 : sizeText.toInt(&ok);
        // Tested before the type matters, so "N; Integer; abc" is refused although an Integer
        // ignores its size.
        if (!ok)
            paramError();
        const bool text = type == db::ftString || type == db::ftWideString;
        if (!text)
            size = 0;
        // A text type without a size arrives here with 0 and is refused.
        if (name.isEmpty() || type == db::ftUnknown || (text && size <= 0))
            paramError();
        try {
            ClientDataset->FieldDefs().Add(name, type, size, false);
        } catch (const talvex::EMessageAbort& e) {
            // A repeated name cannot make a dataset.
            throw talvex::EParamError(QStringLiteral("ClientDataset_Initialize"), e.message());
        }
    }
    ClientDataset->CreateDataSet();
    ClientDataset->EmptyDataSet();
}

} // namespace GeneralTable
