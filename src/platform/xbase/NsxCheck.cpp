/*
 * Judges a structural index against its table, and finds keys that several records share. The
 * inspection goes from the file's own headers and marks to the tags' definitions and then to a few
 * sampled entries, stopping at the first trouble, since each stage relies on the one before.
 * Failures that the table's own open would report leave the verdict at Good. The search for
 * repeated keys ignores the index and computes a key for each undeleted record.
 */
#include "platform/xbase/NsxCheck.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/KeyExpr.h"
#include "platform/xbase/NsxCursor.h"
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/QueryExpr.h"
#include "platform/xbase/Table.h"

#include <QFile>
#include <QHash>
#include <memory>

namespace xbase {

namespace {

// What each sampled tag needs: its definition, key and condition.
struct SampledTag {
    int number;
    NsxTagInfo info;
    // Both stay null until the table is open, as parsing needs its fields; a condition still null
    // after that means the tag takes every record.
    std::unique_ptr<KeyExpr> key;
    std::unique_ptr<Query> condition;
};

QString foreignText(const QString& path, const QString& tag, const QString& what)
{
    return QStringLiteral("El índice \"%1\" no corresponde a los registros de su tabla (etiqueta %2: %3). "
                          "Hay que regenerar los índices.")
        .arg(path, tag, what);
}

// Why the tag's sampled entries and records disagree ("" when they agree).
QString sampleTag(Table& table, NsxFile& file, const SampledTag& t, quint32 count)
{
    // The range test comes first, so only record numbers the table has are asked about. A locked
    // record may be half way through a change, so a mismatch there proves nothing.
    const auto inFlight = [&](quint32 r) { return r >= 1 && r <= count && table.recordLockedElsewhere(r); };
    const auto keyOf = [&](quint32 r, bool& included) {
        const RecordBuffer view(table.fields(), table.recordBytes(r), r);
        included = !t.condition || t.condition->matches(view);
        return included ? t.key->key(view) : QByteArray();
    };
    // Tree order ignores a descending tag, so first() is the lowest key and a seek lands on the
    // lowest record number holding the key.
    NsxCursor cursor(file, t.number, NsxCursor::Order::Tree);
    if (count == 0)
        return cursor.first() ? QStringLiteral("claves de una tabla sin registros") : QString();
    // The entries at both ends name records that have their keys.
    for (const bool first : {true, false}) {
        // A tree without entries is no fault yet, since a condition may exclude all the records;
        // the second loop tells whether a key is missing.
        if (!(first ? cursor.first() : cursor.last()))
            continue;
        const quint32 r = cursor.recNo();
        if (r == 0 || r > count)
            return QStringLiteral("clave del registro %1 de %2").arg(r).arg(count);
        if (inFlight(r))
            continue;
        bool included = false;
        const QByteArray key = keyOf(r, included);
        // An entry for a record that the condition leaves out is as wrong as one with other key
        // bytes.
        if (!included || key != cursor.key())
            return QStringLiteral("el registro %1 no tiene la clave \"%2\"")
                .arg(r)
                .arg(QString::fromLatin1(cursor.key()).trimmed());
    }
    // The first and last records have theirs (a unique tag: the key, maybe
    // of a record before).
    for (const quint32 r : {quint32(1), count}) {
        if (inFlight(r))
            continue;
        bool included = false;
        const QByteArray key = keyOf(r, included);
        if (!included)
            continue;
        // If records 3 and 9 share a key, a unique tag may hold it under 3 alone, which satisfies
        // the check of 9. Other tags must hold the very pair of key and record number.
        const bool found = t.info.unique ? cursor.seek(key) && cursor.recNo() <= r : cursor.seekEntry(key, r);
        if (!found)
            return QStringLiteral("falta la clave \"%1\" del registro %2").arg(QString::fromLatin1(key).trimmed()).arg(r);
    }
    return {};
}

} // namespace

NsxInspection inspectIndex(const QString& dbfPath, const QByteArray& password)
{
    NsxInspection r;
    const QString path = NsxIndex::structuralPath(dbfPath);
    if (!QFile::exists(path))
        return r;
    // Set before the checks, so the early returns below that leave a failure to the table's open
    // report Good with no reason.
    r.state = NsxInspection::State::Good;
    std::unique_ptr<NsxFile> file;
    try {
        file = NsxFile::open(path, true, true);
    } catch (const EIndexDamaged& e) {
        // One a session that did not end left is rebuilt by the table's open.
        r.state = NsxFile::uncleanMarkOf(path) != 0 ? NsxInspection::State::Unclean : NsxInspection::State::Damaged;
        r.reason = e.message();
        return r;
    } catch (const talvex::EMessageAbort&) {
        return r;   // its permissions, a lock: the open tells
    }
    std::vector<SampledTag> tags;
    try {
        for (int i = 0; i < file->tagCount(); ++i) {
            SampledTag t;
            t.number = i;
            t.info = file->tagInfo(i);
            // Gathered before any verdict on the contents, so a caller gets the tags even when the
            // state turns out to be Lost, Unclean or Foreign.
            r.tags.push_back({t.info.name, t.info.expression, t.info.condition});
            tags.push_back(std::move(t));
        }
        // Tested ahead of the session counts: an index with both troubles is reported as Lost.
        if (file->changesLost()) {
            r.state = NsxInspection::State::Lost;
            r.reason = QStringLiteral("El índice \"%1\" no está al día con su tabla: una escritura que falló lo "
                                      "dejó sin claves de registros. Hay que regenerar los índices.")
                           .arg(path);
            return r;
        }
        // Sessions still at work are marked as well, so only a surplus counts: two marks with one
        // live session mean that one ended without clearing its own.
        if (file->uncleanSessions() > file->liveSessions()) {
            r.state = NsxInspection::State::Unclean;
            return r;
        }
    } catch (const talvex::EMessageAbort& e) {
        r.state = NsxInspection::State::Damaged;
        r.reason = e.message();
        return r;
    }
    Table table;
    try {
        table.open(dbfPath, {false, true, password});
    } catch (const talvex::EMessageAbort&) {
        return r;   // the table's open tells
    }
    // Enciphered records without their password give no keys to compare.
    if (table.isEncrypted() && password.isEmpty())
        return r;
    for (SampledTag& t : tags) {
        try {
            // A field the table lacks makes the parse throw, which shows that the tag was defined
            // for another layout.
            t.key = std::make_unique<KeyExpr>(t.info.expression, table);
            if (!t.info.condition.trimmed().isEmpty())
                t.condition = std::make_unique<Query>(t.info.condition, table);
        } catch (const talvex::EMessageAbort& e) {
            r.state = NsxInspection::State::Foreign;
            r.reason = foreignText(path, t.info.name, e.message());
            return r;
        }
        // Catches tables with the same field names but other widths or types: a key of 30 bytes
        // against a header that says 20 cannot match any entry, so the trees need not be read.
        if (t.key->keySize() != t.info.keySize || quint16(t.key->keyType()) != t.info.keyType) {
            r.state = NsxInspection::State::Foreign;
            r.reason = foreignText(path, t.info.name, QStringLiteral("la clave no es la de los campos de la tabla"));
            return r;
        }
    }
    try {
        // No key changes meanwhile: the records and trees read agree unless
        // a change is in flight, whose record another process holds locked.
        NsxFile::Lock lock(*file, false);
        // Read under the lock and shared by the tags, so that all are judged against the same
        // number of records.
        const quint32 count = table.recCount();
        for (const SampledTag& t : tags) {
            const QString why = sampleTag(table, *file, t, count);
            if (!why.isEmpty()) {
                r.state = NsxInspection::State::Foreign;
                r.reason = foreignText(path, t.info.name, why);
                return r;
            }
        }
    } catch (const EIndexDamaged& e) {
        r.state = NsxInspection::State::Damaged;
        r.reason = e.message();
    } catch (const talvex::EMessageAbort& e) {
        // A record that cannot be read: the table's open or use tells.
        Q_UNUSED(e);
    }
    return r;
}

std::vector<RepeatedKey> repeatedKeys(const QString& dbfPath, const QByteArray& password, const QString& expression,
                                      int limit)
{
    Table table;
    // Failures to open the table or parse the expression reach the caller here, unlike in
    // inspectIndex().
    table.open(dbfPath, {false, true, password});
    // An empty result here means that nothing could be compared, not that no key repeats.
    if (table.isEncrypted() && password.isEmpty())
        return {};
    const KeyExpr key(expression, table);
    // Holds the first record seen for each key, while "at" holds the place in "out" of keys
    // already found repeated. With one key in records 2, 5 and 9, 2 goes here, 5 creates the entry
    // {2, 5} and 9 is appended to it.
    QHash<QByteArray, quint32> first;
    std::vector<RepeatedKey> out;
    QHash<QByteArray, size_t> at;
    const quint32 count = table.recCount();
    for (quint32 r = 1; r <= count; ++r) {
        const RecordBuffer view(table.fields(), table.recordBytes(r), r);
        if (view.isDeleted())
            continue;
        QByteArray k = key.key(view);
        const auto seen = first.constFind(k);
        if (seen == first.cend()) {
            first.insert(k, r);
            continue;
        }
        const auto known = at.constFind(k);
        if (known != at.cend()) {
            out[*known].records.push_back(r);
            continue;
        }
        // Goes on rather than stopping, because keys already listed must still collect their later
        // records.
        if (int(out.size()) >= limit)
            continue;
        // Must precede the push_back: the size is the place the new entry will take, and k is
        // moved from on the next line.
        at.insert(k, out.size());
        out.push_back({std::move(k), {*seen, r}});
    }
    return out;
}

} // namespace xbase
