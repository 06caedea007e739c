#include "payables/PaymentRules.h"

#include "bank/PaymentHeader.h"
#include "core/DocumentDeletion.h"
#include "core/SharedRoutines.h"
#include "payables/ChequeNumbering.h"

namespace payables {

std::optional<PayableInvoice> payableInvoice(db::Database& db, qint64 apInvoiceId)
{
    db::Statement st(db,
                     "SELECT InvoiceNo, Posted, Owing, DiscountAmount, DiscountDate, DiscountTaken FROM APInv\n"
                     "WHERE APInvoiceID = :id AND DeletedAt IS NULL");
    st.bind(":id", int64_t(apInvoiceId));
    if (!st.step()) return std::nullopt;
    PayableInvoice i;
    i.id = apInvoiceId;
    i.invoiceNo = st.getText(0);
    i.posted = !st.isNull(1) && st.getInt(1) != 0;
    i.owing = st.isNull(2) ? db::Money() : st.getMoney(2);
    i.discount = st.isNull(3) ? db::Money() : st.getMoney(3);
    i.discountDate = st.isNull(4) ? QDate() : st.getDate(4);
    i.discountTaken = !st.isNull(5) && st.getInt(5) != 0;
    return i;
}

db::Money paymentLimit(db::Database& db, const PayableInvoice& invoice, qint64 chequeId)
{
    db::Money limit = invoice.owing;
    db::Statement others(
        db,
        "SELECT COALESCE(SUM(L.PaymentAmount), 0) FROM APInvChq L\n"
        "JOIN APCheq C ON C.ChequeID = L.ChequeID\n"
        "WHERE L.APInvoiceID = :id AND L.ChequeID <> :cheque AND C.Posted = 0 AND C.DeletedAt IS NULL");
    others.bind(":id", int64_t(invoice.id)).bind(":cheque", int64_t(chequeId));
    if (others.step()) limit -= others.getMoney(0);
    return limit;
}

db::Money paymentProposal(db::Database& db, const PayableInvoice& invoice, const QDate& chequeDate, qint64 chequeId)
{
    db::Money proposal = paymentLimit(db, invoice, chequeId);
    if (!invoice.owing.isZero() && !invoice.discountTaken && chequeDate.isValid() && invoice.discountDate.isValid() &&
        chequeDate <= invoice.discountDate)
        proposal -= invoice.discount;
    return proposal;
}

QString paymentLineRefusal(const PayableInvoice& invoice, db::Money limit, db::Money payment)
{
    const QString escape = QStringLiteral("\rLakukan perubahan atau tekan Esc untuk membatalkan");
    const db::Money zero;
    if (invoice.owing >= zero) {
        if (payment < zero) return QStringLiteral("Pembayaran faktur tidak boleh kurang dari nol.") + escape;
        if (payment > limit) return QStringLiteral("Pembayaran melebihi jumlah hutang yang belum dibayar.") + escape;
    } else {
        if (payment > zero) return QStringLiteral("Pembayaran faktur kredit tidak boleh lebih dari nol.") + escape;
        if (payment < limit) return QStringLiteral("Pembayaran melebihi tanggal jatuh tempo.") + escape;
    }
    return {};
}

db::Money roundedToCents(db::Money amount)
{
    const long double cents = core::RoundIt(static_cast<long double>(amount.raw()) / (db::Money::Scale / 100));
    return db::Money::fromRaw(static_cast<int64_t>(cents) * (db::Money::Scale / 100));
}

bool setReconciled(db::Database& db, qint64 chequeId, bool reconciled)
{
    return bank::setReconciled(db, "APCheq", "ChequeID", chequeId, reconciled);
}

// A payment of 0 has no cheque to print (its reference only lets it be posted).
std::string printedChequeSql()
{
    return "APCheq.PaidBy = " + std::to_string(PaidByCheque) +
           " AND APCheq.ChequeNo <> '' AND COALESCE(APCheq.ChequeAmount, 0) <> 0 AND APCheq.Posted = 0";
}

bool chequePrinted(db::Database& db, qint64 chequeId)
{
    db::Statement st(db, "SELECT 1 FROM APCheq WHERE APCheq.ChequeID = :id AND " + printedChequeSql());
    st.bind(":id", int64_t(chequeId));
    return st.step();
}

void deletePayment(db::Database& db, qint64 chequeId)
{
    core::softDeleteUnposted(
        db, "APCheq", "ChequeID", QVariant::fromValue(chequeId),
        QStringLiteral("Pembayaran yang telah diposting tidak dapat dihapus...\r\rUntuk membatalkannya, Anda harus "
                       "memasukkan kembali faktur, dan menyesuaikan rekening bank dan pengeluaran dengan GL Journal "
                       "Voucher."),
        {{printedChequeSql(), QStringLiteral("Cek pembayaran ini sudah dicetak...\r\rPembayaran yang ceknya sudah "
                                             "dicetak tidak dapat dihapus.")}});
}

}  // namespace payables
