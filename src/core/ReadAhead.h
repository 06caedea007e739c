#pragma once
// The documents of a posting run read ahead, a chunk at a time, each chunk by one statement
// per table driven from the counted keys staged in memory, instead of statements stepped once
// per document. DocumentPosting::post claims every counted document before the first work and
// then works them in counted order, so the chunk read for a document holds it and the ones
// counted after it, as they stand after the claim; a document another user took meanwhile is
// read with them and never worked. The kind's work then takes its document from memory.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/DocumentPosting.h"
#include "platform/db/StagedRows.h"

namespace core {

// A document's lines put in their `seq` order. A chunk's lines are read ordered by their staged
// document alone (ORDER BY s.rowid), which the staged rows give without a sort; ordering by the
// line too would sort every line of the chunk.
template <class Line> void inSeqOrder(std::vector<Line>& lines)
{
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.seq < b.seq; });
}

template <class Document> class ReadAhead {
public:
    // A few thousand documents at a time: one statement reads them all, and memory stays flat
    // however long the run.
    static constexpr size_t Chunk = 2048;

    // `read` fills `into` (by key) with the documents whose keys are staged in `keys`: column c0
    // the key, the rowid its place in posting order (`ORDER BY s.rowid` keeps it). Each key is
    // staged once.
    using Read = std::function<void(const db::StagedRows& keys, std::unordered_map<int64_t, Document>& into)>;

    ReadAhead(const std::vector<CountedDocument>& counted, Read read, size_t chunk = Chunk)
        : counted_(counted), read_(std::move(read)), chunk_(chunk ? chunk : 1)
    {}

    // The document as its chunk read it; nullptr when it was not there (its row is gone).
    Document* find(const CountedDocument& d)
    {
        const int64_t key = d.key.toLongLong();
        auto it = docs_.find(key);
        if (it == docs_.end()) {
            readFrom(key);
            it = docs_.find(key);
        }
        return it == docs_.end() ? nullptr : &it->second;
    }

    // Runs `st` over the staged `keys` (bound as `:documents`), `row` once per result row; the
    // statement is reset after, also when `row` throws.
    template <class Row> static void each(db::Statement& st, const db::StagedRows& keys, Row&& row)
    {
        keys.readWith(st, ":documents", row);
    }

    // Runs `st` over the staged `keys` as each() does, `line(document, row)` once per result row
    // whose column 0 names a document already in `into` (its lines, after its header).
    template <class Line> static void eachLine(db::Statement& st, const db::StagedRows& keys,
                                               std::unordered_map<int64_t, Document>& into, Line&& line)
    {
        each(st, keys, [&](db::Statement& row) {
            const auto document = into.find(row.getInt64(0));
            if (document != into.end()) line(document->second, row);
        });
    }

private:
    // Reads the chunk starting at the counted document `key`: the works come in counted order,
    // so the place to start is found by walking on from the last chunk's end.
    void readFrom(int64_t key)
    {
        size_t at = next_;
        while (at < counted_.size() && counted_[at].key.toLongLong() != key) ++at;
        docs_.clear();
        keys_.clear();
        keys_.add(key);
        // Not met walking on (never in a run): it is read alone.
        if (at < counted_.size()) {
            std::unordered_set<int64_t> staged{key};
            size_t i = at + 1;
            for (; i < counted_.size() && keys_.rows() < chunk_; ++i) {
                const int64_t k = counted_[i].key.toLongLong();
                if (staged.insert(k).second) keys_.add(k);
            }
            next_ = i;
        }
        read_(keys_, docs_);
    }

    const std::vector<CountedDocument>& counted_;
    Read read_;
    size_t chunk_;
    size_t next_ = 0;
    db::StagedRows keys_{1};
    std::unordered_map<int64_t, Document> docs_;
};

}  // namespace core
