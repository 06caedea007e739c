#include "ledger/GeneralLedgerReport.h"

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

constexpr double kLine = 16;
constexpr double kGap = 4;
// Columns of the lines: source and type, number, date, description, debit, credit, balance.
constexpr double kX[] = {0, 70, 136, 198, 470, 554, 638};
constexpr double kW[] = {68, 62, 58, 268, 80, 80, 80};
constexpr double kWidth = 718;

db::Money money(const QVariant& v) { return v.isValid() && !v.isNull() ? v.value<db::Money>() : db::Money(); }

db::Money amountOf(const Context& c) { return money(c.value(QStringLiteral("lines"), QStringLiteral("Amount"))); }
QVariant debit(const Context& c) { return ledger::debitColumn(amountOf(c)); }
QVariant credit(const Context& c) { return ledger::creditColumn(amountOf(c)); }

db::Money openingOfPeriod(const Context& c, int glPeriod)
{
    db::Money balance = money(c.value(QStringLiteral("accounts"), QStringLiteral("OpeningBal")));
    for (int p = 1; p < glPeriod; ++p)
        balance += money(c.value(QStringLiteral("accounts"), QStringLiteral("Amount") + QString::number(p)));
    return balance;
}

QStringList masterValues(const Context& c, const char* pattern)
{
    QStringList out;
    for (int i = 1; i <= 3; ++i) out << c.value(QStringLiteral("accounts"), QString::fromLatin1(pattern).arg(i)).toString();
    return out;
}

QRectF column(int i, double y = 0) { return {kX[i], y, kW[i], kLine}; }

}  // namespace

namespace ledger {

QString descriptionWithPartner(const QString& source, const QString& description, const QVariant& vendorId,
                               const QVariant& customerId)
{
    QString text = description;
    const auto withPartner = [&](db::Query& partners, const char* key, const QVariant& id, const char* name,
                                 const char* number) {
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
    accounts_ = accounts.get();
    addDataSource(QStringLiteral("accounts"), std::move(accounts));
    auto history = std::make_unique<report::SqlDataSource>(db, QString::fromLatin1(HistoryRows));
    history_ = history.get();
    addDataSource(QStringLiteral("lines"), std::move(history));
    master().source = QStringLiteral("accounts");

    report::Band& titleBand = setBand(report::BandKind::Title, 30 + kLine + 4);
    titleBand.label(title, {0, 0, kWidth, 26}, QStringLiteral("title")).setBold().setSize(16);
    titleBand.label(ledger::periodCaption(glPeriod, glYear), {0, 30, 300, kLine}, QStringLiteral("lblPeriod"));

    report::Band& header = setBand(report::BandKind::ColumnHeader, 22);
    header.line({0, 1}, {kWidth, 1});
    header.line({0, 20}, {kWidth, 20});
    const char* captions[] = {"Kode Akun", "No. Jurnal", "Tanggal", "Deskripsi", "Debit", "Kredit", "Saldo"};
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
    }, {kX[2], 2, kW[2] + kW[3] + kGap, kLine}).setBold();
    masterBand.label(QStringLiteral("Saldo Awal:"), {kX[5], 2, kW[5], kLine}).setBold().alignRight();
    masterBand.computed(QStringLiteral("PeriodOpeningBal"), [glPeriod](const Context& c) -> QVariant {
        return QVariant::fromValue(openingOfPeriod(c, glPeriod));
    }, column(6, 2), ui::MoneyFormat).setBold().alignRight();

    // The lines of the period: one query, bound again for each master row. An account's lines
    // print under its first totals row only, so no line prints twice.
    report::DataLevel& lines = master().addSubDetail(QStringLiteral("lines"));
    auto printedAccounts = std::make_shared<std::set<qint64>>();
    lines.beforeOpen = [this, printedAccounts](Context& c) {
        const QVariant id = c.value(QStringLiteral("accounts"), QStringLiteral("GLAccountID"));
        if (c.masterRowsPrinted() <= 1) printedAccounts->clear();   // a new rendering
        const bool first = printedAccounts->insert(id.toLongLong()).second;
        history_->setParameter(QStringLiteral("GLAccountID"), first ? id : QVariant(qint64(-1)));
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
    footer.onlyWithRows = true;
    linesFooter_ = &footer;
    footer.line({kX[4], 1}, {kWidth, 1});
    footer.label(QStringLiteral("Total Periode:"), {kX[2], 3, kW[2] + kW[3] + kGap, kLine},
                 QStringLiteral("lblPeriodTotals"))
        .setBold()
        .alignRight();
    addSum(QStringLiteral("sumDebit"), debit, lines, &footer);
    addSum(QStringLiteral("sumCredit"), credit, lines, &footer);
    addSum(QStringLiteral("sumAmount"), [](const Context& c) { return QVariant::fromValue(amountOf(c)); }, lines,
           &footer);
    int i = 4;
    for (const char* sum : {"sumDebit", "sumCredit", "sumAmount"}) {
        const QString name = QString::fromLatin1(sum);
        footer.computed(name, [name](const Context& c) { return c.sum(name); }, column(i++, 3), ui::MoneyFormat)
            .setBold()
            .alignRight();
    }
    footer.label(QStringLiteral("Saldo Akhir:"), {kX[5], 3 + kLine, kW[5], kLine}).setBold().alignRight();
    footer.computed(QStringLiteral("PeriodClosingBal"), [glPeriod](const Context& c) -> QVariant {
        return QVariant::fromValue(openingOfPeriod(c, glPeriod) +
                                   money(c.value(QStringLiteral("accounts"),
                                                 QStringLiteral("Amount") + QString::number(glPeriod))));
    }, column(6, 3 + kLine), ui::MoneyFormat).setBold().alignRight();

    report::Band& pageFooter = setBand(report::BandKind::PageFooter, 22);
    pageFooter.line({0, 2}, {kWidth, 2});
    pageFooter.printTime(QStringLiteral("Printed at %1"), {0, 5, kWidth / 2, kLine}, {}, QStringLiteral("printTime"));
    pageFooter.pageNumber(QStringLiteral("Page %1"), {kWidth / 2, 5, kWidth / 2, kLine}, QStringLiteral("pageNo"))
        .alignRight();

    accounts_->open();
}

void TrptGeneralLedger::setPeriodTotalsCaption(const QString& caption)
{
    linesFooter_->item(QStringLiteral("lblPeriodTotals"))->text = caption;
}
