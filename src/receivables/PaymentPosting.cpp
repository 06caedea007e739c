#include "receivables/PaymentPosting.h"

#include <QDate>

#include <algorithm>
#include <optional>

#include "core/ExchangeConversion.h"
#include "inventory/ItemAccounts.h"
#include "ledger/JVWriter.h"
#include "ledger/PeriodTest.h"
#include "platform/db/DbError.h"
#include "platform/db/StagedUpdate.h"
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

// A write-off line of the voucher: its account and what it takes, in the customer's currency.
struct WriteOff {
    int64_t account = 0;
    std::optional<int64_t> sub1, sub2, sub3;
    db::Money amount;
};

// The work of one claimed payment: everything is read and judged before anything is written.
class PaymentApplier {
public:
    explicit PaymentApplier(db::Database& db)
        : header_(db,
                  "SELECT P.ChequeNo, P.CustomerID, P.ChequeAmount, P.PaymentDate, P.GLYear, P.GLPeriod,\n"
                  "GB.GLAccountID, Cu.ExchangeRate, GA.GLAccountID, GD.GLAccountID, GW.GLAccountID, GX.GLAccountID\n"
                  "FROM ARPmt P\n"
                  "LEFT OUTER JOIN Bank B ON B.BankID = P.BankID\n"
                  "LEFT OUTER JOIN Customer C ON C.CustomerID = P.CustomerID\n"
                  "LEFT OUTER JOIN Currency Cu ON Cu.CurrencyID = C.CurrencyID\n"
                  "LEFT JOIN GLAccnt GB ON GB.GLAccountID = B.BankGLAccountID AND GB.DeletedAt IS NULL\n"
                  "LEFT JOIN GLAccnt GA ON GA.GLAccountID = Cu.ARGLAccountID AND GA.DeletedAt IS NULL\n"
                  "LEFT JOIN GLAccnt GD ON GD.GLAccountID = Cu.ARDiscGLAccountID AND GD.DeletedAt IS NULL\n"
                  "LEFT JOIN GLAccnt GW ON GW.GLAccountID = Cu.DfltWriteOffGLAccountID AND GW.DeletedAt IS NULL\n"
                  "LEFT JOIN GLAccnt GX ON GX.GLAccountID = Cu.GainLossExchangeGLAccntID AND GX.DeletedAt IS NULL\n"
                  "WHERE P.PaymentID = :id"),
          // Each invoice as stored; an earlier payment of the run may have paid it since (invoices_).
          lines_(db,
                 "SELECT I.ARInvoiceID, I.InvoiceAmount, I.PaidAmount, I.DiscTakenAmount, I.WriteOffAmount,\n"
                 "L.PaymentAmount, L.DiscTakenAmount, L.WriteOffAmount, L.WriteOffGLAccountID, GW.GLAccountID,\n"
                 "L.WriteOffSubAccount1ID, L.WriteOffSubAccount2ID, L.WriteOffSubAccount3ID\n"
                 "FROM ARInvPmt L\n"
                 "LEFT JOIN ARInv I ON I.ARInvoiceID = L.ARInvoiceID\n"
                 "LEFT JOIN GLAccnt GW ON GW.GLAccountID = L.WriteOffGLAccountID AND GW.DeletedAt IS NULL\n"
                 "WHERE L.PaymentID = :id\n"
                 "ORDER BY L.Seq"),
          invoices_(db, "ARInv", "ARInvoiceID", {"PaidAmount", "DiscTakenAmount", "WriteOffAmount", "Owing"}),
          vouchers_(db)
    {}

    void apply(const core::CountedDocument& d, CustomerBalance& balances)
    {
        header_.bind(":id", d.key);
        core::stepClaimedRow(header_, "Pembayaran tidak ditemukan.");
        const QString chequeNo = header_.getText(0);
        const std::optional<int64_t> customer = core::optionalId(header_, 1);
        const db::Money chequeAmount = moneyOf(header_, 2);
        const QDate date = header_.isNull(3) ? QDate() : header_.getDate(3);
        const int year = header_.isNull(4) ? 0 : header_.getInt(4);
        const int period = header_.isNull(5) ? 0 : header_.getInt(5);
        const std::optional<int64_t> bank = core::optionalId(header_, 6);
        const core::ExchangeConversion conversion(header_.isNull(7) ? 0.0 : header_.getDouble(7));
        const std::optional<int64_t> receivable = core::optionalId(header_, 8);
        const std::optional<int64_t> discountAccount = core::optionalId(header_, 9);
        const std::optional<int64_t> writeOffAccount = core::optionalId(header_, 10);
        const std::optional<int64_t> exchange = core::optionalId(header_, 11);
        header_.reset();

        if (!customer) throw core::DocumentRefused(chequeNo, refusal("konsumennya tidak diisi"));
        if (!date.isValid()) throw core::DocumentRefused(chequeNo, refusal("tanggalnya tidak diisi"));
        if (!ledger::isLedgerPeriod(period) || year <= 0)
            throw core::DocumentRefused(chequeNo, refusal("periodenya bukan 1 sampai 12"));

        std::vector<AppliedInvoice> invoices;
        std::vector<WriteOff> writeOffs;
        db::Money settled, paid, discount;
        try {
            lines_.bind(":id", d.key);
            while (lines_.step()) {
                if (lines_.isNull(0)) {
                    lines_.reset();
                    throw core::DocumentRefused(chequeNo, refusal("ada faktur yang dibayarnya sudah tidak ada"));
                }
                AppliedInvoice inv;
                inv.id = lines_.getInt64(0);
                const db::Money payment = moneyOf(lines_, 5), lineDiscount = moneyOf(lines_, 6),
                                writeOff = moneyOf(lines_, 7);
                // As the run has left it so far, else as stored.
                const std::vector<int64_t>* now = invoices_.find(inv.id);
                const auto before = [&](size_t column, int stored) {
                    return now ? db::Money::fromRaw((*now)[column]) : moneyOf(lines_, stored);
                };
                inv.paid = before(0, 2) + payment;
                inv.discount = before(1, 3) + lineDiscount;
                inv.writeOff = before(2, 4) + writeOff;
                inv.owing = moneyOf(lines_, 1) - inv.paid - inv.discount - inv.writeOff;
                paid += payment;
                discount += lineDiscount;
                settled += payment + lineDiscount + writeOff;
                for (const db::Money m : {inv.paid, inv.discount, inv.writeOff, inv.owing, settled, paid, discount})
                    if (!m.withinLimit()) throw db::MoneyOverflow();
                invoices.push_back(inv);
                if (writeOff.isZero()) continue;
                // The line's own account where the user chose one, else the currency's.
                WriteOff w;
                if (!lines_.isNull(8) && lines_.getInt64(8) != 0) {
                    if (lines_.isNull(9)) {
                        lines_.reset();
                        throw core::DocumentRefused(chequeNo, refusal("akun penghapusan piutangnya tidak ada"));
                    }
                    w = {lines_.getInt64(9), core::optionalId(lines_, 10), core::optionalId(lines_, 11),
                         core::optionalId(lines_, 12), writeOff};
                } else if (writeOffAccount) {
                    w = {*writeOffAccount, {}, {}, {}, writeOff};
                } else {
                    lines_.reset();
                    throw core::DocumentRefused(
                        chequeNo, refusal("mata uang konsumennya tidak mempunyai akun penghapusan piutang"));
                }
                const auto same = std::find_if(writeOffs.begin(), writeOffs.end(), [&](const WriteOff& o) {
                    return o.account == w.account && o.sub1 == w.sub1 && o.sub2 == w.sub2 && o.sub3 == w.sub3;
                });
                if (same == writeOffs.end())
                    writeOffs.push_back(w);
                else
                    same->amount += writeOff;
            }
            lines_.reset();
            if (!chequeAmount.withinLimit()) throw db::MoneyOverflow();
        } catch (const db::MoneyOverflow&) {
            lines_.reset();
            throw core::DocumentRefused(chequeNo, refusal("jumlahnya melebihi batas yang dapat diposting"));
        }
        // The bank receives what the lines pay: a payment whose amount says otherwise would
        // leave its voucher unbalanced.
        if (paid != chequeAmount)
            throw core::DocumentRefused(chequeNo, refusal("jumlahnya tidak sama dengan rinciannya"));

        const std::optional<ledger::JVDocument> jv =
            voucher(d.key, chequeNo, *customer, date, year, period, chequeAmount, settled, discount, writeOffs,
                    conversion, {bank, receivable, discountAccount, exchange});

        for (const AppliedInvoice& inv : invoices)
            invoices_.set(inv.id, {inv.paid.raw(), inv.discount.raw(), inv.writeOff.raw(), inv.owing.raw()});
        balances.add(*customer, -settled);
        if (jv) vouchers_.stage(*jv);
    }

    // The run's vouchers, in the order their payments posted, and the invoices as it left them.
    void finish()
    {
        vouchers_.writeStaged();
        invoices_.write();
    }

private:
    struct Accounts {
        std::optional<int64_t> bank, receivable, discount, exchange;
    };

    // The payment's voucher, as the payables payment's mirrored: receivables credited with the
    // settled total, the bank debited with the payment, the discount and the write-offs debited
    // converted into the company's currency, the exchange difference balancing. None when the
    // payment settles nothing.
    static std::optional<ledger::JVDocument> voucher(const QVariant& key, const QString& chequeNo, int64_t customer,
                                                     const QDate& date, int year, int period, db::Money chequeAmount,
                                                     db::Money settled, db::Money discount,
                                                     const std::vector<WriteOff>& writeOffs,
                                                     const core::ExchangeConversion& conversion, const Accounts& a)
    {
        if (settled.isZero() && chequeAmount.isZero()) return std::nullopt;
        const auto refuse = [&](const char* why) { return core::DocumentRefused(chequeNo, refusal(why)); };
        ledger::JVDocument jv;
        jv.GLYear = year;
        jv.GLPeriod = period;
        jv.Source = QStringLiteral("AR");
        jv.TransType = QStringLiteral("Pmt");
        jv.TransDate = date;
        jv.TransDescription = QStringLiteral("Pembayaran No.") + chequeNo;
        jv.links.CustomerID = customer;
        // Carried onto every ledger line, the bank's too: the bank book, the reconciliation and
        // the history open the payment by it.
        jv.links.PaymentID = key.toLongLong();
        const auto line = [&jv](int64_t account, db::Money amount, std::optional<int64_t> sub1 = {},
                                std::optional<int64_t> sub2 = {}, std::optional<int64_t> sub3 = {}) {
            if (!amount.isZero()) jv.lines.push_back(inventory::voucherLine({account, sub1, sub2, sub3}, amount));
        };
        db::Money balance;
        try {
            if (!settled.isZero() && !a.receivable) throw refuse("mata uang konsumennya tidak mempunyai akun piutang");
            if (!chequeAmount.isZero() && !a.bank) throw refuse("bank/kasnya tidak mempunyai akun");
            if (!discount.isZero() && !a.discount)
                throw refuse("mata uang konsumennya tidak mempunyai akun diskon piutang");
            if (a.receivable) line(*a.receivable, -settled);
            if (a.bank) line(*a.bank, chequeAmount);
            balance = chequeAmount - settled;
            if (a.discount) {
                const db::Money converted = conversion.convert(discount);
                line(*a.discount, converted);
                balance += converted;
            }
            for (const WriteOff& w : writeOffs) {
                const db::Money converted = conversion.convert(w.amount);
                line(w.account, converted, w.sub1, w.sub2, w.sub3);
                balance += converted;
            }
        } catch (const db::MoneyOverflow&) {
            throw refuse("jumlahnya melebihi batas yang dapat diposting");
        }
        if (!balance.isZero()) {
            if (!a.exchange) throw refuse("mata uang konsumennya tidak mempunyai akun laba/rugi selisih kurs");
            line(*a.exchange, -balance);
        }
        if (ledger::JVWriter::refusal(jv)) throw refuse("jumlahnya melebihi batas yang dapat diposting");
        return jv;
    }

    db::Statement header_, lines_;
    db::StagedUpdate invoices_;
    ledger::JVWriter vouchers_;
};

}  // namespace

PaymentPosting::PaymentPosting(db::Database& db) : PostingKind(db, QStringLiteral("ARPmt"), QStringLiteral("PaymentID"))
{}

QString PaymentPosting::skipMessage()
{
    return QStringLiteral("Satu atau lebih pembayaran tidak dapat diposting sejak terakhir kali data ditampilkan.");
}

QString PaymentPosting::message(const core::DocumentPosting::Result& result) { return result.message(skipMessage()); }

core::DocumentPosting::Result PaymentPosting::post(const std::vector<core::CountedDocument>& counted,
                                                   const std::function<void()>& step)
{
    core::DocumentPosting::Result result;
    posting_.runInOneTransaction([&] {
        PaymentApplier applier(db_);
        CustomerBalance balances(db_);
        result = posting_.post(
            counted, [&](const core::CountedDocument& d) { applier.apply(d, balances); }, step);
        applier.finish();
        // Once per customer, however many payments the run posted for it.
        balances.write();
    });
    return result;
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
