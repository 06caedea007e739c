/*
 * Tests the contacts tab of the vendor editor against three seeded contacts, two on vendor 10000
 * and one on 10003. editorOf opens an editor on a vendor's contacts tab. openContactEditor finds
 * whichever contact editor a command made visible. type replaces a field's text the way a user
 * would. The scripted prompter answers the questions and records each message shown, so the tests
 * check the required name, the save that a new vendor needs before it can take a contact, the
 * refresh of every open editor of the same vendor, and deletes, including a contact removed from
 * underneath the editor.
 */
#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "PayablesFixture.h"
#include "payables/VContactForm.h"
#include "payables/VendorForm.h"
#include "platform/services/Prompter.h"

using namespace payables_test;

namespace {

class VendorContactsTest : public PayablesFixture {
protected:
    void SetUp() override
    {
        PayablesFixture::SetUp();
        // Contact 2 has no job title or phone, and contact 3 has no last name. Vendor 10003 has
        // its own contact, so a test can check that another vendor's list stays untouched.
        db().exec(
            "INSERT INTO VContact (VendorID, ContactID, FirstName, LastName, JobTitle, BusinessPhone) VALUES"
            " (10000, 1, 'Budi', 'Santoso', 'Penjualan', '021-1'), (10000, 2, 'Ani', 'Wijaya', NULL, NULL),"
            " (10003, 3, 'Citra', NULL, NULL, NULL)");
    }
    TfrmVendor* editorOf(qint64 vendorId)
    {
        auto* editor = new TfrmVendor(db());
        // EXPECT rather than ASSERT, so a failed open is reported but the editor is still returned
        // and shown.
        EXPECT_TRUE(editor->openRecord(vendorId));
        editor->show();
        editor->pageControl->setCurrentWidget(editor->tabContacts);
        return editor;
    }
    // The contact editor the last command opened.
    static TfrmVContact* openContactEditor()
    {
        // The first visible contact editor found is returned, and nullptr when none is visible.
        // The tests use nullptr to check that no editor opened.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<TfrmVContact*>(w); e && e->isVisible()) return e;
        return nullptr;
    }
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        // Selecting all first makes the typed text replace the field's content rather than add to
        // it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

TEST_F(VendorContactsTest, TheTabListsTheVendorsContactsByNameAndAContactNeedsAName)
{
    TfrmVendor* editor = editorOf(10000);
    // Budi Santoso comes before Ani Wijaya, so the order is by last name, not first name.
    EXPECT_EQ(column(editor->qryVContact(), "FullName"), QStringList({"Budi Santoso", "Ani Wijaya"}));
    editor->btnContactNewClick();
    TfrmVContact* contact = openContactEditor();
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->windowTitle(), "Kontak baru supplier Abadi Jaya");
    // Saving with both names empty fails and moves focus to the first-name field.
    EXPECT_FALSE(contact->save());
    EXPECT_EQ(prompter.lastText(), "Data 'Nama kontak' harus diisi!");
    EXPECT_EQ(contact->focusWidget(), contact->editFirstName);
    // The last name alone is the whole name.
    type(contact->editLastName, "Susanto");
    // The title follows the typing. With no first name, the last name stands alone.
    EXPECT_EQ(contact->windowTitle(), "Susanto at Abadi Jaya");
    contact->btnOKClick();
    // ContactID above 3 selects only the row this test added. The empty first name shows as an
    // empty field between the separators.
    EXPECT_EQ(rows("SELECT VendorID, FirstName, LastName FROM VContact WHERE ContactID > 3"),
              QStringList({"10000||Susanto"}));
    // Susanto sorts between Santoso and Wijaya, which confirms the last-name order.
    EXPECT_EQ(column(editor->qryVContact(), "FullName"), QStringList({"Budi Santoso", "Susanto", "Ani Wijaya"}));
    EXPECT_EQ(editor->qryVContact().asString("LastName"), "Susanto");  // the saved one is current
    editor->btnCancelClick();
}

TEST_F(VendorContactsTest, ANewVendorIsSavedFirstOnlyWhenTheUserAgrees)
{
    auto* editor = new TfrmVendor(db());
    editor->openNew();
    editor->show();
    type(editor->editVendorName, "Sinar Baru");
    // Answering no leaves the new vendor unsaved and opens no contact editor.
    prompter.answers = {services::mrNo};
    editor->btnContactNewClick();
    EXPECT_EQ(prompter.lastText(),
              "Data supplier baru harus disimpan terlebih dahulu sebelum mengisi data kontak...\rSave now?");
    EXPECT_EQ(openContactEditor(), nullptr);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Vendor WHERE VendorName = 'Sinar Baru'").toInt(), 0);

    prompter.answers = {services::mrYes};
    editor->btnContactNewClick();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Vendor WHERE VendorName = 'Sinar Baru'").toInt(), 1);
    TfrmVContact* contact = openContactEditor();
    ASSERT_NE(contact, nullptr);
    // The contact editor is bound to the id of the vendor that was just saved.
    EXPECT_EQ(contact->intVendorID, 10005);
    contact->btnCancelClick();
    // After the forced save, the vendor editor no longer treats its record as new.
    EXPECT_FALSE(editor->isNewDocument());
    editor->btnCancelClick();
}

TEST_F(VendorContactsTest, ASavedContactShowsInEveryOpenEditorOfItsVendor)
{
    TfrmVendor* first = editorOf(10000);
    TfrmVendor* second = editorOf(10000);
    TfrmVendor* other = editorOf(10003);
    ASSERT_TRUE(second->qryVContact().locate("ContactID", 2));
    QTest::keyClick(second->grdContacts, Qt::Key_Return);  // the grid keeps its Enter: the contact opens
    TfrmVContact* contact = openContactEditor();
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->windowTitle(), "Ani Wijaya at Abadi Jaya");
    type(contact->editFirstName, "Anita");
    contact->btnOKClick();
    // Both editors of vendor 10000 reload the edited name and keep contact 2 current.
    for (TfrmVendor* e : {first, second}) {
        EXPECT_EQ(column(e->qryVContact(), "FirstName"), QStringList({"Budi", "Anita"}));
        EXPECT_EQ(e->qryVContact().asInt("ContactID"), 2);
    }
    EXPECT_EQ(column(other->qryVContact(), "FirstName"), QStringList({"Citra"}));
    for (TfrmVendor* e : {first, second, other}) e->btnCancelClick();
}

TEST_F(VendorContactsTest, DeleteRemovesOnlyThatContactAfterTheQuestion)
{
    TfrmVendor* editor = editorOf(10000);
    ASSERT_TRUE(editor->qryVContact().locate("ContactID", 1));
    // Cancel leaves all three contacts in place; the OK answer that follows deletes only contact
    // 1.
    prompter.answers = {services::mrCancel};
    editor->btnContactDeleteClick();
    EXPECT_EQ(prompter.lastText(), "Hapus 'Budi Santoso'?");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VContact").toInt(), 3);
    prompter.answers = {services::mrOk};
    editor->btnContactDeleteClick();
    EXPECT_EQ(rows("SELECT ContactID FROM VContact ORDER BY 1"), QStringList({"2", "3"}));
    EXPECT_EQ(column(editor->qryVContact(), "FullName"), QStringList({"Ani Wijaya"}));

    // Deleted by another user meanwhile: the editor says so and the list follows.
    db().exec("DELETE FROM VContact WHERE ContactID = 2");
    editor->btnContactEditClick();
    EXPECT_EQ(prompter.lastText(), "Kontak 'Ani Wijaya' sudah tidak ada.");
    EXPECT_EQ(openContactEditor(), nullptr);
    // The list reloads and drops the missing contact, leaving it empty.
    EXPECT_EQ(editor->qryVContact().recordCount(), 0);
    editor->btnCancelClick();
}

}  // namespace
