// The shipment editor on a real company file: a new shipment's numbers and defaults, the
// customer with its taxes and delivery address, the lines with their lots, prices and taxes,
// the header's figures, the save with its refusals and what follows a new shipment's save,
// and a posted shipment.

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include "SalesFixture.h"
#include "core/ModalScript.h"
#include "platform/ui/Messages.h"
#include "receivables/ItemSoldSearchForm.h"
#include "sales/ShipmentForm.h"
#include "support/TestSupport.h"

using namespace sales_test;

namespace {

class ShipmentFormTest : public SalesFixture {
protected:
    void SetUp() override
    {
        SalesFixture::SetUp();
        db().exec("UPDATE Company SET DefaultPeriodPP = 0, DefaultPeriodYYYY = 0, AutoCreateInvoice = 0");
        // Shipment 30: Toko Makmur, 120 kg of Tepung at 10,000 a sack (24,000.00 + PPN 2,640.00).
        db().exec(
            "INSERT INTO ARInvCtl (NextShipmentID, NextShipmentNo) VALUES (40, 7);"
            "INSERT INTO Shipment (ShipmentID, OrderNo, CustomerID, ShippedDate, WarehouseID, CarrierID, GLPeriod,"
            " GLYear, Posted, BillOfLadingPrinted, UpdateNo, OrderAmount, Tax1ID, Tax1Code, Tax1Rate,"
            " TaxableAmount1, TaxableAmtCode1) VALUES"
            " (30, '00632024', 10000, '2024-03-10', 2, 1, 3, 2024, 0, 0, 4, 26640 * 10000, 1, 'P', 11,"
            " 24000 * 10000, 'P'),"
            " (31, '00532024', 10000, '2024-03-09', 2, 1, 3, 2024, 1, 1, 2, 24000 * 10000, NULL, NULL, NULL,"
            " NULL, NULL);"
            "INSERT INTO ShipDet (ShipmentID, Seq, ItemID, QtyShipped, UnitPrice, TaxCodes, QtyLot1) VALUES"
            " (30, 1, 10000, 120, 10000 * 10000, 'P', 2.4), (31, 1, 10000, 120, 10000 * 10000, NULL, 2.4)");
        sales::shipmentFollowUp() = {
            [this](qint64 id) { printed.push_back(id); },
            [this](qint64 id, QWidget*) { invoiced.push_back(id); },
        };
    }
    void TearDown() override
    {
        sales::shipmentFollowUp() = {};
        SalesFixture::TearDown();
    }

    std::unique_ptr<TfrmShipment> newShipment()
    {
        auto w = std::make_unique<TfrmShipment>(db());
        w->openNew();
        return w;
    }
    std::unique_ptr<TfrmShipment> storedShipment(int id)
    {
        auto w = std::make_unique<TfrmShipment>(db());
        EXPECT_TRUE(w->openRecord(id));
        return w;
    }
    static void addLine(TfrmShipment& w, qint64 item, double qty)
    {
        db::Query& l = *w.lines();
        l.append();
        l.setValue("ItemID", item);
        l.setValue("QtyShipped", qty);
        l.post();
    }
    static void setQty(TfrmShipment& w, int row, double qty)
    {
        db::Query& l = *w.lines();
        l.moveTo(row);
        l.edit();
        l.setValue("QtyShipped", qty);
        l.post();
    }
    // A header ready to save: customer Toko Makmur and the carrier.
    static void fillHeader(TfrmShipment& w)
    {
        db::Query& h = w.header();
        if (!h.isEditing()) h.edit();
        h.setValue("CustomerID", 10000);
        h.setValue("CarrierID", 1);
    }
    QStringList storedLines(int id)
    {
        return testing_support::rowsAsText(db(), {("SELECT Seq, ItemID, QtyShipped, UnitPrice, TaxCodes, QtyLot1 FROM"
                                                   " ShipDet WHERE ShipmentID = " +
                                                   std::to_string(id) + " ORDER BY Seq")
                                                      .c_str()});
    }
    QStringList stored()
    {
        return testing_support::rowsAsText(
            db(), {"SELECT * FROM Shipment ORDER BY ShipmentID", "SELECT * FROM ShipDet ORDER BY ShipmentID, Seq"});
    }
    // The stored total is the stored lines' amounts plus the stored taxes.
    void expectStoredTotalAgreesWithLines(int id)
    {
        const std::string sid = std::to_string(id);
        const QVariant lines = scalar(
            "SELECT SUM(ROUND(UnitPrice / 10000.0 * CASE WHEN I.UnitWgtGross > 0 THEN D.QtyShipped / I.UnitWgtGross"
            " ELSE D.QtyShipped END, 2)) FROM ShipDet D JOIN Item I ON I.ItemID = D.ItemID WHERE D.ShipmentID = " +
            sid);
        const QVariant taxes = scalar(
            "SELECT COALESCE(ROUND(Tax1Rate * TaxableAmount1 / 1000000.0, 2), 0) FROM Shipment"
            " WHERE ShipmentID = " +
            sid);
        EXPECT_EQ(scalar("SELECT OrderAmount FROM Shipment WHERE ShipmentID = " + sid).toLongLong(),
                  qint64(std::llround((lines.toDouble() + taxes.toDouble()) * 10000)));
    }

    std::vector<qint64> printed, invoiced;
};

TEST_F(ShipmentFormTest, ANewShipmentIsNumberedAtOnceAndTakesTodayThePeriodAndTheFirstSellingWarehouse)
{
    db().exec("DELETE FROM ARInvCtl");
    auto w = newShipment();
    db::Query& h = w->header();
    EXPECT_EQ(h.asInt("ShipmentID"), 1);
    EXPECT_EQ(h.asString("OrderNo"), "00032024");
    EXPECT_EQ(h.asDate("ShippedDate"), QDate(2024, 3, 15));
    EXPECT_EQ(h.asInt("GLPeriod"), 3);
    EXPECT_EQ(h.asInt("GLYear"), 2024);
    EXPECT_EQ(h.asInt("WarehouseID"), 2);  // the only one holding stock of a sold item
    EXPECT_FALSE(h.asBool("Posted"));
    EXPECT_FALSE(h.asBool("BillOfLadingPrinted"));
    EXPECT_EQ(w->windowTitle(), "Pengiriman Baru");  // its number is its own, not an order's
    EXPECT_FALSE(w->lblPosted->isVisibleTo(w.get()));
    w.reset();  // abandoned: both numbers stay used

    db().exec(
        "UPDATE Company SET DefaultPeriodPP = 5, DefaultPeriodYYYY = 2023;"
        "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand) VALUES (10002, 1, 1)");
    w = newShipment();
    EXPECT_EQ(w->header().asInt("ShipmentID"), 2);
    EXPECT_EQ(w->header().asString("OrderNo"), "00132024");
    EXPECT_EQ(w->header().asInt("GLPeriod"), 5);
    EXPECT_EQ(w->header().asInt("GLYear"), 2023);
    EXPECT_EQ(w->header().asInt("WarehouseID"), 1);  // the lowest identifier
    w->header().setValue("OrderNo", QVariant());
    EXPECT_EQ(w->windowTitle(), "Pengiriman Baru");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Shipment").toInt(), 2);
}

TEST_F(ShipmentFormTest, LinesCountLotsAndTakeTheirPriceAndTaxLettersFromTheItem)
{
    auto w = newShipment();
    fillHeader(*w);
    db::Query& l = *w->lines();
    const struct {
        qint64 item;
        double qty;
        double lots;
        double price, amount;
        const char* taxes;
    } cases[] = {
        {10000, 120, 2.4, 10000, 24000, "P"},  // 50 kg sacks at the price list's 10,000
        {10001, 3, 3, 3000, 9000, "PN"},       // no lot weight: the quantity; no price: the average cost
        {10000, 0, 0, 10000, 0, "P"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        addLine(*w, c.item, c.qty);
        EXPECT_DOUBLE_EQ(l.asDouble("QtyLotCalc"), c.lots);
        EXPECT_DOUBLE_EQ(l.asDouble("QtyLot1"), c.lots);
        EXPECT_EQ(l.asMoney("UnitPrice"), money(c.price));
        EXPECT_EQ(l.asMoney("ExtAmount"), money(c.amount));
        EXPECT_EQ(l.asString("TaxCodes"), c.taxes);
    }
    EXPECT_EQ(w->findChild<QTableView*>("DBGrid1")->model()->index(0, TfrmShipment::SubtotalColumn).data().toString(),
              "24,000.00");
    // P holds both lines, N the second; PPN 11% of 33,000 and PPnBM 20% of 9,000.
    db::Query& h = w->header();
    EXPECT_EQ(h.asMoney("TaxableAmount1"), money(33000));
    EXPECT_EQ(h.asString("TaxableAmtCode2"), "N");
    EXPECT_EQ(h.asMoney("TaxableAmount2"), money(9000));
    EXPECT_EQ(h.asMoney("OrderAmount"), money(33000 + 3630 + 1800));
    EXPECT_EQ(w->lblTaxes->text(), "PPN 11%: 3,630.00     PPnBM: 1,800.00");
    EXPECT_EQ(w->editOrderAmount->text(), "38,430.00");
    // Lines numbered in the order they were stored.
    EXPECT_EQ(l.record(2).asInt("Seq"), 3);

    // A line needs its item.
    l.append();
    l.setValue("QtyShipped", 5);
    try {
        l.post();
        ADD_FAILURE() << "a line without item was taken";
    } catch (const ui::InputError& e) {
        EXPECT_EQ(e.text(), "Data 'No. Item' harus diisi...\rSilahkan masukkan item atau tekan Esc untuk membatalkan.");
    }
    l.cancel();
    EXPECT_EQ(l.recordCount(), 3);
}

TEST_F(ShipmentFormTest, TheItemIsChosenInThePickDialogAndEnterMovesAlongTheLine)
{
    receivables::registerItemSoldSearchWindow();
    auto w = newShipment();
    fillHeader(*w);
    w->show();
    testing_support::ModalScript script;
    script.then<receivables::TfrmItemSoldSearch>("frmItemSoldSearch", [](receivables::TfrmItemSoldSearch& p) {
        EXPECT_EQ(p.editFindItemDescription->text(), "T");  // the typed key starts the search
        p.setItemID(10000);
        p.btnOKClick();
    });
    w->pickItem(TfrmShipment::DescriptionColumn, QLatin1Char('T'));
    EXPECT_TRUE(script.done());
    db::Query& l = *w->lines();
    EXPECT_EQ(l.asInt("ItemID"), 10000);
    EXPECT_EQ(l.asInt("WarehouseID"), 2);  // the stock row chosen
    EXPECT_EQ(l.asMoney("UnitCost"), money(7000));
    EXPECT_EQ(l.asMoney("UnitPrice"), money(10000));
    EXPECT_EQ(l.asString("ItemNo"), "1001");

    auto* grid = w->findChild<QTableView*>("DBGrid1");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, TfrmShipment::QtyColumn));
    const int expected[] = {TfrmShipment::DescriptionColumn, TfrmShipment::NotesColumn, TfrmShipment::QtyColumn};
    for (int column : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(grid->currentIndex().column(), column);
    }
    EXPECT_EQ(grid->currentIndex().row(), 1);  // Enter past the last column adds a line
    EXPECT_EQ(l.record(0).asInt("Seq"), 1);
}

TEST_F(ShipmentFormTest, BucketsFollowEveryLineAndAFourthTaxLetterIsRefusedBeforeItIsTaken)
{
    auto w = newShipment();
    fillHeader(*w);
    addLine(*w, 10000, 100);  // P: 20,000
    addLine(*w, 10001, 2);    // P and N: 6,000
    db::Query& h = w->header();
    // The second line zeroed: N keeps its bucket at 0 since the line still carries it.
    setQty(*w, 1, 0);
    EXPECT_EQ(h.asString("TaxableAmtCode2"), "N");
    EXPECT_TRUE(h.asMoney("TaxableAmount2").isZero());
    EXPECT_EQ(h.asMoney("TaxableAmount1"), money(20000));
    addLine(*w, 10002, 1);  // Q: 2,500 at its standard cost
    EXPECT_EQ(h.asString("TaxableAmtCode3"), "Q");
    const db::Money total = h.asMoney("OrderAmount");
    EXPECT_EQ(total, money(22500 + 2200));  // Q is neither of the taxes

    // R would be a fourth letter: refused, and nothing moves.
    db::Query& l = *w->lines();
    l.append();
    l.setValue("ItemID", 10003);
    l.setValue("QtyShipped", 1);
    try {
        l.post();
        ADD_FAILURE() << "a fourth letter was taken";
    } catch (const ui::InputError& e) {
        EXPECT_EQ(e.text(),
                  "Terlalu banyak pajak...\rLebih dari 3 kode pajak yang dihitung selama proses order item ini. "
                  "\rSilahkan cek item untuk memastikan kode pajak yang sesuai.");
    }
    l.cancel();
    EXPECT_EQ(l.recordCount(), 3);
    EXPECT_EQ(h.asMoney("OrderAmount"), total);
    EXPECT_EQ(h.asString("TaxableAmtCode3"), "Q");

    // A line is never deleted: "Hapus" leaves it.
    l.moveTo(0);
    w->mnuDeleteClick();
    EXPECT_EQ(l.recordCount(), 3);
}

TEST_F(ShipmentFormTest, TheCustomerChosenIsTestedAndBringsItsTaxesAndDeliveryAddress)
{
    auto w = newShipment();
    w->show();
    db::Query& h = w->header();
    h.setValue("CustomerID", 10000);
    EXPECT_EQ(h.asInt("Tax1ID"), 1);
    EXPECT_EQ(h.asString("Tax1Code"), "P");
    EXPECT_DOUBLE_EQ(h.asDouble("Tax1Rate"), 11);
    EXPECT_EQ(h.asString("Tax2Code"), "N");
    EXPECT_EQ(h.asInt("ShiptoID"), 2);  // the default delivery address
    EXPECT_EQ(w->lblShiptoAddress->text(), "Jl. Pasar 2, Depok");
    EXPECT_EQ(w->editCustomerNo->text(), "1001");
    EXPECT_TRUE(w->txtAddress->isVisible());

    // Refused customers leave the one before.
    for (qint64 refused : {10001, 10002, 99}) {
        SCOPED_TRACE(refused);
        EXPECT_THROW(h.setValue("CustomerID", refused), ui::InputError);
        EXPECT_EQ(h.asInt("CustomerID"), 10000);
    }

    // With lines: prices stay, the exempt first tax goes, the second stays; only the taxes change.
    addLine(*w, 10000, 100);  // 20,000 + PPN 2,200
    addLine(*w, 10001, 2);    // 6,000 + PPN 660 + PPnBM 1,200
    EXPECT_EQ(h.asMoney("OrderAmount"), money(26000 + 2860 + 1200));
    h.setValue("CustomerID", 10003);
    EXPECT_TRUE(h.isNull("Tax1ID"));
    EXPECT_TRUE(h.isNull("Tax1Code"));
    EXPECT_EQ(h.asInt("Tax2ID"), 2);
    EXPECT_EQ(h.asInt("ShiptoID"), 3);
    EXPECT_EQ(w->lines()->record(0).asMoney("UnitPrice"), money(10000));
    EXPECT_EQ(h.asMoney("OrderAmount"), money(26000 + 1200));
    EXPECT_EQ(w->lblTaxes->text(), "PPnBM: 1,200.00");

    // No customer: no taxes and no address.
    h.setValue("CustomerID", QVariant());
    EXPECT_TRUE(h.isNull("Tax2ID"));
    EXPECT_EQ(h.asMoney("OrderAmount"), money(26000));
    EXPECT_FALSE(w->txtAddress->isVisible());
}

TEST_F(ShipmentFormTest, APriceInAnotherCurrencyIsConvertedOnlyWhenTheUserSaysSo)
{
    auto w = newShipment();
    w->header().setValue("CustomerID", 10004);  // USD at 15,000
    prompter.answers = {services::mrYes, services::mrNo};
    addLine(*w, 10003, 1);  // cost 30,000,000
    EXPECT_EQ(w->lines()->asMoney("UnitPrice"), money(2000));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.lastText(),
              "Konversi 'Ongkos Kirim' default harga satuan ke mata uang konsumen?\r(Nilai tukar 15000)");
    addLine(*w, 10003, 1);
    EXPECT_EQ(w->lines()->asMoney("UnitPrice"), money(30000000));
    // A customer in rupiah is never asked.
    w->header().setValue("CustomerID", 10000);
    addLine(*w, 10003, 1);
    EXPECT_EQ(prompter.messages.size(), 2u);
}

TEST_F(ShipmentFormTest, SavingRefusesAShipmentWithoutLinesOrCarrierAndWritesTheFiguresOfItsLines)
{
    const QStringList before = stored();
    auto w = newShipment();
    w->header().setValue("CarrierID", 1);
    EXPECT_FALSE(w->save());
    EXPECT_EQ(prompter.lastText(), "Tidak ada item yang dimasukkan.");
    addLine(*w, 10000, 100);
    w->header().setValue("CarrierID", QVariant());
    EXPECT_FALSE(w->save());
    EXPECT_EQ(prompter.lastText(), "Field 'Carrier' must have a value");
    EXPECT_EQ(stored().mid(0, before.size()), before);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Shipment").toInt(), 2);

    // Without a customer it may be saved (no price list: the item's cost); the stored figures
    // are those of the lines.
    w->header().setValue("CarrierID", 1);
    ASSERT_TRUE(w->save());
    EXPECT_EQ(storedLines(40), QStringList{"1|10000|100|70000000|P|2"});
    EXPECT_EQ(scalar("SELECT OrderAmount FROM Shipment WHERE ShipmentID = 40").toLongLong(), 140000000);
    expectStoredTotalAgreesWithLines(40);

    // An existing shipment shows its stored taxes and delivery address; a line added gets the
    // next number, the total follows.
    db().exec("UPDATE Shipment SET ShiptoID = 1 WHERE ShipmentID = 30");
    auto e = storedShipment(30);
    EXPECT_EQ(e->lblTaxes->text(), "PPN 11%: 2,640.00     ");
    EXPECT_EQ(e->lblShiptoAddress->text(), "Jl. Raya 1, Bogor");
    addLine(*e, 10001, 2);
    setQty(*e, 0, 150);
    ASSERT_TRUE(e->save());
    EXPECT_EQ(storedLines(30), (QStringList{"1|10000|150|100000000|P|3", "2|10001|2|30000000|PN|2"}));
    expectStoredTotalAgreesWithLines(30);
    EXPECT_EQ(scalar("SELECT UpdateNo FROM Shipment WHERE ShipmentID = 30").toInt(), 5);
}

TEST_F(ShipmentFormTest, CancelAndAFailedSaveStoreNothingAndASecondEditorIsRefused)
{
    const QStringList before = stored();
    {
        auto w = newShipment();
        fillHeader(*w);
        addLine(*w, 10000, 100);
        w->btnCancelClick();
    }
    {
        auto w = storedShipment(30);
        addLine(*w, 10001, 2);
        setQty(*w, 0, 10);
        w->btnCancelClick();
    }
    EXPECT_EQ(stored(), before);

    // A failure while writing the lines: nothing stored, the input still there.
    testing_support::runScript(db(), "CREATE TRIGGER fail BEFORE INSERT ON ShipDet BEGIN SELECT RAISE(ABORT, 'disk penuh'); END");
    auto w = storedShipment(30);
    addLine(*w, 10001, 2);
    EXPECT_FALSE(w->save());
    EXPECT_TRUE(prompter.lastText().contains("disk penuh"));
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(w->lines()->recordCount(), 2);
    testing_support::runScript(db(), "DROP TRIGGER fail");

    // Another editor saved the shipment meanwhile: this one is refused.
    auto other = storedShipment(30);
    setQty(*other, 0, 50);
    ASSERT_TRUE(other->save());
    EXPECT_FALSE(w->save());
    EXPECT_TRUE(prompter.lastText().contains("Data telah diubah atau dihapus"));
    EXPECT_EQ(storedLines(30), QStringList{"1|10000|50|100000000|P|1"});
    expectStoredTotalAgreesWithLines(30);
}

TEST_F(ShipmentFormTest, ClosingAsksOnlyWhenThereIsSomethingToKeep)
{
    QPointer<TfrmShipment> untouched(newShipment().release());
    untouched->show();
    untouched->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_TRUE(untouched.isNull() || !untouched->isVisible());
    delete untouched.data();

    QPointer<TfrmShipment> w(newShipment().release());
    w->show();
    addLine(*w, 10000, 10);
    prompter.answers = {services::mrCancel};
    w->close();
    EXPECT_EQ(prompter.lastText(), "Simpan perubahan data?");
    EXPECT_TRUE(w->isVisible());
    prompter.answers = {services::mrNo};
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    delete w.data();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ShipDet WHERE ShipmentID = 41").toInt(), 0);
}

TEST_F(ShipmentFormTest, ANewShipmentSavedIsPrintedAndInvoicedByItsIdentifier)
{
    const struct {
        bool autoInvoice, printer;
        std::vector<qint64> printed, invoiced;
        bool open;
    } cases[] = {
        {true, true, {40}, {40}, false},
        {false, true, {41}, {}, false},
        {true, false, {}, {}, true},  // stored, the printer missing: nothing more, window open
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.autoInvoice) + std::to_string(c.printer));
        printed.clear();
        invoiced.clear();
        db().exec(std::string("UPDATE Company SET AutoCreateInvoice = ") + (c.autoInvoice ? "1" : "0"));
        printers.printerPresent = c.printer;
        auto* w = newShipment().release();
        w->show();
        const qint64 id = w->header().asInt("ShipmentID");
        fillHeader(*w);
        addLine(*w, 10000, 50);
        QPointer<TfrmShipment> alive(w);
        w->findChild<QPushButton*>("btnOK")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM Shipment WHERE ShipmentID = " + std::to_string(id)).toInt(), 1);
        EXPECT_EQ(printed, c.printed);
        EXPECT_EQ(invoiced, c.invoiced);
        EXPECT_EQ(!alive.isNull() && alive->isVisible(), c.open);
        if (c.open) {
            EXPECT_EQ(prompter.lastText(), services::PrinterService::missingPrinterMessage());
            // Saved again once a printer exists: printed and invoiced, not stored twice.
            printers.printerPresent = true;
            alive->findChild<QPushButton*>("btnOK")->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(printed, std::vector<qint64>{id});
            EXPECT_EQ(invoiced, std::vector<qint64>{id});
            EXPECT_TRUE(alive.isNull() || !alive->isVisible());
        }
        delete alive.data();
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Shipment").toInt(), 5);

    // Saving a stored shipment never prints or invoices.
    printed.clear();
    invoiced.clear();
    auto e = storedShipment(30);
    setQty(*e, 0, 10);
    ASSERT_TRUE(e->save());
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(invoiced.empty());
}

// The lines show each line's lots and name the price a lot's while the current line's item is
// sold by lots of its weight. With ZUVO_SHOT set (under a display) the window is photographed.
TEST_F(ShipmentFormTest, TheLinesShowTheLotsAndNameThePriceALotsWhereTheItemIsSoldByLots)
{
    auto w = storedShipment(30);
    addLine(*w, 10001, 3);  // an item without a lot weight
    w->resize(900, 300);
    w->show();
    auto* grid = w->findChild<QTableView*>("DBGrid1");
    const auto header = [&](int c) { return grid->model()->headerData(c, Qt::Horizontal).toString(); };
    const auto cell = [&](int r, int c) { return grid->model()->index(r, c).data().toString(); };
    EXPECT_EQ(header(TfrmShipment::LotsColumn), "ZK");
    EXPECT_EQ(cell(0, TfrmShipment::LotsColumn), "2.4");   // 120 kg in sacks of 50
    EXPECT_EQ(cell(1, TfrmShipment::LotsColumn), "3");
    w->lines()->moveTo(1);
    EXPECT_EQ(header(TfrmShipment::PriceColumn), "Harga");
    w->lines()->moveTo(0);
    EXPECT_EQ(header(TfrmShipment::PriceColumn), "Harga/ZK");
    if (const QString shot = qEnvironmentVariable("ZUVO_SHOT"); !shot.isEmpty()) {
        QTest::qWait(50);
        w->grab().save(shot);
    }
    w->buffer().cancel();
}

TEST_F(ShipmentFormTest, APostedShipmentShowsPostedAndRefusesEveryChange)
{
    auto w = storedShipment(31);
    w->show();
    EXPECT_TRUE(w->lblPosted->isVisible());
    EXPECT_EQ(w->windowTitle(), "Pengiriman untuk Order 00532024");
    const QString refusal =
        "Data pengiriman tidak dapat diubah akrena sudah diposting...\r\rTo undo a shipment after posting, you must "
        "\"reverse\" it (enter it again with the opposite amount).";
    EXPECT_ANY_THROW(w->header().edit());
    EXPECT_EQ(prompter.lastText(), refusal);
    EXPECT_ANY_THROW(w->lines()->append());
    w->pickItem(TfrmShipment::ItemNoColumn);
    EXPECT_EQ(prompter.lastText(), "Item tidak bisa diubah... \rPosting telah dilakukan");
    EXPECT_EQ(storedLines(31), QStringList{"1|10000|120|100000000||2.4"});
}

}  // namespace
