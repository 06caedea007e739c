/*
 * Builds the SQL, parameters and row sources for the sales analyses and the invoice register. The
 * constructor keeps only the choices that choiceBoxes allows for the report and builds two caption
 * lines from them. statement joins LineColumns, the report's columns, joins and order, and the
 * invoice conditions. customerKeys gives the per-customer key query for reports ordered by
 * customer first. rows streams the statement with its parameters bound and wraps it in a
 * CalculatedDataSource that adds computed values to each row.
 */
#include "sales/SalesAnalysisQuery.h"

#include <QStringList>

#include "core/ExchangeConversion.h"
#include "core/LookUpsData.h"
#include "platform/db/DatasetField.h"
#include "platform/db/Money.h"
#include "platform/report/StreamedSources.h"
#include "receivables/LineAmount.h"
#include "receivables/TaxBuckets.h"

namespace sales {

namespace {

// Invoice lines are the driving table; the left joins keep a line whose invoice or item row is
// missing.
const QString LinesFrom = QStringLiteral(
    "FROM ARInvDet D LEFT OUTER JOIN ARInv I ON D.ARInvoiceID = I.ARInvoiceID\n"
    "LEFT OUTER JOIN Item It on D.ItemID = It.ItemID\n");
const QString CustomerOfInvoice = QStringLiteral("LEFT OUTER JOIN Customer C on I.CustomerID = C.CustomerID\n");
const QString CusTypeOfCustomer = QStringLiteral("LEFT OUTER JOIN CusType T ON C.CustomerTypeID = T.CustomerTypeID\n");
const QString SalesmanOfCustomer = QStringLiteral("LEFT OUTER JOIN Salesman S ON C.SalesmanID = S.SalesmanID\n");
// The alias T means CusType here but ItemType in TypeAndCustomer, so a report's columns must match
// the joins it picks.
const QString CustomerAndCusType = CustomerOfInvoice + CusTypeOfCustomer;
const QString TypeAndCustomer =
    QStringLiteral("LEFT OUTER JOIN ItemType T ON It.ItemTypeID = T.ItemTypeID\n") + CustomerOfInvoice;
// Every analysis reads these; the lot weight values the line.
const QString LineColumns = QStringLiteral(
    "SELECT D.Quantity, D.ItemID, D.UnitPrice, It.UnitWgtGross, I.GLYear, I.GLPeriod, I.CustomerID, I.ExchangeRate, "
    "It.ItemTypeID, C.SalesmanID");

// An analysis whose rows are ordered by customer first (`keyOrder`, over the customer's
// invoices with `keyJoins`) is read customer by customer: each customer's lines are found by
// the invoices' customer index and sorted alone, so the first page needs only the first
// customers' lines. The other analyses are read from one sorted statement.
struct AnalysisQuery {
    // columns are added after LineColumns, joins after LinesFrom, and order closes the statement.
    QString columns, joins, order;
    // An empty keyOrder means the report is read from one statement. keyOrder aggregates the
    // customer-level columns so that customers come out in the same order as the lines' ORDER BY.
    QString keyJoins, keyOrder;
};

AnalysisQuery analysisQuery(SalesReport report)
{
    switch (report) {
        case SalesReport::ByType:
            return {QStringLiteral(", T.TypeName"), TypeAndCustomer, QStringLiteral("ORDER BY T.TypeName"), {}, {}};
        case SalesReport::ByTypeItem:
            return {QStringLiteral(", It.ItemNo, It.ItemDescription, T.TypeName"), TypeAndCustomer,
                    QStringLiteral("ORDER BY T.TypeName, It.ItemNo"), {}, {}};
        case SalesReport::ByTypeItemCust:
            return {QStringLiteral(", It.ItemNo, It.ItemDescription, T.TypeName, C.CustomerNo, C.CustomerName"),
                    TypeAndCustomer, QStringLiteral("ORDER BY T.TypeName, It.ItemNo, C.CustomerName, I.CustomerID"), {}, {}};
        case SalesReport::ByCustomer:
            // MIN(C.CustomerName), I.CustomerID matches ORDER BY C.CustomerName, I.CustomerID, so
            // same-named customers stay apart and in the same order.
            return {QStringLiteral(", C.CustomerNo, C.CustomerName"), TypeAndCustomer,
                    QStringLiteral("ORDER BY C.CustomerName, I.CustomerID"), {},
                    QStringLiteral("MIN(C.CustomerName), I.CustomerID")};
        case SalesReport::ByCustTypeItem:
            return {
                QStringLiteral(", It.ItemNo, It.ItemDescription, T.TypeName, C.CustomerNo, C.CustomerName, C.Phone"),
                TypeAndCustomer, QStringLiteral("ORDER BY C.CustomerName, I.CustomerID, T.TypeName, It.ItemNo"),
                {}, QStringLiteral("MIN(C.CustomerName), I.CustomerID")};
        case SalesReport::BySalesman:
            // COALESCE to '' keeps a salesman with a null first or last name from giving a null
            // UpperFullName.
            return {QStringLiteral(", S.FirstName, S.LastName, "
                                   "UPPER(COALESCE(S.FirstName, '') || COALESCE(S.LastName, '')) UpperFullName"),
                    CustomerOfInvoice + SalesmanOfCustomer, QStringLiteral("ORDER BY UpperFullName"), SalesmanOfCustomer,
                    QStringLiteral("MIN(UPPER(COALESCE(S.FirstName, '') || COALESCE(S.LastName, ''))), "
                                   "MIN(C.SalesmanID), I.CustomerID")};
        case SalesReport::ByCusType:
            return {QStringLiteral(", C.CustomerTypeID, T.TypeName"), CustomerAndCusType,
                    QStringLiteral("ORDER BY T.TypeName"), CusTypeOfCustomer,
                    QStringLiteral("MIN(T.TypeName), MIN(C.CustomerTypeID), I.CustomerID")};
        case SalesReport::ByCusTypeCustomer:
            return {QStringLiteral(", C.CustomerName, C.CustomerNo, C.CustomerTypeID, T.TypeName"), CustomerAndCusType,
                    QStringLiteral("ORDER BY T.TypeName, C.CustomerName, I.CustomerID"), CusTypeOfCustomer,
                    QStringLiteral("MIN(T.TypeName), MIN(C.CustomerName), I.CustomerID")};
        // The register has no analysis query; statement builds its SQL apart.
        case SalesReport::InvoiceRegister:
            break;
    }
    return {};
}

// For example, 3 gives "03" and 12 gives "12".
QString twoDigits(int period) { return QStringLiteral("%1").arg(period, 2, 10, QLatin1Char('0')); }

// A null or invalid value counts as zero money.
db::Money moneyOf(const QVariant& v) { return v.isValid() && !v.isNull() ? db::variantToMoney(v) : db::Money(); }

void addPart(QString& line, const QString& part)
{
    // Parts are joined with five spaces; the first part gets none.
    if (!line.isEmpty()) line += QStringLiteral("     ");
    line += part;
}

// The analyses' row values, from the query's columns.
void calculateLine(SalesReport report, int period, const report::DataSource& row, QVariantList& out)
{
    const QVariant quantity = row.value(QStringLiteral("Quantity"));
    const QVariant price = row.value(QStringLiteral("UnitPrice"));
    std::optional<db::Money> amount;
    // An amount exists only when quantity and price are both present; otherwise the domestic
    // amount is zero.
    if (!quantity.isNull() && !price.isNull())
        amount = receivables::lineAmount(quantity.toDouble(), moneyOf(price),
                                         row.value(QStringLiteral("UnitWgtGross")).toDouble());
    const core::ExchangeConversion rate(row.value(QStringLiteral("ExchangeRate")).toDouble());
    const db::Money domestic = rate.convert(amount.value_or(db::Money()));
    // The statement selects periods up to :GLPeriod, so out[0] is the year to date, while out[1]
    // and out[2] count only the chosen period. For example, with period 3, a line from period 2
    // gives Domestic its amount, DomesticP zero and QuantityP 0.0.
    const bool inPeriod = row.value(QStringLiteral("GLPeriod")).toInt() == period;
    out[0] = db::moneyValue(domestic);
    out[1] = db::moneyValue(inPeriod ? domestic : db::Money());
    out[2] = inPeriod ? quantity : QVariant(0.0);
    // out has a fourth slot only for these two reports, because rows adds a fourth calculated name
    // just for them.
    if (report == SalesReport::BySalesman)
        out[3] = core::TdmLookUps::fullName(row.value(QStringLiteral("FirstName")).toString(),
                                            row.value(QStringLiteral("LastName")).toString());
    else if (report == SalesReport::ByCustTypeItem)
        out[3] = row.value(QStringLiteral("CustomerName")).toString() + QStringLiteral("   ") +
                 row.value(QStringLiteral("Phone")).toString();
}

// The register's row values: each tax on the bucket of its letter, the subtotal without them
// and the subtotal in the company's currency.
void calculateInvoice(const report::DataSource& row, QVariantList& out)
{
    receivables::TaxBuckets buckets;
    // Buckets 0 to 2 read TaxableAmtCode1 to 3 and TaxableAmount1 to 3.
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        buckets.buckets[i] = {row.value(QStringLiteral("TaxableAmtCode") + n).toString(),
                              moneyOf(row.value(QStringLiteral("TaxableAmount") + n))};
    }
    const db::Money tax1 = buckets.taxOn(row.value(QStringLiteral("Tax1Code")).toString(),
                                         row.value(QStringLiteral("Tax1Rate")).toDouble());
    const db::Money tax2 = buckets.taxOn(row.value(QStringLiteral("Tax2Code")).toString(),
                                         row.value(QStringLiteral("Tax2Rate")).toDouble());
    // For example, an InvoiceAmount of 110 with tax1 10 and tax2 0 gives a subtotal of 100.
    const db::Money subtotal = moneyOf(row.value(QStringLiteral("InvoiceAmount"))) - tax1 - tax2;
    // The register converts with the Report rule, while the lines use the default rule.
    const core::ExchangeConversion rate(row.value(QStringLiteral("ExchangeRate")).toDouble(),
                                        core::ExchangeConversion::Rule::Report);
    out[0] = db::moneyValue(tax1);
    out[1] = db::moneyValue(tax2);
    out[2] = db::moneyValue(subtotal);
    out[3] = db::moneyValue(rate.convert(subtotal));
}

}  // namespace

// Returns a bitmask of the choices the report accepts; the constructor keeps only those.
int choiceBoxes(SalesReport report)
{
    switch (report) {
        case SalesReport::InvoiceRegister:
            // The register takes no choices; its statement binds only year and period.
            return 0;
        case SalesReport::ByType:
            return SalesmanBox | CustomerBox;
        case SalesReport::ByTypeItem:
        case SalesReport::ByCustTypeItem:
            return SalesmanBox | CustomerBox | ItemTypeBox;
        case SalesReport::BySalesman:
            return ItemTypeBox | ItemBox;
        case SalesReport::ByTypeItemCust:
        case SalesReport::ByCustomer:
        case SalesReport::ByCusType:
        case SalesReport::ByCusTypeCustomer:
            return SalesmanBox | ItemTypeBox | ItemBox;
    }
    // Reached only for a value outside the listed cases.
    return 0;
}

// For example, period 3 gives "Period: 03/" followed by the year.
QString periodCaption(int period, int year) { return QStringLiteral("Period: %1/%2").arg(twoDigits(period)).arg(year); }

QString periodColumnCaption(int period, int year)
{
    return QStringLiteral("------- Period %1/%2 ------").arg(twoDigits(period)).arg(year);
}

SalesAnalysisQuery::SalesAnalysisQuery(SalesReport report, int period, int year, const SalesChoices& choices)
    : report_(report), period_(period), year_(year)
{
    // Choices outside the report's boxes are left as choices_ was built, so they add no condition
    // or parameter.
    const int boxes = choiceBoxes(report);
    if (boxes & SalesmanBox) choices_.salesman = choices.salesman;
    if (boxes & CustomerBox) choices_.customer = choices.customer;
    if (boxes & ItemTypeBox) choices_.itemType = choices.itemType;
    if (boxes & ItemBox) choices_.item = choices.item;

    // The customer goes with the salesman above the type; by salesman the type takes the upper line.
    const struct {
        const SalesChoice& choice;
        const char* caption;
        bool upper;
    } parts[] = {
        {choices_.salesman, "Salesman: ", true},
        {choices_.customer, "Customer: ", report != SalesReport::ByType},
        {choices_.itemType, "Type: ", report == SalesReport::BySalesman},
        {choices_.item, "Item: ", false},
    };
    // Chosen parts go to the upper or lower line in the order salesman, customer, type, item. For
    // example, ByType with a salesman and a customer chosen puts "Salesman: …" above and
    // "Customer: …" below.
    for (const auto& part : parts)
        if (part.choice.id > 0)
            addPart(part.upper ? selection_ : selection2_, QString::fromLatin1(part.caption) + part.choice.text);
}

// Always the single-statement form, even for reports that rows reads customer by customer.
QString SalesAnalysisQuery::sql() const { return statement(false); }

QString SalesAnalysisQuery::statement(bool perCustomer) const
{
    // The register ignores the choices and takes only the exact period (=), while the analyses
    // take every period up to it.
    if (report_ == SalesReport::InvoiceRegister)
        return QStringLiteral(
            "SELECT I.InvoiceNo, I.InvoiceDate, I.InvoiceAmount, I.Tax1ID, I.Tax2ID, I.Tax1Code, I.Tax2Code, "
            "I.Tax1Rate, I.Tax2Rate, I.TaxableAmount1, I.TaxableAmount2, I.TaxableAmount3, I.TaxableAmtCode1, "
            "I.TaxableAmtCode2, I.TaxableAmtCode3, I.ExchangeRate, C.CustomerNo, C.CustomerName, Cu.CurrencyName\n"
            "From ARInv I LEFT OUTER JOIN Customer C on I.CustomerID = C.CustomerID\n"
            "LEFT OUTER JOIN Currency Cu ON I.CurrencyID = Cu.CurrencyID\n"
            "WHERE I.DeletedAt IS NULL AND (I.Posted = 1) AND (I.GLYear = :GLYear) AND (I.GLPeriod = :GLPeriod)\n"
            "ORDER BY I.InvoiceNo");
    const AnalysisQuery q = analysisQuery(report_);
    // Customer by customer the invoices are found by their customer: the other conditions
    // (+) leave SQLite no other index to start from.
    QString where = invoiceConditions(perCustomer);
    // IS, unlike =, lets a null key match lines whose invoice has no customer.
    if (perCustomer) where += QStringLiteral(" AND (I.CustomerID IS :KeyCustomerID)");
    if (choices_.itemType.id > 0) where += QStringLiteral(" AND (It.ItemTypeID = :ItemTypeID)");
    if (choices_.item.id > 0) where += QStringLiteral(" AND (D.ItemID = :ItemID)");
    return LineColumns + q.columns + QLatin1Char('\n') + LinesFrom + q.joins + where + QLatin1Char('\n') + q.order;
}

QString SalesAnalysisQuery::customerKeys() const
{
    const AnalysisQuery q = analysisQuery(report_);
    // Empty for reports without keyOrder, which tells rows to use one statement.
    if (q.keyOrder.isEmpty()) return {};
    // A customer's columns hold one value per group; taken as an aggregate, as every engine accepts.
    return QStringLiteral("SELECT I.CustomerID AS KeyCustomerID\nFROM ARInv I ") + CustomerOfInvoice + q.keyJoins +
           invoiceConditions(false) + QStringLiteral("\nGROUP BY I.CustomerID\nORDER BY ") + q.keyOrder;
}

QString SalesAnalysisQuery::invoiceConditions(bool offTheirIndexes) const
{
    // In SQLite a unary + on a column stops an index from being used for that term.
    const QString plus = offTheirIndexes ? QStringLiteral("+") : QString();
    QString where = QStringLiteral("WHERE I.DeletedAt IS NULL AND (%1I.Posted = 1) AND (%1I.GLYear = :GLYear) AND "
                                   "(%1I.GLPeriod <= :GLPeriod)")
                        .arg(plus);
    // C is joined in every analysis and in the key query, so this condition always resolves.
    if (choices_.salesman.id > 0) where += QStringLiteral(" AND (C.SalesmanID = :SalesmanID)");
    if (choices_.customer.id > 0) where += QStringLiteral(" AND (I.CustomerID = :CustomerID)");
    return where;
}

QVariantMap SalesAnalysisQuery::parameters() const
{
    // Year and period are always bound; the others only when chosen, matching the conditions built
    // from the same choices.
    QVariantMap p{{QStringLiteral("GLYear"), year_}, {QStringLiteral("GLPeriod"), period_}};
    if (choices_.salesman.id > 0) p.insert(QStringLiteral("SalesmanID"), choices_.salesman.id);
    if (choices_.customer.id > 0) p.insert(QStringLiteral("CustomerID"), choices_.customer.id);
    if (choices_.itemType.id > 0) p.insert(QStringLiteral("ItemTypeID"), choices_.itemType.id);
    if (choices_.item.id > 0) p.insert(QStringLiteral("ItemID"), choices_.item.id);
    return p;
}

std::unique_ptr<report::DataSource> SalesAnalysisQuery::rows(db::Database& db) const
{
    const QString keys = customerKeys();
    // The per-customer statement is used exactly when there is a key query, which goes to the
    // stream source along with it.
    auto rows = std::make_unique<report::SqlStreamSource>(db, statement(!keys.isEmpty()), keys);
    const QVariantMap params = parameters();
    for (auto it = params.begin(); it != params.end(); ++it) rows->setParameter(it.key(), it.value());
    if (report_ == SalesReport::InvoiceRegister)
        return std::make_unique<report::CalculatedDataSource>(
            std::move(rows),
            QStringList{QStringLiteral("Tax1Amount"), QStringLiteral("Tax2Amount"), QStringLiteral("Subtotal"),
                        QStringLiteral("SubDomestic")},
            &calculateInvoice);
    // The names give out's slots in order, so they must match what calculateLine writes to out[0]
    // through out[3].
    QStringList calculated{QStringLiteral("Domestic"), QStringLiteral("DomesticP"), QStringLiteral("QuantityP")};
    if (report_ == SalesReport::BySalesman) calculated << QStringLiteral("FullName");
    if (report_ == SalesReport::ByCustTypeItem) calculated << QStringLiteral("CustomerNamePhone");
    return std::make_unique<report::CalculatedDataSource>(
        std::move(rows), calculated,
        [report = report_, period = period_](const report::DataSource& row, QVariantList& out) {
            calculateLine(report, period, row, out);
        });
}

}  // namespace sales
