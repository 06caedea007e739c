#include "receivables/OpeningInvoicePosting.h"

#include <optional>

#include "inventory/ItemAccounts.h"
#include "ledger/ConvertedLines.h"
#include "ledger/JVWriter.h"
#include "platform/db/Clock.h"
#include "platform/db/DbError.h"
#include "receivables/CustomerBalance.h"
#include "receivables/TaxBuckets.h"

namespace receivables {

namespace {

QString refusal(const char* because)
{
    return QStringLiteral("Faktur berikut tidak diposting karena ") + QString::fromUtf8(because) + QStringLiteral(": ");
}

std::optional<int64_t> optionalId(db::Statement& st, int column)
{
    return st.isNull(column) ? std::nullopt : std::optional<int64_t>(st.getInt64(column));
}

db::Money moneyAt(db::Statement& st, int column) { return st.isNull(column) ? db::Money() : st.getMoney(column); }

// One opening invoice as its posting reads it, and the voucher made from it.
class OpeningReader {
public:
    explicit OpeningReader(db::Database& db)
        : read_(db,
                "SELECT I.CustomerID, I.InvoiceNo, I.InvoiceAmount, I.GLYear, I.GLPeriod,\n"
                " I.Tax1Code, I.Tax1Rate, I.Tax2Code, I.Tax2Rate,\n"
                " I.TaxableAmtCode1, I.TaxableAmount1, I.TaxableAmtCode2, I.TaxableAmount2,\n"
                " I.TaxableAmtCode3, I.TaxableAmount3,\n"
                " C.CurrencyID, C.ExchangeRate, GA.GLAccountID, GX.GLAccountID, G1.GLAccountID, G2.GLAccountID\n"
                "FROM ARInv I\n"
                "LEFT JOIN Currency C ON C.CurrencyID = I.CurrencyID\n"
                "LEFT JOIN GLAccnt GA ON GA.GLAccountID = C.ARGLAccountID AND GA.DeletedAt IS NULL\n"
                "LEFT JOIN GLAccnt GX ON GX.GLAccountID = C.GainLossExchangeGLAccntID AND GX.DeletedAt IS NULL\n"
                "LEFT JOIN Tax T1 ON T1.TaxID = I.Tax1ID\n"
                "LEFT JOIN GLAccnt G1 ON G1.GLAccountID = T1.TaxGLAccountID AND G1.DeletedAt IS NULL\n"
                "LEFT JOIN Tax T2 ON T2.TaxID = I.Tax2ID\n"
                "LEFT JOIN GLAccnt G2 ON G2.GLAccountID = T2.TaxGLAccountID AND G2.DeletedAt IS NULL\n"
                "WHERE I.ARInvoiceID = :id")
    {}

    struct Invoice {
        int64_t customerId = 0;
        double rate = 0;
        db::Money amount;
        ledger::JVDocument jv;
    };

    // The invoice's voucher; core::DocumentRefused when it cannot have one.
    Invoice read(const QVariant& key, int64_t salesAccount, const QDate& today)
    {
        read_.bind(":id", key);
        core::stepClaimedRow(read_, "Faktur tidak ditemukan.");
        Invoice out;
        out.customerId = read_.isNull(0) ? 0 : read_.getInt64(0);
        const QString number = read_.getText(1);
        out.amount = moneyAt(read_, 2);
        TaxBuckets buckets;
        for (int i = 0; i < 3; ++i) buckets.buckets[size_t(i)] = {read_.getText(9 + 2 * i), moneyAt(read_, 10 + 2 * i)};
        const db::Money tax1 = buckets.taxOn(read_.getText(5), read_.isNull(6) ? 0.0 : read_.getDouble(6));
        const db::Money tax2 = buckets.taxOn(read_.getText(7), read_.isNull(8) ? 0.0 : read_.getDouble(8));
        const bool withCurrency = !read_.isNull(15);
        out.rate = read_.isNull(16) ? 0.0 : read_.getDouble(16);
        const std::optional<int64_t> receivables = optionalId(read_, 17), exchange = optionalId(read_, 18),
                                     tax1Account = optionalId(read_, 19), tax2Account = optionalId(read_, 20);
        ledger::JVDocument& jv = out.jv;
        jv.GLYear = read_.isNull(3) ? 0 : read_.getInt(3);
        jv.GLPeriod = read_.isNull(4) ? 0 : read_.getInt(4);
        read_.reset();

        // A balance needs its customer: one left without (never through the editor) waits.
        if (out.customerId == 0) throw core::DocumentRefused(number, refusal("tidak mempunyai konsumen"));
        if (!withCurrency || !receivables)
            throw core::DocumentRefused(number, refusal("mata uangnya tidak mempunyai akun piutang"));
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
            const auto credit = [&](int64_t account, db::Money amount) {
                ledger::JVLine line;
                line.GLAccountID = account;
                converted.add(line, -amount);
            };
            // The revenue carries what the taxes leave, so the voucher balances.
            credit(salesAccount, out.amount - tax1 - tax2);
            if (!tax1.isZero()) credit(*tax1Account, tax1);
            if (!tax2.isZero()) credit(*tax2Account, tax2);
            if (!converted.difference().isZero() && !exchange)
                throw core::DocumentRefused(number,
                                            refusal("mata uangnya tidak mempunyai akun laba/rugi selisih kurs"));
            converted.close(*receivables, exchange.value_or(0));
        } catch (const db::MoneyOverflow&) {
            throw core::DocumentRefused(number, refusal("jumlahnya melebihi batas yang dapat diposting"));
        }
        if (const auto why = ledger::JVWriter::refusal(jv))
            throw core::DocumentRefused(number, *why == ledger::SkipReason::PeriodOutOfRange
                                                    ? refusal("periodenya bukan 1 sampai 12")
                                                    : refusal("jumlahnya melebihi batas yang dapat diposting"));
        return out;
    }

private:
    db::Statement read_;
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
    return inventory::requiredCompanyAccount(
        db, inventory::ItemAccountPurpose::Sales,
        QStringLiteral("Saldo awal piutang tidak dapat diposting karena perusahaan belum mempunyai akun penjualan "
                       "default. Isi akun penjualan default pada data perusahaan terlebih dahulu."));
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
        const QDate today = db::Clock::instance().today();
        OpeningReader reader(db_);
        ledger::JVWriter writer(db_);
        CustomerBalance balances(db_);
        db::Statement stampRate(db_, "UPDATE ARInv SET ExchangeRate = :rate WHERE ARInvoiceID = :id");
        result = posting_.post(
            counted,
            [&](const core::CountedDocument& d) {
                const OpeningReader::Invoice invoice = reader.read(d.key, sales, today);
                stampRate.bind(":rate", invoice.rate);
                stampRate.bind(":id", d.key);
                stampRate.exec();
                balances.add(invoice.customerId, invoice.amount);
                writer.stage(invoice.jv);
            },
            step);
        writer.writeStaged();
        // Once per customer, however many invoices the run posted for it.
        balances.write();
    });
    return result;
}

}  // namespace receivables
