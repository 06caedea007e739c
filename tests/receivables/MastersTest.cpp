// The four small masters of selling (taxes, staff, customer types, price lists) are one family:
// every rule is seen to hold for each member.

#include <QAction>
#include <QTableView>

#include <functional>

#include "ReceivablesFixture.h"
#include "core/LookUpsData.h"
#include "core/ModuleLinks.h"
#include "platform/report/PageModel.h"
#include "receivables/CusTypeForm.h"
#include "receivables/PriceListForm.h"
#include "receivables/ReceivablesModule.h"
#include "receivables/SalesmanForm.h"
#include "receivables/TaxForm.h"

using namespace receivables_test;

namespace {

// One row of the family table, read by every test in a loop: the master's table, key column and
// lookup name, the texts its editor must show on a refused save, the caption of a new row, and
// factories that build its editor and list window on whichever database they are handed.
struct Member {
    const char* table;
    const char* key;
    const char* lookup;
    const char* emptyMessage;
    const char* duplicateMessage;
    const char* newCaption;
    // A name taken by the fixture's first row, in other letter case.
    const char* takenName;
    // A further stored row, %1 its identifier.
    const char* storedRow;
    // Returns a raw pointer; newRow hands it back as a reference, and a test that needs the window
    // gone deletes it itself, as the refusal test does.
    std::function<core::NamedMasterEditor*(db::Database&)> editor;
    std::function<ui::ListWindow*(db::Database&)> list;
    // Fills what a new row needs besides its name (the tax's code, rate, description and account).
    std::function<void(core::NamedMasterEditor&)> complete = [](core::NamedMasterEditor&) {};
};

// The tax's other required values; its own editor test types them.
void completeTax(core::NamedMasterEditor& editor)
{
    // Writes straight into the header query rather than typing into boxes, so the only typed value
    // remains the name.
    db::Query& h = editor.header();
    h.setValue(QStringLiteral("TaxCode"), QStringLiteral("V"));
    h.setValue(QStringLiteral("Rate"), 10);
    h.setValue(QStringLiteral("TaxDescription"), QStringLiteral("Pajak"));
    h.setValue(QStringLiteral("TaxGLAccountID"), 3);
}

// The order is relied on: the two-user test takes members[3] as the price lists, and the column
// test addresses all four by index 0 to 3.
const Member members[] = {
    {"Tax", "TaxID", "tblTax", "Data 'Nama Pajak' harus diisi!", "Nama pajak harus unik.", "Pajak Baru", "ppn",
     "(TaxID, TaxName, Rate, TaxCode, TaxDescription, TaxGLAccountID) VALUES (%1, 'T%1', 1, 'T', 'T', 3)",
     [](db::Database& d) { return new TfrmTax(d); }, [](db::Database& d) { return new TfrmTaxes(d); }, completeTax},
    {"Salesman", "SalesmanID", "tblSalesman", "Data 'Nama Staff' harus diisi.", "Nama Staff harus unik!", "Staff Baru",
     "ANDI wijaya", "(SalesmanID, LastName) VALUES (%1, 'T%1')", [](db::Database& d) { return new TfrmSalesman(d); },
     [](db::Database& d) { return new TfrmSalesmen(d); }},
    {"CusType", "CustomerTypeID", "tblCusType", "Data 'Nama Tipe' harus diisi", "Nama harus unik", "Tipe Konsumen Baru",
     "GROSIR", "(CustomerTypeID, TypeName) VALUES (%1, 'T%1')", [](db::Database& d) { return new TfrmCusType(d); },
     [](db::Database& d) { return new TfrmCusTypes(d); }},
    {"PriceLst", "PriceListID", "tblPriceLst", "Data 'Nama Daftar Harga' harus diisi!", "Nama daftar harga harus unik.",
     "New Price List", "umum", "(PriceListID, PriceListName) VALUES (%1, 'T%1')",
     [](db::Database& d) { return new TfrmPriceList(d); }, [](db::Database& d) { return new TfrmPriceLists(d); }},
};

// Every master's rows are created through newRow, so each rule is exercised by the same steps for
// all four tables.
class MastersTest : public ReceivablesFixture {
protected:
    // A new row named `name`: for staff "First Last" fills both names.
    core::NamedMasterEditor& newRow(const Member& m, const QString& name, db::Database* on = nullptr)
    {
        // A second connection passed in `on` builds the editor there; otherwise the fixture's
        // database is used.
        core::NamedMasterEditor* editor = m.editor(on ? *on : db());
        editor->openNew();
        editor->show();
        // The staff editor has two name boxes: section(' ', 0, 0) gives the first word and
        // section(' ', 1) the rest, so "ANDI wijaya" becomes "ANDI" and "wijaya", and an empty
        // name leaves both boxes empty.
        if (auto* staff = qobject_cast<TfrmSalesman*>(editor)) {
            type(staff->editName, name.section(' ', 0, 0));
            type(staff->editLastName, name.section(' ', 1));
        } else {
            // Handed over by leaving the box: Enter in a master's only box saves it.
            editor->editName->setFocus();
            // Selecting first makes the typed text replace whatever openNew put into the box
            // instead of being appended to it.
            editor->editName->selectAll();
            QTest::keyClicks(editor->editName, name);
            QTest::keyClick(editor->editName, Qt::Key_Tab);
        }
        // An empty name gets none of the extra values, so it is the name alone that the empty-name
        // case leaves missing.
        if (!name.isEmpty()) m.complete(*editor);
        return *editor;
    }
    QStringList keys(const Member& m)
    {
        // Each row comes back as "id|flag", with flag 1 for a soft-deleted row, ordered by id;
        // e.g. "1|0" for a single live row.
        return testing_support::rowsAsText(db(), {QStringLiteral("SELECT %1, DeletedAt IS NOT NULL FROM %2 ORDER BY 1")
                                                      .arg(m.key, m.table)
                                                      .toUtf8()
                                                      .constData()});
    }
};

TEST_F(MastersTest, IdentifiersAreTheLargestOverAllRowsDeletedIncludedPlusOne)
{
    for (const Member& m : members) {
        SCOPED_TRACE(m.table);
        // Emptying the table makes the first saved row's identifier 1 whatever the fixture seeded.
        db().exec(std::string("DELETE FROM ") + m.table);
        ASSERT_TRUE(newRow(m, "Satu Pertama").save()) << prompter.lastText().toStdString();
        EXPECT_EQ(keys(m), QStringList({"1|0"}));
        for (int id = 2; id <= 5; ++id)
            db().exec(("INSERT INTO " + QString::fromLatin1(m.table) + " " + QString::fromLatin1(m.storedRow).arg(id))
                          .toStdString());
        // Row 5 is only stamped deleted, not removed; the next new row must still get 6, so
        // deleted rows count toward the largest identifier.
        db().exec(std::string("UPDATE ") + m.table + " SET DeletedAt = '2024-01-01 08:00:00' WHERE " + m.key + " = 5");
        ASSERT_TRUE(newRow(m, "Enam Keenam").save()) << prompter.lastText().toStdString();
        EXPECT_EQ(keys(m).last(), "6|0");
    }
}

TEST_F(MastersTest, EmptyAndDuplicateNamesAreRefusedWithTheMembersMessage)
{
    for (const Member& m : members) {
        SCOPED_TRACE(m.table);
        const QStringList before = keys(m);
        // The empty name must give the member's empty-name message and takenName the member's
        // duplicate message; takenName differs from a stored name only in letter case, so the
        // uniqueness check has to ignore case.
        const struct {
            QString name;
            const char* message;
        } cases[] = {{QString(), m.emptyMessage}, {QString::fromUtf8(m.takenName), m.duplicateMessage}};
        for (const auto& c : cases) {
            core::NamedMasterEditor& editor = newRow(m, c.name);
            if (c.name.isEmpty()) {
                // The caption is checked only in the empty case, where no name has been typed that
                // could change it.
                EXPECT_EQ(editor.windowTitle(), m.newCaption);
            }
            EXPECT_FALSE(editor.save());
            EXPECT_EQ(prompter.lastText(), c.message);
            // After either refusal the focus is back on the name box and the editor still holds a
            // new document.
            EXPECT_EQ(editor.focusWidget(), editor.editName);
            EXPECT_TRUE(editor.isNewDocument());
            // newRow built the editor with new, so it is deleted here before the next case builds
            // another.
            delete &editor;
        }
        // Neither refused save may have written a row, so the rows before and after must match.
        EXPECT_EQ(keys(m), before);
    }
}

TEST_F(MastersTest, DeletingAtOnceKeepsWhatUsesTheRowAndTheLookupUntilItIsReread)
{
    for (const Member& m : members) {
        SCOPED_TRACE(m.table);
        // The shared lookup query is captured before the delete so the test can show it is left
        // stale until the list is refreshed.
        db::Query& lookup = core::dmLookUps().lookup(m.lookup);
        const int before = lookup.recordCount();
        std::unique_ptr<ui::ListWindow> list(m.list(db()));
        list->show();
        // Row 1 is the row that customer 10000 points to, which the check at the end of the test
        // relies on.
        ASSERT_TRUE(list->query().locate(m.key, 1));
        prompter.messages.clear();
        list->mnuDeleteClick();
        // The delete asks nothing, so no message may appear at all.
        EXPECT_TRUE(prompter.messages.empty());  // no question, no test for use
        // The row is stamped with the time of the fixture's clock rather than removed.
        EXPECT_EQ(scalar(std::string("SELECT DeletedAt FROM ") + m.table + " WHERE " + m.key + " = 1").toString(),
                  "2024-03-15 14:05:09");
        // The list hides the stamped row, leaving one of the two rows the fixture seeds per
        // master.
        EXPECT_EQ(list->query().recordCount(), 1);
        EXPECT_EQ(lookup.recordCount(), before);
        // Only the list's refresh rereads the lookup, which then loses the deleted row.
        list->mnuRefreshClick();
        EXPECT_EQ(lookup.recordCount(), before - 1);
    }
    // The customer still points to everything that was deleted.
    EXPECT_EQ(
        testing_support::rowsAsText(
            db(), {"SELECT PriceListID, CustomerTypeID, SalesmanID, Tax1ID FROM Customer WHERE CustomerID = 10000"}),
        QStringList({"1|1|1|1"}));
}

TEST_F(MastersTest, TwoUsersSavingANewPriceListAtOnceBothSucceed)
{
    // A second connection to the same company file stands in for the other user.
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    const Member& priceLists = members[3];
    // Both editors are opened before either saves, so neither identifier can come from the other's
    // saved row.
    core::NamedMasterEditor& mine = newRow(priceLists, "Grosir");
    core::NamedMasterEditor& theirs = newRow(priceLists, "Ekspor", other.get());
    ASSERT_TRUE(theirs.save()) << prompter.lastText().toStdString();
    // The other connection saves first and gets 3; this one then gets 4, as the expected rows
    // show.
    ASSERT_TRUE(mine.save()) << prompter.lastText().toStdString();
    // The second editor works on the second connection, which is destroyed when this test ends.
    delete &theirs;  // its connection closes before the fixture's windows go
    EXPECT_EQ(
        testing_support::rowsAsText(db(), {"SELECT PriceListID, PriceListName FROM PriceLst WHERE PriceListID > 2"}),
        QStringList({"3|Ekspor", "4|Grosir"}));
}

TEST_F(MastersTest, ListsShowTheirColumnsAndOnlyTaxesPrint)
{
    const struct {
        int member;
        const char* caption;
        QStringList columns;
        bool prints;
    } cases[] = {
        {0, "Pajak", {"Nama", "Nilai %", "Kode", "Deskripsi"}, true},
        {1, "Staff", {"Nama Depan", "Nama Belakang", "Jabatan", "Telepon"}, false},
        {2, "Tipe Konsumen", {"Nama"}, false},
        {3, "Daftar Harga", {"Nama"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        std::unique_ptr<ui::ListWindow> list(members[c.member].list(db()));
        list->show();
        EXPECT_EQ(list->windowTitle(), c.caption);
        QStringList columns;
        // Header texts are read from the list's model in column order, so the expected lists also
        // check the order.
        for (int i = 0; i < list->model()->columnCount(); ++i)
            columns << list->model()->headerData(i, Qt::Horizontal).toString();
        EXPECT_EQ(columns, c.columns);
        // The print action is found by object name; only the tax list shows it.
        EXPECT_EQ(list->findChild<QAction*>("mnuPrint")->isVisible(), c.prints);
        // The fixture seeds two rows per master, and the list shows both.
        EXPECT_EQ(list->query().recordCount(), 2);
    }
}

TEST_F(MastersTest, ThePriceListButtonsOfOtherWindowsOpenTheListAtTheirRow)
{
    // Registering the receivables windows is what sets openPriceListsAt, which the next assertion
    // requires.
    receivables::registerReceivablesWindows();
    ASSERT_TRUE(core::moduleLinks().openPriceListsAt);
    core::moduleLinks().openPriceListsAt(1);
    // The registry finds the opened list by its object name.
    auto* list = ui::WindowRegistry::instance().find<ui::ListWindow>("frmPriceLists");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isVisible());
    // The link opens the list positioned on the requested row, here price list 1.
    EXPECT_EQ(list->currentKey().toInt(), 1);
}

TEST_F(MastersTest, ReportsListDeletedRowsTooAndTheTaxReportOnlyTheCodesFirstLetter)
{
    // Row 2 of every master is stamped deleted, yet each report below still prints two names.
    db().exec(
        "UPDATE Tax SET DeletedAt = '2024-01-01 08:00:00' WHERE TaxID = 2;"
        "UPDATE Salesman SET DeletedAt = '2024-01-01 08:00:00' WHERE SalesmanID = 2;"
        "UPDATE CusType SET DeletedAt = '2024-01-01 08:00:00' WHERE CustomerTypeID = 2;"
        "UPDATE PriceLst SET DeletedAt = '2024-01-01 08:00:00' WHERE PriceListID = 2;");
    TrptTaxes taxes(db(), true);
    EXPECT_EQ(testing_support::printedTexts(taxes, "title"), QStringList({"Pajak"}));
    EXPECT_EQ(testing_support::printedTexts(taxes, "TaxName"), QStringList({"PPN", "PPnBM"}));
    // The tax report prints only the first letter of each tax code.
    EXPECT_EQ(testing_support::printedTexts(taxes, "TaxCode"), QStringList({"P", "M"}));
    EXPECT_EQ(taxes.page.paper, report::Paper::A4);
    // The staff report prints first and last name together in one FullName field.
    TrptSalesmen staff(db(), false);
    EXPECT_EQ(testing_support::printedTexts(staff, "title"), QStringList({"Salesmen"}));
    EXPECT_EQ(testing_support::printedTexts(staff, "FullName"), QStringList({"Sutrisno", "Andi Wijaya"}));
    TrptCusTypes types(db(), false);
    EXPECT_EQ(testing_support::printedTexts(types, "TypeName"), QStringList({"Eceran", "Grosir"}));
    TrptPriceLists priceLists(db(), false);
    EXPECT_EQ(testing_support::printedTexts(priceLists, "PriceListName"), QStringList({"Khusus", "Umum"}));
}

}  // namespace
