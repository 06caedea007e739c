/*
 * Tests the dialer form against a recording serial port and a scripted prompter. SetUp points the
 * application folder at a temporary directory, so the DialerPort setting lives in a test-only
 * settings file, and only devices 1 and 2 exist. OK filters the number with dialString, opens the
 * stored port, writes ATDT and the digits, prompts the user, writes ATH and closes the port. The
 * setup form shows the stored port as a radio choice and saves the one the user checks.
 */
#include <QAbstractButton>
#include <QButtonGroup>

#include <gtest/gtest.h>

#include "core/DialerForm.h"
#include "platform/services/AppPaths.h"
#include "platform/services/IniFile.h"
#include "platform/services/Prompter.h"
#include "platform/services/SerialPort.h"
#include "support/TestDoubles.h"
#include "support/TestSupport.h"

namespace {

class DialerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings go to the temporary folder, and TearDown clears the base folder so later tests
        // do not write here.
        services::AppPaths::setBaseFolder(dir.path());
        // Only devices 1 and 2 exist, so any other stored port fails to open.
        ports.devices = {services::SerialPort::systemDevice(1), services::SerialPort::systemDevice(2)};
    }
    void TearDown() override { services::AppPaths::setBaseFolder({}); }
    void storePort(const QString& value)
    {
        services::IniFile(services::AppPaths::settingsFile()).writeString("General", "DialerPort", value);
    }
    QString storedPort() const
    {
        return services::IniFile(services::AppPaths::settingsFile()).readString("General", "DialerPort");
    }

    testing_support::TempDir dir;
    services::RecordingSerialPort ports;
    services::ScriptedPrompter prompter;
    core::TfrmDialer dialer;
};

TEST_F(DialerTest, DialsOnTheStoredPortWaitsForTheUserAndHangsUp)
{
    storePort("com2");
    dialer.NameToDial = "Toko Maju";
    dialer.NumberToDial = "021-555";
    dialer.btnOKClick();

    ASSERT_EQ(ports.writes.size(), 2u);
    EXPECT_EQ(ports.writes[0].device, services::SerialPort::systemDevice(2));
    // "021-555" gives "ATDT" (4 bytes), "021555" (6) and CR LF (2), 12 bytes in all.
    EXPECT_EQ(ports.writes[0].bytes, QByteArray("ATDT021555\r\n"));   // the dash is no dialling character
    EXPECT_EQ(ports.writes[0].bytes.size(), 12);
    EXPECT_EQ(ports.writes[1].bytes, QByteArray("ATH\r\n"));
    EXPECT_EQ(prompter.lastText(), "Angkat telp.\nKlik OK setelah panggilan selesai.");
    // An empty open device means the port was closed once the user confirmed the call ended.
    EXPECT_TRUE(ports.openDevice.isEmpty());   // closed after the call
    EXPECT_EQ(dialer.result(), QDialog::Accepted);
}

// Only dialling characters reach the modem; a number without any dials nothing.
TEST_F(DialerTest, OnlyDiallingCharactersAreSent)
{
    struct Case {
        const char* number;
        const char* sent;
    } const cases[] = {
        {"(021) 555-12 34", "021555 1234"},
        {"+62 21,,5551234 ext. 9", "+6221,,55512349"},
        {"*99#", "*99#"},
        {"0812\r\nATZ", "0812AT"},
        {"P0W9 T1", "P0W9T1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Spaces in the table only aid reading and are removed before comparing. In "0812\r\nATZ"
        // the CR LF and Z are dropped, so the number cannot end the ATDT line early.
        EXPECT_EQ(core::dialString(c.number), QString(c.sent).remove(' '));
    }
    dialer.NumberToDial = "tidak ada";
    dialer.btnOKClick();
    EXPECT_TRUE(ports.writes.empty());
    EXPECT_EQ(prompter.lastText(), "Nomor 'tidak ada' tidak berisi angka yang bisa dipanggil.");
    EXPECT_EQ(dialer.result(), QDialog::Accepted);
}

TEST_F(DialerTest, AnUnknownPortTextKeepsThePortOfTheLastDial)
{
    // With no earlier dial in this fixture, the fallback is device 1.
    storePort("COM3");   // only the exact small-letter texts count
    dialer.NumberToDial = "123";
    dialer.btnOKClick();
    ASSERT_FALSE(ports.writes.empty());
    EXPECT_EQ(ports.writes[0].device, services::SerialPort::systemDevice(1));
}

TEST_F(DialerTest, FailuresAreToldAndNothingIsDialledWithoutANumber)
{
    // An empty number returns silently, with neither a prompt nor a write.
    dialer.NumberToDial = "";
    dialer.btnOKClick();
    EXPECT_TRUE(ports.writes.empty());
    EXPECT_TRUE(prompter.messages.empty());

    storePort("com4");   // no such device here
    dialer.NumberToDial = "123";
    dialer.btnOKClick();
    // The message names the port in capitals, though it is stored in small letters.
    EXPECT_TRUE(prompter.lastText().startsWith("Tidak dapat membuka port COM4"));
    EXPECT_TRUE(ports.writes.empty());

    storePort("com1");
    ports.failWrites = true;
    dialer.btnOKClick();
    EXPECT_EQ(prompter.lastText(), "Tidak dapat menghubungi.");
    // The two messages are the open failure and the failed dial. No hang-up prompt follows, and
    // the port is still closed.
    EXPECT_EQ(prompter.messages.size(), 2u);   // no hang-up prompt after a failed dial
    EXPECT_TRUE(ports.openDevice.isEmpty());
}

TEST_F(DialerTest, SetupShowsTheStoredPortAndWritesTheChosenOne)
{
    storePort("COM3");
    core::TfrmDialerSetup setup;
    setup.show();
    // "COM3" matches no button, so none is checked. Checking button 2 saves "com2" in small
    // letters.
    EXPECT_EQ(setup.rgPort->checkedId(), -1);
    setup.rgPort->button(2)->setChecked(true);
    setup.btnSaveClick();
    EXPECT_EQ(storedPort(), "com2");

    core::TfrmDialerSetup again;
    again.show();
    EXPECT_EQ(again.rgPort->checkedId(), 2);
    // Cancel leaves the stored port as it was.
    again.btnCancel->click();
    EXPECT_EQ(storedPort(), "com2");
}

}  // namespace
