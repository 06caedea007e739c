#pragma once
// Generated company files for the benchmarks.

#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "platform/db/Database.h"

namespace bench {

constexpr int LinesPerVoucher = 4;

// Whether the companies live on a server: when ZUVO_TEST_SERVER names one, as for the tests
// ("postgresql://user@/postgres?host=/socket/folder"), each company is a database of its own
// there, named after its path, and dropped when the run ends.
bool onServer();
// Where the company of `path` lives: the path itself, or its server database.
std::string companyLocation(const QString& path);

// For its life, companies are files even when a server is named: the file engine's figures
// beside the server's in one run.
class FileEngineOnly {
public:
    FileEngineOnly();
    ~FileEngineOnly();
    FileEngineOnly(const FileEngineOnly&) = delete;
    FileEngineOnly& operator=(const FileEngineOnly&) = delete;

private:
    bool was_;
};

// A new company file with the full schema, every index included.
std::unique_ptr<db::Database> emptyCompany(const QString& path);
// Removes the company of `path` when it is a server database (a file goes with its folder).
void dropCompany(const QString& path);

// SQL both engines run for the text "YYYY-MM-DD" of three whole-number expressions, and for a
// whole number `digits` long with leading zeros (printf's "%04d", which the server lacks).
std::string dateText(const std::string& year, const std::string& month, const std::string& day);
std::string zeroPadded(const std::string& number, int digits);

// `db` filled by `fill` in one transaction.
std::unique_ptr<db::Database> filled(std::unique_ptr<db::Database> db, const std::function<void(db::Database&)>& fill);

// A new company file filled by `fill` in one transaction.
std::unique_ptr<db::Database> filledCompany(const QString& path, const std::function<void(db::Database&)>& fill);

// The named whole numbers a generating statement binds.
using Values = std::initializer_list<std::pair<const char*, int64_t>>;

// Runs `insert` (an INSERT … SELECT … FROM n; or `, t AS (…) INSERT …` to add common tables) over
// the series n(i) of `count` whole numbers from `first` on, with `values` bound: the one way the
// benchmarks generate their rows.
void insertSeries(db::Database& db, int64_t count, const std::string& insert, Values values = {}, int first = 1);

// A date of 2024 for a series' number i, in SQL both engines run: month 1 + i % 12 (the
// period such a series gives its documents), day 1 + i / 12 % 28.
inline const std::string SeriesDate2024 =
    "'2024-' || substr(CAST(101 + i % 12 AS TEXT), 2) || '-' || substr(CAST(101 + i / 12 % 28 AS TEXT), 2)";

// Writes `vouchers` unposted four-line vouchers spread over 12 periods and 40 accounts
// through the voucher writer, staged as the postings stage theirs, in one transaction.
void writeVouchers(db::Database& db, int vouchers);

// A company file holding `vouchers` unposted four-line vouchers spread over 12 periods and
// 40 accounts.
std::unique_ptr<db::Database> companyWithVouchers(const QString& path, int vouchers);

// A company file holding `vouchers` journal vouchers without lines (what the journal list
// shows) over ten years, written by one statement so that a million take seconds.
std::unique_ptr<db::Database> companyWithJournalList(const QString& path, int vouchers);

// A company file holding `lines` ledger history lines over ten years, every fifth of them on
// the bank account 2 and the others on accounts 10 to 49, written by one statement.
constexpr int BankAccount = 2;
std::unique_ptr<db::Database> companyWithLedgerHistory(const QString& path, int lines);

// A company file in a temporary folder of its own, filled by `fill` in one transaction; not opened
// as the program's company.
class CompanyFile {
public:
    explicit CompanyFile(const std::function<void(db::Database&)>& fill);
    CompanyFile(const CompanyFile&) = delete;
    CompanyFile& operator=(const CompanyFile&) = delete;
    db::Database& db() { return *db_; }

private:
    QTemporaryDir dir_;
    std::unique_ptr<db::Database> db_;
};

// The company file `make` makes (at the path it is given) for `size`, made once per program run.
db::Database& companyOfSize(int size, const std::function<std::unique_ptr<db::Database>(const QString& path)>& make);

// A company file holding `earlierVouchers` journal vouchers of earlier years as
// companyWithJournalList() writes them and the voucher counter past them, or an empty one.
std::unique_ptr<db::Database> companyWithEarlierVouchers(const QString& path, int earlierVouchers);

// Three vendors (1 and 3 paid in currency 1, 2 in currency 2) each selling every one of `items`
// items: vendor v sells item i as vendor item (v - 1) × items + i, in units of 1, 6 and 12 stock
// units.
void addVendorItemsInThreeUnits(db::Database& db, int items);

// The bank 1 (account 1) in currency 1 (payables account 2, discounts and exchange 3) and 200
// vendors 10000 … 10199 with their addresses, paid in it.
void addBankAndVendors(db::Database& db);

// The company row whose name, address and telephone head printed documents.
void addLetterhead(db::Database& db);

// What a sales document needs around it: the cash and tax accounts 1 and 2, the item type 1, the
// taxes 1 (PPN, 11 %, code P) and 2 (PPnBM, 20 %, code N), the currency 1, the price list 1 and
// the carrier 1.
void addSalesTaxesAndPriceList(db::Database& db);

// The first `count` of the currencies 1 (Rupiah, at 1), 2 (USD, at 15,000) and 3 (without a
// rate: 0), every account 1.
void addCurrencies(db::Database& db, int count = 3);

// A company file in a temporary folder, filled by `fill` in one transaction and then opened as
// the program's company for the run; its windows, lookups and connection go with it.
class OpenCompany {
public:
    explicit OpenCompany(const std::function<void(db::Database&)>& fill);
    ~OpenCompany();
    OpenCompany(const OpenCompany&) = delete;
    OpenCompany& operator=(const OpenCompany&) = delete;
    db::Database& db();

private:
    QTemporaryDir dir_;
};

// The company `fill` fills, made and opened as the program's company the first time it is asked
// for, and kept open until the program ends.
db::Database& openedCompany(void (*fill)(db::Database&));
// Closes them, their windows and folders; the application's main does it before the
// application goes.
void closeOpenedCompanies();

// `lines` more ledger history lines of the years, periods and accounts writeVouchers() writes
// (2025, accounts 100 to 139, 500 and 510), written by one statement.
void addLedgerHistory(db::Database& db, int lines);

// `lines` more stock history lines over 1,000 items and three warehouses in 2023 and 2024,
// written by one statement.
void addStockHistory(db::Database& db, int lines);

// A copy of the file `build` makes in one transaction, made once per program run for each `name` and copied for
// every call (a generated million rows takes long; a file copy does not); opened with the schema.
std::unique_ptr<db::Database> copyOfTemplate(const QString& name, const QString& path,
                                             const std::function<void(db::Database&)>& build);

// An empty company (lines == 0) or a copy of one holding `lines` ledger history lines as
// addLedgerHistory() writes them, or stock history lines as addStockHistory() writes them.
std::unique_ptr<db::Database> companyWithLedgerLines(const QString& path, int lines);
std::unique_ptr<db::Database> companyWithStockLines(const QString& path, int lines);

// The lines of a text file (an export's check that every row was written).
qint64 linesInFile(const QString& path);

}  // namespace bench
