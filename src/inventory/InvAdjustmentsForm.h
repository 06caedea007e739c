#pragma once
// The stock adjustment list ("Penyesuaian Stok"): one line per live adjustment or transfer
// (opening stock and count variances included) with both its warehouses, with new, edit,
// delete (marked deleted, without a question; a posted document keeps its stock and history),
// refresh, filter by warehouse and posted state, the printed list and the adjustment posting,
// offered again when the list closes.
//
// Opened with isBalance it is the opening stock list ("Saldo Awal Persediaan"): only live
// documents marked `IsBalance`, no source warehouse, no filter or print, its own editor and
// the opening stock posting; an unposted document is removed with its lines, a posted one is
// refused.

#include "platform/ui/ListDialogs.h"
#include "platform/ui/ListWindow.h"

class QComboBox;
class QRadioButton;

namespace inventory {

// Makes both lists and the adjustment filter known to the window registry.
void registerAdjustmentWindows();

}  // namespace inventory

class TfrmInvAdjustments : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TfrmInvAdjustments(db::Database& db, bool isBalance = false, QWidget* parent = nullptr);

    bool IsBalance() const { return isBalance_; }

protected:
    std::unique_ptr<ui::RecordEditor> createEditor() override;
    void deleteRow() override;
    void printList() override;
    std::unique_ptr<ui::PostingDialog> createPostingDialog() override;

private:
    bool isBalance_;
};

class TfrmInvAdjustmentsFilter : public ui::FilterDialog {
    Q_OBJECT
public:
    explicit TfrmInvAdjustmentsFilter(QWidget* parent = nullptr);

    // The chosen warehouse, 0 when none is chosen.
    int WarehouseID() const;

    QComboBox* cboWarehouse;
    QRadioButton* optPostedYes;
    QRadioButton* optPostedNo;
    QRadioButton* optPostedAll;

protected:
    ui::FilterConditions conditions() const override;
    void showEvent(QShowEvent* event) override;
};
