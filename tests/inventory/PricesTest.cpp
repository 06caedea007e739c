/*
 * Tests the prices window TfrmPrices and what it opens: the list of items with their price in the
 * chosen list, the single-price editor TfrmPrice, the filter, the copy and print entries, the
 * links with the items window, and the printed report. Everything runs on PricesFixture's company.
 * column reads one field across a dataset, and shown finds an open window. The fixture class adds
 * helpers that open the editor on an item and apply a type filter through the scripted filter
 * dialog.
 */
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "PricesFixture.h"
#include "core/ModalScript.h"
#include "core/ModuleOpener.h"
#include "core/Session.h"
#include "inventory/CopyPricesForm.h"
#include "inventory/ItemForm.h"
#include "inventory/PriceForm.h"
#include "inventory/PricesReport.h"
#include "platform/report/PreviewForm.h"

using namespace inventory_test;

namespace {

// Reads the field of every row in order, giving "-" for a null so that empty prices stay visible
// in comparisons.
QStringList column(db::Dataset& ds, const char* field)
{
    QStringList out;
    for (int row = 0; row < ds.recordCount(); ++row) {
        const db::Record r = ds.record(row);
        const QString name = QString::fromLatin1(field);
        out << (r.isNull(name) ? QStringLiteral("-") : r.asString(name));
    }
    return out;
}

// Returns the first visible top-level widget of type T, or nullptr when none is shown.
template <class T> T* shown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
    return nullptr;
}

class PricesTest : public PricesFixture {
protected:
    // Moves the list to the item and triggers Ubah. A null result means no editor appeared.
    TfrmPrice* editAt(TfrmPrices* l, qint64 itemId)
    {
        EXPECT_TRUE(l->query().locate("ItemID", itemId));
        l->findChild<QAction*>("mnuEdit")->trigger();
        return shown<TfrmPrice>();
    }
    // The filter dialog is modal, so its choice is scripted before mnuFilterClick is invoked by
    // name through the meta-object system.
    void filterBy(TfrmPrices* l, int type)
    {
        testing_support::ModalScript script;
        script.then<TfrmPricesFilter>("frmPricesFilter", [&](TfrmPricesFilter& f) {
            f.setItemTypeID(type);
            f.btnOK->click();
        });
        QMetaObject::invokeMethod(l, "mnuFilterClick");
        ASSERT_TRUE(script.done());
    }
};

// The default list Umum is chosen. Items 1001 to 1004 and 1006 are 10000 to 10003 and the deleted
// 10005, while the unsold 10004 (1005) is left out.
TEST_F(PricesTest, TheListShowsEverySoldItemWithItsPriceInTheChosenList)
{
    TfrmPrices* l = list();
    EXPECT_EQ(l->windowTitle(), "Harga");
    EXPECT_EQ(l->cboPriceList->currentText(), "Umum");  // the company's default
    EXPECT_FALSE(l->btnPriceList->isEnabled());         // the price lists window is not there yet
    // Deleted sold items are listed, unsold ones are not.
    EXPECT_EQ(column(l->query(), "ItemNo"), QStringList({"1001", "1002", "1003", "1004", "1006"}));
    EXPECT_EQ(column(l->query(), "UnitPrice"), QStringList({"1234.5678", "12.345", "-12.345", "-", "-"}));
    // Row 2 is -12.345, and the model shows a negative price in parentheses.
    EXPECT_EQ(l->model()->data(l->model()->index(2, 2)).toString(), "(12.345)");

    // Another list re-reads the prices and stays on the item.
    ASSERT_TRUE(l->query().locate("ItemID", 10003));
    l->cboPriceList->setCurrentIndex(l->cboPriceList->findData(2));
    // activated is emitted by hand, since setCurrentIndex alone does not emit it.
    emit l->cboPriceList->activated(l->cboPriceList->currentIndex());
    EXPECT_EQ(column(l->query(), "UnitPrice"), QStringList({"7", "-", "-", "50", "-"}));
    EXPECT_EQ(l->query().asInt("ItemID"), 10003);

    l->findChild<QAction*>("mnuSortDescription")->trigger();
    EXPECT_EQ(column(l->query(), "ItemDescription").first(), "Gula");

    // The shared item find moves the list to the item.
    testing_support::ModalScript script;
    // Typing 1002 in the find dialog moves the list to item 10001.
    script.then<TfrmItemsFind>("frmItemsFind", [&](TfrmItemsFind& f) {
        EXPECT_EQ(f.strFormCalledBy, "frmPrices");
        QTest::keyClicks(f.editItem, "1002");
        f.btnOK->click();
    });
    l->findChild<QAction*>("mnuFind")->trigger();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(l->query().asInt("ItemID"), 10001);
}

TEST_F(PricesTest, WithoutADefaultTheFirstListByNameIsChosen)
{
    // With no default list, Grosir comes before Umum by name.
    db().exec("UPDATE Company SET DfltPriceListID = 0");
    core::Session::current().company().load(db());
    EXPECT_EQ(list()->cboPriceList->currentText(), "Grosir");
}

TEST_F(PricesTest, EditingAPriceTheListLacksStoresItOnlyOnSave)
{
    TfrmPrices* l = list();
    // 10003 has no Umum price, so the editor opens on a price that is not yet stored.
    TfrmPrice* e = editAt(l, 10003);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), "Harga: Ongkos Kirim - Umum");
    EXPECT_EQ(e->txtPriceListName->text(), "Umum");
    EXPECT_EQ(prices(1).size(), 3);
    e->btnCancelClick();
    // Deferred deletes are processed so the cancelled editor is gone before the next one opens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(prices(1).size(), 3);  // Batal leaves no row

    e = editAt(l, 10003);
    type(e->editUnitPrice, "25.5");
    e->btnOKClick();
    EXPECT_FALSE(e->isVisible());
    // The new row sorts last by item, and the list stays on the item with the saved price.
    EXPECT_EQ(prices(1).last(), "10003=25.5000");
    EXPECT_EQ(l->query().asInt("ItemID"), 10003);
    EXPECT_EQ(l->query().asMoney("UnitPrice").toString(), "25.5000");

    // A stored price is changed in place; Enter in the grid edits as Ubah does.
    ASSERT_TRUE(l->query().locate("ItemID", 10000));
    QTest::keyClick(l->grid(), Qt::Key_Return);
    e = shown<TfrmPrice>();
    ASSERT_NE(e, nullptr);
    // The editor shows the stored price with a thousands separator.
    EXPECT_EQ(e->editUnitPrice->text(), "1,234.5678");
    type(e->editUnitPrice, "1300");
    e->btnOKClick();
    EXPECT_EQ(prices(1).first(), "10000=1300.0000");
}

// Another connection inserts Grosir's 10001 price after the editor opened on a missing row. On
// save the editor warns, loads the other user's 99, stays open in Edit, and lets the next save
// overwrite it.
TEST_F(PricesTest, APriceAnotherUserStoredMeanwhileIsTakenOverWithAWarning)
{
    TfrmPrices* l = list();
    l->setPriceListID(2);
    TfrmPrice* e = editAt(l, 10001);
    ASSERT_NE(e, nullptr);
    type(e->editUnitPrice, "5");
    auto other = db::Database::open(db().path());
    other->exec("INSERT INTO Price (PriceListID, ItemID, UnitPrice) VALUES (2, 10001, 990000)");
    prompter.messages.clear();
    e->btnOKClick();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].kind, services::MsgKind::Warning);
    EXPECT_EQ(prompter.lastText(),
              "Data harga yang ditambahkan untuk item /daftar harga telah dibuat sejak data terakhir ditampilkan.\r"
              "Data telah diperbaharui.");
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->header().state(), db::DatasetState::Edit);
    // The editor shows the price at two decimals.
    EXPECT_EQ(e->editUnitPrice->text(), "99.00");
    EXPECT_EQ(prices(2), QStringList({"10000=7.0000", "10001=99.0000", "10003=50.0000"}));

    type(e->editUnitPrice, "5");
    e->btnOKClick();
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(prices(2), QStringList({"10000=7.0000", "10001=5.0000", "10003=50.0000"}));
}

TEST_F(PricesTest, EditAndPrintNeedAPriceList)
{
    TfrmPrices* l = list();
    // List 0 means no list, so every price is empty.
    l->setPriceListID(0);
    EXPECT_EQ(column(l->query(), "UnitPrice"), QStringList({"-", "-", "-", "-", "-"}));
    // Each command needs a price list, shows its own message, and opens no editor.
    for (auto [command, message] : {std::pair{"mnuEdit", "You must select a price list before you can edit a price"},
                                    {"mnuPrint", "You must select a price list before you can print prices"}}) {
        prompter.messages.clear();
        l->findChild<QAction*>(command)->trigger();
        EXPECT_FALSE(shown<TfrmPrice>());
        EXPECT_EQ(prompter.lastText(), message);
    }
}

TEST_F(PricesTest, ThePriceCopyAndThePrintAreOfferedAndOpenTheirWindows)
{
    TfrmPrices* l = list();
    EXPECT_TRUE(l->btnCopy->isVisible());
    EXPECT_TRUE(l->mnuCopy->isVisible());
    auto* print = l->findChild<QAction*>("mnuPrint");
    EXPECT_TRUE(print->isVisible());

    testing_support::ModalScript script;
    bool copyShown = false;
    script.then<TfrmCopyPrices>("frmCopyPrices", [&](TfrmCopyPrices& d) {
        copyShown = d.isVisible();
        d.btnCancel->click();
    });
    // A mouse click on the button opens the copy dialog, as the menu entry does.
    QTest::mouseClick(l->btnCopy, Qt::LeftButton);
    ASSERT_TRUE(script.done());
    EXPECT_TRUE(copyShown);

    print->trigger();
    auto* preview = shown<TfrmPreview>();
    ASSERT_NE(preview, nullptr);
    EXPECT_GT(preview->document().pages.size(), 0u);
    TfrmPreview::closeAll();
    // The print must finish without any message.
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
}

// Filtering by type 1 swaps the sold-items condition for the type condition. This brings in the
// unsold 1005, drops 1004, and marks the title.
TEST_F(PricesTest, TheFilterShowsUnsoldItemsOfTheTypeAndResetReturnsToTheSoldItems)
{
    TfrmPrices* l = list();
    filterBy(l, 1);
    EXPECT_EQ(l->query().condition(), "WHERE (ItemTypeID = :fItemTypeID)");
    EXPECT_EQ(column(l->query(), "ItemNo"), QStringList({"1001", "1002", "1003", "1005", "1006"}));
    EXPECT_EQ(l->windowTitle(), "Harga (Filter)");

    testing_support::ModalScript script;
    script.then<TfrmPricesFilter>("frmPricesFilter", [&](TfrmPricesFilter& f) {
        EXPECT_EQ(f.windowTitle(), "Filter Daftar Harga");
        // Reset followed by OK returns to the sold-items condition and the plain title.
        f.btnReset->click();
        f.btnOK->click();
    });
    QMetaObject::invokeMethod(l, "mnuFilterClick");
    ASSERT_TRUE(script.done());
    EXPECT_EQ(l->query().condition(), "WHERE I.Sold = 1");
    EXPECT_EQ(column(l->query(), "ItemNo"), QStringList({"1001", "1002", "1003", "1004", "1006"}));
    EXPECT_EQ(l->windowTitle(), "Harga");

    // The main menu's reopening drops a filter too.
    filterBy(l, 2);
    // The callback accepts every check, and reopening returns the same window with the filter
    // dropped.
    core::ModuleOpener opener([](const QString&, const QString&) { return true; });
    ASSERT_EQ(opener.open(*core::moduleEntry("mnuPricesClick")), l);
    EXPECT_EQ(l->query().condition(), "WHERE I.Sold = 1");
}

TEST_F(PricesTest, TheItemListsHargaAndTheItemCommandOpenEachOther)
{
    auto* items = ui::WindowRegistry::instance().findOrCreate<TfrmItems>("frmItems");
    items->show();
    // Harga in the items window opens the prices window on the same item, 10002.
    EXPECT_TRUE(items->btnPrices->isEnabled());
    ASSERT_TRUE(items->query().locate("ItemID", 10002));
    items->mnuPricesClick();
    TfrmPrices* l = ui::WindowRegistry::instance().find<TfrmPrices>("frmPrices");
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->isVisible());
    EXPECT_EQ(l->query().asInt("ItemID"), 10002);

    // Item in the prices window opens the item editor on the current item, which has item number
    // 1003.
    l->findChild<QAction*>("mnuItem")->trigger();
    auto* editor = shown<TfrmItem>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->editItemNo->text(), "1003");
    editor->btnCancelClick();
}

TEST_F(PricesTest, ThePrintedListLeavesOutItemsWithoutAPrice)
{
    // Grosir with sold items only: just 1001 and 1004 have prices, so only they are printed, at
    // two decimals.
    TrptPrices r(db(), "WHERE I.Sold = 1", "ORDER BY ItemNo", {{"PriceListID", 2}}, "Daftar Harga: Grosir", false);
    const report::Page page = r.render().pages.at(0);
    EXPECT_EQ(page.texts("title"), QStringList({"Harga"}));
    EXPECT_EQ(page.texts("lblCaption"), QStringList({"Daftar Harga: Grosir"}));
    EXPECT_EQ(page.texts("ItemNo"), QStringList({"1001", "1004"}));
    EXPECT_EQ(page.texts("UnitPrice"), QStringList({"7.00", "50.00"}));
}

}  // namespace
