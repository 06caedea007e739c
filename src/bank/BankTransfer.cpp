#include "bank/BankTransfer.h"

#include "bank/BankVoucher.h"
#include "platform/db/DbError.h"

namespace bank {

namespace {

const QString FromBank = QStringLiteral("Dari Bank/Kas");
const QString ToBank = QStringLiteral("Ke Bank/Kas");

// Both banks exist: a transfer without them is never offered.
const QString BothBanks = QStringLiteral(
    "BankTransfer.FromBankID IN (SELECT BankID FROM Bank) AND BankTransfer.ToBankID IN (SELECT BankID FROM Bank)");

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

core::DocumentPosting::Result TransferPosting::post(const std::vector<core::CountedDocument>& counted,
                                                    const std::function<void()>& step)
{
    return posting_.post(
        counted, [this](const core::CountedDocument& d) { writeVoucher(d.key); }, step);
}

ledger::WrittenJV TransferPosting::writeVoucher(const QVariant& transferId)
{
    if (!read_) {
        read_.emplace(db_,
                      "SELECT TransferNo, GLYear, GLPeriod, TransferDate, TransferAmount, FromBankID, ToBankID\n"
                      "FROM BankTransfer WHERE TransferID = :id");
        bankAccount_.emplace(bankAccountRead(db_));
        writer_.emplace(db_);
    }
    db::Statement& read = *read_;
    read.reset();
    read.bind(":id", transferId);
    if (!read.step()) throw db::DbError(db::DbErrorKind::Deleted, transferKind().changedMessage().toStdString());
    ledger::JVDocument jv;
    jv.GLYear = read.getInt(1);
    jv.GLPeriod = read.getInt(2);
    jv.Source = transferKind().source;
    jv.TransType = transferKind().transType;
    jv.TransDate = read.getDate(3);
    const QString number = read.getText(0);
    jv.TransDescription = QStringLiteral("No. Transfer ") + number;
    const db::Money amount = read.isNull(4) ? db::Money() : read.getMoney(4);
    const QVariant fromBank = read.getValue(5), toBank = read.getValue(6);
    read.reset();
    // The banks' keys stand in the receipt and payment links: nothing may follow them to the
    // voucher tables.
    jv.links.BankInID = fromBank.toLongLong();
    jv.links.BankOutID = toBank.toLongLong();
    ledger::JVLine from, to;
    from.GLAccountID = postingAccountOf(*bankAccount_, fromBank, FromBank, false);
    from.GLAmount = -amount;
    from.Seq = 1;
    to.GLAccountID = postingAccountOf(*bankAccount_, toBank, ToBank, false);
    to.GLAmount = amount;
    to.Seq = 2;
    jv.lines = {from, to};
    refuseWhatTheLedgerCannotTake(jv, transferKind(), number);
    return writer_->write(jv);
}

}  // namespace bank
