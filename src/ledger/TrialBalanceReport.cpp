/*
 * Builds the trial balance: one report line per account and sub-account combination, with the
 * actual and budget change of the chosen period and the balance up to it. The query unions the
 * year's totals with its live budgets, sorted so each combination's rows follow one another.
 * trialBalanceLines() walks these rows, adds each into the actual or the budget pair of sums, and
 * writes a line whenever the combination changes. TrptTrialBalance lays the lines out as a list
 * report, with a period caption and heads over the two column pairs.
 */
#include "ledger/TrialBalanceReport.h"

#include "ledger/AccountTypes.h"
#include "ledger/JournalTexts.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "platform/ui/Formats.h"

namespace ledger {

namespace {

// Totals and live budgets of the year; the two rows of one combination follow each other
// because the grouping below joins them into one line.
const char* const TrialBalanceRows =
    "SELECT a.ActualBudget, a.OpeningBal, a.Amount1, a.Amount2, a.Amount3, a.Amount4, a.Amount5, a.Amount6, "
    "a.Amount7, a.Amount8, a.Amount9, a.Amount10, a.Amount11, a.Amount12,\n"
    "g.GLAccount, g.AccountName, g.AccountType,\n"
    "s1.SubAccount as SubAccount1, s1.SubAccountName as SubAccount1Name,\n"
    "s2.SubAccount as SubAccount2, s2.SubAccountName as SubAccount2Name,\n"
    "s3.SubAccount as SubAccount3, s3.SubAccountName as SubAccount3Name,\n"
    "a.GLAccountID, COALESCE(a.SubAccount1ID,0) AS Sub1, COALESCE(a.SubAccount2ID,0) AS Sub2, "
    "COALESCE(a.SubAccount3ID,0) AS Sub3\n"
    "FROM GLActual a\n"
    "LEFT OUTER JOIN GLAccnt g on a.GLAccountID = g.GLAccountID\n"
    "LEFT OUTER JOIN GLAcSub1 s1 on a.SubAccount1ID = s1.SubAccountID\n"
    "LEFT OUTER JOIN GLAcSub2 s2 on a.SubAccount2ID = s2.SubAccountID\n"
    "LEFT OUTER JOIN GLAcSub3 s3 on a.SubAccount3ID = s3.SubAccountID\n"
    "WHERE a.GLYear=:SelectedGLYear1\n"
    "UNION ALL\n"
    "SELECT 'B', b.OpeningBal, b.Amount1, b.Amount2, b.Amount3, b.Amount4, b.Amount5, b.Amount6, "
    "b.Amount7, b.Amount8, b.Amount9, b.Amount10, b.Amount11, b.Amount12,\n"
    "g.GLAccount, g.AccountName, g.AccountType,\n"
    "s1.SubAccount as SubAccount1, s1.SubAccountName as SubAccount1Name,\n"
    "s2.SubAccount as SubAccount2, s2.SubAccountName as SubAccount2Name,\n"
    "s3.SubAccount as SubAccount3, s3.SubAccountName as SubAccount3Name,\n"
    "b.GLAccountID, COALESCE(b.SubAccount1ID,0), COALESCE(b.SubAccount2ID,0), COALESCE(b.SubAccount3ID,0)\n"
    "FROM GLBudget b\n"
    "LEFT OUTER JOIN GLAccnt g on b.GLAccountID = g.GLAccountID\n"
    "LEFT OUTER JOIN GLAcSub1 s1 on b.SubAccount1ID = s1.SubAccountID\n"
    "LEFT OUTER JOIN GLAcSub2 s2 on b.SubAccount2ID = s2.SubAccountID\n"
    "LEFT OUTER JOIN GLAcSub3 s3 on b.SubAccount3ID = s3.SubAccountID\n"
    "WHERE b.GLYear=:SelectedGLYear2 AND b.DeletedAt IS NULL\n"
    "ORDER BY 15, 18, 20, 22, 24, 25, 26, 27, 1";

// A NULL reads as an empty text; this covers codes and names that a LEFT JOIN may not find.
QString text(db::Statement& st, int column) { return st.isNull(column) ? QString() : st.getText(column); }

}  // namespace

QString periodCaption(int glPeriod, int glYear)
{
    // Period 3 of 2025 gives "Periode: 03/2025".
    return QStringLiteral("Periode: ") + QString::number(glPeriod).rightJustified(2, QLatin1Char('0')) +
           QStringLiteral("/") + QString::number(glYear);
}

QString trialBalanceTypeName(int accountType)
{
    // Type 4 takes its own caption here; every other type takes AccountTypeName().
    return accountType == 4 ? QStringLiteral("Biaya") : AccountTypeName(accountType);
}

std::unique_ptr<report::MemoryDataSource> trialBalanceLines(db::Database& db, int glPeriod, int glYear)
{
    auto lines = std::make_unique<report::MemoryDataSource>(
        QStringList{QStringLiteral("GLAccountwSubs"), QStringLiteral("AccountNamewSubs"),
                    QStringLiteral("AccountTypeName"), QStringLiteral("ActualChange"), QStringLiteral("ActualBalance"),
                    QStringLiteral("BudgetChange"), QStringLiteral("BudgetBalance")});
    auto st = db.prepare(TrialBalanceRows);
    // The year is bound twice, once for each half of the UNION.
    st.bind(":SelectedGLYear1", glYear).bind(":SelectedGLYear2", glYear);

    struct Key {
        int64_t account = 0, sub1 = 0, sub2 = 0, sub3 = 0;
        bool operator==(const Key&) const = default;
    };
    Key key;
    bool open = false;
    QVariantList line;
    db::Money sums[4];   // actual change, actual balance, budget change, budget balance
    const auto flush = [&] {
        if (!open) return;
        // The four sums follow the three texts, matching the field names given to the data source.
        for (int i = 0; i < 4; ++i) line << QVariant::fromValue(sums[i]);
        lines->addRow(line);
        open = false;
    };
    while (st.step()) {
        // Columns 23 to 26 are the account id and the three sub-account ids. The query's COALESCE
        // turns NULL ids into 0, so rows without a sub-account compare equal. The ORDER BY sorts
        // by account code, the sub-account codes, these ids and then ActualBudget, so the rows of
        // one key are adjacent and an "A" row comes before a "B" row.
        const Key k{st.getInt64(23), st.getInt64(24), st.getInt64(25), st.getInt64(26)};
        // A new key closes the line being built and opens another, whose code, name and type come
        // from the key's first row.
        if (!open || !(k == key)) {
            flush();
            key = k;
            open = true;
            for (db::Money& s : sums) s = db::Money();
            QStringList codes, names;
            for (int list = 0; list < 3; ++list) {
                // Counting from zero, columns 17, 19 and 21 are the sub-account codes and 18, 20
                // and 22 their names.
                codes << text(st, 17 + 2 * list);
                names << text(st, 18 + 2 * list);
            }
            line = {accountWithSubs(text(st, 14), codes), accountNameWithSubs(text(st, 15), names),
                    trialBalanceTypeName(st.isNull(16) ? 0 : st.getInt(16))};
        }
        // Opening balance, then the periods up to the chosen one, each in turn.
        db::Money balance = st.isNull(1) ? db::Money() : st.getMoney(1);
        db::Money change;
        // Column 1 + p holds AmountP. Example: an opening balance of 1,000, Amount1 of 200 and
        // Amount2 of −50 with period 2 give a balance of 1,150 and a change of −50.
        for (int p = 1; p <= glPeriod; ++p) {
            const db::Money amount = st.isNull(1 + p) ? db::Money() : st.getMoney(1 + p);
            balance = balance + amount;
            if (p == glPeriod) change = amount;
        }
        // Any ActualBudget other than "A" adds into the budget pair, and several rows of one key
        // and kind add up.
        const int at = st.getText(0) == QLatin1String("A") ? 0 : 2;
        sums[at] = sums[at] + change;
        sums[at + 1] = sums[at + 1] + balance;
    }
    // The last combination is written only here, since flush() otherwise runs only when a new key
    // starts.
    flush();
    return lines;
}

}  // namespace ledger

namespace {

report::ListLayout trialBalanceLayout()
{
    using report::ListColumn;
    const auto money = [](const char* field, double width) {
        return ListColumn(QString::fromLatin1(field), QStringLiteral("Nilai"), width, Qt::AlignRight, ui::MoneyFormat);
    };
    report::ListLayout l;
    l.title = QStringLiteral("Neraca Saldo");
    // The figures run into the billions ("(98,765,432,109.00)"): their columns take that whole,
    // and a long name wraps instead.
    l.columns = {ListColumn(QStringLiteral("GLAccountwSubs"), QStringLiteral("Kode Akun"), 105),
                 ListColumn(QStringLiteral("AccountNamewSubs"), QStringLiteral("Nama"), 149).growing(),
                 ListColumn(QStringLiteral("AccountTypeName"), QStringLiteral("Tipe"), 70),
                 money("ActualChange", 92),
                 money("ActualBalance", 92),
                 money("BudgetChange", 92),
                 money("BudgetBalance", 92)};
    // money() captions every money column "Nilai"; the two balance columns are then recaptioned
    // "Saldo".
    l.columns[4].caption = l.columns[6].caption = QStringLiteral("Saldo");
    l.totals = {QStringLiteral("ActualChange"), QStringLiteral("ActualBalance"), QStringLiteral("BudgetChange"),
                QStringLiteral("BudgetBalance")};
    return l;
}

}  // namespace

TrptTrialBalance::TrptTrialBalance(db::Database& db, int glPeriod, int glYear, bool quickReportA4)
    : report::ListReport(trialBalanceLayout(), ledger::trialBalanceLines(db, glPeriod, glYear), quickReportA4),
      GLPeriod(glPeriod)
{
    // The layout is built again only to measure it: columnX(i) adds the widths of the columns
    // before i plus a kColumnGap after each, so columnX(3) = 105 + 149 + 70 + 3 × kColumnGap.
    const report::ListLayout layout = trialBalanceLayout();
    const auto columnX = [&layout](size_t index) {
        double x = 0;
        for (size_t i = 0; i < index; ++i) x += layout.columns[i].width + kColumnGap;
        return x;
    };
    report::Band& titleBand = *band(report::BandKind::Title);
    titleBand.item(QStringLiteral("title"))->setSize(16);
    // The period caption goes just below what the title band already holds, and the band then
    // grows by one line and 4.
    titleBand.label(ledger::periodCaption(glPeriod, glYear), {0, titleBand.height, 300, kLineHeight},
                    QStringLiteral("lblPeriod"));
    titleBand.height += kLineHeight + 4;

    // The actual and budget columns stand under their own heads.
    report::Band& header = *band(report::BandKind::ColumnHeader);
    for (report::Item& item : header.items()) {
        // Every item moves down one line except a line drawn at the very top (top at most 2); the
        // freed line holds the two heads at y 3.
        if (item.kind == report::ItemKind::Line && item.rect.top() > 2) item.rect.translate(0, kLineHeight);
        else if (item.kind != report::ItemKind::Line) item.rect.translate(0, kLineHeight);
    }
    header.height += kLineHeight;
    // Each head spans two money columns and the gap between them.
    const double pairWidth = layout.columns[3].width * 2 + kColumnGap;
    header.label(QStringLiteral("----------- Aktual -----------"), {columnX(3), 3, pairWidth, kLineHeight},
                 QStringLiteral("hdrActual"))
        .setBold()
        .alignCenter();
    header.label(QStringLiteral("--------- Angaran ----------"), {columnX(5), 3, pairWidth, kLineHeight},
                 QStringLiteral("hdrBudget"))
        .setBold()
        .alignCenter();
}
