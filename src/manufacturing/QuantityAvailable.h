#pragma once
// The quantity each stock item will have as its open orders are met: it starts from what is
// available now in all warehouses (on hand less shipped but not yet taken off), takes off what
// open sales-order lines still have to deliver and adds what open purchase-order lines still
// have to bring (in stock units), line by line in the order of their requested dates, and marks
// every point below the item's minimum quantity. Reads only; writes nothing.

#include <QDate>
#include <QString>

#include <memory>
#include <vector>

namespace db {
class Database;
}

namespace manufacturing {

// What a report wizard chose: an item type and an item (0: every one) with the texts its boxes
// showed, and whether only the items that fall below their minimum count.
struct QuantityAvailableSelection {
    int itemTypeId = 0;
    QString typeName;
    int itemId = 0;
    QString itemText;
    bool belowMinOnly = false;

    // "Tipe: Bahan     Item: Tepung     <belowMinText>", the parts chosen, or "".
    QString label(const QString& belowMinText) const;
};

// One open order line as the projection reads it.
struct OpenOrderLine {
    enum class Kind { Sales, Purchase };
    Kind kind = Kind::Sales;
    double qtyOrdered = 0;  // stock units
    double qtyShipped = 0;  // shipped, or received; stock units
    bool completed = false;
    bool orderUnderway = false;     // a shipment (a receipt of goods) of the order is posted
    bool backorderable = false;     // the item's flag (sales lines)
    bool allowsBackorders = false;  // the customer's flag (sales lines)
};
// What the line does to the projection: minus what a sales line still has to deliver, plus
// what a purchase line still has to bring; the whole line until its order is underway.
double openQuantity(const OpenOrderLine& line);

struct AvailabilityLine {
    QDate requestedDate;
    QString orderType;  // "SO" or "PO"
    QString orderNo;
    double quantity = 0;
    double balance = 0;  // after the line
    QString name;        // the customer's or the vendor's
    bool belowMinimum = false;
};

struct ItemAvailability {
    int itemId = 0;
    QString itemNo;
    QString description;
    int itemTypeId = 0;
    QString typeName;
    double minimumQty = 0;
    double startBalance = 0;
    // The lines that change the projection, in their order.
    std::vector<AvailabilityLine> lines;

    bool startsBelowMinimum() const { return minimumQty > startBalance; }
};

// The items of inventory types (not deleted) that the selection keeps, by type name and item
// number, read one item at a time: a report shows its first items before the rest are
// projected. With `belowMinOnly` only the items whose projection falls below their minimum at
// some point are kept. Reading throws db::DbError.
class QuantityAvailableProjection {
public:
    QuantityAvailableProjection(db::Database& db, const QuantityAvailableSelection& selection);
    ~QuantityAvailableProjection();
    QuantityAvailableProjection(const QuantityAvailableProjection&) = delete;
    QuantityAvailableProjection& operator=(const QuantityAvailableProjection&) = delete;

    // The next item kept; false after the last, when the read ends.
    bool next(ItemAvailability& item);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Every item of the projection at once.
std::vector<ItemAvailability> projectQuantityAvailable(db::Database& db, const QuantityAvailableSelection& selection);

}  // namespace manufacturing
