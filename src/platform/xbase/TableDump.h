#pragma once
// JSON dump of a table (header, structure, memo header, records) in the form
// of the reference dumps: one record per line, UTF-8. Used by xbase-dump and
// by tests. Index sections are added by the caller through DumpSection.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace xbase {

class Table;

struct DumpSection {
    QString key;                                   // top-level JSON key
    std::function<QByteArray(Table&)> writeJson;   // its value, as JSON text
};

struct DumpOptions {
    QByteArray password;
    QStringList hexFields;                         // memo fields dumped as hex (others: auto)
    std::vector<DumpSection> afterMemoHeader;      // e.g. "nsx"
    std::vector<DumpSection> afterRecords;         // e.g. "tags"
};

// Opens the table read-only (shared) and returns the dump.
QByteArray dumpTable(const QString& dbfPath, const DumpOptions& options = {});

// JSON string literal (quotes included) of a text.
QByteArray jsonString(const QString& text);

} // namespace xbase
