/*
 * Reads each claimed invoice a chunk at a time through core::ReadAhead, with one statement for the
 * headers, joined to their currency and its undeleted accounts, and one for the lines. It turns
 * each invoice into a voucher with ledger::ConvertedLines, or into a refusal reason when the
 * voucher cannot be posted. post() does the whole run inside one transaction. For each counted
 * document it applies the reader's verdict, then the voucher writer's check, then the vendor
 * balance check, before anything is staged. Staged vouchers and balances are written only after
 * every document, so claims, vouchers and balances commit or roll back together.
 */
#include "payables/InvoicePosting.h"

#include <QStringList>

#include <optional>

#include "core/ReadAhead.h"
#include "ledger/ConvertedLines.h"
#include "ledger/JVWriter.h"
#include "ledger/PeriodTest.h"
#include "ledger/VoucherSums.h"
#include "payables/VendorBalance.h"
#include "platform/db/Clock.h"
#include "platform/db/DbError.h"

namespace payables {

namespace {

// The invoice's own reasons; those every posting shares come from the voucher writer
// (ledger::voucherRefusalReason()) and the vendor's balance.
enum class InvoiceRefusal {
    // read() tests these in the order listed here, so an invoice with several faults is named for
    // the first one only.
    NoLines,
    Unbalanced,
    LineWithoutAccount,
    NoPayablesAccount,
    NoExchangeAccount,
};

QString reasonText(InvoiceRefusal r)
{
    switch (r) {
        case InvoiceRefusal::NoLines:
            return QStringLiteral("belum ada rincian akunnya");
        case InvoiceRefusal::Unbalanced:
            return QStringLiteral("total rinciannya tidak sama dengan total invoice");
        case InvoiceRefusal::LineWithoutAccount:
            return QStringLiteral("ada rincian tanpa akun");
        case InvoiceRefusal::NoPayablesAccount:
            return QStringLiteral("mata uangnya tidak mempunyai akun hutang");
        case InvoiceRefusal::NoExchangeAccount:
            return QStringLiteral("mata uangnya tidak mempunyai akun laba/rugi selisih kurs");
    }
    return {};
}

// How the run's message names an invoice refused for `why`.
QString refusal(const QString& why)
{
    // For example, a line without an account gives "Invoice berikut tidak diposting karena ada
    // rincian tanpa akun: ".
    return QStringLiteral("Invoice berikut tidak diposting karena ") + why + QStringLiteral(": ");
}

// One claimed invoice as read with its chunk: its header with its currency, and its lines by
// Seq.
struct InvoiceRead {
    // Zero when the header's VendorID is null.
    int64_t vendorId = 0;
    QString invoiceNo;
    db::Money amount;
    int year = 0, period = 0;
    // Zero when the invoice has no matching Currency row or the rate is null, because of the LEFT
    // JOIN.
    double rate = 0;
    // Empty when the currency names no such account or the account is deleted, because the GLAccnt
    // joins keep only rows whose DeletedAt is null.
    std::optional<int64_t> payables, exchange;
    // Each line with its amount in the invoice's currency, in Seq order. Empty for opening
    // invoices.
    std::vector<std::pair<ledger::JVLine, db::Money>> lines;
};

// What the invoices' posting reads, a chunk of invoices at a time.
class InvoiceReader {
public:
    // `debitAccount`: the opening invoices' one line instead of the stored lines.
    InvoiceReader(db::Database& db, const std::vector<core::CountedDocument>& counted,
                  std::optional<int64_t> debitAccount)
        : debitAccount_(debitAccount),
          headers_(db,
                   "SELECT s.c0, I.VendorID, I.InvoiceNo, I.InvoiceAmount, I.GLYear, I.GLPeriod, C.ExchangeRate,\n"
                   "GA.GLAccountID, GX.GLAccountID\n"
                   "FROM staged_rows(:documents) s\n"
                   "JOIN APInv I ON I.APInvoiceID = s.c0\n"
                   "LEFT JOIN Currency C ON C.CurrencyID = I.CurrencyID\n"
                   "LEFT JOIN GLAccnt GA ON GA.GLAccountID = C.APGLAccountID AND GA.DeletedAt IS NULL\n"
                   "LEFT JOIN GLAccnt GX ON GX.GLAccountID = C.GainLossExchangeGLAccntID AND GX.DeletedAt IS NULL\n"
                   "ORDER BY s.rowid"),
          lines_(db,
                 "SELECT L.APInvoiceID, L.Seq, L.GLAccountID, L.SubAccount1ID, L.SubAccount2ID, L.SubAccount3ID,\n"
                 "L.GLAmount\n"
                 "FROM staged_rows(:documents) s\n"
                 "JOIN APInvDet L ON L.APInvoiceID = s.c0\n"
                 "ORDER BY s.rowid, L.Seq"),
          invoices_(counted, [this](const db::StagedRows& keys, auto& into) { readChunk(keys, into); })
    {}

    // What post() needs from read(): the vendor and amount feed the vendor balance and jv goes to
    // the writer. When refusal is set, neither happens.
    struct Invoice {
        int64_t vendorId = 0;
        QString invoiceNo;
        db::Money amount;
        ledger::JVDocument jv;
        std::optional<QString> refusal;  // why it is not posted
    };

    // The invoice's voucher, or why it cannot have one.
    Invoice read(const core::CountedDocument& d, const QDate& today)
    {
        // Null when no header row was read for this key, meaning the APInv row is gone. That case
        // throws instead of being refused.
        const InvoiceRead* in = invoices_.find(d);
        if (!in) throw db::DbError(db::DbErrorKind::Deleted, "Invoice tidak ditemukan.");
        Invoice out;
        out.vendorId = in->vendorId;
        out.invoiceNo = in->invoiceNo;
        out.amount = in->amount;
        const int year = in->year;
        const int period = in->period;
        const double rate = in->rate;
        const std::optional<int64_t> payables = in->payables;
        const std::optional<int64_t> exchange = in->exchange;
        const QVariant& key = d.key;

        ledger::JVDocument& jv = out.jv;
        jv.GLYear = year;
        jv.GLPeriod = period;
        jv.Source = QStringLiteral("AP");
        jv.TransType = QStringLiteral("Inv");
        jv.TransDate = today;
        jv.TransDescription = QStringLiteral("AP Invoice ") + out.invoiceNo;
        jv.links.VendorID = out.vendorId;
        jv.links.APInvoiceID = key.toLongLong();

        // Builds jv.lines at the invoice's rate. total() is compared with the invoice amount
        // below, and difference() decides whether an exchange account is needed.
        ledger::ConvertedLines converted(jv.lines, rate);
        // Set by any line whose account is 0, which is how readChunk stores a null GLAccountID.
        bool withoutAccount = false;
        try {
            const auto addLine = [&](const ledger::JVLine& line, db::Money amount) {
                withoutAccount = withoutAccount || line.GLAccountID == 0;
                converted.add(line, amount);
            };
            // An opening invoice gets one line, Seq 1, for its whole amount on the account asked
            // before the run. Its stored lines are never read.
            if (debitAccount_) {
                ledger::JVLine line;
                line.Seq = 1;
                line.GLAccountID = *debitAccount_;
                addLine(line, out.amount);
            } else {
                for (const auto& [line, amount] : in->lines) addLine(line, amount);
            }
        } catch (const db::MoneyOverflow&) {
            out.refusal = ledger::voucherRefusalReason(ledger::SkipReason::Overflow);
            return out;
        }

        // The first failing test wins. For example, an invoice of 100 with lines of 60 and 30, the
        // 30 without an account, is named Unbalanced, not LineWithoutAccount.
        if (jv.lines.empty())
            out.refusal = reasonText(InvoiceRefusal::NoLines);
        else if (converted.total() != out.amount)
            out.refusal = reasonText(InvoiceRefusal::Unbalanced);
        else if (withoutAccount)
            out.refusal = reasonText(InvoiceRefusal::LineWithoutAccount);
        else if (!payables)
            out.refusal = reasonText(InvoiceRefusal::NoPayablesAccount);
        else if (!converted.difference().isZero() && !exchange)
            out.refusal = reasonText(InvoiceRefusal::NoExchangeAccount);
        else if (!ledger::isLedgerPeriod(period))
            out.refusal = ledger::voucherRefusalReason(ledger::SkipReason::PeriodOutOfRange);
        if (out.refusal) return out;

        // Reached only with a payables account, and with an exchange account whenever difference()
        // is non-zero. So the fallback 0 is passed only where the test above found no difference.
        converted.close(*payables, exchange.value_or(0));
        ledger::VoucherSums sums;
        // Sums every line, closing lines included, so a voucher whose total leaves the money range
        // is refused even though each line fitted.
        for (const ledger::JVLine& l : jv.lines) sums.add(l.GLAmount);
        if (sums.overflow()) out.refusal = ledger::voucherRefusalReason(ledger::SkipReason::Overflow);
        return out;
    }

private:
    // A chunk of invoices: headers in one statement, their lines (none for the opening
    // invoices) in another.
    void readChunk(const db::StagedRows& keys, std::unordered_map<int64_t, InvoiceRead>& into)
    {
        Invoices::each(headers_, keys, [&](const db::Statement& h) {
            // Keyed by the invoice id in column 0. An entry exists only for keys that returned a
            // header row.
            InvoiceRead& in = into[h.getInt64(0)];
            in.vendorId = h.isNull(1) ? 0 : h.getInt64(1);
            in.invoiceNo = h.getText(2);
            in.amount = core::moneyAt(h, 3);
            in.year = h.isNull(4) ? 0 : h.getInt(4);
            in.period = h.isNull(5) ? 0 : h.getInt(5);
            in.rate = h.isNull(6) ? 0.0 : h.getDouble(6);
            in.payables = core::optionalId(h, 7);
            in.exchange = core::optionalId(h, 8);
        });
        // Opening invoices skip the lines query entirely.
        if (debitAccount_) return;
        // Hands each line to the InvoiceRead of its APInvoiceID, in chunk order and then Seq.
        Invoices::eachLine(lines_, keys, into, [&](InvoiceRead& invoice, const db::Statement& l) {
            ledger::JVLine line;
            line.Seq = l.getInt(1);
            // A null account becomes 0, which read() refuses as LineWithoutAccount.
            line.GLAccountID = l.isNull(2) ? 0 : l.getInt64(2);
            line.SubAccount1ID = core::optionalId(l, 3);
            line.SubAccount2ID = core::optionalId(l, 4);
            line.SubAccount3ID = core::optionalId(l, 5);
            invoice.lines.emplace_back(line, core::moneyAt(l, 6));
        });
    }

    using Invoices = core::ReadAhead<InvoiceRead>;
    // Set only for the opening kind. It decides both whether lines are read and how read() builds
    // the voucher.
    std::optional<int64_t> debitAccount_;
    db::Statement headers_, lines_;
    // Declared after the statements and debitAccount_, because members initialise in declaration
    // order and its callback uses them.
    Invoices invoices_;
};

}  // namespace

QString InvoicePosting::skipMessage()
{
    return QStringLiteral(
        "Satu atau lebih data hutang tidak bisa diposting karena telah mengalami perubahan atau dihapus sejak "
        "terakhir data ditampilkan.");
}

// Scope "IsBalance = 0" and no debit account, so every invoice is posted from its stored lines.
InvoicePosting::InvoicePosting(db::Database& db) : InvoicePosting(db, scope(), {}) {}

InvoicePosting::InvoicePosting(db::Database& db, const QString& scope,
                               std::function<int64_t(db::Database&)> debitAccount)
    : PostingKind(db, QStringLiteral("APInv"), QStringLiteral("APInvoiceID"), scope),
      debitAccount_(std::move(debitAccount))
{}

InvoicePosting::Result InvoicePosting::post(const std::vector<core::CountedDocument>& counted,
                                            const std::function<void()>& step)
{
    Result result;
    // The balances commit or roll back with the claims.
    posting_.runInOneTransaction([&] {
        // Asked before anything is written: without it the run stops here.
        const std::optional<int64_t> debit = debitAccount_ ? std::optional<int64_t>(debitAccount_(db_)) : std::nullopt;
        // Read once, so every voucher in the run carries the same date.
        const QDate today = db::Clock::instance().today();
        InvoiceReader reader(db_, counted, debit);
        ledger::JVWriter writer(db_);
        VendorBalance balances(db_);

        result = {posting_.post(
            counted,
            [&](const core::CountedDocument& d) {
                // May throw DbError when the invoice row is gone.
                InvoiceReader::Invoice invoice = reader.read(d, today);
                // Judged before anything of it is written: it goes back to how it was counted.
                if (!invoice.refusal)
                    if (const auto why = writer.refusal(invoice.jv))
                        invoice.refusal = ledger::voucherRefusalReason(*why);
                if (!invoice.refusal && !balances.fits(invoice.vendorId, invoice.amount))
                    invoice.refusal = balances.refusal();
                // Thrown before add and stage, so nothing of a refused invoice reaches the
                // balances or the writer.
                if (invoice.refusal) throw core::DocumentRefused(invoice.invoiceNo, refusal(*invoice.refusal));
                // fits() is asked before add() for each invoice in turn.
                balances.add(invoice.vendorId, invoice.amount);
                writer.stage(invoice.jv);
            },
            step)};
        // Written once, after all documents, and still inside the transaction.
        writer.writeStaged();
        balances.write();
    });
    return result;
}

}  // namespace payables
