/*
 * Hands out receivables document identifiers and numbers from the counter table ARInvCtl. take()
 * runs two takeCounter calls in one transaction, each with its own rule that maps the stored value
 * into range for that document type. InvoiceCounter works inside the caller's transaction instead.
 * read() gets the stored pair, write() inserts with it and store() writes the row back one past.
 * next() and storePast() do the same for a run of invoices.
 */
#include "receivables/InvoiceNumbering.h"

#include "core/SharedRoutines.h"
#include "platform/db/Database.h"
#include "platform/db/RowWriter.h"

namespace receivables {

namespace {

// A stored 0 becomes 1; any other value, negative ones too, passes through unchanged.
int64_t fromOne(int64_t v) { return v == 0 ? 1 : v; }

// Below `low` or above 10,000,000 the number starts again at 10001.
std::function<int64_t(int64_t)> restartBelow(int64_t low)
{
    // With low 10001, both 9999 and 10,000,001 give 10001, while 10001 and 10,000,000 stay as they
    // are.
    return [low](int64_t v) { return v < low || v > 10'000'000 ? 10001 : v; };
}

DocumentNumbers take(db::Database& db, const char* idColumn, const std::function<int64_t(int64_t)>& firstId,
                     const char* numberColumn, const std::function<int64_t(int64_t)>& restart)
{
    // Both counters are taken and committed together, so an identifier never goes out without its
    // number.
    db::Transaction tx(db);
    DocumentNumbers taken;
    taken.id = db::takeCounter(db, "ARInvCtl", idColumn, firstId);
    taken.number = QString::number(db::takeCounter(db, "ARInvCtl", numberColumn, restart));
    tx.commit();
    return taken;
}

const std::function<int64_t(int64_t)> InvoiceNumberRestart = restartBelow(1001);

}  // namespace

DocumentNumbers InvoiceNumbering::takeInvoice(db::Database& db)
{
    return take(db, "NextInvoiceID", {}, "NextInvoiceNo", InvoiceNumberRestart);
}

DocumentNumbers InvoiceNumbering::takeOrder(db::Database& db)
{
    return take(db, "NextOrderID", fromOne, "NextOrderNo", restartBelow(10001));
}

DocumentNumbers InvoiceNumbering::takeReturn(db::Database& db)
{
    return take(db, "NextReturnID", fromOne, "NextReturnNo", restartBelow(10001));
}

DocumentNumbers InvoiceNumbering::takeShipment(db::Database& db, const QDate& date)
{
    DocumentNumbers taken =
        take(db, "NextShipmentID", fromOne, "NextShipmentNo", [](int64_t v) { return v < 0 || v > 999 ? 1 : v; });
    // The month is not padded, so months 1 to 9 add one digit and months 10 to 12 add two.
    taken.number = core::AddNol(taken.number.toInt()) + QString::number(date.month()) + QString::number(date.year());
    return taken;
}

InvoiceCounter::InvoiceCounter(db::Database& db)
    : read_(db, "SELECT NextInvoiceID, NextInvoiceNo FROM ARInvCtl LIMIT 1"),
      insert_(db, "INSERT INTO ARInvCtl (NextInvoiceID, NextInvoiceNo) VALUES (:NextInvoiceID, :NextInvoiceNo)"),
      update_(db, "UPDATE ARInvCtl SET NextInvoiceID = :NextInvoiceID, NextInvoiceNo = :NextInvoiceNo")
{}

InvoiceCounter::Stored InvoiceCounter::read()
{
    Stored s;
    s.exists = read_.step();
    s.id = s.exists && !read_.isNull(0) ? read_.getInt64(0) : 0;
    // A missing row or a null column reads as 0, which the restart rule turns into 10001.
    s.number = InvoiceNumberRestart(s.exists && !read_.isNull(1) ? read_.getInt64(1) : 0);
    read_.reset();
    return s;
}

void InvoiceCounter::store(bool exists, int64_t id, int64_t number)
{
    db::Statement& store = exists ? update_ : insert_;
    // One past the pair used is stored, and the number is not wrapped here; read() applies the
    // restart rule when it comes back.
    store.bind(":NextInvoiceID", id + 1).bind(":NextInvoiceNo", number + 1).exec();
}

DocumentNumbers InvoiceCounter::write(const std::function<void(const DocumentNumbers&)>& insert)
{
    Stored s = read();
    db::insertNumbered(s.id, s.number, "ARInvPK", MaxRetries, [&insert](int64_t i, int64_t n) {
        insert({i, QString::number(n)});
    });
    store(s.exists, s.id, s.number);
    return {s.id, QString::number(s.number)};
}

std::vector<DocumentNumbers> InvoiceCounter::next(size_t count)
{
    std::vector<DocumentNumbers> out;
    out.reserve(count);
    Stored s = read();
    for (size_t k = 0; k < count; ++k) {
        // What write() reads back after storing the one before.
        if (k > 0) {
            ++s.id;
            // Trace: from id 5 and number 10,000,000, the second pair is id 6 and number 10001.
            s.number = InvoiceNumberRestart(s.number + 1);
        }
        out.push_back({s.id, QString::number(s.number)});
    }
    return out;
}

void InvoiceCounter::storePast(const DocumentNumbers& last) { store(read().exists, last.id, last.number.toLongLong()); }

}  // namespace receivables
