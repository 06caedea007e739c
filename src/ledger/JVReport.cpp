/*
 * Prints one journal voucher as a list report. A single query joins the voucher's header with its
 * lines and with the account and sub-account names, ordered by Seq. Every row therefore repeats
 * the header columns, so the title band reads the date, description, source, period and
 * AutoReverse flag from the same data source that feeds the lines. The layout supplies the title,
 * four columns and the Debit and Credit totals. The constructor then adds the header rows to the
 * title band and sets the Auto-Reverse label's visibility before each print.
 */
#include "ledger/JVReport.h"

#include "ledger/JournalTexts.h"
#include "ledger/VoucherPrintColumns.h"
#include "platform/db/Money.h"
#include "platform/report/DataSource.h"
#include "platform/ui/Formats.h"

namespace {

using report::Context;

// The inner join yields no rows for a voucher without lines. The left outer joins keep a line
// whose account or sub-account row is absent, with null names and codes.
const char* const VoucherLines =
    "SELECT JV.JVID, JV.GLYear, JV.Source, JV.TransType, JV.GLPeriod, JV.JVNumber, JV.TransDate, "
    "JV.TransDescription, JV.Posted, JV.AutoReverse,\n"
    "JVDet.Seq, JVDet.GLAmount,\n"
    "A.GLAccount, A.AccountName,\n"
    "S1.SubAccount AS SubAccount1, S1.SubAccountName AS SubAccount1Name,\n"
    "S2.SubAccount AS SubAccount2, S2.SubAccountName AS SubAccount2Name,\n"
    "S3.SubAccount AS SubAccount3, S3.SubAccountName AS SubAccount3Name\n"
    "FROM JV\n"
    "INNER JOIN JVDet ON JVDet.JVID = JV.JVID\n"
    "LEFT OUTER JOIN GLAccnt A ON A.GLAccountID = JVDet.GLAccountID\n"
    "LEFT OUTER JOIN GLAcSub1 S1 ON S1.SubAccountID = JVDet.SubAccount1ID\n"
    "LEFT OUTER JOIN GLAcSub2 S2 ON S2.SubAccountID = JVDet.SubAccount2ID\n"
    "LEFT OUTER JOIN GLAcSub3 S3 ON S3.SubAccountID = JVDet.SubAccount3ID \n"
    "WHERE JV.JVID =:SelectedJVID\n"
    "ORDER BY JVDet.Seq";

// The amount's sign is kept; both money columns start from this one value.
db::Money amountOf(const Context& c) { return c.value(QStringLiteral("GLAmount")).value<db::Money>(); }

// Debit and credit are both computed from the same GLAmount. Which column shows it is left to
// ledger::debitColumn and ledger::creditColumn.
QVariant debit(const Context& c) { return ledger::debitColumn(amountOf(c)); }
QVariant credit(const Context& c) { return ledger::creditColumn(amountOf(c)); }

// The title puts two spaces before the number, e.g. jvNumber 1005 gives "Jurnal:  1005".
report::ListLayout voucherLayout(int64_t jvNumber)
{
    report::ListLayout l;
    l.title = QStringLiteral("Jurnal:  ") + QString::number(jvNumber);
    using report::ListColumn;
    // The widths add up to 120 + 330 + 90 + 90 = 630.
    l.columns = {
        ledger::accountWithSubsColumn(120),
        ledger::accountNameWithSubsColumn(330),
        ListColumn(QStringLiteral("Debit"), QStringLiteral("Debit"), 90, Qt::AlignRight, ui::MoneyFormat)
            .computedBy(debit),
        ListColumn(QStringLiteral("Credit"), QStringLiteral("Kredit"), 90, Qt::AlignRight, ui::MoneyFormat)
            .computedBy(credit),
    };
    // Totals are named by the columns' first argument, so the credit total is "Credit" although
    // its caption is "Kredit".
    l.totals = {QStringLiteral("Debit"), QStringLiteral("Credit")};
    return l;
}

std::unique_ptr<report::DataSource> voucherLines(db::Database& db, int64_t jvid)
{
    auto rows = std::make_unique<report::SqlDataSource>(db, QString::fromLatin1(VoucherLines));
    // The name must match :SelectedJVID in VoucherLines.
    rows->setParameter(QStringLiteral("SelectedJVID"), QVariant(qint64(jvid)));
    return rows;
}

}  // namespace

TrptJV::TrptJV(db::Database& db, int64_t selectedJVID, int64_t jvNumber, bool quickReportA4)
    : report::ListReport(voucherLayout(jvNumber), voucherLines(db, selectedJVID), quickReportA4)
{
    // The voucher's header under the title.
    report::Band& title = *band(report::BandKind::Title);
    // The header rows start where the title's own height ends: row n sits at top + n *
    // kLineHeight.
    const double top = title.height;
    const double labelWidth = 70, valueWidth = 400;
    // Each row is a bold caption from x 0 to 70 and a computed value from x 70 to 470.
    const auto headerLine = [&](int row, const QString& caption, const QString& name, report::ValueFn value,
                                const QString& format = {}) {
        const double y = top + row * kLineHeight;
        title.label(caption, {0, y, labelWidth, kLineHeight}).setBold();
        title.computed(name, std::move(value), {labelWidth, y, valueWidth, kLineHeight}, format);
    };
    headerLine(0, QStringLiteral("Tanggal:"), QStringLiteral("TransDate"),
               [](const Context& c) { return c.value(QStringLiteral("TransDate")); }, QStringLiteral("dd mmm yy"));
    headerLine(1, QStringLiteral("Deskripsi:"), QStringLiteral("TransDescription"),
               [](const Context& c) { return c.value(QStringLiteral("TransDescription")); });
    headerLine(2, QStringLiteral("Sumber:"), QStringLiteral("SourceType"), [](const Context& c) -> QVariant {
        return ledger::sourceTypeText(c.value(QStringLiteral("Source")).toString(),
                                      c.value(QStringLiteral("TransType")).toString());
    });
    headerLine(3, QStringLiteral("Periode:"), QStringLiteral("Periodppyyyy"), ledger::periodValue);
    // The mark sits at x 470 on the first header row, right of the date value.
    title.label(QStringLiteral("Auto-Reverse"), {labelWidth + valueWidth, top, 100, kLineHeight},
                QStringLiteral("lblAutoReverse"))
        .setBold();
    // The band grows by the four header rows plus a margin of 6.
    title.height = top + 4 * kLineHeight + 6;
    // This runs before each print of the title band, so the label shows only when the current
    // row's AutoReverse is true.
    title.beforePrint = [](Context& c) {
        c.band().item(QStringLiteral("lblAutoReverse"))->visible = c.value(QStringLiteral("AutoReverse")).toBool();
    };
}
