/*
 * TfrmJVsPost ties the shared posting dialog to a JournalPosting for one scope. countUnposted
 * keeps the vouchers it counted, and post hands exactly those to JournalPosting::post.
 * offerJournalPosting builds the all-vouchers dialog and shows it only when something is unposted.
 */
#include "ledger/JVsPostForm.h"

#include <QLabel>

#include "platform/ui/ScreenPlacement.h"
#include "platform/ui/WindowParts.h"

TfrmJVsPost::TfrmJVsPost(db::Database& db, ledger::JournalScope scope, QWidget* parent)
    : ui::PostingDialog(parent), scope_(scope), posting_(db, scope)
{
    const bool opening = scope == ledger::JournalScope::OpeningBalances;
    setObjectName(opening ? QStringLiteral("frmJVBalancesPost") : QStringLiteral("frmJVsPost"));
    setWindowTitle(opening ? QStringLiteral("Posting Saldo Awal") : QStringLiteral("Posting Jurnal Umum"));
    // Both scopes show the same count wording.
    countText = QStringLiteral(" posting Jurnal Umum");
    // Both postings stop for the journal voucher editor only: a voucher open there is not
    // posted under it.
    entryWindowName = QStringLiteral("frmJV");
    entryWindowRefusal = QStringLiteral("Aplikasi konflik...\rSilahkan tutup form 'Journal Voucher/Umum'");
    recount();
}

int TfrmJVsPost::countUnposted()
{
    // Each recount replaces the kept list, so a later post works on the latest count.
    counted_ = posting_.unposted();
    return static_cast<int>(counted_.size());
}

ui::PostingOutcome TfrmJVsPost::post(const std::function<void()>& step)
{
    try {
        const ledger::PostingResult result = posting_.post(counted_, step);
        return {result.posted, result.message()};
    } catch (const ledger::PostingFailed& e) {
        // The failure carries the message for the vouchers skipped before it.
        throw ui::PostingFailure(e.what(), e.result().message());
    }
}

namespace ledger {

bool offerJournalPosting(db::Database& db, QWidget* over)
{
    TfrmJVsPost dialog(db, JournalScope::AllVouchers, over);
    // With nothing unposted, no dialog is shown and the result is false.
    if (dialog.documentCount() == 0) return false;
    if (over) ui::moveCentredOver(&dialog, over);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace ledger
