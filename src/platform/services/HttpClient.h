#pragma once
// Fetching files from the web. Only HTTPS is spoken: a plain HTTP address is refused, and so
// is a redirect to anything but HTTPS. The calls block the calling thread (the update runs
// them on its own threads).

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <functional>

class QIODevice;

namespace services {

struct HttpResponse {
    bool ok = false;       // a status below 300 and the whole body
    int status = 0;        // 0 when no answer came
    QByteArray body;       // for `get` only
    qint64 received = 0;   // bytes of the body
    QString error;         // why it failed
};

class HttpClient {
public:
    virtual ~HttpClient() = default;

    virtual HttpResponse get(const QUrl& url) = 0;
    // Streams the body into `target`. `progress` gets the bytes received and the length the
    // server announced (-1 when it announced none) and returns false to stop the transfer.
    virtual HttpResponse download(const QUrl& url, QIODevice& target,
                                  const std::function<bool(qint64 received, qint64 total)>& progress) = 0;

    static HttpClient& instance();
    static void setInstance(HttpClient* client);   // nullptr restores the network client
};

class NetworkHttpClient : public HttpClient {
public:
    HttpResponse get(const QUrl& url) override;
    HttpResponse download(const QUrl& url, QIODevice& target,
                          const std::function<bool(qint64, qint64)>& progress) override;

    // Certificates trusted besides the system's (a server of our own with its own authority).
    void setExtraCertificates(const QList<QSslCertificate>& certificates) { extra_ = certificates; }

private:
    HttpResponse fetch(const QUrl& url, QIODevice* target, const std::function<bool(qint64, qint64)>& progress);

    QList<QSslCertificate> extra_;
};

}  // namespace services
