// Printing purchase orders: the document's pages (a new page per order, the continuation
// header only on pages that continue an order's lines, the terms and freight texts, the
// description override), and the print dialog from the list: copies, the question, marking in
// one transaction, what is never marked, an order changed meanwhile and a failing write.

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include "PurchasingFixture.h"
#include "core/ModalScript.h"
#include "core/Session.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/WindowRegistry.h"
#include "purchasing/PurchaseOrderForm.h"
#include "purchasing/PurchaseOrderReport.h"
#include "purchasing/PurchaseOrdersForm.h"
#include "purchasing/PurchaseOrdersPrintForm.h"
#include "support/TestDoubles.h"
#include "support/TestSupport.h"

using namespace purchasing_test;

namespace {

// Sets the company, vendor 7's address and terms, one warehouse and four orders, with lines on
// orders 1 to 3. The session's company is loaded from the updated row.
class PurchaseOrderPrintTest : public PurchasingFixture {
protected:
    // Print dialogs take their answers from dialogAnswers in order; each dialog shown and each job
    // sent is recorded for the checks.
    services::RecordingPrinterService printers;

    void SetUp() override
    {
        PurchasingFixture::SetUp();
        // 10001 and 10002 outstanding and unprinted, 10003 a work sheet, 10004 outstanding but
        // printed already.
        db().exec(
            "UPDATE Company SET CompanyName = 'PT Maju', AddressLine1 = 'Jl. Asia 5', AddressLine2 = 'Bandung',"
            " Phone = '022-1', TaxNo = '01.234';"
            "UPDATE Vendor SET AddressLine1 = 'Jl. Mawar 1', City = 'Bandung', StateProv = 'Jabar',"
            " ZipCode = '40111', Country = 'Indonesia', DiscPC = 2, DiscDays = 10, NetDays = 30 WHERE VendorID = 7;"
            "INSERT INTO Warehse (WarehouseID, WarehouseName, WHAddressLine1) VALUES (1, 'Pusat', 'Jl. Gudang 9');"
            "INSERT INTO POrder (OrderID, PurchaseOrderNo, OrderDate, VendorID, WarehouseID, FrtPaymentMethod,"
            " OrderStatus, Printed, NumberOfReceipts, UpdateNo, OrderAmount, Comments) VALUES"
            " (1, '10001', '2024-03-01', 7, 1, 3, 2, 0, 0, 1, 250000000, 'Kirim pagi'),"
            " (2, '10002', '2024-03-02', 10007, 1, 4, 2, 0, 0, 1, 20000, NULL),"
            " (3, '10003', '2024-03-03', 7, 1, 1, 1, 0, 0, 1, 0, NULL),"
            " (4, '10004', '2024-03-04', 7, 1, 1, 2, 1, 0, 1, 0, NULL);"
            "INSERT INTO POrdDet (OrderID, Seq, VItemID, QtyOrdered, UnitCost, ItemOvDesc) VALUES"
            " (1, 1, 2, 2, 125000000, NULL), (2, 1, 5, 1, 20000, 'Gula khusus'), (3, 1, 2, 1, 10000, NULL)");
        // The company is loaded after the UPDATE, so report headers and footers read the new name,
        // address and tax number.
        core::Session::current().company().load(db());
    }
    TfrmPurchaseOrders* list()
    {
        auto* l = ui::WindowRegistry::instance().findOrCreate<TfrmPurchaseOrders>("frmPurchaseOrders");
        l->show();
        return l;
    }
    int printed(int orderId)
    {
        // 1 once an order is marked printed, 0 otherwise.
        return scalar(("SELECT Printed FROM POrder WHERE OrderID = " + std::to_string(orderId)).c_str()).toInt();
    }
    // Runs a print command of the list; `dialog` acts in the print dialog (clicks "Cetak").
    void runPrint(const char* command, const std::function<void(TfrmPurchaseOrdersPrint&)>& dialog)
    {
        testing_support::ModalScript script;
        script.then<TfrmPurchaseOrdersPrint>("frmPurchaseOrdersPrint", [&](TfrmPurchaseOrdersPrint& d) {
            dialog(d);
            // If Cetak left the dialog open, it is rejected so the command returns.
            if (d.isVisible()) d.reject();
        });
        list()->findChild<QAction*>(command)->trigger();
        // Fails when the print dialog never opened.
        ASSERT_TRUE(script.done());
    }
    void printOrder(const char* orderNo, const std::function<void(TfrmPurchaseOrdersPrint&)>& dialog)
    {
        // Every order listed, whatever its status.
        if (QAction* outstanding = list()->findChild<QAction*>("mnuOutstanding"); outstanding->isChecked())
            outstanding->trigger();
        // The outstanding-only view is switched off above when it is checked, so the work sheet
        // 10003 can be located.
        ASSERT_TRUE(list()->query().locate("PurchaseOrderNo", QString::fromLatin1(orderNo)));
        runPrint("mnuPrintOrder", dialog);
    }
};

TEST_F(PurchaseOrderPrintTest, TermsAndFreightTexts)
{
    const struct {
        double discPC;
        const char* discDays;
        int netDays;
        const char* terms;
    } cases[] = {
        {2, "10", 30, "Terms: 2% 10   Net 30"},
        {0, "", 0, "Terms: Payable on Receipt"},
        {1.5, "", 0, "Terms: 1.5% 0   Payable on Receipt"},
    };
    // Terms show discount percent and days, then net days. Zero net days reads "Payable on
    // Receipt", and a percent with empty days prints 0 days.
    for (const auto& c : cases)
        EXPECT_EQ(purchasing::purchaseOrderTerms(c.discPC, QString::fromLatin1(c.discDays), c.netDays), c.terms);
    const QStringList freight = {"", "Prepaid", "Prepaid/Charge", "Collect", "Pick-up", ""};
    // Codes 1 to 4 have names; 0 and 5 give empty text.
    for (int code = 0; code <= 5; ++code) EXPECT_EQ(purchasing::purchaseOrderFreightText(code), freight[code]);
}

TEST_F(PurchaseOrderPrintTest, EachOrderStartsAPageAndOnlyContinuationPagesCarryTheHeader)
{
    // 10001 runs over a page; 10002 follows on a page of its own.
    for (int seq = 2; seq <= 60; ++seq)
        db().exec("INSERT INTO POrdDet (OrderID, Seq, VItemID, QtyOrdered, UnitCost) VALUES (1, " +
                  std::to_string(seq) + ", 2, 1, 10000)");
    // With no order given, the report takes orders 1 and 2: 3 is a work sheet and 4 is already
    // printed.
    TrptPurchaseOrder report(db(), std::nullopt);
    EXPECT_EQ(report.orderIds(), (QList<qint64>{1, 2}));
    const report::Document doc = report.render();
    // 60 lines of 10001 need at least two pages, and 10002 needs one more.
    ASSERT_GE(doc.pages.size(), 3u);
    const report::Page& first = doc.pages.front();
    EXPECT_EQ(first.texts("PurchaseOrderNo"), QStringList({"10001"}));
    // The first page of an order carries no page number.
    EXPECT_TRUE(first.texts("lblPageNumber").isEmpty());
    // City, state and postal code go on one line and the country on the next.
    EXPECT_EQ(first.texts("AddressLine2P"), QStringList({"Bandung, Jabar     40111"}));
    EXPECT_EQ(first.texts("AddressLine3P"), QStringList({"Indonesia"}));
    // Freight code 3 of order 1 reads "Collect".
    EXPECT_EQ(first.texts("FreightText"), QStringList({"Collect"}));
    EXPECT_EQ(first.texts("StatusText"), QStringList({"On Order"}));
    EXPECT_EQ(first.texts("lblCompanyPhone"), QStringList({"Tel: 022-1"}));
    EXPECT_EQ(first.texts("lblPageFooter1"), QStringList({"PT Maju     01.234"}));
    EXPECT_EQ(first.texts("lblPageFooter2"), QStringList({"Jl. Asia 5, Bandung   Tel: 022-1"}));
    EXPECT_EQ(first.texts("ExtAmount").value(0), "25,000.00");

    const report::Page& second = doc.pages[1];
    // The continuation page repeats the order number and carries the page number.
    EXPECT_EQ(second.texts("lblPageNumber"), QStringList({"Page 2"}));
    EXPECT_EQ(second.texts("PurchaseOrderNo"), QStringList({"10001"}));
    int linesOfFirst = 0;
    size_t lastOfFirst = 0;
    // Counts printed lines over every page of 10001 and remembers its last page.
    for (size_t i = 0; i < doc.pages.size(); ++i)
        if (doc.pages[i].texts("PurchaseOrderNo").contains("10001")) {
            linesOfFirst += int(doc.pages[i].texts("VItemNo").size());
            lastOfFirst = i;
        }
    EXPECT_EQ(linesOfFirst, 60);
    // Terms and comments appear on the order's last page.
    EXPECT_TRUE(doc.pages[lastOfFirst].hasText("Terms: 2% 10   Net 30"));
    EXPECT_TRUE(doc.pages[lastOfFirst].hasText("Kirim pagi"));

    // The next order: a new page, no continuation header, the override description.
    ASSERT_EQ(doc.pages.size(), lastOfFirst + 2);
    const report::Page& next = doc.pages.back();
    EXPECT_EQ(next.texts("PurchaseOrderNo"), QStringList({"10002"}));
    EXPECT_TRUE(next.texts("lblPageNumber").isEmpty());
    // ItemOvDesc replaces the item's description.
    EXPECT_EQ(next.texts("Description"), QStringList({"Gula khusus"}));
    EXPECT_TRUE(next.hasText("Terms: Payable on Receipt"));
}

TEST_F(PurchaseOrderPrintTest, PrintingAllCopiesTheSetAndMarksOnYesOnly)
{
    services::PrintRequest twoCollated;
    twoCollated.copies = 2;
    twoCollated.collate = true;
    // The print dialog asks for two collated copies; the question that follows is answered No.
    printers.dialogAnswers.push_back(twoCollated);
    prompter.answers.push_back(services::mrNo);
    runPrint("mnuPrintAllOrders", [](TfrmPurchaseOrdersPrint& d) {
        EXPECT_EQ(d.lblRecordCount->text(), "2 order pembelian yang akan dicetak.");
        d.btnOK->click();
    });
    ASSERT_EQ(printers.jobs.size(), 1u);
    // The print dialog names the job, and the PDF file it proposes, after the printed title.
    ASSERT_EQ(printers.dialogs.size(), 1u);
    EXPECT_EQ(printers.dialogs[0].documentName, "Order Pembelian");
    EXPECT_EQ(printers.jobs[0].document.title, "Order Pembelian");
    // The job is sent as one copy while its pages repeat the whole set twice, so the document
    // itself keeps the collation.
    EXPECT_EQ(printers.jobs[0].request.copies, 1);
    QStringList orders;
    for (const report::Page& p : printers.jobs[0].document.pages) orders += p.texts("PurchaseOrderNo");
    EXPECT_EQ(orders, QStringList({"10001", "10002", "10001", "10002"}));  // two whole sets
    EXPECT_EQ(prompter.lastText(), "Apakah dapat mencetak Order Pembelian?");
    // Answering No leaves both orders unmarked.
    EXPECT_EQ(printed(1) + printed(2), 0);

    printers.dialogAnswers.push_back(services::PrintRequest{});
    prompter.answers.push_back(services::mrYes);
    runPrint("mnuPrintAllOrders", [](TfrmPurchaseOrdersPrint& d) { d.btnOK->click(); });
    // Answering Yes marks both; the work sheet 10003 is neither printed nor marked.
    EXPECT_EQ(printed(1) + printed(2), 2);
    EXPECT_EQ(printed(3), 0);
    // An editor that read an order before the mark cannot save over it.
    EXPECT_EQ(rows("SELECT UpdateNo FROM POrder WHERE OrderID IN (1, 2, 3) ORDER BY OrderID"),
              (QStringList{"2", "2", "1"}));
    // The list was read again and shows the mark.
    TfrmPurchaseOrders* l = list();
    ASSERT_TRUE(l->query().locate("PurchaseOrderNo", QStringLiteral("10001")));
    // Column 7 of the list is the printed flag.
    EXPECT_EQ(l->model()->data(l->model()->index(l->query().currentRow(), 7)).toString(), "Ya");

    // Nothing left: "Cetak" closes without printing.
    runPrint("mnuPrintAllOrders", [](TfrmPurchaseOrdersPrint& d) {
        // With both orders marked, nothing remains to print.
        EXPECT_EQ(d.lblRecordCount->text(), "0 order pembelian yang akan dicetak.");
        d.btnOK->click();
        EXPECT_FALSE(d.isVisible());
    });
    // Still two jobs: the empty run sent none.
    EXPECT_EQ(printers.jobs.size(), 2u);
}

TEST_F(PurchaseOrderPrintTest, AWorkSheetOrAReprintIsPrintedWithoutBeingMarked)
{
    // Each case gives the caption the single-order dialog must show.
    const struct {
        const char* orderNo;
        const char* caption;
        int orderId;
    } cases[] = {
        {"10003", "Cetak Order Pembelian 10003 (Work Sheet)", 3},
        {"10004", "Cetak ulang Order Pembelian 10004", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orderNo);
        const int before = printed(c.orderId);
        // Cleared so the check below sees only this print's messages.
        prompter.messages.clear();
        printOrder(c.orderNo, [&](TfrmPurchaseOrdersPrint& d) {
            EXPECT_EQ(d.windowTitle(), c.caption);
            d.btnOK->click();
        });
        // No question is asked, and Printed stays as it was.
        EXPECT_TRUE(prompter.messages.empty());
        EXPECT_EQ(printed(c.orderId), before);
    }
    // Both orders were still printed.
    EXPECT_EQ(printers.jobs.size(), 2u);

    // One outstanding order is marked on Yes.
    prompter.answers.push_back(services::mrYes);
    printOrder("10002", [](TfrmPurchaseOrdersPrint& d) {
        EXPECT_EQ(d.windowTitle(), "Cetak Order Pembelian 10002");
        d.btnOK->click();
    });
    // Only the chosen order is marked.
    EXPECT_EQ(printed(2), 1);
    EXPECT_EQ(printed(1), 0);
}

TEST_F(PurchaseOrderPrintTest, RefusedWhileTheEditorIsOpenAndChangedOrdersAreSkipped)
{
    {
        // An open order editor makes printing refuse; the block ends the editor's life before the
        // next part.
        auto editor = std::make_unique<TfrmPurchaseOrder>(db());
        runPrint("mnuPrintAllOrders", [](TfrmPurchaseOrdersPrint& d) { d.btnOK->click(); });
        EXPECT_EQ(prompter.lastText(), "Aplikasi konflik...\rSilahkan tutup form 'Order Pembelian'");
        EXPECT_TRUE(printers.jobs.empty());
    }

    // Another user saves 10002 while the question is open: it stays unmarked, 10001 is marked.
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    // The hook runs on each message. At the print question, the other connection changes 10002 and
    // then the answer is Yes; other messages get OK.
    prompter.onMessage = [&](const services::MessageRequest& m) {
        if (m.kind == services::MsgKind::Confirmation) other->exec("UPDATE POrder SET UpdateNo = 9 WHERE OrderID = 2");
        return m.kind == services::MsgKind::Confirmation ? int(services::mrYes) : int(services::mrOk);
    };
    runPrint("mnuPrintAllOrders", [](TfrmPurchaseOrdersPrint& d) { d.btnOK->click(); });
    EXPECT_EQ(prompter.lastText(),
              "Satu atau lebih data order tidak dapat diubahsebagai data telah dicetak karena "
              "terjadi perubahan atau dihapus sejak terakhir data ditampilkan.");
    // 10001 is marked; 10002, whose UpdateNo changed after it was read, is skipped.
    EXPECT_EQ(printed(1), 1);
    EXPECT_EQ(printed(2), 0);

    // A failing write leaves every order unmarked.
    prompter.onMessage = {};
    // The trigger makes any update of Printed on order 2 fail; order 1 is reset first so both
    // orders are due to print.
    testing_support::runScript(db(), 
        "UPDATE POrder SET Printed = 0 WHERE OrderID = 1;"
        "CREATE TRIGGER failMark BEFORE UPDATE OF Printed ON POrder WHEN NEW.OrderID = 2"
        " BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    // Built directly with no single order given, the dialog covers every order due to print.
    TfrmPurchaseOrdersPrint all(db(), std::nullopt);
    EXPECT_EQ(all.recordCount(), 2);
    printers.dialogAnswers.push_back(services::PrintRequest{});
    prompter.answers.push_back(services::mrYes);
    all.btnOK->click();
    // Order 1 was not left marked either, so the marks are written in one transaction.
    EXPECT_EQ(printed(1) + printed(2), 0);
    // After the failure, the progress bar reads 0.
    EXPECT_EQ(all.ProgressBar1->value(), 0);
}

}  // namespace
