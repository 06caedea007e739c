/*
 * Implements the two-digit year conversion and the fiscal-year forward check against the open
 * company database.
 */
#include "core/CompanySettings.h"

#include "platform/db/Database.h"
#include "platform/ui/Formats.h"

namespace core {

QVariant yearFromTwoDigits(const QString& typed, const QString& outOfRange, const QString& label)
{
    const QString t = typed.trimmed();
    if (t.isEmpty()) return {};
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok) throw ui::InputError("'" + t + "' bukan angka yang sah untuk data '" + label + "'.");
    if (n < 0 || n > 99) throw ui::InputError(outOfRange);
    // For example, "7" gives 2007 and "85" gives 1985. "-3" parses as a number but fails the range
    // check above.
    return n >= 50 ? 1900 + n : 2000 + n;
}

QString fiscalYearForwardRefusal(db::Database& db)
{
    static const std::pair<const char*, const char*> documents[] = {
        {"SELECT JVID FROM JV LIMIT 1", "Sudah Ada Journal Umum."},
        {"SELECT APInvoiceID FROM APInv LIMIT 1", "Sudah Ada AP Invoice."},
        {"SELECT ARInvoiceID FROM ARInv LIMIT 1", "Sudah Ada AR Invoice."},
        {"SELECT GLHistID FROM GLHist LIMIT 1", "Sudah Ada Histori Buku Besar."},
    };
    // The queries run in order, and the first table holding any row decides the message, so only
    // that kind is named.
    for (const auto& [sql, kind] : documents) {
        auto st = db.prepare(sql);
        // When step finds no row, the table is empty and the next kind is tried.
        if (!st.step()) continue;
        return QStringLiteral("Tahun keuangan tidak bisa diubah kedepan dengan menginputnya disini...\n") +
               QString::fromUtf8(kind) +
               QStringLiteral("\nTekan Esc untuk membatalkan.\nGunakan tombol untuk memindahkan ke tahun depan");
    }
    return {};
}

}  // namespace core
