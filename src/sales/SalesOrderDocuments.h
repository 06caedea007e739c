#pragma once
// The printed documents of sales orders: the quotation ("Quote") and the picking slip ("Bukti
// Pengambilan"); and of sales returns ("Retur Penjualan"), which share their heading. Each
// document starts a new page numbered 1 with the letterhead (the logo when the company has
// one), the customer, the delivery address ("Same" without one), the document's own boxes and
// the column headings; pages that continue a document's lines repeat that heading
// with "Page n". The quotation closes an order with its subtotal, taxes, total, currency,
// terms and the customer's message, and the company's invoice message at the foot of the
// page; the picking slip prints what is still to be picked of each line and closes with the
// order's total weight.

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

#include "platform/db/Money.h"
#include "platform/report/Report.h"

namespace core {
struct DocumentLetterhead;
}
namespace db {
class Database;
}
namespace report {
class SqlDataSource;
}

namespace sales {

// "Terms: C.O.D." for a cash customer; else "Terms: " with the discount ("2% 10   ") when it
// is above 0, then "Net <days>", or "Payable on Receipt" for 0 days.
QString quoteTerms(bool cod, double discPC, const QVariant& discDays, int netDays);

// "<description> @ <rate>%", or the description alone for a rate of 0 or less or a tax whose
// name holds "Quebec".
QString quoteTaxCaption(const QString& description, const QString& taxName, double rate);

// The letters of a line's `TaxCodes` (at most three, in order) that are one of the order's two.
QString applicableTaxCodes(const QString& lineCodes, const QString& tax1Code, const QString& tax2Code);

// What a picking slip asks to pick of a line: nothing unless the order is on order (status 2)
// and the line is not completed; after shipments only where the customer takes backorders and
// the item may be backordered; else ordered less shipped, never below 0.
struct PickingTerms {
    int orderStatus = 0;
    int numberOfShipments = 0;
    bool allowBackorders = false;
};
double qtyToPick(const PickingTerms& terms, double ordered, double shipped, bool completed, bool backorderable);

// The freight terms as the picking slip names them ("" for an unknown code).
QString pickingSlipFreightText(int frtPaymentMethod);

// The heading both documents share; a document adds its boxes, headings, lines and footer.
class SalesOrderDocument : public report::Report {
public:
    ~SalesOrderDocument() override;

    // The documents the document query selects, in their printed order.
    QList<qint64> orderIds();

protected:
    // `keyField` links a document row to its lines (the lines query's parameter of that name).
    SalesOrderDocument(db::Database& db, const QString& documentTitle, const QString& customerCaption,
                       const QString& ordersSql, const QString& linesSql,
                       const QString& keyField = QStringLiteral("OrderID"));

    // The delivery address box's caption and the text printed there without a delivery address.
    virtual QString shipToCaption(bool continuation) const;
    virtual QString sameAddressText(bool continuation) const;
    // The title of continuation pages (the first page's title by default).
    QString continuationTitle_;

    // The order's boxes right of and below the addresses, and the line headings.
    virtual void buildOrderBoxes(report::Band& band, double top, bool continuation) = 0;
    virtual void buildHeadings(report::Band& band, double top, bool continuation) = 0;
    // Builds the bands; the document's constructor calls it last.
    void build();
    // The band after an order's lines (its footer), `height` high.
    report::Band& orderFooter(double height);
    report::DataLevel& lines() { return *lines_level_; }

    static constexpr double kLine = 14;
    static constexpr double kWidth = 718;  // A4 portrait within 10 mm margins
    static constexpr double kBoxTop = 92;
    static constexpr double kHeadingsTop = 238;

    std::unique_ptr<report::SqlDataSource> orders_;
    std::unique_ptr<report::SqlDataSource> lineRows_;
    int linesPrinted_ = 0;  // of the current order, until its footer

private:
    void buildHeading(report::Band& band, bool continuation);

    QString documentTitle_, customerCaption_, keyField_;
    std::unique_ptr<core::DocumentLetterhead> letterhead_;
    report::DataLevel* lines_level_ = nullptr;
};

}  // namespace sales

class TrptQuote : public sales::SalesOrderDocument {
public:
    TrptQuote(db::Database& db, qint64 orderId);

protected:
    void buildOrderBoxes(report::Band& band, double top, bool continuation) override;
    void buildHeadings(report::Band& band, double top, bool continuation) override;
};

class TrptPickingSlip : public sales::SalesOrderDocument {
public:
    // The order `orderId` whatever its status; without one, the orders on order whose slip is not
    // printed yet, by number.
    TrptPickingSlip(db::Database& db, std::optional<qint64> orderId);

protected:
    void buildOrderBoxes(report::Band& band, double top, bool continuation) override;
    void buildHeadings(report::Band& band, double top, bool continuation) override;

private:
    double totOExtWeight_ = 0;
};

// The printed sales return: one per return (by `ReturnNo`), each from a new page numbered 1;
// the returned lines with their weights, "Total Berat" and the two signatures.
class TrptSOReturn : public sales::SalesOrderDocument {
public:
    // The return `returnId` whether printed or not; without one, the returns not printed yet.
    TrptSOReturn(db::Database& db, std::optional<qint64> returnId);

protected:
    void buildOrderBoxes(report::Band& band, double top, bool continuation) override;
    void buildHeadings(report::Band& band, double top, bool continuation) override;
    QString shipToCaption(bool continuation) const override;
    QString sameAddressText(bool continuation) const override;

private:
    double totExtWeight_ = 0;
};
