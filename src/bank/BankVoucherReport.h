#pragma once
// The printed voucher "Bank/Kas Masuk:  1005" (`TrptBankIn`) or "Bank/Kas Keluar:  1005"
// (`TrptBankOut`), one report driven by the voucher's kind: the voucher's number, period, date,
// bank (its name) and description, one line per voucher line with its amount as a debit, the
// account with its sub-accounts, and the total of the debits. A voucher without lines prints
// its header and no lines.

#include <QString>

#include <cstdint>

#include "bank/BankVoucher.h"
#include "platform/report/ListReport.h"

class TrptBankVoucher : public report::ListReport {
public:
    TrptBankVoucher(db::Database& db, const bank::VoucherKind& kind, int64_t selectedId, const QString& number,
                    bool quickReportA4);
};

class TrptBankIn : public TrptBankVoucher {
public:
    TrptBankIn(db::Database& db, int64_t selectedId, const QString& number, bool quickReportA4);
};

class TrptBankOut : public TrptBankVoucher {
public:
    TrptBankOut(db::Database& db, int64_t selectedId, const QString& number, bool quickReportA4);
};
