/*
 * Extends the payables fixture with two banks and a starting cheque counter, then gives tests
 * helpers that write invoices and stored payments straight into the tables. Invoice and Payment
 * carry defaults so a test sets only the fields that differ. invoice derives Owing from the
 * amount, the payment made and any discount taken. payment sums its lines into the cheque amount
 * and writes one APInvChq row per line, in order. postedPayments reads back which cheques are
 * posted, as one string.
 */
#pragma once
// The payables company with two banks (BCA in Rupiah on account 2, Citi in USD on account 1),
// posted invoices and stored payments made to order.

#include <optional>
#include <vector>

#include "PayablesFixture.h"

namespace payables_test {

class PaymentsFixture : public PayablesFixture {
protected:
    void SetUp() override
    {
        // The base setup runs first, and the rows below go into the database it provides.
        PayablesFixture::SetUp();
        // Bank 1 is BCA on GL account 2 with currency 1, and bank 2 is Citi on account 1 with
        // currency 3. Payment::bank defaults to 1. Cheque numbering continues from 37.
        db().exec(
            "INSERT INTO Bank (BankID, BankName, BankGLAccountID, CurrencyID) VALUES (1, 'BCA', 2, 1),"
            " (2, 'Citi', 1, 3);"
            "INSERT INTO APChqCtl (NextChequeID) VALUES (37)");
    }

    static db::Money money(double units) { return db::Money::fromDouble(units); }
    // An empty optional binds NULL. Otherwise the Money's raw integer is bound.
    static QVariant amountOrNull(std::optional<double> a) { return a ? QVariant(qint64(money(*a).raw())) : QVariant(); }

    struct Invoice {
        int id;
        int vendor = 10003;
        double amount = 100;
        double discount = 0;
        // nullptr binds NULL to DiscountDate.
        const char* discountDate = nullptr;
        double paid = 0;
        bool taken = false;
        bool posted = true;
    };
    // A posted invoice (owing what is left of it).
    void invoice(const Invoice& i)
    {
        // Only a taken discount lowers what is owed. Amount 100, paid 30 and discount 5 taken
        // gives 65. The same invoice with the discount not taken gives 70.
        const double owing = i.amount - i.paid - (i.taken ? i.discount : 0);
        // Dates, period 2024/3 and currency 1 are fixed for every invoice. The invoice number is
        // "F-" followed by the id.
        db().prepare(
                "INSERT INTO APInv (APInvoiceID, VendorID, InvoiceNo, InvoiceDate, DueDate, DiscountDate,"
                " InvoiceAmount, PaidAmount, DiscountAmount, DiscountTaken, Owing, GLYear, GLPeriod, Posted,"
                " CurrencyID, IsBalance, UpdateNo)"
                " VALUES (:id, :v, :no, '2024-03-01', '2024-03-31', :dd, :a, :p, :d, :t, :o, 2024, 3, :posted,"
                " 1, 0, 1)")
            .bind(":id", i.id)
            .bind(":v", i.vendor)
            .bind(":no", QStringLiteral("F-%1").arg(i.id))
            .bind(":dd", i.discountDate ? QVariant(QString::fromLatin1(i.discountDate)) : QVariant())
            .bind(":a", money(i.amount))
            .bind(":p", money(i.paid))
            .bind(":d", money(i.discount))
            .bind(":t", i.taken)
            .bind(":o", money(owing))
            .bind(":posted", i.posted)
            .exec();
    }

    struct Line {
        int invoice;
        double amount;
    };
    struct Payment {
        int id;
        int vendor = 10003;
        const char* date = "2024-03-10";
        std::vector<Line> lines;
        int bank = 1;
        bool isVoid = false;
        // The text "default" becomes "C-<id>", nullptr stores NULL, and any other text is stored
        // as given.
        const char* number = "default";  // nullptr: no number
    };
    // A stored unposted payment whose amount is the sum of its lines (NULL without lines).
    void payment(const Payment& p)
    {
        // total stays empty without lines, so ChequeAmount is NULL. Lines of 40 and 60 give 100.
        std::optional<double> total;
        for (const Line& l : p.lines) total = total.value_or(0) + l.amount;
        // The number is compared by its text, not by pointer, so any "default" string gets the
        // generated number.
        const QVariant number = !p.number ? QVariant()
                                : QString::fromLatin1(p.number) == QLatin1String("default")
                                    ? QVariant(QStringLiteral("C-%1").arg(p.id))
                                    : QVariant(QString::fromLatin1(p.number));
        // Each payment is stored unposted and unreconciled. A vendor of 0 binds NULL.
        db().prepare(
                "INSERT INTO APCheq (ChequeID, ChequeNo, VendorID, BankID, GLYear, GLPeriod, ChequeDate,"
                " ChequeAmount, Reconciled, Posted, Void, PaidBy, UpdateNo)"
                " VALUES (:id, :no, :v, :b, 2024, 3, :d, :a, 0, 0, :void, -1, 1)")
            .bind(":id", p.id)
            .bind(":no", number)
            .bind(":v", p.vendor ? QVariant(p.vendor) : QVariant())
            .bind(":b", p.bank)
            .bind(":d", QString::fromLatin1(p.date))
            .bind(":a", amountOrNull(total))
            .bind(":void", p.isVoid)
            .exec();
        // Seq counts from 1 in the order the lines are listed.
        int seq = 0;
        for (const Line& l : p.lines)
            db().prepare("INSERT INTO APInvChq (APInvoiceID, ChequeID, Seq, PaymentAmount) VALUES (:i, :c, :s, :a)")
                .bind(":i", l.invoice)
                .bind(":c", p.id)
                .bind(":s", ++seq)
                .bind(":a", money(l.amount))
                .exec();
    }
    // Gives the ids of the posted cheques joined by commas in one value, so one assertion can
    // check the whole posted set.
    QString postedPayments() { return rows("SELECT group_concat(ChequeID) FROM APCheq WHERE Posted = 1").value(0); }
};

}  // namespace payables_test
