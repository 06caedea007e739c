/*
 * Exercises the manufacturing order list TfrmMfgOrders and its find and filter dialogs. It also
 * covers the list's delete and bill-of-materials entries, the printed list TrptMfgOrders, the
 * order picker reached through pickMfgOrder, and the main-menu entry that reopens the list. Six
 * stored orders span the four statuses (1 work sheet, 2 on order, 3 completed, 4 cancelled), and
 * order 3 has a receipt and a printed bill. Windows come from WindowRegistry, so the same instance
 * is found again by later calls. Results are read from the list's query, its window title and
 * action marks, and the stored rows.
 */
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "ManufacturingFixture.h"
#include "core/ModalScript.h"
#include "core/ModuleOpener.h"
#include "ledger/PickerFixture.h"
#include "manufacturing/MfgOrderSearchForm.h"
#include "manufacturing/MfgOrdersForm.h"
#include "manufacturing/MfgOrdersReport.h"
#include "platform/report/PageModel.h"
#include "platform/services/Prompter.h"
#include "platform/ui/WindowRegistry.h"

using namespace manufacturing_test;

namespace {

class MfgOrdersTest : public ManufacturingFixture {
protected:
    void SetUp() override
    {
        ManufacturingFixture::SetUp();
        // Status 1 work sheet, 2 on order (two for Kue, one for Donat), 3 completed, 4 cancelled.
        db().exec(
            "INSERT INTO MOrder (OrderID, MfgOrderNo, OrderDate, RequestedReceiptDate, OrderStatus, ItemID, QtyOrdered,"
            " BillofMtlPrinted, NumberOfReceipts) VALUES"
            " (1, '10001', '2024-03-01', '2024-03-05', 2, 10004, 50, 0, 0),"
            " (2, '10002', '2024-03-02', '2024-03-04', 1, 10004, 20, 0, 0),"
            " (3, '10003', '2024-03-03', '2024-03-09', 2, 10005, 10, 1, 1),"
            " (4, '10005', '2024-03-04', '2024-03-06', 3, 10004, 30, 1, 2),"
            " (5, '100050', '2024-03-05', '2024-03-07', 4, 10004, 5, 0, 0),"
            " (6, '10010', '2024-03-06', '2024-03-08', 2, 10004, 60, 0, 0);"
            "INSERT INTO MOrdMtl (OrderID, Seq, MaterialItemID, QtyOrdered) VALUES (1, 1, 10000, 20), (3, 1, 10000, 5);"
            "INSERT INTO MOrdRes (OrderID, Seq, ResourceID, HoursOrdered) VALUES (1, 1, 1, 3)");
    }
    TfrmMfgOrders* list()
    {
        // findOrCreate hands back the registered frmMfgOrders window, so the main-menu entry later
        // reaches this same list in whatever view it was left.
        auto* l = ui::WindowRegistry::instance().findOrCreate<TfrmMfgOrders>("frmMfgOrders");
        l->show();
        return l;
    }
    static QStringList shown(TfrmMfgOrders* l)
    {
        QStringList out;
        // The order numbers in the list query's own row order, which is the order the current view
        // sorts by.
        for (int r = 0; r < l->query().recordCount(); ++r) out << l->query().record(r).asString("MfgOrderNo");
        return out;
    }
    static QAction* action(QWidget* w, const char* name) { return w->findChild<QAction*>(name); }
};

TEST_F(MfgOrdersTest, TheViewsShowOutstandingWorkSheetsOrEveryOrderWithTheirCaptions)
{
    TfrmMfgOrders* l = list();
    EXPECT_EQ(l->windowTitle(), "Order Produksi (Outstanding)");
    // The list opens on outstanding orders, status 2 only, with the newest order date first: 6, 3
    // and 1 March.
    EXPECT_EQ(shown(l), QStringList({"10010", "10003", "10001"}));
    QStringList cells;
    for (int c = 0; c < l->model()->columnCount(); ++c) cells << l->model()->data(l->model()->index(1, c)).toString();
    // Row 1 is order 10003 (Donat): dates are shown as dd/MM/yyyy, and its BillofMtlPrinted of 1
    // shows as Ya.
    EXPECT_EQ(cells, QStringList({"03/03/2024", "10003", "09/03/2024", "On Order", "10", "1006", "Donat", "Ya"}));

    action(l, "mnuWorkSheets")->trigger();
    EXPECT_EQ(l->windowTitle(), "Order Produksi (Work Sheets)");
    EXPECT_FALSE(action(l, "mnuOutstanding")->isChecked());
    EXPECT_EQ(shown(l), QStringList({"10002"}));
    // The view entries act as toggles: triggering Work Sheets again leaves neither view checked,
    // so all six orders show and the title has no suffix.
    action(l, "mnuWorkSheets")->trigger();
    EXPECT_EQ(l->windowTitle(), "Order Produksi");
    EXPECT_EQ(shown(l).size(), 6);
    EXPECT_EQ(l->reportTitle(), "Order Produksi");

    // Sorted by number, newest first.
    action(l, "mnuSortOrderNo")->trigger();
    // 10010 comes before 100050, and 10001 comes last, so the numbers are compared as text rather
    // than as values.
    EXPECT_EQ(shown(l).first(), "10010");
    EXPECT_EQ(shown(l).last(), "10001");

    // The item filter keeps the state condition after it as the marks change.
    auto* filter = ui::WindowRegistry::instance().findOrCreate<TfrmMfgOrdersFilter>("frmMfgOrdersFilter");
    ledger_test::inModal(
        [&](QDialog&) {
            filter->cboItem->setCurrentIndex(filter->cboItem->findText("Kue"));
            filter->btnOKClick();
        },
        [&] { return filter->showOver(l); });
    EXPECT_EQ(l->windowTitle(), "Order Produksi (Filter)");
    // Kue has five of the six orders, so the filter alone shows five, and the view marks then
    // combine with it in the title as '(Outstanding, Filter)'.
    EXPECT_EQ(shown(l).size(), 5);
    action(l, "mnuOutstanding")->trigger();
    EXPECT_EQ(l->windowTitle(), "Order Produksi (Outstanding, Filter)");
    EXPECT_EQ(shown(l), QStringList({"10010", "10001"}));
    action(l, "mnuWorkSheets")->trigger();
    EXPECT_EQ(l->windowTitle(), "Order Produksi (Work Sheets, Filter)");
    EXPECT_EQ(shown(l), QStringList({"10002"}));

    // The printed list takes the rows shown and the view's title.
    TrptMfgOrders report(db(), l->listStatement(), l->listParameters(), l->reportTitle(), false);
    const report::Page page = report.render().pages.at(0);
    // The printed title leaves out the Filter part that the window title carries.
    EXPECT_EQ(page.texts("title"), QStringList({"Order Produksi (Work Sheets)"}));
    EXPECT_EQ(page.texts("MfgOrderNo"), QStringList({"10002"}));
    EXPECT_EQ(page.texts("StatusName"), QStringList({"Work Sheet"}));
}

TEST_F(MfgOrdersTest, FindTakesOnlyTheExactNumber)
{
    TfrmMfgOrders* l = list();
    // The list opens on Outstanding, so this trigger switches it to every order, including the
    // completed 10005 that the find reaches next.
    action(l, "mnuOutstanding")->trigger();
    auto* find = ui::WindowRegistry::instance().findOrCreate<TfrmMfgOrdersFind>("frmMfgOrdersFind");
    ledger_test::inModal(
        [&](QDialog&) {
            find->editMfgOrderNo->setText("10005");
            find->btnOKClick();
        },
        [&] { return find->showOver(l); });
    EXPECT_EQ(l->query().asString("MfgOrderNo"), "10005");
    ledger_test::inModal(
        [&](QDialog&) {
            // 1000 begins several numbers but equals none, so the find dialog stays open and
            // reports the order as not found.
            find->editMfgOrderNo->setText("1000");
            find->btnOKClick();
            EXPECT_TRUE(find->isVisible());
        },
        [&] { return find->showOver(l); });
    EXPECT_EQ(prompter.lastText(), "Order '1000' tidak ditemukan");
}

TEST_F(MfgOrdersTest, DeleteAsksRemovesTheOrderWithItsLinesAndRefusesOneWithReceipts)
{
    TfrmMfgOrders* l = list();
    l->query().locate("OrderID", 1);
    // Cancel at the question leaves order 1 stored.
    prompter.answers = {services::mrCancel};
    action(l, "mnuDelete")->trigger();
    EXPECT_EQ(prompter.lastText(), "Hapus order 10001 dan detailnya?");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM MOrder WHERE OrderID = 1"), QStringList({"1"}));
    prompter.answers = {services::mrOk};
    // Ok deletes order 1 together with its material and resource lines, leaving only order 3's
    // line, and the list drops the order.
    action(l, "mnuDelete")->trigger();
    EXPECT_EQ(shown(l), QStringList({"10010", "10003"}));
    EXPECT_EQ(rows("SELECT OrderID FROM MOrdMtl UNION ALL SELECT OrderID FROM MOrdRes"), QStringList({"3"}));

    l->query().locate("OrderID", 3);
    prompter.answers = {services::mrOk};
    // Order 3 has a receipt, so the delete is refused with a message even though Ok was the
    // prepared answer, and the list is unchanged.
    action(l, "mnuDelete")->trigger();
    EXPECT_EQ(prompter.lastText(), "Order tidak bisa dihapus... \rPenerimaan item telah dilakukan.");
    EXPECT_EQ(shown(l), QStringList({"10010", "10003"}));
}

TEST_F(MfgOrdersTest, TheBillsOfMaterialsEntriesOpenThePrintCaptionedForTheOrderAndAutoCreateStaysOff)
{
    TfrmMfgOrders* l = list();
    action(l, "mnuOutstanding")->trigger();  // every order
    for (const char* name : {"mnuReceipts", "mnuPrintBOM", "mnuPrintAllBOM", "mnuItem"})
        EXPECT_TRUE(action(l, name)->isEnabled()) << name;
    EXPECT_TRUE(l->btnReceipts->isEnabled());
    EXPECT_FALSE(action(l, "mnuAutoCreate")->isEnabled());

    struct Case {
        const char* order;
        const char* entry;
        const char* caption;
    };
    // The caption follows the order: a plain on-order order, a work sheet marked '(Work Sheet)',
    // an order whose bill is already printed offered as a reprint, and the print-all entry with a
    // caption of its own.
    const Case cases[] = {
        {"10001", "mnuPrintBOM", "Cetak BOM 10001"},
        {"10002", "mnuPrintBOM", "Cetak BOM 10002 (Work Sheet)"},
        {"10003", "mnuPopupPrintBOM", "Cetak ulang BOM 10003"},
        {"10003", "mnuPrintAllBOM", "Cetak Tagihan Material"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_TRUE(l->query().locate("MfgOrderNo", QString::fromLatin1(c.order)));
        testing_support::ModalScript script;
        // The script waits for the frmBillsOfMtlPrint dialog, checks its caption and rejects it;
        // done() confirms that the dialog did appear.
        script.then<QDialog>("frmBillsOfMtlPrint", [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), c.caption);
            d.reject();
        });
        action(l, c.entry)->trigger();
        EXPECT_TRUE(script.done());
    }
}

// ---------------------------------------------------------------------------------------
// The pick dialog

class MfgOrderSearchTest : public MfgOrdersTest {
protected:
    TfrmMfgOrderSearch* picker()
    {
        return ui::WindowRegistry::instance().findOrCreate<TfrmMfgOrderSearch>("frmMfgOrderSearch");
    }
    static QStringList numbers(TfrmMfgOrderSearch* p)
    {
        QStringList out;
        for (int r = 0; r < p->tblMOrder.recordCount(); ++r) out << p->tblMOrder.record(r).asString("MfgOrderNo");
        return out;
    }
};

TEST_F(MfgOrderSearchTest, OnlyOutstandingOrdersShowAndTypingFindsByTheStartOfTheNumber)
{
    // Order 4 is completed: asking for it starts on the first order.
    const std::optional<qint64> chosen = ledger_test::inModal(
        [&](QDialog& d) {
            auto* p = static_cast<TfrmMfgOrderSearch*>(&d);
            // Only the three on-order orders are listed, and starting order 4 is not among them.
            EXPECT_EQ(numbers(p), QStringList({"10001", "10003", "10010"}));
            EXPECT_EQ(p->OrderID(), 1);
            QTest::keyClicks(p->editFindOrderNo, "1001");
            EXPECT_EQ(p->editFindOrderNo->text(), "1001");
            // '1001' is the start of 10010 only, so the current row moves to OrderID 6.
            EXPECT_EQ(p->OrderID(), 6);
            const QString before = p->editFindOrderNo->text();
            QTest::keyClick(p->editFindOrderNo, '9');  // no number begins so: dropped
            EXPECT_EQ(p->editFindOrderNo->text(), before);
            QTest::keyClick(p->editFindOrderNo, Qt::Key_Return);
        },
        [&] { return manufacturing::pickMfgOrder(nullptr, 4); });
    // Return closes the picker with the current order's id, 6.
    EXPECT_EQ(chosen, std::optional<qint64>(6));
}

TEST_F(MfgOrderSearchTest, TheItemFilterOffersItemsWithOutstandingOrdersAndDeleteShowsAllAgain)
{
    ledger_test::inModal(
        [&](QDialog& d) {
            auto* p = static_cast<TfrmMfgOrderSearch*>(&d);
            QStringList items;
            for (int i = 0; i < p->cboItem->count(); ++i) items << p->cboItem->itemText(i);
            // Only items that have outstanding orders are offered, by name: Donat for 10003, and
            // Kue for 10001 and 10010.
            EXPECT_EQ(items, QStringList({"Donat", "Kue"}));
            p->cboItem->setCurrentIndex(0);
            emit p->cboItem->activated(0);
            EXPECT_EQ(numbers(p), QStringList({"10003"}));
            p->cboItem->setFocus();
            // Delete in the item box clears the choice to index -1, and the full outstanding list
            // returns.
            QTest::keyClick(p->cboItem, Qt::Key_Delete);
            EXPECT_EQ(numbers(p), QStringList({"10001", "10003", "10010"}));
            EXPECT_EQ(p->cboItem->currentIndex(), -1);
        },
        [&] { return manufacturing::pickMfgOrder(nullptr, 0); });
    // A second use starts from every outstanding order again.
    db().exec("UPDATE MOrder SET OrderStatus = 2 WHERE OrderID = 2");
    // Order 2 is now on order as well, which makes four, and the Donat choice from the earlier use
    // is not kept.
    ledger_test::inModal([&](QDialog& d) { EXPECT_EQ(numbers(static_cast<TfrmMfgOrderSearch*>(&d)).size(), 4); },
                         [&] { return manufacturing::pickMfgOrder(nullptr, 0); });
}

}  // namespace

namespace {

TEST_F(MfgOrdersTest, TheMainMenuReopensTheListOnItsOutstandingOrders)
{
    TfrmMfgOrders* l = list();
    action(l, "mnuWorkSheets")->trigger();
    ASSERT_EQ(shown(l), QStringList({"10002"}));
    core::ModuleOpener opener([](const QString&, const QString&) { return true; });
    // The entry returns the same registered window and resets it from Work Sheets to the
    // Outstanding view, with the marks changed to match.
    ASSERT_EQ(opener.open(*core::moduleEntry("mnuOrderProductionClick")), l);
    EXPECT_EQ(l->windowTitle(), "Order Produksi (Outstanding)");
    EXPECT_TRUE(action(l, "mnuOutstanding")->isChecked());
    EXPECT_FALSE(action(l, "mnuWorkSheets")->isChecked());
    EXPECT_EQ(shown(l), QStringList({"10010", "10003", "10001"}));
}

}  // namespace
