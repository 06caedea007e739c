#include "payables/PaymentPosting.h"

#include <QDate>
#include <QStringList>

#include <optional>

#include "core/ExchangeConversion.h"
#include "ledger/JVWriter.h"
#include "ledger/PeriodTest.h"
#include "payables/VendorBalance.h"
#include "platform/db/DbError.h"
#include "platform/db/StagedUpdate.h"

namespace payables {

namespace {

enum class PaymentRefusal {
    InvoiceMissing,
    Overpaid,
    NoVendor,
    NoPayablesAccount,
    NoBankAccount,
    NoDiscountAccount,
    NoExchangeAccount,
    Period,
    OutOfRange,
};

QString reasonText(PaymentRefusal r)
{
    const QString lead = QStringLiteral("Pembayaran berikut tidak diposting karena ");
    switch (r) {
        case PaymentRefusal::InvoiceMissing:
            return lead + QStringLiteral("ada faktur yang dibayarnya sudah tidak ada: ");
        case PaymentRefusal::Overpaid:
            return lead + QStringLiteral("membayar faktur melebihi hutangnya: ");
        case PaymentRefusal::NoVendor:
            return lead + QStringLiteral("suppliernya tidak diisi: ");
        case PaymentRefusal::NoPayablesAccount:
            return lead + QStringLiteral("mata uang suppliernya tidak mempunyai akun hutang: ");
        case PaymentRefusal::NoBankAccount:
            return lead + QStringLiteral("bank/kasnya tidak mempunyai akun: ");
        case PaymentRefusal::NoDiscountAccount:
            return lead + QStringLiteral("mata uang suppliernya tidak mempunyai akun diskon hutang: ");
        case PaymentRefusal::NoExchangeAccount:
            return lead + QStringLiteral("mata uang suppliernya tidak mempunyai akun laba/rugi selisih kurs: ");
        case PaymentRefusal::Period:
            return lead + QStringLiteral("periodenya bukan 1 sampai 12: ");
        case PaymentRefusal::OutOfRange:
            return lead + QStringLiteral("jumlahnya melebihi batas yang dapat diposting: ");
    }
    return lead;
}

db::Money moneyOf(const db::Statement& st, int column) { return st.isNull(column) ? db::Money() : st.getMoney(column); }

// One invoice as a payment line leaves it.
struct AppliedInvoice {
    int64_t id = 0;
    db::Money paid, owing;
    bool discountTaken = false;
};

// One claimed payment worked out in memory: what it writes, or why it cannot be posted.
struct WorkedPayment {
    QString chequeNo;
    int64_t vendorId = 0;
    bool isVoid = false;
    db::Money chequeAmount, discount;
    std::vector<AppliedInvoice> invoices;
    std::optional<ledger::JVDocument> jv;
    std::optional<PaymentRefusal> refusal;
};

class PaymentReader {
public:
    explicit PaymentReader(db::Database& db)
        : header_(db,
                  "SELECT C.ChequeNo, C.VendorID, C.GLYear, C.GLPeriod, C.ChequeDate, C.ChequeAmount, C.Void,\n"
                  "Cu.ExchangeRate, GB.GLAccountID, GA.GLAccountID, GD.GLAccountID, GX.GLAccountID\n"
                  "FROM APCheq C\n"
                  "LEFT OUTER JOIN Bank B ON B.BankID = C.BankID\n"
                  "LEFT OUTER JOIN Vendor V ON C.VendorID = V.VendorID\n"
                  "LEFT OUTER JOIN Currency Cu ON Cu.CurrencyID = V.CurrencyID\n"
                  "LEFT JOIN GLAccnt GB ON GB.GLAccountID = B.BankGLAccountID AND GB.DeletedAt IS NULL\n"
                  "LEFT JOIN GLAccnt GA ON GA.GLAccountID = Cu.APGLAccountID AND GA.DeletedAt IS NULL\n"
                  "LEFT JOIN GLAccnt GD ON GD.GLAccountID = Cu.APDiscGLAccountID AND GD.DeletedAt IS NULL\n"
                  "LEFT JOIN GLAccnt GX ON GX.GLAccountID = Cu.GainLossExchangeGLAccntID AND GX.DeletedAt IS NULL\n"
                  "WHERE C.ChequeID = :id"),
          // Each invoice as stored; an earlier payment of the run may have paid it since (invoices_).
          lines_(db,
                 "SELECT L.APInvoiceID, L.PaymentAmount, I.APInvoiceID, I.DiscountDate, I.InvoiceAmount,\n"
                 "I.PaidAmount, I.DiscountAmount, I.DiscountTaken, I.Owing\n"
                 "FROM APInvChq L\n"
                 "LEFT JOIN APInv I ON I.APInvoiceID = L.APInvoiceID\n"
                 "WHERE L.ChequeID = :id\n"
                 "ORDER BY L.Seq"),
          invoices_(db, "APInv", "APInvoiceID", {"PaidAmount", "DiscountTaken", "Owing"})
    {}

    // The invoices a posted payment applies to, as it leaves them.
    void apply(const WorkedPayment& p)
    {
        for (const AppliedInvoice& inv : p.invoices)
            invoices_.set(inv.id, {inv.paid.raw(), inv.discountTaken ? 1 : 0, inv.owing.raw()});
    }
    // The invoices as the run left them, once each.
    void writeInvoices() { invoices_.write(); }

    WorkedPayment read(const QVariant& key)
    {
        WorkedPayment out;
        header_.bind(":id", key);
        core::stepClaimedRow(header_, "Pembayaran tidak ditemukan.");
        out.chequeNo = header_.getText(0);
        out.vendorId = header_.isNull(1) ? 0 : header_.getInt64(1);
        const int year = header_.isNull(2) ? 0 : header_.getInt(2);
        const int period = header_.isNull(3) ? 0 : header_.getInt(3);
        const QDate date = header_.isNull(4) ? QDate() : header_.getDate(4);
        out.chequeAmount = moneyOf(header_, 5);
        out.isVoid = !header_.isNull(6) && header_.getInt(6) != 0;
        const core::ExchangeConversion conversion(header_.isNull(7) ? 0.0 : header_.getDouble(7));
        const std::optional<int64_t> bank = core::optionalId(header_, 8);
        const std::optional<int64_t> payables = core::optionalId(header_, 9);
        const std::optional<int64_t> discountAccount = core::optionalId(header_, 10);
        const std::optional<int64_t> exchange = core::optionalId(header_, 11);
        header_.reset();

        try {
            lines_.bind(":id", key);
            while (lines_.step()) {
                if (lines_.isNull(2)) {
                    out.refusal = PaymentRefusal::InvoiceMissing;
                    break;
                }
                AppliedInvoice inv;
                inv.id = lines_.getInt64(2);
                const db::Money payment = moneyOf(lines_, 1);
                const QDate discountDate = lines_.isNull(3) ? QDate() : lines_.getDate(3);
                const db::Money amount = moneyOf(lines_, 4);
                const db::Money discount = moneyOf(lines_, 6);
                // As the run has left it so far, else as stored.
                const std::vector<int64_t>* now = invoices_.find(inv.id);
                const db::Money owingBefore = now ? db::Money::fromRaw((*now)[2]) : moneyOf(lines_, 8);
                inv.discountTaken = now ? (*now)[1] != 0 : !lines_.isNull(7) && lines_.getInt(7) != 0;
                inv.paid = (now ? db::Money::fromRaw((*now)[0]) : moneyOf(lines_, 5)) + payment;
                // An empty discount date is the earliest date: no discount.
                if (!inv.discountTaken && !discount.isZero() && date.isValid() && discountDate.isValid() &&
                    date <= discountDate) {
                    const db::Money covered = inv.paid + discount;
                    const db::Money nothing;
                    if ((amount > nothing && covered >= amount) || (amount < nothing && covered <= amount)) {
                        inv.discountTaken = true;
                        out.discount += discount;
                    }
                }
                inv.owing = amount - inv.paid - (inv.discountTaken ? discount : db::Money());
                if (!inv.paid.withinLimit() || !inv.owing.withinLimit()) throw db::MoneyOverflow();
                // Two payments saved side by side can each pay what is owed: the second one
                // would take the invoice past nothing owed.
                const db::Money zero;
                const auto pastZero = [&](db::Money owing) { return amount >= zero ? -owing : owing; };
                if (pastZero(inv.owing) > zero && pastZero(inv.owing) > pastZero(owingBefore)) {
                    out.refusal = PaymentRefusal::Overpaid;
                    break;
                }
                out.invoices.push_back(inv);
            }
            lines_.reset();
            if (out.refusal) return out;

            const db::Money payablesAmount = out.chequeAmount + out.discount;
            if (!out.isVoid && out.vendorId == 0) {
                out.refusal = PaymentRefusal::NoVendor;
                return out;
            }
            if (out.chequeAmount.isZero() && out.discount.isZero()) return out;

            const db::Money converted = conversion.convert(out.discount);
            const db::Money difference = converted - out.discount;
            if (!ledger::isLedgerPeriod(period))
                out.refusal = PaymentRefusal::Period;
            else if (!payablesAmount.isZero() && !payables)
                out.refusal = PaymentRefusal::NoPayablesAccount;
            else if (!out.chequeAmount.isZero() && !bank)
                out.refusal = PaymentRefusal::NoBankAccount;
            else if (!out.discount.isZero() && !discountAccount)
                out.refusal = PaymentRefusal::NoDiscountAccount;
            else if (!difference.isZero() && !exchange)
                out.refusal = PaymentRefusal::NoExchangeAccount;
            if (out.refusal) return out;

            ledger::JVDocument jv;
            jv.GLYear = year;
            jv.GLPeriod = period;
            jv.Source = QStringLiteral("AP");
            jv.TransType = QStringLiteral("Chq");
            jv.TransDate = date;
            jv.TransDescription = QStringLiteral("AP Cheque ") + out.chequeNo;
            jv.links.VendorID = out.vendorId;
            jv.links.ChequeID = key.toLongLong();
            const auto line = [&jv](int seq, const std::optional<int64_t>& account, db::Money amount) {
                if (amount.isZero()) return;
                ledger::JVLine l;
                l.Seq = seq;
                l.GLAccountID = *account;
                l.GLAmount = amount;
                jv.lines.push_back(l);
            };
            line(1, payables, payablesAmount);
            line(2, bank, -out.chequeAmount);
            line(3, discountAccount, -converted);
            line(4, exchange, difference);
            out.jv = std::move(jv);
        } catch (const db::MoneyOverflow&) {
            lines_.reset();
            out.refusal = PaymentRefusal::OutOfRange;
        }
        return out;
    }

private:
    db::Statement header_, lines_;
    db::StagedUpdate invoices_;
};

}  // namespace

QString PaymentPosting::skipMessage()
{
    return QStringLiteral(
        "Satu atau lebih bukti tidak terposting \r\nkarena mengalami perubahan atau telah dihapus sejak terakhir data "
        "ditampilkan.");
}

PaymentPosting::PaymentPosting(db::Database& db)
    : PostingKind(db, QStringLiteral("APCheq"), QStringLiteral("ChequeID"), scope())
{}

PaymentPosting::Result PaymentPosting::post(const std::vector<core::CountedDocument>& counted,
                                            const std::function<void()>& step)
{
    Result result;
    posting_.runInOneTransaction([&] {
        PaymentReader reader(db_);
        ledger::JVWriter writer(db_);
        VendorBalance balances(db_);

        result = {posting_.post(
            counted,
            [&](const core::CountedDocument& d) {
                const WorkedPayment p = reader.read(d.key);
                // Judged before anything of it is written: it goes back to how it was counted.
                if (p.refusal) throw core::DocumentRefused(p.chequeNo, reasonText(*p.refusal));
                reader.apply(p);
                if (!p.isVoid) balances.add(p.vendorId, -(p.chequeAmount + p.discount));
                if (p.jv) writer.stage(*p.jv);
            },
            step)};
        writer.writeStaged();
        reader.writeInvoices();
        balances.write();
    });
    return result;
}

}  // namespace payables
