#pragma once
// The numbering of a cheque run: the bank's payments that have no number yet, each given the
// number of the cheque form it prints on before anything prints, and the numbers written only
// once the user says the forms came out right. Nothing is held locked while printing: the
// numbers live in memory until `write`, which takes one short write transaction.

#include <QDate>
#include <QString>

#include <vector>

#include "platform/db/Database.h"

namespace payables {

struct ChequeStubLine {
    QString invoiceNo;
    QDate invoiceDate;
    db::Money amount;
};

struct ChequeRunPayment {
    qint64 chequeId = 0;
    QVariant updateNo;  // as read, for the guard of the write
    QString vendorNo, vendorName, addressLine1, addressLine2, city, stateProv, zipCode, country;
    QString currencyName;
    QDate chequeDate;
    db::Money amount;
    std::vector<ChequeStubLine> lines;
    // Given by `number`: the payment's cheque number and how many forms it uses (its face and
    // one void form for each continuation page of its stub).
    qint64 chequeNo = 0;
    int formsUsed = 1;
    int order = 0;  // its place in the order the run was read in
};

class ChequeNumbering {
public:
    ChequeNumbering(db::Database& db, qint64 bankId);

    // Reads the bank's live payments without a number, in vendor-name order, with their lines;
    // a payment of 0 has no cheque to print.
    void load();
    const std::vector<ChequeRunPayment>& payments() const { return payments_; }
    int count() const { return static_cast<int>(payments_.size()); }
    // The payments of the run that will print: those whose amount the cheque can write in words.
    int printableCount() const;

    // Numbers the run from `firstNo` with `stubLinesPerPage` stub lines on a form. A payment
    // whose amount cannot be written in words on the cheque is taken out of the run (left
    // without a number, see `setAside`) and the others are numbered. Returns the refusal of the
    // whole run (empty when it can print): a number that does not fit the eight characters of
    // a cheque number.
    QString number(qint64 firstNo, int stubLinesPerPage);
    // The payments `number` took out of the run, and the message that names them (empty
    // when there are none).
    const std::vector<ChequeRunPayment>& setAside() const { return setAside_; }
    QString setAsideMessage() const;
    // The number the next unused form carries once the run printed.
    qint64 nextChequeNo() const { return next_; }

    // Writes the numbers in one short transaction, each only where the payment still has no
    // number, is not deleted and was not changed since it was read. Returns empty when written;
    // else nothing is written and the refusal names the payment.
    QString write();

    // Forms a payment with `lineCount` stub lines uses: its face, then one void form for each
    // further page its stub runs onto.
    static int formsFor(int lineCount, int stubLinesPerPage);
    // "kepada <vendor> (<amount>)", how messages name a payment of the run.
    static QString describe(const ChequeRunPayment& payment);

private:
    db::Database& db_;
    qint64 bankId_;
    std::vector<ChequeRunPayment> payments_, setAside_;
    qint64 next_ = 0;
};

// `PaidBy` of a payment by cheque: a payment the run prints is paid by cheque.
constexpr int PaidByCheque = 2;

// How many characters of words the cheque face holds: two lines of the amount-in-words place.
constexpr int ChequeWordsLimit = 200;

// The largest number an eight-character cheque number holds.
constexpr qint64 MaxChequeNo = 99'999'999;

}  // namespace payables
