/*
 * Carries a blob column's bytes between record and table without reading them; no bytes become a
 * null column.
 */
#include "documents/Documento_BlobBytes.h"

#include "foundation/GeneralTable.h"
#include "platform/db/Field.h"

namespace talvex {

bool TDatos_BlobBytes::LoadFrom_BlobField(db::TField* Field)
{
    // Cleared before the field check, so a refused field cannot leave the previous record's bytes.
    Clear();
    if (!GeneralTable::TablaCampo_EsBlob(Field))
        return false;
    FBytes = Field->AsBytes();
    return !FBytes.isEmpty();
}

bool TDatos_BlobBytes::SaveTo_BlobField(db::TField* Field) const
{
    if (!GeneralTable::TablaCampo_EsBlob(Field))
        return false;
    if (FBytes.isEmpty())
        Field->Clear();
    else
        Field->SetAsBytes(FBytes);
    return true;
}

} // namespace talvex
