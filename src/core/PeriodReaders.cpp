#include "core/PeriodReaders.h"

#include <QLineEdit>

#include "core/CompanySettings.h"
#include "core/SharedRoutines.h"
#include "platform/db/Clock.h"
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

std::optional<QDate> typedReportDate(const QString& text)
{
    // The mask's blank character stands for a character not typed.
    QString typed = text;
    typed.replace(QLatin1Char('_'), QLatin1Char(' '));
    try {
        return Date2000(typed, db::Clock::instance().today());
    } catch (const DateConvertError&) {}
    if (typed == QLatin1String(" 2/29/00")) return QDate(2000, 2, 29);
    return std::nullopt;
}

void ReadDateEdit(QDate& target, QLineEdit* edit)
{
    // Through a mask the shown text keeps the places of what was not typed; text() drops them.
    QString typed = edit->inputMask().isEmpty() ? edit->text() : edit->displayText();
    typed.replace(QLatin1Char('_'), QLatin1Char(' '));
    const std::optional<QDate> date = typedReportDate(typed);
    if (!date) ui::refuseAt(edit, QString::fromUtf8(DateConvertError(typed).what()));
    target = *date;
}

Period proposedReportPeriod(int defaultPeriod, int defaultYear, const QDate& today)
{
    Period p{defaultPeriod > 0 ? defaultPeriod : today.month(), defaultYear > 0 ? defaultYear : today.year()};
    if (--p.period == 0) p = {12, p.year - 1};
    return p;
}

}  // namespace core
