#include "payables/InvoiceReduction.h"

namespace payables {

namespace {
constexpr int DescriptionLength = 50;
}

InvoiceReduction::InvoiceReduction(db::Database& db)
    : find_(db,
            "SELECT APInvoiceID, InvoiceAmount, PaidAmount, Description, Posted\n"
            "FROM APInv\n"
            "WHERE ReceiptID = :ReceiptID AND DeletedAt IS NULL\n"
            "ORDER BY APInvoiceID\n"
            "LIMIT 1"),
      update_(db,
              "UPDATE APInv SET InvoiceAmount = :InvoiceAmount, Owing = :Owing, Description = :Description\n"
              "WHERE APInvoiceID = :APInvoiceID"),
      lastSeq_(db, "SELECT COALESCE(MAX(Seq), 0) FROM APInvDet WHERE APInvoiceID = :APInvoiceID"),
      insertLine_(db,
                  "INSERT INTO APInvDet (APInvoiceID, Seq, GLAccountID, SubAccount1ID, SubAccount2ID, SubAccount3ID,"
                  " GLAmount)\n"
                  "VALUES (:APInvoiceID, :Seq, :GLAccountID, :SubAccount1ID, :SubAccount2ID, :SubAccount3ID,"
                  " :GLAmount)")
{}

std::optional<InvoiceReduction::Invoice> InvoiceReduction::ofReceipt(int64_t receiptId)
{
    find_.bind(":ReceiptID", receiptId);
    if (!find_.step()) {
        find_.reset();
        return std::nullopt;
    }
    Invoice out;
    out.id = find_.getInt64(0);
    out.amount = find_.isNull(1) ? db::Money() : find_.getMoney(1);
    out.paid = find_.isNull(2) ? db::Money() : find_.getMoney(2);
    out.description = find_.getText(3);
    out.posted = !find_.isNull(4) && find_.getBool(4);
    find_.reset();
    return out;
}

void InvoiceReduction::reduce(const Invoice& invoice, db::Money returned, const QString& returnNo,
                              const std::vector<Line>& lines)
{
    const db::Money amount = invoice.amount - returned;
    update_.bind(":InvoiceAmount", amount)
        .bind(":Owing", amount - invoice.paid)
        .bind(":Description", (invoice.description + QStringLiteral(" - PO Retur ") + returnNo).left(DescriptionLength))
        .bind(":APInvoiceID", invoice.id)
        .exec();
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
