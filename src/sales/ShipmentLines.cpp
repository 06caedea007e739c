#include "sales/ShipmentLines.h"

#include "platform/db/Dataset.h"
#include "platform/db/DatasetField.h"
#include "platform/db/Query.h"
#include "receivables/LineAmount.h"

namespace sales {

namespace {
const QString ItemID = QStringLiteral("ItemID");
const QString UnitWgtGross = QStringLiteral("UnitWgtGross");
const QString AmountFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");
}  // namespace

QString tooManyTaxesMessage()
{
    return QStringLiteral(
        "Terlalu banyak pajak...\rLebih dari 3 kode pajak yang dihitung selama proses order item ini. \rSilahkan "
        "cek item untuk memastikan kode pajak yang sesuai.");
}

void addLineFields(db::Query& lines, db::Query& items)
{
    lines.addLookupField(QStringLiteral("ItemNo"), db::ColType::String, ItemID, items, ItemID, QStringLiteral("ItemNo"),
                         20);
    lines.addLookupField(QStringLiteral("ItemDescription"), db::ColType::String, ItemID, items, ItemID,
                         QStringLiteral("ItemDescription"), 40);
    lines.addLookupField(QStringLiteral("ItemTaxCodes"), db::ColType::String, ItemID, items, ItemID,
                         QStringLiteral("TaxCodes"), 3);
    lines.addLookupField(UnitWgtGross, db::ColType::Float, ItemID, items, ItemID, UnitWgtGross);
    lines
        .addCalculatedField(QStringLiteral("QtyLotCalc"), db::ColType::Float,
                            [](const db::Record& r) { return QVariant(lotCount(r)); })
        .setDisplayFormat(QStringLiteral("#,##0.##"));
    lines
        .addCalculatedField(QStringLiteral("ExtAmount"), db::ColType::Currency,
                            [](const db::Record& r) {
                                const std::optional<db::Money> amount = lineAmount(r);
                                return amount ? db::moneyValue(*amount) : QVariant();
                            })
        .setDisplayFormat(AmountFormat);
    lines.declareField(QStringLiteral("UnitPrice"))
        .setDisplayFormat(QStringLiteral("#,###,##0.00###;(#,###,##0.00###)"))
        .setEditFormat(QStringLiteral("0.00###"));
    lines.declareField(QStringLiteral("UnitCost")).setDisplayFormat(AmountFormat);
}

double lotCount(const db::Record& line)
{
    return receivables::unitCount(line.asDouble(QStringLiteral("QtyShipped")), line.asDouble(UnitWgtGross));
}

std::optional<db::Money> lineAmount(const db::Record& line)
{
    const QString qty = QStringLiteral("QtyShipped"), price = QStringLiteral("UnitPrice");
    return receivables::lineAmount(line.isNull(qty) ? std::nullopt : std::optional<double>(line.asDouble(qty)),
                                   line.isNull(price) ? std::nullopt : std::optional<db::Money>(line.asMoney(price)),
                                   line.asDouble(UnitWgtGross));
}

receivables::DocumentTaxes shipmentTaxes(const db::Dataset& header)
{
    receivables::DocumentTaxes t;
    t.code1 = header.asString(QStringLiteral("Tax1Code"));
    t.rate1 = header.asDouble(QStringLiteral("Tax1Rate"));
    t.code2 = header.asString(QStringLiteral("Tax2Code"));
    t.rate2 = header.asDouble(QStringLiteral("Tax2Rate"));
    return t;
}

ShipmentFigures shipmentFigures(const db::Dataset& lines, const receivables::DocumentTaxes& taxes)
{
    std::vector<receivables::TaxedLine> taxed;
    if (lines.isActive()) {
        taxed.reserve(static_cast<size_t>(lines.recordCount()));
        for (int i = 0; i < lines.recordCount(); ++i) {
            const db::Record r = lines.record(i);
            taxed.push_back({r.asString(QStringLiteral("TaxCodes")), lineAmount(r)});
        }
    }
    const receivables::InvoiceTotals t = receivables::invoiceTotals(taxed, taxes, db::Money());
    return {t.buckets, t.tax1, t.tax2, t.invoiceAmount};
}

ShipmentFigures storedFigures(const db::Dataset& header)
{
    ShipmentFigures f;
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        receivables::TaxBucket& b = f.buckets.buckets[static_cast<size_t>(i)];
        b.letter = header.asString(QStringLiteral("TaxableAmtCode") + n);
        b.amount = header.asMoney(QStringLiteral("TaxableAmount") + n);
    }
    const receivables::DocumentTaxes t = shipmentTaxes(header);
    f.tax1 = f.buckets.taxOn(t.code1, t.rate1);
    f.tax2 = f.buckets.taxOn(t.code2, t.rate2);
    f.orderAmount = header.asMoney(QStringLiteral("OrderAmount"));
    return f;
}

void storeFigures(db::Dataset& header, const ShipmentFigures& f)
{
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        const receivables::TaxBucket& b = f.buckets.buckets[static_cast<size_t>(i)];
        if (b.letter.isEmpty()) {
            header.clearValue(QStringLiteral("TaxableAmtCode") + n);
            header.clearValue(QStringLiteral("TaxableAmount") + n);
        } else {
            header.setValue(QStringLiteral("TaxableAmtCode") + n, b.letter);
            header.setValue(QStringLiteral("TaxableAmount") + n, b.amount);
        }
    }
    header.setValue(QStringLiteral("OrderAmount"), f.orderAmount);
}

QString taxesText(const db::Dataset& header, const ShipmentFigures& f)
{
    return receivables::TaxBuckets::label(header.asString(QStringLiteral("Tax1Description")), f.tax1,
                                          header.asString(QStringLiteral("Tax2Description")), f.tax2);
}

}  // namespace sales
