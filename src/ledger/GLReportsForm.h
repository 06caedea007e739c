#pragma once
// The ledger reports wizard ("Laporan Buku Besar"): choose the report, then the period and
// year, then preview. It starts the general ledger, the trial balance and the two standard
// financial statements ("Laba Rugi" is statement 0, "Neraca" statement 1), which it rebuilds
// from the chart and checks first when "Validate" is ticked. After every preview the wizard
// is back on its report page. One wizard per company, not modal; "Batal" hides it.

#include <optional>

#include "core/ReportWizard.h"
#include "ledger/FStmtDefinition.h"

class QCheckBox;
class QComboBox;
class QLabel;
class TFStmtListPage;

namespace db { class Database; }

class TfrmGLReports : public core::ReportWizard {
    Q_OBJECT
public:
    explicit TfrmGLReports(db::Database& db, QWidget* parent = nullptr);

    enum ReportIndex { GeneralLedger = 0, TrialBalance = 1, IncomeStatement = 2, BalanceSheet = 3 };

    // The chosen period and year: one pair for the whole program.
    static int GLPeriod;
    static int GLYear;

    // The sub-account box's key, 0 when it is empty.
    qint64 SubAccountID(int list) const;

    TFStmtListPage* PanelStmts;  // "Pilih Laporan Keuangan"
    QCheckBox* chkValidate;
    QLabel* lblSubAccount[3];
    QComboBox* cboSubAccount[3];
    QLabel* lblColumnFormat;
    QComboBox* cboColumnFormat;

    // Showing: the report page, the proposed period.
    void FormShow() override;

    void btnBackClick() override;
    void btnNextClick() override;

protected:
    void showChoices(int row) override;
    void preview() override;

private:
    void showStatementsPage();
    void showOptions(bool statement);
    void previewTrialBalance();
    void previewGeneralLedger();
    void previewStatement(ReportIndex report);
    // The formats of one kind, none chosen; or all seven for a statement from the list.
    void fillColumnFormats(std::optional<bool> income, const std::optional<ledger::FStmtStatement>& statement);

    db::Database& db_;
    std::optional<int> chosenStmt_;  // a statement chosen on the statement page
};

namespace ledger {

// Makes the wizard known to the window registry, so the menu's ledger report entry opens it.
void registerReportWindows();

}  // namespace ledger
