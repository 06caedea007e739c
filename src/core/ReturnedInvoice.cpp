#include "core/ReturnedInvoice.h"

namespace core {

ReturnedInvoice::ReturnedInvoice(db::Database& db, const Kind& kind)
    : kind_(kind),
      find_(db, "SELECT I." + kind.key + ", I.InvoiceAmount, I.PaidAmount, " + kind.settled + ", I.Description, " +
                    kind.posted + "\nFROM " + kind.table + " I\nWHERE I." + kind.link +
                    " = :source AND I.DeletedAt IS NULL\nORDER BY " + kind.order + "\nLIMIT 1"),
      update_(db, "UPDATE " + kind.table +
                      " SET InvoiceAmount = :InvoiceAmount, ReturnAmount = COALESCE(ReturnAmount, 0) + :returned,"
                      " Owing = :Owing, Description = :Description, UpdateNo = COALESCE(UpdateNo, 0) + 1\nWHERE " +
                      kind.key + " = :id")
{}

std::optional<ReturnedInvoice::Invoice> ReturnedInvoice::of(int64_t sourceId)
{
    find_.bind(":source", sourceId);
    if (!find_.step()) {
        find_.reset();
        return std::nullopt;
    }
    Invoice out;
    out.id = find_.getInt64(0);
    out.amount = find_.isNull(1) ? db::Money() : find_.getMoney(1);
    out.paid = find_.isNull(2) ? db::Money() : find_.getMoney(2);
    out.settled = find_.isNull(3) ? db::Money() : find_.getMoney(3);
    out.description = find_.getText(4);
    out.posted = !find_.isNull(5) && find_.getBool(5);
    find_.reset();
    return out;
}

void ReturnedInvoice::reduce(const Invoice& invoice, db::Money returned, const QString& returnNo)
{
    const db::Money amount = invoice.amount - returned;
    const db::Money owing = amount - invoice.paid - invoice.settled;
    if (!amount.withinLimit() || !owing.withinLimit()) throw db::MoneyOverflow();
    update_.bind(":InvoiceAmount", amount)
        .bind(":returned", returned)
        .bind(":Owing", owing)
        .bind(":Description", (invoice.description + kind_.label + returnNo).left(kind_.descriptionLength))
        .bind(":id", invoice.id)
        .exec();
}

}  // namespace core
