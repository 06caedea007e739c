// Keys typed fast into the purchase order's item cell and the vendor-item editor's number boxes:
// the first key opens the picker, and every key typed behind it, still on its way to the
// editor's window, reaches the picker's search box whole; a Tab typed after the text leaves it
// in sight.

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "PurchasingFixture.h"
#include "purchasing/PurchaseOrderForm.h"
#include "purchasing/VendorItemForm.h"
#include "support/TestSupport.h"

using namespace purchasing_test;

namespace {

class PurchaseTypedKeysTest : public PurchasingFixture {
protected:
    void SetUp() override
    {
        PurchasingFixture::SetUp();
        // Sinar also sells Tepung under the stock item's own number.
        db().exec(
            "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat');"
            "INSERT INTO VendItem (VItemID, VItemNo, VItemDescription, VCost, VendorID, ItemID, QtyPerVItem,"
            " Suspended) VALUES (8, '1001', 'Tepung karung', 10000, 7, 10000, 1, 0)");
    }
};

TEST_F(PurchaseTypedKeysTest, EveryKeyTypedFastReachesThePickerWhole)
{
    using Editor = std::unique_ptr<ui::RecordEditor>;
    const auto vendorItem = [&] {
        auto w = std::make_unique<TfrmVendorItem>(db());
        w->openNew();
        return Editor(std::move(w));
    };
    const auto box = [](QLineEdit* TfrmVendorItem::*edit) {
        return [edit](ui::RecordEditor& w) -> QWidget* {
            QLineEdit* e = static_cast<TfrmVendorItem&>(w).*edit;
            e->setFocus();
            return e;
        };
    };
    const struct {
        const char* where;
        std::function<Editor()> open;
        std::function<QWidget*(ui::RecordEditor&)> focus;   // where the keys go
        const char* fast;   // typed before the picker shows
        const char* picker;
        const char* box;
        const char* searched;
        const char* field;   // what the chosen row sets
        qint64 chosen;
    } cases[] = {
        {"order line, then Tab",
         [&] {
             auto w = std::make_unique<TfrmPurchaseOrder>(db());
             w->openNew();
             w->header().setValue("VendorID", 7);
             return Editor(std::move(w));
         },
         [](ui::RecordEditor& w) -> QWidget* {
             w.focusLines(TfrmPurchaseOrder::VItemNoColumn, true);
             return QApplication::focusWidget();
         },
         "1001\t", "frmVendorItemSearch", "editFindVItemNo", "1001", "VItemID", 8},
        {"item box", vendorItem, box(&TfrmVendorItem::editItemNo), "1002", "frmItemSearch", "editFindItemNo", "1002",
         "ItemID", 10001},
        {"vendor box", vendorItem, box(&TfrmVendorItem::editVendorNo), "S-07", "frmVendorSearch", "editFindVendorNo",
         "S-07", "VendorID", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Editor w = c.open();
        const QString searched =
            testing_support::typeIntoPicker(w.get(), [&] { return c.focus(*w); }, c.fast, {}, c.picker, c.box);
        EXPECT_EQ(searched, c.searched);
        db::Dataset& chosenIn = QString(c.field) == "VItemID" ? static_cast<db::Dataset&>(*w->lines()) : w->header();
        EXPECT_EQ(chosenIn.asInt(c.field), c.chosen);
        EXPECT_TRUE(prompter.messages.empty()) << messageTexts().join('\n').toStdString();
        w->buffer().cancel();
    }
}

}  // namespace
