// The shipping reports on a real company file: which shipments and lines each selection
// prints (shipments without a driver included, deleted ones never), the line amounts and
// totals (kept per currency), the selection text, and the wizard's pages and preview.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/LookUpsData.h"
#include "core/MainMenu.h"
#include "core/ModuleOpener.h"
#include "core/Session.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "receivables/ReceivablesFixture.h"
#include "sales/SOReportsForm.h"
#include "sales/SalesOrderReports.h"
#include "support/TestDoubles.h"
#include "support/TestSupport.h"

namespace {

using sales::ShippingReportSelection;

// Customer and item ids share values: Makmur and Tepung are both 10000, Baru and Gula both 10001.
// Only the argument position in chosen() tells a customer from an item.
constexpr int Makmur = 10000, Baru = 10001, Tepung = 10000, Gula = 10001;

// Wraps printedTexts so each assertion compares every text the rendered document printed under one
// item name as a single list, one entry per printed occurrence.
QStringList texts(const report::Document& doc, const char* item)
{
    return testing_support::printedTexts(doc, QString::fromLatin1(item));
}

class SOReportsTest : public receivables_test::ReceivablesFixture {
protected:
    // The seeded amounts are written as units times 10000 and print with two decimals. For
    // example, OrderAmount 100 * 10000 prints as 100.00. Shipment 5004 carries 99.00 that must
    // never reach a total because it is deleted, and return 7002 is deleted the same way.
    void SetUp() override
    {
        ReceivablesFixture::SetUp();
        // Tepung is priced per 50 kg sack. 5002 has no driver, 5004 is deleted.
        db().exec(
            "UPDATE Item SET UnitWgtGross = 50 WHERE ItemID = 10000;"
            "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName) VALUES (10001, '1002', 'Toko Baru');"
            "INSERT INTO Carrier (CarrierID, CarrierName) VALUES (1, 'Kilat');"
            "INSERT INTO Shipment (ShipmentID, OrderNo, CustomerID, ShippedDate, CarrierID, Salesman2ID, OrderAmount,"
            " InvoiceNo, DeletedAt) VALUES"
            " (1, '5001', 10000, '2024-03-05', 1, 2, 100 * 10000, '9001', NULL),"
            " (2, '5002', 10000, '2024-03-06', NULL, NULL, 30 * 10000, NULL, NULL),"
            " (3, '5003', 10001, '2024-03-07', 1, 1, 20 * 10000, NULL, NULL),"
            " (4, '5004', 10000, '2024-03-08', 1, 1, 99 * 10000, NULL, '2024-03-09 10:00:00');"
            "INSERT INTO ShipDet (ShipmentID, Seq, ItemID, QtyShipped, UnitPrice) VALUES"
            " (1, 1, 10000, 100, 20 * 10000), (1, 2, 10001, 3, 2.5 * 10000), (2, 1, 10001, 2, 10000),"
            " (3, 1, 10000, 50, 20 * 10000), (4, 1, 10000, 50, 20 * 10000);"
            "INSERT INTO SOReturn (SOReturnID, ReturnNo, ShipmentID, CustomerID, ReturnDate, DeletedAt) VALUES"
            " (1, '7001', 1, 10000, '2024-04-01', NULL), (2, '7002', 1, 10000, '2024-04-02', '2024-04-03 08:00:00');"
            "INSERT INTO SORetDet (SOReturnID, Seq, ItemID, QtyReturn, UnitPrice) VALUES"
            " (1, 1, 10001, 1, 2.5 * 10000), (2, 1, 10001, 1, 2.5 * 10000);");
        // Loads the company only after the inserts, so the settings the reports read already
        // reflect this data.
        core::Session::current().company().load(db());
        // The lookups may be open from the base fixture. Refreshing them lets the reports see the
        // new customer and Tepung's 50 kg sack weight instead of cached rows.
        for (const char* table : {"tblCustomer", "tblItem"})
            core::dmLookUps().refreshIfOpen(QString::fromLatin1(table));
    }
    // A zero id or an empty text means "no restriction". The name and text go into the printed
    // selection label, not into the query.
    static ShippingReportSelection chosen(int customer, const char* name, int item, const char* itemText)
    {
        return {customer, QString::fromUtf8(name), item, QString::fromUtf8(itemText)};
    }
};

TEST_F(SOReportsTest, TheRegisterListsWholeLiveShipmentsWithOrWithoutADriver)
{
    // An empty total means the case prints no rows, so its total is not checked. For example, Toko
    // Baru's only shipment carries Tepung, so choosing Gula for that customer leaves nothing.
    const struct {
        ShippingReportSelection selection;
        QStringList shipments;
        QString label, total;
    } cases[] = {
        {chosen(0, "", 0, ""), {"5001", "5002", "5003"}, "", "150.00"},
        {chosen(Makmur, "Toko Makmur", 0, ""), {"5001", "5002"}, "Customer: Toko Makmur", "130.00"},
        {chosen(0, "", Tepung, "Tepung"), {"5001", "5003"}, "Item: Tepung", "120.00"},
        {chosen(Makmur, "Toko Makmur", Tepung, "Tepung"), {"5001"}, "Customer: Toko Makmur     Item: Tepung", "100.00"},
        {chosen(Baru, "Toko Baru", Gula, "Gula"), {}, "Customer: Toko Baru     Item: Gula", ""},
    };
    // Worked totals: all live shipments give 100 + 30 + 20 = 150.00, and 5004's 99 is left out.
    // Makmur gives 100 + 30 = 130.00. Tepung appears on 5001 and 5003, giving 100 + 20 = 120.00.
    // The label joins the customer and item parts with five spaces.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        const report::Document doc = TrptSalesOrderStatus(db(), c.selection, false).render();
        EXPECT_EQ(texts(doc, "OrderNo"), c.shipments);
        EXPECT_EQ(texts(doc, "lblSelection"), QStringList{c.label});
        // An empty document may print no total at all, so the comparison is skipped rather than
        // expecting a blank.
        if (!c.total.isEmpty()) {
            EXPECT_EQ(texts(doc, "totOrderAmount"), QStringList{c.total});
        }
    }
    const report::Document doc = TrptSalesOrderStatus(db(), chosen(0, "", 0, ""), false).render();
    // 5002 has neither driver nor carrier, yet its row stays with both columns blank. The other
    // two rows take their driver from Salesman2ID.
    EXPECT_EQ(texts(doc, "Driver"), (QStringList{"Sutrisno", "", "Andi Wijaya"}));
    EXPECT_EQ(texts(doc, "CarrierName"), (QStringList{"Kilat", "", "Kilat"}));
    // Dates print as two-digit day, short month name and two-digit year.
    EXPECT_EQ(texts(doc, "ShippedDate")[0], "05 Mar 24");

    // 5001 and 5002 belong to one sales order: a blank line follows the pair, none a single one.
    db().exec("UPDATE Shipment SET OrderID = 7 WHERE ShipmentID IN (1, 2)");
    // Rendered again after the grouping update, because the layout depends on OrderID and the
    // earlier document no longer applies.
    const report::Document grouped = TrptSalesOrderStatus(db(), chosen(0, "", 0, ""), false).render();
    std::vector<double> tops;
    // All three shipments fit on the first page, so their vertical positions can be compared
    // there.
    for (const report::PageItem& i : grouped.pages.front().items)
        if (i.name == "OrderNo") tops.push_back(i.rect.top());
    ASSERT_EQ(tops.size(), 3u);
    // 5001 and 5002 sit one line apart. The gap to 5003 is two line heights because of the blank
    // line after the grouped pair.
    EXPECT_DOUBLE_EQ(tops[1] - tops[0], report::ListReport::kLineHeight);
    EXPECT_DOUBLE_EQ(tops[2] - tops[1], 2 * report::ListReport::kLineHeight);
}

TEST_F(SOReportsTest, TheLineReportsListOnlyTheItemsLinesValuedInLots)
{
    // Deleted shipment 5004 contributes no line. 5001 contributes two lines, so its number prints
    // twice.
    const report::Document all = TrptSalesOrderDetail(db(), chosen(0, "", 0, ""), false).render();
    EXPECT_EQ(texts(all, "OrderNo"), (QStringList{"5001", "5001", "5002", "5003"}));
    // 100 kg of Tepung is two sacks at 20.00.
    EXPECT_EQ(texts(all, "ExtAmount"), (QStringList{"40.00", "7.50", "2.00", "20.00"}));
    // The total is 40.00 + 7.50 + 2.00 + 20.00 = 69.50. 5003's 50 kg of Tepung is one sack at
    // 20.00.
    EXPECT_EQ(texts(all, "totExtAmount"), QStringList{"69.50"});

    const report::Document gula =
        TrptSalesOrderDetail(db(), chosen(Makmur, "Toko Makmur", Gula, "Gula"), false).render();
    // Gula is restricted to Makmur's shipments: 5001's 3 at 2.50 gives 7.50, and 5002's 2 at 1.00
    // gives 2.00, totalling 9.50.
    EXPECT_EQ(texts(gula, "OrderNo"), (QStringList{"5001", "5002"}));
    EXPECT_EQ(texts(gula, "ItemDescription"), (QStringList{"Gula", "Gula"}));
    EXPECT_EQ(texts(gula, "totExtAmount"), QStringList{"9.50"});
    EXPECT_EQ(texts(gula, "lblSelection"), QStringList{"Customer: Toko Makmur     Item: Gula"});

    const report::Document returns = TrptSOReturnDetail(db(), chosen(0, "", 0, ""), false).render();
    // Return 7002 is deleted, so only 7001's single Gula line shows: 1 at 2.50.
    EXPECT_EQ(texts(returns, "ReturnNo"), QStringList{"7001"});
    EXPECT_EQ(texts(returns, "ReturnDate"), QStringList{"01 Apr 24"});
    EXPECT_EQ(texts(returns, "totExtAmount"), QStringList{"2.50"});
    // The only live return line is Gula, so choosing Tepung leaves the return report empty.
    EXPECT_TRUE(texts(TrptSOReturnDetail(db(), chosen(0, "", Tepung, "Tepung"), false).render(), "ReturnNo").isEmpty());
}

TEST_F(SOReportsTest, NoTotalAddsTwoCurrencies)
{
    // Toko Makmur pays in rupiah, Toko Baru in dollars; Baru also returned a sack of Tepung.
    db().exec(
        "INSERT INTO Currency (CurrencyID, CurrencyName, APGLAccountID, APDiscGLAccountID, ARGLAccountID,"
        " ARDiscGLAccountID) VALUES (1, 'Rupiah', 1, 1, 1, 1), (2, 'US Dollar', 1, 1, 1, 1);"
        "UPDATE Customer SET CurrencyID = 1 WHERE CustomerID = 10000;"
        "UPDATE Customer SET CurrencyID = 2 WHERE CustomerID = 10001;"
        "INSERT INTO SOReturn (SOReturnID, ReturnNo, ShipmentID, CustomerID, ReturnDate) VALUES"
        " (3, '7003', 3, 10001, '2024-04-05');"
        "INSERT INTO SORetDet (SOReturnID, Seq, ItemID, QtyReturn, UnitPrice) VALUES (3, 1, 10000, 50, 20 * 10000);");
    // The documents in the case table are rendered while it is built, after the currency data
    // above is in place.
    const ShippingReportSelection all = chosen(0, "", 0, "");
    const struct {
        const char* what;
        report::Document doc;
        const char* amount;
        QStringList currencies, totals;
    } cases[] = {
        {"shipments", TrptSalesOrderStatus(db(), all, false).render(), "OrderAmount",
         {"Rupiah", "Rupiah", "US Dollar"}, {"130.00", "20.00"}},
        {"shipment lines", TrptSalesOrderDetail(db(), all, false).render(), "ExtAmount",
         {"Rupiah", "Rupiah", "Rupiah", "US Dollar"}, {"49.50", "20.00"}},
        {"return lines", TrptSOReturnDetail(db(), all, false).render(), "ExtAmount", {"Rupiah", "US Dollar"},
         {"2.50", "20.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(texts(c.doc, "CurrencyName"), c.currencies);
        // The currency column's header prints once, as "Mata Uang".
        EXPECT_EQ(texts(c.doc, "hdrCurrencyName"), QStringList{"Mata Uang"});
        EXPECT_EQ(texts(c.doc, "lblTotal"), (QStringList{"Total Rupiah:", "Total US Dollar:"}));
        // The total's item name is built from the amount column's name, e.g. OrderAmount gives
        // totOrderAmount.
        EXPECT_EQ(texts(c.doc, (QString("tot") + c.amount).toLatin1().constData()), c.totals);
        // Each total stands on its own line, under the amounts' column.
        std::vector<const report::PageItem*> totals;
        // The totals print at the end of the report, so only the last page is searched.
        for (const report::PageItem& i : c.doc.pages.back().items)
            if (i.name == QString("tot") + c.amount) totals.push_back(&i);
        ASSERT_EQ(totals.size(), 2u);
        // The second total starts at or below the first one's bottom and shares its right edge, so
        // the two stack in the amount column.
        EXPECT_GE(totals[1]->rect.top(), totals[0]->rect.bottom());
        EXPECT_DOUBLE_EQ(totals[1]->rect.right(), totals[0]->rect.right());
    }
    // One currency chosen: its one total, as ever.
    const report::Document baru = TrptSalesOrderStatus(db(), chosen(Baru, "Toko Baru", 0, ""), false).render();
    // With one currency in the selection, the label drops the currency name.
    EXPECT_EQ(texts(baru, "lblTotal"), QStringList{"Total:"});
    EXPECT_EQ(texts(baru, "totOrderAmount"), QStringList{"20.00"});
    EXPECT_EQ(texts(baru, "CurrencyName"), QStringList{"US Dollar"});
}

class SOReportsFormTest : public SOReportsTest {
protected:
    void SetUp() override
    {
        SOReportsTest::SetUp();
        // The report windows must be registered before the registry can create "frmSOReports" by
        // name.
        sales::registerSOReportWindows();
        wizard = ui::WindowRegistry::instance().findOrCreate<TfrmSOReports>("frmSOReports");
        ASSERT_TRUE(wizard);
        wizard->show();
        QApplication::setActiveWindow(wizard);
    }
    void TearDown() override
    {
        // Previews are closed before the wizard is deleted. Flushing deferred deletes then
        // destroys any window scheduled with deleteLater before the base teardown runs.
        TfrmPreview::closeAll();
        delete wizard;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SOReportsTest::TearDown();
    }

    // The tests read the last message shown from the prompter and use printerPresent to control
    // whether a default printer is found.
    services::ScriptedPrompter prompter;
    services::RecordingPrinterService printers;
    TfrmSOReports* wizard = nullptr;
};

TEST_F(SOReportsFormTest, PagesChoicesAndPreview)
{
    EXPECT_EQ(wizard->windowTitle(), "Laporan Penjualan");
    ASSERT_EQ(wizard->lboReports->count(), 2);
    // Both reports show the customer and item choices and hide the order status choice, whose
    // value stays 0. Back returns to the report list before the next pass.
    for (int report : {TfrmSOReports::Shipments, TfrmSOReports::ShipmentLines}) {
        SCOPED_TRACE(report);
        testing_support::chooseReport(*wizard, report);
        EXPECT_EQ(wizard->btnNext->text(), "&Preview");
        EXPECT_TRUE(wizard->cboCustomer->isVisible());
        EXPECT_TRUE(wizard->cboItem->isVisible());
        EXPECT_FALSE(wizard->cboOrderStatus->isVisible());
        EXPECT_EQ(wizard->OrderStatus(), 0);
        wizard->btnBack->click();
    }

    testing_support::chooseReport(*wizard, TfrmSOReports::Shipments);
    wizard->setCustomerID(Makmur);
    wizard->setItemID(Tepung);
    // Without a default printer, Preview shows a message and the wizard stays on its options page.
    // With a printer, one preview opens and the wizard goes back to the report list.
    printers.printerPresent = false;
    wizard->btnNext->click();
    EXPECT_TRUE(prompter.lastText().startsWith("Default printer tidak ditemukan."));
    EXPECT_TRUE(wizard->PanelOptions->isVisible());
    printers.printerPresent = true;
    wizard->btnNext->click();
    EXPECT_TRUE(wizard->PanelReports->isVisible());
    ASSERT_EQ(testing_support::shownPreviews().size(), 1u);
    const report::Document& doc = testing_support::shownPreviews().front()->document();
    EXPECT_EQ(doc.title, "Pengiriman Penjualan");
    EXPECT_EQ(texts(doc, "OrderNo"), QStringList{"5001"});
    EXPECT_EQ(texts(doc, "lblSelection"), QStringList{"Customer: Toko Makmur     Item: Tepung"});

    // The menu entry checks its right and shows the one wizard again, emptied.
    QString right;
    // The opener's callback records the right it is asked for and grants it.
    core::ModuleOpener opener([&](const QString& asked, const QString&) {
        right = asked;
        return true;
    });
    wizard->btnCancel->click();
    // Opening the menu entry after Cancel returns the same wizard instance, with the customer
    // choice reset to 0.
    EXPECT_EQ(opener.open(*core::moduleEntry("mnuSOReportsClick")), wizard);
    EXPECT_EQ(right, "SOReports");
    EXPECT_TRUE(wizard->PanelReports->isVisible());
    EXPECT_EQ(wizard->CustomerID(), 0);
}

}  // namespace
