#include "receivables/PaymentPosting.h"

#include <QDate>

#include "ledger/LedgerLineWriter.h"
#include "ledger/PeriodTest.h"
#include "platform/db/DbError.h"
#include "receivables/CustomerBalance.h"

namespace receivables {

namespace {

QString refusal(const char* why)
{
    return QStringLiteral("Pembayaran berikut tidak diposting karena ") + QString::fromUtf8(why) + QStringLiteral(": ");
}

db::Money moneyOf(const db::Statement& st, int column) { return st.isNull(column) ? db::Money() : st.getMoney(column); }

// One invoice as a payment line leaves it.
struct AppliedInvoice {
    int64_t id = 0;
    db::Money paid, discount, writeOff, owing;
};

// The work of one claimed payment: everything is read and judged before anything is written.
class PaymentApplier {
public:
    explicit PaymentApplier(db::Database& db)
        : header_(db,
                  "SELECT P.ChequeNo, P.CustomerID, P.ChequeAmount, P.PaymentDate, P.GLYear, P.GLPeriod,"
                  " G.GLAccountID\n"
                  "FROM ARPmt P\n"
                  "LEFT OUTER JOIN Bank B ON B.BankID = P.BankID\n"
                  "LEFT JOIN GLAccnt G ON G.GLAccountID = B.BankGLAccountID AND G.DeletedAt IS NULL\n"
                  "WHERE P.PaymentID = :id"),
          // Each invoice as it stands now: an earlier payment of the run may have paid it.
          lines_(db,
                 "SELECT I.ARInvoiceID, I.InvoiceAmount, I.PaidAmount, I.DiscTakenAmount, I.WriteOffAmount,\n"
                 "L.PaymentAmount, L.DiscTakenAmount, L.WriteOffAmount\n"
                 "FROM ARInvPmt L\n"
                 "JOIN ARInv I ON I.ARInvoiceID = L.ARInvoiceID\n"
                 "WHERE L.PaymentID = :id\n"
                 "ORDER BY L.Seq"),
          applyInvoice_(db,
                        "UPDATE ARInv SET PaidAmount = :PaidAmount, DiscTakenAmount = :DiscTakenAmount,"
                        " WriteOffAmount = :WriteOffAmount, Owing = :Owing\n"
                        "WHERE ARInvoiceID = :ARInvoiceID"),
          ledgerLines_(db)
    {}

    void apply(const core::CountedDocument& d, CustomerBalance& balances)
    {
        header_.bind(":id", d.key);
        if (!header_.step()) {
            header_.reset();
            throw db::DbError(db::DbErrorKind::Deleted, "Pembayaran tidak ditemukan.");
        }
        ledger::LedgerLine line;
        const QString chequeNo = header_.getText(0);
        const std::optional<int64_t> customer =
            header_.isNull(1) ? std::nullopt : std::optional<int64_t>(header_.getInt64(1));
        const db::Money chequeAmount = moneyOf(header_, 2);
        line.TransDate = header_.isNull(3) ? QDate() : header_.getDate(3);
        line.GLYear = header_.isNull(4) ? 0 : header_.getInt(4);
        line.GLPeriod = header_.isNull(5) ? 0 : header_.getInt(5);
        const std::optional<int64_t> bankAccount =
            header_.isNull(6) ? std::nullopt : std::optional<int64_t>(header_.getInt64(6));
        header_.reset();

        if (!customer) throw core::DocumentRefused(chequeNo, refusal("konsumennya tidak diisi"));
        if (!bankAccount) throw core::DocumentRefused(chequeNo, refusal("bank/kasnya tidak mempunyai akun"));
        if (!line.TransDate.isValid()) throw core::DocumentRefused(chequeNo, refusal("tanggalnya tidak diisi"));
        if (!ledger::isLedgerPeriod(line.GLPeriod) || line.GLYear <= 0)
            throw core::DocumentRefused(chequeNo, refusal("periodenya bukan 1 sampai 12"));

        std::vector<AppliedInvoice> invoices;
        db::Money settled;
        try {
            lines_.bind(":id", d.key);
            while (lines_.step()) {
                AppliedInvoice inv;
                inv.id = lines_.getInt64(0);
                const db::Money payment = moneyOf(lines_, 5), discount = moneyOf(lines_, 6),
                                writeOff = moneyOf(lines_, 7);
                inv.paid = moneyOf(lines_, 2) + payment;
                inv.discount = moneyOf(lines_, 3) + discount;
                inv.writeOff = moneyOf(lines_, 4) + writeOff;
                inv.owing = moneyOf(lines_, 1) - inv.paid - inv.discount - inv.writeOff;
                settled += payment + discount + writeOff;
                for (const db::Money m : {inv.paid, inv.discount, inv.writeOff, inv.owing, settled})
                    if (!m.withinLimit()) throw db::MoneyOverflow();
                invoices.push_back(inv);
            }
            lines_.reset();
            if (!chequeAmount.withinLimit()) throw db::MoneyOverflow();
        } catch (const db::MoneyOverflow&) {
            lines_.reset();
            throw core::DocumentRefused(chequeNo, refusal("jumlahnya melebihi batas yang dapat diposting"));
        }

        for (const AppliedInvoice& inv : invoices)
            applyInvoice_.bind(":PaidAmount", inv.paid)
                .bind(":DiscTakenAmount", inv.discount)
                .bind(":WriteOffAmount", inv.writeOff)
                .bind(":Owing", inv.owing)
                .bind(":ARInvoiceID", inv.id)
                .exec();
        balances.add(*customer, -settled);

        line.GLAccountID = *bankAccount;
        line.Source = QStringLiteral("AR");
        line.TransType = QStringLiteral("Pmt");
        line.Amount = chequeAmount;
        line.TransDescription = QStringLiteral("Pembayaran No.") + chequeNo;
        line.CustomerID = customer;
        line.PaymentID = d.key.toLongLong();
        ledgerLines_.write(line);
    }

private:
    db::Statement header_, lines_, applyInvoice_;
    ledger::LedgerLineWriter ledgerLines_;
};

}  // namespace

PaymentPosting::PaymentPosting(db::Database& db)
    : db_(db), posting_(db, QStringLiteral("ARPmt"), QStringLiteral("PaymentID"))
{}

QString PaymentPosting::skipMessage()
{
    return QStringLiteral("Satu atau lebih pembayaran tidak dapat diposting sejak terakhir kali data ditampilkan.");
}

QString PaymentPosting::message(const core::DocumentPosting::Result& result)
{
    return core::postingRunMessage(result.skipped, skipMessage(), core::refusedMessage(result.refused));
}

core::DocumentPosting::Result PaymentPosting::post(const std::vector<core::CountedDocument>& counted,
                                                   const std::function<void()>& step)
{
    try {
        db::Transaction tx(db_);
        PaymentApplier applier(db_);
        CustomerBalance balances(db_);
        const core::DocumentPosting::Result result = posting_.post(
            counted, [&](const core::CountedDocument& d) { applier.apply(d, balances); }, step);
        // Once per customer, however many payments the run posted for it.
        balances.write();
        tx.commit();
        return result;
    } catch (const core::DocumentPostingFailed&) {
        throw;
    } catch (const std::exception& e) {
        throw core::DocumentPostingFailed(e.what(), 0);
    }
}

core::DocumentPosting::Result PaymentPosting::postOne(qint64 paymentId)
{
    db::Statement live(db_, "SELECT 1 FROM ARPmt WHERE PaymentID = :id AND Posted = 0 AND DeletedAt IS NULL");
    live.bind(":id", int64_t(paymentId));
    if (!live.step()) return {};
    live.reset();
    return post({posting_.read(qint64(paymentId))});
}

}  // namespace receivables
