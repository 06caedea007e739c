#pragma once
// The bills of materials ("Tagihan Material"): a work sheet for the production floor per
// production receipt, each on a page of its own, numbered from 1: the product with its
// quantity, order, order dates and status, the receipt's comments, its formula materials
// (location, item, quantity and a line to write the quantity actually used on) and its
// resource tasks (task, resource, hours and a line for the hours actually used). The column
// captions print once per receipt, above its first line of each kind. The page header (title
// and page number) prints only when two or more receipts are printed; nothing prints without
// a receipt.

#include <QString>

#include <memory>

#include "platform/report/Report.h"

namespace db {
class Database;
}
namespace report {
class SqlDataSource;
}

namespace manufacturing {

// Which receipts a bill-of-materials print takes (deleted receipts never, nor receipts whose
// item is gone).
struct BillSelection {
    enum class Kind { Unprinted, Order, Receipt };
    Kind kind = Kind::Unprinted;
    qint64 id = 0;

    static BillSelection unprinted() { return {}; }
    static BillSelection ofOrder(qint64 orderId) { return {Kind::Order, orderId}; }
    static BillSelection ofReceipt(qint64 receiptId) { return {Kind::Receipt, receiptId}; }

    // The condition line over `MReceipt O`, naming the parameter :SelectionID where it has one.
    QString condition() const;
};

}  // namespace manufacturing

class TrptBillofMtl : public report::Report {
public:
    TrptBillofMtl(db::Database& db, const manufacturing::BillSelection& selection, bool quickReportA4);
    ~TrptBillofMtl() override;

    // The receipts the print selects, in the order it prints them.
    int receiptCount();

private:
    void materialLevel(report::DataLevel& level, const QString& source, const QStringList& captions,
                       const QStringList& fields, bool* first);

    std::unique_ptr<report::SqlDataSource> receipts_;
    std::unique_ptr<report::SqlDataSource> formula_;
    std::unique_ptr<report::SqlDataSource> resources_;
    bool firstFormula_ = true;
    bool firstResource_ = true;
};
