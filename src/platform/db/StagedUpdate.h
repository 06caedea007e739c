#pragma once
// Rows a run changes, some more than once (an invoice paid by two payments of one run): the
// newest values of each are kept in memory, where the run reads them in place of the stored
// ones, and all are written by one UPDATE … FROM staged_rows at the run's end, instead of one
// statement stepped per change.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/Database.h"

namespace db {

class StagedUpdate {
public:
    // `columns` are set, in this order, on the row of `table` whose `key` is each staged key.
    StagedUpdate(Database& db, const std::string& table, const std::string& key, std::vector<std::string> columns);

    // The values the run last set for `key`, in column order; nullptr when it set none.
    const std::vector<int64_t>* find(int64_t key) const;
    void set(int64_t key, std::vector<int64_t> values);

    // Writes every changed row once, with its newest values; returns how many rows changed.
    int write();

private:
    Database& db_;
    std::string sql_;
    size_t columns_;
    std::unordered_map<int64_t, size_t> at_;
    std::vector<std::pair<int64_t, std::vector<int64_t>>> rows_;
};

}  // namespace db
