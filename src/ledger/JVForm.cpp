#include "ledger/JVForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "core/Session.h"
#include "core/SharedRoutines.h"
#include "platform/ui/Binders.h"
#include "platform/ui/WindowRegistry.h"

namespace ledger {

void registerJournalEditorWindows() {}

OpeningPeriod openingBalancePeriod(int defaultPeriodYYYY, int defaultPeriodPP, const QDate& today)
{
    const QDate monthBefore = today.addMonths(-1);
    OpeningPeriod p;
    p.GLYear = defaultPeriodYYYY >= 1 ? defaultPeriodYYYY : monthBefore.year();
    if (defaultPeriodPP >= 1) {
        p.GLPeriod = defaultPeriodPP - 1;
        if (defaultPeriodPP == 1) {
            p.GLPeriod = 12;
            --p.GLYear;
        }
        p.TransDate = core::LDOM(QDate(p.GLYear, p.GLPeriod, 2));
    } else {
        p.GLPeriod = monthBefore.month();
        p.TransDate = QDate(p.GLYear, p.GLPeriod, 1).addMonths(1).addDays(-1);
    }
    return p;
}

}  // namespace ledger

TfrmJV::TfrmJV(db::Database& db, bool isBalance, QWidget* parent)
    : core::DocumentEditor(db, isBalance ? QStringLiteral("frmJVBalance") : QStringLiteral("frmJV"),
                           {QStringLiteral("SELECT *"), QStringLiteral("FROM JV"), QStringLiteral("WHERE 1=2")},
                           QStringLiteral("JVID"), parent),
      isBalance_(isBalance)
{
    setWindowTitle(isBalance ? QStringLiteral("Saldo Awal") : QStringLiteral("Jurnal Umum"));
    editJVNumber = new QLineEdit(panelHeader);
    editGLYear = new QLineEdit(panelHeader);
    editGLPeriod = new QLineEdit(panelHeader);
    editTransDate = new ui::DateEdit(panelHeader);
    editTransDescription = new QLineEdit(panelHeader);
    chkAutoReverse = new QCheckBox(panelHeader);
    lblTotals = new QLabel(panelHeader);
    lblPosted = new QLabel(panelHeader);
    btnUnpost = new QToolButton(panelHeader);
}

void TfrmJV::btnUnpostClick() {}
void TfrmJV::headerBeforeEdit() {}
void TfrmJV::headerBeforePost() {}
void TfrmJV::lineBeforePost(db::Dataset&) {}
QString TfrmJV::postedMessage() const { return {}; }
void TfrmJV::lineDeleteKey(int) {}
bool TfrmJV::lineKeyTyped(int, QChar) { return false; }
bool TfrmJV::lineDoubleClick(int) { return false; }
void TfrmJV::newVoucher(db::Dataset&) {}
void TfrmJV::recomputeTotals() {}
void TfrmJV::showTotals() {}
void TfrmJV::showState() {}
bool TfrmJV::pickInLine(int, QChar) { return false; }
