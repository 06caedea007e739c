#pragma once
// The journal-voucher writer: every posting that hands its document to the ledger writes one
// unposted voucher through here, inside its own transaction.

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "ledger/JournalPosting.h"
#include "platform/db/Database.h"
#include "platform/db/StagedRows.h"

namespace ledger {

// The source-document links a voucher can carry; empty ones are stored as NULL.
struct JVLinks {
    std::optional<int64_t> VendorID, APInvoiceID, ChequeID, CustomerID, ARInvoiceID, PaymentID, AdjustmentID,
        APReturnID, ARReturnID, BankID, BankInID, BankOutID;
};

struct JVLine {
    int64_t GLAccountID = 0;
    std::optional<int64_t> SubAccount1ID, SubAccount2ID, SubAccount3ID;
    db::Money GLAmount;   // debit positive, credit negative
    int Seq = 0;          // 0: the line's place in the voucher, counted from 1
};

struct JVDocument {
    int GLYear = 0;
    int GLPeriod = 0;
    QString Source;       // "AP", "AR", "SR", ...
    QString TransType;    // "Inv", "Chq", "Trx", ...
    QDate TransDate;
    QString TransDescription;
    JVLinks links;
    std::vector<JVLine> lines;
};

struct WrittenJV {
    int64_t JVID = 0;
    int64_t JVNumber = 0;
};

// The one-row counter `JVCtl`. Used inside a transaction: next() reads what the next voucher
// takes (an empty table starts at identifier 0; a number below 1001 or above 10,000,000
// starts again at 1001), advancePast() stores the numbers after the ones taken, creating the
// row when the table was empty.
class JVCounter {
public:
    explicit JVCounter(db::Database& db);
    WrittenJV next();
    void advancePast(const WrittenJV& taken);

private:
    db::Statement read_, insert_, update_;
    bool exists_ = false;
};

// Takes the next identifier and number for a voucher typed by hand and advances the counter
// at once, in a short transaction of its own: a voucher that is later cancelled still uses
// them up.
WrittenJV takeJVNumbers(db::Database& db);

// The reason that completes "… berikut tidak diposting karena " for a voucher refused for an
// account or sub-account that is not there (missingAccountReason(), missingSubAccountReason());
// none for the other reasons.
std::optional<QString> missingReason(SkipReason reason);
// The same for any reason of JVWriter::refusal(): the period, the amounts beyond the accepted
// range, the missing account or sub-account. The one wording of these reasons a document posting
// shares with the others, also where it finds them before its voucher is made (a period it tests
// first, amounts that overflow while it works them out).
QString voucherRefusalReason(SkipReason reason);

class JVWriter {
public:
    // A colliding identifier or number is stepped over this many times before the write fails.
    static constexpr int MaxRetries = 200;

    explicit JVWriter(db::Database& db);

    // Writes the header and lines of one unposted voucher numbered from `JVCtl`. Runs inside
    // the caller's transaction (a savepoint of it), so a rolled-back posting leaves the
    // counters as they were. `JVAmount` is the sum of the positive lines. A voucher whose
    // period no total carries, or whose lines or sides go beyond the accepted range of
    // amounts, is refused before anything is written.
    WrittenJV write(const JVDocument& jv);

    // Why write() would refuse the voucher (its period, a line or side beyond the accepted range
    // of amounts, a line whose account is not live in `GLAccnt` or whose sub-account is not live
    // in its list); nothing when it takes it.
    // A posting asks first, to leave such a document unposted and name it rather than fail its
    // whole run.
    static std::optional<SkipReason> refusal(db::Database& db, const JVDocument& jv);
    std::optional<SkipReason> refusal(const JVDocument& jv) const { return refusal(db_, jv); }

    // The set form, for a run of many vouchers. stage() judges a voucher as write() does and
    // keeps it; writeStaged() writes every staged voucher in staging order, numbered from
    // `JVCtl` as write() would number them one after the other, with one statement for the
    // headers and one for the lines, and advances the counter once. The rows are write()'s to
    // the identifier and number. Should a number run into a voucher already there, the staged
    // vouchers are written one by one through write(), which steps past it. stage() writes
    // every StagedChunk vouchers itself, so a long run stays in the same few pages of memory;
    // nothing else may take voucher numbers while vouchers are staged.
    static constexpr size_t StagedChunk = 256;
    void stage(JVDocument jv);
    void writeStaged();
    size_t staged() const { return staged_.size(); }

private:
    db::Database& db_;
    JVCounter counter_;
    db::Statement insertHeader_, insertLine_;
    std::optional<db::Statement> insertStagedHeaders_, insertStagedLines_;
    std::vector<JVDocument> staged_;
    db::StagedRows stagedHeaders_, stagedLines_;
};

}  // namespace ledger
