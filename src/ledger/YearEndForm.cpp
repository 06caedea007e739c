/*
 * Builds the year-end dialog. On Proses it drives ledger::YearEndClose through its refusal check,
 * its row count and the carry-forward, moving the progress bar one step per totals row.
 * registerYearEnd gives the company settings window a callback that opens this dialog for the
 * company's stored fiscal year and reports whether the dialog was accepted.
 */
#include "ledger/YearEndForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/CompanyForm.h"
#include "core/Session.h"
#include "ledger/YearEndClose.h"
#include "platform/ui/Binders.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"

TfrmYearEnd::TfrmYearEnd(db::Database& db, int fiscalYear, QWidget* parent)
    : QDialog(parent), db_(db), fiscalYear_(fiscalYear)
{
    setObjectName(QStringLiteral("frmYearEnd"));
    setWindowTitle(QStringLiteral("Tutup Buku"));
    setFont(QApplication::font());
    lblStatus = new QLabel(QStringLiteral("Buku Besar: Proses tutup buku.."), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    btnProses = new QPushButton(QStringLiteral("Proses"), this);
    btnProses->setObjectName(QStringLiteral("btnProses"));
    btnProses->setDefault(true);
    btnBatal = new QPushButton(QStringLiteral("Batal"), this);
    btnBatal->setObjectName(QStringLiteral("btnBatal"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnProses);
    buttons->addWidget(btnBatal);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblStatus);
    layout->addWidget(ProgressBar1);
    layout->addLayout(buttons);
    // The width is fixed at 360, and the height comes from the layout's size hint once all the
    // widgets are in place.
    setFixedSize(360, sizeHint().height());

    connect(btnProses, &QPushButton::clicked, this, &TfrmYearEnd::btnProsesClick);
    connect(btnBatal, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmYearEnd::btnProsesClick()
{
    ledger::YearEndClose close(db_);
    try {
        lblStatus->setText(QStringLiteral("Checking data..."));
        if (const auto refusal = close.refusal(fiscalYear_)) {
            ui::showError(*refusal, this);
            // After the message, a refusal closes the dialog as rejected, so the caller sees the
            // year as not closed.
            reject();
            return;
        }
        lblStatus->setText(QStringLiteral("GL: Carry forward balances, etc."));
        const int rows = close.rowCount(fiscalYear_);
        // With no totals rows there is nothing to carry, so the dialog closes as accepted without
        // calling carryForward.
        if (rows == 0) {
            accept();
            return;
        }
        ui::WaitCursor wait;
        ProgressBar1->setRange(0, rows);
        ProgressBar1->setValue(0);
        // onStep runs before the bar moves, so if it throws, the exception leaves carryForward
        // before its commit and reaches the catch below; the bar then returns to 0 and the dialog
        // stays open.
        close.carryForward(fiscalYear_, [this] {
            if (onStep) onStep();
            ProgressBar1->setValue(ProgressBar1->value() + 1);
        });
    } catch (const std::exception& e) {
        ProgressBar1->setValue(0);
        ui::reportError(e, this);
        return;
    }
    accept();
}

namespace ledger {

void registerYearEnd()
{
    TfrmCompany::yearEndStep = [](QWidget* parent) {
        db::Database* db = core::Session::current().database();
        if (!db) return false;
        // The settings window stored its row before it asks, so the company record is current.
        auto st = db->prepare("SELECT FiscalYear FROM Company WHERE CompanyNo = 1");
        // A missing company row or a null FiscalYear gives year 0.
        const int year = st.step() && !st.isNull(0) ? st.getInt(0) : 0;
        TfrmYearEnd dialog(*db, year, parent);
        return dialog.exec() == QDialog::Accepted;
    };
}

}  // namespace ledger
