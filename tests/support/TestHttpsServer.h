/*
 * Serves canned HTTP replies over TLS so that a client can be tried against normal, badly encoded,
 * chunked, cut-off and silent answers. The constructor makes the key and certificate, then
 * listens; a test checks ok before it asks for url(). Replies are sent from socket signals, so the
 * server's thread must run an event loop while the client waits. Connections share one request
 * buffer, so requests must come one at a time.
 */
#pragma once
// A test HTTPS server with a self-signed certificate made for the test.
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>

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
        // -nodes leaves the key unencrypted, so it loads without a passphrase; the subjectAltName
        // lets host checks match the IP address.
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
            // One signal may stand for several waiting connections, so the queue is drained.
            while (QTcpSocket* s = server.nextPendingConnection())
                QObject::connect(s, &QTcpSocket::readyRead, [this, s] { answer(s); });
        });
        // Port 0 lets the system choose a free port, which url() then reads back.
        ok = server.listen(QHostAddress::LocalHost, 0);
    }

    QString url(const QString& path) const
    {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(server.serverPort()).arg(path);
    }

    bool ok = false;
    QSslCertificate certificate;
    QByteArray lastUserAgent;
    // Bodies served with 200 by path, before the fixed answers below.
    QHash<QByteArray, QByteArray> bodies;
    // Counts complete request headers, including those answered with 404 or left unanswered.
    int requests = 0;

private:
    void answer(QTcpSocket* s)
    {
        request += s->readAll();
        // The header may arrive in pieces; nothing is answered until its closing blank line is in.
        if (!request.contains("\r\n\r\n"))
            return;
        // "GET /short HTTP/1.1" gives "/short"; a malformed request gives an empty path.
        const QByteArray path = request.split(' ').value(1);
        for (const QByteArray& line : request.split('\n'))
            if (line.toLower().startsWith("user-agent:"))
                lastUserAgent = line.mid(11).trimmed();
        // Emptied so that the next request isn't read as a continuation of this one.
        request.clear();
        ++requests;
        QByteArray reply;
        if (bodies.contains(path)) {
            reply = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(bodies[path].size()) +
                    "\r\nConnection: close\r\n\r\n" + bodies[path];
        } else if (path == "/version.txt") {
            const QByteArray body = "3.2.1;20261201 a\xC3\xB1o \xC3";   // ends in half a character
            reply = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                    "\r\nConnection: close\r\n\r\n" + body;
        } else if (path == "/ansi.txt") {
            // Four bytes that are not valid UTF-8.
            reply = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\na\xF1o\x80";
        } else if (path == "/file.bin") {
            QByteArray body(200000, '\0');
            // Values wrap at 256: byte 37 is 259 - 256 = 3.
            for (int i = 0; i < body.size(); ++i)
                body[i] = char(i * 7);
            reply = "HTTP/1.1 200 OK\r\nContent-Length: 200000\r\nConnection: close\r\n\r\n" + body;
        } else if (path == "/chunked") {
            // Chunks of 5 and 6 bytes make "hello world"; the zero chunk ends it.
            reply = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                    "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n";
        } else if (path == "/short") {
            // Promises 1000 bytes but closes after 9.
            reply = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\nonly this";
        } else if (path == "/slow") {
            return;   // never answers
        } else {
            reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found";
        }
        s->write(reply);
        // Closes only once the pending reply has been written.
        s->disconnectFromHost();
    }

    QTemporaryDir dir;
    QSslServer server;
    QByteArray request;
};

} // namespace
