// The carriers: identifiers over deleted rows too, the carrier's refusals, the plate number, a
// delete without a question that the printed list still shows, the close question, and two
// users adding at once.

#include <QAction>
#include <QPointer>

#include <gtest/gtest.h>

#include "SalesFixture.h"
#include "core/Session.h"
#include "platform/services/Prompter.h"
#include "sales/CarriersForm.h"
#include "support/TestSupport.h"

using namespace sales_test;
using testing_support::printed;

namespace {

// Tests carrier editing, deleting and printing through TfrmCarrier, TfrmCarriers and TrptCarriers
// on the SalesFixture database, and on a second connection to the same file. newCarrier builds an
// editor on the heap, opens it for a new record, shows it and types the name and an optional
// plate; the caller owns the returned editor and deletes it or leaves it to the fixture.
// carriers() renders the whole Carrier table, deleted rows included, ordered by identifier. This
// lets each test compare the table state in one expectation.
class CarriersTest : public SalesFixture {
protected:
    // The editor works on the fixture's database unless `on` names another connection; an empty
    // plate leaves the description field untouched.
    TfrmCarrier& newCarrier(const QString& name, const QString& plate = {}, db::Database* on = nullptr)
    {
        auto* editor = new TfrmCarrier(on ? *on : db());
        editor->openNew();
        editor->show();
        type(editor->editName, name);
        if (!plate.isEmpty()) type(editor->editDescription, plate);
        return *editor;
    }
    QStringList carriers()
    {
        // Each row reads "id|name|description|deleted", where the last column is 1 once DeletedAt
        // is set, e.g. "2|Pick-up||1".
        return testing_support::rowsAsText(
            db(), {"SELECT CarrierID, CarrierName, Description, DeletedAt IS NOT NULL FROM Carrier ORDER BY 1"});
    }
};

TEST_F(CarriersTest, IdentifiersCountDeletedCarriersAndNamesAreUniqueWhateverTheirCase)
{
    // Starting from an empty table, the saves below get identifiers 1, 2 and 3 in order.
    db().exec("DELETE FROM Carrier");
    TfrmCarrier& first = newCarrier("Truk", "B 1234 CD");
    EXPECT_EQ(first.windowTitle(), "Truk");
    ASSERT_TRUE(first.save()) << prompter.lastText().toStdString();
    ASSERT_TRUE(newCarrier("Pick-up").save());
    // Carrier 2 is only marked deleted, and "Motor" still gets 3, so a deleted row keeps its
    // identifier taken.
    db().exec("UPDATE Carrier SET DeletedAt = '2024-01-01 08:00:00' WHERE CarrierID = 2");
    ASSERT_TRUE(newCarrier("Motor").save());
    EXPECT_EQ(carriers(), QStringList({"1|Truk|B 1234 CD|0", "2|Pick-up||1", "3|Motor||0"}));

    const struct {
        const char* name;
        const char* message;
    } refused[] = {{"", "Data 'Nama Kurir' harus diisi"},
                   {"truk", "Nama Kurir harus unik"},
                   {"PICK-UP", "Nama Kurir harus unik"}};  // a deleted carrier's name stays taken
    // Each refused save must leave the editor open on the name field with the typed text
    // unchanged, and show the given message.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // The unique_ptr deletes each refused editor at the end of its iteration.
        std::unique_ptr<TfrmCarrier> editor(&newCarrier(c.name));
        if (QString(c.name).isEmpty()) {
            // With no name, the title stays the new-carrier title; with a name it follows the
            // name, as "Truk" showed.
            EXPECT_EQ(editor->windowTitle(), "Kurir Baru");
        }
        EXPECT_FALSE(editor->save());
        EXPECT_EQ(prompter.lastText(), c.message);
        EXPECT_EQ(editor->focusWidget(), editor->editName);
        EXPECT_EQ(editor->editName->text(), c.name);
    }
    // No refused save added a row.
    EXPECT_EQ(carriers().size(), 3);
}

TEST_F(CarriersTest, DeletingAsksNothingLeavesTheListAtOnceAndTheReportStillPrintsIt)
{
    db().exec("INSERT INTO Carrier (CarrierID, CarrierName) VALUES (2, 'Motor')");
    TfrmCarriers list(db());
    list.show();
    EXPECT_EQ(list.windowTitle(), "Kurir");
    ASSERT_TRUE(list.query().locate("CarrierID", 2));
    // The messages are emptied so that the check after the delete proves it asked nothing.
    prompter.messages.clear();
    list.mnuDeleteClick();
    EXPECT_TRUE(prompter.messages.empty());
    // The deleted "Motor" leaves the list at once, and only the fixture's carrier remains.
    EXPECT_EQ(testing_support::datasetColumn(list.query(), "CarrierName"), QStringList{"Truk B 1234"});
    // The delete stamps DeletedAt rather than removing the row, which is why the report below can
    // still print it.
    EXPECT_EQ(scalar("SELECT DeletedAt FROM Carrier WHERE CarrierID = 2").toString(), "2024-03-15 14:05:09");
    TrptCarriers report(db(), false);
    EXPECT_EQ(printed(report, "CarrierName"), QStringList({"Motor", "Truk B 1234"}));
    EXPECT_EQ(printed(report, "hdrCarrierName"), QStringList{"Name"});
    EXPECT_EQ(printed(report, "title"), QStringList{"Kurir"});
}

TEST_F(CarriersTest, ClosingAnEditedCarrierAsksAndCancelKeepsTheTypedText)
{
    // The QPointer becomes null if the editor is deleted, which the cleanup below relies on.
    QPointer<TfrmCarrier> editor(new TfrmCarrier(db()));
    ASSERT_TRUE(editor->openRecord(QVariantList{1}));
    editor->show();
    type(editor->editName, "Truk Besar");
    // Cancel must keep the window open and leave the typed text in place.
    prompter.answers = {services::mrCancel};
    editor->close();
    EXPECT_EQ(prompter.lastText(), "Simpan perubahan data?");
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->editName->text(), "Truk Besar");
    prompter.answers = {services::mrYes};
    editor->close();
    // If closing scheduled a deferred delete, flushing it here nulls the QPointer and the delete
    // below does nothing; otherwise the delete below frees the editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete editor.data();
    EXPECT_EQ(carriers(), QStringList{"1|Truk Besar||0"});
}

TEST_F(CarriersTest, TwoUsersAddingAtOnceBothSucceed)
{
    // A second connection to the same company file stands for the other user.
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    TfrmCarrier& mine = newCarrier("Utara");
    TfrmCarrier& theirs = newCarrier("Selatan", {}, other.get());
    // Both saves succeed and get distinct identifiers 2 and 3 after the fixture's carrier 1.
    ASSERT_TRUE(mine.save()) << prompter.lastText().toStdString();
    ASSERT_TRUE(theirs.save()) << prompter.lastText().toStdString();
    delete &theirs;  // its connection closes before the fixture's windows go
    EXPECT_EQ(carriers(), QStringList({"1|Truk B 1234||0", "2|Utara||0", "3|Selatan||0"}));
}

}  // namespace
