/*
 * Builds the item editor: a header record with tabs for the item's data, its three ledger
 * accounts, a formula, materials, resources and notes. The formula uses the base editor's lines
 * and grid; materials and resources are further line queries whose grids are made here, and
 * linesOf maps a grid back to its query. Line numbers (Seq) are given at post from a counter
 * seeded after each open. A new item takes its number and id from the item numbering and its
 * accounts from the company's defaults. headerBeforePost checks the required fields, tax letters
 * and accounts, then stores empty accounts as 0. eventFilter steers Enter through the grids and
 * opens the item picker from the material grids' item columns.
 */
#include "inventory/ItemForm.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/AccountNumberField.h"
#include "core/FelqUtils.h"
#include "core/LookUpsData.h"
#include "core/Session.h"
#include "inventory/ItemAccounts.h"
#include "inventory/ItemLots.h"
#include "inventory/ItemNumbering.h"
#include "inventory/ItemSearchForm.h"
#include "inventory/ItemTypesForm.h"
#include "inventory/ResourceLookup.h"
#include "ledger/AccountPickers.h"
#include "ledger/GLAccountsForm.h"
#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Formats.h"
#include "platform/ui/MemoBinder.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WindowParts.h"

namespace {

const QString kItemID = QStringLiteral("ItemID");

// The item's ledger accounts; an empty one is stored as 0 (none: postings then take the
// company's default).
const char* const accountColumns[] = {
    "SalesGLAccountID",     "SalesSubAccount1ID",     "SalesSubAccount2ID",     "SalesSubAccount3ID",
    "COGSGLAccountID",      "COGSSubAccount1ID",      "COGSSubAccount2ID",      "COGSSubAccount3ID",
    "InventoryGLAccountID", "InventorySubAccount1ID", "InventorySubAccount2ID", "InventorySubAccount3ID",
};

// The same statement serves each line table, bound to the header's ItemID and in Seq order.
QStringList linesSql(const char* table)
{
    return {QStringLiteral("SELECT *"), QStringLiteral("FROM ") + QLatin1String(table),
            QStringLiteral("WHERE ItemID =:ItemID"), QStringLiteral("ORDER BY Seq")};
}

template <class W> W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Keeps a word-wrapped label at least as high as its text needs at the width it is given: the
// tab page holding it does not pass the need for height on, so the layout would squeeze the
// label and cut its first and last lines; with the height as its minimum the window grows.
class WholeWrappedText : public QObject {
public:
    // The filter object is parented to the label, so it goes away with it.
    explicit WholeWrappedText(QLabel* label) : QObject(label), label_(label) { label->installEventFilter(this); }
    // Only a label on screen has the width its layout gives it; it fits again when shown.
    void fit()
    {
        if (!label_->isVisible()) return;
        // QWidget's default heightForWidth is -1 when a widget has no height-for-width; the max
        // turns that into 0.
        const int needed = std::max(label_->heightForWidth(label_->width()), 0);
        if (label_->minimumHeight() != needed) label_->setMinimumHeight(needed);
    }

private:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) fit();
        // Returning false lets the label handle the event as well.
        return false;
    }
    QLabel* label_;
};

}  // namespace

namespace inventory {

QWidget* openItemEditor(qint64 itemId)
{
    db::Database* db = core::Session::current().database();
    // With no open company database there is nothing to edit.
    if (!db) return nullptr;
    auto* editor = new TfrmItem(*db);
    // When the record does not open, or opening throws, the editor is deleted so no hidden window
    // stays behind; the exception still reaches the caller.
    try {
        if (!editor->openRecord(itemId)) {
            delete editor;
            return nullptr;
        }
    } catch (...) {
        delete editor;
        throw;
    }
    editor->show();
    return editor;
}

}  // namespace inventory

TfrmItem::TfrmItem(db::Database& db)
    : ui::RecordEditor(db, ui::tableEditorSettings(QStringLiteral("frmItem"), QStringLiteral("Item"), kItemID,
                                                   QStringLiteral("frmItems"),
                                                   QStringLiteral("No. Item dan Deskripsi harus unik.")))
{
    setWindowTitle(QStringLiteral("Item"));

    pageControl = named(new QTabWidget(headerPanel()), "pageControl");
    auto* layout = new QVBoxLayout(headerPanel());
    layout->addWidget(pageControl);
    stretchHeader();

    buildData();
    buildLines();

    tabNotes = named(new QWidget, "tabNotes");
    memoNotes = named(new QPlainTextEdit(tabNotes), "memoNotes");
    new ui::MemoBinder(memoNotes, header(), QStringLiteral("Notes"));
    setFieldControl(QStringLiteral("Notes"), memoNotes);
    (new QVBoxLayout(tabNotes))->addWidget(memoNotes);
    pageControl->addTab(tabNotes, QStringLiteral("Catatan"));

    // newItem fills each new header record with its number, id, flags and default accounts.
    header().onNewRecord += [this](db::Dataset& ds) { newItem(ds); };

    // Enter moves like Tab in every focusable control except the memo and the grids, where Enter
    // has its own meaning.
    for (QWidget* w : findChildren<QWidget*>())
        if (!w->isWindow() && (w->focusPolicy() & Qt::TabFocus) && !qobject_cast<QPlainTextEdit*>(w) &&
            !qobject_cast<QTableView*>(w))
            core::InstallEnterAsTab(w);
    whenShown([this] { showTitle(); }, pageControl, tabData, editItemNo);
    // No push button becomes the default, so Enter in the editor does not press a button.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    resize(560, 380);
    ui::ScreenScale::instance().scaleClientSize(this);
}

void TfrmItem::buildData()
{
    tabData = named(new QWidget, "tabData");
    pageControl->addTab(tabData, QStringLiteral("Data"));
    editItemNo = named(new QLineEdit(tabData), "editItemNo");
    // The number's edit takes 20 characters although the column holds 35.
    editItemNo->setMaxLength(20);
    bindEdit(editItemNo, QStringLiteral("ItemNo"));
    setDuplicateFocus(editItemNo);
    editItemDescription = named(new QLineEdit(tabData), "editItemDescription");
    bindEdit(editItemDescription, QStringLiteral("ItemDescription"));
    // The title follows the description as it is typed.
    connect(editItemDescription, &QLineEdit::textChanged, this, &TfrmItem::showTitle);
    cboItemType = named(new QComboBox(tabData), "cboItemType");
    bindCombo(cboItemType, QStringLiteral("ItemTypeID"), core::dmLookUps().tblItemType(), QStringLiteral("ItemTypeID"),
              QStringLiteral("TypeName"));
    btnItemType = named(new QToolButton(tabData), "btnItemType");
    btnItemType->setText(QStringLiteral("..."));
    connect(btnItemType, &QToolButton::clicked, this, &TfrmItem::btnItemTypeClick);
    editStandardCost = named(new QLineEdit(tabData), "editStandardCost");
    // Shows up to five decimals with negatives in brackets, and edits with at least two decimals.
    header()
        .declareField(QStringLiteral("StandardCost"))
        .setDisplayFormat(QStringLiteral("#,###,##0.00###;(#,###,##0.00###)"))
        .setEditFormat(QStringLiteral("0.00###"));
    bindEdit(editStandardCost, QStringLiteral("StandardCost"));
    editUnitWgtGross = named(new QLineEdit(tabData), "editUnitWgtGross");
    editUnitWgtGross->setToolTip(
        QStringLiteral("Berat kotor persatuan untuk keperluan pengiriman atau slip pengambilan barang"));
    bindEdit(editUnitWgtGross, QStringLiteral("UnitWgtGross"));
    editTaxCodes = named(new QLineEdit(tabData), "editTaxCodes");
    // Letters only, at most three, in upper case.
    header().declareField(QStringLiteral("TaxCodes")).setEditMask(QStringLiteral(">lll;0;_"));
    bindEdit(editTaxCodes, QStringLiteral("TaxCodes"));
    ui::fitTextWidth(editTaxCodes, QStringLiteral("WWWW"));
    editMinimumQty = named(new QLineEdit(tabData), "editMinimumQty");
    bindEdit(editMinimumQty, QStringLiteral("MinimumQty"));
    editQtyProducedPerBatch = named(new QLineEdit(tabData), "editQtyProducedPerBatch");
    bindEdit(editQtyProducedPerBatch, QStringLiteral("QtyProducedPerBatch"));
    // Made in the order Tab takes them: the roles left to right, then the backorder and
    // suspended flags.
    const auto check = [this](const char* name, const char* caption, const char* field) {
        auto* box = named(new QCheckBox(QString::fromLatin1(caption), tabData), name);
        bindCheck(box, QString::fromLatin1(field));
        return box;
    };
    chkSold = check("chkSold", "Dijual", "Sold");
    chkPurchased = check("chkPurchased", "Dibeli", "Purchased");
    chkManufactured = check("chkManufactured", "Diproduksi", "Manufactured");
    chkMaterial = check("chkMaterial", "Material", "Material");
    // The sales orders, shipments and picking slips read it: a new item starts without it.
    chkBackorderable = check("chkBackorderable", "Boleh Backorder", "Backorderable");
    chkSuspended = check("chkSuspended", "Ditangguhkan", "Suspended");
    chkSuspended->setToolTip(QStringLiteral("Centang ini untuk mencegah t transaksi lebih lanjut"));

    auto* grid = new QGridLayout(tabData);
    const auto label = [this](const char* text) { return new QLabel(QString::fromLatin1(text), tabData); };
    grid->addWidget(label("No. Item:"), 0, 0);
    grid->addWidget(editItemNo, 0, 1);
    grid->addWidget(label("Deskripsi:"), 1, 0);
    grid->addWidget(editItemDescription, 1, 1, 1, 2);
    grid->addWidget(label("Tipe Item:"), 2, 0);
    auto* type = new QHBoxLayout;
    type->addWidget(cboItemType, 1);
    type->addWidget(btnItemType);
    grid->addLayout(type, 2, 1);
    grid->addWidget(label("Harga Standar:"), 3, 0);
    grid->addWidget(editStandardCost, 3, 1);
    grid->addWidget(label("Berat Satuan:"), 4, 0);
    grid->addWidget(editUnitWgtGross, 4, 1);
    // The unit weight is in kilograms.
    grid->addWidget(label("*) Kg"), 4, 2);
    grid->addWidget(label("Kode Pajak:"), 5, 0);
    grid->addWidget(editTaxCodes, 5, 1, Qt::AlignLeft);
    grid->addWidget(label("Jumlah Minimum:"), 6, 0);
    grid->addWidget(editMinimumQty, 6, 1);
    grid->addWidget(label("Jumlah per Batch:"), 7, 0);
    grid->addWidget(editQtyProducedPerBatch, 7, 1);
    auto* roles = new QHBoxLayout;
    for (QCheckBox* box : {chkSold, chkPurchased, chkManufactured, chkMaterial}) roles->addWidget(box);
    roles->addStretch(1);
    grid->addLayout(roles, 8, 1, 1, 2);
    auto* flags = new QHBoxLayout;
    for (QCheckBox* box : {chkBackorderable, chkSuspended}) flags->addWidget(box);
    flags->addStretch(1);
    grid->addLayout(flags, 9, 1, 1, 2);
    // A weight other than 1 turns the selling price into the price of a lot of that weight:
    // said where the weight is typed, as the documents' lines then count lots.
    lblLotPrice = named(new QLabel(tabData), "lblLotPrice");
    lblLotPrice->setWordWrap(true);
    // WholeWrappedText keeps the wrapped note from being cut; showLotPrice calls its fit after
    // each new text.
    lotPriceHeight_ = new WholeWrappedText(lblLotPrice);
    grid->addWidget(lblLotPrice, 10, 0, 1, 3);
    connect(editUnitWgtGross, &QLineEdit::textChanged, this, &TfrmItem::showLotPrice);
    // Run once now; after that, every change of the weight's text updates the note.
    showLotPrice();
    grid->setColumnStretch(1, 1);
    // Row 11, below the last control, takes the spare height, so the controls stay at the top.
    grid->setRowStretch(11, 1);

    buildAccounts();
}

void TfrmItem::showLotPrice()
{
    // Text that is not a number hides the note, as does a weight that pricedPerLot rejects. For
    // example, an accepted weight of 2.5 is formatted as 2.5 in both places, reading Qty 2.5 = 1
    // ZK.
    const std::optional<double> weight = ui::parseNumber(editUnitWgtGross->text());
    const bool perLot = weight && inventory::pricedPerLot(*weight);
    lblLotPrice->setVisible(perLot);
    if (!perLot) return;
    const QString w = ui::formatNumber(*weight, QStringLiteral("#,##0.####"));
    lblLotPrice->setText(QStringLiteral("Berat Satuan %1: harga di Daftar Harga adalah harga per lot (ZK) seberat "
                                        "%1 Kg. Di order, pengiriman dan invoice, Qty tetap dalam satuan stok dan "
                                        "jumlah lot = Qty / %1 (Qty %2 = 1 ZK).")
                             .arg(w, w));
    // The new text may need a different height. fit works only while the label is visible, and
    // runs again when it is shown.
    static_cast<WholeWrappedText*>(lotPriceHeight_)->fit();
}

void TfrmItem::buildAccounts()
{
    tabAccounts = named(new QWidget, "tabAccounts");
    pageControl->addTab(tabAccounts, QStringLiteral("Kode Akun"));
    struct Account {
        const char* prefix;  // of the columns: SalesGLAccountID, SalesSubAccount1ID, …
        const char* caption;
    };
    const Account accounts[] = {{"Sales", "Penjualan:"}, {"COGS", "HPP:"}, {"Inventory", "Inventori:"}};
    auto* grid = new QGridLayout(tabAccounts);
    for (int a = 0; a < 3; ++a) {
        const QString prefix = QString::fromLatin1(accounts[a].prefix);
        // Each field binds the account id column together with a column of the same name without
        // the ID.
        auto* field = new core::AccountNumberField(*this, prefix + QStringLiteral("GLAccountID"),
                                                   prefix + QStringLiteral("GLAccount"), tabAccounts);
        // The picker starts from the account currently in the edit.
        field->pick = [](QWidget* edit, int current) { return ledger::pickAccountForEdit(edit, current, 0); };
        field->openChart = [](std::optional<qint64> id) { ledger::openAccountsAt(id); };
        accountFields[size_t(a)] = field;
        // The number, the name taking the room, the chart's button as narrow as its dots.
        field->button->setFixedWidth(field->button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 20);
        auto* line = new QHBoxLayout;
        line->addWidget(field->edit);
        line->addWidget(field->lookup, 1);
        line->addWidget(field->button);
        // Each account takes two grid rows, its account line and then its three sub-account
        // combos: Sales at rows 0 to 1, COGS at 2 to 3 and Inventory at 4 to 5, which leaves row 6
        // to take the spare height.
        const int row = a * 2;
        grid->addWidget(new QLabel(QString::fromLatin1(accounts[a].caption), tabAccounts), row, 0);
        grid->addLayout(line, row, 1);
        auto* subs = new QHBoxLayout;
        grid->addLayout(subs, row + 1, 1);
        for (int list = 1; list <= 3; ++list) {
            auto* sub = new QComboBox(tabAccounts);
            sub->setObjectName(QStringLiteral("cbo%1SubAccount%2").arg(prefix).arg(list));
            sub->setPlaceholderText(QStringLiteral("Sub%1").arg(list));
            sub->setToolTip(QStringLiteral("Sub Akun %1").arg(list));
            // For example, the second Sales combo binds SalesSubAccount2ID to sub-account list 2.
            bindCombo(sub, QStringLiteral("%1SubAccount%2ID").arg(prefix).arg(list), core::dmLookUps().tblGLAcSub(list),
                      QStringLiteral("SubAccountID"), QStringLiteral("SubAccountName"));
            cboAccountSubs[size_t(a)][size_t(list - 1)] = sub;
            subs->addWidget(sub, 1);
        }
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);
}

void TfrmItem::buildLines()
{
    db::Database& db = header().database();
    // The first lines query is the one the base editor returns through lines(), which linesOf and
    // formulaTotal read as the formula; the other two are kept as members.
    db::Query& formula = addLines(linesSql("ItemMtl"), kItemID);
    materials_ = &addLines(linesSql("ItemMtl2"), kItemID);
    resources_ = &addLines(linesSql("ItemRes"), kItemID);
    numberLines(formula, QStringLiteral("ItemMtl"));
    numberLines(*materials_, QStringLiteral("ItemMtl2"));
    numberLines(*resources_, QStringLiteral("ItemRes"));

    // Formula lines name their material from the live items; material lines from every item.
    db::Query& liveItems = core::dmLookUps().tblItem();
    // No WHERE clause, so every item row is included; the query is refreshed after each save.
    allItems_ = std::make_unique<db::Query>(db, QStringList{QStringLiteral("SELECT ItemID, ItemNo, ItemDescription FROM Item")});
    allItems_->open();
    const auto itemNames = [](db::Query& lines, db::Dataset& items) {
        // The lookup fields show an item's number and description for the line's MaterialItemID.
        lines.addLookupField(QStringLiteral("MaterialNo"), db::ColType::String, QStringLiteral("MaterialItemID"), items,
                             kItemID, QStringLiteral("ItemNo"), 35);
        lines.addLookupField(QStringLiteral("MaterialDescription"), db::ColType::String,
                             QStringLiteral("MaterialItemID"), items, kItemID, QStringLiteral("ItemDescription"), 40);
    };
    itemNames(formula, liveItems);
    itemNames(*materials_, *allItems_);
    // Resource cells show a name for the stored id rather than the id itself.
    resources_->declareField(QStringLiteral("ResourceID")).onGetText = [](const db::Record& r) {
        return inventory::resourceName(r.value(QStringLiteral("ResourceID")));
    };
    // The total's label is redrawn whenever formula lines are posted, deleted or reopened.
    formula.afterPost += [this](db::Dataset&) { showFormulaTotal(); };
    formula.afterDelete += [this](db::Dataset&) { showFormulaTotal(); };
    formula.afterOpen += [this](db::Dataset&) { showFormulaTotal(); };

    tabFormula = named(new QWidget, "tabFormula");
    tabMaterial = named(new QWidget, "tabMaterial");
    tabResources = named(new QWidget, "tabResources");
    pageControl->addTab(tabFormula, QStringLiteral("Formula"));
    pageControl->addTab(tabMaterial, QStringLiteral("Material"));
    pageControl->addTab(tabResources, QStringLiteral("Sumber Daya "));

    // The base's lines grid serves the formula.
    grdMaterials = linesGrid();
    auto* formulaBox = new QVBoxLayout(tabFormula);
    lblFormula = named(new QLabel(tabFormula), "lblFormula");
    formulaBox->addWidget(lblFormula);
    formulaBox->addWidget(grdMaterials, 1);
    const auto pageButton = [this](QWidget* page, const char* name, const char* caption) {
        auto* b = named(new QPushButton(QString::fromLatin1(caption), page), name);
        b->setAutoDefault(false);
        return b;
    };
    const auto buttonRow = [](QVBoxLayout* box, std::initializer_list<QPushButton*> buttons) {
        auto* row = new QHBoxLayout;
        for (QPushButton* b : buttons) row->addWidget(b);
        row->addStretch(1);
        box->addLayout(row);
    };
    btnFormulaNew = pageButton(tabFormula, "btnFormulaNew", "Tambah");
    btnFormulaDelete = pageButton(tabFormula, "btnFormulaDelete", "Hapus");
    btnFormulaRefresh = pageButton(tabFormula, "btnFormulaRefresh", "Refresh");
    buttonRow(formulaBox, {btnFormulaNew, btnFormulaDelete, btnFormulaRefresh});
    // The base made the grid before this page: Tab reaches it before the page's buttons.
    QWidget::setTabOrder(grdMaterials, btnFormulaNew);
    QWidget::setTabOrder(btnFormulaNew, btnFormulaDelete);
    QWidget::setTabOrder(btnFormulaDelete, btnFormulaRefresh);
    connect(btnFormulaRefresh, &QPushButton::clicked, this, &TfrmItem::btnFormulaRefreshClick);
    // A refused cell value keeps Enter from moving on.
    linesModel()->onError = [this, shown = linesModel()->onError](const std::exception& e) {
        cellFailed_ = true;
        // The handler the base model had installed still shows the error.
        shown(e);
    };
    linesModel()->addColumn(QStringLiteral("MaterialNo"), QStringLiteral("No. Item"), 90);
    linesModel()->addColumn(QStringLiteral("MaterialDescription"), QStringLiteral("Deskripsi"), 200);
    linesModel()->addColumn(QStringLiteral("UtopianQty"), QStringLiteral("Jumlah (%)"), 80);
    linesModel()->attachView(grdMaterials);

    const auto ownGrid = [this](QWidget* page, const char* name, const char* heading, db::Query& lines) {
        auto* box = new QVBoxLayout(page);
        box->addWidget(new QLabel(QString::fromLatin1(heading), page));
        auto* grid = named(new QTableView(page), name);
        // Looks as the formula's grid does.
        grid->verticalHeader()->hide();
        ui::setCompactRows(grid);
        box->addWidget(grid, 1);
        auto* model = new ui::DatasetModel(lines, this);
        // Errors in these grids set the same flag that the queued Enter in eventFilter checks.
        model->onError = [this](const std::exception& e) {
            cellFailed_ = true;
            ui::reportError(e, this);
        };
        addLinesGrid(grid, lines);
        // The grid itself is watched for keys; the material grids' viewports are watched for
        // clicks further down.
        grid->installEventFilter(this);
        return std::make_pair(grid, model);
    };
    auto [material, materialModel] =
        ownGrid(tabMaterial, "grdMaterial2", "Material yang digunakan untuk per batch:", *materials_);
    grdMaterial2 = material;
    materialModel->addColumn(QStringLiteral("MaterialNo"), QStringLiteral("No. Item"), 90);
    materialModel->addColumn(QStringLiteral("MaterialDescription"), QStringLiteral("Deskripsi"), 200);
    materialModel->addColumn(QStringLiteral("UtopianQty"), QStringLiteral("Jumlah"), 80);
    materialModel->attachView(grdMaterial2);
    btnMaterialNew = pageButton(tabMaterial, "btnMaterialNew", "Tambah");
    btnMaterialDelete = pageButton(tabMaterial, "btnMaterialDelete", "Hapus");
    buttonRow(static_cast<QVBoxLayout*>(tabMaterial->layout()), {btnMaterialNew, btnMaterialDelete});
    // Mouse releases arrive at the viewport rather than the grid, so both material grids'
    // viewports are watched.
    for (QTableView* grid : {grdMaterials, grdMaterial2}) grid->viewport()->installEventFilter(this);
    auto [resource, resourceModel] = ownGrid(tabResources, "grdResources",
                                             "Alat dan Pekerja yang diperlukan untuk produksi 1 batch:", *resources_);
    grdResources = resource;
    resourceModel->addColumn(QStringLiteral("Task"), QStringLiteral("Pekerjaan"), 200);
    resourceModel->addColumn(QStringLiteral("Hours"), QStringLiteral("Jam"), 60);
    resourceModel->addColumn(QStringLiteral("ResourceID"), QStringLiteral("Sumber Daya "), 150);
    // Resource names are text, so they are aligned left rather than right like numbers.
    resourceModel->column(2).alignment = Qt::AlignLeft | Qt::AlignVCenter;
    resourceModel->attachView(grdResources);
    // Column 2 edits ResourceID through its own delegate.
    grdResources->setItemDelegateForColumn(2, new inventory::ResourceCellDelegate(this, grdResources));
    btnResourceNew = pageButton(tabResources, "btnResourceNew", "Tambah");
    btnResourceDelete = pageButton(tabResources, "btnResourceDelete", "Hapus");
    buttonRow(static_cast<QVBoxLayout*>(tabResources->layout()), {btnResourceNew, btnResourceDelete});

    const std::pair<QPushButton*, QTableView*> newButtons[] = {
        {btnFormulaNew, grdMaterials}, {btnMaterialNew, grdMaterial2}, {btnResourceNew, grdResources}};
    for (const auto& [button, grid] : newButtons)
        connect(button, &QPushButton::clicked, this, [this, g = grid] { newLine(g); });
    const std::pair<QPushButton*, QTableView*> deleteButtons[] = {
        {btnFormulaDelete, grdMaterials}, {btnMaterialDelete, grdMaterial2}, {btnResourceDelete, grdResources}};
    for (const auto& [button, grid] : deleteButtons)
        connect(button, &QPushButton::clicked, this, [this, g = grid] { deleteLine(g); });
}

db::Query& TfrmItem::linesOf(QTableView* grid) const
{
    // Any other grid, the formula's included, maps to the base lines.
    if (grid == grdMaterial2) return *materials_;
    if (grid == grdResources) return *resources_;
    return *lines();
}

void TfrmItem::newLine(QTableView* grid)
{
    db::Query& l = linesOf(grid);
    grid->setFocus(Qt::OtherFocusReason);
    try {
        l.append();
    } catch (const std::exception& e) {
        ui::reportError(e, this);  // the refusal of the line being typed has put the focus on it
        return;
    }
    // The new line's first cell becomes current.
    grid->setCurrentIndex(grid->model()->index(l.currentRow(), 0));
}

void TfrmItem::deleteLine(QTableView* grid)
{
    db::Query& l = linesOf(grid);
    // There is nothing to delete when the query is closed or has no current row, unless a new line
    // is being typed.
    if (!l.isActive() || (l.currentRow() < 0 && !l.isEditing())) return;
    try {
        l.remove();
    } catch (const std::exception& e) {
        ui::reportError(e, this);
    }
}

void TfrmItem::btnFormulaRefreshClick()
{
    // The lines in memory are what the save writes, so they are what the total counts.
    showFormulaTotal();
}

void TfrmItem::numberLines(db::Query& lines, const QString& table)
{
    // The counter is shared through a shared pointer because both handlers outlive this call.
    auto next = std::make_shared<qint64>(1);
    // A stored item's new lines continue after its largest stored line number.
    lines.afterOpen += [this, next, table](db::Dataset&) {
        *next = 1;
        // Without an item id there are no stored lines to continue after.
        if (header().isNull(kItemID)) return;
        auto st = header().database().prepare(("SELECT max(Seq) FROM " + table + " WHERE ItemID = :id").toStdString());
        st.bind(":id", header().value(kItemID));
        if (st.step() && !st.isNull(0)) *next = std::max<qint64>(1, st.getInt64(0) + 1);
    };
    lines.beforePost += [next](db::Dataset& ds) {
        // A line that already has a Seq keeps it; only lines without one take the counter.
        if (!ds.isNull(QStringLiteral("Seq"))) return;
        if (*next < 1) *next = 1;
        ds.setValue(QStringLiteral("Seq"), (*next)++);
    };
}

void TfrmItem::newItem(db::Dataset& ds)
{
    // The numbering may give no number or no id; those fields then stay empty, and
    // headerBeforePost takes the id at save.
    const inventory::ItemNumbers numbers = inventory::takeItemNumbers(ds.database());
    if (!numbers.itemNo.isEmpty()) ds.setValue(QStringLiteral("ItemNo"), numbers.itemNo);
    if (numbers.itemId) ds.setValue(kItemID, qint64(*numbers.itemId));
    ds.setValue(QStringLiteral("Suspended"), false);
    ds.setValue(QStringLiteral("Sold"), true);
    // A new item is sold, but not made, bought, used as material or backordered.
    for (const char* off : {"Manufactured", "Purchased", "Material", "Backorderable"})
        ds.setValue(QString::fromLatin1(off), false);
    using inventory::ItemAccountPurpose;
    const std::pair<const char*, ItemAccountPurpose> defaults[] = {
        {"SalesGLAccountID", ItemAccountPurpose::Sales},
        {"COGSGLAccountID", ItemAccountPurpose::CostOfGoods},
        {"InventoryGLAccountID", ItemAccountPurpose::Inventory}};
    for (const auto& [field, purpose] : defaults) {
        // A purpose the company has no default for leaves that account empty.
        const std::optional<int64_t> account = inventory::companyDefaultAccount(ds.database(), purpose);
        if (!account) continue;
        try {
            ds.setValue(QString::fromLatin1(field), qint64(*account));
        } catch (const ui::InputError&) {
            // A default that is no longer a live account is not offered.
        }
    }
}

void TfrmItem::checkTaxCodes()
{
    // The letters are compared in upper case.
    const QString codes = header().asString(QStringLiteral("TaxCodes")).toUpper();
    const auto refuse = [this](const QString& message) {
        pageControl->setCurrentWidget(tabData);
        ui::refuseAt(editTaxCodes, message);
    };
    QStringList live;
    // Only taxes that are not deleted count, trimmed and upper-cased to compare with the letters.
    auto taxes = header().database().prepare("SELECT TaxCode FROM Tax WHERE DeletedAt IS NULL");
    while (taxes.step()) live << taxes.getText(0).trimmed().toUpper();
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QChar letter = codes.at(i);
        if (letter < QLatin1Char('A') || letter > QLatin1Char('Z'))
            refuse(QStringLiteral("Kode pajak hanya boleh berisi huruf A sampai Z."));
        // indexOf finds the first place of a letter, so any later place is a repeat; for example,
        // "PPA" is refused at the second P.
        if (codes.indexOf(letter) != i) refuse(QStringLiteral("Kode pajak '%1' tertulis dua kali.").arg(letter));
        // The letters name taxes once the company has any; before that any letter is kept.
        if (!live.isEmpty() && !live.contains(QString(letter)))
            refuse(QStringLiteral("Kode pajak '%1' tidak ditemukan.").arg(letter));
    }
}

double TfrmItem::formulaTotal() const
{
    const db::Query& formula = *lines();
    double total = 0;
    // A closed query totals 0.
    if (!formula.isActive()) return total;
    for (int row = 0; row < formula.recordCount(); ++row)
        total += formula.record(row).asDouble(QStringLiteral("UtopianQty"));
    return total;
}

void TfrmItem::showFormulaTotal()
{
    lblFormula->setText(QStringLiteral("Formula yang digunakan untuk per batch: ") +
                        ui::formatNumber(formulaTotal(), QStringLiteral("#,###,##0.00#;(#,###,##0.00#)")) +
                        QStringLiteral(" %"));
}

void TfrmItem::showTitle()
{
    setWindowTitle(captionFor(editItemDescription->text(), QStringLiteral("Item Baru")));
}

void TfrmItem::btnItemTypeClick()
{
    // With no header open or no type chosen, the types list opens without a position.
    const QVariant type = header().isActive() ? header().value(QStringLiteral("ItemTypeID")) : QVariant();
    inventory::openItemTypesAt(type.isNull() ? std::nullopt : std::optional<int>(type.toInt()));
}

void TfrmItem::lineBeforePost(db::Dataset& lines)
{
    // Resource lines only need a resource; the material check below does not apply to them.
    if (&lines == resources_) {
        if (lines.isNull(QStringLiteral("ResourceID")))
            ui::refuseAt(grdResources, QStringLiteral("Data 'Sumber Daya' harus diisi...\r"
                                                      "Silahkan masukkan atau tekan Esc untuk membatalkan."));
        return;
    }
    if (lines.isNull(QStringLiteral("MaterialItemID"))) {
        // Formula and material lines share this check; the refusal turns to the right tab and to
        // the line's description cell.
        QTableView* grid = &lines == materials_ ? grdMaterial2 : grdMaterials;
        pageControl->setCurrentWidget(grid->parentWidget());
        if (grid->model() && lines.currentRow() >= 0) grid->setCurrentIndex(grid->model()->index(lines.currentRow(), 1));
        ui::refuseAt(grid, QStringLiteral("Data 'No. Item' harus diisi...\r"
                                          "Silahkan masukkan item atau tekan Esc untuk membatalkan."));
    }
}

void TfrmItem::headerBeforePost()
{
    db::Dataset& h = header();
    const auto refuse = [this](QWidget* control, const char* message) {
        pageControl->setCurrentWidget(tabData);
        ui::refuseAt(control, QString::fromLatin1(message));
    };
    if (h.asString(QStringLiteral("ItemNo")).trimmed().isEmpty()) refuse(editItemNo, "Data 'No. Item' harus diisi!");
    if (h.asString(QStringLiteral("ItemDescription")).trimmed().isEmpty())
        refuse(editItemDescription, "Data 'Deskripsi' harus diisi!");
    if (h.asInt(QStringLiteral("ItemTypeID")) == 0) refuse(cboItemType, "Data 'Tipe Item' harus diisi!");
    checkTaxCodes();
    try {
        // A failing account check turns to the accounts tab before the refusal goes on.
        for (core::AccountNumberField* account : accountFields) account->checkBeforeSave();
    } catch (const ui::InputError&) {
        pageControl->setCurrentWidget(tabAccounts);
        throw;
    }
    // Empty accounts are stored as 0 only after the checks, so the checks still see them as empty.
    for (const char* column : accountColumns)
        if (h.isNull(QString::fromLatin1(column))) h.setValue(QString::fromLatin1(column), 0);
    // MtlResPerBatch follows from the batch quantity and is true for any quantity above 0.
    h.setValue(QStringLiteral("MtlResPerBatch"), h.asDouble(QStringLiteral("QtyProducedPerBatch")) > 0);
    // The numbering failed when the item was opened: its identifier comes from the counter now.
    if (h.isNull(kItemID)) h.setValue(kItemID, qint64(inventory::takeItemId(h.database())));
}

void TfrmItem::afterSave(bool inserted)
{
    // After the base, the item look-ups, the item picker and the all-items query are refreshed, so
    // other windows and the material lines see the saved item.
    ui::RecordEditor::afterSave(inserted);
    core::dmLookUps().refreshIfOpen(QStringLiteral("tblItem"));
    inventory::refreshItemPicker();
    allItems_->refresh();
}

// ---------------------------------------------------------------------------------------
// The material cells' item picker

namespace {

// Column positions shared by both material grids' models.
constexpr int MaterialNoColumn = 0, MaterialDescriptionColumn = 1, QuantityColumn = 2;

bool isItemColumn(int column) { return column == MaterialNoColumn || column == MaterialDescriptionColumn; }

}  // namespace

bool TfrmItem::lineKeyTyped(int column, QChar key)
{
    // Only the item columns of the base lines grid come here; other columns take the key as usual.
    if (!isItemColumn(column)) return false;
    pickMaterial(grdMaterials, column, key);
    return true;  // the character goes to the picker's search box, not into the cell
}

bool TfrmItem::lineDoubleClick(int column)
{
    if (!isItemColumn(column)) return false;
    pickMaterial(grdMaterials, column, QChar());
    return true;
}

bool TfrmItem::eventFilter(QObject* watched, QEvent* event)
{
    // Until all three grids exist, events that arrive during construction go only to the base.
    if (!grdMaterials || !grdMaterial2 || !grdResources) return ui::RecordEditor::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter carries KeypadModifier; dropping it makes both Enter keys behave
        // alike.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        auto* grid = qobject_cast<QTableView*>(watched);
        if (grid && grid->hasFocus() && (grid == grdMaterials || grid == grdMaterial2 || grid == grdResources)) {
            const QModelIndex current = grid->currentIndex();
            const bool materialGrid = grid != grdResources;
            if (enter && mods == Qt::NoModifier) {
                // Plain Enter in any of the three grids moves along the line, or on to another
                // line, through gridEnter.
                gridEnter(grid);
                return true;
            }
            // Ctrl+Enter does nothing in the material grids; Shift+Tab in their first cell stays.
            if (enter && mods == Qt::ControlModifier && materialGrid) return true;
            if (key->key() == Qt::Key_Backtab && materialGrid && current.column() <= 0 && current.row() <= 0)
                return true;
            // Esc drops the line being typed in the grids of the module's own (the base's grid does so itself).
            if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier && grid != grdMaterials &&
                linesOf(grid).isEditing()) {
                ui::reportFailures(this, [&] { linesOf(grid).cancel(); });
                return true;
            }
        }
        // A cell's editor: Enter hands the value over (the delegate does that next), then the
        // grid's Enter moves on unless the value was refused.
        if (QTableView* cellGrid = enter && mods == Qt::NoModifier ? gridOfCellEditor(watched) : nullptr) {
            // Cleared before the editor hands its value over; a model error during that hand-over
            // sets it again.
            cellFailed_ = false;
            // Queued so it runs after the delegate has written the value, when cellFailed_ tells
            // whether the value was accepted.
            QMetaObject::invokeMethod(
                this,
                [this, cellGrid] {
                    if (!cellFailed_) gridEnter(cellGrid);
                },
                Qt::QueuedConnection);
            // Returning false lets the editor and the delegate still receive the Enter.
            return false;
        }
    }
    if (watched == grdMaterial2 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // An empty grid stands in its first column.
        const QModelIndex current = grdMaterial2->currentIndex();
        const int column = current.isValid() ? current.column() : MaterialNoColumn;
        // Only characters above code 27, typed without Ctrl or Alt, start the picker; the
        // character is passed on to it.
        if (isItemColumn(column) && !text.isEmpty() && text.at(0).unicode() > 27 &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            pickMaterial(grdMaterial2, column, text.at(0));
            return true;
        }
    }
    // A left click released in the body of an item column opens the picker; the grid's edges
    // are left for scrolling and resizing.
    for (QTableView* grid : {grdMaterials, grdMaterial2}) {
        if (watched != grid->viewport() || event->type() != QEvent::MouseButtonRelease) continue;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        const QModelIndex cell = grid->indexAt(at);
        // x is in grid coordinates: clicks within 12 pixels of the left edge or 21 of the right
        // edge are left alone.
        const int x = grid->viewport()->mapTo(grid, at).x();
        if (mouse->button() == Qt::LeftButton && cell.isValid() && isItemColumn(cell.column()) && x > 12 &&
            x < grid->width() - 21) {
            grid->setCurrentIndex(cell);
            pickMaterial(grid, cell.column(), QChar());
            return true;
        }
    }
    return ui::RecordEditor::eventFilter(watched, event);
}

QTableView* TfrmItem::gridOfCellEditor(QObject* watched) const
{
    auto* editor = qobject_cast<QWidget*>(watched);
    // A cell editor is a child of the grid's viewport, which the grid itself is not.
    for (QTableView* grid : {grdMaterials, grdMaterial2, grdResources})
        if (editor && editor != grid && editor->parentWidget() == grid->viewport()) return grid;
    return nullptr;
}

void TfrmItem::gridEnter(QTableView* grid)
{
    db::Query& l = linesOf(grid);
    const QModelIndex current = grid->currentIndex();
    const int column = current.isValid() ? current.column() : 0;
    // From an item column, Enter goes to the quantity of the current line, or of row 0 when there
    // is none.
    if (column < QuantityColumn) {
        grid->setCurrentIndex(grid->model()->index(std::max(l.currentRow(), 0), QuantityColumn));
        return;
    }
    try {
        // From the quantity, Enter goes to the next line, or appends one after the last.
        if (l.currentRow() + 1 < l.recordCount())
            l.next();
        else
            l.append();
    } catch (const std::exception& e) {
        ui::reportError(e, this);
        return;
    }
    // The description column (1) of the line that is now current.
    grid->setCurrentIndex(grid->model()->index(l.currentRow(), 1));
}

void TfrmItem::pickMaterial(QTableView* grid, int column, QChar typed)
{
    // Any grid other than the material grid picks into the formula lines.
    db::Query& l = grid == grdMaterial2 ? *materials_ : *lines();
    try {
        inventory::ItemPick pick;
        // The picker offers the rows isLiveMaterial accepts, without suspended items.
        pick.rows = inventory::isLiveMaterial;
        // Typing or clicking in the description column searches by description.
        pick.byDescription = column == MaterialDescriptionColumn;
        pick.allowSuspended = false;
        pick.allowFilter = true;
        pick.passedKey = typed;
        if (!inventory::pickItemIntoLine(grid, l, column, QStringLiteral("MaterialItemID"), pick)) return;
        // After a typed pick the cursor moves to the quantity; a click or double click leaves it
        // on the item cell.
        if (!typed.isNull()) grid->setCurrentIndex(grid->model()->index(std::max(l.currentRow(), 0), QuantityColumn));
    } catch (const std::exception& e) {
        ui::reportError(e, this);
    }
}
