// xbase-dump [--password P] [--hex FIELD]... PATH.DBF
// Prints a table's header, structure, memo header and records as JSON.
#include "platform/base/Exceptions.h"
#include "platform/xbase/NsxDump.h"
#include "platform/xbase/TableDump.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    xbase::DumpOptions options;
    QString path;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--password") && i + 1 < args.size()) {
            options.password = args[++i].toLocal8Bit();
        } else if (args[i] == QLatin1String("--hex") && i + 1 < args.size()) {
            options.hexFields << args[++i];
        } else if (path.isEmpty() && !args[i].startsWith(QLatin1String("--"))) {
            path = args[i];
        } else {
            path.clear();
            break;
        }
    }
    if (path.isEmpty()) {
        std::fputs("usage: xbase-dump [--password P] [--hex FIELD]... PATH.DBF\n", stderr);
        return 2;
    }
    xbase::addNsxDumpSections(options);
    try {
        const QByteArray json = xbase::dumpTable(path, options);
        std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    } catch (const talvex::Exception& e) {
        std::fprintf(stderr, "xbase-dump: %s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
