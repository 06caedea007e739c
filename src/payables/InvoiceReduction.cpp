#include "payables/InvoiceReduction.h"

namespace payables {

InvoiceReduction::InvoiceReduction(db::Database& db)
    : invoices_(db, {"APInv", "APInvoiceID", "ReceiptID", "I.Posted", "I.APInvoiceID", " - PO Retur ", 50}),
      lastSeq_(db, "SELECT COALESCE(MAX(Seq), 0) FROM APInvDet WHERE APInvoiceID = :APInvoiceID"),
      insertLine_(db,
                  "INSERT INTO APInvDet (APInvoiceID, Seq, GLAccountID, SubAccount1ID, SubAccount2ID, SubAccount3ID,"
                  " GLAmount)\n"
                  "VALUES (:APInvoiceID, :Seq, :GLAccountID, :SubAccount1ID, :SubAccount2ID, :SubAccount3ID,"
                  " :GLAmount)")
{}

std::optional<InvoiceReduction::Invoice> InvoiceReduction::ofReceipt(int64_t receiptId)
{
    return invoices_.of(receiptId);
}

void InvoiceReduction::reduce(const Invoice& invoice, db::Money returned, const QString& returnNo,
                              const std::vector<Line>& lines)
{
    invoices_.reduce(invoice, returned, returnNo);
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

}  // namespace payables
