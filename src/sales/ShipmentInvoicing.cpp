#include "sales/ShipmentInvoicing.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "core/ExchangeConversion.h"
#include "core/ReadAhead.h"
#include "core/RunLookup.h"
#include "core/Session.h"
#include "inventory/StockLedger.h"
#include "ledger/JVWriter.h"
#include "ledger/PeriodTest.h"
#include "platform/db/Money.h"
#include "platform/db/StagedRows.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "receivables/InvoiceCustomer.h"
#include "receivables/InvoiceNumbering.h"
#include "receivables/InvoiceTotals.h"
#include "receivables/LineAmount.h"
#include "receivables/ReceivablesInvoicePosting.h"
#include "receivables/SaleBooking.h"
#include "sales/OrderLines.h"

namespace sales {

namespace {

// A quantity nearer to 0 than this is no quantity: the line is not invoiced.
constexpr double NoQuantity = 0.000001;

QString reason(const QString& why)
{
    return QStringLiteral("Pengiriman berikut tidak diposting karena ") + why + QStringLiteral(": ");
}

// Read as the values they are, not as QVariants: a run stages tens of thousands of them.
struct ShipmentLine {
    std::optional<int64_t> seq;
    std::optional<double> quantity;
    std::optional<int64_t> itemId;
    std::optional<db::Money> unitPrice, unitCost;
    QString taxCodes, itemOvDesc;
    std::optional<int64_t> warehouseId;
    double unitWgtGross = 0;
    // The lots the shipment was saved with; empty on a line saved without them.
    std::optional<double> lots;
    bool stocked = false;
    bool itemLive = false;
    db::Money itemCost;  // the item's cost by its costing method, for a cash sale

    bool invoiced() const { return quantity && std::fabs(*quantity) > NoQuantity; }
    std::optional<db::Money> amount() const
    {
        // Priced by the lots stored with the line, not by the item's weight as it is today.
        if (lots) return receivables::lineAmount(quantity ? lots : std::nullopt, unitPrice, 0);
        return receivables::lineAmount(quantity, unitPrice, unitWgtGross);
    }
};

struct Shipment {
    QString orderNo;
    std::optional<int64_t> orderId;  // the sales order it ships
    std::optional<int64_t> customerId, shiptoId, warehouseId;
    QString description;
    QDate shippedDate;
    int glYear = 0, glPeriod = 0;
    db::Money shippingCost;
    std::optional<double> discPC;
    std::optional<int64_t> discDays, netDays, currencyId;
    std::optional<double> exchangeRate;
    bool cod = false;
    std::optional<int64_t> tax1Id, tax2Id;
    QString tax1Code, tax2Code;
    std::optional<double> tax1Rate, tax2Rate;
    std::optional<int64_t> tax1Account, tax2Account, exchangeAccount;
    std::vector<ShipmentLine> lines;
};

// Invoices are written a chunk at a time, so a long run keeps to the same memory.
constexpr size_t WriteChunk = 512;

// The claimed shipments and their lines, read ahead a chunk at a time (core::ReadAhead) by one
// statement for the headers and one for the lines, driven from the counted keys; each customer
// and each item once for the run (core::RunLookup). Nothing a run writes changes what another
// shipment of it reads.
class ShipmentReader {
public:
    ShipmentReader(db::Database& db, const std::vector<core::CountedDocument>& counted)
        : header_(db,
                  "SELECT k.c0, S.OrderNo, S.CustomerID, S.ShiptoID, S.WarehouseID, S.Description,"
                  " S.ShippedDate, S.GLYear, S.GLPeriod, S.ShippingCost, S.OrderID\n"
                  "FROM staged_rows(:documents) k\n"
                  "INNER JOIN Shipment S ON S.ShipmentID = k.c0\n"
                  "ORDER BY k.rowid"),
          customers_(db,
                     "SELECT C.DiscPC, C.DiscDays, C.NetDays, C.COD, C.CurrencyID, CC.ExchangeRate,\n"
                     "C.Tax1ID, C.Tax1ExemptionNo, T1.TaxCode, T1.Rate, C.Tax2ID, C.Tax2ExemptionNo, T2.TaxCode,"
                     " T2.Rate,\n"
                     "T1.TaxGLAccountID, T2.TaxGLAccountID, GX.GLAccountID, C.CustomerID\n"
                     "FROM Customer C\n"
                     "LEFT OUTER JOIN Currency CC ON CC.CurrencyID = C.CurrencyID\n"
                     "LEFT OUTER JOIN Tax T1 ON T1.TaxID = C.Tax1ID\n"
                     "LEFT OUTER JOIN Tax T2 ON T2.TaxID = C.Tax2ID\n"
                     "LEFT JOIN GLAccnt GX ON GX.GLAccountID = CC.GainLossExchangeGLAccntID AND GX.DeletedAt IS NULL\n"
                     "WHERE C.CustomerID = :id",
                     customerTerms),
          lines_(db,
                 "SELECT k.c0, S.Seq, S.QtyShipped, S.ItemID, S.UnitPrice, S.UnitCost, S.TaxCodes, S.ItemOvDesc,"
                 " S.WarehouseID, S.QtyLot1\n"
                 "FROM staged_rows(:documents) k\n"
                 "INNER JOIN ShipDet S ON S.ShipmentID = k.c0\n"
                 "ORDER BY k.rowid, S.Seq"),
          items_(receivables::soldItems(db)),
          shipments_(counted, [this](const db::StagedRows& keys, auto& into) { read(keys, into); })
    {}

    // The shipment of `d`; nothing when no customer of it is found. The run may take what it
    // returns.
    Shipment* find(const core::CountedDocument& d) { return shipments_.find(d); }

private:
    using Shipments = core::ReadAhead<Shipment>;

    void read(const db::StagedRows& keys, std::unordered_map<int64_t, Shipment>& into)
    {
        // The headers first, then the chunk's customers at once, each shipment taking its
        // customer's terms.
        std::vector<std::pair<int64_t, Shipment>> headers;
        headers.reserve(keys.rows());  // the customers' lookups keep pointers to them
        std::vector<std::pair<std::pair<int64_t, Shipment>*, std::optional<int64_t>>> ofCustomer;
        Shipments::each(header_, keys, [&](const db::Statement& h) {
            auto& header = headers.emplace_back(h.getInt64(0), Shipment{});
            ofCustomer.emplace_back(&header, core::optionalInteger(h, 2));
            Shipment& s = header.second;
            s.orderNo = h.getText(1);
            s.shiptoId = core::optionalInteger(h, 3);
            s.warehouseId = core::optionalInteger(h, 4);
            s.description = h.getText(5);
            s.shippedDate = h.getDate(6);
            s.glYear = h.getInt(7);
            s.glPeriod = h.getInt(8);
            s.shippingCost = core::moneyAt(h, 9);
            s.orderId = core::optionalInteger(h, 10);
        });
        core::lookUpAll(customers_, ofCustomer, [&](std::pair<int64_t, Shipment>& read, const Shipment& terms) {
            // No customer, nothing to invoice it to: not found.
            if (!terms.customerId) return;
            Shipment& header = read.second;
            Shipment& s = into[read.first];
            s = terms;
            s.orderNo = std::move(header.orderNo);
            s.shiptoId = header.shiptoId;
            s.warehouseId = header.warehouseId;
            s.description = std::move(header.description);
            s.shippedDate = header.shippedDate;
            s.glYear = header.glYear;
            s.glPeriod = header.glPeriod;
            s.shippingCost = header.shippingCost;
            s.orderId = header.orderId;
        });
        Shipments::eachLine(lines_, keys, into, [](Shipment& s, const db::Statement& r) {
            ShipmentLine& l = s.lines.emplace_back();
            l.seq = core::optionalInteger(r, 1);
            l.quantity = core::optionalReal(r, 2);
            l.itemId = core::optionalInteger(r, 3);
            l.unitPrice = core::optionalMoney(r, 4);
            l.unitCost = core::optionalMoney(r, 5);
            l.taxCodes = r.getText(6);
            l.itemOvDesc = r.getText(7);
            // A line without a warehouse (brought in from an order) ships from the header's.
            l.warehouseId = core::optionalInteger(r, 8);
            if (!l.warehouseId) l.warehouseId = s.warehouseId;
            l.lots = core::optionalReal(r, 9);
        });
        std::vector<int64_t> items;
        for (const auto& [key, s] : into)
            for (const ShipmentLine& l : s.lines)
                if (l.itemId) items.push_back(*l.itemId);
        items_.expect(items);
        for (auto& [key, s] : into)
            for (ShipmentLine& l : s.lines) {
                const receivables::SoldItem& item = items_.of(l.itemId);
                l.unitWgtGross = item.unitWgtGross;
                l.stocked = item.stocked;
                l.itemLive = item.live;
                l.itemCost = item.unitCost;
            }
    }

    // What a shipment takes from its customer (terms, currency, taxes), read once per customer:
    // a shipment made of it with the customer's identifier, none without one.
    static Shipment customerTerms(const db::Statement& c)
    {
        Shipment s;
        s.discPC = core::optionalReal(c, 0);
        s.discDays = core::optionalInteger(c, 1);
        s.netDays = core::optionalInteger(c, 2);
        s.cod = !c.isNull(3) && c.getBool(3);
        s.currencyId = core::optionalInteger(c, 4);
        s.exchangeRate = core::optionalReal(c, 5);
        s.tax1Id = receivables::taxUnlessExempt(core::optionalInteger(c, 6), c.getText(7));
        if (s.tax1Id) {
            s.tax1Code = c.getText(8);
            s.tax1Rate = core::optionalReal(c, 9);
        }
        s.tax2Id = receivables::taxUnlessExempt(core::optionalInteger(c, 10), c.getText(11));
        if (s.tax2Id) {
            s.tax2Code = c.getText(12);
            s.tax2Rate = core::optionalReal(c, 13);
        }
        s.tax1Account = core::optionalId(c, 14);
        s.tax2Account = core::optionalId(c, 15);
        s.exchangeAccount = core::optionalId(c, 16);
        s.customerId = c.getInt64(17);
        return s;
    }

    db::Statement header_;
    core::RunLookup<Shipment> customers_;
    db::Statement lines_;
    core::RunLookup<receivables::SoldItem> items_;
    Shipments shipments_;
};

// An invoice worked out and waiting for its chunk's write.
struct StagedInvoice {
    int64_t shipmentId = 0;
    Shipment shipment;
    receivables::InvoiceTotals totals;
};

// Makes the claimed shipments into their invoices or cash sales, with statements prepared once
// per run: the invoices' headers and lines, and the invoice numbers on the shipments, are
// written a chunk at a time, numbered from the counter as one after the other.
class ShipmentWriter {
public:
    ShipmentWriter(db::Database& db, core::DocumentPosting& posting, const std::vector<core::CountedDocument>& counted,
                   bool postInvoices)
        : db_(db),
          posting_(posting),
          postInvoices_(postInvoices),
          reader_(db, counted),
          stock_(db),
          booking_(db, stock_, reason),
          vouchers_(db),
          cashAccount_(cashSaleAccount(db)),
          invoiceCounter_(db),
          insertInvoices_(db,
                          "INSERT INTO ARInv\n"
                          "(ARInvoiceID, InvoiceNo, CustomerID, ShiptoID, WarehouseID, Description, InvoiceDate,"
                          " InvoiceAmount, Owing, DiscPC, DiscDays, NetDays, COD, PurchaseOrderNo, GLPeriod, GLYear,"
                          " Printed, Posted, SOInvoice, CurrencyID, ExchangeRate, Tax1ID, Tax2ID, Tax1Code, Tax2Code,"
                          " Tax1Rate, Tax2Rate, ShipmentID, IsBalance, TaxableAmount1, TaxableAmount2, TaxableAmount3,"
                          " TaxableAmtCode1, TaxableAmtCode2, TaxableAmtCode3, ShippingCost)\n"
                          "SELECT c0, c1, c2, c3, c4, c5, c6, c7, c7, c8, c9, c10, c11, c12, c13, c14, 1, 0, 1, c15,"
                          " c16, c17, c18, c19, c20, c21, c22, c23, 0, c24, c25, c26, c27, c28, c29, c30\n"
                          "FROM staged_rows(:rows) ORDER BY rowid"),
          insertLines_(db,
                       "INSERT INTO ARInvDet\n"
                       "(ARInvoiceID, Seq, Quantity, ItemID, UnitPrice, UnitCost, TaxCodes, ItemOvDesc, WarehouseID)\n"
                       "SELECT c0, c1, c2, c3, c4, c5, c6, c7, c8 FROM staged_rows(:rows) ORDER BY rowid")
    {
        // The balances wait in the ledger until the run writes its history; an invoice posted at
        // once is posted after that write.
        stock_.holdOnHand();
    }

    void write(const core::CountedDocument& d)
    {
        Shipment* s = reader_.find(d);
        // Claimed as a shipment of an existing customer; a customer removed since the count
        // leaves nothing to invoice it to.
        if (!s) throw core::DocumentRefused(d.key.toString(), reason(QStringLiteral("konsumennya tidak ditemukan")));
        if (s->orderId && *s->orderId > 0) orders_.insert(*s->orderId);
        if (s->cod)
            writeCashSale(d.key, *s);
        else
            stageInvoice(d.key, std::move(*s));
        if (stagedInvoices_.size() + stagedInvoiceNos_.rows() >= WriteChunk) writeInvoices();
    }

    // What is still staged at the run's end: the invoices, then the cash sales' vouchers.
    void finish()
    {
        writeInvoices();
        writeCashSales();
        // The orders' goods moved with their shipments: each may complete.
        for (const int64_t order : orders_) settleOrderStatus(db_, order, /*complete=*/true);
    }

    // The invoices made by the run that their posting left unposted.
    std::vector<core::RefusedDocument> invoicesRefused_;

private:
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
        sale.rate = s.exchangeRate.value_or(0.0);
        const std::optional<bool> converted = cashAccount_->converts(s.currencyId, sale.rate);
        if (!converted) throw core::DocumentRefused(s.orderNo, reason(cashSaleNoRateReason()));
        sale.convertDebit = *converted;
        sale.warehouseId = int(s.warehouseId.value_or(0));
        sale.shipping = s.shippingCost;
        sale.buckets = t.buckets;
        sale.tax1Code = s.tax1Code;
        sale.tax2Code = s.tax2Code;
        sale.tax1Rate = s.tax1Rate.value_or(0.0);
        sale.tax2Rate = s.tax2Rate.value_or(0.0);
        sale.tax1Account = s.tax1Account;
        sale.tax2Account = s.tax2Account;
        sale.receivable = cashAccount_->id;
        sale.exchange = s.exchangeAccount;
        for (const ShipmentLine& l : s.lines) {
            if (!l.invoiced()) continue;
            receivables::SaleLine line;
            line.seq = int(l.seq.value_or(0));
            line.itemId = int(l.itemId.value_or(0));
            line.quantity = l.quantity;
            if (l.unitPrice) line.unitPrice = *l.unitPrice;
            line.lots = l.lots;
            line.unitWgtGross = l.unitWgtGross;
            line.stocked = l.stocked;
            line.itemLive = l.itemLive;
            line.unitCost = l.itemCost;
            line.warehouseId = int(l.warehouseId.value_or(0));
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
        if (s.customerId) jv.links.CustomerID = *s.customerId;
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
            // Its return takes the goods back at the cost they left at.
            cashCosts_.add(key).add(l.seq).add(l.unitCost);
            stock_.addHistory(moved, l.itemId, l.warehouseId, l.quantity, l.unitCost);
            stock_.changeOnHand(l.itemId, l.warehouseId,
                                l.quantity ? inventory::Quantity(-*l.quantity) : inventory::Quantity());
        }
        // The sale keeps its rate: its return pays back at it, whatever the currency's is then.
        stagedInvoiceNos_.add(key).add(CashSaleInvoiceNo).add(s.exchangeRate);
    }

    receivables::InvoiceTotals totals(const Shipment& s)
    {
        const receivables::DocumentTaxes taxes{s.tax1Code, s.tax1Rate.value_or(0.0), s.tax2Code,
                                               s.tax2Rate.value_or(0.0)};
        try {
            // A line's quantity times its price can leave what money holds as well as the sums.
            std::vector<receivables::TaxedLine> taxed;
            for (const ShipmentLine& l : s.lines)
                if (l.invoiced()) taxed.push_back({l.taxCodes, l.amount().value_or(db::Money())});
            return receivables::invoiceTotals(taxed, taxes, s.shippingCost);
        } catch (const receivables::TooManyTaxes&) {
            throw core::DocumentRefused(s.orderNo, reason(QStringLiteral("memakai lebih dari 3 kode pajak")));
        } catch (const db::MoneyOverflow&) {
            throw core::DocumentRefused(s.orderNo, reason(QStringLiteral("jumlahnya melebihi batas")));
        }
    }

    void stageInvoice(const QVariant& key, Shipment&& s)
    {
        // Everything the invoice holds is worked out before anything is written.
        const receivables::InvoiceTotals t = totals(s);
        // The order lines took the shipped quantities when the shipment was saved (core::OrderLink).
        // The stock row exists afterwards even for a line shipped at 0.
        for (const ShipmentLine& l : s.lines)
            if (l.stocked)
                stock_.changeShipped(int(l.itemId.value_or(0)), int(l.warehouseId.value_or(0)),
                                     l.quantity.value_or(0.0));
        stagedInvoices_.push_back({key.toLongLong(), std::move(s), t});

        // Where the company posts invoices at once, the new invoice is posted whole (voucher, stock,
        // balance) in this transaction; one it cannot post stays unposted and is named.
        if (postInvoices_) {
            const std::vector<receivables::DocumentNumbers> taken = writeInvoices();
            // The invoice's voucher and stock follow the cash sales' before it, in their order.
            writeCashSales();
            const receivables::ReceivablesInvoicePosting::Result r =
                receivables::ReceivablesInvoicePosting(db_).postOne(taken.back().id);
            invoicesRefused_.insert(invoicesRefused_.end(), r.refused.begin(), r.refused.end());
        }
    }

    static void stageHeader(db::StagedRows& rows, const StagedInvoice& invoice, const receivables::DocumentNumbers& n)
    {
        const Shipment& s = invoice.shipment;
        const auto& b = invoice.totals.buckets.buckets;
        rows.add(n.id)
            .add(n.number)
            .add(s.customerId)
            .add(s.shiptoId)
            .add(s.warehouseId)
            .add(s.description)
            .add(s.shippedDate)
            .add(invoice.totals.invoiceAmount)
            .add(s.discPC)
            .add(s.discDays)
            .add(s.netDays)
            .add(s.cod)
            .add(s.orderNo)
            .add(s.glPeriod)
            .add(s.glYear)
            .add(s.currencyId)
            .add(s.exchangeRate)
            .add(s.tax1Id)
            .add(s.tax2Id)
            .add(s.tax1Code)
            .add(s.tax2Code)
            .add(s.tax1Rate)
            .add(s.tax2Rate)
            .add(invoice.shipmentId)
            .add(b[0].amount)
            .add(b[1].amount)
            .add(b[2].amount)
            .add(b[0].letter)
            .add(b[1].letter)
            .add(b[2].letter)
            .add(s.shippingCost);
    }

    // Writes the staged invoices, numbered from the counter as one after the other, with one
    // statement for their headers and one for their lines, then every staged shipment's invoice
    // number, with its posted flag, by one statement. Returns the invoices' numbers.
    std::vector<receivables::DocumentNumbers> writeInvoices()
    {
        std::vector<receivables::DocumentNumbers> taken;
        if (!stagedInvoices_.empty()) {
            taken = invoiceCounter_.next(stagedInvoices_.size());
            headers_.clear();
            for (size_t k = 0; k < stagedInvoices_.size(); ++k) stageHeader(headers_, stagedInvoices_[k], taken[k]);
            headers_.bindTo(insertInvoices_, ":rows");
            try {
                insertInvoices_.exec();
                invoiceCounter_.storePast(taken.back());
            } catch (const db::DbError& e) {
                // The statement left nothing behind; one by one, each collision is stepped past.
                if (e.kind() != db::DbErrorKind::Duplicate) throw;
                for (size_t k = 0; k < stagedInvoices_.size(); ++k)
                    taken[k] = invoiceCounter_.write([&](const receivables::DocumentNumbers& n) {
                        headers_.clear();
                        stageHeader(headers_, stagedInvoices_[k], n);
                        headers_.bindTo(insertInvoices_, ":rows");
                        insertInvoices_.exec();
                    });
            }
            lines_.clear();
            for (size_t k = 0; k < stagedInvoices_.size(); ++k) {
                for (const ShipmentLine& l : stagedInvoices_[k].shipment.lines)
                    if (l.invoiced())
                        lines_.add(taken[k].id)
                            .add(l.seq)
                            .add(*l.quantity)
                            .add(l.itemId)
                            .add(l.unitPrice)
                            .add(l.unitCost)
                            .add(l.taxCodes)
                            .add(l.itemOvDesc)
                            .add(l.warehouseId);
                stagedInvoiceNos_.add(stagedInvoices_[k].shipmentId).add(taken[k].number).add(nullptr);
            }
            if (!lines_.empty()) {
                lines_.bindTo(insertLines_, ":rows");
                insertLines_.exec();
            }
            stagedInvoices_.clear();
        }
        // The shipments are marked posted by the same write.
        posting_.markPosted(stagedInvoiceNos_, "InvoiceNo = s.c1, ExchangeRate = s.c2");
        stagedInvoiceNos_.clear();
        return taken;
    }

    // The cash sales' vouchers and stock history staged so far, in their shipments' order.
    void writeCashSales()
    {
        vouchers_.writeStaged();
        stock_.writeHistory();
        cashCosts_.writeWith(db_,
                             "UPDATE ShipDet SET UnitCost = s.c2 FROM staged_rows(:rows) s\n"
                             "WHERE ShipDet.ShipmentID = s.c0 AND ShipDet.Seq = s.c1");
        cashCosts_.clear();
    }

    db::Database& db_;
    core::DocumentPosting& posting_;
    bool postInvoices_;
    ShipmentReader reader_;
    inventory::StockLedger stock_;
    receivables::SaleBooking booking_;
    ledger::JVWriter vouchers_;
    std::optional<CashSaleAccount> cashAccount_;
    receivables::InvoiceCounter invoiceCounter_;
    std::vector<StagedInvoice> stagedInvoices_;
    std::set<int64_t> orders_;  // of the shipments invoiced, each once
    db::StagedRows headers_{31}, lines_{9}, stagedInvoiceNos_{3}, cashCosts_{3};
    db::Statement insertInvoices_, insertLines_;
};

}  // namespace

std::optional<bool> CashSaleAccount::converts(std::optional<int64_t> saleCurrency, double rate) const
{
    if (currencyId && saleCurrency == currencyId) return false;
    if (!ownCurrency) return std::nullopt;
    return core::ExchangeConversion(rate).converts();
}

std::optional<CashSaleAccount> cashSaleAccount(db::Database& db)
{
    db::Statement st(db,
                     "SELECT G.GLAccountID, B.CurrencyID, C.ExchangeRate FROM GLAccnt G\n"
                     "LEFT JOIN Bank B ON B.BankID = (SELECT MIN(K.BankID) FROM Bank K WHERE K.BankGLAccountID ="
                     " G.GLAccountID AND K.DeletedAt IS NULL)\n"
                     "LEFT JOIN Currency C ON C.CurrencyID = B.CurrencyID\n"
                     "WHERE G.GLAccountID = :id AND G.DeletedAt IS NULL");
    st.bind(":id", CashSaleAccountID);
    if (!st.step()) return std::nullopt;
    CashSaleAccount a;
    a.id = st.getInt64(0);
    a.currencyId = core::optionalInteger(st, 1);
    // The company's own currency is the one that converts nothing.
    a.ownCurrency = !a.currencyId || st.isNull(2) || !core::ExchangeConversion(st.getDouble(2)).converts();
    return a;
}

QString cashSaleNoRateReason() { return QStringLiteral("mata uangnya tidak dapat dikurs ke mata uang akun kas"); }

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
    Result r;
    posting_.runInOneTransaction([&] {
        ShipmentWriter writer(db_, posting_, counted, postInvoices);
        r = posting_.post(
            counted, [&writer](const core::CountedDocument& d) { writer.write(d); }, step,
            core::DocumentPosting::Claim::MarkedAtEnd);
        writer.finish();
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
