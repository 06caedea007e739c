// The receivables invoice editor on a real company file: numbering and what the customer
// brings, the totals worked out from the lines, the refused fourth tax letter, the currency
// question, Cancel, the save's refusals, the posting on saving in the same transaction, posted
// invoices, the copy and the opener other modules use.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include "ReceivablesFixture.h"
#include "core/ModalScript.h"
#include "core/ModuleLinks.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowRegistry.h"
#include "receivables/ARInvoiceForm.h"
#include "receivables/CustomerSearchForm.h"
#include "receivables/InvoiceTotals.h"
#include "receivables/ReceivablesInvoicePosting.h"
#include "receivables/ItemSoldSearchForm.h"
#include "receivables/ReceivablesModule.h"
#include "receivables/TaxBuckets.h"
#include "support/TestSupport.h"

using namespace receivables_test;

namespace {

// Builds Money from a plain amount in whole units, for the comparisons below.
db::Money money(double units) { return db::Money::fromDouble(units); }

class ARInvoiceFormTest : public ReceivablesFixture {
protected:
    void SetUp() override
    {
        ReceivablesFixture::SetUp();
        // Tepung is sold by the 50 kg sack; Gula carries two letters; Roti has no list price.
        db().exec(
            "UPDATE Company SET FiscalYear = 2024, DefaultPeriodYYYY = 2024, DefaultPeriodPP = 3;"
            "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, APDiscGLAccountID,"
            " ARGLAccountID, ARDiscGLAccountID) VALUES (7, 'Rupiah', 1, 3, 3, 3, 3), (8, 'USD', 15000, 3, 3, 3, 3);"
            "UPDATE Item SET TaxCodes = 'P', UnitWgtGross = 50 WHERE ItemID = 10000;"
            "UPDATE Item SET TaxCodes = 'PQ' WHERE ItemID = 10001;"
            "UPDATE Item SET TaxCodes = 'R', WgtAvgCost = 50000000 WHERE ItemID = 10002;"
            "UPDATE Item SET TaxCodes = 'S' WHERE ItemID = 10003;"
            "INSERT INTO Price (PriceListID, ItemID, UnitPrice) VALUES (1, 10000, 3000000000), (1, 10001, 200000000);"
            "UPDATE Customer SET CurrencyID = 7, DiscPC = 2, DiscDays = 10, NetDays = 30 WHERE CustomerID = 10000;"
            "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, Tax1ID, Tax1ExemptionNo, Tax2ID, CurrencyID,"
            " Suspended) VALUES (10001, '1002', 'Toko Bebas', 1, 'X-1', 2, 7, 0),"
            " (10002, '1003', 'Toko Tutup', NULL, NULL, NULL, 7, 1);"
            "INSERT INTO ShipTo (ShiptoID, CustomerID, ShipToName, ShipToAddressLine1, ShipToCity, DefaultShipto)"
            " VALUES (1, 10000, 'Gudang', 'Jl. A 1', NULL, 0), (2, 10000, 'Toko', 'Jl. B 2', 'Bogor', 1);");
        // Reloads the company so the session sees the fiscal year and default period just written.
        core::Session::current().company().load(db());
        receivables::registerReceivablesWindows();
    }
    void TearDown() override
    {
        // Clears the invoice link, which the test of posted invoices calls, so it does not carry
        // past this fixture.
        core::moduleLinks().openARInvoice = nullptr;
        ReceivablesFixture::TearDown();
    }

    // A null customer leaves the new invoice without one; otherwise the customer's terms, taxes
    // and address are filled at once.
    std::unique_ptr<TfrmARInvoice> newInvoice(QVariant customer = 10000)
    {
        auto w = std::make_unique<TfrmARInvoice>(db());
        w->openNew();
        if (!customer.isNull()) w->header().setValue("CustomerID", customer);
        return w;
    }
    static void addLine(TfrmARInvoice& w, qint64 item, double quantity)
    {
        // The line goes in with its quantity first and its item second; post() is where a line is
        // accepted or refused, as the tax letter test shows.
        db::Query& l = *w.lines();
        l.append();
        l.setValue("Quantity", quantity);
        l.setValue("ItemID", item);
        l.post();
    }
    void storedInvoice(int id, const char* number, bool posted = false, const char* extra = "")
    {
        // Stores invoice `id` with two lines, 100 Tepung at 500,000 and 2 Roti at 5,000; the total
        // 1,120,000 is 1,000,000 + 10,000 + 11 % of the 1,000,000 under "P". `extra` is SQL run
        // after the insert.
        db().exec(QStringLiteral(
                      "INSERT INTO ARInv (ARInvoiceID, CustomerID, InvoiceNo, InvoiceDate, GLYear, GLPeriod, Posted,"
                      " IsBalance, SOInvoice, InvoiceAmount, Owing, Tax1ID, Tax1Code, Tax1Rate, TaxableAmtCode1,"
                      " TaxableAmount1, CurrencyID, WarehouseID, Description, UpdateNo)"
                      " VALUES (%1, 10000, '%2', '2024-03-01', 2024, 3, %3, 0, 0, 11200000000, 11200000000, 1, 'P',"
                      " 11, 'P', 10000000000, 7, 1, 'Asli', 1);"
                      "INSERT INTO ARInvDet (ARInvoiceID, Seq, Quantity, ItemID, UnitPrice, TaxCodes) VALUES"
                      " (%1, 1, 100, 10000, 5000000000, 'P'), (%1, 2, 2, 10002, 50000000, 'R');%4")
                      .arg(id)
                      .arg(QString::fromLatin1(number))
                      .arg(posted ? 1 : 0)
                      .arg(QString::fromLatin1(extra))
                      .toStdString());
    }
    QStringList rows(const char* sql) { return testing_support::rowsAsText(db(), {sql}); }
    void autoCreateAR()
    {
        // Sets the company's posting accounts and AutoCreateAR, then reloads the company, so a
        // save posts the invoice to the customer's balance.
        companyPostingAccounts();
        db().exec("UPDATE Company SET AutoCreateAR = 1");
        core::Session::current().company().load(db());
    }
};

TEST_F(ARInvoiceFormTest, ANewInvoiceIsNumberedAndTheCustomerBringsItsTermsTaxesAndDeliveryAddress)
{
    auto w = newInvoice(QVariant());
    db::Query& h = w->header();
    // The identifier stays 0 until a save, while the number is taken as soon as the invoice opens.
    EXPECT_EQ(h.asInt("ARInvoiceID"), 0);
    EXPECT_EQ(h.asString("InvoiceNo"), "10001");
    EXPECT_EQ(h.asDate("InvoiceDate"), QDate(2024, 3, 15));
    EXPECT_EQ(h.asInt("GLPeriod"), 3);
    // Warehouse 1 is chosen as the first one made.
    EXPECT_EQ(h.asInt("WarehouseID"), 1);  // the first made, not the first by name
    EXPECT_EQ(w->windowTitle(), "Invoice Baru");

    h.setValue("CustomerID", 10000);
    EXPECT_EQ(w->windowTitle(), "Invoice 10001");
    EXPECT_EQ(w->editCustomerNo->text(), "1001");
    EXPECT_EQ(h.asInt("Tax1ID"), 1);
    EXPECT_EQ(h.asString("Tax1Code"), "P");
    EXPECT_EQ(h.asDouble("Tax1Rate"), 11);
    EXPECT_EQ(h.asInt("CurrencyID"), 7);
    EXPECT_EQ(h.asInt("ShiptoID"), 2);  // the default delivery address
    EXPECT_EQ(w->txtShiptoAddress->text(), "Jl. B 2, Bogor");
    EXPECT_EQ(w->txtTerms->text(), "Terms: 2% 10   Net 30");
    EXPECT_TRUE(w->lblNoShipto->isHidden());
    // Without a delivery address the lblNoShipto label shows.
    h.clearValue("ShiptoID");
    EXPECT_FALSE(w->lblNoShipto->isHidden());

    // An exemption number keeps the first tax away; a longer code is known by its first letter.
    h.setValue("CustomerID", 10001);
    // Customer 10001 has a first-tax exemption number, so none of the first tax's fields are
    // filled.
    EXPECT_TRUE(h.isNull("Tax1ID"));
    EXPECT_TRUE(h.isNull("Tax1Code"));
    EXPECT_EQ(h.asInt("Tax2ID"), 2);
    EXPECT_EQ(h.asString("Tax2Code"), "M");
    EXPECT_TRUE(h.isNull("ShiptoID"));

    for (const auto& [customer, message] : {std::pair{10002, "Konsumen '1003: Toko Tutup' telah ditangguhkan"},
                                            std::pair{99, "Konsumen tidak ditemukan"}}) {
        // A suspended or an unknown customer makes setValue throw InputError with its message.
        try {
            h.setValue("CustomerID", customer);
            ADD_FAILURE() << customer;
        } catch (const ui::InputError& e) {
            EXPECT_EQ(e.text(), message);
        }
    }
    // Both refusals left the previous customer in place.
    EXPECT_EQ(h.asInt("CustomerID"), 10001);
    w.reset();  // abandoned: the number stays used
    // No identifier was taken, but the number 10001 was, so the next one is 10002.
    EXPECT_EQ(rows("SELECT NextInvoiceID, NextInvoiceNo FROM ARInvCtl"), QStringList{"1|10002"});
}

TEST_F(ARInvoiceFormTest, TheTotalIsWorkedOutFromTheLinesTaxesAndShippingCost)
{
    auto w = newInvoice();
    db::Query& h = w->header();
    addLine(*w, 10000, 1000);  // 20 sacks at the list price of 300,000
    addLine(*w, 10002, 2);     // no list price: the average cost, 5,000
    // 1,000 kg makes 20 sacks of 50 kg at 300,000, so the line's amount is 6,000,000.
    EXPECT_EQ(w->lines()->record(0).asMoney("ExtAmount"), money(6000000));
    EXPECT_EQ(w->lines()->record(1).asMoney("UnitPrice"), money(5000));
    h.setValue("ShippingCost", money(25000));
    // 6,010,000 of lines, 11 % on the 6,000,000 carrying "P", and the shipping cost.
    EXPECT_EQ(h.asMoney("InvoiceAmount"), money(6695000));
    EXPECT_EQ(h.asMoney("Owing"), money(6695000));
    EXPECT_EQ(w->Tax1Amount, money(660000));
    EXPECT_TRUE(w->lblTaxes->text().startsWith("PPN 11%: 660,000.00"));
    ASSERT_TRUE(w->save());
    // The buckets hold P with 6,000,000 and R with 10,000, the third is empty, and the invoice is
    // not posted because AutoCreateAR is off.
    EXPECT_EQ(rows("SELECT InvoiceAmount / 10000, Owing / 10000, TaxableAmtCode1, TaxableAmount1 / 10000,"
                   " TaxableAmtCode2, TaxableAmount2 / 10000, TaxableAmtCode3, Posted FROM ARInv"),
              QStringList{"6695000|6695000|P|6000000|R|10000||0"});
    EXPECT_EQ(rows("SELECT Seq, Quantity, ItemID, UnitPrice / 10000, TaxCodes FROM ARInvDet ORDER BY Seq"),
              (QStringList{"1|1000|10000|300000|P", "2|2|10002|5000|R"}));

    // Deleting every line (and the shipping cost) empties the total and the buckets.
    h.edit();
    h.clearValue("ShippingCost");
    while (w->lines()->recordCount() > 0) w->lines()->remove();
    EXPECT_TRUE(h.isNull("InvoiceAmount"));
    EXPECT_TRUE(h.isNull("TaxableAmtCode1"));
    EXPECT_TRUE(h.isNull("TaxableAmount1"));
    // With no lines left the first tax is a zero Money, not a leftover amount.
    EXPECT_EQ(w->Tax1Amount, db::Money());
    EXPECT_TRUE(w->lblTaxes->text().isEmpty());
}

TEST_F(ARInvoiceFormTest, AFourthTaxLetterIsRefusedBeforeTheLineEnters)
{
    auto w = newInvoice();
    db::Query& h = w->header();
    // Three lines carry the letters P, Q and R, which fill the three taxable buckets.
    addLine(*w, 10000, 50);  // P
    addLine(*w, 10001, 1);   // P, Q
    addLine(*w, 10002, 1);   // R
    const db::Money total = h.asMoney("InvoiceAmount");
    db::Query& l = *w->lines();
    l.append();
    l.setValue("Quantity", 1.0);
    l.setValue("ItemID", qint64(10003));  // S
    try {
        // A fourth letter, S, finds no bucket, so post() throws before the line joins the totals.
        l.post();
        ADD_FAILURE() << "a fourth letter entered";
    } catch (const ui::InputError& e) {
        EXPECT_EQ(e.text(), receivables::TooManyTaxes::message());
    }
    // Cancelling drops the refused line, which leaves the three lines and the total as they were.
    l.cancel();
    EXPECT_EQ(l.recordCount(), 3);
    EXPECT_EQ(h.asMoney("InvoiceAmount"), total);
    EXPECT_EQ(
        QStringList({h.asString("TaxableAmtCode1"), h.asString("TaxableAmtCode2"), h.asString("TaxableAmtCode3")}),
        (QStringList{"P", "Q", "R"}));

    // Without the line carrying "Q" the letter "S" finds a bucket.
    l.moveTo(1);
    // Row 1 is Gula, the only line carrying "Q", so removing it frees that bucket.
    l.remove();
    addLine(*w, 10003, 1);
    QStringList letters{h.asString("TaxableAmtCode1"), h.asString("TaxableAmtCode2"), h.asString("TaxableAmtCode3")};
    // The letters are sorted because the bucket that S takes is not what is being checked.
    letters.sort();
    EXPECT_EQ(letters, (QStringList{"P", "R", "S"}));
}

TEST_F(ARInvoiceFormTest, TheTotalKeptAsLinesAreTypedIsTheTotalOfEveryLine)
{
    // The header's figures against what the lines as they stand give, worked out again from
    // the first line.
    const auto expectSame = [](TfrmARInvoice& w, const char* step) {
        SCOPED_TRACE(step);
        db::Query& l = *w.lines();
        std::vector<receivables::TaxedLine> taxed;
        for (int row = 0; row < l.recordCount(); ++row) {
            const db::Record r = l.record(row);
            receivables::TaxedLine t;
            t.taxCodes = r.asString("TaxCodes");
            // A line without an amount keeps the default Money in its place.
            if (!r.isNull("ExtAmount")) t.amount = r.asMoney("ExtAmount");
            taxed.push_back(t);
        }
        // Works the totals out again from every line with an 11 % tax on "P", no second tax and no
        // shipping, to compare them with what the editor kept.
        const receivables::InvoiceTotals t = receivables::invoiceTotals(taxed, {"P", 11, QString(), 0}, db::Money());
        const db::Query& h = w.header();
        EXPECT_EQ(h.asMoney("InvoiceAmount"), t.invoiceAmount);
        for (int i = 0; i < 3; ++i) {
            const QString n = QString::number(i + 1);
            // The three buckets are compared position by position, both the letter and the amount.
            EXPECT_EQ(h.asString("TaxableAmtCode" + n), t.buckets.buckets[size_t(i)].letter) << i;
            EXPECT_EQ(h.asMoney("TaxableAmount" + n), t.buckets.buckets[size_t(i)].amount) << i;
        }
    };
    auto w = newInvoice();
    db::Query& l = *w->lines();
    // Thirty lines cycle through items 10000 to 10002 and quantities 1 to 4.
    for (int i = 0; i < 30; ++i) addLine(*w, 10000 + i % 3, 1 + i % 4);
    expectSame(*w, "thirty lines typed");
    l.moveTo(4);
    l.edit();
    l.setValue("Quantity", 7.0);
    l.post();
    expectSame(*w, "an earlier line changed");
    l.moveTo(2);
    l.insert();
    l.setValue("Quantity", 3.0);
    l.setValue("ItemID", qint64(10001));
    l.post();
    expectSame(*w, "a line inserted between");
    l.moveTo(0);
    l.remove();
    expectSame(*w, "the first line deleted");
    // The "R" lines leave: their letter frees its bucket, and a new one takes it.
    for (int row = l.recordCount() - 1; row >= 0; --row) {
        l.moveTo(row);
        if (l.asInt("ItemID") == 10002) l.remove();
    }
    addLine(*w, 10003, 2);
    expectSame(*w, "a letter freed and taken again");
    // A line started and then cancelled must leave the totals untouched.
    l.append();
    l.setValue("Quantity", 1.0);
    l.cancel();
    addLine(*w, 10000, 1);
    expectSame(*w, "a line dropped, then one typed");
    ASSERT_TRUE(w->save());

    auto again = std::make_unique<TfrmARInvoice>(db());
    // A stored invoice reopened and given a new line must start from its stored lines.
    ASSERT_TRUE(again->openRecord(w->header().asInt("ARInvoiceID")));
    addLine(*again, 10001, 5);
    expectSame(*again, "a stored invoice given one more line");
}

TEST_F(ARInvoiceFormTest, APriceInTheFirmsCurrencyIsOfferedInTheCustomersCurrency)
{
    db().exec(
        "UPDATE Price SET UnitPrice = 15000000000 WHERE ItemID = 10001;"
        "UPDATE Customer SET CurrencyID = 8 WHERE CustomerID = 10000");
    // Yes converts 1,500,000 at the rate of 15,000 to 100; No keeps 1,500,000 as it is.
    for (const auto& [answer, price] : {std::pair{services::mrYes, 100.0}, std::pair{services::mrNo, 1500000.0}}) {
        SCOPED_TRACE(answer);
        auto w = newInvoice();
        prompter.messages.clear();
        prompter.answers = {answer};
        addLine(*w, 10001, 1);
        EXPECT_EQ(w->lines()->record(0).asMoney("UnitPrice"), money(price));
        // One question is asked for the line, with the rate in its text.
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.lastText(),
                  "Konversi 'Gula' default harga satuan ke mata uang konsumen?\r(Nilai tukar: 15000)");
    }
}

TEST_F(ARInvoiceFormTest, CancelLeavesTheStoredInvoiceAndANewOneLeavesNothing)
{
    storedInvoice(7, "7001");
    const QStringList stored = rows("SELECT Seq, Quantity, ItemID FROM ARInvDet ORDER BY Seq");
    {
        TfrmARInvoice w(db());
        ASSERT_TRUE(w.openRecord(7));
        db::Query& l = *w.lines();
        l.first();
        l.edit();
        l.setValue("Quantity", 7.0);
        l.post();
        addLine(w, 10001, 3);
        l.moveTo(1);
        l.remove();
        // Cancel on a stored invoice leaves its changed, added and removed lines unwritten.
        w.btnCancelClick();
    }
    EXPECT_EQ(rows("SELECT Seq, Quantity, ItemID FROM ARInvDet ORDER BY Seq"), stored);
    // The header's total and UpdateNo are also left at their stored values.
    EXPECT_EQ(rows("SELECT InvoiceAmount / 10000, UpdateNo FROM ARInv"), QStringList{"1120000|1"});
    {
        auto w = newInvoice();
        addLine(*w, 10002, 1);
        w->btnCancelClick();
    }
    // A new invoice cancelled stores neither a header nor any lines.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ARInv").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ARInvDet WHERE ARInvoiceID <> 7").toInt(), 0);
}

TEST_F(ARInvoiceFormTest, TheSaveRefusesWhatTheInvoiceCannotTakeAndKeepsTheInput)
{
    storedInvoice(7, "10001");
    // Sets the warning window to periods 1 and 2 of 2024 and reloads the company so the save reads
    // it.
    db().exec("UPDATE Company SET WPeriodFromYYYY = 2024, WPeriodFromPP = 1, WPeriodToYYYY = 2024, WPeriodToPP = 2");
    core::Session::current().company().load(db());
    struct Case {
        const char* name;
        std::function<void(TfrmARInvoice&)> prepare;
        QString message;
    };
    const Case cases[] = {
        {"no customer", [](TfrmARInvoice& w) { w.header().clearValue("CustomerID"); },
         QStringLiteral("Data 'Konsumen' harus diisi")},
        {"no lines", [](TfrmARInvoice& w) { w.lines()->remove(); }, QStringLiteral("Tidak ada Item yang dimasukkan")},
        {"a number taken", [](TfrmARInvoice& w) { w.header().setValue("InvoiceNo", "10001"); },
         QStringLiteral("No. invoice harus unik")},
        {"a line without item",
         [](TfrmARInvoice& w) {
             w.lines()->append();
             w.lines()->setValue("Quantity", 1.0);
         },
         QStringLiteral("Data 'No. Item' harus diisi...\rLakukan perubahan atau tekan Esc untuk membatalkan")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = newInvoice();
        // Period 1 lies inside the warning window, so each case reaches its own refusal without
        // being asked about the period.
        w->header().setValue("GLPeriod", 1);  // inside the warning window
        addLine(*w, 10002, 1);
        c.prepare(*w);
        EXPECT_FALSE(w->save());
        EXPECT_EQ(prompter.lastText(), c.message);
        // After each refusal only the stored invoice is in the table.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM ARInv").toInt(), 1);
    }

    // Outside the warning window, Cancel abandons the save without a word.
    auto w = newInvoice();
    addLine(*w, 10002, 1);
    // 10002 keeps clear of the stored 10001, so the save goes on to the question about the period.
    w->header().setValue("InvoiceNo", "10002");
    prompter.messages.clear();
    // Answering Cancel to that question ends the save, with no further message.
    prompter.answers = {services::mrCancel};
    EXPECT_FALSE(w->save());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "Warning");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ARInv").toInt(), 1);
    // The refused save kept the typed line.
    EXPECT_EQ(w->lines()->recordCount(), 1);

    // The year typed as its last two digits.
    for (const auto& [typed, year] : {std::pair{"49", 2049}, std::pair{"50", 1950}}) {
        type(w->editGLYear, QString::fromLatin1(typed));
        EXPECT_EQ(w->header().asInt("GLYear"), year);
    }
    prompter.messages.clear();
    type(w->editGLYear, QStringLiteral("100"));
    // "100" is refused and the year keeps its last value, 1950.
    EXPECT_EQ(w->header().asInt("GLYear"), 1950);
    EXPECT_EQ(prompter.lastText(), "Periode tidak sesuai...\rMasukkan 2 digit tahun");
}

TEST_F(ARInvoiceFormTest, SavingPostsToTheCustomersBalanceInTheSameTransaction)
{
    autoCreateAR();
    {
        auto w = newInvoice();
        // Two Roti at 5,000 make 10,000, with no tax on "R".
        addLine(*w, 10002, 2);  // 10,000 without a tax
        ASSERT_TRUE(w->save());
    }
    // With AutoCreateAR the save also posted the invoice, which leaves UpdateNo at 2.
    EXPECT_EQ(rows("SELECT Posted, UpdateNo FROM ARInv"), QStringList{"1|2"});
    EXPECT_EQ(rows("SELECT CustomerID, Balance / 10000 FROM CBalance"), QStringList{"10000|10000"});

    // A failure of the balance rolls the invoice back with it; the window keeps its input.
    testing_support::runScript(db(), "CREATE TRIGGER NoBalance BEFORE UPDATE ON CBalance BEGIN SELECT RAISE(ABORT, 'saldo dikunci'); END");
    auto w = newInvoice();
    addLine(*w, 10002, 1);
    EXPECT_FALSE(w->save());
    EXPECT_TRUE(prompter.lastText().contains("saldo dikunci"));
    // The failed posting took the invoice's header and line with it: one invoice and one line
    // remain.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ARInv").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ARInvDet").toInt(), 1);
    EXPECT_EQ(rows("SELECT Balance / 10000 FROM CBalance"), QStringList{"10000"});
    EXPECT_EQ(w->lines()->recordCount(), 1);
}

TEST_F(ARInvoiceFormTest, AnInvoiceAnotherUserPostedMeanwhileIsNotSavedOver)
{
    autoCreateAR();
    storedInvoice(7, "7001");
    TfrmARInvoice w(db());
    ASSERT_TRUE(w.openRecord(7));
    w.header().edit();
    w.header().setValue("Description", "diubah");
    // A second connection posts invoice 7 while this window still holds it unposted.
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    ASSERT_EQ(receivables::ReceivablesInvoicePosting(*other).postOne(7).posted, 1);
    // The save finds the row changed since it was shown and refuses, writing nothing.
    EXPECT_FALSE(w.save());
    EXPECT_EQ(prompter.lastText(),
              "Tidak dapat menambah atau mengubah invoice...\rData telah diubah atau dihapus sejak terakhir kali "
              "ditampilkan.");
    EXPECT_EQ(rows("SELECT Description, Posted FROM ARInv"), QStringList{"Asli|1"});
    // The balance is only what the other user's posting of 1,120,000 added.
    EXPECT_EQ(rows("SELECT Balance / 10000 FROM CBalance"), QStringList{"1120000"});
}

TEST_F(ARInvoiceFormTest, APostedOrShippedInvoiceOpensReadOnlyAndSavesNothing)
{
    autoCreateAR();
    storedInvoice(8, "8001", true);
    storedInvoice(9, "9001", false, "UPDATE ARInv SET SOInvoice = 1 WHERE ARInvoiceID = 9;");
    storedInvoice(10, "10001", false, "UPDATE ARInv SET IsBalance = 1 WHERE ARInvoiceID = 10;");
    // Other modules open it through the link, with its taxes worked out.
    core::moduleLinks().openARInvoice(8);
    auto* w = qobject_cast<TfrmARInvoice*>(ui::WindowRegistry::instance().findInstance("frmARInvoice"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Invoice 8001");
    EXPECT_FALSE(w->lblPosted->isHidden());
    // 11 % of the 1,000,000 under "P" is 110,000.
    EXPECT_EQ(w->Tax1Amount, money(110000));
    EXPECT_TRUE(w->lblTaxes->text().startsWith("PPN 11%: 110,000.00"));
    // Editing a posted invoice shows a message and then throws Abort.
    EXPECT_THROW(w->header().edit(), db::Abort);
    EXPECT_TRUE(prompter.lastText().startsWith("Posting invoice tidak dapat diubah..."));
    // The save on a posted invoice returns true but writes nothing: UpdateNo stays 1 and no
    // balance row appears.
    EXPECT_TRUE(w->save());
    EXPECT_EQ(rows("SELECT UpdateNo, Description FROM ARInv WHERE ARInvoiceID = 8"), QStringList{"1|Asli"});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CBalance").toInt(), 0);
    w->close();

    auto* shipped = qobject_cast<TfrmARInvoice*>(receivables::openInvoice(9));
    ASSERT_NE(shipped, nullptr);
    // An invoice made by a shipment refuses editing with InputError.
    try {
        shipped->header().edit();
        ADD_FAILURE() << "an invoice of a shipment was changed";
    } catch (const ui::InputError& e) {
        EXPECT_EQ(e.text(), "Faktur yang dibuat oleh pengiriman order penjualan tidak dapat diubah");
    }
    shipped->close();
    // An opening balance opens in its own editor, without lines.
    QWidget* opening = receivables::openInvoice(10);
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening->objectName(), "frmARInvoiceBalance");
    opening->close();
    // An identifier that is not stored opens no window.
    EXPECT_EQ(receivables::openInvoice(99), nullptr);
}

TEST_F(ARInvoiceFormTest, ACopyIsANewInvoiceWithTheHeaderAndLinesOfTheFirst)
{
    storedInvoice(7, "7001", true);
    db().exec("UPDATE ARInv SET ShiptoID = 1, PurchaseOrderNo = 'SO-1' WHERE ARInvoiceID = 7");
    auto w = std::make_unique<TfrmARInvoice>(db());
    // The copied 500,000 differs from the list price, so one question is asked, and No keeps the
    // copied price.
    prompter.answers = {services::mrNo};  // Tepung: keep the copied 500,000 over the list's 300,000
    ASSERT_TRUE(w->openCopy(7));
    EXPECT_EQ(prompter.lastText(),
              "'Tepung' harga default tidak sama dengan harga faktur asli.\rGunakan harga default?");
    EXPECT_EQ(w->windowTitle(), "New (copied) Invoice");
    db::Query& h = w->header();
    // The copy takes a new number and is not posted, while its delivery address, order number and
    // description come from the first invoice.
    EXPECT_EQ(h.asString("InvoiceNo"), "10001");
    EXPECT_FALSE(h.asBool("Posted"));
    EXPECT_EQ(h.asInt("ShiptoID"), 1);
    EXPECT_EQ(h.asString("PurchaseOrderNo"), "SO-1");
    EXPECT_EQ(h.asString("Description"), "Asli");
    ASSERT_TRUE(w->save());
    EXPECT_EQ(rows("SELECT Seq, Quantity, ItemID, UnitPrice / 10000 FROM ARInvDet WHERE ARInvoiceID = 0 ORDER BY Seq"),
              (QStringList{"1|100|10000|500000", "2|2|10002|5000"}));
    // 1,000,000 + 10,000 of lines and 11 % of the 1,000,000 carrying "P".
    EXPECT_EQ(rows("SELECT InvoiceAmount / 10000 FROM ARInv WHERE ARInvoiceID = 0"), QStringList{"1120000"});
    // An identifier that is not stored gives no copy.
    EXPECT_FALSE(w->openCopy(99));
}

TEST_F(ARInvoiceFormTest, ATypedKeyOpensTheCustomerAndItemPickersWithIt)
{
    // QPointer reports if the window is deleted early; the window is released from the unique_ptr
    // here and deleted by hand at the end.
    QPointer<TfrmARInvoice> w = newInvoice(QVariant()).release();
    w->show();
    QString passed;
    testing_support::ModalScript customers;
    customers.then<receivables::TfrmCustomerSearch>("frmCustomerSearch", [&](receivables::TfrmCustomerSearch& picker) {
        picker.setCustomerID(10000);
        picker.btnOK->click();
    });
    w->editCustomerNo->setFocus();
    // Typing '1' in the customer box opens the customer picker with that key.
    QTest::keyClick(w->editCustomerNo, Qt::Key_1);
    EXPECT_TRUE(customers.done());
    EXPECT_EQ(w->header().asInt("CustomerID"), 10000);

    addLine(*w, 10000, 50);
    auto* grid = w->findChild<QTableView*>("DBGrid1");
    grid->setFocus();
    // The key is typed while the description cell of the first line is current.
    const QModelIndex cell = grid->model()->index(0, TfrmARInvoice::DescriptionColumn);
    grid->setCurrentIndex(cell);
    testing_support::ModalScript items;
    items.then<receivables::TfrmItemSoldSearch>("frmItemSoldSearch", [&](receivables::TfrmItemSoldSearch& picker) {
        passed = picker.editFindItemDescription->text();
        picker.setItemID(10002);
        picker.btnOK->click();
    });
    QTest::keyClick(grid, Qt::Key_R);
    EXPECT_TRUE(items.done());
    // The passed key is compared in capitals because its case is not what is being checked.
    EXPECT_EQ(passed.toUpper(), "R");
    // The line is posted so that the header's totals take in the new item.
    w->lines()->post();
    EXPECT_EQ(grid->model()->data(cell).toString(), "Roti");
    EXPECT_EQ(w->lines()->asString("TaxCodes"), "R");
    // Roti has no list price, so the line is priced at the average cost of 5,000: 50 units make
    // 250,000, with no tax on "R".
    EXPECT_EQ(w->header().asMoney("InvoiceAmount"), money(250000));  // 50 at the cost of 5,000, no tax on "R"
    // The customer's currency is the Rupiah at a rate of 1 and nothing is refused, so no message
    // comes up.
    EXPECT_TRUE(prompter.messages.empty()) << messageTexts().join('\n').toStdString();
    w->btnCancelClick();
    delete w;
}

}  // namespace
