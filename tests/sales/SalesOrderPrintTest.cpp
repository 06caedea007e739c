// Printing sales orders: the quotation's texts (terms, tax captions, subtotal, ship-to "Same"),
// what the picking slip asks to pick and its pages per order, and the picking-slip dialog from
// the list: the batch selection, copies, the question, marking in one transaction, reprints,
// the open editor, an order changed meanwhile and a failing write.

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include "SalesFixture.h"
#include "core/ModalScript.h"
#include "core/Session.h"
#include "platform/ui/WindowRegistry.h"
#include "sales/SalesOrderDocuments.h"
#include "sales/SalesOrderForm.h"
#include "sales/SalesOrdersForm.h"
#include "sales/SalesOrdersPrintForm.h"
#include "support/TestSupport.h"

using namespace sales_test;

namespace {

// Fixture that adds five orders and their lines to SalesFixture's data. Its helpers read an
// order's printed flag, show the sales-orders list and drive the picking-slip dialog from that
// list through a modal script.
class SalesOrderPrintTest : public SalesFixture {
protected:
    // The steps run in a fixed order: the base fixture's setup, then window registration, then the
    // seed rows. Last, the session's company is reloaded so it holds the Company row as updated
    // here. Money columns are stored in ten-thousandths, hence each "* 10000".
    void SetUp() override
    {
        SalesFixture::SetUp();
        sales::registerSalesOrderWindows();
        // 1 and 2 on order and unprinted; 3 a quotation; 4 on order, printed already; 5 on
        // order with a shipment made.
        db().exec(
            "UPDATE Company SET CompanyName = 'PT Maju', AddressLine1 = 'Jl. Asia 5', Phone = '022-1',"
            " ARInvoiceMessage = 'Terima kasih';"
            "UPDATE Customer SET AddressLine1 = 'Jl. Mawar 1', City = 'Bandung', Country = 'Indonesia',"
            " DiscPC = 2, DiscDays = 10, NetDays = 30, CustomerMessage = 'Salam' WHERE CustomerID = 10000;"
            "UPDATE Customer SET AllowBackorders = 1 WHERE CustomerID = 10002;"
            "UPDATE Item SET Backorderable = 1 WHERE ItemID = 10000;"
            "INSERT INTO SOrder (OrderID, OrderNo, OrderDate, RequestedShipDate, CustomerID, ShiptoID, CarrierID,"
            " FrtPaymentMethod, OrderStatus, PkSlipPrinted, NumberOfShipments, UpdateNo, OrderAmount, Tax1ID,"
            " Tax1Code, Tax1Rate, TaxableAmtCode1, TaxableAmount1, TaxableAmtCode2, TaxableAmount2) VALUES"
            " (1, '10001', '2024-03-01', '2024-03-05', 10000, NULL, 1, 3, 2, 0, 0, 1, 111000 * 10000, 1, 'P', 10,"
            "  'N', 5000 * 10000, 'P', 100000 * 10000),"
            " (2, '10002', '2024-03-02', '2024-03-05', 10000, 2, 1, 4, 2, 0, 0, 1, 0, NULL, NULL, NULL, NULL, NULL,"
            "  NULL, NULL),"
            " (3, '10003', '2024-03-03', '2024-03-05', 10000, NULL, NULL, 1, 1, 0, 0, 1, 0, NULL, NULL, NULL, NULL,"
            "  NULL, NULL, NULL),"
            " (4, '10004', '2024-03-04', '2024-03-05', 10000, NULL, NULL, 1, 2, 1, 0, 1, 0, NULL, NULL, NULL, NULL,"
            "  NULL, NULL, NULL),"
            " (5, '10000', '2024-03-04', '2024-03-05', 10002, NULL, NULL, 1, 2, 0, 1, 1, 0, NULL, NULL, NULL, NULL,"
            "  NULL, NULL, NULL);"
            // Tepung weighs 50 a sack, Gula nothing.
            "INSERT INTO SOrdDet (OrderID, Seq, ItemID, QtyOrdered, QtyShipped, UnitPrice, Completed, ItemOvDesc)"
            " VALUES (1, 1, 10000, 10, 3, 10000 * 10000, 0, NULL), (1, 2, 10000, 2, 5, 10000 * 10000, 0, 'Tepung "
            "halus'),"
            " (1, 3, 10000, 4, 0, 10000 * 10000, 1, NULL), (2, 1, 10000, 1, 0, 10000 * 10000, 0, NULL),"
            " (3, 1, 10000, 7, 0, 10000 * 10000, 0, NULL), (5, 1, 10000, 5, 2, 1, 0, NULL),"
            " (5, 2, 10001, 5, 2, 1, 0, NULL)");
        core::Session::current().company().load(db());
    }
    // Returns the order's PkSlipPrinted as an int. The tests add the flags of several orders to
    // count how many were marked.
    int flag(int orderId)
    {
        return scalar(("SELECT PkSlipPrinted FROM SOrder WHERE OrderID = " + std::to_string(orderId)).c_str()).toInt();
    }
    // Shows the list window found by name in the window registry. runPrint and the quote test act
    // on it through its actions and its query.
    TfrmSalesOrders* list()
    {
        auto* l = ui::WindowRegistry::instance().findOrCreate<TfrmSalesOrders>("frmSalesOrders");
        l->show();
        return l;
    }
    // Runs a picking-slip command of the list; `dialog` acts in the dialog (clicks "Cetak").
    void runPrint(const char* command, const std::function<void(TfrmPickingSlipsPrint&)>& dialog,
                  const char* orderNo = nullptr)
    {
        // When an order number is given, the outstanding filter is switched off if it is checked,
        // so locate searches the full list. A failed locate stops the helper before any command
        // runs.
        if (orderNo) {
            if (list()->outstandingChecked()) list()->findChild<QAction*>("mnuOutstanding")->trigger();
            ASSERT_TRUE(list()->query().locate("OrderNo", QString::fromLatin1(orderNo)));
        }
        // The script is set up before the action fires because the dialog runs modally. Its step
        // runs once frmPickingSlipsPrint opens, and rejecting a dialog that is still showing lets
        // the modal call return. done() then confirms that the step ran.
        testing_support::ModalScript script;
        script.then<TfrmPickingSlipsPrint>("frmPickingSlipsPrint", [&](TfrmPickingSlipsPrint& d) {
            dialog(d);
            if (d.isVisible()) d.reject();
        });
        list()->findChild<QAction*>(command)->trigger();
        ASSERT_TRUE(script.done());
    }
};

TEST_F(SalesOrderPrintTest, QuotationTextsFollowTheirRules)
{
    const struct {
        bool cod;
        double discPC;
        QVariant discDays;
        int netDays;
        const char* terms;
    } terms[] = {
        {true, 2, 10, 30, "Terms: C.O.D."},
        {false, 2, 10, 30, "Terms: 2% 10   Net 30"},
        {false, 0, QVariant(), 0, "Terms: Payable on Receipt"},
        {false, 1.5, QVariant(), 0, "Terms: 1.5% 0   Payable on Receipt"},
    };
    // C.O.D. wins over any discount. A null DiscDays with zero NetDays reads "Payable on Receipt",
    // and a discount still prints its percentage with 0 days, as in "1.5% 0".
    for (const auto& t : terms) EXPECT_EQ(sales::quoteTerms(t.cod, t.discPC, t.discDays, t.netDays), t.terms);

    // The "@ rate%" suffix appears only for the nonzero PPN rate. A zero rate drops it, and so
    // does the QST case, whose second argument differs from its first.
    EXPECT_EQ(sales::quoteTaxCaption("PPN", "PPN", 10), "PPN @ 10%");
    EXPECT_EQ(sales::quoteTaxCaption("PPN", "PPN", 0), "PPN");
    EXPECT_EQ(sales::quoteTaxCaption("QST", "Quebec Sales Tax", 7.5), "QST");
    // Worked example: from "PNQ" only the codes found in the other two arguments are kept, in the
    // first argument's order. N is in neither, so the result is "PQ"; a lone "N" leaves nothing.
    EXPECT_EQ(sales::applicableTaxCodes("PNQ", "Q", "P"), "PQ");
    EXPECT_EQ(sales::applicableTaxCodes("N", "P", ""), "");

    const QStringList freight = {
        "", "Dibayar Supplier", "Bayar ke Supplier", "Bayar ke Ekspedisi/Kurir", "Diambil Sendiri", ""};
    // Freight codes 1 to 4 have texts, while codes 0 and 5 print empty.
    for (int code = 0; code <= 5; ++code) EXPECT_EQ(sales::pickingSlipFreightText(code), freight[code]);
}

// What a line asks to pick, by the order's status and shipments and the line's state.
TEST_F(SalesOrderPrintTest, QuantityToPick)
{
    // As the case comments show, the terms' first value is the order status (2 on order, 1 a
    // quotation), the second is its number of shipments, and the third is whether the customer
    // takes backorders.
    const struct {
        sales::PickingTerms terms;
        double ordered, shipped;
        bool completed, backorderable;
        double pick;
    } cases[] = {
        {{2, 0, false}, 10, 3, false, false, 7}, {{1, 0, false}, 10, 0, false, false, 0},  // a quotation
        {{2, 0, false}, 2, 5, false, false, 0},                                            // shipped above ordered
        {{2, 0, false}, 4, 0, true, false, 0},                                             // completed
        {{2, 1, true}, 5, 2, false, false, 0},  // shipments, item not backorderable
        {{2, 1, false}, 5, 2, false, true, 0},  // shipments, customer takes no backorders
        {{2, 1, true}, 5, 2, false, true, 3},
    };
    // Worked example: 10 ordered less 3 shipped picks 7. Once a shipment exists, a line still
    // picks its rest only when the item is backorderable and the customer takes backorders, as in
    // 5 - 2 = 3.
    for (const auto& c : cases)
        EXPECT_EQ(sales::qtyToPick(c.terms, c.ordered, c.shipped, c.completed, c.backorderable), c.pick);
}

TEST_F(SalesOrderPrintTest, TheQuotationPrintsItsTotalsTermsAndMessages)
{
    // Order 1: 100,000 in P at 10% gives 10,000 of tax; 'N' has no tax of its own.
    TrptQuote quote(db(), 1);
    EXPECT_EQ(quote.orderIds(), QList<qint64>{1});
    const report::Document doc = quote.render();
    ASSERT_EQ(doc.pages.size(), 1u);
    const report::Page& p = doc.pages[0];
    EXPECT_EQ(p.texts("title"), QStringList{"Quote"});
    // The rate after "@" is the order's own Tax1Rate of 10.
    EXPECT_EQ(p.texts("Tax1DescriptionRate"), QStringList{"PPN 11% @ 10%"});
    EXPECT_EQ(p.texts("Tax1Amount"), QStringList{"10,000.00"});
    EXPECT_EQ(p.texts("Tax2Amount"), QStringList{""});
    // Worked example: the subtotal is the stored 111,000.00 less the 10,000.00 of tax, which gives
    // 101,000.00.
    EXPECT_EQ(p.texts("Subtotal"), QStringList{"101,000.00"});
    // Each line priced as its shipment will be: 10, 2 and 4 kg of Tepung in sacks of 50 kg at
    // 10,000 a sack (the stored totals above are the fixture's own).
    EXPECT_EQ(p.texts("ExtAmount"), (QStringList{"2,000.00", "400.00", "800.00"}));
    // The second line prints its ItemOvDesc override, and the other lines print the item's own
    // description.
    EXPECT_EQ(p.texts("Description"), (QStringList{"Tepung", "Tepung halus", "Tepung"}));
    EXPECT_EQ(p.texts("ApplicableTaxCodes"), (QStringList{"P", "P", "P"}));
    EXPECT_EQ(p.texts("Terms"), QStringList{"Terms: 2% 10   Net 30"});
    EXPECT_EQ(p.texts("StatusText"), QStringList{"On Order"});
    // With ShiptoID NULL, the ship-to block reads "Same" and the customer's city and country fill
    // the address lines.
    EXPECT_EQ(p.texts("lblSame"), QStringList{"Same"});
    EXPECT_EQ(p.texts("AddressLine2P"), QStringList{"Bandung"});
    EXPECT_EQ(p.texts("AddressLine3P"), QStringList{"Indonesia"});
    EXPECT_TRUE(p.hasText("Salam"));
    EXPECT_EQ(p.texts("lblARInvoiceMessage"), QStringList{"Terima kasih"});
    // A one-page quote prints no page number.
    EXPECT_TRUE(p.texts("lblPageNumber").isEmpty());

    // No matching slot: no amount, the subtotal is the order's amount; a delivery address shows.
    db().exec("UPDATE SOrder SET Tax1Code = 'X', ShiptoID = 2 WHERE OrderID = 1");
    const report::Page q = TrptQuote(db(), 1).render().pages[0];
    EXPECT_EQ(q.texts("Tax1Amount"), QStringList{""});
    EXPECT_EQ(q.texts("Subtotal"), QStringList{"111,000.00"});
    EXPECT_EQ(q.texts("lblSame"), QStringList{""});
    // The ship-to name now comes from ship-to 2, the same one order 2 uses.
    EXPECT_EQ(q.texts("ShipToName"), QStringList{"Toko"});
}

TEST_F(SalesOrderPrintTest, PickingSlipsStartEachOrderOnPageOneWithItsOwnWeight)
{
    // Order 2 gains 69 lines of 50 kg each plus one Gula line, which is enough to spill onto a
    // second page.
    for (int seq = 2; seq <= 70; ++seq)
        db().exec("INSERT INTO SOrdDet (OrderID, Seq, ItemID, QtyOrdered, QtyShipped, Completed) VALUES (2, " +
                  std::to_string(seq) + ", 10000, 50, 0, 0)");
    db().exec(
        "INSERT INTO SOrdDet (OrderID, Seq, ItemID, QtyOrdered, QtyShipped, Completed) VALUES (2, 71, 10001, 4, 0,"
        " 0)");
    TrptPickingSlip slips(db(), std::nullopt);
    // Only unprinted orders on order come back: quotation 3 and the already printed order 4 stay
    // out.
    EXPECT_EQ(slips.orderIds(), (QList<qint64>{5, 1, 2}));  // by number, as text
    const report::Document doc = slips.render();
    // Orders 5 and 1 take one page each, and order 2 takes at least two.
    ASSERT_GE(doc.pages.size(), 4u);
    EXPECT_EQ(doc.pages[0].texts("OrderNo"), QStringList{"10000"});
    // Tepung (50 kg a sack) is counted in kilograms: what is picked weighs its quantity. Gula
    // has no unit weight and prints no weight.
    EXPECT_EQ(doc.pages[0].texts("QtyOnOrder"), (QStringList{"3", "0"}));
    // Worked example for order 5: Tepung picks 5 - 2 = 3 because customer 10002 takes backorders
    // and the item is backorderable. Gula is not backorderable, so it picks 0.
    EXPECT_EQ(doc.pages[0].texts("ExtWeight"), (QStringList{"3", ""}));
    EXPECT_EQ(doc.pages[0].texts("totOExtWeight"), QStringList{"3"});
    EXPECT_EQ(doc.pages[1].texts("OrderNo"), QStringList{"10001"});
    // Order 1 picks 10 - 3 = 7 on its first line. Its over-shipped and completed lines pick 0 and,
    // being Tepung, show a weight of 0 rather than a blank.
    EXPECT_EQ(doc.pages[1].texts("QtyOnOrder"), (QStringList{"7", "0", "0"}));
    EXPECT_EQ(doc.pages[1].texts("ExtWeight"), (QStringList{"7", "0", "0"}));
    EXPECT_EQ(doc.pages[1].texts("totOExtWeight"), QStringList{"7"});
    EXPECT_EQ(doc.pages[1].texts("FreightText"), QStringList{"Bayar ke Ekspedisi/Kurir"});
    EXPECT_TRUE(doc.pages[1].texts("lblPageNumber").isEmpty());
    // The long order: its second page repeats the heading with "Page 2" and ends with its weight.
    EXPECT_EQ(doc.pages[2].texts("OrderNo"), QStringList{"10002"});
    EXPECT_TRUE(doc.pages[2].texts("lblPageNumber").isEmpty());
    EXPECT_EQ(doc.pages[3].texts("lblPageNumber"), QStringList{"Page 2"});
    EXPECT_EQ(doc.pages[3].texts("OrderNo"), QStringList{"10002"});
    // Worked example: 1 kg on the first line plus 69 lines of 50 kg gives 3,451.
    EXPECT_EQ(doc.texts("totOExtWeight").last(), "3,451");
    EXPECT_EQ(doc.texts("ExtWeight").value(doc.texts("ExtWeight").size() - 2), "50");
    EXPECT_EQ(doc.texts("QtyOnOrder").last(), "4");
    EXPECT_EQ(doc.texts("ExtWeight").last(), "");
    EXPECT_EQ(doc.pages[2].texts("ShipToName"), QStringList{"Toko"});

    // A quotation printed alone picks nothing.
    const report::Document quote = TrptPickingSlip(db(), 3).render();
    // Given an order id, the slip prints that order even though the batch leaves it out. The
    // quotation status alone brings its quantity to 0.
    EXPECT_EQ(quote.texts("QtyOnOrder"), QStringList{"0"});
    EXPECT_EQ(quote.texts("totOExtWeight"), QStringList{"0"});
}

TEST_F(SalesOrderPrintTest, TheBatchPrintsOnceWithTheCopiesAndMarksOnYesOnly)
{
    services::PrintRequest three;
    three.copies = 3;
    three.collate = true;
    // Queued answers for the print dialog and for the question about whether the slips printed.
    printers.dialogAnswers.push_back(three);
    prompter.answers.push_back(services::mrNo);
    runPrint("mnuPrintPickingSlips", [](TfrmPickingSlipsPrint& d) {
        EXPECT_EQ(d.windowTitle(), "Cetak Bukti Pengambilan");
        EXPECT_EQ(d.lblRecordCount->text(), "3 bukti pengambilan yang akan dicetak");
        d.btnOK->click();
    });
    // The dialog is offered one uncollated copy. The job goes out as one copy whose document
    // repeats the three orders in collated order, so 3 copies × 3 orders gives 9 order numbers.
    ASSERT_EQ(printers.dialogs.size(), 1u);
    EXPECT_EQ(printers.dialogs[0].copies, 1);
    EXPECT_FALSE(printers.dialogs[0].collate);
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.jobs[0].request.copies, 1);
    EXPECT_EQ(printers.jobs[0].document.texts("OrderNo"),
              (QStringList{"10000", "10001", "10002", "10000", "10001", "10002", "10000", "10001", "10002"}));
    EXPECT_EQ(prompter.lastText(), "Apakah bukti pengambilan telah tercetak?");
    // Answering No leaves every flag at 0. The Yes run below marks orders 1, 2 and 5 but not
    // quotation 3.
    EXPECT_EQ(flag(1) + flag(2) + flag(5), 0);

    printers.dialogAnswers.push_back(services::PrintRequest{});
    prompter.answers.push_back(services::mrYes);
    runPrint("mnuPrintPickingSlips", [](TfrmPickingSlipsPrint& d) { d.btnOK->click(); });
    EXPECT_EQ(flag(1) + flag(2) + flag(5), 3);
    EXPECT_EQ(flag(3), 0);

    // Nothing left: "Cetak" closes without printing.
    runPrint("mnuPrintPickingSlips", [](TfrmPickingSlipsPrint& d) {
        EXPECT_EQ(d.recordCount(), 0);
        d.btnOK->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(printers.jobs.size(), 2u);
}

TEST_F(SalesOrderPrintTest, OneOrderIsMarkedOnceAndReprintedWithoutAQuestion)
{
    // A quotation printed alone is marked after Yes.
    prompter.answers.push_back(services::mrYes);
    runPrint(
        "mnuPrintPickingSlip",
        [](TfrmPickingSlipsPrint& d) {
            EXPECT_EQ(d.windowTitle(), "Cetak Bukti Pengambilan 10003");
            d.btnOK->click();
        },
        "10003");
    EXPECT_EQ(flag(3), 1);

    // Cleared so that the check below sees only the messages from the reprint.
    prompter.messages.clear();
    runPrint(
        "mnuPrintPickingSlip",
        [](TfrmPickingSlipsPrint& d) {
            EXPECT_EQ(d.windowTitle(), "Cetak Ulang Bukti Pengambilan 10004");
            EXPECT_TRUE(d.isReprint());
            d.btnOK->click();
        },
        "10004");
    // An already printed order opens as a reprint and prints without the question. Across both
    // runs there are two jobs.
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(printers.jobs.size(), 2u);
}

TEST_F(SalesOrderPrintTest, RefusedWhileTheEditorIsOpenAndChangedOrdersAreSkipped)
{
    {
        // The order editor exists for the whole block. While it does, the batch is refused with
        // the conflict message and prints nothing, and leaving the block destroys the editor
        // before the next part.
        auto editor = std::make_unique<TfrmSalesOrder>(db());
        runPrint("mnuPrintPickingSlips", [](TfrmPickingSlipsPrint& d) { d.btnOK->click(); });
        EXPECT_EQ(prompter.lastText(), "Applikasi konflik...\rSilahkan tutup form 'Order Penjualan'");
        EXPECT_TRUE(printers.jobs.empty());
    }

    // Another user saves 10002 while the question is open: it stays unmarked, once reported.
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    int told = 0;
    // When the question arrives, the other user bumps order 2's UpdateNo before Yes is returned.
    // Every other message is counted and answered Ok.
    prompter.onMessage = [&](const services::MessageRequest& m) {
        if (m.kind == services::MsgKind::Confirmation)
            other->exec("UPDATE SOrder SET UpdateNo = 9 WHERE OrderID = 2");
        else
            ++told;
        return m.kind == services::MsgKind::Confirmation ? int(services::mrYes) : int(services::mrOk);
    };
    runPrint("mnuPrintPickingSlips", [](TfrmPickingSlipsPrint& d) { d.btnOK->click(); });
    EXPECT_EQ(prompter.lastText(),
              "Satu atau lebih order tidak dapat diperbaharui (perubahan status cetak) karena mengalami perubahan "
              "atau dihapus sejak data terakhir ditampilkan.");
    // One report covers the skipped order, while orders 1 and 5 are still marked.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(flag(1) + flag(5), 2);
    EXPECT_EQ(flag(2), 0);

    // A failing write leaves every order unmarked.
    prompter.onMessage = {};
    // The flags of orders 1 and 5 go back to 0, and a trigger aborts the flag's write for order 2
    // only. Because the marks are written together, orders 1 and 5 end unmarked as well.
    testing_support::runScript(db(), 
        "UPDATE SOrder SET PkSlipPrinted = 0 WHERE OrderID IN (1, 5);"
        "CREATE TRIGGER failMark BEFORE UPDATE OF PkSlipPrinted ON SOrder WHEN NEW.OrderID = 2"
        " BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    // The dialog is built directly over all orders, without going through the list.
    TfrmPickingSlipsPrint all(db(), std::nullopt);
    EXPECT_EQ(all.recordCount(), 3);
    printers.dialogAnswers.push_back(services::PrintRequest{});
    prompter.answers.push_back(services::mrYes);
    all.btnOK->click();
    EXPECT_EQ(flag(1) + flag(2) + flag(5), 0);
    EXPECT_EQ(all.ProgressBar1->value(), 0);
}

TEST_F(SalesOrderPrintTest, TheQuotePrintWritesNothing)
{
    // The quote dialog's title names the located order, so 10003 is found with the outstanding
    // filter switched off first.
    auto* l = list();
    if (l->outstandingChecked()) l->findChild<QAction*>("mnuOutstanding")->trigger();
    ASSERT_TRUE(l->query().locate("OrderNo", QStringLiteral("10003")));
    // Snapshot of every SOrder row, compared at the end to show that printing a quote changes none
    // of them.
    const QStringList before = testing_support::rowsAsText(db(), {"SELECT * FROM SOrder ORDER BY OrderID"});
    testing_support::ModalScript script;
    script.then<TfrmQuotesPrint>("frmQuotesPrint", [](TfrmQuotesPrint& d) {
        EXPECT_EQ(d.windowTitle(), "Cetak Quote 10003");
        EXPECT_EQ(d.lblRecordCount->text(), "1 quote to be printed");
        d.btnOK->click();
        if (d.isVisible()) d.reject();
    });
    l->mnuPrintQuoteClick();
    ASSERT_TRUE(script.done());
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.jobs[0].document.texts("OrderNo"), QStringList{"10003"});
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(testing_support::rowsAsText(db(), {"SELECT * FROM SOrder ORDER BY OrderID"}), before);
}

}  // namespace
