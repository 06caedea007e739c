#include "sales/ShipmentInvoicing.h"

#include <cmath>
#include <optional>

#include "core/Session.h"
#include "inventory/StockLedger.h"
#include "ledger/JVWriter.h"
#include "ledger/PeriodTest.h"
#include "platform/db/Money.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "receivables/InvoiceCustomer.h"
#include "receivables/InvoiceNumbering.h"
#include "receivables/InvoiceTotals.h"
#include "receivables/LineAmount.h"
#include "receivables/ReceivablesInvoicePosting.h"
#include "receivables/SaleBooking.h"

namespace sales {

namespace {

// A quantity nearer to 0 than this is no quantity: the line is not invoiced.
constexpr double NoQuantity = 0.000001;

QString reason(const QString& why)
{
    return QStringLiteral("Pengiriman berikut tidak diposting karena ") + why + QStringLiteral(": ");
}

QVariant valueOf(const db::Statement& st, int column) { return st.isNull(column) ? QVariant() : st.getValue(column); }
db::Money moneyOf(const db::Statement& st, int column) { return st.isNull(column) ? db::Money() : st.getMoney(column); }
std::optional<db::Money> optionalMoney(const db::Statement& st, int column)
{
    return st.isNull(column) ? std::nullopt : std::optional<db::Money>(st.getMoney(column));
}

struct ShipmentLine {
    QVariant seq;
    std::optional<double> quantity;
    QVariant itemId, unitPrice, unitCost, taxCodes, itemOvDesc, warehouseId;
    double unitWgtGross = 0;
    // The lots the shipment was saved with; empty on a line saved without them.
    std::optional<double> lots;
    bool stocked = false;
    db::Money itemCost;  // the item's cost by its costing method, for a cash sale

    bool invoiced() const { return quantity && std::fabs(*quantity) > NoQuantity; }
    std::optional<db::Money> amount() const
    {
        // Priced by the lots stored with the line, not by the item's weight as it is today.
        const std::optional<db::Money> price =
            unitPrice.isNull() ? std::nullopt : std::optional<db::Money>(db::Money::fromRaw(unitPrice.toLongLong()));
        if (lots) return receivables::lineAmount(quantity ? lots : std::nullopt, price, 0);
        return receivables::lineAmount(quantity, price, unitWgtGross);
    }
};

struct Shipment {
    QString orderNo;
    QVariant orderId, customerId, shiptoId, warehouseId, description;
    QDate shippedDate;
    int glYear = 0, glPeriod = 0;
    db::Money orderAmount, shippingCost;
    QVariant discPC, discDays, netDays, currencyId, exchangeRate;
    bool cod = false;
    QVariant tax1Id, tax2Id, tax1Code, tax2Code, tax1Rate, tax2Rate;
    std::optional<int64_t> tax1Account, tax2Account, exchangeAccount;
    std::vector<ShipmentLine> lines;
};

// Makes one claimed shipment into its invoice or cash sale, with statements prepared once per run.
class ShipmentWriter {
public:
    ShipmentWriter(db::Database& db, bool postInvoices)
        : db_(db),
          postInvoices_(postInvoices),
          stock_(db),
          booking_(db, stock_, reason),
          vouchers_(db),
          cashAccount_(cashSaleAccount(db)),
          invoiceCounter_(db),
          header_(
              db,
              "SELECT S.OrderNo, S.OrderID, S.CustomerID, S.ShiptoID, S.WarehouseID, S.Description,"
              " S.ShippedDate, S.GLYear, S.GLPeriod, S.OrderAmount, S.ShippingCost,\n"
              "C.DiscPC, C.DiscDays, C.NetDays, C.COD, C.CurrencyID, CC.ExchangeRate,\n"
              "C.Tax1ID, C.Tax1ExemptionNo, T1.TaxCode, T1.Rate, C.Tax2ID, C.Tax2ExemptionNo, T2.TaxCode, T2.Rate,\n"
              "T1.TaxGLAccountID, T2.TaxGLAccountID, GX.GLAccountID\n"
              "FROM Shipment S\n"
              "INNER JOIN Customer C ON C.CustomerID = S.CustomerID\n"
              "LEFT OUTER JOIN Currency CC ON CC.CurrencyID = C.CurrencyID\n"
              "LEFT OUTER JOIN Tax T1 ON T1.TaxID = C.Tax1ID\n"
              "LEFT OUTER JOIN Tax T2 ON T2.TaxID = C.Tax2ID\n"
              "LEFT JOIN GLAccnt GX ON GX.GLAccountID = CC.GainLossExchangeGLAccntID AND GX.DeletedAt IS NULL\n"
              "WHERE S.ShipmentID = :ShipmentID"),
          lines_(db,
                 "SELECT S.Seq, S.QtyShipped, S.ItemID, S.UnitPrice, S.UnitCost, S.TaxCodes, S.ItemOvDesc,"
                 " S.WarehouseID, I.UnitWgtGross, IT.Inventory, S.QtyLot1, IT.CostingMethod, I.WgtAvgCost,"
                 " I.StandardCost\n"
                 "FROM ShipDet S\n"
                 "LEFT OUTER JOIN Item I ON I.ItemID = S.ItemID\n"
                 "LEFT OUTER JOIN ItemType IT ON IT.ItemTypeID = I.ItemTypeID\n"
                 "WHERE S.ShipmentID = :ShipmentID\n"
                 "ORDER BY S.Seq"),
          insertInvoice_(db,
                         "INSERT INTO ARInv\n"
                         "(ARInvoiceID, InvoiceNo, CustomerID, ShiptoID, WarehouseID, Description, InvoiceDate,"
                         " InvoiceAmount, Owing, DiscPC, DiscDays, NetDays, COD, PurchaseOrderNo, GLPeriod, GLYear,"
                         " Printed, Posted, SOInvoice, CurrencyID, ExchangeRate, Tax1ID, Tax2ID, Tax1Code, Tax2Code,"
                         " Tax1Rate, Tax2Rate, ShipmentID, IsBalance)\n"
                         "VALUES (:ARInvoiceID, :InvoiceNo, :CustomerID, :ShiptoID, :WarehouseID, :Description,"
                         " :InvoiceDate, 0, 0, :DiscPC, :DiscDays, :NetDays, :COD, :PurchaseOrderNo, :GLPeriod,"
                         " :GLYear, 0, 0, 1, :CurrencyID, :ExchangeRate, :Tax1ID, :Tax2ID, :Tax1Code, :Tax2Code,"
                         " :Tax1Rate, :Tax2Rate, :ShipmentID, 0)"),
          finishInvoice_(db,
                         "UPDATE ARInv\n"
                         "SET InvoiceAmount = :InvoiceAmount,\n"
                         "Owing = :Owing,\n"
                         "TaxableAmount1 = :TaxableAmount1,\n"
                         "TaxableAmount2 = :TaxableAmount2,\n"
                         "TaxableAmount3 = :TaxableAmount3,\n"
                         "TaxableAmtCode1 = :TaxableAmtCode1,\n"
                         "TaxableAmtCode2 = :TaxableAmtCode2,\n"
                         "TaxableAmtCode3 = :TaxableAmtCode3,\n"
                         "Posted=0,\n"
                         "Printed=1,\n"
                         "ShippingCost=:ShippingCost\n"
                         "WHERE ARInvoiceID =:ARInvoiceID"),
          insertLine_(db,
                      "INSERT INTO ARInvDet\n"
                      "(ARInvoiceID, Seq, Quantity, ItemID, UnitPrice, UnitCost, TaxCodes, ItemOvDesc, WarehouseID)\n"
                      "VALUES (:ARInvoiceID, :Seq, :Quantity, :ItemID, :UnitPrice, :UnitCost, :TaxCodes,:ItemOvDesc,"
                      " :WarehouseID)"),
          invoiceNo_(db,
                     "UPDATE Shipment\n"
                     "SET InvoiceNo = :InvoiceNo\n"
                     "WHERE ShipmentID = :ShipmentID")
    {}

    void write(const core::CountedDocument& d)
    {
        const Shipment s = read(d.key);
        if (s.cod)
            writeCashSale(d.key, s);
        else
            writeInvoice(d.key, s);
    }

private:
    Shipment read(const QVariant& key)
    {
        Shipment s;
        header_.bind(":ShipmentID", key);
        // Claimed as a shipment of an existing customer; a customer removed since the count
        // leaves nothing to invoice it to.
        if (!header_.step()) {
            header_.reset();
            throw core::DocumentRefused(key.toString(), reason(QStringLiteral("konsumennya tidak ditemukan")));
        }
        s.orderNo = header_.getText(0);
        s.orderId = valueOf(header_, 1);
        s.customerId = valueOf(header_, 2);
        s.shiptoId = valueOf(header_, 3);
        s.warehouseId = valueOf(header_, 4);
        s.description = valueOf(header_, 5);
        s.shippedDate = header_.getDate(6);
        s.glYear = header_.getInt(7);
        s.glPeriod = header_.getInt(8);
        s.orderAmount = moneyOf(header_, 9);
        s.shippingCost = moneyOf(header_, 10);
        s.discPC = valueOf(header_, 11);
        s.discDays = valueOf(header_, 12);
        s.netDays = valueOf(header_, 13);
        s.cod = !header_.isNull(14) && header_.getBool(14);
        s.currencyId = valueOf(header_, 15);
        s.exchangeRate = valueOf(header_, 16);
        s.tax1Id = receivables::taxUnlessExempt(valueOf(header_, 17), header_.getText(18));
        if (!s.tax1Id.isNull()) {
            s.tax1Code = valueOf(header_, 19);
            s.tax1Rate = valueOf(header_, 20);
        }
        s.tax2Id = receivables::taxUnlessExempt(valueOf(header_, 21), header_.getText(22));
        if (!s.tax2Id.isNull()) {
            s.tax2Code = valueOf(header_, 23);
            s.tax2Rate = valueOf(header_, 24);
        }
        s.tax1Account = core::optionalId(header_, 25);
        s.tax2Account = core::optionalId(header_, 26);
        s.exchangeAccount = core::optionalId(header_, 27);
        header_.reset();

        lines_.bind(":ShipmentID", key);
        while (lines_.step()) {
            ShipmentLine l;
            l.seq = valueOf(lines_, 0);
            if (!lines_.isNull(1)) l.quantity = lines_.getDouble(1);
            l.itemId = valueOf(lines_, 2);
            l.unitPrice = valueOf(lines_, 3);
            l.unitCost = valueOf(lines_, 4);
            l.taxCodes = valueOf(lines_, 5);
            l.itemOvDesc = valueOf(lines_, 6);
            l.warehouseId = valueOf(lines_, 7);
            l.unitWgtGross = lines_.isNull(8) ? 0.0 : lines_.getDouble(8);
            l.stocked = !lines_.isNull(9) && lines_.getBool(9);
            if (!lines_.isNull(10)) l.lots = lines_.getDouble(10);
            l.itemCost = receivables::itemUnitCost(lines_.isNull(11) ? 0 : lines_.getInt(11), optionalMoney(lines_, 12),
                                                   optionalMoney(lines_, 13));
            s.lines.push_back(std::move(l));
        }
        lines_.reset();
        return s;
    }

    // A cash sale is booked as an invoice whose receivable is the cash account: its voucher of
    // sales, taxes, shipping, cost of sales and inventory, and its goods leaving stock.
    void writeCashSale(const QVariant& key, const Shipment& s)
    {
        if (!ledger::isLedgerPeriod(s.glPeriod))
            throw core::DocumentRefused(s.orderNo, reason(QStringLiteral("periodenya di luar 1 sampai 12")));
        if (!cashAccount_)
            throw core::DocumentRefused(s.orderNo, reason(QStringLiteral("akun kas (nomor 1) tidak ada")));
        const receivables::InvoiceTotals t = totals(s);
        receivables::Sale sale;
        sale.number = s.orderNo;
        sale.amount = t.invoiceAmount;
        sale.rate = s.exchangeRate.toDouble();
        sale.warehouseId = s.warehouseId.toInt();
        sale.shipping = s.shippingCost;
        sale.buckets = t.buckets;
        sale.tax1Code = s.tax1Code.toString();
        sale.tax2Code = s.tax2Code.toString();
        sale.tax1Rate = s.tax1Rate.toDouble();
        sale.tax2Rate = s.tax2Rate.toDouble();
        sale.tax1Account = s.tax1Account;
        sale.tax2Account = s.tax2Account;
        sale.receivable = cashAccount_;
        sale.exchange = s.exchangeAccount;
        for (const ShipmentLine& l : s.lines) {
            if (!l.invoiced()) continue;
            receivables::SaleLine line;
            line.seq = l.seq.toInt();
            line.itemId = l.itemId.toInt();
            line.quantity = l.quantity;
            if (!l.unitPrice.isNull()) line.unitPrice = db::Money::fromRaw(l.unitPrice.toLongLong());
            line.lots = l.lots;
            line.unitWgtGross = l.unitWgtGross;
            line.stocked = l.stocked;
            line.unitCost = l.itemCost;
            line.warehouseId = l.warehouseId.toInt();
            sale.lines.push_back(line);
        }

        ledger::JVDocument jv;
        jv.GLYear = s.glYear;
        jv.GLPeriod = s.glPeriod;
        jv.Source = QStringLiteral("AR");
        jv.TransType = QStringLiteral("Inv");
        jv.TransDate = s.shippedDate;
        jv.TransDescription = QStringLiteral("Penjualan Tunai ") + s.orderNo;
        // A cash sale has no invoice: the history's jump to the invoice finds none rather
        // than an unrelated invoice carrying the shipment's identifier.
        if (!s.customerId.isNull()) jv.links.CustomerID = s.customerId.toLongLong();
        const std::vector<receivables::SoldStock> sold = booking_.book(sale, jv);

        vouchers_.stage(jv);
        const inventory::StockDocument moved{.glYear = s.glYear,
                                             .glPeriod = s.glPeriod,
                                             .type = inventory::StockMove::Sale,
                                             .date = s.shippedDate,
                                             .description = jv.TransDescription,
                                             .link = inventory::StockLink::Shipment,
                                             .linkId = key.toLongLong()};
        for (const receivables::SoldStock& l : sold) {
            stock_.addHistory(moved, l.itemId, l.warehouseId, l.quantity, l.unitCost);
            stock_.changeOnHand(l.itemId, l.warehouseId,
                                l.quantity ? inventory::Quantity(-*l.quantity) : inventory::Quantity());
        }
        setInvoiceNo(key, CashSaleInvoiceNo);
    }

    receivables::InvoiceTotals totals(const Shipment& s)
    {
        std::vector<receivables::TaxedLine> taxed;
        for (const ShipmentLine& l : s.lines)
            if (l.invoiced()) taxed.push_back({l.taxCodes.toString(), l.amount().value_or(db::Money())});
        const receivables::DocumentTaxes taxes{s.tax1Code.toString(), s.tax1Rate.toDouble(), s.tax2Code.toString(),
                                               s.tax2Rate.toDouble()};
        try {
            return receivables::invoiceTotals(taxed, taxes, s.shippingCost);
        } catch (const receivables::TooManyTaxes&) {
            throw core::DocumentRefused(s.orderNo, reason(QStringLiteral("memakai lebih dari 3 kode pajak")));
        } catch (const db::MoneyOverflow&) {
            throw core::DocumentRefused(s.orderNo, reason(QStringLiteral("jumlahnya melebihi batas")));
        }
    }

    void writeInvoice(const QVariant& key, const Shipment& s)
    {
        // Everything the invoice holds is worked out before anything is written.
        const receivables::InvoiceTotals t = totals(s);

        const receivables::DocumentNumbers taken = invoiceCounter_.write([&](const receivables::DocumentNumbers& n) {
            insertInvoice_.bind(":ARInvoiceID", n.id)
                .bind(":InvoiceNo", n.number)
                .bind(":CustomerID", s.customerId)
                .bind(":ShiptoID", s.shiptoId)
                .bind(":WarehouseID", s.warehouseId)
                .bind(":Description", s.description)
                .bind(":InvoiceDate", s.shippedDate)
                .bind(":DiscPC", s.discPC)
                .bind(":DiscDays", s.discDays)
                .bind(":NetDays", s.netDays)
                .bind(":COD", s.cod)
                .bind(":PurchaseOrderNo", s.orderNo)
                .bind(":GLPeriod", s.glPeriod)
                .bind(":GLYear", s.glYear)
                .bind(":CurrencyID", s.currencyId)
                .bind(":ExchangeRate", s.exchangeRate)
                .bind(":Tax1ID", s.tax1Id)
                .bind(":Tax2ID", s.tax2Id)
                .bind(":Tax1Code", s.tax1Code)
                .bind(":Tax2Code", s.tax2Code)
                .bind(":Tax1Rate", s.tax1Rate)
                .bind(":Tax2Rate", s.tax2Rate)
                .bind(":ShipmentID", key)
                .exec();
        });

        // The order lines took the shipped quantities when the shipment was saved (core::OrderLink).
        for (const ShipmentLine& l : s.lines) {
            if (l.invoiced()) {
                insertLine_.bind(":ARInvoiceID", taken.id)
                    .bind(":Seq", l.seq)
                    .bind(":Quantity", *l.quantity)
                    .bind(":ItemID", l.itemId)
                    .bind(":UnitPrice", l.unitPrice)
                    .bind(":UnitCost", l.unitCost)
                    .bind(":TaxCodes", l.taxCodes)
                    .bind(":ItemOvDesc", l.itemOvDesc)
                    .bind(":WarehouseID", l.warehouseId)
                    .exec();
            }
            // The stock row exists afterwards even for a line shipped at 0.
            if (l.stocked) stock_.changeShipped(l.itemId.toInt(), l.warehouseId.toInt(), l.quantity.value_or(0.0));
        }

        const auto& b = t.buckets.buckets;
        finishInvoice_.bind(":InvoiceAmount", t.invoiceAmount)
            .bind(":Owing", t.invoiceAmount)
            .bind(":TaxableAmount1", b[0].amount)
            .bind(":TaxableAmount2", b[1].amount)
            .bind(":TaxableAmount3", b[2].amount)
            .bind(":TaxableAmtCode1", b[0].letter)
            .bind(":TaxableAmtCode2", b[1].letter)
            .bind(":TaxableAmtCode3", b[2].letter)
            .bind(":ShippingCost", s.shippingCost)
            .bind(":ARInvoiceID", taken.id)
            .exec();
        setInvoiceNo(key, taken.number);

        // Where the company posts invoices at once, the new invoice is posted whole (voucher, stock,
        // balance) in this transaction; one it cannot post stays unposted and is named.
        if (postInvoices_) {
            // The invoice's voucher and stock follow the cash sales' before it, in their order.
            writeStaged();
            const receivables::ReceivablesInvoicePosting::Result r =
                receivables::ReceivablesInvoicePosting(db_).postOne(taken.id);
            invoicesRefused_.insert(invoicesRefused_.end(), r.refused.begin(), r.refused.end());
        }
    }

    void setInvoiceNo(const QVariant& key, const QString& invoiceNo)
    {
        invoiceNo_.bind(":InvoiceNo", invoiceNo).bind(":ShipmentID", key).exec();
    }

public:
    // The invoices made by the run that their posting left unposted.
    std::vector<core::RefusedDocument> invoicesRefused_;

    // The cash sales' vouchers and stock history staged so far, in their shipments' order.
    void writeStaged()
    {
        vouchers_.writeStaged();
        stock_.writeHistory();
    }

private:
    db::Database& db_;
    bool postInvoices_;
    inventory::StockLedger stock_;
    receivables::SaleBooking booking_;
    ledger::JVWriter vouchers_;
    std::optional<int64_t> cashAccount_;
    receivables::InvoiceCounter invoiceCounter_;
    db::Statement header_, lines_, insertInvoice_, finishInvoice_, insertLine_, invoiceNo_;
};

}  // namespace

std::optional<int64_t> cashSaleAccount(db::Database& db)
{
    db::Statement st(db, "SELECT GLAccountID FROM GLAccnt WHERE GLAccountID = :id AND DeletedAt IS NULL");
    st.bind(":id", CashSaleAccountID);
    return st.step() ? std::optional<int64_t>(st.getInt64(0)) : std::nullopt;
}

ShipmentInvoicing::ShipmentInvoicing(db::Database& db)
    : PostingKind(db, QStringLiteral("Shipment"), QStringLiteral("ShipmentID"), scope())
{}

QString ShipmentInvoicing::scope()
{
    return QStringLiteral("EXISTS (SELECT 1 FROM Customer C WHERE C.CustomerID = Shipment.CustomerID)");
}

QString ShipmentInvoicing::skipMessage()
{
    return QStringLiteral(
        "Satu atau lebih data pengiriman tidak dapat diposting\r\n karena mengalami perubahan atau dihapus sejak data "
        "terakhir ditampilkan");
}

QString ShipmentInvoicing::message(const Result& r) { return r.message(skipMessage()); }

ShipmentInvoicing::Result ShipmentInvoicing::postAll(const std::vector<core::CountedDocument>& counted,
                                                     const std::function<void()>& step)
{
    return run(counted, step, false);
}

ShipmentInvoicing::Result ShipmentInvoicing::CreateInvoice(qint64 shipmentId)
{
    db::Statement open(db_,
                       "SELECT 1 FROM Shipment S INNER JOIN Customer C ON C.CustomerID = S.CustomerID\n"
                       "WHERE S.ShipmentID = :ShipmentID AND S.Posted = 0 AND S.DeletedAt IS NULL");
    open.bind(":ShipmentID", static_cast<int64_t>(shipmentId));
    if (!open.step()) return {};
    open.reset();
    core::CompanyRecord company;
    company.load(db_);
    return run({posting_.read(QVariant(shipmentId))}, {}, company.flag(QStringLiteral("AutoCreateAR")));
}

ShipmentInvoicing::Result ShipmentInvoicing::run(const std::vector<core::CountedDocument>& counted,
                                                 const std::function<void()>& step, bool postInvoices)
{
    db::CheckpointAfterRun checkpoint(db_);
    Result r;
    posting_.runInOneTransaction([&] {
        ShipmentWriter writer(db_, postInvoices);
        r = posting_.post(
            counted, [&writer](const core::CountedDocument& d) { writer.write(d); }, step);
        writer.writeStaged();
        r.refused.insert(r.refused.end(), writer.invoicesRefused_.begin(), writer.invoicesRefused_.end());
    });
    return r;
}

void createInvoiceForShipment(db::Database& db, qint64 shipmentId, QWidget* parent)
{
    ShipmentInvoicing::Result r;
    try {
        ui::WaitCursor wait;
        r = ShipmentInvoicing(db).CreateInvoice(shipmentId);
    } catch (const core::DocumentPostingFailed& e) {
        if (e.skipped() > 0) ui::showInformation(ShipmentInvoicing::skipMessage(), parent);
        throw;
    }
    const QString message = ShipmentInvoicing::message(r);
    if (!message.isEmpty()) ui::showInformation(message, parent);
}

}  // namespace sales
