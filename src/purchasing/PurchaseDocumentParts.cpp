/*
 * Helpers that the purchase document editors call for their header and lines. They read the vendor
 * from the database, show its address from the lookup table and sum the lines' amounts into the
 * header's total. They also check each line's vendor item against the header's vendor and run the
 * vendor-item pick for the current line. The functions keep no state between calls: each one works
 * on the queries, grid and model it is handed.
 */
#include "purchasing/PurchaseDocumentParts.h"

#include <QLabel>
#include <QTableView>

#include "core/LookUpsData.h"

#include "platform/db/Database.h"
#include "platform/db/DatasetField.h"
#include "platform/db/Query.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Messages.h"
#include "purchasing/VendorItemSearchForm.h"

namespace purchasing {

namespace {
const QString VendorID = QStringLiteral("VendorID");
const QString VItemID = QStringLiteral("VItemID");
}  // namespace

// Each label is paired with the value stored for it. A combo box built from this list saves 1 to
// 4, never the text.
std::vector<std::pair<QString, QVariant>> freightTerms()
{
    return {{QStringLiteral("Dibayar Supplier"), 1},
            {QStringLiteral("Bayar ke Supplier"), 2},
            {QStringLiteral("Bayar ke Ekspedisi/Kurir"), 3},
            {QStringLiteral("Diambil Sendiri"), 4}};
}

QString freightTermMissing() { return QStringLiteral("Data 'Biaya Kirim' harus dipilih."); }

// Returns a default StoredVendor (empty number and name, live and suspended false) when the id is
// null or no row matches. A missing vendor therefore reads as not live. A deleted vendor is still
// found, with live false because its DeletedAt is set. A null Suspended column counts as not
// suspended.
StoredVendor storedVendor(db::Database& db, const QVariant& vendorId)
{
    StoredVendor v;
    if (vendorId.isNull()) return v;
    auto st = db.prepare("SELECT VendorNo, VendorName, DeletedAt, Suspended FROM Vendor WHERE VendorID = :id");
    st.bind(":id", vendorId);
    if (!st.step()) return v;
    v.number = st.getText(0);
    v.name = st.getText(1);
    v.live = st.isNull(2);
    v.suspended = !st.isNull(3) && st.getBool(3);
    return v;
}

// The address comes from the lookup table, not from a fresh query, with its line breaks joined:
// "Street\nCity" becomes "Street, City". A vendor missing from that table leaves the label shown
// but empty. Without a vendor the label is hidden.
void showVendorAddress(QLabel* address, const QVariant& vendorId)
{
    QString text;
    if (!vendorId.isNull()) {
        db::Query& vendors = core::dmLookUps().tblVendor();
        const int row = vendors.findRow(VendorID, {vendorId});
        if (row >= 0)
            text = vendors.record(row)
                       .asString(QStringLiteral("Address"))
                       .replace(QLatin1Char('\n'), QStringLiteral(", "));
    }
    address->setText(text);
    address->setVisible(!vendorId.isNull());
}

QString vendorNotFound(const QString& number)
{
    return QStringLiteral("No. Supplier '") + number + QStringLiteral("'") + QStringLiteral(" tidak ditemukan");
}

bool linesTotal(const db::Query& lines, const QString& qtyField, QVariant& total)
{
    total = QVariant();
    if (lines.isEmpty()) return true;
    try {
        db::Money sum;
        for (int row = 0; row < lines.recordCount(); ++row) {
            const db::Record line = lines.record(row);
            // A quantity and a price without an amount: their product is beyond any amount.
            if (line.isNull(QStringLiteral("ExtAmount")) && !line.isNull(qtyField) &&
                !line.isNull(QStringLiteral("UnitCost")))
                return false;
            sum += line.asMoney(QStringLiteral("ExtAmount"));
        }
        // Overflow can show up either as the sum passing the accepted limit here or as the
        // exception the additions throw. Both are reported the same way.
        if (!sum.withinLimit()) return false;
        total = db::moneyValue(sum);
        return true;
    } catch (const db::MoneyOverflow&) {
        return false;
    }
}

// There is nothing to update without a lines query, or while the header is inactive or has neither
// a row nor an edit; that counts as success. The header is only put into edit when the value
// really differs. An overflowing total is still written, as the empty value linesTotal left, and
// the false result is passed on to the caller.
bool updateOrderAmount(db::Query& h, const db::Query* l, const QString& qtyField, const QString& totalField)
{
    if (!l || !h.isActive() || (h.currentRow() < 0 && !h.isEditing())) return true;
    QVariant total;
    const bool fits = linesTotal(*l, qtyField, total);
    if (!db::sameValue(h.value(totalField), total)) {
        if (!h.isEditing()) h.edit();
        h.setValue(totalField, total);
    }
    return fits;
}

void checkLinesAgainstVendor(db::Query& header, db::Query& lines, QTableView* grid, ui::DatasetModel* model,
                             int itemColumn, const QString& document)
{
    // A header without a vendor converts to 0 here, so every line whose vendor item has a vendor
    // is counted as foreign.
    const QVariant vendorId = header.value(VendorID);
    auto st = header.database().prepare(
        "SELECT VI.VItemNo, VI.VendorID\n"
        "FROM VendItem VI\n"
        "WHERE VI.VItemID = :VItemID");
    // One prepared statement serves every line: it is rebound for each line and reset after each
    // step so it can run again.
    for (int row = 0; row < lines.recordCount(); ++row) {
        const db::Record line = lines.record(row);
        st.bind(":VItemID", line.value(VItemID));
        QString refusal;
        if (!st.step())
            refusal = QStringLiteral("Item supplier pada rincian %1 tidak ditemukan.\rPilih item supplier yang lain.")
                          .arg(line.asString(QStringLiteral("Seq")));
        else if (st.isNull(1) || st.getInt64(1) != vendorId.toLongLong())
            refusal = QStringLiteral(
                          "Item supplier '%1' bukan item dari supplier %2 ini.\r"
                          "Pilih item supplier dari supplier ini atau ganti suppliernya.")
                          .arg(st.getText(0), document);
        st.reset();
        if (refusal.isEmpty()) continue;
        // The dataset row and the grid's current cell are both moved to the offending line's item
        // column before refusing, so the user lands on the cell to change.
        lines.moveTo(row);
        grid->setCurrentIndex(model->index(row, itemColumn));
        ui::refuseAt(grid, refusal);
    }
}

void pickLineVendorItem(const LineVendorItemPick& p)
{
    db::Query& l = *p.lines;
    db::Query& h = *p.header;
    // A line counts as current when one is being edited or the cursor is on a row. Otherwise the
    // chosen item goes into a new appended line.
    const bool onLine = l.isEditing() || l.currentRow() >= 0;
    VendorItemPick pick;
    // Vendor 0 means the header has no vendor yet. The current vendor item is 0 when there is no
    // line.
    pick.vendorId = h.isNull(VendorID) ? 0 : h.value(VendorID).toLongLong();
    pick.vendorName = p.vendorName;
    pick.byDescription = p.byDescription;
    pick.allowSuspended = false;
    pick.currentVItemId = onLine ? l.value(VItemID).toLongLong() : 0;
    pick.passedKey = p.typed;
    // The dialog anchors at row 0 when the grid has no current row, so an empty grid still has a
    // cell to open under.
    const QModelIndex cell = p.model->index(std::max(l.currentRow(), 0), p.column);
    const std::optional<qint64> chosen = pickVendorItem(p.grid, cell, pick);
    if (!chosen) return;
    // A document without a vendor takes the vendor of its first vendor item; a vendor refused
    // here leaves the line as it was.
    if (h.isNull(VendorID)) {
        // The header's vendor is set before the line is touched. If setting it throws, the append
        // or edit below never runs.
        const QVariant vendor = p.vendorOfItem(*chosen);
        if (!h.isEditing()) h.edit();
        h.setValue(VendorID, vendor);
    }
    if (!onLine)
        l.append();
    else if (!l.isEditing())
        l.edit();
    l.setValue(VItemID, *chosen);
    // The whole row is repainted because the lookup columns (item number, description) and the
    // price follow the new VItemID.
    emit p.model->dataChanged(p.model->index(l.currentRow(), 0),
                              p.model->index(l.currentRow(), p.model->columnCount() - 1));
}

}  // namespace purchasing
