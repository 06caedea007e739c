/*
 * Builds company databases for tests, either on the file engine or on the server. Server companies
 * are copied from one template made per schema, and each server database is recorded so that
 * dropServerDatabases can remove it at the end. Server databases are made and dropped through a
 * single maintenance connection kept in a function-local static. runScript turns file-engine
 * trigger scripts into server row triggers and remembers each trigger's table, so that a later
 * DROP TRIGGER can name that table. The remaining helpers read rows, rendered reports, exported
 * spreadsheets and widget text back as plain text, and drive windows with synthetic key presses.
 */
#include "support/TestSupport.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QWindow>
#include <QtTest/QTest>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <stdexcept>

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <sqlite3.h>
#include <zip.h>

#include <gtest/gtest.h>

#include "core/DatabaseStructure.h"
#include "core/ModalScript.h"
#include "core/ReportWizard.h"
#include "platform/db/Dataset.h"
#include "platform/db/ServerConnection.h"
#include "platform/db/ServerSql.h"
#include "platform/report/Export.h"
#include "platform/report/PageModel.h"
#include "platform/report/PreviewForm.h"
#include "platform/report/Report.h"

namespace testing_support {

// The folder and everything in it are deleted when the TempDir is destroyed, so paths from file()
// and path() are valid only while the object lives.
TempDir::TempDir() { dir_.setAutoRemove(true); }

// Only joins the folder and the name with '/'. Nothing is created, and a name with slashes names a
// path whose subfolders are not made.
std::string TempDir::file(const std::string& name) const { return (dir_.path() + "/" + QString::fromStdString(name)).toStdString(); }

// The server databases this test program made, removed when it ends.
static std::vector<std::string>& madeOnServer()
{
    // Each entry is a location text in the form ServerLocation::parse reads. It is a
    // function-local static, so it exists on first use whatever the order of static
    // initialisation.
    static std::vector<std::string> made;
    return made;
}

// The test program's one connection to the server's own database, for making and dropping
// the companies: every connection costs the server a process of its own.
static db::ServerConnection& maintenance(const db::ServerLocation& server)
{
    // Made on the first call only. Later calls return the same connection whatever location they
    // pass, so one test program uses one cluster.
    static const std::unique_ptr<db::ServerConnection> admin = db::ServerConnection::maintenance(server);
    return *admin;
}

static void drop(const db::ServerLocation& where)
{
    db::ServerConnection& admin = maintenance(where);
    // IF EXISTS makes dropping an absent database harmless, which lets callers drop before every
    // creation. WITH (FORCE) ends the other sessions still connected to it, which would otherwise
    // block the drop.
    admin.command("DROP DATABASE IF EXISTS " + admin.quotedName(where.database) + " WITH (FORCE)");
}

void dropServerDatabases()
{
    // Each drop has its own try, so one failing database does not stop the others from being
    // dropped.
    for (const std::string& at : madeOnServer()) try {
            drop(db::ServerLocation::parse(at));
        } catch (const std::exception&) {   // the cluster is thrown away in the end anyway
        }
    // Cleared so that a second call does not try the same databases again.
    madeOnServer().clear();
}

std::unique_ptr<db::Database> newDatabase(const std::string& path)
{
    const std::string at = companyLocation(path);
    // On the server the name is dropped first, so a database left by an earlier run is not reused.
    // It is recorded before creation, so even a failed create is dropped at the end.
    if (onServer()) {
        drop(db::ServerLocation::parse(at));
        madeOnServer().push_back(at);
    }
    return db::Database::create(at);
}

// What the tests' own SQL calls under the file engine's names and the server lacks: printf
// with "%d", "%0Nd", "%.Nf" and "%g" (shortest exact form) conversions, and date with a shift.
static const std::vector<std::string>& testServerSetup()
{
    // Worked cases: printf('%05d', 42) matches with m[2]='0', m[3]='5', m[5]='d', gives '42' and
    // then lpad gives '00042'. printf('%.2f', 3.14159) rounds to 2 places, giving '3.14'.
    // Arguments are used in order, one per conversion, and text after the last conversion is
    // appended as it stands. date('2024-03-01', '+30 days') gives '2024-03-31'.
    static const std::vector<std::string> sql = {
        "CREATE OR REPLACE FUNCTION printf(fmt text, VARIADIC args anycompatiblearray) RETURNS text "
        "LANGUAGE plpgsql IMMUTABLE AS $f$\n"
        "DECLARE out text := ''; rest text := fmt; m text[]; i int := 1; v text;\n"
        "BEGIN\n"
        "  LOOP\n"
        "    m := regexp_match(rest, '^([^%]*)%(0?)([0-9]*)(?:\\.([0-9]+))?([dfg])(.*)$');\n"
        "    EXIT WHEN m IS NULL;\n"
        "    v := CASE m[5] WHEN 'd' THEN round(args[i]::numeric)::bigint::text\n"
        "                   WHEN 'f' THEN round(args[i]::numeric, COALESCE(m[4]::int, 6))::text\n"
        "                   ELSE args[i]::text END;\n"
        "    IF m[2] = '0' AND m[3] <> '' THEN v := lpad(v, m[3]::int, '0'); END IF;\n"
        "    out := out || m[1] || v; rest := m[6]; i := i + 1;\n"
        "  END LOOP;\n"
        "  RETURN out || rest;\n"
        "END $f$",
        // date(day, '+N days') of a date text.
        "CREATE OR REPLACE FUNCTION date(day text, shift text) RETURNS text LANGUAGE sql IMMUTABLE AS "
        "'SELECT to_char(day::date + shift::interval, ''YYYY-MM-DD'')'"};
    return sql;
}

// A server database with the company schema, made once per cluster and schema, that every
// test's company is copied from: making the schema anew costs each test far more.
static std::string companyTemplate(const db::ServerLocation& server)
{
    // The lambda runs once per process. The name hashes every DDL statement and both setup lists,
    // so a changed schema gets a new template and the old one is simply left unused. The name is
    // 'zt_company_' plus the first 16 hex digits of the SHA-1 hash. Only the first call's server
    // is captured.
    static const std::string name = [&] {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        for (const db::TableDef& t : core::schema().tables())
            for (const std::string& sql : core::schema().serverDdl(t)) hash.addData(QByteArray::fromStdString(sql));
        for (const std::string& sql : db::serverSetup()) hash.addData(QByteArray::fromStdString(sql));
        for (const std::string& sql : testServerSetup()) hash.addData(QByteArray::fromStdString(sql));
        db::ServerLocation where = server;
        where.database = "zt_company_" + hash.result().toHex().left(16).toStdString();
        // One test program makes it while the others wait.
        db::ServerConnection& admin = maintenance(where);
        // The advisory lock is held by the maintenance session. It makes the check and the
        // creation one step across concurrent test programs, so only one of them builds the
        // template.
        admin.command("SELECT pg_advisory_lock(7403302)");
        if (!db::ServerConnection::databaseExists(where)) {
            auto db = db::Database::create(where.text());
            core::TDatabaseStructure(*db).CreateDatabase();
            // The test-only functions go into the template so that every copy has them without
            // running this setup again.
            for (const std::string& sql : testServerSetup()) db->server()->command(sql);
        }
        admin.command("SELECT pg_advisory_unlock(7403302)");
        return where.database;
    }();
    return name;
}

std::unique_ptr<db::Database> newCompanyFile(const std::string& path)
{
    // On the file engine each company is built from scratch. Only the server path uses the
    // template copy.
    if (!onServer()) {
        auto db = newDatabase(path);
        core::TDatabaseStructure(*db).CreateDatabase();
        return db;
    }
    const db::ServerLocation where = db::ServerLocation::parse(companyLocation(path));
    const std::string from = companyTemplate(where);
    // CREATE DATABASE fails when the name already exists, so any leftover database of that name is
    // dropped first.
    drop(where);
    // The template's encoding and text order come with it; its files are copied whole, which
    // is quicker than through the log for a database as small as a new company.
    db::ServerConnection& admin = maintenance(where);
    admin.command("CREATE DATABASE " + admin.quotedName(where.database) + " TEMPLATE " + admin.quotedName(from) +
                  " STRATEGY FILE_COPY");
    // Recorded only after the copy succeeds, unlike newDatabase, which records before it creates.
    madeOnServer().push_back(where.text());
    auto db = db::Database::open(where.text());
    db->setSchema(&core::schema());
    return db;
}

std::unique_ptr<db::Database> newLocalCompanyFile(const std::string& path)
{
    // Uses `path` directly rather than companyLocation, so this is a file-engine company even when
    // the tests run on the server. The schema is attached before the tables are made.
    auto db = db::Database::create(path);
    db->setSchema(&core::schema());
    core::TDatabaseStructure(*db).CreateDatabase();
    return db;
}

std::unique_ptr<db::Database> openCompanyFile(const std::string& path)
{
    // Goes through companyLocation, so on a server run this is a second connection to the same
    // server database.
    auto db = db::Database::open(companyLocation(path));
    db->setSchema(&core::schema());
    return db;
}

QStringList printed(report::Report& report, const char* itemName)
{
    QStringList texts;
    // Renders the whole report on every call, then matches item names exactly against `itemName`,
    // read as Latin-1.
    const report::Document doc = report.render();
    for (const report::Page& page : doc.pages)
        for (const report::PageItem& item : page.items)
            if (item.name == QLatin1String(itemName)) texts << item.text;
    return texts;
}

namespace {

// Names made once: a trigger's table, by the trigger's name in lower case.
std::map<std::string, std::string>& triggerTables()
{
    // Filled by serverTrigger and read by runScript when it rewrites DROP TRIGGER. It is never
    // cleared, so reusing a trigger name points it at the newer table.
    static std::map<std::string, std::string> tables;
    return tables;
}

// Traced example: "CREATE TRIGGER stop BEFORE DELETE ON Item BEGIN SELECT RAISE(ABORT, 'no');
// END;" gives the function zt_stop, whose body is "IF TRUE THEN RAISE EXCEPTION '%', 'no'; END IF;
// RETURN OLD;". It is followed by "DROP TRIGGER IF EXISTS stop ON item; CREATE TRIGGER stop BEFORE
// DELETE ON item FOR EACH ROW EXECUTE FUNCTION zt_stop()". Text not in the accepted form throws
// invalid_argument.
QString serverTrigger(const QString& sqliteTrigger)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*CREATE\\s+(?:TEMP\\s+|TEMPORARY\\s+)?TRIGGER\\s+(\\w+)\\s+(BEFORE|AFTER)\\s+"
                       "(INSERT|UPDATE|DELETE)(?:\\s+OF\\s+(\\w+))?\\s+ON\\s+(?:main\\.)?(\\w+)"
                       "(?:\\s+WHEN\\s+(.*?))?\\s+BEGIN\\s+(.*?)\\s*END\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression raise(
        QStringLiteral("^SELECT\\s+RAISE\\s*\\(\\s*ABORT\\s*,\\s*'([^']*)'\\s*\\)(?:\\s+WHERE\\s+(.*))?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = form.match(sqliteTrigger);
    if (!m.hasMatch()) throw std::invalid_argument("no trigger the tests know: " + sqliteTrigger.toStdString());
    // Lower-cased so that a later DROP TRIGGER finds the name in whatever case it is written.
    const QString name = m.captured(1).toLower(), table = m.captured(5).toLower();
    triggerTables()[name.toStdString()] = table.toStdString();
    QString steps;
    // The body is split at every ';'. Plain steps are copied as written, each ending in "; ".
    for (const QString& part : m.captured(7).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString step = part.trimmed();
        if (step.isEmpty()) continue;
        const QRegularExpressionMatch r = raise.match(step);
        if (!r.hasMatch()) {
            steps += step + QStringLiteral("; ");
            continue;
        }
        // The message goes in as an argument to the '%' format, so a '%' inside the message text
        // is printed rather than read as a placeholder.
        const QString thrown = QStringLiteral("RAISE EXCEPTION '%', '") + r.captured(1) + QStringLiteral("'; ");
        // A WHERE on the raise becomes an IF around it. For example, "SELECT RAISE(ABORT, 'x')
        // WHERE NEW.Qty < 0" becomes "IF NEW.Qty < 0 THEN RAISE EXCEPTION '%', 'x'; END IF; ".
        steps += r.captured(2).isEmpty() ? thrown : QStringLiteral("IF ") + r.captured(2) + " THEN " + thrown + "END IF; ";
    }
    // A trigger without WHEN runs its steps for every row.
    const QString when = m.captured(6).isEmpty() ? QStringLiteral("TRUE") : m.captured(6);
    // NEW is null in a delete trigger, and a BEFORE trigger that returns null skips the row's
    // change. So deletes return OLD, and the others return NEW to let the row go through
    // unchanged.
    const QString row = m.captured(3).compare(QLatin1String("DELETE"), Qt::CaseInsensitive) == 0 ? "OLD" : "NEW";
    // Dropping the trigger before creating it lets the same script run twice without an error that
    // the trigger already exists.
    return QStringLiteral("CREATE OR REPLACE FUNCTION zt_%1() RETURNS trigger LANGUAGE plpgsql AS $t$ BEGIN IF %2 "
                          "THEN %3END IF; RETURN %4; END $t$; DROP TRIGGER IF EXISTS %1 ON %5; CREATE TRIGGER %1 %6 %7%8 "
                          "ON %5 FOR EACH ROW EXECUTE FUNCTION zt_%1()")
        .arg(name, when, steps, row, table, m.captured(2), m.captured(3),
             m.captured(4).isEmpty() ? QString() : QStringLiteral(" OF ") + m.captured(4));
}

}  // namespace

void addAccounts(db::Database& db, std::initializer_list<int64_t> ids)
{
    // Prepared once and rebound for each id. ON CONFLICT DO NOTHING keeps existing accounts and
    // their names. For example, id 7 gives account number 'A7', named 'Akun 7', of type 1.
    db::Statement add(db,
                      "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES (:id, :no, :name, 1)\n"
                      "ON CONFLICT DO NOTHING");
    for (const int64_t id : ids)
        add.bind(":id", id)
            .bind(":no", QStringLiteral("A%1").arg(id))
            .bind(":name", QStringLiteral("Akun %1").arg(id))
            .exec();
}

void addSubAccounts(db::Database& db, int list, std::initializer_list<int64_t> ids)
{
    // `list` indexes this array directly as list − 1, so it must be 1, 2 or 3.
    static const char* const tables[] = {"GLAcSub1", "GLAcSub2", "GLAcSub3"};
    db::Statement add(db, std::string("INSERT INTO ") + tables[list - 1] +
                              " (SubAccountID, SubAccount, SubAccountName) VALUES (:id, :no, :name)\n"
                              "ON CONFLICT DO NOTHING");
    for (const int64_t id : ids)
        add.bind(":id", id)
            .bind(":no", QStringLiteral("S%1").arg(id))
            .bind(":name", QStringLiteral("Sub %1").arg(id))
            .exec();
}

void runScript(db::Database& db, const std::string& sql)
{
    // The file engine takes the whole script in one call, trigger syntax included.
    if (!db.isServer()) return db.exec(sql);
    // Matches from CREATE TRIGGER up to the first whole word END, plus an optional ';'.
    static const QRegularExpression trigger(QStringLiteral("CREATE\\s+(?:TEMP\\s+|TEMPORARY\\s+)?TRIGGER\\b.*?\\bEND\\b\\s*;?"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression drop(QStringLiteral("DROP\\s+TRIGGER\\s+(?:IF\\s+EXISTS\\s+)?(?:temp\\.)?(\\w+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString text = QString::fromStdString(sql);
    // Each DROP TRIGGER of a known trigger is rewritten with "ON table", and a drop of an unknown
    // trigger is replaced by empty text. The search resumes after the inserted text, because that
    // text matches the drop pattern itself and would otherwise be rewritten forever.
    const auto runPlain = [&](QString part) {
        for (QRegularExpressionMatch d = drop.match(part); d.hasMatch();) {
            const auto table = triggerTables().find(d.captured(1).toLower().toStdString());
            const QString onTable = table == triggerTables().end() ? QString()
                                    : "DROP TRIGGER IF EXISTS " + d.captured(1) + " ON " +
                                          QString::fromStdString(table->second);
            part.replace(d.capturedStart(), d.capturedLength(), onTable);
            d = drop.match(part, d.capturedStart() + onTable.size());
        }
        // Skips pieces that are blank or a lone ';', such as the gap between two adjacent
        // triggers.
        if (!part.trimmed().isEmpty() && part.trimmed() != QLatin1String(";")) db.exec(part.toStdString());
    };
    qsizetype from = 0;
    // The plain text before each trigger runs before the trigger itself, so the script's order is
    // kept.
    for (auto it = trigger.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        runPlain(text.mid(from, m.capturedStart() - from));
        // The translation is several statements (function, drop, create) sent as one command.
        db.server()->command(serverTrigger(m.captured()).toStdString());
        from = m.capturedEnd();
    }
    runPlain(text.mid(from));
}

bool readOpen(db::Database& db)
{
    if (db.isServer()) return false;
    // Walks every prepared statement of the connection. A statement counts as busy once it has
    // been stepped and not yet finished or reset.
    for (sqlite3_stmt* st = sqlite3_next_stmt(db.handle(), nullptr); st; st = sqlite3_next_stmt(db.handle(), st))
        if (sqlite3_stmt_busy(st)) return true;
    return false;
}

void setBusyTimeout(db::Database& db, int milliseconds)
{
    // The server's 0 waits for ever: the least wait there is 1 ms.
    if (db.isServer()) return db.exec("SET lock_timeout = " + std::to_string(std::max(1, milliseconds)));
    // On the file engine, 0 clears the busy handler, so a locked write fails at once.
    db.exec("PRAGMA busy_timeout = " + std::to_string(milliseconds));
}

QStringList rowsAsText(db::Database& db, std::initializer_list<const char*> statements)
{
    QStringList out;
    for (const char* sql : statements) {
        // Each statement is stepped to its end before the next one is prepared. For example, a row
        // (1, 'Kas') becomes "1|Kas", and a statement with no rows adds nothing.
        auto st = db.prepare(sql);
        while (st.step()) {
            QStringList cells;
            for (int i = 0; i < st.columnCount(); ++i) cells << st.getValue(i).toString();
            out << cells.join('|');
        }
    }
    return out;
}

std::vector<std::string> tableRows(db::Database& db, const std::string& table, const std::string& order,
                                   const std::vector<std::string>& ignored)
{
    // The server's counters are sequences, which a run that is undone advances all the same:
    // there is no such table to compare.
    if (db.isServer() && table == "sqlite_sequence") return {};
    QStringList columns;
    // The file engine's quote() tells a number from a text; the server's columns have types.
    const QString quoted = db.isServer() ? QStringLiteral("COALESCE(quote_literal(\"%1\"), 'NULL')")
                                         : QStringLiteral("quote(\"%1\")");
    for (const std::string& name : db.columnsOf(table))
        if (std::find(ignored.begin(), ignored.end(), name) == ignored.end())
            columns << quoted.arg(QString::fromStdString(name));
    // For example, the columns ID and Name give "SELECT quote("ID") || '|' || quote("Name") FROM t
    // ORDER BY …", and the row (1, 'Kas') reads "1|'Kas'". The table and order text are inserted
    // unquoted.
    auto st = db.prepare("SELECT " + columns.join(QStringLiteral(" || '|' || ")).toStdString() + " FROM " + table +
                         " ORDER BY " + order);
    std::vector<std::string> out;
    while (st.step()) out.push_back(st.getText(0).toStdString());
    return out;
}

QString testBinDir()
{
    const QByteArray env = qgetenv("ZUVO_TEST_BIN");
    // An unset or empty variable falls back to the running test program's own folder.
    return env.isEmpty() ? QCoreApplication::applicationDirPath() : QString::fromLocal8Bit(env);
}

QString shippedReport(const QString& name)
{
    // Under a shared compiler cache the file name is relative to the folder the compiler ran
    // in: the build folder, one above the test programs.
    QFileInfo source(QStringLiteral(__FILE__));
    // __FILE__ names this source file. Two folders up from tests/support is the source root, so
    // /src/tests/support/TestSupport.cpp resolves to /src/reports/<name>.
    if (source.isRelative()) source.setFile(QDir(testBinDir() + "/..").filePath(source.filePath()));
    return source.dir().absoluteFilePath(QStringLiteral("../../reports/") + name);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A missing file, an unreadable file and an empty file all give an empty array, which cannot
    // be told apart.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed open and a short write both throw, so a test never goes on with a partly written
    // file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QStringList datasetColumn(const db::Dataset& ds, const QString& field)
{
    QStringList out;
    // Rows are read in index order, from 0 to recordCount() − 1.
    for (int row = 0; row < ds.recordCount(); ++row) out << ds.record(row).asString(field);
    return out;
}

// Traced example: the line a,"b,""c""", with ',' gives "a", then b,"c" (the comma kept inside the
// quotes and each doubled quote read as one), then "" for the empty last cell. An empty line gives
// one empty cell.
QStringList readCsvCells(const QString& line, QChar separator)
{
    QStringList out;
    QString cell;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') cell += '"', ++i;
            else if (c == '"') quoted = false;
            else cell += c;
        } else if (c == '"') quoted = true;
        else if (c == separator) out << cell, cell.clear();
        else cell += c;
    }
    out << cell;
    return out;
}

// Renders the report, then reads the rendered document through the overload below.
QStringList printedTexts(report::Report& report, const QString& item) { return printedTexts(report.render(), item); }

// Names are compared exactly, including case.
QStringList printedTexts(const report::Document& doc, const QString& item)
{
    QStringList texts;
    for (const report::Page& page : doc.pages)
        for (const report::PageItem& i : page.items)
            if (i.name == item) texts << i.text;
    return texts;
}

QStringList textsNotWhole(const report::Document& doc, double points, const std::vector<report::BandKind>& bands)
{
    QStringList out;
    for (const report::Page& page : doc.pages)
        for (const report::PageItem& i : page.items) {
            // Only text items that have text and belong to one of the listed bands are checked.
            if (i.kind != report::PageItemKind::Text || i.text.isEmpty() ||
                std::find(bands.begin(), bands.end(), i.band) == bands.end())
                continue;
            // A text ending in the ellipsis character is reported as it is. Otherwise any font
            // size not exactly equal to `points` is reported, for example "Konsumen at 7.2 pt"
            // when `points` is 8. Each item is reported at most once.
            if (i.text.endsWith(QChar(0x2026))) out << i.text;
            else if (i.font.size != points) out << QStringLiteral("%1 at %2 pt").arg(i.text).arg(i.font.size);
        }
    return out;
}

void seedEveryKind(db::Database& db)
{
    // The rows use fixed identifiers: the item, customer and vendor are 10000, and most other rows
    // are 1, so tests can look them up directly. Several calls pass many statements separated by
    // ';'.
    db.exec(
        "INSERT INTO Company (CompanyNo, CompanyName, FiscalYear, DefaultPeriodYYYY, DefaultPeriodPP, "
        "ApplicationVersion) VALUES (1, 'Maju', 2024, 2025, 4, '2020.1')");
    db.exec(
        "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES "
        "(1, '1-1000', 'Kas', 1), (2, '4-1000', 'Penjualan', 13)");
    db.exec("INSERT INTO GLAcSub1 (SubAccountID, SubAccount, SubAccountName) VALUES (5, 'A1', 'Jakarta')");
    db.exec(
        "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, Sold) VALUES "
        "(10000, '1001', 'Tepung', 0, 0, 1);"
        "INSERT INTO PriceLst (PriceListID, PriceListName) VALUES (1, 'Umum');"
        "INSERT INTO Tax (TaxID, TaxName, Rate, TaxCode, TaxDescription, TaxGLAccountID)"
        " VALUES (1, 'PPN', 11, 'P', 'PPN', 2);"
        "INSERT INTO Salesman (SalesmanID, FirstName, LastName) VALUES (1, 'Andi', 'Wijaya');"
        "INSERT INTO CusType (CustomerTypeID, TypeName) VALUES (1, 'Grosir');"
        "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, CurrencyID) VALUES (10000, '1001', "
        "'Toko', 1);"
        "INSERT INTO Price (PriceListID, ItemID, UnitPrice) VALUES (1, 10000, 125000)");
    db.exec(
        "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, ARGLAccountID, "
        "APDiscGLAccountID, ARDiscGLAccountID) VALUES (1, 'USD', 15000, 1, 1, 2, 2)");
    db.exec(
        "INSERT INTO VendType (VendorTypeID, TypeName) VALUES (1, 'Lokal');"
        "INSERT INTO Vendor (VendorID, VendorNo, VendorName, CurrencyID, VendorTypeID, Suspended) VALUES "
        "(10000, '1001', 'Abadi', 1, 1, 0);"
        "INSERT INTO VContact (VendorID, ContactID, FirstName) VALUES (10000, 1, 'Budi');"
        "INSERT INTO VendItem (VItemID, VItemNo, VItemDescription, VendorID, ItemID, QtyPerVItem) VALUES "
        "(1, 'T-1', 'Tepung', 10000, 10000, 1)");
    db.exec(
        "INSERT INTO APInv (APInvoiceID, VendorID, InvoiceNo, InvoiceDate, DueDate, InvoiceAmount, Owing,"
        " GLYear, GLPeriod, Posted, CurrencyID, IsBalance, UpdateNo) VALUES"
        " (1, 10000, 'F-1', '2024-03-01', '2024-03-31', 1000000, 1000000, 2024, 3, 0, 1, 0, 1);"
        "INSERT INTO APInvDet (APInvoiceID, Seq, GLAccountID, SubAccount1ID, GLAmount) VALUES (1, 1, 2, 5, "
        "1000000);"
        "INSERT INTO APCheq (ChequeID, ChequeNo, VendorID, BankID, GLYear, GLPeriod, ChequeDate, ChequeAmount,"
        " Reconciled, Posted, Void, PaidBy, UpdateNo) VALUES"
        " (1, 'C-1', 10000, 1, 2024, 3, '2024-03-10', 500000, 0, 0, 0, -1, 1);"
        "INSERT INTO APInvChq (APInvoiceID, ChequeID, Seq, PaymentAmount) VALUES (1, 1, 1, 500000)");
    db.exec(
        "INSERT INTO ARPmt (PaymentID, ChequeNo, CustomerID, BankID, GLYear, GLPeriod, PaymentDate,"
        " ChequeAmount, Reconciled, Posted, UpdateNo) VALUES (1, 'R-1', 10000, 1, 2024, 3, '2024-03-10',"
        " 500000, 0, 0, 1);"
        "INSERT INTO ARInvPmt (ARInvoiceID, PaymentID, Seq, PaymentAmount) VALUES (1, 1, 1, 500000)");
    // A second ARInv row, ID 2, with IsBalance 1 and period 2/2024, alongside row 1 inserted
    // further down for period 4/2025.
    db.exec(
        "INSERT INTO ARInv (ARInvoiceID, CustomerID, InvoiceNo, InvoiceDate, InvoiceAmount, Owing, GLYear,"
        " GLPeriod, Posted, CurrencyID, IsBalance, UpdateNo, WarehouseID, Printed, SOInvoice) VALUES"
        " (2, 10000, 'SA-1', '2024-02-29', 1000000, 1000000, 2024, 2, 0, 1, 1, 1, 1, 0, 0)");
    db.exec(
        "INSERT INTO Bank (BankID, BankName, CurrencyID, BankGLAccountID) VALUES (1, 'BCA', 1, 1);"
        "INSERT INTO BankIn (BankInID, BankInNo, GLYear, GLPeriod, BankInDate, Description, BankInAmount, "
        "BankID,"
        " Posted, UpdateNo) VALUES (1, '1001', 2025, 4, '2025-04-10', 'Setoran', 100000, 1, 1, 1);"
        "INSERT INTO BankInDet (BankInID, Seq, GLAccountID, SubAccount1ID, GLAmount) VALUES (1, 1, 2, 5, "
        "100000);"
        "INSERT INTO BankOut (BankOutID, BankOutNo, GLYear, GLPeriod, BankOutDate, Description, BankOutAmount,"
        " BankID, Posted, UpdateNo) VALUES (1, '1001', 2025, 4, '2025-04-11', 'Bayar', 50000, 1, 1, 1);"
        "INSERT INTO BankOutDet (BankOutID, Seq, GLAccountID, GLAmount, LineDescription) VALUES (1, 1, 2,"
        " 50000, 'Listrik');"
        "INSERT INTO Bank (BankID, BankName, CurrencyID, BankGLAccountID) VALUES (2, 'Kas', 1, 1);"
        "INSERT INTO BankTransfer (TransferID, TransferNo, GLYear, GLPeriod, TransferDate, Description,"
        " FromBankID, ToBankID, TransferAmount, Posted, UpdateNo)"
        " VALUES (1, '1001', 2025, 4, '2025-04-12', 'Setor', 1, 2, 70000, 0, 1)");
    // The warehouse holds 5 units of item 10000 on hand, from adjustment 2. Adjustment 1 has no
    // unit cost, and the count records a system quantity of 3.
    db.exec(
        "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat');"
        "INSERT INTO IAdjust (AdjustmentID, GLYear, GLPeriod, AdjDate, AdjDescription, WarehouseID, Posted,"
        " UpdateNo, IsBalance) VALUES (1, 2025, 4, '2025-04-14', 'Opname', 1, 0, 1, 0),"
        " (2, 2025, 3, '2025-03-31', 'Saldo Awal Persediaan', 1, 0, 1, 1);"
        "INSERT INTO IAdjDet (AdjustmentID, Seq, ItemID, Quantity, UnitCost) VALUES (1, 1, 10000, 2, NULL),"
        " (2, 1, 10000, 5, 1000000);"
        "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES (10000, 1, 5, 0);"
        "INSERT INTO IHist (ItemID, WarehouseID, GLYear, GLPeriod, TransType, TransDate, Quantity, UnitCost,"
        " TransDescription, AdjustmentID) VALUES (10000, 1, 2025, 3, 1, '2025-03-31', 5, 1000000, 'Saldo', 2);"
        "INSERT INTO ICount (ItemID, WarehouseID, CountDate, SystemQtyOnHand)"
        " VALUES (10000, 1, '2025-04-14', 3)");
    db.exec(
        "INSERT INTO Resource (ResourceID, ResourceName) VALUES (1, 'Mixer');"
        "INSERT INTO MOrder (OrderID, MfgOrderNo, OrderDate, OrderStatus, ItemID, QtyOrdered) VALUES"
        " (1, '10001', '2025-06-01', 2, 10000, 5);"
        "INSERT INTO MOrdMtl (OrderID, Seq, MaterialItemID, QtyOrdered) VALUES (1, 1, 10000, 2);"
        "INSERT INTO MReceipt (ReceiptID, ReceiptNo, GLYear, GLPeriod, ReceiptDate, OrderID, MfgOrderNo,"
        " ItemID, WarehouseID, MtlWarehouseID, QtyReceived, QtyMixing, Posted, TotalAmount) VALUES"
        " (1, '1001', 2025, 6, '2025-06-02', 1, '10001', 10000, 1, 1, 1, 5, 0, 0);"
        "INSERT INTO MRecMtl (ReceiptID, Seq, MaterialItemID, WarehouseID, QtyUsed) VALUES (1, 1, 10000, 1, 2);"
        "INSERT INTO MRecRes (ReceiptID, Seq, ResourceID, HoursUsed, Task) VALUES (1, 1, 1, 2, 'Aduk');"
        "INSERT INTO POrder (OrderID, PurchaseOrderNo, OrderDate, OrderStatus, WarehouseID) VALUES"
        " (1, '10001', '2025-06-01', 2, 1);"
        "INSERT INTO IReceipt (ReceiptID, ReceiptNo, GLYear, GLPeriod, ReceiptDate, VendorID, WarehouseID,"
        " Posted, Printed, UpdateNo) VALUES (1, '1001', 2025, 6, '2025-06-01', 10000, 1, 0, 0, 1);"
        "INSERT INTO IRecDet (ReceiptID, Seq, VItemID, QtyReceived, UnitCost) VALUES (1, 1, 1, 1, 10000);"
        "INSERT INTO POReturn (ReturnID, ReturnNo, GLYear, GLPeriod, ReturnDate, ReceiptID, ReceiptNo,"
        " VendorID, WarehouseID, Posted, UpdateNo) VALUES (1, '1001', 2025, 6, '2025-06-02', 1, '1001',"
        " 10000, 1, 0, 1);"
        "INSERT INTO PORetDet (ReturnID, Seq, ReceiptID, VItemID, QtyReturn, UnitCost) VALUES"
        " (1, 1, 1, 1, 1, 10000)");
    db.exec(
        "INSERT INTO ARInv (ARInvoiceID, CustomerID, InvoiceNo, WarehouseID, InvoiceDate, InvoiceAmount, Owing,"
        " GLYear, GLPeriod, Printed, Posted, CurrencyID, IsBalance, UpdateNo) VALUES"
        " (1, 10000, '10001', 1, '2025-04-10', 1250000, 1250000, 2025, 4, 1, 0, 1, 0, 1);"
        "INSERT INTO ARInvDet (ARInvoiceID, Seq, ItemID, Quantity, UnitPrice, TaxCodes) VALUES"
        " (1, 1, 10000, 1, 1250000, NULL);"
        "INSERT INTO Carrier (CarrierID, CarrierName, Description) VALUES (1, 'Truk', 'B 1 CD');"
        "INSERT INTO Shipment (ShipmentID, OrderNo, CustomerID, ShippedDate, WarehouseID, CarrierID, GLPeriod,"
        " GLYear, Posted, BillOfLadingPrinted, UpdateNo) VALUES"
        " (1, '0001', 10000, '2025-04-10', 1, 1, 4, 2025, 0, 0, 1);"
        "INSERT INTO SOReturn (SOReturnID, ReturnNo, ShipmentID, ShipmentNo, CustomerID, ReturnDate,"
        " WarehouseID, CarrierID, GLPeriod, GLYear, Posted, BillOfLadingPrinted, UpdateNo) VALUES"
        " (1, '0001', 1, '0001', 10000, '2025-04-12', 1, 1, 4, 2025, 0, 0, 1);"
        "INSERT INTO ShipDet (ShipmentID, Seq, ItemID, QtyShipped, UnitPrice) VALUES (1, 1, 10000, 1, "
        "1250000);"
        "INSERT INTO SOrder (OrderID, OrderNo, OrderDate, CustomerID, OrderStatus, PkSlipPrinted, OrderAmount,"
        " UpdateNo) VALUES (1, '0001', '2025-04-10', 10000, 2, 0, 1250000, 1);"
        "INSERT INTO SOrdDet (OrderID, Seq, ItemID, QtyOrdered, UnitPrice) VALUES (1, 1, 10000, 1, 1250000)");
}

void chooseReport(core::ReportWizard& wizard, int row)
{
    // Selects the row by its index in the list, then moves the wizard on with the Next button.
    wizard.lboReports->setCurrentRow(row);
    wizard.btnNext->click();
}

void typeAndLeave(QLineEdit* box, const QString& text)
{
    box->setFocus();
    // Selecting everything first makes the typed keys replace the old text. Delete on that
    // selection empties the box, and Tab then takes the focus away, as a user leaving the box
    // would.
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

void typeFast(QWindow* window, const QString& keys)
{
    // Empty input sends nothing, which also keeps keys.at(0) below in range.
    if (keys.isEmpty()) return;
    // The other keys are queued on the application object as one function, so they arrive only
    // when an event loop next runs. That can be the loop of a modal dialog the first key opened.
    // QPointer drops the remaining keys if the window is destroyed first.
    QMetaObject::invokeMethod(
        qApp,
        [window = QPointer<QWindow>(window), rest = keys.mid(1)] {
            for (const QChar c : rest)
                if (window) QTest::keyClick(window, c.toLatin1());
        },
        Qt::QueuedConnection);
    // The first key is delivered at once, and any handling it starts runs before the queued keys
    // arrive.
    QTest::keyClick(window, keys.at(0).toLatin1());
}

QString typeIntoPicker(QWidget* window, const std::function<QWidget*()>& focus, const QString& fast,
                       const QString& later, const QString& picker, const QString& box)
{
    window->show();
    window->activateWindow();
    // Keys are delivered to the focused widget only after the window is active, so a test that
    // fails here would type nowhere.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget* target = focus();
    EXPECT_TRUE(target && target->hasFocus());
    QString searched;
    ModalScript script;
    // The handler runs while this function is still waiting inside typeFast, so writing to
    // `searched`, which it captures by reference, is valid.
    script.then<QDialog>(picker, [&](QDialog& dialog) {
        for (const QChar c : later) QTest::keyClick(dialog.windowHandle(), c.toLatin1());
        if (auto* edit = dialog.findChild<QLineEdit*>(box)) searched = edit->text();
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
    });
    typeFast(window->windowHandle(), fast);
    // Fails with the picker's name when the dialog never showed.
    EXPECT_TRUE(script.done()) << picker.toStdString();
    return searched;
}

std::vector<TfrmPreview*> shownPreviews()
{
    std::vector<TfrmPreview*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TfrmPreview*>(w); p && p->isVisible()) out.push_back(p);
    return out;
}

static QByteArray zipEntry(const QString& path, const char* entry)
{
    int err = 0;
    // Any failure — a file that cannot be opened, a missing entry, an entry that cannot be read —
    // gives an empty array.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z) return {};
    QByteArray out;
    zip_stat_t st;
    if (zip_stat(z, entry, 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(z, entry, 0)) {
            // Sized from the entry's uncompressed size before reading into it.
            out.resize(static_cast<qsizetype>(st.size));
            zip_fread(f, out.data(), st.size);
            zip_fclose(f);
        }
    }
    zip_close(z);
    return out;
}

std::map<int, std::map<QString, QString>> sheetCells(const QString& path)
{
    QStringList strings;
    // Collects the text of every t element in document order. A cell's shared-string index is its
    // position in this list.
    QXmlStreamReader ss(zipEntry(path, "xl/sharedStrings.xml"));
    while (!ss.atEnd())
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == u"t") strings << ss.readElementText();

    std::map<int, std::map<QString, QString>> rows;
    // The r and t attributes of each c element are kept until its v element is read. For example,
    // c r="B3" t="s" with v 2 gives rows[3]["B"] = strings[2]. An index past the list gives an
    // empty text.
    QXmlStreamReader xml(zipEntry(path, "xl/worksheets/sheet1.xml"));
    QString ref, type;
    static const QRegularExpression cellRef(QStringLiteral("^([A-Z]+)(\\d+)$"));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"c") {
            ref = xml.attributes().value("r").toString();
            type = xml.attributes().value("t").toString();
        } else if (xml.name() == u"v") {
            const QString v = xml.readElementText();
            const auto m = cellRef.match(ref);
            rows[m.captured(2).toInt()][m.captured(1)] = type == u"s" ? strings.value(v.toInt()) : v;
        }
    }
    return rows;
}

QStringList exportedTexts(const report::Document& document)
{
    // The temporary folder is removed when this function returns, after the sheet has been read.
    TempDir dir;
    const QString xlsx = dir.path() + QStringLiteral("/export.xlsx");
    report::exportXlsx(document, xlsx);
    QStringList out;
    for (const auto& [row, cells] : sheetCells(xlsx)) {
        // Column letters in the sheet's order: B before AA.
        std::vector<std::pair<QString, QString>> line(cells.begin(), cells.end());
        // The map orders column letters as strings, so "AA" comes before "B". Sorting stably by
        // length keeps that order within each length. For example, AA, B, C becomes B, C, AA.
        std::stable_sort(line.begin(), line.end(),
                         [](const auto& a, const auto& b) { return a.first.size() < b.first.size(); });
        for (const auto& cell : line) out << cell.second;
    }
    return out;
}

bool showsWhole(const QComboBox* box)
{
    // Fills the option the way the combo box paints itself, so the style reports the same text
    // field it would draw.
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.currentText = box->currentText();
    const QRect text = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    return box->fontMetrics().horizontalAdvance(box->currentText()) <= text.width();
}

bool showsWhole(const QLineEdit* box)
{
    // The box's own room for text: inside its frame and margins, two pixels either side.
    const QRect room = box->contentsRect().marginsRemoved(box->textMargins());
    // For example, with a contents rect 100 px wide and no text margins, text up to 96 px wide
    // counts as whole.
    return box->fontMetrics().horizontalAdvance(box->text()) <= room.width() - 2 * 2;
}

}  // namespace testing_support
