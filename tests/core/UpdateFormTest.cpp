/*
 * Runs the update window end to end. A local HTTPS server serves an update description and a
 * password-protected, signed archive. RunUpdate starts the update, and each test waits on
 * UpdateRunning before checking the program folder and the questions the scripted prompter
 * recorded. The fixture points AppPaths and the HttpClient singleton at a temporary folder and the
 * test server, and its destructor waits for any running update before restoring them. publish
 * builds the archive, signs it over signedUpdateContent of a version and serves both files, while
 * SlowHttpClient replaces the server when Cancel and the close box are tried.
 */
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include "core/BS1Form.h"
#include "core/Session.h"
#include "core/UpdateCheck.h"
#include "core/UpdateForm.h"
#include "core/UpdateInstaller.h"
#include "platform/services/AppPaths.h"
#include "platform/services/HttpClient.h"
#include "platform/services/IniFile.h"
#include "platform/services/Prompter.h"
#include "platform/services/Signature.h"
#include "platform/services/Zip.h"
#include "support/HttpsTestServer.h"
#include "support/TestDoubles.h"
#include "support/TestSupport.h"

using testing_support::fileBytes;
using testing_support::writeFileBytes;

using testing_support::HttpAnswer;

namespace {

// Password that publish hands to writeZip; it is also the first member of keys, so the update can
// open what publish packs.
const QString Password = QStringLiteral("4817zuvo!");

// A server that sends the description at once and then the archive slowly, until the
// transfer is stopped or the test lets it end: what the Cancel button is tried on.
class SlowHttpClient : public services::HttpClient {
public:
    // Returned with status 200 for any URL, so the description always arrives at once.
    QByteArray description;
    // Read on each pass of download's loop; the transfer returns normally only once this is true.
    std::atomic<bool> release{false};

    services::HttpResponse get(const QUrl&) override { return {true, 200, description, description.size(), {}}; }
    services::HttpResponse download(const QUrl&, QIODevice& target,
                                    const std::function<bool(qint64, qint64)>& progress) override
    {
        services::HttpResponse response;
        // Writes 1 KB every 5 ms and reports a total of -1, meaning no known length; when progress
        // returns false the update has asked to stop, and the partial response is returned at
        // once.
        while (!release) {
            response.received += target.write(QByteArray(1024, 'x'));
            if (!progress(response.received, -1)) return response;
            QThread::msleep(5);
        }
        return response;
    }
};

class UpdateFormTest : public ::testing::Test {
protected:
    // Gives the program folder an old executable, makes the real client trust the test server's
    // certificate and installs it as the singleton; keys pairs the archive password with pair's
    // public key, so only what publish signs with pair verifies.
    UpdateFormTest()
    {
        program = dir.path() + "/program";
        QDir().mkpath(program);
        services::AppPaths::setBaseFolder(dir.path());
        services::AppPaths::setProgramFolder(program);
        writeFileBytes(program + "/zuvoInvoice.exe", "old program");
        client.setExtraCertificates({server.certificate()});
        services::HttpClient::setInstance(&client);
        info.ExeNames = {"zuvoInvoice.exe"};
        info.Urls = {server.url("/AutoUpdate.ini")};
        info.Name = "Main";
        info.Description = "Versi Update zuvoInvoice";
        keys = {Password, pair.publicKey, {2020, 1, 0, 1}};
    }
    ~UpdateFormTest() override
    {
        // Waits first: a still running update would otherwise use the client and folders that are
        // reset here and destroyed with the members.
        waitForTheEnd();
        services::HttpClient::setInstance(previous);
        services::AppPaths::setProgramFolder({});
        services::AppPaths::setBaseFolder({});
    }

    // Serves a description of version 2099 whose archive holds `entries`, signed as the release
    // `signedAs`; `signature` changes our signature before it is published.
    void publish(const std::vector<services::ZipEntry>& entries, bool sendLength = true,
                 const std::function<QByteArray(QByteArray)>& signature = {},
                 services::TFileVersion signedAs = {2099, 0, 0, 0})
    {
        // The archive is built in the temp folder, not the program folder, and served from memory.
        const QString zip = dir.path() + "/served.zip";
        services::writeZip(zip, entries, Password);
        const QByteArray archive = fileBytes(zip);
        // The signature covers the version as well as the archive bytes, so an archive signed as
        // another release fails against the 2099 offered in the description.
        QByteArray signed_ = services::signEd25519(pair.privateKeyPem, core::signedUpdateContent(signedAs, archive));
        // Lets a test swap the real signature for another one, such as one by a different key.
        if (signature) signed_ = signature(signed_);
        // With sendLength false the archive is served with no announced length.
        server.answer("/Update.zip", HttpAnswer(200, archive, sendLength));
        server.answer("/AutoUpdate.ini", HttpAnswer(200, describe(server.url("/Update.zip"), signed_)));
    }
    static QByteArray describe(const QString& download, const QByteArray& signature)
    {
        // One INI section named like info.Name, with CRLF line ends and the signature in Base64.
        return "[Main]\r\nVersion=2099.0.0.0\r\nDownload=" + download.toLatin1() + "\r\nSignature=" + signature.toBase64()
               + "\r\n";
    }
    // Polls for up to 20 s; the expectation fails if an update is still running then.
    static void waitForTheEnd() { EXPECT_TRUE(QTest::qWaitFor([] { return !core::UpdateRunning(); }, 20000)); }
    // The texts of all prompter messages in order, so whole question histories can be compared.
    QStringList questions() const
    {
        QStringList texts;
        for (const services::MessageRequest& m : prompter.messages) texts << m.text;
        return texts;
    }

    testing_support::TempDir dir;
    QString program;
    testing_support::HttpsTestServer server;
    services::NetworkHttpClient client;
    // Initialised before the constructor body installs client, so this holds the earlier singleton
    // for the destructor to restore.
    services::HttpClient* previous = &services::HttpClient::instance();
    services::ScriptedPrompter prompter;
    services::Ed25519KeyPair pair = services::generateEd25519KeyPair();
    core::TUpdateInfo info;
    core::UpdateKeys keys;
};

}  // namespace

TEST_F(UpdateFormTest, AnAcceptedUpdateIsDownloadedWithoutALengthInstalledAndAsksForARestart)
{
    // The final false serves the archive without a length; the executable entry carries mode 0755.
    publish({{"zuvoInvoice.exe", "new program", 0755}, {"Reports/Invoice.fr3", "new invoice"}}, false);

    core::TFormUpdate* form = core::RunUpdate(info, keys);
    ASSERT_NE(form, nullptr);
    // While one update runs, a second RunUpdate returns nullptr instead of starting another.
    EXPECT_EQ(core::RunUpdate(info, keys), nullptr);   // one at a time
    waitForTheEnd();

    EXPECT_EQ(fileBytes(program + "/zuvoInvoice.exe"), "new program");
    // The replaced executable is kept beside the new one with a .old suffix.
    EXPECT_EQ(fileBytes(program + "/zuvoInvoice.exe.old"), "old program");
    EXPECT_EQ(fileBytes(program + "/Reports/Invoice.fr3"), "new invoice");
    // The downloaded archive is removed from the program folder after installing.
    EXPECT_FALSE(QFile::exists(program + "/Update.zip"));
    EXPECT_EQ(questions(), QStringList{"Successful!, Please Restart Application"});
}

TEST_F(UpdateFormTest, AnArchiveThatIsNotOursAsksAgainAndLeavesTheProgramAlone)
{
    const services::Ed25519KeyPair stranger = services::generateEd25519KeyPair();
    // Ignores our signature and signs other bytes with another key, so verification fails whatever
    // the archive holds.
    publish({{"zuvoInvoice.exe", "evil program", 0755}}, true,
            [&](QByteArray) { return services::signEd25519(stranger.privateKeyPem, "something else"); });
    // Yes to the first question retries the whole download; No to the second ends the update.
    prompter.answers = {services::mrYes, services::mrNo};

    core::RunUpdate(info, keys);
    waitForTheEnd();

    EXPECT_EQ(questions(), QStringList({"Corrupted Files, Try Again?", "Corrupted Files, Try Again?"}));
    // The retry fetched the archive again rather than reusing the first download.
    EXPECT_EQ(server.requests.count("/Update.zip"), 2);   // the retry downloads again
    EXPECT_EQ(fileBytes(program + "/zuvoInvoice.exe"), "old program");
    // No .old file means no file was swapped.
    EXPECT_FALSE(QFile::exists(program + "/zuvoInvoice.exe.old"));
}

TEST_F(UpdateFormTest, AnOlderSignedArchiveOfferedAsNewerIsRefusedBeforeAnythingIsWritten)
{
    // Our own release 2019, which the server now describes as 2099.
    publish({{"zuvoInvoice.exe", "older program", 0755}}, true, {}, {2019, 0, 0, 0});
    // The signature is genuine but covers 2019 while 2099 is offered, so the check over the
    // offered version fails; one No ends the update.
    prompter.answers = {services::mrNo};

    core::RunUpdate(info, keys);
    waitForTheEnd();

    EXPECT_EQ(questions(), QStringList{"Corrupted Files, Try Again?"});
    EXPECT_EQ(fileBytes(program + "/zuvoInvoice.exe"), "old program");
    EXPECT_FALSE(QFile::exists(program + "/zuvoInvoice.exe.old"));
}

TEST_F(UpdateFormTest, AMissingDescriptionOrArchiveAsksWhetherToTryAgain)
{
    // Nothing is served yet, so fetching the description fails and a connection question is asked.
    prompter.answers = {services::mrNo};
    core::RunUpdate(info, keys);
    waitForTheEnd();

    // The description now exists but points to a path the server never answers, so the download
    // fails and the 64-byte signature is never reached.
    server.answer("/AutoUpdate.ini", HttpAnswer(200, describe(server.url("/gone.zip"), QByteArray(64, 'x'))));
    prompter.answers = {services::mrNo};
    core::RunUpdate(info, keys);
    waitForTheEnd();

    // Each run asked exactly one question, in run order.
    EXPECT_EQ(questions(), QStringList({"Connection Error, Please Check Your Internet Connection, Try Again?",
                                        "Download Error, Try Again?"}));
    EXPECT_EQ(fileBytes(program + "/zuvoInvoice.exe"), "old program");
}

TEST_F(UpdateFormTest, CancelStopsTheDownloadLeavesNothingBehindAndTheProgramCannotEndMeanwhile)
{
    SlowHttpClient slow;
    // The address and signature never matter: SlowHttpClient ignores URLs and the download is
    // stopped before any check.
    slow.description = describe("https://127.0.0.1:1/Update.zip", QByteArray(64, 'x'));
    services::HttpClient::setInstance(&slow);
    // The Cancel button and the window's close box both stop the download.
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        core::TFormUpdate* form = core::RunUpdate(info, keys);
        // Found by object name, so renaming these widgets in the form breaks the test.
        auto* cancel = form->findChild<QPushButton*>("ButtonCancel");
        auto* bar = form->findChild<QProgressBar*>("ProgressBar");
        // Downloading, with no length known: a moving bar.
        ASSERT_TRUE(QTest::qWaitFor([&] { return cancel->isEnabled() && bar->maximum() == 0; }, 10000));
        {
            // While an update runs the main window refuses to close and tells why through the
            // prompter; the message is cleared so the later check sees only what follows.
            TfrmBS1 main;
            EXPECT_FALSE(main.close());
            EXPECT_EQ(questions(), QStringList{"Pembaharuan program sedang berjalan; tunggu sampai selesai."});
            prompter.messages.clear();
        }
        if (closeBox) {
            // Closing asks the work to stop, but the window stays until the work has ended.
            form->close();
            EXPECT_TRUE(form->isVisible());   // it goes only when the work is over
        } else {
            QTest::mouseClick(cancel, Qt::LeftButton);
        }
        waitForTheEnd();
        // A stopped download ends quietly, unlike a failed one, which asks whether to try again.
        EXPECT_TRUE(prompter.messages.empty());   // ended without a question
        EXPECT_FALSE(QFile::exists(program + "/Update.zip"));
        EXPECT_EQ(fileBytes(program + "/zuvoInvoice.exe"), "old program");
    }
}

TEST_F(UpdateFormTest, TheMainWindowOffersANewerVersionAtStartUp)
{
    // Served with an empty signature: only the version is read, since the answer will be No.
    server.answer("/AutoUpdate.ini", HttpAnswer(200, describe(server.url("/Update.zip"), {})));
    // The main window reads the description address from the settings file under AppPaths.
    services::IniFile(services::AppPaths::settingsFile()).writeString("Update", "Address", server.url("/AutoUpdate.ini"));
    // The current session is emptied and welcomeStep succeeds at once, so showing the window goes
    // on to the update check.
    core::Session::current().disconnect();
    core::Session::current().currentDatabasePath.clear();
    prompter.answers = {services::mrNo};
    TfrmBS1 main;
    main.welcomeStep = [] { return true; };
    main.show();
    // The check runs in the background; its question is the first prompter message.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompter.messages.empty(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([] { return !core::UpdateCheckRunning(); }, 10000));
    EXPECT_EQ(questions(), QStringList{"Pembaharuan versi sudah tersedia: 2099.0.0.0\nLakukan pembaharuan sekarang?"});
    // Answering No starts no update.
    EXPECT_FALSE(core::UpdateRunning());   // No starts nothing
    main.close();
}
