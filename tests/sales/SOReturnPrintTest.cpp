// Printing sales returns: the document's pages per return (new page numbered 1, its own total
// weight, addresses, descriptions), and the print dialog from the list: the selection, copies,
// the question and marking, the reprint, a return changed meanwhile and a failing write.

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include "SalesFixture.h"
#include "core/ModalScript.h"
#include "core/Session.h"
#include "platform/ui/WindowRegistry.h"
#include "sales/SOReturnForm.h"
#include "sales/SOReturnPrintForm.h"
#include "sales/SOReturnsForm.h"
#include "sales/SOReturnsPostForm.h"
#include "sales/SalesOrderDocuments.h"
#include "support/TestSupport.h"

using namespace sales_test;

namespace {

// Seeds four returns on two shipments: 40 and 41 unprinted, 42 already printed, 43 deleted. The
// tests read its BillOfLadingPrinted and UpdateNo columns to see what printing marked.
class SOReturnPrintTest : public SalesFixture {
protected:
    void SetUp() override
    {
        SalesFixture::SetUp();
        // Registers the return windows before any test builds the list or the dialog; TearDown
        // releases them through the window registry.
        sales::registerSalesReturnWindows();
        // Shipment 1 goes to ship-to 2 (no second line, Depok); shipment 2 has no ship-to.
        // Returns 40 and 41 unprinted, 42 printed, 43 deleted.
        db().exec(
            "UPDATE Customer SET AddressLine1 = 'Jl. Mawar 1', City = 'Bandung', StateProv = 'Jabar',"
            " ZipCode = '40111', Country = 'Indonesia' WHERE CustomerID = 10000;"
            "INSERT INTO Shipment (ShipmentID, OrderNo, CustomerID, ShiptoID, ShippedDate) VALUES"
            " (1, 'S-1', 10000, 2, '2024-03-01'), (2, 'S-2', 10000, NULL, '2024-03-02');"
            "INSERT INTO SOReturn (SOReturnID, ReturnNo, ShipmentID, ShipmentNo, CustomerID, ReturnDate,"
            " WarehouseID, CarrierID, Description, Posted, BillOfLadingPrinted, UpdateNo, DeletedAt) VALUES"
            " (40, 'R1', 1, '012', 10000, '2024-03-10', 1, 1, 'Rusak', 0, 0, 1, NULL),"
            " (41, 'R2', 2, '013', 10000, '2024-03-11', 2, 1, NULL, 0, 0, 1, NULL),"
            " (42, 'R3', 2, '014', 10000, '2024-03-12', 2, 1, NULL, 0, 1, 1, NULL),"
            " (43, 'R0', 2, '015', 10000, '2024-03-12', 2, 1, NULL, 0, 0, 1, '2024-03-13 10:00:00');"
            "INSERT INTO SORetDet (SOReturnID, Seq, ShipmentID, ItemID, QtyShipped, QtyReturn, ItemOvDesc) VALUES"
            " (40, 1, 1, 10000, 5000, 1500, NULL), (40, 2, 1, 10000, 1, 1, 'Tepung basah'),"
            " (41, 1, 2, 10000, 3, 3, ''), (42, 1, 2, 10001, 4, 4, NULL)");
        // Loads the session's company from the seeded file before any form or document reads it.
        core::Session::current().company().load(db());
    }
    void TearDown() override
    {
        // Sets every return posted, seeded or added by a test, before the windows are released and
        // the base fixture tears down.
        db().exec("UPDATE SOReturn SET Posted = 1");
        ui::WindowRegistry::instance().releaseCompanyWindows();
        SalesFixture::TearDown();
    }
    // Returns the printed flag of one return as 0 or 1, or -1 when no row has that id, so a
    // missing return never reads as unprinted.
    int flag(int returnId)
    {
        auto st = db().prepare("SELECT BillOfLadingPrinted FROM SOReturn WHERE SOReturnID = :id");
        st.bind(":id", returnId);
        return st.step() ? st.getValue(0).toInt() : -1;
    }
    // Runs the list's print entry on return `returnNo` (or the dialog over every unprinted
    // return with 0); `dialog` acts in the dialog.
    void runPrint(const char* returnNo, const std::function<void(TfrmSOReturnPrint&)>& dialog)
    {
        // The script answers the modal print dialog when it opens: the test's lambda acts first,
        // then a still-visible dialog is rejected so the modal loop ends and the menu trigger can
        // return.
        testing_support::ModalScript script;
        script.then<TfrmSOReturnPrint>("frmSOReturnPrint", [&](TfrmSOReturnPrint& d) {
            dialog(d);
            if (d.isVisible()) d.reject();
        });
        TfrmSOReturns list(db());
        list.show();
        // The print entry acts on the list's current row, so the row for returnNo must be located
        // first; a missing number fails here before anything prints.
        ASSERT_TRUE(list.query().locate("ReturnNo", QString::fromLatin1(returnNo)));
        list.findChild<QAction*>("mnuPrintBillOfLading")->trigger();
        // Fails unless the scripted dialog step ran, so a print entry that never opened the dialog
        // cannot pass silently.
        ASSERT_TRUE(script.done());
    }
};

TEST_F(SOReturnPrintTest, EachReturnStartsOnPageOneWithItsOwnWeightAndAddresses)
{
    // Adds 69 one-unit lines to return 41 so it runs past one page. With its seeded line of 3, its
    // total weight is 3 + 69 = 72.
    for (int seq = 2; seq <= 70; ++seq)
        db().exec("INSERT INTO SORetDet (SOReturnID, Seq, ShipmentID, ItemID, QtyShipped, QtyReturn) VALUES (41, " +
                  std::to_string(seq) + ", 2, 10000, 4, 1)");
    // With no id the document takes every unprinted, live return. 42 is already printed and 43 is
    // deleted, leaving 40 and 41.
    TrptSOReturn doc(db(), std::nullopt);
    EXPECT_EQ(doc.orderIds(), (QList<qint64>{40, 41}));  // unprinted and live, by number
    const report::Document pages = doc.render();
    // R1 fills one page and R2 needs at least two, so there are at least three pages.
    ASSERT_GE(pages.pages.size(), 3u);
    const report::Page& first = pages.pages[0];
    EXPECT_EQ(first.texts("title"), QStringList{"Retur Penjualan"});
    EXPECT_EQ(first.texts("ReturnNo"), QStringList{"R1"});
    EXPECT_EQ(first.texts("ShipmentNo"), QStringList{"012"});
    EXPECT_EQ(first.texts("Description"), (QStringList{"Tepung", "Tepung basah"}));
    // What came back, not what was shipped (5000 of the first line). Tepung comes in sacks of
    // 50 kg and is counted in kilograms: a line's weight is its quantity, grouped as the total.
    EXPECT_EQ(first.texts("QtyReturn"), (QStringList{"1500", "1"}));
    // The quantity 1500 is printed with a group separator as the line weight and reused in the
    // total: 1500 + 1 = 1501.
    EXPECT_EQ(first.texts("ExtWeight"), (QStringList{"1,500", "1"}));
    EXPECT_EQ(first.texts("totExtWeight"), QStringList{"1,501"});
    EXPECT_EQ(first.texts("AddressLine2P"), QStringList{"Bandung, Jabar     40111"});
    EXPECT_EQ(first.texts("AddressLine3P"), QStringList{"Indonesia"});
    EXPECT_EQ(first.texts("ShipToName"), QStringList{"Toko"});
    EXPECT_EQ(first.texts("ShipToAddressLine2P"), QStringList{"Depok"});
    // Shipment 1 has ship-to 2, so the note that the ship-to matches the main address stays blank
    // for R1.
    EXPECT_EQ(first.texts("lblSame"), QStringList{""});
    EXPECT_TRUE(first.hasText("Hormat Kami,"));

    // The second return: a new page without a page number, "Sesuai alamat utama", an empty
    // alternative description gives the item's; its second page is "Page 2" of its own.
    const report::Page& second = pages.pages[1];
    EXPECT_EQ(second.texts("ReturnNo"), QStringList{"R2"});
    EXPECT_EQ(second.texts("lblSame"), QStringList{"Sesuai alamat utama"});
    EXPECT_EQ(second.texts("Description").value(0), "Tepung");
    EXPECT_TRUE(second.texts("lblPageNumber").isEmpty());
    EXPECT_EQ(pages.pages[2].texts("lblPageNumber"), QStringList{"Page 2"});
    EXPECT_TRUE(pages.pages[2].hasText("Surat Terima Retur"));
    EXPECT_EQ(pages.pages[2].texts("OrderNo"), QStringList{"S-2"});
    // Each return prints its own total, with none carried over: 1501 for R1 and 72 for R2.
    EXPECT_EQ(pages.texts("totExtWeight"), (QStringList{"1,501", "72"}));

    // Gula has no unit weight: its line weighs nothing and prints no figure of weight.
    const report::Document gula = TrptSOReturn(db(), 42).render();
    EXPECT_EQ(gula.texts("QtyReturn"), QStringList{"4"});
    EXPECT_EQ(gula.texts("ExtWeight"), QStringList{""});
    EXPECT_EQ(gula.texts("totExtWeight"), QStringList{"0"});
}

TEST_F(SOReturnPrintTest, AFirstPrintPrintsTheCopiesOnceAndMarksOnYesOnly)
{
    // The user asks the printer dialog for three collated copies.
    services::PrintRequest three;
    three.copies = 3;
    three.collate = true;
    printers.dialogAnswers.push_back(three);
    prompter.answers.push_back(services::mrNo);
    runPrint("R1", [](TfrmSOReturnPrint& d) {
        EXPECT_EQ(d.windowTitle(), "Cetak surat jalan 012");
        EXPECT_EQ(d.lblRecordCount->text(), "1 surat jalan yang akan dicetak");
        EXPECT_FALSE(d.isReprint());
        d.btnOK->click();
    });
    ASSERT_EQ(printers.dialogs.size(), 1u);
    // The dialog is offered one uncollated copy, whatever was chosen on the last run.
    EXPECT_EQ(printers.dialogs[0].copies, 1);
    EXPECT_FALSE(printers.dialogs[0].collate);
    ASSERT_EQ(printers.jobs.size(), 1u);
    // The job itself is for one copy; the three copies chosen appear as R1 three times inside the
    // rendered document.
    EXPECT_EQ(printers.jobs[0].request.copies, 1);
    EXPECT_EQ(printers.jobs[0].document.texts("ReturnNo"), (QStringList{"R1", "R1", "R1"}));
    EXPECT_EQ(prompter.lastText(), "Apakah surat retur telah dicetak tanpa masalah?");
    // Answering No to the question leaves the return unmarked.
    EXPECT_EQ(flag(40), 0);

    // A second run with default copies, answered Yes, marks return 40 only. Return 41 was not
    // selected and stays 0.
    printers.dialogAnswers.push_back(services::PrintRequest{});
    prompter.answers.push_back(services::mrYes);
    runPrint("R1", [](TfrmSOReturnPrint& d) { d.btnOK->click(); });
    EXPECT_EQ(flag(40), 1);
    EXPECT_EQ(flag(41), 0);
    // Marking raises the row's UpdateNo from 1 to 2.
    EXPECT_EQ(scalar("SELECT UpdateNo FROM SOReturn WHERE SOReturnID = 40").toInt(), 2);
}

TEST_F(SOReturnPrintTest, AReprintAsksNothingAndMarksNothing)
{
    // Snapshots every return row so the reprint can be shown to change no column at all.
    const QStringList before = testing_support::rowsAsText(db(), {"SELECT * FROM SOReturn ORDER BY SOReturnID"});
    runPrint("R3", [](TfrmSOReturnPrint& d) {
        EXPECT_EQ(d.windowTitle(), "Cetak ulang surat jalan 014");
        EXPECT_TRUE(d.isReprint());
        d.btnOK->click();
    });
    EXPECT_EQ(printers.jobs.size(), 1u);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(testing_support::rowsAsText(db(), {"SELECT * FROM SOReturn ORDER BY SOReturnID"}), before);
}

TEST_F(SOReturnPrintTest, AnOpenReturnEditorIsBroughtForwardAndNothingPrints)
{
    // The editor is kept alive through the whole test; while it exists, OK in the print-all dialog
    // only closes the dialog.
    auto editor = std::make_unique<TfrmSOReturn>(db());
    TfrmSOReturnPrint all(db(), std::nullopt);
    all.show();
    all.btnOK->click();
    EXPECT_FALSE(all.isVisible());
    // No printer dialog, job or message follows, and both unprinted returns keep flag 0.
    EXPECT_TRUE(printers.dialogs.empty());
    EXPECT_TRUE(printers.jobs.empty());
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(flag(40) + flag(41), 0);
}

TEST_F(SOReturnPrintTest, AChangedReturnIsSkippedAndAFailingWriteMarksNone)
{
    // Another user saves 41 while the question is open: it stays unmarked, once reported.
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    int told = 0;
    // On the confirmation question the other connection bumps 41's UpdateNo from 1 to 9 and
    // answers Yes. Any other message is counted and acknowledged with OK.
    prompter.onMessage = [&](const services::MessageRequest& m) {
        if (m.kind == services::MsgKind::Confirmation)
            other->exec("UPDATE SOReturn SET UpdateNo = 9 WHERE SOReturnID = 41");
        else
            ++told;
        return m.kind == services::MsgKind::Confirmation ? int(services::mrYes) : int(services::mrOk);
    };
    {
        TfrmSOReturnPrint all(db(), std::nullopt);
        EXPECT_EQ(all.windowTitle(), "Cetak Retur Jual");
        // Counts the two unprinted, live returns, 40 and 41.
        EXPECT_EQ(all.recordCount(), 2);
        printers.dialogAnswers.push_back(services::PrintRequest{});
        all.btnOK->click();
    }
    EXPECT_EQ(prompter.lastText(),
              "Satu atau lebih pengiriman tidak dapat diperbaharui, karena telah diubah atau dihapus sejak data "
              "terakhir ditampilkan.");
    // One report covers the changed return; 40 is still marked while 41 is skipped.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(flag(40), 1);
    EXPECT_EQ(flag(41), 0);

    prompter.onMessage = {};
    // Unmarks 40 again and adds a trigger that aborts any write of 41's printed flag, so only one
    // of the two writes fails.
    testing_support::runScript(db(), 
        "UPDATE SOReturn SET BillOfLadingPrinted = 0 WHERE SOReturnID = 40;"
        "CREATE TRIGGER failMark BEFORE UPDATE OF BillOfLadingPrinted ON SOReturn WHEN NEW.SOReturnID = 41"
        " BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    TfrmSOReturnPrint all(db(), std::nullopt);
    printers.dialogAnswers.push_back(services::PrintRequest{});
    prompter.answers.push_back(services::mrYes);
    all.btnOK->click();
    // One failing write leaves neither return marked: 40's mark does not survive 41's failure.
    EXPECT_EQ(flag(40) + flag(41), 0);
    // The progress bar reads 0 after the failed marking.
    EXPECT_EQ(all.ProgressBar1->value(), 0);
}

}  // namespace
