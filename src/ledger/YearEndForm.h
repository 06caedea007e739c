#pragma once
// The year-end dialog ("Tutup Buku"): "Proses" refuses while the year has unposted documents
// or the retained-earnings account is missing or not unique (closing with Cancel after the
// message), else carries the year forward with a progress bar and closes with OK. A failure
// of the carry-forward writes nothing and leaves the dialog open.

#include <QDialog>

#include <functional>

namespace db { class Database; }
class QLabel;
class QProgressBar;
class QPushButton;

class TfrmYearEnd : public QDialog {
    Q_OBJECT
public:
    TfrmYearEnd(db::Database& db, int fiscalYear, QWidget* parent = nullptr);

    QLabel* lblStatus;
    QPushButton* btnProses;
    QPushButton* btnBatal;
    QProgressBar* ProgressBar1;

    // Called once per totals row carried; tests make it fail.
    std::function<void()> onStep;

public slots:
    void btnProsesClick();

private:
    db::Database& db_;
    int fiscalYear_;
};

namespace ledger {

// Plugs the year-end dialog into the company settings window.
void registerYearEnd();

}  // namespace ledger
