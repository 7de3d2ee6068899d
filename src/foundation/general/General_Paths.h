#pragma once
// Folders and stored paths. On Linux the separator is "/": the "backslash"
// routines add or remove a trailing "/" (a trailing "\" counts as one too, and a
// text written with "\" only gets a "\").
// Paths stored by the Windows program (INI values, records) are mapped by
// Path_FromStored; see docs/paths.md.
#include <QString>

namespace General {

// Maps a stored path to a Linux path: "\" becomes "/", "X:\..." lies under the
// drive root, "\\server\share\..." under the share root; a missing component
// that exists with another case is taken with the case found on disk.
// Not trimmed; an empty text stays empty.
QString Path_FromStored(const QString& path);
// A name holding "*" or "?".
bool Path_HasWildcard(QStringView s);
// An absolute path that does not exist, with each missing component replaced by
// the entry of the same name in another case when there is one.
QString Path_MatchCase(const QString& absolutePath);
// Roots for drive letters ("C:" -> <root>/c) and network shares
// ("\\srv\share" -> <root>/srv/share). Defaults: TALVEX_UNIDADES, TALVEX_RECURSOS
// or "/mnt".
QString Path_DriveRoot();
QString Path_ShareRoot();
void Path_SetRoots(const QString& driveRoot, const QString& shareRoot);

// The program folder (the data folder: TALVEX_DATOS, else ~/.local/share/talvex),
// with trailing "/".
QString Folder_Exe();
// Overrides the program folder (tests, tools); empty restores the default.
void Folder_SetExe(const QString& folder);

QString Folder_AddBackslash(const QString& path);
QString Folder_RemoveBackslash(const QString& path);
bool Folder_Exists(const QString& path);
bool Folder_Force(const QString& path);
void Folder_SplitDrive(const QString& path, QString& drive, QString& rest);
QString Folder_Resolve(const QString& path, const QString& base);
// Bare names of the files of folder matching mask ("*", "?", case-insensitive);
// never folders or system (special) files; hidden ones when includeHidden.
void Folder_ListFiles(const QString& folder, QStringList& files, bool includeHidden, bool includeReadOnly,
                      const QString& mask = QStringLiteral("*"));

// Case-insensitive wildcard match of a bare name ("*.*" matches every name).
bool Path_MatchMask(const QString& name, const QString& mask);

} // namespace General
