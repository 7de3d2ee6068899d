// The record journal as a writable open plays it, beside a table of 30
// records of 301 bytes (two of them cross a 4 KiB page of the file).
// Input: a first byte, then
//   even first byte: the journal's bytes as they stand;
//   odd first byte:  entries the target writes (sealed, so that the play
//                    itself is reached), each 4 bytes (the slot, the record
//                    number, what the entry is, a mask of the record's pieces
//                    to tear) and the bytes mixed into the entry's images.
// Bit 1 of the first byte opens the table exclusive, else shared.
// Whatever the journal holds, a record changes only where an entry of this
// table names it, the record was made of pieces of its two images and is
// now the one the entry keeps; and such a record with no other entry is
// always put back.
#include "xbase_common.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/RecordJournal.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <vector>

namespace {

constexpr quint32 kRecords = 30;

struct Scene {
    QString path;
    QByteArray pristine;   // the data file as created
    int headerLength = 0;
    int recordLength = 0;
    xbase::RecordJournal::Owner owner;
};

const Scene& scene()
{
    static const Scene s = [] {
        using namespace xbase;
        Scene r;
        r.path = talvex_fuzz::scratchDir() + QStringLiteral("/J.DBF");
        QFile::remove(r.path);
        Table::create(r.path, { { "A", 'C', 100, 0 }, { "B", 'C', 100, 0 }, { "C", 'C', 100, 0 } });
        Table t;
        t.open(r.path, { true, false, {} });
        for (quint32 i = 1; i <= kRecords; ++i) {
            t.append();
            t.setString(0, QStringLiteral("registro %1 a").arg(i));
            t.setString(1, QStringLiteral("registro %1 b").arg(i));
            t.setString(2, QStringLiteral("registro %1 c").arg(i));
            t.post();
        }
        r.headerLength = t.header().headerLength;
        r.recordLength = t.header().recordLength;
        r.owner = RecordJournal::ownerOf(r.path, r.headerLength, r.recordLength, t.fields());
        t.close();
        QFile f(r.path);
        if (f.open(QIODevice::ReadOnly))
            r.pristine = f.readAll();
        return r;
    }();
    return s;
}

qint64 offsetOf(const Scene& s, quint32 rec)
{
    return s.headerLength + qint64(rec - 1) * s.recordLength;
}

QByteArray recordIn(const QByteArray& dbf, const Scene& s, quint32 rec)
{
    return rec >= 1 && rec <= kRecords ? dbf.mid(offsetOf(s, rec), s.recordLength) : QByteArray();
}

void fault(const char* what)
{
    std::fprintf(stderr, "recjournal: %s\n", what);
    std::abort();
}

} // namespace

TALVEX_FUZZ_TARGET(recjournal)
{
    using namespace xbase;
    if (size < 1)
        return 0;
    const Scene& s = scene();
    const QString trj = RecordJournal::pathFor(s.path);
    const qint64 slot = (RecordJournal::kEntryHead + 2 * qint64(s.recordLength) + 4095) / 4096 * 4096;
    QByteArray dbf = s.pristine;
    QByteArray journal;
    if (data[0] & 1) {
        // Entries written by the target.
        for (size_t at = 1; at + 4 <= size;) {
            const int k = data[at] % 4;
            const quint32 rec = data[at + 1] % (kRecords + 3);
            const quint8 what = data[at + 2];
            const quint8 mask = data[at + 3];
            at += 4;
            const qsizetype n = std::min<qsizetype>(qsizetype(size - at), 2 * s.recordLength);
            const QByteArray mix = talvex_fuzz::bytes(data + at, size_t(n));
            at += size_t(n);
            const QByteArray current = recordIn(dbf, s, rec);
            QByteArray before = current.isEmpty() ? QByteArray(s.recordLength, ' ') : current;
            QByteArray after = before;
            for (qsizetype i = 0; i < mix.size(); ++i) {
                QByteArray& image = i < s.recordLength ? after : before;
                image[i % s.recordLength] = char(image[i % s.recordLength] ^ mix[i]);
            }
            RecordJournal::Owner owner = s.owner;
            if (what & 2)
                owner.earlierIdentity ^= 0x5A5A;   // another table's
            if (what & 16)
                owner.folder ^= 1;   // written in the folder this one was copied from
            QByteArray entry = RecordJournal::entryBytes(owner, rec, before, after, what & 1);
            if (what & 4)
                entry[qsizetype(what) % entry.size()] = char(entry[qsizetype(what) % entry.size()] ^ 0x20); // damaged
            if (journal.size() < (k + 1) * slot)
                journal.append(QByteArray((k + 1) * slot - journal.size(), '\0'));
            journal.replace(k * slot, entry.size(), entry);
            // The record torn between the images at the pieces the mask picks.
            if (!current.isEmpty() && (what & 8)) {
                const qint64 from = offsetOf(s, rec);
                QByteArray torn = before;
                int piece = 0;
                for (qint64 i = 0; i < s.recordLength; ++i) {
                    if (i > 0 && (from + i) % 4096 == 0)
                        ++piece;
                    if (mask & (1 << (piece % 8)))
                        torn[i] = after[i];
                }
                dbf.replace(from, s.recordLength, torn);
            }
        }
    } else {
        journal = talvex_fuzz::bytes(data + 1, size - 1);
    }
    talvex_fuzz::writeBytes(s.path, dbf);
    QFile::remove(trj);
    talvex_fuzz::writeBytes(trj, journal);

    // What the entries say, read as the engine reads them.
    std::vector<RecordJournal::Pending> entries;
    for (int k = 0; k < RecordJournal::kSlots && qint64(k) * slot < journal.size(); ++k) {
        RecordJournal::Pending p;
        if (RecordJournal::readEntry(journal.constData() + k * slot, journal.size() - k * slot, s.owner, true, p)
            && p.ours())
            entries.push_back(p);
    }
    const bool exclusive = data[0] & 2;
    bool opened = false;
    try {
        Table t;
        t.open(s.path, { exclusive, false, {} });
        opened = true;
        t.close();
    } catch (const talvex::EMessageAbort&) {
    }
    QFile f(s.path);
    if (!f.open(QIODevice::ReadOnly))
        fault("the data file cannot be read");
    const QByteArray now = f.readAll();
    if (opened && now.size() != dbf.size())
        fault("the data file changed size");
    for (quint32 rec = 1; rec <= kRecords; ++rec) {
        const QByteArray was = recordIn(dbf, s, rec);
        const QByteArray is = recordIn(now, s, rec);
        int naming = 0;
        bool explained = was == is;
        for (const RecordJournal::Pending& p : entries) {
            if (p.recNo != rec)
                continue;
            ++naming;
            const QByteArray& kept = p.forward ? p.after : p.before;
            if (is == kept && RecordJournal::tornBetween(was, p, offsetOf(s, rec)))
                explained = true;
        }
        if (!explained)
            fault("a record changed that no entry of this table explains");
        if (opened && naming == 1) {
            const auto p = std::find_if(entries.begin(), entries.end(), [rec](const auto& e) { return e.recNo == rec; });
            if (RecordJournal::tornBetween(was, *p, offsetOf(s, rec)) && is != (p->forward ? p->after : p->before))
                fault("a torn record was left torn");
        }
    }
    if (opened && QFile::exists(trj))
        fault("an open that had the table alone left the journal");
    return 0;
}
