/*
 * Tests the vendor type editor and list. newType opens a new-type editor on the fixture database,
 * or on another connection, types the name and tabs away without saving, so each test decides when
 * to save. The tests check that ids go past deleted rows, that empty names and names differing
 * only in case are refused, that two connections can add types at once, and that the list hides
 * deleted types while the report still prints them.
 */
#include <QAction>

#include "PayablesFixture.h"
#include "core/LookUpsData.h"
#include "payables/VendorTypesForm.h"
#include "platform/report/PageModel.h"

using namespace payables_test;

namespace {

class VendorTypesTest : public PayablesFixture {
protected:
    TfrmVendorType& newType(const QString& name, db::Database* on = nullptr)
    {
        // A separate connection lets a test act as a second user on the same company file.
        auto* editor = new TfrmVendorType(on ? *on : db());
        editor->openNew();
        editor->show();
        editor->editName->setFocus();
        QTest::keyClicks(editor->editName, name);
        // Tab leaves the field, so nothing is saved until save is called.
        QTest::keyClick(editor->editName, Qt::Key_Tab);  // Enter would save it
        return *editor;
    }
};

TEST_F(VendorTypesTest, IdentifiersFollowTheLargestOverAllRowsDeletedOnesIncluded)
{
    // Emptying the table makes the ids start from 1.
    db().exec("DELETE FROM VendType");
    TfrmVendorType& first = newType("Satu");
    ASSERT_TRUE(first.save()) << prompter.lastText().toStdString();
    ASSERT_TRUE(newType("Dua").save());
    ASSERT_TRUE(newType("Tiga").save());
    // Type 3 is deleted only by its timestamp, yet the next id is 4, so deleted rows still count
    // toward the largest id.
    db().exec("UPDATE VendType SET DeletedAt = '2024-01-01 08:00:00' WHERE VendorTypeID = 3");
    ASSERT_TRUE(newType("Empat").save());
    EXPECT_EQ(rows("SELECT VendorTypeID, TypeName FROM VendType ORDER BY 1"),
              QStringList({"1|Satu", "2|Dua", "3|Tiga", "4|Empat"}));
}

TEST_F(VendorTypesTest, AnEmptyNameOrOneTakenInAnyCaseIsRefused)
{
    const struct {
        const char* name;
        const char* message;
    } cases[] = {{"", "Data 'Nama Tipe' harus diisi!"}, {"IMPOR", "Nama tipe harus unik."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        TfrmVendorType& editor = newType(c.name);
        // The new-type title is checked only for the empty name.
        if (!*c.name) {
            EXPECT_EQ(editor.windowTitle(), "Tipe Supplier Baru");
        }
        EXPECT_FALSE(editor.save());
        EXPECT_EQ(prompter.lastText(), c.message);
        EXPECT_EQ(editor.focusWidget(), editor.editName);
        delete &editor;
    }
    // A rename that differs only in case from another type.
    auto* editor = new TfrmVendorType(db());
    ASSERT_TRUE(editor->openRecord(1));
    editor->show();
    // Selecting all makes "impor" replace the old name.
    editor->editName->selectAll();
    QTest::keyClicks(editor->editName, "impor");
    EXPECT_FALSE(editor->save());
    EXPECT_EQ(prompter.lastText(), "Nama tipe harus unik.");
    delete editor;
    // No refused save changed the table: the three seeded types remain.
    EXPECT_EQ(rows("SELECT TypeName FROM VendType ORDER BY 1"), QStringList({"Impor", "Kosong", "Lokal"}));
}

TEST_F(VendorTypesTest, TwoUsersAddingAtOnceBothSucceed)
{
    // A second connection to the same company file, standing for another user.
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    TfrmVendorType& mine = newType("Utara");
    TfrmVendorType& theirs = newType("Selatan", other.get());
    ASSERT_TRUE(mine.save()) << prompter.lastText().toStdString();
    ASSERT_TRUE(theirs.save()) << prompter.lastText().toStdString();
    delete &theirs;  // its connection closes before the fixture's windows go
    EXPECT_EQ(rows("SELECT VendorTypeID, TypeName FROM VendType WHERE VendorTypeID > 3 ORDER BY 1"),
              QStringList({"4|Utara", "5|Selatan"}));
}

TEST_F(VendorTypesTest, TheListHidesDeletedTypesAndTheReportPrintsThem)
{
    auto* list = new TfrmVendorTypes(db());
    list->show();
    EXPECT_EQ(list->windowTitle(), "Tipe Supplier");
    EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), "Name");
    ASSERT_TRUE(list->query().locate("VendorTypeID", 3));
    // Deletes type 3, the current row. The list drops it, but the report still prints it with the
    // other two.
    list->findChild<QAction*>("mnuDelete")->trigger();
    EXPECT_EQ(column(list->query(), "TypeName"), QStringList({"Impor", "Lokal"}));
    TrptVendorTypes report(db(), false);
    QStringList printed;
    // Collects the TypeName items from every rendered page, in page order.
    for (const report::Page& page : report.render().pages)
        for (const report::PageItem& item : page.items)
            if (item.name == QLatin1String("TypeName")) printed << item.text;
    EXPECT_EQ(printed, QStringList({"Impor", "Kosong", "Lokal"}));
    delete list;
}

}  // namespace
