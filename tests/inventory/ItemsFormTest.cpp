/*
 * Drives the item list window, its filter and find dialogs, the copy command, the item picker and
 * the two item reports through their real widgets against a seeded company database. The fixture
 * adds four items (one suspended, one deleted, one whose number starts in capitals) and registers
 * the windows, so the window registry can build them by name. Modal dialogs are driven by queueing
 * a script before the action that opens them, because that action blocks until the dialog closes.
 * The picker tests build on the same fixture, and the last test calls the material cost helpers
 * directly with no window.
 */
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>

#include "InventoryFixture.h"
#include "core/ModalScript.h"
#include "core/ModuleOpener.h"
#include "inventory/ItemForm.h"
#include "inventory/ItemSearchForm.h"
#include "inventory/ItemsForm.h"
#include "inventory/ItemsReport.h"
#include "platform/services/Prompter.h"
#include "platform/ui/WindowRegistry.h"

using namespace inventory_test;

namespace {

// Reads the named field as a string from every record, in the dataset's own order, so a comparison
// checks both membership and sort order; a dataset with no records gives an empty list.
QStringList column(db::Dataset& ds, const char* field)
{
    QStringList out;
    for (int row = 0; row < ds.recordCount(); ++row) out << ds.record(row).asString(QString::fromLatin1(field));
    return out;
}

class ItemsFormTest : public InventoryFixture {
protected:
    void SetUp() override
    {
        // The base setup runs first so the database exists before the windows are registered and
        // the rows below are written.
        InventoryFixture::SetUp();
        inventory::registerItemsWindows();
        inventory::registerItemSearchWindow();
        inventory::setItemViews({});  // the item's other windows are not registered here
        // 1005 is suspended, 1006 deleted; "abc-1" starts lower case, "ABC-2" upper case.
        db().exec(
            "UPDATE Item SET Suspended = 0;"
            "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, Suspended, Material, "
            "DeletedAt) VALUES"
            " (10004, '1005', 'Garam', 1, 0, 1, 1, NULL), (10005, '1006', 'Ragi Lama', 1, 0, 0, 1, '2024-01-02 "
            "08:00:00'),"
            " (10006, 'ABC-2', 'abon sapi', 2, 0, 0, 0, NULL), (10007, '4001', 'Mentega', 1, 0, 0, 1, NULL)");
    }
    // findOrCreate hands back the registered instance, so later calls in the same test get the
    // same window and its current filter. Showing it matters because isVisible on a child button
    // is false while its window is hidden.
    TfrmItems* list()
    {
        auto* l = ui::WindowRegistry::instance().findOrCreate<TfrmItems>("frmItems");
        l->show();
        return l;
    }
    // The script is queued before the menu slot is invoked, because the filter dialog runs modally
    // and the invocation returns only after the script presses OK. A type of 0 adds no type term
    // to the condition, as the cases below show. The ASSERT only leaves this helper, not the
    // calling test.
    void filterBy(TfrmItems* l, int type, QRadioButton* TfrmItemsFilter::*radio)
    {
        testing_support::ModalScript script;
        script.then<TfrmItemsFilter>("frmItemsFilter", [&](TfrmItemsFilter& f) {
            f.setItemTypeID(type);
            (f.*radio)->setChecked(true);
            f.btnOK->click();
        });
        // The slot is reached by name through the meta-object, the same way a connected signal
        // would call it.
        QMetaObject::invokeMethod(l, "mnuFilterClick");
        ASSERT_TRUE(script.done());
    }
};

TEST_F(ItemsFormTest, TheListShowsLiveItemsAndDeletesAtOnceWithoutAQuestion)
{
    TfrmItems* l = list();
    EXPECT_EQ(l->windowTitle(), "Item");
    // Deleted 1006 is missing but suspended 1005 is listed; rows sort as strings, so "4001" comes
    // before "ABC-2".
    EXPECT_EQ(column(l->query(), "ItemNo"), QStringList({"1001", "1002", "1003", "1004", "1005", "4001", "ABC-2"}));
    EXPECT_EQ(l->model()->data(l->model()->index(0, 2)).toString(), "");  // no cost yet
    // The column is the item's cost, which a sale without a price-list price falls back to.
    EXPECT_EQ(l->model()->headerData(2, Qt::Horizontal).toString(), "Harga Standar");
    EXPECT_FALSE(l->findChild<QPushButton*>("btnFilter")->isVisible());
    EXPECT_TRUE(l->findChild<QPushButton*>("btnPrices")->isVisible());
    EXPECT_FALSE(l->findChild<QPushButton*>("btnPrices")->isEnabled());  // no prices window yet

    // Refresh keeps the current row; a deleted item leaves at once, without a question.
    ASSERT_TRUE(l->query().locate("ItemNo", "1003"));
    l->findChild<QAction*>("mnuRefresh")->trigger();
    EXPECT_EQ(l->query().asString("ItemNo"), "1003");
    prompter.messages.clear();
    // Delete is a soft delete: the row stays in Item with DeletedAt set, which the query below
    // checks for ItemID 10002, the row numbered 1003.
    l->findChild<QAction*>("mnuDelete")->trigger();
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_FALSE(column(l->query(), "ItemNo").contains("1003"));
    EXPECT_EQ(scalar("SELECT DeletedAt IS NOT NULL FROM Item WHERE ItemID = 10002").toInt(), 1);

    // Sorting by description.
    l->findChild<QAction*>("mnuSortDescription")->trigger();
    EXPECT_EQ(column(l->query(), "ItemDescription").first(), "Garam");
}

TEST_F(ItemsFormTest, TheFilterTakesTypeAndSuspensionAndNeverShowsDeletedItems)
{
    TfrmItems* l = list();
    // Each case pairs the filter dialog's inputs with the exact condition text and resulting rows.
    // The DeletedAt term is always appended, a Suspended term is added only for Yes or No, and a
    // type term only for a non-zero type.
    const struct {
        int type;
        QRadioButton* TfrmItemsFilter::*radio;
        const char* condition;
        QStringList rows;
    } cases[] = {
        {1,
         &TfrmItemsFilter::radioSuspendedAll,
         "WHERE (ItemTypeID = :fItemTypeID) AND (DeletedAt IS NULL)",
         {"1001", "1002", "1003", "1005", "4001"}},
        {0,
         &TfrmItemsFilter::radioSuspendedNo,
         "WHERE (Suspended <> 1) AND (DeletedAt IS NULL)",
         {"1001", "1002", "1003", "1004", "4001", "ABC-2"}},
        {1,
         &TfrmItemsFilter::radioSuspendedYes,
         "WHERE (ItemTypeID = :fItemTypeID) AND (Suspended = 1) AND (DeletedAt IS NULL)",
         {"1005"}},
        {0,
         &TfrmItemsFilter::radioSuspendedAll,
         "WHERE DeletedAt IS NULL",
         {"1001", "1002", "1003", "1004", "1005", "4001", "ABC-2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        filterBy(l, c.type, c.radio);
        EXPECT_EQ(l->query().condition(), c.condition);
        EXPECT_EQ(column(l->query(), "ItemNo"), c.rows);
        // The title gains "(Filter)" whenever the filter narrows anything; type 0 with All is the
        // only case that gives the plain title.
        EXPECT_EQ(l->windowTitle(),
                  c.type || c.radio != &TfrmItemsFilter::radioSuspendedAll ? "Item (Filter)" : "Item");
    }

    // The sort keeps the filter; the main menu's reopening drops it.
    filterBy(l, 1, &TfrmItemsFilter::radioSuspendedAll);
    l->findChild<QAction*>("mnuSortDescription")->trigger();
    // Type 1 rows ordered by description rather than number, which shows the sort ran with the
    // filter still applied.
    EXPECT_EQ(column(l->query(), "ItemNo"), QStringList({"1005", "1002", "4001", "1003", "1001"}));
    // The callback accepts every request, so opening from the main menu entry goes ahead; it must
    // return the already open list, which then has its condition and the filter dialog's controls
    // reset.
    core::ModuleOpener opener([](const QString&, const QString&) { return true; });
    ASSERT_EQ(opener.open(*core::moduleEntry("mnuItemsClick")), l);
    EXPECT_EQ(l->query().condition(), "WHERE DeletedAt IS NULL");
    auto* filter = ui::WindowRegistry::instance().find<TfrmItemsFilter>("frmItemsFilter");
    EXPECT_EQ(filter->ItemTypeID(), 0);
    EXPECT_TRUE(filter->radioSuspendedAll->isChecked());
}

TEST_F(ItemsFormTest, TheOpenerAtAnItemClearsTheFilterAndStandsOnTheItem)
{
    TfrmItems* l = list();
    filterBy(l, 2, &TfrmItemsFilter::radioSuspendedAll);
    // Opening at an item drops the filter from the earlier call (type 2, which would hide 4001)
    // before locating the row.
    ASSERT_EQ(inventory::openItemsAt(10007), l);
    EXPECT_EQ(l->query().condition(), "WHERE DeletedAt IS NULL");
    EXPECT_EQ(l->windowTitle(), "Item");
    EXPECT_EQ(l->query().asString("ItemNo"), "4001");
    // 10005 is the deleted 1006, absent from the list, so the cursor stays on the first row.
    ASSERT_EQ(inventory::openItemsAt(10005), l);  // deleted: not listed, the first row
    EXPECT_EQ(l->query().asString("ItemNo"), "1001");
}

TEST_F(ItemsFormTest, FindRefusesAnUnknownNumberAndAnItemTheListDoesNotHold)
{
    TfrmItems* l = list();
    // With type 2 only 1004 and ABC-2 remain, so the third case finds a real item that the
    // filtered list lacks and names it by description in the message.
    filterBy(l, 2, &TfrmItemsFilter::radioSuspendedAll);  // 1004 and ABC-2
    const struct {
        const char* number;
        const char* message;
    } cases[] = {
        {"9999", "No. Item '9999' tidak ditemukan"},
        {"abc-2", "No. Item 'abc-2' tidak ditemukan"},  // numbers are looked up exactly
        {"1001", "'Tepung' not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        prompter.messages.clear();
        bool stayedOpen = false;
        testing_support::ModalScript script;
        script.then<TfrmItemsFind>("frmItemsFind", [&](TfrmItemsFind& f) {
            EXPECT_EQ(f.strFormCalledBy, "frmItems");
            f.editItem->setFocus();
            QTest::keyClicks(f.editItem, c.number);
            f.btnOK->click();
            // A failed lookup keeps the dialog open; reject closes it so the trigger call returns
            // and the next case can run.
            stayedOpen = f.isVisible();
            f.reject();
        });
        l->findChild<QAction*>("mnuFind")->trigger();
        EXPECT_TRUE(script.done());
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(prompter.lastText(), c.message);
    }
    testing_support::ModalScript script;
    script.then<TfrmItemsFind>("frmItemsFind", [&](TfrmItemsFind& f) {
        QTest::keyClicks(f.editItem, "ABC-2");
        // Typing a number moves the description combo to the matching item before OK is pressed.
        EXPECT_EQ(f.cboItem->currentText(), "abon sapi");
        f.btnOK->click();
    });
    l->findChild<QAction*>("mnuFind")->trigger();
    EXPECT_EQ(l->query().asString("ItemNo"), "ABC-2");
}

TEST_F(ItemsFormTest, CopyOpensANewNumberedItemWithTheCopiedFields)
{
    // These values are set on ItemID 10001, the item numbered 1002, which is the row copied below.
    db().exec(
        "UPDATE Item SET StandardCost = 12500, UnitWgtGross = 2.5, Notes = 'catatan', TaxCodes = 'P' "
        "WHERE ItemID = 10001");
    TfrmItems* l = list();
    ASSERT_TRUE(l->query().locate("ItemNo", "1002"));
    l->mnuCopyClick();
    TfrmItem* copy = nullptr;
    // The copy is found as the visible TfrmItem among top-level widgets; only one editor is open
    // at this point in the test.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<TfrmItem*>(w); e && e->isVisible()) copy = e;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->windowTitle(), "New (copied) Item");
    EXPECT_EQ(copy->editItemNo->text(), "1005");  // the counter's next number
    EXPECT_EQ(copy->editItemDescription->text(), "Gula");
    EXPECT_EQ(copy->header().asString("TaxCodes"), "P");
    EXPECT_EQ(copy->header().asDouble("UnitWgtGross"), 2.5);
    EXPECT_EQ(copy->header().asInt("ItemTypeID"), 1);
    // Cancelling discards the new, unsaved item.
    copy->btnCancelClick();
}

// ---------------------------------------------------------------------------------------
// The picker

class ItemPickerTest : public ItemsFormTest {
protected:
    void SetUp() override
    {
        ItemsFormTest::SetUp();
        // The grid has no model, and the picker is handed an invalid index, so its result comes
        // only through the return value.
        grid.setModel(nullptr);
    }
    std::optional<qint64> pick(const inventory::ItemPick& p,
                               const std::function<void(inventory::TfrmItemSearch&)>& step)
    {
        // inModal runs the step inside the dialog that the second lambda opens, and returns what
        // pickItemForCell returns: the chosen ItemID or nullopt when nothing was accepted.
        return ledger_test::inModal([&](QDialog& d) { step(static_cast<inventory::TfrmItemSearch&>(d)); },
                                    [&] { return inventory::pickItemForCell(&grid, QModelIndex(), p); });
    }
    QTableView grid;
};

TEST_F(ItemPickerTest, NumbersMatchCaseDescriptionsDoNotAndATypedKeyStartsTheSearch)
{
    inventory::ItemPick p;
    pick(p, [](inventory::TfrmItemSearch& s) {
        EXPECT_TRUE(s.editFindItemNo->hasFocus());
        QTest::keyClicks(s.editFindItemNo, "ab");
        // The number field matches case-sensitively: "ab" matches no number, so the edit stays
        // empty; the description field matches "AB" to "abon sapi" (10006) without regard to case.
        EXPECT_EQ(s.editFindItemNo->text(), "");  // "ABC-2" is not found by "ab"
        s.editFindItemDescription->setFocus();
        QTest::keyClicks(s.editFindItemDescription, "AB");
        EXPECT_EQ(s.editFindItemDescription->text(), "AB");
        EXPECT_EQ(s.ItemID(), 10006);
    });
    // A key passed in seeds the number field on opening, and the list already stands on the first
    // match, 4001.
    p.passedKey = QLatin1Char('4');
    const auto chosen = pick(p, [](inventory::TfrmItemSearch& s) {
        EXPECT_EQ(s.editFindItemNo->text(), "4");
        EXPECT_EQ(s.ItemID(), 10007);
        QTest::keyClick(s.editFindItemNo, Qt::Key_Return);
    });
    EXPECT_EQ(chosen, std::optional<qint64>(10007));
}

TEST_F(ItemPickerTest, SuspendedAndDeletedItemsAreNotReturnedAndATypeReplacesTheCallersFilter)
{
    inventory::ItemPick p;
    p.rows = inventory::isLiveMaterial;
    p.currentItemId = 10004;  // suspended
    prompter.messages.clear();
    auto chosen = pick(p, [](inventory::TfrmItemSearch& s) {
        // The row filter keeps non-deleted materials: 1003 and ABC-2 are not materials, and 1006
        // is deleted, while suspended 1005 still shows.
        EXPECT_EQ(column(s.tblItem, "ItemNo"), QStringList({"1001", "1002", "1005", "4001"}));
        // OK on a suspended item is refused with a message and the dialog stays open, so the pick
        // returns nullopt.
        s.btnOKClick();
        EXPECT_TRUE(s.isVisible());
    });
    EXPECT_EQ(chosen, std::nullopt);
    EXPECT_EQ(prompter.lastText(), "Item '1005: Garam' ditangguhkan.");

    p.allowSuspended = true;
    // With allowSuspended the same suspended item is returned.
    EXPECT_EQ(pick(p, [](inventory::TfrmItemSearch& s) { s.btnOKClick(); }), std::optional<qint64>(10004));

    // A type takes the place of the caller's filter: deleted items show but are refused.
    p.currentItemId = 0;
    chosen = pick(p, [](inventory::TfrmItemSearch& s) {
        const int index = s.cboItemType->findData(1);
        s.cboItemType->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, so the signal is sent by hand to apply
        // the type.
        emit s.cboItemType->activated(index);
        // Choosing type 1 replaces isLiveMaterial, so deleted 1006 now shows; OK on it is still
        // refused.
        EXPECT_EQ(column(s.tblItem, "ItemNo"), QStringList({"1001", "1002", "1003", "1005", "1006", "4001"}));
        s.setItemID(10005);
        s.btnOKClick();
        EXPECT_TRUE(s.isVisible());
    });
    EXPECT_EQ(chosen, std::nullopt);
}

TEST_F(ItemPickerTest, AMaterialTypedInTheMaterialGridIsPickedAndTheCursorMovesToTheQuantity)
{
    auto* editor = new TfrmItem(db());
    ASSERT_TRUE(editor->openRecord(10002));
    editor->show();
    editor->pageControl->setCurrentWidget(editor->tabMaterial);
    editor->grdMaterial2->setFocus();
    editor->grdMaterial2->setCurrentIndex(editor->grdMaterial2->model()->index(0, 0));
    ledger_test::inModal(
        [](QDialog& d) {
            auto& s = static_cast<inventory::TfrmItemSearch&>(d);
            EXPECT_EQ(s.editFindItemNo->text(), "4");
            QTest::keyClick(s.editFindItemNo, Qt::Key_Return);
        },
        [&] {
            // The grid key press opens the search modally; the lambda returns 0 only because
            // inModal expects a value.
            QTest::keyClick(editor->grdMaterial2, '4');
            return 0;
        });
    EXPECT_EQ(editor->materialLines().asInt("MaterialItemID"), 10007);
    // After the pick the cursor jumps from the item column (0) to column 2.
    EXPECT_EQ(editor->grdMaterial2->currentIndex().column(), 2);
    // Cancelling the material line and then the editor leaves the database as seeded.
    editor->materialLines().cancel();
    editor->btnCancelClick();
}

// ---------------------------------------------------------------------------------------
// Reports

TEST_F(ItemsFormTest, TheItemReportPrintsTheListsRowsWithYaForFlags)
{
    db().exec("UPDATE Item SET Purchased = 1, Manufactured = 0 WHERE ItemID = 10000");
    // The condition and its bound parameter take the same form as the list filter's, so the report
    // prints the same rows as the list.
    TrptItems r(db(), "WHERE (ItemTypeID = :fItemTypeID) AND (DeletedAt IS NULL)", "ORDER BY ItemNo",
                {{"fItemTypeID", 2}}, false);
    const report::Document doc = r.render();
    EXPECT_EQ(doc.pages.at(0).texts("ItemNo"), QStringList({"1004", "ABC-2"}));
    TrptItems all(db(), "WHERE DeletedAt IS NULL", "ORDER BY ItemNo", {}, false);
    const report::Page page = all.render().pages.at(0);
    // The first row is 1001 (ItemID 10000), whose Purchased flag was set above; a set flag prints
    // "Ya", a clear one prints nothing.
    EXPECT_EQ(page.texts("PurchasedText").first(), "Ya");
    EXPECT_EQ(page.texts("MaterialText").first(), "Ya");
    EXPECT_EQ(page.texts("ManufacturedText").first(), "");
}

TEST(MaterialCosts, SubtotalsUnitCostsAndPerUnitValues)
{
    // The product of the first two arguments is divided by (1 − waste/100): 100 × 9 / 0.9 = 1000.
    // A negative waste counts as 0, giving 900, and a waste of 100 or more gives no value.
    EXPECT_DOUBLE_EQ(*inventory::materialSubtotal(100, 9, 10), 1000);
    EXPECT_DOUBLE_EQ(*inventory::materialSubtotal(100, 9, -5), 900);
    EXPECT_EQ(inventory::materialSubtotal(100, 9, 100), std::nullopt);
    EXPECT_EQ(inventory::materialSubtotal(100, 9, 150), std::nullopt);
    // The unit cost is rounded to four decimals, and the second argument is used when the first is
    // 0.
    EXPECT_DOUBLE_EQ(inventory::materialUnitCost(12.34567, 99), 12.3457);
    EXPECT_DOUBLE_EQ(inventory::materialUnitCost(0, 99), 99);
    // A zero divisor gives no value instead of a division by zero.
    EXPECT_EQ(inventory::perUnit(1000, 0), std::nullopt);
    EXPECT_DOUBLE_EQ(*inventory::perUnit(1000, 4), 250);
}

TEST_F(ItemsFormTest, TheMaterialsReportCostsEachManufacturedItemAndSurvivesFullWaste)
{
    // Roti (batch 4): flour at standard cost 100, waste 10 %, 9 % of the batch's output (0.36
    // per batch); sugar at average cost
    // 50 (no standard cost), fully wasted; two hours of oven at 30. Ongkos Kirim, deleted and
    // made in batches of 0, has one hour of oven only.
    // Money columns hold ten-thousandths.
    db().exec(
        "UPDATE Item SET StandardCost = 1000000 WHERE ItemID = 10000;"
        "UPDATE Item SET StandardCost = 0, WgtAvgCost = 500000 WHERE ItemID = 10001;"
        "UPDATE Item SET Manufactured = 1, QtyProducedPerBatch = 4 WHERE ItemID = 10002;"
        "UPDATE Item SET Manufactured = 1, QtyProducedPerBatch = 0, DeletedAt = '2024-01-02 08:00:00' WHERE ItemID = "
        "10003;"
        "INSERT INTO ItemMtl (ItemID, Seq, MaterialItemID, UtopianQty, WastePC) VALUES"
        " (10002, 1, 10000, 9, 10), (10002, 2, 10001, 3, 100);"
        "INSERT INTO Resource (ResourceID, ResourceName, StandardCostHr) VALUES (1, 'Oven', 300000);"
        "INSERT INTO ItemRes (ItemID, Seq, ResourceID, Hours, Task) VALUES"
        " (10002, 1, 1, 2, 'Panggang'), (10003, 1, 1, 1, 'Kemas')");
    TrptItemsMtlRes r(db(), false);
    const report::Page page = r.render().pages.at(0);
    const auto texts = [&](const char* name) { return page.texts(QString::fromLatin1(name)); };
    // Only manufactured items are listed, and 1004 appears even though it is deleted.
    EXPECT_EQ(texts("ItemNo"), QStringList({"1003", "1004"}));
    EXPECT_EQ(texts("MaterialNo"), QStringList({"1001", "1002"}));
    EXPECT_EQ(texts("MaterialCost"), QStringList({"100.00", "50.00"}));
    // The formula's percent is read as a quantity per batch: 9 % of 4.
    EXPECT_EQ(texts("UtopianQty"), QStringList({"0.36", "0.12"}));
    // Flour: 100 × 0.36 / (1 − 0.10) = 40.0000. Sugar at 100 % waste has no subtotal, so its blank
    // adds nothing to the batch total of 40, and 40 / 4 = 10 per unit.
    EXPECT_EQ(texts("MaterialSubtotal"), QStringList({"40.0000", ""}));
    EXPECT_EQ(texts("MaterialPerBatch"), QStringList({"40.00"}));
    EXPECT_EQ(texts("MaterialPerUnit"), QStringList({"10.00"}));
    // Oven: 2 h × 30 = 60 per batch, 15 per unit; 1004 has 1 h × 30 = 30 and no per-unit value
    // because its batch size is 0.
    EXPECT_EQ(texts("ResourceSubtotal"), QStringList({"60.0000", "30.0000"}));
    EXPECT_EQ(texts("ResourcePerBatch"), QStringList({"60.00", "30.00"}));
    EXPECT_EQ(texts("ResourcePerUnit"), QStringList({"15.00", ""}));
    // Per batch is material plus resource: 40 + 60 = 100, and 100 / 4 = 25 per unit.
    EXPECT_EQ(texts("ItemPerBatch"), QStringList({"100.00", "30.00"}));
    EXPECT_EQ(texts("ItemPerUnit"), QStringList({"25.00", ""}));
}

}  // namespace
