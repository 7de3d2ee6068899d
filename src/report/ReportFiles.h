#pragma once
// Writing export files: whole or not at all, and the names of the per-page
// files of the image exports.
#include <QByteArray>
#include <QString>

namespace report {

// Writes bytes as fileName through a temporary file that takes the name only
// when everything was written: a short write (a full disk, a size limit) or
// any failure leaves neither file, gives false and the reason in error.
bool SaveWhole(const QString& fileName, const QByteArray& bytes, QString* error);

// False with the reason: pages released after they were written
// (TPreparedPages::Whole) cannot be exported again.
bool FailIncomplete(QString* error);

// The file of page index (0-based) of an export to fileName: its name with
// "_p001", "_p002" … before the extension.
QString PageFileName(const QString& fileName, int index);
// Whether candidate (a bare file name) is one of the page files of an export
// to fileName: the same name and extension around "_p" and three or more
// digits.  Letter case is compared as the file system does (exactly).
bool IsPageFileOf(const QString& fileName, const QString& candidate);

} // namespace report
