/*
 * Tests the lookup data module over a live company session: SetUp creates a fresh company file in
 * a temporary folder and connects the shared Session to it, and TearDown disconnects. Lookups are
 * reached through core::dmLookUps(), opened by name or by typed accessor, while rows are inserted
 * straight through the session database with exec. The tests cover opening every named lookup,
 * calculated columns, refresh after soft deletes and dropping lookups when the company changes.
 * The last test checks the static freight-term and month-start routines without a database.
 */
#include <gtest/gtest.h>

#include "core/LookUpsData.h"
#include "core/Session.h"
#include "platform/db/DbError.h"
#include "support/TestSupport.h"

namespace {

using core::TdmLookUps;

class LookUpsDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.path() + QStringLiteral("/company.db");
        testing_support::newCompanyFile(path.toStdString());
        // The ASSERT stops the test when the connection fails, since every lookup reads through
        // the session database.
        ASSERT_TRUE(core::Session::current().connectTo(testing_support::companyLocation(path), nullptr));
    }
    void TearDown() override { core::Session::current().disconnect(); }
    db::Database& db() { return *core::Session::current().database(); }
    // Runs raw SQL on the session database, so rows land without passing through any lookup.
    void exec(const char* sql) { db().exec(sql); }

    testing_support::TempDir dir;
    QString path;
};

TEST_F(LookUpsDataTest, EveryLookupOpensOnAFreshCompanyFile)
{
    for (const char* name : {"tblTax", "tblSalesman", "tblCusType", "tblCurrency", "tblItem", "tblCustomer",
                             "tblGLAccnt", "tblVendor", "tblBank", "tblItemType", "tblWarehse", "tblCarrier",
                             "tblLogo", "tblVendItem", "tblGLAcSub1", "tblGLAcSub2", "tblGLAcSub3", "tblPriceLst",
                             "tblVendType", "tblResource", "tblLot"}) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(core::dmLookUps().lookup(QLatin1String(name)));
        EXPECT_TRUE(core::dmLookUps().isOpen(QLatin1String(name)));
    }
    // An unknown name and sub-account level 4, where only levels 1 to 3 are listed above, both
    // throw DbError instead of returning an empty lookup.
    EXPECT_THROW(core::dmLookUps().lookup(QStringLiteral("tblNothing")), db::DbError);
    EXPECT_THROW(core::dmLookUps().tblGLAcSub(4), db::DbError);
}

TEST_F(LookUpsDataTest, CalculatedFieldsFollowTheStoredColumns)
{
    exec("INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, City, Country) "
         "VALUES (1, 'C1', 'Toko Maju', 'Bandung', 'Indonesia')");
    exec("INSERT INTO Vendor (VendorID, VendorNo, VendorName, AddressLine1, DiscPC, DiscDays, DelayDays) "
         "VALUES (1, 'V1', 'Pemasok A', 'Jl. Merdeka 1', 2, 10, 5), "
         "(2, 'V2', 'Pemasok B', NULL, 0, NULL, NULL)");
    exec("INSERT INTO Salesman (SalesmanID, LastName, FirstName) VALUES (1, 'Susanto', 'Budi'), (2, 'Wati', NULL)");

    auto& customers = core::dmLookUps().tblCustomer();
    // The address joins its parts with comma and space and keeps the separator where a part is
    // empty, so a missing address line gives a leading comma.
    EXPECT_EQ(customers.asString("Address"), ", Bandung, Indonesia");

    auto& vendors = core::dmLookUps().tblVendor();
    ASSERT_TRUE(vendors.locate("VendorID", 1));
    EXPECT_EQ(vendors.asString("Address"), "Jl. Merdeka 1");
    // The terms show discount percent and days only when a discount is set; with zero discount and
    // NULL days, the delay reads as 0.
    EXPECT_EQ(vendors.asString("Terms"), "Kebijakan: 2% 10      Delay 5");
    ASSERT_TRUE(vendors.locate("VendorID", 2));
    EXPECT_EQ(vendors.asString("Terms"), "Kebijakan:    Delay 0");

    auto& salesmen = core::dmLookUps().tblSalesman();
    ASSERT_TRUE(salesmen.locate("SalesmanID", 1));
    // The full name is first name then last name; a NULL first name leaves just the last name,
    // with no stray space.
    EXPECT_EQ(salesmen.asString("FullName"), "Budi Susanto");
    ASSERT_TRUE(salesmen.locate("SalesmanID", 2));
    EXPECT_EQ(salesmen.asString("FullName"), "Wati");
}

TEST_F(LookUpsDataTest, DeletedRowsLeaveLiveListsAtTheirNextRefreshButNotAccounts)
{
    exec("INSERT INTO Customer (CustomerID, CustomerNo, CustomerName) VALUES (1, 'C1', 'A'), (2, 'C2', 'B')");
    exec("INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES (1, '1100', 'Kas', 1)");
    auto& customers = core::dmLookUps().tblCustomer();
    auto& accounts = core::dmLookUps().tblGLAccnt();
    ASSERT_EQ(customers.recordCount(), 2);

    // Deletion is soft: DeletedAt is set and the row stays in the table.
    exec("UPDATE Customer SET DeletedAt = '2026-12-13 10:00:00' WHERE CustomerID = 2");
    exec("UPDATE GLAccnt SET DeletedAt = '2026-12-13 10:00:00'");
    EXPECT_EQ(customers.recordCount(), 2);   // kept until refreshed
    core::dmLookUps().refreshIfOpen(QStringLiteral("tblCustomer"));
    core::dmLookUps().refreshIfOpen(QStringLiteral("tblGLAccnt"));
    // After the refresh the customer list drops its deleted row, while the account list still
    // holds its one deleted account.
    EXPECT_EQ(customers.recordCount(), 1);
    EXPECT_EQ(accounts.recordCount(), 1);
}

TEST_F(LookUpsDataTest, ClosingTheCompanyDropsTheLookupsAndAnotherCompanyReadsItsOwn)
{
    exec("INSERT INTO Carrier (CarrierID, CarrierName) VALUES (1, 'JNE')");
    EXPECT_EQ(core::dmLookUps().tblCarrier().recordCount(), 1);

    const QString other = dir.path() + QStringLiteral("/other.db");
    testing_support::newCompanyFile(other.toStdString());
    // Connecting to another file replaces the session's company: the first file's lookups are no
    // longer open, and reopening one reads the new file's empty Carrier table.
    ASSERT_TRUE(core::Session::current().connectTo(testing_support::companyLocation(other), nullptr));
    EXPECT_FALSE(core::dmLookUps().isOpen(QStringLiteral("tblCarrier")));
    EXPECT_EQ(core::dmLookUps().tblCarrier().recordCount(), 0);

    core::Session::current().disconnect();
    // With no company connected, asking for a lookup throws instead of opening it.
    EXPECT_THROW(core::dmLookUps().tblCarrier(), db::DbError);
}

TEST(LookUpsRoutines, FreightTermsAndMonthStarts)
{
    struct Case {
        const char* term;
        const char* bought;
        const char* sold;
    };
    // Purchases and sales mirror each other: terms naming the supplier set the bought method,
    // terms naming the seller set the sold one, courier payment is Collect for both, and anything
    // else falls back to Pick-up. Matching is exact, so case or trailing-space variants also fall
    // back.
    for (const Case& c : {Case{"Dibayar Supplier", "Prepaid", "Pick-up"},
                          Case{"Bayar ke Supplier", "Prepaid & Charge", "Pick-up"},
                          Case{"Bayar ke Ekspedisi/Kurir", "Collect", "Collect"},
                          Case{"Dibayar Penjual", "Pick-up", "Prepaid"},
                          Case{"Bayar ke Penjual", "Pick-up", "Prepaid & Charge"},
                          Case{"bayar ke supplier", "Pick-up", "Pick-up"},
                          Case{"Dibayar Penjual ", "Pick-up", "Pick-up"},
                          Case{"dibayar penjual", "Pick-up", "Pick-up"},
                          Case{"Diambil Sendiri", "Pick-up", "Pick-up"}}) {
        SCOPED_TRACE(c.term);
        EXPECT_EQ(TdmLookUps::FreightPaymentMethod(QLatin1String(c.term)), QLatin1String(c.bought));
        EXPECT_EQ(TdmLookUps::FreightPaymentMethodSold(QLatin1String(c.term)), QLatin1String(c.sold));
    }
    // FDOM moves to the first day of the same month at midnight, dropping the time of day.
    EXPECT_EQ(TdmLookUps::FDOM(QDateTime(QDate(2024, 5, 31), QTime(17, 0))), QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
}

}  // namespace
