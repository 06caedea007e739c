// The sales order list: its marks and filter line, the filter dialog, sorting by number as
// text, the find over the whole list, delete with the order's lines, the copy held in memory,
// the printed list, the customer and shipments entries, and an empty list.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include "SalesFixture.h"
#include "core/LookUpsData.h"
#include "core/MainMenu.h"
#include "core/ModalScript.h"
#include "core/ModuleOpener.h"
#include "core/PartyFindScript.h"
#include "platform/db/Clock.h"
#include "platform/report/Report.h"
#include "platform/ui/WindowRegistry.h"
#include "sales/SalesOrderForm.h"
#include "sales/SalesOrdersForm.h"
#include "sales/ShipmentForm.h"
#include "support/TestSupport.h"

using namespace sales_test;
using testing_support::datasetColumn;

namespace {

// Fixture for the sales order list tests: it seeds five orders covering on-order, quotation and
// completed statuses, two customers and two carriers, plus three order lines on orders 1 and 3.
class SalesOrderListTest : public SalesFixture {
protected:
    void SetUp() override
    {
        // The base fixture runs first, so db() and the prompter and printers doubles are ready
        // before any rows are inserted.
        SalesFixture::SetUp();
        // Shipment windows are registered so that the list's shipments entry can open the shipment
        // list through the window registry.
        sales::registerShipmentWindows();
        // Sales order windows are registered so the registry and the module opener can create the
        // list, the editor and their dialogs by name.
        sales::registerSalesOrderWindows();
        // 1, 2: on order (customer 10000 by carrier 1, 10002 by carrier 2); 3: a quotation;
        // 4: completed; 5: on order for 10000 by carrier 2.
        db().exec(
            "INSERT INTO Carrier (CarrierID, CarrierName) VALUES (2, 'Motor');"
            "INSERT INTO SOrder (OrderID, OrderNo, OrderDate, RequestedShipDate, CustomerID, CarrierID, OrderStatus,"
            " PkSlipPrinted, OrderAmount, NumberOfShipments, UpdateNo) VALUES"
            " (1, '10001', '2024-03-01', '2024-03-05', 10000, 1, 2, 0, 100000 * 10000, 0, 1),"
            " (2, '100000', '2024-03-02', '2024-03-04', 10002, 2, 2, 1, 20000 * 10000, 0, 1),"
            " (3, '10003', '2024-03-03', '2024-03-06', 10000, 1, 1, 0, 30000 * 10000, 0, 1),"
            " (4, '10004', '2024-03-04', '2024-03-07', 10000, 1, 3, 1, 40000 * 10000, 1, 1),"
            " (5, '10005', '2024-03-05', '2024-03-08', 10000, 2, 2, 0, 50000 * 10000, 0, 1);"
            "INSERT INTO SOrdDet (OrderID, Seq, ItemID, QtyOrdered, UnitPrice) VALUES"
            " (1, 1, 10000, 10, 10000 * 10000), (3, 1, 10000, 2, 9000 * 10000), (3, 4, 10001, 1, 12000 * 10000)");
        // The control row supplies the next order id and number, which a copied order takes
        // instead of its source's number.
        db().exec("INSERT INTO ARInvCtl (NextOrderID, NextOrderNo) VALUES (200, 20000)");
        // The lookup tables are refreshed after the inserts so they see rows added here, such as
        // carrier 2.
        core::dmLookUps().tblCustomer().refresh();
        core::dmLookUps().tblCarrier().refresh();
    }
    // Gives the OrderNo of every row in the list's current row order, as text.
    static QStringList numbers(TfrmSalesOrders& list) { return datasetColumn(list.query(), "OrderNo"); }
    // Finds a menu action by object name; it returns nullptr if none exists, and the tests
    // dereference it directly.
    static QAction* action(TfrmSalesOrders& list, const char* name) { return list.findChild<QAction*>(name); }
    // Runs a one-value SQL query and reads the value as an int, used to count stored orders and
    // lines.
    int count(const std::string& sql) { return scalar(sql.c_str()).toInt(); }
};

// The marks, the filter's bound criteria and the caption together.
TEST_F(SalesOrderListTest, MarksAndFilterMakeTheConditionLineAndCaption)
{
    // The default view shows only on-order rows, in the order 5, 2, 1, later orders first.
    TfrmSalesOrders list(db());
    list.show();
    EXPECT_EQ(list.windowTitle(), "Order Penjualan (Outstanding)");
    EXPECT_EQ(numbers(list), (QStringList{"10005", "100000", "10001"}));

    // Each case sets the two marks and up to two bound criteria, then checks the statement text,
    // the rows and the caption.
    const struct {
        int customer, carrier;
        bool outstanding, quotes;
        const char* line;
        QStringList rows;
        const char* caption;
    } cases[] = {
        {10000,
         1,
         true,
         false,
         "WHERE (O.CustomerID = :fCustomerID) AND (O.CarrierID = :fCarrierID) AND (O.OrderStatus = 2)",
         {"10001"},
         "Order Penjualan (Outstanding, Filter)"},
        {0,
         2,
         true,
         false,
         "WHERE (O.CarrierID = :fCarrierID) AND (O.OrderStatus = 2)",
         {"10005", "100000"},
         "Order Penjualan (Outstanding, Filter)"},
        {10000,
         0,
         false,
         true,
         "WHERE (O.CustomerID = :fCustomerID) AND (O.OrderStatus = 1)",
         {"10003"},
         "Order Penjualan (Quotes, Filter)"},
        {10000,
         0,
         false,
         false,
         "WHERE (O.CustomerID = :fCustomerID)\n",
         {"10005", "10004", "10003", "10001"},
         "Order Penjualan (Filter)"},
        {0, 0, true, false, "WHERE OrderStatus = 2\n", {"10005", "100000", "10001"}, "Order Penjualan (Outstanding)"},
        {0, 0, false, false, "ORDER BY", {"10005", "10004", "10003", "100000", "10001"}, "Order Penjualan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The Outstanding mark adds OrderStatus = 2 and the Quotes mark adds OrderStatus = 1, each
        // joined with AND after the filter's criteria.
        list.setOutstandingChecked(c.outstanding);
        action(list, "mnuWorkSheets")->setChecked(c.quotes);
        ui::FilterConditions f;
        // A zero customer or carrier means that criterion is left out; for example, case two keeps
        // only the carrier and matches orders 5 and 2.
        if (c.customer) f.add("(O.CustomerID = :fCustomerID)", {{"fCustomerID", c.customer}});
        if (c.carrier) f.add("(O.CarrierID = :fCarrierID)", {{"fCarrierID", c.carrier}});
        // applyFilter rebuilds the statement from the marks and criteria, requeries and recomputes
        // the caption; "Filter" appears only while criteria are present.
        list.applyFilter(f);
        // The full statement is streamed on failure so a mismatch in the clause is visible.
        EXPECT_TRUE(list.listStatement().contains(c.line)) << list.listStatement().toStdString();
        EXPECT_EQ(numbers(list), c.rows);
        EXPECT_EQ(list.windowTitle(), c.caption);
    }
    EXPECT_FALSE(list.listStatement().contains("WHERE"));

    // "&Quotes" clears Outstanding; unticking it again shows every status.
    list.setOutstandingChecked(true);
    // An empty FilterConditions clears any criteria left by the loop before the Quotes action is
    // exercised.
    list.applyFilter({});
    QAction* quotes = action(list, "mnuWorkSheets");
    EXPECT_EQ(quotes->text(), "&Quotes");
    EXPECT_EQ(quotes->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Ticking Quotes unticks Outstanding, so only the quotation, order 10003, remains.
    quotes->trigger();
    EXPECT_FALSE(list.outstandingChecked());
    EXPECT_EQ(numbers(list), QStringList{"10003"});
    EXPECT_EQ(list.windowTitle(), "Order Penjualan (Quotes)");
    // The report title follows the window caption, including the Quotes marker.
    EXPECT_EQ(list.reportTitle(), "Order Penjualan (Quotes)");
    // Triggering again unticks Quotes and leaves no status condition, so all five orders show.
    quotes->trigger();
    EXPECT_EQ(numbers(list).size(), 5);
}

TEST_F(SalesOrderListTest, TheFilterDialogSetsAndClearsTheMark)
{
    // The list is taken from the window registry, as the filter action's dialog is, and is closed
    // at the end.
    auto* list = ui::WindowRegistry::instance().findOrCreate<TfrmSalesOrders>("frmSalesOrders");
    list->show();
    // The handler is queued before the trigger because the filter dialog is modal; script.done
    // confirms that the handler actually ran.
    auto run = [&](int customer, int carrier) {
        testing_support::ModalScript script;
        script.then<TfrmSalesOrdersFilter>("frmSalesOrdersFilter", [&](TfrmSalesOrdersFilter& d) {
            d.setCustomerID(customer);
            d.setCarrierID(carrier);
            d.findChild<QPushButton*>("btnOK")->click();
        });
        action(*list, "mnuFilter")->trigger();
        ASSERT_TRUE(script.done());
    };
    // Carrier 2 alone matches orders 5 and 2 among the outstanding ones and sets the filter mark.
    run(0, 2);
    EXPECT_TRUE(list->filterChecked());
    EXPECT_EQ(numbers(*list), (QStringList{"10005", "100000"}));
    // Accepting the dialog with both values zero clears the filter mark and leaves only the
    // Outstanding condition.
    run(0, 0);
    EXPECT_FALSE(list->filterChecked());
    EXPECT_TRUE(list->listStatement().contains("WHERE OrderStatus = 2\n"));
    EXPECT_EQ(numbers(*list).size(), 3);
    list->close();
}

// The main menu's entry reopens the list on the outstanding orders, the quotes and the filter cleared.
TEST_F(SalesOrderListTest, TheMainMenuReopensTheOutstandingOrders)
{
    // The opener's callback returns true for every call it receives.
    core::ModuleOpener opener([](const QString&, const QString&) { return true; });
    const core::ModuleEntryDef& entry = *core::moduleEntry("mnuSalesOrdersClick");
    // The opener returns a QWidget, so the cast checks that the entry really opened the sales
    // order list.
    auto* list = qobject_cast<TfrmSalesOrders*>(opener.open(entry));
    ASSERT_TRUE(list);
    EXPECT_EQ(numbers(*list), (QStringList{"10005", "100000", "10001"}));
    action(*list, "mnuWorkSheets")->trigger();
    list->applyFilter(ui::FilterConditions().add("(O.CarrierID = :fCarrierID)", {{"fCarrierID", 2}}));
    EXPECT_EQ(list->windowTitle(), "Order Penjualan (Quotes, Filter)");
    // Opening the same entry again returns the existing window and resets it: Quotes unticked,
    // criteria dropped and Outstanding restored.
    EXPECT_EQ(opener.open(entry), list);
    EXPECT_FALSE(list->quotesChecked());
    EXPECT_EQ(list->windowTitle(), "Order Penjualan (Outstanding)");
    EXPECT_EQ(numbers(*list), (QStringList{"10005", "100000", "10001"}));
    // The registry's windows are released so that later tests do not find this list already open.
    ui::WindowRegistry::instance().releaseCompanyWindows();
}

TEST_F(SalesOrderListTest, SortingByNumberComparesText)
{
    TfrmSalesOrders list(db());
    // All statuses are shown so the sort covers every order, including the completed one and the
    // quotation.
    list.setOutstandingChecked(false);
    list.applyFilter({});
    action(list, "mnuSortOrderNo")->trigger();
    // Numbers sort as text: "100000" precedes "10001" because at the fifth character '0' is less
    // than '1'.
    EXPECT_EQ(numbers(list), (QStringList{"100000", "10001", "10003", "10004", "10005"}));
    action(list, "mnuSortShipDate")->trigger();
    // The requested ship dates in the setup run 03-04, 03-05, 03-06, 03-07, 03-08 for 100000,
    // 10001, 10003, 10004, 10005, so the ship-date sort gives the same sequence.
    EXPECT_EQ(numbers(list), (QStringList{"100000", "10001", "10003", "10004", "10005"}));
}

// The find looks through the whole list, also rows beyond the first screen.
TEST_F(SalesOrderListTest, FindLooksThroughTheListAndNamesWhatItMissed)
{
    // Sixty extra outstanding orders, numbered "21000" to "21059", make the list longer than one
    // screen of rows.
    for (int i = 0; i < 60; ++i)
        db().exec("INSERT INTO SOrder (OrderID, OrderNo, OrderDate, CustomerID, OrderStatus, UpdateNo) VALUES (" +
                  std::to_string(100 + i) + ", '2" + std::to_string(1000 + i) + "', '2024-04-01', 10004, 2, 1)");
    auto* list = ui::WindowRegistry::instance().findOrCreate<TfrmSalesOrders>("frmSalesOrders");
    list->show();
    const struct {
        const char* customer;
        const char* order;
        // When set, the OrderNo the list's current row should have after the find.
        const char* found;    // the order the list moves to, or nullptr
        // When set, the text the prompter shows; an empty message means the find succeeded
        // silently.
        const char* message;  // the refusal, or nullptr
    } cases[] = {
        {"1001", "10005", "10005", nullptr},
        {"", "10001", "10001", nullptr},
        {"1003", "", "100000", nullptr},
        {"1001", "100000", nullptr, "Order '100000' tidak ditemukan untuk 'Toko Makmur'"},
        {"", "99999", nullptr, "Order '99999' tidak ditemukan"},
        {"1004", "", nullptr, "Tidak ada order untuk 'Yayasan'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        // Each find starts from the first row so a hit cannot come from where the previous case
        // left the cursor.
        list->query().first();
        // The helper fills the find dialog's customer and order fields, accepts it and returns any
        // message the prompter received.
        const QString message =
            testing_support::findThroughDialog(*list, prompter, "frmSalesOrdersFind", "editCustomer", "editOrder",
                                               QString::fromLatin1(c.customer), QString::fromLatin1(c.order));
        EXPECT_EQ(message, QString::fromLatin1(c.message ? c.message : ""));
        if (c.found) {
            EXPECT_EQ(list->query().asString("OrderNo"), c.found);
        }
    }
    // The last rows lie beyond the first screen page.
    list->query().first();
    // The helper returns an empty string on success, so the find for "21000" must report nothing.
    EXPECT_EQ(testing_support::findThroughDialog(*list, prompter, "frmSalesOrdersFind", "editCustomer", "editOrder", "",
                                                 "21000"),
              "");
    EXPECT_EQ(list->query().asString("OrderNo"), "21000");
    list->close();
}

TEST_F(SalesOrderListTest, DeleteAsksThenRemovesTheOrderWithItsLines)
{
    TfrmSalesOrders list(db());
    list.setOutstandingChecked(false);
    list.applyFilter({});
    // Order 10003 is the quotation that has two lines, Seq 1 and Seq 4.
    ASSERT_TRUE(list.query().locate("OrderNo", QStringLiteral("10003")));
    // Answers are consumed in order; Cancel on the confirmation must leave the order and both of
    // its lines.
    prompter.answers.push_back(services::mrCancel);
    action(list, "mnuDelete")->trigger();
    EXPECT_EQ(count("SELECT COUNT(*) FROM SOrdDet WHERE OrderID = 3"), 2);
    EXPECT_EQ(prompter.lastText(), "Hapus order 10003 dan detailnya?");

    // With OK the order and its lines are both removed, and the list no longer shows it.
    prompter.answers.push_back(services::mrOk);
    action(list, "mnuDelete")->trigger();
    EXPECT_EQ(count("SELECT COUNT(*) FROM SOrder WHERE OrderID = 3"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SOrdDet WHERE OrderID = 3"), 0);
    EXPECT_FALSE(numbers(list).contains("10003"));

    // An order with shipments stays, lines and all.
    ASSERT_TRUE(list.query().locate("OrderNo", QStringLiteral("10004")));
    // Order 10004 has NumberOfShipments 1, so the delete is refused with a message even though OK
    // is queued.
    prompter.answers.push_back(services::mrOk);
    action(list, "mnuDelete")->trigger();
    EXPECT_EQ(prompter.lastText(), "Order tidak bisa dihapus...\rPengiriman telah dilakukan");
    // The refused order is still stored.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SOrder WHERE OrderID = 4"), 1);
}

// A copy is a new order in the editor: new number, today's dates, the status rule, the
// source's lines in memory with the price question, nothing stored until it is saved.
TEST_F(SalesOrderListTest, CopyHoldsTheNewOrderInMemoryAndAsksAboutChangedPrices)
{
    // The counts are taken before the copy so that the check after the editor is destroyed proves
    // nothing was written.
    const int ordersBefore = count("SELECT COUNT(*) FROM SOrder");
    const int linesBefore = count("SELECT COUNT(*) FROM SOrdDet");
    db().exec(
        "UPDATE SOrder SET PurchaseOrderNo = 'PO-7', Description = 'Kirim pagi', FrtPaymentMethod = 3,"
        " ShiptoID = 1 WHERE OrderID = 3");
    {
        // The quotation: Tepung's price list price (10,000) differs from the copied 9,000 ("No"
        // keeps 9,000); Gula has no price-list price, so it differs too ("Yes" takes none).
        auto editor = std::make_unique<TfrmSalesOrder>(db());
        // One answer per prompted line, in line order: No for the first line keeps the copied
        // 9,000, Yes for the second takes the empty price-list price.
        prompter.answers = {services::mrNo, services::mrYes};
        // openCopy loads order 3 into the editor as a new document; it returns false when the
        // source order does not exist.
        ASSERT_TRUE(editor->openCopy(3));
        EXPECT_EQ(editor->windowTitle(), "New (copied) Sales Order");
        const db::Query& h = editor->header();
        // The quotation stays a quotation (status 1), while the number changes and the order date
        // becomes the clock's today.
        EXPECT_EQ(h.asInt("OrderStatus"), 1);
        EXPECT_NE(h.asString("OrderNo"), "10003");
        EXPECT_EQ(h.asDate("OrderDate"), db::Clock::instance().today());
        EXPECT_EQ(h.asInt("CustomerID"), 10000);
        EXPECT_EQ(h.asInt("ShiptoID"), 1);
        EXPECT_EQ(h.asString("PurchaseOrderNo"), "PO-7");
        EXPECT_EQ(h.asInt("FrtPaymentMethod"), 3);
        // The copy's packing slip flag starts cleared, whatever the source had.
        EXPECT_FALSE(h.asBool("PkSlipPrinted"));
        // Both copied lines asked the price question, one message each.
        EXPECT_EQ(prompter.messages.size(), 2u);
        EXPECT_EQ(prompter.messages[0].text,
                  "'Tepung' harga defaul tidak sama dengan harga asli.\rGunakan harga default?");
        db::Query& l = *editor->lines();
        EXPECT_EQ(datasetColumn(l, "Seq"), (QStringList{"1", "4"}));
        l.first();
        EXPECT_EQ(l.asMoney("UnitPrice"), money(9000));
        l.next();
        EXPECT_TRUE(l.isNull("UnitPrice"));
        EXPECT_EQ(editor->NextDetailLineNo, 5);
        // Closing without saving stores nothing.
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM SOrder"), ordersBefore);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SOrdDet"), linesBefore);

    // An order of another status becomes an order on order; same prices ask nothing.
    prompter.messages.clear();
    auto editor = std::make_unique<TfrmSalesOrder>(db());
    ASSERT_TRUE(editor->openCopy(1));
    // Order 1 was on order (status 2) and stays on order; its line price matches the price list,
    // so no question is asked.
    EXPECT_EQ(editor->header().asInt("OrderStatus"), 2);
    EXPECT_TRUE(prompter.messages.empty());
    // A source id with no stored order makes openCopy return false.
    EXPECT_FALSE(editor->openCopy(999));

    // A customer suspended since: the refusal is shown and the copy opens without it or lines.
    db().exec("UPDATE SOrder SET CustomerID = 10001 WHERE OrderID = 3");
    prompter.messages.clear();
    auto refused = std::make_unique<TfrmSalesOrder>(db());
    // The copy still opens; the single message is the refusal, and the header has no customer and
    // no lines.
    ASSERT_TRUE(refused->openCopy(3));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(refused->header().isNull("CustomerID"));
    EXPECT_EQ(refused->lines()->recordCount(), 0);
}

TEST_F(SalesOrderListTest, TheReportPrintsTheListsRowsWithTheirTotal)
{
    TfrmSalesOrders list(db());
    // The report runs the list's own statement, parameters and title, so it prints exactly the
    // rows the list shows.
    TrptSalesOrders report(db(), list.listStatement(), list.listParameters(), list.reportTitle(), false);
    const report::Document doc = report.render();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].texts("OrderNo"), (QStringList{"10005", "100000", "10001"}));
    EXPECT_EQ(doc.pages[0].texts("StatusName"), (QStringList{"On Order", "On Order", "On Order"}));
    EXPECT_EQ(doc.pages[0].texts("PkSlipText"), (QStringList{"Tidak", "Ya", "Tidak"}));
    // The total sums the three outstanding orders: 50,000 + 20,000 + 100,000 = 170,000.00; amounts
    // are stored multiplied by 10000.
    EXPECT_EQ(doc.pages[0].texts("totOrderAmount"), QStringList{"170,000.00"});
    EXPECT_TRUE(doc.pages[0].hasText("Order Penjualan (Outstanding)"));

    // An empty list prints without the total.
    list.applyFilter(ui::FilterConditions().add("(O.CustomerID = :fCustomerID)", {{"fCustomerID", 10004}}));
    ASSERT_EQ(list.query().recordCount(), 0);
    TrptSalesOrders empty(db(), list.listStatement(), list.listParameters(), "Order Penjualan", false);
    const report::Document none = empty.render();
    // With no rows the total band prints nothing, not even its label.
    EXPECT_TRUE(none.pages[0].texts("totOrderAmount").isEmpty());
    EXPECT_FALSE(none.pages[0].hasText("Total:"));
}

TEST_F(SalesOrderListTest, RowEntriesFollowTheCurrentOrderAndAnEmptyListDoesNothing)
{
    // Only customer 10000 gets an e-mail address, so the e-mail entry is enabled for its orders
    // and disabled for order 100000.
    db().exec("UPDATE Customer SET Phone = '021-777', Email = 'toko@makmur.id' WHERE CustomerID = 10000");
    TfrmSalesOrders list(db());
    list.show();
    ASSERT_TRUE(list.query().locate("OrderNo", QStringLiteral("10001")));
    // Emitting aboutToShow runs the popup's enabling logic without opening the menu.
    emit list.findChild<QMenu*>("popupGrid")->aboutToShow();
    EXPECT_TRUE(list.mnuEMail->isEnabled());
    // Order 10001 has NumberOfShipments 0 in the setup, and its popup shipments entry is expected
    // disabled.
    EXPECT_FALSE(list.mnuPopupShipments->isEnabled());
    EXPECT_FALSE(list.mnuCopy->isVisible());
    EXPECT_FALSE(list.mnuPrintQuote->isVisible());
    ASSERT_TRUE(list.query().locate("OrderNo", QStringLiteral("100000")));
    emit list.findChild<QMenu*>("popupGrid")->aboutToShow();
    EXPECT_FALSE(list.mnuEMail->isEnabled());
    ASSERT_TRUE(list.query().locate("OrderNo", QStringLiteral("10001")));

    // The order's shipments: the shipment list filtered to those made against it, invoiced ones
    // included.
    list.mnuShipmentsClick();
    auto* shipments = ui::WindowRegistry::instance().findInstance("frmShipments");
    ASSERT_NE(shipments, nullptr);
    EXPECT_TRUE(static_cast<ui::ListWindow*>(shipments)->listStatement().contains("(S.OrderID = :fOrderID)"));
    shipments->close();

    // Nothing to act on: Delete, Copy and the single slip do nothing; Edit opens a new order.
    db().exec("DELETE FROM SOrdDet; DELETE FROM SOrder");
    // A refresh requeries, bringing the list to zero rows.
    list.mnuRefreshClick();
    ASSERT_EQ(list.query().recordCount(), 0);
    action(list, "mnuDelete")->trigger();
    list.mnuCopyClick();
    list.mnuPrintPickingSlipClick();
    // None of the entries prompted or printed on the empty list.
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_TRUE(printers.jobs.empty());
    // Edit with no current row opens the editor on a new order instead of doing nothing.
    action(list, "mnuEdit")->trigger();
    QWidget* editor = ui::WindowRegistry::instance().findInstance("frmSalesOrder");
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(static_cast<TfrmSalesOrder*>(editor)->isNewDocument());
    editor->close();
}

}  // namespace

// At the size it opens with, the list shows its last column ("Cetak") whole.
TEST_F(SalesOrderListTest, TheListOpensWideEnoughForEveryColumn)
{
    // This test sits outside the anonymous namespace but uses the same fixture.
    auto* list = ui::WindowRegistry::instance().findOrCreate<TfrmSalesOrders>("frmSalesOrders");
    list->show();
    // Pending events are processed so that the layout and column sizes settle before they are
    // measured.
    QApplication::processEvents();
    QTableView* grid = list->grid();
    // If the header's total length fits the viewport width, no column, the last one included, is
    // clipped.
    EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width());
}
