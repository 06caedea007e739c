#include "core/PeriodReaders.h"

#include <QFocusEvent>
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

PeriodBoxes::PeriodBoxes(QLineEdit* periodEdit, QLineEdit* yearEdit, int& glPeriod, int& glYear, PeriodWindow window,
                         QWidget* messageParent)
    : QObject(messageParent),
      period_(periodEdit),
      year_(yearEdit),
      glPeriod_(glPeriod),
      glYear_(glYear),
      window_(window),
      messageParent_(messageParent)
{
    period_->installEventFilter(this);
    year_->installEventFilter(this);
}

void PeriodBoxes::show()
{
    period_->setText(QString::number(glPeriod_));
    year_->setText(QString::number(glYear_));
}

void PeriodBoxes::read(QLineEdit* box)
{
    if (box == period_) {
        ReadPeriodEdit(glPeriod_, box, window_);
    } else {
        ReadYearEdit(glYear_, box);
        box->setText(QString::number(glYear_));
    }
}

void PeriodBoxes::readFocused()
{
    reading_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{reading_};
    if (period_->hasFocus())
        read(period_);
    else if (year_->hasFocus())
        read(year_);
}

bool PeriodBoxes::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != period_ && watched != year_) return QObject::eventFilter(watched, event);
    auto* box = static_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::FocusIn) {
        // The year is edited as its last two digits.
        box->setText(box == period_ ? QString::number(glPeriod_) : QString::number(glYear_).mid(2, 2));
        box->selectAll();
    } else if (event->type() == QEvent::FocusOut && !reading_ &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && (!active || active())) {
        reading_ = true;
        try {
            read(box);
        } catch (const std::exception& e) {
            ui::reportError(e, messageParent_);
        }
        reading_ = false;
    }
    return QObject::eventFilter(watched, event);
}

Period proposedReportPeriod(int defaultPeriod, int defaultYear, const QDate& today)
{
    Period p{defaultPeriod > 0 ? defaultPeriod : today.month(), defaultYear > 0 ? defaultYear : today.year()};
    if (--p.period == 0) p = {12, p.year - 1};
    return p;
}

}  // namespace core
