/*
 * Keeps the newest values a run sets for each key, with `at_` giving each key's place in `rows_`,
 * which stays in the order keys were first set. `write()` stages each row as its key followed by
 * its values and runs one UPDATE that joins the staged rows on the key, then empties both.
 */
#include "platform/db/StagedUpdate.h"

#include <stdexcept>

#include "platform/db/StagedRows.h"

namespace db {

StagedUpdate::StagedUpdate(Database& db, const std::string& table, const std::string& key,
                           std::vector<std::string> columns)
    : db_(db), columns_(columns.size())
{
    // The key takes staged column c0, so at most MaxColumns - 1 columns fit: 31 columns make 32
    // staged ones.
    if (columns.empty() || int(columns.size()) >= StagedRows::MaxColumns)
        throw std::invalid_argument("StagedUpdate: column count out of range");
    std::string set;
    for (size_t i = 0; i < columns.size(); ++i)
        set.append(i ? ", " : "").append(columns[i]).append(" = s.c").append(std::to_string(i + 1));
    // For columns {a, b}: `SET a = s.c1, b = s.c2 … WHERE table.key = s.c0`.
    sql_ = "UPDATE " + table + " SET " + set + "\nFROM staged_rows(:rows) s\nWHERE " + table + "." + key + " = s.c0";
}

const std::vector<int64_t>* StagedUpdate::find(int64_t key) const
{
    const auto it = at_.find(key);
    return it == at_.end() ? nullptr : &rows_[it->second].second;
}

void StagedUpdate::set(int64_t key, std::vector<int64_t> values)
{
    if (values.size() != columns_) throw std::invalid_argument("StagedUpdate: a value for every column");
    // A key set again keeps its first place and only has its values replaced, so each key is
    // staged once.
    const auto [it, added] = at_.try_emplace(key, rows_.size());
    if (added)
        rows_.emplace_back(key, std::move(values));
    else
        rows_[it->second].second = std::move(values);
}

int StagedUpdate::write()
{
    if (rows_.empty()) return 0;
    StagedRows staged(int(columns_) + 1);
    staged.reserve(rows_.size());
    for (const auto& [key, values] : rows_) {
        staged.add(key);
        for (int64_t v : values) staged.add(v);
    }
    Statement update(db_, sql_);
    staged.bindTo(update, ":rows");
    const int changed = update.exec();
    // Cleared only after `exec` returns; when it throws, the staged changes stay.
    rows_.clear();
    at_.clear();
    return changed;
}

}  // namespace db
