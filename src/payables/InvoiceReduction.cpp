#include "payables/InvoiceReduction.h"

#include "core/SharedRoutines.h"
#include "inventory/ItemAccounts.h"
#include "payables/InvoiceRules.h"

namespace payables {

InvoiceReduction::InvoiceReduction(db::Database& db)
    : invoices_(db, {"APInv", "APInvoiceID", "ReceiptID", "I.Posted", "I.APInvoiceID",
                     "CASE WHEN I.DiscountTaken = 1 THEN COALESCE(I.DiscountAmount, 0) ELSE 0 END", " - PO Retur ",
                     50}),
      lastSeq_(db, "SELECT COALESCE(MAX(Seq), 0) FROM APInvDet WHERE APInvoiceID = :APInvoiceID"),
      insertLine_(db,
                  "INSERT INTO APInvDet (APInvoiceID, Seq, GLAccountID, SubAccount1ID, SubAccount2ID, SubAccount3ID,"
                  " GLAmount)\n"
                  "VALUES (:APInvoiceID, :Seq, :GLAccountID, :SubAccount1ID, :SubAccount2ID, :SubAccount3ID,"
                  " :GLAmount)"),
      discount_(db,
                "SELECT DiscPC FROM APInv\n"
                "WHERE APInvoiceID = :APInvoiceID AND COALESCE(DiscountTaken, 0) = 0 AND DiscountAmount IS NOT NULL"),
      setDiscount_(db, "UPDATE APInv SET DiscountAmount = :DiscountAmount WHERE APInvoiceID = :APInvoiceID")
{}

std::optional<InvoiceReduction::Invoice> InvoiceReduction::ofReceipt(int64_t receiptId)
{
    return invoices_.of(receiptId);
}

void InvoiceReduction::reduce(const Invoice& invoice, db::Money returned, const QString& returnNo,
                              const std::vector<Line>& lines)
{
    invoices_.reduce(invoice, returned, returnNo);
    // A discount not yet taken is the percent of what is now owed, not of the amount before.
    discount_.bind(":APInvoiceID", invoice.id);
    if (discount_.step()) {
        const double pc = discount_.isNull(0) ? 0.0 : discount_.getDouble(0);
        discount_.reset();
        const std::optional<db::Money> d = invoiceDiscount(invoice.amount - returned, pc);
        setDiscount_.bind(":APInvoiceID", invoice.id);
        if (d)
            setDiscount_.bind(":DiscountAmount", *d);
        else
            setDiscount_.bind(":DiscountAmount", nullptr);
        setDiscount_.exec();
    } else {
        discount_.reset();
    }
    lastSeq_.bind(":APInvoiceID", invoice.id);
    lastSeq_.step();
    int seq = lastSeq_.isNull(0) ? 0 : lastSeq_.getInt(0);
    lastSeq_.reset();
    for (const Line& l : lines) {
        insertLine_.bind(":APInvoiceID", invoice.id).bind(":Seq", ++seq).bind(":GLAccountID", l.GLAccountID);
        const std::optional<int64_t>* subs[] = {&l.SubAccount1ID, &l.SubAccount2ID, &l.SubAccount3ID};
        const char* names[] = {":SubAccount1ID", ":SubAccount2ID", ":SubAccount3ID"};
        for (int i = 0; i < 3; ++i) {
            if (*subs[i])
                insertLine_.bind(names[i], **subs[i]);
            else
                insertLine_.bind(names[i], nullptr);
        }
        insertLine_.bind(":GLAmount", -l.amount).exec();
    }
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
        if (st.isNull(0) || st.isNull(1) || st.isNull(2)) continue;
        const long double cents = core::RoundIt(static_cast<long double>(st.getDouble(0)) *
                                                static_cast<long double>(st.getInt64(1)) / (db::Money::Scale / 100));
        const db::Money amount = db::Money::fromRaw(static_cast<int64_t>(cents) * (db::Money::Scale / 100));
        if (amount.isZero()) continue;
        const inventory::ItemAccount a = accounts.of(st.getInt(2), inventory::ItemAccountPurpose::Inventory);
        out.push_back({a.GLAccountID, a.SubAccount1ID, a.SubAccount2ID, a.SubAccount3ID, amount});
    }
    return out;
}

}  // namespace payables
