/*
 * Builds the printed price list on the generic list report: three columns, and a query made of a
 * fixed select and join followed by the caller's condition and order lines with their parameters.
 * The constructor adds the caption below the title band's existing content and grows the band to
 * fit it. The detail band's beforePrint hook skips every row whose UnitPrice is null.
 */
#include "inventory/PricesReport.h"

#include <QStringList>

namespace {

report::ListLayout pricesLayout()
{
    using report::ListColumn;
    report::ListLayout l;
    l.title = QStringLiteral("Harga");
    l.columns = {
        ListColumn(QStringLiteral("ItemNo"), QStringLiteral("No. Item"), 90),
        ListColumn(QStringLiteral("ItemDescription"), QStringLiteral("Deskripsi"), 280),
        ListColumn(QStringLiteral("UnitPrice"), QStringLiteral("Harga"), 100, Qt::AlignRight,
                   QStringLiteral("#,###,##0.00###;(#,###,##0.00###)")),
    };
    return l;
}

}  // namespace

TrptPrices::TrptPrices(db::Database& db, const QString& condition, const QString& order, const QVariantMap& params,
                       const QString& caption, bool quickReportA4)
    : report::ListReport(
          pricesLayout(),
          sqlRows(db,
                  QStringList{QStringLiteral("SELECT I.ItemNo, I.ItemDescription, P.UnitPrice"),
                              QStringLiteral("FROM Item I LEFT OUTER JOIN Price P ON (P.ItemID = I.ItemID) AND "
                                             "(PriceListID = :PriceListID)"),
                              condition, order}
                      .join(QLatin1Char('\n')),
                  params),
          quickReportA4)
{
    report::Band& titleBand = *band(report::BandKind::Title);
    // The caption sits at the band's old bottom edge; the band then grows by a line plus 4.
    titleBand.label(caption, {0, titleBand.height, 400, kLineHeight}, QStringLiteral("lblCaption"));
    titleBand.height += kLineHeight + 4;
    // An item without a price in the list has nothing to print.
    master().detail().beforePrint = [](report::Context& c) {
        const QVariant price = c.value(QStringLiteral("UnitPrice"));
        c.print = price.isValid() && !price.isNull();
    };
}
