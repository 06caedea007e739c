#include "purchasing/PurchaseDocumentEditor.h"

#include <QComboBox>
#include <QTableView>

#include "platform/db/DatasetField.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Messages.h"
#include "purchasing/PurchaseDocumentParts.h"

namespace purchasing {

namespace {
const QString VItemID = QStringLiteral("VItemID");
}

PurchaseDocumentEditor::PurchaseDocumentEditor(db::Database& db, ui::EditorSettings settings, QWidget* parent)
    : core::DocumentEditor(db, std::move(settings), parent),
      tblVendItem_(db, {QStringLiteral("SELECT VItemID, VItemNo, VItemDescription, VendorID, VCost"),
                        QStringLiteral("FROM VendItem")})
{}

void PurchaseDocumentEditor::addVendorItemFields(db::Query& l, QComboBox* vendorBox)
{
    vendorBox_ = vendorBox;
    l.declareField(QStringLiteral("UnitCost"))
        .setDisplayFormat(QStringLiteral("#,###,##0.00###;(#,###,##0.00###)"))
        .setEditFormat(QStringLiteral("0.00##"));
    tblVendItem_.open();
    l.addLookupField(QStringLiteral("VItemNo"), db::ColType::String, VItemID, tblVendItem_, VItemID,
                     QStringLiteral("VItemNo"), 20);
    l.addLookupField(QStringLiteral("VItemDescription"), db::ColType::String, VItemID, tblVendItem_, VItemID,
                     QStringLiteral("VItemDescription"), 40);
    l.declareField(VItemID).onChange += [this](db::Field& f) { vendorItemChanged(f.dataset()); };
}

QVariant PurchaseDocumentEditor::vendorItemValue(const QVariant& vendorItemId, const QString& field)
{
    if (tblVendItem_.findRow(VItemID, {vendorItemId}) < 0) tblVendItem_.refresh();
    return tblVendItem_.lookup(VItemID, vendorItemId, field);
}

void PurchaseDocumentEditor::vendorItemChanged(db::Dataset& lines)
{
    // Every new vendor item brings its own price, over whatever was typed before: the price as
    // stored now, which another window may have changed since this one opened.
    const QVariant id = lines.value(VItemID);
    QVariant price;
    if (!id.isNull()) {
        vendorItemValue(id, VItemID);  // listed, so the line shows its number and description
        auto st = lines.database().prepare("SELECT VCost FROM VendItem WHERE VItemID = :VItemID");
        st.bind(":VItemID", id);
        if (st.step() && !st.isNull(0)) price = db::moneyValue(st.getMoney(0));
    }
    if (price.isNull())
        lines.clearValue(QStringLiteral("UnitCost"));
    else
        lines.setValue(QStringLiteral("UnitCost"), price);
}

void PurchaseDocumentEditor::lineBeforePost(db::Dataset& ds)
{
    // Leaving through "&Batal" drops the line without a word.
    if (cancelHasFocus()) throw db::Abort();
    if (!ds.isNull(VItemID)) return;
    if (ds.currentRow() >= 0) linesGrid()->setCurrentIndex(linesModel()->index(ds.currentRow(), VItemNoColumn));
    ui::refuseAt(linesGrid(),
                 QStringLiteral("Data 'No. Item Supplier' harus diisi...\rIsi atau tekan Esc untuk membatalkan."));
}

void PurchaseDocumentEditor::enterInGrid()
{
    const QModelIndex current = linesGrid()->currentIndex();
    const int column = current.isValid() ? current.column() : QtyColumn;
    const int row = std::max(lines()->currentRow(), 0);
    switch (column) {
        case QtyColumn:
        case VItemNoColumn:
            linesGrid()->setCurrentIndex(linesModel()->index(row, DescriptionColumn));
            return;
        case DescriptionColumn:
            linesGrid()->setCurrentIndex(linesModel()->index(row, PriceColumn));
            return;
        default:
            nextLine(QtyColumn);
    }
}

void PurchaseDocumentEditor::lineDeleteKey(int column)
{
    if (isItemColumn(column)) lines()->clearValue(VItemID);
}

bool PurchaseDocumentEditor::lineKeyTyped(int column, QChar key)
{
    if (!isItemColumn(column)) return false;
    pickVendorItem(column, key);
    return true;  // the typed character goes to the picker's search box, not into the cell
}

bool PurchaseDocumentEditor::lineDoubleClick(int column)
{
    if (!isItemColumn(column)) return false;
    pickVendorItem(column);
    return true;
}

bool PurchaseDocumentEditor::lineClicked(const QModelIndex& cell)
{
    if (!isItemColumn(cell.column())) return false;
    linesGrid()->setCurrentIndex(cell);
    pickVendorItem(cell.column());
    return true;
}

void PurchaseDocumentEditor::pickVendorItem(int column, QChar typed)
{
    try {
        if (!mayPick()) return;
        LineVendorItemPick pick;
        pick.header = &header();
        pick.lines = lines();
        pick.grid = linesGrid();
        pick.model = linesModel();
        pick.column = column;
        pick.byDescription = column == DescriptionColumn;
        pick.vendorName = vendorBox_ ? vendorBox_->currentText() : QString();
        pick.typed = typed;
        pick.vendorOfItem = [this](qint64 item) { return vendorItemValue(item, QStringLiteral("VendorID")); };
        pickLineVendorItem(pick);
    } catch (const std::exception& e) {
        ui::reportError(e, this);
    }
}

}  // namespace purchasing
