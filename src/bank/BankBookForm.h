#pragma once
// The bank book window ("Buku Tabungan"): the chosen bank's book (see BankBook) in a grid,
// the last line selected and in view. Rebuilt on every show, when a bank is picked and by
// "Refresh". With no bank chosen the grid is empty, never another bank's lines.

#include <QWidget>

#include <optional>

#include "bank/BankWindows.h"

class QComboBox;
class QPushButton;
class QTableWidget;

namespace db {
class Database;
}
namespace ui {
class GridRowsSizer;
}

namespace bank {
void registerBankBookWindow();
}

class TfrmBankBook : public QWidget, public bank::BankChooser {
    Q_OBJECT
public:
    explicit TfrmBankBook(db::Database& db, QWidget* parent = nullptr);

    qint64 BankID() const override;
    void setBankID(qint64 bankId) override;
    void SetDefaultBankID() override;
    // The show step: the banks listed again and the book rebuilt.
    void FormShow();

    QWidget* panelTop;
    QComboBox* cboBank;
    QPushButton* btnRefresh;
    QPushButton* btnClose;
    QTableWidget* stgBank;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void chooseBank(std::optional<qint64> bankId);
    void rebuild();
    void showNoRows();

    db::Database& db_;
    ui::GridRowsSizer* sizer_;
};
