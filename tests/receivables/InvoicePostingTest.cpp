// The receivables invoice posting on a real company file: the voucher, stock and balance of
// each invoice, the invoices it leaves out, skips or refuses, a failure rolling a run back, and
// a second program posting at once.

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include "InvoicesFixture.h"
#include "inventory/StockLedger.h"
#include "platform/ui/WindowRegistry.h"
#include "receivables/ARInvoicesPostForm.h"
#include "receivables/ReceivablesInvoicePosting.h"
#include "support/PosterRace.h"
#include "support/PostingEquivalence.h"
#include "platform/ui/PostingDialog.h"

using namespace receivables_test;

namespace {

class InvoicePostingTest : public InvoicesFixture {
protected:
    receivables::ReceivablesInvoicePosting::Result postAll()
    {
        receivables::ReceivablesInvoicePosting posting(db());
        return posting.post(posting.unposted());
    }
    QStringList journals()
    {
        return rows(
            "SELECT JVID, JVNumber, GLYear, GLPeriod, Source, TransType, TransDate, TransDescription, CustomerID,"
            " ARInvoiceID, JVAmount / 10000.0, Posted FROM JV ORDER BY JVID");
    }
    QStringList stock()
    {
        return rows(
            "SELECT ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd FROM IBalance ORDER BY ItemID, WarehouseID");
    }
};

// A stocked line with its cost and a service line, tax 10 %: the voucher of the posting table,
// the unit cost on the stocked line only, one stock history line, the balance raised once.
TEST_F(InvoicePostingTest, AnInvoiceWritesItsVoucherStockAndCustomerBalance)
{
    invoice(1, {{10000, 3, 10000}, {10003, 1, 5000}});
    const auto r = postAll();
    EXPECT_EQ(r.posted, 1);
    EXPECT_EQ(r.message(), "");
    EXPECT_EQ(rows("SELECT Posted, UpdateNo, ExchangeRate, InvoiceAmount / 10000.0 FROM ARInv"),
              QStringList{"1|2|1|38500"});
    EXPECT_EQ(journals(), QStringList{"0|1001|2024|3|AR|Inv|2024-03-15|AR Invoice F-1|10000|1|56500|0"});
    EXPECT_EQ(journalLines(0),
              (QStringList{"1|4||-30000", "2|8||18000", "3|9||-18000", "4|4|1|-5000", "5|10||-3500", "6|7||38500"}));
    EXPECT_EQ(rows("SELECT Seq, UnitCost / 10000.0 FROM ARInvDet ORDER BY Seq"), (QStringList{"1|6000", "2|"}));
    EXPECT_EQ(rows("SELECT ItemID, WarehouseID, GLYear, GLPeriod, TransType, TransDate, Quantity, TransDescription,"
                   " ARInvoiceID, UnitCost / 10000.0 FROM IHist"),
              QStringList{"10000|2|2024|3|2|2024-03-10|3|AR Invoice: F-1|1|6000"});
    EXPECT_EQ(stock(), QStringList{"10000|2|-3|0"});
    EXPECT_EQ(rows("SELECT CustomerID, Balance / 10000.0 FROM CBalance"), QStringList{"10000|38500"});
    // Posted once: a second run finds nothing.
    EXPECT_EQ(postAll().posted, 0);
    EXPECT_EQ(rows("SELECT Balance / 10000.0 FROM CBalance"), QStringList{"38500"});
}

// A line of 100 at 15,000: the sales line converted, the receivable unconverted, the
// difference on the exchange account; the rate is recorded on the invoice.
TEST_F(InvoicePostingTest, AForeignInvoiceConvertsSalesAndTaxesAndBooksTheDifference)
{
    invoice(1, {{10003, 1, 100, ""}}, {.currency = 2});
    invoice(2, {{10003, 1, 100}}, {.currency = 2});
    EXPECT_EQ(postAll().posted, 2);
    EXPECT_EQ(journalLines(0), (QStringList{"1|4|1|-1500000", "2|7||100", "3|11||1499900"}));
    EXPECT_EQ(journalLines(1), (QStringList{"1|4|1|-1500000", "2|10||-150000", "3|7||110", "4|11||1649890"}));
    EXPECT_EQ(rows("SELECT ExchangeRate FROM ARInv ORDER BY ARInvoiceID"), (QStringList{"15000", "15000"}));
}

// The cases at the edges, one invoice each, posted in one run.
TEST_F(InvoicePostingTest, CreditsServicesZeroCostsWarehousesAndShipmentsPostAsTheStockRuleSays)
{
    db().exec(
        "UPDATE Item SET SalesGLAccountID = 4 WHERE ItemID IN (10001, 10002);"
        "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES"
        " (10000, 1, 50, 0), (10000, 2, 20, 4), (10002, 1, 7, NULL);");
    invoice(1, {{10003, -1, 50}});                            // a credit
    invoice(2, {{10003, 2, 25}});                             // a service only
    invoice(3, {{10001, 2, 1000}});                           // a stocked item of cost 0, no balance row
    invoice(4, {{10000, 1, 10000}});                          // rows in warehouses 1 and 2: the invoice's (2)
    invoice(5, {{10000, 4, 10000}}, {.fromShipment = true});  // made from a shipment
    invoice(6, {{10002, 5, 100}}, {.warehouse = 1});          // cost 0 in warehouse 1
    EXPECT_EQ(postAll().posted, 6);
    // The credit: JVAmount is the sum of the positive lines.
    EXPECT_EQ(rows("SELECT ARInvoiceID, JVAmount / 10000.0 FROM JV ORDER BY JVID"),
              (QStringList{"1|55", "2|55", "3|2200", "4|17000", "5|68000", "6|550"}));
    EXPECT_EQ(journalLines(0), (QStringList{"1|4|1|50", "2|10||5", "3|7||-55"}));
    EXPECT_EQ(journalLines(1), (QStringList{"1|4|1|-50", "2|10||-5", "3|7||55"}));
    EXPECT_EQ(journalLines(2), (QStringList{"1|4||-2000", "2|10||-200", "3|7||2200"}));
    EXPECT_EQ(rows("SELECT ARInvoiceID, Seq, UnitCost / 10000.0 FROM ARInvDet ORDER BY ARInvoiceID"),
              (QStringList{"1|1|", "2|1|", "3|1|0", "4|1|6000", "5|1|6000", "6|1|0"}));
    EXPECT_EQ(rows("SELECT ARInvoiceID, ItemID, WarehouseID, Quantity FROM IHist ORDER BY ARInvoiceID"),
              (QStringList{"3|10001|2|2", "4|10000|2|1", "5|10000|2|4", "6|10002|1|5"}));
    EXPECT_EQ(stock(), (QStringList{"10000|1|50|0", "10000|2|15|0", "10001|2|-2|0", "10002|1|2|"}));
    EXPECT_EQ(rows("SELECT Balance / 10000.0 FROM CBalance"), QStringList{"57750"});
}

// The run writes its stock as one set; balances and history come out as the stock ledger's
// line-by-line form leaves them, to the last bit, whatever the rounding of each change.
TEST_F(InvoicePostingTest, TheStockOfARunMatchesTheLineByLineForm)
{
    const char* seed =
        "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES"
        " (10000, 2, 0.3, 1), (10001, 1, 0.0000001, 0.7)";
    db().exec(seed);
    db().exec("UPDATE Item SET SalesGLAccountID = 4 WHERE ItemID IN (10001, 10002)");
    const struct {
        int item;
        double quantity;
        int warehouse;
        bool fromShipment;
    } lines[] = {{10000, 0.1, 2, false}, {10001, 1.0 / 3, 1, true}, {10000, 0.2, 2, true},
                 {10002, 2.5, 2, false}, {10001, 0.1, 1, false},    {10000, 1e-7, 2, false}};
    int id = 0;
    for (const auto& l : lines)
        invoice(++id, {{l.item, l.quantity, 100}}, {.warehouse = l.warehouse, .fromShipment = l.fromShipment});
    ASSERT_EQ(postAll().posted, id);

    auto other = testing_support::newCompanyFile(dir.file("line-by-line.abs"));
    other->exec(seed);
    inventory::StockLedger perLine(*other);
    id = 0;
    for (const auto& l : lines) {
        ++id;
        inventory::StockHistoryRow row{l.item,
                                       l.warehouse,
                                       2024,
                                       3,
                                       inventory::StockMove::Sale,
                                       QDate(2024, 3, 10),
                                       l.quantity,
                                       db::Money(),
                                       QStringLiteral("AR Invoice: F-%1").arg(id),
                                       inventory::StockLink::ARInvoice,
                                       id};
        row.unitCost = db::Money::fromRaw(l.item == 10000 ? 60000000 : 0);
        perLine.addHistory(row);
        perLine.takeOffInvoiced(l.item, l.warehouse, l.quantity, l.fromShipment ? l.quantity : 0.0);
    }
    perLine.writeHistory();
    for (const char* sql :
         {"SELECT ItemID, WarehouseID, printf('%.17g', QtyOnHand), printf('%.17g', QtyShippedNotYetUpd) FROM IBalance"
          " ORDER BY rowid",
          "SELECT IHistID, ItemID, WarehouseID, GLYear, GLPeriod, TransType, TransDate, printf('%.17g', Quantity),"
          " UnitCost, TransDescription, ARInvoiceID FROM IHist ORDER BY IHistID"})
        EXPECT_EQ(rows(sql), testing_support::rowsAsText(*other, {sql})) << sql;
}

TEST_F(InvoicePostingTest, DeletedOpeningUnprintedAndPostedInvoicesAreNotCounted)
{
    invoice(1, {{10003, 1, 10}});
    invoice(2, {{10003, 1, 10}}, {.deletedAt = "2024-03-12 08:00:00"});
    invoice(3, {{10003, 1, 10}}, {.opening = true});
    invoice(4, {{10003, 1, 10}}, {.printed = false});
    invoice(5, {{10003, 1, 10}}, {.posted = true});
    TfrmARInvoicesPost dialog(db());
    EXPECT_EQ(dialog.lblRecordCount->text(), "1 faktur yang tercetak akan diposting");
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(posted(), "1,5");
    EXPECT_EQ(rows("SELECT ARInvoiceID FROM JV"), QStringList{"1"});
}

// What cannot be posted without writing to no account, or without a warehouse for its
// stock, is left unposted as counted and named by reason; the others post. With the
// company's default sales account the item without one and the shipping cost post on it.
TEST_F(InvoicePostingTest, InvoicesThatWouldPostToNoAccountAreLeftUnpostedAndNamed)
{
    invoice(1, {{10003, 1, 10}});
    invoice(2, {{10003, 1, 10}}, {.currency = 0});
    invoice(3, {{10002, 1, 10}});  // no sales account of its own
    invoice(4, {{10003, 1, 10}}, {.shipping = 7});
    invoice(5, {{10000, 1, 10}}, {.warehouse = 0});
    invoice(6, {{10003, 1, 10}}, {.customer = 0});
    const auto r = postAll();
    EXPECT_EQ(r.posted, 1);
    EXPECT_EQ(posted(), "1");
    EXPECT_EQ(r.message(),
              "Faktur berikut tidak diposting karena mata uangnya tidak ada: 'F-2'.\r\r"
              "Faktur berikut tidak diposting karena Item '1003' tidak memiliki akun penjualan dan perusahaan tidak "
              "memiliki akun default: 'F-3'.\r\r"
              "Faktur berikut tidak diposting karena ada ongkos kirim dan perusahaan tidak memiliki akun penjualan "
              "default: 'F-4'.\r\r"
              "Faktur berikut tidak diposting karena gudangnya tidak diisi: 'F-5'.\r\r"
              "Faktur berikut tidak diposting karena konsumennya tidak ada: 'F-6'.");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ARInv WHERE Posted = 0 AND UpdateNo = 1"), QStringList{"5"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM IHist"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT Balance / 10000.0 FROM CBalance"), QStringList{"11"});

    db().exec("UPDATE Company SET DfltSalesGLAccountID = 2");
    EXPECT_EQ(postAll().posted, 2);
    EXPECT_EQ(posted(), "1,3,4");
    EXPECT_EQ(journalLines(1), (QStringList{"1|2||-10", "2|10||-1", "3|7||11"}));
    EXPECT_EQ(journalLines(2), (QStringList{"1|4|1|-10", "2|10||-1", "3|2||-7", "4|7||18"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JVDet WHERE COALESCE(GLAccountID, 0) = 0"), QStringList{"0"});
}

// An invoice the ledger or the stock cannot take (among them a warehouse, item or sub-account
// that is not there or is deleted, and a customer balance it would take beyond the amounts
// accepted), in the middle of a run, is refused by name and left as it was; the others post
// exactly as a run without it does.
TEST_F(InvoicePostingTest, AnInvoiceSpoiledMidRunIsRefusedAloneAndTheRestPostAsWithoutIt)
{
    const struct {
        const char* spoil;
        const char* reason;
    } cases[] = {
        // 37 × 50,000,000,000,000.00 once wrapped past 64 bits into a small amount.
        {"UPDATE ARInvDet SET Quantity = 37, UnitPrice = 500000000000000000 WHERE ARInvoiceID = 2",
         "jumlahnya melebihi batas"},
        {"UPDATE Item SET COGSGLAccountID = 999 WHERE ItemID = 10000", "akunnya tidak ada atau sudah dihapus"},
        {"UPDATE GLAccnt SET DeletedAt = '2024-01-01 00:00:00' WHERE GLAccountID = 8",
         "akunnya tidak ada atau sudah dihapus"},
        {"UPDATE ARInv SET GLPeriod = 13 WHERE ARInvoiceID = 2", "periode"},
        {"UPDATE ARInv SET WarehouseID = NULL WHERE ARInvoiceID = 2", "gudangnya tidak diisi"},
        {"UPDATE ARInv SET WarehouseID = 99 WHERE ARInvoiceID = 2", "gudangnya tidak ada atau sudah dihapus"},
        {"UPDATE Warehse SET DeletedAt = '2024-01-01 00:00:00' WHERE WarehouseID = 2",
         "gudangnya tidak ada atau sudah dihapus"},
        {"UPDATE Item SET DeletedAt = '2024-01-01 00:00:00' WHERE ItemID = 10000",
         "itemnya tidak ada atau sudah dihapus"},
        // A service item moves no stock, so only the sale itself can refuse it.
        {"INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, DeletedAt)"
         " SELECT 10009, 'JASA-LAMA', 'Jasa lama', ItemTypeID, 4, '2024-01-01 00:00:00' FROM Item WHERE ItemID = 10003;"
         " UPDATE ARInvDet SET ItemID = 10009 WHERE ARInvoiceID = 2",
         "itemnya tidak ada atau sudah dihapus"},
        {"UPDATE Item SET SalesSubAccount1ID = 99 WHERE ItemID = 10000", "sub-akunnya tidak ada atau sudah dihapus"},
        {"UPDATE Item SET COGSSubAccount1ID = 3 WHERE ItemID = 10000", "sub-akunnya tidak ada atau sudah dihapus"},
        // Its own customer's balance, 1.00 below the largest: the run stops no more.
        {"UPDATE ARInv SET CustomerID = 10001 WHERE ARInvoiceID = 2;"
         " INSERT INTO CBalance (CustomerID, Balance) VALUES (10001, 999999999999990000)",
         "saldo pelanggannya melebihi batas"},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spoil);
        db().exec(
            "DELETE FROM ARInv; DELETE FROM ARInvDet; DELETE FROM IHist; DELETE FROM IBalance; DELETE FROM JV;"
            " DELETE FROM JVDet; DELETE FROM CBalance; UPDATE GLAccnt SET DeletedAt = NULL;"
            " UPDATE Item SET COGSGLAccountID = 8, DeletedAt = NULL, SalesSubAccount1ID = NULL,"
            " COGSSubAccount1ID = NULL WHERE ItemID = 10000; UPDATE Warehse SET DeletedAt = NULL;"
            " DELETE FROM Item WHERE ItemID = 10009");
        invoice(1, {{10003, 1, 100}});
        invoice(2, {{10000, 2, 10000}});  // the only stocked one: its cost account is only its own
        invoice(3, {{10003, 3, 100}});
        testing_support::expectRefusedAlone(
            db(), dir.path() + QStringLiteral("/without%1.abs").arg(++round), c.spoil,
            "UPDATE ARInv SET DeletedAt = '2024-03-20 10:00:00' WHERE ARInvoiceID = 2",
            [](db::Database& file) {
                receivables::ReceivablesInvoicePosting posting(file);
                return posting.post(posting.unposted());
            },
            "F-2", QString::fromUtf8(c.reason),
            {{"IHist", "IHistID"},
             {"IBalance", "ItemID, WarehouseID"},
             {"CBalance", "CustomerID"},
             {"JV", "JVID"},
             {"JVDet", "JVID, Seq"},
             {"JVCtl", "rowid"}},
            {"SELECT * FROM ARInv WHERE ARInvoiceID = 2", "SELECT * FROM ARInvDet WHERE ARInvoiceID = 2"});
        EXPECT_EQ(rows("SELECT COUNT(*) FROM JVDet WHERE ABS(GLAmount) > 1000000000000000000"), QStringList{"0"});
    }
}

// One run over every invoice against one run per invoice, on two files seeded alike: the same
// item sold from one warehouse by several invoices (stock and customer balance moving invoice
// after invoice), a credit, another currency, one made from a shipment, one refused for its
// currency and one another user changed after the count.
TEST_F(InvoicePostingTest, OneRunOverAllInvoicesWritesWhatARunPerInvoiceWrites)
{
    db().exec("INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES (10000, 2, 20, 4)");
    invoice(1, {{10000, 3, 10000}, {10003, 1, 5000}});
    invoice(2, {{10003, -1, 50}});
    invoice(3, {{10003, 1, 100}}, {.currency = 2});
    invoice(4, {{10000, 4, 10000}}, {.fromShipment = true});
    invoice(5, {{10003, 1, 10}}, {.currency = 0});
    invoice(6, {{10000, 2, 9000}, {10001, 1, 1000}});
    invoice(7, {{10000, 1, 10000}});
    const auto other = testing_support::companyCopy(db(), dir.path() + QStringLiteral("/copy.abs"));

    receivables::ReceivablesInvoicePosting mine(db()), theirs(*other);
    testing_support::expectSamePosting(
        mine, db(), theirs, *other,
        "UPDATE ARInv SET Description = 'diubah', UpdateNo = UpdateNo + 1 WHERE ARInvoiceID = 6", 5, 1);
    testing_support::expectSameTables(db(), *other,
                                      {{"ARInv", "ARInvoiceID"},
                                       {"ARInvDet", "ARInvoiceID, Seq"},
                                       {"JV", "JVID"},
                                       {"JVDet", "JVID, Seq"},
                                       {"JVCtl", "NextJVID"},
                                       {"IHist", "IHistID"},
                                       {"IBalance", "ItemID, WarehouseID"},
                                       {"CBalance", "CustomerID"},
                                       {"sqlite_sequence", "name"}});
}

TEST_F(InvoicePostingTest, AnInvoiceAnotherUserChangedAfterTheCountIsSkippedWithOneMessage)
{
    for (int id = 1; id <= 3; ++id) invoice(id, {{10003, 1, 10}});
    TfrmARInvoicesPost dialog(db());
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    other->exec("UPDATE ARInv SET Description = 'diubah', UpdateNo = UpdateNo + 1 WHERE ARInvoiceID = 2");
    other->exec("UPDATE ARInv SET DeletedAt = '2024-03-12 08:00:00' WHERE ARInvoiceID = 3");
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(posted(), "1");
    EXPECT_EQ(messageTexts(), QStringList{ui::postingEndMessage(1, receivables::ReceivablesInvoicePosting::skipMessage())});
    EXPECT_EQ(rows("SELECT Balance / 10000.0 FROM CBalance"), QStringList{"11"});
}

TEST_F(InvoicePostingTest, AFailureOnTheThirdOfFiveLeavesEverythingAsItWas)
{
    db().exec("INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (20, 2000)");
    for (int id = 1; id <= 5; ++id) invoice(id, {{10000, 1, 10000}, {10003, 1, 10}});
    testing_support::runScript(db(), 
        "CREATE TEMP TRIGGER failThird BEFORE INSERT ON JV WHEN NEW.ARInvoiceID = 3"
        " BEGIN SELECT RAISE(ABORT, 'disk penuh'); END");
    TfrmARInvoicesPost dialog(db());
    dialog.btnOK->click();
    EXPECT_EQ(dialog.ProgressBar1->value(), 0);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.lastText().contains("disk penuh")) << prompter.lastText().toStdString();
    EXPECT_EQ(posted(), "");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ARInv WHERE UpdateNo <> 1 OR ExchangeRate IS NOT NULL"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ARInvDet WHERE UnitCost IS NOT NULL"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT (SELECT COUNT(*) FROM JV), (SELECT COUNT(*) FROM JVDet), (SELECT COUNT(*) FROM IHist),"
                   " (SELECT COUNT(*) FROM IBalance), (SELECT COUNT(*) FROM CBalance)"),
              QStringList{"0|0|0|0|0"});
    EXPECT_EQ(rows("SELECT NextJVID, NextJVNumber FROM JVCtl"), QStringList{"20|2000"});
}

TEST_F(InvoicePostingTest, AnOpenEntryWindowStopsThePosting)
{
    invoice(1, {{10003, 1, 10}});
    auto* entry = new QWidget;
    ui::WindowRegistry::instance().add(entry, QStringLiteral("frmARInvoice"));
    entry->show();
    {
        TfrmARInvoicesPost dialog(db());
        dialog.btnOK->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(posted(), "");
    }
    delete entry;
    TfrmARInvoicesPost dialog(db());
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(posted(), "1");
}

// One invoice posted on its own (after its first print; at its save, from its shipment or the
// list's short posting, printed or not) is the whole posting: voucher, stock and balance, once.
TEST_F(InvoicePostingTest, PostingOneInvoiceIsTheWholePostingOnce)
{
    invoice(1, {{10000, 1, 10000}});
    invoice(2, {{10000, 2, 10000}}, {.printed = false});
    invoice(3, {{10003, 1, 10}}, {.printed = false});
    invoice(4, {{10003, 1, 10}}, {.opening = true});
    invoice(5, {{10003, 1, 10}}, {.deletedAt = "2024-03-11 08:00:00"});
    TfrmARInvoicesPost dialog(db());
    EXPECT_EQ(dialog.PostingARInvoice(1).posted, 1);
    EXPECT_EQ(dialog.PostingARInvoice(1).posted, 0);
    EXPECT_EQ(dialog.PostingARInvoice(2).posted, 0);  // the print's path takes printed ones only
    receivables::ReceivablesInvoicePosting posting(db());
    EXPECT_EQ(posting.postOne(2).posted, 1);
    for (const qint64 id : {1, 2, 4, 5, 99}) {
        const receivables::ReceivablesInvoicePosting::Result again = posting.postOne(id);
        EXPECT_EQ(again.posted + again.skipped + int(again.refused.size()), 0) << id;
    }
    EXPECT_EQ(posted(), "1,2");
    EXPECT_EQ(rows("SELECT ARInvoiceID, TransType FROM JV ORDER BY JVID"), (QStringList{"1|Inv", "2|Inv"}));
    EXPECT_EQ(rows("SELECT ARInvoiceID, WarehouseID, Quantity FROM IHist ORDER BY IHistID"),
              (QStringList{"1|2|1", "2|2|2"}));
    EXPECT_EQ(rows("SELECT Balance / 10000.0 FROM CBalance"), QStringList{"33000"});

    // One it cannot post stays unposted and is named.
    db().exec("UPDATE ARInv SET CurrencyID = NULL WHERE ARInvoiceID = 3");
    const receivables::ReceivablesInvoicePosting::Result refused = posting.postOne(3);
    EXPECT_EQ(refused.posted, 0);
    EXPECT_EQ(refused.message(), "Faktur berikut tidak diposting karena mata uangnya tidak ada: 'F-3'.");
    EXPECT_EQ(rows("SELECT Posted, UpdateNo FROM ARInv WHERE ARInvoiceID = 3"), QStringList{"0|1"});
}

// Stock leaves from the warehouse on the line, the invoice's only where the line has none; a
// line without either is refused, never taken from warehouse 0.
TEST_F(InvoicePostingTest, StockLeavesTheLinesWarehouse)
{
    invoice(1, {{10000, 1, 10000}, {10000, 2, 10000}}, {.warehouse = 1});
    invoice(2, {{10000, 3, 10000}}, {.warehouse = 0});
    invoice(3, {{10000, 4, 10000}}, {.warehouse = 0});
    db().exec("UPDATE ARInvDet SET WarehouseID = 2 WHERE (ARInvoiceID = 1 AND Seq = 2) OR ARInvoiceID = 2");
    const receivables::ReceivablesInvoicePosting::Result r = postAll();
    EXPECT_EQ(r.posted, 2);
    EXPECT_EQ(r.message(), "Faktur berikut tidak diposting karena gudangnya tidak diisi: 'F-3'.");
    EXPECT_EQ(rows("SELECT ARInvoiceID, WarehouseID, Quantity FROM IHist ORDER BY IHistID"),
              (QStringList{"1|1|1", "1|2|2", "2|2|3"}));
    EXPECT_EQ(stock(), (QStringList{"10000|1|-1|0", "10000|2|-5|0"}));
}

// Two programs post the same invoices at once, in small batches and opposite orders: each
// invoice gets exactly one voucher, one stock line and counts once in the balance.
TEST_F(InvoicePostingTest, TwoProgramsPostingAtOnceNeverPostAnInvoiceTwice)
{
    const int count = 60;
    {
        db::Transaction tx(db());
        for (int id = 1; id <= count; ++id) invoice(id, {{10000, 1, 10}});
        tx.commit();
    }
    EXPECT_EQ(testing_support::postWithTwoPrograms(testing_support::testBinDir() + "/ar_invoice_poster",
                                                   core::Session::current().currentDatabasePath, count),
              count);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ARInv WHERE Posted = 1"), QStringList{QString::number(count)});
    EXPECT_EQ(rows("SELECT COUNT(*), COUNT(DISTINCT ARInvoiceID), COUNT(DISTINCT JVNumber) FROM JV"),
              QStringList{QStringLiteral("%1|%1|%1").arg(count)});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM IHist"), QStringList{QString::number(count)});
    EXPECT_EQ(stock(), QStringList{"10000|2|-60|0"});
    EXPECT_EQ(rows("SELECT Balance / 10000.0 FROM CBalance"), QStringList{"660"});
}

// A program posting the invoices and one posting the payments that pay them, at once: each
// invoice is posted once, with one voucher and one stock line. A payment run killed in the
// middle leaves nothing of the invoices it had posted first.
TEST_F(InvoicePostingTest, InvoicesAndThePaymentsPayingThemPostedAtOnceOrKilledArePostedOnce)
{
    db().exec(
        "UPDATE Customer SET CurrencyID = 1;"
        "INSERT INTO Bank (BankID, BankName, BankGLAccountID, CurrencyID) VALUES (1, 'BCA', 2, 1)");
    const int count = 40;
    // Invoices of 11.00 (10.00 and its tax), each paid 5.00 by its own payment.
    const auto setUp = [&](int from) {
        db::Transaction tx(db());
        for (int id = from; id < from + count; ++id) {
            invoice(id, {{10000, 1, 10}});
            const std::string n = std::to_string(id);
            db().exec("INSERT INTO ARPmt (PaymentID, ChequeNo, CustomerID, BankID, GLYear, GLPeriod, PaymentDate,"
                      " ChequeAmount, Reconciled, Posted, UpdateNo) VALUES (" +
                      n + ", 'R-" + n +
                      "', 10000, 1, 2024, 3, '2024-03-10', 50000, 0, 0, 1);"
                      "INSERT INTO ARInvPmt (ARInvoiceID, PaymentID, Seq, PaymentAmount, DiscTakenAmount,"
                      " WriteOffAmount) VALUES (" +
                      n + ", " + n + ", 1, 50000, 0, 0)");
        }
        tx.commit();
    };
    const QString path = core::Session::current().currentDatabasePath;
    setUp(1);
    ASSERT_TRUE(testing_support::killedMidRun(testing_support::testBinDir() + "/ar_payment_poster", path, count));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ARInv WHERE Posted <> 0 OR UpdateNo <> 1"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT (SELECT COUNT(*) FROM JV), (SELECT COUNT(*) FROM IHist), (SELECT COUNT(*) FROM CBalance)"),
              QStringList{"0|0|0"});

    setUp(count + 1);
    testing_support::postInvoicesAndTheirPayments(testing_support::testBinDir() + "/ar_invoice_poster",
                                                  testing_support::testBinDir() + "/ar_payment_poster", path, 2 * count);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ARInv WHERE Posted = 1"), QStringList{QString::number(2 * count)});
    EXPECT_EQ(rows("SELECT COUNT(*), COUNT(DISTINCT ARInvoiceID) FROM JV WHERE TransType = 'Inv'"),
              QStringList{QStringLiteral("%1|%1").arg(2 * count)});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JV WHERE TransType = 'Pmt'"), QStringList{QString::number(2 * count)});
    EXPECT_EQ(rows("SELECT COUNT(*), COUNT(DISTINCT ARInvoiceID) FROM IHist"),
              QStringList{QStringLiteral("%1|%1").arg(2 * count)});
    EXPECT_EQ(rows("SELECT Balance / 10000.0 FROM CBalance"), QStringList{QString::number(2 * count * 6)});
}

}  // namespace

// Each invoice's lines, and the returned ones among them, are found by the invoice's own key:
// found through the item, every line ever sold of it was read for every line posted, and a
// posting grew with the years of sales in the file.
TEST_F(InvoicePostingTest, AnInvoicesLinesAreFoundByTheInvoiceNotByTheirItems)
{
    if (testing_support::onServer()) GTEST_SKIP() << "the file engine's own plans and catalog";
    auto plan = db().prepare(std::string("EXPLAIN QUERY PLAN ") + receivables::ReceivablesInvoicePosting::linesSql());
    QStringList searches;
    while (plan.step())
        if (plan.getText(3).contains(QStringLiteral("ARInvDet"))) searches << plan.getText(3);
    ASSERT_EQ(searches.size(), 2);
    for (const QString& s : searches) EXPECT_TRUE(s.contains(QStringLiteral("(ARInvoiceID=?)"))) << s.toStdString();
}
