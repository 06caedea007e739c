/*
 * Tests the INI file wrapper, which reads the file from disk on every call and rewrites only what
 * a write touches. Lookups ignore case and the spaces around names and values. A write replaces a
 * key's line in place, puts a new key at the end of its section and a new section at the end of
 * the file, and keeps comments, blank lines, line ends and the bytes of untouched lines. Writes
 * take a lock file beside the INI, so processes writing at once lose nothing, and an old lock does
 * not block. Bad keys or values and paths that cannot be written raise IniError.
 */
#include <QFile>
#include <QProcess>

#include <memory>

#include <gtest/gtest.h>

#include "platform/services/IniFile.h"
#include "support/TestSupport.h"

using services::IniError;
using services::IniFile;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class IniFileTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    QString path = dir.path() + "/zuvoInvoice.ini";
};

}  // namespace

TEST_F(IniFileTest, WritesChangeOnlyTheirLineAndKeepCommentsAndOrder)
{
    writeAll(path,
             "; settings of this copy\r\n"
             "[General]\r\n"
             "Database=C:\\Data\\PT Maju.abs\r\n"
             "System = Penjualan \r\n"
             "\r\n"
             "; the register\r\n"
             "[Companies]\r\n"
             "Sample Data=/opt/zuvo/SampleData\r\n"
             "PT Maju Jaya=/data/PT Maju Jaya.abs\r\n");
    IniFile ini(path);

    // Lookups ignore case and the spaces around names and values.
    EXPECT_EQ(ini.readString("general", "SYSTEM"), "Penjualan");
    EXPECT_EQ(ini.readString("COMPANIES", "sample data"), "/opt/zuvo/SampleData");
    EXPECT_EQ(ini.readSection("Companies"), QStringList({"Sample Data", "PT Maju Jaya"}));

    // The whole line is rewritten as name=value, with the name in the case given here and without
    // the old spaces.
    ini.writeString("GENERAL", "system", "Buku Besar");           // existing key, other case
    // Booleans are written as 1 or 0.
    ini.writeBool("General", "ViewConfirmExit", true);             // new key in an existing section
    // New keys go after the section's last key, ahead of the blank lines and comments leading into
    // the next section.
    ini.writeString("Companies", "CV Abadi", "/data/CV Abadi.abs");
    // A new section is appended after a blank line.
    ini.writeString("Dialer", "DialerPort", "com2");               // new section
    ini.deleteKey("Companies", "PT Maju Jaya");
    // Deleting a key that is not there changes nothing and does not raise.
    ini.deleteKey("Companies", "No Such Company");

    EXPECT_EQ(readAll(path),
              "; settings of this copy\r\n"
              "[General]\r\n"
              "Database=C:\\Data\\PT Maju.abs\r\n"
              "system=Buku Besar\r\n"
              "ViewConfirmExit=1\r\n"
              "\r\n"
              "; the register\r\n"
              "[Companies]\r\n"
              "Sample Data=/opt/zuvo/SampleData\r\n"
              "CV Abadi=/data/CV Abadi.abs\r\n"
              "\r\n"
              "[Dialer]\r\n"
              "DialerPort=com2\r\n");
}

TEST_F(IniFileTest, EveryReadSeesTheFileAsItIsNow)
{
    IniFile reader(path), writer(path);
    // A missing file reads as the default.
    EXPECT_EQ(reader.readString("General", "Database", "none"), "none");   // no file yet
    writer.writeString("General", "Database", "/data/a.abs");
    // Nothing is cached: a write through another object, or straight to the file, is seen by the
    // next read.
    EXPECT_EQ(reader.readString("General", "Database"), "/data/a.abs");
    writeAll(path, "[General]\nDatabase=/data/b.abs\n");
    EXPECT_EQ(reader.readString("General", "Database"), "/data/b.abs");
}

TEST_F(IniFileTest, BooleansReadAsWholeNumbersWithTheDefaultForAnythingElse)
{
    struct Case {
        const char* line;   // nullptr: key missing
        bool defaultValue;
        bool expected;
    };
    // Any whole number other than zero reads as true, and the spaces around it are ignored. Other
    // text, an empty value or a missing key gives the default.
    const Case cases[] = {
        {"ViewCompanyName=0", true, false}, {"ViewCompanyName=1", false, true},
        {"ViewCompanyName=2", false, true}, {"ViewCompanyName=-1", false, true},
        {"ViewCompanyName= 0 ", true, false}, {"ViewCompanyName=yes", true, true},
        {"ViewCompanyName=yes", false, false}, {"ViewCompanyName=true", false, false},
        {"ViewCompanyName=", true, true}, {nullptr, true, true}, {nullptr, false, false},
    };
    for (const Case& c : cases) {
        // A missing key is modelled by another key, so the section itself still exists.
        writeAll(path, QByteArray("[General]\n") + (c.line ? c.line : "Other=1") + "\n");
        EXPECT_EQ(IniFile(path).readBool("General", "ViewCompanyName", c.defaultValue), c.expected)
            << (c.line ? c.line : "missing") << " default " << c.defaultValue;
    }
    IniFile ini(path);
    ini.writeBool("General", "ToolbarText", false);
    EXPECT_TRUE(readAll(path).contains("ToolbarText=0\n"));
}

TEST_F(IniFileTest, TextsKeepTheirCharactersAndAPresentEmptyValueIsNotTheDefault)
{
    IniFile ini(path);
    ini.writeString("Companies", "Toko Ümit — Cabang 2", "/data/Toko Ümit — Cabang 2.abs");
    ini.writeString("General", "Database", "");
    EXPECT_EQ(ini.readString("Companies", "toko ümit — cabang 2"), "/data/Toko Ümit — Cabang 2.abs");
    // A present empty value reads as empty, not as the default, unlike a missing key.
    EXPECT_EQ(ini.readString("General", "Database", "default"), "");
    EXPECT_EQ(ini.readString("General", "Missing", "default"), "default");
    // Non-ASCII names compare without case, so the lower-case lookup finds the key, and they are
    // stored as UTF-8.
    EXPECT_TRUE(readAll(path).contains("Toko \xC3\x9Cmit"));   // UTF-8 on disk
}

TEST_F(IniFileTest, AFileInASingleByteCodePageKeepsItsCharactersWhenRewritten)
{
    // A line in a single-byte code page still reads as the same text after the file is rewritten
    // for another section.
    writeAll(path, "[Companies]\nCaf\xE9 Indah=/data/caf\xE9.abs\n");
    IniFile ini(path);
    ini.writeString("General", "System", "Kas");
    EXPECT_EQ(ini.readString("Companies", "Café Indah"), "/data/café.abs");
}

TEST_F(IniFileTest, FailedOrImpossibleWritesRaiseAndLeaveTheFileAlone)
{
    // Reads from a file in a missing folder give the default, while writes raise.
    IniFile nowhere(dir.path() + "/no such folder/zuvoInvoice.ini");
    EXPECT_EQ(nowhere.readString("General", "System", "Buku Besar"), "Buku Besar");
    EXPECT_THROW(nowhere.writeString("General", "System", "Kas"), IniError);

    writeAll(path, "[Companies]\nA=1\n");
    IniFile ini(path);
    // A key holding '=', an empty key and a value with a line break are refused before anything is
    // written, so the file stays byte for byte the same.
    EXPECT_THROW(ini.writeString("Companies", "A=B", "/x"), IniError);
    EXPECT_THROW(ini.writeString("Companies", "", "/x"), IniError);
    EXPECT_THROW(ini.writeString("Companies", "B", "two\nlines"), IniError);
    EXPECT_EQ(readAll(path), "[Companies]\nA=1\n");
}

TEST_F(IniFileTest, OneStrayByteChangesNoOtherLineAndLinesAWriteKeepsStayByteForByte)
{
    // A UTF-8 line, a line in a single-byte code page, mixed line ends, no final line end.
    const QByteArray before = "[Companies]\r\n"
                              "Toko \xC3\x9Cmit=/data/\xC3\xBC.abs\r\n"
                              "Caf\xE9 Indah=/data/caf\xE9.abs\n"
                              "; catatan \xFF\r\n"
                              "[General]\r\n"
                              "System=Kas";
    writeAll(path, before);
    IniFile ini(path);
    EXPECT_EQ(ini.readString("Companies", "Toko Ümit"), "/data/ü.abs");   // not read as Latin-1
    EXPECT_EQ(ini.readString("Companies", "Café Indah"), "/data/café.abs");

    ini.writeString("General", "Database", "/data/b.abs");
    // The last line had no line end, so one is added before the new key, and every earlier line,
    // the stray byte included, stays as it was.
    EXPECT_EQ(readAll(path), before + "\nDatabase=/data/b.abs\r\n");
    ini.writeString("General", "System", "Penjualan");
    // Changing one value and deleting one key leave every other line with its bytes and line end,
    // while the rewritten System line gains a CRLF.
    ini.deleteKey("Companies", "Toko Ümit");
    EXPECT_EQ(readAll(path),
              "[Companies]\r\n"
              "Caf\xE9 Indah=/data/caf\xE9.abs\n"
              "; catatan \xFF\r\n"
              "[General]\r\n"
              "System=Penjualan\r\n"
              "Database=/data/b.abs\r\n");
}

TEST_F(IniFileTest, CopiesWritingAtTheSameTimeLoseNoKey)
{
    std::vector<std::unique_ptr<QProcess>> copies;
    // Four processes of the helper program each add 50 keys named after their letter, so 200 keys
    // at the end means no write overwrote another.
    for (const char* name : {"a", "b", "c", "d"}) {
        copies.push_back(std::make_unique<QProcess>());
        copies.back()->start(testing_support::testBinDir() + "/ini_writer", {path, name, "50"});
    }
    for (auto& p : copies) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    IniFile ini(path);
    const QStringList keys = ini.readSection("Companies");
    EXPECT_EQ(keys.size(), 200);
    for (const char* name : {"a", "b", "c", "d"})
        for (int n = 0; n < 50; ++n)
            EXPECT_TRUE(keys.contains(QString("%1_%2").arg(name).arg(n))) << name << n;
    EXPECT_FALSE(QFile::exists(path + ".lock"));   // the last writer let go of it
}

TEST_F(IniFileTest, ALockLeftByACopyKilledWhileWritingDoesNotStopTheNextWrite)
{
    IniFile ini(path);
    {
        QFile stale(path + ".lock");
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        // The lock is backdated an hour; it stands for a writer killed mid-write, and the next
        // write must still go through and be read back.
        stale.write("999999999\nzuvoInvoice\nno-such-host-name\n");
        ASSERT_TRUE(stale.flush());
        ASSERT_TRUE(stale.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    ini.writeString("General", "System", "Kas");
    EXPECT_EQ(ini.readString("General", "System"), "Kas");
}
