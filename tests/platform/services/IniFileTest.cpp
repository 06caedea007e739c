#include <QFile>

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

    ini.writeString("GENERAL", "system", "Buku Besar");           // existing key, other case
    ini.writeBool("General", "ViewConfirmExit", true);             // new key in an existing section
    ini.writeString("Companies", "CV Abadi", "/data/CV Abadi.abs");
    ini.writeString("Dialer", "DialerPort", "com2");               // new section
    ini.deleteKey("Companies", "PT Maju Jaya");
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
    EXPECT_EQ(reader.readString("General", "Database", "none"), "none");   // no file yet
    writer.writeString("General", "Database", "/data/a.abs");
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
    const Case cases[] = {
        {"ViewCompanyName=0", true, false}, {"ViewCompanyName=1", false, true},
        {"ViewCompanyName=2", false, true}, {"ViewCompanyName=-1", false, true},
        {"ViewCompanyName= 0 ", true, false}, {"ViewCompanyName=yes", true, true},
        {"ViewCompanyName=yes", false, false}, {"ViewCompanyName=true", false, false},
        {"ViewCompanyName=", true, true}, {nullptr, true, true}, {nullptr, false, false},
    };
    for (const Case& c : cases) {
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
    EXPECT_EQ(ini.readString("General", "Database", "default"), "");
    EXPECT_EQ(ini.readString("General", "Missing", "default"), "default");
    EXPECT_TRUE(readAll(path).contains("Toko \xC3\x9Cmit"));   // UTF-8 on disk
}

TEST_F(IniFileTest, AFileInASingleByteCodePageKeepsItsCharactersWhenRewritten)
{
    writeAll(path, "[Companies]\nCaf\xE9 Indah=/data/caf\xE9.abs\n");
    IniFile ini(path);
    ini.writeString("General", "System", "Kas");
    EXPECT_EQ(ini.readString("Companies", "Café Indah"), "/data/café.abs");
}

TEST_F(IniFileTest, FailedOrImpossibleWritesRaiseAndLeaveTheFileAlone)
{
    IniFile nowhere(dir.path() + "/no such folder/zuvoInvoice.ini");
    EXPECT_EQ(nowhere.readString("General", "System", "Buku Besar"), "Buku Besar");
    EXPECT_THROW(nowhere.writeString("General", "System", "Kas"), IniError);

    writeAll(path, "[Companies]\nA=1\n");
    IniFile ini(path);
    EXPECT_THROW(ini.writeString("Companies", "A=B", "/x"), IniError);
    EXPECT_THROW(ini.writeString("Companies", "", "/x"), IniError);
    EXPECT_THROW(ini.writeString("Companies", "B", "two\nlines"), IniError);
    EXPECT_EQ(readAll(path), "[Companies]\nA=1\n");
}
