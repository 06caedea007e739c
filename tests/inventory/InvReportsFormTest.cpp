// The inventory reports wizard on the offscreen platform: the choices each report offers, the
// period and year entry, and the preview of the chosen report with what the wizard hands over.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include "core/Session.h"
#include "inventory/InvReportsForm.h"
#include "inventory/InventoryFixture.h"
#include "inventory/StockLedger.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/WindowRegistry.h"
#include "support/TestDoubles.h"

namespace {

// Each test opens the inventory reports wizard over the inventory fixture's company, with the
// company's default period set to 3/2024, and shows it as the active window.
class InvReportsFormTest : public inventory_test::InventoryFixture {
protected:
    void SetUp() override
    {
        InventoryFixture::SetUp();
        // The company's default period is changed in the database before the session reloads the
        // company. The wizard created below therefore starts its period and year boxes at "3" and
        // "2024". Reloading before the update would leave the fixture's own defaults.
        db().exec("UPDATE Company SET DefaultPeriodPP = 3, DefaultPeriodYYYY = 2024");
        core::Session::current().company().load(db());
        // Registers the report windows so that findOrCreate can build the wizard from its instance
        // name "frmInvReports".
        inventory::registerReportWindows();
        wizard = ui::WindowRegistry::instance().findOrCreate<TfrmInvReports>("frmInvReports");
        ASSERT_TRUE(wizard);
        wizard->show();
        // The wizard is made the active window so that QApplication::focusWidget, which the tests
        // compare against, reports the wizard's controls.
        QApplication::setActiveWindow(wizard);
    }
    void TearDown() override
    {
        // Any previews a test opened are closed and the pending deferred deletes are run before
        // the base fixture tears down the database, so no report window outlives it.
        TfrmPreview::closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        InventoryFixture::TearDown();
    }
    // Selects a row of the report list and presses Next, which leads to that report's choices
    // page. The tests press Back to return to the list.
    void choose(int report)
    {
        wizard->lboReports->setCurrentRow(report);
        wizard->btnNext->click();
    }
    // Typed into the box, then left with Tab.
    static void enter(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        // Tab leaves the box, and leaving is what makes the wizard read the value. Select-all
        // first makes the typed text replace what was there.
        QTest::keyClick(box, Qt::Key_Tab);
    }
    // Returns the first visible preview among the top-level widgets, or nullptr when none is open.
    // When two are open, the one returned depends on the order of topLevelWidgets.
    static TfrmPreview* openPreview()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TfrmPreview*>(w); p && p->isVisible()) return p;
        return nullptr;
    }

    // Records every message the code under test shows. The tests read lastText and clear messages
    // between cases.
    services::ScriptedPrompter prompter;
    // printerPresent decides whether the wizard finds a default printer when it previews.
    services::RecordingPrinterService printers;
    TfrmInvReports* wizard = nullptr;
};

TEST_F(InvReportsFormTest, EachReportShowsExactlyTheChoicesItOffers)
{
    EXPECT_EQ(wizard->windowTitle(), "Laporan Persediaan");
    // The list holds 12 reports, and the last one is at row 11.
    EXPECT_EQ(wizard->lboReports->count(), 12);
    EXPECT_EQ(wizard->lboReports->currentRow(), 0);
    EXPECT_EQ(wizard->lboReports->item(11)->text(), "Rekap Stok & Transaksi Per-Tipe /Item");
    EXPECT_FALSE(wizard->btnBack->isEnabled());
    EXPECT_EQ(wizard->editGLPeriod->text(), "3");
    EXPECT_EQ(wizard->editGLYear->text(), "2024");

    // Each row gives a report and which of the three groups of choices it offers: the period and
    // year, the warehouse, and the item type.
    const struct {
        int report;
        bool period, warehouse, itemType;
    } cases[] = {
        {TfrmInvReports::ValueByItem, false, true, true},
        {TfrmInvReports::ValueByItemWhse, false, false, true},
        {TfrmInvReports::ValueByTypeItemWhse, false, false, false},
        {TfrmInvReports::PerpetualByItem, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        choose(c.report);
        EXPECT_EQ(wizard->btnNext->text(), "&Preview");
        EXPECT_EQ(wizard->lblReportTitle->text(), wizard->lboReports->item(c.report)->text());
        EXPECT_EQ(wizard->editGLPeriod->isVisible(), c.period);
        EXPECT_EQ(wizard->editGLYear->isVisible(), c.period);
        EXPECT_EQ(wizard->cboWarehouse->isVisible(), c.warehouse);
        EXPECT_EQ(wizard->cboWarehouse->isEnabled(), c.warehouse);
        EXPECT_EQ(wizard->lblWarehouse->isVisible(), c.warehouse);
        EXPECT_EQ(wizard->cboItemType->isVisible(), c.itemType);
        // The first control offered takes the focus and stands on the top row, the others
        // close up below it.
        QWidget* first = c.period      ? static_cast<QWidget*>(wizard->editGLPeriod)
                         : c.warehouse ? static_cast<QWidget*>(wizard->cboWarehouse)
                         : c.itemType  ? static_cast<QWidget*>(wizard->cboItemType)
                                       : static_cast<QWidget*>(wizard->btnNext);
        EXPECT_EQ(QApplication::focusWidget(), first);
        // Back returns to the list page, so the next case's choose starts from the list again.
        wizard->btnBack->click();
        EXPECT_EQ(wizard->btnNext->text(), "&Berikutnya >");
        EXPECT_FALSE(wizard->btnBack->isEnabled());
    }
    // Report 2 offers the item type alone: it stands where report 1's warehouse stood.
    choose(TfrmInvReports::ValueByItem);
    // Report 1's warehouse combo is the top control on its page, so its y is the top row that
    // report 2's item type must take.
    const int topRow = wizard->cboWarehouse->y();
    wizard->btnBack->click();
    choose(TfrmInvReports::ValueByItemWhse);
    EXPECT_EQ(wizard->cboItemType->y(), topRow);
}

TEST_F(InvReportsFormTest, ThePeriodAndTwoDigitYearAreReadOnLeavingTheirBoxes)
{
    choose(TfrmInvReports::PerpetualByItem);
    // The year cases depend on their order. A refused year leaves the stored year unchanged, so
    // "100" still expects the 1950 left by the "50" case.
    const QString yearMessage = "Periode tidak sesuai...\rMasukkan 2 digit tahun";
    const QString periodMessage = "Periode harus diantara 1 sampai dengan 12";
    const struct {
        bool year;
        const char* typed;
        int stored;
        QString message;
    } cases[] = {
        {true, "7", 2007, {}},           {true, "49", 2049, {}},
        {true, "50", 1950, {}},          {true, "100", 1950, yearMessage},
        {false, "13", 3, periodMessage}, {false, "ab", 3, periodMessage},
        {false, "11", 11, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Cleared so that an accepted entry leaves lastText empty, which is what the cases without
        // a message expect.
        prompter.messages.clear();
        QLineEdit* box = c.year ? wizard->editGLYear : wizard->editGLPeriod;
        enter(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.year ? wizard->GLYear : wizard->GLPeriod, c.stored);
        EXPECT_EQ(prompter.lastText(), c.message);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(QApplication::focusWidget(), box);  // back in the box
        }
    }
    // Entering the year box shows its last two digits.
    wizard->editGLYear->setFocus();
    // The stored 1950 is shown as its last two digits, "50", once the box is entered.
    EXPECT_EQ(wizard->editGLYear->text(), "50");
}

TEST_F(InvReportsFormTest, ThePreviewGetsTheChoicesAndTheWizardGoesBackToItsList)
{
    // Item 10000 gets 10 on hand in warehouse 1 (Pusat) and 5 in warehouse 2 (Cabang), so the
    // preview's opening of 10.00 shows that only Pusat was counted.
    inventory::StockLedger(db()).changeOnHand(10000, 1, 10);
    inventory::StockLedger(db()).changeOnHand(10000, 2, 5);

    // Without a printer the choices page stays.
    choose(TfrmInvReports::PerpetualByItem);
    wizard->setWarehouseID(1);
    // With no printer, the preview is refused with a message and the choices page stays open.
    printers.printerPresent = false;
    wizard->btnNext->click();
    EXPECT_TRUE(prompter.lastText().startsWith("Default printer tidak ditemukan."));
    EXPECT_TRUE(wizard->PanelOptions->isVisible());
    EXPECT_FALSE(openPreview());

    // Back keeps the choices.
    wizard->btnBack->click();
    choose(TfrmInvReports::PerpetualByItem);
    EXPECT_EQ(wizard->WarehouseID(), 1);
    EXPECT_EQ(wizard->cboWarehouse->currentText(), "Pusat");
    printers.printerPresent = true;
    wizard->btnNext->click();
    // After the preview opens, the wizard is back on its report list.
    EXPECT_TRUE(wizard->PanelReports->isVisible());
    TfrmPreview* preview = openPreview();
    ASSERT_TRUE(preview);
    const report::Page& page = preview->document().pages.front();
    // The period 3 and year 2024 reach the report as "03/2024".
    EXPECT_EQ(page.texts("lblPeriod"), QStringList{"Periode: 03/2024"});
    EXPECT_EQ(page.texts("lblSelection"), QStringList{"Gudang: Pusat"});
    EXPECT_EQ(page.texts("Opening"), QStringList{"10.00"});

    // A second preview opens beside the first; a choice the report does not offer is not
    // handed over.
    choose(TfrmInvReports::ValueByItemWhse);
    wizard->btnNext->click();
    int previews = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TfrmPreview*>(w) && w->isVisible()) ++previews;
    EXPECT_EQ(previews, 2);
    bool found = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TfrmPreview*>(w); p && p->document().title == "Stok Per-Item/Gudang") {
            found = true;
            // ValueByItemWhse offers no warehouse, so the Pusat chosen earlier is not handed over:
            // the selection label is empty and both warehouses are listed.
            EXPECT_EQ(p->document().pages.front().texts("lblSelection"), QStringList{QString()});
            EXPECT_EQ(p->document().pages.front().texts("WarehouseName"), (QStringList{"Cabang", "Pusat"}));
        }
    EXPECT_TRUE(found);

    // Delete empties a combo box.
    choose(TfrmInvReports::ValueByItem);
    wizard->cboWarehouse->setFocus();
    // Delete on the focused combo clears the choice, and WarehouseID falls back to 0.
    QTest::keyClick(wizard->cboWarehouse, Qt::Key_Delete);
    EXPECT_EQ(wizard->WarehouseID(), 0);
}

}  // namespace
