#pragma once
// The journal posting as it was before it became set-based: one guarded claim, one history
// insert and one read of the lines per voucher, the totals gathered in memory. Kept here
// only as the reference the set-based posting must match row for row.

#include <gtest/gtest.h>

#include <QVariant>

#include <array>
#include <bitset>
#include <map>
#include <string>

#include "ledger/JournalPosting.h"
#include "ledger/PeriodTest.h"

namespace ledger_test::per_voucher {

using namespace ledger;

class LedgerTotals {
public:
    void add(int64_t glAccountId, int glYear, int glPeriod, db::Money amount);
    void apply(db::Database& db);

private:
    struct Periods {
        std::array<int64_t, 12> amount{};
        std::bitset<12> touched;
    };
    std::map<std::pair<int64_t, int>, Periods> changes_;
};

inline void LedgerTotals::add(int64_t glAccountId, int glYear, int glPeriod, db::Money amount)
{
    if (!isLedgerPeriod(glPeriod)) return;   // no total exists for it
    Periods& p = changes_[{glAccountId, glYear}];
    p.amount[glPeriod - 1] += amount.raw();
    p.touched.set(glPeriod - 1);
}


// "Amount1 = IIF(:t1, COALESCE(Amount1,0) + :d1, Amount1), …": one fixed statement for every
// account, so no column name is ever chosen at run time.
inline std::string updateStatement()
{
    std::string sql = "UPDATE GLActual SET ";
    for (int i = 1; i <= 12; ++i) {
        const std::string n = std::to_string(i);
        sql += (i > 1 ? ", " : "") + std::string("Amount") + n + " = IIF(:t" + n + ", COALESCE(Amount" + n + ",0) + :d" +
               n + ", Amount" + n + ")";
    }
    return sql + "\nWHERE rowid = :row";
}

inline std::string insertStatement()
{
    std::string cols, vals;
    for (int i = 1; i <= 12; ++i) {
        cols += ", Amount" + std::to_string(i);
        vals += ", :d" + std::to_string(i);
    }
    return "INSERT INTO GLActual (GLAccountID, GLYear, ActualBudget" + cols + ")\nVALUES (:GLAccountID, :GLYear, 'A'" +
           vals + ")";
}

inline const char* const PeriodFlag[12] = {":t1", ":t2", ":t3", ":t4", ":t5", ":t6", ":t7", ":t8", ":t9", ":t10", ":t11", ":t12"};
inline const char* const PeriodAmount[12] = {":d1", ":d2", ":d3", ":d4", ":d5", ":d6", ":d7", ":d8", ":d9", ":d10", ":d11", ":d12"};


inline void LedgerTotals::apply(db::Database& db)
{
    if (changes_.empty()) return;
    db::Statement find(db, "SELECT rowid FROM GLActual WHERE GLAccountID = :GLAccountID AND GLYear = :GLYear\n"
                           "ORDER BY rowid LIMIT 1");
    db::Statement update(db, updateStatement());
    db::Statement insert(db, insertStatement());

    for (const auto& [key, p] : changes_) {
        find.bind(":GLAccountID", key.first).bind(":GLYear", key.second);
        const bool found = find.step();
        const int64_t row = found ? find.getInt64(0) : 0;
        find.reset();
        if (found) {
            for (int i = 0; i < 12; ++i) update.bind(PeriodFlag[i], p.touched[i]).bind(PeriodAmount[i], p.amount[i]);
            update.bind(":row", row).exec();
        } else {
            for (int i = 0; i < 12; ++i) {
                if (p.touched[i]) insert.bind(PeriodAmount[i], p.amount[i]);
                else insert.bind(PeriodAmount[i], nullptr);
            }
            insert.bind(":GLAccountID", key.first).bind(":GLYear", key.second).exec();
        }
    }
    changes_.clear();
}


inline QVariant updateNoValue(const std::optional<int64_t>& v) { return v ? QVariant(qint64(*v)) : QVariant(); }

// The history insert: the voucher's lines with its header values; for the reversal the
// amount line is negated.
inline std::string historyInsert(const char* amountLine)
{
    std::string sql =
        "INSERT INTO GLHist\n"
        "(GLAccountID, SubAccount1ID, SubAccount2ID, SubAccount3ID, GLYear, GLPeriod, Source, TransType, JVNumber, "
        "TransDate, Amount, TransDescription, VendorID, APInvoiceID, ChequeID, CustomerID, ARInvoiceID, PaymentID, "
        "JVID, Reconciled, Reconciling)\n"
        "SELECT GLAccountID, SubAccount1ID, SubAccount2ID, SubAccount3ID, :GLYear1, :GLPeriod1, :Source, :TransType1, "
        ":JVNumber, :TransDate, \n";
    sql += amountLine;
    sql += "\n:TransDescription, :VendorID, :APInvoiceID, :ChequeID, :CustomerID, :ARInvoiceID, :PaymentID, JVID, "
           ":Reconciled, :Reconciling\n"
           // In the order of the line index, which the server does not read them in unasked.
           "FROM JVDet WHERE JVID =:JVID ORDER BY Seq";
    return sql;
}

// Columns of the header that the history copies, in the order the guarded update returns them.
inline const char* const CopiedColumns[] = {":Source", ":JVNumber", ":TransDate", ":TransDescription", ":VendorID",
                                     ":APInvoiceID", ":ChequeID", ":CustomerID", ":ARInvoiceID", ":PaymentID"};

inline PostingResult postPerVoucher(db::Database& db_, const std::vector<CountedJV>& counted)
{
    PostingResult result;
    try {
        db::Transaction tx(db_);
        // Marking it posted is what claims a voucher: the row must still be unposted, live and
        // as it was counted, so two users can never both post it.
        db::Statement mark(db_,
                           "UPDATE JV SET Posted=1\n"
                           "WHERE JVID=:JVID AND Posted=0 AND DeletedAt IS NULL AND UpdateNo IS :UpdateNo\n"
                           "RETURNING Source, JVNumber, TransDate, TransDescription, VendorID, APInvoiceID, ChequeID, "
                           "CustomerID, ARInvoiceID, PaymentID, GLYear, GLPeriod, TransType, AutoReverse");
        db::Statement release(db_, "UPDATE JV SET Posted=0 WHERE JVID=:JVID");
        db::Statement lines(db_, "SELECT GLAccountID, GLAmount FROM JVDet WHERE JVID = :JVID ORDER BY Seq");
        db::Statement history(db_, historyInsert("GLAmount,"));
        db::Statement reversal(db_, historyInsert("-GLAmount,"));
        LedgerTotals totals;
        struct Line {
            int64_t account;
            db::Money amount;
        };
        std::vector<Line> voucherLines;

        for (const CountedJV& c : counted) {
            mark.bind(":JVID", c.JVID).bind(":UpdateNo", updateNoValue(c.UpdateNo));
            if (!mark.step()) {
                mark.reset();
                SkippedJV& s = result.skipped.emplace_back();
                s.JVID = c.JVID;
                continue;
            }
            for (db::Statement* h : {&history, &reversal})
                for (int i = 0; i < 10; ++i) h->bind(CopiedColumns[i], mark.getValue(i));
            const int year = mark.getInt(10);
            const int period = mark.getInt(11);
            const QString transType = mark.getText(12);
            const bool autoReverse = mark.getBool(13);
            const int64_t number = mark.getInt64(1);
            mark.reset();

            voucherLines.clear();
            db::Money balance;
            lines.bind(":JVID", c.JVID);
            while (lines.step()) {
                voucherLines.push_back({lines.getInt64(0), lines.getMoney(1)});
                balance += lines.getMoney(1);
            }
            lines.reset();

            // A voucher the ledger cannot carry stays unposted and is named at the end.
            const bool periodOk = isLedgerPeriod(period);
            if (!periodOk || !balance.isZero()) {
                release.bind(":JVID", c.JVID).exec();
                result.skipped.push_back({c.JVID, periodOk ? SkipReason::Unbalanced : SkipReason::PeriodOutOfRange,
                                          number, year, period, balance});
                continue;
            }

            history.bind(":JVID", c.JVID)
                .bind(":GLYear1", year)
                .bind(":GLPeriod1", period)
                .bind(":TransType1", transType)
                .bind(":Reconciled", false)
                .bind(":Reconciling", false)
                .exec();
            for (const Line& l : voucherLines) totals.add(l.account, year, period, l.amount);

            if (autoReverse) {
                const auto [nextYear, nextPer] = nextPeriod(year, period);
                reversal.bind(":JVID", c.JVID)
                    .bind(":GLYear1", nextYear)
                    .bind(":GLPeriod1", nextPer)
                    .bind(":TransType1", "JVR")
                    .bind(":Reconciled", false)
                    .bind(":Reconciling", false)
                    .exec();
                for (const Line& l : voucherLines) totals.add(l.account, nextYear, nextPer, -l.amount);
            }
            ++result.posted;
        }
        totals.apply(db_);
        tx.commit();
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    return result;
}

}  // namespace ledger_test::per_voucher
