#pragma once
// The payables company with invoices and payments written straight into their tables, and
// what the payables reports' tests read from the page model. Besides the fixture's Rupiah
// (rate 1) and USD (rate 15000) it has a currency at rate 2 ("Dua") and one at rate 0 ("Nol").

#include "payables/PayablesFixture.h"
#include "platform/report/PageModel.h"

namespace payables_test {

// The vendors the reports' tests use.
constexpr int Abadi = 10000, Bumi = 10001, Anugerah = 10003, Eka = 10010, Fajar = 10011;

class PayablesReportsFixture : public PayablesFixture {
protected:
    void SetUp() override
    {
        PayablesFixture::SetUp();
        db().exec(
            "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, ARGLAccountID,"
            " APDiscGLAccountID, ARDiscGLAccountID, DfltWriteOffGLAccountID, GainLossExchangeGLAccntID)"
            " VALUES (5, 'Dua', 2, 3, 4, 1, 4, 1, 4), (6, 'Nol', 0, 3, 4, 1, 4, 1, 4);"
            "INSERT INTO Vendor (VendorID, VendorNo, VendorName, CurrencyID, Phone) VALUES"
            " (10010, 'E-05', 'Eka Dua', 5, '0812'), (10011, 'F-06', 'Fajar Nol', 6, NULL);");
    }

    struct Invoice {
        int id;
        int vendor;
        const char* number;
        const char* date;
        int64_t owing;  // ten-thousandths
        bool posted = true;
        int period = 8, year = 2024;
        const char* deletedAt = nullptr;
    };
    static void invoice(const Invoice& i)
    {
        auto st = db().prepare(
            "INSERT INTO APInv (APInvoiceID, VendorID, InvoiceNo, InvoiceDate, DueDate, InvoiceAmount, PaidAmount,"
            " Owing, DiscountAmount, GLPeriod, GLYear, Posted, IsBalance, DeletedAt) VALUES (:id, :vendor, :no, :date,"
            " :date, :amount, :paid, :owing, 0, :period, :year, :posted, 0, :deleted)");
        st.bind(":id", i.id).bind(":vendor", i.vendor).bind(":no", QString::fromLatin1(i.number));
        st.bind(":date", QString::fromLatin1(i.date)).bind(":amount", i.owing + 10000).bind(":paid", int64_t(10000));
        st.bind(":owing", i.owing).bind(":period", i.period).bind(":year", i.year).bind(":posted", i.posted);
        if (i.deletedAt)
            st.bind(":deleted", QString::fromLatin1(i.deletedAt));
        else
            st.bind(":deleted", nullptr);
        st.exec();
    }
    struct Payment {
        int id;
        int vendor;
        const char* number;
        const char* date;
        int64_t amount;
        int period = 8, year = 2024;
        const char* deletedAt = nullptr;
    };
    static void payment(const Payment& p)
    {
        auto st = db().prepare(
            "INSERT INTO APCheq (ChequeID, ChequeNo, VendorID, BankID, GLYear, GLPeriod, ChequeDate, ChequeAmount,"
            " Posted, DeletedAt) VALUES (:id, :no, :vendor, 1, :year, :period, :date, :amount, 0, :deleted)");
        st.bind(":id", p.id).bind(":no", QString::fromLatin1(p.number)).bind(":vendor", p.vendor);
        st.bind(":year", p.year).bind(":period", p.period).bind(":date", QString::fromLatin1(p.date));
        st.bind(":amount", p.amount);
        if (p.deletedAt)
            st.bind(":deleted", QString::fromLatin1(p.deletedAt));
        else
            st.bind(":deleted", nullptr);
        st.exec();
    }

    // The texts of a named item over all pages, top to bottom.
    static QStringList texts(const report::Document& doc, const char* item)
    {
        QStringList out;
        for (const report::Page& page : doc.pages) out << page.texts(QString::fromLatin1(item));
        return out;
    }
};

}  // namespace payables_test
