#pragma once
// The three dialogs of the physical count list, each over inventory::PhysicalCount: start a
// count ("Mulai Hitung"), delete a count ("Hapus Stok Opname") and apply the variances
// ("Simpan Stok Opname"). Each is created by the list, shown modally centred on it and freed
// when closed; once its work has begun its buttons are disabled.

#include <QDate>
#include <QDialog>

#include <memory>

#include "platform/db/Query.h"

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ui {
class DateEdit;
}
namespace core {
class PeriodBoxes;
}

// Start and delete share their two boxes ("Gudang:", "Tipe Item:"; Delete empties either).
class TCountSelectionDialog : public QDialog {
    Q_OBJECT
public:
    // The choices; 0 when nothing is chosen.
    int WarehouseID() const;
    int ItemTypeID() const;
    void setWarehouseID(int id);
    void setItemTypeID(int id);

    QComboBox* cboWarehouse;
    QComboBox* cboItemType;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    TCountSelectionDialog(db::Database& db, const QString& caption, const QString& okCaption, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Hourglass, buttons disabled, `work` run; a failure is shown and the dialog stays open.
    void runWork(const std::function<void()>& work);

    db::Database& db_;
};

class TfrmStartCount : public TCountSelectionDialog {
    Q_OBJECT
public:
    explicit TfrmStartCount(db::Database& db, QWidget* parent = nullptr);

public slots:
    void btnOKClick();
};

class TfrmDeleteCount : public TCountSelectionDialog {
    Q_OBJECT
public:
    explicit TfrmDeleteCount(db::Database& db, QWidget* parent = nullptr);

public slots:
    void btnOKClick();
};

class TfrmApplyVariances : public QDialog {
    Q_OBJECT
public:
    explicit TfrmApplyVariances(db::Database& db, QWidget* parent = nullptr);
    ~TfrmApplyVariances() override;

    int WarehouseID() const;
    void setWarehouseID(int id);
    QDate AdjDate() const;
    int GLPeriod() const { return glPeriod_; }
    int GLYear() const { return glYear_; }

    QComboBox* cboWarehouse;
    ui::DateEdit* editAdjDate;
    QLineEdit* editGLPeriod;
    QLineEdit* editGLYear;
    QProgressBar* ProgressBar1;
    QPushButton* btnOK;
    QPushButton* btnCancel;

public slots:
    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    db::Database& db_;
    // The date lives in a one-row buffer shaped like the adjustment it becomes, so the shared
    // date binder edits it; the buffer is never written.
    db::Query dateBuffer_;
    int glPeriod_ = 0;
    int glYear_ = 0;
    core::PeriodBoxes* periodBoxes_;
};
