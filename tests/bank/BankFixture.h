#pragma once
// A company file open on the program's connection, with the picker tests' chart of accounts
// and a home currency, and helpers to add banks and ledger lines on a bank's account.

#include <QDate>
#include <QWidget>

#include <string>

#include "core/Session.h"
#include "ledger/PickerFixture.h"
#include "platform/db/Money.h"
#include "support/TestSupport.h"

namespace bank_test {

inline db::Money money(double units) { return db::Money::fromDouble(units); }

// Where Tab goes from `w`: the next widget in the focus chain that takes focus by Tab.
inline QWidget* nextTabStop(QWidget* w)
{
    for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain())
        if ((n->focusPolicy() & Qt::TabFocus) && n->isVisibleTo(w->window())) return n;
    return nullptr;
}

// A ledger line on a bank's account (account 2, the picker chart's "Bank").
struct GLLine {
    int account = 2;
    QDate date = QDate(2024, 3, 1);
    const char* source = "GL";
    double amount = 0;
    const char* description = "";
    int vendorId = 0;
    int customerId = 0;
};


class BankFixture : public ledger_test::PickerFixture {
protected:
    void SetUp() override
    {
        PickerFixture::SetUp();
        db().exec("INSERT INTO Currency (CurrencyID, CurrencyName, APGLAccountID, APDiscGLAccountID, ARGLAccountID,"
                  " ARDiscGLAccountID, DfltWriteOffGLAccountID, GainLossExchangeGLAccntID)"
                  " VALUES (1, 'Rupiah', 3, 4, 1, 4, 1, 0), (2, 'USD', 3, 4, 1, 4, 1, 4)");
    }

    QStringList rows(const char* sql) { return testing_support::rowsAsText(db(), {sql}); }

    void setDefaultCurrency(int currencyId)
    {
        db().prepare("UPDATE Company SET DefaultCurrencyID = :c").bind(":c", currencyId).exec();
        core::Session::current().company().load(db());
    }

    void addBank(int id, const QString& name, int currencyId, int accountId, bool deleted = false)
    {
        db().prepare("INSERT INTO Bank (BankID, BankName, CurrencyID, BankGLAccountID, DeletedAt)"
                     " VALUES (:id, :n, :c, :a, :d)")
            .bind(":id", id)
            .bind(":n", name)
            .bind(":c", currencyId)
            .bind(":a", accountId)
            .bind(":d", deleted ? QVariant(QStringLiteral("2024-03-01 08:00:00")) : QVariant())
            .exec();
    }

    void addLine(const GLLine& l)
    {
        db().prepare("INSERT INTO GLHist (GLAccountID, GLYear, GLPeriod, Source, JVNumber, TransDate, Amount,"
                     " TransDescription, VendorID, CustomerID)"
                     " VALUES (:a, :y, :p, :s, 0, :d, :m, :t, :v, :c)")
            .bind(":a", l.account)
            .bind(":y", l.date.year())
            .bind(":p", l.date.month())
            .bind(":s", l.source)
            .bind(":d", l.date)
            .bind(":m", money(l.amount))
            .bind(":t", l.description)
            .bind(":v", l.vendorId)
            .bind(":c", l.customerId)
            .exec();
    }

    // `count` lines of 1.00, 2.00, … on account 2, one day apart from 2024-01-01, written
    // newest first so that only the dates give their order.
    void addNumberedLines(int count)
    {
        db().prepare("WITH RECURSIVE n(i) AS (SELECT CAST(:count AS INTEGER) UNION ALL SELECT i - 1 FROM n WHERE i > 1)\n"
                     "INSERT INTO GLHist (GLAccountID, GLYear, GLPeriod, Source, JVNumber, TransDate, Amount,"
                     " TransDescription)\n"
                     "SELECT 2, 2024, 1, 'GL', i, date('2024-01-01', '+' || (i - 1) || ' days'), i * 10000,"
                     " 'Baris ' || i FROM n")
            .bind(":count", count)
            .exec();
    }
};

}  // namespace bank_test
