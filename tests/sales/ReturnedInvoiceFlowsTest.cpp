// Sales returns and the shipment's invoice on a real company file, in every order of sale,
// invoice, posting, payment and return: each document posts once, the invoice's lines, tax
// buckets and total agree (the returned goods show on it as lines of negative quantity), it
// owes amount − paid − discount − write-off, the customer's balance is what its posted
// invoices owe, the ledger's receivables agree, the goods come back at the cost and to the
// warehouse they left from, the tax goes back to its account, and every voucher balances.

#include <gtest/gtest.h>

#include "SalesFixture.h"
#include "receivables/PaymentPosting.h"
#include "receivables/ReceivablesInvoicePosting.h"
#include "sales/SalesReturnPosting.h"

using namespace sales_test;

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class ReturnedInvoiceFlowsTest : public SalesFixture {
protected:
    void SetUp() override
    {
        SalesFixture::SetUp();
        // Receivables 10, sales 11, sales returns 12, the 10 % tax 13, inventory 14, cost of
        // sales 15; the dollar's receivables 16 and exchange account 17, at 1.5. Gula costs
        // 30.00 a unit.
        db().exec(
            "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType, Suspended) VALUES"
            " (10, '1310', 'Piutang Dagang', 1, 0), (11, '4000', 'Penjualan Barang', 3, 0),"
            " (12, '4110', 'Retur Penjualan', 3, 0), (13, '2130', 'PPN Keluaran', 2, 0),"
            " (14, '1500', 'Persediaan', 1, 0), (15, '5000', 'HPP', 4, 0), (16, '1320', 'Piutang USD', 1, 0),"
            " (17, '7100', 'Selisih Kurs', 3, 0);"
            "UPDATE Currency SET ARGLAccountID = 10, DfltWriteOffGLAccountID = 4 WHERE CurrencyID = 1;"
            "UPDATE Currency SET ARGLAccountID = 16, GainLossExchangeGLAccntID = 17, ExchangeRate = 1.5"
            " WHERE CurrencyID = 2;"
            "UPDATE Tax SET Rate = 10, TaxGLAccountID = 13 WHERE TaxID = 1;"
            "UPDATE Company SET DfltSalesGLAccountID = 11, DfltSalesReturnGLAccountID = 12,"
            " DfltInventoryGLAccountID = 14, DfltCOGSGLAccountID = 15;"
            "UPDATE Item SET WgtAvgCost = 300000 WHERE ItemID = 10001;"
            "INSERT INTO Bank (BankID, BankName, BankGLAccountID, CurrencyID) VALUES (1, 'Kas', 1, 1);");
    }

    // Shipment 1 of 10 × Gula at 100.00 from the second warehouse, its unposted invoice 7 of
    // 1,100.00 with 10 % tax, and a return of 2 (to be posted) naming the first warehouse; for
    // the customer 10000 in rupiah, or 10004 in dollars at the invoice's rate of 1.5.
    void reset(int customer = 10000)
    {
        const bool dollars = customer == 10004;
        db().exec(
            "DELETE FROM Shipment; DELETE FROM ShipDet; DELETE FROM ARInv; DELETE FROM ARInvDet;"
            " DELETE FROM SOReturn; DELETE FROM SORetDet; DELETE FROM JV; DELETE FROM JVDet; DELETE FROM CBalance;"
            " DELETE FROM IHist; DELETE FROM IBalance; DELETE FROM ARPmt; DELETE FROM ARInvPmt;"
            "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand) VALUES (10001, 2, 20);"
            "UPDATE Currency SET ExchangeRate = 1.5 WHERE CurrencyID = 2;"
            "INSERT INTO Shipment (ShipmentID, OrderNo, CustomerID, WarehouseID, Posted) VALUES"
            " (1, '0011', 10000, 2, 1);"
            "INSERT INTO ShipDet (ShipmentID, Seq, QtyShipped, ItemID, UnitPrice, UnitCost, TaxCodes, WarehouseID)"
            " VALUES (1, 1, 10, 10001, 1000000, 300000, 'P', 2);"
            "INSERT INTO ARInv (ARInvoiceID, InvoiceNo, CustomerID, WarehouseID, Description, InvoiceDate,"
            " InvoiceAmount, Owing, GLYear, GLPeriod, Printed, Posted, Tax1ID, Tax2ID, Tax1Code, Tax2Code,"
            " Tax1Rate, Tax2Rate, TaxableAmtCode1, TaxableAmount1, SOInvoice, ExchangeRate, CurrencyID, ShipmentID,"
            " IsBalance, UpdateNo) VALUES (7, '20007', 10000, 2, 'Penjualan gula', '2024-03-10', 11000000,"
            " 11000000, 2024, 3, 1, 0, 1, 2, 'P', 'N', 10, 20, 'P', 10000000, 1, 1, 1, 1, 0, 1);"
            "INSERT INTO ARInvDet (ARInvoiceID, Seq, Quantity, ItemID, WarehouseID, UnitPrice, TaxCodes, UnitCost)"
            " VALUES (7, 1, 10, 10001, 2, 1000000, 'P', 300000);"

            "INSERT INTO SOReturn (SOReturnID, ReturnNo, ShipmentID, ShipmentNo, CustomerID, ReturnDate,"
            " WarehouseID, GLYear, GLPeriod, Posted, UpdateNo, ReturnAmount, Tax1ID, Tax2ID, Tax1Code, Tax2Code,"
            " Tax1Rate, Tax2Rate) VALUES (1, '3001', 1, '0011', 10000, '2024-03-15', 1, 2024, 3, 0, 1, 2200000,"
            " 1, 2, 'P', 'N', 10, 20);"
            "INSERT INTO SORetDet (SOReturnID, Seq, ShipmentID, QtyShipped, QtyReturn, ItemID, UnitPrice, TaxCodes)"
            " VALUES (1, 1, 1, 10, 2, 10001, 1000000, 'P');");
        const std::string c = std::to_string(customer);
        db().exec("UPDATE Shipment SET CustomerID = " + c + "; UPDATE SOReturn SET CustomerID = " + c +
                  "; UPDATE ARInv SET CustomerID = " + c + (dollars ? ", CurrencyID = 2, ExchangeRate = 1.5" : ""));
    }
    int postReturns()
    {
        sales::SalesReturnPosting posting(db());
        const auto result = posting.post(posting.unposted());
        EXPECT_EQ(sales::SalesReturnPosting::message(result), "");
        return result.posted;
    }
    int postInvoices()
    {
        receivables::ReceivablesInvoicePosting posting(db());
        const auto result = posting.post(posting.unposted());
        EXPECT_EQ(result.message(), "");
        return result.posted;
    }
    // A payment of `amount` with `writeOff` on invoice 7, posted.
    void pay(const char* amount, const char* writeOff)
    {
        db().exec(std::string("INSERT INTO ARPmt (PaymentID, ChequeNo, CustomerID, BankID, GLYear, GLPeriod,"
                              " PaymentDate, ChequeAmount, Reconciled, Posted, UpdateNo) VALUES (1, 'P-1', 10000, 1,"
                              " 2024, 3, '2024-03-20', ") +
                  amount +
                  ", 0, 0, 1);"
                  "INSERT INTO ARInvPmt (ARInvoiceID, PaymentID, Seq, PaymentAmount, DiscTakenAmount, WriteOffAmount)"
                  " VALUES (7, 1, 1, " +
                  amount + ", 0, " + writeOff + ")");
        receivables::PaymentPosting posting(db());
        EXPECT_EQ(posting.post(posting.unposted()).posted, 1);
    }
    QStringList rows(const std::initializer_list<const char*>& sql) { return testing_support::rowsAsText(db(), sql); }
    // The invoice: its amounts, and whether its lines and buckets add up to its total.
    QStringList invoice()
    {
        return rows({"SELECT InvoiceAmount, ReturnAmount, Owing, Posted, UpdateNo FROM ARInv",
                     "SELECT Seq, Quantity, ItemID, WarehouseID, UnitPrice, UnitCost, TaxCodes, Notes FROM ARInvDet"
                     " ORDER BY Seq",
                     "SELECT TaxableAmtCode1, TaxableAmount1, TaxableAmtCode2, TaxableAmtCode3 FROM ARInv"});
    }
    // The books as every flow must leave them.
    QStringList books()
    {
        return rows({"SELECT 'ledger', GLAccountID, SUM(GLAmount) FROM JVDet GROUP BY GLAccountID"
                     " HAVING SUM(GLAmount) <> 0 ORDER BY 2",
                     "SELECT 'unbalanced', JVID FROM JVDet GROUP BY JVID HAVING SUM(GLAmount) <> 0",
                     "SELECT 'customer', CustomerID, Balance FROM CBalance WHERE Balance <> 0",
                     "SELECT 'vouchers', Source, COUNT(*) FROM JV GROUP BY Source ORDER BY Source",
                     "SELECT 'stock', ItemID, WarehouseID, QtyOnHand FROM IBalance WHERE QtyOnHand <> 0 ORDER BY 2",
                     "SELECT 'history', ItemID, WarehouseID, TransType, Quantity, UnitCost FROM IHist ORDER BY TransType",
                     "SELECT 'return', ReturnAmount, Posted FROM SOReturn"});
    }
};

// Invoice 1,100.00 (1,000.00 and 100.00 tax), return of 2 × 100.00 and 20.00 tax: whichever
// is posted first, the invoice shows the returned lines and owes 880.00, the customer's
// balance and the ledger's receivables are 880.00, the tax owed is 80.00, the goods are back in
// the second warehouse at 30.00 a unit. In dollars the sale and the return are both converted
// at the invoice's 1.5, though the currency's rate moves to 2 between the two postings: sales
// 1,500.00 less 300.00 returned, tax 150.00 less 30.00, receivables 880.00 unconverted as every
// posting keeps the party's account, the exchange account the rest.
TEST_F(ReturnedInvoiceFlowsTest, AReturnBeforeOrAfterTheInvoicesPostingEndsInTheSameBooks)
{
    const QStringList expectedInvoice{"8800000|2200000|8800000|1|3",
                                      "1|10|10001|2|1000000|300000|P|",
                                      "2|-2|10001|2|1000000|300000|P|Retur 3001",
                                      "P|8000000||"};
    const QStringList stockAndReturn{"stock|10001|2|12", "history|10001|2|2|10|300000", "history|10001|2|6|2|300000",
                                     "return|2200000|1"};
    const struct Currency {
        const char* name;
        int customer;
        QStringList books;
    } currencies[] = {
        {"rupiah", 10000,
         QStringList{"ledger|10|8800000", "ledger|11|-10000000", "ledger|12|2000000", "ledger|13|-800000",
                     "ledger|14|-2400000", "ledger|15|2400000", "customer|10000|8800000", "vouchers|AR|1",
                     "vouchers|SR|1"} +
             stockAndReturn},
        {"dollars", 10004,
         QStringList{"ledger|11|-15000000", "ledger|12|3000000", "ledger|13|-1200000", "ledger|14|-2400000",
                     "ledger|15|2400000", "ledger|16|8800000", "ledger|17|4400000", "customer|10004|8800000",
                     "vouchers|AR|1", "vouchers|SR|1"} +
             stockAndReturn},
    };
    for (const Currency& currency : currencies) {
        for (const bool returnFirst : {false, true}) {
            SCOPED_TRACE(std::string(currency.name) + (returnFirst ? ": sale, invoice, return posted, invoice posted"
                                                                   : ": sale, invoice posted, return posted"));
            reset(currency.customer);
            EXPECT_EQ(returnFirst ? postReturns() : postInvoices(), 1);
            // A return before the invoice rides on it: its goods and their cost come back at
            // once; receivables, sales and taxes wait for the invoice.
            if (returnFirst)
                EXPECT_EQ(rows({"SELECT 'ledger', GLAccountID, SUM(GLAmount) FROM JVDet GROUP BY 2 ORDER BY 2",
                                "SELECT 'customer', CustomerID, Balance FROM CBalance WHERE Balance <> 0"}),
                          (QStringList{"ledger|14|600000", "ledger|15|-600000"}));
            db().exec("UPDATE Currency SET ExchangeRate = 2 WHERE CurrencyID = 2");
            EXPECT_EQ(returnFirst ? postInvoices() : postReturns(), 1);
            EXPECT_EQ(invoice(), expectedInvoice);
            EXPECT_EQ(books(), currency.books);
            // Nothing posts twice.
            EXPECT_EQ(postInvoices(), 0);
            EXPECT_EQ(postReturns(), 0);
            EXPECT_EQ(books(), currency.books);
        }
    }
}

// Gula's average cost moves from 30.00 to 40.00 after the sale: whichever posts first, the
// returned goods come back at the cost the sold ones leave at, and the ledger's inventory and
// cost of sales are what the stock history says. Without a cost stored on the invoice or the
// shipment both take the item's cost.
TEST_F(ReturnedInvoiceFlowsTest, TheReturnedGoodsComeBackAtTheCostTheSoldOnesLeaveAt)
{
    const struct Case {
        bool returnFirst;
        bool costStored;
        const char* cost;  // the one unit cost of the history
    } cases[] = {{false, true, "400000"}, {true, true, "300000"}, {true, false, "400000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.returnFirst ? "return posted first" : "invoice posted first") +
                     (c.costStored ? "" : ", no cost stored"));
        reset();
        db().exec("UPDATE Item SET WgtAvgCost = 400000 WHERE ItemID = 10001");
        if (!c.costStored) db().exec("UPDATE ARInvDet SET UnitCost = NULL; UPDATE ShipDet SET UnitCost = NULL");
        EXPECT_EQ(c.returnFirst ? postReturns() : postInvoices(), 1);
        EXPECT_EQ(c.returnFirst ? postInvoices() : postReturns(), 1);
        EXPECT_EQ(rows({"SELECT DISTINCT UnitCost FROM IHist", "SELECT DISTINCT UnitCost FROM ARInvDet"}),
                  (QStringList{c.cost, c.cost}));
        EXPECT_EQ(rows({"SELECT SUM(GLAmount) FROM JVDet WHERE GLAccountID = 14",
                        "SELECT -SUM(GLAmount) FROM JVDet WHERE GLAccountID = 15",
                        "SELECT SUM(CASE TransType WHEN 2 THEN -Quantity ELSE Quantity END * UnitCost) FROM IHist"}),
                  (QStringList(3, QString::number(-8 * QString(c.cost).toLongLong()))));
    }
}

// Paid 500.00 with 100.00 written off (owing 500.00 of 1,100.00), then 220.00 returned: owing
// 280.00. Paid in full, then returned: a credit of 220.00 the next payment can use. Returned,
// then paid what is left: nothing owed.
TEST_F(ReturnedInvoiceFlowsTest, OwingAfterAReturnCountsPaymentDiscountAndWriteOff)
{
    struct Case {
        const char* name;
        const char* paid;  // nullptr: the payment comes after the return
        const char* writeOff;
        QStringList after;  // InvoiceAmount, PaidAmount, WriteOffAmount, Owing; the customer's balance
    } cases[] = {
        {"paid with a write-off, then returned", "5000000", "1000000",
         {"8800000|5000000|1000000|2800000", "customer|10000|2800000"}},
        {"paid in full, then returned", "11000000", "0", {"8800000|11000000|0|-2200000", "customer|10000|-2200000"}},
        {"returned, then paid", nullptr, "0", {"8800000|8800000|0|0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        EXPECT_EQ(postInvoices(), 1);
        if (c.paid) pay(c.paid, c.writeOff);
        EXPECT_EQ(postReturns(), 1);
        if (!c.paid) pay("8800000", "0");
        EXPECT_EQ(rows({"SELECT InvoiceAmount, PaidAmount, COALESCE(WriteOffAmount, 0), Owing FROM ARInv",
                        "SELECT 'customer', CustomerID, Balance FROM CBalance WHERE Balance <> 0"}),
                  c.after);
        EXPECT_EQ(rows({"SELECT 'unbalanced', JVID FROM JVDet GROUP BY JVID HAVING SUM(GLAmount) <> 0"}),
                  QStringList{});
    }
}

}  // namespace
