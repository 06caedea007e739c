/*
 * Posts bank transfers as journal vouchers through the shared PostingKind, with scope limiting the
 * posting set to transfers whose two banks exist and have accounts. post opens one transaction and
 * builds a TransferRun inside it. The shared posting then claims each counted transfer and hands
 * it to the run. The run finds the transfer in chunks read ahead through staged_rows, builds a
 * two-line voucher and stages it; the staged vouchers are written only after every transfer has
 * been handled. refused lists the transfers the scope leaves out for want of an account.
 */
#include "bank/BankTransfer.h"

#include "bank/BankVoucher.h"
#include "core/ReadAhead.h"
#include "ledger/JVWriter.h"
#include "platform/db/DbError.h"

#include <map>

namespace bank {

namespace {

const QString FromBank = QStringLiteral("Dari Bank/Kas");
const QString ToBank = QStringLiteral("Ke Bank/Kas");

// Both banks exist: a transfer without them is never offered.
const QString BothBanks = QStringLiteral(
    "BankTransfer.FromBankID IN (SELECT BankID FROM Bank) AND BankTransfer.ToBankID IN (SELECT BankID FROM Bank)");

// Built from bankHasAccountCondition for both bank columns. refused negates it while keeping
// BothBanks, so a transfer missing a bank is neither posted nor named.
QString bothAccounts()
{
    return bankHasAccountCondition(QStringLiteral("BankTransfer.FromBankID")) + QStringLiteral(" AND ") +
           bankHasAccountCondition(QStringLiteral("BankTransfer.ToBankID"));
}

}  // namespace

TransferPosting::TransferPosting(db::Database& db)
    : PostingKind(db, QStringLiteral("BankTransfer"), QStringLiteral("TransferID"), scope())
{}

QString TransferPosting::scope() { return BothBanks + QStringLiteral(" AND ") + bothAccounts(); }

RefusedVouchers TransferPosting::refused() const
{
    db::Statement st(
        db_, (QStringLiteral("SELECT TransferNo FROM BankTransfer\n"
                             "WHERE Posted = 0 AND DeletedAt IS NULL AND ") +
              BothBanks + QStringLiteral(" AND NOT (") + bothAccounts() + QStringLiteral(")\nORDER BY TransferID"))
                 .toStdString());
    RefusedVouchers out;
    while (st.step()) out.withoutAccount << st.getText(0);
    return out;
}

namespace {

// A transfer of the chunk being posted, as read.
struct ReadTransfer {
    QString number;
    int year = 0, period = 0;
    QDate date;
    db::Money amount;
    QVariant fromBank, toBank;
};

// One run: the claimed transfers read a chunk at a time, their journal vouchers staged in the
// writer, which writes them as sets. A bank's account is looked up once per run: nothing in
// the run changes the banks.
class TransferRun {
public:
    TransferRun(db::Database& db, const std::vector<core::CountedDocument>& counted)
        : read_(db,
                "SELECT s.c0, T.TransferNo, T.GLYear, T.GLPeriod, T.TransferDate, T.TransferAmount, T.FromBankID, "
                "T.ToBankID\n"
                "FROM staged_rows(:documents) s\n"
                "JOIN BankTransfer T ON T.TransferID = s.c0\n"
                "ORDER BY s.rowid"),
          bankAccount_(bankAccountRead(db)),
          writer_(db),
          transfers_(counted, [this](const db::StagedRows& keys, auto& into) { read(keys, into); })
    {}

    void post(const core::CountedDocument& d)
    {
        const ReadTransfer* found = transfers_.find(d);
        // A counted transfer absent from the rows read ahead is reported as a Deleted database
        // error carrying the kind's changed message.
        if (!found) throw db::DbError(db::DbErrorKind::Deleted, transferKind().changedMessage().toStdString());
        const ReadTransfer& t = *found;
        ledger::JVDocument jv;
        jv.GLYear = t.year;
        jv.GLPeriod = t.period;
        jv.Source = transferKind().source;
        jv.TransType = transferKind().transType;
        jv.TransDate = t.date;
        jv.TransDescription = QStringLiteral("No. Transfer ") + t.number;
        // The banks' keys stand in the receipt and payment links: nothing may follow them to the
        // voucher tables.
        jv.links.BankInID = t.fromBank.toLongLong();
        jv.links.BankOutID = t.toBank.toLongLong();
        ledger::JVLine from, to;
        from.GLAccountID = accountOf(t.fromBank, FromBank);
        from.GLAmount = -t.amount;
        from.Seq = 1;
        to.GLAccountID = accountOf(t.toBank, ToBank);
        to.GLAmount = t.amount;
        to.Seq = 2;
        jv.lines = {from, to};
        // Checked before staging, so a voucher the ledger would refuse never reaches the writer.
        refuseWhatTheLedgerCannotTake(writer_, jv, transferKind(), t.number);
        writer_.stage(std::move(jv));
    }

    void writeVouchers() { writer_.writeStaged(); }

private:
    void read(const db::StagedRows& keys, std::unordered_map<int64_t, ReadTransfer>& into)
    {
        Transfers::each(read_, keys, [&](const db::Statement& r) {
            ReadTransfer& t = into[r.getInt64(0)];
            t.number = r.getText(1);
            t.year = r.getInt(2);
            t.period = r.getInt(3);
            t.date = r.getDate(4);
            t.amount = core::moneyAt(r, 5);
            t.fromBank = r.getValue(6);
            t.toBank = r.getValue(7);
        });
    }

    int64_t accountOf(const QVariant& bankId, const QString& caption)
    {
        // A null bank key bypasses the cache and is looked up each time.
        if (bankId.isNull()) return postingAccountOf(bankAccount_, bankId, caption, false);
        const auto known = accounts_.find(bankId.toLongLong());
        if (known != accounts_.end()) return known->second;
        const int64_t account = postingAccountOf(bankAccount_, bankId, caption, false);
        accounts_.emplace(bankId.toLongLong(), account);
        return account;
    }

    using Transfers = core::ReadAhead<ReadTransfer>;
    // Declared before transfers_, so read_ is built before the read-ahead whose callback uses it.
    db::Statement read_, bankAccount_;
    ledger::JVWriter writer_;
    Transfers transfers_;
    std::map<int64_t, int64_t> accounts_;
};

}  // namespace

core::DocumentPosting::Result TransferPosting::post(const std::vector<core::CountedDocument>& counted,
                                                    const std::function<void()>& step)
{
    core::DocumentPosting::Result result;
    // The run lives inside the transaction. writeVouchers must follow the claiming of every
    // transfer, because staging alone leaves the vouchers with the writer; a throw anywhere rolls
    // back the claims and the vouchers together.
    posting_.runInOneTransaction([&] {
        TransferRun run(db_, counted);
        result = posting_.post(
            counted, [&run](const core::CountedDocument& d) { run.post(d); }, step);
        run.writeVouchers();
    });
    return result;
}

}  // namespace bank
