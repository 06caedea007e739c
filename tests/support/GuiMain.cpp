// Test entry: a QApplication on the offscreen platform, so widgets can be created and
// driven without a display.
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/ModuleLinks.h"
#include "platform/services/HttpClient.h"
#include "platform/ui/QtTranslation.h"
#include "platform/ui/WindowRegistry.h"
#include "support/TestSupport.h"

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

// The tests of one program run in one process: the windows a test plugs into the registry
// and the openers it links across modules (often capturing the test's own objects) are taken
// back when it ends, so the next test sees only its own.
class RegistrationsPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        windows_ = ui::WindowRegistry::instance().registrations();
        links_ = core::moduleLinks();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        ui::WindowRegistry::instance().restoreRegistrations(std::move(windows_));
        core::moduleLinks() = std::move(links_);
    }

private:
    ui::WindowRegistry::Registrations windows_;
    core::ModuleLinks links_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsSet("ZUVO_INDONESIAN_DATES")) ui::useIndonesianDates();   // as the program starts
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zuvoInventori"));
    LoopbackOnlyHttpClient http;
    services::HttpClient::setInstance(&http);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new RegistrationsPerTest);
    const int failed = RUN_ALL_TESTS();
    testing_support::dropServerDatabases();
    // The run ends through the event loop, as the program does: what waits for aboutToQuit (an
    // update check a shown main window started) is stopped there, before the objects it uses go.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    QApplication::exec();
    return failed;
}
