/*
 * Drives the resource editor and the resources list against the fixture's company database. A new
 * resource takes the largest identifier over every row, deleted ones included, plus one, and its
 * name must be given and unique whatever its case. It starts with the company's default GL
 * account, which can be cleared, and an unknown account number is refused. The list shows live
 * resources, the printed list all of them, and a save reaches lookups already loaded.
 */
#include <QComboBox>
#include <QLineEdit>

#include "ManufacturingFixture.h"
#include "core/AccountNumberField.h"
#include "core/LookUpsData.h"
#include "manufacturing/ResourcesForm.h"
#include "platform/report/PageModel.h"
#include "platform/ui/Messages.h"

using namespace manufacturing_test;

namespace {

class ResourcesTest : public ManufacturingFixture {
protected:
    // Opens, shows and names a new heap-allocated editor; tests that must free it delete it
    // themselves.
    TfrmResource& newResource(const QString& name)
    {
        auto* editor = new TfrmResource(db());
        editor->openNew();
        editor->show();
        type(editor->editName, name);
        return *editor;
    }
};

TEST_F(ResourcesTest, IdentifiersAreTheLargestOverAllRowsPlusOne)
{
    // Resource 5 is deleted yet still counts, so the next identifier is 6; once the table is
    // emptied the first identifier is 1.
    db().exec(
        "DELETE FROM Resource;"
        "INSERT INTO Resource (ResourceID, ResourceName, DeletedAt) VALUES (1, 'A', NULL), (2, 'B', NULL),"
        " (3, 'C', NULL), (4, 'D', NULL), (5, 'E', '2024-01-01 08:00:00')");
    ASSERT_TRUE(newResource("Pekerja").save()) << prompter.lastText().toStdString();
    EXPECT_EQ(rows("SELECT ResourceID FROM Resource WHERE ResourceName = 'Pekerja'"), QStringList({"6"}));
    db().exec("DELETE FROM Resource");
    ASSERT_TRUE(newResource("Pertama").save());
    EXPECT_EQ(rows("SELECT ResourceID, ResourceName FROM Resource"), QStringList({"1|Pertama"}));
}

TEST_F(ResourcesTest, NamesAreRequiredAndUniqueWithoutRegardToCaseAmongDeletedRowsToo)
{
    // With resource 2 (Oven) deleted, 'oVEN' still clashes, and 'MIXER' clashes with the live
    // Mixer whatever its case.
    db().exec("UPDATE Resource SET DeletedAt = '2024-01-01 08:00:00' WHERE ResourceID = 2");
    struct Case {
        const char* name;
        const char* message;
    };
    for (const Case& c :
         {Case{"", "Data 'Nama Sumber Daya' harus diisi!"}, Case{"oVEN", "Nama sumber daya harus unik."},
          Case{"MIXER", "Nama sumber daya harus unik."}}) {
        SCOPED_TRACE(c.name);
        TfrmResource& editor = newResource(c.name);
        if (!*c.name) {
            EXPECT_EQ(editor.windowTitle(), "Sumber Daya Baru");
        }
        EXPECT_FALSE(editor.save());
        EXPECT_EQ(prompter.lastText(), c.message);
        // Every refusal returns the focus to the name field.
        EXPECT_EQ(editor.focusWidget(), editor.editName);
        delete &editor;
    }
    // No refused editor wrote a row, so the count stays at the fixture's two.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Resource"), QStringList({"2"}));
}

TEST_F(ResourcesTest, ANewResourceTakesTheCompanysDefaultAccountAndTheAccountCanBeCleared)
{
    db().exec("UPDATE Company SET DfltResourceGLAccntID = 4");
    TfrmResource& editor = newResource("Pekerja");
    // The default account's identifier 4 shows as its number, 4100.
    EXPECT_EQ(editor.account->edit->text(), "4100");
    EXPECT_EQ(editor.account->lookup->objectName(), "cboTaxGLAccount");
    type(editor.editStandardCostHr, "12500.5");
    ASSERT_TRUE(editor.save()) << prompter.lastText().toStdString();
    // 12500.5 is stored as 125005000, four decimal places in raw units.
    EXPECT_EQ(rows("SELECT GLAccountID, StandardCostHr FROM Resource WHERE ResourceName = 'Pekerja'"),
              QStringList({"4|125005000"}));

    // Without a default the account stays empty; a number cleared leaves none.
    db().exec("UPDATE Company SET DfltResourceGLAccntID = 0");
    TfrmResource& second = newResource("Kuli");
    EXPECT_EQ(second.account->edit->text(), "");
    ASSERT_TRUE(second.save());
    auto* edit = new TfrmResource(db());
    ASSERT_TRUE(edit->openRecord(1));
    edit->show();
    // Clearing the number on resource 1, Mixer, saves GLAccountID as NULL, just as saving Kuli
    // with no default did.
    type(edit->account->edit, "");
    ASSERT_TRUE(edit->save()) << prompter.lastText().toStdString();
    EXPECT_EQ(rows("SELECT ResourceName, GLAccountID IS NULL FROM Resource WHERE ResourceID IN (1, 4) ORDER BY 1"),
              QStringList({"Kuli|1", "Mixer|1"}));
}

TEST_F(ResourcesTest, AnUnknownAccountNumberIsRefusedWithItsNumber)
{
    TfrmResource& editor = newResource("Pekerja");
    editor.account->edit->setText("9999");
    try {
        // numberEntered throws an InputError naming the unknown number, and the header's account
        // stays null.
        editor.account->numberEntered();
        ADD_FAILURE() << "an unknown number was taken";
    } catch (const ui::InputError& e) {
        EXPECT_EQ(e.text(),
                  "Kode akun '9999' tidak ditemukan...\rMasukkan nomer akun yang berbeda atau tekan Esc untuk "
                  "membatalkan.");
    }
    EXPECT_TRUE(editor.header().isNull("GLAccountID"));
    delete &editor;
}

TEST_F(ResourcesTest, TheWindowListsLiveResourcesThePrintAllAndASaveReachesOpenLookups)
{
    db().exec(
        "UPDATE Resource SET DeletedAt = '2024-01-01 08:00:00' WHERE ResourceID = 2;"
        "INSERT INTO Resource (ResourceID, ResourceName) VALUES (3, 'Alat potong')");
    auto* list = new TfrmResources(db());
    list->show();
    EXPECT_EQ(list->windowTitle(), "Sumber Daya (Alat & Pekerja)");
    QStringList names;
    // Only live rows are listed, in name order, so the deleted Oven is absent and Alat potong
    // comes first.
    for (int r = 0; r < list->query().recordCount(); ++r) names << list->query().record(r).asString("ResourceName");
    EXPECT_EQ(names, QStringList({"Alat potong", "Mixer"}));
    EXPECT_EQ(list->model()->data(list->model()->index(1, 1)).toString(), "25.00");

    // The printed list includes the deleted Oven, and Alat potong, having no cost, prints an empty
    // cell.
    TrptResources report(db(), false);
    const report::Page page = report.render().pages.at(0);
    EXPECT_EQ(page.texts("ResourceName"), QStringList({"Alat potong", "Mixer", "Oven"}));
    EXPECT_EQ(page.texts("StandardCostHr"), QStringList({"", "25.00", "50.00"}));

    // The item window's resource cells read the data module's resources: a new one is there at once.
    core::dmLookUps().tblResource();
    // The lookup table was loaded just before this save, so finding the new row proves that a save
    // refreshes a table already loaded rather than only a fresh read.
    ASSERT_TRUE(newResource("Pemanggang").save());
    EXPECT_GE(core::dmLookUps().tblResource().findRow("ResourceName", {"Pemanggang"}), 0);
    delete list;
}

}  // namespace
