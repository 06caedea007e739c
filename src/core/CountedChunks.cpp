/*
 * Maps a document from the counted list to its place in a window of up to chunk_ entries starting
 * at that document, restaging keys and calling `read` only when it falls outside; readChunk steps
 * a statement bound to those keys.
 */
#include "core/CountedChunks.h"

#include <algorithm>
#include <stdexcept>

namespace core {

CountedChunks::CountedChunks(const std::vector<CountedDocument>& counted, size_t chunk)
    : counted_(counted), chunk_(std::max<size_t>(chunk, 1)), keys_(1)
{}

size_t CountedChunks::place(const CountedDocument& d, const std::function<void(const db::StagedRows& keys)>& read)
{
    if (counted_.empty() || &d < counted_.data() || &d >= counted_.data() + counted_.size())
        throw std::logic_error("CountedChunks: the document is not one of the counted");
    const size_t i = size_t(&d - counted_.data());
    if (i < begin_ || i >= end_) {
        begin_ = i;
        // E.g. chunk 2048, 3000 documents, index 2500: window 2500 to 2999.
        end_ = std::min(i + chunk_, counted_.size());
        keys_.clear();
        for (size_t k = begin_; k < end_; ++k) keys_.add(counted_[k].key);
        read(keys_);
    }
    return i - begin_;
}

void readChunk(db::Statement& read, const db::StagedRows& keys, const std::function<void(size_t place)>& row)
{
    read.reset();
    keys.bindTo(read, ":documents");
    while (read.step()) row(size_t(read.getInt64(0)));
    read.reset();
}

}  // namespace core
