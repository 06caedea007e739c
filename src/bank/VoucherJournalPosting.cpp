#include "bank/VoucherJournalPosting.h"

#include "ledger/JVWriter.h"
#include "platform/db/DbError.h"

namespace bank {

namespace {

// The conditions on a voucher row of `kind` (its table unaliased) that decide whether the
// posting takes it. Only the kind's fixed names go into them.
QString hasBank(const VoucherKind& k)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM Bank B WHERE B.BankID = %1.BankID)").arg(k.table);
}

QString hasAccount(const VoucherKind& k) { return bankHasAccountCondition(k.table + QStringLiteral(".BankID")); }

QString balanced(const VoucherKind& k)
{
    return QStringLiteral(
               "(COALESCE(%1.%2, 0) = (SELECT COALESCE(SUM(D.GLAmount), 0) FROM %3 D "
               "WHERE D.%4 = %1.%4) AND NOT EXISTS (SELECT 1 FROM %3 D WHERE D.%4 = %1.%4 "
               "AND D.GLAccountID IS NULL))")
        .arg(k.table, k.amountField, k.detailTable, k.idField);
}

QString quotedList(const QStringList& numbers)
{
    QStringList quoted;
    for (const QString& n : numbers) quoted << QLatin1Char('\'') + n + QLatin1Char('\'');
    return quoted.join(QStringLiteral(", "));
}

}  // namespace

void refuseWhatTheLedgerCannotTake(const ledger::JVDocument& jv, const VoucherKind& kind, const QString& number)
{
    if (const auto refused = ledger::JVWriter::refusal(jv))
        throw core::DocumentRefused(number, ledger::notPostedBecause(*refused, kind.name) + QStringLiteral(": "));
}

QString RefusedVouchers::message(const VoucherKind& kind) const
{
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

QString VoucherJournalPosting::postableCondition(const VoucherKind& k)
{
    return hasBank(k) + " AND " + hasAccount(k) + " AND " + balanced(k);
}

VoucherJournalPosting::VoucherJournalPosting(db::Database& db, const VoucherKind& kind)
    : PostingKind(db, kind.table, kind.idField, postableCondition(kind)), kind_(kind)
{}

RefusedVouchers VoucherJournalPosting::refused() const
{
    const QString sql = QStringLiteral(
                            "SELECT %1, %2, %3\nFROM %4\n"
                            "WHERE Posted = 0 AND DeletedAt IS NULL AND %5 AND NOT (%6)\nORDER BY %7")
                            .arg(kind_.numberField, hasAccount(kind_), balanced(kind_), kind_.table, hasBank(kind_),
                                 hasAccount(kind_) + " AND " + balanced(kind_), kind_.idField);
    db::Statement st(db_, sql.toStdString());
    RefusedVouchers out;
    while (st.step()) {
        if (!st.getBool(1))
            out.withoutAccount << st.getText(0);
        else
            out.unbalanced << st.getText(0);
    }
    return out;
}

core::DocumentPosting::Result VoucherJournalPosting::post(const std::vector<core::CountedDocument>& counted,
                                                          const std::function<void()>& step)
{
    return posting_.post(
        counted, [this](const core::CountedDocument& d) { writeJournal(d.key); }, step);
}

void VoucherJournalPosting::writeJournal(const QVariant& voucherId)
{
    if (!voucher_) {
        const QString sql =
            QStringLiteral(
                "SELECT V.GLYear, V.GLPeriod, V.%1, V.%2, V.%3, V.BankID, G.GLAccountID, %4 AS Balanced\n"
                "FROM %5 V\n"
                "JOIN Bank B ON B.BankID = V.BankID\n"
                "LEFT JOIN GLAccnt G ON G.GLAccountID = B.BankGLAccountID AND G.DeletedAt IS NULL\n"
                "WHERE V.%6 = :id")
                .arg(kind_.dateField, kind_.numberField, kind_.amountField,
                     balanced(kind_).replace(kind_.table + ".", "V."), kind_.table, kind_.idField);
        voucher_.emplace(db_, sql.toStdString());
        lines_.emplace(db_, QStringLiteral("SELECT GLAccountID, GLAmount, SubAccount1ID, SubAccount2ID, SubAccount3ID "
                                           "FROM %1 WHERE %2 = :id ORDER BY Seq")
                                .arg(kind_.detailTable, kind_.idField)
                                .toStdString());
        writer_.emplace(db_);
    }
    db::Statement& voucher = *voucher_;
    voucher.reset();
    voucher.bind(":id", voucherId);
    if (!voucher.step()) throw db::DbError(db::DbErrorKind::Deleted, kind_.changedMessage().toStdString());
    const QString number = voucher.getText(3);
    // Counted as postable; a voucher whose lines an outside program changed since then stops
    // the run rather than give a journal voucher the ledger cannot post.
    if (voucher.isNull(6) || !voucher.getBool(7))
        throw std::runtime_error((kind_.name + QStringLiteral(" '") + number +
                                  QStringLiteral("' tidak dapat diposting: ") +
                                  (voucher.isNull(6) ? QStringLiteral("Bank/Kas-nya tidak mempunyai akun buku besar.")
                                                     : QStringLiteral("rinciannya tidak sama dengan jumlahnya.")))
                                     .toStdString());

    const int sign = kind_.sign < 0 ? -1 : 1;
    const db::Money amount = voucher.isNull(4) ? db::Money() : voucher.getMoney(4);
    ledger::JVDocument jv;
    jv.GLYear = voucher.getInt(0);
    jv.GLPeriod = voucher.getInt(1);
    jv.Source = kind_.journalSource;
    jv.TransType = QStringLiteral("Chq");
    jv.TransDate = voucher.getDate(2);
    jv.TransDescription = QStringLiteral("No. Kwitansi ") + number;
    jv.links.BankID = voucher.getInt64(5);
    (kind_.counter == CounterTable::BankIn ? jv.links.BankInID : jv.links.BankOutID) = voucherId.toLongLong();
    ledger::JVLine bankLine;
    bankLine.GLAccountID = voucher.getInt64(6);
    bankLine.GLAmount = sign > 0 ? amount : -amount;
    jv.lines.push_back(bankLine);
    voucher.reset();

    db::Statement& lines = *lines_;
    lines.reset();
    lines.bind(":id", voucherId);
    const auto subAccount = [&lines](int column) {
        return lines.isNull(column) ? std::nullopt : std::optional<int64_t>(lines.getInt64(column));
    };
    while (lines.step()) {
        ledger::JVLine line;
        line.GLAccountID = lines.getInt64(0);
        line.SubAccount1ID = subAccount(2);
        line.SubAccount2ID = subAccount(3);
        line.SubAccount3ID = subAccount(4);
        const db::Money glAmount = lines.isNull(1) ? db::Money() : lines.getMoney(1);
        line.GLAmount = sign > 0 ? -glAmount : glAmount;
        jv.lines.push_back(line);
    }
    lines.reset();
    refuseWhatTheLedgerCannotTake(jv, kind_, number);
    writer_->write(jv);
}

}  // namespace bank
