/*
 * Builds a company for the receivables report tests by adding three currencies, four customers
 * with addresses and statement marks, and the company's name and address to the base receivables
 * company. invoice() and payment() write rows directly, with amounts in ten-thousandths, so the
 * reports read data that has not gone through posting. texts() collects what a named report item
 * printed across all pages of a rendered document, which is how the report tests compare output.
 */
#pragma once
// The receivables company with invoices and payments written straight into their tables, and
// what the receivables reports' tests read from the page model. Currencies: "Rupiah" (rate 0,
// no conversion), "USD" (rate 2.5) and "Satu" (rate 1). Customers: Agung (Rupiah), Bintang
// (USD), Cahaya (Satu, no statements) and Dewi (Rupiah).

#include "platform/report/PageModel.h"
#include "receivables/ReceivablesFixture.h"

namespace receivables_test {

// These IDs match the customer rows that SetUp inserts.
constexpr int Agung = 20001, Bintang = 20002, Cahaya = 20003, Dewi = 20004;

class ReceivablesReportsFixture : public ReceivablesFixture {
protected:
    void SetUp() override
    {
        ReceivablesFixture::SetUp();
        // A Company row is inserted only when none exists, so the UPDATE that follows always has a
        // row to name. Rupiah's rate is 0, USD's 2.5 and Satu's 1. Cahaya alone has PrintStatement
        // 0.
        db().exec(
            "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, ARGLAccountID,"
            " APDiscGLAccountID, ARDiscGLAccountID, DfltWriteOffGLAccountID, GainLossExchangeGLAccntID)"
            " VALUES (1, 'Rupiah', 0, 3, 4, 1, 4, 1, 4), (2, 'USD', 2.5, 3, 4, 1, 4, 1, 4),"
            " (3, 'Satu', 1, 3, 4, 1, 4, 1, 4);"
            "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, CurrencyID, Phone, AddressLine1, AddressLine2,"
            " City, StateProv, ZipCode, Country, PrintStatement, CustomerMessage) VALUES"
            " (20001, 'A-01', 'Agung', 1, '021-1', 'Jl. Mawar 1', NULL, 'Bandung', 'Jabar', '40111', 'Indonesia', 1,"
            " 'Terima kasih'),"
            " (20002, 'B-02', 'Bintang', 2, NULL, 'Jl. Melati 2', 'Blok B', 'Jakarta', NULL, NULL, 'Indonesia', 1, "
            "NULL),"
            " (20003, 'C-03', 'Cahaya', 3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL),"
            " (20004, 'D-04', 'Dewi', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1, NULL);"
            "INSERT INTO Company (CompanyNo) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM Company);"
            "UPDATE Company SET CompanyName = 'PT Maju', AddressLine1 = 'Jl. Raya 5', AddressLine2 = 'Surabaya',"
            " Phone = '031-77';");
    }

    // Money fields are raw ten-thousandths, so 1000000 is 100.00. The other defaults give a posted
    // 30-day invoice in period 5 of 2024.
    struct Invoice {
        int id;
        int customer;
        const char* number;
        const char* date;
        int64_t owing;  // ten-thousandths
        bool posted = true;
        const char* description = nullptr;
        int netDays = 30;
        int period = 5, year = 2024;
        int shipment = 0;
        // When left at 0, the invoice amount is taken from the owing.
        int64_t amount = 0;  // the owing when 0
        const char* deletedAt = nullptr;
    };
    static void invoice(const Invoice& i)
    {
        auto st = db().prepare(
            "INSERT INTO ARInv (ARInvoiceID, CustomerID, InvoiceNo, InvoiceDate, InvoiceAmount, Owing, NetDays,"
            " Posted, Description, GLPeriod, GLYear, ShipmentID, DeletedAt) VALUES (:id, :c, :no, :date, :amount,"
            " :owing, :net, :posted, :descr, :period, :year, :ship, :deleted)");
        st.bind(":id", i.id).bind(":c", i.customer).bind(":no", QString::fromLatin1(i.number));
        // An amount of 0 falls back to owing. {owing 1000000, amount 0} stores InvoiceAmount
        // 1000000.
        st.bind(":date", QString::fromLatin1(i.date)).bind(":amount", i.amount ? i.amount : i.owing);
        st.bind(":owing", i.owing).bind(":net", i.netDays).bind(":posted", i.posted);
        // A null description, a shipment of 0 and a null deletedAt each bind an empty QVariant,
        // storing NULL. A deletedAt text marks the row as deleted for the reports.
        st.bind(":descr", i.description ? QVariant(QString::fromUtf8(i.description)) : QVariant());
        st.bind(":period", i.period).bind(":year", i.year);
        st.bind(":ship", i.shipment ? QVariant(i.shipment) : QVariant());
        st.bind(":deleted", i.deletedAt ? QVariant(QString::fromLatin1(i.deletedAt)) : QVariant());
        st.exec();
    }
    struct Payment {
        int id;
        int customer;
        const char* number;
        const char* date;
        int64_t amount;
        int period = 5, year = 2024;
    };
    static void payment(const Payment& p)
    {
        // Every payment goes to bank 1 and is stored already posted, unlike the unposted payments
        // of the payments fixture.
        auto st = db().prepare(
            "INSERT INTO ARPmt (PaymentID, ChequeNo, CustomerID, BankID, GLYear, GLPeriod, PaymentDate, ChequeAmount,"
            " Posted) VALUES (:id, :no, :c, 1, :year, :period, :date, :amount, 1)");
        st.bind(":id", p.id).bind(":no", QString::fromLatin1(p.number)).bind(":c", p.customer);
        st.bind(":year", p.year).bind(":period", p.period).bind(":date", QString::fromLatin1(p.date));
        st.bind(":amount", p.amount);
        st.exec();
    }

    // The texts of a named item over all pages, top to bottom.
    static QStringList texts(const report::Document& doc, const char* item)
    {
        QStringList out;
        // Pages are read in order and each page's texts are appended, so the list runs top to
        // bottom across the whole document.
        for (const report::Page& page : doc.pages) out << page.texts(QString::fromLatin1(item));
        return out;
    }
};

}  // namespace receivables_test
