/*
 * Builds the company databases the benchmarks run on: files by default, or databases on a server
 * when onServer() holds, each server one a copy of another database made once. Every generated row
 * goes through insertSeries, one INSERT over a recursive SQL series, and filled/filledCompany wrap
 * a fill in one transaction. Costly companies are cached for the whole run: companyOfSize by size,
 * copyOfTemplate by name, openedCompany by fill function. Server databases made here are listed in
 * one static and dropped at program exit; opened companies must be closed by closeOpenedCompanies
 * while the application still stands.
 */
#include "BenchCompany.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <map>

#include "core/DatabaseStructure.h"
#include "core/LookUpsData.h"
#include "core/Session.h"
#include "ledger/JVWriter.h"
#include "platform/db/ServerConnection.h"
#include "platform/ui/WindowRegistry.h"
#include "support/CompanyLocation.h"

#include <stdexcept>
#include <vector>

namespace bench {

// Process-wide flag shared by every FileEngineOnly; while false, the server setting of
// testing_support decides.
static bool fileEngineOnly = false;

// Saves the flag it finds and the destructor puts it back, so nested scopes unwind to the outer
// state.
FileEngineOnly::FileEngineOnly() : was_(fileEngineOnly) { fileEngineOnly = true; }
FileEngineOnly::~FileEngineOnly() { fileEngineOnly = was_; }

bool onServer() { return !fileEngineOnly && testing_support::onServer(); }

std::string companyLocation(const QString& path)
{
    return fileEngineOnly ? path.toStdString() : testing_support::companyLocation(path.toStdString());
}

namespace {

// The server databases this run made, dropped when it ends (their connections closed by force).
struct MadeOnServer {
    // Location texts of the server databases, recorded as each is made so the destructor can drop
    // them.
    std::vector<std::string> locations;
    ~MadeOnServer()
    {
        // Each drop is caught on its own so that one failure neither skips the rest nor throws out
        // of a destructor at program exit.
        for (const std::string& at : locations) try {
                db::ServerConnection::dropDatabase(db::ServerLocation::parse(at));
            } catch (const std::exception&) {  // a throwaway cluster goes whole anyway
            }
    }
};

MadeOnServer& madeOnServer()
{
    // Built on first use and destroyed at program exit, which is when the recorded databases are
    // dropped.
    static MadeOnServer made;
    return made;
}

// A new server database at `path`'s location, a copy of the database `from`.
std::unique_ptr<db::Database> serverCopy(const std::string& from, const QString& path)
{
    // Dropped first so a database of the same name left behind by an earlier run does not stop the
    // create; `from` is the database name the new one is created from.
    const auto where = db::ServerLocation::parse(companyLocation(path));
    db::ServerConnection::dropDatabase(where);
    db::ServerConnection::createDatabase(where, from);
    // Recorded before opening, so the database is dropped at exit even if the open throws.
    madeOnServer().locations.push_back(where.text());
    auto db = db::Database::open(where.text());
    // The copy is opened rather than created, so the schema object is attached by hand.
    db->setSchema(&core::schema());
    return db;
}

// On the server every new company is a copy of one made with the schema once per run: making
// the schema anew takes far longer there.
std::unique_ptr<db::Database> newServerCompany(const QString& path)
{
    // Runs once per process; the process id in the name keeps two runs on one server apart, and
    // only the database part of the location is kept, the name serverCopy copies from.
    static const std::string schemaOnly = [] {
        const QString name = QStringLiteral("bench-schema-%1").arg(QCoreApplication::applicationPid());
        const auto where = db::ServerLocation::parse(companyLocation(name));
        db::ServerConnection::dropDatabase(where);
        madeOnServer().locations.push_back(where.text());
        // The connection create() returns is a temporary, so it ends with this statement and the
        // schema database is not held open.
        core::TDatabaseStructure(*db::Database::create(where.text())).CreateDatabase();
        return where.database;
    }();
    return serverCopy(schemaOnly, path);
}

}  // namespace

std::unique_ptr<db::Database> emptyCompany(const QString& path)
{
    if (onServer()) return newServerCompany(path);
    auto db = db::Database::create(path.toStdString());
    core::TDatabaseStructure(*db).CreateDatabase();
    return db;
}

void dropCompany(const QString& path)
{
    // A file company needs nothing here: it is removed with its temporary folder.
    if (onServer()) db::ServerConnection::dropDatabase(db::ServerLocation::parse(companyLocation(path)));
}

std::string dateText(const std::string& year, const std::string& month, const std::string& day)
{
    // Adds 100 and drops the first character: month 3 gives "103", then "03"; 12 gives "12". Holds
    // for values 0 to 99.
    const auto twoDigits = [](const std::string& n) { return "substr(CAST(100 + (" + n + ") AS TEXT), 2)"; };
    return "CAST(" + year + " AS TEXT) || '-' || " + twoDigits(month) + " || '-' || " + twoDigits(day);
}

std::string zeroPadded(const std::string& number, int digits)
{
    // With digits 4 and number 7: 10000 + 7 is "10007", and from its second character "0007".
    // Holds for numbers from 0 to 10^digits − 1.
    return "substr(CAST(1" + std::string(digits, '0') + " + (" + number + ") AS TEXT), 2)";
}

std::unique_ptr<db::Database> filled(std::unique_ptr<db::Database> db, const std::function<void(db::Database&)>& fill)
{
    // `fill` runs inside the transaction; commit happens only once it returns.
    db::Transaction tx(*db);
    fill(*db);
    tx.commit();
    return db;
}

std::unique_ptr<db::Database> filledCompany(const QString& path, const std::function<void(db::Database&)>& fill)
{
    return filled(emptyCompany(path), fill);
}

void insertSeries(db::Database& db, int64_t count, const std::string& insert, Values values, int first)
{
    // A recursive series always yields its first number: none at all is no statement.
    if (count <= 0) return;
    // The series runs from :series_first to :series_last, so first 1 and count 3 give 1, 2, 3;
    // `insert` is appended after the common table, which is why it may begin with ", t AS (…)".
    auto statement = db.prepare(
        "WITH RECURSIVE n(i) AS (SELECT CAST(:series_first AS BIGINT) UNION ALL SELECT i + 1 FROM n WHERE i < :series_last)\n" +
        insert);
    // The last number is computed in 64 bits, so a large count cannot overflow an int.
    statement.bind(":series_first", int64_t(first)).bind(":series_last", int64_t(first) + count - 1);
    // Names in `values` are bound after the series' own two and must not reuse them.
    for (const auto& [name, value] : values) statement.bind(name, value);
    statement.exec();
    // The server plans by its statistics, which its own vacuuming would have brought up to date
    // by the time a user works on rows written long ago.
    if (db.isServer()) db.exec("ANALYZE");
}

// dir_ is declared before db_, so the folder exists before the file is made in it and is removed
// only after db_ is closed.
CompanyFile::CompanyFile(const std::function<void(db::Database&)>& fill)
    : db_(filledCompany(dir_.filePath(QStringLiteral("bench.abs")), fill))
{}

db::Database& companyOfSize(int size, const std::function<std::unique_ptr<db::Database>(const QString& path)>& make)
{
    struct File {
        QTemporaryDir dir;
        std::unique_ptr<db::Database> db;
    };
    // Keyed by size alone: a later call with the same size gets the database the first `make`
    // made, whatever `make` it passes.
    static std::map<int, File> files;
    File& f = files[size];
    // If `make` throws, the entry stays empty and the next call for that size tries again.
    if (!f.db) f.db = make(f.dir.filePath(QStringLiteral("bench.abs")));
    return *f.db;
}

std::unique_ptr<db::Database> companyWithEarlierVouchers(const QString& path, int earlierVouchers)
{
    // Zero gives an empty company without a JVCtl row.
    if (earlierVouchers == 0) return emptyCompany(path);
    auto db = companyWithJournalList(path, earlierVouchers);
    // NextJVID continues past the earlier vouchers' ids 1 … earlierVouchers.
    db->prepare("INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (:id, 1001)")
        .bind(":id", earlierVouchers + 1)
        .exec();
    return db;
}

void addVendorItemsInThreeUnits(db::Database& db, int items)
{
    db.exec(
        "INSERT INTO Vendor (VendorID, VendorNo, VendorName, CurrencyID) VALUES (1, 'V-1', 'Lokal', 1), (2, "
        "'V-2', 'Impor', 2), (3, 'V-3', 'Grosir', 1)");
    // The series starts at 0: vendor 1 + i / items, item 1 + i % items, unit size from i / items.
    // With 100 items, i = 150 gives vendor item 151, vendor 2, item 51, 6 units.
    insertSeries(db, 3 * items,
                 "INSERT INTO VendItem (VItemID, VItemNo, VItemDescription, VCost, VendorID, ItemID, QtyPerVItem)\n"
                 "SELECT i + 1, 'VI-' || (i + 1), 'Barang', 120000, 1 + i / :items, 1 + i % :items, CASE i / :items "
                 "WHEN 0 THEN 1 WHEN 1 THEN 6 ELSE 12 END FROM n",
                 {{":items", items}}, 0);
}

void addBankAndVendors(db::Database& db)
{
    db.exec(
        "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, ARGLAccountID, "
        "APDiscGLAccountID, ARDiscGLAccountID, GainLossExchangeGLAccntID) VALUES (1, 'Rupiah', 1, 2, 2, 3, 3, 3);"
        "INSERT INTO Bank (BankID, BankName, BankGLAccountID, CurrencyID) VALUES (1, 'BCA', 1, 1)");
    // Starting at 0 gives vendors 10000 … 10199.
    insertSeries(db, 200,
                 "INSERT INTO Vendor (VendorID, VendorNo, VendorName, AddressLine1, City, CurrencyID, Suspended)\n"
                 "SELECT 10000 + i, 'V' || i, 'Vendor ' || i, 'Jl. Merdeka ' || i, 'Bandung', 1, 0 FROM n",
                 {}, 0);
}

void addLetterhead(db::Database& db)
{
    db.exec(
        "INSERT INTO Company (CompanyNo, CompanyName, AddressLine1, Phone, FiscalYear, ApplicationVersion) "
        "VALUES (1, 'Bench', 'Jl. Asia 5', '022-1', 2020, '2020.1')");
}

void addSalesTaxesAndPriceList(db::Database& db)
{
    db.exec(
        "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES (1, '1100', 'Kas', 1),"
        " (2, '2100', 'PPN', 2);"
        "INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) VALUES (1, 'Barang', 1, 1);"
        "INSERT INTO Tax (TaxID, TaxName, Rate, TaxCode, TaxDescription, TaxGLAccountID) VALUES"
        " (1, 'PPN', 11, 'P', 'PPN', 2), (2, 'PPnBM', 20, 'N', 'PPnBM', 2);"
        "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, ARGLAccountID,"
        " APDiscGLAccountID, ARDiscGLAccountID) VALUES (1, 'IDR', 1, 1, 1, 1, 1);"
        "INSERT INTO PriceLst (PriceListID, PriceListName) VALUES (1, 'Umum');"
        "INSERT INTO Carrier (CarrierID, CarrierName) VALUES (1, 'Truk')");
}

void addCurrencies(db::Database& db, int count)
{
    // Rows of the VALUES list are kept while column1 ≤ count: 2 gives Rupiah and USD, 0 gives
    // none.
    db.prepare(
          "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, ARGLAccountID, "
          "APDiscGLAccountID, ARDiscGLAccountID, DfltWriteOffGLAccountID, GainLossExchangeGLAccntID) "
          "SELECT * FROM (VALUES (1, 'Rupiah', 1, 1, 1, 1, 1, 1, 1), (2, 'USD', 15000, 1, 1, 1, 1, 1, 1),"
          " (3, 'Tanpa Kurs', 0, 1, 1, 1, 1, 1, 1)) WHERE column1 <= :count")
        .bind(":count", count)
        .exec();
}

void writeVouchers(db::Database& db, int vouchers)
{
    // One transaction covers the accounts and every voucher.
    db::Transaction tx(db);
    // The accounts the vouchers post to: 100 … 140, 500 and 510 (a posting writes only to live ones).
    insertSeries(db, 43,
                 "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType)\n"
                 "SELECT a, CAST(a AS TEXT), 'Akun ' || a, 1 FROM (SELECT CASE i WHEN 42 THEN 500 WHEN 43 THEN 510"
                 " ELSE 99 + i END AS a FROM n) accounts WHERE true\n"
                 "ON CONFLICT DO NOTHING");
    // Every voucher is staged first and all are written together by writeStaged().
    ledger::JVWriter writer(db);
    for (int i = 0; i < vouchers; ++i) {
        ledger::JVDocument jv;
        jv.GLYear = 2025;
        jv.GLPeriod = 1 + i % 12;
        jv.Source = QStringLiteral("AP");
        jv.TransType = QStringLiteral("Inv");
        jv.TransDate = QDate(2025, jv.GLPeriod, 1 + i % 28);
        jv.TransDescription = QStringLiteral("AP Invoice %1").arg(i);
        jv.links.VendorID = 10000 + i % 300;
        jv.links.APInvoiceID = i;
        const int64_t cents = 1000 + i % 977;
        const int64_t base = 100 + i % 40;
        auto line = [&](int64_t account, int64_t amount) {
            ledger::JVLine l;
            l.GLAccountID = account;
            l.GLAmount = db::Money::fromRaw(amount * 100);
            return l;
        };
        jv.lines = {line(base, cents), line(base + 1, cents / 2), line(500, -cents), line(510, -cents / 2)};
        writer.stage(std::move(jv));
    }
    writer.writeStaged();
    tx.commit();
}

std::unique_ptr<db::Database> companyWithVouchers(const QString& path, int vouchers)
{
    auto db = emptyCompany(path);
    writeVouchers(*db, vouchers);
    return db;
}

std::unique_ptr<db::Database> companyWithJournalList(const QString& path, int vouchers)
{
    auto db = emptyCompany(path);
    // :per_year is a tenth of the vouchers, at least 1 so fewer than ten vouchers never divide by
    // zero; a million gives 100,000 per year, i = 1,000,000 falling in 2015 + 999,999 / 100,000 =
    // 2024. Posted alternates with i % 2.
    insertSeries(*db, vouchers,
                 "INSERT INTO JV (JVID, GLYear, GLPeriod, JVNumber, Source, TransType, TransDate, TransDescription, "
                 "JVAmount, Posted, UpdateNo)\n"
                 "SELECT i, 2015 + (i - 1) / :per_year, 1 + (i - 1) % 12, 1000 + i, 'GL', 'Inv', " +
                     dateText("2015 + (i - 1) / :per_year", "1 + (i - 1) % 12", "1 + i % 28") +
                     ", 'Penjualan tunai nomor ' || i, (i % 9973) * 10000, i % 2, 0 FROM n",
                 {{":per_year", std::max(1, vouchers / 10)}});
    return db;
}

std::unique_ptr<db::Database> companyWithLedgerHistory(const QString& path, int lines)
{
    auto db = emptyCompany(path);
    // i % 5 = 0 goes to BankAccount, the rest to 10 + i % 40, accounts 10 … 49; years 2015 + (i −
    // 1) × 10 / lines, so with a million lines the last is 2024; amounts are negative where i %
    // 9973 < 4000.
    insertSeries(
        *db, lines,
        "INSERT INTO GLHist (GLAccountID, GLYear, GLPeriod, JVNumber, Source, TransDate, Amount, "
        "TransDescription, VendorID, CustomerID)\n"
        "SELECT CASE WHEN i % 5 = 0 THEN :bank ELSE 10 + i % 40 END, 2015 + (i - 1) * 10 / :lines, 1 + i % 12, i, "
        "CASE i % 3 WHEN 0 THEN 'AR' WHEN 1 THEN 'AP' ELSE 'GL' END, " +
            dateText("2015 + (i - 1) * 10 / :lines", "1 + i % 12", "1 + i % 28") +
            ", ((i % 9973) - 4000) * 10000, 'Mutasi nomor ' || i, 0, 0 FROM n",
        {{":bank", BankAccount}, {":lines", lines}});
    return db;
}

OpenCompany::OpenCompany(const std::function<void(db::Database&)>& fill)
{
    const QString path = dir_.filePath(QStringLiteral("bench.abs"));
    // The database filledCompany returns is discarded at once, closing it before the session
    // connects to the same location.
    filledCompany(path, fill);
    // A failed connect throws, so the destructor does not run for a company never opened.
    if (!core::Session::current().connectTo(QString::fromStdString(companyLocation(path)), nullptr))
        throw std::runtime_error("cannot open");
}

OpenCompany::~OpenCompany()
{
    // Windows are deleted before the lookups are closed and the session disconnects.
    for (const QString& name : ui::WindowRegistry::instance().names()) delete ui::WindowRegistry::instance().find(name);
    core::dmLookUps().closeAll();
    core::Session::current().disconnect();
}

// Reads the session's current database, so it is the company connected last.
db::Database& OpenCompany::db() { return *core::Session::current().database(); }

namespace {

// Closed by closeOpenedCompanies() while the application still stands: its windows and the
// session cannot be taken down after it.
std::map<void (*)(db::Database&), std::unique_ptr<OpenCompany>>& openedCompanies()
{
    // Keyed by the fill function's address: one company per fill function.
    static std::map<void (*)(db::Database&), std::unique_ptr<OpenCompany>> opened;
    return opened;
}

}  // namespace

// Clearing destroys each OpenCompany, running its destructor.
void closeOpenedCompanies() { openedCompanies().clear(); }

db::Database& openedCompany(void (*fill)(db::Database&))
{
    std::unique_ptr<OpenCompany>& company = openedCompanies()[fill];
    // Made only on the first call with this fill; later calls reuse it.
    if (!company) company = std::make_unique<OpenCompany>(fill);
    return company->db();
}

void addLedgerHistory(db::Database& db, int lines)
{
    // i % 4 picks the line: 0 and 1 are positive on accounts 100 + i % 40 and 101 + i % 40, 2 and
    // 3 negative on 500 and 510; lines with the same i / 4 share a JVNumber and a JVID.
    insertSeries(db, lines,
                 "INSERT INTO GLHist (GLAccountID, GLYear, GLPeriod, Source, TransType, JVNumber, TransDate, Amount, "
                 "TransDescription, VendorID, APInvoiceID, JVID, Reconciled, Reconciling)\n"
                 "SELECT CASE i % 4 WHEN 0 THEN 100 + i % 40 WHEN 1 THEN 101 + i % 40 WHEN 2 THEN 500 ELSE 510 END, "
                 "2025, 1 + i % 12, 'AP', 'Inv', 1001 + i / 4, " +
                     dateText("2025", "1 + i % 12", "1 + i % 28") +
                     ", ((i % 977) + 1000) * 100 * IIF(i % 4 < 2, 1, -1), 'AP Invoice lama ' || i, 10000 + i % 300, "
                     "i, 1000000 + i / 4, 0, 0 FROM n");
}

void addStockHistory(db::Database& db, int lines)
{
    // Items 1 + (i × 7) % 1000 spread over 1 … 1000, warehouses 1 … 3, years alternating 2023 and
    // 2024, quantities from −3.75 to 4.25; each ten consecutive i share an AdjustmentID.
    insertSeries(db, lines,
                 "INSERT INTO IHist (ItemID, WarehouseID, GLYear, GLPeriod, TransType, TransDate, Quantity, "
                 "TransDescription, AdjustmentID)\n"
                 "SELECT 1 + (i * 7) % 1000, 1 + i % 3, 2023 + i % 2, 1 + i % 12, 1, " +
                     dateText("2023 + i % 2", "1 + i % 12", "15") +
                     ", (i % 9) - 4 + 0.25, 'Penyesuaian lama ' || i, 1000000 + i / 10 FROM n");
}

std::unique_ptr<db::Database> copyOfTemplate(const QString& name, const QString& path,
                                             const std::function<void(db::Database&)>& build)
{
    // Both maps live for the process; the folder holds every template until exit.
    static QTemporaryDir folder;
    static std::map<QString, QString> made;
    if (onServer()) {
        // The template is a database of its own, copied by the server.
        static std::map<QString, std::string> templates;
        // Server templates are keyed by name alone, as are the file ones below: a later call with
        // the same name reuses the first `build`.
        auto t = templates.find(name);
        if (t == templates.end()) {
            const QString at = folder.filePath(name + QStringLiteral(".abs"));
            filledCompany(at, build);  // closed at once: a template has no users
            // Only the database part of the template's location is kept, the name serverCopy
            // copies from.
            t = templates.emplace(name, db::ServerLocation::parse(companyLocation(at)).database).first;
        }
        return serverCopy(t->second, path);
    }
    auto it = made.find(name);
    if (it == made.end()) {
        const QString file = folder.filePath(name + QStringLiteral(".abs"));
        filledCompany(file, build);  // closed at once: the log is checkpointed into the file
        it = made.emplace(name, file).first;
    }
    // QFile::copy does not replace an existing file, so `path` must not exist yet.
    QFile::copy(it->second, path);
    auto db = db::Database::open(path.toStdString());
    // Opened rather than created, so the schema object is attached by hand.
    db->setSchema(&core::schema());
    return db;
}

std::unique_ptr<db::Database> companyWithLedgerLines(const QString& path, int lines)
{
    // Zero lines skip the template and return an empty company.
    if (lines == 0) return emptyCompany(path);
    // The count is part of the name, so each size gets its own template.
    return copyOfTemplate(QStringLiteral("ledger-%1").arg(lines), path,
                          [&](db::Database& db) { addLedgerHistory(db, lines); });
}

std::unique_ptr<db::Database> companyWithStockLines(const QString& path, int lines)
{
    if (lines == 0) return emptyCompany(path);
    return copyOfTemplate(QStringLiteral("stock-%1").arg(lines), path,
                          [&](db::Database& db) { addStockHistory(db, lines); });
}

qint64 linesInFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened counts as 0 lines.
    if (!file.open(QIODevice::ReadOnly)) return 0;
    qint64 lines = 0;
    while (!file.atEnd()) lines += file.read(1 << 20).count('\n');
    // Newline characters are counted in 1 MiB chunks, so a last line without a newline is not
    // counted.
    return lines;
}

}  // namespace bench
