/*
 * Turns one fuzz input into the files of a table T in the scratch folder. writeTable cuts the
 * input at its markers, writes the parts through writeBytes and returns the data file's path with
 * flags for the parts that were present.
 */
#pragma once
// Input of the table targets: the data file, then optionally the memo file
// after "\0SMT\0" and the index after "\0NSX\0".
#include "FuzzTarget.h"

#include <QFile>

namespace talvex_fuzz {

struct TableFiles {
    QString dbf;
    bool memo = false;
    bool index = false;
};

inline void writeBytes(const QString& path, const QByteArray& b)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(b);
}

inline TableFiles writeTable(const QByteArray& input)
{
    const QString base = scratchDir() + QStringLiteral("/T");
    QByteArray dbf = input, smt, nsx;
    // The explicit length 5 keeps the zero bytes, at which a plain C string would end. The index
    // is cut off first, so a memo marker after it stays index data.
    const qsizetype n = dbf.indexOf(QByteArray("\0NSX\0", 5));
    if (n >= 0) {
        nsx = dbf.mid(n + 5);
        dbf.truncate(n);
    }
    const qsizetype m = dbf.indexOf(QByteArray("\0SMT\0", 5));
    if (m >= 0) {
        smt = dbf.mid(m + 5);
        dbf.truncate(m);
    }
    // A memo or index left by an earlier input would otherwise be taken as this table's.
    QFile::remove(base + QStringLiteral(".SMT"));
    QFile::remove(base + QStringLiteral(".NSX"));
    writeBytes(base + QStringLiteral(".DBF"), dbf);
    if (m >= 0)
        writeBytes(base + QStringLiteral(".SMT"), smt);
    if (n >= 0)
        writeBytes(base + QStringLiteral(".NSX"), nsx);
    return { base + QStringLiteral(".DBF"), m >= 0, n >= 0 };
}

} // namespace talvex_fuzz
