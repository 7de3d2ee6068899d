// The swap journal as the next open of its table plays it: the input is the
// journal's text, beside a table's files and two others in a folder of
// their own, with a file in the folder next to it.  Whatever the journal
// says, the files renamed or removed are files of its folder only (the file
// next door keeps its bytes, and nothing appears there), every file left in
// the folder is one that was there or one the journal names, and a journal
// played or dropped is gone (one refused stays).
#include "xbase_common.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/SwapJournal.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace {

void fault(const char* what)
{
    std::fprintf(stderr, "swapjournal: %s\n", what);
    std::abort();
}

} // namespace

TALVEX_FUZZ_TARGET(swapjournal)
{
    using namespace xbase;
    const QString root = talvex_fuzz::scratchDir();
    QDir(root + QStringLiteral("/swp")).removeRecursively();
    QDir(root + QStringLiteral("/next")).removeRecursively();
    QDir().mkpath(root + QStringLiteral("/swp"));
    QDir().mkpath(root + QStringLiteral("/next"));
    const QDir folder(root + QStringLiteral("/swp"));
    const QStringList names = { QStringLiteral("T.DBF"), QStringLiteral("T.SMT"), QStringLiteral("T.NSX"),
                                QStringLiteral("TMP_T.DBF"), QStringLiteral("A") };
    for (const QString& n : names)
        talvex_fuzz::writeBytes(folder.filePath(n), n.toUtf8());
    const QString next = root + QStringLiteral("/next/T.DBF");
    talvex_fuzz::writeBytes(next, "next door");
    const QByteArray text = talvex_fuzz::bytes(data, size);
    const QString journal = SwapJournal::pathFor(folder.filePath(QStringLiteral("T.DBF")));
    talvex_fuzz::writeBytes(journal, text);
    const QStringList around = QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    bool refused = false;
    try {
        SwapJournal::recover(folder.filePath(QStringLiteral("T.DBF")));
    } catch (const talvex::EMessageAbort&) {
        refused = true;
    }
    QFile n(next);
    if (!n.open(QIODevice::ReadOnly) || n.readAll() != "next door")
        fault("the file next door was changed");
    if (QDir(root + QStringLiteral("/next")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size() != 1)
        fault("a file appeared next door");
    if (QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden) != around)
        fault("a file appeared or went beside the folder");
    for (const QString& f : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (names.contains(f))
            continue;
        if (f == QStringLiteral("T.SWP") && refused)
            continue;
        if (!text.contains(QFile::encodeName(f)))
            fault("a file appeared that the journal does not name");
    }
    if (!refused && QFile::exists(journal))
        fault("a journal played or dropped stayed");
    return 0;
}
