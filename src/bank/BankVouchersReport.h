#pragma once
// The printed voucher lists "Bank/Kas Masuk" (`TrptBankIns`) and "Bank/Kas Keluar"
// (`TrptBankOuts`), one report driven by the voucher's kind: one line per voucher of the list's
// statement as it stands (its filter and order included) and the "Total:" of the amounts.

#include <QVariantMap>

#include "bank/BankVoucher.h"
#include "platform/report/ListReport.h"

class TrptBankVouchers : public report::ListReport {
public:
    // `statement` and `params`: the list query's text and parameters.
    TrptBankVouchers(db::Database& db, const bank::VoucherKind& kind, const QString& statement,
                     const QVariantMap& params, bool quickReportA4);
};

class TrptBankIns : public TrptBankVouchers {
public:
    TrptBankIns(db::Database& db, const QString& statement, const QVariantMap& params, bool quickReportA4);
};

class TrptBankOuts : public TrptBankVouchers {
public:
    TrptBankOuts(db::Database& db, const QString& statement, const QVariantMap& params, bool quickReportA4);
};
