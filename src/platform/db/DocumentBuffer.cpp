/*
 * Listens to the header and line datasets so that a line change first puts the header into edit,
 * and drives save and cancel across all of them. save() posts what is still being typed, writes
 * everything in one transaction with the two events around the writes, and marks the cached
 * updates as done only after the commit.
 */
#include "platform/db/DocumentBuffer.h"

#include <algorithm>

#include "platform/db/Schema.h"

namespace db {

DocumentBuffer::DocumentBuffer(Dataset& header) : header_(&header)
{
    header_->setCachedUpdates(true);
    header_->addListener(this);
}

DocumentBuffer::~DocumentBuffer()
{
    if (header_) header_->removeListener(this);
    for (Dataset* l : lines_) l->removeListener(this);
}

void DocumentBuffer::addLines(Dataset& lines)
{
    lines.setCachedUpdates(true);
    lines.addListener(this);
    lines_.push_back(&lines);
}

void DocumentBuffer::beforeChange(Dataset& ds)
{
    // A change to the header itself, an inactive header or one already in edit needs nothing.
    if (&ds == header_ || !header_ || !header_->isActive() || header_->isEditing()) return;
    header_->edit();
}

void DocumentBuffer::datasetDestroyed(Dataset& ds)
{
    if (&ds == header_) header_ = nullptr;
    // Without this, the destructor would call removeListener on a dataset that is already gone.
    std::erase(lines_, &ds);
}

bool DocumentBuffer::isModified() const
{
    const auto pending = [](const Dataset* d) {
        // A freshly inserted row nothing was typed into does not count by itself.
        return (d->isEditing() && (d->modified() || d->state() == DatasetState::Edit)) || d->hasPendingUpdates();
    };
    if (header_ && pending(header_)) return true;
    return std::any_of(lines_.begin(), lines_.end(), pending);
}

void DocumentBuffer::save()
{
    for (Dataset* l : lines_) l->checkBrowseMode();
    if (header_->isEditing()) header_->post();

    // A document posted meanwhile (by this user elsewhere or another) is no longer an editor's
    // to write, whatever its UpdateNo says: its stored lines must keep matching the ledger.
    const Schema* schema = header_->database().schema();
    const TableDef* table = schema ? schema->table(header_->updateTable().toStdString()) : nullptr;
    if (table && table->column("Posted")) header_->refuseWriteWhen(QStringLiteral("Posted"), 1);

    Transaction tx(header_->database());
    beforeWrite(*header_);
    header_->applyUpdates();
    for (Dataset* l : lines_) l->applyUpdates();
    insideSave(*header_);
    tx.commit();

    // Reached only when the commit succeeded; a throw before it skips commitUpdates, so the cached
    // changes stay pending.
    header_->commitUpdates();
    for (Dataset* l : lines_) l->commitUpdates();
}

void DocumentBuffer::cancel()
{
    for (Dataset* l : lines_) {
        l->cancel();
        l->cancelUpdates();
    }
    if (header_) {
        header_->cancel();
        header_->cancelUpdates();
    }
}

}  // namespace db
