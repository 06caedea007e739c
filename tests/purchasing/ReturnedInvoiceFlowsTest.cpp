// Purchase returns and the receipt's payables invoice on a real company file, in every order of
// receipt, invoice, posting, payment and return: each document posts once, the invoice's lines
// add up to its amount, it owes amount − paid − discount taken, the vendor's balance is what
// its posted invoices owe, the ledger's payables agree, and an editor opened before a return
// cannot save over it.

#include <gtest/gtest.h>

#include "PurchasingFixture.h"
#include "payables/APInvoiceForm.h"
#include "payables/InvoicePosting.h"
#include "purchasing/ReturnPosting.h"

using namespace purchasing_test;

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class ReturnedInvoiceFlowsTest : public PurchasingFixture {
protected:
    void SetUp() override
    {
        PurchasingFixture::SetUp();
        // Receipt 1 of Sinar (7): 10 × Gula at 12,500.00 into Pusat; Gula on the company's
        // inventory account 2, payables on 3.
        db().exec(
            "UPDATE Company SET FiscalYear = 2024, DefaultPeriodYYYY = 2024, DefaultPeriodPP = 3,"
            " DfltInventoryGLAccountID = 2;"
            "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat');");
        core::Session::current().company().load(db());
    }

    // Everything the flows write starts empty; the receipt is posted and its goods on hand.
    // Sinar bills in rupiah, or in dollars at 1.5.
    void reset(bool dollars = false)
    {
        db().exec(std::string("UPDATE Vendor SET CurrencyID = ") + (dollars ? "3" : "1") +
                  " WHERE VendorID = 7; UPDATE Currency SET ExchangeRate = 1.5 WHERE CurrencyID = 3");
        db().exec(
            "DELETE FROM IReceipt; DELETE FROM IRecDet; DELETE FROM POReturn; DELETE FROM PORetDet;"
            " DELETE FROM APInv; DELETE FROM APInvDet; DELETE FROM JV; DELETE FROM JVDet; DELETE FROM VBalance;"
            " DELETE FROM IHist; DELETE FROM IBalance;"
            "INSERT INTO IReceipt (ReceiptID, ReceiptNo, VendorID, WarehouseID, Posted, UpdateNo) VALUES"
            " (1, '1005', 7, 1, 1, 1);"
            "INSERT INTO IRecDet (ReceiptID, Seq, QtyReceived, VItemID, UnitCost) VALUES (1, 1, 10, 2, 125000000);"
            "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand) VALUES (10001, 1, 10);");
    }
    // A return of `qty` Gula from receipt 1 at `cost` a unit (ten-thousandths).
    void ret(int id, const char* qty, const char* cost = "125000000")
    {
        db().exec("INSERT INTO POReturn (ReturnID, ReturnNo, GLYear, GLPeriod, ReturnDate, ReceiptID, ReceiptNo,"
                  " VendorID, WarehouseID, Posted, UpdateNo) VALUES (" +
                  std::to_string(id) + ", '" + std::to_string(2000 + id) +
                  "', 2024, 3, '2024-03-15', 1, '1005', 7, 1, 0, 1);"
                  "INSERT INTO PORetDet (ReturnID, Seq, ReceiptID, VItemID, QtyReturn, UnitCost) VALUES (" +
                  std::to_string(id) + ", 1, 1, 2, " + qty + ", " + cost + ")");
    }
    int postReturns()
    {
        purchasing::ReturnPosting posting(db());
        const auto result = posting.post(posting.unposted());
        EXPECT_EQ(result.message(), "");
        return result.posted;
    }
    int postInvoices()
    {
        payables::InvoicePosting posting(db());
        const auto result = posting.post(posting.unposted());
        EXPECT_EQ(result.message(), "");
        return result.posted;
    }
    // The invoice made from receipt 1 in its editor, saved.
    void invoiceTheReceipt()
    {
        TfrmAPInvoice w(db());
        w.openNew();
        ASSERT_TRUE(w.AddInvoiceRecipt(1));
        ASSERT_TRUE(w.save()) << prompter.lastText().toStdString();
    }
    // The books as every flow must leave them.
    QStringList books()
    {
        return testing_support::rowsAsText(
            db(), {"SELECT 'ledger', GLAccountID, SUM(GLAmount) FROM JVDet GROUP BY GLAccountID"
                   " HAVING SUM(GLAmount) <> 0 ORDER BY 2",
                   "SELECT 'unbalanced', JVID FROM JVDet GROUP BY JVID HAVING SUM(GLAmount) <> 0",
                   "SELECT 'vendor', VendorID, Balance FROM VBalance WHERE Balance <> 0",
                   "SELECT 'invoice', InvoiceAmount, ReturnAmount, Owing, Posted,"
                   " (SELECT SUM(GLAmount) FROM APInvDet D WHERE D.APInvoiceID = I.APInvoiceID)"
                   " FROM APInv I WHERE DeletedAt IS NULL",
                   "SELECT 'vouchers', COUNT(*), COUNT(DISTINCT APInvoiceID) FROM JV WHERE Source = 'AP'",
                   "SELECT 'stock', ItemID, WarehouseID, QtyOnHand FROM IBalance",
                   "SELECT 'returns', COUNT(*) FROM POReturn WHERE Posted = 1"});
    }
};

// Receipt 125,000.00, return 50,000.00: whichever comes first, the vendor owes 75,000.00 in the
// vendor's balance, on the invoice and in the ledger. In dollars at 1.5 the payables stay
// unconverted, as every posting keeps the party's account, the goods are 112,500.00 and the
// exchange account takes the rest.
TEST_F(ReturnedInvoiceFlowsTest, EveryOrderOfInvoiceReturnAndPostingEndsInTheSameBooks)
{
    const QStringList rest{"vendor|7|750000000", "invoice|750000000|500000000|750000000|1|750000000", "vouchers|1|1",
                           "stock|10001|1|6", "returns|1"};
    const struct Currency {
        const char* name;
        bool dollars;
        QStringList books;
    } currencies[] = {
        {"rupiah", false, QStringList{"ledger|2|750000000", "ledger|3|-750000000"} + rest},
        {"dollars", true, QStringList{"ledger|2|1125000000", "ledger|3|-750000000", "ledger|4|-375000000"} + rest},
    };
    struct Flow {
        const char* name;
        std::function<void()> run;
    } flows[] = {
        {"receipt, return, invoice made and posted",
         [&] {
             ret(1, "4");
             EXPECT_EQ(postReturns(), 1);
             invoiceTheReceipt();
             EXPECT_EQ(postInvoices(), 1);
         }},
        {"receipt, invoice, return, invoice posted",
         [&] {
             invoiceTheReceipt();
             ret(1, "4");
             EXPECT_EQ(postReturns(), 1);
             EXPECT_EQ(postInvoices(), 1);
         }},
        {"receipt, invoice posted, return",
         [&] {
             invoiceTheReceipt();
             EXPECT_EQ(postInvoices(), 1);
             ret(1, "4");
             EXPECT_EQ(postReturns(), 1);
         }},
    };
    for (const Currency& currency : currencies) {
        for (const Flow& f : flows) {
            SCOPED_TRACE(std::string(currency.name) + ": " + f.name);
            reset(currency.dollars);
            f.run();
            EXPECT_EQ(books(), currency.books);
            // Nothing posts twice.
            EXPECT_EQ(postInvoices(), 0);
            EXPECT_EQ(postReturns(), 0);
            EXPECT_EQ(books(), currency.books);
        }
    }
}

// What the invoice owes after a return counts the discount taken, and a discount not yet taken
// follows the lowered amount.
TEST_F(ReturnedInvoiceFlowsTest, OwingAfterAReturnCountsTheDiscountAndAPaidInvoiceOwesACredit)
{
    struct Case {
        const char* name;
        const char* invoice;  // InvoiceAmount, PaidAmount, DiscPC, DiscountAmount, DiscountTaken, Owing, Posted
        const char* cost;   // of the one unit returned
        QStringList after;  // InvoiceAmount, DiscountAmount, Owing, UpdateNo, vendor balance
    } cases[] = {
        // 1,000.00 less 20.00 discount, paid 980.00, 10.00 returned: a credit of 10.00.
        {"paid with the discount taken", "10000000, 9800000, 2, 200000, 1, 0, 1", "100000",
         {"9900000|200000|-100000|2", "vendor|7|-100000"}},
        {"paid in full", "10000000, 10000000, NULL, NULL, 0, 0, 1", "100000",
         {"9900000||-100000|2", "vendor|7|-100000"}},
        // 1,000.00 at 2 % cut to 500.00 keeps 10.00.
        {"unposted, discount not yet taken", "10000000, 0, 2, 200000, 0, 10000000, 0", "5000000",
         {"5000000|100000|5000000|2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        db().exec(std::string("INSERT INTO APInv (APInvoiceID, InvoiceNo, VendorID, InvoiceAmount, PaidAmount,"
                              " DiscPC, DiscountAmount, DiscountTaken, Owing, Posted, ReceiptID, CurrencyID,"
                              " GLYear, GLPeriod, IsBalance, UpdateNo) VALUES (1, 'F-1', 7, ") +
                  c.invoice +
                  ", 1, 1, 2024, 3, 0, 1);"
                  "INSERT INTO APInvDet (APInvoiceID, Seq, GLAccountID, GLAmount) VALUES (1, 1, 2, 10000000);");
        ret(1, "1", c.cost);
        EXPECT_EQ(postReturns(), 1);
        EXPECT_EQ(testing_support::rowsAsText(
                      db(), {"SELECT InvoiceAmount, DiscountAmount, Owing, UpdateNo FROM APInv",
                             "SELECT 'vendor', VendorID, Balance FROM VBalance WHERE Balance <> 0"}),
                  c.after);
        EXPECT_EQ(testing_support::rowsAsText(
                      db(), {"SELECT SUM(GLAmount) = (SELECT InvoiceAmount FROM APInv) FROM APInvDet"}),
                  QStringList{"1"});
    }
}

TEST_F(ReturnedInvoiceFlowsTest, AnEditorOpenedBeforeAReturnCannotSaveOverIt)
{
    reset();
    invoiceTheReceipt();
    TfrmAPInvoice w(db());
    const QVariant id = scalar("SELECT APInvoiceID FROM APInv");
    ASSERT_TRUE(w.openRecord(id));
    w.header().edit();
    w.header().setValue("Description", "diubah");
    ret(1, "4");
    EXPECT_EQ(postReturns(), 1);
    EXPECT_FALSE(w.save());
    EXPECT_EQ(prompter.lastText(),
              "Tidak dapat menambah atau mengubah invoice...\r"
              "Data telah diubah atau dihapus sejak terakhir ditampilkan.");
    EXPECT_EQ(testing_support::rowsAsText(
                  db(), {"SELECT InvoiceAmount, Description FROM APInv",
                         "SELECT SUM(GLAmount) FROM APInvDet"}),
              (QStringList{"750000000| - PO Retur 2001", "750000000"}));
}

}  // namespace
