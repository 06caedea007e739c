// The sales analysis on a real company file: which invoice lines each analysis counts and
// where, the groups and their total lines, the selection texts, the register with its tax
// totals, and the wizard's pages, period entry and preview.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include "core/LookUpsData.h"
#include "core/ModuleOpener.h"
#include "core/Session.h"
#include "platform/report/DataSource.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "receivables/ReceivablesFixture.h"
#include "sales/SalesAnalysisReports.h"
#include "sales/SalesReportsForm.h"
#include "support/TestDoubles.h"
#include "support/TestSupport.h"

namespace {

using sales::SalesAnalysisQuery;
using sales::SalesChoice;
using sales::SalesChoices;
using sales::SalesReport;

// Customer ids as seeded: 10000 comes from the base fixture, and 10003 shares its name.
constexpr int Makmur = 10000, Baru = 10001, Abadi = 10002, Makmur2 = 10003;

// Collects every printed text of one layout item across all pages of the document, in print order.
QStringList texts(const report::Document& doc, const char* item)
{
    return testing_support::printedTexts(doc, QString::fromLatin1(item));
}

class SalesAnalysisTest : public receivables_test::ReceivablesFixture {
protected:
    void SetUp() override
    {
        // The receivables fixture supplies the base rows: types, taxes, salesmen, items 10000 and
        // 10001, and customer 10000.
        ReceivablesFixture::SetUp();
        // Tepung is priced per 50 kg sack. Jasa has no type; it and Abadi were deleted after
        // the sale. Two customers share a name. Abadi has no type and no salesman.
        db().exec(
            "UPDATE Item SET UnitWgtGross = 50 WHERE ItemID = 10000;"
            "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, Sold, DeletedAt)"
            " VALUES (10004, '1005', 'Jasa', NULL, 0, 1, '2024-05-01 08:00:00');"
            "UPDATE Customer SET Phone = '021-1' WHERE CustomerID = 10000;"
            "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, CustomerTypeID, SalesmanID, DeletedAt) VALUES"
            " (10001, '1002', 'Toko Baru', 2, 2, NULL), (10002, '1003', 'Abadi', NULL, NULL, '2024-05-01 08:00:00'),"
            " (10003, '1004', 'Toko Makmur', 1, 1, NULL);"
            // 1: period 3. 2: period 1, rate 0. 3: period 3 in another currency. 4: a later
            // period; 5: another year; 6: not posted; 7: deleted. 8 and 9: credits.
            "INSERT INTO ARInv (ARInvoiceID, InvoiceNo, CustomerID, InvoiceDate, InvoiceAmount, GLPeriod, GLYear,"
            " Posted, ExchangeRate, DeletedAt, Tax1ID, Tax1Code, Tax1Rate, Tax2ID, Tax2Code, Tax2Rate,"
            " TaxableAmtCode1, TaxableAmount1, TaxableAmtCode2, TaxableAmount2) VALUES"
            " (1, '1001', 10000, '2024-03-05', 67100 * 10000, 3, 2024, 1, 1, NULL, 1, 'P', 11, 1, 'P', 11,"
            "  'P', 55000 * 10000, NULL, NULL),"
            " (2, '1002', 10001, '2024-01-10', 4000 * 10000, 1, 2024, 1, 0, NULL, NULL, NULL, NULL, NULL, NULL,"
            "  NULL, NULL, NULL, NULL, NULL),"
            " (3, '1003', 10002, '2024-03-06', 5000 * 10000, 3, 2024, 1, 2, NULL, 2, 'N', 0, NULL, NULL, NULL,"
            "  'P', 1000 * 10000, 'N', 5000 * 10000),"
            " (4, '1004', 10000, '2024-04-01', 100, 4, 2024, 1, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
            "  NULL, NULL, NULL, NULL),"
            " (5, '1005', 10000, '2023-03-01', 100, 3, 2023, 1, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
            "  NULL, NULL, NULL, NULL),"
            " (6, '1006', 10000, '2024-03-01', 100, 3, 2024, 0, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
            "  NULL, NULL, NULL, NULL),"
            " (7, '1007', 10000, '2024-03-01', 100, 3, 2024, 1, 1, '2024-03-02 09:00:00', NULL, NULL, NULL, NULL,"
            "  NULL, NULL, NULL, NULL, NULL, NULL),"
            " (8, '1008', 10003, '2024-03-07', 17000 * 10000, 3, 2024, 1, 1, NULL, NULL, NULL, NULL, NULL, NULL,"
            "  NULL, NULL, NULL, NULL, NULL),"
            " (9, '0999', 10001, '2024-03-08', -10000 * 10000, 3, 2024, 1, 1, NULL, NULL, NULL, NULL, NULL, NULL,"
            "  NULL, NULL, NULL, NULL, NULL);"
            "INSERT INTO ARInvDet (ARInvoiceID, Seq, ItemID, Quantity, UnitPrice) VALUES"
            " (1, 1, 10000, 100, 20000 * 10000), (1, 2, 10001, 10, 1500 * 10000),"
            " (2, 1, 10001, 4, 1000 * 10000),"
            " (3, 1, 10004, 1, 5000 * 10000),"
            " (4, 1, 10000, 7, 10000), (5, 1, 10000, 7, 10000), (6, 1, 10000, 7, 10000), (7, 1, 10000, 7, 10000),"
            " (8, 1, 10000, 50, 20000 * 10000), (8, 2, 10001, -2, 1500 * 10000),"
            " (9, 1, 10001, -10, 1000 * 10000);");
    }

    // Renders one analysis for a 2024 period, default 3, with the given choices; the last argument
    // to the report is false in every call here.
    report::Document analysis(SalesReport report, const SalesChoices& choices = {}, int period = 3)
    {
        return TrptSalesAnalysis(db(), SalesAnalysisQuery(report, period, 2024, choices), false).render();
    }
};

TEST_F(SalesAnalysisTest, ConditionsAreBoundAndTheSelectionTextsFillTheirLines)
{
    // The four choices in order: salesman, customer, item type and item. An empty brace means that
    // choice was not made.
    const SalesChoice salesman{1, "Andi Wijaya"}, customer{Makmur, "Toko Makmur"}, type{1, "Barang Dagang"},
        item{10000, "Tepung"};
    // Each case gives the two selection texts expected: upper is the first line and lower is the
    // second, and either may be empty.
    const struct {
        SalesReport report;
        SalesChoices choices;
        QString upper, lower;
    } cases[] = {
        {SalesReport::ByType, {}, "", ""},
        {SalesReport::ByType, {salesman, {}, type, item}, "", "Salesman: Andi Wijaya"},
        {SalesReport::ByType, {salesman, customer, {}, {}}, "Salesman: Andi Wijaya", "Customer: Toko Makmur"},
        {SalesReport::ByTypeItem,
         {salesman, customer, type, item},
         "Salesman: Andi Wijaya     Customer: Toko Makmur",
         "Type: Barang Dagang"},
        {SalesReport::ByTypeItemCust,
         {salesman, customer, type, item},
         "Salesman: Andi Wijaya",
         "Type: Barang Dagang     Item: Tepung"},
        {SalesReport::BySalesman, {salesman, customer, type, item}, "Type: Barang Dagang", "Item: Tepung"},
        {SalesReport::BySalesman, {{}, {}, {}, item}, "", "Item: Tepung"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.upper.toStdString() + " / " + c.lower.toStdString());
        const SalesAnalysisQuery query(c.report, 3, 2024, c.choices);
        // The two selection texts swap places: one line stands low, level with the period.
        EXPECT_EQ(query.selection().isEmpty() ? query.selection2() : query.selection(),
                  c.upper.isEmpty() ? c.lower : c.upper);
        // The second text is used only when there are two lines; then the first text must equal
        // the upper one.
        EXPECT_EQ(query.selection2().isEmpty() ? QString() : query.selection(), c.lower.isEmpty() ? "" : c.upper);
        // The period, year and chosen names never appear in the SQL; they travel as bound
        // parameters.
        EXPECT_FALSE(query.sql().contains("2024"));
        EXPECT_FALSE(query.sql().contains("Andi"));
    }
    // The item is chosen but has no parameter here, since the type-and-item analysis binds the
    // salesman, customer and type only.
    const SalesAnalysisQuery query(SalesReport::ByTypeItem, 3, 2024, {salesman, customer, type, item});
    EXPECT_EQ(
        query.parameters(),
        (QVariantMap{{"GLYear", 2024}, {"GLPeriod", 3}, {"SalesmanID", 1}, {"CustomerID", Makmur}, {"ItemTypeID", 1}}));

    // The period is zero-padded to two digits in both captions.
    EXPECT_EQ(sales::periodCaption(9, 2024), "Period: 09/2024");
    EXPECT_EQ(sales::periodColumnCaption(10, 2000), "------- Period 10/2000 ------");
}

TEST_F(SalesAnalysisTest, EarlierPeriodsCountInTheYearOnlyAndLaterOnesUnpostedOrDeletedNowhere)
{
    // Tepung: 100 kg at 20,000 a sack of 50 kg is 40,000. Jasa at rate 2 doubles; the rate 0
    // invoice of period 1 counts unconverted in the year columns only.
    const report::Document doc = analysis(SalesReport::ByType);
    // Period 3 for Barang Dagang is 40000 + 15000 (invoice 1) + 20000 - 3000 (8) - 10000 (credit
    // 9) = 62000; the year adds invoice 2's 4000 for 66000. Jasa is 5000 times rate 2.
    EXPECT_EQ(doc.title, "Penjualan Per-Tipe");
    EXPECT_EQ(texts(doc, "TypeName"), (QStringList{"", "Barang Dagang"}));
    EXPECT_EQ(texts(doc, "ItemTypeIDDomesticP"), (QStringList{"10,000.00", "62,000.00"}));
    EXPECT_EQ(texts(doc, "ItemTypeIDDomestic"), (QStringList{"10,000.00", "66,000.00"}));
    // Period quantity is 100 + 10 + 50 - 2 - 10 = 148; the year adds 4 for 152.
    EXPECT_EQ(texts(doc, "ItemTypeIDQuantityP"), (QStringList{"1", "148"}));
    EXPECT_EQ(texts(doc, "ItemTypeIDQuantity"), (QStringList{"1", "152"}));
    EXPECT_EQ(texts(doc, "lblTotal"), QStringList{"Totals:"});
    EXPECT_EQ(texts(doc, "totDomesticP"), QStringList{"72,000.00"});
    EXPECT_EQ(texts(doc, "totDomestic"), QStringList{"76,000.00"});
    EXPECT_EQ(texts(doc, "lblPeriodColumn"), QStringList{"------- Period 03/2024 ------"});
    EXPECT_TRUE(texts(doc, "lblPeriod").isEmpty());  // with rows only the column heading has it

    // The salesman is the customer's; customers of no salesman form one group without a name.
    const report::Document bySalesman = analysis(SalesReport::BySalesman);
    EXPECT_EQ(texts(bySalesman, "FullName"), (QStringList{"", "Andi Wijaya", "Sutrisno"}));
    // Andi Wijaya holds customers 10000 and 10003: 55000 + 17000. Sutrisno's Toko Baru shows
    // credit -10000 in the period and -10000 + 4000 for the year.
    EXPECT_EQ(texts(bySalesman, "SalesmanIDDomesticP"), (QStringList{"10,000.00", "72,000.00", "(10,000.00)"}));
    EXPECT_EQ(texts(bySalesman, "SalesmanIDDomestic"), (QStringList{"10,000.00", "72,000.00", "(6,000.00)"}));
    // Choosing salesman 1 drops Abadi and Toko Baru, leaving only Barang Dagang at 72000.
    const report::Document chosen = analysis(SalesReport::ByType, {{1, "Andi Wijaya"}, {}, {}, {}});
    EXPECT_EQ(texts(chosen, "TypeName"), QStringList{"Barang Dagang"});
    EXPECT_EQ(texts(chosen, "totDomestic"), QStringList{"72,000.00"});

    // Two customers of one name are two groups; the customer types likewise by their key.
    const report::Document byCustomer = analysis(SalesReport::ByCustomer);
    // The two Toko Makmur groups are 10000 (invoice 1, 55000) and 10003 (invoice 8, 17000), kept
    // apart by customer id.
    EXPECT_EQ(texts(byCustomer, "CustomerName"), (QStringList{"Abadi", "Toko Baru", "Toko Makmur", "Toko Makmur"}));
    EXPECT_EQ(texts(byCustomer, "CustomerIDDomesticP"),
              (QStringList{"10,000.00", "(10,000.00)", "55,000.00", "17,000.00"}));
    const report::Document byCusType = analysis(SalesReport::ByCusType);
    EXPECT_EQ(texts(byCusType, "TypeName"), (QStringList{"", "Eceran", "Grosir"}));
    EXPECT_EQ(texts(byCusType, "CustomerTypeIDDomestic"), (QStringList{"10,000.00", "(6,000.00)", "72,000.00"}));
}

TEST_F(SalesAnalysisTest, ATotalLineStandsOnlyAfterTwoInnerLinesAndTheTypeNameOnTheFirst)
{
    // Jasa has no type and comes first; within Barang Dagang, Tepung precedes Gula.
    const report::Document byItem = analysis(SalesReport::ByTypeItemCust);
    EXPECT_EQ(texts(byItem, "ItemDescription"), (QStringList{"Jasa", "Tepung", "Gula"}));
    EXPECT_EQ(texts(byItem, "CustomerName"),
              (QStringList{"Abadi", "Toko Makmur", "Toko Makmur", "Toko Baru", "Toko Makmur", "Toko Makmur"}));
    // Jasa's one customer line already shows its totals.
    EXPECT_EQ(texts(byItem, "lblItemIDTotal"), (QStringList{"Total Item:", "Total Item:"}));
    // Only Tepung and Gula get total lines. Tepung is 40000 + 20000; Gula in the period is 15000 -
    // 3000 - 10000 = 2000, and 6000 for the year with invoice 2.
    EXPECT_EQ(texts(byItem, "ItemIDDomesticP"), (QStringList{"60,000.00", "2,000.00"}));
    EXPECT_EQ(texts(byItem, "ItemIDDomestic"), (QStringList{"60,000.00", "6,000.00"}));
    // The hidden sums went on counting into the type's total.
    EXPECT_EQ(texts(byItem, "ItemTypeIDDomesticP"), (QStringList{"10,000.00", "62,000.00"}));

    const report::Document byCustomer = analysis(SalesReport::ByCustTypeItem);
    // Name and phone are joined with three spaces even when the phone is empty.
    EXPECT_EQ(texts(byCustomer, "CustomerNamePhone"),
              (QStringList{"Abadi   ", "Toko Baru   ", "Toko Makmur   021-1", "Toko Makmur   "}));
    EXPECT_EQ(texts(byCustomer, "ItemDescription"), (QStringList{"Jasa", "Gula", "Tepung", "Gula", "Tepung", "Gula"}));
    // The type name prints only on each customer's first line of that type.
    EXPECT_EQ(texts(byCustomer, "TypeName"), (QStringList{"", "Barang Dagang", "Barang Dagang", "Barang Dagang"}));
    // Only the two Toko Makmur customers have two item lines within a type, so only they get a
    // type total.
    EXPECT_EQ(texts(byCustomer, "lblItemTypeIDTotal"), (QStringList{"Total Tipe:", "Total Tipe:"}));
    EXPECT_EQ(texts(byCustomer, "ItemTypeIDDomesticP"), (QStringList{"55,000.00", "17,000.00"}));
    EXPECT_EQ(texts(byCustomer, "CustomerIDDomestic"),
              (QStringList{"10,000.00", "(6,000.00)", "55,000.00", "17,000.00"}));

    // A period without lines: the title with the period, the headings and zero totals.
    const report::Document none = TrptSalesByTypeItemCust(db(), 3, 2025, {}, false).render();
    EXPECT_EQ(texts(none, "lblPeriod"), QStringList{"Period: 03/2025"});
    EXPECT_EQ(texts(none, "totDomesticP"), QStringList{"0.00"});
    EXPECT_EQ(texts(none, "totDomestic"), QStringList{"0.00"});
    EXPECT_EQ(texts(none, "lblTotal"), QStringList{"Total:"});
    EXPECT_EQ(none.pages.size(), 1u);
}

// The analyses ordered by customer first read their lines customer by customer: the same lines
// and the same groups in the same order as the one statement sorted whole, the lines of an
// invoice whose customer is gone or missing first, as that statement sorts them.
TEST_F(SalesAnalysisTest, CustomerByCustomerTheLinesMakeTheGroupsOfTheWholeStatement)
{
    // Invoice 10 names a customer that does not exist, and invoice 11 has none; invoice 11 is in
    // period 2, so it counts in the year only.
    db().exec(
        "INSERT INTO ARInv (ARInvoiceID, InvoiceNo, CustomerID, InvoiceDate, InvoiceAmount, GLPeriod, GLYear, Posted,"
        " ExchangeRate) VALUES (10, '1010', 99999, '2024-03-09', 0, 3, 2024, 1, 1),"
        " (11, '1011', NULL, '2024-03-09', 0, 2, 2024, 1, 1);"
        "INSERT INTO ARInvDet (ARInvoiceID, Seq, ItemID, Quantity, UnitPrice) VALUES"
        " (10, 1, 10001, 3, 1000 * 10000), (11, 1, 10000, 1, 1000 * 10000), (11, 2, 10001, 2, 1000 * 10000)");
    // Each line as "customer|item|quantity"; the groups (the values of the layout's group keys)
    // in the order their lines come.
    auto read = [](SalesReport report, report::DataSource& rows, QStringList& lines, QStringList& groups) {
        for (rows.first(); !rows.eof(); rows.next()) {
            lines << rows.value("CustomerID").toString() + '|' + rows.value("ItemID").toString() + '|' +
                         rows.value("Quantity").toString();
            QString group;
            for (const sales::AnalysisGroup& g : sales::analysisLayout(report).groups)
                group += rows.value(g.key).toString() + (rows.value(g.key).isNull() ? "-" : "") + '|';
            if (groups.isEmpty() || groups.back() != group) groups << group;
        }
    };
    const SalesChoices all;
    const SalesChoices bySalesman{{1, "Andi Wijaya"}, {}, {}, {}};
    for (SalesReport report : {SalesReport::ByCustomer, SalesReport::ByCustTypeItem, SalesReport::BySalesman,
                               SalesReport::ByCusType, SalesReport::ByCusTypeCustomer}) {
        for (const SalesChoices* choices : {&all, &bySalesman}) {
            SCOPED_TRACE(sales::analysisLayout(report).title.toStdString());
            const SalesAnalysisQuery query(report, 3, 2024, *choices);
            // The whole statement, with the query's parameters bound one by one, is the reference
            // that the streamed rows are checked against.
            report::SqlDataSource whole(db(), query.sql());
            const QVariantMap parameters = query.parameters();
            for (auto it = parameters.begin(); it != parameters.end(); ++it) whole.setParameter(it.key(), it.value());
            QStringList expectedLines, lines, expectedGroups, groups;
            read(report, whole, expectedLines, expectedGroups);
            // The rows the analysis reads customer by customer; only the grouping order must
            // match, and lines are compared after sorting.
            const std::unique_ptr<report::DataSource> streamed = query.rows(db());
            read(report, *streamed, lines, groups);
            EXPECT_EQ(groups, expectedGroups);
            // Within a group the order is the statement's own; the same lines all told.
            expectedLines.sort();
            lines.sort();
            EXPECT_EQ(lines, expectedLines);
            // By salesman offers no salesman to choose.
            EXPECT_EQ(lines.size(), choices == &all || report == SalesReport::BySalesman ? 10 : 4);
        }
    }
    // Without a customer the invoices come first.
    const std::unique_ptr<report::DataSource> byCustomer = SalesAnalysisQuery(SalesReport::ByCustomer, 3, 2024).rows(db());
    byCustomer->first();
    // Invoice 11's lines, which have no customer, are the first row read.
    EXPECT_TRUE(byCustomer->value("CustomerID").isNull());
}

TEST_F(SalesAnalysisTest, TheRegisterListsOnePeriodsInvoicesAndTotalsTheirTaxesPerTaxAndRate)
{
    TrptSalesInvoiceRegister reg(db(), 3, 2024, false);
    const report::Document doc = reg.render();
    // Only posted, live invoices of period 3/2024, ordered by invoice number, so "0999" comes
    // first.
    EXPECT_EQ(texts(doc, "InvoiceNo"), (QStringList{"0999", "1001", "1003", "1008"}));
    EXPECT_EQ(texts(doc, "InvoiceDate"), (QStringList{"08 Mar 24", "05 Mar 24", "06 Mar 24", "07 Mar 24"}));
    // 1001: both taxes 11% of the P bucket; 1003 at rate 2, its 0% tax on the N bucket.
    EXPECT_EQ(texts(doc, "Tax1Amount"), (QStringList{"0.00", "6,050.00", "0.00", "0.00"}));
    EXPECT_EQ(texts(doc, "Tax2Amount"), (QStringList{"0.00", "6,050.00", "0.00", "0.00"}));
    EXPECT_EQ(texts(doc, "Subtotal"), (QStringList{"(10,000.00)", "55,000.00", "5,000.00", "17,000.00"}));
    // Invoice 3's subtotal of 5000 becomes 10000 in domestic currency at rate 2; the domestic
    // column sums to -10000 + 55000 + 10000 + 17000 = 72000.
    EXPECT_EQ(texts(doc, "SubDomestic"), (QStringList{"(10,000.00)", "55,000.00", "10,000.00", "17,000.00"}));
    EXPECT_EQ(texts(doc, "totSubDomestic"), QStringList{"72,000.00"});
    EXPECT_EQ(texts(doc, "lblReportTotals"), QStringList{"Report Total:"});
    EXPECT_EQ(texts(doc, "lblPeriod"), QStringList{"Period: 03/2024"});
    // One entry for two taxes of one id and rate; a rate of 0 names the tax without a rate.
    const QStringList taxLines{"PPN @ 11%   12,100.00", "PPnBM0.00"};
    // Both of invoice 1's taxes are id 1 at 11%, so they merge into one entry: 6050 + 6050 =
    // 12100.
    EXPECT_EQ(texts(doc, "lblTaxTotal1") + texts(doc, "lblTaxTotal2"), taxLines);
    EXPECT_TRUE(texts(doc, "lblTaxTotal3").isEmpty());
    // A second run over the same rows gives the same lines, not doubled amounts.
    const report::Document again = reg.render();
    EXPECT_EQ(texts(again, "lblTaxTotal1") + texts(again, "lblTaxTotal2"), taxLines);
}

TEST_F(SalesAnalysisTest, TheRegisterTotalsTaxesOfADollarAndARupiahInvoiceApart)
{
    // The two currencies are seeded with invoices in period 6: R1 and R2 in rupiah and D1 in
    // dollars at rate 15000.
    db().exec(
        "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, ARGLAccountID,"
        " APDiscGLAccountID, ARDiscGLAccountID) VALUES (1, 'Rupiah', 1, 1, 1, 1, 1), (2, 'US Dollar', 15000, 1, 1, 1, 1);"
        "INSERT INTO ARInv (ARInvoiceID, InvoiceNo, CustomerID, InvoiceDate, InvoiceAmount, GLPeriod, GLYear, Posted,"
        " ExchangeRate, CurrencyID, Tax1ID, Tax1Code, Tax1Rate, TaxableAmtCode1, TaxableAmount1) VALUES"
        " (101, 'R1', 10000, '2024-06-03', 1110000 * 10000, 6, 2024, 1, 1, 1, 1, 'P', 11, 'P', 1000000 * 10000),"
        " (102, 'D1', 10000, '2024-06-04', 111 * 10000, 6, 2024, 1, 15000, 2, 1, 'P', 11, 'P', 100 * 10000),"
        " (103, 'R2', 10000, '2024-06-05', 555000 * 10000, 6, 2024, 1, 1, 1, 1, 'P', 11, 'P', 500000 * 10000)");
    const report::Document doc = TrptSalesInvoiceRegister(db(), 6, 2024, false).render();
    // Each currency its own line, named, in the order the invoices come (D1 first); 11 dollars
    // are never added to the rupiah.
    EXPECT_EQ(texts(doc, "lblTaxTotal1") + texts(doc, "lblTaxTotal2"),
              (QStringList{"PPN @ 11% (US Dollar)   11.00", "PPN @ 11% (Rupiah)   165,000.00"}));
    EXPECT_TRUE(texts(doc, "lblTaxTotal3").isEmpty());
    // One currency alone keeps the line as it was.
    db().exec("DELETE FROM ARInv WHERE ARInvoiceID = 102");
    const report::Document rupiah = TrptSalesInvoiceRegister(db(), 6, 2024, false).render();
    EXPECT_EQ(texts(rupiah, "lblTaxTotal1"), QStringList{"PPN @ 11%   165,000.00"});
}

TEST_F(SalesAnalysisTest, FiftyOnePairsOfTaxAndRateGiveFiftyLinesAndOtherAndADeletedTaxNoName)
{
    // Tax 2 is deleted, and invoice 1 below uses it, so its entry prints with an empty name.
    db().exec("UPDATE Tax SET DeletedAt = '2024-06-01 08:00:00' WHERE TaxID = 2");
    // Invoice i carries tax rate i% on a base of 100, so its tax is i. Each invoice makes its own
    // tax-and-rate pair, 51 in all.
    for (int i = 1; i <= 51; ++i)
        db().exec(QStringLiteral("INSERT INTO ARInv (ARInvoiceID, InvoiceNo, CustomerID, InvoiceAmount, GLPeriod, "
                                 "GLYear, Posted, Tax1ID, Tax1Code, Tax1Rate, TaxableAmtCode1, TaxableAmount1) "
                                 "VALUES (%1, 'R%2', 10000, 0, 6, 2024, 1, %3, 'P', %4, 'P', 100 * 10000)")
                      .arg(100 + i)
                      .arg(i, 2, 10, QLatin1Char('0'))
                      .arg(i == 1 ? 2 : 1)
                      .arg(i)
                      .toStdString());
    const report::Document doc = TrptSalesInvoiceRegister(db(), 6, 2024, false).render();
    QStringList lines;
    for (int i = 1; i <= 51; ++i) lines << texts(doc, QStringLiteral("lblTaxTotal%1").arg(i).toLatin1().constData());
    ASSERT_EQ(lines.size(), 51);
    // The 1% entry belongs to the deleted tax 2, so the name is empty before " @ 1%".
    EXPECT_EQ(lines[0], " @ 1%   1.00");
    EXPECT_EQ(lines[49], "PPN @ 50%   50.00");
    // The first fifty pairs get their own lines; the 51st entry is labelled Other and prints its
    // amount, 51.
    EXPECT_EQ(lines[50], "Other 51.00");
}

class SalesReportsFormTest : public SalesAnalysisTest {
protected:
    void SetUp() override
    {
        // Sets the company's default period to 3/2024 and reloads it so the wizard opens on that
        // period.
        SalesAnalysisTest::SetUp();
        db().exec("UPDATE Company SET DefaultPeriodPP = 3, DefaultPeriodYYYY = 2024");
        core::Session::current().company().load(db());
        // Refreshes the customer and item lookups so the wizard's boxes see the customers and
        // items seeded above.
        for (const char* table : {"tblCustomer", "tblItem"})
            core::dmLookUps().refreshIfOpen(QString::fromLatin1(table));
        sales::registerSalesReportWindows();
        wizard = ui::WindowRegistry::instance().findOrCreate<TfrmSalesReports>("frmSalesReports");
        ASSERT_TRUE(wizard);
        wizard->show();
        // Makes the wizard the active window so the focus checks below can see its focused box.
        QApplication::setActiveWindow(wizard);
    }
    void TearDown() override
    {
        // Closes the previews and flushes deferred deletes before the base fixture tears down.
        TfrmPreview::closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SalesAnalysisTest::TearDown();
    }
    void choose(SalesReport report) { testing_support::chooseReport(*wizard, static_cast<int>(report)); }

    // The wizard's messages go to the prompter, and its printer checks to the printer double; the
    // tests set both and read them back.
    services::ScriptedPrompter prompter;
    services::RecordingPrinterService printers;
    TfrmSalesReports* wizard = nullptr;
};

TEST_F(SalesReportsFormTest, EachReportShowsItsBoxesAndThePeriodIsReadOnLeavingItsBoxes)
{
    EXPECT_EQ(wizard->windowTitle(), "Laporan Penjualan");
    ASSERT_EQ(wizard->lboReports->count(), 9);
    EXPECT_EQ(wizard->lboReports->item(8)->text(), "Penjualan berdasarkan Tipe Konsumen /Konsumen");
    EXPECT_EQ(wizard->editGLPeriod->text(), "3");
    EXPECT_EQ(wizard->editGLYear->text(), "2024");
    const struct {
        SalesReport report;
        bool salesman, customer, itemType, item;
    } cases[] = {
        {SalesReport::InvoiceRegister, false, false, false, false},
        {SalesReport::ByType, true, true, false, false},
        {SalesReport::ByTypeItem, true, true, true, false},
        {SalesReport::ByTypeItemCust, true, false, true, true},
        {SalesReport::BySalesman, false, false, true, true},
        {SalesReport::ByCusTypeCustomer, true, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.report));
        choose(c.report);
        EXPECT_EQ(wizard->btnNext->text(), "&Preview");
        EXPECT_EQ(wizard->lblReportTitle->text(), wizard->lboReports->item(static_cast<int>(c.report))->text());
        EXPECT_EQ(wizard->cboSalesman->isVisible(), c.salesman);
        EXPECT_EQ(wizard->cboCustomer->isVisible(), c.customer);
        EXPECT_EQ(wizard->cboItemType->isVisible(), c.itemType);
        EXPECT_EQ(wizard->cboItem->isVisible(), c.item);
        EXPECT_EQ(wizard->lblItem->isVisible(), c.item);
        // Choosing a report puts focus on the period box.
        EXPECT_EQ(QApplication::focusWidget(), wizard->editGLPeriod);
        // The boxes shown close up under the period row.
        if (c.itemType && !c.customer) {
            EXPECT_LT(wizard->cboItemType->y(), wizard->cboItem->y());
        }
        // Back returns to the report list, where Back itself is disabled.
        wizard->btnBack->click();
        EXPECT_FALSE(wizard->btnBack->isEnabled());
    }

    choose(SalesReport::ByType);
    const QString yearMessage = "Periode tidak sesuai...\rMasukkan 2 digit tahun";
    const QString periodMessage = "Periode harus berada diantara 1 sampai 12";
    const struct {
        bool year;
        const char* typed;
        int stored;
        QString message;
    } typed[] = {
        {false, "9", 9, {}},    {false, "", 9, periodMessage}, {false, "13", 9, periodMessage},
        {true, "50", 1950, {}}, {true, "49", 2049, {}},        {true, "100", 2049, yearMessage},
        {false, "10", 10, {}},
    };
    for (const auto& t : typed) {
        SCOPED_TRACE(t.typed);
        prompter.messages.clear();
        QLineEdit* box = t.year ? wizard->editGLYear : wizard->editGLPeriod;
        testing_support::typeAndLeave(box, QString::fromLatin1(t.typed));
        EXPECT_EQ(t.year ? TfrmSalesReports::GLYear : TfrmSalesReports::GLPeriod, t.stored);
        EXPECT_EQ(prompter.lastText(), t.message);
        if (!t.message.isEmpty()) {
            EXPECT_EQ(QApplication::focusWidget(), box);
        }
    }
}

TEST_F(SalesReportsFormTest, ThePreviewTakesThePeriodAndChoicesAndTheWizardGoesBackToItsList)
{
    choose(SalesReport::ByType);
    testing_support::typeAndLeave(wizard->editGLPeriod, "3");
    wizard->setSalesmanID(1);
    wizard->setCustomerID(Baru);
    // Delete empties a box: no condition and no text.
    wizard->cboCustomer->setFocus();
    // Delete empties the customer box, so its id becomes 0 and no customer condition or text
    // follows.
    QTest::keyClick(wizard->cboCustomer, Qt::Key_Delete);
    EXPECT_EQ(wizard->CustomerID(), 0);

    // With no printer present, Preview shows a message and stays on the options panel without
    // opening a preview.
    printers.printerPresent = false;
    wizard->btnNext->click();
    EXPECT_TRUE(prompter.lastText().startsWith("Default printer tidak ditemukan."));
    EXPECT_TRUE(wizard->PanelOptions->isVisible());
    EXPECT_TRUE(testing_support::shownPreviews().empty());
    printers.printerPresent = true;

    wizard->btnNext->click();
    EXPECT_TRUE(wizard->PanelReports->isVisible());
    ASSERT_EQ(testing_support::shownPreviews().size(), 1u);
    const report::Document& doc = testing_support::shownPreviews().front()->document();
    EXPECT_EQ(doc.title, "Penjualan Per-Tipe");
    // Only the salesman text prints because the customer was cleared; 72000 is salesman 1's total.
    EXPECT_EQ(texts(doc, "lblSelection"), QStringList{"Salesman: Andi Wijaya"});
    EXPECT_EQ(texts(doc, "totDomestic"), QStringList{"72,000.00"});
    EXPECT_EQ(wizard->SalesmanID(), 1);

    // The register, on another run, with the period still held.
    choose(SalesReport::InvoiceRegister);
    EXPECT_EQ(wizard->editGLPeriod->text(), "3");
    wizard->btnNext->click();
    ASSERT_EQ(testing_support::shownPreviews().size(), 2u);

    // The menu entry checks its right and shows the one wizard again, emptied.
    QString right;
    // The opener records which right it is asked for and grants it.
    core::ModuleOpener opener([&](const QString& asked, const QString&) {
        right = asked;
        return true;
    });
    wizard->btnCancel->click();
    EXPECT_FALSE(wizard->isVisible());
    // Opening from the menu returns the same wizard instance, back on its report list with the
    // salesman choice reset to 0.
    EXPECT_EQ(opener.open(*core::moduleEntry("mnuSalesReportsClick")), wizard);
    EXPECT_EQ(right, "SalesReports");
    EXPECT_TRUE(wizard->PanelReports->isVisible());
    EXPECT_EQ(wizard->SalesmanID(), 0);
}

}  // namespace
