// The purchase return posting on a real company file: stock out in stock units at the home
// cost, the voucher (always summing to 0), the receipt's invoice and the vendor's balance, and
// what another user or a failure does to a run.

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "PurchasingFixture.h"
#include "purchasing/POReturnsPostForm.h"
#include "purchasing/ReturnPosting.h"
#include "support/PostingEquivalence.h"
#include "platform/ui/PostingDialog.h"

using namespace purchasing_test;

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// One line of a return: the vendor item and, as SQL literals, the quantity and unit price, so that
// values such as "2.5" reach the database unchanged.
struct Line {
    int vendorItem;
    const char* qty;    // SQL literal
    const char* price;  // SQL literal, ten-thousandths
};

// Posts purchase returns on a company file that the fixture seeds, and reads back what the posting
// wrote: vouchers, stock history, invoices and balances.
class ReturnPostingTest : public PurchasingFixture {
protected:
    // Both receipts are posted, and their numbers '1005' and '1006' are the ones that ret derives
    // from receipt IDs 1 and 2.
    void SetUp() override
    {
        PurchasingFixture::SetUp();
        // Sinar (7) pays in Rupiah, bumi Raya (10001) in USD at 15,000. Tepung has its own
        // inventory account with a sub-account, Gula the company's default.
        db().exec(
            "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat');"
            "INSERT INTO VendItem (VItemID, VItemNo, VItemDescription, VendorID, ItemID, QtyPerVItem) VALUES"
            " (14, 'G-USD', 'Gula impor', 10001, 10001, 1);"
            "UPDATE Item SET InventoryGLAccountID = 1, InventorySubAccount1ID = 1 WHERE ItemID = 10000;"
            "UPDATE Company SET DfltInventoryGLAccountID = 2;"
            "INSERT INTO IReceipt (ReceiptID, ReceiptNo, VendorID, WarehouseID, Posted, UpdateNo) VALUES"
            " (1, '1005', 7, 1, 1, 1), (2, '1006', 10001, 1, 1, 1);");
    }

    // Writes one unposted return (UpdateNo 1) in period 3 of 2024, numbered 2000 + id, so return 1
    // is '2001'. The receipt number is 1004 + receipt, matching SetUp's rows. orderNo is spliced
    // in raw, so callers pass "NULL" or a quoted literal.
    void ret(int id, int vendor, std::initializer_list<Line> lines, const char* orderNo = "NULL", int receipt = 1)
    {
        db().exec(
            "INSERT INTO POReturn (ReturnID, ReturnNo, GLYear, GLPeriod, ReturnDate, ReceiptID, ReceiptNo,"
            " PurchaseOrderNo, VendorID, WarehouseID, Posted, UpdateNo) VALUES (" +
            std::to_string(id) + ", '" + std::to_string(2000 + id) + "', 2024, 3, '2024-03-15', " +
            std::to_string(receipt) + ", '" + std::to_string(1004 + receipt) + "', " + orderNo + ", " +
            std::to_string(vendor) + ", 1, 0, 1)");
        // Detail lines are numbered from 1 in the order given.
        int seq = 0;
        for (const Line& l : lines)
            db().exec("INSERT INTO PORetDet (ReturnID, Seq, VItemID, QtyReturn, UnitCost) VALUES (" +
                      std::to_string(id) + ", " + std::to_string(++seq) + ", " + std::to_string(l.vendorItem) + ", " +
                      l.qty + ", " + l.price + ")");
    }
    // Writes an invoice whose Owing is the SQL expression amount − paid, and one detail line on
    // account 2 for the whole amount, so its lines start out summing to the amount.
    void invoice(int id, const char* amount, const char* paid, int posted, int receipt = 1, int vendor = 7)
    {
        db().exec(
            "INSERT INTO APInv (APInvoiceID, InvoiceNo, VendorID, InvoiceAmount, PaidAmount, Owing, Description,"
            " Posted, ReceiptID, UpdateNo) VALUES (" +
            std::to_string(id) + ", 'INV-" + std::to_string(id) + "', " + std::to_string(vendor) + ", " + amount +
            ", " + paid + ", " + amount + " - " + paid + ", 'Pembelian gula', " + std::to_string(posted) + ", " +
            std::to_string(receipt) +
            ", 1);"
            "INSERT INTO APInvDet (APInvoiceID, Seq, GLAccountID, GLAmount) VALUES (" +
            std::to_string(id) + ", 1, 2, " + amount + ")");
    }
    // Posts every return that unposted() lists, in one run on this file.
    purchasing::ReturnPosting::Result postAll()
    {
        purchasing::ReturnPosting posting(db());
        return posting.post(posting.unposted());
    }
    // The voucher header row comes first, then its detail rows by Seq; as the expected strings
    // show, columns are joined with '|' and NULL prints empty.
    QStringList voucher(int returnId)
    {
        return testing_support::rowsAsText(
            db(), {("SELECT JVID, JVNumber, Source, TransType, TransDate, TransDescription, VendorID, JVAmount, Posted"
                    " FROM JV WHERE APReturnID = " +
                    std::to_string(returnId))
                       .c_str(),
                   ("SELECT D.Seq, D.GLAccountID, D.SubAccount1ID, D.GLAmount FROM JVDet D JOIN JV J ON J.JVID = D.JVID"
                    " WHERE J.APReturnID = " +
                    std::to_string(returnId) + " ORDER BY D.Seq")
                       .c_str()});
    }
    // The return's stock history rows, in the order they were written.
    QStringList history(int returnId)
    {
        return rows(("SELECT ItemID, WarehouseID, TransType, Quantity, UnitCost, TransDescription FROM IHist"
                     " WHERE POReturnID = " +
                     std::to_string(returnId) + " ORDER BY IHistID")
                        .c_str());
    }
    // Everything a run may change.
    QStringList everything()
    {
        // Every row of each table a posting writes, so that a failed run can be compared with the
        // state before it.
        return testing_support::rowsAsText(
            db(), {"SELECT * FROM POReturn ORDER BY ReturnID", "SELECT * FROM IHist", "SELECT * FROM IBalance",
                   "SELECT * FROM VBalance", "SELECT * FROM APInv", "SELECT * FROM APInvDet", "SELECT * FROM JV",
                   "SELECT * FROM JVDet", "SELECT * FROM JVCtl"});
    }
    // A second connection to the current session's file, standing in for another user changing
    // rows between the count and the run.
    std::unique_ptr<db::Database> otherUser()
    {
        return testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    }
};

TEST_F(ReturnPostingTest, StockVoucherAndHistoryOfEachKindOfReturn)
{
    // Both receipts' invoices reached the ledger: each return writes its own voucher.
    invoice(1, "100000000", "0", 1);
    // Receipt 2's invoice, for vendor 10001 in USD, is posted too, so returns 2 and 3 also write
    // vouchers.
    invoice(2, "100000000000", "0", 1, 2, 10001);
    // 2 × 10.00 + 1 × 5.50 = 25.50, stored as 255000.
    ret(1, 7, {{2, "2", "100000"}, {2, "1", "55000"}});           // Rupiah: 2 × 10.00 and 1 × 5.50
    ret(2, 10001, {{14, "2", "100000"}}, "NULL", 2);              // USD 15,000, one stock unit per vendor unit
    ret(3, 10001, {{1, "2", "100000"}}, "'PO-9'", 2);             // USD, twelve stock units per vendor unit
    ret(4, 7, {{2, "1", "0"}});                                   // amount 0
    ret(5, 7, {{2, "3", "33350"}});                               // 3 × 3.335: cents decide the amount
    ret(6, 7, {{3, "1", "10000"}, {2, "1", "10000"}}, "'PO-1'");  // Tepung: its own account and sub-account
    // Return 4 still counts as posted although it writes no voucher.
    const auto result = postAll();
    EXPECT_EQ(result.posted, 6);
    EXPECT_EQ(result.message(), "");

    // Vouchers take JVID 0, 1, … and numbers 1001, 1002, … in return order. Payables (account 3)
    // get +25.50, and stock (account 2) gets one negative line per return line.
    EXPECT_EQ(voucher(1), (QStringList{"0|1001|PR|Inv|2024-03-15|PO Return2001|7|255000|0", "1|3||255000",
                                       "2|2||-200000", "3|2||-55000"}));
    // Payables keep the vendor's 20.00 unconverted (200000). Stock goes out at 20.00 × 15,000 =
    // 300,000.00, and account 4 takes 2999800000 so the voucher sums to 0.
    EXPECT_EQ(voucher(2), (QStringList{"1|1002|PR|Inv|2024-03-15|PO Return2002|10001|3000000000|0", "1|3||200000",
                                       "2|2||-3000000000", "3|4||2999800000"}));
    // 2 units at 150,000.00, the home cost: 10.00 × 15,000.
    EXPECT_EQ(history(2), QStringList{"10001|1|6|2|1500000000|PO Return: 2002"});
    // 2 vendor units × 12 = 24 stock units at 150,000.00 / 12 = 12,500.00. The description also
    // names receipt 1006.
    EXPECT_EQ(history(3), QStringList{"10000|1|6|24|125000000|PO Return: 2003   Penerimaan: 1006"});
    // A zero amount writes no voucher but still moves stock.
    EXPECT_EQ(voucher(4), QStringList{});
    EXPECT_EQ(history(4), QStringList{"10001|1|6|1|0|PO Return: 2004"});
    // 3 × 3.335 = 10.005, kept as 10.01 (100100).
    EXPECT_EQ(voucher(5),
              (QStringList{"3|1004|PR|Inv|2024-03-15|PO Return2005|7|100100|0", "1|3||100100", "2|2||-100100"}));
    EXPECT_EQ(voucher(6)[2], "2|1|1|-10000");  // Tepung on its own account and sub-account
    // The return's own amount matches its voucher's rounded amount.
    EXPECT_EQ(rows("SELECT ReturnAmount FROM POReturn WHERE ReturnID = 5"), QStringList{"100100"});
    // Every voucher sums to 0; the stock is out, a missing balance row starting below zero.
    EXPECT_EQ(rows("SELECT JVID FROM JVDet GROUP BY JVID HAVING SUM(GLAmount) <> 0"), QStringList{});
    // Item 10001 loses 3 + 2 + 1 + 3 + 1 = 10 across returns 1, 2, 4, 5 and 6, from a warehouse
    // that had no balance row.
    EXPECT_EQ(rows("SELECT ItemID, WarehouseID, QtyOnHand FROM IBalance ORDER BY 1"),
              (QStringList{"10000|1|-27", "10001|1|-10"}));
    // Five vouchers were written, since return 4 wrote none, so the counters stand at 5 and 1006.
    EXPECT_EQ(rows("SELECT NextJVID, NextJVNumber FROM JVCtl"), QStringList{"5|1006"});
}

// The same 30.00 return is run against a posted unpaid invoice, a posted overpaid one, an unposted
// one and none at all.
TEST_F(ReturnPostingTest, TheReceiptsInvoiceAndTheVendorsBalance)
{
    // paid is the invoice's PaidAmount, and the QStringLists hold the expected rows in '|' form;
    // voucher tells whether the run writes one.
    struct Case {
        const char* name;
        const char* paid;  // nullptr: no invoice
        int posted;
        QStringList invoice;  // amount, paid, owing, description
        QStringList lines;
        QStringList balance;
        bool voucher;
    } cases[] = {
        {"unpaid",
         "0",
         1,
         {"700000|0|700000|Pembelian gula - PO Retur 2001"},
         {"1|2|1000000", "2|2|-200000", "3|2|-100000"},
         {"7|-300000"},
         true},
        // Paid beyond what the return leaves: the invoice owes a credit.
        {"paid beyond",
         "800000",
         1,
         {"700000|800000|-100000|Pembelian gula - PO Retur 2001"},
         {"1|2|1000000", "2|2|-200000", "3|2|-100000"},
         {"7|-300000"},
         true},
        {"unposted",
         "0",
         0,
         {"700000|0|700000|Pembelian gula - PO Retur 2001"},
         {"1|2|1000000", "2|2|-200000", "3|2|-100000"},
         {},
         false},
        // Without an invoice the receipt is not in the ledger yet: the invoice made from it
        // later is net of the return.
        {"no invoice", nullptr, 0, {}, {}, {}, false},
    };
    // Each case starts from cleared returns, invoices, vouchers and vendor 7's balance.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(
            "DELETE FROM POReturn; DELETE FROM PORetDet; DELETE FROM APInv; DELETE FROM APInvDet;"
            "DELETE FROM VBalance WHERE VendorID = 7; DELETE FROM JV; DELETE FROM JVDet;");
        // Invoice of 100.00; with a null paid amount no invoice is written.
        if (c.paid) invoice(1, "1000000", c.paid, c.posted);
        // 2.5 × 80000 + 1 × 100000 = 300000, so the 1000000 invoice drops to 700000 through two
        // negative lines.
        ret(1, 7, {{2, "2.5", "80000"}, {2, "1", "100000"}});  // 2.5 × 8.00 and 1 × 10.00: 30.00
        // With no invoice the return still posts, touching only stock.
        EXPECT_EQ(postAll().posted, 1);
        EXPECT_EQ(rows("SELECT InvoiceAmount, PaidAmount, Owing, Description FROM APInv"), c.invoice);
        EXPECT_EQ(rows("SELECT Seq, GLAccountID, GLAmount FROM APInvDet ORDER BY Seq"), c.lines);
        // Only a posted invoice moves the vendor's balance, by −30.00.
        EXPECT_EQ(rows("SELECT VendorID, Balance FROM VBalance WHERE VendorID = 7"), c.balance);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM JV").front(), c.voucher ? "1" : "0");
        // 2.5 + 1 = 3.5 units out in every case.
        EXPECT_EQ(rows("SELECT SUM(QtyOnHand) FROM IBalance WHERE ItemID = 10001").front(), "-3.5");
        // Stock is cleared only here, after the check, so the next case again starts from none.
        db().exec("DELETE FROM IBalance; DELETE FROM IHist;");
    }
}

// The description is extended with " - PO Retur 2001", as the other test shows.
TEST_F(ReturnPostingTest, ALongInvoiceDescriptionIsCutToWhatTheInvoiceHolds)
{
    invoice(1, "1000000", "0", 1);
    db().exec("UPDATE APInv SET Description = 'Pembelian gula pasir kristal putih untuk gudang A'");
    ret(1, 7, {{2, "1", "100000"}});
    EXPECT_EQ(postAll().posted, 1);
    // The 49-character description plus the suffix's first character: 50 characters are kept.
    EXPECT_EQ(rows("SELECT Description FROM APInv"), QStringList{"Pembelian gula pasir kristal putih untuk gudang A "});
}

// Three returns fail different checks, one posts, and a deleted one is not picked up at all.
TEST_F(ReturnPostingTest, ReturnsThatCannotBePostedAreNamedAndLeftAsTheyWere)
{
    db().exec(
        "UPDATE Company SET DfltInventoryGLAccountID = NULL;"
        "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, ARGLAccountID, APDiscGLAccountID,"
        " ARDiscGLAccountID) VALUES (5, 'SGD', 11000, 3, 4, 1, 4);"
        "INSERT INTO Vendor (VendorID, VendorNo, VendorName, CurrencyID) VALUES (20, 'S-20', 'Singa', 5);"
        "INSERT INTO VendItem (VItemID, VItemNo, VItemDescription, VendorID, ItemID, QtyPerVItem) VALUES"
        " (20, 'T-SG', 'Tepung', 20, 10000, 1);");
    // Without a posted invoice the returns would write no voucher and reach none of the ledger
    // checks.
    invoice(1, "1000000", "0", 1);      // posted: the returns write vouchers
    ret(1, 7, {{2, "1", "100000"}});    // Gula: no inventory account anywhere
    ret(2, 20, {{20, "1", "100000"}});  // SGD without a gain-and-loss account
    ret(3, 7, {{99, "1", "100000"}});   // the vendor item is gone
    ret(4, 7, {{3, "1", "100000"}});    // Tepung: posted
    ret(5, 7, {{3, "1", "100000"}});
    // A deleted return is neither posted nor refused, which is why refused holds 3, not 4.
    db().exec("UPDATE POReturn SET DeletedAt = '2024-03-20 08:00:00' WHERE ReturnID = 5");
    const auto result = postAll();
    // Only return 4 posts, and its UpdateNo rises to 2. The refused ones keep Posted 0 and
    // UpdateNo 1.
    EXPECT_EQ(result.posted, 1);
    ASSERT_EQ(result.refused.size(), 3u);
    EXPECT_EQ(rows("SELECT ReturnID, Posted, UpdateNo FROM POReturn ORDER BY 1"),
              (QStringList{"1|0|1", "2|0|1", "3|0|1", "4|1|2", "5|0|1"}));
    // Refused returns leave no stock history.
    EXPECT_EQ(rows("SELECT DISTINCT POReturnID FROM IHist"), QStringList{"4"});
    EXPECT_TRUE(result.message().contains("'2001'")) << result.message().toStdString();
    EXPECT_TRUE(result.message().contains("laba/rugi selisih kurs: '2002'")) << result.message().toStdString();
    EXPECT_TRUE(result.message().contains("item suppliernya tidak ditemukan: '2003'"))
        << result.message().toStdString();
    // No voucher line was written without an account.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JVDet WHERE GLAccountID = 0 OR GLAccountID IS NULL"), QStringList{"0"});
}

// A return the stock or the ledger cannot take, in the middle of a run, is refused by name and
// left as it was; the others post exactly as a run without it does.
TEST_F(ReturnPostingTest, AReturnSpoiledMidRunIsRefusedAloneAndTheRestPostAsWithoutIt)
{
    // spoil breaks return 2 or its item; invoicePosted decides whether the ledger checks are
    // reached; reason is the text expected in the refusal.
    const struct {
        const char* spoil;
        bool invoicePosted;
        const char* reason;
    } cases[] = {
        {"UPDATE POReturn SET GLPeriod = 13 WHERE ReturnID = 2", false, "periodenya bukan 1 sampai 12"},
        {"UPDATE POReturn SET GLPeriod = 13 WHERE ReturnID = 2", true, "periode"},
        {"UPDATE POReturn SET WarehouseID = NULL WHERE ReturnID = 2", false, "gudangnya tidak diisi"},
        {"UPDATE Item SET InventoryGLAccountID = 999 WHERE ItemID = 10001", true, "akunnya tidak ada"},
        {"UPDATE POReturn SET WarehouseID = 99 WHERE ReturnID = 2", false, "gudangnya tidak ada atau sudah dihapus"},
        {"UPDATE Item SET DeletedAt = '2024-03-01 08:00:00' WHERE ItemID = 10001", true,
         "itemnya tidak ada atau sudah dihapus"},
        {"UPDATE Item SET InventorySubAccount1ID = 99, InventoryGLAccountID = 1 WHERE ItemID = 10001", true,
         "sub-akunnya tidak ada atau sudah dihapus"},
        // 20.00 above the lowest balance: the returns of 10.00 before and after it fit, its 25.00 not.
        {"INSERT INTO VBalance (VendorID, Balance) VALUES (7, -999999999999800000)", true,
         "saldo suppliernya melebihi batas"},
    };
    // Each case writes its comparison file under its own name, without1.abs, without2.abs, and so
    // on.
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spoil);
        // Item 10001's accounts and deletion mark are reset, since several spoils change them.
        db().exec(
            "DELETE FROM POReturn; DELETE FROM PORetDet; DELETE FROM IHist; DELETE FROM IBalance;"
            " DELETE FROM APInv; DELETE FROM APInvDet; DELETE FROM JV; DELETE FROM JVDet; DELETE FROM VBalance;"
            " UPDATE Item SET InventoryGLAccountID = NULL, InventorySubAccount1ID = NULL, DeletedAt = NULL"
            " WHERE ItemID = 10001");
        // Returns 1 and 3 are 10.00 each; return 2 is 2 × 10.00 + 5.00 = 25.00.
        invoice(1, "1000000", "0", c.invoicePosted ? 1 : 0);
        ret(1, 7, {{3, "1", "100000"}});
        ret(2, 7, {{3, "2", "100000"}, {2, "1", "50000"}});
        ret(3, 7, {{3, "1", "100000"}});
        // The DeletedAt update stands for the run without return 2; the table and key pairs list
        // what must match between the two runs, and the two queries read return 2's own rows.
        testing_support::expectRefusedAlone(
            db(), dir.path() + QStringLiteral("/without%1.abs").arg(++round), c.spoil,
            "UPDATE POReturn SET DeletedAt = '2024-03-20 10:00:00' WHERE ReturnID = 2",
            [](db::Database& file) {
                // The same posting is run on whichever file the helper passes in.
                purchasing::ReturnPosting posting(file);
                return posting.post(posting.unposted());
            },
            "2002", QString::fromUtf8(c.reason),
            {{"IHist", "IHistID"},
             {"IBalance", "rowid"},
             {"VBalance", "rowid"},
             {"APInv", "APInvoiceID"},
             {"APInvDet", "APInvoiceID, Seq"},
             {"JV", "JVID"},
             {"JVDet", "JVID, Seq"},
             {"JVCtl", "rowid"}},
            {"SELECT * FROM POReturn WHERE ReturnID = 2", "SELECT * FROM PORetDet WHERE ReturnID = 2"});
    }
}

// One run over every return against one run per return, on two files seeded alike: several
// returns lowering one posted invoice and the vendor's balance, one on an unposted invoice,
// another currency, one refused for a vendor item that is gone and one another user changed
// after the count.
TEST_F(ReturnPostingTest, OneRunOverAllReturnsWritesWhatARunPerReturnWrites)
{
    // Invoice 1 is posted, so returns 1, 2, 5 and 6 lower it and vendor 7's balance; receipt 2's
    // invoice is unposted.
    invoice(1, "1000000", "0", 1);
    invoice(2, "900000", "0", 0, 2, 10001);
    // An early-payment discount not yet taken follows each return's new amount.
    db().exec("UPDATE APInv SET DiscPC = 2, DiscountAmount = 20000, DiscountTaken = 0 WHERE APInvoiceID = 1");
    ret(1, 7, {{2, "1", "100000"}, {3, "2", "50000"}});
    ret(2, 7, {{3, "1", "120000"}});
    // 2 × 0.0025 USD, a cost below one cent.
    ret(3, 10001, {{14, "2", "25"}}, "NULL", 2);
    // Vendor item 99 does not exist, so this return is refused.
    ret(4, 7, {{99, "1", "100000"}});
    ret(5, 7, {{2, "3", "100000"}});
    ret(6, 7, {{2, "1.5", "100000"}});
    // The copy is taken after seeding, so both files start alike.
    const auto other = testing_support::companyCopy(db(), dir.path() + QStringLiteral("/copy.abs"));

    purchasing::ReturnPosting mine(db()), theirs(*other);
    testing_support::expectSamePosting(
        mine, db(), theirs, *other, "UPDATE POReturn SET UpdateNo = 2, Comments = 'diubah' WHERE ReturnID = 5", 4, 1);
    // sqlite_sequence is compared too, so the files' automatic identifier counters must agree.
    testing_support::expectSameTables(db(), *other,
                                      {{"POReturn", "ReturnID"},
                                       {"APInv", "APInvoiceID"},
                                       {"APInvDet", "APInvoiceID, Seq"},
                                       {"VBalance", "VendorID"},
                                       {"IHist", "IHistID"},
                                       {"IBalance", "rowid"},
                                       {"JV", "JVID"},
                                       {"JVDet", "JVID, Seq"},
                                       {"JVCtl", "NextJVID"},
                                       {"sqlite_sequence", "name"}});
}

// The dialog counts three returns; another connection then changes return 2 before OK.
TEST_F(ReturnPostingTest, AReturnChangedByAnotherUserIsSkippedAndReportedOnce)
{
    invoice(1, "1000000", "0", 1);
    for (int id = 1; id <= 3; ++id) ret(id, 7, {{2, "1", "100000"}});
    TfrmPOReturnsPost dialog(db());
    EXPECT_EQ(dialog.lblRecordCount->text(), "3 retur yang akan diposting");
    otherUser()->exec("UPDATE POReturn SET UpdateNo = 2, Comments = 'diubah' WHERE ReturnID = 2");
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // A single end message reports two posted and the skip once.
    EXPECT_EQ(messageTexts(), QStringList{ui::postingEndMessage(2, purchasing::ReturnPosting::skipMessage())});
    EXPECT_EQ(rows("SELECT DISTINCT POReturnID FROM IHist ORDER BY 1"), (QStringList{"1", "3"}));
    // The skipped return takes no voucher number, so returns 1 and 3 get 1001 and 1002.
    EXPECT_EQ(rows("SELECT APReturnID, JVNumber FROM JV ORDER BY JVID"), (QStringList{"1|1001", "3|1002"}));
}

// Returns 1 and 2 would take JVIDs 0 and 1, and the third voucher would then have to step over 2
// to 202.
TEST_F(ReturnPostingTest, AFailureOnTheThirdOfFiveChangesNothing)
{
    invoice(1, "1000000", "0", 1);
    for (int id = 1; id <= 5; ++id) ret(id, 7, {{2, "1", "10000"}});
    // Identifiers 2 to 202 are taken: the third voucher steps over 200 of them and fails.
    db().exec(
        "INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (0, 1001);"
        "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 202)"
        " INSERT INTO JV (JVID, JVNumber, Source, Posted) SELECT i, 50000 + i, 'GL', 0 FROM n;");
    const QStringList before = everything();
    purchasing::ReturnPosting posting(db());
    // The run throws rather than returning a result with refusals.
    EXPECT_THROW(posting.post(posting.unposted()), core::DocumentPostingFailed);
    // The first two returns' writes are gone as well: every table is as it was before the run.
    EXPECT_EQ(everything(), before);
}

}  // namespace

// With both counters null the first return gets ID 0 and number "1001", and the counters advance
// to 1 and 1002.
TEST_F(ReturnPostingTest, ANewReturnTakesItsNumbersFromTheCounter)
{
    db().exec("UPDATE ItemCtl SET NextPOReturnID = NULL, NextPOReturnNo = NULL");
    const purchasing::ReturnNumbers first = purchasing::takeReturnNumbers(db());
    EXPECT_EQ(first.returnId, 0);
    EXPECT_EQ(first.returnNo, "1001");
    EXPECT_EQ(rows("SELECT NextPOReturnID, NextPOReturnNo FROM ItemCtl"), QStringList{"1|1002"});
    db().exec("UPDATE ItemCtl SET NextPOReturnNo = 10000001");
    // A counter of 10000001 also yields "1001".
    EXPECT_EQ(purchasing::takeReturnNumbers(db()).returnNo, "1001");
}
