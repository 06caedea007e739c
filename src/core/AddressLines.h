#pragma once
// A vendor's or customer's address lines 2 to 4 as documents print them: the second address
// line (when set), the place line ("City, StateProv     ZipCode", each part only when set) and
// the country; without a second address line the place line moves up and the last is empty.

#include <QStringList>

namespace core {

QStringList addressLines2To4(const QString& addressLine2, const QString& city, const QString& stateProv,
                             const QString& zipCode, const QString& country);

}  // namespace core
