/*
 * Exercises the text and file downloads over HTTPS, in their good cases and in the failures they
 * must survive. Each test starts a TestServer, stops if it did not come up, and lets Trust add the
 * server's certificate to the process-wide object behind Http_Settings. Limits lowered later in a
 * test go into that same object, so the end of Trust's life puts them back as well.
 */
#include "graphics/General_Http.h"

#include "TestHttpsServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The member initialiser runs before the constructor body, so saved holds the settings without the
// certificate. The destructor also runs when a failed ASSERT returns early, which keeps one test
// from changing the next.
struct Trust {
    General::HttpSettings saved = General::Http_Settings();
    explicit Trust(const QSslCertificate& c) { General::Http_Settings().extraCaCertificates = {c}; }
    ~Trust() { General::Http_Settings() = saved; }
};

// A file that cannot be opened yields a marker text, so a lost file is not mistaken for an empty
// one.
QByteArray readFile(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(Http, GetTextDecodesAndSendsTheUserAgent)
{
    TestServer server;
    ASSERT_TRUE(server.ok);
    Trust trust(server.certificate);
    EXPECT_EQ(General::Http_GetText(server.url("/version.txt"), true),
              QStringLiteral("3.2.1;20261201 año "));
    EXPECT_EQ(server.lastUserAgent, QByteArray(General::Http_UserAgent));
    EXPECT_EQ(General::Http_GetText(server.url("/ansi.txt"), false), QStringLiteral("año€"));
    EXPECT_EQ(General::Http_GetText(server.url("/missing"), true), QString());
}

TEST(Http, FailuresGiveNothing)
{
    TestServer server;
    ASSERT_TRUE(server.ok);
    // An untrusted certificate is refused.
    EXPECT_EQ(General::Http_GetText(server.url("/version.txt"), true), QString());
    // Trust is created only here because the check above needs a certificate that is still
    // unknown.
    Trust trust(server.certificate);
    // Plain http and other schemes are refused without a request.
    EXPECT_EQ(General::Http_GetText(server.url("/version.txt").replace("https:", "http:"), true),
              QString());
    EXPECT_EQ(General::Http_GetText(QStringLiteral("file:///etc/passwd"), true), QString());
    EXPECT_EQ(General::Http_GetText(QStringLiteral("https://127.0.0.1:1/x"), true), QString());
    // Both limits stay lowered until the test ends. The 5 bytes are fewer than the version text
    // needs, so that fetch fails on size.
    General::Http_Settings().textTimeoutMs = 400;
    EXPECT_EQ(General::Http_GetText(server.url("/slow"), true), QString());
    General::Http_Settings().maxTextBytes = 5;
    EXPECT_EQ(General::Http_GetText(server.url("/version.txt"), true), QString());
}

TEST(Http, DownloadReplacesTheFileOnlyWhenComplete)
{
    TestServer server;
    ASSERT_TRUE(server.ok);
    Trust trust(server.certificate);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("TALVEXNEW"));
    {
        // The inner scope closes the file, so "old" is flushed and the handle released before the
        // download replaces it.
        QFile f(target);
        f.open(QIODevice::WriteOnly);
        f.write("old");
    }
    EXPECT_TRUE(General::Http_DownloadFile(server.url("/file.bin"), target, QStringLiteral("Descargando")));
    const QByteArray got = readFile(target);
    ASSERT_EQ(got.size(), 200000);
    // The cast keeps the low byte: 1234 * 7 = 8638, which is 190 modulo 256. This checks the
    // content and not just the length.
    EXPECT_EQ(got[1234], char(1234 * 7));

    // A chunked reply has no length: still true when the body arrives.
    EXPECT_TRUE(General::Http_DownloadFile(server.url("/chunked"), target, QString()));
    EXPECT_EQ(readFile(target), QByteArray("hello world"));

    // Cut short, not found, or too large: false, and the previous file stays.
    EXPECT_FALSE(General::Http_DownloadFile(server.url("/short"), target, QString()));
    EXPECT_FALSE(General::Http_DownloadFile(server.url("/nothing"), target, QString()));
    General::Http_Settings().maxFileBytes = 1000;
    EXPECT_FALSE(General::Http_DownloadFile(server.url("/file.bin"), target, QString()));
    EXPECT_EQ(readFile(target), QByteArray("hello world"));
    // No visible partial file may stay beside the target after the three failures.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("TALVEXNEW")});
}
