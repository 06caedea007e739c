#pragma once
// What the report wizards share: the page listing the reports ("lboReports" on
// "PanelReports"), the page of choices for the chosen report ("PanelOptions", headed by the
// bold "lblReportTitle"), and the buttons "< &Sebelumnya", "&Berikutnya >" (which reads
// "&Preview" on the choices page, and which a double-click in the list also presses) and
// "Batal", which hides the wizard. The period box and the two-digit year box are read into
// the wizard's period and year when the user leaves them, and the one still holding the
// focus is read before a preview (errors with the wizard's own message, the focus back in the
// box); Enter in them or on the list moves on as "&Berikutnya >" does, Enter on a focused
// button presses it, and Escape closes the wizard. Delete empties a combo box handed to `watchCombo`. A preview
// first checks for a default printer and stays on the page without one. A date box handed to
// `watchDateBox` is read like the period boxes (see DateBox).
//
// A wizard supplies its reports, what "&Berikutnya >" shows for each, and the preview; it
// places the period boxes on its choices page.

#include <QWidget>

#include <QDate>

#include <initializer_list>
#include <vector>

#include "core/PeriodReaders.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace core {

class ReportWizard : public QWidget {
    Q_OBJECT
public:
    // `glPeriod` and `glYear` hold the chosen period and year; they outlive the wizard.
    ReportWizard(PeriodWindow periodWindow, int& glPeriod, int& glYear, const QString& listHeading,
                 QWidget* parent = nullptr);
    // A wizard whose reports ask for no period: it has no period boxes (their members stay null).
    explicit ReportWizard(const QString& listHeading, QWidget* parent = nullptr);

    QListWidget* lboReports;
    QWidget* PanelReports;
    QWidget* PanelOptions;
    QLabel* lblReportTitle;
    QLabel* lblGLPeriod = nullptr;
    QLineEdit* editGLPeriod = nullptr;
    QLineEdit* editGLYear = nullptr;
    QPushButton* btnBack;
    QPushButton* btnNext;
    QPushButton* btnCancel;

    // Showing: the wizard's own reset.
    virtual void FormShow() = 0;

public slots:
    virtual void btnBackClick();
    virtual void btnNextClick();
    void btnPreviewClick();

protected:
    // "&Berikutnya >" on the list page for the report in `row`.
    virtual void showChoices(int row) = 0;
    // Runs the chosen report, the period read and the printer checked.
    virtual void preview() = 0;

    // Names the wizard and titles its window, lists its reports and sizes the choices page
    // (design pixels); the report title there takes the window's font name.
    void setUpPages(const char* name, const QString& caption, std::initializer_list<const char*> reports,
                    int choicesWidth, int choicesHeight);
    // A further page between the list and the choices, hidden with the others.
    void addPage(QWidget* page);
    void watchCombo(QComboBox* box);
    // `date` holds the box's date and outlives the wizard; `calendarCaption` titles the
    // calendar the box opens. An `optional` box may be emptied: no date.
    void watchDateBox(QLineEdit* box, QAbstractButton* button, QDate& date, const QString& calendarCaption,
                      bool optional = false);
    // Shows the date box's date as it stands, out of typing.
    void showDate(QLineEdit* box);
    // The top of the first row of choices, in design pixels.
    static constexpr int FirstChoiceTop = 48;
    // Places a row of the choices page at `top` (design pixels): the label, then the boxes of
    // the given widths side by side. A row not offered is hidden, disabled and takes no room.
    // Gives the top of the next row.
    int placeRow(int top, bool offered, QLabel* label, std::initializer_list<QWidget*> boxes,
                 std::initializer_list<int> widths);
    // Places a check box of the choices page at `top` (design pixels) level with the boxes of
    // `alignWith`, or hides and disables it. Gives the top of the next row.
    int placeCheck(int top, bool offered, QAbstractButton* check, QWidget* alignWith);
    bool onOptionsPage() const;
    void showReportPage();
    // The choices page headed by the chosen report's text; the caller sets the focus.
    void showOptionsPage();
    void showPeriod();
    // Emptied period and year boxes read as no period and no year (0) instead of a refusal.
    void makePeriodOptional();
    // The period and year take the company's default period (today's month or year where that
    // is 0) and are shown.
    void showCompanyPeriod();

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PeriodBoxes* periodBoxes_ = nullptr;
    int* period_ = nullptr;
    int* year_ = nullptr;
    std::vector<DateBox*> dateBoxes_;
    std::vector<QWidget*> pages_;
};

}  // namespace core
