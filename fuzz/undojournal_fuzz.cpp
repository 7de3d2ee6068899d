// The undo journal: read back (JournalContents::parse), then played by the
// open of a table of its folder as a journal a killed process left
// (Undo::Recover).  The input is the journal's bytes; the folder holds a
// table T of three records with a memo field, and the folder next to it a
// copy of that table.  What reads names only tables it declared; the play
// ends with a message or none, never a fault; the table still opens; and
// the table next door keeps its bytes.
#include "xbase_common.h"

#include "platform/base/Exceptions.h"
#include "platform/db/TableUndo.h"
#include "platform/db/UndoJournal.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace {

struct Files {
    QByteArray dbf, smt;
};

const Files& pristine()
{
    static const Files f = [] {
        using namespace xbase;
        const QString dir = talvex_fuzz::scratchDir() + QStringLiteral("/unjmade");
        QDir().mkpath(dir);
        const QString path = dir + QStringLiteral("/T.DBF");
        QFile::remove(path);
        QFile::remove(dir + QStringLiteral("/T.SMT"));
        Table::create(path, { { "CODIGO", 'C', 6, 0 }, { "NOTAS", 'M', 10, 0 } });
        {
            Table t;
            t.open(path, { true, false, {} });
            for (const char* code : { "UNO", "DOS", "TRES" }) {
                t.append();
                t.setString(0, QString::fromLatin1(code));
                t.setMemo(1, QStringLiteral("memo de %1").arg(QString::fromLatin1(code)));
                t.post();
            }
        }
        Files r;
        QFile d(path), m(dir + QStringLiteral("/T.SMT"));
        if (d.open(QIODevice::ReadOnly))
            r.dbf = d.readAll();
        if (m.open(QIODevice::ReadOnly))
            r.smt = m.readAll();
        return r;
    }();
    return f;
}

void fault(const char* what)
{
    std::fprintf(stderr, "undojournal: %s\n", what);
    std::abort();
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TALVEX_FUZZ_TARGET(undojournal)
{
    using namespace db;
    const QByteArray input = talvex_fuzz::bytes(data, size);
    const undo::JournalContents contents = undo::JournalContents::parse(input);
    for (const undo::Entry& e : contents.entries)
        if (e.table < 0 || size_t(e.table) >= contents.tables.size())
            fault("an entry names a table the journal did not declare");

    const Files& files = pristine();
    const QString root = talvex_fuzz::scratchDir();
    const QString here = root + QStringLiteral("/unj");
    const QString next = root + QStringLiteral("/unjnext");
    QDir(here).removeRecursively();
    QDir(next).removeRecursively();
    QDir().mkpath(here);
    QDir().mkpath(next);
    for (const QString& dir : { here, next }) {
        talvex_fuzz::writeBytes(dir + QStringLiteral("/T.DBF"), files.dbf);
        talvex_fuzz::writeBytes(dir + QStringLiteral("/T.SMT"), files.smt);
    }
    talvex_fuzz::writeBytes(here + QStringLiteral("/TVXUNDO_1_0000000000000001.UNJ"), input);
    try {
        (void)Undo::Recover(here + QStringLiteral("/T.DBF"), {});
    } catch (const talvex::EMessageAbort&) {
        fault("the play threw instead of telling");
    }
    try {
        xbase::Table t;
        t.open(here + QStringLiteral("/T.DBF"), { false, true, {} });
        for (quint32 r = 1; r <= t.recCount(); ++r)
            (void)t.recordBytes(r);
    } catch (const talvex::EMessageAbort&) {
        fault("the table no longer opens");
    }
    if (bytesOf(next + QStringLiteral("/T.DBF")) != files.dbf || bytesOf(next + QStringLiteral("/T.SMT")) != files.smt)
        fault("the table next door was changed");
    return 0;
}
