/*
 * Extends the receivables fixture with the accounts, currencies, item costs and second customer
 * that invoice posting reads, and writes invoices straight into ARInv and ARInvDet. SetUp runs the
 * base setup first, adds its rows in one batch and then reloads the session's company. invoice()
 * works out each invoice's amount and tax buckets through receivables::lineAmount and
 * invoiceTotals before inserting the header and its numbered detail lines. The remaining helpers
 * return query results as text rows so tests can compare them as string lists.
 */
#pragma once
// The receivables company with what posting an invoice needs: a receivable, cost of goods,
// inventory, tax and exchange account; Rupiah (rate 1) and USD (rate 15,000) with their
// receivable accounts; the flour priced with its accounts and costs (average 6,000, standard
// 5,000), the delivery service with its sales account and a sub-account; a second customer;
// and invoices stored as the entry window stores them.

#include <QStringList>

#include <initializer_list>

#include "ReceivablesFixture.h"
#include "core/Session.h"
#include "receivables/InvoiceTotals.h"
#include "receivables/LineAmount.h"
#include "support/TestSupport.h"

namespace receivables_test {

class InvoicesFixture : public ReceivablesFixture {
protected:
    void SetUp() override
    {
        ReceivablesFixture::SetUp();
        // Costs are stored scaled by 10,000: WgtAvgCost 60000000 is the average of 6,000 and
        // StandardCost 50000000 the standard of 5,000.
        db().exec(
            "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType, Suspended) VALUES"
            " (7, '1310', 'Piutang Dagang', 1, 0), (8, '5100', 'HPP', 4, 0), (9, '1410', 'Persediaan', 1, 0),"
            " (10, '2200', 'PPN Keluaran', 2, 0), (11, '7100', 'Selisih Kurs', 4, 0);"
            "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, ARGLAccountID,"
            " APDiscGLAccountID, ARDiscGLAccountID, GainLossExchangeGLAccntID)"
            " VALUES (1, 'Rupiah', 1, 3, 7, 1, 4, 11), (2, 'USD', 15000, 3, 7, 1, 4, 11);"
            "UPDATE Tax SET TaxGLAccountID = 10;"
            "UPDATE Item SET SalesGLAccountID = 4, COGSGLAccountID = 8, InventoryGLAccountID = 9,"
            " WgtAvgCost = 60000000, StandardCost = 50000000 WHERE ItemID = 10000;"
            "UPDATE Item SET SalesGLAccountID = 4, SalesSubAccount1ID = 1 WHERE ItemID = 10003;"
            "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, Phone, Email) VALUES"
            " (10001, '1002', 'Sinar Jaya', '022-777', 'sinar@contoh.id');"
            "UPDATE Company SET DefaultCurrencyID = 1;");
        // The reload comes after the batch so the session's company sees the DefaultCurrencyID of
        // 1 set just above.
        core::Session::current().company().load(db());
    }

    // One detail line; taxCodes holds the tax letters the line carries, which fill the invoice's
    // tax buckets, P when not given.
    struct Line {
        int item;
        double quantity;
        double price;
        const char* taxCodes = "P";
    };
    // The defaults describe a printed, unposted Rupiah invoice for customer 10000 from warehouse
    // 2, dated 2024-03-10, with tax 1 at 10%; a zero customer, currency or warehouse and a null
    // deletedAt are stored as NULL.
    struct Options {
        int customer = 10000;
        int currency = 1;
        bool printed = true;
        bool posted = false;
        bool opening = false;
        const char* deletedAt = nullptr;
        double shipping = 0;
        int warehouse = 2;
        bool fromShipment = false;
        double tax1Rate = 10;
        const char* date = "2024-03-10";
    };
    // An invoice "F-<id>" with its lines, tax buckets and amount as the entry window keeps them
    // (tax 1 is PPN on the letter P).
    void invoice(int id, std::initializer_list<Line> lines) { invoice(id, lines, Options()); }
    void invoice(int id, std::initializer_list<Line> lines, const Options& o)
    {
        // lineAmount gets weight 0, so the amount is quantity times price: a line of 2 × 1,000 on
        // P makes bucket P 2,000, and at 10% the invoice amount is 2,200 plus shipping.
        std::vector<receivables::TaxedLine> taxed;
        for (const Line& l : lines)
            taxed.push_back({QString::fromLatin1(l.taxCodes),
                             receivables::lineAmount(l.quantity, db::Money::fromDouble(l.price), 0)});
        // Only tax 1 is set, on P at o.tax1Rate; tax 2 has no letter and rate 0, so another letter
        // still takes a bucket but adds no tax, and a fourth distinct letter throws TooManyTaxes
        // here.
        const receivables::InvoiceTotals t = receivables::invoiceTotals(
            taxed, {QStringLiteral("P"), o.tax1Rate, QString(), 0}, db::Money::fromDouble(o.shipping));
        // :a fills both InvoiceAmount and Owing, so each invoice starts owing its full amount;
        // GLYear and GLPeriod stay 2024 and 3 whatever the date, and only the first two buckets
        // are stored.
        db().prepare(
                "INSERT INTO ARInv (ARInvoiceID, CustomerID, InvoiceNo, WarehouseID, InvoiceDate, InvoiceAmount,"
                " Owing, GLYear, GLPeriod, Printed, Posted, Tax1ID, Tax1Code, Tax1Rate, TaxableAmtCode1,"
                " TaxableAmount1, TaxableAmtCode2, TaxableAmount2, SOInvoice, CurrencyID, IsBalance, UpdateNo,"
                " DeletedAt, ShippingCost)"
                " VALUES (:id, :c, :no, :w, :d, :a, :a, 2024, 3, :pr, :po, 1, 'P', :r, :k1, :b1, :k2, :b2, :so, :cu,"
                " :ob, 1, :del, :sh)")
            .bind(":id", id)
            .bind(":c", o.customer ? QVariant(o.customer) : QVariant())
            .bind(":no", QStringLiteral("F-%1").arg(id))
            .bind(":w", o.warehouse ? QVariant(o.warehouse) : QVariant())
            .bind(":d", QString::fromLatin1(o.date))
            .bind(":a", t.invoiceAmount)
            .bind(":pr", o.printed)
            .bind(":po", o.posted)
            .bind(":r", o.tax1Rate)
            .bind(":k1", t.buckets.buckets[0].letter)
            .bind(":b1", t.buckets.buckets[0].amount)
            .bind(":k2", t.buckets.buckets[1].letter)
            .bind(":b2", t.buckets.buckets[1].amount)
            .bind(":so", o.fromShipment)
            .bind(":cu", o.currency ? QVariant(o.currency) : QVariant())
            .bind(":ob", o.opening)
            .bind(":del", o.deletedAt ? QVariant(QString::fromLatin1(o.deletedAt)) : QVariant())
            .bind(":sh", db::Money::fromDouble(o.shipping))
            .exec();
        // Seq numbers the detail rows from 1 in the order the lines were given.
        int seq = 0;
        for (const Line& l : lines)
            db().prepare(
                    "INSERT INTO ARInvDet (ARInvoiceID, Seq, ItemID, Quantity, UnitPrice, TaxCodes)"
                    " VALUES (:id, :s, :i, :q, :p, :t)")
                .bind(":id", id)
                .bind(":s", ++seq)
                .bind(":i", l.item ? QVariant(l.item) : QVariant())
                .bind(":q", l.quantity)
                .bind(":p", db::Money::fromDouble(l.price))
                .bind(":t", QString::fromLatin1(l.taxCodes))
                .exec();
    }

    QStringList rows(const char* sql) { return testing_support::rowsAsText(db(), {sql}); }
    QStringList rowsOf(const QString& sql) { return rows(sql.toUtf8().constData()); }
    // Joins the ids of posted invoices in ascending order into one comma-separated text, such as
    // "1,3".
    QString posted() { return rows("SELECT group_concat(ARInvoiceID) FROM (SELECT ARInvoiceID FROM ARInv WHERE Posted = 1 ORDER BY 1) AS posted").value(0); }
    QStringList journalLines(int jvid)
    {
        // GLAmount is stored scaled by 10,000; dividing by 10000.0 shows it in currency units.
        return rowsOf(QStringLiteral("SELECT Seq, GLAccountID, SubAccount1ID, GLAmount / 10000.0 FROM JVDet"
                                     " WHERE JVID = %1 ORDER BY Seq")
                          .arg(jvid));
    }
};

}  // namespace receivables_test
