// The program with a test step plugged into its data upgrade, for the tests
// that run ACTUALIZAR as a process: the step rebuilds CLIENTES (the names
// get " *", so a second conversion would show) and PROVEEDO together.
// Messages go to the standard error instead of message boxes.
// TALVEX_PRUEBA_MATAR names where the process kills itself: "registro:N"
// (the N-th customer converted) or a point of the upgrade ("construido:prueba",
// "sustituido:CLIENTES", ...).  TALVEX_PRUEBA_PASO=0 leaves the test step
// out.
#include "controls/runtime/Application.h"
#include "controls/runtime/FormRuntime.h"
#include "platform/base/Guard.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "shell/Programa.h"
#include "shell/Utilidad_Actualizar.h"
#include "store/Data.h"

#include <QTextStream>

#include <csignal>

namespace {

using namespace talvex;

class ReporterError : public Reporter {
public:
    void report(const QString& message) override
    {
        QTextStream(stderr) << "MENSAJE: " << message << Qt::endl;
    }
};

class RunnerAcepta : public ModalRunner {
public:
    int Run(TForm& form) override
    {
        QTextStream(stderr) << "FORMULARIO: " << form.objectName() << Qt::endl;
        return mrOk;
    }
};

void mataSi(const QString& punto)
{
    if (qEnvironmentVariable("TALVEX_PRUEBA_MATAR") == punto)
        std::raise(SIGKILL);
}

Actualizar::TPaso pasoPrueba()
{
    return {QStringLiteral("prueba"), QStringLiteral("3.19"), QStringLiteral("» PASO DE PRUEBA"),
            {QStringLiteral("CLIENTES"), QStringLiteral("PROVEEDO")}, [](Actualizar::TActualizar& a) {
                int n = 0;
                Actualizar::TConversion c;
                c.Tabla = QStringLiteral("CLIENTES");
                c.Indice = QStringLiteral("COD");
                c.Registro = [&n](db::TApolloTable& viejo, db::TApolloTable& nuevo) {
                    mataSi(QStringLiteral("registro:") + QString::number(++n));
                    nuevo.FieldByName(QStringLiteral("NOMBRE"))
                        ->SetAsString(viejo.FieldByName(QStringLiteral("NOMBRE"))->AsString().trimmed() +
                                      QStringLiteral(" *"));
                };
                a.ConvierteTabla(c);
                Actualizar::TConversion p;
                p.Tabla = QStringLiteral("PROVEEDO");
                p.Indice = QStringLiteral("COD");
                a.ConvierteTabla(p);
            }};
}

} // namespace

int main(int argc, char** argv)
{
    TalvexApplication app(argc, argv);
    Programa::TOpciones o;
    o.Prepara = [] {
        Guard::setReporter(std::make_shared<ReporterError>());
        FormRuntime::SetModalRunner(std::make_shared<RunnerAcepta>());
    };
    o.Actualizar = [] {
        Actualizar::TActualizar_Opciones op;
        op.Pasos = Actualizar::Pasos();
        if (qEnvironmentVariable("TALVEX_PRUEBA_PASO") != QLatin1String("0"))
            op.Pasos.push_back(pasoPrueba());
        op.Hito = mataSi;
        if (Data)
            op.ClavePerfiles = Data->ClavePerfiles();
        return Utilidad_Actualizar::Abrir(op);
    };
    return Programa::Ejecuta(QCoreApplication::arguments().mid(1), QCoreApplication::applicationFilePath(), o);
}
