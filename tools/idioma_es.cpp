// Writes the shipped Spanish language file: talvex_idioma_es [--force] SALIDA [ORIGEN]
// ORIGEN defaults to the texts built into the program (resources/Idioma.ES.txt).
#include "foundation/idioma/Idioma.h"
#include "platform/base/Exceptions.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

const char kAyuda[] =
    "Uso: talvex_idioma_es [--force] SALIDA [ORIGEN]\n"
    "\n"
    "Escribe en SALIDA el fichero de idioma español (Idioma.ES) con los textos del\n"
    "programa o, si se da, con los de ORIGEN (texto UTF-8 en el formato de\n"
    "resources/Idioma.ES.txt).\n"
    "\n"
    "  --force  reemplaza SALIDA si ya existe (sin esta opción se rechaza)\n"
    "  --help   esta ayuda\n"
    "  --       lo que sigue son ficheros, aunque empiecen por \"-\"\n"
    "\n"
    "Códigos de salida: 0 hecho; 1 no se ha podido (el mensaje dice por qué);\n"
    "2 argumentos no válidos.\n";

// Reports on standard error in the terminal's encoding and hands the code back for main to return.
int rechaza(const QString& texto, int codigo)
{
    std::fprintf(stderr, "talvex_idioma_es: %s\n", texto.toLocal8Bit().constData());
    return codigo;
}

} // namespace

// Settles the arguments and the state of SALIDA first, then gets the source text, and writes last,
// so a refusal on the way leaves the destination as it was.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList ficheros;
    bool reemplaza = false, opciones = true;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // Arguments are taken in order: an unknown option before --help is refused first, and
        // after "--" the same word is a file name.
        if (opciones && (a == QLatin1String("--help") || a == QLatin1String("-h"))) {
            std::fputs(kAyuda, stdout);
            return 0;
        }
        if (opciones && a == QLatin1String("--force"))
            reemplaza = true;
        else if (opciones && a == QLatin1String("--"))
            opciones = false;
        else if (opciones && a.startsWith(QLatin1Char('-')))
            return rechaza(QStringLiteral("opción desconocida: %1 (talvex_idioma_es --help explica el uso)").arg(a), 2);
        else
            ficheros << a;
    }
    if (ficheros.isEmpty() || ficheros.size() > 2)
        return rechaza(QStringLiteral("se esperan SALIDA y, si se quiere, ORIGEN (talvex_idioma_es --help explica "
                                      "el uso)"),
                       2);
    const QString salida = ficheros.at(0);
    if (salida.trimmed().isEmpty())
        return rechaza(QStringLiteral("el nombre del fichero de salida está vacío"), 2);
    const QFileInfo info(salida);
    if (info.isDir())
        return rechaza(QStringLiteral("%1 es una carpeta, no un fichero").arg(salida), 1);
    // An existing file is kept unless --force was given, in any position before a "--".
    if (info.exists() && !reemplaza)
        return rechaza(QStringLiteral("%1 ya existe y no se reemplaza sin --force").arg(salida), 1);

    // The built-in texts are the default; a second file name replaces them completely and is not
    // merged with them.
    QString origen = talvex::Idioma::ShippedSource();
    if (ficheros.size() == 2) {
        QFile f(ficheros.at(1));
        if (!f.open(QIODevice::ReadOnly))
            return rechaza(QStringLiteral("no se puede leer %1: %2").arg(ficheros.at(1), f.errorString()), 1);
        origen = QString::fromUtf8(f.readAll());
    }
    // Noted before writing, because afterwards the file may exist in either case. It limits the
    // clean-up below to a file this run created: one that was being replaced is not deleted on
    // failure.
    const bool nuevo = !info.exists();
    try {
        talvex::TIdioma_Idioma es;
        // The whole source is parsed before saving starts, so an exception raised by the parsing
        // comes before SALIDA is opened.
        talvex::Idioma::ParseSource(origen, es);
        es.SaveTo_File(salida);
    } catch (const talvex::Exception& e) {
        if (nuevo)
            QFile::remove(salida);   // no half-written file left behind
        // A silent exception is replaced by a text that names the file; the others give their own
        // message.
        return rechaza(e.isSilent() ? QStringLiteral("no se ha escrito %1").arg(salida) : e.message(), 1);
    }
    return 0;
}
