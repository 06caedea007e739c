#pragma once
// The stock history window ("Histori Inventori"): the movements of `IHist`, newest first, with
// a filter by item, warehouse, type, year and period; from a movement the document that caused
// it (an adjustment, a receivables invoice or a receipt of goods); the printed list and the
// delimited export. It writes nothing.

#include <memory>
#include <optional>

#include "inventory/StockFilterDialog.h"
#include "platform/ui/ListWindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace inventory {

// The window filtered to one item, in one warehouse or in all (0), as other windows open it:
// the right "InvHistory" first, then the filter dialog reset to the item and warehouse, the
// list filtered and shown. Nullptr when refused or no company is open.
QWidget* openInvHistoryFor(qint64 itemId, qint64 warehouseId = 0);

// The filter's conditions in their order: item, warehouse, type (1 to 3), year, period; each
// value bound, none written into the text. 0 and empty leave a condition out.
ui::FilterConditions stockHistoryConditions(qint64 itemId, qint64 warehouseId, int transType = 0,
                                            std::optional<int> glYear = {}, std::optional<int> glPeriod = {});

void registerInvHistoryWindows();

}  // namespace inventory

class TfrmInvHistory : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TfrmInvHistory(db::Database& db, QWidget* parent = nullptr);

    QAction* mnuSource;

public slots:
    void mnuSourceClick();

protected:
    void printList() override;
    bool rowActivated() override;

private:
    // Why "&Sumber" cannot open the current movement's document (its module is not plugged
    // in yet); empty when it can or when the movement has none.
    QString sourceUnavailable() const;
    void updateSourceCommand();
    void openAdjustment(qint64 adjustmentId);

    QAction* popupSource_;
};

class TfrmInvHistoryFilter : public inventory::StockFilterDialog {
    Q_OBJECT
public:
    explicit TfrmInvHistoryFilter(QWidget* parent = nullptr);
    ~TfrmInvHistoryFilter() override;

    QComboBox* cboTransType;  // "Adjustments", "Sales", "PO Receipts": the types 1 to 3
    QLineEdit* editYear;
    QToolButton* udYearUp;
    QToolButton* udYearDown;
    QCheckBox* chkYearAll;
    QLineEdit* editPeriod;
    QToolButton* udPeriodUp;
    QToolButton* udPeriodDown;
    QCheckBox* chkPeriodAll;

protected:
    ui::FilterConditions conditions() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The box's value as a whole number in its range, or nothing for "Semua"; other text is
    // refused (throws) with the box focused.
    std::optional<int> yearChosen() const;
    std::optional<int> periodChosen() const;

    struct Boxes;
    std::unique_ptr<Boxes> boxes_;
};
