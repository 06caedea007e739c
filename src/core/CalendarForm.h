#pragma once
// The one date dialog of the program: every date button opens it at its field's date and
// takes the chosen date back. Created once at start and kept for the whole run.

#include <QDateTime>
#include <QDialog>

#include <functional>
#include <optional>

class QCalendarWidget;
class QLabel;
class QPushButton;
class QToolButton;

class TfrmCalendar : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCalendar(QWidget* parent = nullptr);

    // The date shown and chosen. Writing moves the month grid there; reading gives the
    // grid's date with the time of day last written (the Today button carries the moment
    // the dialog was shown).
    QDateTime Date() const;
    void setDate(const QDateTime& value);
    // The moment the dialog was last shown.
    QDateTime Today() const { return today_; }

    // Where the dialog goes for a field: its frame's top left under the field's bottom left,
    // moved up or left where it would cross the bottom or right edge of the screen.
    QPoint placementFor(const QWidget* field) const;
    // The date buttons' protocol: caption := the field's title, Date := the field's value or
    // today, place under the field, show modally. The chosen date on OK, nothing on Cancel;
    // the caller writes it into the field and then focuses the field and selects its text.
    std::optional<QDateTime> pickFor(QWidget* field, const QString& caption, const std::optional<QDateTime>& value);

    QLabel* lblTitle;
    QToolButton* btnPrevMonth;
    QToolButton* btnNextMonth;
    QCalendarWidget* Calendar1;
    QPushButton* btnToday;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveTo(const QDate& date);
    void showTitle();
    void btnTodayClick();

    QTime time_;
    QDateTime today_;
};

// The shared instance ("frmCalendar"), created on first use and kept across company switches.
TfrmCalendar* frmCalendar();

// The calendar hook of a date field's binder: the shared dialog titled `caption`, opened at
// the given date (today when it is not valid), under `field`.
std::function<std::optional<QDate>(QDate)> CalendarPicker(QWidget* field, const QString& caption);
