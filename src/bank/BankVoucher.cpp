/*
 * Implements the counters that number bank documents, the three kind descriptors, the user-facing
 * messages, the lookup of a bank's ledger account, and voucher posting. A counter read and advance
 * happens in one short transaction on a one-row control table. Posting reads the voucher, resolves
 * its bank's account through postingAccountOf, marks the voucher posted only if it is still
 * unposted and live, then writes one ledger line. The ledger write comes before the commit, all
 * inside one transaction.
 */
#include "bank/BankVoucher.h"

#include "ledger/LedgerLineWriter.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"

namespace bank {

namespace {

// A counter table's name and its two column names, spliced as text into the counter statements.
struct CounterColumns {
    const char* table;
    const char* id;
    const char* number;
};

// The fixed list of counters; nothing else is ever put into their statements.
CounterColumns columnsOf(CounterTable t)
{
    // Every enumerator has a case; the return after the switch is reached only for a value outside
    // the enum, and falls back to the receipt counter.
    switch (t) {
        case CounterTable::BankIn:
            return {"BankInCtl", "BankInID", "BankInNumber"};
        case CounterTable::BankOut:
            return {"BankOutCtl", "BankOutID", "BankOutNumber"};
        case CounterTable::BankTransfer:
            return {"BankTransferCtl", "TransferID", "TransferNumber"};
    }
    return {"BankInCtl", "BankInID", "BankInNumber"};
}

// Numbers run from 1001 up to 10000000; anything read outside that range restarts at 1001.
constexpr int64_t FirstNumber = 1001;
constexpr int64_t LastNumber = 10000000;

// Kind names are lowercased where they appear in the middle of a sentence.
QString lowerName(const VoucherKind& k) { return k.name.toLower(); }

}  // namespace

VoucherCounter::VoucherCounter(db::Database& db, CounterTable table) : db_(db), table_(table) {}

VoucherIdentity VoucherCounter::take()
{
    const CounterColumns c = columnsOf(table_);
    const std::string table = c.table, id = c.id, number = c.number;
    // The read and the advance are one transaction, so two takers cannot both read the same
    // values.
    db::Transaction tx(db_);
    db::Statement read(db_, "SELECT " + id + ", " + number + " FROM " + table + " LIMIT 1");
    const bool exists = read.step();
    // A missing row or a null column counts as 0.
    int64_t nextId = exists && !read.isNull(0) ? read.getInt64(0) : 0;
    int64_t nextNumber = exists && !read.isNull(1) ? read.getInt64(1) : 0;
    read.reset();
    // For example, an empty counter reads 0 and becomes 1001; 1000 also becomes 1001, and so does
    // 10000001.
    if (nextNumber <= 1000 || nextNumber > LastNumber) nextNumber = FirstNumber;
    // With no row yet, the first take inserts it; later takes update it in place.
    db::Statement write(db_, exists ? "UPDATE " + table + " SET " + id + " = :id, " + number + " = :number"
                                    : "INSERT INTO " + table + " (" + id + ", " + number + ") VALUES (:id, :number)");
    // The values stored are one past those handed out: a read of (5, 1500) stores (6, 1501).
    write.bind(":id", nextId + 1).bind(":number", nextNumber + 1).exec();
    tx.commit();
    // Hands out the values read (after any number restart), not the stored ones.
    return {nextId, QString::number(nextNumber)};
}

QString VoucherKind::postedMessage() const
{
    return QStringLiteral("Posting ") + lowerName(*this) + QStringLiteral(" tidak dapat diubah...");
}

QString VoucherKind::duplicateMessage() const
{
    return QStringLiteral("No ") + name + QStringLiteral(" sudah ada pada periode ini");
}

QString VoucherKind::changedMessage() const
{
    // A \r separates the lines of the message text.
    return failurePrefix() + QStringLiteral("\rData telah diubah atau dihapus sejak terakhir data ditampilkan.");
}

QString VoucherKind::failurePrefix() const
{
    return QStringLiteral("Tidak dapat menambah atau mengubah ") + lowerName(*this) + QStringLiteral("...");
}

const VoucherKind& receiptKind()
{
    // A function-local static is built once on the first call and lives for the whole run, which
    // VoucherPosting needs because it keeps a reference to the kind. The initializers must follow
    // VoucherKind's member order.
    static const VoucherKind k{QStringLiteral("BankIn"),
                               QStringLiteral("BankInID"),
                               QStringLiteral("BankInNo"),
                               QStringLiteral("BankInDate"),
                               QStringLiteral("BankInAmount"),
                               CounterTable::BankIn,
                               QStringLiteral("AR"),
                               QStringLiteral("Chq"),
                               1,
                               QStringLiteral("frmBankIn"),
                               QStringLiteral("frmBankIns"),
                               QStringLiteral("Bank/Kas Masuk"),
                               true,
                               QStringLiteral("BankInDet"),
                               QStringLiteral("BR"),
                               QStringLiteral("No. Pemasukan"),
                               QStringLiteral("No. Pemasukkan"),
                               QStringLiteral("Pemasukkan")};
    return k;
}

const VoucherKind& paymentKind()
{
    // Sign -1: a payment of 500 posts a ledger line of -500.
    static const VoucherKind k{QStringLiteral("BankOut"),
                               QStringLiteral("BankOutID"),
                               QStringLiteral("BankOutNo"),
                               QStringLiteral("BankOutDate"),
                               QStringLiteral("BankOutAmount"),
                               CounterTable::BankOut,
                               QStringLiteral("AP"),
                               QStringLiteral("Pmt"),
                               -1,
                               QStringLiteral("frmBankOut"),
                               QStringLiteral("frmBankOuts"),
                               QStringLiteral("Bank/Kas Keluar"),
                               false,
                               QStringLiteral("BankOutDet"),
                               QStringLiteral("BP"),
                               QStringLiteral("No. Pengeluaran"),
                               QStringLiteral("No. Pengeluaran"),
                               QStringLiteral("Pengeluaran")};
    return k;
}

const VoucherKind& transferKind()
{
    // A transfer has sign 0, no detail table and no delete noun.
    static const VoucherKind k{QStringLiteral("BankTransfer"),
                               QStringLiteral("TransferID"),
                               QStringLiteral("TransferNo"),
                               QStringLiteral("TransferDate"),
                               QStringLiteral("TransferAmount"),
                               CounterTable::BankTransfer,
                               QStringLiteral("TR"),
                               QStringLiteral("Trx"),
                               0,
                               QStringLiteral("frmBankTransfer"),
                               QStringLiteral("frmBankTransfers"),
                               QStringLiteral("Transfer Bank/Kas"),
                               true,
                               QString(),
                               QStringLiteral("TR"),
                               QStringLiteral("No. Transfer"),
                               QStringLiteral("No. Transfer"),
                               QString()};
    return k;
}

QString noBankMessage(const QString& caption)
{
    return QStringLiteral("Data '%1' harus diisi...\rLakukan perubahan atau tekan Esc untuk membatalkan").arg(caption);
}

QString deletedBankMessage(const QString& bankName)
{
    return QStringLiteral("Bank/Kas \"%1\" sudah dihapus...\rPilih Bank/Kas yang lain").arg(bankName);
}

QString bankWithoutAccountMessage(const QString& bankName)
{
    return QStringLiteral("Bank/Kas \"%1\" tidak mempunyai akun buku besar...\rLihat data \"Bank & Kas\"")
        .arg(bankName);
}

QString amountRequiredMessage()
{
    return QStringLiteral("Data 'Jumlah' harus diisi...\rLakukan perubahan atau tekan Esc untuk membatalkan");
}

QString unbalancedLinesMessage(db::Money difference)
{
    // The difference is formatted with the money format.
    return QStringLiteral("Jumlah baris akun tidak sama dengan 'Jumlah'...\rSelisih: ") +
           ui::formatMoney(difference, ui::MoneyFormat);
}

QString waitsForPostingMessage(const VoucherKind& kind, const QString& number)
{
    return kind.name + QLatin1Char(' ') + number +
           QStringLiteral(
               " tersimpan dan menunggu posting.\rPosting ditawarkan saat daftar %1 ditutup; jurnalnya lalu "
               "diposting bersama Jurnal Umum.")
               .arg(kind.name);
}

QString withoutLinesHint()
{
    return QStringLiteral("Tanpa baris akun: hanya tercatat di buku bank, tidak di buku besar.");
}

QString voucherLinesTotalsText(db::Money lines, db::Money amount)
{
    // Selisih is the amount less the lines; for lines of 700 and an amount of 1000 it shows 300.
    return QStringLiteral("Baris: %1     Jumlah: %2     Selisih: %3")
        .arg(ui::formatMoney(lines, ui::MoneyFormat), ui::formatMoney(amount, ui::MoneyFormat),
             ui::formatMoney(amount - lines, ui::MoneyFormat));
}

db::Statement bankAccountRead(db::Database& db)
{
    // The LEFT JOIN with DeletedAt in the join condition still returns the bank row when its
    // account is deleted or missing, leaving GLAccountID null. That separates "no such bank" (no
    // row) from "no live account" (null column 2).
    return db::Statement(db,
                         "SELECT B.BankName, B.DeletedAt, G.GLAccountID FROM Bank B\n"
                         "LEFT JOIN GLAccnt G ON G.GLAccountID = B.BankGLAccountID AND G.DeletedAt IS NULL\n"
                         "WHERE B.BankID = :id");
}

int64_t postingAccountOf(db::Statement& read, const QVariant& bankId, const QString& caption, bool refuseDeleted)
{
    // A null bank is refused before any query is run.
    if (bankId.isNull()) throw ui::InputError(noBankMessage(caption));
    // Reset before binding lets one prepared statement serve a whole posting run.
    read.reset();
    read.bind(":id", bankId);
    if (!read.step()) throw ui::InputError(noBankMessage(caption));
    const QString bankName = read.getText(0);
    const bool deleted = !read.isNull(1), noAccount = read.isNull(2);
    const int64_t account = noAccount ? 0 : read.getInt64(2);
    // Reset before any refusal is thrown, so the shared statement stays reusable after an error.
    read.reset();
    // A deleted bank is reported before a missing account. With refuseDeleted false, a deleted
    // bank that still has a live account passes.
    if (refuseDeleted && deleted) throw ui::InputError(deletedBankMessage(bankName));
    if (noAccount) throw ui::InputError(bankWithoutAccountMessage(bankName));
    return account;
}

int64_t postingAccountOf(db::Database& db, const QVariant& bankId, const QString& caption, bool refuseDeleted)
{
    // A one-off statement for a single lookup; posting runs pass their own statement to the other
    // overload.
    db::Statement read = bankAccountRead(db);
    return postingAccountOf(read, bankId, caption, refuseDeleted);
}

QString bankHasAccountCondition(const QString& bankColumn)
{
    // Here the join is inner, so EXISTS holds only for a bank with a live account. bankColumn is
    // inserted as plain text.
    return QStringLiteral(
               "EXISTS (SELECT 1 FROM Bank B JOIN GLAccnt G ON G.GLAccountID = B.BankGLAccountID "
               "AND G.DeletedAt IS NULL WHERE B.BankID = %1)")
        .arg(bankColumn);
}

VoucherPosting::VoucherPosting(db::Database& db, const VoucherKind& kind) : db_(db), kind_(kind) {}

ledger::WrittenJV VoucherPosting::post(int64_t voucherId)
{
    const std::string table = kind_.table.toStdString(), id = kind_.idField.toStdString();
    db::Transaction tx(db_);

    // The columns are read below by position: bank, year, period, date, amount, description.
    db::Statement read(db_, "SELECT BankID, GLYear, GLPeriod, " + kind_.dateField.toStdString() + ", " +
                                kind_.amountField.toStdString() + ", Description FROM " + table + " WHERE " + id +
                                " = :id");
    read.bind(":id", voucherId);
    // A voucher that is no longer there fails with the "changed or deleted" message before
    // anything is written.
    if (!read.step()) throw db::DbError(db::DbErrorKind::Deleted, kind_.changedMessage().toStdString());

    ledger::LedgerLine line;
    // The default caption is used and a deleted bank is refused; a refusal throws before the
    // voucher is marked posted.
    line.GLAccountID = postingAccountOf(db_, read.getValue(0));
    line.GLYear = read.getInt(1);
    line.GLPeriod = read.getInt(2);
    line.TransDate = read.getDate(3);
    // A null amount posts as zero.
    const db::Money amount = read.isNull(4) ? db::Money() : read.getMoney(4);
    line.Amount = kind_.sign < 0 ? -amount : amount;
    line.TransDescription = read.getText(5);
    line.Source = kind_.source;
    line.TransType = kind_.transType;
    // The voucher's id serves as both the JVID and the ChequeID of the line.
    line.JVID = line.ChequeID = voucherId;
    read.reset();

    // The update only matches a voucher that is still unposted and not deleted, and it bumps
    // UpdateNo.
    db::Statement mark(db_, "UPDATE " + table +
                                " SET Posted = 1, UpdateNo = COALESCE(UpdateNo,0) + 1\n"
                                "WHERE " +
                                id + " = :id AND COALESCE(Posted,0) = 0 AND DeletedAt IS NULL");
    // Zero rows changed means another window or user posted or deleted it first; the error is
    // thrown before the ledger write and the commit.
    if (mark.bind(":id", voucherId).exec() == 0)
        throw db::DbError(db::DbErrorKind::Changed, kind_.changedMessage().toStdString());

    // The ledger line is written after the mark, and the commit follows only once the write has
    // returned.
    const ledger::WrittenJV written = ledger::LedgerLineWriter(db_).write(line);
    tx.commit();
    return written;
}

}  // namespace bank
