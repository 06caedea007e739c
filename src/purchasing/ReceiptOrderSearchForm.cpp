/*
 * Builds two document pickers on the shared posted-document search. One lists receipts from
 * IReceipt, and the other lists purchase orders from POrder that are narrowed to one status. Each
 * picker is described by a Kind that names its table, key, number and vendor columns, captions and
 * control names. Each is registered under its instance name, and the pick functions open it by
 * that same name. They then read the chosen ids from the picker.
 */
#include "purchasing/ReceiptOrderSearchForm.h"

#include "core/Session.h"
#include "platform/ui/WindowRegistry.h"

namespace {

// The same name serves as the registry key and as the window's object name, so pick can find the
// factory.
const QString PickerName = QString::fromLatin1(TfrmReceiptOrderSearch::InstanceName);

core::PostedDocumentSearch::Kind receipts()
{
    return {QStringLiteral("IReceipt"),
            QStringLiteral("ReceiptID"),
            QStringLiteral("ReceiptNo"),
            QStringLiteral("VendorID"),
            QStringLiteral("Vendor"),
            QStringLiteral("VendorName"),
            QStringLiteral("Penerimaan Order"),
            QStringLiteral("Order no."),
            QStringLiteral("Supplier"),
            QStringLiteral("Filter Supplier"),
            QStringLiteral("editFindReceiptNo"),
            QStringLiteral("cboVendor")};
}

const QString OrderPickerName = QString::fromLatin1(TfrmPurchaseOrderSearch::InstanceName);

core::PostedDocumentSearch::Kind openOrders()
{
    core::PostedDocumentSearch::Kind kind{QStringLiteral("POrder"),
                                          QStringLiteral("OrderID"),
                                          QStringLiteral("PurchaseOrderNo"),
                                          QStringLiteral("VendorID"),
                                          QStringLiteral("Vendor"),
                                          QStringLiteral("VendorName"),
                                          QStringLiteral("Order Pembelian"),
                                          QStringLiteral("No. Order"),
                                          QStringLiteral("Supplier"),
                                          QStringLiteral("Filter Supplier"),
                                          QStringLiteral("editFindOrderNo"),
                                          QStringLiteral("cboVendor")};
    kind.offeredColumn = QStringLiteral("OrderStatus");
    // Only orders whose OrderStatus equals this value are offered.
    kind.offeredValue = 2;  // On Order
    return kind;
}

}  // namespace

TfrmPurchaseOrderSearch::TfrmPurchaseOrderSearch(db::Database& db, QWidget* parent)
    : core::PostedDocumentSearch(db, openOrders(), parent)
{
    setObjectName(OrderPickerName);
}

// Gives the base's documents, parties, find box and party box their receipt-specific member names.
TfrmReceiptOrderSearch::TfrmReceiptOrderSearch(db::Database& db, QWidget* parent)
    : core::PostedDocumentSearch(db, receipts(), parent),
      tblIReceipt(documents),
      qryVendor(parties),
      editFindReceiptNo(editFind),
      cboVendor(cboParty)
{
    setObjectName(PickerName);
}

qint64 TfrmReceiptOrderSearch::OrderID() const
{
    // Returns 0 when the receipt table isn't open or no row is current. Otherwise it returns the
    // current receipt's OrderID.
    if (!tblIReceipt.isActive() || tblIReceipt.currentRow() < 0) return 0;
    return tblIReceipt.asInt(QStringLiteral("OrderID"));
}

namespace purchasing {

void registerReceiptOrderSearchWindow()
{
    ui::WindowRegistry::instance().registerFactory(PickerName, core::companyWindow<TfrmReceiptOrderSearch>());
    ui::WindowRegistry::instance().registerFactory(OrderPickerName, core::companyWindow<TfrmPurchaseOrderSearch>());
}

// Returns nothing when no picker comes back. Otherwise it returns the chosen receipt with its
// order id, which is 0 when no row is current.
std::optional<PostedReceipt> pickPostedReceipt(QWidget* edit, qint64 currentReceiptId, QChar typed)
{
    TfrmReceiptOrderSearch* picker =
        core::PostedDocumentSearch::pick<TfrmReceiptOrderSearch>(PickerName, edit, currentReceiptId, typed);
    if (!picker) return std::nullopt;
    return PostedReceipt{picker->ReceiptID(), picker->OrderID()};
}

}  // namespace purchasing

namespace purchasing {

std::optional<qint64> pickOpenPurchaseOrder(QWidget* edit, qint64 vendorId, qint64 currentOrderId, QChar typed)
{
    // Unlike the receipt pick, this call also passes the vendor on to the search.
    TfrmPurchaseOrderSearch* picker = core::PostedDocumentSearch::pick<TfrmPurchaseOrderSearch>(
        OrderPickerName, edit, currentOrderId, typed, vendorId);
    if (!picker) return std::nullopt;
    return picker->OrderID();
}

}  // namespace purchasing
