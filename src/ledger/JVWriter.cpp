/*
 * Writes journal vouchers as a JV header row plus JVDet line rows. JVCounter reads the next
 * identifier and number from JVCtl and stores them advanced by one, inserting the row the first
 * time. next() must come before advancePast(). JVWriter::refusal tests a voucher, and write()
 * inserts one voucher in its own transaction, stepping past identifiers or numbers another user
 * took. stage() queues vouchers and flushes them in bulk through staged_rows every StagedChunk
 * vouchers; the rest wait for writeStaged(). Posted and AutoReverse are inserted as 0 on both
 * paths.
 */
#include "ledger/JVWriter.h"

#include "ledger/LiveAccounts.h"
#include "ledger/PeriodTest.h"
#include "ledger/VoucherSums.h"
#include "platform/db/RowWriter.h"
#include "platform/db/StagedRows.h"

namespace ledger {

namespace {

void bindOptional(db::Statement& st, const char* name, const std::optional<int64_t>& v)
{
    // An empty optional binds SQL NULL.
    if (v) st.bind(name, *v);
    else st.bind(name, nullptr);
}

// Numbers outside this range start again at the bottom of it.
constexpr int64_t FirstNumber = 1001;
constexpr int64_t LastNumber = 10000000;

// Examples: 0 (no JVCtl row) becomes 1001, 10000001 becomes 1001, and 5000 stays 5000.
int64_t numberInRange(int64_t number) { return number < FirstNumber || number > LastNumber ? FirstNumber : number; }

// What write() refuses, as the error it throws.
void throwIfRefused(db::Database& db, const JVDocument& jv)
{
    // refusal only returns period, overflow, account or sub-account reasons, so a reason that is
    // neither the period nor a missing one is the overflow.
    if (const auto refused = JVWriter::refusal(db, jv))
        throw db::DbError(db::DbErrorKind::Other,
                          (*refused == SkipReason::PeriodOutOfRange ? periodRangeMessage()
                           : missingReason(*refused) ? notPostedBecause(*refused, QStringLiteral("Jurnal"))
                                                     : voucherOverflowMessage())
                              .toStdString());
}

}  // namespace

// Only the two missing reasons get text here. The nullopt for the others is how callers tell them
// apart.
std::optional<QString> missingReason(SkipReason reason)
{
    if (reason == SkipReason::AccountMissing) return missingAccountReason();
    if (reason == SkipReason::SubAccountMissing) return missingSubAccountReason();
    return std::nullopt;
}

QString voucherRefusalReason(SkipReason reason)
{
    if (const auto missing = missingReason(reason)) return *missing;
    if (reason == SkipReason::PeriodOutOfRange) return QStringLiteral("periodenya bukan 1 sampai 12");
    return QStringLiteral("jumlahnya melebihi batas yang dapat diposting");
}

namespace {

// A Seq of 0 counts as unset, and the 1-based position replaces it. For example, a second line
// with Seq 0 is stored as 2.
int lineSeq(const JVLine& line, int position) { return line.Seq != 0 ? line.Seq : position; }

// This order is shared by the VALUES list and by the staged row columns c0 to c20. Posted and
// AutoReverse come last, as constants.
const char* const HeaderColumns =
    "JVID, JVNumber, GLYear, GLPeriod, Source, TransType, TransDate, TransDescription, VendorID, APInvoiceID, "
    "ChequeID, CustomerID, ARInvoiceID, PaymentID, AdjustmentID, APReturnID, ARReturnID, BankID, BankInID, "
    "BankOutID, JVAmount, Posted, AutoReverse";
// 23 columns minus Posted and AutoReverse leaves 21: eight header fields, twelve links and
// JVAmount.
constexpr int StagedHeaderColumns = 21;  // all but the two constant flags
// These are seven columns, matching stagedLines_(7) and c0 to c6.
const char* const LineColumns = "JVID, Seq, GLAccountID, SubAccount1ID, SubAccount2ID, SubAccount3ID, GLAmount";

}  // namespace

JVCounter::JVCounter(db::Database& db)
    : read_(db, "SELECT NextJVID, NextJVNumber FROM JVCtl LIMIT 1"),
      insert_(db, "INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (:NextJVID, :NextJVNumber)"),
      update_(db, "UPDATE JVCtl SET NextJVID = :NextJVID, NextJVNumber = :NextJVNumber")
{
}

// With no JVCtl row both values are 0, so the identifier is 0 and the number becomes 1001. exists_
// tells advancePast whether to insert or update.
WrittenJV JVCounter::next()
{
    exists_ = read_.step();
    WrittenJV taken;
    taken.JVID = exists_ ? read_.getInt64(0) : 0;
    taken.JVNumber = exists_ ? read_.getInt64(1) : 0;
    // The reset lets the same read statement step again on the next call.
    read_.reset();
    taken.JVNumber = numberInRange(taken.JVNumber);
    return taken;
}

void JVCounter::advancePast(const WrittenJV& taken)
{
    db::Statement& st = exists_ ? update_ : insert_;
    // The stored values are the pair used plus one, so the next read returns fresh ones.
    st.bind(":NextJVID", taken.JVID + 1).bind(":NextJVNumber", taken.JVNumber + 1).exec();
    exists_ = true;
}

// The reserved pair is committed here, apart from any later voucher write.
WrittenJV takeJVNumbers(db::Database& db)
{
    db::Transaction tx(db);
    JVCounter counter(db);
    const WrittenJV taken = counter.next();
    counter.advancePast(taken);
    tx.commit();
    return taken;
}

JVWriter::JVWriter(db::Database& db)
    : db_(db),
      counter_(db),
      insertHeader_(db,
                    std::string("INSERT INTO JV (") + HeaderColumns +
                        ")\n"
                        "VALUES (:JVID, :JVNumber, :GLYear, :GLPeriod, :Source, :TransType, :TransDate, :TransDescription, "
                    ":VendorID, :APInvoiceID, :ChequeID, :CustomerID, :ARInvoiceID, :PaymentID, :AdjustmentID, "
                    ":APReturnID, :ARReturnID, :BankID, :BankInID, :BankOutID, :JVAmount, 0, 0)"),
      insertLine_(db,
                  std::string("INSERT INTO JVDet (") + LineColumns +
                      ")\n"
                      "VALUES (:JVID, :Seq, :GLAccountID, :SubAccount1ID, :SubAccount2ID, :SubAccount3ID, :GLAmount)"),
      stagedHeaders_(StagedHeaderColumns),
      stagedLines_(7)
{
}

std::optional<SkipReason> JVWriter::refusal(db::Database& db, const JVDocument& jv)
{
    // Checks run in order and the first failure wins: period, then the sum's overflow, then
    // accounts, then sub-accounts. A voucher with no lines can fail only the period test.
    if (!isLedgerPeriod(jv.GLPeriod)) return SkipReason::PeriodOutOfRange;
    VoucherSums sums;
    for (const JVLine& line : jv.lines) sums.add(line.GLAmount);
    if (sums.overflow()) return SkipReason::Overflow;
    const LiveAccounts& accounts = LiveAccounts::of(db);
    for (const JVLine& line : jv.lines)
        if (!accounts.contains(line.GLAccountID)) return SkipReason::AccountMissing;
    // A sub-account 0 is none, as the postings read it.
    const auto subMissing = [&](int list, const std::optional<int64_t>& sub) {
        // A sub-account id is tested against its list only when it is present and non-zero.
        return sub && *sub != 0 && !accounts.containsSub(list, *sub);
    };
    for (const JVLine& line : jv.lines)
        if (subMissing(1, line.SubAccount1ID) || subMissing(2, line.SubAccount2ID) || subMissing(3, line.SubAccount3ID))
            return SkipReason::SubAccountMissing;
    return std::nullopt;
}

WrittenJV JVWriter::write(const JVDocument& jv)
{
    // A refusal throws before the transaction opens, so nothing is written.
    throwIfRefused(db_, jv);
    VoucherSums sums;
    for (const JVLine& line : jv.lines) sums.add(line.GLAmount);

    db::Transaction tx(db_);

    WrittenJV taken = counter_.next();
    // These are references into taken, so the lines and advancePast use whatever pair
    // insertNumbered ends on.
    int64_t& id = taken.JVID;
    int64_t& number = taken.JVNumber;

    const JVLinks& l = jv.links;
    insertHeader_.bind(":GLYear", jv.GLYear)
        .bind(":GLPeriod", jv.GLPeriod)
        .bind(":Source", jv.Source)
        .bind(":TransType", jv.TransType)
        .bind(":TransDate", jv.TransDate)
        .bind(":TransDescription", jv.TransDescription)
        .bind(":JVAmount", sums.debits());
    bindOptional(insertHeader_, ":VendorID", l.VendorID);
    bindOptional(insertHeader_, ":APInvoiceID", l.APInvoiceID);
    bindOptional(insertHeader_, ":ChequeID", l.ChequeID);
    bindOptional(insertHeader_, ":CustomerID", l.CustomerID);
    bindOptional(insertHeader_, ":ARInvoiceID", l.ARInvoiceID);
    bindOptional(insertHeader_, ":PaymentID", l.PaymentID);
    bindOptional(insertHeader_, ":AdjustmentID", l.AdjustmentID);
    bindOptional(insertHeader_, ":APReturnID", l.APReturnID);
    bindOptional(insertHeader_, ":ARReturnID", l.ARReturnID);
    bindOptional(insertHeader_, ":BankID", l.BankID);
    bindOptional(insertHeader_, ":BankInID", l.BankInID);
    bindOptional(insertHeader_, ":BankOutID", l.BankOutID);

    // Another user may have taken the same identifier or number a moment ago: step past it,
    // the identifier when the primary key collided, else the number within the period.
    db::insertNumbered(id, number, "JVPK", MaxRetries,
                       [this](int64_t i, int64_t n) { insertHeader_.bind(":JVID", i).bind(":JVNumber", n).exec(); });

    counter_.advancePast(taken);

    int position = 0;
    // position counts every line, including those whose own Seq is kept.
    for (const JVLine& line : jv.lines) {
        ++position;
        insertLine_.bind(":JVID", id)
            .bind(":Seq", lineSeq(line, position))
            .bind(":GLAccountID", line.GLAccountID)
            .bind(":GLAmount", line.GLAmount);
        bindOptional(insertLine_, ":SubAccount1ID", line.SubAccount1ID);
        bindOptional(insertLine_, ":SubAccount2ID", line.SubAccount2ID);
        bindOptional(insertLine_, ":SubAccount3ID", line.SubAccount3ID);
        insertLine_.exec();
    }

    tx.commit();
    return taken;
}

void JVWriter::stage(JVDocument jv)
{
    // The refusal is thrown when the voucher is staged, not later at the flush.
    throwIfRefused(db_, jv);
    staged_.push_back(std::move(jv));
    if (staged_.size() >= StagedChunk) writeStaged();
}

// All queued vouchers are numbered from one counter read. The k-th gets JVID + k, and its number
// wraps through numberInRange. Example: a start of 9999999 gives 9999999, 10000000, then 1001.
void JVWriter::writeStaged()
{
    if (staged_.empty()) return;
    db::Transaction tx(db_);
    WrittenJV taken = counter_.next();
    db::StagedRows& headers = stagedHeaders_;
    db::StagedRows& lines = stagedLines_;
    // Rows from an earlier flush are cleared before this batch is built.
    headers.clear();
    lines.clear();
    for (size_t k = 0; k < staged_.size(); ++k) {
        if (k > 0) {
            ++taken.JVID;
            taken.JVNumber = numberInRange(taken.JVNumber + 1);
        }
        const JVDocument& jv = staged_[k];
        VoucherSums sums;
        for (const JVLine& line : jv.lines) sums.add(line.GLAmount);
        const JVLinks& l = jv.links;
        headers.add(taken.JVID)
            .add(taken.JVNumber)
            .add(jv.GLYear)
            .add(jv.GLPeriod)
            .add(jv.Source)
            .add(jv.TransType)
            .add(jv.TransDate)
            .add(jv.TransDescription);
        // The links go in HeaderColumns order, VendorID to BankOutID, as columns c8 to c19.
        for (const auto* link : {&l.VendorID, &l.APInvoiceID, &l.ChequeID, &l.CustomerID, &l.ARInvoiceID,
                                 &l.PaymentID, &l.AdjustmentID, &l.APReturnID, &l.ARReturnID, &l.BankID, &l.BankInID,
                                 &l.BankOutID})
            headers.add(*link);
        headers.add(sums.debits());
        int position = 0;
        for (const JVLine& line : jv.lines)
            lines.add(taken.JVID)
                .add(lineSeq(line, ++position))
                .add(line.GLAccountID)
                .add(line.SubAccount1ID)
                .add(line.SubAccount2ID)
                .add(line.SubAccount3ID)
                .add(line.GLAmount);
    }
    // The bulk statements are built once, on the first flush. They read c0 to c20 in rowid order
    // and append 0, 0 for Posted and AutoReverse.
    if (!insertStagedHeaders_) {
        std::string columns;
        for (int i = 0; i < StagedHeaderColumns; ++i) columns.append("c").append(std::to_string(i)).append(", ");
        insertStagedHeaders_.emplace(db_, std::string("INSERT INTO JV (") + HeaderColumns + ")\nSELECT " + columns +
                                              "0, 0 FROM staged_rows(:rows) ORDER BY rowid");
        insertStagedLines_.emplace(db_, std::string("INSERT INTO JVDet (") + LineColumns +
                                            ")\nSELECT c0, c1, c2, c3, c4, c5, c6 FROM staged_rows(:rows) ORDER BY rowid");
    }
    headers.bindTo(*insertStagedHeaders_, ":rows");
    try {
        insertStagedHeaders_->exec();
    } catch (const db::DbError& e) {
        // The statement left nothing behind; one by one, each collision is stepped past.
        if (e.kind() != db::DbErrorKind::Duplicate) throw;
        // On a duplicate, each voucher goes through write(), which reads and advances the counter
        // itself, so this batch's taken is not recorded.
        for (const JVDocument& jv : staged_) write(jv);
        tx.commit();
        staged_.clear();
        return;
    }
    lines.bindTo(*insertStagedLines_, ":rows");
    // The lines are inserted only after every header went in.
    insertStagedLines_->exec();
    // taken holds the last voucher's pair, so the counter moves past the whole batch.
    counter_.advancePast(taken);
    tx.commit();
    // The queue is cleared only after the commit; if anything throws, the vouchers stay queued.
    staged_.clear();
}

}  // namespace ledger
