#include "BenchCompany.h"

#include <stdexcept>

#include "core/DatabaseStructure.h"
#include "core/LookUpsData.h"
#include "core/Session.h"
#include "ledger/JVWriter.h"
#include "platform/ui/WindowRegistry.h"

#include <stdexcept>

namespace bench {

std::unique_ptr<db::Database> emptyCompany(const QString& path)
{
    auto db = db::Database::create(path.toStdString());
    core::TDatabaseStructure(*db).CreateDatabase();
    return db;
}

void writeVouchers(db::Database& db, int vouchers)
{
    db::Transaction tx(db);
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
        writer.write(jv);
    }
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
    auto db = db::Database::create(path.toStdString());
    core::TDatabaseStructure(*db).CreateDatabase();
    const std::string n = std::to_string(vouchers);
    const std::string perYear = std::to_string(std::max(1, vouchers / 10));
    db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n +
             ")\n"
             "INSERT INTO JV (JVID, GLYear, GLPeriod, JVNumber, Source, TransType, TransDate, TransDescription, "
             "JVAmount, Posted, UpdateNo)\n"
             "SELECT i, 2015 + (i - 1) / " + perYear + ", 1 + (i - 1) % 12, 1000 + i, 'GL', 'Inv', "
             "printf('%04d-%02d-%02d', 2015 + (i - 1) / " + perYear + ", 1 + (i - 1) % 12, 1 + i % 28), "
             "'Penjualan tunai nomor ' || i, (i % 9973) * 10000, i % 2, 0 FROM n");
    return db;
}

std::unique_ptr<db::Database> companyWithLedgerHistory(const QString& path, int lines)
{
    auto db = db::Database::create(path.toStdString());
    core::TDatabaseStructure(*db).CreateDatabase();
    const std::string n = std::to_string(lines);
    db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n +
             ")\n"
             "INSERT INTO GLHist (GLAccountID, GLYear, GLPeriod, JVNumber, Source, TransDate, Amount, "
             "TransDescription, VendorID, CustomerID)\n"
             "SELECT CASE WHEN i % 5 = 0 THEN " + std::to_string(BankAccount) + " ELSE 10 + i % 40 END, "
             "2015 + (i - 1) * 10 / " + n + ", 1 + i % 12, i, CASE i % 3 WHEN 0 THEN 'AR' WHEN 1 THEN 'AP' ELSE 'GL' END, "
             "printf('%04d-%02d-%02d', 2015 + (i - 1) * 10 / " + n + ", 1 + i % 12, 1 + i % 28), "
             "((i % 9973) - 4000) * 10000, 'Mutasi nomor ' || i, 0, 0 FROM n");
    return db;
}

OpenCompany::OpenCompany(const std::function<void(db::Database&)>& fill)
{
    const QString path = dir_.filePath(QStringLiteral("bench.abs"));
    {
        auto db = emptyCompany(path);
        db::Transaction tx(*db);
        fill(*db);
        tx.commit();
    }
    if (!core::Session::current().connectTo(path, nullptr)) throw std::runtime_error("cannot open");
}

OpenCompany::~OpenCompany()
{
    for (const QString& name : ui::WindowRegistry::instance().names()) delete ui::WindowRegistry::instance().find(name);
    core::dmLookUps().closeAll();
    core::Session::current().disconnect();
}

db::Database& OpenCompany::db() { return *core::Session::current().database(); }

}  // namespace bench
