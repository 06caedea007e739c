#include "payables/InvoicePosting.h"

#include <QStringList>

#include <optional>

#include "ledger/ConvertedLines.h"
#include "ledger/JVWriter.h"
#include "ledger/PeriodTest.h"
#include "ledger/VoucherSums.h"
#include "payables/VendorBalance.h"
#include "platform/db/Clock.h"
#include "platform/db/DbError.h"

namespace payables {

namespace {

enum class InvoiceRefusal {
    NoLines,
    Unbalanced,
    LineWithoutAccount,
    NoPayablesAccount,
    NoExchangeAccount,
    Period,
    OutOfRange,
};

QString reasonText(InvoiceRefusal r)
{
    const QString lead = QStringLiteral("Invoice berikut tidak diposting karena ");
    switch (r) {
        case InvoiceRefusal::NoLines:
            return lead + QStringLiteral("belum ada rincian akunnya: ");
        case InvoiceRefusal::Unbalanced:
            return lead + QStringLiteral("total rinciannya tidak sama dengan total invoice: ");
        case InvoiceRefusal::LineWithoutAccount:
            return lead + QStringLiteral("ada rincian tanpa akun: ");
        case InvoiceRefusal::NoPayablesAccount:
            return lead + QStringLiteral("mata uangnya tidak mempunyai akun hutang: ");
        case InvoiceRefusal::NoExchangeAccount:
            return lead + QStringLiteral("mata uangnya tidak mempunyai akun laba/rugi selisih kurs: ");
        case InvoiceRefusal::Period:
            return lead + QStringLiteral("periodenya bukan 1 sampai 12: ");
        case InvoiceRefusal::OutOfRange:
            return lead + QStringLiteral("jumlahnya melebihi batas yang dapat diposting: ");
    }
    return lead;
}

// What one invoice's posting reads: its header with its currency, and its lines by Seq.
class InvoiceReader {
public:
    // `debitAccount`: the opening invoices' one line instead of the stored lines.
    InvoiceReader(db::Database& db, std::optional<int64_t> debitAccount)
        : debitAccount_(debitAccount),
          header_(db,
                  "SELECT I.VendorID, I.InvoiceNo, I.InvoiceAmount, I.GLYear, I.GLPeriod, C.ExchangeRate,\n"
                  "GA.GLAccountID, GX.GLAccountID\n"
                  "FROM APInv I\n"
                  "LEFT JOIN Currency C ON C.CurrencyID = I.CurrencyID\n"
                  "LEFT JOIN GLAccnt GA ON GA.GLAccountID = C.APGLAccountID AND GA.DeletedAt IS NULL\n"
                  "LEFT JOIN GLAccnt GX ON GX.GLAccountID = C.GainLossExchangeGLAccntID AND GX.DeletedAt IS NULL\n"
                  "WHERE I.APInvoiceID = :id"),
          lines_(db,
                 "SELECT Seq, GLAccountID, SubAccount1ID, SubAccount2ID, SubAccount3ID, GLAmount\n"
                 "FROM APInvDet\n"
                 "WHERE APInvoiceID = :id\n"
                 "ORDER BY Seq")
    {}

    struct Invoice {
        int64_t vendorId = 0;
        QString invoiceNo;
        db::Money amount;
        ledger::JVDocument jv;
        std::optional<InvoiceRefusal> refusal;
    };

    // The invoice's voucher, or why it cannot have one.
    Invoice read(const QVariant& key, const QDate& today)
    {
        Invoice out;
        header_.bind(":id", key);
        core::stepClaimedRow(header_, "Invoice tidak ditemukan.");
        out.vendorId = header_.isNull(0) ? 0 : header_.getInt64(0);
        out.invoiceNo = header_.getText(1);
        out.amount = header_.isNull(2) ? db::Money() : header_.getMoney(2);
        const int year = header_.isNull(3) ? 0 : header_.getInt(3);
        const int period = header_.isNull(4) ? 0 : header_.getInt(4);
        const double rate = header_.isNull(5) ? 0.0 : header_.getDouble(5);
        const std::optional<int64_t> payables = core::optionalId(header_, 6);
        const std::optional<int64_t> exchange = core::optionalId(header_, 7);
        header_.reset();

        ledger::JVDocument& jv = out.jv;
        jv.GLYear = year;
        jv.GLPeriod = period;
        jv.Source = QStringLiteral("AP");
        jv.TransType = QStringLiteral("Inv");
        jv.TransDate = today;
        jv.TransDescription = QStringLiteral("AP Invoice ") + out.invoiceNo;
        jv.links.VendorID = out.vendorId;
        jv.links.APInvoiceID = key.toLongLong();

        ledger::ConvertedLines converted(jv.lines, rate);
        bool withoutAccount = false;
        try {
            const auto addLine = [&](const ledger::JVLine& line, db::Money amount) {
                withoutAccount = withoutAccount || line.GLAccountID == 0;
                converted.add(line, amount);
            };
            if (debitAccount_) {
                ledger::JVLine line;
                line.Seq = 1;
                line.GLAccountID = *debitAccount_;
                addLine(line, out.amount);
            } else {
                lines_.bind(":id", key);
                while (lines_.step()) {
                    ledger::JVLine line;
                    line.Seq = lines_.getInt(0);
                    line.GLAccountID = lines_.isNull(1) ? 0 : lines_.getInt64(1);
                    line.SubAccount1ID = core::optionalId(lines_, 2);
                    line.SubAccount2ID = core::optionalId(lines_, 3);
                    line.SubAccount3ID = core::optionalId(lines_, 4);
                    addLine(line, lines_.isNull(5) ? db::Money() : lines_.getMoney(5));
                }
                lines_.reset();
            }
        } catch (const db::MoneyOverflow&) {
            lines_.reset();
            out.refusal = InvoiceRefusal::OutOfRange;
            return out;
        }

        if (jv.lines.empty())
            out.refusal = InvoiceRefusal::NoLines;
        else if (converted.total() != out.amount)
            out.refusal = InvoiceRefusal::Unbalanced;
        else if (withoutAccount)
            out.refusal = InvoiceRefusal::LineWithoutAccount;
        else if (!payables)
            out.refusal = InvoiceRefusal::NoPayablesAccount;
        else if (!converted.difference().isZero() && !exchange)
            out.refusal = InvoiceRefusal::NoExchangeAccount;
        else if (!ledger::isLedgerPeriod(period))
            out.refusal = InvoiceRefusal::Period;
        if (out.refusal) return out;

        converted.close(*payables, exchange.value_or(0));
        ledger::VoucherSums sums;
        for (const ledger::JVLine& l : jv.lines) sums.add(l.GLAmount);
        if (sums.overflow()) out.refusal = InvoiceRefusal::OutOfRange;
        return out;
    }

private:
    std::optional<int64_t> debitAccount_;
    db::Statement header_, lines_;
};

}  // namespace

QString InvoicePosting::skipMessage()
{
    return QStringLiteral(
        "Satu atau lebih data hutang tidak bisa diposting karena telah mengalami perubahan atau dihapus sejak "
        "terakhir data ditampilkan.");
}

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
        const QDate today = db::Clock::instance().today();
        InvoiceReader reader(db_, debit);
        ledger::JVWriter writer(db_);
        VendorBalance balances(db_);

        result = {posting_.post(
            counted,
            [&](const core::CountedDocument& d) {
                InvoiceReader::Invoice invoice = reader.read(d.key, today);
                // Judged before anything of it is written: it goes back to how it was counted.
                if (invoice.refusal) throw core::DocumentRefused(invoice.invoiceNo, reasonText(*invoice.refusal));
                balances.add(invoice.vendorId, invoice.amount);
                writer.stage(invoice.jv);
            },
            step)};
        writer.writeStaged();
        balances.write();
    });
    return result;
}

}  // namespace payables
