#pragma once
// A company file with a few accounts and two journal vouchers, for the dataset tests.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "support/TestSupport.h"

namespace dataset_testing {

class CompanyFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.file("company.abs");
        db = testing_support::newCompanyFile(path);
        db->exec(
            "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES"
            " (1, '1-1000', 'Kas Kecil', 1), (2, '1-1100', 'Kas Besar', 1), (3, '1-2000', 'Bank BCA', 1),"
            " (4, '2-1000', 'Hutang Dagang', 2), (5, '4-1000', 'Penjualan', 3);"
            "INSERT INTO JV (JVID, GLYear, GLPeriod, JVNumber, Source, TransType, TransDate, TransDescription,"
            "  JVAmount, Posted, AutoReverse, UpdateNo) VALUES"
            " (1, 2025, 3, 1001, 'GL', 'JV', '2025-03-15', 'Setoran modal', 1500000, 0, 0, 0),"
            " (2, 2025, 4, 1002, 'GL', 'JV', '2025-04-01', 'Penjualan tunai', 12345678, 1, 0, 3);"
            "INSERT INTO JVDet (JVID, Seq, GLAccountID, GLAmount) VALUES"
            " (1, 1, 1, 1500000), (1, 2, 5, -1500000), (2, 1, 3, 12345678), (2, 2, 5, -12345678);");
    }

    // A second user on the same file.
    std::unique_ptr<db::Database> otherUser() { return testing_support::openCompanyFile(path); }

    int64_t scalar(const std::string& sql)
    {
        auto st = db->prepare(sql);
        return st.step() ? st.getInt64(0) : -1;
    }

    testing_support::TempDir dir;
    std::string path;
    std::unique_ptr<db::Database> db;
};

// The native code a call fails with (0 when it does not fail with a DbError).
inline int nativeCodeOf(const std::function<void()>& f, std::string* index = nullptr)
{
    try {
        f();
    } catch (const db::DbError& e) {
        if (index) *index = e.indexName();
        return e.nativeCode();
    }
    return 0;
}

// The message a call fails with (empty when it does not fail).
inline std::string messageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

}  // namespace dataset_testing
