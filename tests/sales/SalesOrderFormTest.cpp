// The sales order editor on a real company file: a new order's numbers and defaults, the lines
// with their prices, amounts, buckets and taxes, the customer with its credit test, taxes and
// delivery address, the guards of an order with shipments and its backorders, and the save with
// its refusals, conflicts and failures.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include "SalesFixture.h"
#include "platform/ui/Messages.h"
#include "sales/SalesOrderForm.h"
#include "support/TestSupport.h"

using namespace sales_test;

namespace {

const char* const FourthLetter =
    "Terlalu banyak pajak...\rLebih dari 3 kode pajak yang dihitung selama proses order item ini. \rSilahkan cek item "
    "untuk memastikan kode pajak yang sesuai.";

class SalesOrderFormTest : public SalesFixture {
protected:
    void SetUp() override
    {
        SalesFixture::SetUp();
        // Order 20 of Toko Makmur: 10 Tepung at 10,000 ordered, 4 shipped (100,000 + PPN 11,000).
        db().exec(
            "INSERT INTO ARInvCtl (NextOrderID, NextOrderNo) VALUES (30, 10050);"
            "INSERT INTO SOrder (OrderID, OrderNo, OrderDate, CustomerID, FrtPaymentMethod, OrderStatus,"
            " PkSlipPrinted, OrderAmount, Tax1ID, Tax1Code, Tax1Rate, TaxableAmount1, TaxableAmtCode1,"
            " NumberOfShipments, UpdateNo) VALUES (20, '10020', '2024-03-01', 10000, 1, 2, 0, 111000 * 10000, 1,"
            " 'P', 11, 100000 * 10000, 'P', NULL, 3);"
            "INSERT INTO SOrdDet (OrderID, Seq, ItemID, QtyOrdered, QtyShipped, Completed, UnitPrice, TaxCodes)"
            " VALUES (20, 1, 10000, 10, 4, 0, 10000 * 10000, 'P');"
            "UPDATE Customer SET AllowBackorders = 1 WHERE CustomerID = 10000;"
            "UPDATE Item SET Backorderable = 1 WHERE ItemID = 10000;");
    }

    std::unique_ptr<TfrmSalesOrder> newOrder()
    {
        auto w = std::make_unique<TfrmSalesOrder>(db());
        w->openNew();
        return w;
    }
    std::unique_ptr<TfrmSalesOrder> storedOrder(int id)
    {
        auto w = std::make_unique<TfrmSalesOrder>(db());
        EXPECT_TRUE(w->openRecord(id));
        return w;
    }
    static void addLine(TfrmSalesOrder& w, qint64 item, double qty)
    {
        db::Query& l = *w.lines();
        l.append();
        l.setValue("ItemID", item);
        l.setValue("QtyOrdered", qty);
        l.post();
    }
    // A header ready to save: Toko Makmur, freight prepaid.
    static void fillHeader(TfrmSalesOrder& w)
    {
        db::Query& h = w.header();
        if (!h.isEditing()) h.edit();
        h.setValue("CustomerID", 10000);
        h.setValue("FrtPaymentMethod", 1);
    }
    QStringList stored()
    {
        return testing_support::rowsAsText(
            db(), {"SELECT * FROM SOrder ORDER BY OrderID", "SELECT * FROM SOrdDet ORDER BY OrderID, Seq"});
    }
    // The amount of the header's bucket of `letter`, wherever it stands; nothing without one.
    static std::optional<db::Money> bucket(const db::Query& h, const char* letter)
    {
        for (const char* n : {"1", "2", "3"})
            if (h.asString(QStringLiteral("TaxableAmtCode") + QLatin1String(n)) == QLatin1String(letter))
                return h.asMoney(QStringLiteral("TaxableAmount") + QLatin1String(n));
        return std::nullopt;
    }
    static std::string refusal(const std::function<void()>& step)
    {
        try {
            step();
        } catch (const ui::InputError& e) {
            return e.text().toStdString();
        }
        return "taken";
    }
};

TEST_F(SalesOrderFormTest, ANewOrderIsNumberedAtOnceAndAnAbandonedOneUsesItsNumberUp)
{
    const QStringList before = stored();
    db().exec("DELETE FROM ARInvCtl");
    {
        auto w = newOrder();
        w->show();
        db::Query& h = w->header();
        EXPECT_EQ(h.asInt("OrderID"), 1);
        EXPECT_EQ(h.asString("OrderNo"), "10001");
        EXPECT_EQ(h.asDate("OrderDate"), QDate(2024, 3, 15));
        EXPECT_EQ(h.asDate("RequestedShipDate"), QDate(2024, 3, 15));
        EXPECT_EQ(h.asInt("OrderStatus"), 2);
        EXPECT_EQ(w->cboOrderStatus->currentText(), "On Order");
        EXPECT_EQ(w->cboFrtPaymentMethod->currentIndex(), -1);
        EXPECT_EQ(w->windowTitle(), "Order Penjualan Baru");
        h.setValue("CustomerID", 10000);
        EXPECT_EQ(w->windowTitle(), "Order penjualan 10001");
        w->btnCancelClick();
    }
    // Closed untouched: nothing asked, nothing stored.
    QPointer<TfrmSalesOrder> untouched(newOrder().release());
    untouched->show();
    untouched->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(prompter.messages.empty());
    delete untouched.data();
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(scalar("SELECT NextOrderID || '|' || NextOrderNo FROM ARInvCtl").toString(), "3|10003");
    EXPECT_EQ(newOrder()->header().asString("OrderNo"), "10003");
}

TEST_F(SalesOrderFormTest, LinesTakeOnlyThePriceListsPriceAndTheBucketsTaxesAndTotalFollowThem)
{
    auto w = newOrder();
    fillHeader(*w);
    db::Query& l = *w->lines();
    db::Query& h = w->header();
    // 150 kg of Tepung are 3 sacks of 50 kg at 10,000 on the price list, P: priced as the
    // shipment made from the order will price them.
    addLine(*w, 10000, 150);
    EXPECT_EQ(l.asMoney("UnitPrice"), money(10000));
    EXPECT_DOUBLE_EQ(l.asDouble("QtyLotCalc"), 3);
    EXPECT_EQ(l.asMoney("ExtAmount"), money(30000));
    // No price on the list: no price, no amount, yet P and N hold their buckets.
    addLine(*w, 10001, 2);
    EXPECT_TRUE(l.isNull("UnitPrice"));
    EXPECT_TRUE(l.isNull("ExtAmount"));
    EXPECT_EQ(bucket(h, "N"), money(0));
    EXPECT_EQ(h.asMoney("OrderAmount"), money(30000 + 3300));
    // 1 at 1.005 is 1.01; the total follows.
    l.edit();
    l.setValue("UnitPrice", db::Money::fromRaw(10050));
    l.setValue("QtyOrdered", 1);
    l.post();
    EXPECT_EQ(l.asMoney("ExtAmount"), money(1.01));
    EXPECT_EQ(bucket(h, "P"), money(30001.01));
    EXPECT_EQ(bucket(h, "N"), money(1.01));
    EXPECT_EQ(h.asMoney("OrderAmount"), money(30001.01 + 3300.11 + 0.20));
    EXPECT_EQ(w->lblTaxes->text(), "PPN 11%: 3,300.11     PPnBM: 0.20");
    EXPECT_EQ(w->editOrderAmount->text(), "33,301.32");

    // The first line's item from Tepung (P) to Roti (Q, not on the list): P keeps only the
    // second line, Q comes with 0.
    l.moveTo(0);
    l.edit();
    l.setValue("ItemID", 10002);
    l.post();
    EXPECT_EQ(bucket(h, "P"), money(1.01));
    EXPECT_EQ(bucket(h, "Q"), money(0));

    // A fourth letter is refused and nothing moves.
    const db::Money total = h.asMoney("OrderAmount");
    l.append();
    l.setValue("ItemID", 10003);
    l.setValue("QtyOrdered", 1);
    EXPECT_EQ(refusal([&] { l.post(); }), FourthLetter);
    l.cancel();
    EXPECT_EQ(l.recordCount(), 2);
    EXPECT_EQ(h.asMoney("OrderAmount"), total);

    // Deleting every line leaves no total, no buckets and no taxes line.
    while (!l.isEmpty()) w->mnuDeleteClick();
    EXPECT_TRUE(h.isNull("OrderAmount"));
    for (const char* f : {"TaxableAmtCode1", "TaxableAmount1", "TaxableAmtCode2", "TaxableAmtCode3"})
        EXPECT_TRUE(h.isNull(f)) << f;
    EXPECT_EQ(w->lblTaxes->text(), "");
}

TEST_F(SalesOrderFormTest, APriceIsConvertedIntoTheCustomersCurrencyOnlyWhenAskedAndAnswered)
{
    db().exec(
        "UPDATE Customer SET PriceListID = 1 WHERE CustomerID = 10004;"
        "INSERT INTO Price (PriceListID, ItemID, UnitPrice) VALUES (1, 10003, 3 * 10000)");
    const struct {
        double rate;
        bool asked;
        double price;
    } cases[] = {{1.5, true, 2}, {1.0000005, false, 3}, {0, false, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        db().prepare("UPDATE Currency SET ExchangeRate = :rate WHERE CurrencyID = 2").bind(":rate", c.rate).exec();
        core::dmLookUps().tblCurrency().refresh();
        prompter.messages.clear();
        prompter.answers = {services::mrYes};
        auto w = newOrder();
        w->header().setValue("CustomerID", 10004);
        addLine(*w, 10003, 1);
        EXPECT_EQ(prompter.messages.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(w->lines()->asMoney("UnitPrice"), money(c.price));
    }
}

TEST_F(SalesOrderFormTest, TheCustomerIsCreditTestedAndBringsTaxesAndDeliveryAddressKeepingLinePrices)
{
    auto w = newOrder();
    w->show();
    db::Query& h = w->header();
    // Toko Jaya owes one cent over its limit; at the limit it passes.
    EXPECT_EQ(refusal([&] { h.setValue("CustomerID", 10002); }),
              "Konsumen Toko Jaya sudah melewati batas kredit.\rTotal piutang: 500.01");
    EXPECT_TRUE(h.isNull("CustomerID"));
    db().exec("UPDATE CBalance SET Balance = 500 * 10000 WHERE CustomerID = 10002");
    h.setValue("CustomerID", 10002);
    EXPECT_TRUE(h.isNull("ShiptoID"));  // no default delivery address: "Sama"
    EXPECT_TRUE(w->lblShiptoSame->isVisible());
    EXPECT_TRUE(h.isNull("Tax2ID"));  // no second tax: empty, not 0

    h.setValue("CustomerID", 10000);
    EXPECT_EQ(h.asInt("ShiptoID"), 2);
    EXPECT_FALSE(w->lblShiptoSame->isVisible());
    EXPECT_EQ(w->txtShipToAddress->text(), "Jl. Pasar 2, Depok");
    EXPECT_EQ(w->txtCurrencyName->text(), "IDR");
    addLine(*w, 10000, 100);  // 2 sacks of Tepung: 20,000 + PPN 2,200
    // Exempt from the first tax: prices stay, the taxes and total follow.
    h.setValue("CustomerID", 10003);
    EXPECT_TRUE(h.isNull("Tax1ID"));
    EXPECT_TRUE(h.isNull("Tax1Code"));
    EXPECT_EQ(h.asInt("ShiptoID"), 3);
    EXPECT_EQ(w->lines()->record(0).asMoney("UnitPrice"), money(10000));
    EXPECT_EQ(h.asMoney("OrderAmount"), money(20000));
    EXPECT_EQ(w->lblTaxes->text(), "");
}

TEST_F(SalesOrderFormTest, AnOrderWithShipmentsKeepsItsCustomerNumberItemsAndLinesAndShowsItsBackorders)
{
    db().exec(
        "UPDATE SOrder SET NumberOfShipments = 1 WHERE OrderID = 20;"
        "INSERT INTO Shipment (ShipmentID, OrderNo, OrderID, CustomerID, ShippedDate, WarehouseID, CarrierID,"
        " GLPeriod, GLYear, Posted, BillOfLadingPrinted) VALUES (1, '00132024', 20, 10000, '2024-03-02', 2, 1, 3,"
        " 2024, 1, 1)");
    auto w = storedOrder(20);
    w->show();
    db::Query& h = w->header();
    db::Query& l = *w->lines();
    EXPECT_DOUBLE_EQ(l.asDouble("QtyOnBackorder"), 6);

    h.edit();
    EXPECT_EQ(refusal([&] { h.setValue("CustomerID", 10003); }),
              "Konsumen tidak dapat diubah... \rPengiriman telah dilakukan");
    EXPECT_EQ(refusal([&] { h.setValue("OrderNo", "777"); }),
              "No. Order tidak bisa diubah... \rPengiriman telah dilakukan.\rTekan Esc untuk membatalkan");
    l.edit();
    EXPECT_EQ(refusal([&] { l.setValue("ItemID", 10001); }), "Item tidak bisa diubah... \rPengiriman telah dilakukan");
    EXPECT_EQ(refusal([&] { l.append(); }), "Detail order tidak bisa ditambahkan... \rPengiriman sudah dilakukan.");
    l.cancel();
    w->mnuDeleteClick();
    EXPECT_EQ(prompter.lastText(), "Detail order tidak bisa dihapus... \rPengiriman sudah dilakukan.");
    EXPECT_EQ(l.recordCount(), 1);

    // Quote and Cancelled are refused and the combo shows the stored status; Completed is not.
    w->cboOrderStatusChange(3);
    EXPECT_EQ(prompter.lastText(), "Status tidak dapat diubah ke 'Cancelled'...\rPengiriman telah dilakukan");
    EXPECT_EQ(w->cboOrderStatus->currentText(), "On Order");
    EXPECT_EQ(h.asInt("OrderStatus"), 2);
    w->cboOrderStatusChange(2);
    EXPECT_EQ(h.asInt("OrderStatus"), 3);
    EXPECT_TRUE(l.isNull("QtyOnBackorder"));  // a completed order owes nothing
    w->cboOrderStatusChange(1);

    // Quantities, prices and the completed flag may still change; a completed line owes nothing.
    l.edit();
    l.setValue("QtyOrdered", 12);
    l.post();
    EXPECT_DOUBLE_EQ(l.asDouble("QtyOnBackorder"), 8);
    auto* grid = w->findChild<QTableView*>("DBGrid1");
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, TfrmSalesOrder::CompletedColumn));
    QTest::keyClick(grid, Qt::Key_Y);
    EXPECT_TRUE(l.asBool("Completed"));
    EXPECT_EQ(grid->model()->index(0, TfrmSalesOrder::CompletedColumn).data().toString(), "Ya");
    EXPECT_TRUE(l.isNull("QtyOnBackorder"));
    ASSERT_TRUE(w->save());
    EXPECT_EQ(scalar("SELECT printf('%.1f', QtyOrdered) || '|' || Completed FROM SOrdDet WHERE OrderID = 20").toString(), "12.0|1");

    // Without a posted shipment nothing is owed.
    db().exec("UPDATE Shipment SET Posted = 0; UPDATE SOrdDet SET Completed = 0");
    auto again = storedOrder(20);
    EXPECT_TRUE(again->lines()->isNull("QtyOnBackorder"));
}

TEST_F(SalesOrderFormTest, EnterMovesAlongTheLineAndTheCompletedFlagTakesItsKeys)
{
    using W = TfrmSalesOrder;
    const struct {
        int shipments;
        std::vector<std::pair<int, int>> moves;  // Enter from a column: to the column
        int lastRow;
        const char* told;
    } cases[] = {
        // Without shipments Enter passes the amount and the hidden columns and ends the line.
        {0, {{W::QtyColumn, W::ItemNoColumn}, {W::PriceColumn, W::QtyColumn}}, 1, ""},
        // With shipments it goes on to the completed flag, and no line can be added after the last.
        {1,
         {{W::PriceColumn, W::CompletedColumn}, {W::CompletedColumn, W::CompletedColumn}},
         0,
         "Detail order tidak bisa ditambahkan... \rPengiriman sudah dilakukan."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shipments);
        db().exec("UPDATE SOrder SET NumberOfShipments = " + std::to_string(c.shipments));
        auto w = storedOrder(20);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        auto* grid = w->findChild<QTableView*>("DBGrid1");
        // The override text and the shipped and backordered quantities are not shown.
        for (int column = W::QtyColumn; column <= W::CompletedColumn; ++column)
            EXPECT_EQ(grid->isColumnHidden(column),
                      column == W::OvDescColumn || column == W::ShippedColumn || column == W::BackorderColumn)
                << column;
        grid->setFocus();
        for (const auto& [from, to] : c.moves) {
            grid->setCurrentIndex(grid->model()->index(0, from));
            QTest::keyClick(grid, Qt::Key_Return);
            EXPECT_EQ(grid->currentIndex().column(), to) << from;
        }
        EXPECT_EQ(grid->currentIndex().row(), c.lastRow);
        EXPECT_EQ(prompter.lastText(), c.told);
        w->lines()->cancel();

        // y, n and space on the completed flag; other keys leave it.
        db::Query& l = *w->lines();
        l.first();
        grid->setCurrentIndex(grid->model()->index(0, W::CompletedColumn));
        const std::pair<Qt::Key, bool> keys[] = {
            {Qt::Key_Y, true}, {Qt::Key_Space, false}, {Qt::Key_Space, true}, {Qt::Key_X, true}, {Qt::Key_N, false}};
        for (const auto& [key, completed] : keys) {
            QTest::keyClick(grid, key);
            EXPECT_EQ(l.asBool("Completed"), completed) << key;
        }
        w->btnCancelClick();
    }
}

TEST_F(SalesOrderFormTest, SavingRefusesWhatIsMissingTakesTheLineBeingTypedAndKeepsTheInputOnFailure)
{
    const QStringList before = stored();
    auto w = newOrder();
    w->show();
    const qint64 id = w->header().asInt("OrderID");
    const struct {
        std::function<void()> step;
        const char* message;
    } refusals[] = {
        {[] {}, "Data 'Konsumen' harus diisi!"},
        {[&] { w->header().setValue("CustomerID", 10000); }, "Data 'Metode Pembayaran biaya kirim' harus dipilih!"},
        {[&] { w->cboFrtPaymentMethodChange(2); }, "Belum memasukan data item."},
    };
    for (const auto& r : refusals) {
        r.step();
        EXPECT_FALSE(w->save());
        EXPECT_EQ(prompter.lastText(), r.message);
    }
    EXPECT_EQ(w->header().asInt("FrtPaymentMethod"), 3);
    EXPECT_EQ(stored(), before);

    // The only line still being typed is stored with the order and counted in its total.
    db::Query& l = *w->lines();
    l.append();
    l.setValue("ItemID", 10000);
    l.setValue("QtyOrdered", 250);  // 5 sacks of Tepung
    ASSERT_TRUE(w->save());
    EXPECT_EQ(scalar("SELECT OrderAmount FROM SOrder WHERE OrderID = " + std::to_string(id)).toLongLong(),
              (50000 + 5500) * 10000LL);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SOrdDet WHERE OrderID = " + std::to_string(id)).toInt(), 1);
}

TEST_F(SalesOrderFormTest, CancelADuplicateNumberAFailedLineAndAConflictStoreNothingAndKeepTheEditorsInput)
{
    const QStringList before = stored();
    {
        auto w = storedOrder(20);
        addLine(*w, 10001, 2);
        w->btnCancelClick();
    }
    EXPECT_EQ(stored(), before);

    // A number another order holds.
    auto w = newOrder();
    w->show();
    fillHeader(*w);
    addLine(*w, 10000, 1);
    w->header().setValue("OrderNo", "10020");
    EXPECT_FALSE(w->save());
    EXPECT_EQ(prompter.lastText(), "No. Order harus unik.");
    EXPECT_EQ(w->focusWidget(), w->editOrderNo);
    EXPECT_EQ(w->editOrderNo->text(), "10020");
    EXPECT_EQ(w->lines()->recordCount(), 1);
    EXPECT_EQ(stored(), before);
    if (!w->header().isEditing()) w->header().edit();

    // A line failing to be written: nothing stored, the editor open with its input.
    testing_support::runScript(db(), "CREATE TRIGGER fail BEFORE INSERT ON SOrdDet BEGIN SELECT RAISE(ABORT, 'disk penuh'); END");
    w->header().setValue("OrderNo", "10099");
    EXPECT_FALSE(w->save());
    EXPECT_TRUE(prompter.lastText().contains("disk penuh"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->lines()->recordCount(), 1);
    EXPECT_EQ(stored(), before);
    testing_support::runScript(db(), "DROP TRIGGER fail");

    // Another editor saved order 20 meanwhile.
    auto first = storedOrder(20);
    auto second = storedOrder(20);
    addLine(*first, 10000, 50);  // one more sack
    ASSERT_TRUE(first->save());
    addLine(*second, 10000, 2);
    EXPECT_FALSE(second->save());
    EXPECT_EQ(prompter.lastText(),
              "Tidak dapat menambah atau menguah order...\rData telah diubah atau dihapus sejak terakhir ditampilkan.");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SOrdDet WHERE OrderID = 20").toInt(), 2);
    // 10 kg of Tepung (0.2 sack) and a sack at 10,000 a sack, and PPN 11 %.
    EXPECT_EQ(scalar("SELECT OrderAmount FROM SOrder WHERE OrderID = 20").toLongLong(), 13320 * 10000LL);
}

}  // namespace
