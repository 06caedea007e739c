#pragma once
// Posting stored bank vouchers that are still unposted into unposted journal vouchers, one per
// voucher, for the ledger's journal posting to carry into the ledger later. The counted
// vouchers are claimed through the shared document posting (so a voucher changed, deleted or
// posted meanwhile is skipped, and an editor still holding it cannot save over it); then the
// claimed ones are read a chunk at a time, and their journal vouchers are staged and written as
// sets through ledger::JVWriter: "BR"/"Chq" ("BP" for payments), "No.
// Kwitansi " and the number, linked to the bank and the voucher, the bank's ledger account
// with the amount (a payment negated) and one line per voucher line with its account and
// amount negated (a payment unchanged) and its sub-accounts.
//
// Vouchers without a bank are never offered. A voucher whose bank has no ledger account, or
// whose lines do not add up to its amount (every voucher without lines), would give a journal
// voucher the journal posting can never take: it is left unposted and named instead.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "bank/BankVoucher.h"
#include "core/DocumentPosting.h"
#include "ledger/JVWriter.h"

namespace bank {

// The unposted live vouchers the posting leaves, by number.
struct RefusedVouchers {
    QStringList withoutAccount;  // their bank has no live ledger account
    QStringList unbalanced;      // their lines do not add up to the amount, or lack an account
    bool empty() const { return withoutAccount.isEmpty() && unbalanced.isEmpty(); }
    int count() const { return int(withoutAccount.size() + unbalanced.size()); }
    // The message naming them; empty when there are none.
    QString message(const VoucherKind& kind) const;
};

// A document whose journal voucher the ledger could never post (its period, or an amount or
// side beyond the accepted range) is refused before anything is written: the run leaves it
// unposted and names it (core::DocumentRefused), the others post.
void refuseWhatTheLedgerCannotTake(const ledger::JVWriter& writer, const ledger::JVDocument& jv,
                                   const VoucherKind& kind, const QString& number);

class VoucherJournalPosting : public core::PostingKind {
public:
    VoucherJournalPosting(db::Database& db, const VoucherKind& kind);

    // The condition on a row of the kind's table that the posting takes: a bank with a live
    // ledger account, and lines that add up to the amount.
    static QString postableCondition(const VoucherKind& kind);

    RefusedVouchers refused() const;

    // The statements that read a chunk of claimed vouchers, driven from their keys staged as
    // `staged_rows(:documents)`: the headers with their bank's live account, then the lines.
    static QStringList chunkReads(const VoucherKind& kind);

    // Claims the counted vouchers and writes their journal vouchers, in one transaction;
    // `step` once per voucher. Throws core::DocumentPostingFailed after rolling everything back.
    core::DocumentPosting::Result post(const std::vector<core::CountedDocument>& counted,
                                       const std::function<void()>& step = {});

private:
    const VoucherKind& kind_;
};

}  // namespace bank
