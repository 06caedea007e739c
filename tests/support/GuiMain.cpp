// Test entry: a QApplication on the offscreen platform, so widgets can be created and
// driven without a display.
#include <QApplication>

#include <gtest/gtest.h>

#include "platform/services/HttpClient.h"

namespace {

// Tests never reach past this machine (the main window starts an update check when it is
// shown): any address but the loopback one fails without a connection.
class LoopbackOnlyHttpClient : public services::NetworkHttpClient {
public:
    services::HttpResponse get(const QUrl& url) override
    {
        return loopback(url) ? NetworkHttpClient::get(url) : refused(url);
    }
    services::HttpResponse download(const QUrl& url, QIODevice& target,
                                    const std::function<bool(qint64, qint64)>& progress) override
    {
        return loopback(url) ? NetworkHttpClient::download(url, target, progress) : refused(url);
    }

private:
    static bool loopback(const QUrl& url) { return url.host() == QLatin1String("127.0.0.1"); }
    static services::HttpResponse refused(const QUrl& url)
    {
        services::HttpResponse response;
        response.error = QStringLiteral("tests do not leave the machine: ") + url.toString();
        return response;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zuvoInventori"));
    LoopbackOnlyHttpClient http;
    services::HttpClient::setInstance(&http);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
