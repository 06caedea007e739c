#pragma once
// The price editor ("Harga"): the unit price of one item in one price list. A price the list
// does not hold yet is a new row in memory, stored only by "&Simpan" ("&Batal" leaves no row).
// When another user stored a price for the same list and item meanwhile, the save re-reads
// that row into edit mode, warns, and keeps the editor open so the price can be typed again.

#include "platform/ui/RecordEditor.h"

class QLabel;
class QLineEdit;
class QTabWidget;

class TfrmPrice : public ui::RecordEditor {
    Q_OBJECT
public:
    explicit TfrmPrice(db::Database& db);

    // Opens the price of the item in the list, or a new one when the list has none; the two
    // names are shown beside it.
    void openPrice(int priceListId, qint64 itemId, const QString& itemDescription, const QString& priceListName);

    QTabWidget* pageControl;
    QWidget* tabData;
    QLineEdit* editUnitPrice;
    QLabel* txtItemDescription;
    QLabel* txtPriceListName;

protected:
    bool takeOverStoredRow() override;
    void showEvent(QShowEvent* event) override;

private:
    int priceListId_ = 0;
    qint64 itemId_ = 0;
};
