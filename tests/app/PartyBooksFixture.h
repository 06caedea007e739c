#pragma once
// A company file the wizard made, with customers and vendors in rupiah and dollars, Gula in
// stock, and the documents that touch what parties owe made and posted as the windows post
// them; expectBooksAgree() checks the books after each step: for every currency the ledger's
// receivables (payables) account = what the posted invoices owe = the parties' balances = the
// posted lines of the aged receivables (payables); each
// bank's account = its bank book; every voucher balances, the journal
// posting takes every voucher and nothing lands on account 0; in every warehouse the stock on
// hand is its history and "shipped, not invoiced" is what the unposted invoices made from
// shipments hold, and nothing is kept in warehouse 0.

#include <gtest/gtest.h>

#include "bank/BankBook.h"
#include "core/CompanyFixture.h"
#include "core/Session.h"
#include "ledger/JournalPosting.h"
#include "payables/AgedPayablesReport.h"
#include "payables/APInvoiceForm.h"
#include "payables/ChequeNumbering.h"
#include "payables/InvoicePosting.h"
#include "payables/OpeningPosting.h"
#include "payables/PaymentPosting.h"
#include "purchasing/ReceiptPosting.h"
#include "purchasing/ReturnPosting.h"
#include "receivables/AgedReceivablesReport.h"
#include "receivables/OpeningInvoicePosting.h"
#include "receivables/PaymentPosting.h"
#include "receivables/ReceivablesInvoicePosting.h"
#include "sales/SalesReturnPosting.h"
#include "sales/ShipmentInvoicing.h"
#include "support/TestSupport.h"

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace party_books {

// Customers: 1 on account and 2 paying cash in rupiah, 3 on account and 4 paying cash in
// dollars. Vendors: 1 in rupiah, 2 in dollars. Banks: 1 (cash) and 2 in rupiah, 3 in dollars.
constexpr int Rupiah = 1, Cash = 2, Dollars = 3, CashDollars = 4;

class PartyBooksFixture : public testing_support::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        openWizardCompany(QStringLiteral("Pihak.abs"), QStringLiteral("PT Pihak"));
        // The dollar at 1.5 with its own receivables (47), payables (49) and bank (48)
        // accounts; Gula stocked at an average of 60.00, 1,000 on hand.
        db().exec(
            "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType, Suspended) VALUES"
            " (47, '1302', 'Piutang USD', 1, 0), (48, '1210', 'Bank USD', 1, 0), (49, '2102', 'Hutang USD', 2, 0);"
            "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, APDiscGLAccountID,"
            " ARGLAccountID, ARDiscGLAccountID, DfltWriteOffGLAccountID, GainLossExchangeGLAccntID)"
            " VALUES (2, 'USD', 1.5, 49, 29, 47, 24, 24, 4);"
            "INSERT INTO Bank (BankID, BankName, BankGLAccountID, CurrencyID) VALUES (3, 'Citi', 48, 2);"
            "INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) VALUES (1, 'Barang', 1, 1);"
            "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, UnitWgtGross, WgtAvgCost, Sold,"
            " Purchased, SalesGLAccountID) VALUES (1, 'GUL', 'Gula', 1, 0, 60 * 10000, 1, 1, 0);"
            "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, CurrencyID, Tax1ID, COD) VALUES"
            " (1, 'C1', 'Toko Makmur', 1, 1, 0), (2, 'C2', 'Pembeli Tunai', 1, 1, 1), (3, 'C3', 'Global Ltd', 2,"
            " NULL, 0), (4, 'C4', 'Tourist', 2, NULL, 1);"
            "INSERT INTO Vendor (VendorID, VendorNo, VendorName, CurrencyID, Suspended) VALUES"
            " (1, 'V1', 'Sinar', 1, 0), (2, 'V2', 'Overseas', 2, 0);"
            "INSERT INTO VendItem (VItemID, VItemNo, VItemDescription, VCost, VendorID, ItemID, QtyPerVItem,"
            " Preference, Suspended) VALUES (1, 'G-1', 'Gula', 60 * 10000, 1, 1, 1, 1, 0),"
            " (2, 'G-2', 'Sugar', 40 * 10000, 2, 1, 1, 1, 0);"
            "INSERT INTO IHist (ItemID, WarehouseID, GLYear, GLPeriod, TransType, TransDate, Quantity, UnitCost,"
            " TransDescription) VALUES (1, 1, 2024, 1, 1, '2024-01-02', 1000, 60 * 10000, 'Awal');"
            "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES (1, 1, 1000, 0);"
            "INSERT INTO ARInvCtl (NextInvoiceID, NextInvoiceNo) VALUES (0, 10001);"
            "INSERT INTO ItemCtl (NextItemNo, NextItemID, NextVItemID, NextPOReturnID, NextPOReturnNo)"
            " VALUES (2, 2, 3, 1, 1001);"
            "UPDATE Company SET AutoCreateAR = 0, DefaultPeriodYYYY = 2024, DefaultPeriodPP = 3");
        core::Session::current().company().load(db());
    }

    static db::Database& db() { return *core::Session::current().database(); }
    QStringList rows(const std::string& sql) { return testing_support::rowsAsText(db(), {sql.c_str()}); }
    static std::string n(double v) { return std::to_string(db::Money::fromDouble(v).raw()); }
    static std::string s(int v) { return std::to_string(v); }

    // --- sales ---------------------------------------------------------------------------
    // A shipment of `qty` Gula at `price` from the first warehouse, taxed T, saved; its line
    // names the warehouse unless `lineWarehouse` is false (a line brought in from an order).
    void ship(int id, int customer, double qty, double price, bool lineWarehouse = true)
    {
        db().exec(
            "INSERT INTO Shipment (ShipmentID, OrderNo, CustomerID, ShippedDate, WarehouseID, GLPeriod,"
            " GLYear, Posted, UpdateNo, ShippingCost) VALUES (" +
            s(id) + ", 'SJ-" + s(id) + "', " + s(customer) +
            ", '2024-03-10', 1, 3, 2024, 0, 1, 0);"
            "INSERT INTO ShipDet (ShipmentID, Seq, ItemID, QtyShipped, QtyLot1, UnitPrice, UnitCost, TaxCodes,"
            " WarehouseID) VALUES (" +
            s(id) + ", 1, 1, " + std::to_string(qty) + ", " + std::to_string(qty) + ", " + n(price) +
            ", 60 * 10000, 'T', " + (lineWarehouse ? "1" : "NULL") + ")");
    }
    // Every saved shipment made an invoice (or, for a cash customer, booked as a cash sale).
    void invoiceShipments(int expected = 1)
    {
        sales::ShipmentInvoicing invoicing(db());
        const sales::ShipmentInvoicing::Result r = invoicing.postAll(invoicing.unposted());
        EXPECT_EQ(r.posted, expected) << sales::ShipmentInvoicing::message(r).toStdString();
    }
    void shipAndInvoice(int id, int customer, double qty, double price)
    {
        ship(id, customer, qty, price);
        invoiceShipments();
    }
    qint64 invoiceOfShipment(int id)
    {
        return rows("SELECT ARInvoiceID FROM ARInv WHERE DeletedAt IS NULL AND ShipmentID = " + s(id))
            .value(0)
            .toLongLong();
    }
    void postReceivablesInvoices()
    {
        receivables::ReceivablesInvoicePosting posting(db());
        const auto r = posting.post(posting.unposted());
        EXPECT_EQ(r.message(), "");
        EXPECT_GT(r.posted, 0);
    }
    // A return of `qty` Gula at `price` of the shipment, taxed as the customer is, saved.
    void enterReturn(int id, int shipment, int customer, double qty, double price)
    {
        const bool taxed = customer != Dollars && customer != CashDollars;
        db().exec(
            "INSERT INTO SOReturn (SOReturnID, ReturnNo, ShipmentID, ShipmentNo, CustomerID, ReturnDate,"
            " WarehouseID, GLYear, GLPeriod, Posted, UpdateNo, ReturnAmount, Tax1ID, Tax1Code, Tax1Rate)"
            " VALUES (" +
            s(id) + ", 'RJ-" + s(id) + "', " + s(shipment) + ", 'SJ-" + s(shipment) + "', " + s(customer) +
            ", '2024-03-15', 1, 2024, 3, 0, 1, 0, " + (taxed ? "1, 'T', 10" : "NULL, NULL, NULL") +
            ");"
            "INSERT INTO SORetDet (SOReturnID, Seq, ShipmentID, QtyShipped, QtyReturn, ItemID, UnitPrice,"
            " TaxCodes) VALUES (" +
            s(id) + ", 1, " + s(shipment) + ", 0, " + std::to_string(qty) + ", 1, " + n(price) + ", " +
            (taxed ? "'T'" : "NULL") + ")");
    }
    // The saved returns posted; the run's message.
    QString postReturns(int expected)
    {
        sales::SalesReturnPosting posting(db());
        const auto r = posting.post(posting.unposted());
        EXPECT_EQ(r.posted, expected);
        return sales::SalesReturnPosting::message(r);
    }
    void salesReturn(int id, int shipment, int customer, double qty, double price)
    {
        enterReturn(id, shipment, customer, qty, price);
        EXPECT_EQ(postReturns(1), "");
    }
    // A customer's payment through `bank` on one invoice, posted.
    void customerPayment(int id, int customer, int bank, qint64 invoice, double paid, double discount, double writeOff)
    {
        db().exec(
            "INSERT INTO ARPmt (PaymentID, ChequeNo, CustomerID, BankID, GLYear, GLPeriod, PaymentDate,"
            " ChequeAmount, Reconciled, Posted, UpdateNo) VALUES (" +
            s(id) + ", 'R-" + s(id) + "', " + s(customer) + ", " + s(bank) + ", 2024, 3, '2024-03-20', " + n(paid) +
            ", 0, 0, 1);"
            "INSERT INTO ARInvPmt (ARInvoiceID, PaymentID, Seq, PaymentAmount, DiscTakenAmount,"
            " WriteOffAmount) VALUES (" +
            std::to_string(invoice) + ", " + s(id) + ", 1, " + n(paid) + ", " + n(discount) + ", " + n(writeOff) + ")");
        receivables::PaymentPosting posting(db());
        const auto r = posting.post(posting.unposted());
        EXPECT_EQ(receivables::PaymentPosting::message(r), "");
        EXPECT_EQ(r.posted, 1);
    }

    // --- purchases -----------------------------------------------------------------------
    // A receipt of `qty` through the vendor's item at `cost` (in the vendor's currency), posted.
    void receipt(int id, int vendor, double qty, double cost)
    {
        db().exec(
            "INSERT INTO IReceipt (ReceiptID, ReceiptNo, GLYear, GLPeriod, ReceiptDate, VendorID,"
            " WarehouseID, Posted, UpdateNo) VALUES (" +
            s(id) + ", 'T-" + s(id) + "', 2024, 3, '2024-03-05', " + s(vendor) +
            ", 1, 0, 1);"
            "INSERT INTO IRecDet (ReceiptID, Seq, VItemID, QtyReceived, UnitCost) VALUES (" +
            s(id) + ", 1, " + s(vendor) + ", " + std::to_string(qty) + ", " + n(cost) + ")");
        purchasing::ReceiptPosting posting(db());
        EXPECT_EQ(posting.post(posting.unposted()).posted, 1);
    }
    // A return of `qty` of the receipt at `cost`, posted.
    void purchaseReturn(int id, int receipt, int vendor, double qty, double cost)
    {
        db().exec(
            "INSERT INTO POReturn (ReturnID, ReturnNo, GLYear, GLPeriod, ReturnDate, ReceiptID, ReceiptNo,"
            " VendorID, WarehouseID, Posted, UpdateNo) VALUES (" +
            s(id) + ", 'RB-" + s(id) + "', 2024, 3, '2024-03-15', " + s(receipt) + ", 'T-" + s(receipt) + "', " +
            s(vendor) +
            ", 1, 0, 1);"
            "INSERT INTO PORetDet (ReturnID, Seq, ReceiptID, VItemID, QtyReturn, UnitCost) VALUES (" +
            s(id) + ", 1, " + s(receipt) + ", " + s(vendor) + ", " + std::to_string(qty) + ", " + n(cost) + ")");
        purchasing::ReturnPosting posting(db());
        const auto r = posting.post(posting.unposted());
        EXPECT_EQ(r.message(), "");
        EXPECT_EQ(r.posted, 1);
    }
    // The invoice made from the receipt in its editor, saved; with an early-payment discount of
    // 2 % until the end of March.
    qint64 invoiceTheReceipt(int id)
    {
        TfrmAPInvoice w(db());
        w.openNew();
        EXPECT_TRUE(w.AddInvoiceRecipt(id));
        EXPECT_TRUE(w.save()) << prompter.lastText().toStdString();
        const qint64 invoice = rows("SELECT APInvoiceID FROM APInv WHERE ReceiptID = " + s(id)).value(0).toLongLong();
        db().exec(
            "UPDATE APInv SET DiscPC = 2, DiscountAmount = ROUND(InvoiceAmount * 0.02 / 100) * 100,"
            " DiscountDate = '2024-03-31', DiscountTaken = 0 WHERE APInvoiceID = " +
            std::to_string(invoice));
        return invoice;
    }
    void postPayablesInvoices()
    {
        payables::InvoicePosting posting(db());
        const auto r = posting.post(posting.unposted());
        EXPECT_EQ(r.message(), "");
        EXPECT_GT(r.posted, 0);
    }
    // A cheque to the vendor through `bank` paying `amount` of one invoice, numbered by the
    // bank's cheque run and posted.
    void cheque(int id, int vendor, int bank, qint64 invoice, double amount)
    {
        db().exec(
            "INSERT INTO APCheq (ChequeID, ChequeNo, VendorID, BankID, GLYear, GLPeriod, ChequeDate,"
            " ChequeAmount, Reconciled, Posted, Void, PaidBy, UpdateNo) VALUES (" +
            s(id) + ", NULL, " + s(vendor) + ", " + s(bank) + ", 2024, 3, '2024-03-20', " + n(amount) +
            ", 0, 0, 0, -1, 1);"
            "INSERT INTO APInvChq (APInvoiceID, ChequeID, Seq, PaymentAmount) VALUES (" +
            std::to_string(invoice) + ", " + s(id) + ", 1, " + n(amount) + ")");
        payables::ChequeNumbering run(db(), bank);
        run.load();
        EXPECT_EQ(run.number(5000 + id, 10), "");
        EXPECT_EQ(run.write(), "");
        payables::PaymentPosting posting(db());
        const auto r = posting.post(posting.unposted());
        EXPECT_EQ(r.message(), "");
        EXPECT_EQ(r.posted, 1);
    }

    // --- the books -----------------------------------------------------------------------
    // What the aged report shows owed on its posted lines for the parties billed in `currency`,
    // in their currency. The report lists unposted invoices too, marked on their line, which
    // neither the ledger nor the balances hold yet.
    static db::Money agedPostedOwing(core::AgedReport& report, core::PartySelection selection, int currency)
    {
        selection.currencyId = currency;
        report.setAsOfDate(QDate(2024, 3, 31));
        report.setSelection(selection);
        const report::Document printed = report.render();
        const QStringList marks = testing_support::printedTexts(printed, QStringLiteral("Posted"));
        const QStringList owing = testing_support::printedTexts(printed, QStringLiteral("Owing"));
        EXPECT_EQ(marks.size(), owing.size());
        db::Money sum;
        for (qsizetype i = 0; i < std::min(marks.size(), owing.size()); ++i) {
            if (!marks[i].isEmpty()) continue;
            QString amount = owing[i];
            const bool negative = amount.startsWith(QLatin1Char('('));
            amount.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char(','));
            const db::Money value = db::Money::fromDouble(amount.toDouble());
            sum += negative ? -value : value;
        }
        return sum;
    }
    QString agedOwing(const QString& side, int currency)
    {
        if (side == QLatin1String("piutang")) {
            TrptAgedTrialBalance report(db(), false);
            return QString::number(agedPostedOwing(report, receivables::customerSelection(), currency).raw());
        }
        TrptAgedPayables report(db(), false);
        return QString::number(
            agedPostedOwing(report, core::PartySelection(QStringLiteral("V"), QStringLiteral("Supplier")), currency)
                .raw());
    }

    void expectBooksAgree()
    {
        ledger::JournalPosting journal(db());
        const auto journaled = journal.post(journal.unposted());
        EXPECT_TRUE(journaled.skipped.empty()) << journaled.message().toStdString();
        EXPECT_EQ(rows("SELECT COUNT(*) FROM JV WHERE Posted = 0"), QStringList{"0"});
        EXPECT_EQ(rows("SELECT JVID FROM JVDet GROUP BY JVID HAVING SUM(GLAmount) <> 0"), QStringList{});
        EXPECT_EQ(rows("SELECT COUNT(*) FROM JVDet WHERE COALESCE(GLAccountID, 0) = 0"), QStringList{"0"});
        // Per currency and side: the ledger's account, what the posted invoices owe, the
        // parties' balances, the aged report's posted lines.
        const QStringList agree = rows(
            "SELECT 'piutang', C.CurrencyID,"
            " (SELECT COALESCE(SUM(H.Amount), 0) FROM GLHist H WHERE H.GLAccountID = C.ARGLAccountID),"
            " (SELECT COALESCE(SUM(I.Owing), 0) FROM ARInv I WHERE I.Posted = 1 AND I.DeletedAt IS NULL"
            "  AND I.CurrencyID = C.CurrencyID),"
            " (SELECT COALESCE(SUM(B.Balance), 0) FROM CBalance B JOIN Customer U ON U.CustomerID = B.CustomerID"
            "  WHERE U.CurrencyID = C.CurrencyID)"
            " FROM Currency C UNION ALL "
            "SELECT 'hutang', C.CurrencyID,"
            " (SELECT -COALESCE(SUM(H.Amount), 0) FROM GLHist H WHERE H.GLAccountID = C.APGLAccountID),"
            " (SELECT COALESCE(SUM(I.Owing), 0) FROM APInv I WHERE I.Posted = 1 AND I.DeletedAt IS NULL"
            "  AND I.CurrencyID = C.CurrencyID),"
            " (SELECT COALESCE(SUM(B.Balance), 0) FROM VBalance B JOIN Vendor V ON V.VendorID = B.VendorID"
            "  WHERE V.CurrencyID = C.CurrencyID)"
            " FROM Currency C ORDER BY 1, 2");
        EXPECT_EQ(agree.size(), 2 * rows("SELECT COUNT(*) FROM Currency").value(0).toInt());
        for (const QString& row : agree) {
            const QStringList v = row.split(QLatin1Char('|'));
            const QString aged = agedOwing(v.value(0), v.value(1).toInt());
            EXPECT_TRUE(v.value(2) == v.value(3) && v.value(3) == v.value(4) && v.value(4) == aged)
                << "ledger | owing | balance | aged: " << row.toStdString() << "|" << aged.toStdString();
        }
        // Each bank's account is its bank book.
        for (const QString& account : rows("SELECT DISTINCT BankGLAccountID FROM Bank ORDER BY 1")) {
            SCOPED_TRACE(account.toStdString());
            const std::vector<bank::BankBookRow> book = bank::BankBook(db()).rows(account.toLongLong());
            EXPECT_EQ(rows("SELECT COALESCE(SUM(Amount), 0) FROM GLHist WHERE GLAccountID = " + account.toStdString()),
                      QStringList{QString::number((book.empty() ? db::Money() : book.back().balance).raw())});
        }
        // "Shipped, not invoiced" is what the unposted invoices made from shipments hold of
        // stocked goods (their returned lines aside), where their lines take them from.
        EXPECT_EQ(rows("SELECT B.ItemID, B.WarehouseID, B.QtyShippedNotYetUpd FROM IBalance B"
                       " WHERE COALESCE(B.QtyShippedNotYetUpd, 0) <> (SELECT COALESCE(SUM(D.Quantity), 0)"
                       " FROM ARInvDet D JOIN ARInv I ON I.ARInvoiceID = D.ARInvoiceID"
                       " WHERE I.SOInvoice = 1 AND I.Posted = 0 AND I.DeletedAt IS NULL AND D.Quantity > 0"
                       " AND D.ItemID = B.ItemID AND COALESCE(D.WarehouseID, I.WarehouseID) = B.WarehouseID)"),
                  QStringList{});
        EXPECT_EQ(rows("SELECT 'balance', ItemID FROM IBalance WHERE COALESCE(WarehouseID, 0) = 0 UNION ALL"
                       " SELECT 'history', ItemID FROM IHist WHERE COALESCE(WarehouseID, 0) = 0"),
                  QStringList{});
        // The stock on hand is its history: receipts and returns from customers in, sales and
        // returns to vendors out.
        EXPECT_EQ(rows("SELECT ItemID, WarehouseID, QtyOnHand FROM IBalance B WHERE QtyOnHand IS NOT"
                       " (SELECT SUM(CASE WHEN H.TransType IN (2, 5) THEN -H.Quantity WHEN H.TransType = 6 AND"
                       " H.POReturnID IS NOT NULL THEN -H.Quantity ELSE H.Quantity END) FROM IHist H"
                       " WHERE H.ItemID = B.ItemID AND H.WarehouseID = B.WarehouseID)"),
                  QStringList{});
    }
};

}  // namespace party_books
