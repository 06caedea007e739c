#include "payables/PaymentPosting.h"

#include <QDate>
#include <QStringList>

#include <optional>

#include "core/ExchangeConversion.h"
#include "core/ReadAhead.h"
#include "core/RunLookup.h"
#include "ledger/JVWriter.h"
#include "ledger/PeriodTest.h"
#include "payables/OpeningPosting.h"
#include "payables/VendorBalance.h"
#include "platform/db/DbError.h"
#include "platform/db/StagedUpdate.h"

namespace payables {

namespace {

// The payment's own reasons; those every posting shares come from the voucher writer
// (ledger::voucherRefusalReason()) and the vendor's balance.
enum class PaymentRefusal {
    InvoiceMissing,
    InvoiceUnposted,
    Overpaid,
    AgainstInvoice,
    NoVendor,
    NoPayablesAccount,
    NoBankAccount,
    NoDiscountAccount,
    NoExchangeAccount,
};

QString reasonText(PaymentRefusal r)
{
    switch (r) {
        case PaymentRefusal::InvoiceMissing:
            return QStringLiteral("ada faktur yang dibayarnya sudah tidak ada");
        case PaymentRefusal::InvoiceUnposted:
            return QStringLiteral("ada faktur yang dibayarnya tidak dapat diposting");
        case PaymentRefusal::Overpaid:
            return QStringLiteral("membayar faktur melebihi hutangnya");
        case PaymentRefusal::AgainstInvoice:
            return QStringLiteral("membayar faktur dengan jumlah berlawanan tanda dengan fakturnya");
        case PaymentRefusal::NoVendor:
            return QStringLiteral("suppliernya tidak diisi");
        case PaymentRefusal::NoPayablesAccount:
            return QStringLiteral("mata uang suppliernya tidak mempunyai akun hutang");
        case PaymentRefusal::NoBankAccount:
            return QStringLiteral("bank/kasnya tidak mempunyai akun");
        case PaymentRefusal::NoDiscountAccount:
            return QStringLiteral("mata uang suppliernya tidak mempunyai akun diskon hutang");
        case PaymentRefusal::NoExchangeAccount:
            return QStringLiteral("mata uang suppliernya tidak mempunyai akun laba/rugi selisih kurs");
    }
    return {};
}

// How the run's message names a payment refused for `why`.
QString refusal(const QString& why)
{
    return QStringLiteral("Pembayaran berikut tidak diposting karena ") + why + QStringLiteral(": ");
}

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
    std::optional<QString> refusal;  // why it is not posted
};

// One payment line as read with its chunk, its invoice as stored.
struct LineRead {
    int64_t seq = 0;
    db::Money payment;
    std::optional<int64_t> invoice;
    bool invoicePosted = false;
    QDate discountDate;
    db::Money amount, paid, discount, owing;
    bool discountTaken = false;
};

// One claimed payment as read with its chunk: header, accounts and lines by Seq.
struct PaymentRead {
    QString chequeNo;
    int64_t vendorId = 0;
    int year = 0, period = 0;
    QDate date;
    db::Money chequeAmount;
    bool isVoid = false;
    double rate = 0;
    std::optional<int64_t> bank, payables, discountAccount, exchange;
    std::vector<LineRead> lines;
};

class PaymentReader {
public:
    PaymentReader(db::Database& db, const std::vector<core::CountedDocument>& counted)
        : headers_(db,
                   "SELECT s.c0, C.ChequeNo, C.VendorID, C.GLYear, C.GLPeriod, C.ChequeDate, C.ChequeAmount, C.Void,"
                   " C.BankID\n"
                   "FROM staged_rows(:documents) s\n"
                   "JOIN APCheq C ON C.ChequeID = s.c0\n"
                   "ORDER BY s.rowid"),
          banks_(core::accountsOf(db, "Bank", "BankID", "BankGLAccountID")),
          vendors_(core::currencyAccounts(db, {"APGLAccountID", "APDiscGLAccountID", "GainLossExchangeGLAccntID"},
                                          "Vendor")),
          // Each invoice as stored; an earlier payment of the run may have paid it since (invoices_).
          lines_(db,
                 "SELECT L.ChequeID, L.PaymentAmount, I.APInvoiceID, I.DiscountDate, I.InvoiceAmount,\n"
                 "I.PaidAmount, I.DiscountAmount, I.DiscountTaken, I.Owing, I.Posted, L.Seq\n"
                 "FROM staged_rows(:documents) s\n"
                 "JOIN APInvChq L ON L.ChequeID = s.c0\n"
                 "LEFT JOIN APInv I ON I.APInvoiceID = L.APInvoiceID AND I.DeletedAt IS NULL\n"
                 "ORDER BY s.rowid"),
          payments_(counted, [this](const db::StagedRows& keys, auto& into) { readChunk(keys, into); }),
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

    WorkedPayment read(const core::CountedDocument& d)
    {
        WorkedPayment out;
        const PaymentRead* p = payments_.find(d);
        if (!p) throw db::DbError(db::DbErrorKind::Deleted, "Pembayaran tidak ditemukan.");
        out.chequeNo = p->chequeNo;
        out.vendorId = p->vendorId;
        const int year = p->year;
        const int period = p->period;
        const QDate date = p->date;
        out.chequeAmount = p->chequeAmount;
        out.isVoid = p->isVoid;
        const core::ExchangeConversion conversion(p->rate);
        const std::optional<int64_t> bank = p->bank;
        const std::optional<int64_t> payables = p->payables;
        const std::optional<int64_t> discountAccount = p->discountAccount;
        const std::optional<int64_t> exchange = p->exchange;
        const QVariant& key = d.key;

        try {
            for (const LineRead& l : p->lines) {
                if (!l.invoice) {
                    out.refusal = reasonText(PaymentRefusal::InvoiceMissing);
                    break;
                }
                // Its invoice's posting refused it before the run's payments (PaymentPosting::post).
                if (!l.invoicePosted) {
                    out.refusal = reasonText(PaymentRefusal::InvoiceUnposted);
                    break;
                }
                AppliedInvoice inv;
                inv.id = *l.invoice;
                const db::Money payment = l.payment;
                const QDate& discountDate = l.discountDate;
                const db::Money amount = l.amount;
                const db::Money discount = l.discount;
                // As the run has left it so far, else as stored.
                const std::vector<int64_t>* now = invoices_.find(inv.id);
                const db::Money owingBefore = now ? db::Money::fromRaw((*now)[2]) : l.owing;
                inv.discountTaken = now ? (*now)[1] != 0 : l.discountTaken;
                inv.paid = (now ? db::Money::fromRaw((*now)[0]) : l.paid) + payment;
                // A line pays towards what the invoice owes, never away from it.
                const db::Money zero;
                if (amount >= zero ? payment < zero : payment > zero) {
                    out.refusal = reasonText(PaymentRefusal::AgainstInvoice);
                    break;
                }
                // An empty discount date is the earliest date: no discount. The discount is the
                // payer's option: taken when it settles exactly what the payment leaves owing, so
                // a payment of the whole amount (or of more than the discount leaves) takes none.
                if (!inv.discountTaken && !discount.isZero() && date.isValid() && discountDate.isValid() &&
                    date <= discountDate && owingBefore - payment == discount) {
                    inv.discountTaken = true;
                    out.discount += discount;
                }
                inv.owing = amount - inv.paid - (inv.discountTaken ? discount : db::Money());
                if (!inv.paid.withinLimit() || !inv.owing.withinLimit()) throw db::MoneyOverflow();
                // Two payments saved side by side can each pay what is owed: the second one
                // would take the invoice past nothing owed.
                const auto pastZero = [&](db::Money owing) { return amount >= zero ? -owing : owing; };
                if (pastZero(inv.owing) > zero && pastZero(inv.owing) > pastZero(owingBefore)) {
                    out.refusal = reasonText(PaymentRefusal::Overpaid);
                    break;
                }
                out.invoices.push_back(inv);
            }
            if (out.refusal) return out;

            const db::Money payablesAmount = out.chequeAmount + out.discount;
            if (!out.isVoid && out.vendorId == 0) {
                out.refusal = reasonText(PaymentRefusal::NoVendor);
                return out;
            }
            if (out.chequeAmount.isZero() && out.discount.isZero()) return out;

            const db::Money converted = conversion.convert(out.discount);
            const db::Money difference = converted - out.discount;
            if (!ledger::isLedgerPeriod(period))
                out.refusal = ledger::voucherRefusalReason(ledger::SkipReason::PeriodOutOfRange);
            else if (!payablesAmount.isZero() && !payables)
                out.refusal = reasonText(PaymentRefusal::NoPayablesAccount);
            else if (!out.chequeAmount.isZero() && !bank)
                out.refusal = reasonText(PaymentRefusal::NoBankAccount);
            else if (!out.discount.isZero() && !discountAccount)
                out.refusal = reasonText(PaymentRefusal::NoDiscountAccount);
            else if (!difference.isZero() && !exchange)
                out.refusal = reasonText(PaymentRefusal::NoExchangeAccount);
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
            out.refusal = ledger::voucherRefusalReason(ledger::SkipReason::Overflow);
        }
        return out;
    }

private:
    // A chunk of payments: headers in one statement, their lines in another.
    void readChunk(const db::StagedRows& keys, std::unordered_map<int64_t, PaymentRead>& into)
    {
        // The chunk's vendors are read at once, after their payments.
        std::vector<std::pair<PaymentRead*, std::optional<int64_t>>> ofVendor;
        Payments::each(headers_, keys, [&](const db::Statement& h) {
            PaymentRead& p = into[h.getInt64(0)];
            p.chequeNo = h.getText(1);
            p.vendorId = h.isNull(2) ? 0 : h.getInt64(2);
            p.year = h.isNull(3) ? 0 : h.getInt(3);
            p.period = h.isNull(4) ? 0 : h.getInt(4);
            p.date = h.isNull(5) ? QDate() : h.getDate(5);
            p.chequeAmount = core::moneyAt(h, 6);
            p.isVoid = !h.isNull(7) && h.getInt(7) != 0;
            p.bank = banks_.of(core::optionalInteger(h, 8));
            ofVendor.emplace_back(&p, core::optionalInteger(h, 2));
        });
        core::lookUpAll(vendors_, ofVendor, [](PaymentRead& p, const core::CurrencyAccounts& v) {
            p.rate = v.rate;
            p.payables = v.account(0);
            p.discountAccount = v.account(1);
            p.exchange = v.account(2);
        });
        Payments::eachLine(lines_, keys, into, [&](PaymentRead& payment, const db::Statement& l) {
            LineRead line;
            line.payment = core::moneyAt(l, 1);
            if (!l.isNull(2)) line.invoice = l.getInt64(2);
            line.discountDate = l.isNull(3) ? QDate() : l.getDate(3);
            line.amount = core::moneyAt(l, 4);
            line.paid = core::moneyAt(l, 5);
            line.discount = core::moneyAt(l, 6);
            line.discountTaken = !l.isNull(7) && l.getInt(7) != 0;
            line.owing = core::moneyAt(l, 8);
            line.invoicePosted = !l.isNull(9) && l.getInt(9) != 0;
            line.seq = l.isNull(10) ? 0 : l.getInt64(10);
            payment.lines.push_back(line);
        });
        for (auto& [key, payment] : into) core::inSeqOrder(payment.lines);
    }

    using Payments = core::ReadAhead<PaymentRead>;
    db::Statement headers_;
    core::RunLookup<std::optional<int64_t>> banks_;
    core::RunLookup<core::CurrencyAccounts> vendors_;
    db::Statement lines_;
    Payments payments_;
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
        // The invoices and opening payables the payments pay reach the books (voucher and
        // balance) first, through their own posting: the ledger and the balances never take a
        // payment of what they do not yet owe.
        core::PostedFirst invoices(counted,
                                   // The staged payments drive the read (cross joins fix the
                                   // order): as the inner loop they are read once per line.
                                   "SELECT L.APInvoiceID FROM staged_rows(:documents) s\n"
                                   "CROSS JOIN APCheq C CROSS JOIN APInvChq L\n"
                                   "WHERE C.ChequeID = s.c0 AND +C.Posted = 0 AND C.DeletedAt IS NULL"
                                   " AND C.UpdateNo IS s.c1 AND L.ChequeID = C.ChequeID",
                                   "InvoiceNo");
        InvoicePosting typed(db_);
        invoices.post(typed);
        OpeningPosting openings(db_);
        invoices.post(openings);

        PaymentReader reader(db_, counted);
        ledger::JVWriter writer(db_);
        VendorBalance balances(db_);

        result = {posting_.post(
            counted,
            [&](const core::CountedDocument& d) {
                WorkedPayment p = reader.read(d);
                // Judged before anything of it is written: it goes back to how it was counted.
                if (!p.refusal && p.jv)
                    if (const auto why = writer.refusal(*p.jv)) p.refusal = ledger::voucherRefusalReason(*why);
                const db::Money lowered = -(p.chequeAmount + p.discount);
                if (!p.refusal && !p.isVoid && !balances.fits(p.vendorId, lowered)) p.refusal = balances.refusal();
                if (p.refusal) throw core::DocumentRefused(p.chequeNo, refusal(*p.refusal));
                reader.apply(p);
                if (!p.isVoid) balances.add(p.vendorId, lowered);
                if (p.jv) writer.stage(*p.jv);
            },
            step)};
        writer.writeStaged();
        reader.writeInvoices();
        balances.write();
        invoices.nameRefused(result);
    });
    return result;
}

}  // namespace payables
