#include "graphics/General_Http.h"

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

// An HTTPS server on 127.0.0.1 with a self-signed certificate made for the
// test; answers by path.
class TestServer {
public:
    TestServer()
    {
        const QString key = dir.filePath(QStringLiteral("key.pem"));
        const QString crt = dir.filePath(QStringLiteral("crt.pem"));
        QProcess p;
        p.start(QStringLiteral("openssl"),
                {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                 "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key,
                 "-out", crt});
        ok = p.waitForFinished(60000) && p.exitCode() == 0;
        if (!ok)
            return;
        QFile kf(key), cf(crt);
        kf.open(QIODevice::ReadOnly);
        cf.open(QIODevice::ReadOnly);
        certificate = QSslCertificate(cf.readAll());
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(certificate);
        conf.setPrivateKey(QSslKey(kf.readAll(), QSsl::Rsa));
        server.setSslConfiguration(conf);
        QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, [this] {
            while (QTcpSocket* s = server.nextPendingConnection())
                QObject::connect(s, &QTcpSocket::readyRead, [this, s] { answer(s); });
        });
        ok = server.listen(QHostAddress::LocalHost, 0);
    }

    QString url(const QString& path) const
    {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(server.serverPort()).arg(path);
    }

    bool ok = false;
    QSslCertificate certificate;
    QByteArray lastUserAgent;

private:
    void answer(QTcpSocket* s)
    {
        request += s->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray path = request.split(' ').value(1);
        for (const QByteArray& line : request.split('\n'))
            if (line.toLower().startsWith("user-agent:"))
                lastUserAgent = line.mid(11).trimmed();
        request.clear();
        QByteArray reply;
        if (path == "/version.txt") {
            const QByteArray body = "3.2.1;20261201 a\xC3\xB1o \xC3";   // ends in half a character
            reply = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                    "\r\nConnection: close\r\n\r\n" + body;
        } else if (path == "/ansi.txt") {
            reply = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\na\xF1o\x80";
        } else if (path == "/file.bin") {
            QByteArray body(200000, '\0');
            for (int i = 0; i < body.size(); ++i)
                body[i] = char(i * 7);
            reply = "HTTP/1.1 200 OK\r\nContent-Length: 200000\r\nConnection: close\r\n\r\n" + body;
        } else if (path == "/chunked") {
            reply = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                    "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n";
        } else if (path == "/short") {
            reply = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\nonly this";
        } else if (path == "/slow") {
            return;   // never answers
        } else {
            reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found";
        }
        s->write(reply);
        s->disconnectFromHost();
    }

    QTemporaryDir dir;
    QSslServer server;
    QByteArray request;
};

struct Trust {
    General::HttpSettings saved = General::Http_Settings();
    explicit Trust(const QSslCertificate& c) { General::Http_Settings().extraCaCertificates = {c}; }
    ~Trust() { General::Http_Settings() = saved; }
};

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
    Trust trust(server.certificate);
    // Plain http and other schemes are refused without a request.
    EXPECT_EQ(General::Http_GetText(server.url("/version.txt").replace("https:", "http:"), true),
              QString());
    EXPECT_EQ(General::Http_GetText(QStringLiteral("file:///etc/passwd"), true), QString());
    EXPECT_EQ(General::Http_GetText(QStringLiteral("https://127.0.0.1:1/x"), true), QString());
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
        QFile f(target);
        f.open(QIODevice::WriteOnly);
        f.write("old");
    }
    EXPECT_TRUE(General::Http_DownloadFile(server.url("/file.bin"), target, QStringLiteral("Descargando")));
    const QByteArray got = readFile(target);
    ASSERT_EQ(got.size(), 200000);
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
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("TALVEXNEW")});
}
