/*
 * Exercises installUpdate directly on a temporary program folder holding an old executable, an
 * older .old copy, a report and a readme. The fixture fills an UpdateInstall with that folder, the
 * executable names, the password, the public key and the offered and running versions. pack writes
 * an encrypted archive and signs signedUpdateContent of a version and the archive bytes with one
 * key pair shared by all tests. snapshot records every file and folder, so a test can show the
 * folder is unchanged after a refusal or a rollback. Further tests cover a linked folder on an
 * entry's path, a failure between swaps, and safeEntryPath alone.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

#include <optional>

#include <gtest/gtest.h>

#include "core/UpdateInstaller.h"
#include "platform/services/Signature.h"
#include "platform/services/Zip.h"
#include "support/TestSupport.h"

using testing_support::fileBytes;
using testing_support::writeFileBytes;

using core::InstallFailure;
using services::ZipEntry;

namespace {

const QString Password = QStringLiteral("4817zuvo!");

// The function-local static is built on first call, so the key pair is generated once and shared
// by every test in the process.
const services::Ed25519KeyPair& keys()
{
    static const services::Ed25519KeyPair pair = services::generateEd25519KeyPair();
    return pair;
}

// Every file below a folder (hidden ones too) with its bytes.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    // Hidden and System entries are included so no leftover staging or backup entry can go
    // unnoticed; folders are stored as "<dir>" so a new empty folder still shows.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are relative to folder, e.g. program/Reports/Invoice.fr3 becomes
        // Reports/Invoice.fr3, so snapshots of one folder compare across time.
        files.insert(QDir(folder).relativeFilePath(path), it.fileInfo().isDir() ? QByteArray("<dir>") : fileBytes(path));
    }
    return files;
}

class UpdateInstallerTest : public ::testing::Test {
protected:
    UpdateInstallerTest()
    {
        program = dir.path() + "/program";
        writeFileBytes(program + "/zuvoInvoice.exe", "old program");
        // An existing .old file shows it is overwritten on success and put back on rollback.
        writeFileBytes(program + "/zuvoInvoice.exe.old", "older program");
        writeFileBytes(program + "/Reports/Invoice.fr3", "old invoice");
        writeFileBytes(program + "/readme.txt", "old readme");
        archive = dir.path() + "/Update.zip";
        how.programFolder = program;
        how.executableNames = {"zuvoInvoice.exe"};
        how.password = Password;
        how.publicKey = keys().publicKey;
        // Offered is newer than running, so by default an install passes the version check.
        how.offered = {2020, 1, 0, 2};
        how.running = {2020, 1, 0, 1};
    }

    // Writes the archive and answers its signature by our key, as the release of `version`
    // (the version offered unless given).
    QByteArray pack(const std::vector<ZipEntry>& entries, const QString& password = Password,
                    std::optional<services::TFileVersion> version = std::nullopt)
    {
        // Every call overwrites the same archive path.
        services::writeZip(archive, entries, password);
        // Signs as the offered release unless another version is given, which yields a genuine
        // signature over a different release.
        return services::signEd25519(keys().privateKeyPem,
                                     core::signedUpdateContent(version.value_or(how.offered), fileBytes(archive)));
    }

    static std::vector<ZipEntry> release()
    {
        // The fixture's folder has no BillsOfLanding report, so installing adds a file as well as
        // replacing others.
        return {{"zuvoInvoice.exe", "new program", 0755},
                {"Reports/Invoice.fr3", "new invoice"},
                {"Reports/BillsOfLanding.fr3", "new bills"},
                {"readme.txt", "new readme"}};
    }

    testing_support::TempDir dir;
    QString program;
    QString archive;
    core::UpdateInstall how;
};

}  // namespace

TEST_F(UpdateInstallerTest, AGoodSignedEncryptedArchiveIsInstalledAndTheOldProgramKeptAsOld)
{
    const QByteArray signature = pack(release());
    // The plain text of an entry must not appear in the archive bytes.
    ASSERT_FALSE(fileBytes(archive).contains("new program"));   // the entries are encrypted
    std::vector<std::pair<int, int>> steps;
    // Records each progress call as a (position, maximum) pair.
    how.progress = [&](int position, int maximum) { steps.emplace_back(position, maximum); };

    const core::InstallResult result = core::installUpdate(archive, signature, how);

    ASSERT_TRUE(result.ok()) << result.detail.toStdString();
    const QMap<QString, QByteArray> expected{
        {"zuvoInvoice.exe", "new program"},   {"zuvoInvoice.exe.old", "old program"},
        {"Reports", "<dir>"},                 {"Reports/Invoice.fr3", "new invoice"},
        {"Reports/BillsOfLanding.fr3", "new bills"}, {"readme.txt", "new readme"}};
    // The whole folder is listed, so any leftover staging or backup entry would make it differ.
    EXPECT_EQ(snapshot(program), expected);   // no staging or backup folder is left
    EXPECT_TRUE(QFileInfo(program + "/zuvoInvoice.exe").isExecutable());
    ASSERT_FALSE(steps.empty());
    // Four entries end at step 4 of 4.
    EXPECT_EQ(steps.back(), std::make_pair(4, 4));
}

TEST_F(UpdateInstallerTest, ArchivesThatAreNotOursOrNotSafeAreRefusedBeforeAnythingIsWritten)
{
    const services::Ed25519KeyPair stranger = services::generateEd25519KeyPair();
    struct Case {
        const char* name;
        std::vector<ZipEntry> entries;
        QString password;
        std::function<QByteArray(QByteArray)> sign;   // from our signature to the one handed in
        InstallFailure expected;
        // Defaults match how.offered and how.running from the fixture.
        services::TFileVersion signedAs = {2020, 1, 0, 2};  // the release our key signed
        services::TFileVersion running = {2020, 1, 0, 1};
    };
    // Hands our signature through unchanged.
    const auto ours = [](QByteArray signature) { return signature; };
    // Signature covers no signature, another key, and a genuine signature over an older release
    // than the one offered; Archive is a password that does not open the entries; UnsafeEntry
    // covers parent folders in either slash style, absolute and drive paths and a symbolic link;
    // NotNewer is a correctly signed release equal to or older than the running version.
    std::vector<Case> cases = {
        {"unsigned", release(), Password, [](QByteArray) { return QByteArray(); }, InstallFailure::Signature},
        {"signed by another key", release(), Password,
         [&](QByteArray) { return services::signEd25519(stranger.privateKeyPem, QByteArray()); },
         InstallFailure::Signature},
        {"wrong password", release(), "0000abcd?", ours, InstallFailure::Archive},
        {"parent folder", {{"readme.txt", "x"}, {"../evil.txt", "evil"}}, Password, ours, InstallFailure::UnsafeEntry},
        {"parent folder with backslashes",
         {{"Reports\\..\\..\\evil.txt", "evil"}},
         Password,
         ours,
         InstallFailure::UnsafeEntry},
        {"absolute path", {{"/tmp/evil.txt", "evil"}}, Password, ours, InstallFailure::UnsafeEntry},
        {"drive prefix", {{"C:/evil.txt", "evil"}}, Password, ours, InstallFailure::UnsafeEntry},
        {"symbolic link",
         {{"readme.txt", "x"}, {"link", "/etc/passwd", 0777, true}},
         Password,
         ours,
         InstallFailure::UnsafeEntry},
        // Our older release, offered by the server as the newer 2020.1.0.2.
        {"older release offered as newer", release(), Password, ours, InstallFailure::Signature, {2020, 1, 0, 0}},
        // Our release, offered truthfully, but not newer than what runs.
        {"the running version again",
         release(),
         Password,
         ours,
         InstallFailure::NotNewer,
         {2020, 1, 0, 2},
         {2020, 1, 0, 2}},
        {"an older version", release(), Password, ours, InstallFailure::NotNewer, {2020, 1, 0, 2}, {2021, 0, 0, 0}},
    };
    // Taken once: every case must leave the folder exactly as it was.
    const QMap<QString, QByteArray> before = snapshot(program);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rewrites the archive and turns our signature into the one handed in.
        const QByteArray signature = c.sign(pack(c.entries, c.password, c.signedAs));
        how.running = c.running;
        EXPECT_EQ(core::installUpdate(archive, signature, how).failure, c.expected);
        // Restored so the next case starts from the fixture's running version.
        how.running = {2020, 1, 0, 1};
        EXPECT_EQ(snapshot(program), before);
    }

    // One byte changed after signing.
    SCOPED_TRACE("tampered");
    const QByteArray signature = pack(release());
    QByteArray bytes = fileBytes(archive);
    // Flips the lowest bit of the middle byte, so the signature made before no longer matches the
    // archive.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x01);
    writeFileBytes(archive, bytes);
    EXPECT_EQ(core::installUpdate(archive, signature, how).failure, InstallFailure::Signature);
    EXPECT_EQ(snapshot(program), before);
}

TEST_F(UpdateInstallerTest, AFolderOnTheWayThatIsALinkIsRefused)
{
    testing_support::TempDir elsewhere;
    // Plugins becomes a symbolic link to a folder outside the program folder.
    ASSERT_TRUE(QFile::link(elsewhere.path(), program + "/Plugins"));
    const QByteArray signature = pack({{"Plugins/evil.so", "evil"}});
    EXPECT_EQ(core::installUpdate(archive, signature, how).failure, InstallFailure::UnsafeEntry);
    // Nothing was written through the link.
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

TEST_F(UpdateInstallerTest, AFailureHalfwayPutsEveryReplacedFileBack)
{
    std::vector<ZipEntry> entries = release();
    // Inserted third, so the order is the executable, Invoice, Plugins/new.so, BillsOfLanding,
    // readme.
    entries.insert(entries.begin() + 2, {"Plugins/new.so", "new plugin"});
    const QByteArray signature = pack(entries);
    const QMap<QString, QByteArray> before = snapshot(program);
    int swaps = 0;
    // The hook lets three swaps through and fails the fourth; the install stops there, since swaps
    // ends at 4.
    how.beforeSwap = [&](const QString&) { return ++swaps <= 3; };

    const core::InstallResult result = core::installUpdate(archive, signature, how);

    EXPECT_EQ(result.failure, InstallFailure::Write);
    EXPECT_EQ(swaps, 4);
    EXPECT_EQ(snapshot(program), before);   // the new folder is gone, the older ".old" is back
}

TEST(UpdateEntryPathTest, EntryNamesMapInsideTheFolderOrAreRefused)
{
    // Each pair is an entry name and the relative path it maps to, empty meaning refused.
    // Backslashes become slashes and "." and doubled slashes drop out; ".." inside a name part is
    // kept, but any ".." part is refused even where it would stay inside, as are absolute, UNC,
    // drive-letter and empty names.
    const std::pair<const char*, const char*> cases[] = {
        {"zuvoInvoice.exe", "zuvoInvoice.exe"},
        {"Reports\\Invoice.fr3", "Reports/Invoice.fr3"},
        {"./Reports//a.txt", "Reports/a.txt"},
        {"a..b/c", "a..b/c"},
        {"../a", ""},
        {"a/../../b", ""},
        {"a/../b", ""},
        {"/etc/passwd", ""},
        {"\\\\server\\share\\a", ""},
        {"c:evil", ""},
        {"", ""},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(core::safeEntryPath(QString::fromUtf8(name)), QString::fromUtf8(expected));
    }
}
