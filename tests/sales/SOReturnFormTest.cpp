// The sales return editor on a real company file: a new return's numbers and defaults, the
// shipment chosen in the pick dialog with what it brings, the lines priced from the price
// list and by lot, the header's figures, and the save with its refusals.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <QTableView>

#include <gtest/gtest.h>

#include "SalesFixture.h"
#include "core/LookUpsData.h"
#include "core/ModalScript.h"
#include "platform/db/Clock.h"
#include "platform/ui/Messages.h"
#include "sales/SOReturnForm.h"
#include "sales/ShipmentSearchForm.h"
#include "support/TestSupport.h"

using namespace sales_test;

namespace {

class SOReturnFormTest : public SalesFixture {
protected:
    void SetUp() override
    {
        SalesFixture::SetUp();
        // Prices are stored in ten-thousandths: 10000 * 10000 is 10,000.00. The ShipDet line for
        // shipment 33 has no shipment yet; the currency test inserts that header.
        db().exec(
            "UPDATE Company SET DefaultPeriodPP = 0, DefaultPeriodYYYY = 0;"
            "INSERT INTO ARInvCtl (NextReturnID, NextReturnNo) VALUES (0, 0);"
            // 30: Toko Makmur to its warehouse address, carrier 1; 31: without a carrier; 32:
            // Toko Jaya, beyond its credit limit.
            "INSERT INTO Shipment (ShipmentID, OrderNo, CustomerID, ShiptoID, WarehouseID, CarrierID, Description,"
            " Posted) VALUES (30, '00632024', 10000, 1, 2, 1, 'Kiriman Maret', 1),"
            " (31, '00732024', 10000, NULL, 1, NULL, NULL, 1), (32, '00832024', 10002, NULL, 1, 1, NULL, 1);"
            "INSERT INTO ShipDet (ShipmentID, Seq, ItemID, QtyShipped, UnitPrice, UnitCost) VALUES"
            " (30, 1, 10000, 120, 10000 * 10000, 7000 * 10000), (30, 2, 10001, 5, NULL, NULL),"
            " (30, 3, 10003, 1, NULL, NULL), (31, 1, 10003, 1, NULL, NULL), (33, 1, 10000, 50, NULL, NULL);"
            "UPDATE ShipTo SET ShipToAddressLine2 = 'Blok C' WHERE ShiptoID = 1;");
    }

    // openNew is called before the form is returned, so each test starts from a fresh return that
    // already holds its numbers.
    std::unique_ptr<TfrmSOReturn> newReturn()
    {
        auto w = std::make_unique<TfrmSOReturn>(db());
        w->openNew();
        return w;
    }
    // Chooses the shipment in the pick dialog.
    static void chooseShipment(TfrmSOReturn& w, qint64 shipmentId)
    {
        testing_support::ModalScript script;
        script.then<TfrmShipmentSearch>("frmShipmentSearch", [&](TfrmShipmentSearch& p) {
            p.setShipmentID(shipmentId);
            p.btnOK->click();
        });
        w.btnShipmentClick();
        EXPECT_TRUE(script.done());
    }
    // Posts one line through the form's lines dataset, which runs the same checks and pricing as
    // typing the line in the grid.
    static void addLine(TfrmSOReturn& w, qint64 item, double qty)
    {
        db::Query& l = *w.lines();
        l.append();
        l.setValue("ItemID", item);
        l.setValue("QtyReturn", qty);
        l.post();
    }
    QStringList rows(const char* sql) { return testing_support::rowsAsText(db(), {sql}); }
};

TEST_F(SOReturnFormTest, ANewReturnTakesItsNumbersAtOnceAndACancelledOneUsesThemUp)
{
    // For each counter value, the new return gets number 10001 and id 1. After Cancel, the
    // counters stay advanced to 2 and 10002, and no return or line is stored.
    for (const char* counter : {"0", "9999", "10000001"}) {
        SCOPED_TRACE(counter);
        db().exec(std::string("UPDATE ARInvCtl SET NextReturnID = 0, NextReturnNo = ") + counter);
        auto w = newReturn();
        db::Query& h = w->header();
        EXPECT_EQ(h.asString("ReturnNo"), "10001");
        EXPECT_EQ(h.asInt("SOReturnID"), 1);
        EXPECT_EQ(h.asInt("WarehouseID"), 1);
        EXPECT_EQ(h.asDate("ReturnDate"), db::Clock::instance().today());
        EXPECT_EQ(w->windowTitle(), "Retur Baru");
        chooseShipment(*w, 30);
        addLine(*w, 10003, 1);
        w->btnCancelClick();
        EXPECT_EQ(rows("SELECT NextReturnID, NextReturnNo FROM ARInvCtl"), QStringList{"2|10002"});
        EXPECT_EQ(rows("SELECT COUNT(*) FROM SOReturn"), QStringList{"0"});
        EXPECT_EQ(rows("SELECT COUNT(*) FROM SORetDet"), QStringList{"0"});
    }
}

TEST_F(SOReturnFormTest, TheShipmentBringsItsCustomerCarrierAndAddressAndARefusedCustomerKeepsTheOneBefore)
{
    // Shipment 30 brings its warehouse 2 in place of the default 1, along with its customer,
    // carrier and description. The ship-from label joins the ship-to address lines, including the
    // "Blok C" line set in SetUp.
    auto w = newReturn();
    chooseShipment(*w, 30);
    db::Query& h = w->header();
    EXPECT_EQ(h.asInt("ShipmentID"), 30);
    EXPECT_EQ(h.asString("ShipmentNo"), "00632024");
    EXPECT_EQ(h.asInt("CustomerID"), 10000);
    EXPECT_EQ(h.asInt("WarehouseID"), 2);
    EXPECT_EQ(h.asInt("CarrierID"), 1);
    EXPECT_EQ(h.asString("Description"), "Kiriman Maret");
    EXPECT_EQ(h.asString("Tax1Code"), "P");
    EXPECT_EQ(w->lblShipFrom->text(), "Gudang\nJl. Raya 1, Blok C, Bogor");
    EXPECT_EQ(w->windowTitle(), "Retur untuk Order/Pengiriman 00632024");

    // The pick is refused with the credit message, and the header keeps shipment 30 and its
    // customer.
    chooseShipment(*w, 32);  // Toko Jaya is beyond its credit limit
    EXPECT_TRUE(prompter.lastText().contains("sudah melewati batas kredit")) << prompter.lastText().toStdString();
    EXPECT_EQ(h.asInt("ShipmentID"), 30);
    EXPECT_EQ(h.asInt("CustomerID"), 10000);

    // Shipment 31 has no ship-to, so the label falls back to the main address text.
    chooseShipment(*w, 31);
    EXPECT_EQ(w->lblShipFrom->text(), "Alamat Utama");
    w->btnCancelClick();
}

// The lines are the chosen shipment's goods: once there is one, another shipment is refused
// and the return keeps its shipment and lines.
TEST_F(SOReturnFormTest, AnotherShipmentIsRefusedOnceTheReturnHasLines)
{
    auto w = newReturn();
    chooseShipment(*w, 30);
    chooseShipment(*w, 31);  // no lines yet: the shipment may change
    EXPECT_EQ(w->header().asInt("ShipmentID"), 31);
    chooseShipment(*w, 30);
    addLine(*w, 10000, 2);
    chooseShipment(*w, 31);
    EXPECT_TRUE(prompter.lastText().contains("Pengiriman tidak dapat diganti")) << prompter.lastText().toStdString();
    EXPECT_EQ(w->header().asInt("ShipmentID"), 30);
    // The stored line carries the header's shipment 30.
    ASSERT_TRUE(w->save());
    EXPECT_EQ(rows("SELECT S.ShipmentID, D.ShipmentID, D.ItemID FROM SOReturn S JOIN SORetDet D"
                   " ON D.SOReturnID = S.SOReturnID"),
              QStringList{"30|30|10000"});
}

TEST_F(SOReturnFormTest, LinesArePricedFromThePriceListByLotAndTheSaveWritesTheirFigures)
{
    auto w = newReturn();
    // A save is refused before any shipment is chosen. Picking an item at that point only prompts
    // for the shipment first.
    EXPECT_FALSE(w->save());
    w->pickItem(TfrmSOReturn::ItemNoColumn);
    EXPECT_EQ(prompter.lastText(), "Pilih No. Kirim terlebih dahulu.");
    chooseShipment(*w, 30);
    // Only what the shipment carried comes back.
    w->lines()->append();
    // Item 10002 was not on shipment 30, so setting it throws InputError. The pending row is
    // cancelled before going on.
    EXPECT_THROW(w->lines()->setValue("ItemID", 10002), ui::InputError);
    w->lines()->cancel();
    // With the shipment chosen but no lines, the save is refused with the no-items message.
    EXPECT_FALSE(w->save());
    EXPECT_EQ(prompter.lastText(), "Tidak ada item yang dimasukkan.");

    addLine(*w, 10000, 100);  // Tepung: 10,000 a sack of 50 kg, taxed P: 20,000.00
    addLine(*w, 10001, 3);    // Gula: no price-list price, the line still counts
    db::Query& l = *w->lines();
    // The lots show as on the shipment, and the price is named a lot's on Tepung's line.
    auto* grid = w->findChild<QTableView*>("DBGrid1");
    ASSERT_TRUE(grid);
    const auto header = [&](int c) { return grid->model()->headerData(c, Qt::Horizontal).toString(); };
    // The lot column shows 100 kg of Tepung as 2 lots, and the price column header names the price
    // per lot.
    EXPECT_EQ(header(TfrmSOReturn::LotsColumn), "ZK");
    l.moveTo(0);
    EXPECT_EQ(grid->model()->index(0, TfrmSOReturn::LotsColumn).data().toString(), "2");
    EXPECT_EQ(header(TfrmSOReturn::PriceColumn), "Harga/ZK");
    l.moveTo(1);
    // Gula has no price-list price, so its unit price and line amount stay null.
    EXPECT_TRUE(l.isNull("UnitPrice"));
    EXPECT_TRUE(l.isNull("ExtAmount"));
    // 2 lots at 10,000 is 20,000, plus 11% PPN of 2,200, gives 22,200. The Gula line adds nothing.
    EXPECT_EQ(w->header().asMoney("ReturnAmount"), money(22200));  // PPN 11% on 20,000
    EXPECT_EQ(w->lblTaxes->text().contains("2,200.00"), true) << w->lblTaxes->text().toStdString();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SORetDet"), QStringList{"0"});  // nothing before the save

    ASSERT_TRUE(w->save());
    // The shipment's line of the item gives what was shipped and its cost.
    EXPECT_EQ(rows("SELECT Seq, ShipmentID, ItemID, QtyReturn, UnitPrice, TaxCodes, QtyShipped, UnitCost FROM SORetDet"
                   " ORDER BY Seq"),
              (QStringList{"1|30|10000|100|100000000|P|120|70000000", "2|30|10001|3||PN|5|"}));
    // ReturnAmount 222000000 is 22,200.00 and the taxable amount is 20,000.00. The new return is
    // stored unposted.
    EXPECT_EQ(rows("SELECT ReturnNo, ShipmentID, CustomerID, ReturnAmount, TaxableAmtCode1, TaxableAmount1,"
                   " Posted FROM SOReturn"),
              QStringList{"10001|30|10000|222000000|P|200000000|0"});

    // A line added to the stored return continues after its highest line.
    auto e = std::make_unique<TfrmSOReturn>(db());
    ASSERT_TRUE(e->openRecord(1));
    // 50 kg is one lot at 10,000. Taxable becomes 30,000, plus 11% gives 33,300 (333000000). The
    // new line takes Seq 3, and the quantities sum to 100 + 3 + 50 = 153.
    addLine(*e, 10000, 50);
    ASSERT_TRUE(e->save());
    EXPECT_EQ(rows("SELECT MAX(Seq), SUM(QtyReturn) FROM SORetDet"), QStringList{"3|153"});
    EXPECT_EQ(rows("SELECT ReturnAmount FROM SOReturn"), QStringList{"333000000"});
}

TEST_F(SOReturnFormTest, AReturnOfAShipmentWithoutCarrierCannotBeSavedAndAPostedOneIsReadOnly)
{
    auto w = newReturn();
    chooseShipment(*w, 31);
    addLine(*w, 10003, 1);
    // Shipment 31 has no carrier, so the header's carrier stays empty and the save fails on the
    // required field.
    EXPECT_FALSE(w->save());
    EXPECT_EQ(prompter.lastText(), "Field 'Carrier' must have a value");
    w->btnCancelClick();

    // Return 9 is inserted already posted, to open it as a stored record.
    db().exec(
        "INSERT INTO SOReturn (SOReturnID, ReturnNo, ShipmentID, ShipmentNo, CustomerID, ReturnDate, WarehouseID,"
        " CarrierID, GLYear, GLPeriod, Posted, UpdateNo) VALUES (9, '10009', 30, '00632024', 10000, '2024-03-15', 1,"
        " 1, 2024, 3, 1, 2)");
    auto posted = std::make_unique<TfrmSOReturn>(db());
    ASSERT_TRUE(posted->openRecord(9));
    EXPECT_TRUE(posted->lblPosted->isVisibleTo(posted.get()));
    // On a posted return, the shipment button only shows a refusal. The header keeps shipment 30.
    posted->btnShipmentClick();
    EXPECT_TRUE(prompter.lastText().startsWith("Data pengiriman tidak dapat diubah"))
        << prompter.lastText().toStdString();
    EXPECT_EQ(posted->header().asInt("ShipmentID"), 30);
}

}  // namespace

namespace {

TEST_F(SOReturnFormTest, ThePeriodTestRefusesOrAsksBeforeTheReturnIsStored)
{
    // With fiscal year 2023, a period in 2023 is refused outright and one before 2023 is refused
    // as too early. A 2025 period only warns and lets the answer decide.
    db().exec(
        "UPDATE Company SET FiscalYear = 2023, EPeriodFromYYYY = 2024, EPeriodFromPP = 1, EPeriodToYYYY = 0,"
        " EPeriodToPP = 0, WPeriodFromYYYY = 2024, WPeriodFromPP = 1, WPeriodToYYYY = 2024, WPeriodToPP = 12");
    const QString warning = "Periode akuntansi berada diluar batas \ryang ada pada data \"Perusahaan\".";
    struct Case {
        int year, period;
        int answer;       // to the warning, when one is asked
        QString message;  // the last box shown ("": none)
        bool saved;
    } cases[] = {
        {2023, 12, 0, "Periode akuntansi diluar batas \ryang ada pada data \"Perusahaan\"", false},
        {2022, 5, 0, "Periode akuntansi kurang dari tahun pembukuan \ryang ada pada data \"Perusahaan\"", false},
        {2025, 1, services::mrCancel, warning, false},
        {2025, 2, services::mrOk, warning, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year * 100 + c.period);
        // Messages are cleared each pass so lastText is this case's. An answer is queued only
        // where the warning is expected.
        prompter.messages.clear();
        if (c.answer) prompter.answers = {c.answer};
        auto w = newReturn();
        chooseShipment(*w, 30);
        addLine(*w, 10003, 1);
        w->header().setValue("GLYear", c.year);
        w->header().setValue("GLPeriod", c.period);
        EXPECT_EQ(w->save(), c.saved);
        EXPECT_EQ(prompter.lastText(), c.message);
        // Unsaved returns are cancelled. Only 2025/2 is stored, as the final query checks.
        if (!c.saved) w->btnCancelClick();
    }
    EXPECT_EQ(rows("SELECT GLYear, GLPeriod FROM SOReturn"), QStringList{"2025|2"});
}

}  // namespace

namespace {

TEST_F(SOReturnFormTest, APriceListPriceInAnotherCurrencyIsConvertedOnlyWhenAskedAndAccepted)
{
    db().exec(
        "INSERT INTO Shipment (ShipmentID, OrderNo, CustomerID, WarehouseID, CarrierID, Posted) VALUES"
        " (33, '00932024', 10004, 1, 1, 1);");
    // Rate 1, rate 0 and a rate rounding to 1 store the price list's 10,000.00 without asking.
    // Rate 1.5 asks, and after Yes stores 10,000 / 1.5 = 6,666.6667, i.e. 66666667. Without a
    // price list there is no price and no question.
    const struct {
        const char* rate;
        const char* priceList;
        bool asked;
        const char* price;  // stored, ten-thousandths ("" empty)
    } cases[] = {
        {"1", "1", false, "100000000"}, {"0", "1", false, "100000000"}, {"0.9999995", "1", false, "100000000"},
        {"1.5", "1", true, "66666667"}, {"1.5", "NULL", false, ""},  // no price list: no price, nothing to convert
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rate) + " " + c.priceList);
        db().exec(std::string("UPDATE Currency SET ExchangeRate = ") + c.rate +
                  " WHERE CurrencyID = 2; UPDATE Customer SET PriceListID = " + c.priceList +
                  " WHERE CustomerID = 10004");
        // The lookups are refreshed so the form sees this pass's rate and price list rather than
        // cached values.
        core::dmLookUps().tblCurrency().refresh();
        core::dmLookUps().tblCustomer().refresh();
        prompter.messages.clear();
        prompter.answers = {services::mrYes};
        auto w = newReturn();
        chooseShipment(*w, 33);
        addLine(*w, 10000, 50);
        EXPECT_EQ(prompter.messages.size(), c.asked ? 1u : 0u);
        // A null price is compared as "0", so the no-price case matches the empty expectation.
        EXPECT_EQ(QString::number(w->lines()->isNull("UnitPrice") ? 0 : w->lines()->asMoney("UnitPrice").raw()),
                  QString::fromLatin1(*c.price ? c.price : "0"));
        w->btnCancelClick();
    }
}

}  // namespace
