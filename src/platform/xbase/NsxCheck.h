#pragma once
// Looks at a table's structural index before the table is opened for use
// (the program's start-up check and its maintenance): whether the table's
// open would refuse the file, whether a writer lost keys in it, and whether
// its trees belong to the table's records.  Reads only, and cheaply: the
// headers and a few paths of each tree.
#include <QByteArray>
#include <QString>
#include <QVector>
#include <vector>

namespace xbase {

struct NsxInspection {
    enum class State {
        Absent,    // no index file
        Good,      // usable as far as a look tells (or unreadable for a reason the open reports)
        Unclean,   // a writer that is gone left it: the table's open checks and repairs it
        Damaged,   // the open would refuse it (another format, a cut file, pages past its end)
        Lost,      // a writer lost keys of records in it (the rebuild mark)
        Foreign,   // its trees do not hold the table's records (another table's index)
    };
    State state = State::Absent;
    QString reason;
    // The file's tags as its headers define them (name, expression, condition).
    struct Tag {
        QString name;
        QString expression;
        QString condition;
    };
    QVector<Tag> tags;
};

// The index of the table at dbfPath.  Beyond the headers, each tag is
// sampled: its first and last entries must be keys of the records they
// name, and the first and last records' keys must be in it.  Records
// another process holds locked (a change in flight) are passed over.
NsxInspection inspectIndex(const QString& dbfPath, const QByteArray& password);

// Keys of the expression that more than one record not marked deleted
// holds, each with those records (at most `limit` keys).  Reads the data
// file, not the index.
struct RepeatedKey {
    QByteArray key;
    std::vector<quint32> records;
};
std::vector<RepeatedKey> repeatedKeys(const QString& dbfPath, const QByteArray& password, const QString& expression,
                                      int limit = 10);

} // namespace xbase
