/*
 * Drives the vendor item picker the way a document line opens it. pickVendorItem shows the dialog
 * modally, a ModalScript runs the test's actions inside it once it appears, and the chosen
 * identifier comes back, or none when the dialog is rejected. The tests cover which rows a vendor
 * and an item choice leave in the list, the caption, search as a number or description is typed,
 * and the refusal of a suspended row.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "PurchasingFixture.h"
#include "core/ModalScript.h"
#include "purchasing/VendorItemSearchForm.h"
#include "support/TestDoubles.h"

using namespace purchasing_test;

namespace {

class VendorItemSearchTest : public PurchasingFixture {
protected:
    // Collects VItemNo from every row of the picker's table and sorts the list, so the checks do
    // not depend on the table's own order.
    static QStringList shown(const purchasing::TfrmVendorItemSearch& p)
    {
        QStringList numbers;
        for (int row = 0; row < p.tblVendItem.recordCount(); ++row)
            numbers << p.tblVendItem.record(row).asString("VItemNo");
        numbers.sort();
        return numbers;
    }
    // Opens the picker as a document line does and runs `act` inside it.
    std::optional<qint64> pick(const purchasing::VendorItemPick& request,
                               const std::function<void(purchasing::TfrmVendorItemSearch&)>& act)
    {
        // A visible parent for the modal picker; it lives only for the length of this call.
        QWidget opener;
        opener.show();
        testing_support::ModalScript script;
        // The script is set up before the call because pickVendorItem blocks until the dialog
        // closes; `act` runs once frmVendorItemSearch appears.
        script.then<purchasing::TfrmVendorItemSearch>("frmVendorItemSearch", act);
        const std::optional<qint64> chosen = purchasing::pickVendorItem(&opener, {}, request);
        // done() confirms `act` actually ran, so the checks inside it could not have been skipped
        // without notice.
        EXPECT_TRUE(script.done());
        return chosen;
    }
};

TEST_F(VendorItemSearchTest, OffersTheVendorsLiveRowsNarrowedByTheItem)
{
    // Vendor 0 means no vendor is passed; the caption then carries no vendor name.
    const struct {
        qint64 vendor;
        qint64 item;  // chosen in the item box; 0 for none
        QStringList rows;
        const char* caption;
    } cases[] = {
        {7, 0, {"G-1", "T-7"}, "Item Supplier - Sinar"},  // X-9 is deleted, T-1 another vendor's
        {7, 10000, {"T-7"}, "Item Supplier - Sinar"},
        {0, 10001, {"AB-1", "G-1"}, "Item Supplier"},
        {0, 0, {"AB-1", "G-1", "T-1", "T-7"}, "Item Supplier"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption + std::to_string(c.item));
        purchasing::VendorItemPick request;
        request.vendorId = c.vendor;
        // A name is passed only along with a vendor; it shows in the caption after " - ".
        request.vendorName = c.vendor ? QStringLiteral("Sinar") : QString();
        pick(request, [&](purchasing::TfrmVendorItemSearch& p) {
            EXPECT_EQ(p.windowTitle(), c.caption);
            // The item box opens empty, so at first only the vendor narrows the rows.
            EXPECT_EQ(p.cboItem->currentIndex(), -1);
            if (c.item) {
                p.cboItem->setCurrentIndex(p.cboItem->findData(c.item));
                // Setting the index from code does not emit activated, so the signal is emitted by
                // hand to act as a user's choice, which is what narrows the rows.
                emit p.cboItem->activated(p.cboItem->currentIndex());
            }
            EXPECT_EQ(shown(p), c.rows);
            if (c.item) {
                // Emptying the box shows the vendor's rows again.
                p.cboItem->setFocus();
                QTest::keyClick(p.cboItem, Qt::Key_Delete);
                EXPECT_EQ(p.cboItem->currentIndex(), -1);
                // Emptying the box brings back vendor 7's two live rows (G-1, T-7), or all four
                // when no vendor was passed.
                EXPECT_EQ(shown(p).size(), c.vendor ? 2 : 4);
            }
            // Rejecting makes pick return no value, so the next case opens a fresh dialog.
            p.reject();
        });
    }
}

TEST_F(VendorItemSearchTest, SearchesAsTypedAndRefusesASuspendedRow)
{
    purchasing::VendorItemPick request;
    // The typed lowercase 'g' shows in the search box as "G" and moves the selection to the first
    // matching row, identifier 2.
    request.passedKey = QLatin1Char('g');  // typed in the opener's cell
    std::optional<qint64> chosen = pick(request, [](purchasing::TfrmVendorItemSearch& p) {
        EXPECT_EQ(p.editFindVItemNo->text(), "G");
        EXPECT_EQ(p.VItemID(), 2);
        // Another letter that matches nothing is dropped; the selection stays.
        QTest::keyClicks(p.editFindVItemNo, "z");
        EXPECT_EQ(p.editFindVItemNo->text(), "G");
        EXPECT_EQ(p.VItemID(), 2);
        p.btnOK->click();
    });
    // OK returns the identifier of the selected row.
    EXPECT_EQ(chosen, 2);

    chosen = pick({}, [this](purchasing::TfrmVendorItemSearch& p) {
        p.editFindVItemNo->setFocus();
        // No key is passed this time; typing "ab" selects AB-1, whose identifier is 5.
        QTest::keyClicks(p.editFindVItemNo, "ab");
        EXPECT_EQ(p.editFindVItemNo->text(), "ab");
        EXPECT_EQ(p.VItemID(), 5);
        // Entering the other box empties this one; the description search ignores case.
        p.editFindVItemDescription->setFocus();
        // Focus entering the description box is enough to clear the number box.
        EXPECT_EQ(p.editFindVItemNo->text(), "");
        QTest::keyClicks(p.editFindVItemDescription, "tepung c");
        // "tepung c" matches "Tepung Cakra" (T-7), identifier 3, although the typed text is lower
        // case.
        EXPECT_EQ(p.VItemID(), 3);
        // A click on the suspended row refuses it and the dialog stays.
        const QModelIndex cell = p.grid->model()->index(p.tblVendItem.currentRow(), 0);
        // A click on the first cell of the current row, which is the suspended T-7, is taken as a
        // choice and refused with a message.
        QTest::mouseClick(p.grid->viewport(), Qt::LeftButton, {}, p.grid->visualRect(cell).center());
        EXPECT_EQ(prompter.lastText(), "Item supplier 'T-7: Tepung Cakra' telah ditangguhkan.");
        EXPECT_TRUE(p.isVisible());
        p.reject();
    });
    // The dialog was rejected, so no identifier comes back.
    EXPECT_FALSE(chosen);
}

}  // namespace
