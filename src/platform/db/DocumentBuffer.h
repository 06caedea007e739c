#pragma once
// A document held in memory while its editor is open: the header row and its lines, edited
// freely and written together. Saving posts what is still being typed (lines first, so the
// header's checks see every line), then writes the header and every line change in one
// transaction; a failure rolls all of it back and leaves everything as the user typed it.
// Cancel discards every change. A change to a line first puts the header into edit, so the
// header's refusals (a posted document) guard the lines and its before-post rules (period
// test, UpdateNo, totals from the lines) run at every save. Where the header's table has
// `Posted`, the header is never written once it is posted in the file: a document posted
// since it was read fails with -4 and nothing is written.

#include <vector>

#include "platform/db/Dataset.h"
#include "platform/db/Event.h"

namespace db {

class DocumentBuffer : private DatasetListener {
public:
    // Both datasets switch to cached updates; open them before or after, as the editor needs.
    explicit DocumentBuffer(Dataset& header);
    ~DocumentBuffer() override;
    DocumentBuffer(const DocumentBuffer&) = delete;
    DocumentBuffer& operator=(const DocumentBuffer&) = delete;

    void addLines(Dataset& lines);
    Dataset& header() const { return *header_; }
    const std::vector<Dataset*>& lines() const { return lines_; }

    // Something would be written by save(): a typed change, a new, changed or deleted row.
    bool isModified() const;
    // Throws what failed (the header's rules, a required field, -4/-6/-8 from the file).
    void save();
    void cancel();

    // Inside save()'s transaction, after the header and lines are written and before the
    // commit: what the document writes beside itself (a posting, a ledger line) goes here, so
    // that it commits or rolls back with the document. A throw rolls everything back.
    Event<Dataset&> insideSave;
    // Inside the same transaction, before anything of the document is written: what must make
    // room for it (a deleted row holding its key) goes here.
    Event<Dataset&> beforeWrite;

private:
    void beforeChange(Dataset& ds) override;
    void datasetDestroyed(Dataset& ds) override;

    Dataset* header_;
    std::vector<Dataset*> lines_;
};

}  // namespace db
