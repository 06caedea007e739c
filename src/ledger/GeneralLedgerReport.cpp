/*
 * Builds the one-period general ledger report over two queries: the year's totals rows
 * ("accounts") drive the master level, and the period's posted lines ("lines") form a sub-detail
 * that is bound again for each totals row. Each master row prints the account with its
 * sub-accounts and its balance at the start of the period, found by adding the earlier periods'
 * amounts to the opening balance. A footer under the lines adds up debit, credit and the signed
 * amount, then prints the closing balance taken from the totals row. A set of printed account ids,
 * shared with the sub-detail's open hook, keeps an account's lines under its first totals row
 * only. The constructor opens the accounts query last, once every band and parameter is in place.
 */
#include "ledger/GeneralLedgerReport.h"

#include "platform/report/ListReport.h"

#include <memory>
#include <set>

#include "core/LookUpsData.h"
#include "ledger/JournalTexts.h"
#include "ledger/TrialBalanceReport.h"
#include "platform/db/Money.h"
#include "platform/report/DataSource.h"
#include "platform/ui/Formats.h"

namespace {

using report::Context;

// One row per totals record of the chosen year, with the account and up to three sub-accounts
// joined in by outer joins, so a totals row keeps its place even when its account is deleted or a
// sub-account is missing; the account columns are then null. The last sort key, GLAccountID, fixes
// the order between rows whose codes are the same.
const char* const AccountRows =
    "SELECT a.*,\n"
    "g.GLAccount, g.AccountName, g.AccountType,\n"
    "s1.SubAccount as SubAccount1, s1.SubAccountName as SubAccount1Name,\n"
    "s2.SubAccount as SubAccount2, s2.SubAccountName as SubAccount2Name,\n"
    "s3.SubAccount as SubAccount3, s3.SubAccountName as SubAccount3Name\n"
    "FROM GLActual a\n"
    "LEFT OUTER JOIN GLAccnt g on a.GLAccountID = g.GLAccountID AND g.DeletedAt IS NULL\n"
    "LEFT OUTER JOIN GLAcSub1 s1 on a.SubAccount1ID = s1.SubAccountID\n"
    "LEFT OUTER JOIN GLAcSub2 s2 on a.SubAccount2ID = s2.SubAccountID\n"
    "LEFT OUTER JOIN GLAcSub3 s3 on a.SubAccount3ID = s3.SubAccountID\n"
    "WHERE a.GLYear=:SelectedGLYear\n"
    "ORDER BY g.GLAccount, s1.SubAccount, s2.SubAccount, s3.SubAccount, a.GLAccountID";

// The totals keep one row per account, so every line of the account belongs under it,
// whatever sub-accounts the line carries. The unary plus keeps SQLite on the account's index:
// the period index would read every line of the period once per account.
const char* const HistoryRows =
    "SELECT *\n"
    "FROM GLHist\n"
    "WHERE (GLAccountID = :GLAccountID)\n"
    "AND (+GLYear = :GLYear)\n"
    "AND (+GLPeriod =:GLPeriod)\n"
    "ORDER BY Source, TransType, JVNumber, GLHistID";

// Height of one printed row and the gap between columns, both in page units.
constexpr double kLine = 16;
constexpr double kGap = 4;
// Columns of the lines: source and type, number, date, description, debit, credit, balance.
// The amounts widen to the money bound; the description gives up the room.
std::vector<report::ColumnFit> lineColumns()
{
    const QString none;
    return {{68, none}, {62, none}, {58, none}, {268, none, true},
            {80, ui::MoneyFormat, false, {.bold = true}}, {80, ui::MoneyFormat, false, {.bold = true}},
            {80, ui::MoneyFormat, false, {.bold = true}}};
}

// A missing or null column counts as a default Money, so an empty period amount adds nothing to a
// balance.
db::Money money(const QVariant& v) { return v.isValid() && !v.isNull() ? v.value<db::Money>() : db::Money(); }

// The line's signed amount; debitColumn and creditColumn each take it whole and decide which of
// the two columns shows it.
db::Money amountOf(const Context& c) { return money(c.value(QStringLiteral("lines"), QStringLiteral("Amount"))); }
QVariant debit(const Context& c) { return ledger::debitColumn(amountOf(c)); }
QVariant credit(const Context& c) { return ledger::creditColumn(amountOf(c)); }

// Balance at the start of a period: OpeningBal plus Amount1 up to the period before. For period 3
// that is OpeningBal + Amount1 + Amount2; for period 1 the loop never runs and the result is
// OpeningBal alone.
db::Money openingOfPeriod(const Context& c, int glPeriod)
{
    db::Money balance = money(c.value(QStringLiteral("accounts"), QStringLiteral("OpeningBal")));
    for (int p = 1; p < glPeriod; ++p)
        balance += money(c.value(QStringLiteral("accounts"), QStringLiteral("Amount") + QString::number(p)));
    return balance;
}

// Fills the pattern's %1 with 1, 2 and 3, so "SubAccount%1Name" reads SubAccount1Name to
// SubAccount3Name; a null column gives an empty string.
QStringList masterValues(const Context& c, const char* pattern)
{
    QStringList out;
    for (int i = 1; i <= 3; ++i) out << c.value(QStringLiteral("accounts"), QString::fromLatin1(pattern).arg(i)).toString();
    return out;
}


}  // namespace

namespace ledger {

// Only "AP" lines look in the vendor table and only "AR" lines in the customer table; any other
// source keeps the description. The name and the number are two separate lookups on the same key.
QString descriptionWithPartner(const QString& source, const QString& description, const QVariant& vendorId,
                               const QVariant& customerId)
{
    QString text = description;
    const auto withPartner = [&](db::Query& partners, const char* key, const QVariant& id, const char* name,
                                 const char* number) {
        // With no partner id, or a partner that the lookup does not find, the text stays as it is.
        if (id.isNull() || !id.isValid()) return;
        const QVariant found = partners.lookup(QString::fromLatin1(key), id, QString::fromLatin1(name));
        if (found.isNull() || !found.isValid()) return;
        text += QStringLiteral(" untuk ") + found.toString() + QStringLiteral(" (") +
                partners.lookup(QString::fromLatin1(key), id, QString::fromLatin1(number)).toString() +
                QStringLiteral(")");
    };
    if (source == QLatin1String("AP"))
        withPartner(core::dmLookUps().tblVendor(), "VendorID", vendorId, "VendorName", "VendorNo");
    else if (source == QLatin1String("AR"))
        withPartner(core::dmLookUps().tblCustomer(), "CustomerID", customerId, "CustomerName", "CustomerNo");
    // The 100-character cut applies whether or not a partner was added.
    return text.left(100);
}

}  // namespace ledger

TrptGeneralLedger::TrptGeneralLedger(db::Database& db, int glPeriod, int glYear, bool quickReportA4)
    : GLPeriod(glPeriod), GLYear(glYear)
{
    title = QStringLiteral("Buku Besar");
    page.switchToA4(quickReportA4);

    auto accounts = std::make_unique<report::SqlDataSource>(db, QString::fromLatin1(AccountRows));
    accounts->setParameter(QStringLiteral("SelectedGLYear"), glYear);
    // The raw pointers are taken before the move, because the unique_ptr is empty once the report
    // owns the source.
    accounts_ = accounts.get();
    addDataSource(QStringLiteral("accounts"), std::move(accounts));
    auto history = std::make_unique<report::SqlDataSource>(db, QString::fromLatin1(HistoryRows));
    history_ = history.get();
    addDataSource(QStringLiteral("lines"), std::move(history));
    master().source = QStringLiteral("accounts");

    // Column positions come from the fitted row, and every band places its items through column()
    // or row.span(), so header, lines and footer stay aligned.
    const report::ColumnRow row(page, lineColumns(), kGap);
    const auto column = [&row](size_t i, double y = 0) { return row.cell(i, y, kLine); };
    const double kWidth = row.total();

    // 50 units high: the 26-unit title, then the period caption at y 30 with 4 units below it.
    report::Band& titleBand = setBand(report::BandKind::Title, 30 + kLine + 4);
    titleBand.label(title, {0, 0, kWidth, 26}, QStringLiteral("title")).setBold().setSize(16);
    titleBand.label(ledger::periodCaption(glPeriod, glYear), {0, 30, 300, kLine}, QStringLiteral("lblPeriod"));

    report::Band& header = setBand(report::BandKind::ColumnHeader, 22);
    header.line({0, 1}, {kWidth, 1});
    header.line({0, 20}, {kWidth, 20});
    const char* captions[] = {"Kode Akun", "No. Jurnal", "Tanggal", "Deskripsi", "Debit", "Kredit", "Saldo"};
    // The captions follow the order of lineColumns(); indexes 4 to 6 are the amount columns and
    // are right-aligned to match the figures under them.
    for (int i = 0; i < 7; ++i) {
        report::Item& h = header.label(QString::fromLatin1(captions[i]), column(i, 3));
        h.setBold();
        if (i >= 4) h.alignRight();
    }

    // The master line: the combination and its balance at the start of the period.
    report::Band& masterBand = master().detail();
    masterBand.height = kLine + 2;
    masterBand.computed(QStringLiteral("GLAccountwSubs"), [](const Context& c) -> QVariant {
        return ledger::accountWithSubs(c.value(QStringLiteral("accounts"), QStringLiteral("GLAccount")).toString(),
                                       masterValues(c, "SubAccount%1"));
    }, {0, 2, 120, kLine}).setBold();
    masterBand.computed(QStringLiteral("AccountNamewSubs"), [](const Context& c) -> QVariant {
        return ledger::accountNameWithSubs(c.value(QStringLiteral("accounts"), QStringLiteral("AccountName")).toString(),
                                           masterValues(c, "SubAccount%1Name"));
    }, row.span(2, 3, 2, kLine)).setBold();
    masterBand.label(QStringLiteral("Saldo Awal:"), column(5, 2)).setBold().alignRight();
    // The period is captured by value, so the opening balance uses the period the report was built
    // with.
    masterBand.computed(QStringLiteral("PeriodOpeningBal"), [glPeriod](const Context& c) -> QVariant {
        return QVariant::fromValue(openingOfPeriod(c, glPeriod));
    }, column(6, 2), ui::MoneyFormat).setBold().alignRight();

    // The lines of the period: one query, bound again for each master row. An account's lines
    // print under its first totals row only, so no line prints twice.
    report::DataLevel& lines = master().addSubDetail(QStringLiteral("lines"));
    // Shared so the set lives as long as the hook that holds it, after the constructor returns.
    auto printedAccounts = std::make_shared<std::set<qint64>>();
    lines.beforeOpen = [this, printedAccounts](Context& c) {
        const QVariant id = c.value(QStringLiteral("accounts"), QStringLiteral("GLAccountID"));
        // The first master row of a rendering clears the set, so a second rendering, such as a
        // print after a preview, prints every account's lines again.
        if (c.masterRowsPrinted() <= 1) printedAccounts->clear();   // a new rendering
        // insert reports true only the first time an account id is seen; a later totals row of the
        // same account is not first.
        const bool first = printedAccounts->insert(id.toLongLong()).second;
        // A repeated account binds -1 in place of its id, so its lines are not fetched again under
        // a second totals row.
        history_->setParameter(QStringLiteral("GLAccountID"), first ? id : QVariant(qint64(-1)));
        // Year and period are read from the members each time the query opens, then the query is
        // opened again with the new bindings.
        history_->setParameter(QStringLiteral("GLYear"), GLYear);
        history_->setParameter(QStringLiteral("GLPeriod"), GLPeriod);
        history_->open();
    };
    report::Band& line = lines.detail();
    line.height = kLine;
    line.computed(QStringLiteral("SourceType"), [](const Context& c) -> QVariant {
        return ledger::sourceTypeText(c.value(QStringLiteral("lines"), QStringLiteral("Source")).toString(),
                                      c.value(QStringLiteral("lines"), QStringLiteral("TransType")).toString());
    }, column(0));
    line.fieldOf(QStringLiteral("lines"), QStringLiteral("JVNumber"), column(1), {}, QStringLiteral("JVNumber"));
    line.fieldOf(QStringLiteral("lines"), QStringLiteral("TransDate"), column(2), QStringLiteral("dd mmm yy"),
                 QStringLiteral("TransDate"));
    line.computed(QStringLiteral("TransDescriptionPlus"), [](const Context& c) -> QVariant {
        const auto v = [&c](const char* f) { return c.value(QStringLiteral("lines"), QString::fromLatin1(f)); };
        return ledger::descriptionWithPartner(v("Source").toString(), v("TransDescription").toString(), v("VendorID"),
                                              v("CustomerID"));
    }, column(3));
    line.computed(QStringLiteral("Debit"), debit, column(4), ui::MoneyFormat).alignRight();
    line.computed(QStringLiteral("Credit"), credit, column(5), ui::MoneyFormat).alignRight();

    // The period's totals and closing balance, only under lines.
    report::Band& footer = lines.setFooter(2 * kLine + 6);
    // An account with no lines in the period, or a repeated totals row, prints no footer and so
    // only its master line.
    footer.onlyWithRows = true;
    // Kept so setPeriodTotalsCaption can reach the caption after construction.
    linesFooter_ = &footer;
    footer.line({row.x(4), 1}, {kWidth, 1});
    footer.label(QStringLiteral("Total Periode:"), row.span(2, 3, 3, kLine),
                 QStringLiteral("lblPeriodTotals"))
        .setBold()
        .alignRight();
    // Each sum runs over the lines of one master row; sumAmount is the signed net of the period.
    addSum(QStringLiteral("sumDebit"), debit, lines, &footer);
    addSum(QStringLiteral("sumCredit"), credit, lines, &footer);
    addSum(QStringLiteral("sumAmount"), [](const Context& c) { return QVariant::fromValue(amountOf(c)); }, lines,
           &footer);
    // Starts at 4 so the three sums print under Debit, Kredit and Saldo in that order.
    int i = 4;
    for (const char* sum : {"sumDebit", "sumCredit", "sumAmount"}) {
        const QString name = QString::fromLatin1(sum);
        footer.computed(name, [name](const Context& c) { return c.sum(name); }, column(i++, 3), ui::MoneyFormat)
            .setBold()
            .alignRight();
    }
    // Second footer row, 3 + kLine down: the label under Kredit, the closing balance under Saldo.
    footer.label(QStringLiteral("Saldo Akhir:"), column(5, 3 + kLine)).setBold().alignRight();
    // Closing balance is the opening balance plus this period's amount from the totals row: for
    // period 3 it is OpeningBal + Amount1 + Amount2 + Amount3.
    footer.computed(QStringLiteral("PeriodClosingBal"), [glPeriod](const Context& c) -> QVariant {
        return QVariant::fromValue(openingOfPeriod(c, glPeriod) +
                                   money(c.value(QStringLiteral("accounts"),
                                                 QStringLiteral("Amount") + QString::number(glPeriod))));
    }, column(6, 3 + kLine), ui::MoneyFormat).setBold().alignRight();

    report::setPrintedAtFooter(*this, kWidth);

    // Opened last, once the year parameter and all bands are set; the lines query is opened only
    // by the hook, per master row.
    accounts_->open();
}

void TrptGeneralLedger::setPeriodTotalsCaption(const QString& caption)
{
    // The footer pointer comes from the constructor, and the caption is found by its item name
    // "lblPeriodTotals".
    linesFooter_->item(QStringLiteral("lblPeriodTotals"))->text = caption;
}
