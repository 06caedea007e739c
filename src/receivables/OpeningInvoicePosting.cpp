/*
 * Posts opening invoices in one transaction. OpeningReader reads the counted invoices a chunk at a
 * time, resolving each invoice's currency accounts and tax accounts. Its read() then checks one
 * invoice and builds its voucher. post() first fetches the sales account, then for each claimed
 * invoice builds the voucher, checks and raises the customer's balance, and stages the invoice's
 * key and rate. After every claim it writes the vouchers, marks the invoices posted with their
 * rates, and writes the balances. Each per-invoice failure becomes a core::DocumentRefused
 * carrying the invoice number and a reason built by refusal().
 */
#include "receivables/OpeningInvoicePosting.h"

#include <optional>

#include "core/ReadAhead.h"
#include "core/RunLookup.h"
#include "inventory/ItemAccounts.h"
#include "ledger/ConvertedLines.h"
#include "ledger/JVWriter.h"
#include "ledger/LiveAccounts.h"
#include "platform/db/Clock.h"
#include "platform/db/DbError.h"
#include "platform/db/StagedRows.h"
#include "receivables/CustomerBalance.h"
#include "receivables/TaxBuckets.h"

namespace receivables {

namespace {

QString refusal(const QString& because)
{
    return QStringLiteral("Faktur berikut tidak diposting karena ") + because + QStringLiteral(": ");
}
QString refusal(const char* because) { return refusal(QString::fromUtf8(because)); }

// One claimed opening invoice as read with its chunk.
struct OpeningRead {
    // Zero stands for a null CustomerID, which read() refuses.
    int64_t customerId = 0;
    QString number;
    db::Money amount;
    TaxBuckets buckets;
    QString tax1Code, tax2Code;
    double tax1Rate = 0, tax2Rate = 0;
    bool withCurrency = false;
    double rate = 0;
    // Zero when the stored value is null.
    int year = 0, period = 0;
    // Empty when the currency or tax has no such account or is not found.
    std::optional<int64_t> receivables, exchange, tax1Account, tax2Account;
};

// The opening invoices as their posting reads them, a chunk at a time, and the voucher made
// from each.
class OpeningReader {
public:
    // The rows come back in the staged order, keyed by s.c0. currencyAccounts is asked for the
    // receivables account and then the exchange account, so account(0) and account(1) in readChunk
    // mean those two. invoices_ is declared last, so the statement and lookups its callback uses
    // are built before it.
    OpeningReader(db::Database& db, const std::vector<core::CountedDocument>& counted)
        : db_(db),
          read_(db,
                "SELECT s.c0, I.CustomerID, I.InvoiceNo, I.InvoiceAmount, I.GLYear, I.GLPeriod,\n"
                " I.Tax1Code, I.Tax1Rate, I.Tax2Code, I.Tax2Rate,\n"
                " I.TaxableAmtCode1, I.TaxableAmount1, I.TaxableAmtCode2, I.TaxableAmount2,\n"
                " I.TaxableAmtCode3, I.TaxableAmount3, I.CurrencyID, I.Tax1ID, I.Tax2ID\n"
                "FROM staged_rows(:documents) s\n"
                "JOIN ARInv I ON I.ARInvoiceID = s.c0\n"
                "ORDER BY s.rowid"),
          currencies_(core::currencyAccounts(db, {"ARGLAccountID", "GainLossExchangeGLAccntID"})),
          taxes_(core::accountsOf(db, "Tax", "TaxID", "TaxGLAccountID")),
          invoices_(counted, [this](const db::StagedRows& keys, auto& into) { readChunk(keys, into); })
    {}

    struct Invoice {
        QString number;
        int64_t customerId = 0;
        double rate = 0;
        db::Money amount;
        ledger::JVDocument jv;
    };

    // The invoice's voucher; core::DocumentRefused when it cannot have one.
    Invoice read(const core::CountedDocument& d, int64_t salesAccount, const QDate& today)
    {
        // An invoice that the join no longer returns, because its row is gone, is reported as
        // deleted rather than refused.
        const OpeningRead* in = invoices_.find(d);
        if (!in) throw db::DbError(db::DbErrorKind::Deleted, "Faktur tidak ditemukan.");
        Invoice out;
        out.customerId = in->customerId;
        out.number = in->number;
        const QString& number = in->number;
        out.amount = in->amount;
        // Each tax is computed from the taxable buckets by its code and rate, not read as a stored
        // amount.
        const db::Money tax1 = in->buckets.taxOn(in->tax1Code, in->tax1Rate);
        const db::Money tax2 = in->buckets.taxOn(in->tax2Code, in->tax2Rate);
        const bool withCurrency = in->withCurrency;
        out.rate = in->rate;
        const std::optional<int64_t> receivables = in->receivables, exchange = in->exchange,
                                     tax1Account = in->tax1Account, tax2Account = in->tax2Account;
        ledger::JVDocument& jv = out.jv;
        jv.GLYear = in->year;
        jv.GLPeriod = in->period;
        const QVariant& key = d.key;

        // A balance needs its customer: one left without (never through the editor) waits.
        if (out.customerId == 0) throw core::DocumentRefused(number, refusal("tidak mempunyai konsumen"));
        // withCurrency is false when CurrencyID is null or names no known currency.
        if (!withCurrency || !receivables)
            throw core::DocumentRefused(number, refusal("mata uangnya tidak mempunyai akun piutang"));
        // A tax needs an account only when it comes to a nonzero amount; a zero tax gets no
        // voucher line.
        if ((!tax1.isZero() && !tax1Account) || (!tax2.isZero() && !tax2Account))
            throw core::DocumentRefused(number, refusal("pajaknya tidak mempunyai akun"));

        jv.Source = QStringLiteral("AR");
        jv.TransType = QStringLiteral("Inv");
        jv.TransDate = today;
        jv.TransDescription = QStringLiteral("AR Invoice ") + number;
        jv.links.CustomerID = out.customerId;
        jv.links.ARInvoiceID = key.toLongLong();

        try {
            // Each credit converted into the company's currency; the receivable stays in the
            // customer's, and the exchange line takes what the conversions added.
            ledger::ConvertedLines converted(jv.lines, out.rate);
            // For example, an amount of 1,000 with tax1 100 and tax2 zero credits sales with 900
            // and the tax1 account with 100. Each credit is converted at the rate, and the
            // receivables then take 1,000 in the customer's currency.
            const auto credit = [&](int64_t account, db::Money amount) {
                ledger::JVLine line;
                line.GLAccountID = account;
                converted.add(line, -amount);
            };
            // The revenue carries what the taxes leave, so the voucher balances.
            credit(salesAccount, out.amount - tax1 - tax2);
            if (!tax1.isZero()) credit(*tax1Account, tax1);
            if (!tax2.isZero()) credit(*tax2Account, tax2);
            // An exchange account is needed only when the conversions leave a difference, so the 0
            // passed to close() below stands only beside a zero difference.
            if (!converted.difference().isZero() && !exchange)
                throw core::DocumentRefused(number,
                                            refusal("mata uangnya tidak mempunyai akun laba/rugi selisih kurs"));
            converted.close(*receivables, exchange.value_or(0));
        } catch (const db::MoneyOverflow&) {
            throw core::DocumentRefused(number, refusal(ledger::voucherRefusalReason(ledger::SkipReason::Overflow)));
        }
        // Checked before the voucher is staged, so a voucher the writer would reject refuses its
        // invoice here.
        if (const auto why = ledger::JVWriter::refusal(db_, jv))
            throw core::DocumentRefused(number, refusal(ledger::voucherRefusalReason(*why)));
        return out;
    }

private:
    void readChunk(const db::StagedRows& keys, std::unordered_map<int64_t, OpeningRead>& into)
    {
        Invoices::each(read_, keys, [&](db::Statement& r) {
            // Indexing by s.c0 creates the entry that find() later returns.
            OpeningRead& in = into[r.getInt64(0)];
            in.customerId = r.isNull(1) ? 0 : r.getInt64(1);
            in.number = r.getText(2);
            in.amount = core::moneyAt(r, 3);
            in.year = r.isNull(4) ? 0 : r.getInt(4);
            in.period = r.isNull(5) ? 0 : r.getInt(5);
            // Bucket i takes its code from column 10+2i and its amount from column 11+2i, so i=0
            // reads 10 and 11, and i=2 reads 14 and 15.
            for (int i = 0; i < 3; ++i)
                in.buckets.buckets[size_t(i)] = {r.getText(10 + 2 * i), core::moneyAt(r, 11 + 2 * i)};
            in.tax1Code = r.getText(6);
            in.tax1Rate = r.isNull(7) ? 0.0 : r.getDouble(7);
            in.tax2Code = r.getText(8);
            in.tax2Rate = r.isNull(9) ? 0.0 : r.getDouble(9);
            // Columns 16, 17 and 18 are CurrencyID, Tax1ID and Tax2ID.
            const core::CurrencyAccounts& currency = currencies_.of(core::optionalInteger(r, 16));
            in.withCurrency = currency.found;
            in.rate = currency.rate;
            in.receivables = currency.account(0);
            in.exchange = currency.account(1);
            in.tax1Account = taxes_.of(core::optionalInteger(r, 17));
            in.tax2Account = taxes_.of(core::optionalInteger(r, 18));
        });
    }

    using Invoices = core::ReadAhead<OpeningRead>;
    db::Database& db_;
    db::Statement read_;
    core::RunLookup<core::CurrencyAccounts> currencies_;
    core::RunLookup<std::optional<int64_t>> taxes_;
    Invoices invoices_;
};

}  // namespace

OpeningInvoicePosting::OpeningInvoicePosting(db::Database& db)
    : PostingKind(db, QStringLiteral("ARInv"), QStringLiteral("ARInvoiceID"), scope())
{}

QString OpeningInvoicePosting::skipMessage()
{
    return QStringLiteral(
        "Satu atau lebih faktur tidak dapat diposting karena data telah diubah atau dihapus sejak data terakhir "
        "ditampilkan.");
}

int64_t OpeningInvoicePosting::salesAccount(db::Database& db)
{
    // The run calls this first, so a missing account stops it before anything is written.
    return inventory::requiredCompanyAccount(
        db, inventory::ItemAccountPurpose::Sales,
        QStringLiteral("Saldo awal piutang tidak dapat diposting karena perusahaan belum mempunyai akun penjualan "
                       "default. Isi akun penjualan default pada data perusahaan terlebih dahulu."),
        refusal("perusahaan belum mempunyai akun penjualan default"));
}

core::DocumentPosting::Result OpeningInvoicePosting::post(const std::vector<core::CountedDocument>& counted,
                                                          const std::function<void()>& step)
{
    // The claims and the kind's own writes share one transaction, so the balances commit
    // or roll back with the claims.
    core::DocumentPosting::Result result;
    posting_.runInOneTransaction([&] {
        // Asked before anything is written: without it the run stops here.
        const int64_t sales = salesAccount(db_);
        // Read once, so every voucher of the run carries the same date.
        const QDate today = db::Clock::instance().today();
        OpeningReader reader(db_, counted);
        ledger::JVWriter writer(db_);
        CustomerBalance balances(db_);
        // Each posted invoice's rate, stamped at the end by the statement that marks it posted.
        db::StagedRows rates(2);
        rates.reserve(counted.size());
        result = posting_.post(
            counted,
            [&](const core::CountedDocument& d) {
                const OpeningReader::Invoice invoice = reader.read(d, sales, today);
                // The balance is checked before anything is staged, so a refused invoice leaves no
                // rate, balance change or voucher behind.
                if (!balances.fits(invoice.customerId, invoice.amount))
                    throw core::DocumentRefused(invoice.number, refusal(balances.refusal()));
                rates.add(d.key).add(invoice.rate);
                balances.add(invoice.customerId, invoice.amount);
                writer.stage(invoice.jv);
            },
            step, core::DocumentPosting::Claim::MarkedAtEnd);
        // Written after every claim, in the order their invoices posted.
        writer.writeStaged();
        posting_.markPosted(rates, "ExchangeRate = s.c1");
        // Once per customer, however many invoices the run posted for it.
        balances.write();
    });
    return result;
}

}  // namespace receivables
