/*
 * Holds the parts that the production editors share. At construction it opens two queries:
 * tblItem_ with every item and the columns the document asks for, and manufacturedItems_ with the
 * live manufactured items for the drop-down. Helpers add the item combo and the ellipsis button to
 * the header, add the material number and description lookups to a line query, and size the window
 * to a grid. itemRow rereads tblItem_ when an item is not in it yet.
 */
#include "manufacturing/ProductionEditor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

#include "platform/ui/ScreenScale.h"
#include "platform/ui/WindowParts.h"

namespace manufacturing {

namespace {

const QString ItemID = QStringLiteral("ItemID");
const QString MaterialItemID = QStringLiteral("MaterialItemID");

}  // namespace

ProductionEditor::ProductionEditor(db::Database& db, ui::EditorSettings settings, QWidget* parent,
                                   const QString& itemsSelect)
    : core::DocumentEditor(db, std::move(settings), parent),
      tblItem_(db, {itemsSelect, QStringLiteral("FROM Item")}),
      manufacturedItems_(db, {QStringLiteral("SELECT ItemID, ItemNo, ItemDescription"), QStringLiteral("FROM Item"),
                              QStringLiteral("WHERE Manufactured = 1 AND DeletedAt IS NULL"),
                              QStringLiteral("ORDER BY ItemDescription")})
{
    tblItem_.open();
    manufacturedItems_.open();
}

int ProductionEditor::itemRow(const QVariant& item)
{
    // A missing item leads to one refresh and a second search. If the item is still missing, that
    // second findRow's result is returned.
    if (tblItem_.findRow(ItemID, {item}) < 0) tblItem_.refresh();
    return tblItem_.findRow(ItemID, {item});
}

QComboBox* ProductionEditor::addItemCombo(QLineEdit* itemNo)
{
    auto* box = ui::named(new QComboBox(headerPanel()), "cboItem");
    box->setMinimumContentsLength(24);
    // The combo's list shows ItemDescription and stores ItemID into the header's ItemID.
    bindCombo(box, ItemID, manufacturedItems_, ItemID, QStringLiteral("ItemDescription"));
    // Refusals on ItemID point at the item number box instead of the combo.
    setFieldControl(ItemID, itemNo);
    return box;
}

QToolButton* ProductionEditor::addItemsButton()
{
    auto* button = ui::named(new QToolButton(headerPanel()), "btnItems");
    button->setText(QStringLiteral("..."));
    // NoFocus keeps the button out of the tab chain.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void ProductionEditor::addMaterialLookups(db::Query& lines)
{
    // Both lookups key the line's MaterialItemID to ItemID in tblItem_, so the lines show whatever
    // that query holds.
    lines.addLookupField(QStringLiteral("MaterialNo"), db::ColType::String, MaterialItemID, tblItem_, ItemID,
                         QStringLiteral("ItemNo"), 35);
    lines.addLookupField(QStringLiteral("MaterialDescription"), db::ColType::String, MaterialItemID, tblItem_, ItemID,
                         QStringLiteral("ItemDescription"), 40);
}

void ProductionEditor::fitToGrid(QTableView* grid, int minimumWidth, int height)
{
    const ui::ScreenScale& scale = ui::ScreenScale::instance();
    // Example: if the scaled columns take 600, the window is 640 wide; with a minimumWidth of 700
    // it is 700.
    resize(std::max(scale.listClientWidth(scale.scaleColumns(grid), 16) + 40, minimumWidth), height);
}

}  // namespace manufacturing
