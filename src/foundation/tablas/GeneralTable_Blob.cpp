/*
 * Tells byte blobs apart from memos and other fields. The tests taking a field build on each
 * other, while the one by name looks the field up first; a null argument or a closed dataset
 * answers false.
 */
#include "foundation/tablas/GeneralTable.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

namespace GeneralTable {

namespace {

bool isByteBlob(const db::TField& field)
{
    return field.IsBlob() && field.BlobType() == db::ftBlob;
}

} // namespace

bool TablaCampo_EsBlob(const db::TField* Field)
{
    if (!Field || !Field->DataSet() || !Field->DataSet()->Active())
        return false;
    return isByteBlob(*Field);
}

bool TablaCampo_EsBlobConDatos(const db::TField* Field)
{
    if (!TablaCampo_EsBlob(Field))
        return false;
    try {
        // A size that cannot be read counts as no data.
        return Field->BlobSize() > 0;
    } catch (...) {
        return false;
    }
}

bool Tabla_CampoEsBlob(const db::TDataSet* Tabla, const QString& Campo)
{
    if (!Tabla || !Tabla->Active())
        return false;
    const db::TField* f = Tabla->FindField(Campo);
    return f && isByteBlob(*f);
}

} // namespace GeneralTable
