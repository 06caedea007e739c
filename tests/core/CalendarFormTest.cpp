/*
 * Checks the modal date picker TfrmCalendar: keyboard moves, accepting with Enter and cancelling
 * with Escape through pickFor, the Today button, clicks on the day grid, placement under a field
 * kept on the screen, and the single shared dialog behind frmCalendar() and the CalendarPicker
 * hook. The fixture installs a fixed clock and an Indonesian default locale for each test and
 * restores both afterwards, so today's date and the month names in the title are predictable.
 * Steps inside a modal call are queued by whenShown, so they run in the dialog's own event loop
 * once it is up.
 */
#include <QToolButton>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <gtest/gtest.h>

#include "core/CalendarForm.h"
#include "platform/db/Clock.h"
#include "platform/ui/WindowRegistry.h"
#include "support/TestDoubles.h"

namespace {

// The clock is declared before the dialog, so it is built first and destroyed after the dialog.
class CalendarFormTest : public ::testing::Test {
protected:
    CalendarFormTest()
    {
        // Installed in the constructor body, after both members exist; the destructor clears it
        // before the members are destroyed, so the registered pointer never outlives clock.
        db::Clock::setInstance(&clock);
        // The title checks expect Indonesian month names, e.g. "Maret, 2025" for March.
        QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    }
    ~CalendarFormTest() override
    {
        // Later tests would otherwise inherit the Indonesian locale.
        QLocale::setDefault(QLocale::system());
        db::Clock::setInstance(nullptr);
    }

    // The key goes to the control that has the focus, as the user's would.
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Falls back to the dialog itself when nothing in it holds the focus.
        QWidget* target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
        QTest::keyClick(target, key, mods);
    }

    // Runs `steps` once the modal dialog is up.
    void whenShown(std::function<void()> steps)
    {
        // A zero-delay single shot fires only once an event loop runs, which during pickFor is the
        // dialog's modal loop. With the dialog as context, the call is dropped if the dialog is
        // destroyed first.
        QTimer::singleShot(0, &dialog, [this, steps] {
            EXPECT_TRUE(dialog.isVisible());
            steps();
        });
    }

    // 14 March 2025 09:30:15; the Today and empty-field cases expect exactly this moment.
    db::FixedClock clock{QDateTime(QDate(2025, 3, 14), QTime(9, 30, 15))};
    TfrmCalendar dialog;
};

// Midnight of the given day, the form in which pickFor's start and result dates are compared.
QDateTime at(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }

}  // namespace

TEST_F(CalendarFormTest, KeysMoveTheDateAndOnlyCtrlAloneMovesByMonths)
{
    struct Case {
        QDate from;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QDate to;
    };
    // Ctrl+Right from 31 January clamps to the month's end: 28 February in 2025, 29 February in
    // the leap year 2024. Left with no modifier, Shift, or Ctrl+Shift moves one day; Up and Down
    // move a week (5 March up gives 26 February, 28 March down gives 4 April), and Ctrl+Up still
    // moves only a week.
    const Case cases[] = {
        {{2025, 1, 31}, Qt::Key_Right, Qt::ControlModifier, {2025, 2, 28}},
        {{2024, 1, 31}, Qt::Key_Right, Qt::ControlModifier, {2024, 2, 29}},
        {{2025, 3, 31}, Qt::Key_Left, Qt::ControlModifier, {2025, 2, 28}},
        {{2025, 3, 1}, Qt::Key_Left, Qt::NoModifier, {2025, 2, 28}},
        {{2025, 3, 1}, Qt::Key_Left, Qt::ShiftModifier, {2025, 2, 28}},
        {{2025, 3, 1}, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, {2025, 2, 28}},
        {{2025, 12, 31}, Qt::Key_Right, Qt::NoModifier, {2026, 1, 1}},
        {{2025, 3, 5}, Qt::Key_Up, Qt::NoModifier, {2025, 2, 26}},
        {{2025, 3, 5}, Qt::Key_Up, Qt::ControlModifier, {2025, 2, 26}},
        {{2025, 3, 28}, Qt::Key_Down, Qt::NoModifier, {2025, 4, 4}},
    };
    // Shown so that key clicks reach a focused child.
    dialog.show();
    for (const Case& c : cases) {
        dialog.setDate(QDateTime(c.from, QTime(0, 0)));
        press(c.key, c.mods);
        // The start date and key code in the failure text name the failing case.
        EXPECT_EQ(dialog.Date().date(), c.to) << c.from.toString(Qt::ISODate).toStdString() << " key " << c.key;
        // No navigation key may close the dialog.
        EXPECT_TRUE(dialog.isVisible());
    }
    // The last case left the date at 4 April 2025.
    EXPECT_EQ(dialog.lblTitle->text(), "April, 2025");
    // The previous-month button keeps the day: 4 April becomes 4 March.
    dialog.btnPrevMonth->click();
    EXPECT_EQ(dialog.Date().date(), QDate(2025, 3, 4));
    EXPECT_EQ(dialog.lblTitle->text(), "Maret, 2025");
}

TEST_F(CalendarFormTest, EnterChoosesEscapeCancelsAndAFieldWithoutDateOpensAtToday)
{
    QWidget caller;
    QLineEdit field(&caller);
    caller.show();

    // Runs inside the first pickFor: checks the title and start date it was given, moves a month
    // and accepts.
    whenShown([this] {
        EXPECT_EQ(dialog.windowTitle(), "Tanggal Transaksi");
        EXPECT_EQ(dialog.Date(), at(2025, 1, 31));
        press(Qt::Key_Right, Qt::ControlModifier);
        press(Qt::Key_Return);
    });
    // 31 January plus Ctrl+Right clamps to 28 February, which pickFor returns.
    EXPECT_EQ(dialog.pickFor(&field, "Tanggal Transaksi", at(2025, 1, 31)), at(2025, 2, 28));

    whenShown([this] {
        press(Qt::Key_Right);
        press(Qt::Key_Escape);
    });
    // Escape discards the day moved to and pickFor returns nullopt.
    EXPECT_EQ(dialog.pickFor(&field, "Tanggal Transaksi", at(2025, 1, 31)), std::nullopt);

    whenShown([this] {
        // With no start date the dialog opens at today's date at midnight, not at the clock's time
        // of day.
        EXPECT_EQ(dialog.Date(), at(2025, 3, 14));
        // The keypad's Enter accepts like Return.
        press(Qt::Key_Enter, Qt::KeypadModifier);
    });
    EXPECT_EQ(dialog.pickFor(&field, "Jatuh Tempo", std::nullopt), at(2025, 3, 14));
}

TEST_F(CalendarFormTest, TodayButtonChoosesTheMomentTheDialogWasShown)
{
    // A selection far from today shows the button ignores it.
    dialog.setDate(at(2020, 6, 1));
    dialog.show();
    clock.advanceSecs(3600);   // the caption and the choice keep the moment of showing
    EXPECT_EQ(dialog.btnToday->text(), "Today: " + QLocale().toString(QDate(2025, 3, 14), QLocale::ShortFormat));
    dialog.btnToday->click();
    // The click both accepts and hides the dialog.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    // The chosen value keeps the time of day, not midnight.
    EXPECT_EQ(dialog.Date(), QDateTime(QDate(2025, 3, 14), QTime(9, 30, 15)));
}

TEST_F(CalendarFormTest, AClickOnADayChoosesIt)
{
    dialog.setDate(at(2025, 3, 14));
    dialog.show();
    // The day grid of QCalendarWidget is a QTableView child, found by type.
    auto* grid = dialog.Calendar1->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    QModelIndex day20;
    // The search starts at row 1, below the weekday header row, and stops at the first match.
    for (int r = 1; r < grid->model()->rowCount() && !day20.isValid(); ++r)
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            const QModelIndex i = grid->model()->index(r, c);
            if (i.data().toInt() == 20 && r < 5) day20 = i;   // the 20th of this month, not of the next
        }
    ASSERT_TRUE(day20.isValid());
    // Clicks the centre of the cell, in viewport coordinates.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(day20).center());
    // A single click accepts.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Date().date(), QDate(2025, 3, 20));
}

TEST_F(CalendarFormTest, TheDialogOpensUnderItsFieldAndStaysOnTheScreen)
{
    // The screen the dialog must stay within.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget caller;
    QLineEdit field(&caller);
    caller.setGeometry(100, 100, 300, 200);
    field.setGeometry(20, 30, 120, 22);
    caller.show();
    // Over the field's lower edge, 4 in from its left and 3 up, and down by the caller's
    // lower frame.
    const int lowerFrame = caller.frameGeometry().bottom() - caller.geometry().bottom();
    // mapToGlobal turns the point in the field's coordinates into screen coordinates.
    const QPoint under = field.mapToGlobal(QPoint(4, field.height() - 3 + lowerFrame));
    EXPECT_EQ(dialog.placementFor(&field), under);

    // Puts the field near the bottom-right corner, where the dialog would run off the screen.
    caller.move(screen.right() - 150, screen.bottom() - 80);
    const QPoint clamped = dialog.placementFor(&field);
    // The dialog is not shown, so its frame may be smaller than its size hint; the larger of the
    // two is used.
    const QSize size = dialog.frameGeometry().size().expandedTo(dialog.sizeHint());
    // QRect's right and bottom are inclusive, hence the - 1: the dialog's last pixel lands on the
    // screen's last.
    EXPECT_EQ(clamped.x() + size.width() - 1, screen.right());
    EXPECT_EQ(clamped.y() + size.height() - 1, screen.bottom());
}

TEST(CalendarInstanceTest, OneDialogServesTheWholeRun)
{
    TfrmCalendar* first = frmCalendar();
    // Each call returns the same object.
    EXPECT_EQ(frmCalendar(), first);
    EXPECT_EQ(first->objectName(), "frmCalendar");
    EXPECT_EQ(first->windowTitle(), "Calendar");
    // A company switch schedules company windows for deletion; the calendar must not be among
    // them.
    ui::WindowRegistry::instance().releaseCompanyWindows();   // a company switch keeps it
    // Deferred deletes run only when posted events are processed, so they are flushed here by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmCalendar(), first);
}

TEST(CalendarInstanceTest, TheBindersHookOpensTheSharedDialogAtTheFieldsDate)
{
    // This test has no fixture, so it installs and removes its own clock.
    db::FixedClock clock(QDateTime(QDate(2025, 3, 14), QTime(9, 30)));
    db::Clock::setInstance(&clock);
    QWidget caller;
    QLineEdit field(&caller);
    caller.show();
    // The hook takes the field's date and returns the chosen date, or nullopt when cancelled.
    const auto pick = CalendarPicker(&field, "Tanggal Faktur");
    TfrmCalendar* dialog = frmCalendar();

    // Queued before each pick: checks the title and start date, moves down a week, then presses
    // the given key.
    auto answer = [dialog](QDate expectedStart, Qt::Key key) {
        QTimer::singleShot(0, dialog, [=] {
            EXPECT_EQ(dialog->windowTitle(), "Tanggal Faktur");
            EXPECT_EQ(dialog->Date().date(), expectedStart);
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Down);
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, key);
        });
    };
    answer(QDate(2025, 1, 2), Qt::Key_Return);
    // 2 January plus a week is 9 January, accepted with Return.
    EXPECT_EQ(pick(QDate(2025, 1, 2)), QDate(2025, 1, 9));
    answer(QDate(2025, 3, 14), Qt::Key_Escape);   // an empty field starts at today
    // An invalid QDate counts as an empty field.
    EXPECT_EQ(pick(QDate()), std::nullopt);
    db::Clock::setInstance(nullptr);
}
