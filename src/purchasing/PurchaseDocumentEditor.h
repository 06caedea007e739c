#pragma once
// The editor of a purchase document with vendor-item lines (receipts of goods, purchase
// orders): the lines' first columns are the quantity, the vendor item's number and description
// (both opening the vendor-item pick dialog on a typed key, a double click, a click or the
// ellipsis; Delete clears the vendor item) and the price, which every vendor item chosen sets
// to its stored price. Enter goes from the quantity to the description, the price, then the
// next line's quantity. A line without a vendor item is refused.

#include <functional>

#include "core/DocumentEditor.h"
#include "platform/db/Query.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace ui {
class MasterNumberBox;
}

namespace purchasing {

struct StoredVendor;

class PurchaseDocumentEditor : public core::DocumentEditor {
    Q_OBJECT
public:
    enum LineColumn { QtyColumn, VItemNoColumn, DescriptionColumn, PriceColumn, SubtotalColumn };

    PurchaseDocumentEditor(db::Database& db, ui::EditorSettings settings, QWidget* parent = nullptr);

    // Opens the vendor-item pick dialog under the current line's `column` cell, with `typed`
    // handed on to its search, and stores the chosen vendor item in the line. A document whose
    // lines choose among fewer vendor items offers its own choice instead.
    virtual void pickVendorItem(int column, QChar typed = {});

protected:
    // The header controls both documents share, created on `panel` and bound to the header:
    // the vendor (by number through the vendor pick dialog, by name, the vendors window
    // button, the address), the warehouse, carrier, freight terms, comments and the total
    // (read-only, grey), each stored in the editor's pointer `controls` names. The vendor
    // stored must exist and not be suspended; `suspended` words the refusal of a suspended one.
    // Returns the vendor number box.
    struct VendorAndShipping {
        QLineEdit*& vendorNo;
        QComboBox*& vendor;
        QToolButton*& vendorButton;
        QLabel*& address;
        QComboBox*& warehouse;
        QComboBox*& carrier;
        QComboBox*& freightPayment;
        QPlainTextEdit*& comments;
        QLineEdit*& amount;
    };
    ui::MasterNumberBox* buildVendorAndShipping(QWidget* panel, const VendorAndShipping& controls,
                                                std::function<QString(const StoredVendor&)> suspended);

    // A new document's `dateField` today, unposted, in the company's working period (else
    // today's month and year).
    void newDocumentDefaults(db::Dataset& header, const QString& dateField);

    // The vendor items' number and description as lookup fields of `lines`, and the price
    // following the vendor item; `vendorBox` gives the pick dialog its caption.
    void addVendorItemFields(db::Query& lines, QComboBox* vendorBox);
    QVariant vendorItemValue(const QVariant& vendorItemId, const QString& field);
    // Before a pick dialog opens: false leaves it closed.
    virtual bool mayPick() { return true; }

    void lineBeforePost(db::Dataset& lines) override;
    void enterInGrid() override;

private:
    void vendorItemChanged(db::Dataset& lines);

    db::Query tblVendItem_;  // every vendor item, deleted ones too: old lines keep showing theirs
    QComboBox* vendorBox_ = nullptr;
};

}  // namespace purchasing
