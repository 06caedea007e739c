// The purchase returns list on a real company file: its rows, sorts, filter and find, delete,
// the editor opened from a row, the printed list, the vendor's entries and the posting offered
// when the list closes.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "PurchasingFixture.h"
#include "core/ModalScript.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/WindowRegistry.h"
#include "purchasing/POReturnForm.h"
#include "purchasing/POReturnsForm.h"
#include "purchasing/POReturnsPostForm.h"
#include "purchasing/POReturnsReport.h"
#include "support/TestDoubles.h"
#include "support/TestSupport.h"

using namespace purchasing_test;

namespace {

// Each test uses the company file from PurchasingFixture and adds two warehouses and five returns.
// 3001 and 3003 are live and unposted, 3002 is live and posted, 3004 is deleted through DeletedAt,
// and 2999 has no receipt and no vendor. Vendors 7 and 10007 are the fixture's.
class POReturnsTest : public PurchasingFixture {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so db() and the fixture's vendors are in place before these
        // rows are inserted.
        PurchasingFixture::SetUp();
        // 3004 is deleted; 2999 names no receipt; 3002 and 2999 are posted.
        db().exec(
            "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat'), (2, 'Cabang');"
            "INSERT INTO POReturn (ReturnID, ReturnNo, GLYear, GLPeriod, ReturnDate, ReceiptID, ReceiptNo, VendorID,"
            " WarehouseID, Posted, UpdateNo, DeletedAt) VALUES"
            " (50, '3001', 2024, 3, '2024-03-01', 20, '1005', 7, 1, 0, 1, NULL),"
            " (51, '3002', 2024, 3, '2024-03-02', 20, '1005', 10007, 2, 1, 1, NULL),"
            " (52, '3003', 2023, 12, '2024-03-03', 21, 'O''9', 7, 2, 0, 1, NULL),"
            " (53, '3004', 2024, 3, '2024-03-04', 20, '1005', 7, 1, 0, 1, '2024-03-05 08:00:00'),"
            " (54, '2999', 2024, 3, '2024-03-05', NULL, NULL, NULL, 1, 1, 1, NULL);");
    }
    // Gets the list window that the registry holds under the name "frmPOReturns" and shows it.
    TfrmPOReturns* list()
    {
        auto* l = ui::WindowRegistry::instance().findOrCreate<TfrmPOReturns>("frmPOReturns");
        l->show();
        return l;
    }
    // Finds the row by its exact ReturnNo and returns the text the model displays for that row and
    // column. Formatting such as the period and Ya/Tidak is therefore checked as shown, not as
    // stored.
    QString cell(TfrmPOReturns* l, const char* returnNo, int column)
    {
        const int row = l->query().findRow("ReturnNo", {QString::fromLatin1(returnNo)});
        return l->model()->data(l->model()->index(row, column)).toString();
    }
    void filterBy(TfrmPOReturns* l, qint64 vendor, qint64 warehouse, const QString& receiptNo)
    {
        // The script is queued before the menu command is triggered, because the filter dialog
        // opens inside trigger() and this step is what fills and closes it.
        testing_support::ModalScript script;
        script.then<TfrmPOReturnsFilter>("frmPOReturnsFilter", [&](TfrmPOReturnsFilter& f) {
            // Zero for vendor or warehouse and an empty receipt number mean no restriction, as the
            // title check in the filter test shows.
            f.setVendorID(vendor);
            f.setWarehouseID(warehouse);
            f.editReceiptNo->setText(receiptNo);
            f.btnOK->click();
            // If OK left the dialog open, rejecting it lets trigger() return instead of waiting on
            // the modal dialog.
            if (f.isVisible()) f.reject();
        });
        l->findChild<QAction*>("mnuFilter")->trigger();
        // done() fails the test when the dialog never opened, so a command that did nothing is
        // caught.
        ASSERT_TRUE(script.done());
    }
    // Finds windows opened by a command that returns no pointer, such as the return editor or the
    // vendor window. inherits() goes by Qt class names, so subclasses of the named class match
    // too.
    static std::vector<QWidget*> visible(const char* className)
    {
        std::vector<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits(className)) out.push_back(w);
        return out;
    }
};

TEST_F(POReturnsTest, TheListShowsTheLiveReturnsNewestFirstAndSortsByNumbers)
{
    TfrmPOReturns* l = list();
    EXPECT_EQ(l->windowTitle(), "Retur Pembelian");
    // Newest ReturnDate first: 2999 (03-05), 3003 (03-03), 3002 (03-02), 3001 (03-01). 3004, dated
    // 03-04, is missing because DeletedAt is set.
    EXPECT_EQ(column(l->query(), "ReturnNo"), QStringList({"2999", "3003", "3002", "3001"}));
    // Tanggal, No. Retur, No. Penerimaan, Supplier, Gudang, Periode, Posting.
    EXPECT_EQ(cell(l, "3003", 2), "O'9");
    EXPECT_EQ(cell(l, "3002", 3), "Karya D'Jaya");
    EXPECT_EQ(cell(l, "3002", 4), "Cabang");
    // The period comes from GLPeriod and GLYear, not from ReturnDate, which falls in 2024.
    EXPECT_EQ(cell(l, "3003", 5), "12/2023");
    EXPECT_EQ(cell(l, "3002", 6), "Ya");
    EXPECT_EQ(cell(l, "3001", 6), "Tidak");

    l->mnuSortReturnNo->trigger();
    // Sorting by ReturnNo replaces the date order with ascending numbers.
    EXPECT_EQ(column(l->query(), "ReturnNo"), QStringList({"2999", "3001", "3002", "3003"}));
    l->mnuSortReceiptNo->trigger();
    // The return without a receipt has a NULL ReceiptNo; it sorts first and reads as an empty
    // string.
    EXPECT_EQ(column(l->query(), "ReceiptNo"), QStringList({"", "1005", "1005", "O'9"}));
}

TEST_F(POReturnsTest, FilterBindsItsChoicesAndNeverShowsADeletedReturn)
{
    TfrmPOReturns* l = list();
    struct Case {
        qint64 vendor, warehouse;
        QString receiptNo;
        QStringList shown;
    };
    // Each case gives vendor, warehouse, receipt number and the ReturnNos expected, newest first.
    // The first case leaves out 3004 although it has the same vendor and receipt, because 3004 is
    // deleted. "O'9" must match as a value despite its quote. Vendor 10007 in warehouse 1 matches
    // nothing. The last case clears every choice and brings back all four live returns.
    const Case cases[] = {
        {7, 0, "1005", {"3001"}},
        {0, 0, "O'9", {"3003"}},
        {0, 2, {}, {"3003", "3002"}},
        {10007, 1, {}, {}},
        {0, 0, {}, {"2999", "3003", "3002", "3001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.join(',').toStdString());
        filterBy(l, c.vendor, c.warehouse, c.receiptNo);
        EXPECT_EQ(column(l->query(), "ReturnNo"), c.shown);
        // The title gains "(Filter)" while any choice is set and loses it once all choices are
        // cleared.
        const bool filtered = c.vendor || c.warehouse || !c.receiptNo.isEmpty();
        EXPECT_EQ(l->windowTitle(), filtered ? "Retur Pembelian (Filter)" : "Retur Pembelian");
    }
    // No case, including the one with no rows, shows a message.
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
}

TEST_F(POReturnsTest, FindMovesToTheExactNumberOrSaysItIsMissing)
{
    TfrmPOReturns* l = list();
    // "3002" is an exact number; "300" is a prefix of every number but must not match.
    for (const auto& [number, found] : {std::pair{"3002", true}, std::pair{"300", false}}) {
        testing_support::ModalScript script;
        script.then<TfrmPOReturnsFind>("frmPOReturnsFind", [&](TfrmPOReturnsFind& f) {
            f.editReturnNo->setText(number);
            f.btnOK->click();
            // A match closes the dialog after OK; a miss leaves it open.
            EXPECT_EQ(f.isVisible(), !found);
            if (f.isVisible()) f.reject();
        });
        l->findChild<QAction*>("mnuFind")->trigger();
        ASSERT_TRUE(script.done());
    }
    EXPECT_EQ(prompter.lastText(), "Retur '300' tidak ditemukkan.");
    // The failed search leaves the current row on 3002, where the successful search had moved it.
    EXPECT_EQ(l->query().asString("ReturnNo"), "3002");
}

// A posted return leaves the list without a question; what its posting moved stays.
TEST_F(POReturnsTest, DeleteMarksTheReturnPostedOrNot)
{
    TfrmPOReturns* l = list();
    ASSERT_TRUE(l->query().locate("ReturnNo", "3002"));
    // No confirmation is asked, although 3002 is posted.
    l->findChild<QAction*>("mnuDelete")->trigger();
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
    // The row is kept and stamped with the fixture's clock time. DeletedAt, not removal of the
    // row, is what takes it off the list.
    EXPECT_EQ(scalar("SELECT DeletedAt FROM POReturn WHERE ReturnID = 51").toString(), "2024-03-15 14:05:09");
    EXPECT_EQ(scalar("SELECT Posted FROM POReturn WHERE ReturnID = 51").toInt(), 1);
    // The list is read again without 3002.
    EXPECT_EQ(column(l->query(), "ReturnNo"), QStringList({"2999", "3003", "3001"}));
}

// Edit opens the row's return; a row without a receipt counts as none and makes a new one.
TEST_F(POReturnsTest, EditOpensTheRowsReturnOrANewOne)
{
    TfrmPOReturns* l = list();
    // 3001 has a receipt and opens itself. 2999 has a NULL ReceiptID, so a new return opens
    // instead and takes the next number, 1001 with the fixture's counters.
    for (const auto& [row, expected] : {std::pair{"3001", "3001"}, std::pair{"2999", "1001"}}) {
        ASSERT_TRUE(l->query().locate("ReturnNo", row));
        l->findChild<QAction*>("mnuEdit")->trigger();
        // The editor is found by class among visible top-level windows, since mnuEdit returns
        // nothing.
        const auto editors = visible("TfrmPOReturn");
        ASSERT_EQ(editors.size(), 1u);
        auto* editor = static_cast<TfrmPOReturn*>(editors.front());
        EXPECT_EQ(editor->header().asString("ReturnNo"), expected);
        // Cancelling and deleting the editor leaves none visible, so the next row's check for
        // exactly one editor holds.
        editor->btnCancelClick();
        delete editor;
    }
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
}

TEST_F(POReturnsTest, TheReportPrintsTheListsRowsInItsFilterAndOrder)
{
    TfrmPOReturns* l = list();
    filterBy(l, 7, 0, {});
    l->mnuSortReturnNo->trigger();
    // The report receives the list's own SQL and parameters, so the vendor filter and the number
    // sort carry over. Vendor 7 leaves 3001 and 3003 in ascending order: 3004 is deleted and 2999
    // has no vendor.
    TrptPOReturns report(db(), l->listStatement(), l->listParameters(), false);
    EXPECT_EQ(testing_support::printed(report, "ReturnNo"), QStringList({"3001", "3003"}));
    EXPECT_EQ(testing_support::printed(report, "ReceiptNo"), QStringList({"1005", "O'9"}));
    // The period is printed without zero padding, as "3/2024".
    EXPECT_EQ(testing_support::printed(report, "Periodppyyyy"), QStringList({"3/2024", "12/2023"}));
    EXPECT_EQ(testing_support::printed(report, "Posted"), QStringList({"Tidak", "Tidak"}));
    EXPECT_EQ(testing_support::printed(report, "WarehouseName"), QStringList({"Pusat", "Cabang"}));
}

TEST_F(POReturnsTest, TheRowsVendorIsOpenedOrMailed)
{
    // The recording shell keeps the URLs it is asked to open instead of launching a mail program.
    services::RecordingShell shell;
    TfrmPOReturns* l = list();
    ASSERT_TRUE(l->query().locate("ReturnNo", "3002"));
    l->mnuEMail->trigger();
    // The address belongs to vendor 10007, the vendor of row 3002.
    EXPECT_EQ(shell.opened, QStringList{"mailto:k@d.id"});
    l->mnuSupplier->trigger();
    // mnuSupplier opens one vendor window; it is found among visible windows and then deleted.
    const auto vendors = visible("TfrmVendor");
    ASSERT_EQ(vendors.size(), 1u);
    delete vendors.front();
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
}

// Closing the list offers the posting while returns wait, and nothing once none does.
TEST_F(POReturnsTest, ClosingTheListOffersThePosting)
{
    TfrmPOReturns* l = list();
    testing_support::ModalScript script;
    script.then<TfrmPOReturnsPost>("frmPOReturnsPost", [](TfrmPOReturnsPost& d) {
        // Two returns wait: 3001 and 3003. 3002 and 2999 are posted, and 3004 is deleted, so it is
        // not counted.
        EXPECT_EQ(d.lblRecordCount->text(), "2 retur yang akan diposting");
        d.reject();
    });
    l->close();
    EXPECT_TRUE(script.done()) << script.pending().join(',').toStdString();
    // Rejecting posts nothing: 3001, 3003 and the deleted 3004 still have Posted = 0.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM POReturn WHERE Posted = 0").toInt(), 3);

    db().exec("UPDATE POReturn SET Posted = 1");
    // A script with no steps: with every return now posted, closing must not open the posting
    // dialog.
    testing_support::ModalScript none;
    l->show();
    l->close();
    EXPECT_FALSE(none.stalled());
}

// While a return is being entered, the posting shows its editor instead of posting.
TEST_F(POReturnsTest, AnOpenReturnEditorIsShownInsteadOfPosting)
{
    TfrmPOReturns* l = list();
    // mnuNew opens a new return editor; hiding it leaves an editor that is still being entered but
    // out of sight.
    l->findChild<QAction*>("mnuNew")->trigger();
    const auto editors = visible("TfrmPOReturn");
    ASSERT_EQ(editors.size(), 1u);
    editors.front()->hide();
    testing_support::ModalScript script;
    script.then<TfrmPOReturnsPost>("frmPOReturnsPost", [](TfrmPOReturnsPost& d) {
        // If OK does not close the posting dialog, it is rejected so that trigger() returns.
        d.btnOK->click();
        if (d.isVisible()) d.reject();
    });
    l->findChild<QAction*>("mnuPost")->trigger();
    EXPECT_TRUE(script.done());
    // Instead of posting, OK brought the hidden editor back into view.
    EXPECT_TRUE(editors.front()->isVisible());
    // Nothing was posted: the two live unposted returns, 3001 and 3003, remain unposted.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM POReturn WHERE Posted = 0 AND DeletedAt IS NULL").toInt(), 2);
    static_cast<TfrmPOReturn*>(editors.front())->btnCancelClick();
    delete editors.front();
}

}  // namespace
