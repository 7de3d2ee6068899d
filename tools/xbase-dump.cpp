// xbase-dump [--password CLAVE | --password -] [--hex CAMPO]... [--espera SEGUNDOS] TABLA.DBF
// Prints a table's header, structure, memo header, records and tags as JSON.
#include "platform/base/Exceptions.h"
#include "platform/xbase/FileHandle.h"
#include "platform/xbase/NsxDump.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/TableDump.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

// Command-line reader that turns one table into JSON on standard output. main walks the arguments
// once, filling a DumpOptions and the path, and stops at the first argument it cannot accept. It
// then makes sure an encrypted table is not read without a password, and hands path and options to
// dumpTable. Refusals go through rechaza, which keeps messages on standard error and supplies the
// exit code.
const char kAyuda[] =
    "Uso: xbase-dump [--password CLAVE | --password -] [--hex CAMPO]... [--espera SEGUNDOS] TABLA.DBF\n"
    "\n"
    "Escribe en la salida estándar, en JSON, la cabecera, la estructura, la cabecera\n"
    "del memo, los registros y las etiquetas del índice de una tabla, que se abre\n"
    "solo para leer.\n"
    "\n"
    "  --password CLAVE  clave de una tabla cifrada; sin ella una tabla cifrada se\n"
    "                    rechaza.  Con \"-\" se lee de la primera línea de la entrada\n"
    "                    estándar, y no queda a la vista en la lista de procesos.\n"
    "  --hex CAMPO       escribe el memo CAMPO en hexadecimal (se puede repetir)\n"
    "  --espera SEGUNDOS cuánto se espera a un fichero que otro puesto tiene\n"
    "                    bloqueado (30 si no se dice); pasado ese tiempo se deja,\n"
    "                    diciendo qué fichero es\n"
    "  --help            esta ayuda\n"
    "\n"
    "Códigos de salida: 0 hecho; 1 la tabla no se puede leer o está cifrada sin\n"
    "clave; 2 argumentos no válidos.\n";

// Returns codigo unchanged so that main can report and leave in a single return statement: 2 for
// bad arguments, 1 for a table that cannot be dumped.
int rechaza(const QString& texto, int codigo)
{
    std::fprintf(stderr, "xbase-dump: %s\n", texto.toLocal8Bit().constData());
    return codigo;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    xbase::DumpOptions options;
    QString path;
    const QStringList args = app.arguments();
    // Starts at 1 because args[0] is the program name. Order matters: --help ends the run as soon
    // as it is reached, but a bad argument before it wins.
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(kAyuda, stdout);
            return 0;
        }
        if (a == QLatin1String("--password") || a == QLatin1String("--hex") || a == QLatin1String("--espera")) {
            if (i + 1 >= args.size())
                return rechaza(QStringLiteral("falta el valor de %1").arg(a), 2);
            // The next argument is taken whatever it looks like, so "--hex --help" names a field
            // called --help. The increment keeps the loop from reading the value again as an
            // option or path.
            const QString valor = args[++i];
            if (a == QLatin1String("--espera")) {
                bool ok = false;
                const double segundos = valor.toDouble(&ok);
                if (!ok || !(segundos > 0) || segundos > 86400)
                    return rechaza(QStringLiteral("--espera necesita un número de segundos entre 0 y 86400: %1").arg(valor), 2);
                // Seconds become whole milliseconds: 1.5 gives 1500.
                xbase::setLockLimit(int(segundos * 1000));
            } else if (a == QLatin1String("--hex")) {
                options.hexFields << valor;
            } else if (valor == QLatin1String("-")) {
                std::string linea;
                std::getline(std::cin, linea);
                // getline removes only the line feed, so input with CRLF endings would otherwise
                // leave a carriage return at the end of the password.
                if (!linea.empty() && linea.back() == '\r')
                    linea.pop_back();
                options.password = QByteArray::fromStdString(linea);
            } else {
                options.password = valor.toLocal8Bit();
            }
        } else if (a.startsWith(QLatin1Char('-'))) {
            return rechaza(QStringLiteral("opción desconocida: %1 (xbase-dump --help explica el uso)").arg(a), 2);
        } else if (!path.isEmpty()) {
            return rechaza(QStringLiteral("sobra el argumento %1: se lee una sola tabla").arg(a), 2);
        } else {
            path = a;
        }
    }
    if (path.isEmpty())
        return rechaza(QStringLiteral("falta la tabla (xbase-dump --help explica el uso)"), 2);

    xbase::addNsxDumpSections(options);
    try {
        // An empty password, given or piped, counts as none and leads to this check.
        if (options.password.isEmpty()) {
            // Without its password an encrypted table reads as cipher: refused
            // rather than dumped as if it were the data.
            xbase::Table t;
            t.open(path, {false, true, {}});
            if (t.isEncrypted())
                return rechaza(QStringLiteral("la tabla está cifrada y no se ha dado su clave (--password): %1")
                                   .arg(path),
                               1);
        }
        // The whole JSON is built before anything is written, so an exception here leaves standard
        // output empty.
        const QByteArray json = xbase::dumpTable(path, options);
        std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    } catch (const talvex::Exception& e) {
        return rechaza(e.message(), 1);
    }
    return 0;
}
