/*
 * Builds the data the invoice report prints from. The constructor runs one query that joins each
 * invoice to its customer, delivery address, warehouse, currency, taxes and first staff member. It
 * copies every column into a memory data set and appends the worked-out fields in CalculatedFields
 * order. answer() reads lines per invoice through lines() and caches them for the data set's
 * current row, so the report must move that row before asking for line variables. The free
 * functions build the terms text, the tax texts and a line's tax letters.
 */
#include "receivables/InvoicePrintData.h"

#include <QLocale>

#include "core/LookUpsData.h"
#include "core/Session.h"
#include "core/SharedRoutines.h"
#include "inventory/ItemLots.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetField.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"
#include "platform/ui/Formats.h"
#include "receivables/LineAmount.h"
#include "receivables/TaxBuckets.h"

namespace receivables {

namespace {

// The staff member is the first one of the shipment the invoice was made from; a typed
// invoice has none.
const char* const InvoiceSql =
    "SELECT I.*,\n"
    "C.CustomerNo, C.CustomerName, C.AddressLine1, C.AddressLine2, C.City, C.StateProv, C.ZipCode, C.Country,"
    " C.CustomerMessage,\n"
    "S.ShipToName, S.ShipToAddressLine1, S.ShipToAddressLine2, S.ShipToCity, S.ShipToStateProv, S.ShipToZipCode,"
    " S.ShipToCountry,\n"
    "W.WarehouseName,\n"
    "Cu.CurrencyName,\n"
    "T1.TaxDescription AS Tax1Description, T1.TaxName AS Tax1Name,\n"
    "T2.TaxDescription AS Tax2Description, T2.TaxName AS Tax2Name,\n"
    "TRIM(COALESCE(sm.FirstName, '') || ' ' || COALESCE(sm.LastName, '')) AS Salesman\n"
    "FROM ARInv I\n"
    "INNER JOIN Customer C ON I.CustomerID = C.CustomerID LEFT OUTER JOIN Shipto S ON I.ShiptoID = S.ShiptoID\n"
    "LEFT OUTER JOIN Warehse W ON W.WarehouseID = I.WarehouseID\n"
    "LEFT OUTER JOIN Currency Cu ON Cu.CurrencyID = I.CurrencyID\n"
    "LEFT OUTER Join Tax T1 ON T1.TaxID = I.Tax1ID\n"
    "LEFT OUTER Join Tax T2 ON T2.TaxID = I.Tax2ID\n"
    "LEFT JOIN Shipment sh ON sh.ShipmentID = I.ShipmentID\n"
    "LEFT JOIN Salesman sm ON sm.SalesmanID = sh.Salesman1ID\n";
// A deleted invoice is never printed.
const char* const AllUnprinted = "WHERE I.Printed = 0 AND I.DeletedAt IS NULL\n";
const char* const OneInvoice = "WHERE I.ARInvoiceID = :ARInvoiceID AND I.DeletedAt IS NULL\n";
// The full query is InvoiceSql, then one of the two filters, then this ordering.
const char* const ByNumber = "ORDER BY I.InvoiceNo";

// Must name the appended fields in the order the constructor appends them: three customer address
// lines, three ship-to lines, ShipAddress, Terms, the two tax texts, the two tax amounts and
// Subtotal. Rows only line up when addressLines() returns three lines each time.
const QStringList CalculatedFields = {QStringLiteral("AddressLine2P"),
                                      QStringLiteral("AddressLine3P"),
                                      QStringLiteral("AddressLine4P"),
                                      QStringLiteral("ShiptoAddressLine2P"),
                                      QStringLiteral("ShiptoAddressLine3P"),
                                      QStringLiteral("ShiptoAddressLine4P"),
                                      QStringLiteral("ShipAddress"),
                                      QStringLiteral("Terms"),
                                      QStringLiteral("Tax1DescriptionRate"),
                                      QStringLiteral("Tax2DescriptionRate"),
                                      QStringLiteral("Tax1Amount"),
                                      QStringLiteral("Tax2Amount"),
                                      QStringLiteral("Subtotal")};

// A null column counts as the default Money value.
db::Money moneyOf(const QVariant& v) { return v.isNull() ? db::Money() : v.value<db::Money>(); }

QString daysText(const QVariant& days) { return QString::number(days.toInt()); }

}  // namespace

QString printedInvoiceTerms(bool cod, double discPC, const QVariant& discDays, const QVariant& netDays)
{
    QString terms = QStringLiteral("Terms: ");
    // A cash invoice prints no discount and no net days.
    if (cod) return terms + QStringLiteral("Tunai");
    // The C locale keeps a decimal point, and the shortest form drops trailing zeros: 2.5 with 10
    // days gives "2.5% 10   ", and 2.0 gives "2% ".
    if (discPC > 0)
        terms += QLocale::c().toString(discPC, 'g', QLocale::FloatingPointShortest) + QStringLiteral("% ") +
                 (discDays.isNull() ? QStringLiteral("0") : daysText(discDays)) + QStringLiteral("   ");
    if (netDays.isNull())
        terms += QStringLiteral("Net 0");
    else if (netDays.toInt() == 0)
        terms += QStringLiteral("Bayar saat penerimaan item");
    else
        terms += QStringLiteral("Net ") + daysText(netDays);
    // The finished text is cut to 60 characters.
    return terms.left(60);
}

QString taxDescriptionRate(const QString& description, const QString& taxName, double rate)
{
    // The match on Quebec is case-sensitive and may fall anywhere in the tax name.
    if (taxName.contains(QStringLiteral("Quebec")) || rate <= 0) return description;
    return description + QStringLiteral(" @ ") + QLocale::c().toString(rate, 'g', QLocale::FloatingPointShortest) +
           QStringLiteral("%");
}

QString applicableTaxCodes(const QString& lineCodes, const QString& tax1Code, const QString& tax2Code)
{
    QString codes;
    // Only the line's first three letters are checked, each against the first character of the two
    // tax codes. With "PQG", tax 1 "G" and no tax 2, the result is "G".
    for (const QChar c : lineCodes.left(3))
        if ((!tax1Code.isEmpty() && c == tax1Code.at(0)) || (!tax2Code.isEmpty() && c == tax2Code.at(0))) codes += c;
    return codes;
}

InvoicePrintData::InvoicePrintData(db::Database& db, std::optional<qint64> invoiceId) : db_(db)
{
    // The company record as it stands now, read once for the whole run.
    core::CompanyRecord company;
    company.load(db_);
    companyName_ = company.text(QStringLiteral("CompanyName"));
    phone_ = company.BussinessPhone();
    address_ = company.text(QStringLiteral("AddressLine1")) + QLatin1Char(' ') +
               company.text(QStringLiteral("AddressLine2")) + QStringLiteral(" - ") +
               company.text(QStringLiteral("AddressLine3"));

    report::SqlDataSource read(db_, QString::fromLatin1(InvoiceSql) +
                                        QString::fromLatin1(invoiceId ? OneInvoice : AllUnprinted) +
                                        QString::fromLatin1(ByNumber));
    // Only the single-invoice filter has a parameter to bind.
    if (invoiceId) read.setParameter(QStringLiteral("ARInvoiceID"), qlonglong(*invoiceId));
    read.open();

    const QStringList fields = read.fields();
    invoices_ = std::make_unique<report::MemoryDataSource>(fields + CalculatedFields);
    for (read.first(); !read.eof(); read.next()) {
        auto v = [&](const char* name) { return read.value(QString::fromLatin1(name)); };
        auto s = [&](const char* name) { return read.value(QString::fromLatin1(name)).toString(); };
        QVariantList row;
        // Every query column comes first, in query order, so the leading values match the names in
        // `fields`.
        for (int i = 0; i < fields.size(); ++i) row.append(read.value(i));

        const QStringList address =
            core::TdmLookUps::addressLines(s("AddressLine2"), s("City"), s("StateProv"), s("ZipCode"), s("Country"));
        const QStringList shipTo = core::TdmLookUps::addressLines(s("ShipToAddressLine2"), s("ShipToCity"), s("ShipToStateProv"),
                                                       s("ShipToZipCode"), s("ShipToCountry"));
        for (const QString& line : address) row.append(line);
        for (const QString& line : shipTo) row.append(line);
        // ShipAddress joins the customer's address lines with spaces, not the ship-to ones.
        row.append(address.join(QLatin1Char(' ')));
        row.append(printedInvoiceTerms(v("COD").toBool(), v("DiscPC").toDouble(), v("DiscDays"), v("NetDays")));
        row.append(taxDescriptionRate(s("Tax1Description"), s("Tax1Name"), v("Tax1Rate").toDouble()));
        row.append(taxDescriptionRate(s("Tax2Description"), s("Tax2Name"), v("Tax2Rate").toDouble()));

        TaxBuckets buckets;
        // Buckets 0 to 2 are filled from the columns TaxableAmtCode1 to 3 and TaxableAmount1 to 3.
        for (int k = 0; k < 3; ++k) {
            const QString n = QString::number(k + 1);
            buckets.buckets[size_t(k)] = {read.value(QStringLiteral("TaxableAmtCode") + n).toString(),
                                          moneyOf(read.value(QStringLiteral("TaxableAmount") + n))};
        }
        // An invoice without a tax 1 code gets a zero tax 1, so that tax takes nothing off the
        // subtotal below.
        const db::Money tax1 =
            s("Tax1Code").isEmpty() ? db::Money() : buckets.taxOn(s("Tax1Code"), v("Tax1Rate").toDouble());
        const db::Money tax2 =
            s("Tax2Code").isEmpty() ? db::Money() : buckets.taxOn(s("Tax2Code"), v("Tax2Rate").toDouble());
        // A tax the invoice does not have prints no amount, not a bare 0.00.
        row.append(s("Tax1Code").isEmpty() ? QVariant() : QVariant::fromValue(tax1));
        row.append(s("Tax2Code").isEmpty() ? QVariant() : QVariant::fromValue(tax2));
        // Subtotal is the invoice amount less the two taxes just worked out: 110.00 with taxes of
        // 10.00 and 0 gives 100.00.
        row.append(QVariant::fromValue(moneyOf(v("InvoiceAmount")) - tax1 - tax2));
        invoices_->addRow(std::move(row));
    }
    // The current row starts at the first invoice, which is where answer() reads from.
    invoices_->first();
}

InvoicePrintData::~InvoicePrintData() = default;

report::MemoryDataSource& InvoicePrintData::invoices() { return *invoices_; }

QList<qint64> InvoicePrintData::invoiceIds() const
{
    QList<qint64> ids;
    // The walk leaves the data set back on its first row, whatever row was current before.
    const int key = invoices_->fieldIndex(QStringLiteral("ARInvoiceID"));
    for (invoices_->first(); !invoices_->eof(); invoices_->next()) ids.append(invoices_->value(key).toLongLong());
    invoices_->first();
    return ids;
}

std::vector<PrintedInvoiceLine> InvoicePrintData::lines(qint64 invoiceId) const
{
    std::vector<PrintedInvoiceLine> out;
    db::Statement st(db_,
                     "SELECT It.ItemDescription, D.Quantity, D.UnitPrice, It.UnitWgtGross, D.TaxCodes, I.Tax1Code,"
                     " I.Tax2Code\n"
                     "FROM ARInvDet D\n"
                     "JOIN ARInv I ON I.ARInvoiceID = D.ARInvoiceID\n"
                     "LEFT OUTER JOIN Item It ON It.ItemID = D.ItemID\n"
                     "WHERE D.ARInvoiceID = :ARInvoiceID\n"
                     "ORDER BY D.Seq");
    st.bind(":ARInvoiceID", int64_t(invoiceId));
    while (st.step()) {
        PrintedInvoiceLine l;
        l.itemDescription = st.getText(0);
        l.quantity = st.isNull(1) ? 0.0 : st.getDouble(1);
        l.unitPrice = st.isNull(2) ? db::Money() : st.getMoney(2);
        l.unitWgtGross = st.isNull(3) ? 0.0 : st.getDouble(3);
        // A null quantity or price goes to lineAmount() as empty, and lineAmount() decides the
        // amount; an empty result becomes 0.
        l.extAmount = lineAmount(st.isNull(1) ? std::nullopt : std::optional<double>(l.quantity),
                                 st.isNull(2) ? std::nullopt : std::optional<db::Money>(l.unitPrice), l.unitWgtGross)
                          .value_or(db::Money());
        // Columns 5 and 6 are the invoice's own tax codes, repeated on every line by the join.
        l.applicableTaxCodes = applicableTaxCodes(st.getText(4), st.getText(5), st.getText(6));
        out.push_back(std::move(l));
    }
    return out;
}

void InvoicePrintData::answer(const QString& name, QVariant& value)
{
    if (name == QLatin1String("CompanyName")) {
        value = companyName_;
        return;
    }
    if (name == QLatin1String("Phone")) {
        value = phone_;
        return;
    }
    if (name == QLatin1String("Address")) {
        value = address_;
        return;
    }
    // The company values are answered even past the last invoice; every name below needs a current
    // row.
    if (invoices_->eof()) return;
    if (name == QLatin1String("Admin")) {
        value = invoices_->value(QStringLiteral("Salesman"));
        return;
    }
    static const char* const lineVariables[] = {"No", "Item", "Tonnage", "Prices", "Subtotal"};
    for (const char* prefix : lineVariables) {
        const QString p = QString::fromLatin1(prefix);
        // The name must be the prefix plus exactly one more character: "Item3" passes this check,
        // "Item10" does not.
        if (!name.startsWith(p) || name.size() != p.size() + 1) continue;
        // A non-digit gives -1, and like 0, 8 or 9 it returns with value untouched.
        const int k = name.at(p.size()).digitValue();
        if (k < 1 || k > 7) return;
        const qint64 id = invoices_->value(QStringLiteral("ARInvoiceID")).toLongLong();
        // Lines are fetched once per invoice and reused for every line variable until the current
        // row moves to another invoice.
        if (id != linesOf_) {
            lines_ = lines(id);
            linesOf_ = id;
        }
        // A line number past the invoice's last line leaves value untouched.
        if (size_t(k) > lines_.size()) return;
        const PrintedInvoiceLine& l = lines_[size_t(k - 1)];
        // Unit prices and line amounts both print with the whole-number mask "#,##0".
        const QString whole = QStringLiteral("#,##0");
        const auto money = [&whole](db::Money m) {
            return ui::formatMoney(db::variantToMoney(report::printedValue(db::moneyValue(m), whole)), whole);
        };
        // The five prefixes start with different letters, so the first letter picks the variable
        // and "Subtotal" takes the default.
        switch (prefix[0]) {
            case 'N':
                value = QString::number(k);
                break;
            case 'I':
                value = l.itemDescription;
                break;
            case 'T':
                value = inventory::lineWeightText(l.quantity, l.unitWgtGross);
                break;
            case 'P':
                value = money(l.unitPrice);
                break;
            default:
                value = money(l.extAmount);
                break;
        }
        return;
    }
}

}  // namespace receivables
