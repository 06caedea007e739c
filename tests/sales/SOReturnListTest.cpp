// The sales returns list: its filter's bound conditions, the filter dialog, delete with the
// posted refusal, the printed list, Close offering the posting, an empty list and the main
// menu's reopening.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "SalesFixture.h"
#include "core/MainMenu.h"
#include "core/ModalScript.h"
#include "core/ModuleOpener.h"
#include "platform/services/Prompter.h"
#include "platform/ui/WindowRegistry.h"
#include "sales/SOReturnForm.h"
#include "sales/SOReturnsForm.h"
#include "sales/SOReturnsPostForm.h"
#include "support/TestSupport.h"

using namespace sales_test;
using testing_support::datasetColumn;

namespace {

class SOReturnListTest : public SalesFixture {
protected:
    void SetUp() override
    {
        SalesFixture::SetUp();
        sales::registerSalesReturnWindows();
        // Return 42 is deleted and must never show. Return 41's number contains a quote to test
        // matching a literal quote.
        db().exec(
            "INSERT INTO Carrier (CarrierID, CarrierName, Description) VALUES (2, 'Motor', 'B 5 XY');"
            // 40: open; 41: invoiced and posted, a quote in its shipment number; 42: deleted;
            // 43: another customer's, carrier 2; 44: posted without an invoice (a cash sale's).
            "INSERT INTO SOReturn (SOReturnID, ReturnNo, ShipmentID, ShipmentNo, CustomerID, ReturnDate,"
            " WarehouseID, CarrierID, GLPeriod, GLYear, InvoiceNo, Posted, BillOfLadingPrinted, UpdateNo,"
            " DeletedAt) VALUES"
            " (40, 'R1', 1, '012', 10000, '2024-03-10', 1, 1, 3, 2024, NULL, 0, 0, 1, NULL),"
            " (41, 'R2', 2, 'O''Brien', 10000, '2024-03-11', 2, 1, 3, 2024, '10005', 1, 1, 1, NULL),"
            " (42, 'R3', 3, '012', 10000, '2024-03-12', 1, 1, 3, 2024, NULL, 0, 0, 1, '2024-03-14 10:00:00'),"
            " (43, 'R4', 4, '013', 10002, '2024-03-13', 2, 2, 3, 2024, NULL, 0, 0, 1, NULL),"
            " (44, 'R5', 5, '014', 10000, '2024-03-09', 1, 1, 3, 2024, NULL, 1, 1, 1, NULL)");
    }
    void TearDown() override
    {
        // A list closed with unposted returns would offer the posting.
        db().exec("UPDATE SOReturn SET Posted = 1");
        ui::WindowRegistry::instance().releaseCompanyWindows();
        SalesFixture::TearDown();
    }
    // Reads the ShipmentNo column of the list's dataset in its current row order.
    static QStringList numbers(TfrmSOReturns& list) { return datasetColumn(list.query(), "ShipmentNo"); }
    static sales::ShipmentFilter returnFilter(int customer, int carrier, int warehouse, const QString& number)
    {
        // numberColumn points the number criterion at S.ShipmentNo, which the statements checked
        // below expect.
        sales::ShipmentFilter f{customer, carrier, warehouse, number};
        f.numberColumn = QStringLiteral("S.ShipmentNo");
        return f;
    }
};

// The criteria as bound parameters in their order, Outstanding last; a quote in the number is
// a character; a deleted return never shows.
TEST_F(SOReturnListTest, TheFilterBindsItsCriteriaAndNeverShowsDeletedReturns)
{
    TfrmSOReturns list(db());
    list.show();
    EXPECT_FALSE(list.outstandingChecked());
    EXPECT_EQ(list.windowTitle(), "Retur Jual");
    // Unfiltered, the live returns come newest ReturnDate first: 43, 41, 40, 44. Deleted 42 is
    // absent.
    EXPECT_EQ(numbers(list), (QStringList{"013", "O'Brien", "012", "014"}));
    const struct {
        sales::ShipmentFilter filter;
        bool outstanding;
        const char* line;
        QStringList rows;
        const char* caption;
    } cases[] = {
        {returnFilter(10000, 0, 0, "012"),
         true,
         "WHERE (S.CustomerID = :fCustomerID) AND (S.ShipmentNo = :fOrderNo) AND (COALESCE(S.Posted, 0) = 0) AND "
         "(S.DeletedAt IS NULL)",
         {"012"},
         "Retur Jual (Outstanding, Filter)"},
        {returnFilter(0, 0, 0, "O'Brien"),
         false,
         "WHERE (S.ShipmentNo = :fOrderNo) AND (S.DeletedAt IS NULL)",
         {"O'Brien"},
         "Retur Jual (Filter)"},
        {returnFilter(0, 2, 2, {}),
         false,
         "WHERE (S.CarrierID = :fCarrierID) AND (S.WarehouseID = :fWarehouseID) AND (S.DeletedAt IS NULL)",
         {"013"},
         "Retur Jual (Filter)"},
        {returnFilter(0, 0, 0, {}),
         true,
         "WHERE S.DeletedAt IS NULL AND (COALESCE(S.Posted, 0) = 0)",
         {"013", "012"},
         "Retur Jual (Outstanding)"},
        {returnFilter(0, 0, 0, {}), false, "WHERE S.DeletedAt IS NULL", {"013", "O'Brien", "012", "014"}, "Retur Jual"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        list.setOutstandingChecked(c.outstanding);
        list.applyFilter(c.filter.conditions());
        // The filter mark is checked exactly when the filter has criteria.
        EXPECT_EQ(c.filter.isEmpty(), !list.filterChecked());
        EXPECT_TRUE(list.listStatement().contains(c.line)) << list.listStatement().toStdString();
        EXPECT_EQ(numbers(list), c.rows);
        EXPECT_EQ(list.windowTitle(), c.caption);
    }
    // Sorting by shipment number is by text, so O'Brien follows the digit-led numbers.
    list.mnuSortShipmentNo->trigger();
    EXPECT_EQ(numbers(list), (QStringList{"012", "013", "014", "O'Brien"}));
}

TEST_F(SOReturnListTest, TheDialogFiltersByTheShipmentNumberAndBatalPutsBackTheChoices)
{
    TfrmSOReturns list(db());
    list.show();
    testing_support::ModalScript script;
    script.then<TfrmSOReturnsFilter>("frmSOReturnsFilter", [](TfrmSOReturnsFilter& d) {
        EXPECT_EQ(d.windowTitle(), "Filter Retur Jual");
        EXPECT_TRUE(d.cboWarehouse->isVisible());
        d.setCustomerID(10000);
        d.editOrderNo->setText("O'Brien");
        d.btnOK->click();
    });
    list.mnuFilterClick();
    EXPECT_EQ(numbers(list), QStringList{"O'Brien"});
    // Cancel is pressed after the customer is changed to 10002, and the dialog is then checked to
    // still hold 10000 from the accepted filter.
    script.then<TfrmSOReturnsFilter>("frmSOReturnsFilter", [](TfrmSOReturnsFilter& d) {
        d.setCustomerID(10002);
        d.btnCancel->click();
    });
    list.mnuFilterClick();
    auto* dialog = ui::WindowRegistry::instance().findOrCreate<TfrmSOReturnsFilter>("frmSOReturnsFilter");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->CustomerID(), 10000);
    // Nothing chosen: the filter mark goes and every live return shows.
    script.then<TfrmSOReturnsFilter>("frmSOReturnsFilter", [](TfrmSOReturnsFilter& d) {
        d.btnReset->click();
        d.btnOK->click();
    });
    list.mnuFilterClick();
    EXPECT_TRUE(script.done());
    EXPECT_FALSE(list.filterChecked());
    EXPECT_EQ(numbers(list), (QStringList{"013", "O'Brien", "012", "014"}));
}

// The posted state is read from the file at the moment of the delete, not from the list.
TEST_F(SOReturnListTest, DeleteRefusesAPostedReturnAndMarksAnUnpostedOne)
{
    TfrmSOReturns list(db());
    ASSERT_TRUE(list.query().locate("SOReturnID", 40));
    // 40 is marked posted in the file after the list loaded it. The delete must read that state
    // and refuse, leaving DeletedAt null and four rows shown.
    db().exec("UPDATE SOReturn SET Posted = 1 WHERE SOReturnID = 40");
    prompter.answers = {services::mrOk};
    list.mnuDeleteClick();
    EXPECT_EQ(prompter.lastText(), "Tidak dapat menghapus pengiriman order '012'...\rData telah diposting sebelumnya");
    EXPECT_TRUE(scalar("SELECT DeletedAt FROM SOReturn WHERE SOReturnID = 40").isNull());
    EXPECT_EQ(numbers(list).size(), 4);

    ASSERT_TRUE(list.query().locate("SOReturnID", 43));
    // Cancel at the confirmation leaves 43 in place. OK then marks it deleted with a timestamp,
    // and it leaves the list.
    prompter.answers = {services::mrCancel};
    list.mnuDeleteClick();
    EXPECT_EQ(prompter.lastText(), "Hapus pengiriman order '013'?");
    EXPECT_EQ(numbers(list).size(), 4);
    prompter.answers = {services::mrOk};
    list.mnuDeleteClick();
    EXPECT_EQ(numbers(list), (QStringList{"O'Brien", "012", "014"}));
    EXPECT_EQ(scalar("SELECT DeletedAt FROM SOReturn WHERE SOReturnID = 43").toString(), "2024-03-15 14:05:09");
}

TEST_F(SOReturnListTest, TheReportPrintsTheListsRowsWithTheOutstandingTitle)
{
    TfrmSOReturns list(db());
    list.setOutstandingChecked(true);
    list.applyFilter(returnFilter(0, 0, 0, {}).conditions());
    list.mnuSortShipmentNo->trigger();
    // The report runs the list's own statement and parameters, so it prints the outstanding rows
    // in the list's shipment-number order.
    TrptSOReturns report(db(), list.listStatement(), list.listParameters(), list.outstandingChecked(), false);
    EXPECT_EQ(testing_support::printed(report, "ShipmentNo"), (QStringList{"012", "013"}));
    // The period prints as GLPeriod/GLYear, giving 3/2024.
    EXPECT_EQ(testing_support::printed(report, "Periodppyyyy"), (QStringList{"3/2024", "3/2024"}));
    EXPECT_EQ(testing_support::printed(report, "title"), QStringList{"Return Jual (Outstanding)"});
    // Without outstanding, the title is the plain one.
    TrptSOReturns plain(db(), list.listStatement(), list.listParameters(), false, false);
    EXPECT_EQ(testing_support::printed(plain, "title"), QStringList{"Pengiriman"});
}

TEST_F(SOReturnListTest, CloseOffersThePostingOnlyWhileReturnsAreUnposted)
{
    TfrmSOReturns list(db());
    list.show();
    testing_support::ModalScript script;
    bool offered = false;
    // The posting dialog is rejected, so closing still goes ahead.
    script.then<TfrmSOReturnsPost>("frmSOReturnsPost", [&](TfrmSOReturnsPost& d) {
        offered = true;
        d.reject();
    });
    list.close();
    EXPECT_TRUE(offered);
    EXPECT_TRUE(script.done());
    // Once every return is posted, close offers no posting and the list hides.
    db().exec("UPDATE SOReturn SET Posted = 1");
    offered = false;
    list.show();
    list.close();
    EXPECT_FALSE(offered);
    EXPECT_FALSE(list.isVisible());
}

TEST_F(SOReturnListTest, AnEmptyListEditsANewReturnAndDeletesNothing)
{
    // Every return is marked deleted, so the list opens empty.
    db().exec("UPDATE SOReturn SET DeletedAt = '2024-03-14 10:00:00'");
    TfrmSOReturns list(db());
    list.show();
    ASSERT_TRUE(list.query().isEmpty());
    prompter.messages.clear();
    // Delete on the empty list shows no message at all.
    list.mnuDeleteClick();
    EXPECT_TRUE(prompter.messages.empty());
    list.mnuEditClick();
    TfrmSOReturn* editor = nullptr;
    // The editor opens as its own top-level window, so it is found among the visible top-level
    // widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<TfrmSOReturn*>(w); s && s->isVisible()) editor = s;
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isNewDocument());
    delete editor;
}

// The main menu's entry: a filtered list is reset to the outstanding live returns.
TEST_F(SOReturnListTest, TheMainMenuReopensTheOutstandingLiveReturns)
{
    // The callback grants every right, so the entry always opens.
    core::ModuleOpener opener([](const QString&, const QString&) { return true; });
    const core::ModuleEntryDef& entry = *core::moduleEntry("mnuSOReturnClick");
    auto* list = qobject_cast<TfrmSOReturns*>(opener.open(entry));
    ASSERT_TRUE(list);
    // A carrier-1 filter is applied, then the entry is opened again. It returns the same list with
    // only unposted live returns, 43 and 40, and 43 uses carrier 2, so the carrier filter is gone.
    list->applyFilter(returnFilter(0, 1, 0, {}).conditions());
    EXPECT_EQ(opener.open(entry), list);
    EXPECT_EQ(list->windowTitle(), "Retur Jual (Outstanding)");
    EXPECT_EQ(numbers(*list), (QStringList{"013", "012"}));
}

}  // namespace
