#include "payables/VendorBalance.h"

#include "platform/db/DbError.h"

namespace payables {

namespace {

const char* const Upsert =
    "INSERT INTO VBalance (VendorID, Balance) VALUES (:VendorID, :Amount)\n"
    "ON CONFLICT (VendorID) DO UPDATE SET Balance = COALESCE(Balance,0) + excluded.Balance";

const char* const OutOfRange = "Saldo supplier melebihi batas jumlah yang dapat disimpan.";

}  // namespace

void VendorBalance::add(int64_t vendorId, db::Money amount) { changes_[vendorId] += amount; }

void VendorBalance::write()
{
    if (changes_.empty()) return;
    db::Statement read(db_, "SELECT Balance FROM VBalance WHERE VendorID = :VendorID");
    db::Statement upsert(db_, Upsert);
    for (const auto& [vendor, change] : changes_) {
        // The balance stays within what a money field accepts, so every later sum holds.
        read.bind(":VendorID", vendor);
        const db::Money before = read.step() && !read.isNull(0) ? read.getMoney(0) : db::Money();
        read.reset();
        db::Money after;
        try {
            after = before + change;
        } catch (const db::MoneyOverflow&) {
            throw db::DbError(db::DbErrorKind::Other, OutOfRange);
        }
        if (!after.withinLimit() || !change.withinLimit()) throw db::DbError(db::DbErrorKind::Other, OutOfRange);
        upsert.bind(":VendorID", vendor).bind(":Amount", change).exec();
    }
    changes_.clear();
}

void VendorBalance::add(db::Database& db, int64_t vendorId, db::Money amount)
{
    VendorBalance b(db);
    b.add(vendorId, amount);
    b.write();
}

db::Money VendorBalance::of(db::Database& db, int64_t vendorId)
{
    db::Statement st(db, "SELECT Balance FROM VBalance WHERE VendorID = :VendorID");
    st.bind(":VendorID", vendorId);
    return st.step() && !st.isNull(0) ? st.getMoney(0) : db::Money();
}

}  // namespace payables
