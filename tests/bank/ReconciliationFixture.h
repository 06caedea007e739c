/*
 * RecLine holds one GLHist row with defaults, and addRecLine writes it and returns its key.
 * addTotals writes a GLActual row and then its period amounts. storedFlags reads a row's
 * Reconciled and Reconciling back by the key that addRecLine returned.
 */
#pragma once
// The bank fixture with ledger lines as the reconciliation sees them (source, type, voucher
// links, both flags) and yearly totals.

#include "BankFixture.h"

#include <vector>

namespace bank_test {

// By default a line is a GL journal voucher line numbered 1001 on account 2, dated 1 March 2024,
// with no links; addRecLine takes the year and period from the date.
struct RecLine {
    int account = 2;
    QDate date = QDate(2024, 3, 1);
    const char* source = "GL";
    const char* type = "JV";
    double amount = 0;
    const char* description = "";
    int jvNumber = 1001;
    int jvId = 0;
    QVariant reconciled = 0;  // an invalid value stores nothing
    bool ticked = false;
    int apInvoiceId = 0;
    int chequeId = 0;
    int arInvoiceId = 0;
    int paymentId = 0;
};

class ReconciliationFixture : public BankFixture {
protected:
    qint64 addRecLine(const RecLine& l)
    {
        db().prepare(
                "INSERT INTO GLHist (GLAccountID, GLYear, GLPeriod, Source, TransType, JVNumber, TransDate,"
                " Amount, TransDescription, JVID, Reconciled, Reconciling, APInvoiceID, ChequeID, ARInvoiceID,"
                " PaymentID)"
                " VALUES (:a, :y, :p, :s, :t, :n, :d, :m, :x, :jv, :r, :k, :api, :chq, :ari, :pmt)")
            .bind(":a", l.account)
            .bind(":y", l.date.year())
            .bind(":p", l.date.month())
            .bind(":s", l.source)
            .bind(":t", l.type)
            .bind(":n", l.jvNumber)
            .bind(":d", l.date)
            .bind(":m", money(l.amount))
            .bind(":x", l.description)
            .bind(":jv", l.jvId)
            .bind(":r", l.reconciled)
            .bind(":k", l.ticked)
            .bind(":api", l.apInvoiceId)
            .bind(":chq", l.chequeId)
            .bind(":ari", l.arInvoiceId)
            .bind(":pmt", l.paymentId)
            .exec();
        return db().lastInsertId();
    }

    // A row of totals: the opening balance and the amounts of periods 1, 2, ….
    void addTotals(int account, int year, double opening, const std::vector<double>& periods, int sub1 = 0)
    {
        auto st = db().prepare(
            "INSERT INTO GLActual (GLAccountID, SubAccount1ID, GLYear, ActualBudget, OpeningBal)"
            " VALUES (:a, :s, :y, 'A', :o)");
        st.bind(":a", account).bind(":y", year).bind(":o", money(opening));
        // A zero sub1 stores NULL, and the updates below match it through COALESCE(SubAccount1ID,
        // 0) = 0, so both forms find the same row.
        st.bind(":s", sub1 ? QVariant(sub1) : QVariant());
        st.exec();
        // Each period amount goes to the next AmountN column in order: {10, 20} sets Amount1 to 10
        // and Amount2 to 20.
        int p = 1;
        for (double amount : periods)
            db().prepare("UPDATE GLActual SET Amount" + std::to_string(p++) +
                         " = :m WHERE GLAccountID = :a AND GLYear = :y AND COALESCE(SubAccount1ID, 0) = :s")
                .bind(":m", money(amount))
                .bind(":a", account)
                .bind(":y", year)
                .bind(":s", sub1)
                .exec();
    }

    std::pair<bool, bool> storedFlags(qint64 glHistId)
    {
        auto st = db().prepare("SELECT Reconciled, Reconciling FROM GLHist WHERE GLHistID = :id");
        st.bind(":id", static_cast<int64_t>(glHistId));
        // EXPECT_TRUE is used because gtest's ASSERT macros work only in functions returning void.
        EXPECT_TRUE(st.step());
        return {st.getBool(0), st.getBool(1)};
    }
};

}  // namespace bank_test
