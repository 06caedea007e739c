#include "core/PeriodReaders.h"

#include <QLineEdit>

#include "core/CompanySettings.h"
#include "platform/ui/Messages.h"

namespace core {

namespace {

// The box's text as a whole number; text that is none is replaced by "0" in the box.
int typedNumber(QLineEdit* edit)
{
    bool ok = false;
    const int n = edit->text().trimmed().toInt(&ok);
    if (ok) return n;
    edit->setText(QStringLiteral("0"));
    return 0;
}

}  // namespace

QString periodMessage(PeriodWindow window)
{
    switch (window) {
    case PeriodWindow::InvReports: return QStringLiteral("Periode harus diantara 1 sampai dengan 12");
    case PeriodWindow::SalesReports: return QStringLiteral("Periode harus berada diantara 1 sampai 12");
    case PeriodWindow::GLReports:
    case PeriodWindow::APReports:
    case PeriodWindow::ApplyVariances: break;
    }
    return QStringLiteral("Periode harus diantara 1 sampai 12");
}

QString yearMessage() { return QStringLiteral("Periode tidak sesuai...\rMasukkan 2 digit tahun"); }

void ReadPeriodEdit(int& target, QLineEdit* edit, PeriodWindow window)
{
    const int n = typedNumber(edit);
    if (n < 1 || n > 12) ui::refuseAt(edit, periodMessage(window));
    target = n;
}

void ReadYearEdit(int& target, QLineEdit* edit)
{
    const int n = typedNumber(edit);
    // The whole year, as the box shows it, names one of the years two digits name.
    if (edit->text().trimmed().size() == 4) {
        if (n < 1950 || n > 2049) ui::refuseAt(edit, yearMessage());
        target = n;
        return;
    }
    try {
        target = yearFromTwoDigits(QString::number(n), yearMessage(), {}).toInt();
    } catch (const std::exception&) {
        ui::refuseAt(edit, yearMessage());
    }
}

Period proposedReportPeriod(int defaultPeriod, int defaultYear, const QDate& today)
{
    Period p{defaultPeriod > 0 ? defaultPeriod : today.month(), defaultYear > 0 ? defaultYear : today.year()};
    if (--p.period == 0) p = {12, p.year - 1};
    return p;
}

}  // namespace core
