#pragma once
// Files: existence, creation, copy, move, delete, attributes, temporary names.
// Blank names name nothing (False, -1 or an empty text); none of these raise.
#include "foundation/general/General_Types.h"
#include <QString>
#include <cstdint>

namespace General {

QString File_Expand(const QString& name);
bool File_Exists(const QString& nameOrMask);
bool File_CanCreate(const QString& name);
bool File_Delete(const QString& name);
bool File_DeleteMask(const QString& mask);
bool File_ClearReadOnly(const QString& name);
// Never replaces an existing NewName.
bool File_Move(const QString& oldName, const QString& newName);
bool File_HasAttr(const QString& name, int attributes);
bool File_Copy(const QString& source, const QString& destination);
// The size in bytes (files of 2 GiB or more included); -1 when blank or missing.
std::int64_t File_Size(const QString& name);
TDateTime File_DateTime(const QString& name);
QString File_RandomName8();
// With create the file is made atomically (O_EXCL) and left empty.
QString File_TempName(const QString& folder, const QString& extension, const QString& prefix, bool create);

} // namespace General
