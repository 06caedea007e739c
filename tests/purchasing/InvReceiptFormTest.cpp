// The receipt of goods editor on a real company file: numbering and defaults, the vendor items
// of the receipt's vendor with their prices, the line amounts and the total, the save's
// checks, the lines held in memory, and a posted receipt.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include "PurchasingFixture.h"
#include "core/ModalScript.h"
#include "purchasing/InvReceiptForm.h"
#include "purchasing/VendorItemSearchForm.h"

using namespace purchasing_test;

namespace {

db::Money money(double units) { return db::Money::fromDouble(units); }

class InvReceiptFormTest : public PurchasingFixture {
protected:
    void SetUp() override
    {
        // Receipt 20 is unposted and holds 12,500 + 1 (10000) + 12,500 = 25,001, stored as
        // 250010000. Receipt 21 is posted. Vendor item 6 costs 1.005 (10050).
        PurchasingFixture::SetUp();
        // Sinar (7) sells Gula by the kilo (G-1, 12,500.00) and Tepung by the pack of 3 (T-3).
        db().exec(
            "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat'), (2, 'Cabang');"
            "INSERT INTO VendItem (VItemID, VItemNo, VItemDescription, VCost, VendorID, ItemID, QtyPerVItem,"
            " Suspended) VALUES (6, 'T-3', 'Tepung pak', 10050, 7, 10000, 3, 0);"
            "INSERT INTO IReceipt (ReceiptID, ReceiptNo, GLYear, GLPeriod, ReceiptDate, VendorID, WarehouseID,"
            " FrtPaymentMethod, Posted, UpdateNo, OrderAmount) VALUES"
            " (20, '2001', 2024, 3, '2024-03-10', 7, 1, 3, 0, 4, 250010000),"
            " (21, '2002', 2024, 3, '2024-03-11', 7, 1, 1, 1, 2, 1250000000);"
            "INSERT INTO IRecDet (ReceiptID, Seq, VItemID, QtyReceived, UnitCost) VALUES"
            " (20, 1, 2, 1, 125000000), (20, 2, 6, 1, 10000), (20, 3, 2, 1, 125000000),"
            " (21, 1, 2, 1, 125000000)");
    }

    std::unique_ptr<TfrmInvReceipt> newReceipt()
    {
        // openNew numbers the receipt at once, before anything is saved.
        auto w = std::make_unique<TfrmInvReceipt>(db());
        w->openNew();
        return w;
    }
    std::unique_ptr<TfrmInvReceipt> storedReceipt(int id)
    {
        auto w = std::make_unique<TfrmInvReceipt>(db());
        EXPECT_TRUE(w->openRecord(id));
        return w;
    }
    // Runs `act` in the vendor-item picker the editor opens at `column`.
    void inPicker(TfrmInvReceipt& w, int column, const std::function<void(purchasing::TfrmVendorItemSearch&)>& act)
    {
        // The script runs `act` on the picker when it opens under that name. done() shows that the
        // step was really reached.
        testing_support::ModalScript script;
        script.then<purchasing::TfrmVendorItemSearch>("frmVendorItemSearch", act);
        w.pickVendorItem(column);
        EXPECT_TRUE(script.done());
    }
    static void choose(purchasing::TfrmVendorItemSearch& p, qint64 vendorItem)
    {
        // The vendor item is set directly, and OK then hands it to the editor.
        p.setVItemID(vendorItem);
        p.btnOK->click();
    }
    static void addLine(TfrmInvReceipt& w, int vendorItem, double qty)
    {
        // No price is set. The line takes the vendor item's cost, so item 6 at quantity 3 gets
        // 1.005 and an amount of 3.02.
        db::Query& l = *w.lines();
        l.append();
        l.setValue("VItemID", vendorItem);
        l.setValue("QtyReceived", qty);
        l.post();
    }
    QStringList storedLines(int id)
    {
        // Each row is joined with '|', so a line reads as "Seq|VItemID|QtyReceived|UnitCost".
        return rows(("SELECT Seq, VItemID, QtyReceived, UnitCost FROM IRecDet WHERE ReceiptID = " + std::to_string(id) +
                     " ORDER BY Seq")
                        .c_str());
    }
    QStringList stored(int id)
    {
        // Every receipt header and the lines of one receipt are taken together. Comparing these
        // before and after shows that nothing at all was written.
        return testing_support::rowsAsText(db(), {"SELECT * FROM IReceipt ORDER BY ReceiptID"}) + storedLines(id);
    }
};

TEST_F(InvReceiptFormTest, ANewReceiptIsNumberedAtOnceAndTakesTheWorkingPeriodAndTheFirstWarehouse)
{
    const struct {
        const char* counters;  // NextInvReceiptID, NextInvReceiptNo; none: an empty ItemCtl row
        int period, year;      // the company's working period (0: none)
        qint64 id;
        const char* number;
        int expectedPeriod, expectedYear;
    } cases[] = {
        {nullptr, 0, 0, 0, "1001", 3, 2024},
        {"UPDATE ItemCtl SET NextInvReceiptID = 41, NextInvReceiptNo = 10000001", 5, 2023, 41, "1001", 5, 2023},
        {"UPDATE ItemCtl SET NextInvReceiptID = 42, NextInvReceiptNo = 10000000", 0, 0, 42, "10000000", 3, 2024},
        {"UPDATE ItemCtl SET NextInvReceiptID = 43, NextInvReceiptNo = 1000", 0, 0, 43, "1001", 3, 2024},
    };
    // The cases run in order against the same file, so each UPDATE replaces the counters left by
    // the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number + std::to_string(c.id));
        // With no UPDATE, the empty ItemCtl row gives ID 0 and number "1001". A stored number of
        // 1000 or 10000001 also restarts at "1001", while 10000000 is used as it stands.
        if (c.counters) db().exec(c.counters);
        // A period of 0 leaves the company without a working period, and the receipt falls back to
        // period 3 of 2024.
        db().exec("UPDATE Company SET DefaultPeriodPP = " + std::to_string(c.period) +
                  ", DefaultPeriodYYYY = " + std::to_string(c.year));
        auto w = newReceipt();
        db::Query& h = w->header();
        EXPECT_EQ(h.asInt("ReceiptID"), c.id);
        EXPECT_EQ(h.asString("ReceiptNo"), c.number);
        EXPECT_EQ(h.asInt("GLPeriod"), c.expectedPeriod);
        EXPECT_EQ(h.asInt("GLYear"), c.expectedYear);
        EXPECT_EQ(h.asDate("ReceiptDate"), QDate(2024, 3, 15));
        EXPECT_EQ(h.asInt("WarehouseID"), 1);  // the first made ("Pusat"), not "Cabang" first by name
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Penerimaan ") + c.number);
        EXPECT_EQ(w->cboFrtPaymentMethod->currentIndex(), -1);
        w.reset();  // abandoned: the numbers stay used
        // The counter moves past the ID even though the receipt is dropped unsaved, for example 41
        // to 42.
        EXPECT_EQ(scalar("SELECT NextInvReceiptID FROM ItemCtl").toLongLong(), c.id + 1);
    }
    // Only the two receipts from SetUp exist, so no case wrote a receipt.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IReceipt").toInt(), 2);
}

// The first vendor item names the receipt's vendor; from then on the picker offers only that
// vendor's items, and each vendor item chosen brings its price over the one typed.
TEST_F(InvReceiptFormTest, VendorItemsComeFromTheReceiptsVendorWithTheirPrices)
{
    auto w = newReceipt();
    w->show();
    // No vendor is set yet, so the picker's title names none and it is not limited to one vendor.
    inPicker(*w, TfrmInvReceipt::VItemNoColumn, [](purchasing::TfrmVendorItemSearch& p) {
        EXPECT_EQ(p.windowTitle(), "Item Supplier");
        choose(p, 2);
    });
    db::Query& h = w->header();
    db::Query& l = *w->lines();
    // Choosing G-1 sets the vendor (7, "S-07") along with the line's item and price.
    EXPECT_EQ(h.asInt("VendorID"), 7);
    EXPECT_EQ(w->editVendorNo->text(), "S-07");
    EXPECT_TRUE(w->txtAddress->isVisible());
    EXPECT_EQ(l.asString("VItemNo"), "G-1");
    EXPECT_EQ(l.asMoney("UnitCost"), money(12500));

    // This typed price must be replaced by the next choice.
    l.setValue("UnitCost", money(13000));
    // The price as stored when the vendor item is chosen, changed since the editor opened.
    db().exec("UPDATE VendItem SET VCost = 10060 WHERE VItemID = 6");
    // The picker now names vendor Sinar and lists only its items.
    inPicker(*w, TfrmInvReceipt::DescriptionColumn, [](purchasing::TfrmVendorItemSearch& p) {
        EXPECT_EQ(p.windowTitle(), "Item Supplier - Sinar");
        QStringList offered;
        for (int row = 0; row < p.tblVendItem.recordCount(); ++row)
            offered << p.tblVendItem.record(row).asString("VItemNo");
        offered.sort();
        EXPECT_EQ(offered, (QStringList{"G-1", "T-3", "T-7"}));
        choose(p, 6);
    });
    EXPECT_EQ(l.asString("VItemDescription"), "Tepung pak");
    // 10060 is read when the item is chosen, giving 1.006 and not the 1.005 stored when the editor
    // opened.
    EXPECT_EQ(l.asMoney("UnitCost"), money(1.006));
    // A vendor that is suspended cannot be chosen.
    EXPECT_THROW(h.setValue("VendorID", 10001), ui::InputError);
    EXPECT_EQ(h.asInt("VendorID"), 7);
    w->btnCancelClick();
}

// 3 × 1.005 is 3.02 (half away from zero); the total follows every line stored and deleted and
// is empty without lines; a four-decimal price is kept while it is edited.
TEST_F(InvReceiptFormTest, LineAmountsAndTheTotalFollowTheLines)
{
    auto w = newReceipt();
    w->header().setValue("VendorID", 7);
    addLine(*w, 6, 3);
    db::Query& l = *w->lines();
    EXPECT_EQ(l.asMoney("ExtAmount"), money(3.02));
    QAbstractItemModel* grid = w->findChild<QTableView*>("DBGrid1")->model();
    // The edit value shows the price's decimals as they are (1.005), without padding to four
    // places.
    EXPECT_EQ(grid->data(grid->index(0, TfrmInvReceipt::PriceColumn), Qt::EditRole).toString(), "1.005");
    l.edit();
    // A four-decimal price is kept as typed while the line is in edit.
    l.setValue("UnitCost", money(1.2345));
    EXPECT_EQ(grid->data(grid->index(0, TfrmInvReceipt::PriceColumn), Qt::EditRole).toString(), "1.2345");
    // The price goes back to 1.005 so the posted line again comes to 3.02.
    l.setValue("UnitCost", money(1.005));
    l.post();
    EXPECT_EQ(w->header().asMoney("OrderAmount"), money(3.02));
    addLine(*w, 2, 0.5);
    // 0.5 × 12,500 = 6,250, plus 3.02, gives 6,253.02.
    EXPECT_EQ(w->header().asMoney("OrderAmount"), money(6253.02));
    EXPECT_EQ(w->editOrderAmount->text(), "6,253.02");
    l.first();
    l.remove();
    // Removing the first line, worth 3.02, leaves 6,250.
    EXPECT_EQ(w->header().asMoney("OrderAmount"), money(6250));
    l.remove();
    // With no lines left, the total is cleared rather than set to zero.
    EXPECT_TRUE(w->header().isNull("OrderAmount"));
    w->btnCancelClick();
}

TEST_F(InvReceiptFormTest, TheSaveWritesHeaderAndLinesTogether)
{
    auto w = newReceipt();
    db::Query& h = w->header();
    h.setValue("VendorID", 7);
    h.setValue("PurchaseOrderNo", "PO-5");
    h.setValue("FrtPaymentMethod", 3);
    addLine(*w, 2, 2);
    addLine(*w, 6, 3);
    ASSERT_TRUE(w->save()) << prompter.lastText().toStdString();
    w.reset();
    // ID 0 comes from the empty ItemCtl row. The total 250030200 is 25,000 + 3.02, so it holds the
    // rounded line amount, and a new receipt starts at UpdateNo 1.
    EXPECT_EQ(rows("SELECT ReceiptNo, VendorID, WarehouseID, FrtPaymentMethod, Posted, UpdateNo, OrderAmount,"
                   " PurchaseOrderNo FROM IReceipt WHERE ReceiptID = 0"),
              QStringList{"1001|7|1|3|0|1|250030200|PO-5"});
    EXPECT_EQ(storedLines(0), (QStringList{"1|2|2|125000000", "2|6|3|10050"}));

    // Reopened it shows its freight term; a line added to lines 1 to 3 becomes line 4.
    auto again = storedReceipt(20);
    // FrtPaymentMethod 3 on receipt 20 is shown as this entry's text.
    EXPECT_EQ(again->cboFrtPaymentMethod->currentText(), "Bayar ke Ekspedisi/Kurir");
    EXPECT_EQ(again->editVendorNo->text(), "S-07");
    addLine(*again, 2, 1);
    ASSERT_TRUE(again->save()) << prompter.lastText().toStdString();
    // The new line takes Seq 4 after the stored 1 to 3. UpdateNo goes from 4 to 5, and the total
    // from 25,001 to 37,501.
    EXPECT_EQ(storedLines(20).last(), "4|2|1|125000000");
    EXPECT_EQ(scalar("SELECT UpdateNo FROM IReceipt WHERE ReceiptID = 20").toInt(), 5);
    EXPECT_EQ(scalar("SELECT OrderAmount FROM IReceipt WHERE ReceiptID = 20").toLongLong(), 375010000);
}

// Each refusal keeps the window open with everything typed, and nothing is written.
TEST_F(InvReceiptFormTest, RefusedSavesKeepTheWindowAndTheInput)
{
    const struct {
        const char* name;
        std::function<void(TfrmInvReceipt&)> prepare;
        QString message;
    } cases[] = {
        {"no freight term", [](TfrmInvReceipt& w) { w.header().clearValue("FrtPaymentMethod"); },
         "Data 'Biaya Kirim' harus dipilih."},
        {"no lines",
         [](TfrmInvReceipt& w) {
             while (!w.lines()->isEmpty()) w.lines()->remove();
         },
         "Tidak ada item yang dimasukkan"},
        {"no vendor", [](TfrmInvReceipt& w) { w.header().clearValue("VendorID"); }, "Data 'Supplier' harus diisi!"},
        {"another vendor's item", [](TfrmInvReceipt& w) { w.header().setValue("VendorID", 10000); },
         "Item supplier 'G-1' bukan item dari supplier penerimaan ini.\r"
         "Pilih item supplier dari supplier ini atau ganti suppliernya."},
        {"a line without its vendor item",
         [](TfrmInvReceipt& w) {
             // The line is appended with a quantity but no vendor item.
             w.lines()->append();
             w.lines()->setValue("QtyReceived", 2);
         },
         "Data 'No. Item Supplier' harus diisi...\rIsi atau tekan Esc untuk membatalkan."},
        {"a period outside the company's", [](TfrmInvReceipt& w) { w.header().setValue("GLYear", 2023); },
         "Periode akuntansi kurang dari tahun pembukuan \ryang ada pada data \"Perusahaan\""},
    };
    // The snapshot is taken once; every case must leave the store exactly like this.
    const QStringList before = stored(20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new editor for each case keeps one case's changes out of the next.
        auto w = storedReceipt(20);
        w->show();
        // The header is put in edit before the comment, so the typed text can be checked after the
        // refusal.
        w->header().edit();
        w->header().setValue("Comments", "diketik");
        c.prepare(*w);
        // Messages are cleared so lastText is the one this save produced.
        prompter.messages.clear();
        w->btnOKClick();
        EXPECT_EQ(prompter.lastText(), c.message);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->header().asString("Comments"), "diketik");
        EXPECT_EQ(stored(20), before);
        w->btnCancelClick();
    }
}

TEST_F(InvReceiptFormTest, CancelLeavesTheStoredReceiptAsItWas)
{
    const QStringList before = stored(20);
    auto w = storedReceipt(20);
    w->show();
    db::Query& l = *w->lines();
    l.first();
    l.edit();
    l.setValue("QtyReceived", 9);
    l.post();
    l.next();
    l.remove();
    addLine(*w, 2, 4);
    w->header().setValue("FrtPaymentMethod", 4);
    w->btnCancelClick();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(stored(20), before);
}

TEST_F(InvReceiptFormTest, APostedReceiptRefusesEveryChange)
{
    const QStringList before = stored(21);
    auto w = storedReceipt(21);
    w->show();
    EXPECT_TRUE(w->lblPosted->isVisible());
    const QString refusal = QStringLiteral(
        "Tanda terima yang telah diposting tidak dapat diubah...\r\rUntuk membatalkan tanda terima setelah "
        "memposting, Anda harus \"membalikkannya\" (masukkan lagi dengan jumlah yang berlawanan).");
    // Each attempt is made on its own. The refusal may arrive as a db::Abort, which is caught so
    // the loop can go on to the next one.
    const std::function<void()> changes[] = {
        [&] { w->header().edit(); },
        [&] {
            w->lines()->first();
            w->lines()->edit();
        },
        [&] { w->lines()->append(); },
        [&] { w->lines()->remove(); },
        [&] { w->pickVendorItem(TfrmInvReceipt::VItemNoColumn); },
    };
    for (const auto& change : changes) {
        prompter.messages.clear();
        try {
            change();
        } catch (const db::Abort&) {}
        // Every kind of change gives the same posted-receipt message.
        EXPECT_EQ(prompter.lastText(), refusal);
    }
    // OK on a posted receipt writes nothing, as the final comparison checks.
    w->btnOKClick();
    EXPECT_EQ(stored(21), before);
}

TEST_F(InvReceiptFormTest, EnterGoesFromTheQuantityToTheDescriptionAndThePriceToTheNextLine)
{
    auto w = storedReceipt(20);
    w->show();
    // The window is made active so the key clicks reach the grid.
    QApplication::setActiveWindow(w.get());
    QTableView* grid = w->findChild<QTableView*>("DBGrid1");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, TfrmInvReceipt::QtyColumn));
    // From the quantity, Return goes to the description and then to the price. From the price it
    // goes to the quantity of the next line.
    const int expected[][2] = {
        {0, TfrmInvReceipt::DescriptionColumn}, {0, TfrmInvReceipt::PriceColumn}, {1, TfrmInvReceipt::QtyColumn}};
    for (const auto& e : expected) {
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(grid->currentIndex().row(), e[0]);
        EXPECT_EQ(grid->currentIndex().column(), e[1]);
    }
    // Moving along the lines raised no message, so the stored lines passed every check Return
    // triggers.
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
    w->btnCancelClick();
}

}  // namespace
