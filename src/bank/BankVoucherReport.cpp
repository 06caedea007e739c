/*
 * Builds the printed bank voucher. One SQL statement joins the voucher's header onto each of its
 * lines, and a list report prints those rows under a title band that carries the header fields.
 * The voucher kind supplies the table, detail table and field names, so one class serves both
 * receipts and payments. The amount column and the summary total both come from the same debit
 * function. Rows without a Seq come from a voucher that has no lines, and the detail band
 * suppresses them.
 */
#include "bank/BankVoucherReport.h"

#include "ledger/JournalTexts.h"
#include "ledger/VoucherPrintColumns.h"
#include "platform/db/Money.h"
#include "platform/report/DataSource.h"
#include "platform/ui/Formats.h"

namespace {

using report::Context;

// The voucher's lines with its header on each; a voucher without lines gives one row with
// the header alone (Seq empty), so its header still prints.
QString voucherLinesSql(const bank::VoucherKind& k)
{
    // The kind's names fill the placeholders in argument order: %1 is the id, %2 the number, %3
    // the date, %4 the amount, %5 the header table and %6 the detail table. Every join is a left
    // outer join, so a missing bank, account or sub-account leaves its columns null instead of
    // dropping the row.
    return QStringLiteral(
               "SELECT BO.%1, BO.BankID, B.BankName AS Bank, BO.GLYear, BO.%2, BO.GLPeriod, BO.%3, BO.Description, "
               "BO.Posted, BO.%4,\n"
               "BD.Seq, BD.GLAmount,\n"
               "A.GLAccount, A.AccountName,\n"
               "S1.SubAccount AS SubAccount1, S1.SubAccountName AS SubAccount1Name,\n"
               "S2.SubAccount AS SubAccount2, S2.SubAccountName AS SubAccount2Name,\n"
               "S3.SubAccount AS SubAccount3, S3.SubAccountName AS SubAccount3Name\n"
               "FROM %5 BO\n"
               "LEFT OUTER JOIN %6 BD ON BD.%1 = BO.%1\n"
               "LEFT OUTER JOIN Bank B ON B.BankID = BO.BankID\n"
               "LEFT OUTER JOIN GLAccnt A ON A.GLAccountID = BD.GLAccountID\n"
               "LEFT OUTER JOIN GLAcSub1 S1 ON S1.SubAccountID = BD.SubAccount1ID\n"
               "LEFT OUTER JOIN GLAcSub2 S2 ON S2.SubAccountID = BD.SubAccount2ID\n"
               "LEFT OUTER JOIN GLAcSub3 S3 ON S3.SubAccountID = BD.SubAccount3ID \n"
               "WHERE BO.%1 =:SelectedID\n"
               "ORDER BY BD.Seq")
        .arg(k.idField, k.numberField, k.dateField, k.amountField, k.table, k.detailTable);
}

// Passes a line's GLAmount through ledger::debitColumn. Both the printed amount column and the
// summary sum use this function.
QVariant debit(const Context& c) { return ledger::debitColumn(c.value(QStringLiteral("GLAmount")).value<db::Money>()); }

// Lists the line columns in print order. The constructor calls it again to size the total's rule
// and to place the total under the first column, so the order and widths here decide both.
std::vector<report::ListColumn> lineColumns()
{
    using report::ListColumn;
    return {
        ListColumn(QStringLiteral("Debit"), QStringLiteral("Jumlah"), 130, Qt::AlignRight, ui::MoneyFormat)
            .computedBy(debit),
        ledger::accountWithSubsColumn(120),
        ledger::accountNameWithSubsColumn(300),
    };
}

report::ListLayout voucherLayout(const bank::VoucherKind& k, const QString& number)
{
    report::ListLayout l;
    // The title is the kind's name, two spaces and the number passed in by the caller; the number
    // is not read from the query.
    l.title = k.name + QStringLiteral(":  ") + number;
    l.columns = lineColumns();
    return l;
}

std::unique_ptr<report::DataSource> voucherLines(db::Database& db, const bank::VoucherKind& k, int64_t id)
{
    // Binds the single voucher's id to the :SelectedID placeholder in the WHERE clause.
    auto rows = std::make_unique<report::SqlDataSource>(db, voucherLinesSql(k));
    rows->setParameter(QStringLiteral("SelectedID"), QVariant(qint64(id)));
    return rows;
}

}  // namespace

TrptBankVoucher::TrptBankVoucher(db::Database& db, const bank::VoucherKind& kind, int64_t selectedId,
                                 const QString& number, bool quickReportA4)
    : report::ListReport(voucherLayout(kind, number), voucherLines(db, kind, selectedId), quickReportA4)
{
    // The voucher's header under the title.
    report::Band& title = *band(report::BandKind::Title);
    // The header rows start below the height the layout already gave the title band.
    const double top = title.height;
    const double labelWidth = 70, valueWidth = 400;
    int row = 0;
    const auto headerLine = [&](const QString& caption, const QString& name, report::ValueFn value,
                                const QString& format = {}) {
        // Each call takes the next row. The bold caption sits at x 0 and is 70 wide, and the value
        // starts at x 70 and is 400 wide, so five calls fill rows 0 to 4.
        const double y = top + row++ * kLineHeight;
        title.label(caption, {0, y, labelWidth, kLineHeight}).setBold();
        title.computed(name, std::move(value), {labelWidth, y, valueWidth, kLineHeight}, format);
    };
    // Wraps a field name in a value function that reads that column from the current row.
    const auto field = [](const QString& name) { return [name](const Context& c) { return c.value(name); }; };
    headerLine(QStringLiteral("No:"), kind.numberField, field(kind.numberField));
    // The period has no single selected column; ledger::periodValue computes it under the name
    // Periodppyyyy.
    headerLine(QStringLiteral("Periode:"), QStringLiteral("Periodppyyyy"), ledger::periodValue);
    headerLine(QStringLiteral("Tanggal:"), kind.dateField, field(kind.dateField), QStringLiteral("dd mmm yy"));
    headerLine(QStringLiteral("Bank/Kas:"), QStringLiteral("Bank"), field(QStringLiteral("Bank")));
    headerLine(QStringLiteral("Deskripsi:"), QStringLiteral("Description"), field(QStringLiteral("Description")));
    // Grows the title to hold the header rows plus 6 units of space below them.
    title.height = top + row * kLineHeight + 6;

    // The header-only row of a voucher without lines prints no line.
    master().detail().beforePrint = [](Context& c) { c.print = !c.value(QStringLiteral("Seq")).isNull(); };

    // The total of the debits, under its column.
    const std::vector<report::ListColumn> columns = lineColumns();
    // Adds each column's width plus one gap. The rule below ends one gap short of that sum, at the
    // right edge of the last column.
    double width = 0;
    for (const report::ListColumn& c : columns) width += c.width + kColumnGap;
    // The summary band is one line plus 4 high. It holds a rule at y 1, and the label and total at
    // y 3.
    report::Band& totals = setBand(report::BandKind::Summary, kLineHeight + 4);
    totals.line({0, 1}, {width - kColumnGap, 1});
    totals.label(QStringLiteral("Total:"), {0, 3, 40, kLineHeight}, QStringLiteral("lblTotal")).setBold();
    // The sum runs the same debit function over the master rows that fill the printed column.
    addSum(QStringLiteral("sumDebit"), debit, master());
    totals
        .computed(
            QStringLiteral("totDebit"), [](const Context& c) { return c.sum(QStringLiteral("sumDebit")); },
            {0, 3, columns[0].width, kLineHeight}, ui::MoneyFormat)
        .setBold()
        .alignRight();
}

TrptBankIn::TrptBankIn(db::Database& db, int64_t selectedId, const QString& number, bool quickReportA4)
    : TrptBankVoucher(db, bank::receiptKind(), selectedId, number, quickReportA4)
{}

TrptBankOut::TrptBankOut(db::Database& db, int64_t selectedId, const QString& number, bool quickReportA4)
    : TrptBankVoucher(db, bank::paymentKind(), selectedId, number, quickReportA4)
{}
