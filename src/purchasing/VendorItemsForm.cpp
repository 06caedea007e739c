/*
 * Shows the vendor item list window with its filter and find dialogs, and registers all three with
 * the window registry. The list runs a live query of `VendItem`, left-joined to its item, vendor
 * and the vendor's currency, and adds a calculated stock-unit cost. The row menu opens the vendor,
 * the item and the stock views for the current row, and can copy a row into a new editor.
 * Refreshes and deletes call `vendorItemsChanged`, so the shared lookup table and the picker
 * re-read. The filter dialog keeps an item-number box and an item combo in step, and turns item,
 * vendor and suspension choices into SQL conditions on `VI`.
 */
#include "purchasing/VendorItemsForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>

#include "core/BS1Form.h"
#include "core/LookUpsData.h"
#include "core/Security.h"
#include "core/Session.h"
#include "inventory/ItemForm.h"
#include "inventory/ItemsForm.h"
#include "core/ContactActions.h"
#include "payables/VendorForm.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "purchasing/VendorItemCost.h"
#include "purchasing/VendorItemForm.h"
#include "purchasing/VendorItemSearchForm.h"
#include "purchasing/VendorItemsReport.h"

namespace {

const QString ListName = QStringLiteral("frmVendorItems");
const QString FilterName = QStringLiteral("frmVendorItemsFilter");
const QString FindName = QStringLiteral("frmVendorItemsFind");
const QString OrderVItemNo = QStringLiteral("ORDER BY VItemNo");
const QString OrderDescription = QStringLiteral("ORDER BY VItemDescription");
const QString OrderPreference = QStringLiteral("ORDER BY Preference");
// The format has two sections: positive values with two to five decimals, negative values the same
// in parentheses.
const QString CostFormat = QStringLiteral("#,###,##0.00###;(#,###,##0.00###)");

ui::ListSettings vendorItemList()
{
    ui::ListSettings s;
    s.title = QStringLiteral("Item Supplier");
    s.filterMark = QStringLiteral("(Filter)");
    // Every join is a left outer join, so a vendor item whose item, vendor or currency is missing
    // still lists, with those columns null. ExchangeRate comes from the vendor's currency. The
    // description order is the starting order.
    s.setLiveQuery(
        {QStringLiteral("SELECT VI.*, I.ItemNo, I.ItemDescription, V.VendorName, V.Phone, V.Email, C.ExchangeRate"),
         QStringLiteral("FROM VendItem VI"), QStringLiteral("LEFT OUTER JOIN Item I ON I.ItemID = VI.ItemID"),
         QStringLiteral("LEFT OUTER JOIN Vendor V ON V.VendorID = VI.VendorID"),
         QStringLiteral("LEFT OUTER JOIN Currency C ON C.CurrencyID = V.CurrencyID")},
        QStringLiteral("VI"), OrderDescription);
    s.updateTable = QStringLiteral("VendItem");
    s.keyField = QStringLiteral("VItemID");
    s.clientWidthFixed = 10;
    s.leadingColumns = 6;
    s.filterDialog = FilterName;
    s.findDialog = FindName;
    s.hasPrint = true;
    return s;
}

// What a copy takes over from its row, in this order: the item comes after the description,
// so the copy's number and description are the item's.
const char* const CopiedFields[] = {"VItemDescription", "VCost",      "VCostDate", "VendorID", "ItemID",
                                    "QtyPerVItem",      "Preference", "Suspended", "Notes"};

}  // namespace

namespace purchasing {

// Refreshes both shared readers of vendor items: the lookups table if it is open, and the picker's
// table if the picker exists and is open.
void vendorItemsChanged()
{
    core::dmLookUps().refreshIfOpen(QStringLiteral("tblVendItem"));
    refreshVendorItemPicker();
}

void registerVendorItemsWindows()
{
    auto& registry = ui::WindowRegistry::instance();
    // The list is a company window. The filter and find dialogs are plain widgets made on demand.
    registry.registerFactory(ListName, core::companyWindow<TfrmVendorItems>());
    registry.registerFactory(FilterName, []() -> QWidget* { return new TfrmVendorItemsFilter; });
    registry.registerFactory(FindName, []() -> QWidget* { return new TfrmVendorItemsFind; });
}

}  // namespace purchasing

// ---------------------------------------------------------------------------------------
// List window

TfrmVendorItems::TfrmVendorItems(db::Database& db, QWidget* parent) : ui::ListWindow(db, vendorItemList(), parent)
{
    setObjectName(ListName);
    query().declareField(QStringLiteral("VCost")).setDisplayFormat(CostFormat);
    query().declareField(QStringLiteral("VCostDate")).setDisplayFormat(QStringLiteral("dd mmm yy"));
    // "Cost" is computed per row from the price, the vendor currency's rate and the quantity per
    // vendor unit. It is shown with the same cost format as VCost.
    query()
        .addCalculatedField(QStringLiteral("Cost"), db::ColType::Currency,
                            [](const db::Record& r) {
                                return purchasing::vendorItemCostValue(r.value(QStringLiteral("VCost")),
                                                                       r.value(QStringLiteral("ExchangeRate")),
                                                                       r.value(QStringLiteral("QtyPerVItem")));
                            })
        .setDisplayFormat(CostFormat);
    addColumn(QStringLiteral("VendorName"), QStringLiteral("Supplier"), 100);
    addColumn(QStringLiteral("VItemNo"), QStringLiteral("Item Supplier"), 70);
    addColumn(QStringLiteral("VItemDescription"), QStringLiteral("Deskripsi"), 130);
    addColumn(QStringLiteral("Preference"), QStringLiteral("Pref"), 28);
    addColumn(QStringLiteral("VCost"), QStringLiteral("Harga"), 70);
    addColumn(QStringLiteral("VCostDate"), QStringLiteral("Tanggal"), 70);
    addColumn(QStringLiteral("QtyPerVItem"), QStringLiteral("Jumlah"), 40);
    addColumn(QStringLiteral("ItemNo"), QStringLiteral("No. Item"), 55);
    addColumn(QStringLiteral("ItemDescription"), QStringLiteral("Deskripsi"), 130);
    addColumn(QStringLiteral("Cost"), QStringLiteral("Harga"), 70);

    mnuSortVItemNo = addSortEntry(QStringLiteral("mnuSortVItemNo"), QStringLiteral("No. Item Supplier"), OrderVItemNo);
    // The `true` flag goes only to the description entry, whose order is also the live query's
    // starting order.
    mnuSortDescription =
        addSortEntry(QStringLiteral("mnuSortDescription"), QStringLiteral("Deskripsi"), OrderDescription, true);
    mnuSortPreference =
        addSortEntry(QStringLiteral("mnuSortPreference"), QStringLiteral("Preference"), OrderPreference);

    mnuCopy = ui::namedAction(this, "mnuCopy", QStringLiteral("Copy"));
    mnuVendor = ui::namedAction(this, "mnuVendor", QStringLiteral("&Supplier"));
    mnuItem = ui::namedAction(this, "mnuItem", QStringLiteral("&Item"));
    mnuTotals = ui::namedAction(this, "mnuTotals", QStringLiteral("&Total"));
    mnuHistory = ui::namedAction(this, "mnuHistory", QStringLiteral("&Histori"));
    mnuPhone = ui::namedAction(this, "mnuPhone", QStringLiteral("Telepon"));
    mnuEMail = ui::namedAction(this, "mnuEMail", QStringLiteral("E-Mail"));
    // The vendor, item and stock commands appear both in the Data menu and in the grid's pop-up.
    // Phone and e-mail appear only in the pop-up, after a separator. Copy goes in the pop-up just
    // before Refresh.
    mnuData->addSeparator();
    for (QAction* a : {mnuVendor, mnuItem, mnuTotals, mnuHistory}) mnuData->addAction(a);
    popupGrid->insertAction(mnuRefresh, mnuCopy);
    popupGrid->addSeparator();
    for (QAction* a : {mnuVendor, mnuItem, mnuTotals, mnuHistory, mnuPhone, mnuEMail}) popupGrid->addAction(a);
    connect(mnuCopy, &QAction::triggered, this, &TfrmVendorItems::mnuCopyClick);
    connect(mnuVendor, &QAction::triggered, this, &TfrmVendorItems::mnuVendorClick);
    connect(mnuItem, &QAction::triggered, this, &TfrmVendorItems::mnuItemClick);
    connect(mnuTotals, &QAction::triggered, this, &TfrmVendorItems::mnuTotalsClick);
    connect(mnuHistory, &QAction::triggered, this, &TfrmVendorItems::mnuHistoryClick);
    connect(mnuPhone, &QAction::triggered, this, &TfrmVendorItems::mnuPhoneClick);
    connect(mnuEMail, &QAction::triggered, this, &TfrmVendorItems::mnuEMailClick);
    // The enabled state is recomputed each time the pop-up opens, so it always matches the current
    // row.
    connect(popupGrid, &QMenu::aboutToShow, this, &TfrmVendorItems::showRowCommands);

    // The list is opened before the resize. The width is widened to 1,024 only at a scale of one
    // and on a screen at least that wide.
    openList();
    // At the design scale every column shows on a screen of 1,024 pixels or more.
    if (const QScreen* s = screen(); ui::ScreenScale::instance().isOne() && s && s->availableGeometry().width() >= 1024)
        resize(1024, height());
}

void TfrmVendorItems::showEvent(QShowEvent* event)
{
    // Sets the menu state before the first show, so the Data menu is right before any pop-up has
    // opened.
    showRowCommands();
    ui::ListWindow::showEvent(event);
}

void TfrmVendorItems::showRowCommands()
{
    // The stock windows are offered once the program contains them.
    const inventory::ItemViews& views = inventory::itemViews();
    // Totals and History depend only on whether the inventory views are present, not on the row.
    mnuTotals->setEnabled(bool(views.totals));
    mnuHistory->setEnabled(bool(views.history));
    // Phone and e-mail need a current row with a non-empty value. An empty list, or a vendor
    // without a phone, disables them.
    const bool row = currentKey().isValid() && !currentKey().isNull();
    mnuPhone->setEnabled(row && !query().asString(QStringLiteral("Phone")).isEmpty());
    mnuEMail->setEnabled(row && !query().asString(QStringLiteral("EMail")).isEmpty());
}

void TfrmVendorItems::FormShow() { setWindowTitle(caption()); }

void TfrmVendorItems::rerunQuery()
{
    // After any re-run the shared readers are refreshed too, so they never lag behind this list.
    ui::ListWindow::rerunQuery();
    purchasing::vendorItemsChanged();
}

void TfrmVendorItems::afterDelete() { purchasing::vendorItemsChanged(); }

// Gives a row's id field, or nothing when there is no current row, or when the field is null or 0.
// The command handlers use this to ignore rows with no vendor or item.
std::optional<qint64> TfrmVendorItems::rowValue(const char* field) const
{
    const QVariant key = currentKey();
    if (key.isNull() || !key.isValid()) return std::nullopt;
    const QVariant v = query().value(QString::fromLatin1(field));
    if (v.isNull() || v.toLongLong() == 0) return std::nullopt;
    return v.toLongLong();
}

std::unique_ptr<ui::RecordEditor> TfrmVendorItems::createEditor()
{
    return std::make_unique<TfrmVendorItem>(query().database());
}

void TfrmVendorItems::mnuCopyClick()
{
    // With no current row, Copy behaves like New.
    if (!rowValue("VItemID")) return mnuNewClick();
    guarded([&] {
        ui::WaitCursor wait;
        const db::Record from = query().current();
        auto editor = std::make_unique<TfrmVendorItem>(query().database());
        // `openNew` runs first so the new record exists before the copied values are written into
        // its header. VItemNo is not in the list, so it is not taken from the row.
        editor->openNew();
        for (const char* field : CopiedFields) {
            const QString name = QString::fromLatin1(field);
            editor->header().setValue(name, from.value(name));
        }
        TfrmVendorItem* shown = editor.release();  // frees itself when closed
        shown->show();
        // The title is set after `show`, so it is the last one applied to the window.
        shown->setWindowTitle(QStringLiteral("New (copied) Vendor Item"));
    });
}

void TfrmVendorItems::printList()
{
    // The report is built under the wait cursor. The cursor is released before the preview takes
    // the report, so the preview does not run with a busy pointer. The report uses the list's
    // current condition and order, so it prints what the list shows.
    std::unique_ptr<report::Report> report;
    {
        ui::WaitCursor wait;
        report = std::make_unique<TrptVendorItems>(query().database(), query().condition(), query().order(),
                                                   listParameters(), TfrmBS1::quickReportA4());
    }
    TfrmPreview::preview(std::move(report));
}

void TfrmVendorItems::mnuVendorClick()
{
    if (const std::optional<qint64> vendor = rowValue("VendorID"))
        guarded([&] { payables::openVendorEditor(*vendor); });
}

void TfrmVendorItems::mnuItemClick()
{
    const std::optional<qint64> item = rowValue("ItemID");
    // Opening the item editor also needs the "Items" security check. Opening the vendor does not.
    if (item && core::SecurityCheck(core::Session::current(), QStringLiteral("Items"), QString()))
        guarded([&] { inventory::openItemEditor(*item); });
}

void TfrmVendorItems::mnuTotalsClick()
{
    const std::optional<qint64> item = rowValue("ItemID");
    // Checks both the row's item and that the totals view exists, since the menu state may be
    // stale when the command runs.
    if (item && inventory::itemViews().totals) guarded([&] { inventory::itemViews().totals(*item); });
}

void TfrmVendorItems::mnuHistoryClick()
{
    const std::optional<qint64> item = rowValue("ItemID");
    if (item && inventory::itemViews().history) guarded([&] { inventory::itemViews().history(*item); });
}

void TfrmVendorItems::mnuPhoneClick()
{
    // Phone and e-mail read the vendor fields straight from the current query row.
    if (!rowValue("VItemID")) return;
    guarded([&] {
        core::dialNumber(query().asString(QStringLiteral("VendorName")), query().asString(QStringLiteral("Phone")));
    });
}

void TfrmVendorItems::mnuEMailClick()
{
    if (!rowValue("VItemID")) return;
    guarded([&] { core::sendMailTo(query().asString(QStringLiteral("EMail"))); });
}

// ---------------------------------------------------------------------------------------
// Filter

namespace {

// Message for an item number with no matching item. The find dialog uses it too, for unknown
// vendor item numbers.
QString unknownItemNo(const QString& number)
{
    return QStringLiteral("No. Item '") + number + QStringLiteral("'") + QStringLiteral(" tidak ditemukan.");
}

}  // namespace

// The suspension radio group is built inside the choices panel. Its three buttons are also
// published as fields.
TfrmVendorItemsFilter::TfrmVendorItemsFilter(QWidget* parent) : ui::FilterDialog(parent), suspended_(choices)
{
    setObjectName(FilterName);
    setWindowTitle(QStringLiteral("Filter Item Supplier"));
    editItemNo = ui::named(new QLineEdit(choices), "editItemNo");
    editItemNo->setMaxLength(20);
    cboItem = ui::named(new QComboBox(choices), "cboItem");
    cboVendor = ui::named(new QComboBox(choices), "cboVendor");
    radioSuspendedYes = suspended_.yes;
    radioSuspendedNo = suspended_.no;
    radioSuspendedAll = suspended_.all;
    auto* itemRow = new QHBoxLayout;
    itemRow->addWidget(editItemNo, 1);
    itemRow->addWidget(cboItem, 3);
    auto* form = new QFormLayout(choices);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Item:"), itemRow);
    form->addRow(QStringLiteral("Supplier:"), cboVendor);
    form->addRow(suspended_.group);
    // The number box's focus-out is caught in `eventFilter` so the number can be checked on exit.
    editItemNo->installEventFilter(this);
    // `textEdited` fires only on typing, so the `setText` calls from the combo and from
    // `setItemID` do not start a lookup.
    connect(editItemNo, &QLineEdit::textEdited, this, &TfrmVendorItemsFilter::chooseItemByNumber);
    // Choosing an item writes its number into the box.
    connect(cboItem, &QComboBox::activated, this, [this](int index) {
        editItemNo->setText(core::dmLookUps()
                                .tblItem()
                                .lookup(QStringLiteral("ItemID"), cboItem->itemData(index), QStringLiteral("ItemNo"))
                                .toString());
    });
    // Clearing the combo also clears the number, except while the user is typing in the number
    // box. An unknown number then stays visible for the exit check.
    connect(cboItem, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0 && !editItemNo->hasFocus()) editItemNo->clear();
    });
    // Fills the lists once at construction. Any failure is reported instead of thrown out of the
    // constructor.
    ui::reportFailures(this, [&] { fillLists(); });
    resize(380, 160);
}

void TfrmVendorItemsFilter::fillLists()
{
    ui::refillKeepingChoice(cboItem, core::dmLookUps().tblItem(), QStringLiteral("ItemID"),
                            QStringLiteral("ItemDescription"));
    ui::refillKeepingChoice(cboVendor, core::dmLookUps().tblVendor(), QStringLiteral("VendorID"),
                            QStringLiteral("VendorName"));
}

void TfrmVendorItemsFilter::showEvent(QShowEvent* event)
{
    // Items and vendors added since the last use are offered; the choices stay.
    ui::reportFailures(this, [&] { fillLists(); });
    ui::FilterDialog::showEvent(event);
}

qint64 TfrmVendorItemsFilter::ItemID() const
{
    // An empty combo gives 0, which `conditions` reads as no item filter.
    return cboItem->currentIndex() < 0 ? 0 : cboItem->currentData().toLongLong();
}

void TfrmVendorItemsFilter::setItemID(qint64 id)
{
    // An id not in the list gives index -1. The number box is still filled from the item table
    // lookup.
    cboItem->setCurrentIndex(id == 0 ? -1 : cboItem->findData(id));
    editItemNo->setText(
        id == 0
            ? QString()
            : core::dmLookUps().tblItem().lookup(QStringLiteral("ItemID"), id, QStringLiteral("ItemNo")).toString());
}

qint64 TfrmVendorItemsFilter::VendorID() const
{
    return cboVendor->currentIndex() < 0 ? 0 : cboVendor->currentData().toLongLong();
}

void TfrmVendorItemsFilter::setVendorID(qint64 id)
{
    cboVendor->setCurrentIndex(id == 0 ? -1 : cboVendor->findData(id));
}

void TfrmVendorItemsFilter::chooseItemByNumber(const QString& number)
{
    const QVariant id = core::dmLookUps().tblItem().lookup(QStringLiteral("ItemNo"), number, QStringLiteral("ItemID"));
    // Signals are blocked so the combo change does not run the clearing handler and erase the
    // number being typed. An unknown number leaves the combo empty.
    QSignalBlocker quiet(cboItem);
    cboItem->setCurrentIndex(id.isNull() ? -1 : cboItem->findData(id));
}

void TfrmVendorItemsFilter::itemNoExit()
{
    const QString number = editItemNo->text();
    // An emptied number box clears the item choice without any message.
    if (number.isEmpty()) {
        cboItem->setCurrentIndex(-1);
        return;
    }
    chooseItemByNumber(number);
    // A number that matches no item is refused at the box, with the message naming the number.
    if (cboItem->currentIndex() < 0) ui::refuseAt(editItemNo, unknownItemNo(number));
}

bool TfrmVendorItemsFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the number box checks it, unless the user is cancelling or resetting.
    if (watched == editItemNo && event->type() == QEvent::FocusOut && isVisible()) {
        const QWidget* next = QApplication::focusWidget();
        if (next != btnCancel && next != btnReset) ui::reportFailures(this, [&] { itemNoExit(); });
    }
    return ui::FilterDialog::eventFilter(watched, event);
}

ui::FilterConditions TfrmVendorItemsFilter::conditions() const
{
    ui::FilterConditions c;
    // Repeats the exit check, because OK can be pressed without the number box losing focus to a
    // checking path.
    if (!editItemNo->text().isEmpty() && cboItem->currentIndex() < 0)
        ui::refuseAt(editItemNo, unknownItemNo(editItemNo->text()));
    // Each choice adds its own parameterised condition. Item 0 and vendor 0 add nothing, and the
    // suspension group adds its condition on the `VI` alias.
    if (const qint64 item = ItemID())
        c.add(QStringLiteral("(VI.ItemID = :fItemID)"), {{QStringLiteral("fItemID"), item}});
    if (const qint64 vendor = VendorID())
        c.add(QStringLiteral("(VI.VendorID = :fVendorID)"), {{QStringLiteral("fVendorID"), vendor}});
    suspended_.addTo(c, QStringLiteral("VI"));
    return c;
}

// ---------------------------------------------------------------------------------------
// Find

namespace {

// The vendor item number is matched ignoring case. The rows come from the shared lookups table,
// which `vendorItemsChanged` keeps current.
ui::CodeNameFind vendorItemFind()
{
    return {.objectName = FindName,
            .title = QStringLiteral("Cari Item Supplier"),
            .codeCaption = QStringLiteral("No. Item Supplier"),
            .nameCaption = QStringLiteral("Deskripsi"),
            .codeEdit = QStringLiteral("editVItemNo"),
            .nameCombo = QStringLiteral("cboVItem"),
            .codeIgnoresCase = true,
            .keyField = QStringLiteral("VItemID"),
            .codeField = QStringLiteral("VItemNo"),
            .nameField = QStringLiteral("VItemDescription"),
            .rows = []() -> db::Dataset& { return core::dmLookUps().tblVendItem(); },
            .unknownCode = unknownItemNo};
}

}  // namespace

// The published edit and combo are the ones the generic find dialog created from these settings.
TfrmVendorItemsFind::TfrmVendorItemsFind(QWidget* parent)
    : ui::CodeNameFindDialog(vendorItemFind(), parent), editVItemNo(codeEdit()), cboVItem(nameCombo())
{}
