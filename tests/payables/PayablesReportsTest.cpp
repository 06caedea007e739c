// The payables reports on a real company file: the aging of invoices by the as-of date, the
// domestic amounts and labels, the selections, and the payables history's lines and totals.

#include <gtest/gtest.h>

#include "payables/APHistoryReport.h"
#include "payables/AgedPayablesReport.h"
#include "payables/OpenPayablesReport.h"
#include "payables/PayablesReportsFixture.h"

namespace {

using namespace payables_test;
using payables::PayablesSelection;

// Each helper builds one report on the fixture's company file, sets its parameters and renders it
// into a document whose item texts the tests compare. An empty selection narrows nothing.
class PayablesReportsTest : public payables_test::PayablesReportsFixture {
protected:
    static report::Document aged(const QDate& asOf, const PayablesSelection& selection = {}, bool summary = false)
    {
        // The summary report is held through the detail report's type, so the same setters and
        // render call serve both.
        std::unique_ptr<TrptAgedPayables> report = summary ? std::make_unique<TrptAgedPayablesSummary>(db(), false)
                                                           : std::make_unique<TrptAgedPayables>(db(), false);
        report->setAsOfDate(asOf);
        report->setSelection(selection);
        return report->render();
    }
    static report::Document open(const PayablesSelection& selection = {})
    {
        TrptOpenPayables report(db(), false);
        report.setSelection(selection);
        return report.render();
    }
    // The fixture's invoices and payments default to period 8 of 2024, so history(8, 2024) picks
    // up every one not given another period, year or deletion.
    static report::Document history(int period, int year, const PayablesSelection& selection = {})
    {
        TrptAPHistory report(db(), false);
        report.setPeriod(period, year);
        report.setSelection(selection);
        return report.render();
    }
};

// The age is the number of days from the invoice date to the as-of date. The cases place 30 in
// column 1, 31 and 60 in column 2, 61 and 90 in column 3, and 91 in column 4. An invoice dated
// after the as-of date has a negative age (-2) and still falls in column 1.
TEST(AgedPayablesTest, TheAgeIsCountedInDaysAndPicksItsColumn)
{
    const QDate asOf(2023, 3, 31);
    const struct {
        QDate invoiceDate;
        int age, column;
    } cases[] = {
        {{2023, 3, 1}, 30, 1},   {{2023, 2, 28}, 31, 2},  {{2023, 1, 30}, 60, 2}, {{2023, 1, 29}, 61, 3},
        {{2022, 12, 31}, 90, 3}, {{2022, 12, 30}, 91, 4}, {{2023, 4, 2}, -2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.invoiceDate.toString().toStdString());
        EXPECT_EQ(core::AgingCalculator::age(asOf, c.invoiceDate), c.age);
        EXPECT_EQ(core::AgingCalculator::bucketOf(c.age), c.column);
    }
    // An invalid invoice date gives an age of 0 rather than failing.
    EXPECT_EQ(core::AgingCalculator::age(asOf, QDate()), 0);
}

TEST_F(PayablesReportsTest, EachInvoiceOwesInTheColumnOfItsAgeAndTheVendorTotalsAddThemUp)
{
    // Amounts 1 to 7 in the order of the invoice dates.
    const char* dates[] = {"2022-12-30", "2022-12-31", "2023-01-29", "2023-01-30",
                           "2023-02-28", "2023-03-01", "2023-04-02"};
    // The ids run from 100 to 106 and amounts owed from 1.00 to 7.00, since amounts are in
    // ten-thousandths. The sixth field, i < 6, leaves only F7 unposted.
    for (int i = 0; i < 7; ++i)  // the last one not yet posted
        invoice({100 + i, Abadi, qPrintable(QStringLiteral("F%1").arg(i + 1)), dates[i], (i + 1) * 10000, i < 6});

    const report::Document doc = aged(QDate(2023, 3, 31));
    EXPECT_EQ(doc.title, "Umur Hutang");
    // Under "Supplier" only the unposted invoice is marked.
    EXPECT_EQ(texts(doc, "Posted"), (QStringList{"", "", "", "", "", "", "Belum Posting"}));
    EXPECT_EQ(texts(doc, "lblAsOf"), QStringList{"Pada Tanggal: 31 Mar 23"});
    EXPECT_EQ(texts(doc, "InvoiceNo"), (QStringList{"F1", "F2", "F3", "F4", "F5", "F6", "F7"}));
    // Traced against 2023-03-31: F1 on 2022-12-30 is 91 days old, F2 is 90, and F7 on 2023-04-02
    // is -2.
    EXPECT_EQ(texts(doc, "Age"), (QStringList{"91", "90", "61", "60", "31", "30", "-2"}));
    EXPECT_EQ(texts(doc, "AgePeriod4Amt"), (QStringList{"1.00", "", "", "", "", "", ""}));
    EXPECT_EQ(texts(doc, "AgePeriod3Amt"), (QStringList{"", "2.00", "3.00", "", "", "", ""}));
    EXPECT_EQ(texts(doc, "AgePeriod2Amt"), (QStringList{"", "", "", "4.00", "5.00", "", ""}));
    EXPECT_EQ(texts(doc, "AgePeriod1Amt"), (QStringList{"", "", "", "", "", "6.00", "7.00"}));
    EXPECT_EQ(texts(doc, "VendorNo"), QStringList{"A-01"});
    EXPECT_EQ(texts(doc, "VendorNamePhone"), QStringList{"Abadi Jaya   021-555"});
    // 28.00 is 1 + 2 + … + 7, so the unposted F7 counts in the vendor's total. The per-column
    // totals follow the same way: column 1 is 6 + 7 = 13, column 2 is 4 + 5 = 9, column 3 is 2 + 3
    // = 5, and column 4 is 1.
    EXPECT_EQ(texts(doc, "VendorOwing"), QStringList{"28.00"});
    EXPECT_EQ(texts(doc, "VendorAge1"), QStringList{"13.00"});
    EXPECT_EQ(texts(doc, "VendorAge2"), QStringList{"9.00"});
    EXPECT_EQ(texts(doc, "VendorAge3"), QStringList{"5.00"});
    EXPECT_EQ(texts(doc, "VendorAge4"), QStringList{"1.00"});
    // Rupiah is at rate 1, which converts: the domestic line prints.
    EXPECT_EQ(texts(doc, "VendorAge1Domestic"), QStringList{"13.00"});
    EXPECT_EQ(texts(doc, "lblTotal"), QStringList{"Total (Domestic):"});
    EXPECT_EQ(texts(doc, "totROwingDomestic"), QStringList{"28.00"});
    EXPECT_EQ(texts(doc, "totRAgePeriod4AmtDomestic"), QStringList{"1.00"});

    // The summary prints the vendor's footer alone, under its number and name.
    const report::Document summary = aged(QDate(2023, 3, 31), {}, true);
    EXPECT_EQ(summary.title, "Rekap Umur Hutang");
    EXPECT_TRUE(texts(summary, "InvoiceNo").isEmpty());
    EXPECT_TRUE(texts(summary, "Age").isEmpty());
    EXPECT_EQ(texts(summary, "VendorNo"), QStringList{"A-01"});
    EXPECT_EQ(texts(summary, "VendorNamePhone"), QStringList{"Abadi Jaya   021-555"});
    EXPECT_EQ(texts(summary, "VendorAge2"), QStringList{"9.00"});
    EXPECT_EQ(texts(summary, "lblVendorDomestic"), QStringList{"Domestic:"});
    EXPECT_EQ(texts(summary, "totRAgePeriod1AmtDomestic"), QStringList{"13.00"});
}

TEST_F(PayablesReportsTest, DomesticAmountsFollowTheRateAndOnlyConvertingVendorsPrintTheirDomesticLine)
{
    // 10.005 owed by a vendor at rate 2, one at rate 1 and one at rate 0.
    invoice({1, Eka, "E1", "2023-03-20", 100050});
    invoice({2, Anugerah, "A1", "2023-03-20", 100050});
    invoice({3, Fajar, "N1", "2023-03-20", 100000});

    const report::Document doc = open();
    EXPECT_EQ(texts(doc, "VendorName"), (QStringList{"Anugerah", "Eka Dua", "Fajar Nol"}));
    EXPECT_EQ(texts(doc, "Owing"), (QStringList{"10.005", "10.005", "10.00"}));
    EXPECT_EQ(texts(doc, "VendorOwing"), (QStringList{"10.005", "10.005", "10.00"}));
    // Only two vendor domestic lines print: the rate-0 vendor (Fajar Nol) gets none.
    EXPECT_EQ(texts(doc, "lblVendorDomestic"), (QStringList{"Total (Domestik):", "Total (Domestik):"}));
    // The domestic amounts are 10.005 × 2 = 20.01 for Eka and 10.005 rounded to 10.01 for Anugerah
    // at rate 1.
    EXPECT_EQ(texts(doc, "VendorOwingDomestic"), (QStringList{"10.01", "20.01"}));
    EXPECT_EQ(texts(doc, "lblTotal"), QStringList{"Total (Domestic):"});
    // 40.02 is 10.01 + 20.01 plus Fajar's 10.00 at face value. The rate-0 vendor's amount is
    // counted in the grand total unconverted, although its own domestic line is not printed.
    EXPECT_EQ(texts(doc, "TotalOwingDomestic"), QStringList{"40.02"});

    const report::Document agedDoc = aged(QDate(2023, 3, 31));
    EXPECT_EQ(texts(agedDoc, "VendorOwingDomestic"), (QStringList{"10.01", "20.01"}));
    EXPECT_EQ(texts(agedDoc, "VendorAge1Domestic"), (QStringList{"10.01", "20.01"}));
    EXPECT_EQ(texts(agedDoc, "totRAgePeriod1AmtDomestic"), QStringList{"40.02"});

    // Only the vendor at rate 0: a one-line footer and the plain label.
    PayablesSelection nol;
    nol.partyId = Fajar;
    nol.partyName = "Fajar Nol";
    // The same expectations hold for the open report, the aged detail and the aged summary when
    // narrowed to the rate-0 vendor.
    for (const report::Document& d : {open(nol), aged(QDate(2023, 3, 31), nol), aged(QDate(2023, 3, 31), nol, true)}) {
        SCOPED_TRACE(d.title.toStdString());
        EXPECT_EQ(texts(d, "VendorOwing"), QStringList{"10.00"});
        EXPECT_TRUE(texts(d, "lblVendorDomestic").isEmpty());
        EXPECT_TRUE(texts(d, "VendorOwingDomestic").isEmpty());
        // With no converting vendor in the selection, the grand-total label drops "(Domestic)".
        EXPECT_EQ(texts(d, "lblTotal"), QStringList{"Total:"});
    }
}

TEST_F(PayablesReportsTest, TheSelectionNarrowsToCurrencyAndVendorAndNeverShowsDeletedInvoices)
{
    invoice({1, Abadi, "A1", "2023-03-01", 10000});
    invoice({2, Abadi, "A2", "2023-03-02", 20000, false});
    // A3 is deleted and A0 owes nothing, so neither ever appears. The unposted A2 and the
    // suspended vendor's B1 do appear.
    invoice({3, Abadi, "A3", "2023-03-03", 30000, true, 8, 2024, "2024-01-05 09:00:00"});
    invoice({4, Anugerah, "N1", "2023-03-04", 40000});
    invoice({5, Bumi, "B1", "2023-03-05", 50000});
    invoice({6, Abadi, "A0", "2023-03-06", 0});  // paid in full

    const struct {
        PayablesSelection selection;
        QString label;
        QStringList invoices;
    } cases[] = {
        {{}, "", {"A1", "A2", "N1", "B1"}},
        {{1, "Rupiah", 0, {}}, "     Mata Uang: Rupiah", {"A1", "A2", "N1"}},
        {{0, {}, Anugerah, "Anugerah"}, "     Supplier: Anugerah", {"N1"}},
        {{1, "Rupiah", Abadi, "Abadi Jaya"}, "     Mata Uang: Rupiah     Supplier: Abadi Jaya", {"A1", "A2"}},
        {{3, "USD", Abadi, "Abadi Jaya"}, "     Mata Uang: USD     Supplier: Abadi Jaya", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        for (const report::Document& d : {open(c.selection), aged(QDate(2023, 3, 31), c.selection)}) {
            EXPECT_EQ(texts(d, "lblSelection"), QStringList{c.label});
            EXPECT_EQ(texts(d, "InvoiceNo"), c.invoices);
        }
    }
    // Unposted invoices print with their flag.
    EXPECT_EQ(texts(open({0, {}, Abadi, "Abadi Jaya"}), "Posted"), (QStringList{"Ya", "Tidak"}));
}

TEST_F(PayablesReportsTest, TheHistoryListsEveryInvoiceAndPaymentOfThePeriodOncePerVendor)
{
    // Stored out of vendor order; two payments of Anugerah alike in number, date and amount.
    invoice({1, Eka, "E1", "2024-08-03", 100000});
    payment({1, Anugerah, "a-040001", "2024-08-10", 50000});
    invoice({2, Anugerah, "N1", "2024-08-01", 200000, false});
    payment({2, Eka, "E-050002", "2024-08-11", 70000});
    // This payment duplicates payment 1 in number, date and amount. The report must still list
    // both, so rows are not collapsed by their contents.
    payment({3, Anugerah, "a-040001", "2024-08-10", 50000});
    invoice({3, Anugerah, "N2", "2024-08-02", 300000});
    // Not in the report: another period, deleted.
    invoice({4, Anugerah, "N3", "2024-07-31", 400000, true, 7});
    invoice({5, Eka, "E2", "2024-08-05", 500000, true, 8, 2024, "2024-08-06 10:00:00"});
    payment({4, Eka, "E-050004", "2024-08-12", 80000, 8, 2024, "2024-08-13 10:00:00"});
    payment({5, Eka, "E-050005", "2024-08-12", 90000, 8, 2023});

    const report::Document doc = history(8, 2024);
    EXPECT_EQ(doc.title, "Histori Hutang");
    EXPECT_EQ(texts(doc, "lblPeriod"), QStringList{"Periode: 08/2024"});
    // Vendors come out a-04 before E-05, which is not the byte order of their numbers, where 'E'
    // sorts before 'a'. Within a vendor, its invoices precede its payments.
    EXPECT_EQ(texts(doc, "VendorNo"), (QStringList{"a-04", "E-05"}));
    EXPECT_EQ(texts(doc, "VendorName"), (QStringList{"Anugerah", "Eka Dua"}));
    // Payment lines fill the invoice-number column with ten spaces rather than leaving it empty.
    EXPECT_EQ(texts(doc, "InvoiceNo"), (QStringList{"N1", "N2", "          ", "          ", "E1", "          "}));
    EXPECT_EQ(texts(doc, "ChequeNo"), (QStringList{"", "", "a-040001", "a-040001", "", "E-050002"}));
    EXPECT_EQ(texts(doc, "InvChqDate"),
              (QStringList{"01 Agu 24", "02 Agu 24", "10 Agu 24", "10 Agu 24", "03 Agu 24", "11 Agu 24"}));
    // The history prints the invoice amount, which the fixture stores as owing + 1.00. For
    // example, N1 owing 20.00 prints 21.00. Invoice totals are 21 + 31 + 11 = 63, unposted N1
    // included, and payment totals are 5 + 5 + 7 = 17.
    EXPECT_EQ(texts(doc, "Amount"), (QStringList{"21.00", "31.00", "5.00", "5.00", "11.00", "7.00"}));
    EXPECT_EQ(texts(doc, "InvoiceTotals"), QStringList{"3 invoice   63.00"});
    EXPECT_EQ(texts(doc, "ChequeTotals"), QStringList{"3 pembayaran   17.00"});

    // A currency and a vendor narrow both kinds.
    const report::Document narrowed = history(8, 2024, {5, "Dua", Eka, "Eka Dua"});
    EXPECT_EQ(texts(narrowed, "lblSelection"), QStringList{"     Mata Uang: Dua     Supplier: Eka Dua"});
    EXPECT_EQ(texts(narrowed, "InvoiceNo"), (QStringList{"E1", "          "}));
    // Narrowing to Rupiah drops Eka Dua, whose vendor uses currency 5, leaving only Anugerah.
    EXPECT_EQ(texts(history(8, 2024, {1, "Rupiah", 0, {}}), "VendorNo"), QStringList{"a-04"});

    // A period without documents.
    const report::Document empty = history(9, 2024);
    EXPECT_EQ(texts(empty, "lblPeriod"), QStringList{"Periode: 09/2024"});
    // An empty period still prints both totals lines, with a count of 0 and no amount.
    EXPECT_EQ(texts(empty, "InvoiceTotals"), QStringList{"0 invoice"});
    EXPECT_EQ(texts(empty, "ChequeTotals"), QStringList{"0 pembayaran"});
}

}  // namespace
