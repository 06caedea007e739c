/*
 * Tests the item type and warehouse masters side by side: each rule loops over masters, which
 * pairs a table with its key and name columns, its lookup, its expected messages and caption, and
 * factories for its editor and list window. newRow drives an editor as a user would, opening a new
 * row and typing the name. rows reads the table back as key|name|deleted lines, ordered by key.
 * The tests cover identifiers, name checks, the Enter key, the type's stock and costing fields,
 * soft deletion, two users adding at once, reports and list columns.
 */
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTableView>

#include "InventoryFixture.h"
#include "core/LookUpsData.h"
#include "inventory/ItemTypesForm.h"
#include "inventory/WarehousesForm.h"
#include "platform/report/PageModel.h"
#include "platform/services/Prompter.h"

using namespace inventory_test;

namespace {

// One case for each of the two masters, so every rule is seen to hold for both.
struct Master {
    // table, key and name are spliced straight into SQL text, so each must be a bare identifier;
    // lookup names a cached query in dmLookUps.
    const char* table;
    const char* key;
    const char* name;
    const char* lookup;
    const char* emptyMessage;
    const char* duplicateMessage;
    const char* newCaption;
    // The factories build a new window on whichever connection they are given, so a test can open
    // the same master on a second connection.
    std::function<core::NamedMasterEditor*(db::Database&)> editor;
    std::function<ui::ListWindow*(db::Database&)> list;
};

const Master masters[] = {
    {"ItemType", "ItemTypeID", "TypeName", "tblItemType", "Data 'Nama Tipe' harus diisi", "Nama Tipe harus unik",
     "Tipe Item Baru", [](db::Database& d) { return new TfrmItemType(d); },
     [](db::Database& d) { return new TfrmItemTypes(d); }},
    {"Warehse", "WarehouseID", "WarehouseName", "tblWarehse", "Data 'Nama Gudang' harus diisi!",
     "Nama gudang harus unik.", "Gudang Baru", [](db::Database& d) { return new TfrmWarehouse(d); },
     [](db::Database& d) { return new TfrmWarehouses(d); }},
};

class ItemTypesWarehousesTest : public InventoryFixture {
protected:
    // With no connection given, the editor opens on the fixture's database. The editor is made
    // with new, so a caller that deletes it writes delete &editor.
    core::NamedMasterEditor& newRow(const Master& m, const QString& name, db::Database* on = nullptr)
    {
        core::NamedMasterEditor* editor = m.editor(on ? *on : db());
        editor->openNew();
        editor->show();
        // Handed over by leaving the box: Enter would save a type.
        editor->editName->setFocus();
        editor->editName->selectAll();
        // Everything is selected first, so Delete leaves the box empty and typed text replaces
        // what was there.
        if (name.isEmpty()) QTest::keyClick(editor->editName, Qt::Key_Delete);
        else QTest::keyClicks(editor->editName, name);
        QTest::keyClick(editor->editName, Qt::Key_Tab);
        return *editor;
    }
    // A row reads like "2|Dua|1", where the last column is 1 once DeletedAt is set.
    QStringList rows(const Master& m)
    {
        return testing_support::rowsAsText(db(), {QStringLiteral("SELECT %1, %2, DeletedAt IS NOT NULL FROM %3 ORDER BY 1")
                                                      .arg(m.key, m.name, m.table)
                                                      .toUtf8()
                                                      .constData()});
    }
};

TEST_F(ItemTypesWarehousesTest, IdentifiersAreTheLargestOverAllRowsPlusOne)
{
    for (const Master& m : masters) {
        SCOPED_TRACE(m.table);
        // Emptying the table makes the first identifier 1.
        db().exec(std::string("DELETE FROM ") + m.table);
        core::NamedMasterEditor& first = newRow(m, "Satu");
        EXPECT_EQ(first.windowTitle(), "Satu");
        ASSERT_TRUE(first.save()) << prompter.lastText().toStdString();
        ASSERT_TRUE(newRow(m, "Dua").save());
        // The highest deleted: its identifier is not given again.
        db().exec(std::string("UPDATE ") + m.table + " SET DeletedAt = '2024-01-01 08:00:00' WHERE " + m.key + " = 2");
        ASSERT_TRUE(newRow(m, "Tiga").save());
        // Tiga gets 3: the largest identifier over all rows is 2, even though that row is deleted,
        // and 2 plus 1 is 3.
        EXPECT_EQ(rows(m), QStringList({"1|Satu|0", "2|Dua|1", "3|Tiga|0"}));
    }
}

TEST_F(ItemTypesWarehousesTest, EmptyAndDuplicateNamesAreRefusedAndTheEditorKeepsTheRow)
{
    for (const Master& m : masters) {
        SCOPED_TRACE(m.table);
        // Row 2 is soft-deleted first, so the duplicate check is tried against a deleted row.
        db().exec(std::string("UPDATE ") + m.table + " SET DeletedAt = '2024-01-01 08:00:00' WHERE " + m.key + " = 2");
        const QStringList before = rows(m);
        struct Case {
            QString name;
            const char* message;
        };
        // A deleted row's name, in another case, is still taken.
        const QString deletedName = scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 2")
                                               .arg(m.name, m.table, m.key)
                                               .toStdString())
                                        .toString()
                                        .toUpper();
        // The second case is the deleted row's name in upper case, so the duplicate check must
        // ignore both letter case and deletion.
        const Case cases[] = {{QString(), m.emptyMessage}, {deletedName, m.duplicateMessage}};
        for (const Case& c : cases) {
            core::NamedMasterEditor& editor = newRow(m, c.name);
            if (c.name.isEmpty()) {
                // Only an empty name shows the new-row caption; a typed name becomes the title, as
                // the first test shows.
                EXPECT_EQ(editor.windowTitle(), m.newCaption);
            }
            EXPECT_FALSE(editor.save());
            EXPECT_EQ(prompter.lastText(), c.message);
            EXPECT_EQ(editor.focusWidget(), editor.editName);
            EXPECT_EQ(editor.editName->text(), c.name);
            EXPECT_TRUE(editor.isNewDocument());
            delete &editor;
        }
        // Neither refused save may have written anything.
        EXPECT_EQ(rows(m), before);
    }
}

// Enter in a master's only box saves it (a type's name); where more boxes follow it moves on.
TEST_F(ItemTypesWarehousesTest, EnterInTheLastBoxSaves)
{
    for (const Master& m : masters) {
        SCOPED_TRACE(m.table);
        // QPointer becomes null if a type's editor is destroyed after saving on Enter.
        QPointer<core::NamedMasterEditor> editor = m.editor(db());
        editor->openNew();
        editor->show();
        editor->activateWindow();
        // Key presses only reach a window once it is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
        editor->editName->setFocus();
        QTest::keyClicks(editor->editName, "Baru");
        QTest::keyClick(editor->editName, Qt::Key_Return);
        // The short wait lets the save or focus move that Enter queued finish before the table is
        // counted.
        QTest::qWait(20);
        const bool saved = scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 'Baru'")
                                      .arg(m.table, m.name).toStdString()).toInt() == 1;
        if (std::string(m.table) == "ItemType") {
            EXPECT_TRUE(saved);
            EXPECT_TRUE(editor.isNull() || !editor->isVisible());
        } else {
            // A warehouse's address boxes follow its name: Enter moves on to them.
            EXPECT_FALSE(saved);
            EXPECT_NE(QApplication::focusWidget(), editor->editName);
            // The pending new row is cancelled before the window is deleted.
            editor->buffer().cancel();
            delete editor;
        }
    }
    // Neither master may have shown any message.
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
}

TEST_F(ItemTypesWarehousesTest, ANewTypeIsNonStockedWeightedAverage)
{
    // masters[0] is the ItemType entry, so the cast is valid.
    TfrmItemType* editor = static_cast<TfrmItemType*>(&newRow(masters[0], "Bahan"));
    EXPECT_TRUE(editor->chkInventory->isVisible());
    EXPECT_TRUE(editor->radioCostingMethod->isVisible());
    EXPECT_FALSE(editor->chkInventory->isChecked());
    EXPECT_FALSE(editor->radioCostingMethod->isEnabled());
    EXPECT_TRUE(editor->radioAverage->isChecked());
    ASSERT_TRUE(editor->save());
    // "0|1" means not stocked, with costing method 1, which the list below shows as Harga
    // Rata-rata.
    EXPECT_EQ(testing_support::rowsAsText(db(), {"SELECT Inventory, CostingMethod FROM ItemType WHERE TypeName = 'Bahan'"}),
              QStringList({"0|1"}));
}

// A click on the square of a check box or radio button (beyond its caption it takes none).
void clickBox(QWidget* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

TEST_F(ItemTypesWarehousesTest, TheStockFlagAndTheCostingMethodAreKeptAndListed)
{
    // The active window is cleared and then set to the editor, so the mouse clicks below reach it.
    QApplication::setActiveWindow(nullptr);
    TfrmItemType* editor = static_cast<TfrmItemType*>(&newRow(masters[0], "Bahan"));
    QApplication::setActiveWindow(editor);
    clickBox(editor->chkInventory);
    EXPECT_TRUE(editor->radioCostingMethod->isEnabled());
    // clickBox hits the square at x 6; a click on the caption would not take.
    clickBox(editor->radioStandard);
    ASSERT_TRUE(editor->save()) << prompter.lastText().toStdString();
    const QVariant id = scalar("SELECT ItemTypeID FROM ItemType WHERE TypeName = 'Bahan'");
    delete editor;
    EXPECT_EQ(
        testing_support::rowsAsText(db(), {"SELECT Inventory, CostingMethod FROM ItemType WHERE TypeName = 'Bahan'"}),
        QStringList({"1|2"}));

    // Opened again it shows both; the arrow keys choose within the group; unticking the flag
    // disables the group.
    editor = new TfrmItemType(db());
    ASSERT_TRUE(editor->openRecord(id));
    editor->show();
    QApplication::setActiveWindow(editor);
    EXPECT_TRUE(editor->chkInventory->isChecked());
    EXPECT_TRUE(editor->radioStandard->isChecked());
    EXPECT_TRUE(editor->radioCostingMethod->isEnabled());
    editor->radioStandard->setFocus();
    // Up moves from Standard to the button above it in the group, which is Average.
    QTest::keyClick(editor->radioStandard, Qt::Key_Up);
    EXPECT_TRUE(editor->radioAverage->isChecked());
    clickBox(editor->chkInventory);
    EXPECT_FALSE(editor->radioCostingMethod->isEnabled());
    ASSERT_TRUE(editor->save()) << prompter.lastText().toStdString();
    delete editor;
    EXPECT_EQ(
        testing_support::rowsAsText(db(), {"SELECT Inventory, CostingMethod FROM ItemType WHERE TypeName = 'Bahan'"}),
        QStringList({"0|1"}));

    // Type 1 is switched to Standard so the list shows both labels; the rows come ordered by name.
    db().exec("UPDATE ItemType SET CostingMethod = 2 WHERE ItemTypeID = 1");
    TfrmItemTypes types(db());
    // The three columns are the name, the stock flag shown as Ya or Tidak, and the costing method.
    ASSERT_EQ(types.model()->columnCount(), 3);
    QStringList shown;
    for (int row = 0; row < types.model()->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < 3; ++column) cells << types.model()->index(row, column).data().toString();
        shown << cells.join('|');
    }
    EXPECT_EQ(shown,
              QStringList({"Bahan|Tidak|Harga Rata-rata", "Barang Dagang|Ya|Standar", "Jasa|Tidak|Harga Rata-rata"}));
}

TEST_F(ItemTypesWarehousesTest, DeletingOneInUseAsksNothingAndTheLookupKeepsItUntilRefresh)
{
    for (const Master& m : masters) {
        SCOPED_TRACE(m.table);
        db::Query& lookup = core::dmLookUps().lookup(m.lookup);
        const int before = lookup.recordCount();
        std::unique_ptr<ui::ListWindow> list(m.list(db()));
        list->show();
        // Placing the cursor on key 1 makes the delete act on that row.
        ASSERT_TRUE(list->query().locate(m.key, 1));
        prompter.messages.clear();
        list->mnuDeleteClick();
        EXPECT_TRUE(prompter.messages.empty());   // no question
        // Deleting stamps DeletedAt rather than removing the row.
        EXPECT_EQ(scalar(std::string("SELECT DeletedAt FROM ") + m.table + " WHERE " + m.key + " = 1").toString(),
                  "2024-03-15 14:05:09");
        // The list drops the deleted row at once and keeps the other one.
        EXPECT_EQ(list->query().recordCount(), 1);
        // The cached lookup still counts the deleted row until the refresh reloads it.
        EXPECT_EQ(lookup.recordCount(), before);
        list->mnuRefreshClick();
        EXPECT_EQ(lookup.recordCount(), before - 1);
    }
}

TEST_F(ItemTypesWarehousesTest, TwoUsersAddingAtOnceBothSucceed)
{
    // A second connection to the session's file stands in for another user.
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    for (const Master& m : masters) {
        SCOPED_TRACE(m.table);
        core::NamedMasterEditor& mine = newRow(m, "Utara");
        core::NamedMasterEditor& theirs = newRow(m, "Selatan", other.get());
        ASSERT_TRUE(mine.save()) << prompter.lastText().toStdString();
        ASSERT_TRUE(theirs.save()) << prompter.lastText().toStdString();
        delete &theirs;   // its connection closes before the fixture's windows go
        // mid(2) skips the two starting rows; the first save gets 3 and the other user's gets 4.
        EXPECT_EQ(rows(m).mid(2), QStringList({"3|Utara|0", "4|Selatan|0"}));
    }
}

using testing_support::printed;

TEST_F(ItemTypesWarehousesTest, ReportsListDeletedRowsAndJoinTheAddressLinesThatHoldText)
{
    // Type 2 and warehouse 2 are soft-deleted, and warehouse 3 is added with an empty first line
    // and no third line.
    db().exec("UPDATE ItemType SET DeletedAt = '2024-01-01 08:00:00' WHERE ItemTypeID = 2;"
              "UPDATE Warehse SET DeletedAt = '2024-01-01 08:00:00' WHERE WarehouseID = 2;"
              "INSERT INTO Warehse (WarehouseID, WarehouseName, WHAddressLine1, WHAddressLine2, WHAddressLine4)"
              " VALUES (3, 'Timur', '', 'Jl. Ahmad Yani', 'Surabaya')");
    TrptItemTypes types(db(), false);
    EXPECT_EQ(printed(types, "TypeName"), QStringList({"Barang Dagang", "Jasa"}));
    TrptWarehouses warehouses(db(), false);
    // The warehouse report still lists the deleted warehouse, so three names are printed in name
    // order.
    EXPECT_EQ(printed(warehouses, "WarehouseName"), QStringList({"Cabang", "Pusat", "Timur"}));
    // Only the address lines that hold text are joined, with single spaces: Timur's empty first
    // line is skipped, giving "Jl. Ahmad Yani Surabaya".
    EXPECT_EQ(printed(warehouses, "WHAddress"), QStringList({"", "Jl. Merdeka 1 Blok B", "Jl. Ahmad Yani Surabaya"}));
}

TEST_F(ItemTypesWarehousesTest, ListsShowTheirColumnsAndOnlyWarehousesPrint)
{
    TfrmItemTypes types(db());
    TfrmWarehouses warehouses(db());
    EXPECT_EQ(types.windowTitle(), "Tipe Item");
    EXPECT_EQ(warehouses.windowTitle(), "Gudang");
    QStringList headings;
    for (ui::ListWindow* list : std::initializer_list<ui::ListWindow*>{&types, &warehouses})
        for (int column = 0; column < list->model()->columnCount(); ++column)
            headings << list->model()->headerData(column, Qt::Horizontal).toString();
    // The first three headings come from the type list and the last from the warehouse list.
    EXPECT_EQ(headings, QStringList({"Nama", "Inventori", "Metode Harga", "Nama"}));
    EXPECT_FALSE(types.findChild<QAction*>("mnuPrint")->isVisible());
    // Both starting warehouses are listed.
    EXPECT_EQ(warehouses.query().recordCount(), 2);
    types.show();
    warehouses.show();
    // The warehouse print action is checked only after the windows are shown; the type list's
    // print action stays hidden both before and after.
    EXPECT_FALSE(types.findChild<QAction*>("mnuPrint")->isVisible());
    EXPECT_TRUE(warehouses.findChild<QAction*>("mnuPrint")->isVisible());
}

}  // namespace
