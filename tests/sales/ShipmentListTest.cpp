// The shipment list: what it lists under each filter, mark and sort, the filter dialog, the
// printed list, delete, the invoice and bill-of-lading entries through their plugged-in
// windows, an empty list, and the main menu's reopening.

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
#include "platform/ui/PostingDialog.h"
#include "platform/ui/WindowRegistry.h"
#include "sales/ShipmentForm.h"
#include "sales/ShipmentsForm.h"
#include "support/TestSupport.h"

using namespace sales_test;
using testing_support::datasetColumn;

namespace {

// Each test gets the fixture's data plus these rows: company auto-invoicing off, a second carrier,
// four shipments and the invoice '10005' that shipment 31 refers to.
class ShipmentListTest : public SalesFixture {
protected:
    // The base SetUp runs first so db() is ready for the inserts, and the shipment windows are
    // registered before any test opens a list.
    void SetUp() override
    {
        SalesFixture::SetUp();
        sales::registerShipmentWindows();
        // Carrier 2's Description 'B 5 XY' comes back as the PlatNumber of shipment 31. ARInv row
        // 5 carries the same InvoiceNo as shipment 31, so the delete test can check that the
        // invoice outlives its shipment.
        db().exec(
            "UPDATE Company SET AutoCreateInvoice = 0;"
            "UPDATE Customer SET Phone = '021-777', Email = 'toko@makmur.id' WHERE CustomerID = 10000;"
            "INSERT INTO Carrier (CarrierID, CarrierName, Description) VALUES (2, 'Motor', 'B 5 XY');"
            // 30: open; 31: invoiced and posted, a quote in its number; 32: deleted; 33: its
            // bill of lading batch-printed.
            "INSERT INTO Shipment (ShipmentID, OrderNo, CustomerID, ShippedDate, WarehouseID, CarrierID,"
            " Salesman2ID, GLPeriod, GLYear, InvoiceNo, Posted, BillOfLadingPrinted, UpdateNo, DeletedAt)"
            " VALUES (30, '0063', 10000, '2024-03-10', 2, 1, 2, 3, 2024, NULL, 0, 0, 1, NULL),"
            " (31, 'O''Brien', 10002, '2024-03-11', 1, 2, 1, 3, 2024, '10005', 1, 1, 3, NULL),"
            " (32, '0065', 10000, '2024-03-13', 2, 2, NULL, 3, 2024, NULL, 0, 0, 1, '2024-03-14 10:00:00'),"
            " (33, '0066', 10000, '2024-03-12', 2, 1, NULL, 3, 2024, NULL, 0, 1, 1, NULL);"
            "INSERT INTO ARInv (ARInvoiceID, CustomerID, InvoiceNo, InvoiceDate, InvoiceAmount, Owing, GLYear,"
            " GLPeriod, Posted, CurrencyID, UpdateNo) VALUES"
            " (5, 10002, '10005', '2024-03-11', 10000, 10000, 2024, 3, 0, 1, 1)");
    }
    void TearDown() override
    {
        // Clears the plugged-in callbacks, which capture locals of the test that set them
        // (invoiced, printedIds, batches), so no later test can call into a finished test's stack.
        sales::shipmentFollowUp() = {};
        SalesFixture::TearDown();
    }
    // The OrderNo column of the list's current dataset, in displayed order; most assertions
    // compare it with an expected sequence.
    static QStringList numbers(TfrmShipments& list) { return datasetColumn(list.query(), "OrderNo"); }
};

// The criteria as bound parameters, the outstanding state and the live rows; no criterion is
// the plain form; a deleted shipment shows under no marks.
TEST_F(ShipmentListTest, TheFilterBindsItsCriteriaAndNeverShowsDeletedShipments)
{
    // No filter and no outstanding mark: shipment 32 is absent because it is deleted.
    TfrmShipments list(db());
    list.show();
    EXPECT_EQ(list.windowTitle(), "Pengiriman");
    // Newest shipped date first: 0066 (03-12), O'Brien (03-11), 0063 (03-10).
    EXPECT_EQ(numbers(list), (QStringList{"0066", "O'Brien", "0063"}));
    // A filter is listed as customer, carrier, warehouse and order number, with zero or empty
    // meaning no criterion. `line` is a fragment the generated statement must contain, and
    // `caption` is the expected title.
    const struct {
        sales::ShipmentFilter filter;
        bool outstanding;
        const char* line;
        QStringList rows;
        const char* caption;
    } cases[] = {
        {{10000, 0, 0, {}},
         true,
         "WHERE (S.CustomerID = :fCustomerID) AND (S.InvoiceNo IS NULL) AND (S.DeletedAt IS NULL)",
         {"0066", "0063"},
         "Pengiriman (Outstanding, Filter)"},
        {{0, 0, 0, "O'Brien"},
         false,
         "WHERE (S.OrderNo = :fOrderNo) AND (S.DeletedAt IS NULL)",
         {"O'Brien"},
         "Pengiriman (Filter)"},
        {{0, 2, 0, {}},
         false,
         "WHERE (S.CarrierID = :fCarrierID) AND (S.DeletedAt IS NULL)",
         {"O'Brien"},
         "Pengiriman (Filter)"},
        {{0, 0, 2, "0065"},
         false,
         "WHERE (S.WarehouseID = :fWarehouseID) AND (S.OrderNo = :fOrderNo) AND (S.DeletedAt IS NULL)",
         {},
         "Pengiriman (Filter)"},
        {{}, true, "WHERE InvoiceNo is null AND S.DeletedAt IS NULL", {"0066", "0063"}, "Pengiriman (Outstanding)"},
        {{}, false, "WHERE S.DeletedAt IS NULL", {"0066", "O'Brien", "0063"}, "Pengiriman"},
    };
    // Every case runs on the same list, so each one sets the outstanding mark itself rather than
    // relying on the case before it. The warehouse-2/'0065' case matches only the deleted shipment
    // 32, so it must list nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        list.setOutstandingChecked(c.outstanding);
        list.applyFilter(c.filter.conditions());
        // The Filter mark follows the criteria: the last two cases pass a default filter and
        // expect the mark off.
        EXPECT_EQ(c.filter.isEmpty(), !list.filterChecked());
        // The check uses contains, not equality, because the statement also carries the select
        // list, joins and ordering.
        EXPECT_TRUE(list.listStatement().contains(c.line)) << list.listStatement().toStdString();
        EXPECT_EQ(numbers(list), c.rows);
        EXPECT_EQ(list.windowTitle(), c.caption);
    }
}

TEST_F(ShipmentListTest, TheListShowsTheJoinedNamesAndSortsWithinTheFilter)
{
    TfrmShipments list(db());
    // These rows come in the default order 0066, O'Brien, 0063. Customer 10002 is Toko Jaya and
    // warehouses 2 and 1 are Cabang and Pusat.
    EXPECT_EQ(datasetColumn(list.query(), "CustomerName"), (QStringList{"Toko Makmur", "Toko Jaya", "Toko Makmur"}));
    EXPECT_EQ(datasetColumn(list.query(), "WarehouseName"), (QStringList{"Cabang", "Pusat", "Cabang"}));
    // Only carrier 2 has a description, so only shipment 31 shows a plate.
    EXPECT_EQ(datasetColumn(list.query(), "PlatNumber"), (QStringList{"", "B 5 XY", ""}));
    // A driver without a first name has no leading blank; none is empty.
    EXPECT_EQ(datasetColumn(list.query(), "Driver"), (QStringList{"", "Andi Wijaya", "Sutrisno"}));
    // The Posting column is the model's last column. Row 1 is O'Brien, which is posted, so it
    // reads "Ya".
    const int posted = list.model()->columnCount() - 1;
    EXPECT_EQ(list.model()->headerData(posted, Qt::Horizontal).toString(), "Posting");
    EXPECT_EQ(list.model()->index(1, posted).data().toString(), "Ya");
    // Row 0 is shipment 33, shipped 2024-03-12, shown in the list's short date format.
    EXPECT_EQ(list.model()->index(0, 0).data().toString(), "12 Mar 24");
    // Setting the mark alone is not enough: mnuOutstandingClick reloads, leaving the uninvoiced
    // 0066 and 0063.
    list.setOutstandingChecked(true);
    list.mnuOutstandingClick();
    // Sorting by order number gives "0063" before "0066" and checks the sort action. Switching
    // back to date restores newest first.
    list.mnuSortOrderNo->trigger();
    EXPECT_EQ(numbers(list), (QStringList{"0063", "0066"}));
    EXPECT_TRUE(list.mnuSortOrderNo->isChecked());
    list.mnuSortDate->trigger();
    EXPECT_EQ(numbers(list), (QStringList{"0066", "0063"}));
    // Re-sorting leaves the title's marks as they were.
    EXPECT_EQ(list.windowTitle(), "Pengiriman (Outstanding)");
}

TEST_F(ShipmentListTest, TheDialogFiltersOutstandingKeepsItsCriteriaAndBatalPutsBackTheChoices)
{
    TfrmShipments list(db());
    list.show();
    // Each queued step handles the next frmShipmentsFilter dialog opened, in queue order. Here one
    // step is used up per mnuFilterClick.
    testing_support::ModalScript script;
    script.then<TfrmShipmentsFilter>("frmShipmentsFilter", [](TfrmShipmentsFilter& d) {
        EXPECT_TRUE(d.cboCustomer->hasFocus());
        EXPECT_FALSE(d.cboWarehouse->isVisible());
        // Customer 10000 with OK leaves 0066 and 0063; O'Brien belongs to 10002.
        d.setCustomerID(10000);
        d.btnOK->click();
    });
    list.mnuFilterClick();
    EXPECT_EQ(list.windowTitle(), "Pengiriman (Filter)");
    EXPECT_EQ(numbers(list), (QStringList{"0066", "0063"}));
    // Outstanding while filtered keeps the customer.
    db().exec("UPDATE Shipment SET InvoiceNo = '10006' WHERE ShipmentID = 33");
    list.findChild<QAction*>("mnuOutstanding")->trigger();
    EXPECT_EQ(list.windowTitle(), "Pengiriman (Outstanding, Filter)");
    EXPECT_EQ(numbers(list), QStringList{"0063"});

    // This step alters carrier, order number and customer, then presses Batal. The checks that
    // follow expect the values of the last OK run and an unchanged list.
    script.then<TfrmShipmentsFilter>("frmShipmentsFilter", [](TfrmShipmentsFilter& d) {
        d.setCarrierID(2);
        d.editOrderNo->setText("X");
        d.setCustomerID(0);
        d.btnCancel->click();
    });
    list.mnuFilterClick();
    // Reads the dialog kept under that name, so the choices from the cancelled run would show here
    // had Batal not put them back.
    auto* dialog = ui::WindowRegistry::instance().findOrCreate<TfrmShipmentsFilter>("frmShipmentsFilter");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->CustomerID(), 10000);
    EXPECT_EQ(dialog->CarrierID(), 0);
    EXPECT_EQ(dialog->editOrderNo->text(), "");
    EXPECT_EQ(numbers(list), QStringList{"0063"});

    // All criteria cleared: the plain form, the Filter mark gone.
    script.then<TfrmShipmentsFilter>("frmShipmentsFilter", [](TfrmShipmentsFilter& d) {
        d.btnReset->click();
        d.btnOK->click();
    });
    list.mnuFilterClick();
    // All three queued steps have been used.
    EXPECT_TRUE(script.done());
    EXPECT_EQ(list.windowTitle(), "Pengiriman (Outstanding)");
    EXPECT_FALSE(list.filterChecked());
    EXPECT_TRUE(list.listStatement().contains("WHERE InvoiceNo is null AND S.DeletedAt IS NULL"));
}

// The main menu's entry: a filtered list is reset to the outstanding live shipments.
TEST_F(ShipmentListTest, TheMainMenuReopensTheOutstandingLiveShipments)
{
    // The opener's callback answers true to every call it gets.
    core::ModuleOpener opener([](const QString&, const QString&) { return true; });
    const core::ModuleEntryDef& entry = *core::moduleEntry("mnuShipmentsClick");
    auto* list = qobject_cast<TfrmShipments*>(opener.open(entry));
    ASSERT_TRUE(list);
    EXPECT_EQ(numbers(*list), (QStringList{"0066", "O'Brien", "0063"}));
    // Filtering by carrier 2 would leave only O'Brien.
    list->applyFilter(sales::ShipmentFilter{0, 2, 0, {}}.conditions());
    // Opening the entry again returns the same window and resets it to the outstanding live rows,
    // 0066 and 0063.
    EXPECT_EQ(opener.open(entry), list);
    EXPECT_EQ(list->windowTitle(), "Pengiriman (Outstanding)");
    EXPECT_EQ(numbers(*list), (QStringList{"0066", "0063"}));
    // Frees the windows the opener and the registry hold; no local in this test owns them.
    ui::WindowRegistry::instance().releaseCompanyWindows();
}

TEST_F(ShipmentListTest, TheOrderListSeesEveryLiveShipmentMadeAgainstTheOrder)
{
    // Shipments 30–32 are tied to order 9, but 32 is deleted. The list therefore shows O'Brien
    // then 0063, newest first, under a Filter mark.
    db().exec("UPDATE Shipment SET OrderID = 9 WHERE ShipmentID IN (30, 31, 32)");
    auto* list = qobject_cast<TfrmShipments*>(sales::openShipmentsForOrder(9));
    ASSERT_TRUE(list);
    EXPECT_EQ(numbers(*list), (QStringList{"O'Brien", "0063"}));
    EXPECT_EQ(list->windowTitle(), "Pengiriman (Filter)");
    ui::WindowRegistry::instance().releaseCompanyWindows();
}

TEST_F(ShipmentListTest, TheReportPrintsTheListsRowsInItsOrder)
{
    TfrmShipments list(db());
    list.setOutstandingChecked(true);
    list.applyFilter(sales::ShipmentFilter{10000, 0, 0, {}}.conditions());
    list.mnuSortOrderNo->trigger();
    // The report takes the list's own statement and parameters, so its rows follow the list's
    // filter and sort. The outstanding flag chooses the title: "Shipments (Outstanding)" when set,
    // "Pengiriman" when not.
    TrptShipments report(db(), list.listStatement(), list.listParameters(), list.outstandingChecked(), false);
    EXPECT_EQ(testing_support::printed(report, "OrderNo"), numbers(list));
    EXPECT_EQ(testing_support::printed(report, "OrderNo"), (QStringList{"0063", "0066"}));
    EXPECT_EQ(testing_support::printed(report, "ShippedDate"), (QStringList{"10 Mar 24", "12 Mar 24"}));
    EXPECT_EQ(testing_support::printed(report, "title"), QStringList{"Shipments (Outstanding)"});
    TrptShipments plain(db(), list.listStatement(), list.listParameters(), false, false);
    EXPECT_EQ(testing_support::printed(plain, "title"), QStringList{"Pengiriman"});
}

TEST_F(ShipmentListTest, DeleteAsksAndMarksThePostedShipmentLeavingItsInvoice)
{
    TfrmShipments list(db());
    // Makes shipment 31 the current row for the delete entry.
    ASSERT_TRUE(list.query().locate("ShipmentID", 31));
    // The first answer is Cancel, so nothing is deleted and all 3 rows stay. The quote in the
    // order number is shown unescaped in the question.
    prompter.answers = {services::mrCancel};
    list.mnuDeleteClick();
    EXPECT_EQ(prompter.lastText(), "Hapus pengiriman order 'O'Brien'?");
    EXPECT_EQ(numbers(list).size(), 3);
    prompter.answers = {services::mrOk};
    list.mnuDeleteClick();
    EXPECT_EQ(numbers(list), (QStringList{"0066", "0063"}));
    // The delete is a mark: DeletedAt is stamped and UpdateNo rises by exactly one, from 3 to 4.
    EXPECT_EQ(scalar("SELECT DeletedAt FROM Shipment WHERE ShipmentID = 31").toString(), "2024-03-15 14:05:09");
    EXPECT_EQ(scalar("SELECT UpdateNo FROM Shipment WHERE ShipmentID = 31").toInt(), 4);
    // Invoice '10005' stays live after its shipment is marked deleted.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ARInv WHERE InvoiceNo = '10005' AND DeletedAt IS NULL").toInt(), 1);
}

// The pop-up "Posting" is enabled only where it would create the shipment's invoice, and then
// creates it for that shipment alone and shows its number.
TEST_F(ShipmentListTest, PostingCreatesTheInvoiceOfAnOpenShipmentOnly)
{
    std::vector<qint64> invoiced;
    TfrmShipments list(db());
    // With no createInvoice plugged in, Posting stays disabled even on the open shipment 30.
    list.enableRowEntries();
    ASSERT_TRUE(list.query().locate("ShipmentID", 30));
    list.enableRowEntries();
    EXPECT_FALSE(list.mnuPopupPost->isEnabled());  // nothing plugged in
    sales::shipmentFollowUp().createInvoice = [&](qint64 id, QWidget*) {
        invoiced.push_back(id);
        db().exec("UPDATE Shipment SET InvoiceNo = '10006', Posted = 1 WHERE ShipmentID = " + std::to_string(id));
    };
    const struct {
        int shipment;
        bool autoInvoice, enabled;
    } cases[] = {{31, false, false}, {33, false, false}, {30, true, false}, {30, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shipment);
        db().exec(std::string("UPDATE Company SET AutoCreateInvoice = ") + (c.autoInvoice ? "1" : "0"));
        ASSERT_TRUE(list.query().locate("ShipmentID", c.shipment));
        list.enableRowEntries();
        EXPECT_EQ(list.mnuPopupPost->isEnabled(), c.enabled);
        // The click runs in every case, yet only 30 is invoiced, and only once, so a click while
        // disabled does nothing.
        list.mnuPopupPostClick();
    }
    EXPECT_EQ(invoiced, std::vector<qint64>{30});
    // The current row is re-read after posting and shows the new invoice number; Posting is then
    // disabled.
    EXPECT_EQ(list.query().value("InvoiceNo").toString(), "10006");
    list.enableRowEntries();
    EXPECT_FALSE(list.mnuPopupPost->isEnabled());
}

TEST_F(ShipmentListTest, BillOfLadingAndBatchEntriesRunThePluggedWindowsAfterThePrinterCheck)
{
    std::vector<qint64> printedIds;
    TfrmShipments list(db());
    list.enableRowEntries();
    // With nothing plugged in, on the first row (shipment 33), all three entries are disabled.
    for (QAction* a : {list.mnuPrintBillOfLading, list.mnuPrintBillsOfLading, list.findChild<QAction*>("mnuPost")})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();

    sales::ShipmentFollowUp& plugged = sales::shipmentFollowUp();
    plugged.printBillOfLading = [&](qint64 id) { printedIds.push_back(id); };
    int batches = 0;
    // The factory returns a fresh dialog under the object name the modal script waits for, and
    // counts each call.
    plugged.billsOfLadingDialog = [&](db::Database&) {
        ++batches;
        auto d = std::make_unique<QDialog>();
        d->setObjectName("frmBillsOfLadingPrint");
        return d;
    };
    ASSERT_TRUE(list.query().locate("ShipmentID", 33));
    list.enableRowEntries();
    EXPECT_TRUE(list.mnuPrintBillOfLading->isEnabled());
    EXPECT_TRUE(list.mnuPrintBillsOfLading->isEnabled());
    // Without a default printer both clicks stop at the check: no callback runs, and the prompter
    // shows the missing-printer message.
    printers.printerPresent = false;
    list.mnuPrintBillOfLadingClick();
    list.mnuPrintBillsOfLadingClick();
    EXPECT_TRUE(printedIds.empty());
    EXPECT_EQ(batches, 0);
    EXPECT_TRUE(prompter.lastText().startsWith("Default printer tidak ditemukan."))
        << prompter.lastText().toStdString();

    printers.printerPresent = true;
    list.mnuPrintBillOfLadingClick();
    EXPECT_EQ(printedIds, std::vector<qint64>{33});
    // The batch dialog returning OK re-reads the list.
    db().exec("UPDATE Shipment SET OrderNo = '0067' WHERE ShipmentID = 33");
    testing_support::ModalScript script;
    script.then<QDialog>("frmBillsOfLadingPrint", [](QDialog& d) { d.accept(); });
    list.mnuPrintBillsOfLadingClick();
    EXPECT_EQ(batches, 1);
    EXPECT_EQ(numbers(list).first(), "0067");
}

TEST_F(ShipmentListTest, AnEmptyListEditsANewShipmentAndDeletesNothing)
{
    // Every shipment is marked deleted, so the list opens empty.
    db().exec("UPDATE Shipment SET DeletedAt = '2024-03-14 10:00:00'");
    TfrmShipments list(db());
    list.show();
    ASSERT_TRUE(list.query().isEmpty());
    prompter.messages.clear();
    // Delete and Customer on an empty list ask nothing and report nothing.
    list.mnuDeleteClick();
    list.mnuCustomer->trigger();
    EXPECT_TRUE(prompter.messages.empty());
    // Edit with no current row opens a new-document editor. It is found among the visible
    // top-level widgets and deleted by hand, as no local owns it.
    list.mnuEditClick();
    TfrmShipment* editor = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<TfrmShipment*>(w); s && s->isVisible()) editor = s;
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isNewDocument());
    delete editor;
}

TEST_F(ShipmentListTest, CustomerOpensTheShipmentsCustomerWhenItStillExists)
{
    // Shipment 33 is pointed at customer 10999, for which the test expects no customer editor to
    // open.
    db().exec("UPDATE Shipment SET CustomerID = 10999 WHERE ShipmentID = 33");
    TfrmShipments list(db());
    const auto editors = [] {
        QList<QWidget*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName().startsWith("frmCustomer")) found << w;
        return found;
    };
    ASSERT_TRUE(list.query().locate("ShipmentID", 33));
    list.mnuCustomer->trigger();
    EXPECT_TRUE(editors().isEmpty());
    ASSERT_TRUE(list.query().locate("ShipmentID", 30));
    list.mnuCustomer->trigger();
    // Shipment 30's customer 10000 opens exactly one visible frmCustomer window, which is then
    // deleted.
    ASSERT_EQ(editors().size(), 1);
    qDeleteAll(editors());
}

}  // namespace
