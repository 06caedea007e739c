// Reading a run's counted documents ahead a chunk at a time.
#include <gtest/gtest.h>

#include "core/CountedChunks.h"

namespace {

TEST(CountedChunksTest, ReadsEachChunkOnceFromTheFirstDocumentAskedForAndPlacesTheDocumentsInIt)
{
    std::vector<core::CountedDocument> counted;
    for (int key = 101; key <= 108; ++key) counted.push_back({key, {}});
    core::CountedChunks chunks(counted, 3);
    std::vector<std::vector<int64_t>> reads;
    const auto read = [&](const db::StagedRows& keys) {
        reads.emplace_back();
        for (size_t row = 0; row < keys.rows(); ++row) reads.back().push_back(keys.at(row, 0).integer);
    };
    // The run leaves out what its claim skipped (the third and sixth), asking for the rest in order.
    std::vector<size_t> places;
    for (size_t i : {0u, 1u, 3u, 4u, 6u, 7u}) places.push_back(chunks.place(counted[i], read));
    EXPECT_EQ(places, (std::vector<size_t>{0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(reads, (std::vector<std::vector<int64_t>>{{101, 102, 103}, {104, 105, 106}, {107, 108}}));

    const core::CountedDocument stranger{101, {}};
    EXPECT_THROW(chunks.place(stranger, read), std::logic_error);
}

}  // namespace
