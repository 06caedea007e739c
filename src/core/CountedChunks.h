#pragma once
// Reading a posting run's documents ahead, a chunk at a time: the run works its counted
// documents in order (core::DocumentPosting::post), and instead of one statement stepped per
// document, each chunk of documents is read by one statement per kind of row (headers, lines)
// driven from the chunk's keys staged in memory. A chunk of a few thousand keeps memory flat
// however long the run.

#include <cstddef>
#include <functional>
#include <vector>

#include "core/DocumentPosting.h"
#include "platform/db/StagedRows.h"

namespace core {

class CountedChunks {
public:
    static constexpr size_t DefaultChunk = 2048;

    // `counted` is the list the run works through; it must outlive this.
    explicit CountedChunks(const std::vector<CountedDocument>& counted, size_t chunk = DefaultChunk);

    // The place in its chunk of `d`, an element of `counted` (the run hands them over in order,
    // leaving out the skipped ones). When `d` is not in the chunk read last, the chunk starting
    // at `d` is read first: its keys are staged as `c0` (rowid = place in the chunk) and handed
    // to `read`, which reads the chunk's rows with statements over `staged_rows(…)` bound to them.
    // Documents skipped by the claim are read with the others; nothing asks for them.
    size_t place(const CountedDocument& d, const std::function<void(const db::StagedRows& keys)>& read);

private:
    const std::vector<CountedDocument>& counted_;
    size_t chunk_, begin_ = 0, end_ = 0;
    db::StagedRows keys_;
};

// Runs `read`, a chunk's statement over `staged_rows(:documents)` whose first column is the
// staged row's rowid, on the chunk's `keys`, handing each row's place in the chunk to `row`,
// which takes the rest of the row from `read`.
void readChunk(db::Statement& read, const db::StagedRows& keys, const std::function<void(size_t place)>& row);

}  // namespace core
