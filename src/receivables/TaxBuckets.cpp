/*
 * Sums a document's line amounts into at most three tax-letter buckets, turns a bucket into a tax
 * through a percent rate, and formats the summary of two taxes. A fourth letter raises
 * TooManyTaxes, which carries the message shown to the user.
 */
#include "receivables/TaxBuckets.h"

#include "core/SharedRoutines.h"
#include "platform/ui/Formats.h"
#include "receivables/LineAmount.h"

namespace receivables {

TooManyTaxes::TooManyTaxes() : std::runtime_error(message().toStdString()) {}

QString TooManyTaxes::message()
{
    return QStringLiteral(
        "Terlalu banyak pajak...\rAda lebih dari 3 kode pajak yang digunakan Item pada invoice ini. \r"
        "Silahkan cek Item untuk memastikan kode pajak sesuai atau tidak.");
}

void TaxBuckets::add(const QString& letter, db::Money amount)
{
    for (TaxBucket& b : buckets) {
        // An empty bucket never matches, so a letter is looked up only among the buckets in use.
        if (!b.letter.isEmpty() && b.letter == letter) {
            b.amount += amount;
            if (b.amount.isZero()) b.letter.clear();
            return;
        }
    }
    for (TaxBucket& b : buckets) {
        if (b.letter.isEmpty()) {
            b.letter = letter;
            b.amount = amount;
            return;
        }
    }
    throw TooManyTaxes();
}

void TaxBuckets::addLine(const QString& letters, db::Money amount)
{
    // Works on a copy so that a throw on a later letter leaves every bucket as it was. With P, R
    // and S in use, "PQ" adds to P in the copy, then fails on Q, and nothing is kept.
    TaxBuckets next = *this;
    for (const QChar c : letters) next.add(QString(c), amount);
    *this = next;
}

db::Money TaxBuckets::taxOn(const QString& code, double ratePercent) const
{
    for (const TaxBucket& b : buckets)
        if (!b.letter.isEmpty() && b.letter == code) return percentOf(b.amount, ratePercent);
    return {};
}

QString TaxBuckets::label(const QString& description1, db::Money tax1, const QString& description2, db::Money tax2)
{
    QString text;
    // Five blanks separate the two taxes; when the first tax is 0, the text starts with the
    // second.
    if (!tax1.isZero())
        text = description1 + QStringLiteral(": ") + ui::formatMoney(tax1, ui::MoneyFormat) + QStringLiteral("     ");
    if (!tax2.isZero()) text += description2 + QStringLiteral(": ") + ui::formatMoney(tax2, ui::MoneyFormat);
    return text;
}

}  // namespace receivables
