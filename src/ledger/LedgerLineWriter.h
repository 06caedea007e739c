#pragma once
// The direct-line writer: postings that put a single line straight into the ledger history
// (bank vouchers, receivables payments, cash sales) write it through here. The line takes a
// journal identifier and number from `JVCtl`, which both stay used up although no journal
// voucher is written; the period totals do not see the line.

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

#include "ledger/JVWriter.h"

namespace ledger {

struct LedgerLine {
    int64_t GLAccountID = 0;
    int GLYear = 0;
    int GLPeriod = 0;
    QString Source;     // "AR", "AP"
    QString TransType;  // "Chq", "Pmt"
    QDate TransDate;
    db::Money Amount;
    QString TransDescription;
    // The journal identifier: the one taken from `JVCtl` when not given.
    std::optional<int64_t> JVID;
    // The partner and source document the line belongs to; NULL when not given.
    std::optional<int64_t> VendorID, APInvoiceID, ChequeID, CustomerID, ARInvoiceID, PaymentID;
};

class LedgerLineWriter {
public:
    explicit LedgerLineWriter(db::Database& db);

    // Writes one unreconciled line without sub-accounts and advances `JVCtl`, inside the
    // caller's transaction (a savepoint of it): a rolled-back posting leaves the counter as
    // it was. A period no total carries is refused before anything is written.
    WrittenJV write(const LedgerLine& line);

private:
    db::Database& db_;
    JVCounter counter_;
    db::Statement insert_;
};

}  // namespace ledger
