#pragma once
// The reason the system gives for a failed file operation, worded in
// Spanish whatever the language the system runs in: every message that
// tells the user why a file could not be opened, read or written takes its
// reason from here, so that one reason reads the same on every message.
#include "platform/base/Exceptions.h"

#include <QString>

class QFileDevice;

namespace talvex {

// The Spanish wording of an errno value ("No queda espacio en el
// dispositivo"); an unknown value gives "Error del sistema N".
QString SystemReason(int err);

// A reason as the system or the file classes word it (in the system's
// language or in English), reworded; a text that is no system reason is
// returned as it came.
QString SystemReasonOfText(const QString& text);

// The reason of the last failure of a file: its system reason when it has
// one, else Err's (the errno seen right after the failing call) when not 0,
// else the kind of failure.
QString FileReason(const QFileDevice& file, int err = 0);

// A message abort of a system failure on one file: "path: what (reason)".
// Carries the file and the errno so that an operation that worked on
// files of its own (temporary copies) can tell its failure in the name of
// what it was working on.
class ESystemAbort : public EMessageAbort {
public:
    ESystemAbort(QString path, QString what, int err);
    // A failure told in words of its own (which name the file and give the
    // reason) that still carries the file, the action and the errno.
    static ESystemAbort Told(const QString& message, QString path, QString what, int err);
    const QString& path() const { return path_; }
    const QString& action() const { return what_; }
    int error() const { return err_; }
    // The same failure told on another file.
    ESystemAbort on(const QString& path) const { return ESystemAbort(path, what_, err_); }

private:
    ESystemAbort(const QString& message, QString path, QString what, int err);
    QString path_;
    QString what_;
    int err_ = 0;
};

} // namespace talvex
