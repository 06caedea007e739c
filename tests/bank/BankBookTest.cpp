/*
 * Tests bank::BankBook::rows against ledger lines written straight into GLHist on a bank's
 * account. Each returned row carries the line's amount, its running balance, date, kind and
 * description. Order, sign and the listing limit are checked against everyLineSummed, which
 * re-reads and sums every line of the account in the program. A parameterised suite checks how
 * each source, together with a customer or vendor on the line, becomes the row's kind and
 * description.
 */
#include "BankFixture.h"
#include "bank/BankBook.h"

using namespace bank_test;

namespace {

class BankBookTest : public BankFixture {
protected:
    // Account 2 is the fixture chart's bank account and the default for every test here.
    std::vector<bank::BankBookRow> book(qint64 account = 2) { return bank::BankBook(db()).rows(account); }

    // What the book must list, read the long way: every line of the account in its order,
    // summed one by one in the program.
    std::vector<std::pair<db::Money, db::Money>> everyLineSummed(qint64 account)
    {
        // The book's order: by date, then by line key within a date.
        auto st = db().prepare("SELECT Amount FROM GLHist WHERE GLAccountID = :a ORDER BY TransDate, GLHistID");
        st.bind(":a", static_cast<int64_t>(account));
        std::vector<std::pair<db::Money, db::Money>> all;
        db::Money balance;
        while (st.step()) {
            balance += st.getMoney(0);
            // Each entry pairs a line's amount with the balance over that line and every line
            // before it.
            all.emplace_back(st.getMoney(0), balance);
        }
        return all;
    }
};

TEST_F(BankBookTest, LinesOfOneDateRunInTheOrderOfTheirKeys)
{
    // All three lines share the default date, so only their keys order them: 100.00, then 70.00,
    // then 75.50.
    for (double amount : {100.00, -30.00, 5.50}) addLine({.amount = amount});
    // This line is on account 1 and must not touch account 2's balances.
    addLine({.account = 1, .amount = 999});   // another account
    const auto rows = book();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].balance, money(100.00));
    EXPECT_EQ(rows[1].balance, money(70.00));
    EXPECT_EQ(rows[2].balance, money(75.50));
    EXPECT_EQ(rows[1].amount, money(-30.00));
}

struct LengthCase {
    int lines;
    // Line n holds n.00 and is dated n − 1 days after 2024-01-01.
    int firstListed;   // the number of the first line listed (line n holds n.00)
};

// Lets gtest print a case as its line count in failure messages.
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.lines << " lines"; }

class BankBookLengthTest : public BankBookTest, public ::testing::WithParamInterface<LengthCase> {};

// Only the last 300 lines are listed, but every line counts in the balances, and the rows are
// those of reading and summing every line.
TEST_P(BankBookLengthTest, ListsTheLastLinesWithBalancesOverAllOfThem)
{
    const LengthCase c = GetParam();
    addNumberedLines(c.lines);
    const auto rows = book();
    const auto all = everyLineSummed(2);
    ASSERT_EQ(rows.size(), static_cast<size_t>(c.lines - c.firstListed + 1));
    const qint64 n = c.firstListed;
    EXPECT_EQ(rows.front().amount, db::Money::fromUnits(n));
    // The first listed row's balance includes every unlisted line before it: 1 + … + n = n(n+1)/2.
    // For n = 701 that is 246,051.00.
    EXPECT_EQ(rows.front().balance, db::Money::fromUnits(n * (n + 1) / 2));
    EXPECT_EQ(rows.front().date, QDate(2024, 1, 1).addDays(n - 1));
    EXPECT_EQ(rows.front().description, QStringLiteral("Baris %1").arg(n));
    for (size_t i = 0; i < rows.size(); ++i) {
        // Matches each listed row with the same position among the last rows.size() lines of the
        // full list.
        const auto& [amount, balance] = all[all.size() - rows.size() + i];
        ASSERT_EQ(rows[i].amount, amount) << i;
        ASSERT_EQ(rows[i].balance, balance) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, BankBookLengthTest,
                         ::testing::Values(LengthCase{300, 1}, LengthCase{301, 2}, LengthCase{1000, 701}),
                         [](const auto& info) { return "Lines" + std::to_string(info.param.lines); });

TEST_F(BankBookTest, NegativeAmountsAndBalancesStaySigned)
{
    addLine({.amount = -250.25});
    addLine({.amount = 100});
    const auto rows = book();
    ASSERT_EQ(rows.size(), 2u);
    // The balance starts negative and stays signed: −250.25 + 100 = −150.25.
    EXPECT_EQ(rows[0].balance, money(-250.25));
    EXPECT_EQ(rows[1].balance, money(-150.25));
}

struct KindCase {
    const char* name;
    GLLine line;
    const char* kind;
    const char* description;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

// Adds customer 7, customer 8 with DeletedAt set, and vendor 4, for the cases that name who a line
// is for.
class BankBookKindTest : public BankBookTest, public ::testing::WithParamInterface<KindCase> {
protected:
    void SetUp() override
    {
        BankBookTest::SetUp();
        db().exec("INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, DeletedAt) VALUES"
                  " (7, 'C007', 'Toko Maju', NULL), (8, 'C008', 'Toko Lama', '2024-02-01 08:00:00');"
                  "INSERT INTO Vendor (VendorID, VendorNo, VendorName) VALUES (4, 'V004', 'Pabrik Jaya')");
    }
};

TEST_P(BankBookKindTest, NamesTheKindAndWhoOrWhat)
{
    addLine(GetParam().line);
    const auto rows = book();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].kind, QString::fromUtf8(GetParam().kind));
    EXPECT_EQ(rows[0].description, QString::fromUtf8(GetParam().description));
}

// TR lines read "Tunai", AR lines "Deposit" and AP lines "Bayar". A live customer on an AR line,
// or a vendor on an AP line, replaces the description with "name (number)". A deleted customer, or
// a customer on an AP line, leaves the line's own description.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BankBookKindTest,
    ::testing::Values(
        KindCase{"Transfer", {.source = "TR", .amount = 50, .description = "No. Transfer 12"}, "Tunai", "No. Transfer 12"},
        KindCase{"ReceiptVoucher", {.source = "AR", .amount = 75, .description = "Setoran modal"}, "Deposit", "Setoran modal"},
        KindCase{"PaymentVoucher", {.source = "AP", .amount = -20, .description = "Bayar listrik"}, "Bayar", "Bayar listrik"},
        KindCase{"CustomerPayment", {.source = "AR", .amount = 10, .description = "Pembayaran", .customerId = 7},
                 "Deposit", "Toko Maju (C007)"},
        KindCase{"DeletedCustomer", {.source = "AR", .amount = 10, .description = "Pembayaran lama", .customerId = 8},
                 "Deposit", "Pembayaran lama"},
        KindCase{"VendorPayment", {.source = "AP", .amount = -10, .description = "Cek", .vendorId = 4},
                 "Bayar", "Pabrik Jaya (V004)"},
        KindCase{"CustomerOnAPayablesLine", {.source = "AP", .amount = -10, .description = "Retur", .customerId = 7},
                 "Bayar", "Retur"}),
    [](const auto& info) { return std::string(info.param.name); });

// An account with no lines and account 0 both give no rows.
TEST_F(BankBookTest, AnAccountWithoutLinesOrNoAccountGivesNoRows)
{
    addLine({.account = 1, .amount = 5});
    EXPECT_TRUE(book(2).empty());
    EXPECT_TRUE(book(0).empty());
}

}  // namespace
