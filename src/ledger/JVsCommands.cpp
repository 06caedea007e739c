/*
 * Carries out the journal lists' delete and copy commands on stored vouchers, and works out where
 * a new voucher starts. Both commands first re-read the voucher through readLiveVoucher, which
 * reports a conflict when the row is gone or carries DeletedAt. Both then refuse a voucher whose
 * Source is not "GL". deleteVoucher runs its checks and its change in one db::Transaction: it
 * either stamps DeletedAt or removes the JVDet lines and then the JV header. readVoucherCopy only
 * reads the header's description and reversal flag and the lines in Seq order.
 */
#include "ledger/JVsCommands.h"

#include <stdexcept>

#include "core/SharedRoutines.h"
#include "platform/db/DbError.h"
#include "platform/db/RowWriter.h"
#include "platform/db/Clock.h"
#include "platform/ui/Messages.h"

namespace ledger {

namespace {

// What the commands check before acting: the source, the number quoted in refusal messages, and
// whether the voucher is posted.
struct StoredVoucher {
    QString Source;
    int64_t JVNumber = 0;
    bool Posted = false;
};

// The voucher as it stands now, inside the caller's transaction; gone or deleted is -6.
StoredVoucher readLiveVoucher(db::Database& db, int64_t jvid)
{
    db::Statement st(db, "SELECT Source, JVNumber, Posted FROM JV WHERE JVID = :JVID AND DeletedAt IS NULL");
    st.bind(":JVID", jvid);
    // No matching row means the voucher was removed or soft-deleted; it is reported as a conflict
    // on table JV, keyed by its JVID.
    if (!st.step()) db::raiseConflict(db, "JV", {{"JVID", QVariant(qint64(jvid))}});
    return {st.getText(0), st.getInt64(1), st.getBool(2)};
}

// The refusal names the voucher by its number, with the reason on a line of its own after "\r".
[[noreturn]] void refuseDeletion(int64_t number, const char* reason)
{
    throw ui::InputError("Tidak dapat menghapus Jurnal '" + QString::number(number) + "'...\r" +
                         QString::fromUtf8(reason));
}

// Any other Source, an empty one included, makes both deletion and copying refuse the voucher.
bool fromLedger(const StoredVoucher& v) { return v.Source == QLatin1String("GL"); }

}  // namespace

void deleteVoucher(db::Database& db, int64_t jvid, VoucherDeletion how)
{
    // BEGIN IMMEDIATE: nobody can post the voucher between the checks and the delete.
    db::Transaction tx(db);
    // Read inside the transaction, so the checks below see the voucher as it is when it is
    // changed.
    const StoredVoucher v = readLiveVoucher(db, jvid);
    // The source is tested before the posted flag, so a posted voucher from another source is
    // refused for its source.
    if (!fromLedger(v)) refuseDeletion(v.JVNumber, "Data tidak bersumber dari Buku Besar.");
    if (v.Posted) refuseDeletion(v.JVNumber, "Data telah diposting.");
    if (how == VoucherDeletion::Soft) {
        db::Statement mark(db, "UPDATE JV SET DeletedAt = :Now WHERE JVID = :JVID");
        mark.bind(":Now", db::Clock::instance().now()).bind(":JVID", jvid).exec();
    } else {
        // The lines go with their voucher: lines without a header would be shown and posted by
        // nothing, yet stay in the file.
        db::Statement lines(db, "DELETE FROM JVDet WHERE JVID = :JVID");
        lines.bind(":JVID", jvid).exec();
        db::Statement header(db, "DELETE FROM JV WHERE JVID = :JVID");
        header.bind(":JVID", jvid).exec();
    }
    // Nothing is committed unless both checks and every statement before this point succeeded.
    tx.commit();
}

NewVoucherDefaults journalVoucherDefaults(int defaultPeriodYYYY, int defaultPeriodPP, const QDate& today)
{
    NewVoucherDefaults d;
    // Year and period fall back independently: with no defaults set and today in March, the
    // voucher gets period 3 of today's year, while a set year with no period gives today's month
    // in the set year.
    d.GLPeriod = defaultPeriodPP > 0 ? defaultPeriodPP : today.month();
    d.GLYear = defaultPeriodYYYY > 0 ? defaultPeriodYYYY : today.year();
    d.TransDate = today;
    return d;
}

NewVoucherDefaults openingVoucherDefaults(int defaultPeriodYYYY, int defaultPeriodPP, const QDate& today)
{
    const QDate monthBefore = today.addMonths(-1);
    NewVoucherDefaults d;
    d.IsBalance = true;
    // A default year of 1 or more wins even when the period falls back to the month before today.
    d.GLYear = defaultPeriodYYYY >= 1 ? defaultPeriodYYYY : monthBefore.year();
    // A default period outside 1 to 12 is treated as not set.
    if (defaultPeriodPP >= 1 && defaultPeriodPP <= 12) {
        // The period before the working one, dated at the end of the month before it.
        d.GLPeriod = defaultPeriodPP - 1;
        // Period 1 has no period before it in the same year: a default of period 1 in year Y gives
        // period 12 of year Y-1.
        if (defaultPeriodPP == 1) {
            d.GLPeriod = 12;
            --d.GLYear;
        }
        d.TransDate = core::LDOM(QDate(d.GLYear, d.GLPeriod, 2));
    } else {
        // The previous month, dated at its own last day (never a day that month lacks).
        d.GLPeriod = monthBefore.month();
        // The year here is the default year when one is set, not the month-before's year: with
        // today in January and default year Y, the voucher gets period 12 of Y.
        d.TransDate = core::LDOM(QDate(d.GLYear, d.GLPeriod, 1).addMonths(1));
    }
    return d;
}

VoucherCopy readVoucherCopy(db::Database& db, int64_t sourceJVID)
{
    const StoredVoucher source = readLiveVoucher(db, sourceJVID);
    // Unlike deletion, this refusal is a std::runtime_error with an English message.
    if (!fromLedger(source))
        throw std::runtime_error(
            ("Unable to copy JV '" + QString::number(source.JVNumber) + "'...\rIts source is not GL").toStdString());

    db::Statement header(db, "SELECT TransDescription, AutoReverse FROM JV WHERE JVID = :JVID");
    header.bind(":JVID", sourceJVID).step();
    VoucherCopy copy;
    copy.TransDescription = header.getText(0);
    copy.AutoReverse = header.getBool(1);

    db::Statement lines(db,
                        "SELECT Seq, GLAccountID, SubAccount1ID, SubAccount2ID, SubAccount3ID, GLAmount\n"
                        "FROM JVDet WHERE JVID = :JVID\nORDER BY Seq");
    lines.bind(":JVID", sourceJVID);
    // A NULL sub-account column becomes an empty optional rather than 0.
    const auto optional = [&lines](int column) {
        return lines.isNull(column) ? std::nullopt : std::optional<int64_t>(lines.getInt64(column));
    };
    while (lines.step()) {
        JVLine line;
        // Seq is kept as stored, so the copy keeps the source's line numbering; the header's
        // document links are not read.
        line.Seq = lines.getInt(0);
        line.GLAccountID = lines.getInt64(1);
        line.SubAccount1ID = optional(2);
        line.SubAccount2ID = optional(3);
        line.SubAccount3ID = optional(4);
        line.GLAmount = lines.getMoney(5);
        copy.lines.push_back(line);
    }
    return copy;
}

}  // namespace ledger
