// The printed receivables lists: each prints the rows of its list as the list stands (filter,
// outstanding view), under its outstanding title, with the age of invoices in days and the
// totals only when rows were printed.

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

#include "PaymentsFixture.h"
#include "platform/report/PreviewForm.h"
#include "platform/report/ReportTestSupport.h"
#include "platform/ui/WindowRegistry.h"
#include "receivables/ARInvoicesForm.h"
#include "receivables/ARListReports.h"
#include "receivables/ARPaymentsForm.h"

using namespace receivables_test;

namespace {

class ListReportsTest : public PaymentsFixture {
protected:
    // English separators for every test here, so amounts print as 1,500.00.
    report_test::SeparatorsGuard separators{report_test::english()};

    void SetUp() override
    {
        PaymentsFixture::SetUp();
        receivables::registerInvoiceWindows();
        receivables::registerPaymentWindows();
        // Invoice 1 ten days old and owing; 2 paid in full.
        invoice({1, 10000, 1000, 0, 0, 0, "2024-03-05"});
        invoice({2, 10001, 500, 500, 0, 0, "2024-03-01"});
    }
    // Finds or creates the list window registered under name and shows it; the tests then read its
    // current statement, parameters and outstanding tick.
    template <class List> List* list(const char* name)
    {
        auto* l = ui::WindowRegistry::instance().findOrCreate<List>(QString::fromLatin1(name));
        l->show();
        return l;
    }
    // Every text printed under the named element, in the order they appear in the document.
    static QStringList allTexts(const report::Document& doc, const char* name)
    {
        return report_test::textsInOrder(doc, {QString::fromLatin1(name)});
    }
};

TEST_F(ListReportsTest, InvoiceListPrintsItsRowsWithAgeAndBothTotals)
{
    auto* l = list<TfrmARInvoices>("frmARInvoices");
    {
        // The report takes the list's own statement, parameters and outstanding tick, so it prints
        // the rows the list shows; invoice 2 is paid in full and only F-1 appears.
        TrptARInvoices outstanding(db(), l->listStatement(), l->listParameters(), l->outstandingChecked(), false);
        const report::Document doc = outstanding.render();
        EXPECT_EQ(allTexts(doc, "title"), QStringList{"Faktur Piutang (Outstanding)"});
        EXPECT_EQ(allTexts(doc, "InvoiceNo"), QStringList{"F-1"});
        // The age counts days from the invoice date, 2024-03-05 here, and comes out as 10.
        EXPECT_EQ(allTexts(doc, "Age"), QStringList{"10"});
        EXPECT_EQ(allTexts(doc, "InvoiceDate"), QStringList{"05 Mar 24"});
        EXPECT_EQ(allTexts(doc, "Printed"), QStringList{"Tidak"});
        EXPECT_EQ(allTexts(doc, "Periodppyyyy"), QStringList{"3/2024"});
    }

    // Triggering mnuOutstanding turns the view off: the next report lists both invoices, drops
    // "(Outstanding)" from its title and totals 1,000 + 500 invoiced with 1,000 still owing.
    l->findChild<QAction*>("mnuOutstanding")->trigger();
    TrptARInvoices all(db(), l->listStatement(), l->listParameters(), l->outstandingChecked(), false);
    const report::Document doc = all.render();
    EXPECT_EQ(allTexts(doc, "title"), QStringList{"Faktur Piutang"});
    EXPECT_EQ(allTexts(doc, "InvoiceNo"), (QStringList{"F-1", "F-2"}));
    EXPECT_EQ(allTexts(doc, "totInvoiceAmount"), QStringList{"1,500.00"});
    EXPECT_EQ(allTexts(doc, "totOwing"), QStringList{"1,000.00"});
    EXPECT_EQ(allTexts(doc, "hdrAge"), QStringList{"Umur"});
}

TEST_F(ListReportsTest, FilteredPaymentListPrintsOnlyItsRowsAndAnEmptyListNoTotal)
{
    payment({1, 10000, {{1, 100}}});
    payment({2, 10001, {{2, 50}}});
    auto* l = list<TfrmARPayments>("frmARPayments");
    // These conditions leave only customer 10001's payment, R-2, in the list.
    ui::FilterConditions byCustomer = receivables::paymentFilterConditions(10001, 0, -1);
    l->applyFilter(byCustomer);
    {
        TrptARPayments filtered(db(), l->listStatement(), l->listParameters(), l->outstandingChecked(), false);
        const report::Document doc = filtered.render();
        EXPECT_EQ(allTexts(doc, "title"), QStringList{"Pembayaran (Outstanding)"});
        EXPECT_EQ(allTexts(doc, "ChequeNo"), QStringList{"R-2"});
        EXPECT_EQ(allTexts(doc, "CustomerName"), QStringList{"Sinar"});
        EXPECT_EQ(allTexts(doc, "totChequeAmount"), QStringList{"50.00"});
    }

    // The list's "&Cetak..." previews the same rows.
    l->findChild<QAction*>("mnuPrint")->trigger();
    TfrmPreview* preview = nullptr;
    // The preview opens as a top-level widget; the last TfrmPreview found is the one checked.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TfrmPreview*>(w)) preview = p;
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(allTexts(preview->document(), "ChequeNo"), QStringList{"R-2"});
    TfrmPreview::closeAll();

    // Nothing left under the filter: the headers, no "Total:" line.
    db().exec("UPDATE ARPmt SET Reconciled = 1 WHERE PaymentID = 2");
    // Payment 2 is now reconciled, so the outstanding view under the filter is empty; rerunQuery
    // refreshes the list before the report reads its statement.
    l->rerunQuery();
    TrptARPayments empty(db(), l->listStatement(), l->listParameters(), l->outstandingChecked(), false);
    const report::Document doc = empty.render();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(allTexts(doc, "hdrChequeAmount"), QStringList{"Jumlah"});
    EXPECT_TRUE(allTexts(doc, "ChequeNo").isEmpty());
    EXPECT_TRUE(allTexts(doc, "lblTotal").isEmpty());
    EXPECT_TRUE(allTexts(doc, "totChequeAmount").isEmpty());

    // Passing false for the outstanding flag prints the plain title, whatever the list's own tick.
    TrptARPayments unticked(db(), l->listStatement(), l->listParameters(), false, false);
    EXPECT_EQ(allTexts(unticked.render(), "title"), QStringList{"Pembayaran Piutang"});
}

}  // namespace
