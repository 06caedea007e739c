/*
 * Tests the price copy: how a copied price is rounded, when a PriceCopy refuses and what it asks,
 * its runs on the fixture company, and the copy dialog opened from the prices window. Runs use
 * PricesFixture's two lists, so each expected row follows from Umum's three prices and Grosir's
 * two. Dialog tests queue a ModalScript handler for TfrmCopyPrices before mnuCopyClick shows it
 * modally. They read the answers and messages from the fixture's prompter.
 */
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include "PricesFixture.h"
#include "core/ModalScript.h"
#include "inventory/CopyPricesForm.h"
#include "inventory/PriceCopy.h"
#include "inventory/PricesForm.h"

using namespace inventory_test;

namespace {

// Each case applies the percentage to the source and rounds at the given decimals, and the stored
// text always shows four places. For example, -12.345 at two decimals becomes -12.35, away from
// zero rather than up. At +33.3% with four decimals, 0.0001 gives 0.00013333, which stays 0.0001.
// The 10.01 case passes only if the half is judged on the exact decimal product.
TEST(CopiedPrice, RoundsExactlyHalfAwayFromZeroAtTheChosenDecimals)
{
    const struct {
        const char* source;
        double percent;
        int decimals;
        const char* stored;
    } cases[] = {
        {"1234.5678", 10, 0, "1358.0000"},                                         // 1,358.02458
        {"1234.5678", 10, 2, "1358.0200"},    {"1234.5678", -10, 1, "1111.1000"},  // 1,111.11102
        {"12.345", 0, 2, "12.3500"},          {"-12.345", 0, 2, "-12.3500"},
        {"12.345", 0.00000005, 2, "12.3500"},  // within the noise: no change
        {"100", 300, 0, "400.0000"},          {"100", -90, 0, "10.0000"},
        {"10.01", 12.5, 4, "11.2613"},  // 11.26125: as a double product it lies just below the half
        {"0.0001", 33.3, 4, "0.0001"},        {"99999.9999", 0.1, 3, "100100.0000"},  // 100,099.9998999
    };
    for (const auto& c : cases) {
        // All cases share one EXPECT, so the trace names the failing input.
        SCOPED_TRACE(std::string(c.source) + " " + std::to_string(c.percent) + " " + std::to_string(c.decimals));
        // Every source string here parses, so the result is dereferenced without a check.
        const db::Money source = *db::Money::parse(c.source);
        // Comparing the text checks the amount and the four-place scale together.
        EXPECT_EQ(inventory::copiedPrice(source, c.percent, c.decimals).toString(), c.stored);
    }
    // Beyond the amounts the program accepts: refused, never wrapped.
    EXPECT_THROW(inventory::copiedPrice(db::Money::fromUnits(db::Money::LimitUnits), 300, 2), db::MoneyOverflow);
}

// A 0 for either list counts as not chosen. On the same list, a change of zero, or one as small as
// 0.00000005 in either sign, is refused. Between different lists, 0% is accepted.
TEST(PriceCopyChecks, SourceTargetAndAChangeForTheSameListAreRequired)
{
    using R = inventory::PriceCopy::Refusal;
    // The checks read nothing: an empty file stands in for the company.
    QTemporaryDir dir;
    // The file is removed along with dir when the test ends.
    const auto none = db::Database::create(dir.filePath(QStringLiteral("empty.abs")).toStdString());
    const struct {
        int from, to;
        double percent;
        R refusal;
    } cases[] = {
        {0, 2, 10, R::NoSource},
        {1, 0, 10, R::NoTarget},
        {1, 1, 0, R::NoChangeOnSameList},
        {1, 1, 0.00000005, R::NoChangeOnSameList},
        {1, 1, -0.00000005, R::NoChangeOnSameList},
        {1, 1, 5, R::None},
        {1, 2, 0, R::None},
    };
    for (const auto& c : cases) {
        // A new copy per case keeps one case's fields out of the next.
        inventory::PriceCopy copy(*none);
        copy.PriceListIDFrom = c.from;
        copy.PriceListIDTo = c.to;
        copy.ChangePercent = c.percent;
        // The streamed inputs identify the failing case.
        EXPECT_EQ(copy.refusal(), c.refusal) << c.from << " " << c.to << " " << c.percent;
    }
}

// A nonzero change adds a raised or lowered line with the percentage unsigned: 12.5 and -10 both
// print as they are, without a sign. The decimals line always comes last, and the lines are
// separated by carriage returns. At 0% the first line uses other wording and no change line
// appears.
TEST(PriceCopyChecks, TheQuestionNamesTheListsTheChangeAndTheDecimals)
{
    // The checks read nothing: an empty file stands in for the company.
    QTemporaryDir dir;
    const auto none = db::Database::create(dir.filePath(QStringLiteral("empty.abs")).toStdString());
    inventory::PriceCopy copy(*none);
    copy.DecimalPlaces = 2;
    copy.ChangePercent = 12.5;
    EXPECT_EQ(copy.confirmation("Umum", "Grosir"),
              "Copy harga dari Umum to Grosir?\rdinaikan 12.5%\r2 digit belakang koma");
    copy.ChangePercent = -10;
    EXPECT_EQ(copy.confirmation("Umum", "Grosir"),
              "Copy harga dari Umum to Grosir?\rdikurangi 10%\r2 digit belakang koma");
    copy.ChangePercent = 0;
    EXPECT_EQ(copy.confirmation("Umum", "Grosir"), "Copy prices from Umum to Grosir?\r2 digit belakang koma");
}

class PriceCopyTest : public PricesFixture {
protected:
    // Builds a copy on the fixture company, leaving ItemID and ItemTypeID at their defaults so
    // that a run covers every item.
    inventory::PriceCopy copy(int from, int to, double percent, int decimals)
    {
        inventory::PriceCopy c(db());
        c.PriceListIDFrom = from;
        c.PriceListIDTo = to;
        c.ChangePercent = percent;
        c.DecimalPlaces = decimals;
        return c;
    }
};

// Copying Umum to Grosir at +10% with 0 decimals gives 1234.5678 → 1358.02458 → 1358, 12.345 →
// 13.5795 → 14, and -12.345 → -14. Ongkos Kirim (10003) has no Umum price, so its 50 stays.
TEST_F(PriceCopyTest, AnItemWithoutASourcePriceKeepsItsTargetPriceAndGetsNoRow)
{
    // Writing an empty price for such an item would wipe a target price the user kept: nothing
    // is written for it.
    const auto result = copy(1, 2, 10, 0).run();
    EXPECT_EQ(result.selected, 6);  // every item, unsold and deleted ones included
    // Only the three items with an Umum price are written.
    EXPECT_EQ(result.written, 3);
    EXPECT_EQ(prices(2), QStringList({"10000=1358.0000", "10001=14.0000", "10002=-14.0000", "10003=50.0000"}));
    EXPECT_EQ(prices(1).size(), 3);  // the source is untouched

    // The list shows the item without a price in either list empty.
    TfrmPrices* l = list();
    // On Grosir, the deleted item 10005, which has no price in either list, is still found in the
    // list.
    l->setPriceListID(2);
    ASSERT_TRUE(l->query().locate("ItemID", 10005));
    EXPECT_TRUE(l->query().isNull("UnitPrice"));
}

TEST_F(PriceCopyTest, TheSameListRaisesInPlaceAndATypeWinsOverAnItem)
{
    // +5% in place at two decimals: 1234.5678 → 1296.29619 → 1296.30, and 12.345 → 12.96225 →
    // 12.96.
    copy(1, 1, 5, 2).run();
    EXPECT_EQ(prices(1), QStringList({"10000=1296.3000", "10001=12.9600", "10002=-12.9600"}));

    // With both a type and an item set, only the type's item 10003 is selected. So 10000 keeps
    // 1296.30 and 10003 gets Grosir's 50.
    auto byType = copy(2, 1, 0, 2);
    byType.ItemTypeID = 2;  // Ongkos Kirim only
    byType.ItemID = 10000;
    EXPECT_EQ(byType.run().selected, 1);
    EXPECT_EQ(prices(1), QStringList({"10000=1296.3000", "10001=12.9600", "10002=-12.9600", "10003=50.0000"}));

    auto byItem = copy(2, 1, 0, 2);
    // With an item alone, Grosir's 7 is copied onto 10000.
    byItem.ItemID = 10000;
    EXPECT_EQ(byItem.run().written, 1);
    EXPECT_EQ(prices(1).first(), "10000=7.0000");

    auto nothing = copy(2, 1, 0, 2);
    // A type with no items selects nothing and writes nothing.
    nothing.ItemTypeID = 9;
    EXPECT_EQ(nothing.run().selected, 0);
}

TEST_F(PriceCopyTest, AFailureOnTheThirdWriteLeavesTheTargetAsItWasAndNothingShowsBeforeTheCommit)
{
    // Sets every Grosir price to one value and gives Umum prices to 10003 and 10004, so five items
    // have a source. Then adds a temporary trigger that counts inserts into Price and aborts the
    // third.
    testing_support::runScript(db(), 
        "UPDATE Price SET UnitPrice = 10000 WHERE PriceListID = 2;"
        "INSERT INTO Price (PriceListID, ItemID, UnitPrice) VALUES (1, 10003, 880000), (1, 10004, 10000);"
        "CREATE TEMP TABLE Writes (n INT);"
        "INSERT INTO Writes VALUES (0);"
        "CREATE TEMP TRIGGER FailThird BEFORE INSERT ON main.Price BEGIN"
        " UPDATE Writes SET n = n + 1;"
        " SELECT RAISE(ABORT, 'disk penuh') WHERE (SELECT n FROM Writes) = 3;"
        " END;");
    const QStringList before = prices(2);
    // A second connection on the same file sees only committed rows, so it shows whether writes
    // are visible before the commit.
    auto other = db::Database::open(db().path());
    QStringList seenMeanwhile;
    // Passed to run as its progress callback. Each call rereads Grosir through the other
    // connection and keeps the latest result.
    const auto readOther = [&](int, int) {
        auto st = other->prepare("SELECT ItemID, UnitPrice FROM Price WHERE PriceListID = 2 ORDER BY ItemID");
        QStringList seen;
        while (st.step())
            seen << QString::number(st.getInt64(0)) + "=" + QString::fromStdString(st.getMoney(1).toString());
        seenMeanwhile = seen;
    };
    // The aborted insert comes out of run as db::DbError, and every earlier write of the run is
    // undone.
    EXPECT_THROW(copy(1, 2, 10, 2).run(readOther), db::DbError);
    EXPECT_EQ(seenMeanwhile, before);  // after two writes, another connection saw the old prices
    EXPECT_EQ(prices(2), before);
    // The failure leaves no transaction open on the fixture connection.
    EXPECT_FALSE(db().inTransaction());

    // Without the failure the same run writes all of them.
    testing_support::runScript(db(), "DROP TRIGGER FailThird");
    // Once the trigger is dropped, all five Umum prices are copied.
    EXPECT_EQ(copy(1, 2, 10, 2).run().written, 5);
}

// ---------------------------------------------------------------------------------------
// The dialog

TEST_F(PriceCopyTest, TheDialogRefusesWhatCannotBeCopiedAndKeepsTheFocusOnIt)
{
    TfrmPrices* l = list();
    // focus is the object name of the widget expected to hold focus after OK is refused. The
    // percentage must lie between -90 and 300, and the decimals between 0 and 4.
    const struct {
        int from, to;
        const char* percent;
        const char* decimals;
        const char* focusedEdit;  // the edit the user is still in
        const char* message;
        const char* focus;
    } cases[] = {
        {0, 2, "10", "2", nullptr, "Dari daftar harga yang dicopy harus dipilih", "cboPriceListFrom"},
        {1, 0, "10", "2", nullptr, "Ke daftar harga yang dicopy harus dipilih", "cboPriceListTo"},
        {1, 1, "0", "2", "editChange", "Nilai persentase perubahan harus diisi, jika daftar harga Dari = Ke",
         "editChange"},
        {1, 1, "0.00000005", "2", "editChange", "Nilai persentase perubahan harus diisi, jika daftar harga Dari = Ke",
         "editChange"},
        {1, 2, "300.5", "2", "editChange", "Nilai persentase perubahan harus diantara -90 sampai 300", "editChange"},
        {1, 2, "-90.5", "2", "editChange", "Nilai persentase perubahan harus diantara -90 sampai 300", "editChange"},
        {1, 2, "10", "5", "editDecimalPlaces", "Nilai digit belakang koma harus diantara 0 sampai 4",
         "editDecimalPlaces"},
        {1, 2, "sepuluh", "2", "editChange", "'sepuluh' bukan angka yang sah.", "editChange"},
        {1, 2, "10", "1.5", "editDecimalPlaces", "'1.5' bukan bilangan bulat yang sah.", "editDecimalPlaces"},
    };
    // Each case fills the dialog, presses OK, records whether the dialog stayed open and where
    // focus went, then cancels it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        prompter.messages.clear();
        QString focused;
        bool stayedOpen = false;
        testing_support::ModalScript script;
        // The handler runs while the modal dialog is open, and mnuCopyClick returns once Cancel
        // closes it.
        script.then<TfrmCopyPrices>("frmCopyPrices", [&](TfrmCopyPrices& d) {
            d.setPriceListIDFrom(c.from);
            d.setPriceListIDTo(c.to);
            d.editChange->setText(QString::fromLatin1(c.percent));
            d.editDecimalPlaces->setText(QString::fromLatin1(c.decimals));
            if (c.focusedEdit) d.findChild<QLineEdit*>(c.focusedEdit)->setFocus();
            d.btnOK->click();
            stayedOpen = d.isVisible();
            // focusWidget can be null when no widget has focus.
            if (QApplication::focusWidget()) focused = QApplication::focusWidget()->objectName();
            d.btnCancel->click();
        });
        l->mnuCopyClick();
        ASSERT_TRUE(script.done());
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(prompter.lastText(), c.message);
        EXPECT_EQ(focused, c.focus);
    }
    // After every refusal, Grosir still holds the fixture's prices.
    EXPECT_EQ(prices(2), QStringList({"10000=7.0000", "10003=50.0000"}));

    // An open price editor is brought forward instead: nothing is asked or copied.
    ASSERT_TRUE(l->query().locate("ItemID", 10003));
    // The list is still on Umum, and this opens the editor for 10003, which remains open during
    // the copy attempt.
    l->findChild<QAction*>("mnuEdit")->trigger();
    prompter.messages.clear();
    bool stayedOpen = false;
    testing_support::ModalScript script;
    script.then<TfrmCopyPrices>("frmCopyPrices", [&](TfrmCopyPrices& d) {
        d.setPriceListIDFrom(1);
        d.setPriceListIDTo(2);
        d.btnOK->click();
        stayedOpen = d.isVisible();
        d.btnCancel->click();
    });
    l->mnuCopyClick();
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(prices(2), QStringList({"10000=7.0000", "10003=50.0000"}));
}

TEST_F(PriceCopyTest, TheDialogAsksCopiesWithProgressAndReRunsTheListOfTheTarget)
{
    // The target list is shown and placed on 10001, so the rerun after the copy can be checked to
    // stay there.
    TfrmPrices* l = list();
    l->setPriceListID(2);
    ASSERT_TRUE(l->query().locate("ItemID", 10001));

    // An empty decimals edit counts 0; No leaves the dialog open with nothing written.
    prompter.answers = {services::mrNo, services::mrYes};
    bool stayedOpen = false;
    int progress = -1;
    testing_support::ModalScript script;
    script.then<TfrmCopyPrices>("frmCopyPrices", [&](TfrmCopyPrices& d) {
        // A first showing starts at 0% and 2 decimals.
        EXPECT_EQ(d.editChange->text(), "0");
        EXPECT_EQ(d.editDecimalPlaces->text(), "2");
        d.setPriceListIDFrom(1);
        d.setPriceListIDTo(2);
        d.editChange->setFocus();
        d.editChange->setText("10");
        d.editDecimalPlaces->setFocus();  // leaving the percentage reads it
        d.editDecimalPlaces->setText("");
        d.btnOK->click();
        stayedOpen = d.isVisible();
        d.btnOK->click();
        // After Yes, the bar stands at the six selected items.
        progress = d.ProgressBar1->value();
    });
    l->mnuCopyClick();
    ASSERT_TRUE(script.done());
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].text, "Copy harga dari Umum to Grosir?\rdinaikan 10%\r0 digit belakang koma");
    EXPECT_EQ(progress, 6);
    EXPECT_EQ(l->query().asInt("ItemID"), 10001);
    // 12.345 at +10% is 13.5795, rounded at 0 decimals to 14.
    EXPECT_EQ(l->query().asMoney("UnitPrice").toString(), "14.0000");  // the list shows the new prices

    // The next showing starts from what was copied; Batal puts it back.
    testing_support::ModalScript again;
    // Target Umum and item type 2 are chosen on this showing, and Batal restores the previous
    // target and no type.
    again.then<TfrmCopyPrices>("frmCopyPrices", [&](TfrmCopyPrices& d) {
        EXPECT_EQ(d.editChange->text(), "10");
        EXPECT_EQ(d.editDecimalPlaces->text(), "0");
        EXPECT_EQ(d.ProgressBar1->value(), 0);
        d.setPriceListIDTo(1);
        d.cboItemType->setCurrentIndex(d.cboItemType->findData(2));
        // Qt emits activated only on user interaction, so it is emitted by hand for the dialog to
        // react.
        emit d.cboItemType->activated(d.cboItemType->currentIndex());
        d.btnCancel->click();
        EXPECT_EQ(d.PriceListIDTo(), 2);
        EXPECT_EQ(d.ItemTypeID(), 0);
    });
    l->mnuCopyClick();
    EXPECT_TRUE(again.done());
}

}  // namespace
