/*
 * Drives the inventory totals and inventory history list windows on a company file seeded in
 * SetUp: their columns, low-stock painting, filter dialogs, sorting, refresh, menu and
 * cross-window openers, export, print, and opening a row's source document. The windows come from
 * the window registry by object name. Each modal filter dialog is handled by a ModalScript step
 * queued before the call that opens it; script.done() confirms the step ran. Messages and file
 * choices go through the fixture's prompter, and the module links are emptied around every test so
 * that plugged openers do not carry over.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include "InventoryFixture.h"
#include "core/ModalScript.h"
#include "core/ModuleLinks.h"
#include "core/ModuleOpener.h"
#include "core/Security.h"
#include "core/Session.h"
#include "inventory/InvAdjustmentForm.h"
#include "inventory/InvHistoryForm.h"
#include "inventory/InvHistoryReport.h"
#include "inventory/InvTotalsForm.h"
#include "inventory/InvTotalsReport.h"
#include "inventory/ItemSearchForm.h"
#include "inventory/ItemsForm.h"
#include "platform/report/PageModel.h"
#include "platform/ui/WindowRegistry.h"

using namespace inventory_test;

namespace {

// Balances and movements of the fixture's items in both warehouses, a deleted item's balance
// and a balance whose warehouse row is missing.
class StockViewsTest : public InventoryFixture {
protected:
    // Order matters here. Item views are cleared before the registrations refill them, because the
    // opener test checks that both views are set.
    void SetUp() override
    {
        InventoryFixture::SetUp();
        inventory::setItemViews({});
        inventory::registerItemsWindows();
        inventory::registerItemSearchWindow();
        inventory::registerInvTotalsWindows();
        inventory::registerInvHistoryWindows();
        // Balances cover both warehouses with an empty shipped quantity, a negative on-hand, a
        // deleted item (10009), and item 10002 in warehouse 9, which has no warehouse row. History
        // holds one row of each transaction type 1, 2, 3, 4 and 6; the type-6 return has no
        // warehouse. The raw unit costs carry four decimals (12500000 is 1250). Adjustment 0
        // exists so that a zero document number can be opened.
        db().exec(
            "UPDATE Item SET MinimumQty = 5 WHERE ItemID IN (10000, 10001);"
            "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, DeletedAt) VALUES"
            " (10009, '1009', 'Lama', 1, 0, '2024-01-01 08:00:00');"
            "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES"
            " (10000, 1, 7, 2), (10000, 2, 5.01, NULL), (10001, 1, -3, 0), (10001, 2, 9, NULL),"
            " (10009, 1, 4, 0), (10002, 9, 1, 0);"
            "INSERT INTO IHist (IHistID, ItemID, WarehouseID, GLYear, GLPeriod, TransType, TransDate, Quantity,"
            " UnitCost, TransDescription, AdjustmentID, ARInvoiceID, ReceiptID) VALUES"
            " (1, 10000, 1, 2024, 1, 1, '2024-01-05', 10, NULL, 'Penyesuaian', 0, NULL, NULL),"
            " (2, 10000, 1, 2024, 2, 2, '2024-02-05', 1.5, 12500000, 'AR Invoice: 10001', NULL, 77, NULL),"
            " (3, 10000, 2, 2024, 3, 3, '2024-03-05', 4, 90000000, 'Receipt: 5', NULL, NULL, 5),"
            " (4, 10001, 1, 2025, 3, 4, '2025-03-05', 2, 1000000, 'Mfg Receipt: 1', NULL, NULL, 1),"
            " (5, 10001, NULL, 2025, 4, 6, '2025-04-05', 1, 1000000, 'PO Return: \"A\"', NULL, NULL, NULL);"
            "INSERT INTO IAdjust (AdjustmentID, WarehouseID, GLYear, GLPeriod, AdjDate, AdjDescription, Posted)"
            " VALUES (0, 1, 2024, 1, '2024-01-05', 'Penyesuaian', 1);");
        // Embedded quotes let the export test check that quotes are doubled.
        db().exec("UPDATE Item SET ItemDescription = 'Tepung \"A\"' WHERE ItemID = 10000");
        // Empties the links so the invoice and receipt openers start unplugged, as the source test
        // expects. The totals and history registrations then run again.
        core::moduleLinks() = {};
        inventory::registerInvTotalsWindows();
        inventory::registerInvHistoryWindows();
    }
    // The source test plugs lambdas that capture a local vector by reference. Clearing the links
    // keeps them from outliving it.
    void TearDown() override
    {
        core::moduleLinks() = {};
        InventoryFixture::TearDown();
    }

    TfrmInvTotals* totals() { return ui::WindowRegistry::instance().findOrCreate<TfrmInvTotals>("frmInvTotals"); }
    // Unlike totals(), the history window is always shown, since no history test checks it while
    // hidden.
    TfrmInvHistory* history()
    {
        auto* w = ui::WindowRegistry::instance().findOrCreate<TfrmInvHistory>("frmInvHistory");
        w->show();
        return w;
    }
    // Display texts of column c for every model row, top to bottom.
    static QStringList column(const ui::ListWindow& w, int c)
    {
        QStringList out;
        for (int row = 0; row < w.model()->rowCount(); ++row) out << w.model()->index(row, c).data().toString();
        return out;
    }
    // Runs the list's filter dialog with `choose`, then "Filter".
    template <class Dialog> void filter(ui::ListWindow* w, const char* name, std::function<void(Dialog&)> choose)
    {
        testing_support::ModalScript script;
        script.then<Dialog>(name, [&](Dialog& d) {
            choose(d);
            d.btnOK->click();
        });
        w->mnuFilterClick();
        ASSERT_TRUE(script.done());
    }
    // Typed without Enter, which would press the dialog's default button.
    static void typeOnly(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Adds user ani, who has only the Items right, plus whatever statements `rights` holds. It
    // then turns security on and makes ani the session user.
    static void denyAll(const char* rights)
    {
        db().exec(std::string("INSERT INTO Users (UserName, Items) VALUES ('ani', 1);") + rights);
        core::Session::current().boolSecurityOn = true;
        core::Session::current().strUserName = QStringLiteral("ani");
    }
};

// Rows run by item number, then by warehouse name.
TEST_F(StockViewsTest, TotalsListAvailableStockAndPaintLowStockOrange)
{
    TfrmInvTotals* w = totals();
    w->show();
    EXPECT_EQ(w->windowTitle(), "Total Inventori");
    // The balance without its warehouse is left out; the deleted item's is listed.
    EXPECT_EQ(column(*w, 0), QStringList({"1001", "1001", "1002", "1002", "1009"}));
    EXPECT_EQ(column(*w, 2), QStringList({"Cabang", "Pusat", "Cabang", "Pusat", "Pusat"}));
    // On hand less shipped; an empty shipped quantity counts 0; negative in parentheses.
    EXPECT_EQ(column(*w, 3), QStringList({"5.01", "5.00", "9.00", "(3.00)", "4.00"}));
    // With a minimum of 5, 1001 in Pusat at 5.00 is low and 5.01 is not, so equality counts as
    // low. 1009 has no minimum set and is never low.
    const std::vector<bool> low{false, true, false, true, false};
    for (int row = 0; row < 5; ++row) EXPECT_EQ(w->isLowStock(row), low[size_t(row)]) << row;
    EXPECT_EQ(w->lblMinimum->text(), "[Orange] Stok Min");
    // Refresh comes back to the same balance.
    ASSERT_TRUE(w->query().locate("ItemID;WarehouseID", {10001, 1}));
    db().exec("UPDATE IBalance SET QtyOnHand = 1 WHERE ItemID = 10000");
    w->findChild<QAction*>("mnuRefresh")->trigger();
    EXPECT_EQ(w->query().currentRow(), 3);
    EXPECT_EQ(w->model()->index(1, 3).data().toString(), "(1.00)");
    // Restores the seeded quantities so the painting and the print below see the original rows.
    db().exec(
        "UPDATE IBalance SET QtyOnHand = 7 WHERE ItemID = 10000 AND WarehouseID = 1;"
        "UPDATE IBalance SET QtyOnHand = 5.01 WHERE ItemID = 10000 AND WarehouseID = 2");
    w->findChild<QAction*>("mnuRefresh")->trigger();

    // The painted cell: orange with black text.
    QStyleOptionViewItem option;
    option.initFrom(w->grid());
    auto* delegate = static_cast<QStyledItemDelegate*>(w->grid()->itemDelegate());
    // The delegate's own initStyleOption, reached through the base it overrides.
    struct Probe : QStyledItemDelegate {
        static auto initStyle() { return &Probe::initStyleOption; }
    };
    (delegate->*Probe::initStyle())(&option, w->model()->index(1, 0));
    // Row 1 is the low 1001 in Pusat.
    EXPECT_EQ(option.backgroundBrush.color(), QColor(255, 128, 0));
    EXPECT_EQ(option.palette.color(QPalette::Text), QColor(Qt::black));

    // The print: available in the stock reports' quantity format.
    TrptInvTotals print(db(), w->listStatement(), w->listParameters(), false);
    const report::Document doc = print.render();
    const report::Page& page = doc.pages.at(0);
    EXPECT_EQ(page.texts("title"), QStringList{"Total Persediaan"});
    EXPECT_EQ(page.texts("QtyAvailable"), QStringList({"5.01", "5.00", "9.00", "(3.00)", "4.00"}));
}

TEST_F(StockViewsTest, TotalsFilterBindsItemThenWarehouseAndKeepsTheOrder)
{
    TfrmInvTotals* w = totals();
    w->show();
    // The sort is chosen before filtering to show that filtering keeps the order.
    w->mnuSortDescription->trigger();
    filter<TfrmInvTotalsFilter>(w, "frmInvTotalsFilter", [](TfrmInvTotalsFilter& f) { f.setWarehouseID(1); });
    EXPECT_EQ(w->query().condition(), "WHERE (B.WarehouseID = :fWarehouseID)");
    EXPECT_EQ(w->query().order(), "ORDER BY I.ItemDescription, W.WarehouseName");
    EXPECT_EQ(w->windowTitle(), "Total Inventori (Filter)");
    // Pusat holds 1001, 1002 and 1009. Sorted by description they read Gula, Lama, then Tepung
    // "A".
    EXPECT_EQ(column(*w, 1), QStringList({"Gula", "Lama", "Tepung \"A\""}));

    // The warehouse chosen before stays in the condition, and the item condition comes first.
    filter<TfrmInvTotalsFilter>(w, "frmInvTotalsFilter", [](TfrmInvTotalsFilter& f) { type(f.editItem, "1002"); });
    EXPECT_EQ(w->query().condition(), "WHERE (B.ItemID = :fItemID) AND (B.WarehouseID = :fWarehouseID)");
    EXPECT_EQ(column(*w, 0), QStringList({"1002"}));
    // Changing the sort leaves the bound condition as it was.
    w->mnuSortItemNo->trigger();
    EXPECT_EQ(w->query().condition(), "WHERE (B.ItemID = :fItemID) AND (B.WarehouseID = :fWarehouseID)");

    // An unknown number is refused and keeps the dialog open; "Batal" brings back what was shown.
    testing_support::ModalScript script;
    script.then<TfrmInvTotalsFilter>("frmInvTotalsFilter", [&](TfrmInvTotalsFilter& f) {
        prompter.messages.clear();
        typeOnly(f.editItem, "XYZ");
        f.btnOK->click();
        EXPECT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.lastText(), "No. Item 'XYZ' tidak ditemukan.");
        EXPECT_TRUE(f.isVisible());
        // ItemID reads 0 while the typed number is unknown. Cancel restores the last confirmed
        // item 10001 and its text.
        EXPECT_EQ(f.ItemID(), 0);
        f.btnCancel->click();
        EXPECT_EQ(f.ItemID(), 10001);
        EXPECT_EQ(f.editItem->text(), "1002");
    });
    w->mnuFilterClick();
    ASSERT_TRUE(script.done());
    EXPECT_EQ(column(*w, 0), QStringList({"1002"}));
}

TEST_F(StockViewsTest, MenuHidesTheTotalsUntilTheFilterIsConfirmed)
{
    // Opening through the module entry passes the security check with the session's rights.
    core::ModuleOpener opener([](const QString& right, const QString& title) {
        return core::SecurityCheck(core::Session::current(), right, title);
    });
    TfrmInvTotals* w = totals();
    w->show();
    bool shownMeanwhile = true;
    testing_support::ModalScript script;
    script.then<TfrmInvTotalsFilter>("frmInvTotalsFilter", [&](TfrmInvTotalsFilter& f) {
        // Records whether the totals window was visible while the filter dialog was open.
        shownMeanwhile = w->isVisible();
        f.reject();
    });
    opener.open(*core::moduleEntry("mnuInvTotalsClick"));
    ASSERT_TRUE(script.done());
    EXPECT_FALSE(shownMeanwhile);
    // Rejecting the filter leaves the window hidden.
    EXPECT_FALSE(w->isVisible());

    script.then<TfrmInvTotalsFilter>("frmInvTotalsFilter", [&](TfrmInvTotalsFilter& f) {
        f.setItemID(10000);
        f.btnOK->click();
    });
    opener.open(*core::moduleEntry("mnuInvTotalsClick"));
    ASSERT_TRUE(script.done());
    EXPECT_TRUE(w->isVisible());
    // Item 10000's two balances, in Cabang and Pusat.
    EXPECT_EQ(column(*w, 0), QStringList({"1001", "1001"}));
}

TEST_F(StockViewsTest, OpenersFilterToTheItemAndRestoreAMinimisedWindow)
{
    TfrmInvTotals* w = totals();
    // The window starts minimised; the opener must restore it, not just show it.
    w->showMinimized();
    core::moduleLinks().openInvTotalsFor(10001);
    EXPECT_FALSE(w->isMinimized());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Total Inventori (Filter)");
    EXPECT_EQ(column(*w, 0), QStringList({"1002", "1002"}));
    // The opener fills the filter dialog with the item's number, so a later filter starts from it.
    auto* dialog = ui::WindowRegistry::instance().find<TfrmInvTotalsFilter>("frmInvTotalsFilter");
    EXPECT_EQ(dialog->editItem->text(), "1002");

    // "Histori" of a row: item and warehouse, every year and period.
    ASSERT_TRUE(w->query().locate("ItemID;WarehouseID", {10001, 1}));
    w->mnuHistory->trigger();
    auto* h = ui::WindowRegistry::instance().find<TfrmInvHistory>("frmInvHistory");
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(h->query().condition(), "WHERE (H.ItemID = :fItemID) AND (H.WarehouseID = :fWarehouseID)");
    // The single history row of 10001 in warehouse 1.
    EXPECT_EQ(column(*h, 5), QStringList({"2"}));
    auto* hf = ui::WindowRegistry::instance().find<TfrmInvHistoryFilter>("frmInvHistoryFilter");
    EXPECT_EQ(hf->editItem->text(), "1002");
    EXPECT_EQ(hf->WarehouseID(), 1);
    EXPECT_EQ(hf->editYear->text(), "<All>");
    EXPECT_EQ(hf->editPeriod->text(), "<All>");

    // The item list's commands reach both windows; without the right nothing opens.
    core::moduleLinks().openInvHistoryFor(10000, 0);
    EXPECT_EQ(h->query().condition(), "WHERE (H.ItemID = :fItemID)");
    EXPECT_TRUE(bool(inventory::itemViews().totals) && bool(inventory::itemViews().history));
    h->close();
    // With security on, ani lacks the history right, so the opener reports it by name and the
    // closed window stays closed.
    denyAll("");
    core::moduleLinks().openInvHistoryFor(10001, 0);
    EXPECT_EQ(prompter.lastText(), "ani tidak memiliki akses ke Inventory History.");
    EXPECT_FALSE(h->isVisible());
}

TEST_F(StockViewsTest, HistoryFilterBindsYearPeriodAndTypeAndRefusesLetters)
{
    TfrmInvHistory* w = history();
    EXPECT_EQ(w->windowTitle(), "Histori Inventori");
    // Newest first, by year, then period.
    EXPECT_EQ(column(*w, 0), QStringList({"4/2025", "3/2025", "3/2024", "2/2024", "1/2024"}));
    EXPECT_EQ(column(*w, 4), QStringList({"Return", "Mfg Receipt", "PO Receipt", "Sale", "Adjust"}));

    filter<TfrmInvHistoryFilter>(w, "frmInvHistoryFilter", [](TfrmInvHistoryFilter& f) {
        // Typing a year clears the "<All>" check on its own.
        typeOnly(f.editYear, "2024");
        typeOnly(f.editPeriod, "3");
        EXPECT_FALSE(f.chkYearAll->isChecked());
    });
    EXPECT_EQ(w->query().condition(), "WHERE (GLYear = :fGLYear) AND (GLPeriod = :fGLPeriod)");
    EXPECT_EQ(column(*w, 0), QStringList({"3/2024"}));

    filter<TfrmInvHistoryFilter>(w, "frmInvHistoryFilter", [](TfrmInvHistoryFilter& f) {
        f.btnResetClick();
        EXPECT_EQ(f.editYear->text(), "<All>");
        // Reset puts the year back to "<All>", so only the type condition remains.
        f.cboTransType->setCurrentIndex(2);  // "PO Receipts"
    });
    EXPECT_EQ(w->query().condition(), "WHERE (TransType = :fTransType)");
    EXPECT_EQ(column(*w, 4), QStringList({"PO Receipt"}));

    // Letters and a year out of range never reach the statement.
    for (const char* typed : {"20x4", "1 OR 1=1", "2051"}) {
        SCOPED_TRACE(typed);
        testing_support::ModalScript script;
        script.then<TfrmInvHistoryFilter>("frmInvHistoryFilter", [&](TfrmInvHistoryFilter& f) {
            typeOnly(f.editYear, typed);
            prompter.messages.clear();
            f.btnOK->click();
            EXPECT_TRUE(prompter.lastText().startsWith(QStringLiteral("Tahun '%1' tidak sesuai.").arg(typed)));
            EXPECT_TRUE(f.isVisible());
            f.btnCancel->click();
        });
        w->mnuFilterClick();
        ASSERT_TRUE(script.done());
        EXPECT_EQ(w->query().condition(), "WHERE (TransType = :fTransType)");
    }

    // The up-down starts from the fiscal year when "<All>" shows, then steps.
    testing_support::ModalScript script;
    // With "<All>" showing, the first up-step leaves "<All>" and the second adds one year.
    script.then<TfrmInvHistoryFilter>("frmInvHistoryFilter", [&](TfrmInvHistoryFilter& f) {
        EXPECT_TRUE(f.chkYearAll->isChecked());
        f.udYearUp->click();
        EXPECT_FALSE(f.chkYearAll->isChecked());
        const QString first = f.editYear->text();
        EXPECT_NE(first, "<All>");
        f.udYearUp->click();
        EXPECT_EQ(f.editYear->text().toInt(), first.toInt() + 1);
        f.udPeriodDown->click();
        EXPECT_EQ(f.editPeriod->text(), "1");
        f.btnCancel->click();
        // Cancel brings back the "<All>" state that was confirmed before.
        EXPECT_TRUE(f.chkYearAll->isChecked());
        EXPECT_EQ(f.editYear->text(), "<All>");
    });
    w->mnuFilterClick();
    ASSERT_TRUE(script.done());
}

TEST_F(StockViewsTest, HistoryExportsQuotedUtf8AndPrintsReturnsUnnamed)
{
    db().exec("UPDATE Warehse SET WarehouseName = 'Gudang Ĳ' WHERE WarehouseID = 2");
    TfrmInvHistory* w = history();
    QTemporaryDir dir;
    // The file's extension picks the separator: tab for .xls, comma for .txt.
    for (const auto& [file, sep] : {std::pair{"h.xls", QChar('\t')}, std::pair{"h.txt", QChar(',')}}) {
        SCOPED_TRACE(file);
        const QString name = dir.filePath(QString::fromLatin1(file));
        prompter.fileAnswers = {name};
        w->mnuExportClick();
        EXPECT_EQ(prompter.fileRequests.back().fileName, "Histori Inventori");
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Lines end in CRLF. The header plus five history rows make six lines.
        const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 6);
        EXPECT_EQ(lines[0], QStringList({"GLYear", "Periode", "Date", "No. Item", "Deskripsi", "Tipe", "Qty", "Harga",
                                         "Gudang", "Deskripsi Transaksi"})
                                .join(sep));
        // The return: an empty type, an empty warehouse, its description's quotes doubled.
        EXPECT_EQ(lines[1].toStdString(), QStringList({"2025", "4", "05/04/2025", "\"1002\"", "\"Gula\"", "", "1",
                                                       "100", "", "\"PO Return: \"\"A\"\"\""})
                                              .join(sep)
                                              .toStdString());
        // Row 3 is the 2024 PO receipt in warehouse 2, renamed above to a non-ASCII name to check
        // UTF-8.
        EXPECT_EQ(lines[3].toStdString(), QStringList({"2024", "3", "05/03/2024", "\"1001\"", "\"Tepung \"\"A\"\"\"",
                                                       "PO Receipt", "4", "9000", "\"Gudang Ĳ\"", "\"Receipt: 5\""})
                                              .join(sep)
                                              .toStdString());
        // The sale row, where raw 12500000 shows as 1250 and the fractional quantity keeps 1.5.
        EXPECT_TRUE(lines[4].contains(sep + QStringLiteral("1.5") + sep + QStringLiteral("1250") + sep))
            << lines[4].toStdString();
    }

    TrptInvHistory print(db(), w->listStatement(), w->listParameters(), false);
    const report::Document doc = print.render();
    const report::Page& page = doc.pages.at(0);
    EXPECT_EQ(page.texts("title"), QStringList{"Histori Persediaan"});
    // The return prints an empty type.
    EXPECT_EQ(page.texts("TransTypeText"), QStringList({"", "Mfg Receipt", "PO Receipt", "Sale", "Adjust"}));
    EXPECT_TRUE(doc.landscape);
}

TEST_F(StockViewsTest, SourceOpensTheDocumentOfItsType)
{
    TfrmInvHistory* w = history();
    const auto at = [&](int id) { ASSERT_TRUE(w->query().locate("IHistID", id)); };
    // Counts visible adjustment editors among the top-level windows.
    const auto editors = [] {
        int n = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmInvAdjustment*>(top) && top->isVisible()) ++n;
        return n;
    };

    // A production receipt and a return open nothing.
    for (int id : {4, 5}) {
        // Row 4 is the manufacturing receipt and row 5 the return. Neither opens an editor or
        // shows a message.
        at(id);
        w->mnuSource->trigger();
    }
    EXPECT_EQ(editors(), 0);
    EXPECT_TRUE(prompter.messages.empty());

    // An adjustment numbered 0 is a document like any other.
    at(1);
    w->mnuSource->trigger();
    EXPECT_EQ(editors(), 1);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<TfrmInvAdjustment*>(top)) e->close();

    // Invoices and receipts wait for their modules: the command says why it is off.
    at(2);
    // The command's state and tooltip are refreshed when the popup is about to show, so the signal
    // is emitted by hand.
    emit w->findChild<QMenu*>("popupGrid")->aboutToShow();
    EXPECT_FALSE(w->mnuSource->isEnabled());
    EXPECT_EQ(w->mnuSource->toolTip(), "Modul Piutang belum tersedia: faktur piutang baris ini belum dapat dibuka.");
    // Called directly while disabled, the command shows its tooltip as the message.
    w->mnuSourceClick();
    EXPECT_EQ(prompter.lastText(), w->mnuSource->toolTip());

    // Plugged in, they get the row's own document.
    std::vector<std::pair<QString, qint64>> opened;
    // The invoice opener gets the row's ARInvoiceID (77) and the receipt opener its ReceiptID (5).
    core::moduleLinks().openARInvoice = [&](qint64 id) { opened.emplace_back("invoice", id); };
    core::moduleLinks().openInvReceipt = [&](qint64 id) { opened.emplace_back("receipt", id); };
    emit w->findChild<QMenu*>("popupGrid")->aboutToShow();
    EXPECT_TRUE(w->mnuSource->isEnabled());
    w->mnuSource->trigger();
    at(3);
    w->mnuSource->trigger();
    EXPECT_EQ(opened, (std::vector<std::pair<QString, qint64>>{{"invoice", 77}, {"receipt", 5}}));
}

}  // namespace
