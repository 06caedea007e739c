/*
 * Checks bank::companyDefaultBankId over parameter cases, each seeding banks and a default
 * currency and expecting a bank key or none.
 */
#include "BankFixture.h"
#include "bank/DefaultBank.h"
#include "core/LookUpsData.h"

using namespace bank_test;

namespace {

struct Bank {
    int id;
    const char* name;
    int currency;
    bool deleted = false;
};

struct DefaultCase {
    const char* name;
    int defaultCurrency;
    std::vector<Bank> banks;
    // std::nullopt means no default bank is expected.
    std::optional<qint64> expected;
};

// Makes gtest print a failing case by its name.
void PrintTo(const DefaultCase& c, std::ostream* os) { *os << c.name; }

class DefaultBankTest : public BankFixture, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(DefaultBankTest, PicksTheFirstLiveBankByNameInTheDefaultCurrency)
{
    const DefaultCase& c = GetParam();
    for (const Bank& b : c.banks) addBank(b.id, QString::fromUtf8(b.name), b.currency, 2, b.deleted);
    setDefaultCurrency(c.defaultCurrency);
    EXPECT_EQ(bank::companyDefaultBankId(), c.expected);
}

// In TheFirstByNameDeleted, BCA sorts first but is deleted, so Mandiri (1) is expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultBankTest,
    ::testing::Values(
        DefaultCase{"NoDefaultCurrency", 0, {{1, "Kas", 0}, {2, "BCA", 1}}, std::nullopt},
        DefaultCase{"NoLiveBankInIt", 1, {{1, "Kas", 2}, {2, "BCA", 1, true}}, std::nullopt},
        DefaultCase{"TwoLiveBanksTheFirstByName", 1, {{1, "Mandiri", 1}, {2, "BCA", 1}, {3, "Kas", 2}}, 2},
        DefaultCase{"TheFirstByNameDeleted", 1, {{1, "Mandiri", 1}, {2, "BCA", 1, true}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
