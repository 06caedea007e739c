/*
 * Builds a party's second to fourth printed address lines: city, state or province and zip code
 * are joined into one place line, which moves up when there is no second address line.
 */
#include "core/AddressLines.h"

namespace core {

QStringList addressLines2To4(const QString& addressLine2, const QString& city, const QString& stateProv,
                             const QString& zipCode, const QString& country)
{
    QString cityLine = city;
    if (!stateProv.isEmpty()) cityLine += QStringLiteral(", ") + stateProv;
    if (!zipCode.isEmpty()) cityLine += QStringLiteral("     ") + zipCode;
    if (!addressLine2.isEmpty()) return {addressLine2, cityLine, country};
    return {cityLine, country, QString()};
}

}  // namespace core
