/*
 * Posts receivables invoices by raising each customer's balance by the invoice amount, inside one
 * transaction. DocumentPosting claims each invoice, and CustomerBalance gathers the amounts per
 * customer before writing them.
 */
#include "receivables/InvoiceBalancePosting.h"

#include "receivables/CustomerBalance.h"

namespace receivables {

InvoiceBalancePosting::InvoiceBalancePosting(db::Database& db)
    : db_(db), posting_(db, QStringLiteral("ARInv"), QStringLiteral("ARInvoiceID"))
{}

core::DocumentPosting::Result InvoiceBalancePosting::post(const std::vector<core::CountedDocument>& counted,
                                                          const std::function<void()>& step)
{
    try {
        db::Transaction tx(db_);
        CustomerBalance balances(db_);
        db::Statement read(db_, "SELECT CustomerID, InvoiceAmount FROM ARInv WHERE ARInvoiceID = :ID");
        const auto result = posting_.post(
            counted,
            [&](const core::CountedDocument& d) {
                read.bind(":ID", d.key);
                // An invoice with no row or a null InvoiceAmount adds nothing, while the claim
                // still goes through.
                if (read.step() && !read.isNull(1)) balances.add(read.getInt64(0), read.getMoney(1));
                // The statement is reset so the same prepared read can be used again for the next
                // invoice.
                read.reset();
            },
            step);
        // Once per customer, however many invoices the run posted for it.
        balances.write();
        tx.commit();
        return result;
    } catch (const core::DocumentPostingFailed&) {
        // A posting failure passes through unchanged; any other exception is wrapped with 0.
        throw;
    } catch (const std::exception& e) {
        throw core::DocumentPostingFailed(e.what(), 0);
    }
}

bool InvoiceBalancePosting::post(const QVariant& invoiceId)
{
    const core::CountedDocument now = posting_.read(invoiceId);
    // An empty guard from read means the invoice cannot be claimed, so nothing is posted.
    if (now.guard.empty()) return false;
    return post({now}).posted == 1;
}

}  // namespace receivables
