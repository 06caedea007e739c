/*
 * Posts purchase returns and takes their numbers from the ItemCtl counters. In one transaction,
 * the returns are claimed in ReturnID order through the shared document posting. ReturnReader
 * reads them a chunk at a time and works out each return's stock units, home-currency unit costs,
 * amounts and, for a return against a posted invoice, its journal voucher, refusing a return
 * before anything of it is written. The post callback then judges the stock and vendor balance
 * changes and stages the history, balances, voucher, invoice reduction and stored amount. All the
 * staged work is written once, after the last return.
 */
#include "purchasing/ReturnPosting.h"

#include <cmath>
#include <optional>

#include "core/ExchangeConversion.h"
#include "core/ReadAhead.h"
#include "core/SharedRoutines.h"
#include "inventory/ItemAccounts.h"
#include "inventory/StockLedger.h"
#include "ledger/JVWriter.h"
#include "ledger/LiveAccounts.h"
#include "payables/InvoiceReduction.h"
#include "payables/VendorBalance.h"
#include "platform/db/DatasetField.h"
#include "platform/db/DbError.h"
#include "platform/db/RowWriter.h"
#include "purchasing/ReceiptRules.h"

namespace purchasing {

namespace {

// Every refusal in this file shares this lead-in, with the cause placed between it and the closing
// colon.
QString reason(const QString& why)
{
    return QStringLiteral("Retur berikut tidak diposting karena ") + why + QStringLiteral(": ");
}

// Ten-thousandths as a whole number, a tie going to the even one.
int64_t nearestEven(long double v)
{
    const long double r = std::nearbyint(v);
    if (!std::isfinite(r) || std::fabs(r) > static_cast<long double>(db::Money::LimitRaw)) throw db::MoneyOverflow();
    return static_cast<int64_t>(r);
}

struct ReturnLine {
    int seq = 0;
    int itemId = 0;
    inventory::Quantity quantity;  // stock units taken off
    db::Money unitCost;            // of one stock unit, home currency
    db::Money amount;              // unconverted, cents
    db::Money converted;           // home currency
    inventory::ItemAccount account;
};

// One return as it will be written: the header read with its chunk, plus the lines, total and
// voucher that read() works out. jv is set only when the return needs a voucher of its own.
struct Return {
    QString returnNo;
    int glYear = 0, glPeriod = 0;
    QDate date;
    int64_t receiptId = 0, vendorId = 0;
    int warehouseId = 0;
    QString description;
    db::Money amount;
    std::vector<ReturnLine> lines;
    std::optional<payables::InvoiceReduction::Read> invoice;
    std::optional<ledger::JVDocument> jv;
};

// A claimed return and its lines as read with its chunk.
struct ReturnRead {
    struct Line {
        int seq = 0;
        std::optional<int> itemId;  // none when its vendor item is gone
        double perVendorUnit = 0;
        // Kept as a QVariant so that an empty quantity stays distinct from zero: it gives an empty
        // line amount and an empty stock quantity.
        QVariant quantity;
        std::optional<db::Money> price;
    };
    Return r;  // its header
    QString receiptNo, orderNo;
    double rate = 0;
    std::optional<int64_t> payablesAccount, exchangeAccount;
    std::optional<payables::InvoiceReduction::Read> invoice;
    std::vector<Line> lines;
};

// Reads the claimed returns a chunk at a time and works out everything each writes; refuses one
// before anything of it is written. Nothing a run writes changes what another return reads,
// but for the receipt's invoice, which a later return of the run takes as the run left it
// (payables::InvoiceReduction::now()).
class ReturnReader {
public:
    // The header query reads fixed columns 0 to 12, and invoices.columns() follows them, which is
    // why InvoiceReduction::at reads from column 13. Adding a column before it shifts that index.
    // The two accounts join only while not deleted, so a deleted account reads as none and is
    // refused later.
    ReturnReader(db::Database& db, const payables::InvoiceReduction& invoices, inventory::StockLedger& stock,
                 const std::vector<core::CountedDocument>& counted)
        : db_(db),
          stock_(stock),
          accounts_(db),
          header_(
              db,
              "SELECT s.c0, R.ReturnNo, R.GLYear, R.GLPeriod, R.ReturnDate, R.ReceiptID, R.ReceiptNo,"
              " R.PurchaseOrderNo, R.VendorID, R.WarehouseID,\n"
              "C.ExchangeRate, GA.GLAccountID, GX.GLAccountID,\n" +
                  invoices.columns() +
                  "\n"
                  "FROM staged_rows(:documents) s\n"
                  "JOIN POReturn R ON R.ReturnID = s.c0\n"
                  "LEFT JOIN Vendor V ON V.VendorID = R.VendorID\n"
                  "LEFT JOIN Currency C ON C.CurrencyID = V.CurrencyID\n"
                  "LEFT JOIN GLAccnt GA ON GA.GLAccountID = C.APGLAccountID AND GA.DeletedAt IS NULL\n"
                  "LEFT JOIN GLAccnt GX ON GX.GLAccountID = C.GainLossExchangeGLAccntID AND GX.DeletedAt IS NULL\n" +
                  invoices.join("COALESCE(R.ReceiptID, 0)") +
                  "\n"
                  "ORDER BY s.rowid"),
          lines_(db,
                 "SELECT s.c0, D.Seq, D.QtyReturn, D.UnitCost, VI.ItemID, VI.QtyPerVItem\n"
                 "FROM staged_rows(:documents) s\n"
                 "JOIN PORetDet D ON D.ReturnID = s.c0\n"
                 "LEFT JOIN VendItem VI ON VI.VItemID = D.VItemID\n"
                 "ORDER BY s.rowid, D.Seq"),
          returns_(counted, [this](const db::StagedRows& keys, auto& into) { readChunk(keys, into); })
    {}

    // A copy of the chunk's header is completed with the lines. Any line that cannot be posted
    // refuses the whole return.
    Return read(const core::CountedDocument& d)
    {
        const ReturnRead* in = returns_.find(d);
        if (!in) throw db::DbError(db::DbErrorKind::Deleted, "Retur tidak ditemukan.");
        const QVariant& key = d.key;
        Return r = in->r;
        const core::ExchangeConversion conversion(in->rate);
        const std::optional<int64_t>& payablesAccount = in->payablesAccount;
        const std::optional<int64_t>& exchangeAccount = in->exchangeAccount;

        r.description = QStringLiteral("PO Return: ") + r.returnNo;
        if (!in->orderNo.isEmpty()) r.description += QStringLiteral("   Penerimaan: ") + in->receiptNo;

        // Sum over the lines of converted less unconverted amount. It is the exchange difference
        // that balances the voucher.
        db::Money diff;
        try {
            for (const ReturnRead::Line& line : in->lines) {
                ReturnLine l;
                l.seq = line.seq;
                if (!line.itemId)
                    throw core::DocumentRefused(r.returnNo, reason(QStringLiteral("item suppliernya tidak ditemukan")));
                l.itemId = *line.itemId;
                const double perVendorUnit = line.perVendorUnit;
                const QVariant& qty = line.quantity;
                const db::Money price = line.price.value_or(db::Money());
                const QVariant amount = receiptLineAmount(qty, line.price ? db::moneyValue(price) : QVariant());
                // An empty amount while both quantity and price are present can only come from
                // overflow. With either one missing, the amount stays zero.
                if (!amount.isNull())
                    l.amount = amount.value<db::Money>();
                else if (!qty.isNull() && line.price)
                    throw db::MoneyOverflow();
                l.converted = conversion.convert(l.amount);
                diff += l.converted - l.amount;
                // Vendor units are turned into stock units, rounded to hundredths unless
                // QtyPerVItem is 1. For example, 2.5 vendor units of 0.333 give 0.8325, then 83.25
                // hundredths, rounded to 0.83.
                if (!qty.isNull()) {
                    const double returned = qty.toDouble();
                    l.quantity =
                        perVendorUnit == 1
                            ? returned
                            : static_cast<double>(
                                  core::RoundIt(static_cast<long double>(returned) * perVendorUnit * 100) / 100);
                }
                // Price per vendor unit in home currency, then per stock unit. For example, a raw
                // price of 120000 at rate 2.5 gives 300000, which divided by 12 stock units is
                // 25000, or 2.5000. A QtyPerVItem of 0 or less gives a zero unit cost.
                const int64_t homePrice = conversion.converts()
                                              ? nearestEven(static_cast<long double>(price.raw()) * conversion.rate())
                                              : price.raw();
                l.unitCost = perVendorUnit > 0
                                 ? db::Money::fromRaw(nearestEven(homePrice / static_cast<long double>(perVendorUnit)))
                                 : db::Money();
                // Database errors pass through and stop the run. Any other runtime_error, such as
                // an item without an inventory account, refuses only this return and carries its
                // message.
                try {
                    l.account = accounts_.of(l.itemId, inventory::ItemAccountPurpose::Inventory);
                } catch (const db::DbError&) {
                    throw;
                } catch (const std::runtime_error& e) {
                    throw core::DocumentRefused(r.returnNo, reason(QString::fromStdString(e.what())));
                }
                // The total is in the vendor's currency, unconverted. It becomes the payables
                // debit and the invoice reduction.
                r.amount += l.amount;
                r.lines.push_back(l);
            }
        } catch (const db::MoneyOverflow&) {
            throw core::DocumentRefused(r.returnNo, reason(ledger::voucherRefusalReason(ledger::SkipReason::Overflow)));
        }

        r.invoice = in->invoice;
        // Until its invoice reaches the ledger the receipt is not there either: the invoice made
        // from it carries the return (as negative lines), so only a return on a posted invoice
        // has a voucher of its own.
        if (r.amount.isZero() || !r.invoice || !r.invoice->invoice.posted) return r;
        // These accounts are needed only once a voucher is built, so a return without one is never
        // refused for lacking them.
        if (!payablesAccount)
            throw core::DocumentRefused(r.returnNo,
                                        reason(QStringLiteral("mata uang suppliernya tidak mempunyai akun hutang")));
        if (!diff.isZero() && !exchangeAccount)
            throw core::DocumentRefused(
                r.returnNo,
                reason(QStringLiteral("mata uang suppliernya tidak mempunyai akun laba/rugi selisih kurs")));

        // The voucher debits payables with the unconverted total at the first line's Seq and
        // credits each item's inventory account with its converted amount at Seq + 1. Any
        // difference goes to the exchange account at the last Seq + 2. Lines of 100 and 50
        // converted to 110 and 55 give 150, -110, -55 and +15, which sum to 0. front() is safe
        // here because a nonzero total needs at least one line.
        ledger::JVDocument jv;
        jv.GLYear = r.glYear;
        jv.GLPeriod = r.glPeriod;
        jv.Source = QStringLiteral("PR");
        jv.TransType = QStringLiteral("Inv");
        jv.TransDate = r.date;
        jv.TransDescription = QStringLiteral("PO Return") + r.returnNo;
        jv.links.VendorID = r.vendorId;
        jv.links.APReturnID = key.toLongLong();
        ledger::JVLine debit;
        debit.Seq = r.lines.front().seq;
        debit.GLAccountID = *payablesAccount;
        debit.GLAmount = r.amount;
        jv.lines.push_back(debit);
        for (const ReturnLine& l : r.lines) {
            jv.lines.push_back(inventory::voucherLine(l.account, -l.converted, l.seq + 1));
        }
        if (!diff.isZero()) {
            ledger::JVLine exchange;
            exchange.Seq = r.lines.back().seq + 2;
            exchange.GLAccountID = *exchangeAccount;
            exchange.GLAmount = diff;
            jv.lines.push_back(exchange);
        }
        db::Money sum;
        for (const ledger::JVLine& l : jv.lines) sum += l.GLAmount;
        // By construction the lines cancel out (total − Σconverted + Σ(converted − amount) = 0),
        // so an imbalance is a defect, not a refusal.
        if (!sum.isZero()) throw std::logic_error("Jurnal retur pembelian tidak seimbang.");
        // The voucher is checked before it is staged, so a refusal here still leaves nothing of
        // the return written.
        if (const auto why = ledger::JVWriter::refusal(db_, jv))
            throw core::DocumentRefused(r.returnNo, reason(ledger::voucherRefusalReason(*why)));
        r.jv = std::move(jv);
        return r;
    }

private:
    // Header rows are keyed by the staged key s.c0. Lines are appended to their return in Seq
    // order. The chunk's items are then announced so that their accounts and balances are read
    // together.
    void readChunk(const db::StagedRows& keys, std::unordered_map<int64_t, ReturnRead>& into)
    {
        Returns::each(header_, keys, [&](const db::Statement& h) {
            ReturnRead& in = into[h.getInt64(0)];
            Return& r = in.r;
            r.returnNo = h.getText(1);
            r.glYear = h.isNull(2) ? 0 : h.getInt(2);
            r.glPeriod = h.isNull(3) ? 0 : h.getInt(3);
            r.date = h.isNull(4) ? QDate() : h.getDate(4);
            r.receiptId = h.isNull(5) ? 0 : h.getInt64(5);
            in.receiptNo = h.getText(6);
            in.orderNo = h.getText(7);
            r.vendorId = h.isNull(8) ? 0 : h.getInt64(8);
            r.warehouseId = h.isNull(9) ? 0 : h.getInt(9);
            in.rate = h.isNull(10) ? 0.0 : h.getDouble(10);
            in.payablesAccount = core::optionalId(h, 11);
            in.exchangeAccount = core::optionalId(h, 12);
            in.invoice = payables::InvoiceReduction::at(h, 13);
        });
        Returns::eachLine(lines_, keys, into, [](ReturnRead& in, const db::Statement& l) {
            ReturnRead::Line& line = in.lines.emplace_back();
            line.seq = l.getInt(1);
            line.quantity = l.getValue(2);
            if (!l.isNull(3)) line.price = l.getMoney(3);
            if (!l.isNull(4)) line.itemId = l.getInt(4);
            line.perVendorUnit = l.isNull(5) ? 0.0 : l.getDouble(5);
        });
        // The chunk's items: their accounts and balances read at once.
        std::vector<int> items;
        for (const auto& [key, in] : into)
            for (const ReturnRead::Line& l : in.lines)
                if (l.itemId) items.push_back(*l.itemId);
        // ItemAccounts takes 64-bit identifiers, so the item list is widened.
        accounts_.expect(std::vector<int64_t>(items.begin(), items.end()));
        stock_.expectItems(items);
    }

    using Returns = core::ReadAhead<ReturnRead>;
    db::Database& db_;
    inventory::StockLedger& stock_;
    inventory::ItemAccounts accounts_;
    db::Statement header_, lines_;
    Returns returns_;
};

}  // namespace

ReturnNumbers takeReturnNumbers(db::Database& db)
{
    db::Transaction tx(db);
    ReturnNumbers taken;
    // Uses the same scheme as the receipt numbers, but with the return counters. The number starts
    // again at 1001 once it falls outside 1001 to 10,000,000.
    taken.returnId = db::takeCounter(db, "ItemCtl", "NextPOReturnID", [](int64_t v) { return v; });
    taken.returnNo =
        QString::number(db::takeCounter(db, "ItemCtl", "NextPOReturnNo", db::restartOutside(1001, 10000000)));
    tx.commit();
    return taken;
}

QString ReturnPosting::skipMessage()
{
    return QStringLiteral(
        "Satu atau lebih transaksi penerimaan tidak dapat diposting karena telah diubah atau dihapus sejak data "
        "terakhir ditampilkan.");
}

// Returns are posted in ReturnID order only.
ReturnPosting::ReturnPosting(db::Database& db)
    : PostingKind(db, QStringLiteral("POReturn"), QStringLiteral("ReturnID"), {}, QStringLiteral("ReturnID"))
{}

ReturnPosting::Result ReturnPosting::post(const std::vector<core::CountedDocument>& counted,
                                          const std::function<void()>& step)
{
    Result result;
    // The balances commit or roll back with the claims.
    posting_.runInOneTransaction([&] {
        payables::InvoiceReduction invoices(db_);
        inventory::StockLedger stock(db_);
        stock.holdOnHand();  // nothing else of a return run reads the balances
        ReturnReader reader(db_, invoices, stock, counted);
        ledger::JVWriter writer(db_);
        payables::VendorBalance balances(db_);
        // The stored amount becomes the one the voucher and the invoice took.
        db::StagedRows amounts(2);

        result = {posting_.post(
            counted,
            [&](const core::CountedDocument& d) {
                // read() may refuse by throwing. The shared posting then counts the return as
                // refused and goes on to the next one.
                const Return r = reader.read(d);
                // Judged before anything of it is written: its period, warehouse, items and the
                // balances it leaves.
                std::vector<inventory::StockChange> changes;
                for (const ReturnLine& l : r.lines)
                    changes.push_back({l.itemId, r.warehouseId,
                                       l.quantity ? inventory::Quantity(-*l.quantity) : inventory::Quantity()});
                if (const auto why = stock.refusal(r.glPeriod, changes))
                    throw core::DocumentRefused(r.returnNo, reason(*why));
                if (!stock.changesFit(changes))
                    throw core::DocumentRefused(r.returnNo, inventory::StockLedger::outOfRangeReason(QStringLiteral("Retur")));
                // This is the same condition under which read() builds a voucher, so the vendor
                // balance moves exactly when the ledger does.
                const bool lowersBalance = r.invoice && !r.amount.isZero() && r.invoice->invoice.posted;
                if (lowersBalance && !balances.fits(r.vendorId, -r.amount))
                    throw core::DocumentRefused(r.returnNo, reason(balances.refusal()));
                // The amount is staged only after the period, stock and balance checks have
                // passed, so a refused return keeps its stored amount.
                amounts.add(d.key).add(r.amount);
                const inventory::StockDocument moved{.glYear = r.glYear,
                                                     .glPeriod = r.glPeriod,
                                                     .type = inventory::StockMove::Return,
                                                     .date = r.date,
                                                     .description = r.description,
                                                     .link = inventory::StockLink::POReturn,
                                                     .linkId = d.key.toLongLong()};
                for (const ReturnLine& l : r.lines) {
                    stock.addHistory(moved, l.itemId, r.warehouseId, l.quantity, l.unitCost);
                    stock.changeOnHand(l.itemId, r.warehouseId,
                                       l.quantity ? inventory::Quantity(-*l.quantity) : inventory::Quantity());
                }
                if (r.jv) writer.stage(*r.jv);
                // With no invoice, or a zero total, nothing of payables is touched. An unposted
                // invoice is still reduced, but its vendor balance is left alone.
                if (!r.invoice || r.amount.isZero()) return;
                if (lowersBalance) balances.add(r.vendorId, -r.amount);
                std::vector<payables::InvoiceReduction::Line> lines;
                for (const ReturnLine& l : r.lines)
                    lines.push_back({l.account.GLAccountID, l.account.SubAccount1ID, l.account.SubAccount2ID,
                                     l.account.SubAccount3ID, l.amount});
                // The reduction uses the unconverted line amounts on each item's inventory
                // account. A later return against the same invoice reads it as this one left it.
                invoices.stage(*r.invoice, r.amount, r.returnNo, lines);
            },
            step)};
        // IS NOT also handles a NULL stored amount, and it skips rows that already hold the same
        // value.
        amounts.writeWith(db_,
                          "UPDATE POReturn SET ReturnAmount = s.c1\nFROM staged_rows(:rows) s\n"
                          "WHERE POReturn.ReturnID = s.c0 AND POReturn.ReturnAmount IS NOT s.c1");
        // The staged work is written only after every return has been handled, all inside the one
        // transaction.
        invoices.writeStaged();
        writer.writeStaged();
        stock.writeHistory();
        balances.write();
    });
    return result;
}

}  // namespace purchasing
