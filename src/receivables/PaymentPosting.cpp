#include "receivables/PaymentPosting.h"

#include <QDate>

#include <algorithm>
#include <optional>

#include "core/ExchangeConversion.h"
#include "core/ReadAhead.h"
#include "core/RunLookup.h"
#include "inventory/ItemAccounts.h"
#include "ledger/JVWriter.h"
#include "ledger/LiveAccounts.h"
#include "ledger/PeriodTest.h"
#include "platform/db/DbError.h"
#include "platform/db/StagedUpdate.h"
#include "receivables/CustomerBalance.h"
#include "receivables/OpeningInvoicePosting.h"
#include "receivables/ReceivablesInvoicePosting.h"

namespace receivables {

namespace {

QString refusal(const QString& why)
{
    return QStringLiteral("Pembayaran berikut tidak diposting karena ") + why + QStringLiteral(": ");
}
QString refusal(const char* why) { return refusal(QString::fromUtf8(why)); }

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

// One payment line as read with its chunk, its invoice as stored.
struct LineRead {
    std::optional<int64_t> invoice;
    bool invoicePosted = false;
    db::Money invoiceAmount, invoicePaid, invoiceDiscount, invoiceWriteOff;
    db::Money payment, discount, writeOff;
    bool ownAccount = false;             // the user chose the write-off's account
    std::optional<int64_t> liveAccount;  // that account, when it still exists
    std::optional<int64_t> sub1, sub2, sub3;
};

// One claimed payment as read with its chunk: header, accounts and lines by Seq.
struct PaymentRead {
    QString chequeNo;
    std::optional<int64_t> customer;
    db::Money chequeAmount;
    QDate date;
    int year = 0, period = 0;
    std::optional<int64_t> bank;
    double rate = 0;
    std::optional<int64_t> receivable, discountAccount, writeOffAccount, exchange;
    std::vector<LineRead> lines;
};

// The work of one claimed payment: everything is read and judged before anything is written.
class PaymentApplier {
public:
    PaymentApplier(db::Database& db, const std::vector<core::CountedDocument>& counted)
        : headers_(db,
                   "SELECT s.c0, P.ChequeNo, P.CustomerID, P.ChequeAmount, P.PaymentDate, P.GLYear, P.GLPeriod,"
                   " P.BankID\n"
                   "FROM staged_rows(:documents) s\n"
                   "JOIN ARPmt P ON P.PaymentID = s.c0\n"
                   "ORDER BY s.rowid"),
          banks_(core::accountsOf(db, "Bank", "BankID", "BankGLAccountID")),
          customers_(core::currencyAccounts(
              db, {"ARGLAccountID", "ARDiscGLAccountID", "DfltWriteOffGLAccountID", "GainLossExchangeGLAccntID"},
              "Customer")),
          // Each invoice as stored; an earlier payment of the run may have paid it since (invoices_).
          lines_(db,
                 "SELECT L.PaymentID, I.ARInvoiceID, I.InvoiceAmount, I.PaidAmount, I.DiscTakenAmount,\n"
                 "I.WriteOffAmount, L.PaymentAmount, L.DiscTakenAmount, L.WriteOffAmount, L.WriteOffGLAccountID,\n"
                 "L.WriteOffSubAccount1ID, L.WriteOffSubAccount2ID, L.WriteOffSubAccount3ID, I.Posted\n"
                 "FROM staged_rows(:documents) s\n"
                 "JOIN ARInvPmt L ON L.PaymentID = s.c0\n"
                 "LEFT JOIN ARInv I ON I.ARInvoiceID = L.ARInvoiceID\n"
                 "ORDER BY s.rowid, L.Seq"),
          accounts_(core::liveAccounts(db)),
          payments_(counted, [this](const db::StagedRows& keys, auto& into) { read(keys, into); }),
          invoices_(db, "ARInv", "ARInvoiceID", {"PaidAmount", "DiscTakenAmount", "WriteOffAmount", "Owing"}),
          vouchers_(db)
    {}

    void apply(const core::CountedDocument& d, CustomerBalance& balances)
    {
        const PaymentRead* p = payments_.find(d);
        if (!p) throw db::DbError(db::DbErrorKind::Deleted, "Pembayaran tidak ditemukan.");
        const QString& chequeNo = p->chequeNo;
        if (!p->customer) throw core::DocumentRefused(chequeNo, refusal("konsumennya tidak diisi"));
        if (!p->date.isValid()) throw core::DocumentRefused(chequeNo, refusal("tanggalnya tidak diisi"));
        if (!ledger::isLedgerPeriod(p->period) || p->year <= 0)
            throw core::DocumentRefused(chequeNo,
                                        refusal(ledger::voucherRefusalReason(ledger::SkipReason::PeriodOutOfRange)));

        std::vector<AppliedInvoice> invoices;
        std::vector<WriteOff> writeOffs;
        db::Money settled, paid, discount;
        try {
            for (const LineRead& l : p->lines) {
                if (!l.invoice)
                    throw core::DocumentRefused(chequeNo, refusal("ada faktur yang dibayarnya sudah tidak ada"));
                // Its invoice's posting refused it before the run's payments (PaymentPosting::post).
                if (!l.invoicePosted)
                    throw core::DocumentRefused(chequeNo, refusal("ada faktur yang dibayarnya tidak dapat diposting"));
                AppliedInvoice inv;
                inv.id = *l.invoice;
                // As the run has left it so far, else as stored.
                const std::vector<int64_t>* now = invoices_.find(inv.id);
                const auto before = [&](size_t column, db::Money stored) {
                    return now ? db::Money::fromRaw((*now)[column]) : stored;
                };
                inv.paid = before(0, l.invoicePaid) + l.payment;
                inv.discount = before(1, l.invoiceDiscount) + l.discount;
                inv.writeOff = before(2, l.invoiceWriteOff) + l.writeOff;
                inv.owing = l.invoiceAmount - inv.paid - inv.discount - inv.writeOff;
                paid += l.payment;
                discount += l.discount;
                settled += l.payment + l.discount + l.writeOff;
                for (const db::Money m : {inv.paid, inv.discount, inv.writeOff, inv.owing, settled, paid, discount})
                    if (!m.withinLimit()) throw db::MoneyOverflow();
                invoices.push_back(inv);
                if (l.writeOff.isZero()) continue;
                // The line's own account where the user chose one, else the currency's.
                WriteOff w;
                if (l.ownAccount) {
                    if (!l.liveAccount)
                        throw core::DocumentRefused(chequeNo, refusal("akun penghapusan piutangnya tidak ada"));
                    w = {*l.liveAccount, l.sub1, l.sub2, l.sub3, l.writeOff};
                } else if (p->writeOffAccount) {
                    w = {*p->writeOffAccount, {}, {}, {}, l.writeOff};
                } else {
                    throw core::DocumentRefused(
                        chequeNo, refusal("mata uang konsumennya tidak mempunyai akun penghapusan piutang"));
                }
                const auto same = std::find_if(writeOffs.begin(), writeOffs.end(), [&](const WriteOff& o) {
                    return o.account == w.account && o.sub1 == w.sub1 && o.sub2 == w.sub2 && o.sub3 == w.sub3;
                });
                if (same == writeOffs.end())
                    writeOffs.push_back(w);
                else
                    same->amount += l.writeOff;
            }
            if (!p->chequeAmount.withinLimit()) throw db::MoneyOverflow();
        } catch (const db::MoneyOverflow&) {
            throw core::DocumentRefused(chequeNo, refusal(ledger::voucherRefusalReason(ledger::SkipReason::Overflow)));
        }
        // The bank receives what the lines pay: a payment whose amount says otherwise would
        // leave its voucher unbalanced.
        if (paid != p->chequeAmount)
            throw core::DocumentRefused(chequeNo, refusal("jumlahnya tidak sama dengan rinciannya"));

        const std::optional<ledger::JVDocument> jv = voucher(
            d.key, chequeNo, *p->customer, p->date, p->year, p->period, p->chequeAmount, settled, discount, writeOffs,
            core::ExchangeConversion(p->rate), {p->bank, p->receivable, p->discountAccount, p->exchange});

        if (jv)
            if (const auto why = vouchers_.refusal(*jv))
                throw core::DocumentRefused(chequeNo, refusal(ledger::voucherRefusalReason(*why)));
        if (!balances.fits(*p->customer, -settled)) throw core::DocumentRefused(chequeNo, refusal(balances.refusal()));
        for (const AppliedInvoice& inv : invoices)
            invoices_.set(inv.id, {inv.paid.raw(), inv.discount.raw(), inv.writeOff.raw(), inv.owing.raw()});
        balances.add(*p->customer, -settled);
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
            throw core::DocumentRefused(chequeNo, refusal(ledger::voucherRefusalReason(ledger::SkipReason::Overflow)));
        }
        if (!balance.isZero()) {
            if (!a.exchange) throw refuse("mata uang konsumennya tidak mempunyai akun laba/rugi selisih kurs");
            line(*a.exchange, -balance);
        }
        return jv;
    }

    // A chunk of payments: headers in one statement, their lines in another.
    void read(const db::StagedRows& keys, std::unordered_map<int64_t, PaymentRead>& into)
    {
        // The chunk's customers are read at once, after their payments.
        std::vector<std::pair<PaymentRead*, std::optional<int64_t>>> ofCustomer;
        Payments::each(headers_, keys, [&](const db::Statement& h) {
            PaymentRead& p = into[h.getInt64(0)];
            p.chequeNo = h.getText(1);
            p.customer = core::optionalId(h, 2);
            p.chequeAmount = core::moneyAt(h, 3);
            p.date = h.isNull(4) ? QDate() : h.getDate(4);
            p.year = h.isNull(5) ? 0 : h.getInt(5);
            p.period = h.isNull(6) ? 0 : h.getInt(6);
            p.bank = banks_.of(core::optionalInteger(h, 7));
            ofCustomer.emplace_back(&p, core::optionalInteger(h, 2));
        });
        core::lookUpAll(customers_, ofCustomer, [](PaymentRead& p, const core::CurrencyAccounts& c) {
            p.rate = c.rate;
            p.receivable = c.account(0);
            p.discountAccount = c.account(1);
            p.writeOffAccount = c.account(2);
            p.exchange = c.account(3);
        });
        Payments::eachLine(lines_, keys, into, [&](PaymentRead& payment, const db::Statement& l) {
            LineRead line;
            if (!l.isNull(1)) line.invoice = l.getInt64(1);
            line.invoiceAmount = core::moneyAt(l, 2);
            line.invoicePaid = core::moneyAt(l, 3);
            line.invoiceDiscount = core::moneyAt(l, 4);
            line.invoiceWriteOff = core::moneyAt(l, 5);
            line.payment = core::moneyAt(l, 6);
            line.discount = core::moneyAt(l, 7);
            line.writeOff = core::moneyAt(l, 8);
            line.ownAccount = core::optionalId(l, 9).has_value();
            line.liveAccount = accounts_.of(core::optionalInteger(l, 9));
            line.sub1 = core::optionalId(l, 10);
            line.sub2 = core::optionalId(l, 11);
            line.sub3 = core::optionalId(l, 12);
            line.invoicePosted = !l.isNull(13) && l.getInt(13) != 0;
            payment.lines.push_back(line);
        });
    }

    using Payments = core::ReadAhead<PaymentRead>;
    db::Statement headers_;
    core::RunLookup<std::optional<int64_t>> banks_;
    core::RunLookup<core::CurrencyAccounts> customers_;
    db::Statement lines_;
    core::RunLookup<std::optional<int64_t>> accounts_;
    Payments payments_;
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
        // The invoices and opening receivables the payments pay reach the books (voucher, stock
        // and balance) first, through their own posting: the ledger and the balances never take a
        // payment of what is not yet owed.
        core::PostedFirst invoices(counted,
                                   // The staged payments drive the read (cross joins fix the
                                   // order): as the inner loop they are read once per line.
                                   "SELECT L.ARInvoiceID FROM staged_rows(:documents) s\n"
                                   "CROSS JOIN ARPmt P CROSS JOIN ARInvPmt L\n"
                                   "WHERE P.PaymentID = s.c0 AND +P.Posted = 0 AND P.DeletedAt IS NULL"
                                   " AND P.UpdateNo IS s.c1 AND L.PaymentID = P.PaymentID",
                                   "InvoiceNo");
        ReceivablesInvoicePosting sold(db_);
        invoices.post(sold);
        OpeningInvoicePosting openings(db_);
        invoices.post(openings);

        PaymentApplier applier(db_, counted);
        CustomerBalance balances(db_);
        result = posting_.post(
            counted, [&](const core::CountedDocument& d) { applier.apply(d, balances); }, step);
        applier.finish();
        // Once per customer, however many payments the run posted for it.
        balances.write();
        invoices.nameRefused(result);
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
