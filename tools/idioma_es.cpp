// Writes the shipped Spanish language file: talvex_idioma_es OUTPUT [SOURCE]
// SOURCE defaults to the texts built into the program (resources/Idioma.ES.txt).
#include "foundation/Idioma.h"
#include "platform/base/Exceptions.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: talvex_idioma_es OUTPUT [SOURCE]\n");
        return 2;
    }
    try {
        QString source = talvex::Idioma::ShippedSource();
        if (args.size() == 3) {
            QFile f(args.at(2));
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(2)));
                return 1;
            }
            source = QString::fromUtf8(f.readAll());
        }
        talvex::TIdioma_Idioma es;
        talvex::Idioma::ParseSource(source, es);
        es.SaveTo_File(args.at(1));
    } catch (const talvex::Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
