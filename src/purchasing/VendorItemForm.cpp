/*
 * Edits one vendor item, the row that links an item to a vendor with the vendor's own number,
 * description, price, preference and units per vendor unit. While the editor is open, the shared
 * item lookup lists only purchased items; this filter is lifted when the editor is hidden by the
 * program or destroyed. A calculated Cost field shows the unit cost from the price, the vendor
 * currency's rate and the quantity. Two number boxes tie the typed item and vendor numbers to
 * their identifiers and open pick dialogs. The row's identifier comes from a counter when the row
 * is created, or at save if the counter was busy then.
 */
#include "purchasing/VendorItemForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/CalendarForm.h"
#include "core/FelqUtils.h"
#include "core/LookUpsData.h"
#include "inventory/ItemSearchForm.h"
#include "inventory/ItemsForm.h"
#include "payables/VendorSearchForm.h"
#include "payables/VendorsForm.h"
#include "platform/db/Clock.h"
#include "platform/ui/Binders.h"
#include "platform/ui/MasterNumberBox.h"
#include "platform/ui/MemoBinder.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WindowParts.h"
#include "purchasing/VendorItemCost.h"
#include "purchasing/VendorItemRules.h"
#include "purchasing/VendorItemsForm.h"

namespace {

const QString VItemID = QStringLiteral("VItemID");
const QString ItemID = QStringLiteral("ItemID");
const QString VendorID = QStringLiteral("VendorID");

// This serves as the filter on the item lookup that backs the item combo box.
bool purchasedItem(const db::Record& r) { return r.asBool(QStringLiteral("Purchased")); }

// The pick dialog is stricter than the combo box: it also drops items whose DeletedAt is set.
bool livePurchasedItem(const db::Record& r) { return purchasedItem(r) && r.isNull(QStringLiteral("DeletedAt")); }

// A column of the stored item (also one the lookup of purchased items does not list).
QVariant itemValue(db::Database& db, const QVariant& itemId, const char* column)
{
    // No matching row gives a null value, which callers then show as an empty number or name.
    auto st = db.prepare(std::string("SELECT ") + column + " FROM Item WHERE ItemID = :id");
    st.bind(":id", itemId);
    return st.step() ? st.getValue(0) : QVariant();
}

// The rate of the vendor's currency, through the data module's vendors and currencies.
QVariant vendorRate(const QVariant& vendorId)
{
    // A vendor that is not set, or has no currency, gives a null rate rather than failing.
    if (vendorId.isNull()) return {};
    core::TdmLookUps& lookups = core::dmLookUps();
    const QVariant currency = lookups.tblVendor().lookup(VendorID, vendorId, QStringLiteral("CurrencyID"));
    if (currency.isNull()) return {};
    return lookups.tblCurrency().lookup(QStringLiteral("CurrencyID"), currency, QStringLiteral("ExchangeRate"));
}

QLabel* label(QWidget* parent, const char* text) { return new QLabel(QString::fromLatin1(text), parent); }

}  // namespace

// The editor's settings supply the message shown when the vendor item number is already used for
// this vendor.
TfrmVendorItem::TfrmVendorItem(db::Database& db)
    : ui::RecordEditor(db, ui::tableEditorSettings(QStringLiteral("frmVendorItem"), QStringLiteral("VendItem"), VItemID,
                                                   QStringLiteral("frmVendorItems"),
                                                   QStringLiteral("No. item supplier sudah ada untuk supplier ini.")))
{
    setWindowTitle(QStringLiteral("Item Supplier"));
    // The item boxes offer purchased items while the editor is open.
    core::TdmLookUps& lookups = core::dmLookUps();
    lookups.tblVendor();
    lookups.tblCurrency();
    // The filter stays on the shared item lookup until offerEveryItem lifts it.
    lookups.tblItem().setFilter(purchasedItem);

    db::Query& h = header();
    h.declareField(QStringLiteral("VCost"))
        .setDisplayFormat(QStringLiteral("#,###,##0.00###;(#,###,##0.00###)"))
        .setEditFormat(QStringLiteral("0.00###"));
    h.declareField(QStringLiteral("VCostDate"))
        .setDisplayFormat(QStringLiteral("dd mmm yy"))
        .setEditMask(QStringLiteral("!99/99/99;1;_"));
    // The value is recomputed from the row each time it is read, so it follows changes to the
    // price, the vendor or the quantity without being stored.
    h.addCalculatedField(QStringLiteral("Cost"), db::ColType::Currency, [](const db::Record& r) {
         return purchasing::vendorItemCostValue(r.value(QStringLiteral("VCost")), vendorRate(r.value(VendorID)),
                                                r.value(QStringLiteral("QtyPerVItem")));
     }).setDisplayFormat(QStringLiteral("#,###,##0.00###;(#,###,##0.00###)"));

    pageControl = ui::named(new QTabWidget(headerPanel()), "pageControl");
    (new QVBoxLayout(headerPanel()))->addWidget(pageControl);
    stretchHeader();
    // buildData runs before the notes tab is added, so Data is the first tab.
    buildData();
    tabNotes = ui::named(new QWidget, "tabNotes");
    memoNotes = ui::named(new QPlainTextEdit(tabNotes), "memoNotes");
    new ui::MemoBinder(memoNotes, h, QStringLiteral("Notes"));
    setFieldControl(QStringLiteral("Notes"), memoNotes);
    ui::addWordWrapEntry(memoNotes);
    (new QVBoxLayout(tabNotes))->addWidget(memoNotes);
    pageControl->addTab(tabNotes, QStringLiteral("Catatan"));

    // Every new row gets its identifier and defaults here, before the user types anything.
    h.onNewRecord += [this](db::Dataset& ds) { newVendorItem(ds); };
    // The window title follows whichever row is current.
    h.afterScroll += [this](db::Dataset&) { showTitle(); };
    // Choosing the item (by any route) names the vendor item after it; the user may change both.
    h.declareField(ItemID).onChange += [this](db::Field& f) { itemChosen(f.value()); };
    // A new price is today's price; no price has no date.
    h.declareField(QStringLiteral("VCost")).onChange += [](db::Field& f) {
        db::Dataset& ds = f.dataset();
        if (f.isNull())
            ds.clearValue(QStringLiteral("VCostDate"));
        else
            ds.setValue(QStringLiteral("VCostDate"), db::Clock::instance().now().date());
    };

    // Enter moves on, except in the notes; the number boxes' own Enter comes first.
    core::InstallEnterAsTab(this);
    // The item number is read from the stored Item table and not from the filtered lookup, so an
    // item that is no longer purchased still shows its number.
    itemBox_ = new ui::MasterNumberBox(*this, editItemNo, ItemID);
    itemBox_->numberOf = [&db](const QVariant& id) { return itemValue(db, id, "ItemNo").toString(); };
    // The pick dialog lists purchased items that are not deleted, allows suspended ones, opens at
    // the current item and receives the key that opened it.
    itemBox_->pick = [](QWidget* edit, qint64 current, QChar key) {
        inventory::ItemPick pick;
        pick.rows = livePurchasedItem;
        pick.allowSuspended = true;
        pick.currentItemId = current;
        pick.passedKey = key;
        return inventory::pickItemForEdit(edit, pick);
    };
    // After an item is chosen, Enter moves on to the vendor number, and after a vendor it moves on
    // to the vendor item number.
    itemBox_->enterMovesTo = editVendorNo;
    vendorBox_ = new ui::MasterNumberBox(*this, editVendorNo, VendorID);
    vendorBox_->numberOf = [](const QVariant& id) {
        return core::dmLookUps().tblVendor().lookup(VendorID, id, QStringLiteral("VendorNo")).toString();
    };
    vendorBox_->pick = [](QWidget* edit, qint64 current, QChar key) {
        payables::VendorPick pick;
        pick.allowSuspended = true;
        pick.currentVendorId = current;
        pick.passedKey = key;
        return payables::pickVendorForEdit(edit, pick);
    };
    vendorBox_->enterMovesTo = editVItemNo;
    // Keeps any push button from becoming a default button that Enter would press, so Enter keeps
    // moving between fields.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    resize(540, 300);
    // Scaling comes after the resize, so the base size is the one that gets scaled.
    ui::ScreenScale::instance().scaleClientSize(this);
}

// Destruction also lifts the filter, covering a close that never hides the window first.
TfrmVendorItem::~TfrmVendorItem() { offerEveryItem(); }

void TfrmVendorItem::offerEveryItem()
{
    // Whatever way the editor closes, the shared item lookup offers every item again.
    if (core::dmLookUps().isOpen(QStringLiteral("tblItem")) && core::dmLookUps().tblItem().isFiltered())
        core::dmLookUps().tblItem().clearFilter();
}

void TfrmVendorItem::hideEvent(QHideEvent* event)
{
    // A spontaneous hide, such as a minimise by the window system, keeps the filter, because the
    // editor is still in use.
    if (!event->spontaneous()) offerEveryItem();
    ui::RecordEditor::hideEvent(event);
}

void TfrmVendorItem::buildData()
{
    tabData = ui::named(new QWidget, "tabData");
    pageControl->addTab(tabData, QStringLiteral("Data"));
    // The helper creates a line edit, binds it to the named field and adds a tooltip when one is
    // given.
    const auto edit = [this](const char* name, const char* field, const char* hint = nullptr) {
        auto* e = ui::named(new QLineEdit(tabData), name);
        bindEdit(e, QString::fromLatin1(field));
        if (hint) e->setToolTip(QString::fromLatin1(hint));
        return e;
    };
    const auto listButton = [this](const char* name) {
        auto* b = ui::named(new QPushButton(QStringLiteral("..."), tabData), name);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedWidth(24);
        return b;
    };
    core::TdmLookUps& lookups = core::dmLookUps();
    editItemNo = ui::named(new QLineEdit(tabData), "editItemNo");
    editItemNo->setMaxLength(20);
    cboItem = ui::named(new QComboBox(tabData), "cboItem");
    bindCombo(cboItem, ItemID, lookups.tblItem(), ItemID, QStringLiteral("ItemDescription"));
    btnItem = listButton("btnItem");
    connect(btnItem, &QPushButton::clicked, this, &TfrmVendorItem::btnItemClick);
    editVendorNo = ui::named(new QLineEdit(tabData), "editVendorNo");
    editVendorNo->setMaxLength(20);
    cboVendor = ui::named(new QComboBox(tabData), "cboVendor");
    bindCombo(cboVendor, VendorID, lookups.tblVendor(), VendorID, QStringLiteral("VendorName"));
    btnVendor = listButton("btnVendor");
    connect(btnVendor, &QPushButton::clicked, this, &TfrmVendorItem::btnVendorClick);

    editVItemNo = edit("editVItemNo", "VItemNo");
    // When the vendor item number is already used for this vendor, the refusal puts focus on this
    // box.
    setDuplicateFocus(editVItemNo);
    editPreference = edit("editPreference", "Preference",
                          "Prioritas: 1 = Tertinggi ... untuk menunjukkan supplier dan jumlah (item)");
    // The event filter turns the + and - keys in this box into preference steps.
    editPreference->installEventFilter(this);
    btnPreferenceUp = ui::named(new QToolButton(tabData), "btnPreferenceUp");
    btnPreferenceUp->setArrowType(Qt::UpArrow);
    btnPreferenceDown = ui::named(new QToolButton(tabData), "btnPreferenceDown");
    btnPreferenceDown->setArrowType(Qt::DownArrow);
    // The step buttons take no focus, so tabbing skips them and clicking them keeps focus in the
    // preference box.
    for (QToolButton* b : {btnPreferenceUp, btnPreferenceDown}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, 11);
    }
    connect(btnPreferenceUp, &QToolButton::clicked, this, [this] { stepPreference(1); });
    connect(btnPreferenceDown, &QToolButton::clicked, this, [this] { stepPreference(-1); });
    chkSuspended = ui::named(new QCheckBox(QStringLiteral("Ditangguhkan"), tabData), "chkSuspended");
    chkSuspended->setToolTip(QStringLiteral("Centang untuk mencegah transaksi"));
    bindCheck(chkSuspended, QStringLiteral("Suspended"));
    editVItemDescription = edit("editVItemDescription", "VItemDescription");
    // The title follows the description as it is typed, not only when the row changes.
    connect(editVItemDescription, &QLineEdit::textChanged, this, &TfrmVendorItem::showTitle);
    editVCost = edit("editVCost", "VCost", "Harga dari supplier berdasarkan mata uangnya");
    editVCostDate = ui::named(new ui::DateEdit(tabData), "editVCostDate");
    bindDate(editVCostDate, QStringLiteral("VCostDate"))->pickDate =
        CalendarPicker(editVCostDate->lineEdit(), QStringLiteral("Tanggal Harga Beli"));
    editQtyPerVItem =
        edit("editQtyPerVItem", "QtyPerVItem", "Nilai konversi jumlah item kita dengan jumlah item dari supplier");
    // Cost is calculated, so its box is read-only, takes no focus and is left out of the tab order
    // below.
    editCost = ui::named(new QLineEdit(tabData), "editCost");
    bindEdit(editCost, QStringLiteral("Cost"));
    editCost->setReadOnly(true);
    editCost->setFocusPolicy(Qt::NoFocus);
    editCost->setToolTip(QStringLiteral("Harga pokok pembelian berdasarkan nilai tukar dan jumlah item"));
    // Both number boxes are made wide enough for eleven digits.
    for (QLineEdit* e : {editItemNo, editVendorNo}) ui::fitTextWidth(e, QStringLiteral("00000000000"));

    auto* grid = new QGridLayout(tabData);
    // The number box, then the lookup box with its list button.
    const auto masterRow = [&](int row, const char* caption, QLineEdit* number, QComboBox* lookup, QPushButton* list) {
        grid->addWidget(label(tabData, caption), row, 0);
        grid->addWidget(number, row, 1);
        auto* rest = new QHBoxLayout;
        rest->addWidget(lookup, 1);
        rest->addWidget(list);
        grid->addLayout(rest, row, 2, 1, 3);
    };
    masterRow(0, "Item:", editItemNo, cboItem, btnItem);
    masterRow(1, "Supplier:", editVendorNo, cboVendor, btnVendor);
    grid->addWidget(label(tabData, "No. Item Supplier:"), 2, 0);
    grid->addWidget(editVItemNo, 2, 1, 1, 2);
    auto* preferenceRow = new QHBoxLayout;
    preferenceRow->addWidget(label(tabData, "Prioritas:"));
    preferenceRow->addWidget(editPreference);
    auto* spin = new QVBoxLayout;
    spin->setSpacing(0);
    spin->addWidget(btnPreferenceUp);
    spin->addWidget(btnPreferenceDown);
    preferenceRow->addLayout(spin);
    preferenceRow->addWidget(chkSuspended);
    ui::fitTextWidth(editPreference, QStringLiteral("000"));
    grid->addLayout(preferenceRow, 2, 3, 1, 2);
    grid->addWidget(label(tabData, "Deskripsi:"), 3, 0);
    grid->addWidget(editVItemDescription, 3, 1, 1, 4);
    grid->addWidget(label(tabData, "Harga Beli:"), 4, 0);
    grid->addWidget(editVCost, 4, 1, 1, 2);
    grid->addWidget(label(tabData, "Harga Tanggal:"), 4, 3);
    grid->addWidget(editVCostDate, 4, 4);
    grid->addWidget(label(tabData, "Jumlah per item:"), 5, 0);
    grid->addWidget(editQtyPerVItem, 5, 1, 1, 2);
    grid->addWidget(label(tabData, "HPP:"), 5, 3);
    grid->addWidget(editCost, 5, 4);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(6, 1);

    // The date box is listed by its inner line edit, because that is the widget that receives
    // focus.
    const QWidget* order[] = {editItemNo,     cboItem,      editVendorNo,         cboVendor, editVItemNo,
                              editPreference, chkSuspended, editVItemDescription, editVCost, editVCostDate->lineEdit(),
                              editQtyPerVItem};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(const_cast<QWidget*>(order[i]), const_cast<QWidget*>(order[i + 1]));
}

void TfrmVendorItem::newVendorItem(db::Dataset& ds)
{
    // When the counter is busy, the row stays without an identifier and headerBeforePost takes one
    // at save.
    try {
        ds.setValue(VItemID, qint64(purchasing::takeVendorItemId(ds.database())));
    } catch (const db::DbError&) {
        // Held by another user beyond the busy wait: the save takes the identifier.
    }
    ds.setValue(QStringLiteral("Suspended"), false);
    ds.setValue(QStringLiteral("Preference"), 3);
    // A quantity of 1 makes the shown cost just the price at the currency's rate until the user
    // changes it.
    ds.setValue(QStringLiteral("QtyPerVItem"), 1.0);
}

void TfrmVendorItem::itemChosen(const QVariant& itemId)
{
    // Clearing the item leaves the vendor item's number and description as they were.
    if (itemId.isNull()) return;
    db::Dataset& h = header();
    const QVariant number = itemValue(h.database(), itemId, "ItemNo");
    const QVariant description = itemValue(h.database(), itemId, "ItemDescription");
    // The names are cut to 35 and 40 characters before they are stored.
    h.setValue(QStringLiteral("VItemNo"), number.toString().left(35));
    h.setValue(QStringLiteral("VItemDescription"), description.toString().left(40));
}

void TfrmVendorItem::showTitle()
{
    // An empty description gives the title for a new vendor item.
    setWindowTitle(captionFor(editVItemDescription->text(), QStringLiteral("Supplier Item Baru")));
}

void TfrmVendorItem::showEvent(QShowEvent* event)
{
    ui::RecordEditor::showEvent(event);
    // A spontaneous show, such as a restore from minimised, keeps the user's tab, focus and title;
    // only a show by the program resets them.
    if (event->spontaneous()) return;
    showTitle();
    // The number boxes are refreshed from the current identifiers, because the row may have
    // changed while the window was hidden.
    itemBox_->showNumber();
    vendorBox_->showNumber();
    pageControl->setCurrentWidget(tabData);
    editItemNo->setFocus(Qt::OtherFocusReason);
}

void TfrmVendorItem::stepPreference(int step)
{
    ui::reportFailures(this, [&] {
        db::Dataset& h = header();
        // Nothing happens when there is no row or the row cannot be changed.
        if (!h.isActive() || !h.canModify()) return;
        // The step works from the box's text, so a number that was typed but not yet stored is the
        // one stepped.
        const QString text = editPreference->text();
        if (!h.isEditing()) h.edit();
        h.setValue(QStringLiteral("Preference"), purchasing::steppedPreference(text, step));
        // Selecting the result lets the next key typed replace it.
        editPreference->selectAll();
    });
}

bool TfrmVendorItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editPreference && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text == QLatin1String("+") || text == QLatin1String("-")) {
            stepPreference(text == QLatin1String("+") ? 1 : -1);
            // The + or - key is consumed, so it is never typed into the box.
            return true;
        }
    }
    return ui::RecordEditor::eventFilter(watched, event);
}

void TfrmVendorItem::btnItemClick()
{
    // With no active row, the list opens without a position.
    const QVariant item = header().isActive() ? header().value(ItemID) : QVariant();
    inventory::openItemsAt(item.isNull() ? std::nullopt : std::optional<qint64>(item.toLongLong()));
}

void TfrmVendorItem::btnVendorClick()
{
    const QVariant vendor = header().isActive() ? header().value(VendorID) : QVariant();
    payables::openVendorsAt(vendor.isNull() ? std::nullopt : std::optional<qint64>(vendor.toLongLong()));
}

void TfrmVendorItem::headerBeforePost()
{
    db::Dataset& h = header();
    // The Data tab is shown first, so the refused control is visible when it takes focus.
    const auto refuse = [this](QWidget* control, const char* message) {
        pageControl->setCurrentWidget(tabData);
        ui::refuseAt(control, QString::fromLatin1(message));
    };
    // An identifier of 0 counts as empty, just like null.
    if (h.isNull(ItemID) || h.asInt(ItemID) == 0) refuse(editItemNo, "Data 'Item' harus diisi!");
    if (h.isNull(VendorID) || h.asInt(VendorID) == 0) refuse(editVendorNo, "Data 'Supplier' harus diisi!");
    if (h.asString(QStringLiteral("VItemNo")).trimmed().isEmpty())
        refuse(editVItemNo, "Data 'No. Item Supplier' harus diisi!");
    if (h.asString(QStringLiteral("VItemDescription")).trimmed().isEmpty())
        refuse(editVItemDescription, "Data 'Deskripsi' harus diisi!");
    // A quantity of 0 or less is refused, since VendorItemCost gives no cost for it.
    if (!(h.asDouble(QStringLiteral("QtyPerVItem")) > 0))
        refuse(editQtyPerVItem, "Data 'Jumlah per-item supplier' harus lebih besar dari nol!");
    // The pick dialog's suspension test compares with 1: the flag is always 0 or 1.
    if (h.isNull(QStringLiteral("Suspended"))) h.setValue(QStringLiteral("Suspended"), false);
    // The counter was held when the row was opened: its identifier comes from the counter now.
    if (h.isNull(VItemID)) h.setValue(VItemID, qint64(purchasing::takeVendorItemId(h.database())));
}

void TfrmVendorItem::afterSave(bool inserted)
{
    // Other windows are told the vendor items changed before the base class finishes the save.
    purchasing::vendorItemsChanged();
    ui::RecordEditor::afterSave(inserted);
}
