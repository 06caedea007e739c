/*
 * Runs a cheque run in three steps on one object. load reads the bank's unnumbered payments and
 * their stub lines into memory. number sets aside each payment whose amount cannot be written in
 * words and gives the rest consecutive numbers, counting every stub form. write stores those
 * numbers under a guard on each payment's UpdateNo. number may be called again: it puts back what
 * it set aside and starts over from the read order.
 */
#include "ChequeNumbering.h"

#include <QStringList>

#include <algorithm>

#include "AmountToWords.h"
#include "platform/ui/Formats.h"

namespace payables {

namespace {

bool wordless(const ChequeRunPayment& p)
{
    // Either fallback text means the amount has no words within ChequeWordsLimit characters.
    const QString words = AmountToWords(ChequeWordsLimit, p.amount);
    return words == AmountWordsTooLong || words == AmountBeyondWords;
}

}  // namespace

ChequeNumbering::ChequeNumbering(db::Database& db, qint64 bankId) : db_(db), bankId_(bankId) {}

void ChequeNumbering::load()
{
    payments_.clear();
    setAside_.clear();
    db::Statement st(db_,
                     "SELECT C.ChequeID, C.UpdateNo, C.ChequeDate, C.ChequeAmount,\n"
                     "V.VendorNo, V.VendorName, V.AddressLine1, V.AddressLine2, V.City, V.StateProv, V.ZipCode,"
                     " V.Country,\n"
                     "Cu.CurrencyName\n"
                     "FROM APCheq C \n"
                     "INNER JOIN Vendor V ON C.VendorID = V.VendorID\n"
                     "INNER JOIN Currency Cu ON Cu.CurrencyID = V.CurrencyID\n"
                     "WHERE (C.ChequeNo IS NULL) AND (C.BankID = :SelectedBankID) AND C.DeletedAt IS NULL\n"
                     "AND COALESCE(C.ChequeAmount, 0) <> 0\n"
                     "ORDER BY V.VendorName, V.VendorNo, C.ChequeID");
    st.bind(":SelectedBankID", int64_t(bankId_));
    while (st.step()) {
        ChequeRunPayment p;
        p.chequeId = st.getInt64(0);
        p.updateNo = st.getValue(1);
        p.chequeDate = st.getDate(2);
        p.amount = st.isNull(3) ? db::Money() : st.getMoney(3);
        p.vendorNo = st.getText(4);
        p.vendorName = st.getText(5);
        p.addressLine1 = st.getText(6);
        p.addressLine2 = st.getText(7);
        p.city = st.getText(8);
        p.stateProv = st.getText(9);
        p.zipCode = st.getText(10);
        p.country = st.getText(11);
        p.currencyName = st.getText(12);
        // The read position, kept so number can restore this order after set-aside payments rejoin
        // the run.
        p.order = static_cast<int>(payments_.size());
        payments_.push_back(std::move(p));
    }
    // One statement serves every payment's lines: it is reset and rebound for each payment, and
    // the lines come in Seq order.
    db::Statement lines(db_,
                        "SELECT IC.PaymentAmount,\n"
                        "I.InvoiceNo, I.InvoiceDate\n"
                        "FROM APInvChq IC\n"
                        "INNER JOIN APInv I ON I.APInvoiceID = IC.APInvoiceID\n"
                        "WHERE ChequeID =:ChequeID\n"
                        "ORDER BY Seq");
    for (ChequeRunPayment& p : payments_) {
        lines.reset();
        lines.bind(":ChequeID", int64_t(p.chequeId));
        while (lines.step())
            p.lines.push_back({lines.getText(1), lines.getDate(2), lines.isNull(0) ? db::Money() : lines.getMoney(0)});
    }
}

int ChequeNumbering::formsFor(int lineCount, int stubLinesPerPage)
{
    // A page size below 1, or a stub that fits on one form, uses one form.
    if (stubLinesPerPage < 1 || lineCount <= stubLinesPerPage) return 1;
    // Rounded up: 25 lines at 10 a page use 3 forms, and 20 lines use 2.
    return (lineCount + stubLinesPerPage - 1) / stubLinesPerPage;
}

QString ChequeNumbering::describe(const ChequeRunPayment& payment)
{
    return QStringLiteral("kepada %1 (%2)")
        .arg(payment.vendorName, ui::formatMoney(payment.amount, QStringLiteral("#,##0.00")));
}

QString ChequeNumbering::number(qint64 firstNo, int stubLinesPerPage)
{
    // A payment set aside by an earlier call comes back: the run is numbered afresh.
    for (ChequeRunPayment& p : setAside_) payments_.push_back(std::move(p));
    setAside_.clear();
    // A stable sort on the read position undoes the appending of the restored payments.
    std::stable_sort(payments_.begin(), payments_.end(),
                     [](const ChequeRunPayment& a, const ChequeRunPayment& b) { return a.order < b.order; });
    // These words would be printed on a real cheque: a payment whose amount they cannot write
    // stays without a number, and the others print.
    for (ChequeRunPayment& p : payments_)
        if (wordless(p)) setAside_.push_back(p);
    std::erase_if(payments_, wordless);

    // Example: starting from 1001, a payment with 25 stub lines at 10 a page gets 1001 and uses
    // forms 1001 to 1003, so the next payment gets 1004.
    next_ = firstNo;
    for (ChequeRunPayment& p : payments_) {
        p.formsUsed = formsFor(static_cast<int>(p.lines.size()), stubLinesPerPage);
        // Checked before the number is given, so the first payment whose number would pass eight
        // digits refuses the whole run and is named in the message.
        if (next_ > MaxChequeNo)
            return QStringLiteral("No. Cek %1 untuk pembayaran %2 melebihi 8 angka.\nTidak ada cek yang dicetak.")
                .arg(next_)
                .arg(describe(p));
        p.chequeNo = next_;
        next_ += p.formsUsed;
    }
    return {};
}

int ChequeNumbering::printableCount() const
{
    // Counts the payments that can print. After number, the set-aside ones are no longer in
    // payments_.
    return static_cast<int>(std::count_if(payments_.begin(), payments_.end(), [](const ChequeRunPayment& p) {
        return !wordless(p);
    }));
}

QString ChequeNumbering::setAsideMessage() const
{
    if (setAside_.empty()) return {};
    QStringList named;
    for (const ChequeRunPayment& p : setAside_) named << QStringLiteral("- ") + describe(p);
    return QStringLiteral(
               "Jumlah pembayaran berikut tidak muat ditulis dengan huruf pada cek; pembayaran ini tidak "
               "diberi nomor dan tidak dicetak:\n") +
           named.join(QLatin1Char('\n')) +
           (payments_.empty() ? QStringLiteral("\nTidak ada cek yang dicetak.")
                              : QStringLiteral("\nCek lainnya dicetak."));
}

QString ChequeNumbering::write()
{
    // All numbers go in one transaction, so one refused payment rolls back those already written.
    db::Transaction tx(db_);
    db::Statement st(db_,
                     "UPDATE APCheq SET ChequeNo = :no, PaidBy = :cheque, UpdateNo = COALESCE(UpdateNo,0) + 1\n"
                     "WHERE ChequeID = :id AND ChequeNo IS NULL AND DeletedAt IS NULL AND UpdateNo IS :read");
    for (const ChequeRunPayment& p : payments_) {
        st.reset();
        // The cheque number is bound as text.
        st.bind(":no", QString::number(p.chequeNo)).bind(":id", int64_t(p.chequeId)).bind(":read", p.updateNo);
        st.bind(":cheque", int64_t(PaidByCheque));
        // No row changed means the payment was numbered, deleted or edited after load read it.
        if (st.exec() == 0) {
            tx.rollback();
            return QStringLiteral(
                       "Pembayaran %1 telah diubah, dihapus atau diberi nomor oleh pemakai lain.\n"
                       "Nomor cek tidak disimpan; cek yang tercetak batal, silahkan cetak ulang.")
                .arg(describe(p));
        }
    }
    tx.commit();
    return {};
}

}  // namespace payables
