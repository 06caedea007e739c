/*
 * Checks makeUpdateRelease against the installer: a release is made from a build folder, its
 * AutoUpdate.ini is read back with parseUpdateDescription, and installUpdate runs on the archive
 * with the description's version and signature. This shows both sides agree on the archive
 * password, the signed content and the layout. The second test refuses a private key that does not
 * parse and a plain http address, and no description is written.
 */
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "core/UpdateCheck.h"
#include "core/UpdateInstaller.h"
#include "core/UpdateRelease.h"
#include "platform/services/Signature.h"
#include "support/TestSupport.h"

using testing_support::fileBytes;
using testing_support::writeFileBytes;

TEST(UpdateReleaseTest, AReleaseMadeFromABuildIsOfferedAndInstalledByTheProgram)
{
    testing_support::TempDir dir;
    const services::Ed25519KeyPair keys = services::generateEd25519KeyPair();
    writeFileBytes(dir.path() + "/build/zuvoInvoice", "new program");
    // Makes the built program executable for its owner, so the test can check that the installed
    // copy keeps the bit.
    QFile::setPermissions(dir.path() + "/build/zuvoInvoice", QFile::permissions(dir.path() + "/build/zuvoInvoice")
                                                                 | QFileDevice::ExeOwner);
    writeFileBytes(dir.path() + "/build/Reports/Invoice.fr3", "new invoice");
    writeFileBytes(dir.path() + "/program/zuvoInvoice", "old program");

    // Fields in order: build folder, signing key, release version, download address, archive
    // password, output folder.
    core::UpdateRelease release{dir.path() + "/build", keys.privateKeyPem, {2020, 1, 0, 2},
                                "https://update.example/Update.zip", core::defaultUpdatePassword(),
                                dir.path() + "/out"};
    // An empty string means success; any other text is the error.
    ASSERT_EQ(core::makeUpdateRelease(release), QString());

    // Reads the section named Main.
    const auto description = core::parseUpdateDescription(fileBytes(dir.path() + "/out/AutoUpdate.ini"), "Main");
    ASSERT_TRUE(description);
    EXPECT_EQ(description->version, (services::TFileVersion{2020, 1, 0, 2}));
    EXPECT_EQ(description->download, "https://update.example/Update.zip");

    core::UpdateInstall how;
    how.programFolder = dir.path() + "/program";
    how.executableNames = {"zuvoInvoice"};
    how.password = core::defaultUpdatePassword();
    how.publicKey = keys.publicKey;
    how.offered = description->version;
    how.running = {2020, 1, 0, 1};
    const core::InstallResult result = core::installUpdate(dir.path() + "/out/Update.zip", description->signature, how);
    ASSERT_TRUE(result.ok()) << result.detail.toStdString();
    EXPECT_EQ(fileBytes(dir.path() + "/program/zuvoInvoice"), "new program");
    EXPECT_TRUE(QFileInfo(dir.path() + "/program/zuvoInvoice").isExecutable());
    EXPECT_EQ(fileBytes(dir.path() + "/program/Reports/Invoice.fr3"), "new invoice");
    EXPECT_EQ(fileBytes(dir.path() + "/program/zuvoInvoice.old"), "old program");

    // The same archive offered as another version does not verify.
    how.offered = {2099, 0, 0, 0};
    // The signature covers the version, so offering 2099 for an archive signed as 2020.1.0.2 fails
    // to verify, though 2099 would pass the newer-than check.
    EXPECT_EQ(core::installUpdate(dir.path() + "/out/Update.zip", description->signature, how).failure,
              core::InstallFailure::Signature);
}

TEST(UpdateReleaseTest, AKeyThatIsNoSigningKeyOrAPlainAddressIsRefused)
{
    testing_support::TempDir dir;
    writeFileBytes(dir.path() + "/build/a.txt", "a");
    // A real key is kept for the second call, so only the address differs there.
    const QByteArray key = services::generateEd25519KeyPair().privateKeyPem;
    core::UpdateRelease release{dir.path() + "/build", "not a key", {1, 0, 0, 0}, "https://x.example/Update.zip",
                                "4817zuvo!", dir.path() + "/out"};
    EXPECT_FALSE(core::makeUpdateRelease(release).isEmpty());
    release.privateKeyPem = key;
    // Only https addresses are taken; with a valid key this is the one change from a working
    // release.
    release.downloadUrl = "http://x.example/Update.zip";
    EXPECT_FALSE(core::makeUpdateRelease(release).isEmpty());
    // Neither refusal left a description in the output folder.
    EXPECT_FALSE(QFile::exists(dir.path() + "/out/AutoUpdate.ini"));
}
