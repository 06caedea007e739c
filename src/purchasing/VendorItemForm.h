#pragma once
// The vendor item editor ("Item Supplier"): on "Data" the stock item and the vendor, each by
// number box (with its pick dialog), lookup box and list button; the vendor's number,
// preference, suspension and description for the item; the vendor's price with its date; the
// stock units in one vendor unit and the stock-unit cost in the home currency; the notes on
// "Catatan". While it is open the shared item lookup offers purchased items only.

#include <memory>

#include "platform/ui/RecordEditor.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace ui {
class DateEdit;
class MasterNumberBox;
}  // namespace ui

class TfrmVendorItem : public ui::RecordEditor {
    Q_OBJECT
public:
    explicit TfrmVendorItem(db::Database& db);
    ~TfrmVendorItem() override;

    QTabWidget* pageControl;
    QWidget* tabData;
    QWidget* tabNotes;
    QLineEdit* editItemNo;
    QComboBox* cboItem;
    QPushButton* btnItem;
    QLineEdit* editVendorNo;
    QComboBox* cboVendor;
    QPushButton* btnVendor;
    QLineEdit* editVItemNo;
    QLineEdit* editPreference;
    QToolButton* btnPreferenceUp;
    QToolButton* btnPreferenceDown;
    QCheckBox* chkSuspended;
    QLineEdit* editVItemDescription;
    QLineEdit* editVCost;
    ui::DateEdit* editVCostDate;
    QLineEdit* editQtyPerVItem;
    QLineEdit* editCost;
    QPlainTextEdit* memoNotes;

    ui::MasterNumberBox* itemBox() const { return itemBox_; }
    ui::MasterNumberBox* vendorBox() const { return vendorBox_; }

public slots:
    void btnItemClick();
    void btnVendorClick();
    // "+" (1) or "-" (-1) on the preference.
    void stepPreference(int step);

protected:
    void headerBeforePost() override;
    void afterSave(bool inserted) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildData();
    void newVendorItem(db::Dataset& ds);
    void itemChosen(const QVariant& itemId);
    void showTitle();
    void offerEveryItem();

    ui::MasterNumberBox* itemBox_ = nullptr;
    ui::MasterNumberBox* vendorBox_ = nullptr;
};
