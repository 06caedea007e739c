/*
 * Carries out the invoice cuts that posted returns make. keyOf() and columns() build SQL fragments
 * that a caller splices into its own read, and at() turns that read's columns back into an
 * Invoice. stage() applies a cut in memory, and writeStaged() sends every staged invoice in one
 * statement. Staged state is a vector of entries plus a map from invoice key to its position in
 * that vector, so a second cut of the same invoice within a run lands on the same entry, and
 * find() sees its latest state.
 */
#include "core/ReturnedInvoice.h"

#include "platform/db/StagedRows.h"

namespace core {

ReturnedInvoice::ReturnedInvoice(db::Database& db, const Kind& kind) : db_(db), kind_(kind) {}

std::string ReturnedInvoice::keyOf(const std::string& sourceColumn) const
{
    // A correlated subquery that picks one live invoice for the source document by kind_.order, so
    // a document with several invoices still yields a single key, and NULL when none is left.
    return "(SELECT I." + kind_.key + " FROM " + kind_.table + " I WHERE I." + kind_.link + " = " + sourceColumn +
           " AND I.DeletedAt IS NULL ORDER BY " + kind_.order + " LIMIT 1)";
}

std::string ReturnedInvoice::columns() const
{
    return "I." + kind_.key + ", I.InvoiceAmount, I.PaidAmount, " + kind_.settled + ", I.Description, " + kind_.posted;
}

std::optional<ReturnedInvoice::Invoice> ReturnedInvoice::at(const db::Statement& st, int first)
{
    // The first column is the key; a NULL there (keyOf finding no invoice) means no invoice, and
    // the other five columns are not read.
    if (st.isNull(first)) return std::nullopt;
    Invoice out;
    out.id = st.getInt64(first);
    // NULL money columns read as zero, so an invoice with no payment yet still gives an owing
    // amount.
    out.amount = st.isNull(first + 1) ? db::Money() : st.getMoney(first + 1);
    out.paid = st.isNull(first + 2) ? db::Money() : st.getMoney(first + 2);
    out.settled = st.isNull(first + 3) ? db::Money() : st.getMoney(first + 3);
    out.description = st.getText(first + 4);
    out.posted = !st.isNull(first + 5) && st.getBool(first + 5);
    return out;
}

ReturnedInvoice::Invoice ReturnedInvoice::reduced(const Invoice& invoice, db::Money returned,
                                                  const QString& returnNo) const
{
    Invoice out = invoice;
    out.amount = invoice.amount - returned;
    // Example: amount 1000, paid 300, settled 100 and returned 200 give amount 800 and owing 400;
    // with paid 900 instead, owing is -200, a credit.
    const db::Money owing = out.amount - invoice.paid - invoice.settled;
    // Both checks come before anything is stored, so stage() leaves the staged state untouched
    // when this throws.
    if (!out.amount.withinLimit() || !owing.withinLimit()) throw db::MoneyOverflow();
    out.description = (invoice.description + kind_.label + returnNo).left(kind_.descriptionLength);
    return out;
}

void ReturnedInvoice::stage(const Invoice& invoice, db::Money returned, const QString& returnNo)
{
    const Invoice after = reduced(invoice, returned, returnNo);
    // try_emplace records the next vector index only for an invoice not yet staged; an invoice
    // already staged keeps its slot, its state is replaced by the newer one, and its returned
    // total and count of returns accumulate.
    const auto [it, added] = stagedAt_.try_emplace(invoice.id, staged_.size());
    if (added) staged_.push_back({});
    Staged& s = staged_[it->second];
    s.invoice = after;
    s.returned += returned;
    ++s.returns;
}

const ReturnedInvoice::Invoice* ReturnedInvoice::find(int64_t id) const
{
    const auto it = stagedAt_.find(id);
    return it == stagedAt_.end() ? nullptr : &staged_[it->second].invoice;
}

void ReturnedInvoice::writeStaged()
{
    // An empty run issues no statement.
    if (staged_.empty()) return;
    db::StagedRows rows(6);
    rows.reserve(staged_.size());
    for (const Staged& s : staged_) {
        const Invoice& i = s.invoice;
        // Columns c0 to c5 in this order are key, new amount, run's total returned, owing,
        // description and count of returns; the UPDATE below reads them by these positions.
        rows.add(i.id)
            .add(i.amount)
            .add(s.returned)
            .add(i.amount - i.paid - i.settled)
            .add(i.description)
            .add(int64_t(s.returns));
    }
    rows.writeWith(db_, "UPDATE " + kind_.table +
                            " SET InvoiceAmount = s.c1, ReturnAmount = COALESCE(ReturnAmount, 0) + s.c2,"
                            " Owing = s.c3, Description = s.c4, UpdateNo = COALESCE(UpdateNo, 0) + s.c5\n"
                            "FROM staged_rows(:rows) s\nWHERE " +
                            kind_.table + "." + kind_.key + " = s.c0");
    // Cleared only after the write returns, so a later call does not apply the same cuts again.
    staged_.clear();
    stagedAt_.clear();
}

}  // namespace core
