/*
 * Runs the HTTPS client against a local test server whose certificate the fixture adds to those
 * the client accepts. The tests cover gets and error statuses, refusing plain HTTP and redirects
 * to it, refusing an unknown server, and streamed downloads with progress and cancellation. They
 * also cover a port nobody listens on and a fetch interrupted on a worker thread. Each call
 * returns an HttpResponse whose ok, status, body and error fields are checked.
 */
#include <QBuffer>
#include <QThread>

#include <gtest/gtest.h>

#include "platform/services/HttpClient.h"
#include "support/HttpsTestServer.h"

using testing_support::HttpAnswer;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    // Without this certificate the client refuses the server, as the test with a second client
    // shows.
    HttpClientTest() { client.setExtraCertificates({server.certificate()}); }
    testing_support::HttpsTestServer server;
    services::NetworkHttpClient client;
};

}  // namespace

TEST_F(HttpClientTest, GetsABodyOverHttpsAndFailsOnAnErrorStatus)
{
    server.answer("/a.ini", {200, "[Main]\nVersion=1.2.3.4\n"});
    const services::HttpResponse good = client.get(QUrl(server.url("/a.ini")));
    EXPECT_TRUE(good.ok) << good.error.toStdString();
    EXPECT_EQ(good.body, "[Main]\nVersion=1.2.3.4\n");

    const services::HttpResponse missing = client.get(QUrl(server.url("/missing")));
    EXPECT_FALSE(missing.ok);
    // A failed status is still reported in status, while the body stays empty.
    EXPECT_EQ(missing.status, 404);
    EXPECT_TRUE(missing.body.isEmpty());
}

TEST_F(HttpClientTest, PlainHttpAndRedirectsAwayFromHttpsAreRefused)
{
    QString plain = server.url("/a.ini");
    plain.replace("https://", "http://");
    EXPECT_FALSE(client.get(QUrl(plain)).ok);
    // The refusal happens before any request reaches the server.
    EXPECT_TRUE(server.requests.isEmpty());   // nothing was even asked

    server.answer("/a.ini", {200, "secret"});
    server.answer("/to-http", {302, {}, true, -1, plain.toLatin1()});
    server.answer("/to-https", {301, {}, true, -1, server.url("/a.ini").toLatin1()});
    // A redirect from HTTPS to plain HTTP fails, while one that stays on HTTPS is followed through
    // to the body.
    EXPECT_FALSE(client.get(QUrl(server.url("/to-http"))).ok);
    const services::HttpResponse followed = client.get(QUrl(server.url("/to-https")));
    EXPECT_TRUE(followed.ok) << followed.error.toStdString();
    EXPECT_EQ(followed.body, "secret");
}

TEST_F(HttpClientTest, AServerWeDoNotTrustIsRefused)
{
    server.answer("/a.ini", {200, "x"});
    services::NetworkHttpClient stranger;
    EXPECT_FALSE(stranger.get(QUrl(server.url("/a.ini"))).ok);
}

TEST_F(HttpClientTest, DownloadsStreamWithProgressWithOrWithoutALength)
{
    const QByteArray body(300000, 'z');
    server.answer("/with", {200, body});
    server.answer("/without", {200, body, false});
    // This answer declares the full 300000-byte length but sends only 1000 bytes, so the download
    // must fail.
    server.answer("/short", {200, body.left(1000), true, body.size()});
    // For both the answer with a stated length and the one without, the last progress call must
    // report all 300000 bytes as both received and total.
    for (const char* path : {"/with", "/without"}) {
        SCOPED_TRACE(path);
        QBuffer file;
        file.open(QIODevice::WriteOnly);
        qint64 lastReceived = 0, lastTotal = 0;
        const services::HttpResponse result = client.download(QUrl(server.url(path)), file, [&](qint64 received, qint64 total) {
            lastReceived = received;
            lastTotal = total;
            return true;
        });
        EXPECT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(file.data(), body);
        EXPECT_EQ(lastReceived, body.size());
        EXPECT_EQ(lastTotal, body.size());
    }

    QBuffer file;
    file.open(QIODevice::WriteOnly);
    EXPECT_FALSE(client.download(QUrl(server.url("/short")), file, {}).ok);   // the body stopped early

    QBuffer stopped;
    stopped.open(QIODevice::WriteOnly);
    int asked = 0;
    // Returning false from the first progress call stops the transfer: the callback is not asked
    // again and the response is not ok.
    const services::HttpResponse cancelled = client.download(QUrl(server.url("/with")), stopped, [&](qint64, qint64) {
        ++asked;
        return false;
    });
    EXPECT_FALSE(cancelled.ok);   // a stopped transfer is never taken for a whole one
    EXPECT_EQ(asked, 1);
}

TEST_F(HttpClientTest, ADeadServerFails)
{
    // Listening on port 0 gets a free port from the system; closing the probe at the end of the
    // block leaves nothing on it, so the connection fails with status 0.
    quint16 port = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    const services::HttpResponse result = client.get(QUrl(QStringLiteral("https://127.0.0.1:%1/a.ini").arg(port)));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.status, 0);
}

// A fetch on a worker thread gives up when the thread is asked to stop (the program ending),
// long before the transfer's own time-out, so no check outlives the application.
TEST_F(HttpClientTest, AFetchOnAThreadAskedToStopEndsAtOnce)
{
    QTcpServer silent;   // takes the connection and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    const QUrl url(QStringLiteral("https://127.0.0.1:%1/AutoUpdate.ini").arg(silent.serverPort()));
    services::HttpResponse result;
    result.ok = true;
    // The result starts as ok so that the test proves the fetch itself set it to false.
    std::unique_ptr<QThread> worker(QThread::create([&] { result = client.get(url); }));
    worker->start();
    QThread::msleep(200);
    // After 200 ms the thread is asked to stop, and the fetch must return within the 10 s wait
    // with the error "stopped".
    worker->requestInterruption();
    ASSERT_TRUE(worker->wait(10000)) << "the fetch ran on";
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, QStringLiteral("stopped"));
}
