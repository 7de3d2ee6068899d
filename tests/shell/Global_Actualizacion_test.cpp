// The version file: its line, the comparison as numbers, and the check
// against a local HTTPS server, which only ever tells the user.
#include "TestHttpsServer.h"
#include "ShellTestSupport.h"
#include "graphics/General_Http.h"
#include "foundation/general/General_Dates.h"
#include "shell/Global_Actualizacion.h"
#include "store/Datos_Configuracion.h"

#include <QDate>
#include <QLabel>
#include <gtest/gtest.h>

using namespace talvex;
using Global::TVersion;

namespace {

// The configured address and the trusted certificate for one test.
struct Servidor {
    TestServer server;
    // Both saved values are copied by their member initialisers, which run before the
    // constructor's body changes the settings. Assigning them in the body after the changes would
    // save the test's own values.
    General::HttpSettings saved = General::Http_Settings();
    QString savedUrl = Datos_Configuracion::Configuracion->Actualizaciones_Url;
    Servidor()
    {
        // The client has to accept the local server's certificate for the HTTPS request to
        // succeed, so it is added as an extra authority for the life of this object.
        General::Http_Settings().extraCaCertificates = {server.certificate};
        Datos_Configuracion::Configuracion->Actualizaciones_Url = server.url(QStringLiteral("/talvex.txt"));
    }
    // Restoring in the destructor also covers a test that leaves early through an ASSERT, so no
    // later test asks this server or trusts its certificate.
    ~Servidor()
    {
        General::Http_Settings() = saved;
        Datos_Configuracion::Configuracion->Actualizaciones_Url = savedUrl;
    }
};

// A version relative to the running program: if that is 3.20, a delta of 1 gives "4.20" and -1
// gives "2.20". The tests thus stay valid when the program's version changes.
QString Mayor(int delta)
{
    const TVersion p = Global::VersionPrograma();
    return Global::VersionATexto(TVersion{p.Mayor + delta, p.Menor});
}

} // namespace

TEST(VersionWeb, LineIsReadStrictly)
{
    // The accepted lines show a major number of one or two digits, blanks around the line and
    // further text after the first line. Each refused line breaks the form in one way, such as a
    // date of seven digits, a third field, markup or a sign.
    const struct {
        const char* Texto;
        bool Ok;
        int Mayor, Menor;
        QDate Fecha;
    } casos[] = {
        {"3.20;20261106", true, 3, 20, {2026, 11, 6}},
        {" 10.05;20270101 \r\nnotas de la versión", true, 10, 5, {2027, 1, 1}},
        {"3.2;20261106", false, 0, 0, {}},            // hundredths are two digits
        {"3.20;20261306", false, 0, 0, {}},           // month 13
        {"3.20;2026116", false, 0, 0, {}},
        {"3.20", false, 0, 0, {}},
        {"3.20;20261106;x", false, 0, 0, {}},
        {"<b>3.20</b>;20261106", false, 0, 0, {}},
        {"", false, 0, 0, {}},
        {"-1.00;20261106", false, 0, 0, {}},
    };
    for (const auto& c : casos) {
        Global::TVersionWeb w;
        ASSERT_EQ(Global::VersionWeb_Lee(QString::fromUtf8(c.Texto), w), c.Ok) << c.Texto;
        // A refused line has no version to compare; only the answer false matters.
        if (!c.Ok)
            continue;
        EXPECT_EQ(w.Version.Mayor, c.Mayor);
        EXPECT_EQ(w.Version.Menor, c.Menor);
        EXPECT_EQ(General::Date_ToQDate(w.Fecha), c.Fecha);
    }
}

TEST(VersionWeb, VersionsCompareAsNumbers)
{
    // As text "10.00" would sort before "9.99", so major and minor are compared as numbers.
    EXPECT_EQ(Global::Version_Compara({10, 0}, {9, 99}), 1);
    EXPECT_EQ(Global::Version_Compara({3, 19}, {3, 20}), -1);
    EXPECT_EQ(Global::Version_Compara({3, 20}, {3, 20}), 0);
    // The minor part is hundredths and always takes two digits: 3.2 is written "3.20", and minor 5
    // is "05", since "10.5" would be refused when read back.
    EXPECT_EQ(Global::VersionATexto(3.2), QStringLiteral("3.20"));
    EXPECT_EQ(Global::VersionATexto(TVersion{10, 5}), QStringLiteral("10.05"));
}

TEST(VersionWeb, NoAddressNoRequest)
{
    Servidor s;
    ASSERT_TRUE(s.server.ok);
    // The server keeps running, so a request sent despite the empty address would show in its
    // count.
    Datos_Configuracion::Configuracion->Actualizaciones_Url.clear();
    Global::TVersionWeb w;
    EXPECT_FALSE(Global::VersionWeb_Obtiene(w));
    EXPECT_EQ(s.server.requests, 0);
}

TEST(VersionWeb, NewerVersionIsOnlyTold)
{
    Servidor s;
    ASSERT_TRUE(s.server.ok);
    test::DialogScope dialogos;
    QString mensaje;
    dialogos.Then([&](TForm& f) {
        mensaje = f.findChild<QLabel*>(QStringLiteral("Label_Message"))->text();
        // The message carries text that came from the network, so its label must show it as plain
        // text.
        EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("Label_Message"))->textFormat(), Qt::PlainText);
        f.SetModalResult(mrOk);
    });
    s.server.bodies["/talvex.txt"] = (Mayor(1) + QStringLiteral(";20261106\r\n")).toLatin1();
    // The program's folder is pointed at an empty directory for the call. Anything saved beside
    // the program would then appear in the listing checked at the end.
    QTemporaryDir programa;
    General::Folder_SetExe(programa.path());
    Global::BuscarActualizaciones();
    General::Folder_SetExe(QString());
    EXPECT_EQ(dialogos.Runner->Runs, 1);
    // The compact date 20261106 is told as day, month and year: 06/11/2026.
    EXPECT_TRUE(mensaje.contains(Mayor(1) + QStringLiteral(" del 06/11/2026"))) << mensaje.toStdString();
    // Nothing was downloaded or written beside the program.
    EXPECT_EQ(s.server.requests, 1);
    EXPECT_TRUE(QDir(programa.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST(VersionWeb, SameOlderOrBrokenVersionsSaySomethingOnlyToNobody)
{
    Servidor s;
    ASSERT_TRUE(s.server.ok);
    test::DialogScope dialogos;
    // The last two bodies hold 99.99, which would be newer than the program if it were read
    // loosely. Silence on them therefore shows that the line was refused, not that the version was
    // old.
    for (const QString& cuerpo : {Mayor(0) + QStringLiteral(";20261106"), Mayor(-1) + QStringLiteral(";20261106"),
                                  QStringLiteral("99.99;2026"), QStringLiteral("<html>99.99;20261106</html>")}) {
        s.server.bodies["/talvex.txt"] = cuerpo.toLatin1();
        Global::BuscarActualizaciones();
    }
    // A missing file, and an address that is not https.
    s.server.bodies.clear();
    Datos_Configuracion::Configuracion->Actualizaciones_Url = s.server.url(QStringLiteral("/nada.txt"));
    Global::BuscarActualizaciones();
    Datos_Configuracion::Configuracion->Actualizaciones_Url =
        s.server.url(QStringLiteral("/talvex.txt")).replace(QStringLiteral("https:"), QStringLiteral("http:"));
    Global::BuscarActualizaciones();
    // One check covers all six calls, four bodies and two addresses: a failed or useless check
    // opens no dialog and reports no error, because the user did not ask for it.
    EXPECT_EQ(dialogos.Runner->Runs, 0);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty());
}

TEST(VersionWeb, AddressIsKeptInTheIniFile)
{
    QTemporaryDir d;
    const QString ini = QDir(d.path()).filePath(QStringLiteral("TALVEX.INI"));
    Datos_Configuracion::TDatos_Configuracion c;
    c.Actualizaciones_Url = QStringLiteral("https://talvex.example/version.txt");
    c.SaveTo_IniFile(ini);
    // A second object reads the file, so the address can only have come from what was saved. Clear
    // then leaves it empty, the state in which no request is made.
    Datos_Configuracion::TDatos_Configuracion leida;
    leida.LoadFrom_IniFile(ini);
    EXPECT_EQ(leida.Actualizaciones_Url, c.Actualizaciones_Url);
    leida.Clear();
    EXPECT_TRUE(leida.Actualizaciones_Url.isEmpty());
}
