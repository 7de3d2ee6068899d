/*
 * Fetches a text or a file over https and blocks the caller until the transfer ends. Both entry
 * points check the address, build the request with makeRequest and hand the reply to runReply,
 * which turns a local event loop and passes the body piece by piece to a callback. The callback
 * gathers the text in memory, or writes to a temporary file and moves the progress window. Limits
 * and extra certificates come from one shared settings object.
 */
#include "graphics/General_Http.h"

#include "foundation/general/UiHooks.h"
#include "platform/base/Cp1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

namespace General {

const char* const Http_UserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/92.0.4515.107 Safari/537.36";

// Built on the first call and shared from then on, so a change made through the reference applies
// to requests started later.
HttpSettings& Http_Settings()
{
    static HttpSettings settings;
    return settings;
}

namespace {

// Only https addresses are fetched.
bool acceptableUrl(const QUrl& url)
{
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty();
}

QNetworkRequest makeRequest(const QUrl& url, int timeoutMs)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(Http_UserAgent));
    request.setTransferTimeout(timeoutMs);
    // An https address that redirects to plain http is not followed; the reply ends in an error.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!Http_Settings().extraCaCertificates.isEmpty()) {
        // setCaCertificates replaces the whole list, so the default certificates are copied first
        // and the extra ones appended.
        QList<QSslCertificate> cas = ssl.caCertificates();
        cas += Http_Settings().extraCaCertificates;
        ssl.setCaCertificates(cas);
    }
    request.setSslConfiguration(ssl);
    return request;
}

// Runs the reply to its end within timeoutMs, calling onData as bytes arrive.
// Returns false on any failure, an error status, a time-out or too much data.
template <typename OnData>
bool runReply(QNetworkReply* reply, int timeoutMs, qint64 maxBytes, OnData onData)
{
    QEventLoop loop;
    QTimer timer;
    // The time-out set on the request counts idle time; this timer limits the whole transfer, so a
    // reply that keeps trickling in is ended too.
    timer.setSingleShot(true);
    bool failed = false;
    qint64 received = 0;
    // The loop is the context object of these connections, so they end with it on return and
    // cannot run a lambda whose captured locals are gone.
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        failed = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        const QByteArray chunk = reply->readAll();
        received += chunk.size();
        if (received > maxBytes || !onData(chunk)) {
            failed = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    // A reply that has already finished does not emit finished again, so nothing would quit the
    // loop.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!failed && reply->bytesAvailable() > 0) {
        const QByteArray rest = reply->readAll();
        received += rest.size();
        if (received > maxBytes || !onData(rest))
            failed = true;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return !failed && reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
}

} // namespace

QString Http_GetText(const QString& URL, bool UTF8)
{
    const QUrl url(URL);
    if (!acceptableUrl(url))
        return {};
    const HttpSettings& settings = Http_Settings();
    QNetworkAccessManager manager;
    // Declared after the manager so that it is deleted first; the manager is the parent of its
    // replies and would delete it otherwise.
    std::unique_ptr<QNetworkReply> reply(manager.get(makeRequest(url, settings.textTimeoutMs)));
    QByteArray body;
    const bool ok = runReply(reply.get(), settings.textTimeoutMs, settings.maxTextBytes,
                             [&](const QByteArray& chunk) {
                                 body += chunk;
                                 return true;
                             });
    if (!ok)
        return {};
    if (!UTF8)
        return talvex::Cp1252::decode(body);
    // Up to the last complete character.
    int end = int(body.size());
    // back counts the continuation bytes at the end, and the lead byte before them tells how many
    // are needed. A body ending in E2 82 has back 1 and need 2, so both bytes are dropped; E2 82
    // AC has back 2 and stays whole.
    int back = 0;
    while (back < 4 && end - back - 1 >= 0 && (uchar(body[end - back - 1]) & 0xC0) == 0x80)
        ++back;
    if (end - back - 1 >= 0) {
        const uchar lead = uchar(body[end - back - 1]);
        const int need = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        if (need > back)
            end -= back + 1;
    }
    return QString::fromUtf8(body.constData(), end);
}

TDownloadProgress::TDownloadProgress(const QString& Mensaje, QNetworkReply* Http) : FHttp(Http)
{
    if (!Mensaje.trimmed().isEmpty() && Http)
        FWork = talvex::UiHooks::OpenProgress(Mensaje, true);
}

TDownloadProgress::~TDownloadProgress() = default;

void TDownloadProgress::DoWork(qint64 WorkCount)
{
    if (!FHttp)
        return;
    const qint64 length = FHttp->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    const QByteArray coding = FHttp->rawHeader("Transfer-Encoding").toLower();
    if (length <= 0 || coding.contains("chunked"))
        return;
    // 512 of 2048 declared bytes give 25.
    FPosition = int(WorkCount * 100 / length);
    if (FWork) {
        FWork->SetPosition(FPosition);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

bool Http_DownloadFile(const QString& URL, const QString& FileName, const QString& Message)
{
    const QUrl url(URL);
    if (!acceptableUrl(url) || FileName.trimmed().isEmpty())
        return false;
    const HttpSettings& settings = Http_Settings();
    // The body goes to a temporary file in the same folder, renamed into place
    // when complete.
    QSaveFile out(FileName);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.get(makeRequest(url, settings.fileTimeoutMs)));
    // Keeps a plain pointer to the reply, so it is declared after it and destroyed before it.
    TDownloadProgress progress(Message, reply.get());
    qint64 written = 0;
    const bool ok = runReply(reply.get(), settings.fileTimeoutMs, settings.maxFileBytes,
                             [&](const QByteArray& chunk) {
                                 if (out.write(chunk) != chunk.size())
                                     return false;
                                 written += chunk.size();
                                 progress.DoWork(written);
                                 return true;
                             });
    if (!ok) {
        // After cancelWriting, commit discards the temporary file and returns false.
        out.cancelWriting();
        out.commit();
        return false;
    }
    const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    // Without a declared length the value is 0 and this comparison is skipped.
    if (declared > 0 && declared != written) {
        out.cancelWriting();
        out.commit();
        return false;
    }
    return out.commit();
}

} // namespace General
