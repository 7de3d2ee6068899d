#pragma once
// Which fields the file classes read and write: byte blobs (through the
// binary record stream) and, for the text stores, memo fields as text.
namespace db {
class TField;
}

namespace talvex::FileBlob {

// A byte blob (blob type ftBlob) of an open dataset.
bool IsByteBlob(const db::TField* field);
// A text memo (blob type ftMemo) of an open dataset.
bool IsMemo(const db::TField* field);

} // namespace talvex::FileBlob
