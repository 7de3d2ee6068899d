#pragma once
// HTTP downloads: a text fetched from a web address and a file downloaded with
// a progress window.  Only https addresses are fetched, with certificate
// checks, an overall time-out and a size limit; nothing downloaded is ever
// executed here.
#include <QList>
#include <QSslCertificate>
#include <QString>

#include <memory>

class QNetworkReply;

namespace talvex {
class Progress;
}

namespace General {

// GET of URL: the body decoded as UTF-8 when UTF8, else as Windows-1252, up to
// its last complete character; an empty text on any failure (30 s time-out).
QString Http_GetText(const QString& URL, bool UTF8);

// GET of URL into FileName with a progress window showing Message.  The body
// goes to a temporary file beside FileName that replaces it only when the
// whole body arrived; True then.  A failure leaves FileName as it was.
bool Http_DownloadFile(const QString& URL, const QString& FileName, const QString& Message);

// Limits and trust, for the program's settings and for tests.
struct HttpSettings {
    int textTimeoutMs = 30000;
    int fileTimeoutMs = 30 * 60 * 1000;
    qint64 maxTextBytes = 1024 * 1024;
    qint64 maxFileBytes = qint64(1024) * 1024 * 1024;
    // Certificates trusted besides the system's (a workshop's own server).
    QList<QSslCertificate> extraCaCertificates;
};
HttpSettings& Http_Settings();

extern const char* const Http_UserAgent;

// Progress of one download: the window's position follows the bytes received
// against the declared Content-Length (none for chunked replies).
class TDownloadProgress {
public:
    TDownloadProgress(const QString& Mensaje, QNetworkReply* Http);
    ~TDownloadProgress();
    void DoWork(qint64 WorkCount);
    int Position() const { return FPosition; }

private:
    std::unique_ptr<talvex::Progress> FWork;
    QNetworkReply* FHttp = nullptr;
    int FPosition = 0;
};

} // namespace General
