// The receipts list on a real company file: its rows and columns, delete, filter and find,
// the invoice made from a receipt, and the receipt editor opened from other windows.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "PurchasingFixture.h"
#include "core/LookUpsData.h"
#include "core/ModalScript.h"
#include "core/ModuleLinks.h"
#include "core/Session.h"
#include "payables/APInvoiceForm.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/WindowRegistry.h"
#include "purchasing/InvReceiptForm.h"
#include "purchasing/InvReceiptWQReport.h"
#include "purchasing/InvReceiptsForm.h"
#include "purchasing/InvReceiptsPrintForm.h"
#include "purchasing/InvReceiptsReport.h"
#include "support/TestDoubles.h"
#include "support/TestSupport.h"

using namespace purchasing_test;

namespace {

class InvReceiptsTest : public PurchasingFixture {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that db() is ready. The rows below use vendors 10000 and 7;
        // the list shows R-3's vendor as "Sinar", so vendor names come from the base data. 'O''1'
        // is SQL quoting for the order number O'1, whose quote the filter test relies on. R-3 is
        // booked to period 12 of 2023 although it is dated in 2024.
        PurchasingFixture::SetUp();
        // R-4 is deleted; R-2 has a live invoice and a deleted one.
        db().exec(
            "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat'), (2, 'Cabang');"
            "INSERT INTO IReceipt (ReceiptID, ReceiptNo, GLYear, GLPeriod, ReceiptDate, VendorID, WarehouseID,"
            " PurchaseOrderNo, Posted, Printed, UpdateNo, DeletedAt) VALUES"
            " (1, 'R-1', 2024, 3, '2024-03-01', 10000, 1, 'O''1', 0, 1, 1, NULL),"
            " (2, 'R-2', 2024, 3, '2024-03-02', 10000, 2, 'O''1', 1, 0, 1, NULL),"
            " (3, 'R-3', 2023, 12, '2024-03-03', 7, 1, 'P-2', 1, 0, 1, NULL),"
            " (4, 'R-4', 2024, 3, '2024-03-04', 10000, 1, 'O''1', 0, 0, 1, '2024-03-05 08:00:00');"
            "INSERT INTO APInv (APInvoiceID, InvoiceNo, VendorID, ReceiptID, DeletedAt) VALUES"
            " (50, 'INV-OLD', 10000, 2, '2024-03-03 09:00:00'), (51, 'INV-2', 10000, 2, NULL);");
    }
    // Looks up the receipts list by object name in the window registry and shows it. The tests
    // then drive its actions and read its query and model.
    TfrmInvReceipts* list()
    {
        auto* l = ui::WindowRegistry::instance().findOrCreate<TfrmInvReceipts>("frmInvReceipts");
        l->show();
        return l;
    }
    // Finds the receipt's row in the list's query by ReceiptNo and reads the model's display text
    // at that row. Columns count from 0 as in the heading comment of the first test: 0 is the date
    // and 8 is the invoice number.
    QString cell(TfrmInvReceipts* l, const char* receiptNo, int column)
    {
        const int row = l->query().findRow("ReceiptNo", {QString::fromLatin1(receiptNo)});
        return l->model()->data(l->model()->index(row, column)).toString();
    }
    // Answers the modal filter dialog through a ModalScript. The callback runs when
    // "frmInvReceiptsFilter" opens, sets the three criteria and clicks OK. The filter test treats
    // 0 and an empty order number as no restriction.
    void filterBy(TfrmInvReceipts* l, qint64 vendor, qint64 warehouse, const QString& orderNo)
    {
        testing_support::ModalScript script;
        script.then<TfrmInvReceiptsFilter>("frmInvReceiptsFilter", [&](TfrmInvReceiptsFilter& f) {
            f.setVendorID(vendor);
            f.setWarehouseID(warehouse);
            f.editOrderNo->setText(orderNo);
            f.btnOK->click();
            // A dialog still visible after OK is rejected so that its modal loop returns and the
            // trigger below does not block.
            if (f.isVisible()) f.reject();
        });
        l->findChild<QAction*>("mnuFilter")->trigger();
        // done() fails the test when mnuFilter never opened the dialog the script was waiting for.
        ASSERT_TRUE(script.done());
    }
    // Same pattern for the find dialog. staysOpen is the visibility expected after OK: hidden when
    // the number is found, still open when it is not.
    void find(TfrmInvReceipts* l, const QString& number, bool staysOpen)
    {
        testing_support::ModalScript script;
        script.then<TfrmInvReceiptsFind>("frmInvReceiptsFind", [&](TfrmInvReceiptsFind& f) {
            f.editReceiptNo->setText(number);
            f.btnOK->click();
            EXPECT_EQ(f.isVisible(), staysOpen);
            if (f.isVisible()) f.reject();
        });
        l->findChild<QAction*>("mnuFind")->trigger();
        ASSERT_TRUE(script.done());
    }
    // Collects the visible top-level windows whose class inherits className. This is how the tests
    // count the invoice and receipt editors that open as separate windows.
    static std::vector<QWidget*> visible(const char* className)
    {
        std::vector<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits(className)) out.push_back(w);
        return out;
    }
};

TEST_F(InvReceiptsTest, TheListShowsEachLiveReceiptOnceWithItsPeriodStateAndInvoice)
{
    TfrmInvReceipts* l = list();
    EXPECT_EQ(l->windowTitle(), "Penerimaan Inventori");
    // R-4 is absent because DeletedAt is set. R-2 appears once although two invoices name it.
    EXPECT_EQ(column(l->query(), "ReceiptNo"), QStringList({"R-3", "R-2", "R-1"}));
    // Tanggal, No. Penerimaan, PO (hidden), Supplier, Gudang, Periode, Cetak, Posting, No Invoice.
    EXPECT_TRUE(l->grid()->isColumnHidden(2));
    // The period column is GLPeriod/GLYear without zero padding, and it is not taken from the
    // date. R-3, dated in 2024 but booked to period 12 of 2023, shows "12/2023". The report test
    // shows "3/2024" for period 3.
    EXPECT_EQ(cell(l, "R-3", 5), "12/2023");
    // Columns 6 and 7 show the Printed and Posted flags as text. R-1 is printed but not posted,
    // and R-2 is the reverse, so each flag is checked both ways.
    EXPECT_EQ(cell(l, "R-1", 6), "Ya");
    EXPECT_EQ(cell(l, "R-2", 6), "Tidak");
    EXPECT_EQ(cell(l, "R-2", 7), "Ya");
    EXPECT_EQ(cell(l, "R-1", 7), "Tidak");
    // Only the undeleted invoice fills the column. INV-OLD (invoice 50) carries DeletedAt, so R-2
    // shows INV-2 and still occupies a single row.
    EXPECT_EQ(cell(l, "R-2", 8), "INV-2");
    EXPECT_EQ(cell(l, "R-2", 4), "Cabang");
    EXPECT_EQ(cell(l, "R-3", 3), "Sinar");

    // Receipt numbers sort as text.
    l->findChild<QAction*>("mnuSortReceiptNo")->trigger();
    // With single-digit suffixes, text order and numeric order agree, so this case fixes only the
    // ascending direction.
    EXPECT_EQ(column(l->query(), "ReceiptNo"), QStringList({"R-1", "R-2", "R-3"}));
}

TEST_F(InvReceiptsTest, DeleteMarksAnUnpostedReceiptAndRefusesAPostedOne)
{
    TfrmInvReceipts* l = list();
    // locate makes R-3 the current row, and mnuDelete acts on that row. R-3 is posted, so the
    // delete is refused and DeletedAt stays NULL.
    ASSERT_TRUE(l->query().locate("ReceiptNo", "R-3"));
    l->findChild<QAction*>("mnuDelete")->trigger();
    EXPECT_EQ(prompter.lastText(), "Penerimaan 'R-3' sudah diposting dan tidak dapat dihapus.");
    EXPECT_TRUE(scalar("SELECT DeletedAt FROM IReceipt WHERE ReceiptID = 3").isNull());

    prompter.messages.clear();
    ASSERT_TRUE(l->query().locate("ReceiptNo", "R-1"));
    l->findChild<QAction*>("mnuDelete")->trigger();
    EXPECT_TRUE(prompter.messages.empty());
    // Deleting an unposted receipt is a soft delete: DeletedAt gets a time stamp and no message
    // appears. The expected stamp is the time the fixture provides, not one computed here.
    EXPECT_EQ(scalar("SELECT DeletedAt FROM IReceipt WHERE ReceiptID = 1").toString(), "2024-03-15 14:05:09");
    // The list reloads after the delete and drops R-1, leaving the two posted receipts.
    EXPECT_EQ(column(l->query(), "ReceiptNo"), QStringList({"R-3", "R-2"}));
}

TEST_F(InvReceiptsTest, FilterBindsItsChoicesAndNeverShowsADeletedReceipt)
{
    TfrmInvReceipts* l = list();
    struct Case {
        qint64 vendor, warehouse;
        QString orderNo;
        QStringList shown;
    };
    // Tracing the seed rows: vendor 10000 gives R-2 and R-1, because R-3 is vendor 7 and R-4 is
    // deleted. Warehouse 1 gives R-3 and R-1, with deleted R-4 left out. Order O'1 gives R-2 and
    // R-1. All three criteria together leave only R-1. The last case, all empty, clears the filter
    // again.
    const Case cases[] = {
        {10000, 0, {}, {"R-2", "R-1"}}, {0, 1, {}, {"R-3", "R-1"}},        {0, 0, "O'1", {"R-2", "R-1"}},
        {10000, 1, "O'1", {"R-1"}},     {0, 0, {}, {"R-3", "R-2", "R-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.join(',').toStdString());
        filterBy(l, c.vendor, c.warehouse, c.orderNo);
        EXPECT_EQ(column(l->query(), "ReceiptNo"), c.shown);
        // Any non-zero ID or non-empty order number counts as a filter, and only then does the
        // title carry the " (Filter)" suffix.
        const bool filtered = c.vendor || c.warehouse || !c.orderNo.isEmpty();
        EXPECT_EQ(l->windowTitle(), filtered ? "Penerimaan Inventori (Filter)" : "Penerimaan Inventori");
        // The typed order number, with its quote, never appears in the condition text, so the
        // value reaches the query outside the SQL string.
        EXPECT_FALSE(l->query().condition().contains("O'1"));
    }
    // The purchase order list's filter: the receipts of one order.
    l->applyFilter(purchasing::receiptFilterConditions(0, 0, "P-2"));
    EXPECT_EQ(column(l->query(), "ReceiptNo"), QStringList({"R-3"}));
}

TEST_F(InvReceiptsTest, TheReportPrintsTheListsRowsInItsFilterAndOrder)
{
    TfrmInvReceipts* l = list();
    filterBy(l, 10000, 0, {});
    l->mnuSortReceiptNo->trigger();
    // The report takes the list's statement and parameters, so it prints the list's current filter
    // (vendor 10000) and sort (by number): R-1 then R-2.
    TrptInvReceipts report(db(), l->listStatement(), l->listParameters(), false);
    EXPECT_EQ(testing_support::printed(report, "ReceiptNo"), QStringList({"R-1", "R-2"}));
    // The report's period field also joins period and year without zero padding.
    EXPECT_EQ(testing_support::printed(report, "Periodppyyyy"), QStringList({"3/2024", "3/2024"}));
    EXPECT_EQ(testing_support::printed(report, "Posted"), QStringList({"Tidak", "Ya"}));
    EXPECT_EQ(testing_support::printed(report, "WarehouseName"), QStringList({"Pusat", "Cabang"}));
}

TEST_F(InvReceiptsTest, FindMovesToTheExactNumberOrSaysItIsMissing)
{
    TfrmInvReceipts* l = list();
    // An exact number moves the current row and closes the dialog.
    find(l, "R-2", false);
    EXPECT_EQ(l->query().asString("ReceiptNo"), "R-2");
    // "R-" begins every receipt number but equals none, so it is reported missing, the dialog
    // stays open and the current row stays on R-2.
    find(l, "R-", true);
    EXPECT_EQ(prompter.lastText(), "Penerimaan 'R-' tidak ditemukkan.");
    EXPECT_EQ(l->query().asString("ReceiptNo"), "R-2");
}

TEST_F(InvReceiptsTest, MakeInvoiceTellsWhyNotOrOpensTheInvoiceFilledFromTheReceipt)
{
    TfrmInvReceipts* l = list();
    // R-1 is not posted, so the button only shows an information message and makes no invoice.
    ASSERT_TRUE(l->query().locate("ReceiptNo", "R-1"));
    l->btnMakeInvoice->click();
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages.back().kind, services::MsgKind::Information);
    EXPECT_EQ(prompter.lastText(), "Silahkan posting terlebih dahulu No Penerimaan 'R-1' ini, baru buat invoicenya");

    // Only a deleted invoice names it: still taken.
    db().exec("UPDATE APInv SET DeletedAt = '2024-03-04 10:00:00' WHERE APInvoiceID = 51");
    ASSERT_TRUE(l->query().locate("ReceiptNo", "R-2"));
    l->mnuMakeInvoice->trigger();
    EXPECT_EQ(prompter.messages.back().kind, services::MsgKind::Information);
    EXPECT_EQ(prompter.lastText(), "Sudah ada invoice untuk No Penerimaan 'R-2'.");
    // The refusal opens no invoice window.
    EXPECT_TRUE(visible("TfrmAPInvoice").empty());

    prompter.messages.clear();
    // R-3 is posted and no invoice names it, so an invoice window opens. Its header is filled from
    // the receipt: ReceiptID 3 and vendor 7.
    ASSERT_TRUE(l->query().locate("ReceiptNo", "R-3"));
    l->mnuMakeInvoice->trigger();
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
    const auto invoices = visible("TfrmAPInvoice");
    ASSERT_EQ(invoices.size(), 1u);
    auto* invoice = static_cast<TfrmAPInvoice*>(invoices.front());
    EXPECT_EQ(invoice->header().asInt("ReceiptID"), 3);
    EXPECT_EQ(invoice->header().asInt("VendorID"), 7);
    // Deleting the window keeps it out of the visible() counts of later tests.
    delete invoice;
}

TEST_F(InvReceiptsTest, OtherWindowsOpenAStoredReceiptInItsEditor)
{
    // The link is checked for presence before it is called.
    ASSERT_TRUE(core::moduleLinks().openInvReceipt);
    // 99 is no stored receipt, and no editor window appears for it.
    core::moduleLinks().openInvReceipt(99);
    EXPECT_TRUE(visible("TfrmInvReceipt").empty());
    // ID 2 opens a single editor loaded with R-2.
    core::moduleLinks().openInvReceipt(2);
    const auto editors = visible("TfrmInvReceipt");
    ASSERT_EQ(editors.size(), 1u);
    EXPECT_EQ(static_cast<TfrmInvReceipt*>(editors.front())->header().asString("ReceiptNo"), "R-2");
    delete editors.front();
}

}  // namespace

namespace {

using InvReceiptWQTest = InvReceiptsTest;

TEST_F(InvReceiptWQTest, TheVendorsAddressLinesCloseUpWithoutASecondLine)
{
    // With all five parts there are three lines: the street, then "City, State" with five spaces
    // before the zip, then the country.
    EXPECT_EQ(core::TdmLookUps::addressLines("Blok B", "Bandung", "Jabar", "40111", "Indonesia"),
              QStringList({"Blok B", "Bandung, Jabar     40111", "Indonesia"}));
    EXPECT_EQ(core::TdmLookUps::addressLines({}, "Bandung", {}, "40111", "Indonesia"),
              QStringList({"Bandung     40111", "Indonesia", ""}));
    // Only a city and state give "Bandung, Jabar" followed by two empty lines.
    EXPECT_EQ(core::TdmLookUps::addressLines({}, "Bandung", "Jabar", {}, {}), QStringList({"Bandung, Jabar", "", ""}));
    const QStringList freight = {
        "", "Dibayar Supplier", "Bayar ke Supplier", "Bayar ke Ekspedisi/Kurir", "Diambil Sendiri", ""};
    // Codes 1 to 4 map to the freight texts; 0 and 5 give an empty string.
    for (int code = 0; code <= 5; ++code) EXPECT_EQ(purchasing::receiptFreightText(code), freight[code]);
}

TEST_F(InvReceiptWQTest, AReceiptPrintsOnA5LandscapeAndItsSecondRenderingIsTheCopy)
{
    // Vendor 7 gets a NULL AddressLine2 and no state, receipt 3 gets freight code 3 and a comment,
    // and two detail lines are added: 5 of vendor item 2 and 2.5 of vendor item 3.
    db().exec(
        "UPDATE Vendor SET AddressLine1 = 'Jl. Mawar 1', AddressLine2 = NULL, City = 'Bandung',"
        " ZipCode = '40111', Country = 'Indonesia' WHERE VendorID = 7;"
        "UPDATE IReceipt SET Comments = 'Diterima lengkap', FrtPaymentMethod = 3 WHERE ReceiptID = 3;"
        "INSERT INTO IRecDet (ReceiptID, Seq, VItemID, QtyReceived, UnitCost) VALUES"
        " (3, 1, 2, 5, 10000), (3, 2, 3, 2.5, 10000)");
    TrptInvReceiptWQ report(db(), 3);
    EXPECT_EQ(report.receiptCount(), 1);
    report::Document first = report.render();
    ASSERT_EQ(first.pages.size(), 1u);
    // About 210 × 148 mm, the A5 landscape size, within 1 mm.
    EXPECT_NEAR(first.pageSizeMm().width(), 210, 1);
    EXPECT_NEAR(first.pageSizeMm().height(), 148, 1);
    const report::Page& p = first.pages[0];
    EXPECT_EQ(p.texts("ReceiptNo"), QStringList({"R-3"}));
    EXPECT_EQ(p.texts("AddressLine2P"), QStringList({"Bandung     40111"}));
    EXPECT_EQ(p.texts("AddressLine3P"), QStringList({"Indonesia"}));
    EXPECT_EQ(p.texts("VItemNo"), QStringList({"G-1", "T-7"}));
    // Quantities print without trailing zeros: 5 and 2.5.
    EXPECT_EQ(p.texts("QtyReceived"), QStringList({"5", "2.5"}));
    EXPECT_EQ(p.texts("signer"), QStringList({"Pengirim,", "Penerima,", "Supir,"}));
    EXPECT_TRUE(p.hasText("Diterima lengkap"));
    // The first rendering leaves the copy label empty. The report object counts its renderings, so
    // the next render() call prints "-COPY-".
    EXPECT_EQ(p.texts("lblCopy"), QStringList({""}));
    // The second copy is rendered by the same report.
    report::Document second = report.render();
    EXPECT_EQ(second.pages[0].texts("lblCopy"), QStringList({"-COPY-"}));
    // The copy is laid out as the first: no continuation header over its first page.
    ASSERT_EQ(second.pages.size(), 1u);
    EXPECT_TRUE(second.pages[0].texts("lblPageNumber").isEmpty());
    EXPECT_EQ(second.pages[0].texts("signer"), QStringList({"Pengirim,", "Penerima,", "Supir,"}));
}

TEST_F(InvReceiptWQTest, ALongReceiptContinuesWithItsPageHeaderAndTheFreightTerms)
{
    db().exec("UPDATE IReceipt SET FrtPaymentMethod = 4 WHERE ReceiptID = 3");
    // 40 lines of the same item are enough to need at least two pages.
    for (int seq = 1; seq <= 40; ++seq)
        db().exec("INSERT INTO IRecDet (ReceiptID, Seq, VItemID, QtyReceived, UnitCost) VALUES (3, " +
                  std::to_string(seq) + ", 2, 1, 10000)");
    TrptInvReceiptWQ report(db(), 3);
    report::Document doc = report.render();
    ASSERT_GE(doc.pages.size(), 2u);
    EXPECT_TRUE(doc.pages[0].texts("lblPageNumber").isEmpty());
    // The continuation header appears only from page 2 on, and it carries the freight text for
    // code 4.
    EXPECT_EQ(doc.pages[1].texts("lblPageNumber"), QStringList({"Page 2"}));
    EXPECT_EQ(doc.pages[1].texts("FreightText"), QStringList({"Diambil Sendiri"}));
    int printedLines = 0;
    for (const report::Page& page : doc.pages) printedLines += page.texts("VItemNo").size();
    // Every line is printed once across all pages, none repeated in the page break.
    EXPECT_EQ(printedLines, 40);
}

}  // namespace

namespace {

// Adds a recording printer service. Its dialogAnswers queue supplies the print dialog's answer,
// and the tests read back the dialogs shown and the jobs printed.
class InvReceiptsPrintTest : public InvReceiptsTest {
protected:
    services::RecordingPrinterService printers;

    // Prints R-3 from the list with the print dialog answering `copies`/`collate` and the
    // question answered `yes`.
    void printR3(int copies, bool collate, bool yes)
    {
        TfrmInvReceipts* l = list();
        ASSERT_TRUE(l->query().locate("ReceiptNo", "R-3"));
        services::PrintRequest request;
        request.copies = copies;
        request.collate = collate;
        // Both answers are queued before the trigger, because the print dialog and then the yes/no
        // question are answered while the trigger runs.
        printers.dialogAnswers.push_back(request);
        prompter.answers.push_back(yes ? services::mrYes : services::mrNo);
        testing_support::ModalScript script;
        script.then<TfrmInvReceiptsPrint>("frmInvReceiptsPrint", [&](TfrmInvReceiptsPrint& d) {
            // Only R-3, the current row, is counted for printing.
            EXPECT_EQ(d.lblRecordCount->text(), "1 penerimaan pembelian yang akan dicetak.");
            d.btnOK->click();
            if (d.isVisible()) d.reject();
        });
        l->mnuPrintReceipt->trigger();
        ASSERT_TRUE(script.done());
    }
    // Collects the copy label of each page of one job. Each one-page rendering of R-3 adds one
    // entry, so the list has one entry per copy.
    QStringList copyLabels(size_t job)
    {
        QStringList labels;
        for (const report::Page& p : printers.jobs.at(job).document.pages) labels += p.texts("lblCopy");
        return labels;
    }
};

TEST_F(InvReceiptsPrintTest, CopiesAreRenderedOnceEachAndPrintedAsOneJob)
{
    printR3(2, true, false);
    ASSERT_EQ(printers.dialogs.size(), 1u);
    EXPECT_EQ(printers.dialogs[0].copies, 2);
    EXPECT_TRUE(printers.dialogs[0].collate);
    ASSERT_EQ(printers.jobs.size(), 1u);
    // The dialog asked for 2 copies, but the job goes out with copies = 1: the copies are rendered
    // into the document, the original first and then "-COPY-".
    EXPECT_EQ(printers.jobs[0].request.copies, 1);
    EXPECT_EQ(copyLabels(0), QStringList({"", "-COPY-"}));
    // No: nothing marked.
    EXPECT_EQ(scalar("SELECT Printed FROM IReceipt WHERE ReceiptID = 3").toInt(), 0);

    // Three copies without collation still make one job of three renderings. Answering yes sets
    // Printed.
    printR3(3, false, true);
    ASSERT_EQ(printers.jobs.size(), 2u);
    EXPECT_EQ(copyLabels(1), QStringList({"", "-COPY-", "-COPY-"}));
    EXPECT_EQ(scalar("SELECT Printed FROM IReceipt WHERE ReceiptID = 3").toInt(), 1);

    // A reprint asks nothing and marks nothing.
    db().exec("UPDATE IReceipt SET Printed = 1, UpdateNo = 2 WHERE ReceiptID = 3");
    prompter.messages.clear();
    printR3(1, false, true);
    EXPECT_EQ(printers.jobs.size(), 3u);
    EXPECT_TRUE(prompter.messages.empty());
    // The yes queued for a question that never came is dropped here.
    prompter.answers.clear();
}

TEST_F(InvReceiptsPrintTest, AReceiptChangedMeanwhileIsSkippedAndAFailureMarksNothing)
{
    TfrmInvReceipts* l = list();
    ASSERT_TRUE(l->query().locate("ReceiptNo", "R-3"));
    // A default request answers the print dialog.
    printers.dialogAnswers.push_back(services::PrintRequest{});
    // A second connection to the same company file plays the other user.
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    prompter.onMessage = [&](const services::MessageRequest& m) {
        // Another user saves the receipt while the question is open.
        if (m.kind == services::MsgKind::Confirmation)
            other->exec("UPDATE IReceipt SET UpdateNo = 7 WHERE ReceiptID = 3");
        // Confirmations are answered yes after the other connection has raised UpdateNo from 1 to
        // 7. The list still holds 1, so the mark for R-3 is skipped and a message explains it. Any
        // other message is answered OK.
        return m.kind == services::MsgKind::Confirmation ? int(services::mrYes) : int(services::mrOk);
    };
    testing_support::ModalScript script;
    script.then<TfrmInvReceiptsPrint>("frmInvReceiptsPrint", [&](TfrmInvReceiptsPrint& d) {
        d.btnOK->click();
        if (d.isVisible()) d.reject();
    });
    l->mnuPrintReceipt->trigger();
    ASSERT_TRUE(script.done());
    EXPECT_EQ(prompter.lastText(),
              "Satu atau lebih data order tidak dapat diubahsebagai data telah dicetak karena "
              "terjadi perubahan atau dihapus sejak terakhir data ditampilkan.");
    EXPECT_EQ(scalar("SELECT Printed FROM IReceipt WHERE ReceiptID = 3").toInt(), 0);

    // A failing write leaves every receipt unmarked.
    prompter.onMessage = {};
    // R-1 is reset to unprinted. The trigger aborts any update of Printed on receipt 3, so only
    // R-3's mark can fail.
    testing_support::runScript(db(), 
        "UPDATE IReceipt SET Printed = 0 WHERE ReceiptID = 1;"
        "CREATE TRIGGER failMark BEFORE UPDATE OF Printed ON IReceipt WHEN NEW.ReceiptID = 3"
        " BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    // With std::nullopt the dialog covers every receipt that is unprinted and not deleted.
    TfrmInvReceiptsPrint all(db(), std::nullopt);
    EXPECT_EQ(all.recordCount(), 3);  // R-1 is printed no more, R-2 and R-3 never were; deleted R-4 never prints
    printers.dialogAnswers.push_back(services::PrintRequest{});
    prompter.answers.push_back(services::mrYes);
    all.btnOK->click();
    // R-1 and R-2 would have been marked without error, yet no row ends up printed: the failure on
    // R-3 leaves every mark unwritten.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IReceipt WHERE Printed = 1").toInt(), 0);
}

}  // namespace
