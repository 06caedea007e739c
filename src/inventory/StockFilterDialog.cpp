/*
 * Builds a filter dialog with an item number box, an item description box and a warehouse box, and
 * keeps the number and the description in step. Typing a number selects its item by exact lookup,
 * with the description box's signals blocked. Choosing a description writes back that item's
 * number. The choices are refilled on each show, and the current choice is kept. The number is
 * checked when focus leaves its box, unless focus moves to Cancel, Reset or OK or the dialog is
 * closing, which `closing_` marks for the length of done().
 */
#include "inventory/StockFilterDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "core/LookUpsData.h"
#include "core/Security.h"
#include "core/Session.h"
#include "platform/ui/ListOpening.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace inventory {

namespace {

// The item table's key and number columns, looked up both ways: number to key while typing, and
// key to number when a description is chosen.
const QString ItemKey = QStringLiteral("ItemID");
const QString ItemNumber = QStringLiteral("ItemNo");

}  // namespace

StockFilterDialog::StockFilterDialog(const QString& instance, const QString& caption, const QString& notFoundSuffix,
                                     QWidget* parent)
    : ui::FilterDialog(parent), notFoundSuffix_(notFoundSuffix)
{
    setObjectName(instance);
    setWindowTitle(caption);
    editItem = ui::named(new QLineEdit(choices), "editItem");
    editItem->setMaxLength(15);
    cboItem = ui::named(new QComboBox(choices), "cboItem");
    cboItem->setMinimumContentsLength(30);
    cboWarehouse = ui::named(new QComboBox(choices), "cboWarehouse");
    form_ = new QFormLayout(choices);
    form_->setContentsMargins(0, 0, 0, 0);
    form_->addRow(QStringLiteral("No. Item:"), editItem);
    form_->addRow(QStringLiteral("Deskripsi:"), cboItem);
    form_->addRow(QStringLiteral("Gudang:"), cboWarehouse);
    // Lets eventFilter see the number box lose focus.
    editItem->installEventFilter(this);

    connect(editItem, &QLineEdit::textEdited, this, &StockFilterDialog::chooseByNumber);
    connect(cboItem, &QComboBox::activated, this, [this](int index) {
        editItem->setText(core::dmLookUps().tblItem().lookup(ItemKey, cboItem->itemData(index), ItemNumber).toString());
    });
    // Delete in the description box empties the number with it.
    connect(cboItem, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 from anything other than typing in the number box also empties the
        // number.
        if (index < 0 && !editItem->hasFocus()) editItem->clear();
    });
}

void StockFilterDialog::fillChoices()
{
    ui::refillKeepingChoice(cboItem, core::dmLookUps().tblItem(), ItemKey, QStringLiteral("ItemDescription"));
    ui::refillKeepingChoice(cboWarehouse, core::dmLookUps().tblWarehse(), QStringLiteral("WarehouseID"),
                            QStringLiteral("WarehouseName"));
}

qint64 StockFilterDialog::ItemID() const { return ui::chosenKey(cboItem); }

void StockFilterDialog::setItemID(qint64 itemId)
{
    // The dialog may not have been shown yet, so the box may be empty and chooseKey would find
    // nothing.
    if (cboItem->count() == 0) fillChoices();
    ui::chooseKey(cboItem, static_cast<int>(itemId));
    editItem->setText(cboItem->currentIndex() < 0
                          ? QString()
                          : core::dmLookUps().tblItem().lookup(ItemKey, cboItem->currentData(), ItemNumber).toString());
}

qint64 StockFilterDialog::WarehouseID() const { return ui::chosenKey(cboWarehouse); }

void StockFilterDialog::setWarehouseID(qint64 warehouseId)
{
    if (cboWarehouse->count() == 0) fillChoices();
    ui::chooseKey(cboWarehouse, static_cast<int>(warehouseId));
}

void StockFilterDialog::chooseByNumber(const QString& number)
{
    const QVariant id = core::dmLookUps().tblItem().lookup(ItemNumber, number, ItemKey);
    // Without the block, the -1 from a half-typed number would reach the currentIndexChanged
    // handler.
    QSignalBlocker quiet(cboItem);
    // findData also gives -1 when the looked-up id is not among the box's items.
    cboItem->setCurrentIndex(id.isNull() ? -1 : cboItem->findData(id));
}

void StockFilterDialog::editItemExit()
{
    const QString number = editItem->text();
    // An empty number is accepted and leaves the description box as it is.
    if (number.isEmpty()) return;
    chooseByNumber(number);
    if (cboItem->currentIndex() >= 0) return;
    editItem->selectAll();
    ui::refuseAt(editItem, QStringLiteral("No. Item '") + number + QStringLiteral("'") + notFoundSuffix_);
}

void StockFilterDialog::checkItemNumber()
{
    cboItem->hidePopup();
    cboWarehouse->hidePopup();
    // Only a number that matches no item is checked again; editItemExit throws on refusal, which
    // ends the filter.
    if (!editItem->text().isEmpty() && cboItem->currentIndex() < 0) editItemExit();
}

void StockFilterDialog::showEvent(QShowEvent* event)
{
    // Items and warehouses added since the last use are offered; the choice stays.
    ui::reportFailures(this, [&] { fillChoices(); });
    ui::FilterDialog::showEvent(event);
    // The text is selected so that typing replaces the old number.
    editItem->setFocus();
    editItem->selectAll();
}

bool StockFilterDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the number box checks it, unless the user is cancelling, resetting or filtering
    // (which checks it itself).
    if (watched == editItem && event->type() == QEvent::FocusOut && isVisible() && !closing_) {
        // By the time of FocusOut, the application's focus widget is already the one that is
        // receiving focus.
        const QWidget* next = QApplication::focusWidget();
        if (next != btnCancel && next != btnReset && next != btnOK) ui::reportFailures(this, [&] { editItemExit(); });
    }
    return ui::FilterDialog::eventFilter(watched, event);
}

void StockFilterDialog::done(int result)
{
    // Focus leaves the number box while the dialog closes, and the eventFilter must not check it
    // then.
    closing_ = true;
    ui::FilterDialog::done(result);
    closing_ = false;
}

QWidget* openStockViewFiltered(const QString& listName, const QString& filterName, const QString& right,
                               const QString& title, const std::function<void(StockFilterDialog&)>& choose,
                               const ui::FilterConditions& conditions)
{
    // When the right is refused, nothing is found or created.
    if (!core::SecurityCheck(core::Session::current(), right, title)) return nullptr;
    auto& registry = ui::WindowRegistry::instance();
    ui::ListWindow* list = nullptr;
    ui::reportFailures(nullptr, [&] {
        ui::WaitCursor wait;
        list = registry.findOrCreate<ui::ListWindow>(listName);
        auto* dialog = registry.findOrCreate<StockFilterDialog>(filterName);
        if (!list || !dialog) return;
        // The reset comes before choose, so choices from an earlier opening do not carry over.
        dialog->btnResetClick();
        choose(*dialog);
        list->applyFilter(conditions);
        ui::showListAt(*list, QVariant());
    });
    // Null when creation failed or a failure was reported inside the lambda.
    return list;
}

}  // namespace inventory
