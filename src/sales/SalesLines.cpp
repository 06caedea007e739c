/*
 * Derives the tax figures a sales document's header keeps from its lines, and moves them between
 * the header fields and memory. addSalesLineFields gives the line query its item lookups and a
 * calculated ExtAmount driven by the caller's LineAmount. linesFigures hands each line's tax
 * letters and amount to receivables::invoiceTotals, while storedFigures rebuilds the same
 * SalesFigures from the header's three stored buckets and recomputes the two taxes from them.
 * storeFigures writes buckets and total back, and documentTaxes supplies the header's letters and
 * rates to both directions.
 */
#include "sales/SalesLines.h"

#include "platform/db/Dataset.h"
#include "platform/db/DatasetField.h"
#include "platform/db/Query.h"

namespace sales {

QString tooManyTaxesMessage()
{
    return QStringLiteral(
        "Terlalu banyak pajak...\rLebih dari 3 kode pajak yang dihitung selama proses order item ini. \rSilahkan "
        "cek item untuk memastikan kode pajak yang sesuai.");
}

receivables::DocumentTaxes documentTaxes(const db::Dataset& header)
{
    receivables::DocumentTaxes t;
    t.code1 = header.asString(QStringLiteral("Tax1Code"));
    t.rate1 = header.asDouble(QStringLiteral("Tax1Rate"));
    t.code2 = header.asString(QStringLiteral("Tax2Code"));
    t.rate2 = header.asDouble(QStringLiteral("Tax2Rate"));
    return t;
}

void addSalesLineFields(db::Query& lines, db::Query& items, LineAmount amount)
{
    // All three lookups match ItemID in the line row against ItemID in `items`; the widths (20,
    // 40, 3) size the lookup columns, and three characters hold at most three tax letters.
    const QString ItemID = QStringLiteral("ItemID");
    lines.addLookupField(QStringLiteral("ItemNo"), db::ColType::String, ItemID, items, ItemID, QStringLiteral("ItemNo"),
                         20);
    lines.addLookupField(QStringLiteral("ItemDescription"), db::ColType::String, ItemID, items, ItemID,
                         QStringLiteral("ItemDescription"), 40);
    lines.addLookupField(QStringLiteral("ItemTaxCodes"), db::ColType::String, ItemID, items, ItemID,
                         QStringLiteral("TaxCodes"), 3);
    // The amount function is moved into the closure, so the query keeps its own copy and calls it
    // on every record; a line without an amount gets a null value, which shows blank rather than
    // 0.00.
    lines
        .addCalculatedField(QStringLiteral("ExtAmount"), db::ColType::Currency,
                            [amount = std::move(amount)](const db::Record& r) {
                                const std::optional<db::Money> a = amount(r);
                                return a ? db::moneyValue(*a) : QVariant();
                            })
        .setDisplayFormat(QStringLiteral("#,###,##0.00#;(#,###,##0.00#)"));
    // UnitPrice is a real column, so it is only declared here to change its display and edit
    // formats to up to five decimals.
    lines.declareField(QStringLiteral("UnitPrice"))
        .setDisplayFormat(QStringLiteral("#,###,##0.00###;(#,###,##0.00###)"))
        .setEditFormat(QStringLiteral("0.00###"));
}

SalesFigures linesFigures(const db::Dataset& lines, const receivables::DocumentTaxes& taxes, const LineAmount& amount,
                          bool amountlessTakesBucket)
{
    std::vector<receivables::TaxedLine> taxed;
    // An inactive dataset yields no lines, so the figures come out of empty buckets.
    if (lines.isActive()) {
        taxed.reserve(static_cast<size_t>(lines.recordCount()));
        for (int i = 0; i < lines.recordCount(); ++i) {
            const db::Record r = lines.record(i);
            std::optional<db::Money> a = amount(r);
            // With the flag, a line without an amount counts as 0 so its letters still claim
            // buckets; otherwise the empty optional goes through as it is.
            if (!a && amountlessTakesBucket) a = db::Money();
            taxed.push_back({r.asString(QStringLiteral("TaxCodes")), a});
        }
    }
    const receivables::InvoiceTotals t = receivables::invoiceTotals(taxed, taxes, db::Money());
    return {t.buckets, t.tax1, t.tax2, t.invoiceAmount};
}

SalesFigures storedFigures(const db::Dataset& header, const QString& totalField)
{
    SalesFigures f;
    // The header numbers its buckets 1 to 3, so index i reads the fields ending in i + 1.
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        receivables::TaxBucket& b = f.buckets.buckets[static_cast<size_t>(i)];
        b.letter = header.asString(QStringLiteral("TaxableAmtCode") + n);
        b.amount = header.asMoney(QStringLiteral("TaxableAmount") + n);
    }
    const receivables::DocumentTaxes t = documentTaxes(header);
    // The taxes are not read from the header but recomputed from the stored buckets at the
    // header's current rates.
    f.tax1 = f.buckets.taxOn(t.code1, t.rate1);
    f.tax2 = f.buckets.taxOn(t.code2, t.rate2);
    f.orderAmount = header.asMoney(totalField);
    return f;
}

void storeFigures(db::Dataset& header, const SalesFigures& f, const QString& totalField)
{
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        const receivables::TaxBucket& b = f.buckets.buckets[static_cast<size_t>(i)];
        // A bucket without a letter clears both of its fields, so an unused bucket leaves nulls in
        // the header instead of an empty code with an amount.
        if (b.letter.isEmpty()) {
            header.clearValue(QStringLiteral("TaxableAmtCode") + n);
            header.clearValue(QStringLiteral("TaxableAmount") + n);
        } else {
            header.setValue(QStringLiteral("TaxableAmtCode") + n, b.letter);
            header.setValue(QStringLiteral("TaxableAmount") + n, b.amount);
        }
    }
    header.setValue(totalField, f.orderAmount);
}

QString taxesText(const db::Dataset& header, const SalesFigures& f)
{
    return receivables::TaxBuckets::label(header.asString(QStringLiteral("Tax1Description")), f.tax1,
                                          header.asString(QStringLiteral("Tax2Description")), f.tax2);
}

}  // namespace sales
