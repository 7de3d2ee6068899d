// The program's log of incidents in the data folder: the errors the guard
// shows, failed log-ins, indexes made again, each line with date and time,
// never a password.
#include "ShellTestSupport.h"
#include "platform/base/Exceptions.h"
#include "platform/base/ProgramLog.h"
#include "shell/Shell_Hooks.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace talvex;
using shelltest::Carpeta;

namespace {

struct Registro : ::testing::Test {
    Carpeta c;
    test::DialogScope dialogos;
    void SetUp() override { Shell::InstallRegistroIncidencias(); }
    void TearDown() override { ProgramLog::setSink(nullptr); }

    // The lines of the log, without their time stamps (which are checked).
    QStringList Lineas() const
    {
        QFile f(c.Fichero(QStringLiteral("Logs/Incidencias.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QStringList lineas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        static const QRegularExpression sello(QStringLiteral(R"(^(\d\d)/(\d\d)/(\d{4}) \d{1,2}:\d\d:\d\d )"));
        QStringList textos;
        for (const QString& l : lineas) {
            const auto m = sello.match(l);
            EXPECT_TRUE(m.hasMatch()) << l.toStdString();
            EXPECT_EQ(QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()), QDate::currentDate());
            textos << l.mid(m.capturedLength());
        }
        return textos;
    }
};

} // namespace

TEST_F(Registro, AnErrorTheGuardShowsIsWrittenWithDateAndTime)
{
    Guard::run([] { throw EMessageAbort(QStringLiteral("No se puede guardar:\r\nel disco está lleno")); });
    Guard::run([] { throw EAbort(); });   // a silent abort shows nothing and writes nothing
    EXPECT_EQ(dialogos.Reporter->messages.size(), 1);
    EXPECT_EQ(Lineas(), QStringList{QStringLiteral("Error: No se puede guardar: / el disco está lleno")});
}

TEST_F(Registro, FailedLogInsAreWrittenWithoutThePassword)
{
    c.AnyadeUsuario(QStringLiteral("ANA"), QStringLiteral("ana-5678"));
    shelltest::UiFalsa ui;
    ui.Entradas = {{true, QStringLiteral("ANA"), QStringLiteral("secreto-mal")},
                   {false, QString(), QString()},
                   {true, QStringLiteral("mi-clave-123"), QStringLiteral("otro-secreto")}};
    EXPECT_FALSE(Global::Inicio(*c.data, ui, {}, QStringLiteral("talvex")));
    // An unknown code is not written: it could be a password typed in the wrong box.
    EXPECT_EQ(Lineas(), (QStringList{QStringLiteral("Entrada fallida del usuario \"ANA\""),
                                     QStringLiteral("Entrada cancelada"),
                                     QStringLiteral("Entrada fallida: usuario desconocido"),
                                     QStringLiteral("3 intentos de entrada fallidos: el programa termina")}));
}

TEST_F(Registro, AnIndexMadeAgainIsWritten)
{
    ASSERT_TRUE(QFile::remove(c.Fichero(QStringLiteral("USUARIOS.NSX"))));
    shelltest::UiFalsa ui;
    ui.Entradas = {{true, QString(), shelltest::kClaveSuper}};
    ASSERT_TRUE(Global::Inicio(*c.data, ui, {}, QStringLiteral("talvex")));
    EXPECT_EQ(Lineas(), QStringList{QStringLiteral("Índice creado de nuevo porque faltaba: ") +
                                    c.Fichero(QStringLiteral("USUARIOS.NSX"))});
}
