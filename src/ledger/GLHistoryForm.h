#pragma once
// The ledger history window ("Histori Buku Besar"): the lines of GLHist, newest first, with
// their account and sub-accounts; a filter on account, type, source, year and period; print,
// export, and from a line its source document or its journal voucher. It writes nothing.

#include <functional>
#include <vector>

#include "ledger/AccountAmountsWindow.h"

class QAction;
class QComboBox;
class QLineEdit;

namespace db {
class Record;
}

namespace ledger {

// What "Sumber" opens for the lines of one source: each module that writes history lines adds
// its rule when it registers its windows. The target module's right is checked first, as the
// main menu would.
struct HistorySource {
    QString source;      // "AP", "AR", "GL", … compared exactly
    QString transType;   // "Inv", "Chq", …; empty for any type
    QString right;       // the opened module's right
    QString title;       // the right's title in the refusal
    std::function<void(const db::Record& line)> open;
};
void addHistorySource(HistorySource rule);
// A source whose lines each open one document by the identifier in `idColumn`; a line
// without it, or whose document `open` does not find, is met with the warning `missing`. Added
// once: a second call for the same source and type changes nothing.
void addDocumentHistorySource(const QString& source, const QString& transType, const QString& right,
                              const QString& title, const QString& idColumn, std::function<QWidget*(qint64)> open,
                              const QString& missing);
// The first rule for a line's source and type; nullptr when the line opens nothing.
const HistorySource* historySourceFor(const QString& source, const QString& transType);

// Opens the journal voucher `jvid` in its editor (read-only once posted); a voucher that is not
// there is named in a warning.
void openJournalOfLine(const QVariant& jvid, const QString& jvNumber, QWidget* parent);

// Registers the window, its filter dialog and the journal rule, and plugs the "Histori"
// commands of the chart and the totals window into it.
void registerHistoryWindows();

}  // namespace ledger

class TfrmGLHistory : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TfrmGLHistory(db::Database& db, QWidget* parent = nullptr);

    QAction* mnuSource;
    QAction* mnuJV;

    // Shows only the lines of one account (the openers of other windows).
    void showAccount(int64_t glAccountId);

public slots:
    void mnuSourceClick();
    void mnuJVClick();

protected:
    void printList() override;
    bool rowActivated() override;
};

class TfrmGLHistoryFilter : public ledger::AccountYearFilter {
    Q_OBJECT
public:
    explicit TfrmGLHistoryFilter(QWidget* parent = nullptr);

    QLineEdit* editGLAccount;
    QComboBox* cboGLAccount;
    QComboBox* cboSource;   // "AP Invoices" … "GL JVs"
    QLineEdit* editPeriod;
    QCheckBox* chkPeriodAll;

    // The chosen account's key; 0 when none is chosen.
    int64_t GLAccountID() const;
    void setGLAccountID(int64_t id);

    // Leaving the account number box: an unknown number is refused (throws).
    void editGLAccountExit();

protected:
    ui::FilterConditions conditions() const override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
