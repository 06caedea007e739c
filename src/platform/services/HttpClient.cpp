/*
 * Runs a blocking HTTPS GET. get collects the body in memory and download streams it into a
 * device; both go through fetch, which spins a local event loop until the reply finishes. Chunks
 * are taken as they arrive and once more after the loop, and redirects are allowed only to HTTPS.
 * A progress callback, a failed write or a thread interruption can abort the transfer, and the
 * outcome is then judged from the stop reason, the network error, the status and the announced
 * length.
 */
#include "platform/services/HttpClient.h"

#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>

namespace services {

namespace {

NetworkHttpClient& networkClient()
{
    static NetworkHttpClient client;
    return client;
}

// Set by setInstance; when null, instance answers with the one network client made on first use.
HttpClient* current = nullptr;

// A server that stops answering ends the transfer rather than holding the update forever.
constexpr int transferTimeoutMs = 30000;

}  // namespace

HttpClient& HttpClient::instance() { return current ? *current : networkClient(); }
void HttpClient::setInstance(HttpClient* client) { current = client; }

HttpResponse NetworkHttpClient::get(const QUrl& url) { return fetch(url, nullptr, {}); }

HttpResponse NetworkHttpClient::download(const QUrl& url, QIODevice& target,
                                         const std::function<bool(qint64, qint64)>& progress)
{
    return fetch(url, &target, progress);
}

HttpResponse NetworkHttpClient::fetch(const QUrl& url, QIODevice* target,
                                      const std::function<bool(qint64, qint64)>& progress)
{
    HttpResponse response;
    if (url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0 || url.host().isEmpty()) {
        response.error = QStringLiteral("only HTTPS addresses are fetched: ") + url.toDisplayString();
        return response;
    }
    // The manager lives on the calling thread, with its own loop for the wait.
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // With this policy a redirect waits for redirectAllowed, which the redirected handler emits
    // only for an HTTPS target.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(transferTimeoutMs);
    if (!extra_.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(extra_);
        request.setSslConfiguration(tls);
    }
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    bool stopped = false;
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&, reply](const QUrl& next) {
        if (next.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0) {
            emit reply->redirectAllowed();
        } else {
            response.error = QStringLiteral("redirect away from HTTPS refused: ") + next.toDisplayString();
            stopped = true;
            reply->abort();
        }
    });
    const auto take = [&] {
        if (stopped || !reply->isOpen()) return;
        const QByteArray chunk = reply->readAll();
        if (chunk.isEmpty()) return;
        // Only the final answer's body counts, not a redirect's.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Redirect and error answers carry a status of 300 or more, so their bodies are neither
        // counted nor passed to progress.
        if (status >= 300) return;
        response.received += chunk.size();
        if (target) {
            // A short write to the target aborts the transfer with the device's own error text.
            if (target->write(chunk) != chunk.size()) {
                response.error = target->errorString();
                stopped = true;
                reply->abort();
                return;
            }
        } else {
            response.body += chunk;
        }
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (progress && !progress(response.received, length.isValid() ? length.toLongLong() : -1)) {
            response.error = QStringLiteral("stopped");
            stopped = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QIODevice::readyRead, reply, take);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A fetch on a worker thread that is asked to stop (the program is ending) gives up at
    // once rather than outliving the application.
    QTimer stopWatch;
    // The event loop blocks the thread, so this timer polls for interruption every 50 ms instead.
    QObject::connect(&stopWatch, &QTimer::timeout, reply, [&, reply] {
        if (stopped || !QThread::currentThread()->isInterruptionRequested()) return;
        response.error = QStringLiteral("stopped");
        stopped = true;
        reply->abort();
    });
    stopWatch.start(50);
    loop.exec();
    // Picks up any bytes still unread when the loop ends.
    take();

    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // The first reason wins: a stop, then a network error, then a non-2xx status, then a body
    // whose size differs from Content-Length. Example: a 200 answer with Content-Length 1000 and
    // 600 bytes received fails as an early end.
    if (stopped) {
        // the reason is set
    } else if (reply->error() != QNetworkReply::NoError) {
        response.error = reply->errorString();
    } else if (response.status < 200 || response.status >= 300) {
        response.error = QStringLiteral("HTTP status %1").arg(response.status);
    } else if (length.isValid() && length.toLongLong() != response.received) {
        response.error = QStringLiteral("the body ended early");
    } else {
        response.ok = true;
        // A final call reports completion; with no announced length, the total given is the number
        // of bytes received.
        if (progress) progress(response.received, length.isValid() ? length.toLongLong() : response.received);
    }
    // Only a successful answer keeps its body, so a partial download never reaches a caller of
    // get.
    if (!response.ok) response.body.clear();
    return response;
}

}  // namespace services
