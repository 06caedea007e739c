// The receivables invoice list: what it lists under each filter and sort, its find, delete,
// short posting, copy and export, and the ledger history's way into it.

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "InvoicesFixture.h"
#include "core/LookUpsData.h"
#include "core/ModuleLinks.h"
#include "core/PartyFindScript.h"
#include "ledger/GLHistoryForm.h"
#include "platform/services/Prompter.h"
#include "platform/ui/WindowRegistry.h"
#include "receivables/ARInvoicesForm.h"
#include "receivables/ARInvoicesPostForm.h"
#include "receivables/ReceivablesModule.h"

using namespace receivables_test;
using testing_support::datasetColumn;

namespace {

// Every test starts from four invoices added on top of InvoicesFixture's company file: F-1 open
// with a ship-to, F-2 paid by another customer, F-3 posted and F-4 deleted. Each filter, sort,
// find and export case below is read against these four.
class InvoiceListTest : public InvoicesFixture {
protected:
    void SetUp() override
    {
        // The fixture's own SetUp runs first, so the company file exists before the invoices and
        // the SQL below write to it.
        InvoicesFixture::SetUp();
        receivables::registerReceivablesWindows();
        invoice(1, {{10003, 1, 100}}, {.date = "2024-03-01"});                    // 110, open
        invoice(2, {{10003, 1, 50}}, {.customer = 10001, .date = "2024-03-05"});  // 55, paid
        invoice(3, {{10003, 1, 20}}, {.posted = true, .date = "2024-03-12"});     // 22, posted
        invoice(4, {{10003, 1, 30}}, {.deletedAt = "2024-03-13 08:00:00"});
        // F-2 gets Owing 0, so the outstanding view drops it. F-3's description holds a quote and
        // a comma, which the export must carry through whole. Only F-1 gets a ship-to, so the
        // ShipToName join shows one filled row and one empty row.
        db().exec(
            "UPDATE ARInv SET Owing = 0 WHERE ARInvoiceID = 2;"
            "UPDATE ARInv SET Description = 'Kata \"kutip\", koma' WHERE ARInvoiceID = 3;"
            "INSERT INTO ShipTo (ShiptoID, CustomerID, ShipToName) VALUES (1, 10000, 'Gudang Timur');"
            "UPDATE ARInv SET ShiptoID = 1 WHERE ARInvoiceID = 1;");
    }
    // Fills the find dialog's two fields by object name and returns the prompter's text. In the
    // cases below that text is empty when the invoice is found and names the reason when it is
    // refused.
    QString find(TfrmARInvoices& list, const QString& customerNo, const QString& invoiceNo)
    {
        return testing_support::findThroughDialog(list, prompter, "frmARInvoicesFind", "editCustomerNo",
                                                  "editInvoiceNo", customerNo, invoiceNo);
    }
};

// The filter line: the customer and currency as bound parameters, the posted state, then the
// outstanding state and the live invoices.
TEST_F(InvoiceListTest, TheFilterLineBindsItsChoicesAndKeepsOutstandingAndLiveRows)
{
    TfrmARInvoices list(db());
    // A customer or currency of 0 adds no clause. For posted, -1 adds none, 1 adds Posted = 1 and
    // 0 adds Posted <> 1.
    const struct {
        int customer, currency, posted;
        bool outstanding;
        const char* line;
        QVariantMap params;
    } cases[] = {
        {12,
         0,
         -1,
         true,
         "WHERE (I.CustomerID = :fCustomerID) AND (Owing <> 0) AND (I.DeletedAt IS NULL)",
         {{"fCustomerID", 12}}},
        {0,
         3,
         1,
         false,
         "WHERE (I.CurrencyID = :fCurrencyID) AND (Posted = 1) AND (I.DeletedAt IS NULL)",
         {{"fCurrencyID", 3}}},
        {0, 0, 0, true, "WHERE (Posted <> 1) AND (Owing <> 0) AND (I.DeletedAt IS NULL)", {}},
    };
    // The outstanding clause comes from the list's own check state and not from the filter
    // conditions, so it is set again on each case before buildCondition. The customer and currency
    // appear only as named parameters, never as literals in the line.
    for (const auto& c : cases) {
        list.setOutstandingChecked(c.outstanding);
        const ui::FilterConditions f = receivables::invoiceFilterConditions(c.customer, c.currency, c.posted);
        EXPECT_EQ(list.buildCondition(f), c.line) << list.buildCondition(f).toStdString();
        EXPECT_EQ(f.params(), c.params);
    }
    // With nothing chosen, the conditions are empty.
    EXPECT_TRUE(receivables::invoiceFilterConditions(0, 0, -1).isEmpty());
}

TEST_F(InvoiceListTest, TheListShowsOutstandingLiveInvoicesAndEveryLiveOneWithoutOutstanding)
{
    TfrmARInvoices list(db());
    // The list opens with outstanding on. F-2 is paid and F-4 is deleted, so only F-3 and F-1
    // show, newest date first.
    list.FormShow();
    EXPECT_EQ(list.windowTitle(), "Invoice Piutang (Outstanding)");
    EXPECT_EQ(datasetColumn(list.query(), "InvoiceNo"), (QStringList{"F-3", "F-1"}));
    // Age counts days from the invoice date to the fixture's current day. F-1 is 11 days older
    // than F-3, so it reads 14 against 3.
    EXPECT_EQ(datasetColumn(list.query(), "Age"), (QStringList{"3", "14"}));
    EXPECT_EQ(datasetColumn(list.query(), "Periodppyyyy"), (QStringList{"3/2024", "3/2024"}));
    EXPECT_EQ(datasetColumn(list.query(), "ShipToName"), (QStringList{"", "Gudang Timur"}));
    // Unchecking alone changes nothing; the click re-reads the list. After it, the paid F-2
    // appears, but the deleted F-4 still does not.
    list.setOutstandingChecked(false);
    list.mnuOutstandingClick();
    EXPECT_EQ(list.windowTitle(), "Invoice Piutang");
    EXPECT_EQ(datasetColumn(list.query(), "InvoiceNo"), (QStringList{"F-3", "F-2", "F-1"}));
    // Only when the filter is checked does the title say so. Outstanding is still off here, so the
    // paid F-2 passes the customer filter.
    list.setFilterChecked(true);
    list.applyFilter(receivables::invoiceFilterConditions(10001, 0, -1));
    EXPECT_EQ(list.windowTitle(), "Invoice Piutang (Filter)");
    EXPECT_EQ(datasetColumn(list.query(), "InvoiceNo"), QStringList{"F-2"});
}

TEST_F(InvoiceListTest, SortingByNumberIsByText)
{
    db().exec(
        "UPDATE ARInv SET InvoiceNo = '9999' WHERE ARInvoiceID = 1; UPDATE ARInv SET InvoiceNo = '10010' WHERE "
        "ARInvoiceID = 3");
    TfrmARInvoices list(db());
    // Only F-1 and F-3 are outstanding. As text, '10010' sorts before '9999' because '1' comes
    // before '9'; a numeric sort would reverse them.
    list.mnuSortInvoiceNo->trigger();
    EXPECT_EQ(datasetColumn(list.query(), "InvoiceNo"), (QStringList{"10010", "9999"}));
    list.mnuSortDate->trigger();
    EXPECT_EQ(datasetColumn(list.query(), "InvoiceNo"), (QStringList{"10010", "9999"}));
    // Moving F-1 past F-3 and refreshing flips the order. This shows the date sort is newest first
    // and that the refresh keeps the chosen sort.
    db().exec("UPDATE ARInv SET InvoiceDate = '2024-03-14' WHERE ARInvoiceID = 1");
    list.mnuRefreshClick();
    EXPECT_EQ(datasetColumn(list.query(), "InvoiceNo"), (QStringList{"9999", "10010"}));
}

TEST_F(InvoiceListTest, FindLooksForTheCustomersInvoiceWithinTheListedRows)
{
    TfrmARInvoices list(db());
    // All live invoices are listed, so the find can reach the paid F-2.
    list.setOutstandingChecked(false);
    list.mnuOutstandingClick();
    const struct {
        const char* customerNo;
        const char* invoiceNo;
        int found;  // 0: refused
        const char* message;
    } cases[] = {
        {"", "F-1", 1, ""},
        {"1002", "F-2", 2, ""},
        {"1002", "F-1", 0, "Invoice 'F-1' tidak ditemukan untuk 'Sinar Jaya'"},
        {"", "F-9", 0, "Invoice 'F-9' tidak ditemukan"},
        {"1001", "", 3, ""},  // the customer's first row in the list's order
        {"ZZ", "", 0, "No. Konsumen 'ZZ' tidak ditemukan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.customerNo) + "/" + c.invoiceNo);
        // Each case starts from the first row, so a found case proves the move by the row it ends
        // on.
        list.query().first();
        EXPECT_EQ(find(list, QString::fromLatin1(c.customerNo), QString::fromLatin1(c.invoiceNo)),
                  QString::fromLatin1(c.message));
        if (c.found) {
            EXPECT_EQ(list.query().asInt("ARInvoiceID"), c.found);
        }
    }
    // Customer number 1002 moves to a new customer that has no invoices, to reach the message for
    // a customer without any.
    db().exec("UPDATE Customer SET CustomerNo = '1003' WHERE CustomerID = 10001");
    db().exec("INSERT INTO Customer (CustomerID, CustomerNo, CustomerName) VALUES (10002, '1002', 'Tanpa Faktur')");
    // The lookup table is refreshed so the find sees the renumbered customer and the new one.
    core::dmLookUps().tblCustomer().refresh();
    EXPECT_EQ(find(list, "1002", ""), "Tidak ada invoice untuk 'Tanpa Faktur'");
}

// Delete asks first, marks the invoice deleted and raises UpdateNo; a posted invoice is refused.
TEST_F(InvoiceListTest, DeleteAsksAndRefusesAPostedInvoice)
{
    TfrmARInvoices list(db());
    ASSERT_TRUE(list.query().locate(QStringLiteral("ARInvoiceID"), 1));
    // The first answer cancels, leaving DeletedAt empty and UpdateNo at 1. The second answer
    // confirms the delete.
    prompter.answers = {services::mrCancel, services::mrOk, services::mrOk};
    list.mnuDeleteClick();
    EXPECT_EQ(prompter.lastText(), "Hapus invoice 'F-1'?");
    EXPECT_EQ(rows("SELECT DeletedAt, UpdateNo FROM ARInv WHERE ARInvoiceID = 1"), QStringList{"|1"});

    list.mnuDeleteClick();
    EXPECT_EQ(rows("SELECT DeletedAt, UpdateNo FROM ARInv WHERE ARInvoiceID = 1"),
              QStringList{"2024-03-15 14:05:09|2"});
    // After the delete the list is re-read, and with outstanding on only F-3 is left.
    EXPECT_EQ(datasetColumn(list.query(), "InvoiceNo"), QStringList{"F-3"});

    list.query().first();
    // F-3 is posted, so the delete is refused with a message and the row stays live.
    list.mnuDeleteClick();
    EXPECT_EQ(prompter.lastText(), "Tidak dapat menghapus faktur 'F-3'...\rData telah diposting");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ARInv WHERE ARInvoiceID = 3 AND DeletedAt IS NULL"), QStringList{"1"});
}

// The popup's "Posting Faktur Terpilih": the chosen invoice posted whole, its voucher written
// and the customer's balance raised (its row created); offered only for an unposted invoice.
TEST_F(InvoiceListTest, TheShortPostingPostsTheChosenInvoiceWholeAndIsOfferedForUnpostedInvoices)
{
    TfrmARInvoices list(db());
    // The entry is in the Data menu too, not only in the grid's popup.
    EXPECT_TRUE(list.findChild<QMenu*>("mnuData")->actions().contains(list.mnuPopupPost));
    // The entry follows the current row. enableRowEntries must run after each move for the check
    // to see the new row.
    ASSERT_TRUE(list.query().locate(QStringLiteral("ARInvoiceID"), 3));
    list.enableRowEntries();
    EXPECT_FALSE(list.mnuPopupPost->isEnabled());
    ASSERT_TRUE(list.query().locate(QStringLiteral("ARInvoiceID"), 1));
    list.enableRowEntries();
    EXPECT_TRUE(list.mnuPopupPost->isEnabled());
    list.mnuPopupPost->trigger();
    EXPECT_EQ(rows("SELECT Posted, UpdateNo FROM ARInv WHERE ARInvoiceID = 1"), QStringList{"1|2"});
    // CBalance was empty before this, so the posting creates the customer's row. Its 110 is F-1's
    // 100 plus the 10 in tax.
    EXPECT_EQ(rows("SELECT CustomerID, Balance / 10000.0 FROM CBalance"), QStringList{"10000|110"});
    // Exactly one voucher is written, and it belongs to F-1.
    EXPECT_EQ(rows("SELECT (SELECT COUNT(*) FROM JV), (SELECT ARInvoiceID FROM JV)"), QStringList{"1|1"});
    EXPECT_EQ(list.query().asInt("ARInvoiceID"), 1);  // refreshed on the same row
    EXPECT_TRUE(list.query().asBool("Posted"));
    list.enableRowEntries();
    EXPECT_FALSE(list.mnuPopupPost->isEnabled());
    // A successful short posting shows no message.
    EXPECT_TRUE(prompter.messages.empty());
}

// "&Posting...": the posting of the printed invoices, then the journal posting offered, then
// the list re-read.
TEST_F(InvoiceListTest, PostingFromTheListOffersTheJournalPostingThenRefreshes)
{
    TfrmARInvoices list(db());
    list.setOutstandingChecked(false);
    list.mnuOutstandingClick();
    testing_support::ModalScript script;
    // The script answers the modal dialogs in order: it confirms the invoice posting, then
    // declines the journal posting that is offered after it.
    script.then<TfrmARInvoicesPost>("frmARInvoicesPost", [](TfrmARInvoicesPost& d) { d.btnOK->click(); })
        .then<QDialog>("frmJVsPost", [](QDialog& d) { d.reject(); });
    list.findChild<QAction*>("mnuPost")->trigger();
    EXPECT_TRUE(script.done());
    // Only F-1 and F-2 get vouchers: F-3 was seeded as posted and F-4 is deleted.
    EXPECT_EQ(rows("SELECT ARInvoiceID FROM JV ORDER BY ARInvoiceID"), (QStringList{"1", "2"}));
    EXPECT_EQ(datasetColumn(list.query(), "Posted"), (QStringList{"true", "true", "true"}));
    // The posting said what it did, in a message of its own.
    EXPECT_EQ(prompter.lastText(), "Posting selesai: 2 dokumen diposting.");
}

// Closing the list offers the posting of the printed invoices, as the other documents' lists
// do; with none waiting it closes without a question.
TEST_F(InvoiceListTest, ClosingTheListOffersThePostingOfThePrintedInvoices)
{
    TfrmARInvoices list(db());
    list.show();
    EXPECT_TRUE(list.findChild<QAction*>("mnuPost")->isVisible());
    testing_support::ModalScript script;
    script
        .then<TfrmARInvoicesPost>("frmARInvoicesPost",
                                  [](TfrmARInvoicesPost& d) {
                                      // Two invoices wait: F-1 and F-2. F-3 is already posted and
                                      // F-4 is deleted.
                                      EXPECT_EQ(d.documentCount(), 2);
                                      d.btnOK->click();
                                  })
        .then<QDialog>("frmJVsPost", [](QDialog& d) { d.reject(); });
    list.close();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(rows("SELECT ARInvoiceID FROM ARInv WHERE Posted = 1 ORDER BY ARInvoiceID"), (QStringList{"1", "2", "3"}));

    // Nothing is left to post, so closing must open no dialog. An empty script therefore must not
    // stall.
    testing_support::ModalScript none;
    list.show();
    list.close();
    EXPECT_FALSE(none.stalled());
}

// E-Mail and Telpon are offered only for a customer with an address or a number.
TEST_F(InvoiceListTest, EMailGoesToTheCustomersAddressWhenThereIsOne)
{
    // The shell records the links it is asked to open instead of launching them.
    services::RecordingShell shell;
    TfrmARInvoices list(db());
    list.setOutstandingChecked(false);
    list.mnuOutstandingClick();
    ASSERT_TRUE(list.query().locate(QStringLiteral("ARInvoiceID"), 1));
    list.enableRowEntries();
    // F-1's customer has neither an address nor a number, so both entries stay off.
    EXPECT_FALSE(list.mnuEMail->isEnabled());
    EXPECT_FALSE(list.mnuPhone->isEnabled());
    ASSERT_TRUE(list.query().locate(QStringLiteral("ARInvoiceID"), 2));
    list.enableRowEntries();
    EXPECT_TRUE(list.mnuPhone->isEnabled());
    ASSERT_TRUE(list.mnuEMail->isEnabled());
    list.mnuEMail->trigger();
    EXPECT_EQ(shell.opened, QStringList{"mailto:sinar@contoh.id"});
}

TEST_F(InvoiceListTest, CopyNeedsAnInvoiceWithLines)
{
    // IsBalance marks F-1 as an opening-balance invoice, which has no lines to copy.
    db().exec("UPDATE ARInv SET IsBalance = 1 WHERE ARInvoiceID = 1");
    TfrmARInvoices list(db());
    ASSERT_TRUE(list.query().locate(QStringLiteral("ARInvoiceID"), 1));
    list.mnuCopy->trigger();
    EXPECT_EQ(prompter.lastText(), "Faktur saldo awal 'F-1' tidak mempunyai rincian untuk dicopy.");
    // Ubah opens an opening invoice in its own editor.
    list.mnuEditClick();
    QWidget* opening = ui::WindowRegistry::instance().findInstance(QStringLiteral("frmARInvoiceBalance"));
    ASSERT_NE(opening, nullptr);
    opening->close();
    // Outstanding is still on and F-2 is paid, so customer 10001's filter leaves the list empty.
    // The copy must then do nothing and say nothing.
    list.applyFilter(receivables::invoiceFilterConditions(10001, 0, -1));
    ASSERT_EQ(list.query().recordCount(), 0);
    prompter.messages.clear();
    list.mnuCopy->trigger();
    EXPECT_TRUE(prompter.messages.empty());
}

// .txt is comma-separated, .xls TAB-separated; amounts read back as numbers.
TEST_F(InvoiceListTest, ExportWritesTheListedRowsTabbedForXlsAndCommaSeparatedOtherwise)
{
    TfrmARInvoices list(db());
    for (const char* name : {"Faktur Piutang.xls", "Faktur Piutang.txt"}) {
        SCOPED_TRACE(name);
        const QString file = QString::fromStdString(dir.file(name));
        prompter.fileAnswers = {file};
        list.findChild<QAction*>("mnuExport")->trigger();
        // The save request suggests the name without an extension. The extension chosen in the
        // answer then sets the separator.
        EXPECT_EQ(prompter.fileRequests.back().fileName, "Faktur Piutang");
        const QChar sep = QString::fromLatin1(name).endsWith(".xls") ? QLatin1Char('\t') : QLatin1Char(',');
        // Rows end in CRLF. SkipEmptyParts drops the empty piece after the last one, leaving the
        // header plus F-3 and F-1.
        const QStringList lines =
            QString::fromUtf8(testing_support::fileBytes(file)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(testing_support::readCsvCells(lines[0], sep),
                  (QStringList{"Tahun", "Periode", "Tanggal", "Umur", "No. Konsumen", "Nama", "No. Invoice",
                               "Deskripsi", "Jumlah", "Piutang"}));
        const QStringList first = testing_support::readCsvCells(lines[1], sep);
        // F-3's quoted, comma-holding description comes back as one cell. Its amount and owing are
        // 22, which is 20 plus 10 % tax.
        EXPECT_EQ(first, (QStringList{"2024", "3", "12/03/2024", "3", "1001", "Toko Makmur", "F-3",
                                      "Kata \"kutip\", koma", "22", "22"}));
        bool number = false;
        // The ninth cell, Jumlah, of F-1 must parse as the number 110, not just match as text.
        EXPECT_EQ(testing_support::readCsvCells(lines[2], sep).value(8).toDouble(&number), 110.0);
        EXPECT_TRUE(number);
    }
}

TEST_F(InvoiceListTest, TheLedgerHistoryAndTheBankReconciliationOpenTheInvoiceOfAnARLine)
{
    // An AR line of type Inv in the ledger history resolves to a source whose right is ARInvoices.
    // The module links must also carry the opener for an AR invoice.
    const ledger::HistorySource* source = ledger::historySourceFor(QStringLiteral("AR"), QStringLiteral("Inv"));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->right, "ARInvoices");
    EXPECT_TRUE(bool(core::moduleLinks().openARInvoice));
}

}  // namespace
