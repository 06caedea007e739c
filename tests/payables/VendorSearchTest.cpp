/*
 * Tests the vendor pick dialog opened by pickVendorForEdit. pick runs the step against the dialog
 * while it is modal and returns the chosen vendor id, or nullopt when nothing was picked. The
 * tests cover: a typed key that seeds the number search, name search that ignores case, the type
 * filter with deleted vendors hidden, refusal of a suspended vendor unless allowSuspended is set,
 * and picking by moving to another grid column.
 */
#include <QComboBox>
#include <QSignalSpy>
#include <QTableView>

#include "PayablesFixture.h"
#include "payables/VendorSearchForm.h"

using namespace payables_test;

namespace {

class VendorSearchTest : public PayablesFixture {
protected:
    std::optional<qint64> pick(const payables::VendorPick& p,
                               const std::function<void(payables::TfrmVendorSearch&)>& step)
    {
        // The modal dialog is cast to TfrmVendorSearch so the step can reach its fields and grid.
        return ledger_test::inModal([&](QDialog& d) { step(static_cast<payables::TfrmVendorSearch&>(d)); },
                                    [&] { return payables::pickVendorForEdit(&opener, p); });
    }
    // The line edit passed as the opener of the pick.
    QLineEdit opener;
};

TEST_F(VendorSearchTest, ATypedKeyStartsTheNumberSearchAndAMissBeepsAndKeepsTheText)
{
    payables::VendorPick p;
    p.passedKey = QLatin1Char('a');  // typed as its key: the capital
    const auto chosen = pick(p, [](payables::TfrmVendorSearch& s) {
        EXPECT_EQ(s.windowTitle(), "Supplier");
        EXPECT_TRUE(s.editFindVendorNo->hasFocus());
        EXPECT_EQ(s.editFindVendorNo->text(), "A");
        EXPECT_EQ(s.VendorID(), 10000);
        // nothingFound is emitted once per keystroke that matches no vendor.
        QSignalSpy beeps(&s, &ui::PickDialog::nothingFound);
        // "A-" still matches but "A-9" does not, so there is one miss and the 9 is dropped.
        QTest::keyClicks(s.editFindVendorNo, "-9");
        EXPECT_EQ(beeps.count(), 1);
        EXPECT_EQ(s.editFindVendorNo->text(), "A-");
        // Names ignore case.
        s.editFindVendorName->setFocus();
        // Moving focus to the name field clears the number field, so the two searches do not
        // combine.
        EXPECT_EQ(s.editFindVendorNo->text(), "");
        QTest::keyClicks(s.editFindVendorName, "BU");
        EXPECT_EQ(s.VendorID(), 10001);
        s.editFindVendorNo->setFocus();
        QTest::keyClicks(s.editFindVendorNo, "a");
        EXPECT_EQ(s.VendorID(), 10003);
        QTest::keyClick(s.editFindVendorNo, Qt::Key_Return);
    });
    EXPECT_EQ(chosen, std::optional<qint64>(10003));
}

TEST_F(VendorSearchTest, DeletedVendorsAreNotOfferedAndATypeFilterNarrowsTheGrid)
{
    payables::VendorPick p;
    p.byName = true;
    pick(p, [this](payables::TfrmVendorSearch& s) {
        EXPECT_TRUE(s.editFindVendorName->hasFocus());
        // The sort ignores case, which puts "bumi Raya" between Anugerah and Delta. No deleted
        // vendor appears.
        EXPECT_EQ(column(s.tblVendor, "VendorName"), QStringList({"Abadi Jaya", "Anugerah", "bumi Raya", "Delta"}));
        // setCurrentIndex alone does not emit activated in Qt, so the signal is emitted by hand to
        // mimic a user's choice.
        const auto choose = [&](int type) {
            const int index = s.cboVendorType->findData(type);
            s.cboVendorType->setCurrentIndex(index);
            emit s.cboVendorType->activated(index);
        };
        choose(1);
        EXPECT_EQ(column(s.tblVendor, "VendorNo"), QStringList({"A-01"}));
        EXPECT_EQ(s.tblVendor.asString("TypeName"), "Lokal");
        choose(3);
        // Type 3 has no vendors, so the filtered grid is empty.
        EXPECT_EQ(s.tblVendor.recordCount(), 0);
        s.cboVendorType->setFocus();
        // Delete on the combo clears the filter: no type is selected and all four vendors return.
        QTest::keyClick(s.cboVendorType, Qt::Key_Delete);
        EXPECT_EQ(s.tblVendor.recordCount(), 4);
        EXPECT_EQ(s.cboVendorType->currentIndex(), -1);
    });
}

TEST_F(VendorSearchTest, ASuspendedVendorIsRefusedWithTheDialogOpenUnlessAllowed)
{
    payables::VendorPick p;
    p.currentVendorId = 10001;
    // Clearing the messages ensures lastText comes from this pick only.
    prompter.messages.clear();
    auto chosen = pick(p, [](payables::TfrmVendorSearch& s) {
        EXPECT_EQ(s.VendorID(), 10001);
        // OK on a suspended vendor keeps the dialog open, and the pick ends with nothing chosen.
        s.btnOKClick();
        EXPECT_TRUE(s.isVisible());
    });
    EXPECT_EQ(chosen, std::nullopt);
    EXPECT_EQ(prompter.lastText(), "Supplier 'B-02: bumi Raya' telah ditangguhkan.");

    // With allowSuspended set, the same vendor is accepted.
    p.allowSuspended = true;
    chosen = pick(p, [](payables::TfrmVendorSearch& s) { s.btnOKClick(); });
    EXPECT_EQ(chosen, std::optional<qint64>(10001));
}

TEST_F(VendorSearchTest, MovingToAnotherColumnPicksAndASuspendedVendorIsRefusedOncePerMove)
{
    payables::VendorPick p;
    p.currentVendorId = 10003;
    auto chosen = pick(p, [](payables::TfrmVendorSearch& s) {
        const int row = s.tblVendor.currentRow();
        s.grid->setFocus();
        // Moving to a row in the same column does not pick.
        s.grid->setCurrentIndex(s.grid->model()->index(row, 0));
        EXPECT_TRUE(s.isVisible());  // moving within the column does not pick
        QTest::keyClick(s.grid, Qt::Key_Right);
    });
    EXPECT_EQ(chosen, std::optional<qint64>(10003));

    p.currentVendorId = 10001;  // suspended
    prompter.messages.clear();
    chosen = pick(p, [this](payables::TfrmVendorSearch& s) {
        const int row = s.tblVendor.currentRow();
        s.grid->setCurrentIndex(s.grid->model()->index(row, 0));
        // The count taken before the moves lets each refusal be counted.
        const size_t shown = prompter.messages.size();
        // A click on another column's cell moves there and picks: one refusal.
        const QRect cell = s.grid->visualRect(s.grid->model()->index(row, 1));
        QTest::mouseClick(s.grid->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(s.grid->currentIndex().column(), 1);
        // The click moves to column 1 and tries once to pick, giving exactly one refusal.
        EXPECT_EQ(prompter.messages.size(), shown + 1);
        EXPECT_TRUE(s.isVisible());
        QTest::keyClick(s.grid, Qt::Key_Right);
        EXPECT_EQ(prompter.messages.size(), shown + 2);
        EXPECT_TRUE(s.isVisible());
    });
    EXPECT_EQ(chosen, std::nullopt);
    EXPECT_EQ(prompter.lastText(), "Supplier 'B-02: bumi Raya' telah ditangguhkan.");
}

}  // namespace
