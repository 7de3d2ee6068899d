#include "platform/base/WholeFile.h"

#include "platform/base/SystemReason.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace talvex {

QString WriteWhole(QFileDevice& File, const QByteArray& Bytes)
{
    qint64 written = 0;
    while (written < Bytes.size()) {
        errno = 0;
        const qint64 n = File.write(Bytes.constData() + written, Bytes.size() - written);
        if (n <= 0) {
            const int err = errno;
            if (File.error() != QFileDevice::NoError)
                return FileReason(File, err);
            return SystemReason(err ? err : EIO);
        }
        written += n;
    }
    return {};
}

QString SaveWhole(const QString& FileName, const QByteArray& Bytes, bool* Opened)
{
    // A device or a pipe is written where it is: a save file would put a
    // plain file in its place.
    if (const QFileInfo info(FileName); info.exists() && !info.isFile() && !info.isDir()) {
        QFile device(FileName);
        const bool opened = device.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        if (Opened)
            *Opened = opened;
        return opened ? WriteWhole(device, Bytes) : FileReason(device);
    }
    QSaveFile file(FileName);
    const bool opened = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (Opened)
        *Opened = opened;
    if (!opened)
        return FileReason(file);
    if (const QString reason = WriteWhole(file, Bytes); !reason.isEmpty()) {
        file.cancelWriting();
        return reason;
    }
    // Some file systems take a short write for a whole one without a word.
    if (file.size() != Bytes.size()) {
        file.cancelWriting();
        return SystemReason(EIO);
    }
    if (!file.commit())
        return FileReason(file);
    return {};
}

} // namespace talvex
