#pragma once
// A fresh company file with helpers to write vouchers and read what the ledger holds.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Session.h"
#include "ledger/JVWriter.h"
#include "platform/services/AppPaths.h"
#include "platform/db/Clock.h"
#include "support/TestSupport.h"

namespace ledger_test {

inline db::Money money(double units) { return db::Money::fromDouble(units); }

struct Amount {
    int64_t account;
    double units;
    std::optional<int64_t> sub1 = std::nullopt;
};

class LedgerFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.file("company.abs");
        db = testing_support::newCompanyFile(path);
    }

    // One unposted "GL"/"JV" voucher through the writer; returns its JVID.
    int64_t voucher(int year, int period, const std::vector<Amount>& amounts, bool autoReverse = false,
                    db::Database* on = nullptr)
    {
        db::Database& d = on ? *on : *db;
        // The voucher's accounts are there, as a posting needs them.
        for (const Amount& a : amounts)
            if (a.account != 0) testing_support::addAccounts(d, {a.account});
        for (const Amount& a : amounts)
            if (a.sub1) testing_support::addSubAccounts(d, 1, {*a.sub1});
        ledger::JVDocument jv;
        jv.GLYear = year;
        jv.GLPeriod = period;
        jv.Source = QStringLiteral("GL");
        jv.TransType = QStringLiteral("JV");
        jv.TransDate = QDate(year, period, 28);
        jv.TransDescription = QStringLiteral("Jurnal %1/%2").arg(period).arg(year);
        for (const Amount& a : amounts) {
            ledger::JVLine line;
            line.GLAccountID = a.account;
            line.SubAccount1ID = a.sub1;
            line.GLAmount = money(a.units);
            jv.lines.push_back(line);
        }
        const int64_t id = ledger::JVWriter(d).write(jv).JVID;
        if (autoReverse) exec("UPDATE JV SET AutoReverse = 1 WHERE JVID = " + std::to_string(id));
        return id;
    }

    // The program's own connection (the session) on the file, with the company record's fiscal
    // year and default period, settings below the scratch folder and `clock` as the time.
    void openAsProgram(db::Clock& clock, int fiscalYear, int defaultYear, int defaultPeriod)
    {
        services::AppPaths::setBaseFolder(dir.path());
        db::Clock::setInstance(&clock);
        exec("INSERT INTO Company (CompanyNo, CompanyName, FiscalYear, DefaultPeriodYYYY, DefaultPeriodPP, "
             "ApplicationVersion) VALUES (1, 'Maju', " + std::to_string(fiscalYear) + ", " + std::to_string(defaultYear) +
             ", " + std::to_string(defaultPeriod) + ", '2020.1')");
        ASSERT_TRUE(core::Session::current().connectTo(testing_support::companyLocation(QString::fromStdString(path)), nullptr));
    }
    static void closeProgram()
    {
        core::Session::current().disconnect();
        db::Clock::setInstance(nullptr);
        services::AppPaths::setBaseFolder({});
    }

    void exec(const std::string& sql, db::Database* on = nullptr) { (on ? *on : *db).exec(sql); }

    int64_t scalar(const std::string& sql)
    {
        auto st = db->prepare(sql);
        return st.step() ? st.getInt64(0) : -1;
    }

    bool posted(int64_t jvid) { return scalar("SELECT Posted FROM JV WHERE JVID = " + std::to_string(jvid)) == 1; }
    int64_t historyLines(int64_t jvid) { return scalar("SELECT COUNT(*) FROM GLHist WHERE JVID = " + std::to_string(jvid)); }

    // GLActual's amount for the period, as stored (nullopt: the column or the row is empty).
    std::optional<db::Money> total(int64_t account, int year, int period)
    {
        auto st = db->prepare("SELECT Amount" + std::to_string(period) +
                              " FROM GLActual WHERE GLAccountID = :a AND GLYear = :y");
        st.bind(":a", account).bind(":y", year);
        if (!st.step() || st.isNull(0)) return std::nullopt;
        return st.getMoney(0);
    }

    testing_support::TempDir dir;
    std::string path;
    std::unique_ptr<db::Database> db;
};

}  // namespace ledger_test
