#pragma once
// The ledger reports wizard ("Laporan Buku Besar"): choose the report, then the period and
// year, then preview. It starts the general ledger and the trial balance; the two financial
// statements ("Laba Rugi", "Neraca") are started by the statement print once it plugs in
// through `statementPreview` and stay disabled until then. After every preview the wizard
// is back on its report page. One wizard per company, not modal; "Batal" hides it.

#include <QWidget>

#include <functional>

#include "core/PeriodReaders.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TFStmtListPage;

namespace db { class Database; }

class TfrmGLReports : public QWidget {
    Q_OBJECT
public:
    explicit TfrmGLReports(db::Database& db, QWidget* parent = nullptr);

    enum ReportIndex { GeneralLedger = 0, TrialBalance = 1, IncomeStatement = 2, BalanceSheet = 3 };

    // The chosen period and year: one pair for the whole program.
    static int GLPeriod;
    static int GLYear;

    // The statement print (income statement or balance sheet, with the wizard's period, year,
    // sub-accounts, format and validation); until it is set those entries are disabled.
    static std::function<void(TfrmGLReports& wizard, ReportIndex report)> statementPreview;

    // The sub-account box's key, 0 when it is empty.
    qint64 SubAccountID(int list) const;

    QListWidget* lboReports;
    QWidget* PanelReports;
    TFStmtListPage* PanelStmts;   // "Pilih Laporan Keuangan"
    QWidget* PanelOptions;
    QLabel* lblReportTitle;
    QLabel* lblGLPeriod;
    QLineEdit* editGLPeriod;
    QLineEdit* editGLYear;
    QCheckBox* chkValidate;
    QLabel* lblSubAccount[3];
    QComboBox* cboSubAccount[3];
    QLabel* lblColumnFormat;
    QComboBox* cboColumnFormat;
    QPushButton* btnBack;
    QPushButton* btnNext;
    QPushButton* btnCancel;

    // Showing: the report page, the proposed period.
    void FormShow();

public slots:
    void btnBackClick();
    void btnNextClick();
    void btnPreviewClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool onOptionsPage() const;
    void showStatementsPage();
    void showReportPage();
    void showOptions(bool statement);
    void readFocusedBox();
    void previewTrialBalance();
    void previewGeneralLedger();
    void showPeriod();

    db::Database& db_;
    bool reading_ = false;
};

namespace ledger {

// Makes the wizard known to the window registry, so the menu's ledger report entry opens it.
void registerReportWindows();

}  // namespace ledger
