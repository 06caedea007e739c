#pragma once
// What the purchase documents' editors (receipts of goods, purchase orders) share: the freight
// terms their box offers, the vendor as stored, the total of their lines, the check that every
// line is an item of the document's vendor, and the vendor-item pick for a line.

#include <QString>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

class QLabel;
class QTableView;

namespace db {
class Database;
class Query;
}  // namespace db

namespace ui {
class DatasetModel;
}

namespace purchasing {

// The freight terms as the purchase windows offer them, with what each stores (1 to 4).
std::vector<std::pair<QString, QVariant>> freightTerms();
// The refusal of a document saved without its freight term.
QString freightTermMissing();

struct StoredVendor {
    QString number;
    QString name;
    bool live = false;
    bool suspended = false;
};

// The vendor as stored, deleted ones included (a document keeps showing its vendor's number).
StoredVendor storedVendor(db::Database& db, const QVariant& vendorId);

// The vendor's address on one line in `address`, shown while there is a vendor.
void showVendorAddress(QLabel* address, const QVariant& vendorId);

// "No. Supplier '…' tidak ditemukan".
QString vendorNotFound(const QString& number);

// The sum of the lines' `ExtAmount` as the header's `OrderAmount` (empty without lines); false
// when a line's amount or the sum is beyond the amounts accepted. A line with a quantity
// (`qtyField`) and a price but no amount counts as beyond them.
bool linesTotal(const db::Query& lines, const QString& qtyField, QVariant& total);
// The header's `totalField` set to linesTotal() (the header put into edit when it changes);
// its result (true also while the header has no row).
bool updateOrderAmount(db::Query& header, const db::Query* lines, const QString& qtyField,
                       const QString& totalField = QStringLiteral("OrderAmount"));

// Refuses (focus on the line's "No. Item" cell, `itemColumn`) the first line whose vendor item
// is gone or belongs to another vendor than the header's; `document` names the document in
// the message ("penerimaan", "order").
void checkLinesAgainstVendor(db::Query& header, db::Query& lines, QTableView* grid, ui::DatasetModel* model,
                             int itemColumn, const QString& document);

// The vendor-item pick for the current line of a purchase document (a new line when there is
// none): the dialog under the line's `column` cell, offered only the header's vendor's items
// (all of them while it has none, and then the header takes the chosen item's vendor, given by
// `vendorOfItem`). Nothing changes when the dialog is cancelled or the vendor is refused.
struct LineVendorItemPick {
    db::Query* header = nullptr;
    db::Query* lines = nullptr;
    QTableView* grid = nullptr;
    ui::DatasetModel* model = nullptr;
    int column = 0;
    bool byDescription = false;
    QString vendorName;  // the vendor box's text, for the dialog's caption
    QChar typed;
    std::function<QVariant(qint64)> vendorOfItem;
};
void pickLineVendorItem(const LineVendorItemPick& p);

}  // namespace purchasing
