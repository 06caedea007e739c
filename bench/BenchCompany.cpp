#include "BenchCompany.h"

#include <QFile>
#include <QTemporaryDir>

#include <map>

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

void addLedgerHistory(db::Database& db, int lines)
{
    db.prepare(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :lines)\n"
          "INSERT INTO GLHist (GLAccountID, GLYear, GLPeriod, Source, TransType, JVNumber, TransDate, Amount, "
          "TransDescription, VendorID, APInvoiceID, JVID, Reconciled, Reconciling)\n"
          "SELECT CASE i % 4 WHEN 0 THEN 100 + i % 40 WHEN 1 THEN 101 + i % 40 WHEN 2 THEN 500 ELSE 510 END, "
          "2025, 1 + i % 12, 'AP', 'Inv', 1001 + i / 4, printf('2025-%02d-%02d', 1 + i % 12, 1 + i % 28), "
          "((i % 977) + 1000) * 100 * IIF(i % 4 < 2, 1, -1), 'AP Invoice lama ' || i, 10000 + i % 300, i, "
          "1000000 + i / 4, 0, 0 FROM n")
        .bind(":lines", lines)
        .exec();
}

void addStockHistory(db::Database& db, int lines)
{
    db.prepare(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :lines)\n"
          "INSERT INTO IHist (ItemID, WarehouseID, GLYear, GLPeriod, TransType, TransDate, Quantity, "
          "TransDescription, AdjustmentID)\n"
          "SELECT 1 + (i * 7) % 1000, 1 + i % 3, 2023 + i % 2, 1 + i % 12, 1, "
          "printf('%04d-%02d-15', 2023 + i % 2, 1 + i % 12), (i % 9) - 4 + 0.25, 'Penyesuaian lama ' || i, "
          "1000000 + i / 10 FROM n")
        .bind(":lines", lines)
        .exec();
}

std::unique_ptr<db::Database> copyOfTemplate(const QString& name, const QString& path,
                                             const std::function<void(db::Database&)>& build)
{
    static QTemporaryDir folder;
    static std::map<QString, QString> made;
    auto it = made.find(name);
    if (it == made.end()) {
        const QString file = folder.filePath(name + QStringLiteral(".abs"));
        {
            auto db = emptyCompany(file);
            build(*db);
        }  // closed: the log is checkpointed into the file
        it = made.emplace(name, file).first;
    }
    QFile::copy(it->second, path);
    auto db = db::Database::open(path.toStdString());
    db->setSchema(&core::schema());
    return db;
}

std::unique_ptr<db::Database> companyWithLedgerLines(const QString& path, int lines)
{
    if (lines == 0) return emptyCompany(path);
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
    if (!file.open(QIODevice::ReadOnly)) return 0;
    qint64 lines = 0;
    while (!file.atEnd()) lines += file.read(1 << 20).count('\n');
    return lines;
}

}  // namespace bench
