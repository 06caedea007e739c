// Sales documents on a company file the wizard made, with the books checked after every step of
// each flow, not only at its end (PartyBooksFixture::expectBooksAgree, the journal posted each
// time): an invoice made from a shipment deleted and the shipment invoiced again, a return
// posted before its invoice (in rupiah, in dollars with the rate moved, and one without a
// price), a cash sale in dollars and its return (also after the rate moved), a cash sale's
// return after the item's cost moved, and an order shipped in two parts through a back order
// with the quantity available read at each step.

#include <functional>

#include "PartyBooksFixture.h"
#include "core/OrderLink.h"
#include "manufacturing/QuantityAvailable.h"
#include "receivables/InvoiceDeletion.h"
#include "sales/OrderLines.h"

namespace {

using namespace party_books;

class SalesBooksEveryStepTest : public PartyBooksFixture {
protected:
    // Deletes the invoice as its list does; the refusal, empty when it was deleted.
    QString deleteInvoice(qint64 invoice)
    {
        try {
            receivables::deleteInvoice(db(), invoice, QStringLiteral("F"));
        } catch (const std::runtime_error& e) {
            return QString::fromStdString(e.what());
        }
        return {};
    }
    QStringList stock() { return rows("SELECT QtyOnHand, QtyShippedNotYetUpd FROM IBalance WHERE ItemID = 1"); }
    QString ledger(int account)
    {
        return rows("SELECT COALESCE(SUM(Amount), 0) FROM GLHist WHERE GLAccountID = " + s(account)).value(0);
    }
};

TEST_F(SalesBooksEveryStepTest, ADeletedInvoiceGivesItsShipmentBackAndAReturnWithoutAnInvoiceIsRefused)
{
    ship(1, Rupiah, 10, 100);
    expectBooksAgree();
    invoiceShipments();
    expectBooksAgree();
    EXPECT_EQ(stock(), QStringList{"1000|10"});
    const qint64 first = invoiceOfShipment(1);

    // The shipment is given back: not invoiced, its quantity no longer waiting for an invoice.
    EXPECT_EQ(deleteInvoice(first), "");
    expectBooksAgree();
    EXPECT_EQ(rows("SELECT Posted, InvoiceNo IS NULL FROM Shipment WHERE ShipmentID = 1"), QStringList{"0|1"});
    EXPECT_EQ(stock(), QStringList{"1000|0"});
    // A return on it has no invoice to lower: refused by name, nothing comes back.
    enterReturn(1, 1, Rupiah, 4, 100);
    EXPECT_TRUE(postReturns(0).contains("RJ-1")) << "named";
    expectBooksAgree();
    EXPECT_EQ(stock(), QStringList{"1000|0"});

    // Invoiced again, the return now rides on the unposted invoice: its goods come back at once,
    // receivables and the customer's balance see nothing until the invoice posts.
    invoiceShipments();
    expectBooksAgree();
    const qint64 second = invoiceOfShipment(1);
    EXPECT_NE(second, first);
    EXPECT_EQ(postReturns(1), "");
    expectBooksAgree();
    EXPECT_EQ(stock(), QStringList{"1004|10"});
    EXPECT_EQ(ledger(3), "0");
    // An invoice carrying a posted return is not deleted, nor a posted one.
    EXPECT_TRUE(deleteInvoice(second).contains("retur")) << deleteInvoice(second).toStdString();
    expectBooksAgree();
    postReceivablesInvoices();
    expectBooksAgree();
    EXPECT_TRUE(deleteInvoice(second).contains("Data telah diposting"));
    // 6 × 100.00 and 10 % tax owed; the goods that stayed out left.
    EXPECT_EQ(rows("SELECT Owing FROM ARInv WHERE ARInvoiceID = " + std::to_string(second)), QStringList{"6600000"});
    EXPECT_EQ(ledger(3), "6600000");
    EXPECT_EQ(stock(), QStringList{"994|0"});
}

// Dollars: 10 × 7.00 shipped and invoiced, 3 returned before the invoice posts, the journal
// posted in between and the rate moved: receivables hold nothing until the invoice posts, then
// the 49.00 left, which its payment clears.
TEST_F(SalesBooksEveryStepTest, AReturnBeforeItsInvoicePostsBooksNothingUntilTheInvoiceDoes)
{
    ship(1, Dollars, 10, 7);
    invoiceShipments();
    expectBooksAgree();
    salesReturn(1, 1, Dollars, 3, 7);
    expectBooksAgree();
    EXPECT_EQ(ledger(47), "0");
    EXPECT_EQ(stock(), QStringList{"1003|10"});
    db().exec("UPDATE Currency SET ExchangeRate = 1.6 WHERE CurrencyID = 2");
    expectBooksAgree();
    postReceivablesInvoices();
    expectBooksAgree();
    EXPECT_EQ(ledger(47), "490000");
    EXPECT_EQ(stock(), QStringList{"993|0"});
    customerPayment(1, Dollars, 3, invoiceOfShipment(1), 49, 0, 0);
    expectBooksAgree();
    EXPECT_EQ(ledger(47), "0");
}

// A customer without a price-list price for Gula: the return of 4 has no price (its line empty,
// `ReturnAmount` 0) and is posted before the invoice of the 10 shipped. A returned line is a
// returned line whatever its price: the invoice's posting takes out the 10 shipped only, so
// the goods come back once and nothing stays shipped and not invoiced.
TEST_F(SalesBooksEveryStepTest, AReturnWithoutAPriceBeforeItsInvoiceBringsItsGoodsBackOnce)
{
    ship(1, Rupiah, 10, 100);
    invoiceShipments();
    expectBooksAgree();
    EXPECT_EQ(stock(), QStringList{"1000|10"});
    enterReturn(1, 1, Rupiah, 4, 0);
    db().exec("UPDATE SORetDet SET UnitPrice = NULL WHERE SOReturnID = 1");
    EXPECT_EQ(postReturns(1), "");
    expectBooksAgree();
    EXPECT_EQ(stock(), QStringList{"1004|10"});
    const std::string invoice = std::to_string(invoiceOfShipment(1));
    EXPECT_EQ(rows("SELECT COALESCE(ReturnAmount, 0), InvoiceAmount FROM ARInv WHERE ARInvoiceID = " + invoice),
              QStringList{"0|11000000"});
    EXPECT_EQ(
        rows("SELECT Quantity, COALESCE(UnitPrice, -1) FROM ARInvDet WHERE ARInvoiceID = " + invoice + " ORDER BY Seq"),
        (QStringList{"10|1000000", "-4|-1"}));
    postReceivablesInvoices();
    expectBooksAgree();
    EXPECT_EQ(stock(), QStringList{"994|0"});
    EXPECT_EQ(rows("SELECT TransType, Quantity FROM IHist WHERE TransType IN (2, 6) ORDER BY TransType"),
              (QStringList{"2|10", "6|4"}));
    EXPECT_EQ(ledger(3), "11000000");
}

// 10 × 7.00 dollars sold for cash at 1.5: 105.00 in "Kas". The dollar moves to 2 before 4 come
// back: the return pays 42.00 back, at the rate the sale was booked at, not 56.00 at today's.
TEST_F(SalesBooksEveryStepTest, ACashSalesReturnPaysBackAtTheRateTheSaleWasBookedAt)
{
    ship(1, CashDollars, 10, 7);
    invoiceShipments();
    expectBooksAgree();
    EXPECT_EQ(ledger(1), "1050000");
    db().exec("UPDATE Currency SET ExchangeRate = 2 WHERE CurrencyID = 2");
    expectBooksAgree();
    salesReturn(1, 1, CashDollars, 4, 7);
    expectBooksAgree();
    EXPECT_EQ(ledger(1), "630000");
    EXPECT_EQ(stock(), QStringList{"994|0"});
    // A second sale at today's rate keeps that one.
    ship(2, CashDollars, 1, 7);
    invoiceShipments();
    expectBooksAgree();
    EXPECT_EQ(ledger(1), "770000");
    EXPECT_EQ(rows("SELECT ShipmentID, CAST(ExchangeRate * 10 AS INT) FROM Shipment ORDER BY ShipmentID"),
              (QStringList{"1|15", "2|20"}));
}

// 7 × 10.00 dollars at 1.5 paid in cash into "Kas" (rupiah): 105.00 in the cash account; the
// return of 2 pays 30.00 back from it. Where "Kas" keeps a third currency no rate applies and
// the sale is refused by name.
TEST_F(SalesBooksEveryStepTest, ACashSaleInDollarsReachesTheCashAccountConverted)
{
    ship(1, CashDollars, 7, 10);
    invoiceShipments();
    expectBooksAgree();
    EXPECT_EQ(ledger(1), "1050000");
    salesReturn(1, 1, CashDollars, 2, 10);
    expectBooksAgree();
    EXPECT_EQ(ledger(1), "750000");

    db().exec(
        "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, APDiscGLAccountID,"
        " ARGLAccountID, ARDiscGLAccountID) VALUES (3, 'EUR', 1.6, 49, 29, 47, 24);"
        "UPDATE Bank SET CurrencyID = 3 WHERE BankGLAccountID = 1");
    ship(2, CashDollars, 1, 10);
    sales::ShipmentInvoicing invoicing(db());
    const sales::ShipmentInvoicing::Result r = invoicing.postAll(invoicing.unposted());
    EXPECT_EQ(r.posted, 0);
    EXPECT_TRUE(sales::ShipmentInvoicing::message(r).contains("SJ-2"));
    expectBooksAgree();
    EXPECT_EQ(ledger(1), "750000");
}

// Saved when Gula cost 60.00, sold for cash when it cost 65.00, returned when it costs 70.00:
// the goods come back at the 65.00 they left at.
TEST_F(SalesBooksEveryStepTest, ACashSalesReturnTakesTheGoodsBackAtTheCostTheyLeftAt)
{
    ship(1, Cash, 5, 100);
    db().exec("UPDATE Item SET WgtAvgCost = 65 * 10000 WHERE ItemID = 1");
    invoiceShipments();
    expectBooksAgree();
    db().exec("UPDATE Item SET WgtAvgCost = 70 * 10000 WHERE ItemID = 1");
    salesReturn(1, 1, Cash, 2, 100);
    expectBooksAgree();
    EXPECT_EQ(rows("SELECT TransType, Quantity, UnitCost FROM IHist WHERE TransType IN (2, 6) ORDER BY TransType"),
              (QStringList{"2|5|650000", "6|2|650000"}));
}

// Order 10 of Gula for a customer who takes back orders: a shipment of 6 brought in from it (its
// line without a warehouse), invoiced, a second of the 4 on back order, invoiced, posted. The
// quantity available stays 990 throughout: the order holds what no shipment has moved yet.
TEST_F(SalesBooksEveryStepTest, AnOrderShippedThroughABackOrderKeepsTheQuantityAvailableTrue)
{
    db().exec(
        "UPDATE Item SET Backorderable = 1 WHERE ItemID = 1;"
        "UPDATE Customer SET AllowBackorders = 1 WHERE CustomerID = 1;"
        "INSERT INTO SOrder (OrderID, OrderNo, CustomerID, OrderDate, OrderStatus, NumberOfShipments, UpdateNo)"
        " VALUES (1, 'SO-1', 1, '2024-03-01', 2, 0, 1);"
        "INSERT INTO SOrdDet (OrderID, Seq, ItemID, QtyOrdered, QtyShipped, UnitPrice, TaxCodes, Completed) VALUES"
        " (1, 1, 1, 10, 0, 100 * 10000, 'T', 0)");
    const auto available = [&] {
        manufacturing::QuantityAvailableSelection selection;
        selection.itemId = 1;
        manufacturing::QuantityAvailableProjection projection(db(), selection);
        manufacturing::ItemAvailability item;
        EXPECT_TRUE(projection.next(item));
        return item.lines.empty() ? item.startBalance : item.lines.back().balance;
    };
    const auto order = [&] {
        return rows(
                   "SELECT O.OrderStatus, D.QtyShipped, D.Completed FROM SOrder O JOIN SOrdDet D ON"
                   " D.OrderID = O.OrderID")
            .value(0);
    };
    // As the shipment editor saves a shipment of the order's line.
    const auto shipFromOrder = [&](int id, double qty) {
        ship(id, Rupiah, qty, 100, /*lineWarehouse=*/false);
        db().exec("UPDATE Shipment SET OrderID = 1 WHERE ShipmentID = " + s(id) +
                  "; UPDATE ShipDet SET OrderID = 1 WHERE ShipmentID = " + s(id));
        db::Transaction tx(db());
        core::OrderLink(db(), core::shipmentOrderLink()).claim(id, 0);
        sales::settleOrderStatus(db(), 1, /*complete=*/false);
        tx.commit();
    };
    EXPECT_EQ(available(), 990);

    shipFromOrder(1, 6);
    expectBooksAgree();
    EXPECT_EQ(order(), "2|6|0");
    EXPECT_EQ(available(), 990);
    invoiceShipments();
    expectBooksAgree();
    EXPECT_EQ(order(), "2|6|0");
    EXPECT_EQ(available(), 990);

    // The back order is what the second shipment is offered.
    const sales::OpenSalesOrder open = sales::openSalesOrder(db(), 1, Rupiah);
    ASSERT_EQ(open.lines.size(), 1u);
    EXPECT_EQ(open.lines[0].open, 4);
    shipFromOrder(2, 4);
    expectBooksAgree();
    EXPECT_EQ(order(), "2|10|0");
    EXPECT_EQ(available(), 990);
    invoiceShipments();
    expectBooksAgree();
    EXPECT_EQ(order(), "3|10|1");
    EXPECT_EQ(available(), 990);
    postReceivablesInvoices();
    expectBooksAgree();
    EXPECT_EQ(available(), 990);
    EXPECT_EQ(stock(), QStringList{"990|0"});
}

}  // namespace
