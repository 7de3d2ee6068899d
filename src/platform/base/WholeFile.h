#pragma once
// Writing a file to its last byte, told by the system's reason when it
// cannot be.  The file classes take a write the system cut short (a disk
// that filled up halfway) for a write of fewer bytes and set no error, so
// their message is then an unknown error; writing on gets the system's
// answer, told in Spanish (SystemReason.h: "No queda espacio en el
// dispositivo").
#include <QByteArray>
#include <QString>

class QFileDevice;

namespace talvex {

// Writes Bytes into File, open for writing (unbuffered, so that each write
// reaches the system): empty, or the reason the system gave.
QString WriteWhole(QFileDevice& File, const QByteArray& Bytes);

// The file's contents replaced by Bytes through a save file opened here,
// the old file left as it was on any failure: empty, or the reason.
// Opened, when given, tells whether the file could be created at all.
QString SaveWhole(const QString& FileName, const QByteArray& Bytes, bool* Opened = nullptr);

} // namespace talvex
