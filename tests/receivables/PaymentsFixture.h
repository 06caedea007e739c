/*
 * Adds the currencies, a USD customer and the banks that the receivables payment tests need to the
 * base receivables company, then writes invoices and unposted payments straight into ARInv, ARPmt
 * and ARInvPmt. Invoice and Payment carry defaults, so a test names only the fields it changes,
 * and invoice() and payment() bind them into prepared inserts. SetUp reloads the session's company
 * after its inserts so that the session matches the new rows. The read helpers return posted
 * payment IDs, invoice figures, customer balances and ledger lines as text, dividing stored money
 * by 10000.0 to show whole units.
 */
#pragma once
// The receivables company with two currencies (Rupiah the default), a second customer 1002
// Sinar in USD, three banks (BCA in Rupiah on account 2, Citi in USD on account 1, Laci in
// Rupiah without an account), posted invoices and stored payments made to order.

#include <optional>
#include <vector>

#include "ReceivablesFixture.h"
#include "support/TestSupport.h"

namespace receivables_test {

class PaymentsFixture : public ReceivablesFixture {
protected:
    void SetUp() override
    {
        ReceivablesFixture::SetUp();
        // Customer is set to Rupiah before Sinar is inserted, so only the rows already there get
        // CurrencyID 1 and Sinar keeps USD (3). Laci has no GL account (NULL), unlike BCA on 2 and
        // Citi on 1. USD's rate is 15000 against Rupiah's 1.
        db().exec(
            "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, ARGLAccountID,"
            " APDiscGLAccountID, ARDiscGLAccountID, DfltWriteOffGLAccountID)"
            " VALUES (1, 'Rupiah', 1, 3, 4, 1, 4, 4), (3, 'USD', 15000, 3, 4, 1, 4, 1);"
            "UPDATE Customer SET CurrencyID = 1;"
            "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, CurrencyID, Email) VALUES"
            " (10001, '1002', 'Sinar', 3, 'sinar@contoh.id');"
            "INSERT INTO Bank (BankID, BankName, BankGLAccountID, CurrencyID) VALUES (1, 'BCA', 2, 1),"
            " (2, 'Citi', 1, 3), (3, 'Laci', NULL, 1);"
            "UPDATE Company SET DefaultCurrencyID = 1;");
        // Reloaded after the inserts so that the session's company matches the rows just written,
        // including DefaultCurrencyID = 1.
        core::Session::current().company().load(db());
    }

    // Turns units into Money, so that 1000 means one thousand units rather than a raw stored
    // figure.
    static db::Money money(double units) { return db::Money::fromDouble(units); }

    // Defaults describe a posted Rupiah invoice of 1000, unpaid, with no discount, for customer
    // 10000 from the base fixture.
    struct Invoice {
        int id;
        int customer = 10000;
        double amount = 1000;
        double paid = 0;
        double discPC = 0;
        int discDays = 0;
        const char* date = "2024-03-01";
        bool posted = true;
    };
    // An invoice owing what is left of it.
    void invoice(const Invoice& i)
    {
        // Owing is stored as amount minus paid, so amount 1000 with paid 400 owes 600. Discount
        // taken and write-off start at 0, the period is 2024/3, CurrencyID is 1 whatever the
        // customer, and the number is "F-" plus the id.
        db().prepare(
                "INSERT INTO ARInv (ARInvoiceID, CustomerID, InvoiceNo, InvoiceDate, InvoiceAmount, PaidAmount,"
                " DiscTakenAmount, WriteOffAmount, Owing, DiscPC, DiscDays, GLYear, GLPeriod, Posted, CurrencyID,"
                " UpdateNo)"
                " VALUES (:id, :c, :no, :d, :a, :p, 0, 0, :o, :pc, :dd, 2024, 3, :posted, 1, 1)")
            .bind(":id", i.id)
            .bind(":c", i.customer)
            .bind(":no", QStringLiteral("F-%1").arg(i.id))
            .bind(":d", QString::fromLatin1(i.date))
            .bind(":a", money(i.amount))
            .bind(":p", money(i.paid))
            .bind(":o", money(i.amount - i.paid))
            .bind(":pc", i.discPC)
            .bind(":dd", i.discDays)
            .bind(":posted", i.posted)
            .exec();
    }

    // One invoice's share of a payment, with its optional discount and write-off.
    struct Line {
        int invoice;
        double amount;
        double discount = 0;
        double writeOff = 0;
    };
    // A customer of 0 stores no customer (see the bind below). The bank defaults to 1 (BCA) and
    // the period to 3.
    struct Payment {
        int id;
        int customer = 10000;
        std::vector<Line> lines;
        int bank = 1;
        int period = 3;
    };
    // A stored unposted payment whose amount is the sum of its lines.
    void payment(const Payment& p)
    {
        // The cheque total adds only the line amounts, not discounts or write-offs. Lines of 300
        // and 200, one with a discount of 10, give a ChequeAmount of 500.
        double total = 0;
        for (const Line& l : p.lines) total += l.amount;
        // Date, year and UpdateNo are fixed, and Reconciled and Posted start at 0. A customer of 0
        // binds an empty QVariant, so CustomerID is NULL.
        db().prepare(
                "INSERT INTO ARPmt (PaymentID, ChequeNo, CustomerID, BankID, GLYear, GLPeriod, PaymentDate,"
                " ChequeAmount, Reconciled, Posted, UpdateNo)"
                " VALUES (:id, :no, :c, :b, 2024, :pp, '2024-03-10', :a, 0, 0, 1)")
            .bind(":id", p.id)
            .bind(":no", QStringLiteral("R-%1").arg(p.id))
            .bind(":c", p.customer ? QVariant(p.customer) : QVariant())
            .bind(":b", p.bank)
            .bind(":pp", p.period)
            .bind(":a", money(total))
            .exec();
        int seq = 0;
        for (const Line& l : p.lines)
            db().prepare(
                    "INSERT INTO ARInvPmt (ARInvoiceID, PaymentID, Seq, PaymentAmount, DiscTakenAmount,"
                    " WriteOffAmount) VALUES (:i, :p, :s, :a, :d, :w)")
                .bind(":i", l.invoice)
                .bind(":p", p.id)
                .bind(":s", ++seq)
                .bind(":a", money(l.amount))
                .bind(":d", money(l.discount))
                .bind(":w", money(l.writeOff))
                .exec();
    }

    // Runs one query through the shared test support and returns its rows as text.
    QStringList rows(const char* sql) { return testing_support::rowsAsText(db(), {sql}); }
    // group_concat joins the IDs of all posted payments into one value, and the first row's text
    // is returned.
    QString postedPayments() { return rows("SELECT group_concat(PaymentID) FROM ARPmt WHERE Posted = 1").value(0); }
    QStringList invoices()
    {
        // Invoice figures in units, ordered by invoice ID so that expectations can be listed in a
        // fixed order.
        return rows(
            "SELECT ARInvoiceID, PaidAmount / 10000.0, DiscTakenAmount / 10000.0, WriteOffAmount / 10000.0,"
            " Owing / 10000.0 FROM ARInv ORDER BY ARInvoiceID");
    }
    QString balance(int customer)
    {
        // The customer's CBalance figure in units, or "none" when the customer has no CBalance
        // row.
        return rows(QStringLiteral("SELECT Balance / 10000.0 FROM CBalance WHERE CustomerID = %1")
                        .arg(customer)
                        .toUtf8()
                        .constData())
            .value(0, QStringLiteral("none"));
    }
    QStringList ledgerLines()
    {
        // A NULL SubAccount1ID shows as '-'. Lines come in GLHistID order, the order in which they
        // were written.
        return rows(
            "SELECT GLAccountID, COALESCE(CAST(SubAccount1ID AS TEXT), '-'), GLYear, GLPeriod, Source, TransType, JVNumber, JVID,"
            " TransDate, Amount / 10000.0, TransDescription, CustomerID, PaymentID, Reconciled, Reconciling"
            " FROM GLHist ORDER BY GLHistID");
    }
};

}  // namespace receivables_test
