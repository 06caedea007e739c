// Run-time report files: the two shipped files printed with data and variables from the
// caller, and the messages for a missing or broken file.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>

#include "platform/report/Export.h"
#include "platform/report/ReportFile.h"
#include "support/TestDoubles.h"
#include "support/TestSupport.h"
#include "platform/report/ReportTestSupport.h"

using namespace report;
using namespace report_test;

using testing_support::shippedReport;

namespace {

// One row of a record's line table, held as text the caller has already formatted; answerLines
// hands its four fields to the report as numbered variables.
struct Line {
    QString item;
    QString tonnage;
    QString price;
    QString subtotal;
};

// Answers the line variables No1..7, Item1..7, ... from the lines of the current record, as
// the print dialogs' value callbacks do.
void answerLines(const std::vector<Line>& lines, const QString& name, QVariant& value)
{
    // Slots are 1-based and capped at seven, so any line past the seventh is never answered. A
    // name that matches no slot leaves value untouched, so the report's default stays. For
    // example, with two lines, "Item2" matches at k=2 and gets lines[1].item, while "Item3"
    // matches nothing. Both "Subtotal" and "Note" read the fourth field.
    for (size_t k = 1; k <= lines.size() && k <= 7; ++k) {
        const Line& l = lines[k - 1];
        const QString n = QString::number(k);
        // A No slot answers its own number as text, so "No2" becomes "2" when at least two lines
        // exist.
        if (name == "No" + n) value = n;
        else if (name == "Item" + n) value = l.item;
        else if (name == "Tonnage" + n) value = l.tonnage;
        else if (name == "Prices" + n) value = l.price;
        else if (name == "Subtotal" + n || name == "Note" + n) value = l.subtotal;
    }
}

// Truncates any earlier file at path, so one path can be reused case after case. The ASSERT_TRUE
// returns only from this helper, so the calling test keeps running after a failed open.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

}  // namespace

TEST(ReportFile, InvoicePrintsEachRecordWithItsVariables)
{
    // English separators give "," for thousands and "." for decimals, which the expected texts
    // such as "IDR 6,937,500.00" depend on.
    SeparatorsGuard separators(english());
    // The test reads the job that printDirect produces back from printers.jobs.
    services::RecordingPrinterService printers;
    auto rpt = loadReportFile(shippedReport("Invoice.fr3"));

    // The column order here fixes the order of the values in each addRow call below.
    MemoryDataSource invoices({"InvoiceNo", "InvoiceDate", "CustomerName", "AddressLine1", "AddressLine2P",
                               "AddressLine3P", "AddressLine4P", "PurchaseOrderNo", "Terms", "Subtotal",
                               "Tax1DescriptionRate", "Tax1Amount", "Tax2DescriptionRate", "Tax2Amount", "CurrencyName",
                               "InvoiceAmount", "Salesman"});
    // QVariant() leaves a column null, here AddressLine4P and the second tax. units() takes whole
    // money units, so 6250000 prints as "6,250,000.00".
    invoices.addRow({"INV-0001", QDate(2024, 3, 5), "Toko Makmur", "Jl. Pasar 1", "Bandung", "Indonesia", QVariant(),
                     "PO-7", "Terms: Net 30", units(6250000), "PPN @ 11%", units(687500), QVariant(), QVariant(), "IDR",
                     units(6937500), "Budi Santoso"});
    invoices.addRow({"INV-0002", QDate(2024, 3, 6), "CV Sentosa", "Jl. Raya 2", "Garut", "Indonesia", QVariant(),
                     QVariant(), "Terms: Tunai", units(125000), "PPN", units(0), QVariant(), QVariant(), "IDR", units(125000), "Ani"});
    // The source is passed by address, so invoices must stay alive for as long as the report reads
    // it.
    rpt->setDataSource("fdbInvoice", &invoices);
    // Keyed by invoice number. lines.at throws if the current record's InvoiceNo has no entry
    // here.
    const std::map<QString, std::vector<Line>> lines = {
        {"INV-0001", {{"Beras Pandan Wangi", "2,500 Kg", "125,000", "6,250,000"}, {"Gula Pasir", "10 Kg", "0", "0"}}},
        {"INV-0002", {{"Tepung Terigu", "50 Kg", "125,000", "125,000"}}},
    };
    // Counts every variable request, so the last check can prove the callback was consulted at
    // all.
    int calls = 0;
    // Looks up invoices.value(...) on each call, so the answers follow the record being printed.
    // That is how page two gets "Tepung Terigu" and "( Ani )" instead of the first invoice's
    // values.
    rpt->onGetValue = [&](const QString& name, QVariant& value) {
        ++calls;
        if (name == "Phone") value = "022-123456, 022-654321";
        else if (name == "CompanyName") value = "PT Maju";
        else if (name == "Address") value = "Jl. Merdeka 10 Bandung - Jawa Barat";
        else if (name == "Admin") value = invoices.value("Salesman");
        else answerLines(lines.at(invoices.value("InvoiceNo").toString()), name, value);
    };

    ASSERT_TRUE(printDirect(*rpt));   // no preview: straight to the printer named by the file
    ASSERT_EQ(printers.jobs.size(), 1u);
    const auto& job = printers.jobs[0];
    EXPECT_EQ(job.request.copies, 1);
    // The request is expected to carry an empty printer name.
    EXPECT_EQ(job.request.printerName, "");
    ASSERT_EQ(job.document.pageCount(), 2);   // one page per invoice
    // Page width in millimetres, with a 0.1 mm tolerance for unit conversion.
    EXPECT_NEAR(job.document.pageSizeMm().width(), 241.3, 0.1);

    const Page& first = job.document.pages[0];
    for (const char* text : {"PT Maju", "Jl. Merdeka 10 Bandung - Jawa Barat", "Telp. 022-123456, 022-654321",
                             ": INV-0001", ": 05 Mar 2024", "Toko Makmur", "Terms: Net 30", "IDR 6,937,500.00",
                             "PPN @ 11%", "687,500.00", "( Budi Santoso )"})
        EXPECT_TRUE(first.hasText(text)) << text;
    // All seven slots are always laid out. With two lines, the five unused slots render as empty
    // strings.
    EXPECT_EQ(first.texts("No"), (QStringList{"1", "2", "", "", "", "", ""}));
    EXPECT_EQ(first.texts("Item"), (QStringList{"Beras Pandan Wangi", "Gula Pasir", "", "", "", "", ""}));
    EXPECT_EQ(first.texts("Tonnage").first(), "2,500 Kg");
    // The record's own subtotal appears exactly once, with two decimals, unlike the line slots,
    // which show the caller's text as given.
    EXPECT_EQ(first.texts("InvoiceSubtotal"), QStringList{"6,250,000.00"});

    // The second page must show only the second record's values. Any leftover text from page one
    // would mean the callback read the wrong record.
    const Page& second = job.document.pages[1];
    EXPECT_TRUE(second.hasText(": INV-0002"));
    EXPECT_TRUE(second.hasText("( Ani )"));
    EXPECT_EQ(second.texts("Item"), (QStringList{"Tepung Terigu", "", "", "", "", "", ""}));
    EXPECT_GT(calls, 0);
}

TEST(ReportFile, BillOfLadingOfOneShipment)
{
    // Indonesian separators swap the marks ("." for thousands, "," for decimals). The date is
    // expected with an Indonesian month name.
    SeparatorsGuard separators(indonesian());
    auto rpt = loadReportFile(shippedReport("BillsOfLanding.fr3"));
    // One record, and no printer: render() builds the Document directly.
    MemoryDataSource bol({"ShipmentID", "InvoiceNo", "OrderNo", "ShippedDate", "CarrierName", "PlatNumber",
                          "CustomerName", "Address", "Admin", "Driver", "ShipToName", "ShipAddress"});
    bol.addRow({7, "INV-0001", "SJ-0042", QDate(2024, 3, 5), "Truk Engkel", "D 1234 AB", "Toko Makmur",
                "Jl. Pasar 1 Bandung", "Budi Santoso", "Asep", "Gudang Makmur", "Jl. Industri 5 Cimahi"});
    rpt->setDataSource("fdbBOL", &bol);
    // Not keyed by record, since there is only one. Its fourth field lands in the Note slots
    // through answerLines.
    const std::vector<Line> lines = {{"Beras", "1.235 Kg", "25 ZK", "pecah 1"}, {"Gula", "500 Kg", "10 ZK", ""}};
    rpt->onGetValue = [&](const QString& name, QVariant& value) {
        if (name == "Phone") value = "022-123456";
        else if (name == "CompanyName") value = "PT Maju";
        else if (name == "Address") value = "Jl. Merdeka 10 Bandung - Jawa Barat";
        else answerLines(lines, name, value);
    };
    // No printer service is needed, because nothing is printed; the rendered document is checked
    // directly.
    const Document doc = rpt->render();
    ASSERT_EQ(doc.pageCount(), 1);
    const Page& p = doc.pages[0];
    EXPECT_EQ(p.texts("ShippedDate"), QStringList{": 05 Maret 2024"});
    EXPECT_EQ(p.texts("OrderNo"), QStringList{": SJ-0042"});
    // One text joins two columns, CarrierName and PlatNumber, into a sentence.
    EXPECT_EQ(p.texts("Vehicle"), QStringList{"Dengan Kendaraan Truk Engkel No. POL D 1234 AB"});
    EXPECT_EQ(p.texts("ShipAddress"), QStringList{"Jl. Industri 5 Cimahi"});
    EXPECT_EQ(p.texts("No"), (QStringList{"1", "2", "", "", "", "", ""}));
    EXPECT_EQ(p.texts("Tonnage"), (QStringList{"1.235 Kg", "500 Kg", "", "", "", "", ""}));
    EXPECT_EQ(p.texts("Note"), (QStringList{"pecah 1", "", "", "", "", "", ""}));
    EXPECT_EQ(p.texts("Driver"), QStringList{"( Asep )"});
    EXPECT_EQ(p.texts("Admin"), QStringList{"( Budi Santoso )"});
    EXPECT_TRUE(p.hasText("Telp. 022-123456"));
    EXPECT_EQ(p.texts("CompanyName"), QStringList{"PT Maju"});
}

// Paper, orientation, printer and copies come only from the file's page element. A5 is 148 by 210
// mm, so landscape makes it 210 mm wide.
TEST(ReportFile, PageSetupOfTheFileReachesThePrinter)
{
    services::RecordingPrinterService printers;
    testing_support::TempDir dir;
    const QString path = dir.path() + "/Nota.fr3";
    // A minimal report with one title band, enough for one page. [Page] and [PageCount] therefore
    // both expand to 1.
    writeFile(path, R"(<report title="Nota">
  <page paper="A5" orientation="landscape" printer="Epson LX-310" copies="2"/>
  <band type="title" height="10"><text left="0" top="0" width="50" height="5">Hal [Page] dari [PageCount]</text></band>
</report>)");
    auto rpt = loadReportFile(path);
    ASSERT_TRUE(printDirect(*rpt));
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.jobs[0].request.printerName, "Epson LX-310");
    EXPECT_EQ(printers.jobs[0].request.copies, 2);
    EXPECT_NEAR(printers.jobs[0].document.pageSizeMm().width(), 210, 0.1);
    // Built-in page variables need no caller callback.
    EXPECT_TRUE(printers.jobs[0].document.pages[0].hasText("Hal 1 dari 1"));
}

// The lines band declares two slots. growLineBands raises the slot count when the caller has more
// lines, and the child band with Total still renders once, after the slots.
TEST(ReportFile, LineBandsGrowToTheLinesTheCallerHas)
{
    testing_support::TempDir dir;
    const QString path = dir.path() + "/Nota.fr3";
    writeFile(path, R"(<report title="Nota">
  <variable name="Item1" default="-"/>
  <variable name="Item2" default="-"/>
  <variable name="Total" default="0"/>
  <band type="title" height="10">
    <band type="lines" count="2" height="5"><text name="Item" left="0" top="0" width="50" height="5">[Item{n}]</text></band>
    <band type="child" height="5"><text name="Total" left="0" top="0" width="50" height="5">[Total]</text></band>
  </band>
</report>)");
    // With 0 and 1 lines, the band keeps its declared two slots; with 4, it grows to four. The
    // file is reloaded each pass, so growth from one pass never carries into the next.
    for (int lines : {0, 1, 4}) {
        SCOPED_TRACE(lines);
        auto rpt = loadReportFile(path);
        growLineBands(*rpt, lines);
        // The callback answers the first three lines; a fourth keeps the first line's default.
        rpt->onGetValue = [](const QString& name, QVariant& value) {
            if (name == "Item1" || name == "Item2" || name == "Item3") value = "Barang " + name.right(1);
        };
        const Document doc = rpt->render();
        const QStringList expected = lines < 4 ? QStringList{"Barang 1", "Barang 2"}
                                               : QStringList{"Barang 1", "Barang 2", "Barang 3", "-"};
        EXPECT_EQ(textsOf(doc, "Item"), expected);
        // Total is never answered by the callback, so its declared default "0" shows in every
        // case.
        EXPECT_EQ(textsOf(doc, "Total"), QStringList{"0"});
    }
}

// The Reports folder is never created, so the file cannot exist. The message is a fixed header, a
// newline, then the full path.
TEST(ReportFile, MissingFileIsAClearError)
{
    testing_support::TempDir dir;
    const QString path = dir.path() + "/Reports/Invoice.fr3";
    try {
        loadReportFile(path);
        // Reached only if loadReportFile returned instead of throwing.
        FAIL() << "no error";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.message(), "File laporan tidak ditemukan:\n" + path);
    }
}

TEST(ReportFile, BrokenFileIsAClearError)
{
    testing_support::TempDir dir;
    const QString path = dir.path() + "/Rusak.fr3";
    // says is a substring, not the whole detail. Some cases pin the "Baris N:" line prefix and
    // others only the tail. The XML case stops at the parser's own wording.
    struct Case {
        QByteArray content;
        QString says;
    } cases[] = {
        {"", "Baris 1: file kosong"},
        {"<report>\n<band type=\"title\" height=\"10\">\n", "Baris 3: XML tidak sah: "},
        {"<laporan/>", "Baris 1: elemen utama harus <report>, bukan <laporan>"},
        {"<report>\n<band type=\"title\" height=\"abc\"/>\n</report>",
         "Baris 2: nilai \"abc\" pada atribut \"height\" bukan angka yang sah"},
        {"<report><band type=\"footer\" height=\"5\"/></report>", "jenis band \"footer\" tidak dikenal"},
        {"<report><band type=\"title\" height=\"5\"><text left=\"0\" top=\"0\" width=\"5\" height=\"5\">[Telepon]</text></band></report>",
         "variabel [Telepon] pada teks \"[Telepon]\" tidak dideklarasikan"},
        {"<report><band type=\"detail\" dataset=\"fdbX\" height=\"5\"/></report>", "data \"fdbX\" tidak dideklarasikan"},
        {"<report><page paper=\"A3\"/></report>", "jenis kertas \"A3\" tidak dikenal"},
        {"<report><band type=\"title\" height=\"5\" warna=\"merah\"/></report>", "atribut \"warna\" tidak dikenal pada <band>"},
        // Sizes that are no finite number, or that no paper holds.
        {"<report><band type=\"title\" height=\"nan\"/></report>", "nilai \"nan\" pada atribut \"height\" bukan angka yang sah"},
        {"<report><band type=\"title\" height=\"5\"><text left=\"0\" top=\"0\" width=\"5\" height=\"5\" size=\"NaN\">x</text></band></report>",
         "nilai \"NaN\" pada atribut \"size\" bukan angka yang sah"},
        {"<report><band type=\"title\" height=\"5\"><line x1=\"0\" y1=\"0\" x2=\"inf\" y2=\"0\"/></band></report>",
         "nilai \"inf\" pada atribut \"x2\" bukan angka yang sah"},
        {"<report><band type=\"title\" height=\"5\"><rect left=\"0\" top=\"0\" width=\"1e300\" height=\"5\"/></band></report>",
         "nilai \"1e300\" pada atribut \"width\" di luar batas 0 sampai 5000"},
        {"<report><page copies=\"1e20\"/></report>", "nilai \"1e20\" pada atribut \"copies\" di luar batas 0 sampai 99"},
        // Bands nested without end would exhaust the stack.
        {"<report>\n<band type=\"title\" height=\"5\">" + QByteArray("<band type=\"child\" height=\"1\">").repeated(20000) +
             QByteArray("</band>").repeated(20001) + "</report>",
         "Baris 2: band bersarang lebih dari 8 tingkat"},
    };
    // Every case overwrites the same path, and each load reads only the current content.
    for (const Case& c : cases) {
        writeFile(path, c.content);
        try {
            loadReportFile(path);
            // ADD_FAILURE, not FAIL, so the remaining cases still run. Only 200 bytes are printed
            // because the nesting case is several hundred kilobytes long.
            ADD_FAILURE() << "no error for " << c.content.left(200).constData();
        } catch (const ReportError& e) {
            // Every broken-file message starts with the same header and the path on its own line;
            // the case's detail follows after.
            EXPECT_TRUE(e.message().startsWith("File laporan rusak:\n" + path + "\n")) << e.what();
            EXPECT_TRUE(e.message().contains(c.says)) << e.what();
        }
    }
}
