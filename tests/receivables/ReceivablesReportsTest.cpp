// The receivables reports on a real company file: the aging with its buckets, domestic amounts
// and minimum tests, the history's lines and totals, and the customer statements' pages.

#include <gtest/gtest.h>

#include "core/AgingCalculator.h"
#include "receivables/ARHistoryReport.h"
#include "receivables/ARStatementsReport.h"
#include "receivables/AgedReceivablesReport.h"
#include "receivables/ReceivablesReportsFixture.h"
#include "support/TestSupport.h"

namespace {

using namespace receivables_test;
using core::AgingCalculator;
using db::Money;

Money money(const char* text) { return Money::fromDouble(QString::fromLatin1(text).toDouble()); }

// A default QDate is invalid, and the history cases show that such a bound is left out of the
// caption and the filter.
receivables::HistorySelection historyOf(int period, int year, const QDate& from = {}, const QDate& to = {})
{
    receivables::HistorySelection s;
    s.period = period;
    s.year = year;
    s.from = from;
    s.to = to;
    return s;
}

class ReceivablesReportsTest : public ReceivablesReportsFixture {
protected:
    // The summary report is held through a TrptAgedTrialBalance pointer so that both kinds share
    // the setup. A customer of 0 leaves partyId at 0, and the tests show that this prints every
    // customer. Ages are counted to 31 May 2024.
    static report::Document aged(bool summary, Money minOwing = {}, int minDays = 0, int customer = 0)
    {
        std::unique_ptr<TrptAgedTrialBalance> report = summary
                                                           ? std::make_unique<TrptAgedReceivablesSummary>(db(), false)
                                                           : std::make_unique<TrptAgedTrialBalance>(db(), false);
        report->setAsOfDate(QDate(2024, 5, 31));
        report->setMinimums(minOwing, minDays);
        core::PartySelection selection = receivables::customerSelection();
        selection.partyId = customer;
        report->setSelection(selection);
        return report->render();
    }
    // Renders the history for the given selection; an empty selection lists every customer and
    // period.
    static report::Document history(const receivables::HistorySelection& selection)
    {
        TrptARHistory report(db(), false);
        report.setSelection(selection);
        return report.render();
    }
    // Same as-of date as the aging. Only a minimum owing can be given, and the minimum age stays
    // 0.
    static report::Document statements(int customer = 0, Money minOwing = {})
    {
        TrptARStatements report(db(), false);
        report.setAsOfDate(QDate(2024, 5, 31));
        report.setMinimums(minOwing, 0);
        core::PartySelection selection = receivables::customerSelection();
        selection.partyId = customer;
        report.setSelection(selection);
        return report.render();
    }
};

// Bucket edges are 30, 60 and 90: 30 falls in 1, 31 in 2, 61 in 3 and 91 in 4, and a negative age
// such as -3 counts as bucket 1.
TEST(AgingCalculatorTest, AgesFallIntoTheirBucketsAndConvertToTheCent)
{
    const QDate asOf(2024, 5, 31);
    for (const auto& [age, bucket] :
         std::vector<std::pair<int, int>>{{-3, 1}, {30, 1}, {31, 2}, {60, 2}, {61, 3}, {90, 3}, {91, 4}}) {
        SCOPED_TRACE(age);
        EXPECT_EQ(AgingCalculator::age(asOf, asOf.addDays(-age)), age);
        EXPECT_EQ(AgingCalculator::bucketOf(age), bucket);
    }
    // 10.005 × 2.5 = 25.0125, rounded to the cent as 25.01. A rate of 0 leaves the amount
    // unconverted, and at rate 1 the half cent of -10.005 rounds away from zero to -10.01.
    EXPECT_EQ(AgingCalculator::domestic(money("10.005"), 2.5), money("25.01"));
    EXPECT_EQ(AgingCalculator::domestic(money("10.005"), 0), money("10.005"));
    EXPECT_EQ(AgingCalculator::domestic(money("-10.005"), 1), money("-10.01"));
}

// The figures source is read lazily and only once. Party 1 owes 999.99, so it misses a 1000
// minimum. Party 2 dates 2024-04-02 (59 days), so it fails minDays 60, while party 3 on 2024-04-01
// is exactly 60. Party 99 has no figures and fails once any minimum is set.
TEST(AgingCalculatorTest, MinimumsAreJudgedOnThePartysOpenInvoices)
{
    AgingCalculator aging;
    aging.asOfDate = QDate(2024, 5, 31);
    int reads = 0;
    aging.setFiguresSource([&] {
        ++reads;
        return AgingCalculator::Figures{{1, {money("999.99"), QDate(2024, 1, 1)}},
                                        {2, {money("1000"), QDate(2024, 4, 2)}},   // 59 days old
                                        {3, {money("1000"), QDate(2024, 4, 1)}}};  // 60 days old
    });
    EXPECT_TRUE(aging.prints(99));  // no minimums: nothing is read
    EXPECT_EQ(reads, 0);
    aging.minOwing = money("1000");
    EXPECT_FALSE(aging.prints(1));
    EXPECT_TRUE(aging.prints(2));
    aging.minDays = 60;
    EXPECT_FALSE(aging.prints(2));
    EXPECT_TRUE(aging.prints(3));
    EXPECT_FALSE(aging.prints(99));
    EXPECT_EQ(reads, 1);  // read once, kept
}

// A2 runs from 1 March to 31 May, which is 30 + 30 + 31 = 91 days, and is a credit of 20. Agung
// therefore owes 100 - 20 = 80.00. B1 is 10.005 USD, which at 2.5 gives the domestic 25.01, so the
// grand domestic total is 80.00 + 25.01 = 105.01. The deleted B2 prints nowhere.
TEST_F(ReceivablesReportsTest, TheAgingBucketsEachInvoiceAndAddsTheDomesticLineForConvertingCurrencies)
{
    invoice({1, Agung, "A1", "2024-05-01", 1000000});         // 30 days
    invoice({2, Agung, "A2", "2024-03-01", -200000, false});  // 91 days, a credit, not posted
    invoice({3, Bintang, "B1", "2024-04-30", 100050});        // 31 days, 10.005 at 2.5
    invoice(
        {4, Bintang, "B2", "2024-06-03", 100000, true, nullptr, 30, 5, 2024, 0, 0, "2024-06-04 10:00:00"});  // deleted

    // The detail report, so invoice lines appear under each customer.
    const report::Document doc = aged(false);
    EXPECT_EQ(texts(doc, "InvoiceNo"), QStringList({"A2", "A1", "B1"}));  // by date within a customer
    EXPECT_EQ(texts(doc, "Posted"), QStringList({"Not Posted", "", ""}));
    EXPECT_EQ(texts(doc, "Age"), QStringList({"91", "30", "31"}));
    EXPECT_EQ(texts(doc, "CustomerOwing"), QStringList({"80.00", "10.005"}));
    EXPECT_EQ(texts(doc, "CustomerAge1"), QStringList({"100.00", "0.00"}));
    EXPECT_EQ(texts(doc, "CustomerAge4"), QStringList({"(20.00)", "0.00"}));
    // Rupiah (rate 0) has a one-line footer; USD's second line is in the company's currency.
    EXPECT_EQ(texts(doc, "lblCustomerDomestic"), QStringList({"Total Konsumen: (Domestic):"}));
    EXPECT_EQ(texts(doc, "CustomerOwingDomestic"), QStringList({"25.01"}));
    EXPECT_EQ(texts(doc, "lblTotal"), QStringList({"Total (Domestic):"}));
    EXPECT_EQ(texts(doc, "totROwingDomestic"), QStringList({"105.01"}));

    // Agung alone: no converting currency, the plain caption.
    const report::Document agung = aged(false, {}, 0, Agung);
    // With only a Rupiah customer selected, the total caption has no "(Domestic)" and equals the
    // Rupiah owing.
    EXPECT_EQ(texts(agung, "lblTotal"), QStringList({"Total:"}));
    EXPECT_EQ(texts(agung, "totROwingDomestic"), QStringList({"80.00"}));
}

// Owing in the hundreds of billions of rupiah: the figures, their sums, the heads and the
// "Not Posted" mark print whole at the report's own size, none shrunk or cut, in the aging
// and in its summary.
TEST_F(ReceivablesReportsTest, AgedFiguresInTheHundredsOfBillionsPrintWholeAtTheReportsSize)
{
    // In ten-thousandths, 876,543,210,987.65 + 555,555,555,555.55 - 987,654,321,098.00 =
    // 444,444,445,445.20, which is Agung's expected owing.
    invoice({1, Agung, "10001", "2024-05-01", 8765432109876500});           // 30 days
    invoice({2, Agung, "10002", "2024-04-15", 5555555555555500});           // 46 days
    invoice({3, Agung, "10003", "2024-03-01", -9876543210980000, false});  // 91 days, a credit
    invoice({4, Bintang, "20001", "2024-04-30", 100050});                   // the domestic line
    for (const bool summary : {false, true}) {
        SCOPED_TRACE(summary ? "summary" : "detail");
        const report::Document doc = aged(summary);
        EXPECT_TRUE(doc.landscape);
        EXPECT_EQ(texts(doc, "CustomerOwing").value(0), "444,444,445,445.20");
        EXPECT_EQ(texts(doc, "CustomerAge4").value(0), "(987,654,321,098.00)");
        EXPECT_EQ(texts(doc, "totRAgePeriod4AmtDomestic"), QStringList{"(987,654,321,098.00)"});
        EXPECT_EQ(texts(doc, "lblTotal"), QStringList{"Total (Domestic):"});
        if (!summary) EXPECT_EQ(texts(doc, "InvoiceAmount").value(0), "(987,654,321,098.00)");  // the oldest first
        // Expects that no text in the listed bands fails the test support's whole-print check, for
        // both the detail and the summary report.
        EXPECT_EQ(testing_support::textsNotWhole(doc, 8,
                                                 {report::BandKind::ColumnHeader, report::BandKind::GroupHeader,
                                                  report::BandKind::Detail, report::BandKind::GroupFooter,
                                                  report::BandKind::Summary}),
                  QStringList());
    }
}

TEST_F(ReceivablesReportsTest, ACustomerMissingAMinimumPrintsNothingAndCountsNowhere)
{
    // Agung 999.99 at 60 days, Bintang 1000 USD at 59 days, Cahaya 600 + 400 = 1000 with its
    // oldest invoice at 60 days.
    invoice({1, Agung, "A1", "2024-04-01", 9999900});     // 999.99, 60 days
    invoice({2, Bintang, "B1", "2024-04-02", 10000000});  // 1000.00, 59 days
    invoice({3, Cahaya, "C1", "2024-04-01", 6000000});    // 60 days
    invoice({4, Cahaya, "C2", "2024-05-30", 4000000});    // young, still printed with its customer

    const struct {
        const char* minOwing;
        int minDays;
        QStringList customers;
        QStringList owing;
        const char* total;
    } cases[] = {
        {"0", 0, {"A-01", "B-02", "C-03"}, {"999.99", "1,000.00", "1,000.00"}, "4,499.99"},
        {"1000", 0, {"B-02", "C-03"}, {"1,000.00", "1,000.00"}, "3,500.00"},
        {"0", 60, {"A-01", "C-03"}, {"999.99", "1,000.00"}, "1,999.99"},
        {"1000", 60, {"C-03"}, {"1,000.00"}, "1,000.00"},
    };
    // The totals are domestic: 999.99 + 1000 × 2.5 + 1000 × 1 = 4,499.99. A 1000 minimum drops
    // Agung (3,500.00), 60 days drops Bintang (1,999.99), and both leave only Cahaya. The summary
    // must match the detail and print no invoice numbers.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.minOwing) + " / " + std::to_string(c.minDays));
        const report::Document doc = aged(false, money(c.minOwing), c.minDays);
        EXPECT_EQ(texts(doc, "CustomerNo"), c.customers);
        EXPECT_EQ(texts(doc, "CustomerOwing"), c.owing);
        EXPECT_EQ(texts(doc, "totROwingDomestic"), QStringList({c.total}));
        const report::Document summary = aged(true, money(c.minOwing), c.minDays);
        EXPECT_EQ(texts(summary, "CustomerNo"), c.customers);
        EXPECT_EQ(texts(summary, "CustomerOwing"), c.owing);
        EXPECT_EQ(texts(summary, "totROwingDomestic"), QStringList({c.total}));
        EXPECT_TRUE(texts(summary, "InvoiceNo").isEmpty());
    }
}

TEST_F(ReceivablesReportsTest, TheHistoryListsEveryInvoiceAndPaymentOnceGroupPerCustomer)
{
    // Stored out of customer order; two payments of Agung alike in number, date and amount.
    invoice({1, Agung, "A1", "2024-05-02", 1000000});
    // Invoices 100 + 50 + 30 = 180.00, and payments 20 + 10 + 10 = 40.00. Both alike Agung
    // payments count, as 3 payments.
    invoice({2, Bintang, "B1", "2024-05-03", 500000});
    invoice({3, Agung, "A2", "2024-04-20", 300000, true, nullptr, 30, 4});
    payment({1, Bintang, "P-B", "2024-05-10", 200000});
    payment({2, Agung, "P-A", "2024-05-12", 100000});
    payment({3, Agung, "P-A", "2024-05-12", 100000});

    // With no selection, every row is listed and the period caption is empty.
    const report::Document all = history({});
    EXPECT_EQ(texts(all, "CustomerNo"), QStringList({"A-01", "B-02"}));
    EXPECT_EQ(texts(all, "InvoiceNo").size(), 6);
    EXPECT_EQ(texts(all, "InvoiceTotals"), QStringList({"3 invoice   180.00"}));
    EXPECT_EQ(texts(all, "ChequeTotals"), QStringList({"3 pembayaran   40.00"}));
    EXPECT_EQ(texts(all, "lblPeriod"), QStringList({""}));

    const struct {
        receivables::HistorySelection selection;
        const char* caption;
        const char* invoices;
        const char* payments;
    } cases[] = {
        {historyOf(5, 2024), "Periode: 05/2024", "2 invoice   150.00", "3 pembayaran   40.00"},
        {historyOf(4, 0), "Periode: 04", "1 invoice   30.00", "0 pembayaran"},
        {historyOf(0, 2024), "Period: Semua 2024", "3 invoice   180.00", "3 pembayaran   40.00"},
        {historyOf(0, 0, QDate(2024, 5, 3)), "Dari: 03 Mei 24", "1 invoice   50.00", "3 pembayaran   40.00"},
        {historyOf(0, 0, {}, QDate(2024, 5, 2)), "Sampai: 02 Mei 24", "2 invoice   130.00", "0 pembayaran"},
        {historyOf(0, 0, QDate(2024, 5, 3), QDate(2024, 5, 10)), "03 Mei 24 - 10 Mei 24", "1 invoice   50.00",
         "1 pembayaran   20.00"},
        {historyOf(0, 2023), "Period: Semua 2023", "0 invoice", "0 pembayaran"},
    };
    // Period 5 of 2024 drops A2 (period 4), leaving 150.00. From 3 May keeps only B1 but all three
    // payments. Up to 2 May keeps A1 and A2 (130.00) and no payment. 3–10 May keeps B1 and P-B
    // (20.00). 2023 matches nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const report::Document doc = history(c.selection);
        EXPECT_EQ(texts(doc, "lblPeriod"), QStringList({QString::fromUtf8(c.caption)}));
        EXPECT_EQ(texts(doc, "InvoiceTotals"), QStringList({c.invoices}));
        EXPECT_EQ(texts(doc, "ChequeTotals"), QStringList({c.payments}));
    }

    // Choosing a customer limits the rows to it and puts its name in the selection caption.
    receivables::HistorySelection bintang;
    bintang.customerId = Bintang;
    bintang.customerName = "Bintang";
    const report::Document one = history(bintang);
    EXPECT_EQ(texts(one, "CustomerNo"), QStringList({"B-02"}));
    EXPECT_EQ(texts(one, "lblSelection"), QStringList({"     Konsumen: Bintang"}));
}

TEST_F(ReceivablesReportsTest, EachStatementStartsItsOwnPageAndNumbersOnlyItsLaterPages)
{
    // Shipment 7 links carrier 1 and staff member 1 as Salesman2ID, which feed the second
    // invoice's description.
    db().exec(
        "INSERT INTO Carrier (CarrierID, CarrierName, Description) VALUES (1, 'Truk', 'D 1234 AB');"
        "INSERT INTO Shipment (ShipmentID, CustomerID, CarrierID, Salesman2ID) VALUES (7, 20001, 1, 1);");
    // Enough lines for Agung to run over a page.
    for (int i = 1; i <= 60; ++i)
        invoice({i, Agung, qPrintable(QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0'))), "2024-05-01", 10000, true,
                 i == 1 ? "Jasa angkut" : nullptr, 30, 5, 2024, i == 2 ? 7 : 0});
    // Sixty invoices of 1.00 less this 5.00 credit make Agung's 55.00.
    invoice({100, Agung, "A-CN", "2024-05-02", -50000});  // a credit without description
    invoice({101, Bintang, "B1", "2024-05-03", 200000});
    invoice({102, Cahaya, "C1", "2024-05-03", 200000});  // no statements for Cahaya
    invoice({103, Dewi, "D1", "2024-05-03", 100000});
    invoice({104, Dewi, "D2", "2024-05-04", -100000});  // Dewi owes 0 in all

    // Cahaya prints no statement because its PrintStatement is 0. Agung's statement runs onto a
    // second page, so the customer number appears twice.
    const report::Document doc = statements();
    ASSERT_GE(doc.pageCount(), 4);
    EXPECT_EQ(texts(doc, "CustomerNo"), QStringList({"A-01", "A-01", "B-02", "D-04"}));
    // Only a statement's later pages show a page number; each new statement's first page has none.
    EXPECT_EQ(doc.pages[0].texts("lblPageNumber"), QStringList());
    EXPECT_EQ(doc.pages[1].texts("lblPageNumber"), QStringList({"Page 2"}));
    EXPECT_EQ(doc.pages[2].texts("CustomerNo"), QStringList({"B-02"}));
    EXPECT_EQ(doc.pages[2].texts("lblPageNumber"), QStringList());
    EXPECT_EQ(doc.pages[0].texts("CompanyName"), QStringList({"PT Maju"}));
    EXPECT_EQ(doc.pages[0].texts("CompanyPhone"), QStringList({"Telp: 031-77"}));
    EXPECT_EQ(doc.pages[0].texts("AddressLine2P"), QStringList({"Bandung, Jabar     40111"}));
    EXPECT_EQ(doc.pages[0].texts("AddressLine3P"), QStringList({"Indonesia"}));
    EXPECT_EQ(doc.pages[2].texts("AddressLine2P"), QStringList({"Blok B"}));

    // Invoice 1 keeps its own text. Invoice 2 takes the driver and carrier plate from its
    // shipment. Invoice 3 has neither and shows "Invoice ".
    const QStringList descriptions = texts(doc, "Description");
    EXPECT_EQ(descriptions.value(0), "Jasa angkut");
    EXPECT_EQ(descriptions.value(1), "Sopir Andi Wijaya (Truk No. POL: D 1234 AB)");
    EXPECT_EQ(descriptions.value(2), "Invoice ");
    EXPECT_TRUE(descriptions.contains("Catatan"));
    // Due date is 1 May plus 30 net days, which is 31 May.
    EXPECT_EQ(texts(doc, "DueDate").value(0), "31 Mei 24");
    EXPECT_EQ(texts(doc, "CustomerOwing"), QStringList({"55.00", "20.00", "0.00"}));
    EXPECT_EQ(texts(doc, "CustomerMessage").value(0), "Terima kasih");
    EXPECT_EQ(texts(doc, "CurrencyName"), QStringList({"Rupiah", "USD", "Rupiah"}));

    // A chosen customer gets its statement whatever its mark; a minimum leaves out Dewi's 0.
    EXPECT_EQ(texts(statements(Cahaya), "CustomerNo"), QStringList({"C-03"}));
    // A 0.01 minimum leaves out Dewi, whose 1000000 and -1000000 cancel to 0.00.
    EXPECT_FALSE(texts(statements(0, money("0.01")), "CustomerNo").contains("D-04"));

    // A carrier without a plate number, as the pick-up one every company starts with, adds nothing.
    db().exec("UPDATE Carrier SET CarrierName = 'Pick-up', Description = NULL WHERE CarrierID = 1");
    // Without a carrier description, the driver's name stands alone.
    EXPECT_EQ(texts(statements(), "Description").value(1), "Sopir Andi Wijaya");
}

TEST_F(ReceivablesReportsTest, AnEmptySelectionPrintsNoStatementButTheOtherReportsStillPrint)
{
    // With no invoices, statements render no page, while the aging and the history still print
    // zero totals.
    EXPECT_EQ(statements().pageCount(), 0);
    EXPECT_EQ(texts(aged(false), "lblTotal"), QStringList({"Total:"}));
    EXPECT_EQ(texts(history({}), "InvoiceTotals"), QStringList({"0 invoice"}));
    EXPECT_EQ(texts(history({}), "ChequeTotals"), QStringList({"0 pembayaran"}));
}

}  // namespace
