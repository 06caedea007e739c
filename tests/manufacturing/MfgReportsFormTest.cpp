// The manufacturing reports wizard on the offscreen platform: the choices each report offers,
// the item list it narrows to made items, the optional dates, and the preview of each report
// with the selection it hands over.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include "core/MainMenu.h"
#include "core/ModuleOpener.h"
#include "manufacturing/ManufacturingFixture.h"
#include "manufacturing/MfgReportsForm.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "support/TestDoubles.h"

namespace {

// Keys of two seeded items. Kue is offered on the receipt reports. Tepung is offered only on the
// stock report, so choosing it there and going back to a receipt report leaves the item box at 0.
constexpr int Kue = 10004, Tepung = 10000;

// Each test gets the fixture database plus four receipts and their lines, with the wizard shown
// and active. TearDown closes every preview before the fixture's own teardown.
class MfgReportsFormTest : public manufacturing_test::ManufacturingFixture {
protected:
    void SetUp() override
    {
        ManufacturingFixture::SetUp();
        // Installs the fixed clock for the whole test; TearDown removes it only after the fixture
        // has been torn down.
        db::Clock::setInstance(&clock);
        // P-4 matches P-2's item and date but carries a DeletedAt, so a listing that shows P-2
        // without P-4 proves deleted receipts are left out. P-3 is item 10005, dated 20 May.
        db().exec(
            "INSERT INTO MReceipt (ReceiptID, ReceiptNo, ReceiptDate, ItemID, WarehouseID, QtyReceived, QtyMixing,"
            " TotalAmount, DeletedAt) VALUES"
            " (1, 'P-1', '2024-05-01', 10004, 1, 1, 50, 1000000, NULL),"
            " (2, 'P-2', '2024-05-10', 10004, 2, 2, 100, 2000000, NULL),"
            " (3, 'P-3', '2024-05-20', 10005, 1, 1, 40, 500000, NULL),"
            " (4, 'P-4', '2024-05-10', 10004, 1, 1, 50, 9990000, '2024-05-11 08:00:00');"
            // P-1: 60.00 of formula and 1 hour of Mixer (25.00); P-2: 100.00 of material and 2 hours
            // of Oven (50.00 an hour). The stored totals are not what the report shows.
            "INSERT INTO MRecMtl (ReceiptID, Seq, MaterialItemID, QtyUsed, UnitPrice) VALUES (1, 1, 10000, 20, 600000);"
            "INSERT INTO MRecMtl2 (ReceiptID, Seq, MaterialItemID, QtyUsed, UnitPrice) VALUES (2, 1, 10001, 4, 1000000);"
            "INSERT INTO MRecRes (ReceiptID, Seq, ResourceID, HoursUsed) VALUES (1, 1, 1, 1), (2, 1, 2, 2)");
        // The registry keeps one wizard under this name, which is why reopening it through the
        // menu later returns this same pointer.
        wizard = ui::WindowRegistry::instance().findOrCreate<TfrmMfgReports>("frmMfgReports");
        ASSERT_TRUE(wizard);
        wizard->show();
        // Makes the wizard the active window, so the focus it gives its boxes, and the focus
        // enter() moves, are real and can be checked offscreen.
        QApplication::setActiveWindow(wizard);
    }
    void TearDown() override
    {
        TfrmPreview::closeAll();
        // The previews closed above are deleted later; flushing the deferred deletions here
        // destroys them before the fixture's teardown runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ManufacturingFixture::TearDown();
        db::Clock::setInstance(nullptr);
    }
    // Selecting a row and pressing Next moves to that report's page of choices; the tests press
    // Back to return to the list.
    void choose(int report)
    {
        wizard->lboReports->setCurrentRow(report);
        wizard->btnNext->click();
    }
    // Types into a box as a user would. Selecting all first makes the text replace the old
    // contents, Delete empties the box when the text is empty, and the closing Tab leaves the box
    // so the wizard reads and checks what was typed.
    static void enter(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }
    QStringList itemsOffered() const
    {
        QStringList out;
        // Texts come in the combo box's own order, so comparisons check the ordering too.
        for (int i = 0; i < wizard->cboItem->count(); ++i) out << wizard->cboItem->itemText(i);
        return out;
    }
    // The texts of a named item in the one preview open.
    static QStringList shown(const char* item)
    {
        QStringList out;
        // Every visible preview is scanned and each page read in turn, so a report over several
        // pages gives its texts in page order.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TfrmPreview*>(w); p && p->isVisible())
                for (const report::Page& page : p->document().pages) out << page.texts(QString::fromLatin1(item));
        return out;
    }

    // The prompter collects the messages shown while it exists; the date test reads and clears
    // them.
    services::ScriptedPrompter prompter;
    services::RecordingPrinterService printers;
    db::FixedClock clock{QDateTime(QDate(2024, 5, 20), QTime(9, 0))};
    TfrmMfgReports* wizard = nullptr;
};

TEST_F(MfgReportsFormTest, TheReceiptReportsOfferMadeItemsAndDatesAndStockItemsEveryItemWithTypeAndMinimum)
{
    EXPECT_EQ(wizard->windowTitle(), "Laporan Produksi");
    ASSERT_EQ(wizard->lboReports->count(), 5);
    // The four receipt reports share one page: item and both dates, no type or below-minimum box,
    // only made items offered, and focus starting on the item box.
    for (int report : {TfrmMfgReports::ProductionReceipts, TfrmMfgReports::ProductionReceiptUsage,
                       TfrmMfgReports::UsageByReceipt, TfrmMfgReports::UsageByItem}) {
        SCOPED_TRACE(report);
        choose(report);
        EXPECT_TRUE(wizard->cboItem->isVisible());
        EXPECT_TRUE(wizard->editDateFrom->isVisible());
        EXPECT_TRUE(wizard->editDateTo->isVisible());
        EXPECT_FALSE(wizard->cboItemType->isVisible());
        EXPECT_FALSE(wizard->chkBelowMin->isVisible());
        EXPECT_EQ(itemsOffered(), (QStringList{"Donat", "Kue"}));
        EXPECT_EQ(wizard->focusWidget(), wizard->cboItem);
        wizard->btnBack->click();
    }
    choose(TfrmMfgReports::StockItems);
    EXPECT_TRUE(wizard->cboItemType->isVisible());
    EXPECT_TRUE(wizard->chkBelowMin->isVisible());
    EXPECT_FALSE(wizard->editDateFrom->isVisible());
    // The stock report offers every item, six in the fixture, and starts with focus on the type
    // box.
    EXPECT_EQ(itemsOffered().size(), 6);
    EXPECT_EQ(wizard->focusWidget(), wizard->cboItemType);

    // The item chosen stays when the menu shows the wizard again; the dates and the type do not.
    ui::chooseKey(wizard->cboItem, Kue);
    ui::chooseKey(wizard->cboItemType, 1);
    wizard->DateFrom = QDate(2024, 5, 1);
    // Cancel hides the wizard; the menu entry must then bring back this same window on its list
    // page.
    wizard->btnCancel->click();
    QString right;
    // The callback receives the right the opener asks for, records it and grants it.
    core::ModuleOpener opener([&](const QString& asked, const QString&) {
        right = asked;
        return true;
    });
    EXPECT_EQ(opener.open(*core::moduleEntry("mnuProductionReportsClick")), wizard);
    EXPECT_EQ(right, "MfgReports");
    EXPECT_TRUE(wizard->PanelReports->isVisible());
    EXPECT_EQ(wizard->ItemID(), Kue);
    EXPECT_EQ(wizard->ItemTypeID(), 0);
    EXPECT_FALSE(wizard->DateFrom.isValid());
    // An item that is not made leaves the box on the receipt reports.
    choose(TfrmMfgReports::StockItems);
    ui::chooseKey(wizard->cboItem, Tepung);
    wizard->btnBack->click();
    choose(TfrmMfgReports::ProductionReceipts);
    // 0 is the key for no item, the same value the next test uses to select every item.
    EXPECT_EQ(wizard->ItemID(), 0);
}

TEST_F(MfgReportsFormTest, TheDatesAreReadIntoTheCenturyWindowAndAnEmptyBoxMeansNoDate)
{
    choose(TfrmMfgReports::ProductionReceipts);
    const struct {
        const char* typed;
        QDate stored;
        bool refused;
    } cases[] = {
        {"290200", {2000, 2, 29}, false},
        {"010149", {2049, 1, 1}, false},
        {"010151", {1951, 1, 1}, false},
        {"", {}, false},
        {"310224", {}, true},
    };
    // 290200 lands on 29 February 2000, so that leap day is accepted. Year 49 reads as 2049 and 51
    // as 1951. 31 February is refused with a message and leaves no date.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Messages from the previous case are cleared so lastText tells only of this entry.
        prompter.messages.clear();
        enter(wizard->editDateTo, QString::fromLatin1(c.typed));
        EXPECT_EQ(wizard->DateTo, c.stored);
        EXPECT_EQ(prompter.lastText().contains("bukan tanggal yang sah"), c.refused);
        if (c.refused) {
            // A refused date keeps the focus in its box.
            EXPECT_EQ(QApplication::focusWidget(), wizard->editDateTo);
        }
    }
}

TEST_F(MfgReportsFormTest, ThePreviewListsTheChosenItemsLiveReceiptsBetweenTheDatesBothIncluded)
{
    choose(TfrmMfgReports::ProductionReceipts);
    ui::chooseKey(wizard->cboItem, Kue);
    // From 1 May to 10 May for Kue picks P-1 and P-2, with both end days included. P-4 falls in
    // range but is deleted, and P-3 is another item.
    enter(wizard->editDateFrom, "010524");
    enter(wizard->editDateTo, "100524");
    wizard->btnNext->click();
    EXPECT_TRUE(wizard->PanelReports->isVisible());
    EXPECT_EQ(shown("ReceiptNo"), (QStringList{"P-1", "P-2"}));
    EXPECT_EQ(shown("lblSelection"), QStringList{"Item: Kue"});
    EXPECT_EQ(shown("lblDateSelection"), QStringList{"01 Mei 24 s/d 10 Mei 24"});
    EXPECT_EQ(shown("WarehouseName"), (QStringList{"Pusat", "Cabang"}));
    // 150.00 is the mixing quantities 50 + 100.
    EXPECT_EQ(shown("totQtyMixing"), QStringList{"150.00"});
    // The whole production cost, materials and resources apart.
    EXPECT_EQ(shown("TotalAmount"), (QStringList{"85.00", "200.00"}));
    // Materials are 60.00 + 100.00 = 160.00 and resources 25.00 + 2 × 50.00 = 125.00. Together
    // they make 285.00, the receipts' 85.00 and 200.00.
    EXPECT_EQ(shown("totMaterialAmount"), QStringList{"160.00"});
    EXPECT_EQ(shown("totResourceAmount"), QStringList{"125.00"});
    EXPECT_EQ(shown("totTotalAmount"), QStringList{"285.00"});
    TfrmPreview::closeAll();

    // Only a to-date, every item: up to and including it.
    choose(TfrmMfgReports::ProductionReceipts);
    // Key 0 clears the item, and emptying the from-date leaves only the upper bound, so P-3, dated
    // 20 May, is included.
    ui::chooseKey(wizard->cboItem, 0);
    enter(wizard->editDateFrom, "");
    enter(wizard->editDateTo, "200524");
    wizard->btnNext->click();
    EXPECT_EQ(shown("ReceiptNo"), (QStringList{"P-1", "P-2", "P-3"}));
    EXPECT_EQ(shown("lblSelection"), QStringList{""});
    EXPECT_EQ(shown("lblDateSelection"), QStringList{"20 Mei 24"});
    TfrmPreview::closeAll();

    // The usage in detail, with the same choices.
    choose(TfrmMfgReports::ProductionReceiptUsage);
    // Next is pressed without re-entering anything, so the item and dates of the previous preview
    // still hold and the same three receipts appear.
    wizard->btnNext->click();
    EXPECT_EQ(shown("title"), QStringList{"Bahan baku dan Sumber daya per-Penerimaan Detail"});
    EXPECT_EQ(shown("ReceiptNo"), (QStringList{"P-1", "P-2", "P-3"}));
    TfrmPreview::closeAll();

    // Standard against actual, by receipt and by item.
    choose(TfrmMfgReports::UsageByReceipt);
    wizard->btnNext->click();
    EXPECT_EQ(shown("title"), QStringList{"Penerimaan Produksi Rinci"});
    TfrmPreview::closeAll();
    choose(TfrmMfgReports::UsageByItem);
    wizard->btnNext->click();
    EXPECT_EQ(shown("title"), QStringList{"Bahan baku dan Sumber daya Per-Item"});
    TfrmPreview::closeAll();

    // Stock items narrowed by type and item.
    choose(TfrmMfgReports::StockItems);
    // Type 1 and Tepung together narrow the stock list to one item, and the selection label names
    // both choices.
    ui::chooseKey(wizard->cboItemType, 1);
    ui::chooseKey(wizard->cboItem, Tepung);
    wizard->btnNext->click();
    EXPECT_EQ(shown("lblSelection"), QStringList{"Tipe: Barang Dagang     Item: Tepung"});
    EXPECT_EQ(shown("ItemNo"), QStringList{"1001"});
}

}  // namespace
