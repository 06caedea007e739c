/*
 * Builds the single-price editor on the generic record editor and loads the row for one price list
 * and one item. openPrice stores both ids, then reopens the header dataset under the list-and-item
 * condition; when no row comes back it starts a new record, and the onNewRecord handler fills that
 * record from the stored ids. takeOverStoredRow discards the unsaved buffer, re-reads the same
 * condition and, if a row now exists, puts it in edit mode with a warning. showEvent builds the
 * title from the two labels openPrice fills, so openPrice must run before the window is shown.
 */
#include "inventory/PriceForm.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/FelqUtils.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenScale.h"

namespace {

const QString UnitPrice = QStringLiteral("UnitPrice");
// Both parameters are set by openPrice before the header opens, so the header only ever holds rows
// of that one list-and-item pair.
const QString ByListAndItem = QStringLiteral("WHERE (PriceListID = :PriceListID) AND (ItemID = :ItemID)");

}  // namespace

// The list shows every item once, so a saved price is found there by its item.
TfrmPrice::TfrmPrice(db::Database& db)
    : ui::RecordEditor(db, ui::tableEditorSettings(QStringLiteral("frmPrice"), QStringLiteral("Price"),
                                                   QStringLiteral("ItemID"), QStringLiteral("frmPrices")))
{
    setWindowTitle(QStringLiteral("Harga"));
    // A new price belongs to the list and item it was opened for; those are not the user's
    // changes, so an untouched new price closes without a question.
    header().onNewRecord += [this](db::Dataset& ds) {
        // The values come from priceListId_ and itemId_, which openPrice assigns before it can
        // call openNew, so a new row always carries the pair it was opened for.
        ds.setValue(QStringLiteral("PriceListID"), priceListId_);
        ds.setValue(QStringLiteral("ItemID"), itemId_);
    };

    pageControl = new QTabWidget(headerPanel());
    pageControl->setObjectName(QStringLiteral("pageControl"));
    tabData = new QWidget;
    tabData->setObjectName(QStringLiteral("tabData"));
    pageControl->addTab(tabData, QStringLiteral("Data"));

    editUnitPrice = new QLineEdit(tabData);
    editUnitPrice->setObjectName(QStringLiteral("editUnitPrice"));
    // Shown with thousands separators, two to five decimals and negatives in parentheses; edited
    // with the same decimals but no separators.
    header()
        .declareField(UnitPrice)
        .setDisplayFormat(QStringLiteral("#,###,##0.00###;(#,###,##0.00###)"))
        .setEditFormat(QStringLiteral("0.00###"));
    bindEdit(editUnitPrice, UnitPrice);
    txtItemDescription = new QLabel(tabData);
    txtItemDescription->setObjectName(QStringLiteral("txtItemDescription"));
    txtPriceListName = new QLabel(tabData);
    txtPriceListName->setObjectName(QStringLiteral("txtPriceListName"));
    for (QLabel* text : {txtItemDescription, txtPriceListName}) text->setFrameShape(QFrame::StyledPanel);

    auto* form = new QFormLayout(tabData);
    form->addRow(QStringLiteral("Harga Satuan:"), editUnitPrice);
    form->addRow(QStringLiteral("Item:"), txtItemDescription);
    form->addRow(QStringLiteral("Daftar Harga:"), txtPriceListName);
    auto* layout = new QVBoxLayout(headerPanel());
    layout->addWidget(pageControl);
    stretchHeader();

    core::InstallEnterAsTab(editUnitPrice);
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    resize(360, 170);
    ui::ScreenScale::instance().scaleClientSize(this);
}

void TfrmPrice::openPrice(int priceListId, qint64 itemId, const QString& itemDescription, const QString& priceListName)
{
    priceListId_ = priceListId;
    itemId_ = itemId;
    txtItemDescription->setText(itemDescription);
    txtPriceListName->setText(priceListName);
    // Closing first lets the new condition and parameters take effect on the reopen, so the same
    // editor can be pointed at another pair.
    header().close();
    header().setCondition(ByListAndItem);
    header().setParam(QStringLiteral("PriceListID"), priceListId);
    header().setParam(QStringLiteral("ItemID"), itemId);
    header().open();
    // No stored row for the pair means a new, unsaved row in memory.
    if (header().isEmpty()) openNew();
}

bool TfrmPrice::takeOverStoredRow()
{
    // The unsaved new row is dropped before the re-read; when the list still holds no row for the
    // pair, the method returns false with that buffer already cancelled.
    buffer().cancel();
    header().close();
    header().open();
    if (header().isEmpty()) return false;
    header().edit();
    ui::focusControl(editUnitPrice);
    ui::showWarning(QStringLiteral("Data harga yang ditambahkan untuk item /daftar harga telah dibuat sejak data "
                                   "terakhir ditampilkan.\rData telah diperbaharui."),
                    this);
    return true;
}

void TfrmPrice::showEvent(QShowEvent* event)
{
    ui::RecordEditor::showEvent(event);
    // Show events from the window system, such as a restore, keep the current tab, focus and title
    // instead of resetting them.
    if (event->spontaneous()) return;
    pageControl->setCurrentWidget(tabData);
    editUnitPrice->setFocus(Qt::OtherFocusReason);
    setWindowTitle(QStringLiteral("Harga: ") + txtItemDescription->text() + QStringLiteral(" - ") +
                   txtPriceListName->text());
}
