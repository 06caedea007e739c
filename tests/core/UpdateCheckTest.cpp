/*
 * Tests the update check against a local HTTPS server. CheckUpdate fetches the description from
 * each address in turn, reads the version from the named section and reports through a callback on
 * the main thread. The fixture installs a NetworkHttpClient that trusts the test server's
 * certificate as the shared HttpClient. Teardown restores the previous client once any running
 * check has ended. check() runs one check and returns every callback call, so an empty list means
 * the check stayed silent.
 */
#include <QCoreApplication>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include "core/UpdateCheck.h"
#include "platform/services/HttpClient.h"
#include "support/HttpsTestServer.h"

using services::TFileVersion;

namespace {

class UpdateCheckTest : public ::testing::Test {
protected:
    UpdateCheckTest()
    {
        // Members are built before this body runs, so previous already holds the old instance when
        // it is replaced here.
        client.setExtraCertificates({server.certificate()});
        services::HttpClient::setInstance(&client);
    }
    ~UpdateCheckTest() override
    {
        // Waits for any running check before the old instance comes back and this fixture's client
        // is destroyed.
        finish();
        services::HttpClient::setInstance(previous);
    }

    // Runs one check for `running` and waits for it to end; the calls of the result.
    std::vector<std::pair<bool, TFileVersion>> check(const QStringList& urls, const char* running = "2020.1.0.1")
    {
        std::vector<std::pair<bool, TFileVersion>> calls;
        QObject context;
        EXPECT_TRUE(core::CheckUpdate(urls, "Main", *TFileVersion::Create(running), &context,
                                      [&](bool available, const TFileVersion& version) {
                                          // The callback must arrive on the application's thread,
                                          // whatever thread did the fetch.
                                          EXPECT_EQ(QThread::currentThread(), qApp->thread());
                                          calls.emplace_back(available, version);
                                      }));
        finish();
        return calls;
    }
    // qWaitFor keeps the event loop turning for up to 20 seconds until no check is running.
    static void finish() { EXPECT_TRUE(QTest::qWaitFor([] { return !core::UpdateCheckRunning(); }, 20000)); }

    testing_support::HttpsTestServer server;
    services::NetworkHttpClient client;
    services::HttpClient* previous = &services::HttpClient::instance();
};

}  // namespace

TEST_F(UpdateCheckTest, ANewerVersionIsOfferedAndAnEqualOrOlderOneIsNot)
{
    struct Case {
        const char* offered;
        bool available;
    };
    for (const Case& c : {Case{"2020.1.0.2", true}, Case{"2021.0.0.0", true}, Case{"2020.1.0.1", false},
                          Case{"2020.1", false}, Case{"1.9.9.9", false}}) {
        SCOPED_TRACE(c.offered);
        server.answer("/AutoUpdate.ini",
                      {200, QByteArray("; the description\r\n[Main]\r\nVersion=") + c.offered
                                + "\r\nDownload=https://example.invalid/Update.zip\r\n"});
        const auto calls = check({server.url("/AutoUpdate.ini")});
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].first, c.available);
        // The offered version is reported even when it is not newer.
        EXPECT_EQ(calls[0].second, *TFileVersion::Create(c.offered));
    }
}

TEST_F(UpdateCheckTest, ABadDescriptionADeadServerAndPlainHttpAreSilent)
{
    server.answer("/garbled.ini", {200, "[Main]\nVersion=2021.x\n"});
    server.answer("/no-version.ini", {200, "[Main]\nDownload=https://example.invalid/Update.zip\n"});
    server.answer("/other-section.ini", {200, "[Other]\nVersion=2099.0.0.0\n"});
    quint16 deadPort = 0;
    {
        // The probe takes a free port and closes at the end of the scope, leaving nothing
        // listening there.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        deadPort = probe.serverPort();
    }
    QString plain = server.url("/AutoUpdate.ini");
    plain.replace("https://", "http://");
    server.answer("/AutoUpdate.ini", {200, "[Main]\nVersion=2099.0.0.0\n"});
    // Unreadable versions, a missing Version key, a wrong section, a closed port and plain http
    // all end without calling the callback.
    for (const QString& url : {server.url("/garbled.ini"), server.url("/no-version.ini"),
                               server.url("/other-section.ini"),
                               QStringLiteral("https://127.0.0.1:%1/AutoUpdate.ini").arg(deadPort), plain}) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_TRUE(check({url}).empty());
    }
    // The server's request log never shows this path, so the plain http address got no request
    // through.
    EXPECT_FALSE(server.requests.contains("/AutoUpdate.ini"));   // the plain address was never asked
}

TEST_F(UpdateCheckTest, AnAddressThatFailsPassesToTheNext)
{
    server.answer("/second.ini", {200, "[Main]\nVersion=2099.0.0.0\n"});
    // first.ini has no answer, so the check moves on and offers the version from second.ini.
    const auto calls = check({server.url("/first.ini"), server.url("/second.ini")});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].first);
    EXPECT_EQ(server.requests, QStringList({"/first.ini", "/second.ini"}));
}

TEST_F(UpdateCheckTest, OnlyOneCheckRunsAtATime)
{
    server.answer("/AutoUpdate.ini", {200, "[Main]\nVersion=2099.0.0.0\n"});
    int calls = 0;
    QObject context;
    const auto count = [&](bool, const TFileVersion&) { ++calls; };
    const QStringList urls{server.url("/AutoUpdate.ini")};
    ASSERT_TRUE(core::CheckUpdate(urls, "Main", {}, &context, count));
    EXPECT_TRUE(core::UpdateCheckRunning());
    // A second start is refused while one check runs. One callback and one request show that it
    // was never queued.
    EXPECT_FALSE(core::CheckUpdate(urls, "Main", {}, &context, count));
    finish();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(server.requests.size(), 1);
}

TEST(UpdateDescriptionTest, TheSignatureIsReadFromBase64)
{
    const QByteArray signature(64, '\x5a');
    // The section and key names differ in case and the key has spaces around '=', yet both are
    // read.
    const auto description = core::parseUpdateDescription(
        "[main]\nversion = 3.0.0.1\nDownload=https://x.invalid/Update.zip\nSignature=" + signature.toBase64() + "\n",
        "Main");
    ASSERT_TRUE(description);
    EXPECT_EQ(description->version, (TFileVersion{3, 0, 0, 1}));
    EXPECT_EQ(description->download, "https://x.invalid/Update.zip");
    EXPECT_EQ(description->signature, signature);
    // A signature that is not valid base64 leaves the field empty; the description itself is still
    // returned.
    EXPECT_TRUE(core::parseUpdateDescription("[Main]\nVersion=3\nSignature=!!\n", "Main")->signature.isEmpty());
}
