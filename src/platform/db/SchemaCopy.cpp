#include "platform/db/SchemaCopy.h"

#include <algorithm>
#include <cctype>

#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/db/ServerConnection.h"

namespace db {

namespace {

const ColumnDef* autoIncrement(const TableDef& t)
{
    for (const ColumnDef& c : t.columns)
        if (c.type == ColType::AutoInc) return &c;
    return nullptr;
}

// Rows go over in chunks of one statement each: a server company is written at one round
// trip per chunk instead of per row.
void copyTable(Database& from, Database& to, const TableDef& t)
{
    const ColumnDef* key = autoIncrement(t);
    std::string columns;
    for (const ColumnDef& c : t.columns) columns += (columns.empty() ? "\"" : ", \"") + c.name + "\"";
    // Both engines order a keyless table by its rowid, which is the order it was written in.
    Statement read(from, "SELECT " + columns + " FROM " + t.name + " ORDER BY " + (key ? "\"" + key->name + "\"" : "rowid"));

    const int width = int(t.columns.size());
    const int chunk = std::max(1, std::min(200, 8000 / std::max(1, width)));
    const auto insertFor = [&](int rows) {
        std::string sql = "INSERT INTO " + t.name + " (" + columns + ") VALUES ";
        for (int r = 0; r < rows; ++r) {
            sql += r ? ", (" : "(";
            for (int c = 0; c < width; ++c) sql += (c ? ", :p" : ":p") + std::to_string(r * width + c);
            sql += ")";
        }
        return Statement(to, sql);
    };
    Statement full = insertFor(chunk);
    std::vector<QVariant> pending;
    pending.reserve(size_t(chunk * width));
    const auto flush = [&](Statement& insert) {
        for (size_t i = 0; i < pending.size(); ++i) insert.bind((":p" + std::to_string(i)).c_str(), pending[i]);
        insert.exec();
        insert.reset();
        pending.clear();
    };
    while (read.step()) {
        for (int c = 0; c < width; ++c) pending.push_back(read.getValue(c));
        if (int(pending.size()) == chunk * width) flush(full);
    }
    if (!pending.empty()) {
        Statement tail = insertFor(int(pending.size()) / width);
        flush(tail);
    }

    // The file engine's counter follows the keys inserted; the server's sequences are set.
    if (to.isServer()) {
        // The server folds the program's names to lower case; the column is named as it holds it.
        std::string counted = key ? key->name : "rowid";
        std::transform(counted.begin(), counted.end(), counted.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        to.exec("SELECT setval(pg_get_serial_sequence('" + t.name + "', '" + counted + "'), COALESCE(MAX(" + counted +
                "), 0) + 1, false) FROM " + t.name);
    }
}

}  // namespace

void copyRows(Database& from, Database& to, const Schema& schema, const std::function<void(const std::string&)>& progress)
{
    // One moment of the source: its rows as one transaction saw them.
    from.exec(from.isServer() ? "BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY" : "BEGIN");
    try {
        Transaction tx(to);
        for (const TableDef& t : schema.tables()) {
            if (progress) progress(t.name);
            copyTable(from, to, t);
        }
        tx.commit();
    } catch (...) {
        from.exec("ROLLBACK");
        throw;
    }
    from.exec("COMMIT");
}

}  // namespace db
