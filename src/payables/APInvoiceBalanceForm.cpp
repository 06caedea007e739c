/*
 * Configures the opening invoice editor on the shared invoice header editor, and fills a new
 * opening invoice's period and date from the company's opening period.
 */
#include "payables/APInvoiceBalanceForm.h"

#include <QLabel>
#include <QLineEdit>

#include "ledger/OpeningPeriod.h"

TfrmAPInvoiceBalance::TfrmAPInvoiceBalance(db::Database& db, QWidget* parent)
    : payables::InvoiceHeaderEditor(
          db,
          payables::invoiceEditorSettings(QString::fromLatin1(InstanceName), QStringLiteral("frmAPInvoiceBalances")),
          QStringLiteral("PO:"), parent)
{
    stretchHeader();
}

void TfrmAPInvoiceBalance::newInvoice(db::Dataset& ds)
{
    takeInvoiceId(ds, true);
    // Year, period and date all come from one opening period, so they agree with each other.
    const ledger::OpeningPeriod p = ledger::companyOpeningPeriod();
    ds.setValue(QStringLiteral("GLYear"), p.GLYear);
    ds.setValue(QStringLiteral("GLPeriod"), p.GLPeriod);
    ds.setValue(QStringLiteral("InvoiceDate"), p.InvoiceDate);
}

// Checks the header and that the vendor still exists, without the lines' total check the invoice
// editor makes.
void TfrmAPInvoiceBalance::headerBeforePost()
{
    // No lines: nothing to compare the amount with.
    checkHeader();
    checkVendorStillThere();
}
