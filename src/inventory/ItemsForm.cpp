/*
 * This is the Items list window with its filter and find dialogs. The list reads live items
 * ordered by number, shows cost and weight columns, and adds hidden "Ya" columns for the flags.
 * Copy opens a new item editor filled from CopiedFields. Totals, history and prices run callbacks
 * stored with setItemViews, and each is enabled only when its callback is set. A re-query or
 * delete calls itemsChanged, which re-reads the shared item lookups and the item picker so they
 * follow the list.
 */
#include "inventory/ItemsForm.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>

#include "core/BS1Form.h"
#include "core/LookUpsData.h"
#include "core/ModuleOpener.h"
#include "core/Security.h"
#include "core/Session.h"
#include "inventory/ItemForm.h"
#include "inventory/ItemSearchForm.h"
#include "inventory/ItemsReport.h"
#include "platform/report/PreviewForm.h"
#include "platform/services/PrinterService.h"
#include "platform/ui/ListOpening.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace {

const QString ListName = QStringLiteral("frmItems");
const QString FilterName = QStringLiteral("frmItemsFilter");
const QString FindName = QStringLiteral("frmItemsFind");
// The same condition is both the initial WHERE and the default one, so resetting a filter still
// hides deleted items.
const QString Unfiltered = QStringLiteral("WHERE DeletedAt IS NULL");
const QString OrderItemNo = QStringLiteral("ORDER BY ItemNo");
const QString OrderDescription = QStringLiteral("ORDER BY ItemDescription");
// Positive values show two to five decimals with thousands separators, and negatives show in
// parentheses: 1234.5 prints "1,234.50" and -1234.5 prints "(1,234.50)".
const QString ItemMoneyFormat = QStringLiteral("#,###,##0.00###;(#,###,##0.00###)");

ui::ListSettings itemList()
{
    ui::ListSettings s;
    s.title = QStringLiteral("Item");
    s.sql = {QStringLiteral("SELECT *"), QStringLiteral("FROM Item "), Unfiltered, OrderItemNo};
    s.defaultCondition = Unfiltered;
    s.softDelete = QStringLiteral("DeletedAt IS NULL");
    s.updateTable = QStringLiteral("Item");
    s.keyField = QStringLiteral("ItemID");
    s.filterDialog = FilterName;
    s.findDialog = FindName;
    s.hasPrint = true;
    return s;
}

// The fields a copy takes over from the item it is made from.
const char* const CopiedFields[] = {
    "ItemDescription",
    "TaxCodes",
    "Suspended",
    "Notes",
    "ItemTypeID",
    "SalesGLAccountID",
    "SalesSubAccount1ID",
    "SalesSubAccount2ID",
    "SalesSubAccount3ID",
    "COGSGLAccountID",
    "COGSSubAccount1ID",
    "COGSSubAccount2ID",
    "COGSSubAccount3ID",
    "InventoryGLAccountID",
    "InventorySubAccount1ID",
    "InventorySubAccount2ID",
    "InventorySubAccount3ID",
    "WgtAvgCost",
    "StandardCost",
    "Backorderable",
    "UnitWgtGross",
    "MinimumQty",
};

// This function-local static starts with every callback empty until setItemViews is called.
inventory::ItemViews& views()
{
    static inventory::ItemViews v;
    return v;
}

}  // namespace

namespace inventory {

// All three callbacks are replaced together; a view left empty disables its command.
void setItemViews(ItemViews v) { views() = std::move(v); }
const ItemViews& itemViews() { return views(); }

QWidget* openItemsAt(std::optional<qint64> itemId)
{
    // Without the "Items" right, the function returns null and no window is opened.
    if (!core::SecurityCheck(core::Session::current(), QStringLiteral("Items"), QString())) return nullptr;
    auto& registry = ui::WindowRegistry::instance();
    auto* list = registry.find<TfrmItems>(ListName);
    // The list may still be null here. Failures are reported, and the function returns whatever
    // list exists.
    ui::reportFailures(list, [&] {
        ui::WaitCursor wait;
        // An open list is reset for the new opener instead of being created a second time. Either
        // way, it is positioned on the item, or on nothing when no item is given.
        if (list)
            list->resetForOpener();
        else
            list = registry.findOrCreate<TfrmItems>(ListName);
        if (list) ui::showListAt(*list, itemId ? QVariant(*itemId) : QVariant());
    });
    return list;
}

void itemsChanged()
{
    // The lookup table is re-read only when it is already open. The picker likewise is re-read
    // only when it exists and is open.
    core::dmLookUps().refreshIfOpen(QStringLiteral("tblItem"));
    refreshItemPicker();
}

void registerItemsWindows()
{
    auto& registry = ui::WindowRegistry::instance();
    registry.registerFactory(ListName, core::companyWindow<TfrmItems>());
    // Unlike the list, the filter and find dialogs are made with a plain new and are not tied to a
    // company.
    registry.registerFactory(FilterName, []() -> QWidget* { return new TfrmItemsFilter; });
    registry.registerFactory(FindName, []() -> QWidget* { return new TfrmItemsFind; });
}

}  // namespace inventory

// ---------------------------------------------------------------------------------------
// List window

TfrmItems::TfrmItems(db::Database& db, QWidget* parent) : ui::ListWindow(db, itemList(), parent)
{
    setObjectName(ListName);
    for (const char* money : {"StandardCost", "WgtAvgCost"})
        query().declareField(QString::fromLatin1(money)).setDisplayFormat(ItemMoneyFormat);
    addColumn(QStringLiteral("ItemNo"), QStringLiteral("No. Item"), 90);
    addColumn(QStringLiteral("ItemDescription"), QStringLiteral("Deskripsi"), 220);
    addColumn(QStringLiteral("StandardCost"), QStringLiteral("Harga Standar"), 90);
    addColumn(QStringLiteral("UnitWgtGross"), QStringLiteral("Berat"), 60);
    // hidden starts with the column of the average cost, and each flag column is added to it
    // below.
    std::vector<int> hidden{addColumn(QStringLiteral("WgtAvgCost"), QStringLiteral("Harga Rata-Rata"), 90)};
    // The flags read "Ya" when set.
    for (const auto& [field, caption] :
         {std::pair{"Sold", "Jual"}, {"Purchased", "Beli"}, {"Material", "Material"}, {"Manufactured", "Produksi"}}) {
        const QString source = QString::fromLatin1(field);
        const QString shown = source + QStringLiteral("Text");
        // Each flag gets a string field named with a "Text" suffix, for example SoldText, holding
        // "Ya" for true and empty otherwise.
        query().addCalculatedField(
            shown, db::ColType::String,
            [source](const db::Record& r) { return QVariant(r.asBool(source) ? QStringLiteral("Ya") : QString()); }, 3);
        hidden.push_back(addColumn(shown, QString::fromLatin1(caption), 40));
    }
    // The columns are hidden only after all have been added, so the indices collected above are
    // final.
    for (int column : hidden) grid()->setColumnHidden(column, true);

    mnuSortItemNo = addSortEntry(QStringLiteral("mnuSortItemNo"), QStringLiteral("No. Item"), OrderItemNo, true);
    mnuSortDescription =
        addSortEntry(QStringLiteral("mnuSortDescription"), QStringLiteral("Deskripsi"), OrderDescription);

    mnuCopy = ui::namedAction(this, "mnuCopy", QStringLiteral("&Copy"));
    mnuPrintMtlRes = ui::namedAction(this, "mnuPrintMtlRes", QStringLiteral("Cetak Material per Item"));
    mnuTotals = ui::namedAction(this, "mnuTotals", QStringLiteral("&Total"));
    mnuHistory = ui::namedAction(this, "mnuHistory", QStringLiteral("&Histori"));
    mnuPrices = ui::namedAction(this, "mnuPrices", QStringLiteral("&Harga"));
    // The material print goes before Export in the function menu, and Copy before Refresh in both
    // the data menu and the grid's popup.
    mnuFunction->insertAction(mnuExport, mnuPrintMtlRes);
    mnuData->insertAction(mnuRefresh, mnuCopy);
    mnuData->addSeparator();
    for (QAction* a : {mnuTotals, mnuHistory, mnuPrices}) mnuData->addAction(a);
    popupGrid->insertAction(mnuRefresh, mnuCopy);
    popupGrid->addSeparator();
    for (QAction* a : {mnuTotals, mnuHistory, mnuPrices}) popupGrid->addAction(a);
    connect(mnuCopy, &QAction::triggered, this, &TfrmItems::mnuCopyClick);
    connect(mnuPrintMtlRes, &QAction::triggered, this, &TfrmItems::mnuPrintMtlResClick);
    connect(mnuTotals, &QAction::triggered, this, &TfrmItems::mnuTotalsClick);
    connect(mnuHistory, &QAction::triggered, this, &TfrmItems::mnuHistoryClick);
    connect(mnuPrices, &QAction::triggered, this, &TfrmItems::mnuPricesClick);

    auto* buttons = static_cast<QHBoxLayout*>(panelButtons->layout());
    btnCopy = ui::commandButton(panelButtons, "btnCopy", QStringLiteral("Copy"), mnuCopy);
    btnTotals = ui::commandButton(panelButtons, "btnTotals", QStringLiteral("Total"), mnuTotals);
    btnHistory = ui::commandButton(panelButtons, "btnHistory", QStringLiteral("Histori"), mnuHistory);
    btnPrices = ui::commandButton(panelButtons, "btnPrices", QStringLiteral("Harga"), mnuPrices);
    btnPrices->setToolTip(QStringLiteral("Untuk level harga berdasarkan tipe konsumen"));
    // The last item of the button row is the stretch. With five items, for example, the stretch
    // sits at 4, the new buttons go to 4 through 7 in order, and the stretch moves to 8.
    const int stretchAt = buttons->count() - 1;  // the buttons stay left of the stretch
    int at = stretchAt;
    for (QPushButton* b : {btnCopy, btnTotals, btnHistory, btnPrices}) buttons->insertWidget(at++, b);

    // Built but not offered in the delivered window: filter, copy, totals, history and both prints.
    for (QAction* a : {mnuFilter, mnuCopy, mnuPrint, mnuPrintMtlRes, mnuTotals, mnuHistory}) a->setVisible(false);
    // Of the new buttons, only Prices stays visible.
    for (QPushButton* b : {btnFilter, btnCopy, btnTotals, btnHistory}) b->setVisible(false);

    // The list is opened only after columns, formats and calculated fields are in place.
    openList();
}

void TfrmItems::showEvent(QShowEvent* event)
{
    // The item's other windows are offered once the program contains them.
    const inventory::ItemViews& v = inventory::itemViews();
    // This check runs on every show, so callbacks stored later take effect the next time the
    // window is shown.
    for (auto [action, button, there] : {std::tuple{mnuTotals, btnTotals, bool(v.totals)},
                                         {mnuHistory, btnHistory, bool(v.history)},
                                         {mnuPrices, btnPrices, bool(v.prices)}}) {
        action->setEnabled(there);
        button->setEnabled(there);
    }
    ui::ListWindow::showEvent(event);
}

void TfrmItems::rerunQuery()
{
    // A re-query also re-reads the shared item lookups and the picker.
    ui::ListWindow::rerunQuery();
    inventory::itemsChanged();
}

void TfrmItems::afterDelete() { inventory::itemsChanged(); }

std::optional<qint64> TfrmItems::selectedItem() const
{
    const QVariant key = currentKey();
    // With no current row, the key is null or invalid, and no item is returned.
    if (key.isNull() || !key.isValid()) return std::nullopt;
    return key.toLongLong();
}

std::unique_ptr<ui::RecordEditor> TfrmItems::createEditor() { return std::make_unique<TfrmItem>(query().database()); }

void TfrmItems::mnuCopyClick()
{
    // With nothing selected, Copy does nothing.
    if (!selectedItem()) return;
    guarded([&] {
        ui::WaitCursor wait;
        // The current row is read before the editor is opened.
        const db::Record from = query().current();
        auto editor = std::make_unique<TfrmItem>(query().database());
        // openNew comes first so the copied values overwrite the new record's defaults. ItemNo and
        // ItemID are not in CopiedFields, so the copy keeps what the new record gave them.
        editor->openNew();
        for (const char* field : CopiedFields) {
            const QString name = QString::fromLatin1(field);
            editor->header().setValue(name, from.value(name));
        }
        // The editor is released from the unique_ptr before show, so leaving the lambda does not
        // destroy the window.
        TfrmItem* shown = editor.release();
        shown->show();
        // The title is set after show, which replaces the editor's usual title for a new item.
        shown->setWindowTitle(QStringLiteral("New (copied) Item"));
    });
}

void TfrmItems::printList()
{
    std::unique_ptr<report::Report> report;
    {
        ui::WaitCursor wait;
        // The report takes the list's current condition and order, so the printout shows the rows
        // the list shows.
        report = std::make_unique<TrptItems>(query().database(), query().condition(), query().order(), listParameters(),
                                             TfrmBS1::quickReportA4());
    }
    TfrmPreview::preview(std::move(report));
}

void TfrmItems::mnuPrintMtlResClick()
{
    guarded([&] {
        // The default printer is checked inside guarded, before any report is built.
        services::PrinterService::requireDefaultPrinter();
        std::unique_ptr<report::Report> report;
        {
            ui::WaitCursor wait;
            // This report gets no condition or order, so the list's filter does not apply to it.
            report = std::make_unique<TrptItemsMtlRes>(query().database(), TfrmBS1::quickReportA4());
        }
        TfrmPreview::preview(std::move(report));
    });
}

void TfrmItems::openView(const std::function<void(qint64)>& view)
{
    const std::optional<qint64> item = selectedItem();
    // An unset view or no selection does nothing; the view's own failures are caught by guarded.
    if (!view || !item) return;
    guarded([&] { view(*item); });
}

void TfrmItems::mnuTotalsClick() { openView(inventory::itemViews().totals); }
void TfrmItems::mnuHistoryClick() { openView(inventory::itemViews().history); }
void TfrmItems::mnuPricesClick() { openView(inventory::itemViews().prices); }

// ---------------------------------------------------------------------------------------
// Filter

TfrmItemsFilter::TfrmItemsFilter(QWidget* parent)
    : ui::LookupFilterDialog({.objectName = FilterName,
                              .title = QStringLiteral("Filter Item"),
                              .choices = {{QStringLiteral("Tipe:"), "cboItemType",
                                           []() -> db::Dataset& { return core::dmLookUps().tblItemType(); },
                                           QStringLiteral("ItemTypeID"), QStringLiteral("TypeName")}},
                              .size = QSize(300, 150)},
                             parent),
      cboItemType(box(0))
{}

// The type chosen in the filter's only box, index 0.
int TfrmItemsFilter::ItemTypeID() const { return chosen(0); }

void TfrmItemsFilter::setItemTypeID(int id) { choose(0, id); }

// ---------------------------------------------------------------------------------------
// Find

namespace {

// The find dialog searches the shared item lookups, with the item number as the code and the
// description as the name.
ui::CodeNameFind itemFind()
{
    return {.objectName = FindName,
            .title = QStringLiteral("Cari Item"),
            .codeCaption = QStringLiteral("No. Item"),
            .nameCaption = QStringLiteral("Deskripsi"),
            .codeEdit = QStringLiteral("editItem"),
            .nameCombo = QStringLiteral("cboItem"),
            .keyField = QStringLiteral("ItemID"),
            .codeField = QStringLiteral("ItemNo"),
            .nameField = QStringLiteral("ItemDescription"),
            .rows = []() -> db::Dataset& { return core::dmLookUps().tblItem(); },
            .unknownCode = {}};
}

}  // namespace

// editItem and cboItem are the dialog's own code box and name combo, kept here under these names.
TfrmItemsFind::TfrmItemsFind(QWidget* parent)
    : ui::CodeNameFindDialog(itemFind(), parent), editItem(codeEdit()), cboItem(nameCombo())
{}
