#include "inventory/AdjustmentCommands.h"

#include "core/SharedRoutines.h"
#include "ledger/JVsCommands.h"
#include "platform/db/RowWriter.h"
#include "platform/ui/Messages.h"

namespace inventory {

int64_t takeAdjustmentId(db::Database& db) { return db::takeCounter(db, "ItemCtl", "NextInvAdjustmentID", {}); }

OpeningStockStart openingStockStart(int defaultPeriodYYYY, int defaultPeriodPP, const QDate& today)
{
    // The period and year follow the opening balances of the ledger; the date is the end of
    // that period itself, where the stock stood when the books began.
    const ledger::NewVoucherDefaults d = ledger::openingVoucherDefaults(defaultPeriodYYYY, defaultPeriodPP, today);
    return {d.GLYear, d.GLPeriod, core::LDOM(QDate(d.GLYear, d.GLPeriod, 1).addMonths(1))};
}

void deleteOpeningStock(db::Database& db, int64_t adjustmentId)
{
    // BEGIN IMMEDIATE: nobody can post the document between the check and the delete.
    db::Transaction tx(db);
    db::Statement read(db, "SELECT Posted FROM IAdjust WHERE AdjustmentID = :AdjustmentID AND DeletedAt IS NULL");
    read.bind(":AdjustmentID", adjustmentId);
    if (!read.step()) db::raiseConflict(db, "IAdjust", {{"AdjustmentID", QVariant(qint64(adjustmentId))}});
    if (read.getBool(0))
        throw ui::InputError(QStringLiteral("Tidak dapat menghapus saldo awal persediaan...\rData telah diposting."));
    read.reset();
    // The lines go with their document: nothing would ever read or remove them afterwards.
    db::Statement lines(db, "DELETE FROM IAdjDet WHERE AdjustmentID = :AdjustmentID");
    lines.bind(":AdjustmentID", adjustmentId).exec();
    db::Statement header(db, "DELETE FROM IAdjust WHERE AdjustmentID = :AdjustmentID");
    header.bind(":AdjustmentID", adjustmentId).exec();
    tx.commit();
}

}  // namespace inventory
