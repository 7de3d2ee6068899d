#pragma once
// The blob readers of the catalogue and the documents run on a byte blob
// field of an in-memory dataset, as the program runs them on its tables.
// roundTrip: whatever an input reads as is written, read back and written
// again to the same bytes (write and read agree on every value the writer
// can emit); anything else is a fault.
#include "FuzzTarget.h"

#include "platform/base/Guard.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"

#include <cstdlib>
#include <memory>

namespace talvex_fuzz {

class BlobField {
public:
    explicit BlobField(const QString& name = QStringLiteral("DATOS")) : FName(name)
    {
        // A refused blob is told to the user: nobody listens here.
        static const bool silent = [] {
            struct Quiet : talvex::Reporter {
                void report(const QString&) override {}
            };
            talvex::Guard::setReporter(std::make_shared<Quiet>());
            return true;
        }();
        (void)silent;
        T.FieldDefs().Add(FName, db::ftBlob);
        T.CreateDataSet();
        T.Append();
        T.Post();
    }
    db::TField* Put(const QByteArray& bytes)
    {
        T.Edit();
        if (bytes.isEmpty())
            Field()->Clear();
        else
            Field()->SetAsBytes(bytes);
        T.Post();
        return Field();
    }
    // Runs a writer (bool(TField*)) with the record in edit state; its bytes.
    template <class Write> QByteArray Save(Write&& write)
    {
        T.Edit();
        const bool ok = write(Field());
        T.Post();
        if (!ok)
            std::abort();
        return Field()->AsBytes();
    }
    db::TField* Field() { return T.FieldByName(FName); }
    db::TDataSet* Table() { return &T; }

private:
    QString FName;
    db::TClientDataSet T{QStringLiteral("Blobs")};
};

// Object: the blob's object; Read: void(Object&, TField*); Write: bool(const Object&, TField*).
template <class Object, class Read, class Write>
int roundTrip(const uint8_t* data, size_t size, Read read, Write write)
{
    BlobField field;
    Object first;
    read(first, field.Put(bytes(data, size)));
    const QByteArray written = field.Save([&](db::TField* f) { return write(first, f); });
    Object second;
    read(second, field.Put(written));
    if (field.Save([&](db::TField* f) { return write(second, f); }) != written)
        std::abort();
    return 0;
}

} // namespace talvex_fuzz
