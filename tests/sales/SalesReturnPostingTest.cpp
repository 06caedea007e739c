// The sales return posting on a real company file: the voucher (always balanced), stock back
// on hand in the warehouse and at the cost it left with, the shipment's invoice and the customer's balance,
// and what a missing account, another user or a failure does to a run.

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "SalesFixture.h"
#include "ledger/JournalPosting.h"
#include "sales/SOReturnsPostForm.h"
#include "sales/SalesReturnPosting.h"
#include "support/PosterRace.h"
#include "support/PostingEquivalence.h"
#include "platform/ui/PostingDialog.h"

using namespace sales_test;

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct Line {
    int item;
    const char* qty;    // SQL literal
    const char* price;  // SQL literal, ten-thousandths
};

class SalesReturnPostingTest : public SalesFixture {
protected:
    void SetUp() override
    {
        SalesFixture::SetUp();
        // Sales returns go to 4; cost of sales and inventory default to 4 and 2, Gula has its
        // own cost-of-sales account 1 with a sub-account. Tepung is stocked in warehouses 2 and 5.
        // Shipment 1 took Gula out of warehouse 2 at 600.00 a unit and Ongkos Kirim; shipment 2
        // took Tepung out of warehouse 5 at 140.00 a kilogram. Both were cash sales (their
        // returns pay back from the cash account 1, as receivables here) unless a test gives
        // them an invoice.
        db().exec(
            "UPDATE Company SET DfltSalesReturnGLAccountID = 4, DfltCOGSGLAccountID = 4, DfltInventoryGLAccountID = 2;"
            "UPDATE Item SET COGSGLAccountID = 1, COGSSubAccount1ID = 1 WHERE ItemID = 10001;"
            "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand) VALUES (10000, 5, 1);"
            "DELETE FROM IBalance WHERE ItemID = 10001;"
            "INSERT INTO Shipment (ShipmentID, OrderNo, CustomerID, Posted, InvoiceNo) VALUES"
            " (1, '0011', 10000, 1, 'Cash'), (2, '0021', 10000, 1, 'Cash');"
            "INSERT INTO ShipDet (ShipmentID, Seq, QtyShipped, ItemID, UnitCost, WarehouseID) VALUES"
            " (1, 1, 5, 10001, 6000000, 2), (1, 2, 1, 10003, NULL, 1), (2, 1, 100, 10000, 1400000, 5);");
    }

    void ret(int id, std::initializer_list<Line> lines, const char* amount, int shipment = 1, int customer = 10000)
    {
        db().exec(
            "INSERT INTO SOReturn (SOReturnID, ReturnNo, ShipmentID, CustomerID, ReturnDate, WarehouseID, GLYear,"
            " GLPeriod, Posted, UpdateNo, ReturnAmount) VALUES (" +
            std::to_string(id) + ", '" + std::to_string(10000 + id) + "', " + std::to_string(shipment) + ", " +
            std::to_string(customer) + ", '2024-03-15', 1, 2024, 3, 0, 1, " + amount + ")");
        int seq = 0;
        for (const Line& l : lines)
            db().exec("INSERT INTO SORetDet (SOReturnID, Seq, ShipmentID, ItemID, QtyReturn, UnitPrice) VALUES (" +
                      std::to_string(id) + ", " + std::to_string(++seq) + ", " + std::to_string(shipment) + ", " +
                      std::to_string(l.item) + ", " + l.qty + ", " + l.price + ")");
    }
    // The shipment's invoice; `voucher`: it reached the ledger with a voucher of its own.
    void invoice(const char* amount, const char* paid, bool voucher, int shipment = 1)
    {
        db().exec(
            "INSERT INTO ARInv (ARInvoiceID, InvoiceNo, CustomerID, InvoiceAmount, PaidAmount, Owing, Description,"
            " Posted, ShipmentID, UpdateNo) VALUES (7, '20007', 10000, " +
            std::string(amount) + ", " + paid + ", " + amount + " - " + paid + ", 'Penjualan gula', " +
            (voucher ? "1" : "0") + ", " + std::to_string(shipment) + ", 1)");
        if (voucher)
            db().exec("INSERT INTO JV (JVID, JVNumber, Source, ARInvoiceID, Posted) VALUES (900, 900, 'IN', 7, 1)");
    }
    QStringList rows(const char* sql) { return testing_support::rowsAsText(db(), {sql}); }
    sales::SalesReturnPosting::Result postAll()
    {
        sales::SalesReturnPosting posting(db());
        return posting.post(posting.unposted());
    }
    QStringList voucher(int returnId)
    {
        return testing_support::rowsAsText(
            db(), {("SELECT JVNumber, Source, TransType, TransDate = '" +
                    QDate::currentDate().toString(Qt::ISODate).toStdString() + "', TransDescription,"
                    " CustomerID, JVAmount, Posted FROM JV WHERE ARReturnID = " +
                    std::to_string(returnId))
                       .c_str(),
                   ("SELECT D.Seq, D.GLAccountID, D.SubAccount1ID, D.GLAmount FROM JVDet D JOIN JV J ON J.JVID = D.JVID"
                    " WHERE J.ARReturnID = " +
                    std::to_string(returnId) + " ORDER BY D.Seq")
                       .c_str()});
    }
    QStringList history(int returnId)
    {
        return rows(("SELECT ItemID, WarehouseID, TransType, Quantity, UnitCost, TransDescription FROM IHist"
                     " WHERE SOReturnID = " +
                     std::to_string(returnId) + " ORDER BY IHistID")
                        .c_str());
    }
    // Everything a run may change.
    QStringList everything()
    {
        return testing_support::rowsAsText(
            db(), {"SELECT * FROM SOReturn ORDER BY SOReturnID", "SELECT * FROM IHist", "SELECT * FROM IBalance",
                   "SELECT * FROM CBalance", "SELECT * FROM ARInv", "SELECT * FROM JV", "SELECT * FROM JVDet",
                   "SELECT * FROM JVCtl"});
    }
    std::unique_ptr<db::Database> otherUser()
    {
        return testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    }
};

TEST_F(SalesReturnPostingTest, VoucherStockAndHistoryOfEachKindOfReturn)
{
    db().exec("INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (1, 10000001)");
    ret(1, {{10001, "2.5", "10000000"}, {10003, "1", "5000000"}}, "30000000");  // Gula 2.5 × 1,000; Ongkos Kirim
    ret(2, {{10000, "100", "100000000"}}, "-200000000", 2);                     // Tepung, 100 kg in sacks of 50: 20,000
    ret(3, {{10003, "2", "5000000"}}, "10000000");                              // no stock item: two lines
    ret(4, {{10001, "1", "NULL"}}, "0");                                        // no price: no cost pair
    const auto result = postAll();
    EXPECT_EQ(result.posted, 4);
    EXPECT_EQ(sales::SalesReturnPosting::message(result), "");

    // The voucher's amount is the sum of its positive lines, the cost pair's included; the goods
    // come back at the cost and to the warehouse they left with.
    EXPECT_EQ(voucher(1), (QStringList{"1001|SR|Inv|1|SO Retur 0011|10000|45000000|0", "1|4||30000000",
                                       "2|1||-30000000", "3|1|1|-15000000", "4|2||15000000"}));
    EXPECT_EQ(history(1), (QStringList{"10001|2|6|2.5|6000000|SO Return: 10001   Pengiriman: 0011",
                                       "10003|1|6|1||SO Return: 10001   Pengiriman: 0011"}));
    // The stored amount (typed wrong as negative) becomes what the lines make: 20,000.00.
    EXPECT_EQ(voucher(2), (QStringList{"1002|SR|Inv|1|SO Retur 0021|10000|340000000|0", "1|4||200000000",
                                       "2|1||-200000000", "3|4||-140000000", "4|2||140000000"}));
    EXPECT_EQ(rows("SELECT ReturnAmount FROM SOReturn WHERE SOReturnID = 2"), QStringList{"200000000"});
    EXPECT_EQ(history(2), QStringList{"10000|5|6|100|1400000|SO Return: 10002   Pengiriman: 0021"});
    EXPECT_EQ(voucher(3),
              (QStringList{"1003|SR|Inv|1|SO Retur 0011|10000|10000000|0", "1|4||10000000", "2|1||-10000000"}));
    EXPECT_EQ(voucher(4).size(), 5);
    EXPECT_EQ(history(4), QStringList{"10001|2|6|1|6000000|SO Return: 10004   Pengiriman: 0011"});

    EXPECT_EQ(rows("SELECT JVID FROM JVDet GROUP BY JVID HAVING SUM(GLAmount) <> 0"), QStringList{});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JVDet WHERE GLAccountID = 0 OR GLAccountID IS NULL"), QStringList{"0"});
    // Tepung back to the warehouse it was shipped from; Gula had no row and gets one there.
    EXPECT_EQ(rows("SELECT ItemID, WarehouseID, QtyOnHand FROM IBalance ORDER BY 1, 2"),
              (QStringList{"10000|2|100", "10000|5|101", "10001|2|3.5"}));
    EXPECT_EQ(rows("SELECT SOReturnID, Posted, UpdateNo FROM SOReturn ORDER BY 1"),
              (QStringList{"1|1|2", "2|1|2", "3|1|2", "4|1|2"}));
    // The journal posting takes every voucher into the ledger.
    ledger::JournalPosting journal(db());
    const ledger::PostingResult ledgered = journal.post(journal.unposted());
    EXPECT_EQ(ledgered.posted, 4);
    EXPECT_TRUE(ledgered.skipped.empty()) << ledgered.message().toStdString();
}

TEST_F(SalesReturnPostingTest, TheShipmentsInvoiceAndTheCustomersBalance)
{
    struct Case {
        const char* name;
        const char* paid;  // nullptr: no invoice
        bool voucher;
        QStringList invoice;  // amount, paid, owing, description
        QStringList balance;
        const char* vouchers;  // of the return: none where it rides on an unposted invoice (no cost to move)
    } cases[] = {
        {"unpaid", "0", true, {"700000|0|700000|Penjualan gula - SO Retur 10001"}, {"10000|9999700000"}, "1"},
        // Paid beyond what the return leaves: the invoice owes a credit.
        {"paid beyond",
         "800000",
         true,
         {"700000|800000|-100000|Penjualan gula - SO Retur 10001"},
         {"10000|9999700000"},
         "1"},
        {"without voucher",
         "800000",
         false,
         {"700000|800000|-100000|Penjualan gula - SO Retur 10001"},
         {"10000|10000000000"},
         "0"},
        {"a cash sale", nullptr, false, {}, {"10000|10000000000"}, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(
            "DELETE FROM SOReturn; DELETE FROM SORetDet; DELETE FROM ARInv; DELETE FROM JV; DELETE FROM JVDet;"
            "UPDATE CBalance SET Balance = 1000000 * 10000 WHERE CustomerID = 10000;");
        if (c.paid) invoice("1000000", c.paid, c.voucher);
        ret(1, {{10003, "3", "100000"}}, "300000");
        EXPECT_EQ(postAll().posted, 1);
        EXPECT_EQ(rows("SELECT InvoiceAmount, PaidAmount, Owing, Description FROM ARInv"), c.invoice);
        EXPECT_EQ(rows("SELECT CustomerID, Balance FROM CBalance WHERE CustomerID = 10000"), c.balance);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM JV WHERE ARReturnID = 1"), QStringList{c.vouchers});
    }
}

TEST_F(SalesReturnPostingTest, AReturnOnACashSalePaysBackFromTheCashAccountNotReceivables)
{
    // Receivables on 3, so the cash account 1 stands apart; shipment 2 was a cash sale, shipment 1
    // went to a posted invoice.
    db().exec(
        "UPDATE Currency SET ARGLAccountID = 3;"
        "UPDATE Shipment SET InvoiceNo = '20007' WHERE ShipmentID = 1;"
        "UPDATE CBalance SET Balance = 1000000 * 10000 WHERE CustomerID = 10000;");
    invoice("1000000", "0", true);
    ret(1, {{10003, "3", "100000"}}, "300000", 2);
    ret(2, {{10003, "3", "100000"}}, "300000", 1);
    EXPECT_EQ(postAll().posted, 2);
    auto creditedAccount = [&](int returnId) {
        return rows(("SELECT D.GLAccountID FROM JVDet D JOIN JV J ON J.JVID = D.JVID WHERE J.ARReturnID = " +
                     std::to_string(returnId) + " AND D.GLAmount = -300000")
                        .c_str());
    };
    EXPECT_EQ(creditedAccount(1), QStringList{"1"});
    EXPECT_EQ(creditedAccount(2), QStringList{"3"});
    EXPECT_EQ(rows("SELECT JVID FROM JVDet GROUP BY JVID HAVING SUM(GLAmount) <> 0"), QStringList{});
    // The cash sale never reached the customer's balance, and its return does not either: only
    // the invoice's return lowers it.
    EXPECT_EQ(rows("SELECT Balance FROM CBalance WHERE CustomerID = 10000"), QStringList{"9999700000"});

    // Without the cash account the cash sale's return is refused and named; the other posts.
    db().exec(
        "DELETE FROM SOReturn; DELETE FROM SORetDet; DELETE FROM JV; DELETE FROM JVDet;"
        "UPDATE GLAccnt SET DeletedAt = '2024-01-01 00:00:00' WHERE GLAccountID = 1;");
    ret(1, {{10003, "3", "100000"}}, "300000", 2);
    ret(2, {{10003, "3", "100000"}}, "300000", 1);
    const auto result = postAll();
    EXPECT_EQ(result.posted, 1);
    EXPECT_THAT(sales::SalesReturnPosting::message(result).toStdString(), testing::HasSubstr("akun kas"));
    EXPECT_EQ(rows("SELECT SOReturnID FROM SOReturn WHERE Posted = 0"), QStringList{"1"});
}

TEST_F(SalesReturnPostingTest, ALongInvoiceDescriptionIsCutToWhatTheInvoiceHolds)
{
    invoice("1000000", "0", true);
    db().exec("UPDATE ARInv SET Description = 'Penjualan gula pasir kristal putih untuk toko di Bogor dan'");
    ret(1, {{10003, "1", "100000"}}, "100000");
    EXPECT_EQ(postAll().posted, 1);
    EXPECT_EQ(rows("SELECT Description FROM ARInv"),
              QStringList{"Penjualan gula pasir kristal putih untuk toko di Bogor dan -"});
}

TEST_F(SalesReturnPostingTest, ReturnsThatCannotBePostedAreNamedAndLeftAsTheyWere)
{
    // Shipment 1 went to a posted invoice, so each return reaches receivables.
    db().exec(
        "UPDATE Company SET DfltInventoryGLAccountID = NULL;"
        "UPDATE Shipment SET InvoiceNo = '20007' WHERE ShipmentID = 1;"
        "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName) VALUES (20, '2000', 'Tanpa Mata Uang');");
    invoice("1000000", "0", true);
    ret(1, {{10001, "1", "100000"}}, "100000");         // Gula: no inventory account anywhere
    ret(2, {{10003, "1", "100000"}}, "100000", 1, 20);  // a customer without currency
    ret(3, {{99999, "1", "100000"}}, "100000");         // the item is gone
    ret(4, {{10003, "1", "100000"}}, "100000");         // posted
    ret(5, {{10003, "1", "100000"}}, "100000");         // deleted
    db().exec("UPDATE SOReturn SET DeletedAt = '2024-03-20 08:00:00' WHERE SOReturnID = 5");
    const auto result = postAll();
    EXPECT_EQ(result.posted, 1);
    ASSERT_EQ(result.refused.size(), 3u);
    EXPECT_EQ(rows("SELECT SOReturnID, Posted, UpdateNo FROM SOReturn ORDER BY 1"),
              (QStringList{"1|0|1", "2|0|1", "3|0|1", "4|1|2", "5|0|1"}));
    EXPECT_EQ(rows("SELECT DISTINCT SOReturnID FROM IHist"), QStringList{"4"});
    EXPECT_EQ(rows("SELECT ARReturnID FROM JV WHERE ARReturnID IS NOT NULL"), QStringList{"4"});
    const QString message = sales::SalesReturnPosting::message(result);
    EXPECT_TRUE(message.contains("inventori")) << message.toStdString();
    EXPECT_TRUE(message.contains("akun piutang: '10002'")) << message.toStdString();
    EXPECT_TRUE(message.contains("itemnya tidak ditemukan: '10003'")) << message.toStdString();
}

// A return whose line amount leaves ±10^14 (37 × 50,000,000,000,000.00, which once wrapped past
// 64 bits into 5,325,592,629,044.8384), or whose item's cost account is not there, in the middle of
// a run, is refused by name and left as it was; the others post exactly as a run without it.
TEST_F(SalesReturnPostingTest, AReturnSpoiledMidRunIsRefusedAloneAndTheRestPostAsWithoutIt)
{
    const struct {
        const char* spoil;
        const char* reason;
    } cases[] = {
        {"UPDATE SORetDet SET QtyReturn = 37, UnitPrice = 500000000000000000 WHERE SOReturnID = 2",
         "jumlahnya melebihi batas"},
        {"UPDATE Item SET COGSGLAccountID = 999 WHERE ItemID = 10001", "akunnya tidak ada atau sudah dihapus"},
        {"UPDATE Item SET COGSSubAccount1ID = 99 WHERE ItemID = 10001", "sub-akunnya tidak ada atau sudah dihapus"},
        // 600.00 more off the customer's balance takes it below the bound; the other two fit.
        {"INSERT INTO CBalance (CustomerID, Balance) VALUES (10000, -999999999999000000)",
         "saldo pelanggannya melebihi batas"},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spoil);
        db().exec("DELETE FROM SOReturn; DELETE FROM SORetDet; DELETE FROM IHist; DELETE FROM ARInv; DELETE FROM JV;"
                  " DELETE FROM JVDet; DELETE FROM CBalance;"
                  " UPDATE Item SET COGSGLAccountID = 1, COGSSubAccount1ID = 1 WHERE ItemID = 10001");
        invoice("50000000", "0", true);
        ret(1, {{10003, "1", "100000"}}, "100000");
        ret(2, {{10001, "1", "6000000"}}, "6000000");
        ret(3, {{10003, "1", "100000"}}, "100000");
        testing_support::expectRefusedAlone(
            db(), dir.path() + QStringLiteral("/without%1.abs").arg(++round), c.spoil,
            "UPDATE SOReturn SET DeletedAt = '2024-03-20 10:00:00' WHERE SOReturnID = 2",
            [](db::Database& file) {
                sales::SalesReturnPosting posting(file);
                return posting.post(posting.unposted());
            },
            "10002", QString::fromUtf8(c.reason),
            {{"IHist", "IHistID"},
             {"IBalance", "rowid"},
             {"CBalance", "CustomerID"},
             {"ARInv", "ARInvoiceID"},
             {"JV", "JVID"},
             {"JVDet", "JVID, Seq"},
             {"JVCtl", "rowid"}},
            {"SELECT * FROM SOReturn WHERE SOReturnID = 2", "SELECT * FROM SORetDet WHERE SOReturnID = 2"});
        EXPECT_EQ(rows("SELECT COUNT(*) FROM JVDet WHERE ABS(GLAmount) > 1000000000000000000"), QStringList{"0"});
    }
}

TEST_F(SalesReturnPostingTest, WithoutASalesReturnAccountTheRunIsRefusedWhole)
{
    invoice("1000000", "0", true);
    ret(1, {{10001, "1", "100000"}}, "100000");
    for (const char* account : {"NULL", "0", "6" /* deleted */}) {
        SCOPED_TRACE(account);
        db().exec(std::string("UPDATE Company SET DfltSalesReturnGLAccountID = ") + account);
        const QStringList before = everything();
        try {
            postAll();
            ADD_FAILURE() << "posted without a sales-return account";
        } catch (const core::DocumentPostingFailed& e) {
            EXPECT_EQ(QString::fromStdString(e.what()), sales::SalesReturnPosting::missingReturnAccountMessage());
        }
        EXPECT_EQ(everything(), before);
    }
}

// One run over every return against one run per return, on two files seeded alike: several
// returns on one posted and on one unposted invoice (whose lines have no unit cost, so the first
// return stamps it, and one return puts goods back as a line of positive quantity), an invoice
// in another currency, returns of two cash sales, two refused and one another user changed
// after the count. Every table the posting writes ends the same, and so do
// the counts and the refusals.
TEST_F(SalesReturnPostingTest, OneRunOverAllReturnsWritesWhatARunPerReturnWrites)
{
    db().exec(
        "INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (40, 1500);"
        "UPDATE Currency SET GainLossExchangeGLAccntID = 2;"
        "INSERT INTO CBalance (CustomerID, Balance) VALUES (10004, 0);"
        "INSERT INTO Tax (TaxID, TaxName, Rate, TaxCode, TaxDescription, TaxGLAccountID) VALUES (3, 'Tanpa akun', 10, "
        "'X', 'X', 0);"
        "INSERT INTO Shipment (ShipmentID, OrderNo, CustomerID, Posted, InvoiceNo) VALUES"
        " (3, '0031', 10000, 1, NULL), (4, '0041', 10000, 1, 'Cash'), (5, '0051', 10000, 1, 'Cash'),"
        " (6, '0061', 10004, 1, NULL);"
        "INSERT INTO ShipDet (ShipmentID, Seq, QtyShipped, ItemID, UnitCost, WarehouseID) VALUES"
        " (3, 1, 100, 10000, 1300000, 5);"
        // Shipment 1's invoice reached the ledger; shipment 3's and 6's did not.
        "INSERT INTO ARInv (ARInvoiceID, InvoiceNo, CustomerID, InvoiceAmount, PaidAmount, Owing, Description,"
        " Posted, ShipmentID, UpdateNo, Tax1ID, Tax1Code, Tax1Rate, Tax2ID, Tax2Code, Tax2Rate, TaxableAmtCode1,"
        " TaxableAmount1, TaxableAmtCode2, TaxableAmount2, WarehouseID, ExchangeRate) VALUES"
        " (7, '20007', 10000, 800000000, 100000000, 700000000, 'Penjualan gula', 1, 1, 1, 1, 'P', 11, 2, 'N', 20,"
        "  'P', 600000000, 'N', 500000000, 2, 1),"
        " (8, '20008', 10000, 300000000, 0, 300000000, 'Penjualan tepung', 0, 3, 3, 1, 'P', 11, NULL, NULL, NULL,"
        "  'P', 250000000, NULL, NULL, NULL, NULL),"
        " (9, '20009', 10004, 5000000, 0, 5000000, 'Export', 0, 6, 1, NULL, NULL, NULL, NULL, NULL, NULL,"
        "  NULL, NULL, NULL, NULL, 1, 14000.5);"
        "INSERT INTO ARInvDet (ARInvoiceID, Seq, Quantity, ItemID, WarehouseID, UnitPrice, UnitCost, TaxCodes) VALUES"
        " (7, 1, 5, 10001, 2, 1000000000, 6000000, 'PN'), (7, 2, 1, 10003, 1, 5000000, NULL, NULL),"
        " (8, 1, 150, 10000, NULL, 100000000, NULL, 'P'), (8, 2, 2, 10002, 3, 30000000, NULL, 'P'),"
        " (9, 1, 4, 10001, 2, 1250000, NULL, NULL);"
        "INSERT INTO JV (JVID, JVNumber, Source, ARInvoiceID, Posted) VALUES (900, 900, 'IN', 7, 1);");
    struct Ret {
        int id, shipment, customer;
        const char* tax;                                                            // the return's own first tax
        std::vector<std::tuple<int, const char*, const char*, const char*>> lines;  // item, qty, price, tax codes
    };
    const Ret returns[] = {
        {1, 1, 10000, "NULL", {{10001, "1", "10000000", "PN"}, {10003, "1", "5000000", "NULL"}}},
        {2, 3, 10000, "NULL", {{10000, "50", "100000000", "P"}, {10002, "1", "30000000", "P"}}},
        {3, 3, 10000, "NULL", {{10000, "50", "100000000", "P"}, {10001, "-1", "20000000", "P"}}},
        {4, 3, 10000, "NULL", {{10002, "1", "30000000", "P"}, {99999, "1", "1", "NULL"}}},  // an item gone
        {5, 3, 10000, "NULL", {{10001, "1", "20000000", "P"}, {10000, "25", "100000000", "P"}}},
        {6, 1, 10000, "NULL", {{10001, "2", "10000000", "PN"}}},
        {7, 5, 10000, "NULL", {{10001, "1", "10000000", "NULL"}}},  // another cash sale
        {8, 4, 10000, "NULL", {{10003, "1", "5000000", "NULL"}}},   // a cash sale
        {9, 6, 10004, "NULL", {{10001, "1", "1250000", "NULL"}}},   // another currency
        {10, 5, 10000, "3", {{10003, "1", "5000000", "X"}}},        // a tax without an account
        {11, 1, 10000, "NULL", {{10001, "1", "10000000", "PN"}}},   // changed after the count
        {12, 6, 10004, "NULL", {{10001, "2", "1250000", "NULL"}}},
    };
    for (const Ret& r : returns) {
        const std::string id = std::to_string(r.id);
        db().exec(
            "INSERT INTO SOReturn (SOReturnID, ReturnNo, ShipmentID, CustomerID, ReturnDate, WarehouseID, GLYear,"
            " GLPeriod, Posted, UpdateNo, ReturnAmount, Tax1ID, Tax1Code, Tax1Rate) VALUES (" +
            id + ", '" + std::to_string(10000 + r.id) + "', " + std::to_string(r.shipment) + ", " +
            std::to_string(r.customer) + ", '2024-03-15', 1, 2024, 3, 0, 1, 0, " + r.tax +
            ", (SELECT TaxCode FROM Tax WHERE TaxID = " + r.tax + "), (SELECT Rate FROM Tax WHERE TaxID = " + r.tax +
            "))");
        int seq = 0;
        for (const auto& [item, qty, price, codes] : r.lines)
            db().exec(
                "INSERT INTO SORetDet (SOReturnID, Seq, ShipmentID, ItemID, QtyReturn, UnitPrice, TaxCodes)"
                " VALUES (" +
                id + ", " + std::to_string(++seq) + ", " + std::to_string(r.shipment) + ", " + std::to_string(item) +
                ", " + qty + ", " + price + ", " +
                (std::string(codes) == "NULL" ? "NULL" : "'" + std::string(codes) + "'") + ")");
    }
    // The first returns on invoice 8 bring their own unit costs (and the second its own warehouse),
    // which the invoice's lines keep for the returns after them.
    db().exec(
        "UPDATE SORetDet SET UnitCost = 1250000 WHERE SOReturnID = 2 AND ItemID = 10000;"
        "UPDATE SORetDet SET UnitCost = 2900000 WHERE SOReturnID = 3 AND ItemID = 10001;"
        "UPDATE SOReturn SET WarehouseID = 2 WHERE SOReturnID = 3;");
    const auto other = testing_support::companyCopy(db(), dir.path() + QStringLiteral("/copy.abs"));

    sales::SalesReturnPosting mine(db()), theirs(*other);
    testing_support::expectSamePosting(mine, db(), theirs, *other,
                                       "UPDATE SOReturn SET UpdateNo = 2, Description = 'diubah' WHERE SOReturnID = 11",
                                       9, 1);
    testing_support::expectSameTables(db(), *other,
                                      {{"SOReturn", "SOReturnID"},
                                       {"ARInv", "ARInvoiceID"},
                                       {"ARInvDet", "rowid"},
                                       {"CBalance", "CustomerID"},
                                       {"IHist", "IHistID"},
                                       {"IBalance", "ItemID, WarehouseID"},
                                       {"JV", "JVID"},
                                       {"JVDet", "JVID, Seq"},
                                       {"JVCtl", "NextJVID"},
                                       {"sqlite_sequence", "name"}});
    // The returns did reach the invoices, one after the other.
    EXPECT_EQ(rows("SELECT ARInvoiceID, COUNT(*) FROM ARInvDet WHERE Notes LIKE 'Retur %' GROUP BY 1"),
              (QStringList{"7|3", "8|6", "9|2"}));
    EXPECT_EQ(rows("SELECT ItemID, Quantity, UnitCost, WarehouseID FROM ARInvDet WHERE ARInvoiceID = 8 AND Seq > 2"
                   " ORDER BY Seq"),
              (QStringList{"10000|-50|1250000|5", "10002|-1|25000000|3", "10000|-50|1250000|5", "10001|1|2900000|2",
                           "10001|-1|2900000|2", "10000|-25|1250000|5"}));
}

// A run longer than the chunks it reads and writes in: every return on one invoice still takes
// the next lines after those of the one before it, and the invoice is cut by each once.
TEST_F(SalesReturnPostingTest, ARunLongerThanAChunkKeepsCountingOnOneInvoice)
{
    const int count = 2100;
    db().exec(
        "INSERT INTO ARInv (ARInvoiceID, InvoiceNo, CustomerID, InvoiceAmount, PaidAmount, Owing, Description,"
        " Posted, ShipmentID, UpdateNo) VALUES (7, '20007', 10000, 100000000, 0, 100000000, 'Penjualan gula', 0, 1, 1);"
        "INSERT INTO ARInvDet (ARInvoiceID, Seq, Quantity, ItemID, WarehouseID, UnitPrice) VALUES"
        " (7, 1, 5000, 10001, 2, 10000);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(count) +
        ")"
        " INSERT INTO SOReturn (SOReturnID, ReturnNo, ShipmentID, CustomerID, ReturnDate, WarehouseID, GLYear,"
        " GLPeriod, Posted, UpdateNo, ReturnAmount) SELECT i, 10000 + i, 1, 10000, '2024-03-15', 1, 2024, 3, 0, 1, 0"
        " FROM n;"
        "INSERT INTO SORetDet (SOReturnID, Seq, ShipmentID, ItemID, QtyReturn, UnitPrice)"
        " SELECT SOReturnID, 1, 1, 10001, 1, 10000 FROM SOReturn"
        " UNION ALL SELECT SOReturnID, 2, 1, 10003, 1, 10000 FROM SOReturn;");
    EXPECT_EQ(postAll().posted, count);
    std::vector<int> seqs;
    for (const QString& seq : rows("SELECT Seq FROM ARInvDet WHERE ARInvoiceID = 7 ORDER BY rowid"))
        seqs.push_back(seq.toInt());
    ASSERT_EQ(seqs.size(), size_t(2 * count) + 1);
    for (size_t i = 0; i < seqs.size(); ++i) ASSERT_EQ(seqs[i], int(i) + 1);
    EXPECT_EQ(rows("SELECT Notes, UnitCost FROM ARInvDet WHERE ARInvoiceID = 7 AND Seq >= 4200 ORDER BY Seq"),
              (QStringList{"Retur 12100|6000000", "Retur 12100|"}));
    EXPECT_EQ(rows("SELECT UnitCost FROM ARInvDet WHERE ARInvoiceID = 7 AND Seq = 1"), QStringList{"6000000"});
    EXPECT_EQ(
        rows("SELECT InvoiceAmount, ReturnAmount, Owing, UpdateNo, ExchangeRate FROM ARInv").join(';').toStdString(),
        "58000000|42000000|58000000|2101|1");
}

TEST_F(SalesReturnPostingTest, AReturnChangedByAnotherUserIsSkippedAndReportedOnce)
{
    for (int id = 1; id <= 3; ++id) ret(id, {{10003, "1", "100000"}}, "100000");
    TfrmSOReturnsPost dialog(db());
    EXPECT_EQ(dialog.lblRecordCount->text(), "3 pengiriman akan diposting");
    otherUser()->exec("UPDATE SOReturn SET UpdateNo = 2, Description = 'diubah' WHERE SOReturnID = 2");
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(messageTexts(), QStringList{ui::postingEndMessage(2, sales::SalesReturnPosting::skipMessage())});
    EXPECT_EQ(rows("SELECT DISTINCT SOReturnID FROM IHist ORDER BY 1"), (QStringList{"1", "3"}));
    EXPECT_EQ(rows("SELECT ARReturnID, JVNumber FROM JV ORDER BY JVID"), (QStringList{"1|1001", "3|1002"}));
}

TEST_F(SalesReturnPostingTest, AFailureOnTheThirdOfFiveChangesNothing)
{
    invoice("1000000", "0", true);
    for (int id = 1; id <= 5; ++id) ret(id, {{10001, "1", "10000"}}, "10000");
    // Identifiers 2 to 202 are taken: the third voucher steps over 200 of them and fails.
    db().exec(
        "INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (0, 1001);"
        "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 202)"
        " INSERT INTO JV (JVID, JVNumber, Source, Posted) SELECT i, 50000 + i, 'GL', 0 FROM n;");
    const QStringList before = everything();
    sales::SalesReturnPosting posting(db());
    EXPECT_THROW(posting.post(posting.unposted()), core::DocumentPostingFailed);
    EXPECT_EQ(everything(), before);
}

// Two programs post the same returns at once, in small batches and opposite orders: each
// reaches the ledger, the stock and the customer's balance exactly once.
TEST_F(SalesReturnPostingTest, TwoProgramsPostingAtOnceNeverPostOneTwice)
{
    const int count = 40;
    invoice("1000000000", "0", true);
    {
        db::Transaction tx(db());
        for (int id = 1; id <= count; ++id) ret(id, {{10001, "1", "10000"}}, "10000");
        tx.commit();
    }
    EXPECT_EQ(testing_support::postWithTwoPrograms(testing_support::testBinDir() + "/sales_return_poster",
                                                   core::Session::current().currentDatabasePath, count),
              count);
    EXPECT_EQ(rows("SELECT COUNT(*), COUNT(DISTINCT ARReturnID) FROM JV WHERE Source = 'SR'"), QStringList{"40|40"});
    EXPECT_EQ(rows("SELECT QtyOnHand FROM IBalance WHERE ItemID = 10001"), QStringList{"40"});
    EXPECT_EQ(rows("SELECT Balance FROM CBalance WHERE CustomerID = 10000"), QStringList{"9999600000"});
    EXPECT_EQ(rows("SELECT InvoiceAmount FROM ARInv"), QStringList{"999600000"});
}

}  // namespace
