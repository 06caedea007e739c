// The item-sold pick dialog: one row per warehouse balance, the unit cost by costing method,
// the number box matching case and the description box not, the typed key replayed, the type
// filter, and suspended, deleted and unsold items.

#include <QComboBox>
#include <QTableView>

#include "ReceivablesFixture.h"
#include "receivables/ItemSoldSearchForm.h"

using namespace receivables_test;

namespace {

// Renders each dataset row as ItemNo@WarehouseID in dataset order; an item without a warehouse
// balance shows an empty warehouse, as in "1007@".
QStringList rows(db::Dataset& ds)
{
    QStringList out;
    for (int row = 0; row < ds.recordCount(); ++row)
        out << ds.record(row).asString(QStringLiteral("ItemNo")) + QLatin1Char('@') +
                   ds.record(row).asString(QStringLiteral("WarehouseID"));
    return out;
}

class ItemSoldSearchTest : public ReceivablesFixture {
protected:
    // Raw costs are scaled by 10,000: the average 150000000 comes back as a unit cost of 15,000,
    // and item 10005's standard 70000000 as 7,000 once its type 2 uses costing method 2.
    void SetUp() override
    {
        ReceivablesFixture::SetUp();
        receivables::registerItemSoldSearchWindow();
        // Tepung in both warehouses; Gula suspended; Roti not sold; Ragi deleted; "abon" and
        // "AB1" for the case rules; Ongkos Kirim without a type.
        db().exec(
            "UPDATE Item SET WgtAvgCost = 150000000, StandardCost = 90000000;"
            "UPDATE Item SET Suspended = 1 WHERE ItemID = 10001;"
            "UPDATE Item SET Sold = 0 WHERE ItemID = 10002;"
            "UPDATE ItemType SET CostingMethod = 2 WHERE ItemTypeID = 2;"
            "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, Sold, DeletedAt, StandardCost,"
            " SalesGLAccountID) VALUES"
            " (10004, '1005', 'Ragi', 1, 1, '2024-01-02 08:00:00', 0, 0), (10005, 'AB1', 'Abon', 2, 1, NULL, 70000000, "
            "0),"
            " (10006, '1007', 'Air', NULL, 1, NULL, 5, 0);"
            "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand) VALUES (10000, 1, 5), (10000, 2, 3), (10005, 2, 1)");
    }
    // Runs pickItemSold while its dialog is modal: inModal passes the open dialog to step, and the
    // pick's result comes back, empty when nothing was chosen; every step here ends with OK or
    // Cancel.
    std::optional<receivables::ItemSold> pick(const receivables::ItemSoldPick& p,
                                              const std::function<void(receivables::TfrmItemSoldSearch&)>& step)
    {
        return ledger_test::inModal([&](QDialog& d) { step(static_cast<receivables::TfrmItemSoldSearch&>(d)); },
                                    [&] { return receivables::pickItemSold(&grid, QModelIndex(), p); });
    }
    // The grid is handed to the pick as its view, together with an invalid index.
    QTableView grid;
};

TEST_F(ItemSoldSearchTest, ListsSoldLiveItemsOncePerWarehouseAndHandsBackTheChosenRow)
{
    receivables::ItemSoldPick p;
    p.byDescription = true;
    p.currentItemId = 10000;
    const auto chosen = pick(p, [](receivables::TfrmItemSoldSearch& s) {
        // With byDescription the rows follow description order, Abon and Air first and Tepung
        // last, once for each of its two warehouse balances; suspended Gula stays in, while
        // deleted Ragi and the unsold item do not appear.
        EXPECT_EQ(rows(s.qryItem), QStringList({"AB1@2", "1007@", "1002@", "1004@", "1001@1", "1001@2"}));
        EXPECT_TRUE(s.editFindItemDescription->hasFocus());
        EXPECT_EQ(s.WarehouseID(), 1);  // the item's first row
        // Moving to Tepung's second row is what makes the pick return warehouse 2.
        s.qryItem.next();
        s.btnOKClick();
    });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->itemId, 10000);
    EXPECT_EQ(chosen->warehouseId, 2);
    EXPECT_EQ(chosen->unitCost, db::Money::fromUnits(15000));  // average costing

    const struct {
        qint64 item;
        int cost;
    } costs[] = {{10005, 7000}, {10006, 0}};  // standard costing; no type
    for (const auto& c : costs) {
        p.currentItemId = c.item;
        const auto got = pick(p, [](receivables::TfrmItemSoldSearch& s) { s.btnOKClick(); });
        ASSERT_TRUE(got);
        EXPECT_EQ(got->unitCost, db::Money::fromUnits(c.cost)) << c.item;
        EXPECT_EQ(got->warehouseId, c.item == 10005 ? 2 : 0);
    }
}

TEST_F(ItemSoldSearchTest, NumbersMatchCaseDescriptionsDoNotAndATypedKeyArrivesUpperCase)
{
    receivables::ItemSoldPick p;
    // passedKey replays a key typed before the dialog opened: lower-case a lands as A in the
    // number box and selects AB1.
    p.passedKey = QLatin1Char('a');
    const auto chosen = pick(p, [](receivables::TfrmItemSoldSearch& s) {
        EXPECT_TRUE(s.editFindItemNo->hasFocus());
        EXPECT_EQ(s.editFindItemNo->text(), "A");
        EXPECT_EQ(s.ItemID(), 10005);
        QTest::keyClicks(s.editFindItemNo, "b");  // "Ab" begins no number
        EXPECT_EQ(s.editFindItemNo->text(), "A");
        // Moving focus to the description box clears the number box.
        s.editFindItemDescription->setFocus();
        EXPECT_EQ(s.editFindItemNo->text(), "");
        QTest::keyClicks(s.editFindItemDescription, "te");
        EXPECT_EQ(s.ItemID(), 10000);
        QTest::keyClicks(s.editFindItemDescription, "x");  // no "tex…": dropped
        EXPECT_EQ(s.editFindItemDescription->text(), "te");
        s.btnCancel->click();
    });
    EXPECT_FALSE(chosen);
}

TEST_F(ItemSoldSearchTest, RefusesSuspendedItemsAndFiltersByTypeUntilShownAgain)
{
    receivables::ItemSoldPick p;
    p.currentItemId = 10001;
    const auto refused = pick(p, [](receivables::TfrmItemSoldSearch& s) {
        // OK on a suspended item shows a message and leaves the dialog open; the message is
        // checked once the pick returns.
        s.btnOKClick();
        EXPECT_TRUE(s.isVisible());
        const int index = s.cboItemType->findData(2);
        s.cboItemType->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, so the signal is sent by hand to run the
        // type filter.
        emit s.cboItemType->activated(index);
        EXPECT_EQ(rows(s.qryItem), QStringList({"1004@", "AB1@2"}));
        s.btnCancel->click();
    });
    EXPECT_FALSE(refused);
    EXPECT_EQ(prompter.lastText(), "Item '1002: Gula' ditangguhkan.");

    p.allowSuspended = true;
    const auto chosen = pick(p, [](receivables::TfrmItemSoldSearch& s) {
        // The type filter from the first dialog is not kept: a new pick lists all six rows again.
        EXPECT_EQ(s.qryItem.recordCount(), 6);  // every type again
        s.btnOKClick();
    });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->itemId, 10001);
}

}  // namespace
