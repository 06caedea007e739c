/*
 * Decides which unposted bank vouchers can be posted, names the ones that cannot, and turns each
 * claimed voucher into a journal voucher. The posting kind is built with postableCondition(), and
 * refused() lists the live unposted vouchers that have a bank but fail that condition, split by
 * cause. post() works inside one transaction. A VoucherRun reads the claimed vouchers a chunk at a
 * time through core::ReadAhead with the two chunkReads() statements, checks each voucher again,
 * builds its journal voucher and stages it. The writer then writes everything staged once the
 * shared posting has gone through every counted voucher.
 */
#include "bank/VoucherJournalPosting.h"

#include "core/ReadAhead.h"
#include "ledger/JVWriter.h"
#include "platform/db/DbError.h"

namespace bank {

namespace {

// The conditions on a voucher row of `kind` (its table unaliased) that decide whether the
// posting takes it. Only the kind's fixed names go into them.
QString hasBank(const VoucherKind& k)
{
    // Used only by refused(), so a voucher without a bank row is never named. The table name goes
    // in unaliased so that the subquery correlates with the outer row.
    return QStringLiteral("EXISTS (SELECT 1 FROM Bank B WHERE B.BankID = %1.BankID)").arg(k.table);
}

QString hasAccount(const VoucherKind& k) { return bankHasAccountCondition(k.table + QStringLiteral(".BankID")); }

// The lines add up to the amount and each has an account: one read of the voucher's lines.
QString balanced(const VoucherKind& k)
{
    // A correlated subquery that yields one boolean. The line sum must equal the amount, with a
    // null on either side taken as 0, and COUNT(*) = COUNT(GLAccountID) holds only when no line
    // lacks an account. For example, lines of 100 and 50 with accounts against an amount of 150
    // give true; the same lines with one account missing give false.
    return QStringLiteral(
               "(SELECT COALESCE(SUM(D.GLAmount), 0) = COALESCE(%1.%2, 0) AND COUNT(*) = COUNT(D.GLAccountID) "
               "FROM %3 D WHERE D.%4 = %1.%4)")
        .arg(k.table, k.amountField, k.detailTable, k.idField);
}

// Only for the message text: ["A1", "B2"] becomes 'A1', 'B2'.
QString quotedList(const QStringList& numbers)
{
    QStringList quoted;
    for (const QString& n : numbers) quoted << QLatin1Char('\'') + n + QLatin1Char('\'');
    return quoted.join(QStringLiteral(", "));
}

}  // namespace

void refuseWhatTheLedgerCannotTake(const ledger::JVWriter& writer, const ledger::JVDocument& jv,
                                   const VoucherKind& kind, const QString& number)
{
    // The check runs before the voucher is staged, so a refused voucher never reaches the writer.
    // The message ends in ": " so that the number's text can follow it.
    if (const auto refused = writer.refusal(jv))
        throw core::DocumentRefused(number, ledger::notPostedBecause(*refused, kind.name) + QStringLiteral(": "));
}

QString RefusedVouchers::message(const VoucherKind& kind) const
{
    // One sentence for each non-empty list, joined by two carriage returns. When both lists are
    // empty the join gives an empty string.
    QStringList parts;
    if (!withoutAccount.isEmpty())
        parts << kind.name +
                     QStringLiteral(
                         " berikut tidak diposting karena Bank/Kas-nya tidak mempunyai akun buku "
                         "besar: ") +
                     quotedList(withoutAccount) + QLatin1Char('.');
    if (!unbalanced.isEmpty())
        parts << kind.name +
                     QStringLiteral(" berikut tidak diposting karena rinciannya tidak sama dengan jumlahnya: ") +
                     quotedList(unbalanced) + QLatin1Char('.');
    return parts.join(QStringLiteral("\r\r"));
}

// A bank with a live account is a bank: hasBank() adds nothing here.
QString VoucherJournalPosting::postableCondition(const VoucherKind& k)
{
    // The condition handed to PostingKind. refused() uses the negation of the same text, so the
    // two stay complementary among vouchers that have a bank.
    return hasAccount(k) + " AND " + balanced(k);
}

VoucherJournalPosting::VoucherJournalPosting(db::Database& db, const VoucherKind& kind)
    : PostingKind(db, kind.table, kind.idField, postableCondition(kind)), kind_(kind)
{}

RefusedVouchers VoucherJournalPosting::refused() const
{
    // Column 1 is the account test and column 2 the balance test. Only rows that are unposted, not
    // deleted, have a bank and fail the postable condition are selected, in voucher id order.
    const QString sql = QStringLiteral(
                            "SELECT %1, %2, %3\nFROM %4\n"
                            "WHERE Posted = 0 AND DeletedAt IS NULL AND %5 AND NOT (%6)\nORDER BY %7")
                            .arg(kind_.numberField, hasAccount(kind_), balanced(kind_), kind_.table, hasBank(kind_),
                                 hasAccount(kind_) + " AND " + balanced(kind_), kind_.idField);
    db::Statement st(db_, sql.toStdString());
    RefusedVouchers out;
    while (st.step()) {
        // A voucher that lacks an account and is also unbalanced is named only under
        // withoutAccount.
        if (!st.getBool(1))
            out.withoutAccount << st.getText(0);
        else
            out.unbalanced << st.getText(0);
    }
    return out;
}

QStringList VoucherJournalPosting::chunkReads(const VoucherKind& k)
{
    // The column order must match read(): the key, year, period, date, number, amount, bank and
    // account, at indexes 0 to 7. The LEFT JOIN leaves the account null when the bank's ledger
    // account is missing or deleted. The inner join on Bank drops a voucher whose bank row is
    // gone, so post() sees it as not found. The lines come out in staged order, and by Seq within
    // each voucher.
    return {QStringLiteral("SELECT s.c0, V.GLYear, V.GLPeriod, V.%1, V.%2, V.%3, V.BankID, G.GLAccountID\n"
                           "FROM staged_rows(:documents) s\n"
                           "JOIN %4 V ON V.%5 = s.c0\n"
                           "JOIN Bank B ON B.BankID = V.BankID\n"
                           "LEFT JOIN GLAccnt G ON G.GLAccountID = B.BankGLAccountID AND G.DeletedAt IS NULL\n"
                           "ORDER BY s.rowid")
                .arg(k.dateField, k.numberField, k.amountField, k.table, k.idField),
            QStringLiteral("SELECT s.c0, D.GLAccountID, D.GLAmount, D.SubAccount1ID, D.SubAccount2ID, "
                           "D.SubAccount3ID\n"
                           "FROM staged_rows(:documents) s\n"
                           "JOIN %1 D ON D.%2 = s.c0\n"
                           "ORDER BY s.rowid, D.Seq")
                .arg(k.detailTable, k.idField)};
}

namespace {

// A voucher of the chunk being posted, as read.
struct ReadVoucher {
    int year = 0, period = 0;
    QDate date;
    QString number;
    db::Money amount;
    int64_t bankId = 0;
    std::optional<int64_t> bankAccount;
    std::vector<ledger::JVLine> lines;  // as stored
    db::Money linesTotal;
    bool lineWithoutAccount = false, totalBeyondRange = false;
    // The in-memory counterpart of the SQL balance test. A line sum that overflowed also counts as
    // unbalanced.
    bool balanced() const { return !lineWithoutAccount && !totalBeyondRange && linesTotal == amount; }
};

// One run: the claimed vouchers read a chunk at a time, their journal vouchers staged in the
// writer, which writes them as sets.
class VoucherRun {
public:
    // The members are initialised in their declaration order, so the statements and the writer
    // exist before vouchers_, whose read callback uses them.
    VoucherRun(db::Database& db, const VoucherKind& kind, const std::vector<core::CountedDocument>& counted)
        : kind_(kind),
          headers_(db, VoucherJournalPosting::chunkReads(kind).at(0).toStdString()),
          lines_(db, VoucherJournalPosting::chunkReads(kind).at(1).toStdString()),
          writer_(db),
          vouchers_(counted, [this](const db::StagedRows& keys, auto& into) { read(keys, into); })
    {}

    void post(const core::CountedDocument& d)
    {
        const ReadVoucher* found = vouchers_.find(d);
        // A counted voucher with no read row, because it was deleted or its bank is gone, stops
        // the run with the kind's changed message.
        if (!found) throw db::DbError(db::DbErrorKind::Deleted, kind_.changedMessage().toStdString());
        const ReadVoucher& v = *found;
        // Counted as postable; a voucher whose lines an outside program changed since then stops
        // the run rather than give a journal voucher the ledger cannot post.
        if (!v.bankAccount || !v.balanced())
            throw std::runtime_error((kind_.name + QStringLiteral(" '") + v.number +
                                      QStringLiteral("' tidak dapat diposting: ") +
                                      (!v.bankAccount ? QStringLiteral("Bank/Kas-nya tidak mempunyai akun buku besar.")
                                                      : QStringLiteral("rinciannya tidak sama dengan jumlahnya.")))
                                         .toStdString());

        // A receipt with amount 150 and lines of 100 and 50 gives a bank line of +150 and lines of
        // -100 and -50. A payment gives -150, +100 and +50. Either way the journal voucher sums to
        // zero.
        const bool receipt = kind_.sign >= 0;
        ledger::JVDocument jv;
        jv.GLYear = v.year;
        jv.GLPeriod = v.period;
        jv.Source = kind_.journalSource;
        jv.TransType = QStringLiteral("Chq");
        jv.TransDate = v.date;
        jv.TransDescription = QStringLiteral("No. Kwitansi ") + v.number;
        jv.links.BankID = v.bankId;
        (kind_.counter == CounterTable::BankIn ? jv.links.BankInID : jv.links.BankOutID) = d.key.toLongLong();
        ledger::JVLine bankLine;
        bankLine.GLAccountID = *v.bankAccount;
        bankLine.GLAmount = receipt ? v.amount : -v.amount;
        // Room for the stored lines plus the bank line, which always comes first.
        jv.lines.reserve(v.lines.size() + 1);
        jv.lines.push_back(bankLine);
        // Each line is taken by value, so negating it leaves the read voucher unchanged.
        for (ledger::JVLine line : v.lines) {
            if (receipt) line.GLAmount = -line.GLAmount;
            jv.lines.push_back(line);
        }
        refuseWhatTheLedgerCannotTake(writer_, jv, kind_, v.number);
        writer_.stage(std::move(jv));
    }

    // Called once, after every counted voucher has been staged.
    void writeVouchers() { writer_.writeStaged(); }

private:
    void read(const db::StagedRows& keys, std::unordered_map<int64_t, ReadVoucher>& into)
    {
        Vouchers::each(headers_, keys, [&](const db::Statement& h) {
            // The entry is created under the key in column 0; the lines are later added to this
            // same entry.
            ReadVoucher& v = into[h.getInt64(0)];
            v.year = h.getInt(1);
            v.period = h.getInt(2);
            v.date = h.getDate(3);
            v.number = h.getText(4);
            v.amount = core::moneyAt(h, 5);
            v.bankId = h.getInt64(6);
            if (!h.isNull(7)) v.bankAccount = h.getInt64(7);
        });
        Vouchers::eachLine(lines_, keys, into, [](ReadVoucher& v, const db::Statement& l) {
            const auto optional = [&l](int column) {
                return l.isNull(column) ? std::nullopt : std::optional<int64_t>(l.getInt64(column));
            };
            ledger::JVLine line;
            // Once one line lacks an account the flag stays set. The line is kept with account 0,
            // and balanced() then makes post() throw.
            v.lineWithoutAccount = v.lineWithoutAccount || l.isNull(1);
            line.GLAccountID = l.isNull(1) ? 0 : l.getInt64(1);
            line.GLAmount = core::moneyAt(l, 2);
            line.SubAccount1ID = optional(3);
            line.SubAccount2ID = optional(4);
            line.SubAccount3ID = optional(5);
            // The sum is added on raw values. After an overflow the total stops updating and
            // totalBeyondRange stays true.
            int64_t total = 0;
            if (__builtin_add_overflow(v.linesTotal.raw(), line.GLAmount.raw(), &total))
                v.totalBeyondRange = true;
            else
                v.linesTotal = db::Money::fromRaw(total);
            v.lines.push_back(line);
        });
    }

    using Vouchers = core::ReadAhead<ReadVoucher>;
    const VoucherKind& kind_;
    db::Statement headers_, lines_;
    ledger::JVWriter writer_;
    Vouchers vouchers_;
};

}  // namespace

core::DocumentPosting::Result VoucherJournalPosting::post(const std::vector<core::CountedDocument>& counted,
                                                          const std::function<void()>& step)
{
    core::DocumentPosting::Result result;
    posting_.runInOneTransaction([&] {
        // The run is built inside the transaction, so its reads and the writer work within it. The
        // journal vouchers are written only after the shared posting has handled every counted
        // voucher, so they commit or roll back together with the claims.
        VoucherRun run(db_, kind_, counted);
        result = posting_.post(
            counted, [&run](const core::CountedDocument& d) { run.post(d); }, step);
        run.writeVouchers();
    });
    return result;
}

}  // namespace bank
