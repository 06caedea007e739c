#pragma once
// The receipt document ("Penerimaan Barang"): one A5 landscape page (and its continuation
// pages) per receipt with the letterhead, the vendor, the receiving warehouse, the receipt's
// number, date and carrier, the quantities and vendor items received (no prices), the remarks
// and three signature boxes. Every receipt this report prints after its first carries
// "-COPY-", so rendering it again for a second copy marks that copy.

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "platform/report/Report.h"

namespace db {
class Database;
}
namespace report {
class SqlDataSource;
}

namespace purchasing {

// The freight terms of a receipt as the document names them ("" for an unknown code).
QString receiptFreightText(int frtPaymentMethod);

}  // namespace purchasing

class TrptInvReceiptWQ : public report::Report {
public:
    // The receipt `receiptId`; without one, the receipts not printed yet.
    TrptInvReceiptWQ(db::Database& db, std::optional<qint64> receiptId);
    ~TrptInvReceiptWQ() override;

    // The receipts the header query selects.
    int receiptCount();
    QList<qint64> receiptIds();

private:
    void buildLetterhead(report::Band& band);

    std::unique_ptr<report::SqlDataSource> receipts_;
    std::unique_ptr<report::SqlDataSource> lines_;
    int receiptsPrinted_ = 0;  // by this report, over every rendering
    int linesPrinted_ = 0;     // of the current receipt
    QString companyName_, companyAddress_, companyPhone_;
    QImage logo_;
};
