#include "platform/base/WholeFile.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace talvex {

QString WriteWhole(QFileDevice& File, const QByteArray& Bytes)
{
    qint64 written = 0;
    while (written < Bytes.size()) {
        errno = 0;
        const qint64 n = File.write(Bytes.constData() + written, Bytes.size() - written);
        if (n <= 0) {
            if (File.error() != QFileDevice::NoError)
                return File.errorString();
            return QString::fromLocal8Bit(std::strerror(errno ? errno : EIO));
        }
        written += n;
    }
    return {};
}

QString SaveWhole(const QString& FileName, const QByteArray& Bytes)
{
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    if (const QString reason = WriteWhole(file, Bytes); !reason.isEmpty()) {
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace talvex
