#pragma once
// The physical count list ("Hitung Fisik"): one line per count line with its item, warehouse,
// count date, system and counted quantity and the variance. Only the counted quantity is
// typed, in the grid, and saved (guarded against another user's change or apply) when the
// line is left. From here a count is started, deleted and applied (PhysicalCountDialogs), the
// list is filtered, an item found, an item's stock history opened and the count sheet
// printed.

#include "platform/ui/ListDialogs.h"
#include "platform/ui/ListWindow.h"

class QComboBox;
class QCheckBox;
class QRadioButton;

namespace inventory {

// Makes the list and its filter known to the window registry.
void registerPhysicalCountWindows();

}  // namespace inventory

class TfrmPhysicalCount : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TfrmPhysicalCount(db::Database& db, QWidget* parent = nullptr);

    QAction* mnuStartCount;
    QAction* mnuDeleteCount;
    QAction* mnuApplyVariances;
    QAction* mnuHistory;
    QPushButton* btnStartCount;
    QPushButton* btnApplyVariances;

public slots:
    void mnuStartCountClick();
    void mnuDeleteCountClick();
    void mnuApplyVariancesClick();
    void mnuHistoryClick();

protected:
    void printList() override;
    bool rowActivated() override { return false; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Hands over a count still being typed and saves it.
    void saveTypedCount();
    // Runs a count dialog over the list; after OK the list is read again from its first line.
    bool runDialog(QDialog& dialog);
    void moveToCountColumn(int row);
    // A typed count the file refused: told, and a conflict with another user dropped.
    void countRefused(const std::exception& e);
    void dropRefusedCount();
    // The editor of the cell being typed, if any.
    QWidget* cellEditor() const;

    int countColumn_ = 0;
    int varianceColumn_ = 0;
};

class TfrmPhysicalCountFilter : public ui::FilterDialog {
    Q_OBJECT
public:
    explicit TfrmPhysicalCountFilter(QWidget* parent = nullptr);

    // The chosen warehouse, 0 when none is chosen.
    int WarehouseID() const;

    QComboBox* cboWarehouse;
    QRadioButton* optCountedYes;
    QRadioButton* optCountedNo;
    QRadioButton* optCountedAll;
    QCheckBox* chkVariancesOnly;

protected:
    ui::FilterConditions conditions() const override;
    void showEvent(QShowEvent* event) override;
};
