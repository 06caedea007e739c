/*
 * Converts between the web address a user types and the form stored for a customer or vendor, and
 * rebuilds from it an address a browser can open.
 */
#include "core/WebAddress.h"

namespace core {

namespace {

const QString HttpPrefix = QStringLiteral("http://");

}  // namespace

QVariant storedWebAddress(const QString& typed)
{
    if (typed.isEmpty()) return {};
    if (typed.startsWith(HttpPrefix, Qt::CaseInsensitive)) {
        const QString rest = typed.mid(HttpPrefix.size(), 22);
        return rest.isEmpty() ? QVariant() : QVariant(rest);
    }
    return typed;
}

QString webAddressToOpen(const QString& stored)
{
    if (stored.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive) ||
        stored.startsWith(HttpPrefix, Qt::CaseInsensitive))
        return stored;
    return HttpPrefix + stored;
}

}  // namespace core
