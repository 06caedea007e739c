// The production receipts list, the production order list's doors to it and to the bills of
// materials, and the bill-of-materials print with its printed mark, on a real company file.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "ManufacturingFixture.h"
#include "core/ModalScript.h"
#include "core/Session.h"
#include "manufacturing/BillofMtlReport.h"
#include "manufacturing/BillsOfMtlPrintForm.h"
#include "manufacturing/MfgOrdersForm.h"
#include "manufacturing/MfgReceiptCommands.h"
#include "manufacturing/MfgReceiptForm.h"
#include "manufacturing/MfgReceiptsForm.h"
#include "manufacturing/MfgReceiptsReport.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/WindowRegistry.h"
#include "support/TestDoubles.h"
#include "support/TestSupport.h"

using namespace manufacturing_test;

namespace {

// SetUp adds four receipts. 9999 and 10000 are unposted on two orders, 10001 is posted and printed
// for Donat, and 10002 is marked deleted through DeletedAt. The SQL doubles the quote, so the
// second order's number is O'1.
class MfgReceiptsTest : public ManufacturingFixture {
protected:
    void SetUp() override
    {
        ManufacturingFixture::SetUp();
        // Orders 10001 (with receipts M-1 and M-3) and O'1 (M-2); M-4 is deleted, M-3 posted.
        db().exec(
            "INSERT INTO MOrder (OrderID, MfgOrderNo, OrderDate, RequestedReceiptDate, OrderStatus, ItemID,"
            " QtyOrdered, NumberOfReceipts, BillofMtlPrinted) VALUES"
            " (1, '10001', '2024-03-01', '2024-03-05', 2, 10004, 3, 2, 0),"
            " (2, 'O''1', '2024-03-02', NULL, 1, 10004, 1, 1, 1);"
            "INSERT INTO MReceipt (ReceiptID, ReceiptNo, GLYear, GLPeriod, ReceiptDate, OrderID, MfgOrderNo,"
            " ItemID, WarehouseID, MtlWarehouseID, QtyReceived, QtyMixing, Posted, BillofMtlPrinted, Comments,"
            " DeletedAt) VALUES"
            " (1, '9999', 2024, 3, '2024-03-10', 1, '10001', 10004, 1, 2, 3, 150, 0, 0, 'Adonan pagi', NULL),"
            " (2, '10000', 2024, 3, '2024-03-11', 2, 'O''1', 10004, 2, 2, 1, 50, 0, 0, NULL, NULL),"
            " (3, '10001', 2024, 2, '2024-03-12', 1, '10001', 10005, 1, 2, 2, 0, 1, 1, NULL, NULL),"
            " (4, '10002', 2024, 3, '2024-03-13', NULL, NULL, 10004, 1, 2, 1, 50, 0, 0, NULL,"
            " '2024-03-14 08:00:00');"
            "INSERT INTO MRecMtl (ReceiptID, Seq, MaterialItemID, WarehouseID, QtyUsed) VALUES"
            " (1, 1, 10000, 2, 60), (1, 2, 10001, 2, 15), (1, 3, 10000, 2, 1), (1, 4, 10001, 2, 2),"
            " (2, 1, 10000, 2, 20);"
            "INSERT INTO MRecRes (ReceiptID, Seq, ResourceID, HoursUsed, Task) VALUES"
            " (1, 1, 1, 9, 'Mixing'), (1, 2, 2, 3, 'Panggang');"
            "UPDATE Item SET Location = 'R-01' WHERE ItemID = 10000");
    }
    // findOrCreate returns the open list when there is one, so repeated calls within a test share
    // one window.
    TfrmMfgReceipts* list()
    {
        auto* l = ui::WindowRegistry::instance().findOrCreate<TfrmMfgReceipts>("frmMfgReceipts");
        l->show();
        return l;
    }
    // Finds the row by receipt number in the query, then reads the text the model gives for that
    // column, which is what the grid shows.
    static QString cell(TfrmMfgReceipts* l, const char* receiptNo, int column)
    {
        const int row = l->query().findRow("ReceiptNo", {QString::fromLatin1(receiptNo)});
        return l->model()->data(l->model()->index(row, column)).toString();
    }
    // ModalScript answers the filter dialog that the menu opens, and an index of -1 leaves a box
    // unchosen. The dialog is rejected only if OK left it open, so the modal call always returns.
    // script.done fails the test if the dialog never appeared.
    void filterBy(TfrmMfgReceipts* l, int itemIndex, int warehouseIndex, const QString& orderNo)
    {
        testing_support::ModalScript script;
        script.then<TfrmMfgReceiptsFilter>("frmMfgReceiptsFilter", [&](TfrmMfgReceiptsFilter& f) {
            f.cboItem->setCurrentIndex(itemIndex);
            f.cboWarehouse->setCurrentIndex(warehouseIndex);
            f.editMfgOrderNo->setText(orderNo);
            f.btnOK->click();
            if (f.isVisible()) f.reject();
        });
        l->findChild<QAction*>("mnuFilter")->trigger();
        ASSERT_TRUE(script.done());
    }
};

TEST_F(MfgReceiptsTest, TheListShowsTheLiveReceiptsNewestFirstAndSortsNumbersAsText)
{
    TfrmMfgReceipts* l = list();
    EXPECT_EQ(l->windowTitle(), "Penerimaan Produksi");
    // Receipts run newest first by date: 10001 (12 Mar), 10000 (11 Mar), 9999 (10 Mar). 10002 is
    // absent because it is deleted.
    EXPECT_EQ(column(l->query(), "ReceiptNo"), QStringList({"10001", "10000", "9999"}));
    // Tanggal, No. Penerimaan, No. Order (hidden), Qty, No. Item, Deskripsi, Gudang, Periode, Posting.
    EXPECT_TRUE(l->grid()->isColumnHidden(2));
    EXPECT_EQ(cell(l, "9999", 0), "10 Mar 2024");
    EXPECT_EQ(cell(l, "9999", 3), "3");
    EXPECT_EQ(cell(l, "10000", 6), "Cabang");
    EXPECT_EQ(cell(l, "10001", 5), "Donat");
    // The period column shows GLPeriod/GLYear.
    EXPECT_EQ(cell(l, "10001", 7), "2/2024");
    EXPECT_EQ(cell(l, "10001", 8), "Ya");
    EXPECT_EQ(cell(l, "9999", 8), "Tidak");

    // ReceiptNo sorts as text, so 10000 and 10001 come before 9999.
    l->findChild<QAction*>("mnuSortReceiptNo")->trigger();
    EXPECT_EQ(column(l->query(), "ReceiptNo"), QStringList({"10000", "10001", "9999"}));

    // The printed list: the list's rows in its order.
    TrptMfgReceipts report(db(), l->listStatement(), l->listParameters(), false);
    const report::Document doc = report.render();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].texts("ReceiptNo"), QStringList({"10000", "10001", "9999"}));
    EXPECT_EQ(doc.pages[0].texts("Posted"), QStringList({"Tidak", "Ya", "Tidak"}));
    // Filtering every exported text for boolean words proves the Posted column prints only Ya or
    // Tidak, never True or False.
    EXPECT_EQ(testing_support::exportedTexts(doc).filter(QRegularExpression("^(Ya|Tidak|True|False)$")),
              QStringList({"Tidak", "Ya", "Tidak"}));
    EXPECT_TRUE(doc.pages[0].hasText("Penerimaan Produksi"));
}

TEST_F(MfgReceiptsTest, FilterBindsItsChoicesAndFindMatchesTheWholeNumber)
{
    TfrmMfgReceipts* l = list();
    // The item box lists Donat and Kue; the warehouses Cabang and Pusat.
    struct Case {
        int item, warehouse;
        QString orderNo;
        QStringList shown;
    };
    // Each case gives an item index, a warehouse index, an order number and the receipts expected.
    // Index 1 picks Kue and Pusat, -1 or an empty number leaves that choice out, and the last case
    // clears every filter.
    const Case cases[] = {
        {1, -1, {}, {"10000", "9999"}}, {-1, 1, {}, {"10001", "9999"}},           {-1, -1, "O'1", {"10000"}},
        {1, 1, "10001", {"9999"}},      {-1, -1, {}, {"10001", "10000", "9999"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.join(',').toStdString());
        filterBy(l, c.item, c.warehouse, c.orderNo);
        EXPECT_EQ(column(l->query(), "ReceiptNo"), c.shown);
        // The order number, quote included, is bound as a parameter and never pasted into the SQL
        // text.
        EXPECT_FALSE(l->query().condition().contains("O'1"));
    }
    const QString condition =
        l->buildCondition(manufacturing::mfgReceiptFilterConditions(10005, 2, QStringLiteral("O'1")));
    // Each chosen value becomes a named parameter, and the DeletedAt test follows them so deleted
    // receipts stay hidden.
    EXPECT_EQ(condition.toStdString(),
              "WHERE (M.ItemID = :fItemID) AND (M.WarehouseID = :fWarehouseID) AND"
              " (M.MfgOrderNo = :fMfgOrderNo) AND (M.DeletedAt IS NULL)");

    testing_support::ModalScript script;
    script.then<TfrmMfgReceiptsFind>("frmMfgReceiptsFind", [&](TfrmMfgReceiptsFind& f) {
        // "1000" is part of existing numbers but not a whole one, so the find fails and the dialog
        // stays open.
        f.editReceiptNo->setText("1000");
        f.btnOK->click();
        EXPECT_TRUE(f.isVisible());
        f.editReceiptNo->setText("10000");
        f.btnOK->click();
        EXPECT_FALSE(f.isVisible());
    });
    l->findChild<QAction*>("mnuFind")->trigger();
    ASSERT_TRUE(script.done());
    EXPECT_EQ(prompter.messages.at(prompter.messages.size() - 1).text, "Receipt '1000' tidak ditemukkan.");
    // The successful find moves the list's cursor onto receipt 10000.
    EXPECT_EQ(l->query().asString("ReceiptNo"), "10000");
}

TEST_F(MfgReceiptsTest, DeleteMarksAnUnpostedReceiptAndGivesItsOrderTheReceiptBack)
{
    TfrmMfgReceipts* l = list();
    ASSERT_TRUE(l->query().locate("ReceiptNo", "10001"));
    l->findChild<QAction*>("mnuDelete")->trigger();
    // Receipt 10001 is posted, so the delete is refused and its DeletedAt stays empty.
    EXPECT_EQ(prompter.lastText(), "Penerimaan '10001' sudah diposting dan tidak dapat dihapus.");
    EXPECT_TRUE(scalar("SELECT DeletedAt FROM MReceipt WHERE ReceiptID = 3").isNull());

    prompter.messages.clear();
    ASSERT_TRUE(l->query().locate("ReceiptNo", "9999"));
    l->findChild<QAction*>("mnuDelete")->trigger();
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
    // Delete only stamps DeletedAt, so the row remains in MReceipt.
    EXPECT_FALSE(scalar("SELECT DeletedAt FROM MReceipt WHERE ReceiptID = 1").isNull());
    // Order 1 had two receipts, and losing 9999 leaves it one.
    EXPECT_EQ(rows("SELECT NumberOfReceipts FROM MOrder WHERE OrderID = 1"), QStringList({"1"}));
    EXPECT_EQ(column(l->query(), "ReceiptNo"), QStringList({"10001", "10000"}));
}

TEST_F(MfgReceiptsTest, TheOrderListShowsAnOrdersReceiptsWithItsNumberBound)
{
    auto* orders = ui::WindowRegistry::instance().findOrCreate<TfrmMfgOrders>("frmMfgOrders");
    orders->show();
    orders->findChild<QAction*>("mnuOutstanding")->trigger();  // every order
    ASSERT_TRUE(orders->query().locate("MfgOrderNo", "O'1"));
    EXPECT_TRUE(orders->mnuReceipts->isEnabled());
    // For order O'1 the receipts command is enabled while AutoCreate is not.
    EXPECT_FALSE(orders->mnuAutoCreate->isEnabled());
    // Opens the receipt list filtered on this order's number, which the title marks with
    // "(Filter)".
    orders->mnuReceipts->trigger();
    auto* receipts = ui::WindowRegistry::instance().findInstance("frmMfgReceipts");
    ASSERT_NE(receipts, nullptr);
    auto* l = static_cast<TfrmMfgReceipts*>(receipts);
    EXPECT_TRUE(l->isVisible());
    EXPECT_EQ(l->windowTitle(), "Penerimaan Produksi (Filter)");
    EXPECT_EQ(column(l->query(), "ReceiptNo"), QStringList({"10000"}));
    auto* filter =
        static_cast<TfrmMfgReceiptsFilter*>(ui::WindowRegistry::instance().findInstance("frmMfgReceiptsFilter"));
    ASSERT_NE(filter, nullptr);
    // The filter dialog keeps the bound order number, so reopening it shows the filter now in
    // force.
    EXPECT_EQ(filter->editMfgOrderNo->text(), "O'1");

    ASSERT_TRUE(orders->query().locate("MfgOrderNo", "10001"));
    orders->mnuReceipts->trigger();
    // The same list window is filtered again for 10001 and shows its two live receipts, newest
    // first.
    EXPECT_EQ(column(l->query(), "ReceiptNo"), QStringList({"10001", "9999"}));
}

// ---------------------------------------------------------------------------------------
// The bills of materials

TEST_F(MfgReceiptsTest, OneReceiptPrintsWithoutPageHeaderAndItsCaptionsOnceAboveItsFirstLines)
{
    TrptBillofMtl report(db(), manufacturing::BillSelection::ofReceipt(1), false);
    EXPECT_EQ(report.receiptCount(), 1);
    const report::Document doc = report.render();
    ASSERT_EQ(doc.pages.size(), 1u);
    const report::Page& p = doc.pages[0];
    // A single receipt prints without the page header, so no page label appears.
    EXPECT_TRUE(p.texts("lblPage").isEmpty());
    EXPECT_EQ(p.texts("ReceiptNo"), QStringList({"9999"}));
    EXPECT_EQ(p.texts("Item"), QStringList({"1005 - Kue"}));
    EXPECT_EQ(p.texts("MfgOrderNo"), QStringList({"10001"}));
    EXPECT_EQ(p.texts("Status"), QStringList({"On Order"}));
    EXPECT_TRUE(p.hasText("Adonan pagi"));
    // Four formula lines, their captions once; two resource lines, theirs once.
    EXPECT_EQ(p.texts("ItemNo"), QStringList({"1001", "1002", "1001", "1002"}));
    // Item 1002 has no location, so its cell is empty.
    EXPECT_EQ(p.texts("Location"), QStringList({"R-01", "", "R-01", ""}));
    EXPECT_EQ(p.texts("QtyUsed"), QStringList({"60", "15", "1", "2"}));
    // Each caption row prints once per section: Lokasi heads the formula lines and Kerjaan the
    // resource lines.
    EXPECT_EQ(p.texts("caption0"), QStringList({"Lokasi", "Kerjaan"}));
    EXPECT_EQ(p.texts("caption4"), QStringList({"Digunakan", "Digunakan"}));
    EXPECT_EQ(p.texts("ResourceName"), QStringList({"Mixer", "Oven"}));
    EXPECT_EQ(p.texts("HoursUsed"), QStringList({"9", "3"}));
}

TEST_F(MfgReceiptsTest, SeveralReceiptsEachStartAPageNumberedFromOneUnderThePageHeader)
{
    // The unprinted live receipts whose item exists: 9999 and 10000 (10001 is printed).
    TrptBillofMtl report(db(), manufacturing::BillSelection::unprinted(), false);
    // Only 9999 and 10000 qualify, because 10001 is already printed and 10002 is deleted.
    EXPECT_EQ(report.receiptCount(), 2);
    const report::Document doc = report.render();
    ASSERT_EQ(doc.pages.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // Each receipt restarts the page number, so both pages read Page 1.
        EXPECT_EQ(doc.pages[i].texts("lblPage"), QStringList({"Page 1"}));
        // 10000 has no resource lines.
        EXPECT_EQ(doc.pages[i].texts("caption0"),
                  i == 0 ? QStringList({"Lokasi"}) : QStringList({"Lokasi", "Kerjaan"}));
    }
    EXPECT_EQ(doc.pages[0].texts("ReceiptNo"), QStringList({"10000"}));
    EXPECT_EQ(doc.pages[1].texts("ReceiptNo"), QStringList({"9999"}));

    // Nothing selected: nothing printed.
    TrptBillofMtl none(db(), manufacturing::BillSelection::ofOrder(99), false);
    // A selection that matches no receipt renders no page.
    EXPECT_TRUE(none.render().pages.empty());
}

// The recording printer service keeps each job's request and document so the tests can inspect
// what would be printed.
class BillsOfMtlPrintTest : public MfgReceiptsTest {
protected:
    services::RecordingPrinterService printers;

    // Runs the dialog on `selection` with the print dialog answering `copies`/`collate` and the
    // marking question `yes`; true when it returned OK.
    bool print(const manufacturing::BillSelection& selection, int copies, bool collate, bool yes,
               const QString& expectedCount = {})
    {
        // The print dialog's answer and the marking answer are queued before OK is pressed, and
        // pressing OK uses them.
        services::PrintRequest request;
        request.copies = copies;
        request.collate = collate;
        printers.dialogAnswers.push_back(request);
        prompter.answers.push_back(yes ? services::mrYes : services::mrNo);
        TfrmBillsOfMtlPrint dialog(db(), selection);
        if (!expectedCount.isEmpty()) {
            EXPECT_EQ(dialog.lblRecordCount->text(), expectedCount);
        }
        bool accepted = false;
        // accepted is set only by the signal, so a dialog that stays open or is rejected makes
        // print return false.
        QObject::connect(&dialog, &QDialog::accepted, [&] { accepted = true; });
        dialog.btnOK->click();
        // Leftover answers are dropped so they cannot answer a later call's questions.
        prompter.answers.clear();
        return accepted;
    }
    // Lists the IDs of receipts marked printed, in order. Receipt 3 is already marked by SetUp.
    QStringList printed() { return rows("SELECT ReceiptID FROM MReceipt WHERE BillofMtlPrinted = 1 ORDER BY 1"); }
};

TEST_F(BillsOfMtlPrintTest, CollatedCopiesPrintTheSetOnceEachAndOnlySeveralReceiptsAreMarkedOnYes)
{
    // Two receipts, three collated copies, No: printed, nothing marked.
    EXPECT_FALSE(
        print(manufacturing::BillSelection::unprinted(), 3, true, false, "2 tagihan material yang akan dicetak."));
    ASSERT_EQ(printers.jobs.size(), 1u);
    // Copies are laid out in the document itself, so the printer is asked for one copy.
    EXPECT_EQ(printers.jobs[0].request.copies, 1);
    QStringList numbers;
    for (const report::Page& p : printers.jobs[0].document.pages) numbers += p.texts("ReceiptNo");
    // Collated copies repeat the whole set, 10000 then 9999, three times.
    EXPECT_EQ(numbers, QStringList({"10000", "9999", "10000", "9999", "10000", "9999"}));
    EXPECT_EQ(printed(), QStringList({"3"}));

    // One receipt is never marked, whatever the answer.
    EXPECT_FALSE(print(manufacturing::BillSelection::ofReceipt(1), 1, false, true));
    EXPECT_EQ(printers.jobs.size(), 2u);
    EXPECT_EQ(printed(), QStringList({"3"}));

    // Uncollated copies are whole sets too, never the printer's count on top; Yes marks both.
    EXPECT_TRUE(print(manufacturing::BillSelection::unprinted(), 2, false, true));
    // The uncollated request for 2 copies still reaches the printer as a single copy.
    EXPECT_EQ(printers.jobs.back().request.copies, 1);
    numbers.clear();
    for (const report::Page& p : printers.jobs.back().document.pages) numbers += p.texts("ReceiptNo");
    // Uncollated copies also repeat the whole set, not each page twice.
    EXPECT_EQ(numbers, QStringList({"10000", "9999", "10000", "9999"}));
    // Yes marks receipts 1 and 2, and only in that case does the dialog accept.
    EXPECT_EQ(printed(), QStringList({"1", "2", "3"}));
}

TEST_F(BillsOfMtlPrintTest, AReceiptChangedMeanwhileIsSkippedOnceAndAnOpenEditorRefusesThePrint)
{
    // A second connection to the same company file acts as another user.
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    TfrmBillsOfMtlPrint dialog(db(), manufacturing::BillSelection::unprinted());
    printers.dialogAnswers.push_back(services::PrintRequest{});
    // The hook answers confirmations Yes and other messages OK. While the marking question is
    // open, it changes receipt 2 through the other connection.
    prompter.onMessage = [&](const services::MessageRequest& m) {
        // Another user changes receipt 2 while the question is open.
        if (m.kind == services::MsgKind::Confirmation)
            other->exec("UPDATE MReceipt SET Comments = 'diubah' WHERE ReceiptID = 2");
        return m.kind == services::MsgKind::Confirmation ? int(services::mrYes) : int(services::mrOk);
    };
    dialog.btnOK->click();
    EXPECT_EQ(prompter.lastText(),
              "Satu atau lebih data order tidak dapat diubahsebagai data telah dicetak karena "
              "terjadi perubahan atau dihapus sejak terakhir data ditampilkan.");
    // Receipt 1 is marked and receipt 2 is skipped because it changed after it was shown. Receipt
    // 3 was already marked.
    EXPECT_EQ(printed(), QStringList({"1", "3"}));
    // The hook is cleared so later messages are no longer answered by it.
    prompter.onMessage = {};

    // The editor is left open on receipt 2, the receipt of order 2 that the next print selects.
    auto* editor = new TfrmMfgReceipt(db());
    ASSERT_TRUE(editor->openRecord(2));
    editor->show();
    const size_t jobs = printers.jobs.size();
    TfrmBillsOfMtlPrint again(db(), manufacturing::BillSelection::ofOrder(2));
    again.btnOK->click();
    EXPECT_EQ(prompter.lastText(), "Aplikasi konflik...\rSilahkan tutup form 'Penerimaan Produksi'");
    // The refusal comes before any job is sent, so the job count is unchanged.
    EXPECT_EQ(printers.jobs.size(), jobs);
    delete editor;
}

}  // namespace
