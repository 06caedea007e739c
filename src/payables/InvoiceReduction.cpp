/*
 * Stages the cuts a run of purchase returns makes to payables invoices and writes them together at
 * the end. join() and columns() give the SQL that at() reads back into a Read. stage() starts from
 * now(), lowers the invoice through invoices_, works out again a discount that follows the amount,
 * and queues negative lines numbered after the held last Seq. writeStaged() writes the invoices,
 * then the discounts, then the lines, and clears all held state, so every stage() of a run must
 * come before its single writeStaged().
 */
#include "payables/InvoiceReduction.h"

#include "core/SharedRoutines.h"
#include "inventory/ItemAccounts.h"
#include "payables/InvoiceRules.h"

namespace payables {

InvoiceReduction::InvoiceReduction(db::Database& db)
    : invoices_(db,
                {"APInv", "APInvoiceID", "ReceiptID", "I.Posted", "I.APInvoiceID",
                 "CASE WHEN I.DiscountTaken = 1 THEN COALESCE(I.DiscountAmount, 0) ELSE 0 END", " - PO Retur ", 50}),
      db_(db)
{}

std::string InvoiceReduction::join(const std::string& receiptColumn) const
{
    // A LEFT JOIN, so a receipt without an invoice still yields its row with null invoice columns,
    // and at() then returns none.
    return "LEFT JOIN APInv I ON I.APInvoiceID = " + invoices_.keyOf(receiptColumn);
}

std::string InvoiceReduction::columns() const
{
    // Order matters: after the shared invoice columns come DiscPC, the open-discount flag (not
    // taken but stated) and the highest line Seq or 0, which at() reads at rest, rest + 1 and rest
    // + 2.
    return invoices_.columns() +
           ", I.DiscPC, COALESCE(I.DiscountTaken, 0) = 0 AND I.DiscountAmount IS NOT NULL,"
           " (SELECT COALESCE(MAX(L.Seq), 0) FROM APInvDet L WHERE L.APInvoiceID = I.APInvoiceID)";
}

std::optional<InvoiceReduction::Read> InvoiceReduction::at(const db::Statement& st, int first)
{
    const std::optional<Invoice> invoice = core::ReturnedInvoice::at(st, first);
    if (!invoice) return std::nullopt;
    // The extras follow the shared columns; for example, with first 4 and a shared count of 6 they
    // sit at 10, 11 and 12.
    const int rest = first + core::ReturnedInvoice::ColumnCount;
    // Nulls read as a 0 percent, a discount that is not open and a last Seq of 0.
    return Read{*invoice, st.isNull(rest) ? 0.0 : st.getDouble(rest), !st.isNull(rest + 1) && st.getInt(rest + 1) != 0,
                st.isNull(rest + 2) ? 0 : st.getInt(rest + 2)};
}

InvoiceReduction::Invoice InvoiceReduction::now(const Read& read) const
{
    // A return later in the run must build on the copy an earlier return already cut, not on the
    // stale stored row it read.
    const Invoice* cut = invoices_.find(read.invoice.id);
    return cut ? *cut : read.invoice;
}

void InvoiceReduction::stage(const Read& read, db::Money returned, const QString& returnNo,
                             const std::vector<Line>& lines)
{
    const Invoice invoice = now(read);
    invoices_.stage(invoice, returned, returnNo);
    // try_emplace inserts a default Held only once per invoice; first is true on the run's first
    // return of it, the only Read whose stored discount and Seq are still current.
    const auto [at, first] = held_.try_emplace(invoice.id);
    Held& h = at->second;
    if (first) {
        // Keeps first-staged order, which the unordered map cannot give, so writeStaged() writes
        // discounts in a fixed order.
        heldOrder_.push_back(invoice.id);
        h.discountOpen = read.discountOpen;
        h.discountPercent = read.discountPercent;
        h.lastSeq = read.lastSeq;
    }
    // A discount not yet taken is the percent of what is now owed, not of the amount before.
    if (h.discountOpen) {
        // For example, an amount of 1,000.00 lowered by 200.00 at 2 percent gives a discount of
        // 16.00 instead of 20.00.
        h.discount = invoiceDiscount(invoice.amount - returned, h.discountPercent);
        h.discountSet = true;
        // A zero amount gives no discount: the discount stops being open, so later returns leave
        // it alone, but discountSet stays true and the empty value is still written.
        h.discountOpen = h.discount.has_value();
    }
    // Each line takes the next Seq after the held last one; with a last Seq of 3, two lines get 4
    // and 5 and the held value becomes 5.
    for (const Line& l : lines)
        lines_.add(invoice.id)
            .add(int64_t(++h.lastSeq))
            .add(l.GLAccountID)
            .add(l.SubAccount1ID)
            .add(l.SubAccount2ID)
            .add(l.SubAccount3ID)
            .add(-l.amount);
}

void InvoiceReduction::writeStaged()
{
    // All three writes run inside the caller's transaction: the invoices first, then their
    // discounts, then the new lines.
    invoices_.writeStaged();
    // Two columns, the invoice id and the discount, read as c0 and c1 below.
    db::StagedRows discounts(2);
    for (const int64_t id : heldOrder_) {
        const Held& h = held_.at(id);
        // Only invoices whose open discount was worked out again get an update.
        if (h.discountSet) discounts.add(id).add(h.discount);
    }
    discounts.writeWith(db_,
                        "UPDATE APInv SET DiscountAmount = s.c1\nFROM staged_rows(:rows) s\n"
                        "WHERE APInv.APInvoiceID = s.c0");
    // ORDER BY rowid inserts the lines in the order stage() queued them.
    lines_.writeWith(db_,
                     "INSERT INTO APInvDet (APInvoiceID, Seq, GLAccountID, SubAccount1ID, SubAccount2ID, SubAccount3ID,"
                     " GLAmount)\n"
                     "SELECT c0, c1, c2, c3, c4, c5, c6 FROM staged_rows(:rows) ORDER BY rowid");
    // Clearing lets a later run start from stored values and not from this run's Seq numbers and
    // discounts.
    held_.clear();
    heldOrder_.clear();
    lines_.clear();
}

std::vector<InvoiceReduction::Line> postedReturnLines(db::Database& db, int64_t receiptId)
{
    db::Statement st(db,
                     "SELECT D.QtyReturn, D.UnitCost, VI.ItemID\n"
                     "FROM POReturn R\n"
                     "JOIN PORetDet D ON D.ReturnID = R.ReturnID\n"
                     "LEFT JOIN VendItem VI ON VI.VItemID = D.VItemID\n"
                     "WHERE R.ReceiptID = :ReceiptID AND R.Posted = 1 AND R.DeletedAt IS NULL\n"
                     "ORDER BY R.ReturnID, D.Seq");
    st.bind(":ReceiptID", receiptId);
    inventory::ItemAccounts accounts(db);
    std::vector<InvoiceReduction::Line> out;
    while (st.step()) {
        // A row without a quantity, a cost or a matched vendor item, which the LEFT JOIN leaves
        // null, gives no line.
        if (st.isNull(0) || st.isNull(1) || st.isNull(2)) continue;
        // UnitCost is read as raw Money, so dividing by Scale / 100 gives cents before rounding;
        // if Scale were 10000, quantity 3 at raw 12345 gives 370.35, rounded to 370 cents.
        const long double cents = core::RoundIt(static_cast<long double>(st.getDouble(0)) *
                                                static_cast<long double>(st.getInt64(1)) / (db::Money::Scale / 100));
        const db::Money amount = db::Money::fromRaw(static_cast<int64_t>(cents) * (db::Money::Scale / 100));
        // A line that rounds to nothing is dropped, so no zero distribution line is written.
        if (amount.isZero()) continue;
        const inventory::ItemAccount a = accounts.of(st.getInt(2), inventory::ItemAccountPurpose::Inventory);
        out.push_back({a.GLAccountID, a.SubAccount1ID, a.SubAccount2ID, a.SubAccount3ID, amount});
    }
    return out;
}

}  // namespace payables
