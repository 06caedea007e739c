#pragma once
// The printed stock totals ("Total Persediaan"): item number, description, warehouse and the
// quantity available, for the rows of the window's statement as it stands (filter and order).

#include <QVariant>
#include <QVariantMap>

#include "platform/report/ListReport.h"

namespace inventory {

// What is available of a balance: on hand less the quantity shipped but not yet taken off it
// (an empty shipped quantity counts 0); empty when nothing is on hand.
QVariant quantityAvailable(const QVariant& onHand, const QVariant& shippedNotYetUpdated);

}  // namespace inventory

class TrptInvTotals : public report::ListReport {
public:
    TrptInvTotals(db::Database& db, const QString& statement, const QVariantMap& params, bool quickReportA4);
};
