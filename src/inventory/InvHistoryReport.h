#pragma once
// The printed stock history ("Histori Persediaan", landscape): the movements of the window's
// statement as it stands (filter and order), with their period, date, item, type, quantity,
// cost, warehouse and description.

#include <QString>
#include <QVariantMap>

#include "platform/report/ListReport.h"

namespace inventory {

// The kind of a stock movement as the history window names it ("Adjust" … "Return"); empty
// for a type it does not know.
QString stockMovementText(int transType);
// The same in the printed history and its export, which leave returns (type 6) unnamed.
QString stockMovementPrintText(int transType);

}  // namespace inventory

class TrptInvHistory : public report::ListReport {
public:
    TrptInvHistory(db::Database& db, const QString& statement, const QVariantMap& params, bool quickReportA4);
};
