#include "ledger/FinancialStmtReport.h"

#include <algorithm>
#include <map>
#include <memory>

#include "core/Session.h"
#include "ledger/FStmtDefinition.h"
#include "ledger/TrialBalanceReport.h"
#include "ledger/YearEndClose.h"
#include "platform/db/Database.h"
#include "platform/report/DataSource.h"
#include "platform/report/ListReport.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"

namespace ledger {

namespace {

using Amounts = std::array<db::Money, 13>;  // opening balance, then periods 1 to 12

// The year before and the chosen year of one account's ledger rows, summed over the
// sub-account combinations the filter lets through.
struct AccountYears {
    Amounts lastYear{}, thisYear{};
};

bool anySubAccount(const StmtPrintOptions& o)
{
    return std::any_of(o.subAccountIDs.begin(), o.subAccountIDs.end(), [](qint64 id) { return id > 0; });
}

// " AND (SubAccountNID = :SubN)" for each chosen sub-account, bound by `bindSubAccounts`.
QString subAccountCondition(const StmtPrintOptions& o)
{
    QString out;
    for (int i = 0; i < 3; ++i)
        if (o.subAccountIDs[i] > 0) out += QStringLiteral(" AND (SubAccount%1ID = :Sub%1)").arg(i + 1);
    return out;
}

void bindSubAccounts(db::Statement& st, const StmtPrintOptions& o)
{
    const char* const names[] = {":Sub1", ":Sub2", ":Sub3"};
    for (int i = 0; i < 3; ++i)
        if (o.subAccountIDs[i] > 0) st.bind(names[i], static_cast<int64_t>(o.subAccountIDs[i]));
}

// Per account (GLAccountID) the sums of GLActual or of the live budgets.
std::map<qint64, AccountYears> totalsSums(db::Database& db, const char* table, const StmtPrintOptions& o)
{
    QString sql = QStringLiteral(
                      "SELECT GLAccountID, GLYear, OpeningBal, Amount1, Amount2, Amount3, Amount4, Amount5, "
                      "Amount6, Amount7, Amount8, Amount9, Amount10, Amount11, Amount12 FROM %1 "
                      "WHERE (GLYear >= :GLYearFrom) AND (GLYear <= :GLYearTo)")
                      .arg(QString::fromLatin1(table));
    if (QLatin1String(table) == QLatin1String("GLBudget")) sql += QStringLiteral(" AND DeletedAt IS NULL");
    sql += subAccountCondition(o);
    auto st = db.prepare(sql.toStdString());
    st.bind(":GLYearFrom", o.glYear - 1).bind(":GLYearTo", o.glYear);
    bindSubAccounts(st, o);
    std::map<qint64, AccountYears> out;
    while (st.step()) {
        AccountYears& years = out[st.getInt64(0)];
        Amounts& into = st.getInt(1) == o.glYear ? years.thisYear : years.lastYear;
        for (int p = 0; p <= 12; ++p)
            if (!st.isNull(2 + p)) into[p] += st.getMoney(2 + p);
    }
    return out;
}

// An account of the chart: its number, and its type, which decides how it opens a year.
struct ChartAccount {
    QString number;
    int type = 0;
};

// Per account the actual figures of the history lines carrying the chosen sub-accounts: the
// totals keep one row per account and year, whatever sub-accounts its lines carry. Each year
// opens with the lines before it, closed as the year-end close closes: revenue and expense
// into the one retained-earnings account (where there is not exactly one, the close cannot
// run and each account keeps its own lines).
std::map<qint64, AccountYears> historySums(db::Database& db, const StmtPrintOptions& o,
                                           const std::map<qint64, ChartAccount>& chart)
{
    const std::vector<int64_t> retained = retainedEarningsAccounts(db);
    const qint64 retainedId = retained.size() == 1 ? retained.front() : 0;   // 0: none to close into
    const QString sql = QStringLiteral(
                            "SELECT GLAccountID, GLYear, GLPeriod, SUM(Amount) FROM GLHist\n"
                            "WHERE (GLYear <= :GLYearTo) AND (GLPeriod BETWEEN 1 AND 12)") +
                        subAccountCondition(o) + QStringLiteral("\nGROUP BY GLAccountID, GLYear, GLPeriod");
    auto st = db.prepare(sql.toStdString());
    st.bind(":GLYearTo", o.glYear);
    bindSubAccounts(st, o);
    std::map<qint64, AccountYears> out;
    while (st.step()) {
        const qint64 account = st.getInt64(0);
        const int year = st.getInt(1), period = st.getInt(2);
        const db::Money amount = st.isNull(3) ? db::Money() : st.getMoney(3);
        const auto found = chart.find(account);
        const bool closes = retainedId > 0 && found != chart.end() && closesIntoRetainedEarnings(found->second.type);
        const qint64 opensOn = closes ? retainedId : account;
        const auto place = [&](int of, Amounts AccountYears::*list) {
            if (year == of)
                (out[account].*list)[period] += amount;
            else if (year < of)
                (out[opensOn].*list)[0] += amount;
        };
        place(o.glYear, &AccountYears::thisYear);
        place(o.glYear - 1, &AccountYears::lastYear);
    }
    return out;
}

// Every account of the chart by GLAccountID, deleted ones included: their totals count.
std::map<qint64, ChartAccount> readAccounts(db::Database& db)
{
    std::map<qint64, ChartAccount> out;
    auto st = db.prepare("SELECT GLAccountID, GLAccount, AccountType FROM GLAccnt");
    while (st.step())
        out[st.getInt64(0)] = {st.isNull(1) ? QString() : st.getText(1), st.isNull(2) ? 0 : st.getInt(2)};
    return out;
}

// The working lists of one line.
struct LineSums {
    AccountYears actual, budget;

    void add(const AccountYears& y, AccountYears& into)
    {
        for (int p = 0; p <= 12; ++p) {
            into.lastYear[p] += y.lastYear[p];
            into.thisYear[p] += y.thisYear[p];
        }
    }
    static void negate(AccountYears& y)
    {
        for (int p = 0; p <= 12; ++p) {
            y.lastYear[p] = -y.lastYear[p];
            y.thisYear[p] = -y.thisYear[p];
        }
    }
};

db::Money sum(const Amounts& a, int from, int to)
{
    db::Money s;
    for (int p = from; p <= to; ++p) s += a[p];
    return s;
}

db::Money columnValue(StmtColumn c, const LineSums& s, int period, FStmtFormat format)
{
    const Amounts& t = s.actual.thisYear;
    const Amounts& l = s.actual.lastYear;
    const Amounts& b = s.budget.thisYear;
    switch (c) {
        case StmtColumn::ActChgThisMon:
            return t[period];
        case StmtColumn::ActChgLastMon:
            return period > 1 ? t[period - 1] : l[12];
        case StmtColumn::ActChgThisMonLastYr:
            return l[period];
        case StmtColumn::ActChgYTD:
            return sum(t, 1, period);
        case StmtColumn::ActChgYTDLastYr:
            return sum(l, 1, period);
        case StmtColumn::ActBalThisMon:
            return sum(t, 0, period);
        case StmtColumn::ActBalThisMonLastYr:
            return sum(l, 0, period);
        case StmtColumn::BudChgThisMon:
            return b[period];
        case StmtColumn::BudChgYTD:
            return sum(b, 1, period);
        case StmtColumn::BudBalThisMon:
            return sum(b, 0, period);
        case StmtColumn::Variance1:
        case StmtColumn::Variance2:
            break;
    }
    const bool second = c == StmtColumn::Variance2;
    const auto v = [&](StmtColumn x) { return columnValue(x, s, period, format); };
    switch (format) {
        case FStmtFormat::IncomeComparePeriod:
            if (!second) return v(StmtColumn::ActChgThisMon) - v(StmtColumn::ActChgLastMon);
            break;
        case FStmtFormat::IncomeCompareYear:
            return second ? v(StmtColumn::ActChgYTD) - v(StmtColumn::ActChgYTDLastYr)
                          : v(StmtColumn::ActChgThisMon) - v(StmtColumn::ActChgThisMonLastYr);
        case FStmtFormat::IncomeCompareBudget:
            return second ? v(StmtColumn::ActChgYTD) - v(StmtColumn::BudChgYTD)
                          : v(StmtColumn::ActChgThisMon) - v(StmtColumn::BudChgThisMon);
        case FStmtFormat::BalanceCompareYear:
            if (!second) return v(StmtColumn::ActBalThisMon) - v(StmtColumn::ActBalThisMonLastYr);
            break;
        case FStmtFormat::BalanceCompareBudget:
            if (!second) return v(StmtColumn::ActBalThisMon) - v(StmtColumn::BudBalThisMon);
            break;
        case FStmtFormat::IncomeStandard:
        case FStmtFormat::BalanceStandard:
            break;
    }
    return {};
}

}  // namespace

std::vector<StmtFormatColumn> statementColumns(const QString& columnFormat)
{
    using C = StmtColumn;
    using F = FStmtFormat;
    const auto h = [](const char* text) { return QString::fromLatin1(text); };
    const std::optional<F> format = fstmtFormatFromCode(columnFormat);
    if (!format) return {};
    switch (*format) {
        case F::IncomeStandard:
            return {{C::ActChgThisMon, h("This Period")}, {C::ActChgYTD, h("Year to Date")}};
        case F::IncomeComparePeriod:
            return {{C::ActChgThisMon, h("This Period")},
                    {C::ActChgLastMon, h("Last Period")},
                    {C::Variance1, h("Selisih")},
                    {C::ActChgYTD, h("Year to Date")}};
        case F::IncomeCompareYear:
            return {{C::ActChgThisMon, h("This Year")},  {C::ActChgThisMonLastYr, h("Last Year")},
                    {C::Variance1, h("Variance")},       {C::ActChgYTD, h("This YTD")},
                    {C::ActChgYTDLastYr, h("Last YTD")}, {C::Variance2, h("Selisih")}};
        case F::IncomeCompareBudget:
            return {{C::ActChgThisMon, h("Aktual")}, {C::BudChgThisMon, h("Anggaran")}, {C::Variance1, h("Selisih")},
                    {C::ActChgYTD, h("Aktual YTD")}, {C::BudChgYTD, h("Anggaran YTD")}, {C::Variance2, h("Selisih")}};
        case F::BalanceStandard:
            return {{C::ActBalThisMon, h("Saldo")}};
        case F::BalanceCompareYear:
            return {{C::ActBalThisMon, h("This Year")},
                    {C::ActBalThisMonLastYr, h("Last Year")},
                    {C::Variance1, h("Selisih")}};
        case F::BalanceCompareBudget:
            return {{C::ActBalThisMon, h("Aktual")}, {C::BudBalThisMon, h("Anggaran")}, {C::Variance1, h("Selisih")}};
    }
    return {};
}

std::vector<StmtPrintLine> statementPrintLines(db::Database& db, const StmtPrintOptions& o)
{
    // The columns index the periods: a period outside 1 to 12 has no columns to read.
    if (o.glPeriod < 1 || o.glPeriod > 12) throw ui::InputError(QStringLiteral("Periode harus diantara 1 sampai 12"));
    const std::optional<FStmtStatement> definition = loadFStmt(db, static_cast<int>(o.stmtID));
    if (!definition) return {};
    const std::vector<StmtFormatColumn> columns = statementColumns(o.columnFormat);
    const std::optional<FStmtFormat> format = fstmtFormatFromCode(o.columnFormat);
    const bool withBudget = format == FStmtFormat::IncomeCompareBudget || format == FStmtFormat::BalanceCompareBudget;
    const std::map<qint64, ChartAccount> accounts = readAccounts(db);
    const std::map<qint64, AccountYears> actual =
        anySubAccount(o) ? historySums(db, o, accounts) : totalsSums(db, "GLActual", o);
    const std::map<qint64, AccountYears> budget =
        withBudget ? totalsSums(db, "GLBudget", o) : std::map<qint64, AccountYears>();

    // Adds the accounts of one line's ranges into the working lists.
    const auto addLine = [&](const FStmtLine& line, LineSums& sums) {
        for (const FStmtRange& range : line.ranges)
            for (const auto& [id, account] : accounts) {
                if (!range.covers(account.number)) continue;
                if (auto a = actual.find(id); a != actual.end()) sums.add(a->second, sums.actual);
                if (auto b = budget.find(id); b != budget.end()) sums.add(b->second, sums.budget);
            }
    };

    std::vector<StmtPrintLine> out;
    for (const FStmtLine& line : definition->lines) {
        StmtPrintLine printed{line.heading, fstmtLineTypeText(line.type), {}};
        if (line.type != FStmtLineType::Heading && format) {
            LineSums sums;
            // A total re-adds the ranges of its members; a member that is a total adds nothing.
            if (fstmtIsTotal(line.type))
                for (const FStmtLine* member : definition->membersOf(line.seq)) addLine(*member, sums);
            else
                addLine(line, sums);
            if (fstmtIsRevenue(line.type) && fstmtIsIncomeFormat(*format)) {
                LineSums::negate(sums.actual);
                if (*format == FStmtFormat::IncomeCompareBudget) LineSums::negate(sums.budget);
            }
            for (const StmtFormatColumn& c : columns)
                printed.amounts.push_back(columnValue(c.column, sums, o.glPeriod, *format));
        }
        out.push_back(std::move(printed));
    }
    return out;
}

}  // namespace ledger

namespace {

constexpr double kCaptionX = 12;
constexpr double kRuleWidth = 50;
constexpr double kLine = 16;
// The page keeps 5 mm at each side for the amount columns.
constexpr double kSideMarginMm = 5;
// Amounts of neighbouring columns stay apart by this much.
constexpr double kColumnGap = 8;

// The caption column, then the amount columns as wide as the money bound needs: the caption
// gives up room first (its text wraps), and six columns go across a landscape page.
std::vector<report::ColumnFit> statementRow(int amounts)
{
    std::vector<report::ColumnFit> row{{kCaptionX + 229, QString(), true}};
    for (int i = 0; i < amounts; ++i) row.push_back({84, ui::MoneyFormat, false, {.bold = true}});
    return row;
}

QString itemName(const char* stem, int i) { return QString::fromLatin1(stem) + QString::number(i + 1); }

}  // namespace

TrptFinancialStmt::TrptFinancialStmt(db::Database& db, const ledger::StmtPrintOptions& options,
                                     const QString& StmtTitle, const QString& subAccountsCaption, bool quickReportA4)
{
    title = StmtTitle;
    page.switchToA4(quickReportA4);
    page.leftMm = page.rightMm = kSideMarginMm;
    const std::vector<ledger::StmtFormatColumn> columns = ledger::statementColumns(options.columnFormat);
    const int count = static_cast<int>(columns.size());

    const report::ColumnRow row(page, statementRow(count), kColumnGap);
    const double kWidth = row.total();
    const double captionWidth = row.width(0) - kCaptionX;

    QStringList fields{QStringLiteral("LineHeading"), QStringLiteral("LineType")};
    for (int i = 0; i < count; ++i) fields << itemName("Amount", i);
    auto rows = std::make_unique<report::MemoryDataSource>(fields);
    for (const ledger::StmtPrintLine& line : ledger::statementPrintLines(db, options)) {
        QVariantList row{line.heading, line.lineType};
        for (int i = 0; i < count; ++i)
            row << (i < static_cast<int>(line.amounts.size()) ? QVariant::fromValue(line.amounts[i]) : QVariant());
        rows->addRow(row);
    }
    addDataSource(QStringLiteral("lines"), std::move(rows));
    master().source = QStringLiteral("lines");

    report::Band& titleBand = setBand(report::BandKind::Title, 60);
    titleBand.label(title, {kCaptionX, 10, 400, kLine}, QStringLiteral("title")).setBold().setSize(10);
    titleBand.label(ledger::periodCaption(options.glPeriod, options.glYear), {kCaptionX, 26, 300, kLine},
                    QStringLiteral("lblPeriod"));
    titleBand.label(subAccountsCaption, {kCaptionX, 41, 400, kLine}, QStringLiteral("lblSubaccounts"));
    titleBand
        .label(core::Session::current().company().text(QStringLiteral("CompanyName")), {0, 10, kWidth, kLine},
               QStringLiteral("lblCompany"))
        .setBold()
        .setSize(10)
        .alignCenter();

    report::Band& header = setBand(report::BandKind::ColumnHeader, 20);
    for (int i = 0; i < count; ++i) {
        report::Item& h = header.label(columns[i].heading, row.cell(i + 1, 2, kLine),
                                       itemName("Heading", i));
        // A heading wider than its column wraps rather than running into its neighbour.
        h.setBold().alignRight().setStretch();
        h.font.underline = true;
    }

    // The items of a line, placed anew for each line by its type.
    report::Band& line = master().detail();
    // A caption longer than its column (an account name in a wider font) wraps, and its line with
    // it, rather than being cut at the amounts.
    line.field(QStringLiteral("LineHeading"), {kCaptionX, 0, captionWidth, kLine}, {}, QStringLiteral("LineHeading"))
        .setStretch();
    for (int i = 0; i < count; ++i) {
        const QRectF cell = row.cell(i + 1, 0, kLine);
        line.line({cell.right() - kRuleWidth, 2}, {cell.right(), 2}, 1, itemName("Rule", i));
        line.field(itemName("Amount", i), cell, ui::MoneyFormat,
                   itemName("Column", i))
            .alignRight();
    }
    line.beforePrint = [count, captionWidth](report::Context& c) {
        report::Band& b = c.band();
        const ledger::FStmtLineType type = ledger::fstmtLineTypeFromText(c.value(QStringLiteral("LineType")).toString())
                                               .value_or(ledger::FStmtLineType::Heading);
        const ledger::FStmtLineLayout layout = ledger::fstmtLineLayout(type);
        // Total lines print their caption and amounts a little lower, under the rules.
        const double top = layout.ruleAbove ? 4 : 0;
        b.height = layout.bandHeight;
        report::Item* caption = b.item(QStringLiteral("LineHeading"));
        caption->rect = {double(layout.captionLeft), top, captionWidth - (layout.captionLeft - kCaptionX), kLine};
        caption->setBold(layout.bold);
        for (int i = 0; i < count; ++i) {
            report::Item* amount = b.item(itemName("Column", i));
            amount->visible = type != ledger::FStmtLineType::Heading;
            amount->rect.moveTop(top);
            b.item(itemName("Rule", i))->visible = layout.ruleAbove;
        }
    };

    report::setPrintedAtFooter(*this, kWidth);
}
