/*
 * Tells byte blobs from text memos. IsMemo checks the field and its open dataset before the blob
 * type, so null gives false.
 */
#include "foundation/formatos/FileBinary_Blob.h"

#include "foundation/tablas/GeneralTable.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

namespace talvex::FileBlob {

bool IsByteBlob(const db::TField* field) { return GeneralTable::TablaCampo_EsBlob(field); }

bool IsMemo(const db::TField* field)
{
    return field && field->DataSet() && field->DataSet()->Active() && field->IsBlob() &&
           field->BlobType() == db::ftMemo;
}

} // namespace talvex::FileBlob
