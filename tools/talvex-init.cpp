// talvex-init DATA_FOLDER: initialises a new, empty data folder without the
// user interface (scripted installs, tests).  The superuser's password is the
// first line of standard input.
#include "foundation/General_Paths.h"
#include "platform/base/Exceptions.h"
#include "store/Data.h"
#include "store/PrimerInicio.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <cstdio>

namespace {

class ClaveDeEntrada : public TPrimerInicio_Preguntas {
public:
    bool PideClaveSuperusuario(QString& clave) override
    {
        QTextStream in(stdin);
        clave = in.readLine();
        if (clave.endsWith(QLatin1Char('\r')))
            clave.chop(1);
        return !in.atEnd() || !clave.isEmpty();
    }
};

int falla(const QString& texto)
{
    std::fprintf(stderr, "talvex-init: %s\n", qPrintable(texto));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 || args[1].startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "Uso: talvex-init CARPETA_DATOS\n"
                             "Crea las tablas, Idioma.ES, la configuración y el superusuario en una carpeta "
                             "de datos nueva.\nLa clave del superusuario se lee de la entrada estándar.\n");
        return 2;
    }
    const QString carpeta = QDir(args[1]).absolutePath();
    try {
        General::Folder_SetExe(carpeta);
        TData data(carpeta);
        ClaveDeEntrada preguntas;
        if (!PrimerInicio::Inicializa(data, preguntas))
            return falla(QStringLiteral("la carpeta ya tiene tablas: ") + carpeta);
    } catch (const talvex::Exception& e) {
        return falla(e.isSilent() ? QStringLiteral("cancelado") : e.message());
    } catch (const std::exception& e) {
        return falla(QString::fromLocal8Bit(e.what()));
    }
    std::printf("Carpeta de datos inicializada: %s\n", qPrintable(carpeta));
    return 0;
}
