#include "receivables/ReceivablesInvoicePosting.h"

#include <optional>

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

// Reads a claimed invoice and works out everything it writes; refuses it (core::DocumentRefused)
// before anything is written.
class InvoiceReader {
public:
    InvoiceReader(db::Database& db, inventory::StockLedger& stock)
        : booking_(db, stock, reason),
          header_(db,
                  "SELECT I.InvoiceNo, I.CustomerID, I.InvoiceAmount, I.GLYear, I.GLPeriod, I.WarehouseID,"
                  " I.InvoiceDate, I.SOInvoice, I.ShippingCost,\n"
                  "I.Tax1Code, I.Tax1Rate, I.Tax2Code, I.Tax2Rate,\n"
                  "I.TaxableAmtCode1, I.TaxableAmount1, I.TaxableAmtCode2, I.TaxableAmount2,"
                  " I.TaxableAmtCode3, I.TaxableAmount3,\n"
                  // A return posted before the invoice took the sale back at the invoice's rate.
                  "C.CurrencyID, CASE WHEN COALESCE(I.ReturnAmount, 0) <> 0 AND I.ExchangeRate IS NOT NULL"
                  " THEN I.ExchangeRate ELSE C.ExchangeRate END, GA.GLAccountID, GX.GLAccountID, T1.TaxGLAccountID,"
                  " T2.TaxGLAccountID, I.ReturnAmount\n"
                  "FROM ARInv I\n"
                  "LEFT JOIN Currency C ON C.CurrencyID = I.CurrencyID\n"
                  "LEFT JOIN GLAccnt GA ON GA.GLAccountID = C.ARGLAccountID AND GA.DeletedAt IS NULL\n"
                  "LEFT JOIN GLAccnt GX ON GX.GLAccountID = C.GainLossExchangeGLAccntID AND GX.DeletedAt IS NULL\n"
                  "LEFT JOIN Tax T1 ON T1.TaxID = I.Tax1ID\n"
                  "LEFT JOIN Tax T2 ON T2.TaxID = I.Tax2ID\n"
                  "WHERE I.ARInvoiceID = :id"),
          lines_(db, ReceivablesInvoicePosting::linesSql())
    {}

    Invoice read(const QVariant& key, const QDate& today)
    {
        Invoice inv;
        Sale sale;
        header_.bind(":id", key);
        core::stepClaimedRow(header_, "Faktur tidak ditemukan.");
        inv.invoiceNo = sale.number = header_.getText(0);
        inv.customerId = header_.isNull(1) ? 0 : header_.getInt64(1);
        inv.amount = sale.amount = header_.isNull(2) ? db::Money() : header_.getMoney(2);
        inv.glYear = header_.isNull(3) ? 0 : header_.getInt(3);
        inv.glPeriod = header_.isNull(4) ? 0 : header_.getInt(4);
        sale.warehouseId = header_.isNull(5) ? 0 : header_.getInt(5);
        inv.date = header_.isNull(6) ? QDate() : header_.getDate(6);
        inv.fromShipment = !header_.isNull(7) && header_.getBool(7);
        sale.shipping = header_.isNull(8) ? db::Money() : header_.getMoney(8);
        sale.tax1Code = header_.getText(9);
        sale.tax2Code = header_.getText(11);
        sale.tax1Rate = header_.isNull(10) ? 0.0 : header_.getDouble(10);
        sale.tax2Rate = header_.isNull(12) ? 0.0 : header_.getDouble(12);
        for (int b = 0; b < 3; ++b) {
            sale.buckets.buckets[size_t(b)].letter = header_.getText(13 + 2 * b);
            sale.buckets.buckets[size_t(b)].amount =
                header_.isNull(14 + 2 * b) ? db::Money() : header_.getMoney(14 + 2 * b);
        }
        const bool hasCurrency = !header_.isNull(19);
        inv.rate = sale.rate = header_.isNull(20) ? 0.0 : header_.getDouble(20);
        sale.receivable = core::optionalId(header_, 21);
        sale.exchange = core::optionalId(header_, 22);
        sale.tax1Account = core::optionalId(header_, 23);
        sale.tax2Account = core::optionalId(header_, 24);
        // The returns posted against the invoice (see sales::SalesReturnPosting).
        const db::Money returned = header_.isNull(25) ? db::Money() : header_.getMoney(25);
        header_.reset();

        const QString& no = inv.invoiceNo;
        if (inv.customerId == 0) throw core::DocumentRefused(no, reason(QStringLiteral("konsumennya tidak ada")));
        if (!hasCurrency) throw core::DocumentRefused(no, reason(QStringLiteral("mata uangnya tidak ada")));

        lines_.bind(":id", key);
        while (lines_.step()) {
            SaleLine l;
            l.seq = lines_.getInt(0);
            l.itemId = lines_.isNull(1) ? 0 : lines_.getInt(1);
            if (!lines_.isNull(2)) l.quantity = lines_.getDouble(2);
            if (!lines_.isNull(3)) l.unitPrice = lines_.getMoney(3);
            l.unitWgtGross = lines_.isNull(4) ? 0.0 : lines_.getDouble(4);
            l.stocked = !lines_.isNull(7) && lines_.getBool(7);
            l.unitCost = itemUnitCost(lines_.isNull(8) ? 0 : lines_.getInt(8), optionalMoney(lines_, 5),
                                      optionalMoney(lines_, 6));
            l.warehouseId = lines_.isNull(9) ? 0 : lines_.getInt(9);
            if (!lines_.isNull(10)) l.lots = lines_.getDouble(10);
            // Goods a return already took back left at the cost it took them back at.
            if (!returned.isZero() && l.quantity && *l.quantity > 0 && lines_.getBool(13) && !lines_.isNull(12))
                l.unitCost = lines_.getMoney(12);
            // A returned line (negative, added by a return) is the return's to post: its voucher
            // and stock went or go in with the return. The invoice posts what was sold, so its
            // taxes are those of the buckets before the returns.
            if (!returned.isZero() && l.quantity && *l.quantity < 0) {
                try {
                    sale.buckets.addLine(lines_.getText(11),
                                         -lineAmount(l.quantity, l.unitPrice, l.unitWgtGross).value_or(db::Money()));
                } catch (const db::MoneyOverflow&) {
                    lines_.reset();
                    throw core::DocumentRefused(
                        no, reason(QStringLiteral("jumlahnya melebihi batas yang dapat diposting")));
                } catch (const TooManyTaxes&) {
                    lines_.reset();
                    throw core::DocumentRefused(no, reason(QStringLiteral("totalnya tidak sama dengan rinciannya")));
                }
                continue;
            }
            sale.lines.push_back(l);
        }
        lines_.reset();
        // Receivables carry what was sold; the returns take theirs back in their own vouchers.
        try {
            sale.amount = inv.amount + returned;
        } catch (const db::MoneyOverflow&) {
            throw core::DocumentRefused(no, reason(QStringLiteral("jumlahnya melebihi batas yang dapat diposting")));
        }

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
    static std::optional<db::Money> optionalMoney(const db::Statement& st, int column)
    {
        return st.isNull(column) ? std::nullopt : std::optional<db::Money>(st.getMoney(column));
    }

    SaleBooking booking_;
    db::Statement header_, lines_;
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
    return "SELECT D.Seq, D.ItemID, D.Quantity, D.UnitPrice, IT.UnitWgtGross, IT.WgtAvgCost, IT.StandardCost,\n"
           "T.Inventory, T.CostingMethod, D.WarehouseID, SD.QtyLot1, D.TaxCodes, D.UnitCost,\n"
           "EXISTS (SELECT 1 FROM ARInvDet R WHERE R.ARInvoiceID = D.ARInvoiceID AND +R.ItemID = D.ItemID"
           " AND R.Quantity < 0)\n"
           "FROM ARInvDet D\n"
           "JOIN ARInv I ON I.ARInvoiceID = D.ARInvoiceID\n"
           "LEFT JOIN Item IT ON IT.ItemID = D.ItemID\n"
           "LEFT JOIN ItemType T ON T.ItemTypeID = IT.ItemTypeID\n"
           "LEFT JOIN ShipDet SD ON I.SOInvoice = 1 AND SD.ShipmentID = I.ShipmentID AND SD.Seq = D.Seq\n"
           " AND SD.ItemID = D.ItemID AND SD.QtyShipped = D.Quantity\n"
           "WHERE D.ARInvoiceID = :id\n"
           "ORDER BY D.Seq";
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
        InvoiceReader reader(db_, stock);
        ledger::JVWriter writer(db_);
        CustomerBalance balances(db_);
        // What each invoice writes beside its voucher, staged in memory and written by one
        // statement per chunk: its rate, its lines' unit costs and its stock lines.
        db::StagedRows rates(2), unitCosts(3), stockLines(12);
        db::Statement rate(db_,
                           "UPDATE ARInv SET ExchangeRate = s.c1 FROM staged_rows(:rows) s\n"
                           "WHERE ARInv.ARInvoiceID = s.c0");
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
        const auto write = [](db::StagedRows& rows, db::Statement& st, size_t atLeast) {
            if (rows.empty() || rows.rows() < atLeast) return;
            rows.bindTo(st, ":rows");
            st.exec();
            rows.clear();
        };
        constexpr size_t Chunk = 4096;
        std::vector<QString> staged;  // the invoice numbers, by Doc
        std::vector<inventory::StockChange> shipped;

        result = {posting.post(
            counted,
            [&](const core::CountedDocument& d) {
                const Invoice inv = reader.read(d.key, today);
                rates.add(d.key).add(inv.rate);
                write(rates, rate, Chunk);
                balances.add(inv.customerId, inv.amount);
                writer.stage(inv.jv);
                if (inv.stocked.empty()) return;
                const QString description = (QStringLiteral("AR Invoice: ") + inv.invoiceNo).left(50);
                for (const SoldStock& l : inv.stocked) {
                    unitCosts.add(d.key).add(l.seq).add(l.unitCost);
                    stockLines.add(int64_t(staged.size())).add(l.seq).add(l.itemId).add(l.warehouseId);
                    stockLines.add(inv.glYear).add(inv.glPeriod).add(int(inventory::StockMove::Sale)).add(inv.date);
                    if (l.quantity)
                        stockLines.add(*l.quantity);
                    else
                        stockLines.add(nullptr);
                    stockLines.add(l.unitCost).add(description).add(d.key);
                    if (inv.fromShipment)
                        shipped.push_back({l.itemId, l.warehouseId,
                                           l.quantity ? inventory::Quantity(-*l.quantity) : inventory::Quantity()});
                }
                staged.push_back(inv.invoiceNo);
                write(unitCosts, unitCost, Chunk);
                write(stockLines, stage, Chunk);
            },
            step)};
        write(rates, rate, 1);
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
