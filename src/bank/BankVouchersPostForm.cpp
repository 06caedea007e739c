/*
 * Implements the bank voucher posting dialog on top of the shared document posting dialog.
 * countUnposted keeps the vouchers that the posting will refuse, and post later names them in the
 * run's message, so the count must come before the post. The concrete dialog hands both the
 * refused list and the posting itself to bank::VoucherJournalPosting.
 */
#include "bank/BankVouchersPostForm.h"

namespace bank {

BankPostingDialog::BankPostingDialog(db::Database& db, const VoucherKind& kind, const QString& postable,
                                     QWidget* parent)
    : core::DocumentPostingDialog(db, kind.table, kind.idField, postable, {}, parent), kind_(kind)
{
    // These texts are built from the kind's name, so each kind's dialog names its own vouchers.
    countText = QStringLiteral(" posting ") + kind.name;
    entryWindowName = kind.instanceName;
    entryWindowRefusal = QStringLiteral("Aplikasi konflik...\rSilahkan tutup form '") + kind.name + QLatin1Char('\'');
    skipMessage = QStringLiteral("Satu atau lebih ") + kind.name +
                  QStringLiteral(
                      " tidak dapat diposting karena telah mengalami perubahan atau dihapus sejak data "
                      "terakhir ditampilkan.");
}

int BankPostingDialog::countUnposted()
{
    // Takes a snapshot at count time. post reports and steps over this snapshot, not a fresh list.
    refused_ = refusedNow();
    return core::DocumentPostingDialog::countUnposted() + refused_.count();
}

ui::PostingOutcome BankPostingDialog::post(const std::function<void()>& step)
{
    // The documents left unposted are named with the run's one message, whatever its end.
    const QString refusedMessage = refused_.message(kind_);
    // With both messages, joins them with a double line break; with only one, returns it as is.
    const auto withRefused = [&](const QString& skipped) {
        if (refusedMessage.isEmpty()) return skipped;
        return skipped.isEmpty() ? refusedMessage : skipped + QStringLiteral("\r\r") + refusedMessage;
    };
    try {
        ui::PostingOutcome outcome = runOwnPosting([&] { return outcomeOf(postCounted(step)); });
        // Adds one progress step per refused voucher, because the count included them.
        for (int i = 0; i < refused_.count(); ++i)
            if (step) step();
        outcome.skippedMessage = withRefused(outcome.skippedMessage);
        return outcome;
    } catch (const ui::PostingFailure& e) {
        // A failed run still carries the refused names in its skip message.
        throw ui::PostingFailure(e.what(), withRefused(e.skippedMessage()));
    }
}

}  // namespace bank

TfrmBankVouchersPost::TfrmBankVouchersPost(db::Database& db, const bank::VoucherKind& kind, QWidget* parent)
    : bank::BankPostingDialog(db, kind, bank::VoucherJournalPosting::postableCondition(kind), parent),
      posting_(db, kind)
{
    const bool receipts = kind.counter == bank::CounterTable::BankIn;
    setObjectName(receipts ? QStringLiteral("frmBankInPost") : QStringLiteral("frmBankOutPost"));
    setWindowTitle(receipts ? QStringLiteral("Posting BankIn") : QStringLiteral("Posting BankOut"));
    // recount runs here, in the derived constructor, so the virtual refusedNow dispatches to this
    // class and posting_ is already built.
    recount();
}

TfrmBankInPost::TfrmBankInPost(db::Database& db, QWidget* parent)
    : TfrmBankVouchersPost(db, bank::receiptKind(), parent)
{}

TfrmBankOutPost::TfrmBankOutPost(db::Database& db, QWidget* parent)
    : TfrmBankVouchersPost(db, bank::paymentKind(), parent)
{}
