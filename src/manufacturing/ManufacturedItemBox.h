#pragma once
// The item number box of the production editors (orders and receipts). It shows the item
// number of the header's `ItemID`; a printable key opens the item picker of the live
// manufactured items with that key, Ctrl+Enter or a click opens it as it stands (by
// description unless the box has the focus), Esc puts the number back, Delete clears the item,
// Enter with an item shown moves to `afterItem`. The chosen
// item is stored in the header's `ItemID`, the header put into edit first.

#include <QObject>

class QLineEdit;
class QWidget;

namespace db {
class Dataset;
}

namespace manufacturing {

class ManufacturedItemBox : public QObject {
public:
    // `items`: the items by `ItemID` with their `ItemNo` (deleted ones too: stored documents
    // keep showing theirs).
    ManufacturedItemBox(QLineEdit* edit, db::Dataset& header, const db::Dataset& items, QWidget* afterItem = nullptr);

    // Opens the picker under the box (`typed` passed on) and stores the chosen item.
    void pick(QChar typed);
    // The header's item number in the box.
    void showItemNo();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edit_;
    db::Dataset& header_;
    const db::Dataset& items_;
    QWidget* afterItem_;
};

}  // namespace manufacturing
