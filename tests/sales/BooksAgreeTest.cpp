// The books agree on a real company file: a new company as the wizard writes it, shipments to
// account and cash customers from two warehouses with lot-priced goods, invoices posted every
// way (the list's posting, at first print, the short posting, at save, from a shipment),
// payments with a discount, a write-off and another currency, then the journal posting. The
// trial balance's receivables equal the aged receivables and the customers' balances, each
// bank's account equals its bank book, the stock equals its history in every warehouse, every
// voucher balances and nothing lands on account 0.

#include <gtest/gtest.h>

#include "bank/BankBook.h"
#include "core/CompanyFixture.h"
#include "core/Session.h"
#include "ledger/JournalPosting.h"
#include "ledger/TrialBalanceReport.h"
#include "platform/report/DataSource.h"
#include "receivables/AgedReceivablesReport.h"
#include "receivables/ARInvoicesPostForm.h"
#include "receivables/PaymentPosting.h"
#include "receivables/ReceivablesInvoicePosting.h"
#include "sales/ShipmentInvoicing.h"
#include "support/TestSupport.h"

namespace {

db::Money money(double units) { return db::Money::fromDouble(units); }

// Accounts the new company has (cash 1 "1100", bank 2 "1200", receivables 3 "1300", sales
// discount 24) and the two this test adds for the other currency.
constexpr int CashAccount = 1, BankAccount = 2, UsdBankAccount = 48;

class BooksAgreeTest : public testing_support::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        openWizardCompany(QStringLiteral("Buku.abs"), QStringLiteral("PT Buku"));
        // A second warehouse; Tepung sold by the 50 kg sack, Gula by the kilo, a service; a
        // customer on account, a cash customer and one in dollars with its own receivables
        // and bank accounts; opening stock in both warehouses.
        db().exec(
            "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType, Suspended) VALUES"
            " (47, '1302', 'Piutang USD', 1, 0), (48, '1210', 'Bank USD', 1, 0);"
            "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, APDiscGLAccountID,"
            " ARGLAccountID, ARDiscGLAccountID, DfltWriteOffGLAccountID, GainLossExchangeGLAccntID)"
            " VALUES (2, 'USD', 15000, 15, 29, 47, 24, 24, 4);"
            "INSERT INTO Bank (BankID, BankName, BankGLAccountID, CurrencyID) VALUES (3, 'Citi', 48, 2);"
            "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (2, 'Cabang');"
            "INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) VALUES (1, 'Barang', 1, 1),"
            " (2, 'Jasa', 0, 1);"
            "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, UnitWgtGross, WgtAvgCost, Sold,"
            " SalesGLAccountID) VALUES (1, 'TPG', 'Tepung', 1, 50, 150 * 10000, 1, 0),"
            " (2, 'GUL', 'Gula', 1, 0, 60 * 10000, 1, 0), (3, 'ANT', 'Antar', 2, 0, 0, 1, 0);"
            "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, CurrencyID, Tax1ID, COD) VALUES"
            " (1, 'C1', 'Toko Makmur', 1, 1, 0), (2, 'C2', 'Pembeli Tunai', 1, 1, 1), (3, 'C3', 'Global Ltd', 2,"
            " NULL, 0);"
            "INSERT INTO IHist (ItemID, WarehouseID, GLYear, GLPeriod, TransType, TransDate, Quantity, UnitCost,"
            " TransDescription) VALUES (1, 1, 2024, 1, 1, '2024-01-02', 500, 150 * 10000, 'Awal'),"
            " (1, 2, 2024, 1, 1, '2024-01-02', 500, 150 * 10000, 'Awal'),"
            " (2, 1, 2024, 1, 1, '2024-01-02', 100, 60 * 10000, 'Awal'),"
            " (2, 2, 2024, 1, 1, '2024-01-02', 100, 60 * 10000, 'Awal');"
            "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES (1, 1, 500, 0),"
            " (1, 2, 500, 0), (2, 1, 100, 0), (2, 2, 100, 0);"
            "INSERT INTO ARInvCtl (NextInvoiceID, NextInvoiceNo) VALUES (0, 10001);"
            "UPDATE Company SET AutoCreateAR = 0");
        core::Session::current().company().load(db());
    }

    static db::Database& db() { return *core::Session::current().database(); }
    QStringList rows(const std::string& sql) { return testing_support::rowsAsText(db(), {sql.c_str()}); }
    db::Money scalar(const std::string& sql)
    {
        auto st = db().prepare(sql);
        return st.step() && !st.isNull(0) ? st.getMoney(0) : db::Money();
    }

    struct Line {
        int item;
        double qty;
        double price;
        int warehouse;  // 0: none on the line
        const char* taxCodes = "T";
    };
    // A shipment as its editor saves it: the lots counted by the item's weight at the time.
    void shipment(int id, int customer, int warehouse, const std::vector<Line>& lines)
    {
        db().prepare(
                "INSERT INTO Shipment (ShipmentID, OrderNo, CustomerID, ShippedDate, WarehouseID, GLPeriod, GLYear,"
                " Posted, UpdateNo, ShippingCost) VALUES (:id, :no, :c, '2024-03-10', :wh, 3, 2024, 0, 1, 0)")
            .bind(":id", id)
            .bind(":no", QStringLiteral("SJ-%1").arg(id))
            .bind(":c", customer)
            .bind(":wh", warehouse)
            .exec();
        int seq = 0;
        for (const Line& l : lines)
            db().prepare(
                    "INSERT INTO ShipDet (ShipmentID, Seq, ItemID, QtyShipped, QtyLot1, UnitPrice, TaxCodes,"
                    " WarehouseID) SELECT :id, :seq, :item, :qty,"
                    " CASE WHEN UnitWgtGross > 0 THEN :qty / UnitWgtGross ELSE :qty END, :price, :codes, :wh"
                    " FROM Item WHERE ItemID = :item")
                .bind(":id", id)
                .bind(":seq", ++seq)
                .bind(":item", l.item)
                .bind(":qty", l.qty)
                .bind(":price", money(l.price))
                .bind(":codes", QString::fromLatin1(l.taxCodes))
                .bind(":wh", l.warehouse ? QVariant(l.warehouse) : QVariant())
                .exec();
    }
    qint64 invoiceOf(int shipmentId)
    {
        return rows("SELECT ARInvoiceID FROM ARInv WHERE ShipmentID = " + std::to_string(shipmentId))
            .value(0)
            .toLongLong();
    }
    void payment(int id, int customer, int bank, int invoice, double paid, double discount, double writeOff)
    {
        db().prepare(
                "INSERT INTO ARPmt (PaymentID, ChequeNo, CustomerID, BankID, GLYear, GLPeriod, PaymentDate,"
                " ChequeAmount, Reconciled, Posted, UpdateNo) VALUES (:id, :no, :c, :b, 2024, 3, '2024-03-20', :a,"
                " 0, 0, 1)")
            .bind(":id", id)
            .bind(":no", QStringLiteral("R-%1").arg(id))
            .bind(":c", customer)
            .bind(":b", bank)
            .bind(":a", money(paid))
            .exec();
        db().prepare(
                "INSERT INTO ARInvPmt (ARInvoiceID, PaymentID, Seq, PaymentAmount, DiscTakenAmount, WriteOffAmount)"
                " VALUES (:i, :p, 1, :a, :d, :w)")
            .bind(":i", invoice)
            .bind(":p", id)
            .bind(":a", money(paid))
            .bind(":d", money(discount))
            .bind(":w", money(writeOff))
            .exec();
    }

    // The trial balance's balance at the end of the year of the account numbered `code`.
    db::Money trialBalance(const QString& code)
    {
        auto lines = ledger::trialBalanceLines(db(), 12, 2024);
        db::Money sum;
        for (lines->first(); !lines->eof(); lines->next())
            if (lines->value(QStringLiteral("GLAccountwSubs")).toString().startsWith(code))
                sum += lines->value(QStringLiteral("ActualBalance")).value<db::Money>();
        return sum;
    }
    db::Money bankBook(int account)
    {
        const std::vector<bank::BankBookRow> book = bank::BankBook(db()).rows(account);
        return book.empty() ? db::Money() : book.back().balance;
    }
    db::Money agedReceivables(int currency)
    {
        TrptAgedTrialBalance report(db(), false);
        report.setAsOfDate(QDate(2024, 3, 31));
        core::PartySelection selection = receivables::customerSelection();
        selection.currencyId = currency;
        report.setSelection(selection);
        const QStringList total = testing_support::printedTexts(report.render(), QStringLiteral("totROwingDomestic"));
        return total.isEmpty() ? db::Money() : db::Money::fromDouble(QLocale(QLocale::English).toDouble(total.value(0)));
    }
};

TEST_F(BooksAgreeTest, EverySaleAndPaymentReachesTheLedgerAndTheStockOnce)
{
    // Shipment 1 takes Tepung from the line's warehouse 2 though its header names 1; the cash
    // sale's Tepung has no warehouse on its line and leaves the header's.
    shipment(1, 1, 1, {{1, 100, 10000, 2}, {2, 10, 100, 1}});
    shipment(2, 2, 1, {{1, 50, 10000, 0}, {3, 1, 500, 0}});
    shipment(3, 3, 2, {{2, 4, 20, 2, ""}});
    // The sack's weight changes after the shipments were saved: their lots stand.
    db().exec("UPDATE Item SET UnitWgtGross = 25 WHERE ItemID = 1");

    sales::ShipmentInvoicing invoicing(db());
    const sales::ShipmentInvoicing::Result shipped = invoicing.postAll(invoicing.unposted());
    EXPECT_EQ(shipped.posted, 3);
    EXPECT_TRUE(shipped.refused.empty()) << sales::ShipmentInvoicing::message(shipped).toStdString();
    const qint64 first = invoiceOf(1), dollars = invoiceOf(3);
    // 2 sacks of 10,000 and 10 kg of 100, with 10 % tax.
    EXPECT_EQ(rows("SELECT InvoiceAmount / 10000.0 FROM ARInv WHERE ARInvoiceID = " + std::to_string(first)),
              QStringList{"23100"});
    EXPECT_EQ(rows("SELECT InvoiceNo FROM Shipment WHERE ShipmentID = 2"), QStringList{"Cash"});

    // The list's posting takes the first invoice, the first print the dollar one.
    receivables::ReceivablesInvoicePosting posting(db());
    std::vector<core::CountedDocument> counted;
    for (const core::CountedDocument& d : posting.unposted())
        if (d.key.toLongLong() == first) counted.push_back(d);
    EXPECT_EQ(posting.post(counted).posted, 1);
    EXPECT_EQ(TfrmARInvoicesPost(db()).PostingARInvoice(dollars).posted, 1);

    // From a shipment where the company posts at once.
    db().exec("UPDATE Company SET AutoCreateAR = 1");
    shipment(4, 1, 2, {{2, 5, 100, 1}});
    EXPECT_EQ(invoicing.CreateInvoice(4).posted, 1);
    EXPECT_EQ(rows("SELECT Posted FROM ARInv WHERE ShipmentID = 4"), QStringList{"1"});

    // Typed in the editor, unprinted, posted on its own (at save, or the list's short posting):
    // the line's warehouse 2 rather than the header's 1.
    db().exec(
        "INSERT INTO ARInv (ARInvoiceID, InvoiceNo, CustomerID, WarehouseID, InvoiceDate, InvoiceAmount, Owing,"
        " PaidAmount, DiscTakenAmount, WriteOffAmount, GLYear, GLPeriod, Printed, Posted, CurrencyID, ExchangeRate,"
        " Tax1ID, Tax1Code, Tax1Rate, TaxableAmtCode1, TaxableAmount1, IsBalance, UpdateNo) VALUES (900, 'M-900',"
        " 1, 1, '2024-03-12', 220 * 10000, 220 * 10000, 0, 0, 0, 2024, 3, 0, 0, 1, 1, 1, 'T', 10, 'T', 200 * 10000,"
        " 0, 1);"
        "INSERT INTO ARInvDet (ARInvoiceID, Seq, ItemID, Quantity, UnitPrice, TaxCodes, WarehouseID) VALUES"
        " (900, 1, 2, 2, 100 * 10000, 'T', 2)");
    EXPECT_EQ(posting.postOne(900).posted, 1);
    EXPECT_EQ(posting.postOne(900).posted, 0);  // once only

    // A payment with a discount and a write-off; one in dollars with a discount.
    payment(1, 1, 2, int(first), 20000, 1000, 100);
    payment(2, 3, 3, int(dollars), 78, 2, 0);
    receivables::PaymentPosting payments(db());
    const core::DocumentPosting::Result paid = payments.post(payments.unposted());
    EXPECT_EQ(paid.posted, 2) << receivables::PaymentPosting::message(paid).toStdString();

    ledger::JournalPosting journal(db());
    const auto journaled = journal.post(journal.unposted());
    EXPECT_EQ(journaled.posted, 7);  // four invoices, the cash sale, two payments
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JV WHERE Posted = 0"), QStringList{"0"});

    // Every voucher balances; nothing is on account 0.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM (SELECT JVID FROM JVDet GROUP BY JVID HAVING SUM(GLAmount) <> 0)"),
              QStringList{"0"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM GLHist WHERE COALESCE(GLAccountID, 0) = 0"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JVDet WHERE COALESCE(GLAccountID, 0) = 0"), QStringList{"0"});
    EXPECT_TRUE(trialBalance(QString()).isZero());

    // Receivables: the ledger, the invoices, the customers' balances and the aged receivables.
    const db::Money owingRupiah = scalar("SELECT SUM(Owing) FROM ARInv WHERE Posted = 1 AND CurrencyID = 1");
    EXPECT_EQ(owingRupiah, money(23100 + 550 + 220 - 21100));
    EXPECT_EQ(trialBalance(QStringLiteral("1300")), owingRupiah);
    EXPECT_EQ(scalar("SELECT SUM(Balance) FROM CBalance WHERE CustomerID IN (1, 2)"), owingRupiah);
    EXPECT_EQ(agedReceivables(1), owingRupiah);
    const db::Money owingDollars = scalar("SELECT SUM(Owing) FROM ARInv WHERE Posted = 1 AND CurrencyID = 2");
    EXPECT_TRUE(owingDollars.isZero());
    EXPECT_EQ(trialBalance(QStringLiteral("1302")), owingDollars);
    EXPECT_EQ(scalar("SELECT Balance FROM CBalance WHERE CustomerID = 3"), owingDollars);

    // Each bank's account and its bank book: the cash sale is on the cash account.
    EXPECT_EQ(trialBalance(QStringLiteral("1100")), money(11550));
    for (const int account : {CashAccount, BankAccount, UsdBankAccount}) {
        SCOPED_TRACE(account);
        const QString code = rows("SELECT GLAccount FROM GLAccnt WHERE GLAccountID = " + std::to_string(account))
                                 .value(0);
        EXPECT_EQ(trialBalance(code), bankBook(account));
    }
    EXPECT_EQ(bankBook(BankAccount), money(20000));
    // The payment's bank line opens the payment.
    EXPECT_EQ(rows("SELECT Source, TransType, PaymentID FROM GLHist WHERE GLAccountID = 2"),
              QStringList{"AR|Pmt|1"});

    // Stock: every warehouse's figure is its history, and nothing is left shipped-not-invoiced.
    EXPECT_EQ(rows("SELECT ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd FROM IBalance ORDER BY 1, 2"),
              (QStringList{"1|1|450|0", "1|2|400|0", "2|1|85|0", "2|2|94|0"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM IBalance B WHERE QtyOnHand <> (SELECT SUM(CASE WHEN H.TransType IN (2, 5)"
                   " THEN -H.Quantity WHEN H.TransType = 6 AND H.POReturnID IS NOT NULL THEN -H.Quantity"
                   " ELSE H.Quantity END) FROM IHist H WHERE H.ItemID = B.ItemID AND H.WarehouseID = B.WarehouseID)"),
              QStringList{"0"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM IHist WHERE COALESCE(WarehouseID, 0) = 0"), QStringList{"0"});
}

}  // namespace
