#include "receivables/ReceivablesInvoicePosting.h"

#include <optional>

#include "core/ReadAhead.h"
#include "inventory/StockLedger.h"
#include "ledger/JVWriter.h"
#include "platform/db/Clock.h"
#include "platform/db/DbError.h"
#include "platform/db/StagedRows.h"
#include "receivables/CustomerBalance.h"
#include "receivables/LineAmount.h"
#include "receivables/SaleBooking.h"

namespace receivables {

namespace {

QString reason(const QString& why)
{
    return QStringLiteral("Faktur berikut tidak diposting karena ") + why + QStringLiteral(": ");
}

struct Invoice {
    QString invoiceNo;
    int64_t customerId = 0;
    db::Money amount;
    double rate = 0;
    int glYear = 0, glPeriod = 0;
    QDate date;
    bool fromShipment = false;
    std::vector<SoldStock> stocked;
    ledger::JVDocument jv;
};

// A claimed invoice and its lines as read with its chunk: the invoice and its sale as far as
// the header gives them.
struct InvoiceRead {
    struct Line {
        int seq = 0, itemId = 0, warehouseId = 0;
        std::optional<double> quantity, lots;
        std::optional<db::Money> unitPrice, storedCost;
        SoldItem item;
        bool returnedItem = false;
        QString taxCodes;
    };
    Invoice invoice;
    Sale sale;
    bool returned = false;  // returns posted against it rode on it (see sales::SalesReturnPosting)
    bool hasCurrency = false;
    std::vector<Line> lines;
};

// Reads the claimed invoices a chunk at a time and works out everything each writes; refuses
// one (core::DocumentRefused) before anything of it is written. Nothing a run writes changes
// what another invoice of the run reads.
class InvoiceReader {
public:
    InvoiceReader(db::Database& db, inventory::StockLedger& stock, const std::vector<core::CountedDocument>& counted)
        : booking_(db, stock, reason),
          salesReturn_(salesReturnAccount(db)),
          header_(db,
                  "SELECT s.c0, I.InvoiceNo, I.CustomerID, I.InvoiceAmount, I.GLYear, I.GLPeriod, I.WarehouseID,"
                  " I.InvoiceDate, I.SOInvoice, I.ShippingCost,\n"
                  "I.Tax1Code, I.Tax1Rate, I.Tax2Code, I.Tax2Rate,\n"
                  "I.TaxableAmtCode1, I.TaxableAmount1, I.TaxableAmtCode2, I.TaxableAmount2,"
                  " I.TaxableAmtCode3, I.TaxableAmount3,\n"
                  "C.CurrencyID, C.ExchangeRate, GA.GLAccountID, GX.GLAccountID, T1.TaxGLAccountID,"
                  " T2.TaxGLAccountID, CASE WHEN " +
                      ReceivablesInvoicePosting::carriesReturnsSql("I") +
                      " THEN 1 ELSE 0 END, I.ExchangeRate\n"
                      "FROM staged_rows(:documents) s\n"
                      "JOIN ARInv I ON I.ARInvoiceID = s.c0\n"
                      "LEFT JOIN Currency C ON C.CurrencyID = I.CurrencyID\n"
                      "LEFT JOIN GLAccnt GA ON GA.GLAccountID = C.ARGLAccountID AND GA.DeletedAt IS NULL\n"
                      "LEFT JOIN GLAccnt GX ON GX.GLAccountID = C.GainLossExchangeGLAccntID AND GX.DeletedAt IS NULL\n"
                      "LEFT JOIN Tax T1 ON T1.TaxID = I.Tax1ID\n"
                      "LEFT JOIN Tax T2 ON T2.TaxID = I.Tax2ID\n"
                      "ORDER BY s.rowid"),
          lines_(db, ReceivablesInvoicePosting::linesSql()),
          items_(soldItems(db)),
          invoices_(counted, [this](const db::StagedRows& keys, auto& into) { readChunk(keys, into); })
    {}

    Invoice read(const core::CountedDocument& d, const QDate& today)
    {
        const InvoiceRead* in = invoices_.find(d);
        if (!in) throw db::DbError(db::DbErrorKind::Deleted, "Faktur tidak ditemukan.");
        const QVariant& key = d.key;
        Invoice inv = in->invoice;
        Sale sale = in->sale;
        const bool returned = in->returned;

        const QString& no = inv.invoiceNo;
        if (inv.customerId == 0) throw core::DocumentRefused(no, reason(QStringLiteral("konsumennya tidak ada")));
        if (!in->hasCurrency) throw core::DocumentRefused(no, reason(QStringLiteral("mata uangnya tidak ada")));

        for (const InvoiceRead::Line& r : in->lines) {
            SaleLine l;
            l.seq = r.seq;
            l.itemId = r.itemId;
            l.quantity = r.quantity;
            l.unitPrice = r.unitPrice;
            l.unitWgtGross = r.item.unitWgtGross;
            l.stocked = r.item.stocked;
            l.itemLive = r.item.live;
            l.unitCost = r.item.unitCost;
            l.warehouseId = r.warehouseId;
            l.lots = r.lots;
            // Goods a return already took back left at the cost it took them back at.
            if (returned && l.quantity && *l.quantity > 0 && r.returnedItem && r.storedCost) l.unitCost = *r.storedCost;
            // A returned line (negative, added by a return posted while the invoice was not) rides
            // on the invoice: the return moved its goods and cost, the invoice books its price on
            // the sales-return account, its taxes in the buckets as the returns left them, and
            // receivables with what is left (`InvoiceAmount`).
            l.returned = returned && l.quantity && *l.quantity < 0;
            sale.lines.push_back(l);
        }
        if (returned) sale.salesReturn = salesReturn_;

        ledger::JVDocument& jv = inv.jv;
        jv.GLYear = inv.glYear;
        jv.GLPeriod = inv.glPeriod;
        jv.Source = QStringLiteral("AR");
        jv.TransType = QStringLiteral("Inv");
        jv.TransDate = today;
        jv.TransDescription = QStringLiteral("AR Invoice ") + no;
        jv.links.CustomerID = inv.customerId;
        jv.links.ARInvoiceID = key.toLongLong();
        inv.stocked = booking_.book(sale, jv);
        return inv;
    }

private:
    void readChunk(const db::StagedRows& keys, std::unordered_map<int64_t, InvoiceRead>& into)
    {
        Invoices::each(header_, keys, [&](const db::Statement& h) {
            InvoiceRead& in = into[h.getInt64(0)];
            Invoice& inv = in.invoice;
            Sale& sale = in.sale;
            inv.invoiceNo = sale.number = h.getText(1);
            inv.customerId = h.isNull(2) ? 0 : h.getInt64(2);
            inv.amount = sale.amount = core::moneyAt(h, 3);
            inv.glYear = h.isNull(4) ? 0 : h.getInt(4);
            inv.glPeriod = h.isNull(5) ? 0 : h.getInt(5);
            sale.warehouseId = h.isNull(6) ? 0 : h.getInt(6);
            inv.date = h.isNull(7) ? QDate() : h.getDate(7);
            inv.fromShipment = !h.isNull(8) && h.getBool(8);
            sale.shipping = core::moneyAt(h, 9);
            sale.tax1Code = h.getText(10);
            sale.tax1Rate = h.isNull(11) ? 0.0 : h.getDouble(11);
            sale.tax2Code = h.getText(12);
            sale.tax2Rate = h.isNull(13) ? 0.0 : h.getDouble(13);
            for (int b = 0; b < 3; ++b) {
                sale.buckets.buckets[size_t(b)].letter = h.getText(14 + 2 * b);
                sale.buckets.buckets[size_t(b)].amount = core::moneyAt(h, 15 + 2 * b);
            }
            in.hasCurrency = !h.isNull(20);
            inv.rate = sale.rate = h.isNull(21) ? 0.0 : h.getDouble(21);
            sale.receivable = core::optionalId(h, 22);
            sale.exchange = core::optionalId(h, 23);
            sale.tax1Account = core::optionalId(h, 24);
            sale.tax2Account = core::optionalId(h, 25);
            in.returned = !h.isNull(26) && h.getInt(26) != 0;
            // A return posted before the invoice took the sale back at the invoice's rate.
            if (in.returned && !h.isNull(27)) inv.rate = sale.rate = h.getDouble(27);
        });
        Invoices::eachLine(lines_, keys, into, [this](InvoiceRead& in, const db::Statement& r) {
            InvoiceRead::Line& l = in.lines.emplace_back();
            l.seq = r.getInt(1);
            l.itemId = r.isNull(2) ? 0 : r.getInt(2);
            if (!r.isNull(3)) l.quantity = r.getDouble(3);
            if (!r.isNull(4)) l.unitPrice = r.getMoney(4);
            l.warehouseId = r.isNull(5) ? 0 : r.getInt(5);
            if (!r.isNull(6)) l.lots = r.getDouble(6);
            l.taxCodes = r.getText(7);
            l.storedCost = core::optionalMoney(r, 8);
            l.returnedItem = r.getBool(9);
        });
        // The chunk's items, read at once.
        std::vector<int64_t> items;
        for (const auto& [key, in] : into)
            for (const InvoiceRead::Line& l : in.lines)
                if (l.itemId != 0) items.push_back(l.itemId);
        items_.expect(items);
        booking_.expect(items);
        for (auto& [key, in] : into)
            for (InvoiceRead::Line& l : in.lines)
                if (l.itemId != 0) l.item = items_.of(l.itemId);
    }

    using Invoices = core::ReadAhead<InvoiceRead>;
    SaleBooking booking_;
    std::optional<int64_t> salesReturn_;
    db::Statement header_, lines_;
    core::RunLookup<SoldItem> items_;
    Invoices invoices_;
};

}  // namespace

QString ReceivablesInvoicePosting::skipMessage()
{
    return QStringLiteral(
        "Satu atau lebih faktur tidak dapat diposting karena data telah diubah atau dihapus sejak data terakhir "
        "ditampilkan.");
}

// A line made from a shipment line as it was shipped is priced by the lots stored there. The
// invoice's returned lines are looked for among its own lines (unary + keeps the item's index
// off: through it every line ever sold of the item was read, for every line posted).
const char* ReceivablesInvoicePosting::linesSql()
{
    return "SELECT s.c0, D.Seq, D.ItemID, D.Quantity, D.UnitPrice, D.WarehouseID, SD.QtyLot1, D.TaxCodes,"
           " D.UnitCost,\n"
           "EXISTS (SELECT 1 FROM ARInvDet R WHERE R.ARInvoiceID = D.ARInvoiceID AND +R.ItemID = D.ItemID"
           " AND R.Quantity < 0)\n"
           "FROM staged_rows(:documents) s\n"
           "JOIN ARInvDet D ON D.ARInvoiceID = s.c0\n"
           "JOIN ARInv I ON I.ARInvoiceID = D.ARInvoiceID\n"
           "LEFT JOIN ShipDet SD ON I.SOInvoice = 1 AND SD.ShipmentID = I.ShipmentID AND SD.Seq = D.Seq\n"
           " AND SD.ItemID = D.ItemID AND SD.QtyShipped = D.Quantity\n"
           "ORDER BY s.rowid, D.Seq";
}

std::string ReceivablesInvoicePosting::carriesReturnsSql(const std::string& invoice)
{
    // An invoice made from no shipment carries no return: its returns are not looked for.
    const std::string& i = invoice;
    return "(COALESCE(" + i + ".ReturnAmount, 0) <> 0 OR (" + i + ".ShipmentID IS NOT NULL AND EXISTS (SELECT 1 FROM" +
           " SOReturn RR WHERE RR.ShipmentID = " + i + ".ShipmentID AND RR.Posted = 1 AND RR.DeletedAt IS NULL)))";
}

ReceivablesInvoicePosting::ReceivablesInvoicePosting(db::Database& db)
    : PostingKind(db, QStringLiteral("ARInv"), QStringLiteral("ARInvoiceID"), scope()),
      single_(db, QStringLiteral("ARInv"), QStringLiteral("ARInvoiceID"), singleScope())
{}

ReceivablesInvoicePosting::Result ReceivablesInvoicePosting::post(const std::vector<core::CountedDocument>& counted,
                                                                  const std::function<void()>& step)
{
    return run(posting_, counted, step);
}

ReceivablesInvoicePosting::Result ReceivablesInvoicePosting::postOne(qint64 invoiceId)
{
    const QVariant key(invoiceId);
    db::Statement open(db_,
                       "SELECT 1 FROM ARInv WHERE ARInvoiceID = :id AND Posted = 0 AND DeletedAt IS NULL"
                       " AND COALESCE(IsBalance, 0) = 0");
    open.bind(":id", key);
    if (!open.step()) return {};
    open.reset();
    return run(single_, {single_.read(key)}, {});
}

ReceivablesInvoicePosting::Result ReceivablesInvoicePosting::run(core::DocumentPosting& posting,
                                                                 const std::vector<core::CountedDocument>& counted,
                                                                 const std::function<void()>& step)
{
    Result result;
    // The balances and the staged stock commit or roll back with the claims.
    posting.runInOneTransaction([&] {
        const QDate today = db::Clock::instance().today();
        inventory::StockLedger stock(db_);
        InvoiceReader reader(db_, stock, counted);
        ledger::JVWriter writer(db_);
        CustomerBalance balances(db_);
        // What each invoice writes beside its voucher, staged in memory and written by one
        // statement per chunk: its rate (with its posted flag), its lines' unit costs and its
        // stock lines.
        db::StagedRows rates(2), unitCosts(3), stockLines(12);
        db::Statement unitCost(db_,
                               "UPDATE ARInvDet SET UnitCost = s.c2 FROM staged_rows(:rows) s\n"
                               "WHERE ARInvDet.ARInvoiceID = s.c0 AND ARInvDet.Seq = s.c1");
        // The stock of every posted invoice goes in at the end, as one set (see inventory::StockStaged).
        stock.stageBegin();
        db::Statement stage(
            db_,
            "INSERT INTO temp.StockStaged (Doc, Pass, LineNo, LineTie, ItemID, WarehouseID, GLYear,"
            " GLPeriod, TransType, TransDate, Quantity, UnitCost, TransDescription, LinkID, Change)\n"
            "SELECT c0, 0, c1, 0, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, -c8 FROM staged_rows(:rows) ORDER BY rowid");
        // Staged rows are written once `atLeast` of them wait (1 at the end), then cleared.
        const auto flush = [](db::StagedRows& rows, size_t atLeast, const auto& writeRows) {
            if (rows.empty() || rows.rows() < atLeast) return;
            writeRows();
            rows.clear();
        };
        const auto write = [&](db::StagedRows& rows, db::Statement& st, size_t atLeast) {
            flush(rows, atLeast, [&] {
                rows.bindTo(st, ":rows");
                st.exec();
            });
        };
        const auto mark = [&](size_t atLeast) {
            flush(rates, atLeast, [&] { posting.markPosted(rates, "ExchangeRate = s.c1"); });
        };
        constexpr size_t Chunk = 4096;
        std::vector<QString> staged;  // the invoice numbers, by Doc
        std::vector<inventory::StockChange> shipped;

        result = {posting.post(
            counted,
            [&](const core::CountedDocument& d) {
                const Invoice inv = reader.read(d, today);
                if (!balances.fits(inv.customerId, inv.amount))
                    throw core::DocumentRefused(inv.invoiceNo, reason(balances.refusal()));
                rates.add(d.key).add(inv.rate);
                mark(Chunk);
                balances.add(inv.customerId, inv.amount);
                writer.stage(inv.jv);
                if (inv.stocked.empty()) return;
                const QString description = (QStringLiteral("AR Invoice: ") + inv.invoiceNo).left(50);
                for (const SoldStock& l : inv.stocked) {
                    unitCosts.add(d.key).add(l.seq).add(l.unitCost);
                    stockLines.add(int64_t(staged.size())).add(l.seq).add(l.itemId).add(l.warehouseId);
                    stockLines.add(inv.glYear).add(inv.glPeriod).add(int(inventory::StockMove::Sale)).add(inv.date);
                    stockLines.add(l.quantity).add(l.unitCost).add(description).add(d.key);
                    if (inv.fromShipment)
                        shipped.push_back({l.itemId, l.warehouseId,
                                           l.quantity ? inventory::Quantity(-*l.quantity) : inventory::Quantity()});
                }
                staged.push_back(inv.invoiceNo);
                write(unitCosts, unitCost, Chunk);
                write(stockLines, stage, Chunk);
            },
            step, core::DocumentPosting::Claim::MarkedAtEnd)};
        mark(1);
        write(unitCosts, unitCost, 1);
        write(stockLines, stage, 1);
        writer.writeStaged();
        // Each invoice's stock was judged before it was written; what the run's invoices reach
        // together beyond the accepted range stops the run.
        const std::vector<int64_t> beyond = stock.postStaged(inventory::StockLink::ARInvoice);
        if (!beyond.empty()) {
            std::vector<core::RefusedDocument> named;
            for (int64_t doc : beyond)
                named.push_back(
                    {{}, staged[size_t(doc)], inventory::StockLedger::outOfRangeReason(QStringLiteral("Faktur"))});
            throw std::runtime_error(core::refusedMessage(named).toStdString());
        }
        // An invoice made from a shipment also takes its quantities off the shipped ones.
        for (const inventory::StockChange& c : shipped) stock.changeShipped(c.itemId, c.warehouseId, c.change);
        // Once per customer, however many invoices the run posted for it.
        balances.write();
    });
    return result;
}

}  // namespace receivables
