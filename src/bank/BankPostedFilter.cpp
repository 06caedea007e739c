/*
 * Builds the bank document lists' filter dialog from a BankPostedFilter setup: a bank combo and
 * three posting radio buttons placed in the base dialog's choices area. The combo is refilled on
 * each show, and conditions() turns the choices into SQL fragments using the setup's column names.
 */
#include "bank/BankPostedFilter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "bank/BankWindows.h"

namespace bank {

BankPostedFilterDialog::BankPostedFilterDialog(BankPostedFilter setup, QWidget* parent)
    : ui::FilterDialog(parent), setup_(std::move(setup))
{
    setObjectName(setup_.objectName);
    setWindowTitle(setup_.title);
    cboBank = new QComboBox(choices);
    cboBank->setObjectName(QStringLiteral("cboBank"));
    cboBank->setMinimumWidth(180);
    auto* posted = new QGroupBox(QStringLiteral("Posting"), choices);
    posted->setObjectName(QStringLiteral("rgPosted"));
    rbPostedYes = new QRadioButton(QStringLiteral("Ya"), posted);
    rbPostedYes->setObjectName(QStringLiteral("rbPostedYes"));
    rbPostedNo = new QRadioButton(QStringLiteral("Tidak"), posted);
    rbPostedNo->setObjectName(QStringLiteral("rbPostedNo"));
    rbPostedAll = new QRadioButton(QStringLiteral("Semua"), posted);
    rbPostedAll->setObjectName(QStringLiteral("rbPostedAll"));
    // "Semua" starts checked, so a fresh dialog with no bank filters nothing.
    rbPostedAll->setChecked(true);
    auto* buttons = new QHBoxLayout(posted);
    for (QRadioButton* b : {rbPostedYes, rbPostedNo, rbPostedAll}) buttons->addWidget(b);
    auto* form = new QFormLayout(choices);
    form->addRow(setup_.bankCaption, cboBank);
    form->addRow(posted);
}

qint64 BankPostedFilterDialog::BankID() const { return comboBankId(*cboBank); }

void BankPostedFilterDialog::setBankID(qint64 bankId) { chooseComboBank(*cboBank, bankId); }

void BankPostedFilterDialog::showEvent(QShowEvent* event)
{
    // The banks as they are now; the chosen one stays chosen while it is live.
    fillBankCombo(*cboBank);
    ui::FilterDialog::showEvent(event);
}

ui::FilterConditions BankPostedFilterDialog::conditions() const
{
    ui::FilterConditions c;
    // A bank key above 0 adds, for bankField "BO.BankID" and bank 7, "(BO.BankID = :fBankID)" with
    // fBankID bound to 7; "Ya" adds "(BO.Posted = 1)", "Tidak" the "<> 1" test, and "Semua"
    // nothing.
    if (const qint64 bankId = BankID(); bankId > 0)
        c.add(QLatin1Char('(') + setup_.bankField + QStringLiteral(" = :fBankID)"),
              {{QStringLiteral("fBankID"), bankId}});
    if (rbPostedYes->isChecked()) c.add(QLatin1Char('(') + setup_.postedField + QStringLiteral(" = 1)"));
    if (rbPostedNo->isChecked()) c.add(QLatin1Char('(') + setup_.postedField + QStringLiteral(" <> 1)"));
    return c;
}

}  // namespace bank
