/*
 * Builds a bank account's passbook rows from its ledger history. One statement reads the newest
 * lines together with the account's overall total, and each listed line's running balance is
 * worked back from that total. The wording of each row comes from a Describe function given to
 * BankBook, by default lineDescription, which names the vendor or customer through the shared
 * lookup tables.
 */
#include "bank/BankBook.h"

#include <algorithm>

#include "core/LookUpsData.h"
#include "platform/db/Database.h"

namespace bank {

namespace {

QString nameWithNumber(db::Dataset& lookup, const QString& keyField, qint64 id, const QString& nameField,
                       const QString& numberField)
{
    // An id not found in the lookup gives an empty string, which lineDescription takes as a signal
    // to fall back to the line's own description.
    const int row = lookup.findRow(keyField, {id});
    if (row < 0) return {};
    const db::Record r = lookup.record(row);
    return r.asString(nameField) + " (" + r.asString(numberField) + ")";
}

}  // namespace

QString movementKind(const QString& source)
{
    // The comparison is exact and case-sensitive; any other source, the empty one included, counts
    // as cash.
    if (source == QLatin1String("AP")) return QStringLiteral("Bayar");
    if (source == QLatin1String("AR")) return QStringLiteral("Deposit");
    return QStringLiteral("Tunai");
}

QString lineDescription(const QString& source, qint64 vendorId, qint64 customerId, const QString& description)
{
    QString who;
    // Ids below 1 skip the lookup, so a payables line with vendor 0 keeps its own description.
    if (source == QLatin1String("AP") && vendorId >= 1)
        who = nameWithNumber(core::dmLookUps().tblVendor(), QStringLiteral("VendorID"), vendorId,
                             QStringLiteral("VendorName"), QStringLiteral("VendorNo"));
    else if (source == QLatin1String("AR") && customerId >= 1)
        who = nameWithNumber(core::dmLookUps().tblCustomer(), QStringLiteral("CustomerID"), customerId,
                             QStringLiteral("CustomerName"), QStringLiteral("CustomerNo"));
    return who.isEmpty() ? description : who;
}

BankBook::BankBook(db::Database& db, Describe describe) : db_(db), describe_(std::move(describe)) {}

std::vector<BankBookRow> BankBook::rows(qint64 glAccountId) const
{
    std::vector<BankBookRow> rows;
    // Account 0 stands for no account; no statement is run for it.
    if (glAccountId == 0) return rows;
    // The last lines newest first, each with the sum of every line of the account, in one
    // statement so that both come from one reading of the file. The balance before the listed
    // lines is that sum less theirs, so no other line is read into the program.
    auto st = db_.prepare(
        "SELECT TransDate, Source, Amount, TransDescription, VendorID, CustomerID,\n"
        "       (SELECT SUM(Amount) FROM GLHist WHERE GLAccountID = :account) AS Total\n"
        "FROM GLHist WHERE GLAccountID = :account\n"
        "ORDER BY TransDate DESC, GLHistID DESC LIMIT :listed");
    st.bind(":account", static_cast<int64_t>(glAccountId)).bind(":listed", RowsListed);
    db::Money total;
    while (st.step()) {
        BankBookRow row;
        row.date = st.getDate(0);
        const QString source = st.getText(1);
        row.kind = movementKind(source);
        row.amount = st.getMoney(2);
        row.description = describe_(source, st.getInt64(4), st.getInt64(5), st.getText(3));
        // Every row carries the same total, so the last one stepped is kept; with no rows the
        // loops below do nothing and the empty vector is returned.
        total = st.getMoney(6);
        rows.push_back(std::move(row));
    }
    // The statement reads newest first so that LIMIT keeps the latest lines; reversing gives the
    // passbook's oldest-first order.
    std::reverse(rows.begin(), rows.end());
    // Example: total 1000 and listed amounts 100, -50, 200 give an opening balance of 750, then
    // balances 850, 800 and 1000; the last balance always equals the total.
    db::Money balance = total;
    for (const BankBookRow& row : rows) balance -= row.amount;
    for (BankBookRow& row : rows) row.balance = balance += row.amount;
    return rows;
}

}  // namespace bank
