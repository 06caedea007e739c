/*
 * Reads the masked period field and runs one of three exact locates on the list, chosen by which
 * of number and period were filled in. The field that holds the searched value is the one selected
 * on a miss.
 */
#include "ledger/PeriodNumberFind.h"

#include <QFormLayout>
#include <QLineEdit>

#include "platform/ui/Formats.h"

namespace ledger {

PeriodYear readPeriodField(const QString& text)
{
    bool ok = false;
    // With the mask, "03/2025" gives 3 from the first two characters and 2025 from the four after
    // the slash; a blank "  " fails toInt and gives 0 and 0.
    const int period = text.mid(0, 2).trimmed().toInt(&ok);
    if (!ok) return {};
    return {period, text.mid(3, 4).trimmed().toInt()};
}

PeriodNumberFindDialog::PeriodNumberFindDialog(PeriodNumberFind setup, QWidget* parent)
    : ui::FindDialog(parent), setup_(std::move(setup))
{
    setObjectName(setup_.objectName);
    setWindowTitle(setup_.title);
    number_ = new QLineEdit(choices);
    number_->setObjectName(setup_.numberEdit);
    period_ = new QLineEdit(choices);
    period_->setObjectName(QStringLiteral("editPeriod"));
    // The mask keeps the slash at the third character, which readPeriodField() relies on.
    period_->setInputMask(ui::qtInputMask(QStringLiteral("!99/9999")));
    period_->setToolTip(QStringLiteral("Period/Year (optional)"));
    auto* form = new QFormLayout(choices);
    if (setup_.periodFirst) form->addRow(QStringLiteral("Periode"), period_);
    form->addRow(setup_.numberCaption, number_);
    if (!setup_.periodFirst) form->addRow(QStringLiteral("Periode"), period_);
    setTabOrder(setup_.periodFirst ? period_ : number_, setup_.periodFirst ? number_ : period_);
}

void PeriodNumberFindDialog::find()
{
    const QString number = number_->text().trimmed();
    const QString periodText = period_->text();
    const PeriodYear p = readPeriodField(periodText);
    // For a numeric number column the text is searched as an integer, and text that is no number
    // becomes 0.
    const QVariant numberValue = setup_.numericNumber ? QVariant(number.toLongLong()) : QVariant(number);
    const QString missed = setup_.numberSubject + QStringLiteral(" '") + number + QStringLiteral("' tidak ditemukan");

    // A period of 0, whether typed as "00/2024" or left blank, counts as no period here; the
    // located fields are joined by ";" in the order of their values.
    if (!number.isEmpty() && p.period != 0)
        locate(QStringLiteral("GLYear;GLPeriod;") + setup_.numberField, {p.year, p.period, numberValue}, number_,
               missed + QStringLiteral(" pada periode '") + periodText + QLatin1Char('\''));
    else if (!number.isEmpty())
        locate(setup_.numberField, {numberValue}, number_, missed);
    else if (p.period != 0)
        locate(QStringLiteral("GLYear;GLPeriod"), {p.year, p.period}, period_,
               QStringLiteral("Tidak ada ") + setup_.periodSubject + QStringLiteral(" pada periode '") + periodText +
                   QLatin1Char('\''));
}

}  // namespace ledger
