#pragma once
// Names of files that files of the program (journals) give for others.
#include <QString>

namespace talvex {

// A file's name within one folder: not empty, not "." or "..", without a
// separator ('/' or '\') or a control character (a NUL would cut the name
// the system sees).
bool isNameInFolder(const QString& name);

} // namespace talvex
