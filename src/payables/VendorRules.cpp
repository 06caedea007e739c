#include "payables/VendorRules.h"

#include "platform/db/Database.h"

namespace payables {

namespace {

const QString HttpPrefix = QStringLiteral("http://");

}  // namespace

int64_t takeVendorId(db::Database& db) { return core::takeMasterId(db, "VendCtl", "NextVendorID"); }

core::MasterNumbers takeVendorNumbers(db::Database& db)
{
    return core::takeMasterNumbers(db, "VendCtl", "NextVendorNo", "NextVendorID");
}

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

bool vendorHasInvoices(db::Database& db, const QVariant& vendorId)
{
    auto st = db.prepare("SELECT COUNT(*) FROM APInv\nWHERE VendorID=:VendorID");
    st.bind(":VendorID", vendorId);
    return st.step() && st.getInt64(0) > 0;
}

}  // namespace payables
