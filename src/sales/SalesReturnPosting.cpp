#include "sales/SalesReturnPosting.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "core/ExchangeConversion.h"
#include "core/ReadAhead.h"
#include "core/ReturnedInvoice.h"
#include "inventory/ItemAccounts.h"
#include "inventory/StockLedger.h"
#include "ledger/JVWriter.h"
#include "ledger/LiveAccounts.h"
#include "platform/db/DbError.h"
#include "receivables/CustomerBalance.h"
#include "receivables/LineAmount.h"
#include "receivables/SaleBooking.h"
#include "receivables/TaxBuckets.h"
#include "sales/ShipmentInvoicing.h"

namespace sales {

namespace {

QString reason(const QString& why)
{
    return QStringLiteral("Retur berikut tidak diposting karena ") + why + QStringLiteral(": ");
}

// The invoice made from a shipment that reached the ledger first: posting an invoice writes its
// voucher, so a posted one is one with a voucher of its own.
const core::ReturnedInvoice::Kind ShipmentInvoice{"ARInv",
                                                  "ARInvoiceID",
                                                  "ShipmentID",
                                                  "I.Posted",
                                                  "I.Posted DESC, I.ARInvoiceID",
                                                  "COALESCE(I.DiscTakenAmount, 0) + COALESCE(I.WriteOffAmount, 0)",
                                                  QStringLiteral(" - SO Retur "),
                                                  60};

// What a return reads of the invoice's lines of one item (those of positive quantity): whether
// there are any, and the first unit cost and warehouse among them. A return on an unposted
// invoice changes them (see ReturnedLines), and a later return of the run reads them changed.
struct SoldLines {
    bool any = false;
    std::optional<db::Money> unitCost;
    std::optional<int> warehouseId;
};

struct ReturnLine {
    int itemId = 0;
    int warehouseId = 0;
    inventory::Quantity quantity;
    std::optional<db::Money> unitPrice, unitCost;
    QString taxCodes, description;
    bool stocked = false;
    db::Money amount;  // what the customer is credited, before tax
    db::Money cost;    // moved from cost of sales back into inventory
    inventory::ItemAccount costOfGoods, inventory;
    SoldLines sold;  // on the invoice, as the return read them
};

struct Tax {
    QString code;
    double rate = 0;
    std::optional<int64_t> account;
    db::Money amount;
};

// What a return reads of its invoice that the run's returns change: its tax buckets, its rate
// and its last line.
struct InvoiceState {
    receivables::TaxBuckets buckets;
    std::optional<double> rate;
    bool keepsRate = false;  // posted: a return leaves its rate alone
    int lastSeq = 0;
};

struct Return {
    QString returnNo;
    int glYear = 0, glPeriod = 0;
    QDate date;
    int64_t shipmentId = 0, customerId = 0;
    db::Money amount;  // the lines and their taxes, in the customer's currency
    double rate = 0;   // the invoice's (else the currency's) rate the voucher converts at
    QString description;
    std::vector<ReturnLine> lines;
    std::optional<core::ReturnedInvoice::Invoice> invoice;
    InvoiceState invoiceBefore;              // as the return found it
    receivables::TaxBuckets invoiceBuckets;  // the invoice's after the return
    ledger::JVDocument jv;
};

// A claimed return as read with its chunk: its header, its invoice as stored and its lines.
struct ReturnRead {
    struct Line {
        int itemId = 0;
        std::optional<int64_t> item;  // as the line names it
        bool itemFound = false;
        inventory::Quantity quantity;
        std::optional<db::Money> unitPrice, ownCost, shippedCost, itemCost;
        double weight = 0;
        bool stocked = false;
        QString taxCodes, description;
        SoldLines sold;  // on the invoice, as stored
        std::optional<int> shippedWarehouse;
        std::optional<int64_t> seq;
    };
    QString returnNo, orderNo;
    int glYear = 0, glPeriod = 0;
    QDate date;
    int64_t shipmentId = 0, customerId = 0;
    int returnWarehouse = 0;
    std::optional<int64_t> receivablesAccount, exchangeAccount;
    bool cashSale = false, customerFound = false;
    double currencyRate = 0;
    std::optional<int64_t> currencyId;   // the customer's
    std::optional<double> cashSaleRate;  // the rate its cash sale was booked at
    Tax taxes[2], invoiceTaxes[2];
    std::optional<core::ReturnedInvoice::Invoice> invoice;
    InvoiceState invoiceState;  // as stored
    std::optional<int> invoiceWarehouse;
    std::vector<Line> lines;
};

// The returned goods on the invoice: lines of negative quantity after its last, with its tax
// buckets as they are after the return. An invoice not yet posted also keeps the rate and the
// unit cost the return took, so that its posting books the sale of those goods the same way
// (see receivables::ReceivablesInvoicePosting): the goods leave and come back at one cost.
// The lines and unit costs are written a chunk at a time, the invoices once at the end of the
// run; until then a later return reads what the run left from here.
class ReturnedLines {
public:
    static constexpr size_t Chunk = 4096;

    explicit ReturnedLines(db::Database& db) : db_(db) {}

    const InvoiceState* invoice(int64_t id) const
    {
        const auto it = invoiceAt_.find(id);
        return it == invoiceAt_.end() ? nullptr : &invoices_[it->second].second;
    }
    const SoldLines* sold(int64_t invoiceId, int itemId) const
    {
        const auto it = sold_.find({invoiceId, itemId});
        return it == sold_.end() ? nullptr : &it->second;
    }

    void add(const Return& r)
    {
        const int64_t id = r.invoice->id;
        const auto [at, added] = invoiceAt_.try_emplace(id, invoices_.size());
        if (added) invoices_.emplace_back(id, r.invoiceBefore);
        InvoiceState& invoice = invoices_[at->second].second;
        const QString note = QStringLiteral("Retur ") + r.returnNo;
        for (const ReturnLine& l : r.lines) {
            if (!l.quantity || *l.quantity == 0) continue;
            SoldLines& sold = sold_.try_emplace({id, l.itemId}, l.sold).first->second;
            const double quantity = -*l.quantity;
            lines_.add(id).add(++invoice.lastSeq).add(quantity).add(l.itemId);
            if (l.warehouseId)
                lines_.add(l.warehouseId);
            else
                lines_.add(nullptr);
            lines_.add(l.unitPrice).add(l.unitCost).add(l.taxCodes).add(l.description).add(note);
            // A line of positive quantity (goods taken back negative) joins the sold ones, last.
            if (quantity > 0) {
                sold.any = true;
                if (!sold.unitCost) sold.unitCost = l.unitCost;
                if (!sold.warehouseId && l.warehouseId) sold.warehouseId = l.warehouseId;
            }
            if (!r.invoice->posted && l.stocked && l.unitCost) {
                const auto [cost, first] = costAt_.try_emplace({id, l.itemId}, costs_.size());
                if (first)
                    costs_.push_back({id, l.itemId, *l.unitCost});
                else
                    costs_[cost->second].unitCost = *l.unitCost;
                if (sold.any) sold.unitCost = *l.unitCost;
            }
        }
        invoice.buckets = r.invoiceBuckets;
        // As stored and read again: a free bucket keeps no amount.
        for (receivables::TaxBucket& b : invoice.buckets.buckets)
            if (b.letter.isEmpty()) b.amount = db::Money();
        if (!invoice.keepsRate) invoice.rate = r.rate;
        if (lines_.rows() >= Chunk) writeLines();
    }

    // The lines and unit costs staged so far.
    void writeLines()
    {
        if (!lines_.empty()) {
            if (!insert_)
                insert_.emplace(
                    db_,
                    "INSERT INTO ARInvDet (ARInvoiceID, Seq, Quantity, ItemID, WarehouseID, UnitPrice,"
                    " UnitCost, TaxCodes, ItemOvDesc, Notes)\n"
                    "SELECT c0, c1, c2, c3, c4, c5, c6, c7, c8, c9 FROM staged_rows(:lines) ORDER BY rowid");
            lines_.bindTo(*insert_, ":lines");
            insert_->exec();
            lines_.clear();
        }
        // After the lines: a returned line of positive quantity takes the cost as well. Found by
        // the invoice's key (`+` keeps the planner off the item's index: an item's lines over all
        // invoices can be many).
        if (!costs_.empty()) {
            db::StagedRows costs(3);
            for (const Cost& c : costs_) costs.add(c.invoiceId).add(c.itemId).add(c.unitCost);
            costs.writeWith(db_,
                            "UPDATE ARInvDet SET UnitCost = s.c2\n"
                            "FROM staged_rows(:rows) s\n"
                            "WHERE ARInvDet.ARInvoiceID = s.c0 AND +ARInvDet.ItemID = s.c1"
                            " AND ARInvDet.Quantity > 0 AND ARInvDet.UnitCost IS NOT s.c2");
            costs_.clear();
            costAt_.clear();
        }
    }

    // Everything staged, the invoices' buckets and rates last; at the end of the run.
    void write()
    {
        writeLines();
        if (invoices_.empty()) return;
        db::StagedRows rows(8);
        for (const auto& [id, invoice] : invoices_) {
            rows.add(id);
            for (const receivables::TaxBucket& b : invoice.buckets.buckets) {
                if (b.letter.isEmpty())
                    rows.add(nullptr).add(nullptr);
                else
                    rows.add(b.letter).add(b.amount);
            }
            rows.add(invoice.rate.value_or(0.0));
        }
        rows.writeWith(db_,
                       "UPDATE ARInv SET TaxableAmtCode1 = s.c1, TaxableAmount1 = s.c2, TaxableAmtCode2 = s.c3,"
                       " TaxableAmount2 = s.c4, TaxableAmtCode3 = s.c5, TaxableAmount3 = s.c6,"
                       " ExchangeRate = CASE WHEN Posted = 1 THEN ExchangeRate ELSE s.c7 END\n"
                       "FROM staged_rows(:rows) s\n"
                       "WHERE ARInv.ARInvoiceID = s.c0");
        invoices_.clear();
        invoiceAt_.clear();
        sold_.clear();
    }

private:
    struct Cost {
        int64_t invoiceId;
        int itemId;
        db::Money unitCost;
    };
    db::Database& db_;
    std::optional<db::Statement> insert_;
    db::StagedRows lines_{10};
    std::vector<std::pair<int64_t, InvoiceState>> invoices_;
    std::unordered_map<int64_t, size_t> invoiceAt_;
    std::map<std::pair<int64_t, int>, SoldLines> sold_;
    std::vector<Cost> costs_;
    std::map<std::pair<int64_t, int>, size_t> costAt_;
};

// Reads the claimed returns a chunk at a time and works out everything each writes; refuses one
// before anything of it is written. What an earlier return of the run changed on the same
// invoice (its amount and description, buckets, rate, last line, the sold lines' unit cost) is
// read as the run left it: ReturnedLines and ReturnedInvoice keep it in memory until they write.
class ReturnReader {
public:
    ReturnReader(db::Database& db, int64_t returnAccount, core::ReturnedInvoice& invoices,
                 const ReturnedLines& returned, inventory::StockLedger& stock,
                 const std::vector<core::CountedDocument>& counted);

    Return read(const core::CountedDocument& d);

private:
    void readChunk(const db::StagedRows& keys, std::unordered_map<int64_t, ReturnRead>& into);

    db::Database& db_;
    int64_t returnAccount_;
    core::ReturnedInvoice& invoices_;
    const ReturnedLines& returned_;
    inventory::StockLedger& stock_;
    inventory::ItemAccounts accounts_;
    std::optional<CashSaleAccount> cashAccount_;
    QDate today_;  // the day of posting, the vouchers' date: taken once for the run
    db::Statement headers_, lines_, invoiceLines_, shipmentLines_;
    core::RunLookup<receivables::SoldItem> items_;
    using Returns = core::ReadAhead<ReturnRead>;
    Returns returns_;
};

ReturnReader::ReturnReader(db::Database& db, int64_t returnAccount, core::ReturnedInvoice& invoices,
                           const ReturnedLines& returned, inventory::StockLedger& stock,
                           const std::vector<core::CountedDocument>& counted)
    : db_(db),
      returnAccount_(returnAccount),
      invoices_(invoices),
      returned_(returned),
      stock_(stock),
      accounts_(db),
      cashAccount_(cashSaleAccount(db)),
      today_(QDate::currentDate()),
      headers_(db,
               "SELECT s.c0, R.ReturnNo, R.GLYear, R.GLPeriod, R.ReturnDate, R.ShipmentID, R.CustomerID,"
               " R.WarehouseID, O.OrderNo, GA.GLAccountID, C.CustomerID,\n"
               "R.Tax1Code, R.Tax1Rate, T1.TaxGLAccountID, R.Tax2Code, R.Tax2Rate, T2.TaxGLAccountID,"
               " O.InvoiceNo = :cashSale, CC.ExchangeRate, GX.GLAccountID,\n" +
                   invoices.columns() +
                   ",\n"
                   "I.Tax1Code, I.Tax1Rate, IT1.TaxGLAccountID, I.Tax2Code, I.Tax2Rate, IT2.TaxGLAccountID,\n"
                   "I.TaxableAmtCode1, I.TaxableAmount1, I.TaxableAmtCode2, I.TaxableAmount2,"
                   " I.TaxableAmtCode3, I.TaxableAmount3, I.WarehouseID, I.ExchangeRate, I.Posted = 1, C.CurrencyID,"
                   " O.ExchangeRate\n"
                   "FROM staged_rows(:documents) s\n"
                   "JOIN SOReturn R ON R.SOReturnID = s.c0\n"
                   "LEFT JOIN Customer C ON C.CustomerID = R.CustomerID\n"
                   "LEFT JOIN Shipment O ON O.ShipmentID = R.ShipmentID\n"
                   "LEFT JOIN Currency CC ON CC.CurrencyID = C.CurrencyID\n"
                   "LEFT JOIN GLAccnt GA ON GA.GLAccountID = CC.ARGLAccountID AND GA.DeletedAt IS NULL\n"
                   "LEFT JOIN GLAccnt GX ON GX.GLAccountID = CC.GainLossExchangeGLAccntID AND GX.DeletedAt IS NULL\n"
                   "LEFT JOIN Tax T1 ON T1.TaxID = R.Tax1ID\n"
                   "LEFT JOIN Tax T2 ON T2.TaxID = R.Tax2ID\n"
                   "LEFT JOIN ARInv I ON I.ARInvoiceID = " +
                   invoices.keyOf("COALESCE(R.ShipmentID, 0)") +
                   "\n"
                   "LEFT JOIN Tax IT1 ON IT1.TaxID = I.Tax1ID\n"
                   "LEFT JOIN Tax IT2 ON IT2.TaxID = I.Tax2ID\n"
                   "ORDER BY s.rowid"),
      lines_(db,
             "SELECT s.c0, D.ItemID, D.QtyReturn, D.UnitPrice, D.TaxCodes, D.UnitCost, D.ItemOvDesc, D.Seq\n"
             "FROM staged_rows(:documents) s\n"
             "JOIN SORetDet D ON D.SOReturnID = s.c0\n"
             "ORDER BY s.rowid"),
      // Every line of the chunk's invoices and shipments, each in its order.
      invoiceLines_(db,
                    "SELECT L.ARInvoiceID, L.ItemID, L.Quantity > 0, L.UnitCost, L.WarehouseID, L.Seq\n"
                    "FROM staged_rows(:documents) s\n"
                    "JOIN ARInvDet L ON L.ARInvoiceID = s.c0\n"
                    "ORDER BY s.rowid, L.Seq"),
      shipmentLines_(db,
                     "SELECT H.ShipmentID, H.ItemID, H.UnitCost, H.WarehouseID\n"
                     "FROM staged_rows(:documents) s\n"
                     "JOIN ShipDet H ON H.ShipmentID = s.c0\n"
                     "ORDER BY s.rowid, H.Seq"),
      items_(receivables::soldItems(db)),
      returns_(counted, [this](const db::StagedRows& keys, auto& into) { readChunk(keys, into); })
{}

void ReturnReader::readChunk(const db::StagedRows& keys, std::unordered_map<int64_t, ReturnRead>& into)
{
    // The invoices and shipments of the chunk, each once.
    db::StagedRows invoiceKeys(1), shipmentKeys(1);
    std::unordered_set<int64_t> invoiceSeen, shipmentSeen;
    headers_.bind(":cashSale", CashSaleInvoiceNo);
    Returns::each(headers_, keys, [&](const db::Statement& h) {
        const int64_t key = h.getInt64(0);
        ReturnRead& in = into[key];
        in.returnNo = h.getText(1);
        in.glYear = h.isNull(2) ? 0 : h.getInt(2);
        in.glPeriod = h.isNull(3) ? 0 : h.getInt(3);
        in.date = h.isNull(4) ? QDate() : h.getDate(4);
        in.shipmentId = h.isNull(5) ? 0 : h.getInt64(5);
        in.customerId = h.isNull(6) ? 0 : h.getInt64(6);
        in.returnWarehouse = h.isNull(7) ? 0 : h.getInt(7);
        in.orderNo = h.getText(8);
        in.receivablesAccount = core::optionalId(h, 9);
        in.customerFound = !h.isNull(10);
        for (int t = 0; t < 2; ++t) {
            in.taxes[t].code = h.getText(11 + 3 * t);
            in.taxes[t].rate = h.isNull(12 + 3 * t) ? 0.0 : h.getDouble(12 + 3 * t);
            in.taxes[t].account = core::optionalId(h, 13 + 3 * t);
        }
        in.cashSale = !h.isNull(17) && h.getInt(17) != 0;
        in.currencyRate = h.isNull(18) ? 0.0 : h.getDouble(18);
        in.exchangeAccount = core::optionalId(h, 19);
        constexpr int Invoice = 20, Rest = Invoice + core::ReturnedInvoice::ColumnCount;
        in.invoice = core::ReturnedInvoice::at(h, Invoice);
        if (in.invoice) {
            for (int t = 0; t < 2; ++t) {
                in.invoiceTaxes[t].code = h.getText(Rest + 3 * t);
                in.invoiceTaxes[t].rate = h.isNull(Rest + 1 + 3 * t) ? 0.0 : h.getDouble(Rest + 1 + 3 * t);
                in.invoiceTaxes[t].account = core::optionalId(h, Rest + 2 + 3 * t);
            }
            for (int b = 0; b < 3; ++b) {
                receivables::TaxBucket& bucket = in.invoiceState.buckets.buckets[size_t(b)];
                bucket.letter = h.getText(Rest + 6 + 2 * b);
                bucket.amount = h.isNull(Rest + 7 + 2 * b) ? db::Money() : h.getMoney(Rest + 7 + 2 * b);
            }
            if (!h.isNull(Rest + 12)) in.invoiceWarehouse = h.getInt(Rest + 12);
            if (!h.isNull(Rest + 13)) in.invoiceState.rate = h.getDouble(Rest + 13);
            in.invoiceState.keepsRate = !h.isNull(Rest + 14) && h.getInt(Rest + 14) != 0;
            if (invoiceSeen.insert(in.invoice->id).second) invoiceKeys.add(in.invoice->id);
        }
        in.currencyId = core::optionalInteger(h, Rest + 15);
        if (!h.isNull(Rest + 16)) in.cashSaleRate = h.getDouble(Rest + 16);
        if (shipmentSeen.insert(in.shipmentId).second) shipmentKeys.add(in.shipmentId);
    });

    // What a line reads of the invoice's lines of its item (those of positive quantity: the
    // first unit cost and warehouse there are) and of the shipment's, in their order; and the
    // invoice's last line.
    using ItemOf = std::pair<int64_t, int64_t>;
    std::map<ItemOf, SoldLines> sold;
    std::unordered_map<int64_t, int> lastSeq;
    Returns::each(invoiceLines_, invoiceKeys, [&](const db::Statement& l) {
        const int64_t invoice = l.getInt64(0);
        int& last = lastSeq[invoice];
        if (!l.isNull(5)) last = std::max(last, l.getInt(5));
        if (l.isNull(1) || l.isNull(2) || !l.getBool(2)) return;
        SoldLines& s = sold[{invoice, l.getInt64(1)}];
        s.any = true;
        if (!s.unitCost && !l.isNull(3)) s.unitCost = l.getMoney(3);
        if (!s.warehouseId && !l.isNull(4)) s.warehouseId = l.getInt(4);
    });
    struct Shipped {
        std::optional<db::Money> unitCost;
        std::optional<int> warehouseId;
    };
    std::map<ItemOf, Shipped> shipped;
    Returns::each(shipmentLines_, shipmentKeys, [&](const db::Statement& l) {
        if (l.isNull(1)) return;
        Shipped& s = shipped[{l.getInt64(0), l.getInt64(1)}];
        if (!s.unitCost && !l.isNull(2)) s.unitCost = l.getMoney(2);
        if (!s.warehouseId && !l.isNull(3)) s.warehouseId = l.getInt(3);
    });
    for (auto& [key, in] : into)
        if (in.invoice)
            if (const auto last = lastSeq.find(in.invoice->id); last != lastSeq.end())
                in.invoiceState.lastSeq = last->second;

    Returns::eachLine(lines_, keys, into, [&](ReturnRead& in, const db::Statement& l) {
        ReturnRead::Line& line = in.lines.emplace_back();
        line.itemId = l.getInt(1);
        if (!l.isNull(2)) line.quantity = l.getDouble(2);
        line.unitPrice = core::optionalMoney(l, 3);
        line.taxCodes = l.getText(4);
        line.ownCost = core::optionalMoney(l, 5);
        line.description = l.getText(6);
        if (!l.isNull(7)) line.seq = l.getInt64(7);
        if (l.isNull(1)) return;
        const int64_t item = l.getInt64(1);
        line.item = item;
        if (in.invoice)
            if (const auto s = sold.find({in.invoice->id, item}); s != sold.end()) line.sold = s->second;
        if (const auto s = shipped.find({in.shipmentId, item}); s != shipped.end()) {
            line.shippedCost = s->second.unitCost;
            line.shippedWarehouse = s->second.warehouseId;
        }
    });
    // Each item once for the run, the chunk's read at once: nothing of a return run changes an
    // item. Their balances too.
    std::vector<int64_t> items;
    for (const auto& [key, in] : into)
        for (const ReturnRead::Line& line : in.lines)
            if (line.item) items.push_back(*line.item);
    items_.expect(items);
    stock_.expectItems(std::vector<int>(items.begin(), items.end()));
    for (auto& [key, in] : into)
        for (ReturnRead::Line& line : in.lines) {
            if (!line.item) continue;
            const receivables::SoldItem& found = items_.of(*line.item);
            line.itemFound = found.found;
            line.weight = found.unitWgtGross;
            line.stocked = found.stocked;
            line.itemCost = found.stockedCost;
        }
    // Each return's lines in their order (as ORDER BY Seq: an empty one first), put in order
    // here rather than by sorting every line of the chunk in the statement.
    const auto bySeq = [](const ReturnRead::Line& a, const ReturnRead::Line& b) { return a.seq < b.seq; };
    for (auto& [key, in] : into)
        if (!std::is_sorted(in.lines.begin(), in.lines.end(), bySeq))
            std::sort(in.lines.begin(), in.lines.end(), bySeq);
}

Return ReturnReader::read(const core::CountedDocument& d)
{
    const ReturnRead* in = returns_.find(d);
    if (!in) throw db::DbError(db::DbErrorKind::Deleted, "Retur tidak ditemukan.");
    const QVariant& key = d.key;
    Return r;
    r.returnNo = in->returnNo;
    r.glYear = in->glYear;
    r.glPeriod = in->glPeriod;
    r.date = in->date;
    r.shipmentId = in->shipmentId;
    r.customerId = in->customerId;
    int returnWarehouse = in->returnWarehouse;
    const QString& orderNo = in->orderNo;
    std::optional<int64_t> receivablesAccount = in->receivablesAccount;
    r.rate = in->currencyRate;
    const std::optional<int64_t>& exchangeAccount = in->exchangeAccount;
    Tax taxes[2] = {in->taxes[0], in->taxes[1]};
    if (!in->customerFound)
        throw core::DocumentRefused(r.returnNo, reason(QStringLiteral("pelanggannya tidak ditemukan")));

    // Against an invoice the return takes the invoice's taxes: what they drop by.
    r.invoice = in->invoice;
    if (r.invoice)
        if (const core::ReturnedInvoice::Invoice* cut = invoices_.find(r.invoice->id)) r.invoice = *cut;
    // A cash sale took its money into the cash account and never reached receivables: its
    // return pays back from there. Any other return lowers the invoice of its shipment; with
    // none (never made, or deleted) nothing is owed that it could lower.
    if (!r.invoice && !in->cashSale)
        throw core::DocumentRefused(r.returnNo, reason(QStringLiteral("pengirimannya tidak mempunyai faktur")));
    // The cash goes back in the cash account's currency, as the sale brought it in.
    bool convertsCash = false;
    if (in->cashSale && !r.invoice) {
        // At the rate the sale was booked at (one booked before sales kept theirs: today's).
        if (in->cashSaleRate) r.rate = *in->cashSaleRate;
        if (!cashAccount_)
            throw core::DocumentRefused(r.returnNo, reason(QStringLiteral("akun kas (nomor 1) tidak ada")));
        const std::optional<bool> converts = cashAccount_->converts(in->currencyId, r.rate);
        if (!converts) throw core::DocumentRefused(r.returnNo, reason(cashSaleNoRateReason()));
        convertsCash = *converts;
        receivablesAccount = cashAccount_->id;
    }
    // On an invoice not yet posted the return rides: the invoice's posting books its price,
    // taxes and receivables (receivables::ReceivablesInvoicePosting); the return's own voucher
    // moves only the cost of the goods that came back.
    const bool rides = r.invoice && !r.invoice->posted;
    if (!receivablesAccount && !rides)
        throw core::DocumentRefused(r.returnNo,
                                    reason(QStringLiteral("mata uang pelanggannya tidak mempunyai akun piutang")));

    receivables::TaxBuckets before;
    if (r.invoice) {
        const InvoiceState* changed = returned_.invoice(r.invoice->id);
        r.invoiceBefore = changed ? *changed : in->invoiceState;
        taxes[0] = in->invoiceTaxes[0];
        taxes[1] = in->invoiceTaxes[1];
        before = r.invoiceBefore.buckets;
        if (in->invoiceWarehouse) returnWarehouse = *in->invoiceWarehouse;
        // The sale was (or will be) booked at the invoice's rate; the return takes it back at
        // the same one.
        if (r.invoiceBefore.rate) r.rate = *r.invoiceBefore.rate;
    }

    r.description = QStringLiteral("SO Return: ") + r.returnNo;
    if (!orderNo.isEmpty()) r.description += QStringLiteral("   Pengiriman: ") + orderNo;

    r.jv.GLYear = r.glYear;
    r.jv.GLPeriod = r.glPeriod;
    r.jv.Source = QStringLiteral("SR");
    r.jv.TransType = QStringLiteral("Inv");
    r.jv.TransDate = today_;
    r.jv.TransDescription = QStringLiteral("SO Retur ") + orderNo;
    r.jv.links.CustomerID = r.customerId;
    r.jv.links.ARReturnID = key.toLongLong();
    db::Money net;
    // The sales and taxes go back converted as the sale booked them (receivables::SaleBooking):
    // line by line, receivables unconverted, the rounding on the exchange account. Costs are
    // in the company's currency already.
    const core::ExchangeConversion conversion(r.rate);
    db::Money convertedNet, difference;
    std::vector<ledger::JVLine> costLines;
    int seq = 0;
    try {
        for (const ReturnRead::Line& line : in->lines) {
            if (!line.itemFound)
                throw core::DocumentRefused(r.returnNo, reason(QStringLiteral("itemnya tidak ditemukan")));
            ReturnLine l;
            l.itemId = line.itemId;
            l.quantity = line.quantity;
            l.unitPrice = line.unitPrice;
            l.stocked = line.stocked;
            l.taxCodes = line.taxCodes;
            l.sold = line.sold;
            if (r.invoice)
                if (const SoldLines* changed = returned_.sold(r.invoice->id, l.itemId)) l.sold = *changed;
            // The goods come back at the unit cost and to the warehouse they left with: the
            // invoice's line of the item; for a cash sale the shipment's, where the sale stored
            // the cost it sold at; else the return's own or the shipment's; without any, at the
            // item's cost now (which an unposted invoice then keeps for the goods it sells, see
            // ReturnedLines).
            const std::optional<db::Money>& ownCost =
                in->cashSale && line.shippedCost ? line.shippedCost : line.ownCost;
            l.unitCost = l.sold.unitCost    ? l.sold.unitCost
                         : ownCost          ? ownCost
                         : line.shippedCost ? line.shippedCost
                                            : line.itemCost;
            l.warehouseId = l.sold.warehouseId      ? *l.sold.warehouseId
                            : line.shippedWarehouse ? *line.shippedWarehouse
                                                    : returnWarehouse;
            l.description = line.description;
            l.amount = receivables::lineAmount(l.quantity, l.unitPrice, line.weight).value_or(db::Money());
            net += l.amount;
            convertedNet += conversion.convert(l.amount);
            if (l.stocked) {
                l.cost = receivables::lineAmount(l.quantity, l.unitCost, 0).value_or(db::Money());
                if (!l.cost.isZero()) {
                    try {
                        l.costOfGoods = accounts_.of(l.itemId, inventory::ItemAccountPurpose::CostOfGoods);
                        l.inventory = accounts_.of(l.itemId, inventory::ItemAccountPurpose::Inventory);
                    } catch (const db::DbError&) {
                        throw;
                    } catch (const std::runtime_error& e) {
                        throw core::DocumentRefused(r.returnNo, reason(QString::fromStdString(e.what())));
                    }
                    costLines.push_back(inventory::voucherLine(l.costOfGoods, -l.cost, 0));
                    costLines.push_back(inventory::voucherLine(l.inventory, l.cost, 0));
                }
            }
            r.lines.push_back(l);
        }

        // The taxes: on an invoice, what its taxes drop by, so that its buckets, taxes and
        // total still agree; without one, the return's own taxes on its lines.
        receivables::TaxBuckets after = before;
        for (const ReturnLine& l : r.lines) after.addLine(l.taxCodes, r.invoice ? -l.amount : l.amount);
        r.amount = net;
        for (Tax& t : taxes) {
            t.amount =
                r.invoice ? before.taxOn(t.code, t.rate) - after.taxOn(t.code, t.rate) : after.taxOn(t.code, t.rate);
            r.amount += t.amount;
        }
        r.invoiceBuckets = after;

        difference = convertedNet - net;
        if (!rides) {
            const db::Money credit = convertsCash ? conversion.convert(r.amount) : r.amount;
            difference += r.amount - credit;
            r.jv.lines.push_back(inventory::voucherLine({returnAccount_, {}, {}, {}}, convertedNet, ++seq));
            r.jv.lines.push_back(inventory::voucherLine({*receivablesAccount, {}, {}, {}}, -credit, ++seq));
            for (const Tax& t : taxes) {
                if (t.amount.isZero()) continue;
                if (!t.account)
                    throw core::DocumentRefused(r.returnNo, reason(QStringLiteral("pajaknya tidak mempunyai akun")));
                const db::Money converted = conversion.convert(t.amount);
                difference += converted - t.amount;
                r.jv.lines.push_back(inventory::voucherLine({*t.account, {}, {}, {}}, converted, ++seq));
            }
            if (!difference.isZero()) {
                if (!exchangeAccount)
                    throw core::DocumentRefused(
                        r.returnNo,
                        reason(QStringLiteral("mata uang pelanggannya tidak mempunyai akun laba/rugi selisih kurs")));
                r.jv.lines.push_back(inventory::voucherLine({*exchangeAccount, {}, {}, {}}, -difference, ++seq));
            }
        }
        for (ledger::JVLine& l : costLines) {
            l.Seq = ++seq;
            r.jv.lines.push_back(l);
        }
        if (r.invoice) {
            // The invoice's amounts after the cut must stay in range too.
            const db::Money left = r.invoice->amount - r.amount;
            const db::Money owing = left - r.invoice->paid - r.invoice->settled;
            if (!left.withinLimit() || !owing.withinLimit()) throw db::MoneyOverflow();
        }
    } catch (const db::MoneyOverflow&) {
        throw core::DocumentRefused(r.returnNo, reason(ledger::voucherRefusalReason(ledger::SkipReason::Overflow)));
    } catch (const receivables::TooManyTaxes&) {
        throw core::DocumentRefused(r.returnNo, reason(QStringLiteral("pajaknya lebih dari tiga kode")));
    }
    if (!r.jv.lines.empty())
        if (const auto why = ledger::JVWriter::refusal(db_, r.jv))
            throw core::DocumentRefused(r.returnNo, reason(ledger::voucherRefusalReason(*why)));
    return r;
}

// The stored amount becomes the one the voucher and the invoice took; the return names the
// invoice it lowered. Written a chunk at a time.
class ReturnStamps {
public:
    explicit ReturnStamps(db::Database& db) : db_(db) {}

    void add(const QVariant& key, const Return& r)
    {
        rows_.add(int64_t(key.toLongLong())).add(r.amount);
        rows_.add(r.invoice ? std::optional(r.invoice->id) : std::nullopt);
        if (rows_.rows() >= ReturnedLines::Chunk) write();
    }

    void write()
    {
        if (rows_.empty()) return;
        if (!update_)
            update_.emplace(db_,
                            "UPDATE SOReturn SET ReturnAmount = s.c1, InvoiceNo = CASE WHEN s.c2 IS NULL THEN"
                            " InvoiceNo ELSE (SELECT A.InvoiceNo FROM ARInv A WHERE A.ARInvoiceID = s.c2) END\n"
                            "FROM staged_rows(:returns) s\n"
                            "WHERE SOReturn.SOReturnID = s.c0");
        rows_.bindTo(*update_, ":returns");
        update_->exec();
        rows_.clear();
    }

private:
    db::Database& db_;
    std::optional<db::Statement> update_;
    db::StagedRows rows_{3};
};

int64_t requiredReturnAccount(db::Database& db)
{
    if (const std::optional<int64_t> account = receivables::salesReturnAccount(db)) return *account;
    throw core::DocumentPostingFailed(SalesReturnPosting::missingReturnAccountMessage().toStdString(), 0);
}

}  // namespace

QString SalesReturnPosting::skipMessage()
{
    return QStringLiteral(
        "Satu atau lebih data pengiriman tidak dapat diposting\n karena mengalami perubahan atau dihapus sejak data "
        "terakhir ditampilkan");
}

QString SalesReturnPosting::missingReturnAccountMessage()
{
    return QStringLiteral(
        "Akun retur penjualan belum diisi pada data perusahaan (atau akunnya telah dihapus). Isi akun tersebut "
        "sebelum memposting retur penjualan.");
}

QString SalesReturnPosting::message(const Result& result) { return result.message(skipMessage()); }

SalesReturnPosting::SalesReturnPosting(db::Database& db)
    : PostingKind(db, QStringLiteral("SOReturn"), QStringLiteral("SOReturnID"), {}, QStringLiteral("SOReturnID"))
{}

SalesReturnPosting::Result SalesReturnPosting::post(const std::vector<core::CountedDocument>& counted,
                                                    const std::function<void()>& step)
{
    Result result;
    // The balances commit or roll back with the claims.
    posting_.runInOneTransaction([&] {
        const int64_t returnAccount = requiredReturnAccount(db_);
        core::ReturnedInvoice invoices(db_, ShipmentInvoice);
        ReturnedLines returnedLines(db_);
        inventory::StockLedger stock(db_);
        // Nothing else of the run reads or writes the balances: they are written with the history.
        stock.holdOnHand();
        ReturnReader reader(db_, returnAccount, invoices, returnedLines, stock, counted);
        ReturnStamps stamps(db_);
        ledger::JVWriter writer(db_);
        receivables::CustomerBalance balances(db_);

        result = posting_.post(
            counted,
            [&](const core::CountedDocument& d) {
                const Return r = reader.read(d);
                // An unposted invoice counts into the balance lowered, when it posts.
                const bool lowersBalance = r.invoice && r.invoice->posted;
                // Judged before anything of it is written, so the others still post.
                if (lowersBalance && !balances.fits(r.customerId, -r.amount))
                    throw core::DocumentRefused(r.returnNo, reason(balances.refusal()));
                stamps.add(d.key, r);
                if (!r.jv.lines.empty()) writer.stage(r.jv);
                const inventory::StockDocument moved{.glYear = r.glYear,
                                                     .glPeriod = r.glPeriod,
                                                     .type = inventory::StockMove::Return,
                                                     .date = r.date,
                                                     .description = r.description,
                                                     .link = inventory::StockLink::SOReturn,
                                                     .linkId = d.key.toLongLong()};
                for (const ReturnLine& l : r.lines) {
                    stock.addHistory(moved, l.itemId, l.warehouseId, l.quantity, l.unitCost);
                    if (l.stocked) stock.changeOnHand(l.itemId, l.warehouseId, l.quantity);
                }
                if (!r.invoice) return;
                if (lowersBalance) balances.add(r.customerId, -r.amount);
                invoices.stage(*r.invoice, r.amount, r.returnNo);
                returnedLines.add(r);
            },
            step);
        stamps.write();
        returnedLines.write();
        invoices.writeStaged();
        writer.writeStaged();
        stock.writeHistory();
        balances.write();
    });
    return result;
}

}  // namespace sales
