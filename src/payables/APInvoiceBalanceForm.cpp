#include "payables/APInvoiceBalanceForm.h"

#include <QLabel>
#include <QLineEdit>

#include "core/Session.h"
#include "platform/db/Clock.h"

namespace payables {

OpeningPeriod openingPeriod(const QDate& today, int defaultPeriod, int defaultYear)
{
    const QDate monthBefore = today.addMonths(-1);
    OpeningPeriod p;
    p.GLYear = defaultYear >= 1 ? defaultYear : monthBefore.year();
    if (defaultPeriod < 1) {
        p.GLPeriod = monthBefore.month();
    } else if (defaultPeriod == 1) {
        // The period before the first is the last one of the year before.
        p.GLPeriod = 12;
        p.GLYear -= 1;
    } else {
        p.GLPeriod = defaultPeriod - 1;
    }
    const QDate first(p.GLYear, p.GLPeriod, 1);
    p.InvoiceDate = first.addDays(first.daysInMonth() - 1);
    return p;
}

}  // namespace payables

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
    const core::CompanyRecord& company = core::Session::current().company();
    const payables::OpeningPeriod p =
        payables::openingPeriod(db::Clock::instance().today(), company.number(QStringLiteral("DefaultPeriodPP")),
                                company.number(QStringLiteral("DefaultPeriodYYYY")));
    ds.setValue(QStringLiteral("GLYear"), p.GLYear);
    ds.setValue(QStringLiteral("GLPeriod"), p.GLPeriod);
    ds.setValue(QStringLiteral("InvoiceDate"), p.InvoiceDate);
}

void TfrmAPInvoiceBalance::headerBeforePost()
{
    // No lines: nothing to compare the amount with.
    checkHeader();
    checkVendorStillThere();
}
