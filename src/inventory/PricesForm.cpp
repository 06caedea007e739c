/*
 * Builds the prices list window and registers it, its filter and the copy dialog under their
 * names. The list query left-joins every item to its price in the list named by the PriceListID
 * parameter, and the combo box feeds that parameter: the constructor fills the combo from the
 * lookup data module, picks the starting list, sets the parameter and only then opens the query.
 * Editing, printing and the item editor all read the current row. Editing and printing refuse when
 * no list is chosen, and a copy into the list being shown re-runs the query.
 */
#include "inventory/PricesForm.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

#include <stdexcept>

#include "core/BS1Form.h"
#include "core/LookUpsData.h"
#include "core/ModuleLinks.h"
#include "core/ModuleOpener.h"
#include "core/Security.h"
#include "core/Session.h"
#include "inventory/CopyPricesForm.h"
#include "inventory/ItemForm.h"
#include "inventory/PriceForm.h"
#include "inventory/PricesReport.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/ListOpening.h"
#include "platform/ui/ScreenPlacement.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace {

const QString ListName = QStringLiteral("frmPrices");
const QString FilterName = QStringLiteral("frmPricesFilter");
const QString CopyName = QStringLiteral("frmCopyPrices");
// Serves both as the default condition and as the query's condition line, so a freshly opened list
// shows sold items only.
const QString Sold = QStringLiteral("WHERE I.Sold = 1");
const QString OrderItemNo = QStringLiteral("ORDER BY ItemNo");
const QString OrderDescription = QStringLiteral("ORDER BY ItemDescription");
const QString PriceListParam = QStringLiteral("PriceListID");

ui::ListSettings priceList()
{
    ui::ListSettings s;
    s.title = QStringLiteral("Harga");
    s.sql = {QStringLiteral("SELECT I.ItemID, I.ItemNo, I.ItemDescription, P.PriceListID, P.UnitPrice"),
             QStringLiteral("FROM Item I LEFT OUTER JOIN Price P ON (P.ItemID = I.ItemID) AND "
                            "(PriceListID=:PriceListID)"),
             Sold,
             OrderItemNo,
             QStringLiteral("-- Show all items whether they have a price for selected price list or not."),
             QStringLiteral("-- Only show prices for selected price list.")};
    s.defaultCondition = Sold;
    s.keyField = QStringLiteral("ItemID");
    s.filterDialog = FilterName;
    s.findDialog = QStringLiteral("frmItemsFind");
    s.hasPrint = true;
    // The list offers no deletion of its own.
    s.deleteMode = ui::DeleteMode::None;
    return s;
}

// The company's default price list, else the first one the data module holds; 0 when there is none.
int startingPriceList()
{
    const int dflt = core::Session::current().company().number(QStringLiteral("DfltPriceListID"));
    // Only a positive company default wins; zero or less falls back to the first row of the lookup
    // table. For example, a default of 0 and a first lookup row with id 3 give 3.
    if (dflt > 0) return dflt;
    const db::Dataset& lists = core::dmLookUps().tblPriceLst();
    return lists.isEmpty() ? 0 : static_cast<int>(lists.record(0).asInt(QStringLiteral("PriceListID")));
}

}  // namespace

namespace inventory {

QWidget* openPricesAt(std::optional<qint64> itemId)
{
    // Each module open is checked against the current session's rights for the entry's right and
    // title.
    core::ModuleOpener opener([](const QString& right, const QString& title) {
        return core::SecurityCheck(core::Session::current(), right, title);
    });
    QWidget* shown = nullptr;
    // Any failure is reported without a parent window and leaves shown as nullptr.
    ui::reportFailures(nullptr, [&] {
        shown = opener.open(*core::moduleEntry("mnuPricesClick"));
        // The cast is null when the opened window is not a prices list; positioning is then
        // skipped. No item id becomes an invalid QVariant.
        if (auto* list = qobject_cast<TfrmPrices*>(shown))
            ui::showListAt(*list, itemId ? QVariant(*itemId) : QVariant());
    });
    return shown;
}

void registerPricesWindows()
{
    auto& registry = ui::WindowRegistry::instance();
    registry.registerFactory(ListName, core::companyWindow<TfrmPrices>());
    registry.registerFactory(FilterName, []() -> QWidget* { return new TfrmPricesFilter; });
    registry.registerFactory(CopyName, core::companyWindow<TfrmCopyPrices>());
    ItemViews views = itemViews();
    // The current views are copied, only prices is replaced and the set is stored back, so the
    // other views are kept.
    views.prices = [](qint64 itemId) { openPricesAt(itemId); };
    setItemViews(std::move(views));
}

}  // namespace inventory

// ---------------------------------------------------------------------------------------
// List window

TfrmPrices::TfrmPrices(db::Database& db, QWidget* parent) : ui::ListWindow(db, priceList(), parent)
{
    setObjectName(ListName);
    // UnitPrice uses the same display format as the price editor and the printed list.
    query()
        .declareField(QStringLiteral("UnitPrice"))
        .setDisplayFormat(QStringLiteral("#,###,##0.00###;(#,###,##0.00###)"));
    addColumn(QStringLiteral("ItemNo"), QStringLiteral("No. Item"), 90);
    addColumn(QStringLiteral("ItemDescription"), QStringLiteral("Deskripsi"), 250);
    addColumn(QStringLiteral("UnitPrice"), QStringLiteral("Harga Satuan"), 100);

    mnuSortItemNo = addSortEntry(QStringLiteral("mnuSortItemNo"), QStringLiteral("No Item"), OrderItemNo, true);
    mnuSortDescription =
        addSortEntry(QStringLiteral("mnuSortDescription"), QStringLiteral("Keterangan"), OrderDescription);

    mnuCopy = ui::namedAction(this, "mnuCopy", QStringLiteral("&Copy"));
    mnuItem = ui::namedAction(this, "mnuItem", QStringLiteral("&Item"));
    mnuData->insertAction(mnuFilter, mnuCopy);
    mnuData->addSeparator();
    mnuData->addAction(mnuItem);
    connect(mnuCopy, &QAction::triggered, this, &TfrmPrices::mnuCopyClick);
    connect(mnuItem, &QAction::triggered, this, &TfrmPrices::mnuItemClick);
    // The list adds no prices of its own: a price is made by editing it.
    mnuNew->setVisible(false);
    btnNew->setVisible(false);

    popupGrid->clear();
    // Each popup entry only triggers its menu action, so both run the same handler.
    for (auto [name, text, target] : {std::tuple{"popupEdit", "Edit", mnuEdit},
                                      {"popupRefresh", "Refresh", mnuRefresh},
                                      {"popupItem", "Item", mnuItem}}) {
        QAction* entry = ui::namedAction(popupGrid, name, QString::fromLatin1(text));
        connect(entry, &QAction::triggered, target, &QAction::trigger);
        popupGrid->addAction(entry);
    }

    // Ubah, Filter, Cari; the price list with its button; Copy.
    auto* buttons = static_cast<QHBoxLayout*>(panelButtons->layout());
    buttons->removeWidget(btnFilter);
    buttons->insertWidget(buttons->indexOf(btnFind), btnFilter);
    // The last layout item is the stretch; inserting at its index and advancing keeps each new
    // widget in order to the left of it.
    int at = buttons->count() - 1;  // left of the stretch
    auto* label = new QLabel(QStringLiteral("Daftar Harga:"), panelButtons);
    buttons->insertSpacing(at++, 8);   // the label apart from the button before it
    buttons->insertWidget(at++, label);
    cboPriceList = new QComboBox(panelButtons);
    cboPriceList->setObjectName(QStringLiteral("cboPriceList"));
    cboPriceList->setMinimumWidth(160);
    buttons->insertWidget(at++, cboPriceList);
    btnPriceList = new QToolButton(panelButtons);
    btnPriceList->setObjectName(QStringLiteral("btnPriceList"));
    btnPriceList->setText(QStringLiteral("..."));
    // NoFocus keeps the button out of the tab order.
    btnPriceList->setFocusPolicy(Qt::NoFocus);
    buttons->insertWidget(at++, btnPriceList);
    btnCopy = ui::commandButton(panelButtons, "btnCopy", QStringLiteral("Copy"), mnuCopy);
    buttons->insertWidget(at++, btnCopy);
    // activated fires only on a user choice, not on setCurrentIndex, so code that changes the
    // selection must call cboPriceListChange itself, as setPriceListID does.
    connect(cboPriceList, &QComboBox::activated, this, &TfrmPrices::cboPriceListChange);
    connect(btnPriceList, &QToolButton::clicked, this, &TfrmPrices::btnPriceListClick);

    fillPriceLists();
    const int start = startingPriceList();
    // findData gives -1 when the starting id is not in the combo, as it is for 0, which leaves no
    // list chosen and PriceListID at 0.
    cboPriceList->setCurrentIndex(cboPriceList->findData(start));
    // The parameter must be in place before openList, because the join names :PriceListID.
    setListParam(PriceListParam, PriceListID());
    openList();
}

void TfrmPrices::fillPriceLists()
{
    ui::fillCombo(cboPriceList, core::dmLookUps().tblPriceLst(), QStringLiteral("PriceListID"),
                  QStringLiteral("PriceListName"));
}

int TfrmPrices::PriceListID() const
{
    // An index of -1 means no list is chosen and reads as 0.
    return cboPriceList->currentIndex() < 0 ? 0 : cboPriceList->currentData().toInt();
}

void TfrmPrices::setPriceListID(int id)
{
    // Both 0 and an id absent from the combo clear the selection.
    cboPriceList->setCurrentIndex(id == 0 ? -1 : cboPriceList->findData(id));
    cboPriceListChange();
}

QString TfrmPrices::priceListName() const
{
    return cboPriceList->currentIndex() < 0 ? QString() : cboPriceList->currentText();
}

void TfrmPrices::showEvent(QShowEvent* event)
{
    // Price lists added since the last showing are offered; the choice stays.
    if (!event->spontaneous())
        guarded([&] {
            // The id is kept across the refill; if that list is no longer in the lookup table,
            // findData gives -1 and the choice is cleared.
            const int chosen = PriceListID();
            fillPriceLists();
            cboPriceList->setCurrentIndex(cboPriceList->findData(chosen));
        });
    // The price lists window is offered once the program contains it.
    btnPriceList->setEnabled(static_cast<bool>(core::moduleLinks().openPriceListsAt));
    ui::ListWindow::showEvent(event);
}

void TfrmPrices::cboPriceListChange()
{
    guarded([&] {
        // The current item is captured before the re-read so the cursor can return to it
        // afterwards.
        const QVariant item = currentKey();
        const int chosen = PriceListID();
        // A different list closes the query and reopens it with the new parameter under a wait
        // cursor; the same list is simply re-run.
        if (query().param(PriceListParam).toInt() != chosen) {
            ui::WaitCursor wait;
            query().close();
            setListParam(PriceListParam, chosen);
            query().open();
        } else {
            rerunQuery();
        }
        // The list is repositioned only when there was a real key before the re-read.
        if (item.isValid() && !item.isNull()) query().locate(settings().keyField, item);
    });
}

void TfrmPrices::btnPriceListClick()
{
    const core::ListOpener& open = core::moduleLinks().openPriceListsAt;
    if (!open) return;
    guarded([&] {
        const int chosen = PriceListID();
        // No chosen list (0) opens the price lists window without a position.
        open(chosen ? std::optional<qint64>(chosen) : std::nullopt);
    });
}

int TfrmPrices::requirePriceList(const char* message) const
{
    const int chosen = PriceListID();
    // A chosen id of 0 throws message, which stops the caller's work before any editor or report
    // is built.
    if (chosen == 0) throw std::runtime_error(message);
    return chosen;
}

void TfrmPrices::mnuEditClick()
{
    if (!hasRow()) return;
    guarded([&] {
        const int list = requirePriceList("You must select a price list before you can edit a price");
        ui::WaitCursor wait;
        // The unique_ptr frees the editor if openPrice throws; release hands ownership over only
        // once the window is shown.
        auto editor = std::make_unique<TfrmPrice>(query().database());
        editor->openPrice(list, query().asInt(QStringLiteral("ItemID")),
                          query().asString(QStringLiteral("ItemDescription")), priceListName());
        editor.release()->show();  // the window frees itself when closed
    });
}

void TfrmPrices::mnuItemClick()
{
    if (!hasRow()) return;
    // Opening an item also requires the "Items" right, checked before anything is read.
    if (!core::SecurityCheck(core::Session::current(), QStringLiteral("Items"), QString())) return;
    guarded([&] {
        ui::WaitCursor wait;
        inventory::openItemEditor(query().asInt(QStringLiteral("ItemID")));
    });
}

void TfrmPrices::printList()
{
    requirePriceList("You must select a price list before you can print prices");
    std::unique_ptr<report::Report> report;
    {
        // The wait cursor covers only building the report and ends before the preview appears.
        ui::WaitCursor wait;
        report =
            std::make_unique<TrptPrices>(query().database(), query().condition(), query().order(), listParameters(),
                                         QStringLiteral("Daftar Harga: ") + priceListName(), TfrmBS1::quickReportA4());
    }
    TfrmPreview::preview(std::move(report));
}

void TfrmPrices::mnuCopyClick()
{
    guarded([&] {
        auto* dialog = ui::WindowRegistry::instance().findOrCreate<TfrmCopyPrices>(CopyName);
        // A null dialog from the registry means there is nothing to show.
        if (!dialog) return;
        ui::moveCentredOver(dialog, this);
        // The list re-runs only when the copy was accepted into the list being shown; for example,
        // showing list 2 and copying into list 5 leaves it as it is.
        if (dialog->exec() == QDialog::Accepted && dialog->PriceListIDTo() == PriceListID()) rerunQuery();
    });
}

// ---------------------------------------------------------------------------------------
// Filter

TfrmPricesFilter::TfrmPricesFilter(QWidget* parent) : TfrmItemsFilter(parent)
{
    setObjectName(FilterName);
    setWindowTitle(QStringLiteral("Filter Daftar Harga"));
}
