#pragma once
// The budget editor ("Akun Anggaran"): one budget row of GLBudget (account, up to three
// sub-accounts, year) with its planned opening balance and twelve period amounts. Each amount
// has a track bar beside it; typing an amount moves its bar, dragging a bar sets its amount
// (see ledger/BudgetScale for the arithmetic). The full scale is fixed when the editor is shown.
// One editor per New or Edit, several may be open at once; a save re-reads the budget window.

#include <array>
#include <cstdint>
#include <optional>

#include "platform/db/Money.h"
#include "platform/ui/RecordEditor.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;

namespace core {
class AccountNumberField;
}

class TfrmGLBudgetAccount : public ui::RecordEditor {
    Q_OBJECT
public:
    // `listAccount`: the budget window's current account, which a new budget starts with.
    TfrmGLBudgetAccount(db::Database& db, std::optional<int64_t> listAccount = std::nullopt);

    // The amount fields in the bars' order: OpeningBal, Amount1 … Amount12.
    static QString amountField(int bar);

    // The conversions between an amount and a bar position for the row's account.
    int TrackBarPosition(db::Money amount) const;
    db::Money AmountViaTrackBar(int position);

    core::AccountNumberField* account;
    QLineEdit* editGLAccount;
    QComboBox* cboGLAccount;
    QPushButton* btnGLAccount;
    std::array<QComboBox*, 3> cboSubAccount;
    QLineEdit* editGLYear;
    QLineEdit* editOpeningBal;
    std::array<QLineEdit*, 13> editAmount;  // [0] is editOpeningBal, [1..12] editAmount1..12
    std::array<QSlider*, 13> TrackBar;      // TrackBar0 … TrackBar12

    // The amount a bar at its end stands for.
    db::Money curTrackBarMaxAmount = db::Money::fromUnits(0);

protected:
    void headerBeforePost() override;
    void documentWriting() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int accountType() const;
    void showCaption();
    void positionBars();
    void positionBar(int bar);
    void barMoved(int bar, int position);
    void warnAboutSigns();
    void takeOverDeletedBudget();

    bool positioning_ = false;  // the bars are being set from the amounts
    bool dragging_ = false;     // an amount is being set from a bar
};
